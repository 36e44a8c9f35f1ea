/*
 * Edits fixed-width character fields in place on a character-cell screen and formats numbers for
 * them. One loop, edit(), serves the number and the plain text editor: it takes translated keys
 * from next_key(), changes the caller's bytes, redraws, and returns an FE_ code saying how the
 * user left. With a format, leaving by a key sends the field through fe_redraw(), nf_field() and
 * nf_fixed(), so the text is read as a number and written back aligned. Cursor and format modes
 * live in one shared state that each edit resets. The remaining functions read single keys, mark
 * cells, trim strings and draw blank-separated text runs.
 */
#include "pilemaster/periphery/fe_edit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "pilemaster/screen/pm_form.h"
#include "pilemaster/screen/xw_screen.h"

namespace {

// Buffers of 100 bytes rely on this limit to keep room for a terminating zero; edit(), fe_redraw()
// and nf_field() refuse anything longer.
constexpr int kFieldMax = 99;   // bytes of a field
constexpr int kStartCopy = 128;
constexpr int kWork = 512;      // the formatter's work buffer
// The digits are taken from "%f" text, which carries six decimals.
constexpr int kDecimalsMax = 6;
// Fills every cell of a number that does not fit its width.
constexpr unsigned char kNoFit = 0xA5;

// The editors' state: one set for all of them.
struct fe_state {
  // Index of the current cell, counted from 0 within the field; back at 0 whenever an editor
  // returns.
  int cursor = 0;
  bool int_mode = false, fix_mode = false;
};
// Because this is shared, an edit must finish before another starts, and calling fe_parse_format()
// changes the modes a running edit sees.
fe_state g_fe;

int cell_x(int column) { return 8 * column; }
// Cells are 8 wide and 16 high; row 0 gives y = 16 and row 1 gives 32.
int cell_y(int row) { return 16 * row + 16; }

// A parsed format: kind 'F' or 'I' (0 otherwise), grouping, width, decimals.
struct format_spec {
  char kind = 0;
  bool grouping = false;
  int width = 0, decimals = 0;
};

format_spec parse(const char* f) {
  format_spec s;
  if (!f || (f[0] != 'F' && f[0] != 'I')) return s;
  s.kind = f[0];
  const char* p = f + 1;
  if (*p == 'k') s.grouping = true, ++p;
  while (std::isdigit(static_cast<unsigned char>(*p))) s.width = std::min(s.width * 10 + (*p++ - '0'), 10000);
  if (s.kind == 'F' && *p == '.') {
    ++p;
    while (std::isdigit(static_cast<unsigned char>(*p))) s.decimals = std::min(s.decimals * 10 + (*p++ - '0'), 10000);
  }
  return s;
}

// The field (n bytes) drawn in the current text colours.
void draw_field(int column, int row, const char* field, int n) {
  char buf[kFieldMax + 1] = {};
  std::memcpy(buf, field, static_cast<size_t>(n));
  xw_text_image(0, cell_x(column), cell_y(row), std::string_view(buf, strnlen(buf, static_cast<size_t>(n))));
}

void normal_colours(int fg, int bg) {
  xw_set_text_fg(fg);
  xw_set_text_bg(bg);
}

// The cursor cell redrawn in the normal colours.
void plain_cell(int column, int row, const char* field, int position, int fg, int bg) {
  normal_colours(fg, bg);
  char c[2] = {field[position] ? field[position] : ' ', 0};
  xw_text_image(0, cell_x(column + position), cell_y(row), c);
}

bool letter(uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }

// The next event for an editor: a button press (FE_BUTTON), a key that ends (FE_OTHER_KEY), or
// a key to act on (-100), with its code and byte.
constexpr int kKey = -100;
// Blocks until something usable arrives. Code and byte come back already translated by
// fe_key_prepare(), and they mean something only when the result is kKey.
int next_key(uint16_t& code, uint8_t& byte) {
  for (;;) {
    uint8_t key = 0;
    int x = 0, y = 0;
    const int ev = ev_wait(&key, &x, &y);
    if (ev == XW_LEFT || ev == XW_MIDDLE || ev == XW_RIGHT) return FE_BUTTON;
    if (ev != XW_KEY) continue;  // motion and releases
    code = xw().last_key;
    byte = key;
    switch (fe_key_prepare(code, byte)) {
      case fe_key_class::ignored: continue;
      case fe_key_class::ends: return FE_OTHER_KEY;
      case fe_key_class::typed: return kKey;
    }
  }
}

int exit_of(uint16_t code) {
  switch (code) {
    case FE_K_RETURN: return FE_RETURN;
    case FE_K_DOWN: return FE_DOWN;
    case FE_K_UP: return FE_UP;
    default: return FE_ESCAPE;
  }
}

// Works directly on the caller's n bytes, so changes remain in the field even after Escape. The
// result is an FE_ code; a bad length or null field gives FE_ESCAPE with nothing drawn.
int edit(int column, int row, int n, char* field, int fg, int bg, const char* format, bool text_only) {
  if (n < 1 || n > kFieldMax || !field) return FE_ESCAPE;
  fe_state& s = g_fe;
  // Cleared here because fe_parse_format() runs only for a formatted field; otherwise the modes of
  // the previous edit would still apply.
  s.int_mode = s.fix_mode = false;
  const bool formatted = !text_only && format && format[0];
  int idig = 0, dec = 0;
  if (formatted) fe_parse_format(format, &idig, &dec);
  const bool letters_ok = !formatted || format[0] == 'E';
  s.cursor = 0;
  normal_colours(fg, bg);
  char start[kStartCopy] = {};
  // Kept only to tell whether the field was changed, not to restore it.
  std::memcpy(start, field, static_cast<size_t>(n));
  // One past the furthest cell typed since the edit began or last wrapped; cells from here on hold
  // older text.
  int max = 0;
  fe_cursor(column, row, field, s.cursor, fg, bg);
  // The end of a call: reformatted with the format, cursor at the first cell.
  auto finish = [&](int result) {
    fe_redraw(column, row, formatted, field, n, format);
    s.cursor = 0;
    return result;
  };
  for (;;) {
    uint16_t code = 0;
    uint8_t byte = 0;
    const int got = next_key(code, byte);
    // A button press leaves the typed text as it stands, without reformatting; only the cursor
    // cell is put back to normal colours.
    if (got == FE_BUTTON) {
      plain_cell(column, row, field, s.cursor, fg, bg);
      xw_flush();
      s.cursor = 0;
      return FE_BUTTON;
    }
    if (got == FE_OTHER_KEY) return finish(FE_OTHER_KEY);
    // Codes from 0xFF00 up are control keys, apart from the point code, which fe_key_prepare()
    // sets together with the byte '.'.
    const bool typed = code == FE_K_POINT || code < 0xFF00;
    if (typed && !text_only) {
      if (!letters_ok && letter(byte)) continue;
      // An integer has no point, so it acts as a blank, which further down clears the rest of the
      // field.
      if (formatted && s.int_mode && byte == '.') byte = ' ';
      // A point right after a point is dropped. This lets the user type the point even when the
      // editor has just inserted it.
      if (formatted && s.fix_mode && byte == '.' && s.cursor > 0 && field[s.cursor - 1] == '.') continue;
    }
    // fe_cursor() left the colours exchanged, so they must be reset before the field is drawn
    // again.
    normal_colours(fg, bg);
    draw_field(column, row, field, n);
    plain_cell(column, row, field, s.cursor, fg, bg);
    int result = -1000;
    switch (code) {
      case FE_K_BACKSPACE:
        if (s.cursor == 0) {
          result = FE_HOME;
          break;
        }
        // With n = 8 and the cursor at 3, cells 3 to 7 move to 2 to 6 and cell 7 becomes blank.
        std::memmove(field + s.cursor - 1, field + s.cursor, static_cast<size_t>(n - s.cursor));
        field[n - 1] = ' ';
        --s.cursor;
        draw_field(column, row, field, n);
        fe_cursor(column, row, field, s.cursor, fg, bg);
        continue;
      // With a format the blanked field is then reformatted as zero, since blanks read as 0: F8.2
      // leaves "    0.00".
      case FE_K_CLEAR:
        std::memset(field, ' ', static_cast<size_t>(n));
        [[fallthrough]];
      case FE_K_HOME:
        s.cursor = 0;
        draw_field(column, row, field, n);
        fe_cursor(column, row, field, s.cursor, fg, bg);
        result = FE_HOME;
        break;
      case FE_K_RETURN:
      case FE_K_DOWN:
      case FE_K_UP:
        // In a changed field only the part up to max counts. With F6.2, typing 7 over "123.45"
        // gives "723.45"; blanking from cell 1 leaves "7", which is then formatted as "  7.00". An
        // unchanged field skips this and keeps its whole value.
        if (formatted && std::memcmp(field, start, static_cast<size_t>(n)) != 0)
          std::memset(field + max, ' ', static_cast<size_t>(n - max));
        result = exit_of(code);
        break;
      case FE_K_ESCAPE: result = FE_ESCAPE; break;
      case FE_K_LEFT:
        if (s.cursor == 0) {
          result = FE_LEFT;
          break;
        }
        --s.cursor;
        fe_cursor(column, row, field, s.cursor, fg, bg);
        continue;
      case FE_K_RIGHT:
        if (s.cursor == n - 1) {
          result = FE_RIGHT;
          break;
        }
        ++s.cursor;
        fe_cursor(column, row, field, s.cursor, fg, bg);
        continue;
      case FE_K_DELETE:
        std::memmove(field + s.cursor, field + s.cursor + 1, static_cast<size_t>(n - s.cursor - 1));
        field[n - 1] = ' ';
        draw_field(column, row, field, n);
        fe_cursor(column, row, field, s.cursor, fg, bg);
        continue;
      default: break;
    }
    if (result != -1000) return finish(result);
    if (!typed) continue;  // another navigation code: nothing to do
    // A typed character.
    bool stored = false;
    if (formatted) {
      // A blank wipes everything from the cursor to the end, so old digits cannot trail behind the
      // new number.
      if (byte == ' ') std::memset(field + s.cursor, ' ', static_cast<size_t>(n - s.cursor));
      if (byte == '.' && dec > 0 && idig >= 1 && idig < n && s.cursor <= idig) {
        // The number aligned on its point: the typed part before the point right-aligned to
        // the point's cell, the decimals zero.
        char aligned[kFieldMax];
        // For F8.2, idig is 5 and dec is 2. Typing "12" and then a point moves the digits to cells
        // 3 and 4 and sets the cursor to 5; the common store below then writes the point, giving "
        // 12.00". A point typed first gives "    0.00".
        std::memset(aligned, ' ', static_cast<size_t>(n));
        std::memset(aligned + n - dec, '0', static_cast<size_t>(dec));
        for (int i = 0; i < s.cursor; ++i) aligned[idig - s.cursor + i] = field[i];
        if (aligned[idig - 1] == ' ') aligned[idig - 1] = '0';
        std::memcpy(field, aligned, static_cast<size_t>(n));
        s.cursor = idig;
      } else if (dec > 0 && s.cursor == idig - 1 && idig < n) {
        // The point typed by itself after the last integer digit: the digit there, the point
        // in the next cell, the cursor on the first decimal.
        field[s.cursor] = static_cast<char>(byte);
        // For F8.2 the fifth character goes to cell 4, the point to cell 5, and the cursor to cell
        // 6. The stored flag keeps the common store below from writing the byte a second time.
        field[idig] = '.';
        s.cursor = idig + 1;
        max = std::max(max, s.cursor);
        stored = true;
      }
      draw_field(column, row, field, n);
    }
    if (!stored) {
      field[s.cursor] = static_cast<char>(byte);
      draw_field(column, row, field, n);
      ++s.cursor;
      max = std::max(max, s.cursor);
    }
    if (s.cursor < n) {
      fe_cursor(column, row, field, s.cursor, fg, bg);
      continue;
    }
    if (text_only) {
      // Typing into the last cell ends the plain editor.
      draw_field(column, row, field, n);
      s.cursor = 0;
      return FE_RETURN;
    }
    // Past the last cell: the edit starts again from the first.
    if (formatted && std::memcmp(field, start, static_cast<size_t>(n)) != 0)
      std::memset(field + max, ' ', static_cast<size_t>(n - std::min(max, n)));
    // The reformatted text becomes the new baseline, so a Return straight after the wrap counts as
    // unchanged and blanks nothing.
    max = 0;
    s.cursor = 0;
    fe_redraw(column, row, formatted, field, n, format);
    std::memcpy(start, field, static_cast<size_t>(n));
    fe_cursor(column, row, field, s.cursor, fg, bg);
  }
}

}  // namespace

