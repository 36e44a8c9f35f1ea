// Members that hang below a level: girders, access openings cut into them, small beams of a
// floor region, cantilever beams at nodes, and the grade beam, pile and footing of an element
// item. Each is a band of its width hanging from its member line by its depth.
#include <cmath>
#include <cstdio>

#include "common/numerics/geom.h"
#include "common/recfile/records/project.h"
#include "common/window/draw.h"
#include "input/app/app.h"
#include "input/views/views_internal.h"

using namespace views_detail;

namespace {

// Depth along a sloped member as seen in an axis view.
int32_t sloped_depth(const prj_point3 line[2], int32_t d) {
  const int kind = g_app.view.kind;
  double run;
  if (kind == 1) run = static_cast<double>(line[1].x) - line[0].x;
  else if (kind == 2) run = static_cast<double>(line[1].y) - line[0].y;
  else return d;
  if (run == 0) return d;
  const double phi = std::atan2(static_cast<double>(line[1].z) - line[0].z, run);
  const double v = d / std::cos(phi);
  return std::isfinite(v) && std::fabs(v) < 1e7 ? static_cast<int32_t>(v) : d;
}

int32_t beam_offset(lattice_pt c) {
  const wseg_rec* w = edge_rec(c);
  int32_t e = w && (cell_flags(c) & EDGE_BEAM_OFFSET) ? w->slot[WS_BEAM_OFFSET] : 0;
  return edge_along_x(c) ? e : -e;
}

int girder_color(int mode, int16_t kind) { return mode == 0 ? 0 : kind == 6 ? 52 : draw_role_color(1, 1); }

int band_draw(const prj_point3 line[2], int32_t a, int32_t d, int sign) {
  solid_rec s{};
  solid_init(s);
  edge_band_points(line, a, d, s.corner);
  if (sign < 0) {
    // The mirrored numbering: bottom and top of each side swapped.
    for (int i = 0; i < 8; i += 2) std::swap(s.corner[i], s.corner[i + 1]);
  }
  return solid_draw(s, sign);
}

// Distance of the pile from the item's first point: its position, or half the item's length
// for the middle; bounded so that a damaged record cannot overflow the coordinates.
double pile_distance(const kslist_rec& ks, double dx, double dy) {
  const double r = ks.pile_pos == KSLIST_MIDDLE ? std::sqrt(dx * dx + dy * dy) / 2 : ks.pile_pos;
  return r < -1e7 ? -1e7 : r > 1e7 ? 1e7 : r;
}

bool sane_metres(float v) { return std::isfinite(v) && v > -1000.0f && v < 1000.0f; }

}  // namespace

int beam_draw(int mode, lattice_pt c) {
  if (!edge_cell(c) || !(cell_flags(c) & EDGE_BEAM)) return 0;
  const int32_t e = beam_offset(c);
  int16_t a, d, kind;
  beam_size_get(c, &a, &d, &kind);
  prj_point3 line[2];
  if (!member_line(c, c.z, line)) return 0;
  const int32_t depth = sloped_depth(line, d);
  if (e != 0) seg_shift(line, e);
  gr_color(girder_color(mode, kind));
  return band_draw(line, a, depth, 1);
}

int access_opening_draw(int mode, lattice_pt c) {
  if (!edge_cell(c)) return 0;
  const uint32_t f = cell_flags(c);
  if (!(f & EDGE_BEAM) || !(f & EDGE_ACCESS)) return 0;
  const wseg_rec* w = edge_rec(c);
  jintsu_rec j;
  if (!w || w->slot[WS_ACCESS] < 1 || wfc_get_entry(WF_JINTSU, w->slot[WS_ACCESS], j) != WFC_GET_OK) return -1;
  const int32_t e = beam_offset(c);
  int16_t a, d, kind;
  beam_size_get(c, &a, &d, &kind);
  prj_point3 line[2];
  if (!member_line(c, c.z, line)) return 0;
  const pt2d p1{static_cast<double>(line[0].x), static_cast<double>(line[0].y)};
  const pt2d p2{static_cast<double>(line[1].x), static_cast<double>(line[1].y)};
  pt2d q1 = p1, q2 = p1;
  pt_along(p1, p2, j.pos, q1);
  pt_along(p1, p2, static_cast<double>(j.pos) + j.width, q2);
  line[0].x = static_cast<int32_t>(q1.x);
  line[0].y = static_cast<int32_t>(q1.y);
  line[1].x = static_cast<int32_t>(q2.x);
  line[1].y = static_cast<int32_t>(q2.y);
  const int32_t depth = sloped_depth(line, j.height);
  if (e != 0) seg_shift(line, e);
  gr_color(girder_color(mode, kind));
  band_draw(line, a, depth, 1);
  return 0;
}

