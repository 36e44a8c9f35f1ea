/*
 * Applies one special load to the members along a straight run of lattice edges. special_load_dist
 * finds the two ends of the load line, rebuilds region 0 of the shared outline model with one side
 * for each usable edge, and then visits the member pieces of those sides. For each accepted piece,
 * entry has member_axes turn the member and the load line into the member's own axes and passes
 * them to the beam or column routine of the chosen module. The region must be complete before the
 * second pass, because entry and the geometry helpers read it. What region 0 held before is lost.
 */
#include "common/memload/special_dist.h"

#include <algorithm>
#include <cstring>

#include "common/model/model.h"
#include "common/numerics/geom.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/model.h"
#include "common/memload/chkrsl.h"
#include "common/memload/kj.h"
#include "common/memload/loadfiles.h"
#include "common/memload/outline.h"
#include "common/memload/special.h"

namespace {

// When the node does not exist, out keeps its old contents, so callers must test the result or
// preset out.
bool node_at(int x, int y, int z, int32_t out[3]) {
  const pseg_rec* p = model_node(g_model, x, y, z);
  if (!p) return false;
  out[0] = p->x;
  out[1] = p->y;
  out[2] = p->z;
  return true;
}

// The request in the member's axes: member along +x from its start, backwards sides
// mirrored so that x runs from the member's end.
member_load_req member_axes(const area_load_req& q, void* target) {
  pt3d p[4];
  // All four points are taken relative to the member start: the member's start and end first, then
  // the two ends of the load line.
  for (int i = 0; i < 3; ++i) {
    (&p[0].x)[i] = 0;
    (&p[1].x)[i] = q.j[i] - q.i[i];
    (&p[2].x)[i] = q.pts[0][i] - q.i[i];
    (&p[3].x)[i] = q.pts[1][i] - q.i[i];
  }
  // The first turn, about Z, brings the member over the x axis; the second, about Y, removes its
  // slope. The slope angle has to be measured after the first turn, because it is read in the x-z
  // plane.
  const double a = vec_angle(0, 0, p[1].x, p[1].y);
  if (a > 0.0001) pts_rotate(4, p, 360 - a, 3);
  const double e = vec_angle(0, 0, p[1].x, p[1].z);
  if (e > 0.0001) pts_rotate(4, p, e, 2);
  const load_area_rec& la = load_area();
  const int slot = std::clamp<int>(q.slot, 0, LA_REGIONS - 1);
  const int side = std::clamp<int>(q.side, 0, LA_SIDES - 1);
  if (la.region[slot].side[side].p) {
    const double ex = p[1].x;
    // Mirrors x about the member and swaps the ends so that x still increases from start to end. A
    // member from 0 to 6 with a load line from -1 to 8 keeps 0 to 6, and the line becomes -2 to 7.
    for (pt3d& v : p) v.x = -(v.x - ex);
    std::swap(p[0], p[1]);
    std::swap(p[2], p[3]);
  }
  member_load_req r{};
  r.line_start[0] = p[2].x * 0.001;
  r.line_start[1] = p[2].y * 0.001;
  r.line_end[0] = p[3].x * 0.001;
  r.line_end[1] = p[3].y * 0.001;
  r.member_start[0] = p[0].x * 0.001;
  r.member_start[1] = p[0].y * 0.001;
  r.member_end[0] = p[1].x * 0.001;
  r.member_end[1] = p[1].y * 0.001;
  r.target = target;
  // cant_root stays 0, so the routines treat the member as a span between two supports.
  r.entry = q.slist;
  return r;
}

int entry(const area_load_req& q, void* target, int mode, const tlist_load_rec* rec,
          int32_t recno, int file_set, ml_mode module = ML_MODULE_A) {
  const load_area_rec& la = load_area();
  if (q.side < 0 || q.side >= LA_SIDES || q.piece < 0 || q.piece >= LA_PIECES) return 1;
  // The piece's flags are read from region 0, the one special_load_dist fills before it calls.
  const uint32_t flags = la.region[0].side[q.side].piece[q.piece].flags;
  const bool column = (flags & ATM_WALL_COLUMN) != 0;
  // A virtual piece receives no load unless it is a column.
  if (!column && (flags & LA_VIRTUAL)) return 1;
  const member_load_req r = member_axes(q, target);
  if (module == ML_MODULE_B) {
    comp_logf("%s(%d) LP(%ld,%ld)--(%ld,%ld) SP(%ld,%ld)--(%ld,%ld)\n", column ? "CCCLST" : "GGGLST",
              q.slist, static_cast<long>(q.i[0]), static_cast<long>(q.i[1]),
              static_cast<long>(q.j[0]), static_cast<long>(q.j[1]), static_cast<long>(q.pts[0][0]),
              static_cast<long>(q.pts[0][1]), static_cast<long>(q.pts[1][0]),
              static_cast<long>(q.pts[1][1]));
    if (column)
      wht_tkg2(r);
    else
      WHT_TKG(r);
    return 0;
  }
  if (column)
    special_column_load(r, mode, rec, recno, file_set);
  else
    special_beam_load(r, mode, rec, recno, file_set);
  return 0;
}

}  // namespace

