// A sound project damaged anywhere (fuzz/project/project.h), then one stage of the engine run
// on it as the Computation dialog runs it: the model load, the stage's input check and the
// stage's own readers either refuse what they read or calculate from it, within their files
// and tables. A stage that stopped on a damaged file sets none of its completion bits.
// KOBU_FUZZ_STAGE (a stage number) fixes the stage and KOBU_FUZZ_FILES (names) the files the
// edits reach; without them the selector picks the stage and the edits reach every file.
#include <cstdint>
#include <string>
#include <vector>

#include "common/progress/progress.h"
#include "common/progress/warn.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/model.h"
#include "engine/control/calc_main.h"
#include "engine/control/calc_start.h"
#include "engine/control/driver.h"
#include "engine/control/inputs.h"
#include "fuzz/project/project.h"

namespace {

int32_t done_bits() {
  ccpm_rec c{};
  return wfc_read(WF_CCPM, 0, 1, &c) == 1 ? c.done : 0;
}

// The files the edits reach (every file of the project when empty).
const std::vector<std::string>& reach() {
#ifdef KOBU_FUZZ_FILES
  static const std::vector<std::string> names = {KOBU_FUZZ_FILES};
#else
  static const std::vector<std::string> names;
#endif
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool bound = (calc_entries_bind(), true);
  (void)bound;
  const uint16_t selector = kobu_fuzz::project_put(data, size, reach());
#ifdef KOBU_FUZZ_STAGE
  (void)selector;
  const auto stage = static_cast<int16_t>(KOBU_FUZZ_STAGE);
#else
  const auto stage = static_cast<int16_t>(selector % CALC_STAGES);
#endif
  wfc_closeall();
  wfc_project_set(1);
  calc_control_reset();
  warn_reset();
  progress_reset();
  const int32_t before = done_bits();
  if (calc_model_load() == 0) {
    int16_t ticks[CALC_STAGES] = {};
    ticks[stage] = 1;
    calc_stage_run(stage, stage, ticks);
  }
  const bool damaged = calc_inputs_damaged();
  kobu_fuzz::log_show();
  calc_control_reset();
  wfc_closeall();
  wfc_project_set(1);
  if (damaged && (done_bits() & ~before & ccpm_stage_bits(stage))) __builtin_trap();
  wfc_closeall();
  return 0;
}
