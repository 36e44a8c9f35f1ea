// A plan redraw on the X11 display (a private Xvfb) against the same redraw headless, in one
// run: milliseconds per redraw until the server has shown it, the images, bytes, flushes and
// requests each redraw sends, and the ratio display / headless; paired with a plain fill of
// the same window (one colour over the whole surface, then the other), which costs the display
// what a redraw costs it without the drawing. Exits with 2 when Xvfb cannot be started or the
// building cannot be made.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>

#include "bench/xvfb.h"
#include "common/model/model.h"
#include "common/window/draw.h"
#include "common/window/win_slot.h"
#include "common/window/win_surface.h"
#include "input/app/app.h"
#include "input/shell/shell.h"
#include "input/views/views.h"
#include "platform/plat_path.h"
#include "toolkit/plat_x11.h"
#include "tests/support/building.h"
#include "tests/support/scratch_project.h"

namespace {

using clock_type = std::chrono::steady_clock;

// Two storeys of 10 x 10 spans, a floor each: walls on the even lines of the first, on the
// odd lines of the second, so that the two plans differ everywhere.
kobu_test::building plan_building() {
  kobu_test::building b;
  b.above = 2;
  b.xspans.assign(10, 910);
  b.yspans.assign(10, 910);
  for (int z = 1; z <= 2; ++z) {
    for (int j = z - 1; j <= 10; j += 2)
      for (int i = 0; i < 10; ++i) b.wall(kobu_test::x_edge(i, j, z), 1).wall(kobu_test::y_edge(j, i, z), 1);
    b.floor(kobu_test::panel(0, 0, z), kobu_test::panel(9, 9, z), 1);
  }
  auto wall = kobu_test::named_record<wlist_rec>("W");
  auto floor = kobu_test::named_record<slist_rec>("F");
  wall.kind = floor.span_dir = 1;  // a bearing wall, a floor spanning along X
  return b.list(WF_WLIST, wall).list(WF_SLIST, floor);
}

// Mean seconds of fn over kRuns calls, after one call that warms the caches.
constexpr int kRuns = 20;
template <class F>
double mean_of_runs(F fn) {
  fn();
  const auto t0 = clock_type::now();
  for (int i = 0; i < kRuns; ++i) fn();
  return std::chrono::duration<double>(clock_type::now() - t0).count() / kRuns;
}

}  // namespace

// With arguments <installation root> <project>: that project (the sample buildings of
// scripts/run_sample.sh) in place of the generated one.
int main(int argc, char** argv) {
  const bool given = argc == 3;
  std::string display;
  const pid_t xvfb = bench_start_xvfb(display);
  if (xvfb < 0) {
    std::fprintf(stderr, "bench_x11_redraw: Xvfb cannot be started\n");
    return 2;
  }
  int rc = 2;
  std::string why;
  const int16_t project = given ? static_cast<int16_t>(std::atoi(argv[2])) : 1;
  if (given) plat_set_root(argv[1]);
  if (given ? wfc_ini_read() != 0 : kobu_test::scratch_project().empty()) {
    std::fprintf(stderr, "bench_x11_redraw: no installation\n");
  } else if (std::string e = given ? "" : kobu_test::make_project(plan_building(), 1); !e.empty()) {
    std::fprintf(stderr, "bench_x11_redraw: %s\n", e.c_str());
  } else if (!plat_x11_open(display.c_str(), &why)) {
    std::fprintf(stderr, "bench_x11_redraw: %s\n", why.c_str());
  } else {
    // The zoom window of the input program, opened while the display is in use.
    constexpr int16_t kW = 616, kH = 528;
    gr_init();
    app_reset();
    views_bind();
    g_app.plan_w = kW;
    g_app.plan_h = kH;
    win_open(0, 0, 0, kW, kH, 0, "bench");
    wfc_project_set(project);
    if (project_load() != LOAD_OK) {
      std::fprintf(stderr, "bench_x11_redraw: the project does not load\n");
    } else {
      view_project_loaded();
      g_app.view.level = 1;
      view_fit();
      plat_x11_present(true);
      // Every redraw changes the picture: the generated plan alternates its two levels, a
      // given project its plan of level 1 and the drawing of the whole building.
      bool second = false;
      auto redraw = [&] {
        second = !second;
        if (given && second) {
          view_3d_draw();
          return;
        }
        g_app.view.level = static_cast<int16_t>(second ? 2 : 1);
        view_redraw();
      };
      // A plain fill of the whole window, alternating its colour.
      bool dark = false;
      auto fill = [&] {
        dark = !dark;
        win_select(0);
        gr_color(dark ? 0 : 7);
        gr_fill_rect(0, 0, kW, kH);
        win_surface_changed(0);
      };
      struct run {
        double ms;
        plat_x11_stats sent;
      };
      auto on_display = [&](auto fn) {
        const plat_x11_stats a = plat_x11_counters();
        const double t = mean_of_runs([&] {
          fn();
          plat_x11_present(true);
        });
        const plat_x11_stats b = plat_x11_counters();
        return run{t * 1000, {b.images - a.images, b.image_bytes - a.image_bytes, b.flushes - a.flushes,
                              b.requests - a.requests}};
      };
      // The window is mapped once the server has said so: its events are taken first.
      for (const auto until = clock_type::now() + std::chrono::milliseconds(300); clock_type::now() < until;)
        if (const plat_display* d = plat_display_backend(); d && d->poll) d->poll();
      const run drawn = on_display(redraw), filled = on_display(fill);
      plat_x11_close();  // the same window, headless
      const double headless = mean_of_runs(redraw) * 1000, headless_fill = mean_of_runs(fill) * 1000;
      const int shown = kRuns + 1;
      const char* what = given ? "plan / building of project" : "plan redraw 10 x 10";
      for (const auto& [name, r, alone] : {std::tuple{what, drawn, headless}, {"plain fill", filled, headless_fill}}) {
        std::printf("%-27s on X11   %8.3f ms  (%.1f images, %.0f bytes, %.1f flushes, "
                    "%.1f requests a redraw)\n",
                    name, r.ms, static_cast<double>(r.sent.images) / shown,
                    static_cast<double>(r.sent.image_bytes) / shown, static_cast<double>(r.sent.flushes) / shown,
                    static_cast<double>(r.sent.requests) / shown);
        std::printf("%-27s headless %8.3f ms\n", name, alone);
      }
      std::printf("display / headless = %.2f\n", drawn.ms / headless);
      std::printf("redraw on the display / plain fill on the display = %.2f\n", drawn.ms / filled.ms);
      std::printf("target: a redraw on the display within 30 ms\n");
      rc = 0;
    }
    model_free();
    wfc_closeall();
  }
  if (plat_x11_active()) plat_x11_close();
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  return rc;
}
