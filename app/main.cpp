// rosterpad: the windowed editor. Start-up: application title, fonts, the main window.

#include <QApplication>

#include "report/fonts.h"
#include "report/program_paths.h"
#include "ui/main_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Rostersys"));
  QApplication::setApplicationDisplayName(QStringLiteral("Rostersys"));
  report::InstallFontSubstitutions();

  ui::TMainForm form(report::ProgramPaths::ForRunningProgram());
  form.show();
  return app.exec();
}
