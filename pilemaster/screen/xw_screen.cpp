/*
 * Emulates a small X-style drawing interface on the program's form. A window is a numbered slot
 * holding a panel and an image, and its picture is the surface drawn on. A drawing call turns its
 * target into the current or alternate window, adds a line to the log when that is on, and draws
 * on the slot's canvas with the colours and modes set beforehand. Those settings, the slots and
 * the log live in the one form state that S() returns, so selecting a window or a colour affects
 * every later call that reads it. A window number without an image yields no canvas, and drawing
 * to it is silently skipped.
 */
#include "pilemaster/screen/xw_screen.h"

#include <cstdlib>
#include <cstring>

#include "pilemaster/dataset/pm_trace.h"
#include "pilemaster/screen/pm_form.h"
#include "platform/plat_bmp.h"
#include "platform/plat_env.h"
#include "platform/plat_file.h"
#include "platform/plat_text.h"

namespace {

using namespace fh;

constexpr uint32_t kX11Colors[XW_COLORS] = {
#include "pilemaster/screen/xw_colors.inc"
};

// The reduced table: every number mapped to one of the sixteen basic colours, by ranges.
struct colour_range {
  // The last colour number of the range, inclusive; the range begins just after the previous row's
  // last.
  int last;
  uint32_t rgb;
};
// Rows must ascend, and the final number must stay below XW_COLORS because the fill loop writes
// without a check. As an example, 41 to 48 all become 0x808080 while 40 alone is black.
constexpr colour_range kBasicRanges[] = {
    {39, 0xFFFFFF},  {40, 0x000000},  {48, 0x808080},  {57, 0xC0C0C0},  {58, 0x000080},
    {62, 0xC0C0C0},  {79, 0x000080},  {98, 0x0000FF},  {113, 0x00FFFF}, {125, 0x008000},
    {131, 0x808000}, {132, 0x008000}, {140, 0x808000}, {142, 0xFF00FF}, {144, 0x808000},
    {145, 0xFF00FF}, {150, 0xC0C0C0}, {161, 0xFFFF00}, {164, 0x800000}, {165, 0x00FFFF},
    {169, 0x800000}, {170, 0xFFFFFF}, {192, 0x800000}, {193, 0xFF0000}, {210, 0xFF00FF},
    {222, 0x800080}, {234, 0xFFFFFF}, {235, 0x808080}, {271, 0xFFFFFF}, {275, 0x0000FF},
    {279, 0x808080}, {307, 0x0000FF}, {311, 0x808080}, {319, 0x0000FF}, {351, 0x00FFFF},
    {535, 0x00FF00}, {737, 0x808080}};

const uint32_t* basic_table() {
  static uint32_t t[XW_COLORS];
  // The static initialiser runs once, on the first call. n carries on from row to row, so each
  // number is written a single time.
  static const bool made = [] {
    int n = 0;
    for (const colour_range& r : kBasicRanges)
      for (; n <= r.last; ++n) t[n] = r.rgb;
    return true;
  }();
  (void)made;
  return t;
}

struct font_row {
  const char* name;
  int height;
};
// The first row doubles as the fallback for an unknown name or index, so its place matters.
constexpr font_row kFonts[XW_FONTS] = {
    {"8x16", 16},      {"vrb-30", 24}, {"vrb-35", 30}, {"10x20", 12}, {"6x12", 12},   {"7x13", 12},
    {"olglyph-19", 20}, {"vg-20", 20},  {"vgb-31", 26}, {"vri-30", 24}, {"serifi10", 14}, {"6x9", 9},
    {"6x10", 10},      {"7x14", 14},   {"sub", 21},    {"vgi-25", 25}, {"8x13", 13}};

xw_form_state& S() { return xw(); }

// An image is enough for a slot to count; the save-under slot has one without a panel.
bool slot_ok(int n) { return n >= 0 && n < XW_WINDOWS && S().win_image[n]; }

// The window a target argument names: 0 the current window, any other the alternate one.
int target_window(int target) { return target == 0 ? S().cur_win : S().alt_win; }

// Callers test for null, which is how drawing on a closed or unselected window becomes a no-op.
fh::canvas* canvas_of(int n) { return slot_ok(n) ? &S().win_image[n]->canvas() : nullptr; }

fh::font gothic(int height, uint32_t colour) {
  // Fixed pitch is needed because text boxes are sized at 8 pixels a byte for the 16-pixel height.
  return fh::font{sj("ＭＳ ゴシック"), height, font_pitch::fixed, colour};
}

void log_line(const std::string& line) {
  if (S().log_on) S().log.push_back(line);
}

std::string nums(std::initializer_list<int> v) {
  std::string s;
  for (int x : v) s += " " + std::to_string(x);
  return s;
}

void log_op(const char* op, int win, std::initializer_list<int> v) {
  // Tested here as well as in log_line, so no string is built while the log is off. With it on, op
  // "fill", window 3 and values 10, 20 give "fill 3 10 20".
  if (S().log_on) log_line(op + (" " + std::to_string(win)) + nums(v));
}

void log_text(const char* op, int win, int x, int y, int colour, std::string_view text) {
  // The text is turned from CP932 into UTF-8 so that a log line has one encoding throughout.
  if (S().log_on)
    log_line(op + (" " + std::to_string(win)) + nums({x, y, colour}) + " \"" + plat_cp932_to_utf8(text) + "\"");
}

// The pen of the lines and outlines: draw_fg, the line style and width, XOR when on.
fh::pen line_pen(bool xor_allowed = true) {
  const xw_form_state& s = S();
  fh::pen p;
  p.color = xw_rgb(s.draw_fg);
  // A width of 0 or less draws as 1.
  p.width = s.line_width > 0 ? s.line_width : 1;
  p.style = s.line_style == 1 ? pen_style::dash : pen_style::solid;
  // The caller can refuse XOR for its shape, as xw_ellipse does.
  p.mode = xor_allowed && s.xor_mode ? pen_mode::xor_pen : pen_mode::copy;
  return p;
}

void polyline_on(int win, const std::vector<point>& pts, const fh::pen& pen) {
  fh::canvas* c = canvas_of(win);
  if (!c || pts.empty()) return;
  c->pen = pen;
  // A clear brush keeps a closed outline from being filled.
  c->brush.style = brush_style::clear;
  c->polyline(pts);
}

// Small windows get a roomy standard picture and large ones 100 pixels to spare. With the values
// used for widths, 640 gives 1000 and 1024 gives 1124.
int64_t image_extent(int v, int big, int base) { return v >= big ? int64_t{v} + 100 : base; }

// Copy w x h from (sx, sy) of window src to (dx, dy) of window dst.
void copy_between(int src, int dst, int sx, int sy, int w, int h, int dx, int dy) {
  fh::canvas* from = canvas_of(src);
  fh::canvas* to = canvas_of(dst);
  // Logged before the checks, so the log also shows copies that have no effect.
  log_op("copy", dst, {src, sx, sy, w, h, dx, dy});
  if (!from || !to || w <= 0 || h <= 0) return;
  // Set each time because the canvas keeps the mode of its last user. The XOR mode does not reach
  // copies.
  to->copy_mode = copy_mode::src_copy;
  to->copy_rect({dx, dy, dx + w, dy + h}, *from, {sx, sy, sx + w, sy + h});
}

// The picture of an X bitmap in fg on bg, through the picture file's bytes (never a file).
bool bitmap_picture(int w, int h, const uint8_t* bits, int fg, int bg, plat_bmp& out) {
  uint8_t pal[8] = {};
  const uint32_t f = xw_rgb(fg), b = xw_rgb(bg);
  for (int i = 0; i < 2; ++i) {
    // Entry 0 is the foreground, since xw_bmp_bytes complements the bits and a set pixel becomes
    // colour 0. The bytes go blue, green, red: 0xFF8000 is stored as 00 80 FF.
    const uint32_t c = i == 0 ? f : b;
    pal[4 * i] = static_cast<uint8_t>(c & 0xFF);
    pal[4 * i + 1] = static_cast<uint8_t>(c >> 8 & 0xFF);
    pal[4 * i + 2] = static_cast<uint8_t>(c >> 16 & 0xFF);
  }
  const std::string bytes = xw_bmp_bytes(w, h, bits, pal);
  return !bytes.empty() && plat_bmp_decode(bytes, out);
}

// The bitmap drawn at x, y of window win through the form's loader image.
void put_bitmap(int win, int x, int y, int w, int h, const uint8_t* bits, int fg, int bg) {
  log_op("bitmap", win, {x, y, w, h, fg, bg});
  fh::canvas* to = canvas_of(win);
  plat_bmp pic;
  if (!to || !S().form || !bitmap_picture(w, h, bits, fg, bg, pic)) return;
  // One image on the form serves every bitmap call, so its contents last only until the next one.
  fh::bitmap& loader = S().form->Image1->picture();
  loader.set_size(pic.px.width, pic.px.height);
  loader.pixels() = pic.px;
  to->copy_mode = copy_mode::src_copy;
  // The decoded picture is as wide as its padded rows, so only the w x h part is taken.
  to->copy_rect({x, y, x + w, y + h}, loader.canvas(), {0, 0, w, h});
}

void tile_bitmap(int win, int x, int y, int w, int h, int bw, int bh, const uint8_t* bits, int fg, int bg) {
  log_op("tile", win, {x, y, w, h, bw, bh, fg, bg});
  fh::canvas* to = canvas_of(win);
  plat_bmp pic;
  // A bw or bh of 0 or less makes bitmap_picture fail, which keeps the remainders below from
  // dividing by zero.
  if (!to || w <= 0 || h <= 0 || !bitmap_picture(bw, bh, bits, fg, bg, pic)) return;
  // The tile: the bitmap repeated from its corner over a picture of w x h.
  fh::bitmap tile("imim");
  tile.set_size(w, h);
  plat_surface& t = tile.pixels();
  // Rows are stepped by the padded picture width, but columns repeat at bw: for bw = 10 the
  // picture is 32 wide, and u = 13 reads column 3.
  for (int v = 0; v < h; ++v)
    for (int u = 0; u < w; ++u) t.px[static_cast<size_t>(v) * w + u] = pic.px.px[static_cast<size_t>(v % bh) * pic.px.width + u % bw];
  to->copy_mode = copy_mode::src_copy;
  to->copy_rect({x, y, x + w, y + h}, tile.canvas(), {0, 0, w, h});
}

// A picture-file name: a leading "." loses its first two characters, then ".bmp".
std::string picture_name(const char* name) {
  std::string n = name ? name : "";
  // Meant for names such as "./map", which gives "map.bmp". A bare "." or a null name leaves just
  // ".bmp".
  if (!n.empty() && n[0] == '.') n = n.size() > 2 ? n.substr(2) : std::string();
  return n + ".bmp";
}

}  // namespace

