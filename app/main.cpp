// rosterpad: the windowed editor. Start-up: application title, Qt's Chinese texts, fonts, the
// splash step, the main window, and the document named on the command line once it is shown.

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QStyleFactory>
#include <QTimer>

#include <memory>

#include "app/start_folder.h"
#include "editor/chinese_translations.h"
#include "editor/mainwindow/main_form.h"
#include "editor/mainwindow/splash_form.h"
#include "form/fonts.h"
#include "form/program_paths.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // A form named on the command line, as an absolute path before the working folder may change.
  const QStringList args = QApplication::arguments();
  const QString document = args.size() > 1 ? QFileInfo(args.at(1)).absoluteFilePath() : QString();
  EnterProgramFolder();
  QApplication::setApplicationName(QStringLiteral("Rostersys"));
  QApplication::setApplicationDisplayName(QStringLiteral("Rostersys"));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  ui::InstallChineseTranslations(app);  // without the file Qt's dialogs stay English: not fatal
  report::InstallFontSubstitutions();

  // The splash step: "Splash.png" from the working folder stays on screen 2000 ms before the main
  // window is made (no picture: no splash, no message). ROSTERPAD_NO_SPLASH_WAIT skips the wait
  // (screenshots, tests).
  auto splash = std::make_unique<ui::TSplashForm>();
  splash->ShowCentred();
  if (qEnvironmentVariableIsEmpty("ROSTERPAD_NO_SPLASH_WAIT")) {
    QEventLoop wait;
    QTimer::singleShot(2000, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);  // the splash paints; nothing takes input
  }

  ui::TMainForm form(report::ProgramPaths::ForRunningProgram());
  splash->hide();
  splash.reset();
  form.show();

  if (!document.isEmpty()) {
    QTimer::singleShot(0, &form, [&form, document] { form.OpenFromCommandLine(document); });
  }
  return app.exec();
}
