// The automatic small-beam layout of a floor region and the per-bay floor entries.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/numerics/poly.h"
#include "common/numerics/projection.h"
#include "common/window/draw.h"
#include "input/app/app.h"
#include "input/place/place.h"
#include "input/place/place_internal.h"
#include "input/shell/shell.h"
#include "platform/plat_text.h"

using namespace place_detail;

namespace {

constexpr double kDeg = 180.0 / KOBU_PI;  // degrees per radian
constexpr int kMaxOutline = 50;

void clear_layout(sseg_rec& s) { std::memset(reinterpret_cast<char*>(&s) + 64, 0, 216 - 64); }

bool far_valid(const int16_t o[3], const int16_t far[2]) {
  return far[0] >= o[0] && far[1] >= o[1] && inner_panel(o[0], o[1]) && inner_panel(far[0], far[1]);
}
// Corner nodes: 0 lower-left, 1 lower-right, 2 upper-left, 3 upper-right.
bool corner(int k, const int16_t o[3], const int16_t far[2], int32_t out[3]) {
  const int x = (k & 1) ? far[0] + 1 : o[0] - 1, y = (k & 2) ? far[1] + 1 : o[1] - 1;
  if (!node_xyz(x, y, o[2], out)) {
    out[0] = out[1] = out[2] = 0;
    return false;
  }
  return true;
}
int16_t r16(double v) { return static_cast<int16_t>(round_int(v)); }

void prompt(const char* utf8) { view_prompt(sj(utf8)); }

}  // namespace

void region_side_vec(int side, const int16_t o[3], const int16_t far[2], int32_t v[2]) {
  static const int kEnds[5][2] = {{0, 0}, {0, 1}, {2, 3}, {0, 2}, {1, 3}};
  v[0] = v[1] = 0;
  if (side < 1 || side > 4) return;
  int32_t a[3], b[3];
  if (!corner(kEnds[side][0], o, far, a) || !corner(kEnds[side][1], o, far, b)) return;
  v[0] = b[0] - a[0];
  v[1] = b[1] - a[1];
}

int region_outline(const int16_t o[3], const int16_t far[2], pt2d* pts, int32_t* zs) {
  int n = 0;
  bool ok = true;
  auto add = [&](int x, int y) {
    if (n > kMaxOutline - 1) {
      ok = false;
      return;
    }
    int32_t p[3] = {0, 0, 0};
    node_xyz(x, y, o[2], p);
    pts[n] = {static_cast<double>(p[0]), static_cast<double>(p[1])};
    zs[n] = p[2];
    ++n;
  };
  const int x0 = o[0] - 1, y0 = o[1] - 1, x1 = far[0] + 1, y1 = far[1] + 1;
  for (int x = x0; x < x1 && ok; x += 2) add(x, y0);
  for (int y = y0; y < y1 && ok; y += 2) add(x1, y);
  for (int x = x1; x > x0 && ok; x -= 2) add(x, y1);
  for (int y = y1; y > y0 && ok; y -= 2) add(x0, y);
  if (ok) add(x0, y0);
  return ok ? n : 0;
}

void z_on_line(const double s[6], double p[3]) {
  if (s[2] != s[5]) {
    const double plan = std::hypot(s[3] - s[0], s[4] - s[1]);
    const double a = std::atan2(s[5] - s[2], plan);
    const double d = std::hypot(p[0] - s[0], p[1] - s[1]);
    p[2] = s[2] + d * std::tan(a) + 0.5;
  } else {
    p[2] = s[2];
  }
}

int seg_orient(int16_t s[6]) {
  const int dx = s[3] - s[0], dy = s[4] - s[1];
  if (dx == 0 && dy == 0) return 0;
  double a = std::atan2(dy, dx) * kDeg;
  if (a < 0) a += 360;
  if (a < 45 || a >= 225) {
    for (int k = 0; k < 3; ++k) std::swap(s[k], s[k + 3]);
    return 1;
  }
  return 0;
}

int pt_snap_end(const seg_rec& s, pt2d& p) {
  if (pt_on_seg(p, s, 1e-6)) return 1;
  if (std::hypot(p.x - s.x1, p.y - s.y1) <= 5.0) {
    p = {s.x1, s.y1};
    return 1;
  }
  if (std::hypot(p.x - s.x2, p.y - s.y2) <= 5.0) {
    p = {s.x2, s.y2};
    return 1;
  }
  return 0;
}

