#include "common/numerics/geom.h"

#include <cmath>
#include <limits>

#include "common/numerics/geom_detail.h"
#include "common/recfile/records/limits.h"

using namespace numerics_detail;

double vec_angle(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  if (dx == 0 && y2 > y1) return 90;
  if (dx == 0 && y2 < y1) return 270;
  if (dy == 0 && x2 > x1) return 0;
  if (dy == 0 && x2 < x1) return 180;
  if (dx == 0 && dy == 0) return -1;
  if (dx == dy || dx == -dy) {
    if (dx > 0) return dy > 0 ? 45 : 315;
    return dy > 0 ? 135 : 225;
  }
  double a = std::atan2(dy, dx) * kRadToDeg;
  if (dy < 0) a += 360;
  return a;
}

double seg_angle(const seg_rec& s) { return vec_angle(s.x1, s.y1, s.x2, s.y2); }

double safe_atan2(double y, double x) { return (x == 0.0 && y == 0.0) ? 0.0 : std::atan2(y, x); }

int pt_along(const pt2d& p1, const pt2d& p2, double d, pt2d& out) {
  const double dx = p2.x - p1.x, dy = p2.y - p1.y;
  const double len = std::sqrt(dx * dx + dy * dy);
  if (len <= 1e-13) return 1;
  const double f = d / len;
  out = {p1.x + dx * f, p1.y + dy * f};
  return 0;
}

int pt_dist(const pt2d& p1, const pt2d& p2, double& out) {
  out = dist2(p1, p2);
  return 0;
}

int seg_offset(const pt2d& p1, const pt2d& p2, double d, pt2d& o1, pt2d& o2) {
  const double dx = p2.x - p1.x, dy = p2.y - p1.y;
  const double len = std::sqrt(dx * dx + dy * dy);
  if (len <= 1e-13) return 1;
  const double f = d / len;
  const double ox = dy * f, oy = -dx * f;
  o1 = {p1.x + ox, p1.y + oy};
  o2 = {p2.x + ox, p2.y + oy};
  return 0;
}

namespace {
// Length of p1p2, the projection s of q on it and the distance of q from its line.
struct foot_rec {
  double len, s, perp;
};
foot_rec foot_on(const pt2d& p1, const pt2d& p2, const pt2d& q) {
  const double dx = p2.x - p1.x, dy = p2.y - p1.y;
  const double len = std::sqrt(dx * dx + dy * dy);
  if (len == 0) return {0, 0, 0};
  return {len, ((q.x - p1.x) * dx + (q.y - p1.y) * dy) / len,
          std::fabs(dx * (q.y - p1.y) - dy * (q.x - p1.x)) / len};
}
}  // namespace

int pt_seg_dist(const pt2d& p1, const pt2d& p2, const pt2d& q, double& out) {
  const foot_rec f = foot_on(p1, p2, q);
  if (f.len == 0 || f.s < 0) {
    out = dist2(q, p1);
    return 1;
  }
  if (f.s > f.len) {
    out = dist2(q, p2);
    return 2;
  }
  out = f.perp;
  return 0;
}

int pt_line_foot(const pt2d& p1, const pt2d& p2, const pt2d& q, double& out) {
  const foot_rec f = foot_on(p1, p2, q);
  if (f.len == 0) {
    out = dist2(q, p1);
    return 2;
  }
  out = f.perp;
  return (f.s < 0 || f.s > f.len) ? 1 : 0;
}

void pt_seg_line_dist(const pt2d& p1, const pt2d& p2, const pt2d& q, double& seg, double& line) {
  const foot_rec f = foot_on(p1, p2, q);
  if (f.len == 0) {
    seg = line = dist2(q, p1);
    return;
  }
  seg = f.s < 0 ? dist2(q, p1) : f.s > f.len ? dist2(q, p2) : f.perp;
  line = f.perp;
}

int line_angle_cross(const pt2d& p1, const pt2d& p2, const pt2d& q, double deg, pt2d& out) {
  const double dx = p2.x - p1.x, dy = p2.y - p1.y;
  const double a = deg_to_rad(deg);
  const double ca = std::cos(a), sa = std::sin(a);
  const double det = dx * sa - ca * dy;
  if (std::fabs(det) < 1e-13) return 4;
  const double t = sa * q.x - ca * q.y;
  const double u = dy * p1.x - dx * p1.y;
  out = {(dx * t - ca * u) / det, (dy * t - sa * u) / det};
  return outside_seg(p1, p2, out) ? 2 : 0;
}

