// The wall section check of stage 8: the walk over the wall groups of the wall-frame model,
// the set-up of each pier of a wall-type concrete storey (geometry, bars, neighbouring beams,
// force increase factors), its design forces, and the three result files.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/model/model.h"
#include "common/progress/progress.h"
#include "common/progress/warn.h"
#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/storey.h"
#include "engine/column/stud.h"
#include "engine/design/combos.h"
#include "engine/column/wcd.h"
#include "engine/control/calc_io.h"
#include "engine/control/driver.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "engine/wallframe/frame_lines.h"
#include "platform/plat_text.h"

namespace {

// Codes passed to err_regist: an allocation that fails, an empty KI_WL, and a pier whose joints
// cannot be read.
constexpr int16_t kErrNoMem = 22000, kErrNoKiwl = 22001, kErrNoJoint = 22002;
// Codes passed to warn_set at the end of a run, with the number of failing piers as the value; a
// direction without failures raises none.
constexpr int16_t kWarnNgX = 42, kWarnNgY = 43;

// Outlives a single run: WCD_CALL overwrites the counts, while the bound orthogonal-wall routine
// stays until it is bound again.
wcd_state g_wcd;

// What one call of the check holds.
struct wcd_ctx {
  // The concrete and steel pointers in here borrow the blocks that WCD_CALL holds, so they are
  // valid only until it returns.
  wcd_inputs in;
  std::vector<int> conc_of_storey;   // 0-based MCONC record per storey number (-1 none)
  // Addressed by nz - level, one row further than owari: with nz 4, level 0 uses row 4 here and
  // row 3 there.
  std::vector<wkai_rec> wkai;
  // Borrowed from a block in WCD_CALL. Wall-bar numbers count from 1, so number n is mlwll[n - 1].
  const mlwll_rec* mlwll = nullptr;
  int32_t nmlwll = 0;
  // Force increase factors, addressed by nz - level - 1. Left empty when the file has no rows or
  // cannot be read in full, and the forces then stay unscaled.
  std::vector<o_wari_rec> owari;
  int nz = 0;
  int32_t nfow = 0, nwfow = 0, nkjc = 0, ngdaw = 0, nmhiwll = 0;
  const wt_line_index* line = nullptr;  // the searches on the frame line being checked
};

// Resolves a joint to its element member, or nullptr when the lattice point has no element or the
// index lies outside both the element's count N and the fixed array size. Callers must test the
// result.
const elm_atm* joint_member(const wtjt_rec& j) {
  const elm_rec* e = ELMS(j.x, j.y, j.level);
  if (!e || j.sub < 0 || j.sub >= std::min<int>(e->N, ELM_MEMBERS)) return nullptr;
  return &e->atm[j.sub];
}

// Fills the end bars and wall bars into the working fields and the result record together. The
// end-bar number comes from the last joint member that names one, the wall-bar number from the
// first, so the order of the joints matters. A number outside its master leaves zero bars and a
// trace line, and the check goes on.
void bar_setup(const wcd_ctx& x, const std::vector<wtjt_rec>& jt, wcd_work& w) {
  int hi = 0;
  for (const wtjt_rec& j : jt)
    if (const elm_atm* m = joint_member(j); m && m->ov_f82 != 0) hi = m->ov_f82;
  // Without a number on any joint member, the first end-bar record applies.
  if (hi == 0) hi = 1;
  mhiwll_rec h{};
  if (hi >= 1 && hi <= x.nmhiwll) calc_read(WF_MHIWLL, hi - 1, 1, &h);
  else trace_msgf("MHIWLL %d: no such end-bar record\n", hi);
  for (int e = 0; e < 2; ++e)
    for (int r = 0; r < 2; ++r) {
      // The result record keeps counts and sizes in one byte. Limiting them here makes the check
      // calculate with the same values that are stored; a count of 300, for example, becomes 255
      // in both.
      w.end[e].count[r] = static_cast<int16_t>(std::clamp<int>(h.count[r], 0, 255));
      w.end[e].size[r] = static_cast<int16_t>(h.size[r] & 0xff);
      w.end[e].grade[r] = h.grade[r];
      w.rec.bar_count[e][r] = static_cast<uint8_t>(w.end[e].count[r]);
      w.rec.bar_size[e][r] = static_cast<uint8_t>(w.end[e].size[r]);
    }
  w.rec.end_grade[0] = h.grade[0];
  w.rec.end_grade[1] = h.grade[1];
  int wl = 0;
  for (const wtjt_rec& j : jt)
    if (const elm_atm* m = joint_member(j); m && m->ov_f84 != 0) {
      wl = m->ov_f84;
      break;
    }
  // When no member names wall bars, the number set on the model edge at the first joint is used.
  if (wl == 0 && !jt.empty())
    if (const wseg_rec* s = model_edge(g_model, jt[0].x, jt[0].y, jt[0].level)) wl = s->slot[WS_MLWLL];
  mlwll_rec m{};
  if (wl >= 1 && wl <= x.nmlwll) m = x.mlwll[wl - 1];
  else trace_msgf("MLWLL %d: no such wall-bar record\n", wl);
  w.layout = m.layout;
  w.v_size[0] = m.v_size[0], w.v_size[1] = m.v_size[1];
  w.h_size[0] = m.h_size[0], w.h_size[1] = m.h_size[1];
  w.v_pitch = m.v_pitch, w.h_pitch = m.h_pitch;
  w.wall_grade = m.grade;
  w.rec.row3_grade = w.rec.wall_grade = m.grade;
  w.rec.v_size[0] = static_cast<uint8_t>(m.v_size[0]);
  w.rec.v_size[1] = static_cast<uint8_t>(m.v_size[1]);
  w.rec.h_size[0] = static_cast<uint8_t>(m.h_size[0]);
  w.rec.h_size[1] = static_cast<uint8_t>(m.h_size[1]);
  w.rec.v_pitch = m.v_pitch;
  w.rec.h_pitch = m.h_pitch;
  w.rec.layout = static_cast<uint8_t>(m.layout);
  // Row 3 consists of wall bars standing in the end zone, so it takes the wall-bar grade at both
  // ends.
  for (wcd_end& e : w.end) e.grade[2] = m.grade;
}

// Yield moments x 1.1 of the beam element b at the pier (N·cm), from its KW_GDAW record.
bool beam_yield(const wcd_ctx& x, const wt_elm_rec& b, bool right_end, float out[2]) {
  // The kind must be tested first: check_rec of a beam points into KW_GDAW, but that of a pier is
  // its KW_CDAW record, which this same run assigns.
  if (b.kind != WT_BEAM || b.check_rec < 0 || b.check_rec >= x.ngdaw) return false;
  kw_gdaw_rec g{};
  if (calc_read(WF_KW_GDAW, b.check_rec, 1, &g) != 1) return false;
  // The four yield moments are stored in pairs, entries 0 and 1 for the left end, 2 and 3 for the
  // right.
  const int o = right_end ? 2 : 0;
  for (int k = 0; k < 2; ++k) {
    // 100000 turns kN·m into N·cm: a yield moment of 50 kN·m gives 50 x 1.1 x 100000 = 5,500,000.
    const double v = g.my[o + k] * 1.1 * 100000.0;
    out[k] = std::isfinite(v) ? static_cast<float>(v) : 0.0f;
  }
  return true;
}

// Prepares everything about the pier except its design forces: label, options, geometry, bars,
// neighbouring beams and orthogonal walls. It also scales the force records f in place, so it has
// to run before forces() combines them. The joint list must not be empty, since jt[0] supplies the
// direction and the level.
void setup(const wcd_ctx& x, int i, int n, const wt_elm_rec* a, const std::vector<wtjt_rec>& jt,
           wcd_work& w, kw_fow_rec f[2]) {
  const wt_elm_rec& e = a[i];
  const elm_atm* first = joint_member(jt[0]);
  if (first && first->FRD >= 0 && first->FRD < x.nkjc) {
    kw_kjc_rec k{};
    if (calc_read(WF_KW_KJC, first->FRD, 1, &k) == 1)
      std::memcpy(w.rec.label, k.head.label, sizeof w.rec.label);
  }
  for (const wtjt_rec& j : jt)
    if (const elm_atm* m = joint_member(j); m && m->ov_f65 != 0) {
      w.listing = true;
      break;
    }
  // The first joint member with a magnitude above 0.01 sets the cover; smaller values count as not
  // given.
  for (const wtjt_rec& j : jt)
    if (const elm_atm* m = joint_member(j); m && std::fabs(m->ov_f104) > 0.01f) {
      w.cover_set = true;
      w.cover_dc = m->ov_f104;
      break;
    }
  w.rec.level = e.level;
  w.rec.line = e.line;
  w.rec.number = e.member;
  // Element lengths are in mm, the section in cm: a pier 1200 mm long has D = 120.
  w.D = e.length / 10.0;
  w.t = std::isfinite(e.thick) ? e.thick / 10.0 : 0.0;
  for (int p = 0; p < 3; ++p) w.Dp[p] = w.D, w.tp[p] = w.t;
  w.dir = edge_along_x(jt[0].x, jt[0].y) ? 0 : 1;
  for (auto& row : w.blk)
    for (wcd_combo& k : row) k.r = 1.0;
  bar_setup(x, jt, w);
  // The facing ends are wanted: the right end of the element before the pier and the left end of
  // the one after it. If the neighbour is not a beam with a record, the moments keep their zeros.
  if (i > 0) beam_yield(x, a[i - 1], true, w.rec.my_before);
  if (i + 1 < n) beam_yield(x, a[i + 1], false, w.rec.my_after);
  // The mean of the two side heights serves as the pier height, so 2600 and 3000 mm give 2800.
  const double hm = (e.h_left + e.h_right) / 2.0;
  w.rec.h = static_cast<float>(hm / 1000.0);
  w.rec.h_clear[0] = w.rec.h_clear[1] = static_cast<float>(e.opening_h / 1000.0);
  // The height left above the clear part, in metres: a mean height of 2800 less a bottom drop of
  // 200, a sill of 0 and a clear height of 2100 leaves 500 mm, or 0.5.
  w.rec.h_rest = static_cast<float>((hm - e.drop_bottom - e.sill_h - e.opening_h) / 1000.0);
  w.rec.offsets = static_cast<float>((static_cast<double>(e.drop_bottom) + e.sill_h) / 1000.0);
  w.h = hm;
  w.hclear = e.opening_h;
  if (x.in.cdk.orth_walls != 0) {
    if (g_wcd.orth) {
      double areas[3] = {};
      g_wcd.orth(e, jt.data(), &w.No, w.Mo, areas);
    } else {
      trace_msg("orthogonal walls: no routine bound, their terms are 0\n");
    }
  }
  const int r = x.nz - jt[0].level - 1;
  if (r >= 0 && r < static_cast<int>(x.owari.size())) {
    const float* o = x.owari[static_cast<size_t>(r)].pier;
    const int d = w.dir;
    for (int s = 0; s < 2; ++s) {
      float* g[5] = {f[s].M_top, f[s].M_mid, f[s].M_btm, f[s].Q_top, f[s].Q_btm};
      for (int k = 0; k < 5; ++k) {
        const bool moment = k < 3;
        // The eight factors lie in pairs by direction: long-term moment at 0, long-term shear at
        // 2, lateral moment at 4, lateral shear at 6. A shear of a Y pier therefore takes entries
        // 3 and 7. Axial force and the snow columns are not scaled.
        g[k][FC_LONG] *= o[(moment ? 0 : 2) + d];
        g[k][FC_HORIZONTAL] *= o[(moment ? 4 : 6) + d];
      }
    }
  }
}

// The pier stands on a beam: beams under it, or at every joint a beam member of the joint's
// element spanning the joint member.
bool on_beam(const wt_line_index& line, int i, const std::vector<wtjt_rec>& jt) {
  int l = 0, r = 0;
  if (line.lower_beams(i, &l, &r, true) != 0) return true;
  for (const wtjt_rec& j : jt) {
    const elm_rec* e = ELMS(j.x, j.y, j.level);
    const elm_atm* m = joint_member(j);
    if (!e || !m) return false;
    bool found = false;
    for (int k = 0; k < std::min<int>(e->N, ELM_MEMBERS) && !found; ++k) {
      const elm_atm& b = e->atm[k];
      // The beam must reach at least from the member's start MP to its end EP; one that covers
      // only part of it does not count.
      found = (b.P & (ATM_WALL_BEAM | ATM_GIRDER | ATM_SMALL_BEAM | ATM_FOUNDATION)) != 0 &&
              b.MP <= m->MP && b.EP >= m->EP;
    }
    if (!found) return false;
  }
  return !jt.empty();
}

// Combines the load columns, moves the lateral end moments to the beam faces, then selects the
// governing set. The selection comes last because it compares the corrected moments.
void forces(const wcd_ctx& x, int i, int n, const wt_elm_rec* a, const std::vector<wtjt_rec>& jt,
            const kw_fow_rec f[2], wcd_work& w) {
  wcd_combine(x.in, f, w);
  const wt_elm_rec& e = a[i];
  int l = 0, r = 0;
  const int bits = x.line->side_beams(i, &l, &r);
  // INT_MIN means no beam on either side. An index from side_beams is used only when its bit is
  // set.
  int depth = INT_MIN;
  if (bits & 1) depth = std::max<int>(depth, a[l].h_right);
  if (bits & 2) depth = std::max<int>(depth, a[r].h_left);
  // The top moment is moved only by the beam depth beyond the top drop already in the element.
  // With a depth of 600, a drop of 200 and a shear of 50 kN, 0.4 m x 50 = 20 kN·m comes off the
  // lateral columns 1 and 2.
  if (depth != INT_MIN && depth > e.drop_top)
    for (int s = 0; s < 2; ++s)
      for (int c = 1; c <= 2; ++c)
        w.force[s][WG_MTOP][c] -= (depth - static_cast<double>(e.drop_top)) * w.force[s][WG_QTOP][c] / 1000.0;
  // At the foot the shift has the opposite sign, because wcd_combine reverses the top and middle
  // moments but not the foot moment. A drop of 150 mm under 40 kN adds 6 kN·m.
  if (on_beam(*x.line, i, jt) && e.drop_bottom > 0)
    for (int s = 0; s < 2; ++s)
      for (int c = 1; c <= 2; ++c) w.force[s][WG_MBTM][c] += e.drop_bottom * w.force[s][WG_QBTM][c] / 1000.0;
  w.rec.wall_factor = std::isfinite(f[1].pier_above) ? f[1].pier_above : 0.0f;
  wcd_select(w);
}

// One pier: 0 with the record in w.rec (all zero for a two-by-four pier), -1 without joints.
int pier(const wcd_ctx& x, int i, int n, const wt_elm_rec* a, wcd_work& w) {
  const wt_elm_rec& e = a[i];
  // The caller reuses one work block for all piers, so it is cleared here; every early return of 0
  // relies on this for its all-zero record.
  w = wcd_work{};
  const int cnt = std::clamp<int>(e.joints, 0, WT_JOINTS);
  std::vector<wtjt_rec> jt(static_cast<size_t>(cnt));
  if (cnt > 0 && calc_read(WF_WTJT, e.joint_first, cnt, jt.data()) != cnt) jt.clear();
  if (jt.empty()) {
    err_regist(kErrNoJoint, e.dir, static_cast<int16_t>(e.line + 1), e.level);
    comp_log("HASIRA NASI\n");
    return -1;
  }
  const int row = x.nz - jt[0].level;
  if (row < 0 || row >= static_cast<int>(x.wkai.size())) {
    trace_msgf("WKAI row %d of the pier: no such row, checked as two-by-four\n", row);
    return 0;
  }
  const wkai_rec& k = x.wkai[static_cast<size_t>(row)];
  if (k.kind == 0) return 0;
  trace_msgf(sj("柱算定：F_WKAI[ %d ], 層名称[%.8s]  階名称[%.8s] 構造種別[ %d ] 0:2x4 1:WRC\n"), row,
             k.beam_level, k.storey, k.kind);
  // Zeroed first, so a pier without a valid force record is checked with zero forces for that set.
  kw_fow_rec f[2] = {};
  const int32_t nf[2] = {x.nfow, x.nwfow};
  const int file[2] = {WF_KW_FOW, WF_KW_WFOW};
  for (int s = 0; s < 2; ++s) {
    if (e.force_rec >= 0 && e.force_rec < nf[s]) calc_read(file[s], e.force_rec, 1, &f[s]);
    else trace_msgf("force record %d of the pier: not in work file %d\n", e.force_rec, file[s]);
  }
  const calc_tables_state& t = calc_tables();
  // A level outside the storey table counts as storey 0 and so takes the concrete of that storey.
  w.storey = jt[0].level >= 0 && jt[0].level < t.storeys && t.stor ? t.stor[jt[0].level].group : 0;
  w.conc = w.storey >= 0 && w.storey < static_cast<int>(x.conc_of_storey.size())
               ? x.conc_of_storey[static_cast<size_t>(w.storey)]
               : -1;
  setup(x, i, n, a, jt, w, f);
  forces(x, i, n, a, jt, f, w);
  wcd_section_checks(x.in, w);
  return 0;
}

// Sets the flag ov_f74 on the model members of a failing pier. If its joints cannot be read
// completely, none are marked.
void mark_joints(const wt_elm_rec& e) {
  const int cnt = std::clamp<int>(e.joints, 0, WT_JOINTS);
  std::vector<wtjt_rec> jt(static_cast<size_t>(cnt));
  if (cnt == 0 || calc_read(WF_WTJT, e.joint_first, cnt, jt.data()) != cnt) return;
  for (const wtjt_rec& j : jt) {
    elm_rec* el = ELMS(j.x, j.y, j.level);
    if (el && j.sub >= 0 && j.sub < std::min<int>(el->N, ELM_MEMBERS)) el->atm[j.sub].ov_f74 = 1;
  }
}

// Loads a whole record file into a block owned by the caller and returns the record count, or -1
// when memory runs out. At least one element is allocated, so an empty file gives a valid pointer
// with count 0.
template <class T>
int32_t load_all(int file, calc_block<T>& b, const char* fail) {
  const int32_t n = std::max(wfc_rcnt(file), 0);
  if (!b.take(static_cast<size_t>(std::max(n, 1)), kErrNoMem, fail)) return -1;
  if (n > 0) calc_read(file, 0, n, b.p);
  return n;
}

}  // namespace