namespace {
int16_t* line_of(sseg_rec& s, int j) { return &s.bay[j].x1; }

// Trims side line `side` against the beam line `beam`; last: the upper side line.
void trim(sseg_rec& s, int dir, int side, int beam, bool last) {
  int16_t* l = line_of(s, side);
  const int16_t* b = line_of(s, beam);
  seg_rec ls{l[0] * 1.0, l[1] * 1.0, l[3] * 1.0, l[4] * 1.0}, bs{b[0] * 1.0, b[1] * 1.0, b[3] * 1.0, b[4] * 1.0};
  seg_rec le{}, be{};
  if (seg_extend(ls, 10000, le) < 0 || seg_extend(bs, 10000, be) < 0) return;
  pt2d c{};
  if (seg_cross(le, be, c) == 0 || !pt_snap_end(bs, c)) return;
  bool start;
  if (!last) {
    if (dir == 1) start = c.y < l[1] || (c.y >= l[4] && c.x >= l[3]);
    else start = c.x < l[0] || (c.x >= l[3] && c.y >= l[4]);
  } else {
    if (dir == 1) start = c.y > l[1] || (c.y >= l[4] && c.x < l[3]);
    else start = c.x > l[0] || (c.x >= l[3] && c.y >= l[4]);
  }
  if (start) std::memcpy(l, b, 3 * sizeof(int16_t));
  else std::memcpy(l + 3, b + 3, 3 * sizeof(int16_t));
}
}  // namespace

int bay_lines_set(int dir, const int16_t o[3], const int16_t far[2], const int32_t ref[3]) {
  sseg_rec* s = panel_rec(o[0], o[1], o[2]);
  if (!s || (dir != 1 && dir != 2)) return 0;
  const int k = (s->beams < 0 ? 0 : s->beams > SSEG_MAX_BEAMS ? SSEG_MAX_BEAMS : s->beams) + 1;
  int32_t c[4][3];
  for (int i = 0; i < 4; ++i) corner(i, o, far, c[i]);
  auto put = [&](int j, const int32_t* a, const int32_t* b) {
    int16_t* l = line_of(*s, j);
    for (int m = 0; m < 3; ++m) {
      l[m] = static_cast<int16_t>(a[m] - ref[m]);
      l[m + 3] = static_cast<int16_t>(b[m] - ref[m]);
    }
  };
  if (dir == 1) put(0, c[1], c[0]), put(k, c[3], c[2]);
  else put(0, c[0], c[2]), put(k, c[1], c[3]);
  if (k >= 2) {
    trim(*s, dir, 0, 1, false);
    trim(*s, dir, k, k - 1, true);
  }
  seg_orient(line_of(*s, 0));
  seg_orient(line_of(*s, k));
  return 0;
}

