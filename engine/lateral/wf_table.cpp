// The element table of a frame line: running numbers, the WT_CTL record of the line, the
// joints in WTJT and the atoms in WT_ELM, with the lengths, sections, kinds, centre lines,
// inflection ratios and the column deductions of two-by-four piers.
#include <cmath>
#include <cstring>
#include <vector>

#include "common/progress/warn.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/model.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "engine/lateral/wallframe.h"
#include "platform/plat_text.h"

namespace {

constexpr int kWarnOwnRatio = 32;
constexpr int32_t kEndTolerance = 2;      // mm between a pier end and an opening
constexpr size_t KJC_THICKNESS = 112;     // float: equivalent thickness of the pier, m

// Returns -1 so that a caller can register the error, log the text and leave in one statement.
int fail_write(const char* text) {
  err_regist(20002, -1, -1, -1);
  comp_log(text);
  return -1;
}


// wl is cleared first, so after a -1 for a cell that is not a wall the caller finds zeros and not
// the values of an earlier wall.
int wall_list(const wtjt_rec& j, wlist_rec& wl) {
  wl = wlist_rec{};
  const idseg_rec* c = model_cell(g_model, j.x, j.y, j.level);
  if (!c || !(c->flags & EDGE_WALL)) return -1;
  return wf_wall_list(j.x, j.y, j.level, wl);
}

// Half the width of the column of CLIST record n (1-based), truncated toward zero.
int32_t half_column(int n) {
  clist_rec c;
  // A missing or unreadable column record deducts nothing; a width of 455 gives 227.
  if (n <= 0 || !wf_list_rec(WF_CLIST, n - 1, c)) return 0;
  return c.b / 2;
}

// Column deductions at the two ends of a two-by-four pier.
int32_t column_deductions(const wf_atom& a, const wlist_rec& wl) {
  int16_t entry[2] = {};
  int8_t sub[2] = {};
  // The argument order is level, y, x. Index 0 of both arrays is the left end of the pier, index 1
  // the right end.
  pier_end_openings(a.jt[0].level, a.jt[0].y, a.jt[0].x, a, entry, sub);
  int32_t d = 0;
  for (int k = 0; k < 2; ++k) {
    // No opening touches this end, so the wall's own end column applies, if the wall has end
    // columns. With a width of 105 and no opening at either end, the total is 52 + 52 = 104.
    if (entry[k] == 0) {
      if (wl.end_columns != 0) d += half_column(wl.end_column);
      continue;
    }
    klist2x4_rec kl;
    // The entry is a 1-based record number and sub a 1-based place among five openings; values
    // outside that range deduct nothing.
    if (sub[k] < 1 || sub[k] > 5 || !wf_list_rec(WF_KLIST2X4, entry[k] - 1, kl)) continue;
    const klist_opening& o = kl.opening[sub[k] - 1];
    if (o.not_in_wall != 0) d += half_column(o.clt_column);
  }
  return d;
}

// In a wall-quantity run the equivalent thickness goes into the model: the thickness of
// every joint's member and, in m, the column load record of every joint.
void thickness_to_model(const wf_atom& a, double t) {
  wf_state& s = wf();
  for (int k = 0; k < a.jt_n; ++k) {
    const wtjt_rec& j = a.jt[k];
    elm_rec* e = ELMS(j.x, j.y, j.level);
    if (!e || j.sub < 0 || j.sub >= ELM_MEMBERS) continue;
    elm_atm& m = e->atm[j.sub];
    m.OT[2] = static_cast<float>(t);
    unsigned char kjc[KW_KJC_SIZE];
    // The record is read, changed in one field and written back, so its other bytes survive. The
    // member keeps the thickness in mm, the record holds it in m.
    if (m.FRD < 0 || calc_read(s.load_c, m.FRD, 1, kjc, sizeof kjc) != 1) continue;
    const float v = static_cast<float>(t / 1000.0);
    std::memcpy(kjc + KJC_THICKNESS, &v, sizeof v);
    calc_write(s.load_c, m.FRD, 1, kjc, sizeof kjc);
  }
}


}  // namespace

