// The concrete beam check of the beam stage and of the capacity stage: the stage's own run
// state (the tables of the design with their one owner), the walk over the beam elements and
// the two design passes of a beam. The design steps are engine/design/rc_design.h's.
#pragma once
#include <cstdint>

#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "engine/design/rc_design.h"

// ---- the beam-stage driver ---------------------------------------------------------------
rc_state& rc_module();
void rc_reset();

// The stage entry: 0, or -1 when SO_GS or SO_GP is empty or a table cannot be had.
int hari_dan_rc();
// One design pass of a beam element (pass 0 plain, 1 with the pier above): 0 when the
// result record is to be written, -1 when the beam is skipped.
int hari_dan_rc_elm(const wt_elm_rec& e, int pass, bool capacity = false);
// The run of the beam stage, or (capacity) of the capacity stage: the frame forces of the
// capacity analysis (KW_HFOG) as the only lateral case, every record to KW_GDAWY numbered as
// KW_GDAW, no other file and no element written; NG marks and warnings 40 and 41 as ever.
int rc_stage_run(bool capacity);
// The capacity stage's entry.
int hari_dan_rc_hoyu();
// The design forces of the capacity stage: the capacity record alone; no wind values reach
// the result record.
int hari_rc_hoyu_forces(rc_pass& p, const kw_fog_rec& capacity);
// The pier on the level above standing on beam `pos` of a wall group's `count` elements (its
// foot within the beam's top edge): its position, copied into the module's upper record;
// 0 none (also without the group's elements).
int16_t upper_wall_find(int pos, int count, const wt_elm_rec* group);
// Section and materials of one beam into the pass with the beam stage's tables; -1 when it
// cannot be designed.
int hari_rc_setup(const wt_elm_rec& e, const wtjt_rec* joints, int njoints, rc_pass& p,
                  kw_fog_rec& seismic, kw_fog_rec& wind);

void rc_bind();
