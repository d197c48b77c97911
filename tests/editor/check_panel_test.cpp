// The folder tree's 检查表格 command: a folder of three forms (one clean, one without 姓名, one
// whose 出生年月 the fill refuses) listed in the check panel docked at the bottom, one row per
// problem with the summary; the hints of the filling rules listed apart below them; a double click
// on a row opens that form at its field, and at the resume's line for a hint about one.

#include <QAction>
#include <QDate>
#include <QDockWidget>
#include <QFileSystemModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextBlock>
#include <QTreeView>
#include <QTreeWidget>

#include "support/main_form_fixture.h"

namespace gui_test {
namespace {

class CheckPanelTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("forms")));
    // The sample fits every cell of the A4 pages; with its photo and the seven family members
    // every page has rows for, it is a clean form.
    WriteForm("a_clean.LRM", [](rp::TRmspbRecord&) {});
    WriteForm("b_no_name.LRM", [](rp::TRmspbRecord& r) { r.Name.clear(); });
    WriteForm("c_birth.LRM", [](rp::TRmspbRecord& r) { r.Name = rp::Gbk("李四"), r.Csny = rp::Gbk("不详"); });
  }

  QString Forms() const { return dir.filePath(QStringLiteral("forms")); }

  void WriteForm(const char* name, const std::function<void(rp::TRmspbRecord&)>& change) {
    rp::TRmspbRecord record = ReadRecord(FixturePath("render_sample.LRM"));
    for (const rp::FamilyField& f : rp::FamilyFields()) {
      for (std::size_t k = 7; k < static_cast<std::size_t>(rp::kFamilyRows); ++k) (record.*f.member)[k].clear();
    }
    change(record);
    const QString path = Forms() + QLatin1Char('/') + QString::fromLatin1(name);
    rp::WriteLrmRecord(Local(path), record);
    QString photo = path;
    photo.replace(QStringLiteral(".LRM"), QStringLiteral(".pic"));
    ASSERT_TRUE(QFile::copy(FixturePath("render_sample.pic"), photo));
  }

  // 检查表格 on the folder `folder`, as the tree's context menu runs it.
  void RunCheck(const QString& folder) {
    RunFolderCommand(folder, "actionCheckForms");
  }

  // The panel's rows, each as "file|姓名|caption|message".
  QStringList Rows() {
    QStringList rows;
    auto* list = Find<QTreeWidget>("CheckList");
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = list->topLevelItem(i);
      rows << QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join(QLatin1Char('|'));
    }
    return rows;
  }
};

TEST_F(CheckPanelTest, ListsEachProblemOfTheFolderInTheDockedPanelWithTheSummary) {
  const QStringList expected = {
      QStringLiteral("b_no_name.LRM||姓名|未填写"),
      QStringLiteral("c_birth.LRM|李四|出生年月|'不详' 不是 年.月，例如 1985.03"),
  };
  // A second check of the same folder lists the same rows in the same panel, not twice.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    RunCheck(Forms());
    auto* panel = Find<QDockWidget>("CheckPanel");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(form->dockWidgetArea(panel), Qt::BottomDockWidgetArea);
    EXPECT_EQ(form->findChildren<QDockWidget*>(QStringLiteral("CheckPanel")).size(), 1);
    EXPECT_EQ(Rows(), expected) << U8(Rows().join(QLatin1Char('\n')));
    EXPECT_EQ(Find<QLabel>("CheckSummary")->text(), QStringLiteral("共检查 3 份表格，2 份有问题"));
  }
  EXPECT_TRUE(dialogs->errors.isEmpty()) << U8(dialogs->errors.join(QLatin1Char('\n')));
}

TEST_F(CheckPanelTest, ADoubleClickOnARowOpensThatFormWithTheFocusInTheField) {
  RunCheck(Forms());
  auto* list = Find<QTreeWidget>("CheckList");
  ASSERT_EQ(list->topLevelItemCount(), 2);
  QTreeWidgetItem* birth = list->topLevelItem(1);
  ASSERT_EQ(birth->text(2), QStringLiteral("出生年月"));
  list->scrollToItem(birth);
  // A double click as the window system delivers it: press, release, then the double click.
  const QPoint at = list->visualItemRect(birth).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QApplication::processEvents();

  EXPECT_EQ(form->Document().FileName(), Forms() + QStringLiteral("/c_birth.LRM"));
  EXPECT_EQ(form->Document().Record().Name, rp::Gbk("李四"));
  QWidget* editor = Find<QWidget>("cxTextEditCsny");
  QWidget* now = QApplication::focusWidget();
  EXPECT_TRUE(now && (now == editor || editor->isAncestorOf(now)))
      << "focus in " << (now ? U8(now->objectName()) : std::string("nothing"));
  EXPECT_TRUE(editor->isVisible()) << "the editing tab and the editor's inner tab are shown";
  EXPECT_TRUE(dialogs->errors.isEmpty()) << U8(dialogs->errors.join(QLatin1Char('\n')));
}