// ---- colours and fonts -----------------------------------------------------------------------

const uint32_t* xw_x11_colors() { return kX11Colors; }
const uint32_t* xw_basic_colors() { return basic_table(); }

void xw_colors_select() {
  const char* v = plat_env("VORCOL");
  // Any value but "1", or none, selects the full table.
  S().colors = v && std::strcmp(v, "1") == 0 ? basic_table() : kX11Colors;
}

uint32_t xw_rgb(int colour) {
  // Until xw_colors_select has run the full table serves; numbers outside it are black.
  const uint32_t* t = S().colors ? S().colors : kX11Colors;
  return colour >= 0 && colour < XW_COLORS ? t[colour] : 0x000000;
}

const char* xw_font_name(int i) { return i >= 0 && i < XW_FONTS ? kFonts[i].name : ""; }
int xw_font_height(int i) { return i >= 0 && i < XW_FONTS ? kFonts[i].height : kFonts[0].height; }

// ---- screen and windows ----------------------------------------------------------------------

int xw_init(int, int) {
  // Windows from an earlier run are closed before the form gets its size.
  xw_reset();
  if (pm_main_form* f = S().form) {
    f->set_bounds(4, 4, f->width(), f->height());
    // The screen panel holds the whole screen of 1024 x 764.
    f->set_client_size(XW_SCREEN_W, XW_SCREEN_H);
  }
  return 0;
}

