#pragma once
// File names between Qt and the core: the core's file calls take a path as the 8-bit string the
// system's file calls take; Qt holds it as a QString. Every crossing goes through these two.
// One implementation per platform: local_path_posix.cpp (the local 8-bit file-name encoding),
// local_path_windows.cpp (UTF-8 with '/' separators, which the core's Windows file calls take).

#include <QString>

#include <string>

namespace report {

// `path` as the core's file calls (and rp::FileError) take it.
std::string LocalPath(const QString& path);

// The reverse of LocalPath: a file name the system or the core gave back, as a QString.
QString FromLocalPath(const std::string& path);

}  // namespace report
