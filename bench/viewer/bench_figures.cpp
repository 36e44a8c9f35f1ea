// The wall plan painted as the viewer's figure window paints it: the client area of 1000 x
// 700 pixels filled white, the figure drawn into it at the first scroll position, then shown.
// Two plans (a house the size of sample 3, or a project given by its installation root and
// number, and a plan of 100 x 100 spans with a wall on every grid edge), each at zoom steps 0
// and 20; headless and on the X11 display of a private Xvfb. Each time is printed with its
// ratio to a plain fill of the same surface, and the display's time with its ratio to the
// headless one. Exits with 2 when Xvfb cannot be started or a plan cannot be made or loaded.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/setup_check.h"
#include "bench/xvfb.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/project.h"
#include "platform/plat_path.h"
#include "toolkit/plat_window.h"
#include "toolkit/plat_x11.h"
#include "toolkit/raster.h"
#include "tests/support/building.h"
#include "tests/support/scratch_project.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_front.h"
#include "viewer/figures/figures.h"
#include "viewer/shell/startup.h"
#include "viewer/shell/view_main.h"

namespace {

using clock_type = std::chrono::steady_clock;
constexpr int kW = 1000, kH = 700;
constexpr int kWallPlan = 63;

// A plan of the given spans, one storey (two for the house), a wall on every grid edge.
kobu_test::building walled(std::vector<int32_t> xs, std::vector<int32_t> ys, int storeys) {
  kobu_test::building b;
  b.above = storeys;
  const int nx = static_cast<int>(xs.size()), ny = static_cast<int>(ys.size());
  b.xspans = std::move(xs);
  b.yspans = std::move(ys);
  for (int z = 1; z <= storeys; ++z)
    for (int j = 0; j <= ny; ++j)
      for (int i = 0; i <= nx; ++i) {
        if (i < nx) b.wall(kobu_test::x_edge(i, j, z), 1);
        if (j < ny) b.wall(kobu_test::y_edge(i, j, z), 1);
      }
  auto w = kobu_test::named_record<wlist_rec>("W1");
  w.kind = 1;
  return b.list(WF_WLIST, w);
}

// Mean seconds of fn over n calls, after one call that warms the caches.
template <class F>
double mean_of(int n, F fn) {
  fn();
  const auto t0 = clock_type::now();
  for (int i = 0; i < n; ++i) fn();
  return std::chrono::duration<double>(clock_type::now() - t0).count() / n;
}

// The viewer's start-up of project n as far as the figures need it; false when the model
// does not load or the wall plan has nothing to draw.
bool load(int16_t n) {
  viewer_reset();
  wfc_set_lognames("WOUT.LOG", "CERR");
  view().job.project = n;
  if (wfc_project_set(n) != 0 || M_INIT() != 0) return false;
  model_origin_shift();
  job_records_load();
  frame_line_tables_init();
  storey_table_init();
  view().pages.assign(VIEW_ITEMS, item_page{});
  figures_bind();
  view().pages[kWallPlan].fig.storey = 1;
  return figure_view(0, nullptr, kWallPlan, -1, -1) == 1;
}

intptr_t quiet_proc(plat_hwnd, unsigned, uintptr_t, intptr_t) { return 0; }

struct timing {
  double paint = 0, fill = 0;
};

// Fill and paint of the wall plan at the zoom step into the surface; show() after each.
template <class Show>
timing measure(plat_surface& s, int zoom, int runs, Show show) {
  page_figure& pf = view().pages[kWallPlan].fig;
  pf.zoom = static_cast<int16_t>(zoom);
  figure_view(1, nullptr, kWallPlan, 0, 0);
  ras_dc dc;
  dc.surf = &s;
  dc.font = {RAS_GOTHIC, 10, 20};
  bool odd = false;
  timing t;
  t.fill = mean_of(runs, [&] {
    // Two grounds in turn, so that every fill changes every pixel the display shows.
    odd = !odd;
    std::fill(s.px.begin(), s.px.end(), odd ? 0xFFFFFFu : 0xFEFEFEu);
    show();
  });
  t.paint = mean_of(runs, [&] {
    std::fill(s.px.begin(), s.px.end(), 0xFFFFFFu);
    figure_view(2, &dc, kWallPlan, 0, 0);
    show();
  });
  return t;
}

}  // namespace

