// The figure primitives of the screen: model points mapped into the window by the view state
// of figs().scr, lines, labelled lines, the three-point curve, circles, filled polygons and
// texts. Every primitive that takes model points (or device points of a polygon) also grows
// the item's extent (its page record's figure part) in every pass, so that the measure pass
// gives the scroll range without drawing; drawing happens only in the paint pass and only
// when a device context is given (dc nullptr: nothing drawn).
//
// Device points: dev.x = ox + 25 + 2 x cw / s, dev.y = oy + (ymax - (y + y_extra)) ch / s, in
// integer arithmetic truncating toward zero (products first; far points are kept within the
// 32-bit range). Colours are 0x00BBGGRR; texts are CP932 in the fixed Gothic face, a
// character counted half the text height wide, in the window-text colour on the window colour.
#pragma once
#include <cstdint>
#include <string_view>

#include "common/numerics/geom.h"
#include "viewer/core/page.h"
#include "viewer/figures/fig_ctx.h"

// The figure part of the page record of the item being drawn (its extent and view choice);
// a spare one when no item is current.
page_figure& fig_item_view();

// Maps n model points; returns n.
int scr_to_dev(int n, const fig_mpt* model, ras_point* dev);
ras_point scr_point(const fig_mpt& m);
// The model length of a mark two line heights long (2 s), or 0 when len is not longer than
// two line heights at the current scale.
int32_t scr_scale_len(int32_t len);
// A line from pts[0] to pts[1]: drawn in pass 2 with the pen (style, width, colour).
void scr_line(const ras_dc* dc, const fig_mpt* pts, int pass, int style, int width, fig_colorref colour);
// scr_line in the window-text colour; in pass 2 the text centred 6 pixels above the middle of
// the line, height 10.
void scr_line_label(int pass, const ras_dc* dc, const fig_mpt* pts, std::string_view text, int style, int width);
// Only the text of scr_line_label (style and width are not used).
void scr_mid_label(int pass, const ras_dc* dc, const fig_mpt* pts, std::string_view text, int style, int width);
// A smooth curve through three points (the natural cubic spline y(x) sampled at 60 steps,
// its ends on the outer points); points in any order of x are put in ascending order first.
void scr_spline(const ras_dc* dc, const fig_mpt* pts, int pass, int style, int width, fig_colorref colour);
// A filled circle of radius r about the device point (drawn whenever called with a dc).
void scr_circle(const ras_dc* dc, int x, int y, int r, fig_colorref pen, fig_colorref brush);
// A filled polygon through n device points with a one-pixel outline in the window-text
// colour, drawn in pass 2. With clip 1 it is left out (-1, extent unchanged) when it misses
// the rectangle (smallest x, smallest y, largest x, largest y): no edge reaches into it and
// the rectangle does not lie inside the polygon. 0 otherwise.
int scr_polygon(int pass, const ras_dc* dc, int n, const ras_point* dev, fig_colorref fill, int clip,
                const int32_t* rect);
// Clips segment p-q to the rectangle (smallest x, smallest y, largest x, largest y): 0 when a
// part of it lies inside (end points outside are moved onto the sides crossed), 1 when none.
int seg_clip(const double* rect, pt2d& p, pt2d& q);
// Text at (x, y): align 0 starts there, 1 centres on x, 2 ends at x, by the text's length
// without trailing blanks (aligned texts are drawn without them); other alignments nothing.
void scr_text(const ras_dc* dc, int align, int x, int y, std::string_view text, int h);
// The same turned counter-clockwise by angle degrees as fig_label_angle_of gives them (never
// upside down), weight 100 x min(weight, 9); align 1
// starts at (x, y + n w / 2), align 2 at (x - n w, y).
void scr_text_rot(const ras_dc* dc, int align, int x, int y, std::string_view text, int h, int angle,
                  int weight);
// Length of the text without its trailing blanks (the text itself is not changed).
int text_trim_len(std::string_view text);
