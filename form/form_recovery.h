#pragma once
// Recovery after a crash: while a form has unsaved changes, its document keeps its state in the
// user's recovery folder (written atomically, so a crash mid-write leaves the last whole state);
// a save or a normal close takes it away. What a process that has ended left there is offered at
// the next start: a kept form is checked as a form is checked on opening, and one that is damaged
// is named with what is wrong with it, to be thrown away.
//
// A kept form is three files named by one id: <id>.LRM (the record, as a save would write it),
// <id>.pic (the photo, when it had unsaved changes) and <id>.ini, written last, one "key=value" a
// line: path (the form's file, percent-encoded UTF-8, so that any name survives; older versions
// wrote it as "file", raw), saved, machine, pid, started (when the process started; absent in
// older files), photo (1 or 0), and size and sha256 of the form's file as the document read or
// wrote it last (absent for a form never saved, and in older files).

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
  // The form's file as the window read or wrote it last, before the changes kept: its size (-1:
  // none was read, a form never saved) and SHA-256. OpenedBytesKnown is false for a form kept by
  // an older version, which did not record them.
  qint64 OpenedSize = -1;
  QByteArray OpenedSha256;
  bool OpenedBytesKnown = true;
  // What is wrong with the kept files; empty for a sound one. A damaged kept form has no record and
  // is only offered to be thrown away.
  QString Problem;
};

class FormRecovery {
 public:
  // Keeps its files in `folder`, made when first written. The files stay when the object goes
  // (a window torn down by a crash cannot say otherwise); only Remove() takes them away.
  explicit FormRecovery(QString folder = DefaultFolder());

  // $ROSTERPAD_RECOVERY_DIR when set, else rosterpad/recovery in the user's data folder
  // (~/.local/share/rosterpad/recovery on Linux).
  static QString DefaultFolder();
  const QString& Folder() const { return folder_; }

  // Keeps `record` (as the save would write it: the caller cleans it), the document's file name,
  // the bytes it read of that file, the time and, when it has unsaved changes, its photo. Raises
  // rp::RosterpadError when the files cannot be written.
  void Write(const FormDocument& document, const rp::TRmspbRecord& record);
  // Takes away what Write kept (nothing when it kept nothing).
  void Remove();

  // The forms kept in `folder` by processes of this machine that have ended, oldest first, the
  // damaged ones with their Problem. What cannot be a kept form at all is removed on the way: a
  // description that is not a file or cannot be read as one, and parts without a description left
  // longer than a few minutes.
  static std::vector<RecoveredForm> LeftBehind(const QString& folder = DefaultFolder());
  // Removes the files of the kept form `id`.
  static void Discard(const QString& id, const QString& folder = DefaultFolder());

 private:
  QString folder_;
  QString id_;
  bool written_ = false;
};

}  // namespace report
