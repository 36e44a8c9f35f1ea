// The result record of a concrete beam's design pass, from the work record and the chosen
// force tables.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/design/rc_design.h"

namespace {

float f(double v) { return static_cast<float>(v); }

// An unset count (0) is taken as two legs; 3 and 4 pass unchanged.
int16_t stirrup_legs(int16_t n) {
  if (n == 0 || n == 2) return 2;
  if (n < 3 && n % 2 != 0) return 1;
  return n;
}

}  // namespace

// Truncates toward zero, so 32766.9 gives 32766. NaN, infinity and magnitudes from 32767 up give
// 0, because converting them to int16_t would be undefined or out of range.
int16_t rc_trunc16(double v) {
  return std::isfinite(v) && std::fabs(v) < 32767.0 ? static_cast<int16_t>(v) : int16_t{0};
}

// Takes the envelope of the four load columns for one position: each face keeps its largest
// required area, perimeter, development length and bar count, and these maxima may come from
// different columns.
rc_pos_result rc_result_pos(const rc_pass& p, int pos) {
  rc_pos_result k;
  const rc_beam_case* c = p.w.c[pos];
  double areq[2] = {}, psi[2] = {}, ld[2] = {};
  int16_t n[2] = {};
  for (int col = 0; col < RC_COLS; ++col) {
    const rc_beam_case& e = c[col];
    const double a[2] = {e.areq_top, e.areq_bot};
    for (int face = 0; face < 2; ++face) {
      // The strict comparison lets the earliest column win a tie. A face that needs no steel
      // leaves its column index at the initial value.
      if (a[face] > areq[face]) {
        areq[face] = a[face];
        k.a_req_col[face] = static_cast<uint8_t>(col);
      }
      psi[face] = std::max(psi[face], static_cast<double>(e.psi_req[face]));
      ld[face] = std::max(ld[face], static_cast<double>(e.ld_req[face]));
      n[face] = std::max(n[face], e.n_req[face]);
    }
    k.short_psi = k.short_psi || e.psi_short;
  }
  // Bars and stirrups are read from the long-term column alone, since hari_rc_setup writes the
  // same ones into every column of a position.
  const rc_beam_case& e0 = c[RC_LONG];
  const int16_t bars[2][4] = {{e0.n_top1, e0.size1, e0.n_top2, e0.size2},
                              {e0.n_bot1, e0.size1, e0.n_bot2, e0.size2}};
  std::memcpy(k.bars, bars, sizeof bars);
  k.stirrups[0] = stirrup_legs(e0.stp_legs);
  k.stirrups[1] = e0.stp_size;
  k.stirrups[2] = rc_trunc16(e0.stp_pitch);
  for (int face = 0; face < 2; ++face) {
    k.a_req[face] = f(areq[face]);
    k.psi_req[face] = f(psi[face]);
    k.ld_req[face] = rc_trunc16(ld[face]);
    // Slots 0 and 1 hold the lengths of the two faces, slots 2 and 3 their bar counts.
    k.ld_req[2 + face] = n[face];
  }
  k.pt_low = e0.pt < RC_PT_LONG_MIN ? 1 : 0;
  // N to kN; the snow entry is filled only when a snow case is in use.
  for (int col = 0; col < RC_COLS; ++col)
    if (col != RC_SNOW || p.opt.snow != 0) k.qa[col] = f(c[col].QA / 1000);
  k.alpha[0] = f(c[RC_LONG].alpha);
  k.alpha[1] = f(c[RC_SNOW].alpha);
  k.alpha[2] = f(c[RC_LEFT].alpha);
  k.alpha[3] = f(c[RC_RIGHT].alpha);
  return k;
}

// Reads the chosen tables and r.mk, so hari_rc_forces has to run before it.
int hari_rc_result(rc_pass& p) {
  const rc_beam_work& w = p.w;
  kw_gdaw_rec& r = p.r;
  rc_section_store(r, w);
  for (int pos = 0; pos < RC_POS; ++pos) {
    r.d_top[pos] = f(w.d_top);
    r.j_top[pos] = f(w.j_top);
    r.d_bot1[pos] = f(w.d_bot1);
    r.j_bot1[pos] = f(w.j_bot1);
    r.d_bot2[pos] = f(w.d_bot2);
    r.j_bot2[pos] = f(w.j_bot2);
    r.d_top1[pos] = f(w.d_top1);
    r.j_top1[pos] = f(w.j_top1);
    r.d_top2[pos] = f(w.d_top2);
    r.j_top2[pos] = f(w.j_top2);
    const rc_beam_case* c = w.c[pos];
    const float* m = p.f.cm[pos];
    const float* q = p.f.cq[pos];
    r.m_group[pos][0] = m[RC_LONG];
    r.m_group[pos][1] = r.mk[pos];
    r.m_group[pos][2] = m[RC_SNOW];
    r.m_group[pos][3] = std::max(std::fabs(m[RC_LEFT]), std::fabs(m[RC_RIGHT]));
    r.q_group[pos][0] = q[RC_LONG];
    // At the left position this is w14 + (sx - sL)·w13, the lateral shear alone only where both
    // snow shares agree.
    r.q_group[pos][1] = q[RC_LEFT] - q[RC_LONG];
    r.q_group[pos][2] = q[RC_SNOW];
    r.q_group[pos][3] = q[RC_LEFT];
    r.q_group[pos][4] = f(c[RC_LEFT].QD / 1000);
    r.q_group[pos][5] = f(c[RC_RIGHT].QD / 1000);
    for (int col = 0; col < RC_COLS; ++col) {
      r.m[pos][col] = m[col];
      r.q[pos][col] = q[col];
    }
    const rc_pos_result k = rc_result_pos(p, pos);
    rc_pos_store(r, pos, k);
    // One position short of perimeter marks the whole beam.
    if (p.opt.bond_check == 0 && k.short_psi) r.head.bond_ng = 1;
  }
  return 0;
}
