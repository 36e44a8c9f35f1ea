/*
 * Divides a floor polygon into the shares of its loaded edges and hands back the polygon of one
 * edge. area_partition fills the global g_state: mode 0 collapses the outline edge by edge towards
 * ridge lines, the other modes cut half-spacing strips along edges parallel to the span and halve
 * the distances between the remaining edges. Both constructions finish in split_segments, which
 * cuts the lines at their crossings so that they can be walked as a network. edge_area_poly reads
 * that state, so it needs a preceding area_partition call for the same outline and entry, and the
 * next such call replaces the result.
 */
#include "common/memload/partition.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/recfile/recfile.h"
#include "platform/plat_text.h"

namespace {

constexpr double kPointTol = 0.02;  // two points are one within this in x and in y
constexpr double kRadDeg = 57.29577951308232;

ap_state g_state;

// Direction in degrees in [0, 360). A zero vector gives 0, so a degenerate edge still has a
// defined direction.
double dir_angle(double dx, double dy) {
  if (dx == 0 && dy == 0) return 0;
  double a = std::atan2(dy, dx) * kRadDeg;
  if (a < 0) a += 360;
  // A tiny negative angle plus 360 can round to exactly 360, which has to read as 0.
  if (a >= 360) a -= 360;
  return a;
}

// The test is strict and per axis, and it is not transitive: x = 0, 0.015 and 0.03 match from one
// to the next, but the outer two do not.
bool same_point(const pt2d& p, const pt2d& q) {
  return std::fabs(p.x - q.x) < kPointTol && std::fabs(p.y - q.y) < kPointTol;
}

double dist(const pt2d& a, const pt2d& b) { return std::hypot(a.x - b.x, a.y - b.y); }
double dist_sq(const pt2d& a, const pt2d& b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}
pt2d mid(const pt2d& a, const pt2d& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Unit-normal line A x + B y + C = 0 through a and b; false when they are closer than the
// point tolerance.
bool line_coef(const pt2d& a, const pt2d& b, double& A, double& B, double& C) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  // The squared length is compared with 0.02, so the shortest usable line is about 0.14 long.
  if (dx * dx + dy * dy < kPointTol) return false;
  const double l = std::sqrt(dx * dx + dy * dy);
  A = -dy / l;
  B = dx / l;
  C = (b.x * a.y - a.x * b.y) / l;
  return true;
}

// Compares the detour through x with the direct length. A point on the line but beyond an end by e
// adds 2e, so an overshoot below 0.01 still counts as on the segment.
bool on_seg(const pt2d& p, const pt2d& q, const pt2d& x) {
  return std::fabs(dist(p, q) - (dist(p, x) + dist(x, q))) < kPointTol;
}

// Crossing of the lines a1a2 and b1b2: -2 / -1 when the first / second is too short, 4
// parallel (x untouched); else 0 on both segments, 1 on the first only, 2 on the second
// only, 3 on neither.
int line_cross2(const pt2d& a1, const pt2d& a2, const pt2d& b1, const pt2d& b2, pt2d& x) {
  double A1, B1, C1, A2, B2, C2;
  if (!line_coef(a1, a2, A1, B1, C1)) return -2;
  if (!line_coef(b1, b2, A2, B2, C2)) return -1;
  const double det = A1 * B2 - A2 * B1;
  // The normals have unit length, so det is the sine of the angle between the lines; below 0.02,
  // about 1.1 degrees, they count as parallel.
  if (std::fabs(det) < kPointTol) return 4;
  x = {(B1 * C2 - B2 * C1) / det, (A2 * C1 - A1 * C2) / det};
  const bool on1 = on_seg(a1, a2, x), on2 = on_seg(b1, b2, x);
  if (on1 && on2) return 0;
  if (on1) return 1;
  if (on2) return 2;
  return 3;
}

// The first link of the chain that the ray crosses (a zero-length link counts, without a
// point): 0, else 4.
int chain_cross(const std::vector<pt2d>& chain, const pt2d& r1, const pt2d& r2, pt2d& x) {
  // A result below 2 means that the crossing lies on the link itself. The ray is taken as an
  // endless line, because code 1 is accepted although the point is off r1r2.
  for (size_t k = 0; k + 1 < chain.size(); ++k)
    if (line_cross2(chain[k], chain[k + 1], r1, r2, x) < 2) return 0;
  return 4;
}

// Nearest edges after and before i that are not done, going round the ring. When no other edge is
// left both come back as i, which callers must test before using them as neighbours.
void live_neighbours(int i, int n, const uint8_t* done, int& next, int& prev) {
  next = prev = i;
  for (int s = 1; s <= n; ++s) {
    next = (i + s) % n;
    if (!done[next]) break;
  }
  for (int s = 1; s <= n; ++s) {
    prev = ((i - s) % n + n) % n;
    if (!done[prev]) break;
  }
}

// 1 for a counter-clockwise ring, 0 for a clockwise one or fewer than three points. A
// counter-clockwise square sums to 4 x 90 = 360, below 4 x 180 = 720; walked clockwise it sums to
// 4 x 270 = 1080.
int orientation_of(const pt2d* p, int n) {
  if (n < 3) return 0;
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += vertex_angle(p[i], p[(i + 1) % n], p[(i + 2) % n]);
  return n * 180.0 > sum ? 1 : 0;
}

// 0 outside, 1 inside, 2 on an edge, 3 at a vertex.
int pt_in_poly(int n, const pt2d* p, const pt2d& q) {
  for (int i = 0; i < n; ++i)
    if (same_point(p[i], q)) return 3;
  double lo = p[0].x, hi = p[0].x;
  for (int i = 0; i < n; ++i) {
    const pt2d& a = p[i];
    const pt2d& b = p[(i + 1) % n];
    double d;
    const int r = pt_seg_dist(a, b, q, d);
    if (r == 0 && d < kPointTol) return 2;
    if (r != 0 && d < kPointTol) return 3;
    lo = std::min(lo, a.x);
    hi = std::max(hi, a.x);
  }
  // The ray ends lie 10 beyond the extreme x values, so both are outside the polygon whatever its
  // shape.
  const pt2d far_l{lo - 10, q.y}, far_r{hi + 10, q.y};
  auto count = [&](const pt2d& end) {
    int c = 0;
    for (int k = 0; k < n; ++k) {
      const pt2d& a = p[k];
      const pt2d& b = p[(k + 1) % n];
      pt2d x;
      if (line_cross2(q, end, a, b, x) != 0) continue;
      ++c;
      if (!same_point(x, b)) continue;
      // The ray's line passes through a vertex: count the chord to the next point off the
      // line, so that a crossing vertex sums odd and a touching one even.
      for (int s = 2; s < n + 1; ++s) {
        const pt2d& l = p[(k + s) % n];
        pt2d y;
        const int r = line_cross2(b, l, far_l, far_r, y);
        if (r == 4 || r < 0) continue;
        if (line_cross2(a, l, far_l, far_r, y) == 0) ++c;
        break;
      }
    }
    return c;
  };
  // The point is inside only when the counts to the right and to the left are both odd.
  if (count(far_r) % 2 == 0) return 0;
  return count(far_l) % 2 == 0 ? 0 : 1;
}

// The second point of a corner chain from chain[0] along the initial edge lines I and J.
pt2d bisector(const ap_seg& I, const ap_seg& J, const pt2d& c0, bool start_side) {
  pt2d x0;
  // Three cases: parallel edge lines give a line along the edge, or square to it when the two
  // edges join in a straight corner; edges that no longer touch give the line to the point where
  // their extensions meet; a real corner gives its angle bisector. For a square corner at the
  // start of an edge heading 0 degrees the bisector points to 0 + 90 / 2 = 45.
  const int r = line_cross2(I.a, I.b, J.a, J.b, x0);
  double phi;
  if (r == 4 || r < 0) {
    if (start_side)
      phi = dir_angle(I.b.x - I.a.x, I.b.y - I.a.y) + (same_point(I.a, J.b) ? 90 : 0);
    else
      phi = dir_angle(I.a.x - I.b.x, I.a.y - I.b.y) - (same_point(I.b, J.a) ? 90 : 0);
  } else if (!same_point(c0, x0)) {
    return x0;
  } else if (start_side) {
    phi = dir_angle(I.b.x - I.a.x, I.b.y - I.a.y) + vertex_angle(J.a, x0, I.b) / 2;
  } else {
    phi = dir_angle(I.a.x - I.b.x, I.a.y - I.b.y) - vertex_angle(I.a, x0, J.b) / 2;
  }
  const double a = phi * kDegToRad;
  // The 1000 only fixes a direction, since the callers treat the result as an endless line.
  return {c0.x + 1000 * std::cos(a), c0.y + 1000 * std::sin(a)};
}

// Segments beyond AP_MAX_SEGS are dropped without a sign to the caller.
void add_seg(ap_state& st, const pt2d& a, const pt2d& b) {
  if (st.seg_count < AP_MAX_SEGS) st.segs[st.seg_count++] = {a, b};
}

// Splits every segment at its crossings with the others, then drops empty and repeated
// pieces.
void split_segments(ap_state& st) {
  // Pieces are collected apart from st.segs because every segment must be cut against the full
  // original set before that list is rewritten. The static buffer makes the function
  // non-reentrant.
  static ap_seg pieces[AP_MAX_PIECES];
  int np = 0;
  std::vector<pt2d> pts;
  for (int i = 0; i < st.seg_count; ++i) {
    const ap_seg& p = st.segs[i];
    pts.assign({p.a, p.b});
    for (int j = 0; j < st.seg_count && pts.size() < AP_MAX_SEG_POINTS; ++j) {
      if (j == i) continue;
      pt2d x;
      if (line_cross2(p.a, p.b, st.segs[j].a, st.segs[j].b, x) == 0) pts.push_back(x);
    }
    std::vector<pt2d> kept;
    // Of coinciding points only the last is kept, so a crossing at a segment's own end does not
    // produce an empty piece.
    for (size_t k = 0; k < pts.size(); ++k) {
      bool later = false;
      for (size_t m = k + 1; m < pts.size() && !later; ++m) later = same_point(pts[k], pts[m]);
      if (!later) kept.push_back(pts[k]);
    }
    // Ordering by distance from p.a makes consecutive points the ends of consecutive pieces.
    // Segments (0,0)-(10,0) and (5,-5)-(5,5) become four pieces that meet at (5,0).
    std::stable_sort(kept.begin(), kept.end(), [&](const pt2d& u, const pt2d& v) {
      return dist_sq(u, p.a) < dist_sq(v, p.a);
    });
    for (size_t k = 0; k + 1 < kept.size() && np < AP_MAX_PIECES; ++k)
      pieces[np++] = {kept[k], kept[k + 1]};
  }
  st.seg_count = 0;
  for (int k = 0; k < np; ++k) {
    const ap_seg& s = pieces[k];
    if (same_point(s.a, s.b)) continue;
    bool again = false;
    // Only the last of equal pieces survives, whichever way round it runs; neighbouring collapses
    // often add the same line twice.
    for (int m = k + 1; m < np && !again; ++m) {
      const ap_seg& t = pieces[m];
      if (same_point(t.a, t.b)) continue;
      again = (same_point(s.a, t.a) && same_point(s.b, t.b)) ||
              (same_point(s.a, t.b) && same_point(s.b, t.a));
    }
    if (!again) add_seg(st, s.a, s.b);
  }
}

// ---- two-way construction ----------------------------------------------------------------
struct two_way {
  two_way(ap_state& s, const pt2d* p, const uint8_t* nl, int count)
      : st(s), pts(p), no_load(nl), n(count) {}
  ap_state& st;
  const pt2d* pts;
  const uint8_t* no_load;
  int n;
  // ed keeps the original edges, which give the bisector directions. w holds the current edges,
  // whose ends move to the apexes, and w2 receives the moves of the running iteration.
  std::vector<ap_seg> ed, w, w2;
  // done2 is the copy of done written during an iteration. alive holds the done flags of the
  // previous attempt, so 0 marks an edge which that attempt left over.
  std::vector<uint8_t> done, done2, alive;
  // Number of edges not yet done; each place that sets a done2 flag must also lower it.
  int remaining = 0;

