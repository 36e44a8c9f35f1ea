// Checked access to the model for the picking and region routines.
#pragma once
#include <cstdint>

#include "common/model/model.h"

namespace place_detail {

inline bool in_lattice(int x, int y, int z) {
  const rcnt_rec& r = g_model.rcnt;
  return g_model.idseg && x >= 0 && y >= 0 && z >= 0 && x < r.nx2 && y < r.ny2 && z < r.nz &&
         static_cast<int64_t>(r.nx2) * r.ny2 * r.nz <= r.idseg_count;
}
// The cell, or nullptr outside the lattice.
inline idseg_rec* cell_at(int x, int y, int z) {
  return in_lattice(x, y, z) ? model_cell(g_model, x, y, z) : nullptr;
}
inline uint32_t flags_at(int x, int y, int z) {
  const idseg_rec* c = cell_at(x, y, z);
  return c ? c->flags : 0;
}
// The records of a node, an inner edge and an inner panel (the checked accessors of
// common/model): nullptr for another kind of cell or an index beyond its array.
inline const pseg_rec* node_rec(int x, int y, int z) { return model_node(g_model, x, y, z); }
inline wseg_rec* edge_rec(int x, int y, int z) { return model_edge(g_model, x, y, z); }
inline sseg_rec* panel_rec(int x, int y, int z) { return model_panel(g_model, x, y, z); }
inline bool node_xyz(int x, int y, int z, int32_t out[3]) {
  const pseg_rec* p = node_rec(x, y, z);
  if (!p) return false;
  out[0] = p->x;
  out[1] = p->y;
  out[2] = p->z;
  return true;
}
inline bool inner_panel(int x, int y) {
  return grid_lattice::kind_at(x, y) == CELL_PANEL && lattice_of(g_model.rcnt).inner_panel(x, y);
}

}  // namespace place_detail
