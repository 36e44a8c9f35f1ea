// Load groups of KST, the code-75 check of unlisted foundation columns, and the torsion and
// shear of a pile footing against a hand calculation.
#include <cmath>

#include "common/recfile/records/input.h"
#include "common/recfile/records/lateral.h"
#include "common/recfile/records/masters.h"
#include "tests/engine/foundation/found_test.h"

namespace {

std::vector<int32_t> numbers(const char* text, int32_t max) {
  std::vector<int32_t> out;
  kst_numbers(text, 32, max, [](int32_t n, void* p) { static_cast<std::vector<int32_t>*>(p)->push_back(n); },
              &out);
  return out;
}

TEST(KstNumbers, RangesListsAndBounds) {
  EXPECT_EQ(numbers("1-3,5", 9), (std::vector<int32_t>{1, 2, 3, 5}));
  EXPECT_EQ(numbers("7", 9), (std::vector<int32_t>{7}));
  EXPECT_EQ(numbers("2 4", 9), (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(numbers("0,8,12", 9), (std::vector<int32_t>{8}));  // 0 and above the count ignored
  EXPECT_EQ(numbers("8-12", 9), (std::vector<int32_t>{8, 9}));
  EXPECT_EQ(numbers("", 9), (std::vector<int32_t>{}));
  EXPECT_EQ(numbers("999999999999-999999999999", 9), (std::vector<int32_t>{}));
  // A text that fills its 32 characters has no terminator: it is read to its end only.
  char full[33];
  std::memset(full, ' ', 32);
  full[31] = '3';
  full[32] = '9';
  EXPECT_EQ(numbers(full, 9), (std::vector<int32_t>{3}));
}

class Footing : public FoundTest {
 protected:
  Building b;
  void SetUp() override {
    FoundTest::SetUp();
    b.sx = 1, b.sy = 1, b.nz = 2;
    b.lay();
  }
  void pile_beam(int16_t kind, float NS);
};

TEST_F(Footing, LoadGroupsCollectTheDistinctPileGroups) {
  std::vector<kslist_rec> ks(7);
  const int16_t grp[7] = {1, 1, 2, 3, 4, 4, 6};
  for (int i = 0; i < 7; ++i) ks[i].grp = grp[i];
  put(WF_KSLIST, ks);
  kst_rec kst{};
  std::strcpy(kst.group[0].text, "1-3,5");
  kst.force[0][0] = 10.0f;
  std::strcpy(kst.group[1].text, "7");
  kst.force[1][1] = 2.5f;
  std::strcpy(kst.group[2].text, "2");  // both loads 0: not in use
  put(WF_KST, std::vector<kst_rec>{kst});
  load(b);
  ASSERT_EQ(zcmft_alloc(1), 0);
  zcmft_rec& z = zcmft();
  wfc_read(WF_KSLIST, 0, 7, z.kslst.data);
  wfc_read(WF_KST, 0, 1, z.kst.data);
  lbgrp_set();
  const lbgrp_rec& g0 = z.lbgrp.data[0];
  EXPECT_EQ(g0.gfig, 3);
  EXPECT_EQ(g0.lg[0], 1);
  EXPECT_EQ(g0.lg[1], 2);
  EXPECT_EQ(g0.lg[2], 4);
  EXPECT_EQ(g0.in_use, 1);
  EXPECT_FLOAT_EQ(g0.lbp[0], 10.0f);
  EXPECT_EQ(z.lbgrp.data[1].gfig, 1);
  EXPECT_EQ(z.lbgrp.data[1].lg[0], 6);
  EXPECT_EQ(z.lbgrp.data[1].in_use, 1);
  EXPECT_EQ(z.lbgrp.data[2].gfig, 1);
  EXPECT_EQ(z.lbgrp.data[2].in_use, 0);
  EXPECT_EQ(z.lbgrp.data[3].in_use, 0);
  EXPECT_TRUE(logged("zcmft.lbgrp[  0].lbp[  0] =   10.0 kN"));
}

TEST_F(Footing, UnlistedFoundationColumnsGiveCode75WithTheirPlace) {
  // Foundation columns on the X edge (2,1): load records 4 (unlisted) and 1 (listed as 2).
  elm_rec& e = b.element(2, 1, 0);
  e.N = 3;
  e.atm[0].P = ATM_FOUNDATION | ATM_WALL_COLUMN;
  e.atm[0].FRD = 4;
  e.atm[1].P = ATM_FOUNDATION | ATM_STRESS_WALL;
  e.atm[1].FRD = 1;
  e.atm[2].P = ATM_WALL_COLUMN;  // not a foundation column
  e.atm[2].FRD = 7;
  kslist_rec k{};
  k.count = 1;
  k.column[0] = 2;
  put(WF_KSLIST, std::vector<kslist_rec>{k});
  wspn_rec line{};
  std::strcpy(line.name, "Y1");
  put(WF_WSPY, std::vector<wspn_rec>{line});
  wkai_rec kai{};
  std::strcpy(kai.beam_level, "1");
  put(WF_WKAI, std::vector<wkai_rec>{wkai_rec{}, kai});  // the top level's row, then level 0's
  put(WF_CHKRSL, std::vector<chkrsl_rec>{});
  load(b);
  ASSERT_EQ(stor_load(0), 0);
  ASSERT_EQ(elms_load(), 0);
  kslist_column_check();
  const auto r = get<chkrsl_rec>(WF_CHKRSL);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].code, 75);
  EXPECT_EQ(r[0].x, 2);
  EXPECT_EQ(r[0].y, 1);
  EXPECT_EQ(r[0].storey, 0);
  EXPECT_EQ(r[0].severity, 1);
  EXPECT_STREQ(r[0].category, sj("基礎データ"));
  EXPECT_STREQ(r[0].place, sj("1階,Y1通り,部材No.005"));
  EXPECT_TRUE(logged("KD.Kout[  0]  hou=  0  tori=  0  cno=  5"));
}

TEST_F(Footing, PileFootingTorsionAndShearByHand) {
  kslist_rec k = entry("F1", 1);
  put(WF_KSLIST, std::vector<kslist_rec>{k});
  ftftin_rec ft{};
  ft.cover = 10.0f;   // cm
  ft.arm = 0.3f;      // m
  ft.size_x = 2.0f, ft.size_y = 1.5f, ft.thick = 1.0f;
  ft.conc = 1, ft.steel = 1, ft.bar_size = 13, ft.divisions = 4;
  put(WF_FTFTIN, std::vector<ftftin_rec>{ft});
  mconc_rec mc{};
  mc.fs_short = 105.0f;   // 1.05 N/mm2
  put(WF_MCONC, std::vector<mconc_rec>{mc});
  mtetsu_rec mt{};
  mt.ft_short = 34500;    // 345 N/mm2
  put(WF_MTETSU, std::vector<mtetsu_rec>{mt});
  fts_sui_rec s{};
  s.resisting[0][0] = 2;  // X: two piles; Y: none
  s.shear[0][0] = 3.0f;   // t
  s.head_moment[0][0] = -4.0f;  // t m: enters with its magnitude
  s.shear[1][0] = 3.0f;
  put(WF_FTS_SUI, std::vector<fts_sui_rec>{s});
  put(WF_FTOUTP, std::vector<ftoutp_rec>(1));
  load(b);
  zcmft_rec& z = zcmft();
  z.outp_cnt = 1;
  ASSERT_EQ(zcmft_alloc(1), 0);
  ftoutp_rec& o = z.outp.data[0];
  o.ksl = 1, o.ssui = 1, o.NL = 60.0f;  // t
  o.NS = 20.0f;  // no snow region: the seismic case takes NL whole
  ASSERT_EQ(pile_footing_check(), 0);

  const ftoutp_check& c = o.chk;
  // By hand, X: B = 200, H = 100, c = 10, a = 30 cm; Mo = 4 t m, Q = 3000 kgf, 2 piles.
  const double T = (4.0 * 1e5 + (50.0 - 30.0) * 3000.0) * 2.0;  // 920,000 kgf cm
  EXPECT_NEAR(c.T[0], 9.2, 1e-5);
  EXPECT_NEAR(c.tau_t[0], (2.6 / (100.0 / 200.0 + 0.45) + 3.0) * T / (200.0 * 200.0 * 100.0), 1e-5);
  EXPECT_NEAR(c.tau_t[0], 1.3194737, 1e-5);
  EXPECT_NEAR(c.j[0], 78.75, 1e-5);
  EXPECT_NEAR(c.s[0], 20.0, 1e-5);
  EXPECT_NEAR(c.u[0], 100.0, 1e-5);
  EXPECT_NEAR(c.Ac[0], 14400.0, 1e-3);
  EXPECT_NEAR(c.tau[0], 6000.0 / (100.0 * 190.0 * 7.0 / 8.0), 1e-6);
  EXPECT_NEAR(c.Nd[0], 30.0, 1e-5);
  EXPECT_NEAR(c.sig_n[0], 30000.0 / (200.0 * 78.75), 1e-5);
  const double ftv = 345.0 / 0.0980665;
  EXPECT_NEAR(c.ft[0], ftv, 1e-2);
  EXPECT_NEAR(c.bar_s[0], T * 20.0 / (2.0 * ftv * 14400.0), 1e-5);
  EXPECT_NEAR(c.Mo[0], 4.0, 1e-6);
  EXPECT_NEAR(c.Qt[0], 6.0, 1e-6);
  // Y: no pile resists, so no results in that direction.
  EXPECT_EQ(c.T[1], 0.0f);
  EXPECT_EQ(c.tau_t[1], 0.0f);
  EXPECT_EQ(c.B[1], 0.0f);
  EXPECT_FLOAT_EQ(o.width[1], 1.5f);
  EXPECT_EQ(o.conc, 1);
  // FTOUTP is rewritten from the footing records.
  const auto out = get<ftoutp_rec>(WF_FTOUTP);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_FLOAT_EQ(out[0].chk.T[0], c.T[0]);
  // The pile heads turn in the seismic case G + P (+ 0.35 S) + K: in a multi-snow area, where NL
  // holds 0.7 S of the footing's S = 20 t, N' = (60 - 0.35 x 20) / 2 = 26.5 t; a general area
  // keeps 30.
  for (const auto& [kind, Nd] : {std::pair<int16_t, double>{2, 26.5}, {1, 30.0}}) {
    snow_region(kind);
    o.chk = ftoutp_check{};
    ASSERT_EQ(pile_footing_check(), 0);
    EXPECT_NEAR(o.chk.Nd[0], Nd, 1e-5) << kind;
    EXPECT_NEAR(o.chk.sig_n[0], Nd * 1000 / (200.0 * 78.75), 1e-5) << kind;
  }
}

}  // namespace

