// The input lists of the calculation document: the building size, grid line and storey
// tables, the wall and floor lists (head line and one line per finishing item), the beam and
// opening lists. Each formats the job's input records into the fields of its page template
// (viewer/templates, field kinds in schema.txt), in the builder's field order.
#pragma once
#include <cstdint>

// 1 when a wall placed on lattice level `level` (wall edges of both directions with a wall)
// uses a wall-list entry that is a CLT panel wall, else 0.
int floor_has_clt(int32_t level);

// Binds the cases and loops of these lists into the list dispatcher (with those of the
// condition lists).
void input_lists_bind();
// The calculation condition lists, the data check report, the outline sheet and the
// reinforcement master sets of the concrete storeys (bound by input_lists_bind).
void condition_lists_bind();
