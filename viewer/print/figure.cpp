/*
 * Draws figures given in millimetres onto the current page of the print job, turning each point
 * into device units and passing it to the PDF surface. Every drawing call goes through
 * page_prepare, which begins a page if none is open and fails when no job is running. Font, line
 * style and fill live in the shared prn() state, and page_begin resets them, so a setting made
 * before the page opens is lost. Splines end up as many short lines drawn by fig_segments. When
 * extents are on, drawn shapes also record their boxes.
 */
#include "viewer/print/figure.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/plat_text.h"
#include "viewer/print/prnjob.h"

namespace {

constexpr double kLometric = PRN_DPI / 254.0;  // device units per 0.1 mm

// The point in the page's 0.1-mm mapping (integer tenths), as device units from the corner of
// the printable area with y downward.
plat_pdf_point device(fig_point p) {
  // Cuts toward zero, not to the nearest tenth: on A4 (vert_res 2380) the point (12.39, 10)
  // becomes 123 and 100 tenths, then about (145.3, 2261.9). The y flip needs vert_res, which
  // prn_start_job sets.
  const double lx = std::trunc(10.0 * p.x), ly = std::trunc(10.0 * p.y);
  return {lx * kLometric, prn().vert_res - ly * kLometric};
}

// Style 1 and unknown numbers keep the 0.1 mm pen set first, about 1.18 device units; the dashed
// styles change only the dash, not the width.
plat_pdf_pen pen_of(int style) {
  plat_pdf_pen pen;
  pen.width = kLometric;
  switch (style) {
    case 0: pen.on = false; break;
    case 2: pen.width = 3 * kLometric; break;
    case 3: pen.width = 6 * kLometric; break;
    case 4: pen.dash = PDF_DOT; break;
    case 5: pen.dash = PDF_DASH; break;
    case 6: pen.dash = PDF_DASH_DOT; break;
    case 7: pen.dash = PDF_DASH_DOT_DOT; break;
    default: break;
  }
  return pen;
}

plat_pdf_fill fill_of(int pattern) {
  plat_pdf_fill f;
  switch (pattern) {
    case 1: f.rgb = 0x000000; break;
    case 2: f.rgb = 0xDFDFDF; break;
    case 3: f.rgb = 0xBDBDBD; break;
    case 4: f.kind = PDF_HATCH_BDIAGONAL; break;
    case 5: f.kind = PDF_HATCH_FDIAGONAL; break;
    case 6: f.kind = PDF_HATCH_DIAGCROSS; break;
    case 7: f.kind = PDF_HATCH_VERTICAL; break;
    case 8: f.kind = PDF_HATCH_HORIZONTAL; break;
    case 9: f.kind = PDF_HATCH_CROSS; break;
    case 10: f.rgb = 0xF6F6F6; break;
    // Pattern 0 lands here, as does any number without a case, since fig_fill stores the pattern
    // unchecked.
    default: f.rgb = 0xFFFFFF; break;
  }
  return f;
}

// The box of device points into the page extents.
void points_extent(char kind, const std::vector<plat_pdf_point>& v) {
  if (!prn_extents_on() || v.empty()) return;
  double x0 = v[0].x, y0 = v[0].y, x1 = x0, y1 = y0;
  for (const plat_pdf_point& q : v)
    x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
  prn_extent(kind, x0, y0, x1, y1);
}

std::vector<plat_pdf_point> devices(int n, const fig_point* pts) {
  std::vector<plat_pdf_point> v;
  v.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v.push_back(device(pts[i]));
  return v;
}

}  // namespace

int fig_font_height(int points, int dpi) {
  // The platform's multiply-divide rounds half away from zero.
  const long long num = static_cast<long long>(points) * dpi;
  const long long px = (num >= 0 ? num + 36 : num - 36) / 72;
  // The minus sign marks a character height without leading. This second division truncates: 10
  // points at 600 dpi give 83 pixels, and -83 * 300 / 600 = -41.5 becomes -41. A dpi of 0 would
  // divide by zero.
  return static_cast<int>(-px * 300 / dpi);
}

