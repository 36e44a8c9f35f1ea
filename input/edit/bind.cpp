// The routines of this library bound into the dispatcher's slots and handlers.
#include <cstring>

#include "common/recfile/recfile.h"
#include "input/app/app.h"
#include "input/edit/cad.h"
#include "input/edit/edit.h"
#include "input/import/dxf_read.h"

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

// The layers of a DXF file that its import can take, numbered as the import numbers them (the
// dialog offers them by name).
int dxf_layers(const char* path, char (*names)[24], int32_t* numbers, int max) {
  dxf_reader rd;
  if (!path || rd.read(path, 0) != 0) return -1;
  int n = 0;
  for (const dxf_layer_rec& l : rd.layers()) {
    const int number = rd.layer_number(l.name);
    if (n >= max || number <= 0) continue;
    std::memcpy(names[n], l.name, sizeof l.name);
    names[n][sizeof l.name - 1] = 0;
    numbers[n] = number;
    ++n;
  }
  return n;
}

}  // namespace

void edit_bind() {
  app_hooks_extend([](wfc_hooks& hooks) {
    hooks.dxf_import = dxf_import;
    hooks.ftd_import = ftd_import;
    hooks.dxf_layers = dxf_layers;
  });
  command_routines& r = menu_st().routines;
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
