// The routines of this library bound into the dispatcher's slots and handlers. Where a slot's
// parameters differ from the routine's, a small adapter here converts them.
#include "input/attr/attr.h"
#include "input/menu/menu.h"
#include "input/shell/shell.h"

void attr_sqar_reset();
void attr_dump_reset();

namespace {

// A cell routine of the dispatcher over a routine of (mode, cell, delta).
template <int (*F)(int, const int16_t*, int)>
int cell_routine(int mode, const int16_t* cell, int delta, int, const pick_points*) {
  return F(mode, cell, delta);
}
// An overlay of the dispatcher over a routine without arguments.
template <int (*F)()>
int overlay(int, int) {
  return F();
}
template <int (*F)(int), int Arg>
int run_with(int) {
  F(Arg);
  return CMD_GO;
}
int area_run(int) {
  area_measure();
  return CMD_GO;
}

// An override table still loaded when the model goes is written back first.
int (*g_prev_freeing)() = nullptr;
int freeing() {
  wl_sqar_close(0);
  return g_prev_freeing ? g_prev_freeing() : 0;
}

}  // namespace

void attr_bind() {
  if (g_shell.model_freeing != freeing) {
    g_prev_freeing = g_shell.model_freeing;
    g_shell.model_freeing = freeing;
  }
  command_routines& r = menu_st().routines;
  r.attr_overlay_draw = attr_overlay_draw;
  r.param_pickup = param_pickup;
  r.wall_end_set = cell_routine<wall_end_set>;
  r.outer_wall_set = cell_routine<outer_wall_set>;
  r.joist_hw_set = cell_routine<joist_hw_set>;
  r.node_hw_set = cell_routine<node_hw_set>;
  r.cant_floor_overlay = overlay<cant_floor_overlay>;
  r.wall_end_draw = overlay<wall_end_draw>;
  r.outer_wall_draw = overlay<outer_wall_draw>;
  r.joist_hw_draw = overlay<joist_hw_draw>;
  r.node_hw_draw = overlay<node_hw_draw>;
  r.wl_sqar_overlay = overlay<wl_sqar_overlay>;
  r.face_align_overlay = overlay<face_align_overlay>;
  r.plate_range_pick = plate_range_pick;
  r.wl_sqar_pick = wl_sqar_pick;
  r.face_align_press = face_align_press;
  r.distance_measure = distance_measure;
  r.dump_pick = dump_pick;
  r.wl_sqar_open = wl_sqar_open;
  r.wl_sqar_close = wl_sqar_close;
  r.haikin_assign = haikin_assign;
  command_handler_set(1012, area_run);
  command_handler_set(62, run_with<slc_show, 0>);
  command_handler_set(410, run_with<slc_show, 1>);
  command_handler_set(60, run_with<elm_dump_select, 1>);
  command_handler_set(61, run_with<elm_dump_select, 2>);
  command_handler_set(63, run_with<elm_dump_select, 3>);
}

void attr_reset() {
  attr_sqar_reset();
  attr_dump_reset();
  attr_text_sink_set(nullptr);
}
