// Cell picking: a press and release point of the view become one lattice cell or a range.
#include <cstdlib>

#include "common/numerics/poly.h"
#include "common/numerics/projection.h"
#include "input/app/app.h"
#include "input/place/place.h"
#include "input/place/place_internal.h"

using namespace place_detail;

namespace {

// Inclusive lattice ranges; a range with equal ends pins that axis.
struct scope {
  int x0, x1, y0, y1, z0, z1;
};
scope scope_of(const pick_view& v) {
  const rcnt_rec& r = g_model.rcnt;
  // The outermost lattice lines are left out: nx2 = 11 gives x = 1..9. The view kind then
  // collapses the axis it looks along to one index.
  scope s{1, r.nx2 - 2, 1, r.ny2 - 2, 0, r.nz - 1};
  if (v.kind == 0) s.z0 = s.z1 = v.level;
  else if (v.kind == 1) s.y0 = s.y1 = v.yline;
  else s.x0 = s.x1 = v.xline;
  return s;
}
// The two in-view coordinates of a model point.
void in_view(const pick_view& v, const int32_t p[3], int64_t& a, int64_t& b) {
  // Plan uses (x, y), kind 1 uses (x, z) and kind 2 uses (y, z); the coordinate across the view is
  // dropped.
  a = v.kind == 2 ? p[1] : p[0];
  b = v.kind == 0 ? p[1] : p[2];
}
// The sum of the two absolute differences, not a square: offsets of 3 and 4 give 7. The finders
// compare these values with each other, so no root or scaling is needed. The 64-bit operands keep
// the differences from overflowing.
int64_t dist2(const pick_view& v, const int32_t p[3], const int32_t q[3]) {
  int64_t a1, b1, a2, b2;
  in_view(v, p, a1, b1);
  in_view(v, q, a2, b2);
  return std::llabs(a1 - a2) + std::llabs(b1 - b2);
}
// Any of the top four flag bits being set counts as merged.
bool merged(uint32_t flags) { return (flags >> 28) != 0; }
void set3(int16_t c[3], int x, int y, int z) {
  c[0] = static_cast<int16_t>(x);
  c[1] = static_cast<int16_t>(y);
  c[2] = static_cast<int16_t>(z);
}
// Nodes sit on odd lattice indices, so loops in steps of 2 must start on one: first_odd turns 4
// into 5, last_odd turns 8 into 7, and odd values stay.
int first_odd(int v) { return v | 1; }
int last_odd(int v) { return (v & 1) ? v : v - 1; }
// End nodes of edge (x, y).
void edge_ends(int x, int y, int e[4]) {
  lattice_xy a, b;
  edge_nodes(x, y, a, b);
  e[0] = a.x, e[1] = a.y, e[2] = b.x, e[3] = b.y;
}
pt2d view_pt(const pick_view& v, const int32_t p[3]) {
  int64_t a, b;
  in_view(v, p, a, b);
  return {static_cast<double>(a), static_cast<double>(b)};
}
// The scale is tested before the conversion is tried. The point in out may be used only after
// true.
bool unproject(int16_t x, int16_t y, int32_t out[3]) {
  const int16_t s[2] = {x, y};
  return prj_view.scale != 0 && prj_unpoint(s, out) == 0;
}

}  // namespace

pick_view pick_view_current() {
  pick_view v;
  v.kind = g_app.view.kind;
  v.level = g_app.view.level;
  v.yline = g_app.view.yline;
  v.xline = g_app.view.xline;
  return v;
}

int pick_is_click(const pick_points* p) {
  // Each axis is tested alone and the limit is inclusive: offsets of (32, 32) are a click, (33, 0)
  // is a drag.
  return std::abs(p->x1 - p->x2) <= 32 && std::abs(p->y1 - p->y2) <= 32 ? 1 : 0;
}

int pick_node(const pick_view& v, const int32_t p[3], int16_t cell[3]) {
  const scope s = scope_of(v);
  // A best of -1 means nothing found yet, since distances are never negative. With no distance
  // limit, any usable node in the scope gives a hit; ties keep the first in z, y, x order, and
  // cell is left untouched when 0 is returned.
  int64_t best = -1;
  for (int z = s.z0; z <= s.z1; ++z)
    for (int y = first_odd(s.y0); y <= s.y1; y += 2)
      for (int x = first_odd(s.x0); x <= s.x1; x += 2) {
        int32_t q[3];
        if (merged(flags_at(x, y, z)) || !node_xyz(x, y, z, q)) continue;
        const int64_t d = dist2(v, p, q);
        if (best < 0 || d < best) best = d, set3(cell, x, y, z);
      }
  return best >= 0 ? 1 : 0;
}

