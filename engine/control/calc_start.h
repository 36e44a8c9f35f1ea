// The engine's start-up: the building model of the current project loaded through the shared
// model (g_model of common/model, held for the whole process until model_release), the
// engine's own completion-bit check and the stage ticks taken from CCPM.
#pragma once
#include <cstdint>

#include "common/model/model.h"
#include "engine/control/calc_io.h"

constexpr int CALC_STAGES = 11;  // calc_stage 0-10

// Run state of the start-up: what the first dialog shows.
struct calc_start_state {
  int16_t stage_ticks[CALC_STAGES] = {};  // 1: the stage starts ticked (its bit is missing)
};
calc_start_state& calc_start();

// Loads the model into g_model: the project header, the completion bits of model generation
// (walls and floors), every model file holding records, then model_load. 0, or -1 with its
// reason on the progress area and in the run log (no array is then held). On success the
// current view is the top level, the title names the project (progress_title_set) and the
// ticks are set.
int calc_model_load();
// Releases g_model, forgets its records and clears the run state (a fresh process).
void calc_start_reset();
// The one reset of the control module's run state, as a fresh process has it: the model and
// the start-up state (calc_start_reset), the storey and element tables, the point-load
// cursor, the vertical-load and axial-transfer state, the all-mark of the dialog and the
// member-load library's state (memload_reset), then the resets the stage modules registered
// (calc_module_resets). The stage table's bindings, the progress area and the warnings record
// have their own resets.
void calc_control_reset();