int fig_font(double angle, int width, int height) {
  prn_font& f = prn().fig_font;
  const int h = fig_font_height(height, PRN_DPI);
  // Stored counter-clockwise in tenths of a degree, so a clockwise angle of 90 is kept as -900;
  // prn_pdf_font negates it back when drawing.
  const int esc = static_cast<int>(-10 * angle);
  if (f.height == h && f.width == width && f.escapement == esc) return 0;
  f.height = h;
  f.width = width;
  f.escapement = esc;
  prn().obj_kind = PRN_OBJ_UNKNOWN;
  return 0;
}

int fig_text(fig_point p, const std::string& cp932) {
  if (page_prepare(PRN_OBJ_FIGURE, true) < 0) return -1;
  const plat_pdf_point d = device(p);
  // The figure font's height counts tenths of a millimetre, so kLometric scales it to device
  // units; grid text passes 1.0 instead.
  const plat_pdf_font f = prn_pdf_font(prn().fig_font, kLometric);
  const double advance = plat_pdf_text(prn().doc, d.x, d.y, plat_cp932_to_utf8(cp932), f);
  prn_text_extent(d.x, d.y, advance, f, cp932);
  return 0;
}

int fig_line_style(int n) {
  if (n < 0 || n > 7) return 0;
  // Slot 1 serves lines and outlines; slot 2, set by fig_fill, serves the edges of filled shapes.
  prn().line_style[1] = n;
  return 0;
}

int fig_lines(int n, const fig_point* pts) {
  if (page_prepare(PRN_OBJ_FIGURE, true) < 0) return -1;
  if (n < 2 || !pts) return 0;
  const std::vector<plat_pdf_point> v = devices(n, pts);
  plat_pdf_polyline(prn().doc, v.data(), n, n >= 3, pen_of(prn().line_style[1]));
  // Each line on its own: an outline's box would take in what it surrounds.
  if (prn().line_style[1] != 0 && prn_extents_on())
    for (int i = 0; i < n; ++i) {
      const plat_pdf_point& a = v[static_cast<size_t>(i)];
      // Two points make one line; from three on, the modulo below adds the closing side from the
      // last point to the first.
      if (i + 1 == n && n < 3) break;
      const plat_pdf_point& b = v[static_cast<size_t>((i + 1) % n)];
      prn_extent('l', a.x, a.y, b.x, b.y);
    }
  return 0;
}

int fig_segments(int n, const fig_point* pts) {
  for (int i = 0; i < n; ++i)
    if (fig_lines(2, pts + i) < 0) return -1;
  return 0;
}

int fig_fill(int pattern, int style) {
  prn_state& s = prn();
  if (s.fill_pattern == pattern && s.line_style[2] == style) return 0;
  // A style out of range keeps the old outline, yet the new pattern is still stored.
  if (style >= 0 && style <= 7) s.line_style[2] = style;
  s.fill_pattern = pattern;
  s.obj_kind = PRN_OBJ_UNKNOWN;
  return 0;
}

int fig_polygon(int n, const fig_point* pts) {
  if (page_prepare(PRN_OBJ_FILL, true) < 0) return -1;
  if (n < 2 || !pts) return -1;
  const std::vector<plat_pdf_point> v = devices(n, pts);
  plat_pdf_polygon(prn().doc, v.data(), n, fill_of(prn().fill_pattern), pen_of(prn().line_style[2]));
  points_extent('f', v);
  return 0;
}

int fig_circle(fig_point c, double r) {
  if (page_prepare(PRN_OBJ_FILL, true) < 0) return -1;
  // Written as a negation so that NaN is refused along with zero and negative radii.
  if (!(r > 0)) return -1;
  // Since y is flipped, c.y + r gives the upper edge: a is the top-left corner of the box and b
  // the bottom-right.
  const plat_pdf_point a = device({c.x - r, c.y + r}), b = device({c.x + r, c.y - r});
  plat_pdf_ellipse(prn().doc, a.x, a.y, b.x, b.y, fill_of(prn().fill_pattern),
                   pen_of(prn().line_style[2]));
  prn_extent('f', a.x, a.y, b.x, b.y);
  return 0;
}

