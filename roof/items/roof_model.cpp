/*
 * Reads plan geometry out of the lattice model held in g_model and intersects plan segments with
 * it. Nodes sit at odd x and y positions of a level and the edges between them at positions with
 * one even coordinate, which is why the loops step by two. node_at is the one gate to a node's
 * coordinates; the level functions collect its points into runs, segments and labels, and the
 * crossing queries pass segments through split_cross.
 */
#include "roof/items/roof_model.h"

#include <cmath>
#include <cstring>

#include "common/model/model.h"

namespace {

// The cell must be of node kind and have a node record too; on false, out keeps its old value.
bool node_at(int x, int y, int z, pt2d& out) {
  const idseg_rec* c = model_cell(g_model, x, y, z);
  if (!c || c->kind != CELL_NODE) return false;
  const pseg_rec* p = model_node(g_model, x, y, z);
  if (!p) return false;
  out = {static_cast<double>(p->x), static_cast<double>(p->y)};
  return true;
}

std::string axis_name(int x, int y) {
  const aseg_rec* a = model_axis(g_model, x, y, 0);
  // The name may fill its field with no NUL, so the length is bounded by the field size.
  return a ? std::string(a->name, strnlen(a->name, sizeof a->name)) : std::string();
}

}  // namespace

std::vector<plan_run> level_grid_lines(int z) {
  std::vector<plan_run> out;
  const grid_lattice g = model_grid(g_model);
  if (z < 0 || z >= g.nz) return out;
  for (int y = 1; y < g.ny2; y += 2) {
    plan_run r;
    pt2d p;
    for (int x = 1; x < g.nx2; x += 2)
      if (node_at(x, y, z, p)) r.push_back(p);
    // A position without a node was skipped, so the run joins the nodes on either side of it.
    if (r.size() >= 2) out.push_back(std::move(r));
  }
  for (int x = 1; x < g.nx2; x += 2) {
    plan_run r;
    pt2d p;
    for (int y = 1; y < g.ny2; y += 2)
      if (node_at(x, y, z, p)) r.push_back(p);
    if (r.size() >= 2) out.push_back(std::move(r));
  }
  return out;
}

std::vector<plan_seg> level_edges(int z, unsigned bit) {
  std::vector<plan_seg> out;
  const grid_lattice g = model_grid(g_model);
  if (z < 0 || z >= g.nz) return out;
  for (int y = 1; y < g.ny2; y += 2)
    for (int x = 2; x < g.nx2 - 1; x += 2) {
      // With nx2 = 7 the nodes are at x = 1, 3, 5 and the edges at 2 and 4, so x - 1 and x + 1
      // stay inside the lattice.
      const idseg_rec* c = model_cell(g_model, x, y, z);
      plan_seg s;
      if (c && (c->flags & bit) && node_at(x - 1, y, z, s.a) && node_at(x + 1, y, z, s.b)) out.push_back(s);
    }
  for (int x = 1; x < g.nx2; x += 2)
    for (int y = 2; y < g.ny2 - 1; y += 2) {
      const idseg_rec* c = model_cell(g_model, x, y, z);
      plan_seg s;
      if (c && (c->flags & bit) && node_at(x, y - 1, z, s.a) && node_at(x, y + 1, z, s.b)) out.push_back(s);
    }
  return out;
}

node_hit node_nearest(int z, const pt2d& p) {
  node_hit h;
  const grid_lattice g = model_grid(g_model);
  if (z < 0 || z >= g.nz) return h;
  for (int y = 1; y < g.ny2; y += 2)
    for (int x = 1; x < g.nx2; x += 2) {
      pt2d n;
      if (!node_at(x, y, z, n)) continue;
      double d = 0;
      pt_dist(n, p, d);
      if (d < h.dist) {
        h.found = true;
        h.dist = d;
        h.node = n;
        h.lx = x;
        h.ly = y;
      }
    }
  return h;
}

