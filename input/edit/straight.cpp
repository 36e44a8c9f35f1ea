// Line straightening and angle correction over a stretch of one grid line.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/numerics/geom.h"
#include "input/edit/edit.h"

namespace {

bool node_cell(const grid_lattice& g, int32_t x, int32_t y, int32_t z) {
  return grid_lattice::kind_at(x, y) == CELL_NODE && x >= 1 && y >= 1 && x <= g.nx2 - 2 &&
         y <= g.ny2 - 2 && z >= 0 && z < g.nz;
}

pseg_rec* node_at(model_state& m, int32_t x, int32_t y, int32_t z) {
  return m.idseg && node_cell(m.grid(), x, y, z) ? model_node(m, x, y, z) : nullptr;
}

// The first other node cell of the pick's level sharing its P_SEG record; (-1, -1, -1) when
// none does.
grid_pick alias_of(const model_state& m, const grid_pick& p) {
  const grid_lattice g = m.grid();
  if (!node_cell(g, p.x, p.y, p.z)) return {-1, -1, -1};
  const int32_t i = m.idseg[g.cell(p.x, p.y, p.z)].index;
  for (int32_t y = 1; y < g.ny2 - 1; y += 2)
    for (int32_t x = 1; x < g.nx2 - 1; x += 2)
      if ((x != p.x || y != p.y) && m.idseg[g.cell(x, y, p.z)].index == i) return {x, y, p.z};
  return {-1, -1, -1};
}

// Rounded half up. Truncating v + 0.5 would move a negative coordinate by 1 mm (-2730.0
// would become -2729), so the floor is taken.
int32_t round_half(double v) { return static_cast<int32_t>(std::floor(v + 0.5)); }

}  // namespace

int same_line_check(const model_state& m, grid_pick& a, grid_pick& b) {
  const grid_pick aa = alias_of(m, a), ba = alias_of(m, b);
  const int32_t dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
  if (dy < dx) return a.y == b.y;
  if (dx < dy) return a.x == b.x;
  if (aa.x > 0) a.x = aa.x;
  if (aa.y > 0) a.y = aa.y;
  if (ba.x > 0) b.x = ba.x;
  if (ba.y > 0) b.y = ba.y;
  return a.x == b.x || a.y == b.y;
}

int straighten_plan_nodes(model_state& m, grid_pick a, grid_pick b,
                          const std::vector<int32_t>& levels, const char** why) {
  same_line_check(m, a, b);
  const bool along_x = a.y == b.y;
  if (!along_x && a.x != b.x) {
    if (why) *why = "同じ通りではありません";
    return 0;
  }
  int result = 1;
  for (int32_t z : levels) {
    const pseg_rec* pa = node_at(m, a.x, a.y, z);
    const pseg_rec* pb = node_at(m, b.x, b.y, z);
    if (!pa || !pb) continue;
    const double x1 = pa->x, y1 = pa->y, x2 = pb->x, y2 = pb->y;
    const int32_t lo = along_x ? std::min(a.x, b.x) : std::min(a.y, b.y);
    const int32_t hi = along_x ? std::max(a.x, b.x) : std::max(a.y, b.y);
    for (int32_t k = lo + 2; k < hi; k += 2) {
      pseg_rec* p = along_x ? node_at(m, k, a.y, z) : node_at(m, a.x, k, z);
      if (!p) continue;
      // Along X the node keeps its x and moves onto the segment along Y; along Y the reverse.
      if (along_x) {
        if (x2 == x1) {
          if (why) *why = "交点が見つかりませんでした";
          result = 2;
          continue;
        }
        const double y = y1 + (p->x - x1) * (y2 - y1) / (x2 - x1);
        p->y = round_half(y);
      } else {
        if (y2 == y1) {
          if (why) *why = "交点が見つかりませんでした";
          result = 2;
          continue;
        }
        const double x = x1 + (p->y - y1) * (x2 - x1) / (y2 - y1);
        p->x = round_half(x);
      }
    }
  }
  return result;
}

int straighten_axis_nodes(model_state& m, int view, grid_pick a, grid_pick b,
                          const std::vector<int32_t>& lines, const char** why) {
  same_line_check(m, a, b);
  if (a.z != b.z || (view != 1 && view != 2)) {
    if (why) *why = "同じ線上ではありません";
    return 0;
  }
  // Along the line: x in the X axis view (Y lines y = 2 i + 1), y in the Y axis view.
  const bool along_x = view == 1;
  const int32_t lo = along_x ? std::min(a.x, b.x) : std::min(a.y, b.y);
  const int32_t hi = along_x ? std::max(a.x, b.x) : std::max(a.y, b.y);
  int result = 1;
  for (int32_t i : lines) {
    const int32_t line = 2 * i + 1;
    auto at = [&](int32_t k) {
      return along_x ? node_at(m, k, line, a.z) : node_at(m, line, k, a.z);
    };
    const pseg_rec* pa = at(lo);
    const pseg_rec* pb = at(hi);
    if (!pa || !pb) continue;
    const double u1 = along_x ? pa->x : pa->y, u2 = along_x ? pb->x : pb->y;
    const double z1 = pa->z, z2 = pb->z;
    for (int32_t k = lo + 2; k < hi; k += 2) {
      pseg_rec* p = at(k);
      if (!p) continue;
      // The vertical line through the node meets the segment at the node's own abscissa.
      if (u2 == u1) {
        if (why) *why = "交点が見つかりませんでした";
        result = 2;
        continue;
      }
      const double u = along_x ? p->x : p->y;
      p->z = round_half(z1 + (u - u1) * (z2 - z1) / (u2 - u1));
    }
  }
  return result;
}

int line_rotate_nodes(model_state& m, grid_pick a, grid_pick b, double angle,
                      const std::vector<int32_t>& levels, const char** why) {
  same_line_check(m, a, b);
  const bool along_x = a.y == b.y;
  if (!along_x && a.x != b.x) {
    if (why) *why = "同一線上の点ではありません";
    return 0;
  }
  if (angle < 0) angle += 360;
  const double c = std::cos(deg_to_rad(angle)), s = std::sin(deg_to_rad(angle));
  const pseg_rec* centre = node_at(m, a.x, a.y, a.z);
  if (!centre) return 0;
  const double cx = centre->x, cy = centre->y;
  const int32_t lo = along_x ? std::min(a.x, b.x) : std::min(a.y, b.y);
  const int32_t hi = along_x ? std::max(a.x, b.x) : std::max(a.y, b.y);
  for (int32_t z : levels)
    for (int32_t k = lo; k <= hi; k += 2) {
      pseg_rec* p = along_x ? node_at(m, k, a.y, z) : node_at(m, a.x, k, z);
      if (!p) continue;
      const double x = p->x - cx, y = p->y - cy;
      p->x = round_half(cx + x * c - y * s);
      p->y = round_half(cy + x * s + y * c);
    }
  return 1;
}
