/*
 * Maps model points in millimetres to screen integers, either as a plan or elevation with a scale
 * and offset or as a perspective seen from an eye. The window, eye and mode are kept in the global
 * prj_view, so they have to be set before points or shapes are projected. Shape outlines become
 * segments in one shared buffer, which is handed to the bound drawing calls when it fills up or
 * when a flush is requested. prj_fit links the two mappings by deriving the plan offset and scale
 * from perspective positions.
 */
#include "common/numerics/projection.h"

#include <cmath>
#include <cstring>

#include "common/numerics/geom.h"

prj_view_rec prj_view;

namespace {

// Capacity in points, two to a segment.
constexpr int kBuf = 32;
constexpr double kMmPerM = 1000.0;

struct cam_pt {
  double x, y, z;
};

// The module's state besides the view: the segment buffer, the camera corners of the shape
// in progress and the bound calls.
struct prj_state {
  int16_t seg[kBuf][2] = {};
  int32_t count = 0;
  cam_pt cam[8] = {};
  prj_node_fn node = nullptr;
  prj_draw_fn lines = nullptr, polygon = nullptr;
};
prj_state g_prj;

// Screen and model integers: add 0.5 and truncate toward zero.
int32_t round_trunc(double v) { return static_cast<int32_t>(v + 0.5); }

// Keeps values inside the int16_t range before they are cast; a NaN fails the test too.
bool within(double v) { return v >= -32000.0 && v <= 32000.0; }

// A model point (mm) in camera coordinates: to metres, rotated by the eye's angles about the
// view centre, shifted, taken relative to the eye, then turned by the view direction.
cam_pt to_camera(const prj_point3& p) {
  const prj_eye_rec& e = prj_view.eye;
  double dx = p.x / kMmPerM - e.centre_x, dy = p.y / kMmPerM - e.centre_y,
         dz = p.z / kMmPerM - e.centre_z;
  double rx = dx, ry = dy, rz = dz;
  if (e.angle_x != 0 || e.angle_y != 0 || e.angle_z != 0) {
    double sA = std::sin(deg_to_rad(e.angle_x)), cA = std::cos(deg_to_rad(e.angle_x));
    double sB = std::sin(deg_to_rad(e.angle_y)), cB = std::cos(deg_to_rad(e.angle_y));
    double sC = std::sin(deg_to_rad(e.angle_z)), cC = std::cos(deg_to_rad(e.angle_z));
    // Product of three rotations, applied to the point about y first, then x, then z; changing the
    // order changes the picture.
    rx = (cB * cC - sA * sB * sC) * dx - cA * sC * dy + (sB * cC + sA * cB * sC) * dz;
    ry = (cB * sC + sA * sB * cC) * dx + cA * cC * dy + (sB * sC - sA * cB * cC) * dz;
    rz = -cA * sB * dx + sA * dy + cA * cB * dz;
  }
  double wx = rx + e.shift_x - e.eye_x, wy = ry + e.shift_y - e.eye_y, wz = rz + e.shift_z - e.eye_z;
  const prj_view_rec& v = prj_view;
  double x1 = v.cosA * wx + v.sinA * wz;
  double z1 = -v.sinA * wx + v.cosA * wz;
  double y2 = v.cosB * wy - v.sinB * z1;
  // The sign is turned so that depth ahead of the eye is positive. With the eye at (0, 0, 10)
  // looking at the origin and no other shift or rotation, the model point (1000, 2000, 0) becomes
  // (1, 2, 10).
  double z2 = -(v.sinB * wy + v.cosB * z1);
  return {x1, y2, z2};
}

// Perspective division of a camera point onto the screen: (x/z, y/z) times 4, scaled by the
// view factors (times 20) about the window centre; a point at z = 0 goes to the centre.
void to_screen(const cam_pt& c, double& sx, double& sy) {
  double px = 0, py = 0;
  if (c.z != 0) {
    px = c.x / c.z * 4;
    py = c.y / c.z * 4;
  }
  // With the factors of 16 from prj_set_window, x/z = 0.1 lands 0.1 * 4 * 16 * 20 = 128 to the
  // right of the centre.
  sx = px * prj_view.fx * 20 + prj_view.cx;
  sy = py * prj_view.fy * 20 + prj_view.cy;
}

// One bit for each window side passed, so a corner region sets two; 0 means inside or on the
// border.
int outcode(double sx, double sy) {
  int code = 0;
  if (sx < prj_view.xmin) code |= 1;
  if (sx > prj_view.xmax) code |= 2;
  if (sy < prj_view.ymin) code |= 4;
  if (sy > prj_view.ymax) code |= 8;
  return code;
}

// Plan and elevation mapping; false (and (0, 0)) outside the 32000 limit.
bool plan_map(const prj_point3& p, double& sx, double& sy) {
  double a, b;
  switch (prj_view.kind) {
    case 1: a = p.x; b = p.z; break;
    case 2: a = p.y; b = p.z; break;
    default: a = p.x; b = p.y; break;
  }
  // On a false return sx and sy still hold the values beyond the limit; the callers replace them
  // with 0.
  sx = a * prj_view.scale + prj_view.off_x;
  sy = b * prj_view.scale + prj_view.off_y;
  return within(sx) && within(sy);
}

bool inside(double x, double y) {
  const prj_view_rec& v = prj_view;
  return x >= v.xmin && x <= v.xmax && y >= v.ymin && y <= v.ymax;
}

// Only segments with an end in the window, or crossing it straight from side to side, count.
bool visible(double x1, double y1, double x2, double y2) {
  const prj_view_rec& v = prj_view;
  if (inside(x1, y1) || inside(x2, y2)) return true;
  bool ys_in = y1 >= v.ymin && y1 <= v.ymax && y2 >= v.ymin && y2 <= v.ymax;
  bool xs_in = x1 >= v.xmin && x1 <= v.xmax && x2 >= v.xmin && x2 <= v.xmax;
  if (ys_in && ((x1 <= v.xmin && x2 >= v.xmax) || (x2 <= v.xmin && x1 >= v.xmax))) return true;
  if (xs_in && ((y1 <= v.ymin && y2 >= v.ymax) || (y2 <= v.ymin && y1 >= v.ymax))) return true;
  return false;
}

void append(double x1, double y1, double x2, double y2) {
  // Flushes once 30 points are held, so at most 15 segments wait at a time. seg_flush leaves the
  // count alone, hence the reset here.
  if (g_prj.count + 2 >= kBuf) {
    seg_flush();
    g_prj.count = 0;
  }
  g_prj.seg[g_prj.count][0] = static_cast<int16_t>(round_trunc(x1));
  g_prj.seg[g_prj.count][1] = static_cast<int16_t>(round_trunc(y1));
  g_prj.seg[g_prj.count + 1][0] = static_cast<int16_t>(round_trunc(x2));
  g_prj.seg[g_prj.count + 1][1] = static_cast<int16_t>(round_trunc(y2));
  g_prj.count += 2;
}

void add_segment(double x1, double y1, double x2, double y2) {
  // A segment with one coordinate beyond the limit is dropped whole, not clipped.
  if (!within(x1) || !within(y1) || !within(x2) || !within(y2)) return;
  append(x1, y1, x2, y2);
}

// The corner limit matches the size of cam. Outlines join consecutive indices without closing, so
// a four-sided face needs its first index repeated, which makes five. The result depends on the
// current three_d mode.
bool shape_valid(const prj_shape& s) {
  if (s.corners < 0 || s.corners > 8 || s.faces < 0 || s.faces > 6) return false;
  for (int f = 0; f < s.faces; ++f) {
    const prj_face& fc = s.face[f];
    if (fc.n < 0 || fc.n > 5) return false;
    // The facing test of the perspective reads the first three corners of every face.
    int need = prj_view.three_d && fc.n < 3 ? 3 : fc.n;
    for (int j = 0; j < need; ++j)
      if (fc.idx[j] < 0 || fc.idx[j] >= s.corners) return false;
  }
  return true;
}

}  // namespace

