// The main window's previews: view switching, the preview buttons, centring the editing pages,
// zoom, wheel, the paper and margins boxes, printing the page shown, and the tab and print keys.

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include "editor/preview/preview_control.h"
#include "report/model/memo_view.h"
#include "support/main_form_fixture.h"

namespace {

using gui_test::Q;
using ui::TPreviewControl;

// The text of the memo `name` in built pages; "<none>" when it is not there.
QString MemoText(const report::PreparedPages& pages, const char* name) {
  for (const auto& page : pages.Pages) {
    for (const auto& view : page.Views) {
      if (view.Object->Name == QLatin1String(name)) return static_cast<const report::MemoView&>(*view.Object).Text;
    }
  }
  return QStringLiteral("<none>");
}

// Waits up to 30 seconds and returns whatever standard output was read as UTF-8. It is empty if
// the tool could not start.
QString RunTool(const QString& tool, const QStringList& args) {
  QProcess process;
  process.start(tool, args);
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

class ViewSwitchingTest : public gui_test::MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    // Index i holds the preview of main tab i + 1, matching view modes 1 to 3.
    previews = {Find<ui::TPreviewControl>("frxPreviewZM"), Find<ui::TPreviewControl>("frxPreviewBM"), Find<ui::TPreviewControl>("frxPreviewDJB")};
  }

  // Selects main tab `index` by a mouse click on its tab.
  void ClickTab(int index) {
    // A real mouse click on the tab's centre goes through the tab bar's own handling. The events
    // are processed so that the switch is complete before the index is asserted.
    QTabBar* bar = Find<QTabWidget>("bsSkinPageControl1")->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    QApplication::processEvents();
    ASSERT_EQ(Find<QTabWidget>("bsSkinPageControl1")->currentIndex(), index);
  }

  // Opens a copy of the full sample; returns its name as the record holds it.
  QString OpenSample() {
    // The .pic copy sits beside the .LRM under the same base name, and the record's name is
    // returned through Q.
    const QString path = CopyFixture("full_sample.LRM", QStringLiteral("sample.LRM"));
    CopyFixture("full_sample.pic", QStringLiteral("sample.pic"));
    form->OpenFromCommandLine(path);
    EXPECT_TRUE(dialogs->errors.isEmpty()) << gui_test::U8(dialogs->errors.join(QStringLiteral("; ")));
    return Q(form->Document().Record().Name);
  }

  void Wheel(QWidget* target, int delta) {
    // A vertical wheel event at local point (5, 5). Marking it spontaneous lets it propagate to
    // parent widgets when the target ignores it, as a real wheel does.
    const QPointF at(5, 5);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);  // as from the window system: it propagates
    qApp->notify(target, &wheel);  // as QTest delivers its spontaneous events
  }

  static int ScrollY(TPreviewControl* preview) { return preview->verticalScrollBar()->value(); }

  std::array<TPreviewControl*, 3> previews{};
};

// The first showing builds two pages and opens on page 1.
TEST_F(ViewSwitchingTest, FirstShowingBuildsAfreshLaterShowingsRefreshKeepingThePageAndZoom) {
  OpenSample();
  ASSERT_TRUE(form->Document().Templates().FNeedPrepare[3]);
  ClickTab(3);
  EXPECT_FALSE(form->Document().Templates().FNeedPrepare[3]);
  ASSERT_EQ(Find<ui::TPreviewControl>("frxPreviewDJB")->PageCount(), 2);
  EXPECT_EQ(Find<ui::TPreviewControl>("frxPreviewDJB")->PageNo(), 1);

  // Page 2, a wheel scroll and page-width zoom are set so the second showing can be checked to
  // keep them.
  Find<ui::TPreviewControl>("frxPreviewDJB")->SetPageNo(2);
  Find<ui::TPreviewControl>("frxPreviewDJB")->ScrollByWheel(-120);
  const int y = ScrollY(Find<ui::TPreviewControl>("frxPreviewDJB"));
  Click(Find<QToolButton>("bsSkinSpeedButtonPageWidth"));
  const int widthY = ScrollY(Find<ui::TPreviewControl>("frxPreviewDJB"));

  ClickTab(0);
  // Coming back is a refresh, not a rebuild: the page, the scroll position and the zoom all stay.
  // y > 0 proves the wheel had scrolled.
  ClickTab(3);
  EXPECT_EQ(Find<ui::TPreviewControl>("frxPreviewDJB")->PageNo(), 2);
  EXPECT_EQ(ScrollY(Find<ui::TPreviewControl>("frxPreviewDJB")), widthY);
  EXPECT_EQ(Find<ui::TPreviewControl>("frxPreviewDJB")->ZoomMode(), ui::zmPageWidth);  // a refresh keeps the zoom
  EXPECT_GT(y, 0);
}

