// Shared state of the X11 display backend (plat_x11.cpp, x11_dialog.cpp).
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/plat_window.h"
#include "toolkit/plat_x11.h"

class dlg_box;

namespace x11 {

// A slot window (or any window of the window layer) on the display.
struct XWin {
  Window xw = 0;
  int w = 0, h = 0;  // client size the X window has (or was asked for)
  bool map_asked = false;
  bool mapped = false;
  bool urgent = false;
  std::vector<uint32_t> shown;  // pixels last put, to put only changes
  int shown_w = -1, shown_h = -1;
};

// A dialog on the display while it runs.
struct Dialog {
  dlg_box* box = nullptr;
  Window xw = 0;
  int w = 0, h = 0;
  bool mapped = false;
  bool focused = false;
  Window owner = 0;  // the window that had the focus before; it gets it back at the end
  std::vector<uint32_t> shown;
};

struct Conn {
  Display* dpy = nullptr;
  int screen = 0;
  Window root = 0;
  Visual* visual = nullptr;
  int depth = 24;
  Colormap colormap = 0;
  GC gc = nullptr;
  XIM im = nullptr;
  Atom im_server = 0;      // the selection an input method server named by XMODIFIERS owns
  bool im_remote = false;  // im talks to that server (it can end while the program runs)
  std::map<Window, XIC> ics;
  Atom wm_delete = 0, utf8 = 0, clipboard = 0, targets = 0, png = 0, frame_extents = 0;
  Window helper = 0;  // owner of the CLIPBOARD selection
  Cursor cursors[3] = {0, 0, 0};
  int cursor_shape = 0;
  std::map<plat_hwnd, XWin> wins;
  std::vector<Dialog*> dialogs;                   // running modal dialogs, innermost last
  std::vector<std::unique_ptr<Dialog>> modeless;  // open modeless dialogs
  std::vector<std::unique_ptr<Dialog>> gone;      // closed ones, freed at the next pump
  uint64_t clip_seq = 0;
  bool clip_has_text = false;
  std::string clip_utf8;
  std::string clip_png;  // saved screen area as PNG
  bool lost = false;
  bool setting_focus = false;
  plat_x11_stats stats;  // what was sent (the redraw benchmark)
  struct Click {
    plat_hwnd window = 0;
    unsigned button = 0;
    Time time = 0;
    int x = 0, y = 0;
  } last_click;
};

// The backend's run state in one place. The connection lives from plat_x11_open to
// plat_x11_close; the program's handler for a lost display is set before the display opens,
// and the viewer's copies folder serves every connection of the process.
struct Backend {
  Conn* conn = nullptr;
  plat_x11_lost_fn lost_handler = nullptr;
  bool lost_reported = false;  // the loss is told once, however many requests fail
  int pump_depth = 0;          // pumps running: a dialog opened from an event nests one
  std::chrono::steady_clock::time_point last_flush;  // last time every window was shown
};
extern Backend backend;
// The open connection (null while the display is closed), as every routine names it.
inline Conn*& g = backend.conn;

bool live();
XWin* by_hwnd(plat_hwnd w);
// What a window is to the window manager (EWMH type): a main window, a fixed-size tool
// window of a main window, a modeless dialog or a modal one.
enum class Kind { normal, utility, dialog, modal };
Window make_window(int x, int y, int w, int h, const std::string& title_cp932, Window owner,
                   bool decorated, bool fixed, Kind kind);
void set_title(Window xw, const std::string& cp932);
void set_urgency(Window xw, bool on);
// Put part of a surface (w x h from sx, sy) at row dy of the window, column 0.
void put_pixels(Window xw, const plat_surface& s, int sx, int sy, int w, int h, int dy = 0);
// Put what changed of a slot window (everything when forced), and of all windows.
void present_window(plat_hwnd h, XWin& x, bool force);
void present_all();
XIC ic_for(Window xw);
// The input method: opened at start (waiting for its server when it is not there yet), and
// dropped when its server ends.
void im_start();
void im_gone();
void forget_window(Window xw);
unsigned vk_of(KeySym k);
// Key press: its keysym, and the text it gives (input method first) as CP932.
KeySym key_press(XKeyEvent& e, std::string& cp932);
// Show what changed, then take the events that arrived, waiting up to timeout_ms for the
// first; true when any were taken.
bool pump(int timeout_ms);
void dispatch(XEvent& ev);

// Dialogs (x11_dialog.cpp).
void dialog_run_modal(dlg_box& box);
void dialog_modeless(dlg_box& box, bool open);
void dialog_present(Dialog& d, bool force);
void dialog_event(Dialog& d, XEvent& ev, bool innermost);
int message_box(const char* text, const char* caption, unsigned type);

}  // namespace x11
