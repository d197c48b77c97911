#pragma once
// The body of a benchmark program's main(): the offscreen platform, the fonts the templates ask
// for, then every benchmark of the program. `App` is QGuiApplication or QApplication.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QTemporaryDir>

#include "form/fonts.h"

template <typename App>
int RunBenchmarksWith(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir recovery;  // forms the windows keep for recovery stay out of the user's folder
  qputenv("ROSTERPAD_RECOVERY_DIR", recovery.path().toLocal8Bit());
  App app(argc, argv);
  report::InstallFontSubstitutions();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
