// rosterpad-cli import FILE.json -o OUT.LRM [--clean]

#include <cstdio>

#include "cli/cli_command.h"
#include "cli/record_json.h"
#include "cli/run_outputs.h"
#include "core/io/file_reason.h"
#include "core/io/file_system_entries.h"
#include "core/io/file_bytes.h"
#include "core/io/printable_text.h"
#include "core/lrm_file.h"
#include "core/lrm_store_check.h"
#include "report/model/local_path.h"

namespace cli {

// Printed in full by main for --help and after a usage error.
const char kImportHelp[] =
    "usage: rosterpad-cli import FILE.json -o OUT.LRM [--clean] [--overwrite]\n"
    "\n"
    "Writes the record of a JSON object as 'dump' prints it. Missing keys are empty; a family\n"
    "array of fewer than 12 entries is padded with empty entries. OUT gets the extension .LRM\n"
    "appended unless it already ends in .LRM (any letter case). An existing OUT is refused\n"
    "without --overwrite; a symbolic link at OUT is never written through. The photo beside OUT\n"
    "(OUT.pic) is not touched: the record carries none, so a photo there stays and goes with the\n"
    "new record, and the output says so.\n"
    "\n"
    "The file format has no escape, so a record it cannot hold is refused and nothing is written:\n"
    "a '\"' in any value, '#' or '@' in an education field, '@' in a family entry, a character\n"
    "outside GBK. With --clean, '\"', '#' and '@' are replaced by their full-width forms (each\n"
    "replacement reported on stderr); characters outside GBK are still refused.\n";

int RunImport(const QStringList& args) {
  QString input, output;
  bool clean = false, overwrite = false;
  // Options may come in any order; only the first argument without a leading '-' is the input, and
  // a second one, or an "-o" with nothing after it, is refused as unexpected.
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("-o") && i + 1 < args.size()) {
      output = args[++i];
    } else if (args[i] == QLatin1String("--clean")) {
      clean = true;
    } else if (args[i] == QLatin1String("--overwrite")) {
      overwrite = true;
    } else if (!args[i].startsWith(QLatin1Char('-')) && input.isEmpty()) {
      input = args[i];
    } else {
      throw UsageError("unexpected argument '" + ShownPath(args[i]) + "'");
    }
  }
  if (input.isEmpty() || output.isEmpty()) throw UsageError("expects FILE.json and -o OUT.LRM");

  // The read is capped at rp::kRecordJsonLimit bytes; RecordFromJson raises for text that is not a
  // record of known fields and collects values that cannot be stored into `problems`.
  const QByteArray json = QByteArray::fromStdString(rp::ReadFileBytes(report::LocalPath(input), rp::kRecordJsonLimit));
  std::vector<rp::StoreProblem> problems;
  rp::TRmspbRecord record = RecordFromJson(json, input, problems);

  // Cleaning runs before FindLrmProblems, so the characters it replaced are no longer counted;
  // characters outside GBK stay problems.
  if (clean) {
    for (const auto& r : rp::CleanLrmProblems(record)) {
      std::fprintf(stderr, "rosterpad-cli import: field %s: replaced %s by %s\n", r.field.c_str(),
                   r.character.c_str(), r.replacement.c_str());
    }
  }
  for (const auto& p : rp::FindLrmProblems(record)) problems.push_back(p);
  // Every problem is listed before anything is written, so one run shows all that must change; the
  // status is 1 and OUT is left as it was.
  if (!problems.empty()) {
    std::fprintf(stderr, "rosterpad-cli import: %s cannot be stored, nothing written:\n",
                 ShownPath(input).c_str());
    for (const auto& p : problems) std::fprintf(stderr, "  %s\n", p.Describe(true).c_str());
    // The hint is printed once, and only when at least one problem is one --clean could replace.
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
  const std::string target = rp::WithLrmExtension(report::LocalPath(output));
  RunInputs inputs;
  inputs.Add(report::LocalPath(input));
  inputs.Refuse(target);
  // Taken before the write, since afterwards the target exists either way; it picks the wording of
  // the photo note below.
  const bool replacing = rp::StatPath(target, false).error == 0;
  try {
    rp::WriteLrmRecord(target, record, OutputRule(overwrite));
  } catch (const rp::FileError& e) {
    // Only the refusal of an existing file gets the --overwrite hint; every other file error
    // passes on unchanged.
    if (e.reason() != rp::kAlreadyThere) throw;
    throw rp::RosterpadError(std::string(e.what()) + "（--overwrite 替换它）");
  }
  // The record has no photo: one beside the form belongs to whoever was there before (or to no form).
  const std::string photo = rp::PhotoFileNameFor(target);
  // The note goes to stderr and leaves the exit status at 0.
  if (rp::StatPath(photo, false).error == 0) {
    std::fprintf(stderr, "注意：%s 旁的照片 %s 未改动，%s\n", rp::PrintableText(target).c_str(),
                 rp::PrintableText(photo).c_str(),
                 replacing ? "它是被替换的表的照片，会随新的表显示；不是此人的照片时请删除或替换它"
                           : "会随新的表显示；不是此人的照片时请删除或替换它");
  }
  return 0;
}

}  // namespace cli
