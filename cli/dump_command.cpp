// rosterpad-cli dump FILE.LRM

#include <cstdio>

#include "cli/cli_command.h"
#include "cli/record_json.h"
#include "core/lrm_file.h"
#include "report/model/local_path.h"

namespace cli {

const char kDumpHelp[] =
    "usage: rosterpad-cli dump FILE.LRM\n"
    "\n"
    "Prints the record of FILE.LRM as JSON (UTF-8, 2-space indent): one key per field, the five\n"
    "family fields as arrays of 12 strings. Bytes that are not GBK are shown as U+FFFD, with a\n"
    "warning on stderr naming the field.\n";

int RunDump(const QStringList& args) {
  if (args.size() != 1 || args[0].startsWith(QLatin1Char('-'))) {
    throw UsageError("expects exactly one .LRM file");
  }
  const rp::TRmspbRecord record = rp::ReadLrmFile(report::LocalPath(args[0]));
  std::vector<std::string> invalid;
  const std::string json = RecordToJson(record, invalid);
  for (const auto& field : invalid) {
    std::fprintf(stderr, "rosterpad-cli dump: warning: field %s holds bytes that are not GBK; shown as U+FFFD\n",
                 field.c_str());
  }
  std::fwrite(json.data(), 1, json.size(), stdout);
  return 0;
}

}  // namespace cli
