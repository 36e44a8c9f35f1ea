// The figure primitives of paper: model points mapped onto the current slot of the printed
// page by the page state of figs().page, lines, the three-point curve, filled polygons, the
// mark length of the stress diagrams, and the figure labels in three sizes and three
// alignments (also used by the legend blocks of the list pages).
//
// page.x = 20 + slot origin x + model.x / scale, page.y = 20 + slot origin y + (model.y + room)
// / scale, in millimetres; the 20 mm is the page margin on both axes.
#pragma once
#include <cstdint>
#include <string_view>

#include "viewer/figures/fig_ctx.h"

void prt_to_page(int n, const fig_mpt* model, fig_point* page);
fig_point prt_point(const fig_mpt& m);
// The model length of a 10 mm mark (10 x scale, truncated), or 0 when len / scale < 10.
int32_t prt_clamp_len(double len);
// A line between the mapped points in line style `style`.
void prt_line(int style, const fig_mpt* pts);
// A smooth curve through the three mapped points (the page layer's spline).
void prt_curve3(int style, const fig_mpt* pts);
// A filled polygon through n page points in fill `pattern` with outline style `style`.
void prt_polygon(int pattern, int style, int n, const fig_point* page);
// A label at (x, y) mm: size 0 in 6 points, 1 in 4, 2 in 5 (another keeps the font); align 0
// starts at x, 1 centres on x counting 1 mm a character, 2 ends at x counting 1.3 mm, by the
// text's length without trailing blanks (aligned labels are drawn without them).
void fig_label(int align, int size, double x, double y, std::string_view text);
// The same with the text along a member at angle degrees counter-clockwise as seen, turned by
// fig_label_angle_of so that it never stands upside down (90 reads upward); the alignment
// offsets stay horizontal.
void fig_label_rot(double angle, int align, int size, double x, double y, std::string_view text);