void fe_reset() { g_fe = fe_state{}; }

// Rewrites some control codes as plain characters, then classes the key. The rewriting must come
// first: the raw codes lie inside the ranges that end an edit. For example 0xFFB7 becomes '7' in
// both code and byte, and is classed as typed.
fe_key_class fe_key_prepare(uint16_t& code, uint8_t& byte) {
  if (code >= 0xFFB0 && code <= 0xFFB9) {
    byte = static_cast<uint8_t>('0' + (code - 0xFFB0));
    code = byte;
  } else if (code == 0xFF8D) {
    code = FE_K_RETURN;
    byte = 13;
  } else if (code == 0xFFAE) {
    code = FE_K_POINT;
    byte = '.';
  } else {
    static const struct {
      uint16_t from;
      char to;
    } kOps[] = {{0xFFAD, '-'}, {0xFFAB, '+'}, {0xFFAC, ','}, {0xFFBD, '='}, {0xFFAA, '*'}};
    for (const auto& o : kOps)
      if (code == o.from) {
        code = static_cast<uint16_t>(o.to);
        byte = static_cast<uint8_t>(o.to);
      }
  }
  // Ignored keys are tested before the ending ranges, which together cover 0xFF60 to 0xFFE0. All
  // other codes count as typed here, including cursor keys, which the callers sort out by code.
  if (code >= 0xFFE1 && code <= 0xFFEE) return fe_key_class::ignored;
  if ((code >= 0xFF80 && code <= 0xFFBD) || (code >= 0xFFBE && code <= 0xFFE0) || (code >= 0xFF60 && code <= 0xFF7F))
    return fe_key_class::ends;
  return fe_key_class::typed;
}