int pick_edge(const pick_view& v, const int32_t p[3], int16_t cell[3]) {
  const scope s = scope_of(v);
  int64_t best = -1;
  for (int z = s.z0; z <= s.z1; ++z)
    for (int y = s.y0; y <= s.y1; ++y)
      for (int x = s.x0; x <= s.x1; ++x) {
        if (grid_lattice::kind_at(x, y) != CELL_EDGE) continue;
        int e[4];
        int32_t a[3], b[3];
        edge_ends(x, y, e);
        if (!node_xyz(e[0], e[1], z, a) || !node_xyz(e[2], e[3], z, b)) continue;
        int32_t m[3];
        // The edge is represented by its midpoint, so a click near the end of a long edge can go
        // to a shorter one whose middle is closer. Halving the difference avoids adding two large
        // coordinates: 1000 and 4001 give 2500.
        for (int k = 0; k < 3; ++k) m[k] = a[k] + (b[k] - a[k]) / 2;
        const int64_t d = dist2(v, p, m);
        if (best < 0 || d < best) best = d, set3(cell, x, y, z);
      }
  return best >= 0 ? 1 : 0;
}

int pick_wall(const pick_view& v, const int32_t p[3], int16_t cell[3]) {
  if (v.kind == 0) return 0;
  const scope s = scope_of(v);
  const pt2d q = view_pt(v, p);
  // A wall spans level z and the one above, so the loop ends at nz - 2 and a model with a single
  // level has no wall to find.
  for (int z = 0; z + 1 < g_model.rcnt.nz; ++z)
    for (int y = s.y0; y <= s.y1; ++y)
      for (int x = s.x0; x <= s.x1; ++x) {
        if (grid_lattice::kind_at(x, y) != CELL_EDGE) continue;
        // Only the edges that run along the view.
        if ((v.kind == 1) != edge_along_x(x, y)) continue;
        int e[4];
        edge_ends(x, y, e);
        int32_t a0[3], b0[3], a1[3], b1[3];
        if (!node_xyz(e[0], e[1], z, a0) || !node_xyz(e[2], e[3], z, b0) ||
            !node_xyz(e[2], e[3], z + 1, b1) || !node_xyz(e[0], e[1], z + 1, a1))
          continue;
        // The corners go round the outline, lower pair first and then the upper pair in reverse;
        // another order would make the quadrilateral cross itself.
        const pt2d quad[4] = {view_pt(v, a0), view_pt(v, b0), view_pt(v, b1), view_pt(v, a1)};
        if (pt_in_poly_area(q, 4, quad)) {
          // A wall is addressed by its upper level: a hit between levels 0 and 1 yields z = 1.
          // pick_wall_range follows the same rule.
          set3(cell, x, y, z + 1);
          return 1;
        }
      }
  return 0;
}

int pick_panel(const pick_view& v, const int32_t p[3], int16_t cell[3]) {
  if (v.kind != 0) return 0;
  const rcnt_rec& r = g_model.rcnt;
  const int z = v.level;
  const pt2d q{static_cast<double>(p[0]), static_cast<double>(p[1])};
  // Panels have even indices and their corner nodes lie one step away on both axes. With nx2 = 11,
  // x runs 2..8 and the corners reach 9, still within the scope of the nodes.
  for (int y = 2; y <= r.ny2 - 3; y += 2)
    for (int x = 2; x <= r.nx2 - 3; x += 2) {
      int32_t c[4][3];
      if (!node_xyz(x - 1, y - 1, z, c[0]) || !node_xyz(x + 1, y - 1, z, c[1]) ||
          !node_xyz(x + 1, y + 1, z, c[2]) || !node_xyz(x - 1, y + 1, z, c[3]))
        continue;
      pt2d quad[4];
      for (int k = 0; k < 4; ++k) quad[k] = {static_cast<double>(c[k][0]), static_cast<double>(c[k][1])};
      // Containment decides, not nearness, so a click outside all panels finds nothing, unlike in
      // pick_node and pick_edge.
      if (pt_in_poly_area(q, 4, quad)) {
        set3(cell, x, y, z);
        return 1;
      }
    }
  return 0;
}

