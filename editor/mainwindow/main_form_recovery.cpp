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
  // A failure stays in the status line until a later keeping succeeds.
  document_.KeepForRecovery();
}

void TMainForm::OfferRecovery() {
  for (const report::RecoveredForm& kept : report::FormRecovery::LeftBehind(document_.RecoveryFolder())) {
    const QString where = kept.FileName.isEmpty() ? QStringLiteral("从未保存") : kept.FileName;
    const QString when = kept.SavedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!kept.Problem.isEmpty()) {
      // Nothing of a damaged kept form is shown or written: its record may be anything.
      dialogs_->TellDamagedRecovery(
          this, QStringLiteral("程序上次意外结束时保存的恢复文件（%1，记录于 %2）已损坏，无法恢复：%3\n它将被丢弃。")
                    .arg(where, when, kept.Problem));
      report::FormRecovery::Discard(kept.Id, document_.RecoveryFolder());
      continue;
    }
    QString name = report::FromGbk(kept.Record.Name).trimmed();
    if (name.isEmpty()) name = kept.FileName.isEmpty() ? QStringLiteral("新表格") : QFileInfo(kept.FileName).fileName();
    const QString text = QStringLiteral("程序上次意外结束时，表格“%1”（%2）有未保存的修改，记录于 %3。\n要恢复它吗？")
                             .arg(name, where, when);
    if (!dialogs_->AskRecover(this, text)) {
      report::FormRecovery::Discard(kept.Id, document_.RecoveryFolder());
      continue;
    }
    // The kept state becomes the form shown, with its changes still to be saved; the other kept
    // forms wait for the next start. The lock the crash left behind is taken over; a form another
    // window holds now stays read-only.
    const report::Locking locking =
        kept.FileName.isEmpty() ? report::Locking::None : AskAboutLock(kept.FileName, QStringLiteral("恢复表格"), true);
    document_.Recover(kept, locking);
    if (kept.PhotoChanged) {
      recordEditors_->PhotoBox()->LoadFromBytes(kept.Photo);
    } else {
      LoadPhoto();
    }
    recordEditors_->ShowRecord();
    ShowDocumentStatus();
    return;
  }
}

}  // namespace ui