int fe_edit_num(int column, int row, int n, char* field, int fg, int bg, const char* format) {
  return edit(column, row, n, field, fg, bg, format, false);
}

int fe_edit_text(int column, int row, int n, char* field, int fg, int bg) {
  return edit(column, row, n, field, fg, bg, "", true);
}

// Waits until a digit, a navigation key, an ending key or a button arrives; other characters are
// swallowed. The key is written only with FE_DIGIT and may be null.
int fe_get_key(uint8_t* key) {
  for (;;) {
    uint16_t code = 0;
    uint8_t byte = 0;
    const int got = next_key(code, byte);
    xw_flush();
    if (got != kKey) return got;
    switch (code) {
      case FE_K_CLEAR:
      case FE_K_HOME: return FE_HOME;
      case FE_K_RETURN: return FE_RETURN;
      case FE_K_DOWN: return FE_DOWN;
      case FE_K_UP: return FE_UP;
      case FE_K_LEFT: return FE_LEFT;
      case FE_K_RIGHT: return FE_RIGHT;
      case FE_K_ESCAPE: return FE_ESCAPE;
      default: break;
    }
    if (code < 0xFF00 && byte >= '0' && byte <= '9') {
      if (key) *key = byte;
      return FE_DIGIT;
    }
  }
}

