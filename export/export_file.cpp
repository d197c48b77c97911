/*
 * Renders the export bytes first and then writes them through the atomic writer without syncing,
 * so a render error is rethrown as a file error naming the path and nothing is written.
 */
#include "export/export_file.h"

#include "core/io/atomic_file_writer.h"
#include "core/io/rosterpad_error.h"
#include "report/model/local_path.h"

namespace report {

void WriteExportFile(const QString& path, const QByteArray& bytes, const rp::WriteRule& rule) {
  rp::WriteFileAtomically(LocalPath(path), bytes.toStdString(), rp::Durability::Unsynced, rule);
}

void ExportFile(const QString& path, const std::function<QByteArray()>& render, const rp::WriteRule& rule) {
  QByteArray bytes;
  try {
    bytes = render();
  } catch (const rp::RosterpadError& e) {
    throw rp::FileError(LocalPath(path), std::string(e.what()) + ": " + LocalPath(path));
  }
  WriteExportFile(path, bytes, rule);
}

}  // namespace report
