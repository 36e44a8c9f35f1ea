// Kind 4, the wall length plan: every pier of the wall-frame model on a floor level drawn from
// the start of its first member to the end of its last, labelled with its length in mm and,
// where walls are entered by wall multiplier, with its multiplier; for those the storey's sums
// of length x multiplier by direction, which the print driver prints beside the plan. Storeys
// of wall-type concrete and storeys 500 mm high or less show the lengths only.
#include <cmath>
#include <cstdio>
#include <string>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/project.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_frame.h"
#include "viewer/figures/fig_geom.h"
#include "viewer/figures/fig_kinds.h"
#include "viewer/figures/fig_model.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_plan.h"
#include "viewer/figures/fig_screen.h"

namespace {

constexpr const char* kWhat = "wall length plan";

}  // namespace

int wall_length_draw(fig_call& c) {
  const int32_t f = c.level;
  if (c.paint()) fig_grid_draw(FIG_SCREEN, c.dc, c.cls, f);
  wkhan2_rec h{};
  wkai_rec k{};
  if (fig_read(WF_WKHAN2, 0, h, kWhat) != 0 || !fig_storey_row(f, k, kWhat)) return -1;
  const bool shown = !(k.kind == 1 || k.height <= 500);
  int result = -1;
  const int32_t n = wfc_rcnt(WF_WT_ELM);
  for (int32_t p = 0; p < n; ++p) {
    wt_elm_rec e{};
    if (fig_read(WF_WT_ELM, p, e, kWhat) != 0 || e.kind != WT_PIER || e.level != f) continue;
    fig_mpt seg[2];
    if (!fig_pier_segment(e, f, seg, c.check(), kWhat)) continue;
    if (c.check()) return 1;
    const std::string len = std::to_string(e.length);
    std::string mult;
    if (h.head.method == 0 && shown) {
      char b[32];
      std::snprintf(b, sizeof b, "[%.1f]", e.rating);
      mult = b;
      const int dir = e.dir == 0 ? 0 : 1;
      if (f >= 0 && f < FIG_TOTAL_LEVELS) {
        double& t = figs().wall_totals[dir][f];
        if (t < -1.0) t = 0;
        t += static_cast<float>(e.length / 1000.0 * e.rating);
      }
    }
    fig_pier_texts(c, seg, e.dir == 0, len, mult, true, 20, 4.0, 0);
    result = 1;
  }
  return result;
}
