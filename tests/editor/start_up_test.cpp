// Creation and first showing of the main window, the translations of "DevLocal.ini", the
// window layout, view switching and the centring of the editing pages.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

#include "editor/mainwindow/dev_local_translator.h"
#include "editor/mainwindow/family_grid.h"
#include "editor/mainwindow/photo_box.h"
#include "report/model/memo_view.h"
#include "support/main_form_fixture.h"

namespace gui_test {
namespace {

using StartUpTest = MainFormTest;

// The photo panel keeps a 4:5 width to height: a height of 209 gives 209 × 4 / 5 = 167 in integer
// division. All three preview modes start needing a build.
TEST_F(StartUpTest, StateAfterStartUp) {
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Rosterpad V 0.22   Quenmoor"));
  EXPECT_EQ(form->Document().View(), report::ViewMode::Edit);
  EXPECT_EQ(form->Document().ShownReport(), report::ViewMode::Register);
  EXPECT_EQ(form->Document().Templates().FTemplateKey, report::TemplateKey(report::ViewMode::Register, report::Paper::A4));
  for (int mode = 1; mode <= 3; ++mode) EXPECT_TRUE(form->Document().Templates().FNeedPrepare[mode]) << mode;
  EXPECT_EQ(form->Document().PaperKind(), report::Paper::A4);
  EXPECT_FALSE(form->Document().IsRecordModified());
  EXPECT_FALSE(form->Document().IsPhotoModified());
  EXPECT_TRUE(form->Document().FileName().isEmpty());
  EXPECT_TRUE(form->Document().PhotoFileName().isEmpty());
  EXPECT_EQ(form->Document().Record(), rp::TRmspbRecord()) << "XB and MZ start empty too";
  EXPECT_TRUE(Find<QLineEdit>("cxTextEditName")->text().isEmpty());
  EXPECT_TRUE(Find<QLabel>("cxLabelName")->text().isEmpty());
  EXPECT_EQ(form->NonPhotoPath, QDir(BuildDir()).absolutePath() + QStringLiteral("/NonPhoto.Jpg"));
  EXPECT_EQ(Find<ui::TPhotoBox>("AdvPicture1")->Bytes(), ReadBytes(form->NonPhotoPath));
  EXPECT_EQ(Find<QFrame>("bsSkinPanelPhoto")->width(), Find<QFrame>("bsSkinPanelPhoto")->height() * 4 / 5);
  EXPECT_EQ(Find<QFrame>("bsSkinPanelPhoto")->width(), 167);
  EXPECT_EQ(Find<QTabWidget>("bsSkinPageControl1")->currentWidget(), Find<QWidget>("bsSkinTabSheetEdit"));
  EXPECT_EQ(Find<QTabWidget>("bsSkinPageControlEdit")->currentIndex(), 0);
  EXPECT_EQ(Find<ui::TFamilyGrid>("AdvStringGrid1")->Cells(1, 0), QStringLiteral("称谓"));
  EXPECT_GT(form->Document().Layout().FLeftMarginA4, 0) << "the layout settings were read";
  // The window geometry is only checked when a primary screen exists.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    EXPECT_EQ(form->frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(form->frameGeometry().height(), screen->size().height());
    EXPECT_GE(form->frameGeometry().width(), screen->size().width())
        << "the screen's width, or more on a screen narrower than the command bar";
  }
}

// Only the four preview buttons are hidden. With NoFocus, clicking DoubleRMB does not take the
// focus away from the widget that has it.
TEST_F(StartUpTest, OnlyThePreviewButtonsAreHiddenOnTheEditingTab) {
  for (const char* name : {"bsSkinSpeedButtonPrintReport", "bsSkinSpeedButtonPageWhole", "bsSkinSpeedButtonPageWidth",
                           "bsSkinSpeedButtonDefault"}) {
    EXPECT_TRUE(Find<QToolButton>(name)->isHidden()) << name;
  }
  EXPECT_FALSE(Find<QToolButton>("bsSkinSpeedButtonDoubleRMB")->isHidden());
  EXPECT_EQ(Find<QToolButton>("bsSkinSpeedButtonDoubleRMB")->toolTip(), QStringLiteral("打印干部任免审批表"));
  EXPECT_EQ(Find<QToolButton>("bsSkinSpeedButtonDoubleRMB")->focusPolicy(), Qt::NoFocus);
  const struct {
    const char* name;
    const char* caption;
  } buttons[] = {{"bsSkinButtonOpen", "打开"},       {"bsSkinButtonSave", "保存"}, {"bsSkinButtonNew", "新建"},
                 {"bsSkinButtonEditReport", "编辑报表"}, {"bsSkinButton1", "设置参数"}, {"bsSkinButton3", "退出"}};
  // The captions are UTF-8 char literals, so they are compared after fromUtf8.
  for (const auto& b : buttons) EXPECT_EQ(Find<QPushButton>(b.name)->text(), QString::fromUtf8(b.caption));
  EXPECT_EQ(Find<QCheckBox>("bsSkinCheckRadioBoxPageA4")->text(), QStringLiteral("A4 页面"));
  EXPECT_TRUE(Find<QCheckBox>("bsSkinCheckRadioBoxPageSize")->isChecked());
  const char* tabs[] = {"编辑信息", "预览任免表正面", "预览任免表背面", "预览登记表"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Find<QTabWidget>("bsSkinPageControl1")->tabText(i), QString::fromUtf8(tabs[i]));
  EXPECT_EQ(Find<QTabWidget>("bsSkinPageControlEdit")->tabText(0), QStringLiteral("任免表正面"));
  EXPECT_EQ(Find<QTabWidget>("bsSkinPageControlEdit")->tabText(1), QStringLiteral("任免表背面"));
}

// Switching to the front preview first collects the name typed into the record, then builds the
// report, which clears its need-build flag.
TEST_F(StartUpTest, PreviewTabsSetTheViewModeAndCollectTheEditTypedJustBefore) {
  TypeInto(Find<QLineEdit>("cxTextEditName"), QStringLiteral("Li"));
  Find<QTabWidget>("bsSkinPageControl1")->setCurrentWidget(Find<QWidget>("bsSkinTabSheetZM"));
  QApplication::processEvents();
  EXPECT_EQ(form->Document().View(), report::ViewMode::Front);
  EXPECT_EQ(form->Document().ShownReport(), report::ViewMode::Front);
  EXPECT_FALSE(Find<QToolButton>("bsSkinSpeedButtonPrintReport")->isHidden());
  EXPECT_EQ(form->Document().Record().Name, "Li") << "leaving the editor raised the flag before collecting";
  EXPECT_FALSE(form->Document().Templates().FNeedPrepare[1]);

  const rp::TRmspbRecord before = form->Document().Record();
  // Going back to editing changes the view only. The shown report stays Front and nothing is
  // collected.
  Find<QTabWidget>("bsSkinPageControl1")->setCurrentWidget(Find<QWidget>("bsSkinTabSheetEdit"));
  EXPECT_EQ(form->Document().View(), report::ViewMode::Edit);
  EXPECT_EQ(form->Document().ShownReport(), report::ViewMode::Front) << "the report of the preview shown last stays";
  EXPECT_TRUE(Find<QToolButton>("bsSkinSpeedButtonPrintReport")->isHidden());
  EXPECT_EQ(form->Document().Record(), before);
}

// The name memo of the filled front report carries the typed name, and filling raises no error.
TEST_F(StartUpTest, APreviewTabFillsItsReportFromTheRecord) {
  TypeInto(Find<QLineEdit>("cxTextEditName"), QStringLiteral("Li"));
  Find<QTabWidget>("bsSkinPageControl1")->setCurrentWidget(Find<QWidget>("bsSkinTabSheetZM"));
  auto* name = dynamic_cast<const report::MemoView*>(form->Document().Filled(report::ViewMode::Front).FindObject(QStringLiteral("frxDBDatasetMainA0101")));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->Text, QStringLiteral("Li"));
  EXPECT_TRUE(dialogs->errors.isEmpty()) << U8(dialogs->errors.join(QStringLiteral("\n")));
}

