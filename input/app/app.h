// The input program's main flow and its editing screen: start-up, title screen, project
// list, the edit loop and its event routing, the window slots and their layout, the
// character-cell field editor, running the other programs and the automatic save.
//
// The later screens plug in through g_app.hooks (views, menu, active command) and the slot
// painters and handler of slots 4, 5 and 7; every hook left empty does nothing.
#pragma once
#include <cstdint>

#include "common/window/win_slot.h"

// ---- Hooks of the screens built on this program -------------------------------------------
struct app_hooks {
  // Views: redraw the model in slot 0, fit it to the window, the arrow-key rotation, the
  // wheel zoom at a point (direction 0 away from the user, 1 towards), the whole model in
  // 3-D, the monitor position, the neighbour display and the perspective toggles.
  int (*view_redraw)() = nullptr;
  int (*view_fit)() = nullptr;
  int (*view_rotate_key)(int key) = nullptr;
  int (*view_zoom_at)(int x, int y, int direction) = nullptr;
  int (*view_3d_draw)() = nullptr;
  int (*monitor_draw)() = nullptr;
  int (*neighbor_toggle)() = nullptr;    // returns the new state (1 on)
  int (*perspective_toggle)() = nullptr; // returns the new state (1 perspective)
  // The active command's overlay (button " データ表示 ").
  int (*overlay_draw)() = nullptr;
  // Drawing point (y upward) of lattice node (ix, iy) of the current view in slot 0; 0 when
  // the node is shown. Used by the run script's "node" action.
  int (*node_point)(int ix, int iy, int16_t* x, int16_t* y) = nullptr;
  // Menu window (slot 3): paint, and an event of that window.
  int (*menu_paint)() = nullptr;
  int (*menu_event)(win_event_rec* ev) = nullptr;
  // Clear the current group and selected row of the menu (screen reset).
  int (*menu_reset)() = nullptr;
  // An event of slot 0 for the active command; non-zero when a click handler took it.
  int (*command_event)(win_event_rec* ev) = nullptr;
  // A project was loaded into memory (before the screen reset that fits and draws it).
  int (*project_loaded)() = nullptr;
  // The drawing settings: stored after dialogs 111 and 112, and the flags dialog 112 stores.
  int (*draw_rec_save)(int32_t flags) = nullptr;
  int32_t (*draw_flags_get)() = nullptr;
};
// The hooks bound at start by the screens' bind routines; app_reset puts them back into
// g_app.hooks.
app_hooks& app_bound_hooks();

// View kind: 0 plan, 1 axis view in X, 2 axis view in Y, 255 while another program runs.
struct view_state_rec {
  uint8_t kind = 0;
  int16_t level = 0;  // current floor level (0 = lowest)
  int16_t xline = 1;  // lattice index of the current X grid line (2 i + 1)
  int16_t yline = 1;  // lattice index of the current Y grid line
};

struct app_state {
  int16_t master_set = 0;   // the standard master set being edited, 0 none
  bool zoom_mode = false;   // Shift held
  bool replay = false;      // handle the same event record again without waiting
  // The event record the edit loop handles: a screen that ends on a press meant for another
  // window stores the press here and sets replay.
  win_event_rec loop_event{};
  int16_t plan_w = 616, plan_h = 528;  // last known client size of slot 0
  int16_t last_move_slot = -1;
  int16_t entry = 0;        // entry of the active command; slot 4 gets events while non-zero
  view_state_rec view;
  app_hooks hooks;
  // Rubber band of a drag in slot 0.
  int16_t band = 0;         // 0 none, 1 armed, 2 drawn
  int16_t band_x0 = 0, band_y0 = 0;
  int16_t band_rect[4] = {};
  bool editing = false;     // inside edit_loop
};
extern app_state g_app;
// Everything as at program start (tests); the hooks stay bound.
void app_reset();