int spline_coef(const double* x, const double* y, double* z, int n) {
  if (n < 1) return -1;
  // Equal neighbours would give a zero interval width, by which the slopes below divide.
  for (int i = 0; i + 1 < n; ++i)
    if (!(x[i + 1] > x[i])) return -1;
  // The zeros at both ends are the natural end condition, and with two points they leave a
  // straight line.
  for (int i = 0; i < n; ++i) z[i] = 0;
  if (n < 3) return 0;
  // Tridiagonal system of rows 1 .. n - 2: elimination downward, then back substitution.
  std::vector<double> diag(static_cast<size_t>(n)), rhs(static_cast<size_t>(n));
  for (int i = 1; i <= n - 2; ++i) {
    const double h0 = x[i] - x[i - 1], h1 = x[i + 1] - x[i];
    // Row i reads h0 * z[i-1] + diag * z[i] + h1 * z[i+1] = rhs, the rhs being the change of
    // slope. For x = 0, 1, 2 and y = 0, 1, 0: diag 4, rhs -2, so z[1] = -0.5.
    diag[static_cast<size_t>(i)] = 2 * (x[i + 1] - x[i - 1]);
    rhs[static_cast<size_t>(i)] = (y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0;
  }
  for (int i = 2; i <= n - 2; ++i) {
    const double h0 = x[i] - x[i - 1];
    const double m = h0 / diag[static_cast<size_t>(i - 1)];
    diag[static_cast<size_t>(i)] -= m * h0;
    rhs[static_cast<size_t>(i)] -= m * rhs[static_cast<size_t>(i - 1)];
  }
  // Runs downward because each row needs z[i + 1]; the first one uses the zero at z[n - 1].
  for (int i = n - 2; i >= 1; --i) {
    const double h1 = x[i + 1] - x[i];
    z[i] = (rhs[static_cast<size_t>(i)] - h1 * z[i + 1]) / diag[static_cast<size_t>(i)];
  }
  return 0;
}

double spline_value(double t, const double* x, const double* y, const double* z, int n) {
  if (n < 1) return 0;
  if (n == 1) return y[0];
  // Bisection for the first x not below t, or the last index if there is none; the interval starts
  // one before it. Outside the range the end cubic is extended, not held constant.
  int lo = 0, hi = n - 1;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (t <= x[mid])
      hi = mid;
    else
      lo = mid + 1;
  }
  int i = lo > 0 ? lo - 1 : 0;
  if (i > n - 2) i = n - 2;
  const double u = t - x[i], h = x[i + 1] - x[i];
  return y[i] + u * ((y[i + 1] - y[i]) / h - h * (z[i + 1] + 2 * z[i])) + 3 * z[i] * u * u +
         (z[i + 1] - z[i]) * u * u * u / h;
}

int fig_spline(int n, const fig_point* pts) {
  if (n <= 2) return fig_lines(n, pts);
  std::vector<fig_point> p(pts, pts + n);
  // Sorts a copy, so the fallback to straight lines can still follow the caller's order.
  std::stable_sort(p.begin(), p.end(), [](const fig_point& a, const fig_point& b) { return a.x < b.x; });
  std::vector<double> x(static_cast<size_t>(n)), y(x), z(x);
  for (int i = 0; i < n; ++i) {
    x[static_cast<size_t>(i)] = p[static_cast<size_t>(i)].x;
    y[static_cast<size_t>(i)] = p[static_cast<size_t>(i)].y;
  }
  // Repeated x has no curve: the points are joined straight as given.
  if (spline_coef(x.data(), y.data(), z.data(), n) < 0) return fig_segments(n - 1, pts);
  const int m = 20 * n;
  std::vector<fig_point> s(static_cast<size_t>(m) + 1);
  const double x0 = x.front(), x1 = x.back();
  for (int i = 0; i <= m; ++i) {
    const double t = x0 + i * (x1 - x0) / m;
    s[static_cast<size_t>(i)] = {t, spline_value(t, x.data(), y.data(), z.data(), n)};
  }
  // The ends are set to the given points exactly, since a tiny rounding error could cost a whole
  // tenth when device truncates.
  s.front() = p.front();
  s.back() = p.back();
  return fig_segments(m, s.data());
}
