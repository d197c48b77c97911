// Faces read through QRawFont and subset by HarfBuzz: the codes a PDF uses for a CFF face name the
// same glyphs in the subset (glyph ids kept, or CIDs kept for a CID-keyed face), TrueType subsets
// renumber through the map they return, and damaged CFF tables are refused with a reason.
#include <gtest/gtest.h>

#include <QFont>
#include <QFile>
#include <QFontDatabase>
#include <QRawFont>

#include "core/io/rosterpad_error.h"
#include "pdf/cff_charset.h"
#include "pdf/font_face.h"
#include "pdf/font_file.h"
#include "pdf/sfnt_reader.h"

namespace report {
namespace {

// The table `tag` of the single-face sfnt font `font`, empty when it has none.
QByteArray TableOf(const QByteArray& font, const char* tag) {
  const SfntReader r(font);
  for (uint32_t i = 0, n = r.U16(4); i < n; ++i) {
    const uint64_t record = 12 + 16 * uint64_t(i);
    if (font.mid(qsizetype(record), 4) == tag) return font.mid(qsizetype(r.U32(record + 8)), qsizetype(r.U32(record + 12)));
  }
  return QByteArray();
}

// Glyph ids of `text` in `font`.
std::vector<uint32_t> GlyphsOf(const QRawFont& font, const QString& text) {
  std::vector<quint32> glyphs(size_t(text.size()));
  int count = text.size();
  font.glyphIndexesForChars(text.constData(), text.size(), glyphs.data(), &count);
  return std::vector<uint32_t>(glyphs.begin(), glyphs.begin() + count);
}

TEST(FontFace, SubsetGlyphsAreFoundByTheCodesThePdfUses) {
  const struct {
    const char* family;
    FontFace::Outlines kind;
    QString text;
  } kCases[] = {
      {"Noto Serif CJK SC", FontFace::Outlines::CidCff, QStringLiteral("干部任免审批表")},
      {"AR PL UMing CN", FontFace::Outlines::TrueType, QStringLiteral("干部任免审批表")},
      {"DejaVu Sans", FontFace::Outlines::TrueType, QStringLiteral("Zoë 1966")},
  };
  for (const auto& c : kCases) {
    QFont requested(QString::fromUtf8(c.family));
    requested.setPixelSize(20);
    const QRawFont raw = QRawFont::fromFont(requested);
    if (!QFontDatabase::hasFamily(QString::fromUtf8(c.family)) || raw.familyName() != QString::fromUtf8(c.family)) {
      std::printf("skipped: %s is not installed\n", c.family);
      continue;
    }
    const auto face = FontFace::For(raw);
    ASSERT_TRUE(face) << c.family;
    EXPECT_EQ(face->Kind(), c.kind) << c.family;
    EXPECT_EQ(FontFace::For(QRawFont::fromFont(QFont(QString::fromUtf8(c.family)))), face) << "read once per face";
    const std::vector<uint32_t> glyphs = GlyphsOf(raw, c.text);
    const FontFace::Subset subset = face->MakeSubset(glyphs);
    ASSERT_EQ(subset.NewGlyphs.size(), glyphs.size());
    if (c.kind == FontFace::Outlines::TrueType) {
      EXPECT_FALSE(TableOf(subset.FontFile, "glyf").isEmpty()) << c.family;
      const int count = SfntReader(TableOf(subset.FontFile, "maxp")).U16(4);
      for (uint32_t g : subset.NewGlyphs) EXPECT_LT(int(g), count) << c.family;
      EXPECT_LT(count, face->GlyphCount()) << c.family;
      continue;
    }
    const CffCharset charset = ReadCffCharset(TableOf(subset.FontFile, "CFF "));
    EXPECT_TRUE(charset.CidKeyed);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      ASSERT_LT(subset.NewGlyphs[i], charset.Cids.size());
      EXPECT_EQ(charset.Cids[subset.NewGlyphs[i]], face->Cid(glyphs[i])) << c.family << " glyph " << glyphs[i];
    }
  }
}

// An installed face is read from its own file, mapped: the same table bytes Qt hands out. A face
// only in memory (here DejaVu Sans renamed) has no file, and is read through Qt instead.
TEST(FontFile, InstalledFacesAreFoundInTheirFilesAndMemoryFacesAreNot) {
  const struct {
    const char* family;
    const char* file;
  } kCases[] = {{"AR PL UMing CN", "uming.ttc"}, {"DejaVu Sans", "DejaVuSans.ttf"}};
  for (const auto& c : kCases) {
    QFont requested(QString::fromUtf8(c.family));
    const QRawFont raw = QRawFont::fromFont(requested);
    if (raw.familyName() != QString::fromUtf8(c.family)) {
      std::printf("skipped: %s is not installed\n", c.family);
      continue;
    }
    const FontFile file = FontFile::Of(raw);
    ASSERT_FALSE(file.IsEmpty()) << c.family;
    EXPECT_TRUE(file.Path().endsWith(c.file)) << file.Path().constData();
    for (const char* tag : {"head", "name", "glyf", "loca"}) {
      EXPECT_EQ(file.Table(SfntReader(QByteArray(tag, 4)).U32(0)), raw.fontTable(tag)) << c.family << " " << tag;
    }
  }
  QFile dejaVu(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  if (!dejaVu.open(QIODevice::ReadOnly)) GTEST_SKIP() << "skipped: DejaVuSans.ttf is not installed";
  QByteArray renamed = dejaVu.readAll();
  renamed.replace(QByteArray("D\0e\0j\0a\0V\0u", 11), QByteArray("D\0e\0j\0a\0W\0u", 11));
  renamed.replace("DejaVu", "DejaWu");
  const int id = QFontDatabase::addApplicationFontFromData(renamed);
  ASSERT_GE(id, 0);
  const QString family = QFontDatabase::applicationFontFamilies(id).value(0);
  ASSERT_TRUE(family.startsWith(QLatin1String("DejaWu"))) << family.toStdString();
  const QRawFont memoryFace = QRawFont::fromFont(QFont(family));
  ASSERT_EQ(memoryFace.familyName(), family);
  EXPECT_TRUE(FontFile::Of(memoryFace).IsEmpty());
  EXPECT_TRUE(FontFace::For(memoryFace)) << "still embedded, read through Qt";
  QFontDatabase::removeApplicationFont(id);
}

TEST(CffCharset, DamagedTablesAreRefusedWithTheReason) {
  const struct {
    QByteArray table;
    const char* reason;
  } kCases[] = {
      {QByteArray(), "不是 CFF 1 字体"},
      {QByteArray("\x02\x00\x04\x04", 4), "不是 CFF 1 字体"},
      {QByteArray("\x01\x00\x04\x04\x00\x01\x05", 7), "INDEX"},                  // name INDEX cut short
      {QByteArray("\x01\x00\x04\x04\x00\x00\x00\x00", 8), "没有 Top DICT"},      // empty Top DICT INDEX
      {QByteArray("\x01\x00\x04\x04\x00\x00\x00\x01\x01\x01\x02\xFF", 12), "DICT"},  // a reserved byte
      {QByteArray("\x01\x00\x04\x04\x00\x00\x00\x01\x01\x01\x02\x8B", 12), "没有 CharStrings"},
  };
  for (const auto& c : kCases) {
    try {
      ReadCffCharset(c.table);
      ADD_FAILURE() << "accepted: " << c.reason;
    } catch (const rp::RosterpadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace report
