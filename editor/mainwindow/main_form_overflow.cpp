// The main window's side of the warnings of what will not go to paper as typed (the previews'
// status line is the PreviewPane's): a name clicked there, or in the print-both window, goes to
// the editor of that field.

#include <QLineEdit>
#include <QTabWidget>

#include <cstdlib>

#include "editor/mainwindow/editors.h"
#include "editor/mainwindow/family_grid.h"
#include "editor/mainwindow/main_form.h"
#include "editor/mainwindow/paper_warnings.h"

namespace ui {

QWidget* TMainForm::OverflowEditor(const OverflowTarget& target) {
  if (target.field.empty()) {
    // Values of no record field: the appointment matters of the back tab.
    const std::pair<const char*, QWidget*> matters[] = {
        {"MemoNrmLY", reasonEdit_}, {"MemoCBDWYJ", opinionEdit_},
        {"MemoNmrName", fillerEdit_}, {"MemoCBDate", reportDateEdit_}};
    for (const auto& [object, editor] : matters) {
      if (target.object == object) return editor;
    }
    return nullptr;
  }
  for (const rp::FamilyField* f : rp::FamilyFieldsInFileOrder()) {
    const std::string prefix = std::string(f->name) + "[";
    if (target.field.compare(0, prefix.size(), prefix) != 0) continue;
    const int row = std::atoi(target.field.c_str() + prefix.size());
    familyGrid_->setCurrentCell(row, f->column);
    return familyGrid_;
  }
  for (const auto& b : fieldEditors_) {
    if (target.field == b.field->name) return b.editor;
  }
  return nullptr;
}

void TMainForm::GoToOverflowTarget(const OverflowTarget& target) {
  QWidget* editor = OverflowEditor(target);
  if (!editor) return;
  mainTabs_->setCurrentWidget(editingSheet_);
  for (int i = 0; i < editingTabs_->count(); ++i) {
    if (editingTabs_->widget(i)->isAncestorOf(editor)) editingTabs_->setCurrentIndex(i);
  }
  editor->setFocus(Qt::OtherFocusReason);
}

}  // namespace ui
