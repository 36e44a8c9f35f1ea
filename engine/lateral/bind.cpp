/*
 * Registers the stage routines of this library in the engine's routine table, each through a small
 * lambda that ignores the run and argument records and passes on the routine's own result. It then
 * has the wall-frame and stiffness parts bind theirs and registers lateral_module_reset as the
 * reset routine.
 */
#include "engine/lateral/bind.h"

#include "engine/control/driver.h"
#include "engine/lateral/lateral.h"
#include "engine/lateral/magemodoshi.h"
#include "engine/lateral/stiffness.h"

void lateral_bind() {
  calc_routine_bind(CR_HORIZONTAL_LOAD_SUM, [](const calc_run&, const calc_args&) {
    return horizontal_load_sum();
  });
  calc_routine_bind(CR_KJC_SUI_ADJUST, [](const calc_run&, const calc_args&) {
    return kjc_sui_adjust();
  });
  calc_routine_bind(CR_SEISMIC_FORCE, [](const calc_run&, const calc_args&) {
    return seismic_force();
  });
  calc_routine_bind(CR_WKWALK, [](const calc_run&, const calc_args&) { return WKWALK(); });
  calc_routine_bind(CR_MAGEMODOSHI, [](const calc_run&, const calc_args&) { return magemodoshi(); });
  calc_routine_bind(CR_PS_YOKO_CALC, [](const calc_run&, const calc_args&) {
    return ps_yoko_calc();
  });
  calc_routine_bind(CR_PS_TATE_CALC, [](const calc_run&, const calc_args&) {
    return ps_tate_calc();
  });
  wallframe_bind();
  stiffness_bind();
  calc_reset_bind(lateral_module_reset);
}
