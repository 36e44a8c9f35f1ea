// Design of the foundation beams of the foundation stage: every beam element of the wall frame
// with a ground-reaction record gets the concrete beam design of the beam stage with the
// ground reaction added to its load columns, the lateral case of each position chosen from
// the beam stage's own result, and a check of its section at an access opening. The run at
// the stress forces writes KM_GDAW, the run at the capacity forces KM_GDAW2; both number the
// same beams alike into the wall element's foundation-design number.
#pragma once
#include <cstdint>

#include "common/recfile/records/found_beam.h"
#include "common/recfile/records/wallframe.h"
#include "engine/design/rc_design.h"

// The state of one of the two runs: its own tables and design pass, the result record of the
// beam being designed and the next record number.
struct kiso_beam_state {
  rc_state s;
  km_gdaw_rec r{};
  int32_t next = 0;
};
// 0 the run at the stress forces, 1 the one at the capacity forces.
kiso_beam_state& kiso_beam_module(int capacity);
void kiso_beam_reset();

// The runs: 0 when they completed (also without a foundation beam), -1 when SO_GS or SO_GP
// is empty or a table cannot be had (the cleared result file stays empty).
int hari_dan_kiso();
int hari_dan_kiso_hoyu();
// One beam element: 0 when the module's result record is to be written, -1 when it is skipped.
int hari_dan_kiso_elm(const wt_elm_rec& e);
int hari_dan_kiso_hoyu_elm(const wt_elm_rec& e);

// The design forces of the pass: the frame part of the seismic and wind cases (the capacity
// run: the seismic case only) with the ground reaction g added, the governing case of each
// position, and the signed ground-reaction record and the beam-stage copies in the result.
int hari_kiso_forces(kiso_beam_state& m, const kw_fog_rec& seismic, const kw_fog_rec& wind,
                     const kw_fogkm_rec& g, const kw_gdaw_rec& stage, int capacity);
// The remaining fields of the result record and the access-opening check.
int hari_kiso_result(kiso_beam_state& m, const wt_elm_rec& e);
// The access-opening entry (1-based) of a beam element: the entry of the grid edge of its first
// joint whose cell carries the access-opening mark; 0 none or not a beam.
int16_t jintsu_find(const wt_elm_rec& e);

// Binds both runs into the foundation stage and registers the module reset.
void kiso_beam_bind();
