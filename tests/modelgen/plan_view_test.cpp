// The initialisation view: the plan of the top level fitted to the progress window and its
// grid drawn in colour 21 on colour 0.
#include <cmath>

#include "common/numerics/projection.h"
#include "common/window/draw.h"
#include "common/window/win_surface.h"
#include "modelgen/plan_view.h"
#include "toolkit/plat_window.h"
#include "tests/modelgen/plan_fixture.h"
#include "tests/support/snapshot.h"

namespace {

class PlanView : public Plan {
 protected:
  void open(const kobu_test::building& b) {
    make(b);
    load();
    progress_window_open(2, sj("計算中"));
    gen_view_init();
    gen_plan_draw();
  }
  plat_surface& surface() { return *plat_window_surface(win_slots[0].window); }
  // Pixel at drawing point (x, y upward) of slot 0.
  uint32_t px(int x, int y) {
    const plat_surface& s = surface();
    return s.px[static_cast<size_t>(s.height - 1 - y) * s.width + x] & 0xFFFFFF;
  }
  uint32_t color(int c) { return gr_pixel(c) & 0xFFFFFF; }
  // Screen point of model point (x, y) on the top level.
  std::pair<int, int> at(int32_t x, int32_t y, int32_t z) {
    const int32_t m[3] = {x, y, z};
    int16_t s[2];
    prj_point(m, s);
    return {s[0], s[1]};
  }
};

TEST_F(PlanView, OneSpanDrawsTheFourGridSegmentsOfTheTopLevelFittedToTheWindow) {
  kobu_test::building b;
  b.above = 2;
  b.xspans = {3000};
  b.yspans = {2000};
  open(b);
  EXPECT_EQ(prj_view.floor, g_model.rcnt.nz - 1);
  EXPECT_DOUBLE_EQ(prj_view.eye.eye_z, 3000 * 0.0037);
  EXPECT_DOUBLE_EQ(prj_view.eye.centre_x, 1.5);
  EXPECT_DOUBLE_EQ(prj_view.eye.centre_y, 1.0);
  const int32_t z = g_model.pseg[g_model.at(1, 1, prj_view.floor).index].z;
  const auto lo = at(0, 0, z), hi = at(3000, 2000, z);
  // The box lies inside the window.
  EXPECT_GE(lo.first, 0);
  EXPECT_LE(hi.first, 616);
  EXPECT_GE(lo.second, 0);
  EXPECT_LE(hi.second, 528);
  EXPECT_GT(hi.first - lo.first, 300);
  // A plan: one scale for both directions.
  EXPECT_NEAR(static_cast<double>(hi.first - lo.first) / (hi.second - lo.second), 1.5, 0.02);
  // The four segments in colour 21 (their midpoints), the inside and the outside in colour 0.
  const int mx = (lo.first + hi.first) / 2, my = (lo.second + hi.second) / 2;
  EXPECT_EQ(px(mx, lo.second), color(21));
  EXPECT_EQ(px(mx, hi.second), color(21));
  EXPECT_EQ(px(lo.first, my), color(21));
  EXPECT_EQ(px(hi.first, my), color(21));
  EXPECT_EQ(px(mx, my), color(0));
  EXPECT_EQ(px(2, 2), color(0));
  size_t lit = 0;
  for (uint32_t p : surface().px) lit += (p & 0xFFFFFF) == color(21);
  // Two lines of the X length and two of the Y length, one pixel wide (corners shared).
  const size_t want = 2 * (hi.first - lo.first + 1) + 2 * (hi.second - lo.second + 1) - 4;
  EXPECT_NEAR(static_cast<double>(lit), static_cast<double>(want), 4.0);
}

TEST_F(PlanView, TheTopLevelOfAThreeByTwoSpanBuilding) {
  kobu_test::building b;
  b.above = 2;
  b.xspans = {910, 1820, 910};
  b.yspans = {1820, 1820};
  open(b);
  EXPECT_TRUE(kobu_test::snapshot_check(surface(), "tests/modelgen/snapshots/plan_view.png"));
}

}  // namespace
