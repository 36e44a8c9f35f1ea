/*
 * Puts one result figure on the screen: it can test whether the figure has anything to draw,
 * measure its size, or paint it with its axis rulers. figure_view is the entry; it stores the item
 * and its class in the shared figure context, and the other functions read them from there.
 * Measuring chooses the scale from the model's spans and storey heights, then leaves scale and
 * extents in the item's page figure. Painting reads those back to place the ruler and the clip, so
 * it relies on an earlier measuring pass.
 */
#include "viewer/figures/fig_front.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/wallframe.h"
#include "viewer/core/ctx.h"
#include "viewer/core/items.h"
#include "viewer/figures/fig_device.h"
#include "viewer/figures/fig_model.h"
#include "viewer/figures/fig_render.h"
#include "viewer/figures/fig_screen.h"

namespace {

// Reads the class that figure_view stored, so the answer is valid only after figure_view has set
// it for the current item.
bool frame_item() { return fig_frame_class(figs().cls); }

// A ruler entry: its device position and its model position.
struct tick {
  // Taken through scr_point, so it moves with the scroll position and scale in force when the list
  // was built.
  int dev;
  // Differences of neighbouring entries become the dimension texts; 64 bits keep those
  // subtractions from overflowing.
  int64_t mm;
  std::string name;
};

// The positions of the horizontal axis: Y grid lines of frames along Y, X grid lines of
// frames along X, and for plans the x of the nodes of the X grid lines on the first Y line.
std::vector<tick> horizontal_axis(bool for_rulers) {
  // Grid lines sit on the odd lattice indices, hence the start at 1 and the step of 2 in the loops
  // over lines here and below.
  const model_state& m = view().job.model;
  const grid_lattice g = model_grid(m);
  const origin_row sh = fig_shift();
  std::vector<tick> t;
  const bool frames = frame_item();
  const bool along_y = frames && fig_item_view().frame_dir == 1;
  const int32_t n2 = along_y ? g.ny2 : g.nx2;
  for (int32_t i = 1; i < n2 - 1; i += 2) {
    const aseg_rec* a = along_y ? model_axis(m, 0, i, 0) : model_axis(m, i, 0, 0);
    int64_t mm = 0;
    if (frames || !for_rulers) {
      if (!a) continue;
      // Axis records hold unshifted positions, so the start-up's shift is taken off to match the
      // node coordinates.
      mm = static_cast<int64_t>(a->pos) - (along_y ? sh.y : sh.x);
    } else {
      // Plan rulers measure the nodes themselves. A missing node drops the entry, while a missing
      // axis record only leaves its name empty.
      const pseg_rec* p = model_node(m, i, 1, 0);
      if (!p) continue;
      mm = p->x;
    }
    const ras_point d = scr_point({static_cast<int32_t>(mm), 0, 0});
    t.push_back({d.x, mm, a ? fig_field(a->name, sizeof a->name) : std::string()});
  }
  return t;
}

// The positions of the vertical axis: the levels of frames, the Y grid lines of plans (the y
// of their nodes on the first X line for the rulers).
std::vector<tick> vertical_axis(bool for_rulers) {
  const model_state& m = view().job.model;
  const grid_lattice g = model_grid(m);
  const origin_row sh = fig_shift();
  std::vector<tick> t;
  if (frame_item()) {
    for (int32_t z = 0; z < g.nz; ++z) {
      const aseg_rec* a = model_axis(m, 0, 0, z);
      if (!a) continue;
      const int64_t mm = static_cast<int64_t>(a->pos) - sh.z;
      t.push_back({scr_point({0, static_cast<int32_t>(mm), 0}).y, mm, fig_field(a->name, sizeof a->name)});
    }
    return t;
  }
  for (int32_t y = 1; y < g.ny2 - 1; y += 2) {
    const aseg_rec* a = model_axis(m, 0, y, 0);
    int64_t mm = 0;
    if (!for_rulers) {
      if (!a) continue;
      mm = static_cast<int64_t>(a->pos) - sh.y;
    } else {
      const pseg_rec* p = model_node(m, 1, y, 0);
      if (!p) continue;
      mm = p->y;
    }
    t.push_back({scr_point({0, static_cast<int32_t>(mm), 0}).y, mm, a ? fig_field(a->name, sizeof a->name) : std::string()});
  }
  return t;
}

// Copies the figure's extents to the item's page. The validity test comes first because the item
// number indexes the page list.
void store_extent() {
  view_ctx& v = view();
  const int item = figs().item;
  if (!view_item_valid(item)) return;
  item_page& p = v.pages[static_cast<size_t>(item)];
  p.width = p.fig.ext_w;
  p.height = p.fig.ext_h;
  v.fig_heading_h = 3 * figs().scr.ch;
}

}  // namespace

