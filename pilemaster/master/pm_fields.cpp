/*
 * Edits one line of text on the screen. Each editor works on a local line buffer, shows the cursor
 * by swapping the two colours, and loops over events until end_code gives a nonzero code; only
 * then does what was typed go back to the caller's text. The kanji editor also keeps a mark per
 * byte, which must be renewed whenever bytes of the line change, because cursor steps, deletion
 * and drawing rely on it. Positions are counted in bytes, eight pixels apart.
 */
#include "pilemaster/master/pm_fields.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "pilemaster/screen/pm_form.h"
#include "pilemaster/screen/tw_widgets.h"
#include "platform/plat_text.h"

namespace {

// Zero is single, so a zeroed marks array reads as a line of one-byte characters.
enum mark : uint8_t { single = 0, first = 1, second = 2 };

// Drawn at the field's pixel position of byte pos.
void draw(int x, int y, int pos, std::string_view bytes, int fg, int bg) {
  tw_set_fg(fg);
  tw_set_bg(bg);
  tw_text(0, x + 8 * pos, y, bytes);
}

int clamp_width(int width, size_t room) {
  int n = width > FLD_WIDTH_MAX ? FLD_WIDTH_MAX : width;
  // One byte of room stays free for the NUL: width 32 gives 32 with room 33, but 31 with room 32.
  if (room > 0 && static_cast<size_t>(n) > room - 1) n = static_cast<int>(room - 1);
  return n > 0 ? n : 0;
}

// Polls until an event of one of the kinds the editors take arrives.
int next_event(uint8_t* key, int* x, int* y, int* entry, bool right_release) {
  for (;;) {
    const int t = tw_poll(key, x, y, entry);
    if (t == 1 || t == -1 || t == 3 || t == 4 || t == 5 || (right_release && t == -5)) return t;
  }
}

// F5 is left out because the kanji editor takes it for its box; fld_input ignores it.
bool ends_on_press(uint8_t k) { return (k >= KEY_F1 && k <= KEY_F4) || k == KEY_F8 || k == KEY_F9 || k == KEY_F10; }
bool ends_on_release(uint8_t k) { return k == KEY_ENTER || k == KEY_ESC || k == KEY_UP || k == KEY_DOWN; }

// The ending code of an event the editor does not edit with: a function key on its press (1),
// Enter, Escape, Up and Down on their release (-1), a mouse button as itself; 0 goes on.
int end_code(int t, uint8_t k) {
  if (t == 1) return ends_on_press(k) ? k : 0;
  if (t == -1) return ends_on_release(k) ? k : 0;
  return t;
}

// The byte at pos drawn plain and the cursor one byte on, unless it stands on the last byte.
void step_right(int x, int y, const char* line, int& pos, int n, int fg, int bg) {
  // On the last byte the cursor stays, so in a field of 8 further typing keeps replacing byte 7.
  if (pos >= n - 1) return;
  draw(x, y, pos, std::string_view(line + pos, 1), fg, bg);
  ++pos;
}

void store_event(int* ex, int* ey, int* ewin, int x, int y, int entry) {
  if (ex) *ex = x;
  if (ey) *ey = y;
  if (ewin) *ewin = entry;
}

// The marks of line from pos to its end, walking from pos.
void remark(const char* line, uint8_t* marks, int n, int pos) {
  // pos must be the start of a character, or the walk would pair the bytes wrongly. A lead byte at
  // the very end has no partner and counts as single.
  for (int i = pos; i < n;) {
    if (plat_is_lead_byte(static_cast<unsigned char>(line[i])) && i + 1 < n) {
      marks[i] = first;
      marks[i + 1] = second;
      i += 2;
    } else {
      marks[i++] = single;
    }
  }
}

}  // namespace

int fld_input(int x, int y, int width, int fg, int bg, int* ex, int* ey, int* ewin, char* text, size_t room) {
  // Without a buffer this counts as Escape at once; no event is read and ex, ey and ewin keep
  // their values.
  if (!text || room == 0) return KEY_ESC;
  const int n = clamp_width(width, room);
  char line[FLD_WIDTH_MAX + 1];
  std::memset(line, ' ', sizeof line);
  line[n] = '\0';
  // This cut is made in the caller's text and stays even when nothing is typed.
  if (std::strlen(text) > static_cast<size_t>(n)) text[n] = '\0';
  draw(x, y, 0, text, fg, bg);
  int pos = 0;
  bool typed = false, first_pass = true;
  int code = 0, evx = -1, evy = -1, entry = 0;
  while (code == 0) {
    if (n > 0) {
      // At first the cursor shows the old text's first byte, which is still on the screen;
      // afterwards it shows the line being typed.
      const char c = first_pass ? (text[0] ? text[0] : ' ') : line[pos];
      draw(x, y, pos, std::string_view(&c, 1), bg, fg);
    }
    first_pass = false;
    uint8_t k = 0;
    const int t = next_event(&k, &evx, &evy, &entry, true);
    if (t == 1) {
      if (k == KEY_BACKSPACE || k == KEY_LEFT) {
        // Backspace blanks the byte under the cursor before stepping left. It does not set typed,
        // so erasing alone leaves text as it was.
        if (k == KEY_BACKSPACE && n > 0) line[pos] = ' ';
        if (pos > 0) {
          draw(x, y, pos, std::string_view(line + pos, 1), fg, bg);
          --pos;
        }
      } else if (k == KEY_RIGHT) {
        step_right(x, y, line, pos, n, fg, bg);
      } else if (k >= 0x20 && k <= 0x7E && n > 0) {
        line[pos] = static_cast<char>(k);
        typed = true;
        step_right(x, y, line, pos, n, fg, bg);
      } else {
        code = end_code(t, k);
      }
    } else {
      code = end_code(t, k);
    }
  }
  draw(x, y, 0, std::string_view(line, n), fg, bg);
  store_event(ex, ey, ewin, evx, evy, entry);
  if (typed) {
    const size_t old = strnlen(text, n);
    // The byte under the cursor goes along: typing 12 leaves pos at 2, so three bytes are copied
    // and an old 34567 becomes 12, a blank and 67.
    std::memcpy(text, line, static_cast<size_t>(pos) + 1);
    // A new end is needed only when the copy ran past the old one. The index is at most n, the
    // byte clamp_width kept free.
    if (static_cast<size_t>(pos) + 1 > old) text[pos + 1] = '\0';
  }
  draw(x, y, 0, text, fg, bg);
  return code;
}

