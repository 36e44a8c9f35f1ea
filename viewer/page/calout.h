// The page engine of the text items: build (template, capacity, value buffers, list
// builder), screen layout into a page picture, and printing on the print job's grid; the
// companion items that follow their lead, and the cover page.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/raster.h"
#include "viewer/core/ctx.h"

enum : int { CALOUT_PAINT = 0, CALOUT_PRINT = 1, CALOUT_LAYOUT = 2, CALOUT_BUILD = 3 };

// A laid-out page on the screen's character raster: what the item window plays back, shifted
// by its scroll position. Rows and columns are cells; row 0 stays empty.
struct pic_op {
  enum kind_t : int8_t { TEXT, HRULE, VRULE } kind = TEXT;
  int32_t col = 0, row = 0, n = 0;  // rules: over n columns / n rows
  std::string text;                 // CP932
};
struct item_picture {
  std::vector<pic_op> ops;
  void clear() { ops.clear(); }
};

// The page engine's entry for item `item` (its OUTLST index):
//   CALOUT_BUILD: 1 live item, graph or drawings; 0 laid-out item (dnt 0: nothing to list);
//     BUILD_NOTHING (-1) no capacity (or code 59 without its HOSF record), nothing to list;
//     the failures -2 no template; -3 no field table; -4 wrong definitions; -5 wrong page
//     lines; -6 no value buffer; BUILD_LIST_FAILED (-7) the list builder failed. A builder
//     with nothing to list builds no line and does not fail.
//   CALOUT_LAYOUT: lays the item and its companions with data out into pic. 0.
//   CALOUT_PRINT: prints the item and its companions on the current print job. 0.
//   CALOUT_PAINT: nothing here (the item window plays the picture). 0.
int Call_calout(int mode, int16_t item, item_picture* pic = nullptr);

// Line capacity of the item by its output code (dnt_max); sets width, height and dnt to 0.
// Returns the capacity (0 or less: the item cannot be built).
int32_t item_capacity(int16_t item);
// The template path of a text item in the template folder (variant chosen by job options).
std::string item_template_path(int16_t item);

// Plays a page picture on a window's surface scrolled by vs rows and hs characters, with the
// cell of dc's font (half-width character width x height): cell (c, r) has its top-left
// corner at ((c - hs) cw, (r - vs) lh); a rule runs through the middle of its row from the
// middle of its first cell to the middle of the cell after it, a bar through the middle of
// its column from half a row above its row to half a row below the next, so that bars of
// consecutive rows join and meet the rules.
void picture_play(const item_picture& pic, const ras_dc& dc, int vs, int hs);

// A live item ("DDEFX") painted from its data on every paint: the page lines at the top, then
// only the records that fit a client area of client_w x client_h pixels (cells cw x lh), from
// the record the scroll position selects: vs rows for a list (rows of records), hs columns
// for records across. live_picture gives the picture in window cells, to be played with
// vs = 0 (and hs for a list); item_paint plays it on dc.
void live_picture(int16_t item, int client_w, int client_h, int cw, int lh, int vs, int hs,
                  item_picture& pic);
void item_paint(int16_t item, const ras_dc& dc, int client_w, int client_h, int vs, int hs);

// Screen layout of a laid-out item (0 without data lines, else 1) and its page lines.
int item_layout(int16_t item, item_picture& pic);
// Prints a text item on the current print job. 1.
int item_print(int16_t item);
// The cover page on a page of its own. 0, -1 without a print job.
int cover_page();

// First page number of each item in the current print run (the contents page reads it).
int32_t item_first_page(int item);

// Binds the page engine into the viewer's routines (build and cover page).
void page_bind();
