#include "common/numerics/beamform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// ---- Reference values by numerical integration of the load over the span -------------------
// For a line load w(x) on a span L (x from the start), straight from the definitions:
// fixed-end moments from the influence lines x^2 (L - x) / L^2 and x (L - x)^2 / L^2,
// simple-span reactions, the moment at L/2 and E I times the deflection at L/2.

double simpson(const std::function<double(double)>& f, double lo, double hi) {
  if (hi <= lo) return 0;
  const int n = 2000;
  const double h = (hi - lo) / n;
  double s = f(lo) + f(hi);
  for (int i = 1; i < n; ++i) s += f(lo + i * h) * (i % 2 ? 4 : 2);
  return s * h / 3;
}

beam_end_rec reference(const std::function<double(double)>& w, double l, double a, double c) {
  // Integrate piecewise: the load is smooth on [a, a + c] and the deflection kernel kinks at L/2.
  auto integral = [&](const std::function<double(double)>& k) {
    const double m = l / 2, e = a + c;
    auto f = [&](double x) { return w(x) * k(x); };
    if (m <= a || m >= e) return simpson(f, a, e);
    return simpson(f, a, m) + simpson(f, m, e);
  };
  beam_end_rec r{};
  r.m_far = integral([&](double x) { return x * x * (l - x) / (l * l); });
  r.m_start = -integral([&](double x) { return x * (l - x) * (l - x) / (l * l); });
  r.v_far = integral([&](double x) { return x / l; });
  r.v_start = -integral([&](double x) { return (l - x) / l; });
  r.m_mid = -r.v_start * l / 2 -
            integral([&](double x) { return x < l / 2 ? l / 2 - x : 0.0; });
  r.defl_num = integral([&](double x) {
    const double u = x <= l / 2 ? x : l - x;
    return u * (3 * l * l - 4 * u * u) / 48;
  });
  return r;
}

void expect_close(const beam_end_rec& got, const beam_end_rec& want, const char* what) {
  const double scale = std::fabs(want.m_far) + std::fabs(want.m_start) + std::fabs(want.v_far) +
                       std::fabs(want.v_start) + 1;
  auto near = [&](double g, double w, double s) { EXPECT_NEAR(g, w, 1e-9 * s) << what; };
  near(got.m_far, want.m_far, scale);
  near(got.m_start, want.m_start, scale);
  near(got.v_far, want.v_far, scale);
  near(got.v_start, want.v_start, scale);
  near(got.m_mid, want.m_mid, scale);
  near(got.defl_num, want.defl_num, std::fabs(want.defl_num) + 1);
}

beam_case_rec span_case(double q, double w1, double l, double a, double c, double w2 = 0) {
  beam_case_rec in{};
  in.load_q = q;
  in.width1 = w1;
  in.width2 = w2;
  in.span_len = l;
  in.load_start = a;
  in.load_len = c;
  return in;
}

// Load positions covering the three mid-span cases and their borders (L = 6).
struct place {
  double a, c;
};
const place kPlaces[] = {{0, 6},   {0, 2},   {1, 2},   {0, 3},   {3, 3},   {3.5, 2},
                         {4, 2},   {1, 4},   {2.5, 1}, {2, 3.5}, {0.5, 5}, {2.9, 0.2}};

TEST(BeamFormulas, PartialUniformAgainstIntegration) {
  for (const auto& p : kPlaces) {
    const beam_case_rec in = span_case(2.5, 1.2, 6, p.a, p.c);
    beam_end_rec got{};
    ASSERT_EQ(beam_part_udl(in, got), 0);
    expect_close(got, reference([](double) { return 3.0; }, 6, p.a, p.c), "part udl");
  }
}

TEST(BeamFormulas, TrianglesAgainstIntegration) {
  for (const auto& p : kPlaces) {
    const beam_case_rec in = span_case(2, 1.5, 6, p.a, p.c);
    const double o = 3, a = p.a, c = p.c;
    beam_end_rec got{};
    ASSERT_EQ(beam_tri_load(in, got), 0);
    expect_close(got, reference([&](double x) { return o * (x - a) / c; }, 6, a, c), "rising");
    ASSERT_EQ(beam_tri_load_rev(in, got), 0);
    expect_close(got, reference([&](double x) { return o * (a + c - x) / c; }, 6, a, c),
                 "falling");
  }
}

