/*
 * Writes report objects back as template elements, mirroring the reader. ElementWriter gathers
 * name="value" pairs for one element and keeps only the first value given for a name. Open and
 * Close then produce the element's tags. For each schema entry, WriteFields decides whether to
 * write it: always, when it differs from its default, or when any entry of its WithGroup run does.
 * WriteField encodes the member. WriteKept then adds the kept raw attributes whose names have not
 * been written yet. Because the first write of a name wins, calling WriteFields before WriteKept
 * gives schema values precedence.
 */
#include "report/fr3/field_writer.h"

#include <QBuffer>
#include <QLocale>

#include "report/fr3/rich_text_codec.h"
#include "report/model/picture_view.h"
#include "report/model/rich_view.h"

namespace report {

namespace {

// Shortest round-trip form: 0.1 is written "0.1" and 12.0 is written "12".
QByteArray Num(double v) { return QByteArray::number(v, 'g', QLocale::FloatingPointShortest); }

// Escapes byte by byte on the UTF-8 form. Multi-byte sequences never contain these ASCII bytes, so
// they pass through unchanged. For example, a line break "\r\n" becomes "&#13;&#10;".
QByteArray Escape(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  QByteArray out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '"': out += "&#34;"; break;
      case '&': out += "&#38;"; break;
      case '<': out += "&#60;"; break;
      case '>': out += "&#62;"; break;
      case '\r': out += "&#13;"; break;
      case '\n': out += "&#10;"; break;
      case '\t': out += "&#9;"; break;
      case '\0': out += "&#0;"; break;
      default: out += c;
    }
  }
  return out;
}

// Inverse of the reader's BGR layout: red (255, 0, 0) gives 255, and blue gives 16711680.
QByteArray ColorValue(const QColor& c) { return QByteArray::number(c.red() | (c.green() << 8) | (c.blue() << 16)); }

const char* StyleName(LineStyle s) { return kLineStyleNames.NameOf(int(s)); }

QByteArray ToHex(const QByteArray& bytes) { return bytes.toHex().toUpper(); }

// For example, 300 gives the bytes 2C 01 00 00.
QByteArray LittleEndian32(quint32 v) {
  QByteArray out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = char((v >> (8 * i)) & 0xFF);
  return out;
}

void WriteFont(ElementWriter& e, const FontSpec& f) {
  e.Add("Font.Charset", QByteArray::number(f.Charset));
  e.Add("Font.Color", ColorValue(f.Color));
  // Points to negative pixels, the inverse of ReadFont: 9.75 pt × 96 / 72 gives 13, written as
  // -13.
  e.Add("Font.Height", QByteArray::number(-qRound(f.Size * 96.0 / 72.0)));
  e.Text("Font.Name", f.Name);
  e.Add("Font.Style", QByteArray::number((f.Bold ? 1 : 0) | (f.Italic ? 2 : 0) | (f.Underline ? 4 : 0) |
                                         (f.StrikeOut ? 8 : 0)));
  // With ParentFont False, the reader builds the font from these Font.* values instead of
  // inheriting one.
  e.Bool("ParentFont", false);
}

// The common line is the left one; the other sides are written only where they differ from it.
void WriteFrame(ElementWriter& e, const Frame& f) {
  // The reader applies Frame.* to all sides and then the per-side values, so writing the left line
  // as the shared one, plus only the sides that differ, reproduces the frame. Width 1, black and
  // Solid are omitted, matching the reader's fallbacks.
  const FrameLine& common = f.LeftLine;
  if (f.Typ) e.Add("Frame.Typ", QByteArray::number(f.Typ));
  if (common.Width != 1) e.Number("Frame.Width", common.Width);
  if (common.Color != QColor(Qt::black)) e.Add("Frame.Color", ColorValue(common.Color));
  if (common.Style != LineStyle::Solid) e.Add("Frame.Style", StyleName(common.Style));
  struct Side { const char* w; const char* c; const char* s; const FrameLine* line; };
  const Side sides[] = {{"Frame.TopLine.Width", "Frame.TopLine.Color", "Frame.TopLine.Style", &f.TopLine},
                        {"Frame.RightLine.Width", "Frame.RightLine.Color", "Frame.RightLine.Style", &f.RightLine},
                        {"Frame.BottomLine.Width", "Frame.BottomLine.Color", "Frame.BottomLine.Style", &f.BottomLine}};
  for (const Side& s : sides) {
    if (s.line->Width != common.Width) e.Number(s.w, s.line->Width);
    if (s.line->Color != common.Color) e.Add(s.c, ColorValue(s.line->Color));
    if (s.line->Style != common.Style) e.Add(s.s, StyleName(s.line->Style));
  }
}

// Upper-case hex of 04 "Data" 0A, a 4-byte length, the class name and the image: PNG, JPEG and BMP
// keep their bytes; any other image is stored as PNG.
QByteArray PicturePropData(const PictureView& p) {
  QByteArray image = p.ImageData;
  QByteArray cls;
  bool sized = true;
  // The class is chosen by signature. PNG gets no size prefix, matching the reader's direct case.
  if (image.startsWith("\x89PNG")) {
    cls = "TPNGObject";
    sized = false;
  } else if (image.startsWith("\xFF\xD8")) {
    cls = "TJPEGImage";
  } else if (image.startsWith("BM")) {
    cls = "TBitmap";
  } else {
    // The buffer writes into `image` itself, which is cleared first, so after saving it holds the
    // PNG encoding of p.Image.
    QBuffer buffer(&image);
    image.clear();
    buffer.open(QIODevice::WriteOnly);
    p.Image.save(&buffer, "PNG");
    cls = "TPNGObject";
    sized = false;
  }
  // The payload is a length byte, the class name, the size (not for PNG) and the image. For
  // example, a 1000-byte JPEG gives 1 + 10 + 4 + 1000 = 1015.
  QByteArray payload = char(cls.size()) + cls + (sized ? LittleEndian32(quint32(image.size())) : QByteArray()) + image;
  // The outer length counts the payload bytes only, and the whole blob is written as upper-case
  // hex.
  return ToHex(QByteArray("\x04") + "Data" + '\x0A' + LittleEndian32(quint32(payload.size())) + payload);
}

