#include "common/memload/profile.h"

#include <cmath>
#include <vector>

#include "common/numerics/poly.h"

namespace {

double span_of(const member_span& m) {
  const double dx = m.x2 - m.x1;
  return std::sqrt(dx * dx + m.z2 * m.z2);
}

void add_into(beam_end_rec& acc, const beam_end_rec& r) {
  acc.m_far += r.m_far;
  acc.m_start += r.m_start;
  acc.v_far += r.v_far;
  acc.v_start += r.v_start;
  acc.m_mid += r.m_mid;
  acc.defl_num += r.defl_num;
}

bool all_finite(const beam_end_rec& r) {
  return std::isfinite(r.m_far) && std::isfinite(r.m_start) && std::isfinite(r.v_far) &&
         std::isfinite(r.v_start) && std::isfinite(r.m_mid) && std::isfinite(r.defl_num);
}

// One piece of the integration: a span formula on the stretch a .. a + c.
using span_formula = int (*)(const beam_case_rec&, beam_end_rec&);
void add_piece(span_formula f, double q, double l, double a, double c, double w1, double w2,
               beam_end_rec& out) {
  if (c == 0) return;
  beam_case_rec in{};
  in.load_q = q;
  in.span_len = l;
  in.load_start = a;
  in.load_len = c;
  in.width1 = w1;
  in.width2 = w2;
  beam_end_rec r{};
  f(in, r);
  add_into(out, r);
}

// The outline as triangles and trapezoids: the rising triangle from P0 to P(n-1), the
// trapezoids P(i+1)-P(i) of the far side, the falling triangle from P2 to P1.
void integrate(int n, double q, double l, const profile_point* p, beam_end_rec& out) {
  add_piece(beam_tri_load, q, l, p[0].x, p[n - 1].x - p[0].x, p[n - 1].y, 0, out);
  for (int i = 2; i <= n - 2; ++i)
    add_piece(beam_trap_load, q, l, p[i + 1].x, p[i].x - p[i + 1].x, p[i + 1].y, p[i].y, out);
  add_piece(beam_tri_load_rev, q, l, p[2].x, p[1].x - p[2].x, p[2].y, 0, out);
}

// Root values of the same pieces (cantilever strips).
using cant_formula = int (*)(const beam_case_rec&, cant_end_rec&);
void add_strip(cant_formula f, double q, double a, double len, double w1, double w2,
               root_load& out) {
  beam_case_rec in{};
  in.load_p = q;
  in.cant_dist = a;
  in.span_len = len;
  in.strip_w1 = w1;
  in.strip_w2 = w2;
  cant_end_rec r{};
  f(in, r);
  out.moment += r.m_root;
  out.total += r.v_root;
}

void strips(int n, double q, const profile_point* p, root_load& out) {
  add_strip(cant_strip_first, q, p[0].x, p[n - 1].x - p[0].x, p[n - 1].y, 0, out);
  for (int i = 2; i <= n - 2; ++i)
    add_strip(cant_strip_mid, q, p[i + 1].x, p[i].x - p[i + 1].x, p[i + 1].y, p[i].y, out);
  add_strip(cant_strip_last, q, p[2].x, p[1].x - p[2].x, p[2].y, 0, out);
}

double area_of(const std::vector<pt2d>& poly) {
  return poly_area(static_cast<int>(poly.size()), poly.data());
}

// The end lines of an overhanging outline and their crossings with the far side.
struct overhang_cut {
  bool start, end;   // the end still counts as overhanging
  pt2d s{}, e{};     // crossings with the start and end lines
  int is = -1, ie = -1;  // edge of the crossing
};

// Searches the outline's edges for the first proper crossing with an end line from `from`
// towards +y of length len. Module A drops an end without one; module B keeps the crossing
// computed for the last edge tried (when some edge was not parallel).
bool find_cross(ml_mode mode, const std::vector<pt2d>& poly, pt2d from, double len, int first,
                int last, pt2d& x, int& edge) {
  const double a = 90 * kDegToRad;
  const pt2d line[2] = {from, {from.x + len * std::cos(a), from.y + len * std::sin(a)}};
  bool any = false;
  for (int i = first; i <= last; ++i) {
    const pt2d seg[2] = {poly[i], poly[i + 1]};
    pt2d c;
    const int r = line_seg_cross(line, seg, c);
    if (r == 0) continue;
    x = c;
    any = true;
    edge = i;
    if (r == 1) return true;
  }
  if (mode == ML_MODULE_B && any) {
    edge = -1;  // no edge of its own: the cut keeps the points up to the line
    return true;
  }
  return false;
}

overhang_cut find_cuts(ml_mode mode, bool start, bool end, int n, const profile_point* p,
                       const member_span& m, std::vector<pt2d>& poly) {
  poly.clear();
  for (int i = 0; i < n; ++i) poly.push_back({p[i].x, p[i].y});
  poly.push_back({p[0].x, p[0].y});
  overhang_cut c{start, end};
  const bool b = mode == ML_MODULE_B;
  const double len = b ? 100000 : 100;
  const pt2d s0 = b ? pt2d{m.x1, m.y1} : pt2d{p[0].x, p[0].y};
  const pt2d e0 = b ? pt2d{m.x2, m.y2} : pt2d{p[1].x, p[1].y};
  if (c.start) c.start = find_cross(mode, poly, s0, len, 1, n - 2, c.s, c.is);
  if (c.end) c.end = find_cross(mode, poly, e0, len, 2, n - 1, c.e, c.ie);
  return c;
}

// Overhang path of the fixed-end terms (out already zeroed). Module A measures from the
// profile's axis points, module B from the member's own ends.
int cmq_overhang(ml_mode mode, bool start, bool end, int n, double q, const member_span& m,
                 const profile_point* p, beam_end_rec& out) {
  const double l = span_of(m);
  if (l == 0) return -1;
  std::vector<pt2d> poly;
  const overhang_cut c = find_cuts(mode, start, end, n, p, m, poly);
  if (!c.start && !c.end) return -1;
  const double end_at = mode == ML_MODULE_B ? m.x2 - m.x1 : p[1].x - p[0].x;
  auto point_load = [&](const std::vector<pt2d>& part, double a) {
    beam_case_rec in{};
    in.load_p = area_of(part) * q;
    in.span_len = l;
    in.load_start = a;
    beam_end_rec r{};
    beam_point_load(in, r);
    add_into(out, r);
  };
  if (c.start) {
    std::vector<pt2d> part = {poly[0], c.s};
    for (int i = 1; i < n; ++i)
      if (p[i].x <= c.s.x) part.push_back(poly[i]);
    point_load(part, 0);
  }
  if (c.end) {
    std::vector<pt2d> part = {c.e, poly[1]};
    for (int i = 0; i < n; ++i)
      if (i != 1 && p[i].x >= c.e.x) part.push_back(poly[i]);
    point_load(part, end_at);
  }
  const double z0 = p[0].z;
  std::vector<profile_point> cut = {p[0], p[1]};
  for (int i = 2; i < n; ++i) {
    if (c.start && !c.end) {
      if (p[i].x >= c.s.x)
        cut.push_back(p[i]);
      else if (mode == ML_MODULE_B && i - 1 == c.is)
        cut.push_back({c.s.x, c.s.y, z0});
      if (mode == ML_MODULE_A && i == c.is) cut.push_back({c.s.x, c.s.y, z0});
    } else if (c.end && !c.start) {
      if (i == c.ie) cut.push_back({c.e.x, c.e.y, z0});
      if (p[i].x <= c.e.x) cut.push_back(p[i]);
    } else {
      if (i == c.ie) cut.push_back({c.e.x, c.e.y, z0});
      if (c.s.x <= p[i].x && p[i].x <= c.e.x) cut.push_back(p[i]);
      if (i == c.is) cut.push_back({c.s.x, c.s.y, z0});
    }
  }
  if (cut.size() > 2) integrate(static_cast<int>(cut.size()), q, l, cut.data(), out);
  return 0;
}

// Overhang path of the root values (out already zeroed): the overhangs are taken along the
// outline and applied as point loads on the root.
int react_overhang(bool start, bool end, int n, double q, const member_span& m,
                   const profile_point* p, root_load& out) {
  if (span_of(m) == 0) return -1;
  std::vector<pt2d> poly;
  const overhang_cut c = find_cuts(ML_MODULE_A, start, end, n, p, m, poly);
  if (!c.start && !c.end) return -1;
  auto point_load = [&](const std::vector<pt2d>& part, double a) {
    beam_case_rec in{};
    in.cant_p = area_of(part) * q;
    in.cant_len = a;
    cant_end_rec r{};
    cant_point_load2(in, r);
    out.moment += r.m_root;
    out.total += r.v_root;
  };
  if (c.start) {
    std::vector<pt2d> part = {poly[0], c.s};
    for (int i = std::max(2, c.is + 1); i < n; ++i) part.push_back(poly[i]);
    point_load(part, 0);
  }
  if (c.end) {
    std::vector<pt2d> part = {c.e, poly[1]};
    for (int i = 2; i <= c.ie; ++i) part.push_back(poly[i]);
    point_load(part, p[1].x - p[0].x);
  }
  const double z0 = p[0].z;
  std::vector<profile_point> cut = {p[0], p[1]};
  int i = 2;
  if (c.end) {
    cut.push_back({c.e.x, c.e.y, z0});
    i = c.ie + 1;
  }
  for (; i < n; ++i) {
    if (c.start && p[i].x < c.s.x) {
      cut.push_back({c.s.x, c.s.y, z0});
      break;
    }
    cut.push_back(p[i]);
  }
  if (cut.size() > 2) strips(static_cast<int>(cut.size()), q, cut.data(), out);
  return 0;
}

// Module B's check of the end reactions against the profile's area W = A q.
void area_check(double w, beam_end_rec& out) {
  if (std::fabs(w + out.v_start - out.v_far) <= 0.01) return;
  if (std::fabs(w - std::fabs(out.v_start) - std::fabs(out.v_far)) > 0.01) {
    out.v_far = w / 2;
    out.v_start = -w / 2;
  } else {
    out.v_start = -std::fabs(out.v_start);
    out.v_far = std::fabs(out.v_far);
  }
}

int fail(beam_end_rec& out) {
  out = {};
  return -1;
}

}  // namespace

