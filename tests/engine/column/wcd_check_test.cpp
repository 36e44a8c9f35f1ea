// The checks of one wall pier on a work record made here: load columns, the shear-span
// factor and the wall-bar ratios within their bounds, the ultimate shear strength against the
// published formula in N/mm2, the alternative short-term bending formula, and which bond
// judgement sets the bond note.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/column/wcd.h"

namespace {

// Fc21 and SD295 as master set 1 holds them (N/cm2).
mconc_rec fc21() {
  mconc_rec m{};
  m.fc = 2100;
  m.fc_long = 700, m.fc_short = 1400;
  m.fs_long = 70, m.fs_short = 105;
  m.fa_long_top = 140, m.fa_long_other = 210, m.fa_short_top = 210, m.fa_short_other = 315;
  return m;
}
mtetsu_rec sd295() {
  mtetsu_rec s{};
  s.f = 29500, s.ft_long = 19500, s.ft_short = 29500, s.wft_long = 19500, s.wft_short = 29500;
  return s;
}

struct Pier : ::testing::Test {
  mconc_rec conc[1] = {fc21()};
  mtetsu_rec steel[3] = {mtetsu_rec{}, mtetsu_rec{}, sd295()};
  wcd_inputs in;
  wcd_work w;
  kw_fow_rec f[2] = {};
  void SetUp() override {
    in.conc = conc, in.nconc = 1, in.steel = steel, in.nsteel = 3;
    in.cdk.dc[0] = 5, in.cdk.dc[1] = 10, in.cdk.cover = 40, in.cdk.pitch_factor = 0.5f;
    in.cski.shear_kind[0] = 2, in.cski.factor[0] = 2.0f;
    w.conc = 0;
    w.D = 200, w.t = 18, w.h = 2700, w.hclear = 2000;
    for (int p = 0; p < 3; ++p) w.Dp[p] = w.D, w.tp[p] = w.t;
    for (wcd_end& e : w.end) e.count[0] = 2, e.size[0] = 13, e.grade[0] = 3, e.grade[2] = 3;
    w.layout = 2, w.v_size[0] = w.h_size[0] = 10, w.v_pitch = w.h_pitch = 200, w.wall_grade = 3;
    w.rec.row3_grade = 3;
    for (auto& row : w.blk)
      for (wcd_combo& k : row) k.r = 1.0;
  }
  // Uniform forces: axial N, foot moment and top/foot shears of the long-term and lateral parts.
  void forces(float n, float m_long, float m_lat, float q_long, float q_lat) {
    for (kw_fow_rec& r : f) {
      r.N[0] = n;
      for (float* g : {r.M_top, r.M_mid, r.M_btm}) g[0] = m_long, g[2] = m_lat;
      for (float* g : {r.Q_top, r.Q_btm}) g[0] = q_long, g[2] = q_lat;
    }
  }
  void check() {
    wcd_combine(in, f, w);
    wcd_select(w);
    wcd_section_checks(in, w);
  }
};

TEST_F(Pier, LoadColumnsFollowTheSnowModeAndTiesGoToWind) {
  for (kw_fow_rec& r : f) r.M_btm[0] = 10, r.M_btm[1] = 4, r.M_btm[2] = 30, r.N[0] = 50, r.N[1] = 6, r.N[2] = 7;
  in.snow.f_long = 0.7f, in.snow.f_short = 1.0f, in.snow.f_seismic_beam = 0.35f;
  in.snow.kind = 0;
  wcd_combine(in, f, w);
  EXPECT_NEAR(w.force[0][WG_MBTM][0], 10, 1e-6);
  EXPECT_NEAR(w.force[0][WG_MBTM][1], 40, 1e-6);
  EXPECT_NEAR(w.force[0][WG_MBTM][2], -20, 1e-6);
  EXPECT_EQ(w.force[0][WG_MBTM][3], 0.0);
  // Axial force: long-term, and the overturning share in the lateral columns.
  EXPECT_NEAR(w.force[0][WG_N][1], 57, 1e-6);
  EXPECT_NEAR(w.force[0][WG_N][2], 43, 1e-6);
  // A multi-snow region: the Order's G + P + 0.7 S (long-term), G + P + 0.35 S + K and
  // G + P + S. The long-term axial force 50 holds the long-term snow 0.7 x 6 already (G + P =
  // 45.8), the moments none: the axial force 50 long-term, 45.8 + 0.35 x 6 + 7 = 54.9 with the
  // earthquake (not 57 + 0.35 x 6, which counts 1.05 S) and 45.8 + 6 = 51.8 with the snow.
  in.snow.kind = 2;
  wcd_combine(in, f, w);
  EXPECT_NEAR(w.force[0][WG_MBTM][0], 10 + 0.7 * 4, 1e-6);
  EXPECT_NEAR(w.force[0][WG_MBTM][1], 40 + 0.35 * 4, 1e-6);
  EXPECT_NEAR(w.force[0][WG_MBTM][3], 10 + 1.0 * 4, 1e-6);
  EXPECT_NEAR(w.force[0][WG_N][0], 50, 1e-5);
  EXPECT_NEAR(w.force[0][WG_N][1], 54.9, 1e-5);
  EXPECT_NEAR(w.force[0][WG_N][2], 45.8 + 0.35 * 6 - 7, 1e-5);
  EXPECT_NEAR(w.force[0][WG_N][3], 51.8, 1e-5);
  in.snow.kind = 1;  // a general area: G + P + S with nothing held
  wcd_combine(in, f, w);
  EXPECT_NEAR(w.force[0][WG_N][0], 50, 1e-5);
  EXPECT_NEAR(w.force[0][WG_N][1], 57, 1e-5);
  EXPECT_NEAR(w.force[0][WG_N][3], 56, 1e-5);
  EXPECT_NEAR(w.force[0][WG_MBTM][0], 10, 1e-6);
  // Equal column-1 moments: the wind set governs.
  f[1].M_btm[3] = 99;  // the unused fourth value marks nothing
  w.force[1][WG_MBTM][0] = 123;
  wcd_select(w);
  EXPECT_EQ(w.M[2][0], 123.0);
}

TEST(WallPierShear, ShearSpanFactorAndBarRatiosStayInTheirBounds) {
  const double D = 100;
  EXPECT_EQ(wcd_alpha(5e6, 0, D), 1.0);           // no shear
  EXPECT_EQ(wcd_alpha(0, 1000, D), 2.0);          // 4 / (0 + 1), cut to 2
  EXPECT_DOUBLE_EQ(wcd_alpha(1e5, 1000, D), 2.0); // M/(QD) = 1
  EXPECT_DOUBLE_EQ(wcd_alpha(2e5, 1000, D), 4.0 / 3);
  EXPECT_EQ(wcd_alpha(9e5, 1000, D), 1.0);        // 0.4, raised to 1
  // Ratios over a 100 cm strip.
  EXPECT_DOUBLE_EQ(wcd_shear_bar_ratio(2, 13, 0, 200, 18), 2 * 5 * 1.27 / 1800);
  EXPECT_DOUBLE_EQ(wcd_shear_bar_ratio(3, 10, 13, 200, 18), (5 * 0.71 + 5 * 1.27) / 1800);
  EXPECT_EQ(wcd_shear_bar_ratio(1, 10, 0, 200, 18), 0.002);  // 0.00197
  EXPECT_EQ(wcd_shear_bar_ratio(2, 13, 0, 100, 10), 0.012);  // 0.0254
  EXPECT_EQ(wcd_shear_bar_ratio(2, 13, 0, 0, 18), 0.002);    // no spacing
}

TEST_F(Pier, UltimateShearStrengthIsThePublishedFormula) {
  in.cski.strength[0] = 1;
  // Foot shear 100 kN with the shear spans 0.5, 2 and 5 D; axial force 200 kN.
  for (double span : {0.5, 2.0, 5.0}) {
    SCOPED_TRACE(span);
    const float q = 100, m = static_cast<float>(span * 2.0 * q);  // D = 2 m
    forces(200, 0, m, 0, q);
    w.blk[2][1] = wcd_combo{};
    w.blk[2][1].r = 1.0;
    check();
    const wcd_combo& k = w.blk[2][1];
    const double mqd = std::clamp(span, 1.0, 3.0);
    EXPECT_NEAR(k.mqd, mqd, 1e-9);
    // N/mm2: pt (%) of the tension end's 2-D13, pw of D10@200 double over the length.
    const double pt = 2 * 1.27 * 100 / (18 * 200);
    const double nv = std::trunc(200 / 20.0) + 1;
    const double pw = std::min(2 * nv * 0.71 / (18 * 200), 2 * (std::trunc(1000 / 20.0) + 1) * 0.71 / (18 * 1000));
    const double s0 = 200e3 / (180 * 2000.0);
    const double qu = 0.053 * std::pow(pt, 0.23) * (14 + 18) / (mqd + 0.12) + 0.85 * std::sqrt(pw * 295) + 0.1 * s0;
    EXPECT_NEAR(k.qa, qu * 0.8 * 180 * 2000, 1e-6 * k.qa);
    // The snow column has no allowable shear and is never NG for shear; the negative sense
    // (QL - n QE < 0 here) is judged by its magnitude.
    EXPECT_EQ(w.blk[2][3].qa, 0.0);
    EXPECT_EQ(w.blk[2][3].shear_ng, 0);
    EXPECT_LT(w.blk[2][2].qd, 0.0);
    EXPECT_EQ(w.blk[2][2].shear_ng, std::fabs(w.blk[2][2].qd) > w.blk[2][2].qa ? 1 : 0);
  }
}

TEST_F(Pier, UltimateMomentsOfThePierWithOrthogonalWalls) {
  // Terms of the orthogonal-wall routine: No 10 kN, Mo 1e5 and 3e5 N·cm; lever arm D - t.
  in.cdk.orth_walls = 1;
  w.No = 10, w.Mo[0] = 1e5, w.Mo[1] = 3e5;
  forces(80, 0, 30, 0, 20);
  for (kw_fow_rec& r : f) r.N[2] = 25;  // overturning share: N1 = 105, N2 = 55 kN
  check();
  const double F = 1.1 * 2 * 1.27 * 29500;  // end 0, short term
  // Wall bars between the end zones: D10 at 200 mm over 200 - 4 - 4 - 2 x 0.5 x 20 cm, both layers.
  const double nb = std::trunc((200 - 4 - 4 - 20) / 20.0) + 1;
  EXPECT_NEAR(w.rec.wall_bar_area, 2 * nb * 0.71, 1e-12);
  const double W = 1.1 * 2 * nb * 0.71 * 29500, lw = 200 - 18;
  auto U = [&](double N, double Mo) { return F * lw + 0.5 * W * lw + 0.5 * (N + 10) * 1000 * lw + Mo; };
  EXPECT_NEAR(w.rec.mu[0][0], U(105, 1e5), 1e-6 * U(105, 1e5));
  // The second and third values both hold -|U(N2, Mo of the first sense)|.
  EXPECT_NEAR(w.rec.mu[0][1], -U(55, 1e5), 1e-6 * U(55, 1e5));
  EXPECT_EQ(w.rec.mu[1][0], w.rec.mu[0][1]);
  EXPECT_NEAR(w.rec.mu[1][1], U(55, 3e5), 1e-6 * U(55, 3e5));
}

TEST_F(Pier, AlternativeShortTermBendingFormula) {
  forces(150, 0, 40, 0, 20);
  check();
  const double plain = w.blk[2][1].ma;
  in.cdk.short_formula = 1;
  check();
  const double t = 18, D = 200, fc = 1400, ft = 29500, N = (150 + 1e-9) * 1000.0;
  const double pt = 2 * 1.27 / (t * D);
  const double cc = ((1 + 1.2 * N / (t * D * fc)) / 15 + (1 - 1.2 * N / (t * D * fc)) * 40.0 / 3 * pt) * fc;
  const double cs = (0.37 * N / (t * D * ft) + 0.8 * pt) * ft;
  EXPECT_NEAR(w.blk[2][1].ma, std::min(cc, cs) * t * D * D, 1e-6 * w.blk[2][1].ma);
  EXPECT_NE(w.blk[2][1].ma, plain);
  // Equal bars at both ends: the second end is taken.
  EXPECT_EQ(w.blk[2][1].bend_end, 1);
  // The long-term column keeps the allowable-stress section (one bar row: dc 5 cm).
  EXPECT_NEAR(w.blk[2][0].ma, t * D * D * rc_ma_coef(700, 19500, t, D, N, 5.0 / D, pt), 1e-6 * w.blk[2][0].ma);
}

TEST_F(Pier, TheBondNoteFollowsTheSelectedJudgement) {
  // A long-term shear that needs more perimeter than 2-D13 gives at the long-term bond stress
  // (210 x j 160 x 8 = 268.8 kN) but not at the short-term one (403.2 kN); no moment.
  const float q = 322.56f;
  for (uint8_t sel : {0, 1}) {
    SCOPED_TRACE(int(sel));
    in.ghan.bond_check = sel;
    w.rec = kw_cdaw_rec{};
    forces(100, 0, 0, q, 0);
    check();
    EXPECT_EQ(w.rec.ng, 0);
    EXPECT_EQ(w.rec.bond_ng[0][0], 1);
    EXPECT_EQ(w.rec.bond_ng[0][1], 0);
    EXPECT_EQ(w.rec.bond_note, sel == 0 ? 1 : 0);
    EXPECT_EQ(w.rec.split_ng[0][1][0][0], 0);
    // Anchorage: Ft / (0.8 fa ψ) + 50 (j = 160 counts 50), ψ = 322560 / (210 x 160).
    const double psi = q * 1000.0 / (210 * 160);
    EXPECT_NEAR(w.rec.psi_req[0][0], psi, 1e-4);
    EXPECT_EQ(w.rec.anchor_req[0][0], static_cast<int16_t>(std::trunc(2 * 1.27 * 19500 / (0.8 * 210 * psi) + 50) + 1));
    EXPECT_EQ(w.rec.bars_req[0][0], static_cast<int16_t>(std::trunc(psi / 4) + 1));
    // Entries that pass leave their fields at 0.
    EXPECT_EQ(w.rec.anchor_req[0][1], 0);
    EXPECT_EQ(w.rec.bars_req[0][2], 0);
  }
  // At 0.999 and 1.001 of the long-term limit 268.8 kN.
  for (const double f : {0.999, 1.001}) {
    w.rec = kw_cdaw_rec{};
    forces(100, 0, 0, static_cast<float>(268.8 * f), 0);
    check();
    EXPECT_EQ(w.rec.bond_ng[0][0], f > 1 ? 1 : 0) << f;
  }
}

// The bending, shear and splitting-bond judgements of a pier at 0.999 and 1.001 of their
// limits: the design moment against the section's allowable moment, the design shear against
// the allowable, and at the pier's end bars (2 D13, perimeter 8 cm) the bond stress
// T / (ψ j) against fa / 100 = 3.15 and the splitting stress σt db / (4 x D / 2) against
// 0.8 fa / 100 = 2.52 N/mm² (σt 295, db 13 mm: D = 295 x 13 / (20 x 2.52) = 76.1 cm).
TEST_F(Pier, JudgementsAtTheirLimits) {
  forces(50, 0, 30, 0, 20);
  check();
  const double ma = std::fabs(w.blk[0][1].ma), j = w.j;
  ASSERT_GT(ma, 0);
  ASSERT_GT(j, 0);
  for (const double f : {0.999, 1.001}) {
    const uint8_t over = f > 1 ? 1 : 0;
    w.M[0][1] = ma * f / 100000;
    wcd_bending(in, w);
    EXPECT_EQ(w.blk[0][1].bend_ng, over) << f;

    w.blk[1][2].qa = 100;
    w.blk[1][2].qd = 100 * f;
    wcd_shear_judge(in, w);
    EXPECT_EQ(w.blk[1][2].shear_ng, over) << f;

    for (int p = 0; p < 3; ++p) w.blk[p][1].qd = w.blk[p][2].qd = 0;
    w.blk[0][1].qd = 3.15 * f * (10 * 8.0 * 10 * j);
    w.Dp[0] = 295.0 * 13 / (20 * 2.52 * f);
    wcd_bond_split(in, w);
    for (int s = 0; s < 2; ++s) {
      EXPECT_EQ(w.rec.split_ng[0][1][s][0], over) << f << " " << s;
      EXPECT_EQ(w.rec.split_ng[0][1][s][1], over) << f << " " << s;
    }
  }
}

}  // namespace
