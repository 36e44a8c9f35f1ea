// The capacity verdict with its joints: after the capacity-case stud check the run log puts,
// beside each storey's Qu/Qun, how many of its two-by-four piers have a wall-end joint that
// fails at the capacity forces (the capacity assumes the pier ends hold), and names the
// capacity stage's warnings that were raised.
#pragma once
#include <vector>

#include "common/recfile/records/stud.h"
#include "common/recfile/records/wallforce.h"

// The piers of one level and direction checked at the capacity forces.
struct capacity_joints {
  int storey = 0;  // level of the piers (WT_ELM storey byte): CKW_KAI kai + 1
  int dir = 0;     // 0 X, 1 Y
  int piers = 0;   // piers checked
  int failing = 0; // piers with a failing end
  int ends = 0;    // failing ends
};

// Ends of a wall-end record whose joint fails at the capacity forces, bit e for end e, as
// wall_end_fails judges them in case block 4 (capacity) or, under heavy snow, block 5 (snow
// and capacity): the storey's nails count only where no hold-down entered on the wall
// carries the end.
int capacity_failing_ends(const kw_cd2x4_rec& r, const kw_mow_rec& m, bool heavy_snow);
// Counts one checked pier with its failing-end bits into the table.
void capacity_joints_add(std::vector<capacity_joints>& t, int storey, int dir, int failing_ends);
// The verdict lines of the run log, per CKW_KAI storey (basements: the basement count) and
// direction with a required capacity: Qu/Qun and its judgement (the smaller ratio of the two
// loadings; OK from 1.0), then the joints of the storey's piers; then each of warnings 38,
// 39 and 51 to 54 that is raised, with its text and values.
void capacity_verdict_log(const std::vector<capacity_joints>& t, int basements);
