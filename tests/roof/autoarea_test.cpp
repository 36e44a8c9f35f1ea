// The load-polygon store and the automatic load areas: each roof plane divided among its
// members so that the polygons tile it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/numerics/poly.h"
#include "roof/items/roof_items.h"
#include "roof/loadarea/autoarea.h"
#include "roof/loadarea/split.h"
#include "roof/loadarea/zones.h"

namespace {

class Store : public ::testing::Test {
 protected:
  std::unique_ptr<yane_image> y = std::make_unique<yane_image>();
  void SetUp() override {
    yane_plane& p = y->planes[roof_add_plane(*y)];
    for (const pt3d& v : std::vector<pt3d>{{0, 0, 3000}, {10000, 0, 3000}, {10000, 10000, 5000}, {0, 10000, 5000}})
      roof_plane_push(p, v);
  }
};

TEST_F(Store, RefusesFewPointsAndTinyAreas) {
  EXPECT_EQ(load_poly_store(*y, 1, -1, 0, 1, {{0, 0, 0}, {10, 0, 0}}), -3);
  EXPECT_EQ(load_poly_store(*y, 4, -1, 0, 1, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}), -1);
  EXPECT_EQ(load_poly_store(*y, 1, -1, 0, 1, {{100, 100, 0}, {118, 100, 0}, {100, 110, 0}}), -2);  // 90 mm2
  EXPECT_EQ(load_poly_store(*y, 1, -1, 0, 1, {{100, 100, 0}, {120, 100, 0}, {100, 110, 0}}), 0);   // 100 mm2
  ASSERT_EQ(y->poly_count, 1);
  EXPECT_NEAR(y->polys[0].v[0][2], 3020, 1e-6);  // on the plane at y = 100
}

TEST_F(Store, ReusesDeletedSlotsAndFillsTheMembersList) {
  yane_beam& b = y->beams[roof_add_beam(*y)];
  (void)b;
  const std::vector<pt3d> tri = {{100, 100, 0}, {500, 100, 0}, {100, 500, 0}};
  for (int i = 0; i < 21; ++i) ASSERT_EQ(load_poly_store(*y, 1, 0, 0, 2, tri), 0);
  EXPECT_EQ(load_ids(y->beams[0])[19], 20);
  EXPECT_EQ(y->polys[20].target, 0);  // the 21st has no member
  EXPECT_EQ(y->polys[19].target, 1);
  roof_delete_poly(*y, 4);
  ASSERT_EQ(load_poly_store(*y, 2, -1, 0, 2, tri), 0);
  EXPECT_EQ(y->poly_count, 21);
  EXPECT_FALSE(poly_deleted(y->polys[4]));
  EXPECT_EQ(y->polys[4].target, 2);
}

TEST_F(Store, LongOutlinesAreThinnedOrCut) {
  std::vector<pt3d> ring;
  for (int i = 0; i < 300; ++i) {
    const double a = 6.283185307179586 * i / 300;
    ring.push_back({5000 + 2000 * std::cos(a), 5000 + 2000 * std::sin(a), 0});
  }
  ASSERT_EQ(load_poly_store(*y, 3, -1, 0, 1, ring), 0);
  EXPECT_LE(y->polys[0].n, 128);
  EXPECT_GE(y->polys[0].n, 3);
  std::vector<pt3d> copy = ring;
  copy.push_back(ring[0]);
  EXPECT_LT(poly_thin(300, copy.data()), 300);
}

// ---- automatic load areas -----------------------------------------------------------------

class Areas : public ::testing::Test {
 protected:
  std::unique_ptr<yane_image[]> b = std::make_unique<yane_image[]>(ROOF_STOREYS);
  yane_image& y = b[0];
  auto_options opt;
  slist_info info;
  void plane(std::vector<pt3d> v, int16_t slist = 1) {
    yane_plane& p = y.planes[roof_add_plane(y)];
    for (const pt3d& q : v) roof_plane_push(p, q);
    p.slist = slist;
  }
  void beam(pt3d a, pt3d e) {
    yane_beam& m = y.beams[roof_add_beam(y)];
    set_pt(m.p1, a);
    set_pt(m.p2, e);
  }
  void line(pt3d a, pt3d e) {
    yane_line& m = y.lines[roof_add_line(y)];
    set_pt(m.p1, a);
    set_pt(m.p2, e);
  }
  auto_report run() {
    return auto_load_areas_storey(y, 0, opt, [this](int) { return info; });
  }
  double area(int i) {
    double t = 0, a = 0;
    poly_true_area(poly_vertices(y.polys[i]), vertices(y.polys[i]), t, a);
    return a;
  }
  // Over a 25 mm lattice of the plan: points in no polygon, points in more than one.
  void coverage(double x0, double y0, double x1, double y1, int& gaps, int& doubles) {
    gaps = doubles = 0;
    for (double py = y0 + 12.5; py < y1; py += 25)
      for (double px = x0 + 12.5; px < x1; px += 25) {
        int in = 0;
        for (int i = 0; i < n_polys(y); ++i) {
          std::vector<pt2d> v;
          for (int k = 0; k < poly_vertices(y.polys[i]); ++k) v.push_back({y.polys[i].v[k][0], y.polys[i].v[k][1]});
          // Strictly inside: the 5 mm border of the point test is left to the edges.
          if (pt_in_poly(static_cast<int>(v.size()), v.data(), {px, py}) == 1) ++in;
        }
        if (in == 0) ++gaps;
        if (in > 1) ++doubles;
      }
  }
};

