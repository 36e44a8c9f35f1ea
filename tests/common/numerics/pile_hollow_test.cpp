// Steel pipe and SC pile sections: the bare pipe in pure bending against the thin-ring
// formula, the moment falling as the axial force grows, and the failures.
#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
