// A whole form, both sides, from record to PDF, and the batch command over many forms.
// Targets:
//   BM_FillBuildRenderBothSidesPdf  at most 4 ms median per form (one core; in-memory PDF; the same
//                                   form again, as the editor prints and exports it)
//   BM_FillBuildRenderNewForms      no target: a form the context has not drawn before, each time
//                                   (the cost BM_Batch1000Forms pays per form)
//   BM_Batch1000Forms               at least 300 forms per second (forms_per_second counter) for
//                                   `rosterpad-cli batch` over 1,000 generated full records on
//                                   this 2-core machine
//   BM_BatchCombined1000Forms       at least 300 forms per second (forms_per_second counter) for
//                                   `rosterpad-cli batch --combined` over the same 1,000 forms: one
//                                   PDF of 2,000 pages with a bookmark per form (its peak memory at
//                                   100 and 1,000 forms: bench/batch_memory.sh --combined)
//   BM_RenderCommandBothSides       at most 35 ms median (wall) for the whole process of
//                                   `rosterpad-cli render FORM --view both -o out.pdf`
//   BM_StartCommandOnly             no target: the same process only started (`rosterpad-cli --help`:
//                                   loading Qt and making the application object), for comparison
// Templates come from the source tree's templates/; the record is tests/fixtures/render_sample.LRM,
// varied for each of the 1,000 forms of the batch, each with a photo of its own.
#include <benchmark/benchmark.h>

#include "bench/run_benchmarks.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

#include "core/io/gbk.h"
#include "core/lrm_file.h"
#include "export/page_export.h"
#include "form/fill/fill_dispatch.h"
#include "form/fonts.h"
#include "report/render/render_context.h"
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

// The PDF of both sides of `in`, filled into copies of the templates as a batch worker fills them.
QByteArray FillBuildRenderBothSides(const report::Report& front, const report::Report& back,
                                    const report::FillInputs& in, report::RenderContext& context) {
  report::PreparedPages pages;
  report::Report f = front;
  report::FillCurrentReport(f, report::ViewMode::Front, in, &context.Layouts().LineBreaks());
  report::AppendPages(pages, f, front);
  report::Report b = back;
  report::FillCurrentReport(b, report::ViewMode::Back, in, &context.Layouts().LineBreaks());
  report::AppendPages(pages, b, back);
  return report::RenderPdf(pages, context);
}

void BM_FillBuildRenderBothSidesPdf(benchmark::State& state) {
  const report::Report front = report::ReadTemplateFile(kTemplates + QStringLiteral("RMSPBA_A4.fr3"));
  const report::Report back = report::ReadTemplateFile(kTemplates + QStringLiteral("RMSPBB_A4.fr3"));
  const report::FillInputs in = SampleInputs();
  report::RenderContext context;  // as a batch worker and the editor's preview keep one
  for (auto _ : state) {
    benchmark::DoNotOptimize(FillBuildRenderBothSides(front, back, in, context).size());
  }
}
BENCHMARK(BM_FillBuildRenderBothSidesPdf)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

rp::TRmspbRecord VariedRecord(const rp::TRmspbRecord& sample, int i);
QByteArray VariedPhoto(int i);

