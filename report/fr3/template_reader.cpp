/*
 * Turns template XML into a Report. The root must be TfrxReport, and its children become one data
 * page plus report or dialog pages; pages hold bands and views, and bands hold views. Each object
 * is read through its kind's schema by ReadFields. A font is passed down from report to page to
 * band to view, so each level reads its fields against its parent's font. Attributes no schema
 * reads stay on the object as RawAttributes, and names that nothing interpreted are counted across
 * the file and reported once each at the end. Parse failures and out-of-range paper sizes throw
 * rp::RosterpadError with the file and line, while lesser problems only go to the optional
 * warnings list.
 */
#include "report/fr3/template_reader.h"

#include <map>

#include "core/io/file_bytes.h"
#include "core/io/file_system_entries.h"
#include "core/io/rosterpad_error.h"
#include "report/fr3/element_attributes.h"
#include "report/fr3/field_reader.h"
#include "report/fr3/xml_scanner.h"
#include "report/model/band.h"
#include "report/model/line_view.h"
#include "report/model/local_path.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/rich_view.h"
#include "report/model/shape_view.h"
#include "report/model/unknown_view.h"

namespace report {

namespace {

// An empty object for a view element: a known view class, or an UnknownView keeping the class.
std::unique_ptr<ReportObject> MakeView(const QByteArray& element) {
  // Both memo classes become a MemoView that keeps the element name it was read from.
  if (element == "TfrxMemoView" || element == "TfrxSysMemoView") return std::make_unique<MemoView>(DecodeValue(element));
  if (element == "TfrxPictureView") return std::make_unique<PictureView>();
  if (element == "TfrxRichView") return std::make_unique<RichView>();
  if (element == "TfrxLineView") return std::make_unique<LineView>();
  if (element == "TfrxShapeView") return std::make_unique<ShapeView>();
  // Any other element name, even one that is not a view class, becomes an UnknownView with its
  // class kept.
  return std::make_unique<UnknownView>(DecodeValue(element));
}

// Elements under the root that hold nothing a printed page shows.
bool IsSkippedRootChild(const QByteArray& name) {
  return name == "Datasets" || name == "Variables" || name == "Style" || name == "Styles" ||
         name == "TfrxDataSetItem";
}

class Reader {
 public:
  Reader(QString fileName, std::vector<std::string>* warnings) : fileName_(std::move(fileName)), warnings_(warnings) {}