int pick_node_range(const pick_view& v, const int32_t a[3], const int32_t b[3], cell_range* out) {
  const scope s = scope_of(v);
  int32_t lo[3], hi[3];
  // Sorts each coordinate on its own, so the two points may be any opposite corners of the box.
  for (int k = 0; k < 3; ++k) lo[k] = a[k] < b[k] ? a[k] : b[k], hi[k] = a[k] < b[k] ? b[k] : a[k];
  const bool plan = v.kind == 0;
  // Every node of the scope inside the box: a box holding none finds nothing (rather than
  // a range over the whole floor).
  bool found = false;
  // The low corner is the first node, scanning upwards, that is not below the box; the high corner
  // is the first, scanning downwards, that is not above it. With nodes at 0, 5000 and 10000 on x =
  // 1, 3, 5, a box of 4000..11000 gives 3 and 5. In plan the height is ignored, as the scope
  // already fixes the level.
  int16_t l[3] = {1, 1, 1}, h[3] = {1, 1, 1};
  for (int z = s.z0; z <= s.z1 && !found; ++z)
    for (int y = first_odd(s.y0); y <= s.y1 && !found; y += 2)
      for (int x = first_odd(s.x0); x <= s.x1 && !found; x += 2) {
        int32_t q[3];
        if (!node_xyz(x, y, z, q)) continue;
        if (q[0] >= lo[0] && q[1] >= lo[1] && (plan || q[2] >= lo[2])) found = true, set3(l, x, y, z);
      }
  bool found_hi = false;
  for (int z = s.z1; z >= s.z0 && !found_hi; --z)
    for (int y = last_odd(s.y1); y >= s.y0 && !found_hi; y -= 2)
      for (int x = last_odd(s.x1); x >= s.x0 && !found_hi; x -= 2) {
        int32_t q[3];
        if (!node_xyz(x, y, z, q)) continue;
        if (q[0] <= hi[0] && q[1] <= hi[1] && (plan || q[2] <= hi[2]))
          found_hi = true, set3(h, x, y, z);
      }
  // A box lying between grid lines passes both searches but with crossed corners: 1000..4000
  // between nodes at 0 and 5000 gives low x = 3 and high x = 1, which the next test rejects.
  if (!found || !found_hi) return 0;
  // The corners must span at least one node of the box.
  for (int k = 0; k < 3; ++k)
    if (l[k] > h[k]) return 0;
  for (int k = 0; k < 3; ++k) out->lo[k] = l[k], out->hi[k] = h[k];
  return 1;
}

int pick_wall_range(const pick_view& v, const int32_t a[3], const int32_t b[3], cell_range* out) {
  if (v.kind == 0) return 0;
  const scope s = scope_of(v);
  const int nz = g_model.rcnt.nz;
  const int k = v.kind == 1 ? 0 : 1;  // along-line coordinate
  const int32_t lo_a = a[k] < b[k] ? a[k] : b[k], hi_a = a[k] < b[k] ? b[k] : a[k];
  const int32_t lo_z = a[2] < b[2] ? a[2] : b[2], hi_z = a[2] < b[2] ? b[2] : a[2];
  const int first = first_odd(k == 0 ? s.x0 : s.y0), last = last_odd(k == 0 ? s.x1 : s.y1);
  // Reads node i of the viewed line, so that both searches below serve either axis view. The
  // position across the view is fixed by the line and not compared with the box.
  auto at = [&](int i, int z, int32_t q[3]) {
    return k == 0 ? node_xyz(i, v.yline, z, q) : node_xyz(v.xline, i, z, q);
  };
  bool fl = false, fh = false;
  int li = 0, lz = 0, hi_i = 0, hz = 0;
  for (int z = 0; z < nz && !fl; ++z)
    for (int i = first; i <= last && !fl; i += 2) {
      int32_t q[3];
      if (at(i, z, q) && q[k] >= lo_a && q[2] >= lo_z) fl = true, li = i, lz = z;
    }
  for (int z = nz - 1; z >= 0 && !fh; --z)
    for (int i = last; i >= first && !fh; i -= 2) {
      int32_t q[3];
      if (at(i, z, q) && q[k] <= hi_a && q[2] <= hi_z) fh = true, hi_i = i, hz = z;
    }
  if (!fl || !fh) return 0;
  // The search found node levels, but walls carry their upper level, so the low end moves up by
  // one: nodes on levels 0..2 enclose the walls of levels 1..2.
  ++lz;
  // A box that holds nodes of just one level encloses no wall: level 1 gives lz = 2 above hz = 1.
  if (lz >= nz || li > hi_i || lz > hz) return 0;
  if (k == 0) set3(out->lo, li, v.yline, lz), set3(out->hi, hi_i, v.yline, hz);
  else set3(out->lo, v.xline, li, lz), set3(out->hi, v.xline, hi_i, hz);
  return 1;
}

