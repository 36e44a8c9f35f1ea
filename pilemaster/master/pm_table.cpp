/*
 * Runs the value and list sheets of the masters: draw the fields, edit the current one, let the
 * screen's callback store it, redraw it from the rewritten text and move on by the editor's code.
 * Both loops share one state with the callback slots and the running list sheet; tbl_list_page
 * draws from it, so a click callback can turn the page. The second half gives the callbacks their
 * steps: read the text as a number, check it against a limit, convert it by ks_in_si and print the
 * stored value back through a checked format.
 */
#include "pilemaster/master/pm_table.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/recfile/records/limits.h"
#include "pilemaster/master/pm_fields.h"
#include "pilemaster/screen/pm_form.h"
#include "pilemaster/screen/tw_widgets.h"
#include "pilemaster/screen/xw_screen.h"
#include "platform/plat_text.h"

int ks_in_si = 0;

namespace {

// The engine's state: the callback slots and the running list sheet.
struct tbl_state {
  tbl_field_cb field = nullptr;
  tbl_list_cb list = nullptr;
  tbl_enter_cb enter = nullptr;
  tbl_click_cb click = nullptr;
  tbl_sheet sheet{};
  tbl_column* columns = nullptr;
};
tbl_state& st() {
  static tbl_state s;
  return s;
}

}  // namespace

void tbl_reset() { st() = tbl_state{}; }

namespace {

bool is_text(const char* fmt) { return std::strncmp(fmt, "%s", 2) == 0; }

void colours(int fg, int bg) {
  tw_set_fg(fg);
  tw_set_bg(bg);
}

// Draws a text bounded by its field's width at cell (col, row).
void draw_at(int col, int row, const char* text, int width) {
  // The text need not have a NUL within width: strnlen stops at whichever comes first, so a full
  // field is drawn without running on.
  tw_text(0, 8 * col, 16 * row, std::string_view(text, strnlen(text, static_cast<size_t>(width))));
}

int edit(const char* fmt, int x, int y, int width, int fg, int bg, int* ex, int* ey, int* ewin, char* text,
         size_t room) {
  if (is_text(fmt)) return fld_input_kanji(x, y, width, fg, bg, ex, ey, ewin, text, room);
  return fld_input(x, y, width, fg, bg, ex, ey, ewin, text, room);
}

bool ends_sheet(int code) { return code == KEY_ESC || code == KEY_F10 || code == 5 || code == -5; }

}  // namespace

int tbl_set_field_cb(tbl_field_cb cb) {
  // The value and list slots exclude each other: setting one clears the other, so a callback of
  // the other kind is not left behind for the next sheet.
  st().field = cb;
  st().list = nullptr;
  return 0;
}

int tbl_set_field_cb(tbl_list_cb cb) {
  st().list = cb;
  st().field = nullptr;
  return 0;
}

int tbl_set_field_cb(std::nullptr_t) {
  st().field = nullptr;
  st().list = nullptr;
  return 0;
}

int tbl_set_enter_cb(tbl_enter_cb cb) {
  st().enter = cb;
  return 0;
}

int tbl_set_click_cb(tbl_click_cb cb) {
  st().click = cb;
  return 0;
}

int tbl_run(const tbl_sheet& s, tbl_field* f) {
  tw_select(s.window);
  if (!f || s.count <= 0) return s.window;
  for (int i = 0; i < s.count; ++i) {
    colours(s.label_fg, s.label_bg);
    if (f[i].label[0]) draw_at(f[i].label_col, f[i].label_row, f[i].label, sizeof f[i].label);
    colours(s.value_fg, s.value_bg);
    draw_at(f[i].col, f[i].row, f[i].text, f[i].width);
  }
  int cur = 0;
  for (;;) {
    tbl_field& c = f[cur];
    // A nonzero return asks for the field to be drawn again before it is edited.
    if (st().enter && st().enter(cur, &c)) {
      colours(s.value_fg, s.value_bg);
      draw_at(c.col, c.row, c.text, c.width);
    }
    int x = -1, y = -1, win = s.window;
    const int code = edit(c.fmt, 8 * c.col, 16 * c.row, c.width, s.value_fg, s.value_bg, &x, &y, &win, c.text,
                          sizeof c.text);
    // The callback runs before the window test below, so an entry ended by an event in another
    // window is still stored and redrawn.
    if (st().field) st().field(cur, &c);
    tw_select(s.window);
    colours(s.value_fg, s.value_bg);
    draw_at(c.col, c.row, c.text, c.width);
    if (win != s.window) return win;
    if (code == KEY_ENTER || code == KEY_DOWN) {
      // A link outside the fields wraps: with count 5, next 5 goes to field 0 and, in the branch
      // below, prev -1 goes to field 4.
      cur = c.next >= s.count || c.next < 0 ? 0 : c.next;
    } else if (code == KEY_UP) {
      cur = c.prev >= s.count || c.prev < 0 ? s.count - 1 : c.prev;
    } else if (code == 3) {
      // Text with its baseline at 16r fills the 16 pixels above it, hence row + 1 below: y = 40
      // gives row 2 and hits a field of row 3, whose baseline is 48. The right bound is inclusive,
      // one cell past the text.
      const int column = x / 8, row = y / 16;
      for (int i = 0; i < s.count; ++i)
        if (f[i].row == row + 1 && f[i].col <= column && column <= f[i].col + f[i].width) cur = i;
    } else if (ends_sheet(code)) {
      return s.window;
    }
  }
}

