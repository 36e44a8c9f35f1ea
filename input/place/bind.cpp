// The routines of this library bound into the dispatcher's slots and the table screens' hooks.
#include "input/place/place.h"
#include "input/tables/tables.h"

namespace {

// The table screens name a region by its origin panel and far corner.
int yuka_place_hook(int32_t x, int32_t y, int32_t z, int32_t far_x, int32_t far_y) {
  const int16_t o[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
  const int16_t far[2] = {static_cast<int16_t>(far_x), static_cast<int16_t>(far_y)};
  return yuka_place(o, far);
}

}  // namespace

void place_bind() {
  command_routines& r = menu_st().routines;
  r.elem_pick_apply = elem_pick_apply;
  r.cell_pick = cell_pick;
  r.subkind_set = subkind_set;
  r.yuka_set = yuka_set;
  r.small_beam_set = small_beam_set;
  r.floor_force_set = floor_force_set;
  r.lower_floor_set = lower_floor_set;
  r.yuka_layout_all = yuka_layout_all;
  r.sheath_relay = sheath_relay;
  g_tables_hooks.yuka_layout_all = yuka_layout_all;
  g_tables_hooks.yuka_place = yuka_place_hook;
}
