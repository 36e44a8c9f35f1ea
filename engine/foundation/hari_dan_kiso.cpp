// Design of the foundation beams: the walk over the wall frame's elements, the design of each
// beam with a ground-reaction record through the concrete beam steps of the beam stage, the
// ground reaction in its load columns, the result record and the access-opening check.
#include "engine/foundation/hari_dan_kiso.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "common/model/model.h"
#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/project.h"
#include "engine/design/rc_bars.h"
#include "engine/control/calc_io.h"
#include "engine/control/driver.h"
#include "engine/foundation/zcmft.h"
#include "platform/plat_text.h"

namespace {

kiso_beam_state g_kiso[2];

float f(double v) { return static_cast<float>(v); }

// One part of the ground-reaction record: moments at the left end, centre and right end, and
// the two end shears.
struct g_part {
  float m[3];
  float q[2];
};
enum { G_LONG, G_SNOW, G_LEFT, G_RIGHT, G_LEFT2, G_RIGHT2, G_PARTS };

g_part part(const kw_fogkm_rec& g, int k) {
  if (k <= G_LEFT) return {{g.endI[k], g.centre[k], g.endJ[k]}, {g.q1[k], g.q2[k]}};
  const fog_case& c = k == G_RIGHT ? g.seismic2 : k == G_LEFT2 ? g.head1 : g.head2;
  return {{c.endI, c.centre, c.endJ}, {c.q1, c.q2}};
}

// The record as the design uses it: the left-end moments of all parts and the centre moments
// of the long-term and snow parts change sign, so that a positive moment puts the top bars in
// tension as in the frame forces.
kw_fogkm_rec signed_copy(const kw_fogkm_rec& in) {
  kw_fogkm_rec g = in;
  for (int k = G_LONG; k <= G_LEFT; ++k) g.endI[k] = -g.endI[k];
  g.seismic2.endI = -g.seismic2.endI;
  g.head1.endI = -g.head1.endI;
  g.head2.endI = -g.head2.endI;
  g.centre[G_LONG] = -g.centre[G_LONG];
  g.centre[G_SNOW] = -g.centre[G_SNOW];
  return g;
}

// Per load column, the ground-reaction parts it takes, in the load column's combination: the
// long-term part (G + P, with 0.7 S in a multi-snow area); seismic left loading: the long-term
// part with the seismic and second parts, which are increments over it holding the snow share
// of G + P (+ 0.35 S) + K; the same for right loading; snow: the long-term part with the snow
// part, the increment to G + P + S.
float g_column(const g_part* P, int col, bool moment, int i) {
  auto v = [&](int k) { return moment ? P[k].m[i] : P[k].q[i]; };
  switch (col) {
    case RC_LONG: return v(G_LONG);
    case RC_LEFT: return v(G_LEFT) + v(G_LONG) + v(G_LEFT2);
    case RC_RIGHT: return v(G_RIGHT) + v(G_LONG) + v(G_RIGHT2);
    default: return v(G_LONG) + v(G_SNOW);
  }
}

void stage_copy(km_gdaw_rec& r, const kw_gdaw_rec& b) {
  std::memcpy(r.stage_m, b.m_group, sizeof r.stage_m);
  std::memcpy(r.stage_q, b.q_group, sizeof r.stage_q);
  std::memcpy(r.stage_mk, b.mk_case, sizeof r.stage_mk);
  std::memcpy(r.stage_qk, b.qk_case, sizeof r.stage_qk);
}

// The head of the concrete design's record (the element, its materials, the design's NG
// flags), but for the bond flag, which the foundation design sets itself.
void head_copy(km_gdaw_rec& r, const kw_gdaw_rec& b) {
  const uint8_t bond = r.head.bond_ng;
  r.head = b.head;
  r.head.bond_ng = bond;
}

// The head and the factor alpha3 of the set-up (no reinforcement master number).
void ident_copy(km_gdaw_rec& r, const kw_gdaw_rec& b) {
  head_copy(r, b);
  r.alpha3 = b.alpha3;
}

// The section at the access opening of entry n (1-based), against the design moments and
// shears of the record; nothing is stored when the entry cannot be read.
void opening_check(kiso_beam_state& m, int16_t n) {
  km_gdaw_rec& r = m.r;
  const rc_pass& p = m.s.pass;
  jintsu_rec o{};
  if (wfc_get_entry(WF_JINTSU, n, o) != WFC_GET_OK) {
    comp_logf("JINTSU entry %d undefined (%d,%d,%d)\n", n, p.w.x, p.w.y, p.w.level);
    return;
  }
  const rc_table<mtetsu_rec>& tet = m.s.tet;
  auto allow = [&](int mat, int k) {
    if (mat < 1 || static_cast<size_t>(mat) > tet.size()) return 0.0;
    const mtetsu_rec& t = tet[static_cast<size_t>(mat - 1)];
    return static_cast<double>(k == 0 ? t.ft_long : t.ft_short);
  };
  for (int pos = 0; pos < RC_POS; ++pos) {
    const double jo = (r.D[pos] - o.height / 10.0 - o.deduct2 / 10.0) * 7 / 8;
    double ma[2][2] = {};
    for (int k = 0; k < 2; ++k)
      for (int face = 0; face < 2; ++face) {
        for (int g = 0; g < 2; ++g) {
          const int16_t count = o.bar_count[face][g], mat = o.bar_mat[face][g];
          if (count == 0 || mat == 0) continue;
          ma[k][face] += bar_area_n(count, o.bar_size[face][g]) * allow(mat, k) * jo;
        }
        ma[k][face] /= 100000;
        r.o_ma[pos][k][face] = f(ma[k][face]);
      }
    const float* dm = r.m[pos];  // col 0, left lateral, col 3, col 1, right lateral, col 2
    const double M0 = dm[0];
    const double ma0 = M0 >= 0 ? ma[0][0] : ma[0][1];
    if (!rc_near_zero(ma0)) {
      r.o_bend[pos][0] = f(std::fabs(M0 / ma0));
      r.o_ma_used[pos][0] = f(ma0);
    }
    for (double Ms : {static_cast<double>(dm[3]), static_cast<double>(dm[5])}) {
      const double mas = Ms >= 0 ? ma[1][0] : ma[1][1];
      if (!rc_near_zero(mas) && std::fabs(Ms / mas) > r.o_bend[pos][1]) {
        r.o_bend[pos][1] = f(std::fabs(Ms / mas));
        r.o_ma_used[pos][1] = f(mas);
      }
    }
    const double bo = o.width_o > 0 ? o.width_o / 10.0 : r.b[pos];
    for (int k = 0; k < 2; ++k) r.o_qa[pos][k] = f(bo * jo * p.mat.fs[k] / 1000);
    const float* dq = r.q[pos];
    if (!rc_near_zero(r.o_qa[pos][0]))
      r.o_shear[pos][0] = f(std::fabs(dq[0] / std::fabs(r.o_qa[pos][0])));
    if (!rc_near_zero(r.o_qa[pos][1]))
      r.o_shear[pos][1] = f(std::max(std::fabs(dq[4]), std::fabs(dq[5])) / std::fabs(r.o_qa[pos][1]));
  }
  r.jintsu = n;
}

// One beam of either run.
int kiso_elm(kiso_beam_state& m, const wt_elm_rec& e, int capacity) {
  rc_state& s = m.s;
  rc_pass& p = s.pass;
  p = rc_pass{};
  m.r = km_gdaw_rec{};
  wtjt_rec jt[WT_JOINTS];
  const int n = rc_joints_read(e, jt);
  if (n == 0) return -1;
  const int row = model_grid(g_model).nz - jt[0].level;
  wkai_rec kai{};
  rc_read_at(WF_WKAI, row, &kai);
  const std::string storey(kai.storey, strnlen(kai.storey, sizeof kai.storey));
  const std::string level(kai.beam_level, strnlen(kai.beam_level, sizeof kai.beam_level));
  trace_msgf(sj("梁算定：F_WKAI[ %d ], 層名称[%s]  階名称[%s] 構造種別[ %d ] 0:2x4 1:WRC\n"), row,
             storey.c_str(), level.c_str(), kai.kind);
  if (kai.kind == 0) return 0;
  kw_fog_rec fog{}, wfog{};
  const int frame = capacity ? static_cast<int>(WF_KW_HFOG) : static_cast<int>(WF_KW_FOG);
  rc_read_at(frame, e.force_rec, &fog);
  rc_read_at(WF_KW_WFOG, e.force_rec, &wfog);
  if (e.fogkm == 0) return -1;
  kw_fogkm_rec g{};
  rc_read_at(WF_KW_FOGKM, e.fogkm - 1, &g);
  if (hari_rc_setup(s, e, jt, n, p, fog, wfog) != 0) return -1;
  ident_copy(m.r, p.r);
  kw_gdaw_rec stage{};
  if (e.check_rec >= 0 && rc_read_at(capacity ? WF_KW_GDAWY : WF_KW_GDAW, e.check_rec, &stage) != 1)
    stage = kw_gdaw_rec{};
  hari_kiso_forces(m, fog, wfog, g, stage, capacity);
  hari_rc_bending(p);
  hari_rc_shear(p);
  hari_rc_shear_check(p);
  hari_rc_bond(p);
  hari_kiso_result(m, e);
  return 0;
}

int kiso_run(int capacity) {
  kiso_beam_state& m = g_kiso[capacity ? 1 : 0];
  rc_tables_free(m.s);
  m = kiso_beam_state{};
  const int out = capacity ? WF_KM_GDAW2 : WF_KM_GDAW;
  wfc_clear(out);
  if (rc_tables_load(m.s) != 0) return -1;
  for (size_t row = 0; row < m.s.wct.size(); ++row) {
    const wt_ctl_rec& ctl = m.s.wct[row];
    const int count = ctl.piers + ctl.others;
    if (count <= 0 || ctl.first < 0) continue;
    for (int k = 0; k < count; ++k) {
      wt_elm_rec e{};
      const int32_t rec = ctl.first + k;
      if (calc_read(WF_WT_ELM, rec, 1, &e) != 1) continue;
      e.found_rec = -1;
      calc_write(WF_WT_ELM, rec, 1, &e);
      if (e.fogkm == 0 || e.kind != WT_BEAM) continue;
      const int done = capacity ? hari_dan_kiso_hoyu_elm(e) : hari_dan_kiso_elm(e);
      if (done != 0) continue;
      if (m.next > INT16_MAX) {
        comp_logf("foundation beam records beyond %d: (%d,%d,%d) left out\n", INT16_MAX,
                  m.s.pass.w.x, m.s.pass.w.y, m.s.pass.w.level);
        continue;
      }
      if (calc_write(out, m.next, 1, &m.r) != 0) continue;
      e.found_rec = static_cast<int16_t>(m.next++);
      calc_write(WF_WT_ELM, rec, 1, &e);
    }
  }
  rc_tables_free(m.s);
  return 0;
}

}  // namespace

