// The plan view: the pixel mapping, the item layers and their looks, snapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "roof/items/roof_items.h"
#include "roof/view/plan_view.h"
#include "roof/view/snap.h"
#include "tests/roof/roof_fixture.h"

namespace {

TEST(PlanMapping, DefaultScaleCases) {
  view_state v;
  // At the default scale one millimetre is 0.03 pixel: px is 100 + 0.03 x and py is 1900 - 0.03 y,
  // as pixels count downwards. The last case pins the rounding: 66.7 mm gives 1897.999, which is
  // cut to 1897 and not rounded to 1898.
  struct Case {
    double x, y;
    int px, py;
  } cases[] = {{0, 0, 100, 1900}, {10000, 10000, 400, 1600}, {-1000, -1000, 70, 1930}, {33.4, 66.7, 101, 1897}};
  for (const Case& c : cases) {
    EXPECT_EQ(px_x(v, c.x), c.px) << c.x;
    EXPECT_EQ(px_y(v, c.y), c.py) << c.y;
  }
  const pt2d back = to_plan(v, 400, 1600);
  EXPECT_DOUBLE_EQ(back.x, 10000);
  EXPECT_DOUBLE_EQ(back.y, 10000);
  // The origin is added to the plan coordinate before the scaling, so -5000 + 5000 = 0 falls on
  // pixel 100 again.
  v.origin_x = 5000;  // the reference box at -5 m
  EXPECT_EQ(px_x(v, -5000), 100);
  bool rewrite = false;
  EXPECT_EQ(text_size_of("0", &rewrite), 10);
  EXPECT_TRUE(rewrite);
  EXPECT_EQ(text_size_of("abc"), 10);
  EXPECT_EQ(text_size_of(" 14"), 14);
}

// Paints a scene into a bitmap and checks the text lines of the draw log instead of pixels. The
// scene points at the fixture's own block and pending list, so a test changes those and calls
// paint() again without setting the scene anew.
class Layers : public ::testing::Test {
 protected:
  std::unique_ptr<yane_image> y = std::make_unique<yane_image>();
  fh::bitmap pic{"Image1"};
  view_state v;
  plan_scene scene;
  std::vector<pt3d> pending;
  // Counts over all paints of a test: paint() clears the log but not this, so a check of one
  // redraw must come before the second.
  int monitor_calls = 0;

  void SetUp() override {
    pic.set_size(PLAN_SIZE, PLAN_SIZE);
    scene.block = y.get();
    scene.storey = 1;
    scene.pending = &pending;
    scene.after_layer = [this] { ++monitor_calls; };
    fh::draw_log_reset();
    fh::draw_log_enable(true);
  }
  void TearDown() override { fh::draw_log_reset(); }
  std::vector<std::string> drawn(const std::string& what) {
    std::vector<std::string> out;
    for (const std::string& l : fh::draw_log())
      if (l.find(what) != std::string::npos) out.push_back(l);
    return out;
  }
  int poly(std::vector<pt3d> pts) {
    const int i = roof_add_poly(*y);
    for (const pt3d& p : pts) roof_poly_push(y->polys[i], p);
    return i;
  }
  void paint() {
    fh::draw_log_reset();
    fh::draw_log_enable(true);
    plan_painter(pic.canvas(), v, scene).redraw();
  }
};

TEST_F(Layers, MarkedBeamsAndDeletedPolygons) {
  yane_beam& b = y->beams[roof_add_beam(*y)];
  kobu_test::roof_point(b.p1, 0, 0, 0);
  kobu_test::roof_point(b.p2, 10000, 0, 0);
  sel_of(b) = MARK_XFER;
  const int d = poly({{0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}});
  roof_delete_poly(*y, d);
  // With filling on, a live polygon would leave its line in the log, so the empty result below
  // comes from the deletion.
  v.toggle[T_FILL] = true;
  v.toggle[T_NUMBER] = true;
  paint();
  // The transfer member is red, its number too; the deleted polygon appears nowhere.
  EXPECT_EQ(drawn("polyline 100,1900 400,1900 (255,0,0) w5").size(), 2u);  // all, then marked
  EXPECT_EQ(drawn("(255,0,0) \"0[1]0\"").size(), 1u);
  EXPECT_TRUE(drawn("polygon").empty());
  // Five all-items layers, each followed by the monitor.
  EXPECT_EQ(monitor_calls, 5);
  sel_of(y->beams[0]) = MARK_SEL;
  paint();
  EXPECT_EQ(drawn("polyline 100,1900 400,1900 (255,255,0) w5").size(), 2u);
}

TEST_F(Layers, FilledPolygonsByTheirMember) {
  const int none = poly({{0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}});
  const int carried = poly({{2000, 0, 0}, {3000, 0, 0}, {2000, 1000, 0}});
  // A member names its polygon by index plus one, so index 1 is stored as 2. The first triangle is
  // named by no member and takes the other brush.
  load_ids(y->struts[roof_add_strut(*y)])[0] = static_cast<int16_t>(carried + 1);
  (void)none;
  v.toggle[T_FILL] = true;
  paint();
  EXPECT_EQ(drawn("brush (0,0,128)").size(), 1u);    // navy: no member
  EXPECT_EQ(drawn("brush (128,128,128)").size(), 1u);  // grey: a strut
}

TEST_F(Layers, PendingPointsAndFilters) {
  pending = {{0, 0, 0}};
  paint();
  EXPECT_TRUE(drawn("w2 xor").empty());
  pending = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}};
  paint();
  EXPECT_EQ(drawn("polyline 100,1900 130,1900 130,1870 (255,255,255) w2 xor").size(), 1u);
  yane_plane& p = y->planes[roof_add_plane(*y)];
  for (const pt3d& q : std::vector<pt3d>{{0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}}) roof_plane_push(p, q);
  // The block does hold a plane now, so the -1 comes from the filter and not from an empty list.
  v.filter[F_ROOF] = false;
  plan_painter painter(pic.canvas(), v, scene);
  EXPECT_EQ(painter.roof_planes(), -1);
  EXPECT_EQ(painter.roof_planes(true), -1);
}

