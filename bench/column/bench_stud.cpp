// The stud check of the column stage (both force sets) on generated two-storey two-by-four
// buildings of 10 x 10 and 30 x 30 spans (bearing walls on every 2nd grid line in piers of
// four edges: 48 and 384 piers, bench/column/pier_house.h), after the stages it builds on (loads
// to stress) have run once. It prints the time per checked pier and, as the baseline measured in the same run, the check's time in
// units of one read and write of every pier's element, wall-force and wall-end records; and
// the growth of the time per pier and per wall edge from the small to the large building. A building that
// cannot be made, generated or calculated ends the benchmark with its reason.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/column/pier_house.h"
#include "bench/ratio_reporter.h"
#include "bench/setup_check.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/stud.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "engine/column/stud.h"
#include "engine/control/calc_io.h"
#include "engine/control/calc_main.h"
#include "engine/control/calc_start.h"
#include "engine/control/driver.h"
#include "engine/control/tables.h"
#include "input/shell/shell.h"
#include "input/tables/tables.h"
#include "modelgen/modelgen.h"
#include "tests/support/building.h"
#include "tests/support/temp_root.h"

void plan_bind_all();

namespace {

int64_t g_built = 0;
std::map<int64_t, double> g_piers;
std::map<int64_t, double> g_edges;  // wall edges of 910 mm

// Project 1: spans x spans spans of 910 mm, two storeys of bearing walls, generated and
// calculated through the stress stage.
void build(int64_t spans) {
  static kobu_test::TempRoot root;
  static const std::string layout = (plan_bind_all(), calc_entries_bind(), kobu_test::install_layout());
  bench_require(layout.empty(), "installation layout: " + layout);
  if (g_built == spans) return;
  const int n = static_cast<int>(spans);
  const std::string what = std::to_string(n) + " x " + std::to_string(n) + " building: ";
  kobu_test::building b;
  b.above = 2;
  b.masters = true;
  b.xspans.assign(static_cast<size_t>(n), 910);
  b.yspans = b.xspans;
  g_edges[spans] = 0;
  pier_walls(b, n, g_edges[spans]);
  calc_start_reset();
  elms_free();
  std::filesystem::remove_all(root.host("C:\\DATA\\zd001"));
  const std::string made = kobu_test::make_project(b, 1);
  bench_require(made.empty(), what + made);
  bench_require(wfc_project_set(1) == 0 && wekst_rebuild() == 0 && kai_names_sync() == 0 &&
                    kaibetsu_reset() == 0,
                what + "the project's storey records cannot be made");
  wfc_closeall();
  plan_run();
  wfc_project_set(1);
  bench_require(calc_model_load() == 0, what + "the engine cannot load the model (WCOMP.LOG)");
  int16_t ticks[CALC_STAGES] = {};
  for (int s = 0; s <= 6; ++s) ticks[s] = 1;
  calc_stage_run(0, 6, ticks);
  const auto ccpm = wfc_read_all<ccpm_rec>(WF_CCPM);
  bench_require(!ccpm.empty() && (ccpm[0].done & (CCPM_STAGE1 << 5)), what + "the stress stage did not complete (WCOMP.LOG)");
  bench_require(calc_model_load() == 0 && stor_load(8) == 0 && elms_load() == 0,
                what + "the column stage's tables cannot be loaded");
  bench_require(tatewaku_check(1, 0) == 0 && tatewaku_check(1, 1) == 0, what + "the stud check fails (WCOMP.LOG)");
  g_piers[spans] = static_cast<double>(wfc_rcnt(WF_KW_CD2X4));
  bench_require(g_piers[spans] > 0, what + "no pier was checked");
  g_built = spans;
}

void BM_StudCheck(benchmark::State& s) {
  build(s.range(0));
  for (auto _ : s) {
    tatewaku_check(1, 0);
    tatewaku_check(1, 1);
  }
  s.counters["piers"] = g_piers[s.range(0)];
  s.counters["per_pier_us"] =
      benchmark::Counter(g_piers[s.range(0)], benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Every pier's element, its wall-force records of the two sets and its wall-end records read
// and written back once.
void BM_PierRecords(benchmark::State& s) {
  build(s.range(0));
  const std::vector<wt_elm_rec> elm = wfc_read_all<wt_elm_rec>(WF_WT_ELM);
  for (auto _ : s)
    for (int32_t i = 0; i < static_cast<int32_t>(elm.size()); ++i) {
      wt_elm_rec e{};
      calc_read(WF_WT_ELM, i, 1, &e);
      if (e.kind == WT_BEAM) continue;
      for (int set = 0; set < 2; ++set) {
        kw_fow_rec f{}, w{};
        kw_mow_rec m{};
        calc_read(set ? WF_KW_FOW2 : WF_KW_FOW, e.force_rec, 1, &f);
        calc_read(set ? WF_KW_WFOW2 : WF_KW_WFOW, e.force_rec, 1, &w);
        calc_read(set ? WF_KW_MOW2 : WF_KW_MOW, e.force_rec, 1, &m);
        calc_write(set ? WF_KW_MOW2 : WF_KW_MOW, e.force_rec, 1, &m);
      }
      calc_write(WF_WT_ELM, i, 1, &e);
    }
  s.counters["piers"] = g_piers[s.range(0)];
}

BENCHMARK(BM_StudCheck)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PierRecords)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  for (const char* size : {"10", "30"})
    print_ratio(rep, std::string("BM_StudCheck/") + size, std::string("BM_PierRecords/") + size,
                "stud check (both sets) / one read and write of the pier records");
  print_growth(rep, "BM_StudCheck/10", "BM_StudCheck/30", g_piers[10], g_piers[30], "pier");
  print_growth(rep, "BM_StudCheck/10", "BM_StudCheck/30", g_edges[10], g_edges[30], "wall edge");
  stud_reset();
  elms_free();
  calc_start_reset();
  plan_reset();
  return 0;
}