int xw_reset() {
  xw_form_state& s = S();
  // Line style, XOR and event state go back to zero, while colours, font and the selected window
  // numbers are kept.
  s.line_style = s.ev_kind = s.ev_released = s.ev_left_held = s.xor_mode = 0;
  s.ev_key = 0;
  for (int n = 0; n < 64; ++n) xw_win_destroy(n);
  return 0;
}

int xw_screen_size(int* w, int* h) {
  if (w) *w = 1024;
  if (h) *h = 768;
  return 0;
}

int xw_win_create(int x, int y, int w, int h) {
  xw_form_state& s = S();
  if (!s.form) return -1;
  int n = 0;
  while (n < XW_WINDOWS && s.win_panel[n]) ++n;
  if (n == XW_WINDOWS) return -1;
  char name[16];
  plat_snprintf(name, sizeof name, "wp%02d", n);
  auto* p = new fh::panel(s.form, name);
  p->set_parent(s.form->Panel1);
  p->set_caption(name);
  p->set_color(0x000000);
  p->set_bevel_outer(bevel::none);
  p->set_bounds(x, y, w, h);
  plat_snprintf(name, sizeof name, "wi%02d", n);
  // The picture is mostly larger than the panel, so drawing past the panel's edge still lands in
  // it.
  auto* im = fh::make<fh::image>(p, name, 0, 0, static_cast<int>(image_extent(w, 800, 1000)),
                                 static_cast<int>(image_extent(h, 400, 700)));
  // Starts disabled; xw_win_open enables the image when the window should take the pointer.
  im->set_enabled(false);
  im->picture().set_size(im->width(), im->height());
  fh::canvas& c = im->picture().canvas();
  // A new window starts black, whatever its future background.
  c.brush = fh::brush{0x000000, brush_style::solid};
  c.fill_rect({0, 0, im->width(), im->height()});
  s.win_panel[n] = p;
  s.win_image[n] = im;
  log_op("create", n, {x, y, w, h});
  return n;
}

