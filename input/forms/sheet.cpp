// The record sheet form (slot 5, "Input Window"): one record edited field by field as its
// form file lays it out, with the derived displays of the wall, floor, wall-face and CLT
// forms. The caller reads the record before and writes it after.
#include <cmath>
#include <cstring>
#include <map>

#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "common/window/bmp.h"
#include "common/window/dlg_popup.h"
#include "common/window/draw.h"
#include "common/window/win_dialogs.h"
#include "input/app/app.h"
#include "input/forms/forms.h"
#include "input/forms/text_lines.h"
#include "input/shell/shell.h"
#include "platform/plat_text.h"

namespace {

// Edits one record in window slot 5 through a form read from a text file. sheet_form parses the
// form, loads the name lists, makes its local sheet_state the current sheet, paints, builds the
// click boxes and runs edit_loop_run until an editor returns kEnd. Each round of the loop takes
// the current item and passes it to the editor for its kind: typed text, choice or list, or
// drop-down. Edits go straight into the caller's record, so leaving with Esc does not undo them.
// Painting, clicks and editing all reach the form and record through sheet_st().
constexpr int kMaxNames = 10000;

struct hit_rec {
  int x0, y0, x1, y1;  // pixels, y upward, inclusive-exclusive
  int item, option;    // option -1 for the label, -2 for a list or popup box
};

// Lives on the stack of sheet_form for as long as the form is open. names and counts run in
// parallel, both indexed by an item's list number.
struct sheet_state {
  ws_form_rec form;
  uint8_t* rec = nullptr;
  int32_t recsize = 0;
  int current = 0;
  std::vector<std::vector<char>> names;  // per list index: count x 9 bytes
  std::vector<int32_t> counts;
  std::vector<hit_rec> hits;
  bool open = false;
  int list_closed = -1;  // the drop-down field whose list Esc closed (it waits, unopened)
};
// The record sheet on show and the last event it was given.
struct sheet_module {
  // Null while no form is open; otherwise it points at a local of sheet_form, which puts the outer
  // sheet back before it returns.
  sheet_state* sheet = nullptr;
  win_event_rec last{};
};
sheet_module& sheet_st() {
  static sheet_module s;
  return s;
}

// An edit_kind of 0 means there is no kind to mark.
void mark_changed() {
  if (forms_st().ctx.edit_kind != 0) kind_mark(forms_st().ctx.edit_kind);
}

// Counted in bytes, which are also screen columns here: a double-byte character takes two of each.
int label_len(const ws_item& it) { return static_cast<int>(it.label.size()); }

// Type 'b' is an unsigned byte, 0 to 255; other types are read as a signed 16-bit value. memcpy is
// used because the offset need not be aligned.
int32_t field_int(const ws_item& it) {
  const uint8_t* f = sheet_st().sheet->rec + it.offset;
  if (it.type == 'b') return *f;
  int16_t v;
  std::memcpy(&v, f, 2);
  return v;
}
// The value is cut to the field's width without a range test, so the callers keep it within range.
void field_int_set(const ws_item& it, int32_t v) {
  uint8_t* f = sheet_st().sheet->rec + it.offset;
  if (it.type == 'b') {
    *f = static_cast<uint8_t>(v);
  } else {
    const auto x = static_cast<int16_t>(v);
    std::memcpy(f, &x, 2);
  }
}

int32_t list_count(const ws_item& it) {
  return it.list >= 0 ? sheet_st().sheet->counts[static_cast<size_t>(it.list)] : 0;
}
// Entries are numbered from 1 and take 9 bytes each, so number 3 starts at byte 18. A name may
// fill all 9 bytes without a NUL, hence the bounded length. Numbers outside the list give an empty
// name.
std::string list_name(const ws_item& it, int32_t number) {
  if (it.list < 0 || number < 1 || number > list_count(it)) return "";
  const char* p = &sheet_st().sheet->names[static_cast<size_t>(it.list)][static_cast<size_t>(number - 1) * 9];
  return std::string(p, strnlen(p, 9));
}

bool is_form(const char* n) { return sheet_st().sheet->form.name == n; }

gr_pt cell_pos(int col, int row) {
  gr_pt p{};
  cell_to_pos(5, gr_pt{static_cast<int16_t>(col), static_cast<int16_t>(row)}, &p);
  return p;  // lower-left pixel of the cell
}

void add_hit(int col, int row, int w, int h_rows, int item, int option) {
  // The box starts at the lowest row because y runs upward: for row 4 with 3 rows, the corner is
  // that of row 6 and the box reaches 48 pixels up.
  const gr_pt p = cell_pos(col, row + h_rows - 1);
  sheet_st().sheet->hits.push_back({p.x, p.y, p.x + w, p.y + 16 * h_rows, item, option});
}

// ---- Painting --------------------------------------------------------------------------------
void draw_label(int i) {
  const ws_item& it = sheet_st().sheet->form.items[static_cast<size_t>(i)];
  const bool cur = i == sheet_st().sheet->current;
  gr_color(cur ? 19 : 0);
  gr_bkcolor(cur ? 26 : 46);
  cell_text_bk(it.x, it.y, it.label.c_str());
}

void draw_derived();

// Draws the item's value without touching the displays that depend on it; draw_value adds those.
// sheet_paint uses this one so that the derived part is drawn once, at the end.
void draw_value_only(int i) {
  ws_item& it = sheet_st().sheet->form.items[static_cast<size_t>(i)];
  char text[256];
  switch (it.kind) {
    case 0: case 1:
      // The text comes from sheet_value and not from the raw field, so a value that is scaled for
      // display appears as it is typed.
      sheet_value(0, i, text);
      gr_color(0);
      gr_bkcolor(46);
      cell_text_bk(it.x + label_len(it), it.y, text);
      break;
    case 2:
      for (const ws_option& o : it.options) {
        gr_color(o.value == field_int(it) ? 10 : 0);
        gr_bkcolor(3);
        cell_text_bk(o.x, o.y, o.label.c_str());
      }
      break;
    case 3:
      // The options are not const here because bmp_draw_cell is given the addresses of w and h,
      // which build_hits reads later.
      for (ws_option& o : it.options) {
        gr_color(o.value == field_int(it) ? 10 : 0);
        bmp_draw_cell(o.x, o.y, form_path("scr", o.label).c_str(), &o.w, &o.h, 1);
      }
      break;
    case 4: {
      const int32_t v = field_int(it), rows = it.rows;
      // First entry of the shown page, counted from 0: with 10 rows and value 13 this is 12 / 10 *
      // 10 = 10, so entries 11 to 20 are shown. A value below 1 shows the first page.
      const int32_t page = v >= 1 ? (v - 1) / rows * rows : 0;
      const bool kana = it.file == WF_WK_KANA;
      for (int r = 0; r < rows; ++r) {
        const int32_t number = page + r + 1;
        const char* arrow = r == 0 ? sj("↑") : r == rows - 1 ? sj("↓") : "  ";
        char line[96];
        const std::string name = list_name(it, number);
        if (kana) {
          uint8_t rec[100] = {};
          int b77 = 0;
          // The count is tested first, so rows past the end of the list are drawn blank without
          // reading a record.
          if (number <= list_count(it) && wfc_get_entry(WF_WK_KANA, number, rec) == WFC_GET_OK)
            b77 = rec[77];
          plat_snprintf(line, sizeof line, "%s|%3d|%*s|%2d|", arrow, static_cast<int>(number), 9,
                        name.c_str(), b77);
        } else {
          // The line is 2 + 1 + 3 + 1 + 9 + 1 = 17 columns, the 136 pixels of the frame and of the
          // click box. The kana line has 3 more columns, hence 160. A change of format must change
          // those widths too.
          plat_snprintf(line, sizeof line, "%s|%3d|%*s|", arrow, static_cast<int>(number), 9,
                        name.c_str());
        }
        // With one row the page follows the value, so that row would be highlighted at all times;
        // the highlight shows instead whether the field is the current one.
        const bool chosen = rows == 1 ? i == sheet_st().sheet->current : number == v;
        gr_color(chosen ? 19 : 1);
        gr_bkcolor(chosen ? 15 : 38);
        cell_text_bk(it.lx, it.ly + r, line);
      }
      if (rows == 1) bmp_draw_cell(it.lx, it.ly, form_path("scr", "ya.bmp").c_str(), nullptr, nullptr, 0);
      gr_color(0);
      const gr_pt p = cell_pos(it.lx, it.ly + rows - 1);
      gr_rect(p.x, p.y, kana ? 160 : 136, 16 * rows);
      break;
    }
    default: {  // 5, 6
      char line[64];
      plat_snprintf(line, sizeof line, "%3d|%*s ", static_cast<int>(field_int(it)), 9,
                    list_name(it, field_int(it)).c_str());
      gr_color(0);
      gr_bkcolor(50);
      cell_text_bk(it.lx, it.ly, line);
    }
  }
}

void draw_value(int i) {
  draw_value_only(i);
  const ws_item& it = sheet_st().sheet->form.items[static_cast<size_t>(i)];
  const int n = static_cast<int>(sheet_st().sheet->form.items.size());
  // A change in such a list also redraws the first and third items after it, as far as they exist.
  if (is_form("wlist") && it.kind >= 4 && it.file == WF_WK_KYODO) {
    for (int k : {i + 1, i + 3})
      if (k < n) draw_value_only(k);
  }
  // These are item positions in the form file, counted from 0. Moving items in the file moves the
  // trigger for the load table.
  if ((is_form("wlist") && i == 6) || (is_form("slist") && i == 16)) draw_derived();
}

// Fixed loads of a wall or floor entry: the MSLBDL records its numbers name.
void draw_loads(int row, size_t count_at, size_t numbers_at) {
  gr_color(46);
  // The area is cleared first, so a shorter table leaves no rows of the one before and a count of
  // 0 leaves it blank.
  cell_fill(27, row, 80, 12);
  // The sizes are checked against the record given by the caller, which may be shorter than the
  // table's offsets expect.
  if (count_at + 2 > static_cast<size_t>(sheet_st().sheet->recsize)) return;
  int16_t count;
  std::memcpy(&count, sheet_st().sheet->rec + count_at, 2);
  if (count == 0) return;
  // A negative count is treated as no rows, yet the empty frame is still drawn; only 0 draws
  // nothing. Ten rows with the top and bottom edges make 12 lines.
  if (count < 0) count = 0;
  if (count > 10) count = 10;
  gr_color(0);
  gr_bkcolor(51);
  cell_text_bk(27, row, sj("┌――┬――――┬――――固定荷重――――┬――――┬―――┐"));
  int line = 0;
  for (int k = 0; k < count; ++k) {
    if (numbers_at + 2 * k + 2 > static_cast<size_t>(sheet_st().sheet->recsize)) break;
    int16_t number;
    std::memcpy(&number, sheet_st().sheet->rec + numbers_at + 2 * k, 2);
    mslbdl_rec m{};
    // A number without a record keeps its row, with blank texts and a value of 0.
    const bool have = wfc_get_entry(WF_MSLBDL, number, m) == WFC_GET_OK;
    char name[9] = {}, text[24] = {};
    if (have) {
      // One byte less than the buffer is copied, so the zeroed last byte still ends the string.
      std::memcpy(name, m.name, plat_cp932_cut(m.name, strnlen(m.name, 8), 8));
      std::memcpy(text, m.text, plat_cp932_cut(m.text, strnlen(m.text, 23), 23));
    }
    char buf[160];
    plat_snprintf(buf, sizeof buf, sj("│ %3d│%-8s│%-24s│%s│%6ld│"), number, name, text,
                  !have ? "        " : m.per_area ? sj("単位荷重") : sj("比重    "),
                  static_cast<long>(have ? m.value : 0));
    cell_text_bk(27, row + 1 + line++, buf);
  }
  cell_text_bk(27, row + 1 + line, sj("└――┴――――┴――――――――――――┴――――┴―――┘"));
}

void draw_seino() {
  if (sheet_st().sheet->recsize < static_cast<int32_t>(sizeof(wk_seino_rec))) return;
  // Runs on the record before the numbers below are read from it.
  seino_groups(sheet_st().sheet->rec);
  gr_color(0);
  gr_bkcolor(46);
  for (int d = 0; d < 2; ++d) {
    int16_t a, b;
    // Each row shows one 16-bit number from each of two pairs: offsets 28 and 32 in the first row,
    // 30 and 34 in the second.
    std::memcpy(&a, sheet_st().sheet->rec + 28 + 2 * d, 2);
    std::memcpy(&b, sheet_st().sheet->rec + 32 + 2 * d, 2);
    char t[16];
    plat_snprintf(t, sizeof t, "%3d", a);
    cell_text_bk(24, 9 + d, t);
    plat_snprintf(t, sizeof t, "%3d", b);
    cell_text_bk(28, 9 + d, t);
  }
  static const char* const kGroups[] = {"S-P-F", "WDCedar", "Hem-Fir", "Hem-Tam", "D Fir-L", "その他"};
  int16_t nail;
  std::memcpy(&nail, sheet_st().sheet->rec + 36, 2);
  wk_kgtai_rec k{};
  // Stays blank unless the record named at offset 36 is found and its group number is 0 to 5, the
  // range of kGroups.
  std::string group = "        ";
  if (wfc_get_entry(WF_WK_KGTAI, nail, k) == WFC_GET_OK) {
    int16_t g;
    std::memcpy(&g, reinterpret_cast<const uint8_t*>(&k) + 14, 2);
    if (g >= 0 && g <= 5) group = sj(kGroups[g]);
  }
  cell_text_bk(1, 16, (std::string(sj("樹種群：")) + group + "  ").c_str());
}

// The form's name decides the display. The two load tables differ only in place and offsets: wlist
// has its count at 34 and numbers from 36, slist has its count at 148 and numbers from 88.
void draw_derived() {
  win_select(5);
  if (is_form("wlist")) draw_loads(2, 34, 36);
  else if (is_form("slist")) draw_loads(7, 148, 88);
  else if (is_form("wk_seino")) draw_seino();
  else if (is_form("clt") && sheet_st().sheet->recsize == static_cast<int32_t>(sizeof(clt_rec)))
    clt_props(sheet_st().sheet->rec);
}

// Also installed as the painter of slot 5, so it must cope with no sheet being open. The fill
// comes first and the items are drawn over the pictures and fixed texts.
int sheet_paint() {
  if (!sheet_st().sheet) return 0;
  const ws_form_rec& f = sheet_st().sheet->form;
  win_select(5);
  const int w = f.width * 8, h = f.height * 16;
  gr_color(46);
  gr_fill_rect(0, 0, w, h);
  gr_color(0);
  gr_rect(1, 1, w - 3, h - 3);
  for (const ws_fixed& p : f.pictures)
    bmp_draw_cell(p.x, p.y, form_path("scr", p.text).c_str(), nullptr, nullptr, 0);
  gr_color(0);
  gr_bkcolor(46);
  for (const ws_fixed& t : f.texts) cell_text_bk(t.x, t.y, t.text.c_str());
  for (int i = 0; i < static_cast<int>(f.items.size()); ++i) {
    draw_label(i);
    draw_value_only(i);
  }
  draw_derived();
  return 0;
}

// Must run after sheet_paint, since the boxes of picture options use the w and h handled while
// painting. The boxes hold item and option indexes, so they belong to this form only.
void build_hits() {
  sheet_st().sheet->hits.clear();
  const auto& items = sheet_st().sheet->form.items;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const ws_item& it = items[static_cast<size_t>(i)];
    // For kind 1 the box covers the label and its value; for the other kinds it covers the label
    // alone.
    add_hit(it.x, it.y, 8 * (label_len(it) + (it.kind == 1 ? it.width : 0)), 1, i, -1);
    if (it.kind == 2 || it.kind == 3) {
      for (int k = 0; k < static_cast<int>(it.options.size()); ++k) {
        const ws_option& o = it.options[static_cast<size_t>(k)];
        if (it.kind == 2) {
          add_hit(o.x, o.y, 8 * static_cast<int>(o.label.size()), 1, i, k);
        } else {
          // The picture hangs from the top of its cell.
          const gr_pt p = cell_pos(o.x, o.y - 1);
          sheet_st().sheet->hits.push_back({p.x, p.y - o.h, p.x + o.w, p.y, i, k});
        }
      }
    } else if (it.kind == 4) {
      add_hit(it.lx, it.ly, it.file == WF_WK_KANA ? 160 : 136, it.rows, i, -2);
    } else if (it.kind >= 5) {
      add_hit(it.lx, it.ly, 136, 1, i, -2);
    }
  }
}

