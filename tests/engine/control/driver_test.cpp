// The stage driver and the Computation dialog: order, walk-back, completion bits, the
// stages not built, the route-2 refusal, the bending return and the tail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "common/recfile/records/found.h"
#include "engine/control/calc_io.h"
#include "engine/control/inputs.h"
#include "toolkit/raster.h"
#include "tests/engine/control/engine_test.h"
#include "tests/support/snapshot.h"

namespace {

// Routines that record their calls (name and arguments); one of them may be made to fail.
std::vector<std::string> g_calls;
std::string g_failing;

std::string call_text(calc_routine r, const calc_args& a = {}) {
  std::string t = calc_routine_name(r);
  if (a.a[0] || a.a[1] || a.a[2] || a.a[3]) {
    t += "(";
    for (int i = 0; i < 4; ++i) t += std::to_string(a.a[i]) + (i < 3 ? "," : ")");
  }
  return t;
}

template <calc_routine R>
int stub(const calc_run&, const calc_args& a) {
  g_calls.push_back(call_text(R, a));
  return g_calls.back() == g_failing || calc_routine_name(R) == g_failing ? 1 : 0;
}

template <int... I>
void bind_stubs(std::integer_sequence<int, I...>) {
  (calc_routine_bind(static_cast<calc_routine>(I), stub<static_cast<calc_routine>(I)>), ...);
}

class Driver : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_calls.clear();
    g_failing.clear();
  }
  // Every routine a stub; the stubs write nothing, so the stages' input check is off.
  void bind_all() {
    bind_stubs(std::make_integer_sequence<int, CALC_ROUTINES>{});
    calc_inputs_before_stages(false);
  }
  // A loaded model whose CCPM holds done.
  void model(int32_t done, Building* with = nullptr) {
    Building b;
    if (with) b = *with;
    b.lay();
    if (with) {
      b.wekst = with->wekst;
      b.drops = with->drops;
    }
    b.ccpm.done = done;
    load(b);
  }
  // The dialog run by the script; returns the CCPM word saved.
  int32_t dialog(const std::string& actions) {
    script(actions);
    calc_dlg_open();
    return ccpm_file().done;
  }
  // Positions of the progress texts in the run log, in order of appearance.
  std::vector<std::string> stages_logged(std::initializer_list<const char*> texts) {
    std::vector<std::pair<size_t, std::string>> found;
    const std::string log = runlog();
    for (const char* t : texts)
      for (size_t p = log.find(s(t)); p != std::string::npos; p = log.find(s(t), p + 1))
        found.emplace_back(p, t);
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
  }
  // The calls a run made, without the arguments, joined by spaces.
  static std::string names() {
    std::string out;
    for (const auto& c : g_calls) out += (out.empty() ? "" : " ") + c.substr(0, c.find('('));
    return out;
  }
};

constexpr int32_t kGen = CCPM_WALLS | CCPM_FLOORS;

