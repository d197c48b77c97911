/*
 * Builds, once per distinct face, what the PDF writer needs to embed a font. The needed sfnt
 * tables are gathered into tables_ and served to HarfBuzz from there. Metrics and a PDF-safe
 * PostScript name are read from them. For CFF faces, the glyph-to-CID map is also read.
 * FontFace::For caches faces by FaceKey under a mutex. MakeSubset cuts a font program holding only
 * the glyphs used, and reports their new ids.
 */
#include "pdf/font_face.h"

#include <QMutex>
#include <QMutexLocker>

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <cmath>

#include "core/io/rosterpad_error.h"
#include "pdf/cff_charset.h"
#include "pdf/font_file.h"
#include "pdf/sfnt_reader.h"

namespace report {

namespace {

// The tables a PDF font program is made of, by outline kind; the rest of a face is never read.
const char* const kTrueTypeTables[] = {"head", "hhea", "hmtx", "maxp", "loca", "glyf",
                                       "cvt ", "fpgm", "prep", "OS/2", "name"};
const char* const kCffTables[] = {"CFF ", "head", "hhea", "hmtx", "maxp", "OS/2", "name", "post"};

// Tags are built from the first four characters, so "CFF " needs its trailing space.
uint32_t TagOf(const char* name) { return HB_TAG(name[0], name[1], name[2], name[3]); }

// HarfBuzz asks the face for its tables through this; the bytes stay owned by the face's map.
hb_blob_t* ReferenceTable(hb_face_t*, hb_tag_t tag, void* userData) {
  // userData is the face's tables_ map, so that map must outlive face_.
  const auto& tables = *static_cast<const std::map<uint32_t, QByteArray>*>(userData);
  auto it = tables.find(tag);
  if (it == tables.end()) return nullptr;
  // The blob points into the map's bytes without copying and without a release callback.
  return hb_blob_create(it->second.constData(), unsigned(it->second.size()), HB_MEMORY_MODE_READONLY, nullptr,
                        nullptr);
}

// Keeps the characters a PDF font name may hold without escaping.
QByteArray NameCharacters(const QByteArray& name) {
  QByteArray kept;
  for (char c : name) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
      kept += c;
  }
  return kept;
}

// What tells one face from another whatever engine (size, thread) Qt drew it with.
QByteArray FaceKey(const QRawFont& font) {
  // Family, style and the raw head, OS/2 and maxp tables, joined with '\0' separators so that
  // field boundaries cannot blur together.
  return font.familyName().toUtf8() + '\0' + font.styleName().toUtf8() + '\0' + font.fontTable("head") + '\0' +
         font.fontTable("OS/2") + '\0' + font.fontTable("maxp");
}

}  // namespace

std::shared_ptr<const FontFace> FontFace::For(const QRawFont& font) {
  static QMutex mutex;
  static std::map<QByteArray, std::shared_ptr<const FontFace>> faces;
  // No key is made or cached for an invalid font.
  if (!font.isValid()) return nullptr;
  const QByteArray key = FaceKey(font);
  // The lock is held through Read, so two threads asking for the same new face read it once.
  QMutexLocker lock(&mutex);
  auto it = faces.find(key);
  if (it != faces.end()) return it->second;
  std::shared_ptr<FontFace> face(new FontFace);
  bool usable = false;
  try {
    usable = face->Read(font);
  } catch (const rp::RosterpadError&) {
    usable = false;
  }
  // An unusable face is cached as null, so later calls return null at once without reading again.
  if (!usable) face.reset();
  faces.emplace(key, face);
  return face;
}

FontFace::~FontFace() {
  // font_ is made from face_, so it is destroyed first.
  hb_font_destroy(font_);
  hb_face_destroy(face_);
}

bool FontFace::Read(const QRawFont& font) {
  family_ = font.familyName();
  // The glyph table of a large CJK face is tens of megabytes: taken from the mapped file where the
  // face is installed (only the pages a subset reads are ever loaded), else copied once and kept.
  file_ = FontFile::Of(font);
  // When FontFile finds no file for the face, each table is copied out of Qt instead.
  const auto table = [&](const char* name) {
    return file_.IsEmpty() ? font.fontTable(name) : file_.Table(TagOf(name));
  };
  QByteArray glyf = table("glyf");
  if (!glyf.isEmpty()) {
    kind_ = Outlines::TrueType;
    for (const char* name : kTrueTypeTables) {
      // glyf was already fetched to choose the kind; it is moved in rather than fetched twice.
      tables_[TagOf(name)] = TagOf(name) == TagOf("glyf") ? std::move(glyf) : table(name);
    }
  } else if (!table("CFF ").isEmpty()) {
    kind_ = Outlines::Cff;
    for (const char* name : kCffTables) tables_[TagOf(name)] = table(name);
  } else {
    return false;  // no sfnt tables (Type 1, bitmap), CFF2 or no outlines
  }
  // Absent tables come back empty; they are dropped so that count() below, and ReferenceTable,
  // treat them as missing.
  for (auto it = tables_.begin(); it != tables_.end();) it = it->second.isEmpty() ? tables_.erase(it) : std::next(it);
  for (const char* needed : {"head", "hhea", "hmtx", "maxp"})
    if (!tables_.count(TagOf(needed))) return false;
  if (kind_ == Outlines::Cff) {
    CffCharset charset = ReadCffCharset(tables_[TagOf("CFF ")]);
    if (charset.CidKeyed) {
      kind_ = Outlines::CidCff;
      cids_ = std::move(charset.Cids);
    }
  }
  // The face reads through ReferenceTable from tables_, so only the kept tables are ever visible
  // to HarfBuzz.
  face_ = hb_face_create_for_tables(ReferenceTable, &tables_, nullptr);
  font_ = hb_font_create(face_);
  // Scale equals units per em, so advances come out in font units; for example, 500 in a 1000-unit
  // em is half an em.
  hb_font_set_scale(font_, int(hb_face_get_upem(face_)), int(hb_face_get_upem(face_)));
  ReadMetrics();
  ReadName();
  return unitsPerEm_ > 0 && glyphCount_ > 0;
}

