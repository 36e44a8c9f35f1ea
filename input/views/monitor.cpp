// The monitor window (a small overall drawing that marks the shown line or level) and the
// node texts over the view: coordinates and offsets from the grid lines.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/window/draw.h"
#include "common/window/win_slot.h"
#include "common/window/win_surface.h"
#include "input/app/app.h"
#include "input/views/views_internal.h"
#include "platform/plat_text.h"

using namespace views_detail;

namespace {

constexpr int kMonSlot = 6, kMonW = 256, kMonH = 254;

struct mon_map {
  double s = 0;
  int ox = 0, oy = 0;
  gr_pt at(int32_t a, int32_t b) const {
    return {static_cast<int16_t>(half_up(a * s) + ox), static_cast<int16_t>(half_up(b * s) + oy)};
  }
};

mon_map mon_scale(int32_t ea, int32_t eb) {
  mon_map m;
  const double sa = ea > 0 ? 153.6 / ea : 0, sb = eb > 0 ? 152.4 / eb : 0;
  m.s = sa > 0 && sb > 0 ? std::min(sa, sb) : std::max(sa, sb);
  m.ox = half_up((kMonW - m.s * ea) / 2);
  m.oy = half_up((kMonH - m.s * eb) / 2);
  return m;
}

void axis_name(const aseg_rec* a, char out[6]) {
  std::memset(out, 0, 6);
  if (a) std::memcpy(out, a->name, 5);
}

// A polyline through the nodes given by fn(i) for i = 0 .. n-1 (two model coordinates each),
// its name at (dx, dy) from the first point.
template <class F>
void mon_line(const mon_map& m, int n, F fn, const aseg_rec* name, int dx, int dy, int color) {
  gr_color(color);
  gr_pt prev{};
  for (int i = 0; i < n; ++i) {
    int32_t a = 0, b = 0;
    fn(i, a, b);
    const gr_pt p = m.at(a, b);
    if (i == 0) {
      char text[6];
      axis_name(name, text);
      if (text[0]) gr_text(p.x + dx, p.y + dy, text);
    } else {
      gr_line(prev.x, prev.y, p.x, p.y);
    }
    prev = p;
  }
}

// Texts of one node at its projected point: three values, one above the other.
void node_texts(const int16_t p[2], int64_t a, int64_t b, int64_t c) {
  char t[24];
  std::snprintf(t, sizeof t, "%-lld", static_cast<long long>(a));
  gr_text_bk(p[0], p[1] + 10, t);
  std::snprintf(t, sizeof t, "%-lld", static_cast<long long>(b));
  gr_text_bk(p[0], p[1], t);
  std::snprintf(t, sizeof t, "%-lld", static_cast<long long>(c));
  gr_text_bk(p[0], p[1] - 10, t);
}

// Node texts of the view range; with offsets only the nodes off their grid lines or level.
int node_show(bool offsets) {
  if (!g_model.idseg || g_app.view.kind == 255) return 0;
  int16_t fw = 8, fh = 16;
  gr_font_size_get(&fw, &fh);
  gr_font_size(5, 10);
  win_select(0);
  const int w = win_slots[0].width, h = win_slots[0].height;
  gr_clip(1, 0, 0, w, h);
  gr_color(19);
  gr_bkcolor(0);
  lattice_pt lo, hi;
  view_range_get(&lo, &hi);
  bool stopped = false;
  for (int z = lo.z; z <= hi.z && !stopped; ++z)
    for (int y = lo.y; y <= hi.y && !stopped; ++y)
      for (int x = lo.x; x <= hi.x; ++x) {
        if (grid_lattice::kind_at(x, y) != CELL_NODE) continue;
        if (poll_stop()) {
          stopped = true;
          break;
        }
        prj_point3 n;
        if (!node_xyz(x, y, z, n)) continue;
        int64_t a = n.x, b = n.y, c = n.z;
        if (offsets) {
          const aseg_rec *ax = axis_rec(x, 0, 0), *ay = axis_rec(0, y, 0), *az = axis_rec(0, 0, z);
          a -= ax ? ax->pos : 0;
          b -= ay ? ay->pos : 0;
          c -= az ? az->pos : 0;
          if (a == 0 && b == 0 && c == 0) continue;
        }
        int16_t p[2];
        if (!project(n, p)) continue;
        node_texts(p, a, b, c);
      }
  gr_clip(0, 0, 0, 0, 0);
  gr_font_size(fw, fh);
  win_surface_changed(0);
  return 0;
}

}  // namespace

int monitor_draw() {
  const int16_t saved = win_current();
  win_open(kMonSlot, 696, 274, kMonW, kMonH, 4, "Moniter");
  win_select(kMonSlot);
  gr_color(38);
  gr_fill_rect(0, 0, kMonW, kMonH);
  gr_font_size(9, 11);
  const rcnt_rec& r = g_model.rcnt;
  const view_state_rec& v = g_app.view;
  if (g_model.idseg && g_model.pseg && v.kind != 255) {
    auto N = [](int x, int y, int z) {
      prj_point3 p{0, 0, 0};
      node_xyz(x, y, z, p);
      return p;
    };
    gr_color(1);
    const int title_y = kMonH - 2 * 11;
    if (v.kind != 0) {
      gr_text(3 * 9, title_y, sj("伏 図"));
      const mon_map m = mon_scale(r.len_x, r.len_y);
      const int z = std::clamp<int>(v.level, 0, r.nz - 1);
      const int nx = (r.nx2 - 1) / 2, ny = (r.ny2 - 1) / 2;
      for (int y = 1; y <= r.ny2 - 2; y += 2)
        mon_line(m, nx, [&](int i, int32_t& a, int32_t& b) { const prj_point3 p = N(2 * i + 1, y, z); a = p.x; b = p.y; },
                 axis_rec(0, y, 0), -14, 0, v.kind == 1 && y == v.yline ? 19 : 28);
      for (int x = 1; x <= r.nx2 - 2; x += 2)
        mon_line(m, ny, [&](int i, int32_t& a, int32_t& b) { const prj_point3 p = N(x, 2 * i + 1, z); a = p.x; b = p.y; },
                 axis_rec(x, 0, 0), 0, -16, v.kind == 2 && x == v.xline ? 19 : 28);
    } else {
      gr_text(3 * 9, title_y, sj("Ｘ軸図"));
      const mon_map m = mon_scale(r.len_x, r.height);
      const int line = v.yline;
      const int nx = (r.nx2 - 1) / 2;
      for (int z = 0; z < r.nz; ++z)
        mon_line(m, nx, [&](int i, int32_t& a, int32_t& b) { const prj_point3 p = N(2 * i + 1, line, z); a = p.x; b = p.z; },
                 axis_rec(0, 0, z), -14, 0, z == v.level ? 19 : 28);
      for (int x = 1; x <= r.nx2 - 2; x += 2)
        mon_line(m, r.nz, [&](int i, int32_t& a, int32_t& b) { const prj_point3 p = N(x, line, i); a = p.x; b = p.z; },
                 axis_rec(x, 0, 0), 0, -16, 28);
    }
  }
  win_surface_changed(kMonSlot);
  // Up while the button is held on the view control window.
  for (;;) {
    win_event_rec ev{};
    win_get_event(&ev);
    if (ev.code == WIN_EV_LUP) break;
    if (ev.code == WIN_EV_MOVE && ev.slot != kMonSlot && ev.slot != 2) break;
  }
  win_close(kMonSlot);
  win_select(saved);
  gr_font_size(8, 16);
  return 0;
}

int coord_show() { return node_show(false); }
int node_offset_show() { return node_show(true); }
