#pragma once
// What program_paths.h needs of the platform to place the settings the user changes: whether a
// file can be written, and the user's own folder for them. One implementation per platform:
// settings_folder_posix.cpp, settings_folder_windows.cpp.

#include <QString>

namespace report {

// True when this user can write `file`: an existing file, or a missing one in its folder. Nothing
// is left changed by asking.
bool CanWrite(const QString& file);

// The user's configuration folder for this program, with a trailing '/' and '/' separators: on
// Linux $XDG_CONFIG_HOME/rosterpad/ (by default ~/.config/rosterpad/), on Windows
// %APPDATA%/rosterpad/ (the roaming application data, which follows the user between computers).
QString UserConfigFolder();

}  // namespace report
