// Member data of one wall element: studs, openings and beams at its ends, section,
// slenderness and allowables; then its wall-end connections (orthogonal share, tie-downs,
// hold-downs, anchor bolts), the storey amplification of its seismic forces and the
// out-of-plane wind on exterior walls.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/model/model.h"
#include "common/numerics/beamform.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/limits.h"
#include "common/numerics/frame/frame_work.h"
#include "engine/design/timber_mat.h"
#include "engine/column/stud_work.h"
#include "engine/control/calc_io.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "platform/plat_text.h"

// Turns one wall element, its joints and the list and master records they refer to into a filled
// stud_work, the input of the force and judgement steps. tatewaku_data drives it in a strict
// order: position and list numbers first, then strengths, size, section and allowables, and last
// the end hardware, the wind and the force amplification, which use those results. Lengths are
// divided by 10 on the way in, so the work record holds centimetres. Records start zeroed, and a
// zero field is often taken as not given and replaced by a default. The storey tables, the beams
// and the loaded wall frame are shared through stud_st(), and results per load case are written
// into the kw_mow_rec by byte offset.
uint8_t* mow_bytes(kw_mow_rec& m) { return reinterpret_cast<uint8_t*>(&m); }

namespace {

constexpr double kStudDeduct = 11.4;  // cm, wall height to stud length
constexpr double kSpacing = 45.5;     // cm

// Reads a float of load case k, whose block starts at byte 160 * k, so off counts from the start
// of the block. The copy through memcpy avoids alignment and aliasing trouble on a raw byte
// offset.
float mow_f(kw_mow_rec& m, int k, int off) {
  float v;
  std::memcpy(&v, mow_bytes(m) + 160 * k + off, sizeof v);
  return v;
}
// Here off counts from the start of the whole record, unlike in mow_f: callers writing a case
// value add 160 * k themselves, and the tail fields pass their offset as it is.
void mow_put(kw_mow_rec& m, size_t off, const void* v, size_t n) {
  std::memcpy(mow_bytes(m) + off, v, n);
}
void mow_i16(kw_mow_rec& m, size_t off, int16_t v) { mow_put(m, off, &v, sizeof v); }
void mow_flt(kw_mow_rec& m, size_t off, double v) {
  // NaN and infinity are stored as 0, so a failed division upstream does not get into the record.
  const float f = std::isfinite(v) ? static_cast<float>(v) : 0.0f;
  mow_put(m, off, &f, sizeof f);
}
void mow_u8(kw_mow_rec& m, size_t off, uint8_t v) { mow_bytes(m)[off] = v; }

// Capacity of a hold-down entry for a species group: the capacity column of the group, or
// strength x area of a bolt-type entry; doubled unless the entry counts one side.
double kana_capacity(const wk_kana_rec& k, int group, bool others_zero) {
  double c;
  if (k.tie_rod) {
    // The entry's own area wins; only an area of 0.001 or less is replaced by the circle of the
    // diameter. A diameter of 16 gives pi x 8 x 8 = 201.1.
    const double area = k.area > 0.001 ? k.area : KOBU_PI * (k.diameter / 2.0) * (k.diameter / 2.0);
    c = k.steel_f * area;
  } else {
    // Groups 4, 2 and 0 have columns of their own and the rest share the last one. With
    // others_zero set, that last column counts only for group 5, which tatewaku_data gives to CLT
    // walls, so the automatic choice passes over it for other groups while a hold-down already
    // chosen still reads it.
    const int col = group == 4 ? 0 : group == 2 ? 1 : group == 0 ? 2 : 3;
    c = (others_zero && col == 3 && group != 5) ? 0.0 : k.capacity[col] * 1000.0;
  }
  // For example, a column value of 10 becomes 10000 and, with short_term 0, is returned as 20000.
  return k.short_term == 0 ? c * 2.0 : c;
}

// The element of an edge cell that has one; nullptr (nothing registered) for a cell without.
const elm_rec* stud_elm(int x, int y, int z) {
  const idseg_rec* c = model_cell(g_model, x, y, z);
  // The element index is checked against the table size before ELMS is called, so a cell with a
  // stale or unset index ends here as nullptr.
  if (!c || c->kind != CELL_EDGE || c->element < 0 || c->element >= calc_tables().elements) return nullptr;
  return ELMS(x, y, z);
}

void stud_log(const char* fmt, int a, int b) {
  // The format must consume no more than two int values. Longer text is cut at 159 characters by
  // snprintf.
  char t[160];
  std::snprintf(t, sizeof t, fmt, a, b);
  comp_log(t);
}

// The finding of a tie-down connector number of the storey table (KI_WL record ki, from 1)
// that names no record of the connector master: once per run of the check, number and kind.
void missing_connector(bool known, int number, const char* what, int ki) {
  if (known) return;
  std::vector<int>& seen = stud_st().missing_connectors;
  // The key keeps the two kinds apart: number 7 gives 14 as a wall-end connector and 15 as a
  // corner one. The kind is recognised by its exact text, so the literal here and the one passed
  // by wall_end_hardware must change together.
  const int key = number * 2 + (std::strcmp(what, "出隅の接合金物") == 0 ? 1 : 0);
  if (std::find(seen.begin(), seen.end(), key) != seen.end()) return;
  seen.push_back(key);
  progress_linef(sj("階別耐力壁 %d 件目の%s: WK_KGTAI に %d 番はありません（%d 件）。その端部の接合金物は検定しません\n"),
                 ki, sj(what), number, wfc_rcnt(WF_WK_KGTAI));
}

// Openings at the pier's two ends: items of the elements along the frame line whose end meets
// the pier's start (left) or whose start meets its end (right), within 2 mm.
void tatewaku_kaiko(stud_work& w) {
  const model_state& m = g_model;
  const bool along_x = x_edge_cell(w.jx, w.jy);
  const int32_t ps = w.e->wza[WZ_LD][0], pe = w.e->wza[WZ_RD][0];
  const int n = along_x ? m.rcnt.nx2 : m.rcnt.ny2;
  for (int c = 0; c < n; ++c) {
    const int x = along_x ? c : w.jx, y = along_x ? w.jy : c;
    if (grid_lattice::kind_at(x, y) != CELL_EDGE) continue;
    const elm_rec* el = stud_elm(x, y, w.jz);
    if (!el) continue;
    const int32_t base = along_x ? el->O_PT[0] : el->O_PT[1];
    // FLG gives the item count, capped at the array size so that a larger count does not read past
    // opn.
    const int items = std::min<int>(el->FLG, ELM_OPENINGS);
    for (int i = 0; i < items; ++i) {
      const elm_opn& o = el->opn[i];
      // Opening ends are stored as 16-bit offsets from the element's origin on the frame line's
      // axis. Read as unsigned, offsets above 32767 stay positive. An origin of 3640 and an offset
      // of 910 give 4550, which meets a pier start anywhere from 4548 to 4552. If several items
      // match an end, the last one scanned stays.
      const int32_t s = static_cast<uint16_t>(o.ep[0].u) + base;
      const int32_t t = static_cast<uint16_t>(o.ep[1].u) + base;
      if (std::abs(t - ps) <= 2) {
        w.open_entry[0] = o.klist;
        w.open_item[0] = o.klist_item;
      }
      if (std::abs(s - pe) <= 2) {
        w.open_entry[1] = o.klist;
        w.open_item[1] = o.klist_item;
      }
    }
  }
}

// Beams of the beam-element table that meet the pier's start (left) or end (right).
void tatewaku_hari_len(stud_work& w) {
  const auto& beams = stud_st().beams;
  const int32_t ps = w.e->wza[WZ_LD][0], pe = w.e->wza[WZ_RD][0];
  for (size_t i = 0; i < beams.size(); ++i) {
    const wt_elm_rec& b = beams[i];
    // Only beams of the same direction, line and level are compared, because the end test below
    // looks at a single coordinate and would also match beams on other lines.
    if (b.dir != w.e->dir || b.line != w.e->line || b.level != w.e->level) continue;
    const double dx = b.cl_end[0] - b.cl_start[0], dy = b.cl_end[1] - b.cl_start[1];
    const double len = std::sqrt(dx * dx + dy * dy) / 10.0;
    if (std::abs(b.cl_end[0] - ps) <= 2) {
      w.beam[0] = static_cast<int>(i);
      w.beam_len[0] = len;
    }
    if (std::abs(b.cl_start[0] - pe) <= 2) {
      w.beam[1] = static_cast<int>(i);
      w.beam_len[1] = len;
    }
  }
}

void opening_side(stud_work& w, int side) {
  klist2x4_rec k{};
  if (!w.open_entry[side] || !stud_list(WF_KLIST2X4, w.open_entry[side], k)) return;
  const int item = w.open_item[side];
  // Item numbers count from 1 and the entry is read as five openings. Any other number leaves the
  // side count and the column number as they were.
  if (item < 1 || item > 5) return;
  const klist_opening& o = k.opening[item - 1];
  w.side[side] = o.sum_n;
  w.clist[side] = o.not_in_wall ? o.clt_column : 0;
}

// The walls of the other direction that join a pier's ends: the connection bit, the
// neighbour cell and the end of the pier it belongs to (0 neither, 1 start, 2 end).
struct neighbour_entry {
  // The same bit is tested in link_mask, support_mask and joint_mask of an element, and slot is
  // the index of the matching entry in its link array. Rows with kind 0 are skipped by
  // chokko_axial.
  uint16_t bit;
  int slot, kind;
};
constexpr neighbour_entry kNeighbours[14] = {
    {0x4, 0, 0},     {0x2, 1, 1},     {0x1, 2, 1},     {0x100, 3, 1},  {0x200, 4, 1},
    {0x400, 5, 1},   {0x800, 6, 1},   {0x8, 7, 0},     {0x20, 8, 2},   {0x10, 9, 2},
    {0x1000, 10, 2}, {0x2000, 11, 2}, {0x4000, 12, 2}, {0x8000, 13, 2}};

}  // namespace

