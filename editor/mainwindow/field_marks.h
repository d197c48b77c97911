#pragma once
// The mark of an editor whose text the printed form cannot take: a red frame around the editor
// and the problem, in Chinese, as its tooltip. Marking never changes or refuses the text.

#include <QString>

class QWidget;

namespace ui {

// Marks `editor` with `problem`, or removes the mark when `problem` is empty. The editor must have
// an objectName (the frame is a style rule for that name alone, not for its children).
void MarkFieldProblem(QWidget* editor, const QString& problem);

// The problem `editor` is marked with; empty when it is not marked.
QString FieldProblem(const QWidget* editor);

}  // namespace ui
