// What is not a solid member: floor labels of regions and bays, lower floor labels, the
// outlines of cantilever floors, special loads along grid lines, hardware marks and the
// crosses over top-plate and sheathing ranges.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/window/draw.h"
#include "input/views/views_internal.h"
#include "platform/plat_text.h"

using namespace views_detail;

namespace {

// "%d%s": the entry and the span-direction mark of its floor record.
std::string floor_text(const char* prefix, int entry, bool with_mark) {
  std::string mark;
  slist_rec s;
  if (with_mark && wfc_get_entry(WF_SLIST, entry, s) == WFC_GET_OK) {
    if (s.span_dir == 0) mark = sj("◇");
    else if (s.span_dir == 1) mark = sj("→");
    else if (s.span_dir == 2) mark = sj("↑");
  }
  char num[16];
  std::snprintf(num, sizeof num, "%d", entry);
  return std::string(prefix) + num + mark;
}

prj_point3 bbox_middle(const prj_point3* p, int n) {
  prj_point3 lo = p[0], hi = p[0];
  for (int i = 1; i < n; ++i) {
    lo = {std::min(lo.x, p[i].x), std::min(lo.y, p[i].y), std::min(lo.z, p[i].z)};
    hi = {std::max(hi.x, p[i].x), std::max(hi.y, p[i].y), std::max(hi.z, p[i].z)};
  }
  return {lo.x + (hi.x - lo.x) / 2, lo.y + (hi.y - lo.y) / 2, lo.z + (hi.z - lo.z) / 2};
}

// Middle of a floor region: the corners of its panels from the origin to the far corner.
bool region_middle(lattice_pt c, const sseg_rec& s, prj_point3& out) {
  prj_point3 q[4];
  const int x0 = c.x - 1, y0 = c.y - 1, x1 = s.far_x + 1, y1 = s.far_y + 1;
  if (!node_xyz(x0, y0, c.z, q[0]) || !node_xyz(x1, y0, c.z, q[1]) || !node_xyz(x1, y1, c.z, q[2]) ||
      !node_xyz(x0, y1, c.z, q[3]))
    return false;
  out = bbox_middle(q, 4);
  return true;
}

// Middle of bay k: the end points of bay lines k and k + 1, plus the reference point.
prj_point3 bay_middle(const sseg_rec& s, int k) {
  const bay_line& a = s.bay[k];
  const bay_line& b = s.bay[k + 1];
  const prj_point3 q[4] = {{a.x1, a.y1, a.z1}, {a.x2, a.y2, a.z2}, {b.x1, b.y1, b.z1}, {b.x2, b.y2, b.z2}};
  prj_point3 m = bbox_middle(q, 4);
  return {m.x + s.ref_x, m.y + s.ref_y, m.z + s.ref_z};
}

int bays(const sseg_rec& s) { return s.beams < 0 ? 0 : s.beams > SSEG_MAX_BEAMS ? SSEG_MAX_BEAMS : s.beams; }

void font_wh(int& w, int& h) {
  int16_t fw = 8, fh = 16;
  gr_font_size_get(&fw, &fh);
  w = fw;
  h = fh;
}

// Text at a model point moved by (dx, dy) pixels; colour set first when set_color.
void label_at(const prj_point3& p, int dx, int dy, const std::string& text, int color, bool set_color) {
  int16_t s[2];
  if (!project(p, s)) return;
  if (set_color) gr_color(color);
  gr_text(s[0] - dx, s[1] - dy, text.c_str());
}

bool has_cant_beam(lattice_pt node, int j) {
  const pseg_rec* p = node_rec(node.x, node.y, node.z);
  return p && (cell_flags(node) & NODE_CANT_BEAM) && p->cant[j].glist != 0;
}

prj_point3 cant_tip(lattice_pt node, int j) {
  const pseg_rec* p = node_rec(node.x, node.y, node.z);
  const int16_t offs[2] = {p->cant[j].root_x, p->cant[j].root_y};
  prj_point3 r{};
  grid_offset_xyz(node, offs, &r);
  return {r.x + p->cant[j].tip_dx, r.y + p->cant[j].tip_dy, r.z};
}

// Outline of a cantilever floor of block b on edge c (side lines where no cantilever beam j
// stands at the node, the outer line between the two corners).
void cant_floor(lattice_pt c, int j, const cant_floor_blk& b) {
  lattice_pt sn, en;
  edge_nodes(c, sn, en);
  prj_point3 S, E;
  if (!node_xyz(sn.x, sn.y, sn.z, S) || !node_xyz(en.x, en.y, en.z, E)) return;
  const double ex = static_cast<double>(E.x) - S.x, ey = static_cast<double>(E.y) - S.y,
               ez = static_cast<double>(E.z) - S.z;
  const double t = std::atan2(ey, ex), f = std::atan2(ez, std::sqrt(ex * ex + ey * ey));
  const double out = t + (b.side == 0 ? 1 : -1) * (KOBU_PI / 2);
  const double D = b.depth;
  auto corner = [&](double a) {
    double v[3] = {std::cos(t) * std::cos(f) * a, std::sin(t) * std::cos(f) * a, std::sin(f) * a};
    nudge_half3(v);
    const prj_point3 base{S.x + static_cast<int32_t>(v[0]), S.y + static_cast<int32_t>(v[1]),
                          S.z + static_cast<int32_t>(v[2])};
    double w[3] = {std::cos(out) * D, std::sin(out) * D, 0};
    nudge_half3(w);
    const prj_point3 outer{base.x + static_cast<int32_t>(w[0]), base.y + static_cast<int32_t>(w[1]), base.z};
    line3(base, outer);
    return outer;
  };
  double a = 0;
  prj_point3 A, B;
  if (has_cant_beam(sn, j)) {
    A = cant_tip(sn, j);
  } else {
    a = b.start;
    A = corner(a);
  }
  if (has_cant_beam(en, j)) {
    B = cant_tip(en, j);
  } else {
    a += b.length;
    B = corner(a);
  }
  line3(A, B);
}

}  // namespace

