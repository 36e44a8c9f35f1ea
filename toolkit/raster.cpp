/*
 * Draws lines, polygons, rectangles, ellipses and image copies on a surface by reducing each to
 * single pixels or horizontal runs. Shapes end in ras_pixel or ras_span, while the copies write
 * their rows directly; either way clipping comes first and put then applies the raster operation.
 * Polygon and ellipse geometry is worked out without a surface, so it can be used apart from
 * drawing. The drawing routines share one ink switch and leave the pixels alone while it is off.
 */
#include "toolkit/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Reads dc.surf without a null test, so the caller must have made one.
bool clipped_out(const ras_dc& dc, int x, int y) {
  if (!dc.surf->inside(x, y)) return true;
  if (dc.clip_on && (x < dc.clip.left || x >= dc.clip.right || y < dc.clip.top ||
                     y >= dc.clip.bottom))
    return true;
  return false;
}

// XOR with the same colour twice gives the old pixel back: 0xFFFFFF with 0x0000FF becomes
// 0xFFFF00, then 0xFFFFFF again. The mask keeps the top byte zero.
inline void put(uint32_t& p, uint32_t c, ras_rop rop) {
  if (rop == RAS_XOR)
    p = (p ^ c) & 0x00FFFFFFu;
  else
    p = c & 0x00FFFFFFu;
}

// Rows [top, bottom) and columns [left, right) that may be touched: surface and clip.
ras_rect visible(const ras_dc& dc) {
  // The clip can only shrink the surface's box. Where the two do not meet the result is inverted
  // (clip 50 to 60 on a surface 40 wide gives left 50, right 40), and callers' range tests then
  // accept nothing.
  ras_rect r{0, 0, dc.surf->width, dc.surf->height};
  if (dc.clip_on) {
    r.left = std::max(r.left, dc.clip.left);
    r.top = std::max(r.top, dc.clip.top);
    r.right = std::min(r.right, dc.clip.right);
    r.bottom = std::min(r.bottom, dc.clip.bottom);
  }
  return r;
}

bool g_ink = true;  // the raster's one piece of state besides the glyph cache (ras_reset)

}  // namespace

void ras_set_ink(bool on) { g_ink = on; }
bool ras_ink() { return g_ink; }

void ras_pixel(const ras_dc& dc, int x, int y, uint32_t color) {
  if (!dc.surf || !g_ink || clipped_out(dc, x, y)) return;
  put(dc.surf->row(y)[x], color, dc.rop);
}

void ras_span(const ras_dc& dc, int x0, int x1, int y, uint32_t color) {
  if (!dc.surf || !g_ink) return;
  ras_rect v = visible(dc);
  // Tested before row(y) is taken, so no row outside the surface is addressed.
  if (y < v.top || y >= v.bottom) return;
  x0 = std::max(x0, v.left);
  x1 = std::min(x1, v.right);
  uint32_t* row = dc.surf->row(y);
  for (int x = x0; x < x1; ++x) put(row[x], color, dc.rop);
}

void ras_line(const ras_dc& dc, int x0, int y0, int x1, int y1) {
  if (!dc.surf || !g_ink || !dc.pen_on) return;
  // Clipping is done per pixel and the walk itself is not shortened, so a partly hidden line keeps
  // exactly the pixels it would have in full view.
  ras_line_walk(x0, y0, x1, y1, [&](int x, int y) { ras_pixel(dc, x, y, dc.pen); });
}

void ras_polyline(const ras_dc& dc, const ras_point* pts, int n, bool closed) {
  if (n < 2 || !g_ink) return;
  for (int i = 0; i + 1 < n; ++i) ras_line(dc, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y);
  if (closed) ras_line(dc, pts[n - 1].x, pts[n - 1].y, pts[0].x, pts[0].y);
}