void BM_FillBuildRenderNewForms(benchmark::State& state) {
  const report::Report front = report::ReadTemplateFile(kTemplates + QStringLiteral("RMSPBA_A4.fr3"));
  const report::Report back = report::ReadTemplateFile(kTemplates + QStringLiteral("RMSPBB_A4.fr3"));
  const report::FillInputs sample = SampleInputs();
  // More forms than the context keeps resumes and font subsets of, so each form's are made anew; its
  // short texts, as in a batch, are often ones laid out before.
  std::vector<report::FillInputs> forms(40, sample);
  for (int i = 0; i < int(forms.size()); ++i) {
    forms[size_t(i)].Record = VariedRecord(sample.Record, i);
    forms[size_t(i)].Photo = VariedPhoto(i);
  }
  report::RenderContext context;
  size_t next = 0;
  for (auto _ : state) {
    const report::FillInputs& in = forms[next++ % forms.size()];
    benchmark::DoNotOptimize(FillBuildRenderBothSides(front, back, in, context).size());
  }
}
BENCHMARK(BM_FillBuildRenderNewForms)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Form `i` of the batch: the sample with its name, birth, resume length, family and photo varied,
// so that the batch fills forms of every resume size and family count, each with its own photo.
rp::TRmspbRecord VariedRecord(const rp::TRmspbRecord& sample, int i) {
  static const char* const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴"};
  static const char* const kGiven[] = {"建国", "思远", "一诺", "明", "海燕", "志强", "秀英", "立新", "文", "晓东"};
  rp::TRmspbRecord r = sample;
  r.Name = rp::Gbk(std::string(kSurnames[i % 10]) + kGiven[i / 10 % 10]);
  char birth[16];
  std::snprintf(birth, sizeof birth, "%04d.%02d", 1955 + i % 35, 1 + i % 12);
  r.Csny = birth;
  std::vector<std::string> lines;
  for (std::string rest = sample.GZJL; !rest.empty();) {
    const size_t end = rest.find("\r\n");
    lines.push_back(rest.substr(0, end));
    rest = end == std::string::npos ? std::string() : rest.substr(end + 2);
  }
  std::string resume;
  const size_t count = 1 + static_cast<size_t>(i * 7) % (3 * lines.size());  // up to three times the sample's
  for (size_t l = 0; l < count; ++l) resume += (l ? "\r\n" : "") + lines[l % lines.size()];
  r.GZJL = resume;
  for (size_t row = static_cast<size_t>(i % 10); row < r.CYXM.size(); ++row) {
    r.CYXM[row].clear();
    r.CYCW[row].clear();
    r.CYCSNY[row].clear();
    r.CYZZMM[row].clear();
    r.CYGZDW[row].clear();
  }
  return r;
}

// A JPEG photo of its own for form `i`.
QByteArray VariedPhoto(int i) {
  QImage image(150 + i % 50, 200, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb((x * 3 + i) % 256, (y + i * 5) % 256, (x + y + i) % 256));
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 85);
  return bytes;
}

// Writes `count` forms varied by VariedRecord, each with its own photo, into `in`; false when it cannot.
bool WriteVariedForms(const QString& in, int count) {
  QDir().mkpath(in);
  const rp::TRmspbRecord sample = rp::ReadLrmFile(kSample);
  for (int i = 0; i < count; ++i) {
    const QString base = in + QStringLiteral("/form%1").arg(i, 4, 10, QLatin1Char('0'));
    rp::WriteLrmRecord((base + QStringLiteral(".LRM")).toStdString(), VariedRecord(sample, i));
    QFile photo(base + QStringLiteral(".pic"));
    if (!photo.open(QIODevice::WriteOnly) || photo.write(VariedPhoto(i)) <= 0) return false;
  }
  return true;
}

// A folder for the forms and what is made of them; ROSTERPAD_BENCH_KEEP=1 keeps it (its path is
// printed) for profiling.
void KeepIfAsked(QTemporaryDir& dir) {
  if (qEnvironmentVariableIsSet("ROSTERPAD_BENCH_KEEP")) {
    dir.setAutoRemove(false);
    std::fprintf(stderr, "forms and PDFs kept in %s\n", qPrintable(dir.path()));
  }
}

// Runs `rosterpad-cli args...` once and returns its wall time in seconds, with what it printed in
// `out`; a failed run marks the benchmark with its error and returns a negative time.
double TimedCliRun(benchmark::State& state, const QStringList& args, QByteArray* out = nullptr) {
  QElapsedTimer clock;
  clock.start();
  QProcess command;
  command.start(QStringLiteral(ROSTERPAD_BINARY_DIR "/rosterpad-cli"), args);
  command.waitForFinished(-1);
  const double seconds = clock.elapsed() / 1000.0;
  if (out) *out = command.readAllStandardOutput();
  if (command.exitStatus() != QProcess::NormalExit || command.exitCode() != 0) {
    state.SkipWithError(("rosterpad-cli " + args.front().toStdString() + " failed: " +
                         command.readAllStandardError().right(500).toStdString()).c_str());
    return -1;
  }
  return seconds;
}

