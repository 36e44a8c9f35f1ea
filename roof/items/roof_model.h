// What the roof program asks of the building model of one lattice level (storey s stands on
// level s): its grid nodes, the nearest node with its grid-line names, the grid lines, walls
// and beams as plan segments, their crossings with a plan segment, and the grid points of the
// grid settings. Every walk goes through the checked accessors of common/model, so a damaged
// model (or none) yields nothing rather than a wild read.
#pragma once
#include <string>
#include <vector>

#include "common/numerics/geom.h"

// A plan polyline of grid nodes (one lattice row or column of a level).
using plan_run = std::vector<pt2d>;
// The grid lines of level z: each lattice row's nodes in x order, then each column's in y
// order; runs of fewer than two nodes are left out.
std::vector<plan_run> level_grid_lines(int z);
// Edge members of level z with the member bit (EDGE_WALL, EDGE_BEAM): X edges first (rows),
// then Y edges (columns), each from the node before it to the node after it.
struct plan_seg {
  pt2d a, b;
};
std::vector<plan_seg> level_edges(int z, unsigned bit);

// The nearest grid node of level z to p (rows then columns, ties to the first), searched
// from the distance 1,000,000: found = false (node and dist untouched but dist set to
// 1,000,000) when none lies nearer.
struct node_hit {
  bool found = false;
  pt2d node{};
  double dist = 1000000.0;
  int lx = 0, ly = 0;  // lattice position
};
node_hit node_nearest(int z, const pt2d& p);
// The names (A_SEG) of the X and Y grid lines through a node (lattice position).
void node_names(int lx, int ly, std::string& x_name, std::string& y_name);

// The grid-name labels of level z: per X grid line its nodes in row order, per Y grid line
// in column order, with the line's name.
struct named_line {
  std::string name;
  std::vector<pt2d> nodes;
};
std::vector<named_line> level_x_names(int z);
std::vector<named_line> level_y_names(int z);

// Grid settings of the plan (the grid boxes) and their points: rows and columns i, j from
// m to p - 1 (m = -|minus|), point (sx + j dx, sy + i dy), turned about (sx, sy) by angle
// degrees when |angle| > 0.0001.
struct grid_settings {
  double dx = 910, dy = 910, sx = 0, sy = 0, angle = 0;
  int plus = 40, minus = 5;
  int lo() const { return minus > 0 ? -minus : minus; }
  pt2d point(int i, int j) const;
};

// Segment queries: the crossings of P1-P2 with each line, inside both and more than 1 mm
// from P1 and from P2, appended to out in the order of the lines.
void grid_line_cross(const grid_settings& g, const pt2d& p1, const pt2d& p2, std::vector<pt2d>& out);
void wall_cross(int z, const pt2d& p1, const pt2d& p2, std::vector<pt2d>& out);
void beam_cross(int z, const pt2d& p1, const pt2d& p2, std::vector<pt2d>& out);
void gridline_cross(int z, const pt2d& p1, const pt2d& p2, std::vector<pt2d>& out);
// The crossing rule of the queries on one segment q1-q2.
bool split_cross(const pt2d& p1, const pt2d& p2, const pt2d& q1, const pt2d& q2, pt2d& x);
