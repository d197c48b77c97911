// Filling ten memos of a template, building its pages and drawing them.
// Targets (median of the repetitions):
//   BM_FillBuildRenderPdf  at most 10 ms per iteration (in-memory PDF)
//   BM_FillBuildRenderPng  at most 25 ms per iteration (150-dpi image, PNG-encoded in memory)
// The template is Data/RMSPBA_A4.fr3 of the program folder when it exists, else the fixture
// tests/fixtures/templates/sample_form.fr3.
#include <benchmark/benchmark.h>

#include "bench/run_benchmarks.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include <functional>

#include "core/io/gbk.h"
#include "export/page_export.h"
#include "export/png_encoder.h"
#include "form/fonts.h"
#include "form/fill/set_memo_text.h"
#include "report/fr3/template_reader.h"
#include "report/model/memo_view.h"
#include "report/render/prepared_pages.h"

namespace {

QString TemplatePath() {
  const QStringList candidates = {
      QCoreApplication::applicationDirPath() + QStringLiteral("/../Data/RMSPBA_A4.fr3"),
      QStringLiteral(ROSTERPAD_SOURCE_DIR "/build/Data/RMSPBA_A4.fr3"),
      QStringLiteral(ROSTERPAD_SOURCE_DIR "/tests/fixtures/templates/sample_form.fr3"),
  };
  for (const QString& path : candidates) {
    if (QFileInfo::exists(path)) return path;
  }
  return candidates.back();
}

// Names of the first ten memos of the report.
std::vector<std::string> MemoNames(const report::Report& r) {
  std::vector<std::string> names;
  std::function<void(const report::ReportObject&)> walk = [&](const report::ReportObject& o) {
    if (o.Kind() == report::ObjectKind::Memo && names.size() < 10) names.push_back(rp::Gbk(o.Name.toStdString()));
    for (const auto& child : o.Children) walk(*child);
  };
  for (const auto& page : r.Pages) walk(*page);
  return names;
}

void Fill(report::Report& r, const std::vector<std::string>& names) {
  static const std::string text = rp::Gbk("中共某某市委组织部干部一科\r\n副科长");
  for (const auto& name : names) report::SetMemoText(r, text, name);
}

void BM_FillBuildRenderPdf(benchmark::State& state) {
  report::Report r = report::ReadTemplateFile(TemplatePath());
  const auto names = MemoNames(r);
  for (auto _ : state) {
    Fill(r, names);
    const QByteArray pdf = report::RenderPdf(report::BuildPages(r));
    benchmark::DoNotOptimize(pdf.size());
  }
  state.SetLabel(QFileInfo(TemplatePath()).fileName().toStdString());
}
BENCHMARK(BM_FillBuildRenderPdf)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FillBuildRenderPng(benchmark::State& state) {
  report::Report r = report::ReadTemplateFile(TemplatePath());
  const auto names = MemoNames(r);
  for (auto _ : state) {
    Fill(r, names);
    const report::PreparedPages pages = report::BuildPages(r);
    const QByteArray png = report::EncodePng(report::RenderPageImage(pages.Pages.front(), 150));
    benchmark::DoNotOptimize(png.size());
  }
  state.SetLabel(QFileInfo(TemplatePath()).fileName().toStdString());
}
BENCHMARK(BM_FillBuildRenderPng)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWith<QGuiApplication>(argc, argv); }
