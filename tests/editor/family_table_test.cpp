// The family-member table: layout, the four row commands with their shifting, and the flag.

#include <QHeaderView>
#include <QPushButton>

#include "editor/mainwindow/family_grid.h"
#include "editor/mainwindow/record_editors.h"
#include "support/main_form_fixture.h"

namespace gui_test {
namespace {

// Tests the family-member table through the main window. SetUp picks the family tab, fills columns
// 1 to 5 of all twelve rows with "row-col" text and clears the record's modified flag, so each
// test starts from a full, unmodified table. RowEntries reads back which original entry each row
// now shows, checking that columns 2 to 5 moved with column 1 and that column 0 kept its numbers.
// Each row-command case re-runs SetUp, clicks one button on one row, then compares the entries,
// the current row and column, and the flag.
class FamilyTableTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    grid = Find<ui::TFamilyGrid>("AdvStringGrid1");
    Find<QTabWidget>("bsSkinPageControlEdit")->setCurrentIndex(1);
    form->Editors().ShowRecord();  // writes the row numbers
    for (int row = 1; row <= 12; ++row) {
      for (int col = 1; col <= 5; ++col) grid->SetCells(col, row, Entry(row, col));
    }
    // Cleared after the filling, so a case's `raises` reflects only what the clicked command did.
    form->Document().SetRecordModified(false);
  }

  // Entry(3, 2) gives "3-2"; the part before the dash tells which original row a cell's text came
  // from after shifting.
  static QString Entry(int row, int col) { return QStringLiteral("%1-%2").arg(row).arg(col); }

  // The entry number each row shows (0 for an empty row), read from column 1 and checked
  // against columns 2 to 5.
  std::vector<int> RowEntries() {
    std::vector<int> entries;
    for (int row = 1; row <= 12; ++row) {
      const QString text = grid->Cells(1, row);
      // For example, "7-1" in row 6 gives 7; an empty column 1 gives 0, and then columns 2 to 5
      // must be empty too.
      const int entry = text.isEmpty() ? 0 : text.section(QLatin1Char('-'), 0, 0).toInt();
      for (int col = 2; col <= 5; ++col) {
        EXPECT_EQ(grid->Cells(col, row), entry ? Entry(entry, col) : QString()) << "row " << row << " col " << col;
      }
      EXPECT_EQ(grid->Cells(0, row), QString::number(row)) << "row numbers never move";
      entries.push_back(entry);
    }
    return entries;
  }

  ui::TFamilyGrid* grid = nullptr;
};

struct RowCommandCase {
  const char* button;
  int row;
  std::vector<int> entries;  // entry shown by rows 1 to 12 afterwards (0 = empty)
  int currentRow;
  bool raises;
};

TEST_F(FamilyTableTest, RowCommandsShiftColumnsOneToFive) {
  const std::vector<int> same = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // Up on row 1 and Down on row 12 change nothing and leave the flag down. Delete lifts the rows
  // below and empties row 12. Insert empties the current row and drops entry 12 off the end; at
  // row 12 it only empties that row.
  const RowCommandCase cases[] = {
      {"bsSkinButtonUP", 1, same, 1, false},
      {"bsSkinButtonUP", 5, {1, 2, 3, 5, 4, 6, 7, 8, 9, 10, 11, 12}, 4, true},
      {"bsSkinButtonUP", 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 11}, 11, true},
      {"bsSkinButtonDown", 1, {2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 2, true},
      {"bsSkinButtonDown", 5, {1, 2, 3, 4, 6, 5, 7, 8, 9, 10, 11, 12}, 6, true},
      {"bsSkinButtonDown", 12, same, 12, false},
      {"bsSkinButtonClean", 1, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0}, 1, true},
      {"bsSkinButtonClean", 5, {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 0}, 5, true},
      {"bsSkinButtonClean", 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}, 12, true},
      {"bsSkinButtonInsert", 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 1, true},
      {"bsSkinButtonInsert", 5, {1, 2, 3, 4, 0, 5, 6, 7, 8, 9, 10, 11}, 5, true},
      {"bsSkinButtonInsert", 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}, 12, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " on row " + std::to_string(c.row));
    // Called again so each case starts from the full table and a cleared flag, whatever the case
    // before it did.
    SetUp();
    // Cells and Row count entry rows from 1 (0 is the header), while the widget's rows count from
    // 0, hence row - 1.
    grid->setCurrentCell(c.row - 1, 3);
    if (std::string(c.button) == "bsSkinButtonClean") dialogs->yesNo.push_back(true);  // every row is filled
    Click(Find<QPushButton>(c.button));
    // For Delete, this checks that the queued Yes was used up.
    EXPECT_TRUE(dialogs->yesNo.empty());
    EXPECT_EQ(RowEntries(), c.entries);
    EXPECT_EQ(grid->Row(), c.currentRow);
    EXPECT_EQ(grid->currentColumn(), 3) << "the current column stays";
    EXPECT_EQ(form->Document().IsRecordModified(), c.raises);
  }
}

