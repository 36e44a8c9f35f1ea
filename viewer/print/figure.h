// Figure drawing on the current print page, in millimetres from the bottom-left corner of
// the printable area (x right, y up), through the page's 0.1-mm mapping: text in the figure
// font, straight lines and closed outlines in eight line styles, polygons and circles in
// eleven fills, and smooth curves through points by the natural cubic spline.
//
// Line styles: 0 none, 1 solid 0.1 mm, 2 solid 0.3 mm, 3 solid 0.6 mm, 4 dotted, 5 dashed,
// 6 dash-dot, 7 dash-dot-dot (0.1 mm); another number leaves the style as it is.
// Fills: 0 white, 1 black, 2 grey 223, 3 grey 189, 4 rising diagonal hatch, 5 falling
// diagonal hatch, 6 crossed diagonals, 7 vertical, 8 horizontal, 9 crossed hatch, 10 light
// grey 246; any other white. A new page starts with the figure font "ＭＳ ゴシック" of height
// 20, line style 1 and fill 1 with outline style 1.
#pragma once
#include <string>

struct fig_point {
  double x = 0, y = 0;  // mm
};

// Figure font: angle in degrees (turned clockwise on the page), width (0 natural), height in
// points. 0.
int fig_font(double angle, int width, int height);
// Font height for a point size at a device resolution: 10 points give -42 at 300 dpi and -41
// at 600 dpi.
int fig_font_height(int points, int dpi);
// Text with its top-left corner at the point. 0, or -1 when no page can begin.
int fig_text(fig_point p, const std::string& cp932);
int fig_line_style(int n);
// n = 2 one line; n >= 3 the closed outline; fewer nothing. 0, -1 without a page.
int fig_lines(int n, const fig_point* pts);
// The n lines from point i to i + 1 (n + 1 points).
int fig_segments(int n, const fig_point* pts);
int fig_fill(int pattern, int style);
int fig_polygon(int n, const fig_point* pts);
int fig_circle(fig_point centre, double radius);
// A smooth curve through n points (20 segments a point); two or fewer points are joined
// straight, and so are points with repeated x.
int fig_spline(int n, const fig_point* pts);

// Natural cubic spline through (x[i], y[i]), x strictly increasing: z[i] = one sixth of the
// second derivative at x[i], z[0] = z[n - 1] = 0. 0, or -1 when x does not increase.
int spline_coef(const double* x, const double* y, double* z, int n);
// The spline's value at t (clamped to the end intervals outside x[0] .. x[n - 1]).
double spline_value(double t, const double* x, const double* y, const double* z, int n);
