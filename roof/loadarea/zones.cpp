/*
 * Decides which roof member, and which sub-segment of it, receives the load at a plan point, and
 * steps along the border of one such share. mark_plane_members flags the members lying in a plane;
 * the first receiving_member query copies the flagged ones into the context, and later queries
 * reuse that copy while members_known stays set. The marks must therefore be made before the first
 * query, and member_subsegs must run before zone_owns is asked about a beam or support line.
 * zone_step finds the next border point purely by asking zone_owns about trial points.
 */
#include "roof/loadarea/zones.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/numerics/poly.h"
#include "roof/items/roof_items.h"
#include "roof/loadarea/split.h"

namespace {

bool in_outline(const std::vector<pt2d>& o, const pt2d& p) {
  return !o.empty() && pt_in_poly(static_cast<int>(o.size()), o.data(), p) != 0;
}

// a turned about `about` by deg degrees. The tracing tries the same few angles at every step:
// the cos and sin of the latest angles are kept (by the angle's bits), each pair costing more
// than the turn itself.
pt2d turned(const pt2d& a, const pt2d& about, double deg) {
  struct turn {
    // Angle 0.0 has all bits zero, like an unused slot; without this flag it would match one and
    // turn by a cosine of 0.
    bool held = false;
    uint64_t bits = 0;
    double ca = 0, sa = 0;
  };
  // One table per thread, so concurrent runs need no lock.
  thread_local turn kept[256];
  uint64_t bits = 0;
  std::memcpy(&bits, &deg, sizeof bits);
  // The top 8 bits of the product give a slot from 0 to 255. Two angles sharing a slot just
  // overwrite each other, which costs time but not correctness, as the full bits are compared.
  turn& t = kept[(bits * 0x9E3779B97F4A7C15ull) >> 56];
  if (!t.held || t.bits != bits) {
    t.held = true;
    t.bits = bits;
    pt_turn_cos_sin(deg, t.ca, t.sa);
  }
  pt3d r;
  pt_rotate3d_cs({a.x, a.y, 0}, about.x, about.y, r, t.ca, t.sa, 1);
  return {r.x, r.y};
}

// The crossing distance from p along its axis line to the member a-b (lengthened by 0.001
// mm at both ends); false when the axis line misses it.
bool axis_distance(const pt2d& p, int dir, const pt2d& a, const pt2d& b, double& e) {
  pt2d a2 = a, b2 = b, x{};
  pt_along(a, b, -0.001, a2);
  pt_along(b, a, -0.001, b2);
  // Direction 1 runs along x, any other value along y.
  const pt2d far = dir == 1 ? pt2d{p.x + 4000, p.y} : pt2d{p.x, p.y + 4000};
  const int r = line_cross(a2, b2, p, far, x);
  if (r != 0 && r != 1) return false;
  pt_dist(p, x, e);
  return true;
}

// The distance of p from the box of the segment a-b: never more than its distance from the
// segment.
double box_distance(const pt2d& a, const pt2d& b, const pt2d& p) {
  const double dx = std::max({0.0, std::min(a.x, b.x) - p.x, p.x - std::max(a.x, b.x)});
  const double dy = std::max({0.0, std::min(a.y, b.y) - p.y, p.y - std::max(a.y, b.y)});
  // The larger of the two gaps is never above the true distance: gaps of 300 and 400 give 400,
  // while the real distance is 500. That makes it fit for ruling members out, not for choosing
  // one.
  return std::max(dx, dy);
}

}  // namespace

