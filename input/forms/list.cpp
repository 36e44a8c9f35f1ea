// The named-list screen: a page of 48 numbered entries of one list file in slot 4, chosen for
// the active command's placement, with 入力 (edit in the record form or the picture chooser),
// 削除 and 複写. The model refers to entry index k as k + 1.
#include <cstring>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/window/bmp.h"
#include "common/window/draw.h"
#include "common/window/win_proc.h"
#include "input/app/app.h"
#include "input/forms/forms.h"
#include "input/shell/shell.h"
#include "platform/plat_text.h"

forms_module& forms_st() {
  static forms_module s;
  return s;
}

namespace {

constexpr int kMaxCapacity = 10000;

char* row_name(int i) { return forms_st().list.names.data() + static_cast<size_t>(i) * 9; }
bool named(int i) { return i >= 0 && i < forms_st().list.capacity && row_name(i)[0] != 0; }

void mark_changed() {
  if (forms_st().ctx.edit_kind != 0) kind_mark(forms_st().ctx.edit_kind);
}

// The shown name of a record: FTPIND its number, WK_KANA its first 8 bytes, else 9 bytes.
void shown_name(int file, const uint8_t* rec, size_t size, char* out) {
  std::memset(out, 0, 9);
  if (file == WF_FTPIND && size >= 2) {
    int16_t v;
    std::memcpy(&v, rec, 2);
    char buf[16];
    plat_snprintf(buf, sizeof buf, "%3d     ", v);
    std::memcpy(out, buf, 8);
  } else {
    const size_t n = file == WF_WK_KANA ? 8 : 9;
    std::memcpy(out, rec, size < n ? size : n);
  }
}

void draw_entry(int i) {
  if (i < forms_st().list.page || i >= forms_st().list.page + LIST_PAGE) return;
  const int k = i - forms_st().list.page, c = k / 8, r = k % 8;
  win_select(4);
  gr_color(1);
  gr_bkcolor(i == forms_st().list.selected ? 23 : 22);
  cell_text_bk(16 * c + 1, r + 2, list_cell_text(i).c_str());
}

void draw_page() {
  for (int i = forms_st().list.page; i < forms_st().list.page + LIST_PAGE; ++i) draw_entry(i);
}

void arrow_flash(int x) {
  win_select(4);
  gr_xor(1);
  gr_color(19);
  for (int k = 0; k < 2; ++k) gr_fill_rect(x, 151, 128, 16);
  gr_xor(0);
}

void select_entry(int i) {
  if (i < 0 || i >= forms_st().list.capacity) {
    win_flash_beep();
    return;
  }
  const int old = forms_st().list.selected;
  forms_st().list.selected = i;
  draw_entry(old);
  draw_entry(i);
  g_app.entry = static_cast<int16_t>(i + 1);
}

// Writes rec at index i, extending the file with zero records up to it when it lies beyond
// the record count. 0, -1.
int write_at(int i, const uint8_t* rec) {
  const int32_t count = wfc_rcnt(forms_st().list.file), size = forms_st().list.recsize;
  if (i <= count) return wfc_writ(forms_st().list.file, i, 1, rec) < 0 ? -1 : 0;
  const size_t gap = static_cast<size_t>(i - count);
  auto* block = static_cast<uint8_t*>(mem_alloc((gap + 1) * static_cast<size_t>(size)));
  if (block) {
    std::memcpy(block + gap * static_cast<size_t>(size), rec, static_cast<size_t>(size));
    const int r = wfc_writ(forms_st().list.file, count, static_cast<int32_t>(gap + 1), block) < 0 ? -1 : 0;
    mem_free(block);
    return r;
  }
  auto* zero = static_cast<uint8_t*>(mem_alloc(static_cast<size_t>(size)));
  if (!zero) {
    error_abort("dat ismalloc error");
    return -1;
  }
  int r = 0;
  for (int32_t k = count; k < i && r == 0; ++k) r = wfc_writ(forms_st().list.file, k, 1, zero) < 0 ? -1 : 0;
  mem_free(zero);
  if (r == 0) r = wfc_writ(forms_st().list.file, i, 1, rec) < 0 ? -1 : 0;
  return r;
}

int open_editor(int mode, uint8_t* rec) {
  return forms_st().list.chooser ? pic_select(mode, forms_st().list.name, rec, forms_st().list.recsize)
                        : sheet_form(mode, forms_st().list.name, rec, forms_st().list.recsize);
}

}  // namespace