void prj_set_node_lookup(prj_node_fn fn) { g_prj.node = fn; }

void prj_reset() {
  prj_view = prj_view_rec{};
  // The bound calls outlive a reset; the view, buffer and camera corners return to their defaults.
  const prj_state bound = g_prj;
  g_prj = prj_state{};
  g_prj.node = bound.node;
  g_prj.lines = bound.lines;
  g_prj.polygon = bound.polygon;
}

void prj_set_drawing(prj_draw_fn lines, prj_draw_fn polygon) {
  g_prj.lines = lines;
  g_prj.polygon = polygon;
}

int prj_set_window(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  prj_view.xmin = x1;
  prj_view.ymin = y1;
  prj_view.xmax = x2;
  prj_view.ymax = y2;
  prj_view.cx = (x2 - x1) * 0.5 + x1;
  prj_view.cy = (y2 - y1) * 0.5 + y1;
  // Setting the window also resets the view factors, so any other factors must be set afterwards.
  prj_view.fx = prj_view.fy = 16.0;
  return 0;
}

int prj_set3d(int flag) {
  prj_view.three_d = flag ? 1 : 0;
  return prj_view.three_d;
}

// Stores the eye and derives the sines and cosines that to_camera reads. An eye at (3, 0, 4) with
// its target at the origin gives h = 5, sinA = -0.6 and cosA = 0.8. Looking straight up or down h
// is 0 and the previous sinA and cosA stay; with eye and target equal, all four stay.
int prj_set_eye(const prj_eye_rec& eye) {
  prj_view.eye = eye;
  double dx = eye.eye_x - eye.target_x, dy = eye.eye_y - eye.target_y, dz = eye.eye_z - eye.target_z;
  double h = std::sqrt(dx * dx + dz * dz);
  double d = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (h != 0) {
    prj_view.sinA = -dx / h;
    prj_view.cosA = dz / h;
  }
  if (d != 0) {
    prj_view.sinB = dy / d;
    prj_view.cosB = std::sqrt((dx * dx + dz * dz) / (d * d));
  }
  return 0;
}

