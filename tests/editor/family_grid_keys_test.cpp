// The family table on its own: Tab, Shift+Tab and Enter pass over the column of numbers, what is
// typed on a number cell lands in the entry beside it, Ctrl+Z takes back cell edits and row
// commands, and a pasted spreadsheet cell stays on one line.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "editor/mainwindow/family_grid.h"
#include "editor/mainwindow/one_line_text.h"

namespace {

using ui::TFamilyGrid;

class FamilyGridKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.resize(800, 420);
    for (int row = 1; row <= 12; ++row) grid.SetCells(0, row, QString::number(row));
    grid.show();
    grid.activateWindow();
    grid.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  }

  // Column and row (1 to 12) of the current cell.
  std::pair<int, int> Current() const { return {grid.currentColumn(), grid.Row()}; }

  // Types `text` as the user does: each key goes to the widget that has the focus then (the
  // first opens the cell's editor, which takes the rest).
  void Type(const char* text) {
    for (const char* c = text; *c; ++c) {
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &grid;
      QTest::keyClick(target, *c);
    }
  }

  QLineEdit* Editor() { return grid.findChild<QLineEdit*>(QStringLiteral("FamilyCellEditor")); }

  TFamilyGrid grid;
};

struct MoveCase {
  const char* what;
  int col, row;  // where the cursor starts
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  int wantCol, wantRow;
};

TEST_F(FamilyGridKeysTest, TabShiftTabAndEnterPassOverTheNumberColumn) {
  const MoveCase cases[] = {
      {"Tab inside a row", 2, 3, Qt::Key_Tab, Qt::NoModifier, 3, 3},
      {"Tab at the row's end goes to column 1 of the next row", 5, 3, Qt::Key_Tab, Qt::NoModifier, 1, 4},
      {"Tab from a number cell", 0, 3, Qt::Key_Tab, Qt::NoModifier, 1, 3},
      {"Shift+Tab at column 1 goes to column 5 of the row above", 1, 3, Qt::Key_Backtab, Qt::ShiftModifier, 5, 2},
      {"Enter moves on as Tab does", 5, 6, Qt::Key_Return, Qt::NoModifier, 1, 7},
      {"Enter on a number cell", 0, 6, Qt::Key_Enter, Qt::KeypadModifier, 1, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    grid.setCurrentCell(c.row - 1, c.col);
    QTest::keyClick(&grid, c.key, c.modifiers);
    EXPECT_EQ(Current(), std::make_pair(c.wantCol, c.wantRow));
  }
}

TEST_F(FamilyGridKeysTest, EnterEndsAnEditAndMovesToTheNextEntryCell) {
  grid.setCurrentCell(1, 5);  // row 2, column 5
  Type("teacher");
  ASSERT_NE(Editor(), nullptr) << "typing opens the cell's editor";
  QTest::keyClick(Editor(), Qt::Key_Return);
  QTest::qWait(0);  // the editor closes through the event loop
  EXPECT_EQ(grid.Cells(5, 2), QStringLiteral("teacher"));
  EXPECT_EQ(Current(), std::make_pair(1, 3));
  EXPECT_TRUE(grid.Modified());
}

TEST_F(FamilyGridKeysTest, TypingOnANumberCellIsKeptInColumnOne) {
  grid.setCurrentCell(3, 0);  // row 4's number
  Type("father");
  ASSERT_NE(Editor(), nullptr);
  QTest::keyClick(Editor(), Qt::Key_Tab);
  EXPECT_EQ(grid.Cells(1, 4), QStringLiteral("father"));
  EXPECT_EQ(grid.Cells(0, 4), QStringLiteral("4")) << "the numbers are not edited";
}

TEST_F(FamilyGridKeysTest, CtrlZTakesBackCellEditsAndRowCommandsInTurn) {
  grid.SetCells(1, 1, QStringLiteral("父亲"));
  grid.SetCells(1, 2, QStringLiteral("母亲"));
  EXPECT_FALSE(grid.CanUndo()) << "what the program shows is no edit";

  grid.setCurrentCell(0, 2);  // row 1, column 2
  Type("Zhang");
  QTest::keyClick(Editor(), Qt::Key_Tab);
  QTest::keyClick(grid.focusWidget(), Qt::Key_Escape);  // Tab opened the next cell's editor
  grid.SetRow(1);
  ASSERT_TRUE(grid.MoveDown());
  ASSERT_EQ(grid.Cells(1, 1), QStringLiteral("母亲"));

  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("父亲")) << "the row command is taken back first";
  EXPECT_EQ(grid.Cells(2, 1), QStringLiteral("Zhang"));
  QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(grid.Cells(2, 1), QString()) << "then the cell edit";
  EXPECT_FALSE(grid.Undo()) << "nothing before the shown record";
  EXPECT_TRUE(grid.Modified());

  grid.DeleteRow();
  grid.SetCells(1, 1, QStringLiteral("另一人"));  // another record shown
  EXPECT_FALSE(grid.Undo()) << "the history does not reach into another record";
}

TEST_F(FamilyGridKeysTest, APastedSpreadsheetCellStaysOneLine) {
  grid.setCurrentCell(0, 2);
  QTest::keyClick(&grid, Qt::Key_F2);
  ASSERT_NE(Editor(), nullptr);
  QApplication::clipboard()->setText(QStringLiteral("张三\r\n"));
  QTest::keyClick(Editor(), Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(Editor(), Qt::Key_Tab);
  EXPECT_EQ(grid.Cells(2, 1), QStringLiteral("张三"));
}

struct OneLineCase {
  const char* text;
  const char* want;
};

TEST(OneLineText, RunsOfLineBreaksAndTabsBecomeOneSpace) {
  const OneLineCase cases[] = {
      {"张三\r\n", "张三"},
      {"中共党员\t1985.06\r\n", "中共党员 1985.06"},
      {"a\r\n\r\n\tb", "a b"},
      {"  typed spaces stay  ", "  typed spaces stay  "},
      {"line\u2028separator", "line separator"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ui::OneLineText(QString::fromUtf8(c.text)), QString::fromUtf8(c.want)) << c.text;
  }
}

TEST(OneLineText, AnEditorKeepsEveryCharacterOfALongText) {
  QLineEdit edit;
  ui::KeepOneLine(&edit);
  const QString long_text(40000, QChar(u'字'));
  edit.setText(long_text);
  EXPECT_EQ(edit.text().size(), 40000);
  edit.setText(QStringLiteral("a\r\nb"));
  EXPECT_EQ(edit.text(), QStringLiteral("a\r\nb")) << "the program's own text is left as it is";
}

}  // namespace
