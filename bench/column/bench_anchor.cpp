// Time of the four connection and floor steps of the beam-check stage and of the per-member
// settings on two-by-four buildings of 10 x 10 and 30 x 30 spans on three storeys, with a wall
// on a sill along every edge of the lowest level, a top-plate region over every level and one
// WL_SQAR item per member: anka_2x4_calc, tento_check, tsunagi_yuka_check, and
// wl_sqar_apply with wl_sqar_store. The baseline, measured in the same run, reads every
// KW_NEZI record and walks every element once; each ratio says how many such passes a step
// costs, and the growth from the small to the large building is printed per frame line. The
// settings' step is also set against a plain read and rewrite of WL_SQAR (its file traffic),
// with the growth exponent of both in the elements.
// Exits with 2 when a building cannot be set up or a step fails.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/anchor.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/sqar.h"
#include "common/recfile/records/storey.h"
#include "engine/column/anchor.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "tests/support/building.h"
#include "tests/support/scratch_project.h"

namespace {

constexpr int kStoreys = 3;
std::map<int, double> g_lines;
std::map<int, int> g_elements;  // elements of each building
int g_made = 0;
bool g_failed = false;

void fail(const std::string& why) {
  std::fprintf(stderr, "bench_anchor: %s\n", why.c_str());
  g_failed = true;
}

template <class T>
void put(int file, const std::vector<T>& v) {
  wfc_clear(file);
  if (!v.empty()) wfc_writ(file, 0, static_cast<int32_t>(v.size()), v.data());
}

bool setup(int n) {
  if (g_made == n) return true;
  kobu_test::scratch_project();
  calc_start_reset();
  elms_free();
  anchor_reset();
  Building b;
  b.sx = b.sy = n, b.nz = kStoreys + 1;
  b.lay();
  b.kibo.storeys = kStoreys, b.kibo.xspans = static_cast<int16_t>(n), b.kibo.yspans = static_cast<int16_t>(n);
  std::vector<std::pair<int32_t, wseg_rec>> edges;
  std::vector<sqar_rec> sq(b.elm.size());
  for (int z = 0; z < b.nz; ++z)
    for (int y = 0; y < b.ny2(); ++y)
      for (int x = 0; x < b.nx2(); ++x) {
        idseg_rec& c = b.cell(x, y, z);
        if (c.kind == CELL_PANEL && x == 2 && y == 2 && z < kStoreys) c.flags |= PANEL_TOP_PLATE;
        if (c.kind != CELL_EDGE || !x || !y || x == b.nx2() - 1 ||
            y == b.ny2() - 1 || z == kStoreys)
          continue;
        c.flags |= EDGE_WALL;
        elm_rec& e = b.elm[static_cast<size_t>(c.element)];
        e.N = 1;
        e.atm[0].P = ATM_WALL_COLUMN | (z == 0 ? uint32_t{ATM_FOUNDATION} : uint32_t{0});
        e.PT[1].u = b.span;
        sqar_rec& s = sq[static_cast<size_t>(c.element)];
        s.count = 1;
        s.item[0].x = static_cast<uint8_t>(x), s.item[0].y = static_cast<uint8_t>(y);
        s.item[0].z = static_cast<uint8_t>(z);
        s.item[0].f84 = 2, s.item[0].f108 = 455;
        if (z == 0) {
          wseg_rec w{};
          w.slot[WS_BEAM] = 1;
          w.outer = 1;
          edges.emplace_back(c.index, w);
        }
      }
  b.save();
  for (const auto& [i, w] : edges) wfc_writ(WF_WSEG, i, 1, &w);
  // The top-plate regions: the whole plan on every storey.
  for (int z = 0; z < kStoreys; ++z) {
    sseg_rec s{};
    s.top2_x = static_cast<int16_t>(b.nx2() - 3), s.top2_y = static_cast<int16_t>(b.ny2() - 3);
    wfc_writ(WF_SSEG, b.cell(2, 2, z).index, 1, &s);
  }
  put(WF_WL_SQAR, sq);
  // Masters of the sill and the nails.
  glist_rec g{};
  g.kind = 1, g.sill = 1, g.dodai = 1;
  put(WF_GLIST, std::vector<glist_rec>{g});
  wk_dodai_rec d{};
  d.bolt_dia = 12, d.bolt_steel = 1, d.kyodo = 1, d.sunpo = 1, d.bolt_length = 59;
  put(WF_WK_DODAI, std::vector<wk_dodai_rec>{d});
  mtetsu_rec m{};
  m.f = 23500;
  put(WF_MTETSU, std::vector<mtetsu_rec>{m});
  wk_kyodo_rec k{};
  k.fc = 17.7f, k.ft = 12;
  put(110, std::vector<wk_kyodo_rec>{k});
  wk_sunpo_rec su{};
  su.b = 38, su.d = 89;
  put(WF_WK_SUNPO, std::vector<wk_sunpo_rec>{su});
  wk_kgtai_rec nail{};
  nail.capacity = 500, nail.shear = 500;
  put(WF_WK_KGTAI, std::vector<wk_kgtai_rec>{nail});
  std::vector<ki_wl_rec> kw(static_cast<size_t>(b.nz));
  for (auto& r : kw) r.corner = 1, r.plate_size[0] = r.plate_size[1] = 1, r.plate_grade[0] = r.plate_grade[1] = 1;
  put(WF_KI_WL, kw);
  std::vector<so_gs_rec> gs(static_cast<size_t>(b.nz));
  for (auto& r : gs) r.floor_nail = 1, r.board[0] = r.board[1] = 910;
  put(WF_SO_GS, gs);
  std::vector<wkai_rec> kai(static_cast<size_t>(b.nz + 1));
  for (auto& r : kai) r.height = 2800;
  put(WF_WKAI, kai);
  std::vector<wspn_rec> spans(static_cast<size_t>(n + 1));
  put(WF_WSPX, spans);
  put(WF_WSPY, spans);
  // Storey and line forces.
  std::vector<kw_jis_rec> jis(2 * kStoreys);
  for (auto& r : jis) r.wi = 500, r.si = 100, r.qi = 300;
  put(WF_KW_JIS, jis);
  std::vector<kw_wind_rec> wind(kStoreys);
  for (auto& r : wind) r.force[0] = r.force[1] = 50;
  put(WF_KW_WIND, wind);
  std::vector<kw_wind2_rec> wind2(kStoreys);
  for (auto& r : wind2) r.force[0] = r.force[1] = 50;
  put(WF_KW_WIND2, wind2);
  const int lines = 2 * (n + 1);
  std::vector<kw_nezi_rec> nezi(static_cast<size_t>(kStoreys * lines));
  for (auto& r : nezi) r.share = 10, r.w_share = 8, r.end[0] = 9.1f;
  put(WF_KW_NEZI, nezi);
  wkhan2_rec h = wkhan2_form_defaults();
  h.head.lx = h.head.ly = n * b.span / 1000.0f;
  h.head.strip_width = h.strip_width_y = 0.45f;
  h.head.strips[0] = h.head.strips[1] = static_cast<int16_t>(n + 1);
  std::vector<wkhan2_rec> hv{h};
  put(WF_WKHAN2, hv);
  put(WF_WKHAN, std::vector<wkhan_rec>{h.head});
  wfc_closeall();
  if (calc_model_load() != 0 || stor_load(0) != 0 || elms_load() != 0) {
    fail(std::to_string(n) + " x " + std::to_string(n) + ": the model cannot be loaded (WCOMP.LOG)");
    return false;
  }
  g_lines[n] = lines;
  g_elements[n] = static_cast<int>(b.elm.size());
  g_made = n;
  return true;
}

template <class F>
void step(benchmark::State& s, F&& f) {
  if (!setup(static_cast<int>(s.range(0)))) {
    s.SkipWithError("setup");
    return;
  }
  for (auto _ : s)
    if (f() != 0) {
      fail("a step failed");
      s.SkipWithError("step");
      break;
    }
  s.counters["lines"] = g_lines[static_cast<int>(s.range(0))];
}

void BM_Anka(benchmark::State& s) { step(s, [] { return anka_2x4_calc(); }); }
void BM_Tento(benchmark::State& s) { step(s, [] { return tento_check(); }); }
void BM_TsunagiYuka(benchmark::State& s) { step(s, [] { return tsunagi_yuka_check(); }); }
void BM_SqarApplyStore(benchmark::State& s) {
  step(s, [] { return wl_sqar_apply() | wl_sqar_store(); });
}
// Baseline: every KW_NEZI record read and every element of the lattice walked once.
void BM_Baseline(benchmark::State& s) {
  step(s, [] {
    kw_nezi_rec r{};
    const int32_t n = wfc_rcnt(WF_KW_NEZI);
    for (int32_t i = 0; i < n; ++i) wfc_read(WF_KW_NEZI, i, 1, &r);
    const calc_tables_state& t = calc_tables();
    int members = 0;
    for (int32_t i = 0; i < t.elements; ++i) members += t.elm[i].N;
    benchmark::DoNotOptimize(members);
    return 0;
  });
}

// Baseline of the per-member settings: the WL_SQAR records (2,468 bytes per element) read
// and written back whole, as wl_sqar_store reads and writes them, without a look at them.
void BM_SqarFile(benchmark::State& s) {
  step(s, [] {
    const int32_t n = wfc_rcnt(WF_WL_SQAR);
    std::vector<sqar_rec> r(static_cast<size_t>(n));
    if (n <= 0 || wfc_read(WF_WL_SQAR, 0, n, r.data()) < 0) return -1;
    return wfc_writ(WF_WL_SQAR, 0, n, r.data()) < 0 ? -1 : 0;
  });
}

#define SIZES ->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Baseline) SIZES;
BENCHMARK(BM_Anka) SIZES;
BENCHMARK(BM_Tento) SIZES;
BENCHMARK(BM_TsunagiYuka) SIZES;
BENCHMARK(BM_SqarApplyStore) SIZES;
BENCHMARK(BM_SqarFile) SIZES;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  for (const char* b : {"BM_Anka", "BM_Tento", "BM_TsunagiYuka", "BM_SqarApplyStore"}) {
    for (const char* size : {"/10", "/30"})
      print_ratio(rep, std::string(b) + size, std::string("BM_Baseline") + size, "step / baseline");
    print_growth(rep, std::string(b) + "/10", std::string(b) + "/30", g_lines[10], g_lines[30],
                 "line");
  }
  // The settings' step moves 2,468 bytes per element through the file twice: its growth is
  // that of the file's bytes (x9 in the elements from 10 to 30 spans, and slower per byte once
  // they outgrow the caches), which the plain read and rewrite of the file shows alike.
  for (const char* size : {"/10", "/30"})
    print_ratio(rep, std::string("BM_SqarApplyStore") + size, std::string("BM_SqarFile") + size,
                "step / read and rewrite of WL_SQAR");
  if (rep.times.count("BM_SqarApplyStore/30") && rep.times.count("BM_SqarFile/30") && g_elements[10] > 0) {
    const double le = std::log(static_cast<double>(g_elements[30]) / g_elements[10]);
    std::printf("growth exponent in the elements (%d to %d): step %.2f, read and rewrite of WL_SQAR %.2f\n",
                g_elements[10], g_elements[30],
                std::log(rep.times["BM_SqarApplyStore/30"] / rep.times["BM_SqarApplyStore/10"]) / le,
                std::log(rep.times["BM_SqarFile/30"] / rep.times["BM_SqarFile/10"]) / le);
  }
  elms_free();
  calc_start_reset();
  anchor_reset();
  return g_failed ? 2 : 0;
}
