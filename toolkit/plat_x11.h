// X11 display backend: the windows, dialogs and message boxes of a program become top-level
// windows of an X display, and the user's mouse and keyboard there become the program's
// messages (in place of the headless run script).
//
// Choice: a program uses the display only when the environment says KOBU_DISPLAY=x11; the
// display is the one named by DISPLAY. Without KOBU_DISPLAY the run is headless. Asked for and
// not reachable, the program stops with a message naming the display (exit code 3).
//
// Every window shows the very pixels the headless backend paints: a slot window its client
// surface, a dialog its rendered client area (the window manager draws the caption).
#pragma once
#include <string>

#include "toolkit/plat_window.h"

// Open the display when KOBU_DISPLAY=x11 (called by plat_run_begin). true when in use.
bool plat_x11_start_from_env();
// Open the named display (nullptr: $DISPLAY) and become the window backend, the modal dialog
// runner and the message box backend. false with the reason when it cannot be opened.
bool plat_x11_open(const char* display_name, std::string* error);
// Close the display (nothing when it is not open): windows stay known to the window layer,
// headless again. The lost-display handler stays set.
void plat_x11_close();
// true while the display is in use.
bool plat_x11_active();

// Orderly end of the program when the display connection is lost (the window layer closes
// its windows, signals the finish and closes its files). It must not return; when none is
// set, or it returns, the process exits with code 3.
using plat_x11_lost_fn = void (*)();
void plat_x11_set_lost_handler(plat_x11_lost_fn fn);

// X window id of a window (0 when not shown on the display).
unsigned long plat_x11_window_id(plat_hwnd w);

// What the display backend sent since the display was opened: images put (and their bytes),
// flushes of the output buffer, and all requests (for the redraw benchmark).
struct plat_x11_stats {
  long images = 0, image_bytes = 0, flushes = 0, requests = 0;
};
plat_x11_stats plat_x11_counters();
// Puts what changed in the windows on the display now (the pump does it when it runs);
// wait: until the server has taken it all (a round trip).
void plat_x11_present(bool wait);
