#include "form/program_paths.h"

#include <QCoreApplication>
#include <QDir>

namespace report {

ProgramPaths ProgramPaths::ForFolder(const QString& folder) {
  ProgramPaths p;
  p.ExePath = QDir(folder).absolutePath();
  if (!p.ExePath.endsWith(QLatin1Char('/'))) p.ExePath += QLatin1Char('/');
  p.DataPath = p.ExePath + QStringLiteral("Data/");
  p.NonPhotoPath = p.ExePath + QStringLiteral("NonPhoto.Jpg");
  return p;
}

ProgramPaths ProgramPaths::ForRunningProgram() {
  return ForFolder(QCoreApplication::applicationDirPath());
}

}  // namespace report