int mark_plane_members(yane_image& y, const pt3d* v, int n) {
  std::vector<pt2d> o;
  for (int i = 0; i < n; ++i) o.push_back({v[i].x, v[i].y});
  int marked = 0;
  auto line_in = [&](const double* p1, const double* p2) {
    const pt2d a{p1[0], p1[1]}, b{p2[0], p2[1]};
    pt2d t = a;
    // The ends are tried 8 mm inward, so a member that merely touches the outline with its tip is
    // not judged by the tip itself.
    pt_along(a, b, 8.0, t);
    if (in_outline(o, t)) return true;
    t = b;
    pt_along(b, a, 8.0, t);
    if (in_outline(o, t)) return true;
    double len = 0;
    pt_dist(a, b, len);
    // Catches members that cross the plane with both ends outside; a 5000 mm member is sampled
    // every 50 mm.
    for (int k = 1; k <= 99; ++k) {
      t = a;
      pt_along(a, b, len * k / 100, t);
      if (in_outline(o, t)) return true;
    }
    return false;
  };
  for (int i = 0; i < n_beams(y); ++i) {
    // Written for members outside too, so marks left from the previous plane are cleared.
    y.beams[i].in_plane = line_in(y.beams[i].p1, y.beams[i].p2) ? 1 : 0;
    marked += y.beams[i].in_plane;
  }
  for (int i = 0; i < n_lines(y); ++i) {
    const bool in = line_in(y.lines[i].p1, y.lines[i].p2);
    in_plane_of(y.lines[i]) = in ? 1 : 0;
    marked += in;
  }
  for (int i = 0; i < n_struts(y); ++i) {
    const bool in = in_outline(o, as_pt2(y.struts[i].pos));
    in_plane_of(y.struts[i]) = in ? 1 : 0;
    marked += in;
  }
  return marked;
}

void clip_line_to_plane(const pt3d& a, const pt3d& b, const pt3d* v, int n, pt3d& oa, pt3d& ob) {
  oa = a;
  ob = b;
  std::vector<pt2d> o;
  for (int i = 0; i < n; ++i) o.push_back({v[i].x, v[i].y});
  const bool a_in = in_outline(o, {a.x, a.y}), b_in = in_outline(o, {b.x, b.y});
  // With both ends inside the line is kept whole, even if it leaves a concave outline in between.
  if (a_in && b_in) return;
  std::vector<pt2d> hits;
  for (int i = 0; i < n; ++i) {
    pt2d x{};
    if (line_cross({a.x, a.y}, {b.x, b.y}, o[i], o[(i + 1) % n], x) == 0) hits.push_back(x);
  }
  double len = 0;
  pt_dist({a.x, a.y}, {b.x, b.y}, len);
  auto nearest = [&](const pt3d& end, pt3d& out) {
    // With no crossing found, the end keeps its original position.
    double best = 9000000;
    for (const pt2d& h : hits) {
      double d = 0;
      pt_dist({end.x, end.y}, h, d);
      if (d < best) {
        best = d;
        double da = 0;
        pt_dist({a.x, a.y}, h, da);
        out = {h.x, h.y, len <= 0.0001 ? a.z : a.z + (b.z - a.z) * da / len};
      }
    }
  };
  if (!a_in) nearest(a, oa);
  if (!b_in) nearest(b, ob);
}

int member_subsegs(zone_ctx& ctx, int storey, const pt3d& a, const pt3d& b, int own_kind, int own_index) {
  std::vector<pt3d> chain;
  // The member itself is left out, since it would otherwise be crossed with itself. Two crossings
  // give sub-segments 0, 1 and 2 in order from a to b, and ctx.sub is an index into this list.
  line_split_points(4, *ctx.y, storey, a, b, chain, own_kind, own_index);
  ctx.subsegs.clear();
  for (size_t i = 0; i + 1 < chain.size(); ++i) ctx.subsegs.push_back({chain[i], chain[i + 1]});
  return static_cast<int>(ctx.subsegs.size());
}

int nearest_subseg(const zone_ctx& ctx, const pt2d& p, int dir, double limit) {
  if (ctx.subsegs.size() < 2) return 0;
  double best = 1000000;
  int answer = 0;
  for (size_t i = 0; i < ctx.subsegs.size(); ++i) {
    const pt2d a{ctx.subsegs[i].a.x, ctx.subsegs[i].a.y}, b{ctx.subsegs[i].b.x, ctx.subsegs[i].b.y};
    double d = 0;
    pt_seg_dist(a, b, p, d);
    // Strict, so the first of equally near sub-segments wins. It also skips the axis test safely
    // in practice, as the distance along an axis is not shorter than the straight one.
    if (!(d < best)) continue;
    if (dir == 0 || d < limit) {
      best = d;
      answer = static_cast<int>(i);
    } else {
      double e = 0;
      if (axis_distance(p, dir, a, b, e) && e < best) {
        best = e;
        answer = static_cast<int>(i);
      }
    }
  }
  return answer;
}

