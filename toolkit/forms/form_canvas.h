// Canvases and bitmaps of the form host (toolkit/forms/form.h): what the form programs draw on.
//
// A canvas draws on a pixel surface in integer pixels without antialiasing, with the rules of
// the original graphics device: a one-pixel line leaves out its end point, rectangles and
// ellipses leave out their right and bottom edges, polygons fill by the alternate rule. The pen
// (colour, width, solid or dash, copy or XOR mode) draws lines and outlines, the brush (solid
// or clear) fills interiors; the pen's mode applies to both. Each pixel of one figure is
// combined with the surface once, by our own pass over the figure's pixels, so that a figure
// drawn twice in XOR mode gives the surface back byte for byte (a wide pen included). Filled
// rectangles and text always copy; text is CP932, drawn in the font's face ("ＭＳ ゴシック" in
// IPA Gothic, "ＭＳ Ｐゴシック" in IPA PGothic; a fixed pitch asks for the fixed face), opaque on
// the brush colour unless the brush is clear. Rectangle copies between canvases copy or XOR.
//
// Colours are 0x00RRGGBB. A canvas's pixels are the program's own (saved, read back, copied),
// so it draws them even in a headless run nobody looks at (raster ink off, raster.h), where
// only the painting of the forms' windows is left out. The draw log (below) is kept on demand.
//
// A bitmap's canvas draws when its pixels are next read, not at each call: the calls are
// queued with the pen, brush, font and copy mode they were made with, and drawn in their order
// the first time anyone reads the pixels (pixel(), surface(), the bitmap's pixels, its file, a
// copy from it, a paint of its image). A fill of the whole surface makes what was queued before
// it moot and drops it, so a view redrawn at every event while nobody looks at it costs only
// its calls. The pixels read are the same byte for byte as those of drawing at once.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/plat_bmp.h"
#include "platform/plat_surface.h"
#include "toolkit/raster.h"

namespace fh {

constexpr uint32_t rgb(int r, int g, int b) {
  return static_cast<uint32_t>((r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF));
}

struct point {
  int x = 0, y = 0;
};
// A rectangle of pixels; right and bottom are outside it.
struct rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

enum class pen_style { solid, dash, clear };
enum class pen_mode { copy, xor_pen };
enum class brush_style { solid, clear };
enum class font_pitch { default_pitch, fixed, variable };
enum class copy_mode { src_copy, src_invert };  // src_invert: source XOR destination

struct pen {
  uint32_t color = 0x000000;
  int width = 1;
  pen_style style = pen_style::solid;
  pen_mode mode = pen_mode::copy;
};
struct brush {
  uint32_t color = 0xFFFFFF;
  brush_style style = brush_style::solid;
};
struct font {
  std::string name;  // CP932 face name; empty: "ＭＳ Ｐゴシック"
  int height = 12;   // pixels of a character cell
  font_pitch pitch = font_pitch::default_pitch;
  uint32_t color = 0x000000;
  // The raster face and cell: a fixed face has half-width cells of half the height.
  ras_font raster() const;
  bool operator==(const font&) const = default;
};

class canvas {
 public:
  // Draws on s; owner names the canvas in the draw log ("Image1", "bitmap"). A deferred canvas
  // queues its drawing until its pixels are read (only for a surface nobody reads but
  // through the canvas: a bitmap's).
  canvas(plat_surface& s, std::string owner, bool deferred = false);
  canvas(const canvas&) = delete;
  canvas& operator=(const canvas&) = delete;

  fh::pen pen;
  fh::brush brush;
  fh::font font;
  fh::copy_mode copy_mode = fh::copy_mode::src_copy;

  void move_to(int x, int y);
  void line_to(int x, int y);  // from the pen position; the end point becomes the position
  point pen_pos() const { return pos_; }
  void polyline(const std::vector<point>& pts);
  void polygon(const std::vector<point>& pts);
  void rectangle(int x1, int y1, int x2, int y2);
  void ellipse(int x1, int y1, int x2, int y2);
  void fill_rect(const rect& r);  // the brush, always copied
  // Text with its top-left corner at (x, y); the pen position is not moved.
  void text_out(int x, int y, std::string_view cp932);
  int text_width(std::string_view cp932) const;
  int text_height(std::string_view cp932) const;
  // Copy src's rectangle onto dst of this canvas by copy_mode (scaled by the nearest pixel
  // when the sizes differ).
  void copy_rect(const rect& dst, const canvas& src, const rect& src_rect);
  uint32_t pixel(int x, int y) const;  // 0 outside the surface
  void set_pixel(int x, int y, uint32_t color);

  // The pixels, everything queued drawn first.
  plat_surface& surface() {
    flush();
    return *s_;
  }
  const plat_surface& surface() const {
    flush();
    return *s_;
  }
  // The surface's size, a new size queued included.
  int width() const { return sized_ ? new_w_ : s_->width; }
  int height() const { return sized_ ? new_h_ : s_->height; }
  // A new size of the surface: the pixels both sizes share are kept, new pixels are white.
  void resize(int w, int h);
  // Draws what is queued; discard() drops it (the pixels are replaced as a whole).
  void flush() const;
  void discard() {
    queued_.clear();
    sized_ = false;
  }
  const std::string& owner() const { return owner_; }
  // Called after every drawing call (an image repaints its form).
  std::function<void()> on_change;

 private:
  plat_surface* s_;
  std::string owner_;
  bool deferred_ = false;
  mutable bool sized_ = false;  // a resize is queued, to new_w_ x new_h_
  int new_w_ = 0, new_h_ = 0;
  point pos_;
  mutable std::vector<std::function<void()>> queued_;  // drawing calls not yet drawn
  mutable std::vector<uint32_t> stamp_;  // per pixel: the figure that last XORed it
  mutable uint32_t figure_ = 0;
  friend struct figure;
  // Draws now, or queues the drawing of a deferred canvas; then on_change.
  void draw(std::function<void()> op);
  void changed();
};

// A picture of its own with its canvas (an image's picture, an off-screen buffer).
class bitmap {
 public:
  explicit bitmap(std::string owner = "bitmap");
  int width() const { return canvas_.width(); }
  int height() const { return canvas_.height(); }
  // A new size keeps the pixels both sizes share; new pixels are white.
  void set_size(int w, int h);
  fh::canvas& canvas() { return canvas_; }
  plat_surface& pixels() {
    canvas_.flush();
    return pic_.px;
  }
  const plat_surface& pixels() const {
    canvas_.flush();
    return pic_.px;
  }
  // 1 or 24 bits a pixel in its file; a 1-bit picture keeps its two colours.
  int bits() const { return pic_.bits; }
  void set_monochrome(uint32_t colour0, uint32_t colour1);
  // Windows paths; false with the reason (the picture unchanged) when the file cannot be read
  // or is no picture (plat_bmp.h).
  bool load_from_file(std::string_view win_path, std::string* why = nullptr);
  bool save_to_file(std::string_view win_path) const;

 private:
  plat_bmp pic_;
  fh::canvas canvas_;
};

// The draw log: one UTF-8 line per drawing call of every canvas while it is on (tests and
// the run script's "drawlog"), e.g. `Image1 text 10 20 (255,215,0) "杭種" 8D 59 8E ED`.
void draw_log_enable(bool on);
bool draw_log_enabled();
const std::vector<std::string>& draw_log();
void draw_log_reset();  // off and empty

}  // namespace fh
