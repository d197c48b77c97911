#include "cli/console.h"

#include <fcntl.h>
#include <io.h>
#include <shlobj.h>
#include <windows.h>

#include <QDir>
#include <QString>
#include <QtGlobal>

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
  if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) {
    PWSTR fonts = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Fonts, 0, nullptr, &fonts))) {
      qputenv("QT_QPA_FONTDIR", QDir::fromNativeSeparators(QString::fromWCharArray(fonts)).toLocal8Bit());
    }
    CoTaskMemFree(fonts);
  }
}

bool ErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace cli