void FontFace::ReadMetrics() {
  const SfntReader head(tables_[TagOf("head")]), hhea(tables_[TagOf("hhea")]), maxp(tables_[TagOf("maxp")]);
  const auto os2It = tables_.find(TagOf("OS/2"));
  const SfntReader os2(os2It == tables_.end() ? QByteArray() : os2It->second);
  unitsPerEm_ = head.U16(18);
  boundingBox_ = {head.S16(36), head.S16(38), head.S16(40), head.S16(42)};
  ascender_ = hhea.S16(4);
  descender_ = hhea.S16(6);
  glyphCount_ = maxp.U16(4);
  // Fallback cap height is 70% of the ascender, for example 880 → 616, used when OS/2 has no
  // version ≥ 2 sCapHeight.
  capHeight_ = int(std::lround(0.7 * ascender_));
  const uint16_t macStyle = head.U16(44);
  bold_ = macStyle & 1;
  italic_ = macStyle & 2;
  if (os2.Has(62, 2)) {
    const uint16_t fsType = os2.U16(8), fsSelection = os2.U16(62);
    // Embedding is refused for fsType 0x0002 (restricted licence) or bit 0x0200 (bitmap embedding
    // only).
    embeddingAllowed_ = fsType != 0x0002 && !(fsType & 0x0200);
    // When OS/2 is present, its fsSelection replaces head's macStyle bits.
    bold_ = fsSelection & 0x20;
    italic_ = fsSelection & 0x201;
    if (os2.U16(0) >= 2 && os2.Has(88, 2) && os2.S16(88) > 0) capHeight_ = os2.S16(88);
  }
}

void FontFace::ReadName() {
  char buffer[128];
  unsigned size = sizeof buffer;
  // size goes in as the buffer length and comes back as the count of bytes written.
  hb_ot_name_get_utf8(face_, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, buffer);
  postScriptName_ = NameCharacters(QByteArray(buffer, int(size)));
  // Family fallback: "Source Han Sans" becomes "SourceHanSans"; characters outside Latin-1 become
  // '?', which NameCharacters drops.
  if (postScriptName_.isEmpty()) postScriptName_ = NameCharacters(family_.toLatin1());
  if (postScriptName_.isEmpty()) postScriptName_ = "Font";
}

int FontFace::AdvanceWidth(uint32_t glyph) const {
  // Glyph ids at or beyond maxp's count give width 0.
  if (glyph >= uint32_t(glyphCount_)) return 0;
  return int(hb_font_get_glyph_h_advance(font_, glyph));
}

uint16_t FontFace::Cid(uint32_t glyph) const {
  // Without a CID map, the glyph id itself is used as the CID, truncated to 16 bits.
  if (kind_ != Outlines::CidCff) return uint16_t(glyph);
  return glyph < cids_.size() ? cids_[glyph] : 0;
}

FontFace::Subset FontFace::MakeSubset(const std::vector<uint32_t>& glyphs) const {
  const auto fail = [this](const char* reason) {
    return rp::RosterpadError("无法嵌入字体 " + family_.toStdString() + ": " + reason);
  };
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  if (!input) throw fail("内存不足");
  hb_set_t* glyphSet = hb_subset_input_glyph_set(input);
  // Glyph 0 (.notdef) is always kept.
  hb_set_add(glyphSet, 0);
  for (uint32_t g : glyphs) hb_set_add(glyphSet, g);
  unsigned flags = HB_SUBSET_FLAGS_NAME_LEGACY;
  // For a CFF face that is not CID-keyed, glyph ids are retained; other faces are renumbered, and
  // NewGlyphs gives the new ids.
  if (kind_ == Outlines::Cff) flags |= HB_SUBSET_FLAGS_RETAIN_GIDS;
  hb_subset_input_set_flags(input, flags);
  hb_subset_plan_t* plan = hb_subset_plan_create_or_fail(face_, input);
  // The plan keeps what it needs from the input, so the input is freed as soon as the plan exists.
  hb_subset_input_destroy(input);
  if (!plan) throw fail("无法计划子集");
  hb_face_t* subset = hb_subset_plan_execute_or_fail(plan);
  if (!subset) {
    hb_subset_plan_destroy(plan);
    throw fail("子集生成失败");
  }
  Subset out;
  // The mapping belongs to the plan, so it is read before the plan is destroyed below.
  const hb_map_t* oldToNew = hb_subset_plan_old_to_new_glyph_mapping(plan);
  out.NewGlyphs.reserve(glyphs.size());
  for (uint32_t g : glyphs) {
    const hb_codepoint_t mapped = hb_map_get(oldToNew, g);
    // A glyph left out of the subset is mapped to 0 (.notdef).
    out.NewGlyphs.push_back(mapped == HB_MAP_VALUE_INVALID ? 0 : mapped);
  }
  hb_blob_t* blob = hb_face_reference_blob(subset);
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  out.FontFile = QByteArray(data, qsizetype(length));
  hb_blob_destroy(blob);
  hb_face_destroy(subset);
  hb_subset_plan_destroy(plan);
  if (out.FontFile.isEmpty()) throw fail("子集为空");
  return out;
}

}  // namespace report
