#pragma once
// The program folder and the files the program finds in it, and where the settings the user
// changes are read from and saved to.

#include <QString>

#include "form/settings_folder.h"

namespace report {

struct ProgramPaths {
  QString ExePath;       // folder of the executable, with a trailing '/'
  QString DataPath;      // ExePath + "Data/": the report templates
  QString NonPhotoPath;  // ExePath + "NonPhoto.Jpg": the default photo
  QString UserPath;      // the user's configuration folder with a trailing '/'; empty: none

  // Paths of the running program (QCoreApplication must exist): the folder of the executable
  // with symbolic links resolved, so that a link to the executable (/usr/bin/rosterpad-cli) finds
  // the real program folder; the user's folder is UserConfigFolder().
  static ProgramPaths ForRunningProgram();
  // Paths for a program folder given explicitly (tests, the CLI's --program-folder), with the
  // user's configuration folder `userFolder` (empty: settings live in the program folder only).
  static ProgramPaths ForFolder(const QString& folder, const QString& userFolder = QString());

  // A setting the user may change is a file of the program folder named relative to it:
  // "Zolv.ini", "Data/RMSPBA_A4.fr3".
  // The file to read it from: the user's copy (the same name under UserPath) when there is one,
  // else the program folder's file.
  QString SettingReadPath(const QString& relative) const;
  // The file to save it to: the user's copy when there is one or when the program folder's file
  // cannot be written (a program folder the user does not own, such as /usr/lib/rosterpad or one
  // under Program Files);
  // otherwise the program folder's file. Reading after saving finds what was saved. When the
  // user's copy is chosen, the folders it needs are made.
  QString SettingWritePath(const QString& relative) const;
  // As SettingWritePath for the absolute path of a file: a file inside the program folder is the
  // setting of its relative name; any other path is returned unchanged.
  QString SettingWritePathFor(const QString& path) const;
  // As SettingReadPath for the absolute path of a file: a file inside the program folder is read
  // from the user's copy when there is one; any other path is returned unchanged.
  QString SettingReadPathFor(const QString& path) const;
};

}  // namespace report
