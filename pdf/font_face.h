#pragma once
// One face of a font as Qt drew it (a QRawFont), read through its sfnt tables, and the subsets of it
// that a PDF embeds. Faces are shared by every document of the process and are read-only once made,
// so documents painted on several threads use them at once.

#include <QByteArray>
#include <QRawFont>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "pdf/font_file.h"

struct hb_face_t;
struct hb_font_t;

namespace report {

class FontFace {
 public:
  enum class Outlines { TrueType, Cff, CidCff };

  // The face behind `font`, read once per process (faces are told apart by family, style and their
  // head, OS/2 and maxp tables). Null when the face has no sfnt tables Qt can hand out (a Type 1 or
  // bitmap font), has CFF2 or no outlines, or its tables are damaged: such text is drawn as outlines.
  static std::shared_ptr<const FontFace> For(const QRawFont& font);

  Outlines Kind() const { return kind_; }
  int UnitsPerEm() const { return unitsPerEm_; }
  int Ascender() const { return ascender_; }          // hhea, font units
  int Descender() const { return descender_; }        // hhea (negative), font units
  std::array<int, 4> BoundingBox() const { return boundingBox_; }  // head xMin, yMin, xMax, yMax
  int CapHeight() const { return capHeight_; }        // OS/2 sCapHeight, else 70% of the ascender
  QByteArray PostScriptName() const { return postScriptName_; }  // only A-Z a-z 0-9 - _; "Font" if none
  // False when OS/2 fsType forbids embedding: exactly 0x0002 (restricted licence) or bit 0x0200
  // (bitmap embedding only).
  bool EmbeddingAllowed() const { return embeddingAllowed_; }
  bool IsBold() const { return bold_; }      // OS/2 fsSelection (else head macStyle) says bold
  bool IsItalic() const { return italic_; }  // ... italic or oblique
  int GlyphCount() const { return glyphCount_; }
  // hmtx advance of `glyph` in font units; 0 for a glyph out of range.
  int AdvanceWidth(uint32_t glyph) const;
  // The PDF character code of `glyph`: its CID for a CID-keyed CFF face, its glyph id otherwise.
  uint16_t Cid(uint32_t glyph) const;

  struct Subset {
    QByteArray FontFile;              // TrueType: a TrueType font; CFF: an OpenType (CFF) font
    std::vector<uint32_t> NewGlyphs;  // for each glyph asked for, its id in FontFile
  };
  // A font program holding `glyphs` (ids of this face; glyph 0 is always kept), made by HarfBuzz's
  // subsetter. A CFF face keeps its glyph ids (empty glyphs fill the gaps) and a CID-keyed one its
  // CIDs, so the codes of Cid() name the same glyphs in the subset. Throws rp::RosterpadError when the
  // subsetter fails.
  Subset MakeSubset(const std::vector<uint32_t>& glyphs) const;

  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

 private:
  FontFace() = default;
  bool Read(const QRawFont& font);  // false when the face cannot be embedded at all
  void ReadMetrics();
  void ReadName();

  QString family_;
  FontFile file_;                          // the installed file, when the face was found there
  std::map<uint32_t, QByteArray> tables_;  // by tag; the bytes HarfBuzz reads (views into file_, or copies)
  hb_face_t* face_ = nullptr;              // prepared for repeated subsetting
  hb_font_t* font_ = nullptr;              // at units-per-em scale, for advances
  Outlines kind_ = Outlines::TrueType;
  std::vector<uint16_t> cids_;  // by glyph id, CID-keyed CFF only
  int unitsPerEm_ = 1000;
  int ascender_ = 0;
  int descender_ = 0;
  std::array<int, 4> boundingBox_{};
  int capHeight_ = 0;
  int glyphCount_ = 0;
  bool embeddingAllowed_ = true;
  bool bold_ = false;
  bool italic_ = false;
  QByteArray postScriptName_;
};

}  // namespace report