int line_cross(const pt2d& p1, const pt2d& p2, const pt2d& q1, const pt2d& q2, pt2d& out) {
  if (!cross_point(p1, p2, q1, q2, out)) return 4;
  int st = 0;
  if (outside_seg(p1, p2, out)) st += 2;
  if (outside_seg(q1, q2, out)) st += 1;
  return st;
}

// ---- Space ---------------------------------------------------------------------------------

int pt3_dist(const pt3d& p, const pt3d& q, double& out) {
  out = norm3(sub3(q, p));
  return 0;
}

int vec3_dot(const pt3d& a, const pt3d& b, double& out) {
  out = dot3(a, b);
  return 0;
}

int vec3_unit(const pt3d& v, pt3d& out) {
  const double len = norm3(v);
  if (len < 0.00001) return 1;
  out = {v.x / len, v.y / len, v.z / len};
  return 0;
}

int pt3_beyond(double d, const pt3d& p, const pt3d& q, pt3d& out) {
  pt3d u;
  if (vec3_unit(sub3(q, p), u) != 0) return -1;
  out = {q.x + d * u.x, q.y + d * u.y, q.z + d * u.z};
  return 0;
}

int plane_eq3(const double xs[3], const double ys[3], const double zs[3], double& a, double& b,
              double& c, double& d) {
  const double nx = ys[0] * (zs[1] - zs[2]) + ys[1] * (zs[2] - zs[0]) + ys[2] * (zs[0] - zs[1]);
  const double ny = zs[0] * (xs[1] - xs[2]) + zs[1] * (xs[2] - xs[0]) + zs[2] * (xs[0] - xs[1]);
  const double nz = xs[0] * (ys[1] - ys[2]) + xs[1] * (ys[2] - ys[0]) + xs[2] * (ys[0] - ys[1]);
  double n2 = nx * nx + ny * ny + nz * nz;
  if (n2 < 0.001) n2 = 0.001;
  const double len = std::sqrt(n2);
  a = nx / len;
  b = ny / len;
  c = nz / len;
  d = a * xs[0] + b * ys[0] + c * zs[0];
  return 0;
}

int plane_normal3(const double xs[3], const double ys[3], const double zs[3], pt3d& normal) {
  double d;
  return plane_eq3(xs, ys, zs, normal.x, normal.y, normal.z, d);
}

int plane_dist(const pt3d& p, const pt3d& p0, const pt3d& n, double& out) {
  double len = norm3(n);
  if (len < 0.000001) len = 0.000001;
  out = std::fabs(dot3(n, sub3(p, p0))) / len;
  return 0;
}

int seg_plane_hit(const pt3d& a, const pt3d& b, const pt3d& p0, const pt3d& n, double& t,
                  pt3d& out) {
  const pt3d ab = sub3(b, a);
  const double q = dot3(n, ab);
  if (std::fabs(q) < 0.000001) return 0;
  t = -dot3(n, sub3(a, p0)) / q;
  if (t < 0 || t > 1) return 0;
  out = {a.x + t * ab.x, a.y + t * ab.y, a.z + t * ab.z};
  return 1;
}

int plane_foot(const pt3d& p, const pt3d& p0, const pt3d& n, pt3d& out) {
  double h;
  plane_dist(p, p0, n, h);
  if (h <= 1e-9) {
    out = p;
    return 0;
  }
  double t;
  const pt3d down = {p.x - 2 * h * n.x, p.y - 2 * h * n.y, p.z - 2 * h * n.z};
  if (seg_plane_hit(p, down, p0, n, t, out) == 1) return 0;
  const pt3d up = {p.x + 2 * h * n.x, p.y + 2 * h * n.y, p.z + 2 * h * n.z};
  seg_plane_hit(p, up, p0, n, t, out);
  return 0;
}

int plane3_foot(const pt3d tri[3], const pt3d& p, pt3d& out) {
  out = {0, 0, 0};
  pt3d n;
  normal_of_first3(tri, n);
  return plane_foot(p, tri[0], n, out);
}

namespace {
// The first three vertices stand for the plane while their triangle's height is at least this
// share of its longest side at vertex 0; below it their normal is mostly rounding.
constexpr double kFirst3Sine = 1e-3;
// Vertices all within this share of the polygon's size of one line span no plane.
constexpr double kFlatSpan = 1e-9;
}  // namespace

