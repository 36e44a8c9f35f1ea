// The printed stress sheets of the special members and the standard drawings.
//
// The sheets exist only on paper: a print by tab puts them before the list pages of their
// chapter when the chapter's option 応力図出力 is set (the hook stress_print): the basement
// boxes (737) with a load sheet per box and the N, M, Q and δ diagrams of the ticked load
// cases one, two or four to a sheet; the overhangs (733) with the M, Q and δ diagrams of each
// ticked case on one sheet; the roof trusses (732) with N above M and Q above the joint
// displacements, two sheets a ticked case. They draw in page millimetres (from the lower
// left corner of the printable area, y up); each sheet begins a page with the heading line
// and the sheet's title and ends it.
//
// A record whose counts pass the arrays of its layout, whose node numbers lie outside its
// node table or whose case the stage did not compute gives no sheet and a run-log line; a
// record that cannot be read ends the drawing of its kind with -1 (what is drawn stays).
//
// The standard drawings (502) are fourteen installed bitmaps "hyou1.bmp" .. "hyou14.bmp" of
// the scratch folder, one a page under the caption 枠組壁工法標準仕様図; a file that cannot
// be read as a bitmap leaves its page with the heading and the caption.
#pragma once
#include <cstdint>

#include "viewer/print/figure.h"

// ---- What the sheets share --------------------------------------------------------------
// The smooth curve through n points (x ascending or descending, at most 8): 8 n + 1 samples
// of the natural cubic spline at equal steps of x, the first and the last on the first and
// the last of the points (samples follow the points' order); 8 n, or 0 for n outside 1 to 8.
// Points without a spread of x are joined straight.
int stress_curve_points(int n, const fig_point* pts, fig_point* samples);
// The foot of the perpendicular from p onto the line through a and b: 0, or 1 with foot = a
// when a and b lie closer than 1e-13.
int pt_foot_on_line(fig_point a, fig_point b, fig_point p, fig_point& foot);
// The scale that draws a largest value 10 mm long: 10 / largest, 1 for a largest value of 0
// (or one that is not a finite number).
double sheet_value_scale(double largest);
// The seven case flags of the output selection from option `first` on into ticked, each
// written to the run log as "<title>[ c ] = flag"; whether any is ticked.
bool sheet_cases(int first, const char* title_utf8, bool (&ticked)[7]);
// The text angle of an inclination in radians: degrees, plus 360 when negative.
double sheet_angle(double radians);
// A member's value diagram drawn in its local frame (the member turned by -angle so that it
// runs along x from its I end): local points turned back and moved to the I end.
struct sheet_member {
  fig_point i, j;       // end points on the page
  double angle = 0;     // degrees
  fig_point local(double u, double v) const;  // page point of local (u, v)
  fig_point span() const;                     // the member vector in the local frame
};
// The three-point moment curve of a member (ordinates mi, -mc, -mj already scaled): 24
// segments in line style 1; the samples (25) to *out when given.
void sheet_moment_curve(const sheet_member& m, double mi, double mc, double mj, fig_point* out);
// The moment curve closed to its member: from its last sample a line to the foot of the
// perpendicular on the member line, and from its ends to the I and J nodes where those are
// supported.
void sheet_moment_closed(const sheet_member& m, double mi, double mc, double mj, bool i_supported,
                         bool j_supported);
// A value label: the number in the format, centred at the point, along a member at angle
// (degrees counter-clockwise; never upside down), 6 points.
void sheet_value(double angle, fig_point at, const char* fmt, double v);
// The moment, shear and displacement scales of a member's diagrams, mm a unit.
struct sheet_scales {
  double m = 1, q = 1, d = 1;
};
// A line in style 1 between two page points.
void sheet_line(fig_point a, fig_point b);
// A value line from a to b (drawn for the I and the J end) closed to the member: a line from
// each of its ends to its node.
void sheet_offset_line(const sheet_member& m, fig_point a, fig_point b);
// A sheet's page: a page holding only its heading line, with the title at column 22 of the
// third row below the heading.
void sheet_page_start(const char* title);
void sheet_page_end();

// ---- The sheets -------------------------------------------------------------------------
// Basement boxes: the load sheet and the diagrams of every designed box (per_sheet 1, 2, or
// 4 for any other value); nothing when the option is off. 0, -1 when a record cannot be read.
int draw_basement_stress(int per_sheet);
// The load sheet of box `box` (record number from 1) alone.
int draw_basement_load(int box);
// Overhangs: M, Q and δ of every designed overhang for each ticked case (four places a
// sheet, the first left empty). The seven case flags are written to the run log first.
int draw_overhang_stress();
// Roof trusses: N with M, then Q with the joint displacements, for each ticked case of every
// truss with a shape. The seven case flags are written to the run log first.
int draw_truss_stress();
// What a print by tab puts before the list of `code` (732, 733, 737). 0, -1 as above.
int sheets_print(int16_t code);

// ---- The standard drawings ----------------------------------------------------------------
// Drawing n (1-14) on a page of its own (the caller ends the page): its bitmap across the
// page width below the heading rows, the heading line, and the caption on the row below the
// top margin. The item's page number is kept for the contents page. 0.
int draw_standard_figures(int16_t item, int n);
// The fourteen pages of item 502 under their page title. 0.
int print_standard_figures(int16_t item);

// Binds the sheets and the standard drawings into view().hooks.
void sheets_bind();
