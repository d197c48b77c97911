#pragma once
// The one place where exports write their bytes: every export file goes through the atomic writer,
// so that a reader never sees a half-written export and a failure leaves the old file as it was.

#include <QByteArray>
#include <QString>

#include <functional>

#include "core/io/atomic_file_writer.h"

namespace report {

// Writes `bytes` to `path` through the atomic writer, without waiting for the disk (an export can
// be made again), as `rule` allows (the command line's outputs neither follow a symbolic link nor,
// without --overwrite, replace a file). Raises rp::FileError naming the file when it cannot be written.
void WriteExportFile(const QString& path, const QByteArray& bytes, const rp::WriteRule& rule = rp::WriteRule());

// Makes the bytes with `render` and writes them as above. An rp::RosterpadError raised by `render`
// becomes an rp::FileError "<its message>: <path>", and nothing is written.
void ExportFile(const QString& path, const std::function<QByteArray()>& render,
                const rp::WriteRule& rule = rp::WriteRule());

}  // namespace report