// For each row, collects where the edges cross the line through the pixel centres, sorts the
// crossings by x and reports the stretches between neighbours that count as inside.
void ras_polygon_spans(const ras_point* pts, int n, int top, int bottom, bool winding,
                       const std::function<void(int y, int x0, int x1)>& span) {
  if (n < 3) return;
  int ymin = pts[0].y, ymax = pts[0].y;
  for (int i = 1; i < n; ++i) {
    ymin = std::min(ymin, pts[i].y);
    ymax = std::max(ymax, pts[i].y);
  }
  ymin = std::max(ymin, top);
  ymax = std::min(ymax, bottom);
  struct cross {
    double x;
    int dir;
  };
  std::vector<cross> xs;
  for (int y = ymin; y < ymax; ++y) {
    double yc = y + 0.5;  // sample at pixel centres
    xs.clear();
    for (int i = 0; i < n; ++i) {
      const ras_point& a = pts[i];
      const ras_point& b = pts[(i + 1) % n];
      // A horizontal edge cannot cross a centre line, and its zero height would divide by zero
      // below.
      if (a.y == b.y) continue;
      bool up = a.y < b.y;
      double ya = up ? a.y : b.y, yb = up ? b.y : a.y;
      if (yc < ya || yc >= yb) continue;
      double t = (yc - a.y) / static_cast<double>(b.y - a.y);
      // Direction is 1 for an edge running towards larger y and -1 for the opposite; only the
      // winding rule uses it.
      xs.push_back({a.x + t * (b.x - a.x), up ? 1 : -1});
    }
    std::sort(xs.begin(), xs.end(), [](const cross& p, const cross& q) { return p.x < q.x; });
    int wind = 0;
    for (size_t k = 0; k + 1 < xs.size(); ++k) {
      // Two nested squares drawn in the same direction count 1, 2, 1 by winding, so all is filled;
      // even-odd counts 1, 2, 3 and leaves the middle open.
      wind += winding ? xs[k].dir : 1;
      if (winding ? wind == 0 : (wind & 1) == 0) continue;
      // Pixels whose centre lies in [xs[k], xs[k+1]).
      int x0 = static_cast<int>(std::ceil(xs[k].x - 0.5));
      // Crossings at 2.5 and 5.25 give columns 2 to 4. Adjacent runs round their common crossing
      // alike, so no pixel is reported twice, which matters under XOR.
      int x1 = static_cast<int>(std::ceil(xs[k + 1].x - 0.5));
      if (x1 > x0) span(y, x0, x1);
    }
  }
}

void ras_polygon(const ras_dc& dc, const ras_point* pts, int n) {
  if (!dc.surf || !g_ink || n < 2) return;
  if (dc.brush_on && n >= 3) {
    ras_rect v = visible(dc);
    // Only visible rows are computed; columns are clipped later by ras_span.
    ras_polygon_spans(pts, n, v.top, v.bottom, true,
                      [&](int y, int x0, int x1) { ras_span(dc, x0, x1, y, dc.brush); });
  }
  ras_polyline(dc, pts, n, true);
}

void ras_frame3d(const ras_dc& dc, const ras_rect& r, uint32_t top_left, uint32_t bottom_right) {
  if (!g_ink) return;
  ras_dc d = dc;
  d.pen = top_left;
  ras_line(d, r.left, r.bottom - 1, r.left, r.top);
  ras_line(d, r.left, r.top, r.right - 1, r.top);
  d.pen = bottom_right;
  ras_line(d, r.right - 1, r.top, r.right - 1, r.bottom - 1);
  // Ends at left - 1 so that the bottom left pixel is included; in copy mode that corner therefore
  // takes bottom_right, as does the top right one.
  ras_line(d, r.right - 1, r.bottom - 1, r.left - 1, r.bottom - 1);
}

void ras_rectangle(const ras_dc& dc, const ras_rect& b) {
  if (!dc.surf || !g_ink || b.right <= b.left || b.bottom <= b.top) return;
  // The interior is inset by one pixel on each side whether or not the pen is on.
  if (dc.brush_on)
    for (int y = b.top + 1; y < b.bottom - 1; ++y) ras_span(dc, b.left + 1, b.right - 1, y, dc.brush);
  if (dc.pen_on) {
    ras_point p[4] = {{b.left, b.top}, {b.right - 1, b.top}, {b.right - 1, b.bottom - 1},
                      {b.left, b.bottom - 1}};
    // In a box one pixel thick the closed outline would run out and back over the same pixels, and
    // XOR would cancel them; runs touch each pixel once.
    if (b.right - b.left == 1 || b.bottom - b.top == 1) {
      for (int y = b.top; y < b.bottom; ++y) ras_span(dc, b.left, b.right, y, dc.pen);
    } else {
      ras_polyline(dc, p, 4, true);
    }
  }
}