  bool loaded(int i) const { return !no_load[i]; }

  // Chain A (backwards from the start of edge i) or B (forwards from its end). When the
  // neighbour carries no load the chain follows the run of such edges (walked with the given
  // done flags) and nb is left on the run's last edge.
  std::vector<pt2d> chain(int i, int& nb, bool forwards, const std::vector<uint8_t>& dn) {
    std::vector<pt2d> c = {forwards ? w[i].b : w[i].a};
    // A loaded neighbour shares the floor with edge i, so the chain is just its first point and
    // one point on the dividing line.
    if (loaded(nb)) {
      c.push_back(bisector(ed[i], ed[nb], c[0], !forwards));
      return c;
    }
    for (int s = 0; s < n; ++s) {
      c.push_back(forwards ? w[nb].b : w[nb].a);
      const int k = forwards ? (nb + 1) % n : (nb - 1 + n) % n;
      if (dn[k] || loaded(k)) break;
      nb = k;
    }
    return c;
  }

  // Candidate distance and tie value of edge i; false when it is no candidate.
  std::vector<pt2d> apex;  // candidate apex of each edge in this iteration
  bool candidate(int i, bool no_cand, double& d, double& tie) {
    // The midpoint is the apex of an unloaded edge; for a loaded one it stands until a crossing is
    // found.
    apex[i] = mid(ed[i].a, ed[i].b);
    int next, prev;
    live_neighbours(i, n, done.data(), next, prev);
    if (prev == i || next == i) return false;
    if (!loaded(i)) {
      // An unloaded edge may vanish only after an iteration without candidates, and only between
      // two loaded neighbours. Its distance 0 then puts it ahead of the loaded ones.
      if (!(no_cand && loaded(next) && loaded(prev))) return false;
      d = 0;
      tie = dist(ed[i].a, ed[i].b);
      return true;
    }
    const bool both_free = !loaded(prev) && !loaded(next);
    const std::vector<pt2d> a = chain(i, prev, false, done);
    const std::vector<pt2d> b = chain(i, next, true, done);
    if (both_free) {
      // Chain B running round to the start of edge i means that all the other remaining edges are
      // unloaded, so edge i takes the whole rest of the floor.
      if (!same_point(b.back(), a[0])) return false;
      d = tie = 0;
      return true;
    }
    pt2d x;
    int r;
    // At most one chain can have more than two points here, as the case of two unloaded neighbours
    // has returned already. Without a long chain the two lines may meet beyond their drawn
    // lengths, so codes 1 to 3 are accepted as well.
    if (b.size() > 2)
      r = chain_cross(b, a[0], a[1], x);
    else if (a.size() > 2)
      r = chain_cross(a, b[0], b[1], x);
    else
      r = line_cross2(b[0], b[1], a[0], a[1], x);
    if (r == 4 || r < 0) return false;
    // An apex outside the original outline belongs to lines that diverge on the floor side.
    if (pt_in_poly(n, pts, x) == 0) return false;
    apex[i] = x;
    pt_line_foot(ed[i].a, ed[i].b, x, d);
    tie = std::min(dist_sq(x, a[0]), dist_sq(x, b[0]));
    return true;
  }

