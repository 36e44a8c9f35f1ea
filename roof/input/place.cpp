/*
 * Adds, marks and removes the items of a storey's roof block, and works out the planes that split
 * a plane along ridge points. Appends of several items test the room for all of them before the
 * first is written, so a refusal leaves the block as it was. Beams take their end heights from the
 * planes already in the block, so the planes have to be there first.
 */
#include "roof/input/place.h"

#include <algorithm>
#include <cmath>

#include "common/numerics/poly.h"
#include "roof/input/edit_ops.h"

namespace {

double plan_dist(const pt3d& a, const pt3d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool in_rect(const pt2d* corners, const double p[3]) {
  return pt_in_poly(4, corners, {p[0], p[1]}) > 0;
}

}  // namespace

bool add_roof_planes(yane_image& y, const std::vector<std::vector<pt3d>>& planes, int slist) {
  // All limits are tested before anything is appended: 298 planes and 3 new ones make 301, over
  // the 300, and none is added.
  if (n_planes(y) + static_cast<int>(planes.size()) > YANE_MAX_PLANES) return false;
  for (const std::vector<pt3d>& p : planes)
    if (p.size() > YANE_PLANE_VERTICES) return false;
  for (const std::vector<pt3d>& p : planes) {
    yane_plane& r = y.planes[roof_add_plane(y)];
    for (const pt3d& v : p) roof_plane_push(r, v);
    r.slist = static_cast<int16_t>(slist);
  }
  return true;
}

void roof_z_at(const yane_image& y, pt3d& p) {
  for (int i = 0; i < n_planes(y); ++i) {
    const int n = plane_vertices(y.planes[i]);
    if (n < 3) continue;
    pt3d x{};
    // The vertical line spans 1,000,000 mm both ways. The first plane in block order that it meets
    // decides, even where planes overlap.
    const int r = line_hits_poly3d(vertices(y.planes[i]), {p.x, p.y, -1000000}, {p.x, p.y, 1000000}, n, x);
    if (r >= 1 && r <= 3) {
      p.z = x.z;
      return;
    }
  }
}

int add_support_line(yane_image& y, const pt3d& a, const pt3d& b) {
  // Only the plan distance counts, so two points one above the other are refused, as is a length
  // of exactly 3 mm.
  if (!(plan_dist(a, b) > 3.0)) return 0;
  const int i = roof_add_line(y);
  if (i < 0) return -1;
  set_pt(y.lines[i].p1, a);
  set_pt(y.lines[i].p2, b);
  return 1;
}

int add_strut(yane_image& y, const pt3d& p) {
  for (int i = 0; i < n_struts(y); ++i) {
    double* q = y.struts[i].pos;
    // The tolerance is a square, not a circle: offsets of 2.9 and 2.9 still match. Only the
    // position changes, so the strut keeps its other data.
    if (std::fabs(q[0] - p.x) < 3 && std::fabs(q[1] - p.y) < 3) {
      set_pt(q, p);
      return 0;
    }
  }
  const int i = roof_add_strut(y);
  if (i < 0) return -1;
  set_pt(y.struts[i].pos, p);
  return 1;
}

int add_roof_beams(yane_image& y, const std::vector<pt3d>& chain, int priority, int glist) {
  const int pieces = static_cast<int>(chain.size()) - 1;
  if (pieces < 1) return 0;
  if (n_beams(y) + pieces > YANE_MAX_BEAMS) return -1;
  for (int k = 0; k < pieces; ++k) {
    yane_beam& b = y.beams[roof_add_beam(y)];
    // Copies are lifted, so the caller's chain keeps its heights; a point under no plane keeps the
    // z it came with.
    pt3d p1 = chain[static_cast<size_t>(k)], p2 = chain[static_cast<size_t>(k) + 1];
    roof_z_at(y, p1);
    roof_z_at(y, p2);
    set_pt(b.p1, p1);
    set_pt(b.p2, p2);
    b.support_level = static_cast<int16_t>(priority);
    b.glist = static_cast<int16_t>(glist);
  }
  return pieces;
}

void select_members(yane_image& y, int kind, const pt2d& a, const pt2d& b) {
  const pt2d corners[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
  const pt2d centre{(a.x + b.x) / 2, (a.y + b.y) / 2};
  // Any mark other than MARK_SEL also becomes MARK_SEL.
  auto toggle = [](int16_t& m) { m = m == MARK_SEL ? MARK_NONE : MARK_SEL; };
  if (kind == MK_STRUT) {
    for (int i = 0; i < n_struts(y); ++i)
      if (in_rect(corners, y.struts[i].pos)) toggle(sel_of(y.struts[i]));
    return;
  }
  const int n = kind == MK_BEAM ? n_beams(y) : n_lines(y);
  auto ends = [&](int i, const double*& p1, const double*& p2) {
    if (kind == MK_BEAM) {
      p1 = y.beams[i].p1;
      p2 = y.beams[i].p2;
    } else {
      p1 = y.lines[i].p1;
      p2 = y.lines[i].p2;
    }
  };
  // The nearest member is found before any mark changes, so one that is both nearest and inside
  // the rectangle is toggled once. On equal distances the lower index wins.
  int nearest = -1;
  double best = 500;
  for (int i = 0; i < n; ++i) {
    const double *p1, *p2;
    ends(i, p1, p2);
    double d = 0;
    pt_seg_dist({p1[0], p1[1]}, {p2[0], p2[1]}, centre, d);
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  for (int i = 0; i < n; ++i) {
    const double *p1, *p2;
    ends(i, p1, p2);
    if (i == nearest || (in_rect(corners, p1) && in_rect(corners, p2)))
      toggle(kind == MK_BEAM ? sel_of(y.beams[i]) : sel_of(y.lines[i]));
  }
}

void delete_marked_members(yane_image& y, int kind) {
  auto detach = [&](const int16_t* ids) {
    for (int j = 0; j < ROOF_LOAD_IDS; ++j) {
      // The ids are 1-based polygon numbers; 0 and numbers beyond the polygon count are skipped.
      const int b = ids[j];
      if (b < 1 || b > n_polys(y)) continue;
      yane_poly& p = y.polys[b - 1];
      p.target = 0;
      xfer_aux_of(p) = 0;
      poly_flag_of(p) = 0;
    }
  };
  // The index stays put after a removal, so the entry then at that place is tested too, and the
  // count is read afresh each round. Detaching comes first because the polygon ids are read from
  // the member itself.
  for (int i = 0; i < (kind == MK_BEAM ? n_beams(y) : kind == MK_STRUT ? n_struts(y) : n_lines(y));) {
    if (kind == MK_BEAM && sel_value(y.beams[i]) == MARK_SEL) {
      detach(load_ids(y.beams[i]));
      roof_remove_beam(y, i);
    } else if (kind == MK_STRUT && sel_value(y.struts[i]) == MARK_SEL) {
      detach(load_ids(y.struts[i]));
      roof_remove_strut(y, i);
    } else if (kind == MK_LINE && sel_value(y.lines[i]) == MARK_SEL) {
      detach(load_ids(y.lines[i]));
      roof_remove_line(y, i);
    } else {
      ++i;
    }
  }
}

std::vector<std::vector<pt3d>> ridge_planes(const yane_plane& p, const std::vector<pt3d>& ridge,
                                            const std::vector<int>& assign) {
  std::vector<std::vector<pt3d>> out;
  const int n = std::min(plane_vertices(p), static_cast<int>(assign.size()));
  const pt3d* v = vertices(p);
  const int k = static_cast<int>(ridge.size());
  // Starts a plane at each vertex given to ridge point a. With vertices given 100, 200, 200, 100,
  // point 1 yields R1, v0, v1, R2 and the triangle R1, v3, v0; point 2 yields R2, v1, v2 and R2,
  // v2, v3, R1.
  for (int a = 1; a <= k; ++a) {
    int i = 0;
    while (i < n) {
      if (assign[static_cast<size_t>(i)] != a * 100) {
        ++i;
        continue;
      }
      std::vector<pt3d> o = {ridge[static_cast<size_t>(a - 1)], v[i]};
      int w = (i + 1) % n;
      for (int guard = 0; guard < n; ++guard) {
        o.push_back(v[w]);
        // The vertex that ends the stretch is included, and its ridge point b is where the way
        // back begins.
        if (assign[static_cast<size_t>(w)] != 0) break;
        w = (w + 1) % n;
      }
      const int b = assign[static_cast<size_t>(w)] / 100;
      // Returns along the ridge from b to the neighbour of a; a itself is already the first
      // vertex. With b equal to a nothing is added.
      if (b > a)
        for (int r = b; r > a; --r) o.push_back(ridge[static_cast<size_t>(r - 1)]);
      else
        for (int r = b; r < a && r >= 1; ++r) o.push_back(ridge[static_cast<size_t>(r - 1)]);
      if (o.size() <= YANE_PLANE_VERTICES && check_polygon(static_cast<int>(o.size()), o.data()) == 0) out.push_back(o);
      // The end vertex can start the next stretch, so the search resumes on it; after wrapping
      // past the last index it just steps on, which keeps the loop finite.
      i = w > i ? w : i + 1;
    }
  }
  return out;
}
