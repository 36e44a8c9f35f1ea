// The model views of slot 0: the lattice range a view shows, fitting the view to the
// building, the redraw in its fixed order, the whole building, the zooms, the arrow keys, the
// drawing-settings commands and the member end offsets.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/window/dlg_draw.h"
#include "common/window/draw.h"
#include "common/window/win_slot.h"
#include "common/window/win_surface.h"
#include "input/app/app.h"
#include "input/views/views_internal.h"
#include "toolkit/plat_window.h"

using namespace views_detail;

view_extra_rec g_view;

namespace {

int16_t g_command = 0;

// The one-entry cache of the end offsets.
struct end_cache {
  bool valid = false;
  int16_t x = 0, y = 0, z = 0;
  int16_t v[4] = {};
};
end_cache g_end;

int16_t win_w() { return win_slots[0].state ? win_slots[0].width : g_app.plan_w; }
int16_t win_h() { return win_slots[0].state ? win_slots[0].height : g_app.plan_h; }

// The projection reads the view kind, the current lines and level from its own record.
void sync_projection() {
  const view_state_rec& v = g_app.view;
  prj_view.kind = v.kind;
  prj_view.grid_x = v.xline;
  prj_view.grid_y = v.yline;
  prj_view.floor = v.level;
}

int node_lookup(int x, int y, int z, int32_t out[3]) {
  prj_point3 p{};
  if (!node_xyz(x, y, z, p)) return -1;
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
  return 0;
}

prj_point3 node_or_zero(int x, int y, int z) {
  prj_point3 p{};
  node_xyz(x, y, z, p);
  return p;
}

// Smaller side of the view window's outer rectangle.
int outer_small_side() {
  int x = 0, y = 0, w = win_w(), h = win_h();
  if (win_slots[0].state) plat_window_rect(win_slots[0].window, &x, &y, &w, &h);
  return std::min(w, h);
}

void name_of(const aseg_rec* a, char out[6]) {
  std::memset(out, 0, 6);
  if (a) std::memcpy(out, a->name, 5);
}

// One grid or level line: segments between consecutive nodes; its name beside the first node
// (left: 32 pixels left of it or at x = 8; below: 32 pixels below it or at y = 16). False
// when a click stopped the drawing.
bool grid_line(const lattice_pt* nodes, int n, const char* name, bool name_left) {
  int16_t first[2] = {0, 0};
  bool have_first = false;
  for (int i = 0; i < n; ++i) {
    if (i > 0) {
      if (poll_stop()) return false;
      line3(node_or_zero(nodes[i - 1].x, nodes[i - 1].y, nodes[i - 1].z),
            node_or_zero(nodes[i].x, nodes[i].y, nodes[i].z));
    } else {
      have_first = project(node_or_zero(nodes[0].x, nodes[0].y, nodes[0].z), first);
    }
  }
  if (have_first && name[0]) {
    if (name_left)
      gr_text(first[0] <= 32 ? 8 : first[0] - 32, first[1], name);
    else
      gr_text(first[0], first[1] <= 32 ? 16 : first[1] - 32, name);
  }
  return true;
}

// Grid and level lines of the current view; false when stopped.
bool grid_lines() {
  const rcnt_rec& r = g_model.rcnt;
  const view_state_rec& v = g_app.view;
  const int nx2 = r.nx2, ny2 = r.ny2, nz = r.nz;
  std::vector<lattice_pt> pts;
  char name[6];
  auto run = [&](bool left, const aseg_rec* a) {
    name_of(a, name);
    const bool ok = grid_line(pts.data(), static_cast<int>(pts.size()), name, left);
    pts.clear();
    return ok;
  };
  auto P = [](int x, int y, int z) {
    return lattice_pt{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
  };
  if (v.kind == 0) {
    for (int y = 1; y <= ny2 - 2; y += 2) {
      for (int x = 1; x <= nx2 - 2; x += 2) pts.push_back(P(x, y, v.level));
      if (!run(true, axis_rec(0, y, 0))) return false;
    }
    for (int x = 1; x <= nx2 - 2; x += 2) {
      for (int y = 1; y <= ny2 - 2; y += 2) pts.push_back(P(x, y, v.level));
      if (!run(false, axis_rec(x, 0, 0))) return false;
    }
  } else if (v.kind == 1) {
    for (int z = 0; z < nz; ++z) {
      for (int x = 1; x <= nx2 - 2; x += 2) pts.push_back(P(x, v.yline, z));
      if (!run(true, axis_rec(0, 0, z))) return false;
    }
    for (int x = 1; x <= nx2 - 2; x += 2) {
      for (int z = 0; z < nz; ++z) pts.push_back(P(x, v.yline, z));
      if (!run(false, axis_rec(x, 0, 0))) return false;
    }
  } else {
    for (int z = 0; z < nz; ++z) {
      for (int y = 1; y <= ny2 - 2; y += 2) pts.push_back(P(v.xline, y, z));
      if (!run(true, axis_rec(0, 0, z))) return false;
    }
    for (int y = 1; y <= ny2 - 2; y += 2) {
      for (int z = 0; z < nz; ++z) pts.push_back(P(v.xline, y, z));
      if (!run(false, axis_rec(0, y, 0))) return false;
    }
  }
  return true;
}

// The painters of one cell. main: the cell lies on the main level of the range.
void paint_cell(lattice_pt c, bool main, bool whole) {
  const int32_t f = g_view.flags;
  const idseg_rec* s = cell_at(c);
  if (!s) return;
  const uint8_t kind = grid_lattice::kind_at(c.x, c.y);
  if (kind == CELL_NODE) {
    if (!main) return;
    if (f & 0x40) cant_beam_draw(1, c);
    hardware_mark_draw(1, c);
  } else if (kind == CELL_EDGE) {
    if (s->flags & CELL_HIDDEN) return;
    if (f & 0x2) wall_draw(1, c);
    if (whole && (f & 0x4)) opening_draw(1, c);
    if (!main) return;
    if (f & 0x8) beam_draw(1, c);
    if (f & 0x80) {
      cant_floor_draw(1, c);
      cant_floor_low_draw(1, c);
    }
    if (f & 0x100)
      for (int k = 0; k < 4; ++k) special_load_draw(1, c, k);
    hardware_mark_draw(1, c);
    access_opening_draw(1, c);
  } else {
    if (!main) return;
    if (f & 0x20) small_beam_draw(1, c);
    if (f & 0x10) {
      floor_label_draw(1, c);
      lower_floor_label_draw(1, c);
    }
    if (!whole && (g_command == 82 || g_command == 83)) plate_range_draw(1, c);
  }
}

bool model_ready() { return g_model.idseg && g_model.pseg && g_model.rcnt.nz > 0; }

}  // namespace

// ---- State -------------------------------------------------------------------------------
void views_reset() {
  g_view = view_extra_rec{};
  g_end = end_cache{};
  g_command = 0;
  prj_set3d(0);
  draw_cache_clear();
}

void view_project_loaded() {
  g_app.view.kind = 0;
  g_app.view.xline = 1;
  g_app.view.yline = 1;
  g_app.view.level = static_cast<int16_t>(g_model.rcnt.nz > 0 ? g_model.rcnt.nz - 1 : 0);
  g_end = end_cache{};
}

void views_command_set(int16_t code) { g_command = code; }
int16_t views_command() { return g_command; }

int view_range_get(lattice_pt* lo, lattice_pt* hi) {
  const rcnt_rec& r = g_model.rcnt;
  const view_state_rec& v = g_app.view;
  const int n = g_view.neighbor ? 1 : 0;
  int x0 = 1, x1 = r.nx2 - 2, y0 = 1, y1 = r.ny2 - 2, z0 = 0, z1 = r.nz - 1;
  if (v.kind == 0) {
    z0 = v.level;
    z1 = v.level + n;
  } else if (v.kind == 1) {
    y0 = v.yline - n;
    y1 = v.yline + n;
  } else {
    x0 = v.xline - n;
    x1 = v.xline + n;
  }
  if (x0 < 1) x0 = 1;
  if (y0 < 1) y0 = 1;
  if (z0 < 0) z0 = 0;
  x1 = std::min(x1, r.nx2 - 1);
  y1 = std::min(y1, r.ny2 - 1);
  z1 = std::min(z1, r.nz - 1);
  *lo = {static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(z0)};
  *hi = {static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(z1)};
  return 0;
}

double view_zoom_factor_for(int h) {
  if (h < 500) return 0.003;
  if (h > 1000) return 0.0015;
  return 0.003 - (h - 500) * 0.000003;
}

int view_fit() {
  if (!model_ready()) return 0;
  win_select(0);
  sync_projection();
  prj_set_window(0, 0, win_w(), win_h());
  const rcnt_rec& r = g_model.rcnt;
  const view_state_rec& v = g_app.view;
  prj_eye_rec& b = g_view.block;
  b = prj_eye_rec{};
  b.centre_x = r.len_x * 0.0005;
  b.centre_y = r.len_y * 0.0005;
  b.centre_z = r.height * 0.0005;
  int32_t p0[3] = {0, 0, 0}, p1[3] = {0, 0, 0};
  double extent = 0;
  int32_t dz = r.height;
  if (v.kind == 0) {
    const int32_t z = node_or_zero(1, 1, v.level).z;
    b.centre_z = z / 1000.0;
    int32_t xmax = 0, ymax = 0;
    for (int y = 1; y <= r.ny2 - 2; y += 2) xmax = std::max(xmax, node_or_zero(r.nx2 - 2, y, v.level).x);
    for (int x = 1; x <= r.nx2 - 2; x += 2) ymax = std::max(ymax, node_or_zero(x, r.ny2 - 2, v.level).y);
    p0[2] = p1[2] = z;
    p1[0] = xmax;
    p1[1] = ymax;
    extent = std::max(xmax, ymax);
  } else if (v.kind == 1) {
    const int32_t y = node_or_zero(1, v.yline, 0).y;
    b.centre_y = y / 1000.0;
    b.angle_x = -90;
    int32_t zmax = 0, xmax = 0;
    for (int x = 1; x <= r.nx2 - 2; x += 2) zmax = std::max(zmax, node_or_zero(x, v.yline, r.nz - 1).z);
    for (int z = 0; z < r.nz; ++z) xmax = std::max(xmax, node_or_zero(r.nx2 - 2, v.yline, z).x);
    p0[1] = p1[1] = y;
    p1[0] = xmax;
    p1[2] = zmax;
    extent = std::max(xmax, zmax);
    b.centre_z = zmax * 0.0005;
    dz = zmax;
  } else {
    const int32_t x = node_or_zero(v.xline, 1, 0).x;
    b.centre_x = x / 1000.0;
    b.angle_y = 270;
    b.angle_z = -90;
    int32_t zmax = 0, ymax = 0;
    for (int y = 1; y <= r.ny2 - 2; y += 2) zmax = std::max(zmax, node_or_zero(v.xline, y, r.nz - 1).z);
    for (int z = 0; z < r.nz; ++z) ymax = std::max(ymax, node_or_zero(v.xline, r.ny2 - 2, z).y);
    p0[0] = p1[0] = x;
    p1[1] = ymax;
    p1[2] = zmax;
    extent = std::max(zmax, r.len_y);
    b.centre_z = zmax * 0.0005;
    dz = zmax;
  }
  g_view.box_dx = r.len_x;
  g_view.box_dy = r.len_y;
  g_view.box_dz = dz;
  g_view.zoom_factor = view_zoom_factor_for(outer_small_side());
  b.eye_z = extent * g_view.zoom_factor;
  prj_set_eye(b);
  prj_fit(p0, p1);
  draw_rec_load(&g_view.flags);
  return 0;
}

int view_redraw() {
  if (g_app.view.kind == 255 || !model_ready()) return 0;
  win_select(0);
  sync_projection();
  const int w = win_w(), h = win_h();
  lattice_pt lo, hi;
  view_range_get(&lo, &hi);
  gr_color(g_view.background);
  gr_fill_rect(0, 0, w, h);
  gr_clip(1, 0, 0, w, h);
  gr_color(21);
  bool stopped = false;
  if (g_view.flags & 0x1) stopped = !grid_lines();
  if (!stopped) {
    gr_clip(0, 0, 0, 0, 0);
    if (g_view.extra) g_view.extra();
    gr_clip(1, 0, 0, w, h);
    gr_color(21);
    label_font_set();
    const bool axis = g_app.view.kind != 0;
    for (int z = lo.z; z <= hi.z && !stopped; ++z)
      for (int y = lo.y; y <= hi.y && !stopped; ++y)
        for (int x = lo.x; x <= hi.x; ++x) {
          if (poll_stop()) {
            stopped = true;
            break;
          }
          const lattice_pt c{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
          paint_cell(c, axis || !g_view.neighbor || z == lo.z, false);
        }
    if (g_view.flags & 0x4)
      for (int z = lo.z; z <= hi.z && !stopped; ++z)
        for (int y = lo.y; y <= hi.y && !stopped; ++y)
          for (int x = lo.x; x <= hi.x; ++x) {
            if (grid_lattice::kind_at(x, y) != CELL_EDGE) continue;
            if (poll_stop()) {
              stopped = true;
              break;
            }
            const lattice_pt c{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
            if (!(cell_flags(c) & CELL_HIDDEN)) opening_draw(1, c);
          }
  }
  gr_font_size(8, 16);
  gr_clip(0, 0, 0, 0, 0);
  win_surface_changed(0);
  return 0;
}

int view_3d_draw() {
  if (!model_ready()) return 0;
  win_select(0);
  sync_projection();
  prj_set_window(0, 0, win_w(), win_h());
  prj_set_eye(g_view.block);
  const rcnt_rec& r = g_model.rcnt;
  for (int z = 0; z < r.nz; ++z)
    for (int y = 1; y <= r.ny2 - 2; ++y)
      for (int x = 1; x <= r.nx2 - 2; ++x) {
        if (poll_stop()) {
          win_surface_changed(0);
          return 0;
        }
        paint_cell({static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)}, true, true);
      }
  win_surface_changed(0);
  return 0;
}

int view_zoom_rect(const int16_t press[2], const int16_t release[2]) {
  if (!model_ready()) return 0;
  win_select(0);
  sync_projection();
  int32_t m[3] = {0, 0, 0};
  if (prj_unpoint(press, m) != 0) return 0;
  const view_state_rec& v = g_app.view;
  int32_t lo[3], hi[3];
  const bool click = press[0] == release[0] && press[1] == release[1];
  if (click) {
    const int32_t half[3] = {g_view.box_dx / 2, g_view.box_dy / 2, g_view.box_dz / 2};
    for (int i = 0; i < 3; ++i) lo[i] = hi[i] = m[i];
    const int a = v.kind == 2 ? 1 : 0, b = v.kind == 0 ? 1 : 2;
    lo[a] = m[a] - half[a];
    hi[a] = m[a] + half[a];
    lo[b] = m[b] - half[b];
    hi[b] = m[b] + half[b];
  } else {
    int32_t n[3] = {0, 0, 0};
    if (prj_unpoint(release, n) != 0) return 0;
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(m[i], n[i]);
      hi[i] = std::max(m[i], n[i]);
    }
    g_view.box_dx = hi[0] - lo[0];
    g_view.box_dy = hi[1] - lo[1];
    g_view.box_dz = hi[2] - lo[2];
  }
  const int32_t dx = g_view.box_dx, dy = g_view.box_dy, dz = g_view.box_dz;
  prj_set_window(0, 0, win_w(), win_h());
  prj_eye_rec& b = g_view.block;
  b = prj_eye_rec{};
  b.centre_x = lo[0] * 0.001 + dx * 0.0005;
  b.centre_y = lo[1] * 0.001 + dy * 0.0005;
  b.centre_z = lo[2] * 0.001 + dz * 0.0005;
  int32_t p0[3] = {0, 0, 0}, p1[3] = {0, 0, 0};
  double extent = 0;
  if (v.kind == 0) {
    const int32_t z = node_or_zero(1, 1, v.level).z;
    b.centre_z = z * 0.001;
    p0[2] = p1[2] = z;
    if (dy < dx) p1[0] = dx, extent = dx;
    else p1[1] = dy, extent = dy;
  } else if (v.kind == 1) {
    const int32_t y = node_or_zero(1, v.yline, 0).y;
    b.centre_y = y * 0.001;
    b.angle_x = -90;
    p0[1] = p1[1] = y;
    if (dz < dx) p1[0] = dx, extent = dx;
    else p1[2] = dz, extent = dz;
  } else {
    const int32_t x = node_or_zero(v.xline, 1, 0).x;
    b.centre_x = x * 0.001;
    b.angle_y = 270;
    b.angle_z = -90;
    p0[0] = p1[0] = x;
    if (dy < dz) p1[2] = dz, extent = dz;
    else p1[1] = dy, extent = dy;
  }
  b.eye_z = extent * g_view.zoom_factor;
  prj_set_eye(b);
  prj_fit(p0, p1);
  draw_rec_load(&g_view.flags);
  return 0;
}

int view_zoom_at(int x, int y, int out) {
  if (!model_ready() || g_view.zoom_factor == 0) return 0;
  win_select(0);
  sync_projection();
  const double s = g_view.block.eye_z / g_view.zoom_factor;
  const int16_t p[2] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
  int32_t m[3];
  if (prj_unpoint(p, m) != 0) return 0;
  const int32_t h2 = static_cast<int32_t>(s / 2);
  const int32_t ma[3] = {m[0] - h2, m[1] - h2, m[2]}, mb[3] = {m[0] + h2, m[1] + h2, m[2]};
  int16_t a[2], b[2];
  prj_point(ma, a);
  prj_point(mb, b);
  const int e = (b[0] - a[0]) / 6, f = (b[1] - a[1]) / 6;
  int16_t r0[2], r1[2];
  if (out) {
    r0[0] = static_cast<int16_t>(a[0] - e), r0[1] = static_cast<int16_t>(a[1] - f);
    r1[0] = static_cast<int16_t>(b[0] + e), r1[1] = static_cast<int16_t>(b[1] + f);
  } else {
    r0[0] = static_cast<int16_t>(a[0] + e), r0[1] = static_cast<int16_t>(a[1] + f);
    r1[0] = static_cast<int16_t>(b[0] - e), r1[1] = static_cast<int16_t>(b[1] - f);
  }
  view_zoom_rect(r0, r1);
  const int W = win_w(), H = win_h();
  prj_view.off_x = static_cast<int16_t>(prj_view.off_x + (W / 2 - x) / 12);
  prj_view.off_y = static_cast<int16_t>(prj_view.off_y + (H / 2 - y) / 12);
  view_redraw();
  int16_t centre[2] = {static_cast<int16_t>(W / 2), static_cast<int16_t>(H / 2)};
  cursor_pos(1, centre);
  return 0;
}

int view_rotate_key(int key) {
  const bool zoom = g_app.zoom_mode;
  const double step = zoom ? 5 : 0.5, px = zoom ? 50 : 5;
  prj_eye_rec& b = g_view.block;
  double ox = prj_view.off_x, oy = prj_view.off_y;
  switch (key) {
    case 240: b.target_x -= step; ox += px; break;
    case 241: b.target_x += step; ox -= px; break;
    case 242: b.target_y += step; oy -= px; break;
    case 243: b.target_y -= step; oy += px; break;
    default: return 0;
  }
  prj_view.off_x = static_cast<int16_t>(ox);
  prj_view.off_y = static_cast<int16_t>(oy);
  prj_set_eye(b);
  view_redraw();
  return 0;
}

int view_extra_painter_set(view_painter_fn fn) {
  g_view.extra = fn;
  return 0;
}

int neighbor_toggle() {
  g_view.neighbor = g_view.neighbor ? 0 : 1;
  return g_view.neighbor;
}
int neighbor_get() { return g_view.neighbor; }

int perspective_toggle() {
  g_view.perspective = g_view.perspective ? 0 : 1;
  prj_set3d(g_view.perspective);
  return g_view.perspective;
}

int view_node_point(int ix, int iy, int16_t* x, int16_t* y) {
  const view_state_rec& v = g_app.view;
  int nx = ix, ny = iy, nz = v.level;
  if (v.kind == 1) ny = v.yline, nz = iy;
  else if (v.kind == 2) nx = v.xline, ny = ix, nz = iy;
  prj_point3 p{};
  if (v.kind == 255 || !node_xyz(nx, ny, nz, p)) return -1;
  sync_projection();
  int16_t s[2];
  if (!project(p, s) || s[0] < 0 || s[1] < 0 || s[0] >= win_w() || s[1] >= win_h()) return -1;
  *x = s[0];
  *y = s[1];
  return 0;
}

int32_t draw_flags_get() { return g_view.flags; }

int draw_setting_open() {
  int32_t flags = g_view.flags;
  draw_setting_dlg(&flags);  // stores the record through the draw_rec_save hook
  g_view.flags = flags;
  return 0;
}

int draw_color_open() {
  color_select_dlg(draw_colors_ptr());
  g_view.background = draw_colors_ptr()[13];
  return 0;
}

// ---- End offsets ---------------------------------------------------------------------------
const int16_t* edge_end_offset_at(int end, int x, int y, int z) {
  static const int16_t zero[2] = {0, 0};
  const lattice_pt c{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
  const uint32_t f = cell_flags(c);
  if (!(f & (EDGE_START_SHIFT | EDGE_END_SHIFT))) return zero;
  if (!g_end.valid || g_end.x != c.x || g_end.y != c.y || g_end.z != c.z) {
    const wseg_rec* w = edge_rec(c);
    if (!w) return zero;
    g_end.valid = true;
    g_end.x = c.x;
    g_end.y = c.y;
    g_end.z = c.z;
    std::memcpy(g_end.v, w->shift, sizeof g_end.v);
  }
  return end == 0 ? &g_end.v[0] : &g_end.v[2];
}

const int16_t* edge_end_offset(int end, lattice_pt edge) {
  return edge_end_offset_at(end, edge.x, edge.y, edge.z);
}

// ---- Binding -----------------------------------------------------------------------------
namespace {
int hook_zoom_at(int x, int y, int direction) { return view_zoom_at(x, y, direction); }
int hook_node_point(int ix, int iy, int16_t* x, int16_t* y) { return view_node_point(ix, iy, x, y); }
int hook_project_loaded() {
  view_project_loaded();
  return 0;
}
}  // namespace

void views_bind() {
  app_hooks& h = app_bound_hooks();
  h.view_redraw = view_redraw;
  h.view_fit = view_fit;
  h.view_rotate_key = view_rotate_key;
  h.view_zoom_at = hook_zoom_at;
  h.view_3d_draw = view_3d_draw;
  h.monitor_draw = monitor_draw;
  h.neighbor_toggle = neighbor_toggle;
  h.perspective_toggle = perspective_toggle;
  h.node_point = hook_node_point;
  h.project_loaded = hook_project_loaded;
  h.draw_rec_save = draw_rec_save;
  h.draw_flags_get = draw_flags_get;
  g_app.hooks = h;
  prj_set_node_lookup(node_lookup);
}
