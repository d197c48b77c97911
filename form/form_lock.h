#pragma once
// One form, one writer: the lock of an open form is a small file beside it, ".~<file name>#",
// naming the user, the machine, the process (its id and when it started) and the time it was
// opened. A second window or another user opening the form finds it and is told who holds it; a
// lock whose process is gone (a crash, or an id now given to another program) is stale and may be
// taken over; one of another machine cannot be checked from here, and the user decides. The lock
// is the lock of the real file: a form opened through a symbolic link and through its own name
// has one lock.

#include <QDateTime>
#include <QString>

#include <optional>

namespace report {

// Who holds a form.
struct FormLockHolder {
  QString User;
  QString Machine;
  long Pid = 0;
  QString Started;  // when the process started (FileSystem::ProcessStartTime); empty in older locks
  QDateTime Since;
  QString Token;  // tells one window's lock from another's in the same process
};

class FormLock {
 public:
  FormLock();
  ~FormLock();  // gives up the form held
  FormLock(const FormLock&) = delete;
  FormLock& operator=(const FormLock&) = delete;

  // The lock file of the form at `formPath`: ".~<file name>#" in the form's folder.
  static QString LockFileFor(const QString& formPath);

  // The holder of the lock of `formPath` when it is not this lock; nullopt when there is none, it
  // is this one, or the lock file cannot be read as one.
  std::optional<FormLockHolder> OtherHolder(const QString& formPath) const;

  // Working: its process runs on this machine. Gone: it ran on this machine and no process has its
  // id any more, or the process with that id started at another time (the id was given again).
  // Elsewhere: it is of another machine, whose processes cannot be asked from here.
  enum class HolderState { Working, Gone, Elsewhere };
  static HolderState StateOf(const FormLockHolder& holder);
  static bool IsStale(const FormLockHolder& holder) { return StateOf(holder) == HolderState::Gone; }

  // The file `formPath` names once symbolic links are followed (its folder's when the file is not
  // there yet); `formPath` as it is when neither can be found.
  static QString RealPath(const QString& formPath);

  // Holds `formPath` from now on, writing its lock file over any other, and gives up the form held
  // before. False when the lock file cannot be written (a folder this user may not write): then no
  // form is held and `reason` (when given) says why.
  bool Take(const QString& formPath, QString* reason = nullptr);

  // Gives up the form held: its lock file is removed when it is still this lock's.
  void Release();

  // The form held; empty when none.
  const QString& Held() const { return held_; }

 private:
  QString token_;
  QString held_;
  QString lockFile_;
};

// "<user>（<machine>）自 <yyyy-MM-dd HH:mm> 起", for messages.
QString DescribeHolder(const FormLockHolder& holder);

}  // namespace report
