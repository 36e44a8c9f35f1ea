/*
 * Turns drawing calls into pixels on a surface, at once or, on a deferred canvas, through a queue
 * of closures run in order by flush. Each call copies the pen, brush or font it needs into its
 * closure, so a later change to them leaves queued drawing as it was. Lines, shapes and rectangle
 * fills go through a figure, which clips to the surface and in XOR mode flips a pixel once per
 * figure; text and copies go to the raster routines instead. Pixel reads and file saves flush
 * first. An optional text log records calls as they are made, not as they are drawn.
 */
#include "toolkit/forms/form_canvas.h"

#include <algorithm>
#include <cstdio>

#include "platform/plat_text.h"

namespace fh {

namespace {

// One log shared by all canvases; the owner name that log_line puts in front tells their lines
// apart.
struct log_state {
  bool on = false;
  std::vector<std::string> lines;
};

log_state& log_st() {
  static log_state s;
  return s;
}

std::string colour_text(uint32_t c) {
  char b[24];
  std::snprintf(b, sizeof b, "(%u,%u,%u)", (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
  return b;
}

std::string pen_text(const pen& p) {
  return colour_text(p.color) + " w" + std::to_string(p.width) +
         (p.style == pen_style::dash ? " dash" : p.style == pen_style::clear ? " clear" : "") +
         (p.mode == pen_mode::xor_pen ? " xor" : "");
}

std::string points_text(const std::vector<point>& pts) {
  std::string s;
  for (const point& p : pts) s += " " + std::to_string(p.x) + "," + std::to_string(p.y);
  return s;
}

// Drops the line when logging is off. Most callers test the flag themselves first, so that the
// text is not built for nothing.
void log_line(const canvas& c, const std::string& what) {
  if (log_st().on) log_st().lines.push_back(c.owner() + " " + what);
}

// Pixel offsets of a pen of width w around the point it is at: a square up to 2 pixels, a
// disc beyond.
const std::vector<point>& pen_shape(int w) {
  // Shapes are built on first use and kept by width. The returned reference holds only until a
  // call with a larger width grows the table.
  static std::vector<std::vector<point>> shapes;
  if (w < 1) w = 1;
  if (w > 64) w = 64;
  if (shapes.size() <= static_cast<size_t>(w)) shapes.resize(static_cast<size_t>(w) + 1);
  std::vector<point>& s = shapes[static_cast<size_t>(w)];
  if (s.empty()) {
    // An even width has no centre pixel, so the square reaches one further left and up: width 4
    // runs from -2 to 1, width 3 from -1 to 1.
    const int lo = -(w / 2), hi = (w - 1) / 2;
    const double r = w / 2.0;
    for (int dy = lo; dy <= hi; ++dy)
      for (int dx = lo; dx <= hi; ++dx) {
        // For even widths the distance is measured from the middle between pixels, which makes the
        // disc symmetric: offsets -2 to 1 become -1.5 to 1.5.
        const double cx = dx + (w % 2 == 0 ? 0.5 : 0.0), cy = dy + (w % 2 == 0 ? 0.5 : 0.0);
        // At width 4 the limit is 4.25 and a corner gives 2.25 + 2.25 = 4.5, so the corners drop
        // out and 12 pixels stay. At width 3 a corner gives 2 against 2.5, so all 9 stay.
        if (w <= 2 || cx * cx + cy * cy <= r * r + 0.25) s.push_back({dx, dy});
      }
  }
  return s;
}

}  // namespace

// A canvas's pixels are the program's own data (saved as files, read back, copied): they are
// drawn whether anyone sees the run or not, the raster's ink on for the call.
namespace {
// Turns the ink on for a scope and puts back the earlier state at its end, so nested uses are
// harmless. Copying is barred because a second destructor would restore the state again.
struct ink_on {
  bool was = ras_ink();
  ink_on() { ras_set_ink(true); }
  ~ink_on() { ras_set_ink(was); }
  ink_on(const ink_on&) = delete;
  ink_on& operator=(const ink_on&) = delete;
};
}  // namespace

// One figure's pass over the surface: each pixel it covers is combined once. In XOR mode a
// pixel the figure has taken already (its outline, then its fill) is not taken again.
struct figure {
  const canvas& c;
  plat_surface& s;
  fh::pen pen;
  bool xor_mode;
  // This figure's number in the canvas's stamp table; it stays 0 for a copying pen, which keeps no
  // stamps.
  uint32_t id = 0;
  int dash = 0;  // pixels of the pen's line walked so far (the dash pattern runs on)

  figure(const canvas& cv, const fh::pen& p, pen_mode mode)
      : c(cv), s(*cv.s_), pen(p), xor_mode(mode == pen_mode::xor_pen) {
    // The stamp table is only needed for XOR, so copying figures neither allocate nor touch it.
    if (!xor_mode) return;
    const size_t n = static_cast<size_t>(s.width) * static_cast<size_t>(s.height);
    // The table has one entry per pixel and starts afresh when the pixel count changes. If a new
    // shape has the same count, the old stamps may stay: they hold earlier numbers and never match
    // the new one.
    if (c.stamp_.size() != n) {
      c.stamp_.assign(n, 0);
      c.figure_ = 0;
    }
    // When the 32-bit counter wraps to 0, old stamps could equal numbers handed out again, so the
    // table is cleared and counting restarts at 1. That keeps 0 meaning "never taken".
    if (++c.figure_ == 0) {
      std::fill(c.stamp_.begin(), c.stamp_.end(), 0);
      c.figure_ = 1;
    }
    id = c.figure_;
  }
  // Takes the pixel unless it lies outside or this figure took it already.
  bool take(int x, int y) {
    if (!s.inside(x, y)) return false;
    if (!xor_mode) return true;
    uint32_t& st = c.stamp_[static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)];
    if (st == id) return false;
    st = id;
    return true;
  }
  void plot(int x, int y, uint32_t colour) {
    if (!take(x, y)) return;
    uint32_t& p = s.row(y)[x];
    // XOR with the same colour in a second figure restores the pixel: FF00FF with FFFFFF gives
    // 00FF00, and again gives FF00FF. The mask keeps the top byte 0 in both modes.
    p = xor_mode ? (p ^ colour) & 0xFFFFFF : colour & 0xFFFFFF;
  }
  // Covers x0 up to but not including x1, clipped to the row; an empty or reversed range draws
  // nothing.
  void span(int y, int x0, int x1, uint32_t colour) {
    if (y < 0 || y >= s.height) return;
    const int a = std::max(x0, 0), b = std::min(x1, s.width);
    if (a >= b) return;
    // A copying pen takes every pixel: the row's run at once (fills clear whole views).
    if (!xor_mode) {
      std::fill(s.row(y) + a, s.row(y) + b, colour & 0xFFFFFF);
      return;
    }
    for (int x = a; x < b; ++x) plot(x, y, colour);
  }
  // The pen at a point of its line: its shape, the dash pattern of a one-pixel pen.
  void pen_at(int x, int y) {
    if (pen.width <= 1) {
      // The pattern is 24 pixels long: steps 0 to 17 are drawn, 18 to 23 left out, 24 drawn again.
      // A gap pixel is not taken, so an XOR polygon's fill can still cover it.
      const bool on = pen.style != pen_style::dash || dash % 24 < 18;
      // Counts every step, drawn or not, even off the surface, so clipping does not shift the
      // dashes.
      ++dash;
      if (on) plot(x, y, pen.color);
      return;
    }
    for (const point& o : pen_shape(pen.width)) plot(x + o.x, y + o.y, pen.color);
  }
  // A line of the pen; a wide pen also covers the end point (its round end).
  void line(int x0, int y0, int x1, int y1) {
    ras_line_walk(x0, y0, x1, y1, [&](int x, int y) { pen_at(x, y); });
    if (pen.width > 1) pen_at(x1, y1);
  }
};

namespace {

// The drawing of each call, on the canvas's surface with the pen, brush and font it was made
// with.
void draw_line(const canvas& c, const pen& p, point a, point b) {
  if (p.style != pen_style::clear) figure(c, p, p.mode).line(a.x, a.y, b.x, b.y);
}

void draw_polyline(const canvas& c, const pen& p, const std::vector<point>& pts) {
  if (p.style == pen_style::clear || pts.size() < 2) return;
  // One figure serves all the segments: the dash count runs on round the corners, and in XOR a
  // point shared by two segments is flipped once instead of twice, which would erase it.
  figure f(c, p, p.mode);
  for (size_t i = 0; i + 1 < pts.size(); ++i)
    ras_line_walk(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, [&](int x, int y) { f.pen_at(x, y); });
  if (p.width > 1) f.pen_at(pts.back().x, pts.back().y);
}

void draw_polygon(const canvas& c, const pen& p, const brush& br, const std::vector<point>& pts) {
  if (pts.size() < 2) return;
  figure f(c, p, p.mode);
  auto outline = [&] {
    if (p.style == pen_style::clear) return;
    for (size_t i = 0; i < pts.size(); ++i) {
      const point& a = pts[i];
      // The modulo closes the shape by joining the last point to the first. Two points give a line
      // walked there and back.
      const point& b = pts[(i + 1) % pts.size()];
      ras_line_walk(a.x, a.y, b.x, b.y, [&](int x, int y) { f.pen_at(x, y); });
    }
  };
  // In XOR the outline goes first, so its pixels are taken and the fill skips them. With a copying
  // pen the order is reversed, since the fill would otherwise paint over the outline.
  if (f.xor_mode) outline();
  if (br.style == brush_style::solid && pts.size() >= 3) {
    std::vector<ras_point> rp;
    for (const point& q : pts) rp.push_back({q.x, q.y});
    ras_polygon_spans(rp.data(), static_cast<int>(rp.size()), 0, f.s.height, false,
                      [&](int y, int x0, int x1) { f.span(y, x0, x1, br.color); });
  }
  if (!f.xor_mode) outline();
}

// Corners may come in any order. The right and bottom edges are excluded, so 0,0 to 10,5 covers
// columns 0 to 9 and rows 0 to 4, and a zero width or height draws nothing.
void draw_rectangle(const canvas& c, const pen& p, const brush& br, int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x2 <= x1 || y2 <= y1) return;
  figure f(c, p, p.mode);
  const bool outlined = p.style != pen_style::clear;
  auto outline = [&] {
    if (!outlined) return;
    const point k[4] = {{x1, y1}, {x2 - 1, y1}, {x2 - 1, y2 - 1}, {x1, y2 - 1}};
    // In a rectangle one pixel thick, opposite edges fall on the same pixels, so each pixel is
    // visited once here rather than walked there and back.
    if (x2 - x1 == 1 || y2 - y1 == 1) {
      for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) f.pen_at(x, y);
      return;
    }
    for (int i = 0; i < 4; ++i) f.line(k[i].x, k[i].y, k[(i + 1) % 4].x, k[(i + 1) % 4].y);
  };
  if (f.xor_mode) outline();
  if (br.style == brush_style::solid) {
    // The fill stays one pixel inside the outline whatever the pen's width. A wider copying pen
    // then paints over the fill's border, and in XOR the pixels it took are skipped.
    const int in = outlined ? 1 : 0;
    for (int y = y1 + in; y < y2 - in; ++y) f.span(y, x1 + in, x2 - in, br.color);
  }
  if (!f.xor_mode) outline();
}

// Works from a precomputed shape: a mask of outline pixels, and for each row the first and last
// column, both included. Outline pixels are visited row by row, so a dash pattern counts along
// rows, not round the curve.
void draw_ellipse(const canvas& c, const pen& p, const brush& br, int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const ras_ellipse_shape e = ras_ellipse_geometry(x2 - x1, y2 - y1);
  if (e.w <= 0) return;
  figure f(c, p, p.mode);
  const bool outlined = p.style != pen_style::clear;
  auto outline = [&] {
    if (!outlined) return;
    for (int j = 0; j < e.h; ++j)
      for (int i = 0; i < e.w; ++i)
        if (e.outline[static_cast<size_t>(j) * e.w + i]) f.pen_at(x1 + i, y1 + j);
  };
  if (f.xor_mode) outline();
  if (br.style == brush_style::solid)
    for (int j = 0; j < e.h; ++j)
      for (int i = e.xl[static_cast<size_t>(j)]; i <= e.xr[static_cast<size_t>(j)]; ++i)
        if (!outlined || !e.outline[static_cast<size_t>(j) * e.w + i]) f.plot(x1 + i, y1 + j, br.color);
  if (!f.xor_mode) outline();
}

void draw_fill(const canvas& c, const brush& br, const rect& r) {
  if (br.style != brush_style::solid) return;
  // The default pen only serves to build the figure; fills copy even when the canvas's pen is in
  // XOR mode.
  figure f(c, pen{}, pen_mode::copy);
  for (int y = r.top; y < r.bottom; ++y) f.span(y, r.left, r.right, br.color);
}

// Up to this many calls are queued; the next one draws them (a canvas drawn on for long with
// no whole fill and no reader keeps little).
constexpr size_t kMaxQueued = 1 << 16;

}  // namespace

