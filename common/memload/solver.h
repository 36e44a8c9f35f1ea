// The load-area solver: one load polygon of the floor-load distribution with the member piece
// it belongs to is moved into the member's axes and handed to the polygon-load routines. The
// member's own records receive the polygon's load, or, for a small beam that is no element,
// the girders and columns at its two ends receive its reactions.
#pragma once
#include <cstdint>

#include "common/recfile/records/memload.h"
#include "common/memload/kj.h"
#include "common/memload/profile.h"

enum { ALR_MAX_POINTS = 64 };

struct area_load_req {
  int16_t slist = 0;        // slab-list entry, 1-based (below 1 no area load)
  int16_t strip_width = 0;  // mm, 0 none
  int16_t slot = 0;         // region of the outline model; cantilever call: the floor's level
  int16_t side = 0;
  int16_t piece = 0;        // cantilever call: only tested for 0 (0 reversed)
  int32_t i[3] = {}, j[3] = {};  // member start and end, mm
  int16_t n = 0;            // points, at most ALR_MAX_POINTS
  int32_t pts[ALR_MAX_POINTS][3] = {};
  // The build whose mode record and fixed-end routine are used; the model generation gives
  // its own floor intensities of the pass (unit, per m2), which then reach the floor fields.
  ml_mode mode = ML_MODULE_A;
  const slab_load* unit = nullptr;
  int (*point_formula)(const beam_case_rec&, beam_end_rec&) = nullptr;
};

// The records of the member that owns the polygon (girder or column, by the piece's kind).
struct ml_member_recs {
  kjgw_rec* girder = nullptr;
  kjgw_sat_rec* girder_sat = nullptr;
  kjcw_rec* column = nullptr;
  kjcw_sat_rec* column_sat = nullptr;
};

// 1 after a small-beam polygon, else 0. bts: KW_BTS record (1-based, 0 none).
int area_load_solve(const area_load_req& req, const ml_member_recs& recs, int32_t bts,
                    int16_t foundation);
// A cantilever floor piece: second load set, tip load along polygon edge tip_edge (0 none),
// cantilever side cant_side; the mode is restored afterwards. Module B's solver is empty: 0.
int wj_area_solve(ml_mode mode, const area_load_req& req, const ml_member_recs& recs,
                  int16_t tip_edge, int16_t tip_load, int16_t cant_side, int16_t foundation,
                  int32_t bts);

// Rotates n points about axis 1 X, 2 Y, 3 Z by deg (other axes: nothing).
void pts_rotate(int n, pt3d* pts, double deg, int axis);
// 1 when b's two points are nearer (sum of squares) to a's end than to its start, else 0.
int seg_nearer_end(const pt3d a[2], const pt3d b[2]);
// factor x image added to a record (see the layout of the member-load records).
void kjgw_add_all(kjgw_rec& r, const kjgw_rec& img, double f, kjgw_sat_rec* sat,
                  const kjgw_sat_rec* img_sat);
void kjgw_add_react(kjgw_rec& r, const kjgw_rec& img, double f, kjgw_sat_rec* sat,
                    const kjgw_sat_rec* img_sat);
void kjcw_add(kjcw_rec& r, const kjcw_rec& img, double f, kjcw_sat_rec* sat,
              const kjcw_sat_rec* img_sat);
