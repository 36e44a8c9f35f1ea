// Kinds 12 and 13, the wall stress diagram at the horizontal capacity: on the wall-frame model
// of one frame line, for every pier of the two-by-four storeys, a bar for the moment at the
// wall foot and one for the moment at the wall head joined by a line, the base moment, the
// wall shear and the axial forces at the two wall ends. Items 128 and 129 drawn as kind 12
// take the wall-end forces of the stress stage's seismic or wind case instead of those of the
// capacity stage. The largest moment is drawn 0.4 times the smallest storey height long, or
// as long as the screen's or the page's mark where that is longer.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/recfile/recfile.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/wallforce.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_frame.h"
#include "viewer/figures/fig_kinds.h"
#include "viewer/figures/fig_model.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_screen.h"

namespace {

constexpr const char* kWhat = "wall stress diagram at the capacity";

std::string num(double v) { return fig_num("%.2f", v); }

}  // namespace

int capacity_stress_draw(fig_call& c) {
  fig_wall_frame w;
  if (!fig_wall_frame_of(c, w, kWhat) || w.elm.empty()) return -1;
  if (c.check()) return 1;
  const int file = c.seismic ? static_cast<int>(WF_KW_HSTWJ) : c.wind ? static_cast<int>(WF_KW_HSTWW) : static_cast<int>(WF_KW_HSTW);
  const bool capacity = !c.seismic && !c.wind;
  // The force scale: the largest base moment of the file drawn L0 long (or the mark's length).
  double mmax = 0;
  const int32_t count = wfc_rcnt(file);
  for (int32_t r = 0; r < count; ++r) {
    kw_hstw_rec h{};
    if (fig_read(file, r, h, kWhat) != 0) break;
    if (std::fabs(h.M / 1000.0) > std::fabs(mmax)) mmax = h.M / 1000.0;
  }
  const int32_t hmin = view().job.min_storey_height;
  if (hmin == VIEW_NO_HEIGHT) fig_note("figure %s: the model has no storey higher than 1000 mm; diagrams drawn flat", kWhat);
  const double L0 = hmin == VIEW_NO_HEIGHT ? 0.0 : hmin / 10.0 * 4;
  const double B = c.target == FIG_SCREEN ? scr_scale_len(static_cast<int32_t>(std::trunc(L0))) : prt_clamp_len(L0);
  // A value v drawn v / 1000 x K long, K = length / |Mmax|: taken as a share of the largest, so
  // that the largest is drawn exactly that long.
  const bool scaled = std::fabs(mmax) >= 0.00001;
  const double length = B != 0 ? B : L0;
  auto drawn = [&](double v) { return scaled ? v / 1000.0 / std::fabs(mmax) * length : v / 1000.0; };
  double ratio_flag = 0;
  if (capacity) {
    hoke_rec hk{};
    if (fig_read(WF_HOKE, 0, hk, kWhat) == 0) ratio_flag = hk.capacity_forces;
  }

  fig_pier_regions(c, w);
  int result = -1;
  auto line = [&](const fig_mpt& p, const fig_mpt& q) { fig_red_line(c, p, q, 1); };
  auto label = [&](const fig_mpt& at, const std::string& t, int dx, int dy, double px, double py) {
    if (c.target == FIG_SCREEN) {
      if (!c.paint()) return;
      const ras_point d = scr_point(at);
      scr_text(c.dc, 0, d.x + dx, d.y + dy, t, 10);
    } else {
      const fig_point p = prt_point(at);
      fig_label(0, 1, p.x + px, p.y + py, t);
    }
  };
  for (const wt_elm_rec& e : w.elm) {
    wkai_rec k{};
    if (!fig_storey_row(e.level, k, kWhat)) continue;
    fig_frame_axes(c, w, e, 1, 1);
    if (e.kind == WT_BEAM) {
      result = 1;
      continue;
    }
    if (e.kind != WT_PIER && e.kind != WT_NARROW_PIER) continue;
    int32_t rec = e.wallend_rec > 0 ? e.wallend_rec - 1 : -1;
    if (capacity && e.hstw_rec > 0) rec = e.hstw_rec - 1;
    if (k.kind != 0) continue;
    if (rec < 0) {
      result = 1;
      continue;
    }
    kw_hstw_rec h{};
    if (rec >= count || fig_read(file, rec, h, kWhat) != 0) {
      fig_note("figure %s: a pier names wall-end force record %d, which cannot be read; no diagram", kWhat, rec);
      continue;
    }
    const fig_mpt A = w.at(e.cl_start), B2 = w.at(e.cl_end);
    // The end forces along the wall's two edges at mid-height, the left end's at the left edge.
    const fig_mpt UL{A.x - e.length / 2, B2.y, 0}, LR{A.x + e.length / 2, A.y, 0};
    if (c.target == FIG_SCREEN) {
      if (c.paint()) {
        const ras_point u = scr_point(UL), l = scr_point(LR);
        const int mid = (u.y + l.y) / 2 + 5;
        scr_text_rot(c.dc, 0, u.x, mid, num(h.NL / 1000.0), 12, 90, 4);
        scr_text_rot(c.dc, 0, l.x, mid, num(h.NR / 1000.0), 12, 90, 4);
      }
    } else {
      const fig_point u = prt_point(UL), l = prt_point(LR);
      const double mid = (u.y + l.y) / 2;
      fig_label_rot(90, 0, 1, u.x, mid - 1, num(h.NL / 1000.0));
      fig_label_rot(90, 0, 1, l.x, mid - 1, num(h.NR / 1000.0));
    }
    const double r = ratio_flag != 0 ? e.han : 1.0, s = -1.0;
    const fig_mpt head{B2.x + fig_mm(std::trunc(-drawn(h.Qu * h.h * (1 - r))) * s), B2.y, 0};
    const fig_mpt foot{A.x + fig_mm(drawn(h.M) * s), A.y, 0};
    line(B2, head);
    line(A, foot);
    label(A, num(h.M * s), 4, -13, 1, 3);
    const fig_mpt mid{(A.x + B2.x) / 2, (A.y + B2.y) / 2, 0};
    label(mid, num(h.Qu), 4, -4, 1, 1);
    line(foot, head);
    result = 1;
  }
  return result;
}
