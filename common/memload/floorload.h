// Floor-region load distribution: one floor region's outline is built, laid out as a plan
// polygon, divided into the tributary areas of its member pieces, and each piece's polygon is
// handed with its member line to the load-area solver. The tributary areas are checked
// against the floor's area; the lower-floor pass also records the pieces' polygons in SLC2.
#pragma once
#include <cstdint>

#include "common/numerics/geom.h"
#include "common/recfile/records/masters.h"
#include "common/memload/outline.h"
#include "common/memload/solver.h"
#include "common/recfile/records/limits.h"

enum { FR_MAX_POINTS = FLOOR_REGION_POINTS };

// Pass 0 floors, 1 lower floors. 0, or -1 when the outline cannot be built or the point list
// overflows (error and check result registered).
int floor_region_load(int x, int y, int z, int pass);
// One piece's polygon (n points, 0 and 1 its ends) to the solver; the member marks set.
// 0, or -1 after error 3002.
int piece_load(int region, int side, int piece, int16_t n, const int32_t (*pts)[3], int pass,
               int px, int py, int pz);
// The plan polygon of region ri: every piece longer than 3 mm in plan gives its start point
// and its point number (slm; -1 for a shorter piece). The point count, or -1 when more than
// cap points would be needed.
int region_polygon(int ri, pt2d* pts, int cap);
// Corner table of region ri: the start node of every side in ring order; the side count.
int region_corners(int ri, pt3d* v);
// The tributary polygon of piece (ri, s, p) of the region's last partitioned polygon (pts, k
// points) as whole-mm 3-D points: the piece's two ends first, the far corners on the plane of
// the corner table v (nv corners). Its plan area (mm2) in area. The point count; below 3 none.
int piece_polygon(int ri, int s, int p, const pt2d* pts, int k, const slist_rec& list,
                  const pt3d* v, int nv, int32_t (*q)[3], double& area);
// Walks the pieces of region ri that have a point in its polygon (pts, k points): fn(side,
// piece, n, q, area) with the piece's tributary polygon (piece_polygon; pieces of fewer than
// 3 points are passed over) or, for a floor without entry (list nullptr), n = 0 and the
// piece's two nodes as q[0] and q[1].
template <class F>
void region_pieces(int ri, const pt2d* pts, int k, const slist_rec* list, const pt3d* v, int nv,
                   F&& fn) {
  const load_area_rec& la = load_area();
  const skn& rg = la.region[ri];
  for (int s = 0; s < rg.mpn; ++s)
    for (int p = 0; p < rg.side[s].el_an; ++p) {
      const el_a& pc = rg.side[s].piece[p];
      if (pc.slm == -1) continue;
      int32_t q[ALR_MAX_POINTS][3] = {};
      if (!list) {
        for (int e = 0; e < 2; ++e)
          for (int c = 0; c < 3; ++c) q[e][c] = la.zp[pc.lp[e]][c];
        fn(s, p, 0, q, 0.0);
        continue;
      }
      double a = 0;
      const int n = piece_polygon(ri, s, p, pts, k, *list, v, nv, q, a);
      if (n >= 3) fn(s, p, n, q, a);
    }
}
// The solver's request for piece (region, side, piece) of the outline model (indexes checked
// by the caller) with its polygon of n points (at least the two ends are copied).
struct area_load_req;
void piece_request(int region, int side, int piece, int n, const int32_t (*pts)[3],
                   area_load_req& req);
// Appends one lower-floor division record (3 to 31 points) to SLC2.
void slc2_append(uint16_t not_column, int16_t n, const int32_t (*pts)[3]);
// The same record (SLC2 layout) appended to work file `file` (SLC of the model generation).
void slc_file_append(int file, uint16_t not_column, int16_t n, const int32_t (*pts)[3]);

// The distribution routines of this library for member_load_set (floor regions, cantilever
// floors, special loads of edges and cantilever beams, the reset of the floor-region model).
struct ml_dist_hooks;
ml_dist_hooks memload_floor_hooks();
