// The main window's "编辑报表" command: the current report slot opened in the designer.

#include "editor/mainwindow/main_form.h"
#include "editor/mainwindow/record_editors.h"

#include "editor/designer/designer_window.h"
#include "form/fill/fill_dispatch.h"
#include "form/template_loading.h"
#include "report/model/gbk_text.h"

namespace ui {

DesignerSetUp TMainForm::DesignerSetUpFor(report::ViewMode view) {
  DesignerSetUp setUp;
  // The template the report was loaded from; the objects a fill writes into it and whose they are.
  setUp.FileName = paths_.DataPath + QString::fromStdString(report::TemplateFileName(view, document_.PaperKind()));
  for (const std::string& name : report::FilledObjectNames(view)) setUp.FilledObjects << QString::fromStdString(name);
  setUp.PersonName = report::FromGbk(document_.Record().Name);
  return setUp;
}

void TMainForm::EditReport() {
  recordEditors_->TakePendingEdit();
  const report::ViewMode shown = document_.ShownReport();
  if (shown == report::ViewMode::Edit) return;
  // The designer works on the report as the preview holds it: nothing is filled before and
  // nothing is built after. Its result becomes the view's template, so its changes show at the
  // next build and last until the template is loaded again.
  report::Report edited = document_.Filled(shown);
  if (OpenDesigner) OpenDesigner(edited);
  else RunDesigner(edited, dialogs(), this, DesignerSetUpFor(shown));
  document_.TakeEditedTemplate(shown, std::move(edited));
}

}  // namespace ui
