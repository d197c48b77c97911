// TrueType faces: metrics read from the fonts on this machine, subsets read back by FreeType (through
// QRawFont) with the same outlines and advances as the original, and damaged files refused or read safely.
#include "pdf/truetype_face.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainterPath>
#include <QRawFont>
#include <QTemporaryDir>
#include <map>
#include <string>

#include "core/rosterpad_error.h"

namespace report {
namespace {

const QString kUMing = QStringLiteral("/usr/share/fonts/truetype/arphic/uming.ttc");
const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

uint32_t Get16(const QByteArray& b, qsizetype at) {
  return uint32_t(uint8_t(b[at])) << 8 | uint8_t(b[at + 1]);
}
uint32_t Get32(const QByteArray& b, qsizetype at) { return Get16(b, at) << 16 | Get16(b, at + 2); }
void Set16(QByteArray& b, qsizetype at, uint32_t v) {
  b[at] = char(v >> 8);
  b[at + 1] = char(v);
}
void Set32(QByteArray& b, qsizetype at, uint32_t v) {
  Set16(b, at, v >> 16);
  Set16(b, at + 2, v);
}

struct TableRecord {
  uint32_t Checksum, Offset, Length;
};

// The table directory of a single-face font file, by tag.
std::map<std::string, TableRecord> Directory(const QByteArray& font) {
  std::map<std::string, TableRecord> tables;
  const uint32_t count = Get16(font, 4);
  for (uint32_t i = 0; i < count; ++i) {
    const qsizetype r = 12 + 16 * qsizetype(i);
    tables[font.mid(r, 4).toStdString()] = {Get32(font, r + 4), Get32(font, r + 8), Get32(font, r + 12)};
  }
  return tables;
}

// The long loca offsets of a font written by MakeSubset.
std::vector<uint32_t> LocaOffsets(const QByteArray& font) {
  const TableRecord loca = Directory(font).at("loca");
  std::vector<uint32_t> offsets;
  for (uint32_t at = 0; at + 4 <= loca.Length; at += 4) offsets.push_back(Get32(font, loca.Offset + at));
  return offsets;
}

uint32_t Checksum(const QByteArray& bytes) {
  QByteArray padded = bytes;
  while (padded.size() % 4) padded += '\0';
  uint32_t sum = 0;
  for (qsizetype i = 0; i < padded.size(); i += 4) sum += Get32(padded, i);
  return sum;
}

// The checks a strict reader (a PDF viewer's font validator) makes of an sfnt's table directory.
void ExpectWellFormed(const QByteArray& font, const std::vector<std::string>& expectedTags) {
  ASSERT_GE(font.size(), 12);
  EXPECT_EQ(Get32(font, 0), 0x00010000u);
  const uint32_t count = Get16(font, 4);
  uint32_t power = 1, log = 0;
  while (power * 2 <= count) power *= 2, ++log;
  EXPECT_EQ(Get16(font, 6), power * 16);
  EXPECT_EQ(Get16(font, 8), log);
  EXPECT_EQ(Get16(font, 10), count * 16 - power * 16);
  std::vector<std::string> tags;
  for (uint32_t i = 0; i < count; ++i) tags.push_back(font.mid(12 + 16 * qsizetype(i), 4).toStdString());
  EXPECT_EQ(tags, expectedTags);  // expected in sorted order
  for (const auto& [tag, record] : Directory(font)) {
    SCOPED_TRACE(tag);
    EXPECT_EQ(record.Offset % 4, 0u);
    ASSERT_LE(qsizetype(record.Offset) + qsizetype(record.Length), font.size());
    QByteArray data = font.mid(record.Offset, record.Length);
    if (tag == "head") Set32(data, 8, 0);
    EXPECT_EQ(record.Checksum, Checksum(data));
  }
  EXPECT_EQ(Checksum(font), 0xB1B0AFBAu);
  // The glyph count agrees across maxp, hhea, hmtx and loca; glyphs start on 4-byte boundaries.
  const auto tables = Directory(font);
  EXPECT_EQ(Get16(font, tables.at("head").Offset + 50), 1u);  // long loca offsets
  const uint32_t glyphs = Get16(font, tables.at("maxp").Offset + 4);
  EXPECT_EQ(Get16(font, tables.at("hhea").Offset + 34), glyphs);
  EXPECT_EQ(tables.at("hmtx").Length, 4 * glyphs);
  ASSERT_EQ(tables.at("loca").Length, 4 * (glyphs + 1));
  const std::vector<uint32_t> offsets = LocaOffsets(font);
  EXPECT_EQ(offsets.back(), tables.at("glyf").Length);
  for (size_t k = 0; k < glyphs; ++k) {
    EXPECT_EQ(offsets[k] % 4, 0u) << k;
    EXPECT_LE(offsets[k], offsets[k + 1]) << k;
  }
}

// Outlines and advances of each subset glyph equal those of the glyph it came from. Both fonts are loaded
// at one pixel per font unit without hinting, so the comparison is exact.
void ExpectSameGlyphs(const TrueTypeFace::Subset& subset, const QByteArray& originalFile, int unitsPerEm) {
  const QRawFont original(originalFile, unitsPerEm, QFont::PreferNoHinting);
  const QRawFont copy(subset.FontFile, unitsPerEm, QFont::PreferNoHinting);
  ASSERT_TRUE(original.isValid());
  ASSERT_TRUE(copy.isValid());
  for (size_t k = 0; k < subset.OldGlyphs.size(); ++k) {
    SCOPED_TRACE("new glyph " + std::to_string(k) + ", old " + std::to_string(subset.OldGlyphs[k]));
    const QPainterPath path = copy.pathForGlyph(quint32(k));
    EXPECT_TRUE(path == original.pathForGlyph(subset.OldGlyphs[k]));
    EXPECT_EQ(copy.advancesForGlyphIndexes(QList<quint32>{quint32(k)}),
              original.advancesForGlyphIndexes(QList<quint32>{subset.OldGlyphs[k]}));
  }
}

std::vector<uint32_t> GlyphsOf(const QByteArray& fontFile, const QString& text) {
  const QList<quint32> found = QRawFont(fontFile, 12).glyphIndexesForString(text);
  std::vector<uint32_t> glyphs{0};
  for (const quint32 g : found) {
    EXPECT_NE(g, 0u) << "the font lacks a character of " << text.toStdString();
    glyphs.push_back(g);
  }
  return glyphs;
}

TEST(TrueTypeFaceTest, MetricsAndNamesOfTheInstalledFonts) {
  const auto dejaVu = TrueTypeFace::Open(kDejaVu, 0);
  EXPECT_EQ(dejaVu->UnitsPerEm(), 2048);
  EXPECT_EQ(dejaVu->GlyphCount(), 6253);
  EXPECT_EQ(dejaVu->Ascender(), 1901);
  EXPECT_EQ(dejaVu->Descender(), -483);
  EXPECT_EQ(dejaVu->CapHeight(), 1331);  // OS/2 version 1 has no cap height: 70% of the ascender
  EXPECT_EQ(dejaVu->PostScriptName(), QByteArray("DejaVuSans"));
  EXPECT_TRUE(dejaVu->EmbeddingAllowed());
  const std::array<int, 4> box = dejaVu->BoundingBox();
  EXPECT_LT(box[0], 0);
  EXPECT_LT(box[1], dejaVu->Descender());
  EXPECT_GT(box[2], dejaVu->UnitsPerEm());
  EXPECT_GT(box[3], dejaVu->Ascender());

  // The four faces of the collection share outlines and metrics but not names.
  const char* const names[] = {"UMingCN", "UMingHK", "UMingTW", "UMingTWMBE"};
  for (int index = 0; index < 4; ++index) {
    const auto face = TrueTypeFace::Open(kUMing, index);
    EXPECT_EQ(face->UnitsPerEm(), 1024);
    EXPECT_EQ(face->GlyphCount(), 27123);
    EXPECT_EQ(face->CapHeight(), 642);  // no OS/2 cap height here either: 70% of 917
    EXPECT_EQ(face->PostScriptName(), QByteArray(names[index]));
  }
}

TEST(TrueTypeFaceTest, AdvancesMatchFreeTypeIncludingGlyphsPastTheLongMetrics) {
  // UMing lists 26992 long metrics for 27123 glyphs; the rest take the last advance.
  const auto face = TrueTypeFace::Open(kUMing, 0);
  const QRawFont raw(ReadFile(kUMing), face->UnitsPerEm(), QFont::PreferNoHinting);
  for (const uint32_t glyph : {0u, 1u, 2190u, 26991u, 26992u, 27122u}) {
    const QList<QPointF> advance = raw.advancesForGlyphIndexes(QList<quint32>{glyph});
    EXPECT_EQ(face->AdvanceWidth(glyph), qRound(advance.value(0).x())) << glyph;
  }
  EXPECT_EQ(face->AdvanceWidth(27123), 0);
  EXPECT_EQ(face->AdvanceWidth(0xFFFFFFFFu), 0);
}

TEST(TrueTypeFaceTest, ChineseSubsetDrawsTheOriginalGlyphs) {
  const QByteArray file = ReadFile(kUMing);
  const auto face = TrueTypeFace::Open(kUMing, 0);
  const std::vector<uint32_t> glyphs = GlyphsOf(file, QStringLiteral("姓名出生年月"));
  const TrueTypeFace::Subset subset = face->MakeSubset(glyphs);
  EXPECT_EQ(subset.OldGlyphs, glyphs);  // none of these is composite
  ExpectWellFormed(subset.FontFile, {"glyf", "head", "hhea", "hmtx", "loca", "maxp"});
  EXPECT_LT(subset.FontFile.size(), 16 * 1024);  // the glyphs asked for, not the 17 MB glyf table
  ExpectSameGlyphs(subset, file, face->UnitsPerEm());
  for (size_t k = 1; k < glyphs.size(); ++k) {
    EXPECT_FALSE(QRawFont(subset.FontFile, 100).pathForGlyph(quint32(k)).isEmpty()) << k;
  }
}

TEST(TrueTypeFaceTest, CompositeGlyphsBringTheirComponentsRenumbered) {
  const QByteArray file = ReadFile(kDejaVu);
  const auto face = TrueTypeFace::Open(kDejaVu, 0);
  const std::vector<std::string> allTables = {"cvt ", "fpgm", "glyf", "head", "hhea",
                                              "hmtx", "loca", "maxp", "prep"};
  struct Case {
    QString text;
    size_t componentsAdded;
  };
  const Case cases[] = {
      {QStringLiteral("é"), 2},   // e and acute, both simple
      {QStringLiteral("ǖ"), 4},   // macron and ü, itself a composite of u and dieresis
      {QStringLiteral("eé"), 1},  // e is already asked for: only the acute is added
      {QStringLiteral("Ǖǖ"), 7},  // each holds a nested composite; they share the macron
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const std::vector<uint32_t> glyphs = GlyphsOf(file, c.text);
    const TrueTypeFace::Subset subset = face->MakeSubset(glyphs);
    ASSERT_EQ(subset.OldGlyphs.size(), glyphs.size() + c.componentsAdded);
    EXPECT_TRUE(std::equal(glyphs.begin(), glyphs.end(), subset.OldGlyphs.begin()));
    ExpectWellFormed(subset.FontFile, allTables);
    ExpectSameGlyphs(subset, file, face->UnitsPerEm());
    const auto tables = Directory(subset.FontFile);
    for (const char* copied : {"cvt ", "fpgm", "prep"}) {
      const auto original = Directory(file).at(copied);
      EXPECT_EQ(subset.FontFile.mid(tables.at(copied).Offset, tables.at(copied).Length),
                file.mid(original.Offset, original.Length));
    }
  }
}

TEST(TrueTypeFaceTest, GlyphListsItRefuses) {
  const auto face = TrueTypeFace::Open(kDejaVu, 0);
  for (const std::vector<uint32_t>& glyphs : {std::vector<uint32_t>{}, std::vector<uint32_t>{36, 0}}) {
    EXPECT_THROW(face->MakeSubset(glyphs), rp::RosterpadError);
  }
  // Glyph ids the face does not have become empty glyphs without advance.
  const TrueTypeFace::Subset subset = face->MakeSubset({0, 36, 70000});
  const QRawFont raw(subset.FontFile, 2048, QFont::PreferNoHinting);
  ASSERT_TRUE(raw.isValid());
  EXPECT_FALSE(raw.pathForGlyph(1).isEmpty());
  EXPECT_TRUE(raw.pathForGlyph(2).isEmpty());
  EXPECT_EQ(raw.advancesForGlyphIndexes(QList<quint32>{2}).value(0).x(), 0.0);
}

TEST(TrueTypeFaceTest, FilesItCannotOpenAreRefusedWithTheirPath) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray dejaVu = ReadFile(kDejaVu);
  const QString missing = dir.filePath(QStringLiteral("missing.ttf"));
  const QString garbage = dir.filePath(QStringLiteral("garbage.ttf"));
  WriteFile(garbage, QByteArray(4000, 'x'));
  const QString tiny = dir.filePath(QStringLiteral("tiny.ttf"));
  WriteFile(tiny, dejaVu.left(6));
  const QString truncated = dir.filePath(QStringLiteral("truncated.ttf"));
  WriteFile(truncated, dejaVu.left(4096));
  const QString cff = dir.filePath(QStringLiteral("cff.otf"));
  WriteFile(cff, QByteArray("OTTO") + dejaVu.mid(4));
  QByteArray noGlyf = dejaVu;
  Set32(noGlyf, 12 + 16 * 10, 0x676C7966 ^ 0x20202020);  // the 11th table, glyf, renamed GLYF
  const QString withoutOutlines = dir.filePath(QStringLiteral("no-glyf.ttf"));
  WriteFile(withoutOutlines, noGlyf);
  ASSERT_EQ(noGlyf.mid(12 + 16 * 10, 4), QByteArray("GLYF"));

