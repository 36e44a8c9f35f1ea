/*
 * Checks a roof outline and cuts it into gable or hipped planes. Both cuts turn the outline about
 * its first point so that the ridge runs along X, find where the ridge line or the hips cross its
 * edges, and walk the vertices between two crossings into a plane, which then gets its heights and
 * is turned back. The walks rely on a counter-clockwise outline, so the turning-direction step has
 * to come first.
 */
#include "roof/input/outline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/numerics/poly.h"
#include "common/numerics/segrel.h"
#include "platform/plat_number.h"
#include "platform/plat_text.h"

namespace {

double plan_dist(const pt3d& a, const pt3d& b) { return std::hypot(a.x - b.x, a.y - b.y); }
pt2d p2(const pt3d& p) { return {p.x, p.y}; }

bool inside(const std::vector<pt3d>& poly, const pt2d& q) {
  std::vector<pt2d> v;
  for (const pt3d& p : poly) v.push_back(p2(p));
  return pt_in_poly(static_cast<int>(v.size()), v.data(), q) != 0;
}

// The outline turned about its first point by deg (the first point stays).
std::vector<pt3d> turned(const std::vector<pt3d>& pts, double deg) {
  std::vector<pt3d> out = pts;
  for (size_t i = 1; i < out.size(); ++i) pt_rotate3d(out[i], pts[0].x, pts[0].y, out[i], deg, 1);
  return out;
}

struct box {
  double xmin, ymin, xmax, ymax;
};
// The first vertex seeds the box, so v must not be empty.
box bounds(const std::vector<pt3d>& v) {
  box b{v[0].x, v[0].y, v[0].x, v[0].y};
  for (const pt3d& p : v) {
    b.xmin = std::fmin(b.xmin, p.x);
    b.xmax = std::fmax(b.xmax, p.x);
    b.ymin = std::fmin(b.ymin, p.y);
    b.ymax = std::fmax(b.ymax, p.y);
  }
  return b;
}

// The frame of a cut: heights by the distance across the ridge, the turn back.
struct frame {
  pt3d origin;
  double angle, ymid, e, h, z0;
  // The height falls in a straight line from h at ymid to z0 at the distance e. With h 3000, z0
  // 1000 and e 4000, a vertex 2000 from the ridge gets 3000 - 0.5 x 2000 = 2000. A depth near zero
  // gives h and avoids the division.
  double z_at(double y) const { return e <= 0.0001 ? h : h - (std::fabs(ymid - y) / e) * (h - z0); }
  std::vector<pt3d> finish(std::vector<pt3d> v, int ridge_vertices) const {
    for (size_t i = 0; i < v.size(); ++i) {
      // z has to be set before the turn, because z_at measures y in the frame where the ridge lies
      // along X.
      v[i].z = static_cast<int>(i) < ridge_vertices ? h : z_at(v[i].y);
      pt_rotate3d(v[i], origin.x, origin.y, v[i], angle, 1);
    }
    return v;
  }
};

// Appends p unless it lies less than 1 mm from the last vertex.
void push_distinct(std::vector<pt3d>& v, const pt3d& p) {
  if (v.empty() || plan_dist(v.back(), p) >= 1.0) v.push_back(p);
}

// Whether the last two edges (a-b and b-c), taken flat, lie one inside the other or coincide.
bool edges_overlap(const pt3d& a, const pt3d& b, const pt3d& c) {
  const seg3d_rec s1{a.x, a.y, 0, b.x, b.y, 0}, s2{b.x, b.y, 0, c.x, c.y, 0};
  const int r = seg3d_relation(s1, s2);
  return r == 1 || r == 2 || r == 5;
}

std::string pat_message(int pat) {
  char b[96];
  std::snprintf(b, sizeof b, sj("pat-->%d 現在正しく分割できません?"), pat);
  return b;
}

// The first crossing, in edge order, of the hip from corner q to ridge end r with the
// outline's edges (each lengthened by 2 mm); found = false when none.
struct hip_hit {
  bool found = false;
  pt3d at{};
  int edge = -1;
};
hip_hit hip_cross(const std::vector<pt3d>& v, const pt3d& q, const pt3d& r) {
  pt2d a = p2(r), b = p2(q);
  pt_along(p2(r), p2(q), -2, a);
  pt_along(p2(q), p2(r), -2, b);
  std::vector<hip_hit> hits;
  const int n = static_cast<int>(v.size());
  for (int i = 0; i < n; ++i) {
    const pt2d e1 = p2(v[i]), e2 = p2(v[(i + 1) % n]);
    pt2d f1 = e1, f2 = e2, x{};
    pt_along(e1, e2, -2, f1);
    pt_along(e2, e1, -2, f2);
    if (line_cross(a, b, f1, f2, x) != 0) continue;
    const pt3d at{x.x, x.y, 0};
    // A hip through a vertex meets both edges there. The second hit in a row is dropped, so the
    // vertex counts once, under the earlier edge.
    if (!hits.empty() && plan_dist(hits.back().at, at) < 1.0) continue;
    hits.push_back({true, at, i});
  }
  // A hit at the ridge end itself is passed over when the hip also meets the outline elsewhere.
  if (hits.size() >= 2 && plan_dist(hits[0].at, r) < 1.0) hits.erase(hits.begin());
  return hits.empty() ? hip_hit{} : hits[0];
}

}  // namespace

