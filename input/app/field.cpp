// The character-cell field editor: one text field of the current window, edited in place
// with the character under the cursor inverted, ending on the key or event that the caller
// acts on. A numeric field can also be stepped by dragging after a double click.
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/recfile/recfile.h"
#include "common/window/draw.h"
#include "input/app/app.h"
#include "platform/plat_text.h"
#include "toolkit/plat_window.h"

namespace {

// The clamp in field_input keeps width within 1 to 49, so work, with one byte more, has room for
// the terminator.
constexpr int kMaxWidth = 49;

// The text lives twice while editing: work takes the keys, and the caller's text is replaced from
// it only on leaving, or directly by a drag. The cursor stays within 0 to width - 1.
struct field {
  int col, row, width, fg, bg;
  int16_t slot;
  char work[kMaxWidth + 1];
  int cursor = 0;
  bool changed = false;

  void draw_text(const char* t) const {
    gr_color(fg);
    gr_bkcolor(bg);
    cell_text_bk(col, row, t);
  }
  void draw_char(int at, bool inverted) const {
    const char c[2] = {work[at], 0};
    gr_color(inverted ? bg : fg);
    gr_bkcolor(inverted ? fg : bg);
    cell_text_bk(col + at, row, c);
  }
};

// An empty text counts as numeric, while a decimal point does not.
bool numeric_text(const char* t, int width) {
  for (int i = 0; i < width && t[i]; ++i)
    if (!std::strchr("0123456789+- ", t[i])) return false;
  return true;
}

// The clipboard text for a field: at most width bytes, no double-byte character split,
// control bytes shown as blanks.
std::string paste_text(int width) {
  char buf[kMaxWidth + 2] = {};
  if (!clip_text(0, static_cast<int16_t>(kMaxWidth + 1), buf)) return {};
  std::string t(buf, strnlen(buf, sizeof buf));
  t.resize(plat_cp932_cut(t.data(), t.size(), static_cast<size_t>(width)));
  for (char& c : t)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  return t;
}

// Each move event adds or subtracts 1, however far the pointer went. A greater y counts up, a
// smaller one down, and a purely sideways move repeats the last direction: from 12, one move up
// gives 13 and a sideways one then 14.
void drag_step(field& f, char* text, const gr_pt& start, win_event_rec* ev) {
  long value = std::strtol(text, nullptr, 10);
  gr_pt last = start;
  bool up = true;
  win_capture(1, f.slot);
  for (;;) {
    const intptr_t code = win_wait_event(ev);
    if (code == WIN_EV_LUP) break;
    if (code != WIN_EV_MOVE) continue;
    if (ev->y > last.y) {
      up = true;
      last = gr_pt{ev->x, ev->y};
    } else if (ev->y < last.y) {
      up = false;
      last = gr_pt{ev->x, ev->y};
    } else if (ev->x == last.x) {
      continue;
    }
    value += up ? 1 : -1;
    char buf[64];
    plat_snprintf(buf, sizeof buf, "%*ld", f.width, value);
    buf[f.width] = '\0';
    // Both copies take the number because a drag does not set changed: leaving without typing then
    // keeps the text written here.
    std::memcpy(text, buf, static_cast<size_t>(f.width) + 1);
    std::memcpy(f.work, buf, static_cast<size_t>(f.width) + 1);
    win_select(f.slot);
    f.draw_text(text);
  }
  win_capture(0, f.slot);
}

}  // namespace

