/*
 * Cuts load polygons against a member's line and strip, measures sloped polygons, and hands
 * roof-beam end reactions down to what carries them. The cutting is done in plan with the member
 * along +x, so a crossing's x alone tells how far along the line it lies. poly_cut_strip answers
 * which ends of a strip may stay open, in the flag form poly_cut_vert takes. roof_beam_sweeps
 * changes the caller's load records in place: it looks up what is under both ends of a beam, moves
 * the reactions with roof_beam_transfer and clears the ends it has emptied.
 */
#include "common/memload/roofgeom.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/numerics/beamform.h"
#include "common/numerics/poly.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/yaned.h"
#include "common/memload/special.h"

namespace {

// Crossings of the polygon's edges, each lengthened by 20 mm at both ends, with the unbounded
// line of seg: points in x, edge indexes in e; the count.
int line_crossings(const pt2d seg[2], const pt2d* v, int n, pt2d* x, int* e) {
  // The lengthening lets a line through a vertex meet both edges there despite rounding, so
  // callers must be ready for more than two crossings. An edge gives at most one, so x and e need
  // room for n.
  int c = 0;
  for (int i = 0; i < n; ++i) {
    const pt2d& a = v[i];
    const pt2d& b = v[(i + 1) % n];
    pt2d a2, b2;
    if (pt_along(a, b, -20, a2) != 0 || pt_along(b, a, -20, b2) != 0) continue;
    pt2d at;
    const int r = line_cross(a2, b2, seg[0], seg[1], at);
    if (r == 0 || r == 1) {
      x[c] = at;
      e[c++] = i;
    }
  }
  return c;
}

}  // namespace

int poly_cut_line(const pt2d seg[2], pt2d* v, int n, int side) {
  if (n < 3 || n > kRoofPolyCap - 1) return n;
  pt2d x[kRoofPolyCap];
  int e[kRoofPolyCap];
  const int c = line_crossings(seg, v, n, x, e);
  if (c < 2) return side == 0 ? n : 0;
  int hi = 0, lo = 0;
  // Surplus crossings, from a vertex or a concave outline, are settled by taking the outermost two
  // by x. This needs seg to run along x.
  for (int k = 1; k < c; ++k) {
    if (x[k].x > x[hi].x) hi = k;
    if (x[k].x < x[lo].x) lo = k;
  }
  const int emax = e[hi], emin = e[lo];
  pt2d out[kRoofPolyCap];
  int m = 0;
  auto keep = [&](const pt2d& p) {
    // A point within 3 mm of the one before is dropped, so a cut through a vertex leaves no tiny
    // edge.
    if (m > 0 && std::hypot(p.x - out[m - 1].x, p.y - out[m - 1].y) < 3) return;
    if (m < kRoofPolyCap) out[m++] = p;
  };
  keep(x[lo]);
  keep(x[hi]);
  // Example: square (0,-500), (1000,-500), (1000,500), (0,500) cut by y = 0 gives emax 1 and emin
  // 3. Side 0 walks forward over vertices 2 and 3, the upper half; side 1 walks back over 1 and 0,
  // the lower half.
  if (side == 0) {
    for (int i = (emax + 1) % n;; i = (i + 1) % n) {
      keep(v[i]);
      if (i == emin) break;
    }
  } else {
    for (int i = emax;; i = (i + n - 1) % n) {
      if (i == emin) break;
      keep(v[i]);
    }
  }
  std::memcpy(v, out, sizeof(pt2d) * m);
  return m;
}

