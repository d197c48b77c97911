// The folder tree's 生成花名册… command: a small folder of forms (one that cannot be read) listed
// into the file the export dialog names, read back, and the message that reports the result.

#include <QAction>
#include <QDir>
#include <QFileSystemModel>
#include <QMenu>
#include <QTimer>
#include <QTreeView>

#include "support/csv_rows.h"
#include "support/export_dialogs.h"

namespace gui_test {
namespace {

using Rows = std::vector<QStringList>;

// The records of a CSV file written as the roster writes it: UTF-8 with a byte-order mark, fields
// quoted where needed, rows ending with CR LF.
Rows ParseCsv(const QByteArray& bytes) {
  QString text = QString::fromUtf8(bytes);
  // Drops a leading U+FEFF, if the decoded text has one, so that the first header cell compares
  // equal to 序号 rather than carrying the mark.
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return testsupport::ReadCsvRows(text);
}

// Each test gets a forms folder holding a sub folder, plus a separate empty folder. It also gets a
// stub export dialog whose queued answers the roster command uses up in order.
class RosterCommandTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    // The pointer kept here is the one the tests load with save-dialog answers and encoding
    // choices before each RunRoster.
    exportDialogs = UseDialogs(std::make_unique<ExportDialogs>());
    // mkpath makes forms and forms/sub in one call, so WriteForm can take names such as sub/b.lrm.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("forms/sub")));
    // A folder with no forms in it, used for the case where there is nothing to list.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("empty")));
  }

  QString Forms() const { return dir.filePath(QStringLiteral("forms")); }

  // Writes a record with only 姓名 and 出生年月 set, both GBK-encoded, under the forms folder; the birth
  // text is written as given, so values that are not year-months such as 不详 reach the roster.
  void WriteForm(const QString& name, const char* person, const char* birth) {
    rp::TRmspbRecord record;
    record.Name = rp::Gbk(person);
    record.Csny = rp::Gbk(birth);
    rp::WriteLrmRecord(Local(Forms() + QLatin1Char('/') + name), record);
  }

  // Makes `path` the current item of the folder tree.
  void Select(const QString& path) {
    auto* model = Find<QFileSystemModel>("JamShellModel");
    // The index is invalid for a path the model does not hold; an ASSERT inside this void helper
    // returns only from Select, and the test then carries on.
    const QModelIndex index = model->index(path);
    ASSERT_TRUE(index.isValid());
    Find<QTreeView>("JamShellTree1")->setCurrentIndex(index);
  }

  void RunRoster(const QString& folder) {
    Select(folder);
    Find<QAction>("actionRoster")->trigger();
    // Lets queued work from the triggered command run before the test checks files and dialogs.
    QApplication::processEvents();
  }

  ExportDialogs* exportDialogs = nullptr;
};

