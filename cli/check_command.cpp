// rosterpad-cli check DIR|FILE... [--json] [--quiet] [--strict] [--rules FILE] [--paper A4|B5] [options]

#include <cstdio>

#include "cli/cli_command.h"
#include "cli/fill_job.h"
#include "cli/json_text.h"
#include "core/clock.h"
#include "core/io/file_bytes.h"
#include "core/io/file_system_entries.h"
#include "core/io/printable_text.h"
#include "core/io/rosterpad_error.h"
#include "form/check/form_check.h"
#include "form/roster/form_folder.h"
#include "report/model/local_path.h"

namespace cli {

// Implements the check subcommand. It first takes the shared fill options, then its own flags, and
// builds one FormChecker from the paper's templates, settings, day and filling rules. It checks
// each input in order: a folder is expanded into its listed forms, and a file, an empty folder or
// a folder that cannot be listed each becomes a CheckedForm block. All blocks are collected before
// anything is printed, as text or JSON, followed by a count line. It returns 1 when any form has a
// problem (or a hint under --strict), else 0; usage and setup errors are thrown to the caller.
const char kCheckHelp[] =
    "usage: rosterpad-cli check DIR|FILE... [--json] [--quiet] [--strict] [--rules FILE] [options]\n"
    "\n"
    "Checks forms before they are printed. Each DIR is listed as batch lists it (every .LRM file\n"
    "below it, any letter case of the extension, sub-folders included); each FILE is checked as\n"
    "given. For every form it lists, one line each, with the field's caption:\n"
    "  - a file that cannot be read as a form, with the reason;\n"
    "  - 姓名, 性别 or 出生年月 left empty;\n"
    "  - a year-month the fill refuses ('不详' as 出生年月);\n"
    "  - a year-month that prints other than typed (1968-05 prints as 1968.01, 1940 as 2019.01);\n"
    "  - an age outside 0-120 (85.03 prints as 1985.03 but the age from it is not);\n"
    "  - text that does not fit its cell on the front or back page of the paper;\n"
    "  - family members beyond the rows the back page (8) or the registration sheet (7) prints;\n"
    "  - no photo beside the form (FORM.pic), or one that cannot be shown.\n"
    "After them come the hints of the filling rules (Data/填表规则.ini, the copy in the user's\n"
    "settings folder first), each beginning with '提示：': resume dates not written\n"
    "YYYY.MM--YYYY.MM, gaps and overlaps between entries, a last entry that does not reach the\n"
    "form's date or does not hold 现任职务, dates that contradict each other, family rows off the\n"
    "lists or without 工作单位及职务, values off the editor's lists, 奖惩情况 or 年度考核情况 empty.\n"
    "The form's date is --date when given, else --today.\n"
    "The text output is a block per form: its path, then its problems and hints (or '没有问题');\n"
    "the last line counts the forms checked, those with problems and those with rule hints.\n"
    "\n"
    "Exit status 0 when no form has a problem (rule hints count only with --strict), 1 when\n"
    "any form has one, 2 when the check cannot be made (arguments not understood, a settings\n"
    "or rules file or the templates unusable). A rules file value that cannot be used is named\n"
    "once on stderr and its default kept.\n"
    "\n"
    "options:\n"
    "  --json                   an array of {\"file\", \"problems\": [{\"field\", \"caption\", \"kind\",\n"
    "                           \"message\"}]} in place of the text; kind is one of unreadable,\n"
    "                           empty, refused, misread, age, overflow, family_rows, no_photo,\n"
    "                           or rule (then with \"rule\", the rule's id, and \"line\", the line\n"
    "                           of 简历 or 0)\n"
    "  --quiet                  leave out the forms without problems or hints\n"
    "  --strict                 rule hints make the exit status 1 as problems do\n"
    "  --rules FILE             the filling rules (default: Data/填表规则.ini of the program)\n"
    "  --paper A4|B5            the paper whose cells the text must fit (default A4)\n"
    "  --margins mirrored|equal margins of the two sides (default mirrored)\n"
    "  --today YYYY-MM-DD       the day ages are counted to (default: today)\n"
    "  --settings PATH          layout settings (default: Zolv.ini in the program folder)\n"
    "  --data DIR               the templates (default: Data/ in the program folder)\n";

namespace {

using report::FormChecker;
using report::FormProblem;

using report::RuleHint;

// One output block per path. Problems and hints are kept apart because only problems always decide
// the exit status, and hints print with the 提示： prefix or as JSON kind "rule".
struct CheckedForm {
  std::string shown;  // the path as messages show it
  std::vector<FormProblem> problems;
  std::vector<RuleHint> hints;
};

struct CheckArguments {
  QStringList inputs;
  bool json = false;
  bool quiet = false;
  bool strict = false;
  QString rules;  // empty: the program's rules file
};

// Parses the words left in args. Any remaining word starting with '-' is unknown and raises
// UsageError, and every other word is an input path. Flags may come in any order, and a repeated
// --rules keeps the last value.
CheckArguments TakeCheckArguments(const QStringList& args) {
  CheckArguments c;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--json"))
      c.json = true;
    else if (a == QLatin1String("--quiet"))
      c.quiet = true;
    else if (a == QLatin1String("--strict"))
      c.strict = true;
    else if (a == QLatin1String("--rules")) {
      // --rules consumes the next word, so a following path would be taken as its value. A missing
      // or empty value is refused here rather than falling back to the program's file.
      if (i + 1 >= args.size() || args[i + 1].isEmpty()) throw UsageError("--rules needs a value");
      c.rules = args[++i];
    }
    else if (!a.startsWith(QLatin1Char('-')))
      c.inputs << a;
    else
      throw UsageError("unexpected argument '" + ShownPath(a) + "'");
  }
  if (c.inputs.isEmpty()) throw UsageError("expects at least one DIR or FILE");
  return c;
}

// What the forms are checked with: the options' paper, settings and day. Raises rp::RosterpadError when the settings
// cannot be used or the front or back template of the paper is missing.
report::FormCheckSetup CheckSetup(FillOptions& options) {
  // LoadGivenFiles runs first because it fills options.given, which setup.Settings reads below.
  LoadGivenFiles(options);
  report::FormCheckSetup setup;
  setup.Front = LoadSideTemplate(report::ViewMode::Front, options);
  setup.Back = LoadSideTemplate(report::ViewMode::Back, options);
  setup.Register = LoadSideTemplate(report::ViewMode::Register, options);
  // The register-sheet template is loaded but not required; only an empty front or back template
  // stops the check.
  if (setup.Front.IsEmpty() || setup.Back.IsEmpty()) {
    throw rp::RosterpadError("no templates for this paper in " + ShownPath(options.dataPath));
  }
  setup.Settings = options.given->settings;
  setup.PaperKind = options.paper;
  setup.MirroredMargins = options.mirroredMargins;
  setup.Matters = options.matters;
  // Without --today the current day is used, so ages in the output can differ from one run to the
  // next.
  setup.Today = options.today ? *options.today : rp::Today();
  setup.Paths = options.paths;
  return setup;
}

// The filling rules: those of the file given (which must be there), else of the program's file
// (the user's copy first; missing: the defaults). Each value that cannot be used is named once
// on stderr. Raises rp::FileError when the file cannot be read.
report::FillingRules CheckRules(const QString& given, const report::ProgramPaths& paths) {
  // A given file is read through ReadFileBytes, which raises when it cannot be read. The program's
  // file goes through LoadFillingRules, which keeps defaults when the file is missing.
  const QString path = given.isEmpty() ? paths.SettingReadPath(QString::fromUtf8(report::kFillingRulesFile)) : given;
  const std::string local = report::LocalPath(path);
  report::FillingRulesReading reading =
      given.isEmpty() ? report::LoadFillingRules(local) : report::ReadFillingRules(rp::ReadFileBytes(local));
  // Warnings go to stderr so that stdout stays pure JSON under --json.
  for (const std::string& line : report::FillingRulesProblemLines(ShownPath(path), reading.Problems)) {
    std::fprintf(stderr, "warning: %s\n", line.c_str());
  }
  return reading.Rules;
}

// The forms of `input`: those a folder lists (a folder without any, or one that cannot be listed,
// is itself a block with the reason), or the file as given.
void CheckInput(const QString& input, FormChecker& checker, std::vector<CheckedForm>& checked) {
  const std::string path = report::LocalPath(input);
  const rp::PathStatus status = rp::StatPath(path, true);
  // Anything that is not a folder, including a path StatPath could not stat, goes straight to
  // CheckForm. A missing file is therefore reported by the checker as that form's problem instead
  // of stopping the run.
  if (status.error != 0 || status.kind != rp::PathKind::Folder) {
    report::CheckedForm form = checker.CheckForm(path);
    checked.push_back({ShownPath(input), std::move(form.Problems), std::move(form.Hints)});
    return;
  }
  report::FormFolderListing listing;
  try {
    listing = report::ListFormFolder(path);
  } catch (const std::exception& e) {
    // A listing failure becomes one unreadable problem with an empty field and caption 文件夹, and
    // checking goes on with the next input.
    checked.push_back({ShownPath(input), {{"", "文件夹", "unreadable", std::string("文件夹：无法列出：") + e.what()}}, {}});
    return;
  }
  // An empty listing still yields a block, so the folder is not silently dropped; the loop below
  // then adds nothing.
  if (listing.Forms.empty()) {
    checked.push_back({ShownPath(input), {{"", "文件夹", "unreadable", "文件夹：其中没有 .LRM 文件"}}, {}});
  }
  for (const report::FormFile& form : listing.Forms) {
    if (!form.Failure.empty()) {
      std::string reason = form.Failure;
      // Newlines in the failure text become a full-width colon so the problem stays on one printed
      // line; for example "a\nb" becomes "a：b".
      for (std::size_t pos; (pos = reason.find('\n')) != std::string::npos;) reason.replace(pos, 1, "：");
      // Listed files are shown through PrintableText of their own path, while top-level inputs are
      // shown through ShownPath.
      checked.push_back({rp::PrintableText(form.Path), {{"", "文件", "unreadable", "文件：" + reason}}, {}});
    } else {
      report::CheckedForm result = checker.CheckForm(form.Path);
      checked.push_back({rp::PrintableText(form.Path), std::move(result.Problems), std::move(result.Hints)});
    }
  }
}

void PrintText(const std::vector<CheckedForm>& checked, bool quiet) {
  for (const CheckedForm& form : checked) {
    // With --quiet a form with neither problems nor hints prints nothing; without it, such a form
    // prints its path and 没有问题.
    if (quiet && form.problems.empty() && form.hints.empty()) continue;
    std::printf("%s\n", form.shown.c_str());
    if (form.problems.empty() && form.hints.empty()) std::printf("  没有问题\n");
    for (const FormProblem& p : form.problems) std::printf("  %s\n", p.Message.c_str());
    for (const RuleHint& h : form.hints) std::printf("  提示：%s\n", h.Message.c_str());
  }
}

// Builds the whole array in one string and writes it once. Hints share each form's "problems"
// array, after the problems.
void PrintJson(const std::vector<CheckedForm>& checked, bool quiet) {
  std::string out = "[";
  bool first = true;
  for (const CheckedForm& form : checked) {
    if (quiet && form.problems.empty() && form.hints.empty()) continue;
    out += first ? "\n" : ",\n";
    first = false;
    out += "  {\"file\": " + JsonString(form.shown) + ", \"problems\": [";
    for (std::size_t i = 0; i < form.problems.size(); ++i) {
      const FormProblem& p = form.problems[i];
      out += std::string(i ? "," : "") + "\n    {\"field\": " + JsonString(p.Field) +
             ", \"caption\": " + JsonString(p.Caption) + ", \"kind\": " + JsonString(p.Kind) +
             ", \"message\": " + JsonString(p.Message) + "}";
    }
    for (std::size_t i = 0; i < form.hints.size(); ++i) {
      const RuleHint& h = form.hints[i];
      // A hint gets a leading comma unless it is the first entry, which is only when no problem
      // precedes it. For example, with 2 problems and 1 hint the hint follows ",".
      out += std::string(i || !form.problems.empty() ? "," : "") + "\n    {\"field\": " + JsonString(h.Field) +
             ", \"caption\": " + JsonString(h.Caption) + ", \"kind\": \"rule\", \"rule\": " + JsonString(h.Rule) +
             ", \"line\": " + std::to_string(h.Line) + ", \"message\": " + JsonString(h.Message) + "}";
    }
    // A form with no entries closes as "[]}" on the same line; otherwise the closing bracket goes
    // on its own indented line.
    out += form.problems.empty() && form.hints.empty() ? "]}" : "\n  ]}";
  }
  // If every form was skipped by --quiet, first is still true and the output is just "[]".
  out += first ? "]\n" : "\n]\n";
  std::fputs(out.c_str(), stdout);
}

}  // namespace