void outline_ccw(std::vector<pt3d>& pts) {
  if (pts.empty()) return;
  // Points within 1 mm of the first give no usable direction, so the first edge ends at the next
  // distinct point.
  size_t k = 1;
  while (k < pts.size() && plan_dist(pts[0], pts[k]) < 1.0) ++k;
  bool in = false;
  if (k < pts.size()) {
    const double a = vec_angle(pts[0].x, pts[0].y, pts[k].x, pts[k].y);
    pt3d q;
    pt_rotate3d(pts[k], pts[0].x, pts[0].y, q, -a, 1);
    // With the edge turned onto the X axis, left is simply +y: an edge from (0,0) to (1000,0)
    // gives the test point (500,8), which is then turned back for the inside test.
    pt3d t{(pts[0].x + q.x) / 2, (pts[0].y + q.y) / 2 + 8, 0};
    pt_rotate3d(t, pts[0].x, pts[0].y, t, a, 1);
    in = inside(pts, p2(t));
  }
  if (!in) std::reverse(pts.begin(), pts.end());
}

double ridge_height(const whole_roof& w, double z0, double d) {
  // The slope setting wins over the difference setting. A depth of 8000 with slope 4 rises 4000 x
  // 0.4 = 1600 above z0.
  if (w.by_slope) return z0 + (d / 2) * 0.1 * plat_box_real(w.slope);
  if (!w.difference) return plat_box_real(w.ridge);
  return z0 + plat_box_real(w.ridge);
}

roof_planes gable_planes(const std::vector<pt3d>& outline, const whole_roof& w, double z0) {
  roof_planes out;
  if (outline.size() < 3) return out;
  const double a = w.by_angle ? plat_box_real(w.angle) : (w.gable_dir == 0 ? 0.0 : 90.0);
  const std::vector<pt3d> v = turned(outline, -a);
  const box b = bounds(v);
  const double ymid = (b.ymin + b.ymax) / 2;
  // The middle line runs 1000 mm past the box on both sides, so that it reaches beyond the
  // outermost edges.
  const pt2d c1{b.xmin - 1000, ymid}, c2{b.xmax + 1000, ymid};
  struct cut {
    pt3d at;
    int edge;
  };
  std::vector<cut> cuts;
  const int n = static_cast<int>(v.size());
  for (int i = 0; i < n; ++i) {
    pt2d x{};
    if (line_cross(c1, c2, p2(v[i]), p2(v[(i + 1) % n]), x) != 0) continue;
    const pt3d at{x.x, x.y, 0};
    if (!cuts.empty() && plan_dist(cuts.back().at, at) < 1.0) continue;
    cuts.push_back({at, i});
  }
  if (cuts.size() != 2) out.messages.push_back("kpn!=2");
  // With fewer than two crossings there is no ridge to cut along: nothing is made.
  if (cuts.size() < 2) return out;
  cut k1 = cuts[0], k2 = cuts[1];
  // From here on k1 is the left ridge end, whatever the edge order was.
  if (k2.at.x < k1.at.x) std::swap(k1, k2);
  const frame f{outline[0], a, ymid, ymid - b.ymin, ridge_height(w, z0, b.ymax - b.ymin), z0};
  auto plane = [&](const cut& first, const cut& second) {
    std::vector<pt3d> p = {first.at, second.at};
    // Runs from the vertex after the second cut to the start vertex of the first cut's edge,
    // wrapping past the last index. For a rectangle entered from its lower left corner the cuts
    // lie on edges 3 and 1, and the first plane is K2, K1, v0, v1.
    for (int i = (second.edge + 1) % n;; i = (i + 1) % n) {
      push_distinct(p, v[i]);
      if (i == first.edge) break;
    }
    out.planes.push_back(f.finish(p, 2));
  };
  plane(k2, k1);  // K2, K1, then the vertices e1 + 1 ... e2
  plane(k1, k2);
  return out;
}