TEST(BeamFormulas, TrapezoidsAgainstIntegration) {
  struct {
    double w1, w2;
  } widths[] = {{1, 3}, {3, 1}, {2, 2}, {0, 2}, {2, 0}, {-1, 0}, {0, -2}, {1, -1}};
  for (const auto& wd : widths) {
    for (const auto& p : kPlaces) {
      const beam_case_rec in = span_case(1.5, wd.w1, 6, p.a, p.c, wd.w2);
      const double a = p.a, c = p.c;
      beam_end_rec got{};
      ASSERT_EQ(beam_trap_load(in, got), 0);
      expect_close(got,
                   reference([&](double x) { return 1.5 * (wd.w1 + (wd.w2 - wd.w1) * (x - a) / c); },
                             6, a, c),
                   "trapezoid");
    }
  }
}

TEST(BeamFormulas, PointLoadTableValues) {
  // P = 10 at a = 2 on L = 6 (b = 4): standard fixed-end and simple-span values.
  beam_case_rec in{};
  in.load_p = 10;
  in.span_len = 6;
  in.load_start = 2;
  beam_end_rec r{};
  ASSERT_EQ(beam_point_load(in, r), 0);
  EXPECT_DOUBLE_EQ(r.m_start, -10.0 * 2 * 16 / 36);  // P a b^2 / L^2
  EXPECT_DOUBLE_EQ(r.m_far, 10.0 * 4 * 4 / 36);      // P a^2 b / L^2
  EXPECT_DOUBLE_EQ(r.v_far, 10.0 * 2 / 6);
  EXPECT_DOUBLE_EQ(r.v_start, -10.0 * 4 / 6);
  EXPECT_NEAR(r.m_mid, 13.333, 5e-4);  // under the load, not the mid-span 10
  EXPECT_DOUBLE_EQ(r.defl_num, 10.0 * 2 * (3 * 36 - 4 * 4) / 48);
  // At mid-span: P L / 8, P / 2, P L / 4 and P L^3 / 48 (b used at a = L/2 exactly).
  in.load_start = 3;
  beam_point_load(in, r);
  EXPECT_DOUBLE_EQ(r.m_far, 10.0 * 6 / 8);
  EXPECT_DOUBLE_EQ(r.m_start, -10.0 * 6 / 8);
  EXPECT_DOUBLE_EQ(r.v_far, 5);
  EXPECT_DOUBLE_EQ(r.v_start, -5);
  EXPECT_DOUBLE_EQ(r.m_mid, 10.0 * 6 / 4);
  EXPECT_DOUBLE_EQ(r.defl_num, 10.0 * 216 / 48);
  // Beyond mid-span the far-end distance is used: mirror of a = 2.
  in.load_start = 4;
  beam_point_load(in, r);
  EXPECT_DOUBLE_EQ(r.defl_num, 10.0 * 2 * (3 * 36 - 4 * 4) / 48);
}

TEST(BeamFormulas, FullSpanTableValues) {
  const double q = 2, w = 1.5, l = 6, o = q * w, wt = o * l;  // wt: total uniform load
  beam_end_rec u{}, p{};
  beam_udl(span_case(q, w, l, 99, 99), u);  // start and length are not read
  EXPECT_DOUBLE_EQ(u.m_far, wt * l / 12);
  EXPECT_DOUBLE_EQ(u.m_start, -wt * l / 12);
  EXPECT_DOUBLE_EQ(u.v_far, wt / 2);
  EXPECT_DOUBLE_EQ(u.v_start, -wt / 2);
  EXPECT_DOUBLE_EQ(u.m_mid, wt * l / 8);
  EXPECT_DOUBLE_EQ(u.defl_num, 5 * wt * l * l * l / 384);
  beam_part_udl(span_case(q, w, l, 0, l), p);
  expect_close(p, u, "part udl over the whole span");

  beam_end_rec t{};
  beam_tri_load(span_case(q, w, l, 0, l), t);
  EXPECT_NEAR(t.m_far, o * l * l / 20, 1e-12);
  EXPECT_NEAR(t.m_start, -o * l * l / 30, 1e-12);
  EXPECT_NEAR(t.v_far, o * l / 3, 1e-12);
  EXPECT_NEAR(t.v_start, -o * l / 6, 1e-12);
  EXPECT_NEAR(t.m_mid, o * l * l / 16, 1e-12);
  EXPECT_NEAR(t.defl_num, 5 * o * std::pow(l, 4) / 768, 1e-9);
  beam_tri_load_rev(span_case(q, w, l, 0, l), t);
  EXPECT_NEAR(t.m_far, o * l * l / 30, 1e-12);
  EXPECT_NEAR(t.m_start, -o * l * l / 20, 1e-12);
  EXPECT_NEAR(t.v_far, o * l / 6, 1e-12);
  EXPECT_NEAR(t.v_start, -o * l / 3, 1e-12);
  EXPECT_NEAR(t.m_mid, o * l * l / 16, 1e-12);
  EXPECT_NEAR(t.defl_num, 5 * o * std::pow(l, 4) / 768, 1e-9);
}