  struct Case {
    QString path;
    int index;
    const char* reason;  // a part of the message
  };
  const Case cases[] = {
      {missing, 0, ""},        {garbage, 0, "不是 TrueType"}, {tiny, 0, "太短"},
      {truncated, 0, "超出"},  {cff, 0, "CFF"},               {withoutOutlines, 0, "glyf"},
      {kDejaVu, 1, "序号 1"},  {kUMing, 4, "序号 4"},         {kUMing, -1, "序号 -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString() + " #" + std::to_string(c.index));
    try {
      TrueTypeFace::Open(c.path, c.index);
      ADD_FAILURE() << "opened";
    } catch (const rp::RosterpadError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(c.path.toStdString()), std::string::npos) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
  }
}

// A copy of DejaVu Sans with some bytes changed: damaged glyphs, names and licence bits.
class AlteredDejaVu : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    font_ = ReadFile(kDejaVu);
    tables_ = Directory(font_);
  }
  std::shared_ptr<const TrueTypeFace> Open() {
    const QString path = dir_.filePath(QStringLiteral("damaged.ttf"));
    WriteFile(path, font_);
    return TrueTypeFace::Open(path, 0);
  }
  qsizetype GlyphAt(uint32_t glyph) const {
    return tables_.at("glyf").Offset + Get32(font_, tables_.at("loca").Offset + 4 * qsizetype(glyph));
  }

