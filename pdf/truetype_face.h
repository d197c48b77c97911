#pragma once
// One face of a TrueType font file and the subsets of it that a PDF embeds.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QFile;

namespace report {

class TrueTypeFace {
 public:
  // Opens face `index` of the .ttf file or .ttc collection at `path` (index 0 for a .ttf). The file is
  // memory-mapped (QFile::map) and kept mapped for the object's lifetime, so only the glyphs used are
  // touched. Throws rp::RosterpadError naming the file and the reason when the file cannot be read, the
  // index is out of range, a needed table (head, hhea, hmtx, maxp, loca, glyf) is missing or lies outside
  // the file, or the font has no TrueType outlines (a CFF font). Every read afterwards is bounds-checked;
  // a damaged glyph is treated as empty, never read past the map.
  static std::shared_ptr<const TrueTypeFace> Open(const QString& path, int index);

  int UnitsPerEm() const;
  int GlyphCount() const;                  // maxp numGlyphs
  int Ascender() const;                    // hhea ascender, font units
  int Descender() const;                   // hhea descender (negative), font units
  std::array<int, 4> BoundingBox() const;  // head xMin, yMin, xMax, yMax
  // OS/2 sCapHeight when the OS/2 table has it (version >= 2, and above 0), else 70% of the ascender.
  int CapHeight() const;
  // hmtx; glyphs at or past numberOfHMetrics take the last advance; 0 for a glyph out of range.
  int AdvanceWidth(uint32_t glyph) const;
  // The name table's PostScript name (id 6; platform 3 UTF-16BE preferred, else platform 1), keeping only
  // characters A-Z a-z 0-9 - _ ; "Font" when there is none.
  QByteArray PostScriptName() const;
  // False when OS/2 fsType forbids embedding: exactly 0x0002 (restricted licence), or bit 0x0200 set
  // (bitmap only).
  bool EmbeddingAllowed() const;

  struct Subset {
    QByteArray FontFile;              // a complete TrueType font program (sfnt 0x00010000)
    std::vector<uint32_t> OldGlyphs;  // new glyph id -> glyph id in this face
  };
  // A font program holding `glyphs` (glyph ids of this face, glyphs[0] must be 0, the .notdef glyph; no
  // duplicates; ids out of range become empty glyphs), renumbered 0..n-1 in the order given, followed by
  // the component glyphs of composite glyphs not already in the list (appended recursively; the component
  // references inside composite glyphs are rewritten to the new ids). Tables written: head
  // (indexToLocFormat = 1, checkSumAdjustment correct), hhea (numberOfHMetrics = new glyph count), maxp
  // (numGlyphs patched, rest copied), hmtx (advance and left side bearing of each new glyph), loca (long
  // offsets), glyf (each glyph's bytes, 4-byte aligned), and cvt , fpgm, prep copied as they are when the
  // face has them; table directory sorted by tag with correct checksums and searchRange fields. Throws
  // rp::RosterpadError when glyphs is empty or glyphs[0] != 0, or when the subset would pass 65535 glyphs.
  // A repeated id is kept as a second copy of the glyph; components refer to its first place.
  Subset MakeSubset(const std::vector<uint32_t>& glyphs) const;

  ~TrueTypeFace();
  TrueTypeFace(const TrueTypeFace&) = delete;
  TrueTypeFace& operator=(const TrueTypeFace&) = delete;

 private:
  // Where one table lies in the file; length 0 when the face has no such table (or it lies outside).
  struct Table {
    uint32_t Offset = 0;
    uint32_t Length = 0;
  };
  // A run of bytes inside the map; Data is null when empty.
  struct Bytes {
    const uint8_t* Data = nullptr;
    uint32_t Size = 0;
  };

  TrueTypeFace() = default;
  std::string Parse(int index);  // what is wrong with the mapped file; empty when it is usable
  Bytes TableBytes(const Table& table) const;
  Bytes GlyphBytes(uint32_t glyph) const;  // empty for an out-of-range or damaged glyph
  int LeftSideBearing(uint32_t glyph, Bytes outline) const;

  QString path_;
  std::unique_ptr<QFile> file_;
  QByteArray unmappable_;  // the file's bytes when the file system cannot map it
  const uint8_t* data_ = nullptr;
  uint64_t size_ = 0;

  Table head_, hhea_, hmtx_, maxp_, loca_, glyf_, os2_, name_, cvt_, fpgm_, prep_;
  int unitsPerEm_ = 0;
  int glyphCount_ = 0;
  int ascender_ = 0;
  int descender_ = 0;
  std::array<int, 4> boundingBox_{};
  int capHeight_ = 0;
  uint32_t horizontalMetrics_ = 0;  // numberOfHMetrics, limited to what the hmtx table holds
  bool longLoca_ = false;
  bool embeddingAllowed_ = true;
  QByteArray postScriptName_;
};

}  // namespace report
