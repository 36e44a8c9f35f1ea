// The figure front end of the item windows: one entry in three modes. The check (mode 0) asks
// whether a figure item has anything to draw on some floor level or frame line (1, else -1);
// the start-up disables an item without. The measure (mode 1) computes the item's scale
// divisor from its shortest spans and its zoom step and the drawing's extent (written into
// its page record as width and height in pixels, with the heading height in
// view().fig_heading_h) without drawing; the paint (mode 2) draws the figure of the chosen
// level or line into the window's device context, scrolled by vpos line heights and hpos
// character widths, clipped right of the left margin and above the ruler, then the rulers
// below and left of it with the grid line names and span lengths.
#pragma once
#include "toolkit/raster.h"

// 1 or -1 in the check, the renderer's result in the measure, 1 when the renderer found
// something in the paint (else 0); -1 for another mode. dc: the window's device context with
// the figure font selected (paint only).
int figure_view(int mode, const ras_dc* dc, int item, int vpos, int hpos);

// The steps of the measure and the paint, for tests: the view state of figs().scr made for
// mode 1 or 2; the scale divisors of the item (measure mode); the extent grown to the grid
// lines; the rulers drawn.
void fig_view_setup(int mode, const ras_dc* dc, int vpos, int hpos);
void fig_view_scale();
void fig_view_axis_extent();
void scr_axis_rulers(const ras_dc* dc);
