/*
 * Checks the files a stage depends on before it runs and turns a damaged one into a stop of the
 * run. calc_inputs_start arms the record gate for a run, calc_inputs_check hands the stage's list
 * to that gate, and calc_inputs_sound asks whether a fault is pending. A fault goes through one
 * stop routine, which reports it and sets a flag that lasts until the next start or reset. The
 * gate, the flag and the switch for the check ahead of the stages are shared by the whole process.
 */
#include "engine/control/inputs.h"

#include <string>
#include <vector>

#include "common/progress/progress.h"
#include "common/recfile/reccheck.h"
#include "common/recfile/recfile.h"
#include "engine/control/calc_start.h"
#include "engine/control/driver.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"

namespace {

// The files each stage reads that it did not write itself in the run, as the stage reads
// them; files a building of another kind reads besides (piles, boxes ...) are checked by the
// gate at their first read.
const std::vector<const char*> kInputs[CALC_STAGES] = {
    {"JIS_K", "SNOWS", "KI_WL", "SO_GS", "WLIST", "SLIST", "GLIST", "KSLIST",
                          "KW_KJGW", "KW_KJCW", "KW_KJGWB", "KW_KJCWB", "MCONC", "MLOAD", "KW_KJGWJ",
                          "KW_KJCWJ", "KW_WARN", "KLIST2X4"},
    {"KW_KJC"},
    {"WKAI", "JIS_K", "KI_QI", "WIND", "WKHAN", "KW_SUI"},
    {"WEBASE", "WKAI", "HAN_I", "KI_WL", "WKOUZSN", "HOKE", "WLIST", "MCONC",
                          "WK_KGTAI", "WK_MENSEN", "WK_SEINO", "KW_KJG", "KW_KJC", "KW_JIS", "KW_JIST"},
    {"WKAI", "WSPX", "WSPY", "OUR_K", "KI_WL", "KI_QI", "MCONC", "KW_KJC", "KW_JIS",
                          "KW_2IAW", "WT_CTL", "WT_ELM", "WTJT", "KW_WIND", "KI_GH"},
    {"WEBASE", "WKAI", "WSPX", "WSPY", "WK_ELM", "MLWLL", "KW_2IAW"},
    {"WKAI", "SNOWS", "SL_GO", "OUR_K", "HAN_I", "WKOUZSN", "WKHAN", "HOKE",
                          "WLIST", "SLIST", "KW_KJGB", "KW_KJCB", "MCONC", "WK_KGTAI", "WK_MENSEN",
                          "WK_SEINO", "KW_KJGJ", "KW_KJCJ", "KW_KJG", "KW_KJC", "KW_JIS", "KW_NEZI",
                          "KW_WIND"},
    {"WKAI", "WSPX", "WSPY", "JIS_K", "SNOWS", "KI_WL", "SO_GS", "O_WARI", "GHAN",
                          "SO_GP", "GDXY", "WKHAN", "GLIST", "MCONC", "MTETSU", "MLGIR", "WK_KYODO",
                          "WK_KGTAI", "WK_KDKEI", "WK_SUNPO", "KW_KJGJ", "KW_KJG", "KW_JIS", "KW_NEZI",
                          "KW_FOG", "WT_CTL", "WT_ELM", "WTJT", "KW_WFOG", "KW_WIND", "KLIST2X4",
                          "KW_WIND2"},
    {"WKAI", "JIS_K", "SNOWS", "KI_WL", "O_WARI", "GHAN", "CDK", "CSKI", "WKHAN",
                          "WK_TRUSS", "WLIST", "GLIST", "WKLIST", "WL_SQAR", "MCONC", "MTETSU", "MLWLL",
                          "MHIWLL", "WK_KYODO", "WK_KGTAI", "WK_KDKEI", "WK_SUNPO", "WK_KANA", "KW_KJC",
                          "KW_FOW", "WT_CTL", "WT_ELM", "WTJT", "KW_MOW", "KW_WFOW", "KW_GDAW",
                          "KLIST2X4", "BOX_INP", "OHAN_INP", "KW_FOW2", "KW_WFOW2", "KW_MOW2"},
    {"WEKST", "WKAI", "JIS_K", "SNOWS", "HAN_I", "KI_WL", "SO_GS", "O_WARI",
                          "WKOUZSN", "GHAN", "SO_GP", "GDXY", "CDK", "CSKI", "WKHAN", "HOKE", "KI_HY",
                          "WLIST", "SLIST", "GLIST", "WKLIST", "WL_SQAR", "MCONC", "MTETSU", "MLWLL",
                          "MLGIR", "WK_KYODO", "WK_KGTAI", "WK_MENSEN", "WK_KDKEI", "WK_SUNPO",
                          "WK_SEINO", "WK_KANA", "KW_KJGJ", "KW_KJG", "KW_KJC", "KW_GOSTG", "KW_JIS",
                          "KW_JIST", "KW_HEN", "KW_GOU", "KW_NEZI", "KW_FOG", "KW_FOW", "WT_CTL",
                          "WT_ELM", "WTJT", "KW_MOW", "KW_WFOG", "KW_WFOW", "KW_GDAW", "KW_CDAW",
                          "KW_WIND", "KLIST2X4", "KW_OVH"},
    {"WKAI", "WSPX", "WSPY", "JIS_K", "SNOWS", "KI_WL", "SO_GS", "O_WARI", "GHAN",
                          "SO_GP", "GDXY", "WKHAN", "WLIST", "SLIST", "GLIST", "KSLIST", "FTKYOPI",
                          "FTFTIN", "CHKRSL", "WL_SQAR", "MCONC", "MTETSU", "MLOAD", "MLGIR", "MSLBDL",
                          "KW_KJC", "WT_CTL", "WT_ELM", "WTJT", "KW_BTS", "KW_TENTO", "YANED"},
};

// Set by stop and kept, so the driver side can still ask after the failing call has returned.
bool g_damaged = false;
// Off skips the check ahead of each stage; faults the gate meets at a read are still found by
// calc_inputs_sound.
bool g_before = true;

// The stage stops on the gate's fault.
bool stop(int stage) {
  // The fault is taken once and its text kept, because the error register, the log, the progress
  // line and the failure reason all use it.
  const rc_fault f = reccheck_gate_fault_take();
  // Each stage has its own code: stage 0 gives 7030 and stage 10 gives 7040.
  const auto code = static_cast<int16_t>(7030 + stage);
  const std::string where = f.text();
  err_regist_at(code, where.c_str());
  comp_logf("%s: %s; the calculation stops\n", calc_stage_label(stage), where.c_str());
  progress_line((std::string(err_message(code)) + " " + where + "\n").c_str());
  // The reason kobuwork gives on its last line when it ends.
  plat_run_failed(std::string(calc_stage_label(stage)) + ": " + where + "; the calculation stops");
  g_damaged = true;
  // The constant false lets calc_inputs_sound return the outcome of the stop directly as its own
  // answer.
  return false;
}

}  // namespace

