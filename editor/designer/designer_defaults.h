#pragma once
// What the designer makes new: objects with its default font (Arial 13 px, about 10 pt, not taken
// from the object that holds them), pages and reports in A4 portrait with 10 mm margins.

#include <QString>

#include <memory>

#include "report/model/report.h"

namespace ui {

// The font size of new memos: 13 px at 96 dpi, in points.
constexpr double kDesignerFontSize = 13 * 72.0 / 96.0;

// A new view of `kind` (Memo, Picture, Rich, Line or Shape) at 0,0 in its default size, without
// a name. Other kinds give nullptr.
std::unique_ptr<report::ReportObject> NewView(report::ObjectKind kind);

// The name prefix of new objects of `kind` ("Memo", "Picture", "Rich", "Line", "Shape", "Page").
QString NamePrefix(report::ObjectKind kind);

// A printable page: A4 (paper size 9), portrait, all four margins 10 mm, no objects.
std::unique_ptr<report::ReportPage> NewPage(const QString& name);

// A report of a data page "Data" and one new page "Page1".
report::Report NewReport();

// The kind of an object as the designer names it ("文本", "图片", ...).
QString KindText(report::ObjectKind kind);

}  // namespace ui
