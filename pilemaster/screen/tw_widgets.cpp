/*
 * Keeps a fixed table of windows and pixmaps above the xw_ calls and draws text, shapes, boxes and
 * lists through them. A create call takes a free entry, opens a screen window and stores its
 * number there; a select call then makes that window the one which later drawing reaches. The
 * shared state behind T() also remembers colours, line style and the rubber band, since the screen
 * layer's own drawing colour changes with each helper that fills or draws in a colour of its own.
 * Callers therefore select a window and set colours before drawing. Events travel the other way,
 * from a screen window number back to a table entry.
 */
#include "pilemaster/screen/tw_widgets.h"

#include <cmath>
#include <ctime>
#include <vector>

#include "pilemaster/screen/pm_form.h"
#include "pilemaster/screen/xw_screen.h"
#include "platform/plat_text.h"

namespace {

// An entry is free when both handles are -1; 0 cannot mark that, because 0 is a valid window
// number.
constexpr tw_entry kFree{0, 0, 0, 0, 0, -1, -1};

// The layer's run state: the table, the current entries, the remembered colours, the dash style
// and the rubber band.
struct tw_state {
  tw_entry table[TW_ENTRIES];
  int current = 0, pixmap = 0, root = 0;
  int fg = 0, bg = 0;
  int dash = 0, width = 1;
  bool band = false;
  tw_point anchor{0, 0, 0};
  void (*eraser)(tw_point) = nullptr;
  // Zeroed entries would read as owning window 0, so each one starts as kFree.
  tw_state() {
    for (tw_entry& e : table) e = kFree;
  }
};
// Built on the first call, so the state is ready even if another static initialiser uses the layer
// early.
tw_state& T() {
  static tw_state s;
  return s;
}

bool in_table(int e) { return e >= 0 && e < TW_ENTRIES; }

// The lowest free index wins, so the number of a destroyed entry is soon given out again. Both
// handles are tested because a pixmap entry has no window.
int free_entry() {
  for (int i = 0; i < TW_ENTRIES; ++i)
    if (T().table[i].window == -1 && T().table[i].pixmap == -1) return i;
  return -1;
}

// Counts bytes, not characters: a two-byte character takes 16 pixels in the width sums below.
int len(std::string_view s) { return static_cast<int>(s.size()); }

// The height of the target of a bottom-up call.
int up_height(int target) {
  if (target == 0) return 480;
  // A pixmap number outside the table falls back to the window height of 480.
  return in_table(T().pixmap) ? T().table[T().pixmap].height : 480;
}

// Leaves its colour behind as the screen's drawing colour while T().fg keeps the old one. Code
// that draws afterwards must set its colour again.
void fill_in(int colour, int x, int y, int w, int h) {
  xw_set_fg(colour);
  xw_fill_rect(0, x, y, w, h);
}

void line_in(int colour, int x1, int y1, int x2, int y2) {
  xw_set_fg(colour);
  xw_line(0, x1, y1, x2, y2);
}

// The bevel of a panel or popup box: light top and left, dark bottom and right.
void bevel(int x, int y, int w, int h) {
  // The face of a box is 8 pixels smaller than w and h, which leaves room for the shadow, and the
  // bevel runs 2 pixels inside it. With w = 100 the face is 92 wide and the lines stand at x + 2
  // and x + 90.
  line_in(0, x + 2, y + 2, x + w - 10, y + 2);
  line_in(0, x + 2, y + 2, x + 2, y + h - 10);
  line_in(40, x + 2, y + h - 10, x + w - 10, y + h - 10);
  line_in(40, x + w - 10, y + h - 10, x + w - 10, y + 2);
}

// xs and ys of n points, flipped bottom-up against height h when h > 0.
void split(int n, const tw_point* p, int h, std::vector<int>& xs, std::vector<int>& ys) {
  xs.clear();
  ys.clear();
  for (int i = 0; i < n; ++i) {
    xs.push_back(p[i].x);
    // With h = 480 a point at y = 100 goes to 380; h = 0 keeps y as it is.
    ys.push_back(h > 0 ? h - p[i].y : p[i].y);
  }
}

int poll_entry(int code, int win, int* entry) {
  for (int i = 0; i < TW_ENTRIES; ++i)
    if (T().table[i].window == win) {
      // The entry is optional; a caller that passes null still gets the code.
      if (entry) *entry = i;
      return code;
    }
  return 0;
}

}  // namespace

