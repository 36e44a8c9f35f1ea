// Bending design and check of a concrete beam: the allowable-stress coefficients of a doubly
// reinforced rectangular section (n = 15), the search of the required bars and the check of
// the provided ones.
#include <algorithm>
#include <cmath>

#include "common/recfile/recfile.h"
#include "engine/design/rc_bars.h"
#include "engine/design/rc_design.h"

namespace {

// Neutral-axis depth ratio of the section at pt and γ.
double xn_ratio(const rc_coef& v, double dc1) {
  const double np = RC_N * v.pt;
  const double h = rc_near_zero(np) ? 0.0
                                    : (1 + v.gamma) * (1 + v.gamma) + (2 / np) * (v.gamma * dc1 + 1);
  const double s = h >= 0 ? std::sqrt(h) : 0.0;
  return np * (s - (1 + v.gamma));
}

// The bracket (1 - xn1)(3 - xn1) - γ (xn1 - dc1)(3 dc1 - xn1).
double bracket(double xn1, double gamma, double dc1) {
  return (1 - xn1) * (3 - xn1) - gamma * (xn1 - dc1) * (3 * dc1 - xn1);
}

double dc_ratio(const rc_coef& v) { return rc_near_zero(v.d) ? 0.0 : v.dc / v.d; }

}  // namespace

double bend_coef_conc(rc_coef& v) {
  v.ca = 0;
  if (v.pt <= 0) return 0;
  const double dc1 = dc_ratio(v);
  const double xn1 = xn_ratio(v, dc1);
  if (!rc_near_zero(xn1))
    v.ca = RC_N * v.pt * v.fc / (3 * xn1) * bracket(xn1, v.gamma, dc1);
  return v.ca;
}

double bend_coef_steel(rc_coef& v) {
  v.ca = 0;
  if (rc_near_zero(v.pt)) return 0;
  const double dc1 = dc_ratio(v);
  const double xn1 = xn_ratio(v, dc1);
  if (!rc_near_zero(xn1)) v.ca = v.pt * v.ft / (3 * (1 - xn1)) * bracket(xn1, v.gamma, dc1);
  return v.ca;
}

double bend_coef_bal(rc_coef& v) {
  v.pt = 0;
  v.ca = 0;
  if (rc_near_zero(v.fc)) {
    comp_log("(c3)fc=Zero\n");
    return 0;
  }
  const double dc1 = dc_ratio(v), g = v.gamma;
  const double B = 2 * (v.ft / (RC_N * v.fc) + 1) * (v.ft / v.fc * (1 + g * dc1) - RC_N * g * (1 - dc1));
  if (rc_near_zero(B)) return 0;
  const double ptb = 1 / B;
  v.pt = ptb;
  const double h = (1 + g) * (1 + g) + (1 + g * dc1) * 2 / (RC_N * ptb);
  const double xn1 = RC_N * ptb * ((h >= 0 ? std::sqrt(h) : 0.0) - (1 + g));
  if (rc_near_zero(1 - xn1)) return 0;
  v.ca = v.ft * ptb / (3 * (1 - xn1)) * bracket(xn1, g, dc1);
  return v.ca;
}

namespace {

// The required tension-bar ratio and γ for the coefficient e (one evaluation).
void pt_search(rc_coef v, double e, double gamma0, double* pt_out, double* gamma_out) {
  rc_coef b0 = v, b1 = v;
  b0.gamma = gamma0;
  const double cb0 = bend_coef_bal(b0);
  b1.gamma = 1;
  const double cb1 = bend_coef_bal(b1);
  if (e < cb0) {
    // Under-reinforced at γ0: lower pt from the balanced one until the bars govern at e.
    v.gamma = gamma0;
    v.pt = b0.pt;
    bool fine = false;
    for (;;) {
      const double ca = bend_coef_steel(v);
      if (ca == e) break;
      if (ca < e) {
        v.pt += 0.0001;
        fine = true;
        break;
      }
      if (v.pt < 0) {
        v.pt = 0;
        break;
      }
      v.pt -= 0.0001;
    }
    if (fine)
      for (;;) {
        const double ca = bend_coef_steel(v);
        if (ca == e) break;
        if (ca < e) {
          v.pt += 0.000005;
          break;
        }
        if (v.pt < 0) {
          v.pt = 0;
          break;
        }
        v.pt -= 0.000005;
      }
  } else if (e > cb1) {
    // Over-reinforced even at γ = 1: raise pt until the concrete carries e.
    v.gamma = 1;
    v.pt = b1.pt;
    bool fine = false;
    for (;;) {
      const double ca = bend_coef_conc(v);
      if (ca == e) break;
      if (e <= ca) {
        v.pt -= 0.0001;
        fine = true;
        break;
      }
      if (v.pt >= RC_PT_MAX) {
        v.pt = RC_PT_MAX;
        break;
      }
      v.pt += 0.0001;
    }
    if (fine)
      for (;;) {
        const double ca = bend_coef_conc(v);
        if (e <= ca) break;
        if (v.pt >= RC_PT_MAX) {
          v.pt = RC_PT_MAX;
          break;
        }
        v.pt += 0.000005;
      }
  } else {
    // Between: the balanced section whose γ carries e.
    rc_coef t = v;
    t.gamma = gamma0;
    bool fine = false;
    rc_coef last = b0;
    while (t.gamma <= 1) {
      const double cb = bend_coef_bal(t);
      last = t;
      if (cb == e) break;
      if (e <= cb) {
        t.gamma -= 0.1;
        fine = true;
        break;
      }
      t.gamma += 0.1;
    }
    // The fine step ends within one coarse step (e <= Cb there); the bound only guards it.
    if (fine)
      while (t.gamma <= 1.5) {
        const double cb = bend_coef_bal(t);
        last = t;
        if (e <= cb) break;
        t.gamma += 0.05;
      }
    v.gamma = last.gamma;
    v.pt = last.pt;
  }
  *pt_out = v.pt;
  *gamma_out = v.gamma;
}

}  // namespace

