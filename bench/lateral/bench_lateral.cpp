// Time of the seismic stages per wall element: the seismic weights with the self-weight
// shares (stage 1), the seismic force (stage 2), the wall quantity (stage 3), the storey
// drift, centre of gravity and eccentricity (stage 4) and the wall shear reinforcement
// (stage 5), on wall-type concrete buildings of 10 x 10 and 30 x 30 spans on two levels
// (every edge a stress wall of two piers). The baseline, measured in the same run, reads
// every column-load record and walks every wall element once; each ratio says how many such
// passes a stage costs. Stage 4 runs on the concrete building and on the same building as
// two-by-four storeys (its wall stiffness read from a wall-frame table of one pier per wall
// edge), and prints its growth against the number of frame lines. The stress stage (stage 6:
// the eight wall-frame builds, the wall-end forces and the checks) is set against one read
// and write of every pier's element, wall-force and wall-end records. Every stage's growth
// exponent in the wall elements is printed at the end. A run's building is made and saved
// once, not at each of the library's calls of the run. The stages read and write their work
// files a record at a time, each a system call: most of the benchmark's time is the kernel's.
// Exits with 2 when a building cannot be set up or a stage fails.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/stiffness.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/wallframe.h"
#include "engine/control/calc_start.h"
#include "engine/control/tables.h"
#include "engine/control/vload.h"
#include "engine/lateral/lat_util.h"
#include "engine/lateral/lateral.h"
#include "engine/lateral/stiffness.h"
#include "engine/lateral/wallframe.h"
#include "engine/lateral/wf_stress.h"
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
  c.g = 904.0f;  // shear modulus, kN/cm2
  Building::put1(WF_MCONC, c);
  mlwll_rec ml{};
  ml.layout = 2, ml.v_size[0] = 13, ml.h_size[0] = 10, ml.h_pitch = 200;
  Building::put1(WF_MLWLL, ml);
  wfc_closeall();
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

// The benchmark run whose state the scratch project holds (its name and arguments). The
// library calls a benchmark several times to choose its iterations: a later call of the same
// run goes on from the state its earlier call left, since each of its iterations starts from
// there, instead of making and saving the building again (with its syncs) and running the
// stages before it.
std::string g_state;

// The building of run `name` (st's size, `variant`) set up and prepared by `prepare` (the
// stages before the one timed), or as the same run's earlier call left it; nullptr (the run
// skipped) when that fails.
template <class F>
const fixture* prepared(benchmark::State& st, const char* name, int variant, F&& prepare) {
  const int n = static_cast<int>(st.range(0));
  const std::string key = std::string(name) + "/" + std::to_string(n) + "/" + std::to_string(variant);
  if (key == g_state && g_fix[n].ok) return &g_fix[n];
  g_state.clear();
  fixture& f = setup(n);
  if (!f.ok) {
    st.SkipWithError("set-up failed");
    return nullptr;
  }
  prepare(f);
  if (g_failed) return nullptr;
  g_state = key;
  return &f;
}
void no_stages(fixture&) {}

void BM_OnePass(benchmark::State& st) {
  const fixture* p = prepared(st, "OnePass", 0, no_stages);
  if (!p) return;
  const fixture& f = *p;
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
  const fixture* p = prepared(st, "Stage1", 0, no_stages);
  if (!p) return;
  const fixture& f = *p;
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
  const fixture* f = prepared(st, "Stage2", 0, [&](fixture&) { check(st, horizontal_load_sum()); });
  if (!f) return;
  for (auto _ : st) check(st, seismic_force());
  st.counters["elements"] = f->elements;
}

void BM_Stage3(benchmark::State& st) {
  const fixture* f = prepared(st, "Stage3", 0, [&](fixture&) {
    check(st, horizontal_load_sum());
    check(st, seismic_force());
  });
  if (!f) return;
  for (auto _ : st) check(st, WKWALK());
  st.counters["elements"] = f->elements;
}

// The building of run `name` with stages 1 to 3 run once, then `more`; nullptr (the run
// skipped) when it cannot be set up.
template <class F>
const fixture* after_stage3(benchmark::State& st, const char* name, int variant, F&& more) {
  return prepared(st, name, variant, [&](fixture&) {
    check(st, horizontal_load_sum());
    check(st, seismic_force());
    check(st, WKWALK());
    more();
  });
}

