// Time of the floor-region distribution (outline, partition, solver, records) for one
// region of 12 m x 6 m: against the vertex count of its outline (the long edges split into
// 1 to 22 members, the element's capacity) and against the number of dividing lines (0 to 5, long edges of six
// members). Each time is printed as a ratio of the smallest case measured in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/setup_check.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/model.h"
#include "common/memload/floorload.h"
#include "common/memload/kj.h"
#include "common/memload/loadfiles.h"
#include "common/memload/outline.h"
#include "tests/support/scratch_project.h"

namespace {

// Times floor_region_load() on a synthetic one-panel model. build() writes the model's record
// files, fills the element map that elms() looks up, and sizes the load arrays in the shared
// memload state. run() then repeats the load on that model and sums the result. The two benchmark
// functions vary one input each, and the reporter keeps their times so that main() can print
// ratios once all runs are over.
constexpr int NX2 = 5, NY2 = 5;
std::map<int, elm_rec> g_elms;
// Keys exist for level 0 alone, so other levels and cells without members give null. Map entries
// do not move on insertion, so a returned pointer holds until build() clears the map.
elm_rec* elms(int x, int y, int z) {
  auto it = g_elms.find((z * NY2 + y) * NX2 + x);
  return it == g_elms.end() ? nullptr : &it->second;
}

// One panel (2, 2) of 12000 x 6000 with girders around it: the bottom and top edges of m
// members each, n dividing lines across at 12000 / (n + 1) spacing.
void build(int m, int n) {
  if (m > ELM_MEMBERS) m = ELM_MEMBERS;
  bench_require(!kobu_test::scratch_project().empty(), "no scratch project");
  // The benchmark library may call the same case several times with growing iteration counts, so
  // every build() starts again from an empty state, map and files.
  memload_reset();
  g_elms.clear();
  rcnt_rec rc{};
  rc.nx2 = NX2;
  rc.ny2 = NY2;
  rc.nz2 = 1;
  wfc_clear(WF_RCNT);
  wfc_writ(WF_RCNT, 0, 1, &rc);
  std::vector<idseg_rec> id(NX2 * NY2);
  std::vector<pseg_rec> ps;
  const int32_t xs[2] = {0, 12000}, ys[2] = {0, 6000};
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 3; ++x) {
      idseg_rec& c = id[y * NX2 + x];
      // Parity decides the kind: both odd is a node, one odd an edge, both even the panel. Halving
      // an odd coordinate picks the position, so node (3, 1) lies at x = 12000, y = 0.
      c.kind = (x % 2 && y % 2) ? CELL_NODE : ((x % 2 || y % 2) ? CELL_EDGE : CELL_PANEL);
      if (c.kind == CELL_NODE) {
        pseg_rec p{};
        p.x = xs[x / 2];
        p.y = ys[y / 2];
        c.index = static_cast<int32_t>(ps.size());
        ps.push_back(p);
      } else if (c.kind == CELL_EDGE) {
        c.flags = EDGE_BEAM;
      }
    }
  id[2 * NX2 + 2].flags = PANEL_FLOOR | (n ? static_cast<uint32_t>(PANEL_SMALL_BEAMS) : 0u);
  wfc_clear(WF_IDSEG);
  wfc_writ(WF_IDSEG, 0, NX2 * NY2, id.data());
  wfc_clear(WF_PSEG);
  wfc_writ(WF_PSEG, 0, static_cast<int32_t>(ps.size()), ps.data());
  sseg_rec s{};
  s.far_x = s.far_y = 2;
  s.beams = static_cast<int16_t>(n);
  // n lines leave n + 1 bays, so entries 0 to n are filled; the undivided panel still needs entry
  // 0.
  for (int k = 0; k <= n; ++k) s.slist[k] = 1;
  for (int j = 1; j <= n; ++j) {
    // Line positions start at index 1: with n = 2 they are 4000 and 8000.
    const int16_t x = static_cast<int16_t>(12000 * j / (n + 1));
    s.bay[j] = {x, 0, 0, x, 6000, 0};
  }
  wfc_clear(WF_SSEG);
  wfc_writ(WF_SSEG, 0, 1, &s);
  slist_rec sl{};
  sl.loads[3] = 1000;
  wfc_clear(WF_SLIST);
  wfc_writ(WF_SLIST, 0, 1, &sl);
  wfc_clear(WF_GL_ELM);
  int32_t frd = 0;
  auto edge = [&](int x, int y, int count, int32_t len) {
    elm_rec& e = g_elms[y * NX2 + x];
    std::memset(&e, 0, sizeof e);
    e.N = static_cast<uint8_t>(count);
    gl_elm_rec gl{};
    gl.L[0] = len;
    // The count before the write is the index of the record about to be added.
    const int32_t gr = wfc_rcnt(WF_GL_ELM);
    wfc_writ(WF_GL_ELM, gr, 1, &gl);
    for (int k = 0; k < count; ++k) {
      elm_atm& a = e.atm[k];
      uint32_t place = ATM_BEAM_MIDDLE;
      if (k == 0) place = ATM_BEAM_FIRST;
      // A lone member is both ends of its edge and carries both flags.
      if (k == count - 1) place = k == 0 ? ATM_BEAM_FIRST | ATM_BEAM_LAST : ATM_BEAM_LAST;
      a.P = ATM_GIRDER | place;
      a.MP = static_cast<int32_t>(static_cast<int64_t>(len) * k / count);
      // Length is the difference of two truncated positions, so members meet without gaps and add
      // up to len: 22 members of 12000 start 545, 545, 546.
      a.OT[0] = static_cast<float>(static_cast<int64_t>(len) * (k + 1) / count - a.MP);
      a.GL_MP = a.MP;
      a.GL_REC = gr;
      // Numbering runs on across all four edges, so the final frd is the record count the arrays
      // below need: 14 for m = 6.
      a.FRD = frd++;
    }
  };
  edge(2, 1, m, 12000);
  edge(2, 3, m, 12000);
  edge(1, 2, 1, 6000);
  edge(3, 2, 1, 6000);
  memload_set_model({elms});
  memload_state& st = ml_state();
  st.kjgw_n = st.kjcw_n = frd;
  st.kjgw = static_cast<kjgw_rec*>(seam_alloc(sizeof(kjgw_rec) * frd));
  st.kjgw_sat = static_cast<kjgw_sat_rec*>(seam_alloc(sizeof(kjgw_sat_rec) * frd));
  st.kjcw = static_cast<kjcw_rec*>(seam_alloc(sizeof(kjcw_rec) * frd));
  st.kjcw_sat = static_cast<kjcw_sat_rec*>(seam_alloc(sizeof(kjcw_sat_rec) * frd));
}

