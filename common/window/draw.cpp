#include "common/window/draw.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "common/numerics/projection.h"
#include "common/window/win_slot.h"
#include "common/window/win_surface.h"
#include "platform/plat_clip.h"
#include "platform/plat_text.h"
#include "toolkit/raster.h"


const gr_rgb gr_palette[GR_COLORS] = {
    {0, 0, 0},       {255, 255, 255}, {255, 128, 128}, {191, 191, 101}, {226, 226, 116},
    {0, 255, 128},   {128, 255, 255}, {0, 128, 255},   {255, 128, 192}, {255, 128, 255},
    {255, 0, 0},     {255, 255, 128}, {128, 255, 0},   {192, 220, 192}, {0, 255, 255},
    {164, 200, 240}, {128, 128, 192}, {255, 0, 255},   {128, 64, 64},   {255, 255, 0},
    {0, 255, 0},     {0, 128, 128},   {0, 64, 128},    {128, 128, 255}, {128, 0, 64},
    {255, 0, 128},   {128, 0, 0},     {255, 128, 0},   {0, 128, 0},     {0, 128, 64},
    {0, 0, 255},     {0, 0, 64},      {128, 0, 128},   {128, 0, 255},   {64, 0, 0},
    {128, 64, 0},    {0, 64, 0},      {64, 102, 24},   {0, 0, 128},     {160, 160, 160},
    {64, 0, 64},     {64, 0, 128},    {128, 128, 0},   {128, 128, 64},  {128, 128, 128},
    {64, 128, 128},  {192, 192, 192}, {64, 64, 64},    {216, 186, 131}, {141, 198, 63},
    {247, 249, 225}, {241, 245, 250}, {240, 240, 170},
};

namespace {

// Colour numbers wrap modulo 53; negative numbers are brought into range as well.
int wrap(int c) {
  int m = c % GR_COLORS;
  return m < 0 ? m + GR_COLORS : m;
}

struct cached {
  gr_handle handle = 0;
  int color = -1;
};

struct font_obj {
  gr_handle handle = 0;
  int width = 8, height = 16;
};

struct save_slot {
  uint8_t state = 255;
  int16_t width = 0, height = 0;
  plat_surface bits;
};

struct gr_state {
  int16_t color = 7;
  int16_t bkcolor = 0;
  cached pen, brush;
  int16_t xor_on = 0;
  int16_t clip_on = 0;
  ras_rect clip;
  font_obj text_font;
  gr_handle cell_font = 0;
  int16_t cell_w = 8, cell_h = 16;
  save_slot saved[GR_SAVE_SLOTS];
  gr_handle next_handle = 1;
};

gr_state& st() {
  static gr_state s;
  return s;
}

gr_handle new_handle() { return st().next_handle++; }

// Device context of the current slot with the raster operation and clip region applied.
bool dc_for(ras_dc& dc) {
  dc = ras_dc{};
  dc.surf = win_current_surface();
  if (!dc.surf) return false;
  gr_state& s = st();
  dc.rop = s.xor_on ? RAS_XOR : RAS_COPY;
  dc.clip_on = s.clip_on != 0;
  dc.clip = s.clip;
  return true;
}

int flip(const ras_dc& dc, int y) { return dc.surf->height - y - 1; }

void with_pen(ras_dc& dc) {
  gr_pen(st().color);
  dc.pen_on = true;
  dc.pen = gr_pixel(st().color);
}

// Fills select a brush but no pen: the outline is the fresh context's black pen.
void with_brush(ras_dc& dc, int color) {
  gr_brush(color);
  dc.brush_on = true;
  dc.brush = gr_pixel(color);
  dc.pen_on = true;
  dc.pen = 0;
}

void text_colors(ras_dc& dc, bool opaque) {
  dc.opaque = opaque;
  dc.text = gr_pixel(st().color);
  dc.bk = gr_pixel(st().bkcolor);
}

// Free-text font; before gr_init the context's default font, 8 x 16.
ras_font text_font() {
  const font_obj& f = st().text_font;
  ras_font rf;
  if (f.handle) {
    rf.width = f.width;
    rf.height = f.height;
  }
  return rf;
}

int draw_text(int x, int y, const char* text, bool opaque) {
  ras_dc dc;
  if (!dc_for(dc) || !text) return 0;
  text_colors(dc, opaque);
  dc.font = text_font();
  ras_text(dc, x, flip(dc, y) - dc.font.height, text);
  return 0;
}

int draw_cell_text(int column, int row, const char* text, bool opaque) {
  ras_dc dc;
  if (!dc_for(dc) || !text) return 0;
  text_colors(dc, opaque);
  dc.font.width = 8;
  dc.font.height = 16;
  ras_text(dc, column * st().cell_w, row * st().cell_h, text);
  return 0;
}

std::vector<ras_point> device_points(const ras_dc& dc, int n, const gr_pt* pts) {
  std::vector<ras_point> p(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) p[i] = {pts[i].x, flip(dc, pts[i].y)};
  return p;
}

save_slot* used_slot(int slot) {
  if (slot < 0 || slot >= GR_SAVE_SLOTS) return nullptr;
  save_slot& s = st().saved[slot];
  return s.state == 255 ? nullptr : &s;
}

}  // namespace

