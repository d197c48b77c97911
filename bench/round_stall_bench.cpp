// The window's event loop while a round of 500 forms is exported into one PDF from the folder
// tree (导出 PDF): the longest time between two turns of the loop, measured by a 1 ms timer on the
// window's thread from the command to the end of the export.
// Target: BM_EventLoopStallDuring500FormExport  longest_stall_ms at most 100 (every repetition).
// The program folder is the build folder (Data/, Zolv.ini, NonPhoto.Jpg, DevLocal.ini).
#include <benchmark/benchmark.h>

#include "bench/run_benchmarks.h"
#include "bench/silent_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "core/io/gbk.h"
#include "core/lrm_file.h"
#include "editor/mainwindow/main_form.h"
#include "form/program_paths.h"

namespace {

constexpr int kForms = 500;

// Answers the export dialog with `target` and keeps the message at the round's end.
class ExportTo : public SilentDialogs {
 public:
  explicit ExportTo(QString target) : target_(std::move(target)) {}
  QString ChooseExportFile(QWidget*, const QString&, QString*, const QString&, const QString&) override { return target_; }
  void ShowInfo(QWidget*, const QString& text) override { message = text; }
  QString message;

 private:
  QString target_;
};

void BM_EventLoopStallDuring500FormExport(benchmark::State& state) {
  QTemporaryDir dir;
  const QString round = dir.filePath(QStringLiteral("round"));
  QDir().mkpath(round);
  rp::TRmspbRecord record = rp::ReadLrmFile(ROSTERPAD_SOURCE_DIR "/tests/fixtures/full_sample.LRM");
  for (int i = 0; i < kForms; ++i) {
    record.Name = rp::Gbk("人") + std::to_string(i);
    rp::WriteLrmRecord(QFile::encodeName(round + QStringLiteral("/%1.LRM").arg(i, 3, 10, QLatin1Char('0'))).toStdString(),
                       record);
  }
  const QString out = dir.filePath(QStringLiteral("round.pdf"));
  auto dialogs = std::make_unique<ExportTo>(out);
  ExportTo* answers = dialogs.get();
  ui::TMainForm form(report::ProgramPaths::ForFolder(QStringLiteral(ROSTERPAD_BINARY_DIR)), std::move(dialogs));
  form.resize(1366, 768);
  form.show();
  QApplication::processEvents();
  auto* model = form.findChild<QFileSystemModel*>(QStringLiteral("JamShellModel"));
  form.findChild<QTreeView*>(QStringLiteral("JamShellTree1"))->setCurrentIndex(model->index(round));
  auto* exportRound = form.findChild<QAction*>(QStringLiteral("actionExportRound"));

  double longest = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    qint64 last = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
      const qint64 now = clock.elapsed();
      longest = std::max(longest, static_cast<double>(now - last));
      last = now;
    });
    tick.start(1);
    clock.start();
    exportRound->trigger();
    longest = std::max(longest, static_cast<double>(clock.elapsed() - last));
    tick.stop();
    if (!answers->message.contains(QStringLiteral("已把 %1 份表格").arg(kForms))) {
      state.SkipWithError(("the export did not end as expected: " + answers->message.toStdString()).c_str());
      break;
    }
    state.counters["longest_stall_ms"] = benchmark::Counter(longest);
    longest = 0;
  }
}

BENCHMARK(BM_EventLoopStallDuring500FormExport)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWith<QApplication>(argc, argv); }
