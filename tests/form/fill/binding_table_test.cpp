// The binding table against the shipped templates: every object it names is where it says, with
// the templates' own spelling, and a fill writes exactly the table's objects of its view.
#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/day_number.h"
#include "core/lrm_file.h"
#include "form/fill/binding_table.h"
#include "form/fill/fill_dispatch.h"
#include "form/template_loading.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/rich_view.h"

namespace report {
namespace {

// Checks the binding table against the shipped templates of the three views on both papers. First
// the table is checked on its own: each name appears once, each field is a record field, and each
// filler's objects sit in one unbroken run. Then each template is checked to hold exactly the
// objects whose InTemplates bit covers its view. Last, each listed object is marked with kMark
// before FillCurrentReport runs. The filled and unfilled page trees are then walked side by side:
// listed leaves must have lost the mark, and every other leaf must equal its unfilled twin.
const QString kTemplates = QStringLiteral(ROSTERPAD_SOURCE_DIR "/templates/");
// Edit has no template of its own, so each loop covers three views times two papers, six files in
// all.
const ViewMode kViews[] = {ViewMode::Front, ViewMode::Back, ViewMode::Register};
const Paper kPapers[] = {Paper::A4, Paper::B5};

// A fresh TemplateState per call means no key recorded by an earlier load can make LoadTemplate
// skip the file. A missing file gives an empty report, which the template test reports through
// IsEmpty.
Report ShippedTemplate(ViewMode view, Paper paper) {
  TemplateState state;
  Report report;
  LoadTemplate(state, report, view, paper, kTemplates);
  return report;
}

// The photo stays empty when the .pic file cannot be opened. FillPhoto empties Picture1 for no
// photo, so the mark is gone either way.
FillInputs SampleInputs(Paper paper) {
  FillInputs in;
  in.Record = rp::ReadLrmFile(ROSTERPAD_FIXTURES_DIR "/full_sample.LRM");
  QFile photo(QStringLiteral(ROSTERPAD_FIXTURES_DIR "/full_sample.pic"));
  if (photo.open(QIODevice::ReadOnly)) in.Photo = photo.readAll();
  in.Matters = {"reason", "opinion", "filler", rp::EncodeDate(2024, 1, 2)};
  ReadLayoutSettings(ROSTERPAD_SOURCE_DIR "/resources/Zolv.ini", in.Settings);
  in.PaperKind = paper;
  in.Today = rp::EncodeDate(2024, 1, 1);
  return in;
}

// What an object holds until the fill writes it: a text and bytes no filler writes.
const QString kMark = QStringLiteral("\uFDD0mark");

// Puts the mark where each kind shows its content. Objects of other kinds are left alone, and
// StillMarked always counts them as marked.
void Mark(ReportObject& o) {
  switch (o.Kind()) {
    case ObjectKind::Memo: static_cast<MemoView&>(o).Text = kMark; break;
    case ObjectKind::Picture: static_cast<PictureView&>(o).ImageData = kMark.toUtf8(); break;
    case ObjectKind::Rich: {
      RichParagraph p;
      p.Text = kMark;
      static_cast<RichView&>(o).Paragraphs = {p};
      break;
    }
    default: break;
  }
}

// A rich view counts as marked only while it holds exactly the single marked paragraph. A fill
// that adds or changes a paragraph clears it.
bool StillMarked(const ReportObject& o) {
  switch (o.Kind()) {
    case ObjectKind::Memo: return static_cast<const MemoView&>(o).Text == kMark;
    case ObjectKind::Picture: return static_cast<const PictureView&>(o).ImageData == kMark.toUtf8();
    case ObjectKind::Rich: {
      const auto& paragraphs = static_cast<const RichView&>(o).Paragraphs;
      return paragraphs.size() == 1 && paragraphs[0].Text == kMark;
    }
    default: return true;
  }
}

// Every object without children of `filled`, beside its twin in `before` (the same tree: a fill
// adds and removes nothing).
void ForEachLeaf(const ReportObject& filled, const ReportObject& before,
                 const std::function<void(const ReportObject&, const ReportObject&)>& fn) {
  // Leaves are reported before the child counts are compared. The ASSERT returns only from this
  // call, so a mismatch skips that subtree while its siblings are still walked.
  if (filled.Children.empty()) fn(filled, before);
  ASSERT_EQ(filled.Children.size(), before.Children.size()) << filled.Name.toStdString();
  for (std::size_t i = 0; i < filled.Children.size(); ++i) ForEachLeaf(*filled.Children[i], *before.Children[i], fn);
}

// For example, Back on A4 has the key "B_A4" and gives "in RMSPBB_A4.fr3".
std::string Where(ViewMode view, Paper paper) {
  return "in RMSPB" + TemplateKey(view, paper) + ".fr3";
}

// The test reads a caption equal to the field's own name as a sign of an unknown field. Text must
// be set exactly for the objects written by BasicData, and FilledIn must never be zero.
TEST(BindingTableTest, EachNameIsOnceAndEachFieldIsARecordField) {
  std::set<std::string> names;
  for (const ObjectBinding& b : BindingTable()) {
    EXPECT_TRUE(names.insert(b.Object).second) << b.Object << " twice";
    for (const std::string& field : b.Fields) EXPECT_NE(rp::FieldCaption(field), field) << b.Object << ": " << field;
    EXPECT_EQ(b.Text != nullptr, b.WrittenBy == Filler::BasicData) << b.Object;
    EXPECT_NE(b.FilledIn, 0u) << b.Object;
  }
}

// Consecutive equal fillers collapse into one entry. A filler whose objects are split by another
// filler would appear twice and break the comparison.
TEST(BindingTableTest, EachFillerWritesOneRunOfTheTableInTheOrderTheFillRunsThem) {
  // The fill runs each filler once, where its first object stands: its objects must follow each
  // other, and the fillers stand in the order they have always run.
  std::vector<Filler> runs;
  for (const ObjectBinding& b : BindingTable()) {
    if (runs.empty() || runs.back() != b.WrittenBy) runs.push_back(b.WrittenBy);
  }
  const std::vector<Filler> expected = {Filler::BasicData, Filler::Photo,       Filler::PoliticalStatus,
                                        Filler::Resume,    Filler::Education,   Filler::Family,
                                        Filler::Rewards,   Filler::Evaluations, Filler::AppointmentMatters};
  EXPECT_EQ(runs, expected);
}

// Presence must match the view's bit both ways: a listed object may not be missing, and an
// unlisted one may not be present. The spelling check fails when FindObject finds the object under
// a spelling other than the table's.
TEST(BindingTableTest, TheShippedTemplatesHoldTheObjectsWhereTheTableSays) {
  for (ViewMode view : kViews) {
    for (Paper paper : kPapers) {
      const Report report = ShippedTemplate(view, paper);
      ASSERT_FALSE(report.IsEmpty()) << Where(view, paper);
      for (const ObjectBinding& b : BindingTable()) {
        const ReportObject* o = report.FindObject(QString::fromStdString(b.Object));
        EXPECT_EQ(o != nullptr, (b.InTemplates & ViewBit(view)) != 0) << b.Object << " " << Where(view, paper);
        if (o) {
          EXPECT_EQ(o->Name.toStdString(), b.Object) << "spelt otherwise " << Where(view, paper);
        }
      }
    }
  }
}

// before stays unmarked, and only filled gets the marks. Names missing from a template are
// skipped, and checked > 0 makes sure each template had at least one listed object to test.
TEST(BindingTableTest, AFillWritesTheTableObjectsOfItsViewAndNothingElse) {
  for (ViewMode view : kViews) {
    for (Paper paper : kPapers) {
      const Report before = ShippedTemplate(view, paper);
      Report filled = before;
      std::set<std::string> written;
      for (const std::string& name : FilledObjectNames(view)) {
        written.insert(name);
        if (ReportObject* o = filled.FindObject(QString::fromStdString(name))) Mark(*o);
      }
      FillCurrentReport(filled, view, SampleInputs(paper));
      int checked = 0;
      for (std::size_t page = 0; page < filled.Pages.size(); ++page) {
        ForEachLeaf(*filled.Pages[page], *before.Pages[page], [&](const ReportObject& o, const ReportObject& old) {
          const std::string name = o.Name.toStdString();
          if (written.count(name)) {
            EXPECT_FALSE(StillMarked(o)) << name << " not written " << Where(view, paper);
            ++checked;
          } else {
            EXPECT_TRUE(o.Equals(old)) << name << " written by the fill but not in the table " << Where(view, paper);
          }
        });
      }
      EXPECT_GT(checked, 0) << Where(view, paper);
    }
  }
}

}  // namespace
}  // namespace report
