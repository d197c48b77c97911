// Printing both sides from the main window: front then back in the modal preview window, the
// window's state left as it was, also when a step fails.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <functional>

#include "core/clock.h"
#include "editor/preview/preview_control.h"
#include "editor/preview/preview_window.h"
#include "form/fill/fill_dispatch.h"
#include "report/fr3/template_reader.h"
#include "report/model/memo_view.h"
#include "report/model/rich_view.h"
#include "editor/mainwindow/overflow_bar.h"
#include "support/export_dialogs.h"
#include "support/overflowing_record.h"
#include "support/sample_pages.h"

namespace {

using gui_test::BuildDir;
using gui_test::ExportDialogs;
using ui::TPreviewWindow;

// The texts of the memos of a built page, in drawing order.
QStringList MemoTexts(const report::PreparedPage& page) {
  // Views of any other kind are skipped. The static_cast is only reached once Kind() is Memo.
  QStringList texts;
  for (const auto& v : page.Views)
    if (v.Object->Kind() == report::ObjectKind::Memo) texts << static_cast<const report::MemoView&>(*v.Object).Text;
  return texts;
}

// Returns the first rich view on the page, or null when the page has none. The tests only compare
// this first one.
const report::RichView* RichOf(const report::PreparedPage& page) {
  for (const auto& v : page.Views)
    if (v.Object->Kind() == report::ObjectKind::Rich) return static_cast<const report::RichView*>(v.Object.get());
  return nullptr;
}

// Builds on the main window fixture. The print-both button is clicked on the real main form, and
// the modal loop of the preview window is replaced by the runner that PrintBoth installs.
class PrintBothTest : public gui_test::MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    UseExportDialogs();
  }
  void TearDown() override {
    // The runner installed by PrintBoth holds a reference to a local of that call. Clearing it
    // here, before the base teardown, means no later window runs that lambda.
    TPreviewWindow::SetModalRunnerForTesting(nullptr);
    MainFormTest::TearDown();
  }
  void UseExportDialogs() {
    // The dialogs object is handed over to UseDialogs as a unique_ptr. exportDialogs keeps a
    // pointer to it, which the tests use to queue file answers and read back the offers.
    exportDialogs = UseDialogs(std::make_unique<ExportDialogs>());
  }
  void OpenSample() {
    // The picture is copied under the same base name as the document, and this happens before the
    // document is opened.
    CopyFixture("render_sample.pic", QStringLiteral("sample.pic"));
    form->OpenDocument(CopyFixture("render_sample.LRM", QStringLiteral("sample.LRM")));
  }
  // Clicks print-both-sides; `inside` runs on the shown window, which is then closed with Esc.
  // Returns how often the window was shown.
  int PrintBoth(const std::function<void(TPreviewWindow&)>& inside = nullptr) {
    int shown = 0;
    // The runner takes the place of the modal loop. It counts each window shown, lets the test
    // work on the window, and then checks that Esc closes it. If the main window never builds a
    // preview window, the count stays 0.
    TPreviewWindow::SetModalRunnerForTesting([&](TPreviewWindow& window) {
      ++shown;
      window.show();
      if (inside) inside(window);
      QTest::keyClick(window.Preview(), Qt::Key_Escape);
      EXPECT_FALSE(window.isVisible());
    });
    Click(Find<QToolButton>("bsSkinSpeedButtonDoubleRMB"));
    return shown;
  }

  ExportDialogs* exportDialogs = nullptr;
};

