#include "engine/beam/timber.h"
#include "engine/control/driver.h"

void timber_bind() {
  calc_routine_bind(CR_HARI_DAN_2X4, [](const calc_run&, const calc_args& a) {
    return hari_dan_2x4(a.a[0]);
  });
  calc_routine_bind(CR_HARI_DAN_2X4_HOYU,
                    [](const calc_run&, const calc_args&) { return hari_dan_2x4_hoyu(); });
  // The beam stage runs again after the bending return.
  calc_reset_bind(timber_reset);
}
