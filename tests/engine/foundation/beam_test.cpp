// Beam formulas of the foundation beams against the textbook: fixed-end moments and reactions
// of a point load and a uniform load, the simple-beam moments of equal loads at the inner
// points of a beam, and the end moments of one span from the pile heads with the half factors.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/foundation/found.h"

namespace {

TEST(BeamFormulas, FixedEndValuesEqualTheTextbookTable) {
  const double L = 6.0, P = 10.0, a = 2.0, b = 4.0;
  const beam_ends p = fbeam_point_load(L, P, a);
  EXPECT_NEAR(p.MI, -P * a * b * b / (L * L), 1e-12);  // -Pab²/L²
  EXPECT_NEAR(p.MJ, P * a * a * b / (L * L), 1e-12);   // Pa²b/L²
  EXPECT_NEAR(p.RI, -P * b / L, 1e-12);
  EXPECT_NEAR(p.RJ, P * a / L, 1e-12);
  EXPECT_NEAR(p.M0, P * a * b / L, 1e-12);             // simple-beam moment under the load
  EXPECT_NEAR(p.defl, (3 * L * L - 4 * a * a) * a * P / 48.0, 1e-12);
  EXPECT_NEAR(p.RJ - p.RI, P, 1e-12);                  // equilibrium
  // Centre load: PL/8 at both ends, PL/4 at the centre.
  const beam_ends c = fbeam_point_load(L, P, L / 2);
  EXPECT_NEAR(c.MI, -P * L / 8, 1e-12);
  EXPECT_NEAR(c.M0, P * L / 4, 1e-12);
  const double w = 3.0;
  const beam_ends u = beam_uniform_load(L, w);
  EXPECT_NEAR(u.MI, -w * L * L / 12, 1e-12);
  EXPECT_NEAR(u.MJ, w * L * L / 12, 1e-12);
  EXPECT_NEAR(u.RI, -w * L / 2, 1e-12);
  EXPECT_NEAR(u.M0, w * L * L / 8, 1e-12);
  EXPECT_NEAR(u.defl, 5 * w * L * L * L * L / 384, 1e-9);
  // No span, no values.
  EXPECT_EQ(fbeam_point_load(0.0, P, 0.0).MI, 0.0);
}

TEST(BeamFormulas, InnerPointLoadsGiveTheTrueSimpleBeamMoments) {
  const double L = 5.0, P = 1.0;
  const struct {
    int n;
    double m0;
  } cases[] = {{3, P * L / 3}, {4, P * L / 2}, {5, 0.6 * P * L}};
  for (const auto& c : cases) {
    const beam_ends s = beam_points_sum(L, P, c.n);
    EXPECT_NEAR(s.M0, c.m0, 1e-12) << c.n;
    // By superposition of the single loads' moment diagrams, the largest moment on the points.
    double largest = 0.0;
    for (int k = 0; k <= 2 * c.n; ++k) {
      const double x = L * k / (2.0 * c.n);
      double m = 0.0;
      for (int i = 1; i < c.n; ++i) {
        const double a = L * i / c.n;
        m += x <= a ? P * (L - a) / L * x : P * a / L * (L - x);
      }
      largest = std::max(largest, m);
    }
    EXPECT_NEAR(s.M0, largest, 1e-12) << c.n;
    // The fixed-end moments are the sums of the single loads'; both reactions carry (n-1) P.
    EXPECT_NEAR(s.RJ - s.RI, (c.n - 1) * P, 1e-12);
  }
  // Third-point loads: 2PL/9 at each fixed end.
  EXPECT_NEAR(beam_points_sum(L, P, 3).MI, -2.0 * P * L / 9.0, 1e-12);
}

TEST(BeamFormulas, OneSpanFromThePileHeadsWithHalfFactors) {
  kmm_rec kmm{};
  kmm.spans = 1;
  kmm.m_seismic[0] = 0.8f;    // non-negative and a fixed end I: halved
  kmm.m_seismic[1] = -0.6f;   // negative: its magnitude, not halved
  kmm.arm = 0.5f;
  k_psan_rec pI{}, pJ{};
  pI.head_m[0][0] = 10.0f, pI.head_q[0][0] = 4.0f, pI.np[0] = 2;
  pJ.head_m[0][0] = 6.0f, pJ.head_q[0][0] = 2.0f, pJ.np[0] = 3;
  kw_fogkm_rec fog{};
  const double L = 4.0;
  fbeam_moments(0, L, kmm, pI, pJ, 1, 1, 1.0f, nullptr, false, fog);
  const double mI = -(10.0 * 2 - 4.0 * 2 * 0.5), mJ = -(6.0 * 3 - 2.0 * 3 * 0.5);
  EXPECT_NEAR(fog.head1.endI, mI * 0.8 * 0.5, 1e-5);
  EXPECT_NEAR(fog.head1.endJ, mJ * 0.6, 1e-5);
  EXPECT_NEAR(fog.head1.centre, (fog.head1.endJ - fog.head1.endI) / 2, 1e-5);
  EXPECT_NEAR(fog.head1.q1, (fog.head1.endI + fog.head1.endJ) / L, 1e-5);
  // No pile forces enter the load-case columns for one span.
  EXPECT_EQ(fog.endI[0], 0.0f);
  // A ground pressure adds the uniform load -Sig B to the long-term column.
  kw_fogkm_rec g{};
  g.Sig[0] = 50.0f;
  kmm.m_long[0] = kmm.m_long[1] = 1.0f;
  fbeam_moments(0, L, kmm, pI, pJ, 0, 0, 2.0f, nullptr, false, g);
  EXPECT_NEAR(g.endI[0], 100.0 * L * L / 12, 1e-3);
  EXPECT_NEAR(g.centre[0], -100.0 * L * L / 8, 1e-3);  // no centre factor: M0 only
  EXPECT_NEAR(g.q2[0], -100.0 * L / 2, 1e-3);
}

}  // namespace
