// The input program's command menu (window slot 3) and its command dispatcher.
//
// The menu is a column of 16 group buttons and a column of 16 item rows; a group fills the
// rows with its items, a row runs its command code through command_exec. Every code is one
// row of the command table (commands.cpp): its data kind, the pick set-up it gives the view,
// the list, floor selection or form it opens, whether it finishes at once, and its handler.
// The routines of the other screens that the set-ups call are bound into menu_st().routines
// (each slot left empty does nothing); command_handler_set binds a code's own action.
#pragma once
#include <cstdint>

#include "common/window/win_slot.h"

// ---- Menu tables ---------------------------------------------------------------------------
struct menu_group_rec {
  const char* label;   // UTF-8 source text; 11 bytes in CP932
  int16_t x, y;        // drawing position, set when the window is painted
  int16_t code;        // group code
  uint8_t in_master;   // 1: shown while a standard master set is open
};
struct menu_item_rec {
  const char* label;   // UTF-8 source text; 12 bytes in CP932
  int16_t cmd_code;    // 0 an empty row
  int16_t in_master;   // 1: usable while a standard master set is open
  uint8_t highlight;   // 1: drawn in the highlight face
};
struct menu_row_rec {
  const char* label;   // CP932
  int16_t x, y;
  int16_t cmd_code;
  uint8_t active, highlight;
};
constexpr int MENU_GROUPS = 16, MENU_ROWS = 16;
constexpr int MENU_GROUP_X = 8, MENU_ROW_X = 104;
// Drawing y of group or row i (y upward from the window's lower edge).
constexpr int menu_y(int i) { return 394 - 26 * i; }

// The constant group table and the item table of group index g (count in *n).
const menu_group_rec* menu_groups();
const menu_item_rec* menu_items(int g, int* n);

struct menu_state {
  int16_t group = -1;     // current group index, -1 none
  int16_t row = -1;       // selected row index, -1 none
  menu_row_rec rows[MENU_ROWS] = {};
};
// Sets menu_st().cmd_code and tells menu_st().routines.command_changed.
void cmd_code_set(int16_t code);

// True while a standard master set is open (project number above 300).
bool menu_master_mode();
// Index hit by a left press at (x, y) of slot 3: 0-15, or -1 below the lowest button.
// *group is set to true for the group column (x left of the item rows).
int menu_hit(int x, int y, bool* group);
// Fill the item rows for a group code; 0.
int menu_labels(int group_code);
// Redraw the 16 item rows; 0.
int menu_rows_draw();
// Paint the whole menu window; 0.
int menu_paint();
// An event of slot 3 (a left press chooses a group or runs a row); 0.
int menu_event(win_event_rec* ev);
// No current group, no selected row; 0.
int menu_reset();
// Redraw the current group's button raised (its list window was closed); the row stays.
int menu_group_release();
// The list window closed by its close box: the pick state is cleared, the list and floor
// windows end, and the current group is drawn raised while the row that opened the list stays
// pressed. Bound as the window layer's list-close callback.
void menu_list_closed();
// A button in the highlight face (52): pressed 1, raised 0, any other value without border.
int button_draw_hl(int pressed, int x, int y, const char* label);

// ---- Pick set-up of the active command -------------------------------------------------------
struct pick_points {
  int16_t x1, y1;  // press
  int16_t x2, y2;  // release
};
struct cell_range {
  int16_t lo[3], hi[3];  // lattice corners (x, y, z)
};
using cell_fn_t = int (*)(int mode, const int16_t cell[3], int level_offset, int range_flag,
                          const pick_points* pts);
using after_fn_t = int (*)(int draw, const int16_t cell[3]);
using pick_fn_t = int (*)(int mode, const pick_points* pts);
using click_fn_t = int (*)(int button, int x, int y);
using overlay_fn_t = int (*)(int cursor_kind, int slot);

// The entry to place is g_app.entry (input/app/app.h).
struct pick_setup_rec {
  int16_t attr_kind = 0;    // 0 no picking, 1 node, 2 edge, 4 panel
  int16_t cursor_kind = 0;  // 1 node, 2 edge, 4 wall, 8 plan panel
  int32_t set_flags = 0;
  int32_t need_flags = 0;
  int16_t slot = 0;
  cell_fn_t cell_fn = nullptr;    // none: the default placer
  after_fn_t after_fn = nullptr;
  pick_fn_t pick_fn = nullptr;    // replaces the default apply of a view release
  click_fn_t click_fn = nullptr;  // takes a view press instead of any picking
  overlay_fn_t overlay = nullptr; // the command's own overlay painter
};
// Registers the active command's overlay painter; 1.
int overlay_fn_set(overlay_fn_t fn);
overlay_fn_t overlay_fn_get();