TEST_F(Driver, WalkBackRunsTheMissingPrerequisitesFirst) {
  bind_all();
  model(CCPM_ALL & ~(0x100 | 0x200));
  // Only 梁断面検定 ticked (the dialog opens with the ticks of the missing bits: 5 and 6).
  const int32_t done = dialog("dlg_tick COMPUTATION 1006 off\ndlg_tick COMPUTATION 1007 off\n"
                              "dlg_tick COMPUTATION 1008 on\ndlg_press COMPUTATION 1\n");
  EXPECT_EQ(stages_logged({"Ps算定\n", "応力\n", "梁断面検定\n", "壁量\n"}),
            (std::vector<std::string>{"Ps算定\n", "応力\n", "梁断面検定\n"}));
  // Stages 5, 6 and 7 call their routines in the stage table's order, with its arguments.
  EXPECT_EQ(g_calls, (std::vector<std::string>{
                         "wl_sqar_apply", "ps_yoko_calc", "ps_tate_calc",
                         "wall_frame_build(1,0,0,0)", "wall_frame_build(1,1,0,0)",
                         "wall_frame_build(1,0,1,0)", "wall_frame_build(1,1,1,0)",
                         "wall_frame_build(1,0,2,0)", "wall_frame_build(1,1,2,0)",
                         "wall_frame_build(1,3,0,0)", "wall_frame_build(1,4,0,0)",
                         "wt_elm_number", "mow_make", "mow_make(1,0,0,0)", "mow_make(2,0,0,0)",
                         "mow_make(3,0,0,0)", "mow_make(4,0,0,0)", "mow_make(5,0,0,0)",
                         "mow_make(6,0,0,0)", "mow_make(7,0,0,0)", "kabe_ng_check",
                         "jinsei_check", "anka_2x4_calc", "tento_check", "tsunagi_yuka_check",
                         "hari_dan_2x4", "hari_dan_2x4(1,0,0,0)", "hari_dan_rc"}));
  // The bits of 5-7 set again, the later ones cleared by stage 5.
  EXPECT_EQ(done, (CCPM_ALL & ~(0x800 | 0x1000)));
  EXPECT_TRUE(runlog().rfind(s("Execute Compulate Number(1)"), 0) == 0);
}

TEST_F(Driver, WalkBackTable) {
  struct Case {
    int32_t done;
    int16_t first, want;
    bool fes = false;
  } cases[] = {
      {kGen, 9, 0}, {CCPM_ALL, 9, 9}, {CCPM_ALL & ~0x40, 5, 3}, {CCPM_ALL & ~0x40, 4, 3},
      {CCPM_ALL & ~0x80, 6, 6},  // the stiffness stage is never a prerequisite
      {kGen, 10, 10}, {kGen | 0x4 | 0x8, 2, 0}, {CCPM_ALL, 1, 0}, {CCPM_ALL & ~0x800, 9, 8},
      // Storey shears scaled by Fes in place: a rerun of stage 3 or 4 remakes them.
      {CCPM_ALL, 4, 2, true}, {CCPM_ALL, 3, 2, true}, {CCPM_ALL, 5, 5, true},
      {kGen, 4, 0, true}, {CCPM_ALL, 4, 4, false},
  };
  for (const Case& c : cases) {
    g_model.ccpm.done = c.done;
    int16_t f = c.first;
    stage_walkback(&f, 10, c.fes);
    EXPECT_EQ(f, c.want) << std::hex << c.done << " from " << c.first << " fes " << c.fes;
  }
}

TEST_F(Driver, CapacityStageIsSkippedWhenUntickedOnTheWayToTheFoundations) {
  bind_all();
  model(kGen);
  const int32_t done = dialog("dlg_tick COMPUTATION 1011 on\ndlg_press COMPUTATION 1\n");
  EXPECT_EQ(names().find("hoyu_calc"), std::string::npos);
  // Stage 8, then stage 10's routines.
  EXPECT_NE(names().find("tatewaku_check WCD_CALL wl_sqar_store chkrsl_purge beta_kiso_calc "
                         "nuno_kiso_calc kisomain"),
            std::string::npos);
  EXPECT_EQ(g_calls.back(), "kisomain");
  EXPECT_EQ(done, CCPM_ALL & ~0x1000);
  EXPECT_FALSE(logged("保有水平耐力\n"));
  EXPECT_TRUE(logged("基礎\n"));
}

// The foundation stage's run-log line when none of its routines wrote a footing of a direct
// foundation (T_DKISO), a pile footing (FTOUTP) or a mat level (KW_BETA), and none when one
// of them did.
int g_found_file = -1;
TEST_F(Driver, AFoundationStageThatComputesNothingSaysSoInTheRunLog) {
  for (const int file : {-1, int(WF_T_DKISO), int(WF_FTOUTP), int(WF_KW_BETA)}) {
    SCOPED_TRACE(file);
    bind_all();
    g_found_file = file;
    calc_routine_bind(CR_KISOMAIN, [](const calc_run&, const calc_args&) {
      if (g_found_file < 0) return 0;
      std::vector<char> rec(static_cast<size_t>(wfc_recsize(g_found_file)));
      return calc_write(g_found_file, 0, 1, rec.data(), rec.size());
    });
    for (const int f : {int(WF_T_DKISO), int(WF_FTOUTP), int(WF_KW_BETA)}) wfc_clear(f);
    model(CCPM_ALL);
    dialog("dlg_tick COMPUTATION 1011 on\ndlg_press COMPUTATION 1\n");
    EXPECT_TRUE(logged("基礎\n"));
    EXPECT_EQ(logged("基礎：基礎の入力がありません"), file < 0) << runlog();
  }
}