  // Absorbs the links of a chain until one meets the other chain's first line; returns the
  // edge where the fan attaches and the crossing x.
  int absorb(const std::vector<pt2d>& c, int first, bool forwards, const pt2d& r1,
             const pt2d& r2, pt2d& x) {
    int e = first;
    for (size_t k = 0; k + 1 < c.size(); ++k) {
      e = forwards ? (first + static_cast<int>(k)) % n : ((first - static_cast<int>(k)) % n + n) % n;
      pt2d y;
      const int r = line_cross2(c[k], c[k + 1], r1, r2, y);
      if (r < 0) {
        x = c[k];
        return e;
      }
      // The latest crossing is kept even when it misses the link, so x has a value if the chain
      // runs out.
      if (r != 4) x = y;
      if (r < 2) return e;
      // The link is passed over whole: it becomes a boundary of edge i's share and its edge leaves
      // the ring.
      add_seg(st, c[k], c[k + 1]);
      done2[e] = 1;
      --remaining;
    }
    return forwards ? (e + 1) % n : (e - 1 + n) % n;
  }

  void collapse(int i) {
    int next, prev;
    live_neighbours(i, n, done.data(), next, prev);
    pt2d x = mid(ed[i].a, ed[i].b);
    if (loaded(i)) {
      const bool both_free = !loaded(prev) && !loaded(next);
      const int first_b = next, first_a = prev;
      const std::vector<pt2d> a = chain(i, prev, false, done2);
      const std::vector<pt2d> b = chain(i, next, true, done2);
      if (both_free) {
        for (size_t k = 0; k + 1 < b.size(); ++k) {
          add_seg(st, b[k], b[k + 1]);
          done2[(first_b + k) % n] = 1;
          --remaining;
        }
        return;
      }
      if (b.size() > 2) {
        next = absorb(b, first_b, true, a[0], a[1], x);
      } else if (a.size() > 2) {
        prev = absorb(a, first_a, false, b[0], b[1], x);
      } else {
        line_cross2(b[0], b[1], a[0], a[1], x);
      }
    }
    // The neighbours now meet at x. This goes to w2 because other edges collapsing in the same
    // iteration still read the old ends from w.
    w2[prev].b = x;
    w2[next].a = x;
    add_seg(st, w[next].a, x);
    add_seg(st, w[prev].b, x);
    done2[i] = 1;
    --remaining;
  }

