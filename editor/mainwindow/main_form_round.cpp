// TMainForm: a round of forms chosen in the folder tree, printed (打印正反面) or exported into one
// PDF (导出 PDF). Each form's both sides are built whole before anything of it goes out, so a form
// that cannot be filled is skipped, never half printed or half written; the forms skipped are
// listed at the end. The forms are built, printed and written off the window's thread, so the
// window stays usable; a progress dialog shows how far the round is and can cancel between forms.

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProgressDialog>

#include "core/clock.h"
#include "core/io/rosterpad_error.h"
#include "editor/dialogs.h"
#include "editor/round_summary.h"
#include "editor/mainwindow/main_form.h"
#include "editor/mainwindow/round_thread.h"
#include "editor/preview/preview_control.h"
#include "export/combined_pdf.h"
#include "export/page_export.h"
#include "form/both_sides.h"
#include "form/fill/year_month_field.h"
#include "form/form_file_reading.h"
#include "form/print_job_name.h"
#include "report/model/gbk_text.h"
#include "report/model/local_path.h"
#include "report/render/render_context.h"

namespace ui {

namespace {

// Why the both-sides pages of a form could not be made, one line for the final list.
QString FailureLine(const QString& path, const std::exception& e) {
  const auto* date = dynamic_cast<const report::YearMonthFieldError*>(&e);
  QString reason = QString::fromUtf8(date != nullptr ? date->FieldMessage().c_str() : e.what());
  reason.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return QStringLiteral("%1：%2").arg(QFileInfo(path).fileName(), reason);
}

// The deepest folder that holds every one of `forms`.
QString CommonFolder(const QStringList& forms) {
  QString folder = QFileInfo(forms.first()).absolutePath();
  const auto holds = [](const QString& dir, const QString& path) {
    return path.startsWith(dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/'));
  };
  for (const QString& form : forms) {
    while (!holds(folder, QFileInfo(form).absoluteFilePath())) {
      const QString up = QFileInfo(folder).absolutePath();
      if (up == folder) return folder;
      folder = up;
    }
  }
  return folder;
}

}  // namespace

TMainForm::RoundResult TMainForm::GoThroughRound(const QStringList& forms, const QString& title,
                                                 const std::function<void(const QString&, const rp::TRmspbRecord&,
                                                                          const report::PreparedPages&)>& take,
                                                 const std::function<void()>& finish) {
  // The window's paper, margins, layout settings and templates' files; the appointment matters
  // belong to the form shown, not to these, and stay empty. The templates load into a state of
  // their own, and everything the round reads is copied here, so the window's reports stay as they
  // are and the clerk may go on editing while the round runs.
  report::FillInputs inputs = document_.MakeFillInputs(rp::Today());
  inputs.Matters = report::AppointmentMatters();
  report::TemplateState templates;
  const report::ProgramPaths paths = paths_;
  const std::string nonPhoto = report::LocalPath(NonPhotoPath);

  QProgressDialog progress(QString(), QStringLiteral("取消"), 0, static_cast<int>(forms.size()), this);
  progress.setObjectName(QStringLiteral("RoundProgress"));
  progress.setWindowTitle(title);
  progress.setMinimumDuration(0);
  activeRound_ = &progress;
  RoundResult result;
  const RoundProgress went = RunRoundOffThread(
      progress, static_cast<int>(forms.size()),
      [&](int i) {
        return QStringLiteral("第 %1 份，共 %2 份：%3").arg(i + 1).arg(forms.size()).arg(QFileInfo(forms[i]).fileName());
      },
      [&](int i) {
        const QString& path = forms[i];
        report::PreparedPages pages;
        try {
          std::vector<std::string> warnings;
          inputs.Record = report::ReadFormRecord(report::LocalPath(path), warnings);
          inputs.Photo = report::ReadFormPhoto(report::LocalPath(path), nonPhoto, warnings);
          pages = report::BuildBothSides(templates, inputs, paths);
        } catch (const std::exception& e) {
          result.Skipped << FailureLine(path, e);
          return;
        }
        take(path, inputs.Record, pages);
        ++result.Done;
      },
      finish);
  activeRound_ = nullptr;
  result.Handled = went.Handled;
  result.Cancelled = went.Cancelled;
  return result;
}

void TMainForm::ReportRound(const RoundResult& result, qsizetype forms, const QString& title, const QString& done,
                            const QStringList& notDone, bool failed) {
  RoundSummary summary;
  summary.Title = title;
  summary.Headline = done;
  if (result.Cancelled) summary.Headline += QStringLiteral("\n已取消：其余 %1 份没有处理。").arg(forms - result.Handled);
  if (!notDone.isEmpty()) summary.Headline += QStringLiteral("\n%1 份没有写出（原因见下）。").arg(notDone.size());
  if (!result.Skipped.isEmpty()) {
    summary.Headline += QStringLiteral("\n%1 份表格无法填写，没有处理（原因见下）。").arg(result.Skipped.size());
  }
  summary.Lines = notDone + result.Skipped;
  const bool troubled = !summary.Lines.isEmpty();
  if (failed || (troubled && result.Done == 0)) {
    summary.Result = RoundSummary::Outcome::Failed;
  } else if (troubled || result.Cancelled) {
    summary.Result = RoundSummary::Outcome::Partly;
  } else {
    summary.Result = RoundSummary::Outcome::Done;
  }
  dialogs_->ShowRoundSummary(this, summary);
}

void TMainForm::PrintRound(const QStringList& forms) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("任免审批表 正反面"));
  if (!dialogs_->SetUpPrinter(this, printer, 0)) return;  // no page range: each form prints whole
  int printed = 0;
  const RoundResult result = GoThroughRound(
      forms, QStringLiteral("打印正反面"),
      [&](const QString&, const rp::TRmspbRecord& record, const report::PreparedPages& pages) {
        printer.setDocName(report::PrintJobName(record.Name, report::ViewMode::Edit));
        if (!PrintPages(printer, pages)) {
          throw rp::RosterpadError(
              QStringLiteral("打印失败：打印机无法开始打印（已打印 %1 份）").arg(printed).toUtf8().toStdString());
        }
        ++printed;
      });
  ReportRound(result, forms.size(), QStringLiteral("打印正反面"), QStringLiteral("已打印 %1 份表格的正反面。").arg(result.Done));
}