// ---- Editing -----------------------------------------------------------------------------------
void set_current(int i) {
  const int old = sheet_st().sheet->current;
  // Changed before the drawing, because draw_label picks its colours by comparing with current.
  // Both labels are then redrawn, one losing the highlight and one gaining it.
  sheet_st().sheet->current = i;
  win_select(5);
  draw_label(old);
  draw_label(i);
  const ws_item& a = sheet_st().sheet->form.items[static_cast<size_t>(old)];
  const ws_item& b = sheet_st().sheet->form.items[static_cast<size_t>(i)];
  // A one-row list shows by its colour whether it is current, so its value must be redrawn along
  // with the label.
  if (a.kind == 4 && a.rows == 1) draw_value(old);
  if (b.kind == 4 && b.rows == 1) draw_value(i);
}

void step(int by) {
  const int n = static_cast<int>(sheet_st().sheet->form.items.size());
  int i = sheet_st().sheet->current + by;
  // Going forward wraps from the last item to the first; going back stops at the first.
  if (i >= n) i = 0;
  if (i < 0) i = 0;
  set_current(i);
}

// A left press in the form: the region under it. Returns true when it fell on a region.
bool form_click(const win_event_rec& ev) {
  // The first box that contains the point wins, so where boxes overlap the order in which
  // build_hits added them decides.
  for (const hit_rec& h : sheet_st().sheet->hits) {
    if (ev.x < h.x0 || ev.x >= h.x1 || ev.y < h.y0 || ev.y >= h.y1) continue;
    // For a drop-down this is all a click does to the field; the next round of edit_loop_run then
    // opens its list.
    set_current(h.item);
    ws_item& it = sheet_st().sheet->form.items[static_cast<size_t>(h.item)];
    if (h.option >= 0) {
      field_int_set(it, it.options[static_cast<size_t>(h.option)].value);
      mark_changed();
    } else if (h.option == -2 && it.kind == 4) {
      gr_pt cell{};
      cell_from_pos(5, gr_pt{ev.x, ev.y}, &cell);
      const int32_t count = list_count(it), v = field_int(it), rows = it.rows;
      const int line = cell.y - it.ly;
      int32_t nv = v;
      // The first three columns are the two of the arrow and the bar after it. Beyond them a click
      // picks an entry.
      if (cell.x < it.lx + 3) {
        if (rows == 1) {
          if (cell_half_test(5, gr_pt{ev.x, ev.y})) nv = v - 1 < 1 ? 1 : v - 1;
          else nv = v + 1 > count ? count : v + 1;
        } else if (line == 0) {
          // The arrows move the value by a whole page: with 10 rows, 13 goes back to 3. Forward it
          // stops at the last entry, so 13 in a list of 18 becomes 18.
          if (v > rows) nv = v - rows;
        } else if (line == rows - 1) {
          nv = v + rows > count ? count : v + rows;
        }
      } else {
        // Must match the page computed in draw_value_only, or a click would pick another entry
        // than the one shown. With 10 rows, value 13 and the fifth line, it is 10 + 4 + 1 = 15.
        const int32_t page = v >= 1 ? (v - 1) / rows * rows : 0;
        const int32_t number = page + line + 1;
        if (number >= 1 && number <= count) nv = number;
      }
      // In an empty list the steps above can give 0, which must not be stored.
      if (nv >= 1 && nv != v) {
        field_int_set(it, nv);
        mark_changed();
      }
    }
    win_select(5);
    draw_value(h.item);
    return true;
  }
  return false;
}

