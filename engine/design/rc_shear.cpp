// Shear design and check of a concrete beam: stirrup ratio, end yield moments, design shear,
// shear-span factor, allowable shear by the allowable-stress or the ultimate-strength formula,
// the NG marks and the stirrup ratio a failing seismic column would need.
#include <algorithm>
#include <cmath>

#include "engine/design/rc_bars.h"
#include "engine/design/rc_design.h"

namespace {

constexpr double kToKNm = 1.0 / 100000;  // N·cm to kN·m

bool seismic(int col) { return col == RC_LEFT || col == RC_RIGHT; }
// Snow counts as short-term for the allowable stresses although it is not a seismic column.
bool short_term(int col) { return col != RC_LONG; }

// Outside the seismic columns the design shear is the calculated one. Seismic columns compare q2,
// from the end yield moments, with q3, from the amplified lateral shear; shear_choice picks one or
// the smaller.
void design_shear(rc_pass& p, rc_beam_case& e) {
  const rc_beam_work& w = p.w;
  const int col = w.col, pos = w.pos;
  if (!seismic(col)) {
    e.QD = e.Q;
    return;
  }
  // The sum is stored at position 0 only and serves all three positions, so hari_rc_yield has to
  // run before the first seismic column gets here.
  const double sum = w.c[0][col].my_sum;
  double F = rc_near_zero(w.L) ? 0.0 : sum / w.L;
  // The sway direction reverses the sign: with qo 50 kN and a yield shear of 120 kN, left gives
  // 170 and right 70.
  if (col == RC_RIGHT) F = -F;
  const double qo = pos == 0 ? p.opt.qo[0] * 1000
                    : pos == 1 ? (p.opt.qo[0] + p.opt.qo[1]) / 2 * 1000
                               : p.opt.qo[1] * 1000;
  const double q2 = std::fabs(qo + F);
  double qe = static_cast<double>(p.r.qk_max) * 1000;
  if (col == RC_RIGHT) qe = -qe;
  // With a factor of 1.5, a lateral shear of 80 kN and a long-term shear of 40 kN, left gives 160
  // and right |-120 + 40| = 80.
  const double q3 = std::fabs(p.opt.alpha3 * qe + static_cast<double>(p.f.cq[pos][RC_LONG]) * 1000);
  switch (p.opt.shear_choice) {
    case 0: e.QD = std::min(q2, q3); break;
    case 1: e.QD = q2; break;
    case 2: e.QD = q3; break;
    default: e.QD = 0; break;
  }
}

// The ultimate-strength bracket's concrete term at pt (ratio) and α.
double ult_conc(double Fc, double pt, double alpha) {
  if (rc_near_zero(alpha + 0.12)) return 0;
  // pt enters as a percentage, and the max keeps pow away from a negative base. Fc 2400, pt 0.01
  // and α 1 give 0.053 · 1 · 4200 / 1.12 = 198.75.
  return 0.053 * std::pow(std::max(100 * pt, 0.0), 0.23) * (Fc + 1800) / (alpha + 0.12);
}

}  // namespace