int yuka_place(const int16_t o[3], const int16_t far[2]) {
  idseg_rec* id = cell_at(o[0], o[1], o[2]);
  sseg_rec* s = panel_rec(o[0], o[1], o[2]);
  if (!id || !s) return -1;
  if (!far_valid(o, far)) {
    // A far corner outside the lattice: the layout cannot stand.
    clear_layout(*s);
    id->flags &= ~static_cast<uint32_t>(PANEL_SMALL_BEAMS);
    return -1;
  }
  const int n = s->beams < 0 ? 0 : s->beams > SSEG_MAX_BEAMS ? SSEG_MAX_BEAMS : s->beams;
  s->beams = static_cast<int16_t>(n);
  if (n == 0) return 0;
  s->layout = static_cast<int16_t>(s->layout & ~0x04);
  const int dir = s->layout & 3, side = (s->layout >> 8) & 0xFF;
  int32_t v[2];
  region_side_vec(side, o, far, v);
  double th = v[0] + v[1] == 0 ? 0 : std::atan2(v[1], v[0]) * kDeg;
  int ck = 0;
  bool reversed = false;
  switch (side) {
    case 1: ck = 0; if (dir == 2) th -= 90; break;
    case 2: ck = 2; if (dir == 2) th -= 90; else reversed = true; break;
    case 3: ck = 0; if (dir == 1) th -= 90; break;
    case 4: ck = 1; if (dir == 1) th -= 90; else reversed = true; break;
    default: ck = -1; break;
  }
  const double t = th / kDeg;
  double base[4] = {-320000 * std::cos(t), -320000 * std::sin(t), 320000 * std::cos(t),
                    320000 * std::sin(t)};
  pt2d out[kMaxOutline];
  int32_t oz[kMaxOutline];
  const int np = region_outline(o, far, out, oz);
  if (np == 0) {
    prompt("スパンが広すぎます");
    return 1;
  }
  const bool equal = (s->layout & 0x40) != 0;
  int32_t ref[3] = {0, 0, 0};
  if (!(flags_at(o[0] - 1, o[1], o[2]) & CELL_HIDDEN) && !(flags_at(o[0], o[1] - 1, o[2]) & CELL_HIDDEN)) {
    if (!equal) corner(0, o, far, ref);
    else if (ck >= 0) corner(ck, o, far, ref);
  } else {
    int32_t a[3] = {0, 0, 0}, b[3] = {0, 0, 0}, c[3] = {0, 0, 0};
    node_xyz(o[0] - 1, o[1] + 1, o[2], a);
    node_xyz(o[0] + 1, o[1] - 1, o[2], b);
    node_xyz(o[0] - 1, o[1] - 1, o[2], c);
    ref[0] = a[0], ref[1] = b[1], ref[2] = c[2];
  }
  s->ref_x = ref[0], s->ref_y = ref[1], s->ref_z = ref[2];
  double step[SSEG_MAX_BEAMS][2];
  if (!equal) {
    for (int i = 0; i < n; ++i) {
      const double p = s->pitch[i];
      step[i][0] = std::trunc(p * std::cos(t + KOBU_PI / 2));
      step[i][1] = std::trunc(p * std::sin(t + KOBU_PI / 2));
      if (dir == 2 && (side == 3 || side == 4)) step[i][0] = std::trunc(p * std::cos(t - KOBU_PI / 2));
    }
  } else {
    const int d = ((s->layout & 0x10) ? 1 : 2) + (dir == 1 ? 2 : 0);
    int32_t w[2];
    region_side_vec(d, o, far, w);
    if (w[1] == -w[0]) {
      prompt("均等割りできません");
      return -1;
    }
    for (int i = 0; i < n; ++i) step[i][0] = w[0] / (n + 1), step[i][1] = w[1] / (n + 1);
    if (reversed)
      for (int m = 0; m < 4; ++m) base[m] -= (n + 1) * step[0][m & 1];
  }
  for (int m = 0; m < 4; ++m) base[m] += ref[m & 1];
  int placed = 0, failed = 0;
  bool any_reversed = false;
  for (int i = 0; i < n; ++i) {
    for (int m = 0; m < 4; ++m) base[m] += step[i][m & 1];
    const seg_rec bl{base[0], base[1], base[2], base[3]};
    double hits[2][3];
    int nh = 0;
    for (int j = 0; j + 1 < np && nh < 2; ++j) {
      const seg_rec os{out[j].x, out[j].y, out[j + 1].x, out[j + 1].y};
      pt2d c{};
      if (seg_cross(bl, os, c) != 1) continue;
      double p[3] = {c.x, c.y, 0};
      const double zs[6] = {out[j].x, out[j].y, static_cast<double>(oz[j]),
                            out[j + 1].x, out[j + 1].y, static_cast<double>(oz[j + 1])};
      z_on_line(zs, p);
      if (nh > 0 && round_int(p[0]) == round_int(hits[nh - 1][0]) &&
          round_int(p[1]) == round_int(hits[nh - 1][1]))
        continue;
      std::memcpy(hits[nh++], p, sizeof p);
    }
    if (nh < 2) {
      prompt("うまく配置出来ません");
      ++failed;
      continue;
    }
    double rel[6];
    bool fits = true;
    for (int e = 0; e < 2; ++e)
      for (int m = 0; m < 3; ++m) {
        rel[3 * e + m] = hits[e][m] - ref[m];
        fits = fits && std::fabs(static_cast<double>(round_int(rel[3 * e + m]))) <= 32767;
      }
    if (!fits) {
      char text[120];
      std::snprintf(text, sizeof text, sj("正常に配置出来るスパン距離は±%dmmまでです"), 32767);
      view_prompt(text);
      ++failed;
      continue;
    }
    s->pitch[placed] = r16(std::hypot(step[i][0], step[i][1]));
    int16_t* l = line_of(*s, placed + 1);
    for (int m = 0; m < 6; ++m) l[m] = r16(rel[m]);
    any_reversed = seg_orient(l) || any_reversed;
    ++placed;
  }
  s->beams = static_cast<int16_t>(n - failed);
  if (s->beams < 1) {
    region_mark(0, o, far);
    clear_layout(*s);
    id->flags &= ~static_cast<uint32_t>(PANEL_SMALL_BEAMS);
    return -1;
  }
  bay_lines_set(dir, o, far, ref);
  if (any_reversed) s->layout = static_cast<int16_t>(s->layout | 0x04);
  return 0;
}