enum { kGoOn, kEnd };

// A left press or double click: in the form a click, in another window the end of the form
// with the press handed on to the editing loop.
int press(const win_event_rec& ev) {
  if (ev.slot != 5) {
    // The press leaves the form and is handed on: the editing loop replays it (not the event
    // that opened the form).
    g_app.loop_event = ev;
    g_app.replay = true;
    return kEnd;
  }
  // The result is not needed: a press on a blank part of the form just leaves it open.
  form_click(ev);
  return kGoOn;
}

int delete_question() {
  if (mbox_yesno(sj("このリストを削除しますか")) != 1) return kGoOn;
  // The deletion is only a zero in the record's first byte; the form then ends and the record goes
  // back to the caller in that state.
  sheet_st().sheet->rec[0] = 0;
  mark_changed();
  return kEnd;
}

int edit_typed(ws_item& it, win_event_rec& ev) {
  char before[256], text[256];
  // The text as shown before editing is kept, so that a field left as it was is not written back.
  sheet_value(0, sheet_st().sheet->current, before);
  std::memcpy(text, before, sizeof text);
  int code;
  if (it.kind == 0) {
    char buf[256] = {};
    std::memcpy(buf, before, sizeof buf);
    // Trailing blanks of a text are not part of it.
    for (size_t n = std::strlen(buf); n > 0 && buf[n - 1] == ' '; --n) buf[n - 1] = '\0';
    char kept[256];
    std::memcpy(kept, buf, sizeof kept);
    const int left = kanji_input(5, it.width, buf);
    // An unchanged text keeps its bytes; a new one is padded with blanks as typed fields are,
    // and an emptied one leaves its field empty (zeros).
    if (std::strcmp(buf, kept) != 0) plat_snprintf(text, sizeof text, "%-*s", buf[0] ? it.width : 0, buf);
    // OK counts as Return; the dialog left without it (Esc, its close box, a right click)
    // leaves the form, as Esc does in a typed field: a form of text fields alone ends so.
    code = left ? WIN_KEY_ESC : WIN_KEY_ENTER;
    // The dialog gives no window event, so an empty one is stored as the last event and no older
    // press can be taken for it.
    ev = win_event_rec{};
  } else {
    code = field_input(it.x + label_len(it), it.y, text, it.width, 1, 0, &ev, it.type);
  }
  // The change is marked only when sheet_value accepts the text. A refused text leaves the record
  // alone, and draw_value below puts the stored value back on the screen.
  if (std::strcmp(text, before) != 0 && sheet_value(1, sheet_st().sheet->current, text) == 0) mark_changed();
  win_select(5);
  draw_value(sheet_st().sheet->current);
  sheet_st().last = ev;
  // code carries either a key or a window event, so both sets of constants appear in one switch.
  switch (code) {
    case WIN_KEY_ENTER: case WIN_KEY_DOWN: mark_changed(); step(1); return kGoOn;
    case WIN_KEY_UP: mark_changed(); step(-1); return kGoOn;
    case WIN_EV_LDOWN: case WIN_EV_DBLCLK: return press(ev);
    case WIN_EV_RDOWN: case WIN_KEY_ESC: return kEnd;
    default: return kGoOn;
  }
}