namespace {

// One foundation beam of three spans on the X edge (2,1) whose end I sits on footing K1 of
// snow axial force NS and three piles of 30 kN long-term each; the ground pressure comes from
// the column records at the neighbouring nodes (0,1) and (4,1). Region kind: SNOWS.
void Footing::pile_beam(int16_t kind, float NS) {
  elm_rec& e = b.element(2, 1, 0);
  e.N = 1;
  e.atm[0].P = ATM_GIRDER | ATM_FOUNDATION;
  e.atm[0].ov_f86 = 1;  // KMM entry
  e.atm[0].fogkm = 5;   // left by an earlier run
  wt_ctl_rec ctl{};
  ctl.others = 1;
  put(WF_WT_CTL, std::vector<wt_ctl_rec>{ctl});
  wt_elm_rec we{};
  we.kind = 1;
  we.cl_start[0] = 0, we.cl_end[0] = 6000;
  we.joints = 1;
  we.nb_right = 1;  // only end J has a pier under it: end I gives code 76
  we.beam_left = 1;
  we.fogkm = 9;
  put(WF_WT_ELM, std::vector<wt_elm_rec>{we});
  wtjt_rec j{};
  j.x = 2, j.y = 1;
  put(WF_WTJT, std::vector<wtjt_rec>{j});
  kmm_rec kmm{};
  kmm.spans = 3;
  kmm.kslist[0] = 1;
  kmm.m_long[0] = kmm.m_long[1] = 1.0f;
  kmm.m_seismic[0] = kmm.m_seismic[1] = 1.0f;
  put(WF_KMM, std::vector<kmm_rec>{kmm});
  kslist_rec k = entry("K1", 1);
  k.footing = 1;
  put(WF_KSLIST, std::vector<kslist_rec>{k});
  ftftin_rec ft{};
  ft.size_x = 3.0f, ft.size_y = 2.0f;
  put(WF_FTFTIN, std::vector<ftftin_rec>{ft});
  ftoutp_rec o{};
  o.ssui = 1, o.psan = 1, o.NS = NS;
  put(WF_FTOUTP, std::vector<ftoutp_rec>{o});
  put(WF_FTS_SUI, std::vector<fts_sui_rec>(1));
  k_psan_rec p{};
  p.NL[0] = 30.0f;
  p.n[0] = 3;
  put(WF_K_PSAN, std::vector<k_psan_rec>{p});
  snow_region(kind);
  std::vector<kw_btb_rec> btb(2);
  btb[0].x = 0, btb[0].y = 1, btb[0].pressure = 10.0f;
  btb[1].x = 4, btb[1].y = 1, btb[1].pressure = 30.0f;
  put(WF_KW_BTBN, btb);
  put(WF_KW_BTB, btb);
  put(WF_CHKRSL, std::vector<chkrsl_rec>{});
}

TEST_F(Footing, GroundReactionOfAFoundationBeam) {
  pile_beam(0, 0.0f);
  load(b);
  ASSERT_EQ(stor_load(0), 0);
  ASSERT_EQ(elms_load(), 0);

  EXPECT_EQ(ground_reaction_calc(), 0) << runlog();
  const auto fog = get<kw_fogkm_rec>(WF_KW_FOGKM);
  ASSERT_EQ(fog.size(), 1u);
  const kw_fogkm_rec& f = fog[0];
  const double L = 6.0, P = -30.0, W = -20.0 * 2.0 * L;  // piles, and the mean pressure 20
  EXPECT_FLOAT_EQ(f.L, 6.0f);
  EXPECT_FLOAT_EQ(f.Sig[0], 20.0f);
  EXPECT_FLOAT_EQ(f.pile_long, -30.0f);
  EXPECT_NEAR(f.endI[0], -2.0 * P * L / 9.0 - W * L / 12.0, 1e-3);
  EXPECT_NEAR(f.endJ[0], 2.0 * P * L / 9.0 + W * L / 12.0, 1e-3);
  EXPECT_NEAR(f.centre[0], P * L / 3.0 + W * L / 8.0, 1e-3);
  EXPECT_NEAR(f.q2[0] - f.q1[0], 2.0 * P + W, 1e-3);  // the loads carried by both ends
  EXPECT_EQ(f.kmm, 1);
  EXPECT_EQ(f.spans, 3);
  // The beam and its wall-frame element name the record.
  EXPECT_EQ(calc_tables().elm[b.cell(2, 1, 0).element].atm[0].fogkm, 1);
  EXPECT_EQ(get<wt_elm_rec>(WF_WT_ELM)[0].fogkm, 1);
  const auto r = get<chkrsl_rec>(WF_CHKRSL);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].code, 76);
  EXPECT_EQ(r[0].count, 1);
}

