// A whole form, both sides, from record to PDF, and the batch command over many forms.
// Targets:
//   BM_FillBuildRenderBothSidesPdf  at most 15 ms median per form (one core; in-memory PDF)
//   BM_Batch1000Forms               at least 60 forms per second (forms_per_second counter) for
//                                   `rosterpad-cli batch` over 1,000 generated full records on
//                                   this 2-core machine
// Templates come from the source tree's templates/, the record is tests/fixtures/render_sample.LRM.
#include <benchmark/benchmark.h>

#include "bench/run_benchmarks.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include "core/lrm_file.h"
#include "export/page_export.h"
#include "form/fill_dispatch.h"
#include "form/fonts.h"
#include "report/fr3/template_reader.h"
#include "report/render/prepared_pages.h"

namespace {

const QString kTemplates = QStringLiteral(ROSTERPAD_SOURCE_DIR "/templates/");
const std::string kSample = ROSTERPAD_SOURCE_DIR "/tests/fixtures/render_sample.LRM";

report::FillInputs SampleInputs() {
  report::FillInputs in;
  in.Record = rp::ReadLrmFile(kSample);
  QFile photo(QStringLiteral(ROSTERPAD_SOURCE_DIR "/tests/fixtures/render_sample.pic"));
  if (photo.open(QIODevice::ReadOnly)) in.Photo = photo.readAll();
  report::ReadLayoutSettings(std::string(), in.Settings);
  in.Today = 41440;  // 15 June 2013
  return in;
}

void BM_FillBuildRenderBothSidesPdf(benchmark::State& state) {
  const report::Report front = report::ReadTemplateFile(kTemplates + QStringLiteral("RMSPBA_A4.fr3"));
  const report::Report back = report::ReadTemplateFile(kTemplates + QStringLiteral("RMSPBB_A4.fr3"));
  const report::FillInputs in = SampleInputs();
  for (auto _ : state) {
    report::PreparedPages pages;
    report::Report f = front;
    report::FillCurrentReport(f, report::ViewMode::Front, in);
    report::AppendPages(pages, f);
    report::Report b = back;
    report::FillCurrentReport(b, report::ViewMode::Back, in);
    report::AppendPages(pages, b);
    benchmark::DoNotOptimize(report::RenderPdf(pages).size());
  }
}
BENCHMARK(BM_FillBuildRenderBothSidesPdf)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Batch1000Forms(benchmark::State& state) {
  QTemporaryDir dir;
  const QString in = dir.path() + QStringLiteral("/in"), out = dir.path() + QStringLiteral("/out");
  QDir().mkpath(in);
  QFile sample(QString::fromStdString(kSample));
  sample.open(QIODevice::ReadOnly);
  const QByteArray bytes = sample.readAll();
  for (int i = 0; i < 1000; ++i) {
    QFile f(in + QStringLiteral("/form%1.LRM").arg(i, 4, 10, QLatin1Char('0')));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
  }
  const QString cli = QStringLiteral(ROSTERPAD_BINARY_DIR "/rosterpad-cli");
  double formsPerSecond = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    QProcess batch;
    batch.start(cli, {QStringLiteral("batch"), in, QStringLiteral("-o"), out, QStringLiteral("--data"),
                      kTemplates});
    batch.waitForFinished(-1);
    if (batch.exitCode() != 0) state.SkipWithError("rosterpad-cli batch failed");
    formsPerSecond = 1000.0 / (clock.elapsed() / 1000.0);
  }
  state.counters["forms_per_second"] = formsPerSecond;
}
BENCHMARK(BM_Batch1000Forms)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWith<QGuiApplication>(argc, argv); }
