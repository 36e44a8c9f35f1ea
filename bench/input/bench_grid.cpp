// Grid structure editing: building the edit of adding and of deleting a grid line (the copied
// and re-laid lattice, the tables, the coordinates and the after-change pass; no file
// written) on square lattices of 24, 48 and 99 spans each way, 2 storeys (99, so that the added line
// makes the 100 spans the system allows). Prints the time
// per lattice cell of each size against the 24-span lattice measured in the same run: a
// ratio near 1 shows that the edits grow linearly with the lattice. Every edit allocates,
// clears and copies the model's arrays (36 to 232 bytes a cell, 28 MB at 99 spans), so the
// baseline of each size is a copy of the loaded model (model_clone): the edit's time against
// it, and the growth exponent in the cells of both from 48 to 99 spans (four times the cells),
// tell the edits' own growth from that of the memory they move once it outgrows the caches.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/setup_check.h"
#include "bench/ratio_reporter.h"
#include "input/edit/edit.h"
#include "input/shell/shell.h"
#include "common/recfile/recfile.h"
#include "tests/support/building.h"
#include "tests/support/temp_root.h"

namespace {

std::unique_ptr<kobu_test::TempRoot> g_root;
int g_loaded = 0;

void load(int spans) {
  if (g_loaded == spans) return;
  if (!g_root) {
    g_root = std::make_unique<kobu_test::TempRoot>();
    const std::string layout = kobu_test::install_layout();
    bench_require(layout.empty(), "installation layout: " + layout);
  }
  const int16_t slot = static_cast<int16_t>(spans);
  model_free();
  kobu_test::building b;
  b.above = 2;
  b.xspans.assign(static_cast<size_t>(spans), 910);
  b.yspans.assign(static_cast<size_t>(spans), 910);
  for (int i = 0; i < spans; ++i) b.wall(kobu_test::x_edge(i, i, 0), 1);
  const std::string made = kobu_test::make_project(b, slot);
  bench_require(made.empty(), "project: " + made);
  wfc_project_set(slot);
  bench_require(project_load() == LOAD_OK, "the project does not load");
  g_loaded = spans;
}

void BM_LineAdd(benchmark::State& s) {
  const int n = static_cast<int>(s.range(0));
  load(n);
  for (auto _ : s) {
    grid_edit e;
    if (grid_line_add_build(e, GRID_X, n / 2, 0, 455, nullptr) != 1)
      bench_setup_failed("a grid line cannot be added");
    grid_after_change(e.m);
    benchmark::DoNotOptimize(e.m.idseg);
  }
  s.counters["cells"] = g_model.rcnt.idseg_count;
}
void BM_LineDelete(benchmark::State& s) {
  const int n = static_cast<int>(s.range(0));
  load(n);
  for (auto _ : s) {
    grid_edit e;
    if (grid_line_delete_build(e, GRID_Y, n / 2, 0, nullptr) != 1)
      bench_setup_failed("a grid line cannot be deleted");
    grid_after_change(e.m);
    benchmark::DoNotOptimize(e.m.idseg);
  }
  s.counters["cells"] = g_model.rcnt.idseg_count;
}
// data_optimize's compaction of a model from which half of the X lines were deleted (in
// memory, by the delete edit), the orphans of 50 lines on the 99-span lattice.
void BM_Optimize(benchmark::State& s) {
  const int n = static_cast<int>(s.range(0));
  load(n);
  static model_state base;
  static int base_n = 0;
  if (base_n != n) {
    // The deletions committed to the project (the tables follow them), then the model kept.
    for (int i = 0; i < (n + 1) / 2; ++i)
      if (grid_line_delete(GRID_X, 1, 0) != 1) bench_setup_failed("a grid line cannot be deleted");
    model_release(base);
    if (model_clone(g_model, base) != 0) bench_setup_failed("the model cannot be copied");
    base_n = n;
    g_loaded = 0;  // the project is no longer the fresh lattice
  }
  for (auto _ : s) {
    s.PauseTiming();
    model_state m;
    if (model_clone(base, m) != 0) bench_setup_failed("the model cannot be copied");
    s.ResumeTiming();
    if (data_optimize_model(m) != 1) bench_setup_failed("the model cannot be compacted");
    s.PauseTiming();
    model_release(m);
    s.ResumeTiming();
  }
  s.counters["cells"] = base.rcnt.idseg_count;
}

// Baseline: the loaded model copied whole (its arrays allocated, cleared and copied).
void BM_Clone(benchmark::State& s) {
  const int n = static_cast<int>(s.range(0));
  load(n);
  for (auto _ : s) {
    model_state m;
    if (model_clone(g_model, m) != 0) bench_setup_failed("the model cannot be copied");
    benchmark::DoNotOptimize(m.idseg);
    model_release(m);
  }
  s.counters["cells"] = g_model.rcnt.idseg_count;
}

BENCHMARK(BM_Clone)->Arg(24)->Arg(48)->Arg(99)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineAdd)->Arg(24)->Arg(48)->Arg(99)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineDelete)->Arg(24)->Arg(48)->Arg(99)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Optimize)->Arg(24)->Arg(48)->Arg(99)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("KOBU_SOURCE_DIR", KOBU_SOURCE, 0);
  // Freed arrays stay with the allocator: the times are those of the edits, not of the page
  // faults of freshly mapped memory (costly on virtual machines).
  mallopt(M_MMAP_THRESHOLD, 512 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  for (const char* k : {"BM_LineAdd", "BM_LineDelete", "BM_Optimize"}) {
    const std::string base = std::string(k) + "/24";
    if (!rep.times.count(base)) continue;
    // The lattice the routine walks: the optimisation's has half of the X lines left.
    const bool half = std::string(k) == "BM_Optimize";
    auto cells_of = [&](int n) {
      const double nx = half ? n + 1 - (n + 1) / 2 : n + 1;
      return (2.0 * nx + 1) * (2.0 * n + 3) * 3;
    };
    const double cells24 = cells_of(24);
    for (int n : {48, 99}) {
      const std::string name = std::string(k) + "/" + std::to_string(n);
      if (!rep.times.count(name)) continue;
      const double cells = cells_of(n);
      std::printf("%s %d spans: time per cell / that of 24 spans = %.2f (cells x%.1f)\n", k, n,
                  (rep.times[name] / cells) / (rep.times[base] / cells24), cells / cells24);
    }
  }
  // The edits against the copy of the model, and the growth exponents in the cells.
  const double c48 = (2.0 * 49 + 1) * (2.0 * 48 + 3) * 3, c99 = (2.0 * 100 + 1) * (2.0 * 99 + 3) * 3;
  auto exponent = [&](const std::string& k) {
    return growth_exponent(rep.times[k + "/48"], rep.times[k + "/99"], c48, c99);
  };
  for (const char* k : {"BM_LineAdd", "BM_LineDelete"}) {
    for (int n : {24, 48, 99})
      print_ratio(rep, std::string(k) + "/" + std::to_string(n), "BM_Clone/" + std::to_string(n),
                  "edit / copy of the model");
    if (rep.times.count(std::string(k) + "/48") && rep.times.count(std::string(k) + "/99") &&
        rep.times.count("BM_Clone/48") && rep.times.count("BM_Clone/99"))
      std::printf("%s growth exponent in the cells from 48 to 99 spans %.2f (the copy of the model %.2f)\n", k,
                  exponent(k), exponent("BM_Clone"));
  }
  model_free();
  g_root.reset();
  return 0;
}
