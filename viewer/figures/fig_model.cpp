/*
 * Answers the figures' small questions about the job and its tables. Table values are read from
 * the record files at each call and nothing is kept between calls. A row that does not exist comes
 * back as a zeroed record, an empty name or false, so callers need no range checks of their own.
 */
#include "viewer/figures/fig_model.h"

#include "common/recfile/recfile.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/project.h"
#include "viewer/figures/fig_ctx.h"

origin_row fig_shift() {
  const std::vector<origin_row>& o = view().job.origin;
  return o.empty() ? origin_row{} : o.front();
}

int32_t fig_deepest_beam() {
  int32_t deepest = 0;
  const int32_t n = wfc_rcnt(WF_GLIST);
  for (int32_t e = 0; e < n; ++e) {
    glist_rec g{};
    // An entry that cannot be read is passed over and the search goes on.
    if (fig_read(WF_GLIST, e, g, "beam list") == 0 && g.depth > deepest) deepest = g.depth;
  }
  return deepest;
}

namespace {
wkai_rec wkai_row(int32_t row) {
  wkai_rec k{};
  if (row >= 0 && row < wfc_rcnt(WF_WKAI)) fig_read(WF_WKAI, row, k, "storey table");
  return k;
}
}  // namespace

std::string fig_beam_level_name(int32_t row) {
  const wkai_rec k = wkai_row(row);
  return fig_field(k.beam_level, sizeof k.beam_level);
}

std::string fig_storey_name(int32_t row) {
  const wkai_rec k = wkai_row(row);
  return fig_field(k.storey, sizeof k.storey);
}

std::string fig_line_name(int dir, int32_t i) {
  const int file = dir == 0 ? WF_WSPY : WF_WSPX;
  wspn_rec w{};
  if (i < 0 || i >= wfc_rcnt(file) || fig_read(file, i, w, "grid lines") != 0) return {};
  return fig_field(w.name, sizeof w.name);
}

bool fig_storey_row(int32_t z, wkai_rec& out, const char* what) {
  out = wkai_rec{};
  // With nz 3, level 3 takes row 0 and level 1 row 2; level 0 gives row 3.
  const int32_t row = model_grid(view().job.model).nz - z;
  if (row < 0 || row >= wfc_rcnt(WF_WKAI)) {
    fig_note("figure %s: level %d has no storey row (WKAI row %d); left out", what, z, row);
    return false;
  }
  return fig_read(WF_WKAI, row, out, what) == 0;
}
