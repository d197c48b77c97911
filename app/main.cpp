// rosterpad: the windowed editor. Start-up: application title, fonts, the splash step, the main
// window, and the document named on the command line once the window is shown.

#include <QApplication>
#include <QFileInfo>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>

#include "report/fonts.h"
#include "report/program_paths.h"
#include "ui/main_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Rostersys"));
  QApplication::setApplicationDisplayName(QStringLiteral("Rostersys"));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  report::InstallFontSubstitutions();

  // The splash step: the splash stays on screen 2000 ms before the main window is made.
  // ROSTERPAD_NO_SPLASH_WAIT skips the wait (screenshots, tests).
  if (qEnvironmentVariableIsEmpty("ROSTERPAD_NO_SPLASH_WAIT")) QThread::msleep(2000);

  ui::TMainForm form(report::ProgramPaths::ForRunningProgram());
  form.show();

  const QStringList args = QApplication::arguments();
  if (args.size() > 1) {
    const QString path = QFileInfo(args.at(1)).absoluteFilePath();
    QTimer::singleShot(0, &form, [&form, path] { form.OpenFromCommandLine(path); });
  }
  return app.exec();
}
