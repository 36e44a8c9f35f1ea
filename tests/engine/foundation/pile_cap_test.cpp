// Pile bearing capacity formulas and design capacities against worked values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/foundation/pile_cap.h"
#include "tests/engine/foundation/found_test.h"

namespace {

pile_rdat general() {
  pile_rdat r;
  r.guideline = 1, r.kind = 1, r.n = 1;
  r.D = 0.4, r.D2 = 0.4, r.D_mm = 400, r.D2_mm = 400;
  r.N = 40, r.Ns = 15, r.Ls = 10, r.qu = 100, r.Lc = 5;
  const double c[6] = {300, 1, 10, 5, 1, 2};
  std::memcpy(r.c, c, sizeof c);
  return r;
}

TEST(PileCap, GeneralFormulaByHand) {
  pile_rdat r = general();
  r.n = 2;
  EXPECT_EQ(pile_ra_formula(r), 0);
  EXPECT_NEAR(r.Ap, 3.14159265359 * 0.04, 1e-12);
  // [300 x 40 x Ap + (10 x 15 x 10 / 5 + 100 x 5 / 2) pi 0.4] / 3 = 733.04 kN = 74.749 t.
  EXPECT_NEAR(r.Ra[0] / 2, 74.749, 1e-3);
  EXPECT_NEAR(r.Ra[1], 4 * r.Ra[0] / 2, 1e-9);
  // The tip N is capped at 50, or 60 with the selector 2.
  pile_rdat a = general(), b = general();
  a.N = b.N = 65;
  b.n_cap_sel = 2;
  pile_ra_formula(a), pile_ra_formula(b);
  EXPECT_EQ(a.N, 50);
  EXPECT_EQ(b.N, 60);
  // A bored PHC pile with a larger tip takes Ap from D2; its perimeter stays pi D.
  pile_rdat c = general();
  c.kind = 2, c.D2 = 0.5, c.d_differ = true;
  pile_ra_formula(c);
  EXPECT_NEAR(c.Ap, 3.14159265359 * 0.0625, 1e-12);
  EXPECT_NEAR(c.phi, 3.14159265359 * 0.4, 1e-12);
}

TEST(PileCap, NodeCastInPlaceAndCertifiedPiles) {
  pile_rdat r = general();
  r.kind = 8, r.N = 40;
  const double c[6] = {100, 0, 0, 0, 0, 0};
  std::memcpy(r.c, c, sizeof c);
  r.Ns = r.qu = 0;
  pile_ra_formula(r);
  EXPECT_EQ(r.N, 30);  // lowered and kept
  EXPECT_GT(r.Ra[0], 0);
  r.N = 4;
  EXPECT_EQ(ra_node_pile(r), 0.0);  // no tip term below N 5, no friction here

  pile_rdat t;
  t.D2 = 2.0, t.guideline = 1;
  tip_beta(t);
  EXPECT_NEAR(t.beta, 0.94, 1e-12);
  t.guideline = 4;
  tip_beta(t);
  EXPECT_EQ(t.beta, 1.0);
  // Route B caps: Ns 60 -> 165, qu 300 -> 100.
  pile_rdat b;
  b.route = 1, b.Ns = 60, b.qu = 300, b.Ls = 1, b.Lc = 1, b.phi = 1;
  EXPECT_NEAR(ra_cast_in_place(b), (165.0 + 100.0) / 3.0 / 9.80665, 1e-6);

  pile_rdat k;
  k.L = 20, k.D = 0.5, k.N = 10, k.Ap = 1, k.phi = 1;
  const double kk[9] = {2, 0, 0, 0, 100, 20, 10, 40, 50};  // alpha 100 up to L/D 40, then -2 per unit
  std::memcpy(k.k, kk, sizeof kk);
  double ra = -1;
  EXPECT_EQ(ra_certified(k, ra), 0);  // L/D = 40 = k7
  EXPECT_NEAR(ra, (100 * 10 + 20 * 2) / 3.0, 1e-9);
  k.L = 25;  // L/D = 50 = k8: interpolated alpha 100 - 2 x 10 = 80
  EXPECT_EQ(ra_certified(k, ra), 0);
  EXPECT_NEAR(ra, (80 * 10 + 25 * 2) / 3.0, 1e-9);
  k.L = 25.5;
  EXPECT_EQ(ra_certified(k, ra), -1);
  EXPECT_EQ(ra, 0.0);
}

// The cast-in-place concrete stresses come with the pile list entry's flags (none here).
class PileCapList : public FoundTest {};

TEST_F(PileCapList, DesignCapacitiesAndTheirReductions) {
  // Precast: below the L/D limit and above a, (L/D - a) percent.
  pile_rdat r = general();
  r.L = 40, r.ld_limit = 110, r.ld_a = 90;  // L/D 100
  r.Ra[0] = 100, r.Ra[1] = 200, r.n = 2;
  pile_design_capacity(r);
  EXPECT_NEAR(r.design[0], 90, 1e-9);
  EXPECT_NEAR(r.ld_reduction, 10, 1e-9);
  r.ld_limit = 100;  // at the limit: none
  r.Ra[0] = 100;
  pile_design_capacity(r);
  EXPECT_NEAR(r.design[0], 100, 1e-9);
  // A single pile: the single-pile percent, except for bored PHC piles.
  for (int kind : {1, 2}) {
    pile_rdat s = general();
    s.kind = kind, s.n = 1, s.single_pct = 10, s.Ra[0] = 100, s.L = 4;
    pile_design_capacity(s);
    EXPECT_NEAR(s.design[0], kind == 2 ? 100 : 90, 1e-9) << kind;
  }
  // Cast-in-place, L/D 7.5: the deduction of L/D 7 per pile, twice for the short term.
  pmas_item it{};
  it.size(0, PMAS_DIA) = 1.0f;
  it.size(0, PMAS_LD_CAP + 2) = 3.0f;  // L/D 7
  pile_rdat c;
  c.pile_list = 1;
  c.kind = 5, c.route = 1, c.n = 2, c.D = 1.0, c.D_mm = 1000, c.L = 7.5, c.item = &it;
  c.Ra[0] = 100, c.Ra[1] = 200, c.Fc = 240;
  EXPECT_EQ(pile_design_capacity(c), 0);
  EXPECT_NEAR(c.design[0], 100 - 2 * 3, 1e-9);
  EXPECT_NEAR(c.design[1], 200 - 2 * 2 * 3, 1e-9);
  EXPECT_NEAR(c.material[0], 3.14159265359 * 50 * 50 * 60 / 1000 * 2, 1e-6);
  // Route A with no ground capacity gives 0; L/D below 4.999 is an error.
  pile_rdat a = c;
  a.route = 0, a.L = 12.0;
  pile_design_capacity(a);
  EXPECT_EQ(a.design[0], 0.0);
  pile_rdat s = c;
  s.L = 4.0;
  EXPECT_EQ(pile_design_capacity(s), -1);
}

}  // namespace

