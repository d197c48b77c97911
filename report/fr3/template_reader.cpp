#include "report/fr3/template_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>

#include "core/file_reason.h"
#include "core/gbk.h"
#include "core/rosterpad_error.h"
#include "report/fr3/rich_text_codec.h"
#include "report/fr3/xml_scanner.h"
#include "report/model/band.h"
#include "report/model/line_view.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/rich_view.h"
#include "report/model/shape_view.h"
#include "report/model/unknown_view.h"

namespace report {

namespace {

QString DecodeValue(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes);
  if (!utf8.hasError()) return text;
  return QString::fromStdString(rp::GbkToUtf8(bytes.toStdString()).utf8);
}

// Attributes that carry nothing the engine uses and are skipped without a warning.
bool IsQuietAttribute(const QByteArray& name) {
  static const char* const kQuiet[] = {"ShowHint", "DataField", "DataSet", "DataSetName", "StretchMode", "Align",
                                       "Restrictions", "TagStr", "Tag", "Hint", "Description", "HightQuality",
                                       "Transparent", "TransparentColor", "PrintOnFirstPage", "PrintOnLastPage",
                                       "AllowSplit", "RowCount", "Stretched", "Child", "Columns", "ColumnWidth",
                                       "ColumnGap", "ColumnPositions.Text", "HGuides.Text", "VGuides.Text",
                                       "LargeDesignHeight", "BackPictureVisible", "Font.Charset", "Version",
                                       "ParentFont", "Cursor", "URL", "Expression", "Duplex", "PrintIfEmpty",
                                       "BrushStyle", "HideZeros", "Highlight.Font.Charset", "ScriptLanguage",
                                       "ScriptText.Text", "IniFile", "DotMatrixReport", "KeepChild"};
  if (name.startsWith("On") || name.startsWith("PrintOptions.") || name.startsWith("PreviewOptions.") ||
      name.startsWith("ReportOptions.") || name.startsWith("EngineOptions.") || name.startsWith("Highlight.") ||
      name.startsWith("Outline")) {
    return true;
  }
  for (const char* q : kQuiet) {
    if (name == q) return true;
  }
  return false;
}

class Attributes {
 public:
  explicit Attributes(const XmlElement& e) : line_(e.Line) {
    for (const auto& [name, value] : e.Attributes) values_.insert(name, value);
  }
  bool Has(const char* name) const { return values_.contains(name); }
  // Marks the attribute as understood and returns its raw bytes.
  QByteArray Raw(const char* name) {
    used_.insert(QByteArray(name));
    return values_.value(name);
  }
  QString Text(const char* name, const QString& fallback = QString()) {
    if (!Has(name)) return fallback;
    return DecodeValue(Raw(name));
  }
  double Number(const char* name, double fallback) {
    if (!Has(name)) return fallback;
    QByteArray raw = Raw(name).trimmed();
    raw.replace(',', '.');
    bool ok = false;
    const double v = raw.toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
      Warn("attribute " + std::string(name) + " is not a number: '" + raw.toStdString() + "'");
      return fallback;
    }
    return v;
  }
  int Integer(const char* name, int fallback) {
    const double v = Number(name, fallback);
    return (v > -2147483648.0 && v < 2147483647.0) ? int(v) : fallback;
  }
  bool Bool(const char* name, bool fallback) {
    if (!Has(name)) return fallback;
    const QByteArray v = Raw(name).trimmed().toLower();
    return v == "true" || v == "1";
  }
  // A colour as the report kit stores it: decimal BGR; negative values are system colours.
  QColor Color(const char* name, const QColor& fallback, const QColor& systemColor) {
    if (!Has(name)) return fallback;
    QByteArray raw = Raw(name).trimmed();
    bool ok = false;
    const qlonglong v = raw.toLongLong(&ok);
    if (!ok) return fallback;
    if (v == 0x1FFFFFFF) return QColor();  // clNone: transparent
    if (v < 0) return systemColor;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
  }
  // Names of the attributes not read.
  std::vector<QByteArray> Unused() const {
    std::vector<QByteArray> out;
    for (auto it = values_.begin(); it != values_.end(); ++it) {
      if (!used_.contains(it.key()) && !IsQuietAttribute(it.key())) out.push_back(it.key());
    }
    return out;
  }
  int Line() const { return line_; }
  std::vector<std::string>* warnings = nullptr;
  void Warn(const std::string& text) {
    if (warnings) warnings->push_back("line " + std::to_string(line_) + ": " + text);
  }