ras_font font::raster() const {
  ras_face face = ras_face_for(name.empty() ? sj("ＭＳ Ｐゴシック") : name);
  // Fixed pitch swaps a proportional face for its fixed counterpart and leaves other faces alone.
  if (pitch == font_pitch::fixed) face = face == RAS_PMINCHO ? RAS_MINCHO : face == RAS_PGOTHIC ? RAS_GOTHIC : face;
  const int h = height > 0 ? height : 1;
  // The width is half the height but at least 1: height 12 gives 6, height 1 gives 1. A zero or
  // negative height counts as 1.
  return ras_font{face, std::max(1, h / 2), h};
}

// Keeps a pointer to the surface, which must outlive the canvas.
canvas::canvas(plat_surface& s, std::string owner, bool deferred)
    : s_(&s), owner_(std::move(owner)), deferred_(deferred) {}

void canvas::changed() {
  if (on_change) on_change();
}

// Closures capture this canvas's address, so it must stay in place while they are queued. The
// change notice goes out at once, even though a deferred canvas may not have drawn yet.
void canvas::draw(std::function<void()> op) {
  if (!deferred_) {
    op();
  } else {
    // Draws the older calls before the new one is added, which keeps the order.
    if (queued_.size() >= kMaxQueued) flush();
    queued_.push_back(std::move(op));
  }
  changed();
}

