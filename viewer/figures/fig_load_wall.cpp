// Kinds 7 and 51, the load wall and wall beam elevation and the pile elevation: one frame
// line as the analysis model sees it, from the element records of its edges (so sloped
// element tops are followed): the wall elements, their wall columns, wall beams, girders and
// small beams, the openings with the extents of their opening groups; the pile elevation then
// draws the piles under the foundation members, the longest 5000 mm long on the screen and
// 3700 mm on paper, labelled with the pile kind and its length.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/found.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/project.h"
#include "platform/plat_text.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_frame.h"
#include "viewer/figures/fig_geom.h"
#include "viewer/figures/fig_kinds.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_plan.h"
#include "viewer/figures/fig_screen.h"

namespace {

constexpr const char* kWhat = "load wall and pile elevation";

// The element of a cell of the line with its corners, or false.
struct cell_elm {
  const idseg_rec* cell = nullptr;
  elm_rec e{};
  fig_elm_box box;
};
// On false the box is not filled, so callers must skip the cell. The cell pointer refers to the
// model's data and is not owned here.
bool element_at(int dir, int32_t f, int32_t r, int32_t z, cell_elm& out) {
  int32_t x, y;
  fig_frame_xy(dir, f, r, x, y);
  out.cell = model_cell(view().job.model, x, y, z);
  if (!out.cell || !fig_element(*out.cell, out.e, kWhat)) return false;
  out.box = fig_elm_elevation(out.e, dir);
  return true;
}

// Draws the members of one element on its elevation box. Corners 3 and 2 are the left and right
// ends of the top edge, whose slope the beams follow.
void members(fig_call& c, const cell_elm& ce, int32_t r, int32_t z) {
  const fig_mpt* b = ce.box.c;
  const double a = fig_line_angle({static_cast<double>(b[3].x), static_cast<double>(b[3].y), static_cast<double>(b[2].x),
                                   static_cast<double>(b[2].y)});
  for (int i = 0; i < fig_members(ce.e); ++i) {
    const elm_atm& m = ce.e.atm[i];
    if (m.P & ATM_WALL_COLUMN) {
      fig_mpt q[4];
      fig_wall_column(ce.box, m, z == 0 || (m.P & ATM_FOUNDATION), q);
      fig_quad(c, q, FIG_WALL_COLOUR, 2);
    }
    // Not an else branch: a member that carries both a column and a beam flag is drawn as both.
    if (m.P & (ATM_WALL_BEAM | ATM_GIRDER | ATM_SMALL_BEAM)) {
      // A top edge falling to the right counts as level when the depth is worked out.
      const double d = fig_beam_depth(ce.e, m.OT[1], a < 0 ? 0 : a, kWhat);
      // In the first cell of the line the offsets count from corner 2, elsewhere from corner 3.
      const double base = r == 0 ? b[2].x : b[3].x;
      const fig_mpt t1 = fig_at_x(base + m.MP, b[3], b[2]);
      // The end comes to base + EP. With base 1000, MP 200 and EP 1100 the beam runs from 1200 to
      // 2100, each end taking its height from the top edge at that x.
      const fig_mpt t2 = fig_at_x(base + m.MP + (static_cast<double>(m.EP) - m.MP), b[3], b[2]);
      // The depth is taken off vertically at both ends, so the sides stay upright and the
      // underside runs parallel to the top.
      const fig_mpt q[4] = {{t1.x, fig_mm(t1.y - d), 0}, t1, t2, {t2.x, fig_mm(t2.y - d), 0}};
      fig_quad(c, q, FIG_BEAM_COLOUR, 3);
    }
  }
}

// Uses the figure's background colour, so an opening reads as a hole; it therefore has to come
// after the walls and members.
void opening_box(fig_call& c, const fig_mpt q[4]) { fig_quad(c, q, figs().bg, 0); }

void openings(fig_call& c, const cell_elm& ce, int32_t r, int32_t z, int dir, int32_t f) {
  int32_t x, y;
  fig_frame_xy(dir, f, r, x, y);
  const wseg_rec* w = model_edge(view().job.model, x, y, z);
  klist2x4_rec k;
  int n = 0;
  if (!fig_opening_list(w ? w->slot[WS_OPENING] : 0, k, n, kWhat)) return;
  // Opening offsets and sills count from corner 0, the lower left of the element.
  const int32_t H0 = ce.box.c[0].x, V0 = ce.box.c[0].y;
  auto box = [&](int32_t l, int32_t bo, int32_t ri, int32_t t, fig_mpt q[4]) {
    q[0] = {l, bo, 0}, q[1] = {l, t, 0}, q[2] = {ri, t, 0}, q[3] = {ri, bo, 0};
  };
  // The extent of every opening group, once.
  std::set<int> groups;
  for (int j = 0; j < n; ++j) {
    const int grp = k.opening[j].group;
    // The set lets each group through once, at its first opening; a group number of 0 or less
    // means the opening belongs to none.
    if (grp <= 0 || !groups.insert(grp).second) continue;
    int32_t l = INT32_MAX, bo = INT32_MAX, ri = INT32_MIN, t = INT32_MIN;
    for (int i = 0; i < n; ++i) {
      const klist_opening& o = k.opening[i];
      if (o.group != grp) continue;
      // Two openings at x 500 (900 wide) and x 1600 (800 wide) give an extent from 500 to 2400, so
      // the strip between them is blanked too.
      l = std::min<int32_t>(l, o.x), bo = std::min<int32_t>(bo, o.sill);
      ri = std::max<int32_t>(ri, o.x + o.width), t = std::max<int32_t>(t, o.sill + o.height);
    }
    fig_mpt q[4];
    box(H0 + l, V0 + bo, H0 + ri, V0 + t, q);
    opening_box(c, q);
  }
  // The single openings follow the group extents, which would otherwise cover their crossed
  // diagonals.
  for (int j = 0; j < n; ++j) {
    const klist_opening& o = k.opening[j];
    fig_mpt q[4];
    box(H0 + o.x, V0 + o.sill, H0 + o.x + o.width, V0 + o.sill + o.height, q);
    opening_box(c, q);
    const fig_mpt d1[2] = {q[0], q[2]}, d2[2] = {q[1], q[3]};
    if (c.target == FIG_SCREEN) {
      scr_line(c.dc, d1, c.pass, 0, 1, figs().fg);
      scr_line(c.dc, d2, c.pass, 0, 1, figs().fg);
    } else {
      prt_line(1, d1);
      prt_line(1, d2);
    }
  }
}

// The piles under the foundation members of the line.
void piles(fig_call& c, int dir, int32_t f) {
  const grid_lattice g = model_grid(view().job.model);
  const int32_t N = dir == 0 ? g.nx2 : g.ny2;
  double dmax = 0;
  const int32_t sui = wfc_rcnt(WF_FTS_SUI);
  for (int32_t i = 0; i < sui; ++i) {
    fts_sui_rec s{};
    // Reading stops at the first record that fails, so the longest length comes from the records
    // before it.
    if (fig_read(WF_FTS_SUI, i, s, kWhat) != 0) break;
    if (s.L > dmax) dmax = s.L;
  }
  // Also guards the division below.
  if (!(dmax > 0)) {
    fig_note("figure %s: no pile of the pile results has a length (DMAX=%f); no pile drawn", kWhat, dmax);
    return;
  }
  // Scale of the drawn length. On the screen, with a longest pile of 10 m, it is 0.5, so a 6 m
  // pile is drawn 6 x 1000 x 0.5 = 3000 mm long.
  const double baiy = (c.target == FIG_SCREEN ? 5.0 : 3.7) / dmax;
  fig_note("DMAX=%f(m) BAIY=%.2f", dmax, baiy);
  // Lives across all cells of the line, so that a pile met again at the same place is drawn once.
  fig_piles_drawn drawn;
  for (int32_t z = 0; z < g.nz; ++z)
    for (int32_t r = 0; r <= N - 1; r += 2) {
      cell_elm ce;
      if (!element_at(dir, f, r, z, ce)) continue;
      for (int i = 0; i < fig_members(ce.e); ++i) {
        const elm_atm& m = ce.e.atm[i];
        fig_pile pl;
        if (!fig_pile_of(m, pl, false, kWhat)) continue;
        const fts_sui_rec& s = pl.pile;
        if (!(s.L > 0)) {
          fig_note("figure %s: a pile record has the length %g m; not drawn", kWhat, s.L);
          continue;
        }
        // The head lies OT[1] below the top left corner of the element, at the member's start;
        // pl.pos then shifts the pile along the line.
        const fig_mpt P = {fig_mm(static_cast<double>(ce.box.c[3].x) + m.MP), fig_mm(ce.box.c[3].y - m.OT[1]), 0};
        const int32_t cx = fig_mm(P.x + std::trunc(pl.pos)), head = P.y;
        if (drawn.seen(pl, cx)) continue;
        const int32_t foot = fig_mm(head + std::trunc(s.L * -1000.0 * baiy));
        const int32_t half = fig_mm(s.kei[0] / 2);
        const fig_mpt q[4] = {{cx - half, foot, 0}, {cx + half, foot, 0}, {cx + half, head, 0}, {cx - half, head, 0}};
        fig_quad(c, q, FIG_WALL_COLOUR, 2);
        char len[32];
        // The label gives the true length in mm, not the scaled one: the 6 m pile above reads
        // 6000.
        std::snprintf(len, sizeof len, "%5.0f", s.L * 1000.0);
        const char* name = fig_pile_kind_name(s.kind[0]);
        if (c.target == FIG_SCREEN) {
          // Texts go out in the paint pass alone, while the pile's body is handed to fig_quad in
          // each pass.
          if (!c.paint()) continue;
          const ras_point h = scr_point({cx, head, 0}), ft = scr_point({cx, foot, 0});
          scr_text(c.dc, 1, h.x, h.y + 32, name, 10);
          scr_text(c.dc, 1, ft.x, ft.y + 1, len, 10);
        } else {
          const fig_point p = prt_point(P);
          fig_label(1, 0, p.x, p.y - 5, name);
          fig_label(1, 0, p.x, p.y - 8, len);
        }
      }
    }
}

}  // namespace