int line_seg_cross(const pt2d line[2], const pt2d seg[2], pt2d& out) {
  return seg_cross({line[0].x, line[0].y, line[1].x, line[1].y},
                   {seg[0].x, seg[0].y, seg[1].x, seg[1].y}, out);
}

double poly_area(int n, const pt2d* pts) { return poly_area_2d(n, pts); }

int cmq_profile(ml_mode mode, int n, double q, const member_span& m, profile_point* p, int cap,
                beam_end_rec& out) {
  out = {};
  double area = 0;
  if (mode == ML_MODULE_B) {
    std::vector<pt2d> plan;
    for (int i = 0; i < n; ++i) plan.push_back({p[i].x, p[i].y});
    area = area_of(plan);
    if (n > 1 && std::fabs(p[0].y - p[1].y) > 0.0001) {
      if (n + 1 > cap) return fail(out);
      for (int i = n; i > 1; --i) p[i] = p[i - 1];
      p[1] = {p[0].x + 0.0002, p[0].y, p[0].z};
      ++n;
    }
  }
  const double l = span_of(m);
  if (l == 0 || n < 3) return -1;
  const double x_start = mode == ML_MODULE_B ? m.x1 : p[0].x;
  const double x_end = mode == ML_MODULE_B ? m.x2 : p[1].x;
  const bool start = p[n - 1].x < x_start - kOverhangTol ||
                     (n > 3 && p[n - 2].x < x_start - kOverhangTol);
  const bool end = p[2].x > x_end + kOverhangTol || (n > 3 && p[3].x > x_end + kOverhangTol);
  if (start || end)
    cmq_overhang(mode, start, end, n, q, m, p, out);
  else
    integrate(n, q, l, p, out);
  if (mode == ML_MODULE_B) area_check(area * q, out);
  return all_finite(out) ? 0 : fail(out);
}

int react_profile(int n, double q, const member_span& m, const profile_point* p, root_load& out) {
  out = {};
  if (span_of(m) == 0 || n < 3) return -1;
  bool start = false, end = false;
  for (int i = 2; i < n; ++i) {
    start = start || p[i].x < p[0].x - kOverhangTol;
    end = end || p[i].x > p[1].x + kOverhangTol;
  }
  if (start || end)
    react_overhang(start, end, n, q, m, p, out);
  else
    strips(n, q, p, out);
  if (std::isfinite(out.moment) && std::isfinite(out.total)) return 0;
  out = {};
  return -1;
}
