/*
 * Distributes the load of one floor panel to the members around it. floor_region_load sets up
 * region 0, has it outlined and, where the cell is flagged for it, divided, then turns each region
 * into a polygon and hands its pieces to piece_load, which finds the load line and calls the
 * solver with the member's column or girder record. The steps pass their data through the shared
 * load_area() and ml_state() rather than by arguments. region_polygon must run before
 * piece_polygon, because it writes the point index slm that piece_polygon reads.
 */
#include "common/memload/floorload.h"
#include "common/memload/special_dist.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/model.h"
#include "common/memload/cant_floor.h"
#include "common/memload/chkrsl.h"
#include "common/memload/kj.h"
#include "common/memload/loadfiles.h"
#include "common/memload/outline.h"
#include "common/memload/partition.h"
#include "common/memload/profile.h"
#include "common/memload/solver.h"

namespace {

// Relative tolerance between a region's area and the sum of its loaded pieces: for 20,000,000 mm2
// the sum may lie between 19,900,000 and 20,100,000.
constexpr double kAreaTol = 0.005;

// The test has to come before the direction bit is set: ATM_FLOOR_NEW is added only when the
// member has neither direction yet, so a second floor on the other side does not add it.
void set_marks(elm_atm& m, int p) {
  if (!(m.P & (ATM_FLOOR_FWD | ATM_FLOOR_REV))) m.P |= ATM_FLOOR_NEW;
  m.P |= p == 0 ? ATM_FLOOR_FWD : ATM_FLOOR_REV;
}

}  // namespace

void slc2_append(uint16_t not_column, int16_t n, const int32_t (*pts)[3]) {
  slc_file_append(WF_SLC2, not_column, n, pts);
}

void slc_file_append(int file, uint16_t not_column, int16_t n, const int32_t (*pts)[3]) {
  slc2_rec r{};
  r.not_column = not_column;
  r.n = n;
  for (int k = 0; k < n && k < SLC2_MAX_POINTS; ++k) std::memcpy(r.pt[k], pts[k], 12);
  // Appends at the current record count; a file with another record size is treated as empty and
  // written from index 0.
  const int32_t at = wfc_recsize(file) == static_cast<int32_t>(sizeof r) ? wfc_rcnt(file) : 0;
  if (wfc_writ(file, at, 1, &r) < 0) comp_logf("division record file %d: write error\n", file);
}

void piece_request(int region, int side, int piece, int n, const int32_t (*pts)[3],
                   area_load_req& req) {
  const skn& rg = load_area().region[region];
  req.slist = rg.lst;
  req.strip_width = rg.side[side].strip_width;
  req.slot = static_cast<int16_t>(region);
  req.side = static_cast<int16_t>(side);
  req.piece = static_cast<int16_t>(piece);
  req.n = static_cast<int16_t>(n < 0 ? 0 : (n > ALR_MAX_POINTS ? static_cast<int>(ALR_MAX_POINTS) : n));
  // At least two points are copied even when n is 0, because the first two are the piece's ends.
  // The caller must therefore supply two valid points for a piece without a polygon.
  const int copy = req.n > 2 ? req.n : 2;
  for (int k = 0; k < copy; ++k) std::memcpy(req.pts[k], pts[k], 12);
}

