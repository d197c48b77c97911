// The folder tree does not jump while the user browses: a form opened in a folder the tree has not
// listed yet is shown when that folder has loaded, unless the user has meanwhile clicked, typed or
// scrolled in the tree; then the tree stays where the user took it.

#include <QDir>
#include <QFileSystemModel>
#include <QScrollBar>
#include <QTreeView>
#include <QWheelEvent>

#include <functional>

#include "support/main_form_fixture.h"

namespace gui_test {
namespace {

class FolderTreeBrowsingTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    tree = form->findChild<QTreeView*>(QStringLiteral("JamShellTree1"));
    model = form->findChild<QFileSystemModel*>(QStringLiteral("JamShellModel"));
    ASSERT_TRUE(tree && model);
    form->resize(1000, 700);
    form->show();
    // Many siblings: the tree scrolls, and listing the form's folder takes long enough that the
    // user acts before it has loaded.
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("folder%1").arg(i, 2, 10, QLatin1Char('0'))));
    connect = QObject::connect(model, &QFileSystemModel::directoryLoaded, [this](const QString& folder) {
      if (QDir::cleanPath(folder) == formFolder) formFolderLoaded = true;
    });
    // The tree shows the temporary folder with its sixty sub-folders, fully listed.
    const QModelIndex top = model->index(dir.path());
    tree->scrollTo(top);
    tree->expand(top);
    model->fetchMore(top);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(top) >= 60; }, 10000)) << model->rowCount(top) << " " << U8(model->filePath(top));
  }
  void TearDown() override {
    QObject::disconnect(connect);
    MainFormTest::TearDown();
  }
  QString Current() const { return model->filePath(tree->currentIndex()); }
  // A form in a new folder with thousands of other files, which the tree has not listed yet.
  QString FormInNewFolder(int n) {
    formFolder = dir.filePath(QStringLiteral("deep%1/er/still").arg(n));
    EXPECT_TRUE(QDir().mkpath(formFolder));
    for (int i = 0; i < 3000; ++i) {
      QFile file(formFolder + QStringLiteral("/%1.txt").arg(i));
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }
    return WriteDocument(QStringLiteral("deep%1/er/still/甲.LRM").arg(n), rp::TRmspbRecord{});
  }

  QTreeView* tree = nullptr;
  QFileSystemModel* model = nullptr;
  QMetaObject::Connection connect;
  QString formFolder;
  bool formFolderLoaded = false;
};

struct BrowsingCase {
  const char* what;
  // Acts on the tree as the user would; returns what must still hold once the form's folder has
  // loaded, as a description of the tree's state.
  std::function<QString(QTreeView*, QFileSystemModel*, const QString& root)> act;
};

QString ClickOn(QTreeView* tree, QFileSystemModel* model, const QString& path) {
  const QModelIndex index = model->index(path);
  tree->scrollTo(index);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  return QStringLiteral("current ") + model->filePath(tree->currentIndex());
}

// From a folder of the test's own: the item below one in the temporary folder's top level may be
// another program's, gone by the time the form's folder has loaded.
QString PressDown(QTreeView* tree, QFileSystemModel* model, const QString& root) {
  tree->setFocus();
  tree->setCurrentIndex(model->index(root + QStringLiteral("/folder10")));
  QTest::keyClick(tree, Qt::Key_Down);
  return QStringLiteral("current ") + model->filePath(tree->currentIndex());
}

QString Wheel(QTreeView* tree, QFileSystemModel*, const QString&) {
  tree->verticalScrollBar()->setValue(0);  // a reveal scrolls it away from the top again
  const QPoint at = tree->viewport()->rect().center();
  QWheelEvent wheel(at, tree->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(tree->viewport(), &wheel);
  return QStringLiteral("scrolled to %1").arg(tree->verticalScrollBar()->value());
}

TEST_F(FolderTreeBrowsingTest, TheTreeStaysWhereTheUserTookItWhileTheFormsFolderLoads) {
  const BrowsingCase cases[] = {
      {"click on another folder",
       [](QTreeView* t, QFileSystemModel* m, const QString& root) { return ClickOn(t, m, root + QStringLiteral("/folder03")); }},
      {"arrow key", PressDown},
      {"mouse wheel", Wheel},
  };
  int n = 0;
  for (const BrowsingCase& c : cases) {
    SCOPED_TRACE(c.what);
    const QString opened = FormInNewFolder(n++);
    formFolderLoaded = false;
    form->OpenDocument(opened);
    const QString state = c.act(tree, model, dir.path());
    const bool loadedAfterTheUserActed = !formFolderLoaded;
    ASSERT_TRUE(QTest::qWaitFor([&] { return formFolderLoaded; }, 10000));
    QTest::qWait(100);
    const QString after = state.startsWith(QStringLiteral("current"))
                              ? QStringLiteral("current ") + Current()
                              : QStringLiteral("scrolled to %1").arg(tree->verticalScrollBar()->value());
    EXPECT_EQ(U8(after), U8(state));
    EXPECT_TRUE(loadedAfterTheUserActed) << "the folder loaded before the user acted: nothing was tested";
  }
}

}  // namespace
}  // namespace gui_test
