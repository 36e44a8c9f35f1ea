// The loads of the engine's first stage (storey codes, floor areas, wall spacing and the
// vertical loads of the three sets) on a generated 10 x 10-span 3-storey model and a 30 x
// 30-span 4-storey one, both with bearing walls on every 5th grid line (the large one within
// the member-load files' capacities; nine times the members and twelve times the cells of
// the small one), against a plain read and write of the
// member-load records of the same model in the same run (the stage's time in units of one
// read and write of every member's record). Reports the members and the growth of the time
// per member from the small to the large model. A model that cannot be made, generated or
// loaded ends the benchmark with its reason.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/setup_check.h"
#include "common/progress/warn.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/storey.h"
#include "engine/control/calc_start.h"
#include "engine/control/driver.h"
#include "engine/control/stage0prep.h"
#include "engine/control/tables.h"
#include "engine/control/vload.h"
#include "input/shell/shell.h"
#include "input/tables/tables.h"
#include "modelgen/modelgen.h"
#include "tests/support/building.h"
#include "tests/support/temp_root.h"

void plan_bind_all();

namespace {

int64_t g_made = 0;
std::map<int64_t, double> g_members;

int storeys_of(int64_t spans) { return spans == 10 ? 3 : 4; }

// Project 1 generated from a building of spans x spans spans of 910 mm with a bearing wall
// (0.5 kN/m2 of finishes) on the edges of every 5th grid line of every storey, made by the
// test-support builder.
void make(int64_t spans) {
  // The root is removed when the process ends.
  static kobu_test::TempRoot root;
  static const std::string layout = (plan_bind_all(), kobu_test::install_layout());
  bench_require(layout.empty(), "installation layout: " + layout);
  if (g_made == spans) return;
  kobu_test::building b;
  b.above = storeys_of(spans);
  b.masters = true;
  b.xspans.assign(static_cast<size_t>(spans), 910);
  b.yspans.assign(static_cast<size_t>(spans), 910);
  const int n = static_cast<int>(spans), every = 5;
  for (int z = 1; z <= b.above; ++z)
    for (int i = 0; i <= n; ++i)
      for (int j = 0; j <= n; ++j) {
        if (i < n && j % every == 0) b.wall(kobu_test::x_edge(i, j, z));
        if (j < n && i % every == 0) b.wall(kobu_test::y_edge(i, j, z));
      }
  elms_free();
  calc_start_reset();
  std::filesystem::remove_all(root.host("C:\\DATA\\zd001"));
  const std::string name = std::to_string(spans) + " x " + std::to_string(spans) + " model: ";
  const std::string made = kobu_test::make_project(b, 1);
  bench_require(made.empty(), name + made);
  bench_require(wfc_project_set(1) == 0, name + "project 1 cannot be chosen");
  wlist_rec w{};
  w.kind = 1;
  w.position = 1;
  w.layers = 1;
  w.layer_weight = 500;
  bench_require(wfc_writ(WF_WLIST, 0, 1, &w) >= 0, name + "WLIST cannot be written");
  bench_require(wekst_rebuild() == 0 && kai_names_sync() == 0 && kaibetsu_reset() == 0,
                name + "the storey records cannot be made");
  wfc_closeall();
  plan_run();
  wfc_project_set(1);
  const auto ccpm = wfc_read_all<ccpm_rec>(WF_CCPM);
  bench_require(!ccpm.empty() && (ccpm[0].done & CCPM_FLOORS),
                name + "the model generation did not complete (WJIDO.LOG)");
  bench_require(calc_model_load() == 0 && stor_load(0) == 0 && elms_load() == 0,
                name + "the engine cannot load the model (WCOMP.LOG)");
  const kicnt_rec& k = calc_tables().kicnt;
  g_members[spans] = static_cast<double>(k.count[KICNT_COLUMNS] + k.count[KICNT_GIRDERS]);
  bench_require(g_members[spans] > 0, name + "no member loads");
  bench_require(kj_files_init() == 0, name + "the member-load files cannot be made");
  // One run of the stage outside the timing: it must succeed.
  const calc_run run{};
  warn_stage_clear(2);
  vload_reset();
  bench_require(stage0_prep(run) == 0 && stage0_loads(run) == 0,
                name + "the stage's loads fail (WCOMP.LOG)");
  g_made = spans;
}

void BM_Stage0Loads(benchmark::State& s) {
  make(s.range(0));
  const calc_run run{};
  for (auto _ : s) {
    s.PauseTiming();
    kj_files_init();
    warn_stage_clear(2);
    vload_reset();
    s.ResumeTiming();
    stage0_prep(run);
    stage0_loads(run);
  }
  s.counters["members"] = g_members[s.range(0)];
}

// The member-load records of the model read and written back once each, as plain records.
void BM_PlainRecords(benchmark::State& s) {
  make(s.range(0));
  const kicnt_rec& k = calc_tables().kicnt;
  std::vector<kw_kjg_rec> g(static_cast<size_t>(k.count[KICNT_GIRDERS]));
  std::vector<kw_kjc_rec> c(static_cast<size_t>(k.count[KICNT_COLUMNS]));
  for (auto _ : s) {
    for (size_t r = 0; r < g.size(); ++r) {
      wfc_read(WF_KW_KJG, static_cast<int32_t>(r), 1, &g[r]);
      wfc_writ(WF_KW_KJG, static_cast<int32_t>(r), 1, &g[r]);
    }
    for (size_t r = 0; r < c.size(); ++r) {
      wfc_read(WF_KW_KJC, static_cast<int32_t>(r), 1, &c[r]);
      wfc_writ(WF_KW_KJC, static_cast<int32_t>(r), 1, &c[r]);
    }
  }
  s.counters["members"] = g_members[s.range(0)];
}

#define SIZES ->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Stage0Loads) SIZES;
BENCHMARK(BM_PlainRecords) SIZES;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  for (const char* size : {"10", "30"})
    print_ratio(rep, std::string("BM_Stage0Loads/") + size, std::string("BM_PlainRecords/") + size,
                "stage 0 / one read and write per record");
  print_growth(rep, "BM_Stage0Loads/10", "BM_Stage0Loads/30", g_members[10], g_members[30], "member");
  elms_free();
  calc_start_reset();
  plan_reset();
  return 0;
}
