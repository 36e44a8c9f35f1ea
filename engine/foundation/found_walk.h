// The lattice walk the mat and strip ground-pressure steps share: the element of a wall edge
// and its foundation columns as load points.
#pragma once
#include <cstdint>

#include "common/recfile/records/elm.h"
#include "common/recfile/records/found.h"

// The element of edge cell (x, y, z) of the loaded model; nullptr for any other cell or a
// cell without an element (no error registered).
elm_rec* found_edge_element(int x, int y, int z);

// A wall column standing on a foundation beam.
inline bool found_column(uint32_t P) { return (P & ATM_FOUNDATION) && (P & ATM_WALL_COLUMN); }

// Load point of member k of the element of edge (x, y, z): cell, member, N (float at byte 64
// of its column-load record in work file kjc_file), the position at the member's middle along
// the edge from its start node (whole mm, toward zero), N X / 1000, N Y / 1000, taking part.
kw_btb_rec found_load_point(int x, int y, int z, int k, const elm_atm& m, int kjc_file);
