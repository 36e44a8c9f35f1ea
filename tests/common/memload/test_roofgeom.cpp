// Roof-beam geometry: halves of a polygon on both sides of a member line, the band cut and the
// true area of a sloped plane.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "common/numerics/poly.h"
#include "common/memload/roofgeom.h"

namespace {

double area(const pt2d* v, int n) { return std::fabs(poly_area_2d(n, v)); }

TEST(RoofGeom, HalvesOfAPolygonAddUpToIt) {
  // A 4000 x 2000 rectangle straddling the member line y = 0 at y = -500 .. 1500.
  const pt2d rect[4] = {{0, -500}, {4000, -500}, {4000, 1500}, {0, 1500}};
  const pt2d seg[2] = {{0, 0}, {4000, 0}};
  double sum = 0;
  for (int side = 0; side < 2; ++side) {
    pt2d v[kRoofPolyCap];
    std::copy(rect, rect + 4, v);
    const int n = poly_cut_line(seg, v, 4, side);
    ASSERT_EQ(n, 4) << side;
    const double a = area(v, n);
    EXPECT_TRUE(std::fabs(a - 4000 * 500) < 1 || std::fabs(a - 4000 * 1500) < 1) << a;
    sum += a;
  }
  EXPECT_NEAR(sum, 8e6, 1);
}

TEST(RoofGeom, PolygonBesideTheLineIsHandedOnce) {
  const pt2d rect[4] = {{0, 500}, {4000, 500}, {4000, 1500}, {0, 1500}};
  const pt2d seg[2] = {{0, 0}, {4000, 0}};
  int whole = 0;
  for (int side = 0; side < 2; ++side) {
    pt2d v[kRoofPolyCap];
    std::copy(rect, rect + 4, v);
    const int n = poly_cut_line(seg, v, 4, side);
    if (n == 4 && std::fabs(area(v, n) - 4e6) < 1) ++whole;
    else EXPECT_EQ(n, 0);
  }
  EXPECT_EQ(whole, 1);
}

TEST(RoofGeom, VertexNearACrossingIsDropped) {
  // The vertex (2000, -2) lies 2 mm from the crossing (2000, 0) of the line.
  const pt2d poly[5] = {{0, -1000}, {2000, -1000}, {2000, -2}, {2000, 1000}, {0, 1000}};
  const pt2d seg[2] = {{0, 0}, {2000, 0}};
  for (int side = 0; side < 2; ++side) {
    pt2d v[kRoofPolyCap];
    std::copy(poly, poly + 5, v);
    const int n = poly_cut_line(seg, v, 5, side);
    EXPECT_EQ(n, 4) << side;
    EXPECT_NEAR(area(v, n), 2e6, 1) << side;
    for (int i = 0; i < n; ++i) EXPECT_FALSE(v[i].x == 2000 && v[i].y == -2) << side;
  }
}

TEST(RoofGeom, BandCutKeepsEndsByFlags) {
  const pt2d seg[2] = {{1000, 0}, {4000, 0}};
  struct Case {
    int flags;
    double want;
  } cases[] = {{0, 3000.0 * 1000}, {1, 4000.0 * 1000}, {2, 5000.0 * 1000}, {3, 6000.0 * 1000}};
  for (const Case& c : cases) {
    pt2d v[kRoofPolyCap] = {{0, 0}, {6000, 0}, {6000, 1000}, {0, 1000}};
    const int n = poly_cut_vert(seg, v, 4, c.flags);
    EXPECT_NEAR(area(v, n), c.want, 1) << c.flags;
  }
}

TEST(RoofGeom, TrueAreaOfASlopedPlane) {
  const double t = std::tan(30 * std::acos(-1.0) / 180);
  const pt3d v[4] = {{0, 0, 0}, {4000, 0, 0}, {4000, 3000, 3000 * t}, {0, 3000, 3000 * t}};
  double tr = 0, pl = 0;
  EXPECT_EQ(poly3_areas(4, v, tr, pl), 0);
  EXPECT_NEAR(pl, 12e6, 1);
  EXPECT_NEAR(tr, 12e6 / std::cos(30 * std::acos(-1.0) / 180), 1);
  // Sloped along x, turned 30 degrees in plan.
  pt3d w[4];
  const double c = std::cos(0.5235987755982988), s = std::sin(0.5235987755982988);
  const pt3d base[4] = {{0, 0, 0}, {4000, 0, 4000 * t}, {4000, 3000, 4000 * t}, {0, 3000, 0}};
  for (int i = 0; i < 4; ++i) w[i] = {base[i].x * c - base[i].y * s, base[i].x * s + base[i].y * c, base[i].z};
  EXPECT_EQ(poly3_areas(4, w, tr, pl), 0);
  EXPECT_NEAR(tr, 12e6 / std::cos(30 * std::acos(-1.0) / 180), 1);
  // A warped quadrilateral is reported.
  const pt3d warp[4] = {{0, 0, 0}, {4000, 0, 0}, {4000, 3000, 500}, {0, 3000, 0}};
  EXPECT_EQ(poly3_areas(4, warp, tr, pl), 1);
}

}  // namespace

