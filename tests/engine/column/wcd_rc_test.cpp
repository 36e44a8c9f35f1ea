// Allowable moment of the symmetric doubly reinforced wall-pier section under an axial force,
// against plane sections computed here: the textbook doubly reinforced beam without axial
// force, and a neutral-axis search with the allowable stresses for a table of bar ratios and
// axial stresses; and the search of the required bar ratio.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/column/wcd.h"

namespace {

constexpr double n = 15.0;

// Doubly reinforced rectangular beam, equal bars (γ = 1), no axial force: M / (b D2) with the
// effective depth d = D (1 - dc1), the moment taken about the tension bars.
double beam_c(double fc, double ft, double pt_D, double dc1) {
  const double d1 = 1 - dc1;                // d / D
  const double pt = pt_D / d1, dc = dc1 / d1;  // per b d
  const double g = 1.0;
  const double x = n * pt * (std::sqrt((1 + g) * (1 + g) + 2 * (1 + g * dc) / (n * pt)) - (1 + g));
  auto m_of = [&](double s) { return s * x / 2 * (1 - x / 3) + n * s * (x - dc) / x * g * pt * (1 - dc); };
  const double by_conc = m_of(fc), by_steel = m_of(ft * x / (n * (1 - x)));
  return std::min(by_conc, by_steel) * d1 * d1;
}

// Plane sections with the allowable stresses: for the neutral-axis ratio x (from the
// compressed face) the stresses are scaled until the concrete edge reaches fc or the tension
// bars ft; the axial force and the moment about the centre per b D and b D2. Concrete in
// tension carries nothing, bars take n times the concrete stress at their level.
struct nm {
  double s0, m;
};
nm at_axis(double x, double fc, double ft, double pt, double dc1) {
  auto e = [&](double y) { return (x - y) / x; };  // unit stress at depth y
  const double c = std::min(x, 1.0);                // compressed depth
  const double nc = (c - c * c / (2 * x));
  const double mc = (0.5 * c - c * c / 2) - (0.5 * c * c / 2 - c * c * c / 3) / x;
  const double et = e(dc1), eb = e(1 - dc1);
  const double ns = n * pt * (et + eb), ms = n * pt * (et - eb) * (0.5 - dc1);
  double s = fc;
  if (eb < 0) s = std::min(s, ft / (n * -eb));
  return {s * (nc + ns), s * (mc + ms)};
}
// The allowable moment for σ0, with the neutral axis found by bisection. Below the cracked
// limit (the neutral axis at the compressed face) the whole section is in tension: the outer
// bars at ft, the inner ones take the rest of the axial force.
double plane_sections(double fc, double ft, double pt, double dc1, double s0) {
  if (s0 <= -ft * pt / (1 - dc1)) return (2 * ft * pt + s0) * (0.5 - dc1);
  double lo = 1e-9, hi = 1e6;
  for (int i = 0; i < 400; ++i) {
    const double mid = std::sqrt(lo * hi);
    (at_axis(mid, fc, ft, pt, dc1).s0 < s0 ? lo : hi) = mid;
  }
  return at_axis(std::sqrt(lo * hi), fc, ft, pt, dc1).m;
}

// Short-term Fc 24 and SD345 in N/cm2.
constexpr double kFc = 1600, kFt = 34500;

TEST(WallPierSection, WithoutAxialForceTheDoublyReinforcedBeam) {
  for (double dc1 : {0.05, 0.1}) {
    for (double pt : {0.001, 0.004, 0.008, 0.015, 0.03, 0.04}) {
      for (auto [fc, ft] : {std::pair{kFc, kFt}, std::pair{800.0, 19500.0}}) {
        SCOPED_TRACE(testing::Message() << "pt " << pt << " dc1 " << dc1 << " fc " << fc);
        const double c = rc_ma_coef(fc, ft, 18, 200, 0, dc1, pt);
        EXPECT_NEAR(c, beam_c(fc, ft, pt, dc1), 1e-9 * c);
      }
    }
  }
}

TEST(WallPierSection, AllowableMomentAgreesWithPlaneSectionsOverTheMnRegions) {
  const double b = 18, D = 150, dc1 = 0.08;
  int checked = 0;
  for (double pt : {0.002, 0.005, 0.01, 0.02, 0.03, 0.04}) {
    // Tension near the cracked limit up to compression beyond fc / 2.
    for (double s0 : {-0.9 * kFt * pt / (1 - dc1), -100.0, -20.0, 0.0, 50.0, 150.0, 300.0, 500.0,
                      700.0, 790.0, 810.0, 1000.0, 1300.0}) {
      SCOPED_TRACE(testing::Message() << "pt " << pt << " s0 " << s0);
      const double ref = plane_sections(kFc, kFt, pt, dc1, s0);
      const double got = rc_ma_coef(kFc, kFt, b, D, s0 * b * D, dc1, pt);
      EXPECT_NEAR(got, std::max(ref, 0.0), 1e-7 * std::fabs(ref) + 1e-9);
      ++checked;
    }
  }
  EXPECT_EQ(checked, 78);
}

TEST(WallPierSection, WholeSectionInTensionTakesTheBarsAlone) {
  // Both bar layers in tension, the outer one at ft: M = (2 T1 + N)(D/2 - dc).
  const double b = 20, D = 100, dc1 = 0.1, pt = 0.01;
  const double N = -1.5 * kFt * pt * b * D;  // beyond the cracked limit
  const double t1 = kFt * pt * b * D;
  const double m = (2 * t1 + N) * (0.5 - dc1) * D;
  EXPECT_NEAR(rc_ma_coef(kFc, kFt, b, D, N, dc1, pt) * b * D * D, m, 1e-9 * m);
}

TEST(WallPierSection, OutOfRangeRatiosAndMaterialsGiveNoMoment) {
  EXPECT_EQ(rc_ma_coef(kFc, kFt, 18, 100, 0, 0.1, 0.0401), 0.0);
  EXPECT_GT(rc_ma_coef(kFc, kFt, 18, 100, 0, 0.1, 0.04), 0.0);
  EXPECT_EQ(rc_ma_coef(0, kFt, 18, 100, 0, 0.1, 0.01), 0.0);
  EXPECT_EQ(rc_ma_coef(kFc, 0, 18, 100, 0, 0.1, 0.01), 0.0);
  // A compression far beyond the section's capacity leaves nothing for bending.
  EXPECT_EQ(rc_ma_coef(kFc, kFt, 18, 100, 3 * kFc * 18 * 100, 0.1, 0.01), 0.0);
}

TEST(WallPierSection, RequiredRatioIsTheFirstFineStepThatCarriesTheMoment) {
  const double b = 18, D = 150, dc1 = 0.08;
  for (double s0 : {-60.0, 0.0, 200.0, 600.0, 900.0}) {
    for (double target : {0.00312, 0.01234, 0.02718}) {
      SCOPED_TRACE(testing::Message() << "s0 " << s0 << " pt " << target);
      const double N = s0 * b * D;
      const double M = rc_ma_coef(kFc, kFt, b, D, N, dc1, target) * b * D * D;
      const double pt = rc_pt_req(kFc, kFt, b, D, M, N, dc1);
      // pt carries M, one fine step less does not.
      EXPECT_GE(rc_ma_coef(kFc, kFt, b, D, N, dc1, pt) * b * D * D, M * (1 - 1e-9));
      EXPECT_LT(rc_ma_coef(kFc, kFt, b, D, N, dc1, pt - 0.00005) * b * D * D, M);
      EXPECT_NEAR(pt, target, 0.00005 + 1e-12);
    }
  }
  // A moment the section carries without bars needs none.
  EXPECT_EQ(rc_pt_req(kFc, kFt, b, D, 1.0, 600.0 * b * D, dc1), 0.0);
  EXPECT_EQ(rc_pt_req(0, kFt, b, D, 1e6, 0, dc1), 0.0);
}

TEST(WallPierSection, TheSearchEndsAboveTheLargestRatio) {
  const double b = 18, D = 150, dc1 = 0.08;
  const double m40 = rc_ma_coef(kFc, kFt, b, D, 0, dc1, 0.04) * b * D * D;
  const double m39 = rc_ma_coef(kFc, kFt, b, D, 0, dc1, 0.039) * b * D * D;
  // Beyond 0.04 the coarse steps stop at 0.041.
  const double coarse = rc_pt_req(kFc, kFt, b, D, 2 * m40, 0, dc1);
  EXPECT_GT(coarse, 0.041);
  EXPECT_LT(coarse, 0.041 + 1e-12);
  // Between 0.039 and 0.04 the fine steps end at most one fine step above 0.04.
  const double fine = rc_pt_req(kFc, kFt, b, D, (m39 + m40) / 2, 0, dc1);
  EXPECT_GT(fine, 0.039);
  EXPECT_LE(fine, 0.04 + 0.00005 + 1e-12);
}

}  // namespace
