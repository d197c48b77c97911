/*
 * Checks one form before it is printed and gathers what would go wrong into a CheckedForm.
 * CheckForm reads the record and photo into fill inputs, and stops at the first failure to read
 * them. It then looks for empty required fields, filling-rule hints (when the setup has rules) and
 * year-month verdicts. Next it fills a fresh copy of the front and back templates to find text
 * that does not fit, checks family rows against the back page and registration sheet, and checks
 * the photo. The setup and the render context are kept by the checker and shared by every form it
 * checks.
 */
#include "form/check/form_check.h"

#include "core/io/file_system_entries.h"
#include "core/io/printable_text.h"
#include "core/io/rosterpad_error.h"
#include "core/lrm_file.h"
#include "form/fill/fill_dispatch.h"
#include "form/fill/filled_object_source.h"
#include "form/fill/print_warnings.h"
#include "form/fill/text_overflow.h"
#include "form/fill/year_month_field.h"
#include "form/form_document.h"
#include "form/form_file_reading.h"
#include "report/model/local_path.h"

namespace report {

namespace {

// One line: the message without its line breaks.
std::string OneLine(std::string text) {
  // Each line break becomes a full-width colon, so "a\nb" reads "a：b"; the search starts again
  // from the front after each replacement.
  for (std::size_t pos; (pos = text.find('\n')) != std::string::npos;) text.replace(pos, 1, "：");
  return text;
}

bool Blank(const std::string& text) {
  // Also true for an empty string, since find_first_not_of then finds nothing.
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// A year-month field of the record, its text and the row of a family member (0 for the others).
struct YearMonthText {
  YearMonthField Field;
  std::string Name;
  std::string* Text;
  int Row;
};

std::vector<YearMonthText> YearMonthTexts(rp::TRmspbRecord& record) {
  using F = YearMonthField;
  // The three scalar fields come first with row 0, then one entry per family row numbered from 1;
  // Text points into `record`, so the list must not outlive it.
  std::vector<YearMonthText> texts = {{F::Birth, "Csny", &record.Csny, 0},
                                      {F::PartyEntry, "RDSJ", &record.RDSJ, 0},
                                      {F::WorkStart, "GZSJ", &record.GZSJ, 0}};
  for (int row = 1; row <= rp::kFamilyRows; ++row) {
    texts.push_back({F::FamilyBirth, "CYCSNY[" + std::to_string(row) + "]", &record.CYCSNY[std::size_t(row - 1)], row});
  }
  return texts;
}

// Adds the refused and misread year-months of `record` to `problems` and empties the refused
// ones, so that the fill that looks for text that does not fit goes past them.
void CheckYearMonths(rp::TRmspbRecord& record, rp::DayNumber today, std::vector<FormProblem>& problems) {
  for (const YearMonthText& t : YearMonthTexts(record)) {
    const std::string caption = YearMonthCaption(t.Field, t.Row);
    const YearMonthReading reading = ReadYearMonthAsPrinted(t.Field, *t.Text, t.Row, today);
    if (reading.Verdict == YearMonthVerdict::Refused) {
      try {
        // Called only to learn whether the fill itself rejects the text with a message that names
        // the field; when it does not throw, the reading's own message is used.
        FilledYearMonthText(t.Field, *t.Text, t.Row);
        problems.push_back({t.Name, caption, "refused", caption + "：" + reading.Message});
      } catch (const YearMonthFieldError& e) {
        problems.push_back({t.Name, caption, "refused", e.FieldMessage()});
      }
      t.Text->clear();
    } else if (reading.Verdict == YearMonthVerdict::Misread) {
      // Kind is "age" when the reading sets AgeOnly, else "misread"; unlike a refused text, this
      // one stays in the record and is filled as it is.
      problems.push_back({t.Name, caption, reading.AgeOnly ? "age" : "misread", caption + "：" + reading.Message});
    }
  }
}

// What the form at `path` is filled with, as the command line fills it: its record, the photo
// beside it (else the program's default photo) and the setup's settings. Raises what reading the
// form or its photo raises.
FillInputs ReadFillInputs(const std::string& path, const FormCheckSetup& setup, std::vector<std::string>& warnings) {
  FormDocument document;
  // Warnings from reading the record and the photo collect in `warnings`, which CheckForm later
  // searches for a photo message.
  document.SetRecord(ReadFormRecord(path, warnings));
  document.SetPhoto(ReadFormPhoto(path, LocalPath(setup.Paths.NonPhotoPath), warnings));
  document.SetLayout(setup.Settings);
  document.SetMatters(setup.Matters);
  document.SetPaperKind(setup.PaperKind);
  document.SetMirroredMargins(setup.MirroredMargins);
  return document.MakeFillInputs(setup.Today);
}

}  // namespace

FormChecker::FormChecker(FormCheckSetup setup) : setup_(std::move(setup)) {
  // Both sides are filled for every form, so a checker without either template is refused here
  // rather than on each form.
  if (setup_.Front.IsEmpty() || setup_.Back.IsEmpty()) {
    throw rp::RosterpadError("没有这种纸张的正面或背面模板，无法检查表格");
  }
}

CheckedForm FormChecker::CheckForm(const std::string& path) {
  CheckedForm checked;
  std::vector<FormProblem>& problems = checked.Problems;
  std::vector<std::string> warnings;
  FillInputs inputs;
  try {
    // Any exception from reading ends the check with a single unreadable problem, leaving Name and
    // Hints empty.
    inputs = ReadFillInputs(path, setup_, warnings);
  } catch (const std::exception& e) {
    problems.push_back({"", "文件", "unreadable", "文件：无法读取：" + OneLine(e.what())});
    return checked;
  }
  checked.Name = inputs.Record.Name;
  for (const char* name : {"Name", "XB", "Csny"}) {
    // Reads the field through its member pointer; a text of only spaces, tabs or line ends counts
    // as empty.
    if (!Blank(inputs.Record.*(rp::ScalarFieldNamed(name).member))) continue;
    const std::string caption = rp::FieldCaption(name);
    problems.push_back({name, caption, "empty", caption + "：未填写"});
  }
  // Copied before CheckYearMonths empties the refused texts, so the rule hints and the overflow
  // sources below see the text as typed.
  const rp::TRmspbRecord record = inputs.Record;
  if (setup_.Rules) {
    // A date set in the matters takes precedence; kEmptyDate falls back to the setup's Today.
    const rp::DayNumber formDate = setup_.Matters.Date != rp::kEmptyDate ? setup_.Matters.Date : setup_.Today;
    checked.Hints = CheckFillingRules(record, *setup_.Rules, formDate);
  }
  CheckYearMonths(inputs.Record, inputs.Today, problems);

  for (ViewMode view : {ViewMode::Front, ViewMode::Back}) {
    // Each side fills its own copy of the template, so the setup's templates stay unfilled for the
    // next form.
    Report filled = view == ViewMode::Front ? setup_.Front : setup_.Back;
    const char* side = view == ViewMode::Front ? "正面" : "背面";
    std::string failure;
    try {
      FillCurrentReport(filled, view, inputs);
    } catch (const YearMonthFieldError& e) {
      failure = e.FieldMessage();  // the line that names the field
    } catch (const std::exception& e) {
      failure = e.what();
    }
    // A side that cannot be filled gets one unreadable problem and no overflow check, while the
    // other side is still tried.
    if (!failure.empty()) {
      problems.push_back({"", "文件", "unreadable", std::string("文件：无法填入") + side + "：" + OneLine(failure)});
      continue;
    }
    for (const TextOverflow& overflow : FindTextOverflows(filled, view, context_)) {
      // Maps the overflowing object's name back to the record field and caption it prints.
      const FilledObjectSource source = SourceOfFilledObject(overflow.Object->Name.toStdString(), record);
      problems.push_back(
          {source.Field, source.Caption, "overflow", source.Caption + "：文字超出格子，" + side + "印不全"});
    }
  }

  const std::pair<const Report*, const char*> pages[] = {{&setup_.Back, "背面"}, {&setup_.Register, "登记表"}};
  for (const auto& [page, name] : pages) {
    // An empty Register template is skipped; a non-empty result names the family members that page
    // has no row for.
    if (page->IsEmpty()) continue;
    const std::string left = FamilyRowsLeftOut(record, FamilyRowsPrinted(*page), name);
    if (!left.empty()) problems.push_back({"", "家庭成员", "family_rows", left});
  }

  const std::string photo = rp::PhotoFileNameFor(path);
  // A missing photo file is reported with the reason the path is not a file, even though the fill
  // used the default photo.
  if (const std::string notAFile = NotAFileReason(photo); !notAFile.empty()) {
    problems.push_back({"", "照片", "no_photo", "照片：没有照片（" + rp::PrintableText(photo) + " " + notAFile + "）"});
  } else if (inputs.Photo.isEmpty()) {
    std::string why = "照片 " + rp::PrintableText(photo) + " 无法显示";
    for (const std::string& w : warnings) {
      if (w.find("照片") != std::string::npos) why = w;
    }
    problems.push_back({"", "照片", "no_photo", "照片：" + why});
  }
  return checked;
}

}  // namespace report