// Visiting the back tab makes Back the last shown report before returning to editing.
TEST_F(StartUpTest, ThePaperSwitchInTheEditingViewReloadsTheTemplatesAndKeepsTheView) {
  Find<QTabWidget>("bsSkinPageControl1")->setCurrentWidget(Find<QWidget>("bsSkinTabSheetBM"));
  Find<QTabWidget>("bsSkinPageControl1")->setCurrentWidget(Find<QWidget>("bsSkinTabSheetEdit"));
  ASSERT_FALSE(form->Document().Templates().FNeedPrepare[2]);
  auto nameWidth = [this] { return form->Document().Filled(report::ViewMode::Front).FindObject(QStringLiteral("frxDBDatasetMainA0101"))->Width; };
  const double a4Width = nameWidth();
  // The paper switch loads the B5 templates, so the front name memo becomes narrower. The view and
  // the shown report are kept, and all three modes need a build again. Switching back gives
  // exactly the A4 width.
  Click(Find<QCheckBox>("bsSkinCheckRadioBoxPageA4"));
  EXPECT_EQ(form->Document().PaperKind(), report::Paper::B5);
  EXPECT_EQ(Find<QCheckBox>("bsSkinCheckRadioBoxPageA4")->text(), QStringLiteral("B5 页面"));
  EXPECT_LT(nameWidth(), a4Width) << "the front page now has the B5 template";
  EXPECT_EQ(form->Document().View(), report::ViewMode::Edit);
  EXPECT_EQ(form->Document().ShownReport(), report::ViewMode::Back) << "the report of the preview shown last";
  for (int mode = 1; mode <= 3; ++mode) EXPECT_TRUE(form->Document().Templates().FNeedPrepare[mode]) << mode;
  Click(Find<QCheckBox>("bsSkinCheckRadioBoxPageA4"));
  EXPECT_EQ(Find<QCheckBox>("bsSkinCheckRadioBoxPageA4")->text(), QStringLiteral("A4 页面"));
  EXPECT_EQ(nameWidth(), a4Width);
}