uint32_t gr_pixel(int color) {
  const gr_rgb& c = gr_palette[wrap(color)];
  return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
}

bool gr_prepare(ras_dc& dc) { return dc_for(dc); }

namespace {
// The projection's drawing calls: its (x, y) pairs as drawing points.
std::vector<gr_pt> points_of(int n, const int16_t* xy) {
  std::vector<gr_pt> pts(n > 0 ? static_cast<size_t>(n) : 0);
  for (size_t i = 0; i < pts.size(); ++i) pts[i] = {xy[2 * i], xy[2 * i + 1]};
  return pts;
}
int projection_lines(int n, const int16_t* xy) { return gr_lines(n, points_of(2 * n, xy).data()); }
int projection_polygon(int n, const int16_t* xy) { return gr_polygon(n, points_of(n, xy).data()); }
}  // namespace

int gr_init() {
  prj_set_drawing(projection_lines, projection_polygon);
  gr_state& s = st();
  s.text_font = {new_handle(), 8, 16};
  s.cell_w = 8;
  s.cell_h = 16;
  s.cell_font = new_handle();
  gr_pen(s.color);
  gr_brush(s.bkcolor);
  for (auto& b : s.saved) b = save_slot{};
  return 0;
}

int gr_term() {
  gr_state& s = st();
  s.pen = cached{};
  s.brush = cached{};
  s.text_font.handle = 0;
  s.cell_font = 0;
  if (s.clip_on) s.clip = ras_rect{};
  for (auto& b : s.saved) b = save_slot{};
  for (int slot = 0; slot <= 10; ++slot)
    if (win_slots[slot].state != 0) win_close(static_cast<int16_t>(slot));
  return 0;
}

int gr_color(int color) { return st().color = static_cast<int16_t>(wrap(color)); }
int gr_bkcolor(int color) { return st().bkcolor = static_cast<int16_t>(wrap(color)); }
int gr_color_get() { return st().color; }
int gr_bkcolor_get() { return st().bkcolor; }
int gr_xor_get() { return st().xor_on; }

int gr_xor(int flag) {
  st().xor_on = flag != 0;
  return 0;
}

int gr_clip(int flag, int x, int y, int w, int h) {
  gr_state& s = st();
  s.clip_on = 0;
  s.clip = ras_rect{};
  if (flag == 1) {
    plat_surface* surf = win_current_surface();
    int height = surf ? surf->height : 0;
    int top = height - (y + h) - 1;
    s.clip = {x, top, x + w, top + h};
    s.clip_on = 1;
  }
  return 0;
}