int poly_plane_normal(const pt3d* v, int n, pt3d& normal) {
  if (n < 3) return -1;
  const pt3d a = sub3(v[1], v[0]), b = sub3(v[2], v[0]);
  const double side = std::fmax(norm3(a), norm3(b));
  if (side > 0 && norm3(cross3(a, b)) >= kFirst3Sine * side * side) {
    normal_of_first3(v, normal);
    return 0;
  }
  // The vertex farthest from vertex 0 and the one farthest from the line through both.
  int far = 0;
  double size = 0;
  for (int i = 1; i < n; ++i) {
    const double d = norm3(sub3(v[i], v[0]));
    if (d > size) size = d, far = i;
  }
  if (!(size > 0)) return -1;
  const pt3d axis = sub3(v[far], v[0]);
  pt3d wide{};
  double off = 0;
  for (int i = 1; i < n; ++i) {
    const pt3d c = cross3(axis, sub3(v[i], v[0]));
    const double d = norm3(c) / size;
    if (d > off) off = d, wide = c;
  }
  if (!(off > kFlatSpan * size)) return -1;
  // Newell's sum, about vertex 0: twice the vector area.
  pt3d sum{};
  for (int i = 1; i + 1 < n; ++i) {
    const pt3d c = cross3(sub3(v[i], v[0]), sub3(v[i + 1], v[0]));
    sum = {sum.x + c.x, sum.y + c.y, sum.z + c.z};
  }
  // A polygon whose parts cancel (a bow tie) keeps the plane of its widest triangle.
  const pt3d& use = norm3(sum) > kFlatSpan * size * size ? sum : wide;
  const double len = norm3(use);
  normal = {use.x / len, use.y / len, use.z / len};
  return 0;
}

int seg_plane_cross(const pt3d* poly, const pt3d& p, const pt3d& q, int n, pt3d& out) {
  if (n < 3) return 99;
  pt3d nrm;
  if (poly_plane_normal(poly, n, nrm) != 0) return 98;
  double t;
  if (seg_plane_hit(p, q, poly[0], nrm, t, out) == 1) return 0;
  pt3d far;
  if (pt3_beyond(1e15, p, q, far) != 0) return 97;
  if (seg_plane_hit(p, far, poly[0], nrm, t, out) == 1) return 1;
  if (pt3_beyond(1e15, q, p, far) != 0) return 97;
  if (seg_plane_hit(q, far, poly[0], nrm, t, out) == 1) return 2;
  return -1;
}

namespace {
// Edges 0, step, 2 step ... up to edge last of polygon A.
int plane_cross_edges(const pt3d* a, int na, const pt3d* b, int nb, double limit, pt3d* out,
                      int step, int last) {
  int count = 0;
  for (int i = 0; i < na && i <= last; i += step) {
    const pt3d& s = a[i];
    const pt3d& e = a[(i + 1) % na];
    pt3d x;
    const int st = seg_plane_cross(b, s, e, nb, x);
    bool keep = st == 0;
    if (st == 1) keep = norm3(sub3(x, e)) <= limit;
    if (st == 2) keep = norm3(sub3(x, s)) <= limit;
    if (keep) out[count++] = x;
  }
  return count;
}
}  // namespace

int poly_plane_cross(const pt3d* a, int na, const pt3d* b, int nb, double limit, pt3d* out) {
  return plane_cross_edges(a, na, b, nb, limit, out, 1, na);
}

int quad_plane_cross(const pt3d* a, int na, const pt3d* b, int nb, double limit, pt3d* out) {
  return plane_cross_edges(a, na, b, nb, limit, out, 2, 2);
}

int poly_normal_offset(const pt3d* poly, const pt3d& p, double d, int n, pt3d& out) {
  if (n < 3) return 99;
  pt3d nrm;
  normal_of_first3(poly, nrm);
  out = {p.x + d * nrm.x, p.y + d * nrm.y, p.z + d * nrm.z};
  return 0;
}

void pt_turn_cos_sin(double deg, double& ca, double& sa) {
  const double a = deg_to_rad(deg);
  ca = std::cos(a);
  sa = std::sin(a);
}

int pt_rotate3d(const pt3d& p, double c0, double c1, pt3d& out, double deg, int mode) {
  double ca = 0, sa = 0;
  pt_turn_cos_sin(deg, ca, sa);
  pt_rotate3d_cs(p, c0, c1, out, ca, sa, mode);
  return 0;
}

