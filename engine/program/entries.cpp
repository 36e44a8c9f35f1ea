// The stage routines of this build; a stage that would call a routine that is not bound is
// reported as not built when a run reaches it. Each engine library binds its own routines here.
#include "common/progress/warn.h"
#include "engine/beam/bind.h"
#include "engine/column/bind.h"
#include "engine/control/axial.h"
#include "engine/control/calc_main.h"
#include "engine/control/driver.h"
#include "engine/control/stage0prep.h"
#include "engine/foundation/bind.h"
#include "engine/lateral/bind.h"
#include "common/memload/special.h"
#include "engine/special/bind.h"

void calc_entries_bind() {
  calc_routine_bind(CR_STAGE0_PREP, [](const calc_run& r, const calc_args&) {
    return stage0_prep(r);
  });
  calc_routine_bind(CR_STAGE0_LOADS, [](const calc_run& r, const calc_args&) {
    return stage0_loads(r);
  });
  calc_routine_bind(CR_STAGE0_AXIAL, [](const calc_run& r, const calc_args&) {
    return stage0_axial(r);
  });
  lateral_bind();
  beam_bind();
  column_bind();
  special_bind();
  foundation_bind();
  // Warnings the member-load routines raise go to the engine's warnings record.
  memload_set_warn(warn_set);
}
