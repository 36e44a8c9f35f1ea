// Design forces of a concrete beam: the stress increase factors, the loads of a wall pier
// standing on the beam, and the moments and shears of the three positions in the four load
// columns, each position taking the lateral case (seismic or wind) that governs it.
#include <cmath>
#include <initializer_list>

#include "engine/design/rc_design.h"

namespace {

// Word w of a girder-force record (20 floats: ML, MC, MR, QL, QR by component).
float& word(kw_fog_rec& f, int w) {
  float* g[5] = {f.ML, f.MC, f.MR, f.QL, f.QR};
  return g[w / 4][w % 4];
}
float wv(const kw_fog_rec& f, int w) {
  const float* g[5] = {f.ML, f.MC, f.MR, f.QL, f.QR};
  return g[w / 4][w % 4];
}

// Fixed-end moments and reactions of a point load P at a on a span l (b = l - a): left
// moment -P a b²/l², right P a² b/l², reactions -P b/l (left) and P a/l (right).
void add_point(double P, double a, double l, double out[4]) {
  if (!(l > 0)) return;
  const double b = l - a;
  out[0] += -P * a * b * b / (l * l);
  out[1] += P * a * a * b / (l * l);
  out[2] += -P * b / l;
  out[3] += P * a / l;
}

}  // namespace

void rc_owari_apply(kw_fog_rec& f, const o_wari_rec& row, int dir) {
  const int d = dir ? 1 : 0;
  for (int w : {0, 4, 8}) word(f, w) *= row.beam[0 + d];
  for (int w : {2, 10}) word(f, w) *= row.beam[4 + d];
  for (int w : {12, 16}) word(f, w) *= row.beam[2 + d];
  for (int w : {14, 18}) word(f, w) *= row.beam[6 + d];
}

int hari_rc_upper_loads(kw_fog_rec& seismic, kw_fog_rec& wind, const wt_elm_rec& beam,
                        const wt_elm_rec& pier, const kw_fow_rec& fow, const kw_fow_rec& wfow,
                        const kw_mow_rec& mow) {
  const double a1 = beam.end_left / 1000.0, a2 = beam.end_right / 1000.0;
  const double left = beam.wza[WZ_LU][0];
  const double l = (beam.wza[WZ_RU][0] - left) / 1000.0 + a1 + a2;
  const double at1 = (pier.wza[WZ_LD][0] - left) / 1000.0 + a1;
  const double at2 = (pier.wza[WZ_RD][0] - left) / 1000.0 + a1;
  struct lateral_case {
    kw_fog_rec* rec;
    double n, end1, end2;
  } cases[2] = {{&seismic, fow.N[FC_HORIZONTAL], mow.slot[SE_SEISMIC].v[MOW_T_NEG],
                 mow.slot[SE_SEISMIC].v[MOW_T_POS]},
                {&wind, wfow.N[FC_HORIZONTAL], mow.slot[SE_WIND].v[MOW_T_NEG],
                 mow.slot[SE_WIND].v[MOW_T_POS]}};
  for (const lateral_case& c : cases) {
    double s[4] = {};
    add_point(c.n / 2 - c.end1 / 1000, at1, l, s);
    add_point(c.n / 2 + c.end2 / 1000, at2, l, s);
    word(*c.rec, 2) += static_cast<float>(s[0]);
    word(*c.rec, 10) += static_cast<float>(s[1]);
    word(*c.rec, 14) += static_cast<float>(s[2]);
    word(*c.rec, 18) += static_cast<float>(s[3]);
  }
  return 0;
}

