// Top-level windows, window classes and the message queue of the window-system stand-in.
//
// Every window belongs to this process. Its client area is a plat_surface that the drawing
// routines paint; windows with a caption are 24 pixels taller than their client area.
// There is one message queue per process: posted messages first, then a repaint of an
// invalidated window, then (headless) the next user action of the run script.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/plat_surface.h"

using plat_hwnd = int;  // 0: no window

enum : unsigned {
  PLAT_WM_NULL = 0x0000, PLAT_WM_DESTROY = 0x0002, PLAT_WM_SIZE = 0x0005,
  PLAT_WM_PAINT = 0x000F, PLAT_WM_CLOSE = 0x0010, PLAT_WM_QUIT = 0x0012,
  PLAT_WM_NCPAINT = 0x0085, PLAT_WM_NCLBUTTONDOWN = 0x00A1,
  PLAT_WM_KEYDOWN = 0x0100, PLAT_WM_KEYUP = 0x0101, PLAT_WM_CHAR = 0x0102,
  PLAT_WM_COMMAND = 0x0111, PLAT_WM_MOUSEMOVE = 0x0200,
  PLAT_WM_LBUTTONDOWN = 0x0201, PLAT_WM_LBUTTONUP = 0x0202, PLAT_WM_LBUTTONDBLCLK = 0x0203,
  PLAT_WM_RBUTTONDOWN = 0x0204, PLAT_WM_RBUTTONUP = 0x0205, PLAT_WM_RBUTTONDBLCLK = 0x0206,
  PLAT_WM_MBUTTONDOWN = 0x0207, PLAT_WM_MBUTTONUP = 0x0208, PLAT_WM_MOUSEWHEEL = 0x020A,
};

// Virtual keys.
enum : unsigned {
  PLAT_VK_BACK = 0x08, PLAT_VK_TAB = 0x09, PLAT_VK_RETURN = 0x0D, PLAT_VK_SHIFT = 0x10,
  PLAT_VK_CONTROL = 0x11, PLAT_VK_MENU = 0x12, PLAT_VK_ESCAPE = 0x1B, PLAT_VK_SPACE = 0x20,
  PLAT_VK_PRIOR = 0x21, PLAT_VK_NEXT = 0x22, PLAT_VK_END = 0x23, PLAT_VK_HOME = 0x24,
  PLAT_VK_LEFT = 0x25, PLAT_VK_UP = 0x26, PLAT_VK_RIGHT = 0x27, PLAT_VK_DOWN = 0x28,
  PLAT_VK_INSERT = 0x2D, PLAT_VK_DELETE = 0x2E, PLAT_VK_DECIMAL = 0x6E, PLAT_VK_F1 = 0x70,
};

// Window styles (what the stand-in needs of them).
enum : unsigned {
  PLAT_WS_POPUP = 0x1, PLAT_WS_CAPTION = 0x2, PLAT_WS_SYSMENU = 0x4, PLAT_WS_MINIMIZEBOX = 0x8,
  PLAT_WS_SIZEFRAME = 0x10, PLAT_WS_EX_DLGMODALFRAME = 0x20, PLAT_WS_EX_TOPMOST = 0x40,
  PLAT_WS_EX_TOOLWINDOW = 0x80,
  PLAT_WS_OVERLAPPEDWINDOW = PLAT_WS_CAPTION | PLAT_WS_SYSMENU | PLAT_WS_MINIMIZEBOX |
                             PLAT_WS_SIZEFRAME,
};
constexpr int PLAT_CAPTION_HEIGHT = 24;

// The wparam of mouse messages: the buttons and modifier keys held.
constexpr unsigned PLAT_MK_LBUTTON = 0x1, PLAT_MK_RBUTTON = 0x2, PLAT_MK_SHIFT = 0x4,
                   PLAT_MK_CONTROL = 0x8, PLAT_MK_MBUTTON = 0x10, PLAT_MK_ALT = 0x20;

struct plat_msg {
  plat_hwnd hwnd = 0;
  unsigned message = PLAT_WM_NULL;
  uintptr_t wparam = 0;
  intptr_t lparam = 0;
};

