// Secondary members and the velocity pressure: q against the building standard's formula, a
// rafter on a slope, a beam by hand, glulam size factors, the refusals, and the stage's file
// over two runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/numerics/frame/frame_work.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/secondary_verdict.h"
#include "engine/column/nijizai.h"
#include "engine/design/timber_mat.h"
#include "engine/design/velocity.h"
#include "engine/control/calc_io.h"
#include "platform/plat_text.h"
#include "tests/common/recfile/fixture.h"
#include "tests/support/building.h"

namespace {

std::string g_progress;
int capture(const char* t) {
  g_progress += t;
  return 0;
}

class Nijizai : public Install {
 protected:
  jis_k_rec jis{};
  void SetUp() override {
    Install::SetUp();
    progress_line_bind(capture);
    g_progress.clear();
    jis.height = 8000;
    jis.eaves_height = 8000;
    jis.roughness = 3;
    jis.v0 = 34;
    put_jis();
    // Sizes: 1 a 2x10 (38 x 235) naming size factors 1, 2 glulam 105 x 360, 3 glulam 105 x 300
    // naming size factors 1, 4 a size with a negative width, 5 glulam 105 x 301.
    std::vector<wk_sunpo_rec> sizes(5);
    std::memcpy(sizes[0].name, "210", 3);
    sizes[0].b = 38, sizes[0].d = 235, sizes[0].kdkei = 1;
    sizes[1].b = 105, sizes[1].d = 360, sizes[1].kdkei = 1;
    sizes[2].b = 105, sizes[2].d = 300, sizes[2].kdkei = 1;
    sizes[3].b = -38, sizes[3].d = 89;
    sizes[4].b = 105, sizes[4].d = 301, sizes[4].kdkei = 1;
    Building::put(WF_WK_SUNPO, sizes);
    std::vector<wk_kyodo_rec> grades(2);
    std::memcpy(grades[0].name, "SPF2", 4);
    grades[0].fc = 18, grades[0].ft = 12, grades[0].fb = 24, grades[0].fs = 1.8f, grades[0].e = 9.6f;
    std::memcpy(grades[1].name, "E95F315", 7);
    grades[1].makeup = 1;
    grades[1].fc = 25.9f, grades[1].ft = 22.4f, grades[1].fb = 31.6f, grades[1].fs = 3.0f;
    grades[1].e = 9.5f;
    Building::put(WF_WK_KYODO, grades);
    wk_kdkei_rec k{};
    k.fc = 0.9f, k.fb = 0.8f, k.ft = 0.7f, k.fs = 0.6f;  // bytes 12, 16, 20, 24
    Building::put1(WF_WK_KDKEI, k);
  }
  void TearDown() override {
    progress_line_bind(nullptr);
    Install::TearDown();
  }
  void put_jis() { Building::put1(WF_JIS_K, jis); }
  // The snow region (SNOWS kind) with the installed factors.
  static void snow_region(int16_t kind) {
    snows_rec sn{};
    sn.kind = kind;
    sn.f_long = 0.7f, sn.f_short = 1.0f, sn.f_seismic_beam = 0.35f, sn.f_seismic = 0.35f, sn.f_wind = 0.35f;
    Building::put1(WF_SNOWS, sn);
  }
  static std::string take() {
    std::string s;
    s.swap(g_progress);
    return s;
  }
  static wk_2jizai_rec member(int kind, float span, float width) {
    wk_2jizai_rec m{};
    std::memcpy(m.name, "R1", 2);
    m.kind = static_cast<uint8_t>(kind);
    m.sunpo = 1;
    m.kyodo = 1;
    m.pieces = 1;
    m.span = span;
    m.cantilever = span;
    m.width = width;
    return m;
  }
  static kw_2jizai_rec check(const wk_2jizai_rec& in) {
    kw_2jizai_rec out{};
    nijizai_member_check(in, out);
    return out;
  }
};

double er(double z, double zg, double alpha) { return 1.7 * std::pow(z / zg, alpha); }

TEST_F(Nijizai, VelocityPressureByTheStandardsFormula) {
  // Category III, H = 8 m, V0 = 34 m/s: up to Zb = 5 m the pressure of Zb, Gf = 2.5.
  double q = 0;
  for (double h : {0.0, 3.0, 5.0}) {
    ASSERT_TRUE(wind_e_factor(h, &q));
    EXPECT_NEAR(q, 0.6 * std::pow(er(5, 450, 0.2), 2) * 2.5 * 34 * 34, 1e-9) << h;
    EXPECT_NEAR(q, 828.42, 5e-3) << h;
  }
  // Above Zb: Er at the mean height H.
  ASSERT_TRUE(wind_e_factor(7, &q));
  EXPECT_NEAR(q, 0.6 * std::pow(er(8, 450, 0.2), 2) * 2.5 * 34 * 34, 1e-9);
  // Category II at H = 20 m: Gf = (340 - 20) / 150 = 2.133.
  jis.roughness = 2;
  jis.height = jis.eaves_height = 20000;
  put_jis();
  ASSERT_TRUE(wind_e_factor(4, &q));
  EXPECT_NEAR(q / (0.6 * std::pow(er(5, 350, 0.15), 2) * 34 * 34), 2.1333, 5e-5);
  // Wind grade 2 raises V0 by √1.2.
  wkhan_rec han{};
  han.performance = 1;
  han.grade[1] = 2;
  Building::put1(WF_WKHAN, han);
  double q2 = 0;
  ASSERT_TRUE(wind_e_factor(4, &q2));
  EXPECT_NEAR(q2, 1.2 * q, 1e-9);
  EXPECT_TRUE(take().empty());
  // A category outside 1-4 is refused with its message.
  for (int cat : {0, 5}) {
    jis.roughness = static_cast<uint8_t>(cat);
    put_jis();
    q = -1;
    EXPECT_FALSE(wind_e_factor(4, &q));
    EXPECT_EQ(q, 0);
    EXPECT_EQ(take(), std::string(sj("風圧力：地表面粗度区分(")) + std::to_string(cat) +
                          sj(")が１～４ではありません\n"));
  }
}

TEST_F(Nijizai, SimpleBeamByHand) {
  // Two 2x10 over 3.64 m carrying 91 cm of 500 + 1800 N/m2, long-term only.
  wk_2jizai_rec in = member(2, 364, 91);
  in.pieces = 2;
  in.dead = 500;
  in.live = 1800;
  in.live_defl = 600;
  const kw_2jizai_rec r = check(in);
  const double w = 2300 * 0.91, L = 3.64;  // N/m, m
  const double M = w * L * L / 8, Q = w * L / 2;  // N·m, N
  const double A = 2 * 3.8 * 23.5, Z = 2 * 3.8 * 23.5 * 23.5 / 6, I = 2 * 3.8 * std::pow(23.5, 3) / 12;
  EXPECT_FLOAT_EQ(r.w_long, static_cast<float>(w));
  EXPECT_NEAR(r.m_long, M * 100, 1e-2);
  EXPECT_NEAR(r.moment, M * 100, 1e-2);  // the long-term case governs: rb = 2.0 / 1.1
  EXPECT_EQ(r.bending_case, 1);
  EXPECT_NEAR(r.sigma, M * 100 / Z / 100, 1e-5);
  EXPECT_NEAR(r.tau, Q / A / 100, 1e-6);
  // Size factors of record 1: compression 0.9 (byte 12), bending 0.8 (16), tension 0.7 (20),
  // shear 0.6 (24).
  EXPECT_NEAR(r.fb_l, 24 * 1.1 / 3 * 0.8, 1e-5);
  EXPECT_NEAR(r.ft_l, 12 * 1.1 / 3 * 0.7, 1e-5);
  EXPECT_NEAR(r.fc_s, 18 * 2.0 / 3 * 0.9, 1e-5);
  EXPECT_NEAR(r.fs_s, 1.8 * 2.0 / 3 * 0.6, 1e-5);
  EXPECT_EQ(r.bending_mark, M * 100 / Z / 100 > 24 * 1.1 / 3 * 0.8 ? 2 : 1);
  // Deflection 5wL⁴/384EI (N/cm, cm, N/cm2), the creep one with the deflection live load.
  const double E = 9.6 * 1000 * 100, Lc = 364;
  const double dl = 5 * w / 100 * std::pow(Lc, 4) / (384 * E * I);
  const double dc = 5 * (1100 * 0.91) / 100 * std::pow(Lc, 4) / (384 * E * I);
  EXPECT_NEAR(r.defl_long, dl, 1e-6);
  EXPECT_NEAR(r.defl_creep, dc, 1e-6);
  EXPECT_NEAR(r.delta, dl, 1e-6);
  EXPECT_EQ(r.defl_case, 1);
  EXPECT_EQ(r.pieces, 2);
  EXPECT_EQ(std::string(r.size_name, 3), "210");
  EXPECT_EQ(std::string(r.grade_name, 4), "SPF2");
}

TEST_F(Nijizai, RafterOnASlopeAndSnowFactors) {
  // Pitch 4: s = √116 / 10; dead load divided by s, snow multiplied by s, span lengthened.
  snow_region(2);
  wk_2jizai_rec in = member(0, 300, 45.5f);
  in.pitch = 4;
  in.dead = 600;
  in.snow = 900;
  in.wind_height = 3;
  const kw_2jizai_rec r = check(in);
  const double s = std::sqrt(116.0) / 10;
  EXPECT_NEAR(r.slope, 1.0770, 5e-5);
  EXPECT_FLOAT_EQ(r.slope, static_cast<float>(s));
  EXPECT_NEAR(r.w_long, 600 * 0.455 / s, 1e-4);
  EXPECT_NEAR(r.w_snow_l, 900 * 0.455 * s, 1e-4);
  const double wl = 600 * 0.455 / s + 900 * 0.455 * s, Lp = 3.0 * s;
  EXPECT_NEAR(r.m_long, Lp * Lp * wl / 8 * 100, 1e-2);
  // Long-term snow: 1.1 x 1.3 = 1.43 on bending and shear; the short term G + P (no wind, no
  // short-term snow) at 2.0.
  EXPECT_FLOAT_EQ(r.k_long, 1.43f);
  EXPECT_FLOAT_EQ(r.k_short, 2.0f);
  EXPECT_NEAR(r.fb_l, 24 * 1.1 / 3 * 0.8 * 1.3, 1e-5);
  EXPECT_NEAR(r.fc_l, 18 * 1.1 / 3 * 0.9, 1e-5);  // compression keeps its factor
  // A beam (kind 2) of the same input takes no slope factor.
  in.kind = 2;
  EXPECT_EQ(check(in).slope, 1.0f);
  // A snow load of exactly 0.0001 counts as none.
  in.kind = 0;
  in.snow = 0.0001f;
  EXPECT_FLOAT_EQ(check(in).k_long, 1.1f);
}

// The combinations of the Order's table by snow region, the snow loads as entered, each term
// taking the one of the largest load over its duration. The rafter above (s = 1.0770, 45.5 cm
// wide): G + P wL = 600 x 0.455 / s = 253.48 N/m, the long-term snow SL 900 gives wSl =
// 441.03, the short-term snow SS 1300 wSs = 637.05, the wind q = 828.42 N/m2 (category III,
// H 8 m, at Zb) times C. Long term: G + P + SL 694.51 / 1.3 = 534.2 over G + P 253.48 in a
// multi-snow area (1.43), G + P elsewhere (1.1); with SL 50 (wSl 24.50) G + P governs there
// too, 278.0 / 1.3 = 213.8. Short term with C = -1.0 (wW = -376.93): G + P + SS 890.53 / 0.8
// = 1113 over the wind's |253.48 - 376.93| = 123.45 (the wind with 0.35 SS 99.52 less), so
// 1.6; without snow the wind, -123.45 at 2.0. With C = +2.0 (wW = 753.87): G + P + 0.35 SS +
// W = 1230.32 over 1113 and G + P + W 1007.35 in a multi-snow area (2.0); in a general area
// the snow's 1113 over the wind's 1007.35 (1.6).
TEST_F(Nijizai, CombinationsTakeTheOrdersTable) {
  const double s = std::sqrt(116.0) / 10, q = 828.42;
  const double wL = 600 * 0.455 / s, wSl = 900 * 0.455 * s, wSs = 1300 * 0.455 * s;
  struct row {
    int16_t kind;
    float sl, c;
    double om_l, k_long, om_s, k_short;
  };
  const double wn = -1.0 * q * 0.455, wp = 2.0 * q * 0.455;
  for (const row& t : {row{2, 900, -1.0f, wL + wSl, 1.43, wL + wSs, 1.6}, row{1, 900, -1.0f, wL, 1.1, wL + wSs, 1.6},
                       row{0, 900, -1.0f, wL, 1.1, wL + wn, 2.0}, row{2, 50, -1.0f, wL, 1.1, wL + wSs, 1.6},
                       row{2, 900, 2.0f, wL + wSl, 1.43, wL + 0.35 * wSs + wp, 2.0},
                       row{1, 900, 2.0f, wL, 1.1, wL + wSs, 1.6}}) {
    SCOPED_TRACE(testing::Message() << t.kind << " " << t.sl << " " << t.c);
    snow_region(t.kind);
    wk_2jizai_rec in = member(0, 300, 45.5f);
    in.pitch = 4;
    in.dead = 600;
    in.snow = t.sl;
    in.snow_short = 1300;
    in.wind_height = 3;
    in.wind_c = t.c;
    const kw_2jizai_rec r = check(in);
    EXPECT_NEAR(r.omega_l, t.om_l, 0.02);
    EXPECT_NEAR(r.omega_s, t.om_s, 0.05);
    EXPECT_NEAR(r.k_long, t.k_long, 1e-6);
    EXPECT_NEAR(r.k_short, t.k_short, 1e-6);
    EXPECT_NEAR(r.fb_s, 24 * t.k_short / 3 * 0.8, 1e-5);
    // The creep deflection's load carries the long-term snow of a multi-snow area alone.
    EXPECT_NEAR(r.omega_d, wL + (t.kind == 2 ? t.sl * 0.455 * s : 0.0), 0.02);
  }
}

TEST_F(Nijizai, CantileverAndWindBeamByHand) {
  // A cantilever beam of 0.91 m with 45.5 cm of 600 N/m2, its E coefficient 50 %.
  wk_2jizai_rec in = member(3, 91, 45.5f);
  in.span = 500;  // not the cantilever's length
  in.dead = 600;
  in.e_percent = 50;
  kw_2jizai_rec r = check(in);
  const double w = 600 * 0.455, L = 0.91, Lc = 91;
  const double I = 3.8 * std::pow(23.5, 3) / 12, E = 9.6e5;  // cm4, N/cm2
  EXPECT_FLOAT_EQ(r.span, 91.0f);
  EXPECT_NEAR(r.m_long, w * L * L / 2 * 100, 1e-3);
  EXPECT_NEAR(r.q_long, w * L, 1e-4);
  // Long-term deflection wL⁴/8EI with αE = E / 2; it exceeds the short-term one with E.
  EXPECT_NEAR(r.delta, w / 100 * std::pow(Lc, 4) / (8 * E / 2 * I), 1e-8);
  EXPECT_EQ(r.defl_case, 1);
  EXPECT_FLOAT_EQ(r.alpha_e, 4800.0f);
  // An eaves rafter of 1.2 m on a 4/10 slope: its deflections, which its sheet judges as a
  // simple rafter's (l/200 of the slope length), are written: wL L'⁴/8αEI with αE = E, and at
  // 2 % of E the same member fails only that deflection.
  in = member(1, 120, 45.5f);
  in.pitch = 4;
  in.dead = 600;
  r = check(in);
  const double s = std::sqrt(116.0) / 10, Lp = 120 * s, wL = 600 * 0.455 / s;
  const double d_alpha = wL / 100 * std::pow(Lp, 4) / (8 * E * I);
  EXPECT_NEAR(r.defl_alpha, d_alpha, 1e-6 * d_alpha);
  EXPECT_NEAR(r.defl_long, d_alpha, 1e-6 * d_alpha);  // no snow: the long-term load is wL
  secondary_verdict v = secondary_verdict_of(r);
  EXPECT_NEAR(v.check[SC_DEFL].limit, Lp / 200, 1e-5);
  EXPECT_TRUE(v.ok());
  in.e_percent = 2;
  r = check(in);
  EXPECT_GT(d_alpha * 50, Lp / 200);
  v = secondary_verdict_of(r);
  EXPECT_NEAR(v.check[SC_DEFL].value, d_alpha * 50, 1e-5 * d_alpha * 50);
  EXPECT_FALSE(v.check[SC_DEFL].ok);
  EXPECT_EQ(r.bending_mark, 1);
  EXPECT_EQ(r.shear_mark, 1);
  // A wind beam bends about its width: Z = D B² / 6, loaded by q C width only.
  in = member(7, 273, 91);
  in.dead = 500;  // not taken
  in.wind_c = 1.2f;
  in.wind_height = 3;
  r = check(in);
  double q = 0;
  ASSERT_TRUE(wind_e_factor(3, &q));
  const double ws = q * double{1.2f} * 0.91, Z = 23.5 * 3.8 * 3.8 / 6;
  EXPECT_EQ(r.dead, 0.0f);
  EXPECT_NEAR(r.omega_s, ws, 1e-3);
  EXPECT_NEAR(r.m_short, ws * 2.73 * 2.73 / 8 * 100, 1e-2);
  EXPECT_EQ(r.m_long, 0.0f);
  EXPECT_NEAR(r.z, Z, 1e-4);
  EXPECT_NEAR(r.sigma, ws * 2.73 * 2.73 / 8 * 100 / Z / 100, 1e-5);
  EXPECT_EQ(r.bending_case, 2);
  EXPECT_EQ(r.bending_mark, r.sigma > r.fb_s ? 2 : 1);
}

TEST_F(Nijizai, GlulamSizeFactorReplacesTheSizeFactors) {
  wk_2jizai_rec in = member(2, 600, 91);
  in.sunpo = 2;  // 36 cm deep
  in.kyodo = 2;
  kw_2jizai_rec r = check(in);
  EXPECT_NEAR(r.size_factor, std::pow(30.0 / 36, 1.0 / 9), 1e-6);
  EXPECT_NEAR(r.size_factor, 0.97995, 5e-6);
  EXPECT_EQ(r.jb, 1.0f);
  EXPECT_NEAR(r.fb_base, 31.6f * std::pow(30.0 / 36, 1.0 / 9), 1e-4);
  EXPECT_EQ(take(), sj("集成材  B[ 10.5]cm D[ 36.0]cm 集成材調整係数=0.980\n"));
  in.sunpo = 3;  // 30 cm exactly: the glulam factor 1.0, and still none of the size's factors,
                 // which are those of dimension lumber
  r = check(in);
  EXPECT_EQ(r.size_factor, 1.0f);
  EXPECT_EQ(r.jb, 1.0f);
  EXPECT_NEAR(r.fb_base, 31.6f, 1e-5);
  EXPECT_TRUE(take().empty());
  in.sunpo = 5;  // just past 30 cm: the depth factor, (30/30.1)^(1/9)
  r = check(in);
  EXPECT_NEAR(r.size_factor, std::pow(30.0 / 30.1, 1.0 / 9), 1e-6);
  EXPECT_LT(r.size_factor, 1.0f);
  EXPECT_EQ(r.jb, 1.0f);
  take();
  in.sunpo = 3;
  in.kyodo = 1;  // the same size in dimension lumber takes them
  r = check(in);
  EXPECT_EQ(r.jb, 0.8f);
}

TEST_F(Nijizai, BucklingFactorAtItsBounds) {
  EXPECT_EQ(buckling_eta(30), 1.0);
  EXPECT_NEAR(buckling_eta(100), 0.3, 1e-15);
  EXPECT_DOUBLE_EQ(buckling_eta(101), 3000.0 / (101 * 101));
  EXPECT_NEAR(buckling_eta(50), 0.8, 1e-15);
}

TEST_F(Nijizai, TheStageSkipsUnsizedMembersAndRepeatsItself) {
  wk_2jizai_rec a = member(2, 364, 91);
  a.dead = 500;
  wk_2jizai_rec none = member(2, 364, 91);
  none.kyodo = 0;  // not checked
  wk_2jizai_rec neg = member(5, 364, 45.5f);
  neg.sunpo = 4;  // negative width: an all-zero record
  wk_2jizai_rec stud = member(6, 280, 45.5f);
  stud.axial[0] = 5;
  stud.axial[1] = 3;
  stud.wind_c = 0.8f;
  stud.wind_height = 4;
  Building::put(WF_WK_2JIZAI, std::vector<wk_2jizai_rec>{a, none, neg, stud});
  wfc_closeall();
  ASSERT_EQ(nijizai_check(), 0);
  EXPECT_EQ(take(), std::string(sj("寸法エラー：材幅   =   -3.800 (cm)\n")) +
                        sj("寸法エラー：材せい =    8.900 (cm)\n"));
  wfc_closeall();
  std::vector<kw_2jizai_rec> recs(3);
  ASSERT_EQ(wfc_rcnt(WF_KW_2JIZAI), 3);
  ASSERT_EQ(calc_read(WF_KW_2JIZAI, 0, 3, recs.data()), 3);
  EXPECT_EQ(std::string(recs[0].name, 2), "R1");
  const kw_2jizai_rec zero{};
  EXPECT_EQ(std::memcmp(&recs[1], &zero, sizeof zero), 0);
  // The stud: N = a + b + d governs, q at its wind height, the wind moment over L²/8.
  const kw_2jizai_rec& s = recs[2];
  EXPECT_EQ(s.kind, 6);
  EXPECT_FLOAT_EQ(s.n_short, 8000.0f);
  EXPECT_EQ(s.axial_case, 2);
  double q = 0;
  ASSERT_TRUE(wind_e_factor(4, &q));
  EXPECT_FLOAT_EQ(s.q, static_cast<float>(q));
  const double ww = 0.8 * q * 0.455;
  EXPECT_NEAR(s.m_short, ww * 2.8 * 2.8 / 8 * 100, 1e-2);
  const std::string once = file("C:\\DATA\\zd001\\KW_2JIZAI.DAT");
  ASSERT_EQ(nijizai_check(), 0);
  wfc_closeall();
  EXPECT_EQ(file("C:\\DATA\\zd001\\KW_2JIZAI.DAT"), once);
}

TEST_F(Nijizai, AnInvalidRoughnessCategoryWritesNoRecord) {
  Building::put(WF_WK_2JIZAI, std::vector<wk_2jizai_rec>{member(2, 364, 91)});
  jis.roughness = 7;
  put_jis();
  wfc_closeall();
  EXPECT_EQ(nijizai_check(), -1);
  EXPECT_NE(take().find(sj("地表面粗度区分(7)が１～４ではありません")), std::string::npos);
  wfc_closeall();
  EXPECT_EQ(wfc_rcnt(WF_KW_2JIZAI), 0);
}

// Bending and shear marks of a simple beam of two 2x10 at 0.999 and 1.001 of the long-term
// allowables (fb = 24 x 1.1 / 3 x 0.8 = 7.04, fs = 1.8 x 1.1 / 3 x 0.6 = 0.396 N/mm²):
// σ = w L² / 8 / Z (Z = 2 x 3.8 x 23.5² / 6 cm³) over 3.64 m, τ = w L / 2 / A (A = 178.6 cm²)
// over 1 m, the line load w the dead load over 91 cm.
TEST_F(Nijizai, MarksAtTheirAllowables) {
  const double Z = 2 * 3.8 * 23.5 * 23.5 / 6, A = 2 * 3.8 * 23.5;
  for (const double f : {0.999, 1.001}) {
    const uint8_t want = f > 1 ? 2 : 1;
    wk_2jizai_rec b = member(2, 364, 91);
    b.pieces = 2;
    b.dead = static_cast<float>(8 * 7.04 * f * Z / (3.64 * 3.64) / 0.91);
    const kw_2jizai_rec rb = check(b);
    EXPECT_NEAR(rb.sigma, 7.04 * f, 1e-4);
    EXPECT_EQ(rb.bending_mark, want) << f;
    EXPECT_EQ(rb.shear_mark, 1) << f;
    wk_2jizai_rec s = member(2, 100, 91);
    s.pieces = 2;
    s.dead = static_cast<float>(2 * 0.396 * f * A * 100 / 1.0 / 0.91);
    const kw_2jizai_rec rs = check(s);
    EXPECT_NEAR(rs.tau, 0.396 * f, 1e-5);
    EXPECT_EQ(rs.shear_mark, want) << f;
    EXPECT_EQ(rs.bending_mark, 1) << f;
  }
}

}  // namespace
