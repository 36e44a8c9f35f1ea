// The concrete beam design formulas against independent references: the bar table, the
// allowable moment of a doubly reinforced section from equilibrium of the cracked section
// (n = 15), the balanced ratio where concrete and bars reach their allowable stresses
// together, the allowable shear of the allowable-stress and ultimate-strength formulas, the
// search of the required bars, the design forces and the bond checks' guards.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "common/recfile/catalogue.h"
#include "engine/design/rc_bars.h"
#include "engine/beam/rc_beam.h"

namespace {

// ---- references ------------------------------------------------------------------------
// The cracked doubly reinforced section, stresses linear in the depth, compression bars at
// dc1 = dc/d carrying n times the concrete stress at their level.
struct section {
  double pt, gamma, dc1, fc, ft;
};
// Neutral-axis ratio from the force balance 0.5 x² + n pt γ (x - dc1) - n pt (1 - x) = 0,
// found by bisection.
double neutral_axis(const section& s) {
  double lo = 0, hi = 1;
  for (int i = 0; i < 200; ++i) {
    const double x = (lo + hi) / 2;
    const double f = 0.5 * x * x + 15 * s.pt * s.gamma * (x - s.dc1) - 15 * s.pt * (1 - x);
    (f > 0 ? hi : lo) = x;
  }
  return (lo + hi) / 2;
}
// Allowable M / (b d²): the edge stress is the smaller of fc and the one that brings the
// tension bars to ft; moment of the concrete block and the compression bars about the
// tension bars.
double allowable_coef(const section& s) {
  const double x = neutral_axis(s);
  const double sc = std::fmin(s.fc, s.ft * x / (15 * (1 - x)));
  return 0.5 * sc * x * (1 - x / 3) + s.gamma * s.pt * 15 * sc * (x - s.dc1) / x * (1 - s.dc1);
}
// Balanced ratio: the neutral axis at n fc / (n fc + ft) satisfies the force balance.
double balanced_pt(double gamma, double dc1, double fc, double ft) {
  const double x = 15 * fc / (15 * fc + ft);
  return 0.5 * x * x / (15 * ((1 - x) - gamma * (x - dc1)));
}

rc_coef coef(double pt, double gamma, double dc, double d, double fc, double ft) {
  rc_coef v;
  v.pt = pt;
  v.gamma = gamma;
  v.dc = dc;
  v.d = d;
  v.b = 30;
  v.fc = fc;
  v.ft = ft;
  return v;
}

}  // namespace

TEST(RcBars, TableValuesAndCodesOutsideIt) {
  EXPECT_EQ(bar_perim_n(3, 13), 12);
  EXPECT_EQ(bar_perim_n(0, 13), 0);
  EXPECT_EQ(bar_perim_n(5, 7), 0);
  EXPECT_EQ(bar_perim_n(2, 41), 26);
  EXPECT_DOUBLE_EQ(bar_area_n(2, 7), 1.42);
  EXPECT_DOUBLE_EQ(bar_area_n(4, 25), 4 * 5.07);
  EXPECT_DOUBLE_EQ(bar_area_x(2.5, 19), 2.5 * 2.87);
  EXPECT_DOUBLE_EQ(bar_outer_dia(7), 18);
  EXPECT_DOUBLE_EQ(bar_outer_dia(38), 43);
  EXPECT_DOUBLE_EQ(bar_outer_dia(41), 46);
}

TEST(RcRecord, DesignFilesHoldTheRecord) {
  for (int f : {WF_KW_GDAW, WF_KW_GDAWB, WF_KW_GDAWN, WF_KW_GDAWH, WF_KW_GDAWY}) {
    const wfc_cat_entry* e = wfc_cat_find(f);
    ASSERT_NE(e, nullptr) << f;
    EXPECT_EQ(static_cast<size_t>(e->recsize), sizeof(kw_gdaw_rec)) << f;
  }
  EXPECT_EQ(gdaw_bend_bit(2, 0), 0x10);
  EXPECT_EQ(gdaw_bend_bit(2, 1), 0x20);
  EXPECT_EQ(gdaw_bend_bit(0, 1), 0x02);
}

