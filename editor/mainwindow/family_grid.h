#pragma once
// The family-member table: 6 columns by 13 rows addressed as (column, row). Row 0 is the fixed
// header row, column 0 the fixed column of row numbers; rows 1 to 12 hold family entries 1 to 12
// and columns 1 to 5 their fields. Row 0 is the table's header, so it stays in view when the rows
// scroll.

#include <QTableWidget>

#include <array>
#include <functional>
#include <vector>

#include "editor/mainwindow/field_marks.h"

namespace ui {

class TFamilyGrid : public QTableWidget {
  Q_OBJECT
 public:
  static constexpr int kColCount = 6;
  static constexpr int kRowCount = 13;  // header row included

  explicit TFamilyGrid(QWidget* parent = nullptr);

  // Writes the header texts into row 0.
  void WriteHeaderRow();

  // Text of a cell; column 0 to 5, row 0 to 12. Outside the table: empty (Cells) or ignored.
  QString Cells(int col, int row) const;
  void SetCells(int col, int row, const QString& text);

  // The current row 1 to 12 (the row of the focused cell) and setting it; the column stays.
  int Row() const;
  void SetRow(int row);

  // True once a cell edit ended with a text other than the cell's text when the edit began;
  // false again only through ClearModified (after the table was saved).
  bool Modified() const { return modified_; }
  void ClearModified() { modified_ = false; }
  // Ends an edit still open in a cell, keeping the text typed there (as leaving the cell would).
  void CommitOpenEdit();

  // What is wrong with the text of the cell (column, row) for the printed form (empty when
  // nothing), and whether the page refuses it or prints something else.
  struct CellCheckResult {
    QString problem;
    FieldMark mark = FieldMark::Refused;
  };
  using CellCheck = std::function<CellCheckResult(int col, int row, const QString& text)>;
  // Checks every cell with `check` now, again whenever a cell's text changes (typed, set or moved
  // by a row command), and checks a cell's editor as the user types. A cell with a problem gets a
  // frame of its mark's colour (red, amber) and the problem as its tooltip; its text is kept.
  void SetCellCheck(CellCheck check);
  // The problem the cell (column, row) is marked with; empty when none.
  QString CellProblem(int col, int row) const;
  // The kind of that mark; Refused when none.
  FieldMark CellMark(int col, int row) const;

  // The row commands on the current row. They move columns 1 to 5 only; column 0 keeps its
  // numbers. MoveUp and MoveDown return false (and change nothing) on row 1 and row 12.
  bool MoveUp();
  bool MoveDown();
  void DeleteRow();
  void InsertRow();

  // True when row 1 to 12 has text in any of columns 1 to 5.
  bool RowFilled(int row) const;

  // Undo (Ctrl+Z in the table): takes back the last cell edit or row command, one per call, up to
  // 100 back, and raises the modified flag. Returns false when there is nothing to take back. A
  // text the program sets with SetCells (a record shown) starts the history afresh.
  bool Undo();
  bool CanUndo() const { return !undo_.empty(); }

 protected:
  // Tab, Shift+Tab and Enter move through columns 1 to 5 only, row after row; the read-only
  // column of numbers is passed over. A character typed while a number cell is current goes
  // into column 1 of its row, where it begins an edit.
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  friend class FamilyCellDelegate;
  using Contents = std::array<std::array<QString, kColCount - 1>, kRowCount - 1>;  // columns 1 to 5
  Contents CurrentContents() const;
  void RememberForUndo();  // before a user's change
  void SetCellText(int col, int row, const QString& text);  // a row command's change, kept in history
  void MoveToEntryColumn();  // from a number cell to column 1 of its row
  std::vector<Contents> undo_;
  void SwapRows(int a, int b);
  void CopyRow(int from, int to);
  void EmptyRow(int row);
  void CheckCell(QTableWidgetItem* cell);

  bool modified_ = false;
  CellCheck check_;
};

}  // namespace ui