int edit_popup(ws_item& it) {
  int16_t sel = static_cast<int16_t>(field_int(it));
  const int32_t count = list_count(it);
  int code;
  if (it.kind == 5) {
    // Nine zero bytes, one empty name, so that combo_popup gets a valid pointer even for an empty
    // list.
    const std::vector<char> none(9, 0);
    const char* names = it.list >= 0 && count > 0 ? sheet_st().sheet->names[static_cast<size_t>(it.list)].data() : none.data();
    code = combo_popup(5, it.lx, it.ly, names, count, &sel);
  } else {
    code = list_popup(5, it.lx, it.ly, nullptr, count, &sel, it.file, sheet_st().sheet->form.width);
  }
  // Compared with the field and not with the return code, so a choice is stored however the popup
  // ended.
  if (sel != field_int(it)) {
    field_int_set(it, sel);
    mark_changed();
  }
  win_select(5);
  draw_value(sheet_st().sheet->current);
  if (code == WIN_EV_KEY) {
    step(1);
    return kGoOn;
  }
  if (code == POPUP_ESCAPED) {
    // Esc closes the list alone; the field waits with it closed (a second Esc leaves the form).
    sheet_st().sheet->list_closed = sheet_st().sheet->current;
    return kGoOn;
  }
  if (code == WIN_EV_RUP || code == 99) return kEnd;
  if (code == WIN_EV_LDOWN) {
    // The press that ended the popup, as the window layer last saw it.
    const plat_msg& m = win_last_message();
    win_event_rec ev{};
    ev.code = WIN_EV_LDOWN;
    ev.slot = win_slot_of(m.hwnd);
    ev.x = static_cast<int16_t>(m.lparam & 0xFFFF);
    // The message counts y from the top while events count it from the bottom: in a window 320
    // high, a message y of 0 becomes 319. The slot is checked first because it indexes win_slots.
    if (ev.slot >= 0 && ev.slot < WIN_SLOTS)
      ev.y = static_cast<int16_t>(win_slots[ev.slot].height - static_cast<int16_t>((m.lparam >> 16) & 0xFFFF) - 1);
    sheet_st().last = ev;
    return press(ev);
  }
  return kGoOn;
}

