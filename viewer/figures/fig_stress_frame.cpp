// Kind 8, the stress wall and frame elevation: the wall-frame model of one frame line as the
// stress stage built it. Every element is a light region (from its corners, or, where its
// pieces' tops differ in slope, from the wall columns of the analysis model through its
// joints) and its member axis in thick red lines; piers are joined to the corners of their
// region by rigid-zone lines.
#include <string>

#include "common/model/model.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/model.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_frame.h"
#include "viewer/figures/fig_kinds.h"
#include "viewer/figures/fig_plan.h"

namespace {

constexpr const char* kWhat = "stress wall and frame elevation";

}  // namespace

int stress_frame_draw(fig_call& c) {
  fig_wall_frame w;
  if (!fig_wall_frame_of(c, w, kWhat) || w.elm.empty()) return -1;
  if (c.check()) return 1;
  if (c.paint() || c.target == FIG_PAPER)
    for (const wt_elm_rec& e : w.elm) {
      if (e.slope_change == 0) {
        fig_mpt q[4];
        fig_frame_region(w, e, q);
        fig_quad(c, q, FIG_REGION_COLOUR, 10);
      } else {
        fig_joint_regions(c, e, false, kWhat);
      }
    }
  for (const wt_elm_rec& e : w.elm) fig_frame_axes(c, w, e, 2, 3);
  return 1;
}
