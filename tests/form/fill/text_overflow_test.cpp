// Which filled objects do not hold their text: the shipped templates filled with the full sample
// and with a crafted form whose school, family work unit and resume are too long; the decision on
// small reports at the edges; and the names the objects are listed under.
#include <gtest/gtest.h>

#include <QTextDocument>

#include <string>
#include <vector>

#include "core/day_number.h"
#include "core/io/gbk.h"
#include "core/lrm_file.h"
#include "form/fill/fill_dispatch.h"
#include "form/fill/filled_object_source.h"
#include "form/fill/text_overflow.h"
#include "form/template_loading.h"
#include "report/model/band.h"
#include "report/model/memo_view.h"
#include "report/model/rich_view.h"
#include "report/render/prepared_pages.h"
#include "report/render/rich_text_layout.h"
#include "support/overflowing_record.h"

namespace report {
namespace {

FillInputs SampleInputs() {
  FillInputs inputs;
  inputs.Record = rp::ReadLrmFile(ROSTERPAD_FIXTURES_DIR "/full_sample.LRM");
  ReadLayoutSettings(ROSTERPAD_SOURCE_DIR "/resources/Zolv.ini", inputs.Settings);
  inputs.Today = rp::EncodeDate(2024, 1, 1);
  return inputs;
}

// The full sample with a long in-service school, a long work unit of family member 1 and a
// resume of forty long lines.
FillInputs CraftedInputs() {
  FillInputs inputs = SampleInputs();
  inputs.Record = testsupport::WithOverflowingTexts(inputs.Record);
  return inputs;
}

// The names of the overflowing objects of the shipped template of `view` on `paper` filled from
// `inputs`.
std::vector<std::string> OverflowNames(ViewMode view, Paper paper, FillInputs inputs) {
  TemplateState state;
  Report report;
  LoadTemplate(state, report, view, paper, QStringLiteral(ROSTERPAD_SOURCE_DIR "/templates/"));
  inputs.PaperKind = paper;
  FillCurrentReport(report, view, inputs);
  std::vector<std::string> names;
  for (const TextOverflow& o : FindTextOverflows(report, view)) names.push_back(o.Object->Name.toStdString());
  return names;
}

using Names = std::vector<std::string>;

TEST(TextOverflowTest, TheFullSampleFitsEveryCellOnA4) {
  for (ViewMode view : {ViewMode::Front, ViewMode::Back, ViewMode::Register}) {
    EXPECT_EQ(OverflowNames(view, Paper::A4, SampleInputs()), Names{}) << static_cast<int>(view);
  }
}

TEST(TextOverflowTest, TheLongTextsOfACraftedFormAreFoundOnEverySide) {
  const struct {
    ViewMode view;
    Paper paper;
    Names expected;
  } cases[] = {
      {ViewMode::Front, Paper::A4, {"Rich1", "frxDBDatasetZZXX"}},
      // The sample's full-time school steps down to fit B5's cell; the crafted in-service one cannot.
      {ViewMode::Front, Paper::B5, {"Rich1", "frxDBDatasetZZXX"}},
      {ViewMode::Back, Paper::A4, {"MemoCY15"}},
      {ViewMode::Back, Paper::B5, {"MemoCY15"}},
      {ViewMode::Register, Paper::A4, {"Rich1", "frxDBDatasetZZXX", "MemoCY15"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OverflowNames(c.view, c.paper, CraftedInputs()), c.expected)
        << "view " << static_cast<int>(c.view) << " paper " << static_cast<int>(c.paper);
  }
}

// ---- the decision on a small report: one printable page, one band at the top margin

struct SmallReport {
  Report report;
  Band* band = nullptr;
};

SmallReport MakeSmallReport() {
  SmallReport s;
  s.report.Pages.push_back(std::make_unique<ReportPage>(ObjectKind::DataPage));
  auto page = std::make_unique<ReportPage>(ObjectKind::ReportPage);
  page->LeftMargin = 10;
  page->TopMargin = 20;
  auto band = std::make_unique<Band>(QStringLiteral("TfrxPageHeader"));
  band->Height = 600;
  s.band = band.get();
  page->Add(std::move(band));
  s.report.Pages.push_back(std::move(page));
  return s;
}

MemoView& AddMemo(Band& band, const char* name, const QString& text, double width, double height) {
  auto memo = std::make_unique<MemoView>();
  memo->Name = QString::fromLatin1(name);
  memo->Text = text;
  memo->Width = width;
  memo->Height = height;
  memo->Font.Size = 10;
  memo->WordWrap = true;
  MemoView& added = *memo;
  band.Add(std::move(memo));
  return added;
}

TEST(TextOverflowTest, AMemoOverflowsWhenItsLinesRunBelowOrPastItsBox) {
  const QString line = QStringLiteral("工作单位");
  const struct {
    const char* what;
    QString text;
    bool wordWrap, autoWidth, visible;
    bool overflows;
  } cases[] = {
      {"one short line", line, true, false, true, false},
      {"empty", QString(), true, false, true, false},
      {"three lines in a box of one", line + QStringLiteral("\r\n") + line + QStringLiteral("\r\n") + line, true,
       false, true, true},
      {"wrapped onto many lines", line.repeated(12), true, false, true, true},
      {"too wide without word wrap", line.repeated(4), false, false, true, true},
      {"too wide but widened to its text", line.repeated(4), false, true, true, false},
      {"too many lines but not shown", line.repeated(12), true, false, false, false},
  };
  for (const auto& c : cases) {
    SmallReport s = MakeSmallReport();
    MemoView& memo = AddMemo(*s.band, "MemoJC", c.text, 60, 24);
    memo.WordWrap = c.wordWrap;
    memo.AutoWidth = c.autoWidth;
    memo.Visible = c.visible;
    EXPECT_EQ(FindTextOverflows(s.report, ViewMode::Back).size(), c.overflows ? 1u : 0u) << c.what;
  }
}

TEST(TextOverflowTest, OnlyObjectsTheFillWritesAndThePageShowsAreChecked) {
  SmallReport s = MakeSmallReport();
  const QString lines = QStringLiteral("甲\r\n乙\r\n丙\r\n丁");
  AddMemo(*s.band, "Memo1", lines, 60, 24);          // a caption of the form: not filled
  AddMemo(*s.band, "MemoNDKH", lines, 60, 20);       // filled on the back only
  auto onDataPage = std::make_unique<MemoView>();   // the first MemoJC, which the fill writes,
  onDataPage->Name = QStringLiteral("MemoJC");      // lies on the data page: never printed
  onDataPage->Text = lines;
  onDataPage->Height = 20;
  onDataPage->Width = 60;
  s.report.Pages[0]->Add(std::move(onDataPage));
  AddMemo(*s.band, "MemoJC", lines, 60, 20);
  EXPECT_TRUE(FindTextOverflows(s.report, ViewMode::Front).empty());
  const std::vector<TextOverflow> back = FindTextOverflows(s.report, ViewMode::Back);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].Object->Name, QStringLiteral("MemoNDKH"));
}

TEST(TextOverflowTest, AnOverflowLiesWhereThePageDrawsTheObject) {
  SmallReport s = MakeSmallReport();
  MemoView& memo = AddMemo(*s.band, "MemoNDKH", QStringLiteral("甲\r\n乙\r\n丙\r\n丁一二三四五六七八九十"), 30, 20);
  memo.Left = 40;
  memo.Top = 80;
  memo.WordWrap = false;
  memo.AutoWidth = true;
  memo.HorzAlign = HAlign::Right;
  const std::vector<TextOverflow> found = FindTextOverflows(s.report, ViewMode::Back);
  ASSERT_EQ(found.size(), 1u);
  const PreparedPages pages = BuildPages(s.report);
  ASSERT_EQ(pages.Count(), 1);
  ASSERT_EQ(pages.Pages[0].Views.size(), 1u);
  EXPECT_EQ(found[0].PageNumber, 1);
  EXPECT_EQ(found[0].Rect, pages.Pages[0].Views[0].Rect);
  EXPECT_GT(found[0].Rect.width(), PxToMm(30)) << "widened to its text";
}

TEST(TextOverflowTest, TheResumeOverflowsWhenItsLastLineEndsBelowItsBox) {
  SmallReport s = MakeSmallReport();
  auto rich = std::make_unique<RichView>();
  rich->Name = QStringLiteral("Rich1");
  rich->Width = 300;
  rich->GapX = 2;
  rich->GapY = 1;
  for (const char* text : {"1990.08--1995.03  技术员", "1995.03--2000.01  科长", "2000.01--  局长"}) {
    RichParagraph p;
    p.Text = QString::fromUtf8(text);
    p.Char.Size = 12;
    rich->Paragraphs.push_back(p);
  }
  const double textHeight = MakeRichDocument(*rich, rich->Width - 2 * rich->GapX)->size().height();
  RichView& view = *rich;
  s.band->Add(std::move(rich));
  const struct {
    double height;
    bool overflows;
  } cases[] = {
      {textHeight + 2, false},       // the last line ends on the bottom edge
      {textHeight + 20, false},
      {textHeight + 2 - 3, true},    // three pixels of the last line below the box
      {textHeight / 2, true},
  };
  for (const auto& c : cases) {
    view.Height = c.height;
    EXPECT_EQ(FindTextOverflows(s.report, ViewMode::Front).size(), c.overflows ? 1u : 0u) << c.height;
  }
  view.Paragraphs.clear();
  view.Height = 1;
  EXPECT_TRUE(FindTextOverflows(s.report, ViewMode::Front).empty()) << "an empty resume fits";
}

// ---- the names an overflow is listed under

TEST(FilledObjectSourceTest, ObjectsAreNamedByTheFieldsTheyShow) {
  rp::TRmspbRecord record = rp::ReadLrmFile(ROSTERPAD_FIXTURES_DIR "/full_sample.LRM");
  rp::TRmspbRecord oneSchool = record;
  oneSchool.QRZXWXX = oneSchool.QRZXX;  // the same school for the degree: shown once
  oneSchool.ZZXX.clear();               // only the degree's school in the in-service row
  const struct {
    const rp::TRmspbRecord* record;
    const char* object;
    const char* caption;
    const char* field;
  } cases[] = {
      {&record, "frxDBDatasetMainA0101", "姓名", "Name"},
      {&record, "Rich1", "简历", "GZJL"},
      {&record, "frxDBDatasetMaineZZMM", "入党时间", "RDSJ"},
      {&record, "MemoAGE", "出生年月(岁)", "Csny"},
      {&record, "MemoCY15", "家庭成员第1行的工作单位及职务", "CYGZDW[1]"},
      {&record, "MemoCY91", "家庭成员第9行的称谓", "CYCW[9]"},
      {&record, "MemoCY32", "家庭成员第3行的姓名", "CYXM[3]"},
      {&record, "frxDBDatasetQRZXX", "全日制教育的毕业院校系及专业", "QRZXX"},
      {&oneSchool, "frxDBDatasetQRZXX", "全日制学历的学校及专业", "QRZXX"},
      {&oneSchool, "frxDBDatasetZZXX", "在职学位的学校及专业", "ZZXWXX"},
      {&record, "frxDBDatasetZZXL", "在职教育的学历学位", "ZZXL"},
      {&record, "MemoNrmLY", "任免理由", ""},
      {&record, "MemoCBDate", "呈报日期", ""},
      {&record, "MemoSomethingElse", "MemoSomethingElse", ""},
  };
  for (const auto& c : cases) {
    const FilledObjectSource source = SourceOfFilledObject(c.object, *c.record);
    EXPECT_EQ(source.Caption, c.caption) << c.object;
    EXPECT_EQ(source.Field, c.field) << c.object;
  }
}

TEST(FilledObjectSourceTest, EveryObjectTheFillWritesHasACaptionOfItsOwn) {
  const rp::TRmspbRecord record = rp::ReadLrmFile(ROSTERPAD_FIXTURES_DIR "/full_sample.LRM");
  for (ViewMode view : {ViewMode::Front, ViewMode::Back, ViewMode::Register}) {
    for (const std::string& name : FilledObjectNames(view)) {
      if (name == "Picture1") continue;  // a picture holds no text
      const FilledObjectSource source = SourceOfFilledObject(name, record);
      EXPECT_NE(source.Caption, name) << "no caption for " << name;
    }
  }
}

}  // namespace
}  // namespace report
