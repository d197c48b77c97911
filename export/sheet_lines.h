#pragma once
// The texts of a page that a spreadsheet sheet shows line by line, a row per line, and the grid
// that gives those lines their rows: where a cell holding a whole text would not put its lines
// where the page draws them.

#include <QString>

#include <vector>

#include "export/page_cells.h"

namespace report {

// The room (px at 96 dpi) a spreadsheet leaves between a cell's left edge and a left-aligned text,
// and above a text aligned to the top.
constexpr double kCellTextLeftPx = 2;
constexpr double kCellTextTopPx = 2;

// One line of a text as the page lays it out, with the left edges (mm on the paper) of its cells:
// a line of a rich-text view starts its cell kCellTextLeftPx left of where the page draws its
// first character, a memo's line takes the memo's box and its alignment.
struct SheetLine {
  double TopMm = 0;  // the line's top on the paper
  double StartMm = 0;
  QString Lead;  // the dates of a hanging entry's first line
  QString Text;
  bool Whole = true;  // one cell from StartMm; else the dates from StartMm, the text from TextMm
  double TextMm = 0;
};

// A text a sheet shows line by line, each line in a row of its own at the line's place on the
// page, where a cell of the whole text would not put the lines where the page has them: a
// rich-text view whose paragraphs hang (the resume: dates, then the text, its wrapped lines under
// the text), whose entries' dates and text take cells of their own, since a spreadsheet has no
// hanging indent; a memo's text drawn inside a larger framed view; a memo whose lines the page
// sets apart by more than a spreadsheet would (its line spacing, over 1 mm in all).
struct LinedText {
  const ReportObject* Box = nullptr;  // the grid item's view
  double EndMm = 0;                   // where the lines' cells end
  std::vector<SheetLine> Lines;
};

// The texts of `grid` (a page's grid) that a sheet shows line by line: a rich-text view with a
// hanging paragraph, a memo whose text a larger view shows (GridItem::TextRect), a memo whose line
// spacing adds up to more than 1 mm; in the grid's order of items. Unrotated memos only.
std::vector<LinedText> LinedTexts(const PageGrid& grid);

// The grid a sheet lays `page` out on: its grid (BuildGrid) with a row starting at each line of
// its lined texts (kCellTextTopPx above the line) and columns where their lines' cells start. `lined`, when given,
// receives the lined texts. The grid points into `page`, which must outlive it.
PageGrid SheetGrid(const PreparedPage& page, std::vector<LinedText>* lined = nullptr);

}  // namespace report