kiso_beam_state& kiso_beam_module(int capacity) { return g_kiso[capacity ? 1 : 0]; }

void kiso_beam_reset() {
  for (kiso_beam_state& m : g_kiso) {
    rc_tables_free(m.s);
    m = kiso_beam_state{};
  }
}

int hari_kiso_forces(kiso_beam_state& m, const kw_fog_rec& seismic, const kw_fog_rec& wind,
                     const kw_fogkm_rec& g0, const kw_gdaw_rec& stage, int capacity) {
  rc_pass& p = m.s.pass;
  km_gdaw_rec& r = m.r;
  hari_rc_forces(p, seismic, wind);
  stage_copy(r, stage);
  const kw_fogkm_rec g = signed_copy(g0);
  r.fogkm = g;
  g_part P[G_PARTS];
  for (int k = 0; k < G_PARTS; ++k) P[k] = part(g, k);
  rc_force_tables& t = p.f;
  const kw_fog_rec* recs[2] = {&seismic, &wind};
  float lat[2][2][RC_POS] = {};  // [case][left, right loading][pos]
  float qmax[2] = {};
  // A region without snow has no snow column (the last).
  static_assert(RC_SNOW == RC_COLS - 1);
  const int cols = p.opt.snow != 0 ? static_cast<int>(RC_COLS) : static_cast<int>(RC_SNOW);
  for (int c = 0; c < 2; ++c) {
    for (int pos = 0; pos < RC_POS; ++pos) {
      for (int col = 0; col < cols; ++col) t.m[c][pos][col] += g_column(P, col, true, pos);
      lat[c][0][pos] = t.face[c][pos] + P[G_LEFT].m[pos];
      lat[c][1][pos] = -t.face[c][pos] + P[G_RIGHT].m[pos];
    }
    for (int end = 0; end < 2; ++end)
      for (int col = 0; col < cols; ++col) t.q[c][2 * end][col] += g_column(P, col, false, end);
    for (int col = 0; col < RC_COLS; ++col) t.q[c][1][col] = (t.q[c][0][col] + t.q[c][2][col]) / 2;
    const double ql = P[G_LEFT2].q[0] + P[G_LEFT].q[0] + recs[c]->QL[FC_HORIZONTAL];
    const double qr = P[G_LEFT2].q[1] + P[G_LEFT].q[1] + recs[c]->QR[FC_HORIZONTAL];
    qmax[c] = f(std::max(std::fabs(ql), std::fabs(qr)));
  }
  for (int pos = 0; pos < RC_POS; ++pos) {
    // The beam stage's lateral values choose the case; equal ones (none at all) the wind case.
    int cm = 0, cq = 0;
    if (!capacity) {
      cm = std::fabs(r.stage_mk[pos][0]) <= std::fabs(r.stage_mk[pos][1]) ? 1 : 0;
      cq = std::fabs(r.stage_qk[pos][0]) <= std::fabs(r.stage_qk[pos][1]) ? 1 : 0;
    }
    t.case_m[pos] = cm;
    t.case_q[pos] = cq;
    for (int col = 0; col < RC_COLS; ++col) {
      t.cm[pos][col] = t.m[cm][pos][col];
      t.cq[pos][col] = t.q[cq][pos][col];
    }
    r.mk_left[pos] = lat[cm][0][pos];
    r.mk_right[pos] = lat[cm][1][pos];
    r.qk_max = qmax[cq];  // the right end's choice is the one that stays
  }
  p.r.qk_max = r.qk_max;  // the design shear of formula 3
  return 0;
}