// ---- the window table ------------------------------------------------------------------------

void tw_reset() { T() = tw_state{}; }

// Clears the table alone. Colours, dash style, band and current entries stay, and no screen window
// is closed.
int tw_table_init() {
  for (tw_entry& e : T().table) e = kFree;
  return 0;
}

int tw_create(int x, int y, int width, int height, int bg) {
  // The entry is found before the window is opened, so a full table leaves no window without an
  // owner.
  const int e = free_entry();
  if (e < 0) return -1;
  const int w = xw_win_open(x, y, width, height);
  if (w < 0) return -1;
  T().table[e] = {x, y, width, height, bg, w, -1};
  // The fill draws on target 0, the current window, so the new one must be selected first. It
  // stays selected, with bg as the drawing colour, until the caller sets another.
  xw_win_select(w);
  xw_set_fg(bg);
  xw_fill_rect(0, 0, 0, width, height);
  xw_font_select("8x16");
  xw_flush();
  T().current = e;
  return e;
}

int tw_destroy(int entry) {
  if (!in_table(entry)) return 0;
  xw_win_destroy(T().table[entry].window);
  // Dropping the handle is what frees the entry. The geometry stays in place, but tw_geometry
  // reports zeros once the window is -1.
  T().table[entry].window = -1;
  return 0;
}

int tw_select(int entry) {
  T().current = entry;
  // An entry outside the table selects window -1, and drawing then has no canvas and does nothing.
  xw_win_select(in_table(entry) ? T().table[entry].window : -1);
  return entry;
}

int tw_window_id(int entry) { return in_table(entry) ? T().table[entry].window : -1; }

int tw_geometry(int entry, int* x, int* y, int* width, int* height) {
  const tw_entry e = tw_entry_at(entry);
  // Only entries with a window report a geometry; a pixmap entry gives zeros although its size is
  // stored.
  const bool has = e.window != -1;
  if (x) *x = has ? e.x : 0;
  if (y) *y = has ? e.y : 0;
  if (width) *width = has ? e.width : 0;
  if (height) *height = has ? e.height : 0;
  return 0;
}

int tw_pixmap_create(int width, int height, int colour, int) {
  const int e = free_entry();
  if (e < 0) return -1;
  const int w = xw_win_new(width, height);
  if (w < 0) return -1;
  T().table[e] = {0, 0, width, height, colour, -1, w};
  // Makes the new window the alternate one for the fill but leaves T().pixmap alone. Call
  // tw_pixmap_select before the _up calls, which take their height from T().pixmap.
  xw_win_select_alt(w);
  xw_set_fg(colour);
  xw_fill_rect(1, 0, 0, width, height);
  return e;
}

int tw_pixmap_destroy(int entry) {
  if (!in_table(entry)) return 0;
  xw_win_destroy(T().table[entry].pixmap);
  T().table[entry].pixmap = -1;
  return 0;
}

int tw_pixmap_select(int entry) {
  T().pixmap = entry;
  xw_win_select_alt(in_table(entry) ? T().table[entry].pixmap : -1);
  return entry;
}

int tw_pixmap_show(int sx, int sy, int width, int height, int tx, int ty) {
  // Both positions name a lower left corner measured upward, while the copy wants the upper left
  // one measured downward. With a pixmap 200 high, sy = 10 and height = 50 the source top is 140;
  // ty = 30 puts the target top at 400.
  const int hp = up_height(1);
  xw_copy_from_alt(sx, hp - sy - height, width, height, tx, 480 - ty - height);
  return 0;
}

