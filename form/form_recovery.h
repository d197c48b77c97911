#pragma once
// Recovery after a crash: while a form has unsaved changes, the window keeps its state in the
// user's recovery folder (written atomically, so a crash mid-write leaves the last whole state);
// a save or a normal close takes it away. What a process that has ended left there is offered at
// the next start.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

#include "core/rmspb_record.h"

namespace report {

class FormDocument;

// A form kept by a window whose process has ended.
struct RecoveredForm {
  QString Id;        // its name in the recovery folder
  QString FileName;  // the form's file; empty for a form never saved
  QDateTime SavedAt;
  rp::TRmspbRecord Record;
  QByteArray Photo;  // the photo when it had unsaved changes; empty otherwise
  bool PhotoChanged = false;
};

class FormRecovery {
 public:
  // Keeps its files in `folder`, made when first written. The files stay when the object goes
  // (a window torn down by a crash cannot say otherwise); only Remove() takes them away.
  explicit FormRecovery(QString folder = DefaultFolder());

  // $ROSTERPAD_RECOVERY_DIR when set, else rosterpad/recovery in the user's data folder
  // (~/.local/share/rosterpad/recovery on Linux).
  static QString DefaultFolder();

  // Keeps the document's record, its file name, the time and, when it has unsaved changes, its
  // photo. Raises rp::RosterpadError when the files cannot be written.
  void Write(const FormDocument& document);
  // Takes away what Write kept (nothing when it kept nothing).
  void Remove();

  // The forms kept in `folder` by processes of this machine that have ended, oldest first; kept
  // files that cannot be read are left out.
  static std::vector<RecoveredForm> LeftBehind(const QString& folder = DefaultFolder());
  // Removes the files of the kept form `id`.
  static void Discard(const QString& id, const QString& folder = DefaultFolder());

 private:
  QString folder_;
  QString id_;
  bool written_ = false;
};

}  // namespace report
