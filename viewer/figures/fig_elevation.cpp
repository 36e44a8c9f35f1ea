// Kind 6, the wall, beam and opening elevation: the wall panels, beams and openings the input
// placed on one frame line, level by level, from the grid nodes and two named lists. The
// edges of the line are walked from the last span to the first; walls and beams of every
// level first, then the openings, each labelled "list entry/opening number".
#include <algorithm>
#include <cmath>
#include <string>

#include "common/model/model.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/model.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_frame.h"
#include "viewer/figures/fig_geom.h"
#include "viewer/figures/fig_kinds.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_screen.h"

namespace {

constexpr const char* kWhat = "wall, beam and opening elevation";

// The nodes of edge r of the line on level z, in elevation points; false when one is missing.
bool nodes_at(int dir, int32_t f, int32_t r, int32_t z, fig_mpt& left, fig_mpt& right, fig_mpt pl[2]) {
  const model_state& m = view().job.model;
  int32_t x1, y1, x2, y2;
  fig_frame_xy(dir, f, r - 1, x1, y1);
  fig_frame_xy(dir, f, r + 1, x2, y2);
  const pseg_rec* a = model_node(m, x1, y1, z);
  const pseg_rec* b = model_node(m, x2, y2, z);
  if (!a || !b) return false;
  left = fig_node_elevation(*a, dir);
  right = fig_node_elevation(*b, dir);
  // The plan points: (x, y) along X, (y, x) along Y; the height z in the third place.
  pl[0] = dir == 0 ? fig_mpt{a->x, a->y, a->z} : fig_mpt{a->y, a->x, a->z};
  pl[1] = dir == 0 ? fig_mpt{b->x, b->y, b->z} : fig_mpt{b->y, b->x, b->z};
  return true;
}

double cos_of(double x1, double y1, double x2, double y2) {
  const double a = fig_line_angle({x1, y1, x2, y2});
  return a < 0 ? 1.0 : std::cos(a * 0.017453292519943295);
}

}  // namespace

int elevation_draw(fig_call& c) {
  const model_state& m = view().job.model;
  const grid_lattice g = model_grid(m);
  const int dir = fig_frame_dir(c);
  const int32_t f = c.level;
  const int32_t N = dir == 0 ? g.nx2 : g.ny2;
  if (c.paint()) fig_grid_draw(FIG_SCREEN, c.dc, c.cls, f);
  int result = -1;
  auto cell_at = [&](int32_t r, int32_t z) {
    int32_t x, y;
    fig_frame_xy(dir, f, r, x, y);
    const idseg_rec* cell = model_cell(m, x, y, z);
    return cell && !(cell->flags & CELL_HIDDEN) ? cell : nullptr;
  };
  auto edge_at = [&](int32_t r, int32_t z) {
    int32_t x, y;
    fig_frame_xy(dir, f, r, x, y);
    return model_edge(m, x, y, z);
  };
  // Walls and beams.
  for (int32_t z = 0; z < g.nz; ++z)
    for (int32_t r = N - 3; r >= 2; r -= 2) {
      const idseg_rec* cell = cell_at(r, z);
      if (!cell || !(cell->flags & (EDGE_WALL | EDGE_BEAM))) continue;
      fig_mpt ul, ur, pl[2];
      if (!nodes_at(dir, f, r, z, ul, ur, pl)) continue;
      fig_mpt ll = ul, lr = ur;
      const bool lower = z > 0 && nodes_at(dir, f, r, z - 1, ll, lr, pl);
      if ((cell->flags & EDGE_WALL) && lower) {
        if (c.check()) return 1;
        const fig_mpt q[4] = {ll, ul, ur, lr};
        fig_quad(c, q, FIG_WALL_COLOUR, 2);
        result = 1;
      }
      if (cell->flags & EDGE_BEAM) {
        if (c.check()) return 1;
        const wseg_rec* w = edge_at(r, z);
        const int32_t entry = w ? w->slot[WS_BEAM] : 0;
        glist_rec gl{};
        if (entry < 1 || fig_read(WF_GLIST, entry - 1, gl, kWhat) != 0) {
          fig_note("figure %s: the beam of edge %d of line %d on level %d names beam list entry %d; left out", kWhat, r,
                   f, z, entry);
          continue;
        }
        const fig_mpt q[4] = {ul, ur, {ur.x, ur.y - gl.depth, 0}, {ul.x, ul.y - gl.depth, 0}};
        fig_quad(c, q, FIG_BEAM_COLOUR, 3);
        result = 1;
      }
    }
  // Openings in the walls.
  for (int32_t z = 1; z < g.nz; ++z)
    for (int32_t r = N - 3; r >= 2; r -= 2) {
      const idseg_rec* cell = cell_at(r, z);
      if (!cell || (cell->flags & (EDGE_WALL | EDGE_OPENING)) != (EDGE_WALL | EDGE_OPENING)) continue;
      fig_mpt ul, ur, ll, lr, pu[2], pd[2];
      if (!nodes_at(dir, f, r, z, ul, ur, pu) || !nodes_at(dir, f, r, z - 1, ll, lr, pd)) continue;
      if (c.check()) return 1;
      const wseg_rec* w = edge_at(r, z);
      const int32_t entry = w ? w->slot[WS_OPENING] : 0;
      klist2x4_rec k;
      int n = 0;
      if (!fig_opening_list(entry, k, n, kWhat)) continue;
      // Factors of an edge that does not lie square to the axes: along the plan, and up the
      // wall from the lower start node to the upper one.
      const double ch = cos_of(pd[0].x, pd[0].y, pd[1].x, pd[1].y);
      const double cv = cos_of(pd[0].z, pd[0].y, pu[0].z, pu[0].y);
      for (int j = 0; j < n; ++j) {
        const klist_opening& o = k.opening[j];
        const int32_t left = ll.x + static_cast<int32_t>(std::trunc(o.x * ch));
        const int32_t bottom = ll.y + static_cast<int32_t>(std::trunc(o.sill * cv));
        const int32_t top = bottom + static_cast<int32_t>(std::trunc(o.height * cv));
        const int32_t right = left + static_cast<int32_t>(std::trunc(o.width * ch));
        const fig_mpt q[4] = {{left, bottom, 0}, {left, top, 0}, {right, top, 0}, {right, bottom, 0}};
        fig_quad(c, q, FIG_OPENING_COLOUR, 0);
        fig_quad_label(c, q, std::to_string(entry) + "/" + std::to_string(j + 1));
        result = 1;
      }
    }
  return result;
}
