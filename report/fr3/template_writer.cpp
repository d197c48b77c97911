#include "report/fr3/template_writer.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLocale>

#include "core/atomic_file_writer.h"
#include "report/fr3/rich_text_codec.h"
#include "report/model/band.h"
#include "report/model/line_view.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/rich_view.h"
#include "report/model/shape_view.h"

namespace report {

namespace {

QByteArray Num(double v) { return QByteArray::number(v, 'g', QLocale::FloatingPointShortest); }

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

QByteArray ColorValue(const QColor& c) {
  return QByteArray::number(c.red() | (c.green() << 8) | (c.blue() << 16));
}

const char* StyleName(LineStyle s) {
  switch (s) {
    case LineStyle::Solid: return "fsSolid";
    case LineStyle::Dash: return "fsDash";
    case LineStyle::Dot: return "fsDot";
    case LineStyle::DashDot: return "fsDashDot";
    case LineStyle::DashDotDot: return "fsDashDotDot";
    case LineStyle::Double: return "fsDouble";
  }
  return "fsSolid";
}

QByteArray ToHex(const QByteArray& bytes) { return bytes.toHex().toUpper(); }

QByteArray LittleEndian32(quint32 v) {
  QByteArray out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = char((v >> (8 * i)) & 0xFF);
  return out;
}

class Element {
 public:
  explicit Element(const QString& name) : name_(name.toUtf8()) {}
  void Add(const char* name, const QByteArray& value) { attrs_ += ' ' + QByteArray(name) + "=\"" + value + '"'; }
  void Text(const char* name, const QString& value) { Add(name, Escape(value)); }
  void Number(const char* name, double v) { Add(name, Num(v)); }
  void Bool(const char* name, bool v) { Add(name, v ? "True" : "False"); }
  QByteArray Open(int depth, bool hasChildren) const {
    return QByteArray(depth * 2, ' ') + '<' + name_ + attrs_ + (hasChildren ? ">\r\n" : "/>\r\n");
  }
  QByteArray Close(int depth) const { return QByteArray(depth * 2, ' ') + "</" + name_ + ">\r\n"; }