void canvas::flush() const {
  // Running the queue carries out any waiting resize, so the surface's own size counts again.
  sized_ = false;
  if (queued_.empty()) return;
  std::vector<std::function<void()>> ops;
  // Empties the queue before running it, so a flush from within a call finds nothing and repeats
  // nothing.
  ops.swap(queued_);
  for (const std::function<void()>& op : ops) op();
}

void canvas::resize(int w, int h) {
  if (w == width() && h == height()) return;
  // Keeps the top left part that fits both sizes and paints new area white: 10 by 10 resized to 20
  // by 5 keeps 10 by 5 pixels.
  auto op = [this, w, h] {
    plat_surface fresh;
    fresh.resize(w, h, 0xFFFFFF);
    for (int y = 0; y < std::min(h, s_->height); ++y)
      std::copy_n(s_->row(y), std::min(w, s_->width), fresh.row(y));
    *s_ = std::move(fresh);
  };
  if (!deferred_) {
    op();
    return;
  }
  if (queued_.size() >= kMaxQueued) flush();
  queued_.push_back(op);
  // Remembers the size asked for until flush has applied it. Resizing is queued like drawing
  // because calls made before it must land on the old surface.
  sized_ = true;
  new_w_ = w;
  new_h_ = h;
}

void canvas::move_to(int x, int y) {
  pos_ = {x, y};
  if (log_st().on) log_line(*this, "move " + std::to_string(x) + " " + std::to_string(y));
}

