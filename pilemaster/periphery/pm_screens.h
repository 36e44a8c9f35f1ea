// The shell's routines for screens the program does not show: the title bar, the guide window
// and its label, the clearing of the fixed windows, the tables of the foundation input sheets,
// the backup of the shape-recognition data sets, the view of the model (its area, scale and
// transforms, scrolling, the font by zoom, a rubber band, a text button, the redraw), the
// configuration sheet, the level range, the thirteen settings, the foundation lists' data sets,
// the relief of a tab, the work memory and the reader of KSCTL.DAT. Nothing on the program's
// start path calls them.
//
// The record COM0 (record 0 of Q5COM0.DAT) is the calculation suite's; this program reads of
// it the project name (its first 60 bytes, a bounded text) only. Counts of the building grid
// are the callers'.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// ---- The title bar and the guide ------------------------------------------------------------

// The title screen: the root window retiled, then its title bar.
int pm_title_screen();
// The title bar: the strip 0, 0, 1024 x 35 tiled; on the first call the folder number, the
// project name, the version "v-%s" and the project line are read; then the title picture
// (title flag set) or the title text with its shadow, the kind word, the version and the
// project line in its pressed box; the font "6x9" at the end.
int pm_title_draw();
// The 130 x 28 title picture at 24, 3 in colour 193 on 40.
int pm_title_logo();
// "ｶﾞｲﾄﾞ" at 960, 25 in colour 40 on 156.
int pm_guide_label();
// The title word and the project line the title bar keeps (CP932), "" before its first call.
const std::string& pm_title_word();
const std::string& pm_title_project_line();

// One fixed window cleared: the side windows and the guide black with a frame of colour 156,
// the lower and work windows black, the root window tiled. -1 for another entry.
int pm_window_clear(int entry);
// 1: the guide window enlarged to 664, 32, 336 x 688 and raised; 0: back to 664, 520, 336 x 200,
// cleared, the part of the root window it freed retiled.
int pm_guide_size(int enlarge);

// ---- The input sheet menus --------------------------------------------------------------------

struct pm_sheet_entry {
  int group;      // number within its menu
  char name[28];  // CP932, at most 27 bytes and a terminator
};
// Fills both menus: 0 the pile foundation's 19 sheets, 1 the direct foundation's and the
// foundation beams' 27.
int pm_sheet_table_init();
const std::vector<pm_sheet_entry>& pm_sheet_table(int menu);

// ---- The backup of the shape-recognition data sets ------------------------------------------

// 0: af files 300, 301 and 302 copied into their backups 331, 332 and 333 (each replaced by the
// records its source holds); 1: copied back when every backup holds records, else
// "形状認識データバックアップファイルがありません。" on standard output. 0.
int pm_backup_restore(int restore);

// ---- The view ---------------------------------------------------------------------------------

// The view of the model: its area (zoom x 624 x 480 pixels), the extents of the model drawn
// (mm, X Y Z), the scale and centring offsets, the origin of the part the work window shows
// (lower left, dots), the thirteen settings and the drawing table's rows.
struct pm_view_state {
  int zoom = 1;
  int area_w = 1872, area_h = 1440;
  double extent[3] = {10000, 10000, 10000};
  double scale = 0, off_x = 0, off_y = 0;
  int origin_x = 0, origin_y = 0;
  int scroll_step = 25;
  int16_t settings[13] = {};
  std::vector<std::vector<uint8_t>> rows;
};
pm_view_state& pm_view();
void pm_view_reset();

// The area for a zoom factor 1-3 (others: 1): zoom x 624 x 480. 0.
int pm_view_area(int zoom);
// The scale (0.7 x the area over the extent, the smaller of X and Y) and the offsets that
// centre the model: (area - extent x scale) / 2. 0; -1 with an extent not above 0 (unchanged).
int pm_view_fit();
// World (mm, Y upward) to area pixels (y downward) and back.
void pm_world_to_screen(double x, double y, int& sx, int& sy);
void pm_screen_to_world(int sx, int sy, double& x, double& y);
// Moves the shown part by steps of scroll_step x (zoom - 1) pixels, kept within the area. 0.
int pm_view_scroll(int steps_x, int steps_y);
// "8x16", "sub" or "vgb-31" for zoom 1, 2 or 3 (others: "8x16").
const char* pm_font_by_zoom(int zoom);
// A rubber band in the work window from the anchor to the point (XOR): mode 1 starts or moves
// it, 0 ends it (erasing the last one drawn).
int pm_band(int mode, int x, int y);
// A text button in text cells of 8 x 16: its label at cell (column, row) with a raised or
// pressed relief one cell wider than the label.
int pm_text_button(int column, int row, const char* label_cp932, int pressed);
// The view pixmap from the view origin, 624 x 480, into the work window. 0.
int pm_view_redraw();

// The configuration sheet in the work window: the zoom area's lower-left origin X and Y (dots,
// "%3d", -99 to 624) and its redraw sizes X, Y and Z (m, "%10.3f", above 0 up to 9999.999, kept
// in mm). Enter and Down go to the next line, Up to the one before, a left click picks a line;
// Esc, the right button and F10 end. A change recomputes the origin, extents, scale and the
// work window. 0.
int pm_config_screen();

// Data set 304 (rows of 48-byte records, ny + 2 of nx + 2) set up for the grid; of the int16 at
// byte `field` of each occupied cell (a non-zero record) the lowest non-zero value and the
// spread (highest - lowest). 0; -1 when the set cannot be had or no cell holds a value.
int pm_level_range(int nx, int ny, int field, int* lowest, int* spread);

// A text field of the settings: its text and its printf format for an int.
struct pm_setting_field {
  char text[16];
  const char* format;
};
// Setting kind (0-12) from the field's number when it lies from 20 to 99 (kind 0 also gives new
// rows their defaults: the rows' first int16); the field then shows the setting in its format.
// 0; -1 for another kind.
int pm_setting_edit(int kind, pm_setting_field& field);

// The foundation lists' data sets (af files 293, 294, 291, 292, 287, 288, 285, 282, 283, 277,
// 278, 279, 335, 269, 336, 340, 334, 284, 272, 273) opened or created through CMFTDSET: those
// with records read, the others set up empty. 0, or the first set-up's failure.
int pm_list_defaults(int nx, int ny, int nst);
// Frees the rows of the view's drawing table. 0.
int pm_rows_free();
// The relief of tab 0-6 (pm_tab_frame of its entry). -1 for another tab.
int pm_tab_relief(int tab, int pressed);
// The work memory of 65,000 bytes ("作業用メモリが確保できません" in a box when it cannot be
// had); pm_screen_close frees it. 0 or -1.
int pm_work_alloc();
// KSCTL.DAT of the af folder read into 1024 bytes ("rb"): 0; a missing file gives
// "(%s) fopen error...(rb)\n" on standard output, a zeroed block and -1.
int ksctl_read(uint8_t block[1024]);