namespace {
// The labels of a floor region origin (or of its bays); lower: the lower floor's, one line
// below ("下" before the entry, no mark on the bays).
void floor_labels(int mode, lattice_pt c, bool lower) {
  const uint32_t f = cell_flags(c);
  const sseg_rec* s = panel_rec(c);
  if (!s) return;
  int w, h;
  font_wh(w, h);
  const int color = draw_role_color(mode, 4);
  const int16_t* entries = lower ? s->lower_slist : s->slist;
  const char* prefix = lower ? sj("下") : "";
  if (f & (lower ? PANEL_LOWER_FLOOR : PANEL_FLOOR)) {
    prj_point3 m;
    if (region_middle(c, *s, m))
      label_at(m, lower ? 5 * w / 2 : 3 * (w / 2), lower ? 3 * h / 2 : h / 2,
               floor_text(prefix, entries[0], true), color, true);
  } else if ((f & (lower ? PANEL_LOWER_DIVIDED : PANEL_SMALL_BEAMS)) && coords_ok(s->ref_x, s->ref_y, s->ref_z)) {
    gr_color(color);
    for (int k = 0; k <= bays(*s); ++k)
      if (entries[k] != 0)
        label_at(bay_middle(*s, k), lower ? 3 * w / 2 : 3 * (w / 2), lower ? 3 * h / 2 : h / 2,
                 floor_text(prefix, entries[k], !lower), color, false);
  }
}
}  // namespace

int floor_label_draw(int mode, lattice_pt c) {
  floor_labels(mode, c, false);
  return 0;
}

int lower_floor_label_draw(int mode, lattice_pt c) {
  floor_labels(mode, c, true);
  return 0;
}

int cant_floor_draw(int mode, lattice_pt c) {
  if (!edge_cell(c) || !(cell_flags(c) & EDGE_CANT_FLOOR)) return 0;
  const wseg_rec* w = edge_rec(c);
  if (!w) return 0;
  gr_color(draw_role_color(mode, 7));
  for (int j = 0; j < 2; ++j) {
    if (w->cant[j].slist == 0) continue;
    if (mode == 1 && j == 1) gr_color(draw_role_color(1, 8));
    cant_floor(c, j, w->cant[j]);
  }
  return 0;
}

int cant_floor_low_draw(int mode, lattice_pt c) {
  if (!edge_cell(c) || !(cell_flags(c) & EDGE_LOWER_CANT_FLOOR)) return 0;
  const wseg2_rec* w = edge2_rec(c);
  if (!w) return 0;
  for (int j = 0; j < 2; ++j) {
    if (w->lower[j].slist == 0) continue;
    gr_color(mode == 0 ? 0 : j == 0 ? 14 : 15);
    cant_floor(c, j, w->lower[j]);
  }
  return 0;
}

