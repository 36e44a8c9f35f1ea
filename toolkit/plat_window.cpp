/*
 * Keeps the windows, their classes, the stacking order and the message queue of the process in one
 * State, reached through st(). Callers hold integer handles that find turns into a Window, and
 * tell passes changes on to the display if one is bound. plat_get_message and plat_peek_message
 * draw on next_queued; dispatching then leads through plat_send_message to the procedure of the
 * window's class. A class has to be registered before its first window. Procedures run inside
 * these calls and may create or destroy windows, so a Window pointer should not be trusted after
 * one returns.
 */
#include "toolkit/plat_window.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <vector>

#include "platform/plat_env.h"
#include "platform/plat_process.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"

namespace {

// A null proc is allowed: messages then go to plat_def_window_proc. The icon is only stored here
// and handed back by plat_class_info.
struct Class {
  int icon = 0;
  plat_wndproc proc = nullptr;
};

struct Window {
  std::string class_name;
  std::string title;
  unsigned style = 0;
  int x = 0, y = 0, width = 0, height = 0;  // outer rectangle
  plat_hwnd owner = 0;
  bool visible = false;
  // A minimised window has visible set as well, so code that needs it on screen has to test both
  // flags.
  bool iconic = false;
  // Set by plat_invalidate and cleared when the paint message is taken or sent, so several
  // invalidations before that lead to one repaint.
  bool invalid = false;
  plat_surface surface;
  bool surface_due = false;  // sized; its pixels are made when it is first drawn on or read
};

// Each handle in z_order must also be a key of windows, since the loops over z_order dereference
// find without a null check. Creating and destroying therefore update both.
struct State {
  std::map<std::string, Class> classes;
  std::map<plat_hwnd, Window> windows;
  std::vector<plat_hwnd> z_order;  // front first
  // Counts up and is not reused before a reset, so an old handle does not come to name a newer
  // window. Starting at 1 keeps 0 free for "no window".
  plat_hwnd next_handle = 1;
  std::deque<plat_msg> queue;
  // A flag and not a queue entry, which lets messages posted after the quit request still come
  // before it.
  bool quit = false;
  int quit_code = 0;
  plat_hwnd focus = 0;
  plat_hwnd capture = 0;
  int cursor_x = 0, cursor_y = 0;
  int cursor_shape = PLAT_CURSOR_ARROW;
  // Bindings: kept by plat_window_reset.
  plat_slot_resolver resolver = nullptr;
  const plat_display* display = nullptr;
  // Pixel buffers of destroyed windows, taken again by the next windows: a program opens and
  // closes its dialogs and sheets again and again, and fresh buffers of that size cost a page
  // fault per page each time.
  std::vector<std::vector<uint32_t>> spare_pixels;
};
constexpr size_t kSparePixels = 8;

// Built at the first call, so it also works when called while other static objects are being set
// up.
State& st() {
  static State s;
  return s;
}

// Does nothing when no display is bound or the display left this callback null, so a display may
// fill in only part of the table.
template <typename F, typename... A>
void tell(F plat_display::*fn, A... args) {
  const plat_display* d = st().display;
  if (d && d->*fn) (d->*fn)(args...);
}

// The pointer stays good while other windows come and go, because map nodes do not move, but dies
// with its own window.
Window* find(plat_hwnd w) {
  auto it = st().windows.find(w);
  return it == st().windows.end() ? nullptr : &it->second;
}

int caption_of(unsigned style) { return (style & PLAT_WS_CAPTION) ? PLAT_CAPTION_HEIGHT : 0; }

// The client area's surface, black. Its pixels are made at its first use: a headless run
// opens many windows it never draws on or snapshots.
void size_surface(Window& win) {
  // A captioned window 100 high has a client area of 76; one only 20 high would give -4 and gets
  // 0.
  int ch = win.height - caption_of(win.style);
  win.surface.width = win.width > 0 ? win.width : 0;
  win.surface.height = ch > 0 ? ch : 0;
  // clear() keeps the capacity, so plat_window_surface can fill the same buffer again if it is
  // large enough.
  win.surface.px.clear();
  win.surface_due = true;
}

plat_wndproc proc_of(const Window& win) {
  auto it = st().classes.find(win.class_name);
  return it == st().classes.end() ? nullptr : it->second.proc;
}

}  // namespace

