/*
 * Turns a round's summary into its text, its caption and a dialog. The dialog shows an outcome
 * icon beside the headline, the lines in a scrolling list when there are any, and buttons to copy
 * everything or close. It keeps its own copy of the summary, which the copy button puts on the
 * clipboard as Text() forms it.
 */
#include "editor/round_summary.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

QString RoundSummary::Text() const {
  // Without lines the text is the headline alone, with no trailing newline.
  if (Lines.isEmpty()) return Headline;
  return Headline + QLatin1Char('\n') + Lines.join(QLatin1Char('\n'));
}

QString RoundSummaryCaption(const RoundSummary& summary) {
  switch (summary.Result) {
    case RoundSummary::Outcome::Done: return summary.Title + QStringLiteral(" — 完成");
    case RoundSummary::Outcome::Partly: return summary.Title + QStringLiteral(" — 部分完成");
    // Failed, and any value outside the enum, falls through to the 未完成 caption below.
    case RoundSummary::Outcome::Failed: break;
  }
  return summary.Title + QStringLiteral(" — 未完成");
}

RoundSummaryDialog::RoundSummaryDialog(const RoundSummary& summary, QWidget* parent)
    : QDialog(parent), summary_(summary) {
  setObjectName(QStringLiteral("RoundSummary"));
  setWindowTitle(RoundSummaryCaption(summary));
  // Information icon for Done, warning for Partly, critical for anything else.
  const QStyle::StandardPixmap icon = summary.Result == RoundSummary::Outcome::Done
                                          ? QStyle::SP_MessageBoxInformation
                                          : summary.Result == RoundSummary::Outcome::Partly ? QStyle::SP_MessageBoxWarning
                                                                                           : QStyle::SP_MessageBoxCritical;
  auto* iconLabel = new QLabel(this);
  iconLabel->setObjectName(QStringLiteral("RoundSummaryIcon"));
  const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  iconLabel->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(side, side));
  // The outcome is stored as its integer value: Done 0, Partly 1, Failed 2.
  iconLabel->setProperty("outcome", static_cast<int>(summary.Result));
  auto* headline = new QLabel(summary.Headline, this);
  headline->setObjectName(QStringLiteral("RoundSummaryHeadline"));
  headline->setWordWrap(true);
  headline->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* top = new QHBoxLayout;
  top->addWidget(iconLabel, 0, Qt::AlignTop);
  top->addWidget(headline, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  // Without lines no list is made, and the buttons sit right under the headline.
  if (!summary.Lines.isEmpty()) {
    auto* list = new QListWidget(this);
    list->setObjectName(QStringLiteral("RoundSummaryLines"));
    list->addItems(summary.Lines);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setMinimumHeight(list->fontMetrics().height() * 4);
    layout->addWidget(list, 1);
  }
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* copy = buttons->addButton(QStringLiteral("复制"), QDialogButtonBox::ActionRole);
  copy->setObjectName(QStringLiteral("RoundSummaryCopy"));
  // Not auto-default, so Enter goes to 确定, the default button, rather than 复制.
  copy->setAutoDefault(false);
  QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  connect(copy, &QPushButton::clicked, this, [this] { CopyAll(); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);

  // Never larger than the screen it opens on (leaving room for the task bar and the frame): the
  // list scrolls inside.
  const QScreen* screen = parent != nullptr && parent->screen() != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
  // Without any screen, the room is taken as 1366×728.
  const QRect room = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1366, 728);
  const QSize wanted = sizeHint();
  // The size is the hint, raised to at least 520×160 and capped at three quarters of the width and
  // two thirds of the height. In 1920×1040, a 400×300 hint gives 520×300 and a 900×1200 hint gives
  // 900×693. The maximum height leaves 40 px for the frame and task bar.
  const int width = std::min(std::max(wanted.width(), 520), room.width() * 3 / 4);
  const int height = std::min(std::max(wanted.height(), 160), room.height() * 2 / 3);
  setMaximumHeight(room.height() - 40);
  resize(width, height);
}

// Copies the text of the summary as it was when the dialog was made.
void RoundSummaryDialog::CopyAll() const { QApplication::clipboard()->setText(summary_.Text()); }

}  // namespace ui
