/*
 * Changes the items of one storey block for the editing tools: it picks and marks by cursor or
 * window, then deletes, relists, moves or adds the marked items. Most operations work in two steps
 * that share the marks stored in the items, so a pick or window call has to come before the call
 * that acts on them. Load polygons and members are tied together from both sides: a polygon keeps
 * the kind of its member in target, and the member lists the polygon's number, which is its index
 * plus 1. Code that changes one side must change the other.
 */
#include "roof/input/edit_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "common/numerics/poly.h"
#include "platform/plat_number.h"
#include "platform/plat_text.h"
#include "roof/input/place.h"
#include "roof/loadarea/autoarea.h"

namespace {

// The plain plan distance in mm, not its square, so results compare directly with limits such as
// 0.05.
double dist2(const pt2d& a, const pt2d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A rectangle from two opposite corners given in either order: a (0,0) and b (10,5) give the
// corners (0,0), (10,0), (10,5), (0,5). Whether these run clockwise depends on the corners given.
struct window {
  pt2d c[4];
  window(const pt2d& a, const pt2d& b) : c{{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}} {}
  bool has(double x, double y) const { return pt_in_poly(4, c, {x, y}) > 0; }
  bool has(const double* p) const { return has(p[0], p[1]); }
};

// Among the items whose outline holds q, the one with the vertex closest to q wins, so overlapping
// items can be told apart by clicking near a corner. On equal distances the lower index stays,
// since the comparison is strict.
template <class Item>
int pick(const Item* items, int count, const pt2d& q, const std::function<bool(int)>& skip,
         const std::function<int(const Item&)>& nv) {
  int best = -1;
  double bd = 0;
  for (int i = 0; i < count; ++i) {
    if (skip(i)) continue;
    const int n = nv(items[i]);
    if (n < 1) continue;
    const pt3d* v = vertices(items[i]);
    std::vector<pt2d> poly;
    for (int k = 0; k < n; ++k) poly.push_back({v[k].x, v[k].y});
    if (pt_in_poly(n, poly.data(), q) == 0) continue;
    for (int k = 0; k < n; ++k) {
      const double d = dist2(poly[static_cast<size_t>(k)], q);
      // The test on best lets the first vertex in unconditionally, so bd needs no large starting
      // value.
      if (best < 0 || d < bd) {
        best = i;
        bd = d;
      }
    }
  }
  return best;
}

// The first free entry of a member's list takes number k: false when all 20 are in use.
bool list_add(int16_t* ids, int k) {
  for (int j = 0; j < ROOF_LOAD_IDS; ++j)
    if (ids[j] == 0) {
      // Numbers count from 1 because 0 marks a free entry.
      ids[j] = static_cast<int16_t>(k);
      return true;
    }
  return false;
}
// Clears the entry in place without closing the gap; list_add fills such gaps first. A number that
// is not listed changes nothing.
void list_remove(int16_t* ids, int k) {
  for (int j = 0; j < ROOF_LOAD_IDS; ++j)
    if (ids[j] == k) {
      ids[j] = 0;
      return;
    }
}
// Points into the block itself, so writes go to the member's own list. An unknown kind or an index
// out of range gives null, which list_add and list_remove do not test for.
int16_t* member_ids(yane_image& y, int kind, int i) {
  if (kind == XFER_BEAM && i >= 0 && i < n_beams(y)) return load_ids(y.beams[i]);
  if (kind == XFER_STRUT && i >= 0 && i < n_struts(y)) return load_ids(y.struts[i]);
  if (kind == XFER_LINE && i >= 0 && i < n_lines(y)) return load_ids(y.lines[i]);
  return nullptr;
}
// Number k out of every member's list of the kind.
void unlist_everywhere(yane_image& y, int kind, int k) {
  // A polygon without a member has kind 0, which gives n = 0, so the loop is skipped and no null
  // list is touched.
  const int n = kind == XFER_BEAM ? n_beams(y) : kind == XFER_STRUT ? n_struts(y) : kind == XFER_LINE ? n_lines(y) : 0;
  for (int i = 0; i < n; ++i) list_remove(member_ids(y, kind, i), k);
}

// Every point of the shown kinds inside the window, once, by its coordinates before any change.
void each_point(yane_image& y, const shown_kinds& k, const window& w, const std::function<void(double*)>& fn) {
  // Holds pointers into the block's arrays: fn may write coordinates through them but must not
  // add, remove or reorder items.
  std::vector<double*> hit;
  auto take = [&](double* p) {
    if (w.has(p)) hit.push_back(p);
  };
  if (k.planes)
    for (int i = 0; i < n_planes(y); ++i)
      for (int v = 0; v < plane_vertices(y.planes[i]); ++v) take(y.planes[i].v[v]);
  if (k.polys)
    for (int i = 0; i < n_polys(y); ++i)
      if (!poly_deleted(y.polys[i]))
        for (int v = 0; v < poly_vertices(y.polys[i]); ++v) take(y.polys[i].v[v]);
  if (k.beams)
    for (int i = 0; i < n_beams(y); ++i) {
      take(y.beams[i].p1);
      take(y.beams[i].p2);
    }
  if (k.struts)
    for (int i = 0; i < n_struts(y); ++i) take(y.struts[i].pos);
  if (k.lines)
    for (int i = 0; i < n_lines(y); ++i) {
      take(y.lines[i].p1);
      take(y.lines[i].p2);
    }
  if (k.points)
    for (int i = 0; i < n_points(y); ++i) take(y.points[i].pos);
  for (double* p : hit) fn(p);
}

}  // namespace

int pick_roof_plane(const yane_image& y, const pt2d& q) {
  return pick<yane_plane>(y.planes, n_planes(y), q, [](int) { return false; }, plane_vertices);
}

int pick_load_polygon(const yane_image& y, const pt2d& q) {
  return pick<yane_poly>(y.polys, n_polys(y), q, [&](int i) { return poly_deleted(y.polys[i]); }, poly_vertices);
}

// The first pass looks at members lying wholly inside the rectangle; the second takes in all
// members and runs just when the first found nothing. A plain click gives a tiny rectangle, so it
// normally falls through to the second pass.
int pick_member(yane_image& y, const pt2d& a, const pt2d& b, int& kind) {
  const window w(a, b);
  const pt2d m{(a.x + b.x) / 2, (a.y + b.y) / 2};
  int found = -1;
  kind = 0;
  for (int pass = 0; pass < 2 && found < 0; ++pass) {
    // Also a reach limit: a member 1,000,000 mm or more from the centre is not found.
    double best = 1000000;
    auto seg = [&](const double* p1, const double* p2, int i, int k) {
      if (pass == 0 && !(w.has(p1) && w.has(p2))) return;
      double d = 0;
      pt_seg_dist({p1[0], p1[1]}, {p2[0], p2[1]}, m, d);
      if (d < best) {
        best = d;
        found = i;
        kind = k;
      }
    };
    for (int i = 0; i < n_beams(y); ++i) seg(y.beams[i].p1, y.beams[i].p2, i, XFER_BEAM);
    for (int i = 0; i < n_struts(y); ++i) {
      if (pass == 0 && !w.has(y.struts[i].pos)) continue;
      const double d = dist2(as_pt2(y.struts[i].pos), m);
      if (d < best) {
        best = d;
        found = i;
        kind = XFER_STRUT;
      }
    }
    for (int i = 0; i < n_lines(y); ++i) seg(y.lines[i].p1, y.lines[i].p2, i, XFER_LINE);
  }
  if (found < 0) return -1;
  int16_t& mark = kind == XFER_BEAM ? sel_of(y.beams[found]) : kind == XFER_STRUT ? sel_of(y.struts[found]) : sel_of(y.lines[found]);
  // Worked out before the three loops below, because they clear the picked member's mark as well.
  const int16_t next = mark != 0 ? MARK_NONE : MARK_XFER;
  for (int i = 0; i < n_beams(y); ++i) sel_of(y.beams[i]) = 0;
  for (int i = 0; i < n_struts(y); ++i) sel_of(y.struts[i]) = 0;
  for (int i = 0; i < n_lines(y); ++i) sel_of(y.lines[i]) = 0;
  mark = next;
  return found;
}

// The loops do not stop each other, so a find in a later kind replaces one in an earlier kind,
// while within a kind the lowest index is kept.
int find_transfer_member(const yane_image& y, int& kind) {
  int found = -1;
  kind = 0;
  for (int i = 0; i < n_beams(y); ++i)
    if (sel_value(y.beams[i]) == MARK_XFER) {
      found = i;
      kind = XFER_BEAM;
      break;
    }
  for (int i = 0; i < n_struts(y); ++i)
    if (sel_value(y.struts[i]) == MARK_XFER) {
      found = i;
      kind = XFER_STRUT;
      break;
    }
  for (int i = 0; i < n_lines(y); ++i)
    if (sel_value(y.lines[i]) == MARK_XFER) {
      found = i;
      kind = XFER_LINE;
      break;
    }
  return found;
}

void mark_planes_inside(yane_image& y, const pt2d& a, const pt2d& b, int16_t mark) {
  const window w(a, b);
  for (int i = 0; i < n_planes(y); ++i) {
    const int n = plane_vertices(y.planes[i]);
    // An item without vertices is left unmarked; otherwise the loop would count it as inside any
    // window.
    bool all = n > 0;
    for (int k = 0; k < n && all; ++k) all = w.has(y.planes[i].v[k]);
    if (all) y.planes[i].sel = mark;
  }
}

void mark_polys_inside(yane_image& y, const pt2d& a, const pt2d& b, int16_t mark) {
  const window w(a, b);
  for (int i = 0; i < n_polys(y); ++i) {
    const int n = poly_vertices(y.polys[i]);
    bool all = n > 0;
    for (int k = 0; k < n && all; ++k) all = w.has(y.polys[i].v[k]);
    if (all) sel_of(y.polys[i]) = mark;
  }
}

void delete_marked_planes(yane_image& y) {
  for (int i = 0; i < n_planes(y);)
    if (y.planes[i].sel == MARK_SEL) roof_remove_plane(y, i);
    else ++i;
}

// The polygon keeps its slot and is just flagged free. Removing it from the array would shift the
// later indexes and falsify the numbers held in the members' lists.
void delete_marked_polygons(yane_image& y) {
  for (int i = 0; i < n_polys(y); ++i) {
    yane_poly& p = y.polys[i];
    if (sel_of(p) != MARK_SEL) continue;
    sel_of(p) = 0;
    p.free_mark = 1;
    unlist_everywhere(y, p.target, i + 1);
  }
}

void delete_marked_points(yane_image& y) {
  for (int i = 0; i < n_points(y);)
    if (point_mark(y.points[i]) == 1) roof_remove_point(y, i);
    else ++i;
}

// Takes planes with any mark, not just MARK_FLOOR, and uses the marks up in doing so.
void set_plane_slist(yane_image& y, int slist) {
  for (int i = 0; i < n_planes(y); ++i)
    if (y.planes[i].sel != 0) {
      y.planes[i].sel = 0;
      y.planes[i].slist = static_cast<int16_t>(slist);
    }
}

void set_polygon_slist(yane_image& y, int slist) {
  for (int i = 0; i < n_polys(y); ++i)
    if (sel_of(y.polys[i]) != 0) {
      sel_of(y.polys[i]) = 0;
      y.polys[i].slist = static_cast<int16_t>(slist);
    }
}

// Works polygon by polygon, so on result 3 those already moved stay moved, and the one that failed
// and those after it keep their marks.
int reassign_marked_polygons(yane_image& y, std::string* message) {
  int kind = 0;
  const int m = find_transfer_member(y, kind);
  if (m < 0) {
    if (message) *message = sj("伝達部材が正しく選択されていません");
    return 1;
  }
  if (kind < XFER_BEAM || kind > XFER_LINE) {
    if (message) *message = sj("伝達部材種別が正しくありません");
    return 2;
  }
  int16_t* target = member_ids(y, kind, m);
  for (int i = 0; i < n_polys(y); ++i) {
    yane_poly& p = y.polys[i];
    if (sel_of(p) != MARK_SEL) continue;
    // Unlisting comes first and uses the old kind in target. It also lets a full member take back
    // its own polygon: with 20 entries including number 7, removing 7 frees the entry that
    // list_add then fills.
    unlist_everywhere(y, p.target, i + 1);
    if (!list_add(target, i + 1)) {
      // The member is full: the polygon, already out of its old member's list, is left
      // without a member rather than naming a member that does not list it.
      p.target = 0;
      if (message) *message = sj("伝達部材の荷重割当て数は２０個までです");
      return 3;
    }
    // Records the member's kind, not its index; which member it is can be found from the lists
    // alone.
    p.target = static_cast<int16_t>(kind);
    sel_of(p) = 0;
  }
  return 0;
}

int check_polygon(int n, const pt3d* v) {
  if (n < 3) return 1;
  std::vector<double> xs, ys;
  // Vertices past YANE_POLY_VERTICES are ignored, the same cut that add_manual_polygon makes.
  for (int i = 0; i < n && i < YANE_POLY_VERTICES; ++i) {
    xs.push_back(v[i].x);
    ys.push_back(v[i].y);
  }
  return poly_area_xs_ys(static_cast<int>(xs.size()), xs.data(), ys.data()) < 2.0 ? 2 : 0;
}

int add_manual_polygon(yane_image& y, const std::vector<pt3d>& pts, int plane, int slist, bool* full) {
  if (full) *full = false;
  const int slot = roof_add_poly(y);
  if (slot < 0) return -1;
  yane_poly& p = y.polys[slot];
  std::vector<pt3d> in(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(pts.size(), YANE_POLY_VERTICES)));
  start_at_widest_corner(in);
  for (pt3d v : in) {
    lift_onto_planes(y, plane, v);
    roof_poly_push(p, v);
  }
  p.slist = static_cast<int16_t>(slist);
  int kind = 0;
  const int m = find_transfer_member(y, kind);
  // Without a marked member kind is 0, so the polygon is stored unattached and its slot is still
  // returned.
  p.target = static_cast<int16_t>(kind);
  if (m < 0) return slot;
  if (!list_add(member_ids(y, kind, m), slot + 1)) {
    p.target = 0;
    if (full) *full = true;
  }
  return slot;
}

