/*
 * Maps model points to device pixels through the view state in figs().scr and draws lines, labels,
 * a curve, circles, polygons and texts with them. scr_to_dev is the one mapping; the line and
 * curve functions send their points through it, draw when the pass is FIG_PAINT, and then hand the
 * same device points to grow in either pass. The circle and text functions neither look at the
 * pass nor touch the extent, so their callers decide when to call them. The view state and the
 * current item are read anew on each call and must be set beforehand.
 */
#include "viewer/figures/fig_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "viewer/core/ctx.h"
#include "viewer/figures/fig_device.h"
#include "viewer/figures/fig_geom.h"
#include "viewer/print/figure.h"

namespace {

// Clamps before narrowing, since a plain cast of a 64-bit value could wrap to the other side of
// the window: 5000000000 becomes 1073741824 (2^30).
int32_t to_int32(int64_t v) {
  // Far points stay far but within what the devices compute with.
  constexpr int64_t kFar = 1 << 30;
  return static_cast<int32_t>(std::clamp<int64_t>(v, -kFar, kFar));
}

// Only ever raises the extent, so the order of calls does not matter. A margin of three character
// cells is added: x = 100 with cw = 8 asks for a width of 124. dy adds to the height alone.
void grow(int x, int y, int dy) {
  page_figure& f = fig_item_view();
  const fig_screen_view& v = figs().scr;
  f.ext_w = std::max<int32_t>(f.ext_w, to_int32(static_cast<int64_t>(x) + 3 * v.cw));
  f.ext_h = std::max<int32_t>(f.ext_h, to_int32(static_cast<int64_t>(y) + 3 * v.ch + dy));
}

// Turns counter-clockwise: winding number of the point about the closed polygon.
bool inside_polygon(double x, double y, int n, const ras_point* p) {
  int wind = 0;
  for (int i = 0; i < n; ++i) {
    const ras_point& a = p[i];
    const ras_point& b = p[(i + 1) % n];
    // Positive when the point lies left of a-b. For the square (0,0) (10,0) (10,10) (0,10) and the
    // point (5,5), the edge at x = 10 gives 50 and counts +1, the edge at x = 0 runs down with 50
    // and does not count, so wind ends at 1.
    const double cross = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
    // An edge owns its lower end but not its upper one, so a corner exactly at the point's level
    // is not counted twice, and level edges never count.
    if (a.y <= y) {
      if (b.y > y && cross > 0) ++wind;
    } else if (b.y <= y && cross < 0) {
      --wind;
    }
  }
  return wind != 0;
}

// Takes the writes made while no item is current; it is shared and never reset, so its contents
// mean nothing.
page_figure g_spare_view;

}  // namespace

page_figure& fig_item_view() {
  const int i = figs().item;
  if (i < 0 || i >= VIEW_ITEMS) return g_spare_view;
  return view().pages[static_cast<size_t>(i)].fig;
}

int scr_to_dev(int n, const fig_mpt* model, ras_point* dev) {
  const fig_screen_view& v = figs().scr;
  // A zero scale, as in a view not yet set up, would divide by zero.
  const int64_t s = v.s != 0 ? v.s : 1;
  for (int i = 0; i < n; ++i) {
    // Multiplying first keeps the fraction until the end: x = 7, cw = 8, s = 100 gives 112 / 100 =
    // 1 pixel, where dividing first would give 0.
    const int64_t x = v.ox + 25 + (2 * static_cast<int64_t>(model[i].x) * v.cw) / s;
    // Model y grows upward and device y downward, hence the subtraction from ymax.
    const int64_t y = v.oy + ((static_cast<int64_t>(v.ymax) - (static_cast<int64_t>(model[i].y) + v.y_extra)) * v.ch) / s;
    dev[i] = {to_int32(x), to_int32(y)};
  }
  return n;
}

ras_point scr_point(const fig_mpt& m) {
  ras_point d;
  scr_to_dev(1, &m, &d);
  return d;
}

int32_t scr_scale_len(int32_t len) {
  const fig_screen_view& v = figs().scr;
  const int64_t s = v.s != 0 ? v.s : 1;
  // With ch = 16 and s = 64, len = 200 is 50 pixels, more than 32, and the result is 32 / 0.25 =
  // 128; len = 128 is exactly 32 pixels and gives 0.
  if (static_cast<int64_t>(len) * v.ch / s > 2 * v.ch) {
    const double per = static_cast<double>(v.ch) / static_cast<double>(s);
    if (per == 0) return 0;
    return static_cast<int32_t>(2.0 * v.ch / per);
  }
  return 0;
}