// Prepares client area, character size, scale, model top, origin and clip, in that order, since
// each step uses the ones before. Measuring assumes a cell of 10 by 21 and no scrolling; painting
// takes the cell from the font and shifts the origin by whole character cells, vpos rows and hpos
// columns.
void fig_view_setup(int mode, const ras_dc* dc, int vpos, int hpos) {
  fig_ctx& f = figs();
  fig_screen_view& v = f.scr;
  page_figure& pf = fig_item_view();
  const model_state& m = view().job.model;
  const grid_lattice g = model_grid(m);
  const origin_row sh = fig_shift();
  const bool frames = frame_item();
  const int dir = pf.frame_dir == 1 ? 1 : 0;
  const int32_t sel = frames ? pf.line[dir] : pf.storey;
  v.client = {0, 0, 0, 0};
  v.dc_on = false;
  if (mode == FIG_PAINT && dc && dc->surf) v.client = {0, 0, dc->surf->width, dc->surf->height};
  // Frames: room below level 0 for twice the deepest beam of the beam list.
  v.y_extra = frames ? 2 * fig_deepest_beam() : 0;
  if (mode == FIG_MEASURE) {
    // Cleared because fig_view_axis_extent only ever enlarges the extents; a figure that shrank
    // would otherwise keep its old size.
    pf.ext_w = pf.ext_h = 0;
    v.cw = 10;
    v.ch = 21;
    v.half = 10;
    // Must follow the character sizes, which the scale is computed from, and precede the reading
    // of pf.scale below.
    fig_view_scale();
    v.ruler_y = v.client.bottom;
  } else {
    v.cw = dc ? std::max(1, dc->font.width) : 10;
    v.ch = dc ? std::max(1, dc->font.height) : 21;
    v.half = v.ch / 2;
    // The window's clip bottom: the figure's height less its heading and the scrolled lines.
    v.ruler_y = pf.ext_h - 3 * v.ch - vpos * v.ch + 5;
  }
  // A scale of 1 stands in until one has been measured, so that the division by v.s further down
  // cannot be by zero.
  v.s = pf.scale > 0 ? pf.scale : 1;
  int64_t ymax = 0;
  if (frames) {
    const int32_t n2 = dir == 0 ? g.nx2 : g.ny2;
    for (int32_t i = 1; i < n2 - 1; i += 2) {
      const pseg_rec* p = dir == 0 ? model_node(m, i, sel, g.nz - 1) : model_node(m, sel, i, g.nz - 1);
      if (p) ymax = std::max<int64_t>(ymax, static_cast<int64_t>(p->z) + v.y_extra);
    }
    if (const aseg_rec* a = model_axis(m, 0, 0, g.nz - 1))
      ymax = std::max<int64_t>(ymax, static_cast<int64_t>(a->pos) - sh.z + v.y_extra);
    if (f.cls == 4) {
      // The wall-frame model of the line: its element corners and axis ends.
      const int32_t yspans = view().job.yspans;
      // Converts an odd lattice index to a record number. Lines along X with sel 1, 3, 5 give
      // records 0, 1, 2. With yspans 3 there are four such lines (records 0 to 3), so the first
      // line along Y, sel 1, gives 3 + 0 + 1 = 4.
      const int32_t rec = dir == 0 ? sel / 2 : yspans + sel / 2 + 1;
      wt_ctl_rec ctl{};
      if (fig_read(WF_WT_CTL, rec, ctl, "frame model") == 0) {
        const int32_t n = std::max(0, static_cast<int32_t>(ctl.piers)) + std::max(0, static_cast<int32_t>(ctl.others));
        const int32_t count = wfc_rcnt(WF_WT_ELM);
        // Stops at the end of the element file even if the line record promises more elements; one
        // that cannot be read is skipped.
        for (int32_t i = 0; i < n && ctl.first + i < count; ++i) {
          wt_elm_rec e{};
          if (fig_read(WF_WT_ELM, ctl.first + i, e, "frame model") != 0) continue;
          for (int32_t h : {e.wza[0][1], e.wza[1][1], e.wza[2][1], e.wza[3][1], e.cl_start[1], e.cl_end[1]})
            ymax = std::max<int64_t>(ymax, static_cast<int64_t>(h) + v.y_extra);
        }
      }
    }
  } else {
    for (int32_t x = 1; x < g.nx2 - 1; x += 2)
      if (const pseg_rec* p = model_node(m, x, g.ny2 - 2, sel)) ymax = std::max<int64_t>(ymax, p->y);
    if (const aseg_rec* a = model_axis(m, 0, g.ny2 - 2, 0))
      ymax = std::max<int64_t>(ymax, static_cast<int64_t>(a->pos) - sh.y);
  }
  v.ymax = static_cast<int32_t>(std::min<int64_t>(ymax, 1 << 30));
  // Painting leaves the measured height alone, as ruler_y was already derived from it. For
  // example, ymax 10000, scale 5000 and ch 21 give 42 + 126 + 5 = 173, which puts the unscrolled
  // ruler at 173 - 63 + 5 = 115.
  if (mode != FIG_PAINT)
    pf.ext_h = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(v.ymax) * v.ch / v.s + 6 * v.ch + 5, 1 << 30));
  v.left_margin = 8 * v.cw;
  v.top_margin = 3 * v.ch;
  v.oy = v.client.top + 3 * v.ch - v.ch * vpos;
  v.right = v.client.right;
  v.ox = v.client.left + 8 * v.cw - v.cw * hpos;
  if (mode == FIG_PAINT && dc) {
    v.dc = *dc;
    v.dc.clip_on = true;
    // Keeps the figure out of the left margin and off the ruler strip, which scr_axis_rulers fills
    // under clips of its own.
    v.dc.clip = {v.client.left + v.left_margin, v.client.top, v.client.right, std::min(v.client.bottom, v.ruler_y)};
    v.dc_on = true;
  }
}

