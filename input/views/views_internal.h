// Checked access to the in-memory model for the views and painters: every cell and record is
// looked up through these, so that an index beyond its array draws nothing.
#pragma once
#include <cstdint>
#include <cstring>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "input/views/views.h"

namespace views_detail {

inline bool in_lattice(int x, int y, int z) {
  const rcnt_rec& r = g_model.rcnt;
  return g_model.idseg && x >= 0 && y >= 0 && z >= 0 && x < r.nx2 && y < r.ny2 && z < r.nz;
}
inline idseg_rec* cell_at(int x, int y, int z) { return model_cell(g_model, x, y, z); }
inline idseg_rec* cell_at(lattice_pt c) { return cell_at(c.x, c.y, c.z); }
inline uint32_t cell_flags(lattice_pt c) {
  const idseg_rec* s = cell_at(c);
  return s ? s->flags : 0;
}

inline pseg_rec* node_rec(int x, int y, int z) { return model_node(g_model, x, y, z); }
// A model coordinate the drawing trusts: within 10 km of the origin, so that offsets, sizes
// and sums of the painters stay far inside 32 bits. A damaged record beyond it draws nothing.
constexpr int32_t kCoordLimit = 10000000;
inline bool coord_ok(int32_t v) { return v >= -kCoordLimit && v <= kCoordLimit; }
inline bool coords_ok(int32_t x, int32_t y, int32_t z) { return coord_ok(x) && coord_ok(y) && coord_ok(z); }

// Node coordinates (mm); false when the node has no record or its coordinates are damaged.
inline bool node_xyz(int x, int y, int z, prj_point3& out) {
  const pseg_rec* p = node_rec(x, y, z);
  if (!p || !coords_ok(p->x, p->y, p->z)) return false;
  out = {p->x, p->y, p->z};
  return true;
}
inline bool edge_cell(lattice_pt c) { return grid_lattice::kind_at(c.x, c.y) == CELL_EDGE; }
inline wseg_rec* edge_rec(lattice_pt c) { return model_edge(g_model, c.x, c.y, c.z); }
inline wseg2_rec* edge2_rec(lattice_pt c) { return model_edge2(g_model, c.x, c.y, c.z); }
inline sseg_rec* panel_rec(lattice_pt c) { return model_panel(g_model, c.x, c.y, c.z); }
// Axis record of a margin cell (grid lines on the y = 0 / x = 0 margins, levels at (0, 0)).
inline aseg_rec* axis_rec(int x, int y, int z) {
  const idseg_rec* s = cell_at(x, y, z);
  if (!s || !g_model.aseg || s->index < 0 || s->index >= g_model.rcnt.aseg_count) return nullptr;
  return &g_model.aseg[s->index];
}
// The lattice rules of common/model on the views' cell positions.
inline bool edge_along_x(lattice_pt c) { return ::edge_along_x(c.x, c.y); }
// The end nodes of edge c on its level (edge_nodes of common/model).
inline void edge_nodes(lattice_pt c, lattice_pt& s, lattice_pt& e) {
  lattice_xy a, b;
  ::edge_nodes(c.x, c.y, a, b);
  s = {static_cast<int16_t>(a.x), static_cast<int16_t>(a.y), c.z};
  e = {static_cast<int16_t>(b.x), static_cast<int16_t>(b.y), c.z};
}

// Rounding of the drawing: add 0.5 and truncate (half up for the non-negative sizes).
inline int32_t half_up(double v) { return static_cast<int32_t>(v + 0.5); }
// Half away from zero.
inline int32_t round_away(double v) { return static_cast<int32_t>(v >= 0 ? v + 0.5 : v - 0.5); }

// Pixels of a mark of mm millimetres at the view scale (+ 0.5, truncated), bounded.
inline int mark_size(double mm) {
  const double v = mm * prj_view.scale + 0.5;
  return v > 0 && v < 32000 ? static_cast<int>(v) : (v >= 32000 ? 32000 : 0);
}

// Draws a solid: sign, outline through the projection, flush.
int solid_draw(solid_rec& s, int sign);
// Projects a model point; false when it does not project.
bool project(const prj_point3& p, int16_t out[2]);
// A line between two model points, drawn only when both project.
void line3(const prj_point3& a, const prj_point3& b);
// Node with the end offset of edge (x, y) at level z for end k.
prj_point3 node_with_offset(lattice_pt node, int end, lattice_pt edge);
// The member line of an edge at level z, with end offsets; false when a node is missing.
bool member_line(lattice_pt edge, int z, prj_point3 out[2]);
// Sideways shift of a segment by d (left of its direction positive).
void seg_shift(prj_point3 seg[2], int32_t d);
// Polls the message queue: true when a left click asks the drawing to stop.
bool poll_stop();

}  // namespace views_detail
