#include "form/settings_folder.h"

#include <shlobj.h>
#include <windows.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace report {

// The access rights of a Windows folder are lists of who may do what (Program Files lets a clerk
// read but not add files), which no attribute of the file shows: the folder is asked by making a
// file in it, removed at once. A setting is saved by writing a new file beside the old one and
// renaming it over, so an existing file needs that too, and must itself be open to writing.
bool CanWrite(const QString& file) {
  const QFileInfo info(file);
  QTemporaryFile probe(info.absolutePath() + QStringLiteral("/.rosterpad-XXXXXX.tmp"));
  if (!probe.open()) return false;
  probe.close();
  probe.remove();
  if (!info.exists()) return true;
  QFile existing(file);
  return existing.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly);
}

QString UserConfigFolder() {
  // %APPDATA% as the user's session sets it, else where the system keeps the roaming folder.
  QString folder = qEnvironmentVariable("APPDATA");
  if (folder.isEmpty()) {
    PWSTR path = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DONT_VERIFY, nullptr, &path))) {
      folder = QString::fromWCharArray(path);
    }
    CoTaskMemFree(path);
  }
  if (folder.isEmpty()) return QString();
  folder = QDir::fromNativeSeparators(folder);
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder + QStringLiteral("rosterpad/");
}

}  // namespace report