roof_planes hipped_planes(const std::vector<pt3d>& outline, const whole_roof& w, double z0) {
  roof_planes out;
  if (outline.size() < 3) return out;
  double a = 0;
  if (w.by_angle) {
    a = plat_box_real(w.angle);
  } else {
    const box b0 = bounds(outline);
    // Without a given angle the ridge follows the longer side of the box; a square gets it along
    // X.
    a = (b0.ymax - b0.ymin) > (b0.xmax - b0.xmin) ? 90.0 : 0.0;
  }
  const std::vector<pt3d> v = turned(outline, -a);
  const box b = bounds(v);
  const double ymid = (b.ymin + b.ymax) / 2, half = std::fabs(b.ymax - b.ymin) / 2;
  const pt3d c[4] = {{b.xmin, b.ymin, 0}, {b.xmax, b.ymin, 0}, {b.xmax, b.ymax, 0}, {b.xmin, b.ymax, 0}};
  // Each ridge end is set in by half the depth, so the hips run at 45 degrees in plan. A 10000 x
  // 6000 box has the ends 3000 and 7000 from its left side.
  const pt3d r1{b.xmin + half, ymid, 0}, r2{b.xmax - half, ymid, 0};
  // Adds 1 for r1 inside and 2 for r2 inside, so 3 means both. A lower value is reported, but the
  // cut still goes on.
  const int pat = (inside(v, p2(r1)) ? 1 : 0) + (inside(v, p2(r2)) ? 2 : 0);
  if (pat < 3) out.messages.push_back(pat_message(pat));
  const frame f{outline[0], a, ymid, ymid - b.ymin, ridge_height(w, z0, b.ymax - b.ymin), z0};
  const int n = static_cast<int>(v.size());
  // overlap_from: the walk's overlap test once the list holds that many vertices (0 none);
  // final: the overlap test of the last two edges after the walk.
  auto plane = [&](std::vector<pt3d> list, const hip_hit& xa, const hip_hit& xb, int overlap_from, bool final) {
    if (!xa.found || !xb.found) return;
    if (plan_dist(list.back(), xa.at) > 1.0) list.push_back(xa.at);
    // Two crossings on one edge have no vertex between them; without this test the walk would go
    // round the whole outline.
    if (xa.edge != xb.edge)
      for (int i = (xa.edge + 1) % n;; i = (i + 1) % n) {
        const pt3d& p = v[i];
        const bool dup = plan_dist(list.back(), p) < 1.0;
        const bool overlap = overlap_from > 0 && static_cast<int>(list.size()) >= overlap_from &&
                             list.size() >= 2 && edges_overlap(list[list.size() - 2], list.back(), p);
        if (!dup && !overlap) list.push_back(p);
        if (i == xb.edge) break;
      }
    if (plan_dist(xb.at, list.back()) > 1.0 && plan_dist(xb.at, list.front()) > 1.0) list.push_back(xb.at);
    if (final && list.size() >= 3 && edges_overlap(list[list.size() - 3], list[list.size() - 2], list.back()))
      list.pop_back();
    // Only the first vertex is forced to ridge height. A second ridge end lies at ymid, so z_at
    // gives it h as well.
    if (list.size() >= 3) out.planes.push_back(f.finish(list, 1));
  };
  const hip_hit h0 = hip_cross(v, c[0], r1), h1 = hip_cross(v, c[1], r2), h2 = hip_cross(v, c[2], r2),
                h3 = hip_cross(v, c[3], r1);
  // Where the ridge ends fall together, as on a square, one point stands for both and the long
  // sides become triangles.
  std::vector<pt3d> l1 = {r2};
  if (plan_dist(r1, r2) > 1.0) l1.push_back(r1);
  plane(l1, h0, h1, 3, false);
  std::vector<pt3d> l2 = {r1};
  if (plan_dist(r1, r2) > 1.0) l2.push_back(r2);
  plane(l2, h2, h3, 2, false);
  plane({r2}, h1, h2, 0, true);
  plane({r1}, h3, h0, 0, true);
  return out;
}

std::string whole_roof_refusal(const std::vector<pt3d>& v, const whole_roof& w, double z0) {
  const int n = static_cast<int>(v.size());
  if (n < 3) return sj("屋根の外形は3点以上で入力してください");
  // Tests each pair of edges that are not neighbours once: four edges leave 0-2 and 1-3.
  for (int i = 0; i + 1 < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a vertex
      pt2d x{};
      if (line_cross(p2(v[i]), p2(v[i + 1]), p2(v[j]), p2(v[(j + 1) % n]), x) == 0)
        return sj("屋根の外形の辺が交差しているため、作成できません");
    }
  std::vector<double> xs, ys;
  for (const pt3d& p : v) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  if (poly_area_xs_ys(n, xs.data(), ys.data()) < 2.0) return sj("屋根の外形に面積がないため、作成できません");
  // A flat roof uses none of the ridge values, so they are not examined.
  if (w.shape != 0 && w.shape != 1) return "";
  const double ridge = plat_box_real(w.ridge), slope = plat_box_real(w.slope), angle = plat_box_real(w.angle);
  // All three boxes are range-checked, even one that the chosen mode does not use.
  if (std::fabs(ridge) > 1000000 || std::fabs(slope) > 1000000 || std::fabs(angle) > 1000000)
    return sj("入力された数値が大きすぎます");
  if (w.by_slope && !(slope > 0)) return sj("勾配は0より大きい値を入力してください");
  if (!w.by_slope && !w.difference && !(ridge > 0)) return sj("棟高さは0より大きい値を入力してください");
  // In difference mode the entry is a rise above the eaves, so 0 passes; the absolute mode
  // compares with z0 instead.
  if (!w.by_slope && w.difference && ridge < 0) return sj("棟高さが軒高さより低いため、作成できません");
  if (!w.by_slope && !w.difference && ridge < z0) return sj("棟高さが軒高さより低いため、作成できません");
  return "";
}
