// The concrete beam checks of the beam and capacity stages as routines of the stage table.
#include "engine/beam/rc_beam.h"
#include "engine/control/driver.h"

void rc_bind() {
  calc_routine_bind(CR_HARI_DAN_RC, [](const calc_run&, const calc_args&) { return hari_dan_rc(); });
  calc_routine_bind(CR_HARI_DAN_RC_HOYU,
                    [](const calc_run&, const calc_args&) { return hari_dan_rc_hoyu(); });
  calc_reset_bind(rc_reset);
}
