// Printing both sides of the form: the front and back pages built from the document and the fill
// inputs, shown in the modal preview window, from which they are printed or exported.

#include "editor/mainwindow/main_form.h"
#include "editor/preview/preview_window.h"
#include "form/both_sides.h"
#include "form/print_job_name.h"

namespace ui {

void TMainForm::PrintBothSides() {
  CollectEditors();
  report::PreparedPages pages = report::BuildBothSides(document_.Templates, CurrentFillInputs(), paths_);
  TPreviewWindow window(std::move(pages), report::ZoomMode::WholePage, dialogs(), this);
  window.SetDocumentName(report::PrintJobName(document_.Record.Name, report::ViewMode::Edit));
  window.RunModal();
}

}  // namespace ui