  // Two neighbouring edges that collapse in one iteration at different apexes (facing edges
  // whose wavefronts meet along a ridge) would leave the outline open between them: only the
  // shorter one collapses now, the longer one (the lower index of equal ones) in a later
  // iteration, from the vertex the shorter one leaves.
  bool waits(int i, const std::vector<uint8_t>& take) {
    int next, prev;
    live_neighbours(i, n, done.data(), next, prev);
    const double li = dist(w[i].a, w[i].b);
    for (int nb : {next, prev}) {
      if (nb == i || !take[nb] || same_point(apex[nb], apex[i])) continue;
      const double ln = dist(w[nb].a, w[nb].b);
      if (li > ln + kPointTol || (std::fabs(li - ln) <= kPointTol && i > nb)) return true;
    }
    return false;
  }

  // One attempt; true when it finished, false when a new attempt should start.
  bool attempt(int k) {
    std::fill(done.begin(), done.end(), 0);
    st.orientation = orientation_of(pts, n);
    for (int i = 0; i < n; ++i) ed[i] = w[i] = {pts[i], pts[(i + 1) % n]};
    remaining = n;
    // Each attempt starts afresh, so lines drawn by an abandoned attempt are discarded.
    st.seg_count = 0;
    bool no_cand = false;
    std::vector<double> d(n), tie(n);
    for (int iter = 1; remaining > 1 && iter <= 2 * n; ++iter) {
      int best = -1;
      for (int i = 0; i < n; ++i) {
        d[i] = -1;
        if (done[i] || !candidate(i, no_cand, d[i], tie[i])) {
          d[i] = -1;
          continue;
        }
        // The nearest apex wins, but distances less than 1.0 apart are decided by the smaller tie
        // value, so rounding does not set the order.
        if (best < 0 || d[i] <= d[best] - 1.0 ||
            (std::fabs(d[i] - d[best]) < 1.0 && tie[i] < tie[best]))
          best = i;
      }
      if (best < 0) {
        no_cand = true;
        continue;
      }
      no_cand = false;
      w2 = w;
      done2 = done;
      const double bd = d[best], bt = tie[best];
      std::vector<uint8_t> take(n, 0);
      for (int i = 0; i < n; ++i) {
        const bool tied = std::fabs(d[i] - bd) <= kPointTol && std::fabs(tie[i] - bt) <= kPointTol;
        // Edges matching the best one in distance and tie value collapse together. From the second
        // attempt on, any candidate that the last attempt left over is taken too, which changes
        // the order that got stuck.
        take[i] = d[i] >= 0 && (tied || (k >= 1 && !alive[i]));
      }
      // Stopping at one remaining edge is enough, since the lines of its neighbours already bound
      // it. In a square all four edges tie at the centre and three collapses finish the job.
      for (int i = 0; i < n && remaining >= 2; ++i)
        if (take[i] && !done2[i] && !waits(i, take)) collapse(i);
      w = w2;
      done = done2;
    }
    for (int i = 0; i < n; ++i)
      if (!done[i] && !loaded(i)) {
        add_seg(st, w[i].a, w[i].b);
        --remaining;
        break;
      }
    if (remaining <= 1) return true;
    // Three or more edges left means no closed division was reached, so the attempt is repeated
    // with its leftovers favoured. The fourth attempt, k = 3, is accepted as it stands.
    if (remaining >= 3 && k <= 2) {
      alive = done;
      return false;
    }
    // Two edges left usually face each other across a ridge. In a 4000 x 2000 rectangle the short
    // sides collapse to (1000,1000) and (3000,1000), and the current line of the first long side
    // is the ridge between them.
    for (int i = 0; i < n; ++i)
      if (!done[i]) {
        add_seg(st, w[i].a, w[i].b);
        break;
      }
    return true;
  }

