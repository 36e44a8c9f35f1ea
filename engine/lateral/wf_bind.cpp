// The wall-frame builder as a routine of the stage table.
#include "engine/control/driver.h"
#include "engine/lateral/bind.h"
#include "engine/lateral/wallframe.h"

namespace {

int wall_frame_entry(const calc_run&, const calc_args& a) {
  return wall_frame_build(a.a[0], a.a[1], a.a[2], a.a[3]);
}

}  // namespace

void wallframe_bind() { calc_routine_bind(CR_WALL_FRAME_BUILD, wall_frame_entry); }