// Call before the first stage of a run: it arms the gate and drops the damage flag of the previous
// run. The switch set by calc_inputs_before_stages is left as it was.
void calc_inputs_start() {
  reccheck_gate_on(true);
  g_damaged = false;
}

bool calc_inputs_check(int stage) {
  // A stage outside the table has no list to check, and the range test must come before the index
  // into it. This path returns true without asking the gate, so a fault already pending stays for
  // calc_inputs_sound.
  if (stage < 0 || stage >= CALC_STAGES || !g_before) return true;
  reccheck_gate_check_files(kInputs[stage]);
  return calc_inputs_sound(stage);
}

// The stop runs only when a fault is pending; without one the first operand already gives true and
// nothing is reported. It can be called after reads inside a stage as well, since it needs no file
// list.
bool calc_inputs_sound(int stage) { return !reccheck_gate_fault_pending() || stop(stage); }

bool calc_inputs_damaged() { return g_damaged; }

// Lets a caller walk a stage's list by counting k up from 0 until nullptr: stage 1 gives "KW_KJC"
// for k 0 and nullptr for k 1. The range tests precede the lookup, so a negative k never reaches
// the conversion to size_t.
const char* calc_input_name(int stage, int k) {
  if (stage < 0 || stage >= CALC_STAGES || k < 0) return nullptr;
  const std::vector<const char*>& v = kInputs[stage];
  return static_cast<size_t>(k) < v.size() ? v[static_cast<size_t>(k)] : nullptr;
}

void calc_inputs_before_stages(bool on) { g_before = on; }

// Returns all three shared states to their values at process start as far as this module sets
// them: gate off, no damage, check ahead of the stages on. Unlike calc_inputs_start, it leaves the
// gate disarmed, so a new run has to start it again.
void calc_inputs_reset() {
  reccheck_gate_on(false);
  g_damaged = false;
  g_before = true;
}