int hari_rc_yield(rc_pass& p) {
  rc_beam_work& w = p.w;
  const double k = 0.9 * p.mat.sigma_y * w.d;
  const double lt = k * w.area_top[0], lb = k * w.area_bot[0];
  const double rt = k * w.area_top[2], rb = k * w.area_bot[2];
  const double ms = p.opt.slab_bars ? 0.9 * p.opt.slab_sigma * p.opt.slab_area * w.d : 0.0;
  w.c[0][RC_LEFT].my_sum = lb + rt + ms;
  w.c[0][RC_RIGHT].my_sum = lt + rb + ms;
  kw_gdaw_rec& r = p.r;
  r.my[0] = static_cast<float>((lt + ms) * kToKNm);
  r.my[1] = static_cast<float>(lb * kToKNm);
  r.my[2] = static_cast<float>((rt + ms) * kToKNm);
  r.my[3] = static_cast<float>(rb * kToKNm);
  r.my_bare[0] = static_cast<float>(lt * kToKNm);
  r.my_bare[1] = static_cast<float>(lb * kToKNm);
  r.my_bare[2] = static_cast<float>(rt * kToKNm);
  r.my_bare[3] = static_cast<float>(rb * kToKNm);
  if (w.L > 0) {
    const double a1 = w.a1 / 10.0, a2 = w.a2 / 10.0;
    const double s1 = lb + rt, s2 = lt + rb;
    if (!rc_near_zero(s1)) {
      // Extends the face moment to the support centre along the line between both ends, without
      // slab bars. With lb 200 and rt 300 kN·m, a1 30 and L 500 cm: 500 · 30 / 500 + 200 = 230.
      r.node_my[1] = static_cast<float>((s1 * a1 / w.L + lb) * kToKNm);
      r.node_my[2] = static_cast<float>((s1 * a2 / w.L + rt) * kToKNm);
    }
    if (!rc_near_zero(s2)) {
      r.node_my[4] = static_cast<float>((s2 * a1 / w.L + lt) * kToKNm);
      r.node_my[7] = static_cast<float>((s2 * a2 / w.L + rb) * kToKNm);
    }
  } else {
    r.node_my[0] = static_cast<float>(lt * kToKNm);
    r.node_my[1] = static_cast<float>(lb * kToKNm);
    r.node_my[2] = static_cast<float>(rt * kToKNm);
    r.node_my[3] = static_cast<float>(rb * kToKNm);
  }
  return 0;
}

int hari_rc_alpha(rc_pass& p, rc_beam_case& e) {
  const rc_beam_work& w = p.w;
  const double qd = e.Q * w.d;
  const double mqd = rc_near_zero(qd) ? 0.0 : e.M / qd;
  if (w.col == RC_SNOW) {
    e.alpha = 1;
    return 0;
  }
  if (w.col == RC_LONG || p.opt.shear_formula == 1) {
    // M/(Q·d) of 1 gives 2 and of 3 gives 1.
    e.alpha = rc_near_zero(qd) ? 2.0 : std::clamp(4 / (mqd + 1), 1.0, 2.0);
    return 0;
  }
  // Zero shear needs its own case here: mqd was set to 0, which the clamp would turn into 1, not
  // the upper limit 3.
  e.alpha = rc_near_zero(qd) ? 3.0 : std::clamp(mqd, 1.0, 3.0);
  p.r.head.ultimate = 1;
  return 1;
}

int hari_rc_shear_allow(rc_pass& p, rc_beam_case& e) {
  const rc_beam_work& w = p.w;
  const int k = short_term(w.col) ? 1 : 0;
  // The limits, stored in percent, act on a local copy, so e.pw keeps the provided ratio. The
  // return value tells the caller whether it was cut (1) or raised (2).
  double pw = e.pw;
  int res = 0;
  if (pw > p.opt.pw_max / 100) {
    pw = p.opt.pw_max / 100;
    res = 1;
  }
  if (pw < p.opt.pw_min / 100) {
    pw = p.opt.pw_min / 100;
    res = 2;
  }
  if (w.col == RC_LONG || p.opt.shear_formula == 1) {
    // The stirrup term vanishes at a ratio of 0.002.
    e.QA = w.b * w.j * (e.alpha * p.mat.fs[k] + 0.5 * p.mat.wft[k] * (pw - 0.002));
  } else {
    e.QA = (ult_conc(p.mat.Fc, e.pt, e.alpha) + 8.5 * std::sqrt(std::max(pw * p.mat.sigma_wy, 0.0))) *
           w.b * w.j;
  }
  return res;
}

