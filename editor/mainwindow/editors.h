#pragma once
// The editor kinds of the editing tabs beyond a plain QLineEdit: the editable combo box, the
// multi-line text editor and the date editor that can be empty. Each keeps the modified flag the
// exit rule reads: true once the user changed the content, false again only when the program sets
// the content.

#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QStringList>

namespace ui {

// Editable combo box: the list only suggests. Typed text is never added to the list, typing is
// completed from the first entry that begins with the typed text, 8 rows show at a time and the
// list keeps its given order, repeats included.
class TComboEdit : public QComboBox {
  Q_OBJECT
 public:
  explicit TComboEdit(QWidget* parent = nullptr);

  // Replaces the list; the text stays empty.
  void SetItems(const QStringList& items);
  QString Text() const { return currentText(); }
  // Shows `text`, in the list or not, and clears the modified flag.
  void SetText(const QString& text);
  bool Modified() const;
  // Takes the text shown now as the unmodified one (after it was saved).
  void ClearModified();

  // The list opens at least as wide as its longest entry, each row as high as its text needs.
  void showPopup() override;

 private:
  bool picked_ = false;  // an entry was chosen from the list since the last SetText
  QString textAtSet_;    // the text SetText showed
};

// Multi-line plain text. The text is handed over as paragraphs: Lines() gives one entry per
// paragraph, never the lines the word wrap displays.
class TMemoEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TMemoEdit(QWidget* parent = nullptr);

  QString Text() const { return toPlainText(); }
  QStringList Lines() const;
  // Shows `text`; each CR LF (also a lone CR or LF) starts a new paragraph. Clears the modified flag.
  void SetText(const QString& text);
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  // With `oneLine`, what the user pastes or drops is inserted as OneLineText (line breaks and tabs
  // become one space); the program's own SetText keeps its line breaks.
  void SetPastesOneLine(bool oneLine) { pastesOneLine_ = oneLine; }

 protected:
  void insertFromMimeData(const QMimeData* source) override;

 private:
  bool modified_ = false;
  bool setting_ = false;
  bool pastesOneLine_ = false;
};

// A date with a calendar drop-down that can also be empty (no date); it starts empty. Delete or
// Backspace on the whole text empties it; typing a digit or stepping while empty starts from today.
class TDateEdit : public QDateEdit {
  Q_OBJECT
 public:
  explicit TDateEdit(QWidget* parent = nullptr);

  bool IsEmpty() const { return date() == minimumDate(); }
  void Clear() { setDate(minimumDate()); }
  // The date, or a null QDate when empty.
  QDate Date() const { return IsEmpty() ? QDate() : date(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void stepBy(int steps) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Tab steps through the year, month and day of a date, then leaves; the empty state has no
  // sections to step through, so Tab leaves at once.
  bool focusNextPrevChild(bool next) override;
};

// The text of a one-line editor of the record as it is collected: a QLineEdit's or TComboEdit's
// text, a TMemoEdit's paragraphs joined by CR LF; empty for any other widget.
QString OneLineEditorText(QWidget* editor);

}  // namespace ui
