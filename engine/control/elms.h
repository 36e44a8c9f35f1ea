// Small services the stages share: the element accessor, member labels, the point at a given
// distance from a grid node along its line, the arbitrary point loads one by one, the closing
// log of the bottom-storey axial sums and the neutral stiffness and eccentricity factors.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/recfile/records/elm.h"
#include "common/recfile/records/project.h"

// Element record of edge cell (x, y, z). A cell outside the lattice, one that is not an edge,
// or an element number outside the element table registers error 7003, logs
// "ELMS Access Over (x,y,z)" and gives nullptr; every caller checks.
elm_rec* ELMS(int x, int y, int z);
// "%c%02d-%02d%c%d" of member sub of the element of cell (x, y, z) into text, which holds
// MEMBER_LABEL_SIZE bytes.
constexpr size_t MEMBER_LABEL_SIZE = 16;
int member_label(int x, int y, int z, int sub, char* text);
// The wall list entry (W_SEG slot 0) of edge (x, y, z), 0-based; -1 none.
int wall_entry(int x, int y, int z);
// Point (mm) at offset (dx, dy) from node (x, y, z) along its grid line.
int grid_offset_point(int x, int y, int z, const int16_t offset[2], int32_t point[3]);
// Next arbitrary point load (last record first, records without the byte at 10 skipped):
// its 1-based record number, 0 at the end.
int alod_next(alod_rec* out);
void alod_reset();
// Run log of the sums of the axial forces of the lowest level's columns; returns 0.
int axial_sum_log();
// Factors 1.0 into KW_GOU and KW_HEN (the stiffness and eccentricity stage not ticked).
int gohen_default();