int hari_rc_shear(rc_pass& p) {
  rc_beam_work& w = p.w;
  for (int pos = 0; pos < RC_POS; ++pos)
    for (int col = 0; col < RC_COLS; ++col) {
      // The helpers find their column and position through w, so both are set before any call.
      w.pos = static_cast<int16_t>(pos);
      w.col = static_cast<int16_t>(col);
      rc_beam_case& e = w.c[pos][col];
      const double q = p.f.cq[pos][col], m = p.f.cm[pos][col];
      e.Q = std::fabs(q) * 1000;
      e.q_neg = q < 0 ? 1 : 0;
      e.M = std::fabs(m) * 100000;
      e.m_neg = m < 0 ? 1 : 0;
      // The entry's shear set-up.
      const double aw = bar_area_n(e.stp_legs, e.stp_size);
      p.r.head.zero_22 = 0;
      if (!rc_near_zero(w.bt)) {
        e.pt2 = (e.m_neg ? e.a_bot : e.a_top) / (w.bt * w.d);
        // Runs once per beam, at the first seismic entry, ahead of design_shear which needs its
        // sums.
        if (pos == 0 && col == RC_LEFT) hari_rc_yield(p);
        design_shear(p, e);
        // α has to be known before hari_rc_shear_allow uses it below.
        hari_rc_alpha(p, e);
        // No stirrup spacing: no stirrup ratio (and no shear check).
        e.pw = rc_near_zero(e.stp_pitch) || rc_near_zero(w.b) ? 0.0 : 10 * aw / (w.b * e.stp_pitch);
      }
      const int a = hari_rc_shear_allow(p, e);
      if (a == 1) p.r.head.pw_max_cut = 1;
      if (a == 2) p.r.head.pw_min_raised = 1;
    }
  return 0;
}

// Solves the allowable-shear formula for the stirrup ratio at which it equals QD, never below
// 0.002.
double hari_rc_pw_req(rc_pass& p, const rc_beam_case& e) {
  const rc_beam_work& w = p.w;
  const double bj = w.b * w.j;
  double pwn = 0;
  if (p.opt.shear_formula == 1) {
    const double h = 0.5 * p.mat.wft[1];
    // With QD/bj 200, fs·α 180 and h 10000 the result is 20 / 10000 + 0.002 = 0.004.
    if (!rc_near_zero(bj) && !rc_near_zero(h)) pwn = (e.QD / bj - p.mat.fs[1] * e.alpha) / h + 0.002;
  } else {
    const double c = ult_conc(p.mat.Fc, e.pt2, e.alpha);
    const double x = rc_near_zero(bj) ? 0.0 : std::pow((e.QD / bj - c) / 8.5, 2);
    pwn = rc_near_zero(p.mat.sigma_wy) ? 0.0 : x / p.mat.sigma_wy;
  }
  return std::max(pwn, 0.002);
}

// Compares the QD and QA left by hari_rc_shear, so it runs after it. Entries without a stirrup
// pitch are passed over unmarked.
int hari_rc_shear_check(rc_pass& p) {
  rc_beam_work& w = p.w;
  for (int pos = 0; pos < RC_POS; ++pos) {
    double pwn[RC_COLS] = {};
    for (int col = 0; col < RC_COLS; ++col) {
      w.pos = static_cast<int16_t>(pos);
      w.col = static_cast<int16_t>(col);
      rc_beam_case& e = w.c[pos][col];
      if (!(e.stp_pitch > 0)) continue;
      e.QA = std::fabs(e.QA);
      e.QD = std::fabs(e.QD);
      if (e.QD > e.QA) {
        e.shear_ng = 1;
        // One bit per position: failures at positions 0 and 2 leave the mask at 5.
        const uint8_t bit = static_cast<uint8_t>(1u << pos);
        p.r.head.shear_ng |= bit;
        p.r.shear_ng_col[col] |= bit;
        if (seismic(col)) pwn[col] = hari_rc_pw_req(p, e);
      }
    }
    // In percent, the larger of both sway directions; 0 when neither fails.
    p.r.pw_req[pos] = static_cast<float>(100 * std::max(pwn[RC_LEFT], pwn[RC_RIGHT]));
  }
  return 0;
}