// The pile calculation fails (a damaged pile master): the foundation stage stops with it
// named, and the pile results of an earlier run are emptied, so the document prints none.
TEST_F(Driver, AFailedPileCalculationStopsTheFoundationStageAndLeavesNoEarlierPileResults) {
  bind_all();
  model(CCPM_ALL);
  const int piles[] = {WF_S_KIHON, WF_FTVERP, WF_FTS_SUI, WF_K_PSAN};
  for (const int f : piles) {
    std::vector<char> rec(static_cast<size_t>(wfc_recsize(f)), 1);
    ASSERT_EQ(calc_write(f, 0, 1, rec.data(), rec.size()), 0);
  }
  g_failing = "kisomain";
  dialog("dlg_tick COMPUTATION 1011 on\ndlg_press COMPUTATION 1\n");
  EXPECT_EQ(g_calls.back(), "kisomain");
  EXPECT_EQ(calc_stop(), s("stage 10 基礎 stopped: kisomain failed; the run log WCOMP.LOG says why"));
  for (const int f : piles) EXPECT_EQ(wfc_rcnt(f), 0) << f;
  // A pile calculation that succeeds keeps what it wrote.
  g_failing.clear();
  calc_dlg_reset();
  std::vector<char> rec(static_cast<size_t>(wfc_recsize(WF_K_PSAN)), 1);
  ASSERT_EQ(calc_write(WF_K_PSAN, 0, 1, rec.data(), rec.size()), 0);
  model(CCPM_ALL);
  dialog("dlg_tick COMPUTATION 1011 on\ndlg_press COMPUTATION 1\n");
  EXPECT_EQ(calc_stop(), "");
  EXPECT_EQ(wfc_rcnt(WF_K_PSAN), 1);
}

TEST_F(Driver, RouteTwoRefusesTheCapacityStage) {
  bind_all();
  model(CCPM_ALL & ~0x1000);
  wkhan2_rec w{};
  w.route2 = 1;
  Building::put1(WF_WKHAN2, w);
  const int32_t done = dialog("dlg_tick COMPUTATION 1010 on\ndlg_press COMPUTATION 1\nanswer ok\n");
  bool box = false;
  for (const auto& r : plat_recorded())
    if (r == "mbox ！！！ | ルート２です(保有×)") box = true;
  EXPECT_TRUE(box);
  EXPECT_EQ(done, CCPM_ALL & ~0x1000);
  EXPECT_EQ(g_calls, std::vector<std::string>{"wl_sqar_apply"});
  EXPECT_FALSE(logged("保有水平耐力\n"));
  EXPECT_EQ(calc_stop(), s("stage 9 保有水平耐力 stopped: ルート２です(保有×)"));
}

// A project whose WKHAN2 form was never opened has no record: every stage of the run sees
// the record the form writes when first opened, and the run log says so once.
wkhan2_rec g_seen{};
int g_seen_runs = 0;
int seen_wkhan2(const calc_run& run, const calc_args&) {
  g_seen = run.wkhan2;
  ++g_seen_runs;
  return 0;
}

