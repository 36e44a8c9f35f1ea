// Kind 1, the floor plan, and kind 33, the lower floor placement plan: the walls, girders and
// dividing beams of a floor level as plain lines, and every floor region labelled at the
// middle of its diagonal (the floor plan: the load division mark and name of its floor list
// entry, with the entry's second text below; the lower floor plan: the name of its lower floor
// entry), every sub-area of a divided region with the name of its own entry.
#include <string>

#include "common/model/model.h"
#include "common/recfile/records/masters.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_geom.h"
#include "viewer/figures/fig_kinds.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_plan.h"
#include "viewer/figures/fig_screen.h"

namespace {

// Texts above (and below) the middle of two model points: on the screen `up` and `down`
// pixels from it, on paper `up_mm` and `down_mm`. An empty second text is not drawn.
void texts_at_middle(fig_call& c, const fig_mpt& a, const fig_mpt& b, const std::string& first, int up,
                     double up_mm, const std::string& second = {}, int down = 0, double down_mm = 0) {
  if (c.target == FIG_SCREEN) {
    const ras_point p = scr_point(a), q = scr_point(b);
    const int mx = (p.x + q.x) / 2, my = (p.y + q.y) / 2;
    scr_text(c.dc, 1, mx, my - up, first, 10);
    if (!second.empty()) scr_text(c.dc, 1, mx, my + down, second, 10);
  } else {
    const fig_point p = prt_point(a), q = prt_point(b);
    const double mx = (p.x + q.x) / 2, my = (p.y + q.y) / 2;
    fig_label(1, 0, mx, my + up_mm, first);
    if (!second.empty()) fig_label(1, 0, mx, my - down_mm, second);
  }
}

// The names of the sub-areas of divided region s with an entry in `entries` (six, sub-area v
// at v - 1): at the middle of the first and the third corner of each. true when one was drawn.
bool sub_area_labels(fig_call& c, const sseg_rec& s, const int16_t* entries, const char* what) {
  bool drawn = false;
  const int n = fig_region_beams(s, what);
  for (int v = 1; v <= n + 1; ++v) {
    slist_rec f{};
    if (entries[v - 1] <= 0 || !fig_floor_entry(entries[v - 1], f, what)) continue;
    texts_at_middle(c, fig_bay_start(s, v - 1), fig_bay_end(s, v), fig_floor_name(f), 6, 1.0);
    drawn = true;
  }
  return drawn;
}

// The walk of the labels of both plans: regions whose origin panels carry `origin_flag` by
// `region` (true when it drew), sub-areas by their entries in `entries_of`.
template <class Region, class Entries>
int label_walk(fig_call& c, uint32_t origin_flag, Region region, Entries entries_of, const char* what) {
  const model_state& m = view().job.model;
  const grid_lattice g = model_grid(m);
  const int32_t z = c.level;
  const bool draws = c.paint() || c.target == FIG_PAPER;
  int result = -1;
  const bool found = fig_walk_panels(g, true, [&](int32_t x, int32_t y) {
    const idseg_rec* cell = model_cell(m, x, y, z);
    const sseg_rec* s = model_panel(m, x, y, z);
    if (!cell || !s) return false;
    if (cell->flags & origin_flag) {
      if (c.check()) return true;
      if (draws && region(x, y, *s)) result = 1;
    }
    if (cell->flags & PANEL_SMALL_BEAMS) {
      const int16_t* entries = entries_of(*s);
      if (c.check()) {
        const int n = fig_region_beams(*s, what);
        for (int v = 1; v <= n + 1; ++v)
          if (entries[v - 1] > 0) return true;
      } else if (draws && sub_area_labels(c, *s, entries, what)) {
        result = 1;
      }
    }
    return false;
  });
  return found ? 1 : result;
}

// The labels of both plans: the floor plan's (lower false) or the lower floor plan's.
int floor_labels(fig_call& c, bool lower) {
  const char* what = lower ? "lower floor plan" : "floor plan";
  const int32_t z = c.level;
  if (c.paint()) fig_grid_draw(FIG_SCREEN, c.dc, c.cls, z);
  fig_floor_lines(c);
  auto entries = [lower](const sseg_rec& s) { return lower ? s.lower_slist : s.slist; };
  auto region = [&](int32_t x, int32_t y, const sseg_rec& s) {
    const pseg_rec *lo = nullptr, *hi = nullptr;
    slist_rec f{};
    if (!fig_region_corners(x, y, z, s, lo, hi, what) || !fig_floor_entry(entries(s)[0], f, what)) return false;
    const fig_mpt a{lo->x, lo->y, z}, b{hi->x, hi->y, z};
    if (lower)
      texts_at_middle(c, a, b, fig_floor_name(f), 6, 1.0);
    else
      texts_at_middle(c, a, b, fig_division_mark(f, what) + " " + fig_floor_name(f), 6, 1.0,
                      fig_field(f.load_name, sizeof f.load_name), 6, 1.5);
    return true;
  };
  return label_walk(c, lower ? PANEL_LOWER_FLOOR : PANEL_FLOOR, region, entries, what);
}

}  // namespace

int floor_plan_draw(fig_call& c) { return floor_labels(c, false); }

int lower_floor_draw(fig_call& c) { return c.kind == 34 ? lower_cantilever_draw(c) : floor_labels(c, true); }