int register_point(yane_image& y, const pt3d& p) {
  for (int i = 0; i < n_points(y); ++i)
    if (dist2(as_pt2(y.points[i].pos), {p.x, p.y}) < 0.05) return 0;
  const int i = roof_add_point(y);
  if (i < 0) return -1;
  set_pt(y.points[i].pos, p);
  return 1;
}

// With ends set, a and b are registered before the pitch is checked, so they remain even when the
// result is 1. A length of 3640 in 2 parts gives a pitch of 1820 and one inner point.
int divide_points(yane_image& y, const pt3d& a, const pt3d& b, const division& d) {
  if (d.ends && (register_point(y, a) < 0 || register_point(y, b) < 0)) return -1;
  const double len = dist2({a.x, a.y}, {b.x, b.y});
  double pitch = 0;
  if (d.even) {
    double c = plat_box_real(d.parts);
    if (c < 1) c = 1;
    pitch = len / c;
  } else {
    pitch = plat_box_real(d.pitch);
  }
  if (pitch < 10) return 1;
  // The strict comparison leaves out b itself: 3640 at a pitch of 455 gives k = 1 to 7, as 8 x 455
  // is the full length.
  for (int k = 1; k * pitch < len; ++k) {
    pt2d q{a.x, a.y};
    pt_along({a.x, a.y}, {b.x, b.y}, k * pitch, q);
    // Inner points get height 0; the heights of a and b are not interpolated.
    if (register_point(y, {q.x, q.y, 0}) < 0) return -1;
  }
  return 0;
}