// The members of ctx's image that a point's load may go to, as receiving_member weighs them.
void take_members(const zone_ctx& ctx) {
  const yane_image& y = *ctx.y;
  ctx.beams.clear();
  ctx.lines.clear();
  ctx.struts.clear();
  for (int i = 0; i < n_beams(y); ++i)
    if (y.beams[i].in_plane == 1)
      ctx.beams.push_back({{y.beams[i].p1[0], y.beams[i].p1[1]}, {y.beams[i].p2[0], y.beams[i].p2[1]}, i});
  for (int i = 0; i < n_struts(y); ++i)
    if (i16_read(y.struts[i].res_66 + 2) == 1) ctx.struts.push_back({as_pt2(y.struts[i].pos), i});
  for (int i = 0; i < n_lines(y); ++i)
    if (i16_read(y.lines[i].res_90 + 2) == 1)
      ctx.lines.push_back({{y.lines[i].p1[0], y.lines[i].p1[1]}, {y.lines[i].p2[0], y.lines[i].p2[1]}, i});
  ctx.members_known = true;
}

// Returns the index of the member taking the load at p, with its kind, or -1 and kind 0 for none.
// Beams are weighed first, then struts, then support lines. Closer than `limit` the straight
// distance counts even when a direction is set; beyond it the distance along the axis does.
int receiving_member(const zone_ctx& ctx, const pt2d& p, int& kind, bool inside_test, int dir, double limit) {
  kind = 0;
  if (inside_test && !in_outline(ctx.outline, p)) return -1;
  if (!ctx.members_known) take_members(ctx);
  int answer = -1;
  double best = 1000000, best_key = -1000000;
  auto line_member = [&](const pt2d& a, const pt2d& b, int i, int k) {
    // A member whose box is farther than the best distance and its tolerance (by a margin far
    // above rounding) cannot be nearer: its distance is not worked out.
    if (box_distance(a, b, p) > best + 0.002) return;
    double d = 0, key = 0;
    pt_seg_line_dist(a, b, p, d, key);
    // Clearly nearer wins outright; within about 0.001 mm the larger key decides, and equal keys
    // go to the later member. Against a best of 500, a distance of 499.99 wins with any key, but
    // 500.0005 needs a key at least as large.
    if (!(d < best + 0.001 && (d <= best - 0.0010001 || key >= best_key))) return;
    if (dir == 0 || d < limit) {
      best = d;
    } else {
      double e = 0;
      if (!axis_distance(p, dir, a, b, e) || !(e < best)) return;
      best = e;
    }
    answer = i;
    kind = k;
    best_key = key;
  };
  for (const zone_ctx::line_member& m : ctx.beams) line_member(m.a, m.b, m.index, XFER_BEAM);
  // Struts compete only when no direction is set.
  if (dir == 0)
    for (const zone_ctx::point_member& m : ctx.struts) {
      double d = 0;
      pt_dist(m.at, p, d);
      if (d < best) {
        best = d;
        answer = m.index;
        kind = XFER_STRUT;
      }
    }
  for (const zone_ctx::line_member& m : ctx.lines) line_member(m.a, m.b, m.index, XFER_LINE);
  // The repeat runs with direction 0, which lets struts in and cannot recurse again.
  if (answer < 0 && dir != 0 && ctx.nearest_fallback) return receiving_member(ctx, p, kind, inside_test, 0, 0);
  return answer;
}

bool zone_owns(zone_ctx& ctx, const pt2d& p) {
  ++ctx.tests;
  int k = 0;
  if (receiving_member(ctx, p, k, true, ctx.dir, ctx.limit) != ctx.member || k != ctx.kind) return false;
  return ctx.kind == XFER_STRUT || nearest_subseg(ctx, p, ctx.dir, ctx.limit) == ctx.sub;
}

