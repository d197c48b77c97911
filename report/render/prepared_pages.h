#pragma once
// Built pages: an immutable snapshot of a report's printable pages, with every view at its absolute
// place on the paper. Later changes to the report do not reach pages built before them.

#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

#include "report/model/report.h"

namespace report {

struct PreparedView {
  std::shared_ptr<const ReportObject> Object;  // a copy of the view as it was at the build
  QRectF Rect;                                 // mm on the paper (AutoWidth applied)
  // Drawn the same on every form filled from the same template: a memo, line or shape that the fill
  // left as the template has it (set by AppendPages given the template).
  bool Static = false;
};

struct PreparedPage {
  QString Name;
  double PaperWidth = 210, PaperHeight = 297;  // mm, final (landscape already applied)
  report::Orientation PageOrientation = Orientation::Portrait;
  double LeftMargin = 0, RightMargin = 0, TopMargin = 0, BottomMargin = 0;
  std::vector<PreparedView> Views;  // in drawing order
};

struct PreparedPages {
  std::vector<PreparedPage> Pages;
  int Count() const { return static_cast<int>(Pages.size()); }
};

// The printable pages of `report`, one built page per template page. Bands are laid out once each:
// report title, page header, then the other bands by their Top; a page footer at the bottom of the
// printable area; an overlay at the top of it. Views directly on a page are placed relative to the
// margins. Invisible objects are left out. A report without printable pages gives no pages.
PreparedPages BuildPages(const Report& report);

// Where an object of a printable page lands on the paper.
struct PlacedObject {
  const ReportObject* Object = nullptr;  // a band or a view of `report`
  int PageNumber = 0;                    // 1 for the first printable page
  QRectF Rect;                           // mm on the paper, margins and band included
  bool Shown = true;                     // false when it or what holds it is invisible
};

// Every band and view of the printable pages of `report`, laid out as BuildPages lays them out,
// invisible ones included (marked). AutoWidth is not applied here. The pointers stay valid while
// `report` is not changed.
std::vector<PlacedObject> PlaceObjects(const Report& report);

// Where `view`, placed at `placed` (mm on the paper), is drawn: an AutoWidth memo takes the width
// of its text, keeping its left edge, its centre or its right edge by its alignment; any other
// view keeps `placed`.
QRectF DrawnRect(const ReportObject& view, const QRectF& placed);

// Appends the pages of `report` after those already in `pages`.
void AppendPages(PreparedPages& pages, const Report& report);
// As AppendPages, for `report` filled from `filledFrom`: the memos, lines and shapes that are shown
// and valued as in the template are marked Static.
void AppendPages(PreparedPages& pages, const Report& report, const Report& filledFrom);

}  // namespace report