int gr_font_size(int width, int height) {
  font_obj& f = st().text_font;
  if (width != f.width || height != f.height) f = {new_handle(), width, height};
  return 0;
}

int gr_font_size_get(int16_t* width, int16_t* height) {
  if (width) *width = static_cast<int16_t>(st().text_font.width);
  if (height) *height = static_cast<int16_t>(st().text_font.height);
  return 0;
}

gr_handle gr_pen(int color) {
  cached& p = st().pen;
  if (!p.handle || p.color != color) p = {new_handle(), color};
  return p.handle;
}

gr_handle gr_brush(int color) {
  cached& b = st().brush;
  if (!b.handle || b.color != color) b = {new_handle(), color};
  return b.handle;
}

int gr_line(int x1, int y1, int x2, int y2) {
  ras_dc dc;
  if (!dc_for(dc)) return 0;
  with_pen(dc);
  ras_line(dc, x1, flip(dc, y1), x2, flip(dc, y2));
  return 0;
}

int gr_lines(int n, const gr_pt* pts) {
  ras_dc dc;
  if (!dc_for(dc) || !pts || n <= 0) return 0;
  with_pen(dc);
  for (int i = 0; i < n; ++i) {
    const gr_pt& a = pts[2 * i];
    const gr_pt& b = pts[2 * i + 1];
    ras_line(dc, a.x, flip(dc, a.y), b.x, flip(dc, b.y));
  }
  return 0;
}

int gr_polyline(int n, const gr_pt* pts) {
  ras_dc dc;
  if (!dc_for(dc) || !pts || n <= 0) return 0;
  with_pen(dc);
  auto p = device_points(dc, n, pts);
  ras_polyline(dc, p.data(), n);
  return 0;
}

int gr_rect(int x, int y, int w, int h) {
  ras_dc dc;
  if (!dc_for(dc)) return 0;
  with_pen(dc);
  int yd = flip(dc, y);
  ras_point p[5] = {{x, yd}, {x + w, yd}, {x + w, yd - h}, {x, yd - h}, {x, yd}};
  ras_polyline(dc, p, 5);
  return 0;
}

int gr_fill_rect(int x, int y, int w, int h) {
  ras_dc dc;
  if (!dc_for(dc)) return 0;
  with_brush(dc, st().color);
  int yd = flip(dc, y);
  ras_point p[4] = {{x, yd}, {x + w, yd}, {x + w, yd - h}, {x, yd - h}};
  ras_polygon(dc, p, 4);
  return 0;
}

int gr_polygon(int n, const gr_pt* pts) {
  if (n >= 200 || n <= 0 || !pts) return 0;
  ras_dc dc;
  if (!dc_for(dc)) return 0;
  with_brush(dc, st().color);
  auto p = device_points(dc, n, pts);
  ras_polygon(dc, p.data(), n);
  return 0;
}

int gr_ellipse(int x, int y, int w, int h) {
  ras_dc dc;
  if (!dc_for(dc)) return 0;
  with_pen(dc);
  int yd = flip(dc, y);
  ras_ellipse(dc, {x - w / 2, yd - h / 2, x + w / 2, yd + h / 2}, false);
  return 0;
}

int gr_fill_ellipse(int x, int y, int w, int h) {
  ras_dc dc;
  if (!dc_for(dc)) return 0;
  with_brush(dc, st().color);
  int yd = flip(dc, y);
  ras_ellipse(dc, {x - w / 2, yd - h / 2, x + w / 2, yd + h / 2}, true);
  return 0;
}

int gr_fill_box(int x, int y, int w, int h) {
  ras_dc dc;
  if (!dc_for(dc)) return 0;
  with_brush(dc, st().color);
  with_pen(dc);
  int l = x - w / 2, b = y + h / 2;
  ras_point p[4] = {{l, b}, {l + w, b}, {l + w, b - h}, {l, b - h}};
  ras_polygon(dc, p, 4);
  return 0;
}

