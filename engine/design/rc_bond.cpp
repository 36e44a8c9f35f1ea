// Bond checks of a concrete beam: the bar perimeter the design shear needs (with the
// development length and bar count a shortfall asks for), and the flexural and mean bond
// stresses of the tension bars against the allowable bond stress.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/recfile/recfile.h"
#include "engine/design/rc_bars.h"
#include "engine/design/rc_design.h"

namespace {

void bond_perim(rc_pass& p, rc_beam_case& e) {
  const rc_beam_work& w = p.w;
  const int k = w.col == RC_LONG ? 0 : 1;
  const double q = std::fabs(e.QD), j = w.j;
  e.psi_short = 0;
  for (int face = 0; face < 2; ++face) {
    const double fa = p.mat.fa[k][face];
    const double psin = rc_near_zero(fa * j) ? 0.0 : q / (fa * j);
    const double psi = face == 0 ? e.psi_top : e.psi_bot;
    e.psi_req[face] = static_cast<float>(psin);
    e.ld_req[face] = 0;
    e.n_req[face] = 0;
    if (psin > psi) {
      e.psi_short = 1;
      const double a = face == 0 ? e.a_top : e.a_bot;
      const double den = 0.8 * fa * psi;
      e.ld_req[face] = static_cast<float>((rc_near_zero(den) ? 0.0 : p.mat.ft[k] * a / den) + std::min(j, 50.0));
      const int16_t one = bar_perim_n(1, e.size1);
      // The count is bounded to what the record holds (psin is finite: fa·j is not zero).
      if (one != 0) e.n_req[face] = static_cast<int16_t>(std::min(psin / one, 32766.0)) + 1;
    }
  }
}

}  // namespace

int hari_rc_bond(rc_pass& p) {
  rc_beam_work& w = p.w;
  for (int pos = 0; pos < RC_POS; ++pos) {
    int16_t top = 0, bot = 0;
    for (const rc_beam_case& e : w.c[pos]) {
      top = std::max(top, e.psi_top);
      bot = std::max(bot, e.psi_bot);
    }
    for (rc_beam_case& e : w.c[pos]) {
      e.psi_top = top;
      e.psi_bot = bot;
    }
  }
  for (int pos = 0; pos < RC_POS; ++pos)
    for (int col = 0; col < RC_COLS; ++col) {
      if (col == RC_SNOW && p.opt.snow == 0) continue;
      w.pos = static_cast<int16_t>(pos);
      w.col = static_cast<int16_t>(col);
      bond_perim(p, w.c[pos][col]);
    }
  return 0;
}

int hari_rc_bond_stress(rc_pass& p) {
  rc_beam_work& w = p.w;
  kw_gdaw_rec& r = p.r;
  const double bj = w.b * w.j;
  for (int pos = 0; pos < RC_POS; ++pos) {
    w.pos = static_cast<int16_t>(pos);
    const rc_beam_case* c = w.c[pos];
    bool crack = false;
    for (int col = RC_LEFT; col <= RC_RIGHT; ++col) {
      const rc_beam_case& e = c[col];
      const double q = std::fabs(e.Q), qd = q * w.d;
      if (p.opt.crack_test != 1 && p.mat.fs[1] * e.alpha * bj < q) crack = true;
      if (p.opt.crack_test != 0 && !rc_near_zero(qd)) {
        const double qc = 0.065 * RC_KC * (p.mat.Fc / 100 + 50) / (std::fabs(e.M) / qd + 1.7) * bj * 100;
        if (qc < q) crack = true;
      }
    }
    const double ld = crack ? (w.L + w.d) / 2 : w.L / 2;
    r.crack[pos] = crack ? 1 : 0;
    r.ld[pos] = static_cast<float>(ld);
    for (int k = 0; k < 2; ++k) {
      const double q = k == 0 ? std::fabs(c[RC_LONG].Q) : std::max(c[RC_LEFT].QD, c[RC_RIGHT].QD);
      const double st = p.mat.ft[k];
      for (int face = 0; face < 2; ++face) {
        const rc_beam_case& e0 = c[RC_LONG];
        const int psi = face == 0 ? bar_perim_n(e0.n_top1, e0.size1) + bar_perim_n(e0.n_top2, e0.size2)
                                  : bar_perim_n(e0.n_bot1, e0.size1) + bar_perim_n(e0.n_bot2, e0.size2);
        const double fa = p.mat.fa[k][face] / 100;
        const double j = face == 0 ? w.j_top : w.j, d = face == 0 ? w.d_top : w.d;
        const double bond_len = ld - (crack ? d : 0.0);
        float* tau = r.tau[pos][k][face];
        uint8_t* ng = r.tau_ng[pos][k][face];
        r.fa[k][face] = static_cast<float>(fa);
        // A face without bars, or without a bond length, cannot be checked: it fails, with
        // its stress left 0.
        if (psi == 0 || rc_near_zero(j)) {
          ng[0] = 1;
          comp_logf("bond: no bars to carry the shear (%d,%d,%d) pos %d face %d\n", w.x, w.y, w.level, pos, face);
        } else {
          tau[0] = static_cast<float>(q / (psi * 10.0 * j * 10.0));
          ng[0] = tau[0] > fa ? 1 : 0;
        }
        if (!(bond_len > 0.00001)) {
          ng[1] = 1;
          comp_logf("bond: no bond length (%d,%d,%d) pos %d face %d\n", w.x, w.y, w.level, pos, face);
        } else {
          tau[1] = static_cast<float>((st / 100 * e0.size1) / (4 * bond_len * 10));
          ng[1] = tau[1] > 0.8 * fa ? 1 : 0;
        }
        if (p.opt.bond_check != 0 && (ng[0] || ng[1])) r.head.bond_ng = 1;
      }
    }
  }
  return 0;
}