void BM_Batch1000Forms(benchmark::State& state) {
  QTemporaryDir dir;
  KeepIfAsked(dir);
  const QString in = dir.path() + QStringLiteral("/in"), out = dir.path() + QStringLiteral("/out");
  const int kForms = 1000;
  if (!WriteVariedForms(in, kForms)) {
    state.SkipWithError("cannot write the photos");
    return;
  }
  double formsPerSecond = 0;
  for (auto _ : state) {
    QDir(out).removeRecursively();
    const double seconds =
        TimedCliRun(state, {QStringLiteral("batch"), in, QStringLiteral("-o"), out, QStringLiteral("--data"), kTemplates});
    if (seconds < 0) return;
    int written = 0;
    for (QDirIterator it(out, {QStringLiteral("*.pdf")}, QDir::Files); it.hasNext();) {
      if (QFileInfo(it.next()).size() > 0) ++written;
    }
    if (written != kForms) {
      state.SkipWithError(("rosterpad-cli batch wrote " + std::to_string(written) + " PDF files for 1000 forms").c_str());
      return;
    }
    formsPerSecond = kForms / seconds;
  }
  state.counters["forms_per_second"] = formsPerSecond;
}
BENCHMARK(BM_Batch1000Forms)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_BatchCombined1000Forms(benchmark::State& state) {
  QTemporaryDir dir;
  KeepIfAsked(dir);
  const QString in = dir.path() + QStringLiteral("/in"), out = dir.path() + QStringLiteral("/all.pdf");
  const int kForms = 1000;
  if (!WriteVariedForms(in, kForms)) {
    state.SkipWithError("cannot write the photos");
    return;
  }
  double formsPerSecond = 0;
  for (auto _ : state) {
    QFile::remove(out);
    QByteArray said;
    const double seconds = TimedCliRun(
        state, {QStringLiteral("batch"), in, QStringLiteral("--combined"), out, QStringLiteral("--data"), kTemplates},
        &said);
    if (seconds < 0) return;
    // The work is done when the file holds every form: the command counts what it wrote, and the
    // file ends as a whole PDF does.
    QFile file(out);
    if (!said.contains(": 1000 forms, ") || !file.open(QIODevice::ReadOnly) || file.size() < 1000 * 1000 ||
        !(file.seek(file.size() - 6), file.readAll().contains("%%EOF"))) {
      state.SkipWithError(("no whole combined file of 1000 forms: " + said.right(300).toStdString()).c_str());
      return;
    }
    formsPerSecond = kForms / seconds;
  }
  state.counters["forms_per_second"] = formsPerSecond;
}
BENCHMARK(BM_BatchCombined1000Forms)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Wall time of `rosterpad-cli args...` as a whole process, per iteration.
void RunCommand(benchmark::State& state, const QStringList& args) {
  const QString cli = QStringLiteral(ROSTERPAD_BINARY_DIR "/rosterpad-cli");
  for (auto _ : state) {
    QProcess command;
    command.start(cli, args);
    if (!command.waitForFinished(-1) || command.exitStatus() != QProcess::NormalExit || command.exitCode() != 0) {
      state.SkipWithError(("rosterpad-cli failed: " + command.readAllStandardError().right(500).toStdString()).c_str());
      return;
    }
  }
}

void BM_RenderCommandBothSides(benchmark::State& state) {
  QTemporaryDir dir;
  RunCommand(state, {QStringLiteral("render"), QString::fromStdString(kSample), QStringLiteral("--view"),
                     QStringLiteral("both"), QStringLiteral("-o"), dir.filePath(QStringLiteral("out.pdf")),
                     QStringLiteral("--data"), kTemplates});
}
BENCHMARK(BM_RenderCommandBothSides)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3)->UseRealTime()->ReportAggregatesOnly(true);

void BM_StartCommandOnly(benchmark::State& state) { RunCommand(state, {QStringLiteral("--help")}); }
BENCHMARK(BM_StartCommandOnly)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3)->UseRealTime()->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWith<QGuiApplication>(argc, argv); }