int special_member_entry(const area_load_req& req, void* target) {
  return entry(req, target, 0, nullptr, 0, 0);
}

int special_file_entry(const area_load_req& req, void* target, const tlist_load_rec* rec,
                    int32_t recno, int file_set) {
  // Mode 1 makes the load routines take the load from rec and not from the list, and add the
  // results to the load file as well.
  return entry(req, target, 1, rec, recno, file_set);
}

int special_load_dist(int x, int y, int z, int slot, int mode, const tlist_load_rec* rec,
                   int32_t recno, int file_set, ml_mode module) {
  idseg_rec c;
  if (!ml_cell_read(x, y, z, c) || c.kind != CELL_EDGE) return 0;
  int16_t lst = 0;
  int n = 0;
  if (mode == 0) {
    const wseg_rec* w = slot < WS_LOAD0 || slot > WS_LOAD0 + 3 ? nullptr : model_edge(g_model, x, y, z);
    if (!w) return 0;
    // The slot packs two numbers: the low half is the list entry and the high half the number of
    // further edges. 0x00030005 means entry 5 over four edges. The unsigned type keeps the shift
    // from spreading a sign bit.
    const uint32_t v = static_cast<uint32_t>(w->slot[slot]);
    lst = static_cast<int16_t>(v & 0xFFFF);
    n = static_cast<int>(v >> 16);
  } else if (!rec) {
    return 0;
  }
  const bool along_x = edge_along_x(x, y);
  // Edges in one direction lie two lattice steps apart and their end nodes one step to either
  // side. An edge along x at 5 has its nodes at 4 and 6, and the next edge is at 7.
  const int sx = along_x ? 2 : 0, sy = along_x ? 0 : 2, fx = sx / 2, fy = sy / 2;
  area_load_req req;
  req.slist = lst;
  int32_t line[2][3];
  if (!node_at(x - fx, y - fy, z, line[0]) ||
      !node_at(x + n * sx + fx, y + n * sy + fy, z, line[1])) {
    // A run beyond the lattice ends at the last edge that is there.
    while (n > 0 && !node_at(x + n * sx + fx, y + n * sy + fy, z, line[1])) --n;
    if (!node_at(x - fx, y - fy, z, line[0]) || !node_at(x + n * sx + fx, y + n * sy + fy, z, line[1]))
      return 0;
  }
  load_area_rec& la = load_area();
  la.region_n = 0;
  la.zp_n = 0;
  // Point 0 is the start of the load line; each accepted edge then adds its far node, so
  // neighbouring sides share a point.
  std::memcpy(la.zp[la.zp_n++], line[0], 12);
  skn& rg = la.region[0];
  rg.mpn = 0;
  rg.c[0] = static_cast<int16_t>(x);
  rg.c[1] = static_cast<int16_t>(y);
  rg.c[2] = static_cast<int16_t>(z);
  rg.lst = lst;
  rg.side[0].lp[0] = 0;
  int si = 0;
  for (int k = 0; k <= n; ++k) {
    const int cx = x + k * sx, cy = y + k * sy;
    idseg_rec e;
    // Hidden edges and edges with neither wall nor beam get no side, but the load line still runs
    // across them.
    if (!ml_cell_read(cx, cy, z, e) || e.kind != CELL_EDGE || (e.flags & CELL_HIDDEN) ||
        !(e.flags & (EDGE_WALL | EDGE_BEAM)))
      continue;
    const elm_rec* el = ml_elms(cx, cy, z);
    if (si >= LA_MAX_SIDES || la.zp_n >= LA_NODES) break;
    if (!el || el->N < 1 ||
        side_members(0, static_cast<int16_t>(si), 0,
                     static_cast<int16_t>(std::min<int>(el->N, ELM_MEMBERS) - 1), cx, cy, z) < 0) {
      // Only this edge is skipped; the next one reuses the side index.
      err_regist(3002, static_cast<int16_t>(cx), static_cast<int16_t>(cy), static_cast<int16_t>(z));
      continue;
    }
    // Preset to zero because node_at leaves it untouched when the node is missing.
    int32_t far[3] = {0, 0, 0};
    node_at(cx + fx, cy + fy, z, far);
    std::memcpy(la.zp[la.zp_n], far, 12);
    elsm& sd = rg.side[si];
    sd.p = 0;
    sd.elp[0] = static_cast<int16_t>(cx);
    sd.elp[1] = static_cast<int16_t>(cy);
    sd.elp[2] = static_cast<int16_t>(z);
    // Links the sides into a chain: side 0 runs from point 0 to 1 and side 1 from point 1 to 2.
    // The start of the next side is written in advance, before it is known whether that side will
    // exist.
    sd.lp[1] = la.zp_n;
    sd.wn[1] = static_cast<int16_t>(si + 1);
    rg.side[si + 1].lp[0] = la.zp_n;
    rg.side[si + 1].wn[0] = static_cast<int16_t>(si);
    sd.strip_width = 0;
    const wseg_rec* w = (e.flags & EDGE_WALL_OFFSET) ? model_edge(g_model, cx, cy, z) : nullptr;
    if (w) sd.strip_width = static_cast<int16_t>(w->slot[WS_WALL_OFFSET] & 0xFFFF);
    ++la.zp_n;
    // The side is counted only once it is fully filled in, so an edge that was skipped above never
    // reaches the second pass.
    rg.mpn = static_cast<int16_t>(++si);
  }
  memload_state& st = ml_state();
  for (int a = 0; a < rg.mpn; ++a) {
    const elsm& sd = rg.side[a];
    for (int e = 0; e < sd.el_an && e < LA_PIECES; ++e) {
      const el_a& pc = sd.piece[e];
      elm_atm* m = ml_member(pc.elp[0], pc.elp[1], pc.elp[2], pc.elp[3]);
      if (!m) continue;
      req.side = static_cast<int16_t>(a);
      req.piece = static_cast<int16_t>(e);
      req.strip_width = sd.strip_width;
      req.slot = 0;
      req.n = 2;
      // Each member gets the whole load line; cutting it to the member's stretch is left to the
      // load routines.
      std::memcpy(req.pts[0], line[0], 12);
      std::memcpy(req.pts[1], line[1], 12);
      int32_t l[6];
      area_edge_ipts(0, a, e, l);
      void* target = nullptr;
      if (pc.flags & ATM_WALL_COLUMN) {
        if (st.kjcw && m->FRD >= 0 && m->FRD < st.kjcw_n) target = &st.kjcw[m->FRD];
      } else {
        // A beam that reaches over several edges must be loaded once, so only a piece marked as
        // its first is used. The first piece of the run is taken without the mark.
        if (!(m->P & ATM_BEAM_FIRST) && !(a == 0 && e == 0)) continue;
        const int r = girder_line(0, a, e, pc.elp[0], pc.elp[1], pc.elp[2], pc.elp[3], l);
        // This ends the whole run with an error; loads already added to earlier members stay in
        // their records.
        if (r == -1) {
          err_regist(3002, -1, -1, -1);
          return -1;
        }
        if (r == 0 && module == ML_MODULE_B) comp_log("RET0000000\n");
        // For results 0 and 2 the piece's own end points are read again, since l was handed to
        // girder_line. Result 0 then also has its ends adjusted by member_ends_ext.
        if (r == 0 || r == 2) area_edge_ipts(0, a, e, l);
        if (r == 0) member_ends_ext(0, a, e, l);
        if (st.kjgw && m->FRD >= 0 && m->FRD < st.kjgw_n) target = &st.kjgw[m->FRD];
      }
      if (!target) {
        comp_logf("member loads: member load record %d out of range\n", m->FRD);
        continue;
      }
      // l holds the start in its first three values and the end in the last three; 12 bytes are
      // three coordinates.
      std::memcpy(req.i, l, 12);
      std::memcpy(req.j, l + 3, 12);
      if (module == ML_MODULE_B)
        entry(req, target, 0, nullptr, 0, 0, ML_MODULE_B);
      else if (mode == 0)
        special_member_entry(req, target);
      else
        special_file_entry(req, target, rec, recno, file_set);
      m->P |= ATM_SPECIAL_LOAD;
    }
  }
  return 0;
}
