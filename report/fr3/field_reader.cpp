/*
 * Fills a report object's members from one element's attributes, driven by a schema. ReadFields
 * walks each AttributeSpec, and ReadField reaches the member through attr.In(o) and casts it to
 * the type the spec's AttributeType implies. That cast relies on the schema belonging to the
 * object's kind. Every read goes through ElementAttributes, so the attribute counts as
 * interpreted. The exception is a picture attribute whose blob yields no image: it is unmarked so
 * it stays among the kept attributes. Frames, fills and fonts are built from several attributes,
 * while pictures and rich text come from hex-encoded binary blobs.
 */
#include "report/fr3/field_reader.h"

#include <cmath>

#include "report/fr3/rich_text_codec.h"
#include "report/model/picture_view.h"
#include "report/model/rich_view.h"

namespace report {

namespace {

LineStyle ReadLineStyle(ElementAttributes& a, const char* name, LineStyle fallback) {
  if (!a.Has(name)) return fallback;
  // An unknown style name gives Solid, not `fallback`; only an absent attribute keeps the
  // fallback.
  return LineStyle(kLineStyleNames.Find(a.Raw(name), int(LineStyle::Solid)));
}

// A frame line colour: system colours and none are black.
QColor ReadLineColor(ElementAttributes& a, const char* name, const QColor& fallback) {
  const QColor c = a.Color(name, fallback, Qt::black);
  // Color yields an invalid QColor for none, and that is replaced here.
  return c.isValid() ? c : QColor(Qt::black);
}

Frame ReadFrame(ElementAttributes& a) {
  Frame f;
  FrameLine common;
  common.Width = a.Number("Frame.Width", 1);
  common.Color = ReadLineColor(a, "Frame.Color", Qt::black);
  common.Style = ReadLineStyle(a, "Frame.Style", common.Style);
  // The shared Frame.* values are read first and handed to SetAll. Each side's own Frame.*Line.*
  // attributes then override, each falling back to the value that side already holds.
  f.SetAll(common);
  // Bits outside Frame::All are dropped from the stored type.
  f.Typ = a.Integer("Frame.Typ", 0) & Frame::All;
  struct Side { const char* w; const char* c; const char* s; FrameLine* line; };
  const Side sides[] = {{"Frame.LeftLine.Width", "Frame.LeftLine.Color", "Frame.LeftLine.Style", &f.LeftLine},
                        {"Frame.TopLine.Width", "Frame.TopLine.Color", "Frame.TopLine.Style", &f.TopLine},
                        {"Frame.RightLine.Width", "Frame.RightLine.Color", "Frame.RightLine.Style", &f.RightLine},
                        {"Frame.BottomLine.Width", "Frame.BottomLine.Color", "Frame.BottomLine.Style", &f.BottomLine}};
  for (const Side& s : sides) {
    s.line->Width = a.Number(s.w, s.line->Width);
    s.line->Color = ReadLineColor(a, s.c, s.line->Color);
    s.line->Style = ReadLineStyle(a, s.s, s.line->Style);
  }
  return f;
}

// `Color` (older files) or `Fill.BackColor` (newer ones, which wins); system colours are white.
QColor ReadFill(ElementAttributes& a) {
  const QColor fill = a.Color("Color", QColor(), Qt::white);
  return a.Color("Fill.BackColor", fill, Qt::white);
}

// The image file bytes inside a Picture.PropData blob: "Data", a length, the class name, and for
// every class but PNG a 4-byte size before the image.
QByteArray PictureBytes(const QByteArray& blob) {
  // The blob is searched for "Data" rather than parsed from its first byte. Any byte before that
  // name is therefore skipped.
  qsizetype p = blob.indexOf("Data");
  if (p < 0) return {};
  p += 4;
  // The 0x0A byte is optional; without it, the four length bytes start right after "Data". That
  // length is skipped unread.
  if (p < blob.size() && blob[p] == 0x0A) ++p;
  p += 4;  // length of what follows
  // Nothing left to hold a class name, so there is no image.
  if (p >= blob.size()) return {};
  // For example, 0A then "TPNGObject" gives nameLength 10 and cls "TPNGObject", and rest starts at
  // the image.
  const int nameLength = uchar(blob[p]);
  const QByteArray cls = blob.mid(p + 1, nameLength);
  p += 1 + nameLength;
  QByteArray rest = blob.mid(p);
  // PNG data has no size prefix; it is recognised by either the PNG signature or the class name.
  const bool direct = rest.startsWith("\x89PNG") || cls.contains("PNG");
  if (!direct && rest.size() >= 4) {
    const quint32 size = quint32(uchar(rest[0])) | quint32(uchar(rest[1])) << 8 | quint32(uchar(rest[2])) << 16 |
                         quint32(uchar(rest[3])) << 24;
    // A little-endian size trims the image to that length: bytes 10 27 00 00 give 10000. A size
    // larger than what follows leaves rest untouched.
    if (size <= quint32(rest.size() - 4)) rest = rest.mid(4, size);
  }
  return rest;
}

// A picture that cannot be taken from the blob leaves the view empty and keeps the attribute as it
// was read, so that writing the template does not lose it.
void ReadPicture(ElementAttributes& a, const AttributeSpec& attr, PictureView& p) {
  // Cleared first, so that an absent or unusable attribute leaves no earlier image in the view.
  p.Clear();
  if (!a.Has(attr.Name)) return;
  // QByteArray::fromHex skips invalid characters. A blob without an image yields empty bytes and
  // no warning.
  const QByteArray image = PictureBytes(QByteArray::fromHex(a.Raw(attr.Name)));
  if (!image.isEmpty() && !p.SetImageData(image)) {
    a.Warn("the picture of " + p.Name.toStdString() + " cannot be decoded");
  }
  // Whenever no image data ended up in the view, the attribute returns to the kept ones.
  if (p.ImageData.isEmpty()) a.Unmark(attr.Name);
}

// The paragraphs of the RTF inside a PropData blob: "RichEdit", a length, then RTF ending in NUL.
void ReadRich(ElementAttributes& a, const AttributeSpec& attr, RichView& r) {
  // An absent attribute, or a blob without "{\rtf", leaves `r` as it was.
  if (!a.Has(attr.Name)) return;
  const QByteArray blob = QByteArray::fromHex(a.Raw(attr.Name));
  const qsizetype start = blob.indexOf("{\\rtf");
  if (start < 0) return;
  // The RTF is found by its opening and ends at the NUL, or at the blob's end when there is no
  // NUL; the stored length is not used.
  const qsizetype end = blob.indexOf('\0', start);
  ReadRtf(blob.mid(start, end < 0 ? -1 : end - start), r);
}

QString ReadText(ElementAttributes& a, const AttributeSpec& attr) {
  // The current name wins. OldName is read only when the current name is absent and an old name
  // exists; if both are absent, the result is an empty string.
  if (a.Has(attr.Name) || !attr.OldName) return a.Text(attr.Name);
  return a.Text(attr.OldName);
}

void ReadEnum(ElementAttributes& a, const AttributeSpec& attr, void* member) {
  const int fallback = int(attr.Default);
  // An unknown name gives the schema default, just like an absent attribute.
  attr.SetEnum(member, a.Has(attr.Name) ? attr.Names->Find(a.Raw(attr.Name), fallback) : fallback);
}

void ReadField(ElementAttributes& a, const AttributeSpec& attr, ReportObject& o, const FontSpec& parentFont) {
  void* member = attr.In(o);
  switch (attr.Type) {
    case AttributeType::Text: *static_cast<QString*>(member) = ReadText(a, attr); break;
    case AttributeType::Number: *static_cast<double*>(member) = a.Number(attr.Name, attr.Default); break;
    case AttributeType::Integer: *static_cast<int*>(member) = a.Integer(attr.Name, int(attr.Default)); break;
    case AttributeType::Bool: *static_cast<bool*>(member) = a.Bool(attr.Name, attr.Default != 0); break;
    case AttributeType::Enum: ReadEnum(a, attr, member); break;
    case AttributeType::Fill: *static_cast<QColor*>(member) = ReadFill(a); break;
    case AttributeType::Font: *static_cast<FontSpec*>(member) = ReadFont(a, parentFont); break;
    case AttributeType::Frame: *static_cast<report::Frame*>(member) = ReadFrame(a); break;
    // PictureData works on the whole object, which must be a PictureView, rather than on a member.
    case AttributeType::PictureData: ReadPicture(a, attr, static_cast<PictureView&>(o)); break;
    case AttributeType::RichData: ReadRich(a, attr, *static_cast<RichView*>(member)); break;
  }
}

}  // namespace

void ReadFields(ElementAttributes& a, const std::vector<AttributeSpec>& schema, ReportObject& o,
                const FontSpec& parentFont) {
  for (const AttributeSpec& attr : schema) ReadField(a, attr, o, parentFont);
}

FontSpec ReadFont(ElementAttributes& a, const FontSpec& inherited) {
  // Only a present ParentFont that is not "true" or "1" starts from a fresh FontSpec; an absent
  // one inherits. Reading it through Bool marks it as interpreted.
  const bool own = a.Has("ParentFont") && !a.Bool("ParentFont", true);
  FontSpec f = own ? FontSpec() : inherited;
  f.Name = a.Text("Font.Name", f.Name);
  if (a.Has("Font.Height")) {
    // A whole number of pixels, as the kit stores it.
    const double h = std::round(std::fabs(a.Number("Font.Height", -13)));
    // For example, "-13" gives 13 px, and 13 × 72 / 96 gives 9.75 pt. A height that rounds to 0,
    // or reaches 10000, leaves the size as it was.
    if (h > 0 && h < 10000) f.Size = h * 72.0 / 96.0;
  }
  if (a.Has("Font.Style")) {
    // Style bits are 1 bold, 2 italic, 4 underline and 8 strike-out, so 5 means bold and
    // underlined. Without Font.Style, the inherited flags stay.
    const int style = a.Integer("Font.Style", 0);
    f.Bold = style & 1;
    f.Italic = style & 2;
    f.Underline = style & 4;
    f.StrikeOut = style & 8;
  }
  f.Color = a.Color("Font.Color", f.Color, Qt::black);
  if (!f.Color.isValid()) f.Color = Qt::black;
  // Reading Font.Charset here marks it used, so it is not kept as a raw attribute as well.
  f.Charset = a.Integer("Font.Charset", f.Charset);
  return f;
}

}  // namespace report