void scr_line(const ras_dc* dc, const fig_mpt* pts, int pass, int style, int width, fig_colorref colour) {
  if (fig_recording_calls()) fig_rec_call("fig scr_line %d %s %d %d %06X", pass, fig_rec_points(2, pts).c_str(), style, width, colour);
  ras_point d[2];
  scr_to_dev(2, pts, d);
  if (pass == FIG_PAINT) scr_dev_line(dc, style, width, colour, d[0].x, d[0].y, d[1].x, d[1].y);
  // Outside the pass test, so that measuring and painting arrive at the same extent.
  for (const ras_point& p : d) grow(p.x, p.y, 2 * figs().scr.cw);
}

void scr_mid_label(int pass, const ras_dc* dc, const fig_mpt* pts, std::string_view text, int style, int width) {
  (void)style;
  (void)width;
  // Returns before the recording, so an empty text or a measure pass leaves no call in the record.
  if (pass != FIG_PAINT || text.empty()) return;
  if (fig_recording_calls()) fig_rec_call("fig scr_mid_label %s %s", fig_rec_points(2, pts).c_str(), fig_rec_text(text).c_str());
  ras_point d[2];
  scr_to_dev(2, pts, d);
  // Two clamped coordinates can add up to 2^31, one more than 32 bits hold, so the sum is taken in
  // 64 bits.
  const int64_t mx = (static_cast<int64_t>(d[0].x) + d[1].x) / 2, my = (static_cast<int64_t>(d[0].y) + d[1].y) / 2 - 6;
  scr_text(dc, 1, to_int32(mx), to_int32(my), text, 10);
}

void scr_line_label(int pass, const ras_dc* dc, const fig_mpt* pts, std::string_view text, int style, int width) {
  if (fig_recording_calls()) fig_rec_call("fig scr_line_label %d %s %s %d %d", pass, fig_rec_points(2, pts).c_str(), fig_rec_text(text).c_str(), style, width);
  // Called in every pass because the line is what grows the extent; the label adds nothing to it.
  scr_line(dc, pts, pass, style, width, figs().fg);
  scr_mid_label(pass, dc, pts, text, style, width);
}

void scr_spline(const ras_dc* dc, const fig_mpt* pts, int pass, int style, int width, fig_colorref colour) {
  if (fig_recording_calls()) fig_rec_call("fig scr_spline %d %s %d %d %06X", pass, fig_rec_points(3, pts).c_str(), style, width, colour);
  ras_point d[3];
  scr_to_dev(3, pts, d);
  if (pass == FIG_PAINT) {
    // The curve is y(x): its points in ascending x, so that every sample falls in the piece
    // it belongs to whichever way the caller gave them.
    std::array<ras_point, 3> p{d[0], d[1], d[2]};
    std::stable_sort(p.begin(), p.end(), [](const ras_point& a, const ras_point& b) { return a.x < b.x; });
    double xs[3], ys[3], zs[3];
    for (int i = 0; i < 3; ++i) xs[i] = p[static_cast<size_t>(i)].x, ys[i] = p[static_cast<size_t>(i)].y;
    std::vector<ras_point> s;
    if (spline_coef(xs, ys, zs, 3) == 0) {
      const double step = (xs[2] - xs[0]) / 60.0;
      s.resize(61);
      // Stops at sample 59; the last of the 61 places is filled from p[2] below, so that rounding
      // cannot pull the curve off its end point.
      for (int i = 0; i < 60; ++i) {
        const double t = xs[0] + i * step;
        s[static_cast<size_t>(i)] = {static_cast<int>(t), static_cast<int>(spline_value(t, xs, ys, zs, 3))};
      }
      s.front() = p[0];
      s.back() = p[2];
    } else {
      // Points one above the other have no curve y(x): they are joined straight.
      s.assign(p.begin(), p.end());
    }
    scr_dev_polyline(dc, style, width, colour, s.data(), static_cast<int>(s.size()));
  }
  for (const ras_point& q : d) grow(q.x, q.y, 5);
}

void scr_circle(const ras_dc* dc, int x, int y, int r, fig_colorref pen, fig_colorref brush) {
  scr_dev_ellipse(dc, pen, brush, {x - r, y - r, x + r, y + r});
}

