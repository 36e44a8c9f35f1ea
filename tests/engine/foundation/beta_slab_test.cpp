// Mat slab panels: the moment table of the support types, a 4 x 6 m panel by hand, the
// pressure-limit case, edge-side cantilevers and panels left alone without masters.
#include <gtest/gtest.h>

#include "common/recfile/records/masters.h"
#include "tests/engine/foundation/found_test.h"

namespace {

TEST(SlabMoments, SupportTypes) {
  // w = 1, wx = 0.5, lx = 4 (L = 16); a < b unless said.
  struct row {
    int type;
    uint8_t cont;
    double a, b;
    double M1, M2, M3, M4;
  } rows[] = {
      {0, 0x00, 4, 6, 0, 0.5 * 16 / 8, 0, 16.0 / 27},
      {1, 0x01, 4, 6, 0, 0.5 * 16 / 8, -16.0 / 12, 16.0 / 27},        // bottom, a < b
      {1, 0x02, 6, 4, -0.5 * 16 / 8, 0.5 * 16 / 8, 0, 16.0 / 27},    // top, a > b
      {1, 0x10, 4, 6, -0.5 * 16 / 8, 0.5 * 16 / 8, 0, 16.0 / 27},    // left, a < b
      {1, 0x20, 4, 4, 0, 0.5 * 16 / 8, -16.0 / 12, 16.0 / 27},        // right, square: a >= b
      {2, 0x11, 4, 6, -0.5 * 16 / 8, 0.5 * 16 / 18, -16.0 / 12, 16.0 / 36},
      {3, 0x13, 4, 6, -0.5 * 16 / 9, 0.5 * 16 / 18, -16.0 / 14, 16.0 / 36},
      {4, 0x33, 4, 6, -0.5 * 16 / 12, 0.5 * 16 / 18, -16.0 / 24, 16.0 / 36},
      {5, 0x03, 6, 4, -0.5 * 16 / 12, 0.5 * 16 / 18, 0, 16.0 / 27},
      {5, 0x30, 4, 6, -0.5 * 16 / 12, 0.5 * 16 / 18, 0, 16.0 / 27},
      {5, 0x03, 4, 6, 0, 0.5 * 16 / 8, -16.0 / 24, 16.0 / 36},
      {5, 0x30, 4, 4, 0, 0.5 * 16 / 8, -16.0 / 24, 16.0 / 36},        // square: a >= b
  };
  for (const row& w : rows) {
    const slab_moments m = slab_moments_of(w.type, w.cont, w.a, w.b, 1.0, 0.5, 4.0);
    EXPECT_NEAR(m.M1, w.M1, 1e-12) << w.type << " " << int(w.cont);
    EXPECT_NEAR(m.M2, w.M2, 1e-12) << w.type << " " << int(w.cont);
    EXPECT_NEAR(m.M3, w.M3, 1e-12) << w.type << " " << int(w.cont);
    EXPECT_NEAR(m.M4, w.M4, 1e-12) << w.type << " " << int(w.cont);
  }
}

class BetaSlab : public FoundTest {
 protected:
  // A 4 x 6 m panel of 200 mm under 50 kN/m2, slab loads 2 + 1 kN/m2, concrete of 24 kN/m3
  // (fa 0.7 N/mm2), bars of ft 195 N/mm2, cover 5 cm; four continuous sides.
  kw_bts_rec panel() {
    kw_bts_rec p{};
    p.a = 4000, p.b = 6000, p.ground = 50.0f, p.thick = 200, p.unit_load = 2000;
    p.support = 4, p.cont = 0x33, p.slist = 1;
    return p;
  }
  void files(const std::vector<kw_bts_rec>& panels, int16_t column_x = 2, int16_t column_y = 0) {
    put(WF_KW_BTS, panels);
    kw_btb_rec c{};
    c.x = column_x;
    c.y = column_y;
    put(WF_KW_BTB, std::vector<kw_btb_rec>{c});
    slist_rec sl{};
    sl.finish_weight = 1000;
    put(WF_SLIST, std::vector<slist_rec>{sl});
    mconc_rec mc{};
    mc.name[0] = 'C', mc.gamma = 24.0f, mc.fa_long_other = 70.0f;
    put(WF_MCONC, std::vector<mconc_rec>{mc});
    mtetsu_rec mt{};
    mt.name[0] = 'S', mt.ft_long = 19500;
    put(WF_MTETSU, std::vector<mtetsu_rec>{mt});
    zcmft().outp_cnt = 0;
    ASSERT_EQ(zcmft_alloc(1), 0);
    ftkyopi_rec& k = *zcmft().kyopi.data;
    k.mat_cover = 5.0f, k.conc = 1, k.bar = 1;
  }
};

TEST_F(BetaSlab, PanelByHand) {
  files({panel()});
  ASSERT_EQ(beta_slab_calc(0), 0);
  const kw_bts_rec p = get<kw_bts_rec>(WF_KW_BTS)[0];
  const double w = 50 - 24 * 0.2 - 3.0, wx = 1296.0 / (256 + 1296) * w, j = 0.15 * 7 / 8;
  EXPECT_NEAR(p.wx[0] / p.w[0], 0.8351, 5e-5);
  EXPECT_NEAR(p.w[0], w, 1e-5);
  EXPECT_NEAR(p.w_again[0], w, 1e-5);
  EXPECT_NEAR(p.j, j, 1e-7);
  EXPECT_NEAR(p.cover, 0.05, 1e-7);
  EXPECT_NEAR(p.ft, 195.0, 1e-4);
  EXPECT_NEAR(p.fa, 0.7, 1e-6);
  EXPECT_NEAR(p.M[0][0], -wx * 16 / 12, 1e-4);
  EXPECT_NEAR(p.M[0][1], wx * 16 / 18, 1e-4);
  EXPECT_NEAR(p.M[0][2], -w * 16 / 24, 1e-4);
  EXPECT_NEAR(p.M[0][3], w * 16 / 36, 1e-4);
  EXPECT_NEAR(p.at[0][0], wx * 16 / 12 / (195000 * j) * 1e4, 1e-4);
  EXPECT_NEAR(p.Q[0][0], 0.52 * w * 4, 1e-4);
  EXPECT_NEAR(p.Q[0][1], 0.46 * w * 4, 1e-4);
  EXPECT_NEAR(p.phi[0][1], 0.46 * w * 4 / (700 * j) * 100, 1e-3);
  EXPECT_NEAR(p.tau[0][0], 0.52 * w * 4 / (4 * j), 1e-3);
  EXPECT_NEAR(p.tau[0][1], 0.46 * w * 4 / (6 * j), 1e-3);
  // No pressure limit: the second case stays empty.
  EXPECT_EQ(p.w[1], 0.0f);
  EXPECT_EQ(p.M[1][0], 0.0f);
  EXPECT_EQ(p.Q[1][1], 0.0f);
}

TEST_F(BetaSlab, PressureLimitCase) {
  kw_bts_rec above = panel(), below = panel();
  above.ground2 = 60000.0f;  // 60 kN/m2 above the slab load of 3
  below.ground2 = 2000.0f;   // not above it: the ground pressure again
  files({above, below});
  ASSERT_EQ(beta_slab_calc(0), 0);
  const auto p = get<kw_bts_rec>(WF_KW_BTS);
  EXPECT_NEAR(p[0].w[1], 57.0, 1e-5);
  EXPECT_NEAR(p[0].M[1][3], 57.0 * 16 / 36, 1e-4);
  EXPECT_FLOAT_EQ(p[1].w[1], p[1].w[0]);
  EXPECT_FLOAT_EQ(p[1].M[1][0], p[1].M[0][0]);
}

TEST_F(BetaSlab, EdgeSidePanelsAreCantilevers) {
  // First column on an odd cell x: a > b spans ly (o = 1), a < b spans lx (o = 0).
  kw_bts_rec wide = panel(), deep = panel();
  wide.side_panel = deep.side_panel = 1;
  wide.a = 6000, wide.b = 1000;
  deep.a = 1000, deep.b = 6000;
  files({wide, deep}, 3);
  ASSERT_EQ(beta_slab_calc(0), 0);
  const auto p = get<kw_bts_rec>(WF_KW_BTS);
  const double w = p[0].w[0];
  EXPECT_EQ(p[0].cant, 1);
  EXPECT_NEAR(p[0].M[0][2], w * 36 / 2, 1e-3);
  EXPECT_EQ(p[0].M[0][0], 0.0f);
  EXPECT_NEAR(p[0].Q[0][1], w * 6, 1e-4);
  EXPECT_EQ(p[0].Q[0][0], 0.0f);
  EXPECT_EQ(p[1].cant, 0);
  EXPECT_NEAR(p[1].M[0][0], w * 1 / 2, 1e-4);
  EXPECT_NEAR(p[1].Q[0][0], w * 1, 1e-4);
}

TEST_F(BetaSlab, TheCantileverSpanFollowsTheDirectionOfTheFirstColumnsEdge) {
  // A Y-direction edge (x odd, y even) gives a > b the span ly; an X-direction edge and a
  // column record that cannot be read give it to a <= b.
  const struct {
    int16_t x, y, col;
    int wide, deep;
  } rows[] = {{3, 0, 0, 1, 0}, {3, 2, 0, 1, 0}, {2, 1, 0, 0, 1}, {4, 3, 0, 0, 1}, {3, 0, 7, 0, 1}};
  for (const auto& r : rows) {
    kw_bts_rec wide = panel(), deep = panel();
    wide.side_panel = deep.side_panel = 1;
    wide.a = 6000, wide.b = 1000;
    deep.a = 1000, deep.b = 6000;
    wide.col[0] = deep.col[0] = r.col;
    files({wide, deep}, r.x, r.y);
    ASSERT_EQ(beta_slab_calc(0), 0);
    const auto p = get<kw_bts_rec>(WF_KW_BTS);
    EXPECT_EQ(p[0].cant, r.wide) << r.x << "," << r.y << " column " << r.col;
    EXPECT_EQ(p[1].cant, r.deep) << r.x << "," << r.y << " column " << r.col;
    zcmft_alloc(0);
  }
}

TEST_F(BetaSlab, WithoutMastersThePanelsStay) {
  files({panel()});
  zcmft().kyopi.data->bar = 0;
  wfc_closeall();
  const std::string before = records("KW_BTS");
  ASSERT_EQ(beta_slab_calc(0), 0);
  EXPECT_EQ(records("KW_BTS"), before);
  zcmft().kyopi.data->bar = 2;  // no such bar record
  ASSERT_EQ(beta_slab_calc(0), 0);
  EXPECT_EQ(records("KW_BTS"), before);
}

}  // namespace