// The tab click collects the typed name before building, so the preview shows it. The focus moves
// to the preview.
TEST_F(ViewSwitchingTest, AnEditTypedJustBeforeTheTabClickShowsInThePreview) {
  OpenSample();
  TypeInto(Find<QLineEdit>("cxTextEditName"), QStringLiteral("王五"));
  const QString typed = Find<QLineEdit>("cxTextEditName")->text();
  ASSERT_TRUE(typed.contains(QStringLiteral("王五"))) << gui_test::U8(typed);
  ClickTab(1);
  EXPECT_EQ(Q(form->Document().Record().Name), typed);
  EXPECT_EQ(MemoText(Find<ui::TPreviewControl>("frxPreviewZM")->Pages(), "frxDBDatasetMainA0101"), typed);
  EXPECT_EQ(QApplication::focusWidget(), Find<ui::TPreviewControl>("frxPreviewZM"));
}

TEST_F(ViewSwitchingTest, ReturningToTheEditingTabChangesNothing) {
  OpenSample();
  ClickTab(1);
  const rp::TRmspbRecord record = form->Document().Record();
  const report::Report front = form->Document().Filled(report::ViewMode::Front);
  const QString shown = MemoText(Find<ui::TPreviewControl>("frxPreviewZM")->Pages(), "frxDBDatasetMainA0101");

  // The typed name differs from the record and the modified flag is set, yet returning to editing
  // collects nothing and rebuilds nothing.
  Find<QLineEdit>("cxTextEditName")->setText(QStringLiteral("不收集"));
  form->Document().SetRecordModified(true);  // an edit the record has not taken yet
  ClickTab(0);
  EXPECT_EQ(form->Document().View(), report::ViewMode::Edit);
  EXPECT_EQ(form->Document().ShownReport(), report::ViewMode::Front);
  EXPECT_TRUE(form->Document().Record() == record);
  EXPECT_TRUE(form->Document().Filled(report::ViewMode::Front) == front);
  EXPECT_EQ(MemoText(Find<ui::TPreviewControl>("frxPreviewZM")->Pages(), "frxDBDatasetMainA0101"), shown);
}

TEST_F(ViewSwitchingTest, PreviewButtonsOnlyOnPreviewTabsByClickAndByKey) {
  QToolButton* const previewButtons[] = {Find<QToolButton>("bsSkinSpeedButtonPrintReport"), Find<QToolButton>("bsSkinSpeedButtonPageWhole"),
                                         Find<QToolButton>("bsSkinSpeedButtonPageWidth"), Find<QToolButton>("bsSkinSpeedButtonDefault")};
  QWidget* const always[] = {Find<QToolButton>("bsSkinSpeedButtonDoubleRMB"), Find<QCheckBox>("bsSkinCheckRadioBoxPageA4"),
                             Find<QCheckBox>("bsSkinCheckRadioBoxPageSize"), Find<QPushButton>("bsSkinButtonEditReport"), Find<QPushButton>("bsSkinButton1"),
                             Find<QPushButton>("bsSkinButton3")};
  // Preview buttons are visible only for tabs above 0, the others on every tab, and the view
  // mode's integer equals the tab index.
  auto check = [&](int index) {
    for (QToolButton* b : previewButtons) EXPECT_EQ(b->isVisible(), index > 0) << b->objectName().toStdString();
    for (QWidget* w : always) EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_EQ(static_cast<int>(form->Document().View()), index);
  };
  check(0);  // after start-up
  struct Step {
    int index;
    bool byKey;
  };
  // Clicks and keys are mixed, and some steps go from preview to preview directly.
  const Step steps[] = {{1, false}, {0, false}, {2, true}, {3, false}, {0, true}, {3, true}, {1, true}};
  for (const Step& s : steps) {
    if (s.byKey) {
      // Tab i is reached by Ctrl with the digit i + 1: Key_1 + 0 is Ctrl+1 for editing.
      QTest::keyClick(form.get(), Qt::Key(Qt::Key_1 + s.index), Qt::ControlModifier);
      QApplication::processEvents();
    } else {
      ClickTab(s.index);
    }
    ASSERT_EQ(Find<QTabWidget>("bsSkinPageControl1")->currentIndex(), s.index);
    check(s.index);
    // Every preview shown takes the focus, is built, and has its need-build flag cleared.
    if (s.index > 0) {
      EXPECT_EQ(QApplication::focusWidget(), previews[s.index - 1]);
      EXPECT_FALSE(form->Document().Templates().FNeedPrepare[s.index]);
      EXPECT_GT(previews[s.index - 1]->PageCount(), 0);
    }
  }
}

