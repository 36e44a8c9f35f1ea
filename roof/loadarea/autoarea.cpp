/*
 * Traces the load area of each member lying in a roof plane and stores it as a load polygon the
 * member refers to. Plane by plane, the members are marked, clipped and cut into sub-segments;
 * walk follows the boundary of one zone by repeated zone_step calls, onto_plane tidies the trace,
 * and load_poly_store thins, lifts and files it. The tracing steps share one zone_ctx, so its
 * plane, member and sub-segment fields must be set before a walk starts. Struts are points and
 * start their walk in their own way.
 */
#include "roof/loadarea/autoarea.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/numerics/poly.h"
#include "common/recfile/recfile.h"
#include "roof/items/roof_items.h"
#include "roof/loadarea/split.h"
#include "roof/loadarea/zones.h"

namespace {

constexpr int kWalkPoints = 2560;
// Step lengths tried in turn. A shorter one is used only after a walk has taken kWalkPoints points
// without closing; a failed zone_step for the next point ends the whole walk at once.
constexpr double kSteps[4] = {10.0, 5.0, 3.0, 2.0};

double plan_dist(const pt2d& a, const pt2d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

struct walk_result {
  std::vector<pt3d> outline;
  bool closed = false;
};

// The walk along the zone's boundary from P and Q; seg (for members) bounds the step where
// the walk's line meets the sub-segment.
walk_result walk(zone_ctx& ctx, pt2d p, pt2d q, bool strut, const zone_ctx::seg* seg) {
  // The start may lie off the closed loop, so a new point is compared with several of the first
  // recorded points, not just with the very first.
  const int compared = strut ? 32 : 8;
  std::vector<pt2d> rec;
  walk_result r;
  auto unclosed = [&] {
    // Without a closing the first points are left out, so a member's trace of 8 points or fewer
    // gives an empty outline.
    for (size_t i = static_cast<size_t>(compared); i < rec.size(); ++i) r.outline.push_back({rec[i].x, rec[i].y, 0});
    return r;
  };
  for (double l : kSteps) {
    rec.clear();
    int count = 0;
    for (;;) {
      rec.push_back(q);
      pt2d t{};
      if (zone_step(ctx, p, q, l, t, 0) != 1) return unclosed();
      double step = l;
      if (!strut && seg) {
        pt2d x{};
        if (line_cross(p, q, {seg->a.x, seg->a.y}, {seg->b.x, seg->b.y}, x) == 2) {
          const double e = plan_dist(x, q);
          if (e > 0.5 && e < l) step = e;
        }
      }
      // Straight on while the boundary keeps within 1 degree (bounded: each pass moves on).
      for (int guard = 0; guard < 100000; ++guard) {
        pt2d t2{};
        if (zone_step(ctx, q, t, step, t2, 1.0) != 1) break;
        t = t2;
      }
      p = q;
      q = t;
      const int upto = std::min(compared - 1, count);
      for (int k = 0; k <= upto; ++k)
        if (plan_dist(q, rec[static_cast<size_t>(k)]) < 2.0) {
          // The loop starts at the point met again: a return to within 2 of rec[3] when count is
          // 40 gives rec[3] to rec[40], and the three lead-in points are dropped.
          for (int i = k; i <= count; ++i) r.outline.push_back({rec[static_cast<size_t>(i)].x, rec[static_cast<size_t>(i)].y, 0});
          r.closed = true;
          return r;
        }
      if (++count >= kWalkPoints) break;
    }
  }
  return unclosed();
}

pt2d along(const pt3d& from, const pt3d& to, double d) {
  pt2d out{from.x, from.y};
  pt_along({from.x, from.y}, {to.x, to.y}, d, out);
  return out;
}

// The zone test counts a 5 mm border round the plane, so a traced outline runs up to 5 mm
// outside the plane's edges: beyond the eaves, and over a hip or valley into the neighbouring
// plane's zones. Each traced point outside the plane but within kOnto of its outline is moved
// onto the outline's nearest point, so that the zones end on the plane's edges (their areas add
// up to the plane's) and every point lies on the plane, where the store finds its height.
constexpr double kOnto = 10.0;
constexpr double kFlat = 0.05;  // mm off the line through its neighbours

// Counts the edges crossed by a ray to the right, then rules out points on an edge, where that
// count may fall either way. An edge with both ends at one height fails the first test, so the
// division never sees a zero.
bool strictly_outside(const std::vector<pt2d>& o, const pt2d& q) {
  bool in = false;
  for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
    const pt2d& a = o[i];
    const pt2d& b = o[j];
    if ((a.y > q.y) != (b.y > q.y) && q.x < a.x + (q.y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
  }
  if (in) return false;
  for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
    double d = 0;
    pt_seg_dist(o[j], o[i], q, d);
    if (d < 1e-9) return false;  // on an edge
  }
  return true;
}

void onto_plane(std::vector<pt3d>& pts, const std::vector<pt2d>& o) {
  if (o.size() < 3) return;
  for (pt3d& p : pts) {
    const pt2d q{p.x, p.y};
    if (!strictly_outside(o, q)) continue;
    // Starting from kOnto means only nearer edges count: a point 5 mm outside moves onto the
    // outline, one 12 mm outside stays where it is.
    double best = kOnto;
    pt2d at = q;
    for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
      const pt2d& a = o[j];
      const pt2d& b = o[i];
      const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
      double t = len2 > 0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2 : 0;
      t = std::clamp(t, 0.0, 1.0);
      const pt2d f{a.x + t * dx, a.y + t * dy};
      const double d = plan_dist(f, q);
      if (d < best) {
        best = d;
        at = f;
      }
    }
    p.x = at.x;
    p.y = at.y;
  }
  // Points that met at one place (round a corner) kept once, and points on the straight line
  // between their neighbours left out.
  std::vector<pt3d> kept;
  for (const pt3d& p : pts)
    if (kept.empty() || plan_dist({p.x, p.y}, {kept.back().x, kept.back().y}) > 1e-6) kept.push_back(p);
  while (kept.size() > 1 && plan_dist({kept.front().x, kept.front().y}, {kept.back().x, kept.back().y}) <= 1e-6)
    kept.pop_back();
  for (size_t i = 0; kept.size() > 3 && i < kept.size();) {
    const pt3d& a = kept[(i + kept.size() - 1) % kept.size()];
    const pt3d& b = kept[(i + 1) % kept.size()];
    double d = 0;
    if (pt_seg_dist({a.x, a.y}, {b.x, b.y}, {kept[i].x, kept[i].y}, d) == 0 && d < kFlat) {
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
      // With a point gone, the one before it has a new neighbour, so it is tested again.
      i = i == 0 ? 0 : i - 1;
    } else {
      ++i;
    }
  }
  start_at_widest_corner(kept);
  pts = std::move(kept);
}

}  // namespace

