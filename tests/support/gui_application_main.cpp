// Test entry for engine tests: a QGuiApplication (fonts, painting) without any window system.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "form/fonts.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  report::InstallFontSubstitutions();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
