#include "engine/control/driver.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "common/progress/progress.h"
#include "common/progress/warn.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/found.h"
#include "common/window/win_proc.h"
#include "engine/control/elms.h"
#include "engine/control/inputs.h"
#include "engine/control/tables.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"

namespace {

calc_routine_fn g_routines[CALC_ROUTINES] = {};
constexpr int kResets = 16;
calc_reset_fn g_resets[kResets] = {};
bool g_stage_done = false;  // a stage of the current run set its bit
std::string g_stop;  // why the current run ended before its last asked stage (CP932)

constexpr const char* kLabels[CALC_STAGES] = {
    "荷重軸力計算", "地震用荷重集計", "地震力計算", "壁量", "剛性率・偏心率", "Ｐｓ算定",
    "応力計算", "梁断面検定", "柱断面検定", "保有水平耐力", "基礎"};

constexpr const char* kRoutineNames[CALC_ROUTINES] = {
    "stage0_prep",       "stage0_loads",       "axial_transfer",    "horizontal_load_sum",
    "kjc_sui_adjust",    "seismic_force",      "wall_frame_build",  "WKWALK",
    "drift_rs_calc",     "henshin_calc",       "wk_gohen",          "ps_yoko_calc",
    "ps_tate_calc",      "wt_elm_number",      "kabe_tanbu_calc",   "mow_make",
    "mow_end_select",    "kabe_ng_check",      "jinsei_check",      "anka_2x4_calc",
    "tento_check",       "tsunagi_yuka_check", "hari_dan_2x4",      "hari_dan_rc",
    "magemodoshi",       "wl_sqar_store",      "nijizai_check",     "overhang_design",
    "box_design",        "truss_design",       "tatewaku_check",    "WCD_CALL",
    "hoyu_calc",         "hoyu_wall_force",    "hari_dan_2x4_hoyu", "hari_dan_rc_hoyu",
    "chkrsl_purge",      "beta_kiso_calc",     "nuno_kiso_calc",    "kisomain",
    "wl_sqar_apply"};

// Error codes of a stage whose routines are not part of this build: 7010 + stage.
constexpr int16_t kNotBuilt = 7010;

// One call of the stage table: the routine, its arguments, whether its result is checked and
// the control byte that must ask for it.
enum call_when : uint8_t { ALWAYS, WALL_END_STEP, ROUTE2_END_STEP };
struct call_row {
  calc_routine r;
  calc_args args;
  bool checked;
  call_when when = ALWAYS;
};
using call_list = std::vector<call_row>;

call_row checked(calc_routine r, int16_t a0 = 0, int16_t a1 = 0, int16_t a2 = 0,
                 int16_t a3 = 0) {
  return {r, calc_args{{a0, a1, a2, a3}}, true};
}
call_row unchecked(calc_routine r, int16_t a0 = 0, int16_t a1 = 0) {
  return {r, calc_args{{a0, a1, 0, 0}}, false};
}

int32_t& done() { return g_model.ccpm.done; }

// Clears completion bit `bit` and every later one up to 0x1000.
void clear_from(int32_t bit) { done() &= ~(CCPM_ALL & ~(bit - 1)); }

bool asked(const call_row& c, const calc_run& run) {
  switch (c.when) {
    case WALL_END_STEP: return run.wkhan2.head.model == 1;  // byte 46
    case ROUTE2_END_STEP: return run.wkhan2.route2 == 1;     // byte 66
    default: return true;
  }
}

// The run ends at stage `stage` for `why`; the first reason noted is the one kept.
constexpr const char* kSeeLog = "the run log WCOMP.LOG says why";
void stop_at(int stage, const std::string& why) {
  if (g_stop.empty())
    g_stop = "stage " + std::to_string(stage) + " " + calc_stage_label(stage) + " stopped: " + why;
}

// The not-built message of a stage, naming the routine it lacks; false.
bool not_built(int stage, calc_routine r) {
  const auto code = static_cast<int16_t>(kNotBuilt + stage);
  progress_line((std::string(err_message(code)) + "\n").c_str());
  comp_logf("%s: not built\n", kRoutineNames[r]);
  err_regist(code, -1, -1, -1);
  stop_at(stage, std::string(kRoutineNames[r]) + " is not built");
  return false;
}

// Every routine the calls would run is bound; otherwise the not-built message and false.
bool all_bound(const call_list& calls, int stage, const calc_run& run) {
  for (const call_row& c : calls)
    if (asked(c, run) && !g_routines[c.r]) return not_built(stage, c.r);
  return true;
}

// A write that failed stops the run, with the file and the cause; true when one has.
bool write_failed() {
  if (!wfc_write_failed()) return false;
  comp_logf("write error: %s; the calculation stops\n", wfc_fault());
  progress_line((std::string(sj("書き込みエラー: ")) + wfc_fault() + "\n").c_str());
  return true;
}

// Runs the calls of stage `stage` in order; false when a checked one fails, a write of any
// one failed or a file it read failed the file check.
bool run_calls(const call_list& calls, const calc_run& run, int stage) {
  for (const call_row& c : calls) {
    if (!asked(c, run)) continue;
    const int rc = g_routines[c.r](run, c.args);
    if (write_failed() || !calc_inputs_sound(stage)) return false;
    if (c.checked && rc != 0) {
      stop_at(stage, std::string(kRoutineNames[c.r]) + " failed; " + kSeeLog);
      return false;
    }
  }
  return true;
}

// One step of a stage: progress text, warnings of the stage, the stage's bit and the later
// ones cleared, its routines, its bit set when they succeeded.
bool step(const char* text, int16_t warn_code, int32_t bit, const call_list& calls, int stage,
          const calc_run& run) {
  progress_line(sj(text));
  // A damaged input stops the stage before it changes anything, its warnings included.
  if (!calc_inputs_check(stage)) return false;
  if (warn_code >= 0) warn_stage_clear(warn_code);
  if (bit) clear_from(bit);
  if (!all_bound(calls, stage, run) || !run_calls(calls, run, stage)) return false;
  if (bit) done() |= bit;
  g_stage_done = true;
  return true;
}

// Building height and eaves height above the limits of warnings 63 and 64, raised once the
// warnings record has been loaded so that the load does not erase them.
void height_warnings() {
  jis_k_rec j{};
  calc_read(WF_JIS_K, 0, 1, &j);
  if (j.height > 16000) warn_set(63, j.height / 1000.0);
  if (j.eaves_height > 9000) warn_set(64, j.eaves_height / 1000.0);
}

// A foundation stage that found nothing to compute says so in the run log: no footing of a
// direct foundation (T_DKISO), no pile footing (FTOUTP) and no mat (KW_BETA) on the model.
void foundation_entry_note() {
  if (wfc_rcnt(WF_T_DKISO) > 0 || wfc_rcnt(WF_FTOUTP) > 0 || wfc_rcnt(WF_KW_BETA) > 0) return;
  comp_log(sj("基礎：基礎の入力がありません（直接基礎・杭基礎・ベタ基礎のいずれもなく、基礎の計算は"
              "何もしていません）\n"));
}

// The pile results of the foundation stage (pile counts and capacities, horizontal forces,
// sections), emptied when the stage fails.
void pile_results_clear() {
  for (const int f : {WF_S_KIHON, WF_FTVERP, WF_FTS_SUI, WF_K_PSAN})
    if (wfc_rcnt(f) > 0 && wfc_clear(f) != 0) comp_logf("%s: the earlier pile results stay\n", wfc_fault());
}

bool stage0(const calc_run& run) {
  progress_line(sj("ファイル初期化\n"));
  // The file initialisation deletes the results of every stage: no bit may claim them.
  clear_from(CCPM_LOADS);
  if (!calc_inputs_check(0)) return false;
  if (kj_files_init() != 0 || write_failed()) return false;
  warn_stage_clear(2);
  const call_list prep = {checked(CR_STAGE0_PREP)};
  if (!all_bound(prep, 0, run) || !run_calls(prep, run, 0)) return false;
  progress_line(sj("荷重計算\n"));
  clear_from(CCPM_LOADS);
  height_warnings();
  const call_list loads = {checked(CR_STAGE0_LOADS)};
  if (!all_bound(loads, 0, run) || !run_calls(loads, run, 0)) return false;
  done() |= CCPM_LOADS;
  g_stage_done = true;
  return step("軸力計算\n", 3, CCPM_AXIAL, {checked(CR_STAGE0_AXIAL)}, 0, run);
}

call_list stage6_calls() {
  call_list c;
  constexpr int16_t kCases[8][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {3, 0}, {4, 0}};
  for (const auto& kv : kCases) c.push_back(checked(CR_WALL_FRAME_BUILD, 1, kv[0], kv[1], 0));
  c.push_back(unchecked(CR_WT_ELM_NUMBER));
  c.push_back({CR_KABE_TANBU_CALC, {}, false, WALL_END_STEP});
  for (int16_t k = 0; k < 8; ++k) c.push_back(unchecked(CR_MOW_MAKE, k));
  c.push_back({CR_MOW_END_SELECT, {}, false, ROUTE2_END_STEP});
  c.push_back(unchecked(CR_KABE_NG_CHECK));
  c.push_back(unchecked(CR_JINSEI_CHECK));
  return c;
}

const call_list& stage7_calls() {
  static const call_list c = {unchecked(CR_ANKA_2X4_CALC), unchecked(CR_TENTO_CHECK),
                              checked(CR_TSUNAGI_YUKA_CHECK), checked(CR_HARI_DAN_2X4, 0),
                              checked(CR_HARI_DAN_2X4, 1), checked(CR_HARI_DAN_RC)};
  return c;
}

const call_list& stage8_calls() {
  static const call_list c = {
      unchecked(CR_NIJIZAI_CHECK),       unchecked(CR_OVERHANG_DESIGN),
      unchecked(CR_BOX_DESIGN),          unchecked(CR_TRUSS_DESIGN),
      checked(CR_TATEWAKU_CHECK, 1, 0),  checked(CR_TATEWAKU_CHECK, 1, 1),
      checked(CR_WCD_CALL),              unchecked(CR_WL_SQAR_STORE)};
  return c;
}

// Stage 9 up to its bit: the capacity, the capacity wall frames (storey by storey as well when
// HOKE bytes 17 and 18 are both 1), the wall-end forces and beam checks at capacity.
call_list stage9_calls() {
  call_list c = {checked(CR_HOYU_CALC), checked(CR_WALL_FRAME_BUILD, 1, 2, 0, 0)};
  hoke_rec h{};
  calc_read(WF_HOKE, 0, 1, &h);
  if (h.level_factors == 1 && h.capacity_forces == 1) {  // bytes 17 and 18
    const rcnt_rec& r = g_model.rcnt;
    const int storeys = r.above + r.basement + r.penthouse;
    for (int16_t s = 1; s <= storeys; ++s) c.push_back(checked(CR_WALL_FRAME_BUILD, 1, 2, 0, s));
  }
  c.push_back(unchecked(CR_HOYU_WALL_FORCE));
  c.push_back(checked(CR_HARI_DAN_2X4_HOYU));
  c.push_back(checked(CR_HARI_DAN_RC_HOYU));
  c.push_back(unchecked(CR_WL_SQAR_STORE));
  return c;
}

// A stage's end in the record of the run ("stage S done|stopped MS ms CPU cpu LABEL": its wall
// and processor milliseconds), so that a headless job can show each stage as it ends with its
// time: stopped when it did not complete or noted why it stops.
class stage_note {
 public:
  stage_note(int stage, const bool& ok) : stage_(stage), ok_(ok) {}
  ~stage_note() {
    if (stage_ < 0 || stage_ >= CALC_STAGES) return;
    const std::string mark = "stage " + std::to_string(stage_) + " ";
    const bool stopped = !ok_ || g_stop.rfind(mark, 0) == 0;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0_).count();
    const double cpu = 1000.0 * static_cast<double>(std::clock() - c0_) / CLOCKS_PER_SEC;
    char t[64];
    std::snprintf(t, sizeof t, " %.1f ms %.1f cpu ", ms, cpu);
    plat_record("stage", std::to_string(stage_) + (stopped ? " stopped" : " done") + t + kLabels[stage_]);
  }
  stage_note(const stage_note&) = delete;
  stage_note& operator=(const stage_note&) = delete;