// Turns the ring so that it begins with the three successive points spanning the largest triangle;
// w is twice that triangle's area. The cyclic order stays the same, the first wins a tie, and
// fewer than three points are left alone.
void start_at_widest_corner(std::vector<pt3d>& pts) {
  size_t start = 0;
  double widest = -1;
  for (size_t i = 0; pts.size() >= 3 && i < pts.size(); ++i) {
    const pt3d& a = pts[i];
    const pt3d& b = pts[(i + 1) % pts.size()];
    const pt3d& c = pts[(i + 2) % pts.size()];
    const double w = std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    if (w > widest) {
      widest = w;
      start = i;
    }
  }
  std::rotate(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(start), pts.end());
}

// Finds the height by a vertical line through (x, y). The given plane is asked first, then the
// others in order, and v.z keeps its value when none is hit.
void lift_onto_planes(const yane_image& y, int plane, pt3d& v) {
  auto height = [&](int k) {
    if (k < 0 || k >= n_planes(y) || plane_vertices(y.planes[k]) < 3) return false;
    pt3d x{};
    const int r = line_hits_poly3d(vertices(y.planes[k]), {v.x, v.y, -1000000}, {v.x, v.y, 1000000},
                                   plane_vertices(y.planes[k]), x);
    if (r < 1 || r > 3) return false;
    v.z = x.z;
    return true;
  };
  if (height(plane)) return;
  for (int k = 0; k < n_planes(y); ++k)
    if (k != plane && height(k)) return;
}

// Works only when n has reached the array limit. p needs room for n + 1 points, since each pass
// writes a copy of the first point at p[n]. The result may still be at or over the limit, so the
// caller repeats the call.
int poly_thin(int n, pt3d* p) {
  if (n < YANE_POLY_VERTICES) return n;
  double xmin = 1000000, xmax = -1000000, ymin = 1000000, ymax = -1000000;
  for (int i = 0; i < n; ++i) {
    xmin = std::fmin(xmin, p[i].x);
    xmax = std::fmax(xmax, p[i].x);
    ymin = std::fmin(ymin, p[i].y);
    ymax = std::fmax(ymax, p[i].y);
  }
  const double size = std::fmax(xmax - xmin, ymax - ymin);
  auto len = [&](int a, int b) { return std::hypot(p[a].x - p[b].x, p[a].y - p[b].y); };
  auto pass = [&](double t) {
    bool removed = false;
    p[n] = p[0];
    for (int i = 0; i < n - 2; ++i) {
      if (len(i, i + 1) <= t && len(i + 1, i + 2) <= t && len(i + 2, i + 3) <= t) {
        // Three short sides in a row: the middle one shrinks to its midpoint, which saves a
        // vertex. With i = 4, points 5 and 6 become one and those from 7 on move down.
        p[i + 1] = {(p[i + 1].x + p[i + 2].x) / 2, (p[i + 1].y + p[i + 2].y) / 2, (p[i + 1].z + p[i + 2].z) / 2};
        std::memmove(&p[i + 2], &p[i + 3], sizeof(pt3d) * static_cast<size_t>(n - 1 - (i + 2)));
        --n;
        ++i;
        removed = true;
      }
    }
    return removed;
  };
  // For a box 10000 wide the side limit is 300, and 600 is tried only when the first pass removed
  // nothing.
  if (!pass(0.03 * size)) pass(0.06 * size);
  return n;
}