// A drop-down field whose list Esc closed: Esc now leaves the form, Enter and Down go to the
// next field, Up to the one before, Space opens the list again, a press acts as it does on any
// field.
int edit_closed_list() {
  win_event_rec ev{};
  const intptr_t code = win_wait_event(&ev);
  sheet_st().last = ev;
  if (code == WIN_EV_KEY) {
    if (ev.key == WIN_KEY_ESC) {
      win_drop_escape_echo();
      return kEnd;
    }
    if (ev.key == WIN_KEY_ENTER || ev.key == WIN_KEY_DOWN || ev.key == WIN_KEY_UP) {
      sheet_st().sheet->list_closed = -1;
      step(ev.key == WIN_KEY_UP ? -1 : 1);
    } else if (ev.key == ' ') {
      // Clearing the mark is enough to open the list, since the next round of edit_loop_run then
      // calls edit_popup. Other keys leave the list closed.
      sheet_st().sheet->list_closed = -1;
    }
    return kGoOn;
  }
  if (code == WIN_EV_RUP) return kEnd;
  if (code == WIN_EV_LDOWN || code == WIN_EV_DBLCLK) {
    sheet_st().sheet->list_closed = -1;
    return press(ev);
  }
  if (code == WIN_EV_PAINT) {
    // Slots are repainted in rising order, the form in slot 5 and the chooser in slot 7 among
    // them.
    for (int s = 0; s <= 7; ++s) win_repaint(s);
  }
  return kGoOn;
}

