#include "common/window/dlg_popup.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "common/window/dlg_util.h"
#include "common/window/win_slot.h"
#include "common/window/win_state.h"
#include "common/window/win_surface.h"
#include "platform/plat_text.h"
#include "toolkit/raster.h"

namespace {

constexpr int kCellW = 8, kCellH = 16;
constexpr int kFieldH = 20;   // closed part of the drop-down list
constexpr int kScrollW = 16;
constexpr int kEndCommand = 99;
using namespace ras_look;

// The popup on screen: its lines in list order, the entry number of each, the selection and
// the pixels it covers (given back when it goes).
struct popup_state {
  bool open = false;
  bool combo = false;
  int slot = -1;
  ras_rect box;   // whole popup in the slot window
  ras_rect list;  // the list part
  std::vector<std::string> lines;
  std::vector<int> entries;
  int sel = -1;
  int top = 0;
  plat_surface under;
};
popup_state g_pop;

// Width of the name field at the start of a record of work file n.
size_t name_width(int n) {
  switch (n) {
    case 102: return sizeof(mtetsu_rec::name);
    case 104: return sizeof(mlwll_rec::name);
    case 106: return sizeof(mhiwll_rec::name);
    case 113: return sizeof(wk_kdkei_rec::name);
    case 217: return sizeof(lamina_rec::name);
    case 218: return sizeof(clt_rec::name);
    default: return sizeof(wlist_rec::name);
  }
}

// Lines are kept sorted by their text, as the list controls sort them.
void add_line(const std::string& text, int entry) {
  auto it = std::upper_bound(g_pop.lines.begin(), g_pop.lines.end(), text);
  size_t at = static_cast<size_t>(it - g_pop.lines.begin());
  g_pop.lines.insert(it, text);
  g_pop.entries.insert(g_pop.entries.begin() + static_cast<std::ptrdiff_t>(at), entry);
}

int shown_lines() { return std::max(1, (g_pop.list.bottom - g_pop.list.top - 4) / kCellH); }

void keep_visible() {
  int n = shown_lines();
  if (g_pop.sel < 0) return;
  if (g_pop.sel < g_pop.top) g_pop.top = g_pop.sel;
  if (g_pop.sel >= g_pop.top + n) g_pop.top = g_pop.sel - n + 1;
}

ras_dc dc_on(plat_surface* s) {
  ras_dc d;
  d.surf = s;
  d.opaque = false;
  d.font = {RAS_GOTHIC, kCellW, kCellH};
  return d;
}

// Sunken edge of an edit field: the 3-D frame and a dark inner line at the top and left.
void sunken(const ras_dc& d, const ras_rect& r) {
  ras_frame3d(d, r, kShadow, kWhite);
  ras_dc p = d;
  p.pen = kDark;
  ras_line(p, r.left + 1, r.bottom - 2, r.left + 1, r.top + 1);
  ras_line(p, r.left + 1, r.top + 1, r.right - 2, r.top + 1);
}

void text_in(const ras_dc& d, const ras_rect& clip, int x, int y, const std::string& t,
             uint32_t color) {
  ras_dc c = d;
  c.clip_on = true;
  c.clip = clip;
  c.text = color;
  ras_text(c, x, y, t);
}

void draw() {
  plat_surface* s = win_slot_surface(g_pop.slot);
  if (!s) return;
  ras_dc d = dc_on(s);
  if (g_pop.combo) {
    ras_rect f{g_pop.box.left, g_pop.box.top, g_pop.box.right, g_pop.box.top + kFieldH};
    ras_fill(d, f, kWhite);
    sunken(d, f);
    ras_rect btn{f.right - 2 - kScrollW, f.top + 2, f.right - 2, f.bottom - 2};
    ras_fill(d, btn, kFace);
    ras_dc t = d;
    t.pen_on = false;
    t.brush = kText;
    int cx = (btn.left + btn.right) / 2, cy = (btn.top + btn.bottom) / 2;
    ras_point tri[3] = {{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}};
    ras_polygon(t, tri, 3);
    ras_rect in{f.left + 2, f.top + 2, btn.left, f.bottom - 2};
    if (g_pop.sel >= 0) text_in(d, in, in.left + 2, in.top, g_pop.lines[g_pop.sel], kText);
  }
  const ras_rect& l = g_pop.list;
  ras_fill(d, l, kWhite);
  if (g_pop.combo) {
    ras_dc p = d;
    p.pen = kText;
    p.brush_on = false;
    ras_rectangle(p, l);
  } else {
    sunken(d, l);
  }
  int n = shown_lines();
  int total = static_cast<int>(g_pop.lines.size());
  bool bar = total > n;
  ras_rect in{l.left + 2, l.top + 2, l.right - 2 - (bar ? kScrollW : 0), l.bottom - 2};
  for (int k = 0; k < n && g_pop.top + k < total; ++k) {
    int i = g_pop.top + k;
    int y = in.top + k * kCellH;
    bool sel = i == g_pop.sel;
    if (sel) ras_fill(d, {in.left, y, in.right, y + kCellH}, kSelect);
    text_in(d, in, in.left + 2, y, g_pop.lines[i], sel ? kWhite : kText);
  }
  if (bar) {
    ras_rect track{in.right, in.top, l.right - 2, in.bottom};
    ras_fill(d, track, kFace);
    int h = track.bottom - track.top;
    int thumb = std::max(8, h * n / total);
    int at = track.top + (h - thumb) * g_pop.top / std::max(1, total - n);
    ras_fill(d, {track.left + 1, at, track.right - 1, at + thumb}, kShadow);
  }
  win_surface_changed(g_pop.slot);
}

void move_sel(int step) {
  int total = static_cast<int>(g_pop.lines.size());
  if (total == 0) return;
  g_pop.sel = g_pop.sel < 0 ? 0 : std::clamp(g_pop.sel + step, 0, total - 1);
  keep_visible();
  draw();
}

// A left-button press at drawing point (x, y) of the popup's slot: true when it falls on the
// popup (its list takes it and selects the line under it).
bool press_on_popup(int x, int y) {
  int dy = win_slots[g_pop.slot].height - y - 1;
  const ras_rect& b = g_pop.box;
  if (x < b.left || x >= b.right || dy < b.top || dy >= b.bottom) return false;
  const ras_rect& l = g_pop.list;
  int k = (dy - l.top - 2) / kCellH;
  int i = g_pop.top + k;
  bool on_lines = dy >= l.top + 2 && k < shown_lines() && x < l.right - 2 - kScrollW;
  if (on_lines && i >= 0 && i < static_cast<int>(g_pop.lines.size())) {
    g_pop.sel = i;
    draw();
  }
  return true;
}

bool open_popup(int slot, bool combo, const ras_rect& box, const ras_rect& list) {
  popup_close();
  if (slot < 0 || slot >= WIN_SLOTS || !win_slots[slot].state) return false;
  g_pop = popup_state{};
  g_pop.open = true;
  g_pop.combo = combo;
  g_pop.slot = slot;
  g_pop.box = box;
  g_pop.list = list;
  if (plat_surface* s = win_slot_surface(slot)) {
    g_pop.under.resize(box.right - box.left, box.bottom - box.top);
    ras_blit(dc_on(&g_pop.under), 0, 0, *s, box.left, box.top, box.right - box.left,
             box.bottom - box.top);
  }
  return true;
}

// Selects the entry handed in (0 selects nothing), runs the events and writes the chosen
// entry back.
int run(int16_t* selection) {
  int want = selection ? *selection : 0;
  for (size_t i = 0; i < g_pop.entries.size(); ++i)
    if (g_pop.entries[i] == want) g_pop.sel = static_cast<int>(i);
  const int opened_with = g_pop.sel;
  keep_visible();
  draw();
  win_event_rec ev{};
  int code = 0;
  for (;;) {
    intptr_t r = win_get_event(&ev);
    code = static_cast<int>(r);
    if (r == kEndCommand || r == WIN_EV_RUP) break;
    if (r == WIN_EV_KEY) {
      if (ev.key == WIN_KEY_ESC) {
        // Esc closes the list, with the entry it opened with; the close box of the window
        // under it leaves as the right button does.
        g_pop.sel = opened_with;
        code = win_escape_was_close_box() ? WIN_EV_RUP : POPUP_ESCAPED;
        win_drop_escape_echo();
        break;
      }
      if (ev.key == WIN_KEY_ENTER) break;
      if (ev.key == WIN_KEY_UP) move_sel(-1);
      if (ev.key == WIN_KEY_DOWN) move_sel(1);
    } else if (r == WIN_EV_LDOWN) {
      if (ev.slot != g_pop.slot || !press_on_popup(ev.x, ev.y)) break;
    } else if (r == WIN_EV_PAINT && ev.slot == g_pop.slot) {
      draw();
    }
  }
  if (selection) *selection = static_cast<int16_t>(g_pop.sel >= 0 ? g_pop.entries[g_pop.sel] : 0);
  popup_close();
  return code;
}

}  // namespace

