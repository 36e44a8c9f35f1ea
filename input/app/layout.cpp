// The windows of the editing screen: their slots, positions kept in the [WINDOW] section of
// the settings file, the repaint of each slot, the level list (slot 1), the view-control
// buttons (slot 2) and the routing of events by slot.
#include <cstring>
#include <string>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/project.h"
#include "common/window/bmp.h"
#include "common/window/dlg_util.h"
#include "common/window/draw.h"
#include "input/app/app.h"
#include "input/shell/shell.h"
#include "platform/plat_ini.h"
#include "platform/plat_text.h"
#include "toolkit/plat_window.h"

// Keeps the windows of the screen and the state behind them in step, while the application's own
// work is reached through the function pointers in g_app.hooks, where an unset pointer is skipped.
// Window positions flow from the settings file into g_layout, from there into the windows, and
// back to the file when the windows are closed. An event goes through main_event to its slot's
// handler, which changes g_app.view or the list rows and then calls the hooks to redraw. Painters
// draw into the currently selected window, so they select their slot first and put the previous
// selection back. The list must be built before it is painted or clicked, otherwise the painter
// draws just the background and clicks are ignored.
app_state g_app;
window_layout_rec g_layout;

namespace {

// The painters the screens set for the view slots, and the event handler of slot 4.
struct slot_hooks {
  slot_painter_fn painter[8] = {};
  slot_event_fn slot4_event = nullptr;
};
slot_hooks& slot_st() {
  static slot_hooks s;
  return s;
}

std::string ini_path() {
  char windir[50];
  wfc_windir(windir);
  return std::string(windir) + "\\KOBU_3.ini";
}

const char* const kSection = "WINDOW";

// A value outside low..32767 is replaced by the default, not clamped: a stored width of 150 with
// low 200 gives the default width. The upper limit keeps the cast to int16_t from changing the
// value.
int16_t key_read(const char* key, int16_t def, int16_t low) {
  const int v = plat_profile_get_int(kSection, key, def, ini_path());
  return v < low || v > 32767 ? def : static_cast<int16_t>(v);
}

// The keys given written with one rewrite of the settings file (none when it holds them).
void keys_write(const std::vector<plat_profile_entry>& entries) {
  plat_profile_write_strings(kSection, entries, ini_path());
}

// ---- Level list -------------------------------------------------------------------------
struct level_list_row {
  // Holds up to 30 bytes and a terminator; level_list_build copies no more than 30 into a zeroed
  // row.
  char text[31];
  uint8_t selected;
};
// The rows of the level list, its first visible row (axis views), and whether it is built.
struct level_list_state {
  std::vector<level_list_row> rows;
  int first = 0;
  bool built = false;
};
level_list_state& level_st() {
  static level_list_state s;
  return s;
}

constexpr int kListRows = 21;

// Entry shown at text row r (2 or more), -1 when none.
int row_entry(int r) {
  // The plan view (kind 0) runs bottom up: with 5 entries, row 2 shows entry 4 and row 6 shows
  // entry 0. The axis views run top down from the scroll offset, so with first at 3, row 2 shows
  // entry 3. Drawing and click handling both use this mapping and must keep agreeing.
  const int n = static_cast<int>(level_st().rows.size());
  const int e = g_app.view.kind == 0 ? n - 1 - (r - 2) : level_st().first + (r - 2);
  return r >= 2 && r - 2 < kListRows && e >= 0 && e < n ? e : -1;
}

void row_draw(int r) {
  const int e = row_entry(r);
  if (e < 0) return;
  const bool sel = level_st().rows[static_cast<size_t>(e)].selected != 0;
  // A selected row is shown by swapping the text and background colours.
  gr_color(sel ? 31 : 13);
  gr_bkcolor(sel ? 13 : 31);
  cell_text_bk(3, r, level_st().rows[static_cast<size_t>(e)].text);
}

// ---- View-control buttons ----------------------------------------------------------------
struct view_button_rec {
  int16_t action;
  int16_t y;
  // 14 bytes of CP932 text and a terminator. The button width is computed from this byte length.
  char label[15];
};
// The view buttons and whether the neighbour and perspective views are on.
struct view_buttons_state {
  view_button_rec buttons[8];
  bool neighbor_on = false, perspective_on = false;
};
view_buttons_state& buttons_st() {
  static view_buttons_state s;
  return s;
}

// Puts the buttons 30 apart with falling y, from 215 for button 0 to 5 for button 7. The hit
// search in view_buttons_event depends on this order.
void buttons_init() {
  static const char* const labels[8] = {
      " データ表示   ", "    伏せ図    ", "  軸図Ｘ方向  ", "  軸図Ｙ方向  ",
      " 前後表示OFF  ", "   全体描画   ", "モニタ位置確認", "  Monitor 2D  "};
  for (int i = 0; i < 8; ++i) {
    buttons_st().buttons[i].action = static_cast<int16_t>(i);
    buttons_st().buttons[i].y = static_cast<int16_t>(215 - 30 * i);
    std::string l = plat_utf8_to_cp932(labels[i]);
    std::memset(buttons_st().buttons[i].label, 0, sizeof buttons_st().buttons[i].label);
    std::memcpy(buttons_st().buttons[i].label, l.data(), l.size() < 14 ? l.size() : 14);
  }
}

void button_label_state() {
  // " 前後表示OFF  ": the letters OFF read "ON " while the neighbour display is on.
  char* l4 = buttons_st().buttons[4].label;
  // Searches for the wording of the opposite state, so a label that is already right is left
  // alone. "ON " carries a space to match the three bytes of "OFF", which keeps the label length
  // and button width unchanged.
  if (char* p = std::strstr(l4, buttons_st().neighbor_on ? "OFF" : "ON ")) std::memcpy(p, buttons_st().neighbor_on ? "ON " : "OFF", 3);
  char* l7 = buttons_st().buttons[7].label;
  if (char* p = std::strchr(l7, buttons_st().perspective_on ? '2' : '3')) *p = buttons_st().perspective_on ? '3' : '2';
}

// Lets callers run a hook without testing it; an unset one counts as returning 0.
int call(int (*fn)()) { return fn ? fn() : 0; }

}  // namespace