void forms_command_set(int16_t cmd, int16_t edit_kind) {
  forms_st().ctx.cmd = cmd;
  forms_st().ctx.edit_kind = edit_kind;
}

std::string list_cell_text(int i) {
  char buf[64];
  if (i >= forms_st().list.capacity) {
    plat_snprintf(buf, sizeof buf, "|%3d|----------|", i + 1);
  } else if (named(i)) {
    // The name to its field width: the NUL ending a master entry's name shows as the blanks
    // that pad the names entered here, so the bars of all rows line up.
    const char* p = row_name(i);
    std::string name(p, plat_cp932_cut(p, strnlen(p, 9), 9));
    name.resize(9, ' ');
    plat_snprintf(buf, sizeof buf, "|%3d| %s |", i + 1, name.c_str());
  } else {
    plat_snprintf(buf, sizeof buf, "|%3d|          |", i + 1);
  }
  return buf;
}

int list_button_draw(int button, int pressed) {
  static const char* const kText[] = {"  入 力  ", "  削 除  ", "  複 写  ", " 面積自動", " 屋根面積"};
  static const int kX[] = {100, 180, 260, 180, 260};
  if (button < 1 || button > 5) return -1;
  const int x = kX[button - 1];
  gr_color(0);
  gr_text(x, 152, sj(kText[button - 1]));
  const int l = x + 1, r = x + 80, b = 152, t = 168;
  gr_color(pressed ? 1 : 0);
  gr_line(l, b, r, b);
  gr_line(r, b, r, t);
  gr_color(pressed ? 0 : 1);
  gr_line(l, t, r, t);
  gr_line(l, b, l, t);
  return 0;
}

int list_paint() {
  if (!forms_st().list.open) return 0;
  win_select(4);
  gr_color(46);
  gr_fill_rect(0, 0, win_slots[4].width, win_slots[4].height);
  gr_color(22);
  gr_fill_rect(7, 15, 778 - 7 + 1, 143 - 15 + 1);
  gr_color(1);
  gr_line(7, 15, 778, 15);
  gr_line(778, 15, 778, 143);
  gr_color(0);
  gr_line(7, 143, 778, 143);
  gr_line(7, 15, 7, 143);
  for (int b = 1; b <= 3; ++b) list_button_draw(b, 0);
  draw_page();
  bmp_draw(458, 151, scr_path("uparr.bmp"));
  bmp_draw(602, 151, scr_path("dwarr.bmp"));
  return 0;
}

int list_select(int file, const char* name, int chooser) {
  // A screen still open gives way; the pick set-up's entry is the command's.
  forms_st().list = list_screen{};
  wv_form_free();
  const int32_t count = wfc_rcnt(file);  // opens the file: its header gives size and capacity
  const wfc_slot_rec* slot = wfc_slot(file);
  if (!slot || slot->recsize < 1) {
    char msg[64];
    plat_snprintf(msg, sizeof msg, "list file %d: no record size", file);
    mbox_warn(msg);
    return -1;
  }
  forms_st().list = list_screen{};
  forms_st().list.file = static_cast<int16_t>(file);
  plat_snprintf(forms_st().list.name, sizeof forms_st().list.name, "%s", name ? name : "");
  forms_st().list.chooser = static_cast<int16_t>(chooser);
  forms_st().list.recsize = slot->recsize;
  forms_st().list.capacity = slot->capacity < 1 ? 1 : slot->capacity > kMaxCapacity ? kMaxCapacity : slot->capacity;
  forms_st().list.count = count;
  try {
    forms_st().list.record.assign(static_cast<size_t>(forms_st().list.recsize), 0);
    forms_st().list.names.assign(static_cast<size_t>(forms_st().list.capacity) * 9, 0);
  } catch (const std::bad_alloc&) {
    char msg[64];
    plat_snprintf(msg, sizeof msg, "ctl.data(%d) malloc error", static_cast<int>(forms_st().list.recsize));
    error_abort(msg);
    forms_st().list = list_screen{};
    return -1;
  }
  if (count > 0) {
    std::vector<char> tmp(static_cast<size_t>(forms_st().list.capacity) * 9, 0);
    wfc_namelist(file, reinterpret_cast<char(*)[9]>(tmp.data()), forms_st().list.capacity);
    const int32_t shown = count < forms_st().list.capacity ? count : forms_st().list.capacity;
    for (int32_t i = 0; i < shown; ++i)
      if (tmp[static_cast<size_t>(i) * 9] != 0) std::memcpy(row_name(i), &tmp[static_cast<size_t>(i) * 9], 9);
  }
  forms_st().list.open = true;
  win_open(4, g_layout.list_x, g_layout.list_y, 784, 176, 5, "List Select");
  win_select(4);
  gr_color(46);
  gr_fill_rect(0, 0, 784, 176);
  slot_painter_set(4, list_paint);
  slot_event_set(4, list_click);
  list_paint();
  return 0;
}