int xw_win_open(int x, int y, int w, int h) {
  const int n = xw_win_create(x, y, w, h);
  if (n >= 0) {
    S().win_image[n]->set_enabled(true);
    // The pointer hook is what separates an opened window from one made by xw_win_new, which is
    // for drawing and copying.
    S().form->hook_pointer(S().win_image[n]);
  }
  return n;
}

int xw_win_new(int w, int h) { return xw_win_create(0, 0, w, h); }

int xw_win_destroy(int n) {
  xw_form_state& s = S();
  // An empty slot or a number out of range does nothing, so destroying twice has no effect. The
  // save-under image has no panel and is therefore left alone.
  if (n < 0 || n >= XW_WINDOWS || !s.win_panel[n]) return 0;
  log_op("destroy", n, {});
  fh::panel* p = s.win_panel[n];
  // Both pointers are cleared before the delete, so slot_ok already refuses this slot while the
  // panel is torn down.
  s.win_panel[n] = nullptr;
  s.win_image[n] = nullptr;
  p->hide();
  delete p;
  xw_flush();
  return 0;
}

int xw_win_select(int n) {
  // Stored without a check; -1 or a closed window simply makes later drawing do nothing.
  S().cur_win = n;
  return 0;
}

int xw_win_select_alt(int n) {
  S().alt_win = n;
  return 0;
}

int xw_win_raise() {
  const int n = S().cur_win;
  if (slot_ok(n)) {
    log_op("raise", n, {});
    S().win_panel[n]->bring_to_front();
  }
  return 0;
}

int xw_win_resize(int x, int y, int w, int h) {
  const int n = S().cur_win;
  if (!slot_ok(n)) return 0;
  log_op("resize", n, {x, y, w, h});
  S().win_panel[n]->set_bounds(x, y, w, h);
  fh::image* im = S().win_image[n];
  im->set_bounds(0, 0, w, h);
  // The picture becomes exactly the window size, without the spare area of a new window, and is
  // then painted black. Whatever was drawn is lost.
  im->picture().set_size(w > 0 ? w : 0, h > 0 ? h : 0);
  fh::canvas& c = im->picture().canvas();
  c.brush = fh::brush{0x000000, brush_style::solid};
  c.fill_rect({0, 0, w, h});
  return 0;
}

int xw_flush() {
  if (S().form) S().form->invalidate();
  return 0;
}

bool xw_win_bounds(int n, int* x, int* y, int* w, int* h, int* image_w, int* image_h) {
  // On false the outputs are left as they were. Panel and image sizes are given apart because they
  // can differ.
  if (!slot_ok(n)) return false;
  const fh::panel* p = S().win_panel[n];
  const fh::image* im = S().win_image[n];
  if (x) *x = p->left();
  if (y) *y = p->top();
  if (w) *w = p->width();
  if (h) *h = p->height();
  if (image_w) *image_w = im->width();
  if (image_h) *image_h = im->height();
  return true;
}

