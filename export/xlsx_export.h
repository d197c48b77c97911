#pragma once
// Export of built pages as a spreadsheet workbook (.xlsx).

#include <QString>

#include "core/io/atomic_file_writer.h"
#include "report/render/prepared_pages.h"

namespace report {

// Writes the pages to `path` as an .xlsx workbook, one sheet per page ("第1页", "第2页", ...), so
// that a spreadsheet prints each sheet as the page on its paper: the page's memos, rich-text views
// and pictures laid on its grid (SheetGrid, some texts a row per line), a view spanning several
// grid cells as a merged cell; frames as cell borders; texts with their alignment and word wrap in
// the family and size the page draws them in, which is also the workbook's default font; pictures
// over their cells at their size; column widths and row heights as the millimetres in whole pixels
// (96 per inch), rows raised where a text needs more lines than its rows hold (SheetRowHeights).
// The workbook is made in a temporary file and moves to `path` through the atomic writer only when
// it is complete. Raises rp::FileError naming `path` when there is no page or the workbook cannot
// be made or written; `path` is then left as it was.
void ExportXlsx(const PreparedPages& pages, const QString& path, const rp::WriteRule& rule = rp::WriteRule());

}  // namespace report
