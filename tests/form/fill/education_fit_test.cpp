// The school cells and the party-entry cell step their font down by half a point until the text
// fits (not below 6 pt) where the size rule's choice, made for 11 pt cells, would run past the cell
// (the 9 pt cells of B5); a text that fits is drawn at the rule's size as before.
#include <gtest/gtest.h>

#include <string>

#include "core/day_number.h"
#include "core/io/gbk.h"
#include "core/layout_settings.h"
#include "core/lrm_file.h"
#include "form/fill/fill_dispatch.h"
#include "form/fill/text_overflow.h"
#include "form/template_loading.h"
#include "report/model/memo_view.h"
#include "report/render/page_renderer.h"

namespace report {
namespace {

FillInputs Inputs(Paper paper, const rp::TRmspbRecord& record) {
  FillInputs inputs;
  inputs.Record = record;
  ReadLayoutSettings(ROSTERPAD_SOURCE_DIR "/resources/Zolv.ini", inputs.Settings);
  inputs.Today = rp::EncodeDate(2026, 12, 14);
  inputs.PaperKind = paper;
  return inputs;
}

rp::TRmspbRecord Sample() { return rp::ReadLrmFile(ROSTERPAD_FIXTURES_DIR "/full_sample.LRM"); }

// The front page of `paper` filled from `record`.
Report FilledFront(Paper paper, const rp::TRmspbRecord& record) {
  TemplateState state;
  Report report;
  LoadTemplate(state, report, ViewMode::Front, paper, QStringLiteral(ROSTERPAD_SOURCE_DIR "/templates/"));
  FillCurrentReport(report, ViewMode::Front, Inputs(paper, record));
  return report;
}

MemoView& Memo(Report& report, const char* name) {
  return ObjectCast<MemoView>(*report.FindObject(QString::fromLatin1(name)));
}

// Whether the memo's text runs past its cell at `size` (its own size is kept).
bool Overflows(MemoView& memo, double size) {
  const double drawn = memo.Font.Size;
  memo.Font.Size = size;
  const bool overflows = MemoTextOverflows(memo, memo.Width, memo.Height);
  memo.Font.Size = drawn;
  return overflows;
}

TEST(EducationFitTest, TheFullSampleFitsItsSchoolCellsOnB5AtTheLargestHalfPointSizeThatFits) {
  Report b5 = FilledFront(Paper::B5, Sample());
  for (const TextOverflow& o : FindTextOverflows(b5, ViewMode::Front)) ADD_FAILURE() << o.Object->Name.toStdString();
  for (const char* name : {"frxDBDatasetQRZXX", "frxDBDatasetZZXX"}) {
    SCOPED_TRACE(name);
    MemoView& memo = Memo(b5, name);
    EXPECT_LT(memo.Font.Size, 11) << "the rule's 11 pt ran past the cell";
    EXPECT_GE(memo.Font.Size, 6);
    EXPECT_FALSE(Overflows(memo, memo.Font.Size));
    EXPECT_TRUE(Overflows(memo, memo.Font.Size + 0.5)) << "half a point more would not fit";
  }
}

TEST(EducationFitTest, WhatFitsKeepsTheRulesSizeAndNothingGoesBelowSixPoints) {
  Report a4 = FilledFront(Paper::A4, Sample());
  EXPECT_EQ(Memo(a4, "frxDBDatasetQRZXX").Font.Size, 11);
  EXPECT_EQ(Memo(a4, "frxDBDatasetZZXX").Font.Size, 11);
  EXPECT_EQ(Memo(a4, "frxDBDatasetMaineZZMM").Font.Size, 11);

  rp::TRmspbRecord record = Sample();
  record.ZZXX.clear();
  for (int i = 0; i < 80; ++i) record.ZZXX += rp::Gbk("学");  // cannot fit at any size
  record.ZZXWXX.clear();
  Report b5 = FilledFront(Paper::B5, record);
  EXPECT_EQ(Memo(b5, "frxDBDatasetZZXX").Font.Size, 6);
}

TEST(EducationFitTest, APartyEntryTooWideForElevenPointsTakesItsNeighboursSizeOnB5) {
  rp::TRmspbRecord record = Sample();
  record.RDSJ = rp::Gbk("1985年6月加入中国共产党");  // longer than 6 bytes: printed as written
  Report b5 = FilledFront(Paper::B5, record);
  MemoView& entry = Memo(b5, "frxDBDatasetMaineZZMM");
  const double neighbour = Memo(b5, "frxDBDatasetMaina0134").Font.Size;
  EXPECT_TRUE(Overflows(entry, 11));
  ASSERT_FALSE(Overflows(entry, neighbour)) << "the case: the neighbour's size fits";
  EXPECT_EQ(entry.Font.Size, neighbour) << "the neighbour's size, not the first half point that fits";
}

}  // namespace
}  // namespace report
