// The stage driver and the Computation dialog: order, walk-back, completion bits, the
// stages not built, the route-2 refusal, the bending return and the tail.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/raster.h"
#include "tests/engine/control/engine_test.h"
#include "tests/support/snapshot.h"

namespace {

// Entries that record their calls; one of them may be made to fail.
std::vector<std::string> g_calls;
calc_entry g_failing = CALC_ENTRIES;

template <calc_entry E>
int stub(const calc_run&) {
  g_calls.push_back(std::to_string(static_cast<int>(E)));
  return E == g_failing ? 1 : 0;
}

class Driver : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_calls.clear();
    g_failing = CALC_ENTRIES;
  }
  void bind_all() {
    calc_entry_bind(CALC_STAGE0_PREP, stub<CALC_STAGE0_PREP>);
    calc_entry_bind(CALC_STAGE0_LOADS, stub<CALC_STAGE0_LOADS>);
    calc_entry_bind(CALC_STAGE0_AXIAL, stub<CALC_STAGE0_AXIAL>);
    calc_entry_bind(CALC_STAGE1, stub<CALC_STAGE1>);
    calc_entry_bind(CALC_STAGE2, stub<CALC_STAGE2>);
    calc_entry_bind(CALC_STAGE3, stub<CALC_STAGE3>);
    calc_entry_bind(CALC_STAGE4, stub<CALC_STAGE4>);
    calc_entry_bind(CALC_STAGE5, stub<CALC_STAGE5>);
    calc_entry_bind(CALC_STAGE6, stub<CALC_STAGE6>);
    calc_entry_bind(CALC_STAGE7, stub<CALC_STAGE7>);
    calc_entry_bind(CALC_BEND_RETURN, stub<CALC_BEND_RETURN>);
    calc_entry_bind(CALC_STAGE8, stub<CALC_STAGE8>);
    calc_entry_bind(CALC_STAGE9, stub<CALC_STAGE9>);
    calc_entry_bind(CALC_STAGE9_AFTER, stub<CALC_STAGE9_AFTER>);
    calc_entry_bind(CALC_STAGE10, stub<CALC_STAGE10>);
    calc_entry_bind(CALC_SQAR_APPLY, stub<CALC_SQAR_APPLY>);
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
  static std::string call(calc_entry e) { return std::to_string(static_cast<int>(e)); }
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
  EXPECT_EQ(g_calls, (std::vector<std::string>{call(CALC_SQAR_APPLY), call(CALC_STAGE5),
                                               call(CALC_STAGE6), call(CALC_STAGE7)}));
  // The bits of 5-7 set again, the later ones cleared by stage 5.
  EXPECT_EQ(done, (CCPM_ALL & ~(0x800 | 0x1000)));
  EXPECT_TRUE(runlog().rfind(s("Execute Compulate Number(1)"), 0) == 0);
}

TEST_F(Driver, WalkBackTable) {
  struct Case {
    int32_t done;
    int16_t first, want;
  } cases[] = {
      {kGen, 9, 0}, {CCPM_ALL, 9, 9}, {CCPM_ALL & ~0x40, 5, 3}, {CCPM_ALL & ~0x40, 4, 3},
      {CCPM_ALL & ~0x80, 6, 6},  // the stiffness stage is never a prerequisite
      {kGen, 10, 10}, {kGen | 0x4 | 0x8, 2, 1}, {CCPM_ALL & ~0x800, 9, 8},
  };
  for (const Case& c : cases) {
    calc_model().ccpm.done = c.done;
    int16_t f = c.first;
    stage_walkback(&f, 10);
    EXPECT_EQ(f, c.want) << std::hex << c.done << " from " << c.first;
  }
}

TEST_F(Driver, CapacityStageIsSkippedWhenUntickedOnTheWayToTheFoundations) {
  bind_all();
  model(kGen);
  const int32_t done = dialog("dlg_tick COMPUTATION 1011 on\ndlg_press COMPUTATION 1\n");
  EXPECT_EQ(std::find(g_calls.begin(), g_calls.end(), call(CALC_STAGE9)), g_calls.end());
  EXPECT_EQ(g_calls.back(), call(CALC_STAGE10));
  EXPECT_EQ(done, CCPM_ALL & ~0x1000);
  EXPECT_FALSE(logged("保有水平耐力\n"));
  EXPECT_TRUE(logged("基礎\n"));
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
  EXPECT_EQ(g_calls, std::vector<std::string>{call(CALC_SQAR_APPLY)});
  EXPECT_FALSE(logged("保有水平耐力\n"));
}