int cross_points(yane_image& y, int storey, const pt3d& a, const pt3d& b, const split_choice& c, bool ends) {
  if (ends && (register_point(y, a) < 0 || register_point(y, b) < 0)) return -1;
  std::vector<pt3d> chain;
  const int k = line_split_points(3, y, storey, a, b, chain, 0, -1, &c);
  // Starts at 1 because entry 0 of the chain is not a crossing. These points are added directly,
  // without register_point's distance test.
  for (int i = 1; i <= k; ++i) {
    const int slot = roof_add_point(y);
    if (slot < 0) return -1;
    set_pt(y.points[slot].pos, chain[static_cast<size_t>(i)]);
  }
  return 0;
}

void toggle_points_inside(yane_image& y, const pt2d& a, const pt2d& b) {
  const window w(a, b);
  for (int i = 0; i < n_points(y); ++i)
    if (w.has(y.points[i].pos)) mark_of(y.points[i]) = point_mark(y.points[i]) == 1 ? 0 : 1;
}

void set_heights(yane_image& y, const shown_kinds& k, const pt2d& a, const pt2d& b, double v, bool diff, int sign) {
  // sign matters just with diff: v = 100 and sign -1 take a height of 2500 to 2400, while without
  // diff it becomes 100.
  each_point(y, k, window(a, b), [&](double* p) { p[2] = diff ? p[2] + sign * v : v; });
}

void move_points(yane_image& y, const shown_kinds& k, const pt2d& a, const pt2d& b, double dx, double dy,
                 bool diff, int sign) {
  each_point(y, k, window(a, b), [&](double* p) {
    if (diff) {
      p[0] += sign * dx;
      p[1] += sign * dy;
    } else {
      // Without diff, dx and dy are the new coordinates themselves, so all the points in the
      // window land on one spot.
      p[0] = dx;
      p[1] = dy;
    }
  });
}
