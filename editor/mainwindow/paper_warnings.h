#pragma once
// The warnings of what a filled side of the form will not print as typed, gathered the same way
// for the main window's previews and for the print-both window: the cells whose text overflows
// (marked on the pages and named in the status line) and the notes after them (misread
// year-months, family members beyond the rows the page prints).

#include <QStringList>

#include <string>
#include <vector>

#include "core/rmspb_record.h"
#include "editor/preview/preview_control.h"
#include "form/fill/view_mode.h"
#include "report/model/report.h"

namespace ui {

// An overflowing object, and the record field whose editor changes it.
struct OverflowTarget {
  std::string object;  // the overflowing object's name
  std::string field;   // the record field it shows, or empty
};

struct OverflowList {
  std::vector<TOverflowMark> marks;  // page indexes from the first page index given
  QStringList captions;              // UTF-8 names of the cells, in the order of the marks
  std::vector<OverflowTarget> targets;
};

// The overflowing cells of `filled` (filled for `viewMode` from `record`), whose first page is
// page `firstPageIndex` (0-based) of the pages shown.
OverflowList ListTextOverflows(const report::Report& filled, report::ViewMode viewMode,
                               const rp::TRmspbRecord& record, int firstPageIndex);

struct FilledSide {
  const report::Report* report = nullptr;
  report::ViewMode viewMode = report::ViewMode::Front;
};

// The notes of the status line for `record` printed on `sides`: each misread year-month, then for
// the back page and the registration sheet the family members it has no row for.
QStringList PrintNotes(const rp::TRmspbRecord& record, const std::vector<FilledSide>& sides);

}  // namespace ui
