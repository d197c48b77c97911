// rosterpad-cli: the record and report engine without windows.

#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <exception>

#include "cli/cli_command.h"
#include "cli/console.h"
#include "core/io/printable_text.h"
#include "form/fonts.h"
#include "report/model/local_path.h"

namespace {

// Looked up by exact name, in this order; the fifth value is the exit status of a failed run, 2
// for check.
const cli::Command kCommands[] = {
    {"dump", "print an .LRM record as JSON", cli::kDumpHelp, cli::RunDump},
    {"import", "write an .LRM record from JSON", cli::kImportHelp, cli::RunImport},
    {"fill", "fill a form into its template and show what was written", cli::kFillHelp, cli::RunFill},
    {"render", "render a filled form to PDF or PNG", cli::kRenderHelp, cli::RunRender},
    {"batch", "render every form under a folder to PDF", cli::kBatchHelp, cli::RunBatch},
    {"roster", "list every form under a folder in one table (.xlsx or .csv)", cli::kRosterHelp, cli::RunRoster},
    {"check", "list what would go wrong when forms are printed", cli::kCheckHelp, cli::RunCheck, 2},
    {"template", "list or render a report template", cli::kTemplateHelp, cli::RunTemplate},
};

void PrintOverview(FILE* to) {
  std::fprintf(to, "usage: rosterpad-cli COMMAND [ARGS...]\n\ncommands:\n");
  // Names are padded to ten columns so the summaries line up.
  for (const auto& c : kCommands) std::fprintf(to, "  %-10s %s\n", c.name, c.summary);
  std::fprintf(to, "\n'rosterpad-cli COMMAND --help' describes one command.\n");
}

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform lets rendering run with no display; a platform already set in the
  // environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  cli::PrepareProcess();
  // The font folder is prepared before the application is built, and the substitutions are
  // installed after it.
  report::PrepareFontFolder();
  QGuiApplication app(argc, argv);
  report::InstallFontSubstitutions();

  QStringList args = cli::CommandArguments(argc, argv);
  // With no command the overview is an error on stderr with status 1; asked for with --help or -h
  // it goes to stdout with status 0.
  if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
    PrintOverview(args.isEmpty() ? stderr : stdout);
    return args.isEmpty() ? 1 : 0;
  }
  const QString name = args.takeFirst();
  for (const auto& c : kCommands) {
    if (name != QLatin1String(c.name)) continue;
    // A --help or -h anywhere after the command shows its help and runs nothing.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
      std::fputs(c.help, stdout);
      return 0;
    }
    try {
      return c.run(args);
    } catch (const cli::UsageError& e) {
      std::fprintf(stderr, "rosterpad-cli %s: %s\n%s", c.name, e.what(), c.help);
      return c.errorExit;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "rosterpad-cli %s: %s\n", c.name, e.what());
      return c.errorExit;
    }
  }
  // The name goes through PrintableText so odd bytes in it do not reach the terminal as they are.
  std::fprintf(stderr, "rosterpad-cli: unknown command '%s'\n", rp::PrintableText(report::LocalPath(name)).c_str());
  PrintOverview(stderr);
  return 1;
}