// The storey made two-by-four, with a wall-frame table as the wall frame leaves it: per frame
// line (lines along X first) one row, per stress-wall edge one pier of stiffness 1000 whose
// joint names the edge's first stress-wall member.
void two_by_four_frame() {
  std::vector<wkai_rec> kai(3);
  kai[1].height = 3000;
  Building::put(WF_WKAI, kai);
  const int along_x = (model_grid(g_model).ny2 - 1) / 2, rows = along_x + (model_grid(g_model).nx2 - 1) / 2;
  std::vector<std::vector<wt_elm_rec>> line(static_cast<size_t>(rows));
  std::vector<wtjt_rec> jt;
  for (int z = 1; z < model_grid(g_model).nz; ++z)
    wall_edges_of_level(z, [&](const wall_edge& w) {
      if (!w.elm) return;
      for (int k = 0; k < std::min<int>(w.elm->N, ELM_MEMBERS); ++k) {
        if (!(w.elm->atm[k].P & ATM_STRESS_WALL)) continue;
        wt_elm_rec e{};
        e.dir = static_cast<uint8_t>(w.dir);
        e.level = static_cast<uint8_t>(z);
        e.kind = WT_PIER;
        e.stiffness = 1000.0f;
        e.joint_first = static_cast<int16_t>(std::min<size_t>(jt.size(), INT16_MAX));
        e.joints = 1;
        jt.push_back(wtjt_rec{static_cast<int16_t>(w.x), static_cast<int16_t>(w.y), static_cast<int16_t>(z),
                              static_cast<int16_t>(k), {}});
        line[static_cast<size_t>(w.dir == 0 ? (w.y - 1) / 2 : along_x + (w.x - 1) / 2)].push_back(e);
        break;
      }
    });
  std::vector<wt_ctl_rec> ctl(static_cast<size_t>(rows));
  std::vector<wt_elm_rec> elm;
  for (size_t r = 0; r < line.size(); ++r) {
    ctl[r].first = static_cast<int32_t>(elm.size());
    ctl[r].piers = static_cast<int16_t>(line[r].size());
    elm.insert(elm.end(), line[r].begin(), line[r].end());
  }
  Building::put(WF_WT_CTL, ctl);
  Building::put(WF_WT_ELM, elm);
  Building::put(WF_WTJT, jt);
  wfc_closeall();
}

void BM_Stage4(benchmark::State& st) {
  const bool timber = st.range(1) == 1;
  const fixture* f = after_stage3(st, "Stage4", timber ? 1 : 0, [&] {
    if (timber) two_by_four_frame();
  });
  if (!f) return;
  for (auto _ : st) {
    check(st, drift_rs_calc());
    check(st, henshin_calc());
    check(st, wk_gohen());
  }
  // The lowest storey must have found its walls' stiffness in both directions.
  kw_gou_rec g{};
  const int32_t last = wfc_rcnt(WF_KW_GOU) - 1;
  if (last < 0 || calc_read(WF_KW_GOU, last, 1, &g) != 1 || !(g.k[0] > 0.0f && g.k[1] > 0.0f)) {
    st.SkipWithError("the lowest storey has no stiffness");
    g_failed = true;
  }
  st.counters["elements"] = f->elements;
  st.counters["lines"] = g_model.rcnt.nx + g_model.rcnt.ny;
}

void BM_Stage5(benchmark::State& st) {
  const fixture* f = after_stage3(st, "Stage5", 0, [] {});
  if (!f) return;
  for (auto _ : st) {
    check(st, ps_yoko_calc());
    check(st, ps_tate_calc());
  }
  st.counters["elements"] = f->elements;
}

// The stress stage's inputs the stiffness stage would leave: zero line records.
void stiffness_records() {
  const int lines = 2 * model_grid(g_model).nz * (model_grid(g_model).nx2 + model_grid(g_model).ny2);
  Building::put(WF_KW_NEZI, std::vector<kw_nezi_rec>(static_cast<size_t>(lines)));
  Building::put(WF_HAN_I, std::vector<han_i_rec>(static_cast<size_t>(model_grid(g_model).nz + 1)));
}
// The column loads of the B and J load sets: those of the plain set.
void load_sets(const fixture& f) {
  for (int n : {WF_KW_KJCB, WF_KW_KJCJ}) Building::put(n, f.a.kjc);
  for (int n : {WF_KW_KJGB, WF_KW_KJGJ})
    if (!f.a.kjg.empty()) Building::put(n, f.a.kjg);
}

