// The main window's "编辑报表" command: the current report slot opened in the designer.

#include "editor/mainwindow/main_form.h"

#include "editor/designer/designer_window.h"

namespace ui {

void TMainForm::EditReport() {
  CollectEditors();
  if (!FCurrentReport) return;
  // The designer works on the slot itself: nothing is filled before and nothing is built after,
  // so its changes show at the slot's next build and last until its template is loaded again.
  if (OpenDesigner) OpenDesigner(*FCurrentReport);
  else RunDesigner(*FCurrentReport, dialogs(), this);
}

}  // namespace ui