void popup_state_reset() { g_pop = popup_state{}; }

std::string combo_popup_line(int i, const char* name9) {
  char line[32];
  plat_snprintf(line, sizeof line, "%3d|%*s", i + 1, 9, dlg_field_text(name9, 9).c_str());
  return line;
}

std::string list_popup_line(int file, int i, const uint8_t* rec, size_t size) {
  char line[256];
  const char* p = reinterpret_cast<const char*>(rec);
  bool empty = size == 0 || rec[0] == 0;
  if (file == WF_MSLBDL) {
    if (empty || size < sizeof(mslbdl_rec)) {
      plat_snprintf(line, sizeof line, "%3d|          |                          |        |       ",
                    i + 1);
    } else {
      mslbdl_rec r;
      std::memcpy(&r, rec, sizeof r);
      std::string name = dlg_field_text(r.name, sizeof r.name);
      std::string text = dlg_field_text(r.text, sizeof r.text - 1);
      plat_snprintf(line, sizeof line, "%3d|%-10s|%-26s|%s|%6ld ", i + 1, name.c_str(),
                    text.c_str(), r.per_area ? sj("単位荷重") : sj("比重    "),
                    static_cast<long>(r.value));
    }
  } else if (empty) {
    plat_snprintf(line, sizeof line, "%3d|          ", i + 1);
  } else {
    std::string name = dlg_field_text(p, std::min(size, name_width(file)));
    plat_snprintf(line, sizeof line, "%3d|%-10s ", i + 1, name.c_str());
  }
  return line;
}

