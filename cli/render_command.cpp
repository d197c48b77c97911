// rosterpad-cli render FILE.LRM --view front|back|register|both -o OUT.pdf|.png|.csv|.rtf|.xlsx [options]

#include <cerrno>
#include <cstdio>
#include <set>

#include "cli/cli_command.h"
#include "cli/fill_job.h"
#include "cli/run_outputs.h"
#include "core/io/file_reason.h"
#include "core/io/file_system_entries.h"
#include "core/io/printable_text.h"
#include "core/lrm_file.h"
#include "export/export_format.h"
#include "export/own_output.h"
#include "export/page_export.h"
#include "form/fill/fill_dispatch.h"
#include "form/roster/form_folder.h"
#include "form/template_loading.h"
#include "report/model/local_path.h"

namespace cli {

// The help text for render; the fill options' own help, ROSTERPAD_FILL_OPTIONS_HELP, is appended
// at its end.
const char kRenderHelp[] =
    "usage: rosterpad-cli render FILE.LRM --view front|back|register|both -o OUT [options]\n"
    "\n"
    "Fills the form as the editor does and renders the pages. 'both' is the front pages followed\n"
    "by the back pages in one document, as printing both sides builds them. The extension of OUT\n"
    "chooses the format: .pdf, .png, .csv (the texts row by row), .rtf (a word-processor document)\n"
    "or .xlsx (a workbook, one sheet per page). A PNG result of one page is OUT.png; several pages\n"
    "are OUT-1.png, OUT-2.png, ...; page files of an earlier run of the same name that this run\n"
    "does not write (OUT.png after several pages, OUT-3.png after two) are removed, each named,\n"
    "when this program made them (they carry its mark); other files of those names are left as\n"
    "they are, each named. OUT is never written through a symbolic link, nor over a file this\n"
    "run reads (the form, its photo, the settings).\n"
    "One warning line names the objects whose text does not fit their boxes (as 'fill' marks\n"
    "them 'overflow'); the result is still written and the exit status stays 0.\n"
    "\n"
    "options:\n"
    "  --view front|back|register|both\n"
    "  -o OUT                   the .pdf, .png, .csv, .rtf or .xlsx file to write\n"
    "  --dpi N                  resolution of PNG output (default 150)\n"
    "  --encoding utf8|gbk      character encoding of CSV output (default utf8)\n"
    "  --quiet                  no warning line for text that does not fit\n" ROSTERPAD_FILL_OPTIONS_HELP;

namespace {

// Removes the page files an earlier render to `out` left that this one did not write (`written`):
// OUT.png, and OUT-1.png, OUT-2.png, ... up to the first number with no file, each only when it is
// a page this program made; a user's file of such a name (or a link) is left as it is. Says each
// on stderr; a page of ours that cannot be removed is an error.
void RemoveEarlierPages(const QString& out, const QStringList& written, const RunInputs& inputs) {
  const std::string path = report::LocalPath(out);
  std::set<std::string> kept;
  for (const QString& w : written) kept.insert(report::LocalPath(w));
  // The suffix starts at the last dot after the last slash, so a dot in a folder name does not
  // count: '/tmp/v2.d/a.png' gives stem '/tmp/v2.d/a' and suffix '.png', and '/tmp/v2.d/a' has no
  // suffix, so its pages are '/tmp/v2.d/a-1' and so on.
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  const bool hasSuffix = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasSuffix ? path.substr(0, dot) : path;
  const std::string suffix = hasSuffix ? path.substr(dot) : std::string();
  std::vector<std::string> candidates{path};
  // Numbers are tried from 1 until a name is reported missing (ENOENT). A stat that fails in
  // another way still lists the name. With a-1, a-2 and a-3 on disk but no a-4, a-5 is never
  // looked at.
  for (int n = 1;; ++n) {
    const std::string page = stem + "-" + std::to_string(n) + suffix;
    if (rp::StatPath(page, false).error == ENOENT) break;
    candidates.push_back(page);
  }
  for (const std::string& page : candidates) {
    // The files this run just wrote are compared by their local path text and are never touched.
    if (kept.count(page)) continue;
    const rp::PathStatus status = rp::StatPath(page, false);
    // A name that cannot be stat'ed at this point is skipped without a message.
    if (status.error != 0) continue;
    // A page is kept if it is not a regular file, if it is one of the run's inputs, or if it lacks
    // the program's page mark; the kept page is named on stderr and the loop goes on.
    if (status.kind != rp::PathKind::Regular || inputs.Has(page) || !report::IsOwnPngPage(page)) {
      std::fprintf(stderr, "未删除 %s：它不是本程序生成的页面图像，保留原样\n", rp::PrintableText(page).c_str());
      continue;
    }
    // A page of ours that cannot be removed stops the run with a FileError carrying the errno
    // text.
    if (const int err = rp::RemoveFile(page)) {
      throw rp::FileError(page, rp::FileErrorMessage("无法删除上次输出的页面文件", page, err));
    }
    std::fprintf(stderr, "removed %s (a page of an earlier render)\n", rp::PrintableText(page).c_str());
  }
}

}  // namespace

int RunRender(const QStringList& arguments) {
  QStringList args = arguments;
  // TakeFillOptions reads the fill options, --view among them, before this loop handles the rest
  // of args.
  const FillOptions options = TakeFillOptions(args, true);
  QString out;
  double dpi = 150;
  report::CsvEncoding encoding = report::CsvEncoding::Utf8;
  QString input;
  bool quiet = false;
  for (int i = 0; i < args.size(); ++i) {
    // An option that comes last without its value fails the i + 1 test and falls through to the
    // 'unexpected argument' error.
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
    } else if (args[i] == QLatin1String("--quiet")) {
      quiet = true;
    } else if (!args[i].startsWith(QLatin1Char('-')) && input.isEmpty()) {
      input = args[i];
    } else {
      throw UsageError("unexpected argument '" + ShownPath(args[i]) + "'");
    }
  }
  if (!options.side) throw UsageError("--view is required");
  if (input.isEmpty() || out.isEmpty()) throw UsageError("expects FILE.LRM and -o OUT");
  // The format comes from OUT's extension alone; an unknown one gets a usage error that lists
  // every accepted extension.
  const report::ExportFormatInfo* format = report::ExportFormatOfPath(out);
  if (!format) {
    throw UsageError("-o takes a " +
                     report::ExportExtensionList(QStringLiteral(", "), QStringLiteral(" or ")).toStdString() +
                     " file name");
  }

