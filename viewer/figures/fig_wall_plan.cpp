// Kind 0, the wall plan: every wall of a floor level as a thick line on its grid edge,
// labelled with the name of its wall list entry; with the wall plan option of the output
// selection, the label of the column load record of the wall's wall column below it. The
// walls along X come first, then those along Y, each in the lattice order.
#include <algorithm>
#include <map>
#include <string>

#include "common/model/model.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/viewer.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_geom.h"
#include "viewer/figures/fig_kinds.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_plan.h"
#include "viewer/figures/fig_screen.h"

namespace {

constexpr int32_t kSecondLabelDrop = 120;  // mm below the wall line on the screen

// The wall list names of one call, each entry read once.
using name_cache = std::map<int32_t, std::string>;

// The wall list name of the edge's wall; empty when the entry is none or cannot be read.
const std::string& wall_name(const wseg_rec& w, name_cache& names) {
  const int32_t entry = std::max<int32_t>(0, w.slot[WS_WALL]);
  const auto [it, added] = names.try_emplace(entry);
  wlist_rec rec{};
  if (added && entry >= 1 && fig_read(WF_WLIST, entry - 1, rec, "wall plan") == 0)
    it->second = fig_field(rec.name, sizeof rec.name);
  return it->second;
}

// The label of the column load record of the last wall column of the edge's element; empty
// when it has none or a record cannot be read.
std::string column_label(const idseg_rec& cell) {
  elm_rec e{};
  if (fig_read(WF_WL_ELM, cell.element, e, "wall plan") != 0) return {};
  std::string label;
  const int n = std::min<int>(e.N, ELM_MEMBERS);
  for (int i = 0; i < n; ++i) {
    const elm_atm& a = e.atm[i];
    if (!(a.P & ATM_WALL_COLUMN)) continue;
    kw_kjc_rec k{};
    label.clear();
    if (fig_read(WF_KW_KJC, a.FRD, k, "wall plan") == 0) label = fig_field(k.head.label, sizeof k.head.label);
  }
  return label;
}

// One wall: 1 drawn.
int wall(fig_call& c, const model_state& m, int32_t x, int32_t y, int32_t z, bool second, name_cache& names) {
  const idseg_rec* cell = model_cell(m, x, y, z);
  const wseg_rec* w = model_edge(m, x, y, z);
  const edge_node_recs n = model_edge_nodes(m, x, y, z);
  if (!cell || !w || !n.start || !n.end) return -1;
  const fig_mpt seg[2] = {{n.start->x, n.start->y, n.start->z}, {n.end->x, n.end->y, n.end->z}};
  const std::string& name = wall_name(*w, names);
  const std::string label = second ? column_label(*cell) : std::string();
  if (c.target == FIG_SCREEN) {
    scr_line_label(c.pass, c.dc, seg, name, 0, 2);
    if (second) {
      const fig_mpt low[2] = {{seg[0].x, seg[0].y - kSecondLabelDrop, seg[0].z},
                              {seg[1].x, seg[1].y - kSecondLabelDrop, seg[1].z}};
      scr_mid_label(c.pass, c.dc, low, label, 0, 2);
    }
  } else {
    prt_line(2, seg);
    fig_point p[2];
    prt_to_page(2, seg, p);
    const double mx = (p[0].x + p[1].x) / 2, my = (p[0].y + p[1].y) / 2;
    fig_label(1, 0, mx, my + 1.0, name);
    if (second) fig_label(1, 0, mx, my - 1.5, label);
  }
  return 1;
}

}  // namespace

int wall_plan_draw(fig_call& c) {
  const model_state& m = view().job.model;
  const grid_lattice g = model_grid(m);
  const int32_t z = c.level;
  if (c.paint()) fig_grid_draw(FIG_SCREEN, c.dc, c.cls, z);
  const bool second = view().sel.options[OMO_DAT2_WALL] != 0;
  int result = -1;
  name_cache names;
  const bool found = fig_walk_edges(g, [&](int32_t x, int32_t y) {
    const idseg_rec* cell = model_cell(m, x, y, z);
    if (!cell || !(cell->flags & EDGE_WALL)) return false;
    if (c.check()) return true;
    if (wall(c, m, x, y, z, second, names) == 1) result = 1;
    return false;
  });
  return found ? 1 : result;
}
