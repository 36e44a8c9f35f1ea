// Kinds 18 and 19, the member setting elevations of one frame line from the element records
// of the analysis model (sloped element tops followed): kind 18 the wall columns and beams,
// each beam that carries an individual reinforcement entry coloured and numbered with it;
// kind 19 the wall columns, each labelled with its own inflection-point ratio, with the
// beams, girders and small beams for orientation.
#include <cmath>
#include <cstdio>
#include <string>

#include "common/model/model.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/model.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_frame.h"
#include "viewer/figures/fig_geom.h"
#include "viewer/figures/fig_kinds.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_plan.h"
#include "viewer/figures/fig_screen.h"

namespace {

constexpr const char* kWhat = "member setting elevation";

}  // namespace

int member_settings_draw(fig_call& c) {
  const model_state& m = view().job.model;
  const grid_lattice g = model_grid(m);
  const int dir = fig_frame_dir(c);
  const int32_t f = c.level;
  const int32_t N = dir == 0 ? g.nx2 : g.ny2;
  const bool bars = c.kind == 18;
  const uint32_t beams = bars ? (ATM_WALL_BEAM | ATM_GIRDER) : (ATM_WALL_BEAM | ATM_GIRDER | ATM_SMALL_BEAM);
  for (int32_t z = 0; z < g.nz; ++z)
    for (int32_t r = 2; r < N - 2; r += 2) {
      int32_t x, y;
      fig_frame_xy(dir, f, r, x, y);
      const idseg_rec* cell = model_cell(m, x, y, z);
      elm_rec e{};
      if (!cell || (cell->flags & CELL_HIDDEN) || !fig_element(*cell, e, kWhat)) continue;
      const fig_elm_box box = fig_elm_elevation(e, dir);
      const fig_mpt* b = box.c;
      const double a = std::max(0.0, fig_line_angle({static_cast<double>(b[3].x), static_cast<double>(b[3].y),
                                                     static_cast<double>(b[2].x), static_cast<double>(b[2].y)}));
      for (int i = 0; i < fig_members(e); ++i) {
        const elm_atm& mb = e.atm[i];
        if (mb.P & ATM_WALL_COLUMN) {
          if (c.check()) return 1;
          fig_mpt q[4];
          fig_wall_column(box, mb, z == 0 || (mb.P & ATM_FOUNDATION), q);
          fig_quad(c, q, bars ? 0x00C0C0C0 : FIG_WALL_COLOUR, 2);
          if (!bars) fig_quad_label(c, q, fig_num("%.2f", mb.ov_f68));
        }
        if (mb.P & beams) {
          if (c.check()) return 1;
          const double rad = a * 0.017453292519943295, L = mb.OT[0] * std::cos(rad);
          const double d = fig_beam_depth(e, mb.OT[1], a, kWhat);
          const double x1 = static_cast<double>(b[3].x) + mb.MP;
          fig_mpt q[4];
          if (z == 0) {
            const int32_t top = b[3].y;
            q[0] = {fig_mm(x1), top - fig_mm(d), 0}, q[1] = {fig_mm(x1) + fig_mm(L), top - fig_mm(d), 0};
            q[2] = {fig_mm(x1) + fig_mm(L), top, 0}, q[3] = {fig_mm(x1), top, 0};
          } else {
            const fig_mpt T1 = fig_at_x(x1, b[3], b[2]), T2 = fig_at_x(x1 + fig_mm(L), b[3], b[2]);
            q[0] = {T1.x, fig_mm(T1.y - d), 0}, q[1] = T1, q[2] = T2, q[3] = {T2.x, fig_mm(T2.y - d), 0};
          }
          const bool numbered = bars && mb.ov_f66 > 0;
          fig_quad(c, q, numbered ? 0x0080FFFF : bars ? 0x00C0C0C0 : FIG_BEAM_COLOUR, numbered ? 4 : bars ? 2 : 3);
          if (numbered) fig_quad_label(c, q, std::to_string(mb.ov_f66));
        }
      }
    }
  // Only the check pass tells whether the line holds something.
  return -1;
}