void canvas::line_to(int x, int y) {
  if (log_st().on)
    log_line(*this, "line " + std::to_string(pos_.x) + " " + std::to_string(pos_.y) + " " +
                        std::to_string(x) + " " + std::to_string(y) + " " + pen_text(pen));
  // The start point is captured by value, since the position moves on to the end point before a
  // queued line is drawn.
  draw([this, p = pen, a = pos_, b = point{x, y}] { draw_line(*this, p, a, b); });
  pos_ = {x, y};
}

void canvas::polyline(const std::vector<point>& pts) {
  if (log_st().on) log_line(*this, "polyline" + points_text(pts) + " " + pen_text(pen));
  draw([this, p = pen, pts] { draw_polyline(*this, p, pts); });
}

void canvas::polygon(const std::vector<point>& pts) {
  if (log_st().on)
    log_line(*this, "polygon" + points_text(pts) + " " + pen_text(pen) + " brush " +
                        (brush.style == brush_style::clear ? std::string("clear") : colour_text(brush.color)));
  draw([this, p = pen, br = brush, pts] { draw_polygon(*this, p, br, pts); });
}

void canvas::rectangle(int x1, int y1, int x2, int y2) {
  if (log_st().on)
    log_line(*this, "rectangle " + std::to_string(x1) + " " + std::to_string(y1) + " " +
                        std::to_string(x2) + " " + std::to_string(y2) + " " + pen_text(pen));
  draw([=, this, p = pen, br = brush] { draw_rectangle(*this, p, br, x1, y1, x2, y2); });
}