// Draws one cell with the two colours exchanged and leaves them exchanged; the caller sets the
// normal ones before its next drawing. A null field or zero byte shows as a blank.
int fe_cursor(int column, int row, const char* field, int position, int fg, int bg) {
  char c[2] = {field && field[position] ? field[position] : ' ', 0};
  xw_set_text_fg(bg);
  xw_set_text_bg(fg);
  xw_flush();
  xw_text_image(0, cell_x(column + position), cell_y(row), c);
  xw_flush();
  return 0;
}

// Each record takes 152 bytes: column at offset 0, row at 4, the character at 22. The integers are
// copied out because the byte array guarantees no alignment. Exchanged colours are used only when
// exchange is 1, and the text colours found on entry are restored.
int fe_mark(const unsigned char* records, int index, int exchange) {
  if (!records || index < 0) return 0;
  const unsigned char* r = records + 152 * static_cast<size_t>(index);
  int column = 0, row = 0;
  std::memcpy(&column, r, 4);
  std::memcpy(&row, r + 4, 4);
  int fg = 0, bg = 0;
  xw_get_text_colors(&fg, &bg);
  if (exchange == 1) {
    xw_set_text_fg(bg);
    xw_set_text_bg(fg);
    xw_flush();
  }
  const char c[2] = {static_cast<char>(r[22]), 0};
  xw_text_image(0, cell_x(column), cell_y(row), c);
  xw_set_text_fg(fg);
  xw_set_text_bg(bg);
  xw_flush();
  return 0;
}

