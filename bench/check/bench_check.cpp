// Speed of the data check on fully walled grids of 4 storeys: every edge of every storey a
// wall, foundation beams under the first storey, a floor on every panel. Prints the time of a
// check and the time per lattice cell of the 30 x 30-span grid against the 15 x 15-span grid
// measured in the same run (1.0 when the check is linear in the cells). The work files are
// not synced to the disk here: a check's few syncs cost the same at every size and would hide
// the cells' share.
#include <chrono>
#include <cstdio>
#include <string>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "input/check/check.h"
#include "input/shell/shell.h"
#include "platform/plat_file.h"
#include "tests/support/building.h"
#include "tests/support/scratch_project.h"
#include "bench/setup_check.h"

namespace {

using clock_type = std::chrono::steady_clock;

kobu_test::building grid(int spans) {
  using namespace kobu_test;
  building b;
  b.above = 4;
  b.xspans.assign(static_cast<size_t>(spans), 910);
  b.yspans.assign(static_cast<size_t>(spans), 910);
  for (int z = 0; z <= 4; ++z)
    for (int j = 0; j <= spans; ++j)
      for (int i = 0; i < spans; ++i) {
        if (z == 0) {
          b.beam(x_edge(i, j, z), 1).beam(y_edge(j, i, z), 1);
        } else {
          b.wall(x_edge(i, j, z), 1).wall(y_edge(j, i, z), 1);
        }
      }
  for (int z = 1; z <= 4; ++z)
    for (int j = 0; j < spans; ++j)
      for (int i = 0; i < spans; ++i) b.floor(panel(i, j, z), 1);
  wlist_rec w = named_record<wlist_rec>("W");
  w.kind = 1;
  w.multiplier = 5;
  b.list(WF_WLIST, w);
  glist_rec g = named_record<glist_rec>("FG");
  g.kind = 2;
  b.list(WF_GLIST, g);
  b.list(WF_SLIST, named_record<slist_rec>("F"));
  return b;
}

// Mean seconds of one check over at least 0.5 s and 3 checks; -1 when a check finds
// something (the grid is meant to be clean).
double timed_check() {
  int n = 0;
  double s = 0;
  const auto t0 = clock_type::now();
  do {
    if (data_check(0) != 0) return -1;
    ++n;
    s = std::chrono::duration<double>(clock_type::now() - t0).count();
  } while (s < 0.5 || n < 3);
  return s / n;
}

// Seconds per cell of the check of a spans x spans grid; -1 on failure.
double per_cell(int spans, int16_t slot) {
  if (std::string e = kobu_test::make_project(grid(spans), slot); !e.empty()) {
    std::printf("%d x %d: %s\n", spans, spans, e.c_str());
    return -1;
  }
  wfc_project_set(slot);
  if (project_load() != LOAD_OK) {
    std::printf("%d x %d: the project does not load\n", spans, spans);
    return -1;
  }
  const double sec = timed_check();
  const long cells = static_cast<long>(g_model.rcnt.nx2) * g_model.rcnt.ny2 * g_model.rcnt.nz;
  model_free();
  wfc_closeall();
  if (sec < 0) {
    std::printf("%d x %d: the check finds something\n", spans, spans);
    return -1;
  }
  std::printf("check %2d x %2d spans, 4 storeys: %8.2f ms  %8ld cells  %7.1f ns/cell\n", spans,
              spans, sec * 1e3, cells, sec / cells * 1e9);
  return sec / cells;
}

}  // namespace

int main() {
  bench_require(!kobu_test::scratch_project().empty(), "the scratch project cannot be made");
  plat_file_set_sync(false);
  const double base = per_cell(15, 2), big = per_cell(30, 3);
  bench_require(base > 0 && big > 0, "a data check of the generated building did not run");
  std::printf("time per cell 30 x 30 / 15 x 15 (baseline) = %.2f\n", big / base);
  return 0;
}
