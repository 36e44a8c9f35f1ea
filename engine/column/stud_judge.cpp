// Design forces of one wall element (the force table in seven load columns, shear stresses)
// and its judgement: studs, end studs beside openings, bearing, snow and capacity cases,
// out-of-plane wind, and the wall-end hardware codes, NG counts and errors; columns and CLT
// walls in their own forms. Fills the KW_CD2X4 record.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/recfile/recfile.h"
#include "engine/column/stud_work.h"
#include "engine/design/combos.h"
#include "engine/wallframe/frame_lines.h"

namespace {

bool nz(double x) { return !(std::fabs(x) <= 0.00001); }
float fl(double v) { return std::isfinite(v) ? static_cast<float>(v) : 0.0f; }
// a / b, 0 when b is not above 0.0001.
double ratio(double a, double b) { return b > 0.0001 ? a / b : 0.0; }

// The factors of the judgement's snow cases: s2 of the short-term snow G+P+S, s1 of the
// long-term snow G+P+0.7S (checked in a multi-snow area only).
struct snow_f {
  int kind = 0;
  double s1 = 0, s2 = 0;
};
snow_f snow_factors() {
  const snows_rec& s = stud_st().snows;
  return snow_f{s.kind, s.f_long, s.f_short};
}

// One lateral column of the force table from a force record, sense +1 or -1, with the snow
// share a of its load combination. The axial force of the record's long-term part holds the
// long-term snow's share of a multi-snow area (lc.held), the moments and shears none.
void lateral_column(stud_work& w, int col, kw_fow_rec& F, double sense, const load_combos& lc, load_combo c) {
  const double a = lc.snow[c];
  double (&t)[7][SF_COLUMNS] = w.ft;
  t[0][col] = F.N[0] + lc.on_total(c) * F.N[1];
  t[1][col] = -F.M_top[0] - sense * F.M_top[2] - a * F.M_top[1];
  t[2][col] = -F.M_mid[0] - sense * F.M_mid[2] - a * F.M_mid[1];
  t[3][col] = F.M_btm[0] + sense * F.M_btm[2] + a * F.M_btm[1];
  t[4][col] = F.Q_top[0] + sense * F.Q_top[2] + a * F.Q_top[1];
  t[6][col] = F.Q_btm[0] + sense * F.Q_btm[2] + a * F.Q_btm[1];
  t[5][col] = (t[4][col] + t[6][col]) / 2.0;
}

double larger_mag(double a, double b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

// End-stud capacity of a side group of w studs with the plate ratio r, from the capacity x of
// one stud: half the end plies at full strength, the rest at the plate's.
double e_form(double x, double w, double ne, double r) {
  return w > 0 ? (x * ne / 2.0 + x * r * (w - ne / 2.0)) / w : 0.0;
}

}  // namespace

int tatewaku_force(stud_work& w, int index, int count, const wt_elm_rec* elems) {
  float* v = &w.fow.N[0];
  for (int i = 0; i < 24; ++i) v[i] += 1e-9f;
  const load_combos lc = load_combos_of(stud_st().snows);
  kw_fow_rec& F = w.fow;
  double (&t)[7][SF_COLUMNS] = w.ft;
  // A vertical column: the axial force n x S over G + P (the record's long-term axial force
  // holds lc.held x S), the moments and shears m x S over theirs.
  auto vertical = [&](int col, double n, double m) {
    t[0][col] = F.N[0] + n * F.N[1];
    t[1][col] = -(F.M_top[0] + m * F.M_top[1]);
    t[2][col] = -(F.M_mid[0] + m * F.M_mid[1]);
    t[3][col] = F.M_btm[0] + m * F.M_btm[1];
    t[4][col] = F.Q_top[0] + m * F.Q_top[1];
    t[6][col] = F.Q_btm[0] + m * F.Q_btm[1];
    t[5][col] = (t[4][col] + t[6][col]) / 2.0;
  };
  // The long-term column: the axial force of G + P, which the judgement takes the snow cases
  // from; its moments and shears with the long-term snow of a multi-snow area.
  vertical(SF_LONG, lc.on_total(CB_LONG), lc.snow[CB_LONG_SNOW]);
  if (lc.has[CB_SNOW]) vertical(SF_SNOW, lc.on_total(CB_SNOW), lc.snow[CB_SNOW]);
  w.n_snow = F.N[1];
  if (w.ns > 0) {
    w.n_stud = t[0][SF_LONG] / w.ns;
    w.n_snow_stud = F.N[1] / w.ns;
  }
  // The wind columns take the wind with the snow of a multi-snow area, which governs the studs'
  // compression; the wind without snow, which governs uplift, is the wall-end forces' own case.
  const load_combo wind = lc.multi() ? CB_WIND_SNOW : CB_WIND;
  lateral_column(w, SF_SEIS_P, F, 1.0, lc, CB_SEISMIC);
  lateral_column(w, SF_SEIS_N, F, -1.0, lc, CB_SEISMIC);
  lateral_column(w, SF_WIND_P, w.wfow, 1.0, lc, wind);
  lateral_column(w, SF_WIND_N, w.wfow, -1.0, lc, wind);
  const double s4[4] = {-F.M_top[2], -F.M_mid[2], F.M_btm[2], larger_mag(F.Q_top[2], F.Q_btm[2])};
  const kw_fow_rec& W = w.wfow;
  const double w4[4] = {-W.M_top[2], -W.M_mid[2], W.M_btm[2], larger_mag(W.Q_top[2], W.Q_btm[2])};
  std::copy(s4, s4 + 4, w.seis4);
  std::copy(w4, w4 + 4, w.wind4);
  w.end_factor = F.pier_above;
  // Side beams move the node moments to the beam faces.
  int l = 0, r = 0;
  const int found = w.line ? w.line->side_beams(index, &l, &r) : wt_side_beam_find(elems, count, index, &l, &r);
  if (found & 3) {
    double h = 0;
    if ((found & 1) && l >= 0 && l < count) h = std::max(h, static_cast<double>(elems[l].h_right));
    if ((found & 2) && r >= 0 && r < count) h = std::max(h, static_cast<double>(elems[r].h_left));
    const double e1 = w.e->drop_top, e2 = w.e->drop_bottom;
    for (int col : {SF_SEIS_P, SF_SEIS_N, SF_WIND_P, SF_WIND_N}) {
      t[1][col] -= (h - e1) * t[4][col] / 1000.0;
      t[3][col] += e2 * t[6][col] / 1000.0;
    }
  }
  // The orthogonal walls' contributions are taken when the option is on (this check reads none).
  double orth_sum = 0, orth_m[2], orth_a[3];
  if (stud_st().cdk.orth_walls) wcd_orth_walls(*w.e, w.jt, &orth_sum, orth_m, orth_a);
  const wt_elm_rec& e = *w.e;
  const double h = (e.h_left + e.h_right) / 2.0;
  w.heights[0] = h / 1000.0;
  w.heights[1] = w.heights[2] = e.opening_h / 1000.0;
  w.heights[3] = (h - e.drop_bottom - e.sill_h - e.opening_h) / 1000.0;
  w.heights[4] = (e.drop_bottom + e.sill_h) / 1000.0;
  return 0;
}

int tatewaku_tau(stud_work& w) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      const double tl = w.tset[0] * w.L;
      w.tau[r][c] = nz(tl) ? std::fabs(w.ft[4 + r][c]) * 1000.0 / tl : 0.0;
      w.tau_over[r][c] = static_cast<float>(w.tau[r][c]) > static_cast<float>(w.al.lng[3]) ? 1 : 0;
    }
  return 0;
}

