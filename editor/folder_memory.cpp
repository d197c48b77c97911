/*
 * Keeps the last folder for each kind of file in an INI settings file, under one key per kind. The
 * file is opened afresh on every read and write, so two instances pointed at the same file see
 * each other's changes.
 */
#include "editor/folder_memory.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace ui {

namespace {

QString KeyOf(FileKind kind) {
  switch (kind) {
    case FileKind::Form: return QStringLiteral("folders/form");
    case FileKind::Picture: return QStringLiteral("folders/picture");
    case FileKind::Export: return QStringLiteral("folders/export");
    case FileKind::Template: return QStringLiteral("folders/template");
  }
  // Not reached for the four declared kinds; it gives an empty key.
  return QString();
}

}  // namespace

FolderMemory::FolderMemory(const QString& settingsFile)
    : settingsFile_(settingsFile.isEmpty() ? DefaultSettingsFile() : settingsFile) {}

QString FolderMemory::DefaultSettingsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Rosterpad/folders.ini");
}

QString FolderMemory::Folder(FileKind kind) const {
  // Reading the file each time picks up folders written since this object was made.
  const QSettings settings(settingsFile_, QSettings::IniFormat);
  const QString folder = settings.value(KeyOf(kind)).toString();
  // A folder that was deleted or renamed since it was kept reads as empty, so callers fall back to
  // another start.
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void FolderMemory::Remember(FileKind kind, const QString& filePath) {
  if (filePath.isEmpty()) return;
  const QFileInfo info(filePath);
  // Example: "/home/u/a/b.lrm" keeps "/home/u/a"; a folder path keeps the folder itself.
  const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
  QSettings settings(settingsFile_, QSettings::IniFormat);
  settings.setValue(KeyOf(kind), QDir::cleanPath(folder));
  // Written at once, so the folder survives a crash or a second instance starting.
  settings.sync();
}

}  // namespace ui
