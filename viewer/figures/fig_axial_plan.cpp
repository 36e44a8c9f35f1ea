// Kind 3, the wall axial-force plan, and kind 35, the same with the roof: every wall column of
// the analysis model on a floor level drawn over its length with its column load record's
// number and axial forces. The plan shows the axial forces of the vertical load calculation
// (long-term, seismic, snow; by the options of its dialog) and adds the seismic ones into the
// storey totals the print driver prints; the plan with the roof shows, on a level that
// carries roofs, the roof planes, the forces the roof puts on each wall column and the roof
// struts with their own forces.
#include <cstdio>
#include <string>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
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

std::string value_text(const char* fmt, float v) {
  char b[48];
  std::snprintf(b, sizeof b, fmt, static_cast<double>(v));
  return b;
}

// The texts of one wall column: its number and up to three values (an empty one not drawn).
struct column_texts {
  std::string number, v[3];
};

// Calls fn(edge, member index, member) for every wall column of level z, the edges along X
// first. -1 when the level has none, 1 when fn was called (the check: at the first).
template <class F>
int wall_columns(fig_call& c, const char* what, F&& fn) {
  const model_state& m = view().job.model;
  const int32_t z = c.level;
  int result = -1;
  const bool found = fig_walk_edges(model_grid(m), [&](int32_t x, int32_t y) {
    fig_edge e;
    elm_rec el{};
    if (!fig_edge_at(x, y, z, e) || !fig_element(*e.cell, el, what)) return false;
    for (int i = 0; i < fig_members(el); ++i) {
      const elm_atm& a = el.atm[i];
      if (!(a.P & ATM_WALL_COLUMN)) continue;
      if (c.check()) return true;
      // The walk's trace of the members along X, as the run log has always shown it.
      if (e.along_x) comp_logf("kai[=%d]\n", i);
      fn(e, a);
      result = 1;
    }
    return false;
  });
  return found ? 1 : result;
}

// The member's line and its number, then its value texts: on the screen 4, 14 and 24 pixels
// below the middle; on paper at the offsets given (mm, page y up; the number first).
void draw_column(fig_call& c, const fig_edge& e, const elm_atm& a, const column_texts& t, const double* mm) {
  fig_mpt seg[2];
  fig_member_segment(e, a.MP, a.EP, seg);
  if (c.target == FIG_SCREEN) {
    scr_line_label(c.pass, c.dc, seg, t.number, 0, 2);
    if (!c.paint()) return;
    const ras_point p = scr_point(seg[0]), q = scr_point(seg[1]);
    const int mx = (p.x + q.x) / 2, my = (p.y + q.y) / 2;
    for (int k = 0; k < 3; ++k)
      if (!t.v[k].empty()) scr_text(c.dc, 1, mx, my + 4 + 10 * k, t.v[k], 10);
    return;
  }
  prt_line(2, seg);
  const fig_point p = prt_point(seg[0]), q = prt_point(seg[1]);
  const double mx = (p.x + q.x) / 2, my = (p.y + q.y) / 2;
  fig_label(1, 0, mx, my + mm[0], t.number);
  for (int k = 0; k < 3; ++k)
    if (!t.v[k].empty()) fig_label(1, 0, mx, my + mm[k + 1], t.v[k]);
}

// The number of a wall column: its column load record + 1; none without a record.
std::string column_number(const elm_atm& a) { return a.FRD >= 0 ? std::to_string(a.FRD + 1) : std::string(); }

}  // namespace

