#pragma once
// File names between Qt and the core: the core's file calls take a path as the 8-bit string the
// system uses for file names; Qt holds it as a QString. Every crossing goes through these two.

#include <QFile>
#include <QString>

#include <string>

namespace report {

// `path` as the system's file calls (and rp::FileError) take it: the local 8-bit file-name encoding.
inline std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The reverse of LocalPath: a file name the system or the core gave back, as a QString.
inline QString FromLocalPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

}  // namespace report
