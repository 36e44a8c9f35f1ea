// Polygon loads on members and small-beam reactions: one load polygon, already in the axes of
// the member that carries it, becomes load terms of that member's girder or column record;
// a small beam that is no element of its own passes its polygon load and self weight on to
// the girders or columns at its ends.
#pragma once
#include <cstdint>

#include "common/numerics/geom.h"
#include "common/recfile/records/memload.h"
#include "common/memload/kj.h"
#include "common/memload/profile.h"

enum { MP_MAX_POINTS_A = 64, MP_MAX_POINTS_B = 128 };

// A load polygon in member axes (mm): polygon routines: point 0 the member start, point 1
// its end, x from point 0; support routines: the small beam's polygon, its start at the
// origin and its end at point 1.
struct member_poly {
  pt2d pts[MP_MAX_POINTS_B];
  int16_t count = 0;
  int16_t length = 0;     // member length; support routines: supporting member (1000 column)
  int16_t offset = 0;     // x of point 0 from the member start; support: landing position
  int16_t slist = 0;      // slab-list entry, 1-based (below 1: no area load)
  int16_t glist = 0;      // support routines: the small beam's beam-list entry, 1-based
  int16_t tip_load = 0;   // tip line intensity, 0 none
  int16_t storey = 0;     // row of kgs
  kjgw_rec* girder = nullptr;     // record receiving the terms (girder routines)
  kjgw_sat_rec* girder_sat = nullptr;
  kjcw_rec* column = nullptr;     // column routines
  kjcw_sat_rec* column_sat = nullptr;
  uint8_t load_set = 1;   // bit 1 first load set, bit 2 second
  uint8_t flag1 = 0;      // girder cant_side; column tip_edge; support: side of the small beam
  uint8_t flag2 = 0;      // girder tip_edge; column strip sign; support: cant_side
  // Intensities given by the caller (the model generation's floor loads of its pass), used
  // in place of the slab list's and written to the floor fields in either build.
  const slab_load* unit = nullptr;
  // The points are the polygon's true shape in its own plane (a roof plane of the roof
  // program), not its plan: the slab list's slope is not applied again.
  bool true_area = false;
  // Point-load formula of the support routines; nullptr the textbook one (beam_point_load).
  int (*point_formula)(const beam_case_rec&, beam_end_rec&) = nullptr;
};

// Tip line x0, y0, x1, y1 in member axes; given in mm, turned into m in place.
struct tip_line {
  double x0, y0, x1, y1;
};

// Both return 0. region: module A's slab-load arguments (nullptr in module B).
int girder_poly_load(ml_mode mode, member_poly& mp, tip_line& tl, const slab_region* region);
int column_poly_load(ml_mode mode, member_poly& mp, tip_line& tl, const slab_region* region);
// 1 when the terms went into the image (the small beam lands on an end of its support), 0
// when they went into the support's own records.
int girder_support_react(ml_mode mode, const member_poly& mp, kjgw_rec& image,
                         kjgw_sat_rec* image_sat, const slab_region* region);
int column_support_react(ml_mode mode, const member_poly& mp, kjcw_rec& image,
                         kjcw_sat_rec* image_sat, const slab_region* region);

// Float of a member-load record at a byte offset of its layout.
inline float& kj_at(kjgw_rec& r, int off) { return reinterpret_cast<float*>(&r)[off / 4]; }
inline float& kj_at(kjcw_rec& r, int off) { return reinterpret_cast<float*>(&r)[off / 4]; }
inline float& kj_at(kjgw_sat_rec& r, int off) { return r.v[off / 4]; }
inline float& kj_at(kjcw_sat_rec& r, int off) { return r.v[off / 4]; }
