#pragma once
// The row heights of a page's grid on a spreadsheet sheet: a spreadsheet sets text in its own
// fonts, whose lines are higher than the page's, and clips what does not fit its cell.

#include <vector>

#include "export/page_cells.h"

namespace report {

// A spreadsheet's line height for text of a given size, as a multiple of the size: the fallback
// fonts for ideographs have lines up to this high.
constexpr double kSheetLineFactor = 1.45;

// The heights (pt) of the rows of `grid`: each its height on the page, raised where a memo or
// rich-text view of several lines (as the page lays its text out) needs more room for them
// (kSheetLineFactor times its font size each, plus its gaps); the room a view lacks goes to its
// last row.
std::vector<double> SheetRowHeights(const PageGrid& grid);

}  // namespace report