inline intptr_t plat_make_lparam(int lo, int hi) {
  return static_cast<intptr_t>((static_cast<uint32_t>(hi & 0xFFFF) << 16) |
                               static_cast<uint32_t>(lo & 0xFFFF));
}
inline int plat_lo_word(intptr_t v) { return static_cast<int>(static_cast<uint32_t>(v) & 0xFFFF); }
inline int plat_hi_word(intptr_t v) {
  return static_cast<int>((static_cast<uint32_t>(v) >> 16) & 0xFFFF);
}

using plat_wndproc = intptr_t (*)(plat_hwnd, unsigned msg, uintptr_t wparam, intptr_t lparam);

// ---- Classes ----------------------------------------------------------------------------
// Register a class by name; false when the name is registered already (the first
// registration's icon and procedure stay). Classes are never unregistered.
bool plat_register_class(const std::string& name, int icon, plat_wndproc proc);
// The icon and procedure of a registered class; false when the name is not registered.
bool plat_class_info(const std::string& name, int* icon, plat_wndproc* proc);

// ---- Windows ----------------------------------------------------------------------------
// Create a window of a registered class at screen (x, y), outer size width x height; 0 when
// the class is unknown. The client area is the outer size less the caption.
plat_hwnd plat_create_window(const std::string& class_name, const std::string& title,
                             unsigned style, int x, int y, int width, int height,
                             plat_hwnd owner);
// Destroy a window and the windows it owns (WM_DESTROY goes to each procedure first).
// Like every bool routine of windows below: false when w names no window, else true.
bool plat_destroy_window(plat_hwnd w);
bool plat_is_window(plat_hwnd w);
bool plat_set_window_text(plat_hwnd w, const std::string& text);
// Title, class, style and owner of a window; empty, 0 when w names no window.
std::string plat_window_text(plat_hwnd w);
std::string plat_window_class(plat_hwnd w);
unsigned plat_window_style(plat_hwnd w);
plat_hwnd plat_window_owner(plat_hwnd w);
// Move and size (outer size); the procedure gets WM_SIZE with the new client size, and a
// repaint is queued when asked.
bool plat_move_window(plat_hwnd w, int x, int y, int width, int height, bool repaint);
// The display moved the window (the user dragged it): only its position changes, with no
// message and no repaint.
bool plat_window_moved(plat_hwnd w, int x, int y);
// Outer rectangle on the screen; false for no window.
bool plat_window_rect(plat_hwnd w, int* x, int* y, int* width, int* height);
// Client size and the client origin on the screen.
bool plat_client_rect(plat_hwnd w, int* x, int* y, int* width, int* height);
// The client surface; nullptr when w names no window.
plat_surface* plat_window_surface(plat_hwnd w);

enum { PLAT_SW_HIDE = 0, PLAT_SW_SHOWNORMAL = 1, PLAT_SW_MINIMIZE = 6, PLAT_SW_SHOW = 5 };
// Show, hide or minimise; returns whether the window was visible before (false for none).
bool plat_show_window(plat_hwnd w, int mode);
bool plat_is_iconic(plat_hwnd w);   // false for no window
bool plat_is_visible(plat_hwnd w);  // false for no window
// Paint now (WM_PAINT straight to the procedure) when the window needs it.
void plat_update_window(plat_hwnd w);
void plat_invalidate(plat_hwnd w);
// Raise above the other windows; the top-most window of a class and title is found first.
void plat_bring_to_top(plat_hwnd w);
// Top-level window of the class whose title equals title; 0 when there is none.
plat_hwnd plat_find_window(const std::string& class_name, const std::string& title);
// Top-most visible window whose client area holds the screen point; 0 when none.
plat_hwnd plat_window_at(int x, int y);

plat_hwnd plat_set_focus(plat_hwnd w);  // returns the window that had the focus
plat_hwnd plat_get_focus();
plat_hwnd plat_set_capture(plat_hwnd w);  // returns the window that had the capture
void plat_release_capture();
plat_hwnd plat_get_capture();

// ---- Screen, cursor, signals ------------------------------------------------------------
// Screen size: what the environment variable KOBU_SCREEN says ("WxH"), else the display's
// screen, else (headless) 1024 x 768.
void plat_screen_size(int* width, int* height);
void plat_cursor_pos(int* x, int* y);
void plat_set_cursor_pos(int x, int y);
enum { PLAT_CURSOR_ARROW = 0, PLAT_CURSOR_WAIT = 1, PLAT_CURSOR_CROSS = 2 };
int plat_set_cursor(int shape);  // returns the shape it replaced
int plat_cursor();                // the current shape
// Signals of the end of a run; headless they are recorded ("flash <title>", "beep <kind>").
void plat_flash_window(plat_hwnd w, bool invert);
void plat_beep(unsigned type);

