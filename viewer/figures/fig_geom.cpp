/*
 * Turns nodes of the loaded model into dotted grid lines, works out directions, label angles,
 * turns and crossings, and fetches wall names and roof images from the work files. The angle
 * helpers lean on each other: fig_edge_offset and fig_line_cross take their direction from
 * fig_line_angle, and fig_label_angle folds its result through fig_label_angle_of. The model in
 * view().job is only read here, so it must be loaded before the grid or offset functions are
 * called. Failed reads and absent nodes lead to less output or an early return.
 */
#include "viewer/figures/fig_geom.h"

#include <cmath>
#include <cstring>

#include "common/model/model.h"
#include "common/numerics/geom.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/memload/yaned.h"
#include "platform/plat_text.h"
#include "viewer/core/ctx.h"
#include "viewer/figures/fig_model.h"
#include "viewer/figures/fig_paper.h"
#include "viewer/figures/fig_screen.h"

namespace {

// A missing node at either end drops the segment, so callers pass model_node results unchecked.
// For a frame the coordinate along the frame becomes the first one and z the second, which lays
// the elevation flat.
void grid_segment(int target, const ras_dc* dc, const pseg_rec* a, const pseg_rec* b, bool frame, bool along_y) {
  if (!a || !b) return;
  fig_mpt p[2];
  if (frame) {
    p[0] = {along_y ? a->y : a->x, a->z, 0};
    p[1] = {along_y ? b->y : b->x, b->z, 0};
  } else {
    p[0] = {a->x, a->y, a->z};
    p[1] = {b->x, b->y, b->z};
  }
  if (target == FIG_SCREEN)
    scr_line(dc, p, FIG_PAINT, 2, 1, figs().fg);
  else
    prt_line(4, p);
}

// The name of a specification record up to its first blank or end, at most 10 bytes, a
// double-byte character never split.
std::string spec_name(int16_t rec) {
  wk_seino_rec s{};
  if (fig_read(WF_WK_SEINO, rec - 1, s, "wall specification") != 0) return {};
  std::string n = fig_field(s.name, sizeof s.name);
  // Without a blank, find gives npos and the whole name stays. A blank byte is never the second
  // half of a CP932 character, so this cut splits none.
  n = n.substr(0, n.find(' '));
  return n.substr(0, plat_cp932_cut(n.data(), n.size(), 10));
}

}  // namespace

void fig_grid_draw(int target, const ras_dc* dc, int cls, int level) {
  const model_state& m = view().job.model;
  const grid_lattice g = model_grid(m);
  if (cls == 1 || cls == 2) {
    auto seg = [&](const pseg_rec& a, const pseg_rec& b) { grid_segment(target, dc, &a, &b, false, false); };
    fig_edge_spans(level, true, -1, seg);
    fig_edge_spans(level, false, -1, seg);
  } else if (cls == 3) {
    const int dir = target == FIG_SCREEN ? fig_item_view().frame_dir : figs().page.dir;
    const int32_t line = level;
    if (dir == 0) {
      // Nodes sit at odd lattice indices and the even ones between them stand for spans. With nx2
      // = 8, x runs 2, 4 and joins nodes 1-3 and 3-5; the uprights below run at 1, 3, 5.
      for (int32_t z = 0; z < g.nz; ++z)
        for (int32_t x = 2; x < g.nx2 - 2; x += 2)
          grid_segment(target, dc, model_node(m, x - 1, line, z), model_node(m, x + 1, line, z), true, false);
      for (int32_t x = 1; x < g.nx2 - 1; x += 2)
        for (int32_t z = 0; z + 1 < g.nz; ++z)
          grid_segment(target, dc, model_node(m, x, line, z), model_node(m, x, line, z + 1), true, false);
    } else {
      for (int32_t z = 0; z < g.nz; ++z)
        for (int32_t y = 2; y < g.ny2 - 2; y += 2)
          grid_segment(target, dc, model_node(m, line, y - 1, z), model_node(m, line, y + 1, z), true, true);
      for (int32_t y = 1; y < g.ny2 - 1; y += 2)
        for (int32_t z = 0; z + 1 < g.nz; ++z)
          grid_segment(target, dc, model_node(m, line, y, z), model_node(m, line, y, z + 1), true, true);
    }
  }
}

double fig_line_angle(const fig_line& l) {
  const double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
  if (dx == 0 && dy == 0) return -1;
  if (dx == 0) return dy > 0 ? 90 : 270;
  if (dy == 0) return dx > 0 ? 0 : 180;
  if (dx != dy && dx != -dy) {
    const double a = std::atan2(dy, dx) * kRadToDeg;
    return dy >= 0 ? a : a + 360;
  }
  // Here dx and dy are equal in size, so the signs alone pick the exact diagonal, free of atan2
  // rounding.
  if (dx > 0) return dy > 0 ? 45 : 315;
  return dy > 0 ? 135 : 225;
}

double fig_label_angle(double dx, double dy, bool y_up) {
  if (dx == 0 && dy == 0) return 0;
  return fig_label_angle_of(std::atan2(y_up ? dy : -dy, dx) * kRadToDeg);
}

