#pragma once
// A drawing recorded once and placed into PDF files as a form XObject: what is the same on every
// form made from one template page (captions, frames) is laid out, drawn, subset and compressed once,
// and each file still holds all of it (the block's content, fonts and states are written into every
// file that places it).

#include <QByteArray>
#include <QHash>
#include <QSizeF>

#include <memory>

#include "pdf/pdf_fonts.h"

namespace report {

class PdfFileWriter;

struct PdfBlock {
  QByteArray Content;  // the content stream while it is recorded
  QByteArray Packed;   // the content stream compressed, once recorded
  QSizeF SizePx;       // the page it was drawn on, device pixels: its bounding box
  // The fonts its text uses: one set shared by the blocks recorded with one context, so a
  // file holds one subset per face for all of them; made once, their subsets are kept.
  std::shared_ptr<PdfFonts> Fonts;
  QHash<QByteArray, QByteArray> AlphaStates;  // "ca CA" -> resource name
  // Images it draws. They are objects of the file it was recorded in, so such a block is placed in
  // that file only (Reusable false).
  QByteArray ImageResources;
  bool Reusable = true;
};

// The entries of an /ExtGState resource dictionary for `states` ("ca CA" -> name).
QByteArray AlphaStateEntries(const QHash<QByteArray, QByteArray>& states);

// Writes `block` into `writer` as a form XObject with its own resources and returns its object
// number; `fontEntries` are the /Font entries of its font set, already written.
int WriteBlock(PdfFileWriter& writer, const PdfBlock& block, const QByteArray& fontEntries);

}  // namespace report