// Reads the field as a number and writes it back in the format, then draws it. If the format is
// unusable, the field is drawn unchanged. When the format is narrower than the field, the cells
// beyond its width keep their text.
int fe_redraw(int column, int row, int has_format, char* field, int n, const char* format) {
  if (!field || n < 1 || n > kFieldMax) return 0;
  char copy[100] = {};
  std::memcpy(copy, field, static_cast<size_t>(n));
  if (has_format && format && format[0]) {
    char out[kWork];
    std::memset(out, ' ', sizeof out);
    const format_spec f = parse(format);
    if (nf_field(format, std::strtod(copy, nullptr), out) == 1) {
      // The formatted text over the field, never past it.
      std::memcpy(field, out, static_cast<size_t>(std::min(f.width, n)));
      std::memset(copy, 0, sizeof copy);
      std::memcpy(copy, field, static_cast<size_t>(n));
    }
  }
  xw_text_image(0, cell_x(column), cell_y(row), std::string_view(copy, strnlen(copy, sizeof copy)));
  return 0;
}

// F8.2 gives 5 integer digits and 2 decimals, so int_digits is also the zero-based cell of the
// point; I5 gives 5 and 0. The modes are cleared even when the format is refused with -1, and the
// outputs are then untouched.
int fe_parse_format(const char* format, int* int_digits, int* decimals) {
  g_fe.int_mode = g_fe.fix_mode = false;
  const format_spec f = parse(format);
  if (!f.kind) return -1;
  const int d = f.kind == 'I' ? 0 : f.decimals;
  const int digits = d + 1 < f.width ? f.width - d - 1 : f.width;
  (f.kind == 'I' ? g_fe.int_mode : g_fe.fix_mode) = true;
  if (int_digits) *int_digits = f.kind == 'I' ? f.width : digits;
  if (decimals) *decimals = d;
  return 0;
}

// Writes exactly the format's width into out, without a terminating zero. The result is -1 only
// for an unusable format or null out; a number that does not fit still returns 1, with the cells
// filled by kNoFit. F needs a cell before the point, so F4.3 is refused and F5.3 accepted.
int nf_field(const char* format, double value, char* out) {
  const format_spec f = parse(format);
  if (!f.kind || !out) return -1;
  const int d = f.kind == 'I' ? 0 : f.decimals;
  if (f.kind == 'F' && f.width <= d + 1) return -1;
  if (f.width < 1 || f.width > kFieldMax || d > kDecimalsMax) return -1;
  char work[kWork];
  std::memset(work, ' ', sizeof work);
  // The digits are made from the absolute value and the sign is added afterwards: -12.5 in F8.2
  // becomes "   12.50", then "  -12.50".
  const bool negative = value < 0.0;
  work[f.width] = 0;
  bool fits = nf_fixed(work, f.width, d, std::fabs(value), f.grouping);
  if (fits && negative) {
    // The sign in the last leading blank; none left: it does not fit.
    int first = 0;
    while (first < f.width && work[first] == ' ') ++first;
    if (first == 0)
      fits = false;
    else
      work[first - 1] = '-';
  }
  if (!fits)
    std::memset(out, kNoFit, static_cast<size_t>(f.width));
  else
    std::memcpy(out, work, static_cast<size_t>(f.width));
  return 1;
}

