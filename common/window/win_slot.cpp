#include "common/window/win_slot.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/window/win_display.h"
#include "common/window/win_state.h"
#include "common/window/win_surface.h"
#include "platform/plat_process.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "toolkit/plat_x11.h"

win_slot_rec win_slots[WIN_SLOTS + 1];

namespace {

// The run state of the slots (beside win_slots): put back whole by win_reset.
struct win_run_state {
  int16_t current = 0;
  win_event_fn event_cb = nullptr;
  win_destroy_fn destroy_cb = nullptr;
  win_list_close_fn list_close_cb = nullptr;
  plat_msg last{};
  int drop_release = 0;  // the release event that win_get_event drops next (0 for none)
  std::vector<std::pair<std::string, win_script_fn>> script_verbs;
  // The close box of a slot window comes as an Esc key: posted (pending) and then the last
  // key event given (taken).
  bool close_esc_pending = false, close_esc_taken = false;
};
win_run_state g_win;

bool in_range(int slot) { return slot >= 0 && slot < WIN_SLOTS; }

// Slots 4 to 11. The close box of slot 4 goes through the program's list end and win_close,
// so that the slot never keeps a window that is gone. The close box of a working window
// (slots 5 to 11: record sheets, tables, pictures) is its Esc key: the loop that serves the
// window ends as Esc ends it and closes the window itself, which stays until then.
intptr_t second_proc(plat_hwnd w, unsigned msg, uintptr_t wp, intptr_t lp) {
  if (msg == PLAT_WM_LBUTTONDOWN || msg == PLAT_WM_RBUTTONDOWN || msg == PLAT_WM_SIZE) return 0;
  if (msg == PLAT_WM_CLOSE && win_slots[4].state && win_slots[4].window == w) {
    if (g_win.list_close_cb) g_win.list_close_cb();
    if (win_slots[4].state && win_slots[4].window == w) win_close(4);
    return 0;
  }
  if (msg == PLAT_WM_CLOSE) {
    const int slot = win_slot_of(w);
    if (slot >= 5) {
      g_win.close_esc_pending = true;
      plat_post_message(w, PLAT_WM_KEYDOWN, PLAT_VK_ESCAPE, 1);
      plat_post_message(w, PLAT_WM_KEYUP, PLAT_VK_ESCAPE, 1);
      return 0;
    }
  }
  return plat_def_window_proc(w, msg, wp, lp);
}

// Slots 0 to 3: the same, and the program learns of the window's destruction.
intptr_t first_proc(plat_hwnd w, unsigned msg, uintptr_t wp, intptr_t lp) {
  if (msg != PLAT_WM_DESTROY) return second_proc(w, msg, wp, lp);
  if (g_win.destroy_cb) g_win.destroy_cb();
  return 0;
}

plat_hwnd resolve_slot(int slot) {
  return in_range(slot) && win_slots[slot].state ? win_slots[slot].window : 0;
}

struct Kind {
  unsigned style;
  int16_t state;
  bool focus;
};
constexpr Kind kKinds[7] = {
    {PLAT_WS_POPUP, WIN_FIXED, true},
    {PLAT_WS_OVERLAPPEDWINDOW, WIN_SIZABLE | WIN_CAPTION, true},
    {PLAT_WS_CAPTION | PLAT_WS_SYSMENU | PLAT_WS_MINIMIZEBOX, WIN_FIXED | WIN_CAPTION, true},
    {PLAT_WS_CAPTION, WIN_FIXED | WIN_CAPTION, true},
    {PLAT_WS_POPUP | PLAT_WS_EX_DLGMODALFRAME, WIN_FIXED, false},
    {PLAT_WS_CAPTION | PLAT_WS_SYSMENU | PLAT_WS_MINIMIZEBOX, WIN_FIXED | WIN_CAPTION, false},
    {PLAT_WS_CAPTION, WIN_FIXED | WIN_CAPTION, true},
};

}  // namespace

const plat_msg& win_last_message() { return g_win.last; }
void win_set_last_message(const plat_msg& m) { g_win.last = m; }

int win_slot_of(plat_hwnd w) {
  if (w == 0) return -1;
  for (int i = 0; i <= 10; ++i)
    if (win_slots[i].window == w) return i;
  return -1;
}

// Every piece of the window layer's run state: the slots, win_run_state, the open popup list,
// the saved cursor, and the platform's windows.
void win_reset() {
  for (auto& s : win_slots) s = win_slot_rec{0, 0, 0, 0};
  g_win = win_run_state{};
  popup_state_reset();
  cursor_state_reset();
  plat_window_reset();
  plat_set_slot_resolver(resolve_slot);
}

