/*
 * Checks prestressed and steel pipe pile capacities against hand formulas. The pile-level calls
 * take the diameter in mm and return moments in t.m, while the section-level helpers work in cm
 * and kgf, so the tests exercise both the conversions and the formulas. Degenerate sections must
 * give zeros rather than a division by zero.
 */
#include "common/numerics/pile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PhcPile, BalancePointMoment) {
  // r = 15 cm: (80 + 10) x 30000 / 30 = 90000 kgf.cm, whatever A and se are.
  for (double a : {0.0, 500.0}) {
    double m = -1;
    EXPECT_EQ(phc_pile_moment(300, 80, 10, a, 30000, a / 10, m), 0);
    EXPECT_DOUBLE_EQ(m, 0.9);
  }
  double mb, nb;
  // The 10 and the 80 come in the opposite order from phc_pile_moment, so the two argument lists
  // cannot be swapped.
  phc_balance_point(15, 10, 80, 600, 30000, 40, mb, nb);
  EXPECT_DOUBLE_EQ(mb, 90000);
  EXPECT_DOUBLE_EQ(nb, 300 * (80 - 10 - 80));
}

TEST(PhcPile, ZeroRadiusGivesNoCapacity) {
  double m = -1;
  EXPECT_EQ(phc_pile_moment(0, 80, 10, 600, 30000, 40, m), -1);
  EXPECT_EQ(m, 0);
  double mb = -1, nb = -1;
  EXPECT_EQ(phc_balance_point(0, 10, 80, 600, 30000, 40, mb, nb), -1);
  EXPECT_EQ(mb, 0);
  // Only the moment needs the radius; the axial force is still 300 x -10 = -3000.
  EXPECT_DOUBLE_EQ(nb, 300 * (80 - 10 - 80));
}

TEST(PhcPile, AxialLimits) {
  double lim[2];
  phc_axial_limits(15, 10, 80, 600, 30000, 40, 0, lim);
  EXPECT_DOUBLE_EQ(lim[0], -600 * (40 + 10));
  EXPECT_DOUBLE_EQ(lim[1], 600 * (80 - 40));
  // The balance-point moment brings both edges to their limits at once: N = Nb on both sides.
  phc_axial_limits(15, 10, 80, 600, 30000, 40, 90000, lim);
  EXPECT_DOUBLE_EQ(lim[0], 600 * (45 - 40 - 10));
  EXPECT_DOUBLE_EQ(lim[1], 600 * (80 - 40 - 45));
  phc_axial_limits(15, 10, 80, 600, 0, 40, 90000, lim);
  EXPECT_EQ(lim[0], 0);
  EXPECT_EQ(lim[1], 0);
}

TEST(PipePile, CorrodedCapacities) {
  const double c[2] = {1, 0};
  double m1 = 0, m2 = 0;
  EXPECT_EQ(pipe_pile_moment(300, 6, c, 1400, 1600, 2400, m1, m2), 0);
  // Corrosion leaves 29.8 cm outside and 28.8 cm inside, so 1600 x 4940.37 / 14.9 is about 530500
  // kgf.cm, or 5.305 t.m. The 1400 does not enter the moment.
  EXPECT_NEAR(m1, 5.305, 5e-4);
  EXPECT_NEAR(m2, 7.958, 5e-4);
  EXPECT_EQ(c[0], 1);  // the caller's allowances stay in mm
  double again1 = 0, again2 = 0;
  pipe_pile_moment(300, 6, c, 1400, 1600, 2400, again1, again2);
  EXPECT_EQ(again1, m1);
  EXPECT_EQ(again2, m2);

  double a, ac, i, ic;
  const double cc[2] = {0.1, 0};
  pipe_section_props(30, 0.6, cc, a, ac, i, ic);
  EXPECT_NEAR(i, 5990.10, 5e-3);
  EXPECT_NEAR(ic, 4940.37, 5e-3);
  // Independent: thin-walled ring A = pi D t - pi t^2 and I = pi (D^4 - d^4) / 64.
  EXPECT_NEAR(a, M_PI * 30 * 0.6 - M_PI * 0.36, 1e-6);
  EXPECT_NEAR(ic, M_PI / 64 * (std::pow(29.8, 4) - std::pow(28.8, 4)), 1e-4);
  const double none[2] = {0, 0};
  pipe_section_props(30, 0.6, none, a, ac, i, ic);
  EXPECT_EQ(ac, a);
  EXPECT_EQ(ic, i);
  // Inner allowance widens the bore.
  const double inner[2] = {0, 0.1};
  pipe_section_props(30, 0.6, inner, a, ac, i, ic);
  EXPECT_NEAR(ac, M_PI / 4 * (900 - 29.0 * 29.0), 1e-6);
}

TEST(PipePile, ZeroFibreDistanceAndAxialPairs) {
  const double c[2] = {150, 0};  // c1 = D / 2
  double m1 = -1, m2 = -1;
  pipe_pile_moment(300, 6, c, 1400, 1600, 2400, m1, m2);
  EXPECT_EQ(m1, 0);
  EXPECT_EQ(m2, 0);
  double m, ax[2];
  // The positive axial limit comes first here but second in pipe_capacity1. A zero stress clears
  // both limits, even the one whose own stress is not zero.
  pipe_capacity2(1400, 1600, 50, 4000, 15, m, ax);
  EXPECT_DOUBLE_EQ(m, 1600.0 * 4000 / 15);
  EXPECT_DOUBLE_EQ(ax[0], 1400 * 50);
  EXPECT_DOUBLE_EQ(ax[1], -1600 * 50);
  pipe_capacity2(1400, 0, 50, 4000, 15, m, ax);
  EXPECT_EQ(ax[0], 0);
  EXPECT_EQ(ax[1], 0);
  pipe_capacity1(2400, 50, 4000, 15, m, ax);
  EXPECT_DOUBLE_EQ(m, 2400.0 * 4000 / 15);
  EXPECT_DOUBLE_EQ(ax[0], -2400 * 50);
  EXPECT_DOUBLE_EQ(ax[1], 2400 * 50);
  pipe_capacity1(0, 50, 4000, 15, m, ax);
  EXPECT_EQ(ax[0], 0);
  EXPECT_EQ(ax[1], 0);
  pipe_capacity1(2400, 50, 0, 15, m, ax);
  EXPECT_EQ(ax[1], 0);
}

}  // namespace
