// Raster drawing on a pixel surface with the semantics of the original graphics device:
// aliased one-pixel pens, solid brushes, copy or XOR raster operation, winding polygon fill,
// one rectangular clip region, opaque or transparent text background.
//
// Coordinates are device pixels, y downward from the top of the surface. Pixels and colours
// are 0x00RRGGBB. Rectangles exclude their right and bottom edges, as on the device; a line
// excludes its end point, so a polyline draws each vertex once (an XOR figure drawn twice
// restores the surface bit for bit).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/plat_font.h"
#include "platform/plat_surface.h"

enum ras_rop { RAS_COPY, RAS_XOR };

struct ras_rect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom excluded
};

struct ras_point {
  int x = 0, y = 0;
};

struct ras_font {
  ras_face face = RAS_GOTHIC;
  int width = 8;    // pixel width of a half-width character cell (fixed faces)
  int height = 16;  // pixel height of a cell (the em of the proportional faces)
};

// The state a drawing call prepares before it draws. The default matches a fresh device
// context: black one-pixel pen, white brush, copy mode, no clipping, opaque white text
// background, black text.
struct ras_dc {
  plat_surface* surf = nullptr;
  ras_rop rop = RAS_COPY;
  bool clip_on = false;
  ras_rect clip;
  bool pen_on = true;
  uint32_t pen = 0x000000;
  bool brush_on = true;
  uint32_t brush = 0xFFFFFF;
  bool opaque = true;
  uint32_t bk = 0xFFFFFF;
  uint32_t text = 0x000000;
  ras_font font;
};

// One pixel through the raster operation and the clip region (nothing outside the surface).
void ras_pixel(const ras_dc& dc, int x, int y, uint32_t color);
// Horizontal run [x0, x1) on row y in the given colour.
void ras_span(const ras_dc& dc, int x0, int x1, int y, uint32_t color);

// Line with the pen from (x0, y0) up to but excluding (x1, y1).
void ras_line(const ras_dc& dc, int x0, int y0, int x1, int y1);
// The pixels of that line in order, each handed to plot(x, y) once (Bresenham; the end point
// is not among them).
template <class F>
void ras_line_walk(int x0, int y0, int x1, int y1, F&& plot) {
  long dx = x1 > x0 ? static_cast<long>(x1) - x0 : static_cast<long>(x0) - x1;
  long dy = -(y1 > y0 ? static_cast<long>(y1) - y0 : static_cast<long>(y0) - y1);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  long err = dx + dy;
  int x = x0, y = y0;
  while (x != x1 || y != y1) {
    plot(x, y);
    long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}
// Connected line through n points; closed adds the segment from the last point to the first.
void ras_polyline(const ras_dc& dc, const ras_point* pts, int n, bool closed = false);
// Polygon: interior filled with the brush (winding rule, pixel centres), then the closed
// outline with the pen.
void ras_polygon(const ras_dc& dc, const ras_point* pts, int n);
// Rectangle in the box [left, right) x [top, bottom): brush interior, pen outline.
void ras_rectangle(const ras_dc& dc, const ras_rect& box);
// Ellipse inscribed in the box: outline with the pen; with fill the interior with the brush.
void ras_ellipse(const ras_dc& dc, const ras_rect& box, bool fill);
// The pixels of the ellipse inscribed in a w x h box, as ras_ellipse draws them: row j of the
// box covers columns xl[j] .. xr[j] (inclusive), and outline[j * w + i] is 1 for the pixels of
// the outline. Empty for a box without pixels.
struct ras_ellipse_shape {
  int w = 0, h = 0;
  std::vector<int> xl, xr;
  std::vector<uint8_t> outline;
};
ras_ellipse_shape ras_ellipse_geometry(int w, int h);
// The interior of a polygon as runs of pixel centres: span(y, x0, x1) for the columns
// [x0, x1) of row y, rows from top to bottom - 1 only. Winding rule, or alternate (even-odd)
// when winding is false.
void ras_polygon_spans(const ras_point* pts, int n, int top, int bottom, bool winding,
                       const std::function<void(int y, int x0, int x1)>& span);
// Solid fill of a rectangle in the given colour through the raster operation and clip.
void ras_fill(const ras_dc& dc, const ras_rect& box, uint32_t color);
// One-pixel 3-D edge just inside the box: top and left lines in top_left, bottom and right
// lines in bottom_right (the pen of dc is not used).
void ras_frame3d(const ras_dc& dc, const ras_rect& box, uint32_t top_left, uint32_t bottom_right);

// Colours of the controls' look, shared by the dialogs and the popups drawn like them.
namespace ras_look {
constexpr uint32_t kFace = 0xF0F0F0, kShadow = 0xA0A0A0, kDark = 0x404040, kWhite = 0xFFFFFF,
                   kText = 0x000000, kSelect = 0x0078D7;
}

// Copy w x h pixels of src from (sx, sy) to (dx, dy) of dc's surface through dc's raster
// operation and clip region; source pixels outside src read as black.
void ras_blit(const ras_dc& dc, int dx, int dy, const plat_surface& src, int sx, int sy, int w,
              int h);
// Copy the whole of src into the destination box, scaled by nearest pixel.
void ras_stretch(const ras_dc& dc, const ras_rect& dst, const plat_surface& src);

// Number of cells CP932 text takes: one per single-byte character, two per double-byte one.
int ras_text_cells(std::string_view cp932);
// Pixel width of CP932 text in a font: its cells for a fixed face, the sum of the characters'
// advances for a proportional one.
int ras_text_width(const ras_font& font, std::string_view cp932);
// Draw CP932 text with its top-left corner at (x, y) in dc's font, text colour and
// background mode; in a fixed face every character sits in its own cells (font width x height
// each), in a proportional one it takes its advance (ras_text_width). Returns the width drawn
// in pixels.
int ras_text(const ras_dc& dc, int x, int y, std::string_view cp932);

// Ink: whether drawing reaches the pixels (on by default). A headless run whose pixels nobody
// sees (no snapshot, no copy of a drawing to the clipboard) turns it off at its start: every
// drawing routine then returns without touching a surface, and text is measured without its
// glyphs being drawn, so positions and widths stay the same and no glyph is ever rendered.
void ras_set_ink(bool on);
bool ras_ink();
// Raster state back to its start: ink on, the glyph cache emptied.
void ras_reset();

// Read a PNG file (host path) into a surface, e.g. to compare a snapshot; false when it cannot
// be read. Writing is plat_save_png (platform/plat_png.h).
bool ras_load_png(const std::string& host_path, plat_surface& out);
