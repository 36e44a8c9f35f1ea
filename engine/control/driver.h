// The stage driver: the eleven stages of a run, their order, prerequisites, completion bits in
// CCPM and the tail that saves the run (the Computation dialog that starts a run is dialog.h).
//
// Each routine a stage calls is a slot of one routine table, bound by the library that builds
// it (calc_routine_bind). A stage that would call a routine that is not bound is reported in
// the run log and the error register as not built, and the run stops there without its
// completion bit.
#pragma once
#include <cstdint>
#include <string>

#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "engine/control/calc_start.h"

// What an entry sees of the run.
struct calc_run {
  int16_t first = 0, last = 0;
  const int16_t* ticks = nullptr;  // the 11 ticks of the dialog
  ghan_rec ghan{};
  wkhan2_rec wkhan2{};
};

// The routines of the stage table, in the order the stages call them. Each engine library
// binds the routines it builds (calc_routine_bind); a stage that would call a routine that is
// not bound stops before its first routine, with the not-built message naming the routine, and
// leaves its bit clear. Stage 0's three steps are bound as whole steps.
enum calc_routine : int {
  CR_STAGE0_PREP,          // 0 after the file initialisation: storey codes, floor areas
  CR_STAGE0_LOADS,         // 0 荷重計算: wall spacing, vertical loads of the three sets
  CR_STAGE0_AXIAL,         // 0 軸力計算: axial transfer
  CR_HORIZONTAL_LOAD_SUM,  // 1
  CR_KJC_SUI_ADJUST,       // 1
  CR_SEISMIC_FORCE,        // 2
  CR_WALL_FRAME_BUILD,     // 3, 6, 9: (kind, case, variant, storey)
  CR_WKWALK,               // 3
  CR_DRIFT_RS_CALC,        // 4 when ticked
  CR_HENSHIN_CALC,         // 4
  CR_WK_GOHEN,             // 4
  CR_PS_YOKO_CALC,         // 5
  CR_PS_TATE_CALC,         // 5
  CR_WT_ELM_NUMBER,        // 6
  CR_KABE_TANBU_CALC,      // 6 when WKHAN2 byte 46 is 1
  CR_MOW_MAKE,             // 6: (case)
  CR_MOW_END_SELECT,       // 6 when WKHAN2 byte 66 is 1
  CR_KABE_NG_CHECK,        // 6
  CR_JINSEI_CHECK,         // 6
  CR_ANKA_2X4_CALC,        // 7
  CR_TENTO_CHECK,          // 7
  CR_TSUNAGI_YUKA_CHECK,   // 7
  CR_HARI_DAN_2X4,         // 7: (pass)
  CR_HARI_DAN_RC,          // 7
  CR_MAGEMODOSHI,          // 曲げもどし
  CR_WL_SQAR_STORE,        // 曲げもどし, 8, 9
  CR_NIJIZAI_CHECK,        // 8
  CR_OVERHANG_DESIGN,      // 8
  CR_BOX_DESIGN,           // 8
  CR_TRUSS_DESIGN,         // 8
  CR_TATEWAKU_CHECK,       // 8, 9: (mode, set)
  CR_WCD_CALL,             // 8
  CR_HOYU_CALC,            // 9
  CR_HOYU_WALL_FORCE,      // 9
  CR_HARI_DAN_2X4_HOYU,    // 9
  CR_HARI_DAN_RC_HOYU,     // 9
  CR_CHKRSL_PURGE,         // 10: (mode)
  CR_BETA_KISO_CALC,       // 10
  CR_NUNO_KISO_CALC,       // 10
  CR_KISOMAIN,             // 10
  CR_WL_SQAR_APPLY,        // per-element overrides onto the element table before the first stage
  CALC_ROUTINES
};

// The arguments of one call of a routine, as the stage table gives them (unused ones 0).
struct calc_args {
  int16_t a[4] = {};
};

// A routine returns 0 when it succeeded; where the stage table checks a routine, a non-zero
// result ends the run before the stage's bit is set.
using calc_routine_fn = int (*)(const calc_run& run, const calc_args& args);
// Binds fn to a routine (nullptr unbinds); returns the previous binding.
calc_routine_fn calc_routine_bind(calc_routine r, calc_routine_fn fn);
void calc_routines_reset();
// Resets of module states that a run of the stages leaves in the process: the driver calls
// every bound one before it repeats stages in the same run (the stress and beam stages after
// the bending return), so that the repeat starts as a fresh process would. Binding the same
// function twice keeps one; calc_routines_reset forgets them all.
// calc_control_reset runs them too (calc_module_resets).
using calc_reset_fn = void (*)();
void calc_reset_bind(calc_reset_fn fn);
void calc_module_resets();
// The routine's name as the run log and the not-built message give it (ASCII).
const char* calc_routine_name(calc_routine r);

// Stage labels of the dialog (CP932).
const char* calc_stage_label(int stage);

// Moves first back over stages whose prerequisite bit is missing in CCPM; a run that would
// start at stage 1 starts at stage 0 (stage 1 rewrites stage 0's column loads), and with
// fes_scaling (WKHAN2: storey shears scaled by Fes) one at stage 3 or 4 starts at stage 2,
// which remakes the shears the stiffness stage scales. Returns 0.
int stage_walkback(int16_t* first, int16_t last, bool fes_scaling = false);
// Runs stages first to last; -1 when the storey or element tables cannot be loaded, else 0
// (also after a failed stage).
int calc_stage_run(int16_t first, int16_t last, const int16_t ticks[CALC_STAGES]);
// Why the last run ended before the last stage it was asked for: "stage N <label> stopped:
// <why>" (CP932: a routine not built, a checked routine that failed, the route that asks for
// no capacity, an input or a write that failed); "" when it reached its end.
const std::string& calc_stop();
// Forgets the run's outcome (calc_stop, whether a stage completed).
void calc_driver_reset();