// These bindings outlive app_reset, which copies them into g_app.hooks. A change made here takes
// effect at the next reset, since events and painters read g_app.hooks.
app_hooks& app_bound_hooks() {
  static app_hooks bound;
  return bound;
}

void app_reset() {
  level_list_free();
  level_st().first = 0;
  g_app = app_state{};
  // Must follow the assignment above, which replaces the whole state including its hooks.
  g_app.hooks = app_bound_hooks();
  g_layout = window_layout_rec{};
  for (auto& p : slot_st().painter) p = nullptr;
  slot_st().slot4_event = nullptr;
  buttons_st().neighbor_on = buttons_st().perspective_on = false;
  // Rewrites the labels with their OFF and 2D wording, matching the two flags just cleared.
  buttons_init();
  file_saver_reset_interval();
}

// ---- Layout -------------------------------------------------------------------------------
void window_layout_read() {
  // A default-built record supplies the fallback for each key, so a missing or out-of-range entry
  // affects that one value alone.
  const window_layout_rec d;
  g_layout.zoom_x = key_read("w_zoom_x", d.zoom_x, -15);
  g_layout.zoom_y = key_read("w_zoom_y", d.zoom_y, -15);
  g_layout.zoom_w = key_read("w_zoom_w", d.zoom_w, 200);
  g_layout.zoom_h = key_read("w_zoom_h", d.zoom_h, 200);
  g_layout.left1_x = key_read("w_left1_x", d.left1_x, -15);
  g_layout.left1_y = key_read("w_left1_y", d.left1_y, -15);
  g_layout.left2_x = key_read("w_left2_x", d.left2_x, -15);
  g_layout.left2_y = key_read("w_left2_y", d.left2_y, -15);
  g_layout.menu_x = key_read("w_menu_x", d.menu_x, -15);
  g_layout.menu_y = key_read("w_menu_y", d.menu_y, -15);
  g_layout.list_x = key_read("w_list_x", d.list_x, -15);
  g_layout.list_y = key_read("w_list_y", d.list_y, -15);
}

int window_layout_open() {
  window_layout_read();
  // An empty first label means the buttons were not set up yet; this covers opening the windows
  // before app_reset has run.
  if (buttons_st().buttons[0].label[0] == 0) buttons_init();
  const window_layout_rec& l = g_layout;
  win_open(0, l.zoom_x, l.zoom_y, l.zoom_w, l.zoom_h, 1, sj("Zoom Window"));
  win_open(1, l.left1_x, l.left1_y, 168, 400, 5, sj("Set On & Off"));
  win_open(2, l.left2_x, l.left2_y, 168, 250, 5, sj("Monitor Control"));
  win_open(3, l.menu_x, l.menu_y, 208, 422, 5, sj("Menu Window"));
  g_app.plan_w = l.zoom_w;
  g_app.plan_h = l.zoom_h;
  // Slot 0 is not painted here; it is just left selected for the caller.
  for (int s = 1; s <= 3; ++s) win_repaint(s);
  win_select(0);
  return 0;
}