void canvas::ellipse(int x1, int y1, int x2, int y2) {
  if (log_st().on)
    log_line(*this, "ellipse " + std::to_string(x1) + " " + std::to_string(y1) + " " +
                        std::to_string(x2) + " " + std::to_string(y2) + " " + pen_text(pen));
  draw([=, this, p = pen, br = brush] { draw_ellipse(*this, p, br, x1, y1, x2, y2); });
}

void canvas::fill_rect(const rect& r) {
  if (log_st().on)
    log_line(*this, "fill " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                        std::to_string(r.right) + " " + std::to_string(r.bottom) + " " +
                        colour_text(brush.color));
  // A solid fill of the whole surface leaves nothing of what was drawn before it: what is
  // queued is dropped, a queued new size made by the fill itself.
  const int w = width(), h = height();
  // The comparison must use the size the surface will have when the fill runs, and the brush must
  // be solid, because a clear one would leave the earlier drawing visible.
  if (deferred_ && brush.style == brush_style::solid && r.left <= 0 && r.top <= 0 && r.right >= w &&
      r.bottom >= h) {
    queued_.clear();
    draw([this, c = brush.color & 0xFFFFFF, w, h] {
      // If the dropped queue held a resize, the surface still has its old size here, and resizing
      // with the fill colour does both jobs.
      if (s_->width == w && s_->height == h)
        std::fill(s_->px.begin(), s_->px.end(), c);
      else
        s_->resize(w, h, c);
    });
    return;
  }
  draw([this, br = brush, r] { draw_fill(*this, br, r); });
}

void canvas::text_out(int x, int y, std::string_view t) {
  if (log_st().on) {
    std::string hex;
    for (unsigned char b : t) {
      char h[4];
      std::snprintf(h, sizeof h, " %02X", b);
      hex += h;
    }
    log_line(*this, "text " + std::to_string(x) + " " + std::to_string(y) + " " +
                        colour_text(font.color) + " \"" + plat_cp932_to_utf8(t) + "\"" + hex);
  }
  // The text is copied because the caller's view may be gone when the queue runs. A solid brush
  // paints the background behind the letters in its colour; a clear one leaves it.
  draw([this, x, y, f = font, br = brush, text = std::string(t)] {
    const ink_on ink;
    ras_dc dc;
    dc.surf = s_;
    dc.font = f.raster();
    dc.text = f.color;
    dc.opaque = br.style == brush_style::solid;
    dc.bk = br.color;
    ras_text(dc, x, y, text);
  });
}

int canvas::text_width(std::string_view t) const { return ras_text_width(font.raster(), t); }

// Depends on the font alone, so empty text has the same height.
int canvas::text_height(std::string_view) const { return font.raster().height; }

