// The record's editors on their own, without the main window: a document's record shown and
// collected again, the exit rule marking the document, the appointment matters handed to it, and
// the editor found for a field named in a warning.

#include "editor/mainwindow/record_editors.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/day_number.h"
#include "editor/mainwindow/editors.h"
#include "editor/mainwindow/family_grid.h"
#include "editor/mainwindow/paper_warnings.h"
#include "form/form_document.h"
#include "support/main_form_fixture.h"

namespace gui_test {
namespace {

class RecordEditorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&host);
    editors = new ui::RecordEditors(document, dialogs, &host);
    outside = new QPushButton(QStringLiteral("outside"), &host);
    layout->addWidget(editors);
    layout->addWidget(outside);
    host.resize(800, 700);
    host.show();
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  }

  template <typename W>
  W* Find(const char* name) {
    W* widget = editors->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  void Focus(QWidget* widget) {
    editors->FocusEditor(widget);
    QApplication::processEvents();
  }
  void Leave() {
    outside->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
  }

  static rp::TRmspbRecord Person() {
    rp::TRmspbRecord record;
    record.Name = rp::Gbk("张三");
    record.Csny = rp::Gbk("1968.05");
    record.GZJL = rp::Gbk("1986.09--1990.07 北京大学\r\n1990.07-- 某局科员\r\n");
    record.JCQK = rp::Gbk("无");
    record.CYCW[1] = rp::Gbk("妻子");
    record.CYXM[1] = rp::Gbk("李四");
    return record;
  }

  ScriptedDialogs dialogs;
  report::FormDocument document;
  QWidget host;
  ui::RecordEditors* editors = nullptr;
  QPushButton* outside = nullptr;
};

TEST_F(RecordEditorsTest, ShowsTheRecordAndCollectsItBackOnlyAfterAnEditorWasChangedAndLeft) {
  document.SetRecord(Person());
  editors->ShowRecord();
  EXPECT_EQ(Find<QLineEdit>("cxTextEditName")->text(), QStringLiteral("张三"));
  EXPECT_EQ(editors->FamilyGrid()->Cells(2, 2), QStringLiteral("李四"));

  // Entering and leaving without typing changes nothing; the record is not collected.
  Focus(Find<QLineEdit>("cxTextEditCsny"));
  Leave();
  EXPECT_FALSE(document.IsRecordModified());
  Find<QLineEdit>("cxTextEditName")->setText(QStringLiteral("不收"));  // not through the clerk's keys
  editors->CollectRecord();
  EXPECT_EQ(document.Record().Name, rp::Gbk("张三"));

  // Typing into an editor and leaving it marks the document; the record is then collected whole.
  Focus(Find<QLineEdit>("cxTextEditCsny"));
  TypeText(QApplication::focusWidget(), QStringLiteral("1"));
  EXPECT_FALSE(document.IsRecordModified()) << "marked before the editor was left";
  Leave();
  ASSERT_TRUE(document.IsRecordModified());
  editors->CollectRecord();
  rp::TRmspbRecord expected = Person();
  expected.Name = rp::Gbk("不收");
  expected.Csny = rp::Gbk("11968.05");  // typed where ShowRecord left the cursor
  EXPECT_EQ(document.Record().Csny, expected.Csny);
  EXPECT_EQ(document.Record().Name, expected.Name);
  EXPECT_EQ(document.Record().GZJL, expected.GZJL);
  EXPECT_EQ(document.Record().CYXM[1], expected.CYXM[1]);
  EXPECT_EQ(document.Record().CYCW[1], expected.CYCW[1]);
}

TEST_F(RecordEditorsTest, HandsTheAppointmentMattersToTheDocument) {
  Find<ui::TComboEdit>("cxComboBoxNmrLY")->SetText(QStringLiteral("工作需要"));
  Find<QLineEdit>("cxTextEditTBR")->setText(QStringLiteral("王五"));
  Find<ui::TMemoEdit>("cxRichEditCBDWYJ")->SetText(QStringLiteral("同意\n任职"));
  Find<ui::TDateEdit>("cxDateEditCBDate")->setDate(QDate(2024, 5, 1));
  editors->CollectMatters();
  EXPECT_EQ(document.Matters().Reason, rp::Gbk("工作需要"));
  EXPECT_EQ(document.Matters().FillerName, rp::Gbk("王五"));
  EXPECT_EQ(document.Matters().Opinion, rp::Gbk("同意\r\n任职"));
  EXPECT_EQ(document.Matters().Date, rp::EncodeDate(2024, 5, 1));

  Find<ui::TDateEdit>("cxDateEditCBDate")->Clear();
  editors->CollectMatters();
  EXPECT_EQ(document.Matters().Date, rp::kEmptyDate);
}

