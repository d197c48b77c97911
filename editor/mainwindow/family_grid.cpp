/*
 * Implements the family table as a QTableWidget with fixed items, a custom delegate and a snapshot
 * undo stack. A cell is addressed as (column, row), where row 0 is the horizontal header, so grid
 * row r is item row r - 1. The delegate handles user edits: it compares the final text with the
 * text at the start, and on a change it raises the modified flag and snapshots the table before
 * the model is written. Row commands take a snapshot and then rewrite cells through SetCellText.
 * Every itemChanged runs the optional cell check, which stores a problem and a mark in item roles
 * that the delegate paints from.
 */
#include "editor/mainwindow/family_grid.h"

#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

#include "core/rmspb_record.h"
#include "editor/mainwindow/field_marks.h"
#include "editor/mainwindow/one_line_text.h"

namespace ui {

namespace {

// Pixel widths of columns 0 to 5. The size is kColCount, so a new column needs a width here.
const int kColumnWidths[TFamilyGrid::kColCount] = {32, 65, 70, 72, 112, 384};
constexpr int kRowHeight = 30;
constexpr int kProblemRole = Qt::UserRole + 1;  // the cell's problem for the printed form
constexpr int kMarkRole = Qt::UserRole + 2;     // its FieldMark, as an int
// The maximum number of snapshots kept. At this depth the oldest snapshot is dropped.
constexpr std::size_t kUndoDepth = 100;

QFont FixedCellFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  font.setBold(true);
  return font;
}

}  // namespace

// Raises the table's modified flag when an edit ends with a text other than the one it began with;
// frames the cells that have a problem (red or amber) and checks a cell's editor while the user types.
class FamilyCellDelegate : public QStyledItemDelegate {
 public:
  explicit FamilyCellDelegate(TFamilyGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // MarkFieldProblem's style rule selects the editor by this name, so marking does not work
    // without it.
    editor->setObjectName(QStringLiteral("FamilyCellEditor"));
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      // Only a QLineEdit editor gets the one-line rule and the live check.
      KeepOneLine(line);
      const int col = index.column();
      // The item row plus 1 gives the grid row number, the same number CheckCell passes to check_.
      const int row = index.row() + 1;
      connect(line, &QLineEdit::textChanged, line, [this, line, col, row](const QString& text) {
        // check_ is read at each keystroke, so a check set later also reaches an editor already
        // open. With no check set, nothing is marked.
        if (!grid_->check_) return;
        const TFamilyGrid::CellCheckResult result = grid_->check_(col, row, text);
        MarkFieldProblem(line, result.problem, result.mark);
      });
    }
    return editor;
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    // The frame needs a non-empty problem; a stored mark alone draws nothing.
    if (index.data(kProblemRole).toString().isEmpty()) return;
    painter->save();
    painter->setPen(QPen(FieldMarkColour(static_cast<FieldMark>(index.data(kMarkRole).toInt())), 2));
    painter->setBrush(Qt::NoBrush);
    // The inset of 1 keeps the 2-pixel pen, centred on the inset edge, inside the cell's own
    // rectangle.
    painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    painter->restore();
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    QStyledItemDelegate::setEditorData(editor, index);
    // Stored on the editor so setModelData can tell whether the edit changed anything.
    editor->setProperty("rosterpadTextAtStart", index.data(Qt::EditRole).toString());
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      // An edit that ends with its starting text neither marks the table modified nor adds an undo
      // step.
      if (line->text() != editor->property("rosterpadTextAtStart").toString()) {
        grid_->modified_ = true;
        // The snapshot is taken before the base class writes to the model, so Undo brings back the
        // text from before the edit.
        grid_->RememberForUndo();
      }
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  }

 private:
  TFamilyGrid* grid_;
};

// 12 item rows; the header row is the horizontal header, not an item row.
TFamilyGrid::TFamilyGrid(QWidget* parent) : QTableWidget(kRowCount - 1, kColCount, parent) {
  QFont dataFont(QStringLiteral("宋体"));
  dataFont.setPixelSize(14);
  setFont(dataFont);
  setItemDelegate(new FamilyCellDelegate(this));
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  horizontalHeader()->setFixedHeight(kRowHeight);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setFont(FixedCellFont());
  horizontalHeader()->setSectionsClickable(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setShowGrid(true);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setTabKeyNavigation(true);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  for (int c = 0; c < kColCount; ++c) {
    setHorizontalHeaderItem(c, new QTableWidgetItem());
    setColumnWidth(c, kColumnWidths[c]);
  }
  const QColor fixedColour = palette().color(QPalette::Button);
  for (int r = 0; r < kRowCount - 1; ++r) {
    for (int c = 0; c < kColCount; ++c) {
      auto* item = new QTableWidgetItem();
      if (c == 0) {
        // Enabled only: a number cell can be neither selected nor edited.
        item->setFlags(Qt::ItemIsEnabled);
        item->setFont(FixedCellFont());
        item->setBackground(fixedColour);
        item->setTextAlignment(Qt::AlignCenter);
      }
      setItem(r, c, item);
    }
  }
  // Starts on entry 1, column 1, not on a number cell.
  setCurrentCell(0, 1);
  // setText, setData and setToolTip all emit itemChanged, so CheckCell also runs on its own
  // writes; its comparison stops that.
  connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* cell) { CheckCell(cell); });
}

