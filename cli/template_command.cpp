// rosterpad-cli template FILE.fr3 [--names] [-o OUT.pdf|OUT.png] [--dpi N]
// rosterpad-cli template --restore NAME [--data DIR]

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/json_text.h"
#include "cli/run_outputs.h"
#include "core/io/printable_text.h"
#include "export/page_export.h"
#include "form/program_paths.h"
#include "form/template_backup.h"
#include "report/fr3/template_reader.h"
#include "report/model/local_path.h"
#include "report/render/prepared_pages.h"

namespace cli {

const char kTemplateHelp[] =
    "usage: rosterpad-cli template FILE.fr3 [--names] [-o OUT.pdf|OUT.png] [--dpi N]\n"
    "       rosterpad-cli template --restore NAME [--data DIR]\n"
    "\n"
    "Reads a report template and shows what it holds; warnings about parts of the file that are\n"
    "skipped go to stderr.\n"
    "  --names     print every band and view of the printable pages as a JSON array of objects\n"
    "              {name, kind, page, x, y, w, h, visible}: page 1 is the first printable page,\n"
    "              x, y, w, h are millimetres on the paper (margins and band included).\n"
    "  -o OUT      render the template unfilled to OUT.pdf, or to OUT.png (one file per page:\n"
    "              OUT-1.png, OUT-2.png, ... when there are several pages), never through a\n"
    "              symbolic link.\n"
    "  --dpi N     resolution of PNG output (default 150).\n"
    "Without --names or -o, prints a one-line summary.\n"
    "\n"
    "  --restore NAME  bring back the shipped template NAME (RMSPBA_A4 or RMSPBA_A4.fr3) byte for\n"
    "              byte from the copy the designer kept before it first saved over it\n"
    "              (Data/原始模板/NAME beside the template); exits 1 when no copy was kept.\n"
    "              A symbolic link in the template's place is refused, never written through.\n"
    "  --data DIR  the folder of templates to restore in (default: the user's copy of the\n"
    "              program's template when there is one, else the program folder's Data/).\n";

namespace {

std::string Mm(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

// Restores the template `name` (".fr3" added when it has no extension) in `dataDir`, or among the
// program's templates when `dataDir` is empty.
int RestoreNamedTemplate(QString name, QString dataDir) {
  // A name that holds a folder separator is refused, so the restore stays inside the templates
  // folder.
  if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
    throw UsageError("--restore takes the name of a template, such as RMSPBA_A4, without a folder");
  }
  // 'RMSPBA_A4' becomes 'RMSPBA_A4.fr3'. A name with any dot keeps its own extension.
  if (!name.contains(QLatin1Char('.'))) name += QStringLiteral(".fr3");
  const report::ProgramPaths paths = report::ProgramPaths::ForRunningProgram();
  QString target, backup;
  // With --data, the backup is looked for right beside that folder's template. A backup path that
  // is not a file counts as no copy.
  if (!dataDir.isEmpty()) {
    if (!dataDir.endsWith(QLatin1Char('/'))) dataDir += QLatin1Char('/');
    target = dataDir + name;
    backup = report::TemplateBackupPath(target);
    if (!QFileInfo(backup).isFile()) backup.clear();
  } else {
    // Without --data, the program paths choose which template is read and where its kept copy
    // lies; an empty result means there is no copy.
    target = paths.SettingReadPath(QStringLiteral("Data/") + name);
    backup = report::BackupFor(paths, target);
  }
  if (backup.isEmpty()) {
    throw rp::RosterpadError("no kept copy of the shipped template " + ShownPath(name) + ": " +
                             ShownPath(report::TemplateBackupPath(target)) +
                             " does not exist (the designer keeps it before its first save); nothing was restored");
  }
  // The copy is restored only after a backup has been found, so a missing copy leaves the template
  // untouched.
  report::RestoreTemplate(backup, target);
  std::printf("restored %s from %s\n", ShownPath(target).c_str(), ShownPath(backup).c_str());
  return 0;
}

}  // namespace

int RunTemplate(const QStringList& args) {
  QString file, out, restore, dataDir;
  bool names = false, restoring = false;
  double dpi = 150;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--restore")) {
      if (++i >= args.size()) throw UsageError("--restore needs the name of a template");
      restore = args[i];
      restoring = true;
    } else if (a == QLatin1String("--data")) {
      if (++i >= args.size()) throw UsageError("--data needs a folder");
      // Backslashes become '/', so the separator test and the appended '/' in RestoreNamedTemplate
      // work on paths typed either way.
      dataDir = QDir::fromNativeSeparators(args[i]);
    } else if (a == QLatin1String("--names")) {
      names = true;
    } else if (a == QLatin1String("-o")) {
      if (++i >= args.size()) throw UsageError("-o needs a file name");
      out = args[i];
    } else if (a == QLatin1String("--dpi")) {
      bool ok = false;
      // When --dpi comes last, ok stays false and the same range error is raised.
      if (++i < args.size()) dpi = args[i].toDouble(&ok);
      if (!ok || dpi < 10 || dpi > 1200) throw UsageError("--dpi needs a number from 10 to 1200");
    } else if (a.startsWith(QLatin1Char('-'))) {
      throw UsageError("unknown option " + ShownPath(a));
    } else if (file.isEmpty()) {
      file = a;
    } else {
      throw UsageError("expects one template file");
    }
  }
  if (restoring) {
    // --restore works alone; a template file, --names or -o next to it is a usage error.
    if (!file.isEmpty() || names || !out.isEmpty()) throw UsageError("--restore takes no template file, --names or -o");
    return RestoreNamedTemplate(restore, dataDir);
  }
  if (!dataDir.isEmpty()) throw UsageError("--data goes with --restore");
  if (file.isEmpty()) throw UsageError("expects a template file");
  if (!out.isEmpty() && !out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) &&
      !out.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
    throw UsageError("-o takes a .pdf or .png file name");
  }

  std::vector<std::string> warnings;
  report::Report report;
  try {
    report = report::ReadTemplateFile(file, &warnings);
  } catch (const rp::RosterpadError& e) {
    std::string line = e.what();  // one line on the terminal; what the file holds shown by PrintableText
    // The reader's message may span lines. It is folded onto one line and made printable before it
    // is raised again.
    for (char& c : line) c = c == '\n' ? ' ' : c;
    throw rp::RosterpadError(rp::PrintableText(line));
  }
  for (const auto& w : warnings) {
    std::fprintf(stderr, "rosterpad-cli template: warning: %s\n", rp::PrintableText(w).c_str());
  }

  if (names) {
    std::string json = "[";
    bool first = true;
    for (const auto& placed : report::PlaceObjects(report)) {
      const report::ReportObject& o = *placed.Object;
      // `first` makes every object after the first start with ',' plus a newline. No objects give
      // '[]' plus a newline.
      json += first ? "\n" : ",\n";
      first = false;
      // Each object also carries its class name, in addition to the keys the help lists.
      json += "  {\"name\": " + JsonString(o.Name.toStdString()) + ", \"kind\": \"" + report::KindName(o.Kind()) +
              "\", \"class\": " + JsonString(o.ClassName.toStdString()) +
              ", \"page\": " + std::to_string(placed.PageNumber) + ", \"x\": " + Mm(placed.Rect.x()) +
              ", \"y\": " + Mm(placed.Rect.y()) + ", \"w\": " + Mm(placed.Rect.width()) +
              ", \"h\": " + Mm(placed.Rect.height()) + ", \"visible\": " + (placed.Shown ? "true" : "false") + "}";
    }
    json += first ? "]\n" : "\n]\n";
    std::fwrite(json.data(), 1, json.size(), stdout);
  }
  if (!out.isEmpty()) {
    // The pages are built from the template alone, with a default render context, so they show it
    // unfilled.
    const report::PreparedPages pages = report::BuildPages(report);
    report::RenderContext context;
    if (out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
      // Both exports replace an existing OUT but never write through a link. PNG names each page
      // file it returned.
      report::ExportPdf(pages, out, context, OutputRule(true));
      std::fprintf(stderr, "wrote %s (%d pages)\n", ShownPath(out).c_str(), pages.Count());
    } else {
      for (const QString& written : report::ExportPng(pages, out, dpi, context, OutputRule(true))) {
        std::fprintf(stderr, "wrote %s\n", ShownPath(written).c_str());
      }
    }
  }
  // The summary is printed only when neither --names nor -o asked for something else. It counts
  // printable pages, placed objects and warnings.
  if (!names && out.isEmpty()) {
    int printable = 0;
    for (const auto& page : report.Pages) printable += page->IsPrintable() ? 1 : 0;
    std::printf("%s: %d printable pages, %zu objects, %zu warnings\n", ShownPath(file).c_str(), printable,
                report::PlaceObjects(report).size(), warnings.size());
  }
  return 0;
}

}  // namespace cli