TEST_F(RosterCommandTest, ListsEveryFormOfTheFolderIntoTheCsvAndNamesTheOneThatCannotBeRead) {
  WriteForm(QStringLiteral("a.LRM"), "张三", "1965.8");
  WriteForm(QStringLiteral("sub/b.lrm"), "李四", "不详");
  // A symbolic link to a file that does not exist, so broken.LRM is found in the folder but cannot
  // be read.
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("moved-away.LRM")), Forms() + QStringLiteral("/broken.LRM")));
  // No extension given: the filter chosen adds it.
  const QString out = dir.filePath(QStringLiteral("roster"));
  // Each queued answer is a path and the filter chosen; this path has no extension, so the CSV
  // filter decides it and the file read below is roster.csv.
  exportDialogs->exportFiles = {{out, QStringLiteral("CSV 文件（逗号分隔） (*.csv)")}};
  exportDialogs->choices = {0};  // UTF-8

  RunRoster(Forms());

  EXPECT_TRUE(exportDialogs->exportFiles.empty()) << "the save dialog was asked";
  // The offered name is the folder's name followed by 花名册.xlsx, so the workbook is the default
  // even though CSV is chosen here.
  EXPECT_EQ(exportDialogs->exportOffers, QStringList{QStringLiteral("生成花名册|forms 花名册.xlsx")});
  ASSERT_EQ(exportDialogs->choiceQuestions.size(), 1);
  EXPECT_TRUE(exportDialogs->choiceQuestions[0].contains(QStringLiteral("GBK"))) << "the encoding is asked";
  const Rows rows = ParseCsv(ReadBytes(out + QStringLiteral(".csv")));
  ASSERT_EQ(rows.size(), 4u) << "the header and one row per form";
  EXPECT_EQ(rows[0].first(), QStringLiteral("序号"));
  EXPECT_EQ(rows[0].last(), QStringLiteral("文件"));
  struct Expected {
    const char* number;
    const char* name;  // the start of 姓名
    const char* birth;  // the start of 出生年月
    const char* file;
  };
  // Rows come in the order a.LRM, broken.LRM, sub/b.lrm. Birth 1965.8 is listed as 1965.08, 不详
  // stays as written, and an unreadable form's 姓名 cell starts with 无法读取：.
  const Expected expected[] = {
      {"1", "张三", "1965.08", "a.LRM"},
      {"2", "无法读取：", "", "broken.LRM"},
      {"3", "李四", "不详", "sub/b.lrm"},
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].file);
    // i + 1 skips the header row; row[1] is 姓名 and row[3] is 出生年月, and only their starts are
    // compared.
    const QStringList& row = rows[static_cast<size_t>(i) + 1];
    ASSERT_EQ(row.size(), rows[0].size());
    EXPECT_EQ(row[0], QString::fromUtf8(expected[i].number));
    const QString name = QString::fromUtf8(expected[i].name);
    const QString birth = QString::fromUtf8(expected[i].birth);
    EXPECT_EQ(row[1].left(name.size()), name);
    EXPECT_EQ(row[3].left(birth.size()), birth);
    EXPECT_EQ(row.last(), QString::fromUtf8(expected[i].file));
  }
  // A failure is not reported as a plain success: the error box names the file that failed.
  ASSERT_EQ(dialogs->errors.size(), 1);
  // One error box carries both the count with the unreadable file and the birth value that is not
  // a year-month.
  const QString message = dialogs->errors.first();
  EXPECT_TRUE(message.contains(QStringLiteral("共列出 3 份任免审批表"))) << U8(message);
  EXPECT_TRUE(message.contains(QStringLiteral("其中 1 份无法读取"))) << U8(message);
  EXPECT_TRUE(message.contains(QStringLiteral("broken.LRM"))) << U8(message);
  EXPECT_TRUE(message.contains(QStringLiteral("“不详” 不是年月"))) << U8(message);
  // Once an error is shown, no separate info box reports the result.
  EXPECT_TRUE(dialogs->infos.isEmpty());
}

TEST_F(RosterCommandTest, ACsvRosterIsWrittenInTheEncodingChosen) {
  WriteForm(QStringLiteral("a.LRM"), "张三", "1965.8");
  const QString out = dir.filePath(QStringLiteral("roster-gbk.csv"));
  exportDialogs->exportFiles = {{out, QString()}};
  exportDialogs->choices = {1};  // GBK
  RunRoster(Forms());
  EXPECT_TRUE(ReadBytes(out).startsWith("\xD0\xF2\xBA\xC5,\xD0\xD5\xC3\xFB,")) << "序号,姓名, in GBK";

  exportDialogs->exportFiles = {{dir.filePath(QStringLiteral("never.csv")), QString()}};
  // Cancelling the encoding question writes nothing even though a save path was already given.
  exportDialogs->choices = {-1};  // the encoding question cancelled
  RunRoster(Forms());
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("never.csv"))));
}

TEST_F(RosterCommandTest, WritesAWorkbookAndReportsTheCountWhenEveryFormIsRead) {
  WriteForm(QStringLiteral("a.LRM"), "张三", "1965.08");
  WriteForm(QStringLiteral("sub/b.LRM"), "李四", "1973.05");
  const QString out = dir.filePath(QStringLiteral("花名册.xlsx"));
  // The name ends in .xlsx while the filter says CSV; since the name's extension decides, no .csv
  // is appended and a workbook is written.
  exportDialogs->exportFiles = {{out, QStringLiteral("CSV 文件（逗号分隔） (*.csv)")}};  // the name's extension wins

  RunRoster(Forms());

  EXPECT_TRUE(ReadBytes(out).startsWith("PK")) << "a workbook (a zip archive)";
  EXPECT_FALSE(QFile::exists(out + QStringLiteral(".csv")));
  EXPECT_TRUE(dialogs->errors.isEmpty()) << U8(dialogs->errors.join(QLatin1Char('\n')));
  ASSERT_EQ(dialogs->infos.size(), 1);
  EXPECT_TRUE(dialogs->infos.first().contains(QStringLiteral("共列出 2 份任免审批表"))) << U8(dialogs->infos.first());
  EXPECT_FALSE(dialogs->infos.first().contains(QStringLiteral("无法读取")));
}

