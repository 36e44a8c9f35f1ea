// The menu and the dispatcher bound into the input program.
#include "common/window/win_slot.h"
#include "input/app/app.h"
#include "input/menu/menu.h"
#include "input/menu/menu_internal.h"

void menu_bind() {
  app_hooks& h = app_bound_hooks();
  h.menu_paint = menu_paint;
  h.menu_event = menu_event;
  h.menu_reset = menu_reset;
  h.command_event = command_event;
  h.overlay_draw = command_overlay_draw;
  // This copies the whole record, so the hooks above must be set in h first.
  g_app.hooks = h;
  menu_st().routines.run = run_and_wait;
  win_set_list_close_cb(menu_list_closed);
}

void menu_state_reset() {
  menu_st().menu = menu_state{};
  menu_st().cmd_code = 0;
  menu_st().edit_kind = 0;
  menu_st().pick = pick_setup_rec{};
  // Besides the pick set-up this empties the routines record, including the run routine set by
  // menu_bind.
  command_table_reset();
}
