// Wall-end forces of the stress stage: the number of every pier within its level, the wall-end
// force record of each two-by-four pier for eight cases from its wall forces, and the choice,
// end by end, between the deep-beam and the no-deep-beam case.
#include <cmath>
#include <cstring>
#include <vector>

#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "engine/lateral/wallframe.h"
#include "engine/lateral/wf_stress.h"

namespace {

// Walks the wall table row by row; a pier's force_rec is its record number both in the force files
// read and in the files written. mow_make runs one case of the mow_case_of table and fills four
// slots per pier, the even ones from the seismic file and the odd ones from the wind file.
// mow_end_select works on what earlier mow_make runs left: cases 0, 6 and 7 for its first pass, 1,
// 4 and 5 for its second. wt_elm_number stands apart and only numbers the elements.
constexpr int16_t kHeavySnow = 2;
// Indexes into a slot's values that mow_end_select copies for the left end; values in neither list
// stay as they were.
constexpr int kLeftEnd[] = {MOW_T_NEG, 3, 6, 7, 10, 24};
constexpr int kRightEnd[] = {MOW_T_POS, 4, 5, 8, 9, 25};

bool pier_kind(const wt_elm_rec& e) { return e.kind == WT_PIER || e.kind == WT_NARROW_PIER; }

// The wall-end record (88 bytes) of a pier: end couple forces and the foot moment.
struct hstw_values {
  float t_minus, t_plus, moment;
};
// A negative record number or a failed read gives zeros, so such a pier gets no end couple.
hstw_values hstw_read(int file, int32_t rec) {
  unsigned char r[88] = {};
  hstw_values v{};
  if (rec < 0 || calc_read(file, rec, 1, r, sizeof r) != 1) return v;
  std::memcpy(&v.t_minus, r + 40, 4);
  std::memcpy(&v.t_plus, r + 44, 4);
  std::memcpy(&v.moment, r + 48, 4);
  return v;
}

int16_t member_code(const wt_elm_rec& e) {
  wtjt_rec j{};
  if (e.joints <= 0 || calc_read(WF_WTJT, e.joint_first, 1, &j) != 1) return 0;
  const elm_rec* el = ELMS(j.x, j.y, j.level);
  return el && j.sub >= 0 && j.sub < ELM_MEMBERS ? el->atm[j.sub].wklist_no : int16_t{0};
}

}  // namespace

mow_case mow_case_of(int c) {
  static constexpr mow_case kCases[8] = {
      {WF_KW_FOW, WF_KW_WFOW, WF_KW_MOW, WF_KW_MOWA, 1.0},
      {WF_KW_FOW2, WF_KW_WFOW2, WF_KW_MOW2, WF_KW_MOW2A, 1.0},
      {WF_KW_FOW, WF_KW_WFOW, WF_KW_MOW00, 0, 2.2},
      {WF_KW_FOW, WF_KW_WFOW, WF_KW_MOW01, 0, 2.3},
      {WF_KW_FOW2, WF_KW_WFOW2, WF_KW_MOW10, 0, 1.5},
      {WF_KW_FOW2, WF_KW_WFOW2, WF_KW_MOW11, 0, 1.4},
      {WF_KW_FOW, WF_KW_WFOW, WF_KW_MOW20, 0, 1.4},
      {WF_KW_FOW, WF_KW_WFOW, WF_KW_MOW21, 0, 1.4}};
  return kCases[c >= 0 && c < 8 ? c : 0];
}

int wt_elm_number() {
  const wt_rows rows;
  if (!rows.ok) return -1;
  for (int r = 0; r < rows.n; ++r) {
    const wt_row_elms el(rows.p[r]);
    if (!el.ok) continue;
    int prev = -1;
    uint8_t piers = 0, others = 0;
    for (int k = 0; k < el.n; ++k) {
      wt_elm_rec& e = el.p[k];
      // Counting restarts when the level changes, so the elements of a level must lie together in
      // the row. Pier, beam, pier, beam get 0, 0, 1, 1.
      if (e.level != prev) piers = others = 0;
      prev = e.level;
      e.member = pier_kind(e) ? piers++ : others++;
    }
    el.save();
  }
  return 0;
}

