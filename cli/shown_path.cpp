/*
 * Turns a path into its local form, then into printable text for messages.
 */
#include "cli/cli_command.h"

#include "core/io/printable_text.h"
#include "report/model/local_path.h"

namespace cli {

std::string ShownPath(const QString& path) { return rp::PrintableText(report::LocalPath(path)); }

}  // namespace cli
