/*
 * Builds a PDF file object by object in a byte buffer. Callers reserve numbers first and then
 * write each object once; Begin records its byte offset for the cross-reference table that Finish
 * appends with the trailer. With a sink, the buffer is handed on whenever it has reached a
 * megabyte at the end of an object, and flushed_ keeps offsets counted from the start of the file.
 * Deflate, PdfTextString and PdfNumber encode streams, strings and numbers.
 */
#include "pdf/pdf_file_writer.h"

#include <QString>

#include <libdeflate.h>

#include <cmath>
#include <cstdio>
#include <new>

#include "core/io/rosterpad_error.h"

namespace report {

// A zlib stream of `data`, made by libdeflate at its fastest level: it is several times faster than
// zlib and its files are no larger than zlib's at level 3, and compressing is most of the time of a
// form's PDF. Each thread keeps its own compressor.
QByteArray Deflate(const QByteArray& data) {
  struct Compressor {
    // Compression level 1; a failed allocation leaves c null, which is raised as bad_alloc before
    // first use.
    libdeflate_compressor* c = libdeflate_alloc_compressor(1);
    ~Compressor() { libdeflate_free_compressor(c); }
  };
  // One compressor per thread, freed when the thread ends, so threads never share one.
  thread_local Compressor compressor;
  if (!compressor.c) throw std::bad_alloc();
  QByteArray packed(qsizetype(libdeflate_zlib_compress_bound(compressor.c, size_t(data.size()))), Qt::Uninitialized);
  const size_t size = libdeflate_zlib_compress(compressor.c, data.constData(), size_t(data.size()), packed.data(),
                                               size_t(packed.size()));
  // The buffer is as large as the bound libdeflate promises, so it never runs short.
  if (size == 0) throw rp::RosterpadError("PDF stream could not be compressed");
  packed.truncate(qsizetype(size));
  return packed;
}

namespace {

// The size of the pieces a writer with a sink hands on.
constexpr qsizetype kSinkPiece = 1024 * 1024;

}  // namespace

PdfFileWriter::PdfFileWriter(PdfSink sink) : sink_(std::move(sink)) {
  // With a sink there is room for a whole piece plus slack for the object that crosses the
  // threshold.
  out_.reserve(sink_ ? kSinkPiece + 64 * 1024 : 64 * 1024);
  out_.append("%PDF-1.6\n%\xE2\xE3\xCF\xD3\n");
}

int PdfFileWriter::Reserve() {
  offsets_.push_back(-1);
  // Numbers start at 1: the first Reserve returns 1 and uses offsets_[0], as 0 is the free entry
  // the xref table begins with.
  return static_cast<int>(offsets_.size());
}

void PdfFileWriter::Begin(int id) {
  if (id < 1 || id > static_cast<int>(offsets_.size()) || offsets_[id - 1] >= 0)
    throw rp::RosterpadError("PDF object " + std::to_string(id) + " is not reserved or already written");
  // Offsets count bytes already handed to the sink plus those buffered: 2,097,152 flushed and 300
  // buffered put the object at 2,097,452.
  offsets_[id - 1] = flushed_ + out_.size();
  out_.append(QByteArray::number(id)).append(" 0 obj\n");
}

void PdfFileWriter::WriteObject(int id, const QByteArray& body) {
  Begin(id);
  out_.append(body).append("\nendobj\n");
  End();
}

void PdfFileWriter::End() {
  // Flushing only after End keeps each object whole in the buffer while it is appended.
  if (sink_ && out_.size() >= kSinkPiece) Flush();
}

void PdfFileWriter::Flush() {
  if (!sink_ || out_.isEmpty()) return;
  sink_(out_);
  flushed_ += out_.size();
  out_.resize(0);  // keeps its capacity for the next piece
}

void PdfFileWriter::WriteStream(int id, const QByteArray& dictionaryEntries, const QByteArray& data) {
  WritePackedStream(id, dictionaryEntries, Deflate(data));
}

void PdfFileWriter::WritePackedStream(int id, const QByteArray& dictionaryEntries, const QByteArray& packed) {
  Begin(id);
  // Length is the compressed size, the bytes between stream and endstream.
  out_.append("<<").append(dictionaryEntries).append(" /Filter /FlateDecode /Length ");
  out_.append(QByteArray::number(packed.size())).append(" >>\nstream\n");
  out_.append(packed).append("\nendstream\nendobj\n");
  End();
}

void PdfFileWriter::WriteRawStream(int id, const QByteArray& dictionaryEntries, const QByteArray& data) {
  Begin(id);
  out_.append("<<").append(dictionaryEntries).append(" /Length ");
  out_.append(QByteArray::number(data.size())).append(" >>\nstream\n");
  out_.append(data).append("\nendstream\nendobj\n");
  End();
}

QByteArray PdfFileWriter::Finish(int root, int info) {
  for (std::size_t i = 0; i < offsets_.size(); ++i)
    if (offsets_[i] < 0) throw rp::RosterpadError("PDF object " + std::to_string(i + 1) + " was never written");
  // Taken before the table is appended, since startxref must name its first byte.
  const long long xref = flushed_ + out_.size();
  out_.append("xref\n0 ").append(QByteArray::number(static_cast<qlonglong>(offsets_.size() + 1)));
  out_.append("\n0000000000 65535 f \n");
  char line[24];
  for (long long offset : offsets_) {
    // Each entry is exactly 20 bytes, e.g. offset 15 gives "0000000015 00000 n \n"; the
    // terminating zero is not appended.
    std::snprintf(line, sizeof line, "%010lld 00000 n \n", offset);
    out_.append(line, 20);
  }
  out_.append("trailer\n<< /Size ").append(QByteArray::number(static_cast<qlonglong>(offsets_.size() + 1)));
  out_.append(" /Root ").append(QByteArray::number(root)).append(" 0 R /Info ");
  out_.append(QByteArray::number(info)).append(" 0 R >>\nstartxref\n");
  out_.append(QByteArray::number(xref)).append("\n%%EOF\n");
  // Without a sink the whole file is in out_.
  if (!sink_) return out_;
  Flush();
  return QByteArray();
}

QByteArray PdfTextString(const QString& text) {
  bool ascii = true;
  // Only printable 0x20 to 0x7E count, so a tab or newline also forces the hex form.
  for (QChar c : text) ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
  if (!ascii) {
    QByteArray hex("<FEFF");
    // Or-ing 0x10000 adds a leading digit that mid(1) drops, giving four digits per UTF-16 unit:
    // 0xE9 becomes "100e9", then "00E9".
    for (QChar c : text) hex.append(QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper());
    return hex.append('>');
  }
  QByteArray literal("(");
  for (QChar c : text) {
    const char ch = static_cast<char>(c.unicode());
    if (ch == '\\' || ch == '(' || ch == ')') literal.append('\\');
    literal.append(ch);
  }
  return literal.append(')');
}

QByteArray PdfNumber(double value, int decimals) {
  // NaN and infinities are written as 0.
  if (!std::isfinite(value)) return QByteArrayLiteral("0");
  long long scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  // Rounding after scaling fixes the decimals: 1.23456 with 4 decimals becomes 12346.
  long long scaled = std::llround(value * double(scale));
  // Digits from the right into a small buffer: fraction without trailing zeros, point, whole part.
  char buffer[48];
  char* end = buffer + sizeof buffer;
  char* at = end;
  const bool negative = scaled < 0;
  if (negative) scaled = -scaled;
  long long whole = scaled / scale, fraction = scaled % scale;
  if (fraction) {
    int digits = decimals;
    // Trailing zeros are cut: 1.5 at 4 decimals is whole 1, fraction 5000, shrunk to 5 with one
    // digit, giving "1.5"; 0.0005 keeps its four digits, giving "0.0005".
    while (fraction % 10 == 0) {
      fraction /= 10;
      --digits;
    }
    for (int i = 0; i < digits; ++i, fraction /= 10) *--at = char('0' + fraction % 10);
    *--at = '.';
  }
  do {
    *--at = char('0' + whole % 10);
    whole /= 10;
  } while (whole);
  if (negative && !(at[0] == '0' && at + 1 == end)) *--at = '-';
  return QByteArray(at, qsizetype(end - at));
}

}  // namespace report
