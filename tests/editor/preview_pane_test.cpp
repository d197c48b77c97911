// The preview pane on its own, without the main window: for a document with its templates loaded
// it shows the filled report of the view shown, reports a fill that fails on that preview (and
// keeps the filled report of the last good fill), and lists the texts that do not fit, a click on
// one of which asks the window to go to its editor.

#include "editor/mainwindow/preview_pane.h"

#include <QSignalSpy>
#include <QToolButton>
#include <QWidget>

#include "editor/mainwindow/overflow_bar.h"
#include "editor/preview/preview_control.h"
#include "core/io/rosterpad_error.h"
#include "report/model/memo_view.h"
#include "support/main_form_fixture.h"
#include "support/overflowing_record.h"
#include "support/shown_text.h"

namespace gui_test {
namespace {

constexpr rp::DayNumber kToday = 45000;

using report_test::ShownText;

class PreviewPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    document.SwitchPaper(report::Paper::A4, report::ProgramPaths::ForFolder(BuildDir()));
    ASSERT_FALSE(document.Template(report::ViewMode::Front).IsEmpty());
    pane = std::make_unique<ui::PreviewPane>(document, &host);
    document.SetView(report::ViewMode::Front);
    document.SetShownReport(report::ViewMode::Front);
  }
  void SetPerson(const char* name, const char* birth, bool overflowing = false) {
    rp::TRmspbRecord record;
    record.Name = rp::Gbk(name);
    record.Csny = rp::Gbk(birth);
    document.SetRecord(overflowing ? testsupport::WithOverflowingTexts(record) : record);
  }
  QString ShownName() const {
    return ShownText(pane->Preview(report::ViewMode::Front)->Pages(), QStringLiteral("frxDBDatasetMainA0101"));
  }

  report::FormDocument document;
  QWidget host;
  std::unique_ptr<ui::PreviewPane> pane;
};

TEST_F(PreviewPaneTest, ShowsTheFilledReportOfTheViewShownAndThenAFailedFillInItsPlace) {
  QSignalSpy printable(pane.get(), &ui::PreviewPane::printableChanged);
  SetPerson("张三", "1968.05");
  pane->Fill(kToday);
  pane->Show(report::ViewMode::Front);
  EXPECT_EQ(ShownName(), QStringLiteral("张三"));
  EXPECT_TRUE(pane->CanPrint());
  EXPECT_EQ(printable.count(), 1);
  EXPECT_EQ(pane->ShownPreview(), pane->Preview(report::ViewMode::Front));

  // The birth does not convert: the preview shows why, has nothing to print, and the filled
  // report is the one of 张三, not half of 李四.
  SetPerson("李四", "1968年5月");
  try {
    pane->Fill(kToday);
    ADD_FAILURE() << "no error raised";
  } catch (const rp::ConversionError& e) {
    EXPECT_NE(std::string(e.what()).find("出生年月"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(pane->Preview(report::ViewMode::Front)->Failure().isEmpty());
  EXPECT_FALSE(pane->CanPrint());
  EXPECT_EQ(printable.count(), 2);
  auto& name = report::ObjectCast<report::MemoView>(
      *document.Filled(report::ViewMode::Front).FindObject(QStringLiteral("frxDBDatasetMainA0101")));
  EXPECT_EQ(name.Text, QStringLiteral("张三"));

  // The next good fill and build show the person again.
  SetPerson("李四", "1968.05");
  pane->Fill(kToday);
  pane->Refresh();
  EXPECT_EQ(ShownName(), QStringLiteral("李四"));
  EXPECT_TRUE(pane->CanPrint());
}

TEST_F(PreviewPaneTest, ListsTheTextsThatDoNotFitAndAsksToGoToTheEditorOfTheOneClicked) {
  std::vector<ui::OverflowTarget> chosen;
  QObject::connect(pane.get(), &ui::PreviewPane::overflowChosen,
                   [&chosen](const ui::OverflowTarget& target) { chosen.push_back(target); });
  SetPerson("张三", "1968.05", true);
  pane->Fill(kToday);
  pane->Show(report::ViewMode::Front);
  ui::TOverflowBar* bar = pane->OverflowBar();
  ASSERT_GT(bar->EntryCount(), 0);
  bar->Entry(0)->click();
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_FALSE(chosen[0].object.empty());

  // A person whose texts fit clears the list.
  SetPerson("张三", "1968.05");
  pane->Fill(kToday);
  EXPECT_EQ(bar->EntryCount(), 0);
}

}  // namespace
}  // namespace gui_test
