/*
 * Builds the designer's starting content: new views of each drawable kind with default size and
 * font, new printable pages, a new two-page report, and the English name prefixes and Chinese kind
 * labels the designer shows. Sizes are written in millimetres and turned into the model's units by
 * MmToPx, so a default can be changed in mm without knowing that unit. No function reads the
 * report being edited; each result depends only on its arguments.
 */
#include "editor/designer/designer_defaults.h"

#include "report/model/line_view.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/report_page.h"
#include "report/model/rich_view.h"
#include "report/model/shape_view.h"

namespace ui {

// Each case builds the concrete type, sets only what differs from its constructor and moves it
// into `view`; for example, a memo comes out 25 × 5 mm with Arial at kDesignerFontSize (13 × 72 /
// 96 = 9.75).
std::unique_ptr<report::ReportObject> NewView(report::ObjectKind kind) {
  using report::MmToPx;
  std::unique_ptr<report::ReportObject> view;
  switch (kind) {
    case report::ObjectKind::Memo: {
      auto memo = std::make_unique<report::MemoView>();
      // Resetting to a fresh FontSpec first leaves Name and Size as the only settings that differ
      // from the default spec.
      memo->Font = report::FontSpec();
      memo->Font.Name = QStringLiteral("Arial");
      memo->Font.Size = kDesignerFontSize;
      memo->Width = MmToPx(25);
      memo->Height = MmToPx(5);
      view = std::move(memo);
      break;
    }
    case report::ObjectKind::Picture: {
      auto picture = std::make_unique<report::PictureView>();
      picture->Width = MmToPx(30);
      picture->Height = MmToPx(40);
      view = std::move(picture);
      break;
    }
    case report::ObjectKind::Rich: {
      auto rich = std::make_unique<report::RichView>();
      // Rich text takes its font through DefaultChar, not a Font field, so the same two settings
      // go there.
      rich->DefaultChar.FontName = QStringLiteral("Arial");
      rich->DefaultChar.Size = kDesignerFontSize;
      rich->Width = MmToPx(80);
      rich->Height = MmToPx(30);
      view = std::move(rich);
      break;
    }
    case report::ObjectKind::Line: {
      auto line = std::make_unique<report::LineView>();
      line->Width = MmToPx(50);
      // Zero height with a 50 mm width gives a horizontal line.
      line->Height = 0;
      view = std::move(line);
      break;
    }
    case report::ObjectKind::Shape: {
      auto shape = std::make_unique<report::ShapeView>();
      shape->Border.Typ = report::Frame::All;
      shape->Width = MmToPx(30);
      shape->Height = MmToPx(20);
      view = std::move(shape);
      break;
    }
    // Data, dialog, band and unknown kinds fall through, so `view` stays empty.
    default: break;
  }
  return view;
}

QString NamePrefix(report::ObjectKind kind) {
  switch (kind) {
    case report::ObjectKind::Memo: return QStringLiteral("Memo");
    case report::ObjectKind::Picture: return QStringLiteral("Picture");
    case report::ObjectKind::Rich: return QStringLiteral("Rich");
    case report::ObjectKind::Line: return QStringLiteral("Line");
    case report::ObjectKind::Shape: return QStringLiteral("Shape");
    case report::ObjectKind::Band: return QStringLiteral("Band");
    case report::ObjectKind::ReportPage: return QStringLiteral("Page");
    // DataPage, DialogPage and Unknown reach this and share the "Object" prefix.
    default: return QStringLiteral("Object");
  }
}

std::unique_ptr<report::ReportPage> NewPage(const QString& name) {
  // The kind passed here is what tells this page apart from the data page built in NewReport with
  // the same class.
  auto page = std::make_unique<report::ReportPage>(report::ObjectKind::ReportPage);
  page->Name = name;
  page->PaperSize = 9;
  page->PaperWidth = 210;
  page->PaperHeight = 297;
  page->PageOrientation = report::Orientation::Portrait;
  page->LeftMargin = page->RightMargin = page->TopMargin = page->BottomMargin = 10;
  return page;
}

report::Report NewReport() {
  report::Report report;
  // Pushed first, the data page sits at index 0, so Page1 is at index 1 of Pages.
  auto data = std::make_unique<report::ReportPage>(report::ObjectKind::DataPage);
  data->Name = QStringLiteral("Data");
  data->Width = data->Height = 1000;
  report.Pages.push_back(std::move(data));
  report.Pages.push_back(NewPage(QStringLiteral("Page1")));
  return report;
}

QString KindText(report::ObjectKind kind) {
  switch (kind) {
    case report::ObjectKind::DataPage: return QStringLiteral("数据页");
    case report::ObjectKind::ReportPage: return QStringLiteral("页面");
    case report::ObjectKind::DialogPage: return QStringLiteral("对话框页");
    case report::ObjectKind::Band: return QStringLiteral("带区");
    case report::ObjectKind::Memo: return QStringLiteral("文本");
    case report::ObjectKind::Picture: return QStringLiteral("图片");
    case report::ObjectKind::Rich: return QStringLiteral("富文本");
    case report::ObjectKind::Line: return QStringLiteral("线条");
    case report::ObjectKind::Shape: return QStringLiteral("图形");
    case report::ObjectKind::Unknown: return QStringLiteral("其他对象");
  }
  // Reached only for a value outside the listed enumerators.
  return QString();
}

}  // namespace ui
