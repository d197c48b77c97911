// The main window's preview commands: the preview controls bound to the report slots, printing the
// page being previewed, the zoom buttons, the mouse wheel, the tab and print keys, and the
// parameter editor.

#include <QFile>
#include <QPrinter>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QPushButton>
#include <QWheelEvent>

#include "core/rosterpad_error.h"
#include "editor/mainwindow/main_form.h"
#include "editor/mainwindow/set_para_form.h"
#include "editor/preview/preview_control.h"

namespace ui {

void TMainForm::ConnectPreviewHandlers() {
  frxPreviewZM->SetReport(&document_.FrontReport);
  frxPreviewBM->SetReport(&document_.BackReport);
  frxPreviewDJB->SetReport(&document_.RegisterReport);

  connect(bsSkinSpeedButtonPrintReport, &QToolButton::clicked, this,
          [this] { Guard([this] { bsSkinSpeedButtonPrintReportClick(); }); });
  connect(bsSkinSpeedButtonPageWhole, &QToolButton::clicked, this,
          [this] { Guard([this] { bsSkinSpeedButtonPageWholeClick(); }); });
  connect(bsSkinSpeedButtonPageWidth, &QToolButton::clicked, this,
          [this] { Guard([this] { bsSkinSpeedButtonPageWidthClick(); }); });
  connect(bsSkinSpeedButtonDefault, &QToolButton::clicked, this,
          [this] { Guard([this] { bsSkinSpeedButtonDefaultClick(); }); });
  connect(bsSkinButton1, &QPushButton::clicked, this, [this] { Guard([this] { bsSkinButton1Click(); }); });

  // Ctrl+1 to Ctrl+4 select the main tabs as a click on the tab does; Ctrl+P prints the page being
  // previewed, on the preview tabs only.
  for (int i = 0; i < 4; ++i) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)), this);
    connect(shortcut, &QShortcut::activated, this, [this, i] { bsSkinPageControl1->setCurrentIndex(i); });
  }
  auto* print = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
  connect(print, &QShortcut::activated, this, [this] {
    if (FViewMode >= 1 && FViewMode <= 3) bsSkinSpeedButtonPrintReport->click();
  });
}

TPreviewControl* TMainForm::PreviewOf(const report::Report* report) const {
  if (report == &document_.FrontReport) return frxPreviewZM;
  if (report == &document_.BackReport) return frxPreviewBM;
  if (report == &document_.RegisterReport) return frxPreviewDJB;
  return nullptr;
}

void TMainForm::ShowReport(report::Report* report) {
  if (TPreviewControl* preview = PreviewOf(report)) preview->ShowReport();
}

void TMainForm::bsSkinSpeedButtonPrintReportClick() {
  CollectEditors();
  FillCurrentReport();
  TPreviewControl* preview = CurrentPreviewControl();
  if (!preview || preview->PageCount() == 0) return;  // nothing built: nothing to print
  QPrinter printer(QPrinter::HighResolution);
  printer.setCopyCount(1);
  printer.setCollateCopies(true);
  printer.setDocName(windowTitle());
  if (!dialogs_->SetUpPrinter(this, printer, preview->PageCount())) return;
  // The pages built last: what the preview shows, not a new build of the fill above.
  if (!preview->PrintBuiltPages(printer)) {
    const QString name = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    throw rp::RosterpadError(QStringLiteral("无法打印: %1").arg(name).toUtf8().toStdString());
  }
}

void TMainForm::bsSkinSpeedButtonPageWholeClick() {
  for (TPreviewControl* preview : {frxPreviewZM, frxPreviewBM, frxPreviewDJB}) preview->SetZoomMode(zmWholePage);
}

void TMainForm::bsSkinSpeedButtonPageWidthClick() {
  for (TPreviewControl* preview : {frxPreviewZM, frxPreviewBM, frxPreviewDJB}) preview->SetZoomMode(zmPageWidth);
}

void TMainForm::bsSkinSpeedButtonDefaultClick() {
  for (int viewMode : {1, 2, 3}) document_.Slot(viewMode)->PreviewZoomMode = zmDefault;
  for (TPreviewControl* preview : {frxPreviewZM, frxPreviewBM, frxPreviewDJB}) preview->SetZoomMode(zmDefault);
  FillCurrentReport();
  for (int viewMode : {1, 2, 3}) ShowReport(document_.Slot(viewMode));
}

void TMainForm::FormMouseWheel(int wheelDelta) {
  TPreviewControl* const previews[] = {nullptr, frxPreviewZM, frxPreviewBM, frxPreviewDJB};
  if (FViewMode >= 1 && FViewMode <= 3) previews[FViewMode]->ScrollByWheel(wheelDelta);
}

void TMainForm::wheelEvent(QWheelEvent* event) {
  // Wheel events that no control under the mouse took (the previews leave theirs to the window).
  FormMouseWheel(event->angleDelta().y());
  QMainWindow::wheelEvent(event);
}

void TMainForm::bsSkinButton1Click() {
  {
    TSetParaForm form(paths_.ExePath + QStringLiteral("Zolv.ini"), *dialogs_, this);
    form.exec();
  }
  ReadLayoutSettings();
}

}  // namespace ui
