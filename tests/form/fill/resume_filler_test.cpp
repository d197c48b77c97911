// The resume laid into Rich1: size from the tables, the space line, hanging and closing indents.
#include "form/fill/resume_filler.h"

#include <gtest/gtest.h>

#include "core/io/gbk.h"
#include "core/io/rosterpad_error.h"
#include "report/model/band.h"
#include "report/model/memo_view.h"

namespace report {
namespace {

// Layout settings as ReadLayoutSettings leaves them when given an empty path; every fill and size
// check below uses these values.
LayoutSettings DefaultSettings() {
  LayoutSettings s;
  ReadLayoutSettings(std::string(), s);
  return s;
}

// Page 0 is a data page and page 1 holds one page-header band with Rich1, so Page(1).Children[0]
// is that band. Rich1 starts at 宋体 10 with LeftIndent 1740 and FirstIndent -1740, which puts its
// first line at 0. Indents count twentieths of a point, as the checks below compute them.
Report ReportWithRich() {
  Report r;
  r.Pages.push_back(std::make_unique<ReportPage>(ObjectKind::DataPage));
  auto page = std::make_unique<ReportPage>(ObjectKind::ReportPage);
  auto band = std::make_unique<Band>(QStringLiteral("TfrxPageHeader"));
  auto rich = std::make_unique<RichView>();
  rich->Name = QStringLiteral("Rich1");
  rich->DefaultChar.FontName = QStringLiteral("宋体");
  rich->DefaultChar.Size = 10;
  rich->DefaultPara.LeftIndent = 1740;
  rich->DefaultPara.FirstIndent = -1740;
  band->Add(std::move(rich));
  page->Add(std::move(band));
  r.Pages.push_back(std::move(page));
  return r;
}

// The fill must leave the object named Rich1 as a RichView, or this cast fails.
const RichView& Rich(const Report& r) { return ObjectCast<RichView>(*r.FindObject(QStringLiteral("Rich1"))); }

// `n` one-line entries, each starting with a year.
std::string Entries(int n) {
  std::string s;
  // Years cycle through 1980..2019 by i % 40, joined by CRLF with no trailing break; for n = 3 the
  // result is "1980\r\n1981\r\n1982".
  for (int i = 0; i < n; ++i) s += (i ? "\r\n" : "") + std::to_string(1980 + i % 40);
  return s;
}

// On A4 front, up to 49 lines stays at 11, 50 drops to 10, 56 to 9, 67 to 8 and 68 onward to 7. B5
// and the register view step down sooner. The back and edit views give 8 in both cases shown.
TEST(ResumeFontSize, ByLineCountViewModeAndPaper) {
  LayoutSettings s = DefaultSettings();
  struct Case {
    int lines;
    ViewMode view;
    Paper paper;
    int size;
  } cases[] = {
      {0, ViewMode::Front, Paper::A4, 11},    {1, ViewMode::Front, Paper::A4, 11},   {49, ViewMode::Front, Paper::A4, 11},  {50, ViewMode::Front, Paper::A4, 10},  {55, ViewMode::Front, Paper::A4, 10},
      {56, ViewMode::Front, Paper::A4, 9},    {67, ViewMode::Front, Paper::A4, 8},   {68, ViewMode::Front, Paper::A4, 7},   {201, ViewMode::Front, Paper::A4, 7},  {500, ViewMode::Front, Paper::A4, 7},
      {36, ViewMode::Front, Paper::B5, 11},  {38, ViewMode::Front, Paper::B5, 10}, {40, ViewMode::Front, Paper::B5, 10}, {42, ViewMode::Front, Paper::B5, 9},  {30, ViewMode::Register, Paper::A4, 11},
      {32, ViewMode::Register, Paper::A4, 10},   {32, ViewMode::Register, Paper::B5, 10}, {50, ViewMode::Register, Paper::B5, 7},  {2, ViewMode::Back, Paper::A4, 8},    {2, ViewMode::Edit, Paper::B5, 8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResumeFontSize(c.lines, c.view, c.paper, s), c.size)
        << c.lines << " lines, view " << static_cast<int>(c.view) << (c.paper == Paper::A4 ? " A4" : " B5");
  }
  // An entry the settings left at 0 takes the built-in size of that entry.
  s.FResumeSizeA4.SetEntry(25, 0);
  // 50 lines pick entry 50 / 2 = 25; zeroing it still yields 10.
  EXPECT_EQ(ResumeFontSize(50, ViewMode::Front, Paper::A4, s), 10);
}

TEST(FillResume, ShortResumeGetsASpaceLineAndHangingIndents) {
  Report report = ReportWithRich();
  // The trailing " \r\n" and the spaces after "W" are dropped, and a single-space paragraph is put
  // in front.
  FillResume(report, "1990.09--1994.07 " + rp::Gbk("大学学习") + "\r\n1994.07-- W   \r\n \r\n", ViewMode::Front, Paper::A4,
             DefaultSettings());
  const auto& p = Rich(report).Paragraphs;
  ASSERT_EQ(p.size(), 3u) << "a space line, two entries, no trailing blank lines";
  EXPECT_EQ(p[0].Text, QStringLiteral(" "));
  EXPECT_EQ(p[2].Text, QStringLiteral("1994.07-- W"));
  for (const auto& para : p) {
    EXPECT_EQ(para.Char.FontName, QStringLiteral("宋体"));
    EXPECT_EQ(para.Char.Size, 11);
    // 100 is 5 pt × 20. The left indent adds 9 characters of the 11-point font: (5 + 99) × 20 =
    // 2080.
    EXPECT_EQ(para.Para.LeftIndent + para.Para.FirstIndent, 100) << "first line at 5 pt";
    EXPECT_EQ(para.Para.LeftIndent, (5 + 99) * 20) << "following lines 9 x 11 pt further";
    EXPECT_EQ(para.Para.RightIndent, 100);
  }
}

TEST(FillResume, ClosingBlockAfterTheLastBlankLine) {
  struct Case {
    const char* what;
    std::string resume;
    std::vector<bool> closing;  // per paragraph after the fill
  } cases[] = {
      {"every entry starts with a year", "1990 a\r\n1991 b", {false, false, false}},
      {"lines after a blank line that do not start with a digit",
       "1990 a\r\n\r\n" + rp::Gbk("（注：说明）") + "\r\nmore",
       {false, false, false, true, true}},
      {"a digit after the blank line: no closing block", "1990 a\r\n\r\nnote\r\n 2001 b",
       {false, false, false, false, false}},
      {"full-width digits: the space line is the blank line", rp::Gbk("１９９０ a\r\n１９９１ b"),
       {false, true, true}},
  };
  // In the third case the leading space before 2001 still counts as a digit start. In the fourth,
  // full-width digits are not digits, so both entries follow the inserted space line and close the
  // resume.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Report report = ReportWithRich();
    FillResume(report, c.resume, ViewMode::Front, Paper::A4, DefaultSettings());
    const auto& p = Rich(report).Paragraphs;
    ASSERT_EQ(p.size(), c.closing.size());
    for (size_t i = 0; i < p.size(); ++i) {
      if (c.closing[i]) {
        // Closing lines start at 20 pt (400) and wrap 5 pt further (500), in place of the 5 pt
        // start used for entries.
        EXPECT_EQ(p[i].Para.LeftIndent + p[i].Para.FirstIndent, 400) << i << ": first line at 20 pt";
        EXPECT_EQ(p[i].Para.LeftIndent, 500) << i << ": following lines 5 pt further";
      } else {
        EXPECT_EQ(p[i].Para.LeftIndent + p[i].Para.FirstIndent, 100) << i;
      }
      EXPECT_EQ(p[i].Para.RightIndent, 100);
    }
  }
}

TEST(FillResume, LongResumeShrinksAndGetsNoSpaceLine) {
  Report report = ReportWithRich();
  // The space line is left out here, so the 70 entries map one to one onto paragraphs.
  FillResume(report, Entries(70), ViewMode::Front, Paper::A4, DefaultSettings());  // 70 lines: index 35, size 7
  const auto& p = Rich(report).Paragraphs;
  ASSERT_EQ(p.size(), 70u);
  EXPECT_EQ(p[0].Text, QStringLiteral("1980"));
  EXPECT_EQ(p[0].Char.Size, 7);
  // 9 characters × 7 pt = 63 pt past the 5 pt start.
  EXPECT_EQ(p[0].Para.LeftIndent, (5 + 63) * 20);
}

TEST(FillResume, EmptyResumeLeavesRichEmpty) {
  Report report = ReportWithRich();
  FillResume(report, "1990 x", ViewMode::Front, Paper::A4, DefaultSettings());
  // A resume of only blanks clears the paragraphs of the earlier fill instead of keeping them.
  FillResume(report, " \r\n\t", ViewMode::Front, Paper::A4, DefaultSettings());
  EXPECT_TRUE(Rich(report).Paragraphs.empty());
}

TEST(FillResume, LongParagraphsCountTheirWrappedLines) {
  // One paragraph that wraps onto many lines of the 185-pixel box counts as those lines, in the
  // hanging indent the template's Rich1 gives new text.
  std::string para = "1990.01--2000.01 ";
  for (int i = 0; i < 120; ++i) para += rp::Gbk("某");
  Report report = ReportWithRich();
  const auto& rich = Rich(report);
  EXPECT_GT(ResumeLineCount(rich, para), 20);
  // The trailing line of spaces is not counted, but the inner blank line is. An empty text still
  // counts as one line.
  EXPECT_EQ(ResumeLineCount(rich, "1990 a\r\n\r\n1991 b \r\n  "), 3);
  EXPECT_EQ(ResumeLineCount(rich, ""), 1);
}

TEST(FillResume, MissingOrWrongObject) {
  Report none;
  // A report without Rich1 is left alone, with nothing thrown.
  EXPECT_NO_THROW(FillResume(none, "x", ViewMode::Front, Paper::A4, DefaultSettings()));
  Report wrong = ReportWithRich();
  wrong.FindObject(QStringLiteral("Rich1"))->Name = QStringLiteral("other");
  // A memo under the name RICH1 in place of the rich view makes the fill throw RosterpadError.
  wrong.Page(1).Children[0]->Add(std::make_unique<MemoView>())->Name = QStringLiteral("RICH1");
  EXPECT_THROW(FillResume(wrong, "x", ViewMode::Front, Paper::A4, DefaultSettings()), rp::RosterpadError);
}

}  // namespace
}  // namespace report