// The scale is the model mm shown per character height vertically and per two character widths
// horizontally, so a smaller value means a larger figure. It starts at 5000 and is adjusted until
// short spans are legible, then the zoom is applied. Needs v.cw and v.ch to be set.
void fig_view_scale() {
  fig_ctx& f = figs();
  const fig_screen_view& v = f.scr;
  page_figure& pf = fig_item_view();
  const model_state& m = view().job.model;
  const grid_lattice g = model_grid(m);
  int64_t base = 5000;
  const int64_t ch = v.ch, cw2 = 2 * v.cw;
  auto node = [&m](int32_t x, int32_t y, int32_t z) { return model_node(m, x, y, z); };
  if (frame_item()) {
    // Storey heights of the nodes of a line, then its spans, against 60 and 80 device units.
    auto heights = [&](bool row, int32_t line) {
      const int32_t n2 = row ? g.nx2 : g.ny2;
      for (int32_t i = 1; i < n2 - 1; i += 2)
        for (int32_t z = 0; z + 1 < g.nz; ++z) {
          const pseg_rec* a = row ? node(i, line, z) : node(line, i, z);
          const pseg_rec* b = row ? node(i, line, z + 1) : node(line, i, z + 1);
          if (!a || !b) continue;
          const int64_t d = static_cast<int64_t>(b->z) - a->z;
          // Lowers the base just enough for this storey to reach 60 units. With d 3000 and ch 21,
          // 63000 / 5000 = 12 is too small, so the base becomes 63000 / 60 = 1050. Heights under
          // 1500 mm, and negative ones, are ignored so that small steps do not blow up the figure.
          if (d != 0 && d >= 1500 && d * ch / base < 60) base = d * ch / 60;
        }
    };
    auto spans = [&](int64_t d) {
      if (d != 0 && d >= 1500 && d * cw2 / base < 80) base = d * cw2 / 80;
    };
    for (int32_t y = 1; y < g.ny2 - 1; y += 2) {
      heights(true, y);
      for (int32_t z = 0; z < g.nz; ++z)
        fig_edge_spans(z, true, y, [&](const pseg_rec& a, const pseg_rec& b) { spans(static_cast<int64_t>(b.x) - a.x); });
    }
    for (int32_t x = 1; x < g.nx2 - 1; x += 2) {
      heights(false, x);
      for (int32_t z = 0; z < g.nz; ++z)
        fig_edge_spans(z, false, x, [&](const pseg_rec& a, const pseg_rec& b) { spans(static_cast<int64_t>(b.y) - a.y); });
    }
  } else {
    // Plans: once a span would be shorter than 60 (Y) or 80 (X) device units at the scale
    // reached, 910 mm are shown as that many units.
    for (int32_t z = 0; z < g.nz; ++z) {
      fig_edge_spans(z, false, -1, [&](const pseg_rec& a, const pseg_rec& b) {
        const int64_t d = static_cast<int64_t>(b.y) - a.y;
        // The new base does not depend on d: ch 21 gives 21 * 910 / 60 = 318, whichever span
        // triggered it. The X rule below likewise gives 227 for cw 10.
        if (d >= 1 && d * ch / base < 60) base = ch * 910 / 60;
      });
      fig_edge_spans(z, true, -1, [&](const pseg_rec& a, const pseg_rec& b) {
        const int64_t d = static_cast<int64_t>(b.x) - a.x;
        if (d >= 1 && d * cw2 / base < 80) base = cw2 * 910 / 80;
      });
    }
  }
  base = std::max<int64_t>(1, base);
  // Zoom 10 is neutral. Each step above it takes off a fifteenth of the base, each step below adds
  // a fifth: base 1050 becomes 350 at zoom 20 and 3150 at zoom 0.
  const int64_t z = std::clamp<int>(pf.zoom, 0, 20) - 10;
  int64_t s = z >= 0 ? base - z * (base / 15) : base - z * (base / 5);
  pf.base_scale = static_cast<int32_t>(base);
  pf.scale = static_cast<int32_t>(std::max<int64_t>(1, s));
  figs().scr.s = pf.scale;
}

