// Load profiles against textbook beam tables and an independent numerical integration.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/memload/profile.h"

namespace {

member_span span(double l) { return {0, 0, 0, l, 0, 0}; }

// Simple-span values of a line load w(x) by numerical integration: end reactions, mid-span
// moment, and EI times the mid-span deflection (unit-load method).
struct numeric_beam {
  double r_start, r_end, m_mid, defl;
};
template <class F>
numeric_beam integrate_beam(double l, F w) {
  const int steps = 200000;
  const double h = l / steps;
  double total = 0, moment_start = 0;
  for (int i = 0; i < steps; ++i) {
    const double x = (i + 0.5) * h;
    total += w(x) * h;
    moment_start += w(x) * x * h;
  }
  const double r_end = moment_start / l, r_start = total - r_end;
  auto m_at = [&](double x) {
    double m = r_start * x;
    const int k = static_cast<int>(x / h);
    for (int i = 0; i < k; ++i) {
      const double xi = (i + 0.5) * h;
      m -= w(xi) * (x - xi) * h;
    }
    return m;
  };
  // EI delta(mid) = integral of M(x) m(x), m the moment of a unit load at mid-span.
  const int coarse = 2000;
  const double hc = l / coarse;
  double defl = 0;
  for (int i = 0; i < coarse; ++i) {
    const double x = (i + 0.5) * hc;
    const double unit = x < l / 2 ? x / 2 : (l - x) / 2;
    defl += m_at(x) * unit * hc;
  }
  return {r_start, r_end, m_at(l / 2), defl};
}

}  // namespace

TEST(Profile, RectangleIsTheUniformLoad) {
  const double l = 5, w = 1.5, q = 2;
  std::vector<profile_point> p = {{0, 0, 0}, {l, 0, 0}, {l, w, 0}, {0, w, 0}};
  beam_end_rec r;
  ASSERT_EQ(cmq_profile(ML_MODULE_A, 4, q, span(l), p.data(), 4, r), 0);
  const double line = q * w;
  EXPECT_NEAR(r.m_far, line * l * l / 12, 1e-9);
  EXPECT_NEAR(r.m_start, -line * l * l / 12, 1e-9);
  EXPECT_NEAR(r.v_far, line * l / 2, 1e-9);
  EXPECT_NEAR(r.v_start, -line * l / 2, 1e-9);
  EXPECT_NEAR(r.m_mid, line * l * l / 8, 1e-9);
  EXPECT_NEAR(r.defl_num, 5 * line * l * l * l * l / 384, 1e-9);
}

// The 45-degree trapezoid of a two-way floor: L = 6, ramps 2, line load 2 at the plateau.
TEST(Profile, TrapezoidAgainstTextbookAndIntegration) {
  const double l = 6, a = 2;
  for (const double q : {1.0, 2.0}) {
    const double h = 2 / q;  // peak line load q h = 2
    std::vector<profile_point> p = {{0, 0, 0}, {l, 0, 0}, {l - a, h, 0}, {a, h, 0}};
    beam_end_rec r;
    ASSERT_EQ(cmq_profile(ML_MODULE_A, 4, q, span(l), p.data(), 4, r), 0);
    EXPECT_NEAR(r.m_far, 4.888889, 5e-7);
    EXPECT_NEAR(r.m_start, -4.888889, 5e-7);
    EXPECT_NEAR(r.v_far, 4.0, 1e-12);
    EXPECT_NEAR(r.v_start, -4.0, 1e-12);
    EXPECT_NEAR(r.m_mid, 7.666667, 5e-7);
    EXPECT_NEAR(r.defl_num, 28.016667, 5e-7);
    // Textbook: M = wL^2/12 (1 - 2 (a/L)^2 + (a/L)^3), M0 = wL^2/8 - w a^2/6.
    const double w = 2, al = a / l;
    EXPECT_NEAR(r.m_far, w * l * l / 12 * (1 - 2 * al * al + al * al * al), 1e-9);
    EXPECT_NEAR(r.m_mid, w * l * l / 8 - w * a * a / 6, 1e-9);
  }
  const numeric_beam nb = integrate_beam(l, [&](double x) {
    return 2 * std::fmin(1.0, std::fmin(x, l - x) / a);
  });
  std::vector<profile_point> p = {{0, 0, 0}, {l, 0, 0}, {l - a, 2, 0}, {a, 2, 0}};
  beam_end_rec r;
  cmq_profile(ML_MODULE_A, 4, 1, span(l), p.data(), 4, r);
  EXPECT_NEAR(r.v_far, nb.r_end, 1e-6);
  EXPECT_NEAR(r.m_mid, nb.m_mid, 1e-4);
  EXPECT_NEAR(r.defl_num, nb.defl, 1e-3);
}

