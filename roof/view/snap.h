// Snapping of plan points: a pixel of the plan pulled onto the nearest grid node, point of a
// roof item, grid point or registered point, as the snap options and display filters allow;
// the plain node snapping of the support-line tool; the grid-line names at the cursor; and
// the roof plane holding most of a set of points.
#pragma once
#include <string>

#include "roof/view/plan_view.h"

struct snap_result {
  pt2d p{};
  int rc = -1;  // 0 snapped, -1 no candidate (p is the pixel's plain plan point)
};
// The nearest candidate wins wherever it lies; the running best is the truncated distance
// and a later candidate replaces it only when strictly nearer.
snap_result snap_point(const view_state& v, const yane_image& block, int storey, int px, int py);
// Grid nodes only, within 1000 pixels.
snap_result snap_node(const view_state& v, int storey, int px, int py);
// The names of the grid lines through the node nearest to the pixel's plan point; the
// outputs stay as they were when the level has no node.
void node_names_at(const view_state& v, int storey, int px, int py, std::string& x_name, std::string& y_name);
// The roof plane of the block containing most of the points (a 5 mm border counts), an
// earlier plane keeping a tie; -1 when none contains any.
int plane_most_inside(const yane_image& block, const pt2d* pts, int n);
