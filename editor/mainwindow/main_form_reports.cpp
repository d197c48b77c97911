// The main window's side of the reports: the appointment matters handed to the document, the fill
// of the current report, and the paper and margins switches.

#include <QCheckBox>
#include <QDate>
#include <QToolButton>

#include "core/clock.h"
#include "core/io/gbk.h"
#include "editor/mainwindow/editors.h"
#include "editor/mainwindow/main_form.h"
#include "editor/preview/preview_control.h"
#include "form/fill/fill_dispatch.h"
#include "form/fill/year_month_field.h"

namespace ui {

namespace {

std::string ToGbk(const QString& text) { return rp::Gbk(text.toUtf8().toStdString()); }

}  // namespace

void TMainForm::CollectMatters() {
  report::AppointmentMatters matters;
  matters.Reason = ToGbk(NmrLYText());
  matters.Opinion = ToGbk(opinionEdit_->Lines().join(QStringLiteral("\r\n")));
  matters.FillerName = ToGbk(TBRText());
  const QDate date = CBDate();
  matters.Date = date.isValid() ? rp::EncodeDate(date.year(), date.month(), date.day()) : rp::kEmptyDate;
  document_.SetMatters(std::move(matters));
}

void TMainForm::FillCurrentReport() {
  const report::ViewMode shown = document_.ShownReport();
  if (shown == report::ViewMode::Edit) return;
  // A failed fill leaves the filled report as it was, but its preview shows the error instead of
  // pages built before (perhaps another person's), and cannot be printed until a fill succeeds.
  TPreviewControl* preview = PreviewOf(shown);
  ClearTextOverflows();
  try {
    CollectMatters();
    document_.Fill(shown, document_.View(), rp::Today());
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
  const report::Paper paper = paperA4Box_->isChecked() ? report::Paper::A4 : report::Paper::B5;
  paperA4Box_->setText(paper == report::Paper::A4 ? QStringLiteral("A4 页面") : QStringLiteral("B5 页面"));
  // The view mode and the current report are not touched by the reload, so they stay as they
  // were also when a template fails to load.
  document_.SwitchPaper(paper, paths_);
  if (document_.View() == report::ViewMode::Edit) return;
  FillCurrentReport();
  ShowReport(document_.ShownReport());
  if (TPreviewControl* preview = CurrentPreviewControl()) preview->setFocus(Qt::OtherFocusReason);
}

void TMainForm::MarginsClicked() {
  document_.SetMirroredMargins(mirroredMarginsBox_->isChecked());
  FillCurrentReport();
  ShowReport(document_.ShownReport());
}

}  // namespace ui
