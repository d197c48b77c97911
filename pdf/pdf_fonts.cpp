#include "pdf/pdf_fonts.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <map>

#include "core/rosterpad_error.h"
#include "pdf/pdf_file_writer.h"
#include "pdf/truetype_face.h"

namespace report {

namespace {

// Font files are opened once per process: every document of a batch shares the mapped faces.
// A face that failed to open is remembered as null.
std::shared_ptr<const TrueTypeFace> OpenFace(const QByteArray& path, int faceIndex) {
  static QMutex mutex;
  static std::map<std::pair<QByteArray, int>, std::shared_ptr<const TrueTypeFace>> faces;
  QMutexLocker lock(&mutex);
  const auto key = std::make_pair(path, faceIndex);
  auto it = faces.find(key);
  if (it != faces.end()) return it->second;
  std::shared_ptr<const TrueTypeFace> face;
  try {
    face = TrueTypeFace::Open(QString::fromLocal8Bit(path), faceIndex);
    if (!face->EmbeddingAllowed()) face.reset();
  } catch (const rp::RosterpadError&) {
    face.reset();
  }
  faces.emplace(key, face);
  return face;
}

QByteArray Hex4(uint32_t value) {
  return QByteArray::number(value | 0x10000, 16).mid(1).toUpper();
}

// The UTF-16BE hex of `text` for a ToUnicode map.
QByteArray Utf16Hex(const QString& text) {
  QByteArray hex;
  for (QChar c : text) hex.append(Hex4(c.unicode()));
  return hex;
}

QByteArray ToUnicodeMap(const QHash<uint16_t, QString>& texts) {
  std::vector<std::pair<uint16_t, QString>> sorted;
  sorted.reserve(texts.size());
  for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) sorted.emplace_back(it.key(), it.value());
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QByteArray map(
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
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
  for (uint32_t g : glyphs) hash = (hash ^ g) * 16777619u;
  QByteArray tag;
  for (int i = 0; i < 6; ++i) {
    tag.append(static_cast<char>('A' + hash % 26));
    hash /= 26;
  }
  return tag;
}

}  // namespace

PdfFonts::PdfFonts() = default;
PdfFonts::~PdfFonts() = default;

int PdfFonts::FontFor(const QByteArray& path, int faceIndex) {
  const QByteArray key = path + '#' + QByteArray::number(faceIndex);
  auto it = byFile_.constFind(key);
  if (it != byFile_.constEnd()) return *it;
  int index = -1;
  if (auto face = OpenFace(path, faceIndex)) {
    Font font;
    font.Face = std::move(face);
    font.Glyphs.push_back(0);
    font.Codes.insert(0, 0);
    fonts_.push_back(std::move(font));
    index = static_cast<int>(fonts_.size()) - 1;
  }
  byFile_.insert(key, index);
  return index;
}

uint16_t PdfFonts::Code(int font, uint32_t glyph) {
  Font& f = fonts_.at(font);
  auto it = f.Codes.constFind(glyph);
  if (it != f.Codes.constEnd()) return *it;
  // A face has at most 65,535 glyphs, so codes never run out.
  const auto code = static_cast<uint16_t>(f.Glyphs.size());
  f.Glyphs.push_back(glyph);
  f.Codes.insert(glyph, code);
  return code;
}

void PdfFonts::SetText(int font, uint16_t code, const QString& text) {
  Font& f = fonts_.at(font);
  if (!text.isEmpty() && !f.Texts.contains(code)) f.Texts.insert(code, text);
}

double PdfFonts::Advance(int font, uint32_t glyph) const {
  const TrueTypeFace& face = *fonts_.at(font).Face;
  return std::round(face.AdvanceWidth(glyph) * 10000.0 / std::max(1, face.UnitsPerEm())) / 10000.0;
}

QByteArray PdfFonts::ResourceName(int font) const {
  return "F" + QByteArray::number(font + 1);
}

QByteArray PdfFonts::Write(PdfFileWriter& writer) const {
  QByteArray entries;
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    const Font& f = fonts_[i];
    const TrueTypeFace& face = *f.Face;
    const TrueTypeFace::Subset subset = face.MakeSubset(f.Glyphs);
    const double toThousand = 1000.0 / std::max(1, face.UnitsPerEm());
    const QByteArray name = SubsetTag(f.Glyphs) + '+' + face.PostScriptName();

    const int type0 = writer.Reserve(), cidFont = writer.Reserve(), descriptor = writer.Reserve(),
              file = writer.Reserve(), toUnicode = writer.Reserve();
    QByteArray widths("[0 [");
    for (uint32_t glyph : f.Glyphs)
      widths.append(PdfNumber(Advance(static_cast<int>(i), glyph) * 1000, 1)).append(' ');
    widths.append("]]");
    const auto box = face.BoundingBox();
    writer.WriteObject(type0, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                                  " /Encoding /Identity-H /DescendantFonts [" + QByteArray::number(cidFont) +
                                  " 0 R] /ToUnicode " + QByteArray::number(toUnicode) + " 0 R >>");
    writer.WriteObject(cidFont, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                                    " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                                    " /FontDescriptor " + QByteArray::number(descriptor) +
                                    " 0 R /CIDToGIDMap /Identity /W " + widths + " >>");
    writer.WriteObject(descriptor,
                       "<< /Type /FontDescriptor /FontName /" + name + " /Flags 4 /FontBBox [" +
                           PdfNumber(box[0] * toThousand, 0) + ' ' + PdfNumber(box[1] * toThousand, 0) + ' ' +
                           PdfNumber(box[2] * toThousand, 0) + ' ' + PdfNumber(box[3] * toThousand, 0) +
                           "] /ItalicAngle 0 /Ascent " + PdfNumber(face.Ascender() * toThousand, 0) +
                           " /Descent " + PdfNumber(face.Descender() * toThousand, 0) + " /CapHeight " +
                           PdfNumber(face.CapHeight() * toThousand, 0) + " /StemV 80 /FontFile2 " +
                           QByteArray::number(file) + " 0 R >>");
    writer.WriteStream(file, " /Length1 " + QByteArray::number(subset.FontFile.size()), subset.FontFile);
    writer.WriteStream(toUnicode, QByteArray(), ToUnicodeMap(f.Texts));
    entries.append(" /").append(ResourceName(static_cast<int>(i))).append(' ');
    entries.append(QByteArray::number(type0)).append(" 0 R");
  }
  return entries;
}

}  // namespace report
