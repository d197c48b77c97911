/*
 * Opens a TrueType font file, or one face of a TrueType collection, and builds subset font files
 * that hold chosen glyphs. Open maps the file, falling back to reading it whole, and Parse finds
 * the needed tables and reads metrics, the PostScript name and the embedding permission from them.
 * GlyphBytes finds each glyph's outline through loca and accepts it only when its contents lie
 * within its bytes. MakeSubset copies the outlines in the order asked for, appends the components
 * of composite glyphs and renumbers them, then writes a new sorted table directory with checksums
 * and head's checkSumAdjustment. Each read goes through Reader, so out-of-range offsets read as
 * zero instead of faulting.
 */
#include "pdf/truetype_face.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "core/rosterpad_error.h"

namespace report {

namespace {

// Packs the four characters with the first in the top byte, matching how U32 reads a tag out of
// the table directory.
constexpr uint32_t Tag(const char (&name)[5]) {
  return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 |
         uint32_t(uint8_t(name[2])) << 8 | uint32_t(uint8_t(name[3]));
}

// Turns a tag back into text for error messages, dropping trailing spaces so that "cvt " reads as
// "cvt".
std::string TagText(uint32_t tag) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) text += char(tag >> shift);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Big-endian reads from a run of `size` bytes; a read that does not fit returns 0.
class Reader {
 public:
  Reader(const uint8_t* data, uint64_t size) : data_(data), size_(size) {}
  // Tests count against size - offset only after offset <= size holds, so offset + count can never
  // wrap around.
  bool Has(uint64_t offset, uint64_t count) const { return offset <= size_ && count <= size_ - offset; }
  uint8_t U8(uint64_t offset) const { return Has(offset, 1) ? data_[offset] : 0; }
  uint16_t U16(uint64_t offset) const {
    return Has(offset, 2) ? uint16_t(data_[offset] << 8 | data_[offset + 1]) : 0;
  }
  int16_t S16(uint64_t offset) const { return int16_t(U16(offset)); }
  uint32_t U32(uint64_t offset) const {
    return Has(offset, 4) ? uint32_t(U16(offset)) << 16 | U16(offset + 2) : 0;
  }

