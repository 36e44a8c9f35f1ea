// Helpers that many figure kinds share: the dotted grid of a storey level or of a frame line,
// the direction angle of a line, the rotation of a point, the turning of an offset along a
// skewed grid edge, the crossing of two lines, the wall specification text of a wall list
// entry, and the roof images of the roof data set.
#pragma once
#include <cstdint>
#include <string>

#include "common/recfile/records/yaned.h"
#include "viewer/figures/fig_ctx.h"

// Line record: the first and the second point, mm.
struct fig_line {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The dotted grid lines of a storey level (classes 1 and 2: every X edge, then every Y edge
// of level `level`) or of a frame line (class 3: the edges and the storey lines of lattice row
// or column `level`, by the frame direction: the item's on the screen, the print driver's on
// paper); nothing for the other classes. Screen: scr_line in pass 2 with the dotted pen, one
// pixel, the window-text colour (dc nullptr draws nothing); paper: prt_line in style 4.
void fig_grid_draw(int target, const ras_dc* dc, int cls, int level);
// Direction angle in degrees, 0 to below 360: 0, 90, 180, 270, 45, 135, 225 and 315 exactly
// for the axis and diagonal directions, -1 for a line of zero length.
double fig_line_angle(const fig_line& l);
// The angle of a label along a member: parallel to it, reading left to right and never upside
// down, in degrees counter-clockwise as the reader sees the page or the window, within
// (-90, 90] (a vertical member's label reads upward). fig_label_angle takes the member's
// direction (dx, dy) in the caller's coordinates, y_up when y grows upward (model points, page
// millimetres) and false when it grows downward (window pixels); 0 for no direction.
// fig_label_angle_of takes a direction angle in degrees counter-clockwise as seen.
double fig_label_angle(double dx, double dy, bool y_up);
double fig_label_angle_of(double degrees);
// Rotates (x, y) about the origin counter-clockwise by angle degrees, truncating toward zero;
// returns the new y.
int32_t pt_rotate(int32_t& x, int32_t& y, double angle);
// An offset (dx, dy) given along X (dx not 0) or along Y, turned so that it runs along the
// grid edge that leaves node (x, y) of level z on that side, keeping its length (truncated
// toward zero). Unchanged on an edge along the axes, or when the node has no neighbour there.
void fig_edge_offset(int16_t x, int16_t y, int16_t z, int16_t& dx, int16_t& dy);
// Crossing of the lines through the first points of l1 and l2 with their directions as
// fig_line_angle gives them: 0 and the point; -1 for parallel lines (p untouched).
int fig_line_cross(const fig_line& l1, const fig_line& l2, fig_point& p);
// Wall specification text of wall list entry `entry` (0-based), at most 12 characters:
// "name1", "name1+name2" or "+name2". -1 (text empty) when walls are entered by wall
// multiplier or a record cannot be read.
int wall_name_text(int entry, std::string& text);
// The roof images of storey level `storey` (0-9: image[0]) or of all ten (storey < 0:
// image[0..9]), cleared first by their counts: images that hold nothing beyond them (fresh
// ones of yane_images, or images this left so). At most 300 roof planes and 500 items of every other kind a
// storey; a count of the file is never taken beyond the items present. The number of
// YANED records, 0 when there is no roof data.
int yaned_load(int storey, yane_image* image);