int tbl_list_page(int first) {
  const tbl_sheet& s = st().sheet;
  tbl_column* cols = st().columns;
  tw_select(s.window);
  colours(s.value_fg, s.value_bg);
  for (int i = 0; cols && i < s.rows; ++i) {
    const int j = first + i;
    for (int c = 0; c < s.count; ++c) {
      const tbl_column& col = cols[c];
      // Lines past the data are overwritten with blanks, so that text of an earlier page does not
      // stay on the screen.
      if (j >= 0 && j < s.lines && j < TBL_LINES_MAX)
        draw_at(col.col, col.row + i, col.cells[j], col.width);
      else
        tw_text(0, 8 * col.col, 16 * (col.row + i), std::string(static_cast<size_t>(col.width > 0 ? col.width : 0), ' '));
    }
  }
  xw_flush();
  return 0;
}

int tbl_list_run(const tbl_sheet& sheet, tbl_column* cols) {
  tbl_state& t = st();
  // The sheet is copied but the columns are only pointed to, so the caller's array must live as
  // long as tbl_list_page may be called.
  t.sheet = sheet;
  t.columns = cols;
  const tbl_sheet& s = t.sheet;
  tw_select(s.window);
  colours(s.label_fg, s.label_bg);
  for (int c = 0; cols && c < s.count; ++c)
    if (cols[c].label[0]) draw_at(cols[c].label_col, cols[c].label_row, cols[c].label, sizeof cols[c].label);
  const int lines = s.lines < TBL_LINES_MAX ? s.lines : TBL_LINES_MAX;
  if (!cols || s.count <= 0 || lines <= 0) return 0;
  int column = 0, line = 0, first = 0;
  tbl_list_page(first);
  for (;;) {
    tbl_column& c = cols[column];
    const int j = first + line;
    int x = -1, y = -1, win = s.window;
    const int code = edit(c.fmt, 8 * c.col, 16 * (c.row + line), c.width, s.value_fg, s.value_bg, &x, &y, &win,
                          c.cells[j], sizeof c.cells[j]);
    if (win != s.window) return win;
    if (t.list) t.list(column, j, &c);
    tw_select(s.window);
    colours(s.value_fg, s.value_bg);
    draw_at(c.col, c.row + line, c.cells[j], c.width);
    const auto exists = [&](int l) { return l >= 0 && l < s.rows && first + l < lines; };
    if (code == KEY_ENTER) {
      if (column + 1 < s.count) {
        ++column;
      } else if (exists(line + 1)) {
        column = 0;
        ++line;
      }
    } else if (code == KEY_UP) {
      if (line > 0) --line;
    } else if (code == KEY_DOWN) {
      if (exists(line + 1)) ++line;
    } else if (code == 3) {
      if (t.click && t.click(&x, &first)) {
        while (line > 0 && first + line >= lines) --line;
        continue;
      }
      const int cell = x / 8, l = y / 16 + 1 - cols[0].row;
      if (l >= 0 && l < s.rows)
        for (int k = 0; k < s.count; ++k)
          if (cols[k].col <= cell && cell <= cols[k].col + cols[k].width && first + l < lines) {
            column = k;
            line = l;
          }
    } else if (ends_sheet(code)) {
      return s.window;
    }
  }
}

