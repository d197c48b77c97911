// Test entry for widget tests: a QApplication on the offscreen platform, with Qt's Chinese texts
// as the editor has them and settings in Qt's test folders.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "editor/chinese_translations.h"
#include "form/fonts.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);  // the dialogs' remembered folders stay out of the user's
  // Forms kept for recovery go to a folder of this run's own: a window a test tears down without
  // closing keeps its form, which no other test (and no later run) may be offered.
  QTemporaryDir recovery;
  qputenv("ROSTERPAD_RECOVERY_DIR", recovery.path().toLocal8Bit());
  QApplication app(argc, argv);
  report::InstallFontSubstitutions();
  ui::InstallChineseTranslations(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
