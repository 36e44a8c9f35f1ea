#include "common/numerics/poly.h"

#include <cmath>

#include "common/model/model.h"
#include "common/numerics/geom_detail.h"

using namespace numerics_detail;

namespace {

// Shoelace sum |sum (x[i-1] - x[i+1]) * y[i]| / 2 over a vertex accessor.
template <class At>
double shoelace(int n, At at) {
  if (n < 3) return 0;
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const pt2d prev = at((i + n - 1) % n), cur = at(i), next = at((i + 1) % n);
    sum += (prev.x - next.x) * cur.y;
  }
  return std::fabs(sum) / 2;
}

// The margin of the bounds below for coordinates up to magnitude big: far above their
// rounding and far below any length the tests tell apart, so that a bound off by less than it
// decides nothing. A NaN makes every comparison false: nothing is skipped.
inline double slack(double big) { return 1e-6 + 1e-12 * big; }

// Whether the edge a-b lies wholly above or below the row y (by more than m): a ray along the
// row cannot cross it within the edge.
inline bool misses_row(const pt2d& a, const pt2d& b, double y, double m) {
  return (a.y > y + m && b.y > y + m) || (a.y < y - m && b.y < y - m);
}

// Whether q lies farther than far from the box of the segment a-b, so that its distance from
// the segment is more than far as well.
inline bool beyond_box(const pt2d& a, const pt2d& b, const pt2d& q, double far) {
  return (q.x < a.x - far && q.x < b.x - far) || (q.x > a.x + far && q.x > b.x + far) ||
         (q.y < a.y - far && q.y < b.y - far) || (q.y > a.y + far && q.y > b.y + far);
}

// fmin and fmax (a NaN gives way to the other value) without the library call.
inline double lesser(double a, double b) { return std::isnan(a) ? b : std::isnan(b) ? a : b < a ? b : a; }
inline double greater(double a, double b) { return std::isnan(a) ? b : std::isnan(b) ? a : b > a ? b : a; }

// Ray count of one side: crossings of the ray Q-end (along the row of Q) with the edges, a
// crossing exactly at an edge's end vertex being settled against the first non-horizontal
// vertex after it. An edge off the row is no crossing and is not intersected.
template <class At>
int ray_count(int n, At at, const pt2d& q, const pt2d& end, const pt2d& lft, const pt2d& rgt, double m) {
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const pt2d a = at(i), b = at((i + 1) % n);
    if (misses_row(a, b, q.y, m)) continue;
    pt2d x;
    if (line_cross(q, end, a, b, x) != 0) continue;
    ++count;
    if (!(x.x == b.x && x.y == b.y)) continue;
    int k = (i + 2) % n;
    int steps = 0;
    pt2d unused;
    while (steps < n && line_cross(lft, rgt, b, at(k), unused) == 4) {
      k = (k + 1) % n;
      ++steps;
    }
    if (steps < n && line_cross(lft, rgt, a, at(k), unused) == 0) ++count;
  }
  return count;
}

template <class At>
int in_poly(int n, At at, const pt2d& q, double tol) {
  if (n <= 0) return 0;
  double big = std::fabs(q.x) + std::fabs(q.y);
  for (int i = 0; i < n; ++i) {
    const pt2d v = at(i);
    if (v.x == q.x && v.y == q.y) return 3;
    big = greater(big, std::fabs(v.x) + std::fabs(v.y));
  }
  const double m = slack(big);
  for (int i = 0; i < n; ++i) {
    const pt2d a = at(i), b = at((i + 1) % n);
    if (beyond_box(a, b, q, tol + m)) continue;
    double d;
    const int st = pt_seg_dist(a, b, q, d);
    if (d < tol) return st == 0 ? 2 : 3;
  }
  // No edge is within tol of Q, so every crossing of Q's row lies at least tol from Q. With no
  // vertex near the row either, each edge crosses it clearly or not at all: the rays' counts
  // are the crossings right and left of Q, which no rounding can move across Q or past an
  // edge's end. Otherwise the rays are intersected edge by edge.
  const double row_gap = 1e-2 + 1e-9 * big;
  bool clear = true;
  for (int i = 0; i < n && clear; ++i) clear = std::fabs(at(i).y - q.y) > row_gap;
  if (clear) {
    int right = 0, left = 0;
    for (int i = 0; i < n; ++i) {
      const pt2d a = at(i), b = at((i + 1) % n);
      if ((a.y > q.y) == (b.y > q.y)) continue;
      const double x = a.x + (b.x - a.x) * (q.y - a.y) / (b.y - a.y);
      ++(x > q.x ? right : left);
    }
    if (right % 2 == 0) return 0;
    return left % 2 == 0 ? 0 : 1;
  }
  double xmin = at(0).x, xmax = xmin;
  for (int i = 1; i < n; ++i) {
    xmin = lesser(xmin, at(i).x);
    xmax = greater(xmax, at(i).x);
  }
  const pt2d rgt{xmax + 10, q.y}, lft{xmin - 10, q.y};
  if (ray_count(n, at, q, rgt, lft, rgt, m) % 2 == 0) return 0;
  return ray_count(n, at, q, lft, lft, rgt, m) % 2 == 0 ? 0 : 1;
}

}  // namespace

double poly_area_pts(const pt2d* v, int n) {
  return shoelace(n, [v](int i) { return v[i]; });
}
double poly_area_2d(int n, const pt2d* v) { return poly_area_pts(v, n); }
double poly_area_xs_ys(int n, const double* xs, const double* ys) {
  return shoelace(n, [xs, ys](int i) { return pt2d{xs[i], ys[i]}; });
}
double poly_area_xy(int n, const pt3d* v) {
  return shoelace(n, [v](int i) { return pt2d{v[i].x, v[i].y}; });
}

