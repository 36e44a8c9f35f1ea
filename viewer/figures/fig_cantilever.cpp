// Kind 5, the cantilever plan, and kind 34, the lower cantilever floor placement plan: every
// cantilever floor of a floor level (the plan's of the edge records, the lower plan's of the
// second edge records) as a filled quadrilateral beside its edge, labelled with its floor
// list entry (the cantilever plan: its load division mark and name; the lower plan: its
// name); the cantilever plan's cantilever beams at the grid nodes as lines; the walls as thin
// lines over them.
#include <string>

#include "common/model/model.h"
#include "common/recfile/records/masters.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_geom.h"
#include "viewer/figures/fig_kinds.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_plan.h"
#include "viewer/figures/fig_screen.h"

namespace {

// The cantilever floors of the level, record 0 then 1 of each edge: the edge records' own
// (lower false) or the lower ones of the second edge records. -1 when there is none, 1 (the
// check: at the first).
int floors(fig_call& c, bool lower, const char* what) {
  const model_state& m = view().job.model;
  const grid_lattice g = model_grid(m);
  const int32_t z = c.level;
  int result = -1;
  const bool found = fig_walk_edges(g, [&](int32_t x, int32_t y) {
    const wseg_rec* w = model_edge(m, x, y, z);
    const wseg2_rec* w2 = lower ? model_edge2(m, x, y, z) : nullptr;
    if (!w || (lower && !w2)) return false;
    for (int s = 0; s < 2; ++s) {
      const cant_floor_blk& b = lower ? w2->lower[s] : w->cant[s];
      if (b.slist <= 0) continue;
      if (c.check()) return true;
      fig_edge e;
      slist_rec f{};
      if (!fig_edge_at(x, y, z, e) || !fig_floor_entry(b.slist, f, what)) continue;
      const std::string label =
          lower ? fig_floor_name(f) : fig_division_mark(f, what) + " " + fig_floor_name(f);
      fig_cantilever_floor(c, e, z, s, b, label);
      result = 1;
    }
    return false;
  });
  return found ? 1 : result;
}

// The walls of the level as thin lines.
void walls(fig_call& c) {
  const model_state& m = view().job.model;
  const int32_t z = c.level;
  fig_walk_edges(model_grid(m), [&](int32_t x, int32_t y) {
    const idseg_rec* cell = model_cell(m, x, y, z);
    fig_edge e;
    if (!cell || !(cell->flags & EDGE_WALL) || !fig_edge_at(x, y, z, e)) return false;
    if (c.target == FIG_SCREEN)
      scr_line_label(c.pass, c.dc, e.seg, "", 0, 1);
    else
      prt_line(1, e.seg);
    return false;
  });
}

}  // namespace

int cantilever_plan_draw(fig_call& c) {
  const model_state& m = view().job.model;
  const grid_lattice g = model_grid(m);
  const int32_t z = c.level;
  if (c.paint()) fig_grid_draw(FIG_SCREEN, c.dc, c.cls, z);
  int result = floors(c, false, "cantilever plan");
  if (c.check() && result == 1) return 1;
  // The cantilever beams of the grid nodes, row by row.
  const bool found = fig_walk_nodes(g, true, [&](int32_t x, int32_t y) {
    const pseg_rec* n = model_node(m, x, y, z);
    if (!n) return false;
    for (int s = 0; s < 2; ++s) {
      const cant_beam_blk& b = n->cant[s];
      if (b.glist <= 0) continue;
      if (c.check()) return true;
      int16_t dx = b.root_x, dy = b.root_y;
      fig_edge_offset(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z), dx, dy);
      const fig_mpt seg[2] = {{n->x + dx, n->y + dy, n->z}, {n->x + dx + b.tip_dx, n->y + dy + b.tip_dy, n->z}};
      if (c.target == FIG_SCREEN)
        scr_line_label(c.pass, c.dc, seg, "", 0, 1);
      else
        prt_line(2, seg);
      result = 1;
    }
    return false;
  });
  if (found) return 1;
  if (c.check()) return -1;
  walls(c);
  return result;
}

int lower_cantilever_draw(fig_call& c) {
  if (c.paint()) fig_grid_draw(FIG_SCREEN, c.dc, c.cls, c.level);
  const int result = floors(c, true, "lower cantilever floor plan");
  if (c.check()) return result;
  walls(c);
  return result;
}