  // The XML is parsed fully before any object is built, so a syntax error throws before anything
  // is read.
  Report Run(const QByteArray& bytes) {
    const std::unique_ptr<XmlElement> root = Parse(bytes);
    Report report;
    ReadRootAttributes(*root, report);
    const FontSpec reportFont;  // the kit's default: Arial, -13 px
    for (const auto& child : root->Children) {
      const QByteArray& name = child->Name;
      if (name == "TfrxDataPage") {
        ReadDataPage(*child, report);
      } else if (name == "TfrxReportPage" || name == "TfrxDialogPage") {
        report.Pages.push_back(ReadPage(*child, reportFont));
      } else if (!IsSkippedRootChild(name)) {
        // Elements under the root that are neither pages nor known skipped names are left out of
        // the report with a warning.
        Warn(child->Line, "element <" + name.toStdString() + "> is ignored");
      }
    }
    // Every report ends with a data page at Pages[0]; one is made empty when the file has none.
    if (report.Pages.empty() || report.Pages.front()->Kind() != ObjectKind::DataPage) {
      report.Pages.insert(report.Pages.begin(), std::make_unique<ReportPage>(ObjectKind::DataPage));
    }
    // One warning per attribute name, at the line where it first appeared, e.g. "attribute X is
    // ignored (3 times)".
    for (const auto& [attr, info] : unexpected_) {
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

  // Turns an XmlSyntaxError into a RosterpadError naming the file and the line.
  std::unique_ptr<XmlElement> Parse(const QByteArray& bytes) {
    try {
      return ParseXml(bytes);
    } catch (const XmlSyntaxError& e) {
      Fail(e.Line, QString::fromUtf8(e.Message));
    }
  }

  // The root's preview options; everything else on it (version, script, print options) is kept.
  void ReadRootAttributes(const XmlElement& root, Report& report) {
    ElementAttributes a(root, nullptr);
    // Inherited templates are refused whether the root is named "inherited" or only has a
    // ParentReport attribute.
    if (root.Name == "inherited" || a.Has("ParentReport")) {
      Fail(root.Line, QStringLiteral("the template inherits from the parent template '%1', which is not supported")
                          .arg(a.Text("ParentReport")));
    }
    if (root.Name != "TfrxReport") {
      Fail(root.Line, QStringLiteral("not a report template (root element <%1>)").arg(QString::fromUtf8(root.Name)));
    }
    // A missing zoom reads as 1, and a missing or unknown zoom mode as ZoomMode::Default.
    report.PreviewZoom = a.Number("PreviewOptions.Zoom", 1);
    report.PreviewZoomMode = ZoomMode(kZoomModeNames.Find(a.Raw("PreviewOptions.ZoomMode"), int(ZoomMode::Default)));
    report.RawAttributes = a.Kept();
    // A kept root attribute equal in both name and value to an entry of kRootDefaults is dropped
    // from RawAttributes; one with a different value stays.
    for (const RootDefault& d : kRootDefaults) {
      const RawAttribute written{QString::fromLatin1(d.Name), QString::fromLatin1(d.Value)};
      auto& kept = report.RawAttributes;
      kept.erase(std::remove(kept.begin(), kept.end(), written), kept.end());
    }
  }

  // Notes the attributes of `a` nobody interpreted and keeps them on `o`.
  void Finish(const ElementAttributes& a, ReportObject& o) {
    // Counts are kept per name for the whole file; the line recorded is that of the first element
    // that had the name.
    for (const QByteArray& name : a.Unexpected()) {
      auto it = unexpected_.find(name);
      if (it == unexpected_.end()) unexpected_[name] = {a.Line(), 1};
      else ++it->second.second;
    }
    o.RawAttributes = a.Kept();
  }

  void ReadDataPage(const XmlElement& e, Report& report) {
    // Only the first data page is read; it goes to the front of Pages, even when report pages came
    // before it in the file.
    if (!report.Pages.empty() && report.Pages.front()->Kind() == ObjectKind::DataPage) {
      Warn(e.Line, "a second data page is ignored");
      return;
    }
    auto page = std::make_unique<ReportPage>(ObjectKind::DataPage);
    ElementAttributes a(e, nullptr);
    ReadFields(a, SchemaFor(page->Kind()), *page, FontSpec());
    Finish(a, *page);
    report.Pages.insert(report.Pages.begin(), std::move(page));
  }

  // A page's or band's own font is only passed on to what it holds: read it, and keep it as read.
  FontSpec PassedOnFont(ElementAttributes& a, const FontSpec& inherited) {
    a.SetPeeking(true);
    const FontSpec font = ReadFont(a, inherited);
    a.SetPeeking(false);
    return font;
  }

  std::unique_ptr<ReportPage> ReadPage(const XmlElement& e, const FontSpec& reportFont) {
    const bool dialog = e.Name == "TfrxDialogPage";
    auto page = std::make_unique<ReportPage>(dialog ? ObjectKind::DialogPage : ObjectKind::ReportPage);
    ElementAttributes a(e, warnings_);
    ReadFields(a, SchemaFor(page->Kind()), *page, reportFont);
    // The negated test also catches NaN; a missing size reads as not positive, so the page becomes
    // 210 by 297 mm.
    if (!(page->PaperWidth > 0) || !(page->PaperHeight > 0)) {
      Warn(e.Line, "page " + page->Name.toStdString() + " has no paper size; A4 is used");
      page->PaperWidth = 210;
      page->PaperHeight = 297;
    }
    // A size no printer takes would be drawn as a page of no width or of endless length.
    for (const auto& [name, size] : {std::pair{"PaperWidth", page->PaperWidth}, std::pair{"PaperHeight", page->PaperHeight}}) {
      if (size < kSmallestPaperMm || size > kLargestPaperMm) {
        Fail(e.Line, QStringLiteral("%1=\"%2\"：纸张的宽和高应在 %3 到 %4 毫米之间")
                         .arg(QLatin1String(name), QString::number(size, 'g', 6))
                         .arg(kSmallestPaperMm)
                         .arg(kLargestPaperMm));
      }
    }
    // The page font is read after the page's own fields and before Finish takes the kept and
    // unexpected attributes.
    const FontSpec pageFont = PassedOnFont(a, reportFont);
    Finish(a, *page);
    for (const auto& child : e.Children) {
      // On dialog pages every child is read as a view, even one with a band class name.
      if (!dialog && Band::IsBandClass(DecodeValue(child->Name))) {
        page->Children.push_back(ReadBand(*child, pageFont));
      } else {
        page->Children.push_back(ReadView(*child, pageFont, dialog));
      }
    }
    return page;
  }

  std::unique_ptr<Band> ReadBand(const XmlElement& e, const FontSpec& pageFont) {
    auto band = std::make_unique<Band>(DecodeValue(e.Name));
    ElementAttributes a(e, warnings_);
    ReadFields(a, SchemaFor(band->Kind()), *band, pageFont);
    const FontSpec bandFont = PassedOnFont(a, pageFont);
    Finish(a, *band);
    for (const auto& child : e.Children) band->Children.push_back(ReadView(*child, bandFont, false));
    return band;
  }

  // A view and what it holds. Objects of classes the engine does not draw keep their attributes and
  // are reported unless `quiet` (on dialog pages and inside other unknown objects).
  std::unique_ptr<ReportObject> ReadView(const XmlElement& e, const FontSpec& parentFont, bool quiet) {
    std::unique_ptr<ReportObject> view = MakeView(e.Name);
    ElementAttributes a(e, warnings_);
    ReadFields(a, SchemaFor(view->Kind()), *view, parentFont);
    // An unknown view keeps its raw attributes, but they are not counted as unexpected, and its
    // children are read quietly.
    const bool unknown = view->Kind() == ObjectKind::Unknown;
    if (!unknown) {
      Finish(a, *view);
    } else {
      view->RawAttributes = a.Kept();
      if (!quiet) Warn(e.Line, "element <" + e.Name.toStdString() + "> " + view->Name.toStdString() + " is not drawn");
    }
    // Children of a view get the parent's font, not one read from the view itself.
    for (const auto& child : e.Children) view->Children.push_back(ReadView(*child, parentFont, quiet || unknown));
    return view;
  }

  QString fileName_;
  std::vector<std::string>* warnings_;
  std::map<QByteArray, std::pair<int, int>> unexpected_;  // name -> first line, count
};

}  // namespace


Report ReadTemplate(const QByteArray& bytes, const QString& fileName, std::vector<std::string>* warnings) {
  return Reader(fileName, warnings).Run(bytes);
}

Report ReadTemplateFile(const QString& path, std::vector<std::string>* warnings) {
  // The file is read up to rp::kTemplateFileLimit, and the path is used as the file name in error
  // messages.
  return ReadTemplate(QByteArray::fromStdString(rp::ReadFileBytes(LocalPath(path), rp::kTemplateFileLimit)), path, warnings);
}

bool LoadReportFile(Report& report, const QString& path, std::vector<std::string>* warnings) {
  // The report is cleared first, so it stays empty when the file is missing or when reading
  // throws.
  report.Clear();
  // By the bytes of the name: a folder of templates named in GBK is as much there as any.
  if (rp::StatPath(LocalPath(path), true).kind == rp::PathKind::Missing) return false;
  report = ReadTemplateFile(path, warnings);
  return true;
}

}  // namespace report