TEST(RcBending, BalancedSectionOfSinglyReinforcedBeam) {
  rc_coef v = coef(0, 0, 5, 55, 800, 19500);
  EXPECT_NEAR(bend_coef_bal(v), 133.03, 0.005);
  EXPECT_NEAR(v.pt, 0.0078144, 5e-8);
  // pt 0.005 (below balance): the bars govern; b 30, d 55.
  rc_coef s = coef(0.005, 0, 5, 55, 800, 19500);
  const double c = std::fmin(bend_coef_conc(s), bend_coef_steel(s));
  EXPECT_NEAR(c * 30 * 55 * 55 / 100000, 79.06, 0.005);
}

TEST(RcBending, CoefficientsAgreeWithEquilibriumOfTheSection) {
  const double d = 55;
  for (double dc : {5.0, 7.0})
    for (double gamma : {0.0, 0.2, 0.4, 0.6, 1.0})
      for (double pt : {0.002, 0.005, 0.008, 0.012, 0.02, 0.035}) {
        for (auto [fc, ft] : {std::pair{800.0, 19500.0}, std::pair{1200.0, 29500.0}, std::pair{700.0, 21500.0}}) {
          SCOPED_TRACE(testing::Message() << "dc " << dc << " gamma " << gamma << " pt " << pt << " fc " << fc);
          rc_coef v = coef(pt, gamma, dc, d, fc, ft);
          const double c = std::fmin(bend_coef_conc(v), bend_coef_steel(v));
          const double ref = allowable_coef({pt, gamma, dc / d, fc, ft});
          EXPECT_NEAR(c, ref, 1e-6 * ref);
        }
      }
  for (double gamma : {0.0, 0.2, 0.4, 0.7, 1.0}) {
    rc_coef v = coef(0, gamma, 6, 60, 800, 19500);
    const double cb = bend_coef_bal(v);
    const double ptb = balanced_pt(gamma, 0.1, 800, 19500);
    EXPECT_NEAR(v.pt, ptb, 1e-9) << gamma;
    EXPECT_NEAR(cb, allowable_coef({ptb, gamma, 0.1, 800, 19500}), 1e-6 * cb) << gamma;
  }
}

TEST(RcBending, ZeroConcreteStrengthGivesNoBalancedSection) {
  rc_coef v = coef(0.01, 0.4, 5, 55, 0, 19500);
  EXPECT_EQ(bend_coef_bal(v), 0);
  EXPECT_EQ(v.pt, 0);
}

namespace {

// A pass of a beam b 30, D 60, d 55, dt 5 with allowable stresses of Fc 24 concrete and
// bars of 19500 / 29500 N/cm2.
rc_pass beam_pass() {
  rc_pass p;
  p.w.b = 30;
  p.w.D = 60;
  p.w.d = p.w.d_top = 55;
  p.w.j = p.w.j_top = 55 * 7.0 / 8;
  p.w.dt = 5;
  p.w.bt = 30;
  p.w.L = 400;
  p.mat.conc_kind = 1;
  p.mat.Fc = 2400;
  p.mat.fc[0] = 800;
  p.mat.fc[1] = 1600;
  p.mat.fs[0] = 73;
  p.mat.fs[1] = 109.5;
  p.mat.ft[0] = 19500;
  p.mat.ft[1] = 29500;
  p.mat.wft[0] = 19500;
  p.mat.wft[1] = 29500;
  p.mat.sigma_wy = 29500;
  p.mat.sigma_y = 29500;
  p.mat.fa[0][0] = 80;
  p.mat.fa[0][1] = 120;
  p.mat.fa[1][0] = 120;
  p.mat.fa[1][1] = 180;
  p.opt.pw_min = 0.2;
  p.opt.pw_max = 1.2;
  return p;
}

}  // namespace