// The snow part of the piles in the Order's combinations: the long-term pile force NL holds
// the long-term snow of a multi-snow area (0.7 S of the footing's S = 36 kN on three piles),
// so that the snow column G + P + S takes (1.0 - 0.7) x 36 / 3 = 3.6 kN per pile over it; in a
// general area the whole S, 12 kN; without snow none. Two point loads P at the thirds of 6 m:
// end moments -2 P L / 9 and 2 P L / 9, largest simple-beam moment P L / 3.
TEST_F(Footing, ThePilesSnowPartTakesTheRestOfTheShortTermSnow) {
  for (const auto& [kind, P] : {std::pair<int16_t, double>{2, -3.6}, {1, -12.0}, {0, 0.0}}) {
    SCOPED_TRACE(kind);
    pile_beam(kind, 36.0f);
    load(b);
    ASSERT_EQ(stor_load(0), 0);
    ASSERT_EQ(elms_load(), 0);
    ASSERT_EQ(ground_reaction_calc(), 0) << runlog();
    const kw_fogkm_rec f = get<kw_fogkm_rec>(WF_KW_FOGKM).at(0);
    const double L = 6.0;
    EXPECT_NEAR(f.pile_snow, P, 1e-5);
    EXPECT_FLOAT_EQ(f.pile_long, -30.0f);  // the long-term force keeps its snow
    EXPECT_NEAR(f.endI[1], -2.0 * P * L / 9.0, 1e-4);
    EXPECT_NEAR(f.endJ[1], 2.0 * P * L / 9.0, 1e-4);
    EXPECT_NEAR(f.centre[1], P * L / 3.0, 1e-4);
    EXPECT_NEAR(f.q2[1] - f.q1[1], 2.0 * P, 1e-4);
  }
}

}  // namespace