  // What this run reads, which no output of it may replace.
  RunInputs inputs;
  // Add ignores empty paths and paths with no regular file behind them, so a form without a photo
  // or settings file is fine.
  inputs.Add(report::LocalPath(input));
  inputs.Add(rp::PhotoFileNameFor(report::LocalPath(input)));
  inputs.Add(report::LocalPath(options.photoPath));
  // Without --settings-style path the settings file read is Zolv.ini beside the program.
  inputs.Add(report::LocalPath(options.settingsPath.isEmpty() ? options.paths.ExePath + QStringLiteral("Zolv.ini")
                                                              : options.settingsPath));

  std::string overflow;
  // The form is filled before the outputs are checked, because the number of PNG files is known
  // only once the pages exist.
  const report::PreparedPages pages = BuildFilledPages(*options.side, LoadFillInputs(input, options), options, &overflow);
  if (format->Format == report::ExportFormat::Png) {
    // Every page file is checked before anything is written. Three pages check PngPagePath(out, 0,
    // 3), (out, 1, 3) and (out, 2, 3).
    for (int i = 0; i < pages.Count(); ++i) inputs.Refuse(report::LocalPath(report::PngPagePath(out, i, pages.Count())));
  } else {
    inputs.Refuse(report::LocalPath(out));
  }
  // An overflow only warns; the result is still written and the status stays 0.
  if (!overflow.empty() && !quiet) {
    std::fprintf(stderr, "warning: %s: text does not fit: %s\n", ShownPath(input).c_str(), overflow.c_str());
  }
  // The export replaces an existing OUT but refuses links, and it returns the files it wrote.
  const QStringList written = report::ExportPages(pages, out, format->Format, {dpi, encoding, OutputRule(true)});
  if (format->Format == report::ExportFormat::Png) {
    for (const QString& file : written) std::fprintf(stderr, "wrote %s\n", ShownPath(file).c_str());
    // Old pages are removed only after the new ones exist. `written` keeps the new pages out of
    // the removal.
    RemoveEarlierPages(out, written, inputs);
    return 0;
  }
  std::fprintf(stderr, "wrote %s (%d pages)\n", ShownPath(out).c_str(), pages.Count());
  return 0;
}

}  // namespace cli