TEST(RcBending, RequiredBarsCarryTheMomentWithinOneSearchStep) {
  struct Case {
    double m_kNm;
    int col;
  } cases[] = {{20, 1}, {60, 1}, {120, 1}, {200, 1}, {330, 1}, {60, 0}, {150, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m_kNm << " col " << c.col);
    rc_pass p = beam_pass();
    p.w.col = static_cast<int16_t>(c.col);
    rc_beam_case e;
    e.M = c.m_kNm * 100000;
    hari_rc_bars_req(p, e);
    const double k = c.col == 0 ? 0 : 1;
    const double at = e.areq_top, ac = e.areq_bot;
    const double pt = at / (30 * 55), gamma = ac / at;
    const double cap = allowable_coef({pt, gamma, 5.0 / 55, p.mat.fc[static_cast<int>(k)], p.mat.ft[static_cast<int>(k)]});
    const double need = e.M / (30 * 55 * 55);
    if (c.col == 0) {
      // The smaller of max(pt(M), 0.4 %) and pt(4/3 M).
      EXPECT_TRUE(pt >= 0.004 - 1e-12 || cap >= need * 4 / 3 * (1 - 1e-3)) << pt;
    } else {
      EXPECT_GE(cap, need * (1 - 1e-3));
      // Under-reinforced at γ0 (0.2 for kind 1): one fine step less would not carry it.
      if (std::fabs(gamma - 0.2) < 1e-9) {
        const double less = allowable_coef({pt - 0.00001, gamma, 5.0 / 55, 1600, 29500});
        EXPECT_LT(less, need);
      }
    }
  }
  // Kind 1 concrete starts at γ 0.2; a small moment keeps it.
  rc_pass p = beam_pass();
  p.w.col = 1;
  rc_beam_case e;
  e.M = 20 * 100000.0;
  hari_rc_bars_req(p, e);
  EXPECT_NEAR(e.areq_bot / e.areq_top, 0.2, 1e-12);
  p.mat.conc_kind = 2;
  hari_rc_bars_req(p, e);
  EXPECT_NEAR(e.areq_bot / e.areq_top, 0.4, 1e-12);
  // A negative moment puts the required tension bars at the bottom.
  e.m_neg = 1;
  hari_rc_bars_req(p, e);
  EXPECT_NEAR(e.areq_top / e.areq_bot, 0.4, 1e-12);
  // Beyond 4 % at γ 1 the search stops at 4 %.
  e.m_neg = 0;
  e.M = 3000 * 100000.0;
  hari_rc_bars_req(p, e);
  EXPECT_NEAR(e.areq_top, 0.04 * 30 * 55, 1e-9);
  EXPECT_NEAR(e.areq_bot, e.areq_top, 1e-9);
  // Long-term column: the smaller of max(pt(M), 0.4 %) and pt(4/3 M), the ratios found here
  // by bisection on the section's equilibrium.
  p.w.col = 0;
  p.mat.conc_kind = 1;
  auto pt_for = [](double m) {
    double lo = 0, hi = 0.03;
    for (int i = 0; i < 100; ++i) {
      const double mid = (lo + hi) / 2;
      (allowable_coef({mid, 0.2, 5.0 / 55, 800, 19500}) * 30 * 55 * 55 > m ? hi : lo) = mid;
    }
    return hi;
  };
  for (double m_kNm : {1e-5, 20.0, 45.0, 55.0, 70.0}) {
    e.M = m_kNm * 100000;
    hari_rc_bars_req(p, e);
    const double ref = std::fmin(std::fmax(pt_for(e.M), 0.004), pt_for(e.M * 4 / 3));
    EXPECT_NEAR(e.areq_top / (30 * 55), ref, 2e-5) << m_kNm;  // the search steps; pt <= 1e-5 counts as 0
  }
}

TEST(RcBending, CheckOfProvidedBarsMarksTheFailingFace) {
  rc_pass p = beam_pass();
  for (rc_beam_case* e : {&p.w.c[0][1], &p.w.c[2][2]}) {
    e->a_top = bar_area_n(3, 22);
    e->a_bot = bar_area_n(2, 22);
    e->n_top1 = 3;
    e->n_bot1 = 2;
    e->size1 = e->size2 = 22;
  }
  const double cap = allowable_coef({3 * 3.87 / (30 * 55), 2.0 / 3, 5.0 / 55, 1600, 29500}) * 30 * 55 * 55;
  p.w.pos = 0;
  p.w.col = 1;
  rc_beam_case& a = p.w.c[0][1];
  a.M = cap * 0.99;
  hari_rc_bend_check(p, a);
  EXPECT_NEAR(a.ma_top, cap, 1e-6 * cap);
  EXPECT_EQ(a.ma_bot, 0);
  EXPECT_EQ(p.r.head.bend_ng, 0);
  EXPECT_EQ(a.psi_top, 21);
  // Right end, right loading, bottom bars in tension over their capacity.
  p.w.pos = 2;
  p.w.col = 2;
  rc_beam_case& b = p.w.c[2][2];
  b.m_neg = 1;
  b.M = allowable_coef({2 * 3.87 / (30 * 55), 1.0, 5.0 / 55, 1600, 29500}) * 30 * 55 * 55 * 1.01;
  hari_rc_bend_check(p, b);
  EXPECT_EQ(p.r.head.bend_ng, 0x20);
  EXPECT_EQ(p.r.bend_ng_col[2], 0x20);
  EXPECT_EQ(p.r.bend_ng_col[1], 0);
}

