#pragma once
// The mark of an editor whose text does not go to paper as typed: a red frame when the printed
// form cannot take the text at all, an amber one when it prints something else than was meant
// (a misread year-month, an age outside 0-120), with the problem in Chinese as the tooltip.
// Marking never changes or refuses the text.

#include <QColor>
#include <QString>

class QWidget;

namespace ui {

enum class FieldMark {
  Refused,  // red: the fill refuses the text
  Misread,  // amber: the page prints something else than was typed
};

// The frame's colour of `mark`.
QColor FieldMarkColour(FieldMark mark);

// Marks `editor` with `problem`, or removes the mark when `problem` is empty. The editor must have
// an objectName (the frame is a style rule for that name alone, not for its children).
void MarkFieldProblem(QWidget* editor, const QString& problem, FieldMark mark = FieldMark::Refused);

// The problem `editor` is marked with; empty when it is not marked.
QString FieldProblem(const QWidget* editor);
// The kind of the mark; Refused when not marked.
FieldMark FieldProblemMark(const QWidget* editor);

}  // namespace ui
