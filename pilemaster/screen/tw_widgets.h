// The text-screen widget layer of the pile master program, on the screen emulation
// (xw_screen.h) and the event slot (pm_form.h).
//
// Every on-screen window and off-screen pixmap of the program is an entry 0-49 of tw_table with
// its geometry and background colour. Text sits in cells of 8 x 16 pixels: cell (column c, row
// r) has its origin at x = 8c, baseline y = 16r + 16, and its background box from y = 16r + 2,
// 16 high; a string is 8 pixels a byte. The remembered foreground and background colours are
// what the text calls use. Operations ending in _up take y upward from the bottom of the target:
// 480 for the current window (whatever its height), the current pixmap entry's height for the
// alternate window. "Target" 0 is the current window, any other value the alternate window.
#pragma once
#include <cstdint>
#include <string_view>

inline constexpr int TW_ENTRIES = 50;

struct tw_entry {
  int x, y, width, height;  // a window's top-left corner on the screen; a pixmap's 0, 0
  int bg;                   // background colour
  int window;               // window made by xw_win_open, -1 when none
  int pixmap;               // window made by xw_win_new, -1 when none
};

// A point of the point and segment lists: (x, y, z), z not used.
struct tw_point {
  int x, y, z;
};

// ---- the window table ------------------------------------------------------------------------
int tw_table_init();
// The whole layer afresh: the table, the current entries, colours, dashes and the band.
void tw_reset();
// The first free entry with a window at x, y of w x h filled in bg; -1 when none is free or the
// window cannot be made (nothing stored).
int tw_create(int x, int y, int width, int height, int bg);
int tw_destroy(int entry);
int tw_select(int entry);  // returns the entry
int tw_window_id(int entry);
int tw_geometry(int entry, int* x, int* y, int* width, int* height);
int tw_pixmap_create(int width, int height, int colour, int unused);
int tw_pixmap_destroy(int entry);
int tw_pixmap_select(int entry);  // returns the entry
int tw_pixmap_show(int sx, int sy, int width, int height, int tx, int ty);
int tw_move(int x, int y, int width, int height);
int tw_raise();
// The entry (a copy; a free one for a number outside 0-49), the current window and pixmap
// entries.
tw_entry tw_entry_at(int entry);
int tw_current();
int tw_current_pixmap();
// The root window entry of the program's shell (tw_poll_f10, the description box).
void tw_root_set(int entry);
int tw_root();

// ---- colours and modes -----------------------------------------------------------------------
int tw_set_fg(int colour);
int tw_set_bg(int colour);
int tw_fg();
int tw_bg();
int tw_set_xor(int on);
int tw_line_width(int width);
int tw_line_dash(int style);

// ---- text ------------------------------------------------------------------------------------
int tw_text_cell(int target, int column, int row, std::string_view text);
int tw_text(int target, int x, int y, std::string_view text);
int tw_string(int target, int x, int y, std::string_view text);
int tw_string_font(int target, int x, int y, std::string_view text);
int tw_text_up(int target, int x, int y, std::string_view text);
int tw_string_up(int target, int x, int y, std::string_view text);
int tw_string_font_up(int target, int x, int y, std::string_view text);

// ---- graphics --------------------------------------------------------------------------------
int tw_put_image(int to_pixmap, int x, int y, int width, int height, const uint8_t* bits, int fg, int bg);
int tw_line(int target, int x1, int y1, int x2, int y2);
int tw_polyline(int target, int n, const tw_point* points);  // n at most 120
int tw_polygon(int target, int n, const tw_point* points);   // n at most 240
int tw_fill_up(int target, int x, int y, int width, int height);
int tw_segments_up(int target, int n, const tw_point* segments);  // n pairs, at most 120
int tw_polygon_up(int target, int n, const tw_point* points);
int tw_polyline_up(int target, int n, const tw_point* points);
int tw_ellipse_up(int target, int x, int y, int width, int height);
int tw_fill_ellipse_up(int target, int x, int y, int width, int height);
int tw_xor_rect_up(int x, int y, int width, int height);

// ---- boxes, lists, the description box -------------------------------------------------------
int tw_erase(int x, int y, int width, int height);
int tw_panel_box(int x, int y, int width, int height, int* state, int mode);
int tw_popup_box(int x, int y, int width, int height, int* pixmap, int mode);
int tw_list_frame(int x, int y, int width, int height, int* state, int title_colour, int bg, int show);
int tw_list_bar(int kind, int n, int on);
int tw_item_bar(int unused, int n, int on);
int tw_desc_box(int show);
int tw_desc_clear();
int tw_desc_lines(const char* const* lines, int n);
// The rubber band: mode 1 starts one anchored at the point (erasing the last), 0 ends it.
// erase draws the band shown last again (the shell's band routine, XOR); null erases nothing.
int tw_rubber_band(int mode, tw_point point);
void tw_rubber_band_eraser(void (*erase)(tw_point anchor));

// ---- events and keys -------------------------------------------------------------------------
// ev_poll, then the entry whose window is the event's: found, it is stored and the code
// returned; not found, 0 (the entry unchanged).
int tw_poll(uint8_t* key, int* x, int* y, int* entry);
int tw_poll_once(uint8_t* key, int* x, int* y, int* window);
int tw_poll_f10(uint8_t* key, int* x, int* y, int* entry);
// The function key 1-10 of the last event (F1-F8, or a left press on the key bar), else 0.
int tw_fkey();

// ---- others ----------------------------------------------------------------------------------
int tw_point_nop(int x, int y);
int tw_sleep();
int tw_stub_fail();
double tw_atan2(double y, double x);
int tw_seconds();