// Measures the windows while they are still open, writes the collected keys in one go and then
// closes slots 0 to 3. A slot that is closed or cannot be measured adds no entries.
int window_layout_save() {
  int x, y, w, h;
  std::vector<plat_profile_entry> entries;
  for (int s = 0; s <= 3; ++s) {
    if (!win_slots[s].state || !plat_window_rect(win_slots[s].window, &x, &y, &w, &h)) continue;
    static const char* const keys[4][2] = {
        {"w_zoom_x", "w_zoom_y"}, {"w_left1_x", "w_left1_y"}, {"w_left2_x", "w_left2_y"},
        {"w_menu_x", "w_menu_y"}};
    entries.push_back({keys[s][0], std::to_string(x)});
    entries.push_back({keys[s][1], std::to_string(y)});
    if (s == 0) {
      entries.push_back({"w_zoom_w", std::to_string(w)});
      // The height is stored 24 less than measured, so 524 is saved as 500, and window_layout_open
      // passes that saved value to win_open. The width is stored as measured.
      entries.push_back({"w_zoom_h", std::to_string(h - 24)});
    }
  }
  keys_write(entries);
  for (int16_t s = 0; s <= 3; ++s) win_close(s);
  return 0;
}

// Puts g_layout back to its defaults and moves the open windows there without writing the settings
// file. Slot 0 also gets a fixed size, while the others keep their own.
int window_layout_reset() {
  g_layout = window_layout_rec{};
  const window_layout_rec& l = g_layout;
  const int16_t pos[5][2] = {{0, 0}, {l.left1_x, l.left1_y}, {l.left2_x, l.left2_y},
                             {l.menu_x, l.menu_y}, {l.list_x, l.list_y}};
  for (int s = 0; s <= 4; ++s) {
    if (!win_slots[s].state) continue;
    int x, y, w, h;
    plat_window_rect(win_slots[s].window, &x, &y, &w, &h);
    if (s == 0) {
      win_move(0, 0, 0, 616, 528);
    } else {
      plat_move_window(win_slots[s].window, pos[s][0], pos[s][1], w, h, true);
    }
  }
  return 0;
}

// Slot 4 is saved separately because window_layout_save covers slots 0 to 3. The position goes to
// both g_layout and the file, so the two agree.
int list_win_save() {
  int x, y;
  if (!win_slots[4].state || !plat_window_rect(win_slots[4].window, &x, &y, nullptr, nullptr))
    return 0;
  g_layout.list_x = static_cast<int16_t>(x);
  g_layout.list_y = static_cast<int16_t>(y);
  keys_write({{"w_list_x", std::to_string(x)}, {"w_list_y", std::to_string(y)}});
  return 0;
}

// ---- Painting and routing ----------------------------------------------------------------
int win_repaint(int slot) {
  if (slot < 0 || slot >= WIN_SLOTS || !win_slots[slot].state) return 0;
  const int16_t saved = win_current();
  int r = 1;
  win_select(static_cast<int16_t>(slot));
  switch (slot) {
    case 0: call(g_app.hooks.view_redraw); break;
    case 1: level_list_paint(); break;
    case 2: view_buttons_paint(); break;
    case 3:
      if (g_app.hooks.menu_paint) {
        g_app.hooks.menu_paint();
      } else {
        gr_color(39);
        gr_fill_rect(0, 0, win_slots[3].width, win_slots[3].height);
      }
      break;
    case 4: case 5: case 7:
      if (slot_st().painter[slot]) slot_st().painter[slot]();
      else r = 0;
      break;
    default: r = 0; break;
  }
  win_select(saved);
  return r;
}

int slot_painter_set(int slot, slot_painter_fn fn) {
  // Other slot numbers are ignored, which also keeps the index inside the painter array. Passing
  // null removes a painter, after which win_repaint returns 0 for that slot.
  if (slot == 4 || slot == 5 || slot == 7) slot_st().painter[slot] = fn;
  return 0;
}

int slot_event_set(int, slot_event_fn fn) {
  slot_st().slot4_event = fn;
  return 0;
}

