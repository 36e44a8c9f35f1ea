// Kind 2, the beam plan: every beam and opening lintel of a floor level as a line labelled
// with its section. Beams dividing floor regions show their beam list names; girders their
// beam list names or, for dimension-lumber beams, the number of pieces and the lumber size;
// each opening of a wall is drawn over its width with its lintel: pieces and lumber size in a
// two-by-four storey, the width and depth of the wall beam above it (cm) in another. With the
// beam plan option the lumber-built members show the wood kind below.
#include <cmath>
#include <cstdio>
#include <string>

#include "common/model/model.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/viewer.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_geom.h"
#include "viewer/figures/fig_kinds.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_plan.h"
#include "viewer/figures/fig_screen.h"

namespace {

constexpr const char* kWhat = "beam plan";
constexpr int32_t kLintelDrop = 120, kGirderDrop = 100;  // mm below the line on the screen

// The name of master record `entry` (1-based) of a lumber master; false when none or
// unreadable.
template <class T>
bool master_name(int file, int32_t entry, std::string& name) {
  T r{};
  if (entry < 1 || fig_read(file, entry - 1, r, kWhat) != 0) return false;
  name = fig_field(r.name, sizeof r.name);
  return true;
}

// A labelled member: its line (screen solid, paper line style `style`), the label centred
// above it and, when given, the second label below it (on the screen at the segment moved
// `drop` mm down, on paper 1.5 mm below the middle).
void member(fig_call& c, const fig_mpt* seg, int width, int style, const std::string& label, const std::string* second,
            int32_t drop) {
  if (c.target == FIG_SCREEN) {
    scr_line_label(c.pass, c.dc, seg, label, 0, width);
    if (second) {
      const fig_mpt low[2] = {{seg[0].x, seg[0].y - drop, seg[0].z}, {seg[1].x, seg[1].y - drop, seg[1].z}};
      scr_mid_label(c.pass, c.dc, low, *second, 0, width);
    }
    return;
  }
  prt_line(style, seg);
  const fig_point p = prt_point(seg[0]), q = prt_point(seg[1]);
  const double mx = (p.x + q.x) / 2, my = (p.y + q.y) / 2;
  fig_label(1, 0, mx, my + 1.0, label);
  if (second) fig_label(1, 0, mx, my - 1.5, *second);
}

// The dividing beams of the divided regions, column by column.
bool dividing_beams(fig_call& c, int& result) {
  const model_state& m = view().job.model;
  const int32_t z = c.level;
  return fig_walk_panels(model_grid(m), false, [&](int32_t x, int32_t y) {
    const idseg_rec* cell = model_cell(m, x, y, z);
    const sseg_rec* s = model_panel(m, x, y, z);
    if (!cell || !s || !(cell->flags & PANEL_SMALL_BEAMS)) return false;
    const int n = fig_region_beams(*s, kWhat);
    for (int k = 1; k <= n; ++k) {
      const int16_t entry = s->beam_glist[k - 1];
      if (entry <= 0) continue;
      if (c.check()) return true;
      glist_rec g{};
      if (fig_read(WF_GLIST, entry - 1, g, kWhat) != 0) continue;
      const fig_mpt seg[2] = {fig_bay_start(*s, k), fig_bay_end(*s, k)};
      if (c.target == FIG_SCREEN) {
        scr_line_label(c.pass, c.dc, seg, fig_field(g.name, sizeof g.name), 0, 1);
      } else {
        prt_line(1, seg);
        const fig_point p = prt_point(seg[0]), q = prt_point(seg[1]);
        fig_label(1, 0, (p.x + q.x) / 2, (p.y + q.y) / 2 + 1.0, fig_field(g.name, sizeof g.name));
      }
      result = 1;
    }
    return false;
  });
}

// A girder: its beam list name, or for a dimension-lumber girder with a lumber size "pieces-
// size" and, with a wood kind, the wood kind as its second label.
void girder(fig_call& c, const fig_edge& e, bool option) {
  glist_rec g{};
  const int32_t entry = e.w->slot[WS_BEAM];
  if (entry < 1 || fig_read(WF_GLIST, entry - 1, g, kWhat) != 0) return;
  const std::string name = fig_field(g.name, sizeof g.name);
  std::string first = name, second, size;
  bool pair = false;
  if (g.kind == 4) {
    if (master_name<wk_sunpo_rec>(WF_WK_SUNPO, g.sunpo, size)) first = std::to_string(g.plies) + "-" + size;
    pair = master_name<wk_kyodo_rec>(WF_WK_KYODO, glist_kyodo(g), second);
  }
  if (!pair) first = name;
  member(c, e.seg, 3, 3, first, pair && option ? &second : nullptr, kGirderDrop);
}

// The openings of an opening edge, each over its width with its lintel.
void openings(fig_call& c, const fig_edge& e, bool option) {
  // The wall beam above the openings: the first member's girder load record, when it is one.
  double B = 0, D = 0;
  elm_rec el{};
  bool two_by_four = false;
  if (fig_element(*e.cell, el, kWhat)) {
    const elm_atm& a = el.atm[0];
    two_by_four = (a.P & ATM_TWO_BY_FOUR) != 0;
    kw_kjg_rec k{};
    if ((a.P & ATM_WALL_BEAM) && fig_read(WF_KW_KJG, a.FRD, k, kWhat) == 0) B = k.width, D = k.depth;
  }
  klist2x4_rec kl{};
  const int32_t entry = e.w->slot[WS_OPENING];
  if (entry < 1 || fig_read(WF_KLIST2X4, entry - 1, kl, kWhat) != 0) return;
  if (kl.count < 0 || kl.count > 5)
    fig_note("figure beam plan: opening list entry %d names %d openings; drawn with %d", entry, kl.count,
             kl.count < 0 ? 0 : 5);
  const int n = std::clamp<int>(kl.count, 0, 5);
  // The unit vector of the edge (none along an edge of no length).
  const double dx = static_cast<double>(e.n2->x) - e.n1->x, dy = static_cast<double>(e.n2->y) - e.n1->y;
  const double len = std::hypot(dx, dy);
  const double ux = len > 0 ? dx / len : 0, uy = len > 0 ? dy / len : 0;
  for (int i = 0; i < n; ++i) {
    const klist_opening& o = kl.opening[i];
    std::string kind, size;
    if (!master_name<wk_kyodo_rec>(WF_WK_KYODO, o.lintel_grade, kind) ||
        !master_name<wk_sunpo_rec>(WF_WK_SUNPO, o.lintel_size, size))
      continue;
    auto at = [&](double d) {
      return fig_mpt{static_cast<int32_t>(std::trunc(e.n1->x + d * ux + 0.5)),
                     static_cast<int32_t>(std::trunc(e.n1->y + d * uy + 0.5)), e.n1->z};
    };
    const fig_mpt seg[2] = {at(o.x), at(static_cast<double>(o.x) + o.width)};
    char label[48];
    if (two_by_four)
      std::snprintf(label, sizeof label, "%d-%s", o.lintels, size.c_str());
    else
      std::snprintf(label, sizeof label, "B%3.0fxD%3.0f", B * 100, D * 100);
    member(c, seg, 3, 3, label, option ? &kind : nullptr, kLintelDrop);
  }
}

}  // namespace

int beam_plan_draw(fig_call& c) {
  const model_state& m = view().job.model;
  const int32_t z = c.level;
  if (c.paint()) fig_grid_draw(FIG_SCREEN, c.dc, c.cls, z);
  const bool option = view().sel.options[OMO_DAT2_BEAM] != 0;
  int result = -1;
  if (dividing_beams(c, result)) return 1;
  const bool found = fig_walk_edges(model_grid(m), [&](int32_t x, int32_t y) {
    const idseg_rec* cell = model_cell(m, x, y, z);
    if (!cell || !(cell->flags & (EDGE_BEAM | EDGE_OPENING))) return false;
    if (c.check()) return true;
    fig_edge e;
    if (!fig_edge_at(x, y, z, e)) return false;
    // An edge along X whose nodes coincide has nothing to show.
    if (e.along_x && e.n1->x == e.n2->x && e.n1->y == e.n2->y) return false;
    if (cell->flags & EDGE_BEAM)
      girder(c, e, option);
    else
      openings(c, e, option);
    result = 1;
    return false;
  });
  return found ? 1 : result;
}