int WinMain(void*, void* prev_instance, const char* cmd_line, int, win_main_fn main_routine) {
  for (auto& s : win_slots) s = win_slot_rec{0, 0, 0, 0};
  plat_set_slot_resolver(resolve_slot);
  const char* cls = sj("Lumira３");
  // A window of the program class with an empty title would be a running copy's; no program
  // opens one (each slot window has a class of its own), so in practice every start runs.
  if (plat_hwnd other = plat_find_window(cls, "")) {
    win_slots[0].window = other;
    return 0;
  }
  if (!prev_instance) plat_register_class(cls, 0, first_proc);
  int rc = main_routine ? main_routine(cmd_line ? cmd_line : "") : 0;
  plat_post_quit_message(0);
  return rc;
}

int win_run(int argc, char** argv, win_main_fn main_routine) {
  std::string line;
  for (int i = 1; i < argc; ++i) line += (i > 1 ? " " : "") + plat_utf8_to_cp932(argv[i]);
  plat_x11_set_lost_handler(win_display_lost);
  if (argc > 0) plat_run_name(argv[0]);
  plat_run_begin();
  // A program that did not do its job ends non-zero, its reason on the last line.
  return plat_run_end(WinMain(nullptr, nullptr, line.c_str(), PLAT_SW_SHOWNORMAL, main_routine));
}

int16_t win_open(int16_t slot, int16_t x, int16_t y, int16_t width, int16_t height, int kind,
                 const char* title) {
  if (!in_range(slot) || kind < 0 || kind > 6) return slot;
  if (win_slots[slot].state) win_close(slot);
  int sw, sh;
  plat_screen_size(&sw, &sh);
  int px = x, py = y;
  if (x == -1 && y == -1) {
    if (slot == 5) {
      px = 496 - width / 2;
      py = 364 - height / 2;
    } else {
      px = sw / 2 - width / 2;
      py = sh / 2 - height / 2;
    }
  } else {
    if (px + width > sw && width < sw) px = sw - width;
    if (py + height > sh && height < sh) py = sh - height;
  }
  if (px < 0) px = 0;
  if (py < 0) py = 0;
  win_slots[slot].width = width;
  win_slots[slot].height = height;
  std::string name = title ? title : "";
  plat_register_class(name, slot <= 9 ? 100 + slot : 0, slot <= 3 ? first_proc : second_proc);
  const Kind& k = kKinds[kind];
  win_slots[slot].state = k.state;
  int outer = height + ((k.state & WIN_CAPTION) ? PLAT_CAPTION_HEIGHT : 0);
  plat_hwnd owner = slot == 0 ? 0 : win_slots[0].window;
  plat_hwnd w = plat_create_window(name, name, k.style, px, py, width, outer, owner);
  win_slots[slot].window = w;
  plat_show_window(w, PLAT_SW_SHOWNORMAL);
  plat_update_window(w);
  if (k.focus) plat_set_focus(w);
  return slot;
}

int win_close(int16_t slot) {
  if (!in_range(slot) || win_slots[slot].state == 0) return 0;
  if (slot == 4) hook_list_win_save();
  // A launcher reads the work files as soon as it sees the finish signal: whole-file writes
  // still held open would not be there yet, so every stream is closed (written) first. The
  // files' handles stay for this program's next reads while the files stand as they are.
  wfc_handover();
  char text[] = "ENDSIM";
  clip_text(1, 6, text);
  plat_destroy_window(win_slots[slot].window);
  win_slots[slot].state = 0;
  win_slots[slot].window = 0;
  return 0;
}

int win_move(int16_t slot, int16_t x, int16_t y, int16_t width, int16_t height) {
  if (!in_range(slot) || win_slots[slot].state == 0) return 0;
  int outer = height + ((win_slots[slot].state & WIN_CAPTION) ? PLAT_CAPTION_HEIGHT : 0);
  plat_move_window(win_slots[slot].window, x, y, width, outer, true);
  win_slots[slot].width = width;
  win_slots[slot].height = height;
  return 0;
}

int16_t win_select(int16_t slot) {
  g_win.current = slot;
  return slot;
}

int16_t win_current() { return g_win.current; }

int win_size_get(int16_t slot, int16_t* width, int16_t* height) {
  if (!in_range(slot)) return 0;
  if (width) *width = win_slots[slot].width;
  if (height) *height = win_slots[slot].height;
  return 0;
}

int win_title(int16_t slot, const char* text) {
  if (in_range(slot) && win_slots[slot].state)
    plat_set_window_text(win_slots[slot].window, text ? text : "");
  return 0;
}

