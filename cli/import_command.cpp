// rosterpad-cli import FILE.json -o OUT.LRM [--clean]

#include <cstdio>

#include "cli/cli_command.h"
#include "cli/record_json.h"
#include "core/io/file_bytes.h"
#include "core/io/printable_text.h"
#include "core/lrm_file.h"
#include "core/lrm_store_check.h"
#include "report/model/local_path.h"

namespace cli {

const char kImportHelp[] =
    "usage: rosterpad-cli import FILE.json -o OUT.LRM [--clean]\n"
    "\n"
    "Writes the record of a JSON object as 'dump' prints it. Missing keys are empty; a family\n"
    "array of fewer than 12 entries is padded with empty entries. OUT gets the extension .LRM\n"
    "appended unless it already ends in .LRM (any letter case).\n"
    "\n"
    "The file format has no escape, so a record it cannot hold is refused and nothing is written:\n"
    "a '\"' in any value, '#' or '@' in an education field, '@' in a family entry, a character\n"
    "outside GBK. With --clean, '\"', '#' and '@' are replaced by their full-width forms (each\n"
    "replacement reported on stderr); characters outside GBK are still refused.\n";

int RunImport(const QStringList& args) {
  QString input, output;
  bool clean = false;
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("-o") && i + 1 < args.size()) {
      output = args[++i];
    } else if (args[i] == QLatin1String("--clean")) {
      clean = true;
    } else if (!args[i].startsWith(QLatin1Char('-')) && input.isEmpty()) {
      input = args[i];
    } else {
      throw UsageError("unexpected argument '" + ShownPath(args[i]) + "'");
    }
  }
  if (input.isEmpty() || output.isEmpty()) throw UsageError("expects FILE.json and -o OUT.LRM");

  const QByteArray json = QByteArray::fromStdString(rp::ReadFileBytes(report::LocalPath(input)));
  std::vector<rp::StoreProblem> problems;
  rp::TRmspbRecord record = RecordFromJson(json, input, problems);

  if (clean) {
    for (const auto& r : rp::CleanLrmProblems(record)) {
      std::fprintf(stderr, "rosterpad-cli import: field %s: replaced %s by %s\n", r.field.c_str(),
                   r.character.c_str(), r.replacement.c_str());
    }
  }
  for (const auto& p : rp::FindLrmProblems(record)) problems.push_back(p);
  if (!problems.empty()) {
    std::fprintf(stderr, "rosterpad-cli import: %s cannot be stored, nothing written:\n",
                 ShownPath(input).c_str());
    for (const auto& p : problems) std::fprintf(stderr, "  %s\n", p.Describe(true).c_str());
    if (!clean) {
      for (const auto& p : problems) {
        if (p.cleanable) {
          std::fprintf(stderr, "  (--clean replaces the characters that have full-width forms)\n");
          break;
        }
      }
    }
    return 1;
  }
  rp::WriteLrmRecord(rp::WithLrmExtension(report::LocalPath(output)), record);
  return 0;
}

}  // namespace cli
