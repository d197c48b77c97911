/*
 * Keeps the table of export formats and sends an export to its format's writer. The table's order
 * is also the order of ExportFormat and of the extension list. ExportPages returns the written
 * files: the path itself, or the PNG writer's list of pages.
 */
#include "export/export_format.h"

#include "export/page_export.h"
#include "export/rtf_export.h"
#include "export/xlsx_export.h"

namespace report {

const std::vector<ExportFormatInfo>& ExportFormats() {
  // Built on the first call and kept for the program's life, so ExportFormatOfPath can hand out
  // pointers into it.
  static const std::vector<ExportFormatInfo> formats = {
      {ExportFormat::Pdf, "pdf", "PDF 文件 (*.pdf)"},        {ExportFormat::Png, "png", "PNG 图像 (*.png)"},
      {ExportFormat::Csv, "csv", "CSV 文件 (*.csv)"},        {ExportFormat::Rtf, "rtf", "RTF 文档 (*.rtf)"},
      {ExportFormat::Xlsx, "xlsx", "Excel 工作簿 (*.xlsx)"},
  };
  return formats;
}

const ExportFormatInfo* ExportFormatOfPath(const QString& path) {
  for (const ExportFormatInfo& f : ExportFormats()) {
    // The dot is added so that a name merely ending in the letters, such as "mypdf", does not
    // match; the first matching entry wins.
    if (path.endsWith(QLatin1Char('.') + QLatin1String(f.Extension), Qt::CaseInsensitive)) return &f;
  }
  return nullptr;
}

QString ExportExtensionList(const QString& separator, const QString& lastSeparator) {
  QString list;
  const std::vector<ExportFormatInfo>& formats = ExportFormats();
  for (std::size_t i = 0; i < formats.size(); ++i) {
    // With five formats, `separator` goes before items 1 to 3 and `lastSeparator` before item 4,
    // since only i = 4 satisfies i + 1 == 5.
    if (i > 0) list += i + 1 == formats.size() ? lastSeparator : separator;
    list += QLatin1Char('.') + QLatin1String(formats[i].Extension);
  }
  return list;
}

QStringList ExportPages(const PreparedPages& pages, const QString& path, ExportFormat format,
                        const ExportOptions& options) {
  switch (format) {
    case ExportFormat::Pdf: {
      // PDF and PNG each get a RenderContext made for this one export.
      RenderContext fresh;
      ExportPdf(pages, path, fresh, options.Rule);
      break;
    }
    case ExportFormat::Png: {
      RenderContext fresh;
      return ExportPng(pages, path, options.Dpi, fresh, options.Rule);
    }
    case ExportFormat::Csv: ExportCsv(pages, path, options.Encoding, options.Rule); break;
    case ExportFormat::Rtf: ExportRtf(pages, path, options.Rule); break;
    case ExportFormat::Xlsx: ExportXlsx(pages, path, options.Rule); break;
  }
  return {path};
}

}  // namespace report
