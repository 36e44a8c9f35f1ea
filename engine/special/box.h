// Basement boxes of the column-check stage: each BOX_INP entry marked for design becomes a
// plane frame of a 1 m strip (bottom slab, walls, top slab; 8 members per span and per wall),
// loaded in seven cases, solved, condensed per group (one slab span or one wall), designed by
// allowable stresses and stored as one BOX_OUTPUT record.
#pragma once
#include <cmath>
#include <cstdint>

#include "common/recfile/records/box.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"

constexpr int BOX_MAX_POINTS = 11;  // point load entries of a BOX_INP record
constexpr int BOX_PER_SPAN = 8;     // members per slab span and per wall

// Running extreme of signed values: v replaces cur only when its magnitude is larger, so that
// of equal magnitudes the earlier stays. The box and overhang results use it alike.
inline void box_extreme(float& cur, double v) {
  if (std::fabs(v) > std::fabs(cur)) cur = static_cast<float>(v);
}

// Error register code of a box or overhang whose frame cannot be solved.
constexpr int16_t BOX_ERR_SOLVE = 21001;

// Work block of the current entry: derived quantities, the vertical load summary and the
// model's own marks.
struct box_work {
  int n = 0;                   // spans
  double l[5] = {};            // span lengths l1..ln (index 1..n)
  double x[5] = {};            // axis positions X0..Xn
  double t[7] = {};            // thickness of member kinds 1..6, m
  double h = 0, L = 0, B = 0, lcov = 0, bcov = 0, hc = 0;
  double gc = 0, wl = 0, wm = 0, wr = 0, wt = 0, wb = 0, wtd = 0, wbd = 0, s = 0;
  double hw = 0, qb = 0;       // mean water height, buoyancy intensity
  double sum_w = 0, sum_wx = 0, e = 0, smax = 0, smin = 0, savg = 0, wv = 0;
  int rows = 0;
  struct row {
    int kind;
    double w, len, W, x, Wx;
  } row[2 * BOX_MAX_POINTS + 20] = {};
  int16_t kind[BOX_MEMBERS + 1] = {};   // member kind of member m
  int16_t group[BOX_MEMBERS + 1] = {};  // group of member m
  int joints = 0;
  int joint[BOX_JOINTS] = {};
};

// Shared buffers of the step: the BOX_INP record of the current entry, its BOX_OUTPUT record,
// the list number and the masters of the entry.
struct box_state {
  box_inp_rec inp{};
  box_output_rec out{};
  int32_t list_no = 0;
  mconc_rec conc{};
  mtetsu_rec steel{};
  box_work w{};
};
box_state& box();
void box_reset();

// The basement step of the stage; always 0 (the stage ignores it).
int box_design();
// Checks the entry in the BOX_INP buffer, derives its dimensions and loads, fills the frame
// model and its loads and the head of the BOX_OUTPUT buffer; 0, or -1 when it is rejected.
int box_input_check();
// Appends the nodal and member loads of the seven cases; sets the applied flags of the point
// loads and the pressure envelope and horizontal totals of the output.
void box_loads();
// Copies the solved results into the output buffer: cases, combination, groups, reactions.
int box_results();
// Section design of every group, then the simplified slab calculation.
int BOX_dan();
int box_slab_calc();

// Suggested pitch (mm) of a required spacing stored in cm: truncated to 25 mm, or to 10 mm
// when that gives 0 and fallback is set; at most 999.
int16_t box_suggested_pitch(float x_cm, bool fallback);
// Bars per m of a spacing stored in cm: trunc(100 / x) + 1, and 1 without a spacing.
int16_t box_bar_count(float x_cm);
