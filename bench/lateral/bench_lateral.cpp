// Time of the seismic stages per wall element: the seismic weights with the self-weight
// shares (stage 1), the seismic force (stage 2), the wall quantity (stage 3) and the wall
// shear reinforcement (stage 5), on wall-type concrete buildings of 10 x 10 and 30 x 30
// spans on two levels (every edge a stress wall of two piers). The baseline, measured in the
// same run, reads every column-load record and walks every wall element once; each ratio
// says how many such passes a stage costs. Exits with 1 when a building cannot be set up or
// a stage fails.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "bench/ratio_reporter.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/storey.h"
#include "engine/control/calc_start.h"
#include "engine/control/tables.h"
#include "engine/control/vload.h"
#include "engine/lateral/lat_util.h"
#include "engine/lateral/lateral.h"
#include "tests/engine/control/axial_building.h"
#include "tests/support/scratch_project.h"

namespace {

struct fixture {
  AxialBuilding a;
  int32_t elements = 0;
  bool ok = false;
};
std::map<int, fixture> g_fix;
bool g_failed = false;

// The n x n building in the scratch project with the engine's tables loaded.
fixture& setup(int n) {
  kobu_test::scratch_project();
  fixture& f = g_fix[n];
  calc_start_reset();
  elms_free();
  lateral_reset();
  f.a = AxialBuilding{};
  f.elements = 0;
  f.a.b.sx = f.a.b.sy = n;
  f.a.b.nz = 2;
  f.a.walls();
  for (size_t c = 0; c < f.a.b.idseg.size(); ++c) {
    idseg_rec& cell = f.a.b.idseg[c];
    if (cell.kind != CELL_EDGE || cell.element < 0) continue;
    elm_rec& e = f.a.b.elm[static_cast<size_t>(cell.element)];
    if (e.N == 0) continue;
    cell.flags |= EDGE_WALL;
    ++f.elements;
    for (int k = 0; k < e.N; ++k)
      if (e.atm[k].P & ATM_WALL_COLUMN) {
        e.atm[k].P |= ATM_STRESS_WALL;
        e.atm[k].ov_f84 = 1;
        e.atm[k].OT[2] = 180.0f;
      }
  }
  for (kw_kjc_rec& r : f.a.kjc) r.L = 1.5f, r.f112 = 0.18f;
  f.a.save();
  webase_rec base{};
  base.storeys = 1;
  Building::put1(WF_WEBASE, base);
  std::vector<wkai_rec> kai(3);
  kai[1].height = 3000, kai[1].kind = 1;
  Building::put(WF_WKAI, kai);
  jis_k_rec j{};
  j.period_height = 3000, j.z = 1.0f, j.tc = 0.6f, j.co[0] = j.co[1] = 0.2f, j.importance = 1.0f;
  j.roughness = 2, j.v0 = 34;
  Building::put1(WF_JIS_K, j);
  ki_wl_rec kw{};
  kw.wall_conc = 1;
  Building::put(WF_KI_WL, std::vector<ki_wl_rec>(3, kw));
  mconc_rec c{};
  std::strcpy(c.name, "FC21");
  c.fc = 2100.0f;
  Building::put1(WF_MCONC, c);
  mlwll_rec ml{};
  ml.layout = 2, ml.v_size[0] = 13, ml.h_size[0] = 10, ml.h_pitch = 200;
  Building::put1(WF_MLWLL, ml);
  wfc_closeall();
  calc_start().project = 1;
  f.ok = calc_model_load() == 0 && stor_load(0) == 0 && elms_load() == 0;
  if (!f.ok) {
    std::fprintf(stderr, "set-up of the %d x %d building failed\n", n, n);
    g_failed = true;
  }
  return f;
}

void check(benchmark::State& st, int rc) {
  if (rc != 0) {
    st.SkipWithError("stage failed");
    g_failed = true;
  }
}

void BM_OnePass(benchmark::State& st) {
  fixture& f = setup(static_cast<int>(st.range(0)));
  if (!f.ok) return st.SkipWithError("set-up failed");
  kj_set_select(0);
  for (auto _ : st) {
    kw_kjc_rec r{};
    double s = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(f.a.kjc.size()); ++i) kjc_get(i, r), s += r.N_JT;
    int walls = 0;
    for (int z = 0; z < model_grid(g_model).nz; ++z)
      wall_edges_of_level(z, [&](const wall_edge& w) { walls += w.elm ? w.elm->N : 0; });
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(walls);
  }
  st.counters["elements"] = f.elements;
}

void BM_Stage1(benchmark::State& st) {
  fixture& f = setup(static_cast<int>(st.range(0)));
  if (!f.ok) return st.SkipWithError("set-up failed");
  for (auto _ : st) {
    st.PauseTiming();
    Building::put(WF_KW_KJC, f.a.kjc);
    st.ResumeTiming();
    check(st, horizontal_load_sum());
    check(st, kjc_sui_adjust());
  }
  st.counters["elements"] = f.elements;
}

void BM_Stage2(benchmark::State& st) {
  fixture& f = setup(static_cast<int>(st.range(0)));
  if (!f.ok) return st.SkipWithError("set-up failed");
  check(st, horizontal_load_sum());
  for (auto _ : st) check(st, seismic_force());
  st.counters["elements"] = f.elements;
}

void BM_Stage3(benchmark::State& st) {
  fixture& f = setup(static_cast<int>(st.range(0)));
  if (!f.ok) return st.SkipWithError("set-up failed");
  check(st, horizontal_load_sum());
  check(st, seismic_force());
  for (auto _ : st) check(st, WKWALK());
  st.counters["elements"] = f.elements;
}

void BM_Stage5(benchmark::State& st) {
  fixture& f = setup(static_cast<int>(st.range(0)));
  if (!f.ok) return st.SkipWithError("set-up failed");
  check(st, horizontal_load_sum());
  check(st, seismic_force());
  check(st, WKWALK());
  for (auto _ : st) {
    check(st, ps_yoko_calc());
    check(st, ps_tate_calc());
  }
  st.counters["elements"] = f.elements;
}

BENCHMARK(BM_OnePass)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage1)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage2)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage3)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage5)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  for (int n : {10, 30}) {
    const std::string s = "/" + std::to_string(n);
    for (const char* b : {"BM_Stage1", "BM_Stage2", "BM_Stage3", "BM_Stage5"}) {
      const std::string label = std::to_string(n) + " x " + std::to_string(n) + ": time / one read pass";
      print_ratio(rep, b + s, "BM_OnePass" + s, label.c_str());
    }
  }
  benchmark::Shutdown();
  lateral_reset();
  calc_start_reset();
  elms_free();
  return g_failed ? 1 : 0;
}