int fld_kanji_box(int column, int row, int room, char* out) {
  char buf[128] = {};
  if (room < 0) room = 0;
  // 127 leaves one byte of buf beyond the room passed on.
  if (room > 127) room = 127;
  xw_kanji_fixed(column, row, buf, room, 0);
  const size_t n = strnlen(buf, static_cast<size_t>(room));
  if (out) std::memcpy(out, buf, n);
  return 1;
}

int fld_input_kanji(int x, int y, int width, int fg, int bg, int* ex, int* ey, int* ewin, char* text,
                    size_t room) {
  if (!text || room == 0) return KEY_ESC;
  const int n = clamp_width(width, room);
  char line[FLD_WIDTH_MAX + 1];
  uint8_t marks[FLD_WIDTH_MAX + 1] = {};
  std::memset(line, ' ', sizeof line);
  const size_t len = strnlen(text, static_cast<size_t>(n));
  std::memcpy(line, text, len);
  line[n] = '\0';
  remark(line, marks, n, 0);
  draw(x, y, 0, std::string_view(line, n), fg, bg);
  int pos = 0;
  bool changed = false;
  int code = 0, evx = -1, evy = -1, entry = 0;
  // The character at pos: two bytes on the first byte of a double-byte character.
  auto at = [&](int p) { return std::string_view(line + p, marks[p] == first ? 2 : 1); };
  auto cursor = [&] {
    if (n > 0) draw(x, y, pos, at(pos), bg, fg);
  };
  while (code == 0) {
    cursor();
    uint8_t k = 0;
    int t;
    for (;;) {
      t = tw_poll(&k, &evx, &evy, &entry);
      if (t == -1 && k == KEY_F5 && n > 0) {
        // The full-width box: its text goes in over the line from the cursor.
        char typed[128] = {};
        // The box is placed in text cells: x 320, y 64 and pos 4 give column 44, row 4.
        fld_kanji_box(x / 8 + pos, y / 16, n - pos, typed);
        const size_t m = strnlen(typed, static_cast<size_t>(n - pos));
        std::memcpy(line + pos, typed, m);
        draw(x, y, pos, std::string_view(line + pos, n - pos), fg, bg);
        remark(line, marks, n, pos);
        changed = true;
        pos += static_cast<int>(m);
        // A box text that fills the line to its end puts the cursor back at the start.
        if (pos > n - 1) pos = 0;
        cursor();
        // This stays in the inner loop, which is why the cursor had to be redrawn just above.
        continue;
      }
      if (t == 1 || t == -1 || t == 3 || t == 4 || t == 5) break;
    }
    if (t == 1) {
      if (k == KEY_BACKSPACE) {
        if (pos > 0) {
          changed = true;
          // A double-byte character goes as a whole. With n 6 and pos 4 behind one, pos becomes 2,
          // bytes 4 and 5 move to 2 and 3, and the last two turn blank.
          const int gone = marks[pos - 1] == second ? 2 : 1;
          pos -= gone;
          std::memmove(line + pos, line + pos + gone, static_cast<size_t>(n - pos - gone));
          std::memset(line + n - gone, ' ', static_cast<size_t>(gone));
          draw(x, y, pos, std::string_view(line + pos, n - pos), fg, bg);
          remark(line, marks, n, pos);
        }
      } else if (k == KEY_LEFT) {
        if (pos > 0) {
          draw(x, y, pos, at(pos), fg, bg);
          --pos;
          if (marks[pos] == second) --pos;
        }
      } else if (k == KEY_RIGHT) {
        const int step = marks[pos] == first ? 2 : 1;
        // The step must land inside the line: from a double-byte character at 6 in a field of 8
        // the cursor does not move.
        if (pos + step < n) {
          draw(x, y, pos, at(pos), fg, bg);
          pos += step;
        }
      } else if (k >= 0x20 && k <= 0x7E && n > 0) {
        changed = true;
        // Overwriting the first half would leave a lone second byte, so that one becomes a blank
        // of its own.
        if (marks[pos] == first && pos + 1 < n) {
          line[pos + 1] = ' ';
          marks[pos + 1] = single;
        }
        line[pos] = static_cast<char>(k);
        marks[pos] = single;
        step_right(x, y, line, pos, n, fg, bg);
      } else {
        code = end_code(t, k);
      }
    } else {
      code = end_code(t, k);
    }
  }
  draw(x, y, 0, std::string_view(line, n), fg, bg);
  store_event(ex, ey, ewin, evx, evy, entry);
  // An unchanged text is not padded; a changed one gets its NUL at n, within room thanks to
  // clamp_width.
  if (changed) {
    std::memcpy(text, line, static_cast<size_t>(n));
    text[n] = '\0';
  }
  draw(x, y, 0, std::string_view(text, strnlen(text, static_cast<size_t>(n))), fg, bg);
  return code;
}
