#pragma once
// A roster (one header row, then one row per person) written as an .xlsx workbook or a CSV file.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

#include "core/io/atomic_file_writer.h"
#include "export/csv_export.h"

namespace report {

struct RosterSheet {
  QString Title;                  // the sheet name
  QStringList Header;             // the column titles
  std::vector<QStringList> Rows;  // texts, UTF-8; line breaks as CR LF or LF
  // Rows that hold a note rather than a person (a form that could not be read, with the reason):
  // their texts wrap within the columns the other rows make and never widen them.
  std::vector<std::size_t> NoteRows;
};

// Writes `sheet` to `path` as a workbook of one sheet: the header row in bold, repeated at the top
// of every printed page and frozen on screen; every cell framed; a cell holding a whole number
// (such as 序号) as a number; each column as wide as its longest line (wide characters count
// twice), at most 60 characters, longer texts wrapped; printed on A4 landscape, all columns on the
// width of one page. Made in a temporary file and moved to `path` through the atomic writer when
// complete. Raises rp::FileError naming `path` when it cannot be made or written.
// A cell can hold at most kLargestWorkbookCell characters: a longer text is cut to fit, ending in
// kCutCellMark, and the returned list has a line for it: "<the row's last cell>: <column title>
// 有 N 个字符，…已截断" (for the roster, the last cell is the form's file).
QStringList ExportRosterXlsx(const RosterSheet& sheet, const QString& path,
                             const rp::WriteRule& rule = rp::WriteRule());

constexpr int kLargestWorkbookCell = 32767;
inline constexpr char16_t kCutCellMark[] = u"…（已截断）";

// The sheet as CSV, the header first, written as the page CSV export writes its fields (CsvField,
// rows ending with CR LF, EncodeCsvText).
QByteArray RenderRosterCsv(const RosterSheet& sheet, CsvEncoding encoding);

// Writes RenderRosterCsv to `path` through the atomic writer; errors name the file.
void ExportRosterCsv(const RosterSheet& sheet, const QString& path, CsvEncoding encoding,
                     const rp::WriteRule& rule = rp::WriteRule());

}  // namespace report