TEST_F(Driver, AProjectWithoutWkhan2TakesTheDefaultsOfItsForm) {
  bind_all();
  calc_routine_bind(CR_WL_SQAR_APPLY, seen_wkhan2);
  model(CCPM_ALL);
  wfc_clear(WF_WKHAN2);
  ASSERT_LE(wfc_rcnt(WF_WKHAN2), 0);
  g_seen_runs = 0;
  const int16_t ticks[CALC_STAGES] = {0, 0, 0, 0, 0, 0, 1};
  calc_stage_run(6, 6, ticks);
  ASSERT_EQ(g_seen_runs, 1);
  const wkhan2_rec want = wkhan2_form_defaults();
  EXPECT_EQ(std::memcmp(&g_seen, &want, sizeof want), 0);
  EXPECT_EQ(g_seen.head.drift_div, 120);
  EXPECT_EQ(g_seen.drift_limit, 150);
  EXPECT_EQ(g_seen.ductility, 1.0f);
  const std::string log = runlog(), line = s("WKHAN2: no record, the defaults of its form are used\n");
  ASSERT_NE(log.find(line), std::string::npos) << log;
  EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << log;
  // With the record, its own values are taken and nothing is said.
  wkhan2_rec w{};
  w.head.drift_div = 150;
  Building::put1(WF_WKHAN2, w);
  calc_stage_run(6, 6, ticks);
  EXPECT_EQ(g_seen.head.drift_div, 150);
  EXPECT_EQ(g_seen.drift_limit, 0);
  EXPECT_EQ(runlog().find(line), std::string::npos);
}

TEST_F(Driver, CapacityStageSetsItsBitBeforeItsLastCheck) {
  bind_all();
  model(CCPM_ALL & ~0x1000);
  g_failing = "tatewaku_check(2,0,0,0)";  // not checked
  const int32_t done = dialog("dlg_tick COMPUTATION 1010 on\ndlg_press COMPUTATION 1\n");
  EXPECT_EQ(done, CCPM_ALL);
  EXPECT_EQ(g_calls, (std::vector<std::string>{
                         "wl_sqar_apply", "hoyu_calc", "wall_frame_build(1,2,0,0)",
                         "hoyu_wall_force", "hari_dan_2x4_hoyu", "hari_dan_rc_hoyu",
                         "wl_sqar_store", "tatewaku_check(2,0,0,0)"}));
  // A failing checked routine of the stage leaves the bit clear.
  g_calls.clear();
  g_failing = "hari_dan_rc_hoyu";
  g_model.ccpm.done = CCPM_ALL & ~0x1000;
  const int16_t ticks[CALC_STAGES] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  calc_stage_run(9, 9, ticks);
  EXPECT_EQ(ccpm_file().done, CCPM_ALL & ~0x1000);
  EXPECT_EQ(g_calls.back(), "hari_dan_rc_hoyu");
}

TEST_F(Driver, CapacityWallFramesPerStoreyAndTheControlBytesChooseTheirSteps) {
  bind_all();
  model(CCPM_ALL & ~0x1000);
  hoke_rec h{};
  h.level_factors = h.capacity_forces = 1;  // bytes 17 and 18
  Building::put1(WF_HOKE, h);
  const int16_t ticks[CALC_STAGES] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  calc_stage_run(9, 9, ticks);
  const int storeys = g_model.rcnt.above + g_model.rcnt.basement +
                      g_model.rcnt.penthouse;
  ASSERT_GE(storeys, 1);
  std::vector<std::string> frames;
  for (const auto& c : g_calls)
    if (c.rfind("wall_frame_build", 0) == 0) frames.push_back(c);
  std::vector<std::string> want = {"wall_frame_build(1,2,0,0)"};
  for (int s = 1; s <= storeys; ++s) want.push_back("wall_frame_build(1,2,0," + std::to_string(s) + ")");
  EXPECT_EQ(frames, want);

  // WKHAN2 byte 46 = 1 adds the wall-end forces, byte 66 = 1 the end values, to stage 6.
  g_calls.clear();
  wkhan2_rec w{};
  w.head.model = 1;
  w.route2 = 1;
  Building::put1(WF_WKHAN2, w);
  g_model.ccpm.done = CCPM_ALL;
  const int16_t six[CALC_STAGES] = {0, 0, 0, 0, 0, 0, 1};
  calc_stage_run(6, 6, six);
  EXPECT_NE(names().find("wt_elm_number kabe_tanbu_calc mow_make"), std::string::npos);
  EXPECT_NE(names().find("mow_make mow_end_select kabe_ng_check"), std::string::npos);
}