TEST_F(RecordEditorsTest, FindsTheEditorOfAWarnedFieldOnItsTab) {
  editors->ShowRecord();  // numbers the family rows
  struct Case {
    ui::OverflowTarget target;
    const char* editor;  // null: no editor
    int tab;
  };
  const Case cases[] = {
      {{"frxDBDatasetMainA0101", "Name"}, "cxTextEditName", 0},
      {{"MemoCBDate", ""}, "cxDateEditCBDate", 1},
      {{"MemoCYXM3", "CYXM[3]"}, "AdvStringGrid1", 1},
      {{"MemoUnknown", ""}, nullptr, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target.object);
    QWidget* editor = editors->EditorOf(c.target);
    if (!c.editor) {
      EXPECT_EQ(editor, nullptr);
      continue;
    }
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), QString::fromLatin1(c.editor));
    editors->setCurrentIndex(1 - c.tab);
    editors->FocusEditor(editor);
    EXPECT_EQ(editors->currentIndex(), c.tab);
  }
  const ui::TFamilyGrid* grid = editors->FamilyGrid();
  ASSERT_NE(grid->currentItem(), nullptr);
  EXPECT_EQ(grid->item(grid->currentRow(), 0)->text(), QStringLiteral("3")) << "the warning's family member is made current";
  EXPECT_EQ(grid->currentColumn(), 2);
}


// The Tab key, pressed as the clerk presses it, walks each editing tab in reading order: the front
// row by row as the paper form has its fields, then the three posts and the resume; the back from
// the rewards and evaluations through the appointment matters (the person who filled it in, the
// date, the reason, the opinion) to the family table's buttons and the table. A widget that keeps
// the focus for a few presses (the date edit steps through its sections) is named once.
TEST_F(RecordEditorsTest, TabWalksEachEditingTabInReadingOrder) {
  struct Walk {
    int tab;
    std::vector<const char*> order;
  };
  const Walk walks[] = {
      {0,
       {"cxTextEditName", "cxComboBoxXB", "cxTextEditCsny", "cxComboBoxMZ", "cxTextEditJG", "cxTextEditCSD",
        "cxMemoRDSJ", "cxTextEditGZSJ", "cxComboBoxJKZK", "cxTextEditZYZW", "cxTextEditSXZYTC", "cxComboBoxQRZXL",
        "cxTextEditQRZXX", "cxComboBoxQRZXW", "cxTextEditQRZXWXX", "cxComboBoxZZXL", "cxTextEditZZXX",
        "cxComboBoxZZXW", "cxTextEditZZXWXX", "cxTextEditXRZW", "cxTextEditNRZW", "cxTextEditNMZW",
        "cxRichEditGZJL"}},
      {1,
       {"cxRichEditJCQK", "cxRichEditNDKH", "cxTextEditTBR", "cxDateEditCBDate", "cxComboBoxNmrLY",
        "cxRichEditCBDWYJ", "bsSkinButtonUP", "bsSkinButtonDown", "bsSkinButtonClean", "bsSkinButtonInsert",
        "AdvStringGrid1"}},
  };
  // The editor a focused widget belongs to (a combo box's line edit, a date edit's inner editor).
  auto editorOf = [this](QWidget* w) -> std::string {
    for (; w && w != editors; w = w->parentWidget()) {
      if (!w->objectName().isEmpty() && w->objectName() != QLatin1String("qt_spinbox_lineedit")) {
        return w->objectName().toStdString();
      }
    }
    return "(outside the editing tabs)";
  };
  // The back tab twice: with the reporting date empty (as on a new form) and filled in.
  for (const auto& [walk, reportDate] : {std::pair(walks[0], QDate()), std::pair(walks[1], QDate()),
                                         std::pair(walks[1], QDate(2026, 3, 9))}) {
    SCOPED_TRACE(walk.order.front() + std::string(reportDate.isValid() ? ", with a reporting date" : ""));
    if (reportDate.isValid()) Find<ui::TDateEdit>("cxDateEditCBDate")->setDate(reportDate);
    editors->setCurrentIndex(walk.tab);
    Focus(Find<QWidget>(walk.order.front()));
    std::vector<std::string> seen{editorOf(QApplication::focusWidget())};
    for (int press = 0; press < 60 && seen.size() < walk.order.size(); ++press) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      const std::string now = editorOf(QApplication::focusWidget());
      if (now != seen.back()) seen.push_back(now);
    }
    EXPECT_EQ(seen, std::vector<std::string>(walk.order.begin(), walk.order.end()));
  }
}

}  // namespace
}  // namespace gui_test