TEST_F(PrintBothTest, FromTheEditingTabShowsFrontThenBackAndRestoresTheState) {
  OpenSample();
  ASSERT_EQ(form->Document().View(), report::ViewMode::Edit);
  // The report shown is recorded before printing, so the test can check it is the same while the
  // window is open and after it closes.
  const report::ViewMode before = form->Document().ShownReport();
  const int shown = PrintBoth([&](TPreviewWindow& window) {
    EXPECT_TRUE(window.isModal());
    const auto& pages = window.Pages();
    ASSERT_EQ(pages.Count(), 2);
    EXPECT_TRUE(MemoTexts(pages.Pages[0]).contains(QStringLiteral("陈思远"))) << "front page first";
    EXPECT_FALSE(MemoTexts(pages.Pages[0]).contains(QStringLiteral("周一诺")));
    EXPECT_TRUE(MemoTexts(pages.Pages[1]).contains(QStringLiteral("周一诺"))) << "back page after it";
    EXPECT_EQ(pages.Pages[0].PaperWidth, 210);
    EXPECT_EQ(window.Preview()->ZoomMode(), report::ZoomMode::WholePage);
    EXPECT_EQ(window.PageText(), QStringLiteral("第 1 页 / 共 2 页"));
    // The pages are built beside the window's state: no view, slot or current report changes.
    EXPECT_EQ(form->Document().ShownReport(), before);
    EXPECT_EQ(form->Document().View(), report::ViewMode::Edit);
  });
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Find<QTabWidget>("bsSkinPageControl1")->currentIndex(), 0) << "the editing tab stays in front";
  EXPECT_EQ(form->Document().View(), report::ViewMode::Edit);
  EXPECT_EQ(form->Document().ShownReport(), before);
  // The A4 template set is still loaded, and the flags at indices 1 and 2 are set again after the
  // window closes.
  EXPECT_EQ(form->Document().Templates().FTemplateKey, "B_A4");
  EXPECT_TRUE(form->Document().Templates().FNeedPrepare[1]);
  EXPECT_TRUE(form->Document().Templates().FNeedPrepare[2]);
  // The window was closed with Esc, so the print dialog was never asked.
  EXPECT_EQ(dialogs->printDialogs, 0) << "closed without printing: nothing printed";
  EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PrintBothTest, ClosingWithoutPrintingLeavesThePreviewsAndPrintingPrintsBothPages) {
  OpenSample();
  // Switching to tab 1 changes the document's view to Front. processEvents lets the tab change
  // reach the document before the ASSERT.
  Find<QTabWidget>("bsSkinPageControl1")->setCurrentIndex(1);
  QApplication::processEvents();
  ASSERT_EQ(form->Document().View(), report::ViewMode::Front);
  struct Shown {
    int count;
    QStringList firstPage;
    report::ZoomMode zoom;
  };
  // Snapshot of the three preview controls: page count, memo texts of the first page (an empty
  // list when there are no pages, so Pages[0] is never read) and zoom mode.
  auto state = [this] {
    std::vector<Shown> s;
    for (ui::TPreviewControl* p : {Find<ui::TPreviewControl>("frxPreviewZM"), Find<ui::TPreviewControl>("frxPreviewBM"), Find<ui::TPreviewControl>("frxPreviewDJB")}) {
      s.push_back({p->PageCount(), p->PageCount() ? MemoTexts(p->Pages().Pages[0]) : QStringList(), p->ZoomMode()});
    }
    return s;
  };
  const std::vector<Shown> before = state();
  ASSERT_GT(before[0].count, 0) << "the front preview shows its page";
  EXPECT_EQ(PrintBoth(), 1);
  const std::vector<Shown> after = state();
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].count, before[i].count) << i;
    EXPECT_EQ(after[i].firstPage, before[i].firstPage) << i;
    EXPECT_EQ(after[i].zoom, before[i].zoom) << i;
  }
  EXPECT_EQ(form->Document().View(), report::ViewMode::Front);
  EXPECT_EQ(form->Document().ShownReport(), report::ViewMode::Front);
  EXPECT_EQ(Find<QTabWidget>("bsSkinPageControl1")->currentIndex(), 1);
  EXPECT_EQ(dialogs->printDialogs, 0);

  const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
  dialogs->printTargets = {pdf};
  // A single print answer is queued, so Print inside the window uses it and writes both pages to
  // the PDF.
  PrintBoth([](TPreviewWindow& window) { EXPECT_TRUE(window.Print()); });
  const QString text = QString::fromUtf8(report_test::RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
  EXPECT_TRUE(text.contains(QStringLiteral("陈思远")));
  EXPECT_TRUE(text.contains(QStringLiteral("周一诺")));
  EXPECT_EQ(text.count(QLatin1Char('\f')), 2);
}

