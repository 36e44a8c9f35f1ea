// The dispatcher's routine slots and handlers bound to the screen libraries. Where a slot's
// parameters differ from the library routine's, a small adapter here converts them.
#include "input/bind/bind.h"

#include "common/model/model.h"
#include "common/window/win_slot.h"
#include "input/app/app.h"
#include "input/attr/attr.h"
#include "input/backup/backup.h"
#include "input/check/check.h"
#include "input/forms/forms.h"
#include "input/menu/menu.h"
#include "input/place/place.h"
#include "input/shell/shell.h"
#include "input/tables/tables.h"
#include "input/views/views.h"

namespace {

// ---- Forms and floor selection --------------------------------------------------------------
// A list, form or sheet opened for the active command marks that command's data kind when it
// is edited, and applies the in-use rule of that command.
void forms_take_command() { forms_command_set(menu_st().cmd_code, menu_st().edit_kind); }

int open_list(int file, const char* name, int flag) {
  forms_take_command();
  return list_select(file, name, flag);
}

int open_wv_form(const char* form) {
  forms_take_command();
  return wv_form(form);
}

int open_sheet(int mode, const char* form, void* record, int32_t size) {
  forms_take_command();
  return sheet_form(mode, form, record, size);
}

// The floor selection marks the dispatcher's edit kind of the command (27 for 83 among them).
int open_floors(int file, const char* name, int mode) {
  g_tables_kind = menu_st().edit_kind;
  forms_take_command();
  return floor_select(mode, file, name);
}

// The list window's end takes the command's drawing callback and picking away with it.
int list_closed() {
  menu_st().pick.after_fn = nullptr;
  menu_st().pick.attr_kind = 0;
  return 0;
}

// ---- Views -------------------------------------------------------------------------------------
int zoom_rect(const pick_points* pts) {
  if (!pts) return 0;
  const int16_t press[2] = {pts->x1, pts->y1}, release[2] = {pts->x2, pts->y2};
  return view_zoom_rect(press, release);
}

// A painter of the views over a cell given as (x, y, z).
template <int (*F)(int, lattice_pt)>
int painter(int draw, const int16_t cell[3]) {
  if (!cell) return 0;
  return F(draw, lattice_pt{cell[0], cell[1], cell[2]});
}

int node_offset_overlay(int, int) { return node_offset_show(); }

// ---- Handlers: a screen's routine as a code's whole action ---------------------------------
template <int (*F)()>
int run_screen(int) {
  F();
  return CMD_GO;
}

// ---- Geometry and pile data ------------------------------------------------------------------
int elevations_set() { return kai_elev_set(g_model); }
int coordinates_set() { return span_coord_set(g_model); }

int pile_pull() { return pile_master_pull(); }
int pile_merge(int) { return pile_list_merge(); }
int pile_said(int pulled) {
  pile_transfer_said(pulled);
  return 0;
}

}  // namespace

void input_bind_all() {
  command_routines& r = menu_st().routines;
  // Named lists, parameter forms, record sheets and the floor selection.
  r.list_select = open_list;
  r.wv_form = open_wv_form;
  r.sheet_form = open_sheet;
  r.floor_select = open_floors;
  r.list_close = list_close;
  r.floor_select_close = floor_select_close;
  g_tables_hooks.sheet_form = open_sheet;
  forms_st().ctx.list_closed = list_closed;
  forms_st().ctx.list_edited = draw_cache_clear;

  // Views: the rectangle zoom, the painters around each placement, the node offsets, colours.
  r.view_zoom_rect = zoom_rect;
  r.wall_draw = painter<wall_draw>;
  r.opening_draw = painter<opening_draw>;
  r.wall_flash = painter<wall_flash>;
  r.beam_draw = painter<beam_draw>;
  r.small_beam_draw = painter<small_beam_draw>;
  r.cant_beam_draw = painter<cant_beam_draw>;
  r.access_opening_draw = painter<access_opening_draw>;
  r.floor_label_draw = painter<floor_label_draw>;
  r.lower_floor_label_draw = painter<lower_floor_label_draw>;
  r.cant_floor_draw = painter<cant_floor_draw>;
  r.cant_floor_low_draw = painter<cant_floor_low_draw>;
  r.plate_range_draw = painter<plate_range_draw>;
  r.hardware_mark_draw = painter<hardware_mark_draw>;
  r.node_offset_show = node_offset_overlay;
  r.draw_colors_ptr = draw_colors_ptr;
  r.command_changed = views_command_set;

  // Grid geometry and the pile master data.
  r.kai_elev_set = elevations_set;
  r.span_coord_set = coordinates_set;
  r.pile_master_pull = pile_pull;
  r.pile_list_merge = pile_merge;
  r.pile_transfer_said = pile_said;

  // Codes whose whole action is a screen of these libraries.
  command_handler_set(2, run_screen<wkai_edit>);
  command_handler_set(3, run_screen<span_table>);
  command_handler_set(13, run_screen<wkzs_edit>);
  command_handler_set(14, run_screen<wkhh_edit>);
  command_handler_set(508, run_screen<draw_setting_open>);
  // The colour table of the views, whose background follows the chosen colours.
  command_handler_set(509, run_screen<draw_color_open>);
  command_handler_set(1014, run_screen<coord_show>);
}

void input_reset() {
  model_free();
  attr_reset();
  place_reset();
  forms_reset();
  tables_reset();
  g_tables_hooks = tables_hooks{};
  check_reset();
  menu_state_reset();
  views_reset();
  app_reset();
  shell_reset();
  win_reset();
}
