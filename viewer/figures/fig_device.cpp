/*
 * Carries the figures' drawing calls to two devices: the scr_ functions rasterise onto a window
 * surface, the prt_ functions pass page millimetres on to the print driver. On the way each
 * drawing call can leave a text line in the bound recorder, even when there is no surface to draw
 * on. Between prt_measure_begin and prt_measure_end the paper drawing calls neither record nor
 * print, but widen the shared measure box. Style, fill and font calls still go through then,
 * because measuring reads the line style and font from prn(), and the end call restores them.
 */
#include "viewer/figures/fig_device.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <vector>

#include "platform/plat_text.h"
#include "viewer/core/page.h"
#include "viewer/print/prnjob.h"

namespace {

// Off while measuring, so that a figure measured first and drawn afterwards appears once in the
// recorded lines.
bool device_on() { return figs().rec && figs().rec->device_calls && !figs().measuring; }

bool measuring() { return figs().measuring; }
void measure_points(int n, const fig_point* p) {
  for (int i = 0; p && i < n; ++i) figs().measure.take(p[i].x, p[i].y);
}

void append(std::vector<std::string>& to, const char* fmt, va_list ap) {
  std::string s;
  plat_vformat(s, fmt, ap);
  to.push_back(std::move(s));
}

// Pen patterns of the device's styled one-pixel pens: pixels on, off, on, off ...
struct pattern {
  int n;
  int run[6];
};
constexpr pattern kPatterns[5] = {
    {0, {}}, {2, {18, 6}}, {2, {3, 3}}, {4, {9, 6, 3, 6}}, {6, {9, 3, 3, 3, 3, 3}},
};

// Even entries of run are drawn and odd ones skipped. With {18, 6} the period is 24: step 20
// leaves 2 after the first run, which falls in the second, so the pixel is off; step 24 starts
// again at 0 and is on.
bool pattern_on(const pattern& p, long step) {
  if (p.n == 0) return true;
  int period = 0;
  for (int i = 0; i < p.n; ++i) period += p.run[i];
  long k = step % period;
  for (int i = 0; i < p.n; ++i) {
    if (k < p.run[i]) return (i % 2) == 0;
    k -= p.run[i];
  }
  return true;
}

// The rectangle a pixel may be drawn in: the surface, cut by the clip rectangle.
ras_rect visible(const ras_dc& dc) {
  ras_rect v{0, 0, dc.surf ? dc.surf->width : 0, dc.surf ? dc.surf->height : 0};
  if (dc.clip_on) {
    v.left = std::max(v.left, dc.clip.left);
    v.top = std::max(v.top, dc.clip.top);
    v.right = std::min(v.right, dc.clip.right);
    v.bottom = std::min(v.bottom, dc.clip.bottom);
  }
  return v;
}

// Parameters t0 <= t1 of the part of (x0, y0) + t (dx, dy), t in [0, 1], inside the box
// (one pixel of room around it); false when none is.
bool clip_range(double x0, double y0, double dx, double dy, const ras_rect& v, double& t0, double& t1) {
  t0 = 0;
  t1 = 1;
  const double lo[2] = {v.left - 1.0, v.top - 1.0}, hi[2] = {v.right + 1.0, v.bottom + 1.0};
  const double p[2] = {x0, y0}, d[2] = {dx, dy};
  for (int a = 0; a < 2; ++a) {
    // A line parallel to this pair of sides never crosses them, and dividing by its zero component
    // must be avoided: it is either between them for its whole length or out of the box.
    if (d[a] == 0) {
      if (p[a] < lo[a] || p[a] > hi[a]) return false;
      continue;
    }
    // Where the line meets the two sides, as shares of its length. From x = -50 with dx = 100 and
    // sides at -1 and 101 this gives 0.49 and 1.51, so t runs from 0.49 to 1. The swap serves
    // lines that run towards smaller coordinates.
    double ta = (lo[a] - p[a]) / d[a], tb = (hi[a] - p[a]) / d[a];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

// One line of a pen one pixel wide, its end point left out, stepped only over its visible part.
void line1(const ras_dc& dc, const pattern& pat, uint32_t rgb, int x0, int y0, int x1, int y1) {
  const long dx = static_cast<long>(x1) - x0, dy = static_cast<long>(y1) - y0;
  const long steps = std::max(std::labs(dx), std::labs(dy));
  // With the end point left out a line of no length has no pixels, and the divisions by steps
  // below need a nonzero value.
  if (steps == 0) return;
  double t0 = 0, t1 = 1;
  if (!clip_range(x0, y0, static_cast<double>(dx), static_cast<double>(dy), visible(dc), t0, t1)) return;
  // The range is widened by a step at both ends against rounding in t0 and t1. Steps keep counting
  // from the line's true start, so a dash pattern does not shift when the start is clipped away.
  const long s0 = std::max(0L, static_cast<long>(std::floor(t0 * steps)) - 1);
  const long s1 = std::min(steps, static_cast<long>(std::ceil(t1 * steps)) + 1);
  for (long k = s0; k < s1; ++k) {
    if (!pattern_on(pat, k)) continue;
    // The pixel of step k on the line, rounded as the stepping of the device would.
    const long x = x0 + (dx * k + (dx >= 0 ? steps / 2 : -(steps / 2))) / steps;
    // Half of steps is added with the sign of the slope, because integer division truncates
    // towards zero. With steps = 10 and dy = 3, step 2 gives (6 + 5) / 10 = 1; with dy = -3 it
    // gives -1, so both directions round alike.
    const long y = y0 + (dy * k + (dy >= 0 ? steps / 2 : -(steps / 2))) / steps;
    ras_pixel(dc, static_cast<int>(x), static_cast<int>(y), rgb);
  }
}

void line_any(const ras_dc& dc, int style, int width, uint32_t rgb, int x0, int y0, int x1, int y1) {
  // Patterns apply to pens one pixel wide; a wider pen or a style outside 0 to 4 uses entry 0,
  // which is solid.
  const pattern& pat = kPatterns[width <= 1 && style >= 0 && style <= 4 ? style : 0];
  const int w = std::max(1, width);
  const bool across_y = std::labs(static_cast<long>(x1) - x0) >= std::labs(static_cast<long>(y1) - y0);
  for (int k = 0; k < w; ++k) {
    // A wide line is a bundle of one-pixel lines side by side, offset across its longer direction.
    // Width 3 gives offsets -1, 0, 1; width 2 gives 0 and 1, the extra line falling on the larger
    // coordinate.
    const int o = k - (w - 1) / 2;
    if (across_y)
      line1(dc, pat, rgb, x0, y0 + o, x1, y1 + o);
    else
      line1(dc, pat, rgb, x0 + o, y0, x1 + o, y1);
  }
}

// Device points kept well inside the integer range the raster's polygon fill computes with.
ras_point bounded(const ras_point& p) {
  constexpr int kFar = 1 << 24;
  return {std::clamp(p.x, -kFar, kFar), std::clamp(p.y, -kFar, kFar)};
}

}  // namespace

// ---- Recorder -----------------------------------------------------------------------------

void fig_record(fig_recorder* r) { figs().rec = r; }

// The counterpart of device_on() for calls in model millimetres; the two kinds of line are
// switched separately but go into the same list.
bool fig_recording_calls() { return figs().rec && figs().rec->figure_calls && !figs().measuring; }

void fig_rec_call(const char* fmt, ...) {
  if (!fig_recording_calls()) return;
  va_list ap;
  va_start(ap, fmt);
  append(figs().rec->lines, fmt, ap);
  va_end(ap);
}

void fig_rec_dev(const char* fmt, ...) {
  if (!device_on()) return;
  va_list ap;
  va_start(ap, fmt);
  append(figs().rec->lines, fmt, ap);
  va_end(ap);
}

// The recorder's lines are UTF-8 while the figures' texts are CP932, so the text is converted
// before it is quoted.
std::string fig_rec_text(std::string_view cp932) { return "\"" + plat_cp932_to_utf8(cp932) + "\""; }

std::string fig_rec_points(int n, const fig_mpt* p) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += (i ? "-(" : "(") + std::to_string(p[i].x) + "," + std::to_string(p[i].y) + ")";
  return s;
}

std::string fig_rec_joined(const fig_recorder& r) {
  std::string s;
  for (const std::string& l : r.lines) s += l + "\n";
  return s;
}

// ---- Screen -----------------------------------------------------------------------------

uint32_t fig_rgb(fig_colorref c) {
  // Swaps the red and blue bytes for the raster, which takes 0x00RRGGBB: 0x0000FF, red here,
  // becomes 0xFF0000.
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

void scr_dev_line(const ras_dc* dc, int style, int width, fig_colorref colour, int x0, int y0,
                  int x1, int y1) {
  fig_rec_dev("scr line %d %d %06X (%d,%d)-(%d,%d)", style, width, colour, x0, y0, x1, y1);
  if (dc && dc->surf) line_any(*dc, style, width, fig_rgb(colour), x0, y0, x1, y1);
}

void scr_dev_polyline(const ras_dc* dc, int style, int width, fig_colorref colour,
                      const ras_point* p, int n) {
  if (n < 2 || !p) return;
  if (device_on()) {
    std::string pts;
    for (int i = 0; i < n; ++i) pts += (i ? " (" : "(") + std::to_string(p[i].x) + "," + std::to_string(p[i].y) + ")";
    fig_rec_dev("scr polyline %d %d %06X %d %s", style, width, colour, n, pts.c_str());
  }
  if (dc && dc->surf)
    for (int i = 0; i + 1 < n; ++i) line_any(*dc, style, width, fig_rgb(colour), p[i].x, p[i].y, p[i + 1].x, p[i + 1].y);
}

void scr_dev_polygon(const ras_dc* dc, fig_colorref pen, fig_colorref fill, const ras_point* p, int n) {
  if (n < 2 || !p) return;
  if (device_on()) {
    std::string pts;
    for (int i = 0; i < n; ++i) pts += (i ? " (" : "(") + std::to_string(p[i].x) + "," + std::to_string(p[i].y) + ")";
    fig_rec_dev("scr polygon %06X %06X %d %s", pen, fill, n, pts.c_str());
  }
  if (!dc || !dc->surf) return;
  std::vector<ras_point> q(p, p + n);
  for (ras_point& v : q) v = bounded(v);
  ras_dc d = *dc;
  // The raster only fills; the outline is drawn afterwards by line_any on the same bounded points,
  // with the modulo closing it from the last point to the first.
  d.pen_on = false;
  d.brush_on = true;
  d.brush = fig_rgb(fill);
  ras_polygon(d, q.data(), n);
  for (int i = 0; i < n; ++i) {
    const ras_point& a = q[static_cast<size_t>(i)];
    const ras_point& b = q[static_cast<size_t>((i + 1) % n)];
    line_any(*dc, 0, 1, fig_rgb(pen), a.x, a.y, b.x, b.y);
  }
}

void scr_dev_ellipse(const ras_dc* dc, fig_colorref pen, fig_colorref brush, const ras_rect& box) {
  fig_rec_dev("scr ellipse %06X %06X (%d,%d)-(%d,%d)", pen, brush, box.left, box.top, box.right, box.bottom);
  if (!dc || !dc->surf) return;
  // A circle of the figures is a few pixels across; a box beyond the surface is not drawn.
  const ras_rect v = visible(*dc);
  if (box.right <= v.left || box.left >= v.right || box.bottom <= v.top || box.top >= v.bottom) return;
  if (box.right - box.left > 4096 || box.bottom - box.top > 4096) return;
  ras_dc d = *dc;
  d.pen_on = true;
  d.pen = fig_rgb(pen);
  d.brush_on = true;
  d.brush = fig_rgb(brush);
  ras_ellipse(d, box, true);
}

void scr_dev_text(const ras_dc* dc, int x, int y, std::string_view shown, int height, int angle,
                  int weight, fig_colorref text, fig_colorref bk, bool opaque) {
  std::string signless(shown);
  // Done before recording and drawing, so that the recorded text is the one shown.
  text_signless_zero(signless);
  const std::string_view cp932 = signless;
  if (device_on()) fig_rec_dev("scr text %d %d %d (%d,%d) %s", height, angle, weight, x, y, fig_rec_text(cp932).c_str());
  if (!dc || !dc->surf || cp932.empty() || height <= 0) return;
  ras_dc d = *dc;
  d.font = {RAS_GOTHIC, std::max(1, height / 2), height};
  d.text = fig_rgb(text);
  d.bk = fig_rgb(bk);
  d.opaque = opaque;
  const bool bold = weight >= 700;
  if (angle % 360 == 0) {
    // A text wholly outside what may be drawn costs nothing (characters are half the height
    // wide, a bold one a pixel wider).
    const ras_rect v = visible(d);
    // Computed in 64 bits so that a long text or a far x cannot overflow the comparison.
    const int64_t w = static_cast<int64_t>(ras_text_cells(cp932)) * d.font.width + 1;
    if (x >= v.right || y >= v.bottom || x + w <= v.left || y + height <= v.top) return;
    ras_text(d, x, y, cp932);
    if (bold) {
      // Bold is the same text again one pixel to the right. The second pass must be transparent,
      // or its ground would wipe out the first.
      d.opaque = false;
      ras_text(d, x + 1, y, cp932);
    }
    return;
  }
  if (!ras_ink()) return;
  // Turned text: drawn upright on a surface of its own, then each pixel of its box carried to
  // the turned place about (x, y) (inverse mapping, so the turned text has no holes).
  const int w = ras_text_width(d.font, cp932) + (bold ? 1 : 0), h = height;
  if (w <= 0 || w > PLAT_SURFACE_MAX) return;
  plat_surface up;
  // A transparent text needs a ground that can be told from its ink. Inverting all 24 colour bits
  // always gives a different colour, so black text gets a white ground, and pixels of that ground
  // are skipped when copying.
  const uint32_t ground = opaque ? d.bk : (d.text ^ 0xFFFFFF);
  up.resize(w, h, ground);
  ras_dc u;
  u.surf = &up;
  u.font = d.font;
  u.text = d.text;
  u.opaque = false;
  ras_text(u, 0, 0, cp932);
  if (bold) ras_text(u, 1, 0, cp932);
  const double r = angle * 0.017453292519943295, c = std::cos(r), s = std::sin(r);
  // Corners of the turned box: (u, v) -> (x + u c + v s, y - u s + v c).
  double minx = 0, maxx = 0, miny = 0, maxy = 0;
  // The limits may start at 0 because the first corner, the text's origin, is itself at offset (0,
  // 0).
  for (const auto& [pu, pv] : {std::pair{0.0, 0.0}, {1.0 * w, 0.0}, {0.0, 1.0 * h}, {1.0 * w, 1.0 * h}}) {
    const double dx = pu * c + pv * s, dy = -pu * s + pv * c;
    minx = std::min(minx, dx), maxx = std::max(maxx, dx);
    miny = std::min(miny, dy), maxy = std::max(maxy, dy);
  }
  for (int j = static_cast<int>(std::floor(miny)); j <= static_cast<int>(std::ceil(maxy)); ++j)
    for (int i = static_cast<int>(std::floor(minx)); i <= static_cast<int>(std::ceil(maxx)); ++i) {
      const double di = i + 0.5, dj = j + 0.5;
      // The pixel's centre is turned back into the upright text. At 90 degrees offset (0, -1) has
      // its centre at (0.5, -0.5) and reads pixel (0, 0), so the text runs upwards. floor is
      // needed because a cast would pull values just below 0 into the first row or column.
      const int su = static_cast<int>(std::floor(di * c - dj * s));
      const int sv = static_cast<int>(std::floor(di * s + dj * c));
      if (!up.inside(su, sv)) continue;
      const uint32_t px = up.row(sv)[su];
      if (!opaque && px == ground) continue;
      ras_pixel(d, x + i, y + j, px);
    }
}

// ---- Paper ----------------------------------------------------------------------------------

int prt_dev_style(int n) {
  fig_rec_dev("prt style %d", n);
  return fig_line_style(n);
}

int prt_dev_fill(int pattern, int style) {
  fig_rec_dev("prt fill %d %d", pattern, style);
  return fig_fill(pattern, style);
}

int prt_dev_font(double angle, int points) {
  fig_rec_dev("prt font %.1f %d", angle, points);
  return fig_font(angle, 0, points);
}

namespace {
std::string page_pts(int n, const fig_point* p) {
  std::string s;
  char b[64];
  for (int i = 0; i < n; ++i) {
    plat_snprintf(b, sizeof b, "%s(%.2f,%.2f)", i ? " " : "", p[i].x, p[i].y);
    s += b;
  }
  return s;
}
}  // namespace

// The returned state must be handed to prt_measure_end. Pairs cannot be nested: a second begin
// empties the box, and the first end switches measuring off.
fig_measure prt_measure_begin() {
  const prn_state& s = prn();
  fig_measure m{s.fig_font, {s.line_style[0], s.line_style[1], s.line_style[2]}, s.fill_pattern, s.obj_kind};
  figs().measure = fig_paper_box{};
  figs().measuring = true;
  return m;
}

fig_paper_box prt_measure_end(const fig_measure& m) {
  figs().measuring = false;
  prn_state& s = prn();
  s.fig_font = m.font;
  for (int i = 0; i < 3; ++i) s.line_style[i] = m.style[i];
  s.fill_pattern = m.fill;
  s.obj_kind = m.obj;
  return figs().measure;
}

int prt_dev_lines(int n, const fig_point* p) {
  if (measuring()) {
    // Lines count only when there is a segment and line_style[1] is nonzero; a polygon's points
    // are taken whatever the style.
    if (n >= 2 && prn().line_style[1] != 0) measure_points(n, p);
    return 0;
  }
  if (device_on() && p) fig_rec_dev("prt lines %d %s", n, page_pts(n, p).c_str());
  return fig_lines(n, p);
}

int prt_dev_polygon(int n, const fig_point* p) {
  if (measuring()) {
    measure_points(n, p);
    return 0;
  }
  if (device_on() && p) fig_rec_dev("prt polygon %d %s", n, page_pts(n, p).c_str());
  return fig_polygon(n, p);
}

int prt_dev_circle(fig_point c, double r) {
  if (measuring()) {
    // Two opposite corners of the enclosing square are enough to widen the box by the whole
    // circle.
    figs().measure.take(c.x - r, c.y - r);
    figs().measure.take(c.x + r, c.y + r);
    return 0;
  }
  fig_rec_dev("prt circle (%.2f,%.2f) %.2f", c.x, c.y, r);
  return fig_circle(c, r);
}

std::array<fig_point, 4> prt_text_cells(fig_point p, std::string_view cp932) {
  const prn_state& s = prn();
  // The font height is in tenths of a millimetre and its sign does not matter; a cell is half as
  // wide as high. Height -30 with 4 cells gives em = 3 and w = 6, so upright text at (10, 50)
  // covers (10, 50) to (16, 47): p is its upper left corner.
  const double em = std::abs(s.fig_font.height) / 10.0, w = ras_text_cells(cp932) * em / 2;
  // The escapement is in tenths of a degree. At 900 dir becomes (0, 1) and down (1, 0), so the
  // text climbs the page and its lower edge lies to the right.
  const double a = -s.fig_font.escapement / 10.0 * 0.017453292519943295;
  const fig_point dir{std::cos(a), -std::sin(a)}, down{-std::sin(a), -std::cos(a)};
  return {p, fig_point{p.x + w * dir.x, p.y + w * dir.y},
          fig_point{p.x + w * dir.x + em * down.x, p.y + w * dir.y + em * down.y},
          fig_point{p.x + em * down.x, p.y + em * down.y}};
}

fig_paper_box prt_text_box(fig_point p, std::string_view cp932) {
  fig_paper_box b;
  // The box is parallel to the page axes, so for slanted text it is larger than the cells
  // themselves.
  for (const fig_point& q : prt_text_cells(p, cp932)) b.take(q.x, q.y);
  return b;
}

int prt_dev_text(fig_point p, std::string_view text) {
  // A number that prints as zero prints without its sign.
  std::string signless(text);
  text_signless_zero(signless);
  const std::string_view cp932 = signless;
  if (device_on()) fig_rec_dev("prt text (%.2f,%.2f) %s", p.x, p.y, fig_rec_text(cp932).c_str());
  const prn_state& s = prn();
  if (measuring()) {
    if (!cp932.empty()) measure_points(4, prt_text_cells(p, cp932).data());
    return 0;
  }
  if (s.doc && !cp932.empty()) {
    // The printer draws text on an opaque white ground: the text's cells are cleared first.
    const std::array<fig_point, 4> box = prt_text_cells(p, cp932);
    // Copied before fig_fill(0, 0) replaces them, as s refers to the live print state; the
    // caller's fill is set again once the ground is cleared. The clearing has to come before
    // fig_text, or it would cover the characters.
    const int pattern = s.fill_pattern, style = s.line_style[2];
    fig_fill(0, 0);
    fig_polygon(4, box.data());
    fig_fill(pattern, style);
  }
  return fig_text(p, std::string(cp932));
}

int prt_dev_spline(int n, const fig_point* p) {
  if (measuring()) {
    // A spline is measured by its given points, under the same line style condition as
    // prt_dev_lines.
    if (prn().line_style[1] != 0) measure_points(n, p);
    return 0;
  }
  if (device_on() && p) fig_rec_dev("prt spline %d %s", n, page_pts(n, p).c_str());
  return fig_spline(n, p);
}
