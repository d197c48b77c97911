// The PDF's text layer read back by independent tools: every filled value of the full sample found
// exactly by pdftotext whatever fonts the machine offers, every font embedded as a subset with a
// Unicode map (pdffonts), every file accepted by qpdf; CFF and TrueType faces, collections, faces
// whose licence forbids embedding, and glyphs shared by two characters.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRawFont>
#include <QTemporaryDir>

#include "pdf/pdf_document.h"
#include "support/pdf_checks.h"

namespace report {
namespace {

const QString kNotoDir = QStringLiteral("/usr/share/fonts/opentype/noto");
const QString kDejaVuDir = QStringLiteral("/usr/share/fonts/truetype/dejavu");
const std::string kCli = ROSTERPAD_BUILD_DIR "/rosterpad-cli";
const std::string kFullSample = ROSTERPAD_FIXTURES_DIR "/full_sample.LRM";

QString WithoutSpaces(QString text) {
  text.remove(QRegularExpression(QStringLiteral("\\s")));
  return text;
}

// A fontconfig configuration offering only the fonts under `dirs`, written into `dir`.
std::string FontConfigOffering(const QTemporaryDir& dir, const QStringList& dirs) {
  QString conf = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n");
  for (const QString& d : dirs) conf += QStringLiteral("  <dir>%1</dir>\n").arg(d);
  conf += QStringLiteral("  <cachedir>%1</cachedir>\n</fontconfig>\n").arg(dir.filePath(QStringLiteral("cache")));
  const QString path = dir.filePath(QStringLiteral("fonts.conf"));
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(conf.toUtf8());
  return path.toStdString();
}

// Every text the fill writes for the full sample's front and back.
QStringList FilledValues() {
  QStringList values;
  for (const char* view : {"front", "back"}) {
    const auto r = testsupport::RunProgram(kCli, {"fill", kFullSample, "--view", view});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const QJsonArray objects = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object()[QStringLiteral("objects")].toArray();
    for (const QJsonValue& object : objects) {
      const QString text = object.toObject()[QStringLiteral("text")].toString();
      if (!WithoutSpaces(text).isEmpty()) values << text;
    }
  }
  return values;
}

TEST(PdfTextLayer, FullSampleKeepsEveryFilledValueWithEveryFontSet) {
  const QStringList values = FilledValues();
  ASSERT_GE(values.size(), 20);
  QTemporaryDir dir;
  const bool haveNoto = QDir(kNotoDir).exists(QStringLiteral("NotoSerifCJK-Regular.ttc"));
  const struct {
    const char* name;
    std::vector<std::string> environment;
  } kCases[] = {
      {"only Noto CJK and DejaVu", {"FONTCONFIG_FILE=" + FontConfigOffering(dir, {kNotoDir, kDejaVuDir})}},
      {"the machine's fonts", {}},
  };
  for (const auto& c : kCases) {
    if (!c.environment.empty() && !haveNoto) {
      std::printf("skipped: %s (fonts-noto-cjk is not installed)\n", c.name);
      continue;
    }
    const std::string pdf = dir.filePath(QStringLiteral("sample.pdf")).toStdString();
    const auto r = testsupport::RunProgram(kCli, {"render", kFullSample, "--view", "both", "-o", pdf}, c.environment);
    ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
    EXPECT_EQ(testsupport::QpdfProblems(pdf), "") << c.name;
    EXPECT_EQ(testsupport::FontsNotEmbeddedAsSubsets(pdf), "") << c.name;
    const QString text = QString::fromStdString(testsupport::PdfToText(pdf, testsupport::PdfTextOrder::Raw));
    const QString flat = WithoutSpaces(text);
    for (const QString& value : values)
      EXPECT_TRUE(flat.contains(WithoutSpaces(value))) << c.name << ": " << value.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("干部任免审批表"))) << c.name;
    EXPECT_FALSE(text.contains(QChar(0x2F32))) << c.name << ": 干 came out as the Kangxi radical";
  }
}

// A copy of the font file at `path` whose family names have `from` replaced by `to` (same length,
// in both the Macintosh and the UTF-16 records) and, when `fsType` >= 0, whose OS/2 fsType is
// `fsType`; registered with Qt. Returns the new family, or an empty string when the file is absent.
QString RegisterVariant(const QString& path, const QByteArray& from, const QByteArray& to, int fsType) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  QByteArray font = file.readAll();
  QByteArray from16, to16;
  for (char c : from) from16.append('\0').append(c);
  for (char c : to) to16.append('\0').append(c);
  font.replace(from16, to16).replace(from, to);
  const auto u16 = [&font](int at) { return (uchar(font[at]) << 8) | uchar(font[at + 1]); };
  const auto u32 = [&](int at) { return (u16(at) << 16) | u16(at + 2); };
  for (int i = 0, tables = u16(4); i < tables && fsType >= 0; ++i) {
    const int record = 12 + 16 * i;
    if (font.mid(record, 4) != "OS/2") continue;
    const int at = u32(record + 8) + 8;
    font[at] = char(fsType >> 8);
    font[at + 1] = char(fsType);
  }
  const int id = QFontDatabase::addApplicationFontFromData(font);
  return id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
}

struct Drawn {
  std::string Text;
  std::string Fonts;  // pdffonts' output
  std::string FontProblems;
  std::string QpdfProblems;
  QByteArray Pdf;
};

