// Redraw speed of the model views: cells drawn per second for a plan redraw and the
// whole-building drawing of a 10 x 10-span three-storey building and of the largest lattice
// (100 x 100 spans), against the event layer alone (one message poll per cell, as the
// redraw makes) measured in the same run. Prints milliseconds per drawing, cells per second,
// the share of the drawing's time spent polling, and the ratio drawing / polling alone.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/block_timer.h"
#include "bench/setup_check.h"
#include "common/model/model.h"
#include "common/recfile/records/project.h"
#include "common/window/draw.h"
#include "common/window/win_proc.h"
#include "common/window/win_slot.h"
#include "input/app/app.h"
#include "input/shell/shell.h"
#include "input/views/views.h"
#include "tests/support/building.h"
#include "tests/support/scratch_project.h"

namespace {

// Walls on every edge of every storey, girders on the inner edges, one floor per level.
kobu_test::building grid_building(int spans) {
  kobu_test::building b;
  b.above = 3;
  b.xspans.assign(static_cast<size_t>(spans), 910);
  b.yspans.assign(static_cast<size_t>(spans), 910);
  for (int z = 1; z <= 3; ++z) {
    for (int j = 0; j <= spans; ++j)
      for (int i = 0; i < spans; ++i) {
        b.wall(kobu_test::x_edge(i, j, z), 1).wall(kobu_test::y_edge(j, i, z), 1);
        if (j > 0 && j < spans) b.beam(kobu_test::x_edge(i, j, z), 1);
        if ((i + j) % 3 == 0) b.opening(kobu_test::x_edge(i, j, z), 1);
      }
    b.floor(kobu_test::panel(0, 0, z), kobu_test::panel(spans - 1, spans - 1, z), 1);
  }
  wlist_rec w = kobu_test::named_record<wlist_rec>("W120");
  w.kind = 1;
  w.conc_thick = 120;
  b.list(WF_WLIST, w);
  klist2x4_rec k = kobu_test::named_record<klist2x4_rec>("AW");
  k.count = 1;
  k.opening[0].x = 100;
  k.opening[0].sill = 800;
  k.opening[0].width = 600;
  k.opening[0].height = 1100;
  b.list(WF_KLIST2X4, k);
  glist_rec g = kobu_test::named_record<glist_rec>("G");
  g.kind = 1;
  g.width = 120;
  g.depth = 240;
  b.list(WF_GLIST, g);
  slist_rec s = kobu_test::named_record<slist_rec>("F");
  s.span_dir = 1;
  b.list(WF_SLIST, s);
  return b;
}

// Mean seconds of fn over at least 0.4 s (and 3 calls).
template <class F>
double timed(F fn) {
  return mean_seconds(fn, 0.4);
}

void report(const char* what, double sec, long cells, double poll_sec) {
  std::printf("%-28s %9.3f ms  %12.0f cells/s   polling %5.1f %%   drawing/polling %6.1f\n", what,
              sec * 1000, cells / sec, 100 * poll_sec / sec, sec / poll_sec);
}

void run(int spans, int16_t slot) {
  const std::string title = std::to_string(spans) + " x " + std::to_string(spans) + ": ";
  const std::string made = kobu_test::make_project(grid_building(spans), slot);
  bench_require(made.empty(), title + made);
  wfc_project_set(slot);
  bench_require(project_load() == LOAD_OK, title + "the project does not load");
  view_project_loaded();
  g_app.view.level = 1;
  view_fit();
  const rcnt_rec& r = g_model.rcnt;
  lattice_pt lo, hi;
  view_range_get(&lo, &hi);
  const long plan_cells = static_cast<long>(hi.x - lo.x + 1) * (hi.y - lo.y + 1) * (hi.z - lo.z + 1);
  long plan_edges = 0;
  for (int y = lo.y; y <= hi.y; ++y)
    for (int x = lo.x; x <= hi.x; ++x) plan_edges += ((x ^ y) & 1) != 0;
  const long plan_visits = plan_cells + plan_edges * (hi.z - lo.z + 1);
  const long all_cells = static_cast<long>(r.nx2 - 2) * (r.ny2 - 2) * r.nz;
  auto poll = [](long n) {
    return timed([n] {
      for (long i = 0; i < n; ++i) win_pump();
    });
  };
  const double poll_plan = poll(plan_visits), poll_all = poll(all_cells);
  char name[64];
  std::snprintf(name, sizeof name, "plan %d x %d", spans, spans);
  report(name, timed([] { view_redraw(); }), plan_cells, poll_plan);
  std::snprintf(name, sizeof name, "whole building %d x %d", spans, spans);
  report(name, timed([] { view_3d_draw(); }), all_cells, poll_all);
  perspective_toggle();
  view_fit();
  std::snprintf(name, sizeof name, "perspective %d x %d", spans, spans);
  report(name, timed([] { view_3d_draw(); }), all_cells, poll_all);
  perspective_toggle();
  model_free();
  wfc_closeall();
}

}  // namespace

int main() {
  bench_require(!kobu_test::scratch_project().empty(), "no scratch project");
  gr_init();
  app_reset();
  views_bind();
  win_open(0, 0, 0, 616, 528, 0, "bench");
  g_app.plan_w = 616;
  g_app.plan_h = 528;
  run(10, 1);
  run(100, 2);
  std::printf("target: a plan redraw of the 10 x 10 building within 16 ms\n");
  return 0;
}
