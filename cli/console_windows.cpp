#include "cli/console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace cli {

namespace {

UINT consoleCodePage = 0;  // the console's output code page before this process, to give it back

void RestoreConsoleCodePage() { SetConsoleOutputCP(consoleCodePage); }

}  // namespace

void PrepareProcess() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // What the commands print is UTF-8; a console window shows it as such while this process runs.
  if (_isatty(_fileno(stdout)) || _isatty(_fileno(stderr))) {
    consoleCodePage = GetConsoleOutputCP();
    if (consoleCodePage != 0 && consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
      std::atexit(RestoreConsoleCodePage);
    }
  }
}

// argv holds the ANSI code page's names; Qt reads the UTF-16 command line instead.
QStringList CommandArguments(int /*argc*/, char** /*argv*/) {
  QStringList args = QCoreApplication::arguments();
  if (!args.isEmpty()) args.removeFirst();
  return args;
}

bool ErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace cli
