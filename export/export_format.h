#pragma once
// The export formats of built pages, one table shared by the preview window's export command and
// rosterpad-cli render: each format's file extension, the filter the file dialog shows for it and
// the writer that makes its file(s).

#include <QString>
#include <QStringList>

#include <vector>

#include "core/io/atomic_file_writer.h"
#include "export/csv_export.h"
#include "report/render/prepared_pages.h"

namespace report {

enum class ExportFormat { Pdf, Png, Csv, Rtf, Xlsx };

struct ExportFormatInfo {
  ExportFormat Format;
  const char* Extension;  // without the dot, lower case: "pdf"
  const char* Filter;     // UTF-8, the file dialog's filter: "PDF 文件 (*.pdf)"
};

// Every format, in the order of ExportFormat.
const std::vector<ExportFormatInfo>& ExportFormats();

// The format whose extension ends the file name of `path` (any case); null for any other name.
const ExportFormatInfo* ExportFormatOfPath(const QString& path);

// The extensions, each with its dot, joined by `separator` and the last by `lastSeparator`:
// ".pdf, .png, .csv, .rtf or .xlsx".
QString ExportExtensionList(const QString& separator, const QString& lastSeparator);

// What the writers of some formats take: PNG's resolution (10 to 1200), CSV's encoding.
struct ExportOptions {
  double Dpi = 150;
  CsvEncoding Encoding = CsvEncoding::Utf8;
  rp::WriteRule Rule;  // what the write may do to a file or link already at the path
};

// Writes `pages` to `path` in `format` with that format's writer and returns the files written:
// `path` itself, or for PNG one file per page as ExportPng names them. Errors as the writer raises
// them (they name the file).
QStringList ExportPages(const PreparedPages& pages, const QString& path, ExportFormat format,
                        const ExportOptions& options);

}  // namespace report