int mow_make(int c) {
  if (c < 0 || c > 7) return -1;
  const mow_case mc = mow_case_of(c);
  wf().fow_pair[0] = wf().out_w = mc.seismic;
  wf().fow_pair[1] = mc.wind;
  // The table first: a case that cannot run keeps the files of the last run.
  const wt_rows rows;
  if (!rows.ok) {
    comp_log("wct malloc error\n");
    return -1;
  }
  wfc_clear(mc.out);
  if (mc.copy) wfc_clear(mc.copy);
  snows_rec sn{};
  calc_read(WF_SNOWS, 0, 1, &sn);
  const bool heavy = sn.kind == kHeavySnow;
  const std::vector<wkai_rec> wkai = wfc_read_all<wkai_rec>(WF_WKAI);
  wkhan2_rec h2{};
  calc_wkhan2_read(h2);
  const bool wall_end = h2.head.model == 1;
  const double f = mc.factor;
  for (int r = 0; r < rows.n; ++r) {
    const wt_ctl_rec& row = rows.p[r];
    const wt_row_elms el(row);
    if (!el.ok) continue;
    for (int k = 0; k < el.n; ++k) {
      const wt_elm_rec& e = el.p[k];
      if (!pier_kind(e)) continue;
      const int wr = row.levels - e.level;
      if (wr >= 0 && wr < static_cast<int>(wkai.size()) && wkai[static_cast<size_t>(wr)].kind == 1) continue;
      kw_mow_rec m{};
      kw_fow_rec fw{};
      for (int j = 0; j < 4; ++j) {
        const int src = j % 2 == 0 ? mc.seismic : mc.wind;
        fw = kw_fow_rec{};
        calc_read(src, e.force_rec, 1, &fw);
        float* v = m.slot[j].v;
        const double h = (e.h_left + e.h_right) / 2.0;
        double M = std::fabs(fw.M_btm[2]) * 1000.0 * f;
        // pier_stack sets post_mark on piers whose foot moment it has settled; those start from
        // M_btm, the rest take shear times height.
        if (!e.post_mark) M = fw.Q_btm[2] * f * (h + e.drop_top - e.drop_bottom) * e.han;
        else M -= fw.Q_btm[2] * f * e.drop_bottom;
        const double L = e.length / 1000.0;
        // M_btm 50 with factor 1 gives M = 50000, and a length of 2000 makes the couple 50000 / 2
        // = 25000. Length 0 gives none.
        double tp = L > 0 ? M / L : 0, tn = tp;
        double NH = fw.N[2] * f * 1000.0;
        if (wall_end) {
          const hstw_values hv = hstw_read(j % 2 == 0 ? WF_KW_HSTWJ : WF_KW_HSTWW, e.wallend_rec - 1);
          M = hv.moment * f * 1000.0;
          tp = hv.t_plus * f;
          tn = -hv.t_minus * f;
          NH = 0;
          fw.N[2] = 0;
          // The zeroed N[2] goes back to the source file, so slots 2 and 3, which read the same
          // records again, find it zero too.
          calc_write(src, e.force_rec, 1, &fw);
        }
        v[MOW_M_BASE] = wf_fin(M);
        v[MOW_T_POS] = wf_fin(tp);
        v[MOW_T_NEG] = wf_fin(tn);
        for (int set = 0; set < 2; ++set) {
          double NN = set == 0 ? fw.N[0] * 1000.0 : fw.n_seismic * 1000.0;
          // Heavy snow takes the f_long share of N[1] out of the first set only; the shares added
          // for slots 2 and 3 go into both sets.
          if (heavy && set == 0) NN -= fw.N[1] * 1000.0 * sn.f_long;
          if (heavy && j == 2) NN += fw.N[1] * sn.f_seismic_beam * 1000.0;
          if (heavy && j == 3) NN += fw.N[1] * sn.f_wind * 1000.0;
          float* o = v + (set == 0 ? MOW_N_END_A : MOW_N_END_B);
          // With NN 100000, NH 20000 and both couples 25000 the four values are 35000, 85000,
          // 15000 and 65000.
          o[0] = wf_fin((NN + NH) / 2 - tp);
          o[1] = wf_fin((NN + NH) / 2 + tp);
          o[2] = wf_fin((NN - NH) / 2 - tn);
          o[3] = wf_fin((NN - NH) / 2 + tn);
        }
        v[MOW_N_FRAME] = v[MOW_N_FRAME + 1] = wf_fin(fw.N[2] * f);
      }
      m.member_code = member_code(e);
      m.n_copy[0] = fw.N[0];
      m.n_copy[1] = fw.N[1];
      m.n_copy[2] = fw.n_seismic;
      calc_write(mc.out, e.force_rec, 1, &m);
      // mow_end_select rewrites only the first file, so this copy keeps the values from before the
      // choice of ends.
      if (mc.copy) calc_write(mc.copy, e.force_rec, 1, &m);
    }
  }
  return 0;
}

int mow_end_select() {
  const wt_rows rows;
  if (!rows.ok) {
    comp_log("wct malloc error\n");
    return -1;
  }
  constexpr int kPass[2][3] = {{WF_KW_MOW, WF_KW_MOW20, WF_KW_MOW21}, {WF_KW_MOW2, WF_KW_MOW10, WF_KW_MOW11}};
  for (int r = 0; r < rows.n; ++r) {
    const wt_row_elms el(rows.p[r]);
    if (!el.ok) continue;
    for (int k = 0; k < el.n; ++k) {
      const wt_elm_rec& e = el.p[k];
      if (!pier_kind(e)) continue;
      for (const auto& pass : kPass) {
        kw_mow_rec m{}, deep{}, flat{};
        calc_read(pass[0], e.force_rec, 1, &m);
        calc_read(pass[1], e.force_rec, 1, &deep);
        calc_read(pass[2], e.force_rec, 1, &flat);
        for (int end = 0; end < 2; ++end) {
          const int16_t nb = end == 0 ? e.nb_left : e.nb_right;
          const wt_elm_rec* b = el.neighbour(k, nb);
          // Each end is decided by its own neighbour, so one pier can mix both sources. No
          // neighbour number, or no element found for it, counts as no deep beam.
          const kw_mow_rec& from = nb != 0 && b && wt_deep_beam_chk(*b) != 0 ? deep : flat;
          for (int s = 0; s < 4; ++s)
            for (int i : end == 0 ? kLeftEnd : kRightEnd) m.slot[s].v[i] = from.slot[s].v[i];
        }
        calc_write(pass[0], e.force_rec, 1, &m);
      }
    }
  }
  return 0;
}
