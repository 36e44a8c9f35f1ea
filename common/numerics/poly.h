// Polygons: areas, point-in-polygon tests, line against a space polygon, and the ring of
// grid nodes around a rectangle of floor panels.
//
// A polygon is an array of n vertices without a repeated closing vertex.
#pragma once
#include <cstdint>
#include <span>

#include "common/numerics/geom.h"

// Shoelace areas (never negative; 0 for fewer than three vertices).
double poly_area_pts(const pt2d* v, int n);
double poly_area_2d(int n, const pt2d* v);
double poly_area_xs_ys(int n, const double* xs, const double* ys);
double poly_area_xy(int n, const pt3d* v);  // projection on the xy plane

// 3 at a vertex (or within 5 of an edge's end), 2 within 5 of an edge, 1 inside, 0 outside.
int pt_in_poly(int n, const pt2d* v, const pt2d& q);
// The same on space vertices (z ignored) with the tolerance 0.01.
int pt_in_poly3(int n, const pt3d* v, const pt3d& q);

// Crossing of line PQ with the plane of the polygon, snapped to P or Q within 1, then tested
// against the polygon in its largest projection: 3 vertex, 2 edge, 1 inside, 0 outside;
// -10 (no point) when the line misses the plane or the polygon's vertices span no plane.
int line_hits_poly3d(const pt3d* poly, const pt3d& p, const pt3d& q, int n, pt3d& out);

// Exact area test for convex polygons with whole or half millimetre coordinates:
// 1 inside or on the boundary, 0 otherwise (also for a polygon without vertices).
int pt_in_poly_area(const pt2d& q, int16_t n, const pt2d* v);

// A lattice position of the building grid: nodes at odd x and odd y, panels at even x, y.
struct lattice_pos {
  int16_t x, y;
};
static_assert(sizeof(lattice_pos) == 4);

// Lists counter-clockwise the positions on the boundary of the panel rectangle lo..hi from
// the one after start up to the one before end. Returns their number; 0 when start is not on
// the boundary; -1 when out has no room for them (out then holds a cut list).
int16_t grid_ring_path(lattice_pos lo, lattice_pos hi, lattice_pos start, lattice_pos end,
                       std::span<lattice_pos> out);
