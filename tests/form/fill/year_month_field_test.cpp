// The year-month rule the fill and the editor share: which texts convert, what is printed, and
// the problem named for a text the fill refuses.
#include <gtest/gtest.h>

#include <string>

#include "core/io/gbk.h"
#include "form/fill/year_month_field.h"

namespace report {
namespace {

using F = YearMonthField;

struct Case {
  F field;
  const char* text;  // UTF-8, stored as GBK
  int row;
  const char* printed;  // null: the fill refuses the text
  const char* problem;  // the hint named for a refused text
};

const Case kCases[] = {
    {F::Birth, "1968.05", 0, "1968.05", ""},
    {F::Birth, "196805", 0, "1968.05", ""},
    {F::Birth, "", 0, "", ""},
    {F::Birth, "1968年5月", 0, nullptr, "出生年月：应填写为 年.月，例如 1985.03"},
    {F::Birth, "不详", 0, nullptr, "出生年月：应填写为 年.月，例如 1985.03"},
    {F::WorkStart, "85", 0, nullptr, "参加工作时间：应填写为 年.月，例如 1985.03"},
    {F::WorkStart, "1990.7", 0, "1990.07", ""},
    // A party entry longer than 6 bytes is printed as written; 6 bytes or fewer must convert.
    {F::PartyEntry, "1990.07", 0, "1990.07", ""},
    {F::PartyEntry, "1990年7月", 0, "1990年7月", ""},
    {F::PartyEntry, "不详", 0, nullptr, "入党时间：应填写为 年.月，例如 1985.03"},
    {F::PartyEntry, "1990.7", 0, "1990.07", ""},
    // Family rows 1 to 9 are printed as year-months; rows 10 to 12 reach no report.
    {F::FamilyBirth, "不详", 1, nullptr, "家庭成员第 1 行的出生日期：应填写为 年.月，例如 1985.03"},
    {F::FamilyBirth, "1968年5月", 9, nullptr, "家庭成员第 9 行的出生日期：应填写为 年.月，例如 1985.03"},
    {F::FamilyBirth, "不详", 10, "不详", ""},
    {F::FamilyBirth, "196805", 3, "1968.05", ""},
};

TEST(YearMonthField, PrintedTextAndProblemAgreeForEveryCase) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const std::string gbk = rp::Gbk(c.text);
    EXPECT_EQ(YearMonthProblem(c.field, gbk, c.row), c.problem);
    if (c.printed) {
      EXPECT_TRUE(YearMonthProblem(c.field, gbk, c.row).empty());
      EXPECT_EQ(rp::Utf8(FilledYearMonthText(c.field, gbk, c.row)), c.printed);
    } else {
      try {
        FilledYearMonthText(c.field, gbk, c.row);
        ADD_FAILURE() << "no error raised";
      } catch (const YearMonthFieldError& e) {
        EXPECT_EQ(e.Hint(), c.problem);
        EXPECT_EQ(e.Caption(), YearMonthCaption(c.field, c.row));
        EXPECT_EQ(e.FieldMessage(), e.Caption() + "：'" + c.text + "' 不是 年.月，例如 1985.03");
      }
    }
  }
}

// The command line's line names the field and shows the text as it is, control characters as \xNN.
TEST(YearMonthField, TheFieldMessageShowsTheTextSafely) {
  try {
    FilledYearMonthText(F::WorkStart, "19\x1B[2J\r\n");
    ADD_FAILURE() << "no error raised";
  } catch (const YearMonthFieldError& e) {
    EXPECT_EQ(e.FieldMessage(), "参加工作时间：'19\\x1B[2J\\x0D\\x0A' 不是 年.月，例如 1985.03");
    EXPECT_STREQ(e.what(), "'19\x1B[' is not a valid integer value") << "the conversion's own text stays";
  }
}

}  // namespace
}  // namespace report