void TFamilyGrid::SetCellCheck(CellCheck check) {
  check_ = std::move(check);
  for (int r = 0; r < rowCount(); ++r) {
    // Column 0 is never checked.
    for (int c = 1; c < kColCount; ++c) CheckCell(item(r, c));
  }
}

void TFamilyGrid::CheckCell(QTableWidgetItem* cell) {
  // Does nothing when there is no check, no cell, or the cell is in column 0.
  if (!cell || !check_ || cell->column() < 1) return;
  const CellCheckResult result = check_(cell->column(), cell->row() + 1, cell->text());
  // Each change of the cell's data comes back here; an unchanged problem ends the round.
  if (cell->data(kProblemRole).toString() == result.problem &&
      cell->data(kMarkRole).toInt() == static_cast<int>(result.mark)) {
    return;
  }
  // These writes re-enter CheckCell through itemChanged. The nested calls end at the comparison
  // above once both roles hold this result.
  cell->setData(kMarkRole, static_cast<int>(result.mark));
  cell->setData(kProblemRole, result.problem);
  cell->setToolTip(result.problem);
}

QString TFamilyGrid::CellProblem(int col, int row) const {
  // Row 0 and column 0 hold no problems, so they give an empty string.
  if (col < 1 || col >= kColCount || row < 1 || row >= kRowCount) return QString();
  const QTableWidgetItem* cell = item(row - 1, col);
  return cell ? cell->data(kProblemRole).toString() : QString();
}

FieldMark TFamilyGrid::CellMark(int col, int row) const {
  if (col < 1 || col >= kColCount || row < 1 || row >= kRowCount) return FieldMark::Refused;
  const QTableWidgetItem* cell = item(row - 1, col);
  // A cell that was never checked has no mark data, and toInt gives 0, which is Refused.
  return cell ? static_cast<FieldMark>(cell->data(kMarkRole).toInt()) : FieldMark::Refused;
}

void TFamilyGrid::WriteHeaderRow() {
  horizontalHeaderItem(0)->setText(QStringLiteral("序号"));
  for (const rp::FamilyField* f : rp::FamilyFieldsInFileOrder()) {
    // The field's column number decides which header cell gets its text.
    horizontalHeaderItem(f->column)->setText(QString::fromUtf8(f->header));
  }
}

QString TFamilyGrid::Cells(int col, int row) const {
  if (col < 0 || col >= kColCount || row < 0 || row >= kRowCount) return QString();
  // Row 0 reads the horizontal header item instead of a table item.
  const QTableWidgetItem* cell = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
  return cell ? cell->text() : QString();
}

void TFamilyGrid::SetCells(int col, int row, const QString& text) {
  // Text set by the program starts the history afresh. The row commands use SetCellText directly,
  // so their undo history is kept.
  undo_.clear();
  SetCellText(col, row, text);
}

void TFamilyGrid::SetCellText(int col, int row, const QString& text) {
  if (col < 0 || col >= kColCount || row < 0 || row >= kRowCount) return;
  QTableWidgetItem* cell = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
  if (cell) cell->setText(text);
}

// With no current cell, row 1 is reported.
int TFamilyGrid::Row() const { return currentRow() < 0 ? 1 : currentRow() + 1; }

void TFamilyGrid::SetRow(int row) {
  if (row < 1 || row >= kRowCount) return;
  // A current number cell in column 0 moves to column 1.
  const int col = currentColumn() < 1 ? 1 : currentColumn();
  setCurrentCell(row - 1, col);
}

// Each SetCellText emits itemChanged, so both rows are checked again.
void TFamilyGrid::SwapRows(int a, int b) {
  for (int c = 1; c < kColCount; ++c) {
    const QString text = Cells(c, a);
    SetCellText(c, a, Cells(c, b));
    SetCellText(c, b, text);
  }
}

void TFamilyGrid::CopyRow(int from, int to) {
  for (int c = 1; c < kColCount; ++c) SetCellText(c, to, Cells(c, from));
}

void TFamilyGrid::EmptyRow(int row) {
  for (int c = 1; c < kColCount; ++c) SetCellText(c, row, QString());
}

bool TFamilyGrid::MoveUp() {
  const int r = Row();
  if (r <= 1) return false;
  RememberForUndo();
  SwapRows(r - 1, r);
  SetRow(r - 1);
  return true;
}

bool TFamilyGrid::MoveDown() {
  const int r = Row();
  // kRowCount - 1 is 12, the last entry row.
  if (r >= kRowCount - 1) return false;
  RememberForUndo();
  SwapRows(r, r + 1);
  SetRow(r + 1);
  return true;
}