 private:
  const uint8_t* data_;
  uint64_t size_;
};

// Writes into bytes that already exist; the caller makes sure the two bytes are there.
void Put16(char* at, uint32_t value) {
  at[0] = char(value >> 8);
  at[1] = char(value);
}

void Put32(char* at, uint32_t value) {
  Put16(at, value >> 16);
  Put16(at + 2, value);
}

void Append16(QByteArray& out, uint32_t value) {
  out += char(value >> 8);
  out += char(value);
}

void Append32(QByteArray& out, uint32_t value) {
  Append16(out, value >> 16);
  Append16(out, value);
}

// Tables, and here also each glyph, start on 4-byte boundaries in the written font.
void PadTo4(QByteArray& out) {
  while (out.size() % 4) out += '\0';
}

// The sfnt checksum: the sum of the big-endian 32-bit words, the last one padded with zeros.
uint32_t Checksum(const char* data, qsizetype size) {
  // The sum wraps modulo 2^32. For 5 bytes it adds two words, the second being the fifth byte
  // followed by three zero bytes.
  uint32_t sum = 0;
  for (qsizetype i = 0; i < size; i += 4) {
    uint32_t word = 0;
    for (qsizetype k = 0; k < 4; ++k) word = word << 8 | (i + k < size ? uint8_t(data[i + k]) : 0);
    sum += word;
  }
  return sum;
}

// Composite glyph component flags.
constexpr uint16_t kArgsAreWords = 0x0001;
constexpr uint16_t kHaveScale = 0x0008;
constexpr uint16_t kMoreComponents = 0x0020;
constexpr uint16_t kHaveXYScale = 0x0040;
constexpr uint16_t kHaveTwoByTwo = 0x0080;
constexpr uint16_t kHaveInstructions = 0x0100;

// Whether a simple glyph's contours, instructions, flags and coordinates all lie within its bytes.
bool SimpleGlyphFits(const Reader& glyph, uint32_t size, int contours) {
  // The 10-byte glyph header is followed by one end-point index per contour, then the instruction
  // length. For 2 contours the last end point is at 12 and the instruction length is at 14; the
  // point count is that last end point plus one.
  const uint64_t endPoints = 10;
  uint64_t at = endPoints + 2 * uint64_t(contours);
  if (!glyph.Has(at, 2)) return false;
  const uint64_t points = contours == 0 ? 0 : uint64_t(glyph.U16(at - 2)) + 1;
  at += 2 + glyph.U16(at);
  uint64_t coordinateBytes = 0;
  for (uint64_t point = 0; point < points;) {
    if (at >= size) return false;
    const uint8_t flag = glyph.U8(at++);
    uint64_t repeat = 1;
    // Flag 0x08 repeats this flag for as many further points as the next byte says.
    if (flag & 0x08) {
      if (at >= size) return false;
      repeat += glyph.U8(at++);
    }
    // A short coordinate takes one byte; otherwise 0x10 (or 0x20 for y) means no bytes; otherwise
    // it takes two.
    const uint64_t xBytes = (flag & 0x02) ? 1 : (flag & 0x10) ? 0 : 2;
    const uint64_t yBytes = (flag & 0x04) ? 1 : (flag & 0x20) ? 0 : 2;
    // A repeat count reaching past the last point is only charged for the points that remain.
    coordinateBytes += (xBytes + yBytes) * std::min(repeat, points - point);
    point += repeat;
  }
  return glyph.Has(at, coordinateBytes);
}

// The offsets (within the glyph) of the glyph id of each component of a composite glyph, or false when
// a component record or the trailing instructions run past the glyph's bytes or name a glyph the face
// does not have.
bool ComponentReferences(const Reader& glyph, uint32_t glyphCount, std::vector<uint32_t>* references) {
  // Component records start after the 10-byte header: flags, glyph id, two arguments (words or
  // bytes), then an optional scale, x/y scale or 2x2 matrix.
  uint64_t at = 10;
  uint16_t flags = 0;
  do {
    if (!glyph.Has(at, 4)) return false;
    flags = glyph.U16(at);
    if (glyph.U16(at + 2) >= glyphCount) return false;
    if (references) references->push_back(uint32_t(at + 2));
    at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
    if (flags & kHaveScale) {
      at += 2;
    } else if (flags & kHaveXYScale) {
      at += 4;
    } else if (flags & kHaveTwoByTwo) {
      at += 8;
    }
    // Has(at, 0) only checks that the record did not end past the glyph's last byte.
    if (!glyph.Has(at, 0)) return false;
  } while (flags & kMoreComponents);
  // `flags` holds the last component's flags, which alone say whether instructions follow.
  if (flags & kHaveInstructions) {
    if (!glyph.Has(at, 2)) return false;
    at += 2 + glyph.U16(at);
    if (!glyph.Has(at, 0)) return false;
  }
  return true;
}

// Keeps the characters a PDF font name may hold without escaping.
bool IsNameCharacter(uint32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

TrueTypeFace::~TrueTypeFace() = default;

// The QFile is kept with the face, since the mapping, and so every later read, depends on it.
std::shared_ptr<const TrueTypeFace> TrueTypeFace::Open(const QString& path, int index) {
  std::shared_ptr<TrueTypeFace> face(new TrueTypeFace);
  face->path_ = path;
  const auto fail = [&path](const std::string& reason) {
    return rp::RosterpadError("无法读取字体文件 " + path.toStdString() + ": " + reason);
  };
  face->file_ = std::make_unique<QFile>(path);
  QFile& file = *face->file_;
  if (!file.open(QIODevice::ReadOnly)) throw fail(file.errorString().toStdString());
  const qint64 size = file.size();
  // Twelve bytes is the smallest header, a single face's offset table.
  if (size < 12) throw fail("文件太短，不是字体文件");
  face->data_ = file.map(0, size);
  if (!face->data_) {
    // When mapping fails, the whole file is read into memory instead; a short read is treated as
    // failure.
    face->unmappable_ = file.readAll();
    if (face->unmappable_.size() != size) throw fail(file.errorString().toStdString());
    face->data_ = reinterpret_cast<const uint8_t*>(face->unmappable_.constData());
  }
  face->size_ = uint64_t(size);
  const std::string problem = face->Parse(index);
  if (!problem.empty()) throw fail(problem);
  return face;
}

std::string TrueTypeFace::Parse(int index) {
  const Reader file(data_, size_);
  uint64_t directory = 0;
  // In a collection, the face count is at byte 8 and the 4-byte offsets of each face's table
  // directory start at 12.
  if (file.U32(0) == Tag("ttcf")) {
    const uint32_t faces = file.U32(8);
    if (index < 0 || uint32_t(index) >= faces) {
      return "字体集合只有 " + std::to_string(faces) + " 个字体，没有序号 " + std::to_string(index);
    }
    if (!file.Has(12 + 4 * uint64_t(index), 4)) return "字体集合的目录超出文件范围";
    directory = file.U32(12 + 4 * uint64_t(index));
  } else if (index != 0) {
    return "单个字体文件只有序号 0 的字体，没有序号 " + std::to_string(index);
  }
  if (!file.Has(directory, 12)) return "表目录超出文件范围";
  const uint32_t version = file.U32(directory);
  if (version == Tag("OTTO")) return "这是 CFF 字体，没有 TrueType 轮廓";
  if (version != 0x00010000 && version != Tag("true")) return "不是 TrueType 字体文件";
  // The directory has a 12-byte header, then one 16-byte record per table: tag, checksum, offset,
  // length.
  const uint32_t tableCount = file.U16(directory + 4);
  if (!file.Has(directory + 12, 16 * uint64_t(tableCount))) return "表目录超出文件范围";

  struct Wanted {
    uint32_t tag;
    Table* table;
    bool needed;
    uint32_t minimumLength;
  };
  // Needed tables must exist and lie within the file, and head, hhea and maxp must reach the
  // lengths the later fixed-offset reads and subset copies use. An optional table that runs past
  // the file is left unset.
  const Wanted wanted[] = {
      {Tag("head"), &head_, true, 54}, {Tag("hhea"), &hhea_, true, 36}, {Tag("hmtx"), &hmtx_, true, 0},
      {Tag("maxp"), &maxp_, true, 6},  {Tag("loca"), &loca_, true, 0},  {Tag("glyf"), &glyf_, true, 0},
      {Tag("OS/2"), &os2_, false, 0},  {Tag("name"), &name_, false, 0}, {Tag("cvt "), &cvt_, false, 0},
      {Tag("fpgm"), &fpgm_, false, 0}, {Tag("prep"), &prep_, false, 0},
  };
  bool hasCff = false;
  // Each pass scans the whole directory and keeps the first record with the wanted tag. By glyf's
  // pass every record has been seen, so hasCff can explain a missing glyf.
  for (const Wanted& w : wanted) {
    bool found = false;
    for (uint32_t i = 0; i < tableCount; ++i) {
      const uint64_t record = directory + 12 + 16 * uint64_t(i);
      const uint32_t tag = file.U32(record);
      if (tag == Tag("CFF ") || tag == Tag("CFF2")) hasCff = true;
      if (tag != w.tag || found) continue;
      found = true;
      const uint32_t offset = file.U32(record + 8), length = file.U32(record + 12);
      if (file.Has(offset, length)) {
        *w.table = Table{offset, length};
      } else if (w.needed) {
        return TagText(w.tag) + " 表超出文件范围";
      }
    }
    if (!found && w.needed) {
      if (w.tag == Tag("glyf") && hasCff) return "这是 CFF 字体，没有 TrueType 轮廓";
      return "缺少 " + TagText(w.tag) + " 表";
    }
    if (found && w.needed && w.table->Length < w.minimumLength) return TagText(w.tag) + " 表不完整";
  }

  const Bytes headBytes = TableBytes(head_);
  const Reader head(headBytes.Data, headBytes.Size);
  // head holds unitsPerEm at 18, the bounding box at 36 to 42 and the loca format at 50.
  unitsPerEm_ = head.U16(18);
  if (unitsPerEm_ == 0) return "head 表损坏（unitsPerEm 为 0）";
  boundingBox_ = {head.S16(36), head.S16(38), head.S16(40), head.S16(42)};
  const int16_t locaFormat = head.S16(50);
  if (locaFormat != 0 && locaFormat != 1) {
    return "head 表损坏（未知的 loca 格式 " + std::to_string(locaFormat) + "）";
  }
  longLoca_ = locaFormat == 1;

  const Bytes maxpBytes = TableBytes(maxp_);
  glyphCount_ = Reader(maxpBytes.Data, maxpBytes.Size).U16(4);

  const Bytes hheaBytes = TableBytes(hhea_);
  const Reader hhea(hheaBytes.Data, hheaBytes.Size);
  ascender_ = hhea.S16(4);
  descender_ = hhea.S16(6);
  // The long-metric count is capped by what hmtx holds, so each long-metric read fits in the
  // table.
  horizontalMetrics_ = std::min<uint32_t>(hhea.U16(34), hmtx_.Length / 4);

  // The default cap height is 70% of the ascender, for example 700 for an ascender of 1000. OS/2
  // version 2 and later replaces it with a positive sCapHeight read at 88.
  capHeight_ = int(std::lround(0.7 * ascender_));
  const Bytes os2Bytes = TableBytes(os2_);
  const Reader os2(os2Bytes.Data, os2Bytes.Size);
  if (os2.Has(8, 2)) {
    const uint16_t fsType = os2.U16(8);
    // Embedding is refused for an fsType of exactly 0x0002 or one with bit 0x0200 set; an OS/2
    // table shorter than 10 bytes leaves the flag as initialized.
    embeddingAllowed_ = fsType != 0x0002 && !(fsType & 0x0200);
  }
  if (os2.U16(0) >= 2 && os2.Has(88, 2) && os2.S16(88) > 0) capHeight_ = os2.S16(88);

  // The PostScript name: the first usable Windows (UTF-16BE) record, else the first usable Macintosh one.
  const Bytes nameBytes = TableBytes(name_);
  const Reader name(nameBytes.Data, nameBytes.Size);
  const uint32_t nameCount = name.U16(2), stringsAt = name.U16(4);
  QByteArray macName;
  // Only name ID 6 records are considered. The loop stops once a Windows record yields a non-empty
  // name, while only the first Macintosh record is kept as a fallback.
  for (uint32_t i = 0; i < nameCount && postScriptName_.isEmpty(); ++i) {
    const uint64_t record = 6 + 12 * uint64_t(i);
    if (!name.Has(record, 12)) break;
    const uint16_t platform = name.U16(record);
    if (name.U16(record + 6) != 6 || (platform != 3 && platform != 1)) continue;
    const uint64_t length = name.U16(record + 8), start = uint64_t(stringsAt) + name.U16(record + 10);
    if (!name.Has(start, length)) continue;
    QByteArray kept;
    if (platform == 3) {
      // Windows names are read as 16-bit units; a unit outside the allowed ASCII characters is
      // dropped, not truncated into a byte.
      for (uint64_t at = 0; at + 1 < length; at += 2) {
        if (IsNameCharacter(name.U16(start + at))) kept += char(name.U16(start + at));
      }
      postScriptName_ = kept;
    } else if (macName.isEmpty()) {
      for (uint64_t at = 0; at < length; ++at) {
        if (IsNameCharacter(name.U8(start + at))) kept += char(name.U8(start + at));
      }
      macName = kept;
    }
  }
  if (postScriptName_.isEmpty()) postScriptName_ = macName;
  if (postScriptName_.isEmpty()) postScriptName_ = "Font";
  return {};
}

int TrueTypeFace::UnitsPerEm() const { return unitsPerEm_; }
int TrueTypeFace::GlyphCount() const { return glyphCount_; }
int TrueTypeFace::Ascender() const { return ascender_; }
int TrueTypeFace::Descender() const { return descender_; }
std::array<int, 4> TrueTypeFace::BoundingBox() const { return boundingBox_; }
int TrueTypeFace::CapHeight() const { return capHeight_; }
QByteArray TrueTypeFace::PostScriptName() const { return postScriptName_; }
bool TrueTypeFace::EmbeddingAllowed() const { return embeddingAllowed_; }

int TrueTypeFace::AdvanceWidth(uint32_t glyph) const {
  if (glyph >= uint32_t(glyphCount_) || horizontalMetrics_ == 0) return 0;
  const Bytes hmtx = TableBytes(hmtx_);
  // Glyphs past the long metrics share the last one's advance. With 10 long metrics, glyph 15
  // reads the advance at 36.
  return Reader(hmtx.Data, hmtx.Size).U16(4 * uint64_t(std::min(glyph, horizontalMetrics_ - 1)));
}

int TrueTypeFace::LeftSideBearing(uint32_t glyph, Bytes outline) const {
  if (glyph >= uint32_t(glyphCount_)) return 0;
  const Bytes hmtxBytes = TableBytes(hmtx_);
  const Reader hmtx(hmtxBytes.Data, hmtxBytes.Size);
  // Past the long metrics, the left side bearings follow as a plain array. With 10 long metrics,
  // glyph 15's bearing is at 40 + 10 = 50.
  const uint64_t at = glyph < horizontalMetrics_
                          ? 4 * uint64_t(glyph) + 2
                          : 4 * uint64_t(horizontalMetrics_) + 2 * uint64_t(glyph - horizontalMetrics_);
  if (hmtx.Has(at, 2)) return hmtx.S16(at);
  return Reader(outline.Data, outline.Size).S16(2);  // the outline's xMin; 0 for an empty glyph
}

TrueTypeFace::Bytes TrueTypeFace::TableBytes(const Table& table) const {
  // A missing table gives empty bytes, so reads from it return zero.
  if (table.Length == 0) return {};
  return {data_ + table.Offset, table.Length};
}

TrueTypeFace::Bytes TrueTypeFace::GlyphBytes(uint32_t glyph) const {
  if (glyph >= uint32_t(glyphCount_)) return {};
  const Bytes locaBytes = TableBytes(loca_);
  const Reader loca(locaBytes.Data, locaBytes.Size);
  uint64_t start = 0, end = 0;
  if (longLoca_) {
    if (!loca.Has(4 * uint64_t(glyph), 8)) return {};
    start = loca.U32(4 * uint64_t(glyph));
    end = loca.U32(4 * uint64_t(glyph) + 4);
  } else {
    if (!loca.Has(2 * uint64_t(glyph), 4)) return {};
    // Short loca entries store half the offset.
    start = 2 * uint64_t(loca.U16(2 * uint64_t(glyph)));
    end = 2 * uint64_t(loca.U16(2 * uint64_t(glyph) + 2));
  }
  // Empty glyphs, entries that end past glyf, and entries too short for the 10-byte header give
  // empty bytes, as do outlines whose contents run out of range. Such a glyph then gets a
  // zero-length slot in the subset.
  if (end <= start || end > glyf_.Length || end - start < 10) return {};
  const Bytes bytes{data_ + glyf_.Offset + start, uint32_t(end - start)};
  const Reader outline(bytes.Data, bytes.Size);
  const int contours = outline.S16(0);
  const bool fits = contours >= 0 ? SimpleGlyphFits(outline, bytes.Size, contours)
                                  : ComponentReferences(outline, uint32_t(glyphCount_), nullptr);
  return fits ? bytes : Bytes{};
}

TrueTypeFace::Subset TrueTypeFace::MakeSubset(const std::vector<uint32_t>& glyphs) const {
  // A repeated glyph in `glyphs` still takes its own slot, but references to it resolve to its
  // first position.
  if (glyphs.empty() || glyphs[0] != 0) {
    throw rp::RosterpadError("字体 " + path_.toStdString() + " 的子集必须以 0 号字形（.notdef）开头");
  }
  constexpr size_t kMostGlyphs = 0xFFFF;  // numGlyphs is a 16-bit count
  const auto tooMany = [this] {
    return rp::RosterpadError("字体 " + path_.toStdString() + " 的子集超过 65535 个字形");
  };
  if (glyphs.size() > kMostGlyphs) throw tooMany();

  Subset subset;
  subset.OldGlyphs = glyphs;
  std::unordered_map<uint32_t, uint32_t> newIds;
  newIds.reserve(glyphs.size() * 2);
  for (size_t i = 0; i < glyphs.size(); ++i) newIds.emplace(glyphs[i], uint32_t(i));

  QByteArray glyf, hmtx;
  std::vector<uint32_t> offsets;
  std::vector<uint32_t> references;
  // Indexed instead of iterated, because components appended below grow OldGlyphs and are copied
  // in turn, so nested composites pull in their own components.
  for (size_t i = 0; i < subset.OldGlyphs.size(); ++i) {
    const uint32_t old = subset.OldGlyphs[i];
    const Bytes outline = GlyphBytes(old);
    offsets.push_back(uint32_t(glyf.size()));
    const qsizetype at = glyf.size();
    glyf.append(reinterpret_cast<const char*>(outline.Data), outline.Size);
    const Reader reader(outline.Data, outline.Size);
    references.clear();
    if (outline.Size && reader.S16(0) < 0) ComponentReferences(reader, uint32_t(glyphCount_), &references);
    for (const uint32_t reference : references) {
      const uint32_t component = reader.U16(reference);
      // A component not yet in the subset gets the next new id, and its component reference in the
      // copied outline is rewritten to that id.
      const auto [entry, added] = newIds.emplace(component, uint32_t(subset.OldGlyphs.size()));
      if (added) {
        if (subset.OldGlyphs.size() >= kMostGlyphs) throw tooMany();
        subset.OldGlyphs.push_back(component);
      }
      Put16(glyf.data() + at + reference, entry->second);
    }
    // Padding keeps each outline 4-byte aligned. The long loca format set at 50 of head below
    // stores these offsets in full.
    PadTo4(glyf);
    Append16(hmtx, uint32_t(AdvanceWidth(old)));
    Append16(hmtx, uint32_t(LeftSideBearing(old, outline)));
  }
  offsets.push_back(uint32_t(glyf.size()));
  const uint32_t count = uint32_t(subset.OldGlyphs.size());

  QByteArray loca;
  loca.reserve(qsizetype(offsets.size()) * 4);
  for (const uint32_t offset : offsets) Append32(loca, offset);
  const auto copy = [this](const Table& table) {
    const Bytes bytes = TableBytes(table);
    return QByteArray(reinterpret_cast<const char*>(bytes.Data), bytes.Size);
  };
  // head is cut to its 54-byte fixed part. checkSumAdjustment must be zero while the file checksum
  // is taken at the end.
  QByteArray head = copy(head_).left(54);
  Put32(head.data() + 8, 0);  // checkSumAdjustment, set once the whole file is known
  Put16(head.data() + 50, 1);
  QByteArray hhea = copy(hhea_).left(36);
  // Every glyph gets a full advance and bearing pair in the new hmtx, so the long-metric count
  // equals the glyph count.
  Put16(hhea.data() + 34, count);
  QByteArray maxp = copy(maxp_);
  Put16(maxp.data() + 4, count);

  std::vector<std::pair<uint32_t, QByteArray>> tables = {
      {Tag("glyf"), glyf}, {Tag("head"), head}, {Tag("hhea"), hhea},
      {Tag("hmtx"), hmtx}, {Tag("loca"), loca}, {Tag("maxp"), maxp},
  };
  if (cvt_.Length) tables.emplace_back(Tag("cvt "), copy(cvt_));
  if (fpgm_.Length) tables.emplace_back(Tag("fpgm"), copy(fpgm_));
  if (prep_.Length) tables.emplace_back(Tag("prep"), copy(prep_));
  // The directory must list tables in ascending tag order.
  std::sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  const uint32_t tableCount = uint32_t(tables.size());
  // entrySelector is the floor of log2 of the table count. For 9 tables it counts up to 3, giving
  // a searchRange of 128 and a rangeShift of 144 - 128 = 16.
  uint32_t entrySelector = 0;
  while ((2u << entrySelector) <= tableCount) ++entrySelector;
  const uint32_t searchRange = 16u << entrySelector;
  QByteArray& font = subset.FontFile;
  qsizetype total = 12 + 16 * qsizetype(tableCount);
  for (const auto& table : tables) total += (table.second.size() + 3) / 4 * 4;
  font.reserve(total);
  Append32(font, 0x00010000);
  Append16(font, tableCount);
  Append16(font, searchRange);
  Append16(font, entrySelector);
  Append16(font, tableCount * 16 - searchRange);
  // Table data starts right after the directory, and each table's slot is its length rounded up to
  // a multiple of 4.
  uint32_t offset = uint32_t(12 + 16 * tableCount);
  qsizetype headAt = 0;
  for (const auto& [tag, data] : tables) {
    Append32(font, tag);
    Append32(font, Checksum(data.constData(), data.size()));
    Append32(font, offset);
    Append32(font, uint32_t(data.size()));
    if (tag == Tag("head")) headAt = offset;
    offset += uint32_t((data.size() + 3) / 4 * 4);
  }
  for (const auto& table : tables) {
    font += table.second;
    PadTo4(font);
  }
  // The adjustment is 0xB1B0AFBA minus the checksum of the whole file taken with the field at
  // zero. headAt is 4-aligned because every earlier table was padded.
  Put32(font.data() + headAt + 8, 0xB1B0AFBAu - Checksum(font.constData(), font.size()));
  return subset;
}

}  // namespace report
