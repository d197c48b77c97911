// Texts that do not fit their cells: after a fill the preview marks them (on the screen only) and
// the status line lists them; a click on a name goes to the editor of that field.
#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "editor/mainwindow/overflow_bar.h"
#include "editor/preview/preview_control.h"
#include "report/render/page_renderer.h"
#include "support/main_form_fixture.h"
#include "support/overflowing_record.h"

namespace gui_test {
namespace {

// The full sample with a long in-service school, a long work unit of family member 1 and a
// resume of forty long lines.
rp::TRmspbRecord CraftedRecord() {
  return testsupport::WithOverflowingTexts(ReadRecord(FixturePath("full_sample.LRM")));
}

class OverflowWarningsTest : public MainFormTest {
 protected:
  QTabWidget* Tabs() { return Find<QTabWidget>("bsSkinPageControl1"); }
  ui::TOverflowBar* Bar() { return Find<ui::TOverflowBar>("OverflowBar"); }
  ui::TPreviewControl* Preview(const char* name) { return Find<ui::TPreviewControl>(name); }
  void ShowTab(int index) {
    Tabs()->setCurrentIndex(index);
    QApplication::processEvents();
    ASSERT_TRUE(dialogs->errors.isEmpty()) << U8(dialogs->errors.join(QLatin1Char('\n')));
  }
  void Open(const rp::TRmspbRecord& record) {
    form->OpenDocument(WriteDocument(QStringLiteral("form.LRM"), record));
    QApplication::processEvents();
  }
  // Clicks entry `index` of the status line; the focus then is in the editor called `editor`.
  void ClickEntryAndExpectFocusIn(int index, const char* editor) {
    QToolButton* entry = Bar()->Entry(index);
    ASSERT_NE(entry, nullptr);
    Click(entry);
    EXPECT_EQ(Tabs()->currentIndex(), 0) << "the editing tab is shown";
    QWidget* expected = Find<QWidget>(editor);
    QWidget* now = QApplication::focusWidget();
    ASSERT_NE(expected, nullptr);
    EXPECT_TRUE(now && (now == expected || expected->isAncestorOf(now)))
        << "focus in " << (now ? now->objectName().toStdString() : "nothing") << ", not " << editor;
    EXPECT_TRUE(expected->isVisible()) << "the inner tab of " << editor << " is shown";
  }
};

TEST_F(OverflowWarningsTest, TheStatusLineListsTheCellsThatDoNotFitAndLeadsToTheirEditors) {
  Open(CraftedRecord());
  ShowTab(1);
  EXPECT_TRUE(Bar()->isVisible());
  EXPECT_EQ(Bar()->Text(), QStringLiteral("2 个栏目打印时放不下：简历、在职学历的学校及专业"));
  EXPECT_EQ(Preview("frxPreviewZM")->OverflowMarks().size(), 2u);
  ClickEntryAndExpectFocusIn(1, "cxTextEditZZXX");

  ShowTab(2);
  // The sample's twelve family members: the back page has rows for eight.
  EXPECT_EQ(Bar()->Text(), QStringLiteral("1 个栏目打印时放不下：家庭成员第1行的工作单位及职务；家庭成员第 9—12 人不在背面打印"));
  ClickEntryAndExpectFocusIn(0, "AdvStringGrid1");
  auto* grid = Find<QTableWidget>("AdvStringGrid1");
  EXPECT_EQ(grid->item(grid->currentRow(), 0)->text(), QStringLiteral("1")) << "family member 1, as the warning says";
  EXPECT_EQ(grid->currentColumn(), 5);

  ShowTab(1);
  ClickEntryAndExpectFocusIn(0, "cxRichEditGZJL");
}

// The full sample with the family members every page has rows for (seven).
rp::TRmspbRecord FittingRecord() {
  rp::TRmspbRecord r = ReadRecord(FixturePath("full_sample.LRM"));
  for (const rp::FamilyField& f : rp::FamilyFields()) {
    for (std::size_t k = 7; k < static_cast<std::size_t>(rp::kFamilyRows); ++k) (r.*f.member)[k].clear();
  }
  return r;
}

TEST_F(OverflowWarningsTest, AFormThatFitsHasNoWarningAndAFixedTextClearsIt) {
  Open(FittingRecord());
  for (int tab : {1, 2, 3}) {
    ShowTab(tab);
    EXPECT_FALSE(Bar()->isVisible()) << "tab " << tab << ": " << U8(Bar()->Text());
    EXPECT_TRUE(Bar()->Text().isEmpty());
  }
  EXPECT_TRUE(Preview("frxPreviewZM")->OverflowMarks().empty());

  // A too-long school is listed; shortened again, the warning goes with the next fill.
  rp::TRmspbRecord record = CraftedRecord();
  record.GZJL = ReadRecord(FixturePath("full_sample.LRM")).GZJL;
  Open(record);
  ShowTab(1);
  EXPECT_EQ(Bar()->Text(), QStringLiteral("1 个栏目打印时放不下：在职学历的学校及专业"));
  form->Document().SetRecordModified(false);
  Open(FittingRecord());
  ShowTab(0);
  ShowTab(1);
  EXPECT_FALSE(Bar()->isVisible());
  EXPECT_TRUE(Preview("frxPreviewZM")->OverflowMarks().empty());
}

// The colour of the viewport of `preview` at `at` (viewport px) as drawn now.
QColor ViewportPixel(ui::TPreviewControl* preview, QPoint at) {
  const QImage image = preview->viewport()->grab().toImage();
  const double dpr = image.devicePixelRatio();
  return image.pixelColor(qRound(at.x() * dpr), qRound(at.y() * dpr));
}

TEST_F(OverflowWarningsTest, TheMarksAreOnTheScreenOnlyNeverOnThePages) {
  Open(CraftedRecord());
  ShowTab(1);
  ui::TPreviewControl* preview = Preview("frxPreviewZM");
  const std::vector<ui::TOverflowMark> marks = preview->OverflowMarks();
  ASSERT_EQ(marks.size(), 2u);

  // Where the resume's mark lies: just inside the top-right corner of its cell.
  preview->SetZoomMode(ui::zmWholePage);  // the whole page in view, the mark among it
  QApplication::processEvents();
  const QRect page = preview->PageRect(marks[0].PageIndex);
  const double pxPerMm = preview->Zoom() * 96 / 25.4;
  const QPoint offset(preview->horizontalScrollBar()->value(), preview->verticalScrollBar()->value());
  const QPointF corner = QPointF(page.topLeft() - offset) + marks[0].RectMm.topRight() * pxPerMm;
  const QPoint inside = (corner + QPointF(-2, 2)).toPoint();
  const QColor marked = ViewportPixel(preview, inside);
  EXPECT_GT(marked.red(), 180);
  EXPECT_LT(marked.green(), 60) << "a red mark on the screen";

  // The page picture (what the screen draws under the marks) is exactly the page as printed and
  // exported: drawn from the built pages, which hold nothing but the template's objects.
  const report::PreparedPage& built = preview->Pages().Pages[0];
  const QImage shown = preview->PageImage(0);
  QImage direct(shown.size(), QImage::Format_ARGB32_Premultiplied);
  direct.setDevicePixelRatio(shown.devicePixelRatio());
  direct.fill(Qt::white);
  {
    QPainter painter(&direct);
    const double scale = preview->Zoom() * 96 / 25.4;  // device-independent px: the dpr applies
    painter.scale(scale, scale);
    report::RenderPage(painter, built);
  }
  EXPECT_TRUE(shown == direct) << "the page picture holds no mark";
  const QColor unmarked = shown.pixelColor(
      (QPointF(marks[0].RectMm.topRight() * pxPerMm + QPointF(-2, 2)) * shown.devicePixelRatio()).toPoint());
  EXPECT_GT(unmarked.green(), 150) << "no red at the mark's place in the page picture";

  // The built pages hold the views of the filled report and nothing else.
  const report::PreparedPages rebuilt = report::BuildPages(form->Document().Filled(report::ViewMode::Front));
  ASSERT_EQ(rebuilt.Count(), preview->PageCount());
  EXPECT_EQ(rebuilt.Pages[0].Views.size(), built.Views.size());

  preview->SetOverflowMarks({});
  QApplication::processEvents();
  const QColor cleared = ViewportPixel(preview, inside);
  EXPECT_GT(cleared.green(), 150) << "the mark goes with SetOverflowMarks({})";
}

TEST_F(OverflowWarningsTest, TheStatusLineIsClearedWhenAnotherFormIsOpenedOrANewOneBegun) {
  Open(CraftedRecord());
  ShowTab(1);
  ASSERT_FALSE(Bar()->Text().isEmpty());
  ShowTab(0);
  Open(ReadRecord(FixturePath("full_sample.LRM")));
  EXPECT_TRUE(Bar()->Text().isEmpty()) << U8(Bar()->Text());
  EXPECT_FALSE(Bar()->isVisible());

  Open(CraftedRecord());
  ShowTab(1);
  ASSERT_FALSE(Bar()->Text().isEmpty());
  Click(Find<QWidget>("bsSkinButtonNew"));
  EXPECT_TRUE(Bar()->Text().isEmpty()) << U8(Bar()->Text());
  EXPECT_FALSE(Bar()->isVisible());
  EXPECT_TRUE(Preview("frxPreviewZM")->OverflowMarks().empty());
}

TEST_F(OverflowWarningsTest, MisreadDatesAndFamilyMembersNoPageHasRowsForAreListed) {
  rp::TRmspbRecord record = ReadRecord(FixturePath("full_sample.LRM"));
  record.Csny = "1968-05";
  for (std::size_t k = 0; k < rp::kFamilyRows; ++k) {
    if (record.CYXM[k].empty()) record.CYXM[k] = rp::Gbk("某某");
  }
  Open(record);
  const QString date = QStringLiteral("出生年月：将打印为 1968.01（请写作 1968.05）");
  ShowTab(1);
  EXPECT_EQ(Bar()->Text(), date) << "the front page prints no family";
  EXPECT_TRUE(Bar()->isVisible());
  ShowTab(2);
  EXPECT_EQ(Bar()->Text(), date + QStringLiteral("；家庭成员第 9—12 人不在背面打印"));
  ShowTab(3);
  EXPECT_EQ(Bar()->Text(), date + QStringLiteral("；家庭成员第 8—12 人不在登记表打印"));
}

}  // namespace
}  // namespace gui_test
