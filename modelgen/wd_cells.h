// Checked access to the lattice cells, their records and the named lists for the opening
// division, the wall division passes, the self weight and the shaping of elements.
//
// Every routine refuses a cell outside the lattice and an index or list entry outside its
// file, so a damaged model or list never leads past an array.
#pragma once
#include <cstdint>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "modelgen/modelgen.h"

// Edge (x, y) runs along X (an X-direction edge, on a Y line): the words of edge_name.
bool wd_runs_x(int x, int y);
// Flag word of cell (x, y, z), 0 outside the lattice (cells: plan_cell of modelgen.h).
uint32_t wd_flags(int x, int y, int z);
// P_SEG record of node cell (x, y, z), nullptr outside the lattice or its array.
const pseg_rec* wd_node(int x, int y, int z);
// W_SEG record of edge cell (x, y, z), nullptr outside the lattice or its array.
const wseg_rec* wd_wseg(int x, int y, int z);
// S_SEG record of panel cell (x, y, z), nullptr outside the lattice or its array.
const sseg_rec* wd_sseg(int x, int y, int z);
// W_SEG slot of edge cell (x, y, z), 0 when the cell has no record.
int32_t wd_slot(int x, int y, int z, int slot);

// A length in mm read from a list as a float: 0 when not finite, else limited to the int16
// range that the member fields hold.
float wd_mm(float v);
// A float member value truncated to whole millimetres in int16 (0 when not finite, limited
// to the range).
int16_t wd_trunc16(float v);
// Members and opening entries of an element in use, bounded by the record's room.
int wd_members(const elm_rec& e);
int wd_openings(const elm_rec& e);