int tw_move(int x, int y, int width, int height) {
  // Works on the current window and repaints its picture black, so the contents must be drawn
  // again afterwards.
  xw_win_resize(x, y, width, height);
  return 0;
}

int tw_raise() {
  xw_win_raise();
  return 0;
}

tw_entry tw_entry_at(int entry) { return in_table(entry) ? T().table[entry] : kFree; }
int tw_current() { return T().current; }
int tw_current_pixmap() { return T().pixmap; }
void tw_root_set(int entry) { T().root = entry; }
int tw_root() { return T().root; }

// ---- colours and modes -----------------------------------------------------------------------

int tw_set_fg(int colour) {
  // The drawing colour, the text colour and the remembered one are set together. The text calls
  // restore from T().fg after a helper has changed the first.
  xw_set_fg(colour);
  xw_set_text_fg(colour);
  T().fg = colour;
  return 0;
}

int tw_set_bg(int colour) {
  xw_set_bg(colour);
  xw_set_text_bg(colour);
  T().bg = colour;
  return 0;
}

int tw_fg() { return T().fg; }
int tw_bg() { return T().bg; }

int tw_set_xor(int on) {
  xw_set_xor(on);
  // Switching on moves the screen's backgrounds to 40 but not T().bg; switching off changes the
  // mode alone.
  if (on) {
    xw_set_bg(40);
    xw_set_text_bg(40);
  }
  return 0;
}

int tw_line_width(int width) {
  // The screen takes width and dash in one call, so the new width is stored first and the
  // remembered dash is then applied again with it.
  T().width = width;
  return tw_line_dash(T().dash);
}

int tw_line_dash(int style) {
  static const char* const kLists[5] = {"\x20\x02\x02\x02", "\x10\x02\x10\x02\x10\x02",
                                        "\x20\x02\x02\x02\x02\x02", "\x20\x02\x02\x02\x02\x02\x02\x02",
                                        "\x02\x02\x02\x02"};
  // The number of bytes in the list at the same place of kLists; the two tables must change
  // together.
  static const int kCounts[5] = {4, 6, 6, 8, 4};
  // A style outside 1-5 gives a solid line and is remembered as 0, so a later tw_line_width keeps
  // the line solid.
  if (style >= 1 && style <= 5) {
    xw_set_line(1, kCounts[style - 1], kLists[style - 1], T().width);
    T().dash = style;
  } else {
    xw_set_line(0, 0, nullptr, T().width);
    T().dash = 0;
  }
  return 0;
}

// ---- text ------------------------------------------------------------------------------------

int tw_text_cell(int target, int column, int row, std::string_view text) {
  // xw_text paints no background, so the box is filled first. For column 3, row 2 and "AB" it is
  // 16 x 16 at (24, 34), and the text has its baseline at 48.
  xw_set_fg(T().bg);
  xw_fill_rect(target, 8 * column, 16 * row + 2, 8 * len(text), 16);
  xw_set_text_fg(T().fg);
  xw_text(target, 8 * column, 16 * row + 16, text);
  return 0;
}

int tw_text(int target, int x, int y, std::string_view text) {
  xw_set_fg(T().bg);
  // The box starts 14 above the baseline, the same offset at which xw_text places the top of the
  // glyphs.
  xw_fill_rect(target, x, y - 14, 8 * len(text), 16);
  xw_set_text_fg(T().fg);
  xw_set_text_bg(T().bg);
  xw_text(target, x, y, text);
  return 0;
}

// Sets no colour and paints no box: the text takes the text colour last given to the screen and
// leaves the background showing.
int tw_string(int target, int x, int y, std::string_view text) { return xw_text(target, x, y, text); }

// Unlike tw_string this takes the drawing colour, not the text colour, and the font chosen with
// xw_font_select.
int tw_string_font(int target, int x, int y, std::string_view text) {
  return xw_text_font(target, x, y, text);
}

int tw_text_up(int target, int x, int y, std::string_view text) {
  return tw_text(target, x, up_height(target) - y, text);
}