  QTemporaryDir dir_;
  QByteArray font_;
  std::map<std::string, TableRecord> tables_;
};

TEST_F(AlteredDejaVu, DamagedGlyphsBecomeEmpty) {
  const uint32_t a = 36, c = 38, e = 40, eAcute = 171, u = 88, question = 34, uMacron = 407;  // A C E é u ? Ǖ
  // A ends past the glyf table; C claims more points than its bytes hold; é names a glyph the font
  // lacks; u's end offset precedes its start; ? loses the end of its coordinates and Ǖ the end of its
  // last component. E loses its 2 bytes of padding and is still whole.
  const qsizetype loca = tables_.at("loca").Offset;
  const auto cut = [&](uint32_t glyph, uint32_t bytes) {
    Set32(font_, loca + 4 * (glyph + 1), Get32(font_, loca + 4 * (glyph + 1)) - bytes);
  };
  Set32(font_, loca + 4 * (a + 1), 0x7FFFFFF0);
  Set16(font_, GlyphAt(c) + 10 + 2 * (Get16(font_, GlyphAt(c)) - 1), 0xFFF0);
  Set16(font_, GlyphAt(eAcute) + 12, 0xFFFF);
  Set32(font_, loca + 4 * (u + 1), Get32(font_, loca + 4 * u) - 4);
  cut(question, 4);
  cut(uMacron, 4);  // 22 bytes and 2 of padding
  cut(e, 2);
  const TrueTypeFace::Subset subset = Open()->MakeSubset({0, a, c, e, eAcute, u, question, uMacron});
  EXPECT_EQ(subset.OldGlyphs.size(), 8u);
  ExpectWellFormed(subset.FontFile, {"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"});
  const std::vector<uint32_t> offsets = LocaOffsets(subset.FontFile);
  ASSERT_EQ(offsets.size(), 9u);
  for (const size_t k : {1, 2, 4, 5, 6, 7}) EXPECT_EQ(offsets[k + 1] - offsets[k], 0u) << k;
  EXPECT_EQ(offsets[4] - offsets[3], 96u);  // 94 bytes, padded
  const QRawFont raw(subset.FontFile, 2048, QFont::PreferNoHinting);
  ASSERT_TRUE(raw.isValid());
  const QRawFont original(ReadFile(kDejaVu), 2048, QFont::PreferNoHinting);
  EXPECT_TRUE(raw.pathForGlyph(3) == original.pathForGlyph(e));
}

