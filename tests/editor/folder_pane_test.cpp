// The folder pane on its own, without the main window: it shows a form it is asked to reveal once
// the form's folder has loaded, asks for a form to be opened on a double click (and for nothing
// on a folder), and writes the roster of the folder chosen in its tree.

#include "editor/mainwindow/folder_pane.h"

#include <QAction>
#include <QDir>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTreeView>

#include "support/export_dialogs.h"

namespace gui_test {
namespace {

class FolderPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("forms/sub")));
    pane = std::make_unique<ui::FolderPane>(dialogs);
    pane->resize(300, 600);
    pane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
  }

  QString WriteForm(const QString& name, const char* person) {
    rp::TRmspbRecord record;
    record.Name = rp::Gbk(person);
    const QString path = dir.filePath(name);
    rp::WriteLrmRecord(Local(path), record);
    return path;
  }

  // Reveals `path` and waits until the tree shows it as the current item.
  void RevealAndWait(const QString& path) {
    pane->Reveal(path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->Model()->filePath(pane->Tree()->currentIndex()) == path; }, 10000))
        << U8(pane->Model()->filePath(pane->Tree()->currentIndex()));
  }

  QTemporaryDir dir;
  ExportDialogs dialogs;
  std::unique_ptr<ui::FolderPane> pane;
};

TEST_F(FolderPaneTest, ADoubleClickOnARevealedFormAsksForItAndOnAFolderForNothing) {
  const QString form = WriteForm(QStringLiteral("forms/sub/甲.lrm"), "甲");
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("forms/e.LRM")));
  QSignalSpy requests(pane.get(), &ui::FolderPane::openRequested);
  struct Case {
    QString path;
    QStringList requested;
  };
  const Case cases[] = {
      {form, {form}},
      {dir.filePath(QStringLiteral("forms/e.LRM")), {}},  // a folder, whatever its name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.path));
    requests.clear();
    RevealAndWait(c.path);
    QTreeView* tree = pane->Tree();
    const QRect item = tree->visualRect(tree->currentIndex());
    ASSERT_TRUE(item.isValid()) << "scrolled into view";
    // A double click as the window system delivers it: press, release, then the double click.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, item.center());
    QStringList requested;
    for (const QList<QVariant>& r : requests) requested << r.at(0).toString();
    EXPECT_EQ(requested, c.requested);
  }
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(FolderPaneTest, TheRosterCommandListsTheFormsOfTheChosenFolder) {
  WriteForm(QStringLiteral("forms/a.LRM"), "张三");
  WriteForm(QStringLiteral("forms/sub/b.LRM"), "李四");
  const QString out = dir.filePath(QStringLiteral("roster.csv"));
  dialogs.exportFiles = {{out, QStringLiteral("CSV 文件（逗号分隔） (*.csv)")}};
  dialogs.choices = {0};  // UTF-8
  RevealAndWait(dir.filePath(QStringLiteral("forms")));
  ASSERT_EQ(pane->SelectedFolder(), dir.filePath(QStringLiteral("forms")));

  pane->findChild<QAction*>(QStringLiteral("actionRoster"))->trigger();

  const QString csv = QString::fromUtf8(ReadBytes(out));
  EXPECT_TRUE(csv.contains(QStringLiteral("张三")) && csv.contains(QStringLiteral("李四"))) << U8(csv);
  ASSERT_EQ(dialogs.infos.size(), 1);
  EXPECT_TRUE(dialogs.infos.first().contains(QStringLiteral("共列出 2 份任免审批表"))) << U8(dialogs.infos.first());
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(FolderPaneTest, TheRosterCommandWithAFormChosenAsksForAFolderAndWritesNothing) {
  const QString form = WriteForm(QStringLiteral("forms/a.LRM"), "张三");
  RevealAndWait(form);
  EXPECT_TRUE(pane->SelectedFolder().isEmpty());
  pane->findChild<QAction*>(QStringLiteral("actionRoster"))->trigger();
  EXPECT_EQ(dialogs.infos, QStringList{QStringLiteral("请先在左侧选中一个文件夹。")});
  EXPECT_TRUE(dialogs.exportFiles.empty());
}

TEST_F(FolderPaneTest, ASelectionOfFormsAndFoldersStandsForItsFormsInTheTreesOrderEachOnce) {
  const QString a = WriteForm(QStringLiteral("forms/a.LRM"), "甲");
  const QString b = WriteForm(QStringLiteral("forms/b.lrm"), "乙");
  const QString c = WriteForm(QStringLiteral("forms/sub/c.LRM"), "丙");
  RevealAndWait(c);
  RevealAndWait(b);
  const auto top = [this](const QString& path) { return pane->Tree()->visualRect(pane->Model()->index(path)).top(); };
  // The model sorts what it has loaded a moment later.
  ASSERT_TRUE(QTest::qWaitFor([&] { return top(a) < top(b); }, 10000)) << "the tree shows a above b";
  QItemSelectionModel* selection = pane->Tree()->selectionModel();
  // Chosen bottom up: the folder sub (c inside), then b, then a again inside nothing new.
  selection->clearSelection();
  selection->select(pane->Model()->index(b), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  selection->select(pane->Model()->index(dir.filePath(QStringLiteral("forms/sub"))),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  selection->select(pane->Model()->index(c), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  selection->select(pane->Model()->index(a), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_EQ(pane->SelectedForms(), (QStringList{c, a, b})) << "sub (with c) shows above a and b: " << U8(pane->SelectedForms().join(QLatin1Char(' ')));

  QSignalSpy printing(pane.get(), &ui::FolderPane::printRoundRequested);
  selection->clearSelection();
  pane->Tree()->setCurrentIndex(pane->Model()->index(dir.filePath(QStringLiteral("forms"))));
  pane->findChild<QAction*>(QStringLiteral("actionPrintRound"))->trigger();
  ASSERT_EQ(printing.count(), 1);
  EXPECT_EQ(printing.first().first().toStringList(), (QStringList{a, b, c})) << "a folder: its forms, sub-folders included";
}

}  // namespace
}  // namespace gui_test