TEST_F(Areas, AStrutAloneGetsThePlane) {
  plane({{0, 0, 3000}, {4000, 0, 3000}, {4000, 3000, 3000}, {0, 3000, 3000}});
  set_pt(y.struts[roof_add_strut(y)].pos, {2000, 1500, 3000});
  const auto_report r = run();
  ASSERT_EQ(r.polygons, 1);
  EXPECT_NEAR(area(0), 12e6, 12e6 * 1e-4);
  EXPECT_EQ(y.polys[0].target, XFER_STRUT);
  EXPECT_EQ(load_ids(y.struts[0])[0], 1);
  EXPECT_GT(r.tests, 0);
}

TEST_F(Areas, TwoBeamsAlongYShareThePlaneAtTheMidline) {
  plane({{0, 0, 3000}, {6000, 0, 3000}, {6000, 4000, 3000}, {0, 4000, 3000}});
  beam({1000, 0, 3000}, {1000, 4000, 3000});
  beam({5000, 0, 3000}, {5000, 4000, 3000});
  opt.use_direction = true;
  info.dir = 1;
  const auto_report r = run();
  ASSERT_EQ(r.polygons, 2) << r.unclosed;
  EXPECT_NEAR(area(0), 12e6, 12e6 * 1e-4);
  EXPECT_NEAR(area(1), 12e6, 12e6 * 1e-4);
  double xmax = -1;
  for (int k = 0; k < poly_vertices(y.polys[0]); ++k) xmax = std::fmax(xmax, y.polys[0].v[k][0]);
  EXPECT_NEAR(xmax, 3000, 15);
  int gaps = 0, doubles = 0;
  coverage(0, 0, 6000, 4000, gaps, doubles);
  EXPECT_EQ(doubles, 0);
  EXPECT_LT(gaps, 6000 * 4000 / 625 / 100);  // under 1 % of the lattice points
}

TEST_F(Areas, AGablePlaneWithTwoSupportsIsTiled) {
  // One half of a gable: ridge beam at y = 3000, eave support line at y = 0, and a support
  // line across the plane cutting both into two sub-segments.
  plane({{0, 0, 2800}, {8000, 0, 2800}, {8000, 3000, 4300}, {0, 3000, 4300}});
  beam({0, 3000, 4300}, {8000, 3000, 4300});
  line({0, 0, 2800}, {8000, 0, 2800});
  line({4000, 0, 2800}, {4000, 3000, 4300});
  const auto_report r = run();
  EXPECT_GE(r.polygons, 5);
  double sum = 0;
  for (int i = 0; i < n_polys(y); ++i) sum += area(i);
  EXPECT_NEAR(sum, 24e6, 24e6 * 1e-4);
  int gaps = 0, doubles = 0;
  coverage(0, 0, 8000, 3000, gaps, doubles);
  EXPECT_LT(doubles, 8000 * 3000 / 625 / 200);
  EXPECT_LT(gaps, 8000 * 3000 / 625 / 100);
  // Every polygon hangs on a member that lists it.
  for (int i = 0; i < n_polys(y); ++i) EXPECT_NE(load_owner_find(y, i + 1).kind, XFER_NONE) << i;
}

// The long run handles the program's messages before each plane of the storeys it visits.
TEST_F(Areas, TheRunGoesOnPlaneByPlane) {
  plane({{0, 0, 3000}, {4000, 0, 3000}, {4000, 3000, 3000}, {0, 3000, 3000}});
  plane({{0, 3000, 3000}, {4000, 3000, 3000}, {4000, 6000, 3000}, {0, 6000, 3000}});
  set_pt(y.struts[roof_add_strut(y)].pos, {2000, 1500, 3000});
  yane_image& upper = b[1];
  roof_plane_push(upper.planes[roof_add_plane(upper)], {0, 0, 6000});
  int calls = 0;
  const auto_report r = auto_load_areas(b.get(), 1, 0, opt, [this](int) { return info; }, {}, [&] { ++calls; });
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(r.polygons, 1);
  opt.all_storeys = false;
  calls = 0;
  auto_load_areas(b.get(), 1, 1, opt, [this](int) { return info; }, {}, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
}

TEST(Zones, MembershipRules) {
  auto y = std::make_unique<yane_image>();
  const pt3d sq[4] = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}};
  yane_beam& a = y->beams[roof_add_beam(*y)];
  set_pt(a.p1, {0, 500, 0});
  set_pt(a.p2, {400, 500, 0});
  yane_beam& b = y->beams[roof_add_beam(*y)];
  set_pt(b.p1, {600, 0, 0});
  set_pt(b.p2, {600, 1000, 0});
  EXPECT_EQ(mark_plane_members(*y, sq, 4), 2);
  zone_ctx ctx;
  ctx.y = y.get();
  for (const pt3d& v : sq) ctx.outline.push_back({v.x, v.y});
  int kind = 0;
  EXPECT_EQ(receiving_member(ctx, {-10, 500}, kind, true, 0, 0), -1);  // outside the plane
  // 100 mm from the end of beam 0 and from the side of beam 1: the beam beside it wins.
  EXPECT_EQ(receiving_member(ctx, {500, 500}, kind, true, 0, 0), 1);
  EXPECT_EQ(kind, XFER_BEAM);
  // Along X, beam 0 (parallel to X) takes only points within the limit.
  EXPECT_EQ(receiving_member(ctx, {200, 560}, kind, true, 1, 100), 0);
  EXPECT_EQ(receiving_member(ctx, {200, 800}, kind, true, 1, 100), 1);
  // Clipping: a member crossing the outline ends on it.
  pt3d c1, c2;
  clip_line_to_plane({-500, 200, 0}, {500, 200, 100}, sq, 4, c1, c2);
  EXPECT_NEAR(c1.x, 0, 1e-9);
  EXPECT_NEAR(c1.z, 50, 1e-9);
  EXPECT_EQ(c2.x, 500);
}

}  // namespace
