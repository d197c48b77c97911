#pragma once
// The family-member table: 6 columns by 13 rows addressed as (column, row). Row 0 is the fixed
// header row, column 0 the fixed column of row numbers; rows 1 to 12 hold family entries 1 to 12
// and columns 1 to 5 their fields. Row 0 is the table's header, so it stays in view when the rows
// scroll.

#include <QTableWidget>

#include <functional>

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
  // never false again.
  bool Modified() const { return modified_; }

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

 private:
  friend class FamilyCellDelegate;
  void SwapRows(int a, int b);
  void CopyRow(int from, int to);
  void EmptyRow(int row);
  void CheckCell(QTableWidgetItem* cell);

  bool modified_ = false;
  CellCheck check_;
};

}  // namespace ui