void list_popup_origin(int column, int row, int right_column, int* x, int* y) {
  int px = (column + 6) * kCellW - LIST_POPUP_WIDTH / 2;
  if (px < 0) px = 16;
  if (px > LIST_POPUP_WIDTH / 2) px = (right_column - 2) * kCellW - LIST_POPUP_WIDTH;
  int py = (row - 11) * kCellH;
  if (py < 0) py = 0;
  *x = px;
  *y = py;
}

int combo_popup(int slot, int column, int row, const char* names, int count, int16_t* selection) {
  int x = column * kCellW, y = row * kCellH - 4;
  ras_rect box{x, y, x + COMBO_POPUP_WIDTH, y + COMBO_POPUP_HEIGHT};
  ras_rect list{x, y + kFieldH, box.right, box.bottom};
  if (!open_popup(slot, true, box, list)) return 0;
  for (int i = 0; names && i < count; ++i) add_line(combo_popup_line(i, names + 9 * i), i + 1);
  return run(selection);
}

int list_popup(int slot, int column, int row, const void*, int count, int16_t* selection,
               int file, int right_column) {
  int x, y;
  list_popup_origin(column, row, right_column, &x, &y);
  ras_rect box{x, y, x + LIST_POPUP_WIDTH, y + LIST_POPUP_HEIGHT};
  if (!open_popup(slot, false, box, box)) return 0;
  // The buffer holds a whole record of the file, and at least the fields the lines read.
  int32_t rs = wfc_recsize(file);
  std::vector<uint8_t> rec(static_cast<size_t>(std::max<int32_t>(rs, 0)) + sizeof(mslbdl_rec));
  for (int i = 0; i < count; ++i) {
    // A read writes the record's bytes only; a failed one leaves an empty line.
    if (rs <= 0 || wfc_read(file, i, 1, rec.data(), rec.size()) < 0)
      std::fill(rec.begin(), rec.end(), 0);
    add_line(list_popup_line(file, i, rec.data(), rs > 0 ? static_cast<size_t>(rs) : 0), i + 1);
  }
  return run(selection);
}

int popup_close() {
  if (!g_pop.open) return 0;
  if (plat_surface* s = win_slot_surface(g_pop.slot)) {
    ras_blit(dc_on(s), g_pop.box.left, g_pop.box.top, g_pop.under, 0, 0, g_pop.under.width,
             g_pop.under.height);
    win_surface_changed(g_pop.slot);
  }
  g_pop = popup_state{};
  return 0;
}
