// The capacity wall-end forces of the wall piers: blocks 4 and 5 of every pier's KW_MOW
// record from the capacity wall forces (KW_HFOW, or the storey-by-storey files), and for the
// two-by-four piers from their capacity record KW_HSTW when the capacity frame forces are not
// asked for. Forces in N, moments in N·m, as the other KW_MOW blocks.
#pragma once

#include "common/recfile/records/capacity.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"

enum { MOW_CAP_BLOCK = SE_CAPACITY };  // blocks 4 and 5 hold the capacity case

// Blocks 4 and 5 of pier e's record m from its capacity wall forces f (whose capacity axial
// force is cleared when HOKE byte 18 is 0) and capacity record hs.
void mow_capacity_blocks(kw_mow_rec& m, kw_fow_rec& f, const wt_elm_rec& e, const kw_hstw_rec& hs,
                         const hoke_rec& hoke, const snows_rec& snow);

// The stage step: 0, or -1 when the frame lines cannot be held ("wct malloc error\n").
int hoyu_wall_force();
