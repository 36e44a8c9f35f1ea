// The vertical load calculation of the first stage: material constants (CONS), own weights of
// wall columns and beams (MIND), the wall weight hand-over (WH) and the floor loads (KJSET of
// the member-load services) into one member-load record set, and the list weights they use.
//
// Sets: 0 plain (KW_KJG 122 / KW_KJC 123), 1 the 2 set (170 / 171), 2 B (99 / 100), 3 J
// (119 / 120). Every record is read whole, changed and written back at its load-record
// number; a number outside the set's file is logged and skipped, never written.
#pragma once
#include <cstdint>
#include <vector>

#include "common/numerics/beamform.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"

// Runs CONS, MIND, WH and KJSET for the set of type. 0, or -1 when CONS or KJSET failed.
int kj_calc(int16_t type);

// The steps on the current set (kj_set_select).
int vload_cons();  // 0, or -1 (too few storey material rows, error 8000 on memory)
int vload_mind();  // 0
int vload_wh();    // 0

// Current set: girder and column file numbers of type; returns 0 (-1 for a type beyond 3,
// which selects nothing).
int kj_set_select(int16_t type);
int kj_girder_file();
int kj_column_file();
// Record r of the current girder or column file; false (rec zeroed) when the file does not
// hold it. The write refuses records the file does not hold.
bool kjg_get(int32_t r, kw_kjg_rec& rec);
bool kjg_put(int32_t r, const kw_kjg_rec& rec);
bool kjc_get(int32_t r, kw_kjc_rec& rec);
bool kjc_put(int32_t r, const kw_kjc_rec& rec);
// Adds a load of the storey to a column record's long-term and seismic loads and axial forces.
void kjc_add_load(kw_kjc_rec& r, float v);

// Finish weight per m2 of wall-list entry (0-based): layers x layer weight / 1000. concrete
// (when given) tells whether the entry has a concrete thickness. A negative entry registers
// error 8006 and gives 0.
float wlist_area_weight(int entry, bool* concrete);
// The weights of the dead-load items (MSLBDL) listed in wall-list entry (0-based), kN/m2.
double wlist_item_weight(int entry);
// Finish weight per m2 of the side faces below the slab of beam-list entry (0-based) for a
// section of depth D and width B (m); slab (when given) gets the entry's slab thickness (mm).
// Values are kept per (entry, D, B) in 16 slots. A negative entry registers error 8007.
float glist_finish_weight(int entry, double L, double D, double B, int16_t* slab);

// Own weights, on the record given (MIND reads and writes it).
int wall_col_weight(int x, int y, int z, const elm_atm& m, kw_kjc_rec& r, int entry);
// kind 0 wall beam, 2 girder or small beam; 0, or -1 for zero dimensions.
int wk_gmd(const elm_atm& m, kw_kjg_rec& r, int entry, int kind);
int wk_gmdcg(const elm_atm& m, kw_kjg_rec& r, int entry, int kind);
// Cantilever own weights of the member's attached-beam items; -1 when one had a zero
// dimension (the others are still done). An item whose own weight is done is left as it is.
int wk_cgmd(const elm_atm& m);

// Wall weight hand-over of member m of edge (x, y, z): 1 handed over, 0 after an error.
int wall_part_handover(int x, int y, int z, int m);
// Weight w of member m sent to the members of the element below; 1 distributed, 0 not.
int wall_weight_down(double w, int x, int y, int z, int m, double ww);
// The partial uniform load of intensity q times width over [start, start + len] of a span
// (m); all results 0 for a span that is not positive.
beam_end_rec vload_part_load(double q, double width, double span, double start, double len);
// Unit coefficients of the opening parts of member m (A[12]) and the opening weight per m2.
int opening_part_coef(int x, int y, int z, int m, float a[12], float* wo);

// Process state of the calculation: the current set, the per-level wall unit weights of
// CONS and the beam-list cache (kept for the whole run, cleared by vload_reset for tests).
struct glist_slot {
  int16_t use = 0;
  int32_t entry = 0;
  double depth = 0, width = 0;
  float value = 0;
  int16_t slab = 0;
};
struct vload_state {
  int16_t girder_file = 122, column_file = 123;
  float* wall_gamma = nullptr;  // one per lattice level
  int32_t levels = 0;
  glist_slot glist[16];
  // The wall-list rows, read whole once for the calculation of a set (every wall member asks
  // for its entry several times; nothing writes the list while a set is calculated); empty
  // and not held outside it, where an entry is read from the file.
  std::vector<wlist_rec> wlist;
  bool wlist_held = false;
};
// Wall-list entry `entry` (0-based) into w: the held rows during a set's calculation, else
// the file's record. False (w zero) for an entry the list does not hold or a failed read.
bool wlist_get(int32_t entry, wlist_rec& w);
vload_state& vload();
void vload_reset();
