// Kind 21, the beam section list plan: the wall columns of the analysis model on a floor
// level as thick lines, then on every member with a beam section list entry the entry's
// number, so that the numbers lie over the lines.
#include <string>

#include "common/model/model.h"
#include "common/recfile/records/elm.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_geom.h"
#include "viewer/figures/fig_kinds.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_plan.h"
#include "viewer/figures/fig_screen.h"

int beam_sections_draw(fig_call& c) {
  const model_state& m = view().job.model;
  const grid_lattice g = model_grid(m);
  const int32_t z = c.level;
  if (c.paint()) fig_grid_draw(FIG_SCREEN, c.dc, c.cls, z);
  int result = -1;
  // Calls fn(edge, member) for every member of every edge's element.
  auto members = [&](auto&& fn) {
    return fig_walk_edges(g, [&](int32_t x, int32_t y) {
      fig_edge e;
      elm_rec el{};
      if (!fig_edge_at(x, y, z, e) || !fig_element(*e.cell, el, "beam section list plan")) return false;
      for (int i = 0; i < fig_members(el); ++i)
        if (fn(e, el.atm[i])) return true;
      return false;
    });
  };
  // The wall columns (the check passes over them: they alone are nothing to show).
  if (!c.check()) members([&](const fig_edge& e, const elm_atm& a) {
    if (!(a.P & ATM_WALL_COLUMN)) return false;
    fig_mpt seg[2];
    fig_member_segment(e, a.MP, a.EP, seg);
    if (c.target == FIG_SCREEN)
      scr_line(c.dc, seg, c.pass, 0, 2, figs().fg);
    else
      prt_line(2, seg);
    result = 1;
    return false;
  });
  // The numbers.
  const bool found = members([&](const fig_edge& e, const elm_atm& a) {
    if (a.ov_f76 <= 0) return false;
    if (c.check()) return true;
    fig_mpt seg[2];
    fig_member_segment(e, a.MP, a.EP, seg);
    const std::string label = std::to_string(a.ov_f76);
    if (c.target == FIG_SCREEN) {
      const ras_point p = scr_point(seg[0]), q = scr_point(seg[1]);
      scr_text(c.dc, 1, (p.x + q.x) / 2, (p.y + q.y) / 2 - 6, label, 10);
    } else {
      const fig_point p = prt_point(seg[0]), q = prt_point(seg[1]);
      fig_label(1, 0, (p.x + q.x) / 2, (p.y + q.y) / 2 + 1, label);
    }
    result = 1;
    return false;
  });
  return found ? 1 : result;
}