// The radii are half of w - 1 and h - 1, so the curve reaches the centres of the outermost pixels.
// In a 5 x 5 box both are 2: row 0 covers column 2 only, and row 1 has dx of about 1.73, so xl is
// 0 and xr is 4.
ras_ellipse_shape ras_ellipse_geometry(int w, int h) {
  ras_ellipse_shape e;
  if (w <= 0 || h <= 0) return e;
  e.w = w;
  e.h = h;
  double a = (w - 1) / 2.0, bb = (h - 1) / 2.0;
  // Horizontal extent of every row (from the row's distance to the centre).
  e.xl.resize(static_cast<size_t>(h));
  e.xr.resize(static_cast<size_t>(h));
  for (int j = 0; j < h; ++j) {
    double dy = j - bb;
    // A box one pixel high has bb of 0 and takes the full width instead of dividing by it; max
    // keeps rounding from giving sqrt a negative value.
    double dx = bb > 0 ? a * std::sqrt(std::max(0.0, 1.0 - (dy / bb) * (dy / bb))) : a;
    e.xl[static_cast<size_t>(j)] = static_cast<int>(std::lround(a - dx));
    e.xr[static_cast<size_t>(j)] = w - 1 - e.xl[static_cast<size_t>(j)];  // mirrored: symmetric
  }
  // Outline: the row extents joined by the column extents, each pixel once.
  e.outline.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  for (int j = 0; j < h; ++j) {
    e.outline[static_cast<size_t>(j) * w + e.xl[static_cast<size_t>(j)]] = 1;
    e.outline[static_cast<size_t>(j) * w + e.xr[static_cast<size_t>(j)]] = 1;
  }
  // Row extents alone leave gaps where the curve is flat: in the 5 x 5 box, columns 1 and 3 of row
  // 0 are marked only here.
  for (int i = 0; i < w; ++i) {
    double dx = i - a;
    double dy = a > 0 ? bb * std::sqrt(std::max(0.0, 1.0 - (dx / a) * (dx / a))) : bb;
    int yt = static_cast<int>(std::lround(bb - dy)), yb = h - 1 - yt;
    e.outline[static_cast<size_t>(yt) * w + i] = 1;
    e.outline[static_cast<size_t>(yb) * w + i] = 1;
  }
  return e;
}

void ras_ellipse(const ras_dc& dc, const ras_rect& b, bool fill) {
  if (!dc.surf || !g_ink) return;
  const ras_ellipse_shape e = ras_ellipse_geometry(b.right - b.left, b.bottom - b.top);
  if (e.w == 0) return;
  // The extents are inclusive, hence the + 1 for ras_span. Outline pixels inside a run get the
  // brush first and then the pen, so under XOR the two colours combine.
  if (fill && dc.brush_on)
    for (int j = 0; j < e.h; ++j)
      ras_span(dc, b.left + e.xl[static_cast<size_t>(j)], b.left + e.xr[static_cast<size_t>(j)] + 1,
               b.top + j, dc.brush);
  if (!dc.pen_on) return;
  for (int j = 0; j < e.h; ++j)
    for (int i = 0; i < e.w; ++i)
      if (e.outline[static_cast<size_t>(j) * e.w + i]) ras_pixel(dc, b.left + i, b.top + j, dc.pen);
}

void ras_fill(const ras_dc& dc, const ras_rect& b, uint32_t color) {
  if (!g_ink) return;
  for (int y = b.top; y < b.bottom; ++y) ras_span(dc, b.left, b.right, y, color);
}

void ras_blit(const ras_dc& dc, int dx, int dy, const plat_surface& src, int sx, int sy, int w,
              int h) {
  if (!dc.surf || !g_ink) return;
  ras_rect v = visible(dc);
  for (int j = 0; j < h; ++j) {
    int y = dy + j;
    if (y < v.top || y >= v.bottom) continue;
    uint32_t* row = dc.surf->row(y);
    for (int i = 0; i < w; ++i) {
      int x = dx + i;
      if (x < v.left || x >= v.right) continue;
      // Source and destination advance together, so clipped columns do not shift the picture: with
      // dx = -3, surface column 0 shows source column sx + 3. The 0 read outside src paints black
      // in copy mode and changes nothing under XOR.
      int ux = sx + i, uy = sy + j;
      uint32_t c = src.inside(ux, uy) ? src.px[static_cast<size_t>(uy) * src.width + ux] : 0;
      put(row[x], c, dc.rop);
    }
  }
}

void ras_stretch(const ras_dc& dc, const ras_rect& d, const plat_surface& src) {
  if (!dc.surf || !g_ink || src.width <= 0 || src.height <= 0) return;
  int w = d.right - d.left, h = d.bottom - d.top;
  if (w <= 0 || h <= 0) return;
  ras_rect v = visible(dc);
  for (int j = 0; j < h; ++j) {
    int y = d.top + j;
    if (y < v.top || y >= v.bottom) continue;
    // With j below h the quotient stays below src.height, so no bounds test is needed. Four rows
    // stretched to eight read 0, 0, 1, 1 and so on; shrunk to two they read 0 and 2. The 64-bit
    // product avoids overflow.
    int uy = static_cast<int>(static_cast<int64_t>(j) * src.height / h);
    uint32_t* row = dc.surf->row(y);
    for (int i = 0; i < w; ++i) {
      int x = d.left + i;
      if (x < v.left || x >= v.right) continue;
      int ux = static_cast<int>(static_cast<int64_t>(i) * src.width / w);
      put(row[x], src.px[static_cast<size_t>(uy) * src.width + ux], dc.rop);
    }
  }
}
