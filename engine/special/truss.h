// Roof trusses of stage 8: every WK_TRUSS entry marked for design is laid out as a plane frame
// in one of seven shapes, solved for seven load cases, its members and joint nails checked,
// and one KW_TRUSS record appended.
#pragma once
#include <cstdint>

#include "common/recfile/records/project.h"
#include "common/recfile/records/truss.h"

// Run state of the truss stage: the WK_TRUSS record (from 1) being designed.
struct truss_state {
  int16_t current = 0;
};
truss_state& truss();
void truss_reset();

// The stage: empties KW_TRUSS and designs every marked entry in input order. 0.
int truss_design();
// Designs one entry (modified in memory: division count, nail face count) and appends its
// record when the model was built and solved. 0; -1 when memory could not be had.
int truss_calc(wk_truss_rec& entry);
// Clears rec, checks the entry, fills the frame model (tables allocated and empty) and the
// record's input part. 0; -1 on a data error (error block on the progress area) or an
// unusable size record (silently).
int truss_model_build(wk_truss_rec& entry, kw_truss_rec& rec);
// Checks the solved members into rec. 0; -1 when a size record has no width or depth.
int truss_member_check(const wk_truss_rec& entry, kw_truss_rec& rec);
// Nail counts of the chord members at the joints where webs meet them. 0.
int truss_joint_nails(const wk_truss_rec& entry, kw_truss_rec& rec);

// ---- Shape layout ----------------------------------------------------------------------------
// Model counts of a shape with n divided spans; false for a shape outside 1-7.
struct truss_counts {
  int nc, mc, ms, right, llp, ln;
};
bool truss_counts_of(int shape, int n, truss_counts* out);

// The values a layout needs: lengths in m, loads in kN/m2 and kN, index 1-7 by load case.
struct truss_values {
  int shape = 0, n = 0;
  double L = 0, H = 0, H2 = 0, s = 0, P = 0, slope = 0;
  double ul[TRUSS_CASES + 1] = {}, ur[TRUSS_CASES + 1] = {}, uc[TRUSS_CASES + 1] = {};
  double a[TRUSS_CASES + 1] = {}, b[TRUSS_CASES + 1] = {};
};
// Fills CI, PL, LI, MI and SI of the frame model and sets the header counts (lc = 7); the
// materials are the caller's. 0; -1 for a shape outside 1-7.
int truss_shape_layout(const truss_values& v);

// Stress marks of a member from its stored stresses and allowables (single precision): the
// combined stress NG above fk (compression) or ft, the shear NG from fs on; for N > 0 also the
// compression stress NG above fk and the buckling NG from N = Na on.
void truss_member_marks(truss_member_rec& r, double N, double Na);
// Load-duration factor of load case 1-7.
double truss_duration(int lcase);
// Deflection mark of a chord: 2 when delta / span > 1/200 (both as stored), else 1.
int8_t truss_defl_mark(float delta, float span);

void truss_bind();
