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
    if (eq <= 0) continue;
    const QString key = line.left(eq);
    const QString value = line.mid(eq + 1).trimmed();
    if (key == QLatin1String("user")) holder.User = value;
    if (key == QLatin1String("machine")) holder.Machine = value;
    if (key == QLatin1String("pid")) holder.Pid = value.toLong(&pidRead);
    if (key == QLatin1String("since")) holder.Since = QDateTime::fromString(value, Qt::ISODate);
    if (key == QLatin1String("token")) holder.Token = value;
  }
  if (!pidRead || holder.Token.isEmpty()) return std::nullopt;
  return holder;
}

}  // namespace

FormLock::FormLock() : token_(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

FormLock::~FormLock() { Release(); }

QString FormLock::LockFileFor(const QString& formPath) {
  const QFileInfo form(formPath);
  return form.path() + QStringLiteral("/.~") + form.fileName() + QLatin1Char('#');
}

std::optional<FormLockHolder> FormLock::OtherHolder(const QString& formPath) const {
  std::string bytes;
  try {
    bytes = rp::ReadFileBytes(LocalPath(LockFileFor(formPath)));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  std::optional<FormLockHolder> holder = ParseHolder(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (holder && holder->Token == token_) return std::nullopt;
  return holder;
}

bool FormLock::IsStale(const FormLockHolder& holder) {
  return holder.Machine == QSysInfo::machineHostName() && !rp::NativeFileSystem().ProcessIsAlive(holder.Pid);
}

bool FormLock::Take(const QString& formPath) {
  Release();
  const QString text = QStringLiteral("user=%1\nmachine=%2\npid=%3\nsince=%4\ntoken=%5\n")
                           .arg(UserName(), QSysInfo::machineHostName())
                           .arg(rp::NativeFileSystem().ProcessId())
                           .arg(QDateTime::currentDateTime().toString(Qt::ISODate), token_);
  try {
    rp::WriteFileAtomically(LocalPath(LockFileFor(formPath)), text.toUtf8().toStdString(), rp::Durability::Unsynced);
  } catch (const std::exception&) {
    return false;
  }
  held_ = formPath;
  return true;
}

void FormLock::Release() {
  if (held_.isEmpty()) return;
  const QString lockFile = LockFileFor(held_);
  held_.clear();
  std::string bytes;
  try {
    bytes = rp::ReadFileBytes(LocalPath(lockFile));
  } catch (const std::exception&) {
    return;  // gone already
  }
  const std::optional<FormLockHolder> holder =
      ParseHolder(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (holder && holder->Token == token_) rp::RemoveFile(LocalPath(lockFile));
}

QString DescribeHolder(const FormLockHolder& holder) {
  return QStringLiteral("%1（%2）自 %3 起")
      .arg(holder.User, holder.Machine, holder.Since.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

}  // namespace report