int axial_plan_draw(fig_call& c) {
  const int32_t z = c.level;
  if (c.paint()) fig_grid_draw(FIG_SCREEN, c.dc, c.cls, z);
  const view_select& s = view().sel;
  const bool shown = s.options[OMO_552_AXIAL] != 0, seismic = s.options[OMO_552_SEISMIC] != 0;
  const bool snow = view().shared.snow_kind != SNOW_NONE;
  fig_ctx& f = figs();
  return wall_columns(c, "wall axial-force plan", [&](const fig_edge& e, const elm_atm& a) {
    column_texts t;
    t.number = column_number(a);
    kw_kjc_rec k{};
    // A column whose load record cannot be read shows no forces and adds none.
    if (fig_read(WF_KW_KJC, a.FRD, k, "wall axial-force plan") == 0) {
      if (z >= 0 && z < FIG_TOTAL_LEVELS) f.axial_totals[e.along_x ? 0 : 1][z] += k.N_JT;
      if (shown) {
        t.v[0] = value_text("%.2f", k.N_T);
        if (seismic) t.v[1] = value_text("%.2f", k.N_JT);
        if (seismic && snow) t.v[2] = value_text("%.2f", k.N_S);
      }
    }
    // Paper offsets of the number and the three values: along X always the same; along Y
    // closer together when the seismic forces are shown.
    static const double kAlongX[4] = {1.0, -1.0, -3.0, -5.0}, kAlongYSeismic[4] = {2.0, 0.0, -2.0, -4.0},
                        kAlongY[4] = {1.0, -1.0, -3.0, -5.0};
    draw_column(c, e, a, t, e.along_x ? kAlongX : seismic ? kAlongYSeismic : kAlongY);
  });
}

int roof_axial_draw(fig_call& c) {
  const int32_t z = c.level;
  const yane_image* im = fig_roof_image(z);
  if (!im) return -1;
  if (c.check()) return 1;
  if (c.paint()) fig_grid_draw(FIG_SCREEN, c.dc, c.cls, z);
  snows_rec sn{};
  fig_read(WF_SNOWS, 0, sn, "wall axial-force plan with the roof");
  // The long-term share of the snow: the long-term factor where snow counts in the long term.
  const float k_long = sn.kind == SNOW_MULTI ? sn.f_long : 0.0f;
  const bool snow = view().shared.snow_kind != SNOW_NONE;
  fig_roof_outlines(c, *im);
  const int result = wall_columns(c, "wall axial-force plan with the roof", [&](const fig_edge& e, const elm_atm& a) {
    column_texts t;
    t.number = column_number(a);
    kw_kjc_rec k{};
    if (fig_read(WF_KW_KJC, a.FRD, k, "wall axial-force plan with the roof") == 0) {
      t.v[0] = value_text("%.2f", k.YS_K + k_long * k.S_S);
      t.v[1] = value_text("%.2f", k.YS_J);
      if (snow) t.v[2] = value_text("%.2f", k.S_S);
    }
    static const double kOffsets[4] = {1.2, -1.0, -3.2, -5.4};
    draw_column(c, e, a, t, kOffsets);
  });
  // The struts with the forces the roof puts on them, right of their circles.
  for (int32_t i = 0; i < std::min<int32_t>(im->strut_count, YANE_MAX_STRUTS); ++i) {
    const yane_strut& s = im->struts[i];
    fig_mpt at;
    if (!fig_roof_point(s.pos, at)) continue;
    const std::string t[3] = {value_text("[%.2f]", s.total[0] + k_long * s.total[2]), value_text("[%.2f]", s.total[1]),
                              snow ? value_text("[%.2f]", s.total[2]) : std::string()};
    fig_strut_circle(c, at);
    if (c.target == FIG_SCREEN) {
      if (!c.paint()) continue;
      const ras_point d = scr_point(at);
      for (int k = 0; k < 3; ++k)
        if (!t[k].empty()) scr_text(c.dc, 1, d.x + 25, d.y - 10 + 10 * k, t[k], 10);
    } else {
      const fig_point p = prt_point(at);
      static const double kUp[3] = {3.2, 1.0, -1.2};
      for (int k = 0; k < 3; ++k)
        if (!t[k].empty()) fig_label(1, 0, p.x + 6, p.y + kUp[k], t[k]);
    }
  }
  return result;
}
