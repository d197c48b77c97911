// Both sides of the form built for printing together: the two sides as the slots would build
// them one at a time, front first, the template bookkeeping afterwards, and a failed build.
#include "form/both_sides.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/day_number.h"
#include "core/io/gbk.h"
#include "core/lrm_file.h"
#include "core/io/rosterpad_error.h"
#include "form/fill/fill_dispatch.h"
#include "report/fr3/template_reader.h"
#include "report/model/memo_view.h"

namespace report {
namespace {

// The texts of the memos of a built page, in drawing order.
QStringList MemoTexts(const PreparedPage& page) {
  // Only memo views are collected, in the order the page holds them, so two pages compare equal
  // when their memos carry the same texts in the same order, whatever their pictures hold.
  QStringList texts;
  for (const auto& v : page.Views) {
    if (v.Object->Kind() == ObjectKind::Memo) texts << static_cast<const MemoView&>(*v.Object).Text;
  }
  return texts;
}

// Both margin kinds are set so each case can tell them apart: with `mirrored` the front takes the
// left and right margins and the back swaps them (A4: 25/15 then 15/25), otherwise every side
// takes the equal margin (A4: 18 on both sides).
FillInputs SampleInputs(Paper paper, bool mirrored) {
  FillInputs inputs;
  inputs.Record = rp::ReadLrmFile(ROSTERPAD_FIXTURES_DIR "/render_sample.LRM");
  QFile photo(QStringLiteral(ROSTERPAD_FIXTURES_DIR "/render_sample.pic"));
  if (photo.open(QIODevice::ReadOnly)) inputs.Photo = photo.readAll();
  inputs.Matters.Reason = rp::Gbk("工作需要");
  inputs.Matters.FillerName = rp::Gbk("李填表");
  inputs.Matters.Date = rp::EncodeDate(2013, 6, 1);
  inputs.Settings.FLeftMarginA4 = 25;
  inputs.Settings.FRightMarginA4 = 15;
  inputs.Settings.FLeftMarginB5 = 22;
  inputs.Settings.FRightMarginB5 = 12;
  inputs.Settings.FEqualMarginA4 = 18;
  inputs.Settings.FEqualMarginB5 = 16;
  inputs.PaperKind = paper;
  inputs.MirroredMargins = mirrored;
  inputs.Today = rp::EncodeDate(2013, 6, 15);
  return inputs;
}

// A Data/ folder with the shipped templates, less those named in `missing`.
QString TemplatesFolder(const QTemporaryDir& dir, const QStringList& missing = {}) {
  // The folder path ends in a slash because LoadTemplate is handed it as the folder that holds the
  // .fr3 files.
  const QString data = dir.path() + QStringLiteral("/Data/");
  QDir().mkpath(data);
  QDir source(QStringLiteral(ROSTERPAD_SOURCE_DIR "/templates"));
  for (const QString& name : source.entryList({QStringLiteral("*.fr3")})) {
    if (!missing.contains(name)) QFile::copy(source.filePath(name), data + name);
  }
  return data;
}

// One side built as its report slot builds it: its template loaded on its own, filled, built.
PreparedPage OneSide(const QString& data, ViewMode viewMode, const FillInputs& inputs) {
  // A fresh TemplateState per side, so neither side's load depends on a key left by an earlier
  // build.
  TemplateState state;
  Report report;
  LoadTemplate(state, report, viewMode, inputs.PaperKind, data);
  FillCurrentReport(report, viewMode, inputs);
  PreparedPages pages = BuildPages(report);
  EXPECT_EQ(pages.Count(), 1);
  return pages.Pages.at(0);
}

// `keyAfter` is the template key BuildBothSides must leave behind; the four margins are in the
// unit of PaperWidth, where A4 is 210 wide.
struct PaperCase {
  Paper paper;
  bool mirrored;
  const char* keyAfter;
  double frontLeft, frontRight, backLeft, backRight;
};

class BothSides : public ::testing::TestWithParam<PaperCase> {};

TEST_P(BothSides, AreTheFrontThenTheBackAsEachSlotBuildsThem) {
  const PaperCase& c = GetParam();
  QTemporaryDir dir;
  const QString data = TemplatesFolder(dir);
  const FillInputs inputs = SampleInputs(c.paper, c.mirrored);
  TemplateState state;
  // Every flag starts false so the checks after the build see which flags BuildBothSides itself
  // set.
  state.FNeedPrepare = {false, false, false, false};

  // The two-page build is checked against each side built alone by OneSide from the same folder
  // and inputs.
  const PreparedPages pages = BuildBothSides(state, inputs, data);

  ASSERT_EQ(pages.Count(), 2);
  const PreparedPage front = OneSide(data, ViewMode::Front, inputs);
  const PreparedPage back = OneSide(data, ViewMode::Back, inputs);
  EXPECT_EQ(MemoTexts(pages.Pages[0]), MemoTexts(front));
  EXPECT_EQ(MemoTexts(pages.Pages[1]), MemoTexts(back));
  EXPECT_TRUE(MemoTexts(pages.Pages[0]).contains(QStringLiteral("陈思远")));
  EXPECT_TRUE(MemoTexts(pages.Pages[1]).contains(QStringLiteral("工作需要")));
  EXPECT_EQ(pages.Pages[0].PaperWidth, front.PaperWidth);
  EXPECT_EQ(pages.Pages[1].PaperWidth, back.PaperWidth);
  EXPECT_EQ(pages.Pages[0].PaperWidth == 210, c.paper == Paper::A4);
  EXPECT_EQ(pages.Pages[0].LeftMargin, c.frontLeft);
  EXPECT_EQ(pages.Pages[0].RightMargin, c.frontRight);
  EXPECT_EQ(pages.Pages[1].LeftMargin, c.backLeft);
  EXPECT_EQ(pages.Pages[1].RightMargin, c.backRight);

  // The key names the back template of the paper: "B_A4" on A4, "B" on B5.
  EXPECT_EQ(state.FTemplateKey, c.keyAfter) << "the back template was loaded last";
  EXPECT_TRUE(state.FNeedPrepare[1]);
  EXPECT_TRUE(state.FNeedPrepare[2]);
  EXPECT_FALSE(state.FNeedPrepare[3]);
}

INSTANTIATE_TEST_SUITE_P(Papers, BothSides,
                         ::testing::Values(PaperCase{Paper::A4, true, "B_A4", 25, 15, 15, 25},
                                           PaperCase{Paper::B5, true, "B", 22, 12, 12, 22},
                                           PaperCase{Paper::A4, false, "B_A4", 18, 18, 18, 18},
                                           PaperCase{Paper::B5, false, "B", 16, 16, 16, 16}));

TEST(BothSidesFailing, AFailedFillForgetsTheKeySoTheNextBuildLoadsTheFrontAgain) {
  QTemporaryDir dir;
  const QString data = TemplatesFolder(dir);
  FillInputs bad = SampleInputs(Paper::A4, true);
  // The fill's integer conversion of the birth year-month fails on the missing month part and
  // throws the error text checked below.
  bad.Record.Csny = "85";  // a birth year-month without its month
  TemplateState state;
  try {
    BuildBothSides(state, bad, data);
    FAIL() << "no error";
  } catch (const rp::RosterpadError& e) {
    EXPECT_STREQ(e.what(), "'' is not a valid integer value");
  }
  // "_" is the forgotten key: no template is taken as loaded.
  EXPECT_EQ(state.FTemplateKey, "_");

  // The same state, now with good inputs, builds both sides again, showing the forgotten key makes
  // the front load afresh rather than reuse a half-done state.
  const PreparedPages pages = BuildBothSides(state, SampleInputs(Paper::A4, true), data);
  ASSERT_EQ(pages.Count(), 2);
  EXPECT_TRUE(MemoTexts(pages.Pages[0]).contains(QStringLiteral("陈思远")));
}

TEST(BothSidesFailing, AMissingBackTemplateGivesTheListErrorAndForgetsTheKey) {
  QTemporaryDir dir;
  // Only the A4 back template is left out, so the front loads and the failure comes from the
  // back's template list.
  const QString data = TemplatesFolder(dir, {QStringLiteral("RMSPBB_A4.fr3")});
  TemplateState state;
  try {
    BuildBothSides(state, SampleInputs(Paper::A4, true), data);
    FAIL() << "no error";
  } catch (const rp::RosterpadError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (1)");
  }
  // A failed load forgets the key just as a failed fill does.
  EXPECT_EQ(state.FTemplateKey, "_");
}

}  // namespace
}  // namespace report