TEST(BeamFormulas, SuperpositionAndSumRules) {
  // A partial uniform load split at any point equals the sum of its two pieces.
  const double a = 0.7, c = 4.1, l = 6;
  for (double cut : {0.3, 1.0, 2.3, 3.9}) {
    beam_end_rec whole{}, p1{}, p2{};
    beam_part_udl(span_case(1.3, 2, l, a, c), whole);
    beam_part_udl(span_case(1.3, 2, l, a, cut), p1);
    beam_part_udl(span_case(1.3, 2, l, a + cut, c - cut), p2);
    const beam_end_rec sum{p1.m_far + p2.m_far, p1.m_start + p2.m_start, p1.v_far + p2.v_far,
                           p1.v_start + p2.v_start, p1.m_mid + p2.m_mid,
                           p1.defl_num + p2.defl_num};
    expect_close(sum, whole, "split");
  }
  // Rising plus falling triangle make a uniform load.
  beam_end_rec up{}, down{}, flat{};
  beam_tri_load(span_case(1, 2, l, 1, 3), up);
  beam_tri_load_rev(span_case(1, 2, l, 1, 3), down);
  beam_part_udl(span_case(1, 2, l, 1, 3), flat);
  EXPECT_NEAR(up.m_far + down.m_far, flat.m_far, 1e-12);
  EXPECT_NEAR(up.defl_num + down.defl_num, flat.defl_num, 1e-10);

  // v_far - v_start is the total load; a load in one half gives m_mid = L/2 times the other
  // support's reaction.
  for (const auto& p : kPlaces) {
    beam_end_rec r{};
    beam_part_udl(span_case(1, 2, l, p.a, p.c), r);
    EXPECT_NEAR(r.v_far - r.v_start, 2 * p.c, 1e-12);
    beam_tri_load(span_case(1, 2, l, p.a, p.c), r);
    EXPECT_NEAR(r.v_far - r.v_start, p.c, 1e-12);
    if (p.a >= l / 2) {
      EXPECT_NEAR(r.m_mid, -r.v_start * l / 2, 1e-12);
    }
    if (p.a + p.c <= l / 2) {
      EXPECT_NEAR(r.m_mid, r.v_far * l / 2, 1e-12);
    }
  }
}

TEST(BeamFormulas, TrapezoidDispatch) {
  beam_end_rec t{}, ref{};
  beam_trap_load(span_case(1.5, 2, 6, 1, 3, 2), t);
  beam_part_udl(span_case(1.5, 2, 6, 1, 3), ref);
  EXPECT_EQ(t.m_far, ref.m_far);
  EXPECT_EQ(t.defl_num, ref.defl_num);
  beam_end_rec keep{1, 2, 3, 4, 5, 6};
  EXPECT_EQ(beam_trap_load(span_case(1.5, 0, 6, 1, 3, 0), keep), 0);
  EXPECT_EQ(keep.m_far, 1);
  EXPECT_EQ(keep.defl_num, 6);
  beam_end_rec z{1, 1, 1, 1, 1, 1};
  beam_part_udl(span_case(1.5, 2, 6, 1, 0), z);  // no loaded length: six zeros
  beam_tri_load(span_case(1.5, 2, 6, 1, 0), ref);
  for (double v : {z.m_far, z.m_start, z.v_far, z.v_start, z.m_mid, z.defl_num, ref.m_far,
                   ref.m_start, ref.v_far, ref.v_start, ref.m_mid, ref.defl_num})
    EXPECT_EQ(v, 0);
}