// Neighbours, beam links and a beam's end distances from the load paths.
void wf_link_fields(int z, wf_atom& a) {
  wt_elm_rec& e = a.e;
  e.nb_left = a.link[LK_FIRST_LEFT];
  e.nb_right = a.link[LK_FIRST_RIGHT];
  const bool pier = wf_is_pier(a);
  // A pier takes both beams from its top links, whereas a beam takes its right one from the bottom
  // link. Links of zero or less are stored as 0.
  const int16_t bl = a.link[LK_TOP_LEFT], br = a.link[pier ? LK_TOP_RIGHT : LK_BTM_RIGHT];
  e.beam_left = bl > 0 ? bl : int16_t{0};
  e.beam_right = br > 0 ? br : int16_t{0};
  e.end_left = e.end_right = 0;
  if (pier) return;
  // A foundation beam is measured to the bottom middle of the piers standing on it, other beams to
  // the top middle of the piers below. Both distances start at the beam's top corners, and an end
  // without a linked pier keeps 0.
  const bool found = (a.flags & ATM_FOUNDATION) != 0;
  auto end = [&](int slot, int corner) {
    const wf_atom* p = wf_linked(z, a, slot);
    if (!p) return int32_t{0};
    const int c1 = found ? WZ_LD : WZ_LU, c2 = found ? WZ_RD : WZ_RU;
    const int32_t mid[2] = {(p->e.wza[c1][0] + p->e.wza[c2][0]) / 2,
                            (p->e.wza[c1][1] + p->e.wza[c2][1]) / 2};
    return pt_dist_round(a.e.wza[corner], mid);
  };
  e.end_left = end(found ? LK_TOP_UP : LK_LEFT_DOWN, WZ_LU);
  e.end_right = end(found ? LK_RIGHT_UP : LK_BTM_DOWN, WZ_RU);
}


// Walks all cells of the grid line in the current direction and reports through entry and sub; the
// return value is always 0. When several openings touch the same end, the last one in the walk
// wins.
int pier_end_openings(int z, int y, int x, const wf_atom& a, int16_t entry[2], int8_t sub[2]) {
  entry[0] = entry[1] = 0;
  sub[0] = sub[1] = 0;
  const int dir = wf().dir;
  const int size = dir == 0 ? model_grid(g_model).nx2 : model_grid(g_model).ny2;
  for (int p = 0; p < size; ++p) {
    const int cx = dir == 0 ? p : x, cy = dir == 0 ? y : p;
    const idseg_rec* c = model_cell(g_model, cx, cy, z);
    if (!c || c->kind != CELL_EDGE || (c->flags & CELL_HIDDEN)) continue;
    if (dir == 0 ? !x_edge_cell(cx, cy) : !y_edge_cell(cx, cy)) continue;
    const elm_rec* e = ELMS(cx, cy, z);
    if (!e) continue;
    const int32_t start = e->O_PT[dir == 0 ? 0 : 1];
    const int n = e->FLG < ELM_OPENINGS ? e->FLG : int{ELM_OPENINGS};
    for (int k = 0; k < n; ++k) {
      const elm_opn& o = e->opn[k];
      // The offsets are read as unsigned, so a stored -25536 stands for 40000 and long walls keep
      // their openings to the right of start.
      const int32_t lo = start + static_cast<uint16_t>(o.ep[0].u);
      const int32_t hi = start + static_cast<uint16_t>(o.ep[1].u);
      // An opening that ends where the pier begins belongs to the left end. With start 1000 and an
      // opening from 500 to 1400, hi is 2400 and a pier whose left bottom corner lies from 2398 to
      // 2402 takes it.
      if (std::abs(hi - a.e.wza[WZ_LD][0]) <= kEndTolerance) entry[0] = o.klist, sub[0] = o.klist_item;
      if (std::abs(lo - a.e.wza[WZ_RD][0]) <= kEndTolerance) entry[1] = o.klist, sub[1] = o.klist_item;
    }
  }
  return 0;
}

