/*
 * Owns the one state object that the figure code shares through figs(), and the small helpers that
 * work on it. Failed reads and notes pass through two sets in that object, so a repeated problem
 * is logged once until figs_reset() empties them.
 */
#include "viewer/figures/fig_ctx.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>

#include "common/recfile/recfile.h"
#include "platform/plat_text.h"
#include "viewer/core/read.h"

namespace {

fig_ctx g_figs;

// Failed reads logged at most this many times a run (a damaged file must not flood the log).
constexpr size_t kLoggedMax = 1000;

}  // namespace

fig_ctx& figs() { return g_figs; }

void figs_reset() {
  g_figs = fig_ctx{};
  // A fresh fig_ctx has length totals of 0.0, which would read as computed, so the -2.0 marks are
  // put back here.
  figs_totals_reset();
}

void fig_paper_box::take(double x, double y) {
  // A NaN taken first would stay in the box, since std::min and std::max keep their first argument
  // when a comparison fails.
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  if (!any) {
    any = true;
    x0 = x1 = x, y0 = y1 = y;
    return;
  }
  x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
}

void figs_totals_reset() {
  for (int d = 0; d < 2; ++d)
    for (int f = 0; f < FIG_TOTAL_LEVELS; ++f) {
      g_figs.axial_totals[d][f] = 0.0;
      g_figs.wall_totals[d][f] = -2.0;
    }
}

int fig_read_bytes(int n, int32_t r, void* out, size_t size, const char* what) {
  if (r >= 0 && view_read_bytes(n, r, out, size) == 0) return 0;
  if (r < 0) std::memset(out, 0, size);  // view_read_bytes clears the record when it fails
  fig_ctx& f = g_figs;
  // The size is tested before the insert, so the set stops growing at the limit.
  if (f.logged.size() < kLoggedMax && f.logged.insert({n, r}).second) {
    const wfc_cat_entry* e = wfc_cat_find(n);
    comp_logf("figure %s: %s record %d cannot be read, left out\n", what ? what : "?",
              e && e->name ? e->name : "?", r);
  }
  return -1;
}

void fig_note(const char* fmt, ...) {
  std::string text;
  va_list ap;
  va_start(ap, fmt);
  plat_vformat(text, fmt, ap);
  va_end(ap);
  fig_ctx& f = g_figs;
  if (f.noted.size() < kLoggedMax && f.noted.insert(text).second) comp_logf("%s\n", text.c_str());
}

std::string fig_field(const char* p, size_t width) { return std::string(p, strnlen(p, width)); }