// The list is rebuilt and the view fitted before the repaints, so that slots 0 and 1 are drawn
// from the new state.
int screen_reset() {
  call(g_app.hooks.menu_reset);
  level_list_build();
  call(g_app.hooks.view_fit);
  for (int s = 0; s <= 3; ++s) win_repaint(s);
  return 0;
}

// Gives 1 just when the command hook of slot 0 returns nonzero; events of the other slots give 0
// whatever their handlers return.
int main_event(win_event_rec* ev) {
  switch (ev->slot) {
    case 0: return g_app.hooks.command_event ? (g_app.hooks.command_event(ev) != 0 ? 1 : 0) : 0;
    case 1:
      if (ev->code == WIN_EV_LDOWN || ev->code == WIN_EV_DBLCLK) level_list_event(ev);
      return 0;
    case 2:
      if (ev->code == WIN_EV_LDOWN) view_buttons_event(ev);
      return 0;
    case 3:
      if (g_app.hooks.menu_event) g_app.hooks.menu_event(ev);
      return 0;
    case 4:
      // Slot 4 events are dropped while g_app.entry is 0, even if a handler is set.
      if (g_app.entry != 0 && slot_st().slot4_event) slot_st().slot4_event(ev);
      return 0;
    default: return 0;
  }
}

// Draws a raised button for pressed 0, a sunken one for 1 and no border for other values. The
// width is 8 per label byte, so a 14-byte label gives 112. Here y is the bottom edge, as drawing y
// grows upwards.
int button_draw(int x, int y, const char* label, int pressed, int face) {
  const int w = 8 * static_cast<int>(std::strlen(label)), h = 24;
  gr_color(face);
  gr_fill_rect(x, y, w, h);
  if (pressed == 0 || pressed == 1) {
    gr_color(pressed ? 1 : 0);  // bottom and right edges
    gr_line(x, y, x + w - 1, y);
    gr_line(x + w - 1, y, x + w - 1, y + h - 1);
    gr_color(pressed ? 0 : 1);  // top and left edges
    gr_line(x, y + h - 1, x + w - 1, y + h - 1);
    gr_line(x, y, x, y + h - 1);
  }
  int16_t fw, fh;
  // The caller's font size is saved and put back after the label is drawn at the fixed size that
  // the width calculation assumes.
  gr_font_size_get(&fw, &fh);
  gr_font_size(8, 16);
  gr_color(0);
  // The offset of 4 centres text 16 high in a button 24 high.
  gr_text(x, y + 4, label);
  gr_font_size(fw, fh);
  return 0;
}

// Writes five points to out, which must have room for them; the last repeats the first to close
// the outline. Sizes count pixels, so x 10 with w 5 ends at 14.
int rect_outline(int x, int y, int w, int h, gr_pt* out) {
  const gr_pt p[5] = {{static_cast<int16_t>(x), static_cast<int16_t>(y)},
                      {static_cast<int16_t>(x + w - 1), static_cast<int16_t>(y)},
                      {static_cast<int16_t>(x + w - 1), static_cast<int16_t>(y + h - 1)},
                      {static_cast<int16_t>(x), static_cast<int16_t>(y + h - 1)},
                      {static_cast<int16_t>(x), static_cast<int16_t>(y)}};
  std::memcpy(out, p, sizeof p);
  return 0;
}

// ---- Level list -------------------------------------------------------------------------
void level_list_free() {
  level_st().rows.clear();
  level_st().rows.shrink_to_fit();
  level_st().built = false;
}

int level_list_rows() { return static_cast<int>(level_st().rows.size()); }
int level_list_first() { return level_st().first; }
bool level_list_selected(int row) {
  return row >= 0 && row < level_list_rows() && level_st().rows[static_cast<size_t>(row)].selected;
}

