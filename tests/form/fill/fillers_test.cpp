// The front and back page fillers and the dispatch, on small reports built in the test.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "core/clock.h"
#include "core/io/gbk.h"
#include "core/io/rosterpad_error.h"
#include "form/fill/back_page_fillers.h"
#include "form/fill/fill_dispatch.h"
#include "form/fill/front_page_fillers.h"
#include "report/model/band.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/report.h"
#include "report/model/rich_view.h"
#include "support/template_test_inputs.h"

namespace report {
namespace {

// Tests each page filler, the margin step and FillCurrentReport on reports built in memory. This
// lets each case choose exactly which cells exist. Every memo starts as "old", so a cell a filler
// never reached differs from one it wrote empty. Several cases show the fillers write cell by
// cell, so a conversion error part way leaves earlier cells written and later ones still "old".
// The dispatch test shows each view running its own fillers, with margins changed only for the
// front and back pages.
const rp::DayNumber k15June2013 = rp::EncodeDate(2013, 6, 15);

// A report with a data page and one printable page whose band holds memos with the given names
// (each holding the text "old") and optionally Picture1 and Rich1.
Report MakeReport(const std::vector<std::string>& memoNames, bool withPicture = true, bool withRich = true) {
  // Page 0 is a data page, which puts the printable page at index 1, where Page(1) and
  // ApplyMargins look.
  Report r;
  r.Pages.push_back(std::make_unique<ReportPage>(ObjectKind::DataPage));
  auto page = std::make_unique<ReportPage>(ObjectKind::ReportPage);
  page->Name = QStringLiteral("Page1");
  auto band = std::make_unique<Band>(QStringLiteral("TfrxPageHeader"));
  band->Name = QStringLiteral("PageHeader1");
  for (const auto& name : memoNames) {
    auto memo = std::make_unique<MemoView>();
    memo->Name = QString::fromStdString(name);
    memo->Text = QStringLiteral("old");
    // Size 9 stands for the template's size: FillEducation must leave the level cells at 9 and
    // only resize the school cells.
    memo->Font.Size = 9;
    band->Add(std::move(memo));
  }
  if (withPicture) {
    auto pic = std::make_unique<PictureView>();
    pic->Name = QStringLiteral("Picture1");
    band->Add(std::move(pic));
  }
  if (withRich) {
    auto rich = std::make_unique<RichView>();
    rich->Name = QStringLiteral("Rich1");
    // These defaults give a hanging indent: the first line starts 1740 units left of the following
    // lines.
    rich->DefaultChar.Size = 10;
    rich->DefaultPara.LeftIndent = 1740;
    rich->DefaultPara.FirstIndent = -1740;
    band->Add(std::move(rich));
  }
  page->Add(std::move(band));
  r.Pages.push_back(std::move(page));
  return r;
}

// Picture1 and Rich1 are skipped because MakeReport adds them as their own kinds. Made as memos,
// they would break the fillers' typecasts.
Report MakeReportWithAllNames(ViewMode viewMode) {
  std::vector<std::string> memos;
  for (const auto& n : FilledObjectNames(viewMode)) {
    if (n != "Picture1" && n != "Rich1") memos.push_back(n);
  }
  return MakeReport(memos);
}

// The text of memo `name` as GBK, so it compares with the record's bytes.
std::string Text(const Report& r, const std::string& name) {
  // "<missing>" makes a comparison fail with a readable value instead of dereferencing null.
  const ReportObject* o = r.FindObject(QString::fromStdString(name));
  if (!o) return "<missing>";
  return rp::Gbk(ObjectCast<MemoView>(*o).Text.toStdString());
}

double FontSize(const Report& r, const std::string& name) {
  return ObjectCast<MemoView>(*r.FindObject(QString::fromStdString(name))).Font.Size;
}

// The FillPhoto test checks that the decoded image has this 30 by 40 size.
QByteArray PngBytes() { return testsupport::RedPngBytes(30, 40); }

// Csny "1965.8" is padded to "1965.08". The age on 2013-06-15 is 47, because 2013 minus 1965 gives
// 48 and August is not yet reached. GZSJ "8507" is read as year 85, month 07, and shown as
// "1985.07".
TEST(FillBasicData, WritesEachFieldWhereItBelongs) {
  rp::TRmspbRecord r;
  r.Name = rp::Gbk("张三");
  r.XB = rp::Gbk("男");
  r.MZ = rp::Gbk("汉族");
  r.JKZK = rp::Gbk("健康");
  r.Csny = "1965.8";
  r.GZSJ = "8507";
  r.JG = "JG";
  r.CSD = "CSD";
  r.ZYZW = "ZYZW";
  r.SXZYTC = "SX";
  r.XRZW = "XR";
  r.NRZW = "NR";
  r.NMZW = "NM";
  Report report = MakeReportWithAllNames(ViewMode::Front);
  FillBasicData(report, r, k15June2013);
  const std::pair<const char*, std::string> expected[] = {
      {"frxDBDatasetMainA0101", rp::Gbk("张三")}, {"frxDBDatasetMainA0104s", rp::Gbk("男")},
      {"frxDBDatasetMainA0117s", rp::Gbk("汉族")}, {"frxDBDatasetMainA0127s", rp::Gbk("健康")},
      {"MemoCSNY", "1965.08"},                    {"MemoAGE", rp::Gbk("(47岁)")},
      {"frxDBDatasetMaina0134", "1985.07"},       {"frxDBDatasetMainA0111s", "JG"},
      {"frxDBDatasetMaine0114s1", "CSD"},         {"MemoZYZG", "ZYZW"},
      {"frxDBDatasetMaina0187", "SX"},            {"frxDBDatasetMainE0101", "XR"},
      {"frxDBDatasetMainE0102", "NR"},            {"frxDBDatasetMainE0103", "NM"},
  };
  for (const auto& [name, text] : expected) EXPECT_EQ(Text(report, name), text) << name;
}

// "85" has no month part, so the empty month fails to convert and the message quotes ''. Name and
// health were already written, while birth and native place are still "old".
TEST(FillBasicData, AYearMonthThatDoesNotConvertStopsTheFillThere) {
  rp::TRmspbRecord r;
  r.Name = "N";
  r.JKZK = "H";
  r.Csny = "85";  // no month part
  r.JG = "JG";
  Report report = MakeReportWithAllNames(ViewMode::Front);
  try {
    FillBasicData(report, r, k15June2013);
    FAIL() << "no conversion error";
  } catch (const rp::ConversionError& e) {
    EXPECT_STREQ(e.what(), "'' is not a valid integer value");
  }
  EXPECT_EQ(Text(report, "frxDBDatasetMainA0101"), "N");
  EXPECT_EQ(Text(report, "frxDBDatasetMainA0127s"), "H");
  EXPECT_EQ(Text(report, "MemoCSNY"), "old");
  EXPECT_EQ(Text(report, "frxDBDatasetMainA0111s"), "old");
}

// With only two memos present, every other cell is passed over. A picture renamed "memozyzg" is
// found under MemoZYZG's name and raises the typecast error.
TEST(FillBasicData, MissingCellsArePassedOverAndWrongKindsRaise) {
  rp::TRmspbRecord r;
  r.Name = "N";
  r.NMZW = "NM";
  Report report = MakeReport({"frxDBDatasetMainA0101", "frxDBDatasetMainE0103"});
  FillBasicData(report, r, k15June2013);
  EXPECT_EQ(Text(report, "frxDBDatasetMainE0103"), "NM");

  Report wrong = MakeReport({"MemoAGE"});
  ObjectCast<PictureView>(*wrong.FindObject(QStringLiteral("Picture1"))).Name = QStringLiteral("memozyzg");
  try {
    FillBasicData(wrong, r, k15June2013);
    FAIL();
  } catch (const rp::RosterpadError& e) {
    EXPECT_STREQ(e.what(), "Invalid class typecast");
  }
}

// Empty bytes clear both the stored data and the decoded image. A report without Picture1 is
// passed over.
TEST(FillPhoto, CopiesThePhotoAndEmptiesItForNoPhoto) {
  Report report = MakeReport({});
  FillPhoto(report, PngBytes());
  auto& pic = ObjectCast<PictureView>(*report.FindObject(QStringLiteral("Picture1")));
  EXPECT_EQ(pic.ImageData, PngBytes());
  EXPECT_EQ(pic.Image.size(), QSize(30, 40));
  FillPhoto(report, QByteArray());
  EXPECT_TRUE(pic.ImageData.isEmpty());
  EXPECT_TRUE(pic.Image.isNull());

  Report without = MakeReport({}, false);
  EXPECT_NO_THROW(FillPhoto(without, PngBytes()));
}

// Texts of up to six bytes are read as a year-month, for example "1985.6" becomes "1985.06".
// Longer ones, such as 中共党员 at 8 GBK bytes, stay as written. The cell always ends at 11 pt,
// whatever the template's size.
TEST(FillPoliticalStatus, ShortTextsAreYearMonthsLongerOnesStayAsWritten) {
  const std::pair<std::string, std::string> cases[] = {
      {"1985.6", "1985.06"},
      {"1985.06", "1985.06"},
      {rp::Gbk("中共党员"), rp::Gbk("中共党员")},
      {"", ""},
  };
  for (const auto& [rdsj, shown] : cases) {
    rp::TRmspbRecord r;
    r.RDSJ = rdsj;
    Report report = MakeReport({"frxDBDatasetMaineZZMM"});
    FillPoliticalStatus(report, r);
    EXPECT_EQ(Text(report, "frxDBDatasetMaineZZMM"), shown) << rdsj;
    EXPECT_EQ(FontSize(report, "frxDBDatasetMaineZZMM"), 11);
  }
  rp::TRmspbRecord party;
  // Four bytes is short enough to be converted, and the conversion fails.
  party.RDSJ = rp::Gbk("党员");  // 4 bytes that are no year-month
  Report report = MakeReport({"frxDBDatasetMaineZZMM"});
  EXPECT_THROW(FillPoliticalStatus(report, party), rp::ConversionError);
}

// Each character is two GBK bytes, so Chars(15) is 30 bytes, which SizeTableByLength maps to 10
// pt.
std::string Chars(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += rp::Gbk("学");
  return s;
}

// A level and its degree are joined by CR. An empty full-time level keeps its empty first line,
// while in-service shows the degree alone. Chars(35) is 70 bytes: full-time drops to 8 while
// in-service stays 11. For 10 and 20 characters, the longer line is 40 bytes, giving 7.
TEST(FillEducation, TextsAndSizesOfBothRows) {
  struct Case {
    const char* what;
    std::string qrzxl, qrzxw, zzxl, zzxw, qrzxx, qrzxwxx, zzxx, zzxwxx;
    std::string fullLevel, fullSchool, serviceLevel, serviceSchool;
    int fullSize, serviceSize;
  };
  const std::string CR = "\r";
  const std::string xs = rp::Gbk("学士");
  const Case cases[] = {
      {"all empty", "", "", "", "", "", "", "", "", "", "", "", "", 11, 11},
      {"empty full-time level keeps its empty line; in-service shows the degree alone", "", xs, "", xs, "", "", "",
       "", CR + xs, "", xs, "", 11, 11},
      {"both levels", "A", "B", "C", "D", "", "", "", "", "A" + CR + "B", "", "C" + CR + "D", "", 11, 11},
      {"single school of 15 characters", "", "", "", "", Chars(15), "", Chars(15), "", "", Chars(15), "", Chars(15),
       10, 10},
      {"single school of 28 characters", "", "", "", "", Chars(28), "", Chars(28), "", "", Chars(28), "", Chars(28),
       11, 11},
      {"single school of 35 characters: full-time shrinks, in-service stays", "", "", "", "", Chars(35), "",
       Chars(35), "", "", Chars(35), "", Chars(35), 8, 11},
      {"same school twice is shown once", "", "", "", "", Chars(35), Chars(35), "S", "S", "", Chars(35), "", "S", 8,
       11},
      {"10 and 20 characters: two lines at 7", "", "", "", "", Chars(10), Chars(20), Chars(10), Chars(20), "",
       Chars(10) + CR + Chars(20), "", Chars(10) + CR + Chars(20), 7, 7},
      {"only a degree school: full-time empty first line, in-service alone", "", "", "", "", "", Chars(15), "",
       Chars(15), "", CR + Chars(15), "", Chars(15), 10, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rp::TRmspbRecord r;
    r.QRZXL = c.qrzxl, r.QRZXW = c.qrzxw, r.ZZXL = c.zzxl, r.ZZXW = c.zzxw;
    r.QRZXX = c.qrzxx, r.QRZXWXX = c.qrzxwxx, r.ZZXX = c.zzxx, r.ZZXWXX = c.zzxwxx;
    Report report = MakeReport({"frxDBDatasetQRZXL", "frxDBDatasetQRZXX", "frxDBDatasetZZXL", "frxDBDatasetZZXX"});
    FillEducation(report, r);
    EXPECT_EQ(Text(report, "frxDBDatasetQRZXL"), c.fullLevel);
    EXPECT_EQ(Text(report, "frxDBDatasetQRZXX"), c.fullSchool);
    EXPECT_EQ(Text(report, "frxDBDatasetZZXL"), c.serviceLevel);
    EXPECT_EQ(Text(report, "frxDBDatasetZZXX"), c.serviceSchool);
    EXPECT_EQ(FontSize(report, "frxDBDatasetQRZXX"), c.fullSize);
    EXPECT_EQ(FontSize(report, "frxDBDatasetZZXX"), c.serviceSize);
    EXPECT_EQ(FontSize(report, "frxDBDatasetQRZXL"), 9) << "level fonts stay the template's";
  }
}

// Single sizes fall from 11 at 56 bytes to 10 at 57, 9 at 62, 8 at 69 and 7 at 78; 617 bytes gives
// 0. With two schools, the longer text sets the size of both rows: 28 bytes gives 11, 29 gives 10.
TEST(FillEducation, SizeTableByLength) {
  // {bytes, single full-time size}, and {longer of two, size}
  const std::pair<int, int> single[] = {{29, 11}, {30, 10}, {31, 11}, {56, 11}, {57, 10}, {61, 10}, {62, 9},
                                        {68, 9},  {69, 8},  {77, 8},  {78, 7},  {88, 7},  {617, 0}};
  for (auto [bytes, size] : single) {
    rp::TRmspbRecord r;
    r.QRZXX = std::string(bytes, 'a');
    EXPECT_EQ(ComputeEducationCells(r).FullTimeSchoolSize, size) << bytes;
  }
  const std::pair<int, int> two[] = {{28, 11}, {29, 10}, {30, 10}, {31, 9}, {34, 9}, {35, 8},
                                     {38, 8},  {39, 7},  {44, 7}};
  for (auto [bytes, size] : two) {
    rp::TRmspbRecord r;
    r.QRZXX = "a";
    r.QRZXWXX = std::string(bytes, 'b');
    r.ZZXX = std::string(bytes, 'c');
    r.ZZXWXX = "d";
    EXPECT_EQ(ComputeEducationCells(r).FullTimeSchoolSize, size) << bytes;
    EXPECT_EQ(ComputeEducationCells(r).InServiceSchoolSize, size) << bytes;
  }
}

// Member index i fills MemoCY(i+1)1 to MemoCY(i+1)5: relation, name, birth, party and work. With
// true, birth shows the age, 47 for 1965.08 on 2013-06-15. With false, it shows the padded
// year-month. Rows are not closed up, index 9 has no cell, and a report missing row 9 is passed
// over.
TEST(FillFamily, RowsOneToNineWithAgesOrYearMonths) {
  rp::TRmspbRecord r;
  r.CYCW[0] = rp::Gbk("妻子");
  r.CYXM[0] = rp::Gbk("李四");
  r.CYCSNY[0] = "1965.08";
  r.CYZZMM[0] = rp::Gbk("群众");
  r.CYGZDW[0] = "W1";
  r.CYXM[3] = "row4";    // row 3 stays empty, rows are not closed up
  r.CYCSNY[3] = "1965.8";
  r.CYXM[9] = "row10";   // reaches no report
  Report back = MakeReportWithAllNames(ViewMode::Back);
  FillFamily(back, r, true, k15June2013);
  EXPECT_EQ(Text(back, "MemoCY11"), rp::Gbk("妻子"));
  EXPECT_EQ(Text(back, "MemoCY12"), rp::Gbk("李四"));
  EXPECT_EQ(Text(back, "MemoCY13"), "47");
  EXPECT_EQ(Text(back, "MemoCY14"), rp::Gbk("群众"));
  EXPECT_EQ(Text(back, "MemoCY15"), "W1");
  EXPECT_EQ(Text(back, "MemoCY32"), "");
  EXPECT_EQ(Text(back, "MemoCY42"), "row4");
  EXPECT_EQ(Text(back, "MemoCY92"), "");

  Report sheet = MakeReportWithAllNames(ViewMode::Register);
  FillFamily(sheet, r, false, k15June2013);
  EXPECT_EQ(Text(sheet, "MemoCY13"), "1965.08");
  EXPECT_EQ(Text(sheet, "MemoCY43"), "1965.08");
  EXPECT_EQ(Text(sheet, "MemoCY33"), "");

  // Eight rows only: row 9 is passed over.
  std::vector<std::string> eightRows;
  for (int row = 1; row <= 8; ++row)
    for (int col = 1; col <= 5; ++col) eightRows.push_back("MemoCY" + std::to_string(row) + std::to_string(col));
  Report eight = MakeReport(eightRows);
  EXPECT_NO_THROW(FillFamily(eight, r, true, k15June2013));
}

// On the sheet, the unreadable birth throws after the name cell and before the party cell. On the
// back page, the same birth gives an empty age and no error.
TEST(FillFamily, AnUnknownBirthOnTheSheetStopsAtThatCell) {
  rp::TRmspbRecord r;
  r.CYXM[0] = "first";
  r.CYCSNY[0] = rp::Gbk("不详");
  r.CYZZMM[0] = "later";
  Report sheet = MakeReportWithAllNames(ViewMode::Register);
  EXPECT_THROW(FillFamily(sheet, r, false, k15June2013), rp::ConversionError);
  EXPECT_EQ(Text(sheet, "MemoCY12"), "first");
  EXPECT_EQ(Text(sheet, "MemoCY14"), "old");
  Report back = MakeReportWithAllNames(ViewMode::Back);
  FillFamily(back, r, true, k15June2013);
  EXPECT_EQ(Text(back, "MemoCY13"), "");
}

TEST(FillBackPage, EvaluationsRewardsAndAppointmentMatters) {
  rp::TRmspbRecord r;
  r.NDKH = "2011\r\n2012";
  r.JCQK = "none";
  AppointmentMatters m;
  m.Reason = rp::Gbk("工作需要");
  m.Opinion = "line1\r\nline2";
  m.FillerName = "F";
  Report report = MakeReportWithAllNames(ViewMode::Register);
  // MemoNDKH and MemoJC are added to the page's band by hand before the evaluation and reward
  // fillers run.
  report.Page(1).Children[0]->Add(std::make_unique<MemoView>())->Name = QStringLiteral("MemoNDKH");
  report.Page(1).Children[0]->Add(std::make_unique<MemoView>())->Name = QStringLiteral("MemoJC");
  FillEvaluations(report, r);
  FillRewards(report, r);
  FillAppointmentMatters(report, m);
  EXPECT_EQ(Text(report, "MemoNDKH"), "2011\r\n2012");
  EXPECT_EQ(Text(report, "MemoJC"), "none");
  EXPECT_EQ(Text(report, "MemoNrmLY"), rp::Gbk("工作需要"));
  EXPECT_EQ(Text(report, "MemoCBDWYJ"), "line1\r\nline2");
  EXPECT_EQ(Text(report, "MemoNmrName"), "F");
  // Without a date set, the date cell shows the blank year-month-day form. Once a date is given,
  // it is written without leading zeros.
  EXPECT_EQ(Text(report, "MemoCBDate"), rp::Gbk("年   月   日"));
  m.Date = rp::EncodeDate(2013, 6, 5);
  FillAppointmentMatters(report, m);
  EXPECT_EQ(Text(report, "MemoCBDate"), rp::Gbk("2013 年 6 月 5 日"));
}

// An empty path gives the default settings. The dispatch test depends on these for its 26 and 18
// mm margins on A4.
LayoutSettings DefaultSettings() {
  LayoutSettings s;
  ReadLayoutSettings(std::string(), s);
  return s;
}

// On A4, mirrored Front gives 26 left and 18 right, and Back swaps them. Unmirrored gives 22 on
// both sides. B5 uses the values set here: mirrored Back turns 30/10 into 10/30, and unmirrored
// gives the equal 20. An empty report throws from Page(1).
TEST(ApplyMargins, MirroredSwapsOnTheBackEqualEverywhere) {
  LayoutSettings s = DefaultSettings();
  s.FLeftMarginB5 = 30;
  s.FRightMarginB5 = 10;
  s.FEqualMarginB5 = 20;
  struct Case {
    ViewMode view;
    Paper paper;
    bool mirrored;
    double left, right;
  } cases[] = {
      {ViewMode::Front, Paper::A4, true, 26, 18}, {ViewMode::Back, Paper::A4, true, 18, 26}, {ViewMode::Front, Paper::A4, false, 22, 22},
      {ViewMode::Back, Paper::A4, false, 22, 22}, {ViewMode::Back, Paper::B5, true, 10, 30}, {ViewMode::Front, Paper::B5, false, 20, 20},
  };
  for (const auto& c : cases) {
    Report report = MakeReport({});
    ApplyMargins(report, c.view, c.paper, c.mirrored, s);
    EXPECT_EQ(report.Page(1).LeftMargin, c.left);
    EXPECT_EQ(report.Page(1).RightMargin, c.right);
  }
  Report empty;
  try {
    ApplyMargins(empty, ViewMode::Front, Paper::A4, true, s);
    FAIL();
  } catch (const rp::RosterpadError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (1)");
  }
}

TEST(FillCurrentReport, EachViewModeRunsItsFillers) {
  FillInputs in;
  in.Settings = DefaultSettings();
  in.Today = k15June2013;
  in.Record.Name = "N";
  in.Record.CYCSNY[0] = "1965.08";
  in.Record.JCQK = "J";
  in.Matters.FillerName = "F";

  // A report with the register sheet's names shows that Front leaves the family and appointment
  // cells at "old".
  Report front = MakeReportWithAllNames(ViewMode::Register);
  FillCurrentReport(front, ViewMode::Front, in);
  EXPECT_EQ(Text(front, "frxDBDatasetMainA0101"), "N");
  EXPECT_EQ(Text(front, "MemoCY13"), "old") << "the front page leaves the family rows alone";
  EXPECT_EQ(Text(front, "MemoNmrName"), "old");
  EXPECT_EQ(front.Page(1).LeftMargin, 26);

  Report back = MakeReportWithAllNames(ViewMode::Back);
  back.Page(1).Children[0]->Add(std::make_unique<MemoView>())->Name = QStringLiteral("MemoJC");
  FillCurrentReport(back, ViewMode::Back, in);
  EXPECT_EQ(Text(back, "MemoCY13"), "47");
  EXPECT_EQ(Text(back, "MemoJC"), "J");
  EXPECT_EQ(back.Page(1).LeftMargin, 18);

  // Edit fills like Register, and both leave the page's margin as set, here 7.
  for (ViewMode view : {ViewMode::Register, ViewMode::Edit}) {
    Report sheet = MakeReportWithAllNames(ViewMode::Register);
    sheet.Page(1).LeftMargin = 7;
    FillCurrentReport(sheet, view, in);
    EXPECT_EQ(Text(sheet, "frxDBDatasetMainA0101"), "N");
    EXPECT_EQ(Text(sheet, "MemoCY13"), "1965.08");
    EXPECT_EQ(Text(sheet, "MemoNmrName"), "F");
    EXPECT_EQ(sheet.Page(1).LeftMargin, 7) << "the sheet keeps its template's margins";
  }

  // With no pages, the fillers find nothing. Front then fails at the margin step, while Register,
  // having no margin step, succeeds.
  Report noPage;  // a missing template: the fillers find nothing, the margins step fails
  EXPECT_THROW(FillCurrentReport(noPage, ViewMode::Front, in), rp::RosterpadError);
  EXPECT_NO_THROW(FillCurrentReport(noPage, ViewMode::Register, in));
}

}  // namespace
}  // namespace report
