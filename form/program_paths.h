#pragma once
// The program folder and the files the program finds in it.

#include <QString>

namespace report {

struct ProgramPaths {
  QString ExePath;       // folder of the executable, with a trailing '/'
  QString DataPath;      // ExePath + "Data/": the report templates
  QString NonPhotoPath;  // ExePath + "NonPhoto.Jpg": the default photo

  // Paths of the running program (QCoreApplication must exist).
  static ProgramPaths ForRunningProgram();
  // Paths for a program folder given explicitly (tests, the CLI's --program-folder).
  static ProgramPaths ForFolder(const QString& folder);
};

}  // namespace report
