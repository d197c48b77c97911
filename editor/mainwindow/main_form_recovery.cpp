// Recovery after a crash: the form's unsaved state kept in the recovery folder while the window
// works, and offered back at the next start when the process that kept it has ended.

#include <QFileInfo>
#include <QTimer>

#include "editor/mainwindow/main_form.h"
#include "editor/mainwindow/photo_box.h"
#include "editor/mainwindow/record_editors.h"
#include "report/model/gbk_text.h"

namespace ui {

void TMainForm::ConnectRecovery() {
  recoveryTimer_ = new QTimer(this);
  recoveryTimer_->setInterval(30 * 1000);
  connect(recoveryTimer_, &QTimer::timeout, this, &TMainForm::KeepForRecovery);
  recoveryTimer_->start();
  recoveryDebounce_ = new QTimer(this);
  recoveryDebounce_->setSingleShot(true);
  recoveryDebounce_->setInterval(2 * 1000);
  connect(recoveryDebounce_, &QTimer::timeout, this, &TMainForm::KeepForRecovery);
  const auto soon = [this] { recoveryDebounce_->start(); };
  connect(&document_, &report::FormDocument::modifiedChanged, this, soon);
  connect(&document_, &report::FormDocument::recordChanged, this, soon);
  connect(recordEditors_, &RecordEditors::edited, this, soon);
}

void TMainForm::KeepForRecovery() {
  recordEditors_->MarkFocusedEdit();  // a text still being typed is kept too
  recordEditors_->CollectRecord();
  try {
    if (document_.IsModified()) {
      recovery_.Write(document_);
    } else {
      recovery_.Remove();
    }
  } catch (const std::exception& e) {
    if (recoveryFailed_) return;  // said once; the work goes on without it
    recoveryFailed_ = true;
    dialogs_->ShowError(this, QStringLiteral("无法保存恢复文件，程序意外结束时未保存的修改将无法恢复：%1")
                                  .arg(QString::fromUtf8(e.what())));
  }
}

void TMainForm::OfferRecovery() {
  for (const report::RecoveredForm& kept : report::FormRecovery::LeftBehind()) {
    QString name = report::FromGbk(kept.Record.Name).trimmed();
    if (name.isEmpty()) name = kept.FileName.isEmpty() ? QStringLiteral("新表格") : QFileInfo(kept.FileName).fileName();
    const QString where = kept.FileName.isEmpty() ? QStringLiteral("从未保存") : kept.FileName;
    const QString text = QStringLiteral("程序上次意外结束时，表格“%1”（%2）有未保存的修改，记录于 %3。\n要恢复它吗？")
                             .arg(name, where, kept.SavedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (!dialogs_->AskRecover(this, text)) {
      report::FormRecovery::Discard(kept.Id);
      continue;
    }
    // The kept state becomes the form shown, with its changes still to be saved; the other kept
    // forms wait for the next start.
    document_.New();
    document_.SetFileName(kept.FileName);
    document_.SetRecord(kept.Record);
    if (kept.PhotoChanged) {
      recordEditors_->PhotoBox()->LoadFromBytes(kept.Photo);
      document_.SetPhoto(kept.Photo);
    } else {
      LoadPhoto();
    }
    recordEditors_->ShowRecord();
    // The lock the crash left behind is taken over; a form another window holds now stays read-only.
    if (!kept.FileName.isEmpty()) {
      const std::optional<report::FormLockHolder> holder = lock_.OtherHolder(kept.FileName);
      HoldForm(kept.FileName, !holder || report::FormLock::IsStale(*holder));
    }
    document_.SetRecordModified(true);
    document_.SetPhotoModified(kept.PhotoChanged);
    report::FormRecovery::Discard(kept.Id);
    ShowDocumentStatus();
    KeepForRecovery();  // kept again, now as this window's
    return;
  }
}

}  // namespace ui