TEST_F(CheckPanelTest, RuleHintsAreListedApartAndADoubleClickGoesToTheResumeLine) {
  RunCheck(Forms());
  auto* hints = Find<QTreeWidget>("CheckHintList");
  QStringList rows;
  for (int i = 0; i < hints->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = hints->topLevelItem(i);
    rows << QStringList{item->text(0), item->text(2), item->text(3), item->text(4)}.join(QLatin1Char('|'));
  }
  // The sample's resume stops at 2016.07 and its last entry holds another post than 现任职务.
  QStringList expected;
  for (const char* file : {"a_clean.LRM", "b_no_name.LRM", "c_birth.LRM"}) {
    expected << QString::fromUtf8(file) + QStringLiteral("|简历第 28 行|简历至今|最后一条止于 2016.07；应写到现在：“2015.07--”或止于填表月份 %1")
                                              .arg(QDate::currentDate().toString(QStringLiteral("yyyy.MM")))
             << QString::fromUtf8(file) + QStringLiteral("|现任职务|现任职务|“某市委组织部副部长”没有出现在简历最后一条（第 28 行）中");
  }
  EXPECT_EQ(rows, expected) << U8(rows.join(QLatin1Char('\n')));
  EXPECT_EQ(Find<QLabel>("CheckHintSummary")->text(), QStringLiteral("填表规则：3 份表格有 6 条提示（不影响打印）"));
  EXPECT_EQ(Find<QTreeWidget>("CheckList")->topLevelItemCount(), 2) << "the print problems stay in their own list";

  QTreeWidgetItem* resumeHint = hints->topLevelItem(0);
  hints->scrollToItem(resumeHint);
  const QPoint at = hints->visualItemRect(resumeHint).center();
  QTest::mouseClick(hints->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(hints->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QApplication::processEvents();

  EXPECT_EQ(form->Document().FileName(), Forms() + QStringLiteral("/a_clean.LRM"));
  auto* resume = Find<QPlainTextEdit>("cxRichEditGZJL");
  EXPECT_EQ(QApplication::focusWidget(), resume);
  EXPECT_EQ(resume->textCursor().blockNumber(), 27) << "the cursor on line 28";
  EXPECT_TRUE(resume->textCursor().block().text().startsWith(QStringLiteral("2015.07--2016.07")));
  EXPECT_TRUE(dialogs->errors.isEmpty()) << U8(dialogs->errors.join(QLatin1Char('\n')));
}

TEST_F(CheckPanelTest, TheUsersRulesFileGoesFirstAndWhatItCannotUseIsNamed) {
  // The user's own copy switches 现任职务 off and garbles the switch of 简历至今 (kept on).
  const QString user = dir.filePath(QStringLiteral("user"));
  ASSERT_TRUE(QDir().mkpath(user + QStringLiteral("/Data")));
  QFile rules(user + QStringLiteral("/Data/填表规则.ini"));
  ASSERT_TRUE(rules.open(QIODevice::WriteOnly));
  rules.write(QByteArray::fromStdString(rp::Gbk("[现任职务]\r\n启用=否\r\n[简历至今]\r\n启用=也许\r\n")));
  rules.close();
  form.reset();
  CreateForm(report::ProgramPaths::ForFolder(BuildDir(), user + QLatin1Char('/')));

  RunCheck(Forms());
  auto* hints = Find<QTreeWidget>("CheckHintList");
  QStringList ruleNames;
  for (int i = 0; i < hints->topLevelItemCount(); ++i) ruleNames << hints->topLevelItem(i)->text(3);
  EXPECT_EQ(ruleNames, (QStringList{QStringLiteral("简历至今"), QStringLiteral("简历至今"), QStringLiteral("简历至今")}));
  EXPECT_EQ(Find<QLabel>("CheckHintSummary")->text(),
            QStringLiteral("填表规则：3 份表格有 3 条提示（不影响打印）\n规则文件 %1 第 4 行 [简历至今] 启用=也许：应为 是 或 否，仍按默认值 是")
                .arg(QDir::toNativeSeparators(user + QStringLiteral("/Data/填表规则.ini"))));
}

// A family member's problem leads to that member's row of the family table (entry 2 is the table's
// second row, not the third).
TEST_F(CheckPanelTest, ADoubleClickOnAFamilyMembersRowLeadsToThatMembersCell) {
  ASSERT_TRUE(QDir(Forms()).mkpath(QStringLiteral("family")));
  WriteForm("family/d_family.LRM", [](rp::TRmspbRecord& r) { r.CYCSNY[1] = rp::Gbk("1940年2月"); });
  RunCheck(Forms() + QStringLiteral("/family"));
  auto* list = Find<QTreeWidget>("CheckList");
  ASSERT_EQ(list->topLevelItemCount(), 1);
  QTreeWidgetItem* row = list->topLevelItem(0);
  ASSERT_EQ(row->text(2), QStringLiteral("家庭成员第 2 行的出生日期"));
  const QPoint at = list->visualItemRect(row).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QApplication::processEvents();

  auto* grid = Find<QTableWidget>("AdvStringGrid1");
  ASSERT_NE(grid->currentItem(), nullptr);
  EXPECT_EQ(grid->item(grid->currentRow(), 0)->text(), QStringLiteral("2")) << "family member 2";
  EXPECT_EQ(grid->currentColumn(), 3) << "the birth year-month";
}

}  // namespace
}  // namespace gui_test
