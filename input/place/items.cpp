// Selection of the element items of the per-element table WL_SQAR under a click or inside a
// dragged rectangle of the view.
#include <algorithm>
#include <cstdlib>

#include "common/numerics/poly.h"
#include "common/numerics/projection.h"
#include "input/app/app.h"
#include "input/place/place.h"
#include "input/place/place_internal.h"

using namespace place_detail;

namespace {

constexpr uint8_t kSelected = 0x10;

// Clamps the stored count to 0..SQAR_ITEMS, so that the loops over r.item stay inside the array
// even when a record holds a negative or oversized count.
int item_count(const sqar_rec& r) { return r.count < 0 ? 0 : r.count > SQAR_ITEMS ? static_cast<int>(SQAR_ITEMS) : r.count; }

// Calls fn(record, z) for the record of every edge cell (not hidden) that the view offers:
// all levels when `all`, else the selected levels (plan) or the selected lines (axis views).
template <class F>
void each_edge(sqar_rec* table, int32_t count, bool all, int level_only, F fn) {
  const rcnt_rec& r = g_model.rcnt;
  const int kind = g_app.view.kind;
  for (int z = 0; z < r.nz; ++z) {
    // A level_only of -1 means no single level is wanted. The plan click passes a level together
    // with all = true, having tested the level list itself.
    if (level_only >= 0 && z != level_only) continue;
    if (!all && kind == 0 && !level_list_selected(z)) continue;
    for (int y = 0; y < r.ny2; ++y)
      for (int x = 0; x < r.nx2; ++x) {
        if (grid_lattice::kind_at(x, y) != CELL_EDGE) continue;
        const idseg_rec* c = cell_at(x, y, z);
        if (!c || (c->flags & CELL_HIDDEN) || c->element < 0 || c->element >= count) continue;
        // The list entry comes from the lattice line: y = 5 asks for entry (5 - 1) / 2 = 2. Edges
        // at odd x are passed over in this view, as those at odd y are in the other axis view.
        if (!all && kind == 1 && ((x & 1) || !level_list_selected((y - 1) / 2))) continue;
        if (!all && kind == 2 && ((y & 1) || !level_list_selected((x - 1) / 2))) continue;
        fn(table[c->element]);
      }
  }
}

// On false the array may be partly filled, so callers test the result before they read out.
bool project4(const sqar_item& it, pt2d out[4]) {
  for (int k = 0; k < 4; ++k) {
    int16_t s[2];
    if (prj_point(it.p[k], s) != 0) return false;
    out[k] = {static_cast<double>(s[0]), static_cast<double>(s[1])};
  }
  return true;
}

}  // namespace

int elem_item_pick(const pick_points* pts, sqar_rec* table, int32_t count) {
  if (!pts || !table || count <= 0 || !g_model.idseg) return 0;
  // Runs with all = true, so marks left on levels or lines that are no longer selected go too.
  each_edge(table, count, true, -1, [](sqar_rec& r) {
    for (int i = 0; i < item_count(r); ++i) r.item[i].kind &= static_cast<uint8_t>(~kSelected);
  });
  int marked = 0;
  const bool click = pick_is_click(pts) != 0;
  if (!click) {
    // The drag may run in any direction, hence the sorting of both corners.
    const int x0 = std::min(pts->x1, pts->x2), x1 = std::max(pts->x1, pts->x2);
    const int y0 = std::min(pts->y1, pts->y2), y1 = std::max(pts->y1, pts->y2);
    each_edge(table, count, false, -1, [&](sqar_rec& r) {
      for (int i = 0; i < item_count(r); ++i) {
        pt2d q[4];
        if (!project4(r.item[i], q)) continue;
        // All four projected corners must lie in the rectangle, its border included; an item that
        // merely crosses the border stays unmarked.
        bool inside = true;
        for (const pt2d& p : q) inside = inside && p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
        if (inside) r.item[i].kind |= kSelected, ++marked;
      }
    });
    return marked ? 1 : 0;
  }
  if (g_app.view.kind != 0) {
    const pt2d c{static_cast<double>(pts->x1), static_cast<double>(pts->y1)};
    // Every item whose projected outline contains the press point is marked, so overlapping items
    // are marked together.
    each_edge(table, count, false, -1, [&](sqar_rec& r) {
      for (int i = 0; i < item_count(r); ++i) {
        pt2d q[4];
        if (project4(r.item[i], q) && pt_in_poly_area(c, 4, q)) r.item[i].kind |= kSelected, ++marked;
      }
    });
    return marked ? 1 : 0;
  }
  // A click in the plan: the nearest item of each selected level.
  const int16_t s[2] = {pts->x1, pts->y1};
  int32_t p[3];
  // The marks are already cleared here, so a failed conversion leaves no selection.
  if (prj_view.scale == 0 || prj_unpoint(s, p) != 0) return 0;
  for (int z = 0; z < g_model.rcnt.nz; ++z) {
    if (!level_list_selected(z)) continue;
    sqar_item* best = nullptr;
    int64_t best_d = 0;
    each_edge(table, count, true, z, [&](sqar_rec& r) {
      for (int i = 0; i < item_count(r); ++i) {
        const sqar_item& it = r.item[i];
        // The distance is taken to the middle of corners 2 and 3, as |dx| + |dy|. Widening before
        // the sum keeps two large coordinates from overflowing.
        const int64_t mx = (int64_t{it.p[2][0]} + it.p[3][0]) / 2, my = (int64_t{it.p[2][1]} + it.p[3][1]) / 2;
        const int64_t d = std::llabs(mx - p[0]) + std::llabs(my - p[1]);
        // The strict comparison keeps the first item on a tie. There is no distance limit, so even
        // a remote click marks one item on each selected level that has any.
        if (!best || d < best_d) best = &r.item[i], best_d = d;
      }
    });
    if (best) best->kind |= kSelected, ++marked;
  }
  return marked ? 1 : 0;
}
