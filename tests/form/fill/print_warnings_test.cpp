// What goes to paper other than it was typed: year-months the fill reads differently, ages outside
// 0-120, and family members beyond the rows a page prints.
#include <gtest/gtest.h>

#include <string>

#include "core/day_number.h"
#include "core/io/gbk.h"
#include "form/fill/print_warnings.h"
#include "report/fr3/template_reader.h"

namespace report {
namespace {

using F = YearMonthField;
using V = YearMonthVerdict;

const rp::DayNumber kToday = rp::EncodeDate(2026, 12, 14);

struct Case {
  F field;
  const char* text;  // UTF-8, stored as GBK
  int row;
  V verdict;
  const char* printed;
  const char* message;  // UTF-8; empty when fine
};

const Case kCases[] = {
    // The five misreadings of a birth.
    {F::Birth, "1968-05", 0, V::Misread, "1968.01", "将打印为 1968.01（请写作 1968.05）"},
    {F::Birth, "1940", 0, V::Misread, "2019.01", "将打印为 2019.01（请写作 1940.01）"},
    {F::Birth, "85.03", 0, V::Misread, "1985.03", "将打印为 1985.03，年龄 1941 岁（请写作 1985.03）"},
    {F::Birth, "1985.13", 0, V::Misread, "1985.01", "将打印为 1985.01（请写作 年.月，例如 1985.03）"},
    {F::Birth, "2030.05", 0, V::Misread, "2030.05", "将打印为 2030.05，年龄 -4 岁（请写作 2030.05）"},
    // A year-month printed without its age.
    {F::Birth, "8506", 0, V::Misread, "1985.06", "将打印为 1985.06，年龄空白（请写作 1985.06）"},
    // Zero padding, the 6-digit form and a day after the month are read as meant.
    {F::Birth, "1985.6", 0, V::Fine, "1985.06", ""},
    {F::Birth, "196805", 0, V::Fine, "1968.05", ""},
    {F::Birth, "1968.05.12", 0, V::Fine, "1968.05", ""},
    {F::Birth, "", 0, V::Fine, "", ""},
    // Refused texts keep the fill's own hint (the red mark).
    {F::Birth, "不详", 0, V::Refused, "", "出生年月：应填写为 年.月，例如 1985.03"},
    // No age is printed beside the start of work or the party entry: a two-digit year is fine there.
    {F::WorkStart, "85.03", 0, V::Fine, "1985.03", ""},
    {F::WorkStart, "1990 07", 0, V::Misread, "1990.01", "将打印为 1990.01（请写作 1990.07）"},
    {F::WorkStart, "1990/07", 0, V::Refused, "", "参加工作时间：应填写为 年.月，例如 1985.03"},
    {F::PartyEntry, "1971-6", 0, V::Misread, "1971.01", "将打印为 1971.01（请写作 1971.06）"},
    {F::PartyEntry, "1971年6月", 0, V::Fine, "", ""},  // longer than 6 bytes: printed as written
    // A family member's birth: the back page prints the age, the registration sheet the year-month.
    {F::FamilyBirth, "1968-05", 2, V::Misread, "1968.01", "将打印为 1968.01（请写作 1968.05）"},
    {F::FamilyBirth, "1800.01", 3, V::Misread, "1800.01", "将打印为 1800.01，年龄 226 岁（请写作 1800.01）"},
    {F::FamilyBirth, "1968-05", 10, V::Fine, "", ""},  // a row no page prints
};

TEST(PrintWarningsTest, YearMonthsAreComparedWithWhatThePageWillPrint) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.text) + " row " + std::to_string(c.row));
    const YearMonthReading reading = ReadYearMonthAsPrinted(c.field, rp::Gbk(c.text), c.row, kToday);
    EXPECT_EQ(reading.Verdict, c.verdict);
    EXPECT_EQ(reading.Printed, c.printed);
    EXPECT_EQ(reading.Message, c.message);
    // The age alone is misread exactly where the message names the age.
    EXPECT_EQ(reading.AgeOnly, std::string(c.message).find("年龄") != std::string::npos);
  }
}

TEST(PrintWarningsTest, ARecordListsItsMisreadFieldsWithTheirCaptions) {
  rp::TRmspbRecord record;
  record.Csny = "1968-05";
  record.GZSJ = "1990.07";
  record.RDSJ = rp::Gbk("不详");  // refused: the fill reports it, not this list
  record.CYCSNY[3] = "1940";
  const std::vector<FieldWarning> warnings = YearMonthMisreadings(record, kToday);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].Field, "Csny");
  EXPECT_EQ(warnings[0].Text, "出生年月：将打印为 1968.01（请写作 1968.05）");
  EXPECT_EQ(warnings[1].Field, "CYCSNY[4]");
  EXPECT_EQ(warnings[1].Text, "家庭成员第 4 行的出生日期：将打印为 2019.01（请写作 1940.01）");
}

TEST(PrintWarningsTest, FamilyMembersBeyondThePrintedRowsAreNamed) {
  const Report back = ReadTemplateFile(QStringLiteral(ROSTERPAD_SOURCE_DIR "/templates/RMSPBB_A4.fr3"));
  const Report sheet = ReadTemplateFile(QStringLiteral(ROSTERPAD_SOURCE_DIR "/templates/RMSPBD.fr3"));
  EXPECT_EQ(FamilyRowsPrinted(back), 8);
  EXPECT_EQ(FamilyRowsPrinted(sheet), 7);
  EXPECT_EQ(FamilyRowsPrinted(Report()), 0);

  rp::TRmspbRecord record;
  for (int k = 0; k < 8; ++k) record.CYXM[static_cast<std::size_t>(k)] = "x";
  EXPECT_EQ(FamilyRowsLeftOut(record, 8, "背面"), "") << "eight members fit the back page";
  EXPECT_EQ(FamilyRowsLeftOut(record, 7, "登记表"), "家庭成员第 8 人不在登记表打印");
  record.CYGZDW[11] = "y";  // row 12 has a text, rows 9-11 are empty
  EXPECT_EQ(FamilyRowsLeftOut(record, 8, "背面"), "家庭成员第 9—12 人不在背面打印");
  record.CYGZDW[11] = "  ";
  EXPECT_EQ(FamilyRowsLeftOut(record, 8, "背面"), "") << "blanks are no member";
}

}  // namespace
}  // namespace report
