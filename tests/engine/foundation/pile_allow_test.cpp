// Allowable stresses of the pile materials against the worked values of each kind.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/foundation/pile_allow.h"

namespace {

// Sets the five inputs only: Fc, F and sigma_e in kgf/cm2, t and D in mm. Other inputs, such as
// the corrosion allowance, are set by the test that needs them.
pile_allow_rec rec(double Fc, double F, double se, double t, double D) {
  pile_allow_rec r;
  r.v[PA_FC] = Fc, r.v[PA_F] = F, r.v[PA_SIGMA_E] = se, r.v[PA_T] = t, r.v[PA_D] = D;
  return r;
}

// Relative tolerance, because the stresses span several orders of magnitude; the 1e-9 keeps an
// expected 0 usable.
void near(double got, double want) { EXPECT_NEAR(got, want, std::fabs(want) * 1e-5 + 1e-9); }

TEST(PileAllow, PrestressedConcrete) {
  pile_allow_rec r = rec(800, 0, 80, 0, 0);
  EXPECT_EQ(pile_allow_set(PK_PHC_DRIVEN, 1, r), 0);
  near(r.v[PA_CONC_FC_L], 200), near(r.v[PA_CONC_FC_S], 400);
  near(r.v[PA_CONC_FB_L], 20), near(r.v[PA_CONC_FB_S], 40);
  near(r.v[PA_CONC_DIAG_L], 12.0), near(r.v[PA_CONC_DIAG_S], 18.0);  // 0.07 x 800 / 4 = 14 -> cap
  r = rec(1000, 0, 120, 0, 0);
  pile_allow_set(PK_NODE, 1, r);
  // A quarter of Fc 1000 would be 250, so the Fc / 4 that holds for 800 above does not carry over
  // here; short term is still twice long term.
  near(r.v[PA_CONC_FC_L], 225), near(r.v[PA_CONC_FC_S], 450);
  near(r.v[PA_CONC_FB_L], 25.4929053);
}

TEST(PileAllow, SteelPipeAndSc) {
  // t/r = 0.05: t = 10 mm on D = 400 mm.
  pile_allow_rec r = rec(0, 2400, 0, 10, 400);
  EXPECT_EQ(pile_allow_set(PK_STEEL_PIPE, 1, r), 0);
  // 0.8 + 2.5 x 0.05 = 0.925 lowers F from 2400 to 2220, and 2220 / 1.5 = 1480. Shear starts from
  // 2220 too, while tension keeps the full 2400.
  near(r.v[PA_STEEL_C_L], 1480), near(r.v[PA_STEEL_B_L], 1480);
  near(r.v[PA_STEEL_SHEAR_L], 2220 / (1.5 * std::sqrt(3.0)));
  near(r.v[PA_STEEL_SHEAR_L], 854.478), near(r.v[PA_STEEL_C_S], 2220);
  near(r.v[PA_STEEL_B_S], 2220), near(r.v[PA_STEEL_T_L], 1600), near(r.v[PA_STEEL_T_S], 2400);
  r = rec(0, 2400, 0, 20, 400);  // t/r = 0.1: no reduction
  pile_allow_set(PK_STEEL_PIPE, 1, r);
  near(r.v[PA_STEEL_C_L], 1600);
  r = rec(0, 2400, 0, 10, 0);  // no diameter
  EXPECT_EQ(pile_allow_set(PK_STEEL_PIPE, 1, r), -1);
  EXPECT_EQ(r.v[PA_STEEL_C_L], 0.0);
  // SC: the outer corrosion allowance only; no steel bending stresses.
  r = rec(800, 2400, 0, 11, 400);
  // 11 mm less 1 mm leaves t/r at 0.05 again, which shows in the shear; compression stays at the
  // unreduced 2400 / 1.5.
  r.v[PA_CORR_OUT] = 1.0;
  EXPECT_EQ(pile_allow_set(PK_SC, 1, r), 0);
  near(r.v[PA_STEEL_C_L], 1600), near(r.v[PA_STEEL_C_S], 2400), near(r.v[PA_STEEL_T_S], 2400);
  near(r.v[PA_STEEL_SHEAR_L], 854.478), near(r.v[PA_STEEL_SHEAR_S], 854.478 * 1.5);
  EXPECT_EQ(r.v[PA_STEEL_B_L], 0.0);
  near(r.v[PA_CONC_FC_L], 200), near(r.v[PA_CONC_FC_S], 400);
  // A thinner tube than t/r 0.01 is never stronger than one of 0.01.
  pile_allow_rec thin = rec(0, 2400, 0, 1, 400), edge = rec(0, 2400, 0, 2, 400);
  pile_allow_set(PK_STEEL_PIPE, 1, thin), pile_allow_set(PK_STEEL_PIPE, 1, edge);
  EXPECT_LE(thin.v[PA_STEEL_C_L], edge.v[PA_STEEL_C_L]);
}

TEST(PileAllow, CastInPlaceByTheThreeFormulaSets) {
  pile_allow_rec r = rec(240, 0, 0, 0, 0);
  cast_allow(false, false, r);
  near(r.v[PA_CONC_FC_L], 60), near(r.v[PA_CONC_FC_S], 120);
  // Worked in N/mm2 and divided back to kgf/cm2: Fc is 23.536, and 0.75 x (0.49 + 0.23536) =
  // 0.54402.
  near(r.v[PA_CONC_SHEAR_L], 0.5440197 / 0.0980665);
  near(r.v[PA_CONC_BOND_L], 1.7185788 / 0.0980665);
  near(r.v[PA_CONC_SHEAR_S], 1.5 * 0.5440197 / 0.0980665);
  r = rec(360, 0, 0, 0, 0);
  cast_allow(false, true, r);
  // 360 / 4 would give 90; the expected 6 N/mm2 is only about 61.2.
  near(r.v[PA_CONC_FC_L], 6.0 / 0.0980665);
  r = rec(240, 0, 0, 0, 0);
  cast_allow(true, false, r);
  // Here the numbers come straight in kgf/cm2: 0.75 x (5 + 240 / 100) = 5.55 and 0.75 x (13.5 +
  // 240 / 25) = 17.325.
  near(r.v[PA_CONC_FC_L], 60), near(r.v[PA_CONC_SHEAR_L], 5.55), near(r.v[PA_CONC_BOND_L], 17.325);
}

TEST(PileAllow, NoKindOrNoListClearsTheOutputsOnly) {
  pile_allow_rec r = rec(800, 2400, 80, 10, 400);
  // The marker 7.0 tells an output that was cleared from one that was never touched.
  for (int i = PA_CONC_FC_L; i < PILE_ALLOW_VALUES; ++i) r.v[i] = 7.0;
  EXPECT_EQ(pile_allow_set(PK_NONE, 1, r), -1);
  EXPECT_EQ(r.v[PA_CONC_FC_L], 0.0);
  EXPECT_EQ(r.v[PA_CONC_DIAG_L], 7.0);  // left as it was
  EXPECT_EQ(r.v[PA_FC], 800.0);
  EXPECT_EQ(pile_allow_set(PK_PHC_DRIVEN, 0, r), -1);
  EXPECT_EQ(r.v[PA_CONC_FC_S], 0.0);
}

}  // namespace