// Returns the smallest axial share that the joining walls give to this pier, or 0 if the option is
// off, the frame tables are empty or nothing joins. It also sets the corner flags, which pick the
// connector later, so it has to run even when the share is not wanted.
double chokko_axial(stud_work& w) {
  const elm_rec* first = ELMS(w.jt[0].x, w.jt[0].y, w.jt[0].level);
  if (!first) return 0.0;
  auto both = [](const elm_rec* r, uint16_t b) { return (r->link_mask & b) && (r->support_mask & b); };
  w.corner_end[0] = both(first, 0x2) || both(first, 0x1);
  w.corner_end[1] = both(first, 0x20) || both(first, 0x10);
  stud_state& st = stud_st();
  // The share is only added when the option asks for it; the corner flags are always needed.
  if (reinterpret_cast<const uint8_t*>(&st.han2)[44] != 1) return 0.0;
  // The frame tables are read once and kept in the shared state for later elements. The flag is
  // set before the reads, so an empty table is not asked for again.
  if (!st.frame_loaded) {
    st.frame_loaded = true;
    st.frame.resize(static_cast<size_t>(std::max(wfc_rcnt(WF_WT_ELM), 0)));
    st.frame_joints.resize(static_cast<size_t>(std::max(wfc_rcnt(WF_WTJT), 0)));
    if (!st.frame.empty()) calc_read(WF_WT_ELM, 0, static_cast<int32_t>(st.frame.size()), st.frame.data());
    if (!st.frame_joints.empty())
      calc_read(WF_WTJT, 0, static_cast<int32_t>(st.frame_joints.size()), st.frame_joints.data());
    // The frame line of each element, whose level numbers the neighbour fields.
    const int32_t ne = static_cast<int32_t>(st.frame.size());
    st.frame_rows.assign(st.frame.size(), {0, 0});
    const wt_rows rows;
    for (int g = 0; g < rows.n; ++g) {
      const wt_ctl_rec& c = rows.p[g];
      if (c.first < 0 || c.first >= ne) continue;
      // The row is cut at the end of the table: first 40 with 15 elements in a table of 50 keeps
      // 10. Each element then knows its row's first index and length, which wt_neighbour needs to
      // resolve the level-based neighbour numbers.
      const int32_t count = std::min<int32_t>(int32_t{c.piers} + c.others, ne - c.first);
      for (int32_t i = 0; i < count; ++i) st.frame_rows[static_cast<size_t>(c.first + i)] = {c.first, count};
    }
  }
  const std::vector<wt_elm_rec>& all = st.frame;
  const std::vector<wtjt_rec>& joints = st.frame_joints;
  const int32_t ne = static_cast<int32_t>(all.size()), nj = static_cast<int32_t>(joints.size());
  if (ne <= 0 || nj <= 0) return 0.0;
  const int forces = st.variant ? WF_KW_FOW2 : WF_KW_FOW;
  const double L0 = st.han2.ortho_length;
  double best = -1.0;
  for (int p = 0; p < w.joints; ++p) {
    const wtjt_rec& j = w.jt[p];
    const elm_rec* r = ELMS(j.x, j.y, j.level);
    if (!r) continue;
    for (const neighbour_entry& t : kNeighbours) {
      if (t.kind == 0) continue;
      // At the first joint a start-side link counts only if the pier begins at the element's first
      // member; later joints take such links without this test. End-side links count only at the
      // last joint, and only at the last member of its element.
      if (t.kind == 1 && p == 0 && j.sub != 0) continue;
      if (t.kind == 2 && (p != w.joints - 1 || j.sub != r->N - 1)) continue;
      if (!both(r, t.bit)) continue;
      const int16_t cx = r->link[t.slot].x, cy = r->link[t.slot].y;
      const elm_rec* nr = ELMS(cx, cy, j.level);
      if (!nr) continue;
      // Chooses which end member of the joining element touches the pier: the last one (N - 1) if
      // the joint bit is set, otherwise member 0. The search below accepts only a wall element
      // that has this very member among its joints, and stops at the first one.
      const int want = (r->joint_mask & t.bit) ? nr->N - 1 : 0;
      for (int32_t i = 0; i < ne; ++i) {
        const wt_elm_rec& o = all[static_cast<size_t>(i)];
        if (o.kind == WT_BEAM) continue;
        bool hit = false;
        for (int q = 0; q < std::min<int>(o.joints, WT_JOINTS) && !hit; ++q) {
          const int32_t ji = o.joint_first + q;
          if (ji < 0 || ji >= nj) break;
          const wtjt_rec& oj = joints[static_cast<size_t>(ji)];
          hit = oj.x == cx && oj.y == cy && oj.level == j.level && oj.sub == want;
        }
        if (!hit) continue;
        // Half of each neighbour on the wall's own level that is a beam (the wall frame
        // numbers them within the level of the frame line).
        double S = o.length;
        const auto [first, count] = st.frame_rows[static_cast<size_t>(i)];
        for (int16_t link : {o.nb_left, o.nb_right}) {
          const wt_elm_rec* b = link > 0 ? wt_neighbour(&all[static_cast<size_t>(first)], count, i - first, link) : nullptr;
          if (b && b->kind == WT_BEAM) S += b->length / 2.0;
        }
        // A joining wall whose length S reaches L0 gives a smaller share; a shorter one is not
        // scaled up. With an axial force of 12 and L0 = 2000, S = 3000 gives 12 / 1.5 / 2 = 4,
        // while S = 1500 gives 12 / 1 / 2 = 6.
        const double rr = (L0 > 0 && std::fabs(S) >= L0) ? std::fabs(S) / L0 : 1.0;
        kw_fow_rec f{};
        calc_read(forces, o.force_rec, 1, &f);
        const double share = std::fabs(f.n_seismic / rr / 2.0);
        // The smallest share is kept because it is later added to the end forces, where negative
        // means uplift: the smallest one relieves the uplift least.
        if (best < 0 || share < best) best = share;
        break;
      }
    }
  }
  return best < 0 ? 0.0 : best;
}