TEST_F(PrintBothTest, TheExportDialogOffersAFileNamedAfterThePerson) {
  OpenSample();
  const QString pdf = dir.filePath(QStringLiteral("exported.pdf"));
  exportDialogs->exportFiles = {{pdf, QString()}};
  PrintBoth([](TPreviewWindow& window) { EXPECT_TRUE(window.Export()); });
  ASSERT_EQ(exportDialogs->exportOffers.size(), 1);
  // The file name offered is built from the person's name, 陈思远, followed by 任免审批表 正反面.pdf.
  EXPECT_EQ(exportDialogs->exportOffers[0], QStringLiteral("|陈思远 任免审批表 正反面.pdf"));
  EXPECT_TRUE(QFile::exists(pdf));
}

// A name typed into 姓名 with the cursor still in it is what the pages show and the paper gets.
TEST_F(PrintBothTest, AnEditStillInItsFieldIsWhatIsPrinted) {
  OpenSample();
  auto* name = Find<QLineEdit>("cxTextEditName");
  // The name is typed while the field keeps the focus, so the edit has not yet been taken into the
  // record; the ASSERTs below confirm this.
  Focus(name);
  name->selectAll();
  gui_test::TypeText(name, QStringLiteral("林新名"));
  ASSERT_EQ(QApplication::focusWidget(), name);
  ASSERT_FALSE(form->Document().IsRecordModified());
  const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
  dialogs->printTargets = {pdf};
  EXPECT_EQ(PrintBoth([](TPreviewWindow& window) {
              ASSERT_EQ(window.Pages().Count(), 2);
              const QStringList front = MemoTexts(window.Pages().Pages[0]);
              EXPECT_TRUE(front.contains(QStringLiteral("林新名"))) << front.join(QLatin1Char('|')).toStdString();
              EXPECT_FALSE(front.contains(QStringLiteral("陈思远")));
              EXPECT_TRUE(window.Print());
            }),
            1);
  const QString text = QString::fromUtf8(report_test::RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
  EXPECT_TRUE(text.contains(QStringLiteral("林新名")));
  EXPECT_FALSE(text.contains(QStringLiteral("陈思远")));
  // Print-both took the edit into the record, so the document now counts as modified.
  EXPECT_TRUE(form->Document().IsRecordModified()) << "the edit taken is a change to save";
}

TEST_F(PrintBothTest, OnB5TheB5TemplatesResumeSizesAndMirroredMarginsAreUsed) {
  OpenSample();
  // Clicking this box changes the paper to B5, and the mirrored-margins box is then expected to be
  // checked.
  Click(Find<QCheckBox>("bsSkinCheckRadioBoxPageA4"));
  ASSERT_EQ(form->Document().PaperKind(), report::Paper::B5);
  ASSERT_TRUE(Find<QCheckBox>("bsSkinCheckRadioBoxPageSize")->isChecked()) << "mirrored margins";
  report::Report front, back;
  // The B5 templates are read straight from Data/. Their page sizes are what the printed pages
  // must match.
  report::LoadReportFile(front, BuildDir() + QStringLiteral("/Data/RMSPBA.fr3"));
  report::LoadReportFile(back, BuildDir() + QStringLiteral("/Data/RMSPBB.fr3"));
  // The front page filled by the engine as the main window fills it on B5.
  report::FillInputs inputs;
  inputs.Record = form->Document().Record();
  inputs.Settings = form->Document().Layout();
  inputs.PaperKind = report::Paper::B5;
  inputs.Today = rp::Today();
  report::Report expectedFront = front;
  report::FillCurrentReport(expectedFront, report::ViewMode::Front, inputs);
  const report::PreparedPages expected = report::BuildPages(expectedFront);

  const report::LayoutSettings& layout = form->Document().Layout();
  EXPECT_EQ(PrintBoth([&](TPreviewWindow& window) {
              const auto& pages = window.Pages().Pages;
              ASSERT_EQ(pages.size(), 2u);
              EXPECT_EQ(pages[0].PaperWidth, front.Page(1).PaperWidth);
              EXPECT_EQ(pages[0].PaperHeight, front.Page(1).PaperHeight);
              EXPECT_EQ(pages[1].PaperWidth, back.Page(1).PaperWidth);
              EXPECT_NE(pages[0].PaperWidth, 210) << "not A4";
              EXPECT_EQ(pages[0].LeftMargin, layout.FLeftMarginB5);
              EXPECT_EQ(pages[0].RightMargin, layout.FRightMarginB5);
              // The margins are mirrored: the back page's left margin is the front page's right
              // margin, and the other way round.
              EXPECT_EQ(pages[1].LeftMargin, layout.FRightMarginB5) << "the back page mirrors the front";
              EXPECT_EQ(pages[1].RightMargin, layout.FLeftMarginB5);
              const report::RichView* rich = RichOf(pages[0]);
              const report::RichView* wanted = RichOf(expected.Pages[0]);
              ASSERT_TRUE(rich && wanted);
              ASSERT_FALSE(rich->Paragraphs.empty());
              EXPECT_EQ(rich->Paragraphs, wanted->Paragraphs) << "the resume laid out with the B5 sizes";
            }),
            1);
  // On B5 the template key is "B". The A4 test above expects "B_A4".
  EXPECT_EQ(form->Document().Templates().FTemplateKey, "B");
}

TEST_F(PrintBothTest, AMissingBackTemplateShowsTheListErrorAndRestoresTheState) {
  // A program folder whose Data/ lacks the A4 back template.
  QTemporaryDir program;
  ASSERT_TRUE(QDir(program.path()).mkdir(QStringLiteral("Data")));
  // Data/RMSPBB_A4.fr3 is not in this list, so the folder has every file the form needs except the
  // A4 back template.
  for (const char* name : {"DevLocal.ini", "Zolv.ini", "NonPhoto.Jpg", "Data/RMSPBA_A4.fr3", "Data/RMSPBA.fr3",
                           "Data/RMSPBB.fr3", "Data/RMSPBD.fr3"}) {
    QFile::copy(BuildDir() + QLatin1Char('/') + QString::fromLatin1(name),
                program.filePath(QString::fromLatin1(name)));
  }
  // The form is rebuilt against the new program folder. TearDown first clears the runner and the
  // old form, and the new form gets its own export dialogs.
  TearDown();
  CreateForm(report::ProgramPaths::ForFolder(program.path()));
  UseExportDialogs();
  OpenSample();
  const report::ViewMode before = form->Document().ShownReport();
  // Two attempts: each adds exactly one error and leaves the view and the shown report as they
  // were. This shows that a failed run does not change how the next one behaves.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    EXPECT_EQ(PrintBoth(), 0) << "no window";
    ASSERT_EQ(dialogs->errors.size(), attempt);
    EXPECT_EQ(dialogs->errors.last(), QStringLiteral("List index out of bounds (1)"));
    EXPECT_EQ(form->Document().View(), report::ViewMode::Edit);
    EXPECT_EQ(form->Document().ShownReport(), before);
  }
  EXPECT_EQ(dialogs->printDialogs, 0);
}

