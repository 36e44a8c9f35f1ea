// Time per design of the basement boxes and the overhangs of the column-check stage: 50 boxes
// of one to five spans (the five-span ones are refused by their checks) and 500 overhangs, each
// whole step with its reads, model, solve, design and writes. The counter "per_design" is the
// time of one box or one overhang (both of its calculations). The baseline, measured in the
// same run, reads every entry once and writes one result record for it; the ratio says how
// many such record passes a design step costs.
// Exits with 2 when the masters cannot be written or a step writes fewer records than the
// entries it should design.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/box.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/overhang.h"
#include "common/recfile/records/project.h"
#include "engine/special/box.h"
#include "engine/special/overhang.h"
#include "tests/support/scratch_project.h"
#include "bench/ratio_reporter.h"
#include "bench/setup_check.h"

namespace {

bool g_failed = false;

template <class T>
void put(int file, const std::vector<T>& recs) {
  bench_require(wfc_clear(file) == 0 &&
                    wfc_writ(file, 0, static_cast<int32_t>(recs.size()), recs.data()) >= 0,
                "work file " + std::to_string(file) + " cannot be written");
}

// One record pass: each entry of file `in` read once and one result record written for it.
template <class In, class Out>
void record_pass(int in, int out, int32_t entries) {
  bench_require(wfc_recsize(in) == static_cast<int32_t>(sizeof(In)) &&
                    wfc_recsize(out) == static_cast<int32_t>(sizeof(Out)),
                "the record pass's record sizes are not those of its files");
  wfc_clear(out);
  In e{};
  Out r{};
  for (int32_t i = 0; i < entries; ++i) {
    if (wfc_read(in, i, 1, &e, sizeof e) < 0) g_failed = true;
    std::memcpy(&r, &e, sizeof(e) < sizeof(r) ? sizeof(e) : sizeof(r));
    if (wfc_writ(out, i, 1, &r) < 0) g_failed = true;
  }
}

void masters() {
  bench_require(!kobu_test::scratch_project().empty(), "the scratch project cannot be made");
  mconc_rec c{};
  c.gamma = 24;
  c.e = 2050;
  c.g = 890;
  c.fs_long = 70;
  c.fa_long_other = 210;
  c.fa_short_other = 315;
  put(WF_MCONC, std::vector<mconc_rec>{c});
  mtetsu_rec t{};
  t.ft_long = 19500;
  t.ft_short = 29500;
  put(WF_MTETSU, std::vector<mtetsu_rec>{t});
  wk_sunpo_rec size{};
  size.b = 38;
  size.d = 235;
  put(WF_WK_SUNPO, std::vector<wk_sunpo_rec>{size});
  wk_kyodo_rec grade{};
  grade.species = 2;
  grade.fc = 17.4f;
  grade.ft = 12.6f;
  grade.fb = 21.6f;
  grade.fs = 1.8f;
  grade.e = 9.6f;
  put(WF_WK_KYODO, std::vector<wk_kyodo_rec>{grade});
  wk_kana_rec hw{};
  hw.capacity[1] = 4.0f;
  put(116, std::vector<wk_kana_rec>{hw});
  jis_k_rec jis{};
  jis.height = 6000;
  jis.eaves_height = 5000;
  jis.v0 = 34;
  jis.roughness = 3;
  put(WF_JIS_K, std::vector<jis_k_rec>{jis});
}

// 50 box entries of one to five spans; the count of those to be designed in *designed.
void box_entries(int* designed) {
  masters();
  std::vector<box_inp_rec> in(50);
  *designed = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    box_inp_rec& b = in[i];
    const int n = static_cast<int>(i % 5) + 1;
    b.design = 1;
    b.spans = static_cast<int16_t>(n);
    b.cover = 50;
    b.mconc = b.mtetsu = 1;
    for (int k = 0; k < 6; ++k) b.thick[k] = k == 4 ? 0.0f : 20.0f;
    for (int k = 0; k < 4; ++k) b.span_len[k] = 3.0f + 0.5f * static_cast<float>(k);
    b.height = 3.0f;
    b.spring = 5000;
    b.k0 = 0.5f;
    b.gamma_s = 18;
    b.gamma_w = 10;
    b.hs_left = b.hs_right = 2.0f;
    b.hw_left = 1.0f;
    b.pressure_side = 2;
    b.dead_top = 3000;
    b.live_top = 1800;
    b.depth = 6.0f;
    b.points = 2;
    b.point[0].x = 1.0f;
    b.point[0].vertical = 10;
    b.point[1].x = 1.3f;
    b.point[1].vertical = 5;
    b.point[1].horizontal = 2;
    if (n <= 4) ++*designed;
  }
  put(WF_BOX_INP, in);
}

void BM_BoxDesign(benchmark::State& s) {
  int designed = 0;
  box_entries(&designed);
  for (auto _ : s) {
    box_reset();
    box_design();
  }
  if (wfc_rcnt(WF_BOX_OUTPUT) != designed) g_failed = true;
  s.counters["per_design"] = benchmark::Counter(
      50.0, benchmark::Counter::kIsIterationInvariantRate |
                                          benchmark::Counter::kInvert);
}

void BM_BoxRecords(benchmark::State& s) {
  int designed = 0;
  box_entries(&designed);
  for (auto _ : s) record_pass<box_inp_rec, box_output_rec>(WF_BOX_INP, WF_BOX_OUTPUT, 50);
}

constexpr int32_t kOverhangs = 500;

void overhang_entries() {
  masters();
  std::vector<ohan_inp_rec> in(kOverhangs);
  for (size_t i = 0; i < in.size(); ++i) {
    ohan_inp_rec& o = in[i];
    o.pieces = 2;
    o.design = 1;
    o.sunpo = o.kyodo = o.kana = 1;
    o.back_span = 273;
    o.overhang = 45.5f + static_cast<float>(i % 10) * 9.1f;
    o.width = 45.5f;
    o.pitch = static_cast<float>(i % 4);
    o.dead = 600;
    o.live[0] = o.live[1] = 1300;
    o.live_hw[0] = o.live_hw[1] = 600;
    o.snow[0] = o.snow[1] = 600;
    o.tip[0] = 0.5f;
    o.wind_c = -1.0f;
    o.wind_height = 5;
  }
  put(WF_OHAN_INP, in);
}

void BM_OverhangDesign(benchmark::State& s) {
  overhang_entries();
  for (auto _ : s) {
    overhang_reset();
    overhang_design();
  }
  if (wfc_rcnt(WF_OHAN_BSAN) != kOverhangs) g_failed = true;
  s.counters["per_design"] = benchmark::Counter(
      static_cast<double>(kOverhangs), benchmark::Counter::kIsIterationInvariantRate |
                                          benchmark::Counter::kInvert);
}

void BM_OverhangRecords(benchmark::State& s) {
  overhang_entries();
  for (auto _ : s) record_pass<ohan_inp_rec, ohan_res_rec>(WF_OHAN_INP, WF_OHAN_BSAN, kOverhangs);
}

BENCHMARK(BM_BoxRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxDesign)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverhangRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverhangDesign)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  print_ratio(rep, "BM_BoxDesign", "BM_BoxRecords", "design / one record pass");
  print_ratio(rep, "BM_OverhangDesign", "BM_OverhangRecords", "design / one record pass");
  if (g_failed) std::fprintf(stderr, "benchmark failed: a step wrote fewer records than its entries, or a record pass failed\n");
  box_reset();
  overhang_reset();
  wfc_closeall();
  return g_failed ? 2 : 0;
}