int edit_choice(ws_item& it) {
  win_event_rec ev{};
  const intptr_t code = win_wait_event(&ev);
  sheet_st().last = ev;
  if (code == WIN_EV_KEY) {
    if (ev.key == WIN_KEY_ENTER) {
      mark_changed();
      step(1);
      return kGoOn;
    }
    if (ev.key == WIN_KEY_DELETE) return delete_question();
    if (ev.key == WIN_KEY_ESC) {
      win_drop_escape_echo();
      return kEnd;
    }
    const bool list = it.kind == 4;
    if (list && (ev.key == WIN_KEY_UP || ev.key == WIN_KEY_DOWN)) {
      const int32_t v = field_int(it), count = list_count(it);
      // The new number is held between 1 and count. For an empty list it ends up as 1, and the
      // test of count below keeps that from being stored.
      int32_t nv = ev.key == WIN_KEY_UP ? v - 1 : v + 1;
      if (nv > count) nv = count;
      if (nv < 1) nv = 1;
      if (nv != v && count > 0) {
        field_int_set(it, nv);
        mark_changed();
        draw_value(sheet_st().sheet->current);
      }
      return kGoOn;
    }
    if (!list && ev.key >= WIN_KEY_LEFT && ev.key <= WIN_KEY_DOWN) {
      int chosen = -1;
      for (size_t k = 0; k < it.options.size(); ++k)
        if (it.options[k].value == field_int(it)) chosen = static_cast<int>(k);
      // When the stored value matches no option there is no place to move from, so the arrow keys
      // do nothing until an option is clicked.
      if (chosen < 0) return kGoOn;
      const ws_option& o = it.options[static_cast<size_t>(chosen)];
      const int to = ev.key == WIN_KEY_UP ? o.up : ev.key == WIN_KEY_DOWN ? o.down
                   : ev.key == WIN_KEY_LEFT ? o.left : o.right;
      // Each option names its four neighbours by index; an index outside the options means there
      // is no move that way.
      if (to >= 0 && to < static_cast<int>(it.options.size())) {
        field_int_set(it, it.options[static_cast<size_t>(to)].value);
        mark_changed();
        draw_value(sheet_st().sheet->current);
      }
    }
    return kGoOn;
  }
  if (code == WIN_EV_RUP) return kEnd;
  if (code == WIN_EV_LDOWN || code == WIN_EV_DBLCLK) return press(ev);
  if (code == WIN_EV_PAINT) {
    for (int s = 0; s <= 7; ++s) win_repaint(s);
  }
  return kGoOn;
}