wcd_state& wcd() { return g_wcd; }

void wcd_reset() {
  const wcd_orth_fn orth = g_wcd.orth;
  g_wcd = wcd_state{};
  g_wcd.orth = orth;
}

void wcd_orth_bind(wcd_orth_fn fn) { g_wcd.orth = fn; }

void wcd_combine(const wcd_inputs& in, const kw_fow_rec f[2], wcd_work& w) {
  const load_combos lc = load_combos_of(in.snow);
  // The long-term column of a multi-snow area is its long-term snow G + P + 0.7 S.
  const load_combo lng = lc.multi() ? CB_LONG_SNOW : CB_LONG;
  for (int s = 0; s < 2; ++s) {
    const float* g[6] = {f[s].N, f[s].M_top, f[s].M_mid, f[s].M_btm, f[s].Q_top, f[s].Q_btm};
    static const int kGroup[6] = {WG_N, WG_MTOP, WG_MMID, WG_MBTM, WG_QTOP, WG_QBTM};
    for (int i = 0; i < 6; ++i) {
      // Top and middle moments change sign on the way in; later corrections must follow this
      // convention.
      const double sign = i == 1 || i == 2 ? -1.0 : 1.0;
      const double L = sign * (g[i][FC_LONG] + 1e-9), S = sign * (g[i][FC_SNOW] + 1e-9);
      const double E = sign * (g[i][FC_HORIZONTAL] + 1e-9);
      double* c = w.force[s][kGroup[i]];
      // Each column the snow share of its combination: the axial force's long-term part holds
      // that of the long-term snow already (stage 0 adds it), the moments and shears none. The
      // axial force's lateral columns carry the overturning share of the frame analysis.
      const double held = i == 0 ? lc.held : 0.0;
      c[0] = L + lc.added(lng, held) * S;
      // Columns 1 and 2 differ only in the sense of the lateral part: a long-term 100 with a
      // lateral 30 and no snow gives 130 and 70.
      c[1] = L + E + lc.added(CB_SEISMIC, held) * S;
      c[2] = L - E + lc.added(CB_SEISMIC, held) * S;
      c[3] = lc.has[CB_SNOW] ? L + lc.added(CB_SNOW, held) * S : 0.0;
      w.lateral[s][kGroup[i]] = E;
    }
    // The records carry no shear at mid-height; it is taken as the mean of top and foot.
    for (int c = 0; c < 4; ++c)
      w.force[s][WG_QMID][c] = (w.force[s][WG_QTOP][c] + w.force[s][WG_QBTM][c]) / 2;
    w.lateral[s][WG_QMID] = (w.lateral[s][WG_QTOP] + w.lateral[s][WG_QBTM]) / 2;
  }
}