namespace {
// Textbook allowable shear: b j (α fs + 0.5 wft (pw - 0.002)); ultimate strength (N/mm2
// form) 0.053 pt^0.23 (Fc + 18) / (M/Qd + 0.12) + 0.85 √(pw σwy), times b j.
double qa_allowable(double b, double j, double alpha, double fs, double wft, double pw) {
  return b * j * (alpha * fs + 0.5 * wft * (pw - 0.002));
}
double qa_ultimate_kN(double b_cm, double j_cm, double pt_pct, double Fc_mm2, double mqd, double pw,
                      double swy_mm2) {
  const double tau = 0.053 * std::pow(pt_pct, 0.23) * (Fc_mm2 + 18) / (mqd + 0.12) + 0.85 * std::sqrt(pw * swy_mm2);
  return tau * (b_cm * 10) * (j_cm * 10) / 1000;
}
// The shear and bond tests of a concrete beam at their limits (0.999 and 1.001): the design
// shear against the allowable, and on the bottom face with three D19 (perimeter 3 x 6 cm) the
// mean bond stress Q / (ψ j) against fa and the development stress σt db / (4 ld) against
// 0.8 fa, long-term (fa 1.2 N/mm²) and short-term (fa 1.8).
TEST(RcLimits, ShearAndBondAtTheirLimits) {
  for (const double f : {0.999, 1.001}) {
    const uint8_t over = f > 1 ? 1 : 0;
    rc_pass p = beam_pass();
    rc_beam_case& e = p.w.c[2][RC_LEFT];
    e.stp_pitch = 200;
    e.QA = 100000;
    e.QD = 100000 * f;
    hari_rc_shear_check(p);
    EXPECT_EQ(p.r.head.shear_ng, over ? 0x4 : 0) << f;

    // Bond: j = 55 x 7 / 8 cm; Q = fa ψ j in N (stress N/mm², lengths mm).
    const double j = 55 * 7.0 / 8 * 10, psi = 3 * 60.0;
    rc_pass b = beam_pass();
    b.opt.bond_check = 1;
    for (rc_beam_case& c : b.w.c[0]) {
      c.size1 = c.size2 = 19;
      c.n_bot1 = 3;
    }
    b.w.c[0][RC_LONG].Q = 1.2 * f * psi * j;
    b.w.c[0][RC_RIGHT].QD = 1.8 * f * psi * j;
    // ld = L / 2 without cracking: σt db / (4 ld) = 0.8 fa at ld = 195 x 19 / (4 x 0.96) mm.
    b.w.L = 2 * (195.0 * 19 / (4 * 0.8 * 1.2)) / 10 / f;
    hari_rc_bond_stress(b);
    ASSERT_EQ(b.r.crack[0], 0);
    EXPECT_EQ(b.r.tau_ng[0][0][1][0], over) << f;
    EXPECT_EQ(b.r.tau_ng[0][1][1][0], over) << f;
    EXPECT_EQ(b.r.tau_ng[0][0][1][1], over) << f;
    EXPECT_EQ(b.r.head.bond_ng, 1);  // the top face has no bars
  }
}

}  // namespace