// Returns 0 when the piece was handled, also when the member has no record to load, and -1 for an
// index out of range or a missing member. floor_region_load adds a piece's area to its sum only on
// 0.
int piece_load(int region, int side, int piece, int16_t n, const int32_t (*pts)[3], int pass,
               int px, int py, int pz) {
  load_area_rec& la = load_area();
  if (region < 0 || region >= LA_REGIONS || side < 0 || side >= LA_SIDES || piece < 0 ||
      piece >= LA_PIECES)
    return -1;
  const skn& rg = la.region[region];
  const elsm& sd = rg.side[side];
  const el_a& pc = sd.piece[piece];
  area_load_req req;
  piece_request(region, side, piece, n, pts, req);
  int32_t g = 0;
  if (pass == 1) {
    if (const sseg_rec* s = model_panel(g_model, px, py, pz)) g = s->mat_bts;
  }
  memload_state& st = ml_state();
  elm_atm* m = (pc.flags & LA_VIRTUAL) ? nullptr : ml_member(pc.elp[0], pc.elp[1], pc.elp[2], pc.elp[3]);
  const int16_t fnd = static_cast<int16_t>(pass);
  // A column piece takes its first two points as the load line as they are, with no girder_line
  // step. FRD is the index into the column table, and without a valid one the solver is skipped
  // but the member is still marked.
  if (pc.flags & ATM_WALL_COLUMN) {
    std::memcpy(req.i, pts[0], 12);
    std::memcpy(req.j, pts[1], 12);
    if (!m) return 0;
    ml_member_recs recs;
    if (st.kjcw && m->FRD >= 0 && m->FRD < st.kjcw_n) {
      recs.column = &st.kjcw[m->FRD];
      if (st.kjcw_sat) recs.column_sat = &st.kjcw_sat[m->FRD];
    }
    if (recs.column) area_load_solve(req, recs, g, fnd);
    set_marks(*m, sd.p);
    return 0;
  }
  int32_t line[6];
  // Result 0 takes the piece's own ends and lets member_ends_ext adjust them, 2 takes them
  // unchanged, and -1 stops with error 3002. A virtual piece has no member and goes straight to 2;
  // any other result keeps the line girder_line wrote.
  int r = m ? girder_line(region, side, piece, pc.elp[0], pc.elp[1], pc.elp[2], pc.elp[3], line)
            : ((pc.flags & LA_VIRTUAL) ? 2 : -1);
  if (r == -1) {
    err_regist(3002, -1, -1, -1);
    return -1;
  }
  if (r == 0) {
    std::memcpy(line, pts[0], 12);
    std::memcpy(line + 3, pts[1], 12);
    member_ends_ext(region, side, piece, line);
  } else if (r == 2) {
    std::memcpy(line, pts[0], 12);
    std::memcpy(line + 3, pts[1], 12);
  }
  std::memcpy(req.i, line, 12);
  std::memcpy(req.j, line + 3, 12);
  if (!(pc.flags & LA_VIRTUAL)) {
    ml_member_recs recs;
    // m cannot be null here: a piece that is not virtual and has no member already left with -1
    // above.
    if (st.kjgw && m->FRD >= 0 && m->FRD < st.kjgw_n) {
      recs.girder = &st.kjgw[m->FRD];
      if (st.kjgw_sat) recs.girder_sat = &st.kjgw_sat[m->FRD];
    }
    if (recs.girder) area_load_solve(req, recs, g, fnd);
    set_marks(*m, sd.p);
  } else {
    // The dividing line's small beam: its own terms are discarded, its reactions reach the
    // members recorded in its line-end record.
    kjgw_rec scratch{};
    kjgw_sat_rec scratch_sat{};
    ml_member_recs recs;
    recs.girder = &scratch;
    recs.girder_sat = &scratch_sat;
    area_load_solve(req, recs, g, fnd);
  }
  return 0;
}

// Takes the first node of each side as a corner, so v needs room for rg.mpn entries, in side
// order.
int region_corners(int ri, pt3d* v) {
  load_area_rec& la = load_area();
  const skn& rg = la.region[ri];
  for (int s = 0; s < rg.mpn; ++s) {
    const int32_t* q = la.zp[rg.side[s].lp[0]];
    v[s] = {static_cast<double>(q[0]), static_cast<double>(q[1]), static_cast<double>(q[2])};
  }
  return rg.mpn;
}

// Gives each usable piece one point, its start, and stores that point's index in slm; pieces
// without a usable edge get -1. Four sides with one of them split in two give five points,
// numbered 0 to 4. Returns -1 when cap is exceeded.
int region_polygon(int ri, pt2d* pts, int cap) {
  skn& rg = load_area().region[ri];
  int k = 0;
  for (int s = 0; s < rg.mpn; ++s)
    for (int p = 0; p < rg.side[s].el_an; ++p) {
      double d[4];
      el_a& pc = rg.side[s].piece[p];
      if (!area_edge_dpts(ri, s, p, d)) {
        pc.slm = -1;
        continue;
      }
      if (k >= cap) return -1;
      pts[k] = {d[0], d[1]};
      pc.slm = static_cast<int16_t>(k++);
    }
  return k;
}

int piece_polygon(int ri, int s, int p, const pt2d* pts, int k, const slist_rec& list,
                  const pt3d* v, int nv, int32_t (*q)[3], double& area) {
  const el_a& pc = load_area().region[ri].side[s].piece[p];
  area = 0;
  // The piece's edge runs from its own point to the next one, and the last piece closes back to
  // point 0. The piece must have an slm of 0 or more.
  const pt2d seg[2] = {pts[pc.slm], pts[pc.slm + 1 < k ? pc.slm + 1 : 0]};
  pt2d poly[ALR_MAX_POINTS];
  const int n = edge_area_poly(seg, poly, ALR_MAX_POINTS, list);
  if (n < 3) return n < 0 ? 0 : n;
  area = poly_area(n, poly);
  int32_t ends[6];
  area_edge_ipts(ri, s, p, ends);
  // The first two corners come from the stored edge ends, not from the partition result, so they
  // match the integer outline exactly.
  std::memcpy(q[0], ends, 12);
  std::memcpy(q[1], ends + 3, 12);
  // The far corners made whole by rounding: a corner the partition places a hair below a
  // whole millimetre must not lose the millimetre.
  for (int m = 2; m < n; ++m) {
    q[m][0] = round_int(poly[m].x);
    q[m][1] = round_int(poly[m].y);
    q[m][2] = static_cast<int32_t>(outline_z(poly[m].x, poly[m].y, static_cast<int16_t>(nv), v));
  }
  return n;
}