// Finds the next point about d beyond q, coming from p. An angle below -99.9999 runs straight to
// the end of the share, one near 0 searches all round q, and a positive one searches only that far
// to either side. Returns -1 when p and q coincide; in the two turning modes 1 means a border was
// found and 0 leaves out untouched.
int zone_step(zone_ctx& ctx, const pt2d& p, const pt2d& q, double d, pt2d& out, double angle) {
  double pq = 0;
  pt_dist(p, q, pq);
  if (pq <= 0) return -1;
  auto beyond = [&](double dist) {
    pt2d a = q;
    pt_along(p, q, pq + dist, a);
    return a;
  };
  pt2d a = beyond(d);
  const bool own0 = zone_owns(ctx, a);
  if (angle < -99.9999) {
    pt2d b = a;
    if (!own0) {
      bool found = false;
      for (int i = 1; i <= 60 && !found; ++i)
        for (double t : {3.0 * i, 360.0 - 3.0 * i}) {
          const pt2d c = turned(a, q, t);
          int k = 0;
          ++ctx.tests;
          // Only member and kind are compared here, so a point on another sub-segment of the same
          // member is accepted as well.
          if (receiving_member(ctx, c, k, true, ctx.dir, ctx.limit) == ctx.member && k == ctx.kind) {
            b = c;
            found = true;
            break;
          }
        }
      if (!found) return 0;
    }
    double bq = 0;
    pt_dist(q, b, bq);
    const pt2d u{(b.x - q.x) / bq, (b.y - q.y) / bq};
    bool stopped = false;
    // Strides shrink tenfold from 10000 to 0.01 mm, each round backing up to the last owned point.
    // A border 12345.678 mm ahead is approached as 10000, 12000, 12300 and so on to 12345.67.
    for (double l = 10000; l > 0.005; l *= 0.1) {
      stopped = false;
      for (int j = 1; j <= 19; ++j)
        if (!zone_owns(ctx, {b.x + u.x * j * l, b.y + u.y * j * l})) {
          b = {b.x + u.x * (j - 1) * l, b.y + u.y * (j - 1) * l};
          stopped = true;
          break;
        }
    }
    out = b;
    // Reflects the finest round only, as the flag is reset for each stride.
    return stopped ? 1 : 0;
  }
  double lo = 0, hi = 0;
  bool ref = own0;
  // Narrows lo..hi around the first angle whose ownership differs from ref, the ownership at lo.
  // The full search uses steps of 0.3, 0.03 and 0.003 degrees; the limited one, for an angle of 8,
  // uses 2, 0.5 and 0.125.
  auto refine = [&](double step, int rounds) {
    for (int r = 0; r < rounds; ++r, step /= (angle < 0.0001 ? 10 : 4))
      for (double t = lo; t <= hi + 1e-12; t += step)
        if (zone_owns(ctx, turned(a, q, t)) != ref) {
          lo = t - step;
          hi = t;
          break;
        }
  };
  if (angle < 0.0001) {
    bool found = false;
    for (int i = 1; i <= 60 && !found; ++i)
      for (int side = 0; side < 2; ++side) {
        const double t = side == 0 ? 3.0 * i : 360.0 - 3.0 * i;
        const bool own = zone_owns(ctx, turned(a, q, t));
        if (own == own0) continue;
        if (side == 0) {
          lo = t - 3;
          hi = t;
        } else {
          lo = t;
          hi = t + 3;
          // On this side lo is the newly tried angle, so ref must be its ownership: a change at i
          // = 4 brackets 348 to 351, whereas the other side brackets 9 to 12 with straight ahead's
          // ownership at lo.
          ref = own;
        }
        found = true;
        break;
      }
    if (!found) return 0;
    refine(0.3, 3);
    out = turned(a, q, (lo + hi) / 2);
    return 1;
  }
  for (;;) {
    // A border lies between the two extremes only if their ownership differs. Otherwise the step
    // is halved, 100, 50, 25 and so on, and the search gives up once a step under 0.5 mm has
    // failed too.
    if (zone_owns(ctx, turned(a, q, angle)) != zone_owns(ctx, turned(a, q, -angle))) break;
    if (d < 0.5) return 0;
    d /= 2;
    a = beyond(d);
  }
  lo = -angle;
  hi = angle;
  ref = zone_owns(ctx, turned(a, q, -angle));
  refine(angle / 4, 3);
  out = turned(a, q, (lo + hi) / 2);
  return 1;
}