int list_hit(int x, int y) {
  if (x < 7 || x > 778 || y < 15 || y > 143) return -1;
  return (x - 8) / 128 * 8 + forms_st().list.page + 8 - y / 16;
}

int list_click(win_event_rec* ev) {
  if (!forms_st().list.open) return 0;
  const int x = ev->x, y = ev->y;
  if (ev->code == WIN_EV_KEY) {
    if (ev->key == WIN_KEY_DELETE) list_delete();
    return 0;
  }
  if (ev->code != WIN_EV_LDOWN && ev->code != WIN_EV_DBLCLK) return 0;
  const int hit = list_hit(x, y);
  if (hit >= 0) {
    select_entry(hit);
    if (ev->code == WIN_EV_DBLCLK && hit < forms_st().list.capacity) list_enter();
    return 0;
  }
  if (ev->code == WIN_EV_LDOWN && y >= 152 && y <= 168) {
    if (x >= 100 && x <= 180) return list_enter();
    if (x >= 180 && x <= 260) return list_delete();
    if (x >= 260 && x <= 340) return list_copy();
  }
  if (y >= 151 && y <= 167) {
    if (x >= 458 && x <= 586) {
      arrow_flash(458);
      if (forms_st().list.page != 0) {
        forms_st().list.page -= LIST_STEP;
        draw_page();
      }
    } else if (x >= 602 && x <= 730) {
      arrow_flash(602);
      if (forms_st().list.page + LIST_STEP < forms_st().list.capacity) {
        forms_st().list.page += LIST_STEP;
        draw_page();
      }
    }
  }
  return 0;
}

int list_enter() {
  if (!forms_st().list.open) return 0;
  const int i = forms_st().list.selected;
  uint8_t* rec = forms_st().list.record.data();
  const size_t size = forms_st().list.record.size();
  win_select(4);
  list_button_draw(1, 1);
  if (named(i)) {
    if (wfc_get_raw(forms_st().list.file, i, rec, size) == WFC_GET_OK) {
      list_unit_scale(forms_st().list.file, rec, 0);
      const int r = open_editor(1, rec);
      list_unit_scale(forms_st().list.file, rec, 1);
      if (r == 0) wfc_writ(forms_st().list.file, i, 1, rec);
    }
  } else {
    // A new entry starts from zeros with a blank name.
    std::memset(rec, 0, size);
    std::memset(rec, ' ', size < 9 ? size : 9);
    if (open_editor(0, rec) == 0) {
      list_unit_scale(forms_st().list.file, rec, 1);
      write_at(i, rec);
      forms_st().list.count = wfc_rcnt(forms_st().list.file);
      mark_changed();
    }
  }
  if (forms_st().ctx.list_edited) forms_st().ctx.list_edited();
  if (forms_st().list.file == WF_WK_SEINO && wfc_get_raw(forms_st().list.file, i, rec, size) == WFC_GET_OK) {
    seino_calc(rec);
    wfc_writ(forms_st().list.file, i, 1, rec);
  }
  if (wfc_get_raw(forms_st().list.file, i, rec, size) == WFC_GET_OK) {
    shown_name(forms_st().list.file, rec, size, row_name(i));
  }
  if (!win_slots[4].state) return 0;  // the window went while the form was open
  draw_page();
  win_select(4);
  list_button_draw(1, 0);
  return 0;
}

int list_delete() {
  if (!forms_st().list.open) return 0;
  const int i = forms_st().list.selected;
  win_select(4);
  list_button_draw(2, 1);
  if (named(i) && list_in_use(i) == 0 && mbox_yesno(sj("削除していいですか")) == 1) {
    std::vector<uint8_t> zero(static_cast<size_t>(forms_st().list.recsize), 0);
    if (wfc_writ(forms_st().list.file, i, 1, zero.data()) >= 0) {
      std::memset(row_name(i), 0, 9);
      draw_page();
      mark_changed();
    }
  }
  win_select(4);
  list_button_draw(2, 0);
  return 0;
}

