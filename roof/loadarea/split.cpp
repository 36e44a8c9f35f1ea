/*
 * Works out where a plan segment A-B is split by what crosses it or stands on it. The mode picks
 * the sources, the collector gathers their points in scan order, and these are then sorted by
 * distance from A, thinned and given heights between those of the two ends. Mode 3 without a
 * choice gathers nothing, so its chain is just A and B.
 */
#include "roof/loadarea/split.h"

#include <algorithm>
#include <cmath>

#include "common/memload/roofgeom.h"
#include "roof/items/roof_items.h"

namespace {

struct collector {
  pt2d a, b;
  std::vector<pt2d> pts;
  bool cut = false;

  void add(const pt2d& p) {
    // A damaged item's coordinates (not finite) give no split point: the sort needs an order.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    // Room goes to the first 256 points in scan order, not to those nearest A, so the order of the
    // loops in line_split_points decides which points are lost.
    if (pts.size() >= SPLIT_CANDIDATES) {
      cut = true;
      return;
    }
    pts.push_back(p);
  }
  void cross(const pt2d& q1, const pt2d& q2) {
    pt2d x;
    if (split_cross(a, b, q1, q2, x)) add(x);
  }
  // A member segment lengthened by 0.001 mm at both ends first.
  void cross_long(const pt2d& q1, const pt2d& q2) {
    pt2d e1 = q1, e2 = q2;
    pt_along(q1, q2, -0.001, e1);
    pt_along(q2, q1, -0.001, e2);
    cross(e1, e2);
  }
  // A strut splits the line when it stands under 3 mm from it and over 1 mm from both ends: 2.9 mm
  // off counts, 3.0 mm does not. Its own position is added, not the foot on the line, so the chain
  // can bend slightly there.
  void strut(const pt2d& s) {
    double d = 0, da = 0, db = 0;
    if (pt_seg_dist(a, b, s, d) != 0 || !(d < 3.0)) return;
    pt_dist(s, a, da);
    pt_dist(s, b, db);
    if (da > 1.0 && db > 1.0) add(s);
  }
  void append(const std::vector<pt2d>& v) {
    for (const pt2d& p : v) add(p);
  }
};

}  // namespace

int line_split_points(int mode, const yane_image& y, int storey, const pt3d& a, const pt3d& b,
                      std::vector<pt3d>& chain, int exclude_kind, int exclude_index,
                      const split_choice* choice, bool* cut) {
  collector c{{a.x, a.y}, {b.x, b.y}, {}, false};
  if (mode == 0) {
    for (int i = 0; i < n_lines(y); ++i) c.cross(as_pt2(y.lines[i].p1), as_pt2(y.lines[i].p2));
    for (int i = 0; i < n_struts(y); ++i) c.strut(as_pt2(y.struts[i].pos));
  } else if (mode == 4) {
    for (int i = 0; i < n_beams(y); ++i)
      if (!(exclude_kind == XFER_BEAM && exclude_index == i))
        c.cross_long(as_pt2(y.beams[i].p1), as_pt2(y.beams[i].p2));
    for (int i = 0; i < n_lines(y); ++i)
      if (!(exclude_kind == XFER_LINE && exclude_index == i))
        c.cross_long(as_pt2(y.lines[i].p1), as_pt2(y.lines[i].p2));
    for (int i = 0; i < n_struts(y); ++i)
      if (!(exclude_kind == XFER_STRUT && exclude_index == i)) c.strut(as_pt2(y.struts[i].pos));
  } else if (mode == 3 && choice) {
    std::vector<pt2d> got;
    if (choice->grid_lines) gridline_cross(storey, c.a, c.b, got);
    if (choice->displayed) {
      if (choice->walls) wall_cross(storey, c.a, c.b, got);
      if (choice->beams) beam_cross(storey, c.a, c.b, got);
    }
    c.append(got);
    if (choice->displayed) {
      if (choice->roofs)
        for (int i = 0; i < n_planes(y); ++i) {
          const int n = plane_vertices(y.planes[i]);
          const pt3d* v = vertices(y.planes[i]);
          for (int k = 0; k < n; ++k) c.cross({v[k].x, v[k].y}, {v[(k + 1) % n].x, v[(k + 1) % n].y});
        }
      if (choice->roof_beams)
        for (int i = 0; i < n_beams(y); ++i) c.cross(as_pt2(y.beams[i].p1), as_pt2(y.beams[i].p2));
      if (choice->supports)
        for (int i = 0; i < n_lines(y); ++i) c.cross(as_pt2(y.lines[i].p1), as_pt2(y.lines[i].p2));
      if (choice->loads)
        for (int i = 0; i < n_polys(y); ++i) {
          if (poly_deleted(y.polys[i])) continue;
          const int n = poly_vertices(y.polys[i]);
          const pt3d* v = vertices(y.polys[i]);
          for (int k = 0; k < n; ++k) c.cross({v[k].x, v[k].y}, {v[(k + 1) % n].x, v[(k + 1) % n].y});
        }
    }
    if (choice->grid_point_lines) {
      // Emptied first, since its points have already been appended and would otherwise be
      // collected twice.
      got.clear();
      grid_line_cross(choice->grid, c.a, c.b, got);
      c.append(got);
    }
  }
  // Sort by distance from A, the first collected of equal distances first (a stable
  // selection), then thin points closer than 1 mm to the last kept.
  std::vector<double> dist(c.pts.size());
  for (size_t i = 0; i < c.pts.size(); ++i) pt_dist(c.pts[i], c.a, dist[i]);
  std::vector<size_t> order(c.pts.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t l, size_t r) { return dist[l] < dist[r]; });
  std::vector<pt2d> kept;
  for (size_t i : order) {
    if (!kept.empty()) {
      double d = 0;
      pt_dist(c.pts[i], kept.back(), d);
      // Measured from the last point kept, not the last one seen: of points 100.0, 100.6 and 101.2
      // mm along the line the second is dropped and the third stays. A and B take no part.
      if (d < 1.0) continue;
    }
    // The points come in order from A, so the ones dropped here are the farthest from it.
    if (kept.size() >= SPLIT_MAX) {
      c.cut = true;
      break;
    }
    kept.push_back(c.pts[i]);
  }
  double len = 0;
  pt_dist(c.a, c.b, len);
  chain.clear();
  chain.push_back(a);
  for (const pt2d& p : kept) {
    double d = 0;
    pt_dist(c.a, p, d);
    // Linear by distance from A: 500 mm along a 2000 mm line rising from 3000 to 4000 gives 3250.
    // A line of 0.5 mm or less takes A's height, which avoids dividing by almost nothing.
    const double z = len <= 0.5 ? a.z : a.z + (b.z - a.z) * d / len;
    chain.push_back({p.x, p.y, z});
  }
  chain.push_back(b);
  if (cut) *cut = c.cut;
  return static_cast<int>(kept.size());
}

void poly_true_area(int n, const pt3d* v, double& true_area, double& plan_area) {
  poly3_areas(n, v, true_area, plan_area);
}