// At one pixel per millimetre plan x lies at pixel 100 + x. The 2000 mm beam has its labels 300 mm
// from each end (400, and 2100 - 300 = 1800), the 400 mm beam only 100 mm (200, and 500 - 100 =
// 400). Each beam writes six texts, the long one first.
TEST_F(Layers, BeamResultLabelsKeepTheShortestDistance) {
  const double ends[2][4] = {{0, 0, 2000, 0}, {0, 1000, 400, 1000}};
  for (const auto& e : ends) {
    yane_beam& b = y->beams[roof_add_beam(*y)];
    kobu_test::roof_point(b.p1, e[0], e[1], 0);
    kobu_test::roof_point(b.p2, e[2], e[3], 0);
  }
  v.plan_scale = 1.0;
  v.origin_y = -1500;
  fh::draw_log_reset();
  fh::draw_log_enable(true);
  plan_painter(pic.canvas(), v, scene).beam_results([](int, int, int) { return 1.0f; });
  const std::vector<std::string> t = drawn(" text ");
  ASSERT_EQ(t.size(), 12u);
  EXPECT_EQ(t[0].rfind("Image1 text 400 ", 0), 0u) << t[0];   // 300 mm from the start
  EXPECT_EQ(t[3].rfind("Image1 text 1800 ", 0), 0u) << t[3];  // 300 mm from the end
  EXPECT_EQ(t[6].rfind("Image1 text 200 ", 0), 0u) << t[6];   // 100 mm
  EXPECT_EQ(t[9].rfind("Image1 text 400 ", 0), 0u) << t[9];
}

// Snaps against two sources: the nodes come from the fixture's project, while the roof items come
// from y, a block of this class that starts empty and is apart from the data roof_data_load()
// reads.
class Snapping : public roof_test::RoofProject {
 protected:
  std::unique_ptr<yane_image> y = std::make_unique<yane_image>();
  view_state v;
  void SetUp() override {
    RoofProject::SetUp();
    roof_set_fatal_box([](const char*) { return 0; });
    roof_data_load();
    v.plan_scale = 1.0;
    v.origin_x = 0;
    v.origin_y = 1800;  // plan (0, 0) at pixel (100, 100)
  }
  // The pixel of a plan point at this view (whole millimetres).
  int px(double x) const { return px_x(v, x); }
  int py(double yy) const { return px_y(v, yy); }
};