namespace {

// Settles the hardware of both ends in dependent steps: end forces, anchor bolts, tie-down
// connectors, a hold-down where the connectors do not suffice, then the CLT end-column hardware.
// It needs the strengths, the width, the side stud counts and the end columns, so it runs after
// all of them are set.
void wall_end_hardware(stud_work& w, const wklist_rec& wk, bool has_wk) {
  stud_state& st = stud_st();
  kw_mow_rec& m = w.mow;
  w.orth = chokko_axial(w);
  const bool add_orth = reinterpret_cast<const uint8_t*>(&st.han2)[44] == 1;
  for (int k = 0; k < STUD_CASES; ++k) {
    w.nc[k][0] = mow_f(m, k, MOW_B_NC0);
    w.nc[k][1] = mow_f(m, k, MOW_B_NC1);
    w.nt[k][0] = mow_f(m, k, MOW_B_NT0);
    w.nt[k][1] = mow_f(m, k, MOW_B_NT1);
    // The share is multiplied by 1000 to match the unit of the end forces. Only the working copy
    // changes; the tension values in the record stay as read.
    if (add_orth)
      for (int e = 0; e < 2; ++e) w.nt[k][e] += w.orth * 1000.0;
  }
  if (w.L > 0.00001) {
    // Overturning force from shear times height over length: qa = 9000, a height of 273 and a
    // length of 91 give 27000. The guard above avoids dividing by a zero length.
    w.U1 = w.e->qa * w.pier_h / w.L;
    w.U2 = w.e->q_ult * w.pier_h / w.L;
  }
  const int mode = reinterpret_cast<const uint8_t*>(&st.han2)[51];
  // Demand of case k at end e: the tension alone, the height-scaled value, or the larger.
  auto demand = [&](int k, int e, bool* scaled) {
    // U1 serves the cases before SE_CAPACITY and U2 those from it on. In mode 2 with v = 9000, a
    // tension of -12000 gives 12000 unscaled, -5000 gives 9000 scaled, and a compression of 20000
    // also gives 9000 scaled.
    const double v = k < SE_CAPACITY ? w.U1 : w.U2, t = w.nt[k][e];
    if (mode == 1) return *scaled = true, v;
    if (mode == 2) {
      if (t < 0 && std::fabs(t) > v) return *scaled = false, std::fabs(t);
      return *scaled = true, v;
    }
    // In the remaining modes a compression comes back as a positive value too, so callers must
    // also check that nt is negative or that scaled is set before treating the result as a demand.
    return *scaled = false, std::fabs(t);
  };
  // Anchor bolts.
  for (int e = 0; e < 2 && has_wk; ++e) {
    w.anchors[e] = wk.anchors[e];
    w.dia[e] = wk.anchor_dia[e];
    if (w.anchors[e] <= 0) continue;
    const double f = wk.factor[e] < 0.01 ? 1.0 : wk.factor[e];
    w.bolt_f[e] = wk.anchor_fb[e] * f;
    if (w.bolt_f[e] < 0.001) w.bolt_f[e] = 235.0;
    w.pt[e] = anchor_pt(w.dia[e], w.bolt_f[e]);
    if (!(w.pt[e] > 0)) stud_log("anchor bolt of diameter %d at end %d: no capacity\n", w.dia[e], e);
    const bool yield = w.hw_factor[e] != 2.0;
    // The width is turned back into millimetres and multiplied by the stud count of the side, so
    // the side counts must be final by now. A result of 0 is remembered in yield_none and logged.
    const double ya = yield ? bolt_yield_allow(w.dia[e], w.bolt_f[e], w.F[0], w.b * 10.0 * w.side[0]) : 0;
    w.yield_none[e] = yield && !(ya > 0);
    if (w.yield_none[e]) stud_log("bolt yield at end %d: no stud width, bolt or stud strength (%d)\n", e, w.dia[e]);
    for (int k = 0; k < STUD_CASES; ++k) {
      bool scaled = false;
      const double D = demand(k, e, &scaled);
      // The flag is written before the skip below because the hardware judgement reads it from the
      // record to choose between U1 or U2 and the tension.
      mow_u8(m, 160 * k + MOW_B_SCALED + e, scaled ? 1 : 0);
      if (!(w.nt[k][e] < 0) && !scaled) continue;
      w.anchor_req[k][e] = bolts_needed(k >= SE_CAPACITY ? D * 1.1 : D, w.pt[e]);
      if (yield) w.yield_req[k][e] = bolts_needed(D, ya);
    }
  }
  // Without a wall list record the anchor loop does not run at all, so the flags are set here.
  if (!has_wk)
    for (int e = 0; e < 2; ++e)
      for (int k = 0; k < STUD_CASES; ++k) {
        bool scaled = false;
        demand(k, e, &scaled);
        mow_u8(m, 160 * k + MOW_B_SCALED + e, scaled ? 1 : 0);
      }
  // Tie-down connectors of the storey (0: none, which gives no capacity). A number that names
  // no record of the master is a finding; the ends that would use it are not judged and, with
  // no connector known, take a hold-down like ends whose connectors fall short.
  wk_kgtai_rec c1{}, c2{};
  // Number 0 means no connector and counts as known, leaving a zero capacity, whereas an unknown
  // number is reported.
  const bool known1 = w.conn == 0 || stud_list(WF_WK_KGTAI, w.conn, c1);
  const bool known2 = w.corner == 0 || stud_list(WF_WK_KGTAI, w.corner, c2);
  missing_connector(known1, w.conn, "壁端部の接合金物", st.levels - w.jz);
  missing_connector(known2, w.corner, "出隅の接合金物", st.levels - w.jz);
  w.tie_cap[0] = c1.capacity;
  w.tie_cap[1] = 2.0 * c1.capacity;
  w.tie_cap[2] = c2.capacity;
  w.tie_cap[3] = 2.0 * c2.capacity;
  wk_kana_rec kana{};
  for (int e = 0; e < 2; ++e) {
    bool any_ng = false;
    const bool corner = w.corner_end[e] && !w.exterior;
    for (int k = 0; k < STUD_CASES; ++k) {
      if (!(w.nt[k][e] < 0)) continue;
      const int times = k >= SE_CAPACITY ? 3 : 2;
      const wk_kgtai_rec& c = corner ? c2 : c1;
      const int16_t limit = corner ? w.corner_max : w.conn_max;
      bool none = false;
      int16_t n = 0;
      uint8_t code = 0;
      // The codes are 1 for enough connectors within the limit, 2 for too many or no capacity, and
      // 0 for an unknown connector. Any code but 1 in an uplift case opens the way to the
      // hold-down search.
      if (corner ? known2 : known1) {
        n = tie_down_count(w.nt[k][e], c.capacity, times, &none);
        code = (none || n > limit) ? 2 : 1;
        if (none) stud_log("tie-down connector %d of no capacity at end %d\n", corner ? w.corner : w.conn, e);
      }
      w.ties[k][e] = n;
      mow_i16(m, 160 * k + MOW_B_TIES + 2 * e, n);
      mow_u8(m, 160 * k + MOW_B_TIE + e, code);
      any_ng = any_ng || code != 1;
    }
    // A hold-down given by the wall list is kept; the search runs only while the number is still
    // 0.
    if (any_ng && w.hold[e] == 0) {
      // The weakest sufficient hold-down of an allowed class.
      const int32_t n = wfc_rcnt(WF_WK_KANA);
      std::vector<double> cap, fac;
      std::vector<int16_t> num;
      for (int32_t i = 1; i <= n; ++i) {
        // Class 0 is dropped first, since w.cls is all zeros when no storey record was read and
        // would otherwise match it.
        if (!stud_list(WF_WK_KANA, i, kana) || kana.class_code == 0) continue;
        if (std::find(w.cls, w.cls + 5, kana.class_code) == w.cls + 5) continue;
        cap.push_back(kana_capacity(kana, w.group, true) * (kana.tie_rod ? 1.0 : w.hw_factor[e]));
        fac.push_back(kana.k);
        // Rejected entries leave gaps, so num maps a position among the candidates back to the
        // record number, which counts from 1.
        num.push_back(static_cast<int16_t>(i));
      }
      double dem[STUD_CASES];
      for (int k = 0; k < STUD_CASES; ++k) {
        bool scaled = false;
        const double D = demand(k, e, &scaled);
        // A negative demand marks a case that asks nothing of the hold-down: no uplift and no
        // scaled force.
        dem[k] = (w.nt[k][e] < 0 || scaled) ? D : -1.0;
      }
      uint8_t codes[STUD_CASES];
      const int pick = kana_pick(cap.data(), fac.data(), static_cast<int>(cap.size()), dem, codes);
      if (pick >= 0) {
        w.hold[e] = num[static_cast<size_t>(pick)];
        for (int k = 0; k < STUD_CASES; ++k) mow_u8(m, 160 * k + MOW_B_HOLD + e, codes[k]);
      }
    }
    if (w.hold[e] > 0 && stud_list(WF_WK_KANA, w.hold[e], kana)) {
      w.hd_raw[e] = kana_capacity(kana, w.group, false);
      w.hd_cap[e] = w.hd_raw[e] * w.hw_factor[e];
      w.hd_factor[e] = kana_case_factor(kana.k);
    }
    // End-column hardware of a CLT wall, only at an end with a hold-down.
    if (w.clt && w.clt_hw[e] > 0 && w.hold[e] > 0 && stud_list(WF_WK_KANA, w.clt_hw[e], kana)) {
      // The capacity column follows the species of the end column, not the CLT group of the wall
      // itself.
      w.clt_cap[e] = kana_capacity(kana, w.col[e].group, false);
      w.clt_factor[e] = kana.k;
    }
  }
  // The record's tail.
  mow_i16(m, MOW_T_WKLIST, w.wklist);
  for (int e = 0; e < 2; ++e) {
    mow_i16(m, MOW_T_CONNECTOR + 2 * e, w.corner_end[e] && !w.exterior ? w.corner : w.conn);
    mow_i16(m, MOW_T_HOLD + 2 * e, w.hold[e]);
    mow_i16(m, MOW_T_FACTOR + 2 * e, static_cast<int16_t>(w.hw_factor[e]));
    mow_i16(m, MOW_T_CLT_HW + 2 * e, w.clt_hw[e]);
    mow_flt(m, MOW_T_HD_CAP + 4 * e, w.hd_raw[e]);
    mow_flt(m, MOW_T_BOLT_PT + 4 * e, w.pt[e]);
    mow_flt(m, MOW_T_CLT_CAP + 4 * e, w.clt_cap[e]);
    mow_flt(m, MOW_T_CLT_FACTOR + 4 * e, w.clt_factor[e]);
  }
  mow_i16(m, MOW_T_CORNER, w.corner);
  mow_flt(m, MOW_T_CAP_FACTOR0, w.hd_factor[0]);
  mow_flt(m, MOW_T_CAP_FACTOR1, w.hd_factor[1]);
  mow_flt(m, MOW_T_SCALED03, w.U1);
  mow_flt(m, MOW_T_SCALED45, w.U2);
}

// Storey amplification of the seismic forces (moments and shears, long-term and seismic parts).
void storey_amplify(stud_work& w) {
  const stud_state& st = stud_st();
  // Rows run from the top down: with 3 levels, jz = 2 reads row 0 and jz = 0 reads row 2. A level
  // without a row leaves the forces unchanged.
  const int32_t r = st.levels - w.jz - 1;
  if (r < 0 || r >= static_cast<int32_t>(st.owari.size())) return;
  const o_wari_rec& o = st.owari[static_cast<size_t>(r)];
  const int d = w.dir;
  // The factors stand in pairs by direction: 0-1 long-term moment, 2-3 long-term shear, 4-5
  // seismic moment, 6-7 seismic shear. The axial force is not amplified. The values are scaled in
  // place, so a second call on the same forces would apply the factors twice.
  for (float* g : {w.fow.M_top, w.fow.M_mid, w.fow.M_btm}) {
    g[FC_LONG] *= o.pier[d];
    g[FC_HORIZONTAL] *= o.pier[4 + d];
  }
  for (float* g : {w.fow.Q_top, w.fow.Q_btm}) {
    g[FC_LONG] *= o.pier[2 + d];
    g[FC_HORIZONTAL] *= o.pier[6 + d];
  }
}

// Out-of-plane wind on the studs of an exterior wall: three tributary widths, the widest one's
// simple-beam forces into column 6 of the force table.
void out_of_plane(stud_work& w) {
  if (!w.exterior) return;
  kw_wind_rec wr{};
  const int32_t r = stud_st().levels - w.jz - 1;
  if (r >= 0 && r < wfc_rcnt(WF_KW_WIND)) calc_read(WF_KW_WIND, r, 1, &wr);
  // The wind acts across the wall, so a wall along x takes the other direction's pressure and
  // height factor.
  const double q = w.dir == 0 ? wr.q[1] : wr.q[0];
  double f = w.dir == 0 ? wr.kz[1] : wr.kz[0];
  if (f == 0) f = 1.0;
  w.wind_q = q;
  const double l = w.stud_len / 100.0;
  w.oop_b[0] = w.clt ? w.L / 100.0 : w.s / 100.0;
  // Beside an opening the stud also carries half the beam: a pitch of 45.5 and a beam of 182 give
  // (45.5 + 91) / 100 = 1.365 m. Without an opening the width is the plain pitch.
  for (int k = 1; k <= 2; ++k)
    w.oop_b[k] = w.open_entry[k - 1] ? (w.s + w.beam_len[k - 1] / 2.0) / 100.0 : w.s / 100.0;
  int gov = 0;
  for (int k = 0; k < 3; ++k) {
    w.oop_w[k] = (f * 0.8 + 0.2) * q * w.oop_b[k];
    w.oop_M[k] = w.oop_w[k] * l * l / 8.0;
    w.oop_Q[k] = w.oop_w[k] * l / 2.0;
    // All three widths share the same pressure and span, so the widest one has the largest forces;
    // on a tie the earlier one stays.
    if (w.oop_b[k] > w.oop_b[gov]) gov = k;
  }
  beam_case_rec in{};
  in.load_q = w.oop_w[gov];
  in.span_len = l;
  in.width1 = 1.0;
  beam_end_rec out{};
  beam_udl(in, out);
  // The result is read as a plain array of doubles, so the indices below depend on the field order
  // of beam_end_rec.
  const double* v = reinterpret_cast<const double*>(&out);
  w.ft[1][SF_OOP] = v[1] / 1000.0;   // -WL/12
  w.ft[2][SF_OOP] = v[4] / 1000.0;   // WL/8
  w.ft[3][SF_OOP] = v[0] / 1000.0;   // +WL/12
  w.ft[4][SF_OOP] = v[3] / 1000.0;   // -W/2
  w.ft[6][SF_OOP] = v[2] / 1000.0;   // +W/2
  w.ft[5][SF_OOP] = (w.ft[4][SF_OOP] + w.ft[6][SF_OOP]) / 2.0;
  const double W = w.oop_w[0] * l;
  const double nails = std::fabs(W / 2.0) / 2.0;
  // Truncating and adding 1 always goes to the next whole number: W = 10 gives 2.5 and 3 nails, W
  // = 8 gives 2 and also 3. The cap keeps the value within 16 bits.
  w.nails = std::isfinite(nails) ? static_cast<int16_t>(std::min(std::trunc(nails) + 1.0, 32767.0)) : 0;
}

// The CLT end column of one end (from its CLIST entry).
void end_column(stud_work& w, int e) {
  auto& c = w.col[e];
  clist_rec cl{};
  // Without a list entry or a column grade the column stays off, and the judgement skips it.
  if (!stud_list(WF_CLIST, w.clist[e], cl) || cl.value_24 == 0) return;
  wk_kyodo_rec sp{}, own{};
  stud_list(WF_WK_KYODO, cl.value_24, sp);
  stud_list(WF_WK_KYODO, w.kyodo, own);
  c.on = true;
  c.b = cl.b / 10.0;
  c.d = cl.d / 10.0;
  c.lk = w.stud_len;
  c.sec = stud_section_of(STUD_COLUMN, c.b, c.d, 1.0, c.lk);
  // Slenderness on the larger side's radius of gyration.
  const double r = std::max(c.b, c.d) / (2.0 * std::sqrt(3.0));
  c.sec.lambda = r > 0.00001 ? c.lk / r : 0.0;
  c.sec.eta = r > 0.00001 ? stud_eta(c.sec.lambda) : 0.0;
  c.E = sp.e * 1000.0;
  c.Fc = sp.fc;
  c.Fb = own.fb;
  c.Fs = own.fs;
  c.group = sp.species;
  // With eta 0.5 and Fc 18 the long-term value is 3.3, the short-term one 6.0 and the two snow
  // values 4.8 and 4.29. Index 0 of the snow pair is checked with the short-term snow, index 1
  // with the long-term snow.
  c.fc_long = c.sec.eta * c.Fc * 1.1 / 3.0;
  c.fc_short = c.sec.eta * c.Fc * 2.0 / 3.0;
  c.med_fc[0] = c.sec.eta * c.Fc * 1.6 / 3.0;
  c.med_fc[1] = c.sec.eta * c.Fc * 1.43 / 3.0;
  c.fb_short = c.Fb * 2.0 / 3.0;
  c.fs_short = c.Fs * 2.0 / 3.0;
  c.na_long = c.fc_long * 100.0 * c.sec.A;
  c.na_short = c.fc_short * 100.0 * c.sec.A;
  for (int m = 0; m < 2; ++m) c.med_na[m] = c.med_fc[m] * 100.0 * c.sec.A;
  if (cl.kind == 0) w.clt_hw[e] = cl.value_26;
}

}  // namespace

