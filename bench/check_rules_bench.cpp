// rosterpad-cli check of a folder of 1,000 forms (the full sample with its photo and the seven
// family members every page prints, each under a name of its own), the filling rules on (the
// program's Data/填表规则.ini), as a clerk runs it.
// Target: at least 500 forms per second on 2 cores (items_per_second >= 500).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/lrm_file.h"
#include "report/model/local_path.h"

namespace {

constexpr int kForms = 1000;

// The folder of forms, made once.
const QString& FormsFolder() {
  static QTemporaryDir dir;
  static const bool made = [] {
    const QString sample = QStringLiteral(ROSTERPAD_SOURCE_DIR "/tests/fixtures/full_sample");
    rp::TRmspbRecord record = rp::ReadLrmFile(report::LocalPath(sample + QStringLiteral(".LRM")));
    for (const rp::FamilyField& f : rp::FamilyFields()) {
      for (std::size_t k = 7; k < static_cast<std::size_t>(rp::kFamilyRows); ++k) (record.*f.member)[k].clear();
    }
    for (int i = 0; i < kForms; ++i) {
      const QString name = dir.filePath(QStringLiteral("form%1").arg(i, 4, 10, QLatin1Char('0')));
      rp::WriteLrmRecord(report::LocalPath(name + QStringLiteral(".LRM")), record);
      if (!QFile::copy(sample + QStringLiteral(".pic"), name + QStringLiteral(".pic"))) return false;
    }
    return true;
  }();
  static const QString path = made ? dir.path() : QString();
  return path;
}

void BM_CheckFolderWithRules(benchmark::State& state) {
  const QString folder = FormsFolder();
  if (folder.isEmpty()) {
    state.SkipWithError("the forms could not be written");
    return;
  }
  const QString cli = QStringLiteral(ROSTERPAD_BINARY_DIR "/rosterpad-cli");
  const QString summary = QStringLiteral("check: %1 forms checked, 0 with problems, 0 with rule hints").arg(kForms);
  for (auto _ : state) {
    QProcess check;
    check.start(cli, {QStringLiteral("check"), folder, QStringLiteral("--quiet"), QStringLiteral("--today"),
                      QStringLiteral("2026-12-14")});
    if (!check.waitForFinished(600000) || check.exitCode() != 0) {
      state.SkipWithError("check failed");
      return;
    }
    // The work was done: every form checked, by the rules too (the sample keeps them all).
    if (!QString::fromUtf8(check.readAllStandardOutput()).contains(summary)) {
      state.SkipWithError("check did not check every form");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kForms);
}
BENCHMARK(BM_CheckFolderWithRules)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
