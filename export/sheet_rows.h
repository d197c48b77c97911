#pragma once
// The row heights of a page's grid on a spreadsheet sheet: a spreadsheet clips what does not fit
// its cell, and sets no extra room between the lines of a cell.

#include <vector>

#include "export/page_cells.h"

namespace report {

struct FontSpec;

// A spreadsheet's line height (pt) for text in `font`: the height of a line of the family the page
// draws the font in, which the workbook names.
double SheetLineHeight(const FontSpec& font);

// The heights (pt) of the rows of `grid`: each its height on the page, raised where a memo or
// rich-text view of several lines (as the page lays its text out) needs more room for them
// (SheetLineHeight each, plus its line spacing and gaps); the room a view lacks goes to its
// last row.
std::vector<double> SheetRowHeights(const PageGrid& grid);

}  // namespace report
