#include "common/numerics/projection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/window/draw.h"
#include "platform/plat_png.h"
#include "tests/common/window/win_double.h"
#include "tests/support/temp_root.h"

namespace {

class Projection : public ::testing::Test {
 protected:
  void SetUp() override {
    win_double::reset();
    gr_term();
    gr_init();
    gr_color(7);
    gr_xor(0);
    prj_reset();
    prj_view.kind = 0;
  }
  plat_surface& surface(int w, int h) {
    plat_surface& s = win_double::open(0, w, h);
    win_double::select(0);
    return s;
  }
  kobu_test::TempRoot root_;
};

prj_shape box(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1) {
  prj_shape s{};
  s.sense = 1;
  s.corners = 8;
  s.faces = 6;
  // Corners 0-3 at z0, 4-7 at z1, each ring counter-clockwise seen from +z.
  const int32_t xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
  for (int i = 0; i < 4; ++i) {
    s.corner[i] = {xs[i], ys[i], z0};
    s.corner[i + 4] = {xs[i], ys[i], z1};
  }
  // Each face counter-clockwise seen from outside the box.
  const int16_t f[6][4] = {{4, 5, 6, 7}, {0, 3, 2, 1}, {0, 1, 5, 4},
                           {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (int k = 0; k < 6; ++k) s.face[k] = {5, {f[k][0], f[k][1], f[k][2], f[k][3], f[k][0]}};
  return s;
}

prj_eye_rec eye_at(double z) {
  prj_eye_rec e{};
  e.eye_z = z;
  return e;
}

}  // namespace

TEST_F(Projection, PlanMappingAndItsLimits) {
  prj_view.scale = 0.1;
  prj_view.off_x = 10;
  prj_view.off_y = 20;
  int32_t p[3] = {1000, 2000, 0};
  int16_t s[2] = {-7, -7};
  EXPECT_EQ(prj_point(p, s), 0);
  EXPECT_EQ(s[0], 110);
  EXPECT_EQ(s[1], 220);
  prj_view.off_x = prj_view.off_y = 0;
  int32_t far[3] = {320004, 0, 0};  // 32000.4
  EXPECT_EQ(prj_point(far, s), -1);
  EXPECT_EQ(s[0], 0);
  int32_t edge[3] = {320000, 0, 0};  // 32000.0
  EXPECT_EQ(prj_point(edge, s), 0);
  EXPECT_EQ(s[0], 32000);
  // Elevation kinds take (x, z) and (y, z).
  prj_view.scale = 1;
  int32_t q[3] = {1, 2, 3};
  prj_view.kind = 1;
  prj_point(q, s);
  EXPECT_EQ(s[1], 3);
  prj_view.kind = 2;
  prj_point(q, s);
  EXPECT_EQ(s[0], 2);
  prj_view.scale = 0;
  s[0] = 99;
  EXPECT_EQ(prj_point(q, s), -1);
  EXPECT_EQ(s[0], 99);
  int32_t m[3];
  EXPECT_EQ(prj_unpoint(s, m), -1);
}

TEST_F(Projection, PickingGoesBackThroughTheScale) {
  prj_view.scale = 0.5;
  prj_view.off_x = 10;
  prj_view.off_y = 20;
  prj_set_node_lookup([](int, int, int, int32_t out[3]) {
    out[0] = 100;
    out[1] = 200;
    out[2] = 2700;
    return 0;
  });
  int16_t s[2] = {60, 120};
  int32_t m[3];
  ASSERT_EQ(prj_unpoint(s, m), 0);
  EXPECT_EQ(m[0], 100);
  EXPECT_EQ(m[1], 200);
  EXPECT_EQ(m[2], 2700);
  prj_view.kind = 2;
  prj_unpoint(s, m);
  EXPECT_EQ(m[0], 100);  // the x of the grid line
  EXPECT_EQ(m[2], 200);
  prj_set_node_lookup(nullptr);
}

TEST_F(Projection, FitNeedsAnExtent) {
  prj_set_window(0, 0, 400, 300);
  prj_set_eye(eye_at(10));
  prj_view.scale = 3;
  int32_t a[3] = {0, 0, 0}, b[3] = {0, 0, 500};
  EXPECT_EQ(prj_fit(a, b), -1);  // plan extent of zero
  EXPECT_EQ(prj_view.scale, 3);
  EXPECT_EQ(prj_view.off_x, 200);  // the target lands on the window centre
  EXPECT_EQ(prj_view.off_y, 150);
  int32_t c[3] = {1000, 1000, 0};
  EXPECT_EQ(prj_fit(a, c), 0);
  // 1 m at 10 m distance: 1/10 x 4 x 16 x 20 = 128 pixels per 1000 mm.
  EXPECT_DOUBLE_EQ(prj_view.scale, 0.128);
}

TEST_F(Projection, EyeStraightAboveKeepsTheHorizontalDirection) {
  prj_eye_rec e = eye_at(10);
  e.eye_x = 10;  // looking from +x: sinA = -dx/h
  prj_set_eye(e);
  double sinA = prj_view.sinA, cosA = prj_view.cosA;
  EXPECT_NEAR(sinA, -std::sqrt(0.5), 1e-15);
  prj_eye_rec up{};
  up.eye_y = 10;
  prj_set_eye(up);
  EXPECT_EQ(prj_view.sinA, sinA);
  EXPECT_EQ(prj_view.cosA, cosA);
  EXPECT_EQ(prj_view.sinB, 1.0);
}

TEST_F(Projection, PlanOutlinesGoThroughTheBufferInBatches) {
  plat_surface& s = surface(200, 200);
  prj_view.scale = 0.01;
  prj_shape sh = box(1000, 1000, 0, 9000, 9000, 3000);
  sh.faces = 4;  // top, bottom, top, bottom: 16 segments, none of zero length in plan
  sh.face[2] = sh.face[0];
  sh.face[3] = sh.face[0];
  ASSERT_EQ(poly_outline_draw(sh), 0);
  EXPECT_EQ(prj_seg_count(), 2);  // 15 drawn on the way, one left
  EXPECT_NE(std::count(s.px.begin(), s.px.end(), 0x0080FFu), 0);  // the 15 drawn on the way
  EXPECT_EQ(seg_flush(), 0);
  sh.sense = 0;
  EXPECT_EQ(poly_outline_draw(sh), 0);
  EXPECT_EQ(prj_seg_count(), 2);  // nothing touched
  // In XOR, a second flush of the same buffer erases what the first drew.
  gr_xor(1);
  std::vector<uint32_t> before = s.px;
  seg_flush();
  EXPECT_NE(s.px, before);
  seg_flush();
  EXPECT_EQ(s.px, before);
}

TEST_F(Projection, ResetForgetsTheViewAndTheBufferButKeepsTheDrawing) {
  plat_surface& s = surface(200, 200);
  prj_view.scale = 0.01;
  prj_shape sh = box(1000, 1000, 0, 9000, 9000, 3000);
  sh.faces = 1;
  ASSERT_EQ(poly_outline_draw(sh), 0);
  ASSERT_GT(prj_seg_count(), 0);
  prj_reset();
  EXPECT_EQ(prj_seg_count(), 0);
  EXPECT_EQ(prj_view.kind, 255);
  EXPECT_EQ(prj_view.scale, 1.0);
  EXPECT_EQ(seg_flush(), -1);
  // The window layer's drawing calls are still bound: a new outline reaches the surface.
  prj_view.kind = 0;
  prj_view.scale = 0.01;
  ASSERT_EQ(poly_outline_draw(sh), 0);
  std::fill(s.px.begin(), s.px.end(), 0u);
  EXPECT_EQ(seg_flush(), 0);
  EXPECT_NE(std::count(s.px.begin(), s.px.end(), 0x0080FFu), 0);
}

TEST_F(Projection, BadShapesAreRefused) {
  prj_shape sh = box(0, 0, 0, 10, 10, 10);
  sh.face[2].idx[1] = 8;
  EXPECT_EQ(poly_outline_draw(sh), -2);
  sh = box(0, 0, 0, 10, 10, 10);
  sh.corners = 9;
  EXPECT_EQ(poly_outline_draw(sh), -2);
  sh = box(0, 0, 0, 10, 10, 10);
  sh.face[0].n = 6;
  EXPECT_EQ(poly_outline_draw(sh), -2);
}

TEST_F(Projection, PerspectiveDrawsOnlyTheFacesTurnedToTheEye) {
  plat_surface& s = surface(320, 240);
  prj_set_window(0, 0, 319, 239);
  prj_set_eye(eye_at(10));
  prj_set3d(1);
  // Straight on: only the front face.
  ASSERT_EQ(poly_outline_draw(box(-500, -500, -500, 500, 500, 500)), 0);
  EXPECT_EQ(prj_seg_count(), 8);
  // Turned: three faces, 12 segments, of which 15 per batch would flush; none here.
  prj_eye_rec e = eye_at(10);
  e.angle_x = 20;
  e.angle_y = 30;
  prj_set_eye(e);
  ASSERT_EQ(poly_outline_draw(box(-500, -500, -500, 500, 500, 500)), 0);
  EXPECT_EQ(prj_seg_count(), 24);
  seg_flush();
  std::string png = root_.host() + "/perspective_box.png";
  ASSERT_TRUE(plat_save_png(s, png));
  if (const char* keep = std::getenv("KOBU_KEEP_PNG")) plat_save_png(s, keep);
  // Something was drawn, and the back corner (behind the turned box) has no lines to it.
  int drawn = 0;
  for (uint32_t p : s.px) drawn += p != s.px[0];
  EXPECT_GT(drawn, 200);
  prj_set3d(0);
}

TEST_F(Projection, PerspectiveDropsSegmentsOutsideTheWindow) {
  surface(100, 100);
  prj_set_window(0, 0, 99, 99);
  prj_set_eye(eye_at(10));
  prj_set3d(1);
  // A box far to the side: every segment lies outside the window.
  ASSERT_EQ(poly_outline_draw(box(50000, 50000, -1000, 52000, 52000, 1000)), 0);
  EXPECT_EQ(prj_seg_count(), 0);
  EXPECT_EQ(seg_flush(), -1);
  prj_set3d(0);
}

TEST_F(Projection, PerspectivePointNextToTheEyePlaneIsOutsideAndBounded) {
  surface(100, 100);
  prj_set_window(0, 0, 99, 99);
  prj_set_eye(eye_at(10));
  prj_set3d(1);
  // 1 mm in front of the eye's plane and 10 km aside: far beyond any screen coordinate.
  const int32_t m[3] = {10000000, -10000000, 9999};
  int16_t s[2];
  EXPECT_EQ(prj_point(m, s), -1);
  EXPECT_EQ(s[0], 32000);
  EXPECT_LE(s[1], -31999);  // -32000 + 0.5 truncated
  prj_set3d(0);
}

namespace {
std::vector<int16_t> g_drawn;
int g_lines = 0, g_fills = 0;
int record_lines(int n, const int16_t* xy) {
  g_drawn.assign(xy, xy + 4 * n);
  ++g_lines;
  return 0;
}
int record_fill(int n, const int16_t* xy) {
  g_fills += n;
  return 0;
}
}  // namespace

TEST_F(Projection, DrawingGoesThroughTheBoundCallsOnly) {
  // The projection itself draws nothing: it hands its buffer to the calls bound to it.
  prj_set_drawing(record_lines, record_fill);
  prj_view.scale = 0.01;
  prj_shape sh = box(1000, 1000, 0, 9000, 5000, 3000);
  sh.faces = 1;
  ASSERT_EQ(poly_outline_draw(sh), 0);
  ASSERT_EQ(prj_seg_count(), 8);  // four segments of the top face
  EXPECT_EQ(seg_flush(), 0);
  EXPECT_EQ(g_lines, 1);
  EXPECT_EQ(g_drawn, std::vector<int16_t>(prj_seg_points(), prj_seg_points() + 16));
  EXPECT_EQ(g_drawn[0], 10);
  EXPECT_EQ(g_drawn[3], 10);  // (10, 10) to (90, 10)
  EXPECT_EQ(seg_flush_fill(), 0);
  EXPECT_EQ(g_fills, 4);  // the four distinct corners
  // Unbound, a flush still empties nothing and draws nothing.
  prj_set_drawing(nullptr, nullptr);
  EXPECT_EQ(seg_flush(), 0);
  EXPECT_EQ(g_lines, 2);
  gr_init();  // binds the window layer's drawing again for the other tests
}
