#pragma once
// Export of built pages as a spreadsheet workbook (.xlsx).

#include <QString>

#include "report/render/prepared_pages.h"

namespace report {

// Writes the pages to `path` as an .xlsx workbook, one sheet per page ("第1页", "第2页", ...): the
// page's memos, rich-text views and pictures laid on its grid (BuildGrid), a view spanning several
// grid cells as a merged cell; frames as cell borders; texts with their font, alignment and word
// wrap; pictures placed over their cells; column widths and row heights in proportion to the
// millimetres (96 pixels per inch). The workbook is made in a temporary file and moves to `path`
// through the atomic writer only when it is complete. Raises rp::FileError naming `path` when
// there is no page or the workbook cannot be made or written; `path` is then left as it was.
void ExportXlsx(const PreparedPages& pages, const QString& path);

}  // namespace report