int prj_point(const int32_t model[3], int16_t screen[2]) {
  prj_point3 p{model[0], model[1], model[2]};
  if (prj_view.three_d) {
    // Projecting a point in perspective empties the segment buffer, so pending segments must be
    // flushed first.
    g_prj.count = 0;
    g_prj.cam[0] = to_camera(p);
    double sx, sy;
    to_screen(g_prj.cam[0], sx, sy);
    // Tested before clamping. A point outside the window returns -1 but still gets its
    // coordinates.
    const int code = outcode(sx, sy);
    // A point close to the eye's plane lands arbitrarily far away: kept within the limit
    // before it is made an integer.
    sx = sx < -32000.0 ? -32000.0 : sx > 32000.0 ? 32000.0 : sx;
    sy = sy < -32000.0 ? -32000.0 : sy > 32000.0 ? 32000.0 : sy;
    screen[0] = static_cast<int16_t>(round_trunc(sx));
    screen[1] = static_cast<int16_t>(round_trunc(sy));
    return code ? -1 : 0;
  }
  if (prj_view.scale == 0) return -1;
  double sx, sy;
  if (!plan_map(p, sx, sy)) {
    screen[0] = screen[1] = 0;
    return -1;
  }
  screen[0] = static_cast<int16_t>(round_trunc(sx));
  screen[1] = static_cast<int16_t>(round_trunc(sy));
  return 0;
}

int prj_unpoint(const int16_t screen[2], int32_t model[3]) {
  const prj_view_rec& v = prj_view;
  if (v.scale == 0) return -1;
  // Inverse of plan_map: with scale 0.02 and offset 100, screen 300 gives 10000 mm. The coordinate
  // the view does not show comes from the node lookup, or is 0 when none is bound.
  double a = (screen[0] - v.off_x) / v.scale, b = (screen[1] - v.off_y) / v.scale;
  int32_t node[3] = {0, 0, 0};
  switch (v.kind) {
    case 1:
      if (g_prj.node) g_prj.node(1, v.grid_y, 0, node);
      model[0] = round_trunc(a);
      model[1] = node[1];
      model[2] = round_trunc(b);
      break;
    case 2:
      if (g_prj.node) g_prj.node(v.grid_x, 1, 0, node);
      model[0] = node[0];
      model[1] = round_trunc(a);
      model[2] = round_trunc(b);
      break;
    default:
      if (g_prj.node) g_prj.node(1, 1, v.floor, node);
      model[0] = round_trunc(a);
      model[1] = round_trunc(b);
      model[2] = node[2];
      break;
  }
  return 0;
}

// Needs the eye and window set, since both points go through the perspective. The position of p0
// becomes the plan offset, even when the scale cannot be found and -1 is returned.
int prj_fit(const int32_t p0[3], const int32_t p1[3]) {
  double s0x, s0y, s1x, s1y;
  to_screen(to_camera({p0[0], p0[1], p0[2]}), s0x, s0y);
  to_screen(to_camera({p1[0], p1[1], p1[2]}), s1x, s1y);
  prj_view.off_x = static_cast<int16_t>(round_trunc(s0x));
  prj_view.off_y = static_cast<int16_t>(round_trunc(s0y));
  int16_t t1x = static_cast<int16_t>(round_trunc(s1x)), t1y = static_cast<int16_t>(round_trunc(s1y));
  double ex, ey;
  switch (prj_view.kind) {
    case 1: ex = p1[0] - p0[0]; ey = p1[2] - p0[2]; break;
    case 2: ex = p1[1] - p0[1]; ey = p1[2] - p0[2]; break;
    default: ex = p1[0] - p0[0]; ey = p1[1] - p0[1]; break;
  }
  double rx = ex != 0 ? (t1x - prj_view.off_x) / ex : 0;
  double ry = ey != 0 ? (t1y - prj_view.off_y) / ey : 0;
  // The smaller scale lets both directions fit: 400 over 20000 mm is 0.02 and 300 over 10000 mm is
  // 0.03, so 0.02 is used. A direction without extent gives 0 and is passed over.
  if (rx != 0 && ry != 0)
    prj_view.scale = rx < ry ? rx : ry;
  else if (rx != 0)
    prj_view.scale = rx;
  else if (ry != 0)
    prj_view.scale = ry;
  else
    return -1;
  return 0;
}