void member_strip(const pt2d* starts, const pt2d* ends, int count, int i, pt2d out[2]) {
  auto mid = [](const pt2d& a, const pt2d& b) { return pt2d{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
  // Example: members 0-1000 and 1200-2000 get strips 0-1100 and 1100-2000, so neighbouring strips
  // meet without a gap.
  out[0] = i == 0 ? starts[i] : mid(starts[i], ends[i - 1]);
  out[1] = i == count - 1 ? ends[i] : mid(ends[i], starts[i + 1]);
}

int poly_cut_strip(const pt2d* starts, const pt2d* ends, int count, int i, int n, const pt2d* v) {
  if (i < 0 || i >= count || n < 2 || n > kRoofPolyCap - 1) return -2;
  pt2d strip[2];
  member_strip(starts, ends, count, i, strip);
  pt2d x[kRoofPolyCap];
  int e[kRoofPolyCap];
  const int c = line_crossings(strip, v, n, x, e);
  if (c < 2) return -2;
  // A strip is overlapped when one crossing lies before its end and one after its start; mere
  // touching does not count.
  auto overlaps = [&](int k) {
    pt2d s[2];
    member_strip(starts, ends, count, k, s);
    bool below = false, above = false;
    for (int j = 0; j < c; ++j) {
      below = below || x[j].x < s[1].x;
      above = above || x[j].x > s[0].x;
    }
    return below && above;
  };
  if (!overlaps(i)) return -1;
  // Example: with strips 0-1100 and 1100-2000 and crossings at 200 and 1800, member 0 gets 1 and
  // member 1 gets 2. The shared boundary is cut for both, while the outer ends stay open.
  int r = 3;
  for (int k = 0; k < i; ++k)
    if (overlaps(k)) {
      r &= ~1;
      break;
    }
  for (int k = i + 1; k < count; ++k)
    if (overlaps(k)) {
      r &= ~2;
      break;
    }
  return r;
}

int poly_cut_vert(const pt2d seg[2], pt2d* v, int n, int flags) {
  // Just the x values are passed on, so seg has to lie along the x axis of the frame.
  return band_clip(seg[0].x, seg[1].x, 100000, flags, v, n);
}

int poly3_areas(int n, const pt3d* v, double& true_area, double& plan_area) {
  true_area = plan_area = 0;
  if (n < 3 || n > kRoofPolyCap) return 0;
  plan_area = poly_area_xy(n, v);
  pt3d p[kRoofPolyCap];
  std::memcpy(p, v, sizeof(pt3d) * n);
  const pt3d o = p[0];
  auto turn = [&](double deg, int mode, double c0, double c1) {
    for (int i = 0; i < n; ++i) pt_rotate3d(p[i], c0, c1, p[i], deg, mode);
  };
  // Vertices within 20 mm of the first in plan give no dependable direction and are passed over.
  // If none is farther away, nothing is turned and the true area equals the plan area.
  int k = 1;
  while (k < n && std::hypot(p[k].x - o.x, p[k].y - o.y) <= 20) ++k;
  if (k < n) {
    const double a = vec_angle(o.x, o.y, p[k].x, p[k].y);
    if (a > 0) turn(360 - a, 1, o.x, o.y);
    // The pitch is read from x alone, which is right because the turn before has laid this edge
    // along +x.
    if (std::fabs(p[k].z - o.z) > 3)
      turn(-std::atan2(p[k].z - o.z, p[k].x - o.x) * kRadToDeg, 2, o.x, o.z);
    // With the edge level, the first vertex still more than 3 mm off gives the roll that lays the
    // polygon flat. A slope rising 3000 over 4000 and 1000 wide then measures 5000000 mm2 instead
    // of 4000000 in plan.
    for (int j = 1; j < n; ++j)
      if (std::fabs(p[j].z - o.z) > 3) {
        turn(-std::atan2(p[j].z - o.z, p[j].y - o.y) * kRadToDeg, 3, o.y, o.z);
        break;
      }
  }
  true_area = poly_area_xy(n, p);
  for (int i = 0; i < n; ++i)
    if (std::fabs(p[i].z - o.z) > 6) return 1;
  return 0;
}

// ---- roof beams passing their end reactions on -------------------------------------------

namespace {

// Plan distance of p from the segment a-b.
double plan_seg_dist(const double a[3], const double b[3], const double p[3]) {
  double d = 0;
  pt_seg_dist({a[0], a[1]}, {b[0], b[1]}, {p[0], p[1]}, d);
  return d;
}
double plan_dist(const double a[3], const double p[3]) { return std::hypot(a[0] - p[0], a[1] - p[1]); }

// The three reactions (load kinds 0, 1, 2) at end e of a roof beam's record.
float* react(kjgw_rec& r, int k, int e) {
  float* kinds[3] = {r.YS_K, r.YS_J, r.S_S};
  return &kinds[k][e];
}
bool loaded(kjgw_rec& r) {
  // The negated range test makes a value that is not a number count as loaded.
  for (int k = 0; k < 3; ++k)
    for (int e = 0; e < 2; ++e)
      if (!(*react(r, k, e) > -0.000001 && *react(r, k, e) < 0.000001)) return true;
  return false;
}
void clear_end(kjgw_rec& r, int e) {
  for (int k = 0; k < 3; ++k) *react(r, k, e) = 0;
}

}  // namespace

int roof_end_support(const yane_image& y, const double p[3], int& index) {
  for (int i = 0; i < y.strut_count && i < YANE_MAX_STRUTS; ++i)
    if (plan_dist(y.struts[i].pos, p) < 5) return index = i, 1;
  for (int i = 0; i < y.beam_count && i < YANE_MAX_BEAMS; ++i) {
    const yane_beam& b = y.beams[i];
    // The 5 mm kept from both ends stops a beam from being found as the support of its own end.
    if (plan_seg_dist(b.p1, b.p2, p) < 5 && plan_dist(b.p1, p) >= 5 && plan_dist(b.p2, p) >= 5)
      return index = i, 2;
  }
  for (int i = 0; i < y.line_count && i < YANE_MAX_LINES; ++i)
    if (plan_seg_dist(y.lines[i].p1, y.lines[i].p2, p) < 5) return index = i, 3;
  return 0;
}

int roof_lower_beams(const yane_image& y, const double p[3], int* out, int b) {
  if (b < 0 || b >= YANE_MAX_BEAMS || y.beams[b].support_level < 1) return 0;
  int n = 0;
  for (int i = 0; i < y.beam_count && i < YANE_MAX_BEAMS; ++i) {
    const yane_beam& c = y.beams[i];
    if (i != b && c.support_level < y.beams[b].support_level && plan_seg_dist(c.p1, c.p2, p) < 5)
      out[n++] = i;
  }
  return n;
}

int roof_beam_transfer(const double p[3], const yane_image& y, int c, kjgw_rec& rb, kjgw_rec& rc,
                       int e, double f) {
  const yane_beam& bc = y.beams[c];
  const double dx = bc.p2[0] - bc.p1[0], dy = bc.p2[1] - bc.p1[1], dz = bc.p2[2] - bc.p1[2];
  const double l = std::hypot(dx, dy), L = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (l < 0.00001) return -1;
  // The plan distance is stretched to the sloping length: for 4000 in plan and 3000 of rise, L is
  // 5000 and a point 1000 along in plan lies at 1250.
  const double a = L * plan_dist(bc.p1, p) / l;
  beam_case_rec in{};
  in.load_p = f;
  in.span_len = L * 0.001;
  in.load_start = a * 0.001;
  beam_end_rec r{};
  beam_point_load(in, r);
  for (int k = 0; k < 3; ++k) {
    const double v = *react(rb, k, e);
    *react(rc, k, 0) += static_cast<float>(-r.v_start * v);
    *react(rc, k, 1) += static_cast<float>(r.v_far * v);
  }
  return 0;
}

int roof_beam_sweeps(const yane_image& y, kjgw_rec* loads) {
  const int nb = std::min<int>(y.beam_count, YANE_MAX_BEAMS);
  int lower[2][YANE_MAX_BEAMS];
  // A load handed to a beam of higher index moves on within the same sweep, one handed to a lower
  // index waits for the next; repeating carries loads down chains of beams.
  for (int sweep = 0; sweep < 5; ++sweep)
    for (int b = 0; b < nb; ++b) {
      kjgw_rec& rb = loads[b];
      if (!loaded(rb)) continue;
      const double* end[2] = {y.beams[b].p1, y.beams[b].p2};
      int sup[2], idx[2] = {0, 0}, w[2] = {0, 0};
      for (int e = 0; e < 2; ++e) {
        sup[e] = roof_end_support(y, end[e], idx[e]);
        if (sup[e] == 0) w[e] = roof_lower_beams(y, end[e], lower[e], b);
      }
      // An end resting on nothing gives its reactions to the other end if that one is carried.
      // This comes before the transfer so that the moved part goes along.
      for (int e = 0; e < 2; ++e) {
        const int o = 1 - e;
        if (sup[e] == 0 && w[e] == 0 && (sup[o] != 0 || w[o] > 0)) {
          for (int k = 0; k < 3; ++k) {
            *react(rb, k, o) += *react(rb, k, e);
            *react(rb, k, e) = 0;
          }
        }
      }
      for (int e = 0; e < 2; ++e) {
        if (sup[e] == 2) {
          roof_beam_transfer(end[e], y, idx[e], rb, loads[idx[e]], e, 1.0);
          clear_end(rb, e);
        } else if (sup[e] == 0 && w[e] > 0) {
          // Several lower beams under one end take equal parts, with three of them a third each.
          // The end is cleared after the last, since each transfer reads it.
          for (int i = 0; i < w[e]; ++i)
            roof_beam_transfer(end[e], y, lower[e][i], rb, loads[lower[e][i]], e, 1.0 / w[e]);
          clear_end(rb, e);
        }
      }
    }
  // Loads left on an end that rests on nothing reach no member: say so.
  int lost = 0;
  for (int b = 0; b < nb; ++b) {
    const double* end[2] = {y.beams[b].p1, y.beams[b].p2};
    bool stays = false;
    for (int e = 0; e < 2; ++e) {
      int i = 0;
      const float* r[3] = {react(loads[b], 0, e), react(loads[b], 1, e), react(loads[b], 2, e)};
      const bool has = std::fabs(*r[0]) >= 0.000001 || std::fabs(*r[1]) >= 0.000001 ||
                       std::fabs(*r[2]) >= 0.000001;
      int tmp[YANE_MAX_BEAMS];
      if (has && roof_end_support(y, end[e], i) == 0 && roof_lower_beams(y, end[e], tmp, b) == 0)
        stays = true;
    }
    if (stays) {
      comp_logf("roof beam %d: its end reactions rest on no strut, beam or support line\n", b + 1);
      ++lost;
    }
  }
  return lost;
}
