// Projection of model points (integer millimetres) onto the current window slot in plan,
// elevation or perspective, the way back for picking, fitting a view to a box, and outlines
// of box-shaped members drawn through a small segment buffer.
#pragma once
#include <cstdint>

struct prj_eye_rec {
  double angle_x, angle_y, angle_z;     // degrees
  double centre_x, centre_y, centre_z;  // metres
  double shift_x, shift_y, shift_z;     // metres
  double eye_x, eye_y, eye_z;           // metres
  double target_x, target_y, target_z;  // metres
};
static_assert(sizeof(prj_eye_rec) == 15 * sizeof(double));

struct prj_point3 {
  int32_t x, y, z;
};
struct prj_face {
  int16_t n;        // corners of the outline in use
  int16_t idx[5];   // corner indices; a closed quadrilateral repeats its first corner
};
struct prj_shape {
  int16_t sense;    // 0 nothing; 1 / -1 which faces count as turned toward the eye
  int16_t corners;  // at most 8
  int16_t faces;    // at most 6
  prj_point3 corner[8];
  prj_face face[6];
};

// Process-wide view state.
struct prj_view_rec {
  double scale = 1.0;
  int16_t off_x = 0, off_y = 0;
  uint8_t kind = 255;  // 0 plan (x, y), 1 elevation (x, z), 2 elevation (y, z), 255 none
  int16_t grid_x = 1, grid_y = 1, floor = 1;
  int16_t three_d = 0;
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  double cx = 0, cy = 0;
  double fx = 0, fy = 0;
  prj_eye_rec eye{};
  double sinA = 0, cosA = 0, sinB = 0, cosB = 0;
};
extern prj_view_rec prj_view;

// The grid node of a lattice cell (x, y, z) in mm, supplied by the program that holds the
// building model; 0 when found. Without one, picking takes 0 for the fixed coordinate.
using prj_node_fn = int (*)(int x, int y, int z, int32_t out[3]);
void prj_set_node_lookup(prj_node_fn fn);
// The view back to its first state and the segment buffer emptied; the bound calls stay.
void prj_reset();

// Drawing of the segment buffer, bound by the window layer (gr_init binds its gr_lines and
// gr_polygon): xy holds points as (x, y) pairs in drawing coordinates; `lines` draws n separate
// segments (2n points), `polygon` fills the polygon of n points. Unbound, nothing is drawn.
using prj_draw_fn = int (*)(int n, const int16_t* xy);
void prj_set_drawing(prj_draw_fn lines, prj_draw_fn polygon);

// The drawing window (x1, y1)-(x2, y2) and its centre for the perspective; returns 0.
int prj_set_window(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Perspective (non-zero) or plan and elevation (0); returns the new setting, 1 or 0.
int prj_set3d(int flag);
// The eye and the view direction derived from it; returns 0.
int prj_set_eye(const prj_eye_rec& eye);
// Screen point of a model point: 0; -1 when it falls outside the window (perspective) or
// beyond the 32000 limit (plan, screen (0, 0)) or the scale is 0.
int prj_point(const int32_t model[3], int16_t screen[2]);
// Model point of a screen point in plan or elevation: 0; -1 when the scale is 0.
int prj_unpoint(const int16_t screen[2], int32_t model[3]);
// Offset and scale that map the box p0..p1 onto the window: 0; -1 when the box has no extent.
int prj_fit(const int32_t p0[3], const int32_t p1[3]);
// Adds the outline of a shape to the segment buffer (drawing full batches on the way): 0;
// -2 for a shape whose corner count, face count or corner indices are out of range.
int poly_outline_draw(const prj_shape& shape);
// Draws the buffered segments (the buffer is kept): 0; -1 when the buffer is empty.
int seg_flush();
// As seg_flush, then fills the polygon of the buffer's distinct points: 0; -1 when empty.
int seg_flush_fill();
// Segment buffer contents (for tests and callers that inspect it).
int32_t prj_seg_count();
const int16_t* prj_seg_points();  // count points of two values
