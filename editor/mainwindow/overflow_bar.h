#pragma once
// The status line of what will not go to paper as typed: the texts that do not fit their cells,
// "2 个栏目打印时放不下：简历、…", each name a link-like button that asks to go to where that text
// is edited, then the notes (misread year-months, family members no page prints) joined by "；".
// Hidden while there is nothing to list.

#include <QFrame>
#include <QStringList>

#include <vector>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace ui {

class TOverflowBar : public QFrame {
  Q_OBJECT
 public:
  explicit TOverflowBar(QWidget* parent = nullptr);

  // Lists `captions` (UTF-8 names of the cells, in order) and shows the line; an empty list
  // hides it unless there are notes.
  void ShowEntries(const QStringList& captions);
  // Shows `notes` after the entries; an empty list hides them (and the line when no entries).
  void ShowNotes(const QStringList& notes);
  // The line as shown: the count, the lead text and the names joined by "、", then the notes
  // joined by "；" (after a "；" when both); empty when hidden.
  QString Text() const;
  // The button of entry `index` (0-based), or null.
  QToolButton* Entry(int index) const;
  int EntryCount() const { return static_cast<int>(entries_.size()); }

 signals:
  // Entry `index` (0-based, in the order given) was clicked.
  void EntryClicked(int index);

 private:
  QLabel* lead_ = nullptr;
  QHBoxLayout* row_ = nullptr;
  QLabel* notes_ = nullptr;
  QStringList captions_;
  QStringList noteTexts_;
  std::vector<QWidget*> parts_;  // the buttons and the separators between them
  std::vector<QToolButton*> entries_;
};

}  // namespace ui