 private:
  int stage_;
  const bool& ok_;
  std::chrono::steady_clock::time_point t0_ = std::chrono::steady_clock::now();
  std::clock_t c0_ = std::clock();
};

// Stages first to last as the stage table runs them; returns when the run stops (a stage
// that did not complete notes why, stop_at).
void run_stages(calc_run& run) {
  const int16_t last = run.last;
  int s = run.first;
  for (;;) {
    bool ok = true;
    const stage_note note(s, ok);
    switch (s) {
      case 0: ok = stage0(run); break;
      case 1:
        ok = step("水平荷重集計\n", 4, ccpm_stage_bits(1),
                  {checked(CR_HORIZONTAL_LOAD_SUM), checked(CR_KJC_SUI_ADJUST)}, 1, run);
        break;
      case 2: ok = step("地震力計算\n", 5, ccpm_stage_bits(2), {checked(CR_SEISMIC_FORCE)}, 2, run); break;
      case 3:
        ok = step("壁量\n", 6, ccpm_stage_bits(3),
                  {checked(CR_WALL_FRAME_BUILD, 0, 0, 0, 0), checked(CR_WKWALK)}, 3, run);
        break;
      case 4:
        if (run.ticks[4])
          ok = step("剛性率偏心率計算\n", 7, ccpm_stage_bits(4),
                    {checked(CR_DRIFT_RS_CALC), checked(CR_HENSHIN_CALC), checked(CR_WK_GOHEN)},
                    4, run);
        else
          gohen_default();
        break;
      case 5:
        ok = step("Ps算定\n", 8, ccpm_stage_bits(5),
                  {checked(CR_PS_YOKO_CALC), checked(CR_PS_TATE_CALC)}, 5, run);
        break;
      case 6: ok = step("応力\n", 9, ccpm_stage_bits(6), stage6_calls(), 6, run); break;
      case 7: ok = step("梁断面検定\n", 10, ccpm_stage_bits(7), stage7_calls(), 7, run); break;
      case 8: ok = step("柱断面検定\n", 11, ccpm_stage_bits(8), stage8_calls(), 8, run); break;
      case 9: {
        if (wkhan2_route2(run.wkhan2) != 0) {
          mbox_warn(sj("ルート２です(保有×)"));
          stop_at(9, sj("ルート２です(保有×)"));
          return;
        }
        const call_list after = {unchecked(CR_TATEWAKU_CHECK, 2, 0)};
        if (!all_bound(after, 9, run)) return;
        if (!step("保有水平耐力\n", 12, ccpm_stage_bits(9), stage9_calls(), 9, run)) {
          stop_at(9, kSeeLog);
          return;
        }
        win_pump();
        run_calls(after, run, 9);
        if (last != 10) return;
        s = 10;
        continue;
      }
      case 10:
        // The pile calculation (kisomain) fails on a damaged pile master: the stage stops and
        // leaves no pile result of an earlier run for the document.
        if (step("基礎\n", 13, 0,
                 {unchecked(CR_CHKRSL_PURGE, 0), unchecked(CR_BETA_KISO_CALC),
                  unchecked(CR_NUNO_KISO_CALC), checked(CR_KISOMAIN)},
                 10, run)) {
          foundation_entry_note();
        } else {
          stop_at(10, kSeeLog);
          pile_results_clear();
        }
        return;
      default:
        return;
    }
    if (!ok) stop_at(s, kSeeLog);
    if (!ok || s == last) return;
    win_pump();
    if (s == 7 && run.ghan.bend_return != 0) {
      run.ghan.bend_return = 0;  // once per run
      progress_line(sj("曲げもどし\n"));
      const call_list ret = {checked(CR_MAGEMODOSHI), unchecked(CR_WL_SQAR_STORE)};
      if (!all_bound(ret, 7, run) || !run_calls(ret, run, 7)) {
        stop_at(7, kSeeLog);
        return;
      }
      // The repeat of stages 6 and 7 starts from the module states of a fresh process.
      calc_module_resets();
      s = 6;
      continue;
    }
    if (s == 8 && last == 10 && !run.ticks[9]) {
      s = 10;
      continue;
    }
    ++s;
  }
}

