// The field editors: exit rule, Enter rule, combo boxes, date editor, and the copying between
// record and editors.

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "editor/mainwindow/editors.h"
#include "editor/mainwindow/family_grid.h"
#include "editor/mainwindow/record_editors.h"
#include "support/main_form_fixture.h"

namespace gui_test {
namespace {

using ui::TComboEdit;
using ui::TMemoEdit;

// Adds, on top of MainFormTest, a way to open the full sample and a way to move the focus
// somewhere neutral, so each test can type into an editor and then leave it.
class FieldEditorsTest : public MainFormTest {
 protected:
  // Opens a copy of the full sample, so the editors hold text and FDataChanged is false.
  void OpenSample() {
    // The document opened is a copy named sample.LRM, not the fixture itself, so saves in a test
    // write only to that copy.
    const QString path = CopyFixture("full_sample.LRM", QStringLiteral("sample.LRM"));
    form->OpenDocument(path);
    // Every later check of IsRecordModified assumes the flag starts down. An ASSERT here ends only
    // this helper, not the calling test.
    ASSERT_FALSE(form->Document().IsRecordModified());
  }
  // Moves the focus to a control that has no exit rule and is not an editor of the record.
  void LeaveToButton() { Focus(Find<QPushButton>("bsSkinButtonNew")); }
};

// One row of the exit-rule table: the editor's object name and whether typing into it and then
// leaving should raise the record's modified flag.
struct ExitCase {
  const char* editor;
  bool raises;  // typing into it and leaving raises FDataChanged
};

TEST_F(FieldEditorsTest, TypingAndLeavingRaisesTheFlagOnlyForEditorsWithTheExitRule) {
  const ExitCase cases[] = {
      {"cxTextEditName", true},   {"cxComboBoxMZ", true},      {"cxMemoRDSJ", true},
      {"cxTextEditNMZW", true},   {"cxRichEditGZJL", true},    {"cxRichEditJCQK", true},
      {"cxRichEditNDKH", true},   {"cxRichEditCBDWYJ", true},  {"cxTextEditTBR", false},
      {"cxComboBoxNmrLY", false}, {"cxDateEditCBDate", false},
  };
  // Each case lowers the flag and reopens the sample, so the text typed in one case does not carry
  // over into the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.editor);
    form->Document().SetRecordModified(false);
    OpenSample();
    QWidget* editor = Find<QWidget>(c.editor);
    ShowTabOf(editor);
    TypeInto(editor, QStringLiteral("2"));
    // While the focus is still in the editor the flag stays down; it may rise only when the focus
    // leaves.
    EXPECT_FALSE(form->Document().IsRecordModified()) << "raised before leaving";
    LeaveToButton();
    // Of the eleven editors, three expect the flag to stay down even after a real edit:
    // cxTextEditTBR, cxComboBoxNmrLY and cxDateEditCBDate.
    EXPECT_EQ(form->Document().IsRecordModified(), c.raises);
  }
}

TEST_F(FieldEditorsTest, EnteringAndLeavingWithoutTypingKeepsTheFlagDown) {
  OpenSample();
  for (const char* name : {"cxTextEditName", "cxComboBoxXB", "cxComboBoxMZ", "cxMemoRDSJ", "cxRichEditGZJL"}) {
    Focus(Find<QWidget>(name));
    LeaveToButton();
    EXPECT_FALSE(form->Document().IsRecordModified()) << name;
  }
  // The family grid is on page 1 of the tab control, so that page is made current before the grid
  // is focused.
  Find<QTabWidget>("bsSkinPageControlEdit")->setCurrentIndex(1);
  Focus(Find<ui::TFamilyGrid>("AdvStringGrid1"));
  LeaveToButton();
  EXPECT_FALSE(form->Document().IsRecordModified()) << "family table";
}

TEST_F(FieldEditorsTest, AnEditorEditedBeforeASaveRaisesTheFlagAgainOnlyWhenEditedAgain) {
  OpenSample();
  TypeInto(Find<QLineEdit>("cxTextEditName"), QStringLiteral("甲"));
  Click(Find<QPushButton>("bsSkinButtonSave"));
  // The save must lower the flag, or the checks after it would prove nothing.
  ASSERT_FALSE(form->Document().IsRecordModified());
  Focus(Find<QLineEdit>("cxTextEditName"));
  LeaveToButton();
  EXPECT_FALSE(form->Document().IsRecordModified()) << "the save cleared the editor's own modified flag";
  TypeInto(Find<QLineEdit>("cxTextEditName"), QStringLiteral("乙"));
  LeaveToButton();
  EXPECT_TRUE(form->Document().IsRecordModified()) << "an edit after the save raises it";
}

TEST_F(FieldEditorsTest, FamilyCellEditRaisesTheTableFlagOnlyWhenTheTextChanged) {
  OpenSample();
  Find<QTabWidget>("bsSkinPageControlEdit")->setCurrentIndex(1);
  ui::TFamilyGrid* grid = Find<ui::TFamilyGrid>("AdvStringGrid1");
  Focus(grid);
  // setCurrentCell takes a zero-based Qt row and a column, so (1, 2) is grid row 2, column 2, the
  // same cell read back below as Cells(2, 2).
  grid->SetRow(2);
  grid->setCurrentCell(1, 2);
  // Open the cell editor and end it without a change.
  QTest::keyClick(grid, Qt::Key_F2);
  // Lets the cell editor open and take the focus, so the Return key reaches that editor.
  QApplication::processEvents();
  // Return ends the edit without a change, and the text was never touched.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  LeaveToButton();
  EXPECT_FALSE(grid->Modified());
  EXPECT_FALSE(form->Document().IsRecordModified());
  // Change the cell; the edit is still open when a button takes the focus.
  Focus(grid);
  grid->setCurrentCell(1, 2);  // Enter moved on to the next cell
  QTest::keyClick(grid, Qt::Key_F2);
  QApplication::processEvents();
  // No selectAll and no Return: the typed text is added to the cell's text, and the edit ends only
  // when the focus moves away.
  TypeText(QApplication::focusWidget(), QStringLiteral("乙"));
  LeaveToButton();
  EXPECT_TRUE(grid->Modified());
  EXPECT_TRUE(form->Document().IsRecordModified());
  // endsWith rather than equality, because the typed character was appended to whatever the sample
  // had in that cell.
  EXPECT_TRUE(grid->Cells(2, 2).endsWith(QStringLiteral("乙")));
}

TEST_F(FieldEditorsTest, EnterWalksTheFrontTabInOrderAndStartsAParagraphInTheResume) {
  const char* order[] = {"cxTextEditName",  "cxComboBoxXB",      "cxTextEditCsny",  "cxComboBoxMZ",
                         "cxTextEditJG",    "cxTextEditCSD",     "cxMemoRDSJ",      "cxTextEditGZSJ",
                         "cxComboBoxJKZK",  "cxTextEditZYZW",    "cxTextEditSXZYTC", "cxComboBoxQRZXL",
                         "cxTextEditQRZXX", "cxComboBoxQRZXW",   "cxTextEditQRZXWXX", "cxComboBoxZZXL",
                         "cxTextEditZZXX",  "cxComboBoxZZXW",    "cxTextEditZZXWXX", "cxTextEditXRZW",
                         "cxTextEditNRZW",  "cxTextEditNMZW",    "cxRichEditGZJL"};
  Focus(Find<QLineEdit>("cxTextEditName"));
  // The loop starts at 1 because order[0] already has the focus. Each Return must move the focus
  // to order[i].
  for (size_t i = 1; i < std::size(order); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QWidget* expected = Find<QWidget>(order[i]);
    QWidget* now = QApplication::focusWidget();
    // isAncestorOf also accepts an inner child of the expected widget taking the focus, such as a
    // combo box's line edit.
    ASSERT_TRUE(now == expected || expected->isAncestorOf(now))
        << "after " << order[i - 1] << " the focus is on " << (now ? now->objectName().toStdString() : "nothing");
  }
  // No document is open, so the memo starts empty. It is still empty after Return moved on from
  // it.
  EXPECT_TRUE(Find<ui::TMemoEdit>("cxMemoRDSJ")->toPlainText().isEmpty()) << "Enter in the one-line memo adds no line";
  TypeText(Find<ui::TMemoEdit>("cxRichEditGZJL"), QStringLiteral("甲"));
  // In the resume, Return keeps the focus and starts a new paragraph, so the two typed characters
  // end up on two lines.
  QTest::keyClick(Find<ui::TMemoEdit>("cxRichEditGZJL"), Qt::Key_Return);
  TypeText(Find<ui::TMemoEdit>("cxRichEditGZJL"), QStringLiteral("乙"));
  EXPECT_EQ(QApplication::focusWidget(), Find<ui::TMemoEdit>("cxRichEditGZJL"));
  EXPECT_EQ(Find<ui::TMemoEdit>("cxRichEditGZJL")->toPlainText(), QStringLiteral("甲\n乙"));
}

TEST_F(FieldEditorsTest, EnterInTheAppointmentMattersOnlyMovesFromThePersonWhoFilledIn) {
  Find<QTabWidget>("bsSkinPageControlEdit")->setCurrentIndex(1);
  Focus(Find<QLineEdit>("cxTextEditTBR"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QWidget* now = QApplication::focusWidget();
  // Return in the field for the person who filled in moves the focus to the date editor, or to a
  // child of it.
  EXPECT_TRUE(now == Find<ui::TDateEdit>("cxDateEditCBDate") || Find<ui::TDateEdit>("cxDateEditCBDate")->isAncestorOf(now));
  Focus(Find<ui::TMemoEdit>("cxRichEditCBDWYJ"));
  QTest::keyClick(Find<ui::TMemoEdit>("cxRichEditCBDWYJ"), Qt::Key_Return);
  // In the opinion memo, Return does not move the focus.
  EXPECT_EQ(QApplication::focusWidget(), Find<ui::TMemoEdit>("cxRichEditCBDWYJ"));
}

TEST_F(FieldEditorsTest, ComboBoxesCompleteFromTheFirstMatchAndNeverAddTypedText) {
  TComboEdit* mz = Find<ui::TComboEdit>("cxComboBoxMZ");
  const int count = mz->count();
  // A single typed character completes to the first list entry that begins with it.
  TypeInto(mz, QStringLiteral("土"));
  EXPECT_EQ(mz->currentText(), QStringLiteral("土家族")) << "first entry beginning with 土 (土族 comes later)";
  mz->lineEdit()->clear();
  TypeText(QApplication::focusWidget(), QStringLiteral("火星族"));
  // A text that matches no entry is confirmed with Return, and the list must still have its old
  // count with no such entry.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(mz->count(), count);
  EXPECT_EQ(mz->findText(QStringLiteral("火星族")), -1);
  // The drop-down shows at most eight entries at a time.
  EXPECT_EQ(mz->maxVisibleItems(), 8);
}

TEST_F(FieldEditorsTest, ValueListsKeepTheirOrderAndRepeats) {
  struct ListCase {
    const char* combo;
    int count;
    int index;
    const char* entry;
  };
  // Each case fixes a list's length and the entry at one position, so any reordering or removal of
  // entries changes what is found there.
  const ListCase cases[] = {
      {"cxComboBoxXB", 2, 1, "女"},           {"cxComboBoxMZ", 59, 58, "外国民族"},
      {"cxComboBoxJKZK", 27, 13, "有生理缺陷"}, {"cxComboBoxJKZK", 27, 19, "残废"},
      {"cxComboBoxQRZXL", 47, 44, "文盲半文盲..."}, {"cxComboBoxZZXL", 47, 46, "其他"},
      {"cxComboBoxQRZXW", 53, 52, "建筑学学士专业"}, {"cxComboBoxZZXW", 53, 0, "名誉博士"},
      {"cxComboBoxNmrLY", 6, 5, "因身体健康原因本人请求辞去职务"},
  };
  for (const auto& c : cases) {
    auto* combo = Find<TComboEdit>(c.combo);
    EXPECT_EQ(combo->count(), c.count) << c.combo;
    EXPECT_EQ(combo->itemText(c.index), QString::fromUtf8(c.entry)) << c.combo;
    // No entry is chosen before a record is shown.
    EXPECT_TRUE(combo->currentText().isEmpty()) << c.combo << " starts empty";
  }
}

TEST_F(FieldEditorsTest, DateEditorStartsEmptyAndCanBeEmptiedAgain) {
  ui::TDateEdit* date = Find<ui::TDateEdit>("cxDateEditCBDate");
  EXPECT_TRUE(date->IsEmpty());
  // An empty date editor reports a null QDate.
  EXPECT_TRUE(date->Date().isNull());
  date->setDate(QDate(2024, 5, 1));
  // ReportDate reads the date straight from the editor.
  EXPECT_EQ(form->Editors().ReportDate(), QDate(2024, 5, 1));
  Find<QTabWidget>("bsSkinPageControlEdit")->setCurrentIndex(1);
  Focus(date);
  // Selecting the whole date and pressing Delete must leave the editor empty again, not set back
  // to a default date.
  date->selectAll();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
  EXPECT_TRUE(date->IsEmpty());
}

TEST_F(FieldEditorsTest, ShowRecordFillsEveryEditorAndTheRowNumbers) {
  rp::TRmspbRecord r = rp::ReadLrmFile(Local(FixturePath("full_sample.LRM")));
  // A nation that is not in the combo's list is still shown as typed text.
  r.MZ = rp::Gbk("不在列表中");
  form->Document().SetRecord(r);
  // A stray "x" in the row-number column of row 7. ShowRecord must overwrite it, since row 7 is
  // checked below to read "7".
  Find<ui::TFamilyGrid>("AdvStringGrid1")->SetCells(0, 7, QStringLiteral("x"));
  form->Editors().ShowRecord();
  EXPECT_EQ(Find<QLineEdit>("cxTextEditName")->text(), Q(r.Name));
  EXPECT_EQ(Find<ui::TComboEdit>("cxComboBoxMZ")->currentText(), QStringLiteral("不在列表中"));
  EXPECT_EQ(Find<QLineEdit>("cxTextEditZZXWXX")->text(), Q(r.ZZXWXX));
  // The sample's resume has six paragraphs, each ending in CR LF, so the editor shows seven lines,
  // the last one empty.
  EXPECT_EQ(Find<ui::TMemoEdit>("cxRichEditGZJL")->Lines().size(), 7) << "six paragraphs and the empty one after the last CR LF";
  EXPECT_EQ(Find<ui::TMemoEdit>("cxRichEditJCQK")->toPlainText(), Q(r.JCQK));
  for (int row = 1; row <= 12; ++row) {
    EXPECT_EQ(Find<ui::TFamilyGrid>("AdvStringGrid1")->Cells(0, row), QString::number(row));
    // Grid row r shows array element r - 1, so row 1 holds CYXM[0].
    EXPECT_EQ(Find<ui::TFamilyGrid>("AdvStringGrid1")->Cells(2, row), Q(r.CYXM[row - 1]));
    EXPECT_EQ(Find<ui::TFamilyGrid>("AdvStringGrid1")->Cells(5, row), Q(r.CYGZDW[row - 1]));
  }
  // Row 0 is the header row, not a family member.
  EXPECT_EQ(Find<ui::TFamilyGrid>("AdvStringGrid1")->Cells(0, 0), QStringLiteral("序号"));
  EXPECT_EQ(Find<ui::TFamilyGrid>("AdvStringGrid1")->Cells(5, 0), QStringLiteral("工作单位及职务"));
}

// One collect case: the texts put into the resume and rewards editors, and the record values
// expected from them.
struct CollectCase {
  const char* name;
  QString resume, rewards;          // editor texts (paragraphs joined by \n)
  const char* gzjl;                 // collected, UTF-8
  const char* jcqk;
};

// Traced for "no trailing break": the resume "甲\n乙" gets CR LF after every paragraph, the last
// included, giving "甲\r\n乙\r\n". The rewards "  奖\n" lose their leading spaces and trailing break,
// giving "奖". A leading U+3000 space, however, is kept.
TEST_F(FieldEditorsTest, CollectEditorsTakesParagraphsWithCrLfAndTrimsTheTwoBackFields) {
  const CollectCase cases[] = {
      {"no trailing break", QStringLiteral("甲\n乙"), QStringLiteral("  奖\n"), "甲\r\n乙\r\n", "奖"},
      {"empty", QString(), QString(), "", ""},
      {"trailing break", QStringLiteral("甲\n"), QStringLiteral("\t奖\n\n惩 \n"), "甲\r\n", "奖\r\n\r\n惩"},
      {"empty lines kept", QStringLiteral("\n甲\n\n"), QStringLiteral("\u3000奖"), "\r\n甲\r\n\r\n", "\u3000奖"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Find<ui::TMemoEdit>("cxRichEditGZJL")->setPlainText(c.resume);
    Find<ui::TMemoEdit>("cxRichEditJCQK")->setPlainText(c.rewards);
    // CollectRecord copies nothing while the flag is down, so the flag is raised before each
    // collect.
    form->Document().SetRecordModified(true);
    form->Editors().CollectRecord();
    EXPECT_EQ(form->Document().Record().GZJL, rp::Gbk(c.gzjl));
    EXPECT_EQ(form->Document().Record().JCQK, rp::Gbk(c.jcqk));
  }
}

TEST_F(FieldEditorsTest, CollectEditorsDoesNothingWhileTheFlagIsDown) {
  Find<QLineEdit>("cxTextEditName")->setText(QStringLiteral("乙"));
  form->Editors().CollectRecord();
  // No document was opened, so the record's name is still empty. The text typed into the editor
  // was not taken.
  EXPECT_TRUE(form->Document().Record().Name.empty());
}

TEST_F(FieldEditorsTest, AWrappedParagraphIsCollectedAsOneLine) {
  // Sixty wide characters, far wider than the editor, so the line has to wrap on screen.
  const QString paragraph = QString(60, QChar(0x5956));  // far wider than the editor
  Find<QTabWidget>("bsSkinPageControlEdit")->setCurrentIndex(1);
  Find<ui::TMemoEdit>("cxRichEditNDKH")->setPlainText(paragraph);
  // Lets the editor lay out and wrap the line before it is collected. The wraps must not become
  // line breaks.
  QApplication::processEvents();
  form->Document().SetRecordModified(true);
  form->Editors().CollectRecord();
  EXPECT_EQ(form->Document().Record().NDKH, rp::Gbk(U8(paragraph)));
}

TEST_F(FieldEditorsTest, OneLineMemoKeepsItsLineBreaksAsCrLf) {
  rp::TRmspbRecord record = form->Document().Record();
  // Plain ASCII with an inner CR LF; a show followed by a collect must give it back unchanged.
  record.RDSJ = "1990.07\r\n(probationary)";
  form->Document().SetRecord(record);
  form->Editors().ShowRecord();
  form->Document().SetRecordModified(true);
  form->Editors().CollectRecord();
  EXPECT_EQ(form->Document().Record().RDSJ, "1990.07\r\n(probationary)");
}

TEST_F(FieldEditorsTest, TextPastedIntoAOneLineEditorIsSavedAsOneLine) {
  struct PasteCase {
    const char* editor;
    std::string rp::TRmspbRecord::*member;
  };
  const PasteCase cases[] = {
      {"cxTextEditName", &rp::TRmspbRecord::Name},
      {"cxComboBoxMZ", &rp::TRmspbRecord::MZ},
      {"cxMemoRDSJ", &rp::TRmspbRecord::RDSJ},
  };
  const QString path = CopyFixture("full_sample.LRM", QStringLiteral("paste.LRM"));
  form->OpenDocument(path);
  for (const PasteCase& c : cases) {
    SCOPED_TRACE(c.editor);
    Focus(Find<QWidget>(c.editor));
    // Ctrl+A selects the existing text, so the paste replaces it instead of adding to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(QStringLiteral("1990.07\r\n\t预备\r\n"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    LeaveToButton();
    Click(Find<QPushButton>("bsSkinButtonSave"));
    // The inner CR LF and tab become one space, and the trailing CR LF is dropped. The same result
    // is expected from all three editors.
    EXPECT_EQ(ReadRecord(path).*(c.member), rp::Gbk("1990.07 预备"));
  }
}

TEST_F(FieldEditorsTest, ASaveAfterEditingOneFieldWritesEveryOtherFieldBackByteForByte) {
  // Texts no editor would give back as they are: 40,000 characters in one-line fields, a back-tab
  // text without its CR LF and with a leading space, a lone LF in the resume, a line break and a
  // tab in a family cell.
  rp::TRmspbRecord original = rp::ReadLrmFile(Local(FixturePath("full_sample.LRM")));
  const std::string long_text = rp::Gbk(U8(QString(40000, QChar(0x5F20))));
  original.Name = long_text;
  original.XRZW = long_text;
  original.JCQK = rp::Gbk(" 无");
  original.GZJL = rp::Gbk("1986.09--1990.07 学生\n1990.07-- 科员");
  original.CYGZDW[2] = rp::Gbk("某局\r\n\t科员 ");
  const QString path = WriteDocument(QStringLiteral("long.LRM"), original);
  form->OpenDocument(path);

  // A single change to the birth field. Every other field is then checked against what was written
  // to the file.
  TypeInto(Find<QLineEdit>("cxTextEditCsny"), QStringLiteral("1"));
  Click(Find<QPushButton>("bsSkinButtonSave"));
  ASSERT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join(QLatin1Char('\n')).toStdString();

  const rp::TRmspbRecord saved = ReadRecord(path);
  EXPECT_NE(saved.Csny, original.Csny) << "the edited field was not saved";
  rp::TRmspbRecord expected = original;
  // The edited field is copied from the saved record, so only the untouched fields are compared.
  expected.Csny = saved.Csny;
  std::map<std::string, std::string> want, got;
  // Both records are flattened into maps from field name to stored value.
  rp::ForEachRecordText(expected, [&want](const std::string& name, const std::string& value, rp::FieldStorage) {
    want[name] = value;
  });
  rp::ForEachRecordText(saved, [&got](const std::string& name, const std::string& value, rp::FieldStorage) {
    got[name] = value;
  });
  // A field missing from the saved record reads as empty through got[name], so it fails unless the
  // expected value is empty too. Only the field's name is printed on a mismatch.
  for (const auto& [name, value] : want) EXPECT_TRUE(got[name] == value) << name;
}

}  // namespace
}  // namespace gui_test
