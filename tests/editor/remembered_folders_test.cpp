// Dialogs that remember: each kind of file dialog starts in the folder last used for that kind
// (kept between runs), a new form is saved beside the form opened last, and the folder tree
// starts at the home folder and follows the form opened last.

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTimer>
#include <QTreeView>

#include <functional>

#include "editor/folder_memory.h"
#include "support/main_form_fixture.h"

namespace gui_test {
namespace {

// Runs `open` (which opens one file dialog) and returns the folder the dialog started in and the
// file name it offered; the dialog is cancelled.
std::pair<QString, QString> StartOf(const std::function<void()>& open) {
  std::pair<QString, QString> start;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    start.first = dialog->directory().absolutePath();
    const QStringList selected = dialog->selectedFiles();
    start.second = selected.isEmpty() ? QString() : QFileInfo(selected.front()).fileName();
    dialog->reject();
  });
  poll.start(20);
  open();
  return start;
}

TEST(FolderMemory, KeepsTheLastFolderOfEachKindBetweenRuns) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("forms")) && QDir(dir.path()).mkpath(QStringLiteral("photos")));
  const QString settings = dir.filePath(QStringLiteral("folders.ini"));
  {
    ui::FolderMemory memory(settings);
    EXPECT_EQ(memory.Folder(ui::FileKind::Form), QString());
    memory.Remember(ui::FileKind::Form, dir.filePath(QStringLiteral("forms/甲.LRM")));
    memory.Remember(ui::FileKind::Picture, dir.filePath(QStringLiteral("photos/p.jpg")));
    memory.Remember(ui::FileKind::Export, QString());  // nothing chosen: nothing remembered
  }
  ui::FolderMemory later(settings);
  EXPECT_EQ(later.Folder(ui::FileKind::Form), dir.filePath(QStringLiteral("forms")));
  EXPECT_EQ(later.Folder(ui::FileKind::Picture), dir.filePath(QStringLiteral("photos")));
  EXPECT_EQ(later.Folder(ui::FileKind::Export), QString());
  ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("photos"))).removeRecursively());
  EXPECT_EQ(later.Folder(ui::FileKind::Picture), QString()) << "a folder that is gone is not offered";
}

class RememberedFoldersTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    for (const char* sub : {"forms", "photos", "exports"}) ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromLatin1(sub)));
    settings = dir.filePath(QStringLiteral("folders.ini"));
    form->SetDialogs(std::make_unique<ui::QtDialogs>(settings));
  }
  void TearDown() override {
    form->SetDialogs(nullptr);
    MainFormTest::TearDown();
  }
  QString Sub(const char* name) { return dir.filePath(QString::fromUtf8(name)); }
  QString TreePath() {
    auto* tree = form->findChild<QTreeView*>(QStringLiteral("JamShellTree1"));
    auto* model = form->findChild<QFileSystemModel*>(QStringLiteral("JamShellModel"));
    return model->filePath(tree->currentIndex());
  }
  QString settings;
};

TEST_F(RememberedFoldersTest, EachDialogStartsWhereItsKindOfFileWasUsedLast) {
  ui::Dialogs& dialogs = form->dialogs();
  QWidget* parent = form.get();
  EXPECT_EQ(StartOf([&] { dialogs.ChooseFileToSave(parent); }).first, QDir::homePath()) << "at first, the home folder";

  // A form opened from the tree: a new form's save dialog starts beside it, so do photos and
  // exports until they have folders of their own.
  form->OpenDocument(WriteDocument(QStringLiteral("forms/甲.LRM"), rp::TRmspbRecord{}));
  EXPECT_EQ(StartOf([&] { dialogs.ChooseFileToSave(parent); }).first, Sub("forms"));
  EXPECT_EQ(StartOf([&] { dialogs.ChoosePictureToOpen(parent); }).first, Sub("forms"));
  dialogs.RememberFile(ui::FileKind::Picture, Sub("photos/p.jpg"));
  dialogs.RememberFile(ui::FileKind::Export, Sub("exports/x.pdf"));
  EXPECT_EQ(StartOf([&] { dialogs.ChoosePictureToSave(parent); }).first, Sub("photos"));
  EXPECT_EQ(StartOf([&] { dialogs.ChooseExportFile(parent, QStringLiteral("PDF 文件 (*.pdf)"), nullptr); }).first,
            Sub("exports"));

  // The designer's save-as starts at the template's own file.
  const QString front = BuildDir() + QStringLiteral("/Data/RMSPBA_A4.fr3");
  const auto templateStart = StartOf([&] { dialogs.ChooseTemplateToSave(parent, front); });
  EXPECT_EQ(templateStart.first, BuildDir() + QStringLiteral("/Data"));
  EXPECT_EQ(templateStart.second, QStringLiteral("RMSPBA_A4.fr3"));

  // Kept between runs.
  ui::QtDialogs nextRun(settings);
  EXPECT_EQ(StartOf([&] { nextRun.ChooseFileToOpen(parent, QStringLiteral("干部任免审批表 (*.LRM)")); }).first,
            Sub("forms"));
  EXPECT_EQ(StartOf([&] { nextRun.ChoosePictureToOpen(parent); }).first, Sub("photos"));
}

TEST_F(RememberedFoldersTest, TheFolderTreeStartsAtHomeAndFollowsTheFormOpenedLast) {
  EXPECT_TRUE(QTest::qWaitFor([&] { return TreePath() == QDir::homePath(); }, 5000)) << U8(TreePath());
  const QString opened = WriteDocument(QStringLiteral("forms/乙.LRM"), rp::TRmspbRecord{});
  form->OpenDocument(opened);
  EXPECT_TRUE(QTest::qWaitFor([&] { return TreePath() == opened; }, 5000)) << U8(TreePath());
}

}  // namespace
}  // namespace gui_test