int small_beam_set(int mode, const int16_t* cell, int quiet, int region_mode,
                   const pick_points* pts) {
  (void)pts;
  if (!cell || menu_st().pick.attr_kind != 4 || !inner_panel(cell[0], cell[1])) return 0;
  idseg_rec* cid = cell_at(cell[0], cell[1], cell[2]);
  sseg_rec* cs = panel_rec(cell[0], cell[1], cell[2]);
  if (!cid || !cs) return 0;
  auto after = [&](int draw, const int16_t* c) {
    if (!quiet && menu_st().pick.after_fn) menu_st().pick.after_fn(draw, c);
  };
  auto drop = [&](const int16_t* o, uint32_t bits) {
    idseg_rec* id = cell_at(o[0], o[1], o[2]);
    sseg_rec* s = panel_rec(o[0], o[1], o[2]);
    if (!id || !s) return;
    const int16_t far[2] = {s->far_x, s->far_y};
    if (far_valid(o, far)) region_mark(0, o, far);
    clear_layout(*s);
    id->flags &= ~bits;
  };
  constexpr uint32_t kRegion = PANEL_FLOOR | PANEL_SMALL_BEAMS | PANEL_LOWER_FLOOR;
  if (region_mode == 0 && (cid->flags & (kRegion | PANEL_FLOOR_MEMBER))) {
    int16_t o[3] = {cell[0], cell[1], cell[2]};
    if (!(cid->flags & kRegion) && inner_panel(cs->far_x, cs->far_y)) o[0] = cs->far_x, o[1] = cs->far_y;
    after(0, o);
    drop(o, kRegion);
  }
  if (!mode) {
    if (region_mode != 0) drop(cell, static_cast<uint32_t>(menu_st().pick.set_flags));
    return 0;
  }
  int16_t o[3] = {cell[0], cell[1], cell[2]};
  if (region_mode == 0) region_origin_find(cell, o);
  int16_t far[2];
  if (!region_extent(o, far)) return 0;
  idseg_rec* id = cell_at(o[0], o[1], o[2]);
  sseg_rec* s = panel_rec(o[0], o[1], o[2]);
  if (!id || !s) return 0;
  after(0, o);
  id->flags |= static_cast<uint32_t>(menu_st().pick.set_flags);
  clear_layout(*s);
  s->beams = static_cast<int16_t>(place_form_field(0));
  s->layout = static_cast<int16_t>((place_form_field(2) | place_form_field(1) | place_form_field(3)) |
                                   (place_form_field(14) << 8));
  for (int i = 0; i < SSEG_MAX_BEAMS; ++i) {
    s->beam_glist[i] = static_cast<int16_t>(place_form_field(4 + i) + 1);
    s->pitch[i] = static_cast<int16_t>(place_form_field(9 + i));
  }
  s->far_x = far[0];
  s->far_y = far[1];
  region_mark(1, o, far);
  if (yuka_place(o, far) == 0) after(1, o);
  return 0;
}

int bay_list_set(int mode, const int16_t o[3], int region_mode, const pick_points* pts, int target) {
  sseg_rec* s = panel_rec(o[0], o[1], o[2]);
  if (!s) return 0;
  int16_t* list = target ? s->lower_slist : s->slist;
  const int16_t value = mode ? g_app.entry : 0;
  if (region_mode != 0) {
    for (int i = 0; i < 6; ++i) list[i] = value;
    return 1;
  }
  if (!pts) return 0;
  const int16_t sp[2] = {pts->x1, pts->y1};
  int32_t p[3];
  if (prj_view.scale == 0 || prj_unpoint(sp, p) != 0) return 0;
  const pt2d q{static_cast<double>(p[0] - s->ref_x), static_cast<double>(p[1] - s->ref_y)};
  const int n = s->beams < 0 ? 0 : s->beams > SSEG_MAX_BEAMS ? SSEG_MAX_BEAMS : s->beams;
  for (int i = 0; i <= n; ++i) {
    const bay_line& a = s->bay[i];
    const bay_line& b = s->bay[i + 1];
    const pt2d quad[4] = {{1.0 * a.x1, 1.0 * a.y1}, {1.0 * a.x2, 1.0 * a.y2}, {1.0 * b.x2, 1.0 * b.y2},
                          {1.0 * b.x1, 1.0 * b.y1}};
    if (!pt_in_poly_area(q, 4, quad)) continue;
    list[i] = value;
    // Flash the bay: filled in XOR, shown for a moment, taken away again.
    gr_pt fill[4];
    bool shown = true;
    for (int k = 0; k < 4 && shown; ++k) {
      const int32_t m[3] = {static_cast<int32_t>(quad[k].x) + s->ref_x,
                            static_cast<int32_t>(quad[k].y) + s->ref_y, s->ref_z};
      int16_t sc[2];
      shown = prj_point(m, sc) == 0;
      fill[k] = {sc[0], sc[1]};
    }
    if (shown) {
      gr_color(19);
      gr_xor(1);
      gr_polygon(4, fill);
      volatile int sink = 0;
      for (int w = 0; w < 300000; ++w) sink = w;
      (void)sink;
      gr_polygon(4, fill);
      gr_xor(0);
    }
    return 1;
  }
  return 0;
}