// emplace leaves an existing entry untouched and reports false, which is how the first
// registration stays in force.
bool plat_register_class(const std::string& name, int icon, plat_wndproc proc) {
  return st().classes.emplace(name, Class{icon, proc}).second;
}

bool plat_class_info(const std::string& name, int* icon, plat_wndproc* proc) {
  auto it = st().classes.find(name);
  if (it == st().classes.end()) return false;
  if (icon) *icon = it->second.icon;
  if (proc) *proc = it->second.proc;
  return true;
}

// The window starts hidden, at the front of the stacking order, and its procedure gets no message
// about it. Negative sizes become 0, and an owner that names no window becomes 0.
plat_hwnd plat_create_window(const std::string& class_name, const std::string& title,
                             unsigned style, int x, int y, int width, int height,
                             plat_hwnd owner) {
  State& s = st();
  if (!s.classes.count(class_name)) return 0;
  plat_hwnd h = s.next_handle++;
  Window win;
  win.class_name = class_name;
  win.title = title;
  win.style = style;
  win.x = x;
  win.y = y;
  win.width = width > 0 ? width : 0;
  win.height = height > 0 ? height : 0;
  win.owner = find(owner) ? owner : 0;
  size_surface(win);
  s.windows.emplace(h, std::move(win));
  s.z_order.insert(s.z_order.begin(), h);
  // Told last, so that the display can already look the handle up.
  tell(&plat_display::created, h);
  return h;
}

