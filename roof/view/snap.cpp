/*
 * Turns a pixel into a plan point and pulls it to the nearest thing the view offers. snap_point
 * passes its candidates through one best_of, which keeps the closest so far; snap_node looks at
 * lattice nodes alone. plane_most_inside instead finds the roof plane that holds the largest
 * number of given points.
 */
#include "roof/view/snap.h"

#include <cmath>
#include <vector>

#include "common/numerics/poly.h"
#include "roof/items/roof_items.h"

namespace {

struct best_of {
  pt2d at;
  double best = 1000000.0;
  bool found = false;
  // The truncated distance of c to q must be below the running best.
  void offer(const pt2d& c, const pt2d& q) {
    double d = 0;
    pt_dist(c, q, d);
    // Whole millimetres are compared, and only a smaller value replaces the best: 12.1 then 12.9
    // both count as 12, so the earlier candidate stays. The order of the offers in snap_point is
    // therefore the priority.
    const double t = std::trunc(d);
    if (t < best) {
      best = t;
      at = c;
      found = true;
    }
  }
};

}  // namespace

snap_result snap_point(const view_state& v, const yane_image& y, int storey, int px, int py) {
  const pt2d q = to_plan(v, px, py);
  best_of b{q};
  if (v.snap[S_NODE]) {
    const node_hit h = node_nearest(storey, q);
    if (h.found && h.dist < b.best) {
      b.best = std::trunc(h.dist);
      b.at = h.node;
      b.found = true;
    }
  }
  if (v.snap[S_MEMBER]) {
    // Only item kinds whose filter is on can be hit; nodes, grid points and registered points
    // depend on their snap option alone.
    if (v.filter[F_ROOF])
      for (int i = 0; i < n_planes(y); ++i) {
        const pt3d* p = vertices(y.planes[i]);
        for (int k = 0; k < plane_vertices(y.planes[i]); ++k) b.offer({p[k].x, p[k].y}, q);
      }
    if (v.filter[F_ROOF_BEAM])
      for (int i = 0; i < n_beams(y); ++i) {
        b.offer(as_pt2(y.beams[i].p1), q);
        b.offer(as_pt2(y.beams[i].p2), q);
      }
    if (v.filter[F_STRUT])
      for (int i = 0; i < n_struts(y); ++i) b.offer(as_pt2(y.struts[i].pos), q);
    if (v.filter[F_SUPPORT])
      for (int i = 0; i < n_lines(y); ++i) {
        b.offer(as_pt2(y.lines[i].p1), q);
        b.offer(as_pt2(y.lines[i].p2), q);
      }
    if (v.filter[F_LOAD])
      for (int i = 0; i < n_polys(y); ++i) {
        if (poly_deleted(y.polys[i])) continue;
        const pt3d* p = vertices(y.polys[i]);
        for (int k = 0; k < poly_vertices(y.polys[i]); ++k) b.offer({p[k].x, p[k].y}, q);
      }
  }
  if (v.snap[S_GRID]) {
    const grid_settings& g = v.grid;
    for (int i = g.lo(); i < g.plus; ++i)
      for (int j = g.lo(); j < g.plus; ++j) b.offer(g.point(i, j), q);
  }
  if (v.snap[S_POINT])
    for (int i = 0; i < n_points(y); ++i) b.offer(as_pt2(y.points[i].pos), q);
  snap_result r;
  r.p = b.at;
  // A hit is at most 999999 after truncation, so only the untouched start value of 1000000 gives
  // -1.
  r.rc = b.best > 999999 ? -1 : 0;
  return r;
}

snap_result snap_node(const view_state& v, int storey, int px, int py) {
  const pt2d q = to_plan(v, px, py);
  snap_result r{q, -1};
  // A reach of 1000 pixels in mm: 33333 at scale 0.03. A node beyond it leaves r.p at the cursor's
  // point.
  double limit = std::trunc(1000 / v.plan_scale);
  const node_hit h = node_nearest(storey, q);
  if (h.found && limit > h.dist) {
    r.p = h.node;
    limit = std::trunc(h.dist);
  }
  r.rc = limit > 999999 ? -1 : 0;
  return r;
}

void node_names_at(const view_state& v, int storey, int px, int py, std::string& x_name, std::string& y_name) {
  // No distance limit applies; without a node both names keep their old value.
  const node_hit h = node_nearest(storey, to_plan(v, px, py));
  if (h.found) node_names(h.lx, h.ly, x_name, y_name);
}

// Counts the points inside each plane's outline in x and y. On equal counts the lower index wins,
// and -1 means that no plane holds a single point.
int plane_most_inside(const yane_image& y, const pt2d* pts, int n) {
  int best = -1, best_count = 0;
  for (int i = 0; i < n_planes(y); ++i) {
    const int nv = plane_vertices(y.planes[i]);
    if (nv < 1) continue;
    std::vector<pt2d> poly;
    const pt3d* v = vertices(y.planes[i]);
    for (int k = 0; k < nv; ++k) poly.push_back({v[k].x, v[k].y});
    int count = 0;
    for (int k = 0; k < n; ++k)
      if (pt_in_poly(nv, poly.data(), pts[k]) != 0) ++count;
    if (count > best_count) {
      best_count = count;
      best = i;
    }
  }
  return best;
}