int special_load_draw(int mode, lattice_pt c, int kind) {
  if (kind < 0 || kind > 3 || !edge_cell(c) || !(cell_flags(c) & (EDGE_LOAD0 << kind))) return 0;
  const wseg_rec* w = edge_rec(c);
  if (!w) return 0;
  const int32_t n = static_cast<int32_t>(static_cast<uint32_t>(w->slot[WS_LOAD0 + kind]) >> 16);
  lattice_pt sn, en;
  edge_nodes(c, sn, en);
  const int32_t steps = 1 + 2 * n;
  int32_t bx = c.x, by = c.y;
  if (edge_along_x(c)) bx += steps;
  else by += steps;
  prj_point3 A, B;
  if (!node_xyz(sn.x, sn.y, sn.z, A)) return 0;
  int16_t pa[2];
  if (!project(A, pa)) return 0;
  const int dia = mark_size(500);
  gr_color(draw_role_color(mode, 9 + kind));
  gr_ellipse(pa[0], pa[1], dia, dia);
  if (in_lattice(bx, by, c.z) && node_xyz(bx, by, c.z, B)) line3(A, B);
  return 0;
}

int hardware_mark_draw(int mode, lattice_pt c) {
  const int16_t cmd = views_command();
  if (cmd != 96 && cmd != 97) return 0;
  prj_point3 p{};
  if (cmd == 96) {
    const wseg_rec* w = edge_rec(c);
    if (!w || (w->joist_hw[0] == 0 && w->joist_hw[1] == 0)) return 0;
    lattice_pt sn, en;
    edge_nodes(c, sn, en);
    prj_point3 S, E, L;
    if (!node_xyz(sn.x, sn.y, sn.z, S) || !node_xyz(en.x, en.y, en.z, E)) return 0;
    if (c.z == 0 || !node_xyz(sn.x, sn.y, c.z - 1, L)) L = S;
    p = {S.x + (E.x - S.x) / 2, S.y + (E.y - S.y) / 2, L.z + (S.z - L.z) / 2};
  } else {
    const pseg_rec* n = node_rec(c.x, c.y, c.z);
    if (!n || n->hardware_type == 0 || !node_xyz(c.x, c.y, c.z, p)) return 0;
  }
  int16_t s[2];
  if (!project(p, s)) return 0;
  const int dia = mark_size(150);
  gr_color(mode == 0 ? 0 : 23);
  gr_fill_ellipse(s[0], s[1], dia, dia);
  return 0;
}

namespace {
void range_cross(lattice_pt c, int fx, int fy) {
  prj_point3 a, b, d, e;
  if (!node_xyz(c.x - 1, c.y - 1, c.z, a) || !node_xyz(fx + 1, fy + 1, c.z, b) ||
      !node_xyz(c.x - 1, fy + 1, c.z, d) || !node_xyz(fx + 1, c.y - 1, c.z, e))
    return;
  int16_t p[4][2];
  if (!project(a, p[0]) || !project(b, p[1]) || !project(d, p[2]) || !project(e, p[3])) return;
  gr_pt pts[4] = {{p[0][0], p[0][1]}, {p[1][0], p[1][1]}, {p[2][0], p[2][1]}, {p[3][0], p[3][1]}};
  gr_lines(2, pts);
}
}  // namespace

int plate_range_draw(int, lattice_pt c) {
  const int16_t cmd = views_command();
  const uint32_t f = cell_flags(c);
  const sseg_rec* s = panel_rec(c);
  if (!s) return 0;
  gr_color(1);
  if (cmd == 82 && (f & PANEL_TOP_PLATE)) {
    if (s->top2_x != 0) {
      gr_color(draw_role_color(1, 7));
      range_cross(c, s->top2_x, s->top2_y);
    }
    if (s->top1_x != 0) {
      const bool same = s->top1_x == s->top2_x && s->top1_y == s->top2_y;
      gr_color(draw_role_color(1, same ? 4 : 8));
      range_cross(c, s->top1_x, s->top1_y);
    }
  } else if (cmd == 83 && (f & PANEL_SHEATHING)) {
    range_cross(c, s->sheath_x, s->sheath_y);
  }
  return 0;
}
