// What the plans of a floor level share: the walks over the level's edges, panels and nodes
// in the plans' order, the segment of an edge and of a member along it, the floor list entry
// of a region with its load division mark, the corners and sub-areas of a floor region, the
// plain lines the floor plans draw for orientation, the cantilever floors beside an edge, and
// the roof image of a level in the plan's coordinates.
#pragma once
#include <cstdint>
#include <string>

#include "common/model/model.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/yaned.h"
#include "viewer/figures/fig_render.h"

// Calls fn(x, y) for every inner edge cell of a level along X, row by row (y = 1, 3, ...,
// x = 2, 4, ...), or along Y, column by column (x = 1, 3, ..., y = 2, 4, ...). A call that
// returns true stops the walk; the walk then returns true.
template <class F>
bool fig_walk_x_edges(const grid_lattice& g, F&& fn) {
  for (int32_t y = 1; y < g.ny2 - 1; y += 2)
    for (int32_t x = 2; x < g.nx2 - 2; x += 2)
      if (fn(x, y)) return true;
  return false;
}
template <class F>
bool fig_walk_y_edges(const grid_lattice& g, F&& fn) {
  for (int32_t x = 1; x < g.nx2 - 1; x += 2)
    for (int32_t y = 2; y < g.ny2 - 2; y += 2)
      if (fn(x, y)) return true;
  return false;
}
// The edges along X, then the edges along Y.
template <class F>
bool fig_walk_edges(const grid_lattice& g, F&& fn) {
  return fig_walk_x_edges(g, fn) || fig_walk_y_edges(g, fn);
}

// Calls fn(x, y) for every inner panel cell of a level, row by row (rows true: y outer) or
// column by column; stops as fig_walk_edges.
template <class F>
bool fig_walk_panels(const grid_lattice& g, bool rows, F&& fn) {
  const int32_t outer = rows ? g.ny2 : g.nx2, inner = rows ? g.nx2 : g.ny2;
  for (int32_t a = 2; a < outer - 2; a += 2)
    for (int32_t b = 2; b < inner - 2; b += 2)
      if (rows ? fn(b, a) : fn(a, b)) return true;
  return false;
}

// Calls fn(x, y) for every grid node of a level, row by row (rows true: y outer) or column by
// column; stops as fig_walk_edges.
template <class F>
bool fig_walk_nodes(const grid_lattice& g, bool rows, F&& fn) {
  const int32_t outer = rows ? g.ny2 : g.nx2, inner = rows ? g.nx2 : g.ny2;
  for (int32_t a = 1; a < outer - 1; a += 2)
    for (int32_t b = 1; b < inner - 1; b += 2)
      if (rows ? fn(b, a) : fn(a, b)) return true;
  return false;
}

// An edge of a level as the plans draw it: its cell, its records and its two end nodes (the
// first the one before the edge), with the segment between them.
struct fig_edge {
  const idseg_rec* cell = nullptr;
  const wseg_rec* w = nullptr;
  const pseg_rec* n1 = nullptr;
  const pseg_rec* n2 = nullptr;
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // lattice cells of the end nodes
  bool along_x = true;
  fig_mpt seg[2];
};
// The edge cell (x, y) of level z; false when a record of it is missing.
bool fig_edge_at(int32_t x, int32_t y, int32_t z, fig_edge& e);

// The segment of a member from `start` to `end` mm along the edge from its first node: each
// end the first node plus the distance turned by the edge's angle, cut toward zero.
void fig_member_segment(const fig_edge& e, int32_t start, int32_t end, fig_mpt seg[2]);

// The element record of an edge cell; false (record zeroed, logged once) when it cannot be
// read. Its member count is bounded by the record's room.
bool fig_element(const idseg_rec& cell, elm_rec& out, const char* what);
int fig_members(const elm_rec& e);

// The floor list entry `entry` (1-based); false when it is none or cannot be read (logged).
bool fig_floor_entry(int32_t entry, slist_rec& out, const char* what);
// The load division mark of a floor list entry: "◇" (two-way), "→" (one-way along X), "↑"
// (one-way along Y); for another code none, logged.
std::string fig_division_mark(const slist_rec& s, const char* what);
// A floor list name (CP932).
std::string fig_floor_name(const slist_rec& s);

// The corner nodes of the floor region whose origin is panel (x, y) of level z: the node
// below and left of the origin and the node above and right of its far panel. false (logged)
// when the far panel is not a panel of the level at or beyond the origin.
bool fig_region_corners(int32_t x, int32_t y, int32_t z, const sseg_rec& s, const pseg_rec*& lo,
                        const pseg_rec*& hi, const char* what);
// The dividing beams of a divided region, 0-5 (a count beyond the record's room is logged and
// taken as 5).
int fig_region_beams(const sseg_rec& s, const char* what);
// The start or end of line k (0 .. n + 1) of a divided region, from its base point.
fig_mpt fig_bay_start(const sseg_rec& s, int k);
fig_mpt fig_bay_end(const sseg_rec& s, int k);

// The plain lines of the floor plans, in the screen paint pass and on paper: the walls along
// X, along Y, the dividing beams of the divided regions, the girders along X and along Y;
// screen solid, two pixels, in the window-text colour; paper line style 3.
void fig_floor_lines(fig_call& c);

// Draws a cantilever floor of edge e on level z (record `blk`, number s of the two) as the
// cantilever plans draw it: a quadrilateral beside the edge whose ends are the cantilever
// beams s of the end nodes where they stand, turned with a skewed edge when both ends are
// simple; filled with the window colour on the screen (every pass; clipped to the window),
// grey on paper; the label centred 5 pixels / 1.3 mm above the middle of its first and third
// corners.
void fig_cantilever_floor(fig_call& c, const fig_edge& e, int32_t z, int s, const cant_floor_blk& blk,
                          const std::string& label);

// The roof image of floor level `level` (the roof storey level + 1 in the roof data), with
// its counts bounded by what the file holds (a count the header gives beyond it logged);
// nullptr when the level has no roof plane. Read once while the work files stand unchanged
// (figs() keeps it).
const yane_image* fig_roof_image(int32_t level);
// A point (x, y, z) of the roof data in the plan's coordinates: the start-up's shift
// subtracted (the roof data is kept in the model's coordinates, the nodes are shifted), cut
// toward zero. false (logged) for a coordinate that is no number.
bool fig_roof_point(const double* p, fig_mpt& out);
// The vertex count of a roof plane within the record's room (a larger count logged).
int fig_plane_vertices(const yane_plane& p);

// The outlines of the roof planes of an image, each vertex joined to the next and the last to
// the first: screen solid, two pixels, in the window-text colour; paper line style 1.
void fig_roof_outlines(fig_call& c, const yane_image& im);
// A strut's circle at a plan point: on the screen 6 pixels, black outline, white inside; on
// paper 2 mm, white with outline style 3.
void fig_strut_circle(fig_call& c, const fig_mpt& at);