// With mirroring on, the back page's left margin is the layout's right margin. Unchecking the box
// refills the report with the equal margin on both sides.
TEST_F(StartUpTest, TheMarginsSwitchRefillsTheCurrentReport) {
  Find<QTabWidget>("bsSkinPageControl1")->setCurrentWidget(Find<QWidget>("bsSkinTabSheetBM"));
  // Each fill makes a new filled report: its page is looked up again after the switch.
  auto page = [this]() -> const report::ReportPage& {
    return form->Document().Filled(report::ViewMode::Back).Page(1);
  };
  EXPECT_EQ(page().LeftMargin, form->Document().Layout().FRightMarginA4) << "mirrored: the back page swaps the sides";
  Click(Find<QCheckBox>("bsSkinCheckRadioBoxPageSize"));
  EXPECT_EQ(page().LeftMargin, form->Document().Layout().FEqualMarginA4);
  EXPECT_EQ(page().RightMargin, form->Document().Layout().FEqualMarginA4);
}

// The editing pages keep a fixed width of 775 and are centred. At a window width of 700 the tab is
// narrower than 775, so x becomes negative: a 600 tab gives (600 − 775) / 2 = −87.
TEST_F(StartUpTest, TheEditingPagesStayCentredAndOverhangWhenNarrow) {
  for (int width : {1366, 700}) {
    form->resize(width, 700);
    QApplication::processEvents();
    const int tab = Find<QWidget>("bsSkinTabSheetEdit")->width();
    EXPECT_EQ(Find<QTabWidget>("bsSkinPageControlEdit")->width(), 775);
    EXPECT_EQ(Find<QTabWidget>("bsSkinPageControlEdit")->x(), (tab - 775) / 2) << width;
    EXPECT_EQ(Find<QTabWidget>("bsSkinPageControlEdit")->y(), 0);
    EXPECT_EQ(Find<QTabWidget>("bsSkinPageControlEdit")->height(), Find<QWidget>("bsSkinTabSheetEdit")->height());
  }
  EXPECT_LT(Find<QTabWidget>("bsSkinPageControlEdit")->x(), 0);
}

// Editor geometries inside their pages, and the name editor's font as designed.
TEST_F(StartUpTest, EditorsSitWhereTheFormHasThem) {
  const struct {
    const char* name;
    QRect geometry;
  } cases[] = {
      {"cxTextEditName", QRect(88, 14, 120, 21)},    {"cxComboBoxJKZK", QRect(477, 65, 120, 21)},
      {"cxMemoRDSJ", QRect(88, 64, 120, 24)},        {"cxTextEditSXZYTC", QRect(280, 93, 316, 21)},
      {"cxTextEditZZXWXX", QRect(280, 198, 316, 21)}, {"cxTextEditNMZW", QRect(72, 64, 689, 21)},
      {"bsSkinPanelPhoto", QRect(604, 8, 167, 209)}, {"cxComboBoxNmrLY", QRect(106, 33, 255, 21)},
      {"cxTextEditTBR", QRect(432, 33, 81, 21)},      {"cxDateEditCBDate", QRect(612, 34, 121, 21)},
      {"cxRichEditCBDWYJ", QRect(106, 61, 631, 43)},
  };
  for (const auto& c : cases) EXPECT_EQ(Find<QWidget>(c.name)->geometry(), c.geometry) << c.name;
  EXPECT_EQ(Find<QLineEdit>("cxTextEditName")->font().family(), QStringLiteral("宋体"));
  EXPECT_EQ(Find<QLineEdit>("cxTextEditName")->font().pixelSize(), 14);
}

// The translations from DevLocal.ini reach Qt's own texts, such as the context menu and the
// message box buttons. A source text the file lacks comes back unchanged.
TEST_F(StartUpTest, DevLocalTranslatesTheEditorsBuiltInTexts) {
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("撤消(&U)"));
  EXPECT_EQ(QCoreApplication::translate("QWidgetTextControl", "Select All"), QStringLiteral("全选"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("是(&Y)"));
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "not in the file"), QStringLiteral("not in the file"));
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

