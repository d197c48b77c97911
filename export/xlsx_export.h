#pragma once
// Export of built pages as a spreadsheet workbook (.xlsx).

#include <QString>

#include "export/page_cells.h"
#include "report/render/prepared_pages.h"

namespace report {

// Writes the pages to `path` as an .xlsx workbook, one sheet per page ("第1页", "第2页", ...): the
// page's memos, rich-text views and pictures laid on its grid (SheetGrid), a view spanning several
// grid cells as a merged cell; frames as cell borders; texts with their alignment and word wrap, in
// the family and size the page draws them in; pictures placed over their cells; column widths and
// row heights as the millimetres (96 pixels per inch, whole pixels) so that a spreadsheet prints
// each sheet as the page, at its place on its paper. The workbook is made in a temporary file and moves to `path`
// through the atomic writer only when it is complete. Raises rp::FileError naming `path` when
// there is no page or the workbook cannot be made or written; `path` is then left as it was.
void ExportXlsx(const PreparedPages& pages, const QString& path);

// The grid a sheet lays `page` out on: its grid (BuildGrid) with a row for each line of a text the
// sheet shows line by line (a resume's hanging entries, a text inside a larger framed view, lines
// set further apart than a spreadsheet sets them) and columns where a hanging entry's dates and
// text start. It points into `page`, which must outlive it.
PageGrid SheetGrid(const PreparedPage& page);

}  // namespace report
