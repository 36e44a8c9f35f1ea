// Floor load values of the floor division (the load per m2 of a floor-list entry for the
// running floor pass) and the load of a tributary piece onto its member.
#pragma once
#include <cstdint>

#include "common/numerics/beamform.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/memload/solver.h"

struct kj_snow_rec;
// Load values (kN/m2) of SLIST entry `index` (0-based) for the current floor pass: out[0]
// dead load plus the pass's live load (SLIST value at 56, 52 or 60 for passes 0, 1, 2), out[1]
// snow, out[2] dead load plus the seismic live load (value at 60) plus the seismic share of
// snow, out[3] out[0] plus the long-term share of snow. Outside a cantilever-floor call the
// self weight per m2 of the walls standing on the floor region of `cell` (KW_MJS) is part of
// the dead load. Returns 0.
int plan_slab_unit_load(int index, double unit_weight, const kj_snow_rec& snow, double out[4],
                        const int16_t* cell);

// ---- load of a load area onto beams and girders -------------------------------------------

// One tributary piece of a floor: the floor's SLIST entry, the area value (core offset of the
// floor edge, mm), the block, area and edge of the load-area model, the supporting member's
// span (i, j) and the tributary polygon (mm).
using floor_piece = area_load_req;

// Loads one piece onto its member: a wall column into `column`, a beam or girder into
// `girder` (a zeroed scratch record for the edge of a dividing line, whose load goes to the
// members linked at its ends). Rotates the piece into the member's axes, takes the floor's
// load per m2 of the current pass (plan_slab_unit_load with the storey's slab concrete) and
// integrates it with the beam formulas into the record's floor fields. Outside module mode 2
// the floor's slab thickness goes to the member's element record. The cantilever call sets
// module mode 2 with its tip load, tip edge and cantilever code in ml_state().build[1].mode
// around the call. Returns 0, or 1 for the edge of a dividing line.
int girder_area_load(const floor_piece& piece, kjgw_rec* girder, kjcw_rec* column);

// Floor-list entry `record` (0-based, a negative one taken as 0) from the 16-slot cache of the
// floor loads (a miss fills the first free slot, else the least used one): 1 hit, 0 read.
int plan_slist_get(int record, slist_rec& out);

// Point load P at a on the span L (in.load_p, in.load_start, in.span_len): the textbook fixed-
// end terms and deflection term, with the simple-span moment taken at mid-span (P a / 2 when
// a < L / 2, else P b / 2). Returns 0.
int beam_pt_formula(const beam_case_rec& in, beam_end_rec& out);

// A result record times factor into a load record: all terms, the end reactions only, or a
// column record.
void plan_load_add_girder(kjgw_rec& r, const kjgw_rec& img, double f);
void plan_load_add_ends(kjgw_rec& r, const kjgw_rec& img, double f);
void plan_load_add_col(kjcw_rec& r, const kjcw_rec& img, double f);