// ---- Message queue ----------------------------------------------------------------------
void plat_post_message(plat_hwnd w, unsigned msg, uintptr_t wparam, intptr_t lparam);
// Put a message at the front of the queue (what translation produces comes next).
void plat_post_front(plat_hwnd w, unsigned msg, uintptr_t wparam, intptr_t lparam);
void plat_post_quit_message(int exit_code);
// Call the window's procedure now and return its result (0 for no window).
intptr_t plat_send_message(plat_hwnd w, unsigned msg, uintptr_t wparam, intptr_t lparam);
// Take the next message, waiting for it. false for the quit message. With nothing queued,
// a headless run takes the next user action of the script; when the script has none, the run
// stops with a message naming waiting_for.
bool plat_get_message(plat_msg& m, const char* waiting_for);
// Take (remove) or look at the next queued message without waiting; false when none.
bool plat_peek_message(plat_msg& m, bool remove);
// Key down gives the character messages of its key; true when it queued one.
bool plat_translate_message(const plat_msg& m);
// Hands the message to its window's procedure: the procedure's result (0 for no window).
intptr_t plat_dispatch_message(const plat_msg& m);
// Default handling of a message; returns 0.
intptr_t plat_def_window_proc(plat_hwnd w, unsigned msg, uintptr_t wparam, intptr_t lparam);

// ---- Headless input ---------------------------------------------------------------------
// The run script names windows by slot; the window layer says which window a slot holds.
using plat_slot_resolver = plat_hwnd (*)(int slot);
void plat_set_slot_resolver(plat_slot_resolver fn);
plat_hwnd plat_slot_window(int slot);  // 0 when no resolver is set or the slot is empty
// Turn the next user action(s) of the script into queued messages; the run stops when the
// script has none (names waiting_for). Returns when at least one message was queued.
void plat_headless_feed(const char* waiting_for);
// The virtual key of a run-script key name (docs/script.md, case ignored); 0 for none.
unsigned plat_key_code(std::string_view name);

// Start of a headless program run: arms the run's deadline (environment KOBU_DEADLINE in
// seconds, default 600, 0 for none); when it passes the run stops with exit code 3. Without a
// display the run draws nothing (ras_set_ink) unless its script can show pixels: a snapshot
// or a control key (a copy to the clipboard).
void plat_run_begin();
// The headless run's state back to its start (tests): no deadline armed, ink on.
void plat_headless_reset();

// Forget every window, class and message (tests); the slot resolver and the display backend
// stay bound.
void plat_window_reset();

// ---- Display backend --------------------------------------------------------------------
// A display (the X11 desktop, toolkit/plat_x11.h) shows the windows and supplies the user's
// input in place of the run script. The window layer tells it of every change; with none set
// the run is headless.
struct plat_display {
  void (*created)(plat_hwnd w);
  void (*destroyed)(plat_hwnd w);
  void (*changed)(plat_hwnd w);  // title, rectangle, visibility or stacking
  // Queue the user's next input, waiting for it (at least one message queued on return).
  void (*wait)(const char* waiting_for);
  // Queue the input that has arrived, without waiting.
  void (*poll)();
  void (*cursor)(int shape);
  void (*flash)(plat_hwnd w);
  void (*beep)(unsigned type);
  void (*capture)(plat_hwnd w);  // 0: released
  void (*focus)(plat_hwnd w);
  // For waits outside the message queue (a launcher waiting for its child): a descriptor
  // that becomes readable when the display has something (-1: none), and the routine that
  // takes it without waiting (repaints, clipboard requests; input is queued).
  int (*fd)();
  void (*service)();
  // The size of the screen the windows are on, in pixels.
  void (*screen)(int* width, int* height);
};
void plat_set_display(const plat_display* d);
const plat_display* plat_display_backend();
// Key messages whose lparam has this bit come with their character messages already posted
// by the display (text of the input method); translation adds none for them.
constexpr intptr_t PLAT_KEY_CHARS_POSTED = intptr_t{1} << 28;