// form.reset() destroys the first window before a new one is built on a folder without
// DevLocal.ini. There is exactly one error, and start-up still shows the window with the photo and
// the family grid headers.
TEST_F(StartUpTest, AMissingDevLocalIsReportedAndStartUpGoesOn) {
  QTemporaryDir folder;
  ASSERT_TRUE(QFile::copy(BuildDir() + QStringLiteral("/NonPhoto.Jpg"), folder.filePath(QStringLiteral("NonPhoto.Jpg"))));
  form.reset();
  CreateForm(report::ProgramPaths::ForFolder(folder.path()));
  ASSERT_EQ(dialogs->errors.size(), 1);
  EXPECT_TRUE(dialogs->errors[0].startsWith(QStringLiteral("无法打开文件"))) << U8(dialogs->errors[0]);
  EXPECT_TRUE(dialogs->errors[0].contains(QStringLiteral("DevLocal.ini")));
  EXPECT_EQ(form->Document().View(), report::ViewMode::Edit) << "the window was shown";
  EXPECT_FALSE(Find<ui::TPhotoBox>("AdvPicture1")->IsEmpty());
  EXPECT_EQ(Find<ui::TFamilyGrid>("AdvStringGrid1")->Cells(5, 0), QStringLiteral("工作单位及职务"));
}

// Without NonPhoto.Jpg the picture stays empty and no error is raised.
TEST_F(StartUpTest, AMissingDefaultPhotoLeavesThePictureEmptyWithoutAMessage) {
  QTemporaryDir folder;
  ASSERT_TRUE(QFile::copy(BuildDir() + QStringLiteral("/DevLocal.ini"), folder.filePath(QStringLiteral("DevLocal.ini"))));
  form.reset();
  CreateForm(report::ProgramPaths::ForFolder(folder.path()));
  EXPECT_TRUE(Find<ui::TPhotoBox>("AdvPicture1")->IsEmpty());
  EXPECT_TRUE(dialogs->errors.isEmpty()) << U8(dialogs->errors.join(QStringLiteral("\n")));
}

// The panel is 257 wide when open and under 40 when collapsed with its tree hidden. A second click
// restores exactly the open width.
TEST_F(StartUpTest, TheLeftPanelCollapsesSidewaysAndOpensAgain) {
  auto* roll = Find<QToolButton>("bsSkinExPanel1Roll");
  const int open = Find<QWidget>("bsSkinExPanel1")->width();
  EXPECT_EQ(open, 257);
  Click(roll);
  EXPECT_FALSE(Find<QTreeView>("JamShellTree1")->isVisible());
  EXPECT_LT(Find<QWidget>("bsSkinExPanel1")->width(), 40);
  Click(roll);
  EXPECT_TRUE(Find<QTreeView>("JamShellTree1")->isVisible());
  EXPECT_EQ(Find<QWidget>("bsSkinExPanel1")->width(), open);
}

TEST_F(StartUpTest, TheExitButtonClosesTheWindow) {
  Click(Find<QPushButton>("bsSkinButton3"));
  EXPECT_FALSE(form->isVisible());
}

// The box names the path and says in Chinese why it cannot be opened, without the system's
// English words.
TEST_F(StartUpTest, ACommandLinePathThatCannotBeReadIsReported) {
  // QFile::link makes the link even though its target does not exist, so link.LRM is a link that
  // points at nothing.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.LRM")));
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone.LRM")), dir.filePath(QStringLiteral("link.LRM"))));
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"nowhere.LRM", "文件不存在（可能已被移动、改名或删除）。"},
      {"no/such/folder/x.LRM", "文件所在的文件夹不存在。"},
      {"folder.LRM", "这是一个文件夹，不是任免审批表文件。"},
      {"link.LRM", "这是一个快捷方式，它指向的文件已不存在。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Errors are cleared for each case, so each case must raise exactly one error of its own.
    dialogs->errors.clear();
    const QString path = dir.filePath(QString::fromUtf8(c.name));
    form->OpenFromCommandLine(path);
    ASSERT_EQ(dialogs->errors.size(), 1);
    // The box text is "无法打开 ", then the native path, a newline and the Chinese reason. No document
    // is opened.
    EXPECT_EQ(dialogs->errors[0], QStringLiteral("无法打开 %1\n%2").arg(QDir::toNativeSeparators(path), QString::fromUtf8(c.reason)));
    EXPECT_TRUE(form->Document().FileName().isEmpty());
  }
}

}  // namespace
}  // namespace gui_test