int hari_rc_forces(rc_pass& p, const kw_fog_rec& seismic, const kw_fog_rec& wind) {
  rc_force_tables& t = p.f;
  t = rc_force_tables{};
  const rc_design_opts& o = p.opt;
  const double a1 = p.w.a1 / 10.0, a2 = p.w.a2 / 10.0, L = p.w.L, l = a1 + L + a2;
  const kw_fog_rec* recs[2] = {&seismic, &wind};
  for (int c = 0; c < 2; ++c) {
    auto w = [&](int i) { return static_cast<double>(wv(*recs[c], i)); };
    // The snow share of the lateral case: with the earthquake (c 0) or with the wind (c 1).
    const double sx = c == 0 ? o.sE : o.sW;
    // The lateral moment runs linearly from -w2 at the left support centre to w10 at the right.
    const double S = w(2) + w(10);
    const double FL = l > 0 ? S * a1 / l - w(2) : -w(2);
    const double FR = l > 0 ? S * (a1 + L) / l - w(2) : w(10);
    const double FC = (FL + FR) / 2;
    t.face[c][0] = static_cast<float>(FL);
    t.face[c][1] = static_cast<float>(FC);
    t.face[c][2] = static_cast<float>(FR);
    t.qmax[c] = static_cast<float>(std::fmax(std::fabs(w(14)), std::fabs(w(18))));
    const double d80 = (w(8) - w(0)) / 2;
    double m[RC_POS][RC_COLS] = {
        {-(o.sL * w(1) + o.kL * w(0)), FL - w(0) - sx * w(1), -FL - w(0) - sx * w(1), 0},
        {-(o.sL * w(5) + w(4) + d80 - o.kC * d80), FC - w(4) - sx * w(5), -FC - w(4) - sx * w(5), 0},
        {o.sL * w(9) + o.kL * w(8), FR + w(8) + sx * w(9), -FR + w(8) + sx * w(9), 0}};
    const double ql = o.sL * w(13) + w(12), qr = o.sL * w(17) + w(16);
    const double se_mid = sx * (w(13) + w(17)) / 2;
    double q[RC_POS][RC_COLS] = {
        {ql, w(12) + w(14) + sx * w(13), w(12) - w(14) + sx * w(13), 0},
        {(ql + qr) / 2, (w(12) + w(16) + w(14) + w(18)) / 2 + se_mid,
         (w(12) + w(16) - w(14) - w(18)) / 2 + se_mid, 0},
        {qr, w(16) + w(18) + sx * w(17), w(16) - w(18) + sx * w(17), 0}};
    if (o.snow != 0) {
      m[0][3] = -(o.sS * w(1) + w(0));
      m[1][3] = -(o.sS * w(5) + w(4));
      m[2][3] = o.sS * w(9) + w(8);
      const double sl = o.sS * w(13) + w(12), sr = o.sS * w(17) + w(16);
      q[0][3] = sl;
      q[1][3] = (sl + sr) / 2;
      q[2][3] = sr;
    }
    for (int pos = 0; pos < RC_POS; ++pos)
      for (int col = 0; col < RC_COLS; ++col) {
        t.m[c][pos][col] = static_cast<float>(m[pos][col]);
        t.q[c][pos][col] = static_cast<float>(q[pos][col]);
      }
  }
  kw_gdaw_rec& r = p.r;
  for (int pos = 0; pos < RC_POS; ++pos) {
    // Equal lateral values choose the wind case.
    const int cm = std::fabs(t.face[1][pos]) >= std::fabs(t.face[0][pos]) ? 1 : 0;
    const int cq = std::fabs(t.q[1][pos][1] - t.q[1][pos][0]) >= std::fabs(t.q[0][pos][1] - t.q[0][pos][0]) ? 1 : 0;
    t.case_m[pos] = cm;
    t.case_q[pos] = cq;
    for (int col = 0; col < RC_COLS; ++col) {
      t.cm[pos][col] = t.m[cm][pos][col];
      t.cq[pos][col] = t.q[cq][pos][col];
    }
    r.mk[pos] = t.face[cm][pos];
    for (int c = 0; c < 2; ++c) {
      r.mk_case[pos][c] = t.face[c][pos];
      r.qk_case[pos][c] = t.q[c][pos][1] - t.q[c][pos][0];
    }
  }
  r.qk_max = t.qmax[t.case_q[2]];
  return 0;
}