 private:
  QHash<QByteArray, QByteArray> values_;
  QSet<QByteArray> used_;
  int line_;
};

LineStyle ReadLineStyle(const QByteArray& v) {
  if (v == "fsDash") return LineStyle::Dash;
  if (v == "fsDot" || v == "fsAltDot") return LineStyle::Dot;
  if (v == "fsDashDot") return LineStyle::DashDot;
  if (v == "fsDashDotDot") return LineStyle::DashDotDot;
  if (v == "fsDouble") return LineStyle::Double;
  return LineStyle::Solid;
}

class Reader {
 public:
  Reader(QString fileName, std::vector<std::string>* warnings) : fileName_(std::move(fileName)), warnings_(warnings) {}

  Report Run(const QByteArray& bytes) {
    std::unique_ptr<XmlElement> root;
    try {
      root = ParseXml(bytes);
    } catch (const XmlSyntaxError& e) {
      Fail(e.Line, QString::fromUtf8(e.Message));
    }
    Attributes rootAttrs(*root);
    if (root->Name == "inherited" || rootAttrs.Has("ParentReport")) {
      Fail(root->Line, QStringLiteral("the template inherits from the parent template '%1', which is not supported")
                           .arg(rootAttrs.Text("ParentReport")));
    }
    if (root->Name != "TfrxReport") {
      Fail(root->Line, QStringLiteral("not a report template (root element <%1>)").arg(QString::fromUtf8(root->Name)));
    }
    Report report;
    report.PreviewZoom = rootAttrs.Number("PreviewOptions.Zoom", 1);
    const QByteArray zoomMode = rootAttrs.Raw("PreviewOptions.ZoomMode");
    if (zoomMode == "zmWholePage") report.PreviewZoomMode = ZoomMode::WholePage;
    else if (zoomMode == "zmPageWidth") report.PreviewZoomMode = ZoomMode::PageWidth;
    FontSpec reportFont;  // the kit's default: Arial, -13 px
    for (const auto& child : root->Children) {
      const QByteArray& name = child->Name;
      if (name == "TfrxDataPage") {
        if (!report.Pages.empty() && report.Pages.front()->Kind() == ObjectKind::DataPage) {
          Warn(child->Line, "a second data page is ignored");
          continue;
        }
        auto page = std::make_unique<ReportPage>(ObjectKind::DataPage);
        Attributes a(*child);
        ReadGeometry(a, *page);
        report.Pages.insert(report.Pages.begin(), std::move(page));
        Finish(a, "TfrxDataPage");
      } else if (name == "TfrxReportPage" || name == "TfrxDialogPage") {
        report.Pages.push_back(ReadPage(*child, reportFont));
      } else if (name == "Datasets" || name == "Variables" || name == "Style" || name == "Styles" ||
                 name == "TfrxDataSetItem") {
        continue;
      } else {
        Warn(child->Line, "element <" + name.toStdString() + "> is ignored");
      }
    }
    if (report.Pages.empty() || report.Pages.front()->Kind() != ObjectKind::DataPage) {
      report.Pages.insert(report.Pages.begin(), std::make_unique<ReportPage>(ObjectKind::DataPage));
    }
    for (const auto& [attr, info] : unknownAttributes_) {
      Warn(info.first, "attribute " + attr.toStdString() + " is ignored" +
                           (info.second > 1 ? " (" + std::to_string(info.second) + " times)" : std::string()));
    }
    return report;
  }

 private:
  [[noreturn]] void Fail(int line, const QString& detail) {
    throw rp::RosterpadError("无法读取模板文件: " + fileName_.toStdString() + ", 第 " + std::to_string(line) +
                             " 行: " + detail.toStdString());
  }
  void Warn(int line, const std::string& text) {
    if (warnings_) warnings_->push_back("line " + std::to_string(line) + ": " + text);
  }
  // Collects the attributes of `a` that were not read.
  void Finish(const Attributes& a, const char*) {
    for (const QByteArray& name : a.Unused()) {
      auto it = unknownAttributes_.find(name);
      if (it == unknownAttributes_.end()) unknownAttributes_[name] = {a.Line(), 1};
      else ++it->second.second;
    }
  }
  Attributes Attrs(const XmlElement& e) {
    Attributes a(e);
    a.warnings = warnings_;
    return a;
  }

