#pragma once
// The object layer of a PDF file: numbered objects, streams compressed with Flate, the
// cross-reference table and the trailer. It knows nothing about pages or painting.

#include <QByteArray>
#include <vector>

namespace report {

class PdfFileWriter {
 public:
  PdfFileWriter();

  // A fresh object number; the object itself is written later with WriteObject / WriteStream.
  int Reserve();
  // Writes object `id` with the dictionary, array or value `body` (PDF syntax, without obj/endobj).
  void WriteObject(int id, const QByteArray& body);
  // Writes object `id` as a Flate-compressed stream of `data`; `dictionaryEntries` are extra entries
  // of its dictionary ("/Type /XObject ..."), /Length and /Filter are added here.
  void WriteStream(int id, const QByteArray& dictionaryEntries, const QByteArray& data);
  // As WriteStream, with `packed` already Flate-compressed (by Deflate).
  void WritePackedStream(int id, const QByteArray& dictionaryEntries, const QByteArray& packed);
  // As WriteStream, but `data` is stored as it is (already compressed, e.g. a JPEG with /DCTDecode).
  void WriteRawStream(int id, const QByteArray& dictionaryEntries, const QByteArray& data);

  // Adds the cross-reference table and the trailer naming `root` and `info`, and returns the file.
  // Every reserved object must have been written.
  QByteArray Finish(int root, int info);

 private:
  void Begin(int id);
  QByteArray out_;
  std::vector<long long> offsets_;  // by object number - 1; -1 while not written
};

// `data` as a zlib (Flate) stream.
QByteArray Deflate(const QByteArray& data);

// `text` as a PDF literal string: "(...)" with \, ( and ) escaped, or "<FEFF...>" in UTF-16 when it
// holds characters outside ASCII.
QByteArray PdfTextString(const QString& text);
// A number as PDF writes it: at most `decimals` decimals, no trailing zeros, no exponent.
QByteArray PdfNumber(double value, int decimals = 4);

}  // namespace report
