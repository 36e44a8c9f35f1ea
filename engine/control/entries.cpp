// The stage entries of this build.
#include "engine/control/calc_main.h"
#include "engine/control/driver.h"
#include "engine/control/stage0prep.h"

void calc_entries_bind() {
  calc_entry_bind(CALC_STAGE0_PREP, stage0_prep);
  calc_entry_bind(CALC_STAGE0_LOADS, stage0_loads);
}
