/*
 * POSIX side of the settings-folder calls: write permission is asked with access(), and the config
 * folder comes from Qt's generic configuration location plus "rosterpad/".
 */
#include "form/settings_folder.h"

#include <unistd.h>

#include <QFileInfo>
#include <QStandardPaths>

#include "report/model/local_path.h"

namespace report {

bool CanWrite(const QString& file) {
  const QFileInfo info(file);
  // A missing file is judged by its folder, because creating it needs write access there.
  const QString target = info.exists() ? file : info.absolutePath();
  return access(LocalPath(target).c_str(), W_OK) == 0;
}

QString UserConfigFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder + QStringLiteral("rosterpad/");
}

}  // namespace report