  void ReadGeometry(Attributes& a, ReportObject& o) {
    o.Name = a.Text("Name");
    o.Left = a.Number("Left", 0);
    o.Top = a.Number("Top", 0);
    o.Width = a.Number("Width", 0);
    o.Height = a.Number("Height", 0);
    o.Visible = a.Bool("Visible", true);
  }

  FontSpec ReadFont(Attributes& a, const FontSpec& inherited) {
    const bool own = a.Has("ParentFont") && !a.Bool("ParentFont", true);
    FontSpec f = own ? FontSpec() : inherited;
    f.Name = a.Text("Font.Name", f.Name);
    if (a.Has("Font.Height")) {
      // A whole number of pixels, as the kit stores it.
      const double h = std::round(std::fabs(a.Number("Font.Height", -13)));
      if (h > 0 && h < 10000) f.Size = h * 72.0 / 96.0;
    }
    if (a.Has("Font.Style")) {
      const int style = a.Integer("Font.Style", 0);
      f.Bold = style & 1;
      f.Italic = style & 2;
      f.Underline = style & 4;
      f.StrikeOut = style & 8;
    }
    f.Color = a.Color("Font.Color", f.Color, Qt::black);
    if (!f.Color.isValid()) f.Color = Qt::black;
    f.Charset = a.Integer("Font.Charset", f.Charset);
    return f;
  }

  Frame ReadFrame(Attributes& a) {
    Frame f;
    FrameLine common;
    common.Width = a.Number("Frame.Width", 1);
    common.Color = a.Color("Frame.Color", Qt::black, Qt::black);
    if (!common.Color.isValid()) common.Color = Qt::black;
    if (a.Has("Frame.Style")) common.Style = ReadLineStyle(a.Raw("Frame.Style"));
    f.SetAll(common);
    f.Typ = a.Integer("Frame.Typ", 0) & Frame::All;
    struct Side { const char* w; const char* c; const char* s; FrameLine* line; };
    const Side sides[] = {{"Frame.LeftLine.Width", "Frame.LeftLine.Color", "Frame.LeftLine.Style", &f.LeftLine},
                          {"Frame.TopLine.Width", "Frame.TopLine.Color", "Frame.TopLine.Style", &f.TopLine},
                          {"Frame.RightLine.Width", "Frame.RightLine.Color", "Frame.RightLine.Style", &f.RightLine},
                          {"Frame.BottomLine.Width", "Frame.BottomLine.Color", "Frame.BottomLine.Style", &f.BottomLine}};
    for (const Side& s : sides) {
      s.line->Width = a.Number(s.w, s.line->Width);
      s.line->Color = a.Color(s.c, s.line->Color, Qt::black);
      if (!s.line->Color.isValid()) s.line->Color = Qt::black;
      if (a.Has(s.s)) s.line->Style = ReadLineStyle(a.Raw(s.s));
    }
    return f;
  }

  QColor ReadFill(Attributes& a) {
    QColor fill = a.Color("Color", QColor(), Qt::white);
    return a.Color("Fill.BackColor", fill, Qt::white);
  }

  static QByteArray FromHex(const QByteArray& hex) { return QByteArray::fromHex(hex); }

