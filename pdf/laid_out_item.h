#pragma once
// A text item that QPainter handed to a paint engine, laid out again through public Qt API
// (QTextLayout in the item's own font) into runs of glyphs of one font each, with the text every
// glyph stands for, so a PDF can show the glyphs and map them back to exactly that text.

#include <QPaintEngine>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <cstdint>
#include <vector>

namespace report {

struct LaidOutRun {
  QRawFont Font;
  std::vector<uint32_t> Glyphs;
  std::vector<QPointF> Positions;  // from the item's origin on its baseline, in the item's units
  // The characters each glyph stands for: a ligature holds all of its characters, a glyph that
  // continues another glyph's cluster holds nothing.
  std::vector<QString> Texts;
};

struct LaidOutItem {
  QString Text;  // the item's text
  std::vector<LaidOutRun> Runs;

  // `item` laid out again. Glyph positions match the item's advance (justified items spread the
  // difference over their spaces, or over every glyph when there is none). Runs are empty when the
  // item carries no text (glyphs drawn with QPainter::drawGlyphRun).
  static LaidOutItem From(const QTextItem& item);
};

}  // namespace report
