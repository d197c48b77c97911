// rosterpad-cli roster DIR -o OUT.xlsx|OUT.csv [options]

#include <cstdio>

#include "cli/cli_command.h"
#include "cli/run_outputs.h"
#include "core/clock.h"
#include "core/io/file_system_entries.h"
#include "export/roster_export.h"
#include "core/io/printable_text.h"
#include "form/roster/form_folder.h"
#include "form/roster/roster_table.h"
#include "report/model/local_path.h"

namespace cli {

const char kRosterHelp[] =
    "usage: rosterpad-cli roster DIR -o OUT.xlsx|OUT.csv [options]\n"
    "\n"
    "Lists every .LRM file under DIR (any letter case of the extension, sub-folders included,\n"
    "symbolic links to folders followed, each real folder once, sorted by path) in one table (花名册), one row per form: 序号, 姓名, 性别, 出生年月 with the\n"
    "age, 民族, 籍贯, 入党时间, 参加工作时间, 全日制学历, 在职学历, 现任职务, 拟任职务, 拟免职务\n"
    "and 文件 (the path under DIR). Dates read as the front page prints them; a date that is no\n"
    "year-month is listed as written, with a warning. The extension of OUT chooses the format:\n"
    ".xlsx (header row in bold, fitted columns, printed on A4 landscape) or .csv. A form that\n"
    "cannot be read keeps its row, with the reason under 姓名; the other rows are still written,\n"
    "each failure is listed, and the exit status is 1. An entry named like a form that cannot be\n"
    "read (a link leading nowhere, a pipe, a file without read permission) is such a failure.\n"
    "The last line counts the forms found, done (listed with their data) and failed.\n"
    "\n"
    "options:\n"
    "  -o OUT                   the .xlsx or .csv file to write (replaced when there; never\n"
    "                           written through a symbolic link)\n"
    "  --today YYYY-MM-DD       the day ages are counted to (default: today)\n"
    "  --encoding utf8|gbk      character encoding of CSV output (default utf8)\n";

namespace {

// The parsed command line. `today` is the day number ages are counted to, and `csv` is chosen from
// OUT's extension.
struct RosterOptions {
  QString dir, out;
  bool csv = false;
  report::CsvEncoding encoding = report::CsvEncoding::Utf8;
  rp::DayNumber today = 0;
};

// Returns the argument after position i and moves i onto it; an option that comes last raises a
// UsageError naming it.
QString Value(const QStringList& args, int& i) {
  if (i + 1 >= args.size()) throw UsageError(args[i].toStdString() + " needs a value");
  return args[++i];
}

RosterOptions ParseArguments(const QStringList& args) {
  RosterOptions o;
  bool todayGiven = false;
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("-o")) {
      o.out = Value(args, i);
    } else if (args[i] == QLatin1String("--today")) {
      // ParseIsoDate raises RosterpadError for a bad date, so '2024-02-30' stops the command
      // before any folder is read.
      o.today = rp::ParseIsoDate(Value(args, i).toStdString());
      todayGiven = true;
    } else if (args[i] == QLatin1String("--encoding")) {
      const QString name = Value(args, i).toLower();
      if (name == QLatin1String("utf8") || name == QLatin1String("utf-8")) o.encoding = report::CsvEncoding::Utf8;
      else if (name == QLatin1String("gbk")) o.encoding = report::CsvEncoding::Gbk;
      else throw UsageError("--encoding takes utf8 or gbk");
    } else if (!args[i].startsWith(QLatin1Char('-')) && o.dir.isEmpty()) {
      // The first argument that does not start with '-' is DIR; any later one is unexpected.
      o.dir = args[i];
    } else {
      throw UsageError("unexpected argument '" + rp::PrintableText(report::LocalPath(args[i])) + "'");
    }
  }
  if (o.dir.isEmpty() || o.out.isEmpty()) throw UsageError("expects DIR and -o OUT");
  // The extension test ignores case, so 'OUT.CSV' picks CSV. Anything other than .csv or .xlsx is
  // refused.
  if (o.out.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) o.csv = true;
  else if (!o.out.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) throw UsageError("-o takes a .xlsx or .csv file name");
  // Today is filled in only after the loop, so --today may stand anywhere on the line.
  if (!todayGiven) o.today = rp::Today();
  return o;
}

}  // namespace

int RunRoster(const QStringList& args) {
  const RosterOptions o = ParseArguments(args);
  const std::string dir = report::LocalPath(o.dir);
  const std::string shownDir = rp::PrintableText(dir);
  const rp::PathStatus status = rp::StatPath(dir, true);
  // A path that cannot be stat'ed, or one that is not a folder, stops the command before any table
  // is built.
  if (status.error != 0 || status.kind != rp::PathKind::Folder) throw rp::RosterpadError("not a folder: " + shownDir);
  const report::RosterTable table = report::BuildRosterTable(o.dir, o.today);
  // With no rows, nothing is written and the command fails.
  if (table.Rows.empty()) throw rp::RosterpadError("no .LRM files under " + shownDir);

  const report::RosterSheet sheet{QStringLiteral("花名册"), report::RosterHeader(), table.Rows, table.UnreadRows};
  // The forms are never written over: OUT's extension is not theirs, and no link is followed.
  QStringList warnings = table.Warnings;
  // The CSV export hands back no warnings, while the XLSX export's warnings are added to those of
  // the table.
  if (o.csv) report::ExportRosterCsv(sheet, o.out, o.encoding, OutputRule(true));
  else warnings << report::ExportRosterXlsx(sheet, o.out, OutputRule(true));

  for (const QString& w : warnings) std::fprintf(stderr, "warning: %s\n", w.toUtf8().constData());
  for (const QString& f : table.Failures) std::fprintf(stderr, "FAILED %s\n", f.toUtf8().constData());
  // Rows include the forms that failed, so done is found minus failed. Ten rows with two failures
  // print '10 forms found, 8 done, 2 failed' and return 1.
  const int found = static_cast<int>(table.Rows.size()), failed = static_cast<int>(table.Failures.size());
  std::fprintf(stderr, "wrote %s: %d forms found, %d done, %d failed\n",
               rp::PrintableText(report::LocalPath(o.out)).c_str(), found, found - failed, failed);
  return table.Failures.isEmpty() ? 0 : 1;
}

}  // namespace cli
