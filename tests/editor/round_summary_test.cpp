// The box at the end of a round of forms: however many forms it names, it fits the screen (the
// lines scroll inside it), 复制 copies everything, and a round that went through is not dressed
// as an error.

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "editor/dialogs.h"
#include "editor/round_summary.h"

namespace {

ui::RoundSummary LongRound(int lines) {
  ui::RoundSummary summary;
  summary.Title = QStringLiteral("导出 PDF");
  summary.Headline = QStringLiteral("已把 %1 份表格（%2 页）写入 /home/clerk/全部.pdf。").arg(lines).arg(lines * 2);
  summary.Result = ui::RoundSummary::Outcome::Partly;
  for (int i = 0; i < lines; ++i) {
    summary.Lines << QStringLiteral("第%1科/某某单位某某部门/表格%2.LRM：出生年月“不详”无法填写（应为 1980.05 这样的年月）")
                         .arg(i / 20)
                         .arg(i);
  }
  return summary;
}

TEST(RoundSummaryTest, HundredsOfLinesScrollInsideABoxThatFitsTheScreen) {
  const ui::RoundSummary summary = LongRound(400);
  ui::RoundSummaryDialog box(summary);
  box.show();
  QApplication::processEvents();
  const QRect room = box.screen()->availableGeometry();
  EXPECT_LE(box.frameGeometry().height(), room.height()) << "the box runs off a screen " << room.height() << " high";
  EXPECT_LE(box.frameGeometry().width(), room.width());
  auto* list = box.findChild<QListWidget*>(QStringLiteral("RoundSummaryLines"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 400);
  EXPECT_EQ(list->item(399)->text(), summary.Lines[399]);
  EXPECT_GT(list->verticalScrollBar()->maximum(), 0) << "the lines should scroll, not stretch the box";
  auto* headline = box.findChild<QLabel*>(QStringLiteral("RoundSummaryHeadline"));
  ASSERT_NE(headline, nullptr);
  EXPECT_EQ(headline->text(), summary.Headline);
  // 确定 is inside the box, so it can be clicked.
  for (QPushButton* button : box.findChildren<QPushButton*>()) {
    EXPECT_TRUE(box.rect().contains(QRect(button->mapTo(&box, QPoint(0, 0)), button->size())))
        << button->text().toStdString();
  }

  QApplication::clipboard()->clear();
  auto* copy = box.findChild<QPushButton*>(QStringLiteral("RoundSummaryCopy"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->text(), QStringLiteral("复制"));
  copy->click();
  const QString copied = QApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith(summary.Headline + QLatin1Char('\n'))) << copied.left(200).toStdString();
  EXPECT_EQ(copied.count(QLatin1Char('\n')), 400);
  EXPECT_TRUE(copied.endsWith(summary.Lines.last()));
}

// The caption says how the round went; only a round that handed nothing on says 未完成, and none
// says 错误. A round with nothing to list has no list.
TEST(RoundSummaryTest, TheCaptionAndIconFollowTheOutcome) {
  struct Case {
    ui::RoundSummary::Outcome outcome;
    const char* caption;
  };
  for (const Case& c : {Case{ui::RoundSummary::Outcome::Done, "打印正反面 — 完成"},
                        Case{ui::RoundSummary::Outcome::Partly, "打印正反面 — 部分完成"},
                        Case{ui::RoundSummary::Outcome::Failed, "打印正反面 — 未完成"}}) {
    ui::RoundSummary summary;
    summary.Title = QStringLiteral("打印正反面");
    summary.Headline = QStringLiteral("已打印 3 份表格的正反面。");
    summary.Result = c.outcome;
    ui::RoundSummaryDialog box(summary);
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_NE(box.windowTitle(), ui::ErrorCaption());
    auto* icon = box.findChild<QLabel*>(QStringLiteral("RoundSummaryIcon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->property("outcome").toInt(), static_cast<int>(c.outcome));
    EXPECT_EQ(box.findChild<QListWidget*>(QStringLiteral("RoundSummaryLines")), nullptr);
  }
}

}  // namespace
