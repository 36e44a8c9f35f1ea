// The stage entries of this build; a stage whose entry is not bound is reported as not built
// when a run reaches it.
#include "engine/control/axial.h"
#include "engine/control/calc_main.h"
#include "engine/control/driver.h"
#include "engine/control/stage0prep.h"
#include "engine/control/warn.h"
#include "engine/memload/special.h"

void calc_entries_bind() {
  calc_entry_bind(CALC_STAGE0_PREP, stage0_prep);
  calc_entry_bind(CALC_STAGE0_LOADS, stage0_loads);
  calc_entry_bind(CALC_STAGE0_AXIAL, stage0_axial);
  // Warnings the member-load routines raise go to the engine's warnings record.
  memload_set_warn(warn_set);
}