int cell_pick(int cursor_kind, const pick_points* pts, cell_range* out) {
  // Done ahead of every early return, so the caller has defined corners after a failure too. This
  // also means out itself must not be null.
  for (int k = 0; k < 3; ++k) out->lo[k] = out->hi[k] = 1;
  if (!pts || !g_model.idseg) return 0;
  const pick_view v = pick_view_current();
  const bool plan = v.kind == 0;
  int32_t p[3];
  if (pick_is_click(pts)) {
    if (!unproject(pts->x1, pts->y1, p)) return 0;
    int16_t c[3];
    int found = 0;
    switch (cursor_kind) {
      case 1: found = pick_node(v, p, c); break;
      case 2: found = pick_edge(v, p, c); break;
      case 4: found = plan ? pick_edge(v, p, c) : pick_wall(v, p, c); break;
      case 8: found = plan ? pick_panel(v, p, c) : 0; break;
      default: return 0;
    }
    // The finders write c only on success, so this test has to come before the copy.
    if (!found) return 0;
    for (int k = 0; k < 3; ++k) out->lo[k] = out->hi[k] = c[k];
    return 1;
  }
  if (cursor_kind == 8 && !plan) return 0;
  int32_t q[3], t[3];
  if (!unproject(pts->x1, pts->y1, p) || !unproject(pts->x2, pts->y2, q)) return 0;
  // A pixel covers a square of the model: the box reaches one pixel beyond the pressed and
  // released pixels, so that a drag along a grid line finds the line's nodes whichever way
  // their coordinates round to pixels.
  if (unproject(static_cast<int16_t>(pts->x1 + 1), static_cast<int16_t>(pts->y1 + 1), t))
    for (int k = 0; k < 3; ++k) {
      // One pixel is measured as the model distance to the diagonal neighbour, and each end moves
      // away from the other. With d = 20, a drag from 1000 to 3000 becomes 980..3020, and the
      // reverse drag covers the same span.
      const int32_t d = std::abs(t[k] - p[k]);
      if (p[k] <= q[k]) p[k] -= d, q[k] += d;
      else p[k] += d, q[k] -= d;
    }
  // The range is built in a local, so a failed search leaves the caller's corners at 1.
  cell_range r{};
  for (int k = 0; k < 3; ++k) r.lo[k] = r.hi[k] = 1;
  // Apart from kind 4 in an axis view, a drag yields a range between two nodes, so its x and y
  // corners are odd even for edges or panels.
  const int found = cursor_kind == 4 && !plan ? pick_wall_range(v, p, q, &r)
                                              : pick_node_range(v, p, q, &r);
  if (!found) return 0;
  *out = r;
  return 2;
}

int pick_merged_node(const int16_t screen[2], int16_t cell[3]) {
  int32_t p[3];
  if (!g_model.idseg || !unproject(screen[0], screen[1], p)) return 0;
  const scope s = scope_of(pick_view_current());
  int64_t best = -1;
  for (int z = s.z0; z <= s.z1; ++z)
    for (int y = first_odd(s.y0); y <= s.y1; y += 2)
      for (int x = first_odd(s.x0); x <= s.x1; x += 2) {
        int32_t q[3];
        // The reverse of the filter in pick_node: here unmerged nodes are skipped.
        if (!merged(flags_at(x, y, z)) || !node_xyz(x, y, z, q)) continue;
        // Unlike dist2, this adds the differences of all three coordinates, including the one
        // across the view. Ties again keep the first node scanned.
        const int64_t d = std::llabs(int64_t{p[0]} - q[0]) + std::llabs(int64_t{p[1]} - q[1]) +
                          std::llabs(int64_t{p[2]} - q[2]);
        if (best < 0 || d < best) best = d, set3(cell, x, y, z);
      }
  return best >= 0 ? 1 : 0;
}
