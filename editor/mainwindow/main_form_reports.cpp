// The main window's side of the report slots: what the fillers read from the window, the fill of
// the current report, and the paper and margins switches.

#include <QCheckBox>
#include <QDate>

#include "core/clock.h"
#include "core/gbk.h"
#include "editor/mainwindow/editors.h"
#include "editor/mainwindow/main_form.h"
#include "editor/mainwindow/photo_box.h"
#include "editor/preview/preview_control.h"
#include "form/fill_dispatch.h"
#include "form/paper_switch.h"

namespace ui {

namespace {

std::string ToGbk(const QString& text) { return rp::Gbk(text.toUtf8().toStdString()); }

}  // namespace

report::FillInputs TMainForm::CurrentFillInputs() const {
  report::FillInputs inputs;
  inputs.Record = document_.Record;
  inputs.Photo = photoBox_->Bytes();
  inputs.Matters.Reason = ToGbk(NmrLYText());
  inputs.Matters.Opinion = ToGbk(opinionEdit_->Lines().join(QStringLiteral("\r\n")));
  inputs.Matters.FillerName = ToGbk(TBRText());
  const QDate date = CBDate();
  inputs.Matters.Date = date.isValid() ? rp::EncodeDate(date.year(), date.month(), date.day()) : rp::kEmptyDate;
  inputs.Settings = Layout;
  inputs.PaperKind = FPaper;
  inputs.MirroredMargins = mirroredMarginsBox_->isChecked();
  inputs.Today = rp::Today();
  return inputs;
}

void TMainForm::FillCurrentReport() {
  if (FCurrentReport) report::FillCurrentReport(*FCurrentReport, FViewMode, CurrentFillInputs());
}

void TMainForm::RefreshPreview() {
  if (TPreviewControl* preview = CurrentPreviewControl()) preview->RefreshPreview();
}

void TMainForm::PaperClicked() {
  FPaper = paperA4Box_->isChecked() ? report::Paper::A4 : report::Paper::B5;
  paperA4Box_->setText(FPaper == report::Paper::A4 ? QStringLiteral("A4 页面") : QStringLiteral("B5 页面"));
  // The view mode and the current report are not touched by the reload, so they stay as they
  // were also when a template fails to load.
  report::ReloadTemplatesForPaper(document_.Templates, document_.FrontReport, document_.BackReport,
                                  document_.RegisterReport, FPaper, paths_.DataPath);
  if (FViewMode == report::ViewMode::Edit) return;
  FillCurrentReport();
  ShowReport(FCurrentReport);
  if (TPreviewControl* preview = CurrentPreviewControl()) preview->setFocus(Qt::OtherFocusReason);
}

void TMainForm::MarginsClicked() {
  FillCurrentReport();
  ShowReport(FCurrentReport);
}

}  // namespace ui