TEST_F(Driver, AStageNotBuiltStopsTheRunWithoutItsBit) {
  model(kGen);
  calc_routine_bind(CR_STAGE0_PREP, stub<CR_STAGE0_PREP>);
  calc_routine_bind(CR_STAGE0_LOADS, stub<CR_STAGE0_LOADS>);
  calc_routine_bind(CR_STAGE0_AXIAL, stub<CR_STAGE0_AXIAL>);
  calc_routine_bind(CR_HORIZONTAL_LOAD_SUM, stub<CR_HORIZONTAL_LOAD_SUM>);
  const int32_t done = dialog("dlg_press COMPUTATION 100\ndlg_press COMPUTATION 1\n");
  EXPECT_EQ(done, kGen | CCPM_LOADS | CCPM_AXIAL);
  EXPECT_TRUE(logged("地震用荷重集計：計算処理が組み込まれていません\n"));
  EXPECT_TRUE(logged("kjc_sui_adjust: not built\n"));
  EXPECT_NE(cerr().find(s("7011 地震用荷重集計：計算処理が組み込まれていません")), std::string::npos);
  EXPECT_FALSE(logged("地震力計算\n"));
  // No routine of the stage ran: a stage runs whole or not at all.
  EXPECT_EQ(names(), "stage0_prep stage0_loads axial_transfer");
  EXPECT_EQ(calc_stop(), s("stage 1 地震用荷重集計 stopped: kjc_sui_adjust is not built"));
}

TEST_F(Driver, FileInitialisationClearsTheBitsOfTheResultsItDeletes) {
  // Every bit set; stage 0 not built beyond its file initialisation.
  model(CCPM_ALL);
  EXPECT_EQ(dialog("dlg_tick COMPUTATION 1001 on\ndlg_press COMPUTATION 1\n"), kGen);
  // The same when the initialisation itself fails (corrupt counts).
  calc_start_reset();
  Building b;
  b.lay();
  b.kicnt.count[KICNT_GIRDERS] = -5;
  b.ccpm.done = CCPM_ALL;
  load(b);
  EXPECT_EQ(dialog("dlg_tick COMPUTATION 1001 on\ndlg_press COMPUTATION 1\n"), kGen);
}

TEST_F(Driver, AFailedStageKeepsTheBitsOfTheStagesBeforeIt) {
  bind_all();
  model(kGen);
  g_failing = "WKWALK";
  const size_t recorded = plat_recorded().size();
  const int32_t done = dialog("dlg_press COMPUTATION 100\ndlg_press COMPUTATION 1\n");
  EXPECT_EQ(done, kGen | 0x4 | 0x8 | 0x10 | 0x20);
  EXPECT_EQ(g_calls.back(), "WKWALK");
  EXPECT_EQ(calc_stop(), s("stage 3 壁量 stopped: WKWALK failed; the run log WCOMP.LOG says why"));
  // Each stage that ran is recorded at its end with its outcome and time, the failed one
  // stopped, none after it.
  std::vector<std::string> stages;
  for (size_t i = recorded; i < plat_recorded().size(); ++i) {
    const std::string& r = plat_recorded()[i];
    if (r.rfind("stage ", 0) != 0) continue;
    // "stage S done|stopped MS ms CPU cpu LABEL"
    const size_t ms = r.find(" ms "), cpu = r.find(" cpu ");
    ASSERT_TRUE(ms != std::string::npos && cpu != std::string::npos && ms < cpu) << r;
    const size_t num = r.rfind(' ', ms - 1);
    EXPECT_GE(std::stod(r.substr(num + 1, ms - num - 1)), 0.0) << r;
    EXPECT_GE(std::stod(r.substr(ms + 4, cpu - ms - 4)), 0.0) << r;
    stages.push_back(r.substr(0, num) + r.substr(cpu + 4));
  }
  EXPECT_EQ(stages, (std::vector<std::string>{"stage 0 done 荷重軸力計算", "stage 1 done 地震用荷重集計",
                                              "stage 2 done 地震力計算", "stage 3 stopped 壁量"}));
}

