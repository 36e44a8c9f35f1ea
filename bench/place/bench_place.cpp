// The floor-region upkeep that follows every grid, span and storey change: yuka_layout_all on
// fully walled 4-storey grids of 10 x 10, 20 x 20 and 60 x 60 spans, a floor on every panel and
// a small-beam layout on every fourth, against one plain pass that reads every cell's flags
// measured in the same run. Each time is the median of seven timed blocks of at least 0.1 s.
// Prints milliseconds per upkeep, the ratio upkeep / plain pass, and from the two largest
// grids (eight times the cells) the time per cell and the growth exponent in the cells
// (linear: 1).
#include <cmath>
#include <cstdio>
#include <string>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/project.h"
#include "input/place/place.h"
#include "input/shell/shell.h"
#include "tests/support/building.h"
#include "tests/support/scratch_project.h"
#include "bench/block_timer.h"
#include "bench/setup_check.h"

namespace {


kobu_test::building grid_building(int spans) {
  kobu_test::building b;
  b.above = 4;
  b.xspans.assign(static_cast<size_t>(spans), 910);
  b.yspans.assign(static_cast<size_t>(spans), 910);
  for (int z = 1; z <= 4; ++z)
    for (int j = 0; j <= spans; ++j)
      for (int i = 0; i < spans; ++i) {
        b.wall(kobu_test::x_edge(i, j, z), 1).wall(kobu_test::y_edge(j, i, z), 1);
        if (j < spans) b.floor(kobu_test::panel(i, j, z), 1);
      }
  wlist_rec w = kobu_test::named_record<wlist_rec>("W120");
  w.kind = 1;
  b.list(WF_WLIST, w);
  b.list(WF_SLIST, kobu_test::named_record<slist_rec>("F"));
  return b;
}

// Seconds per call: the median of seven blocks of at least 0.1 s.
template <class F>
double timed(F fn) {
  return median_seconds(fn, 7, 0.1);
}

volatile uint32_t g_sink = 0;

// Seconds per upkeep and per plain pass; cells in *cells.
void run(int spans, int16_t slot, double* upkeep, double* plain, long* cells) {
  const std::string title = std::to_string(spans) + " x " + std::to_string(spans) + ": ";
  const std::string made = kobu_test::make_project(grid_building(spans), slot);
  bench_require(made.empty(), title + made);
  wfc_project_set(slot);
  bench_require(project_load() == LOAD_OK, title + "the project does not load");
  const rcnt_rec& r = g_model.rcnt;
  for (int z = 1; z < r.nz; ++z)
    for (int y = 2; y <= r.ny2 - 3; y += 4)
      for (int x = 2; x <= r.nx2 - 3; x += 4) {
        idseg_rec& c = g_model.at(x, y, z);
        sseg_rec& s = g_model.sseg[c.index];
        c.flags |= PANEL_SMALL_BEAMS;
        s.beams = 1;
        s.layout = 0x0152;  // side 1, equal division, beams along Y
      }
  *cells = static_cast<long>(r.nx2) * r.ny2 * r.nz;
  *upkeep = timed([] { yuka_layout_all(); });
  *plain = timed([] {
    uint32_t acc = 0;
    const int32_t n = g_model.rcnt.idseg_count;
    for (int32_t i = 0; i < n; ++i) acc ^= g_model.idseg[i].flags;
    g_sink = acc;
  });
  std::printf("yuka_layout_all %2d x %2d x 4  %9.3f ms   %8ld cells   upkeep / plain pass %8.1f\n",
              spans, spans, *upkeep * 1000, *cells, *upkeep / *plain);
  model_free();
  wfc_closeall();
}

}  // namespace

int main() {
  bench_require(!kobu_test::scratch_project().empty(), "the scratch project cannot be made");
  double upkeep[3] = {}, plain[3] = {};
  long cells[3] = {};
  const int spans[3] = {10, 20, 60};
  for (int i = 0; i < 3; ++i) run(spans[i], static_cast<int16_t>(i + 1), &upkeep[i], &plain[i], &cells[i]);
  const double cell_ratio = static_cast<double>(cells[2]) / static_cast<double>(cells[1]);
  std::printf("60 x 60 / 20 x 20: time %.2f, cells %.2f, time per cell %.2f, growth exponent in the cells %.2f "
              "(1 is linear)\n",
              upkeep[2] / upkeep[1], cell_ratio, (upkeep[2] / upkeep[1]) / cell_ratio,
              std::log(upkeep[2] / upkeep[1]) / std::log(cell_ratio));
  return 0;
}