TEST_F(ViewSwitchingTest, EditingPagesStayCentredOverhangingBothSidesWhenNarrow) {
  auto* splitter = form->findChild<QSplitter*>(QStringLiteral("bsSkinSplitter1"));
  ASSERT_NE(splitter, nullptr);
  const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
  // The splitter is asked for these widths, but the tab's real width is read back for the checks.
  // A tab of 400 would give (400 − 775) / 2 = −187.
  for (const int tabWidth : {total - 300, 601, 600, 400}) {
    splitter->setSizes({total - tabWidth, tabWidth});
    QApplication::processEvents();
    const int tab = Find<QWidget>("bsSkinTabSheetEdit")->width();
    const QRect inner = Find<QTabWidget>("bsSkinPageControlEdit")->geometry();
    EXPECT_EQ(inner.width(), 775);
    EXPECT_EQ(inner.top(), 0);
    EXPECT_EQ(inner.height(), Find<QWidget>("bsSkinTabSheetEdit")->height());
    // A signed halving toward zero: a narrow tab leaves the pages overhanging both sides.
    EXPECT_EQ(inner.left(), (tab - 775) / 2) << tab;
    if (tab < 775) {
      EXPECT_LT(inner.left(), 0);
    }
  }
}

TEST_F(ViewSwitchingTest, WholePageAndPageWidthSetAllThreePreviewsWithoutBuilding) {
  ClickTab(1);
  // The flags are copied so they can be compared after each zoom button.
  const auto prepare = form->Document().Templates().FNeedPrepare;
  for (const auto& [button, mode] : {std::pair{Find<QToolButton>("bsSkinSpeedButtonPageWhole"), ui::zmWholePage},
                                     std::pair{Find<QToolButton>("bsSkinSpeedButtonPageWidth"), ui::zmPageWidth}}) {
    Click(button);
    for (TPreviewControl* p : previews) EXPECT_EQ(p->ZoomMode(), mode) << p->objectName().toStdString();
    EXPECT_EQ(form->Document().Templates().FNeedPrepare, prepare);
    // The back preview has never been shown, so zooming did not build it.
    EXPECT_EQ(Find<ui::TPreviewControl>("frxPreviewBM")->PageCount(), 0);  // never shown, still not built
  }
  const QRect page = Find<ui::TPreviewControl>("frxPreviewZM")->PageRect(0);
  // Page width leaves one gap on each side of the viewport, within 1 pixel of rounding.
  EXPECT_NEAR(page.width(), Find<ui::TPreviewControl>("frxPreviewZM")->viewport()->width() - 2 * TPreviewControl::kGap, 1);
}