// Only a stage that did not complete is a stop: a failing routine whose result the stage does
// not check, or a run that reaches its last stage, leaves none.
TEST_F(Driver, ARunThatReachesItsLastStageHasNoStop) {
  bind_all();
  for (const char* failing : {"", "kabe_ng_check", "anka_2x4_calc"}) {
    model(kGen);
    calc_dlg_reset();
    g_failing = failing;
    g_calls.clear();
    EXPECT_EQ(dialog("dlg_press COMPUTATION 100\ndlg_press COMPUTATION 1\n"), CCPM_ALL & ~0x1000) << failing;
    EXPECT_EQ(calc_stop(), "") << failing;
    EXPECT_EQ(g_calls.back(), "wl_sqar_store") << failing;
  }
}

TEST_F(Driver, AnUntickedStiffnessStageWritesNeutralFactorsAndLeavesItsBitCleared) {
  bind_all();
  model(CCPM_ALL);
  const int32_t done = dialog("dlg_tick COMPUTATION 1004 on\ndlg_tick COMPUTATION 1006 on\n"
                              "dlg_press COMPUTATION 1\n");
  EXPECT_EQ(done, CCPM_ALL & ~(0x80 | 0x200 | 0x400 | 0x800 | 0x1000));
  EXPECT_EQ(names().find("drift_rs_calc"), std::string::npos);
  EXPECT_EQ(records("KW_GOU").size(), 1u * 80u);  // one record per storey above ground
  EXPECT_FALSE(logged("剛性率偏心率計算\n"));
}

TEST_F(Driver, BendingReturnRepeatsStressAndBeamStagesOnce) {
  bind_all();
  model(CCPM_ALL & ~(0x200 | 0x400 | 0x800));
  ghan_rec g{};
  g.bend_return = 1;
  Building::put1(WF_GHAN, g);
  dialog("dlg_press COMPUTATION 1\n");  // ticks 6, 7, 8 from the missing bits
  const std::string six = "wall_frame_build wall_frame_build wall_frame_build wall_frame_build "
                          "wall_frame_build wall_frame_build wall_frame_build wall_frame_build "
                          "wt_elm_number mow_make mow_make mow_make mow_make mow_make mow_make "
                          "mow_make mow_make kabe_ng_check jinsei_check";
  const std::string seven =
      "anka_2x4_calc tento_check tsunagi_yuka_check hari_dan_2x4 hari_dan_2x4 hari_dan_rc";
  EXPECT_EQ(names(), "wl_sqar_apply " + six + " " + seven + " magemodoshi wl_sqar_store " + six +
                         " " + seven +
                         " nijizai_check overhang_design box_design truss_design tatewaku_check "
                         "tatewaku_check WCD_CALL wl_sqar_store");
  EXPECT_EQ(ccpm_file().done, CCPM_ALL & ~0x1000);
  // A run that ends at stage 7 never returns.
  g_calls.clear();
  warn_reset();
  g_model.ccpm.done = CCPM_ALL;
  const int16_t ticks[CALC_STAGES] = {0, 0, 0, 0, 0, 0, 0, 1};
  calc_stage_run(7, 7, ticks);
  EXPECT_EQ(names(), "wl_sqar_apply " + seven);
}

TEST_F(Driver, NothingTickedRunsNothing) {
  bind_all();
  model(CCPM_ALL);
  comp_log("marker\n");
  EXPECT_EQ(dialog("dlg_press COMPUTATION 1\n"), CCPM_ALL);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(logged("marker"));
}