int RunCheck(const QStringList& arguments) {
  QStringList args = arguments;
  // args is passed by reference, and what remains in it is parsed by TakeCheckArguments, which
  // rejects any dash word it does not know.
  FillOptions options = TakeFillOptions(args, false);
  if (options.side) throw UsageError("check looks at the front and back pages; --view is not taken");
  if (!options.photoPath.isEmpty()) throw UsageError("check looks for each form's own photo; --photo is not taken");
  const CheckArguments c = TakeCheckArguments(args);
  report::FormCheckSetup setup = CheckSetup(options);
  // Rules are read only after the templates and settings proved usable, using the same program
  // paths that CheckSetup copied.
  setup.Rules = CheckRules(c.rules, options.paths);
  // One checker holds the setup and is reused for every form of every input.
  FormChecker checker(std::move(setup));

  std::vector<CheckedForm> checked;
  // Inputs are checked in the order given, and blocks keep that order; a path given twice is
  // checked and counted twice.
  for (const QString& input : c.inputs) CheckInput(input, checker, checked);
  int withProblems = 0, withHints = 0;
  for (const CheckedForm& form : checked) {
    // A bool adds 1 when true, so each form counts at most once per total.
    withProblems += !form.problems.empty();
    withHints += !form.hints.empty();
  }
  if (c.json)
    PrintJson(checked, c.quiet);
  else
    PrintText(checked, c.quiet);
  // With --json, stdout holds the JSON alone.
  std::fprintf(c.json ? stderr : stdout, "check: %d forms checked, %d with problems, %d with rule hints\n",
               static_cast<int>(checked.size()), withProblems, withHints);
  // For example, 3 forms with no problems and 1 with hints return 0, or 1 under --strict.
  return withProblems > 0 || (c.strict && withHints > 0) ? 1 : 0;
}

}  // namespace cli
