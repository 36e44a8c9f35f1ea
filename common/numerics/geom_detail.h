// Small vector helpers shared by the geometry sources of this library (not installed API).
#pragma once
#include <cmath>

#include "common/numerics/geom.h"

namespace numerics_detail {

inline double dist2(const pt2d& a, const pt2d& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}
inline pt3d sub3(const pt3d& a, const pt3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline double dot3(const pt3d& a, const pt3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline double norm3(const pt3d& v) { return std::sqrt(dot3(v, v)); }
inline pt3d cross3(const pt3d& a, const pt3d& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Crossing of the infinite lines p1p2 and q1q2; false when |det| < 1e-13 (out untouched).
inline bool cross_point(const pt2d& p1, const pt2d& p2, const pt2d& q1, const pt2d& q2,
                        pt2d& out) {
  const double dx = p2.x - p1.x, dy = p2.y - p1.y;
  const double ex = q2.x - q1.x, ey = q2.y - q1.y;
  const double det = dx * ey - ex * dy;
  if (std::fabs(det) < 1e-13) return false;
  const double c = ey * q1.x - ex * q1.y;
  const double k = dy * p1.x - dx * p1.y;
  out = {(c * dx - k * ex) / det, (c * dy - k * ey) / det};
  return true;
}

// True when x projects outside [0, L] on the segment p1p2 (ends count as inside).
inline bool outside_seg(const pt2d& p1, const pt2d& p2, const pt2d& x) {
  const double dx = p2.x - p1.x, dy = p2.y - p1.y;
  const double len = std::sqrt(dx * dx + dy * dy);
  const double s = ((x.x - p1.x) * dx + (x.y - p1.y) * dy) / len;
  return s < 0 || s > len;
}

// Plane normal of the first three vertices of a space polygon.
inline void normal_of_first3(const pt3d* v, pt3d& n) {
  const double xs[3] = {v[0].x, v[1].x, v[2].x};
  const double ys[3] = {v[0].y, v[1].y, v[2].y};
  const double zs[3] = {v[0].z, v[1].z, v[2].z};
  plane_normal3(xs, ys, zs, n);
}

}  // namespace numerics_detail