int scr_polygon(int pass, const ras_dc* dc, int n, const ras_point* dev, fig_colorref fill, int clip,
                const int32_t* rect) {
  if (n < 1 || !dev) return 0;
  if (pass == FIG_PAINT) {
    // Without a rectangle the clip request is ignored and the polygon is drawn whole.
    if (clip == 1 && rect) {
      const double r[4] = {static_cast<double>(rect[0]), static_cast<double>(rect[1]),
                           static_cast<double>(rect[2]), static_cast<double>(rect[3])};
      bool reaches = false;
      for (int i = 0; i < n && !reaches; ++i) {
        // Copies, because seg_clip moves the points it is given and dev is still needed for
        // drawing.
        pt2d p{static_cast<double>(dev[i].x), static_cast<double>(dev[i].y)};
        pt2d q{static_cast<double>(dev[(i + 1) % n].x), static_cast<double>(dev[(i + 1) % n].y)};
        reaches = seg_clip(r, p, q) == 0;
      }
      // A polygon around the whole rectangle has no edge in it and still covers it.
      if (!reaches && !inside_polygon((r[0] + r[2]) / 2, (r[1] + r[3]) / 2, n, dev)) return -1;
    }
    scr_dev_polygon(dc, figs().fg, fill, dev, n);
  }
  // The measure pass skips the clip test, so there even a polygon outside the rectangle counts
  // towards the extent.
  for (int i = 0; i < n; ++i) grow(dev[i].x, dev[i].y, 5);
  return 0;
}

int seg_clip(const double* rect, pt2d& p, pt2d& q) {
  const double x0 = rect[0], y0 = rect[1], x1 = rect[2], y1 = rect[3];
  auto in = [&](const pt2d& a) { return a.x >= x0 && a.x <= x1 && a.y >= y0 && a.y <= y1; };
  if (in(p) && in(q)) return 0;
  const pt2d sides[4][2] = {{{x0, y0}, {x0, y1}}, {{x0, y0}, {x1, y0}}, {{x1, y0}, {x1, y1}}, {{x0, y1}, {x1, y1}}};
  bool crossed = false;
  // p and q change as the sides are taken, so later sides meet the shortened segment. For the
  // rectangle 0..10 and p = (-5,5), q = (15,5), the left side moves p to (0,5), and the right
  // side, finding p inside, moves q to (10,5).
  for (const auto& side : sides) {
    pt2d c{};
    if (line_cross(p, q, side[0], side[1], c) != 0) continue;
    crossed = true;
    if (!in(p))
      p = c;
    else if (!in(q))
      q = c;
  }
  return crossed ? 0 : 1;
}

// Counts bytes, so a two-byte character takes two half-height widths. Only the space character is
// cut; a text of spaces gives 0.
int text_trim_len(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return static_cast<int>(n);
}

void scr_text(const ras_dc* dc, int align, int x, int y, std::string_view text, int h) {
  const int w = h / 2;
  const fig_ctx& f = figs();
  if (align == 0) {
    scr_dev_text(dc, x, y, text, h, 0, 0, f.fg, f.bg, true);
  } else if (align == 1 || align == 2) {
    const int n = text_trim_len(text);
    // For "AB  " with h = 10 and x = 100, n is 2 and w is 5: centred it starts at 95, ending at x
    // it starts at 90.
    const int at = align == 1 ? x - (n * w) / 2 : x - n * w;
    scr_dev_text(dc, at, y, text.substr(0, static_cast<size_t>(n)), h, 0, 0, f.fg, f.bg, true);
  }
}

void scr_text_rot(const ras_dc* dc, int align, int x, int y, std::string_view text, int h, int angle,
                  int weight) {
  const int w = h / 2;
  const fig_ctx& f = figs();
  // Weights above 9 are cut to 900; there is no lower limit here.
  const int wt = 100 * std::min(weight, 9);
  // Turned texts never stand upside down.
  angle = static_cast<int>(std::lround(fig_label_angle_of(angle)));
  if (align == 0) {
    scr_dev_text(dc, x, y, text, h, angle, wt, f.fg, f.bg, true);
  } else if (align == 1 || align == 2) {
    const int n = text_trim_len(text);
    const std::string_view t = text.substr(0, static_cast<size_t>(n));
    // The start moves down the page, not sideways, because a text turned upright reads upward:
    // four bytes at h = 10 start 10 pixels below y and centre on it.
    if (align == 1)
      scr_dev_text(dc, x, y + (n * w) / 2, t, h, angle, wt, f.fg, f.bg, true);
    else
      scr_dev_text(dc, x - n * w, y, t, h, angle, wt, f.fg, f.bg, true);
  }
}