#include <memory>

#include "common/recfile/records/memload.h"
#include "common/recfile/records/yaned.h"

namespace {

struct Roof {
  std::unique_ptr<yane_image> y = std::make_unique<yane_image>();
  std::vector<kjgw_rec> loads = std::vector<kjgw_rec>(YANE_MAX_BEAMS);
  int beam(std::array<double, 3> a, std::array<double, 3> b, int level = 0) {
    yane_beam& r = y->beams[y->beam_count];
    std::copy(a.begin(), a.end(), r.p1);
    std::copy(b.begin(), b.end(), r.p2);
    r.support_level = static_cast<int16_t>(level);
    return y->beam_count++;
  }
  void strut(double x, double yy) {
    yane_strut& s = y->struts[y->strut_count++];
    s.pos[0] = x;
    s.pos[1] = yy;
  }
  double total(int b) {
    const kjgw_rec& r = loads[b];
    return r.YS_K[0] + r.YS_K[1];
  }
};

TEST(RoofBeams, StrutEndCarriesAllAndAFreeEndNone) {
  Roof r;
  r.beam({0, 0, 0}, {4000, 0, 0});
  r.strut(0, 0);
  r.loads[0].YS_K[0] = 1;
  r.loads[0].YS_K[1] = 2;
  r.loads[0].S_S[1] = 0.5f;
  EXPECT_EQ(roof_beam_sweeps(*r.y, r.loads.data()), 0);
  EXPECT_FLOAT_EQ(r.loads[0].YS_K[0], 3);
  EXPECT_FLOAT_EQ(r.loads[0].YS_K[1], 0);
  EXPECT_FLOAT_EQ(r.loads[0].S_S[0], 0.5f);
}

// Beam 1 ends on the span of the sloped beam 0 (plan 4 m, sloped 5 m), 1 m in plan from its
// start: 1.25 m of the 5 m along the slope, so the ends share 3.75 : 1.25.
TEST(RoofBeams, BeamOnTheSpanOfAnother) {
  Roof r;
  r.beam({0, 0, 0}, {4000, 0, 3000});
  r.beam({1000, -3000, 750}, {1000, 0, 750});
  r.strut(0, 0);
  r.strut(4000, 0);
  r.strut(1000, -3000);
  r.loads[1].YS_K[1] = 10;
  r.loads[1].YS_J[1] = 4;
  EXPECT_EQ(roof_beam_sweeps(*r.y, r.loads.data()), 0);
  EXPECT_NEAR(r.loads[0].YS_K[0], 7.5, 1e-5);
  EXPECT_NEAR(r.loads[0].YS_K[1], 2.5, 1e-5);
  EXPECT_NEAR(r.loads[0].YS_J[0], 3.0, 1e-5);
  EXPECT_EQ(r.loads[1].YS_K[1], 0);
}

// Beam 2 rests on beam 1, beam 1 on beam 0 (by support level), beam 0 on struts.
TEST(RoofBeams, ThreeBeamChainEndsOnTheStruts) {
  Roof r;
  r.beam({0, 0, 0}, {6000, 0, 0}, 0);
  r.beam({3000, 0, 0}, {3000, 4000, 0}, 1);
  r.beam({3000, 4000, 0}, {6000, 4000, 0}, 2);
  r.strut(0, 0);
  r.strut(6000, 0);
  r.strut(6000, 4000);
  for (int b = 0; b < 3; ++b) {
    r.loads[b].YS_K[0] = 1;
    r.loads[b].YS_K[1] = 1;
  }
  EXPECT_EQ(roof_beam_sweeps(*r.y, r.loads.data()), 0);
  // Beam 2: one end on the strut, the other onto beam 1's end (1 kN); beam 1 then carries
  // 3 kN onto beam 0's mid-span; beam 0 holds 2 + 3 = 5 kN on its struts.
  EXPECT_NEAR(r.total(0), 5.0, 1e-5);
  EXPECT_NEAR(r.loads[0].YS_K[0], 2.5, 1e-5);
  EXPECT_NEAR(r.total(1), 0.0, 1e-6);
  EXPECT_NEAR(r.loads[2].YS_K[1], 1.0, 1e-6);
  EXPECT_NEAR(r.total(0) + r.total(1) + r.total(2), 6.0, 1e-5);
}

TEST(RoofBeams, UnsupportedBeamIsReported) {
  Roof r;
  r.beam({0, 0, 0}, {4000, 0, 0});
  r.loads[0].YS_K[0] = 1;
  EXPECT_EQ(roof_beam_sweeps(*r.y, r.loads.data()), 1);
}

}  // namespace