// With arguments <installation root> <project>: that project (sample 3 of
// scripts/run_sample.sh) in place of the house of sample 3's spans.
int main(int argc, char** argv) {
  const bool given = argc == 3;
  std::string display;
  const pid_t xvfb = bench_start_xvfb(display, "1280x1024x24");
  if (xvfb < 0) bench_setup_failed("Xvfb cannot be started");
  auto stop = [&] {
    if (plat_x11_active()) plat_x11_close();
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
  };
  const int16_t house = given ? static_cast<int16_t>(std::atoi(argv[2])) : 1;
  if (given) plat_set_root(argv[1]);
  if (given ? wfc_ini_read() != 0 : kobu_test::scratch_project().empty()) {
    stop();
    bench_setup_failed("no installation");
  }
  std::string why;
  if (!given)
    why = kobu_test::make_project(walled({1820, 1820, 1365, 1820, 1820, 1365}, {1820, 1820, 1820, 1820}, 2), 1);
  if (why.empty()) why = kobu_test::make_project(walled(std::vector<int32_t>(100, 910), std::vector<int32_t>(100, 910), 1), 2);
  if (!why.empty()) {
    stop();
    bench_setup_failed(why);
  }
  // The window is made while the display is in use; the display is closed for the headless
  // runs (the window stays).
  if (!plat_x11_open(display.c_str(), &why)) {
    stop();
    bench_setup_failed(why);
  }
  plat_register_class("bench_figure", 0, quiet_proc);
  const plat_hwnd w = plat_create_window("bench_figure", "wall plan", 0, 0, 0, kW, kH, 0);
  plat_surface* s = w ? plat_window_surface(w) : nullptr;
  if (!s || s->width <= 0 || s->height <= 0) {
    stop();
    bench_setup_failed("no window surface");
  }
  plat_show_window(w, PLAT_SW_SHOW);
  plat_x11_present(true);
  struct plan {
    const char* name;
    int16_t project;
    int runs;
    timing x11[2], headless[2];
  } plans[] = {{given ? "given project" : "sample 3 house", house, 20, {}, {}}, {"100 x 100 spans", 2, 5, {}, {}}};
  const int zooms[2] = {0, 20};
  for (bool on_display : {true, false}) {
    if (!on_display) plat_x11_close();
    for (plan& p : plans) {
      if (!load(p.project)) {
        stop();
        bench_setup_failed(std::string(p.name) + ": the wall plan cannot be drawn");
      }
      for (int k = 0; k < 2; ++k) {
        if (on_display)
          p.x11[k] = measure(*s, zooms[k], p.runs, [] { plat_x11_present(true); });
        else
          p.headless[k] = measure(*s, zooms[k], p.runs, [] {});
      }
    }
  }
  for (const plan& p : plans)
    for (int k = 0; k < 2; ++k) {
      const timing& h = p.headless[k];
      const timing& x = p.x11[k];
      std::printf("%-16s zoom %2d headless %9.3f ms  fill %7.3f ms  paint / fill = %7.2f\n", p.name, zooms[k],
                  h.paint * 1000, h.fill * 1000, h.paint / h.fill);
      std::printf("%-16s zoom %2d on X11   %9.3f ms  fill %7.3f ms  paint / fill = %7.2f  X11 / headless = %.2f\n",
                  p.name, zooms[k], x.paint * 1000, x.fill * 1000, x.paint / x.fill, x.paint / h.paint);
    }
  std::printf("window client area %d x %d\n", s->width, s->height);
  viewer_reset();
  wfc_closeall();
  stop();
  return 0;
}