void pt_rotate3d_cs(const pt3d& p, double c0, double c1, pt3d& out, double ca, double sa, int mode) {
  auto turn = [&](double u, double v, double& ru, double& rv) {
    ru = c0 + ca * (u - c0) - sa * (v - c1);
    rv = c1 + sa * (u - c0) + ca * (v - c1);
  };
  out = p;
  if (mode == 1)
    turn(p.x, p.y, out.x, out.y);
  else if (mode == 2)
    turn(p.x, p.z, out.x, out.z);
  else
    turn(p.y, p.z, out.y, out.z);
}

// ---- Plane segment records -----------------------------------------------------------------

int seg_cross(const seg_rec& s1, const seg_rec& s2, pt2d& out) {
  const pt2d a1{s1.x1, s1.y1}, a2{s1.x2, s1.y2}, b1{s2.x1, s2.y1}, b2{s2.x2, s2.y2};
  if (!cross_point(a1, a2, b1, b2, out)) return 0;
  auto same = [&](const pt2d& p) { return out.x == p.x && out.y == p.y; };
  if (same(a1) || same(a2) || same(b1) || same(b2)) return 1;
  int st = 1;
  if (outside_seg(a1, a2, out)) st += 4;
  if (outside_seg(b1, b2, out)) st += 2;
  return st;
}

int iseg_offset(const iseg_rec& s, int32_t d, iseg_rec& out) {
  const double phi = KOBU_PI - std::atan2(double(s.x2) - s.x1, double(s.y2) - s.y1);
  const double ox = d * std::cos(phi), oy = d * std::sin(phi);
  out = {round_int(s.x1 + ox), round_int(s.y1 + oy), s.k1,
         round_int(s.x2 + ox), round_int(s.y2 + oy), s.k2};
  return 0;
}

int seg_extend(const seg_rec& s, double d, seg_rec& out) {
  const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
  if (dx == 0 && dy == 0) return -1;
  const double a = std::atan2(dy, dx);
  const double ex = d * std::cos(a), ey = d * std::sin(a);
  out = {s.x1 - ex, s.y1 - ey, s.x2 + ex, s.y2 + ey};
  return 0;
}

int pt_on_seg(const pt2d& q, const seg_rec& s, double slope_tol) {
  auto snap = [](double v) { return (v >= -0.001 && v <= 0.001) ? 0.0 : v; };
  const double dx = snap(s.x2 - s.x1), dy = snap(s.y2 - s.y1);
  const double hx = snap(q.x - s.x1), hy = snap(q.y - s.y1);
  if (!(hx == 0 && hy == 0)) {
    auto ratio = [](double n, double d) { return d == 0 ? 0.0 : n / d; };
    const double v = ratio(dx, dy), w = ratio(dy, dx);
    const double p = ratio(hx, hy), r = ratio(hy, hx);
    if (!(std::fabs(p - v) <= slope_tol && std::fabs(r - w) <= slope_tol)) return 0;
  }
  const double xlo = std::fmin(s.x1, s.x2) - 0.0001, xhi = std::fmax(s.x1, s.x2) + 0.0001;
  const double ylo = std::fmin(s.y1, s.y2) - 0.0001, yhi = std::fmax(s.y1, s.y2) + 0.0001;
  return (q.x >= xlo && q.x <= xhi && q.y >= ylo && q.y <= yhi) ? 1 : 0;
}

int line_eq2(const pt2d& p1, const pt2d& p2, double& a, double& b, double& c) {
  const double dx = p1.x - p2.x, dy = p1.y - p2.y;
  const double l2 = dx * dx + dy * dy;
  if (l2 < 0.001) return 0;
  const double k = 1 / std::sqrt(l2);
  a = -dy * k;
  b = dx * k;
  c = k * (p2.x * p1.y - p1.x * p2.y);
  return 1;
}

int pt_line_dist(const pt2d& p1, const pt2d& p2, const pt2d& q, double& out) {
  double a, b, c;
  if (line_eq2(p1, p2, a, b, c) == 0) return 1;
  out = std::fabs(a * q.x + b * q.y + c);
  return 0;
}

// ---- Rounding ------------------------------------------------------------------------------

double round_dec(double x, int n, int m) {
  if (x == 0) return x;
  const double scale = std::pow(10.0, n);
  const double r = std::floor(std::fabs(x) * scale + 1 - 0.1 * m) / scale;
  return x < 0 ? -r : r;
}

double add_half(double x) { return x >= 0 ? x + 0.5 : x - 0.5; }

int32_t round_int(double x) {
  const double r = std::trunc(add_half(x));
  if (std::isnan(r)) return 0;
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}
