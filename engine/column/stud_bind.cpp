/*
 * Registers the stud check and its state reset with the driver; the stage's two arguments become
 * mode and variant.
 */
#include "engine/column/stud.h"
#include "engine/control/driver.h"

void stud_bind() {
  calc_routine_bind(CR_TATEWAKU_CHECK, [](const calc_run&, const calc_args& a) {
    return tatewaku_check(a.a[0], a.a[1]);
  });
  calc_reset_bind(stud_reset);
}