int poly_outline_draw(const prj_shape& s) {
  if (s.sense == 0) return 0;
  if (!shape_valid(s)) return -2;
  // Segments left from an earlier shape are discarded here, and this shape's last ones stay in the
  // buffer until the caller flushes.
  g_prj.count = 0;
  if (prj_view.three_d) {
    for (int i = 0; i < s.corners; ++i) g_prj.cam[i] = to_camera(s.corner[i]);
    for (int f = 0; f < s.faces; ++f) {
      const prj_face& fc = s.face[f];
      auto red = [&](int k, double& x, double& y) {
        const cam_pt& c = g_prj.cam[fc.idx[k]];
        x = c.z != 0 ? c.x / c.z * 4 : 0;
        y = c.z != 0 ? c.y / c.z * 4 : 0;
      };
      double ax, ay, bx, by, cx, cy;
      red(0, ax, ay);
      red(1, bx, by);
      red(2, cx, cy);
      // Twice the signed area of the first three projected corners, whose sign tells which way the
      // face turns. Corners (0,0), (1,0), (0,1) give 1, drawn for sense 1; an edge-on face gives 0
      // and is drawn for sense -1.
      double cross = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
      bool draw = (s.sense == 1 && cross > 0) || (s.sense == -1 && cross <= 0);
      if (!draw) continue;
      for (int j = 0; j + 1 < fc.n; ++j) {
        const cam_pt& c1 = g_prj.cam[fc.idx[j]];
        const cam_pt& c2 = g_prj.cam[fc.idx[j + 1]];
        // Both ends would fall on the window centre.
        if (c1.z == 0 && c2.z == 0) continue;
        double x1, y1, x2, y2;
        to_screen(c1, x1, y1);
        to_screen(c2, x2, y2);
        if (visible(x1, y1, x2, y2)) add_segment(x1, y1, x2, y2);
      }
    }
    return 0;
  }
  // Plans and elevations have no facing or window test: all faces are drawn, and a corner beyond
  // the limit goes to (0, 0).
  for (int f = 0; f < s.faces; ++f) {
    const prj_face& fc = s.face[f];
    for (int j = 0; j + 1 < fc.n; ++j) {
      double x1, y1, x2, y2;
      if (!plan_map(s.corner[fc.idx[j]], x1, y1)) x1 = y1 = 0;
      if (!plan_map(s.corner[fc.idx[j + 1]], x2, y2)) x2 = y2 = 0;
      append(x1, y1, x2, y2);
    }
  }
  return 0;
}

int seg_flush() {
  if (g_prj.count <= 0) return -1;
  // The call receives the number of segments, not points. The count is kept, so a second flush
  // draws the same segments again.
  if (g_prj.lines) g_prj.lines(g_prj.count / 2, &g_prj.seg[0][0]);
  return 0;
}

int seg_flush_fill() {
  if (g_prj.count <= 0) return -1;
  seg_flush();
  int16_t pts[kBuf][2];
  int n = 0;
  // Adjoining segments repeat their shared corner, so repeats are skipped in order of first
  // appearance: four sides of a rectangle hold 8 points and leave 4 for the polygon.
  for (int i = 0; i < g_prj.count; ++i) {
    bool seen = false;
    for (int k = 0; k < n && !seen; ++k) seen = pts[k][0] == g_prj.seg[i][0] && pts[k][1] == g_prj.seg[i][1];
    if (!seen) {
      pts[n][0] = g_prj.seg[i][0];
      pts[n][1] = g_prj.seg[i][1];
      ++n;
    }
  }
  if (g_prj.polygon) g_prj.polygon(n, &pts[0][0]);
  return 0;
}

// Counts points, twice the number of segments; the pointer below leads into the live buffer, which
// later drawing overwrites.
int32_t prj_seg_count() { return g_prj.count; }
const int16_t* prj_seg_points() { return &g_prj.seg[0][0]; }