int edit_loop_run() {
  const int n = static_cast<int>(sheet_st().sheet->form.items.size());
  for (;;) {
    int r;
    // A form without items has nothing to edit and only waits to be closed, by Esc, a right click
    // or a press in another window.
    if (n == 0) {
      win_event_rec ev{};
      const intptr_t code = win_wait_event(&ev);
      sheet_st().last = ev;
      if (code == WIN_EV_RUP) return 0;
      if (code == WIN_EV_KEY && ev.key == WIN_KEY_ESC) {
        win_drop_escape_echo();
        return 0;
      }
      if ((code == WIN_EV_LDOWN || code == WIN_EV_DBLCLK) && ev.slot != 5) {
        g_app.replay = true;
        return 0;
      }
      continue;
    }
    win_select(5);
    draw_label(sheet_st().sheet->current);
    // Fetched anew in each round, as the editors move current.
    ws_item& it = sheet_st().sheet->form.items[static_cast<size_t>(sheet_st().sheet->current)];
    if (it.kind <= 1) {
      win_event_rec ev{};
      r = edit_typed(it, ev);
    } else if (it.kind >= 5) {
      r = sheet_st().sheet->list_closed == sheet_st().sheet->current ? edit_closed_list() : edit_popup(it);
    } else {
      r = edit_choice(it);
    }
    // On these two forms the derived part is redrawn after every edit, since draw_value triggers
    // it only for wlist and slist.
    if (is_form("wk_seino") || is_form("clt")) draw_derived();
    if (r == kEnd) return 0;
  }
}

}  // namespace

const ws_form_rec* sheet_active() { return sheet_st().sheet ? &sheet_st().sheet->form : nullptr; }
// Kept outside the sheet so that it can still be read after sheet_form has returned, as pic_select
// does to handle the press that ended the form.
const win_event_rec& sheet_last_event() { return sheet_st().last; }

