/*
 * Projects wall panels and roof planes to pixels and draws them as closed wire outlines.
 * moni_view_setup turns the tab into three angles in the shared moni_state, and moni_project
 * applies them with the scale and shift of m.view. moni_draw takes the angles as they stand, so
 * they have to be set before it; the tab does not change m.view.
 */
#include "roof/monitor/monitor.h"

#include <cmath>
#include <cstdio>

#include "common/model/model.h"
#include "roof/items/roof_colours.h"
#include "roof/items/roof_items.h"

namespace {


// NaN fails the first test and gives the lower bound. The bounds come before the cast because
// converting a double outside the int range is undefined.
int trunc_px(double v) {
  if (!(v > -1e9)) return -1000000000;
  if (!(v < 1e9)) return 1000000000;
  return static_cast<int>(v);
}

void outline(fh::canvas& c, const moni_state& m, int colour, int width, int n, const pt3d* pts) {
  if (n < 1) return;
  c.pen = {moni_colour(colour), width, fh::pen_style::solid, fh::pen_mode::copy};
  std::vector<fh::point> px;
  for (int i = 0; i < n; ++i) px.push_back(moni_project(m, pts[i]));
  px.push_back(px.front());
  c.polyline(px);
}

bool node3(int x, int y, int z, pt3d& out) {
  const pseg_rec* p = model_node(g_model, x, y, z);
  if (!p) return false;
  out = {double(p->x), double(p->y), double(p->z)};
  return true;
}

void draw_walls(fh::canvas& c, const moni_state& m, int z) {
  const grid_lattice g = model_grid(g_model);
  if (z < 1 || z >= g.nz) return;
  // Nodes sit at odd x and y, so an even x on an odd y is the edge between nodes x - 1 and x + 1.
  // The corners run along level z and back along z - 1, so the outline does not cross itself.
  for (int y = 1; y < g.ny2; y += 2)
    for (int x = 2; x < g.nx2 - 1; x += 2) {
      const idseg_rec* cell = model_cell(g_model, x, y, z);
      pt3d q[4];
      if (cell && (cell->flags & EDGE_WALL) && node3(x - 1, y, z, q[0]) && node3(x + 1, y, z, q[1]) &&
          node3(x + 1, y, z - 1, q[2]) && node3(x - 1, y, z - 1, q[3]))
        outline(c, m, z + 5, 2, 4, q);
    }
  for (int x = 1; x < g.nx2; x += 2)
    for (int y = 2; y < g.ny2 - 1; y += 2) {
      const idseg_rec* cell = model_cell(g_model, x, y, z);
      pt3d q[4];
      if (cell && (cell->flags & EDGE_WALL) && node3(x, y - 1, z, q[0]) && node3(x, y + 1, z, q[1]) &&
          node3(x, y + 1, z - 1, q[2]) && node3(x, y - 1, z - 1, q[3]))
        outline(c, m, z + 5, 2, 4, q);
    }
}

}  // namespace

uint32_t moni_colour(int index) { return roof_colour(index); }

void moni_view_setup(moni_state& m, int tab, double bx, double by, double bz) {
  m.ax = bx;
  m.ay = by;
  m.az = bz;
  if (tab == MONI_AXIS_X) m.ax = m.ay = m.az = 0;
  if (tab == MONI_AXIS_Y) m.ax = m.ay = 0, m.az = -90;
  if (tab == MONI_PLAN) m.ax = 90, m.ay = m.az = 0;
}

// Turns about Z, then Y, then X, and drops the depth. With the default state the origin lands on x
// = 50 + 100 = 150 and y = 800 - 20 = 780, y counting downwards.
fh::point moni_project(const moni_state& m, const pt3d& p) {
  const int v = m.view < 0 || m.view >= MONI_VIEWS ? 0 : m.view;
  const double s = m.scale[v];
  const double X = m.ax * 0.017453292519943295, Y = m.ay * 0.017453292519943295,
               Z = m.az * 0.017453292519943295;
  const double x1 = p.x * std::cos(Z) - p.y * std::sin(Z), y1 = p.x * std::sin(Z) + p.y * std::cos(Z), z1 = p.z;
  const double x2 = x1 * std::cos(Y) - z1 * std::sin(Y), z2 = x1 * std::sin(Y) + z1 * std::cos(Y), y2 = y1;
  const double z3 = y2 * std::sin(X) + z2 * std::cos(X), x3 = x2;
  return {trunc_px(x3 * s + 50) + m.off_x[v], trunc_px(m.height - z3 * s - m.off_y[v])};
}

void moni_draw(fh::canvas& c, const moni_state& m, const yane_image* blocks) {
  c.brush = {moni_colour(0), fh::brush_style::solid};
  c.fill_rect({0, 0, c.width(), c.height()});
  for (int z = 0; z < 10; ++z) draw_walls(c, m, z);
  for (int f = 0; f < ROOF_STOREYS; ++f)
    for (int i = 0; i < n_planes(blocks[f]); ++i)
      outline(c, m, 1, 2, plane_vertices(blocks[f].planes[i]), vertices(blocks[f].planes[i]));
}

// Steps are 5 within 25 of zero and 25 beyond: 50 gives 25, then 20. The margins put 25 itself on
// the 5 step here and on the 25 step in moni_minus, so one button undoes the other.
double moni_plus(double n) { return (n > -24.9999 && n < 25.0001) ? n - 5 : n - 25; }
double moni_minus(double n) { return (n > -25.0001 && n < 24.9999) ? n + 5 : n + 25; }
float moni_scale_of(double n) { return (n > -0.0001 && n < 0.0001) ? 1.0f : static_cast<float>(3 / n); }

std::string moni_n_text(double n) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", n);
  return b;
}