  void run() {
    ed.resize(n);
    w.resize(n);
    done.assign(n, 0);
    alive.assign(n, 1);
    apex.assign(n, {});
    for (int k = 0; k < 4; ++k)
      if (attempt(k)) break;
    split_segments(st);
  }
};

// ---- one-way construction ----------------------------------------------------------------
void log_fail(const ap_edge& e, int i) {
  char line[256];
  std::snprintf(line, sizeof line,
                sj("自分  HSW=%d ZAI[%2d] x=%7.1f y=%7.1f ---- x=%7.1f y=%7.1f  角度=%7.2f\n"),
                e.no_load, i, e.p1.x, e.p1.y, e.p2.x, e.p2.y, e.dir);
  comp_log(line);
  comp_log(sj("＊　向かいの部材までの距離が４５５以下\n"));
}

void one_way(ap_state& st, const pt2d* pts, const uint8_t* no_load, int n) {
  const double th = st.span_dir, s = st.spacing;
  st.edge_count = n;
  ap_edge* E = st.edges;
  // Clears the counters and set flags of the previous floor. area_partition has already limited n
  // to AP_MAX_EDGES.
  std::memset(static_cast<void*>(E), 0, sizeof(ap_edge) * n);
  st.seg_count = 0;
  for (int i = 0; i < n; ++i) {
    E[i].p1 = pts[i];
    E[i].p2 = pts[(i + 1) % n];
    E[i].no_load = no_load[i] ? 1 : 0;
    E[i].dir = dir_angle(E[i].p2.x - E[i].p1.x, E[i].p2.y - E[i].p1.y);
  }
  for (int i = 0; i < n; ++i) {
    ap_edge& e = E[i];
    e.start_angle = vertex_angle(E[(i - 1 + n) % n].p1, e.p1, e.p2);
    e.end_angle = vertex_angle(e.p1, e.p2, E[(i + 1) % n].p2);
    // Edges joined by a corner within 0.5 degrees of straight share a run number, so a side split
    // at intermediate points is later treated as one.
    e.run = i == 0 ? 1
                   : static_cast<uint8_t>(std::fabs(180 - e.start_angle) < 0.5 ? E[i - 1].run
                                                                                 : E[i - 1].run + 1);
    // With a span direction of 90, edges heading between 80 and 100 or between 260 and 280 count
    // as parallel.
    e.parallel = e.dir < 180 ? std::fabs(e.dir - th) < 10 : std::fabs(e.dir - 180 - th) < 10;
  }
  for (int i = 0; i < n; ++i) {
    ap_edge& e = E[i];
    if (e.no_load) continue;
    const ap_edge& pe = E[(i - 1 + n) % n];
    const ap_edge& ne = E[(i + 1) % n];
    if (e.parallel) {
      pt2d o1, o2;
      // A strip is made only if the edge's midpoint, moved in by the full spacing, is still inside
      // the floor. Otherwise the edge is logged and keeps no lines.
      bool inside = seg_offset(e.p1, e.p2, -s, o1, o2) == 0 && pt_in_poly(n, pts, mid(o1, o2)) == 1;
      if (!inside) {
        log_fail(e, i);
        continue;
      }
      pt2d a, b;
      seg_offset(e.p1, e.p2, -s / 2, a, b);
      const double l = dist(e.p1, e.p2);
      // The strip is half the spacing deep, 227.5 for 455. Its end stays square to the edge beside
      // an unloaded neighbour or one of the same run; at another corner it is cut along the
      // half-angle line, so a square corner takes 227.5 off.
      pt2d q1 = a, q2 = b;
      if (pe.run != e.run && !pe.no_load) {
        if (s / 2 < l)
          line_angle_cross(a, b, e.p1, e.dir + e.start_angle / 2, q1);
        else
          q1 = b;
      }
      if (ne.run != e.run && !ne.no_load) {
        if (s / 2 < l)
          line_angle_cross(a, b, e.p2, e.dir - e.end_angle / 2, q2);
        else
          q2 = a;
      }
      pt2d x;
      if (line_cross(e.p1, q1, e.p2, q2, x) == 0) q1 = q2 = x;
      e.start_pt = q1;
      e.end_pt = q2;
      e.start_set = e.end_set = 1;
      continue;
    }
    // The other edges are visited in ring order from the end of e back to its start, so the
    // projected points are stored in the order in which the closing line needs them.
    for (int k = 1; k < n; ++k) {
      const int j = (i + k) % n;
      const ap_edge& o = E[j];
      if (o.run == e.run || o.parallel) continue;
      for (int end = 0; end < 2; ++end) {
        const pt2d ie = end == 0 ? e.p1 : e.p2;
        const pt2d je = end == 0 ? o.p1 : o.p2;
        pt2d t{}, t2{};
        const int r1 = line_angle_cross(o.p1, o.p2, ie, th, t);
        const int r2 = o.no_load ? -1 : line_angle_cross(e.p1, e.p2, je, th, t2);
        if (r1 == 0 || r1 == 2) {
          const double d1 = dist(t, o.p1), d2 = dist(t, o.p2), d3 = dist(t, ie);
          if (d1 < 0.5) t = o.p1;
          if (d2 < 0.5) t = o.p2;
          if (d3 < 0.5) t = ie;
          // At the corner shared with a neighbour, 90 degrees or more leaves nothing to halve for
          // this end. The continue also skips the projection of the neighbour's far end.
          if ((end == 0 && j == (i - 1 + n) % n && e.start_angle >= 90) ||
              (end == 1 && j == (i + 1) % n && e.end_angle >= 90))
            continue;
          if (d3 > 0.5 && (r1 == 0 || d1 < 0.5 || d2 < 0.5)) {
            // The floor between two loaded edges is shared at the halfway point; an unloaded edge
            // takes nothing, so the line runs right up to it.
            const pt2d v = o.no_load ? t : mid(ie, t);
            if (end == 0) {
              e.start_pt = v;
              ++e.start_set;
            } else {
              e.end_pt = v;
              ++e.end_set;
            }
          }
        }
        // A corner of the facing edge bends the halfway line, so its projection onto e adds a
        // point there. Hits at an end of e or at the corner itself are left out.
        if (r2 == 0 && !(dist(t2, e.p1) < 0.5) && !(dist(t2, e.p2) < 0.5) &&
            !(dist(t2, je) < 0.5) && e.proj_count < AP_MAX_PROJ)
          e.proj[e.proj_count++] = mid(je, t2);
      }
    }
  }
  for (int i = 0; i < n; ++i) {
    ap_edge& e = E[i];
    std::vector<pt2d> list;
    if (e.end_set) list.push_back(e.end_pt);
    for (int k = 0; k < e.proj_count; ++k) list.push_back(e.proj[k]);
    if (e.start_set) list.push_back(e.start_pt);
    for (size_t k = 0; k < list.size(); ++k)
      comp_logf("ans[%2d].x=%7.1f y=%7.1f\n", static_cast<int>(k), list[k].x, list[k].y);
    // stored runs as a ring: start, end, then the points from the end side back to the start side,
    // which edge_area_poly copies out unchanged.
    e.stored[0] = e.p1;
    e.stored[1] = e.p2;
    e.stored_count = 2;
    for (const pt2d& p : list)
      if (e.stored_count < AP_MAX_STORED) e.stored[e.stored_count++] = p;
    if (list.empty()) continue;
    // Only the inner boundary is added, from p2 round to p1. The outline edge itself is left out
    // because edge_area_poly starts from it.
    add_seg(st, e.p2, list[0]);
    for (size_t k = 1; k < list.size(); ++k) add_seg(st, list[k - 1], list[k]);
    add_seg(st, list.back(), e.p1);
  }
  split_segments(st);
}

void set_mode(ap_state& st, const slist_rec& entry) { st.mode = entry.span_dir; }

}  // namespace