int tw_string_up(int target, int x, int y, std::string_view text) {
  // Restores the remembered colours, yet paints no box behind the text, which is the difference
  // from tw_text_up.
  xw_set_text_fg(T().fg);
  xw_set_text_bg(T().bg);
  return xw_text(target, x, up_height(target) - y, text);
}

int tw_string_font_up(int target, int x, int y, std::string_view text) {
  return xw_text_font(target, x, up_height(target) - y, text);
}

// ---- graphics --------------------------------------------------------------------------------

int tw_put_image(int to_pixmap, int x, int y, int width, int height, const uint8_t* bits, int fg, int bg) {
  if (to_pixmap == 0) return xw_put_bitmap(x, y, width, height, bits, fg, bg);
  return xw_put_bitmap_alt(x, y, width, height, bits, fg, bg);
}

int tw_line(int target, int x1, int y1, int x2, int y2) {
  const int xs[2] = {x1, x2}, ys[2] = {y1, y2};
  return xw_lines(target, 2, xs, ys);
}

int tw_polyline(int target, int n, const tw_point* points) {
  if (!points || n < 1) return 0;
  std::vector<int> xs, ys;
  // A longer list is cut, not refused: of 150 points the first 120 are drawn.
  split(n > 120 ? 120 : n, points, 0, xs, ys);
  return xw_lines(target, static_cast<int>(xs.size()), xs.data(), ys.data());
}

int tw_polygon(int target, int n, const tw_point* points) {
  if (!points || n < 1) return 0;
  std::vector<int> xs, ys;
  split(n > 240 ? 240 : n, points, 0, xs, ys);
  // The outline takes the drawing colour and the inside the text colour; tw_set_fg makes them the
  // same.
  return xw_fill_polygon(target, static_cast<int>(xs.size()), xs.data(), ys.data());
}

int tw_fill_up(int target, int x, int y, int width, int height) {
  // Here y is the bottom edge, so the height is taken off as well: y = 100 and height = 50 on a
  // window put the top at 330.
  return xw_fill_rect(target, x, up_height(target) - y - height, width, height);
}

int tw_segments_up(int target, int n, const tw_point* segments) {
  if (!segments) return 0;
  const int h = up_height(target);
  for (int i = 0; i < n && i < 120; ++i) {
    // Segment i uses points 2i and 2i + 1, so the list must hold 2n points. Neighbouring segments
    // share none.
    const tw_point& a = segments[2 * i];
    const tw_point& b = segments[2 * i + 1];
    xw_line(target, a.x, h - a.y, b.x, h - b.y);
  }
  return 0;
}

int tw_polygon_up(int target, int n, const tw_point* points) {
  if (!points || n < 1) return 0;
  std::vector<int> xs, ys;
  split(n > 240 ? 240 : n, points, up_height(target), xs, ys);
  return xw_fill_polygon(target, static_cast<int>(xs.size()), xs.data(), ys.data());
}

int tw_polyline_up(int target, int n, const tw_point* points) {
  if (!points || n < 1) return 0;
  std::vector<int> xs, ys;
  split(n > 120 ? 120 : n, points, up_height(target), xs, ys);
  return xw_lines(target, static_cast<int>(xs.size()), xs.data(), ys.data());
}

int tw_ellipse_up(int target, int x, int y, int width, int height) {
  // x and y name the centre, so flipping y is enough and the height plays no part.
  return xw_ellipse(target, x, up_height(target) - y, width, height);
}

int tw_fill_ellipse_up(int target, int x, int y, int width, int height) {
  return xw_fill_ellipse(target, x, up_height(target) - y, width, height);
}

int tw_xor_rect_up(int x, int y, int width, int height) {
  // Here y is the upper edge and the box runs down from 480 - y. Sizes must fit 0 to 65535, since
  // the cast wraps others.
  return xw_xor_box(x, 480 - y, static_cast<uint16_t>(width), static_cast<uint16_t>(height));
}

