// rosterpad-cli dump FILE.LRM

#include <cstdio>

#include "cli/cli_command.h"
#include "cli/record_json.h"
#include "core/io/file_bytes.h"
#include "core/lrm_file.h"
#include "core/lrm_form_check.h"
#include "report/model/local_path.h"

namespace cli {

// The help text above is also what rosterpad-cli dump --help prints.
const char kDumpHelp[] =
    "usage: rosterpad-cli dump FILE.LRM\n"
    "\n"
    "Prints the record of FILE.LRM as JSON (UTF-8, 2-space indent): one key per field, the five\n"
    "family fields as arrays of 12 strings. Bytes that are not GBK are shown as U+FFFD, with a\n"
    "warning on stderr naming the field.\n"
    "\n"
    "A file that is no form at all (empty, binary, no quoted fields, text before the first field)\n"
    "is refused, and so is a form saved in UTF-8 (its fields would be garbled). A damaged form (truncated, fewer fields than a form holds) is printed as far as it\n"
    "can be read, after a warning giving the reason.\n";

// Exactly one argument is taken, and it must not begin with '-'; anything else, extra files or
// options included, raises UsageError before any file is read.
int RunDump(const QStringList& args) {
  if (args.size() != 1 || args[0].startsWith(QLatin1Char('-'))) {
    throw UsageError("expects exactly one .LRM file");
  }
  const std::string path = report::LocalPath(args[0]);
  const std::string bytes = rp::ReadFileBytes(path, rp::kFormFileLimit);
  // The check runs on the raw bytes before parsing: NotAForm and Utf8Text stop the command with
  // NotAFormError, while Damaged only warns on stderr, so a truncated form still prints whatever
  // ParseLrmBytes can read.
  const rp::LrmFormCheck check = rp::CheckLrmBytes(bytes);
  if (check.kind == rp::LrmFileKind::NotAForm || check.kind == rp::LrmFileKind::Utf8Text) {
    throw rp::NotAFormError(path, check);
  }
  if (check.kind == rp::LrmFileKind::Damaged) {
    std::fprintf(stderr, "rosterpad-cli dump: warning: %s; what can be read follows\n", check.Refusal(path).c_str());
  }
  const rp::TRmspbRecord record = rp::ParseLrmBytes(bytes);
  std::vector<std::string> invalid;
  // RecordToJson adds the name of each field whose bytes are not GBK to `invalid`; the warnings go
  // to stderr, and only the JSON goes to stdout, through fwrite so its UTF-8 bytes pass unchanged.
  const std::string json = RecordToJson(record, invalid);
  for (const auto& field : invalid) {
    std::fprintf(stderr, "rosterpad-cli dump: warning: field %s holds bytes that are not GBK; shown as U+FFFD\n",
                 field.c_str());
  }
  std::fwrite(json.data(), 1, json.size(), stdout);
  return 0;
}

}  // namespace cli
