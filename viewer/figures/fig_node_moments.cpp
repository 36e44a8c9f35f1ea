// Kinds 10 and 11, the node moment figures under loading from the left and from the right: on
// the wall-frame model of one frame line, for the wall-type concrete storeys, the member axes,
// the node moments at the member ends, the axial force of each pier or the shear of each beam
// at mid-length, and dots where the horizontal capacity stage found a hinge of the collapse
// mechanism. The two kinds draw the same geometry with the values of their own loading.
#include <cmath>
#include <cstdio>
#include <string>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/input.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_device.h"
#include "viewer/figures/fig_frame.h"
#include "viewer/figures/fig_geom.h"
#include "viewer/figures/fig_kinds.h"
#include "viewer/figures/fig_model.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_screen.h"

namespace {

constexpr const char* kWhat = "node moment figure";

std::string num(double v) { return fig_num("%.1f", v); }

// A capacity result of an element: record r of file n, false (logged) when there is none.
template <class T>
bool result_of(int file, int32_t r, T& out) {
  if (r < 0 || r >= wfc_rcnt(file)) {
    fig_note("figure %s: a wall-frame element names capacity record %d, which the file does not hold; values left out",
             kWhat, r);
    return false;
  }
  return fig_read(file, r, out, kWhat) == 0;
}

void hinge(fig_call& c, const fig_mpt& at) {
  if (c.target == FIG_SCREEN) {
    if (!c.paint()) return;
    const ras_point d = scr_point(at);
    scr_circle(c.dc, d.x, d.y, 2, FIG_AXIS_COLOUR, FIG_AXIS_COLOUR);
  } else {
    prt_dev_fill(1, 0);
    prt_dev_circle(prt_point(at), 0.5);
  }
}

// A label at a model point: on the screen left-aligned, 10 pixels high, moved by (dx - n w,
// dy) pixels where n w counts `shift` times the text's width; on paper size 1 moved (px, py) mm.
void text_at(fig_call& c, const fig_mpt& at, const std::string& t, int dx, int dy, double shift, double px, double py) {
  if (c.target == FIG_SCREEN) {
    if (!c.paint()) return;
    const int w = figs().scr.cw / 2;
    const ras_point d = scr_point(at);
    scr_text(c.dc, 0, d.x + dx - static_cast<int>(shift * static_cast<int>(t.size()) * w), d.y + dy, t, 10);
  } else {
    const fig_point p = prt_point(at);
    fig_label(0, 1, p.x + px, p.y + py, t);
  }
}

}  // namespace

int node_moments_draw(fig_call& c) {
  fig_wall_frame w;
  if (!fig_wall_frame_of(c, w, kWhat) || w.elm.empty()) return -1;
  if (c.check()) return 1;
  const int L = c.kind == 11 ? 1 : 0;
  fig_pier_regions(c, w);
  int result = -1;
  for (const wt_elm_rec& e : w.elm) {
    wkai_rec k{};
    if (!fig_storey_row(e.storey, k, kWhat) || k.kind == 0) continue;
    fig_frame_axes(c, w, e, 1, 1);
    if (k.kind != 1) continue;
    const fig_mpt A = w.at(e.cl_start), B = w.at(e.cl_end);
    if (e.kind == WT_PIER || e.kind == WT_NARROW_PIER) {
      ckw_pcw_rec p{};
      if (!result_of(WF_CKW_PCW, e.capacity_rec, p)) continue;
      const fig_mpt U{B.x, B.y - p.mek_l[0], 0}, D{A.x, A.y + p.mek_l[1], 0};
      if (p.meka[L][0] == 1) hinge(c, U);
      if (p.meka[L][1] == 1) hinge(c, D);
      const fig_mpt mid{(A.x + B.x) / 2, (A.y + B.y) / 2, 0};
      text_at(c, B, num(p.mus[L][0]), -5, 5, 1, -6, -1);
      text_at(c, mid, num(p.nlk[0] + p.nlk[1 + L]), -5, -4, 1, -6, 0);
      text_at(c, A, num(p.mus[L][1]), 6, -14, 0, 1, 3);
    } else if (e.kind == WT_BEAM) {
      ckw_pcg_rec g{};
      if (!result_of(WF_CKW_PCG, e.capacity_rec, g)) continue;
      const fig_mpt N1 = fig_beam_end(w, e, e.nb_left, true, kWhat), N2 = fig_beam_end(w, e, e.nb_right, false, kWhat);
      const fig_mpt M{(N1.x + N2.x) / 2, (N1.y + N2.y) / 2, 0};
      if (c.target == FIG_SCREEN) {
        if (c.paint()) {
          const ras_point d = scr_point(M);
          scr_dev_line(c.dc, 0, 1, FIG_AXIS_COLOUR, d.x, d.y + 3, d.x, d.y - 3);
        }
      } else {
        const fig_point p = prt_point(M);
        const fig_point t[2] = {{p.x, p.y - 0.7}, {p.x, p.y + 0.7}};
        prt_dev_style(1);
        prt_dev_lines(2, t);
      }
      const double a = deg_to_rad(std::max(0.0, fig_line_angle({static_cast<double>(N1.x), static_cast<double>(N1.y),
                                                                 static_cast<double>(N2.x), static_cast<double>(N2.y)})));
      const double l1 = g.mek_l[0], l2 = static_cast<double>(g.span) + g.mek_l[0];
      const fig_mpt P1{N1.x + static_cast<int32_t>(std::trunc(std::cos(a) * l1)),
                       N1.y + static_cast<int32_t>(std::trunc(std::sin(a) * l1)), 0};
      const fig_mpt P2{N1.x + static_cast<int32_t>(std::trunc(std::cos(a) * l2)),
                       N1.y + static_cast<int32_t>(std::trunc(std::sin(a) * l2)), 0};
      if (g.meka[L][0] == 1) hinge(c, P1);
      if (g.meka[L][1] == 1) hinge(c, P2);
      text_at(c, N1, num(g.mus[L][0]), 6, 5, 0, 1, -1);
      text_at(c, M, num(g.q[L]), 0, 5, 0.5, -2, -1);
      text_at(c, N2, num(g.mus[L][1]), -6, -14, 1, -6, 3);
    } else {
      continue;
    }
    result = 1;
  }
  return result;
}
