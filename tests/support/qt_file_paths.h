#pragma once
// Files named by QString in the tests of the engine and the windows: the name as the system takes
// it, and a file's bytes.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

namespace testsupport {

// `path` in the bytes the system's file calls take (QFile's encoding of names).
inline std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The bytes of the file at `path`; empty when it cannot be read.
inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace testsupport