// Lays out a non-negative value right-aligned and returns false when the integer part needs more
// cells; out is then partly written. It needs width + 1 bytes, as a zero follows the decimals, and
// width must be at least decimals + 1.
bool nf_fixed(char* out, int width, int decimals, double value, bool grouping) {
  const int d = std::clamp(decimals, 0, kDecimalsMax);
  // Decimals are cut, not rounded, and this small addition lifts values just below a step. With
  // two decimals 0.0001 is added: 1.23995 prints as 1.24, but 1.239 as 1.23.
  value += std::pow(0.1, d + 2);
  // NaN, infinities and magnitudes above 1e20 are printed as zero, which also bounds the length of
  // the digit text.
  if (!std::isfinite(value) || value > 1e20 || value < -1e20) value = 0.0;
  std::memset(out, ' ', static_cast<size_t>(width));
  double ip = 0.0, fr = 0.0;
  nf_parts(value, width, d, &ip, &fr);
  char frac[64], whole[80];
  std::snprintf(frac, sizeof frac, "%8f", fr);
  std::snprintf(whole, sizeof whole, "%f", ip);
  std::string digits(whole);
  // Drops the point and six decimals that "%f" always adds: "12.000000" becomes "12".
  digits = digits.size() > 7 ? digits.substr(0, digits.size() - 7) : "0";
  const char* point = std::strchr(frac, '.');
  // The cells of the integer part end at last; with grouping every fourth cell from there is ",".
  const int last = d == 0 ? width - 1 : width - d - 2;
  if (d > 0) {
    out[width - d - 1] = '.';
    for (int i = 0; i < d; ++i) out[width - d + i] = point && point[1 + i] ? point[1 + i] : '0';
    out[width] = 0;
  }
  int cell = last, placed = 0;
  for (int i = static_cast<int>(digits.size()) - 1; i >= 0; --i) {
    // The comma is written only when another digit follows. 1234567.5 in Fk12.2 fills all twelve
    // cells as "1,234,567.50"; one cell less and it does not fit.
    if (grouping && placed > 0 && placed % 3 == 0) {
      if (cell < 0) return false;
      out[cell--] = ',';
    }
    if (cell < 0) return false;
    out[cell--] = digits[static_cast<size_t>(i)];
    ++placed;
  }
  return true;
}

// Splits by way of the decimal text so that the fraction is cut at d digits: 12.5001 with d = 2
// gives 12 and 0.5. Either output pointer may be null.
void nf_parts(double value, int, int d, double* integer, double* fraction) {
  // Large enough for any double: up to 309 integer digits, a sign, the point and six decimals.
  char text[400];
  std::snprintf(text, sizeof text, "%f", value);
  const char* point = std::strchr(text, '.');
  const size_t before = std::min<size_t>(point ? static_cast<size_t>(point - text) : std::strlen(text), 59);
  const std::string head(text, before);
  if (integer) *integer = std::strtod(head.c_str(), nullptr);
  double f = 0.0;
  if (point && d > 0) {
    const std::string decs(point + 1, std::min<size_t>(static_cast<size_t>(d), std::strlen(point + 1)));
    f = std::strtod(decs.c_str(), nullptr) / std::pow(10.0, d);
  }
  if (fraction) *fraction = f;
}

// The two parts add up to the value, up to floating-point rounding. Within the 32-bit integer
// range the integer part carries an extra 1e-6, so 2.5 gives 2.000001 and 0.499999; outside it
// modf splits exactly.
double nf_split(double value, double* integer) {
  double ip = 0.0, fr = 0.0;
  if (value < -2147483648.0 || value > 2147483647.0 || !std::isfinite(value)) {
    fr = std::modf(value, &ip);
  } else {
    ip = std::trunc(value) + 1e-6;
    fr = value - ip;
  }
  if (integer) *integer = ip;
  return fr;
}

