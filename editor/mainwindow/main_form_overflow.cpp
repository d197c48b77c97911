// The main window's warnings of texts that do not fit their cells: after each fill of a preview,
// the overflowing cells are marked on that preview and listed in the status line below the tabs;
// clicking a name there goes to the editor of that field.

#include <QLineEdit>
#include <QTabWidget>

#include <cstdlib>

#include "editor/mainwindow/editors.h"
#include "editor/mainwindow/family_grid.h"
#include "editor/mainwindow/main_form.h"
#include "editor/mainwindow/overflow_bar.h"
#include "editor/preview/preview_control.h"
#include "form/fill/filled_object_source.h"
#include "form/fill/text_overflow.h"

namespace ui {

QWidget* TMainForm::BuildOverflowBar() {
  overflowBar_ = new TOverflowBar(this);
  connect(overflowBar_, &TOverflowBar::EntryClicked, this,
          [this](int index) { Guard([this, index] { GoToOverflow(index); }); });
  return overflowBar_;
}

void TMainForm::ClearTextOverflows() {
  overflowTargets_.clear();
  overflowBar_->ShowEntries({});
  if (TPreviewControl* preview = PreviewOf(FCurrentReport)) preview->SetOverflowMarks({});
}

void TMainForm::ShowTextOverflows() {
  if (!FCurrentReport) return ClearTextOverflows();
  std::vector<TOverflowMark> marks;
  QStringList captions;
  overflowTargets_.clear();
  for (const report::TextOverflow& overflow : report::FindTextOverflows(*FCurrentReport, FViewMode)) {
    const std::string name = overflow.Object->Name.toStdString();
    const report::FilledObjectSource source = report::SourceOfFilledObject(name, document_.Record);
    marks.push_back({overflow.PageNumber - 1, overflow.Rect});
    captions << QString::fromUtf8(source.Caption);
    overflowTargets_.push_back({name, source.Field});
  }
  if (TPreviewControl* preview = PreviewOf(FCurrentReport)) preview->SetOverflowMarks(std::move(marks));
  overflowBar_->ShowEntries(captions);
}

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

void TMainForm::GoToOverflow(int index) {
  if (index < 0 || index >= static_cast<int>(overflowTargets_.size())) return;
  QWidget* editor = OverflowEditor(overflowTargets_[static_cast<std::size_t>(index)]);
  if (!editor) return;
  mainTabs_->setCurrentWidget(editingSheet_);
  for (int i = 0; i < editingTabs_->count(); ++i) {
    if (editingTabs_->widget(i)->isAncestorOf(editor)) editingTabs_->setCurrentIndex(i);
  }
  editor->setFocus(Qt::OtherFocusReason);
}

}  // namespace ui