uint32_t xw_pixel(int n, int x, int y) {
  fh::canvas* c = canvas_of(n);
  // 0 stands both for black and for a window that does not exist.
  return c ? c->pixel(x, y) : 0;
}

// ---- attributes ------------------------------------------------------------------------------

int xw_set_fg(int colour) {
  // Used by lines, fills, outlines and xw_text_font. Plain text and the inside of polygons take
  // the text colour instead.
  S().draw_fg = colour;
  return 0;
}
int xw_set_bg(int colour) {
  S().draw_bg = colour;
  return 0;
}
int xw_get_colors(int* fg, int* bg) {
  if (fg) *fg = S().draw_fg;
  if (bg) *bg = S().draw_bg;
  return 0;
}
int xw_set_text_fg(int colour) {
  S().text_fg = colour;
  return 0;
}
int xw_set_text_bg(int colour) {
  S().text_bg = colour;
  return 0;
}
int xw_get_text_colors(int* fg, int* bg) {
  if (fg) *fg = S().text_fg;
  if (bg) *bg = S().text_bg;
  return 0;
}

int xw_set_line(int style, int, const char*, int width) {
  // The dash count and list play no part, so all dash patterns come out as the same dashed pen;
  // any style but 1 is solid.
  S().line_style = style == 1 ? 1 : 0;
  S().line_width = width;
  return 0;
}

int xw_set_xor(int on) {
  // Under XOR, fills become outlines and xw_text_font goes through the scratch image. xw_text,
  // xw_ellipse and copies ignore it.
  S().xor_mode = on;
  return 0;
}

int xw_font_select(const char* x_font_name) {
  for (int i = 0; i < XW_FONTS; ++i)
    if (x_font_name && std::strcmp(kFonts[i].name, x_font_name) == 0) {
      S().font_index = i;
      return 0;
    }
  // An unknown or null name is traced and the first font used; the return value is 0 either way.
  pm_trace("Font Select Error !!\n");
  S().font_index = 0;
  return 0;
}

// ---- text ------------------------------------------------------------------------------------

int xw_text(int target, int x, int y, std::string_view text) {
  const int win = target_window(target);
  log_text("text", win, x, y, S().text_fg, text);
  fh::canvas* c = canvas_of(win);
  if (!c) return 0;
  c->font = gothic(16, xw_rgb(S().text_fg));
  c->brush.style = brush_style::clear;
  // y is a baseline and text_out wants the top: baseline 48 draws from 34. The clear brush set
  // above lets the background show through.
  c->text_out(x, y - 14, text);
  return 0;
}

int xw_text_opaque(int target, int x, int y, std::string_view text) {
  const int win = target_window(target);
  log_text("text_opaque", win, x, y, S().text_fg, text);
  fh::canvas* c = canvas_of(win);
  if (!c) return 0;
  c->font = gothic(16, xw_rgb(S().text_fg));
  // The solid brush is the difference from xw_text: the text colour's background is painted behind
  // the glyphs.
  c->brush = fh::brush{xw_rgb(S().text_bg), brush_style::solid};
  c->text_out(x, y - 14, text);
  return 0;
}

int xw_text_image(int target, int x, int y, std::string_view text) {
  xw_form_state& s = S();
  const int fg = s.draw_fg, bg = s.draw_bg;
  // xw_fill_rect paints in draw_fg, so the text background is lent to it and the caller's colours
  // are put back at the end.
  s.draw_fg = s.text_bg;
  xw_fill_rect(target, x, y - 13, 8 * static_cast<int>(text.size()), 15);
  xw_text(target, x, y, text);
  s.draw_fg = fg;
  s.draw_bg = bg;
  return 0;
}