TEST_F(RosterCommandTest, WritesNothingForAFolderWithoutFormsACancelOrAnUnknownExtension) {
  WriteForm(QStringLiteral("a.LRM"), "张三", "1965.08");

  // A folder without forms reports 没有任免审批表 before any save dialog is opened, so the queued answers
  // are left unused.
  RunRoster(dir.filePath(QStringLiteral("empty")));  // no dialog is asked
  ASSERT_EQ(dialogs->infos.size(), 1);
  EXPECT_TRUE(dialogs->infos.first().contains(QStringLiteral("没有任免审批表"))) << U8(dialogs->infos.first());

  // An empty path stands for the save dialog being cancelled; the queue being empty afterwards
  // shows that the dialog was asked.
  exportDialogs->exportFiles = {{QString(), QString()}};
  RunRoster(Forms());
  EXPECT_TRUE(exportDialogs->exportFiles.empty());

  // An extension that is neither .xlsx nor .csv is refused with an error that names both, whatever
  // filter was picked.
  const QString out = dir.filePath(QStringLiteral("roster.txt"));
  exportDialogs->exportFiles = {{out, QStringLiteral("Excel 工作簿 (*.xlsx)")}};
  RunRoster(Forms());
  EXPECT_FALSE(QFile::exists(out));
  ASSERT_EQ(dialogs->errors.size(), 1);
  EXPECT_TRUE(dialogs->errors.first().contains(QStringLiteral(".xlsx 或 .csv"))) << U8(dialogs->errors.first());
  // QDir::Files leaves out the forms and empty folders, so any roster or stray file written in the
  // test directory would be counted here.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0) << "nothing written beside the folders";
}

TEST_F(RosterCommandTest, TheTreeMenuOffersTheCommandForFoldersOnly) {
  WriteForm(QStringLiteral("a.LRM"), "张三", "1965.08");
  auto* tree = Find<QTreeView>("JamShellTree1");
  auto* model = Find<QFileSystemModel>("JamShellModel");
  tree->setRootIndex(model->index(Forms()));
  // QFileSystemModel loads rows in the background; QTRY_COMPARE waits until a.LRM and sub are both
  // there.
  QTRY_COMPARE(model->rowCount(model->index(Forms())), 2);  // a.LRM and sub

  struct MenuCase {
    const char* item;
    bool enabled;
  };
  for (const MenuCase& c : {MenuCase{"sub", true}, MenuCase{"a.LRM", false}}) {
    SCOPED_TRACE(c.item);
    const QString path = Forms() + QLatin1Char('/') + QString::fromUtf8(c.item);
    QApplication::processEvents();  // the model's rows are sorted once loaded
    const QModelIndex index = model->index(path);
    ASSERT_TRUE(index.isValid());
    QStringList shown;
    QList<bool> enabled;
    // The zero-delay timer runs once events are processed while the menu is open; it records each
    // action's text and state, then closes the menu. If no FolderMenu exists, shown stays empty
    // and the checks below fail.
    QTimer::singleShot(0, [&] {
      auto* menu = tree->findChild<QMenu*>(QStringLiteral("FolderMenu"));
      if (!menu) return;
      EXPECT_EQ(QApplication::activePopupWidget(), menu) << "the menu is open";
      for (QAction* action : menu->actions()) {
        shown << action->text();
        enabled << action->isEnabled();
      }
      menu->close();
    });
    emit tree->customContextMenuRequested(tree->visualRect(index).center());
    // The folder's commands: its roster and the check of its forms; printing takes a form too.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("生成花名册…"), QStringLiteral("检查表格"), QStringLiteral("打印正反面…"),
                                  QStringLiteral("导出 PDF…"), QStringLiteral("逐份导出 PDF…")}));
    // The first two actions, 生成花名册… and 检查表格, are enabled only for a folder; the printing and PDF
    // actions stay enabled for a form as well.
    EXPECT_EQ(enabled, (QList<bool>{c.enabled, c.enabled, true, true, true}));
    EXPECT_EQ(model->filePath(tree->currentIndex()), path) << "the item under the pointer is the one acted on";
  }
}

}  // namespace
}  // namespace gui_test
