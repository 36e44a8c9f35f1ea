// Shared helpers of the attribute commands: texts through the sink, label points of edges,
// the visit of the view range.
#pragma once
#include <climits>
#include <cstdint>
#include <cstring>

#include "common/window/draw.h"
#include "input/app/app.h"
#include "input/attr/attr.h"
#include "input/views/views_internal.h"

namespace attr_detail {

using namespace views_detail;

// gr_text_bk and the sink.
void text_at(int x, int y, const char* text);
// A text centred at a point: from x - (length / 2) * 8, lower edge at y - 8.
void text_centred(int x, int y, const char* text);

inline bool hidden(const idseg_rec* c) { return c && (c->flags & CELL_HIDDEN); }
inline lattice_pt L(int x, int y, int z) {
  return {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
}
// The kind of cell (x, y) by the lattice rule: 1 node, 2 edge, 4 panel (the kind bytes).
inline int cell_kind(int x, int y) { return grid_lattice::kind_at(x, y); }

// Label point of an edge, projected: the midpoint of its end nodes (integer halves); for a
// wall (mid = true) the height halfway between the first end node at z and at z - 1.
bool edge_label_point(lattice_pt e, bool mid, int16_t out[2]);

// Visits the cells of the view range, z, y, x ascending, polling the message queue before
// each (a click stops: false).
template <class F>
bool each_view_cell(F fn) {
  lattice_pt lo{}, hi{};
  view_range_get(&lo, &hi);
  for (int z = lo.z; z <= hi.z; ++z)
    for (int y = lo.y; y <= hi.y; ++y)
      for (int x = lo.x; x <= hi.x; ++x) {
        if (poll_stop()) return false;
        fn(L(x, y, z));
      }
  return true;
}

// Visits the cells of the view range's rows and columns on every level, without polling.
template <class F>
void each_level_cell(F fn) {
  lattice_pt lo{}, hi{};
  view_range_get(&lo, &hi);
  for (int z = 0; z < g_model.rcnt.nz; ++z)
    for (int y = lo.y; y <= hi.y; ++y)
      for (int x = lo.x; x <= hi.x; ++x) fn(L(x, y, z));
}

}  // namespace attr_detail