int xw_text_font(int target, int x, int y, std::string_view text) {
  xw_form_state& s = S();
  const int win = target_window(target);
  const int height = xw_font_height(s.font_index);
  log_text("text_font", win, x, y, s.draw_fg, text);
  fh::canvas* c = canvas_of(win);
  if (!c) return 0;
  // Takes the drawing colour, and from the selected font nothing but the height; the face is the
  // same for all.
  const fh::font f = gothic(height, xw_rgb(s.draw_fg));
  if (!s.xor_mode || !s.form) {
    c->copy_mode = copy_mode::src_copy;
    c->font = f;
    c->brush.style = brush_style::clear;
    // Puts the lowest row of the glyph box on y: height 24 at y = 100 covers rows 77 to 100.
    c->text_out(x, y - height + 1, text);
    return 0;
  }
  // On the scratch image in black, then combined with the window by exclusive or.
  fh::bitmap& scratch = s.form->Image2->picture();
  // Generous room of 40 pixels a byte plus 60, so "AB" gets 140. The surplus is black and XOR with
  // black changes nothing.
  const int w = 40 * static_cast<int>(text.size()) + 60;
  scratch.set_size(w, 40);
  fh::canvas& sc = scratch.canvas();
  sc.brush = fh::brush{0x000000, brush_style::solid};
  sc.fill_rect({0, 0, w, 40});
  sc.font = f;
  sc.text_out(0, 0, text);
  // Drawing the same text again at the same place removes it.
  c->copy_mode = copy_mode::src_invert;
  c->copy_rect({x, y - height + 1, x + w, y - height + 41}, sc, {0, 0, w, 40});
  // Must go back to plain copying, because xw_bmp_draw copies without setting a mode.
  c->copy_mode = copy_mode::src_copy;
  return 0;
}

// ---- lines and shapes ------------------------------------------------------------------------

int xw_line(int target, int x1, int y1, int x2, int y2) {
  const int win = target_window(target);
  log_op("line", win, {x1, y1, x2, y2, S().draw_fg});
  polyline_on(win, {{x1, y1}, {x2, y2}}, line_pen());
  return 0;
}

int xw_lines(int target, int n, const int* xs, const int* ys) {
  if (n < 1 || !xs || !ys) return 0;
  const int win = target_window(target);
  std::vector<point> pts;
  // The number of points varies, so the line is put together here and not by log_op; the colour
  // comes last.
  std::string at;
  for (int i = 0; i < n; ++i) {
    pts.push_back({xs[i], ys[i]});
    if (S().log_on) at += nums({xs[i], ys[i]});
  }
  if (S().log_on) log_line("lines " + std::to_string(win) + at + " " + std::to_string(S().draw_fg));
  polyline_on(win, pts, line_pen());
  return 0;
}

int xw_segments(int target, int n, const int* x1s, const int* y1s, const int* x2s, const int* y2s) {
  if (!x1s || !y1s || !x2s || !y2s) return 0;
  // Each segment is a separate xw_line, so n segments give n log lines.
  for (int i = 0; i < n; ++i) xw_line(target, x1s[i], y1s[i], x2s[i], y2s[i]);
  return 0;
}

int xw_rect(int target, int x, int y, int w, int h) {
  const int win = target_window(target);
  log_op("rect", win, {x, y, w, h, S().draw_fg});
  // The fifth point closes the outline. The far edges lie on x + w and y + h, one pixel beyond a
  // fill of the same size.
  polyline_on(win, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}}, line_pen());
  return 0;
}

int xw_fill_rect(int target, int x, int y, int w, int h) {
  // Under XOR a fill is drawn as an outline: 20 x 10 at x = 5 becomes a rectangle at x = 6 of 19 x
  // 9. The same call again removes it.
  if (S().xor_mode) return xw_rect(target, x + 1, y, w - 1, h - 1);
  const int win = target_window(target);
  log_op("fill", win, {x, y, w, h, S().draw_fg});
  fh::canvas* c = canvas_of(win);
  if (!c || w <= 0 || h <= 0) return 0;
  c->brush = fh::brush{xw_rgb(S().draw_fg), brush_style::solid};
  c->fill_rect({x, y, x + w, y + h});
  return 0;
}

int xw_ellipse(int target, int cx, int cy, int w, int h) {
  const int win = target_window(target);
  log_op("ellipse", win, {cx, cy, w, h, S().draw_fg});
  fh::canvas* c = canvas_of(win);
  if (!c) return 0;
  c->pen = line_pen(false);
  c->brush.style = brush_style::clear;
  // The right edge is the left one plus w, so odd sizes keep their full width: cx = 50 and w = 15
  // run from 43 to 58.
  c->ellipse(cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h);
  return 0;
}