TEST_F(ViewSwitchingTest, WheelScrollsThePreviewOfTheViewModeOnly) {
  ClickTab(2);
  TPreviewControl* back = Find<ui::TPreviewControl>("frxPreviewBM");
  // The back preview must scroll far enough that no step reaches either end.
  ASSERT_GT(back->verticalScrollBar()->maximum(), 200);
  back->verticalScrollBar()->setValue(100);
  struct Case {
    QWidget* target;
    int delta, expected;
  };
  // Each event moves 20 pixels one way, whatever its size: from 100, +120 gives 80 and a delta of
  // 1 gives 60. A wheel over bsSkinPanel1 scrolls the back preview too, and −240 moves back only
  // 20, from 60 to 80.
  const Case cases[] = {
      {back->viewport(), 120, 80}, {back->viewport(), 1, 60}, {Find<QWidget>("bsSkinPanel1"), 120, 40},
      {back->viewport(), -120, 60}, {Find<QWidget>("bsSkinPanel1"), -240, 80},
  };
  for (const Case& c : cases) {
    Wheel(c.target, c.delta);
    EXPECT_EQ(ScrollY(back), c.expected) << c.target->objectName().toStdString() << " " << c.delta;
  }
  ClickTab(0);
  // On the editing tab a wheel over the panel leaves the back preview where it was.
  Wheel(Find<QWidget>("bsSkinPanel1"), 120);
  EXPECT_EQ(ScrollY(back), 80);
}

// Default zoom sets zoom 1.0 and builds all three previews. Only the current front report is
// refilled, from the record as set (赵六) and not from the typed 钱七. The need-build flags are
// unchanged.
TEST_F(ViewSwitchingTest, DefaultZoomRebuildsAllThreeRefillingOnlyTheCurrentWithoutCollecting) {
  const QString name = OpenSample();
  ClickTab(1);
  Click(Find<QToolButton>("bsSkinSpeedButtonPageWhole"));
  const auto prepare = form->Document().Templates().FNeedPrepare;

  {
    rp::TRmspbRecord record = form->Document().Record();
    record.Name = rp::Gbk("赵六");
    form->Document().SetRecord(record);
  }
  Find<QLineEdit>("cxTextEditName")->setText(QStringLiteral("钱七"));
  form->Document().SetRecordModified(true);  // not collected by this command
  Click(Find<QToolButton>("bsSkinSpeedButtonDefault"));
  ASSERT_TRUE(dialogs->errors.isEmpty()) << gui_test::U8(dialogs->errors.join(QStringLiteral("; ")));
  for (TPreviewControl* p : previews) {
    EXPECT_EQ(p->ZoomMode(), ui::zmDefault);
    EXPECT_DOUBLE_EQ(p->Zoom(), 1.0);
    EXPECT_GT(p->PageCount(), 0) << p->objectName().toStdString();
  }
  EXPECT_EQ(MemoText(Find<ui::TPreviewControl>("frxPreviewZM")->Pages(), "frxDBDatasetMainA0101"), QStringLiteral("赵六"));
  // The registration sheet was never filled: built from its template as it is.
  EXPECT_NE(MemoText(Find<ui::TPreviewControl>("frxPreviewDJB")->Pages(), "frxDBDatasetMainA0101"), QStringLiteral("赵六"));
  // Never filled, the sheet shows neither 赵六 nor the sample's name.
  EXPECT_NE(MemoText(Find<ui::TPreviewControl>("frxPreviewDJB")->Pages(), "frxDBDatasetMainA0101"), name);
  EXPECT_EQ(form->Document().Templates().FNeedPrepare, prepare);
}