int tatewaku_data(stud_work& w, int /*index*/, int /*count*/, const wt_elm_rec* /*elems*/) {
  stud_state& st = stud_st();
  const wt_elm_rec& e = *w.e;
  const wtjt_rec& j0 = w.jt[0];
  w.jx = j0.x;
  w.jy = j0.y;
  w.jz = j0.level;
  w.dir = edge_along_x(w.jx, w.jy) ? 0 : 1;
  for (int i = 0; i < w.joints; ++i) {
    const elm_rec* r = ELMS(w.jt[i].x, w.jt[i].y, w.jt[i].level);
    if (r && w.jt[i].sub >= 0 && w.jt[i].sub < ELM_MEMBERS && r->atm[w.jt[i].sub].ov_f65) st.designated = true;
  }
  for (int i = 0; i < 3; ++i) {
    w.Lset[i] = e.length / 10.0;
    w.tset[i] = e.thick / 10.0;
  }
  w.L = e.length / 10.0;
  ki_wl_rec kw{};
  const int32_t kr = st.levels - w.jz - 1;
  if (kr >= 0 && kr < wfc_rcnt(WF_KI_WL)) calc_read(WF_KI_WL, kr, 1, &kw);
  w.conn = kw.connector;
  w.conn_max = kw.connector_max;
  w.corner = kw.corner;
  w.corner_max = kw.corner_max;
  tatewaku_kaiko(w);
  tatewaku_hari_len(w);
  if (const wseg_rec* ws = model_edge(g_model, w.jx, w.jy, w.jz)) {
    w.exterior = ws->outer != 0;
    w.glist = static_cast<int16_t>(ws->slot[2] & 0xffff);
    w.wlist = static_cast<int16_t>(ws->slot[0] & 0xffff);
  }
  // The allowed hold-down classes differ between exterior and interior walls, so this has to
  // follow the wall lookup that sets exterior.
  std::memcpy(w.cls, w.exterior ? kw.class_outer : kw.class_inner, 5);
  if (const elm_rec* r = ELMS(w.jx, w.jy, w.jz); r && j0.sub >= 0 && j0.sub < ELM_MEMBERS)
    w.wklist = r->atm[j0.sub].wklist_no;
  wlist_rec wl{};
  const bool has_wl = stud_list(WF_WLIST, w.wlist, wl);
  w.clt = has_wl && wl.clt != 0;
  // The wall's own end column is only a default: opening_side runs afterwards and, where it finds
  // an opening, replaces it with that opening's column or with 0.
  if (w.clt && wl.end_columns) w.clist[0] = w.clist[1] = wl.end_column;
  w.column = e.narrow_clist != 0;
  opening_side(w, 0);
  opening_side(w, 1);
  wklist_rec wk{};
  const bool has_wk = stud_list(WF_WKLIST, w.wklist, wk);
  for (int i = 0; i < 2 && has_wk; ++i) {
    w.hw_factor[i] = wk.hw_factor[i] ? wk.hw_factor[i] : 1.0;
    if (wk.no_hardware[i] == 0) w.hold[i] = wk.hold_down[i];
  }
  glist_rec gl{};
  // The values of this list are set first so that a wall list record, read next, overrides size
  // and grade.
  if (stud_list(WF_GLIST, w.glist, gl)) {
    w.sunpo = gl.sunpo;
    std::memcpy(&w.kyodo, reinterpret_cast<const uint8_t*>(&gl) + 42, sizeof w.kyodo);
  }
  if (has_wl) {
    w.sunpo = wl.stud_size;
    w.kyodo = wl.stud_grade;
    w.plate = wl.copy_plate;
    w.bearing = wl.copy_grade;
    w.ne = wl.studs;
    w.s = wl.stud_pitch / 10.0;
  }
  if (w.clt || w.column) w.s = w.ne = w.side[0] = w.side[1] = 1;
  // The default pitch also keeps the later divisions by s away from zero.
  if (w.s == 0) w.s = kSpacing;
  if (w.ne == 0) w.ne = 1;
  for (double& sd : w.side) {
    // The count comes from the opening, then the wall's end studs, then the plies, and only then
    // is half the plies added: 3 studs at an opening with 2 plies give 4. The judgement's e_form
    // takes that same half at full strength and the rest at the plate's ratio.
    if (sd == 0) sd = wl.end_studs;
    if (sd == 0) sd = w.ne;
    if (!w.clt) sd += w.ne / 2.0;
  }
  // Species, then CLT strengths, then the size.
  wk_kyodo_rec ky{};
  stud_list(WF_WK_KYODO, w.kyodo, ky);
  std::memcpy(w.grade_name, ky.name, 8);
  w.group = ky.species;
  w.F[0] = ky.fc;
  w.F[1] = ky.ft;
  w.F[2] = ky.fb;
  w.F[3] = ky.fs;
  w.E = ky.e * 1000.0;
  w.Fcv = ky.fcv;
  double ratio[4] = {1, 1, 1, 1};
  if (w.plate && w.plate != w.kyodo) {
    wk_kyodo_rec pl{};
    stud_list(WF_WK_KYODO, w.plate, pl);
    const double pv[4] = {pl.fc, pl.ft, pl.fb, pl.fs};
    // A stud strength of 20 and a plate strength of 16 give 0.8. Without a different plate grade
    // the ratios stay 1. This must come before the CLT branch overwrites F.
    for (int i = 0; i < 4; ++i) ratio[i] = w.F[i] > 0 ? pv[i] / w.F[i] : 0.0;
  }
  std::copy(ratio, ratio + 4, w.ratio);
  if (w.bearing) {
    wk_kyodo_rec br{};
    stud_list(WF_WK_KYODO, w.bearing, br);
    w.Fcv = br.fcv;
  }
  if (w.clt) {
    clt_rec c{};
    stud_list(WF_CLT, w.kyodo, c);
    w.F[0] = c.fc[0];
    w.F[1] = c.ft[0];
    w.F[2] = c.fb_in[0];
    w.F[3] = c.fs_out;
    w.group = 5;
    std::memcpy(w.grade_name, c.name, 8);
    w.b = c.thick / 10.0;
    w.d = w.L;
  } else if (w.column) {
    w.b = wl.kind2_thick / 10.0;
    w.d = w.L;
  } else {
    wk_sunpo_rec sz{};
    if (stud_list(WF_WK_SUNPO, w.sunpo, sz)) {
      std::memcpy(w.size_name, sz.name, 8);
      w.b = sz.b / 10.0;
      w.d = sz.d / 10.0;
      w.kdkei = ky.grading == 2 ? sz.kdkei_stud : sz.kdkei;
    }
  }
  if (w.clt || w.column) {
    char t[16];
    // The remainder by 1000 keeps each number to three digits, so the text and its terminator fill
    // exactly 8 bytes: 9.0 by 182.0 cm becomes " 90x820".
    std::snprintf(t, sizeof t, "%3dx%3d", static_cast<int>(std::lround(w.b * 10)) % 1000,
                  static_cast<int>(std::lround(w.d * 10)) % 1000);
    std::memcpy(w.size_name, t, 8);
  }
  w.sf = glulam_size_factor(ky.makeup == 1, w.d);
  timber_size_factors kd;
  // The table factors apply only to timber whose makeup is not 1; makeup 1 takes its size effect
  // through sf instead, so the two do not combine.
  if (ky.makeup != 1 && w.kdkei && timber_size_factors_read(w.kdkei, kd)) {
    w.k[0] = kd.fc;
    w.k[1] = kd.ft;
    w.k[2] = kd.fb;
    w.k[3] = kd.fs;
  }
  // Heights, section, slenderness and allowables.
  w.pier_h = (e.h_left + e.h_right) / 2.0 / 10.0;
  wkai_rec wa{};
  stud_list(WF_WKAI, st.levels - w.jz + 1, wa);
  w.wall_h = wa.wall_height / 10.0;
  // A CLT panel counts with the full wall height, while studs lose the deduction: 245.0 becomes
  // 233.6.
  w.stud_len = w.clt ? w.wall_h : w.wall_h - kStudDeduct;
  w.lk = w.stud_len;
  const stud_kind kind = w.clt ? STUD_CLT : w.column ? STUD_COLUMN : STUD_WALL;
  w.sec = stud_section_of(kind, w.b, w.d, w.ne, w.lk);
  w.al = stud_allow_of(w.F, w.Fcv, w.k, w.sf, w.sec.eta);
  // With one beam of 182, a wall of 91 and a pitch of 45.5 this is (91 + 91) / 45.5 + 1 = 5 studs.
  // For the side with the beam, m is (91 + 45.5) / 45.5 = 3; without a beam it is 1.
  w.ns = ((w.beam_len[0] + w.beam_len[1]) / 2.0 + w.L) / w.s + 1.0;
  for (int m = 0; m < 2; ++m) w.m[m] = (w.beam_len[m] / 2.0 + w.s) / w.s;
  // The factor 100 turns a stress per square millimetre into one per square centimetre, the unit
  // of the section area.
  w.na[0] = w.al.lng[0] * 100.0 * w.sec.A;
  w.na[1] = w.al.sht[0] * 100.0 * w.sec.A;
  w.nb[0] = w.al.fv[0] * 100.0 * w.sec.A;
  w.nb[1] = w.al.fv[1] * 100.0 * w.sec.A;
  for (int m = 0; m < 2; ++m) {
    w.med_na[m] = w.al.med[m][0] * 100.0 * w.sec.A;
    w.med_nb[m] = w.al.med[m][4] * 100.0 * w.sec.A;
  }
  // The end columns come before the hardware, which needs their species group and hardware number.
  if (w.clt)
    for (int i = 0; i < 2; ++i) end_column(w, i);
  wall_end_hardware(w, wk, has_wk);
  out_of_plane(w);
  storey_amplify(w);
  return 0;
}