TEST(RcShear, AllowableShearOfBothFormulas) {
  // 2-D10 stirrups at 200 mm, M/(Q d) = 2, pt 0.5 %.
  const double pw = 1.42 / (30 * 20.0);
  rc_pass p = beam_pass();
  for (int col = 0; col < 3; ++col) {
    rc_beam_case& e = p.w.c[0][col];
    e.stp_legs = 2;
    e.stp_size = 10;
    e.stp_pitch = 200;
    e.pt = 0.005;
  }
  p.f.cm[0][0] = p.f.cm[0][1] = 2 * 100 * 55 / 100.0f;  // M = 2 Q d with Q 100 kN
  p.f.cq[0][0] = p.f.cq[0][1] = 100;
  p.f.cm[0][2] = 2 * 100 * 55 / 100.0f;
  p.f.cq[0][2] = 100;
  hari_rc_shear(p);
  const double j = 55 * 7.0 / 8;
  EXPECT_NEAR(p.w.c[0][0].pw, pw, 1e-12);
  EXPECT_NEAR(p.w.c[0][0].alpha, 4.0 / 3, 1e-6);
  EXPECT_NEAR(p.w.c[0][1].alpha, 2.0, 1e-6);
  EXPECT_NEAR(p.w.c[0][0].QA / 1000, 145.69, 0.01);
  EXPECT_NEAR(p.w.c[0][0].QA, qa_allowable(30, j, 4.0 / 3, 73, 19500, pw), 1e-6);
  EXPECT_NEAR(p.w.c[0][1].QA / 1000, 231.79, 0.01);
  EXPECT_NEAR(p.w.c[0][1].QA / 1000, qa_ultimate_kN(30, j, 0.5, 24, 2.0, pw, 295), 1e-6);
  EXPECT_EQ(p.r.head.ultimate, 1);
  // The allowable-stress formula in the seismic columns too.
  p = beam_pass();
  p.opt.shear_formula = 1;
  rc_beam_case& e = p.w.c[0][1];
  e.stp_legs = 2;
  e.stp_size = 10;
  e.stp_pitch = 200;
  p.f.cm[0][1] = 2 * 100 * 55 / 100.0f;
  p.f.cq[0][1] = 100;
  hari_rc_shear(p);
  EXPECT_NEAR(e.QA / 1000, 218.60, 0.01);
  EXPECT_NEAR(e.QA, qa_allowable(30, j, 4.0 / 3, 109.5, 29500, pw), 1e-6);
  EXPECT_EQ(p.r.head.ultimate, 0);
}

TEST(RcShear, ShearSpanFactorAndStirrupBounds) {
  rc_pass p = beam_pass();
  rc_beam_case e;
  e.Q = 1000;
  e.M = 4 * 1000 * 55;  // M/(Q d) = 4
  p.w.col = 0;
  hari_rc_alpha(p, e);
  EXPECT_DOUBLE_EQ(e.alpha, 1.0);
  p.w.col = 1;
  EXPECT_EQ(hari_rc_alpha(p, e), 1);
  EXPECT_DOUBLE_EQ(e.alpha, 3.0);
  e.Q = 0;
  EXPECT_EQ(hari_rc_alpha(p, e), 1);
  EXPECT_DOUBLE_EQ(e.alpha, 3.0);
  p.w.col = 0;
  hari_rc_alpha(p, e);
  EXPECT_DOUBLE_EQ(e.alpha, 2.0);
  p.w.col = 3;
  hari_rc_alpha(p, e);
  EXPECT_DOUBLE_EQ(e.alpha, 1.0);
  // pw above pwMax: QA from pwMax, the entry keeps its own pw.
  e.alpha = 1;
  e.pw = 0.02;
  p.w.col = 0;
  EXPECT_EQ(hari_rc_shear_allow(p, e), 1);
  EXPECT_NEAR(e.QA, qa_allowable(30, 55 * 7.0 / 8, 1, 73, 19500, 0.012), 1e-6);
  EXPECT_DOUBLE_EQ(e.pw, 0.02);
  e.pw = 0.001;
  EXPECT_EQ(hari_rc_shear_allow(p, e), 2);
  EXPECT_NEAR(e.QA, qa_allowable(30, 55 * 7.0 / 8, 1, 73, 19500, 0.002), 1e-6);
}

