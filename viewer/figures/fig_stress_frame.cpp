// Kind 8, the stress wall and frame elevation: the wall-frame model of one frame line as the
// stress stage built it. Every element is a light region (from its corners, or, where its
// pieces' tops differ in slope, from the wall columns of the analysis model through its
// joints) and its member axis in thick red lines; piers are joined to the corners of their
// region by rigid-zone lines.
#include <string>

#include "common/model/model.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/model.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_frame.h"
#include "viewer/figures/fig_kinds.h"
#include "viewer/figures/fig_plan.h"

namespace {

constexpr const char* kWhat = "stress wall and frame elevation";

// The regions of the wall columns an element's joints name, in elevation coordinates.
void joint_regions(fig_call& c, const wt_elm_rec& e) {
  const int n = fig_joint_count(e, kWhat);
  for (int k = 0; k < n; ++k) {
    wtjt_rec j{};
    if (!fig_joint(e, k, j, kWhat)) continue;
    const idseg_rec* cell = model_cell(view().job.model, j.x, j.y, j.level);
    elm_rec el{};
    if (!cell || (cell->flags & CELL_HIDDEN) || !fig_element(*cell, el, kWhat)) continue;
    if (j.sub < 0 || j.sub >= fig_members(el)) {
      fig_note("figure %s: a joint names member %d of an element of %d members; left out", kWhat, j.sub, fig_members(el));
      continue;
    }
    const elm_atm& m = el.atm[j.sub];
    if (!(m.P & ATM_WALL_COLUMN)) continue;
    const fig_elm_box b = fig_elm_elevation(el, fig_frame_dir(c));
    const double x1 = static_cast<double>(b.c[3].x) + m.MP, x2 = x1 + m.OT[0];
    const fig_mpt q[4] = {fig_at_x(x1, b.c[0], b.c[1]), fig_at_x(x1, b.c[3], b.c[2]), fig_at_x(x2, b.c[3], b.c[2]),
                          fig_at_x(x2, b.c[0], b.c[1])};
    fig_quad(c, q, FIG_REGION_COLOUR, 10);
  }
}

}  // namespace

int stress_frame_draw(fig_call& c) {
  fig_wall_frame w;
  if (!fig_wall_frame_of(c, w, kWhat) || w.elm.empty()) return -1;
  if (c.check()) return 1;
  if (c.paint() || c.target == FIG_PAPER)
    for (const wt_elm_rec& e : w.elm) {
      if (e.slope_change == 0) {
        fig_mpt q[4];
        fig_frame_region(w, e, q);
        fig_quad(c, q, FIG_REGION_COLOUR, 10);
      } else {
        joint_regions(c, e);
      }
    }
  for (const wt_elm_rec& e : w.elm) fig_frame_axes(c, w, e, 2, 3);
  return 1;
}
