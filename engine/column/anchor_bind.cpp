/*
 * Registers one adapter per check entry with the driver; each ignores the run and its arguments
 * and passes the entry's int result back unchanged.
 */
#include "engine/column/anchor.h"
#include "engine/column/bind.h"
#include "engine/control/driver.h"

void anchor_bind() {
  calc_routine_bind(CR_ANKA_2X4_CALC, [](const calc_run&, const calc_args&) {
    return anka_2x4_calc();
  });
  calc_routine_bind(CR_TENTO_CHECK, [](const calc_run&, const calc_args&) {
    return tento_check();
  });
  calc_routine_bind(CR_TSUNAGI_YUKA_CHECK, [](const calc_run&, const calc_args&) {
    return tsunagi_yuka_check();
  });
  calc_routine_bind(CR_WL_SQAR_APPLY, [](const calc_run&, const calc_args&) {
    return wl_sqar_apply();
  });
  calc_routine_bind(CR_WL_SQAR_STORE, [](const calc_run&, const calc_args&) {
    return wl_sqar_store();
  });
  // Bound directly, without an adapter, because it takes no arguments and returns no result.
  calc_reset_bind(anchor_reset);
}