int xw_fill_ellipse(int target, int cx, int cy, int w, int h) {
  const int win = target_window(target);
  log_op("fill_ellipse", win, {cx, cy, w, h, S().draw_fg});
  fh::canvas* c = canvas_of(win);
  if (!c) return 0;
  c->pen = line_pen();
  c->brush = fh::brush{xw_rgb(S().draw_fg), brush_style::solid};
  c->ellipse(cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h);
  return 0;
}

int xw_fill_polygon(int target, int n, const int* xs, const int* ys) {
  if (n < 1 || !xs || !ys) return 0;
  // Extra points are dropped, and the log shows the reduced count.
  if (n > XW_POLYGON_MAX) n = XW_POLYGON_MAX;
  const int win = target_window(target);
  log_op("polygon", win, {n, S().draw_fg, S().text_fg});
  fh::canvas* c = canvas_of(win);
  if (!c) return 0;
  std::vector<point> pts;
  for (int i = 0; i < n; ++i) pts.push_back({xs[i], ys[i]});
  c->pen = line_pen();
  // The inside is filled in the text colour and outlined in the drawing colour, hence both in the
  // log line.
  c->brush = fh::brush{xw_rgb(S().text_fg), brush_style::solid};
  c->polygon(pts);
  return 0;
}

int xw_xor_box(int x, int y, uint16_t w, uint16_t h) {
  const int win = S().cur_win;
  log_op("xor_box", win, {x, y, w, h});
  fh::pen p;
  // White under XOR inverts each colour bit, so a second identical call restores the picture. The
  // drawing colour and the XOR setting are not consulted.
  p.color = 0xFFFFFF;
  p.mode = pen_mode::xor_pen;
  polyline_on(win, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}}, p);
  return 0;
}

// ---- area copies -----------------------------------------------------------------------------

int xw_copy(int src_win, int dst_win, int sx, int sy, int w, int h, int dx, int dy) {
  copy_between(src_win, dst_win, sx, sy, w, h, dx, dy);
  return 0;
}

int xw_copy_to_alt(int sx, int sy, int w, int h, int dx, int dy) {
  copy_between(S().cur_win, S().alt_win, sx, sy, w, h, dx, dy);
  return 0;
}

int xw_copy_from_alt(int sx, int sy, int w, int h, int dx, int dy) {
  copy_between(S().alt_win, S().cur_win, sx, sy, w, h, dx, dy);
  return 0;
}

int xw_save_under(int, int x, int y, uint16_t w, uint16_t h) {
  xw_form_state& s = S();
  if (!s.form) return 0;
  // The last slot holds the saved area. There is one, so each save replaces the one before.
  constexpr int kSave = XW_WINDOWS - 1;
  // Made on the first save and then kept, with its size adjusted every time.
  if (!s.win_image[kSave]) {
    auto* im = new fh::image(s.form, "wi255");
    im->set_parent(s.form);
    im->hide();
    s.win_image[kSave] = im;
  }
  s.win_image[kSave]->set_bounds(0, 0, w, h);
  s.win_image[kSave]->picture().set_size(w, h);
  copy_between(s.cur_win, kSave, x, y, w, h, 0, 0);
  return 0;
}

int xw_restore_under(int, int x, int y) {
  fh::image* im = S().win_image[XW_WINDOWS - 1];
  // The size comes from the saved picture, so the caller gives just the place. Without an earlier
  // save nothing happens.
  if (im) copy_between(XW_WINDOWS - 1, S().cur_win, 0, 0, im->picture().width(), im->picture().height(), x, y);
  return 0;
}

// ---- bitmaps ---------------------------------------------------------------------------------

