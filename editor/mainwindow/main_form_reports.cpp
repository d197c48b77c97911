// The main window's side of the reports: the appointment matters handed to the document, the fill
// of the current report, and the paper and margins switches.

#include <QCheckBox>
#include <QDate>
#include <QToolButton>

#include "core/clock.h"
#include "editor/mainwindow/editors.h"
#include "editor/mainwindow/main_form.h"
#include "editor/preview/preview_control.h"
#include "editor/mainwindow/preview_pane.h"
#include "report/model/gbk_text.h"

namespace ui {

namespace {

std::string ToGbk(const QString& text) { return report::GbkOrQuestionMarks(text); }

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
  CollectMatters();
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