// An unsymmetric polygon: every piece kind at once, checked against the integration.
TEST(Profile, GeneralOutlineAgainstIntegration) {
  const double l = 7;
  // Far side from the end back to the start: (5.5, 1.2), (3, 2), (1, 0.8).
  std::vector<profile_point> p = {{0, 0, 0}, {l, 0, 0}, {5.5, 1.2, 0}, {3, 2, 0}, {1, 0.8, 0}};
  auto width = [](double x) {
    if (x < 1) return 0.8 * x;
    if (x < 3) return 0.8 + 0.6 * (x - 1);
    if (x < 5.5) return 2 - 0.32 * (x - 3);
    return 1.2 * (7 - x) / 1.5;
  };
  beam_end_rec r;
  ASSERT_EQ(cmq_profile(ML_MODULE_A, 5, 1.3, span(l), p.data(), 5, r), 0);
  const numeric_beam nb = integrate_beam(l, [&](double x) { return 1.3 * width(x); });
  EXPECT_NEAR(-r.v_start, nb.r_start, 1e-6);
  EXPECT_NEAR(r.v_far, nb.r_end, 1e-6);
  EXPECT_NEAR(r.m_mid, nb.m_mid, 1e-4);
  EXPECT_NEAR(r.defl_num, nb.defl, 2e-3);
  // A triangle (n = 3) needs no trapezoid: the symmetric one of a square floor's edge.
  std::vector<profile_point> t = {{0, 0, 0}, {4, 0, 0}, {2, 2, 0}};
  ASSERT_EQ(cmq_profile(ML_MODULE_A, 3, 1, span(4), t.data(), 3, r), 0);
  const double w = 2;  // peak line load
  EXPECT_NEAR(r.m_far, 5 * w * 16 / 96, 1e-9);
  EXPECT_NEAR(r.v_far, w * 4 / 4, 1e-12);
  EXPECT_NEAR(r.m_mid, w * 16 / 12, 1e-9);
}

TEST(Profile, ZeroSpanOrTooFewPointsFail) {
  std::vector<profile_point> p = {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}};
  beam_end_rec r{1, 1, 1, 1, 1, 1};
  EXPECT_EQ(cmq_profile(ML_MODULE_A, 3, 1, span(0), p.data(), 3, r), -1);
  EXPECT_EQ(r.m_far, 0);
  EXPECT_EQ(cmq_profile(ML_MODULE_A, 2, 1, span(3), p.data(), 3, r), -1);
  root_load rl{1, 1};
  EXPECT_EQ(react_profile(2, 1, span(3), p.data(), rl), -1);
  EXPECT_EQ(rl.total, 0);
}

// A far side exactly 0.01 m beyond the end is integrated as it stands; 0.0100001 m takes the
// overhang path: the sliver beyond the end line becomes a point load at the end.
TEST(Profile, OverhangTolerance) {
  const double l = 6;
  auto run = [&](double beyond, beam_end_rec& r) {
    std::vector<profile_point> p = {{0, 0, 0}, {l, 0, 0}, {l + beyond, 1, 0}, {0, 1, 0}};
    return cmq_profile(ML_MODULE_A, 4, 1, span(l), p.data(), 4, r);
  };
  beam_end_rec in, over;
  ASSERT_EQ(run(0.01, in), 0);
  ASSERT_EQ(run(0.0100001, over), 0);
  // Overhang: the rectangle up to the end line plus the sliver 0.0100001 / 2 at the end.
  EXPECT_NEAR(over.m_far, l * l / 12, 1e-9);
  EXPECT_NEAR(over.v_far, l / 2 + 0.0100001 / 2, 1e-9);
  EXPECT_NEAR(over.v_start, -l / 2, 1e-9);
  // Integrated as given: the far side is a trapezoid piece reaching past the span.
  EXPECT_GT(std::fabs(in.m_far - l * l / 12), 1e-6);
  EXPECT_NEAR(in.v_far - in.v_start, l + 0.01 / 2, 1e-9);
}

TEST(Profile, StartOverhangAndFarSideBeyondTheEndLines) {
  // The far side starts 1 m before the member start: a triangle of area 0.5 hangs over.
  std::vector<profile_point> p = {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {-1, 1, 0}};
  beam_end_rec r;
  ASSERT_EQ(cmq_profile(ML_MODULE_A, 4, 1, span(4), p.data(), 4, r), 0);
  EXPECT_NEAR(r.v_far - r.v_start, 4 + 0.5, 1e-9);  // total load
  EXPECT_NEAR(r.m_far, 16.0 / 12, 1e-9);            // the point load at the start adds none
  // A far side on the -y side never meets the end lines: no overhang load, zero result.
  std::vector<profile_point> m = {{0, 0, 0}, {4, 0, 0}, {4.5, -1, 0}, {-0.5, -1, 0}};
  ASSERT_EQ(cmq_profile(ML_MODULE_A, 4, 1, span(4), m.data(), 4, r), 0);
  EXPECT_EQ(r.v_far, 0);
  EXPECT_EQ(r.m_far, 0);
}