ap_state& ap_state_get() { return g_state; }

void ap_state_reset() {
  g_state.mode = 0;
  g_state.span_dir = 0;
  g_state.spacing = 455;
  g_state.orientation = 0;
  g_state.edge_count = 0;
  g_state.seg_count = 0;
}

// Angle at b from the direction of c counter-clockwise to that of a, in [0, 360). It is the
// interior angle on a counter-clockwise ring, and 360 minus that on a clockwise one.
double vertex_angle(const pt2d& a, const pt2d& b, const pt2d& c) {
  double v = dir_angle(a.x - b.x, a.y - b.y) - dir_angle(c.x - b.x, c.y - b.y);
  if (v < 0) v += 360;
  return v;
}

int16_t area_partition(const pt2d* pts, const uint8_t* no_load, int n, const slist_rec& entry) {
  ap_state& st = g_state;
  set_mode(st, entry);
  // This return comes before seg_count is cleared, so the lines of the previous floor stay in the
  // state.
  if (n <= 0) return 0;
  st.seg_count = 0;
  if (n > AP_MAX_EDGES) {
    st.edge_count = 0;
    comp_logf("area_partition: %d points, more than %d; not partitioned\n", n, AP_MAX_EDGES);
    return 0;
  }
  st.orientation = orientation_of(pts, n);
  if (st.mode == 0) {
    two_way tw{st, pts, no_load, n};
    tw.run();
    return 0;
  }
  // Modes 1 and 2 fix the direction at 0 and 90; another nonzero mode uses the span_dir already in
  // the state.
  if (st.mode == 1) st.span_dir = 0;
  if (st.mode == 2) st.span_dir = 90;
  st.spacing = entry.joist_pitch != 0 ? entry.joist_pitch : 455;
  one_way(st, pts, no_load, n);
  return 0;
}

