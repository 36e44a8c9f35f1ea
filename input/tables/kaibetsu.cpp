// The per-storey records: their reset to defaults, the floor selection in the list window
// (slot 4) from which a storey's record is opened in its sheet form, and the shear reduction
// tables of the subfloor sheathing and the top plates.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/memtrace.h"
#include "common/recfile/records/storey.h"
#include "common/window/draw.h"
#include "common/window/win_proc.h"
#include "input/app/app.h"
#include "input/shell/shell.h"
#include "input/tables/pair_screen.h"
#include "input/tables/screen.h"
#include "input/tables/tables.h"
#include "platform/plat_text.h"

namespace {

using namespace tables;

// Floor levels of the project: the model's, or the header's when no model is held.
int levels() {
  if (g_model.rcnt.nz > 0) return g_model.rcnt.nz;
  wkibo_rec k;
  return header_read(k) ? storeys(k) + 1 : 0;
}

// ---- Floor selection state ----------------------------------------------------------------
struct select_entry {
  char name[10];
  int16_t record;
};
struct select_state {
  bool open = false;
  int kind = 0;
  int file = 0;
  std::string form;
  std::vector<unsigned char> record;
  std::vector<select_entry> entries;
  int selected = 0;
};
select_state g_sel;

constexpr int kEntriesShown = 64;

void cell_draw(int i) {
  if (i < 0 || i >= kEntriesShown) return;
  const int col = i / 8, row = i % 8;
  char b[32];
  if (i >= static_cast<int>(g_sel.entries.size()))
    std::strcpy(b, "|----------|");
  else if (!g_sel.entries[static_cast<size_t>(i)].name[0])
    std::strcpy(b, "|          |");
  else
    plat_snprintf(b, sizeof b, "| %s%s |", g_sel.entries[static_cast<size_t>(i)].name, sj("階 "));
  win_select(4);
  gr_color(1);
  gr_bkcolor(i == g_sel.selected ? 23 : 22);
  cell_text_bk(col * 12 + 1, row + 2, b);
}

void button(int which, int pressed) {
  win_select(4);
  static const char* const labels[] = {"  入 力  ", " 面積自動", " 屋根面積"};
  static const int xs[] = {100, 180, 260};
  button_draw(xs[which], 152, sj(labels[which]), pressed);
}

// Button 1: the reduction table of the selected level, or the selected record's sheet form.
void button1() {
  const int level = levels() - 1 - g_sel.selected;
  if (g_tables_kind == 27) sheath_table(level, 0);
  else if (g_tables_kind == 24) sheath_table(level, 1);
  else floor_select_edit();
}

struct command_row {
  int16_t code, kind, file;
  const char* form;
};
constexpr command_row kCommands[] = {
    {9, 0, WF_KI_WL, "ki_wl"},    {10, 1, WF_SO_GS, "so_gs"},   {11, 1, WF_O_WARI, "o_wari"},
    {12, 1, WF_S_S, "s_s"},       {15, 0, WF_WIND, "wind"},     {56, 0, WF_KI_GH, "ki_gh"},
    {66, 1, WF_KI_QI, "ki_qi"},   {73, 1, WF_SO_GP, "so_gp"},   {76, 0, WF_KI_MC, "ki_mc"},
    {77, 1, WF_KI_MG, "ki_mg"},   {83, 1, WF_SO_GS, "so_gs"},   {304, 0, WF_KI_HY, "ki_hy"},
};

}  // namespace

// ---- Defaults -------------------------------------------------------------------------------
void kaibetsu_default(int file, void* record, size_t size) {
  storey_record_default(file, record, size);
}

