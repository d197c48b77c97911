// Printing both sides of the form: the front and back templates filled into a temporary report,
// their pages built one after the other and shown in the modal preview window, from which they
// are printed or exported.

#include <memory>

#include "editor/mainwindow/main_form.h"
#include "editor/preview/preview_window.h"
#include "form/fill_dispatch.h"
#include "form/template_loading.h"
#include "report/render/prepared_pages.h"

namespace ui {

void TMainForm::bsSkinSpeedButtonDoubleRMBClick() {
  CollectEditors();
  // Declared before the restoring guard so that it is released after the restore.
  const auto temporary = std::make_unique<report::Report>();
  // The view mode and current report come back, and the temporary report (which is no report
  // slot and has no preview control) goes, however the command ends. When a step fails, the
  // template key is forgotten as well: the front template the failed run may have recorded as
  // loaded last is then loaded into the next temporary report instead of being skipped.
  struct Restore {
    TMainForm& form;
    report::Report* const savedReport;
    const int savedViewMode;
    bool completed = false;
    ~Restore() {
      form.FViewMode = savedViewMode;
      form.FCurrentReport = savedReport;
      if (!completed) form.FTemplateKey = "_";
    }
  } restore{*this, FCurrentReport, FViewMode};
  FCurrentReport = temporary.get();

  FViewMode = report::kViewFront;
  report::LoadTemplate(Templates, *FCurrentReport, FViewMode, FPageA4, Paths().DataPath);
  FillCurrentReport();
  report::PreparedPages pages = report::BuildPages(*FCurrentReport);

  FViewMode = report::kViewBack;
  report::LoadTemplate(Templates, *FCurrentReport, FViewMode, FPageA4, Paths().DataPath);
  FillCurrentReport();
  report::AppendPages(pages, *FCurrentReport);

  FCurrentReport->PreviewZoomMode = report::ZoomMode::WholePage;
  {
    TPreviewWindow window(std::move(pages), FCurrentReport->PreviewZoomMode, dialogs(), this);
    window.RunModal();
  }
  restore.completed = true;
}

}  // namespace ui