bool stud_bolt_type(int16_t kana) {
  wk_kana_rec k{};
  return kana > 0 && stud_list(WF_WK_KANA, kana, k) && k.tie_rod != 0;
}

namespace {

void fill(stud_work& w, kw_cd2x4_rec& r, double studs) {
  const wt_elm_rec& e = *w.e;
  r.storey = e.level;
  r.line = e.line;
  r.number = e.member;
  r.dir = static_cast<uint8_t>(w.dir);
  for (int i = 0; i < 4; ++i) {
    r.seismic[i] = fl(w.seis4[i]);
    r.wind[i] = fl(w.wind4[i]);
  }
  r.end_factor = fl(w.end_factor);
  for (int i = 0; i < 5; ++i) r.heights[i] = fl(w.heights[i]);
  for (int i = 0; i < 3; ++i) {
    r.thick[i][0] = fl(w.tset[i]);
    r.length[i][0] = fl(w.Lset[i]);
    for (int c = 0; c < SF_COLUMNS; ++c) {
      r.force_m[i][c] = fl(w.ft[1 + i][c]);
      r.force_q[i][c] = fl(w.ft[4 + i][c]);
    }
    for (int c = 0; c < 4; ++c) {
      r.tau[i][c] = fl(w.tau[i][c]);
      r.tau_over[i][c] = w.tau_over[i][c];
    }
  }
  r.exterior = w.exterior ? 1 : 0;
  std::memcpy(r.size_name, w.size_name, 8);
  std::memcpy(r.grade_name, w.grade_name, 8);
  r.clt = w.clt ? 1 : 0;
  r.connector = w.conn;
  r.corner_connector = w.corner;
  r.wklist = w.wklist;
  for (int i = 0; i < 2; ++i) {
    r.hold_down[i] = w.hold[i];
    r.anchors[i] = w.anchors[i];
    r.anchor_dia[i] = w.dia[i];
    r.hd_cap[i] = fl(w.hd_cap[i]);
    r.bolt_f[i] = fl(w.bolt_f[i]);
    r.bolt_pt[i] = fl(w.pt[i]);
    r.beam_len[i] = fl(w.beam_len[i]);
    r.med_m[i] = i == 0 ? 1.6f : 1.43f;
    r.med_fc[i] = fl(w.al.med[i][0]);
    r.med_ft[i] = fl(w.al.med[i][1]);
    r.med_fb[i] = fl(w.al.med[i][2]);
    r.med_fs[i] = fl(w.al.med[i][3]);
    r.med_fv[i] = fl(w.al.med[i][4]);
    r.med_na[i] = fl(w.med_na[i]);
    r.med_nb[i] = fl(w.med_nb[i]);
    r.na[i] = fl(w.na[i]);
    r.nb[i] = fl(w.nb[i]);
    r.fv[i] = fl(w.al.fv[i]);
    r.fc_plain[i] = fl(w.al.plain[i]);
    r.clt_clist[i] = w.clist[i];
    for (int k = 0; k < STUD_CASES; ++k) {
      r.anchor_req[k][i] = w.anchor_req[k][i];
      r.yield_req[k][i] = w.yield_req[k][i];
      r.tie_req[k][i] = w.ties[k][i];
      r.nt[k][i] = fl(w.nt[k][i]);
      r.nc[k][i] = fl(w.nc[k][i]);
    }
  }
  for (int i = 0; i < 4; ++i) r.tie_cap[i] = fl(w.tie_cap[i]);
  r.oop_nails = w.nails;
  r.force_rec = static_cast<int16_t>(w.force_rec);
  r.spacing_mm = static_cast<int16_t>(std::trunc(w.s * 10.0));
  r.n_long = fl(w.ft[0][SF_LONG]);
  r.n_snow = fl(w.n_snow);
  r.n_stud_kn = fl(w.n_stud);
  r.n_stud = fl(w.n_stud * 1000.0);
  r.plies = fl(w.ne);
  r.studs = fl(studs);
  r.side_left = fl(w.side[0]);
  r.side_right = fl(w.side[1]);
  r.m_left = fl(w.m[0]);
  r.m_right = fl(w.m[1]);
  r.spacing = fl(w.s);
  r.wind_q = fl(w.wind_q);
  r.L = fl(w.L);
  r.pier_h = fl(w.pier_h);
  r.wall_h = fl(w.wall_h);
  r.stud_len = fl(w.stud_len);
  r.lk = fl(w.lk);
  r.b = fl(w.b);
  r.d = fl(w.d);
  for (int i = 0; i < 2; ++i) {
    r.I[i] = fl(w.sec.I[i]);
    r.Z[i] = fl(w.sec.Z[i]);
    r.r[i] = fl(w.sec.r[i]);
  }
  r.lambda = fl(w.sec.lambda);
  r.eta = fl(w.sec.eta);
  r.A = fl(w.sec.A);
  r.a1 = fl(w.ne > 0 ? w.sec.A / w.ne : 0.0);
  r.E = fl(w.E);
  for (int i = 0; i < 4; ++i) {
    r.F[i] = fl(w.F[i]);
    r.fa_long[i] = fl(w.al.lng[i]);
    r.fa_short[i] = fl(w.al.sht[i]);
    r.plate_ratio[i] = fl(w.ratio[i]);
  }
  // k1, k3, k2, k4 in the record's order.
  r.k[0] = fl(w.k[0]);
  r.k[1] = fl(w.k[2]);
  r.k[2] = fl(w.k[1]);
  r.k[3] = fl(w.k[3]);
  r.Fcv = fl(w.Fcv);
  r.size_factor = fl(w.sf);
}

void set_ng(kw_cd2x4_rec& r) {
  for (int i = 0; i < 6; ++i)
    if (r.judge[i] == 2) r.ng[i] = 1;
}

// Demand of case k at end e as the hardware judgement reads it.
double hw_demand(stud_work& w, int k, int e, bool* decided) {
  const uint8_t* m = mow_bytes(w.mow);
  const bool scaled = m[160 * k + MOW_B_SCALED + e] != 0;
  *decided = scaled || w.nt[k][e] < 0;
  return scaled ? (k < SE_CAPACITY ? w.U1 : w.U2) : std::fabs(w.nt[k][e]);
}

void hardware(stud_work& w) {
  stud_state& st = stud_st();
  uint8_t* m = mow_bytes(w.mow);
  const int mode = reinterpret_cast<const uint8_t*>(&st.han2)[51];
  uint8_t anchor_code[STUD_CASES][2] = {}, hold_code[STUD_CASES][2] = {};
  bool bolt[2];
  for (int e = 0; e < 2; ++e) {
    bolt[e] = stud_bolt_type(w.hold[e]);
    for (int k = 0; k < STUD_CASES; ++k) {
      bool decided = false;
      const double D = hw_demand(w, k, e, &decided);
      if (w.anchors[e] > 0 && !bolt[e]) {
        const double cap = (k >= 4 ? w.pt[e] * 1.1 : w.pt[e]) * w.anchors[e];
        uint8_t c = cap <= D ? 2 : 1;
        if (mode == 0 && !(w.nt[k][e] < 0)) c = 0;
        anchor_code[k][e] = c;
        m[160 * k + MOW_B_TIE + e] = c;
      }
      if (w.hold[e] > 0 && !bolt[e]) {
        const double cap = k >= 4 ? w.hd_cap[e] * w.hd_factor[e] : w.hd_cap[e];
        hold_code[k][e] = decided ? (cap <= D ? 2 : 1) : 0;
        m[160 * k + MOW_B_HOLD + e] = hold_code[k][e];
      }
    }
  }
  const bool heavy = st.snows.kind == SNOW_MULTI;
  for (int k = 0; k < STUD_CASES; ++k) {
    if ((k == 2 || k == 3 || k == 5) && !heavy) continue;
    for (int e = 0; e < 2; ++e) {
      const bool fail = (!bolt[e] && hold_code[k][e] == 2) || (anchor_code[k][e] == 2 && w.anchors[e] > 0);
      if (!fail) continue;
      bool counted = false;
      if (k >= 4 && st.mode != 1) {
        ++st.hw_ng_cap[w.dir ? 1 : 0];
        counted = true;
      } else if (k < 4 && st.mode != 2) {
        ++st.hw_ng[w.dir ? 1 : 0];
        counted = true;
      }
      if (counted)
        err_regist(static_cast<int16_t>(STUD_HW_SHORT + k), static_cast<int16_t>(w.jx),
                   static_cast<int16_t>(w.jy), static_cast<int16_t>(w.jz));
      break;
    }
  }
}

// The governing one of the out-of-plane checks (largest combined stress) and its record fill.
struct oop_pick {
  int gov = -1;
  double sigma = 0, tau = 0, fs = 0, fc = 0;
  void offer(int k, double sg, double t, double s_allow, double c_allow) {
    if (gov >= 0 && !(sg > sigma)) return;
    gov = k;
    sigma = sg;
    tau = t;
    fs = s_allow;
    fc = c_allow;
  }
  void store(kw_cd2x4_rec& r, double b, double w, double M, double Q) const {
    r.oop[0] = 0.8f;
    r.oop[1] = fl(b);
    r.oop[2] = fl(w);
    r.oop_gov[0] = fl(M);
    r.oop_gov[1] = fl(Q);
    r.oop_gov[2] = fl(tau);
    r.oop_gov[3] = fl(sigma);
    r.oop_width = static_cast<uint8_t>(gov);
    r.judge[4] = tau < 100.0 * fs ? 1 : 2;
    r.judge[5] = sigma < 100.0 * fc ? 1 : 2;
  }
};

// Out-of-plane wind of a stud wall: the widest-loaded of the three tributary widths governs.
void out_of_plane_judge(stud_work& w, kw_cd2x4_rec& r, double F_L, double F_R) {
  if (!w.exterior) return;
  const double ne = w.ne, A1 = ne > 0 ? w.sec.A / ne : 0.0, Z1 = ne > 0 ? w.sec.Z[0] / ne : 0.0;
  const double fc = w.al.sht[0], fb = w.al.sht[2], fs = w.al.sht[3];
  oop_pick p;
  for (int k = 0; k < 3; ++k) {
    if (!nz(w.oop_w[k])) continue;
    const double wk = k == 0 ? ne : w.side[k - 1];
    const double F = k == 0 ? w.n_stud * 1000.0 : k == 1 ? F_L : F_R;
    const double M = std::fabs(w.oop_M[k]), Q = std::fabs(w.oop_Q[k]);
    if (!(A1 * wk > 0) || !(Z1 * wk > 0)) continue;
    const double tau = 1.5 * Q / (A1 * wk);
    double c = fc, b = fb, s = fs, sigma;
    if (k == 0) {
      sigma = F / wk / A1 + (b > 0 ? c / b : 0.0) * M * 100.0 / (Z1 * wk);
    } else {
      c = e_form(fc, wk, ne, w.ratio[0]);
      b = e_form(fb, wk, ne, w.ratio[2]);
      s = e_form(fs, wk, ne, w.ratio[3]);
      sigma = F / A1 + (b > 0 ? c / b : 0.0) * M * 100.0 / (Z1 * wk);
    }
    p.offer(k, sigma, tau, s, c);
  }
  if (p.gov < 0) return;
  p.store(r, w.oop_b[p.gov], w.oop_w[p.gov], std::fabs(w.oop_M[p.gov]), std::fabs(w.oop_Q[p.gov]));
}

void stud_wall_judge(stud_work& w, kw_cd2x4_rec& r) {
  const snow_f sf = snow_factors();
  const double N = w.ft[0][SF_LONG], Ns = w.n_stud * 1000.0, ne = w.ne;
  const double A = w.sec.A, A1 = ne > 0 ? A / ne : 0.0;
  const double wL = w.side[0], wR = w.side[1];
  const double FL = wL > 0 ? Ns * w.m[0] / wL : 0.0, FR = wR > 0 ? Ns * w.m[1] / wR : 0.0;
  r.f_left = fl(FL);
  r.f_right = fl(FR);
  const bool right = FL < FR;
  r.right_governs = right ? 1 : 0;
  const double F = right ? FR : FL, wg = right ? wR : wL, mg = right ? w.m[1] : w.m[0];
  const double rc = w.ratio[0];
  for (int i = 0; i < 2; ++i) {
    const double s = i == 0 ? sf.s2 : sf.s1;
    r.snow_stud[i] = fl(w.n_snow_stud * 1000.0 * s + Ns);
    r.snow_side[i] = fl(w.ns > 0 && wL > 0 ? ((N + w.n_snow * s) * 1000.0 / w.ns) * w.m[0] / wL : 0.0);
  }
  // Long-term checks.
  const double Ee = e_form(w.na[0] / ne, wg, ne, rc);
  r.judge[0] = Ns < w.na[0] ? 1 : 2;
  r.judge[1] = F < Ee ? 1 : 2;
  r.judge[2] = Ns < w.nb[0] ? 1 : 2;
  r.judge[3] = w.nb[0] / ne > F ? 1 : 2;
  r.ratio_long[0] = fl(ratio(Ns, w.na[0]));
  r.ratio_long[1] = fl(ratio(F, Ee));
  r.ratio_long[2] = fl(ratio(Ns, w.nb[0]));
  r.ratio_long[3] = fl(ratio(F, w.nb[0] / ne));
  set_ng(r);
  const double fc = w.al.sht[0], fbS = w.al.fv[1];
  // End-stud force of case k at end e (end 0 with the right side, end 1 with the left), N.
  const double ws[2] = {wR, wL}, fs[2] = {FR, FL};
  auto end_force = [&](int k, int e) {
    return ws[e] > 0 ? std::min(w.nc[k][e], ws[e] * fs[e] + w.nc[k][e] - N * 1000.0 / 2.0) / ws[e] : 0.0;
  };
  // The end compression judgement of every case and end is the short-term end check itself
  // (the capacity cases with the allowable times 1.5), so that it says what the governing
  // check says: 0 where the end has no side studs.
  for (int k = 0; k < STUD_CASES; ++k)
    for (int e = 0; e < 2; ++e) {
      const double mult = k >= 4 ? 1.5 : 1.0, f = e_form(fc, ws[e], ne, rc) * mult;
      r.end_judge[k][e] = !(ws[e] > 0) ? 0 : (A1 > 0 && end_force(k, e) / A1 <= 100.0 * f) ? 1 : 2;
    }
  // Short-term end checks of a load case: the larger end governs.
  auto short_term = [&](int k, double mult, uint8_t* flag, float* rc_out, float* rb_out) {
    const double v[2] = {end_force(k, 0), end_force(k, 1)};
    const int g = v[0] > v[1] ? 0 : 1;
    *flag = g == 0 ? 1 : 0;
    const double f = e_form(fc, ws[g], ne, rc) * mult, fb = fbS * mult;
    const double st = A1 > 0 ? v[g] / A1 : 0.0;
    if (st > 100.0 * f) r.ng[1] = 1;
    if (st > 100.0 * fb) r.ng[3] = 1;
    if (rc_out) *rc_out = fl(ratio(st, 100.0 * f));
    if (rb_out) *rb_out = fl(ratio(st, 100.0 * fb));
  };
  short_term(2, 1.0, &r.side_set1, &r.ratio_short1[0], &r.ratio_short1[2]);
  short_term(3, 1.0, &r.side_set2, &r.ratio_short2[0], &r.ratio_short2[2]);
  // Snow.
  if (sf.kind != SNOW_NONE && w.ns > 0 && A > 0) {
    const double n1 = (N + w.n_snow * sf.s2) * 1000.0, n2 = (N + w.n_snow * sf.s1) * 1000.0;
    const double c1 = ratio(n1 / w.ns / A, 100.0 * w.al.med[0][0]), b1 = ratio(n1 / w.ns / A, 100.0 * w.al.med[0][4]);
    double c2 = 0, b2 = 0;
    if (sf.kind == SNOW_MULTI) {
      c2 = ratio(n2 / w.ns / A, 100.0 * w.al.med[1][0]);
      b2 = ratio(n2 / w.ns / A, 100.0 * w.al.med[1][4]);
    }
    const int g = (sf.kind == SNOW_MULTI && std::max(c2, b2) > std::max(c1, b1)) ? 1 : 0;
    r.snow_heavy = static_cast<uint8_t>(g);
    const double Np = g ? n2 : n1, fcm = w.al.med[g][0], fvm = w.al.med[g][4];
    if (Np / w.ns / A > 100.0 * fcm) r.ng[0] = 1;
    if (Np / w.ns / A > 100.0 * fvm) r.ng[2] = 1;
    r.ratio_snow[0] = fl(g ? c2 : c1);
    r.ratio_snow[2] = fl(g ? b2 : b1);
    const double D = wg > 0 ? (mg / wg) * Np / w.ns : 0.0;
    const double fe = e_form(fcm, wg, ne, rc);
    const double sd = A1 > 0 ? D / A1 : 0.0;
    if (sd > 100.0 * fe) r.ng[1] = 1;
    if (sd > 100.0 * fvm) r.ng[3] = 1;
    r.ratio_snow[1] = fl(ratio(sd, 100.0 * fe));
    r.ratio_snow[3] = fl(ratio(sd, 100.0 * fvm));
  }
  // Capacity cases, with the allowables times 1.5.
  short_term(4, 1.5, &r.side_cap, nullptr, nullptr);
  if (sf.kind == SNOW_MULTI) short_term(5, 1.5, &r.side_cap, nullptr, nullptr);
  hardware(w);
  out_of_plane_judge(w, r, FL, FR);
  set_ng(r);
}

void column_judge(stud_work& w, kw_cd2x4_rec& r) {
  const snow_f sf = snow_factors();
  const double N = w.ft[0][SF_LONG], Ns = N * 1000.0, A = w.sec.A;
  r.studs = 1.0f;
  r.n_stud = fl(Ns);
  r.ratio_long[0] = fl(ratio(Ns, w.na[0]));
  r.judge[0] = (w.na[0] > 0.0001 ? Ns / w.na[0] >= 1.0 : Ns > 0) ? 2 : 1;
  if (sf.kind != SNOW_NONE) {
    const double c1 = ratio((N + w.n_snow * sf.s2) * 1000.0, 100.0 * w.al.med[0][0] * A);
    const double c2 = sf.kind == SNOW_MULTI ? ratio((N + w.n_snow * sf.s1) * 1000.0, 100.0 * w.al.med[1][0] * A) : 0.0;
    r.snow_heavy = c2 > c1 ? 1 : 0;
    const double c = std::max(c1, c2);
    if (c > 1.0) r.ng[0] = 1;
    r.ratio_snow[0] = fl(c);
  }
  r.column = 1;
  set_ng(r);
}

void clt_judge(stud_work& w, kw_cd2x4_rec& r) {
  const snow_f sf = snow_factors();
  const double N = w.ft[0][SF_LONG], L = w.L, A = w.sec.A;
  const double bL = w.col[0].on ? w.col[0].b : 0.0, bR = w.col[1].on ? w.col[1].b : 0.0;
  const double lL = w.beam_len[0], lR = w.beam_len[1];
  r.studs = 1.0f;
  // The end-column block.
  for (int e = 0; e < 2; ++e) {
    const auto& c = w.col[e];
    if (!c.on) continue;
    r.clt_lk[e] = fl(c.lk);
    r.clt_b[e] = fl(c.b);
    r.clt_d[e] = fl(c.d);
    r.clt_i[0][e] = fl(c.sec.I[0]);
    r.clt_i[1][e] = fl(c.sec.I[1]);
    r.clt_z[0][e] = fl(c.sec.Z[0]);
    r.clt_z[1][e] = fl(c.sec.Z[1]);
    r.clt_r[0][e] = fl(c.sec.r[0]);
    r.clt_r[1][e] = fl(c.sec.r[1]);
    r.clt_lambda[e] = fl(c.sec.lambda);
    r.clt_eta[e] = fl(c.sec.eta);
    r.clt_area[e] = fl(c.sec.A);
    r.clt_e[e] = fl(c.E);
    r.clt_fc[e] = fl(c.Fc);
    r.clt_fc_long[e] = fl(c.fc_long);
    r.clt_fc_short[e] = fl(c.fc_short);
    r.clt_fb_short[e] = fl(c.fb_short);
    r.clt_fs_short[e] = fl(c.fs_short);
    r.clt_na_long[e] = fl(c.na_long);
    r.clt_na_short[e] = fl(c.na_short);
    for (int m = 0; m < 2; ++m) {
      r.clt_med_fc[e][m] = fl(c.med_fc[m]);
      r.clt_med_na[e][m] = fl(c.med_na[m]);
    }
    r.clt_hd_cap[e] = fl(w.clt_cap[e]);
  }
  const double den = bL + bR + L;
  const double Np = den > 0 ? N * 1000.0 * L / den : 0.0;
  const double dL = bL + bR + lL / 2.0 + L, dR = bL + bR + lR / 2.0 + L;
  const double FL = w.col[0].on && dL > 0 ? (lL / 2.0 + bL) * N * 1000.0 / dL : 0.0;
  const double FR = w.col[1].on && dR > 0 ? (lR / 2.0 + bR) * N * 1000.0 / dR : 0.0;
  const bool right = FL < FR;
  r.right_governs = right ? 1 : 0;
  const int g = right ? 1 : 0;
  const bool any_col = w.col[0].on || w.col[1].on;
  r.f_left = fl(FL);
  r.f_right = fl(FR);
  // Long-term.
  r.ratio_long[0] = fl(ratio(N * 1000.0, w.na[0]));
  r.judge[0] = N * 1000.0 >= w.na[0] ? 2 : 1;
  if (any_col && w.col[g].on) {
    const double Fg = right ? FR : FL;
    r.judge[1] = Fg >= w.col[g].na_long ? 2 : 1;
    r.ratio_long[1] = fl(ratio(Fg, w.col[g].na_long));
  }
  set_ng(r);
  // Short-term sets and the capacity cases.
  auto short_term = [&](int k, double mult, int block, uint8_t* flag, float* out) {
    if (any_col) {
      double v[2] = {0, 0};
      const double fs[2] = {FR, FL};
      for (int e = 0; e < 2; ++e) v[e] = std::min(w.nc[k][e], fs[e] + w.nc[k][e] - N * 1000.0 / 2.0);
      const int c = v[0] > v[1] ? 0 : 1;
      *flag = c == 0 ? 1 : 0;
      const int ce = c == 0 ? 1 : 0;  // end 0 takes the right column, end 1 the left
      const auto& col = w.col[ce].on ? w.col[ce] : w.col[g];
      const double st = col.sec.A > 0 ? v[c] / col.sec.A : 0.0;
      if (st > 100.0 * col.fc_short * mult) r.ng[1] = 1;
      if (out) *out = fl(ratio(st, 100.0 * col.fc_short * mult));
    } else {
      kw_mow_rec m{};
      calc_read(stud_st().variant ? WF_KW_MOW2 : WF_KW_MOW, w.force_rec, 1, &m);
      float dv;
      std::memcpy(&dv, mow_bytes(m) + 160 * block + MOW_B_CLT_D, sizeof dv);
      const double D = (std::isfinite(dv) ? std::trunc(std::fabs(dv)) : 0.0) + Np;
      const double st = A > 0 ? D / A : 0.0;
      if (st > 100.0 * w.al.sht[0] * mult) r.ng[1] = 1;
      if (out) *out = fl(ratio(st, 100.0 * w.al.sht[0] * mult));
    }
  };
  short_term(2, 1.0, 0, &r.side_set1, &r.ratio_short1[0]);
  short_term(3, 1.0, 1, &r.side_set2, &r.ratio_short2[0]);
  short_term(4, 1.5, 4, &r.side_cap, nullptr);
  if (sf.kind == SNOW_MULTI) short_term(5, 1.5, 4, &r.side_cap, nullptr);
  // Snow.
  if (sf.kind != SNOW_NONE && A > 0 && den > 0) {
    const double n1 = L * (N + w.n_snow * sf.s2) * 1000.0 / den, n2 = L * (N + w.n_snow * sf.s1) * 1000.0 / den;
    const double c1 = ratio(n1 / A, 100.0 * w.al.med[0][0]);
    const double c2 = sf.kind == SNOW_MULTI ? ratio(n2 / A, 100.0 * w.al.med[1][0]) : 0.0;
    const int h = sf.kind == SNOW_MULTI && c2 > c1 ? 1 : 0;
    r.snow_heavy = static_cast<uint8_t>(h);
    if (std::max(c1, c2) > 1.0 && (h ? c2 : c1) > 1.0) r.ng[0] = 1;
    r.ratio_snow[0] = fl(h ? c2 : c1);
    if (w.col[g].on) {
      const double l = right ? lR : lL, b = right ? bR : bL;
      const double s = h ? sf.s1 : sf.s2;
      const double Fs = (l / 2.0 + b) * (N + w.n_snow * s) * 1000.0 / (lL / 2.0 + bL + bR + L);
      const double st = w.col[g].sec.A > 0 ? Fs / w.col[g].sec.A : 0.0;
      if (st > 100.0 * w.col[g].med_fc[h]) r.ng[1] = 1;
      r.ratio_snow[1] = fl(ratio(st, 100.0 * w.col[g].med_fc[h]));
    }
  }
  hardware(w);
  // End-column hardware per case, judged like a hold-down.
  uint8_t* m = mow_bytes(w.mow);
  for (int e = 0; e < 2; ++e) {
    if (!(w.clt_cap[e] > 0)) continue;
    for (int k = 0; k < STUD_CASES; ++k) {
      bool decided = false;
      const double D = hw_demand(w, k, e, &decided);
      const double cap = k >= 4 ? w.clt_cap[e] * kana_case_factor(w.clt_factor[e]) : w.clt_cap[e];
      m[160 * k + MOW_B_CLT_HOLD + e] = decided ? (cap <= D ? 2 : 1) : 0;
    }
  }
  // Out-of-plane wind: the panel and the two end columns.
  if (w.exterior && nz(w.oop_w[0])) {
    const double M = std::fabs(w.oop_M[0]), Q = std::fabs(w.oop_Q[0]);
    oop_pick p;
    for (int k = 0; k < 3; ++k) {
      double F, area, Z, fc, fb, fs;
      if (k == 0) {
        F = Np;
        area = A;
        Z = w.sec.Z[1];
        fc = w.al.sht[0];
        fb = w.al.sht[2];
        fs = w.al.sht[3];
      } else {
        const auto& c = w.col[k - 1];
        if (!c.on) continue;
        F = k == 1 ? FL : FR;
        area = c.sec.A;
        Z = c.sec.Z[0];
        fc = c.fc_short;
        fb = c.fb_short;
        fs = c.fs_short;
      }
      if (!(area > 0) || !(Z > 0)) continue;
      p.offer(k, F / area + (fb > 0 ? fc / fb : 0.0) * M * 100.0 / Z, 1.5 * Q / area, fs, fc);
    }
    if (p.gov >= 0) p.store(r, w.oop_b[0], w.oop_w[0], M, Q);
  }
  set_ng(r);
}

}  // namespace

int tatewaku_judge(stud_work& w, kw_cd2x4_rec& r) {
  fill(w, r, w.ns);
  if (w.clt)
    clt_judge(w, r);
  else if (w.column)
    column_judge(w, r);
  else
    stud_wall_judge(w, r);
  return 0;
}