int stage6() {
  constexpr int16_t kCases[8][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {3, 0}, {4, 0}};
  wf_post_bind([](int16_t b, int16_t c, int16_t n) { return wallframe_post(b, c, n); });
  for (const auto& kv : kCases)
    if (wall_frame_build(1, kv[0], kv[1], 0) != 0) {
      std::fprintf(stderr, "wall frame of case %d, variant %d failed\n", kv[0], kv[1]);
      return -1;
    }
  wt_elm_number();
  for (int c = 0; c < 8; ++c) mow_make(c);
  kabe_ng_check();
  jinsei_check();
  return 0;
}

void BM_PierRecords(benchmark::State& st) {
  const fixture* p = prepared(st, "PierRecords", 0, [&](fixture& f) {
    stiffness_records();
    load_sets(f);
    check(st, stage6());
  });
  if (!p) return;
  const std::vector<wt_elm_rec> elm = wfc_read_all<wt_elm_rec>(WF_WT_ELM);
  int piers = 0;
  for (auto _ : st) {
    piers = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(elm.size()); ++i) {
      wt_elm_rec e{};
      calc_read(WF_WT_ELM, i, 1, &e);
      if (e.kind == WT_BEAM) continue;
      kw_fow_rec w{};
      kw_mow_rec m{};
      calc_read(WF_KW_FOW, e.force_rec, 1, &w);
      calc_write(WF_KW_FOW, e.force_rec, 1, &w);
      calc_write(WF_KW_MOW, e.force_rec, 1, &m);
      ++piers;
    }
  }
  st.counters["piers"] = piers;
}

void BM_Stage6(benchmark::State& st) {
  const fixture* f = prepared(st, "Stage6", 0, [](fixture& g) {
    stiffness_records();
    load_sets(g);
  });
  if (!f) return;
  for (auto _ : st) check(st, stage6());
  st.counters["elements"] = f->elements;
}

BENCHMARK(BM_PierRecords)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage6)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnePass)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage1)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage2)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage3)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
// Second argument: 0 wall-type concrete, 1 two-by-four (the stiffness of the wall frame).
BENCHMARK(BM_Stage4)->Args({10, 0})->Args({30, 0})->Args({10, 1})->Args({30, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stage5)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  for (int n : {10, 30}) {
    const std::string s = "/" + std::to_string(n);
    const std::string label = std::to_string(n) + " x " + std::to_string(n) + ": time / one read pass";
    for (const char* b : {"BM_Stage1", "BM_Stage2", "BM_Stage3", "BM_Stage5"})
      print_ratio(rep, b + s, "BM_OnePass" + s, label.c_str());
    for (const char* v : {"/0", "/1"}) print_ratio(rep, "BM_Stage4" + s + v, "BM_OnePass" + s, label.c_str());
    const std::string label6 = std::to_string(n) + " x " + std::to_string(n) + ": stage 6 / one pier record pass";
    print_ratio(rep, "BM_Stage6" + s, "BM_PierRecords" + s, label6.c_str());
  }
  // Frame lines of an n x n building: n + 1 along each direction.
  for (const char* v : {"/0", "/1"})
    print_growth(rep, std::string("BM_Stage4/10") + v, std::string("BM_Stage4/30") + v, 2 * 11, 2 * 31, "line");
  // Every stage's growth in the wall elements, 8.5 times from the small building to the large.
  const double e10 = g_fix[10].elements, e30 = g_fix[30].elements;
  for (const char* b : {"BM_Stage1", "BM_Stage2", "BM_Stage3", "BM_Stage5", "BM_Stage6"})
    print_growth(rep, std::string(b) + "/10", std::string(b) + "/30", e10, e30, "element");
  for (const char* v : {"/0", "/1"})
    print_growth(rep, std::string("BM_Stage4/10") + v, std::string("BM_Stage4/30") + v, e10, e30, "element");
  benchmark::Shutdown();
  wf_reset();
  lateral_reset();
  calc_start_reset();
  elms_free();
  return g_failed ? 2 : 0;
}
