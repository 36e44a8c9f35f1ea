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
    if (!fig_storey_row(e.level, k, kWhat) || k.kind == 0) continue;
    fig_frame_axes(c, w, e, 1, 1);
    if (k.kind != 1) continue;
    const fig_mpt A = w.at(e.cl_start), B = w.at(e.cl_end);
    if (e.kind == WT_PIER || e.kind == WT_NARROW_PIER) {
      ckw_pcw_rec p{};
      if (!fig_record_of(WF_CKW_PCW, e.capacity_rec, p, kWhat)) continue;
      const fig_mpt U{B.x, B.y - p.mek_l[0], 0}, D{A.x, A.y + p.mek_l[1], 0};
      if (p.meka[L][0] == 1) fig_hinge(c, U);
      if (p.meka[L][1] == 1) fig_hinge(c, D);
      const fig_mpt mid{(A.x + B.x) / 2, (A.y + B.y) / 2, 0};
      fig_frame_text(c, B, num(p.mus[L][0]), -5, 5, 1, -6, -1);
      fig_frame_text(c, mid, num(p.nlk[0] + p.nlk[1 + L]), -5, -4, 1, -6, 0);
      fig_frame_text(c, A, num(p.mus[L][1]), 6, -14, 0, 1, 3);
    } else if (e.kind == WT_BEAM) {
      ckw_pcg_rec g{};
      if (!fig_record_of(WF_CKW_PCG, e.capacity_rec, g, kWhat)) continue;
      const fig_mpt N1 = fig_beam_end(w, e, e.nb_left, true, kWhat), N2 = fig_beam_end(w, e, e.nb_right, false, kWhat);
      const fig_mpt M{(N1.x + N2.x) / 2, (N1.y + N2.y) / 2, 0};
      fig_mid_tick(c, M);
      const double a = deg_to_rad(std::max(0.0, fig_line_angle({static_cast<double>(N1.x), static_cast<double>(N1.y),
                                                                 static_cast<double>(N2.x), static_cast<double>(N2.y)})));
      const double l1 = g.mek_l[0], l2 = static_cast<double>(g.span) + g.mek_l[0];
      const fig_mpt P1{N1.x + static_cast<int32_t>(std::trunc(std::cos(a) * l1)),
                       N1.y + static_cast<int32_t>(std::trunc(std::sin(a) * l1)), 0};
      const fig_mpt P2{N1.x + static_cast<int32_t>(std::trunc(std::cos(a) * l2)),
                       N1.y + static_cast<int32_t>(std::trunc(std::sin(a) * l2)), 0};
      if (g.meka[L][0] == 1) fig_hinge(c, P1);
      if (g.meka[L][1] == 1) fig_hinge(c, P2);
      fig_frame_text(c, N1, num(g.mus[L][0]), 6, 5, 0, 1, -1);
      fig_frame_text(c, M, num(g.q[L]), 0, 5, 0.5, -2, -1);
      fig_frame_text(c, N2, num(g.mus[L][1]), -6, -14, 1, -6, 3);
    } else {
      continue;
    }
    result = 1;
  }
  return result;
}