int gr_rect_black(int x, int y, int w, int h) {
  ras_dc dc;
  if (!dc_for(dc)) return 0;
  with_brush(dc, 0);
  int yd = flip(dc, y);
  ras_rectangle(dc, {x, yd, x + w, yd + h});
  return 0;
}

int gr_text(int x, int y, const char* text) { return draw_text(x, y, text, false); }
int gr_text_bk(int x, int y, const char* text) { return draw_text(x, y, text, true); }
int cell_text_bk(int column, int row, const char* text) {
  return draw_cell_text(column, row, text, true);
}
int cell_text(int column, int row, const char* text) {
  return draw_cell_text(column, row, text, false);
}

int cell_fill(int column, int row, int columns, int rows) {
  ras_dc dc;
  if (!dc_for(dc)) return 0;
  with_brush(dc, st().color);
  int cw = st().cell_w, ch = st().cell_h;
  int l = column * cw, t = row * ch, r = (column + columns) * cw, b = (row + rows) * ch;
  ras_point p[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
  ras_polygon(dc, p, 4);
  return 0;
}

int cell_from_pos(int slot, gr_pt pos, gr_pt* cell) {
  plat_surface* s = win_slot_surface(slot);
  int h = s ? s->height : 0;
  if (cell) {
    cell->x = static_cast<int16_t>(pos.x / st().cell_w);
    cell->y = static_cast<int16_t>((h - pos.y) / st().cell_h);
  }
  return 0;
}

int cell_half_test(int slot, gr_pt pos) {
  plat_surface* s = win_slot_surface(slot);
  int h = s ? s->height : 0;
  int row = (h - pos.y) / st().cell_h;
  return pos.y >= h - row * st().cell_h - 8 ? 1 : 0;
}

int cell_to_pos(int slot, gr_pt cell, gr_pt* pos) {
  plat_surface* s = win_slot_surface(slot);
  int h = s ? s->height : 0;
  if (pos) {
    pos->x = static_cast<int16_t>(cell.x * st().cell_w);
    pos->y = static_cast<int16_t>((h / st().cell_h - cell.y - 1) * st().cell_h);
  }
  return 0;
}

int gr_save(int x, int y, int w, int h) {
  // A bitmap of no pixels, or one larger than any window, cannot be created.
  if (w <= 0 || h <= 0 || w > PLAT_SURFACE_MAX || h > PLAT_SURFACE_MAX) return -1;
  plat_surface* surf = win_current_surface();
  if (!surf) return -1;
  gr_state& s = st();
  for (int i = 0; i < GR_SAVE_SLOTS; ++i) {
    save_slot& b = s.saved[i];
    if (b.state != 255) continue;
    b.bits.resize(w, h, 0);
    ras_dc dc;
    dc.surf = &b.bits;
    ras_blit(dc, 0, 0, *surf, x, surf->height - y - 1 - h, w, h);
    b.state = static_cast<uint8_t>(i);
    b.width = static_cast<int16_t>(w);
    b.height = static_cast<int16_t>(h);
    return i;
  }
  return -1;
}

int gr_restore(int x, int y, int slot) {
  save_slot* b = used_slot(slot);
  if (!b) return -1;
  ras_dc dc;
  dc.surf = win_current_surface();
  if (!dc.surf) return 0;
  ras_blit(dc, x, dc.surf->height - y - 1 - b->height, b->bits, 0, 0, b->width, b->height);
  return 0;
}

int gr_restore_free(int x, int y, int slot) {
  gr_restore(x, y, slot);
  gr_save_free(slot);
  return 0;
}

int gr_save_free(int slot) {
  save_slot* b = used_slot(slot);
  if (!b) return -1;
  *b = save_slot{};
  return 0;
}

int gr_save_clip(int slot) {
  save_slot* b = used_slot(slot);
  if (!b) return 0;
  if (!plat_clip_open()) return 0;
  plat_clip_set_bitmap(b->width, b->height, b->bits.px.data());
  plat_clip_close();
  *b = save_slot{};
  return 0;
}