// ---- boxes, lists, the description box -------------------------------------------------------

int tw_erase(int x, int y, int width, int height) {
  int fg, bg;
  // Keeps the caller's drawing colour across the fill.
  xw_get_colors(&fg, &bg);
  fill_in(275, x, y, width, height);
  xw_set_fg(fg);
  return 0;
}

int tw_panel_box(int x, int y, int width, int height, int* state, int mode) {
  if (mode == 1) {
    // The shadow goes first, 8 pixels right and down, so that the face covers all but its right
    // and bottom strips.
    fill_in(166, x + 8, y + 8, width - 9, height - 9);
    fill_in(160, x, y, width - 8, height - 8);
    xw_set_fg(40);
    xw_rect(0, x, y, width - 8, height - 8);
    bevel(x, y, width, height);
    xw_flush();
    if (state) *state = 0;
  } else if (mode == 0) {
    tw_erase(x, y, width, height);
    // The state tells the caller whether the box is up: 0 when shown, -1 when erased. Other modes
    // touch nothing.
    if (state) *state = -1;
  }
  return 0;
}

int tw_popup_box(int x, int y, int width, int height, int* pixmap, int mode) {
  if (!pixmap) return 0;
  if (mode == 1) {
    *pixmap = xw_win_new(width, height);
    xw_win_select_alt(*pixmap);
    // Saves the screen under the box before anything is drawn there. The caller keeps *pixmap
    // until mode 0 copies it back and destroys it. Both modes change the alternate window, so
    // select the working pixmap again afterwards.
    xw_copy_to_alt(x, y, width, height, 0, 0);
    fill_in(41, x + 8, y + 8, width - 9, height - 9);
    fill_in(149, x, y, width - 8, height - 8);
    bevel(x, y, width, height);
    xw_flush();
  } else if (mode == 0) {
    xw_win_select_alt(*pixmap);
    xw_copy_from_alt(0, 0, width, height, x, y);
    xw_win_destroy(*pixmap);
  }
  return 0;
}

int tw_list_frame(int x, int y, int width, int height, int* state, int title_colour, int bg, int show) {
  if (show == 0) return tw_panel_box(x, y, width + 8, height + 8, state, 0);
  // The panel loses 8 pixels to its shadow, so adding 8 makes the face exactly width x height.
  // Showing and erasing must use the same enlarged size.
  tw_panel_box(x, y, width + 8, height + 8, state, 1);
  tw_set_fg(title_colour);
  xw_fill_rect(0, x, y, width, 32);
  line_in(0, x + 2, y + 2, x + width - 2, y + 2);
  line_in(0, x + 2, y + 2, x + 2, y + 32);
  line_in(40, x + 2, y + 32, x + width - 2, y + 32);
  line_in(40, x + width - 2, y + 2, x + width - 2, y + 32);
  tw_set_fg(40);
  xw_line(0, x + 2, y + 88, x + width - 2, y + 88);
  tw_set_bg(bg);
  // The column line ends at the last whole row of 16: a height of 200 gives 192, less 2, so it
  // stops at y + 190.
  xw_line(0, x + 48, y + 88, x + 48, y + 16 * (height / 16) - 2);
  return 0;
}

int tw_list_bar(int kind, int n, int on) {
  tw_set_fg(on ? 176 : 0);
  // Kind 1 has rows of 16 pixels and kind 2 rows of 32: n = 3 gives a top of 166 or 198. Other
  // kinds draw nothing but still change the colour.
  if (kind == 1)
    xw_fill_rect(0, 572, 16 * n + 118, 432, 16);
  else if (kind == 2)
    xw_fill_rect(0, 572, 32 * n + 102, 432, 32);
  return 0;
}

int tw_item_bar(int, int n, int on) {
  tw_set_fg(on ? 176 : 0);
  // Rows start at 70 here: n = 3 gives a top of 118.
  xw_fill_rect(0, 572, 16 * n + 70, 224, 16);
  return 0;
}