void node_names(int lx, int ly, std::string& x_name, std::string& y_name) {
  x_name = axis_name(lx, 0);
  y_name = axis_name(0, ly);
}

std::vector<named_line> level_x_names(int z) {
  std::vector<named_line> out;
  const grid_lattice g = model_grid(g_model);
  if (z < 0 || z >= g.nz) return out;
  for (int x = 1; x < g.nx2; x += 2) {
    named_line l{axis_name(x, 0), {}};
    pt2d p;
    for (int y = 1; y < g.ny2; y += 2)
      if (node_at(x, y, z, p)) l.nodes.push_back(p);
    // Unlike in level_grid_lines, a line without nodes on this level is kept, with its name and an
    // empty list.
    out.push_back(std::move(l));
  }
  return out;
}

std::vector<named_line> level_y_names(int z) {
  std::vector<named_line> out;
  const grid_lattice g = model_grid(g_model);
  if (z < 0 || z >= g.nz) return out;
  for (int y = 1; y < g.ny2; y += 2) {
    named_line l{axis_name(0, y), {}};
    pt2d p;
    for (int x = 1; x < g.nx2; x += 2)
      if (node_at(x, y, z, p)) l.nodes.push_back(p);
    out.push_back(std::move(l));
  }
  return out;
}

pt2d grid_settings::point(int i, int j) const {
  const double x = sx + j * dx, y = sy + i * dy;
  if (std::fabs(angle) <= 0.0001) return {x, y};
  const double t = deg_to_rad(angle), c = std::cos(t), s = std::sin(t);
  // Turns (x, y) about (sx, sy), with the constant parts multiplied out. With sx = sy = 0, dx =
  // 910 and angle 90, point(0, 1) goes from (910, 0) to (0, 910).
  return {c * x - s * y + (1 - c) * sx + s * sy, s * x + c * y + (1 - c) * sy - s * sx};
}

bool split_cross(const pt2d& p1, const pt2d& p2, const pt2d& q1, const pt2d& q2, pt2d& x) {
  if (line_cross(p1, p2, q1, q2, x) != 0) return false;
  double d1 = 0, d2 = 0;
  pt_dist(x, p1, d1);
  pt_dist(x, p2, d2);
  return d1 > 1.0 && d2 > 1.0;
}

void grid_line_cross(const grid_settings& g, const pt2d& p1, const pt2d& p2, std::vector<pt2d>& out) {
  // With minus = 5 and plus = 40 the indices run from -5 to 39, giving 45 rows and 45 columns,
  // each a segment from its first grid point to its last.
  const int m = g.lo(), p = g.plus;
  if (p <= m) return;
  pt2d x;
  for (int i = m; i < p; ++i)
    if (split_cross(p1, p2, g.point(i, m), g.point(i, p - 1), x)) out.push_back(x);
  for (int j = m; j < p; ++j)
    if (split_cross(p1, p2, g.point(m, j), g.point(p - 1, j), x)) out.push_back(x);
}

void wall_cross(int z, const pt2d& p1, const pt2d& p2, std::vector<pt2d>& out) {
  pt2d x;
  for (const plan_seg& s : level_edges(z, EDGE_WALL))
    if (split_cross(p1, p2, s.a, s.b, x)) out.push_back(x);
}

void beam_cross(int z, const pt2d& p1, const pt2d& p2, std::vector<pt2d>& out) {
  pt2d x;
  for (const plan_seg& s : level_edges(z, EDGE_BEAM))
    if (split_cross(p1, p2, s.a, s.b, x)) out.push_back(x);
}

void gridline_cross(int z, const pt2d& p1, const pt2d& p2, std::vector<pt2d>& out) {
  pt2d x;
  for (const plan_run& r : level_grid_lines(z))
    for (size_t i = 0; i + 1 < r.size(); ++i)
      if (split_cross(p1, p2, r[i], r[i + 1], x)) out.push_back(x);
}