// Distances are compared with their fractions cut off: 1000.4 and 1000.2 both become 1000, and the
// node keeps the tie although the vertex is nearer.
TEST_F(Snapping, TheNodeKeepsATieOfTruncatedDistances) {
  // The cursor at (0, -1000.4): node (0, 0) at 1000.4 mm; a roof vertex at 1000.2 mm.
  v.origin_y = 1900.4;
  const int cx = 100, cy = 1000;
  // A cursor pixel is whole, so the fraction has to come from the origin: 1900 - 1000 - 1900.4 =
  // -1000.4.
  const pt2d q = to_plan(v, cx, cy);
  ASSERT_NEAR(q.y, -1000.4, 1e-9);
  yane_plane& p = y->planes[roof_add_plane(*y)];
  roof_plane_push(p, {q.x + 1000.2, q.y, 0});
  roof_plane_push(p, {q.x + 9000, q.y - 9000, 0});
  roof_plane_push(p, {q.x - 9000, q.y - 9000, 0});
  v.snap[S_GRID] = v.snap[S_POINT] = false;
  snap_result r = snap_point(v, *y, 2, cx, cy);
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.p.x, 0);
  EXPECT_EQ(r.p.y, 0);
  // Without nodes the vertex wins; with the roof filter off nothing is left.
  v.snap[S_NODE] = false;
  r = snap_point(v, *y, 2, cx, cy);
  EXPECT_NEAR(r.p.x, 1000.2, 1e-9);
  v.filter[F_ROOF] = false;
  r = snap_point(v, *y, 2, cx, cy);
  EXPECT_EQ(r.rc, -1);
  EXPECT_EQ(r.p.x, q.x);
  // All four options off: the plain point.
  v.snap[S_MEMBER] = false;
  // The roof filter goes back on so that this -1 comes from the options alone.
  v.filter[F_ROOF] = true;
  EXPECT_EQ(snap_point(v, *y, 2, cx, cy).rc, -1);
}

TEST_F(Snapping, DeletedPolygonsAndGridPoints) {
  const int i = roof_add_poly(*y);
  // The deleted vertex lies 1.4 mm from the cursor at (4, 4) and member snapping stays on, so it
  // would be found if deleted polygons still counted.
  roof_poly_push(y->polys[i], {5, 5, 0});
  roof_delete_poly(*y, i);
  v.snap[S_NODE] = v.snap[S_POINT] = false;
  v.snap[S_GRID] = false;
  EXPECT_EQ(snap_point(v, *y, 2, px(4), py(4)).rc, -1);
  // The grid points: every 910 mm from the start point, turned by 0 degrees.
  v.snap[S_GRID] = true;
  const snap_result r = snap_point(v, *y, 2, px(1000), py(950));
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.p.x, 910);
  EXPECT_EQ(r.p.y, 910);
  // The support-line snapping: nodes within 1000 pixels only.
  EXPECT_EQ(snap_node(v, 2, px(1900), py(100)).p.x, 1820);
  const snap_result far = snap_node(v, 2, px(1900), py(9000));
  EXPECT_EQ(far.p.x, 1900);  // beyond 1000 pixels: the plain point (still 0: the limit is finite)
  EXPECT_EQ(far.rc, 0);
}

TEST(PlaneMostInside, TiesKeepTheEarlierPlane) {
  auto y = std::make_unique<yane_image>();
  for (int k = 0; k < 6; ++k) {
    yane_plane& p = y->planes[roof_add_plane(*y)];
    // Squares of 1000 mm with gaps as wide: plane 2 covers x from 4000 to 5000 and plane 5 from
    // 10000 to 11000. Each holds three of the six points below, and the lower index wins.
    const double x0 = 2000.0 * k;
    for (const pt3d& q : std::vector<pt3d>{{x0, 0, 0}, {x0 + 1000, 0, 0}, {x0 + 1000, 1000, 0}, {x0, 1000, 0}})
      roof_plane_push(p, q);
  }
  const pt2d pts[6] = {{4100, 100}, {4200, 200}, {4300, 300}, {10100, 100}, {10200, 200}, {10300, 300}};
  EXPECT_EQ(plane_most_inside(*y, pts, 6), 2);
  const pt2d none[2] = {{1500, 500}, {-100, -100}};
  EXPECT_EQ(plane_most_inside(*y, none, 2), -1);
}

}  // namespace
