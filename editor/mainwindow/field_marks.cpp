/*
 * Stores an editor's problem and its mark as dynamic properties, and shows them as a tooltip and a
 * style-sheet frame in the mark's colour.
 */
#include "editor/mainwindow/field_marks.h"

#include <QVariant>
#include <QWidget>

namespace ui {

namespace {
const char kProblemProperty[] = "rosterpadProblem";
const char kMarkProperty[] = "rosterpadProblemMark";
}  // namespace

QColor FieldMarkColour(FieldMark mark) {
  // Every mark other than Misread gets red.
  return mark == FieldMark::Misread ? QColor(0xf0, 0xa0, 0x00) : QColor(0xd0, 0x00, 0x00);
}

void MarkFieldProblem(QWidget* editor, const QString& problem, FieldMark mark) {
  // Nothing changes when both the problem and the mark are the same as before, so the style sheet
  // is not set again.
  if (FieldProblem(editor) == problem && FieldProblemMark(editor) == mark) return;
  editor->setProperty(kProblemProperty, problem);
  editor->setProperty(kMarkProperty, static_cast<int>(mark));
  editor->setToolTip(problem);
  // The selector is the editor's objectName, so the border does not spread to child widgets; an
  // empty problem removes the style sheet.
  editor->setStyleSheet(problem.isEmpty() ? QString()
                                          : QStringLiteral("#%1 { border: 2px solid %2; }")
                                                .arg(editor->objectName(), FieldMarkColour(mark).name()));
}

QString FieldProblem(const QWidget* editor) { return editor->property(kProblemProperty).toString(); }

FieldMark FieldProblemMark(const QWidget* editor) {
  // With the property missing, toInt gives 0, which is Refused.
  return static_cast<FieldMark>(editor->property(kMarkProperty).toInt());
}

}  // namespace ui
