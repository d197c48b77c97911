/*
 * Runs the fill of a form and collects, instead of raising, everything that would print wrong,
 * each as a FormProblem with a field, caption, kind and one-line message. FormChecker reads the
 * shared files and the three templates once; Check then reads one form, checks the required fields
 * and the year-months, fills each side to find text that does not fit, compares the family rows
 * with the rows each page prints, and looks for the photo beside the form. Each side is filled
 * into a copy of its template, so one checker serves any number of forms.
 */
#include "cli/form_check.h"

#include "cli/cli_command.h"

#include "core/io/file_system_entries.h"
#include "core/io/printable_text.h"
#include "core/lrm_file.h"
#include "form/fill/filled_object_source.h"
#include "form/fill/print_warnings.h"
#include "form/fill/text_overflow.h"
#include "form/fill/year_month_field.h"
#include "report/model/local_path.h"

namespace cli {

namespace {

// One line: the message without its line breaks.
std::string OneLine(std::string text) {
  // Each line break becomes a full-width colon, so "a\nb" gives "a：b" and the message stays on one
  // line as FormProblem needs.
  for (std::size_t pos; (pos = text.find('\n')) != std::string::npos;) text.replace(pos, 1, "：");
  return text;
}

// Also true for an empty text, so a field of only spaces or line breaks counts as not filled in.
bool Blank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// A year-month field of the record, its text and the row of a family member (0 for the others).
struct YearMonthText {
  report::YearMonthField Field;
  std::string Name;
  // Points into the record given to YearMonthTexts, so that record must outlive the list;
  // CheckYearMonths empties refused texts through it.
  std::string* Text;
  int Row;
};

std::vector<YearMonthText> YearMonthTexts(rp::TRmspbRecord& record) {
  using F = report::YearMonthField;
  std::vector<YearMonthText> texts = {{F::Birth, "Csny", &record.Csny, 0},
                                      {F::PartyEntry, "RDSJ", &record.RDSJ, 0},
                                      {F::WorkStart, "GZSJ", &record.GZSJ, 0}};
  // Rows count from 1 so the name matches the editor: row 3 gives "CYCSNY[3]" and points at
  // CYCSNY[2].
  for (int row = 1; row <= rp::kFamilyRows; ++row) {
    texts.push_back({F::FamilyBirth, "CYCSNY[" + std::to_string(row) + "]", &record.CYCSNY[std::size_t(row - 1)], row});
  }
  return texts;
}

// Adds the refused and misread year-months of `record` to `problems` and empties the refused
// ones, so that the fill that looks for text that does not fit goes past them.
void CheckYearMonths(rp::TRmspbRecord& record, rp::DayNumber today, std::vector<FormProblem>& problems) {
  for (const YearMonthText& t : YearMonthTexts(record)) {
    const std::string caption = report::YearMonthCaption(t.Field, t.Row);
    const report::YearMonthReading reading = report::ReadYearMonthAsPrinted(t.Field, *t.Text, t.Row, today);
    // A refused text is put through the fill's own conversion once more: when that raises, its
    // field message is used, otherwise the caption is joined to the reading's message.
    if (reading.Verdict == report::YearMonthVerdict::Refused) {
      try {
        report::FilledYearMonthText(t.Field, *t.Text, t.Row);
        problems.push_back({t.Name, caption, "refused", caption + "：" + reading.Message});
      } catch (const report::YearMonthFieldError& e) {
        problems.push_back({t.Name, caption, "refused", e.FieldMessage()});
      }
      // Emptied so the FillView of this record later in Check does not stop at this field and the
      // overflow check still covers the rest.
      t.Text->clear();
    } else if (reading.Verdict == report::YearMonthVerdict::Misread) {
      // A misread year-month is left in place; the kind tells whether only the counted age is at
      // fault.
      problems.push_back({t.Name, caption, reading.AgeOnly ? "age" : "misread", caption + "：" + reading.Message});
    }
  }
}

}  // namespace

FormChecker::FormChecker(FillOptions options) : options_(std::move(options)) {
  // Read once here, so a bad --photo or settings file makes the constructor raise instead of every
  // form reporting it.
  LoadGivenFiles(options_);
  front_ = LoadSideTemplate(report::ViewMode::Front, options_);
  back_ = LoadSideTemplate(report::ViewMode::Back, options_);
  sheet_ = LoadSideTemplate(report::ViewMode::Register, options_);
  // The registration sheet may be missing: it only feeds the family-row check, which skips an
  // empty page.
  for (const report::Report* side : {&front_, &back_}) {
    if (side->IsEmpty()) {
      throw rp::RosterpadError("no templates for this paper in " + ShownPath(options_.dataPath));
    }
  }
}

std::vector<FormProblem> FormChecker::Check(const std::string& path) {
  std::vector<FormProblem> problems;
  std::vector<std::string> warnings;
  report::FillInputs inputs;
  try {
    // Any failure to read the form ends the check with this single problem.
    inputs = LoadFillInputs(report::FromLocalPath(path), options_, warnings);
  } catch (const std::exception& e) {
    problems.push_back({"", "文件", "unreadable", "文件：无法读取：" + OneLine(e.what())});
    return problems;
  }
  for (const char* name : {"Name", "XB", "Csny"}) {
    if (!Blank(inputs.Record.*(rp::ScalarFieldNamed(name).member))) continue;
    const std::string caption = rp::FieldCaption(name);
    problems.push_back({name, caption, "empty", caption + "：未填写"});
  }
  // Copied before CheckYearMonths empties refused texts, so the overflow sources and the
  // family-row count see the texts as typed.
  const rp::TRmspbRecord record = inputs.Record;
  CheckYearMonths(inputs.Record, inputs.Today, problems);

  for (report::ViewMode view : {report::ViewMode::Front, report::ViewMode::Back}) {
    // A copy, so front_ and back_ stay unfilled for the next form.
    report::Report filled = view == report::ViewMode::Front ? front_ : back_;
    const char* side = view == report::ViewMode::Front ? "正面" : "背面";
    try {
      FillView(filled, view, inputs);
    } catch (const std::exception& e) {
      problems.push_back({"", "文件", "unreadable", std::string("文件：无法填入") + side + "：" + OneLine(e.what())});
      // A side that cannot be filled gives no overflow results; the other side is still tried.
      continue;
    }
    for (const report::TextOverflow& overflow : report::FindTextOverflows(filled, view, context_)) {
      const report::FilledObjectSource source =
          report::SourceOfFilledObject(overflow.Object->Name.toStdString(), record);
      problems.push_back(
          {source.Field, source.Caption, "overflow", source.Caption + "：文字超出格子，" + side + "印不全"});
    }
  }

  const std::pair<const report::Report*, const char*> pages[] = {{&back_, "背面"}, {&sheet_, "登记表"}};
  for (const auto& [page, name] : pages) {
    if (page->IsEmpty()) continue;
    const std::string left = report::FamilyRowsLeftOut(record, report::FamilyRowsPrinted(*page), name);
    if (!left.empty()) problems.push_back({"", "家庭成员", "family_rows", left});
  }

  const std::string photo = rp::PhotoFileNameFor(path);
  if (rp::StatPath(photo, true).kind != rp::PathKind::Regular) {
    problems.push_back({"", "照片", "no_photo", "照片：没有照片（" + rp::PrintableText(photo) + " 不存在）"});
  } else if (inputs.Photo.isEmpty()) {
    std::string why = "照片 " + rp::PrintableText(photo) + " 无法显示";
    // The last warning that mentions the photo replaces the general reason, as it says why the
    // photo was left out.
    for (const std::string& w : warnings) {
      if (w.find("照片") != std::string::npos) why = w;
    }
    problems.push_back({"", "照片", "no_photo", "照片：" + why});
  }
  return problems;
}

}  // namespace cli