  std::unique_ptr<ReportPage> ReadPage(const XmlElement& e, const FontSpec& reportFont) {
    const bool dialog = e.Name == "TfrxDialogPage";
    auto page = std::make_unique<ReportPage>(dialog ? ObjectKind::DialogPage : ObjectKind::ReportPage);
    Attributes a = Attrs(e);
    ReadGeometry(a, *page);
    page->PaperWidth = a.Number("PaperWidth", 210);
    page->PaperHeight = a.Number("PaperHeight", 297);
    page->PaperSize = a.Integer("PaperSize", 9);
    page->PageOrientation = a.Raw("Orientation") == "poLandscape" ? Orientation::Landscape : Orientation::Portrait;
    page->LeftMargin = a.Number("LeftMargin", 10);
    page->RightMargin = a.Number("RightMargin", 10);
    page->TopMargin = a.Number("TopMargin", 10);
    page->BottomMargin = a.Number("BottomMargin", 10);
    if (!(page->PaperWidth > 0) || !(page->PaperHeight > 0)) {
      Warn(e.Line, "page " + page->Name.toStdString() + " has no paper size; A4 is used");
      page->PaperWidth = 210;
      page->PaperHeight = 297;
    }
    const FontSpec pageFont = ReadFont(a, reportFont);
    Finish(a, "page");
    for (const auto& child : e.Children) {
      if (!dialog && Band::IsBandClass(DecodeValue(child->Name))) {
        auto band = std::make_unique<Band>(DecodeValue(child->Name));
        Attributes b = Attrs(*child);
        ReadGeometry(b, *band);
        const FontSpec bandFont = ReadFont(b, pageFont);
        Finish(b, "band");
        for (const auto& grand : child->Children) band->Children.push_back(ReadView(*grand, bandFont, false));
        page->Children.push_back(std::move(band));
      } else {
        page->Children.push_back(ReadView(*child, pageFont, dialog));
      }
    }
    return page;
  }

  std::unique_ptr<ReportObject> ReadView(const XmlElement& e, const FontSpec& parentFont, bool quiet) {
    Attributes a = Attrs(e);
    const QString cls = DecodeValue(e.Name);
    std::unique_ptr<ReportObject> view;
    if (e.Name == "TfrxMemoView" || e.Name == "TfrxSysMemoView") {
      auto m = std::make_unique<MemoView>(cls);
      m->Text = a.Has("Text") ? a.Text("Text") : a.Text("Memo.Text");
      m->Font = ReadFont(a, parentFont);
      const QByteArray h = a.Raw("HAlign");
      m->HorzAlign = h == "haCenter" ? HAlign::Center : h == "haRight" ? HAlign::Right
                   : h == "haBlock"  ? HAlign::Block  : HAlign::Left;
      const QByteArray v = a.Raw("VAlign");
      m->VertAlign = v == "vaCenter" ? VAlign::Center : v == "vaBottom" ? VAlign::Bottom : VAlign::Top;
      m->WordWrap = a.Bool("WordWrap", true);
      m->AutoWidth = a.Bool("AutoWidth", false);
      m->GapX = a.Number("GapX", 2);
      m->GapY = a.Number("GapY", 1);
      m->LineSpacing = a.Number("LineSpacing", 2);
      m->Rotation = a.Number("Rotation", 0);
      m->Clipped = a.Bool("Clipped", true);
      m->Border = ReadFrame(a);
      m->Fill = ReadFill(a);
      m->DisplayFormatKind = a.Text("DisplayFormat.Kind");
      m->DisplayFormatStr = a.Text("DisplayFormat.FormatStr");
      a.Raw("DisplayFormat.DecimalSeparator");
      view = std::move(m);
    } else if (e.Name == "TfrxPictureView") {
      auto p = std::make_unique<PictureView>();
      p->Center = a.Bool("Center", false);
      p->KeepAspectRatio = a.Bool("KeepAspectRatio", true);
      p->Stretched = a.Bool("Stretched", true);
      p->Border = ReadFrame(a);
      p->Fill = ReadFill(a);
      if (a.Has("Picture.PropData")) {
        const QByteArray image = PictureBytes(FromHex(a.Raw("Picture.PropData")));
        if (!image.isEmpty() && !p->SetImageData(image)) Warn(e.Line, "the picture of " + a.Text("Name").toStdString() + " cannot be decoded");
      }
      view = std::move(p);
    } else if (e.Name == "TfrxRichView") {
      auto r = std::make_unique<RichView>();
      r->GapX = a.Number("GapX", 2);
      r->GapY = a.Number("GapY", 1);
      r->Border = ReadFrame(a);
      r->Fill = ReadFill(a);
      if (a.Has("PropData")) {
        const QByteArray blob = FromHex(a.Raw("PropData"));
        const qsizetype start = blob.indexOf("{\\rtf");
        if (start >= 0) {
          qsizetype end = blob.indexOf('\0', start);
          ReadRtf(blob.mid(start, end < 0 ? -1 : end - start), *r);
        }
      }
      view = std::move(r);
    } else if (e.Name == "TfrxLineView") {
      auto l = std::make_unique<LineView>();
      l->Diagonal = a.Bool("Diagonal", false);
      l->Border = ReadFrame(a);
      view = std::move(l);
    } else if (e.Name == "TfrxShapeView") {
      auto s = std::make_unique<ShapeView>();
      const QByteArray k = a.Raw("Shape");
      s->Shape = k == "skRoundRectangle" ? ShapeKind::RoundRectangle
               : k == "skEllipse"        ? ShapeKind::Ellipse
               : k == "skTriangle"       ? ShapeKind::Triangle
               : k == "skDiamond"        ? ShapeKind::Diamond
               : k == "skDiagonal1"      ? ShapeKind::Diagonal1
               : k == "skDiagonal2"      ? ShapeKind::Diagonal2
                                         : ShapeKind::Rectangle;
      s->Border = ReadFrame(a);
      s->Fill = ReadFill(a);
      view = std::move(s);
    } else {
      view = std::make_unique<UnknownView>(cls);
      ReadGeometry(a, *view);
      if (!quiet) {
        Warn(e.Line, "element <" + e.Name.toStdString() + "> " + view->Name.toStdString() + " is not drawn");
      }
      for (const auto& child : e.Children) view->Children.push_back(ReadView(*child, parentFont, true));
      return view;
    }
    ReadGeometry(a, *view);
    Finish(a, "view");
    for (const auto& child : e.Children) view->Children.push_back(ReadView(*child, parentFont, quiet));
    return view;
  }

