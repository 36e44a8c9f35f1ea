// A plan redraw on the X11 display (a private Xvfb) against the same redraw headless, in one
// run: milliseconds per redraw until the server has shown it, the images, bytes, flushes and
// requests each redraw sends, and the ratio display / headless. Exits with 2 when Xvfb
// cannot be started or the building cannot be made.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/xvfb.h"
#include "common/model/model.h"
#include "common/window/draw.h"
#include "common/window/win_slot.h"
#include "input/app/app.h"
#include "input/shell/shell.h"
#include "input/views/views.h"
#include "platform/plat_path.h"
#include "platform/plat_x11.h"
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
      const plat_x11_stats before = plat_x11_counters();
      const double on_display = mean_of_runs([&] {
        redraw();
        plat_x11_present(true);
      });
      const int shown = kRuns + 1;
      const plat_x11_stats after = plat_x11_counters();
      plat_x11_close();  // the same window, headless
      const double headless = mean_of_runs(redraw);
      auto per = [&](long a, long b) { return static_cast<double>(a - b) / shown; };
      const char* what = given ? "plan / building of project" : "plan redraw 10 x 10";
      std::printf("%-27s on X11   %8.3f ms  (%.1f images, %.0f bytes, %.1f flushes, "
                  "%.1f requests a redraw)\n",
                  what, on_display * 1000, per(after.images, before.images),
                  per(after.image_bytes, before.image_bytes), per(after.flushes, before.flushes),
                  per(after.requests, before.requests));
      std::printf("%-27s headless %8.3f ms\n", what, headless * 1000);
      std::printf("display / headless = %.2f\n", on_display / headless);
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