TEST_F(Driver, CapacityStageSetsItsBitBeforeItsLastCheck) {
  bind_all();
  model(CCPM_ALL & ~0x1000);
  g_failing = CALC_STAGE9_AFTER;  // not checked
  const int32_t done = dialog("dlg_tick COMPUTATION 1010 on\ndlg_press COMPUTATION 1\n");
  EXPECT_EQ(done, CCPM_ALL);
  EXPECT_EQ(g_calls.back(), call(CALC_STAGE9_AFTER));
}

TEST_F(Driver, AStageNotBuiltStopsTheRunWithoutItsBit) {
  model(kGen);
  calc_entry_bind(CALC_STAGE0_PREP, stub<CALC_STAGE0_PREP>);
  calc_entry_bind(CALC_STAGE0_LOADS, stub<CALC_STAGE0_LOADS>);
  calc_entry_bind(CALC_STAGE0_AXIAL, stub<CALC_STAGE0_AXIAL>);
  const int32_t done = dialog("dlg_press COMPUTATION 100\ndlg_press COMPUTATION 1\n");
  EXPECT_EQ(done, kGen | CCPM_LOADS | CCPM_AXIAL);
  EXPECT_TRUE(logged("地震用荷重集計：計算処理が組み込まれていません\n"));
  EXPECT_NE(cerr().find(s("7011 地震用荷重集計：計算処理が組み込まれていません")), std::string::npos);
  EXPECT_FALSE(logged("地震力計算\n"));
}

TEST_F(Driver, FileInitialisationClearsTheBitsOfTheResultsItDeletes) {
  // Every bit set; stage 0 not built beyond its file initialisation.
  model(CCPM_ALL);
  EXPECT_EQ(dialog("dlg_tick COMPUTATION 1001 on\ndlg_press COMPUTATION 1\n"), kGen);
  // The same when the initialisation itself fails (corrupt counts).
  calc_model_reset();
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
  g_failing = CALC_STAGE3;
  const int32_t done = dialog("dlg_press COMPUTATION 100\ndlg_press COMPUTATION 1\n");
  EXPECT_EQ(done, kGen | 0x4 | 0x8 | 0x10 | 0x20);
  EXPECT_EQ(g_calls.back(), call(CALC_STAGE3));
}

TEST_F(Driver, AnUntickedStiffnessStageWritesNeutralFactorsAndLeavesItsBitCleared) {
  bind_all();
  model(CCPM_ALL);
  const int32_t done = dialog("dlg_tick COMPUTATION 1004 on\ndlg_tick COMPUTATION 1006 on\n"
                              "dlg_press COMPUTATION 1\n");
  EXPECT_EQ(done, CCPM_ALL & ~(0x80 | 0x200 | 0x400 | 0x800 | 0x1000));
  EXPECT_EQ(std::find(g_calls.begin(), g_calls.end(), call(CALC_STAGE4)), g_calls.end());
  EXPECT_EQ(records("KW_GOU").size(), 2u * 80u);
  EXPECT_FALSE(logged("剛性率偏心率計算\n"));
}

TEST_F(Driver, BendingReturnRepeatsStressAndBeamStagesOnce) {
  bind_all();
  model(CCPM_ALL & ~(0x200 | 0x400 | 0x800));
  ghan_rec g{};
  g.bend_return = 1;
  Building::put1(WF_GHAN, g);
  dialog("dlg_press COMPUTATION 1\n");  // ticks 6, 7, 8 from the missing bits
  EXPECT_EQ(g_calls, (std::vector<std::string>{call(CALC_SQAR_APPLY), call(CALC_STAGE6),
                                               call(CALC_STAGE7), call(CALC_BEND_RETURN),
                                               call(CALC_STAGE6), call(CALC_STAGE7),
                                               call(CALC_STAGE8)}));
  EXPECT_EQ(ccpm_file().done, CCPM_ALL & ~0x1000);
  // A run that ends at stage 7 never returns.
  g_calls.clear();
  warn_reset();
  calc_model().ccpm.done = CCPM_ALL;
  const int16_t ticks[CALC_STAGES] = {0, 0, 0, 0, 0, 0, 0, 1};
  calc_stage_run(7, 7, ticks);
  EXPECT_EQ(g_calls, (std::vector<std::string>{call(CALC_SQAR_APPLY), call(CALC_STAGE7)}));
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
  EXPECT_EQ(g_calls.back(), call(CALC_STAGE1));
  EXPECT_EQ(std::find(g_calls.begin(), g_calls.end(), call(CALC_STAGE2)), g_calls.end());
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
  calc_model().ccpm.done = CCPM_ALL;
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
