// The whole horizontal capacity stage (stage 9 as the stage driver runs it: the capacity, the
// capacity frames, the wall-end forces, the two beam checks and the capacity stud check) on
// generated two-storey two-by-four houses of 10 x 10 and 30 x 30 spans (bearing walls on
// every 2nd grid line in piers of four edges: 48 and 384 piers, bench/column/pier_house.h), after
// stages 0 to 8 have run once. Reported: the time per pier, the stage's time in units of one
// read and write of every element with its wall-end record (the baseline, measured in the
// same run), and the growth of the time per pier and per wall edge from the small to the
// large house. A house that cannot be made or calculated ends the benchmark with its reason.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/column/pier_house.h"
#include "bench/ratio_reporter.h"
#include "bench/setup_check.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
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

int64_t g_house = 0;
std::map<int64_t, double> g_piers;
std::map<int64_t, double> g_edges;  // wall edges of 910 mm

int32_t ccpm_done() {
  const auto c = wfc_read_all<ccpm_rec>(WF_CCPM);
  return c.empty() ? 0 : c[0].done;
}

int16_t g_ticks[CALC_STAGES] = {};
void run_stages(int first, int last) {
  for (int s = 0; s < CALC_STAGES; ++s) g_ticks[s] = s >= first && s <= last ? 1 : 0;
  calc_stage_run(static_cast<int16_t>(first), static_cast<int16_t>(last), g_ticks);
  wfc_closeall();
  wfc_project_set(1);
}

void house(int64_t spans) {
  static kobu_test::TempRoot root;
  static const std::string installed = (plan_bind_all(), calc_entries_bind(), kobu_test::install_layout());
  bench_require(installed.empty(), "installation layout: " + installed);
  if (g_house == spans) return;
  const std::string name = std::to_string(spans) + " x " + std::to_string(spans) + " house: ";
  kobu_test::building b;
  b.above = 2;
  b.masters = true;
  b.xspans = b.yspans = std::vector<int32_t>(static_cast<size_t>(spans), 910);
  g_edges[spans] = 0;
  pier_walls(b, static_cast<int>(spans), g_edges[spans]);
  calc_start_reset();
  elms_free();
  std::filesystem::remove_all(root.host("C:\\DATA\\zd001"));
  const std::string made = kobu_test::make_project(b, 1);
  bench_require(made.empty(), name + made);
  const bool storeys = wfc_project_set(1) == 0 && wekst_rebuild() == 0 && kai_names_sync() == 0 &&
                       kaibetsu_reset() == 0;
  bench_require(storeys, name + "its storey records cannot be made");
  wfc_closeall();
  plan_run();
  wfc_project_set(1);
  bench_require(calc_model_load() == 0, name + "the engine cannot load its model (WCOMP.LOG)");
  run_stages(0, 8);
  bench_require((ccpm_done() & 0x800) != 0, name + "the column stage did not complete (WCOMP.LOG)");
  run_stages(9, 9);
  bench_require((ccpm_done() & CCPM_STAGE9) != 0, name + "the capacity stage did not complete (WCOMP.LOG)");
  g_piers[spans] = static_cast<double>(wfc_rcnt(WF_KW_HSTW));
  bench_require(g_piers[spans] > 0, name + "no pier got a capacity record");
  g_house = spans;
}

void BM_CapacityStage(benchmark::State& s) {
  house(s.range(0));
  for (auto _ : s) run_stages(9, 9);
  s.counters["piers"] = g_piers[s.range(0)];
  s.counters["per_pier_us"] = benchmark::Counter(
      g_piers[s.range(0)], benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Every element and, for a pier, its wall-end record read and written back once.
void BM_ElementPass(benchmark::State& s) {
  house(s.range(0));
  const int32_t n = wfc_rcnt(WF_WT_ELM);
  for (auto _ : s)
    for (int32_t i = 0; i < n; ++i) {
      wt_elm_rec e{};
      calc_read(WF_WT_ELM, i, 1, &e);
      if (e.kind != WT_BEAM) {
        kw_mow_rec m{};
        calc_read(WF_KW_MOW, e.force_rec, 1, &m);
        calc_write(WF_KW_MOW, e.force_rec, 1, &m);
      }
      calc_write(WF_WT_ELM, i, 1, &e);
    }
  s.counters["piers"] = g_piers[s.range(0)];
}

BENCHMARK(BM_CapacityStage)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElementPass)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  for (const char* n : {"10", "30"})
    print_ratio(rep, std::string("BM_CapacityStage/") + n, std::string("BM_ElementPass/") + n,
                "capacity stage / one read and write of the elements and wall-end records");
  print_growth(rep, "BM_CapacityStage/10", "BM_CapacityStage/30", g_piers[10], g_piers[30], "pier");
  print_growth(rep, "BM_CapacityStage/10", "BM_CapacityStage/30", g_edges[10], g_edges[30], "wall edge");
  elms_free();
  calc_start_reset();
  plan_reset();
  return 0;
}
