// The main window's "编辑报表" command: the current report slot opened in the designer.

#include "editor/mainwindow/main_form.h"

#include "editor/designer/designer_window.h"
#include "form/fill/fill_dispatch.h"
#include "form/template_loading.h"
#include "report/model/gbk_text.h"

namespace ui {

DesignerSetUp TMainForm::DesignerSetUpFor(const report::Report* slot) {
  DesignerSetUp setUp;
  for (const report::ViewMode view : {report::ViewMode::Front, report::ViewMode::Back, report::ViewMode::Register}) {
    if (document_.Slot(view) != slot) continue;
    // The template the slot was loaded from; the objects a fill writes into it and whose they are.
    setUp.FileName = paths_.DataPath + QString::fromStdString(report::TemplateFileName(view, FPaper));
    for (const std::string& name : report::FilledObjectNames(view)) setUp.FilledObjects << QString::fromStdString(name);
    setUp.PersonName = report::FromGbk(document_.Record.Name);
  }
  return setUp;
}

void TMainForm::EditReport() {
  CollectEditors();
  if (!FCurrentReport) return;
  // The designer works on the slot itself: nothing is filled before and nothing is built after,
  // so its changes show at the slot's next build and last until its template is loaded again.
  if (OpenDesigner) OpenDesigner(*FCurrentReport);
  else RunDesigner(*FCurrentReport, dialogs(), this, DesignerSetUpFor(FCurrentReport));
}

}  // namespace ui