TEST_F(Driver, AllMarkTogglesStagesZeroToEightOnly) {
  bind_all();
  model(kGen);
  dialog("dlg_press COMPUTATION 100\ndlg_press COMPUTATION 100\ndlg_tick COMPUTATION 1002 on\n"
         "dlg_press COMPUTATION 1\n");
  // Second press unticks every box; only stage 1 runs, after its prerequisite stage 0.
  EXPECT_EQ(g_calls.back(), "kjc_sui_adjust");
  EXPECT_EQ(names().find("seismic_force"), std::string::npos);
}

TEST_F(Driver, TheTailRaisesStoreyHeightAndStage0TheBuildingHeightWarnings) {
  bind_all();
  Building b;
  b.nz = 2;
  b.wekst = {wekst_rec{}, wekst_rec{}, wekst_rec{}};
  for (int r = 0; r < 3; ++r) {
    b.wekst[static_cast<size_t>(r)].kind = 1;
    b.wekst[static_cast<size_t>(r)].group_index = static_cast<int16_t>(2 - r);
  }
  b.wekst[1].height = 3500;  // exactly 3.5 m: no warning
  b.wekst[2].height = 3000;
  b.drops.assign(3, wkouzsn_rec{});
  model(kGen, &b);
  jis_k_rec j{};
  j.height = 16000;
  j.eaves_height = 9001;
  Building::put1(WF_JIS_K, j);
  kw_warn_rec stored{};
  stored.flag[63] = stored.flag[64] = 1;
  Building::put1(WF_KW_WARN, stored);
  const int16_t ticks[CALC_STAGES] = {1};
  calc_stage_run(0, 0, ticks);
  kw_warn_rec w{};
  std::string r = records("KW_WARN");
  ASSERT_EQ(r.size(), sizeof w);
  std::memcpy(&w, r.data(), sizeof w);
  EXPECT_EQ(w.flag[8], 0);
  EXPECT_EQ(w.flag[63], 0);  // 16000 mm is not above the limit
  EXPECT_EQ(w.flag[64], 1);
  EXPECT_FLOAT_EQ(w.value[64], 9.001f);
  EXPECT_EQ(ccpm_file().done, kGen | 0x4 | 0x8);

  // A storey of 3.6 m.
  warn_reset();
  g_model.ccpm.done = CCPM_ALL;
  b.wekst[1].height = 3600;
  Building::put(WF_WEKST, b.wekst);
  j.height = 16001;
  Building::put1(WF_JIS_K, j);
  calc_stage_run(0, 0, ticks);
  r = records("KW_WARN");
  std::memcpy(&w, r.data(), sizeof w);
  EXPECT_EQ(w.flag[8], 1);
  EXPECT_EQ(w.flag[63], 1);
  EXPECT_FLOAT_EQ(w.value[63], 16.001f);
}

TEST_F(Driver, TablesThatCannotLoadEndTheRunWithoutSaving) {
  bind_all();
  Building b;
  b.lay();
  b.kicnt.count[KICNT_ELEMENTS] = 0;
  b.ccpm.done = CCPM_ALL;
  load(b);
  const int16_t ticks[CALC_STAGES] = {1};
  EXPECT_EQ(calc_stage_run(0, 0, ticks), -1);
  EXPECT_EQ(ccpm_file().done, CCPM_ALL);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(calc_tables().stor, nullptr);
}

TEST_F(Driver, TheDialogOpensWithTheTicksOfTheMissingBits) {
  model(CCPM_ALL & ~(0x20 | 0x1000));  // stage 2 and stage 9 bits missing
  const std::string png = root.host() + "/COMPUTATION.png";
  dialog("dlg_snapshot COMPUTATION \"" + png + "\"\ndlg_press COMPUTATION 2\n");
  plat_surface img;
  ASSERT_TRUE(ras_load_png(png, img));
  EXPECT_TRUE(kobu_test::snapshot_check(img, "tests/engine/control/snapshots/COMPUTATION.png"));
  EXPECT_TRUE(g_calls.empty());  // 中止 runs nothing
  EXPECT_EQ(ccpm_file().done, CCPM_ALL & ~(0x20 | 0x1000));
}

}  // namespace