TEST_F(FamilyTableTest, DeletingAFilledRowAsksFirstAndAnEmptyRowGoesAtOnce) {
  grid->setCurrentCell(4, 2);  // row 5
  dialogs->yesNo.push_back(false);
  Click(Find<QPushButton>("bsSkinButtonClean"));
  ASSERT_EQ(dialogs->questions.size(), 1);
  // The question names the row number and quotes the row's first two entries.
  EXPECT_EQ(dialogs->questions.front(), QStringLiteral("删除当前行|删除家庭成员第 5 行“5-1 5-2”？"));
  EXPECT_EQ(RowEntries(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})) << "No keeps the row";
  EXPECT_FALSE(form->Document().IsRecordModified());

  // Row 12 is emptied so the second delete needs no answer; the question count stays at 1.
  for (int col = 1; col <= 5; ++col) grid->SetCells(col, 12, QString());
  grid->SetRow(12);
  Click(Find<QPushButton>("bsSkinButtonClean"));
  EXPECT_EQ(dialogs->questions.size(), 1) << "an empty row is deleted without a question";
  EXPECT_TRUE(form->Document().IsRecordModified());
}

TEST_F(FamilyTableTest, MovingUpThenDownRestoresTheTableAndFollowsTheEntry) {
  grid->SetRow(7);
  Click(Find<QPushButton>("bsSkinButtonUP"));
  EXPECT_EQ(grid->Row(), 6);
  Click(Find<QPushButton>("bsSkinButtonDown"));
  EXPECT_EQ(grid->Row(), 7);
  EXPECT_EQ(RowEntries(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST_F(FamilyTableTest, LayoutHeaderWidthsAndRowHeights) {
  const int widths[] = {32, 65, 70, 72, 112, 384};
  const char* headers[] = {"序号", "称谓", "姓  名", "出生年月", "政治面貌", "工作单位及职务"};
  EXPECT_EQ(grid->columnCount(), 6);
  EXPECT_EQ(grid->rowCount() + 1, 13) << "twelve entry rows below the header row";
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(grid->columnWidth(c), widths[c]);
    EXPECT_EQ(grid->Cells(c, 0), QString::fromUtf8(headers[c]));
  }
  EXPECT_EQ(grid->horizontalHeader()->height(), 30);
  for (int r = 0; r < grid->rowCount(); ++r) EXPECT_EQ(grid->rowHeight(r), 30);
  // Widget row 0 is entry row 1.
  EXPECT_FALSE(grid->item(0, 0)->flags() & Qt::ItemIsEditable) << "the number column is fixed";
  EXPECT_TRUE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
  const struct {
    const char* name;
    int left;
  } buttons[] = {{"bsSkinButtonUP", 32}, {"bsSkinButtonDown", 136}, {"bsSkinButtonClean", 240}, {"bsSkinButtonInsert", 344}};
  for (const auto& b : buttons) {
    EXPECT_EQ(Find<QPushButton>(b.name)->geometry(), QRect(b.left, 12, 75, 25)) << b.name;
  }
}

}  // namespace
}  // namespace gui_test