int16_t edge_area_poly(const pt2d edge[2], pt2d* out, int cap, const slist_rec& entry) {
  ap_state& st = g_state;
  set_mode(st, entry);
  if (st.mode != 0) {
    for (int k = 0; k < st.edge_count; ++k) {
      const ap_edge& e = st.edges[k];
      // Parallel edges have their polygon ready. The ends must match in the outline's direction; a
      // reversed edge falls through to the walk.
      if (!e.parallel || !same_point(e.p1, edge[0]) || !same_point(e.p2, edge[1])) continue;
      if (e.stored_count > cap) return -1;
      std::copy(e.stored, e.stored + e.stored_count, out);
      return static_cast<int16_t>(e.stored_count);
    }
  }
  if (cap < 2) return -1;
  // The walk keeps the floor on its left, so the edge of a clockwise outline is entered from its
  // end.
  out[0] = st.orientation == 1 ? edge[0] : edge[1];
  out[1] = st.orientation == 1 ? edge[1] : edge[0];
  std::vector<uint8_t> taken(st.seg_count, 0);
  pt2d prev = out[0], cur = out[1];
  int count = 2;
  for (int step = 0; step <= st.seg_count; ++step) {
    int best = -1;
    double best_angle = 0;
    pt2d best_far{};
    for (int k = 0; k < st.seg_count; ++k) {
      if (taken[k]) continue;
      const ap_seg& s = st.segs[k];
      const bool at_a = same_point(s.a, cur), at_b = same_point(s.b, cur);
      if (at_a == at_b) continue;
      const pt2d far = at_a ? s.b : s.a;
      const double ang = vertex_angle(prev, cur, far);
      // The smallest angle is the sharpest left turn, which keeps the walk on the smallest face
      // beside the edge. In a 2000 square, arriving at the centre from (2000,0), the line to (0,0)
      // gives 90 against 180 and 270, and the triangle closes.
      if (best < 0 || ang < best_angle) {
        best = k;
        best_angle = ang;
        best_far = far;
      }
    }
    if (best < 0) return -1;
    taken[best] = 1;
    // Back at the start the ring is complete; the start point is not repeated in out, so a
    // triangle returns 3. A dead end or a full buffer gives -1, with out partly filled.
    if (same_point(best_far, out[0])) return static_cast<int16_t>(count);
    if (count >= cap) return -1;
    out[count++] = best_far;
    prev = cur;
    cur = best_far;
  }
  return -1;
}
