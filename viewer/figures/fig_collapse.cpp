// Kinds 63 and 64, the collapse moment figures under loading from the left and from the
// right: on the wall-frame model of one frame line, the moments of the members of the
// wall-type concrete storeys at the collapse mechanism of the horizontal capacity, drawn as
// lines beside the piers and across the beams (the two loadings on opposite sides), with the
// plastic hinges as dots. The largest moment of the whole results is drawn 0.4 times the
// smallest storey height long (or as long as the screen's or the page's mark).
#include <cmath>
#include <string>

#include "common/recfile/recfile.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/input.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_frame.h"
#include "viewer/figures/fig_geom.h"
#include "viewer/figures/fig_kinds.h"
#include "viewer/figures/fig_model.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_screen.h"

namespace {

constexpr const char* kWhat = "collapse moment figure";

std::string num(double v) { return fig_num("%.1f", v); }

// The largest collapse moment of the loading in the whole results (ties keep the earlier).
double largest(int L) {
  double mmax = 0;
  auto take = [&](double v) {
    if (std::fabs(v) > std::fabs(mmax)) mmax = v;
  };
  for (int32_t r = 0; r < wfc_rcnt(WF_CKW_PCW); ++r) {
    ckw_pcw_rec p{};
    if (fig_read(WF_CKW_PCW, r, p, kWhat) != 0) break;
    take(p.mcs[L][0]), take(p.mcs[L][1]);
  }
  for (int32_t r = 0; r < wfc_rcnt(WF_CKW_PCG); ++r) {
    ckw_pcg_rec g{};
    if (fig_read(WF_CKW_PCG, r, g, kWhat) != 0) break;
    take(g.mcs[L][0]), take(g.mcs[L][1]);
  }
  return mmax;
}

}  // namespace

int collapse_draw(fig_call& c) {
  fig_wall_frame w;
  if (!fig_wall_frame_of(c, w, kWhat) || w.elm.empty()) return -1;
  if (c.check()) return 1;
  const bool left = c.kind == 63;
  const int L = left ? 0 : 1;
  const double mmax = largest(L);
  const int32_t hmin = view().job.min_storey_height;
  const double len = hmin == VIEW_NO_HEIGHT ? 0.0 : hmin / 10.0 * 4;
  const double mark = c.target == FIG_SCREEN ? scr_scale_len(static_cast<int32_t>(std::trunc(len))) : prt_clamp_len(len);
  // The largest drawn exactly its length: a moment is taken as its share of the largest.
  const double length = mark != 0 ? mark : len;
  auto off = [&](double m) { return fig_mm(std::fabs(mmax) >= 1e-5 ? m / std::fabs(mmax) * length : m); };
  auto line = [&](const fig_mpt& a, const fig_mpt& b) { fig_red_line(c, a, b, 1); };
  wkai_rec lowest{};
  fig_storey_row(1, lowest, kWhat);
  fig_pier_regions(c, w);
  int result = -1;
  for (const wt_elm_rec& e : w.elm) {
    wkai_rec k{};
    fig_storey_row(e.level, k, kWhat);
    fig_frame_axes(c, w, e, 1, 1);
    if (k.kind == 0) {
      result = 1;
      continue;
    }
    const fig_mpt A = w.at(e.cl_start), B = w.at(e.cl_end);
    if (e.kind == WT_PIER || e.kind == WT_NARROW_PIER) {
      ckw_pcw_rec p{};
      if (!fig_record_of(WF_CKW_PCW, e.capacity_rec, p, kWhat)) continue;
      if (p.meka[L][0] == 1) fig_hinge(c, {B.x, B.y - p.mek_l[0], 0});
      if (p.meka[L][1] == 1) fig_hinge(c, {A.x, A.y + p.mek_l[1], 0});
      if (lowest.kind != 0 && e.level == 1) {
        fig_frame_text(c, B, num(p.mcs[L][0]), -5, 5, 1, -6, -1);
        fig_frame_text(c, A, num(p.mcs[L][1]), 6, -14, 0, 1, 3);
      }
      // Sideways: the top and the bottom on opposite sides of the axis, mirrored between the
      // two loadings.
      const int sign = left ? 1 : -1;
      const fig_mpt b2{B.x + sign * off(p.mcs[L][0]), B.y, 0}, a2{A.x - sign * off(p.mcs[L][1]), A.y, 0};
      line(B, b2);
      line(A, a2);
      line(a2, b2);
    } else {
      ckw_pcg_rec g{};
      if (!fig_record_of(WF_CKW_PCG, e.capacity_rec, g, kWhat)) continue;
      const fig_mpt Ji = fig_beam_end(w, e, e.nb_left, true, kWhat), Jj = fig_beam_end(w, e, e.nb_right, false, kWhat);
      const int sign = left ? 1 : -1;
      const fig_mpt i2{Ji.x, Ji.y - sign * off(g.mcs[L][0]), 0}, j2{Jj.x, Jj.y + sign * off(g.mcs[L][1]), 0};
      line(Ji, i2);
      line(Jj, j2);
      line(i2, j2);
      fig_mid_tick(c, {(Ji.x + Jj.x) / 2, (Ji.y + Jj.y) / 2, 0});
      double a = fig_line_angle({static_cast<double>(Ji.x), static_cast<double>(Ji.y), static_cast<double>(Jj.x),
                                 static_cast<double>(Jj.y)});
      if (a > 180) a -= 360;
      a = deg_to_rad(std::max(a, -360.0));
      auto along = [&](double d) {
        return fig_mpt{Ji.x + fig_mm(std::cos(a) * d), Ji.y + fig_mm(std::sin(a) * d), 0};
      };
      if (g.meka[L][0] == 1) fig_hinge(c, along(g.mek_l[0]));
      if (g.meka[L][1] == 1) fig_hinge(c, along(static_cast<double>(g.mek_l[0]) + g.span));
      const fig_mpt mid{(Ji.x + Jj.x) / 2, (Ji.y + Jj.y) / 2, 0};
      fig_frame_text(c, Ji, num(g.mcs[L][0]), 6, 5, 0, 1, -1);
      fig_frame_text(c, mid, num(g.qm[L]), 0, 5, 0.5, -2, -1);
      fig_frame_text(c, Jj, num(g.mcs[L][1]), -6, -14, 1, -6, 3);
    }
    result = 1;
  }
  return result;
}