int win_set_event_cb(win_event_fn fn) {
  g_win.event_cb = fn;
  return 0;
}

int win_set_list_close_cb(win_list_close_fn fn) {
  g_win.list_close_cb = fn;
  return 0;
}

int win_set_destroy_cb(win_destroy_fn fn) {
  g_win.destroy_cb = fn;
  return 0;
}

int win_capture(int flag, int16_t slot) {
  if (flag)
    plat_set_capture(in_range(slot) ? win_slots[slot].window : 0);
  else
    plat_release_capture();
  return 0;
}

int cursor_pos(int flag, int16_t* point) {
  if (!point) return 0;
  if (flag) {
    plat_set_cursor_pos(point[0], point[1]);
  } else {
    int x, y;
    plat_cursor_pos(&x, &y);
    point[0] = static_cast<int16_t>(x);
    point[1] = static_cast<int16_t>(y);
  }
  return 0;
}

namespace {

int key_of(unsigned vk, bool* known) {
  *known = true;
  switch (vk) {
    case PLAT_VK_RETURN: return 13;
    case PLAT_VK_ESCAPE: return 27;
    case PLAT_VK_SHIFT: return 0;
    case PLAT_VK_LEFT: return 240;
    case PLAT_VK_RIGHT: return 241;
    case PLAT_VK_UP: return 242;
    case PLAT_VK_DOWN: return 243;
    case PLAT_VK_DELETE: return 25;
    case PLAT_VK_DECIMAL: return 0;
    default: *known = false; return 0;
  }
}

}  // namespace

namespace {
// The program's own script actions up to the first message or other action.
void script_verbs_run() {
  while (!g_win.script_verbs.empty()) {
    plat_msg queued;
    if (plat_peek_message(queued, false)) return;
    const plat_action* next = plat_script_peek();
    if (!next) return;
    win_script_fn fn = nullptr;
    for (const auto& [verb, f] : g_win.script_verbs)
      if (verb == next->verb) fn = f;
    if (!fn) return;
    fn(plat_script_take("win_get_event", {next->verb}));
  }
}
}  // namespace

void win_script_verb(const char* verb, win_script_fn fn) {
  for (auto& [v, f] : g_win.script_verbs)
    if (v == verb) {
      f = fn;
      return;
    }
  g_win.script_verbs.emplace_back(verb, fn);
}