// After every run that loaded its tables: storey heights over 3.5 m, then the warnings,
// tables and CCPM saved, the end signal and the axial sums.
void run_tail() {
  const calc_tables_state& t = calc_tables();
  for (int32_t i = 0; i < t.storeys; ++i)
    if (t.stor[i].h > 3.5f) warn_set(8, 0.0);
  if (warn_save() != 0) comp_log("KW_WARN Write Error\n");
  // After a failed write CCPM keeps the bits cleared at the start: its new record is dropped.
  const bool failed = wfc_write_failed();
  // A run that a damaged input stopped before any of its stages completed leaves the tables
  // as they were (the member settings applied at its start included).
  const bool tables = g_stage_done || !calc_inputs_damaged();
  if (calc_state_save(tables) != 0) comp_log("calc_state_save Write Error\n");
  if (failed || write_failed()) wfc_fclose(WF_CCPM);
  elms_free();
  win_flash_beep();
  axial_sum_log();
}

}  // namespace

calc_routine_fn calc_routine_bind(calc_routine r, calc_routine_fn fn) {
  if (r < 0 || r >= CALC_ROUTINES) return nullptr;
  calc_routine_fn old = g_routines[r];
  g_routines[r] = fn;
  return old;
}

void calc_routines_reset() {
  for (auto& r : g_routines) r = nullptr;
  for (auto& f : g_resets) f = nullptr;
}