// Fills the rows from the storey or span records and marks the current level or line as selected.
// Returns -1 with the list empty and not built when there is nothing to read, because the old rows
// are freed first.
int level_list_build() {
  level_list_free();
  const view_state_rec& v = g_app.view;
  auto put = [](const std::string& text, bool sel) {
    level_list_row row{};
    std::memcpy(row.text, text.data(), text.size() < 30 ? text.size() : 30);
    row.selected = sel ? 1 : 0;
    level_st().rows.push_back(row);
  };
  char buf[64];
  if (v.kind == 0) {
    const auto kai = dlg_read_records<wkai_rec>(WF_WKAI, MAX_STOREYS + 8);
    const int levels = g_model.rcnt.nz;
    if (kai.empty() || levels <= 0) return -1;
    const int n = static_cast<int>(kai.size());
    for (int i = 0; i < levels; ++i) {
      // Entries count upwards while records are taken from the last level back: with 3 levels,
      // entry 0 uses record 2 and entry 2 uses record 0. The second column comes from the
      // following record and stays blank when there is none.
      const int c = levels - 1 - i;
      const std::string beam = c >= 0 && c < n ? dlg_field_text(kai[static_cast<size_t>(c)].beam_level, 5) : "";
      const std::string col = c + 1 < n ? dlg_field_text(kai[static_cast<size_t>(c + 1)].storey, 5) : "";
      plat_snprintf(buf, sizeof buf, " %5s | %5s ", beam.c_str(), col.c_str());
      put(buf, i == v.level);
    }
  } else {
    const int file = v.kind == 1 ? WF_WSPY : WF_WSPX;
    const int current = v.kind == 1 ? v.yline : v.xline;
    const auto lines = dlg_read_records<wspn_rec>(file, MAX_SPANS + 1);
    if (lines.empty()) return -1;
    for (size_t i = 0; i < lines.size(); ++i) {
      plat_snprintf(buf, sizeof buf, " | %5s | ", dlg_field_text(lines[i].name, 5).c_str());
      put(buf, static_cast<int>(2 * i + 1) == current);
    }
  }
  level_st().built = true;
  return 0;
}

int level_list_paint() {
  const int16_t saved = win_current();
  win_select(1);
  gr_color(39);
  gr_fill_rect(0, 0, win_slots[1].width, win_slots[1].height);
  if (level_st().built) {
    const char* head = g_app.view.kind == 0   ? " 床 階 | 壁 階 "
                       : g_app.view.kind == 1 ? " |Ｙ通り | "
                                              : " |Ｘ通り | ";
    gr_color(13);
    gr_bkcolor(31);
    cell_text_bk(3, 1, sj(head));
    const int shown = level_list_rows() < kListRows ? level_list_rows() : kListRows;
    for (int r = 2; r < 2 + shown; ++r) row_draw(r);
    // Sunken frame: bottom and right white, top and left black.
    const int w = 8 * static_cast<int>(std::strlen(level_st().rows.empty() ? "" : level_st().rows[0].text)) + 2;
    // Counts the heading as a row: 5 entries give 16 * 6 = 96, and a full list of 21 gives 352.
    const int h = level_list_rows() > kListRows ? 352 : 16 * (shown + 1);
    const int x = 3 * 8 - 1, top = win_slots[1].height - 16;  // drawing y of the top edge
    gr_color(0);
    gr_line(x, top, x + w - 1, top);
    gr_line(x, top, x, top - h + 1);
    gr_color(1);
    gr_line(x, top - h + 1, x + w - 1, top - h + 1);
    gr_line(x + w - 1, top, x + w - 1, top - h + 1);
    if (level_list_rows() > kListRows) {
      const char* p = scr_path("lfarr.bmp");
      if (bmp_draw(136, 32, p) < 0) comp_logf("picture %s cannot be shown\n", p);
    }
  }
  win_select(saved);
  return 0;
}

// Moves the axis list by 3 rows and stops at its ends. With 30 entries, scrolling down gives 3, 6
// and then 9, the last offset that still fills all 21 rows. Returns 1 whenever the list is
// scrollable, even if it was already at the end.
int level_list_scroll(bool down) {
  const int n = level_list_rows();
  if (g_app.view.kind == 0 || n < 22) return 0;
  if (down)
    level_st().first = level_st().first + 24 < n ? level_st().first + 3 : n - kListRows;
  else
    level_st().first = level_st().first - 3 < 0 ? 0 : level_st().first - 3;
  return 1;
}

