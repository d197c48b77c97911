// rosterpad-cli fill FILE.LRM --view front|back|register [options]

#include <cstdio>
#include <set>

#include "cli/cli_command.h"
#include "cli/fill_job.h"
#include "cli/json_text.h"
#include "core/io/gbk.h"
#include "core/io/printable_text.h"
#include "form/fill/binding_table.h"
#include "form/fill/fill_dispatch.h"
#include "form/fill/resume_filler.h"
#include "form/fill/text_overflow.h"
#include "form/template_loading.h"
#include "report/model/local_path.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/rich_view.h"

namespace cli {

const char kFillHelp[] =
    "usage: rosterpad-cli fill FILE.LRM --view front|back|register [options]\n"
    "\n"
    "Loads the template of the view and paper, fills it with the form as the editor does, and\n"
    "prints one JSON object:\n"
    "  objects  every object written, in the order of its last write: name, kind (memo, picture,\n"
    "           rich), text, fontSize, overflow (the text does not fit its box when drawn);\n"
    "           pictures give bytes instead of text; Rich1 also gives lineCount (the line count\n"
    "           that chose its size) and its paragraphs with startIndent, offset and rightIndent\n"
    "           in points\n"
    "  margins  left and right margin (mm) of the first printable page, or null\n"
    "  error    null, or the message of the error that stopped the fill (exit status 1; the\n"
    "           message is also printed on stderr)\n"
    "\n"
    "options:\n"
    "  --view front|back|register\n" ROSTERPAD_FILL_OPTIONS_HELP;

namespace {

// Formats with two decimals, then trims trailing zeros and a bare point: 12.50 becomes "12.5",
// 10.00 becomes "10", and -0.001 prints "-0.00", which trims to "-0" and is returned as "0".
std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::string Bool(bool b) { return b ? "true" : "false"; }

std::string MemoJson(const report::MemoView& memo, bool overflow) {
  return "\"kind\": \"memo\", \"text\": " + JsonString(memo.Text.toStdString()) +
         ", \"fontSize\": " + Number(memo.Font.Size) + ", \"overflow\": " + Bool(overflow);
}

// The paragraph texts are joined with "\r\n" into one text. Indents are divided by 20 to give
// points: startIndent is LeftIndent plus FirstIndent, and offset is FirstIndent negated;
// LeftIndent 480 with FirstIndent -240 gives startIndent 12 and offset 12. The font size is the
// first paragraph's, or DefaultChar's when there are no paragraphs.
std::string RichJson(const report::RichView& rich, int lineCount, bool overflow) {
  std::string text;
  std::string paragraphs = "[";
  for (size_t i = 0; i < rich.Paragraphs.size(); ++i) {
    const auto& p = rich.Paragraphs[i];
    text += (i ? "\r\n" : "") + p.Text.toStdString();
    const double start = (p.Para.LeftIndent + p.Para.FirstIndent) / 20.0;
    paragraphs += std::string(i ? ", " : "") + "{\"text\": " + JsonString(p.Text.toStdString()) +
                  ", \"startIndent\": " + Number(start) + ", \"offset\": " + Number(-p.Para.FirstIndent / 20.0) +
                  ", \"rightIndent\": " + Number(p.Para.RightIndent / 20.0) + "}";
  }
  paragraphs += "]";
  const double size = rich.Paragraphs.empty() ? rich.DefaultChar.Size : rich.Paragraphs[0].Char.Size;
  return "\"kind\": \"rich\", \"text\": " + JsonString(text) + ", \"fontSize\": " + Number(size) +
         ", \"overflow\": " + Bool(overflow) + ", \"lineCount\": " + std::to_string(lineCount) +
         ", \"paragraphs\": " + paragraphs;
}

// What an object the fill may write holds until the fill writes it: texts no filler writes
// (U+FDD0 is a noncharacter, which GBK cannot hold) and bytes no photo has. No filler reads what
// it replaces in these objects, so the marks change nothing in what the fill does.
const QString kUnwrittenText = QStringLiteral("\uFDD0unwritten");
const QByteArray kUnwrittenBytes = QByteArrayLiteral("\xFF\x00unwritten");

// Puts the marks into the objects of `names` that `report` has.
void MarkUnwritten(report::Report& report, const std::vector<std::string>& names) {
  // A name the template lacks is skipped here and again when the JSON is built, so it never
  // appears in the output.
  for (const std::string& name : names) {
    report::ReportObject* o = report.FindObject(QString::fromStdString(name));
    if (!o) continue;
    switch (o->Kind()) {
      case report::ObjectKind::Memo: static_cast<report::MemoView&>(*o).Text = kUnwrittenText; break;
      case report::ObjectKind::Picture: {
        auto& picture = static_cast<report::PictureView&>(*o);
        picture.Clear();
        picture.ImageData = kUnwrittenBytes;
        break;
      }
      case report::ObjectKind::Rich: {
        report::RichParagraph mark;
        mark.Text = kUnwrittenText;
        // A rich text is marked by exactly one paragraph holding only the mark text, which is the
        // shape WasWritten looks for.
        static_cast<report::RichView&>(*o).Paragraphs = {mark};
        break;
      }
      default: break;  // the fillers write memos, pictures and rich texts only
    }
  }
}

// Whether the fill wrote `o` since MarkUnwritten.
bool WasWritten(const report::ReportObject& o) {
  switch (o.Kind()) {
    case report::ObjectKind::Memo: return static_cast<const report::MemoView&>(o).Text != kUnwrittenText;
    case report::ObjectKind::Picture: return static_cast<const report::PictureView&>(o).ImageData != kUnwrittenBytes;
    case report::ObjectKind::Rich: {
      const auto& paragraphs = static_cast<const report::RichView&>(o).Paragraphs;
      // Any other shape, zero paragraphs included, counts as written.
      return !(paragraphs.size() == 1 && paragraphs[0].Text == kUnwrittenText);
    }
    // Objects of any other kind are never reported, even when they are listed in the names.
    default: return false;
  }
}

// The JSON entry of an object the fill wrote; `overflow`: its text does not fit its box.
std::string ObjectJson(const report::ReportObject& o, int lineCount, bool overflow) {
  std::string entry = "{\"name\": " + JsonString(o.Name.toStdString()) + ", ";
  switch (o.Kind()) {
    case report::ObjectKind::Memo: entry += MemoJson(static_cast<const report::MemoView&>(o), overflow); break;
    case report::ObjectKind::Picture:
      entry += "\"kind\": \"picture\", \"bytes\": " +
               std::to_string(static_cast<const report::PictureView&>(o).ImageData.size());
      break;
    case report::ObjectKind::Rich: entry += RichJson(static_cast<const report::RichView&>(o), lineCount, overflow); break;
    // Kinds with no detail of their own give only their name and kind.
    default: entry += "\"kind\": \"" + std::string(report::KindName(o.Kind())) + "\""; break;
  }
  return entry + "}";
}

}  // namespace

int RunFill(const QStringList& arguments) {
  QStringList args = arguments;
  // TakeFillOptions removes each option it knows, along with its value, from args and leaves the
  // rest; false makes --view both a usage error.
  const FillOptions options = TakeFillOptions(args, false);
  if (!options.side) throw UsageError("--view is required");
  if (args.size() != 1 || args[0].startsWith(QLatin1Char('-'))) {
    // With no argument left, the message asks for a file. Otherwise it names the last leftover
    // argument, which may be a second file or an option TakeFillOptions does not know.
    throw UsageError(args.isEmpty() ? "expects one .LRM file" : "unexpected argument '" + rp::PrintableText(report::LocalPath(args.last())) + "'");
  }
  const auto view = static_cast<report::ViewMode>(*options.side);
  // Inputs are loaded before the template, so a form, photo or settings error stops the command
  // before any template is looked up.
  const report::FillInputs inputs = LoadFillInputs(args[0], options);
  report::Report report = LoadSideTemplate(view, options);
  // A missing template only warns: the fill still runs on the empty report, and the JSON lists no
  // objects.
  if (report.IsEmpty()) {
    std::fprintf(stderr, "rosterpad-cli fill: warning: no template %s in %s; the report is empty\n",
                 report::TemplateFileName(view, options.paper).c_str(), rp::PrintableText(report::LocalPath(options.dataPath)).c_str());
  }
  // lineCount stays 0 unless the template has an object with the resume name that is a rich text.
  // It is taken from that object and the record's GZJL, and the same count is given to every rich
  // entry in the output.
  int lineCount = 0;
  if (const report::ReportObject* rich = report.FindObject(QString::fromLatin1(report::objects::kResume))) {
    if (rich->Kind() == report::ObjectKind::Rich) {
      lineCount = report::ResumeLineCount(static_cast<const report::RichView&>(*rich), inputs.Record.GZJL);
    }
  }

  // Objects still marked afterwards were not written: the fill stopped before them.
  const std::vector<std::string> names = report::FilledObjectNames(view);
  // Marking comes after the line count is taken, so ResumeLineCount sees the template's own
  // paragraphs, not the mark.
  MarkUnwritten(report, names);
  std::string error = "null";
  // An exception from the fill is caught so that the objects written before it are still reported.
  // Its message goes into the JSON, escaped, and onto stderr.
  try {
    FillView(report, view, inputs);
  } catch (const std::exception& e) {
    error = JsonString(e.what());
    std::fprintf(stderr, "rosterpad-cli fill: %s\n", e.what());
  }

  // Overflows are found on the report as it stands, which after a failed fill is only partly
  // written.
  std::set<const report::ReportObject*> overflowing;
  for (const report::TextOverflow& overflow : report::FindTextOverflows(report, view)) {
    overflowing.insert(overflow.Object);
  }
  std::string json = "{\n  \"objects\": [";
  bool first = true;
  // Objects are listed in FilledObjectNames order; those absent from the template or still marked
  // are left out.
  for (const std::string& name : names) {
    const report::ReportObject* o = report.FindObject(QString::fromStdString(name));
    if (!o || !WasWritten(*o)) continue;
    json += (first ? "\n    " : ",\n    ") + ObjectJson(*o, lineCount, overflowing.count(o) > 0);
    first = false;
  }
  // With no entries the array closes on the same line, giving "[]".
  json += first ? "],\n" : "\n  ],\n";
  json += "  \"margins\": ";
  // Margins are taken from page index 1, and only when the report has more than one page;
  // otherwise the value is null.
  if (report.PageCount() > 1) {
    json += "{\"left\": " + Number(report.Page(1).LeftMargin) + ", \"right\": " + Number(report.Page(1).RightMargin) + "}";
  } else {
    json += "null";
  }
  json += ",\n  \"error\": " + error + "\n}\n";
  std::fwrite(json.data(), 1, json.size(), stdout);
  // The status is 1 whenever the fill raised, even though a complete JSON object has been printed.
  return error == "null" ? 0 : 1;
}

}  // namespace cli