// Works from the owned windows inwards: they go first, then this procedure gets PLAT_WM_DESTROY
// while its window still exists, then the display is told, and only then is the entry erased.
bool plat_destroy_window(plat_hwnd w) {
  State& s = st();
  Window* win = find(w);
  if (!win) return false;
  // Owned windows go first, as on the original platform.
  std::vector<plat_hwnd> owned;
  // Handles are collected before any is destroyed, because the recursive calls erase from the map
  // being walked.
  for (auto& [h, o] : s.windows)
    if (o.owner == w) owned.push_back(h);
  for (plat_hwnd h : owned) plat_destroy_window(h);
  if (plat_wndproc p = proc_of(*find(w))) p(w, PLAT_WM_DESTROY, 0, 0);
  if (!find(w)) return true;  // the procedure destroyed it itself
  tell(&plat_display::destroyed, w);
  // Saves the buffer before the erase below would free it. With eight kept and the smallest
  // holding 1000 pixels, one of 5000 replaces that smallest, while one of 500 is let go with its
  // window.
  if (std::vector<uint32_t>& px = find(w)->surface.px; px.capacity() > 0) {
    // Kept in place of the smallest one kept when as many are kept as are taken again.
    auto& spare = s.spare_pixels;
    px.clear();
    if (spare.size() < kSparePixels) {
      spare.push_back(std::move(px));
    } else if (auto least = std::min_element(spare.begin(), spare.end(),
                                             [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
               least->capacity() < px.capacity()) {
      *least = std::move(px);
    }
  }
  s.windows.erase(w);
  std::erase(s.z_order, w);
  // Messages still waiting for the window are dropped, and focus and capture let go of it, so that
  // none of them refers to a handle that is gone.
  std::erase_if(s.queue, [w](const plat_msg& m) { return m.hwnd == w; });
  if (s.focus == w) s.focus = 0;
  if (s.capture == w) s.capture = 0;
  return true;
}

bool plat_is_window(plat_hwnd w) { return find(w) != nullptr; }

bool plat_set_window_text(plat_hwnd w, const std::string& text) {
  Window* win = find(w);
  if (!win) return false;
  win->title = text;
  tell(&plat_display::changed, w);
  return true;
}

std::string plat_window_text(plat_hwnd w) {
  Window* win = find(w);
  return win ? win->title : std::string();
}

std::string plat_window_class(plat_hwnd w) {
  Window* win = find(w);
  return win ? win->class_name : std::string();
}

unsigned plat_window_style(plat_hwnd w) {
  Window* win = find(w);
  return win ? win->style : 0;
}

plat_hwnd plat_window_owner(plat_hwnd w) {
  Window* win = find(w);
  return win ? win->owner : 0;
}

// A change of size throws the client pixels away, and they come back black at the next use of the
// surface. A pure move keeps them.
bool plat_move_window(plat_hwnd w, int x, int y, int width, int height, bool repaint) {
  Window* win = find(w);
  if (!win) return false;
  win->x = x;
  win->y = y;
  bool resized = win->width != width || win->height != height;
  win->width = width > 0 ? width : 0;
  win->height = height > 0 ? height : 0;
  if (resized) size_surface(*win);
  tell(&plat_display::changed, w);
  // Sent even when only the position changed, and carries the client size, not the outer one.
  plat_send_message(w, PLAT_WM_SIZE, 0,
                    plat_make_lparam(win->surface.width, win->surface.height));
  // Goes by handle because the procedure may have destroyed the window during the message;
  // plat_invalidate then does nothing.
  if (repaint) plat_invalidate(w);
  return true;
}

bool plat_window_moved(plat_hwnd w, int x, int y) {
  Window* win = find(w);
  if (!win) return false;
  win->x = x;
  win->y = y;
  return true;
}

bool plat_window_rect(plat_hwnd w, int* x, int* y, int* width, int* height) {
  Window* win = find(w);
  if (!win) return false;
  if (x) *x = win->x;
  if (y) *y = win->y;
  if (width) *width = win->width;
  if (height) *height = win->height;
  return true;
}

// The origin lies below the caption: a captioned window at y 100 and 300 high reports y 124 and
// height 276.
bool plat_client_rect(plat_hwnd w, int* x, int* y, int* width, int* height) {
  Window* win = find(w);
  if (!win) return false;
  if (x) *x = win->x;
  if (y) *y = win->y + caption_of(win->style);
  if (width) *width = win->surface.width;
  if (height) *height = win->surface.height;
  return true;
}

// Makes the pixels if they are still due. After a resize the surface has its new size but no
// pixels until this is called again, so callers should fetch it anew and not keep the pointer.
plat_surface* plat_window_surface(plat_hwnd w) {
  Window* win = find(w);
  if (!win) return nullptr;
  if (win->surface_due) {
    const size_t need = static_cast<size_t>(win->surface.width) * static_cast<size_t>(win->surface.height);
    auto& spare = st().spare_pixels;
    // The window's own buffer is used when it is large enough; otherwise the spares are searched.
    // An empty client area needs 0 and takes no spare.
    if (win->surface.px.capacity() < need) {
      // The smallest that holds it: the larger ones stay for larger windows.
      auto fit = spare.end();
      for (auto it = spare.begin(); it != spare.end(); ++it)
        if (it->capacity() >= need && (fit == spare.end() || it->capacity() < fit->capacity())) fit = it;
      if (fit != spare.end()) {
        // The swap leaves the window's former, too small buffer in the spare slot, and the erase
        // frees it. Spares were cleared when kept, so only capacity comes across, not old pixels.
        win->surface.px.swap(*fit);
        spare.erase(fit);
      }
    }
    win->surface.resize(win->surface.width, win->surface.height, 0x000000);
    win->surface_due = false;
  }
  return &win->surface;
}

bool plat_show_window(plat_hwnd w, int mode) {
  Window* win = find(w);
  if (!win) return false;
  bool was = win->visible;
  win->visible = mode != PLAT_SW_HIDE;
  win->iconic = mode == PLAT_SW_MINIMIZE;
  tell(&plat_display::changed, w);
  // A hidden or minimised window is not marked for repaint here; showing it again does that.
  if (win->visible && !win->iconic) plat_invalidate(w);
  return was;
}

bool plat_is_iconic(plat_hwnd w) {
  Window* win = find(w);
  return win && win->iconic;
}

bool plat_is_visible(plat_hwnd w) {
  Window* win = find(w);
  return win && win->visible;
}

void plat_invalidate(plat_hwnd w) {
  if (Window* win = find(w)) win->invalid = true;
}

// Paints without waiting for the queue, and without asking whether the window is visible, as
// next_queued does.
void plat_update_window(plat_hwnd w) {
  Window* win = find(w);
  if (!win || !win->invalid) return;
  // Cleared before the procedure runs, so that an invalidation made while painting stays pending
  // for another repaint.
  win->invalid = false;
  plat_send_message(w, PLAT_WM_PAINT, 0, 0);
}

void plat_bring_to_top(plat_hwnd w) {
  State& s = st();
  if (!find(w)) return;
  std::erase(s.z_order, w);
  s.z_order.insert(s.z_order.begin(), w);
  tell(&plat_display::changed, w);
}

// Walks from the front, so the top-most of several matches wins. Windows with an owner are passed
// over.
plat_hwnd plat_find_window(const std::string& class_name, const std::string& title) {
  for (plat_hwnd h : st().z_order) {
    const Window& win = *find(h);
    if (win.owner == 0 && win.class_name == class_name && win.title == title) return h;
  }
  return 0;
}

plat_hwnd plat_window_at(int x, int y) {
  for (plat_hwnd h : st().z_order) {
    int cx = 0, cy = 0, cw = 0, chh = 0;
    plat_client_rect(h, &cx, &cy, &cw, &chh);
    const Window& win = *find(h);
    // The right and bottom edges are outside: a client area at x 10 and 100 wide covers 10 to 109.
    // A point on a caption does not match, so the search goes on to the windows behind.
    if (win.visible && !win.iconic && x >= cx && y >= cy && x < cx + cw && y < cy + chh) return h;
  }
  return 0;
}

// A handle that names no window clears the focus. The display hears of real changes only, unlike
// plat_set_capture, which tells it every time.
plat_hwnd plat_set_focus(plat_hwnd w) {
  plat_hwnd old = st().focus;
  st().focus = find(w) ? w : 0;
  if (st().focus != old) tell(&plat_display::focus, st().focus);
  return old;
}
plat_hwnd plat_get_focus() { return st().focus; }
plat_hwnd plat_set_capture(plat_hwnd w) {
  plat_hwnd old = st().capture;
  st().capture = find(w) ? w : 0;
  tell(&plat_display::capture, st().capture);
  return old;
}
void plat_release_capture() {
  st().capture = 0;
  tell(&plat_display::capture, 0);
}
plat_hwnd plat_get_capture() { return st().capture; }

void plat_screen_size(int* width, int* height) {
  int w = 1024, h = 768;
  // Takes a size only if both sides are from 1 to PLAT_SURFACE_MAX; otherwise the size held so far
  // stays.
  auto take = [&](int a, int b) {
    if (a <= 0 || b <= 0 || a > PLAT_SURFACE_MAX || b > PLAT_SURFACE_MAX) return false;
    w = a, h = b;
    return true;
  };
  int a = 0, b = 0;
  const char* e = plat_env("KOBU_SCREEN");
  // Both numbers must be read: "800x600" counts, while "800" gives one and leaves the choice to
  // the display.
  const bool named = e && *e && std::sscanf(e, "%dx%d", &a, &b) == 2 && take(a, b);
  const plat_display* d = st().display;
  if (!named && d && d->screen) {
    // Zeroed because the scan may have left a number behind; a callback that writes nothing is
    // then refused by take, and the default stays.
    a = b = 0;
    d->screen(&a, &b);
    take(a, b);
  }
  if (width) *width = w;
  if (height) *height = h;
}

void plat_cursor_pos(int* x, int* y) {
  if (x) *x = st().cursor_x;
  if (y) *y = st().cursor_y;
}

void plat_set_cursor_pos(int x, int y) {
  st().cursor_x = x;
  st().cursor_y = y;
}

int plat_set_cursor(int shape) {
  int old = st().cursor_shape;
  st().cursor_shape = shape;
  tell(&plat_display::cursor, shape);
  return old;
}
int plat_cursor() { return st().cursor_shape; }

void plat_flash_window(plat_hwnd w, bool invert) {
  if (Window* win = find(w)) {
    plat_record("flash", plat_cp932_to_utf8(win->title));
    tell(&plat_display::flash, w);
  }
}

void plat_beep(unsigned type) {
  // Only the icon bits count: 0x2030 is "exclamation", while the question (0x20) and information
  // (0x40) icons are "default".
  const char* kind = (type & 0xF0) == 0x30 ? "exclamation"
                     : (type & 0xF0) == 0x10 ? "error"
                                             : "default";
  plat_record("beep", kind);
  tell(&plat_display::beep, type);
}

void plat_post_message(plat_hwnd w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
  st().queue.push_back(plat_msg{w, msg, wparam, lparam});
}

void plat_post_front(plat_hwnd w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
  st().queue.push_front(plat_msg{w, msg, wparam, lparam});
}

// Asking twice before the quit message is taken still gives one message, with the later exit code.
void plat_post_quit_message(int exit_code) {
  st().quit = true;
  st().quit_code = exit_code;
}

// Runs the procedure at once, ahead of anything queued. The window may be gone when this returns.
intptr_t plat_send_message(plat_hwnd w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
  Window* win = find(w);
  if (!win) return 0;
  plat_wndproc p = proc_of(*win);
  return p ? p(w, msg, wparam, lparam) : plat_def_window_proc(w, msg, wparam, lparam);
}

namespace {
// The next queued message: posted ones, then the quit message, then a repaint.
bool next_queued(plat_msg& m, bool remove) {
  State& s = st();
  if (!s.queue.empty()) {
    // Without remove the message stays in front, so repeated peeks see the same one.
    m = s.queue.front();
    if (remove) s.queue.pop_front();
    return true;
  }
  if (s.quit) {
    m = plat_msg{0, PLAT_WM_QUIT, static_cast<uintptr_t>(s.quit_code), 0};
    // Taking the quit message clears the request, so it is delivered once per
    // plat_post_quit_message.
    if (remove) s.quit = false;
    return true;
  }
  // Walks from the back of the stacking order, so lower windows are painted before those above
  // them.
  for (auto it = s.z_order.rbegin(); it != s.z_order.rend(); ++it) {
    Window& win = *find(*it);
    if (win.invalid && win.visible) {
      m = plat_msg{*it, PLAT_WM_PAINT, 0, 0};
      if (remove) win.invalid = false;
      return true;
    }
  }
  return false;
}
}  // namespace

bool plat_get_message(plat_msg& m, const char* waiting_for) {
  // The queue is looked at again after each wait, so a wait that brought nothing simply leads to
  // another.
  while (!next_queued(m, true)) {
    const plat_display* d = st().display;
    if (d && d->wait)
      d->wait(waiting_for);
    else
      plat_headless_feed(waiting_for);
    plat_reap_signalled();
  }
  return m.message != PLAT_WM_QUIT;
}

bool plat_peek_message(plat_msg& m, bool remove) {
  // Lets the display queue input that has already arrived before the queue is read.
  tell(&plat_display::poll);
  return next_queued(m, remove);
}

// Covers letters, digits and a few control keys. Letters come out in lower case whatever modifier
// is held: key 'C' gives 'c'.
bool plat_translate_message(const plat_msg& m) {
  if (m.message != PLAT_WM_KEYDOWN || (m.lparam & PLAT_KEY_CHARS_POSTED)) return false;
  unsigned vk = static_cast<unsigned>(m.wparam);
  int ch = -1;
  if (vk == PLAT_VK_BACK || vk == PLAT_VK_TAB || vk == PLAT_VK_RETURN || vk == PLAT_VK_ESCAPE ||
      vk == PLAT_VK_SPACE || (vk >= '0' && vk <= '9'))
    ch = static_cast<int>(vk);
  else if (vk >= 'A' && vk <= 'Z')
    ch = static_cast<int>(vk - 'A' + 'a');
  if (ch < 0) return false;
  // Put in front so that the character directly follows its key down, before input that was queued
  // in the meantime.
  plat_post_front(m.hwnd, PLAT_WM_CHAR, static_cast<uintptr_t>(ch), m.lparam);
  return true;
}

intptr_t plat_dispatch_message(const plat_msg& m) {
  if (m.hwnd == 0) return 0;
  return plat_send_message(m.hwnd, m.message, m.wparam, m.lparam);
}

// Closing destroys the window, so a procedure that wants to keep it open must not pass
// PLAT_WM_CLOSE on to here.
intptr_t plat_def_window_proc(plat_hwnd w, unsigned msg, uintptr_t, intptr_t) {
  if (msg == PLAT_WM_CLOSE) plat_destroy_window(w);
  return 0;
}

void plat_set_slot_resolver(plat_slot_resolver fn) { st().resolver = fn; }

plat_hwnd plat_slot_window(int slot) { return st().resolver ? st().resolver(slot) : 0; }

void plat_window_reset() {
  State& s = st();
  const plat_slot_resolver resolver = s.resolver;
  const plat_display* display = s.display;
  // Drops everything at once: no procedure gets PLAT_WM_DESTROY, the display is not told, and
  // handles start at 1 again. The two bindings have to be copied out beforehand.
  s = State{};
  s.resolver = resolver;
  s.display = display;
}

// Only the pointer is kept, so the table must live as long as it is bound. The routine given to
// plat_bind_wait_display reads the current display at each call and yields an empty entry once
// null is set.
void plat_set_display(const plat_display* d) {
  st().display = d;
  plat_bind_wait_display([] {
    const plat_display* shown = st().display;
    return shown ? plat_wait_display{shown->fd, shown->service} : plat_wait_display{};
  });
}
const plat_display* plat_display_backend() { return st().display; }
