// Kinds 14-17, four input plans of a floor level in one drawing: the special loads of the
// grid edges (14: their special load list entries, the edges they run over drawn), the
// cantilever special entries of the grid nodes (15), the node states (16) and the slab bar
// entries of the grid edges (17).
#include <cstdio>
#include <string>

#include "common/model/model.h"
#include "common/recfile/records/input.h"
#include "platform/plat_text.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_geom.h"
#include "viewer/figures/fig_kinds.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_plan.h"
#include "viewer/figures/fig_screen.h"

namespace {

// The name of grid line i of the X lines (WSPX, edges along X) or the Y lines, without its
// trailing blanks (its first character kept); false when the table has no such line.
bool far_line_name(bool along_x, int32_t i, std::string& name) {
  wspn_rec w{};
  if (fig_read(along_x ? WF_WSPX : WF_WSPY, i, w, "special load plan") != 0) return false;
  name = fig_field(w.name, 5);
  while (name.size() > 1 && name.back() == ' ') name.pop_back();
  return true;
}

// The text of the special loads of an edge: the entries of the four loads in order, "/"
// between them, each followed by "[～line]" (the grid line where the load ends) once a load
// so far runs over further spans; p gets the largest span count. A span count beyond the
// last grid line (max_p further spans) is taken as max_p, logged.
std::string special_load_text(const fig_edge& e, int32_t edge, int32_t max_p, int32_t& p) {
  std::string t;
  p = 0;
  for (int k = 0; k < 4; ++k) {
    const uint32_t v = static_cast<uint32_t>(e.w->slot[WS_LOAD0 + k]);
    const uint16_t entry = static_cast<uint16_t>(v & 0xFFFF);
    int32_t spans = static_cast<int16_t>(v >> 16);
    if (entry == 0) continue;
    if (spans > max_p) {
      fig_note("figure special load plan: special load %d of the edge from node (%d, %d) runs over %d further "
               "spans, beyond the last grid line; drawn to it",
               k, e.x1, e.y1, spans);
      spans = max_p;
    }
    if (spans > p) p = spans;
    if (!t.empty()) t += "/";
    t += std::to_string(entry);
    std::string name;
    if (p > 0 && far_line_name(e.along_x, (edge + 2 * p) / 2, name)) t += sj("[～") + name + "]";
  }
  return t;
}

int special_loads(fig_call& c) {
  const model_state& m = view().job.model;
  const grid_lattice g = model_grid(m);
  const int32_t z = c.level;
  int result = -1;
  const bool found = fig_walk_edges(g, [&](int32_t x, int32_t y) {
    const idseg_rec* cell = model_cell(m, x, y, z);
    if (!cell || !(cell->flags & (EDGE_LOAD0 | EDGE_LOAD1 | EDGE_LOAD2 | EDGE_LOAD3))) return false;
    if (c.check()) return true;
    fig_edge e;
    if (!fig_edge_at(x, y, z, e)) return false;
    // The last node of the line is lattice index n2 - 2: an edge at e has (n2 - 3 - e) / 2
    // edges beyond it.
    const int32_t edge = e.along_x ? x : y, max_p = ((e.along_x ? g.nx2 : g.ny2) - 3 - edge) / 2;
    int32_t p = 0;
    const std::string text = special_load_text(e, edge, max_p, p);
    for (int32_t v = 0; v <= p; ++v) {
      const pseg_rec* a = e.along_x ? model_node(m, edge - 1 + 2 * v, y, z) : model_node(m, x, edge - 1 + 2 * v, z);
      const pseg_rec* b = e.along_x ? model_node(m, edge + 1 + 2 * v, y, z) : model_node(m, x, edge + 1 + 2 * v, z);
      if (!a || !b) break;
      const fig_mpt seg[2] = {{a->x, a->y, a->z}, {b->x, b->y, b->z}};
      if (c.target == FIG_SCREEN) {
        scr_line_label(c.pass, c.dc, seg, v == 0 ? text : std::string(), 0, 1);
        continue;
      }
      prt_line(1, seg);
      if (v > 0) continue;
      // The text starts at the first node: along X centred half its length right of it, along
      // Y turned upward beside the edge.
      const fig_point p0 = prt_point(seg[0]), p1 = prt_point(seg[1]);
      const int n = text_trim_len(text);
      if (e.along_x)
        fig_label(1, 0, p0.x + n / 2.0, (p0.y + p1.y) / 2 - 1, text);
      else
        fig_label_rot(90, 0, 0, (p0.x + p1.x) / 2 - 3, p0.y + n / 2.0 * 0.25, text);
    }
    result = 1;
    return false;
  });
  return found ? 1 : result;
}

int slab_bars(fig_call& c) {
  const model_state& m = view().job.model;
  const int32_t z = c.level;
  int result = -1;
  const bool found = fig_walk_edges(model_grid(m), [&](int32_t x, int32_t y) {
    const wseg_rec* w = model_edge(m, x, y, z);
    if (!w || w->slot[WS_SLKL] <= 0) return false;
    if (c.check()) return true;
    fig_edge e;
    if (!fig_edge_at(x, y, z, e)) return false;
    const std::string text = std::to_string(w->slot[WS_SLKL]);
    if (c.target == FIG_SCREEN) {
      scr_line_label(c.pass, c.dc, e.seg, text, 0, 1);
    } else {
      const fig_point p0 = prt_point(e.seg[0]), p1 = prt_point(e.seg[1]);
      fig_label(1, 0, (p0.x + p1.x) / 2, (p0.y + p1.y) / 2 + 1, text);
    }
    result = 1;
    return false;
  });
  return found ? 1 : result;
}

// Texts at the grid nodes, column by column: the cantilever special entries (15) or the node
// states (16).
int node_texts(fig_call& c) {
  const model_state& m = view().job.model;
  const int32_t z = c.level;
  int result = -1;
  const bool found = fig_walk_nodes(model_grid(m), false, [&](int32_t x, int32_t y) {
    const idseg_rec* cell = model_cell(m, x, y, z);
    const pseg_rec* n = model_node(m, x, y, z);
    if (!cell || !n) return false;
    std::string text;
    int size = 0;
    if (c.kind == 15) {
      if (n->cant_load[0] <= 0 && n->cant_load[1] <= 0) return false;
      text = std::to_string(n->cant_load[0]) + "/" + std::to_string(n->cant_load[1]);
      size = 1;
    } else if (cell->flags & NODE_X_ONLY) {
      text = sj("Ｘ");
    } else if (cell->flags & NODE_Y_ONLY) {
      text = sj("Ｙ");
    } else {
      return false;
    }
    if (c.check()) return true;
    const fig_mpt at{n->x, n->y, n->z};
    if (c.target == FIG_SCREEN) {
      const ras_point d = scr_point(at);
      if (c.paint()) scr_text(c.dc, 0, d.x, d.y, text, 10);
    } else {
      const fig_point p = prt_point(at);
      fig_label(0, size, p.x, p.y, text);
    }
    result = 1;
    return false;
  });
  return found ? 1 : result;
}

}  // namespace

int special_plans_draw(fig_call& c) {
  if (c.paint()) fig_grid_draw(FIG_SCREEN, c.dc, c.cls, c.level);
  switch (c.kind) {
    case 14: return special_loads(c);
    case 15:
    case 16: return node_texts(c);
    case 17: return slab_bars(c);
    default: return -1;
  }
}
