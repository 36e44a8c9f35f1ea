// Model generation: the load, the opening and wall divisions with the passes kobuplan binds,
// the element counts and the placement data, on a 10 x 10-span 3-storey model and a 30 x 30-
// span 4-storey one with a bearing wall on every edge, and the three floor-division passes on
// the same sizes with floors in bays between walls, against a plain write and read of the
// same bytes (element table and placement file) in the same run. Reports the elements, the
// process's peak memory and the growth of the time per element from the small to the large.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/setup_check.h"
#include "bench/ratio_reporter.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/sqar.h"
#include "input/shell/shell.h"
#include "modelgen/modelgen.h"
#include "tests/support/scratch_project.h"

void plan_bind_all();

namespace {

std::string g_dir;
int64_t g_made = 0;
std::map<int64_t, double> g_elements, g_pieces;

int storeys_of(int64_t spans) { return spans == 10 ? 3 : 4; }

double peak_rss_mb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Project 1 as a model of spans x spans on a 910 mm grid with 2700 mm storeys. Walls model:
// a bearing wall (WLIST 1) on every inner edge. Floors model: walls on every k-th grid line
// (k = 2 for 10 spans, 3 for 30, so that the wall columns stay within the member-load
// files' 3200 records) and a floor region (SLIST 1) in every k x k bay they enclose.
void make(int64_t spans, bool floors = false) {
  if (g_dir.empty()) {
    g_dir = kobu_test::scratch_project();
    bench_require(!g_dir.empty(), "no scratch project");
    plan_bind_all();
  }
  const int64_t key = spans * 2 + (floors ? 1 : 0);
  if (g_made == key) return;
  model_free();
  project_create("BENCH", storeys_of(spans), 0, 0, static_cast<int>(spans), static_cast<int>(spans));
  const grid_lattice g = g_model.grid();
  const int k = spans == 10 ? 2 : 3;
  for (int z = 0; z < g.nz; ++z)
    for (int y = 0; y < g.ny2; ++y)
      for (int x = 0; x < g.nx2; ++x) {
        idseg_rec& c = g_model.at(x, y, z);
        if (c.kind == CELL_NODE) {
          pseg_rec& n = g_model.pseg[c.index];
          n.x = (x - 1) / 2 * 910;
          n.y = (y - 1) / 2 * 910;
          n.z = z * 2700;
          continue;
        }
        if (z == 0) continue;
        if (c.kind == CELL_PANEL && floors && g.inner_panel(x, y)) {
          const int i = (x - 2) / 2, j = (y - 2) / 2;
          const int oi = i - i % k, oj = j - j % k;
          const int fi = std::min<int>(oi + k - 1, static_cast<int>(spans) - 1);
          const int fj = std::min<int>(oj + k - 1, static_cast<int>(spans) - 1);
          const bool origin = i == oi && j == oj;
          c.flags |= origin ? PANEL_FLOOR : PANEL_FLOOR_MEMBER;
          sseg_rec& f = g_model.sseg[c.index];
          f.far_x = static_cast<int16_t>(origin ? 2 * fi + 2 : 2 * oi + 2);
          f.far_y = static_cast<int16_t>(origin ? 2 * fj + 2 : 2 * oj + 2);
          if (origin) f.slist[0] = 1;
          continue;
        }
        if (c.kind != CELL_EDGE || !g.inner_edge(x, y)) continue;
        const int line = (y & 1) ? (y - 1) / 2 : (x - 1) / 2;
        if (floors && line % k != 0 && line != spans) continue;
        c.flags |= EDGE_WALL;
        g_model.wseg[c.index].slot[WS_WALL] = 1;
      }
  wlist_rec w{};
  w.kind = 1;
  w.conc_thick = 120.0f;
  wfc_writ(WF_WLIST, 0, 1, &w);
  slist_rec f{};
  f.finish_weight = 600;
  f.loads[2] = f.loads[3] = 1800;
  f.loads[4] = 800;
  model_save();
  wfc_writ(WF_SLIST, 0, 1, &f);
  model_free();
  wfc_closeall();
  g_made = key;
}

// The generation up to the placement data, as the driver runs it; false when the load fails.
bool divide() {
  // The element tables start empty, as in a run (a model made before may have left more).
  wfc_clear(WF_WL_ELM);
  wfc_clear(WF_GL_ELM);
  if (grid_load() != 0) return false;
  plan_pass_run(PASS_WJ_KSET);
  grid_save(false);
  wall_split();
  plan_pass_run(PASS_KICNT_BUILD);
  grid_save();
  plan_pass_run(PASS_PLACEMENT_DATA);
  return true;
}

void generate() {
  bench_require(divide(), "the generation cannot load the model");
  plan_reset();
  wfc_closeall();
}

void BM_Generate(benchmark::State& s) {
  make(s.range(0));
  for (auto _ : s) generate();
  g_elements[s.range(0)] = static_cast<double>(wfc_rcnt(WF_WL_ELM));
  wfc_closeall();
  s.counters["elements"] = g_elements[s.range(0)];
  s.counters["peak_rss_MB"] = peak_rss_mb();
}

// The wall division alone: the opening division, the wall-division steps and the element
// counts on the loaded model (the load and the writes of the table not timed).
void BM_WallDivision(benchmark::State& s) {
  make(s.range(0));
  for (auto _ : s) {
    s.PauseTiming();
    bench_require(grid_load() == 0, "the generation cannot load the model");
    // The table's pages are mapped before the passes (the first write of each page by the
    // passes is then not counted as theirs).
    std::memset(plan().elm, 0, static_cast<size_t>(plan().elm_count) * sizeof(elm_rec));
    s.ResumeTiming();
    plan_pass_run(PASS_WJ_KSET);
    wall_split();
    plan_pass_run(PASS_KICNT_BUILD);
    s.PauseTiming();
    plan_reset();
    wfc_closeall();
    s.ResumeTiming();
  }
  s.counters["peak_rss_MB"] = peak_rss_mb();
}

// The three floor-division passes on the divided floors model (the generation before them
// not timed), as the driver runs them: errors of passes 1 and 2 muted. Baseline: the plain
// write and read of the walls model's bytes.
void BM_FloorPasses(benchmark::State& s) {
  make(s.range(0), true);
  int32_t pieces = 0;
  for (auto _ : s) {
    s.PauseTiming();
    bench_require(divide(), "the generation cannot load the model");
    s.ResumeTiming();
    for (int16_t i = 0; i < 3; ++i) {
      plan().floor_pass = i;
      wfc_env.err_suppress = i > 0 ? 1 : 0;
      plan_pass_run(PASS_WJ_MAIN);
    }
    s.PauseTiming();
    wfc_env.err_suppress = 0;
    pieces = wfc_rcnt(WF_SLC);
    plan_reset();
    wfc_closeall();
    s.ResumeTiming();
  }
  g_pieces[s.range(0)] = pieces;
  s.counters["slc_pieces"] = pieces;
  s.counters["peak_rss_MB"] = peak_rss_mb();
}

// The bytes the generation writes (element table and placement file), written and read back.
void BM_PlainWriteRead(benchmark::State& s) {
  make(s.range(0));
  generate();
  const size_t n = static_cast<size_t>(wfc_rcnt(WF_WL_ELM));
  wfc_closeall();
  std::vector<char> buf(n * (sizeof(elm_rec) + sizeof(sqar_rec)), 1);
  const std::string path = g_dir + "/plain.dat";
  for (auto _ : s) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(buf.data(), 1, buf.size(), f);
    std::fclose(f);
    f = std::fopen(path.c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(buf.data(), 1, buf.size(), f));
    std::fclose(f);
  }
  s.SetBytesProcessed(s.iterations() * static_cast<int64_t>(buf.size()));
  s.counters["peak_rss_MB"] = peak_rss_mb();
}