std::string xw_bmp_bytes(int w, int h, const uint8_t* bits, const uint8_t palette[8]) {
  // An empty string is the failure result that callers test for.
  if (w <= 0 || h <= 0 || !bits) return {};
  const int64_t rb = (int64_t{w} + 7) / 8;
  // Source rows are whole bytes, but rows of the picture are padded to 4: w = 50 gives 7 bytes,
  // stored as 8.
  const int64_t row = (rb + 3) / 4 * 4;
  if (row * h > XW_BMP_WORK) return {};
  // The header states the padded width, 64 for w = 50, so users of the picture must cut it to w
  // themselves.
  const int64_t wide = 8 * row;
  const int64_t image = row * h;
  // 62 is the 14-byte file header, the 40-byte info header and two 4-byte palette entries. Fields
  // not written below stay zero.
  std::string out(static_cast<size_t>(62 + image), '\0');
  // Written byte by byte, low byte first, so the result does not depend on the machine.
  auto put16 = [&](size_t at, uint32_t v) {
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>(v >> 8 & 0xFF);
  };
  auto put32 = [&](size_t at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<uint32_t>(62 + image));
  put32(10, 62);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(wide));
  put32(22, static_cast<uint32_t>(h));
  put16(26, 1);
  put16(28, 1);
  put32(34, static_cast<uint32_t>(image));
  for (int i = 0; i < 8; ++i) out[54 + i] = static_cast<char>(palette ? palette[i] : 0);
  for (int r = 0; r < h; ++r) {
    // Bottom row first; each byte's bits reversed (the leftmost pixel to the top bit) and
    // complemented (a foreground pixel to colour 0); the padding bytes are zero.
    const uint8_t* src = bits + static_cast<size_t>(h - 1 - r) * static_cast<size_t>(rb);
    char* dst = out.data() + 62 + static_cast<size_t>(r) * static_cast<size_t>(row);
    for (int64_t k = 0; k < rb; ++k) {
      // Example: source 0x01, the leftmost pixel alone, reverses to 0x80 and is stored as 0x7F.
      uint8_t b = src[k], rev = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (b & (1u << bit)) rev = static_cast<uint8_t>(rev | (0x80u >> bit));
      dst[k] = static_cast<char>(~rev);
    }
  }
  return out;
}

int xw_bmp_write(const char* file, int w, int h, const uint8_t* bits, const uint8_t palette[8]) {
  const std::string bytes = xw_bmp_bytes(w, h, bits, palette);
  // Bitmaps that cannot be built are refused before the file is touched.
  if (bytes.empty() || !file || !plat_file_replace(file, bytes)) return -1;
  return 0;
}

int xw_put_bitmap(int x, int y, int w, int h, const uint8_t* bits, int fg, int bg) {
  put_bitmap(S().cur_win, x, y, w, h, bits, fg, bg);
  return 0;
}

int xw_put_bitmap_alt(int x, int y, int w, int h, const uint8_t* bits, int fg, int bg) {
  put_bitmap(S().alt_win, x, y, w, h, bits, fg, bg);
  return 0;
}

int xw_put_bitmap_to(int target, int x, int y, int w, int h, const uint8_t* bits, int, int fg, int bg) {
  // The two unnamed arguments have no effect.
  put_bitmap(target_window(target), x, y, w, h, bits, fg, bg);
  return 0;
}

int xw_tile_bitmap(int x, int y, int w, int h, int bw, int bh, const uint8_t* bits, int fg, int bg) {
  tile_bitmap(S().cur_win, x, y, w, h, bw, bh, bits, fg, bg);
  return 0;
}

int xw_tile_bitmap_alt(int x, int y, int w, int h, int bw, int bh, const uint8_t* bits, int fg, int bg) {
  tile_bitmap(S().alt_win, x, y, w, h, bw, bh, bits, fg, bg);
  return 0;
}

int xw_bmp_draw(int, int x, int y, const char* name) {
  fh::canvas* to = canvas_of(S().cur_win);
  fh::bitmap pic("aaa123");
  if (!pic.load_from_file(picture_name(name))) return -1;
  // A failed load gives -1, but a picture that loads with no window to draw on still returns 0.
  if (to) to->copy_rect({x, y, x + pic.width(), y + pic.height()}, pic.canvas(), {0, 0, pic.width(), pic.height()});
  return 0;
}

int xw_bmp_save(int, int x, int y, uint16_t w, uint16_t h, const char* name) {
  fh::canvas* from = canvas_of(S().cur_win);
  // Refuses an empty area or a missing window before any file is written.
  if (!from || w == 0 || h == 0) return -1;
  fh::bitmap pic("aaa123");
  pic.set_size(w, h);
  pic.canvas().copy_rect({0, 0, w, h}, *from, {x, y, x + w, y + h});
  return pic.save_to_file(picture_name(name)) ? 0 : -1;
}

// ---- the draw log ----------------------------------------------------------------------------

void xw_log_enable(bool on) { S().log_on = on; }
// A reference to the live list: it grows as drawing goes on and is emptied by xw_log_clear, so
// copy it to keep it.
const std::vector<std::string>& xw_log() { return S().log; }
void xw_log_clear() { S().log.clear(); }