// Mode 0 writes the stored value into text, which must hold 256 bytes; another mode stores text
// into the record. -1 means no sheet is open or the text was refused.
int sheet_value(int mode, int item, char* text) {
  if (!sheet_st().sheet) return -1;
  const ws_form_rec& f = sheet_st().sheet->form;
  if (is_form("ftkyopi") && item == 14 && item < static_cast<int>(f.items.size()) &&
      f.items[14].type == 'b') {
    // Shown as ten times the stored value.
    const ws_item& it = f.items[14];
    uint8_t* p = sheet_st().sheet->rec + it.offset;
    if (mode == 0) {
      plat_snprintf(text, 256, "%*d", it.width, *p * 10);
      return 0;
    }
    // The limits apply to the number as typed, before the division by ten. A typed 125 is stored
    // as 12 and shown again as 120.
    const double v = std::strtod(text, nullptr);
    if (!std::isfinite(v) || v < it.minimum || v > it.maximum) return -1;
    *p = static_cast<uint8_t>(static_cast<int64_t>(v) / 10);
    return 0;
  }
  return sheet_value_of(f, sheet_st().sheet->rec, mode, item, text);
}

namespace {

// The last parse of each sheet form: a form opened again (at every entry of its list) with
// the same text and record size takes it instead of being read again.
struct parsed_form {
  std::string text;
  int32_t recsize = 0;
  std::string err;
  ws_form_rec form;
};

// The error is kept with the form, so a faulty form gives the same message again without a new
// parse. out is a copy, so the path and picture sizes set on it later do not reach the kept form.
std::string parse_kept(const std::string& text, const char* name, int32_t recsize, ws_form_rec& out) {
  static std::map<std::string, parsed_form> kept;
  parsed_form& k = kept[name ? name : ""];
  if (k.text.empty() || k.text != text || k.recsize != recsize) {
    k.err = ws_parse(text, name, recsize, k.form);
    k.text = text;
    k.recsize = recsize;
  }
  out = k.form;
  return k.err;
}

}  // namespace

// Returns -1 when the form cannot be loaded, parsed or given its lists, in each case before the
// window opens. Once the form has been shown the result is 0, however the user left it.
int sheet_form(int mode, const char* name, void* record, int32_t recsize) {
  std::string path, text;
  if (!form_load("wsr", std::string(name ? name : "") + ".ws", "", path, text)) return -1;
  sheet_state st;
  const std::string err = parse_kept(text, name, recsize, st.form);
  if (!err.empty()) {
    mbox_warn((path + ": " + err).c_str());
    return -1;
  }
  st.form.path = path;
  st.rec = static_cast<uint8_t*>(record);
  st.recsize = recsize;
  // Name lists of the list items, one per file.
  for (const ws_item& it : st.form.items) {
    // Items that share a list load it once. This relies on list numbers being given in order of
    // first use, since push_back must place each list at the index its items hold.
    if (it.kind < 4 || it.list < static_cast<int>(st.names.size())) continue;
    int32_t count = it.file >= 0 ? wfc_rcnt(it.file) : 0;
    // For this file the last entry is left out of the list.
    if (it.file == WF_WKAI && count > 0) --count;
    if (count > kMaxNames) count = kMaxNames;
    if (count < 0) count = 0;
    std::vector<char> names;
    try {
      // At least one entry is allocated, so the buffer is never empty.
      names.assign(static_cast<size_t>(count > 0 ? count : 1) * 9, 0);
    } catch (const std::bad_alloc&) {
      trace_msg("tp4 nam iimalloc error\n");
      return -1;
    }
    if (count > 0) wfc_namelist(it.file, reinterpret_cast<char(*)[9]>(names.data()), count);
    st.names.push_back(std::move(names));
    st.counts.push_back(count);
  }
  // Set at every opening in either mode, but before the defaults of mode 0 are applied. The item
  // must exist and its two bytes must lie within the record.
  if (st.form.name == "ki_wl" && st.form.items.size() > 24 &&
      st.form.items[24].offset + 2 <= recsize) {
    const int16_t one = 1;
    std::memcpy(st.rec + st.form.items[24].offset, &one, 2);
  }
  if (mode == 0) sheet_defaults(st.form, st.rec);

  // The sheet that was current is kept and put back at the end. The new one must be set before the
  // painter is installed, because all drawing goes through sheet_st().
  sheet_state* outer = sheet_st().sheet;
  sheet_st().sheet = &st;
  win_open(5, -1, -1, static_cast<int16_t>(st.form.width * 8),
           static_cast<int16_t>(st.form.height * 16), 5, "Input Window");
  slot_painter_set(5, sheet_paint);
  sheet_paint();
  build_hits();
  edit_loop_run();
  // The painter is removed before the window closes and before st goes out of scope, so no repaint
  // can reach a sheet that has ended.
  slot_painter_set(5, nullptr);
  win_close(5);
  sheet_st().sheet = outer;
  return 0;
}
