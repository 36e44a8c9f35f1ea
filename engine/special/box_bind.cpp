// The basement boxes and overhangs of the column-check stage in the stage table.
#include "engine/control/driver.h"
#include "engine/special/box.h"
#include "engine/special/box_bind.h"
#include "engine/special/overhang.h"

void box_bind() {
  calc_routine_bind(CR_BOX_DESIGN, [](const calc_run&, const calc_args&) {
    box_reset();
    return box_design();
  });
  calc_routine_bind(CR_OVERHANG_DESIGN, [](const calc_run&, const calc_args&) {
    overhang_reset();
    return overhang_design();
  });
  calc_reset_bind(box_reset);
  calc_reset_bind(overhang_reset);
}
