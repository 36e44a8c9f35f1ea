// What the figures take from the model and the job as the viewer holds them: the shift the
// start-up applied to the node coordinates, the deepest beam of the beam list, the names of
// storeys and grid lines.
#pragma once
#include <cstdint>
#include <string>

#include "common/model/model.h"
#include "common/recfile/records/input.h"
#include "viewer/core/ctx.h"

// The amounts the start-up subtracted from the model coordinates (grid line positions and
// element coordinates stay without them).
origin_row fig_shift();
// The largest depth of the beam list's entries, mm (0 without beams).
int32_t fig_deepest_beam();
// The storey row names of WKAI row r: the beam-level name (bytes 0-7) and the column-storey
// name (bytes 8-15); empty for a row the table does not hold.
std::string fig_beam_level_name(int32_t row);
std::string fig_storey_name(int32_t row);
// The name of grid line i of the WSPY (dir 0: the frames along X) or WSPX table.
std::string fig_line_name(int dir, int32_t i);
// The WKAI row of the storey below floor level z (row nz - z, the table lists the top storey
// first); false (out zeroed, logged) when the table does not hold it or it cannot be read.
bool fig_storey_row(int32_t z, wkai_rec& out, const char* what);

// Calls fn(a, b) with the end nodes of every edge of floor level z whose nodes are both held:
// the X edges (along_x; a the node before the edge, b the one after it) of lattice row `line`,
// or the Y edges of lattice column `line`; of every row or column when line < 0. In the
// lattice order of the plans: rows from the first, edges along them from the first.
template <class F>
void fig_edge_spans(int32_t z, bool along_x, int32_t line, F&& fn) {
  const model_state& m = view().job.model;
  const grid_lattice g = model_grid(m);
  const int32_t lines = along_x ? g.ny2 : g.nx2, run = along_x ? g.nx2 : g.ny2;
  for (int32_t l = line < 0 ? 1 : line; l < lines - 1 && (line < 0 || l == line); l += 2)
    for (int32_t e = 2; e < run - 2; e += 2) {
      const pseg_rec* a = along_x ? model_node(m, e - 1, l, z) : model_node(m, l, e - 1, z);
      const pseg_rec* b = along_x ? model_node(m, e + 1, l, z) : model_node(m, l, e + 1, z);
      if (a && b) fn(*a, *b);
    }
}