 private:
  QByteArray name_;
  QByteArray attrs_;
};

void WriteGeometry(Element& e, const ReportObject& o) {
  e.Text("Name", o.Name);
  e.Number("Left", o.Left);
  e.Number("Top", o.Top);
  e.Number("Width", o.Width);
  e.Number("Height", o.Height);
  if (!o.Visible) e.Bool("Visible", false);
}

void WriteFont(Element& e, const FontSpec& f) {
  e.Add("Font.Charset", QByteArray::number(f.Charset));
  e.Add("Font.Color", ColorValue(f.Color));
  e.Add("Font.Height", QByteArray::number(-qRound(f.Size * 96.0 / 72.0)));
  e.Text("Font.Name", f.Name);
  e.Add("Font.Style", QByteArray::number((f.Bold ? 1 : 0) | (f.Italic ? 2 : 0) | (f.Underline ? 4 : 0) |
                                         (f.StrikeOut ? 8 : 0)));
  e.Bool("ParentFont", false);
}

void WriteFrame(Element& e, const Frame& f) {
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

void WriteFill(Element& e, const QColor& fill) {
  if (fill.isValid()) e.Add("Color", ColorValue(fill));
}

QByteArray PicturePropData(const PictureView& p) {
  QByteArray image = p.ImageData;
  QByteArray cls;
  bool sized = true;
  if (image.startsWith("\x89PNG")) {
    cls = "TPNGObject";
    sized = false;
  } else if (image.startsWith("\xFF\xD8")) {
    cls = "TJPEGImage";
  } else if (image.startsWith("BM")) {
    cls = "TBitmap";
  } else {
    QBuffer buffer(&image);
    image.clear();
    buffer.open(QIODevice::WriteOnly);
    p.Image.save(&buffer, "PNG");
    cls = "TPNGObject";
    sized = false;
  }
  QByteArray payload = char(cls.size()) + cls + (sized ? LittleEndian32(quint32(image.size())) : QByteArray()) + image;
  return ToHex(QByteArray("\x04") + "Data" + '\x0A' + LittleEndian32(quint32(payload.size())) + payload);
}

QByteArray RichPropData(const RichView& r) {
  const QByteArray rtf = WriteRtf(r) + '\0';
  return ToHex(QByteArray("\x08") + "RichEdit" + '\x0A' + LittleEndian32(quint32(rtf.size())) + rtf);
}

void WriteObject(QByteArray& out, const ReportObject& o, int depth) {
  Element e(o.ClassName);
  switch (o.Kind()) {
    case ObjectKind::Memo: {
      const auto& m = static_cast<const MemoView&>(o);
      WriteGeometry(e, m);
      WriteFont(e, m.Font);
      if (m.HorzAlign != HAlign::Left) {
        e.Add("HAlign", m.HorzAlign == HAlign::Center ? "haCenter" : m.HorzAlign == HAlign::Right ? "haRight" : "haBlock");
      }
      if (m.VertAlign != VAlign::Top) e.Add("VAlign", m.VertAlign == VAlign::Center ? "vaCenter" : "vaBottom");
      if (!m.WordWrap) e.Bool("WordWrap", false);
      if (m.AutoWidth) e.Bool("AutoWidth", true);
      if (m.GapX != 2) e.Number("GapX", m.GapX);
      if (m.GapY != 1) e.Number("GapY", m.GapY);
      if (m.LineSpacing != 2) e.Number("LineSpacing", m.LineSpacing);
      if (m.Rotation != 0) e.Number("Rotation", m.Rotation);
      if (!m.Clipped) e.Bool("Clipped", false);
      WriteFrame(e, m.Border);
      WriteFill(e, m.Fill);
      if (!m.DisplayFormatKind.isEmpty()) e.Text("DisplayFormat.Kind", m.DisplayFormatKind);
      if (!m.DisplayFormatStr.isEmpty()) e.Text("DisplayFormat.FormatStr", m.DisplayFormatStr);
      e.Text("Text", m.Text);
      break;
    }
    case ObjectKind::Picture: {
      const auto& p = static_cast<const PictureView&>(o);
      WriteGeometry(e, p);
      e.Bool("Center", p.Center);
      e.Bool("KeepAspectRatio", p.KeepAspectRatio);
      e.Bool("Stretched", p.Stretched);
      WriteFrame(e, p.Border);
      WriteFill(e, p.Fill);
      if (!p.ImageData.isEmpty()) e.Add("Picture.PropData", PicturePropData(p));
      break;
    }
    case ObjectKind::Rich: {
      const auto& r = static_cast<const RichView&>(o);
      WriteGeometry(e, r);
      if (r.GapX != 2) e.Number("GapX", r.GapX);
      if (r.GapY != 1) e.Number("GapY", r.GapY);
      WriteFrame(e, r.Border);
      WriteFill(e, r.Fill);
      e.Add("PropData", RichPropData(r));
      break;
    }
    case ObjectKind::Line: {
      const auto& l = static_cast<const LineView&>(o);
      WriteGeometry(e, l);
      if (l.Diagonal) e.Bool("Diagonal", true);
      WriteFrame(e, l.Border);
      break;
    }
    case ObjectKind::Shape: {
      const auto& s = static_cast<const ShapeView&>(o);
      static const char* const kShapes[] = {"skRectangle", "skRoundRectangle", "skEllipse", "skTriangle",
                                            "skDiamond",   "skDiagonal1",      "skDiagonal2"};
      WriteGeometry(e, s);
      e.Add("Shape", kShapes[int(s.Shape)]);
      WriteFrame(e, s.Border);
      WriteFill(e, s.Fill);
      break;
    }
    case ObjectKind::DataPage:
      WriteGeometry(e, o);
      break;
    case ObjectKind::ReportPage:
    case ObjectKind::DialogPage: {
      const auto& p = static_cast<const ReportPage&>(o);
      e.Text("Name", p.Name);
      if (!p.Visible) e.Bool("Visible", false);
      e.Number("PaperWidth", p.PaperWidth);
      e.Number("PaperHeight", p.PaperHeight);
      e.Add("PaperSize", QByteArray::number(p.PaperSize));
      if (p.PageOrientation == Orientation::Landscape) e.Add("Orientation", "poLandscape");
      e.Number("LeftMargin", p.LeftMargin);
      e.Number("RightMargin", p.RightMargin);
      e.Number("TopMargin", p.TopMargin);
      e.Number("BottomMargin", p.BottomMargin);
      if (p.Left != 0 || p.Top != 0 || p.Width != 0 || p.Height != 0) {
        e.Number("Left", p.Left);
        e.Number("Top", p.Top);
        e.Number("Width", p.Width);
        e.Number("Height", p.Height);
      }
      break;
    }
    case ObjectKind::Band:
    case ObjectKind::Unknown:
      WriteGeometry(e, o);
      break;
  }
  const bool hasChildren = !o.Children.empty();
  out += e.Open(depth, hasChildren);
  if (hasChildren) {
    for (const auto& child : o.Children) WriteObject(out, *child, depth + 1);
    out += e.Close(depth);
  }
}

}  // namespace

QByteArray WriteTemplate(const Report& report) {
  QByteArray out = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n";
  Element root(QStringLiteral("TfrxReport"));
  root.Add("Version", "4.0");
  root.Add("ScriptLanguage", "PascalScript");
  root.Number("PreviewOptions.Zoom", report.PreviewZoom);
  if (report.PreviewZoomMode == ZoomMode::WholePage) root.Add("PreviewOptions.ZoomMode", "zmWholePage");
  if (report.PreviewZoomMode == ZoomMode::PageWidth) root.Add("PreviewOptions.ZoomMode", "zmPageWidth");
  out += root.Open(0, true);
  for (const auto& page : report.Pages) WriteObject(out, *page, 1);
  out += root.Close(0);
  return out;
}

void WriteTemplateFile(const Report& report, const QString& path) {
  rp::WriteFileAtomically(path.toStdString(), WriteTemplate(report).toStdString());
}

}  // namespace report