TEST(CantileverFormulas, RootValuesByStatics) {
  beam_case_rec in{};
  in.cant_p = 4;
  in.cant_dist = 0.8;
  in.cant_len = 1.5;
  in.load_q = 2;
  in.load_p = 3;
  in.strip_w1 = 0.5;
  cant_end_rec r{};
  cant_point_load(in, r);
  EXPECT_DOUBLE_EQ(r.m_root, 3.2);
  EXPECT_DOUBLE_EQ(r.v_root, 4);
  cant_point_load2(in, r);
  EXPECT_DOUBLE_EQ(r.m_root, 6);
  cant_udl(in, r);
  EXPECT_DOUBLE_EQ(r.m_root, 2 * 1.5 * 1.5 / 2);
  EXPECT_DOUBLE_EQ(r.v_root, 3);
  cant_udl_width(in, r);
  EXPECT_DOUBLE_EQ(r.m_root, 1.5 * 1.5 * 1.5 / 2);
  EXPECT_DOUBLE_EQ(r.v_root, 1.5 * 1.5);
  // 45-degree tributary triangle: width x for x < L/2, L - x beyond.
  cant_tri_load(in, r);
  auto width = [](double x) { return x < 0.75 ? x : 1.5 - x; };
  EXPECT_NEAR(r.v_root, simpson([&](double x) { return 3 * width(x); }, 0, 0.75) * 2, 1e-12);
  EXPECT_NEAR(r.m_root,
              simpson([&](double x) { return 3 * width(x) * x; }, 0, 0.75) +
                  simpson([&](double x) { return 3 * width(x) * x; }, 0.75, 1.5),
              1e-12);
}

TEST(CantileverFormulas, StripsByStatics) {
  beam_case_rec in{};
  in.load_p = 2;
  in.span_len = 1.2;  // strip length
  in.cant_dist = 0.5;
  const double l = 1.2, d = 0.5;
  auto moment = [&](const std::function<double(double)>& w) {
    return simpson([&](double s) { return w(s) * (d + s); }, 0, l);
  };
  auto shear = [&](const std::function<double(double)>& w) { return simpson(w, 0, l); };
  cant_end_rec r{};
  in.strip_w1 = -1.5;  // magnitudes are used
  cant_strip_first(in, r);
  auto rise = [&](double s) { return 3 * s / l; };
  EXPECT_NEAR(r.m_root, moment(rise), 1e-12);
  EXPECT_NEAR(r.v_root, shear(rise), 1e-12);
  cant_strip_last(in, r);
  auto fall = [&](double s) { return 3 * (l - s) / l; };
  EXPECT_NEAR(r.m_root, moment(fall), 1e-12);
  EXPECT_NEAR(r.v_root, shear(fall), 1e-12);
  for (double w2 : {0.5, 2.5, 1.5}) {
    in.strip_w1 = 1.5;
    in.strip_w2 = -w2;
    cant_strip_mid(in, r);
    auto trap = [&](double s) { return 2 * (1.5 + (w2 - 1.5) * s / l); };
    EXPECT_NEAR(r.m_root, moment(trap), 1e-12) << w2;
    EXPECT_NEAR(r.v_root, shear(trap), 1e-12) << w2;
  }
}

TEST(AxialReduction, Formulas) {
  double m = -1;
  moment_under_axial2(100, 150, 20, 300, 1000, 500, &m);
  EXPECT_DOUBLE_EQ(m, 0.3 * 150 * (1 - 500.0 / 2000));
  moment_under_axial2(100, 150, 20, 300, 1000, -400, &m);
  EXPECT_DOUBLE_EQ(m, 0.3 * (150 - 20));
  moment_under_axial2(0, 150, 20, 300, 1000, 500, &m);
  EXPECT_EQ(m, 0);
  moment_under_axial2(100, 150, 0, 300, 1000, -400, &m);
  EXPECT_EQ(m, 0);
  moment_under_axial1(150, 20, 300, 1000, -400, &m);
  EXPECT_DOUBLE_EQ(m, 0.3 * (150 - 20));
  moment_under_axial1(150, 0, 300, 1000, 400, &m);
  EXPECT_EQ(m, 0);
}

}  // namespace
