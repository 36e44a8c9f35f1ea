// The pile horizontal step on two footings of 4 and 2 piles in one resistance group: the
// share of the group's force by the piles' springs, the record numbering, and FTS_SUI against
// an image built by hand (its computed values checked against the closed forms of the long
// pile with a fixed head).
#include <cmath>
#include <cstring>

#include "engine/foundation/pile_horiz.h"
#include "tests/engine/foundation/found_test.h"

namespace {

class PileHoriz : public FoundTest {
 protected:
  // Two cast-in-place pile lists of 0.4 m, 10 m long, kh 3, E 400 t/cm2, second moments I1
  // and I2; footing 0 has 4 piles of list 1, footing 1 two of list 2.
  const float I[2] = {100000.0f, 250000.0f};
  const int16_t piles[2] = {4, 2};
  void arrays() {
    std::vector<ftpil_rec> pl(2);
    for (int i = 0; i < 2; ++i) {
      pl[i].master = 1, pl[i].group[0] = 1, pl[i].entry[0] = 1;
      pl[i].kind_code[0] = PK_CAST;
      pl[i].length = 20.0f, pl[i].head_fixity = 1.0f;
      ftpil_size_rec& k = pl[i].size[0][0];
      k.dia = 0.4f, k.e_conc = 400.0f, k.inertia = I[i], k.kh = 3.0f, k.area = 1256.6f;
    }
    put(WF_FTPIL, pl);
    put(WF_FTOUTP, std::vector<ftoutp_rec>(2));
    zcmft_rec& z = zcmft();
    z.outp_cnt = 2;
    ASSERT_EQ(zcmft_alloc(1), 0);
    std::memcpy(z.plst.data, pl.data(), sizeof(ftpil_rec) * 2);
    for (int i = 0; i < 2; ++i) {
      z.cgrp.data[i].cg = static_cast<uint8_t>(i + 1), z.cgrp.data[i].flag = 1;
      ftoutp_rec& o = z.outp.data[i];
      o.lflg = 1, o.grp = static_cast<int16_t>(i + 1), o.shon = static_cast<int16_t>(i + 1);
      s_kihon_rec& s = z.skihon.data[i];
      s.n[0] = piles[i], s.dia_no[0] = 1;
      s.NL = 30.0f, s.inc[0] = 2.0f, s.inc[1] = -2.0f, s.Wf[0] = 5.0f;
    }
    z.kyopi.data->pile_master = 1;
    lbgrp_rec& g = z.lbgrp.data[0];
    g.gfig = 2, g.lg[0] = 1, g.lg[1] = 2, g.lbp[0] = 10.0f, g.lbp[1] = 5.0f, g.in_use = 1;
  }
};

TEST_F(PileHoriz, GroupForceBySpringsAndTheRecords) {
  arrays();
  ASSERT_EQ(pile_horizontal_calc(1), 0) << runlog();
  const auto sui = get<fts_sui_rec>(WF_FTS_SUI);
  ASSERT_EQ(sui.size(), 2u);
  EXPECT_EQ(wfc_rcnt(WF_FTSIGX), 8);
  EXPECT_EQ(wfc_rcnt(WF_FTSIGY), 8);
  // Springs of a long fixed-head pile: k = 4 E I β³, β = (kh D / (4 E I))^(1/4).
  double k[2], beta[2];
  for (int i = 0; i < 2; ++i) {
    const double EI = 400000.0 * I[i];
    beta[i] = std::pow(3.0 * 40 / (4 * EI), 0.25);
    k[i] = 4 * EI * std::pow(beta[i], 3);
    ASSERT_GE(beta[i] * 2000, 8.0);
  }
  const double lbp[2] = {10, 5};
  for (int i = 0; i < 2; ++i) {
    const fts_sui_rec& s = sui[i];
    fts_sui_rec want{};
    want.linked = 1, want.y = -1, want.x = 0xff;
    want.sui_no = 1, want.lst_no = static_cast<int16_t>(i + 1), want.hon[0] = piles[i];
    want.outp = static_cast<int16_t>(i + 1), want.cls = 1, want.kei_no[0] = 1;
    want.resisting[0][0] = want.resisting[1][0] = piles[i];
    want.kei[0] = 400.0f;
    want.total_shear[0] = 10.0f, want.total_shear[1] = 5.0f;
    want.ar[0] = want.ar[1] = 1.0f;
    want.kh = 3.0f, want.L = 20.0f, want.E[0] = 400.0f, want.I[0] = I[i];
    want.kind[0] = PK_CAST;
    for (int d = 0; d < 2; ++d) {
      want.axial[d][0] = d == 0 ? 30.0f + 2.0f + 5.0f : 30.0f + 5.0f;  // Y terms 0
      for (int c = 0; c < 4; ++c) want.sigl[d][c] = 4 * i + c + 1;
      // Q per pile = lbp k_i / (4 k1 + 2 k2).
      const double Q = lbp[d] * k[i] / (4 * k[0] + 2 * k[1]);
      EXPECT_NEAR(s.shear[d][0], Q, 1e-5 * Q) << i << d;
      EXPECT_NEAR(s.all_shear[d][0], Q * piles[i], 1e-5 * Q) << i << d;
      const double b = beta[i], Qk = Q * 1000, EI = 400000.0 * I[i];
      EXPECT_NEAR(s.yo[d][0], Qk / (4 * EI * b * b * b), 1e-3 * s.yo[d][0]);
      EXPECT_NEAR(s.head_moment[d][0], -Qk / (2 * b) / 1e5, 1e-5 * Qk / b / 1e5);
      EXPECT_NEAR(s.lm[d][0], M_PI / (2 * b) / 100, 1e-3);
      EXPECT_NEAR(s.mmax[d][0], Qk / (2 * b) * std::exp(-M_PI / 2) / 1e5, 1e-3 * Qk / b / 1e5);
      EXPECT_LT(std::fabs(s.tip_moment[d][0]), 0.01 * std::fabs(s.head_moment[d][0]));
      want.shear[d][0] = s.shear[d][0], want.all_shear[d][0] = s.all_shear[d][0];
      want.yo[d][0] = s.yo[d][0], want.head_moment[d][0] = s.head_moment[d][0];
      want.lm[d][0] = s.lm[d][0], want.mmax[d][0] = s.mmax[d][0];
      want.tip_moment[d][0] = s.tip_moment[d][0];
      want.yo_coef[d][0] = 1.0f, want.mo_coef[d][0] = 1.0f;
      want.mmax_coef[d][0] = 0.2079f, want.lm_coef[d][0] = 1.5707964f;
    }
    EXPECT_NEAR(s.beta[0], beta[i], 1e-6 * beta[i]);
    want.beta[0] = s.beta[0], want.bl[0] = s.bl[0];
    EXPECT_NEAR(s.bl[0], beta[i] * 2000, 1e-5);
    const auto* a = reinterpret_cast<const unsigned char*>(&s);
    const auto* e = reinterpret_cast<const unsigned char*>(&want);
    for (size_t j = 0; j < sizeof want; ++j) ASSERT_EQ(a[j], e[j]) << "item " << i << " byte " << j;
  }
  EXPECT_NEAR(4 * sui[0].shear[0][0] + 2 * sui[1].shear[0][0], 10.0, 1e-5);
  // The footing records name their FTS_SUI records; the deflection line ends at the tip.
  const auto outp = get<ftoutp_rec>(WF_FTOUTP);
  EXPECT_EQ(outp[1].ssui, 2);
  const auto sx = get<ftsig_rec>(WF_FTSIGX);
  EXPECT_EQ(sx[4].n, FTSIG_NODES);
  EXPECT_FLOAT_EQ(sx[4].L, 20.0f);
  EXPECT_FLOAT_EQ(sx[4].node[FTSIG_NODES - 1].depth, 20.0f);
  EXPECT_FLOAT_EQ(sx[4].node[0].M, sui[1].head_moment[0][0]);
  EXPECT_FLOAT_EQ(sx[4].node[0].S, sui[1].shear[0][0]);
  EXPECT_EQ(sx[5].n, 0);  // a case the pile list does not have stays blank
}

TEST_F(PileHoriz, NoItemsAndABadDiameterNumber) {
  put(WF_FTPIL, std::vector<ftpil_rec>(1));
  zcmft().outp_cnt = 1;
  ASSERT_EQ(zcmft_alloc(1), 0);
  ASSERT_EQ(pile_horizontal_calc(1), 0);
  EXPECT_TRUE(logged("!! --- No Data ---"));
  EXPECT_EQ(wfc_rcnt(WF_FTS_SUI), 0);
  zcmft_alloc(0);
  arrays();
  zcmft().skihon.data[1].dia_no[0] = 11;  // beyond the ten sizes
  ASSERT_EQ(pile_horizontal_calc(1), 0);
  EXPECT_TRUE(logged("***< Y[-1] X[-1] 杭径番号エラー >***"));
  const auto sui = get<fts_sui_rec>(WF_FTS_SUI);
  ASSERT_EQ(sui.size(), 2u);
  EXPECT_EQ(sui[1].okf, 1);
  EXPECT_EQ(sui[1].shear[0][0], 0.0f);
  // The other footing takes the whole force.
  EXPECT_NEAR(4 * sui[0].shear[0][0], 10.0, 1e-5);
}

TEST_F(PileHoriz, CasesAreTheSpecificationsWithAnItem) {
  arrays();
  // The second pile list names only its second specification: its case keeps index 1.
  zcmft_rec& z = zcmft();
  ftpil_rec& pl = z.plst.data[1];
  pl.entry[0] = 0, pl.entry[1] = 3, pl.group[1] = 1;
  pl.kind_code[1] = PK_CAST;
  pl.size[1][0] = pl.size[0][0];
  pl.size[0][0] = ftpil_size_rec{};
  s_kihon_rec& s = z.skihon.data[1];
  s.n[1] = 2, s.dia_no[1] = 1, s.n[0] = 0, s.dia_no[0] = 0;
  ASSERT_EQ(pile_horizontal_calc(1), 0) << runlog();
  const auto sui = get<fts_sui_rec>(WF_FTS_SUI);
  ASSERT_EQ(sui.size(), 2u);
  EXPECT_EQ(sui[1].shear[0][0], 0.0f);
  EXPECT_GT(sui[1].shear[0][1], 0.0f);
  EXPECT_EQ(sui[1].kind[1], PK_CAST);
  EXPECT_EQ(sui[1].okf, 0);
  // Each case column of the group holds both footings' springs: the force is shared alike.
  EXPECT_NEAR(4 * sui[0].shear[0][0] + 2 * sui[1].shear[0][1], 10.0, 1e-5);
}

}  // namespace