// Returns 0 when stored, -3 for fewer than three points, -1 for an unknown kind, -2 for an area
// under 100 and -4 when no slot is left. The slot is taken after the other checks, so a refused
// outline changes nothing in the block.
int load_poly_store(yane_image& y, int kind, int index, int plane, int slist, std::vector<pt3d> pts) {
  int n = static_cast<int>(pts.size());
  if (n < 3) return -3;
  if (kind < XFER_BEAM || kind > XFER_LINE) return -1;
  pts.push_back(pts[0]);  // room for the thinning's copy
  for (int round = 0; round < 4 && n >= YANE_POLY_VERTICES; ++round) n = poly_thin(n, pts.data());
  double t = 0, a = 0;
  poly_true_area(n, pts.data(), t, a);
  if (a < 100.0) return -2;
  const int slot = roof_add_poly(y);
  if (slot < 0) return -4;
  if (n > YANE_POLY_VERTICES) n = YANE_POLY_VERTICES;
  yane_poly& poly = y.polys[slot];
  for (int i = 0; i < n; ++i) {
    pt3d v = pts[static_cast<size_t>(i)];
    lift_onto_planes(y, plane, v);
    set_pt(poly.v[i], v);
  }
  poly.slist = static_cast<int16_t>(slist);
  poly.n = static_cast<int16_t>(n);
  poly.target = static_cast<int16_t>(kind);
  if (index >= 0) {
    int16_t* ids = kind == XFER_BEAM   ? (index < n_beams(y) ? load_ids(y.beams[index]) : nullptr)
                   : kind == XFER_STRUT ? (index < n_struts(y) ? load_ids(y.struts[index]) : nullptr)
                                        : (index < n_lines(y) ? load_ids(y.lines[index]) : nullptr);
    int j = 0;
    while (ids && j < ROOF_LOAD_IDS && ids[j] != 0) ++j;
    if (ids && j < ROOF_LOAD_IDS)
      ids[j] = static_cast<int16_t>(slot + 1);
    else
      poly.target = 0;  // the member holds 20 polygons: this one is stored without a member
  }
  return 0;
}

void clear_load_polygons(yane_image& y) {
  for (int i = 0; i < n_beams(y); ++i) std::memset(load_ids(y.beams[i]), 0, sizeof(int16_t) * ROOF_LOAD_IDS);
  for (int i = 0; i < n_struts(y); ++i) std::memset(load_ids(y.struts[i]), 0, sizeof(int16_t) * ROOF_LOAD_IDS);
  for (int i = 0; i < n_lines(y); ++i) std::memset(load_ids(y.lines[i]), 0, sizeof(int16_t) * ROOF_LOAD_IDS);
  // The slots go with the count; nothing refers to them any more.
  std::memset(static_cast<void*>(y.polys), 0, sizeof(yane_poly) * static_cast<size_t>(n_polys(y)));
  // Last, because n_polys reads this count to size the clearing above.
  y.poly_count = 0;
}

