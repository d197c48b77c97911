#include "export/own_output.h"

#include <QFile>

#include <algorithm>

#include "export/png_encoder.h"
#include "pdf/pdf_document.h"
#include "report/model/local_path.h"

namespace report {

namespace {

// Reads up to `size` bytes of the file at `path` from `offset` (from the end when negative).
// Empty when it cannot be read. Only regular files are opened: a pipe would be waited on.
QByteArray ReadPart(const std::string& path, qint64 offset, qint64 size) {
  QFile file(FromLocalPath(path));
  if (!file.open(QIODevice::ReadOnly) || file.isSequential()) return QByteArray();
  if (offset < 0) offset = std::max<qint64>(0, file.size() + offset);
  if (!file.seek(offset)) return QByteArray();
  return file.read(size);
}

quint32 BigEndian32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

}  // namespace

bool IsOwnPngPage(const std::string& path) {
  // The mark is written right after the header chunks, well inside the first kilobytes.
  const QByteArray head = ReadPart(path, 0, 64 * 1024);
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (!head.startsWith(QByteArray(kSignature, 8))) return false;
  const QByteArray mark = QByteArray(kPngMarkKey) + '\0' + kPngMarkText;
  for (qsizetype at = 8; at + 8 <= head.size();) {
    const quint32 length = BigEndian32(head.constData() + at);
    const QByteArray type = head.mid(at + 4, 4);
    if (type == "IDAT" || type == "IEND") return false;
    if (length > quint32(head.size())) return false;
    if (type == "tEXt" && head.mid(at + 8, length) == mark) return true;
    at += 12 + qsizetype(length);
  }
  return false;
}

bool IsOwnPdfOfForm(const std::string& path, const QString& form) {
  if (form.isEmpty()) return false;
  // The information dictionary is written last, before the cross-reference table, which for the
  // pages of one form stays far below this.
  const QByteArray head = ReadPart(path, 0, 5);
  if (head != "%PDF-") return false;
  const QByteArray tail = ReadPart(path, -1024 * 1024, 1024 * 1024);
  return tail.contains(PdfDocument::InfoHead(form) + ' ');
}

}  // namespace report
