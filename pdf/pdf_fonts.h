#pragma once
// The fonts of one PDF document: which glyphs of which face were drawn, the text each code stands
// for, and at the end each font written as an embedded subset: TrueType faces as CIDFontType2,
// OpenType/CFF faces as CIDFontType0 (FontFile3 /OpenType), both with Identity-H codes, glyph widths
// and a ToUnicode map, so text can be found and copied.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QRawFont>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace report {

class FontFace;
class PdfDrawingCache;
class PdfFileWriter;

class PdfFonts {
 public:
  // Fonts named `resourcePrefix` followed by their number in resource dictionaries ("F1", ...).
  explicit PdfFonts(QByteArray resourcePrefix = "F");
  ~PdfFonts();

  // The font for the face Qt drew with, or -1 when that face cannot be embedded (no sfnt tables,
  // damaged, or its licence forbids embedding).
  int FontFor(const QRawFont& font);
  // The font already made for the face Qt drew with, or -1; adds nothing.
  int FoundFontFor(const QRawFont& font);
  // Whether `font` already has a code for `glyph` that stands for `text` (any text, when `text` is
  // empty), so that it can be shown without adding anything.
  bool HasGlyph(int font, uint32_t glyph, const QString& text) const;
  // The face of `font`.
  const FontFace& Face(int font) const;
  // The two-byte code that draws `glyph` of `font`.
  uint16_t Code(int font, uint32_t glyph);
  // Records that `code` of `font` stands for `text`. The first text recorded for a code is kept;
  // returns false when the code already stands for another text (the caller then marks what it
  // shows with the text it stands for).
  bool SetText(int font, uint16_t code, const QString& text);
  // The advance of `glyph` in ems, as the PDF's width table gives it.
  double Advance(int font, uint32_t glyph) const;
  // The font of the invisible text laid over text drawn as outlines: a glyphless embedded font whose
  // codes each stand for one text at one advance.
  int TextLayerFont();
  // The code of the text-layer font that stands for `text` and advances `advanceEms`.
  uint16_t TextLayerCode(const QString& text, double advanceEms);
  // The advance of `code` of the text-layer font, in ems.
  double TextLayerAdvance(uint16_t code) const;
  // The resource name of `font` (prefix and number: "F1", ...).
  QByteArray ResourceName(int font) const;

  // Writes every font used into `writer` and returns the entries of the /Font resource dictionary.
  // Throws rp::RosterpadError when a subset cannot be made. The subsets and their compressed streams
  // are made once and kept: writing the same fonts into further files costs only their objects, and
  // streams made for another file with the same glyphs and texts are taken from `cache`.
  QByteArray Write(PdfFileWriter& writer, PdfDrawingCache& cache) const;

  // A font's streams, compressed, and what its objects say; made at the first Write, or taken from
  // the drawing cache when a file before drew the same glyphs with the same texts.
  struct Packed {
    QByteArray Name;       // subset tag + PostScript name
    QByteArray Widths;     // the /W array
    QByteArray FontFile;   // the subset
    qsizetype FontFileLength = 0;
    QByteArray GlyphMap;   // TrueType: the CIDToGIDMap
    QByteArray ToUnicode;
  };
  // Everything a font's packed streams are made from: the face, its glyphs with their codes, and
  // the text of each code.
  struct PackedKey {
    std::shared_ptr<const FontFace> Face;
    std::vector<uint32_t> Glyphs;
    std::vector<uint16_t> Codes;
    std::vector<QString> Texts;  // by Codes
    bool operator==(const PackedKey& o) const {
      return Face == o.Face && Glyphs == o.Glyphs && Codes == o.Codes && Texts == o.Texts;
    }
    struct Hash {
      std::size_t operator()(const PackedKey& k) const;
    };
  };

 private:
  struct Font {
    std::shared_ptr<const FontFace> Face;  // null for the text-layer font
    std::vector<uint32_t> Glyphs;       // glyphs used, in the order first used; [0] is .notdef
    std::vector<uint16_t> GlyphCodes;   // the code of each of Glyphs
    QHash<uint32_t, uint16_t> Codes;    // glyph -> code
    QHash<uint16_t, QString> Texts;     // code -> text
  };
  const Packed& PackedFont(std::size_t index, PdfDrawingCache& cache) const;
  void WriteFont(PdfFileWriter& writer, const Font& f, const Packed& packed, int type0) const;
  void WriteTextLayerFont(PdfFileWriter& writer, const Font& f, int type0) const;

  QByteArray resourcePrefix_;
  std::vector<Font> fonts_;
  QHash<QRawFont, int> byRawFont_;          // -> index into fonts_, or -1
  QHash<const FontFace*, int> byFace_;      // -> index into fonts_
  QSet<QRawFont> notFound_;                 // asked of FoundFontFor since the last font was added
  int textLayer_ = -1;                      // index of the text-layer font, once used
  QHash<QPair<QString, int>, uint16_t> textLayerCodes_;  // (text, advance in 1/1000 em) -> code
  std::vector<int> textLayerWidths_;        // by code, 1/1000 em
  mutable std::vector<std::shared_ptr<const Packed>> packed_;  // by font, once written; cleared by any change
};

}  // namespace report
