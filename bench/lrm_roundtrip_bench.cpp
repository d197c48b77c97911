// Reading and writing one full record in memory.
// Target: at least 100,000 read+write round trips per second (items_per_second >= 100k).
#include <benchmark/benchmark.h>

#include "core/io/gbk.h"
#include "core/lrm_file.h"

namespace {

// The record under test: each text field ForEachRecordText visits holds GBK text followed by its
// own name, the resume has sixty lines joined by CRLF with no final break, and every family row is
// filled.
rp::TRmspbRecord FullRecord() {
  rp::TRmspbRecord r;
  rp::ForEachRecordText(r, [](const std::string& name, std::string& value, rp::FieldStorage) {
    value = rp::Gbk("示例") + name;
  });
  std::string resume;
  for (int i = 0; i < 60; ++i) {
    resume += rp::Gbk("1990.09--1994.07  某某省某某市某某局办公室科员、副主任科员、主任科员");
    if (i < 59) resume += "\r\n";
  }
  r.GZJL = resume;
  for (int k = 0; k < rp::kFamilyRows; ++k) {
    r.CYCW[k] = rp::Gbk("儿子");
    r.CYXM[k] = rp::Gbk("张小明");
    r.CYCSNY[k] = "1990.01";
    r.CYZZMM[k] = rp::Gbk("群众");
    r.CYGZDW[k] = rp::Gbk("某某市某某区某某公司职员");
  }
  return r;
}

void BM_LrmReadWriteRoundTrip(benchmark::State& state) {
  const rp::TRmspbRecord record = FullRecord();
  // Each iteration formats the record to bytes and parses them back; DoNotOptimize keeps the
  // parsed record alive, so one item is one round trip.
  for (auto _ : state) {
    std::string bytes = rp::FormatLrmBytes(record);
    rp::TRmspbRecord back = rp::ParseLrmBytes(bytes);
    benchmark::DoNotOptimize(back);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LrmReadWriteRoundTrip);

}  // namespace

BENCHMARK_MAIN();