TEST_F(PrintBothTest, AfterAFailedFrontFillTheNextPrintLoadsTheFrontTemplateAgain) {
  // The year "85" has no month, so the conversion of 出生年月 fails before any window is built.
  rp::TRmspbRecord record;
  record.Name = rp::Gbk("甲");
  record.Csny = "85";  // a birth year-month without its month
  form->OpenDocument(WriteDocument(QStringLiteral("bad.LRM"), record));
  EXPECT_EQ(PrintBoth(), 0);
  ASSERT_EQ(dialogs->errors.size(), 1);
  EXPECT_EQ(dialogs->errors[0], QStringLiteral("出生年月：'85' 不是 年.月，例如 1985.03"))
      << "the field, the text and the expected form, in Chinese only";
  EXPECT_EQ(form->Document().View(), report::ViewMode::Edit);
  // A good form now prints: the front template is loaded into the new temporary report even
  // though the failed run had loaded it last.
  OpenSample();
  EXPECT_EQ(PrintBoth([](TPreviewWindow& window) { EXPECT_EQ(window.Pages().Count(), 2); }), 1);
  EXPECT_EQ(dialogs->errors.size(), 1) << dialogs->errors.last().toStdString();
}

TEST_F(PrintBothTest, TheWindowWarnsAsThePreviewsDo) {
  // Csny "1968-05" uses a dash, and the warning says it will print as 1968.01. Every family row
  // gets a name, and the warning names members 9 to 12 as the ones that do not print on the back.
  rp::TRmspbRecord record = testsupport::WithOverflowingTexts(gui_test::ReadRecord(gui_test::FixturePath("full_sample.LRM")));
  record.Csny = "1968-05";
  for (std::size_t k = 0; k < rp::kFamilyRows; ++k) record.CYXM[k] = rp::Gbk("某某");
  form->OpenDocument(WriteDocument(QStringLiteral("warned.LRM"), record));
  QStringList captions;
  QString text;
  std::vector<ui::TOverflowMark> marks;
  // The marks and the bar text are copied out of the window, so they can be checked after
  // PrintBoth returns. An ASSERT inside the lambda only leaves the lambda.
  ASSERT_EQ(PrintBoth([&](TPreviewWindow& window) {
              marks = window.Preview()->OverflowMarks();
              auto* bar = window.findChild<ui::TOverflowBar*>(QStringLiteral("PrintBothWarnings"));
              ASSERT_NE(bar, nullptr);
              EXPECT_TRUE(bar->isVisible());
              text = bar->Text();
            }),
            1);
  // The front page's resume and in-service school, the back page's first family work unit.
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[0].PageIndex, 0);
  EXPECT_EQ(marks[1].PageIndex, 0);
  EXPECT_EQ(marks[2].PageIndex, 1) << "the back page's mark is on the second page";
  EXPECT_EQ(text, QStringLiteral("3 个栏目打印时放不下：简历、在职学历的学校及专业、家庭成员第1行的工作单位及职务"
                                 "；出生年月：将打印为 1968.01（请写作 1968.05）；家庭成员第 9—12 人不在背面打印"));
  EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join(QLatin1Char('\n')).toStdString();

  // A click on a name closes the window and goes to where that text is edited.
  ASSERT_EQ(PrintBoth([&](TPreviewWindow& window) {
              auto* bar = window.findChild<ui::TOverflowBar*>(QStringLiteral("PrintBothWarnings"));
              // Entry 2 is the third warning in the list: the work unit of family row 1.
              ASSERT_NE(bar->Entry(2), nullptr);
              Click(bar->Entry(2));
            }),
            1);
  auto* grid = Find<QTableWidget>("AdvStringGrid1");
  QWidget* focus = form->focusWidget();  // the main window's focus, once it is active again
  EXPECT_TRUE(focus && (focus == grid || grid->isAncestorOf(focus)))
      << (focus ? focus->objectName().toStdString() : "nothing");
  EXPECT_EQ(Find<QTabWidget>("bsSkinPageControl1")->currentIndex(), 0) << "the editing tab is shown";
  // The current grid row is the one whose first cell is "1", and the column is 5, the cell where
  // that work unit is edited.
  EXPECT_EQ(grid->item(grid->currentRow(), 0)->text(), QStringLiteral("1")) << "family member 1";
  EXPECT_EQ(grid->currentColumn(), 5);
}

TEST_F(PrintBothTest, AFormThatPrintsAsTypedShowsNoWarnings) {
  // The render sample without its ninth family member, for whom the back page has no row.
  rp::TRmspbRecord record = gui_test::ReadRecord(gui_test::FixturePath("render_sample.LRM"));
  // Every family field is reached through its member pointer. Rows from index 8 on are cleared,
  // which removes the ninth member and everyone after.
  for (const rp::FamilyField& f : rp::FamilyFields()) {
    for (std::size_t k = 8; k < static_cast<std::size_t>(rp::kFamilyRows); ++k) (record.*f.member)[k].clear();
  }
  form->OpenDocument(WriteDocument(QStringLiteral("fits.LRM"), record));
  EXPECT_EQ(PrintBoth([](TPreviewWindow& window) {
              EXPECT_TRUE(window.Preview()->OverflowMarks().empty());
              auto* bar = window.findChild<ui::TOverflowBar*>(QStringLiteral("PrintBothWarnings"));
              ASSERT_NE(bar, nullptr);
              EXPECT_FALSE(bar->isVisible());
              EXPECT_TRUE(bar->Text().isEmpty()) << bar->Text().toStdString();
            }),
            1);
}

}  // namespace
