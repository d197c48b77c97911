#pragma once
// The fonts of one PDF document: which glyphs of which font file were drawn, the text each glyph
// stands for, and at the end each font written as an embedded subset (Type 0 / CIDFontType2 with
// Identity-H codes, glyph widths and a ToUnicode map, so text can be found and copied).

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace report {

class PdfFileWriter;
class TrueTypeFace;

class PdfFonts {
 public:
  PdfFonts();
  ~PdfFonts();

  // The font for face `faceIndex` of the font file at `path`, or -1 when that face cannot be
  // embedded (not a TrueType font, unreadable, or its licence forbids embedding).
  int FontFor(const QByteArray& path, int faceIndex);
  // The two-byte code that draws `glyph` of `font`.
  uint16_t Code(int font, uint32_t glyph);
  // Records that `code` of `font` stands for `text` (the first text recorded for a code is kept).
  void SetText(int font, uint16_t code, const QString& text);
  // The advance of `glyph` in ems, as the PDF's width table gives it.
  double Advance(int font, uint32_t glyph) const;
  // The resource name of `font` ("F1", ...).
  QByteArray ResourceName(int font) const;

  // Writes every font used into `writer` and returns the entries of the /Font resource dictionary.
  QByteArray Write(PdfFileWriter& writer) const;

 private:
  struct Font {
    std::shared_ptr<const TrueTypeFace> Face;
    std::vector<uint32_t> Glyphs;           // by code; Glyphs[0] is the .notdef glyph
    QHash<uint32_t, uint16_t> Codes;        // glyph -> code
    QHash<uint16_t, QString> Texts;         // code -> text
  };
  std::vector<Font> fonts_;
  QHash<QByteArray, int> byFile_;  // "path#index" -> index into fonts_, or -1
};

}  // namespace report
