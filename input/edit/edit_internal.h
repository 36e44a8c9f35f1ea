// Helpers the interactive front ends of this library share (view picks, level list rows).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "input/edit/edit.h"

namespace edit_detail {

// The node under a view point (slot 0); 1 with the pick, 0 none.
int node_at_point(int x, int y, grid_pick* out);
// Screen point of a picked node in the shown view; false when it is not shown.
bool screen_of(const grid_pick& p, int16_t* sx, int16_t* sy);
// The selected rows of the level list: levels in the plan, line numbers in an axis view.
std::vector<int32_t> selected_rows();
// The change mark of the active command's data kind (none for kind 0).
void changed();
// Names (CP932, trimmed) of grid line k of an axis (GRID_X, GRID_Y) and of level z, from the
// project's tables; "" when the table has no such row.
std::string line_name(int axis, int32_t k);
std::string level_name(int32_t z);

}  // namespace edit_detail
