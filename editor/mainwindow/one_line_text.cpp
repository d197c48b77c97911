/*
 * Flattens text to a single line and hooks a QLineEdit so that each user edit is flattened at
 * once, with the cursor kept at the same distance from the end of the text.
 */
#include "editor/mainwindow/one_line_text.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace ui {

namespace {

const QRegularExpression& LineBreakRun() {
  static const QRegularExpression run(QStringLiteral("[\\r\\n\\t\\x{000B}\\x{000C}\\x{0085}\\x{2028}\\x{2029}]+"));
  return run;
}

}  // namespace

QString OneLineText(const QString& text) {
  if (!text.contains(LineBreakRun())) return text;
  QString line = text;
  line.replace(LineBreakRun(), QStringLiteral(" "));
  return line.trimmed();
}

void KeepOneLine(QLineEdit* edit) {
  edit->setMaxLength(std::numeric_limits<int>::max());
  // textEdited comes for the user's changes only (typing, paste, drop, undo), never for setText.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    const QString line = OneLineText(text);
    if (line == text) return;
    // The cursor keeps its distance from the end: typing "ab\ncd" with the cursor at 5 gives
    // fromEnd 0, so it lands at 5 in "ab cd". If trimming shortens the line, the position is
    // clamped at 0.
    const int fromEnd = text.size() - edit->cursorPosition();
    edit->setText(line);
    edit->setCursorPosition(static_cast<int>(std::max<qsizetype>(0, line.size() - fromEnd)));
    edit->setModified(true);
  });
}

}  // namespace ui
