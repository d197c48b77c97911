// Switching the main window to the front-page preview with the full sample open.
// Targets (median of the repetitions):
//   BM_SwitchToFrontPreviewFullBuild  at most 50 ms per switch: collect, fill, build, first paint
//   BM_SwitchToFrontPreviewRefresh    at most 50 ms per switch: collect, fill, rebuild, paint
//   BM_RepaintCachedFrontPage         at most 16 ms per repaint (one frame) of an A4 page at 100 %
// The program folder is the build folder (Data/, Zolv.ini, NonPhoto.Jpg, DevLocal.ini).
#include <benchmark/benchmark.h>

#include "bench/run_benchmarks.h"
#include "bench/silent_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>

#include <memory>

#include "editor/mainwindow/main_form.h"
#include "editor/preview/preview_control.h"
#include "form/fonts.h"
#include "form/program_paths.h"

namespace {

std::unique_ptr<ui::TMainForm> OpenSampleForm() {
  auto form = std::make_unique<ui::TMainForm>(report::ProgramPaths::ForFolder(QStringLiteral(ROSTERPAD_BINARY_DIR)),
                                              std::make_unique<SilentDialogs>());
  form->resize(1366, 768);
  form->show();
  QApplication::processEvents();
  form->OpenFromCommandLine(QStringLiteral(ROSTERPAD_SOURCE_DIR "/tests/fixtures/full_sample.LRM"));
  QApplication::processEvents();
  return form;
}

void SwitchToFront(benchmark::State& state, bool fullBuild) {
  auto form = OpenSampleForm();
  auto* tabs = form->findChild<QTabWidget*>(QStringLiteral("bsSkinPageControl1"));
  auto* frontPreview = form->findChild<ui::TPreviewControl*>(QStringLiteral("frxPreviewZM"));
  for (auto _ : state) {
    state.PauseTiming();
    tabs->setCurrentIndex(0);
    form->Document().SetRecordModified(true);  // the editors are collected, as after an edit
    form->Document().SetNeedPrepare(report::ViewMode::Front, fullBuild);
    QApplication::processEvents();
    state.ResumeTiming();
    tabs->setCurrentIndex(1);
    frontPreview->viewport()->repaint();
  }
  if (frontPreview->PageCount() != 1) state.SkipWithError("the front page was not built");
  form->Document().SetRecordModified(false);
}

void BM_SwitchToFrontPreviewFullBuild(benchmark::State& state) { SwitchToFront(state, true); }
void BM_SwitchToFrontPreviewRefresh(benchmark::State& state) { SwitchToFront(state, false); }

void BM_RepaintCachedFrontPage(benchmark::State& state) {
  auto form = OpenSampleForm();
  auto* tabs = form->findChild<QTabWidget*>(QStringLiteral("bsSkinPageControl1"));
  auto* frontPreview = form->findChild<ui::TPreviewControl*>(QStringLiteral("frxPreviewZM"));
  tabs->setCurrentIndex(1);
  frontPreview->viewport()->repaint();
  for (auto _ : state) frontPreview->viewport()->repaint();
  form->Document().SetRecordModified(false);
}

BENCHMARK(BM_SwitchToFrontPreviewFullBuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_SwitchToFrontPreviewRefresh)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_RepaintCachedFrontPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWith<QApplication>(argc, argv); }
