#include "editor/mainwindow/resume_line_marks.h"

#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolTip>

#include "editor/mainwindow/field_marks.h"
#include "form/check/rule_check.h"
#include "report/model/gbk_text.h"

namespace ui {

ResumeLineMarks::ResumeLineMarks(QPlainTextEdit* editor, const report::FillingRules& rules, QObject* parent)
    : QObject(parent), editor_(editor), viewport_(editor->viewport()), rules_(rules) {
  connect(editor_, &QPlainTextEdit::textChanged, this, &ResumeLineMarks::Recheck);
  viewport_->installEventFilter(this);
  Recheck();
}

void ResumeLineMarks::SetRules(const report::FillingRules& rules) {
  rules_ = rules;
  Recheck();
}

QString ResumeLineMarks::HintAt(int line) const {
  const auto it = hints_.find(line);
  return it == hints_.end() ? QString() : it->second;
}

QList<int> ResumeLineMarks::MarkedLines() const {
  QList<int> lines;
  for (const auto& [line, hint] : hints_) lines << line;
  return lines;
}

void ResumeLineMarks::Recheck() {
  // Only the gaps and overlaps: a date's shape is told by the check of forms, once it is typed.
  report::FillingRules rules = rules_;
  rules.ResumeDates = false;
  std::map<int, QString> hints;
  // Characters GBK cannot hold are left out of the check; the save names them.
  for (const report::RuleHint& h : report::CheckResumeLines(report::EncodeGbk(editor_->toPlainText()).gbk, rules)) {
    QString& text = hints[h.Line];
    text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromStdString(h.Message);
  }
  if (hints == hints_) return;
  hints_ = std::move(hints);
  QList<QTextEdit::ExtraSelection> marks;
  QColor colour = FieldMarkColour(FieldMark::Misread);
  colour.setAlpha(70);
  for (const auto& [line, hint] : hints_) {
    const QTextBlock block = editor_->document()->findBlockByNumber(line - 1);
    if (!block.isValid()) continue;
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(block);
    mark.format.setBackground(colour);
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    mark.format.setToolTip(hint);
    marks << mark;
  }
  editor_->setExtraSelections(marks);
}

bool ResumeLineMarks::eventFilter(QObject* watched, QEvent* event) {
  // The viewport kept, not asked of the editor: the filter still sees the events the viewport gets
  // while the editor is being destroyed.
  if (event->type() == QEvent::ToolTip && watched == viewport_) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int line = editor_->cursorForPosition(help->pos()).blockNumber() + 1;
    const QString hint = HintAt(line);
    if (hint.isEmpty()) {
      QToolTip::hideText();
      return false;  // the editor's own tooltip, if any
    }
    QToolTip::showText(help->globalPos(), hint, viewport_);
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace ui