int floor_region_load(int x, int y, int z, int pass) {
  load_area_rec& la = load_area();
  static uint8_t flags[FR_MAX_POINTS + 1];
  static pt2d pts[FR_MAX_POINTS + 1];
  std::memset(flags, 0, sizeof flags);
  const ml_cell panel{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
  idseg_rec cell;
  ml_cell_read(x, y, z, cell);
  const sseg_rec* sp = model_panel(g_model, x, y, z);
  const sseg_rec ss = sp ? *sp : sseg_rec{};
  skn& r0 = la.region[0];
  r0.c[0] = panel.x;
  r0.c[1] = panel.y;
  r0.c[2] = panel.z;
  r0.lst = pass == 1 ? ss.lower_slist[0] : ss.slist[0];
  slist_rec list{};
  // List numbers are 1-based, with 0 meaning no list: number 5 is read from record 4. Without a
  // list, the zeroed record stays.
  if (r0.lst > 0) ml_read(WF_SLIST, r0.lst - 1, list, true);
  const int res = region_outline(x, y, z);
  if (res == -1) {
    err_regist(3002, panel.x, panel.y, panel.z);
    chkrsl_add(CHK_FLOOR_OPEN, &panel, 2, 0, 0, 0);
    return -1;
  }
  if (res == -2) {
    err_regist(3006, panel.x, panel.y, panel.z);
    chkrsl_add(CHK_FLOOR_SPLIT, &panel, 2, 0, 0, 0);
    return -1;
  }
  if (cell.flags & (pass == 1 ? PANEL_LOWER_DIVIDED : PANEL_SMALL_BEAMS)) {
    const int skipped = floor_divide(x, y, z, pass);
    if (skipped < 0) {
      err_regist(3006, panel.x, panel.y, panel.z);
      chkrsl_add(CHK_FLOOR_SPLIT, &panel, 2, 0, 0, 0);
      return -1;
    }
    // A floor whose dividing line ends on no member carries nothing: say so.
    if (skipped > 0) chkrsl_add(CHK_FLOOR_SPLIT, &panel, 2, 0, 0, 0);
  }
  // Read after floor_divide, so regions added by a division are loaded as well.
  const int regions = std::min<int>(la.region_n, LA_REGIONS);
  for (int ri = 0; ri < regions; ++ri) {
    skn& rg = la.region[ri];
    if (rg.mpn == 0) continue;
    pt3d v[LA_SIDES];
    const int nv = region_corners(ri, v);
    const int k = region_polygon(ri, pts, FR_MAX_POINTS);
    if (k < 0) {
      // Regions earlier in the loop have already been loaded when this return is taken.
      err_regist(3006, panel.x, panel.y, panel.z);
      return -1;
    }
    if (k == 0) continue;
    double total = 0, sum = 0;
    // Without a floor list there is no partition and no area check; region_pieces gets a null
    // list.
    if (rg.lst != 0) {
      area_partition(pts, flags, k, list);
      total = poly_area(k, pts);
    }
    region_pieces(ri, pts, k, rg.lst != 0 ? &list : nullptr, v, nv,
                  [&](int s, int p, int n, const int32_t (*q)[3], double a) {
                    const el_a& pc = rg.side[s].piece[p];
                    if (n == 0) {
                      piece_load(ri, s, p, 0, q, pass, x, y, z);
                      return;
                    }
                    // Only the size of the division record limits this: a piece with 32 or more
                    // points is left out of SLC2 but still goes to piece_load.
                    if (pass == 1 && n < 32)
                      slc2_append((pc.flags & ATM_WALL_COLUMN) ? 0 : 1, static_cast<int16_t>(n), q);
                    if (piece_load(ri, s, p, static_cast<int16_t>(n), q, pass, x, y, z) == 0) sum += a;
                  });
    // A piece that failed in piece_load is missing from sum, so it can raise this check result
    // too.
    if (rg.lst != 0 && (sum < total - kAreaTol * total || sum > total + kAreaTol * total))
      chkrsl_add(CHK_FLOOR_SPLIT, &panel, 2, 0, 0, 0);
  }
  return 0;
}

ml_dist_hooks memload_floor_hooks() {
  ml_dist_hooks h{};
  h.model_reset = load_area_reset;
  h.cant_floor_load = cant_floor_load;
  h.floor_region_load = floor_region_load;
  // The hook supplies five arguments; the lambda fixes the remaining three at nullptr, 0 and 0.
  h.special_load_dist = [](int x, int y, int z, int slot, int mode) {
    return special_load_dist(x, y, z, slot, mode, nullptr, 0, 0);
  };
  h.cant_beam_special_load = [](int attr, int x, int y, int z) { return cant_beam_special_load(attr, x, y, z); };
  return h;
}
