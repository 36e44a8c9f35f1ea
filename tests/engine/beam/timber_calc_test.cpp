// The member check without files: the simple beam under point loads against the statics of a
// simple span, the out-of-plane wind line load and its moment, stresses M/Z and 1.5Q/A, the
// deflection against 5wL⁴/384EI, the NG rules at their limits, the second evaluation, and the
// re-sizing search order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/beam/timber.h"
#include "engine/beam/timber_calc.h"

namespace {

// 3 x 38 x 235 mm of a grade with Fb 21.6, Fs 1.8 and E 9600 N/mm².
timber_member group_of_three() {
  timber_member m;
  m.b = 3.8, m.d = 23.5, m.n = 3;
  m.grade.fc = 17.4, m.grade.ft = 13.2, m.grade.fb = 21.6, m.grade.fs = 1.8;
  m.e = 9600;
  m.clear_span = 364;
  timber_member_section(m);
  return m;
}

timber_settings plain_settings() {
  timber_settings s;
  s.defl_div = 300;
  s.defl_mm = 20;
  return s;
}

// A lintel of 105 x 286 glulam (Fb 27.0) takes glulam's depth factor alone: 1.0 up to 30 cm,
// (30/36)^(1/9) = 0.97995 at 36 cm, and never the dimension-lumber size factors its size names
// (Fb x 0.72 here), which the same size of sawn lumber takes: Lfb = 27 x 1.1 / 3 = 9.9,
// sfb = 18.0; 9.9 x 0.97995 = 9.7015; sawn 9.9 x 0.72 = 7.128.
TEST(TimberBeam, GlulamTakesItsOwnDepthFactorAndNotTheLumberSizeFactors) {
  auto lfb = [](bool glulam, double d) {
    timber_member m;
    m.b = 10.5, m.d = d, m.n = 1;
    m.grade.glulam = glulam;
    m.grade.fc = 21.7, m.grade.ft = 18.9, m.grade.fb = 27.0, m.grade.fs = 3.6;
    m.size_factors.fc = 0.8, m.size_factors.ft = 0.75, m.size_factors.fb = 0.72, m.size_factors.fs = 0.9;
    m.glulam = glulam_size_factor(glulam, d);
    timber_member_section(m);
    return std::pair{m.allow.f[TS_FB][TD_LONG], m.allow.f[TS_FB][TD_SHORT]};
  };
  EXPECT_NEAR(lfb(true, 28.6).first, 9.9, 1e-12);
  EXPECT_NEAR(lfb(true, 28.6).second, 18.0, 1e-12);
  EXPECT_NEAR(lfb(true, 30.0).first, 9.9, 1e-12);
  EXPECT_NEAR(lfb(true, 36.0).first, 9.7015, 5e-5);
  EXPECT_NEAR(lfb(false, 28.6).first, 7.128, 1e-12);
  EXPECT_NEAR(lfb(false, 36.0).first, 7.128, 1e-12);
}

TEST(TimberBeam, PointLoadOnASimpleSpanMatchesStatics) {
  const double P = 10, a = 1, L = 4, b = L - a;
  double r[6];
  beam_point_simple(L, a, P, r);
  EXPECT_DOUBLE_EQ(r[2], P * a / L);   // right reaction 2.5
  EXPECT_DOUBLE_EQ(r[3], -P * b / L);  // minus the left reaction, -7.5
  EXPECT_DOUBLE_EQ(r[4], P * a * b / L);
  EXPECT_DOUBLE_EQ(r[4], 7.5);
  EXPECT_DOUBLE_EQ(r[5], P * a * (3 * L * L - 4 * a * a) / 48);
  EXPECT_EQ(r[0], 0.0);
  EXPECT_EQ(r[1], 0.0);
  // Two loads: reactions from equilibrium; the larger of the moments under the loads and at
  // mid-span from the superposed triangles.
  timber_loads l;
  l.span = L;
  l.add(1.0, 10.0);
  l.add(3.0, 4.0);
  beam_points_simple(l, r);
  const double right = (10.0 * 1 + 4.0 * 3) / L, left = 14.0 - right;
  EXPECT_DOUBLE_EQ(r[2], right);
  EXPECT_DOUBLE_EQ(r[3], -left);
  const double m1 = left * 1.0, m3 = right * 1.0, mid = left * 2.0 - 10.0 * 1.0;
  EXPECT_NEAR(r[4], std::fmax(m1, std::fmax(m3, mid)), 1e-12);
  // Upward loads give the moment of largest magnitude with its sign.
  timber_loads up;
  up.span = L;
  up.add(1.0, -10.0);
  beam_points_simple(up, r);
  EXPECT_DOUBLE_EQ(r[4], -7.5);
}

TEST(TimberBeam, StressesAndDeflectionFollowTheBeamFormulas) {
  timber_member m = group_of_three();
  const double zx = 3 * 3.8 * 23.5 * 23.5 / 6, ix = 3 * 3.8 * std::pow(23.5, 3) / 12;
  ASSERT_NEAR(m.sec.zx, zx, 1e-9);
  // Long-term: uniform 3 kN/m over 3.64 m as the frame forces of a simple span.
  const double w = 3, L = 3.64;
  kw_fog_rec f{};
  f.MC[0] = static_cast<float>(w * L * L / 8);  // sagging mid-span moment, no end moments
  f.QL[0] = static_cast<float>(-w * L / 2);
  f.QR[0] = static_cast<float>(w * L / 2);
  m.num_long = 5 * (w * L) * L * L * L / 384;
  const timber_settings s = plain_settings();
  timber_forces(m, f, kw_fog_rec{}, s);
  EXPECT_NEAR(m.M[1][TC_LONG], -w * L * L / 8, 1e-6);  // sagging is negative in the tables
  timber_stress(m);
  EXPECT_NEAR(m.sigma[1][TC_LONG], 1000 * w * L * L / 8 / zx, 1e-6);
  EXPECT_NEAR(m.tau[0][TC_LONG], 1.5 * (w * L / 2 * 1000) / (m.sec.a * 100), 1e-6);
  // A zero moment shows as 0.00001 kN·m.
  EXPECT_EQ(m.M[0][TC_LONG], 0.00001);
  kw_gd2x4_rec r{};
  timber_result(m, s, r);
  // 5wL⁴/384EI in cm with w N/mm, L mm, E N/mm², I mm⁴.
  const double delta = 5 * w * std::pow(L * 1000, 4) / (384 * 9600 * ix * 1e4) / 10;
  EXPECT_NEAR(r.defl_long, delta, 1e-5);
  EXPECT_NEAR(r.defl_long, 0.579, 5e-4);
  EXPECT_EQ(r.ng_defl, 0);  // 0.579 < 364/300 and < 2 cm
  EXPECT_EQ(r.ng_bend, 0);
  EXPECT_FLOAT_EQ(r.M[1][GDC_LONG], static_cast<float>(m.M[1][TC_LONG]));
  EXPECT_NEAR(r.zx, 1049.275, 1e-3);
  EXPECT_NEAR(r.f_long[2], 9.108, 1e-9);
  EXPECT_NEAR(r.f_short[2], 16.56, 1e-9);
  EXPECT_NEAR(r.fb_medium[0], 13.248, 1e-5);
  EXPECT_NEAR(r.fb_medium[1], 11.8404, 1e-4);
  EXPECT_DOUBLE_EQ(r.count_factor, 1.15);
}

TEST(TimberBeam, BendingStressOfFiveKilonewtonMetres) {
  timber_member m = group_of_three();
  m.M[1][TC_LONG] = 5.0;
  timber_stress(m);
  EXPECT_NEAR(m.sigma_max[TC_LONG], 5.0e6 / (m.sec.zx * 1e3), 1e-9);
  EXPECT_NEAR(m.sigma_max[TC_LONG], 4.765, 5e-4);
}

TEST(TimberBeam, OutOfPlaneWindOnHalfTheStorey) {
  EXPECT_NEAR(timber_oop_line_load(1.0, 1.0, 2.9), 1.45, 1e-12);
  timber_member m = group_of_three();
  timber_oop(m, 2.9, 1.0, 1.0);
  const double w = 1.45, L = 3.64;
  EXPECT_NEAR(m.M[1][TC_OOP], w * L * L / 8, 1e-12);
  EXPECT_NEAR(m.Q[0][TC_OOP], w * L / 2, 1e-12);
  EXPECT_NEAR(m.num_oop, 5 * w * std::pow(L, 4) / 384, 1e-12);
  timber_stress(m);
  // Weak-axis bending.
  EXPECT_NEAR(m.sigma[1][TC_OOP], 1000 * w * L * L / 8 / m.sec.zy, 1e-9);
}

TEST(TimberBeam, WallsAboveLoadTheBeamAsPointLoadsOfOppositeSenses) {
  timber_member m = group_of_three();
  timber_loads pos, neg;
  pos.span = neg.span = 4;
  pos.add(1, 10);
  neg.add(1, -10);
  timber_upper_column(m, TC_SEIS_POS, pos);
  timber_upper_column(m, TC_SEIS_NEG, neg);
  timber_forces(m, kw_fog_rec{}, kw_fog_rec{}, plain_settings());
  EXPECT_DOUBLE_EQ(m.M[1][TC_SEIS_POS], -7.5);
  EXPECT_DOUBLE_EQ(m.M[1][TC_SEIS_NEG], 7.5);
  EXPECT_DOUBLE_EQ(m.Q[0][TC_SEIS_POS], -7.5);
  EXPECT_DOUBLE_EQ(m.Q[2][TC_SEIS_POS], 2.5);
  EXPECT_DOUBLE_EQ(m.Q[1][TC_SEIS_POS], -2.5);
  EXPECT_EQ(m.M[0][TC_WIND_POS], 0.0);
}

// A lintel of 4.09 m between the support centres (faces at 0.455 and 3.635 m) whose frame end
// moments are 5.72 and 14.33 kN·m, with a pier standing on it at 2.73 m whose foot moment
// of -21.076 kN·m the wall frame put on it. The frame statics of that lintel (a general frame
// program on the same model) give 21.73 kN·m just left of the pier and a shear of 10.06 kN:
// the line of the end moments there, 20.05 x 2.73 / 4.09 - 5.72 = 7.663, plus the foot
// moment's share over the simple span, 21.076 x 2.73 / 4.09 = 14.068; the shear
// (20.05 + 21.076) / 4.09 = 10.055.
TEST(TimberBeam, APierStandingOnTheMemberDesignsItForItsFootMoment) {
  timber_member m = group_of_three();
  m.half_left = 45.5, m.clear_span = 318, m.half_right = 45.5;
  kw_fog_rec f{};
  f.ML[2] = 5.72f, f.MR[2] = 14.33f;
  timber_piers p;
  p.n = 1;
  p.at[0] = 273;
  p.jump[0][0] = -21.076;
  timber_forces(m, f, kw_fog_rec{}, plain_settings(), p);
  EXPECT_NEAR(m.M[1][TC_SEIS_POS], 21.73, 0.005);
  EXPECT_NEAR(m.M[1][TC_SEIS_NEG], -21.73, 0.005);
  EXPECT_NEAR(m.Q[0][TC_SEIS_POS], 10.06, 0.005);
  EXPECT_NEAR(m.Q[2][TC_SEIS_NEG], -10.06, 0.005);
  // The faces: the end-moment line less and plus the foot moment's shares.
  const double left = 20.05 * 45.5 / 409 - 5.72 + 21.076 * 45.5 / 409;
  const double right = 20.05 * 363.5 / 409 - 5.72 - 21.076 * 45.5 / 409;
  EXPECT_NEAR(m.M[0][TC_SEIS_POS], left, 1e-4);
  EXPECT_NEAR(m.M[2][TC_SEIS_POS], right, 1e-4);
  EXPECT_NEAR(m.head.fog[1], 21.73, 0.005);
  EXPECT_NEAR(m.head.fog[3], 10.06, 0.005);
  // No wind force: the wind columns keep the walls' point loads (none).
  EXPECT_EQ(m.M[1][TC_WIND_POS], 0.0);
  // Point loads of the walls larger than the frame's forces are kept.
  timber_member big = group_of_three();
  big.half_left = 45.5, big.clear_span = 318, big.half_right = 45.5;
  big.U[TU_M_CENTRE][TC_SEIS_POS] = -30;
  big.U[TU_Q_LEFT][TC_SEIS_POS] = 12;
  timber_forces(big, f, kw_fog_rec{}, plain_settings(), p);
  EXPECT_EQ(big.M[1][TC_SEIS_POS], -30.0);
  EXPECT_EQ(big.Q[0][TC_SEIS_POS], 12.0);
  EXPECT_NEAR(big.Q[1][TC_SEIS_POS], 10.06, 0.005);
  // Without a pier on it the frame's lateral forces are report fields only.
  timber_member plain = group_of_three();
  plain.half_left = 45.5, plain.clear_span = 318, plain.half_right = 45.5;
  timber_forces(plain, f, kw_fog_rec{}, plain_settings());
  EXPECT_EQ(plain.M[1][TC_SEIS_POS], 0.0);
  EXPECT_EQ(plain.M[0][TC_SEIS_POS], 0.0);
}

// Bending NG exactly at and just over the long-term allowable stress.
TEST(TimberBeam, BendingAtTheAllowableStressPasses) {
  for (const double over : {0.0, 1e-6}) {
    timber_member m = group_of_three();
    const double lfb = m.allow.f[TS_FB][TD_LONG];
    // σ = 1000 M / Z = lfb (1 + over)
    m.M[1][TC_LONG] = lfb * (1 + over) * m.sec.zx / 1000;
    timber_stress(m);
    kw_gd2x4_rec r{};
    timber_result(m, plain_settings(), r);
    EXPECT_EQ(r.ng_bend, over > 0 ? 1 : 0) << over;
  }
}

TEST(TimberBeam, SecondEvaluationUsesTheGeneralDeflectionLimit) {
  timber_member m = group_of_three();
  m.own_div = 200;
  const double l = m.clear_span;
  m.num_long = (l / 250) * 9600 * m.sec.ix / 1e7;  // δ = l'/250: passes 1/200, fails 1/300
  timber_stress(m);
  timber_settings s = plain_settings();
  s.defl_mm = 0;
  kw_gd2x4_rec r{};
  timber_result(m, s, r);
  EXPECT_EQ(r.ng_defl, 0);
  timber_ng_second(r, snows_rec{}, 300, 0);
  EXPECT_EQ(r.ng_defl, 1);
}

TEST(TimberBeam, ResizingTriesNarrowFirstThenStiffFromTheOwnCount) {
  std::vector<wk_sunpo_rec> s(5);
  auto size = [&](int i, const char* n, int b, int d) {
    std::strcpy(s[i].name, n);
    s[i].b = static_cast<int16_t>(b), s[i].d = static_cast<int16_t>(d);
  };
  size(0, "W2", 89, 140);
  size(1, "N2", 38, 286);
  // record 2 has no name
  size(3, "N1", 38, 184);
  size(4, "W1", 89, 89);
  std::vector<timber_size_entry> c = timber_catalogue_of(s.data(), 5);
  ASSERT_EQ(c.size(), 4u);
  timber_catalogue_sort(c);
  const int want[4] = {3, 1, 4, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c[i].index, want[i]) << i;

  std::vector<std::pair<int, int>> tried;
  bool passed = false;
  // Passes with the first size of width 89 mm at 3 pieces.
  timber_resize_search(c, 2, [&](const timber_size_entry& e, int n) {
    tried.push_back({e.index, n});
    return e.b > 5 && n == 3;
  }, &passed);
  EXPECT_TRUE(passed);
  const std::vector<std::pair<int, int>> order = {{3, 2}, {1, 2}, {4, 2}, {0, 2}, {3, 3}, {1, 3}, {4, 3}};
  EXPECT_EQ(tried, order);
  // Six pieces: no trial; none passing: all counts to 5 tried.
  tried.clear();
  EXPECT_EQ(timber_resize_search(c, 6, [&](const timber_size_entry&, int) { return true; }, &passed), 0);
  EXPECT_FALSE(passed);
  EXPECT_EQ(timber_resize_search(c, 4, [&](const timber_size_entry&, int) { return false; }, &passed), 8);
  EXPECT_FALSE(passed);
}

// Every NG test of the member check at its limit: a row per test, the stress, shear stress,
// deflection or depth set to 0.999 and to 1.001 of its limit by hand (σ = 1000 M / Z,
// τ = 1.5 Q / A, δ = 10⁷ num / (E I) in cm), the bytes expected only above it. The snow rows
// take the Order's combinations: with the frame's centre moments G (G + P) and S (snow), the
// long-term column holds -(G + s S) at the centre (s the long-term snow share of a multi-snow
// area, 0 elsewhere) and the snow column S, so that G + P + a S is -(G + a S).
TEST(TimberBeam, EveryFirstNgTestAtItsLimit) {
  enum { D, B, S };  // the byte a row sets: deflection, bending, shear
  struct row {
    const char* name;
    int byte;
    uint8_t bits;  // deflection bits expected above the limit
    void (*set)(timber_member& m, timber_settings& s, double f);
  };
  static const row rows[] = {
      {"long-term bending", B, 0,
       [](timber_member& m, timber_settings&, double f) {
         m.M[1][TC_LONG] = m.allow.f[TS_FB][TD_LONG] * f * m.sec.zx / 1000;
       }},
      {"short-term snow G + P + S bending", B, 0,
       [](timber_member& m, timber_settings& s, double f) {
         s.snow.kind = 1, s.snow.f_short = 1.0f;
         const double lfb = m.allow.f[TS_FB][TD_LONG], ms = m.allow.f[TS_FB][TD_MEDIUM_SHORT];
         m.M[1][TC_LONG] = -0.5 * lfb * m.sec.zx / 1000;  // G alone under the long-term allowable
         m.M[1][TC_SNOW] = (ms * f - 0.5 * lfb) * m.sec.zx / 1000;
       }},
      {"multi-snow: G + P against the long-term allowable", B, 0,
       [](timber_member& m, timber_settings& s, double f) {
         s.snow.kind = 2, s.snow.f_long = 0.5f;
         const double ss = 1.0;  // N/mm²
         m.M[1][TC_SNOW] = ss * m.sec.zx / 1000;
         m.M[1][TC_LONG] = -(m.allow.f[TS_FB][TD_LONG] * f + 0.5 * ss) * m.sec.zx / 1000;
       }},
      {"multi-snow: G + P + 0.7 S against the medium-long allowable", B, 0,
       [](timber_member& m, timber_settings& s, double f) {
         s.snow.kind = 2, s.snow.f_long = 0.7f;
         const double lfb = m.allow.f[TS_FB][TD_LONG], ml = m.allow.f[TS_FB][TD_MEDIUM_LONG];
         m.M[1][TC_SNOW] = 0.5 * lfb * m.sec.zx / 1000;  // G + P = ml f - 0.35 lfb stays under lfb
         m.M[1][TC_LONG] = -ml * f * m.sec.zx / 1000;
       }},
      {"multi-snow: G + P + S against the medium-short allowable", B, 0,
       [](timber_member& m, timber_settings& s, double f) {
         s.snow.kind = 2, s.snow.f_long = 0.7f, s.snow.f_short = 1.0f;
         // G = 0 and S the medium-short allowable: 0.7 S stays under the medium-long one.
         const double X = m.allow.f[TS_FB][TD_MEDIUM_SHORT] * f;
         m.M[1][TC_SNOW] = X * m.sec.zx / 1000;
         m.M[1][TC_LONG] = -0.7 * X * m.sec.zx / 1000;
       }},
      {"multi-snow: G + P + 0.35 S + K", B, 0,
       [](timber_member& m, timber_settings& s, double f) {
         s.snow.kind = 2, s.snow.f_long = 0.7f, s.snow.f_seismic_beam = 0.35f;
         // G 0.5 and S 1.0 times Lfb: 0.85 Lfb of G + P + 0.35 S with the seismic stress.
         const double lfb = m.allow.f[TS_FB][TD_LONG], sfb = m.allow.f[TS_FB][TD_SHORT];
         m.M[1][TC_SNOW] = lfb * m.sec.zx / 1000;
         m.M[1][TC_LONG] = -1.2 * lfb * m.sec.zx / 1000;
         m.M[1][TC_SEIS_POS] = (sfb * f - 0.85 * lfb) * m.sec.zx / 1000;
       }},
      {"seismic + bending", B, 0,
       [](timber_member& m, timber_settings&, double f) {
         m.M[1][TC_SEIS_POS] = m.allow.f[TS_FB][TD_SHORT] * f * m.sec.zx / 1000;
       }},
      {"seismic - bending", B, 0,
       [](timber_member& m, timber_settings&, double f) {
         m.M[0][TC_SEIS_NEG] = -m.allow.f[TS_FB][TD_SHORT] * f * m.sec.zx / 1000;
       }},
      {"wind + bending with the long-term stress", B, 0,
       [](timber_member& m, timber_settings&, double f) {
         const double sfb = m.allow.f[TS_FB][TD_SHORT];
         m.M[1][TC_LONG] = 0.5 * m.allow.f[TS_FB][TD_LONG] * m.sec.zx / 1000;
         m.M[2][TC_WIND_POS] = (sfb * f - 0.5 * m.allow.f[TS_FB][TD_LONG]) * m.sec.zx / 1000;
       }},
      {"wind - bending", B, 0,
       [](timber_member& m, timber_settings&, double f) {
         m.M[1][TC_WIND_NEG] = m.allow.f[TS_FB][TD_SHORT] * f * m.sec.zx / 1000;
       }},
      {"out-of-plane bending (weak axis)", B, 0,
       [](timber_member& m, timber_settings&, double f) {
         m.M[1][TC_OOP] = m.allow.f[TS_FB][TD_SHORT] * f * m.sec.zy / 1000;
       }},
      {"long-term shear", S, 0,
       [](timber_member& m, timber_settings&, double f) {
         m.Q[2][TC_LONG] = m.allow.f[TS_FS][TD_LONG] * f * m.sec.a / 15;
       }},
      {"multi-snow: G + P shear against the long-term allowable", S, 0,
       [](timber_member& m, timber_settings& s, double f) {
         s.snow.kind = 2, s.snow.f_long = 0.5f;
         const double ts = 0.2;
         m.Q[0][TC_SNOW] = ts * m.sec.a / 15;
         m.Q[0][TC_LONG] = (m.allow.f[TS_FS][TD_LONG] * f + 0.5 * ts) * m.sec.a / 15;
       }},
      {"multi-snow: G + P + S shear against the medium-short allowable", S, 0,
       [](timber_member& m, timber_settings& s, double f) {
         s.snow.kind = 2, s.snow.f_long = 0.7f, s.snow.f_short = 1.0f;
         const double X = m.allow.f[TS_FS][TD_MEDIUM_SHORT] * f;
         m.Q[0][TC_SNOW] = X * m.sec.a / 15;
         m.Q[0][TC_LONG] = 0.7 * X * m.sec.a / 15;
       }},
      {"seismic shear with the long-term shear", S, 0,
       [](timber_member& m, timber_settings&, double f) {
         const double lfs = m.allow.f[TS_FS][TD_LONG];
         m.Q[0][TC_LONG] = 0.5 * lfs * m.sec.a / 15;
         m.Q[0][TC_SEIS_NEG] = (m.allow.f[TS_FS][TD_SHORT] * f - 0.5 * lfs) * m.sec.a / 15;
       }},
      {"wind shear", S, 0,
       [](timber_member& m, timber_settings&, double f) {
         m.Q[2][TC_WIND_POS] = m.allow.f[TS_FS][TD_SHORT] * f * m.sec.a / 15;
       }},
      {"out-of-plane shear", S, 0,
       [](timber_member& m, timber_settings&, double f) {
         m.Q[1][TC_OOP] = m.allow.f[TS_FS][TD_SHORT] * f * m.sec.a / 15;
       }},
      {"long-term deflection against l'/300", D, GD_DEFL_LONG | GD_DEFL_SNOW,
       [](timber_member& m, timber_settings&, double f) {
         m.num_long = m.clear_span / 300 * f * m.e * m.sec.ix / 1e7;
       }},
      {"long-term deflection against 2 cm", D, GD_DEFL_LONG | GD_DEFL_SNOW,
       [](timber_member& m, timber_settings& s, double f) {
         s.defl_div = 100;
         m.num_long = 2.0 * f * m.e * m.sec.ix / 1e7;
       }},
      {"the member's own limit l'/200", D, GD_DEFL_LONG | GD_DEFL_SNOW,
       [](timber_member& m, timber_settings& s, double f) {
         s.defl_mm = 0;
         m.own_div = 200;
         m.num_long = m.clear_span / 200 * f * m.e * m.sec.ix / 1e7;
       }},
      {"heavy snow deflection with the long-term one", D, GD_DEFL_SNOW,
       [](timber_member& m, timber_settings& s, double f) {
         s.snow.kind = 2, s.snow.f_long = 0.5f;
         const double lim = m.clear_span / 300, dl = 0.5 * lim;
         m.num_long = dl * m.e * m.sec.ix / 1e7;
         m.num_snow = (lim * f - dl) / 0.5 * m.e * m.sec.ix / 1e7;
       }},
      {"out-of-plane deflection against 2 cm", D, GD_DEFL_OOP,
       [](timber_member& m, timber_settings&, double f) {
         m.num_oop = 2.0 * f * m.e * m.sec.iy / 1e7;  // l'/150 = 2.43 cm is the larger
       }},
      {"out-of-plane deflection against l'/150", D, GD_DEFL_OOP,
       [](timber_member& m, timber_settings&, double f) {
         m.clear_span = 240;  // 1.6 cm
         m.num_oop = 240.0 / 150 * f * m.e * m.sec.iy / 1e7;
       }},
  };
  for (const row& r : rows)
    for (const double f : {0.999, 1.001}) {
      timber_member m = group_of_three();
      timber_settings s = plain_settings();
      r.set(m, s, f);
      timber_stress(m);
      kw_gd2x4_rec rec{};
      timber_result(m, s, rec);
      const bool over = f > 1;
      EXPECT_EQ(rec.ng_bend, over && r.byte == B ? 1 : 0) << r.name << " " << f;
      EXPECT_EQ(rec.ng_shear, over && r.byte == S ? 1 : 0) << r.name << " " << f;
      EXPECT_EQ(rec.ng_defl, over && r.byte == D ? r.bits : 0) << r.name << " " << f;
    }
  // A member deeper than the depth the element allows.
  for (const double f : {0.999, 1.001}) {
    timber_member m = group_of_three();
    m.max_depth = m.d * f;
    kw_gd2x4_rec rec{};
    timber_result(m, plain_settings(), rec);
    EXPECT_EQ(rec.depth_error, f < 1 ? 1 : 0) << f;
  }
}

// A multi-snow area (shares: long-term 0.5, the seismic combination's 0.2, the wind's 0.4;
// the seismic weight's 0.3 is no combination's) with a lateral case at row pos of the
// stresses st: long-term c and snow 2c, so that G + P (the long-term stress less its snow
// share) is 0 and G + P + 0.2 S is 0.4c (seismic), G + P + 0.4 S 0.8c (wind); the lateral stress
// brings the sum to allow x f (a tiny seismic stress keeps the shares for the wind case).
// The lateral case is the larger sense both by its moment and by its shear.
void heavy_lateral(kw_gd2x4_rec& r, float (&st)[3][GDC_COUNT], int pos, double c, double allow, bool wind, double f) {
  st[pos][GDC_LONG] = static_cast<float>(c), st[pos][GDC_SNOW] = static_cast<float>(2 * c);
  r.M[pos][GDC_SEIS_POS] = r.Q[pos][GDC_SEIS_POS] = 1;
  st[pos][GDC_SEIS_POS] = static_cast<float>(wind ? 0.001 : allow * f - 0.4 * c);
  if (!wind) return;
  r.M[pos][GDC_WIND_POS] = r.Q[pos][GDC_WIND_POS] = 1;
  st[pos][GDC_WIND_POS] = static_cast<float>(allow * f - 0.8 * c);
}

// The second evaluation of a stored record: a row per test with the record's stress at 0.999
// and 1.001 of the allowable it is held against.
TEST(TimberBeam, EverySecondNgTestAtItsLimit) {
  enum { B, S, D };
  struct row {
    const char* name;
    int byte;
    int16_t snow;
    void (*set)(kw_gd2x4_rec& r, double f);
  };
  static const row rows[] = {
      {"long-term bending", B, 0, [](kw_gd2x4_rec& r, double f) { r.sigma[1][GDC_LONG] = static_cast<float>(r.f_long[2] * f); }},
      {"seismic bending of the larger sense", B, 0,
       [](kw_gd2x4_rec& r, double f) {
         r.M[1][GDC_SEIS_POS] = 1;
         r.sigma[1][GDC_SEIS_POS] = static_cast<float>(r.f_short[2] * f);
       }},
      {"wind bending of the larger sense", B, 0,
       [](kw_gd2x4_rec& r, double f) {
         r.M[1][GDC_WIND_NEG] = 1;
         r.sigma[1][GDC_WIND_NEG] = static_cast<float>(r.f_short[2] * f);
       }},
      {"out-of-plane bending", B, 0, [](kw_gd2x4_rec& r, double f) { r.sigma[1][GDC_OOP] = static_cast<float>(r.f_short[2] * f); }},
      {"short-term snow G + P + 0.7 S with the long-term stress", B, 1,
       [](kw_gd2x4_rec& r, double f) {
         r.sigma[1][GDC_LONG] = 1.0f;
         r.sigma[1][GDC_SNOW] = static_cast<float>((r.fb_medium[0] * f - 1.0) / 0.7);
       }},
      {"multi-snow: G + P + S against the medium-short allowable", B, 3,
       [](kw_gd2x4_rec& r, double f) {
         // G + P = 0: the long-term stress is half the snow's; G + P + S = S.
         r.sigma[1][GDC_SNOW] = static_cast<float>(r.fb_medium[0] * f);
         r.sigma[1][GDC_LONG] = static_cast<float>(0.5 * r.fb_medium[0] * f);
       }},
      {"heavy snow: long-term against the medium-long allowable", B, 2,
       [](kw_gd2x4_rec& r, double f) {
         r.sigma[1][GDC_SNOW] = static_cast<float>(r.f_long[2]);  // long less 0.5 x snow under Lfb
         r.sigma[1][GDC_LONG] = static_cast<float>(r.fb_medium[1] * f);
       }},
      {"heavy snow: seismic with the snow shares", B, 2,
       [](kw_gd2x4_rec& r, double f) { heavy_lateral(r, r.sigma, 1, 1.0, r.f_short[2], false, f); }},
      {"heavy snow: wind with its snow share", B, 2,
       [](kw_gd2x4_rec& r, double f) { heavy_lateral(r, r.sigma, 1, 1.0, r.f_short[2], true, f); }},
      {"heavy snow: long-term less the snow share", B, 2,
       [](kw_gd2x4_rec& r, double f) {
         r.sigma[1][GDC_SNOW] = 2.0f;
         r.sigma[1][GDC_LONG] = static_cast<float>((r.f_long[2] + 1.0) * f);
       }},
      {"long-term shear at the end of larger long-term shear", S, 0,
       [](kw_gd2x4_rec& r, double f) {
         r.Q[0][GDC_LONG] = 2, r.Q[2][GDC_LONG] = 1;
         r.tau[0][GDC_LONG] = static_cast<float>(r.f_long[3] * f);
       }},
      {"seismic shear at the right end", S, 0,
       [](kw_gd2x4_rec& r, double f) {
         r.Q[2][GDC_SEIS_POS] = 1;
         r.tau[2][GDC_SEIS_POS] = static_cast<float>(r.f_short[3] * f);
       }},
      {"wind shear at the right end", S, 0,
       [](kw_gd2x4_rec& r, double f) {
         r.Q[0][GDC_WIND_NEG] = 1;  // the left end's larger sense names the column
         r.tau[2][GDC_WIND_NEG] = static_cast<float>(r.f_short[3] * f);
       }},
      {"out-of-plane shear", S, 0, [](kw_gd2x4_rec& r, double f) { r.tau[1][GDC_OOP] = static_cast<float>(r.f_short[3] * f); }},
      {"short-term snow shear with the long-term one", S, 1,
       [](kw_gd2x4_rec& r, double f) {
         r.tau[2][GDC_LONG] = 0.1f;
         r.tau[2][GDC_SNOW] = static_cast<float>((r.fs_medium[0] * f - 0.1) / 0.7);
       }},
      {"heavy snow: long-term shear against the medium-long allowable", S, 2,
       [](kw_gd2x4_rec& r, double f) {
         r.tau[2][GDC_SNOW] = static_cast<float>(r.f_long[3]);
         r.tau[2][GDC_LONG] = static_cast<float>(r.fs_medium[1] * f);
       }},
      {"heavy snow: seismic shear with the snow shares", S, 2,
       [](kw_gd2x4_rec& r, double f) { heavy_lateral(r, r.tau, 2, 0.1, r.f_short[3], false, f); }},
      {"heavy snow: wind shear with its snow share", S, 2,
       [](kw_gd2x4_rec& r, double f) { heavy_lateral(r, r.tau, 2, 0.1, r.f_short[3], true, f); }},
      {"long-term deflection against the general l'/300", D, 0,
       [](kw_gd2x4_rec& r, double f) { r.defl_long = static_cast<float>(r.clear_span / 300 * f); }},
  };
  snows_rec plain{}, short_snow{}, heavy{};
  short_snow.kind = 1, short_snow.f_short = 0.7f;
  heavy.kind = 2, heavy.f_long = 0.5f, heavy.f_seismic = 0.3f, heavy.f_seismic_beam = 0.2f, heavy.f_wind = 0.4f;
  snows_rec heavy_short = heavy;  // with the short-term snow's share too
  heavy_short.f_short = 1.0f;
  for (const row& w : rows)
    for (const double f : {0.999, 1.001}) {
      timber_member m = group_of_three();
      timber_stress(m);
      kw_gd2x4_rec r{};
      timber_result(m, plain_settings(), r);
      std::memset(r.sigma, 0, sizeof r.sigma);
      std::memset(r.tau, 0, sizeof r.tau);
      std::memset(r.M, 0, sizeof r.M);
      std::memset(r.Q, 0, sizeof r.Q);
      r.defl_long = 0;
      w.set(r, f);
      const snows_rec& sn = w.snow == 0 ? plain : w.snow == 1 ? short_snow : w.snow == 2 ? heavy : heavy_short;
      timber_ng_second(r, sn, 300, 0);
      const bool over = f > 1;
      EXPECT_EQ(r.ng_bend, over && w.byte == B ? 1 : 0) << w.name << " " << f;
      EXPECT_EQ(r.ng_shear, over && w.byte == S ? 1 : 0) << w.name << " " << f;
      EXPECT_EQ(r.ng_defl, over && w.byte == D ? 1 : 0) << w.name << " " << f;
    }
}

}  // namespace