void canvas::copy_rect(const rect& dst, const canvas& src, const rect& sr) {
  if (log_st().on)
    log_line(*this, "copy " + std::to_string(dst.left) + " " + std::to_string(dst.top) + " " +
                        std::to_string(dst.right) + " " + std::to_string(dst.bottom) + " from " +
                        src.owner() + " " + std::to_string(sr.left) + " " + std::to_string(sr.top) +
                        " " + std::to_string(sr.right) + " " + std::to_string(sr.bottom) +
                        (copy_mode == copy_mode::src_invert ? " xor" : ""));
  // An empty or reversed rectangle copies nothing, yet listeners are still told.
  if (dst.width() <= 0 || dst.height() <= 0 || sr.width() <= 0 || sr.height() <= 0) {
    changed();
    return;
  }
  // The source part as it is now (it may be this very surface, drawn on later).
  plat_surface part;
  {
    const ink_on ink;
    part.resize(sr.width(), sr.height(), 0);
    ras_dc take;
    take.surf = &part;
    ras_blit(take, 0, 0, src.surface(), sr.left, sr.top, sr.width(), sr.height());
  }
  draw([this, dst, mode = copy_mode, part = std::move(part)] {
    const ink_on ink;
    ras_dc dc;
    dc.surf = s_;
    dc.rop = mode == copy_mode::src_invert ? RAS_XOR : RAS_COPY;
    // Equal sizes are copied pixel for pixel; otherwise the part is stretched to the target.
    if (dst.width() == part.width && dst.height() == part.height)
      ras_blit(dc, dst.left, dst.top, part, 0, 0, part.width, part.height);
    else
      ras_stretch(dc, {dst.left, dst.top, dst.right, dst.bottom}, part);
  });
}

// Queued drawing is carried out first, so the result is up to date. A point outside gives 0, the
// same as black.
uint32_t canvas::pixel(int x, int y) const {
  flush();
  return s_->inside(x, y) ? s_->px[static_cast<size_t>(y) * s_->width + x] : 0;
}

void canvas::set_pixel(int x, int y, uint32_t color) {
  // Sets the colour outright, whatever the pen's mode; a point outside is ignored.
  draw([this, x, y, color] { figure(*this, fh::pen{}, pen_mode::copy).plot(x, y, color); });
}

// The canvas draws on the picture's own pixel surface, deferred, so the picture is only current
// after a flush.
bitmap::bitmap(std::string owner) : canvas_(pic_.px, std::move(owner), true) {}

void bitmap::set_size(int w, int h) {
  w = std::clamp(w, 0, PLAT_SURFACE_MAX);
  h = std::clamp(h, 0, PLAT_SURFACE_MAX);
  canvas_.resize(w, h);
}

// Changes only the depth and the two palette entries; the pixels stay as they are.
void bitmap::set_monochrome(uint32_t colour0, uint32_t colour1) {
  pic_.bits = 1;
  pic_.palette[0] = colour0 & 0xFFFFFF;
  pic_.palette[1] = colour1 & 0xFFFFFF;
}

bool bitmap::load_from_file(std::string_view win_path, std::string* why) {
  // Loads into a separate picture, so a failure leaves the present one and its queued drawing
  // untouched.
  plat_bmp b;
  if (!plat_bmp_load(win_path, b, why)) return false;
  // Drawing queued for the old picture must go before the new one moves in, or a later flush would
  // draw it on the loaded pixels.
  canvas_.discard();
  pic_ = std::move(b);
  if (canvas_.on_change) canvas_.on_change();
  return true;
}

bool bitmap::save_to_file(std::string_view win_path) const {
  // Without this the file would lack whatever is still queued.
  canvas_.flush();
  return plat_bmp_save(win_path, pic_);
}

// Switching off keeps the lines collected so far.
void draw_log_enable(bool on) { log_st().on = on; }
bool draw_log_enabled() { return log_st().on; }
const std::vector<std::string>& draw_log() { return log_st().lines; }
// Clears the lines and also switches logging off, so it must be enabled again afterwards.
void draw_log_reset() { log_st() = log_state{}; }

}  // namespace fh
