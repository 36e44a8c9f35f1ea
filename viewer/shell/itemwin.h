// Item windows: the scroll geometry of a text or figure window over its item's page record
// (extent by layout kind, ranges, scroll amounts, the wheel), the text font's cell, and the
// figure view choice (storey or frame line and display size) of a figure window.
//
// Positions are in lines and characters (text) or in line heights and character widths of
// the figure font (figures). Everything here is arithmetic on the window's record; the frame
// (viewer/shell/frame.h) draws and routes the user's acts to it.
#pragma once
#include <string>
#include <vector>

#include "viewer/core/page.h"
#include "viewer/page/calout.h"

// Cell of "ＭＳ ゴシック" at a logical font height (negative: character height): average
// character width and line height.
struct text_metrics {
  int cw = 8, lh = 16;
};
text_metrics gothic_metrics(int font_height);
constexpr int FIG_FONT_HEIGHT = -20;  // figure windows keep their own font

// Layout kinds of a text item: one page laid out once, records of equal height under a header
// (painted live), records side by side in bands (painted live).
enum : int { LAYOUT_PAGE = 0, LAYOUT_ROWS = 1, LAYOUT_BANDS = 2 };

// Scroll requests of a scroll bar.
enum scroll_code : int {
  SCROLL_LINE_UP, SCROLL_LINE_DOWN, SCROLL_PAGE_UP, SCROLL_PAGE_DOWN, SCROLL_THUMB,
  SCROLL_TOP, SCROLL_BOTTOM, SCROLL_OTHER
};

struct item_window {
  int item = -1;
  bool figure = false;
  bool graph = false;   // items 500 and 501: drawn anew on every paint, no scrolling
  int kind = LAYOUT_PAGE;
  int header = 0;       // header lines of a record list
  int per_record = 1;   // lines per record
  int band = 1;         // characters per record band (kind 2, kept across relayouts)
  int fixed = 0;        // fixed left columns (kind 2)
  int page_w = 0, page_h = 0;   // page width (characters / pixels) and height (lines / pixels)
  int total_lines = 0;  // text: lines; figure: pixels
  int total_width = 0;  // pixels
  int step = 1;         // lines per vertical scroll step
  int vpos = 0, vmax = 0, hpos = 0, hmax = 0;
  int clip_bottom = 0;  // figure: bottom of the drawing's clip on the client area
  item_picture pic;     // kind 0: the laid-out page, played on every paint
};

// Extent of a text window from its item's page record (creation and relayout): total lines,
// total width and step by layout kind. keep_band: a relayout keeps the band of kind 2.
void text_extent(item_window& w, const item_page& p, const text_metrics& m, bool keep_band);
// Ranges of a text window for a client area (every resize and relayout): maxima from the
// extent, the vertical position rounded down to a step, both positions at most their maxima.
void text_ranges(item_window& w, int client_w, int client_h, const text_metrics& m);

// Figure window: extent from the measured drawing (pixels); the ranges start the view at the
// bottom of the drawing. heading_h: height of the figure's heading (pixels).
void figure_ranges(item_window& w, int client_w, int client_h, const text_metrics& m,
                   int heading_h);

// Vertical and horizontal scroll of a window; thumb is the thumb's position for
// SCROLL_THUMB. The amount moved (lines / characters, 0 when nothing moved).
int window_vscroll(item_window& w, scroll_code c, int thumb, int client_h, const text_metrics& m);
int window_hscroll(item_window& w, scroll_code c, int thumb);
// One wheel notch (delta's sign: positive away from the user scrolls up or left): vertical in
// wheel mode 0, horizontal in mode 1. The amount moved.
int window_wheel(item_window& w, int delta, int wheel_mode, int client_h, const text_metrics& m);

// ---- Figure view choice ------------------------------------------------------------------
// The choice list of a figure class (1 column storeys, 2 beam levels, 3 and 4 frame lines of a
// direction, 5 column storeys with the one above), the names CP932.
struct fig_choice {
  std::string title_suffix;        // "   階選択" or "   通り選択"
  bool directions = false;         // the Ｘ方向 / Ｙ方向 buttons
  std::vector<std::string> names;  // list entries
  int count = 0;                   // storey count the positions count from
  int sel = -1;                    // entry shown selected
};
// Names the choice lists draw from: the WKAI column-storey and beam-level names (rows 0 to
// nS + 1 as there are), the WSPY and WSPX line names.
struct fig_names {
  std::vector<std::string> col_storey, beam_level, y_lines, x_lines;
  int storeys = 0;  // nS
};
fig_choice figure_choice(int cls, const page_figure& f, const fig_names& n);
// The Ｘ方向 (dir 0) or Ｙ方向 (1) button: the list of that direction, the item's frame
// direction set at once (kept even when the choice is cancelled).
void figure_choice_direction(fig_choice& c, page_figure& f, int dir, const fig_names& n);
// OK with list entry sel and display size zoom: stores the choice in f; true when the view
// changed. *title gets the window's new bracket text. sel < 0 leaves everything as it was.
bool figure_choice_ok(int cls, int sel, int zoom, int old_dir, page_figure& f,
                      const fig_names& n, std::string* title);