void TMainForm::ExportRound(const QStringList& forms) {
  const QString folder = CommonFolder(forms);
  QString selected;
  const QString path = dialogs_->ChooseExportFile(this, QStringLiteral("PDF 文件 (*.pdf)"), &selected,
                                                  QStringLiteral("导出 PDF"), QDir(folder).dirName() + QStringLiteral(".pdf"));
  if (path.isEmpty()) return;
  const QString file = path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".pdf");
  // One file for the round, written whole at the end: a cancel or a failure leaves no part of it.
  report::RenderContext context;
  report::CombinedPdf pdf(file, QDir(folder).dirName(), context);
  bool written = false;
  const RoundResult result = GoThroughRound(
      forms, QStringLiteral("导出 PDF"),
      [&](const QString& form, const rp::TRmspbRecord& record, const report::PreparedPages& pages) {
        const QString name = report::FromGbk(record.Name).trimmed();
        const QString relative = QDir(folder).relativeFilePath(form);
        pdf.AddForm(pages, QStringLiteral("%1（%2）").arg(name, relative), name.isEmpty() ? relative : name);
      },
      [&] {
        if (pdf.Forms() == 0) return;
        pdf.Finish();
        written = true;
      });
  if (!written) {
    ReportRound(result, forms.size(), QStringLiteral("导出 PDF"), QStringLiteral("没有写入 %1。").arg(QDir::toNativeSeparators(file)),
                {}, !result.Cancelled);
    return;
  }
  ReportRound(result, forms.size(), QStringLiteral("导出 PDF"),
              QStringLiteral("已把 %1 份表格（%2 页）写入 %3。").arg(pdf.Forms()).arg(pdf.Pages()).arg(QDir::toNativeSeparators(file)));
}

void TMainForm::ExportEach(const QStringList& forms) {
  const QString folder = CommonFolder(forms);
  const QString out = dialogs_->ChooseFolder(this, QStringLiteral("逐份导出 PDF 到文件夹"));
  if (out.isEmpty()) return;
  report::RenderContext context;
  int written = 0;
  QStringList kept;  // "<file>：<reason>" for the forms whose PDF was not written
  const RoundResult result = GoThroughRound(
      forms, QStringLiteral("逐份导出 PDF"),
      [&](const QString& form, const rp::TRmspbRecord&, const report::PreparedPages& pages) {
        const QString relative = QDir(folder).relativeFilePath(form);
        const QString target = QDir(out).filePath(QFileInfo(relative).path() + QLatin1Char('/') +
                                                  QFileInfo(relative).completeBaseName() + QStringLiteral(".pdf"));
        const QFileInfo existing(target);
        if (existing.exists() || existing.isSymLink()) {
          kept << QStringLiteral("%1：已有 %2，没有替换").arg(relative, QDir::toNativeSeparators(QDir::cleanPath(target)));
          return;
        }
        try {
          if (!QDir().mkpath(QFileInfo(target).path())) {
            throw rp::RosterpadError(
                QStringLiteral("无法建立文件夹 %1").arg(QDir::toNativeSeparators(QFileInfo(target).path())).toStdString());
          }
          report::ExportPdf(pages, target, context);
          ++written;
        } catch (const std::exception& e) {
          kept << QStringLiteral("%1：%2").arg(relative, QString::fromUtf8(e.what()).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        }
      });
  ReportRound(result, forms.size(), QStringLiteral("逐份导出 PDF"),
              QStringLiteral("已把 %1 份表格逐份写入 %2。").arg(written).arg(QDir::toNativeSeparators(out)), kept,
              written == 0 && !kept.isEmpty());
}

}  // namespace ui
