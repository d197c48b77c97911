#include "editor/mainwindow/field_marks.h"

#include <QVariant>
#include <QWidget>

namespace ui {

namespace {
const char kProblemProperty[] = "rosterpadProblem";
}  // namespace

void MarkFieldProblem(QWidget* editor, const QString& problem) {
  if (FieldProblem(editor) == problem) return;
  editor->setProperty(kProblemProperty, problem);
  editor->setToolTip(problem);
  editor->setStyleSheet(problem.isEmpty() ? QString()
                                          : QStringLiteral("#%1 { border: 2px solid #d00000; }").arg(editor->objectName()));
}

QString FieldProblem(const QWidget* editor) { return editor->property(kProblemProperty).toString(); }

}  // namespace ui
