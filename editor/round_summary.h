#pragma once
// The summary shown at the end of a round of forms (printing or exporting a folder's forms): one
// line with the counts, then one line per form that needs the clerk's eye, in a list that scrolls
// and can be copied, so a round of hundreds of forms never pushes the box off the screen.

#include <QDialog>
#include <QString>
#include <QStringList>

class QListWidget;

namespace ui {

struct RoundSummary {
  // How the round went: Done when everything was handled, Partly when some forms were left out
  // or the round was cancelled, Failed when nothing was written or printed.
  enum class Outcome { Done, Partly, Failed };
  Outcome Result = Outcome::Done;
  QString Title;        // the round's command: 打印正反面, 导出 PDF, ...
  QString Headline;     // the counts: "已把 3 份表格（6 页）写入 …"
  QStringList Lines;    // one per form left out or to look at
  // Headline and lines as one text (the lines under the headline).
  QString Text() const;
};

// The box itself: the headline beside an icon that fits the outcome, the lines in a scrolling
// list, 复制 (the headline and every line to the clipboard) and 确定.
class RoundSummaryDialog : public QDialog {
 public:
  explicit RoundSummaryDialog(const RoundSummary& summary, QWidget* parent = nullptr);
  // Puts the headline and every line on the clipboard.
  void CopyAll() const;

 private:
  RoundSummary summary_;
};

// The caption of the box for `summary`: the round's title with how it went, never 错误 for a
// round that went through.
QString RoundSummaryCaption(const RoundSummary& summary);

}  // namespace ui
