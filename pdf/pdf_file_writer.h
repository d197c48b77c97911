#pragma once
// The object layer of a PDF file: numbered objects, streams compressed with Flate, the
// cross-reference table and the trailer. It knows nothing about pages or painting.

#include <QByteArray>

#include <functional>
#include <vector>

namespace report {

// Where a PDF file's bytes go as they are made, in order; it raises what it cannot write.
using PdfSink = std::function<void(const QByteArray& bytes)>;

class PdfFileWriter {
 public:
  // Without a sink the file is kept in memory and returned by Finish; with one, what is written
  // goes to the sink (in pieces of about a megabyte, and at Flush), only the objects' offsets kept.
  explicit PdfFileWriter(PdfSink sink = PdfSink());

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

  // Adds the cross-reference table and the trailer naming `root` and `info`, and returns the file
  // (with a sink: hands the rest to it and returns an empty array). Every reserved object must
  // have been written.
  QByteArray Finish(int root, int info);

  // With a sink, hands it what is written so far.
  void Flush();

 private:
  void Begin(int id);
  void End();  // after an object: flushes a large enough piece to the sink
  PdfSink sink_;
  long long flushed_ = 0;  // bytes handed to the sink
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