int kaibetsu_reset() {
  const int lv = levels();
  if (lv < 2) return -1;
  for (const storey_file& f : storey_files) {
    wfc_clear(f.number);
    const int32_t count = f.per_storey ? lv - 1 : lv;
    std::vector<unsigned char> rows;
    try {
      rows.resize(static_cast<size_t>(f.size) * static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
      trace_msgf("ddadad malloc(%d) erere\n", f.size);
      return -1;
    }
    for (int32_t r = 0; r < count; ++r)
      kaibetsu_default(f.number, rows.data() + static_cast<size_t>(f.size) * r,
                       static_cast<size_t>(f.size));
    if (count > 0 && wfc_writ(f.number, 0, count, rows.data()) < 0) return -1;
  }
  return 0;
}

// ---- Floor selection --------------------------------------------------------------------------
int floor_select_command(int16_t code) {
  for (const command_row& c : kCommands)
    if (c.code == code) {
      g_tables_kind = code == 83 ? 27 : code;
      g_app.entry = 1;
      return floor_select(c.kind, c.file, c.form);
    }
  return -1;
}

int floor_select(int kind, int file, const char* form) {
  floor_select_close();
  const int lv = levels();
  if (lv < 2) return -1;
  win_open(4, g_layout.list_x, g_layout.list_y, 784, 176, 5, sj(kind == 0 ? "階選択" : "層選択"));
  win_select(4);
  gr_color(46);
  gr_fill_rect(0, 0, win_slots[4].width, win_slots[4].height);
  g_sel = select_state{};
  g_sel.kind = kind;
  g_sel.file = file;
  g_sel.form = form ? form : "";
  const int32_t size = wfc_recsize(file);
  std::vector<wkai_rec> kai;
  try {
    if (size <= 0) {
      slot_close(4);
      return refuse(form ? form : "?");
    }
    g_sel.record.assign(static_cast<size_t>(size), 0);
  } catch (const std::bad_alloc&) {
    slot_close(4);
    return no_memory("ctl.data");
  }
  try {
    if (rows_read(WF_WKAI, lv + 1, kai) < 0) {
      slot_close(4);
      return refuse("WKAI");
    }
    const int n = kind == 0 ? lv - 1 : lv;
    g_sel.entries.assign(static_cast<size_t>(n), select_entry{});
    for (int i = 0; i < n; ++i) {
      const wkai_rec& row = kai[static_cast<size_t>(kind == 0 ? i + 1 : i)];
      const std::string name = field(kind == 0 ? row.storey : row.beam_level, 8);
      std::memcpy(g_sel.entries[static_cast<size_t>(i)].name, name.data(), name.size());
      g_sel.entries[static_cast<size_t>(i)].record = static_cast<int16_t>(i);
    }
  } catch (const std::bad_alloc&) {
    slot_close(4);
    return no_memory("ftbl");
  }
  if (wfc_rcnt(file) <= 0) {
    std::vector<unsigned char> rows(g_sel.record.size() * g_sel.entries.size());
    for (size_t r = 0; r < g_sel.entries.size(); ++r)
      kaibetsu_default(file, rows.data() + r * g_sel.record.size(), g_sel.record.size());
    if (!g_sel.entries.empty())
      wfc_writ(file, 0, static_cast<int32_t>(g_sel.entries.size()), rows.data());
  }
  g_sel.open = true;
  slot_painter_set(4, floor_select_paint);
  slot_event_set(4, floor_select_click);
  floor_select_paint();
  return 0;
}

int floor_select_selected() { return g_sel.open ? g_sel.selected : -1; }

int floor_select_paint() {
  if (!g_sel.open) return 0;
  const int16_t saved = win_current();
  win_select(4);
  gr_color(46);
  gr_fill_rect(0, 0, win_slots[4].width, win_slots[4].height);
  gr_color(22);
  gr_fill_rect(7, 15, 772, 129);
  gr_color(1);
  gr_line(7, 15, 778, 15);
  gr_line(778, 15, 778, 143);
  gr_color(0);
  gr_line(778, 143, 7, 143);
  gr_line(7, 143, 7, 15);
  button(0, 0);
  if (g_sel.file == WF_WIND) {
    button(1, 0);
    button(2, 0);
  }
  for (int i = 0; i < kEntriesShown; ++i) cell_draw(i);
  win_select(saved);
  return 0;
}

int floor_select_hit(int16_t x, int16_t y) {
  // A press on the grid's edge belongs to the nearest cell shown.
  int col = (x - 8) / 96, row = 8 - y / 16;
  col = col < 0 ? 0 : col > 7 ? 7 : col;
  row = row < 0 ? 0 : row > 7 ? 7 : row;
  const int i = col * 8 + row;
  if (i >= static_cast<int>(g_sel.entries.size())) {
    win_flash_beep();
    return g_sel.selected;
  }
  return i;
}

int floor_select_click(win_event_rec* ev) {
  if (!g_sel.open || !ev) return 0;
  const int x = ev->x, y = ev->y;
  const bool grid = x >= 7 && x <= 778 && y >= 15 && y <= 143;
  if (ev->code == WIN_EV_LDOWN || ev->code == WIN_EV_DBLCLK) {
    if (grid) {
      const int old = g_sel.selected;
      g_sel.selected = floor_select_hit(ev->x, ev->y);
      cell_draw(old);
      cell_draw(g_sel.selected);
      g_app.entry = static_cast<int16_t>(g_sel.selected + 1);
      if (ev->code == WIN_EV_DBLCLK) button1();
      return 0;
    }
    if (ev->code != WIN_EV_LDOWN || y < 152 || y > 168) return 0;
    if (x >= 100 && x <= 180) {
      button1();
    } else if (g_sel.file == WF_WIND && x >= 181 && x <= 260) {
      button(1, 1);
      mbox_warn(sj("受風面積を自動で計算します"));
      wind_area_auto();
      button(1, 0);
    } else if (g_sel.file == WF_WIND && x >= 261 && x <= 340) {
      button(2, 1);
      wind_roof_dialog();
      button(2, 0);
    }
  }
  return 0;
}

int floor_select_edit() {
  if (!g_sel.open || g_sel.entries.empty()) return -1;
  button(0, 1);
  const int32_t r = g_sel.entries[static_cast<size_t>(g_sel.selected)].record;
  wfc_get_raw(g_sel.file, r, g_sel.record.data(), g_sel.record.size());  // zero when absent
  if (g_tables_hooks.sheet_form) g_tables_hooks.sheet_form(1, g_sel.form.c_str(), g_sel.record.data(),
                              static_cast<int32_t>(g_sel.record.size()));
  wfc_writ(g_sel.file, r, 1, g_sel.record.data());
  if (g_sel.open) {
    for (int i = 0; i < kEntriesShown; ++i) cell_draw(i);
    button(0, 0);
  }
  return 0;
}

int floor_select_close() {
  if (!g_sel.open) return 0;
  slot_painter_set(4, nullptr);
  slot_event_set(4, nullptr);
  g_sel = select_state{};
  g_app.entry = 0;
  slot_close(4);
  return 0;
}

// ---- Shear reduction tables -------------------------------------------------------------------
int sheath_table(int level, int variant) {
  const int lv = levels();
  if (!g_model.idseg || !g_model.wseg2 || level < 0 || level >= lv) return -1;
  wkibo_rec k;
  if (!header_read(k)) return refuse("WKIBO");
  const grid_lattice g = g_model.grid();
  const int s_row = variant == 0 ? 2 : 4;
  // The values of a line sit on the edge in the first (or second) span across it: a half
  // whose direction has too few spans has no such edge and is not offered.
  const bool x_half = s_row < g.ny2 - 1, y_half = s_row < g.nx2 - 1;
  if (!x_half && !y_half) {
    mbox_warn(sj("スパン数が１のため頭つなぎの低減率は入力できません"));
    return -1;
  }
  int m = k.xspans > k.yspans ? k.xspans : k.yspans;
  if (m > 39) m = 39;
  std::vector<wspn_rec> tab[2];
  try {
    if (rows_read(WF_WSPX, k.xspans + 1, tab[0]) < 0) return refuse("WSPX");
  } catch (const std::bad_alloc&) {
    return no_memory("wspx");
  }
  try {
    if (rows_read(WF_WSPY, k.yspans + 1, tab[1]) < 0) return refuse("WSPY");
  } catch (const std::bad_alloc&) {
    return no_memory("wspy");
  }
  constexpr int16_t kSlot = 5;
  win_open(kSlot, -1, -1, 560, static_cast<int16_t>((m + 5) * 16), 5,
           sj(variant == 0 ? "床下張" : "頭つなぎ"));
  win_select(kSlot);
  // The edge record of line c of table t, nullptr when the lattice has none.
  auto edge = [&](int t, int c) -> wseg2_rec* {
    const int32_t x = t == 0 ? 2 * c + 1 : s_row, y = t == 0 ? s_row : 2 * c + 1;
    if (x >= g.nx2 || y >= g.ny2 || !g.inner_edge(x, y)) return nullptr;
    const int32_t i = g_model.idseg[g.cell(x, y, level)].index;
    return i >= 0 && i < g_model.rcnt.wseg_count ? &g_model.wseg2[i] : nullptr;
  };
  pair_screen s;
  s.lines[0] = x_half ? k.xspans + 1 : 0;
  s.lines[1] = y_half ? k.yspans + 1 : 0;
  s.row0 = 3;
  s.mode = [](int) { return 's'; };
  s.textcol = [](int t, int c) { return (t == 0 ? 9 : 40) + (c == 0 ? 0 : 15); };
  s.editable = [&](int t, int line, int) { return edge(t, line) != nullptr; };
  s.text = [&](int t, int line, int c) {
    char b[32] = "";
    if (const wseg2_rec* e = edge(t, line)) {
      if (c == 0) plat_snprintf(b, sizeof b, "%5ld", static_cast<long>(e->line_length));
      else plat_snprintf(b, sizeof b, "%5.1f", static_cast<double>(e->reduction));
    }
    return std::string(b);
  };
  s.store = [&](int t, int line, int c, const char* typed) {
    wseg2_rec* e = edge(t, line);
    if (!e) return false;
    // Text that is no number reads as 0 (automatic); a negative value is refused.
    if (c == 0) {
      long v = 0;
      if (!typed_long(typed, v)) v = 0;
      if (v < 0 || v == e->line_length) return false;
      e->line_length = static_cast<int32_t>(v);
    } else {
      double v = 0;
      if (!typed_real(typed, v)) v = 0;
      if (v < 0 || static_cast<float>(v) == e->reduction) return false;
      e->reduction = static_cast<float>(v);
    }
    return true;
  };
  s.click = [&](const win_event_rec& ev, int& t, int& line, int& c) {
    gr_pt cell{};
    cell_from_pos(kSlot, gr_pt{ev.x, ev.y}, &cell);
    const int nt = ev.x >= 260 ? 1 : 0;
    if (s.lines[nt] == 0) return false;
    const int k2 = level == lv - 1 ? 0 : s.line_at(cell.y, nt);
    if (k2 < 0) return false;
    t = nt;
    line = k2;
    c = ev.x >= (nt == 0 ? 170 : 420) ? 1 : 0;
    return true;
  };
  s.draw = [&] {
    frame_draw(kSlot, win_slots[kSlot].width - 8, win_slots[kSlot].height - 8);
    gr_color(0);
    cell_text(3, 0, sj(variant == 0 ? "      床下張計算用  せん断           床下張計算用  せん断"
                                    : "     頭つなぎ計算用  せん断         頭つなぎ計算用  せん断"));
    cell_text(3, 1, sj(variant == 0 ? "Y方向 通り長さ(mm)  低減率(%)  X方向 通り長さ(mm)  低減率(%)"
                                    : "X方向     Ｌｙ(mm)  低減率(%)  Y方向     Ｌｘ(mm)  低減率(%)"));
    cell_text(3, 2, sj("        ( 0:自動 )                     ( 0:自動 )"));
    for (int t = 0; t < 2; ++t)
      for (int line = s.first; line < s.lines[t] && s.visible(line); ++line) {
        gr_color(0);
        gr_bkcolor(46);
        const int row = line - s.first + 3;
        cell_text_bk(t == 0 ? 3 : 34, row, field(tab[t][static_cast<size_t>(line)].name, 8).c_str());
        for (int c = 0; c < 2; ++c) cell_text_bk(s.textcol(t, c), row, s.text(t, line, c).c_str());
      }
  };
  s.run(x_half ? 0 : 1, 0, 0);
  slot_close(kSlot);
  return 0;
}