int tw_desc_box(int show) {
  // The coordinates below belong to the root window, which stays selected on return.
  tw_select(T().root);
  tw_set_fg(0);
  if (show == 0) return tw_erase(516, 484, 492, 224);
  xw_fill_rect(0, 516, 484, 492, 224);
  tw_set_fg(40);
  xw_text(0, 698, 500, sj("●　内容説明  ●"));
  // Two open lines of three points, both starting at the lower left corner (521, 703), close the
  // frame between them.
  const int ax[3] = {521, 1003, 1003}, ay[3] = {703, 703, 502};
  const int bx[3] = {521, 521, 1003}, by[3] = {703, 502, 502};
  xw_lines(0, 3, ax, ay);
  xw_lines(0, 3, bx, by);
  return 0;
}

int tw_desc_clear() {
  tw_select(T().root);
  tw_set_fg(0);
  // Covers x 522-1001 and y 503-701, which is inside the frame, so the lines drawn by tw_desc_box
  // survive.
  xw_fill_rect(0, 522, 503, 480, 199);
  return 0;
}

int tw_desc_lines(const char* const* lines, int n) {
  for (int i = 0; lines && i < n; ++i)
    if (lines[i]) xw_text(0, 524, 520 + 16 * i, lines[i]);
  return n;
}

void tw_rubber_band_eraser(void (*erase)(tw_point)) { T().eraser = erase; }

int tw_rubber_band(int mode, tw_point point) {
  tw_state& s = T();
  if (mode == 1) {
    // The old band is drawn again at its old anchor, which removes it under XOR, before the new
    // anchor replaces it.
    if (s.band && s.eraser) s.eraser(s.anchor);
    s.band = true;
    s.anchor = point;
  } else if (mode == 0 && s.band) {
    // Cleared first, so a second mode 0 call finds no band and does not draw it back.
    s.band = false;
    if (s.eraser) s.eraser(s.anchor);
  }
  return 0;
}

// ---- events and keys -------------------------------------------------------------------------

int tw_poll(uint8_t* key, int* x, int* y, int* entry) {
  int win = 0;
  const int code = ev_poll(key, x, y, &win);
  return poll_entry(code, win, entry);
}

int tw_poll_once(uint8_t* key, int* x, int* y, int* window) {
  const int code = ev_poll(key, x, y, window);
  // Code 2 and errors are hidden as 0, though the outputs may already be written. The window is a
  // screen number here, not a table entry.
  return code == 2 || code < 0 ? 0 : code;
}

int tw_poll_f10(uint8_t* key, int* x, int* y, int* entry) {
  // The key is needed for the F10 test even when the caller passes null for it.
  uint8_t k = 0;
  const int code = tw_poll(&k, x, y, entry);
  if (key) *key = k;
  if (code == 1 && k == KEY_F10 && entry) *entry = T().root;
  return code;
}

int tw_fkey() {
  const xw_form_state& s = xw();
  // X key symbols run on from F1 = 0xFFBE, so 0xFFC0 gives 3.
  if (s.last_key >= 0xFFBE && s.last_key <= 0xFFC5) return s.last_key - 0xFFBE + 1;
  if (s.last_y >= 604 && s.last_y <= 636 && s.last_code == 3)
    for (int i = 1; i <= 10; ++i)
      if (120 * i - 108 <= s.last_x && s.last_x <= 120 * i + 4) return i;
  return 0;
}

// ---- others ----------------------------------------------------------------------------------

int tw_point_nop(int, int) { return 0; }
int tw_sleep() { return 0; }
int tw_stub_fail() { return -1; }

double tw_atan2(double y, double x) {
  // Treats a point this close to the origin as the origin, so rounding noise gives no random
  // angle: y = 5e-11 with x = 0 returns 0, not a quarter turn.
  if (x > -1e-11 && x < 1e-10 && y > -1e-11 && y < 1e-10) return 0.0;
  return std::atan2(y, x);
}

int tw_seconds() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t.tm_sec;
}
