#include "cli/console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QtGlobal>

#include "report/model/local_path.h"

namespace cli {

void PrepareProcess() {
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    // Qt wants a private runtime folder even without a display; make the one it would pick.
    QByteArray dir = "/tmp/runtime-" + QByteArray::number(getuid());
    mkdir(dir.constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", dir);
  }
}

QStringList CommandArguments(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << report::FromLocalPath(argv[i]);
  return args;
}

bool ErrorIsTerminal() { return isatty(2) == 1; }

}  // namespace cli
