#include "engine/control/calc_start.h"

#include <cstring>
#include <string>

#include "common/numerics/projection.h"
#include "common/recfile/recfile.h"
#include "engine/control/axial.h"
#include "engine/control/dialog.h"
#include "engine/control/driver.h"
#include "engine/control/elms.h"
#include "engine/control/inputs.h"
#include "common/progress/progress.h"
#include "engine/control/tables.h"
#include "engine/control/vload.h"
#include "common/memload/kj.h"
#include "platform/plat_text.h"

namespace {

calc_start_state g_run;

// The model files the engine needs with records in them: a file the model generation left
// empty is named as the engine has always named it.
const struct {
  int file;
  const char* undefined;
} kModelFiles[] = {{WF_IDSEG, "IDSEG Undefined"}, {WF_PSEG, "P_SEG Undefined"},
                   {WF_WSEG, "W_SEG Undefined"},  {WF_WSEG2, "W_SEG2 Undefined"},
                   {WF_SSEG, "S_SEG Undefined"},  {WF_ASEG, "A_SEG Undefined"}};

}  // namespace

calc_start_state& calc_start() { return g_run; }

void calc_start_reset() {
  model_release(g_model);
  g_model = model_state{};
  g_run = calc_start_state{};
}

void calc_control_reset() {
  calc_start_reset();
  elms_free();
  alod_reset();
  vload_reset();
  axial_reset();
  calc_dlg_reset();
  calc_driver_reset();
  calc_inputs_reset();
  memload_reset();
  calc_module_resets();
}

int calc_model_load() {
  model_release(g_model);
  if (wfc_rcnt(WF_WKIBO) <= 0) {
    progress_msg(sj("規模データエラー"));
    return -1;
  }
  ccpm_rec ccpm{};
  calc_read(WF_CCPM, 0, 1, &ccpm);
  if ((ccpm.done & CCPM_WALLS) == 0 || (ccpm.done & CCPM_FLOORS) == 0) {
    progress_msg(sj("自動処理を実行してません"));
    return -1;
  }
  for (const auto& f : kModelFiles)
    if (wfc_rcnt(f.file) <= 0) {
      progress_msg(f.undefined);
      return -1;
    }
  wkibo_rec kibo{};
  const char* no_memory = nullptr;
  const std::string fault = model_load(g_model, kibo, &no_memory);
  if (!fault.empty()) {
    progress_msg(fault.c_str());
    return -1;
  }
  prj_view.kind = 0;
  prj_view.grid_x = 1;
  prj_view.grid_y = 1;
  prj_view.floor = static_cast<int16_t>(g_model.rcnt.nz2 - 1);
  char name[sizeof kibo.name + 1] = {};
  std::memcpy(name, kibo.name, sizeof kibo.name);
  progress_title_set(name);
  // A stage whose completion bit is missing starts ticked; stage 10 has no bit.
  for (int i = 0; i < CALC_STAGES - 1; ++i)
    g_run.stage_ticks[i] = (g_model.ccpm.done & (CCPM_AXIAL << i)) ? 0 : 1;
  g_run.stage_ticks[CALC_STAGES - 1] = 0;
  return 0;
}
