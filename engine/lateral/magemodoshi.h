// The bending return after the beam stage: for every wall pier whose concrete side beams fail
// in bending under the seismic case only, the end moments the beams can carry give the pier a
// new inflection-point ratio, which the repeated stress stage takes as the member's own.
#pragma once
#include "common/recfile/records/wallframe.h"

// Writes the new ratios into the element table (member float at 216 of each joint of the
// pier). 0, or -1 when WT_CTL cannot be held (error 24000).
int magemodoshi();
// The ratio of pier p among the n elements a of its frame line: 0 with it in *ratio, -1 when
// the pier gets none.
int han_from_beams(const wt_elm_rec* a, int n, int p, double* ratio);
