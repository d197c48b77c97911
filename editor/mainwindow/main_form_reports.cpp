// The main window's side of the reports: the fill of the current report (with the appointment
// matters of the back tab), and the paper and margins switches.

#include <QCheckBox>
#include <QToolButton>

#include "core/clock.h"
#include "editor/mainwindow/main_form.h"
#include "editor/preview/preview_control.h"
#include "editor/mainwindow/preview_pane.h"
#include "editor/mainwindow/record_editors.h"

namespace ui {

void TMainForm::FillCurrentReport() {
  recordEditors_->CollectMatters();
  previewPane_->Fill(rp::Today());
}

void TMainForm::UpdatePrintCommand() {
  printPreviewButton_->setEnabled(previewPane_->CanPrint());
}

void TMainForm::PaperClicked() {
  const report::Paper paper = paperA4Box_->isChecked() ? report::Paper::A4 : report::Paper::B5;
  paperA4Box_->setText(paper == report::Paper::A4 ? QStringLiteral("A4 页面") : QStringLiteral("B5 页面"));
  // The view mode and the current report are not touched by the reload, so they stay as they
  // were also when a template fails to load.
  document_.SwitchPaper(paper, paths_);
  if (document_.View() == report::ViewMode::Edit) return;
  FillCurrentReport();
  previewPane_->Show(document_.ShownReport());
  if (TPreviewControl* preview = CurrentPreviewControl()) preview->setFocus(Qt::OtherFocusReason);
}

void TMainForm::MarginsClicked() {
  document_.SetMirroredMargins(mirroredMarginsBox_->isChecked());
  FillCurrentReport();
  previewPane_->Show(document_.ShownReport());
}

}  // namespace ui
