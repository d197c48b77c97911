#pragma once
// What goes to paper differently from what the clerk typed: a year-month the fill reads other than
// it was meant (1968-05 printed as 1968.01, 1940 as 2019.01), an age outside 0-120 (85.03 born,
// 1939 years old), and family members beyond the rows a page prints. One rule for the editor's
// field marks, the preview's status line, the print-both window and the command line; no widgets.

#include <string>
#include <vector>

#include "core/day_number.h"
#include "core/rmspb_record.h"
#include "form/fill/year_month_field.h"

namespace report {

class Report;

enum class YearMonthVerdict {
  Fine,     // printed as typed (zero padding aside), or not printed as a year-month at all
  Refused,  // the fill raises YearMonthFieldError for the text
  Misread,  // printed, but as another year-month or with an age outside 0-120 (or none)
};

struct YearMonthReading {
  YearMonthVerdict Verdict = YearMonthVerdict::Fine;
  // The year-month the fill prints ("1968.01"); empty when refused, for an empty text, and for a
  // text the fill prints as written (a long party entry, a family row no page prints).
  std::string Printed;
  // What to type to get what was meant ("1968.05"); empty when the text does not tell.
  std::string Suggested;
  // UTF-8. Refused: YearMonthProblem's hint. Misread: "将打印为 1968.01（请写作 1968.05）", or
  // with the age "将打印为 1985.03，年龄 1939 岁（请写作 1985.03）". Fine: empty.
  std::string Message;
  // Misread for the age alone: the year-month prints as meant, the age beside it is outside 0-120
  // or blank.
  bool AgeOnly = false;
};

// How the GBK `text` of `field` (`row` 1-12 for a family member) goes to paper on `today`. The
// text is read as a person would read it: "1968-05", "1968/05", "1968.05.12" mean May 1968,
// "196805" too, a 4-digit "1940" the year 1940, a one- or two-digit year the century the fill
// gives it. Whatever differs from that reading beyond zero padding ("1985.6" printing "1985.06" is
// fine) is a misreading, and so is the age the fill prints beside the birth (出生年月, and a family
// member's on the back page) when it is outside 0-120 or left blank for a printed year-month.
// Raises nothing.
YearMonthReading ReadYearMonthAsPrinted(YearMonthField field, const std::string& text, int row, rp::DayNumber today);
YearMonthReading ReadYearMonthAsPrinted(YearMonthField field, const std::string& text, int row = 0);  // rp::Today()

// A warning about one field of a record.
struct FieldWarning {
  std::string Field;  // named as ForEachRecordText names it: "Csny", "CYCSNY[3]"
  std::string Text;   // UTF-8, with the field's caption: "出生年月：将打印为 1968.01（请写作 1968.05）"
};

// The misread year-months of `record` (the birth, the start of work, the party entry and the
// family members' births), in the order of the form. Refused texts are not listed here: the fill
// itself reports them.
std::vector<FieldWarning> YearMonthMisreadings(const rp::TRmspbRecord& record, rp::DayNumber today);

// The family rows a filled template prints: the highest row n with a cell "MemoCY<n>1" (the back
// page 8, the registration sheet 7); 0 when it has none.
int FamilyRowsPrinted(const Report& report);

// "家庭成员第 9—12 人不在<page>打印" (UTF-8; "第 9 人" for one) when `record` has family members
// beyond `printedRows`, counting every row up to the last one with any text; empty otherwise.
// `page` names the page, UTF-8: "背面", "登记表".
std::string FamilyRowsLeftOut(const rp::TRmspbRecord& record, int printedRows, const std::string& page);

}  // namespace report
