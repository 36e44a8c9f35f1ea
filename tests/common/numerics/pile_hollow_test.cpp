// Steel pipe and SC pile sections: the bare pipe in pure bending against the thin-ring
// formula, the moment falling as the axial force grows, and the failures; the section's N-M
// curve: its ends against pure tension and pure compression by hand, its scan by the
// diameter's band.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "common/numerics/pile_hollow.h"

namespace {

hollow_section pipe(double tw) {
  hollow_section s;
  s.D = 50, s.ts = 1.2, s.tw = tw, s.Ec = 300000, s.Es = 2.1e6;
  s.fc = 100, s.fst = 2400, s.fsc = 2400;
  return s;
}

TEST(PileHollow, BarePipeInPureBending) {
  const hollow_section s = pipe(1.2);
  double M = 0;
  ASSERT_EQ(pile_hollow_mcap(s, 0, M), 0);
  const double r = 25, rco = r - 1.2, rm = r - 0.6, As = M_PI * (r * r - rco * rco);
  EXPECT_NEAR(M, s.fst * As * rm / 2, 1e-6 * M);
  // The corrosion allowance thins the ring.
  hollow_section c = s;
  c.c_mm = 1;
  double Mc = 0;
  ASSERT_EQ(pile_hollow_mcap(c, 0, Mc), 0);
  const double r2 = 24.9, rco2 = r2 - 1.1, rm2 = r2 - 0.55;
  EXPECT_NEAR(Mc, s.fst * M_PI * (r2 * r2 - rco2 * rco2) * rm2 / 2, 1e-6 * Mc);
  double tm = 0;
  EXPECT_EQ(pile_hollow_mcap_tm(s, 0, tm), 1);
  EXPECT_NEAR(tm, M / 100000, 1e-9);
}

TEST(PileHollow, ScSectionUnderAxialForce) {
  const hollow_section s = pipe(8.0);
  double M0 = 0, M1 = 0, M2 = 0;
  ASSERT_EQ(pile_hollow_mcap(s, 0, M0), 0);
  ASSERT_EQ(pile_hollow_mcap(s, 100000, M1), 0);
  ASSERT_EQ(pile_hollow_mcap(s, -100000, M2), 0);
  EXPECT_GT(M0, 0.0);
  EXPECT_GT(M1, 0.0);
  EXPECT_GT(M2, 0.0);
  hollow_section z = s;
  z.fc = 0;
  double M = 7;
  EXPECT_EQ(pile_hollow_mcap(z, 0, M), -1);
  EXPECT_EQ(M, 7.0);
}

// The curve's two ends lie within the last of their five halvings of a step (100 t for
// 50 cm) inside the section's pure tension, -As fst, and its pure compression, where the
// concrete governs (alpha2 below alpha3 = pi/2 for equal steel limits): pi (rco2 - rci2) fc +
// n As fc, all with the curve's 1 mm of corrosion a face.
TEST(PileNmCurve, EndsAtPureTensionAndPureCompression) {
  const hollow_section s = pipe(8.0);
  pile_nm_rec r;
  pile_nm_curve(s, 0, r);
  ASSERT_GE(r.count, 3);
  EXPECT_EQ(r.D, 50);
  EXPECT_EQ(r.ts, 1.2);
  const double Dp = 49.8, rco = Dp / 2 - 1.1, rci = Dp / 2 - 7.9;
  const double As = M_PI * (Dp * Dp / 4 - rco * rco), n = s.Es / s.Ec;
  const double tension = -As * s.fst / 1000, compression = (M_PI * (rco * rco - rci * rci) + n * As) * s.fc / 1000;
  const double slack = 100.0 / 32 + 1e-4;  // t
  EXPECT_GE(r.pt[0][0], tension - 1e-4);
  EXPECT_LE(r.pt[0][0], tension + slack);
  EXPECT_LE(r.pt[r.count - 1][0], compression + 1e-4);
  EXPECT_GE(r.pt[r.count - 1][0], compression - slack);
  // Every point is a state of the section: its moment is the one the section gives there.
  for (int i = 0; i < r.count; ++i) {
    double M = 0;
    hollow_section c = s;
    c.c_mm = 1;
    ASSERT_EQ(pile_hollow_mcap(c, r.pt[i][0] * 1000, M), 0) << i;
    EXPECT_NEAR(r.pt[i][1], M / 100000, 1e-9) << i;
    if (i > 0) {
      EXPECT_GT(r.pt[i][0], r.pt[i - 1][0]) << i;
    }
  }
  // Without a concrete limit nothing is solved: the curve stays empty.
  hollow_section z = s;
  z.fc = 0;
  EXPECT_EQ(pile_nm_curve(z, 0, r), -1);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.D, 50);
}

// The scan starts at 1.5 x (the force without moment cut to t, to the band's step, less a
// step) and goes by the band's step: 25 t up to 37 cm, 20 t up to 45 cm, 100 t above, and 20
// t again above 85 cm (not the 75-85 cm band's 100). The points between the refined ones lie
// on that grid. A low tension limit keeps the tension end near the axis.
TEST(PileNmCurve, ScanStepsByTheDiameterBand) {
  for (auto [D, step] : {std::tuple{37.0, 25}, {45.0, 20}, {50.0, 100}, {85.0, 100}, {86.0, 20}}) {
    hollow_section s = pipe(4.0);
    s.D = D, s.ts = 0.6, s.fst = 240, s.fsc = 2400, s.fc = 400;
    pile_nm_rec r;
    pile_nm_curve(s, 0, r);
    ASSERT_GE(r.count, 4) << D;
    const double Dp = D - 0.2, rco = Dp / 2 - 0.5, As = M_PI * (Dp * Dp / 4 - rco * rco);
    const int t0 = static_cast<int>(-As * s.fst / 1000);
    const int start = static_cast<int>(1.5 * ((t0 / step) * step - step));
    int on_grid = 0;
    for (int i = 1; i < r.count - 1; ++i) {
      const double k = (r.pt[i][0] - start) / step;
      if (std::fabs(k - std::round(k)) < 1e-9) ++on_grid;
    }
    EXPECT_GE(on_grid, r.count - 3) << D;  // at most the peak left the grid
    EXPECT_LT(r.pt[0][0], r.pt[1][0]) << D;
  }
}

}  // namespace
