// The concrete beam design of the capacity stage: the beam stage's design with the frame
// forces of the capacity analysis as the only lateral case.
#include "engine/beam/rc_beam.h"

int hari_rc_hoyu_forces(rc_pass& p, const kw_fog_rec& capacity) {
  hari_rc_forces(p, capacity, capacity);
  for (int pos = 0; pos < RC_POS; ++pos) {
    p.r.mk_case[pos][1] = 0;
    p.r.qk_case[pos][1] = 0;
  }
  return 0;
}

int hari_dan_rc_hoyu() { return rc_stage_run(true); }