#define SIZES ->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Generate) SIZES;
BENCHMARK(BM_WallDivision) SIZES;
BENCHMARK(BM_FloorPasses) SIZES;
BENCHMARK(BM_PlainWriteRead) SIZES;


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  for (const char* size : {"10", "30"}) {
    const std::string a = std::string("BM_Generate/") + size, b = std::string("BM_PlainWriteRead/") + size;
    if (rep.times.count(a) && rep.times.count(b) && rep.times[b] > 0)
      std::printf("%-16s generation/plain = %.2f\n", a.c_str(), rep.times[a] / rep.times[b]);
    const std::string f = std::string("BM_FloorPasses/") + size;
    if (rep.times.count(f) && rep.times.count(b) && rep.times[b] > 0)
      std::printf("%-16s floor passes/plain = %.2f\n", f.c_str(), rep.times[f] / rep.times[b]);
  }
  // Near linear: the time per element of the large model over that of the small one.
  for (const char* name : {"BM_Generate", "BM_WallDivision", "BM_FloorPasses"}) {
    const std::string a = std::string(name) + "/10", b = std::string(name) + "/30";
    // The floor passes scale with the load pieces of their own model.
    std::map<int64_t, double>& n = std::string(name) == "BM_FloorPasses" ? g_pieces : g_elements;
    const char* unit = &n == &g_pieces ? "pieces" : "elements";
    if (rep.times.count(a) && rep.times.count(b) && n[10] > 0 && n[30] > 0)
      std::printf("%-16s %s x%.2f, time x%.2f, time per item x%.2f\n", name, unit, n[30] / n[10],
                  rep.times[b] / rep.times[a], (rep.times[b] / n[30]) / (rep.times[a] / n[10]));
  }
  model_free();
  plan_reset();
  std::filesystem::remove_all(g_dir);
  return 0;
}
