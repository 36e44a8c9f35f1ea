// Circular RC pile sections by the allowable-stress method: the allowable moment against a
// fibre integration of the elastic section, the design ratio as its inverse, the minimum
// ratio and bar count, the rounding and the range limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/numerics/pile_ring.h"
#include "common/numerics/rebar.h"

namespace {

constexpr double D = 100, dt = 10, n = 15, fc = 80, ft = 2000;

// N and M about the centre of the stress plane σ(y) = k (y - y0) (concrete in compression,
// bars with n σ in both senses), the bars smeared as 3600 points on their ring.
void fibres(double y0, double k, double Ag, double& N, double& M) {
  const double r = D / 2, rs = r - dt;
  const int nr = 150, nt = 720, nb = 3600;
  N = M = 0;
  for (int i = 0; i < nr; ++i) {
    const double rho = r * (i + 0.5) / nr, dA0 = rho * (r / nr) * 2 * M_PI / nt;
    for (int j = 0; j < nt; ++j) {
      const double y = rho * std::sin(2 * M_PI * (j + 0.5) / nt);
      if (y > y0) N += k * (y - y0) * dA0, M += k * (y - y0) * y * dA0;
    }
  }
  for (int j = 0; j < nb; ++j) {
    const double y = rs * std::sin(2 * M_PI * (j + 0.5) / nb), s = n * k * (y - y0);
    N += s * Ag / nb, M += s * y * Ag / nb;
  }
}

// The allowable moment under N: the smaller of the planes with the concrete edge at fc and
// with the outer bar at ft, each neutral axis found by bisection.
double fibre_ma(double N, double Ag) {
  const double r = D / 2, rs = r - dt;
  double best = 1e300;
  for (int mode = 0; mode < 2; ++mode) {
    double lo = -rs + 1e-6, hi = r - 1e-6, Nf = 0, Mf = 0;
    for (int i = 0; i < 50; ++i) {
      const double y0 = (lo + hi) / 2;
      const double k = mode == 0 ? fc / (r - y0) : ft / n / (rs + y0);
      fibres(y0, k, Ag, Nf, Mf);
      (Nf > N ? lo : hi) = y0;
    }
    best = std::min(best, Mf);
  }
  return best;
}

TEST(PileRing, AllowableMomentAgreesWithFibres) {
  const double area = M_PI * 2500;
  for (double p : {0.008, 0.02})
    for (double N : {20000.0, 150000.0, 300000.0}) {
      double M = 0;
      ASSERT_EQ(pile_ring_ma(D, dt, n, fc, ft, N, p * area, M), 0);
      const double ref = fibre_ma(N, p * area);
      EXPECT_NEAR(M, ref, 3e-3 * ref) << p << " " << N;
      // The design for that moment gives the ratio back (rounded up at the fifth decimal).
      ring_design d;
      ASSERT_EQ(ring_pg_design(D, dt, n, fc, ft, N, M * 0.99999, 1, 22, 0, d), 0) << p << " " << N;
      EXPECT_EQ(d.status, 0);
      EXPECT_NEAR(d.ag / area, p, 3e-5) << p << " " << N;
    }
}

TEST(PileRing, MinimumRatioBarsRoundingAndRange) {
  ring_design d;
  // A moment the plain section carries: no bars needed, then 0.4 % and at least 6 bars.
  ASSERT_EQ(ring_pg_design(30, 7, n, fc, ft, 20000, 1000, 1, 19, 0, d), 0);
  EXPECT_EQ(d.status, 1);
  EXPECT_EQ(d.ag, 0.0);
  EXPECT_DOUBLE_EQ(d.p, 0.004);
  EXPECT_EQ(d.count, 6);
  ASSERT_EQ(ring_pg_design(100, 10, n, fc, ft, 20000, 1000, 1, 13, 0.006, d), 0);
  EXPECT_DOUBLE_EQ(d.p, 0.006);
  EXPECT_EQ(d.count, rebar_count(0.006 * 3.141592654 * 2500, 13));
  // Tension beyond 0.04 pi ft r2: 4.1 %.
  d = ring_design{};
  EXPECT_EQ(ring_pg_design(100, 10, n, fc, ft, -0.05 * M_PI * ft * 2500, 0, 1, 22, 0, d), -1);
  EXPECT_EQ(d.status, 2);
  EXPECT_DOUBLE_EQ(d.p, 0.041);
  EXPECT_EQ(d.count, rebar_count(0.041 * 3.141592654 * 2500, 22));
  EXPECT_DOUBLE_EQ(ring_p_round(0.0123401), 0.01235);
  EXPECT_DOUBLE_EQ(ring_p_round(0.01234), 0.01234);
  ring_design kept;
  kept.p = 7;
  EXPECT_EQ(ring_pg_design(0, 0, n, fc, ft, 1, 1, 1, 22, 0, kept), -1);
  EXPECT_EQ(kept.p, 7.0);
  double M = 5;
  EXPECT_EQ(pile_ring_ma(0, 0, n, fc, ft, 1, 1, M), -1);
  // Tension the bars cannot carry: no moment.
  EXPECT_EQ(pile_ring_ma(D, dt, n, fc, ft, -0.05 * M_PI * ft * 2500, 0.001 * M_PI * 2500, M), 0);
  EXPECT_EQ(M, 0.0);
}

}  // namespace