// In the editing view the switch to B5 loads the templates, with key "D" and a front paper width
// of 182. No preview is built and the view is unchanged. Showing tab 1 then builds one B5 page.
TEST_F(ViewSwitchingTest, PaperSwitchInTheEditingViewLoadsButBuildsNothing) {
  Click(Find<QCheckBox>("bsSkinCheckRadioBoxPageA4"));
  EXPECT_EQ(Find<QCheckBox>("bsSkinCheckRadioBoxPageA4")->text(), QStringLiteral("B5 页面"));
  EXPECT_EQ(form->Document().PaperKind(), report::Paper::B5);
  EXPECT_EQ(form->Document().Templates().FTemplateKey, "D");
  EXPECT_TRUE(form->Document().Templates().FNeedPrepare[1] && form->Document().Templates().FNeedPrepare[2] && form->Document().Templates().FNeedPrepare[3]);
  EXPECT_DOUBLE_EQ(form->Document().Filled(report::ViewMode::Front).Page(1).PaperWidth, 182);
  for (TPreviewControl* p : previews) EXPECT_EQ(p->PageCount(), 0);
  EXPECT_EQ(form->Document().View(), report::ViewMode::Edit);
  EXPECT_EQ(form->Document().ShownReport(), report::ViewMode::Register);

  ClickTab(1);
  ASSERT_EQ(Find<ui::TPreviewControl>("frxPreviewZM")->PageCount(), 1);
  EXPECT_DOUBLE_EQ(Find<ui::TPreviewControl>("frxPreviewZM")->Pages().Pages[0].PaperWidth, 182);
  EXPECT_FALSE(form->Document().Templates().FNeedPrepare[1]);
}

// On a preview the paper switch rebuilds that preview at once at default zoom with the B5 margins,
// and the focus stays on it.
TEST_F(ViewSwitchingTest, PaperSwitchOnThePreviewRebuildsItAtDefaultZoomWithTheFocusOnIt) {
  ClickTab(1);
  Click(Find<QToolButton>("bsSkinSpeedButtonPageWhole"));
  Click(Find<QCheckBox>("bsSkinCheckRadioBoxPageA4"));
  ASSERT_EQ(Find<ui::TPreviewControl>("frxPreviewZM")->PageCount(), 1);
  const report::PreparedPage& page = Find<ui::TPreviewControl>("frxPreviewZM")->Pages().Pages[0];
  EXPECT_DOUBLE_EQ(page.PaperWidth, 182);
  EXPECT_DOUBLE_EQ(page.LeftMargin, form->Document().Layout().FLeftMarginB5);
  EXPECT_DOUBLE_EQ(page.RightMargin, form->Document().Layout().FRightMarginB5);
  EXPECT_EQ(Find<ui::TPreviewControl>("frxPreviewZM")->ZoomMode(), ui::zmDefault);
  EXPECT_EQ(QApplication::focusWidget(), Find<ui::TPreviewControl>("frxPreviewZM"));
  EXPECT_EQ(form->Document().View(), report::ViewMode::Front);
  // The flag stays set, so the next showing builds afresh.
  EXPECT_TRUE(form->Document().Templates().FNeedPrepare[1]);  // stays set: the next showing builds afresh
}

