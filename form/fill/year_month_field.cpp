/*
 * Wraps the shared year-month conversion for the form's fields. It decides per field whether a
 * text is converted at all, converts it, and turns a conversion failure into an error that carries
 * the field's caption and text. YearMonthProblem catches that same error to return its hint.
 */
#include "form/fill/year_month_field.h"

#include "core/formatting.h"
#include "core/io/gbk.h"
#include "core/io/printable_text.h"

namespace report {

namespace {
constexpr std::size_t kLongestPartyEntryDate = 6;  // bytes; a longer party entry is free text
}  // namespace

std::string YearMonthFieldError::Hint() const { return caption_ + "：应填写为 年.月，例如 1985.03"; }

std::string YearMonthFieldError::FieldMessage() const {
  return caption_ + "：'" + rp::EchoedText(rp::Utf8(text_)) + "' 不是 年.月，例如 1985.03";
}

std::string FormatYearMonthField(const std::string& text, const std::string& caption) {
  try {
    return FormatYearMonth(text);
  } catch (const rp::ConversionError& e) {
    // The caption and the original GBK text travel with the error so Hint and FieldMessage can
    // name the field; what() keeps the conversion's own message.
    throw YearMonthFieldError(e.what(), caption, text);
  }
}

std::string YearMonthCaption(YearMonthField field, int row) {
  switch (field) {
    case YearMonthField::Birth: return "出生年月";
    case YearMonthField::PartyEntry: return "入党时间";
    case YearMonthField::WorkStart: return "参加工作时间";
    case YearMonthField::FamilyBirth: return "家庭成员第 " + std::to_string(row) + " 行的出生日期";
  }
  return std::string();
}

bool FillsAsYearMonth(YearMonthField field, const std::string& text, int row) {
  switch (field) {
    case YearMonthField::PartyEntry: return text.size() <= kLongestPartyEntryDate;
    // A row outside 1 to kFamilyRowsFilled, including the default row 0, is printed as written and
    // never converted.
    case YearMonthField::FamilyBirth: return row >= 1 && row <= kFamilyRowsFilled;
    default: return true;
  }
}

std::string FilledYearMonthText(YearMonthField field, const std::string& text, int row) {
  if (!FillsAsYearMonth(field, text, row)) return text;
  return FormatYearMonthField(text, YearMonthCaption(field, row));
}

std::string YearMonthProblem(YearMonthField field, const std::string& text, int row) {
  try {
    FilledYearMonthText(field, text, row);
    return std::string();
  } catch (const YearMonthFieldError& e) {
    return e.Hint();
  }
}

}  // namespace report