int small_beam_draw(int mode, lattice_pt c) {
  if (!(cell_flags(c) & PANEL_SMALL_BEAMS)) return 0;
  const sseg_rec* s = panel_rec(c);
  if (!s || s->beams <= 0 || !coords_ok(s->ref_x, s->ref_y, s->ref_z)) return 0;
  const int n = s->beams > SSEG_MAX_BEAMS ? SSEG_MAX_BEAMS : s->beams;
  gr_color(draw_role_color(mode, 3));
  for (int k = 1; k <= n; ++k) {
    int16_t a, d, kind;
    beam_size_by_entry(s->beam_glist[k - 1] - 1, &a, &d, &kind);
    const bay_line& b = s->bay[k];
    const prj_point3 line[2] = {{b.x1, b.y1, b.z1}, {b.x2, b.y2, b.z2}};
    solid_rec sol{};
    solid_init(sol);
    edge_band_points(line, a, d, sol.corner);
    for (prj_point3& p : sol.corner) {
      p.x += s->ref_x;
      p.y += s->ref_y;
      p.z += s->ref_z;
    }
    solid_draw(sol, 1);
  }
  return 0;
}

int cant_beam_draw(int mode, lattice_pt c) {
  const pseg_rec* p = node_rec(c.x, c.y, c.z);
  if (!p || !(cell_flags(c) & NODE_CANT_BEAM)) return 0;
  gr_color(draw_role_color(mode, 5));
  for (int j = 0; j < 2; ++j) {
    const cant_beam_blk& b = p->cant[j];
    if (b.glist == 0) continue;
    if (mode == 1 && j == 1) gr_color(draw_role_color(1, 6));
    int16_t a, d, kind;
    beam_size_by_entry(b.glist - 1, &a, &d, &kind);
    const int16_t offs[2] = {b.root_x, b.root_y};
    prj_point3 line[2];
    grid_offset_xyz(c, offs, &line[0]);
    line[1] = {line[0].x + b.tip_dx, line[0].y + b.tip_dy, line[0].z};
    band_draw(line, a, d, -1);
  }
  return 0;
}

int item_foundation_draw(int mode, lattice_pt c, const sqar_item_rec& item) {
  if (!edge_cell(c) || !(cell_flags(c) & EDGE_BEAM)) return 0;
  const int32_t e = beam_offset(c);
  int16_t a, d, kind;
  beam_size_get(c, &a, &d, &kind);
  prj_point3 line[2] = {{item.corner[3][0], item.corner[3][1], item.corner[3][2]},
                        {item.corner[2][0], item.corner[2][1], item.corner[2][2]}};
  if (e != 0) seg_shift(line, e);
  if (mode == 1) {
    solid_rec s{};
    solid_init(s);
    edge_band_points(line, a, d, s.corner);
    gr_color(7);
    poly_outline_draw(s);
    seg_flush_fill();
  }
  gr_color(1);
  const prj_point3 mid{line[0].x + (line[1].x - line[0].x) / 2 + 10,
                       line[0].y + (line[1].y - line[0].y) / 2 + 10,
                       line[0].z + (line[1].z - line[0].z) / 2};
  int16_t tp[2];
  if (!project(mid, tp)) return 0;
  char text[16];
  std::snprintf(text, sizeof text, "%d", item.item + 1);
  gr_text(tp[0], tp[1], text);
  if (item.kslist == 0) return 0;
  kslist_rec ks;
  if (wfc_get_entry(WF_KSLIST, item.kslist, ks) != WFC_GET_OK) return 0;
  const double dx = static_cast<double>(line[1].x) - line[0].x, dy = static_cast<double>(line[1].y) - line[0].y;
  const double t = std::atan2(dy, dx);
  const double r = pile_distance(ks, dx, dy);
  const prj_point3 centre{line[0].x + static_cast<int32_t>(std::cos(t) * r),
                          line[0].y + static_cast<int32_t>(std::sin(t) * r), mid.z};
  int16_t cp[2];
  if (!project(centre, cp)) return 0;
  const int dia = mark_size(300);
  gr_color(mode == 0 ? 0 : 1);
  gr_ellipse(cp[0], cp[1], dia, dia);
  return footing_draw(mode, c, line, ks, d);
}

int footing_draw(int mode, lattice_pt c, const prj_point3 line[2], const kslist_rec& ks, int32_t depth) {
  ftftin_rec f;
  if (ks.ftftin <= 0 || wfc_get_entry(WF_FTFTIN, ks.ftftin, f) != WFC_GET_OK) return 0;
  if (!sane_metres(f.size_x) || !sane_metres(f.size_y) || !sane_metres(f.thick)) return 0;
  const bool along_x = edge_along_x(c);
  const int32_t L = static_cast<int32_t>((along_x ? f.size_x : f.size_y) * 1000.0);
  const int32_t W = static_cast<int32_t>((along_x ? f.size_y : f.size_x) * 1000.0);
  const int32_t T = static_cast<int32_t>(f.thick * 1000.0);
  const double dx = static_cast<double>(line[1].x) - line[0].x, dy = static_cast<double>(line[1].y) - line[0].y;
  const double t = std::atan2(dy, dx);
  const double r = pile_distance(ks, dx, dy);
  const int32_t z = line[0].z - depth + T;
  const prj_point3 fl[2] = {
      {line[0].x + static_cast<int32_t>((r - L / 2.0) * std::cos(t)),
       line[0].y + static_cast<int32_t>((r - L / 2.0) * std::sin(t)), z},
      {line[0].x + static_cast<int32_t>((r + L / 2.0) * std::cos(t)),
       line[0].y + static_cast<int32_t>((r + L / 2.0) * std::sin(t)), z}};
  gr_color(mode == 0 ? 0 : 1);
  return band_draw(fl, static_cast<int32_t>(W / 2.0 + 0.5), T, 1);
}
