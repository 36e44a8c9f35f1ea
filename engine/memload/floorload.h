// Floor-region load distribution: one floor region's outline is built, laid out as a plan
// polygon, divided into the tributary areas of its member pieces, and each piece's polygon is
// handed with its member line to the load-area solver. The tributary areas are checked
// against the floor's area; the lower-floor pass also records the pieces' polygons in SLC2.
#pragma once
#include <cstdint>

enum { FR_MAX_POINTS = 992 };

// Pass 0 floors, 1 lower floors. 0, or -1 when the outline cannot be built or the point list
// overflows (error and check result registered).
int floor_region_load(int x, int y, int z, int pass);
// One piece's polygon (n points, 0 and 1 its ends) to the solver; the member marks set.
// 0, or -1 after error 3002.
int piece_load(int region, int side, int piece, int16_t n, const int32_t (*pts)[3], int pass,
               int px, int py, int pz);
// Appends one lower-floor division record (3 to 31 points) to SLC2.
void slc2_append(uint16_t not_column, int16_t n, const int32_t (*pts)[3]);
// The same record appended to work file `file` (SLC2, or the model generation's SLC, which
// shares its layout).
void slc_append(int file, uint16_t not_column, int16_t n, const int32_t (*pts)[3]);

// The distribution routines of this library for member_load_set (floor regions, cantilever
// floors and the reset of the floor-region model); the special loads stay unbound.
struct ml_dist_hooks;
ml_dist_hooks memload_floor_hooks();
