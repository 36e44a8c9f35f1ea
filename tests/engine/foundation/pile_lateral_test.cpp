// Laterally loaded piles: the short-pile head coefficients, and a long pile against the
// semi-infinite beam on an elastic foundation worked from its closed form.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/foundation/pile_lateral.h"

namespace {

lat_pile pile(double beta, double L, double ar, int tip) {
  lat_pile p;
  p.D = 40, p.E = 400000, p.I = 1.2e6, p.kh = 3.0, p.L = L, p.ar = ar, p.tip = tip, p.Q = 5000;
  p.beta = beta, p.bl = beta * L;
  return p;
}

TEST(PileLateral, ShortPileHeadCoefficients) {
  // λ = 1.2, αr = 0.5 for the three tip conditions.
  const double want[3][2] = {{2.254307, 0.512427}, {1.810862, 0.637164}, {0.932046, 0.512427}};
  for (int t = 0; t < 3; ++t) {
    lat_pile p = pile(0.004, 300, 0.5, t);
    lat_line c;
    ASSERT_EQ(pile_spring(p, c), 0);
    EXPECT_NEAR(c.yo_coef, want[t][0], 2e-6) << t;
    EXPECT_NEAR(c.mo_coef, want[t][1], 2e-6) << t;
    // The deflection line at the head gives the same displacement and the spring.
    const double unit = p.Q / (4 * p.E * p.I * std::pow(p.beta, 3));
    EXPECT_NEAR(pile_deflection_at(p, c, 0, p.Q).y, c.yo_coef * unit, 1e-6 * unit) << t;
    EXPECT_NEAR(c.k, p.Q / (c.yo_coef * unit), 1e-6 * c.k) << t;
  }
  lat_pile bad = pile(0.004, 300, 0.5, 3);
  lat_line c;
  EXPECT_EQ(pile_spring(bad, c), -1);  // no short solution for another tip condition
}

TEST(PileLateral, LongPileIsTheSemiInfiniteBeam) {
  for (double ar : {1.0, 0.0}) {
    lat_pile p = pile(0.01, 2000, ar, 0);  // λ = 20
    lat_line c;
    ASSERT_EQ(pile_spring(p, c), 0);
    const double b = p.beta, EI = p.E * p.I, Q = p.Q;
    for (double x : {0.0, 50.0, 78.5, 157.0, 300.0}) {
      const double e = std::exp(-b * x), cs = std::cos(b * x), sn = std::sin(b * x);
      // Fixed head: y = Q/(4EIβ³) e^(-βx)(cos + sin), M = Q/(2β) e^(-βx)(sin - cos);
      // free head: y = Q/(2EIβ³) e^(-βx) cos, |M| = Q/β e^(-βx) sin.
      const double y = ar == 1.0 ? Q / (4 * EI * b * b * b) * e * (cs + sn) : Q / (2 * EI * b * b * b) * e * cs;
      const lat_point r = pile_deflection_at(p, c, x, Q);
      EXPECT_NEAR(r.y, y, 1e-9 + 1e-7 * std::fabs(y)) << ar << " " << x;
      if (ar == 1.0)
        EXPECT_NEAR(r.M, Q / (2 * b) * e * (sn - cs), 1e-6 * Q / b) << x;
      else
        EXPECT_NEAR(std::fabs(r.M), Q / b * e * sn, 1e-6 * Q / b) << x;
    }
    lat_head h;
    ASSERT_EQ(pile_head_results(p, 1e9, 0, false, h), 0);
    EXPECT_EQ(h.cls, 1);
    EXPECT_NEAR(h.yo, (ar == 1.0 ? 1 : 2) * Q / (4 * EI * b * b * b), 1e-9);
    if (ar == 1.0) {
      EXPECT_NEAR(h.Mo, -Q / (2 * b) / 1e5, 1e-9);
      EXPECT_DOUBLE_EQ(h.mmax_coef, 0.2079);
      EXPECT_FLOAT_EQ(static_cast<float>(h.lm_coef), 1.5707964f);
    } else {
      EXPECT_NEAR(h.mmax_coef, std::sqrt(2.0) * std::exp(-M_PI / 4), 1e-12);
      EXPECT_NEAR(h.lm_coef, M_PI / 4, 1e-12);
      // The largest moment 0.3224 Q/β at π/(4β).
      EXPECT_NEAR(h.lm, M_PI / (4 * b) / 100, 2e-3);
      EXPECT_NEAR(std::fabs(h.Mmax), 0.322397 * Q / b / 1e5, 1e-5);
      EXPECT_TRUE(h.lm_found);
    }
    EXPECT_EQ(h.ng, 0.0);
  }
}

TEST(PileLateral, BoundsSpringNgDepthAndNodes) {
  lat_pile p = pile(0.0, 1000, 1.0, 0);
  EXPECT_EQ(pile_beta(p), 0);
  EXPECT_NEAR(p.beta, std::pow(3.0 * 40 / (4 * 400000 * 1.2e6), 0.25), 1e-15);
  lat_pile zero = p;
  zero.kh = 0;
  EXPECT_EQ(pile_beta(zero), -1);
  zero = p, zero.I = 0;
  EXPECT_EQ(pile_beta(zero), -1);
  // λ = 3 exactly is long.
  lat_pile three = pile(0.01, 300, 1.0, 0);
  lat_head h;
  ASSERT_EQ(pile_head_results(three, 1e9, 0, false, h), 0);
  EXPECT_EQ(h.cls, 1);
  lat_pile noq = pile(0.01, 2000, 1.0, 0);
  noq.Q = 0;
  lat_line c;
  pile_spring(noq, c);
  EXPECT_EQ(c.k, 0.0);
  // A capacity below the head moment: NG down to where |M| falls below it.
  lat_pile q = pile(0.01, 2000, 1.0, 0);
  const double Ma = 0.5 * q.Q / (2 * q.beta) / 1e5;
  ASSERT_EQ(pile_head_results(q, Ma, 0, false, h), 0);
  // The closed form e^(-u)(cos u - sin u) = 1/2 solved on its own, u = βx; ten halvings of
  // the length fix the depth to L / 1024.
  double lo = 0, hi = 1;
  for (int i = 0; i < 100; ++i) {
    const double u = (lo + hi) / 2;
    (std::exp(-u) * (std::cos(u) - std::sin(u)) > 0.5 ? lo : hi) = u;
  }
  EXPECT_NEAR(h.ng * 100, lo / q.beta, 2000.0 / 1024);
  lat_node n[LAT_NODES];
  pile_node_table(q, n);
  EXPECT_FLOAT_EQ(n[LAT_NODES - 1].depth, 20.0f);
  EXPECT_FLOAT_EQ(n[128].depth, static_cast<float>(128 * 2000.0 / 130 / 100));
  EXPECT_FLOAT_EQ(n[0].M, static_cast<float>(-q.Q / (2 * q.beta) / 1e5));
  EXPECT_FLOAT_EQ(n[0].S, static_cast<float>(q.Q / 1000));
}

}  // namespace