int nf_ltrim(char* s) {
  if (!s) return 0;
  size_t i = 0;
  while (s[i] == ' ') ++i;
  // The + 1 moves the terminating zero along; a string of blanks becomes empty.
  if (i) std::memmove(s, s + i, std::strlen(s + i) + 1);
  return 0;
}

// Shortens s to n characters and marks the cut in the last one: "ABCDEF" with n = 4 becomes
// "ABC!". A string that already fits is unchanged.
int nf_cut(char* s, int n) {
  if (!s || n < 1) return 0;
  if (static_cast<size_t>(n) < std::strlen(s)) {
    s[n] = 0;
    s[n - 1] = '!';
  }
  return 0;
}

namespace {

// The runs of s (at most 128 bytes) between blanks: draw(offset, run); the length of the last.
template <class F>
int runs(const char* s, bool join_kanji, F draw) {
  if (!s) return 0;
  const std::string t(s, strnlen(s, 128));
  int last = 0;
  size_t i = 0;
  while (i < t.size()) {
    if (t[i] == ' ') {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < t.size() && t[j] != ' ') j += join_kanji && kanji_lead(static_cast<unsigned char>(t[j])) && j + 1 < t.size() ? 2 : 1;
    last = static_cast<int>(j - i);
    draw(static_cast<int>(i), std::string_view(t).substr(i, j - i));
    i = j;
  }
  return last;
}

}  // namespace

// Blanks are not drawn, so whatever is on the target shows through the gaps; the box functions
// fill the area first.
int fe_runs_x(int target, int x, int y, const char* s) {
  return runs(s, false, [&](int at, std::string_view r) { xw_text_font(target, x + 8 * at, y, r); });
}

int fe_runs(int target, int x, int y, const char* s) {
  return runs(s, true, [&](int at, std::string_view r) { xw_text(target, x + 8 * at, y, r); });
}

int fe_text_box_x(int target, int x, int y, const char* s) {
  int fg = 0, bg = 0, tfg = 0, tbg = 0;
  xw_get_colors(&fg, &bg);
  xw_get_text_colors(&tfg, &tbg);
  xw_set_fg(bg);
  // The box is 8 wide for each byte and reaches from 13 above y to just below it. It is filled
  // with the drawing background, whereas fe_text_box() uses the text background.
  xw_fill_rect(target, x, y - 13, 8 * static_cast<int>(strnlen(s ? s : "", 128)), 15);
  xw_set_fg(fg);
  fe_runs_x(target, x, y, s);
  xw_set_text_fg(tfg);
  xw_set_text_bg(tbg);
  xw_flush();
  return 0;
}

int fe_text_box(int target, int x, int y, const char* s) {
  int fg = 0, bg = 0, tfg = 0, tbg = 0;
  xw_get_colors(&fg, &bg);
  xw_get_text_colors(&tfg, &tbg);
  xw_set_fg(tbg);
  xw_fill_rect(target, x, y - 15, 8 * static_cast<int>(strnlen(s ? s : "", 128)), 13);
  // The runs are drawn with the text colours set as the drawing colours; the earlier drawing
  // colours are put back afterwards.
  xw_set_fg(tfg);
  xw_set_bg(tbg);
  fe_runs(target, x, y, s);
  xw_set_fg(fg);
  xw_set_bg(bg);
  xw_flush();
  return 0;
}

int sjis_lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC) ? 1 : 0; }
// Trail bytes overlap ASCII: 'A' (0x41) qualifies while '0' (0x30) does not. A byte can therefore
// be judged only together with the one before it.
int sjis_trail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F ? 1 : 0; }
int sjis_byte(unsigned char c) { return sjis_lead(c) || sjis_trail(c) ? 1 : 0; }
// Narrower than sjis_lead(): runs() steps two bytes only for these leads and takes the higher ones
// byte by byte.
int kanji_lead(unsigned char c) { return c >= 0x81 && c <= 0x98 ? 1 : 0; }
