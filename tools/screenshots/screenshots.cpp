// Makes the screenshots of the user guide: the main window on a sample form, each editing tab and
// each preview, saved as PNG files.
// usage: rosterpad-screenshots PROGRAM_FOLDER FORM.LRM OUTPUT_FOLDER

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

#include "editor/mainwindow/main_form.h"
#include "form/fonts.h"

namespace {

bool Save(QWidget& window, const QString& folder, const char* name) {
  QApplication::processEvents();
  QTest::qWait(200);
  const QString path = folder + QLatin1Char('/') + QLatin1String(name);
  const bool ok = window.grab().save(path);
  std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "FAILED", path.toUtf8().constData());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  report::InstallFontSubstitutions();
  const QStringList args = QApplication::arguments();
  if (args.size() != 4) {
    std::fprintf(stderr, "usage: rosterpad-screenshots PROGRAM_FOLDER FORM.LRM OUTPUT_FOLDER\n");
    return 1;
  }
  QDir().mkpath(args[3]);
  ui::TMainForm form(report::ProgramPaths::ForFolder(args[1]));
  form.setGeometry(0, 0, 1366, 768);
  form.show();
  QTest::qWaitForWindowExposed(&form);
  form.OpenFromCommandLine(QFileInfo(args[2]).absoluteFilePath());

  auto* editingTabs = form.findChild<QTabWidget*>(QStringLiteral("bsSkinPageControlEdit"));
  auto* mainTabs = form.findChild<QTabWidget*>(QStringLiteral("bsSkinPageControl1"));
  bool ok = true;
  editingTabs->setCurrentIndex(0);
  ok &= Save(form, args[3], "edit-front.png");
  editingTabs->setCurrentIndex(1);
  ok &= Save(form, args[3], "edit-back.png");
  const char* previews[] = {"preview-front.png", "preview-back.png", "preview-register.png"};
  for (int tab = 1; tab <= 3; ++tab) {
    mainTabs->setCurrentIndex(tab);
    ok &= Save(form, args[3], previews[tab - 1]);
  }
  mainTabs->setCurrentIndex(0);
  form.Document().FDataChanged = false;
  form.Document().FPhotoChanged = false;
  return ok ? 0 : 1;
}
