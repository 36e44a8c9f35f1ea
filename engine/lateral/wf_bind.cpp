// The wall-frame builder and the closing steps of the stress stage as routines of the stage
// table.
#include "engine/control/driver.h"
#include "engine/lateral/bind.h"
#include "engine/lateral/wallframe.h"
#include "engine/lateral/wf_stress.h"

namespace {

int wall_frame_entry(const calc_run&, const calc_args& a) {
  // A stress run ends with the post step.
  wf_post_bind([](int16_t b, int16_t c, int16_t n) { return wallframe_post(b, c, n); });
  return wall_frame_build(a.a[0], a.a[1], a.a[2], a.a[3]);
}

}  // namespace

void wallframe_bind() {
  calc_routine_bind(CR_WALL_FRAME_BUILD, wall_frame_entry);
  calc_routine_bind(CR_WT_ELM_NUMBER, [](const calc_run&, const calc_args&) { return wt_elm_number(); });
  calc_routine_bind(CR_KABE_TANBU_CALC, [](const calc_run&, const calc_args&) { return kabe_tanbu_calc(); });
  calc_routine_bind(CR_MOW_MAKE, [](const calc_run&, const calc_args& a) { return mow_make(a.a[0]); });
  calc_routine_bind(CR_MOW_END_SELECT, [](const calc_run&, const calc_args&) { return mow_end_select(); });
  calc_routine_bind(CR_KABE_NG_CHECK, [](const calc_run&, const calc_args&) { return kabe_ng_check(); });
  calc_routine_bind(CR_JINSEI_CHECK, [](const calc_run&, const calc_args&) { return jinsei_check(); });
}
