// The routines of this library bound into the dispatcher's slots and handlers.
#include "common/recfile/recfile.h"
#include "input/app/app.h"
#include "input/edit/cad.h"
#include "input/edit/edit.h"

namespace {

int optimize_cmd(int) {
  data_optimize();
  return CMD_GO;
}
int merge_cmd(int) {
  node_merge_marks();
  node_merge(1);
  return CMD_GO;
}
int restore_cmd(int) {
  node_merge_marks();
  node_merge(0);
  return CMD_GO;
}

}  // namespace

void edit_bind() {
  app_hooks_extend([](wfc_hooks& hooks) {
    hooks.dxf_import = dxf_import;
    hooks.ftd_import = ftd_import;
  });
  command_routines& r = g_cmd_routines;
  r.cant_beam_cell = cant_beam_cell;
  r.cant_floor_cell = cant_floor_cell;
  r.cant_floor_low_cell = cant_floor_low_cell;
  r.node_state_cell = node_state_cell;
  r.cant_beam_overlay = cant_beam_overlay;
  r.node_state_draw = node_state_draw;
  r.special_load_press = special_load_press;
  r.grid_edit_click = grid_edit_click;
  r.storey_copy = storey_copy_press;
  r.span_divide = span_divide;
  r.node_move_click = node_move_click;
  r.line_restore_click = line_restore_click;
  r.straighten_press = straighten_press;
  r.rotate_press = rotate_press;
  command_handler_set(504, optimize_cmd);
  command_handler_set(1002, merge_cmd);
  command_handler_set(1003, restore_cmd);
}