  // The image file bytes inside a Picture.PropData blob: "Data", a length, the class name, and for
  // every class but PNG a 4-byte size before the image.
  static QByteArray PictureBytes(const QByteArray& blob) {
    qsizetype p = blob.indexOf("Data");
    if (p < 0) return {};
    p += 4;
    if (p < blob.size() && blob[p] == 0x0A) ++p;
    p += 4;  // length of what follows
    if (p >= blob.size()) return {};
    const int nameLength = uchar(blob[p]);
    const QByteArray cls = blob.mid(p + 1, nameLength);
    p += 1 + nameLength;
    QByteArray rest = blob.mid(p);
    const bool direct = rest.startsWith("\x89PNG") || cls.contains("PNG");
    if (!direct && rest.size() >= 4) {
      const quint32 size = quint32(uchar(rest[0])) | quint32(uchar(rest[1])) << 8 | quint32(uchar(rest[2])) << 16 |
                           quint32(uchar(rest[3])) << 24;
      if (size <= quint32(rest.size() - 4)) rest = rest.mid(4, size);
    }
    return rest;
  }

  QString fileName_;
  std::vector<std::string>* warnings_;
  std::map<QByteArray, std::pair<int, int>> unknownAttributes_;  // name -> first line, count
};

}  // namespace

Report ReadTemplate(const QByteArray& bytes, const QString& fileName, std::vector<std::string>* warnings) {
  return Reader(fileName, warnings).Run(bytes);
}

Report ReadTemplateFile(const QString& path, std::vector<std::string>* warnings) {
  const std::string name = path.toStdString();
  const QByteArray native = QFile::encodeName(path);
  const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw rp::FileError(name, rp::FileErrorMessage("无法打开文件", name, errno));
  QByteArray bytes;
  struct stat info {};
  int err = 0;
  if (fstat(fd, &info) != 0) {
    err = errno;
  } else if (S_ISDIR(info.st_mode)) {
    err = EISDIR;
  } else {
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) { err = errno; break; }
      if (n == 0) break;
      bytes.append(buffer, n);
    }
  }
  ::close(fd);
  if (err) throw rp::FileError(name, rp::FileErrorMessage("无法读取文件", name, err));
  return ReadTemplate(bytes, path, warnings);
}

bool LoadReportFile(Report& report, const QString& path, std::vector<std::string>* warnings) {
  report.Clear();
  if (!QFileInfo::exists(path)) return false;
  report = ReadTemplateFile(path, warnings);
  return true;
}

}  // namespace report
