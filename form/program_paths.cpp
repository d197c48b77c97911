/*
 * Builds the program's folder paths and chooses, for each setting file, whether the user's folder
 * or the program folder is read or written. A user copy, once present, wins for both reading and
 * saving.
 */
#include "form/program_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "form/settings_folder.h"

namespace report {

namespace {

QString WithSlash(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

ProgramPaths ProgramPaths::ForFolder(const QString& folder, const QString& userFolder) {
  ProgramPaths p;
  // absolutePath drops any trailing slash; WithSlash puts one back, so suffixes such as "Data/"
  // are appended directly.
  p.ExePath = WithSlash(QDir(folder).absolutePath());
  p.DataPath = p.ExePath + QStringLiteral("Data/");
  p.NonPhotoPath = p.ExePath + QStringLiteral("NonPhoto.Jpg");
  if (!userFolder.isEmpty()) p.UserPath = WithSlash(QDir(userFolder).absolutePath());
  return p;
}

ProgramPaths ProgramPaths::ForRunningProgram() {
  const QFileInfo exe(QCoreApplication::applicationFilePath());
  const QString real = exe.canonicalFilePath();
  // An executable that cannot be resolved falls back to its unresolved folder.
  return ForFolder(real.isEmpty() ? exe.absolutePath() : QFileInfo(real).absolutePath(), UserConfigFolder());
}

QString ProgramPaths::SettingReadPath(const QString& relative) const {
  if (!UserPath.isEmpty() && QFileInfo::exists(UserPath + relative)) return UserPath + relative;
  return ExePath + relative;
}

QString ProgramPaths::SettingWritePath(const QString& relative) const {
  if (UserPath.isEmpty()) return ExePath + relative;
  const QString user = UserPath + relative;
  // The program folder is chosen only when no user copy exists and that file can be written. Once
  // a user copy exists, every save goes to it, as SettingReadPath expects.
  if (!QFileInfo::exists(user) && CanWrite(ExePath + relative)) return ExePath + relative;
  QDir().mkpath(QFileInfo(user).absolutePath());
  return user;
}

QString ProgramPaths::SettingWritePathFor(const QString& path) const {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  // ExePath ends in '/', so with "/opt/r/", the path "/opt/r/Data/x.fr3" gives the relative name
  // "Data/x.fr3".
  if (!absolute.startsWith(ExePath)) return path;
  return SettingWritePath(absolute.mid(ExePath.size()));
}

QString ProgramPaths::SettingReadPathFor(const QString& path) const {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  if (!absolute.startsWith(ExePath)) return path;
  return SettingReadPath(absolute.mid(ExePath.size()));
}

}  // namespace report