TEST_F(ViewSwitchingTest, MarginsOfTheBuiltPagesForEachSideAndMode) {
  ASSERT_DOUBLE_EQ(form->Document().Layout().FLeftMarginA4, 26);
  ASSERT_DOUBLE_EQ(form->Document().Layout().FRightMarginA4, 18);
  struct Case {
    int tab;
    bool mirrored;
    double left, right;
  };
  // Mirrored, the front has left 26 and right 18 and the back swaps them. Unmirrored, both sides
  // are equal at 22. The registration sheet keeps 19 and 17 either way.
  const Case cases[] = {
      {1, true, 26, 18}, {2, true, 18, 26}, {1, false, 22, 22},
      {2, false, 22, 22}, {3, false, 19, 17}, {3, true, 19, 17},  // the sheet keeps its template's
  };
  for (const Case& c : cases) {
    ClickTab(c.tab);
    // A click toggles the box, so it is clicked only when its state differs from the case.
    if (Find<QCheckBox>("bsSkinCheckRadioBoxPageSize")->isChecked() != c.mirrored) Click(Find<QCheckBox>("bsSkinCheckRadioBoxPageSize"));
    const report::PreparedPage& page = previews[c.tab - 1]->Pages().Pages.at(0);
    EXPECT_DOUBLE_EQ(page.LeftMargin, c.left) << c.tab << " " << c.mirrored;
    EXPECT_DOUBLE_EQ(page.RightMargin, c.right) << c.tab << " " << c.mirrored;
  }
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

// In the editing view the margins box rebuilds the last shown report, the registration sheet after
// start-up, into its own preview with two pages. The front stays unbuilt and the sheet's
// need-build flag stays set.
TEST_F(ViewSwitchingTest, MarginsBoxInTheEditingViewBuildsTheLastShownReportBehindTheEditingTab) {
  Click(Find<QCheckBox>("bsSkinCheckRadioBoxPageSize"));
  EXPECT_EQ(Find<QTabWidget>("bsSkinPageControl1")->currentWidget(), Find<QWidget>("bsSkinTabSheetEdit"));
  EXPECT_EQ(form->Document().View(), report::ViewMode::Edit);
  EXPECT_EQ(Find<ui::TPreviewControl>("frxPreviewDJB")->PageCount(), 2);  // the registration sheet, current after start-up
  EXPECT_EQ(Find<ui::TPreviewControl>("frxPreviewZM")->PageCount(), 0);
  EXPECT_TRUE(form->Document().Templates().FNeedPrepare[3]);
}

TEST_F(ViewSwitchingTest, PrintCurrentPagePrintsThePagesShownNotANewBuild) {
  const QString name = OpenSample();
  ClickTab(3);
  const int shown = Find<ui::TPreviewControl>("frxPreviewDJB")->PageCount();
  ASSERT_EQ(shown, 2);
  {
    // The record now holds another name, but the shown pages are not rebuilt.
    rp::TRmspbRecord record = form->Document().Record();
    record.Name = rp::Gbk("孙八");
    form->Document().SetRecord(record);
  }  // filled by the print command, but not built

  const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
  // The scripted print dialog prints to this PDF. pdfinfo and pdftotext then confirm two pages
  // carrying the sample's name, not 孙八, and the preview is unchanged.
  dialogs->printTargets = {pdf};
  Click(Find<QToolButton>("bsSkinSpeedButtonPrintReport"));
  ASSERT_TRUE(dialogs->errors.isEmpty()) << gui_test::U8(dialogs->errors.join(QStringLiteral("; ")));
  EXPECT_EQ(dialogs->printDialogs, 1);
  EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages: +2\\n"))));
  const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  EXPECT_TRUE(text.contains(name)) << gui_test::U8(text);
  EXPECT_FALSE(text.contains(QStringLiteral("孙八")));
  EXPECT_EQ(MemoText(Find<ui::TPreviewControl>("frxPreviewDJB")->Pages(), "frxDBDatasetMainA0101"), name);

  // Cancelled: nothing printed, nothing changed.
  QFile::remove(pdf);
  // An empty target stands for a cancelled dialog: the dialog is still counted, nothing is printed
  // and nothing is rebuilt.
  dialogs->printTargets = {QString()};
  QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(dialogs->printDialogs, 2);
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_EQ(Find<ui::TPreviewControl>("frxPreviewDJB")->PageCount(), shown);

  // Ctrl+P on the editing tab does nothing.
  ClickTab(0);
  // Ctrl+P does not open the print dialog on the editing tab, so the count stays at 2.
  QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(dialogs->printDialogs, 2);
}

// Opening a document while the front preview is shown refills it with the new record's name and
// keeps the scroll position.
TEST_F(ViewSwitchingTest, OpeningADocumentWhileAPreviewIsShownRefillsAndRefreshesIt) {
  OpenSample();
  ClickTab(1);
  Find<ui::TPreviewControl>("frxPreviewZM")->ScrollByWheel(-120);
  const int y = ScrollY(Find<ui::TPreviewControl>("frxPreviewZM"));
  rp::TRmspbRecord other;
  other.Name = rp::Gbk("周九");
  const QString path = WriteDocument(QStringLiteral("other.LRM"), other);
  form->OpenFromCommandLine(path);
  ASSERT_TRUE(dialogs->errors.isEmpty()) << gui_test::U8(dialogs->errors.join(QStringLiteral("; ")));
  EXPECT_EQ(MemoText(Find<ui::TPreviewControl>("frxPreviewZM")->Pages(), "frxDBDatasetMainA0101"), QStringLiteral("周九"));
  EXPECT_EQ(ScrollY(Find<ui::TPreviewControl>("frxPreviewZM")), y);
}

}  // namespace