// Widens the extents so that the outermost axis entries fit with three character cells to spare.
// Works on device positions, so it belongs after a measuring setup, where nothing is scrolled.
void fig_view_axis_extent() {
  page_figure& pf = fig_item_view();
  const fig_screen_view& v = figs().scr;
  for (const tick& t : horizontal_axis(false))
    pf.ext_w = std::max<int32_t>(pf.ext_w, t.dev + 3 * v.cw);
  for (const tick& t : vertical_axis(false))
    pf.ext_h = std::max<int32_t>(pf.ext_h, t.dev + 3 * v.ch + 5);
}

void scr_axis_rulers(const ras_dc* dc) {
  const fig_ctx& f = figs();
  const fig_screen_view& v = f.scr;
  const bool on = dc && dc->surf;
  ras_dc d;
  // Works on a copy, so the two clips set below do not reach the caller's context; pd points at
  // the copy and sees each change.
  if (on) d = *dc;
  const ras_dc* pd = on ? &d : nullptr;
  // Below the figure, right of the origin.
  const std::vector<tick> h = horizontal_axis(true);
  d.clip_on = true;
  d.clip = {v.ox, v.ruler_y, v.client.right, v.client.bottom};
  for (size_t i = 0; i < h.size(); ++i) {
    const int xi = h[i].dev;
    if (xi >= v.ox) scr_dev_line(pd, 0, 1, f.fg, xi, v.ruler_y + v.ch, xi, v.ruler_y + 2 * v.ch);
    scr_text(pd, 1, xi, v.ruler_y + 2 * v.ch, h[i].name, 12);
    if (i + 1 == h.size()) continue;
    const int xj = h[i + 1].dev;
    // A dimension is skipped only when both its ends lie off the same side; one that spans the
    // whole window is still drawn.
    if (std::max(xi, xj) < v.ox || std::min(xi, xj) > v.right) continue;
    const int y = v.ruler_y + v.ch + v.half;
    scr_dev_line(pd, 0, 1, f.fg, xi, y, xj, y);
    scr_text(pd, 1, (xi + xj) / 2, y - 4, std::to_string(h[i + 1].mm - h[i].mm), 12);
  }
  // In the left margin, above the ruler.
  const std::vector<tick> vt = vertical_axis(true);
  const int L = v.client.left + 8 * v.cw;
  d.clip = {v.client.left, v.client.top, L, v.ruler_y};
  for (size_t i = 0; i < vt.size(); ++i) {
    const int yi = vt[i].dev;
    if (yi < v.ruler_y) scr_dev_line(pd, 0, 1, f.fg, L - 4 * v.cw, yi, L - 2 * v.cw, yi);
    scr_text(pd, 0, L - 8 * v.cw + v.cw / 2, yi - v.half, vt[i].name, 12);
    if (i + 1 == vt.size()) continue;
    const int yj = vt[i + 1].dev;
    // Same test for the levels: skipped when both ends are below the ruler or both above the
    // window's top.
    if ((yi > v.ruler_y && yj > v.ruler_y) || (yi < 0 && yj < 0)) continue;
    scr_dev_line(pd, 0, 1, f.fg, L - 3 * v.cw, yi, L - 3 * v.cw, yj);
    scr_text(pd, 0, L - 6 * v.cw, (yi + yj) / 2 - 6, std::to_string(vt[i + 1].mm - vt[i].mm), 12);
  }
}

