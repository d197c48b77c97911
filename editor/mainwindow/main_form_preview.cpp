// The main window's preview commands (the previews themselves are the PreviewPane's): printing
// the page being previewed, the zoom buttons, the mouse wheel, the tab and print keys, and the
// parameter editor.

#include <QFile>
#include <QPrinter>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QPushButton>
#include <QWheelEvent>

#include "core/io/rosterpad_error.h"
#include "editor/mainwindow/main_form.h"
#include "editor/mainwindow/preview_pane.h"
#include "editor/mainwindow/record_editors.h"
#include "editor/mainwindow/set_para_form.h"
#include "editor/preview/preview_control.h"
#include "form/print_job_name.h"

namespace ui {

void TMainForm::ConnectPreviewHandlers() {
  connect(printPreviewButton_, &QToolButton::clicked, this,
          [this] { Guard([this] { PrintPreviewedPage(); }); });
  connect(wholePageButton_, &QToolButton::clicked, this,
          [this] { Guard([this] { ZoomWholePage(); }); });
  connect(pageWidthButton_, &QToolButton::clicked, this,
          [this] { Guard([this] { ZoomPageWidth(); }); });
  connect(defaultZoomButton_, &QToolButton::clicked, this,
          [this] { Guard([this] { ZoomDefault(); }); });
  connect(parametersButton_, &QPushButton::clicked, this, [this] { Guard([this] { EditParameters(); }); });

  // Ctrl+1 to Ctrl+4 select the main tabs as a click on the tab does; Ctrl+P prints the page being
  // previewed, on the preview tabs only.
  for (int i = 0; i < 4; ++i) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)), this);
    connect(shortcut, &QShortcut::activated, this, [this, i] { mainTabs_->setCurrentIndex(i); });
  }
  auto* print = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
  connect(print, &QShortcut::activated, this, [this] {
    if (document_.View() != report::ViewMode::Edit) printPreviewButton_->click();
  });
}

void TMainForm::PrintPreviewedPage() {
  recordEditors_->TakePendingEdit();
  FillCurrentReport();
  TPreviewControl* preview = CurrentPreviewControl();
  if (!preview || preview->PageCount() == 0) return;  // nothing built: nothing to print
  QPrinter printer(QPrinter::HighResolution);
  printer.setCopyCount(1);
  printer.setCollateCopies(true);
  printer.setDocName(report::PrintJobName(document_.Record().Name, document_.View()));
  if (!dialogs_->SetUpPrinter(this, printer, preview->PageCount())) return;
  // The pages built last: what the preview shows, not a new build of the fill above.
  if (!preview->PrintBuiltPages(printer)) {
    const QString name = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    throw rp::RosterpadError(QStringLiteral("无法打印: %1").arg(name).toUtf8().toStdString());
  }
}

void TMainForm::ZoomWholePage() {
  previewPane_->SetZoomMode(zmWholePage);
}

void TMainForm::ZoomPageWidth() {
  previewPane_->SetZoomMode(zmPageWidth);
}

void TMainForm::ZoomDefault() {
  document_.SetPreviewZoomMode(zmDefault);
  previewPane_->SetZoomMode(zmDefault);
  FillCurrentReport();
  for (report::ViewMode view : {report::ViewMode::Front, report::ViewMode::Back, report::ViewMode::Register}) {
    previewPane_->Show(view);
  }
}

void TMainForm::ScrollPreviewByWheel(int wheelDelta) {
  previewPane_->ScrollByWheel(wheelDelta);
}

void TMainForm::wheelEvent(QWheelEvent* event) {
  // Wheel events that no control under the mouse took (the previews leave theirs to the window).
  ScrollPreviewByWheel(event->angleDelta().y());
  QMainWindow::wheelEvent(event);
}

void TMainForm::EditParameters() {
  {
    TSetParaForm form(paths_.SettingReadPath(QStringLiteral("Zolv.ini")),
                      paths_.SettingWritePath(QStringLiteral("Zolv.ini")), *dialogs_, this);
    form.exec();
  }
  ReadLayoutSettings();
  // The preview on the screen follows the new settings at once.
  if (document_.View() != report::ViewMode::Edit) {
    FillCurrentReport();
    previewPane_->Show(document_.ShownReport());
  }
}

}  // namespace ui