// ---- Routines of the other screens -------------------------------------------------------------
// X(name, result, parameters): one slot of menu_st().routines each.
#define KOBU_CMD_ROUTINES(X)                                                                \
  /* named lists, floor selection, forms (list window slot 4) */                             \
  X(list_select, int, (int file, const char* name, int flag))                                 \
  X(floor_select, int, (int file, const char* name, int mode))                                \
  X(wv_form, int, (const char* form))                                                         \
  X(sheet_form, int, (int mode, const char* form, void* record, int32_t size))                \
  X(list_close, int, ())                                                                      \
  X(floor_select_close, int, ())                                                              \
  /* picking and placement */                                                                 \
  X(elem_pick_apply, int, (int mode, const pick_points* pts))                                 \
  X(cell_pick, int, (int cursor_kind, const pick_points* pts, cell_range* out))               \
  X(param_pickup, int, (const cell_range* cells))                                             \
  X(subkind_set, int, (int n))                                                                \
  X(view_zoom_rect, int, (const pick_points* pts))                                            \
  X(attr_overlay_draw, int, (int cursor_kind, int slot))                                      \
  /* painters run around each placement */                                                   \
  X(wall_draw, int, (int draw, const int16_t cell[3]))                                        \
  X(opening_draw, int, (int draw, const int16_t cell[3]))                                     \
  X(wall_flash, int, (int draw, const int16_t cell[3]))                                       \
  X(beam_draw, int, (int draw, const int16_t cell[3]))                                        \
  X(small_beam_draw, int, (int draw, const int16_t cell[3]))                                  \
  X(cant_beam_draw, int, (int draw, const int16_t cell[3]))                                   \
  X(access_opening_draw, int, (int draw, const int16_t cell[3]))                              \
  X(floor_label_draw, int, (int draw, const int16_t cell[3]))                                 \
  X(lower_floor_label_draw, int, (int draw, const int16_t cell[3]))                           \
  X(cant_floor_draw, int, (int draw, const int16_t cell[3]))                                  \
  X(cant_floor_low_draw, int, (int draw, const int16_t cell[3]))                              \
  X(plate_range_draw, int, (int draw, const int16_t cell[3]))                                 \
  X(hardware_mark_draw, int, (int draw, const int16_t cell[3]))                               \
  /* cell routines of the member commands */                                                  \
  X(yuka_set, int, (int, const int16_t*, int, int, const pick_points*))                       \
  X(small_beam_set, int, (int, const int16_t*, int, int, const pick_points*))                 \
  X(cant_floor_cell, int, (int, const int16_t*, int, int, const pick_points*))                \
  X(cant_beam_cell, int, (int, const int16_t*, int, int, const pick_points*))                 \
  X(node_state_cell, int, (int, const int16_t*, int, int, const pick_points*))                \
  X(floor_force_set, int, (int, const int16_t*, int, int, const pick_points*))                \
  X(wall_end_set, int, (int, const int16_t*, int, int, const pick_points*))                   \
  X(outer_wall_set, int, (int, const int16_t*, int, int, const pick_points*))                 \
  X(joist_hw_set, int, (int, const int16_t*, int, int, const pick_points*))                   \
  X(node_hw_set, int, (int, const int16_t*, int, int, const pick_points*))                    \
  X(lower_floor_set, int, (int, const int16_t*, int, int, const pick_points*))                \
  X(cant_floor_low_cell, int, (int, const int16_t*, int, int, const pick_points*))            \
  /* overlays */                                                                              \
  X(cant_floor_overlay, int, (int cursor_kind, int slot))                                     \
  X(cant_beam_overlay, int, (int cursor_kind, int slot))                                      \
  X(node_state_draw, int, (int cursor_kind, int slot))                                        \
  X(wall_end_draw, int, (int cursor_kind, int slot))                                          \
  X(outer_wall_draw, int, (int cursor_kind, int slot))                                        \
  X(joist_hw_draw, int, (int cursor_kind, int slot))                                          \
  X(node_hw_draw, int, (int cursor_kind, int slot))                                           \
  X(wl_sqar_overlay, int, (int cursor_kind, int slot))                                        \
  X(face_align_overlay, int, (int cursor_kind, int slot))                                     \
  X(node_offset_show, int, (int cursor_kind, int slot))                                       \
  /* press handlers (button 1 left, 0 right) */                                               \
  X(special_load_press, int, (int button, int x, int y))                                      \
  X(plate_range_pick, int, (int button, int x, int y))                                        \
  X(wl_sqar_pick, int, (int button, int x, int y))                                            \
  X(storey_copy, int, (int button, int x, int y))                                             \
  X(straighten_press, int, (int button, int x, int y))                                        \
  X(rotate_press, int, (int button, int x, int y))                                            \
  X(face_align_press, int, (int button, int x, int y))                                        \
  X(distance_measure, int, (int button, int x, int y))                                        \
  /* release handlers (mode 1 left, 0 right) */                                               \
  X(grid_edit_click, int, (int mode, const pick_points* pts))                                 \
  X(span_divide, int, (int mode, const pick_points* pts))                                     \
  X(node_move_click, int, (int mode, const pick_points* pts))                                 \
  X(line_restore_click, int, (int mode, const pick_points* pts))                              \
  X(dump_pick, int, (int mode, const pick_points* pts))                                       \
  /* per-element records: the number of records (0 none) / write back and free */            \
  X(wl_sqar_open, int, (int code))                                                            \
  X(wl_sqar_close, int, (int code))                                                           \
  /* geometry, floors and drawing settings */                                                 \
  X(sheath_relay, int, ())                                                                    \
  X(kai_elev_set, int, ())                                                                    \
  X(span_coord_set, int, ())                                                                  \
  X(yuka_layout_all, int, ())                                                                 \
  X(draw_colors_ptr, int16_t*, ())                                                            \
  /* data check: number of heavy findings, or a negative value when a check step could not  \
     run (such a check never counts as passed); the report CHECK.TXT */                      \
  X(haikin_assign, int, ())                                                                   \
  X(data_check, int, (int generated))                                                         \
  X(check_txt_write, int, ())                                                                 \
  /* pile master data */                                                                      \
  X(pile_master_pull, int, ())                                                                \
  X(pile_list_merge, int, (int mode))                                                         \
  X(pile_transfer_said, int, (int pulled))

