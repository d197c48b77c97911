#pragma once
// The year-month fields of the form: which texts the fill turns into a year-month, the text it
// prints, and the error it raises when a text does not convert. The editor checks typed texts with
// the same functions, so it marks exactly the texts the fill refuses. No Qt.

#include <string>

#include "core/io/rosterpad_error.h"

namespace report {

// The conversion error of a year-month field: what() is the conversion's own message; Hint() the
// line the windows add below it; FieldMessage() the line the command line prints.
class YearMonthFieldError : public rp::ConversionError {
 public:
  // `text` is the field's GBK text that did not convert.
  YearMonthFieldError(const std::string& message, const std::string& caption, const std::string& text = std::string())
      : rp::ConversionError(message), caption_(caption), text_(text) {}
  const std::string& Caption() const { return caption_; }
  // "出生年月：应填写为 年.月，例如 1985.03" (UTF-8).
  std::string Hint() const;
  // "出生年月：'1968年5月' 不是 年.月，例如 1985.03" (UTF-8, the text shown by rp::PrintableText).
  std::string FieldMessage() const;

 private:
  std::string caption_;
  std::string text_;
};

// FormatYearMonth of the GBK `text` of the field captioned `caption` (UTF-8, e.g. "出生年月");
// a conversion error is raised as YearMonthFieldError.
std::string FormatYearMonthField(const std::string& text, const std::string& caption);

// The fields the printed form shows as year-months.
enum class YearMonthField {
  Birth,        // 出生年月 (Csny)
  PartyEntry,   // 入党时间 (RDSJ)
  WorkStart,    // 参加工作时间 (GZSJ)
  FamilyBirth,  // a family member's 出生年月 (CYCSNY), in a numbered row
};

// The family rows the back page prints (1 to 9); entries 10 to 12 reach no report.
constexpr int kFamilyRowsFilled = 9;

// The caption messages name `field` by (UTF-8); `row` (1 to 12) numbers a family member's row:
// "出生年月", "入党时间", "参加工作时间", "家庭成员第 3 行的出生日期".
std::string YearMonthCaption(YearMonthField field, int row = 0);

// True when the fill turns the GBK `text` of `field` into a year-month: a party entry only when it
// is 6 bytes or fewer (a longer one is printed as written), a family member's birth only in the
// rows the back page prints; the birth and the start of work always.
bool FillsAsYearMonth(YearMonthField field, const std::string& text, int row = 0);

// The text the fill prints for `field`: the year-month when FillsAsYearMonth, else `text` as it
// is. A text that does not convert raises YearMonthFieldError naming YearMonthCaption.
std::string FilledYearMonthText(YearMonthField field, const std::string& text, int row = 0);

// What is wrong with `text` where the fill would refuse it: the error's Hint() (UTF-8); empty when
// the fill accepts the text (an empty text included). Raises nothing.
std::string YearMonthProblem(YearMonthField field, const std::string& text, int row = 0);

}  // namespace report
