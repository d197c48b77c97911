/*
 * Writes a recorded PdfBlock as one form XObject. Its resources are the caller's already-written
 * font entries, the block's image references and its alpha states. Its compressed content goes out
 * unchanged, bounded by its page size.
 */
#include "pdf/pdf_block.h"

#include "pdf/pdf_file_writer.h"

namespace report {

QByteArray AlphaStateEntries(const QHash<QByteArray, QByteArray>& states) {
  QByteArray entries;
  for (auto it = states.constBegin(); it != states.constEnd(); ++it) {
    const QList<QByteArray> values = it.key().split(' ');
    // The key's first space-separated part is the fill alpha and its second the stroke alpha, e.g.
    // key "0.5 1" named GS1 gives " /GS1 << /ca 0.5 /CA 1 >>".
    entries.append(" /" + it.value() + " << /ca " + values[0] + " /CA " + values[1] + " >>");
  }
  return entries;
}

int WriteBlock(PdfFileWriter& writer, const PdfBlock& block, const QByteArray& fontEntries) {
  // The number is reserved first and returned, so pages can refer to the form by it.
  const int object = writer.Reserve();
  QByteArray resources = "<<";
  if (!fontEntries.isEmpty()) resources.append(" /Font <<" + fontEntries + " >>");
  if (!block.ImageResources.isEmpty()) resources.append(" /XObject <<" + block.ImageResources + " >>");
  if (!block.AlphaStates.isEmpty()) resources.append(" /ExtGState <<" + AlphaStateEntries(block.AlphaStates) + " >>");
  resources.append(" >>");
  writer.WritePackedStream(object, " /Type /XObject /Subtype /Form /BBox [0 0 " + PdfNumber(block.SizePx.width(), 2) +
                                       ' ' + PdfNumber(block.SizePx.height(), 2) + "] /Resources " + resources,
                           block.Packed);
  return object;
}

}  // namespace report