namespace {

// Three members along a support line, 0-2000, 2200-4000, 4400-6000: strips meet at 2100 and
// 4200. A polygon over 1000-5000 straddles all three; cutting each strip (outer ends left
// open) shares it without loss, the outer members taking the overhangs.
TEST(RoofGeom, StripsShareAPolygonAlongASupportLine) {
  const pt2d st[3] = {{0, 0}, {2200, 0}, {4400, 0}}, en[3] = {{2000, 0}, {4000, 0}, {6000, 0}};
  const pt2d poly[4] = {{-500, -1000}, {6500, -1000}, {6500, 1000}, {-500, 1000}};
  const int want_r[3] = {1, 0, 2};
  const double want_a[3] = {2600.0 * 2000, 2100.0 * 2000, 2300.0 * 2000};
  double sum = 0;
  for (int i = 0; i < 3; ++i) {
    const int r = poly_cut_strip(st, en, 3, i, 4, poly);
    EXPECT_EQ(r, want_r[i]) << i;
    pt2d strip[2];
    member_strip(st, en, 3, i, strip);
    double a = 0;
    for (int side = 0; side < 2; ++side) {
      pt2d v[kRoofPolyCap];
      std::copy(poly, poly + 4, v);
      int n = poly_cut_line(strip, v, 4, side);
      n = poly_cut_vert(strip, v, n, r);
      a += area(v, n);
    }
    EXPECT_NEAR(a, want_a[i], 1) << i;
    sum += a;
  }
  EXPECT_NEAR(sum, 7000.0 * 2000, 1);
  const pt2d beside[4] = {{8000, -100}, {9000, -100}, {9000, 100}, {8000, 100}};
  EXPECT_EQ(poly_cut_strip(st, en, 3, 0, 4, beside), -1);
  const pt2d off[4] = {{0, 500}, {1000, 500}, {1000, 900}, {0, 900}};
  EXPECT_EQ(poly_cut_strip(st, en, 3, 0, 4, off), -2);
}

}  // namespace