int hari_rc_bars_req(rc_pass& p, rc_beam_case& e) {
  const rc_beam_work& w = p.w;
  const int k = w.col == RC_LONG ? 0 : 1;
  rc_coef v;
  v.dc = w.dt;
  v.d = w.d;
  v.b = w.b;
  v.fc = p.mat.fc[k];
  v.ft = p.mat.ft[k];
  const double gamma0 = p.mat.conc_kind == 1 ? 0.2 : 0.4;
  const double bd2 = w.b * w.d * w.d;
  double pt = 0, gamma = 0;
  pt_search(v, rc_near_zero(bd2) ? 0.0 : e.M / bd2, gamma0, &pt, &gamma);
  if (w.col == RC_LONG) {
    // The smaller of max(pt(M), 0.4 %) and pt(4/3 M).
    const double pt0 = std::max(pt, RC_PT_LONG_MIN), gamma_0 = gamma;
    pt_search(v, rc_near_zero(bd2) ? 0.0 : e.M * 4 / 3 / bd2, gamma0, &pt, &gamma);
    if (pt >= pt0) {
      pt = pt0;
      gamma = gamma_0;
    }
  }
  const double at = pt * w.b * w.d, ac = gamma * at;
  e.areq_top = e.m_neg ? ac : at;
  e.areq_bot = e.m_neg ? at : ac;
  return 0;
}

int hari_rc_bend_check(rc_pass& p, rc_beam_case& e) {
  const rc_beam_work& w = p.w;
  const int k = w.col == RC_LONG ? 0 : 1;
  const double at = e.m_neg ? e.a_bot : e.a_top, ac = e.m_neg ? e.a_top : e.a_bot;
  // Without tension bars the section carries no moment (γ taken as 0).
  e.gamma = rc_near_zero(at) ? 0.0 : std::min(ac / at, 1.0);
  const double bd = w.b * w.d, bd2 = bd * w.d;
  e.pt = rc_near_zero(bd) ? 0.0 : at / bd;
  rc_coef v;
  v.gamma = e.gamma;
  v.dc = w.dt;
  v.d = w.d;
  v.b = w.b;
  v.pt = e.pt;
  v.fc = p.mat.fc[k];
  v.ft = p.mat.ft[k];
  const double c1 = bend_coef_conc(v), c2 = bend_coef_steel(v), ca = std::min(c1, c2);
  const double m = w.col == RC_LONG && e.pt < RC_PT_LONG_MIN ? e.M * 4 / 3 : e.M;
  if (e.m_neg)
    e.ma_bot = ca * bd2;
  else
    e.ma_top = ca * bd2;
  if (rc_near_zero(bd2) || ca < m / bd2) {
    const uint8_t bit = gdaw_bend_bit(w.pos, e.m_neg);
    p.r.head.bend_ng |= bit;
    p.r.bend_ng_col[w.col] |= bit;
  }
  e.psi_top = static_cast<int16_t>(bar_perim_n(e.n_top1, e.size1) + bar_perim_n(e.n_top2, e.size2));
  e.psi_bot = static_cast<int16_t>(bar_perim_n(e.n_bot1, e.size1) + bar_perim_n(e.n_bot2, e.size2));
  return 0;
}

namespace {
// The column whose provided area of the face (1 top, 2 bottom) is the largest at pos.
int max_area_case(int face, int pos, const rc_beam_work& w) {
  int best = 0;
  for (int c = 1; c < RC_COLS; ++c) {
    const double a = face == 1 ? w.c[pos][c].a_top : w.c[pos][c].a_bot;
    const double b = face == 1 ? w.c[pos][best].a_top : w.c[pos][best].a_bot;
    if (a > b) best = c;
  }
  return best;
}
}  // namespace

int hari_rc_bending(rc_pass& p) {
  rc_beam_work& w = p.w;
  for (int pos = 0; pos < RC_POS; ++pos) {
    for (int col = 0; col < RC_COLS; ++col) {
      w.pos = static_cast<int16_t>(pos);
      w.col = static_cast<int16_t>(col);
      float& m = p.f.cm[pos][col];
      if (m == 0.0f) m = 0.00001f;
      rc_beam_case& e = w.c[pos][col];
      e.M = std::fabs(static_cast<double>(m)) * 100000;
      e.m_neg = m < 0 ? 1 : 0;
      hari_rc_bars_req(p, e);
      hari_rc_bend_check(p, e);
      if (e.m_neg) e.M = -e.M;
      e.ma_top2 = e.ma_top;
      e.ma_bot2 = e.ma_bot;
    }
    const rc_beam_case* c = w.c[pos];
    float* ma = p.r.ma[pos];
    ma[0] = static_cast<float>(c[0].ma_top / 100000);
    ma[1] = static_cast<float>(c[0].ma_bot / 100000);
    ma[2] = static_cast<float>(std::max(c[1].ma_top, c[2].ma_top) / 100000);
    ma[3] = static_cast<float>(std::max(c[1].ma_bot, c[2].ma_bot) / 100000);
    w.area_top[pos] = c[max_area_case(1, pos, w)].a_top;
    w.area_bot[pos] = c[max_area_case(2, pos, w)].a_bot;
  }
  return 0;
}