TEST(Profile, RootValuesOfCantilevers) {
  root_load r;
  std::vector<profile_point> rect = {{0, 0, 0}, {2, 0, 0}, {2, 0.5, 0}, {0, 0.5, 0}};
  ASSERT_EQ(react_profile(4, 3, span(2), rect.data(), r), 0);
  EXPECT_NEAR(r.total, 3 * 0.5 * 2, 1e-12);
  EXPECT_NEAR(r.moment, 3 * 0.5 * 2 * 1, 1e-12);
  // The 45-degree triangle of a cantilever: w L^2 / 4 and w L^3 / 8.
  std::vector<profile_point> tri = {{0, 0, 0}, {3, 0, 0}, {1.5, 1.5, 0}};
  ASSERT_EQ(react_profile(3, 1, span(3), tri.data(), r), 0);
  EXPECT_NEAR(r.total, 9.0 / 4, 1e-12);
  EXPECT_NEAR(r.moment, 27.0 / 8, 1e-12);
  // A far-side point in the middle of the outline before the start: only the root values
  // take the overhang path (the fixed-end routine tests the points next to the ends). The
  // triangle (0, 1), (-1, 1), (0, 0.8) of area 0.1 beyond the start line becomes a point load
  // at the root; the rest is the rectangle 4 x 1.
  std::vector<profile_point> p = {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {-1, 1, 0}, {0, 0.8, 0},
                                  {0, 0.5, 0}};
  ASSERT_EQ(react_profile(6, 1, span(4), p.data(), r), 0);
  EXPECT_NEAR(r.total, 4.1, 1e-12);
  EXPECT_NEAR(r.moment, 8.0, 1e-12);
  beam_end_rec c;
  ASSERT_EQ(cmq_profile(ML_MODULE_A, 6, 1, span(4), p.data(), 6, c), 0);
  EXPECT_NEAR(c.v_far - c.v_start, 4.1, 1e-9);  // integrated as it stands: same total load
  EXPECT_GT(std::fabs(c.m_far - 16.0 / 12), 1e-3);  // but not the rectangle's moments
}

// Module B: the start point inserted when P0 and P1 have different widths, and the area check
// that restores the signs of the end reactions of an outline on the -y side.
TEST(Profile, ModuleB) {
  std::vector<profile_point> p = {{0, 0.001, 0}, {4, 0, 0}, {4, 1, 0}, {0, 1, 0}, {}};
  beam_end_rec r;
  ASSERT_EQ(cmq_profile(ML_MODULE_B, 4, 1, span(4), p.data(), 5, r), 0);
  EXPECT_DOUBLE_EQ(p[1].x, 0.0002);
  EXPECT_DOUBLE_EQ(p[1].y, 0.001);
  EXPECT_DOUBLE_EQ(p[2].x, 4);
  EXPECT_DOUBLE_EQ(p[4].y, 1);
  // Without room for the point the call is refused.
  std::vector<profile_point> q = {{0, 0.001, 0}, {4, 0, 0}, {4, 1, 0}, {0, 1, 0}};
  EXPECT_EQ(cmq_profile(ML_MODULE_B, 4, 1, span(4), q.data(), 4, r), -1);
  // Widths differing by 0.0001 or less: no point.
  std::vector<profile_point> s = {{0, 0.0001, 0}, {4, 0, 0}, {4, 1, 0}, {0, 1, 0}};
  ASSERT_EQ(cmq_profile(ML_MODULE_B, 4, 1, span(4), s.data(), 4, r), 0);
  EXPECT_DOUBLE_EQ(s[1].x, 4);
  // Far side on -y: module A gives reversed reactions, module B sets the signs right.
  std::vector<profile_point> m = {{0, 0, 0}, {4, 0, 0}, {4, -1, 0}, {0, -1, 0}};
  ASSERT_EQ(cmq_profile(ML_MODULE_A, 4, 1, span(4), m.data(), 4, r), 0);
  EXPECT_NEAR(r.v_far, -2, 1e-12);
  ASSERT_EQ(cmq_profile(ML_MODULE_B, 4, 1, span(4), m.data(), 4, r), 0);
  EXPECT_NEAR(r.v_far, 2, 1e-12);
  EXPECT_NEAR(r.v_start, -2, 1e-12);
}

TEST(Profile, LineCrossAndArea) {
  const pt2d line[2] = {{0, 0}, {0, 10}};
  const pt2d end_seg[2] = {{0, 5}, {4, 5}};
  pt2d x{99, 99};
  EXPECT_EQ(line_seg_cross(line, end_seg, x), 1);  // at an end point
  const pt2d outside[2] = {{1, 20}, {5, 20}};
  EXPECT_EQ(line_seg_cross(line, outside, x), 7);
  const pt2d beyond[2] = {{1, 3}, {5, 3}};
  EXPECT_EQ(line_seg_cross(line, beyond, x), 3);
  const pt2d par[2] = {{2, 0}, {2, 10}};
  x = {99, 99};
  EXPECT_EQ(line_seg_cross(line, par, x), 0);
  EXPECT_EQ(x.x, 99);
  const pt2d ccw[4] = {{0, 0}, {3, 0}, {3, 2}, {0, 2}};
  const pt2d cw[4] = {{0, 0}, {0, 2}, {3, 2}, {3, 0}};
  EXPECT_DOUBLE_EQ(poly_area(4, ccw), 6);
  EXPECT_DOUBLE_EQ(poly_area(4, cw), 6);
  EXPECT_EQ(poly_area(2, ccw), 0);
}
