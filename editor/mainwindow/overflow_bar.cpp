/*
 * Builds a framed status line with a red lead label and a row that scrolls sideways. Link-like
 * buttons, one per caption, are inserted into that row ahead of a notes label and a closing
 * stretch. ShowEntries rebuilds the buttons and the "、" separators on every call and then re-shows
 * the stored notes, so the "；" before them matches whether entries exist. ShowNotes keeps its
 * texts for that re-show. The frame is hidden whenever both lists are empty.
 */
#include "editor/mainwindow/overflow_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>

namespace ui {

namespace {
const QString kSeparator = QStringLiteral("、");
const QString kNoteSeparator = QStringLiteral("；");
}  // namespace

TOverflowBar::TOverflowBar(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("OverflowBar"));
  setFrameShape(QFrame::StyledPanel);
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(6, 0, 6, 0);
  outer->setSpacing(0);
  lead_ = new QLabel(this);
  lead_->setObjectName(QStringLiteral("OverflowBarLead"));
  lead_->setStyleSheet(QStringLiteral("color: #c00000;"));
  outer->addWidget(lead_);

  // The names scroll sideways when there are more than the window is wide.
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setFocusPolicy(Qt::NoFocus);
  auto* names = new QWidget(scroll);
  row_ = new QHBoxLayout(names);
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(0);
  notes_ = new QLabel(names);
  notes_->setObjectName(QStringLiteral("OverflowBarNotes"));
  notes_->setStyleSheet(QStringLiteral("color: #a05000;"));
  notes_->hide();
  row_->addWidget(notes_);
  row_->addStretch(1);
  scroll->setWidget(names);
  outer->addWidget(scroll, 1);
  // The bar's height is fixed from the lead label's hint plus 14 pixels, so it stays the same
  // whatever the row holds.
  setFixedHeight(lead_->sizeHint().height() + 14);
  hide();
}

void TOverflowBar::ShowEntries(const QStringList& captions) {
  // Only the buttons and separators are deleted; the notes label and the stretch stay, so the row
  // always ends with them.
  for (QWidget* part : parts_) delete part;
  parts_.clear();
  entries_.clear();
  captions_ = captions;
  setVisible(!captions_.isEmpty() || !noteTexts_.isEmpty());
  lead_->setVisible(!captions.isEmpty());
  ShowNotes(noteTexts_);  // the separator before the notes follows the entries
  if (captions.isEmpty()) return;
  // With three captions the lead reads "3 个栏目打印时放不下：".
  lead_->setText(QStringLiteral("%1 个栏目打印时放不下：").arg(captions.size()));
  QWidget* names = row_->parentWidget();
  for (int i = 0; i < captions.size(); ++i) {
    if (i > 0) {
      auto* separator = new QLabel(kSeparator, names);
      // Inserting at the notes label's current index keeps every new part before the notes and the
      // stretch, in caption order.
      row_->insertWidget(row_->indexOf(notes_), separator);
      parts_.push_back(separator);
    }
    auto* entry = new QToolButton(names);
    entry->setObjectName(QStringLiteral("OverflowEntry%1").arg(i));
    entry->setText(captions[i]);
    entry->setAutoRaise(true);
    entry->setCursor(Qt::PointingHandCursor);
    entry->setFocusPolicy(Qt::NoFocus);  // the click sends the focus to the editor, not here
    entry->setStyleSheet(QStringLiteral("QToolButton { color: #0000c0; text-decoration: underline; border: none; }"));
    // The lambda captures the loop index, so the signal carries the entry's position in
    // `captions`, which callers use to index parallel lists.
    connect(entry, &QToolButton::clicked, this, [this, i] { emit EntryClicked(i); });
    row_->insertWidget(row_->indexOf(notes_), entry);
    parts_.push_back(entry);
    entries_.push_back(entry);
  }
}

void TOverflowBar::ShowNotes(const QStringList& notes) {
  noteTexts_ = notes;
  // The "；" lead appears only when entries precede the notes: entries A, B and note N show as
  // "A、B" followed by "；N".
  const QString lead = !captions_.isEmpty() && !notes.isEmpty() ? kNoteSeparator : QString();
  notes_->setText(lead + notes.join(kNoteSeparator));
  notes_->setVisible(!notes.isEmpty());
  setVisible(!captions_.isEmpty() || !noteTexts_.isEmpty());
}

QString TOverflowBar::Text() const {
  // Rebuilt from the stored lists rather than read off the buttons; the notes label's text already
  // begins with "；" when entries come first.
  const QString entries = captions_.isEmpty() ? QString() : lead_->text() + captions_.join(kSeparator);
  return noteTexts_.isEmpty() ? entries : entries + notes_->text();
}

QToolButton* TOverflowBar::Entry(int index) const {
  // Negative or past-the-end indexes give null instead of reading the vector.
  return index >= 0 && index < EntryCount() ? entries_[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace ui
