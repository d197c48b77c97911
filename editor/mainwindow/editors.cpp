/*
 * Implements the three editors and a helper that reads a one-line value out of any of them. Each
 * editor tracks whether the user changed its content since the program last set it. The combo box
 * compares against the text saved by SetText, plus a flag for picks from the list. The memo
 * ignores its own textChanged while SetText runs. The date edit treats its minimum date as the
 * empty state and redirects keys, steps and Tab while it is empty.
 */
#include "editor/mainwindow/editors.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCompleter>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

#include "editor/mainwindow/one_line_text.h"

namespace ui {

// ---------------------------------------------------------------------------- TComboEdit

TComboEdit::TComboEdit(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  KeepOneLine(lineEdit());
  // Without NoInsert, pressing Enter on typed text would append that text to the list.
  setInsertPolicy(QComboBox::NoInsert);
  setMaxVisibleItems(8);
  setDuplicatesEnabled(true);
  // activated fires only on a user's choice. Picking an entry sets the text through the line edit
  // without raising its modified flag, so picked_ records the pick instead.
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) { picked_ = true; });
}

void TComboEdit::SetItems(const QStringList& items) {
  clear();
  addItems(items);
  // The completer works on the combo's own model, so it completes from the items just added.
  auto* completer = new QCompleter(model(), this);
  completer->setCompletionMode(QCompleter::InlineCompletion);
  completer->setModelSorting(QCompleter::UnsortedModel);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  setCompleter(completer);
  setCurrentIndex(-1);
  SetText(QString());
}

void TComboEdit::SetText(const QString& text) {
  // findText gives -1 for text not in the list, which clears the index while setEditText still
  // shows the text; "abc" absent from the list shows as "abc" with no entry current.
  setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
  setEditText(text);
  textAtSet_ = text;
  // This is the baseline Modified compares against.
  lineEdit()->setModified(false);
  picked_ = false;
}

void TComboEdit::showPopup() {
  QAbstractItemView* list = view();
  list->setFont(font());
  if (!qobject_cast<QStyledItemDelegate*>(list->itemDelegate())) {
    list->setItemDelegate(new QStyledItemDelegate(list));  // rows sized by the entry's font
  }
  const QFontMetrics metrics(font());
  int widest = 0;
  for (int i = 0; i < count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
  // With 12 entries and 8 visible rows, a 16-pixel scroll bar is added. With the widest entry at
  // 200 pixels and an average character of 7 pixels, the minimum width is 200 + 16 + 28 = 244.
  const int scrollBar = count() > maxVisibleItems() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
  list->setMinimumWidth(widest + scrollBar + 4 * metrics.averageCharWidth());
  QComboBox::showPopup();
}

bool TComboEdit::Modified() const {
  // Typing raises the line edit's flag. A pick counts only if it changed the text, so choosing the
  // same entry that SetText showed is not a change.
  return lineEdit()->isModified() || (picked_ && currentText() != textAtSet_);
}

void TComboEdit::ClearModified() {
  // The text shown now becomes the new baseline, so a later pick of that same entry is not a
  // change.
  textAtSet_ = currentText();
  lineEdit()->setModified(false);
  picked_ = false;
}

// ---------------------------------------------------------------------------- TMemoEdit

TMemoEdit::TMemoEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    // setting_ is true only inside SetText, so only the user's edits raise modified_.
    if (!setting_) modified_ = true;
  });
}

QStringList TMemoEdit::Lines() const {
  // An empty editor gives one empty entry, not an empty list.
  return toPlainText().split(QLatin1Char('\n'));
}

void TMemoEdit::SetText(const QString& text) {
  QString plain = text;
  // CR LF has to be replaced before lone CRs; done the other way round, "a\r\nb" would become
  // "a\n\nb", with an extra empty paragraph.
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  setting_ = true;
  setPlainText(plain);
  setting_ = false;
  modified_ = false;
}

void TMemoEdit::insertFromMimeData(const QMimeData* source) {
  // insertText replaces any selection. Data without text falls through to the default handling.
  if (pastesOneLine_ && source->hasText()) {
    textCursor().insertText(OneLineText(source->text()));
    ensureCursorVisible();
    return;
  }
  QPlainTextEdit::insertFromMimeData(source);
}

// ---------------------------------------------------------------------------- TDateEdit

TDateEdit::TDateEdit(QWidget* parent) : QDateEdit(parent) {
  setCalendarPopup(true);
  setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  setMinimumDate(QDate(1752, 9, 14));  // the empty state; never a real reporting date
  setMaximumDate(QDate(9999, 12, 31));
  // A special value text shows only when it is not empty, so a single space is what makes the
  // minimum date display as a blank field.
  setSpecialValueText(QStringLiteral(" "));
  Clear();
  // Lets eventFilter see the calendar being shown.
  calendarWidget()->installEventFilter(this);
}

void TDateEdit::keyPressEvent(QKeyEvent* event) {
  const bool wholeSelected = lineEdit()->selectedText() == lineEdit()->text();
  if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) &&
      (IsEmpty() || wholeSelected)) {
    Clear();
    return;
  }
  // The digit then goes to the year section of today's date instead of to the blank field.
  if (IsEmpty() && !event->text().isEmpty() && event->text().at(0).isDigit()) {
    setDate(QDate::currentDate());
    setSelectedSection(QDateTimeEdit::YearSection);
  }
  QDateEdit::keyPressEvent(event);
}

void TDateEdit::stepBy(int steps) {
  // Without this, stepping would start from the minimum date, the empty state.
  if (IsEmpty()) {
    setDate(QDate::currentDate());
    return;
  }
  QDateEdit::stepBy(steps);
}

bool TDateEdit::focusNextPrevChild(bool next) {
  // QWidget's version moves focus straight on, bypassing the date edit's stepping through its
  // sections.
  if (IsEmpty()) return QWidget::focusNextPrevChild(next);
  return QDateEdit::focusNextPrevChild(next);
}

bool TDateEdit::eventFilter(QObject* watched, QEvent* event) {
  // While empty, the calendar would otherwise open at the minimum date's month.
  if (watched == calendarWidget() && event->type() == QEvent::Show && IsEmpty()) {
    const QDate today = QDate::currentDate();
    calendarWidget()->setCurrentPage(today.year(), today.month());
  }
  return QDateEdit::eventFilter(watched, event);
}

QString OneLineEditorText(QWidget* editor) {
  if (auto* line = qobject_cast<QLineEdit*>(editor)) return line->text();
  if (auto* combo = qobject_cast<TComboEdit*>(editor)) return combo->Text();
  // Paragraphs "a" and "b" give "a\r\nb".
  if (auto* memo = qobject_cast<TMemoEdit*>(editor)) return memo->Lines().join(QStringLiteral("\r\n"));
  return QString();
}

}  // namespace ui