int field_input(int col, int row, char* text, int width, int fg, int bg, win_event_rec* ev,
                int mode) {
  if (width < 1) width = 1;
  if (width > kMaxWidth) width = kMaxWidth;
  text[width] = '\0';
  field f{col, row, width, fg, bg, win_current(), {}, 0, false};
  const bool numeric = numeric_text(text, width);
  gr_pt lo{}, hi{};
  // The corners bound the double click that starts a drag; row - 1 gives the upper edge, since y
  // grows upward.
  if (numeric) {
    cell_to_pos(f.slot, gr_pt{static_cast<int16_t>(col), static_cast<int16_t>(row)}, &lo);
    cell_to_pos(f.slot, gr_pt{static_cast<int16_t>(col + width), static_cast<int16_t>(row - 1)},
                &hi);
  }
  std::memset(f.work, ' ', static_cast<size_t>(width));
  f.work[width] = '\0';
  const size_t len = std::strlen(text);
  // Mode 'c' edits the existing text. Any other mode starts from its first character and blanks,
  // though the old text stays on screen until a redraw.
  if (mode == 'c')
    std::memcpy(f.work, text, len);
  else if (len > 0)
    f.work[0] = text[0];
  f.draw_text(text);

  int result = 0;
  for (bool done = false; !done;) {
    f.draw_char(f.cursor, true);
    const intptr_t code = win_wait_event(ev);
    if (code == WIN_EV_DBLCLK) {
      const bool inside = numeric && ev->slot == f.slot && ev->x >= lo.x && ev->x <= hi.x &&
                          ev->y >= lo.y && ev->y <= hi.y;
      if (inside) {
        drag_step(f, text, gr_pt{ev->x, ev->y}, ev);
        continue;
      }
      result = WIN_EV_DBLCLK;
      break;
    }
    if (code == WIN_EV_PAINT) {
      bool painted = true;
      for (int s = 0; s <= 7; ++s) {
        const int r = win_repaint(s);
        if (s == ev->slot && r == 0) painted = false;
      }
      // This exit skips the write-back below, so typed changes are dropped and the caller keeps
      // its text.
      if (!painted) return 10;
      win_select(f.slot);
      f.draw_text(f.work);
      continue;
    }
    if (code == WIN_EV_LDOWN || code == WIN_EV_RDOWN) {
      result = static_cast<int>(code);
      break;
    }
    if (code != WIN_EV_KEY) continue;
    const int key = ev->key;
    win_select(f.slot);
    switch (key) {
      case 0: break;  // Shift
      case 3: {       // Ctrl-C: the caller's text
        char copy[kMaxWidth + 1];
        std::memcpy(copy, text, static_cast<size_t>(width) + 1);
        clip_text(1, static_cast<int16_t>(width), copy);
        break;
      }
      case 8:  // Backspace
        // Blanks the cell under the cursor, then steps left; nothing shifts. After typing 45 the
        // cursor is on the third cell, so the 5 goes only at the second Backspace.
        f.work[f.cursor] = ' ';
        f.changed = true;
        if (f.cursor > 0) {
          f.draw_char(f.cursor, false);
          --f.cursor;
        }
        break;
      // Every one of these keys, Escape included, goes through the write-back below.
      case 13: case 25: case 27: case 242: case 243:
        result = key;
        done = true;
        if (key == 27) win_drop_escape_echo();
        break;
      case 22: {  // Ctrl-V
        const std::string t = paste_text(width);
        std::memset(f.work, ' ', static_cast<size_t>(width));
        std::memcpy(f.work, t.data(), t.size());
        f.draw_text(f.work);
        // On the last cell, cursor + 1 equals width, so the write-back keeps the whole paste in
        // every mode.
        f.cursor = width - 1;
        f.changed = true;
        break;
      }
      case 240:
        if (f.cursor > 0) {
          f.draw_char(f.cursor, false);
          --f.cursor;
        }
        break;
      case 241:
        if (f.cursor < width - 1) {
          f.draw_char(f.cursor, false);
          ++f.cursor;
        }
        break;
      default:
        if (key >= 32 && key <= 126) {
          f.work[f.cursor] = static_cast<char>(key);
          f.changed = true;
          f.draw_char(f.cursor, false);
          // On the last cell the cursor stays, and further keys overwrite that cell.
          if (f.cursor < width - 1) ++f.cursor;
        }
        break;
    }
  }
  win_select(f.slot);
  f.draw_text(f.work);
  if (f.changed) {
    std::memset(text, ' ', static_cast<size_t>(width));
    // Outside mode 'c' the text ends at the cursor cell. Typing 45 over 120 in a field of five
    // gives 45 and three blanks, whereas mode 'c' gives 450 and two.
    const int n = mode == 'c' ? width : f.cursor + 1;
    std::memcpy(text, f.work, static_cast<size_t>(n));
    text[width] = '\0';
  }
  // Without a change this puts the caller's text back over the work copy just drawn.
  f.draw_text(text);
  return result;
}