// One page with `text` drawn in `family` at 6 mm, read back by the tools.
Drawn Draw(const QString& family, const QString& text, bool bold = false) {
  PdfDocument pdf(QSizeF(210, 60));
  QPainter painter(&pdf);
  painter.scale(PdfDocument::Resolution() / 25.4, PdfDocument::Resolution() / 25.4);
  QFont font(family);
  font.setPixelSize(6);
  font.setBold(bold);
  painter.setFont(font);
  painter.drawText(QPointF(10, 30), text);
  painter.end();
  Drawn drawn;
  drawn.Pdf = pdf.Finish();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("t.pdf"));
  QFile out(path);
  EXPECT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(drawn.Pdf);
  out.close();
  drawn.Text = testsupport::PdfToText(path.toStdString());
  drawn.Fonts = testsupport::RunProgram("pdffonts", {path.toStdString()}).out;
  drawn.FontProblems = testsupport::FontsNotEmbeddedAsSubsets(path.toStdString());
  drawn.QpdfProblems = testsupport::QpdfProblems(path.toStdString());
  return drawn;
}

TEST(PdfTextLayer, EveryKindOfFaceKeepsItsTextExactly) {
  const QString cffFamily = RegisterVariant(QStringLiteral("/usr/share/fonts/opentype/urw-base35/NimbusRoman-Regular.otf"),
                                            "Nimbus", "Nimbux", -1);
  const struct {
    QString family;
    QString text;
    const char* fontType;  // as pdffonts names the embedded face
  } kCases[] = {
      {QStringLiteral("DejaVu Sans"), QStringLiteral("TrueType: Zoë 1966.11"), "CID TrueType"},
      {QStringLiteral("AR PL UMing CN"), QStringLiteral("干部任免审批表"), "CID TrueType"},        // .ttc
      {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("干部任免审批表"), "CID Type 0C (OT)"},  // CID-keyed CFF in a .ttc
      {cffFamily, QStringLiteral("DOCUMENTOS ORIGINÁRIOS"), "CID Type 0C (OT)"},                  // CFF, not CID-keyed
  };
  for (const auto& c : kCases) {
    if (c.family.isEmpty() || !QFontDatabase::hasFamily(c.family)) {
      std::printf("skipped: %s is not installed\n", qPrintable(c.family));
      continue;
    }
    const Drawn drawn = Draw(c.family, c.text);
    EXPECT_TRUE(QString::fromStdString(drawn.Text).contains(c.text)) << c.family.toStdString() << ": " << drawn.Text;
    EXPECT_EQ(drawn.FontProblems, "") << c.family.toStdString();
    EXPECT_EQ(drawn.QpdfProblems, "") << c.family.toStdString();
    EXPECT_NE(drawn.Fonts.find(c.fontType), std::string::npos) << c.family.toStdString() << "\n" << drawn.Fonts;
  }
}

TEST(PdfTextLayer, AGlyphSharedByTwoCharactersGivesBackEachOfThem) {
  // Noto CJK draws the Kangxi radical ⼲ (U+2F32) with the glyph of 干 (U+5E72).
  const QString family = QStringLiteral("Noto Serif CJK SC");
  QFont font(family);
  const QRawFont raw = QRawFont::fromFont(font);
  const QString pair = QStringLiteral("干⼲");
  quint32 glyphs[2] = {0, 0};
  int count = 2;
  if (!QFontDatabase::hasFamily(family) || !raw.glyphIndexesForChars(pair.constData(), 2, glyphs, &count) ||
      glyphs[0] != glyphs[1]) {
    GTEST_SKIP() << "no installed font draws both characters with one glyph";
  }
  for (const QString& text : {QStringLiteral("干部⼲部"), QStringLiteral("⼲部干部")}) {
    const Drawn drawn = Draw(family, text);
    EXPECT_TRUE(QString::fromStdString(drawn.Text).contains(text)) << drawn.Text;
    EXPECT_EQ(drawn.QpdfProblems, "");
  }
}

TEST(PdfTextLayer, AFaceThatMayNotBeEmbeddedIsDrawnWithInvisibleTextOverIt) {
  const QString family = RegisterVariant(kDejaVuDir + QStringLiteral("/DejaVuSans.ttf"), "DejaVu", "DejaNo", 0x0002);
  if (family.isEmpty()) GTEST_SKIP() << "DejaVuSans.ttf is not installed";
  const QString text = QStringLiteral("Restricted licence 1966.11");
  const Drawn drawn = Draw(family, text);
  EXPECT_TRUE(QString::fromStdString(drawn.Text).contains(text)) << drawn.Text;
  EXPECT_EQ(drawn.Fonts.find("DejaNo"), std::string::npos) << "the face was embedded:\n" << drawn.Fonts;
  EXPECT_EQ(drawn.FontProblems, "") << drawn.Fonts;
  EXPECT_EQ(drawn.QpdfProblems, "");
  // The only font is the glyphless one of the invisible text; the words themselves are outlines.
  EXPECT_NE(drawn.Fonts.find("GlyphLess"), std::string::npos) << drawn.Fonts;
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("t.pdf")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(drawn.Pdf);
  file.close();
  testsupport::RunProgram("pdftoppm", {"-r", "127", "-singlefile", "-png", file.fileName().toStdString(),
                                       dir.filePath(QStringLiteral("page")).toStdString()});
  const QImage page(dir.filePath(QStringLiteral("page.png")));
  ASSERT_FALSE(page.isNull());
  int dark = 0;  // pixels of the words, 10..100 mm across, 25..31 mm down (5 px per mm)
  for (int y = 125; y < 155; ++y)
    for (int x = 50; x < 500; ++x) dark += qGray(page.pixel(x, y)) < 128;
  EXPECT_GT(dark, 200);
}

}  // namespace
}  // namespace report