// Checking returns 1 at the first line or storey that reports 1, otherwise the last result, or -1
// if there was none to try. Measuring passes on the drawing's result, and painting reduces it to 0
// or 1.
int figure_view(int mode, const ras_dc* dc, int item, int vpos, int hpos) {
  fig_ctx& f = figs();
  f.item = item;
  f.cls = fig_code_class(outlst(item).code);
  // The totals of these two items are reset on every call, whatever the mode, so that nothing
  // carries over from an earlier pass.
  if (item == 102)
    for (auto& row : f.axial_totals) std::fill(std::begin(row), std::end(row), 0.0);
  if (item == 150)
    for (auto& row : f.wall_totals) std::fill(std::begin(row), std::end(row), -2.0);
  const grid_lattice g = model_grid(view().job.model);
  page_figure& pf = fig_item_view();
  switch (mode) {
    case FIG_CHECK: {
      int r = -1;
      if (fig_frame_class(f.cls)) {
        // The direction is set before each loop because the drawing depends on it. It stays at the
        // one where the check succeeded, or at 1 when neither did.
        pf.frame_dir = 0;
        for (int32_t y = 1; y < g.ny2 - 1; y += 2)
          if ((r = draw_result_figure(FIG_SCREEN, FIG_CHECK, nullptr, item, y)) == 1) return 1;
        pf.frame_dir = 1;
        for (int32_t x = 1; x < g.nx2 - 1; x += 2)
          if ((r = draw_result_figure(FIG_SCREEN, FIG_CHECK, nullptr, item, x)) == 1) return 1;
      } else {
        for (int32_t z = 0; z < g.nz; ++z)
          if ((r = draw_result_figure(FIG_SCREEN, FIG_CHECK, nullptr, item, z)) == 1) return 1;
      }
      return r;
    }
    case FIG_MEASURE: {
      fig_view_setup(FIG_MEASURE, nullptr, 0, 0);
      const int dir = pf.frame_dir == 1 ? 1 : 0;
      const int sel = fig_frame_class(f.cls) ? pf.line[dir] : pf.storey;
      const int r = draw_result_figure(FIG_SCREEN, FIG_MEASURE, nullptr, item, sel);
      // Comes after the drawing, so the axes extend what the figure reached, and before
      // store_extent, which publishes the result.
      fig_view_axis_extent();
      store_extent();
      return r;
    }
    case FIG_PAINT: {
      fig_view_setup(FIG_PAINT, dc, vpos, hpos);
      const int dir = pf.frame_dir == 1 ? 1 : 0;
      const int sel = fig_frame_class(f.cls) ? pf.line[dir] : pf.storey;
      const int r = draw_result_figure(FIG_SCREEN, FIG_PAINT, f.scr.dc_on ? &f.scr.dc : nullptr, item, sel);
      // Gets the caller's context rather than f.scr.dc, whose clip excludes the margins where the
      // rulers go.
      scr_axis_rulers(dc);
      store_extent();
      return r != 0 ? 1 : 0;
    }
    default: return -1;
  }
}
