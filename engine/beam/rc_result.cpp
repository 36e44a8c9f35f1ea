// The result record of a concrete beam's design pass, from the work record and the chosen
// force tables.
#include <algorithm>
#include <cmath>

#include "engine/beam/rc_beam.h"

namespace {

float f(double v) { return static_cast<float>(v); }

// A float as a truncated int16 (0 when it is not a number that fits).
int16_t trunc16(double v) {
  // The range test comes before the cast because converting a NaN or an out-of-range double to
  // int16_t is undefined. The bound is strict: 412.9 gives 412, 32766.9 gives 32766, 32767.0 gives
  // 0.
  return std::isfinite(v) && std::fabs(v) < 32767.0 ? static_cast<int16_t>(v) : int16_t{0};
}

// A count of 0 is stored as 2 legs. Odd values below 3, negative ones included, become 1; the rest
// pass unchanged.
int16_t stirrup_legs(int16_t n) {
  if (n == 0 || n == 2) return 2;
  if (n < 3 && n % 2 != 0) return 1;
  return n;
}

}  // namespace

// Reads r.mk as well as writing r, so the moments in mk must be filled before this call.
int hari_rc_result(rc_pass& p) {
  const rc_beam_work& w = p.w;
  kw_gdaw_rec& r = p.r;
  // The end lengths are scaled by a tenth to match w.L: a1 = 300, L = 500, a2 = 300 give a span of
  // 30 + 500 + 30 = 560 and a1_mid = 280.
  const double a1 = w.a1 / 10.0, a2 = w.a2 / 10.0;
  r.span = f(a1 + w.L + a2);
  r.clear_span = f(w.L);
  r.a1 = f(a1);
  r.a1_mid = f(a1 + w.L / 2);
  r.a1_l = f(a1 + w.L);
  for (int pos = 0; pos < RC_POS; ++pos) {
    r.b[pos] = f(w.b);
    r.D[pos] = f(w.D);
    r.d[pos] = f(w.d);
    r.j[pos] = f(w.j);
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
    r.second_row[pos][0] = w.row2_top[pos];
    r.second_row[pos][1] = w.row2_bot[pos];
    const rc_beam_case* c = w.c[pos];
    const float* m = p.f.cm[pos];
    const float* q = p.f.cq[pos];
    r.m_group[pos][0] = m[RC_LONG];
    r.m_group[pos][1] = r.mk[pos];
    r.m_group[pos][2] = m[RC_SNOW];
    // Only the larger magnitude is kept; the sign is lost.
    r.m_group[pos][3] = std::max(std::fabs(m[RC_LEFT]), std::fabs(m[RC_RIGHT]));
    r.q_group[pos][0] = q[RC_LONG];
    r.q_group[pos][1] = q[RC_LEFT] - q[RC_LONG];
    r.q_group[pos][2] = q[RC_SNOW];
    r.q_group[pos][3] = q[RC_LEFT];
    r.q_group[pos][4] = f(c[RC_LEFT].QD / 1000);
    r.q_group[pos][5] = f(c[RC_RIGHT].QD / 1000);
    for (int col = 0; col < RC_COLS; ++col) {
      r.m[pos][col] = m[col];
      r.q[pos][col] = q[col];
      // Without snow the snow column of qa is not written and keeps what the record already held.
      if (col != RC_SNOW || p.opt.snow != 0) r.qa[pos][col] = f(c[col].QA / 1000);
    }
    r.alpha[pos][0] = f(c[RC_LONG].alpha);
    r.alpha[pos][1] = f(c[RC_SNOW].alpha);
    r.alpha[pos][2] = f(c[RC_LEFT].alpha);
    r.alpha[pos][3] = f(c[RC_RIGHT].alpha);
    // Envelopes over the cases, face 0 top and face 1 bottom. Each maximum is taken separately, so
    // the values of one face may come from different cases.
    double areq[2] = {}, psi[2] = {}, ld[2] = {};
    int16_t n[2] = {};
    bool short_psi = false;
    for (const rc_beam_case& e : w.c[pos]) {
      areq[0] = std::max(areq[0], e.areq_top);
      areq[1] = std::max(areq[1], e.areq_bot);
      for (int face = 0; face < 2; ++face) {
        psi[face] = std::max(psi[face], static_cast<double>(e.psi_req[face]));
        ld[face] = std::max(ld[face], static_cast<double>(e.ld_req[face]));
        n[face] = std::max(n[face], e.n_req[face]);
      }
      short_psi = short_psi || e.psi_short;
    }
    // Bars and stirrups are taken from the long-term case alone; both faces share its two bar
    // sizes.
    const rc_beam_case& e0 = c[RC_LONG];
    const int16_t top[4] = {e0.n_top1, e0.size1, e0.n_top2, e0.size2};
    const int16_t bot[4] = {e0.n_bot1, e0.size1, e0.n_bot2, e0.size2};
    for (int i = 0; i < 4; ++i) {
      r.bars[pos][0][i] = top[i];
      r.bars[pos][1][i] = bot[i];
    }
    r.stirrups[pos][0] = stirrup_legs(e0.stp_legs);
    r.stirrups[pos][1] = e0.stp_size;
    r.stirrups[pos][2] = trunc16(e0.stp_pitch);
    for (int face = 0; face < 2; ++face) {
      r.a_req[pos][face] = f(areq[face]);
      r.psi_req[pos][face] = f(psi[face]);
      r.ld_req[pos][face] = trunc16(ld[face]);
      r.ld_req[pos][2 + face] = n[face];
    }
    r.pt_low[pos] = e0.pt < RC_PT_LONG_MIN ? 1 : 0;
    // The flag is raised by any position and not cleared here, so its starting value matters.
    if (p.opt.bond_check == 0 && short_psi) r.bond_ng = 1;
  }
  r.row_clear = f(w.row_clear);
  r.row_pitch = f(w.row_pitch);
  return 0;
}
