#pragma once
// Export of built pages as comma-separated values: the texts of the memos and rich-text views in
// reading order, one row per line of cells.

#include <QByteArray>
#include <QString>

#include "core/io/atomic_file_writer.h"
#include "report/render/prepared_pages.h"

namespace report {

enum class CsvEncoding { Utf8, Gbk };

// One field as the CSV files of this program hold it: line breaks become one space, other control
// characters are removed, and the field is quoted when it holds a comma or a double quote (doubled
// inside).
QString CsvField(const QString& text);

// The bytes of a CSV text: UTF-8 after a byte-order mark, or GBK. Raises rp::RosterpadError for
// GBK when the text holds a character GBK cannot hold (the message names it).
QByteArray EncodeCsvText(const QString& text, CsvEncoding encoding);

// The pages as CSV: for each page, one row per line of cells (cells whose top edges match), the
// cells ordered by their left edge, separated by ","; rows end with CR LF. A field is quoted only
// when it holds a comma or a double quote (doubled inside). Line breaks inside a text become one
// space and other control characters are removed, so every row is one line. UTF-8 output starts
// with a byte-order mark, which spreadsheet programs need to read it as UTF-8. Raises
// rp::RosterpadError when there is no page, or for GBK when a text holds a character GBK cannot
// hold (the message names it).
QByteArray RenderCsv(const PreparedPages& pages, CsvEncoding encoding);

// Writes RenderCsv to `path` through the atomic writer. Errors name the file; on error no file is
// left at `path` (an existing one stays as it was).
void ExportCsv(const PreparedPages& pages, const QString& path, CsvEncoding encoding,
               const rp::WriteRule& rule = rp::WriteRule());

}  // namespace report