void calc_reset_bind(calc_reset_fn fn) {
  if (!fn) return;
  for (calc_reset_fn& f : g_resets) {
    if (f == fn) return;
    if (!f) {
      f = fn;
      return;
    }
  }
  comp_log("calc_reset_bind: table full\n");
}

void calc_module_resets() {
  for (calc_reset_fn f : g_resets)
    if (f) f();
}

const char* calc_routine_name(calc_routine r) {
  return r >= 0 && r < CALC_ROUTINES ? kRoutineNames[r] : "";
}

const char* calc_stage_label(int stage) {
  return stage >= 0 && stage < CALC_STAGES ? sj(kLabels[stage]) : "";
}

int stage_walkback(int16_t* first, int16_t, bool fes_scaling) {
  for (;;) {
    int32_t need = 0;
    int16_t back = 0;
    switch (*first) {
      // Stage 1 rewrites the self-weight shares of stage 0's column loads: a run that would
      // start there starts at stage 0, so that a rerun never shares them twice.
      case 1: *first = 0; return 0;
      case 2: need = ccpm_stage_bits(1), back = 1; break;
      case 3: case 4:
        // With the Fes scaling on, the stiffness stage scales the storey shears of KW_JIS in
        // place: a rerun starts where they are made, so that they are never scaled twice.
        if (fes_scaling) {
          *first = 2;
          continue;
        }
        need = *first == 3 ? ccpm_stage_bits(2) : ccpm_stage_bits(3), back = *first == 3 ? 2 : 3;
        break;
      case 5: need = ccpm_stage_bits(3), back = 3; break;
      case 6: need = ccpm_stage_bits(5), back = 5; break;
      case 7: need = ccpm_stage_bits(6), back = 6; break;
      case 8: need = ccpm_stage_bits(7), back = 7; break;
      case 9: need = ccpm_stage_bits(8), back = 8; break;
      default: return 0;  // stages 0 and 10 need nothing
    }
    if (done() & need) return 0;
    *first = back;
  }
}