struct command_routines {
#define KOBU_CMD_SLOT(name, result, params) result(*name) params = nullptr;
  KOBU_CMD_ROUTINES(KOBU_CMD_SLOT)
#undef KOBU_CMD_SLOT
  // The program runs of the launches (run_and_wait unless a test replaces it).
  int (*run)(uint8_t flags, const char* cmd_line) = nullptr;
  // Told the new current command code whenever it changes (a group or an item row chosen).
  void (*command_changed)(int16_t code) = nullptr;
};

// The run state of the menu and the dispatcher, one per program (menu_state_reset).
struct menu_module {
  menu_state menu;
  // The current command code: a group's code when a group is chosen, else the last command.
  int16_t cmd_code = 0;
  // Data kind 0-99 of the active command; 0 when it marks nothing stale.
  int16_t edit_kind = 0;
  pick_setup_rec pick;
  command_routines routines;
};
menu_module& menu_st();
// True when the routine of that name is bound (false for a name that is no slot).
bool command_routine_bound(const char* name);

// ---- Dispatcher ---------------------------------------------------------------------------------
// A code's own action. Result: CMD_GO (go on as the table says), CMD_KEEP (the command stays
// active, its row pressed), CMD_END (finished; nothing more of the table runs).
enum { CMD_GO = 0, CMD_KEEP = 1, CMD_END = 2 };
using command_fn = int (*)(int code);
// Binds (or clears) the action of a code of the table; 0, -1 for a code not in the table.
int command_handler_set(int code, command_fn fn);

// Runs one command code as the active command; 0.
int command_exec(int code);
// An event of the view (slot 0) for the active command; 1 when a press handler took it.
int command_event(win_event_rec* ev);
// The overlay of the active command (the view's data-display button); 0.
int command_overlay_draw();

// The table, for the tests and the list of what is still unbound.
struct command_info {
  int16_t code;
  int16_t edit_kind;    // -1: not set by the command
  uint8_t pick_mask;    // PICK_* bits of the fields the command sets
  int16_t attr_kind, cursor_kind;
  int32_t set_flags, need_flags;
  int16_t slot;
  bool finishes;        // releases its row at once
};
enum { PICK_ATTR = 1, PICK_CURSOR = 2, PICK_SET = 4, PICK_NEED = 8, PICK_SLOT = 16 };
int command_count();
// Row i of the table (0 <= i < command_count()).
command_info command_at(int i);
// False for a code that is not in the table.
bool command_find(int code, command_info* out);
// The routines a code still lacks, blank-separated ("" when it runs whole).
const char* command_missing(int code);

// Binds the menu and the dispatcher into the input program (hooks of g_app); the routine
// slots that this program already has (run_and_wait) are bound too.
void menu_bind();
// Everything as at program start (tests): menu, pick set-up, routines and handlers.
void menu_state_reset();
