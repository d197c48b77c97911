// The main window's side of the report slots: what the fillers read from the window, the fill of
// the current report, and the paper and margins switches.

#include <QCheckBox>
#include <QDate>
#include <QToolButton>

#include "core/clock.h"
#include "editor/mainwindow/editors.h"
#include "editor/mainwindow/main_form.h"
#include "editor/mainwindow/photo_box.h"
#include "editor/preview/preview_control.h"
#include "form/fill/fill_dispatch.h"
#include "form/paper_switch.h"
#include "form/fill/year_month_field.h"
#include "report/model/gbk_text.h"

namespace ui {

namespace {

std::string ToGbk(const QString& text) { return report::GbkOrQuestionMarks(text); }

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
  if (!FCurrentReport) return;
  // A failed fill leaves the report half written: its preview shows the error instead of pages
  // built before (perhaps another person's), and cannot be printed until a fill succeeds.
  TPreviewControl* preview = PreviewOf(FCurrentReport);
  ClearTextOverflows();
  try {
    report::FillCurrentReport(*FCurrentReport, FViewMode, CurrentFillInputs());
  } catch (const report::YearMonthFieldError& e) {
    const std::string message = std::string(e.what()) + "\n" + e.Hint();
    if (preview) preview->ShowFailure(QString::fromUtf8(message));
    UpdatePrintCommand();
    throw rp::ConversionError(message);
  } catch (const std::exception& e) {
    if (preview) preview->ShowFailure(QString::fromUtf8(e.what()));
    UpdatePrintCommand();
    throw;
  }
  ShowTextOverflows();
}

void TMainForm::RefreshPreview() {
  if (TPreviewControl* preview = CurrentPreviewControl()) preview->RefreshPreview();
  UpdatePrintCommand();
}

void TMainForm::UpdatePrintCommand() {
  const TPreviewControl* preview = CurrentPreviewControl();
  printPreviewButton_->setEnabled(preview && preview->PageCount() > 0);
}

void TMainForm::PaperClicked() {
  FPaper = paperA4Box_->isChecked() ? report::Paper::A4 : report::Paper::B5;
  paperA4Box_->setText(FPaper == report::Paper::A4 ? QStringLiteral("A4 页面") : QStringLiteral("B5 页面"));
  // The view mode and the current report are not touched by the reload, so they stay as they
  // were also when a template fails to load.
  report::ReloadTemplatesForPaper(document_.Templates, document_.FrontReport, document_.BackReport,
                                  document_.RegisterReport, FPaper, paths_);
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
