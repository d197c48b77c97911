/*
 * Keeps one lock file per form, beside the form's real file, so that other windows can be told who
 * is editing it. Take writes the holder as "key=value" lines ending with this object's token.
 * OtherHolder and Release read the same file back through ParseHolder, and the token tells whether
 * the lock is this object's own. StateOf judges a foreign holder by its machine, then by its
 * process id and start time. The destructor calls Release, so a lock lasts no longer than its
 * object.
 */
#include "form/form_lock.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QUuid>

#include "core/io/atomic_file_writer.h"
#include "core/io/file_bytes.h"
#include "core/io/file_system.h"
#include "core/io/file_system_entries.h"
#include "report/model/local_path.h"

namespace report {

namespace {

// The user's name as the environment gives it, else the name of the home folder.
QString UserName() {
  // The variables are tried in this order and the first non-empty one wins; when none is set, the
  // home folder's name is used.
  for (const char* variable : {"USER", "USERNAME", "LOGNAME"}) {
    const QString user = qEnvironmentVariable(variable);
    if (!user.isEmpty()) return user;
  }
  return QDir::home().dirName();
}

// The holder written in a lock file's text, one "key=value" a line; nullopt when it is none.
std::optional<FormLockHolder> ParseHolder(const QString& text) {
  FormLockHolder holder;
  bool pidRead = false;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // Skips lines with no '=' and lines whose key is empty, such as "=x".
    if (eq <= 0) continue;
    const QString key = line.left(eq);
    const QString value = line.mid(eq + 1).trimmed();
    if (key == QLatin1String("user")) holder.User = value;
    if (key == QLatin1String("machine")) holder.Machine = value;
    if (key == QLatin1String("pid")) holder.Pid = value.toLong(&pidRead);
    if (key == QLatin1String("started")) holder.Started = value;
    if (key == QLatin1String("since")) holder.Since = QDateTime::fromString(value, Qt::ISODate);
    if (key == QLatin1String("token")) holder.Token = value;
  }
  // Both a pid that parses and a token are required. For example, "user=a\nmachine=b" alone gives
  // nullopt, and OtherHolder then reports no holder.
  if (!pidRead || holder.Token.isEmpty()) return std::nullopt;
  return holder;
}

}  // namespace

// Each object gets its own token, so two windows in one process write different locks.
FormLock::FormLock() : token_(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

FormLock::~FormLock() { Release(); }

QString FormLock::RealPath(const QString& formPath) {
  const QFileInfo form(formPath);
  const QString real = form.canonicalFilePath();
  // The canonical path is empty while the file does not exist yet; the canonical folder plus the
  // file's name then still follows a linked folder.
  if (!real.isEmpty()) return real;
  const QString folder = QFileInfo(form.path()).canonicalFilePath();
  return folder.isEmpty() ? formPath : folder + QLatin1Char('/') + form.fileName();
}

QString FormLock::LockFileFor(const QString& formPath) {
  const QFileInfo form(RealPath(formPath));
  // For example, "/home/a/forms/x.lrm" gives "/home/a/forms/.~x.lrm#".
  return form.path() + QStringLiteral("/.~") + form.fileName() + QLatin1Char('#');
}

std::optional<FormLockHolder> FormLock::OtherHolder(const QString& formPath) const {
  std::string bytes;
  try {
    // Any failure to read the file, a missing lock file included, means no other holder.
    bytes = rp::ReadFileBytes(LocalPath(LockFileFor(formPath)));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  std::optional<FormLockHolder> holder = ParseHolder(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
  // A lock carrying this object's token is not reported, so a window never finds itself holding
  // the form.
  if (holder && holder->Token == token_) return std::nullopt;
  return holder;
}

FormLock::HolderState FormLock::StateOf(const FormLockHolder& holder) {
  // A pid from another host means nothing here, so the machine is compared before any process is
  // asked about.
  if (holder.Machine != QSysInfo::machineHostName()) return HolderState::Elsewhere;
  rp::FileSystem& fs = rp::NativeFileSystem();
  if (!fs.ProcessIsAlive(holder.Pid)) return HolderState::Gone;
  // A lock of an older version has no start time: its id alone decides.
  if (!holder.Started.isEmpty() && QString::fromStdString(fs.ProcessStartTime(holder.Pid)) != holder.Started) {
    return HolderState::Gone;
  }
  return HolderState::Working;
}

bool FormLock::Take(const QString& formPath, QString* reason) {
  // Releasing first means that a failed Take leaves no form held.
  Release();
  rp::FileSystem& fs = rp::NativeFileSystem();
  // Put together piece by piece: a user's name may hold anything, "%1" included.
  const QString text = QStringLiteral("user=") + UserName() + QStringLiteral("\nmachine=") + QSysInfo::machineHostName() +
                       QStringLiteral("\npid=") + QString::number(fs.ProcessId()) + QStringLiteral("\nstarted=") +
                       QString::fromStdString(fs.ProcessStartTime(fs.ProcessId())) + QStringLiteral("\nsince=") +
                       QDateTime::currentDateTime().toString(Qt::ISODate) + QStringLiteral("\ntoken=") + token_ +
                       QLatin1Char('\n');
  try {
    lockFile_ = LockFileFor(formPath);
    rp::WriteFileAtomically(LocalPath(lockFile_), text.toUtf8().toStdString(), rp::Durability::Unsynced);
  } catch (const std::exception& e) {
    lockFile_.clear();
    if (reason) *reason = QString::fromUtf8(e.what());
    return false;
  }
  // held_ is set only after the write succeeds; on failure, lockFile_ was cleared again above.
  held_ = formPath;
  return true;
}

void FormLock::Release() {
  if (held_.isEmpty()) return;
  const QString lockFile = lockFile_;  // the file the form was held by, wherever its links point now
  // Both are cleared before the file is touched, so a second Release, including the destructor's,
  // returns at once.
  held_.clear();
  lockFile_.clear();
  std::string bytes;
  try {
    bytes = rp::ReadFileBytes(LocalPath(lockFile));
  } catch (const std::exception&) {
    return;  // gone already
  }
  const std::optional<FormLockHolder> holder =
      ParseHolder(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
  // Another window that has taken the form over has written its own token, and its lock is left in
  // place.
  if (holder && holder->Token == token_) rp::RemoveFile(LocalPath(lockFile));
}

QString DescribeHolder(const FormLockHolder& holder) {
  return QStringLiteral("%1（%2）自 %3 起")
      .arg(holder.User, holder.Machine, holder.Since.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

}  // namespace report
