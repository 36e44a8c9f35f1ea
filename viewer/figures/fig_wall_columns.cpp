// Kind 20, the wall end-column setting plan: every wall of a floor level as a line labelled
// with its end-column setting, the ends of the wall where a wall column stands ("0") or does
// not ("X").
#include <string>

#include "common/model/model.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_geom.h"
#include "viewer/figures/fig_kinds.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_plan.h"
#include "viewer/figures/fig_screen.h"

namespace {

// The label of a setting; one outside 0-3 is shown as 0, logged.
const char* setting_label(const fig_edge& e, int32_t z, int32_t setting) {
  static const char* const kLabels[4] = {"X<->X", "0<->X", "X<->0", "0<->0"};
  if (setting >= 0 && setting <= 3) return kLabels[setting];
  fig_note("figure wall column setting plan: the wall from node (%d, %d) on level %d has end-column setting %d, "
           "shown as 0",
           e.x1, e.y1, z, setting);
  return kLabels[0];
}

}  // namespace

int wall_columns_draw(fig_call& c) {
  const model_state& m = view().job.model;
  const int32_t z = c.level;
  if (c.paint()) fig_grid_draw(FIG_SCREEN, c.dc, c.cls, z);
  int result = -1;
  const bool found = fig_walk_edges(model_grid(m), [&](int32_t x, int32_t y) {
    const idseg_rec* cell = model_cell(m, x, y, z);
    if (!cell || !(cell->flags & EDGE_WALL)) return false;
    if (c.check()) return true;
    fig_edge e;
    if (!fig_edge_at(x, y, z, e)) return false;
    const std::string label = setting_label(e, z, e.w->slot[WS_END_COLUMNS]);
    if (c.target == FIG_SCREEN) {
      scr_line_label(c.pass, c.dc, e.seg, label, 0, 2);
    } else {
      prt_line(2, e.seg);
      const fig_point p0 = prt_point(e.seg[0]), p1 = prt_point(e.seg[1]);
      fig_label(1, 0, (p0.x + p1.x) / 2, (p0.y + p1.y) / 2 + 1, label);
    }
    result = 1;
    return false;
  });
  return found ? 1 : result;
}