// Makes three passes over the levels and atoms in the same order: joints, then numbers and the
// line record, then the elements. The order must stay the same in each pass, because record
// numbers are given by counting. Failed writes return -1 with the counters already moved on.
int wt_table_write(int dir, int pos) {
  wf_state& s = wf();
  const uint8_t line = static_cast<uint8_t>(pos / 2);
  const bool first_call = s.load_case == FRAME_SEISMIC && s.variant == 0;
  std::vector<wkai_rec> wkai = wfc_read_all<wkai_rec>(WF_WKAI);
  auto two_by_four = [&](int z) {
    // Rows count down from the top: with 3 levels, z = 2 is row 1 and z = 0 is row 3. A level
    // without a row is treated as not two-by-four.
    const int r = s.levels - z;
    return r >= 0 && r < static_cast<int>(wkai.size()) && wkai[static_cast<size_t>(r)].kind == 0;
  };
  s.han_count = 0;
  // Joints.
  for (int z = 0; z < s.levels; ++z) {
    wf_level& l = s.fl[z];
    for (int k = 0; k < l.count; ++k) {
      wf_atom& a = l.atoms[k];
      if (a.jt_n <= 0) continue;
      a.e.joint_first = static_cast<int16_t>(s.wtjt_next);
      a.e.joints = a.jt_n;
      for (int j = 0; j < a.jt_n; ++j) {
        const wtjt_rec& jt = a.jt[j];
        if (wf_is_pier(a) && !(a.narrow & 1)) {
          elm_rec* e = ELMS(jt.x, jt.y, jt.level);
          if (e && jt.sub >= 0 && jt.sub < ELM_MEMBERS) e->atm[jt.sub].P |= ATM_STRESS_WALL;
        }
        if (s.load_case == FRAME_SEISMIC && calc_write(WF_WTJT, s.wtjt_next, 1, &jt) != 0) {
          char t[120];
          std::snprintf(t, sizeof t, "Error wfc_writ( F_WTJT, REC[%3d], 1, &fl_atm[%2d].wk_atm[%2d].wtjt[%d] )\n",
                        s.wtjt_next, z, k, j);
          return fail_write(t);
        }
        // The counter also moves in runs that write no joints, so joint_first is counted the same
        // way in every run.
        ++s.wtjt_next;
      }
    }
  }
  // Running numbers and the line record.
  wt_ctl_rec ctl{};
  ctl.dir = static_cast<uint8_t>(dir);
  ctl.line = line;
  ctl.levels = static_cast<uint8_t>(s.levels);
  ctl.first = s.elm_next;
  const int32_t first = s.elm_next;
  for (int z = 0; z < s.levels; ++z) {
    wf_level& l = s.fl[z];
    for (int k = 0; k < l.count; ++k) {
      wf_atom& a = l.atoms[k];
      if (wf_is_pier(a)) {
        // Piers and beams are numbered in two separate series, each continuing from the state's
        // counter, while rec_no counts both kinds together.
        a.e.force_rec = s.pier_no++;
        ++ctl.piers;
      } else {
        a.e.force_rec = s.beam_no++;
        ++ctl.others;
      }
      a.rec_no = s.elm_next++;
    }
  }
  // Rewinds the counter so that the third pass gives each element the record number just stored in
  // rec_no.
  s.elm_next = first;
  if (s.load_case == FRAME_SEISMIC && calc_write(WF_WT_CTL, s.line_counter, 1, &ctl) != 0) {
    char t[80];
    std::snprintf(t, sizeof t, "Error wfc_writ( F_WT_CTL, REC[%3d], 1, &wt_ctl )\n", s.line_counter);
    return fail_write(t);
  }
  // The atoms.
  for (int z = 0; z < s.levels; ++z) {
    wf_level& l = s.fl[z];
    for (int k = 0; k < l.count; ++k) {
      wf_atom& a = l.atoms[k];
      wt_elm_rec& e = a.e;
      e.dir = static_cast<uint8_t>(dir);
      e.line = line;
      e.level = static_cast<uint8_t>(z);
      e.index = static_cast<uint8_t>(k);
      e.tau = l.tau;
      e.sp = 0;
      e.thick = a.thick;
      e.length = a.end_add + (e.wza[WZ_RD][0] - e.wza[WZ_LD][0]);
      const bool pier = wf_is_pier(a);
      const bool tbf = two_by_four(z);
      double t = 0;
      if (pier && tbf) {
        pier_2x4_props(a, &t);
        wlist_rec wl;
        if (wall_list(a.jt[0], wl) >= 0 && wl.clt != 0) {
          e.col_deduct = 1;
          // The deductions come off the length before the section is worked out. A positive
          // extra_len then replaces the result altogether, deductions included.
          e.length -= column_deductions(a, wl);
        }
        if (e.extra_len > 0) e.length = e.extra_len;
        if (s.kind == 0) thickness_to_model(a, t);
      }
      if (s.kind == 1 && pier) {
        char label[MEMBER_LABEL_SIZE] = {};
        member_label(a.jt[0].x, a.jt[0].y, a.jt[0].level, a.jt[0].sub, label);
        // Uses the length after deductions. The three fields set next carry line, direction and
        // level for a pier, where a beam's record holds values from its load record.
        gost_wall_section(label, e.length, a.thick, &a.gost);
        a.gost.span = line;
        a.gost.dir_flag = static_cast<int16_t>(dir);
        a.gost.value18 = static_cast<int16_t>(z);
      }
      // Lengths and thicknesses in mm give m² after the division by 1e6: 2000 by 150 is 0.3. On
      // two-by-four levels piers use the equivalent thickness and the direction factor, and beams
      // get no section.
      if (tbf) e.section = pier ? wf_fin(e.length * t * e.dir_factor / 1e6) : 0.0f;
      else e.section = wf_fin(e.length * static_cast<double>(a.thick) / 1e6);
      e.h_left = static_cast<int16_t>(e.wza[WZ_LU][1] - e.wza[WZ_LD][1]);
      e.h_right = static_cast<int16_t>(e.wza[WZ_RU][1] - e.wza[WZ_RD][1]);
      if (!pier) {
        e.kind = WT_BEAM;
      } else if (a.narrow & 1) {
        e.kind = WT_NARROW_PIER;
        wlist_rec wl;
        if (wall_list(a.jt[0], wl) >= 0 && wl.kind2_thick > 0) e.narrow_clist = 1;
      } else {
        e.kind = WT_PIER;
      }
      if (pier) {
        // A pier's centre line runs from bottom middle to top middle, a beam's along its top edge
        // from left to right. The searches and the pier height in kabe_tanbu_calc depend on this.
        e.cl_start[0] = (e.wza[WZ_LD][0] + e.wza[WZ_RD][0]) / 2;
        e.cl_start[1] = (e.wza[WZ_LD][1] + e.wza[WZ_RD][1]) / 2;
        e.cl_end[0] = (e.wza[WZ_RU][0] + e.wza[WZ_LU][0]) / 2;
        e.cl_end[1] = (e.wza[WZ_RU][1] + e.wza[WZ_LU][1]) / 2;
      } else {
        std::memcpy(e.cl_start, e.wza[WZ_LU], sizeof e.cl_start);
        std::memcpy(e.cl_end, e.wza[WZ_RU], sizeof e.cl_end);
      }
      wf_link_fields(z, a);
      // A ratio of the element's own replaces the level's and is warned about with a running
      // count; 0 means none was given.
      if (a.hirg != 0.0f) {
        e.han = a.hirg;
        ++s.han_count;
        warn_set(kWarnOwnRatio, s.han_count);
        comp_logf(sj("Warning ：Floor[%3d] Pos[%3d] 部材別反曲点[%f]\n"), z, k, static_cast<double>(a.hirg));
      } else {
        e.han = l.han;
      }
      if (first_call) {
        if (calc_write(WF_WT_ELM, s.elm_next, 1, &e) != 0) {
          char t2[100];
          std::snprintf(t2, sizeof t2, "Error wfc_writ( F_WT_ELM, REC[%3d], 1, &fl_atm[%2d].wk_atm[%2d].wt_elm )\n",
                        s.elm_next, z, k);
          return fail_write(t2);
        }
      } else {
        // Later runs take the stored element back, which replaces the fields of e set above; what
        // the atom holds outside e, such as its section record, keeps the values of this run.
        calc_read(WF_WT_ELM, s.elm_next, 1, &e);
      }
      ++s.elm_next;
    }
  }
  // Moves on only after the whole line has succeeded, so the next line gets the next WT_CTL
  // record.
  ++s.line_counter;
  return 0;
}
