// Program entry, the twelve window slots and the event pump.
//
// Every program window is opened, moved, selected and closed through a slot number (0 to
// 11). Events come as a compact record: event code, key code, a point in drawing
// coordinates (x to the right, y upward from the bottom of the client area) and the slot.
// Closing any slot window puts "ENDSIM" on the clipboard: the finish signal a launching
// program waits for.
#pragma once
#include <cstdint>

#include "toolkit/plat_window.h"

constexpr int WIN_SLOTS = 12;  // slots 0 to 11; slot 12 only ever holds a dialog's handle

enum : int16_t { WIN_FIXED = 1, WIN_SIZABLE = 2, WIN_CAPTION = 4 };

struct win_slot_rec {
  int16_t width;     // client width as last opened, moved or resized
  int16_t height;    // client height; drawing flips y with it
  int16_t state;     // 0 free, else WIN_FIXED / WIN_SIZABLE / WIN_CAPTION bits
  plat_hwnd window;  // meaningless while the slot is free
};
extern win_slot_rec win_slots[WIN_SLOTS + 1];

// Event codes.
enum {
  WIN_EV_KEY = 1, WIN_EV_KEYUP = -1, WIN_EV_MOVE = 2, WIN_EV_LDOWN = 3, WIN_EV_LUP = -3,
  WIN_EV_DBLCLK = 4, WIN_EV_RDOWN = 5, WIN_EV_RUP = -5, WIN_EV_PAINT = 10, WIN_EV_SIZE = 20,
  WIN_EV_WHEEL = 30,
};
// Key codes of key events (characters arrive as their byte).
enum : uint8_t {
  WIN_KEY_ENTER = 13, WIN_KEY_ESC = 27, WIN_KEY_DELETE = 25, WIN_KEY_LEFT = 240,
  WIN_KEY_RIGHT = 241, WIN_KEY_UP = 242, WIN_KEY_DOWN = 243,
};

struct win_event_rec {
  uint8_t key;   // key code; wheel direction (0 forward, 1 backward)
  int16_t x;     // client x of the message point
  int16_t y;     // y in drawing coordinates
  int32_t slot;  // slot whose window got the message
  int32_t code;  // event code, 0 for messages that give no event
};

using win_event_fn = void (*)(win_event_rec* ev);
using win_destroy_fn = void (*)();
using win_main_fn = int (*)(const char* cmd_line);

// Program entry: marks the slots free, registers the program's class, runs the main routine
// with the command line (CP932) and returns its result (0 for a routine that returns 0).
int WinMain(void* instance, void* prev_instance, const char* cmd_line, int show,
            win_main_fn main_routine);
// main() of a program: the host arguments (UTF-8) joined by blanks become the command line;
// the exit code is the routine's result, or 1 when the run noted a failure (plat_run_failed),
// whose reason is then the last line of the standard error.
int win_run(int argc, char** argv, win_main_fn main_routine);

// Opens the slot's window (closing the one it held) and returns the slot number, as the
// calls of the window layer do, whether or not a window could be made.
int16_t win_open(int16_t slot, int16_t x, int16_t y, int16_t width, int16_t height, int kind,
                 const char* title);
// These return 0 whatever happened (the layer's convention; a bad slot does nothing).
int win_close(int16_t slot);
int win_move(int16_t slot, int16_t x, int16_t y, int16_t width, int16_t height);
int win_size_get(int16_t slot, int16_t* width, int16_t* height);
int win_title(int16_t slot, const char* text);
int win_set_event_cb(win_event_fn fn);
int win_set_destroy_cb(win_destroy_fn fn);
// Called when the window of slot 4 (the list and form window) is closed by its close box; the
// program ends its list there. The slot is closed afterwards when the callback left it open.
// Unbound: the slot is just closed.
using win_list_close_fn = void (*)();
int win_set_list_close_cb(win_list_close_fn fn);
int win_capture(int flag, int16_t slot);
int cursor_pos(int flag, int16_t* point);
// Makes the slot current; returns it. win_current: the current slot.
int16_t win_select(int16_t slot);
int16_t win_current();
// Takes one message (waiting for it) and fills ev: the event code (0 for a message without
// an event), a window command's id, or the default handling's result for other messages.
intptr_t win_get_event(win_event_rec* ev);
// Takes messages until win_get_event gives a non-zero result, and returns that.
intptr_t win_wait_event(win_event_rec* ev);
// A window that closed on a press (a splash closing on the user's click or key) consumes
// the whole act: the release of that press (WIN_EV_LDOWN, WIN_EV_RDOWN, WIN_EV_DBLCLK or
// WIN_EV_KEY), and a key's characters before it, reach no window. A mouse press, or a
// key pressed anew, ends the wait for it.
void win_drop_release(int press_code);
// Whether the last key event was the Esc that a slot window's close box gives.
bool win_escape_was_close_box();
// Esc arrives twice, as its key and as its character: a loop that ended on the key drops
// the character waiting behind it, so the caller does not take it for a second Esc.
void win_drop_escape_echo();
// Brings the window of the class to the top: 1, or 0 when there is none.
int win_activate(const char* class_name);

// The message most recently taken by win_get_event or win_pump.
const plat_msg& win_last_message();
void win_set_last_message(const plat_msg& m);
// Slot (0 to 10) whose window is w; -1 when none.
int win_slot_of(plat_hwnd w);
// Forget all slots, callbacks and windows (tests).
void win_reset();

// A program's own run-script action: while no message is queued, win_get_event takes the
// script's next action when its verb was registered here and hands it to fn (which may post
// messages or change the program's state). Registered verbs stay until win_reset.
struct plat_action;
using win_script_fn = void (*)(const plat_action& action);
void win_script_verb(const char* verb, win_script_fn fn);
