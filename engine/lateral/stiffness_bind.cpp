// The stiffness stage's routines in the stage table.
#include "engine/control/driver.h"
#include "engine/lateral/stiffness.h"

// Registers the stage's three entries as callbacks that ignore their arguments; the drift step
// alone resets the shared failure counts, so running it later would wipe them.
void stiffness_bind() {
  calc_routine_bind(CR_DRIFT_RS_CALC, [](const calc_run&, const calc_args&) {
    stiffness_reset();
    return drift_rs_calc();
  });
  calc_routine_bind(CR_HENSHIN_CALC, [](const calc_run&, const calc_args&) { return henshin_calc(); });
  calc_routine_bind(CR_WK_GOHEN, [](const calc_run&, const calc_args&) { return wk_gohen(); });
}
