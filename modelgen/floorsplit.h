// The floor split of the floor division: one floor region's outline from the members around
// it, cut into strips along its dividing lines, partitioned into the tributary piece of every
// member, each piece drawn into SLC and loaded onto its member; the loaded members are
// marked, the floor area goes to the region's KW_MJS record and the pieces are checked
// against the whole floor.
#pragma once
#include <cstdint>

// Splits and loads the floor region whose origin panel is cell (x, y, z). 0, or -1 when the
// floor was stopped (its error and check result registered).
int floor_split(const int16_t cell[3]);
// Loads member piece (block, area, edge) of the load-area model with its tributary polygon
// (n points, 0 and 1 the piece's ends; n = 0 a floor without SLIST entry, which only marks
// the member). 0, or -1 when the beam's span cannot be found (error 3002).
int WJ_KJNEW(int block, int area, int edge, int n, const int32_t (*pts)[3]);
// The whole-beam span of the piece's member: 1 span in out, 0 the member is the whole beam,
// 2 the edge of a dividing line (no span), -1 error.
int beam_span_pts(int block, int area, int edge, int32_t out[6]);
// Cuts block 0 into one block per strip between the panel's dividing lines and empties it.
// A strip whose end members are not found gets check result 53 and a run-log line. 0, or -1
// when the model's limits are exceeded (error 3006 and check result 53).
int WL_FSSB(const int16_t cell[3]);

// Binds floor_split into the floor-division steps and the element access of the member-load
// geometry.
void floorsplit_bind();