TEST(RcShear, FailingSeismicColumnAsksForTheStirrupsThatWouldCarryIt) {
  rc_pass p = beam_pass();
  p.opt.shear_formula = 1;
  rc_beam_case& e = p.w.c[1][1];
  e.stp_pitch = 200;
  e.alpha = 1.5;
  e.QA = 100000;
  e.QD = 300000;
  hari_rc_shear_check(p);
  EXPECT_EQ(p.r.head.shear_ng, 0x2);
  EXPECT_EQ(p.r.shear_ng_col[1], 0x2);
  // The required pw gives QA = QD in the allowable-stress formula.
  const double pwn = p.r.pw_req[1] / 100.0;
  EXPECT_NEAR(qa_allowable(30, 55 * 7.0 / 8, 1.5, 109.5, 29500, pwn), 300000, 1.0);
  // Without stirrup spacing: no check.
  rc_pass q = beam_pass();
  q.w.c[0][1].QD = 1e9;
  hari_rc_shear_check(q);
  EXPECT_EQ(q.r.head.shear_ng, 0);
}

TEST(RcForces, MomentLineFacesAndTheChoiceOfTheLateralCase) {
  rc_pass p = beam_pass();
  p.w.a1 = 500;  // 50 cm
  p.w.a2 = 500;
  p.w.L = 400;
  kw_fog_rec s{}, w{};
  s.ML[0] = -20;
  s.MC[0] = 10;
  s.MR[0] = 20;
  s.ML[2] = 50;  // -w2 at the left support centre
  s.MR[2] = 50;
  s.QL[0] = -30;
  s.QR[0] = 30;
  s.QL[2] = 20;
  s.QR[2] = 20;
  w = s;  // equal lateral moments: the wind case governs
  w.QL[2] = 10;
  w.QR[2] = 10;
  p.opt.kL = 1;
  p.opt.kC = 1;
  hari_rc_forces(p, s, w);
  // The lateral moment runs from -50 at x = 0 to +50 at x = 500 cm: faces at 50 and 450 cm.
  EXPECT_NEAR(p.f.face[0][0], -40, 1e-5);
  EXPECT_NEAR(p.f.face[0][2], 40, 1e-5);
  EXPECT_NEAR(p.f.face[0][1], 0, 1e-5);
  for (int pos = 0; pos < 3; ++pos) EXPECT_EQ(p.f.case_m[pos], 1) << pos;
  EXPECT_EQ(p.f.case_q[0], 0);  // the seismic shear is larger
  EXPECT_NEAR(p.f.cm[0][1], -40 + 20, 1e-5);
  EXPECT_NEAR(p.f.cm[2][2], -40 + 20, 1e-5);
  EXPECT_NEAR(p.f.cm[1][0], -10, 1e-5);
  EXPECT_NEAR(p.f.cq[0][1], -30 + 20, 1e-5);
  EXPECT_EQ(p.f.cm[0][3], 0);  // no snow
  EXPECT_NEAR(p.r.qk_max, 20, 1e-6);
  // The stress increase factors of the beam's direction.
  o_wari_rec row{};
  for (int i = 0; i < 8; ++i) row.beam[i] = 1 + 0.1f * static_cast<float>(i);
  kw_fog_rec f = s;
  rc_owari_apply(f, row, 1);
  EXPECT_FLOAT_EQ(f.ML[0], -20 * row.beam[1]);
  EXPECT_FLOAT_EQ(f.MR[2], 50 * row.beam[5]);
  EXPECT_FLOAT_EQ(f.QL[0], -30 * row.beam[3]);
  EXPECT_FLOAT_EQ(f.QR[2], 20 * row.beam[7]);
  EXPECT_FLOAT_EQ(f.ML[1], s.ML[1]);
}