auto_report auto_load_areas_storey(yane_image& y, int storey, const auto_options& o,
                                   const std::function<slist_info(int)>& slist,
                                   const std::function<void(const std::vector<pt3d>&)>& outline,
                                   const std::function<void()>& progress) {
  auto_report rep;
  if (o.clear_existing) clear_load_polygons(y);
  zone_ctx ctx;
  ctx.y = &y;
  ctx.nearest_fallback = o.nearest_fallback;
  auto store = [&](const walk_result& w, int kind, int index, int plane) {
    if (!w.closed) {
      ++rep.unclosed;
      comp_logf("roof program: storey %d, plane %d: the load area of %s %d did not close within %d points\n",
                storey + 1, plane + 1, kind == XFER_BEAM ? "roof beam" : kind == XFER_LINE ? "support line" : "strut",
                index + 1, kWalkPoints);
    }
    // An unclosed trace is logged and counted, yet still stored if it has enough points and area.
    std::vector<pt3d> pts = w.outline;
    onto_plane(pts, ctx.outline);
    if (outline && !pts.empty()) outline(pts);
    if (load_poly_store(y, kind, index, plane, y.planes[plane].slist, pts) == 0) ++rep.polygons;
  };
  for (int pl = 0; pl < n_planes(y); ++pl) {
    if (progress) progress();
    const int nv = plane_vertices(y.planes[pl]);
    const pt3d* v = vertices(y.planes[pl]);
    mark_plane_members(y, v, nv);
    // The marks were just set for this plane, so what the context knew of the last plane's members
    // no longer holds.
    ctx.members_known = false;
    ctx.outline.clear();
    for (int k = 0; k < nv; ++k) ctx.outline.push_back({v[k].x, v[k].y});
    ctx.dir = 0;
    ctx.limit = 0;
    const int sl = y.planes[pl].slist;
    if (sl > 0 && slist) {
      const slist_info info = slist(sl);
      if (o.use_direction) ctx.dir = info.dir;
      if (o.use_pitch) ctx.limit = info.pitch * 0.5;
    }
    auto member = [&](int kind, int i, const double* p1, const double* p2) {
      pt3d a, b;
      clip_line_to_plane(as_pt(p1), as_pt(p2), v, nv, a, b);
      member_subsegs(ctx, storey, a, b, kind, i);
      ctx.member = i;
      ctx.kind = kind;
      const std::vector<zone_ctx::seg> subs = ctx.subsegs;
      for (size_t s = 0; s < subs.size(); ++s) {
        const zone_ctx::seg& sg = subs[s];
        ctx.sub = static_cast<int>(s);
        pt2d found{};
        const pt2d S{sg.a.x, sg.a.y}, E{sg.b.x, sg.b.y};
        // The first try arrives at S along the member's own line, from 1000 before it; the second
        // does the same at E from the other side.
        pt2d p = along(sg.a, sg.b, -1000), q = S;
        if (zone_step(ctx, p, q, 10.0, found, 0) == 1) {
          store(walk(ctx, p, q, false, &sg), kind, i, pl);
          continue;
        }
        p = along(sg.b, sg.a, -1000);
        q = E;
        if (zone_step(ctx, p, q, 10.0, found, 0) == 1) {
          store(walk(ctx, p, q, false, &sg), kind, i, pl);
          continue;
        }
        // Neither end gave a step. This search runs with sub-segment 0 set, still arriving at E,
        // and the real index is put back before the walk, which goes from E to the point found.
        ctx.sub = 0;
        const int got = zone_step(ctx, p, q, 10.0, found, -100);
        ctx.sub = static_cast<int>(s);
        if (got != 1) continue;
        store(walk(ctx, E, found, false, &sg), kind, i, pl);
      }
    };
    for (int i = 0; i < n_beams(y); ++i)
      if (y.beams[i].in_plane == 1) member(XFER_BEAM, i, y.beams[i].p1, y.beams[i].p2);
    for (int i = 0; i < n_lines(y); ++i)
      if (i16_read(y.lines[i].res_90 + 2) == 1) member(XFER_LINE, i, y.lines[i].p1, y.lines[i].p2);
    for (int i = 0; i < n_struts(y); ++i) {
      if (i16_read(y.struts[i].res_66 + 2) != 1) continue;
      ctx.member = i;
      ctx.kind = XFER_STRUT;
      ctx.subsegs.clear();
      const pt2d S = as_pt2(y.struts[i].pos);
      pt2d found{}, unused{};
      // A strut has no direction of its own, so the search comes in from 1000 to the left. The
      // second call only checks that a walk through the found point can start.
      if (zone_step(ctx, {S.x - 1000, S.y}, S, 10.0, found, -100) != 1) continue;
      if (zone_step(ctx, S, found, 10.0, unused, 0) != 1) continue;
      store(walk(ctx, S, found, true, nullptr), XFER_STRUT, i, pl);
    }
  }
  rep.tests = ctx.tests;
  return rep;
}

auto_report auto_load_areas(yane_image* blocks, int storeys, int current, const auto_options& o,
                            const std::function<slist_info(int)>& slist,
                            const std::function<void(const std::vector<pt3d>&)>& outline,
                            const std::function<void()>& progress) {
  auto_report all;
  auto one = [&](int f) {
    const auto_report r = auto_load_areas_storey(blocks[f], f, o, slist, outline, progress);
    all.polygons += r.polygons;
    all.unclosed += r.unclosed;
    all.tests += r.tests;
  };
  if (o.all_storeys) {
    // With storeys = 3 the blocks 0 to 3 are run, four in all, and never one beyond the last
    // block.
    for (int f = 0; f <= storeys && f < ROOF_STOREYS; ++f) one(f);
  } else if (current >= 0 && current < ROOF_STOREYS) {
    one(current);
  }
  return all;
}