int calc_stage_run(int16_t first, int16_t last, const int16_t ticks[CALC_STAGES]) {
  comp_log(nullptr);
  cerr_clear();
  calc_inputs_start();
  g_stage_done = false;
  g_stop.clear();
  calc_run run;
  run.last = last;
  run.ticks = ticks;
  calc_read(WF_GHAN, 0, 1, &run.ghan);
  calc_wkhan2_read(run.wkhan2);
  stage_walkback(&first, last, run.wkhan2.fes_shear != 0);
  run.first = first;
  if (stor_load(first) != 0 || elms_load() != 0) {
    // The tables or the settings before them may have failed the file check.
    calc_inputs_sound(first);
    elms_free();
    stop_at(first, "the storey or element tables cannot be loaded; " + std::string(kSeeLog));
    return -1;
  }
  if (first == 0) elms_generated_restore();
  // The bits of the stages this run redoes are cleared on disk before any file they claim
  // is touched; they are set again at the end, after every file is in place.
  wfc_fault_clear();
  if (first <= 9) {
    const int32_t from = first == 0 ? CCPM_LOADS : ccpm_stage_bits(first);
    clear_from(from);
    if (wfc_done_clear(CCPM_ALL & ~(from - 1)) != 0) {
      comp_logf("write error: %s; the calculation does not start\n", wfc_fault());
      elms_free();
      stop_at(first, std::string("write error: ") + wfc_fault());
      return -1;
    }
  }
  // The overrides are applied when the library that keeps them is part of the build.
  if (g_routines[CR_WL_SQAR_APPLY])
    g_routines[CR_WL_SQAR_APPLY](run, calc_args{});
  else
    comp_logf("%s: not built\n", kRoutineNames[CR_WL_SQAR_APPLY]);
  win_pump();
  run_stages(run);
  run_tail();
  return 0;
}

const std::string& calc_stop() { return g_stop; }

void calc_driver_reset() {
  g_stage_done = false;
  g_stop.clear();
}