TEST_F(AlteredDejaVu, PostScriptNamePrefersWindowsThenMacintoshThenFont) {
  // DejaVu Sans names itself in a Macintosh record and a Windows record; the Macintosh one is
  // changed to XejaVuSans to tell them apart.
  const qsizetype name = tables_.at("name").Offset;
  const qsizetype strings = name + Get16(font_, name + 4);
  qsizetype mac = 0, windows = 0;
  for (uint32_t i = 0; i < Get16(font_, name + 2); ++i) {
    const qsizetype record = name + 6 + 12 * qsizetype(i);
    if (Get16(font_, record + 6) != 6) continue;
    (Get16(font_, record) == 3 ? windows : mac) = record;
  }
  ASSERT_TRUE(mac && windows);
  font_[strings + Get16(font_, mac + 10)] = 'X';
  const QByteArray altered = font_;
  const struct {
    bool windowsSpace, windowsGone, macGone;
    const char* expected;
  } cases[] = {
      {false, false, false, "DejaVuSans"},
      {true, false, false, "ejaVuSans"},  // a space is not kept
      {false, true, false, "XejaVuSans"},
      {false, true, true, "Font"},
  };
  for (const auto& c : cases) {
    font_ = altered;
    if (c.windowsSpace) Set16(font_, strings + Get16(font_, windows + 10), ' ');
    if (c.windowsGone) Set16(font_, windows + 6, 7);
    if (c.macGone) Set16(font_, mac + 6, 7);
    EXPECT_EQ(Open()->PostScriptName(), QByteArray(c.expected));
  }
}

TEST_F(AlteredDejaVu, EmbeddingFollowsTheLicenceBits) {
  const struct {
    uint32_t fsType;
    bool allowed;
  } cases[] = {{0x0000, true}, {0x0002, false}, {0x0004, true},
               {0x0008, true}, {0x0208, false}, {0x0202, false}};
  for (const auto& c : cases) {
    Set16(font_, tables_.at("OS/2").Offset + 8, c.fsType);
    EXPECT_EQ(Open()->EmbeddingAllowed(), c.allowed) << std::hex << c.fsType;
  }
}

}  // namespace
}  // namespace report
