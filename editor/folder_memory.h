#pragma once
// The folder last used for each kind of file (forms, photos, exports, templates), kept between
// runs in a settings file of the editor's own, so that every file dialog starts where the user
// worked last.

#include <QString>

namespace ui {

enum class FileKind { Form, Picture, Export, Template };

class FolderMemory {
 public:
  // Keeps the folders in the INI file `settingsFile`; empty means DefaultSettingsFile().
  explicit FolderMemory(const QString& settingsFile = QString());

  // The user's settings file: "Rosterpad/folders.ini" in the user's configuration folder.
  static QString DefaultSettingsFile();

  // The folder last remembered for `kind` while it still exists; empty otherwise.
  QString Folder(FileKind kind) const;
  // Remembers the folder that holds `filePath` (a file, or a folder itself) for `kind` and writes
  // the settings file at once. An empty path is ignored.
  void Remember(FileKind kind, const QString& filePath);

  const QString& SettingsFile() const { return settingsFile_; }

 private:
  QString settingsFile_;
};

}  // namespace ui