// The load columns in the Order's combinations of a multi-snow area (shares 0.7 long-term,
// 1.0 short-term snow, 0.35 with the earthquake, 0.4 with the wind here to tell them apart) at
// the left end: G + P -20 kN m and the snow -8 kN m of the frame, the lateral face moment -40:
// long-term -(0.7 x -8 - 20) = 25.6 (G + P + 0.7 S); seismic -40 + 20 + 0.35 x 8 = -17.2;
// wind -40 + 20 + 0.4 x 8 = -16.8; snow -(-8 - 20) = 28 (G + P + S). A general area: 20, -20
// and the snow column 28; no snow: no snow column.
TEST(RcForces, LoadColumnsTakeTheOrdersCombinations) {
  struct region {
    int16_t kind;
    double lng, seismic, wind, snow;
  };
  for (const region& g : {region{2, 25.6, -17.2, -16.8, 28}, region{1, 20, -20, -20, 28}, region{0, 20, -20, -20, 0}}) {
    SCOPED_TRACE(g.kind);
    rc_pass p = beam_pass();
    p.w.a1 = 500, p.w.a2 = 500, p.w.L = 400;
    snows_rec sn{};
    sn.kind = g.kind;
    sn.f_long = 0.7f, sn.f_short = 1.0f, sn.f_seismic_beam = 0.35f, sn.f_seismic = 0.35f, sn.f_wind = 0.4f;
    rc_snow_shares(sn, p.opt);
    p.opt.kL = 1;
    p.opt.kC = 1;
    kw_fog_rec s{};
    s.ML[0] = -20, s.ML[1] = -8, s.ML[2] = 50, s.MR[2] = 50;
    hari_rc_forces(p, s, s);
    EXPECT_NEAR(p.f.m[0][0][0], g.lng, 1e-5);
    EXPECT_NEAR(p.f.m[0][0][1], g.seismic, 1e-5);
    EXPECT_NEAR(p.f.m[1][0][1], g.wind, 1e-5);
    EXPECT_NEAR(p.f.m[0][0][3], g.snow, 1e-5);
  }
}

TEST(RcBond, FacesWithoutBarsOrBondLengthFailWithoutInfinity) {
  rc_pass p = beam_pass();
  p.w.L = 0;  // no bond length without cracking
  for (int pos = 0; pos < 3; ++pos)
    for (rc_beam_case& e : p.w.c[pos]) {
      e.size1 = e.size2 = 19;
      e.n_bot1 = 3;  // top face without bars
      e.Q = 1;
      e.alpha = 1;
      e.QD = 1;
    }
  p.opt.bond_check = 1;
  p.opt.crack_test = 0;
  hari_rc_bond_stress(p);
  for (int pos = 0; pos < 3; ++pos)
    for (int k = 0; k < 2; ++k)
      for (int face = 0; face < 2; ++face) {
        SCOPED_TRACE(testing::Message() << pos << k << face);
        for (float t : p.r.tau[pos][k][face]) EXPECT_TRUE(std::isfinite(t));
        EXPECT_EQ(p.r.tau_ng[pos][k][face][1], 1);
        EXPECT_EQ(p.r.tau_ng[pos][k][face][0], face == 0 ? 1 : 0);
      }
  EXPECT_EQ(p.r.head.bond_ng, 1);
  // With a span the bottom face's mean bond stress is σt db / (4 ld).
  p = beam_pass();
  for (rc_beam_case& e : p.w.c[0]) {
    e.size1 = e.size2 = 19;
    e.n_bot1 = e.n_top1 = 3;
  }
  hari_rc_bond_stress(p);
  EXPECT_EQ(p.r.crack[0], 0);
  EXPECT_FLOAT_EQ(p.r.ld[0], 200);
  EXPECT_NEAR(p.r.tau[0][0][1][1], 195 * 19 / (4 * 2000.0), 1e-6);
  EXPECT_NEAR(p.r.fa[1][1], 1.8, 1e-6);
}

TEST(RcBond, ShortPerimeterGivesBarCountAndDevelopmentLength) {
  rc_pass p = beam_pass();
  p.w.col = 1;
  rc_beam_case& e = p.w.c[0][1];
  e.size1 = 19;
  e.psi_top = 12;
  e.psi_bot = 18;
  e.a_top = 2 * 2.87;
  e.QD = 100000;
  hari_rc_bond(p);
  const double j = 55 * 7.0 / 8, psin = 100000 / (120 * j);
  EXPECT_NEAR(e.psi_req[0], psin, 1e-4);
  EXPECT_EQ(e.psi_short, 1);
  EXPECT_EQ(e.n_req[0], static_cast<int>(psin / 6) + 1);
  EXPECT_NEAR(e.ld_req[0], 29500 * 2 * 2.87 / (0.8 * 120 * 12) + std::fmin(j, 50), 1e-3);
  EXPECT_EQ(e.n_req[1], 0);  // ψn = 100000 / (180 j) < 18
}