QByteArray RichPropData(const RichView& r) {
  // The reader finds the end of the RTF at this NUL, and the stored length includes it.
  const QByteArray rtf = WriteRtf(r) + '\0';
  return ToHex(QByteArray("\x08") + "RichEdit" + '\x0A' + LittleEndian32(quint32(rtf.size())) + rtf);
}

template <class T>
const T& As(const void* member) {
  return *static_cast<const T*>(member);
}

void WriteField(ElementWriter& e, const AttributeSpec& attr, const ReportObject& o) {
  const void* member = attr.In(o);
  switch (attr.Type) {
    case AttributeType::Text: e.Text(attr.Name, As<QString>(member)); break;
    case AttributeType::Number: e.Number(attr.Name, As<double>(member)); break;
    case AttributeType::Integer: e.Add(attr.Name, QByteArray::number(As<int>(member))); break;
    case AttributeType::Bool: e.Bool(attr.Name, As<bool>(member)); break;
    // The name comes from the same name table the reader looks up.
    case AttributeType::Enum: e.Add(attr.Name, attr.Names->NameOf(attr.GetEnum(member))); break;
    case AttributeType::Fill: e.Add(attr.Name, ColorValue(As<QColor>(member))); break;
    case AttributeType::Font: WriteFont(e, As<FontSpec>(member)); break;
    case AttributeType::Frame: WriteFrame(e, As<report::Frame>(member)); break;
    // PictureData encodes from the whole object, which must be a PictureView, rather than from a
    // member.
    case AttributeType::PictureData: e.Add(attr.Name, PicturePropData(static_cast<const PictureView&>(o))); break;
    case AttributeType::RichData: e.Add(attr.Name, RichPropData(As<RichView>(member))); break;
  }
}

// Whether the WithGroup attributes adjacent to schema[i] hold anything but their defaults.
bool GroupIsSet(const std::vector<AttributeSpec>& schema, std::size_t i, const ReportObject& o) {
  // Finds the run of consecutive WithGroup entries around i. For example, with entries 3 to 5
  // marked WithGroup and i = 4, first is 3 and last is 5; all three are written as soon as any one
  // differs from its default.
  std::size_t first = i, last = i;
  while (first > 0 && schema[first - 1].Write == WriteWhen::WithGroup) --first;
  while (last + 1 < schema.size() && schema[last + 1].Write == WriteWhen::WithGroup) ++last;
  for (std::size_t k = first; k <= last; ++k) {
    if (!HoldsDefault(schema[k], o)) return true;
  }
  return false;
}

}  // namespace

void ElementWriter::Add(const char* name, const QByteArray& value) {
  const QByteArray key(name);
  // The first value for a name wins and later ones are dropped, which lets WriteKept skip names
  // already written.
  if (names_.contains(key)) return;
  names_.insert(key);
  // attrs_ holds the finished text for Open; list_ holds the same pairs in the order they were
  // written.
  attrs_ += ' ' + key + "=\"" + value + '"';
  list_.emplace_back(key, value);
}

void ElementWriter::Text(const char* name, const QString& value) { Add(name, Escape(value)); }
void ElementWriter::Number(const char* name, double v) { Add(name, Num(v)); }
void ElementWriter::Bool(const char* name, bool v) { Add(name, v ? "True" : "False"); }

QByteArray ElementWriter::Open(int depth, bool hasChildren) const {
  // Two spaces per depth, and an element without children closes itself. For example, depth 1
  // gives two spaces, then <Name a="1"/>, then CRLF.
  return QByteArray(depth * 2, ' ') + '<' + name_ + attrs_ + (hasChildren ? ">\r\n" : "/>\r\n");
}

QByteArray ElementWriter::Close(int depth) const { return QByteArray(depth * 2, ' ') + "</" + name_ + ">\r\n"; }

void WriteFields(ElementWriter& e, const std::vector<AttributeSpec>& schema, const ReportObject& o) {
  for (std::size_t i = 0; i < schema.size(); ++i) {
    const AttributeSpec& attr = schema[i];
    // Always entries are written unconditionally, NotDefault ones when the member differs from its
    // default, and WithGroup ones when any member of their run does.
    const bool write = attr.Write == WriteWhen::Always ||
                       (attr.Write == WriteWhen::NotDefault && !HoldsDefault(attr, o)) ||
                       (attr.Write == WriteWhen::WithGroup && GroupIsSet(schema, i, o));
    if (write) WriteField(e, attr, o);
  }
}

void WriteKept(ElementWriter& e, const std::vector<RawAttribute>& kept) {
  for (const RawAttribute& a : kept) {
    // Kept names were decoded to text; encoding them back to UTF-8 gives the bytes to compare with
    // the names already written. The values are escaped like any other text.
    const QByteArray name = a.Name.toUtf8();
    if (!e.Wrote(name)) e.Text(name.constData(), a.Value);
  }
}

}  // namespace report