void TFamilyGrid::DeleteRow() {
  const int r = Row();
  RememberForUndo();
  // Shifts the rows below up by one. With r = 3, row 4 goes to 3 and so on up to row 12 going to
  // 11; row 12 is then emptied.
  for (int i = r; i < kRowCount - 1; ++i) CopyRow(i + 1, i);
  EmptyRow(kRowCount - 1);
}

void TFamilyGrid::InsertRow() {
  const int r = Row();
  RememberForUndo();
  // Copies from the bottom up so that no row is overwritten before it is copied. With r = 3, row
  // 11 goes to 12 and so on down to row 3 going to 4; the old row 12 is lost and row 3 is emptied.
  for (int a = kRowCount - 1; a > r; --a) CopyRow(a - 1, a);
  EmptyRow(r);
}

bool TFamilyGrid::RowFilled(int row) const {
  if (row < 1 || row >= kRowCount) return false;
  for (int c = 1; c < kColCount; ++c) {
    if (!Cells(c, row).isEmpty()) return true;
  }
  return false;
}

// ------------------------------------------------------------------------------ undo

TFamilyGrid::Contents TFamilyGrid::CurrentContents() const {
  Contents contents;
  for (int r = 1; r < kRowCount; ++r) {
    // Grid cell (c, r) is stored at [r - 1][c - 1].
    for (int c = 1; c < kColCount; ++c) contents[r - 1][c - 1] = Cells(c, r);
  }
  return contents;
}

void TFamilyGrid::RememberForUndo() {
  // At 100 snapshots the oldest is dropped before the new one is pushed.
  if (undo_.size() == kUndoDepth) undo_.erase(undo_.begin());
  undo_.push_back(CurrentContents());
}

bool TFamilyGrid::Undo() {
  if (undo_.empty()) return false;
  const Contents before = std::move(undo_.back());
  undo_.pop_back();
  for (int r = 1; r < kRowCount; ++r) {
    for (int c = 1; c < kColCount; ++c) SetCellText(c, r, before[r - 1][c - 1]);
  }
  // Raised even when the undo returns the table to its saved text.
  modified_ = true;
  return true;
}

// ------------------------------------------------------------------------------ keys

QModelIndex TFamilyGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  // All other cursor actions, such as the arrow keys, keep the table's own behaviour.
  if (cursorAction != MoveNext && cursorAction != MovePrevious) {
    return QTableWidget::moveCursor(cursorAction, modifiers);
  }
  // Row after row through columns 1 to 5, from the end back to the start as the table does.
  const int rows = rowCount();
  int row = std::max(0, currentRow());
  int col = std::max(0, currentColumn());
  if (cursorAction == MoveNext) {
    if (col < kColCount - 1) {
      // From column 0, the next cell is column 1 of the same row.
      col = std::max(col + 1, 1);
    } else {
      // After column 5 comes column 1 of the next row; from row 12 the modulo wraps to row 1.
      row = (row + 1) % rows;
      col = 1;
    }
  } else if (col > 1) {
    col -= 1;
  } else {
    // Before column 1 comes column 5 of the previous row; from row 1 it wraps to row 12.
    row = (row + rows - 1) % rows;
    col = kColCount - 1;
  }
  return model()->index(row, col, rootIndex());
}

void TFamilyGrid::MoveToEntryColumn() {
  if (currentColumn() == 0) setCurrentCell(std::max(0, currentRow()), 1);
}

void TFamilyGrid::keyPressEvent(QKeyEvent* event) {
  // While an editor is open, keys go to the editor unchanged.
  if (state() != EditingState) {
    if (event->matches(QKeySequence::Undo)) {
      Undo();
      event->accept();
      return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      // Enter moves to the next cell like Tab, instead of acting on the current cell.
      setCurrentIndex(moveCursor(MoveNext, event->modifiers()));
      event->accept();
      return;
    }
    const bool typed = !event->text().isEmpty() && event->text().at(0).isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // The move happens before the base handler, so the edit that AnyKeyPressed starts opens in
    // column 1.
    if (typed) MoveToEntryColumn();
  }
  QTableWidget::keyPressEvent(event);
}

void TFamilyGrid::inputMethodEvent(QInputMethodEvent* event) {
  // Input-method text gets the same redirect as typed characters.
  if (!event->commitString().isEmpty() || !event->preeditString().isEmpty()) MoveToEntryColumn();
  QTableWidget::inputMethodEvent(event);
}

void TFamilyGrid::CommitOpenEdit() {
  if (state() != QAbstractItemView::EditingState) return;
  QWidget* editor = indexWidget(currentIndex());  // the delegate's editor of the cell being edited
  if (!editor) return;
  // commitData runs the delegate's setModelData, which applies the modified flag and the undo
  // step. NoHint then closes the editor without moving to another cell.
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TFamilyGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // QTableWidget::closeEditor runs first, so the edit is finished before the current cell changes.
  QTableWidget::closeEditor(editor, hint);
  // Enter in a cell's editor ends the edit there; the next cell becomes current, as with Tab.
  if (hint == QAbstractItemDelegate::SubmitModelCache) setCurrentIndex(moveCursor(MoveNext, Qt::NoModifier));
}

}  // namespace ui