intptr_t win_get_event(win_event_rec* ev) {
  int16_t saved = g_win.current;
  script_verbs_run();
  plat_msg m;
  bool got = plat_get_message(m, "win_get_event");
  g_win.last = m;
  // Programs started without waiting (the text viewer, the viewer) are reaped once ended.
  plat_reap_children();
  if (!got) {
    if (g_win.event_cb) g_win.event_cb(ev);
    return 0;
  }
  plat_translate_message(m);
  plat_dispatch_message(m);
  int slot = win_slot_of(m.hwnd);
  if (slot < 0) return 0;
  ev->slot = slot;
  int code = 0;
  int key = -1;
  bool in_table = true;
  switch (m.message) {
    case PLAT_WM_MOUSEMOVE: code = WIN_EV_MOVE; break;
    case PLAT_WM_LBUTTONDOWN: code = WIN_EV_LDOWN; break;
    case PLAT_WM_LBUTTONUP: code = WIN_EV_LUP; break;
    case PLAT_WM_LBUTTONDBLCLK:
    case PLAT_WM_RBUTTONDBLCLK: code = WIN_EV_DBLCLK; break;
    case PLAT_WM_RBUTTONDOWN: code = WIN_EV_RDOWN; break;
    case PLAT_WM_RBUTTONUP: code = WIN_EV_RUP; break;
    case PLAT_WM_MOUSEWHEEL:
      code = WIN_EV_WHEEL;
      key = static_cast<int16_t>(plat_hi_word(static_cast<intptr_t>(m.wparam))) > 0 ? 0 : 1;
      break;
    case PLAT_WM_KEYDOWN:
    case PLAT_WM_KEYUP: {
      bool known;
      int k = key_of(static_cast<unsigned>(m.wparam), &known);
      if (known) {
        code = m.message == PLAT_WM_KEYDOWN ? WIN_EV_KEY : WIN_EV_KEYUP;
        key = k;
      }
      break;
    }
    case PLAT_WM_CHAR:
      if ((m.wparam & 0xFF) != 13) {
        code = WIN_EV_KEY;
        key = static_cast<int>(m.wparam & 0xFF);
      }
      break;
    case PLAT_WM_PAINT:
    case PLAT_WM_NCPAINT: code = WIN_EV_PAINT; break;
    case PLAT_WM_NCLBUTTONDOWN:
      if (win_slots[slot].state & WIN_SIZABLE) {
        int w, h;
        if (plat_window_rect(m.hwnd, nullptr, nullptr, &w, &h)) {
          win_slots[slot].width = static_cast<int16_t>(w);
          win_slots[slot].height = static_cast<int16_t>(h - PLAT_CAPTION_HEIGHT);
        }
      }
      code = WIN_EV_PAINT;
      break;
    case PLAT_WM_SIZE:
      win_slots[slot].width = static_cast<int16_t>(plat_lo_word(m.lparam));
      win_slots[slot].height = static_cast<int16_t>(plat_hi_word(m.lparam));
      code = WIN_EV_SIZE;
      break;
    case PLAT_WM_DESTROY: break;
    case PLAT_WM_CLOSE:
      // The slot's own procedure has served the close box (dispatched above).
      ev->code = 0;
      if (g_win.event_cb) g_win.event_cb(ev);
      return 0;
    case PLAT_WM_COMMAND:
      ev->code = 0;
      if (g_win.event_cb) g_win.event_cb(ev);
      return static_cast<intptr_t>(m.wparam);
    default: in_table = false; break;
  }
  if (!in_table) {
    ev->code = 0;
    if (g_win.event_cb) g_win.event_cb(ev);
    return plat_def_window_proc(m.hwnd, m.message, m.wparam, m.lparam);
  }
  if (g_win.drop_release) {
    // The rest of the act that closed a window: the release, and a key's characters.
    if (code == g_win.drop_release) {
      g_win.drop_release = 0;
      code = 0;
    } else if (g_win.drop_release == WIN_EV_KEYUP && code == WIN_EV_KEY) {
      // The key's characters are dropped; a key pressed anew is the user's next act, also
      // when the release went to a window that no longer exists.
      if (m.message == PLAT_WM_CHAR)
        code = 0;
      else
        g_win.drop_release = 0;
    } else if (code == WIN_EV_LDOWN || code == WIN_EV_RDOWN) {
      g_win.drop_release = 0;
    }
  }
  ev->code = code;
  if (code == WIN_EV_KEY && m.message == PLAT_WM_KEYDOWN) {
    g_win.close_esc_taken = g_win.close_esc_pending && key == WIN_KEY_ESC;
    g_win.close_esc_pending = false;
  }
  if (code != 0) {
    g_win.current = static_cast<int16_t>(ev->slot);
    ev->x = static_cast<int16_t>(plat_lo_word(m.lparam));
    ev->y = static_cast<int16_t>(win_slots[slot].height -
                                 static_cast<int16_t>(plat_hi_word(m.lparam)) - 1);
    if (key >= 0) ev->key = static_cast<uint8_t>(key);
  }
  g_win.current = saved;
  if (g_win.event_cb) g_win.event_cb(ev);
  return code;
}

intptr_t win_wait_event(win_event_rec* ev) {
  for (;;)
    if (intptr_t r = win_get_event(ev)) return r;
}

void win_drop_release(int press_code) {
  g_win.drop_release = press_code == WIN_EV_LDOWN || press_code == WIN_EV_DBLCLK ? WIN_EV_LUP
                   : press_code == WIN_EV_RDOWN                             ? WIN_EV_RUP
                   : press_code == WIN_EV_KEY                               ? WIN_EV_KEYUP
                                                                            : 0;
}

void win_drop_escape_echo() {
  if (g_win.last.message != PLAT_WM_KEYDOWN) return;
  plat_msg m;
  if (plat_peek_message(m, false) && m.message == PLAT_WM_CHAR && (m.wparam & 0xFF) == 27)
    plat_peek_message(m, true);
}

int win_activate(const char* class_name) {
  plat_hwnd w = plat_find_window(class_name ? class_name : "", "");
  if (!w) return 0;
  if (plat_is_iconic(w))
    plat_show_window(w, PLAT_SW_SHOWNORMAL);
  else
    plat_bring_to_top(w);
  return 1;
}

// ---- Surfaces of the slots ---------------------------------------------------------------
plat_surface* win_slot_surface(int slot) {
  plat_hwnd w = resolve_slot(slot);
  return w ? plat_window_surface(w) : nullptr;
}

plat_surface* win_current_surface() { return win_slot_surface(g_win.current); }

void win_surface_changed(int) {}

bool win_escape_was_close_box() { return g_win.close_esc_taken; }
