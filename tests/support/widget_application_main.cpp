// Test entry for widget tests: a QApplication on the offscreen platform, with Qt's Chinese texts
// as the editor has them and settings in Qt's test folders.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include "editor/chinese_translations.h"
#include "form/fonts.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);  // the dialogs' remembered folders stay out of the user's
  QApplication app(argc, argv);
  report::InstallFontSubstitutions();
  ui::InstallChineseTranslations(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