int hari_kiso_result(kiso_beam_state& m, const wt_elm_rec& e) {
  const rc_pass& p = m.s.pass;
  const rc_beam_work& w = p.w;
  const kw_gdaw_rec& b = p.r;
  km_gdaw_rec& r = m.r;
  head_copy(r, b);
  std::memcpy(r.node_my, b.node_my, sizeof r.node_my);
  std::memcpy(r.my, b.my, sizeof r.my);
  std::memcpy(r.my_bare, b.my_bare, sizeof r.my_bare);
  std::memcpy(r.pw_req, b.pw_req, sizeof r.pw_req);
  std::memcpy(r.bend_ng_col, b.bend_ng_col, sizeof r.bend_ng_col);
  std::memcpy(r.shear_ng_col, b.shear_ng_col, sizeof r.shear_ng_col);
  rc_section_store(r, w);
  const kw_fogkm_rec& g = r.fogkm;
  g_part P[G_PARTS];
  for (int k = 0; k < G_PARTS; ++k) P[k] = part(g, k);
  bool short_psi = false;
  for (int pos = 0; pos < RC_POS; ++pos) {
    const rc_beam_case* c = w.c[pos];
    const float* cm = p.f.cm[pos];
    const float* cq = p.f.cq[pos];
    const float mrow[6] = {cm[RC_LONG], r.mk_left[pos], cm[RC_SNOW], cm[RC_LEFT], r.mk_right[pos], cm[RC_RIGHT]};
    std::memcpy(r.m[pos], mrow, sizeof mrow);
    const float qrow[8] = {cq[RC_LONG], cq[RC_LEFT] - cq[RC_LONG], cq[RC_SNOW], cq[RC_LEFT],
                           f(c[RC_LEFT].QD / 1000), f(c[RC_RIGHT].QD / 1000),
                           cq[RC_RIGHT] - cq[RC_LONG], cq[RC_RIGHT]};
    std::memcpy(r.q[pos], qrow, sizeof qrow);
    for (int col = 0; col < 3; ++col) {
      const bool bottom = c[col].m_neg != 0;
      r.ma[pos][2 * col] = bottom ? 0.0f : f(c[col].ma_top / 100000);
      r.ma[pos][2 * col + 1] = bottom ? f(c[col].ma_bot / 100000) : 0.0f;
    }
    const rc_pos_result k = rc_result_pos(p, pos);
    rc_pos_store(r, pos, k);
    std::memcpy(r.a_req_col[pos], k.a_req_col, sizeof k.a_req_col);
    short_psi = short_psi || k.short_psi;
  }
  // The lateral shear differences without the ground reaction's share of the end; the centre
  // takes the left end's.
  for (int end = 0; end < 2; ++end) {
    if (P[G_LEFT2].q[end] == 0.0f) continue;
    float* q = r.q[2 * end];
    q[1] -= g_column(P, RC_LEFT, false, end);
    q[6] -= g_column(P, RC_RIGHT, false, end);
  }
  r.q[1][1] = r.q[0][1];
  r.q[1][6] = r.q[0][6];
  if (p.opt.bond_check == 0 && short_psi) r.head.bond_ng = 1;
  if (const int16_t n = jintsu_find(e); n > 0) opening_check(m, n);
  return 0;
}