namespace {

TEST_F(PileCapList, MasterFetchOfASpecificationAndSize) {
  put(WF_FTPIL, std::vector<ftpil_rec>(1));
  ASSERT_EQ(zcmft_alloc(1), 0);
  zcmft_rec& z = zcmft();
  pmas_rec& m = z.pmas.data[0];
  m.gl_no = 1;
  m.groups[0].kind_no = 1;
  pmas_item& it = m.groups[0].items[0];
  for (int j = 0; j < 6; ++j) it.f[PMAS_COEF + j] = static_cast<float>(j + 1);
  it.f[PMAS_CONC_FC] = 800.0f;
  it.size(0, PMAS_DIA) = 400.0f;
  it.size(0, PMAS_RA_LONG) = 80.0f;
  it.size(0, PMAS_RA_SHORT) = 160.0f;
  it.size(0, PMAS_RA_GROUND) = 70.0f;
  ftpil_rec& pl = z.plst.data[0];
  pl.master = 1, pl.group[0] = 1, pl.entry[0] = 1, pl.spacing = 2.5f;
  pl.size[0][0].dia = 400.0f;
  pile_rdat r;
  r.pile_list = 1, r.n = 2, r.N_given = true;
  ASSERT_EQ(pile_master_fetch(0, 0, r), 0);
  EXPECT_EQ(r.kind, 1);
  EXPECT_EQ(r.guideline, 1);
  EXPECT_DOUBLE_EQ(r.D, 0.4);
  EXPECT_DOUBLE_EQ(r.c[5], 6.0);
  EXPECT_DOUBLE_EQ(r.Fc, 800.0);
  EXPECT_DOUBLE_EQ(r.spacing, 2.5);  // the entry's default
  EXPECT_DOUBLE_EQ(r.material[1], 320.0);
  EXPECT_DOUBLE_EQ(r.ground[0], 140.0);
  EXPECT_DOUBLE_EQ(r.ground[1], 280.0);
  EXPECT_FALSE(r.given_flag[0]);
  // Nothing given: no capacity can be had.
  pile_rdat none;
  none.pile_list = 1, none.n = 1;
  EXPECT_EQ(pile_master_fetch(0, 0, none), -1);
  // A size entry without a diameter, and a master entry outside the group.
  pile_rdat a = r;
  EXPECT_EQ(pile_master_fetch(0, 1, a), -1);
  pl.entry[0] = 21;
  EXPECT_EQ(pile_master_fetch(0, 0, a), -1);
}

}  // namespace
