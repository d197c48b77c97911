// rosterpad-cli render FILE.LRM --view front|back|register|both -o OUT.pdf|OUT.png [options]

#include <cstdio>

#include "cli/cli_command.h"
#include "cli/fill_job.h"
#include "report/page_export.h"

namespace cli {

const char kRenderHelp[] =
    "usage: rosterpad-cli render FILE.LRM --view front|back|register|both -o OUT.pdf|OUT.png [options]\n"
    "\n"
    "Fills the form as the editor does and renders the pages. 'both' is the front pages followed\n"
    "by the back pages in one document, as printing both sides builds them. A PNG result of one\n"
    "page is OUT.png; several pages are OUT-1.png, OUT-2.png, ...\n"
    "\n"
    "options:\n"
    "  --view front|back|register|both\n"
    "  -o OUT                   the .pdf or .png file to write\n"
    "  --dpi N                  resolution of PNG output (default 150)\n" ROSTERPAD_FILL_OPTIONS_HELP;

int RunRender(const QStringList& arguments) {
  QStringList args = arguments;
  const FillOptions options = TakeFillOptions(args, true);
  QString out;
  double dpi = 150;
  QString input;
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("-o") && i + 1 < args.size()) {
      out = args[++i];
    } else if (args[i] == QLatin1String("--dpi") && i + 1 < args.size()) {
      bool ok = false;
      dpi = args[++i].toDouble(&ok);
      if (!ok || dpi < 10 || dpi > 1200) throw UsageError("--dpi needs a number from 10 to 1200");
    } else if (!args[i].startsWith(QLatin1Char('-')) && input.isEmpty()) {
      input = args[i];
    } else {
      throw UsageError("unexpected argument '" + args[i].toStdString() + "'");
    }
  }
  if (!options.side) throw UsageError("--view is required");
  if (input.isEmpty() || out.isEmpty()) throw UsageError("expects FILE.LRM and -o OUT.pdf|OUT.png");
  const bool pdf = out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
  if (!pdf && !out.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
    throw UsageError("-o takes a .pdf or .png file name");
  }

  const report::PreparedPages pages = BuildFilledPages(*options.side, LoadFillInputs(input, options), options);
  if (pdf) {
    report::ExportPdf(pages, out);
    std::fprintf(stderr, "wrote %s (%d pages)\n", out.toUtf8().constData(), pages.Count());
  } else {
    for (const QString& written : report::ExportPng(pages, out, dpi)) {
      std::fprintf(stderr, "wrote %s\n", written.toUtf8().constData());
    }
  }
  return 0;
}

}  // namespace cli
