#pragma once
// Which objects of a filled report do not hold their text: the one decision that the command-line
// fill report and the editor's overflow warnings share.

#include <QRectF>

#include <vector>

#include "form/fill/view_mode.h"
#include "report/model/report.h"

namespace report {

class RenderContext;

// An object whose text runs past its box where the page draws it.
struct TextOverflow {
  const ReportObject* Object = nullptr;  // in the report checked; valid while it is not changed
  int PageNumber = 0;                    // 1 for the first printable page
  QRectF Rect;                           // mm on the paper, as drawn (AutoWidth applied)
};

// The objects FillCurrentReport writes for `viewMode` (the first of each name, as the fill finds
// it) that a printable page shows and whose text does not fit their box when drawn: a memo whose
// lines run below its box, or past its width without word wrap (an AutoWidth memo measured at
// its widened width); the rich text when its last laid-out line ends below its box. In the order
// of FilledObjectNames; pictures and objects of other kinds never overflow. Needs the Qt
// application object (text is laid out on the 96-dpi device). Rich text is laid out through
// `context`, so that drawing the report with the same context lays it out once; without a context,
// a fresh one is used.
std::vector<TextOverflow> FindTextOverflows(const Report& report, ViewMode viewMode, RenderContext& context);
std::vector<TextOverflow> FindTextOverflows(const Report& report, ViewMode viewMode);

}  // namespace report
