#include "export/export_file.h"

#include "core/io/atomic_file_writer.h"
#include "core/io/rosterpad_error.h"
#include "report/model/local_path.h"

namespace report {

void WriteExportFile(const QString& path, const QByteArray& bytes) {
  rp::WriteFileAtomically(LocalPath(path), bytes.toStdString(), rp::Durability::Unsynced);
}

void ExportFile(const QString& path, const std::function<QByteArray()>& render) {
  QByteArray bytes;
  try {
    bytes = render();
  } catch (const rp::RosterpadError& e) {
    throw rp::FileError(LocalPath(path), std::string(e.what()) + ": " + LocalPath(path));
  }
  WriteExportFile(path, bytes);
}

}  // namespace report
