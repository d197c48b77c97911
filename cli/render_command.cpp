// rosterpad-cli render FILE.LRM --view front|back|register|both -o OUT.pdf|.png|.csv|.rtf|.xlsx [options]

#include <cstdio>

#include "cli/cli_command.h"
#include "cli/fill_job.h"
#include "core/io/printable_text.h"
#include "export/csv_export.h"
#include "export/page_export.h"
#include "export/rtf_export.h"
#include "export/xlsx_export.h"

namespace cli {

const char kRenderHelp[] =
    "usage: rosterpad-cli render FILE.LRM --view front|back|register|both -o OUT [options]\n"
    "\n"
    "Fills the form as the editor does and renders the pages. 'both' is the front pages followed\n"
    "by the back pages in one document, as printing both sides builds them. The extension of OUT\n"
    "chooses the format: .pdf, .png, .csv (the texts row by row), .rtf (a word-processor document)\n"
    "or .xlsx (a workbook, one sheet per page). A PNG result of one page is OUT.png; several pages\n"
    "are OUT-1.png, OUT-2.png, ...\n"
    "\n"
    "options:\n"
    "  --view front|back|register|both\n"
    "  -o OUT                   the .pdf, .png, .csv, .rtf or .xlsx file to write\n"
    "  --dpi N                  resolution of PNG output (default 150)\n"
    "  --encoding utf8|gbk      character encoding of CSV output (default utf8)\n" ROSTERPAD_FILL_OPTIONS_HELP;

namespace {

enum class Format { Pdf, Png, Csv, Rtf, Xlsx };

// The format named by the extension of `out`; a UsageError for any other.
Format FormatOf(const QString& out) {
  const struct {
    const char* extension;
    Format format;
  } kFormats[] = {{".pdf", Format::Pdf}, {".png", Format::Png}, {".csv", Format::Csv}, {".rtf", Format::Rtf},
                  {".xlsx", Format::Xlsx}};
  for (const auto& f : kFormats) {
    if (out.endsWith(QLatin1String(f.extension), Qt::CaseInsensitive)) return f.format;
  }
  throw UsageError("-o takes a .pdf, .png, .csv, .rtf or .xlsx file name");
}

}  // namespace

int RunRender(const QStringList& arguments) {
  QStringList args = arguments;
  const FillOptions options = TakeFillOptions(args, true);
  QString out;
  double dpi = 150;
  report::CsvEncoding encoding = report::CsvEncoding::Utf8;
  QString input;
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("-o") && i + 1 < args.size()) {
      out = args[++i];
    } else if (args[i] == QLatin1String("--dpi") && i + 1 < args.size()) {
      bool ok = false;
      dpi = args[++i].toDouble(&ok);
      if (!ok || dpi < 10 || dpi > 1200) throw UsageError("--dpi needs a number from 10 to 1200");
    } else if (args[i] == QLatin1String("--encoding") && i + 1 < args.size()) {
      const QString name = args[++i].toLower();
      if (name == QLatin1String("utf8") || name == QLatin1String("utf-8")) encoding = report::CsvEncoding::Utf8;
      else if (name == QLatin1String("gbk")) encoding = report::CsvEncoding::Gbk;
      else throw UsageError("--encoding takes utf8 or gbk");
    } else if (!args[i].startsWith(QLatin1Char('-')) && input.isEmpty()) {
      input = args[i];
    } else {
      throw UsageError("unexpected argument '" + args[i].toStdString() + "'");
    }
  }
  if (!options.side) throw UsageError("--view is required");
  if (input.isEmpty() || out.isEmpty()) throw UsageError("expects FILE.LRM and -o OUT");
  const Format format = FormatOf(out);

  const report::PreparedPages pages = BuildFilledPages(*options.side, LoadFillInputs(input, options), options);
  switch (format) {
    case Format::Png:
      for (const QString& written : report::ExportPng(pages, out, dpi)) {
        std::fprintf(stderr, "wrote %s\n", rp::PrintableText(written.toStdString()).c_str());
      }
      return 0;
    case Format::Pdf: report::ExportPdf(pages, out); break;
    case Format::Csv: report::ExportCsv(pages, out, encoding); break;
    case Format::Rtf: report::ExportRtf(pages, out); break;
    case Format::Xlsx: report::ExportXlsx(pages, out); break;
  }
  std::fprintf(stderr, "wrote %s (%d pages)\n", rp::PrintableText(out.toStdString()).c_str(), pages.Count());
  return 0;
}

}  // namespace cli
