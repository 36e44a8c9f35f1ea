/*
 * Runs the menus for editing the pile masters. The main loop opens the guideline menu, which opens
 * the kind menu, then the item menu and at last the sheet bound to the item's kind; each level has
 * its own event loop and returns to the one above. They share g_mas, whose edit pointer tells all
 * of them which image they change: the shell's own image, edited in place, or a copy read from the
 * file and written back when the guideline menu closes. The bar windows must exist first, since
 * buttons are drawn into them and clicks matched by window.
 */
#include "pilemaster/master/pm_menu.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/afile/afile.h"
#include "pilemaster/dataset/cmftdset.h"
#include "pilemaster/dataset/pm_image.h"
#include "pilemaster/dataset/pm_trace.h"
#include "pilemaster/master/pm_table.h"
#include "pilemaster/screen/pm_form.h"
#include "pilemaster/screen/tw_widgets.h"
#include "pilemaster/screen/xw_screen.h"
#include "pilemaster/shell/pm_files.h"
#include "platform/plat_text.h"

namespace {

// The copy pointers own their storage and are released with free; the edit pointers own nothing
// and point at a copy or at the shell's image.
mas_state g_mas;

// Colour pairs of a menu line: at rest, under the cursor, and chosen, which it keeps while the
// menu or sheet it opened is running.
constexpr int kNormalFg = 40, kNormalBg = 149, kCursorFg = 78, kCursorBg = 156, kChosenFg = 78, kChosenBg = 149;

constexpr const char* kBarLabels[MAS_BUTTONS] = {" f1: 個別マスタ  ", " f2: 名 称 入 力 ", " f3:             ",
                                                 " f4:  転     送  ", " f5: 支持力マスタ", " f10: 戻     る  "};
constexpr int kBarX[MAS_BUTTONS] = {24, 184, 344, 504, 664, 848};

struct event {
  int code = 0;
  uint8_t key = 0;
  int x = -1, y = -1, entry = -1;
};

event next_event() {
  event e;
  // Whatever tw_poll reports is passed on, so the menu loops simply go round again on codes they
  // do not test for.
  e.code = tw_poll(&e.key, &e.x, &e.y, &e.entry);
  return e;
}

bool pressed(const event& e, uint8_t k) { return e.code == 1 && e.key == k; }
bool released(const event& e, uint8_t k) { return e.code == -1 && e.key == k; }
// Only the left button counts. Each bar button is a window of its own, so the entry alone
// identifies it and no coordinates are compared.
bool clicked(const event& e, int button) { return e.code == 3 && e.entry == g_mas.bar[button].entry; }
// The keys and clicks that leave a menu: Escape, F10 or f10 (which flashes), the right button.
bool leaves(const event& e) {
  // This test also draws: f10 flashes for the keys and the click, but not for the right button.
  if (pressed(e, KEY_ESC) || pressed(e, KEY_F10) || clicked(e, MAS_F10)) {
    mas_button_relief(MAS_F10, 1);
    mas_button_relief(MAS_F10, 0);
    return true;
  }
  return e.code == 5;
}
// Enter counts on its release, whereas the arrow keys of the menus count on their press.
bool chooses(const event& e) { return released(e, KEY_ENTER) || e.code == 4; }

int root() { return pm_shell().win.root; }

// Null when the individual master is chosen but its data set is not set up; mas_guide_menu checks
// this before it draws.
pmas_rec* edited() { return g_mas.edit[PMAS_SET]; }

// A text of a record cut to width bytes and blank-padded to it.
std::string padded(std::string_view text, size_t width) {
  // The blanks wipe what a longer name left on the screen. The cut counts bytes.
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

void line_at(int col, int row, const std::string& text, int fg, int bg) {
  tw_select(root());
  tw_set_fg(fg);
  tw_set_bg(bg);
  tw_text_cell(0, col, row, text);
}

// The menu panel at (x, y) of w x h: body, title band, outline and a rule across.
void panel(int x, int y, int w, int h) {
  tw_select(root());
  xw_set_fg(149);
  // The panel's top lies 34 above y: the guideline menu's y of 36 gives a top of 2, a title band
  // down to 50 and, with h 176, a bottom of 178.
  xw_fill_rect(0, x, y - 34, w, h);
  xw_set_fg(146);
  xw_fill_rect(0, x, y - 34, w, 48);
  xw_set_fg(160);
  xw_rect(0, x, y - 34, w, h);
  xw_line(0, x, y + 14, x + w, y + 14);
  xw_flush();
}

// The panel's rectangle, outline included, tiled with the background.
void panel_erase(int x, int y, int w, int h) {
  tw_select(root());
  pm_tile(x, y - 34, w + 1, h + 1);
  xw_flush();
}

void title(int col, int row, std::string_view text) { line_at(col, row, std::string(text), 40, 146); }

// Fixed texts of the list sheets.
void fixed(int x, int y, const char* text, int fg, int bg) {
  tw_select(root());
  tw_set_fg(fg);
  tw_set_bg(bg);
  tw_text(0, x, y, text);
}

void guide_line(int r, int fg, int bg) {
  // Record r stands on text row 4 + r; the click test of mas_guide_menu takes the same 4 off
  // again, so both must change together.
  line_at(4, 4 + r, padded(pm_field(edited()[r].gl_name), 32), fg, bg);
}

void kind_line(int r, int g, int fg, int bg) {
  // The first group is on row 16, which mas_kind_menu's click test relies on.
  line_at(4, 16 + g, padded(pm_field(edited()[r].groups[g].kind_name), 32), fg, bg);
}

void item_line(int r, int g, int i, int fg, int bg) {
  const pmas_item& it = edited()[r].groups[g].items[i];
  const std::string name = padded(pm_field(it.short_name), 16);
  // Two columns of ten over the same rows: item 2 is at column 4, row 31, and item 12 at column
  // 21, row 31.
  line_at(i < 10 ? 4 : 21, i < 10 ? 29 + i : 19 + i, name, fg, bg);
  xw_flush();
}

// The cursor moves from old to now: the old line normal, the new one in the cursor colours.
template <class Draw>
void move_cursor(int& cur, int now, Draw draw) {
  // A click on the line already under the cursor redraws nothing.
  if (now == cur) return;
  draw(cur, kNormalFg, kNormalBg);
  cur = now;
  draw(cur, kCursorFg, kCursorBg);
}

// Opens the sheet of item i of group g of record r.
void say(const char* text_utf8);

void open_sheet(int r, int g, int i) {
  pmas_rec& rec = edited()[r];
  const int syu = mas_syu(rec, g);
  pm_trace(PMAS_SET == 0 ? "PMAS[%d].NO=%d syu=%d\n" : "PMAS2[%d].NO=%d syu=%d\n", r, rec.gl_no, syu);
  // Slots 1 to 9 can hold a sheet, and one never bound is null. The sheet gets a pointer into the
  // edited image, so its changes land there directly.
  if (syu >= 1 && syu <= 9 && g_mas.sheets[syu]) {
    g_mas.sheets[syu](&rec.groups[g].items[i], PMAS_SET);
    return;
  }
  // A group without a pile kind (or of a kind without a sheet) has nothing to edit.
  char text[96];
  plat_snprintf(text, sizeof text, "杭種 %d の入力画面はありません。", syu);
  say(text);
}

int guide_list_cb(int column, int line, tbl_column* c) {
  // Called by the table while the list runs: the cell's text goes straight into the record, and
  // the result of the tbl_store call goes back to the table.
  if (line < 0 || line >= PMAS_RECORDS) return 0;
  pmas_rec& rec = edited()[line];
  char* cell = c->cells[line];
  if (column == 0) return tbl_store_text(cell, rec.gl_name, sizeof rec.gl_name);
  if (column == 1) return tbl_store_text(cell, rec.gl_subname, sizeof rec.gl_subname);
  return tbl_store_code(cell, sizeof c->cells[line], "%d", rec.gl_no, 5);
}

// The callback learns only column and line, so the record whose groups are listed is passed here;
// mas_kind_list must set it before run_list.
int kind_list_record = 0;

int kind_list_cb(int column, int line, tbl_column* c) {
  if (line < 0 || line >= PMAS_GROUPS) return 0;
  pmas_kind& g = edited()[kind_list_record].groups[line];
  char* cell = c->cells[line];
  if (column == 0) return tbl_store_text(cell, g.kind_name, sizeof g.kind_name);
  if (column == 1) return tbl_store_text(cell, g.kind_subname, sizeof g.kind_subname);
  // 8 is the highest kind in the sheet's legend. Sheet number 9 is not a kind there: mas_syu
  // derives it from the guideline number.
  const int refused = tbl_store_code(cell, sizeof c->cells[line], "%d", g.kind_no, 8);
  // The items carry their group's kind: the sheets title them by it.
  for (pmas_item& it : g.items) it.kind = g.kind_no;
  return refused;
}

// The three columns of a list sheet: name (32), sub-name (8), number (1).
void list_columns(tbl_column* cols, int first_row) {
  static const struct {
    int col, width;
    const char* fmt;
  } kCols[3] = {{40, 32, "%s"}, {80, 8, "%s"}, {100, 1, "%d"}};
  for (int c = 0; c < 3; ++c) {
    tbl_column& col = cols[c];
    // The callers' columns are static and still hold the last run's cells, so each one is reset
    // completely.
    col = tbl_column{};
    col.col = kCols[c].col;
    col.row = first_row;
    col.width = kCols[c].width;
    plat_snprintf(col.fmt, sizeof col.fmt, "%s", kCols[c].fmt);
  }
}

void list_cells(tbl_column* cols, int line, std::string_view name, std::string_view sub, int no) {
  // The string copy supplies the NUL that %s needs, as a field view may have none. An empty name
  // becomes 32 blanks, the full cell width.
  plat_snprintf(cols[0].cells[line], sizeof cols[0].cells[line], "%s",
                (name.empty() ? std::string(32, ' ') : std::string(name)).c_str());
  plat_snprintf(cols[1].cells[line], sizeof cols[1].cells[line], "%s",
                (sub.empty() ? std::string(8, ' ') : std::string(sub)).c_str());
  plat_snprintf(cols[2].cells[line], sizeof cols[2].cells[line], "%d", no);
}

void run_list(int lines, tbl_column* cols, tbl_list_cb cb) {
  const tbl_sheet sheet{root(), 3, lines, lines, 156, 40, 0, 40};
  // The callback is set for this run only, so that a later table does not write into this list's
  // records.
  tbl_set_field_cb(cb);
  tbl_list_run(sheet, cols);
  tbl_set_field_cb(nullptr);
  mas_sheet_clear();
}

void say(const char* text_utf8) { mbox_confirm(sj(text_utf8)); }

}  // namespace

mas_state& mas() { return g_mas; }

void mas_reset() {
  for (pmas_rec*& c : g_mas.copy) {
    // edit is not freed: it may point at this same storage or at the shell's image.
    std::free(c);
    c = nullptr;
  }
  // The sheets bound stay bound: they are the program's make-up, not its run state.
  mas_state fresh;
  std::copy(std::begin(g_mas.sheets), std::end(g_mas.sheets), std::begin(fresh.sheets));
  g_mas = fresh;
}

void mas_sheet_bind(int syu, mas_sheet_fn fn) {
  // Other numbers are dropped silently; binding a kind again replaces its sheet.
  if (syu >= 1 && syu <= 9) g_mas.sheets[syu] = fn;
}

int mas_syu(const pmas_rec& rec, int group) {
  // Guideline number 5 overrides the group: kind 2 gives 9 under number 5, but 2 under number 4. A
  // group out of range gives 0, for which open_sheet shows its message.
  if (rec.gl_no == 5) return 9;
  return group >= 0 && group < PMAS_GROUPS ? rec.groups[group].kind_no : 0;
}

// ---- the bar --------------------------------------------------------------------------------

void mas_button_draw(int b, bool enabled) {
  const pm_tab& t = g_mas.bar[b];
  g_mas.enabled[b] = enabled;
  // Drawing goes into the button's own window, which stays the current one afterwards; callers
  // that draw elsewhere must select their window again.
  tw_select(t.entry);
  if (enabled) {
    pm_tab_face(t);
  } else {
    // The screen's own tiling, so that the button's place looks like the background around it.
    const int ox = t.x % PM_TILE_W, oy = t.y % PM_TILE_H;
    // The tiling starts left of and above the window so that it meets the screen's pattern. If
    // tiles were 100 wide, the button at 344 would start at -44 and cover 152 + 44 pixels,
    // reaching its right edge.
    pm_tile(-ox, -oy, t.width + ox, t.height + oy);
  }
  xw_flush();
}

int mas_button_relief(int b, int pressed_look) {
  pm_tab_frame(g_mas.bar[b], pressed_look);
  return 0;
}

int mas_bar_create() {
  // Cleared here so that the menu can run again after an earlier end.
  g_mas.exit = 0;
  for (int b = 0; b < MAS_BUTTONS; ++b) {
    pm_tab& t = g_mas.bar[b];
    t = {sj(kBarLabels[b]), 0, kBarX[b], 693, 152, 32, 146, kBarX[b], 693, 152, 32, 146, -1};
    // The entry is -1 until the window exists; drawing a button needs the real one.
    t.entry = tw_create(t.x, t.y, t.width, t.height, 40);
  }
  // Only f3 is drawn here, as an empty place. The loop draws f1, f2 and f10, while f4 and f5 first
  // show when the opening guideline menu closes.
  mas_button_draw(MAS_F3, false);
  xw_flush();
  return 0;
}

int mas_bar_free() {
  for (pm_tab& t : g_mas.bar) tw_destroy(t.entry);
  return 0;
}

int mas_sheet_clear() {
  tw_select(root());
  tw_set_fg(40);
  // The area starts at x 310, right of the menu panels, which end at 304, and stops at 687, above
  // the bar at 693. Open menus therefore stay on the screen.
  xw_fill_rect(0, 310, 2, 691, 685);
  xw_flush();
  return 0;
}

int mas_menu_run() {
  // The bar comes first because mas_menu_loop draws into its windows at once.
  mas_bar_create();
  mas_menu_start();
  mas_bar_free();
  return 0;
}

int mas_menu_start() {
  mas_sheet_clear();
  return mas_menu_loop();
}

int mas_menu_loop() {
  for (int b : {MAS_F1, MAS_F2, MAS_F10}) mas_button_draw(b, true);
  bool first = true;
  while (!g_mas.exit) {
    event e;
    if (first) {
      // The loop starts as if F1 had been pressed: the individual master's guideline menu.
      e.code = 1;
      e.key = KEY_F1;
      first = false;
    } else {
      e = next_event();
    }
    if (pressed(e, KEY_F1) || clicked(e, MAS_F1)) {
      mas_button_relief(MAS_F1, 1);
      // f4 and f5 vanish while the individual master is edited. Their keys do nothing there
      // either, as the inner loops do not test for them.
      mas_button_draw(MAS_F4, false);
      mas_button_draw(MAS_F5, false);
      mas_guide_menu(1);
      mas_button_relief(MAS_F1, 0);
      mas_button_draw(MAS_F4, true);
      mas_button_draw(MAS_F5, true);
    } else if (pressed(e, KEY_F2) || clicked(e, MAS_F2) || pressed(e, KEY_F3) || clicked(e, MAS_F3)) {
      // At this level f2 and f3 only flash; the lists behind f2 open from the guideline and kind
      // menus.
      const int b = pressed(e, KEY_F2) || clicked(e, MAS_F2) ? MAS_F2 : MAS_F3;
      mas_button_relief(b, 1);
      mas_button_relief(b, 0);
    } else if (pressed(e, KEY_F4) || clicked(e, MAS_F4)) {
      mas_button_relief(MAS_F4, 1);
      mas_transfer();
      mas_button_relief(MAS_F4, 0);
    } else if (pressed(e, KEY_F5) || clicked(e, MAS_F5)) {
      mas_button_relief(MAS_F5, 1);
      mas_button_draw(MAS_F1, false);
      mas_button_draw(MAS_F4, false);
      // 0 selects the copy, which mas_guide_menu loads before showing anything and saves when it
      // closes.
      mas_guide_menu(0);
      mas_button_draw(MAS_F1, true);
      mas_button_draw(MAS_F4, true);
      mas_button_relief(MAS_F5, 0);
    } else if (pressed(e, KEY_ESC)) {
      g_mas.exit = 1;
    } else if (pressed(e, KEY_F10) || clicked(e, MAS_F10)) {
      mas_button_relief(MAS_F10, 1);
      mas_button_relief(MAS_F10, 0);
      g_mas.exit = 1;
    }
  }
  return 0;
}

// ---- the menus ------------------------------------------------------------------------------

int mas_guide_menu(int individual) {
  // f2 has a list to open only inside this menu, so each way out below hides it again.
  mas_button_draw(MAS_F2, true);
  if (individual) {
    // Edits go into the shell's image at once, and this menu writes no file for them.
    g_mas.edit[PMAS_SET] = pmas_image(PMAS_SET);
  } else if (mas_copy_load() != 0) {
    say("支持力マスターを読み込めません。");
    mas_button_draw(MAS_F2, false);
    return -1;
  }
  // Everything below, the inner menus included, uses edited() without a further check.
  if (!edited()) {
    mas_button_draw(MAS_F2, false);
    return -1;
  }
  panel(24, 36, 280, 176);
  static const char* const kTitles[2][2] = {{"  支持力マスター指針(1991改)", "個別支持力マスター指針(1991改)"},
                                            {"   支持力マスター指針(2001) ", " 個別支持力マスター指針(2001) "}};
  title(6, 1, sj(kTitles[PMAS_SET][individual ? 1 : 0]));
  for (int r = 0; r < PMAS_RECORDS; ++r) guide_line(r, kNormalFg, kNormalBg);
  int cur = 0;
  guide_line(cur, kCursorFg, kCursorBg);
  const auto draw = [](int r, int fg, int bg) { guide_line(r, fg, bg); };
  for (;;) {
    const event e = next_event();
    if (leaves(e)) break;
    if (pressed(e, KEY_F2) || clicked(e, MAS_F2)) {
      mas_button_relief(MAS_F2, 1);
      mas_guide_list();
      // The list may have changed any name, so all lines are drawn again before the cursor line.
      for (int r = 0; r < PMAS_RECORDS; ++r) guide_line(r, kNormalFg, kNormalBg);
      guide_line(cur, kCursorFg, kCursorBg);
      mas_button_relief(MAS_F2, 0);
    } else if (pressed(e, KEY_UP)) {
      if (cur > 0) move_cursor(cur, cur - 1, draw);
    } else if (pressed(e, KEY_DOWN)) {
      if (cur < PMAS_RECORDS - 1) move_cursor(cur, cur + 1, draw);
    } else if (e.code == 3) {
      const int row = e.y / 16;
      // The row comes from the pixel: y 80 is row 5, which is record 1. Clicks outside the six
      // lines are ignored.
      if (e.x >= 48 && e.x <= 296 && row >= 4 && row < 10) move_cursor(cur, row - 4, draw);
    } else if (chooses(e)) {
      guide_line(cur, kChosenFg, kChosenBg);
      // Returns when the kind menu is left; leaving it closes one level only, and this loop goes
      // on.
      mas_kind_menu(cur);
      guide_line(cur, kCursorFg, kCursorBg);
    }
  }
  panel_erase(24, 36, 280, 176);
  mas_button_draw(MAS_F2, false);
  // The copy is written on every exit, changed or not, and is gone afterwards.
  if (!individual) mas_copy_save();
  // The three menus return -1 however they end, so the value does not signal a failure.
  return -1;
}

int mas_kind_menu(int r) {
  // Checked before the first drawing, since r indexes the image directly.
  if (r < 0 || r >= PMAS_RECORDS) return -1;
  panel(24, 228, 280, 208);
  title(5, 13, padded(pm_field(edited()[r].gl_name), 32));
  for (int g = 0; g < PMAS_GROUPS; ++g) kind_line(r, g, kNormalFg, kNormalBg);
  int cur = 0;
  kind_line(r, cur, kCursorFg, kCursorBg);
  const auto draw = [r](int g, int fg, int bg) { kind_line(r, g, fg, bg); };
  for (;;) {
    const event e = next_event();
    if (leaves(e)) break;
    if (pressed(e, KEY_F2) || clicked(e, MAS_F2)) {
      mas_button_relief(MAS_F2, 1);
      mas_kind_list(r);
      for (int g = 0; g < PMAS_GROUPS; ++g) kind_line(r, g, kNormalFg, kNormalBg);
      kind_line(r, cur, kCursorFg, kCursorBg);
      mas_button_relief(MAS_F2, 0);
    } else if (pressed(e, KEY_UP)) {
      if (cur > 0) move_cursor(cur, cur - 1, draw);
    } else if (pressed(e, KEY_DOWN)) {
      if (cur < PMAS_GROUPS - 1) move_cursor(cur, cur + 1, draw);
    } else if (e.code == 3) {
      const int row = e.y / 16;
      // y 300 is row 18, which is group 2.
      if (e.x >= 24 && e.x <= 288 && row >= 16 && row < 24) move_cursor(cur, row - 16, draw);
    } else if (chooses(e)) {
      kind_line(r, cur, kChosenFg, kChosenBg);
      mas_item_menu(r, cur);
      kind_line(r, cur, kCursorFg, kCursorBg);
    }
  }
  panel_erase(24, 228, 280, 208);
  return -1;
}

int mas_item_menu(int r, int g) {
  if (r < 0 || r >= PMAS_RECORDS || g < 0 || g >= PMAS_GROUPS) return -1;
  // Items have no name list, so f2 is hidden here and comes back for the kind menu on the way out.
  mas_button_draw(MAS_F2, false);
  tw_select(root());
  xw_set_fg(149);
  xw_fill_rect(0, 24, 452, 280, 184);
  for (int i = 0; i < PMAS_ITEMS; ++i) item_line(r, g, i, kNormalFg, kNormalBg);
  int cur = 0;
  item_line(r, g, cur, kCursorFg, kCursorBg);
  const auto draw = [r, g](int i, int fg, int bg) { item_line(r, g, i, fg, bg); };
  for (;;) {
    const event e = next_event();
    if (leaves(e)) break;
    if (pressed(e, KEY_UP)) {
      if (cur > 0) move_cursor(cur, cur - 1, draw);
    } else if (pressed(e, KEY_DOWN)) {
      if (cur < PMAS_ITEMS - 1) move_cursor(cur, cur + 1, draw);
    } else if (pressed(e, KEY_LEFT)) {
      // Left and Right change column on the same row: 13 goes to 3 and 3 to 13.
      if (cur >= 10) move_cursor(cur, cur - 10, draw);
    } else if (pressed(e, KEY_RIGHT)) {
      if (cur < 10) move_cursor(cur, cur + 10, draw);
    } else if (e.code == 3) {
      const int row = e.y / 16;
      // x chooses the column: y 500 is row 31, which is item 2 up to x 160 and item 12 beyond it.
      if (e.x >= 24 && e.x <= 288 && row >= 29 && row < 39) move_cursor(cur, e.x > 160 ? row - 19 : row - 29, draw);
    } else if (chooses(e)) {
      item_line(r, g, cur, kChosenFg, kChosenBg);
      open_sheet(r, g, cur);
      item_line(r, g, cur, kCursorFg, kCursorBg);
    }
  }
  // A sheet may have left another window current, so the root is selected before erasing.
  tw_select(root());
  pm_tile(24, 452, 281, 184);
  xw_flush();
  mas_button_draw(MAS_F2, true);
  return -1;
}

// ---- the list sheets ------------------------------------------------------------------------

int mas_guide_list() {
  if (!edited()) return 0;
  const bool y2001 = PMAS_SET == 1;
  // The 2001 sheet stands three text rows higher, 48 instead of 96 pixels, and its first line
  // moves with it from row 8 to row 5.
  fixed(320, y2001 ? 48 : 96,
        sj("  指針名称（全角１６）            　指針副名称（全角４）  指針Ｎｏ."), 156, 40);
  fixed(320, 256, sj("※全角入力は、キーボード入力で Ｆ５キー"), 156, 40);
  static const char* const kLegend[6] = {"指針Ｎｏ.   ", " 1.東京都   ", " 2.神奈川   ",
                                         " 3.大阪     ", " 4.学会     ", " 5.認定工法 "};
  for (int i = 0; i < 6; ++i) fixed(800, 256 + 16 * i, sj(kLegend[i]), 78, 149);
  static tbl_column cols[3];
  list_columns(cols, y2001 ? 5 : 8);
  // The cells are only a starting view; changes come back through guide_list_cb during the run, so
  // nothing is copied back afterwards.
  for (int r = 0; r < PMAS_RECORDS; ++r) {
    const pmas_rec& rec = edited()[r];
    list_cells(cols, r, pm_field(rec.gl_name), pm_field(rec.gl_subname), rec.gl_no);
  }
  run_list(PMAS_RECORDS, cols, guide_list_cb);
  return 0;
}

int mas_kind_list(int r) {
  if (!edited() || r < 0 || r >= PMAS_RECORDS) return 0;
  const bool y2001 = PMAS_SET == 1;
  fixed(320, y2001 ? 48 : 96,
        sj("  杭種名称（全角１６）            　杭種副名称（全角４）  杭種Ｎｏ."), 156, 40);
  fixed(336, 288, sj("※ 指針が、5)認定工法のとき杭種No.は、１、２、４の選択。"), 156, 40);
  fixed(336, 320, sj("※全角入力は、キーボード入力で Ｆ５キー"), 156, 40);
  static const char* const kLegend[9] = {
      "   杭種Ｎｏ.          ", " 1.ＰＨＣ（打込み）   ", " 2.ＰＨＣ（埋込み）   ",
      " 3.Ｓ                 ", " 4.ＳＣ               ", " 5.場所打ち           ",
      " 6.ＴＢ（鋼管部分）   ", " 7.ＰＲＣパイル       ", " 8.節杭（HC-TOPﾊﾟｲﾙ)  "};
  for (int i = 0; i < 9; ++i) fixed(800, 288 + 16 * i, sj(kLegend[i]), 78, 149);
  static tbl_column cols[3];
  list_columns(cols, y2001 ? 5 : 8);
  for (int g = 0; g < PMAS_GROUPS; ++g) {
    const pmas_kind& k = edited()[r].groups[g];
    list_cells(cols, g, pm_field(k.kind_name), pm_field(k.kind_subname), k.kind_no);
  }
  // Must precede run_list, whose callback reads it.
  kind_list_record = r;
  run_list(PMAS_GROUPS, cols, kind_list_cb);
  return 0;
}

// ---- the master copy and the transfer -------------------------------------------------------

int mas_copy_load() {
  const int file = pmas_file(PMAS_SET);
  auto* copy = static_cast<pmas_rec*>(zalloc(PMAS_IMAGE_BYTES));
  if (!copy) {
    pm_trace(PMAS_SET == 0 ? "mas_gam malloc error(pmas)\n" : "mas_gam malloc error(pmas2)\n");
    return -1;
  }
  // On folder 0 the individual master is this very file: what its menu changed goes to the file
  // before the copy is read from it.
  if (af_bget() == 0 && pmas_image(PMAS_SET) && !pm_master_write(file, 0, pmas_image(PMAS_SET)))
    pm_fail(sj("支持力マスターを書き込めません"));
  if (PMAS_SET == 1) pm_trace("masmas_read\n");
  // A failed write just above is reported but does not stop the load.
  pm::Wks_readnb(file, 0, 0, copy, PMAS_RECORDS, nullptr);
  // The pointer is overwritten without a free, so each load must be followed by mas_copy_save or
  // by the release in mas_transfer before the next one.
  g_mas.copy[PMAS_SET] = copy;
  g_mas.edit[PMAS_SET] = copy;
  return 0;
}

int mas_copy_save() {
  const int file = pmas_file(PMAS_SET);
  pmas_rec* copy = g_mas.copy[PMAS_SET];
  // Nothing was loaded, so there is nothing to write and edit stays as it is.
  if (!copy) return 0;
  if (!pm_master_write(file, 0, copy)) {
    pm_fail(sj("支持力マスターを書き込めません"));
    say("支持力マスターを書き込めません。");
  } else if (af_bget() == 0 && pmas_image(PMAS_SET)) {
    // The individual master is the same file: the shell's image takes what was saved.
    pm::Wks_readnb(file, 0, 0, pmas_image(PMAS_SET), PMAS_RECORDS, nullptr);
  }
  // Reached after a failed write too: the copy is released in either case and the result is still
  // 0.
  std::free(copy);
  g_mas.copy[PMAS_SET] = nullptr;
  // edit pointed at the storage just freed, so it goes back to the shell's image.
  g_mas.edit[PMAS_SET] = pmas_image(PMAS_SET);
  return 0;
}

int mas_transfer_ask() {
  panel(480, 528, 280, 176);
  title(60, 32, sj(PMAS_SET == 0 ? "     支持力マスター転送(1991改)" : "      支持力マスター転送(2001) "));
  line_at(61, 35, sj("個別支持力マスターに転送します。"), 78, 149);
  line_at(61, 36, sj("すでにあるデータを書き換えます。"), 78, 149);
  tw_select(root());
  btn_draw(0, 576, 638, sj(" 実    行 "));
  fixed(544, 662, sj("ｷｬﾝｾﾙ:ESC,ﾏｳｽ右ﾎﾞﾀﾝ"), 40, 149);
  // -1 means undecided and keeps the loop going; 1 carries out the transfer and 0 cancels it.
  int answer = -1;
  while (answer < 0) {
    const event e = next_event();
    if (pressed(e, KEY_ENTER)) {
      // Here Enter counts on its press, unlike in the menus.
      answer = 1;
    } else if (pressed(e, KEY_ESC) || e.code == 5) {
      answer = 0;
    } else if (e.code == 4 || (e.code == 3 && e.x > 576 && e.x <= 656 && e.y > 622 && e.y <= 638)) {
      // The middle button accepts anywhere, the left one only on the button, x 577 to 656 and y
      // 623 to 638.
      tw_select(root());
      btn_draw(1, 576, 638, sj(" 実    行 "));
      answer = 1;
    }
  }
  xw_flush();
  return answer;
}

int mas_transfer() {
  const int file = pmas_file(PMAS_SET);
  if (af_bget() == 0) {
    // The program runs on the master itself: nothing to transfer.
    say("個別支持力マスターと支持力マスターは同じファイルです。転送しません。");
  } else if (mas_transfer_ask() == 1) {
    // Serves purely as a read here: af_bget is not 0 on this path, so the load writes nothing
    // first.
    if (mas_copy_load() != 0) {
      say("支持力マスターを読み込めません。");
    } else if (pmas_rec* image = pmas_image(PMAS_SET)) {
      // The whole image is replaced in memory before the file is written, so it keeps the new
      // content even if that write fails.
      std::memcpy(image, g_mas.copy[PMAS_SET], PMAS_IMAGE_BYTES);
      if (!pm_master_write(file, af_bget(), image)) pm_fail(sj("個別支持力マスターを書き込めません"));
    }
    // Freed here rather than through mas_copy_save, which would write the master file again. After
    // a failed load the pointer has not been set by it.
    std::free(g_mas.copy[PMAS_SET]);
    g_mas.copy[PMAS_SET] = nullptr;
    g_mas.edit[PMAS_SET] = pmas_image(PMAS_SET);
  }
  // The question's panel lies in the area right of the menus, so this removes it; the message
  // paths pass here as well.
  mas_sheet_clear();
  return 0;
}

int mas_defaults() {
  // Changes the image in memory only, and does nothing while the set is not set up.
  if (pmas_rec* image = pmas_image(PMAS_SET)) pmas_defaults(image);
  return 0;
}