void run(benchmark::State& st, int m, int n) {
  // Built ahead of the loop, so setup is not timed, whereas the area reset inside it is.
  build(m, n);
  for (auto _ : st) {
    load_area_reset();
    benchmark::DoNotOptimize(floor_region_load(2, 2, 0, 0));
  }
  double total = 0;
  for (int32_t i = 0; i < ml_state().kjgw_n; ++i) total += ml_state().kjgw[i].S_K[0] + ml_state().kjgw[i].S_K[1];
  // Loads are taken as adding up over the iterations, hence the division.
  st.counters["kN_per_run"] = total / static_cast<double>(st.iterations());
}

void BM_Vertices(benchmark::State& st) { run(st, static_cast<int>(st.range(0)), 0); }
BENCHMARK(BM_Vertices)->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Arg(22)->Unit(benchmark::kMillisecond);
void BM_Lines(benchmark::State& st) { run(st, 6, static_cast<int>(st.range(0))); }
BENCHMARK(BM_Lines)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

// Console output plus the real time of each run, kept for the ratios.
class ratio_reporter : public benchmark::ConsoleReporter {
 public:
  // Integer keys sort by value, which makes the first entry the smallest case; as text, "16" would
  // precede "4".
  std::map<std::string, std::map<int, double>> seconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
      const std::string name = r.benchmark_name();
      const size_t slash = name.find('/');
      seconds[name.substr(0, slash)][std::atoi(name.substr(slash + 1).c_str())] = r.GetAdjustedRealTime();
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ratio_reporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  for (const auto& [name, runs] : rep.seconds) {
    if (runs.empty()) continue;
    const double base = runs.begin()->second;
    for (const auto& [arg, t] : runs) {
      if (name == "BM_Vertices")
        std::printf("%4d outline points  time / 4-point time %8.2f\n", 2 * arg + 2, t / base);
      else
        std::printf("%4d dividing lines  time / undivided time %8.2f\n", arg, t / base);
    }
  }
  memload_set_model({});
  memload_reset();
  wfc_closeall();
  benchmark::Shutdown();
  return 0;
}