int level_list_event(win_event_rec* ev) {
  if (!level_st().built) return 0;
  gr_pt cell{};
  cell_from_pos(1, gr_pt{ev->x, ev->y}, &cell);
  const int col = cell.x, r = cell.y;
  const int16_t saved = win_current();
  win_select(1);
  if (r >= 1 && r <= 22 && col >= 3 && col <= 14) {
    if (r == 1) {
      bool any_off = false;
      // A click on the heading selects all rows if at least one is off, and clears them all
      // otherwise.
      for (const auto& row : level_st().rows) any_off = any_off || !row.selected;
      for (auto& row : level_st().rows) row.selected = any_off ? 1 : 0;
      level_list_paint();
    } else if (const int e = row_entry(r); e >= 0) {
      level_st().rows[static_cast<size_t>(e)].selected ^= 1;
      row_draw(r);
    }
  } else if (level_list_scroll(r - 2 > 10)) {
    const bool down = r - 2 > 10;
    gr_xor(1);
    gr_color(19);
    gr_fill_rect(136, down ? 32 : 200, 20, 168);
    // Filling the same area twice in XOR mode restores the pixels, so the arrow just flashes.
    gr_fill_rect(136, down ? 32 : 200, 20, 168);
    gr_xor(0);
    level_list_paint();
  }
  win_select(saved);
  // The current position follows the selection.
  view_state_rec& v = g_app.view;
  bool changed = false;
  const int n = level_list_rows();
  if (v.kind == 0) {
    // Several rows may be selected, but the view has one position. The plan view takes the highest
    // selected entry, which is the uppermost on screen; the axis views take the lowest. With
    // entries 1 and 3 selected, the level becomes 3. With nothing selected the position stays.
    for (int i = n - 1; i >= 0; --i)
      if (level_st().rows[static_cast<size_t>(i)].selected) {
        changed = v.level != i;
        v.level = static_cast<int16_t>(i);
        break;
      }
  } else {
    // A reference, so the assignment below updates the view's own line for the axis in use.
    int16_t& line = v.kind == 1 ? v.yline : v.xline;
    for (int i = 0; i < n; ++i)
      if (level_st().rows[static_cast<size_t>(i)].selected) {
        changed = line != 2 * i + 1;
        line = static_cast<int16_t>(2 * i + 1);
        break;
      }
  }
  // Selecting more rows without moving the current position causes no redraw.
  if (changed) call(g_app.hooks.view_redraw);
  return 0;
}

// ---- View-control buttons ----------------------------------------------------------------
int view_buttons_paint() {
  if (buttons_st().buttons[0].label[0] == 0) buttons_init();
  const int16_t saved = win_current();
  win_select(2);
  gr_color(44);
  gr_fill_rect(0, 0, win_slots[2].width, win_slots[2].height);
  button_label_state();
  for (const auto& b : buttons_st().buttons) button_draw(24, b.y, b.label, 0);
  win_select(saved);
  return 0;
}

int view_buttons_event(win_event_rec* ev) {
  if (buttons_st().buttons[0].label[0] == 0) buttons_init();
  const view_button_rec* hit = nullptr;
  // Buttons are stored by falling y, so the first one at or below the click is the hit: y 190
  // finds the button at 185. The gap of 6 above a button counts as part of it, and a click below y
  // 5 hits nothing.
  for (const auto& b : buttons_st().buttons)
    if (b.y <= ev->y) {
      hit = &b;
      break;
    }
  if (!hit) return 0;
  const int16_t saved = win_current();
  win_select(2);
  button_draw(24, hit->y, hit->label, 1);
  win_select(saved);
  const app_hooks& h = g_app.hooks;
  switch (hit->action) {
    case 0:
      call(h.view_redraw);
      call(h.overlay_draw);
      break;
    case 1: case 2: case 3: {
      // Actions 1 to 3 stand for view kinds 0 to 2.
      const uint8_t kind = static_cast<uint8_t>(hit->action - 1);
      // Pressing the button of the current view keeps the row selection and scroll offset, as the
      // list is rebuilt just for a new kind. The fit and redraw below happen either way.
      if (g_app.view.kind != kind) {
        level_st().first = 0;
        g_app.view.kind = kind;
        level_list_build();
        win_repaint(1);
      }
      call(h.view_fit);
      call(h.view_redraw);
      break;
    }
    case 4:
      // The hook's result decides the flag, so the label follows what the hook reports; without a
      // hook the flag simply flips.
      buttons_st().neighbor_on = h.neighbor_toggle ? h.neighbor_toggle() != 0 : !buttons_st().neighbor_on;
      call(h.view_redraw);
      break;
    case 5: call(h.view_3d_draw); break;
    case 6: call(h.monitor_draw); break;
    case 7:
      buttons_st().perspective_on = h.perspective_toggle ? h.perspective_toggle() != 0 : !buttons_st().perspective_on;
      call(h.view_redraw);
      break;
  }
  // Must come before the button is drawn raised again: hit points into the button array, so the
  // new wording shows at once.
  button_label_state();
  // The earlier selection was restored before the hooks ran, so slot 2 has to be selected again.
  win_select(2);
  button_draw(24, hit->y, hit->label, 0);
  win_select(saved);
  return 0;
}