int list_copy() {
  if (!forms_st().list.open) return 0;
  const int i = forms_st().list.selected;
  uint8_t* rec = forms_st().list.record.data();
  win_select(4);
  list_button_draw(3, 1);
  if (named(i) && wfc_get_raw(forms_st().list.file, i, rec, forms_st().list.record.size()) == WFC_GET_OK) {
    int to = -1;
    for (int k = 0; k < forms_st().list.capacity && to < 0; ++k)
      if (k != i && !named(k)) to = k;
    if (to >= 0 && write_at(to, rec) == 0) {
      std::memcpy(row_name(to), row_name(i), 9);
      forms_st().list.selected = to;
    }
  }
  draw_page();
  forms_st().list.count = wfc_rcnt(forms_st().list.file);
  mark_changed();
  win_select(4);
  list_button_draw(3, 0);
  return 0;
}

int list_close() {
  const bool had = forms_st().list.open || wv_active();
  slot_painter_set(4, nullptr);
  slot_event_set(4, nullptr);
  if (forms_st().ctx.list_closed) forms_st().ctx.list_closed();
  forms_st().list = list_screen{};
  g_app.entry = 0;
  wv_form_free();
  if (had) win_close(4);
  return 0;
}

// ---- Entries in use ----------------------------------------------------------------------------
namespace {

int16_t i16_at(const void* rec, size_t at) {
  int16_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(rec) + at, 2);
  return v;
}

bool cell_uses(const idseg_rec& c, int n, int cmd) {
  const model_state& m = g_model;
  const uint32_t f = c.flags;
  const int32_t ix = c.index;
  const bool edge = (c.kind & CELL_EDGE) && ix >= 0 && ix < m.rcnt.wseg_count && m.wseg;
  const bool node = (c.kind & CELL_NODE) && ix >= 0 && ix < m.rcnt.pseg_count && m.pseg;
  const bool panel = (c.kind & CELL_PANEL) && ix >= 0 && ix < m.rcnt.sseg_count && m.sseg;
  const wseg_rec* w = edge ? &m.wseg[ix] : nullptr;
  const pseg_rec* p = node ? &m.pseg[ix] : nullptr;
  const sseg_rec* s = panel ? &m.sseg[ix] : nullptr;
  const int beams = s ? (s->beams < 0 ? 0 : s->beams > SSEG_MAX_BEAMS ? SSEG_MAX_BEAMS : s->beams) : 0;
  switch (cmd) {
    case 21: return w && (f & EDGE_WALL) && w->slot[WS_WALL] == n;
    case 22: return w && (f & EDGE_OPENING) && (f & EDGE_WALL) && w->slot[WS_OPENING] == n;
    case 23:
      if (w && (f & EDGE_CANT_FLOOR) && (i16_at(w, 66) == n || i16_at(w, 94) == n)) return true;
      if (s && (f & 0x13))
        for (int l = 0; l <= beams; ++l)
          if (s->slist[l] == n) return true;
      return false;
    case 24:
      if (p && (f & NODE_CANT_BEAM) && (p->cant[0].glist == n || p->cant[1].glist == n)) return true;
      if (s && (f & PANEL_SMALL_BEAMS))
        for (int l = 0; l < beams; ++l)
          if (s->beam_glist[l] == n) return true;
      return w && (f & EDGE_BEAM) && w->slot[WS_BEAM] == n;
    case 29: case 30: case 44:
      return p && (f & NODE_CANT_BEAM) && (p->cant[0].glist != 0 || p->cant[1].glist != 0) &&
             (p->cant_load[0] == n || p->cant_load[1] == n);
    case 31: case 32: case 33: case 34:
      if (!w || !(f & 0xF0)) return false;
      // The low 16 bits hold the entry (the high ones further spans).
      for (int k = WS_LOAD0; k < WS_LOAD0 + 4; ++k)
        if ((w->slot[k] & 0xFFFF) == n) return true;
      return false;
    case 37: return w && w->slot[WS_SLKL] == n;
    case 224: return w && (f & (EDGE_WALL | EDGE_BEAM)) && w->slot[WS_MLWLL] == n;
    case 225: return w && (f & (EDGE_WALL | EDGE_BEAM)) && w->slot[WS_MLGIR] == n;
    default: return false;
  }
}

}  // namespace

int list_in_use(int index) {
  const int n = index + 1;
  const model_state& m = g_model;
  if (!m.idseg || n < 1) return 0;
  const int32_t cells = m.rcnt.idseg_count;
  for (int32_t k = 0; k < cells; ++k) {
    if (cell_uses(m.idseg[k], n, forms_st().ctx.cmd)) {
      mbox_warn(sj("現在使用されているリストです"));
      return 1;
    }
  }
  return 0;
}
