// Member values of the stud check against independent references: the section and the
// buckling factor of a 38 x 89 stud against the published buckling rule for timber (slenderness
// from the radius of gyration sqrt(I / A)), the allowable stresses by duration, the anchor
// bolt capacity by hand, tie-down and bolt counts with their zero-capacity guards, the choice
// of the weakest sufficient hold-down, and the angle rule of orthogonal walls.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/column/stud.h"
#include "engine/control/driver.h"

namespace {

// The published rule for the buckling reduction of timber compression members.
double public_eta(double lambda) {
  if (lambda <= 30) return 1.0;
  if (lambda <= 100) return 1.3 - lambda / 100.0;
  return 3000.0 / (lambda * lambda);
}

TEST(StudSection, StudOf38x89AtWallHeight2450) {
  const double b = 3.8, d = 8.9;
  const double lk = 245.0 - 11.4;  // wall height less the plates, cm
  EXPECT_NEAR(lk, 233.6, 1e-12);
  const stud_section s = stud_section_of(STUD_WALL, b, d, 1, lk);
  // Radius of gyration about the strong axis from the section itself.
  const double i = std::sqrt((b * d * d * d / 12.0) / (b * d));
  EXPECT_NEAR(s.r[0], i, 1e-12);
  EXPECT_NEAR(s.r[0], 2.5692, 5e-5);
  EXPECT_NEAR(s.lambda, lk / i, 1e-9);
  EXPECT_NEAR(s.lambda, 90.923, 5e-4);
  EXPECT_NEAR(s.eta, public_eta(lk / i), 1e-12);
  EXPECT_NEAR(s.eta, 0.39077, 5e-6);
  // A group of two studs at an end doubles area, inertia and modulus, not the slenderness.
  const stud_section g = stud_section_of(STUD_WALL, b, d, 2, lk);
  EXPECT_NEAR(g.A, 2 * b * d, 1e-12);
  EXPECT_NEAR(g.I[0], 2 * b * d * d * d / 12.0, 1e-9);
  EXPECT_NEAR(g.Z[1], 2 * d * b * b / 6.0, 1e-9);
  EXPECT_NEAR(g.lambda, s.lambda, 1e-12);
  // A column buckles about its weaker axis, a CLT panel about its thickness.
  EXPECT_NEAR(stud_section_of(STUD_COLUMN, 10.5, 12.0, 1, lk).lambda, lk / (10.5 / std::sqrt(12.0)), 1e-9);
  EXPECT_NEAR(stud_section_of(STUD_CLT, 9.0, 91.0, 3, lk).lambda, lk / (9.0 / std::sqrt(12.0)), 1e-9);
  // No size: no slenderness and no buckling capacity, nothing infinite.
  const stud_section z = stud_section_of(STUD_WALL, 0, 0, 1, lk);
  EXPECT_EQ(z.lambda, 0.0);
  EXPECT_EQ(z.eta, 0.0);
}

TEST(StudSection, BucklingFactorFollowsThePublicRule) {
  EXPECT_EQ(stud_eta(30.0), 1.0);
  EXPECT_NEAR(stud_eta(100.0), 0.3, 1e-15);
  EXPECT_NEAR(stud_eta(101.0), 0.29409, 5e-6);
  EXPECT_NEAR(stud_eta(101.0), 3000.0 / 10201.0, 1e-15);
  for (double l = 0; l <= 250; l += 0.5) EXPECT_NEAR(stud_eta(l), public_eta(l), 1e-12) << l;
}

TEST(StudAllowables, EachStrengthTakesItsOwnFactorInEveryDuration) {
  const double F[4] = {20.0, 15.0, 25.0, 1.8}, k[4] = {0.9, 0.8, 0.7, 0.6};
  const double eta = 0.5, fcv = 6.0, sf = 0.95;
  const stud_allow a = stud_allow_of(F, fcv, k, sf, eta);
  const double dur[4] = {1.1, 2.0, 1.6, 1.43};
  for (int i = 0; i < 4; ++i) {
    const double e = i == 0 ? eta : 1.0;
    EXPECT_NEAR(a.lng[i], F[i] * k[i] * sf * dur[0] / 3 * e, 1e-12) << i;
    EXPECT_NEAR(a.sht[i], F[i] * k[i] * sf * dur[1] / 3 * e, 1e-12) << i;
    EXPECT_NEAR(a.med[0][i], F[i] * k[i] * sf * dur[2] / 3 * e, 1e-12) << i;
    EXPECT_NEAR(a.med[1][i], F[i] * k[i] * sf * dur[3] / 3 * e, 1e-12) << i;
  }
  EXPECT_NEAR(a.plain[0], a.lng[0] / eta, 1e-12);
  EXPECT_NEAR(a.plain[1], a.sht[0] / eta, 1e-12);
  EXPECT_NEAR(a.fv[0], 6.0 * 1.1 / 3, 1e-12);
  EXPECT_NEAR(a.fv[1], 4.0, 1e-12);
  EXPECT_NEAR(a.med[0][4], 3.2, 1e-12);
  EXPECT_NEAR(a.med[1][4], 6.0 * 1.43 / 3, 1e-12);
}

TEST(StudHardware, AnchorBoltTensionCapacity) {
  // (d/2)^2 pi fb 3/4 by hand.
  EXPECT_NEAR(anchor_pt(12, 235), 36 * 3.141592653589793 * 235 * 0.75, 1e-9);
  EXPECT_EQ(std::lround(anchor_pt(12, 235)), 19933);
  EXPECT_EQ(std::lround(anchor_pt(16, 235)), 35437);
  // No strength given: 235.
  EXPECT_EQ(anchor_pt(12, 0), anchor_pt(12, 235));
  EXPECT_EQ(anchor_pt(0, 235), 0.0);
}

TEST(StudHardware, TieDownCounts) {
  struct Case {
    double nt, p;
    int times;
    int16_t n;
    bool none;
  } cases[] = {
      {-5000, 1000, 2, 3, false},   // trunc(5000 / 2000) + 1
      {-4000, 1000, 2, 3, false},   // exactly two connectors' worth still takes one more
      {-5000, 1000, 3, 2, false},   // capacity cases: 3P
      {-1, 1000, 2, 1, false},
      {0, 1000, 2, 0, false},       // no tension
      {3000, 1000, 2, 0, false},
      {-5000, 0, 2, 0, true},       // a connector of no capacity: no count, NG
      {-5000, -1, 3, 0, true},
  };
  for (const Case& c : cases) {
    bool none = false;
    EXPECT_EQ(tie_down_count(c.nt, c.p, c.times, &none), c.n) << c.nt << " " << c.p;
    EXPECT_EQ(none, c.none) << c.nt << " " << c.p;
  }
  // Bolt counts: a bolt of no capacity gives 0, never an infinite count.
  EXPECT_EQ(bolts_needed(40000, anchor_pt(12, 235)), 3);
  EXPECT_EQ(bolts_needed(40000, anchor_pt(0, 235)), 0);
  EXPECT_EQ(bolts_needed(40000, 0.0), 0);
  EXPECT_EQ(bolts_needed(NAN, 1000.0), 0);
  EXPECT_EQ(bolts_needed(1e30, 1.0), 32767);
}

TEST(StudHardware, BoltYieldIsBoundedByTheBearingCapacity) {
  // psi never exceeds 1, so the allowable never exceeds the full bearing fc d l 2/3 1.1.
  const double d = 12, fb = 235, fc = 20, l = 38 * 1.5;
  const double a = bolt_yield_allow(d, fb, fc, l);
  EXPECT_GT(a, 0.0);
  EXPECT_LE(a, fc * d * l * 2.0 / 3.0 * 1.1 + 1e-9);
  // A slender joint (long bearing) is governed by the bolt's yield, not by the bearing.
  const double longer = bolt_yield_allow(d, fb, fc, 10 * l);
  EXPECT_LT(longer, fc * d * 10 * l * 2.0 / 3.0 * 1.1);
  // Zero diameter, strength, stud strength or length: no capacity (the caller judges NG).
  EXPECT_EQ(bolt_yield_allow(0, fb, fc, l), 0.0);
  EXPECT_EQ(bolt_yield_allow(d, fb, 0, l), 0.0);
  EXPECT_EQ(bolt_yield_allow(d, fb, fc, 0), 0.0);
}

TEST(StudHardware, AutomaticHoldDownIsTheWeakestSufficient) {
  const double cap[] = {30000, 10000, 20000, 20000};
  const double fac[] = {1.5, 0.0, 2.0, 1.5};
  uint8_t codes[STUD_CASES];
  // Demands of 15 kN in case 0 only: the 20 kN entries suffice, the first of them wins.
  const double d1[STUD_CASES] = {15000, -1, -1, -1, -1, -1};
  EXPECT_EQ(kana_pick(cap, fac, 4, d1, codes), 2);
  EXPECT_EQ(codes[0], 1);
  EXPECT_EQ(codes[1], 0);
  // Exactly the capacity is short.
  const double d2[STUD_CASES] = {20000, -1, -1, -1, -1, -1};
  EXPECT_EQ(kana_pick(cap, fac, 4, d2, codes), 0);
  // Nothing suffices: the strongest (last tried) is kept with its NG code.
  const double d3[STUD_CASES] = {50000, -1, -1, -1, -1, -1};
  EXPECT_EQ(kana_pick(cap, fac, 4, d3, codes), 0);
  EXPECT_EQ(codes[0], 2);
  // The capacity case compares with capacity x factor (1.5 when 0): 14 kN < 10 kN x 1.5.
  const double d4[STUD_CASES] = {-1, -1, -1, -1, 14000, -1};
  EXPECT_EQ(kana_pick(cap, fac, 4, d4, codes), 1);
  EXPECT_EQ(codes[4], 1);
  // No decision in any case: no hold-down.
  const double d5[STUD_CASES] = {-1, -1, -1, -1, -1, -1};
  EXPECT_EQ(kana_pick(cap, fac, 4, d5, codes), -1);
  EXPECT_EQ(kana_pick(cap, fac, 0, d1, codes), -1);
  EXPECT_EQ(kana_case_factor(0.0), 1.5);
  EXPECT_EQ(kana_case_factor(-2.0), 1.5);
  EXPECT_EQ(kana_case_factor(2.0), 2.0);
}

TEST(OrthWalls, SquareWithinThreeDegrees) {
  constexpr double deg = 3.141592653589793 / 180.0;
  struct Case {
    double between;
    int cls;
    double angle;
  } cases[] = {{90, 0, 90}, {87, 0, 87}, {93, 0, 93}, {86, 2, 4}, {80, 2, 10}, {100, 1, 10}, {94, 1, 4}};
  for (const Case& c : cases) {
    double a = -1;
    EXPECT_EQ(ortho_angle_class(0.0, c.between * deg, &a), c.cls) << c.between;
    EXPECT_NEAR(a, c.angle, 1e-9) << c.between;
  }
  // The meeting wall's offset: 0 when square, +-round(sin 10 deg Lw 500) at 80 and 100 degrees.
  const double lw = 1.82;
  const int32_t d = static_cast<int32_t>(std::lround(std::sin(10 * deg) * lw * 500.0));
  EXPECT_EQ(d, 158);
  for (double t : {87.0, 90.0, 93.0}) {
    double a = 0;
    const int c = ortho_angle_class(0, t * deg, &a);
    EXPECT_EQ(ortho_offset(c, a, lw), 0) << t;
  }
  double a = 0;
  int c = ortho_angle_class(0, 80 * deg, &a);
  EXPECT_EQ(ortho_offset(c, a, lw), d);
  c = ortho_angle_class(0, 100 * deg, &a);
  EXPECT_EQ(ortho_offset(c, a, lw), -d);
}

TEST(StudBind, TheColumnStageCallsTheCheck) {
  calc_routines_reset();
  EXPECT_EQ(calc_routine_bind(CR_TATEWAKU_CHECK, nullptr), nullptr);
  stud_bind();
  EXPECT_NE(calc_routine_bind(CR_TATEWAKU_CHECK, nullptr), nullptr);
  calc_routines_reset();
}

}  // namespace