// ---- Main flow -------------------------------------------------------------------------
int ws_main(const char* cmd_line);
// Title screen; 0, the chosen standard master set 1-5, or -1 (no settings, or the master
// set dialog cancelled).
int ws_titi(int16_t with_items);
// The editing event loop; returns the last event code.
int edit_loop();
// Handle one event of the edit loop (the table of the loop; tests call it directly).
void edit_event(win_event_rec* ev);
// Window-destroy handler while editing: save, question, master write-back, end.
void exit_save_prompt();
// The end of one editing run: save and free the model, close the work files, ask
// "保存しますか？" (Yes/No/Cancel when cancel is offered, else Yes/No) and on No copy the
// scratch folder back. Returns 1 for Yes, 0 for No, 2 for Cancel.
int edit_run_end(bool offer_cancel);
// The scratch copy of the current work slot (folder 999), taken afresh. 0, -1 on failure.
int scratch_take();
// Ends the process (std::exit unless a test replaces it; the replacement must not return).
[[noreturn]] void app_exit(int code);
void app_set_exit(void (*fn)(int));
// The program's hooks of the record layer: the file copy of projects (a missing source
// fails and makes no target) and the position of the list window.
void app_bind_hooks();
// A library of this program above the app adds its own record-layer hooks (backup and
// restore, the file copy, the CAD imports): app_bind_hooks hands its set to every fn added
// before binding it. nullptr removes them all.
struct wfc_hooks;
using app_hooks_fill_fn = void (*)(wfc_hooks& hooks);
void app_hooks_extend(app_hooks_fill_fn fn);

// ---- Project list ----------------------------------------------------------------------
// 0 a project was chosen (it exists; the current work slot is set and its scratch copy
// taken), 1 ended by the designer, -1 allocation failure.
int proj_select();

// ---- Window layout ---------------------------------------------------------------------
struct window_layout_rec {
  int16_t zoom_x = 0, zoom_y = 0, zoom_w = 616, zoom_h = 528;
  int16_t left1_x = 616, left1_y = 128;
  int16_t left2_x = 784, left2_y = 0;
  int16_t menu_x = 784, menu_y = 280;
  int16_t list_x = 1, list_y = 553;
};
extern window_layout_rec g_layout;
// Read the [WINDOW] keys (defaults for out-of-range values) into g_layout.
void window_layout_read();
// Read the keys and open slots 0-3.
int window_layout_open();
// Write the keys of slots 0-3 and close them.
int window_layout_save();
// Command 510: positions and zoom size back to the defaults (in memory only).
int window_layout_reset();
// Hook of the window layer when slot 4 closes: write and remember its position.
int list_win_save();
// Repaint one slot; 1, or 0 when the slot has nothing to paint.
int win_repaint(int slot);
using slot_painter_fn = int (*)();
using slot_event_fn = int (*)(win_event_rec* ev);
int slot_painter_set(int slot, slot_painter_fn fn);
int slot_event_set(int slot, slot_event_fn fn);
// No current group, no selected row, level list, fit, repaint of slots 0-3.
int screen_reset();
// Route an event by its slot; 1 when a click handler of the active command took it.
int main_event(win_event_rec* ev);
// Raised (pressed 0) or pressed (1) button with its label at (x, y), 8 pixels a byte, 24 high;
// any other value draws the face and label without a border.
int button_draw(int x, int y, const char* label, int pressed, int face = 39);
// The five points of a closed rectangle outline.
struct gr_pt;
int rect_outline(int x, int y, int w, int h, gr_pt* out);

// Level list (slot 1).
int level_list_build();
int level_list_paint();
int level_list_scroll(bool down);
int level_list_rows();
int level_list_first();
bool level_list_selected(int row);
int level_list_event(win_event_rec* ev);
void level_list_free();
// View-control buttons (slot 2).
int view_buttons_paint();
int view_buttons_event(win_event_rec* ev);

// ---- Field editor ----------------------------------------------------------------------
int field_input(int col, int row, char* text, int width, int fg, int bg, win_event_rec* ev,
                int mode);

// ---- Running the other programs, automatic save ----------------------------------------
// The clock of the automatic save and the title screen: seconds, shifted by the run
// script's "clock" action (tests set it with app_clock_advance).
int32_t app_clock();
void app_clock_advance(int32_t seconds);
// Runs a program of the suite on the project (flags: low four bits save and release the model
// before, high four bits reload it after). exec_wait's result (0 after a normal end; the
// reason is exec_failure()); a null command line starts nothing and only saves or reloads.
int run_and_wait(uint8_t flags, const char* cmd_line);
void run_watch(win_event_rec* ev);
void file_saver_tick(win_event_rec* ev);
int file_saver_dlg();
int32_t file_saver_interval();
int32_t file_saver_last();
void file_saver_restart();
// The interval as at program start (300 s), the clock unshifted.
void file_saver_reset_interval();

// ---- Run-script actions of the input program ---------------------------------------------
// Registers "menu", "node", "level" and "clock" with the window layer.
void app_script_verbs();
