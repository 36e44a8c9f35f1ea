// Direct foundation footings against a hand calculation in SI units: pressures with and
// without the footing weight, the cantilever moment and shear per metre of width, bar area,
// perimeter and shear stress, the force swap of a footing wider in Y, and the entries that get
// no record.
#include <gtest/gtest.h>

#include "common/recfile/records/masters.h"
#include "tests/engine/foundation/found_test.h"

namespace {

class Dkiso : public FoundTest {
 protected:
  // FTFTIN 1: 2 x 3 m (or 3 x 2), depth 0.5 m, cover 7 cm, cantilever 0.8 m, w 10 kN/m2,
  // Df 1 m, unit weight 20 kN/m3; bars ft 195/295 N/mm2, concrete fa 0.7/1.05 N/mm2.
  void files(std::vector<kslist_rec> ks, bool wide_y = true) {
    ftftin_rec ft{};
    ft.surcharge = 10, ft.df = 1, ft.gamma = 20, ft.alpha = 1, ft.cover = 7;
    ft.size_x = wide_y ? 2.0f : 3.0f, ft.size_y = wide_y ? 3.0f : 2.0f;
    ft.thick = 0.5f, ft.cantilever = 0.8f, ft.conc = 1, ft.steel = 1;
    ft.bar_size = 13, ft.bar_code2 = 2;
    put(WF_FTFTIN, std::vector<ftftin_rec>{ft});
    mconc_rec mc{};
    mc.name[0] = 'C';
    mc.fa_long_other = 70, mc.fa_short_other = 105;
    put(WF_MCONC, std::vector<mconc_rec>{mc});
    mtetsu_rec mt{};
    mt.name[0] = 'S';
    mt.ft_long = 19500, mt.ft_short = 29500;
    put(WF_MTETSU, std::vector<mtetsu_rec>{mt});
    put(WF_KSLIST, ks);
  }
  static kslist_rec direct(const char* name, int16_t ftftin) {
    kslist_rec k = entry(name, ftftin);
    k.found_kind = 1;
    k.n_t = 300;
    k.force[0] = 50, k.force[1] = -40, k.force[2] = 20, k.force[3] = -10;
    return k;
  }
};

TEST_F(Dkiso, FootingByHand) {
  files({direct("D1", 1)});
  ASSERT_EQ(dkiso_calc(), 0);
  const auto t = get<t_dkiso_rec>(WF_T_DKISO);
  ASSERT_EQ(t.size(), 1u);
  const t_dkiso_rec& r = t[0];
  // A = 6 m2, W = 6 x 10 + 6 x 1 x 20 = 180 kN, N + W = 480 kN; j = (0.5 - 0.07) 7/8.
  const double j = 0.43 * 7 / 8;
  EXPECT_NEAR(r.j[0], j, 1e-6);
  EXPECT_NEAR(r.w, 10.0, 1e-5);
  EXPECT_NEAR(r.gamma, 20.0, 1e-5);
  for (int q = 0; q < 2; ++q) {
    EXPECT_NEAR(r.NL[q], 480.0, 1e-3);
    EXPECT_NEAR(r.sig.long_term(q), 80.0, 1e-4);
    EXPECT_NEAR(r.sig_net.long_term(q), 50.0, 1e-4);  // without the footing weight
    EXPECT_NEAR(r.M_long[q], 50.0 * 0.64 / 2, 1e-4);
    EXPECT_NEAR(r.Q_long[q], 40.0, 1e-4);
    EXPECT_NEAR(r.bar.long_term(q), 16.0 / (195000.0 * j) * 1e4, 1e-4);
    EXPECT_NEAR(r.phi.long_term(q), 40.0 / (700.0 * j) * 100, 1e-3);
    // Per metre of width, whatever the footing's width across the direction.
    EXPECT_NEAR(r.tau.long_term(q), 40.0 / j / 1000.0, 1e-6);
  }
  // 2 x 3 m is wider in Y: X takes the Y forces (20, -10), Y the X forces (50, -40).
  const double dN[2][2] = {{20, -10}, {50, -40}};
  for (int q = 0; q < 2; ++q)
    for (int k = 0; k < 2; ++k) {
      EXPECT_NEAR(r.Ns[q][k], 480 + dN[q][k], 1e-3);
      EXPECT_NEAR(r.sig.seismic(q, k), (480 + dN[q][k]) / 6, 1e-4);
      const double net = (300 + dN[q][k]) / 6;
      EXPECT_NEAR(r.sig_net.seismic(q, k), net, 1e-4);
      EXPECT_NEAR(r.bar.seismic(q, k), net * 0.32 / (295000.0 * j) * 1e4, 1e-4);
    }
  EXPECT_EQ(r.ksl, 1);
  EXPECT_STREQ(r.name, "D1");
  EXPECT_EQ(r.ft308, 13);
  EXPECT_EQ(get<kslist_rec>(WF_KSLIST)[0].dkiso, 1);
  // 3 x 2 m: each direction its own forces.
  files({direct("D1", 1)}, false);
  ASSERT_EQ(dkiso_calc(), 0);
  const auto u = get<t_dkiso_rec>(WF_T_DKISO);
  ASSERT_EQ(u.size(), 1u);
  EXPECT_NEAR(u[0].sig.seismic(0, 0), 530.0 / 6, 1e-4);
  EXPECT_NEAR(u[0].sig.seismic(1, 1), 470.0 / 6, 1e-4);
}

// The cases of the Order's combinations by snow region. The entry's long-term total n_t = 300
// kN holds the long-term snow of a multi-snow area, 0.7 S of its snow S = 40 kN (G + P =
// 272): long-term G + P + 0.7 S + W = 480 kN; seismic G + P + 0.35 S + W + dN = 466 + dN
// (it took 480 + dN, the long-term snow). A general area and no snow: 480 + dN.
TEST_F(Dkiso, TheCasesTakeTheOrdersCombinations) {
  for (const int16_t kind : {int16_t{2}, int16_t{1}, int16_t{0}}) {
    SCOPED_TRACE(kind);
    kslist_rec k = direct("D1", 1);
    k.snow_n = 40;
    files({k});
    snow_region(kind);
    ASSERT_EQ(dkiso_calc(), 0);
    const auto t = get<t_dkiso_rec>(WF_T_DKISO);
    ASSERT_EQ(t.size(), 1u);
    const double seismic = kind == 2 ? 466 : 480;
    const double dN[2][2] = {{20, -10}, {50, -40}};
    for (int q = 0; q < 2; ++q) {
      EXPECT_NEAR(t[0].NL[q], 480.0, 1e-3);
      EXPECT_NEAR(t[0].sig.long_term(q), 80.0, 1e-4);
      for (int k2 = 0; k2 < 2; ++k2) {
        EXPECT_NEAR(t[0].Ns[q][k2], seismic + dN[q][k2], 1e-3);
        EXPECT_NEAR(t[0].sig.seismic(q, k2), (seismic + dN[q][k2]) / 6, 1e-4);
        EXPECT_NEAR(t[0].sig_net.seismic(q, k2), (seismic - 180 + dN[q][k2]) / 6, 1e-4);
      }
    }
  }
}

TEST_F(Dkiso, EntriesWithoutARecord) {
  kslist_rec pile = direct("P1", 1), none = direct("D2", 0), bad = direct("D3", 9);
  pile.found_kind = 0;
  pile.dkiso = 7;
  bad.dkiso = 5;  // left by an earlier run
  files({pile, none, direct("D4", 1), bad, direct("D5", 1)});
  ASSERT_EQ(dkiso_calc(), 0);
  const auto t = get<t_dkiso_rec>(WF_T_DKISO);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_STREQ(t[0].name, "D4");
  EXPECT_EQ(t[0].ksl, 3);
  EXPECT_STREQ(t[1].name, "D5");
  const auto ks = get<kslist_rec>(WF_KSLIST);
  EXPECT_EQ(ks[0].dkiso, 7);  // a pile foundation keeps its number
  EXPECT_EQ(ks[1].dkiso, 0);
  EXPECT_EQ(ks[2].dkiso, 1);
  EXPECT_EQ(ks[3].dkiso, 0);  // no footing record: no link to another entry's record
  EXPECT_EQ(ks[4].dkiso, 2);
  EXPECT_TRUE(logged(" 基礎用荷重集中リスト[  2]  名称[D2]  フーチングリストを指定していません\n"));
}

// The footing's limits are the common conditions' long-term and short-term allowable ground
// pressures, as entered in kN/m2; without the conditions' record both are 0.
TEST_F(Dkiso, LimitsAreTheAllowableGroundPressures) {
  files({direct("D1", 1)});
  ASSERT_EQ(dkiso_calc(), 0);
  auto t = get<t_dkiso_rec>(WF_T_DKISO);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].kyopi[0], 0.0f);
  EXPECT_EQ(t[0].kyopi[1], 0.0f);
  zcmft().outp_cnt = 0;
  ASSERT_EQ(zcmft_alloc(1), 0);
  zcmft().kyopi.data->fe = 50.0f;
  zcmft().kyopi.data->fe_short = 100.0f;
  ASSERT_EQ(dkiso_calc(), 0);
  t = get<t_dkiso_rec>(WF_T_DKISO);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_NEAR(t[0].kyopi[0], 50.0, 1e-5);
  EXPECT_NEAR(t[0].kyopi[1], 100.0, 1e-5);
}

}  // namespace