int pt_in_poly(int n, const pt2d* v, const pt2d& q) {
  return in_poly(n, [v](int i) { return v[i]; }, q, 5);
}

int pt_in_poly3(int n, const pt3d* v, const pt3d& q) {
  return in_poly(n, [v](int i) { return pt2d{v[i].x, v[i].y}; }, pt2d{q.x, q.y}, 0.01);
}

int line_hits_poly3d(const pt3d* poly, const pt3d& p, const pt3d& q, int n, pt3d& out) {
  if (n < 3) return -10;
  pt3d x;
  const int st = seg_plane_cross(poly, p, q, n, x);
  if (st == -1 || st > 90) return -10;
  const double dp = norm3(sub3(x, p)), dq = norm3(sub3(x, q));
  if (dp < 1) x = p;
  if (dq < 1) x = q;
  out = x;
  // The projections are read in place: xy (x, y), xz (x, z), yz (y, z).
  auto xy = [poly](int i) { return pt2d{poly[i].x, poly[i].y}; };
  auto xz = [poly](int i) { return pt2d{poly[i].x, poly[i].z}; };
  auto yz = [poly](int i) { return pt2d{poly[i].y, poly[i].z}; };
  const double axy = shoelace(n, xy), axz = shoelace(n, xz), ayz = shoelace(n, yz);
  if (axy > axz && axy > ayz) return in_poly(n, xy, pt2d{x.x, x.y}, 5);
  if (axz > ayz) return in_poly(n, xz, pt2d{x.x, x.z}, 5);
  return in_poly(n, yz, pt2d{x.y, x.z}, 5);
}

int pt_in_poly_area(const pt2d& q, int16_t n, const pt2d* v) {
  if (n <= 0) return 0;
  const double area = poly_area_2d(n, v);
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const pt2d& a = v[i];
    const pt2d& b = v[(i + 1) % n];
    if (a.x == b.x && a.y == b.y) continue;
    const pt2d tri[3] = {a, b, q};
    sum += poly_area_2d(3, tri);
  }
  return sum == area ? 1 : 0;
}

// ---- Ring of grid nodes --------------------------------------------------------------------

namespace {

// The four sides in walking order: 0 right (up), 1 top (leftwards), 2 left (down),
// 3 bottom (rightwards). A side's parameter t runs from 0 at its first corner to len.
struct ring {
  int xl, xr, yb, yt;

  int len(int s) const { return (s % 2 == 0) ? yt - yb : xr - xl; }
  bool on_line(int s, lattice_pos p) const {
    switch (s) {
      case 0: return p.x == xr;
      case 1: return p.y == yt;
      case 2: return p.x == xl;
      default: return p.y == yb;
    }
  }
  int param(int s, lattice_pos p) const {
    switch (s) {
      case 0: return p.y - yb;
      case 1: return xr - p.x;
      case 2: return yt - p.y;
      default: return p.x - xl;
    }
  }
  bool on_side(int s, lattice_pos p) const {
    const int t = param(s, p);
    return on_line(s, p) && t >= 0 && t <= len(s);
  }
  lattice_pos at(int s, int t) const {
    switch (s) {
      case 0: return {int16_t(xr), int16_t(yb + t)};
      case 1: return {int16_t(xr - t), int16_t(yt)};
      case 2: return {int16_t(xl), int16_t(yt - t)};
      default: return {int16_t(xl + t), int16_t(yb)};
    }
  }
};

}  // namespace

int16_t grid_ring_path(lattice_pos lo, lattice_pos hi, lattice_pos start, lattice_pos end,
                       std::span<lattice_pos> out) {
  const ring r{lo.x - 1, hi.x + 1, lo.y - 1, hi.y + 1};
  if (r.xr < r.xl || r.yt < r.yb) return 0;
  int s0 = -1;
  for (int s = 0; s < 4 && s0 < 0; ++s)
    if (r.on_side(s, start)) s0 = s;
  if (s0 < 0) return 0;

  const size_t room = out.size() < 32767 ? out.size() : 32767;
  size_t count = 0;
  bool full = false;
  // Lists side s from t while t < limit (or t <= limit when the corner is included).
  auto list = [&](int s, int t, int limit, bool incl) {
    for (; incl ? t <= limit : t < limit; t += 2) {
      if (count == room) {
        full = true;
        return;
      }
      out[count++] = r.at(s, t);
    }
  };
  auto result = [&]() -> int16_t { return full ? -1 : int16_t(count); };

  const int t0 = r.param(s0, start);
  // A start on a node is two cells from the next node on the side, any other start one.
  const int first = t0 + (grid_lattice::kind_at(start.x, start.y) == CELL_NODE ? 2 : 1);
  const bool end_on_start = r.on_side(s0, end);
  if (end_on_start && r.param(s0, end) >= t0) {
    list(s0, first, r.param(s0, end), false);
    return result();
  }
  list(s0, first, r.len(s0), true);
  for (int k = 1; k < 4; ++k) {
    const int s = (s0 + k) % 4;
    if (r.on_side(s, end)) {
      list(s, 2, r.param(s, end), false);
      return result();
    }
    list(s, 2, r.len(s), true);
  }
  // Back on the start side; an end off the boundary stops the ring before the start.
  list(s0, 2, end_on_start ? r.param(s0, end) : t0, false);
  return result();
}