int btn_draw(int pressed, int x, int y, const char* text) {
  colours(40, pressed ? 156 : 149);
  const std::string_view t = text ? text : "";
  tw_text(0, x, y, t);
  const int l = static_cast<int>(t.size());
  // The first path runs up the left edge and along the top, the second down the right edge and
  // back along the bottom; swapping their colours turns raised into sunk. Four bytes at x = 100, y
  // = 50 give a frame from 99 to 132 and from 35 to 51.
  const int ax[3] = {x - 1, x - 1, x + 8 * l}, ay[3] = {y + 1, y - 15, y - 15};
  const int bx[3] = {x + 8 * l, x + 8 * l, x - 1}, by[3] = {y - 15, y + 1, y + 1};
  tw_set_fg(pressed ? 40 : 0);
  xw_lines(0, 3, ax, ay);
  tw_set_fg(pressed ? 0 : 40);
  xw_lines(0, 3, bx, by);
  return 0;
}

// ---- units and the callback's steps ----------------------------------------------------------

double pm_unit_show(pm_unit u) {
  switch (u) {
    case pm_unit::stress: return KOBU_KGF_CM2;
    case pm_unit::force: return KOBU_GRAVITY;
    case pm_unit::young: return KOBU_TF_CM2;
    default: return 1.0;
  }
}

double pm_unit_store(pm_unit u) { return 1.0 / pm_unit_show(u); }

double pm_shown(float stored, pm_unit u, int si) {
  if (!si || u == pm_unit::none) return stored;
  return static_cast<double>(static_cast<long double>(stored) * static_cast<long double>(pm_unit_show(u)));
}

float pm_stored(double typed, pm_unit u, int si) {
  const float t = static_cast<float>(typed);
  if (!si || u == pm_unit::none) return t;
  return static_cast<float>(static_cast<long double>(t) * static_cast<long double>(pm_unit_store(u)));
}

int tbl_text_int(const char* text) { return text ? std::atoi(text) : 0; }

double tbl_text_double(const char* text) { return text ? std::strtod(text, nullptr) : 0.0; }

namespace {

// The conversion of a format with one conversion: 'f' (e, f, g), 'd' (d, i) or 0 for any other
// or more than one, so that a value is never printed through a format of another type.
char fmt_kind(const char* fmt) {
  char kind = 0;
  for (const char* p = fmt; *p; ++p) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      ++p;
      continue;
    }
    if (kind) return 0;
    ++p;
    while (*p && std::strchr("-+ #0123456789.", *p)) ++p;
    // strchr also finds the terminating NUL, so without this test a fmt ending in "%5" would pass
    // as 'f'.
    if (!*p) return 0;
    // Length modifiers and * are not skipped above, so "%ld" and "%*d" give 0: they would take
    // arguments of another type or number.
    kind = std::strchr("eEfFgG", *p) ? 'f' : std::strchr("di", *p) ? 'd' : 0;
    if (!kind) return 0;
  }
  return kind;
}

}  // namespace

void tbl_show_number(char* text, size_t room, const char* fmt, double value) {
  if (fmt_kind(fmt) == 'f')
    plat_snprintf(text, room, fmt, value);
  else
    plat_snprintf(text, room, "%s", "?");
}

void tbl_show_float(char* text, size_t room, const char* fmt, float stored, pm_unit u) {
  tbl_show_number(text, room, fmt, pm_shown(stored, u, ks_in_si));
}

void tbl_show_int(char* text, size_t room, const char* fmt, int value) {
  if (fmt_kind(fmt) == 'd')
    plat_snprintf(text, room, fmt, value);
  else
    plat_snprintf(text, room, "%s", "?");
}

int tbl_store_float(tbl_field& f, float& stored, double limit, pm_unit u) {
  const double v = tbl_text_double(f.text);
  // The negated range also refuses NaN, which strtod reads from "nan". The limit applies to the
  // number as typed, in the unit shown, before any conversion.
  const bool refused = !(v >= 0.0 && v <= limit);
  if (!refused) stored = pm_stored(v, u, ks_in_si);
  tbl_show_float(f.text, sizeof f.text, f.fmt, stored, u);
  return refused ? 1 : 0;
}

int tbl_store_code(char* text, size_t room, const char* fmt, int8_t& stored, int limit) {
  const int v = tbl_text_int(text);
  // limit may be at most 127, so that an accepted value fits the signed byte.
  const bool refused = v < 0 || v > limit;
  if (!refused) stored = static_cast<int8_t>(v);
  tbl_show_int(text, room, fmt, stored);
  return refused ? 1 : 0;
}

int tbl_store_text(const char* text, char* field, size_t width) {
  const size_t n = text ? strnlen(text, width) : 0;
  // The test keeps a null text away from memcpy; the field then becomes all NUL.
  if (n) std::memcpy(field, text, n);
  std::memset(field + n, 0, width - n);
  return 0;
}
