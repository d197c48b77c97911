// The main window's warnings of what will not go to paper as typed: after each fill of a preview,
// the overflowing cells are marked on that preview and listed in the status line below the tabs
// (clicking a name there goes to the editor of that field), followed by the misread year-months
// and the family members the page has no row for. Printing both sides shows the same.

#include <QLineEdit>
#include <QTabWidget>

#include <cstdlib>

#include "editor/mainwindow/editors.h"
#include "editor/mainwindow/family_grid.h"
#include "editor/mainwindow/main_form.h"
#include "editor/mainwindow/overflow_bar.h"
#include "editor/mainwindow/paper_warnings.h"
#include "editor/preview/preview_control.h"
#include "core/clock.h"
#include "form/fill/filled_object_source.h"
#include "form/fill/print_warnings.h"
#include "form/fill/text_overflow.h"

namespace ui {

QStringList PrintNotes(const rp::TRmspbRecord& record, const std::vector<FilledSide>& sides) {
  QStringList notes;
  for (const report::FieldWarning& w : report::YearMonthMisreadings(record, rp::Today())) {
    notes << QString::fromUtf8(w.Text);
  }
  for (const FilledSide& side : sides) {
    const char* page = side.viewMode == report::ViewMode::Back       ? "背面"
                       : side.viewMode == report::ViewMode::Register ? "登记表"
                                                                      : nullptr;
    if (!page || !side.report) continue;
    const std::string left = report::FamilyRowsLeftOut(record, report::FamilyRowsPrinted(*side.report), page);
    if (!left.empty()) notes << QString::fromUtf8(left);
  }
  return notes;
}

OverflowList ListTextOverflows(const report::Report& filled, report::ViewMode viewMode,
                               const rp::TRmspbRecord& record, int firstPageIndex) {
  OverflowList list;
  for (const report::TextOverflow& overflow : report::FindTextOverflows(filled, viewMode)) {
    const std::string name = overflow.Object->Name.toStdString();
    const report::FilledObjectSource source = report::SourceOfFilledObject(name, record);
    list.marks.push_back({firstPageIndex + overflow.PageNumber - 1, overflow.Rect});
    list.captions << QString::fromUtf8(source.Caption);
    list.targets.push_back({name, source.Field});
  }
  return list;
}

QWidget* TMainForm::BuildOverflowBar() {
  overflowBar_ = new TOverflowBar(this);
  connect(overflowBar_, &TOverflowBar::EntryClicked, this,
          [this](int index) { Guard([this, index] { GoToOverflow(index); }); });
  return overflowBar_;
}

void TMainForm::ClearTextOverflows() {
  overflowTargets_.clear();
  overflowBar_->ShowNotes({});
  overflowBar_->ShowEntries({});
  if (TPreviewControl* preview = PreviewOf(document_.ShownReport())) preview->SetOverflowMarks({});
}

void TMainForm::ShowTextOverflows() {
  const report::ViewMode shown = document_.ShownReport();
  if (shown == report::ViewMode::Edit) return ClearTextOverflows();
  const report::Report& filled = document_.Filled(shown);
  OverflowList list = ListTextOverflows(filled, document_.View(), document_.Record(), 0);
  overflowTargets_ = std::move(list.targets);
  if (TPreviewControl* preview = PreviewOf(shown)) preview->SetOverflowMarks(std::move(list.marks));
  overflowBar_->ShowNotes(PrintNotes(document_.Record(), {{&filled, document_.View()}}));
  overflowBar_->ShowEntries(list.captions);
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
  GoToOverflowTarget(overflowTargets_[static_cast<std::size_t>(index)]);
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
