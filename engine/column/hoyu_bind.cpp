/*
 * Registers the stage's two routines, whose wrappers ignore the run and its arguments, and its
 * state reset.
 */
#include "engine/column/hoyu.h"
#include "engine/column/hoyu_wall.h"
#include "engine/control/driver.h"

void hoyu_bind() {
  calc_routine_bind(CR_HOYU_CALC, [](const calc_run&, const calc_args&) { return hoyu_calc(); });
  calc_routine_bind(CR_HOYU_WALL_FORCE,
                    [](const calc_run&, const calc_args&) { return hoyu_wall_force(); });
  calc_reset_bind(hoyu_reset);
}