int16_t jintsu_find(const wt_elm_rec& e) {
  if (e.kind != WT_BEAM) return 0;
  wtjt_rec jt[WT_JOINTS];
  const int n = rc_joints_read(e, jt);
  for (int i = 0; i < n; ++i) {
    const idseg_rec* c = model_cell(g_model, jt[i].x, jt[i].y, jt[i].level);
    if (!c || !(c->flags & EDGE_ACCESS)) continue;
    const wseg_rec* s = model_edge(g_model, jt[i].x, jt[i].y, jt[i].level);
    const int32_t entry = s ? s->slot[WS_ACCESS] : 0;
    return entry > 0 && entry <= INT16_MAX ? static_cast<int16_t>(entry) : int16_t{0};
  }
  return 0;
}

int hari_dan_kiso_elm(const wt_elm_rec& e) { return kiso_elm(g_kiso[0], e, 0); }
int hari_dan_kiso_hoyu_elm(const wt_elm_rec& e) { return kiso_elm(g_kiso[1], e, 1); }
int hari_dan_kiso() { return kiso_run(0); }
int hari_dan_kiso_hoyu() { return kiso_run(1); }

void kiso_beam_bind() {
  found_step_bind(FS_HARI_DAN_KISO, hari_dan_kiso);
  found_step_bind(FS_HARI_DAN_KISO_HOYU, hari_dan_kiso_hoyu);
  calc_reset_bind(kiso_beam_reset);
}