// Draws in layers: wall regions with their members, then openings, then piles. The order matters
// because the openings paint over what lies below them.
int load_wall_draw(fig_call& c) {
  const grid_lattice g = model_grid(view().job.model);
  const int dir = fig_frame_dir(c);
  const int32_t f = c.level;
  const int32_t N = dir == 0 ? g.nx2 : g.ny2;
  // Without pile results the pile elevation has nothing to show, so it gives up before drawing the
  // walls.
  if (c.kind == 51 && wfc_rcnt(WF_FTS_SUI) <= 0) return -1;
  for (int32_t z = 0; z < g.nz; ++z)
    for (int32_t r = 0; r <= N - 1; r += 2) {
      cell_elm ce;
      if (!element_at(dir, f, r, z, ce) || (ce.cell->flags & CELL_HIDDEN)) continue;
      // A cell counts when its edge is a wall or when at least one member would be drawn, so beams
      // without a wall below still appear.
      bool any = (ce.cell->flags & EDGE_WALL) != 0;
      for (int i = 0; i < fig_members(ce.e) && !any; ++i)
        any = (ce.e.atm[i].P & (ATM_WALL_COLUMN | ATM_WALL_BEAM | ATM_GIRDER | ATM_SMALL_BEAM)) != 0;
      if (!any) continue;
      if (c.check()) return 1;
      // The region goes first so that the columns and beams lie on top of it.
      if (ce.cell->flags & EDGE_WALL) fig_quad(c, ce.box.c, FIG_REGION_COLOUR, 10, false);
      members(c, ce, r, z);
    }
  // A second sweep, not part of the first, so that no neighbouring wall or member is drawn over an
  // opening already placed.
  for (int32_t z = 0; z < g.nz; ++z)
    for (int32_t r = 0; r <= N - 1; r += 2) {
      cell_elm ce;
      if (!element_at(dir, f, r, z, ce) || (ce.cell->flags & CELL_HIDDEN)) continue;
      // Both flags are required; an opening flag without a wall draws nothing.
      if ((ce.cell->flags & (EDGE_WALL | EDGE_OPENING)) != (EDGE_WALL | EDGE_OPENING)) continue;
      openings(c, ce, r, z, dir, f);
    }
  if (c.kind == 51) piles(c, dir, f);
  // Only the check pass tells whether the line holds something.
  return -1;
}