void wcd_select(wcd_work& w) {
  for (int p = 0; p < 3; ++p) {
    const int mg = WG_MTOP + p, qg = WG_QTOP + p;
    // Moment and shear choose their set separately at each position by the size of column 1, and a
    // tie goes to wind (set 1). All four columns then come from the chosen set.
    const int sm = std::fabs(w.force[0][mg][1]) > std::fabs(w.force[1][mg][1]) ? 0 : 1;
    const int sq = std::fabs(w.force[0][qg][1]) > std::fabs(w.force[1][qg][1]) ? 0 : 1;
    for (int c = 0; c < 4; ++c) {
      w.M[p][c] = w.force[sm][mg][c];
      w.Q[p][c] = w.force[sq][qg][c];
    }
    w.rec.m_lateral[p] = static_cast<float>(w.lateral[sm][mg]);
    w.rec.q_lateral =
        static_cast<float>(std::max(std::fabs(w.lateral[sq][WG_QTOP]), std::fabs(w.lateral[sq][WG_QBTM])));
  }
  for (int c = 0; c < 4; ++c) w.N[c] = w.force[0][WG_N][c];
}

// Runs the check over all wall groups. The result files are cleared first, so a fatal return
// leaves no records of an earlier run. Tables are loaded once, then each group is read, its piers
// are checked in element order, and its elements are written back with their new record numbers.
int WCD_CALL() {
  for (int f : {WF_KW_CDAW, WF_KW_CDAWB, WF_KW_CDAWN}) wfc_clear(f);
  trace_msg("WCD_CALL===================================================\n");
  wcd_ctx x;
  calc_read(WF_SNOWS, 0, 1, &x.in.snow);
  calc_read(WF_CDK, 0, 1, &x.in.cdk);
  calc_read(WF_CSKI, 0, 1, &x.in.cski);
  calc_read(WF_GHAN, 0, 1, &x.in.ghan);
  const int32_t nki = wfc_rcnt(WF_KI_WL);
  if (nki <= 0) {
    err_regist(kErrNoKiwl, -1, -1, -1);
    progress_msg(sj("KI_WL 無し"));
    return -1;
  }
  std::vector<ki_wl_rec> ki(static_cast<size_t>(nki));
  calc_read(WF_KI_WL, 0, nki, ki.data());
  calc_block<mconc_rec> conc;
  calc_block<mtetsu_rec> steel;
  calc_block<mlwll_rec> mlwll;
  if ((x.in.nconc = load_all(WF_MCONC, conc, "con malloc error\n")) < 0) return -1;
  if ((x.in.nsteel = load_all(WF_MTETSU, steel, "tet malloc error\n")) < 0) return -1;
  if ((x.nmlwll = load_all(WF_MLWLL, mlwll, "mwr malloc error\n")) < 0) return -1;
  x.in.conc = conc.p;
  x.in.steel = steel.p;
  x.mlwll = mlwll.p;
  x.conc_of_storey.resize(static_cast<size_t>(nki));
  for (int32_t r = 0; r < nki; ++r) {
    // KI_WL runs in the reverse order of the storey numbers: with 3 rows, storey 0 reads row 2.
    // The concrete number counts from 1, so 0 becomes -1, meaning none.
    const int c = ki[static_cast<size_t>(nki - 1 - r)].wall_conc - 1;
    x.conc_of_storey[static_cast<size_t>(r)] = c >= 0 && c < x.in.nconc ? c : -1;
    if (c < 0 || c >= x.in.nconc) trace_msgf("KI_WL storey %d: concrete %d is not in MCONC\n", r, c + 1);
  }
  if (const int32_t no = wfc_rcnt(WF_O_WARI); no > 0) {
    x.owari.resize(static_cast<size_t>(no));
    if (calc_read(WF_O_WARI, 0, no, x.owari.data()) != no) x.owari.clear();
  }
  calc_block<wt_ctl_rec> ctl;
  const int32_t nctl = load_all(WF_WT_CTL, ctl, "wct malloc error\n");
  if (nctl < 0) return -1;
  x.wkai.resize(static_cast<size_t>(std::max(wfc_rcnt(WF_WKAI), 0)));
  if (!x.wkai.empty()) calc_read(WF_WKAI, 0, static_cast<int32_t>(x.wkai.size()), x.wkai.data());
  x.nz = model_grid(g_model).nz;
  x.nfow = wfc_rcnt(WF_KW_FOW);
  x.nwfow = wfc_rcnt(WF_KW_WFOW);
  x.nkjc = wfc_rcnt(WF_KW_KJC);
  x.ngdaw = wfc_rcnt(WF_KW_GDAW);
  x.nmhiwll = wfc_rcnt(WF_MHIWLL);
  const int32_t nelm = wfc_rcnt(WF_WT_ELM);

  // Next free row of each result file, kept apart because the failing and listed files take only
  // some of the piers.
  int32_t next[3] = {0, 0, 0};  // KW_CDAW, KW_CDAWN, KW_CDAWB
  int ng[2] = {0, 0};
  wcd_work w;
  for (int32_t g = 0; g < nctl; ++g) {
    const wt_ctl_rec& row = ctl.p[g];
    const int n = row.piers + row.others;
    if (n <= 0) continue;
    // Widened to 64 bits so that a large first index plus n cannot overflow before the comparison.
    if (row.first < 0 || static_cast<int64_t>(row.first) + n > nelm) {
      comp_logf("WT_CTL %d: elements %d+%d outside WT_ELM (%d)\n", g, row.first, n, nelm);
      continue;
    }
    char fail[64];
    std::snprintf(fail, sizeof fail, "wte n=(%d) malloc error\n", n);
    calc_block<wt_elm_rec> a;
    if (!a.take(static_cast<size_t>(n), kErrNoMem, fail)) continue;
    calc_read(WF_WT_ELM, row.first, n, a.p);
    const wt_line_index line(a.p, n);
    x.line = &line;
    for (int i = 0; i < n; ++i) {
      // Beams stay in the array although they are not checked, since the pier set-up looks at
      // neighbouring elements by index.
      if (a.p[i].kind != WT_PIER) continue;
      if (pier(x, i, n, a.p, w) != 0) continue;
      calc_write(WF_KW_CDAW, next[0], 1, &w.rec);
      // The element keeps the row just written, and the counter then moves on. Two-by-four piers
      // also use up a row, with an all-zero record.
      a.p[i].check_rec = next[0]++;
      if (w.rec.ng) {
        calc_write(WF_KW_CDAWN, next[1]++, 1, &w.rec);
        mark_joints(a.p[i]);
        ++ng[w.rec.dir ? 1 : 0];
      }
      if (w.listing) calc_write(WF_KW_CDAWB, next[2]++, 1, &w.rec);
    }
    // Stores the check_rec links; without this they would exist only in the local block.
    calc_write(WF_WT_ELM, row.first, n, a.p);
    x.line = nullptr;
  }
  if (ng[0] != 0) warn_set(kWarnNgX, ng[0]);
  if (ng[1] != 0) warn_set(kWarnNgY, ng[1]);
  g_wcd.records = next[0];
  g_wcd.ng[0] = ng[0];
  g_wcd.ng[1] = ng[1];
  return 0;
}

namespace {

// The orthogonal-wall routine gives its moments in kN·cm; the ultimate moments add them to
// moments in N·cm.
int orth_terms(const wt_elm_rec& e, const wtjt_rec* joints, double* no, double mo[2], double areas[3]) {
  // Only the two moments are converted; the axial term and the areas pass through as returned.
  const int r = wcd_orth_walls(e, joints, no, mo, areas);
  mo[0] *= 1000.0;
  mo[1] *= 1000.0;
  return r;
}

}  // namespace

void wcd_bind() {
  calc_routine_bind(CR_WCD_CALL, [](const calc_run&, const calc_args&) { return WCD_CALL(); });
  wcd_orth_bind(orth_terms);
  // The reset keeps the routine bound on the line before, so binding once is enough for repeated
  // runs.
  calc_reset_bind(wcd_reset);
}
