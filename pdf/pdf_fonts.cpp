/*
 * Collects the glyphs a set of pages draws, per font face, and writes them as Type0 fonts with
 * embedded subsets. FontFor and Code register faces and glyphs as painting reaches them, and
 * SetText records the text each code stands for. The text-layer methods build one further
 * glyphless font whose codes carry only text and widths. Write emits the fonts in order of
 * registration and returns their /Font resource entries. PackedFont makes and caches each face's
 * subset, widths, glyph map and ToUnicode streams; packed_ is cleared whenever a glyph or text is
 * added, so a changed font is packed again.
 */
#include "pdf/pdf_fonts.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "core/io/rosterpad_error.h"
#include "pdf/font_face.h"
#include "pdf/pdf_drawing_cache.h"
#include "pdf/glyphless_font.h"
#include "pdf/pdf_file_writer.h"

namespace report {

namespace {

QByteArray Hex4(uint32_t value) {
  // Or-ing 0x10000 and dropping the first digit gives exactly four digits for a 16-bit value: 0x41
  // gives "0041".
  return QByteArray::number(value | 0x10000, 16).mid(1).toUpper();
}

// The UTF-16BE hex of `text` for a ToUnicode map.
QByteArray Utf16Hex(const QString& text) {
  QByteArray hex;
  // Each UTF-16 unit, surrogates included, becomes four hex digits.
  for (QChar c : text) hex.append(Hex4(c.unicode()));
  return hex;
}

QByteArray ToUnicodeMap(const QHash<uint16_t, QString>& texts) {
  std::vector<std::pair<uint16_t, QString>> sorted;
  sorted.reserve(texts.size());
  for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) sorted.emplace_back(it.key(), it.value());
  // Sorting by code makes the same texts give the same map bytes whatever the hash order.
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QByteArray map(
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
  // Entries go out in sections of at most 100: 250 codes give sections of 100, 100 and 50.
  for (std::size_t start = 0; start < sorted.size(); start += 100) {
    const std::size_t end = std::min(sorted.size(), start + 100);
    map.append(QByteArray::number(static_cast<qulonglong>(end - start))).append(" beginbfchar\n");
    for (std::size_t i = start; i < end; ++i)
      map.append('<').append(Hex4(sorted[i].first)).append("> <").append(Utf16Hex(sorted[i].second)).append(">\n");
    map.append("endbfchar\n");
  }
  map.append("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
  return map;
}

// Six capital letters that name this subset, the same for the same glyphs.
QByteArray SubsetTag(const std::vector<uint32_t>& glyphs) {
  uint32_t hash = 2166136261u;
  // The same glyph list in the same order always gives the same tag, so an unchanged subset keeps
  // its name across files.
  for (uint32_t g : glyphs) hash = (hash ^ g) * 16777619u;
  QByteArray tag;
  for (int i = 0; i < 6; ++i) {
    // Each letter is the hash's next base-26 digit.
    tag.append(static_cast<char>('A' + hash % 26));
    hash /= 26;
  }
  return tag;
}

// The /W array: each code's advance in thousandths of an em, consecutive codes grouped.
QByteArray WidthArray(const FontFace& face, const std::vector<uint32_t>& glyphs, const std::vector<uint16_t>& codes) {
  std::vector<std::pair<uint16_t, uint32_t>> byCode;
  // codes[i] is the code of glyphs[i]; the pairs are sorted by code, as /W lists increasing runs
  // of codes.
  for (std::size_t i = 0; i < glyphs.size(); ++i) byCode.emplace_back(codes[i], glyphs[i]);
  std::sort(byCode.begin(), byCode.end());
  // max(1, ...) keeps a face that reports 0 units per em from dividing by zero.
  const double toThousand = 1000.0 / std::max(1, face.UnitsPerEm());
  QByteArray widths("[");
  // Starting at -2 means the first code, even 0, never follows it and always opens a group.
  int previous = -2;
  for (const auto& [code, glyph] : byCode) {
    // A repeated code keeps only its first width.
    if (code == previous) continue;
    // A gap closes the last group and opens "code [": codes 3, 4 and 7 give "[3 [w3 w4] 7 [w7]]".
    if (code != previous + 1) widths.append(previous >= 0 ? "] " : "").append(QByteArray::number(code)).append(" [");
    else widths.append(' ');
    widths.append(PdfNumber(face.AdvanceWidth(glyph) * toThousand, 1));
    previous = code;
  }
  // With no glyphs the array is just "[]".
  return widths.append(previous >= 0 ? "]]" : "]");
}

QByteArray Descriptor(const FontFace& face, const QByteArray& name, const QByteArray& fontFile) {
  const double toThousand = 1000.0 / std::max(1, face.UnitsPerEm());
  const auto box = face.BoundingBox();
  // Metrics are scaled to thousandths of an em and rounded to whole numbers; /Flags and /StemV are
  // the same for every face.
  return "<< /Type /FontDescriptor /FontName /" + name + " /Flags 4 /FontBBox [" +
         PdfNumber(box[0] * toThousand, 0) + ' ' + PdfNumber(box[1] * toThousand, 0) + ' ' +
         PdfNumber(box[2] * toThousand, 0) + ' ' + PdfNumber(box[3] * toThousand, 0) + "] /ItalicAngle 0 /Ascent " +
         PdfNumber(face.Ascender() * toThousand, 0) + " /Descent " + PdfNumber(face.Descender() * toThousand, 0) +
         " /CapHeight " + PdfNumber(face.CapHeight() * toThousand, 0) + " /StemV 80 " + fontFile + " >>";
}

}  // namespace

PdfFonts::PdfFonts(QByteArray resourcePrefix) : resourcePrefix_(std::move(resourcePrefix)) {}
PdfFonts::~PdfFonts() = default;

// Each raw font is resolved once, and the result is remembered, including -1 for a face that is
// missing or may not be embedded. Raw fonts of one face share one index.
int PdfFonts::FontFor(const QRawFont& rawFont) {
  auto known = byRawFont_.constFind(rawFont);
  if (known != byRawFont_.constEnd()) return *known;
  int index = -1;
  std::shared_ptr<const FontFace> face = FontFace::For(rawFont);
  if (face && face->EmbeddingAllowed()) {
    index = byFace_.value(face.get(), -1);
    if (index < 0) {
      Font font;
      font.Face = std::move(face);
      // Glyph 0 is registered first in every new font, so its subset and maps always hold it.
      font.Glyphs.push_back(0);
      font.GlyphCodes.push_back(font.Face->Cid(0));
      font.Codes.insert(0, font.GlyphCodes.back());
      fonts_.push_back(std::move(font));
      // A new font can answer earlier misses of FoundFontFor, so they are forgotten and looked up
      // again.
      notFound_.clear();
      index = static_cast<int>(fonts_.size()) - 1;
      byFace_.insert(fonts_.back().Face.get(), index);
    }
  }
  byRawFont_.insert(rawFont, index);
  return index;
}

// Never adds a face: it finds only raw fonts whose face the set already holds, and remembers
// misses until FontFor adds a font.
int PdfFonts::FoundFontFor(const QRawFont& rawFont) {
  auto known = byRawFont_.constFind(rawFont);
  if (known != byRawFont_.constEnd()) return *known;
  if (notFound_.contains(rawFont)) return -1;
  std::shared_ptr<const FontFace> face = FontFace::For(rawFont);
  const int index = face ? byFace_.value(face.get(), -1) : -1;
  // A face this set does not have yet may be added to it later: FontFor forgets what was not found.
  if (index >= 0) byRawFont_.insert(rawFont, index);
  else notFound_.insert(rawFont);
  return index;
}

bool PdfFonts::HasGlyph(int font, uint32_t glyph, const QString& text) const {
  const Font& f = fonts_.at(font);
  auto code = f.Codes.constFind(glyph);
  if (code == f.Codes.constEnd()) return false;
  // An empty text accepts any registered glyph; otherwise the code must already carry exactly that
  // text.
  if (text.isEmpty()) return true;
  auto known = f.Texts.constFind(*code);
  return known != f.Texts.constEnd() && *known == text;
}

const FontFace& PdfFonts::Face(int font) const { return *fonts_.at(font).Face; }

uint16_t PdfFonts::Code(int font, uint32_t glyph) {
  Font& f = fonts_.at(font);
  auto it = f.Codes.constFind(glyph);
  if (it != f.Codes.constEnd()) return *it;
  // TrueType codes are numbered in the order first used (a CIDToGIDMap finds the glyph); CFF codes
  // are the glyph's own id or CID. A face has at most 65,535 glyphs, so codes never run out.
  const bool trueType = f.Face->Kind() == FontFace::Outlines::TrueType;
  // The third new glyph of a TrueType face, after glyph 0 and one other, gets code 2.
  const auto code = trueType ? static_cast<uint16_t>(f.Glyphs.size()) : f.Face->Cid(glyph);
  // Clears every font's packed streams, not only this one's, so the next Write packs them again,
  // though the drawing cache may still answer by key.
  packed_.clear();
  f.Glyphs.push_back(glyph);
  f.GlyphCodes.push_back(code);
  f.Codes.insert(glyph, code);
  return code;
}

bool PdfFonts::SetText(int font, uint16_t code, const QString& text) {
  Font& f = fonts_.at(font);
  auto it = f.Texts.constFind(code);
  // A code keeps the first text set for it; a different later text returns false and changes
  // nothing.
  if (it != f.Texts.constEnd()) return *it == text;
  // An empty text is not stored, so a later call may still set one.
  if (!text.isEmpty()) {
    packed_.clear();
    f.Texts.insert(code, text);
  }
  return true;
}

double PdfFonts::Advance(int font, uint32_t glyph) const {
  const FontFace& face = *fonts_.at(font).Face;
  // The advance in ems, rounded to four decimals: 1229 units of 2048 give 0.6001.
  return std::round(face.AdvanceWidth(glyph) * 10000.0 / std::max(1, face.UnitsPerEm())) / 10000.0;
}

int PdfFonts::TextLayerFont() {
  // Made on first use as a Font with no Face, which is how Write tells it apart; code 0 has width
  // 0.
  if (textLayer_ < 0) {
    fonts_.push_back(Font());
    textLayer_ = static_cast<int>(fonts_.size()) - 1;
    textLayerWidths_.assign(1, 0);  // code 0: nothing
  }
  return textLayer_;
}

uint16_t PdfFonts::TextLayerCode(const QString& text, double advanceEms) {
  const int font = TextLayerFont();
  // Widths are kept in thousandths of an em, so the same text at the same rounded width reuses its
  // code: "A" at 0.6 ems is the key ("A", 600).
  const int width = int(std::lround(advanceEms * 1000));
  const auto key = qMakePair(text, width);
  auto it = textLayerCodes_.constFind(key);
  if (it != textLayerCodes_.constEnd()) return *it;
  // Past 65,535 different texts the last code is shared (its first text is kept).
  if (textLayerWidths_.size() > 0xFFFF) return 0xFFFF;
  // textLayerWidths_ holds one width per code, code 0 included, so its size is the next code.
  const auto code = static_cast<uint16_t>(textLayerWidths_.size());
  textLayerWidths_.push_back(width);
  textLayerCodes_.insert(key, code);
  // An empty text gets a code and a width but no ToUnicode entry.
  if (!text.isEmpty()) fonts_[font].Texts.insert(code, text);
  return code;
}

double PdfFonts::TextLayerAdvance(uint16_t code) const {
  // Unknown codes advance 0.
  return code < textLayerWidths_.size() ? textLayerWidths_[code] / 1000.0 : 0;
}

QByteArray PdfFonts::ResourceName(int font) const {
  // Names count from 1: font 0 with prefix F is F1.
  return resourcePrefix_ + QByteArray::number(font + 1);
}

std::size_t PdfFonts::PackedKey::Hash::operator()(const PackedKey& k) const {
  // The face is hashed by address; glyphs, codes and texts are mixed in order.
  std::size_t seed = std::hash<const void*>()(k.Face.get());
  const auto mix = [&seed](std::size_t h) { seed ^= h + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2); };
  for (uint32_t g : k.Glyphs) mix(g);
  for (uint16_t c : k.Codes) mix(c);
  for (const QString& t : k.Texts) mix(qHash(t));
  return seed;
}

const PdfFonts::Packed& PdfFonts::PackedFont(std::size_t index, PdfDrawingCache& cache) const {
  // Resized to the current font count, since Code and SetText may have cleared it and fonts may
  // have been added since.
  if (packed_.size() != fonts_.size()) packed_.resize(fonts_.size());
  if (packed_[index]) return *packed_[index];
  const Font& f = fonts_[index];
  const FontFace& face = *f.Face;
  // The key is the font's whole state: face, glyph list, codes and each code's text, so streams
  // packed by another set with the same glyphs are found.
  PackedKey key{f.Face, f.Glyphs, f.GlyphCodes, {}};
  key.Texts.reserve(f.GlyphCodes.size());
  for (uint16_t code : f.GlyphCodes) key.Texts.push_back(f.Texts.value(code));
  // A cache hit skips subsetting and compression.
  if ((packed_[index] = cache.PackedFont(key))) return *packed_[index];
  const FontFace::Subset subset = face.MakeSubset(f.Glyphs);
  auto packed = std::make_shared<Packed>();
  // The subset's name is its tag, a plus sign and the face's PostScript name.
  packed->Name = SubsetTag(f.Glyphs) + '+' + face.PostScriptName();
  packed->Widths = WidthArray(face, f.Glyphs, f.GlyphCodes);
  packed->FontFile = Deflate(subset.FontFile);
  // The uncompressed size, written as /Length1 for TrueType files.
  packed->FontFileLength = subset.FontFile.size();
  if (face.Kind() == FontFace::Outlines::TrueType) {
    // Code i draws the subset's glyph for Glyphs[i].
    QByteArray map;
    map.reserve(qsizetype(subset.NewGlyphs.size()) * 2);
    // Two bytes per code, high byte first: entry i is the subset's new id for Glyphs[i], so new id
    // 300 gives 0x01 0x2C.
    for (uint32_t g : subset.NewGlyphs) map.append(char(g >> 8)).append(char(g & 0xFF));
    packed->GlyphMap = Deflate(map);
  }
  packed->ToUnicode = Deflate(ToUnicodeMap(f.Texts));
  packed_[index] = std::move(packed);
  cache.KeepPackedFont(key, packed_[index]);
  return *packed_[index];
}

void PdfFonts::WriteFont(PdfFileWriter& writer, const Font& f, const Packed& packed, int type0) const {
  const FontFace& face = *f.Face;
  const bool trueType = face.Kind() == FontFace::Outlines::TrueType;
  const QByteArray& name = packed.Name;
  // Objects are reserved before any is written, so each one can refer to those written after it;
  // the caller already reserved the Type0 number.
  const int cidFont = writer.Reserve(), descriptor = writer.Reserve(), file = writer.Reserve(),
            toUnicode = writer.Reserve();
  const auto ref = [](int object) { return QByteArray::number(object) + " 0 R"; };
  writer.WriteObject(type0, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                                " /Encoding /Identity-H /DescendantFonts [" + ref(cidFont) + "] /ToUnicode " +
                                ref(toUnicode) + " >>");
  QByteArray cid = "<< /Type /Font /Subtype /" + QByteArray(trueType ? "CIDFontType2" : "CIDFontType0") +
                   " /BaseFont /" + name +
                   " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
                   ref(descriptor) + " /W " + packed.Widths;
  if (trueType) {
    const int mapObject = writer.Reserve();
    writer.WritePackedStream(mapObject, QByteArray(), packed.GlyphMap);
    cid.append(" /CIDToGIDMap " + ref(mapObject));
  }
  writer.WriteObject(cidFont, cid + " >>");
  writer.WriteObject(descriptor, Descriptor(face, name, (trueType ? "/FontFile2 " : "/FontFile3 ") + ref(file)));
  // TrueType files carry /Length1; other outlines are stored with /Subtype /OpenType under
  // /FontFile3.
  writer.WritePackedStream(file,
                           trueType ? " /Length1 " + QByteArray::number(packed.FontFileLength) : " /Subtype /OpenType",
                           packed.FontFile);
  writer.WritePackedStream(toUnicode, QByteArray(), packed.ToUnicode);
}

void PdfFonts::WriteTextLayerFont(PdfFileWriter& writer, const Font& f, int type0) const {
  const QByteArray program = GlyphlessTrueType();
  const QByteArray name = "RPTEXT+GlyphLess";
  const int cidFont = writer.Reserve(), descriptor = writer.Reserve(), file = writer.Reserve(),
            toUnicode = writer.Reserve(), map = writer.Reserve();
  const auto ref = [](int object) { return QByteArray::number(object) + " 0 R"; };
  // One group from code 0, one width per code: "[0 [w0 w1 ...]]".
  QByteArray widths("[0 [");
  for (int w : textLayerWidths_) widths.append(QByteArray::number(w)).append(' ');
  widths.append("]]");
  writer.WriteObject(type0, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                                " /Encoding /Identity-H /DescendantFonts [" + ref(cidFont) + "] /ToUnicode " +
                                ref(toUnicode) + " >>");
  writer.WriteObject(cidFont, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                                  " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                                  " /FontDescriptor " + ref(descriptor) + " /CIDToGIDMap " + ref(map) +
                                  " /W " + widths + " >>");
  writer.WriteObject(descriptor, "<< /Type /FontDescriptor /FontName /" + name +
                                     " /Flags 4 /FontBBox [0 -200 1000 800] /ItalicAngle 0 /Ascent 800"
                                     " /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 " + ref(file) + " >>");
  // These streams are compressed here on every Write, as they are not kept in the cache.
  writer.WriteStream(file, " /Length1 " + QByteArray::number(program.size()), program);
  // Every code draws the one empty glyph.
  writer.WriteStream(map, QByteArray(), QByteArray(qsizetype(textLayerWidths_.size()) * 2, '\0'));
  writer.WriteStream(toUnicode, QByteArray(), ToUnicodeMap(f.Texts));
}

QByteArray PdfFonts::Write(PdfFileWriter& writer, PdfDrawingCache& cache) const {
  QByteArray entries;
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    const int type0 = writer.Reserve();
    // The text-layer font, the only one without a Face, is written from its widths; every other
    // font uses its packed streams.
    if (fonts_[i].Face) WriteFont(writer, fonts_[i], PackedFont(i, cache), type0);
    else WriteTextLayerFont(writer, fonts_[i], type0);
    // Each entry names the resource and its Type0 object, e.g. " /F1 12 0 R" with prefix F.
    entries.append(" /").append(ResourceName(static_cast<int>(i))).append(' ');
    entries.append(QByteArray::number(type0)).append(" 0 R");
  }
  return entries;
}

}  // namespace report
