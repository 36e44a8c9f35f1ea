// The screen emulation of the pile master program: numbered windows, X colour numbers, X font
// names and X bitmaps on the main form of pm_form.h.
//
// A window (slots 0-255) is a panel of the screen panel with an image inside it, larger than the
// panel (w + 100 when w >= 800, else 1000; h + 100 when h >= 400, else 700) so that drawing past
// the panel's edge is kept; a window created later lies above the earlier ones. Every drawing
// operation draws on the image's canvas. "Target" 0 draws on the current window, any other value
// on the alternate window. Colours are colour numbers into the active table of 738 entries (the
// X colour list; with VORCOL=1 a reduced table of the sixteen basic colours). Text is CP932 in
// "ＭＳ ゴシック" with a fixed pitch; y of a text operation is its baseline row. Bitmaps are X
// bitmaps: rows of ceil(w / 8) bytes, first row on top, the least significant bit leftmost, bit
// 1 the foreground; they are drawn from memory through the two-colour picture of xw_bmp_bytes.
//
// The screen's draw log (xw_log_enable) keeps one line per operation: the operation, the
// window, the numbers of the call and the colour number, and the text as UTF-8, e.g.
// `text 0 48 80 40 "杭種"` or `fill 0 0 0 1024 764 40`.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int XW_SCREEN_W = 1024;  // the hosted screen
inline constexpr int XW_SCREEN_H = 764;
inline constexpr int XW_COLORS = 738;
inline constexpr int XW_FONTS = 17;
inline constexpr int XW_POLYGON_MAX = 512;
inline constexpr int XW_BMP_WORK = 655360;  // bytes of the picture rows the writer takes

// The colour tables: the X list and the reduced one; xw_colors_select takes the reduced table
// when the environment variable VORCOL is exactly "1". The RGB (0x00RRGGBB) of a colour number
// of the active table (black for a number outside it).
const uint32_t* xw_x11_colors();
const uint32_t* xw_basic_colors();
void xw_colors_select();
uint32_t xw_rgb(int colour);

// The fonts: X font name and cell height of entry i (0-16).
const char* xw_font_name(int i);
int xw_font_height(int i);

// ---- screen and windows ----------------------------------------------------------------------
int xw_init(int unused1, int unused2);
int xw_reset();
int xw_screen_size(int* w, int* h);
// The lowest free slot with a window at x, y of w x h; -1 when every slot is in use.
int xw_win_create(int x, int y, int w, int h);
int xw_win_open(int x, int y, int w, int h);  // and its image takes pointer events
int xw_win_new(int w, int h);                 // at 0, 0, without pointer events (a pixmap)
int xw_win_destroy(int n);
int xw_win_select(int n);
int xw_win_select_alt(int n);
int xw_win_raise();
int xw_win_resize(int x, int y, int w, int h);
int xw_flush();
// The window's image and panel bounds (tests): false when slot n is empty.
bool xw_win_bounds(int n, int* x, int* y, int* w, int* h, int* image_w, int* image_h);
// The colour of a pixel of a window's image (0x00RRGGBB; 0 outside it or for an empty slot).
uint32_t xw_pixel(int n, int x, int y);

// ---- attributes ------------------------------------------------------------------------------
int xw_set_fg(int colour);
int xw_set_bg(int colour);
int xw_get_colors(int* fg, int* bg);
int xw_set_text_fg(int colour);
int xw_set_text_bg(int colour);
int xw_get_text_colors(int* fg, int* bg);
int xw_set_line(int style, int dash_count, const char* dash_list, int width);
int xw_set_xor(int on);
int xw_font_select(const char* x_font_name);

// ---- text ------------------------------------------------------------------------------------
int xw_text(int target, int x, int y, std::string_view text);
int xw_text_opaque(int target, int x, int y, std::string_view text);
int xw_text_image(int target, int x, int y, std::string_view text);
int xw_text_font(int target, int x, int y, std::string_view text);

// ---- lines and shapes ------------------------------------------------------------------------
int xw_line(int target, int x1, int y1, int x2, int y2);
int xw_lines(int target, int n, const int* xs, const int* ys);
int xw_segments(int target, int n, const int* x1s, const int* y1s, const int* x2s, const int* y2s);
int xw_rect(int target, int x, int y, int w, int h);
int xw_fill_rect(int target, int x, int y, int w, int h);
int xw_ellipse(int target, int cx, int cy, int w, int h);
int xw_fill_ellipse(int target, int cx, int cy, int w, int h);
int xw_fill_polygon(int target, int n, const int* xs, const int* ys);
int xw_xor_box(int x, int y, uint16_t w, uint16_t h);

// ---- area copies -----------------------------------------------------------------------------
int xw_copy(int src_win, int dst_win, int sx, int sy, int w, int h, int dx, int dy);
int xw_copy_to_alt(int sx, int sy, int w, int h, int dx, int dy);
int xw_copy_from_alt(int sx, int sy, int w, int h, int dx, int dy);
int xw_save_under(int unused, int x, int y, uint16_t w, uint16_t h);
int xw_restore_under(int unused, int x, int y);

// ---- bitmaps ---------------------------------------------------------------------------------
int xw_put_bitmap(int x, int y, int w, int h, const uint8_t* bits, int fg, int bg);
int xw_put_bitmap_alt(int x, int y, int w, int h, const uint8_t* bits, int fg, int bg);
int xw_put_bitmap_to(int target, int x, int y, int w, int h, const uint8_t* bits, int unused, int fg, int bg);
int xw_tile_bitmap(int x, int y, int w, int h, int bw, int bh, const uint8_t* bits, int fg, int bg);
int xw_tile_bitmap_alt(int x, int y, int w, int h, int bw, int bh, const uint8_t* bits, int fg, int bg);
// The two-colour picture file of an X bitmap: rows padded to 4 bytes (the width rounded up to
// 8 x the row bytes), bottom row first, every byte's bits reversed and complemented so that a
// foreground pixel is colour 0; palette: 8 bytes (blue, green, red, 0 of colours 0 and 1).
// Empty when the size is not positive or the rows pass the writer's work buffer.
std::string xw_bmp_bytes(int w, int h, const uint8_t* bits, const uint8_t palette[8]);
// The same written to a file (Windows path); -1 when it cannot be.
int xw_bmp_write(const char* file, int w, int h, const uint8_t* bits, const uint8_t palette[8]);
// The picture file "<name>.bmp" (a leading "./" dropped) drawn at x, y of the current window;
// -1 when it cannot be read.
int xw_bmp_draw(int unused, int x, int y, const char* name);
// x, y, w, h of the current window saved as "<name>.bmp"; -1 when it cannot be written.
int xw_bmp_save(int unused, int x, int y, uint16_t w, uint16_t h, const char* name);

// ---- the screen's draw log -------------------------------------------------------------------
void xw_log_enable(bool on);
const std::vector<std::string>& xw_log();
void xw_log_clear();