double fig_label_angle_of(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  // 270 becomes -90 and then 90; 135 becomes -45; 180 becomes 0.
  double a = std::fmod(degrees, 360.0);  // (-360, 360)
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  if (a > 90) a -= 180;
  if (a <= -90) a += 180;
  return a;
}

int32_t pt_rotate(int32_t& x, int32_t& y, double angle) {
  const double r = deg_to_rad(angle);
  // Both results are formed before x and y are overwritten, as each needs the two old values.
  const double nx = std::cos(r) * x - std::sin(r) * y;
  const double ny = std::cos(r) * y + std::sin(r) * x;
  x = static_cast<int32_t>(std::trunc(nx));
  y = static_cast<int32_t>(std::trunc(ny));
  return y;
}

void fig_edge_offset(int16_t x, int16_t y, int16_t z, int16_t& dx, int16_t& dy) {
  const model_state& m = view().job.model;
  const grid_lattice g = model_grid(m);
  const pseg_rec* a = nullptr;
  const pseg_rec* b = nullptr;
  int16_t d = 0;
  if (dx != 0) {
    d = dx;
    // The pair runs from the lower to the higher index for either sign of the offset; the sign
    // kept in d picks the side. Neighbouring nodes are two lattice steps apart.
    if (dx > 0 && x < g.nx2 - 2) a = model_node(m, x, y, z), b = model_node(m, x + 2, y, z);
    if (dx < 0 && x > 1) a = model_node(m, x - 2, y, z), b = model_node(m, x, y, z);
  } else if (dy != 0) {
    d = dy;
    if (dy > 0 && y < g.ny2 - 2) a = model_node(m, x, y, z), b = model_node(m, x, y + 2, z);
    if (dy < 0 && y > 1) a = model_node(m, x, y - 2, z), b = model_node(m, x, y, z);
  }
  if (!a || !b) return;
  const double ang = fig_line_angle({static_cast<double>(a->x), static_cast<double>(a->y),
                                     static_cast<double>(b->x), static_cast<double>(b->y)});
  if (ang < 0 || static_cast<long>(ang) % 90 == 0) return;
  const double r = deg_to_rad(ang);
  // On an edge at 45 degrees, d = 100 gives (70, 70) and d = -100 gives (-70, -70).
  dx = static_cast<int16_t>(std::trunc(d * std::cos(r)));
  dy = static_cast<int16_t>(std::trunc(d * std::sin(r)));
}

int fig_line_cross(const fig_line& l1, const fig_line& l2, fig_point& p) {
  const double a1 = deg_to_rad(fig_line_angle(l1)), a2 = deg_to_rad(fig_line_angle(l2));
  const double c1 = std::cos(a1), s1 = std::sin(a1), c2 = std::cos(a2), s2 = std::sin(a2);
  // This is the sine of the angle between the lines, so it nears zero as they become parallel.
  const double det = c1 * s2 - c2 * s1;
  if (std::fabs(det) < 1e-13) return -1;
  // Each line is held as s*x - c*y = constant. A level line through (0, 2) has k = -2, an upright
  // one through (5, 0) has h = 5, and with det = 1 they meet at (5, 2).
  const double h = s2 * l2.x1 - c2 * l2.y1, k = s1 * l1.x1 - c1 * l1.y1;
  p.x = (c1 * h - c2 * k) / det;
  p.y = (s1 * h - s2 * k) / det;
  return 0;
}

int wall_name_text(int entry, std::string& text) {
  text.clear();
  wkhan2_rec k{};
  if (fig_read(WF_WKHAN2, 0, k, "wall specification") != 0 || k.head.method == 0) return -1;
  wlist_rec w{};
  if (fig_read(WF_WLIST, entry, w, "wall specification") != 0) return -1;
  const int16_t a = w.face[0], b = w.face[1];
  std::string first, second;
  if (a > 0 && w.face_unused[0] == 0) first = spec_name(a);
  if (b > 0 && w.face_unused[1] == 0) second = spec_name(b);
  text = first;
  if (b > 0) {
    text += "+";
    // The second name while the text is shorter than 12 characters.
    const size_t room = text.size() < 12 ? 12 - text.size() : 0;
    // With "W15+" in place, 8 bytes are left; after a 10-byte first name and the plus sign only 1
    // is, too few for a double-byte character.
    text += second.substr(0, plat_cp932_cut(second.data(), second.size(), room));
  }
  return 0;
}

int yaned_load(int storey, yane_image* image) {
  if (storey >= YANE_FLOORS) return 0;
  // Any negative storey is passed on as -1, the one value used for all storeys.
  const int n = yaned_unpack_held(image, storey < 0 ? -1 : storey);
  if (n == 1) {
    // A set of its header alone holds no roof when the header says so.
    yaned_rec0 h{};
    if (fig_read(WF_YANED, 0, h, "roof data") != 0 || h.head.kind == 0) return 0;
  }
  return n;
}
