// TMainForm: 打印正反面 for a round of forms chosen in the folder tree: one print dialog, then both
// sides of each form as a print job of its own, with a progress dialog that can be cancelled
// between forms. A form is built whole before any of it goes to the printer, so a form that cannot
// be filled is skipped, never half printed; the forms skipped are listed at the end.

#include <QCoreApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QProgressDialog>

#include "core/clock.h"
#include "core/io/rosterpad_error.h"
#include "editor/mainwindow/main_form.h"
#include "editor/preview/preview_control.h"
#include "form/both_sides.h"
#include "form/fill/year_month_field.h"
#include "form/form_file_reading.h"
#include "form/print_job_name.h"
#include "report/model/local_path.h"

namespace ui {

namespace {

// Why the both-sides pages of a form could not be made, one line for the final list.
QString FailureLine(const QString& path, const std::exception& e) {
  QString reason = QString::fromUtf8(e.what());
  if (const auto* date = dynamic_cast<const report::YearMonthFieldError*>(&e)) {
    reason += QStringLiteral("（%1）").arg(QString::fromUtf8(date->Hint()));
  }
  reason.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return QStringLiteral("%1：%2").arg(QFileInfo(path).fileName(), reason);
}

}  // namespace

void TMainForm::PrintRound(const QStringList& forms) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("任免审批表 正反面"));
  if (!dialogs_->SetUpPrinter(this, printer, 0)) return;  // no page range: each form prints whole

  // The window's paper, margins, layout settings and templates' files; the appointment matters
  // belong to the form shown, not to these, and stay empty. The templates load into a state of
  // their own, so the window's reports stay as they are.
  report::FillInputs inputs = document_.MakeFillInputs(rp::Today());
  inputs.Matters = report::AppointmentMatters();
  report::TemplateState templates;

  QProgressDialog progress(QStringLiteral("正在打印…"), QStringLiteral("取消"), 0, static_cast<int>(forms.size()), this);
  progress.setObjectName(QStringLiteral("PrintRoundProgress"));
  progress.setWindowTitle(QStringLiteral("打印正反面"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  QStringList skipped;
  int printed = 0;
  int handled = 0;
  for (const QString& path : forms) {
    progress.setValue(handled);
    progress.setLabelText(QStringLiteral("正在打印第 %1 份，共 %2 份：%3")
                              .arg(handled + 1)
                              .arg(forms.size())
                              .arg(QFileInfo(path).fileName()));
    QCoreApplication::processEvents();
    if (progress.wasCanceled()) break;
    ++handled;
    report::PreparedPages pages;
    try {
      std::vector<std::string> warnings;
      inputs.Record = report::ReadFormRecord(report::LocalPath(path), warnings);
      inputs.Photo = report::ReadFormPhoto(report::LocalPath(path), report::LocalPath(NonPhotoPath), warnings);
      pages = report::BuildBothSides(templates, inputs, paths_);
    } catch (const std::exception& e) {
      skipped << FailureLine(path, e);
      continue;
    }
    printer.setDocName(report::PrintJobName(inputs.Record.Name, report::ViewMode::Edit));
    if (!PrintPages(printer, pages)) {
      throw rp::RosterpadError(QStringLiteral("打印失败：打印机无法开始打印（已打印 %1 份）").arg(printed).toUtf8().toStdString());
    }
    ++printed;
  }
  const bool cancelled = handled < forms.size();
  progress.setValue(static_cast<int>(forms.size()));

  QString message = QStringLiteral("已打印 %1 份表格的正反面。").arg(printed);
  if (cancelled) message += QStringLiteral("\n已取消：其余 %1 份没有打印。").arg(forms.size() - handled);
  if (skipped.isEmpty()) {
    dialogs_->ShowInfo(this, message);
  } else {
    message += QStringLiteral("\n下列 %1 份表格无法填写，没有打印：\n").arg(skipped.size()) + skipped.join(QLatin1Char('\n'));
    dialogs_->ShowError(this, message);
  }
}

}  // namespace ui
