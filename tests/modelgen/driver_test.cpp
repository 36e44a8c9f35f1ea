// The run of the model generation program: the model load with the edge numbering and the
// element table, the accessor, the pass table and the completion bits.
#include <chrono>
#include <filesystem>
#include <regex>

#include "common/window/win_launch.h"
#include "toolkit/plat_window.h"

#include "tests/modelgen/plan_fixture.h"

namespace {

using namespace kobu_test;

int g_calls[PASS_COUNT];
plan_pass g_order[256];
int g_order_n = 0;

template <plan_pass P>
int once_pass() {
  ++g_calls[P];
  if (g_order_n < 256) g_order[g_order_n++] = P;
  return 0;
}
template <plan_pass P>
int cell_pass(int, int, int) {
  if (g_calls[P]++ == 0 && g_order_n < 256) g_order[g_order_n++] = P;
  return 0;
}

template <size_t... I>
void bind_all(std::index_sequence<I...>) {
  // Each entry takes one kind only; the other binding is refused.
  ((plan_pass_bind(static_cast<plan_pass>(I), once_pass<static_cast<plan_pass>(I)>),
    plan_cell_bind(static_cast<plan_pass>(I), cell_pass<static_cast<plan_pass>(I)>)),
   ...);
}
void bind_counting() {
  std::memset(g_calls, 0, sizeof g_calls);
  g_order_n = 0;
  bind_all(std::make_index_sequence<PASS_COUNT>{});
}

class Driver : public Plan {};

TEST_F(Driver, OneSpanTwoLevelsNumbersTwentyFourEdgesAndWritesTheTable) {
  make(building{});
  ASSERT_EQ(plan_run(), 0);
  // X edges (y odd) first: y = 1 and 3, each over both levels, x = 0, 2, 4.
  const std::string ids = records("IDSEG");
  ASSERT_EQ(ids.size(), 50u * 36u);
  auto element = [&](int x, int y, int z) {
    int32_t n;
    std::memcpy(&n, ids.data() + 36 * (5 * (y + 5 * z) + x) + 16, 4);
    return n;
  };
  int want = 0;
  for (int y : {1, 3})
    for (int z : {0, 1})
      for (int x : {0, 2, 4}) EXPECT_EQ(element(x, y, z), want++) << x << "," << y << "," << z;
  EXPECT_EQ(want, 12);
  for (int x : {1, 3})
    for (int z : {0, 1})
      for (int y : {0, 2, 4}) EXPECT_EQ(element(x, y, z), want++) << x << "," << y << "," << z;
  EXPECT_EQ(project_file("WL_ELM.DAT").size(), 40u + 24u * 7644u);
}

TEST_F(Driver, StampsCcpmAndSetsBothBitsOnlyWhenEveryPassIsBuilt) {
  building b;
  outer_walls(b);
  make(b);
  // Stage bits of an earlier run are never kept.
  ccpm_rec old{};
  old.done = 0x7FFC;
  ASSERT_GE(wfc_writ(WF_CCPM, 0, 1, &old), 0);
  wfc_closeall();
  bind_counting();
  ASSERT_EQ(plan_run(), 0);
  std::string c = records("CCPM");
  ASSERT_EQ(c.size(), 296u);
  int32_t done;
  std::memcpy(&done, c.data(), 4);
  EXPECT_EQ(done, 3);
  int32_t stamp;
  std::memcpy(&stamp, c.data() + 4, 4);
  EXPECT_GE(stamp, 0);
  EXPECT_LE(stamp, 99999);
  EXPECT_TRUE(std::regex_match(std::string(c.data() + 264), std::regex(R"(\d\d/\d\d/\d\d)")));
  EXPECT_TRUE(std::regex_match(std::string(c.data() + 276), std::regex(R"(\d\d:\d\d:\d\d)")));
  EXPECT_STREQ(c.data() + 288, "3.10");

  // Every entry ran, in the order of the table; the floor passes once per floor pass.
  for (int i = 0; i < PASS_COUNT; ++i) EXPECT_GT(g_calls[i], 0) << plan_pass_name(plan_pass(i));
  EXPECT_EQ(g_calls[PASS_WJ_MAIN], 3);
  ASSERT_EQ(g_order_n, PASS_COUNT + 4);
  for (int i = 0; i < PASS_COUNT; ++i) EXPECT_EQ(g_order[i], i) << plan_pass_name(plan_pass(i));
  EXPECT_EQ(runlog().find("pass not built"), std::string::npos);
}

TEST_F(Driver, AMissingPassIsLoggedOnceAndKeepsItsStageBitClear) {
  struct row {
    plan_pass missing;
    int32_t done;
  };
  for (row r : {row{PASS_ELM_GEOMETRY, 0}, row{PASS_USE_TEKKIN, 0}, row{PASS_WJ_MAIN, 1},
                row{PASS_FLOOR_LOAD_PASS, 1}, row{PASS_GEN_PLAN_DRAW, 3}}) {
    reset();
    make(building{});
    bind_counting();
    plan_pass_bind(r.missing, nullptr);
    plan_cell_bind(r.missing, nullptr);
    ASSERT_EQ(plan_run(), 0);
    std::string c = records("CCPM");
    int32_t done;
    std::memcpy(&done, c.data(), 4);
    EXPECT_EQ(done, r.done) << plan_pass_name(r.missing);
    const std::string line = std::string("pass not built: ") + plan_pass_name(r.missing);
    const std::string log = runlog();
    const size_t at = log.find(line);
    EXPECT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find(line, at + 1), std::string::npos) << "logged twice";
  }
}

// The one reset of the program: whatever a run left (the model, the plan state with its
// counters and the KW_MJS mirror, the bound passes, the warnings) is as at program start.
TEST_F(Driver, TheProgramResetLeavesNothingOfARun) {
  make(building{});
  load();
  plan_state& p = plan();
  p.floor_pass = 2;
  p.wall_incomplete = true;
  p.ircg_next = p.wk_elm_next = p.gl_elm_next = 7;
  p.mjs_keys.push_back({1, 1, 1});
  p.mjs_project = 1;
  bind_counting();
  warn_set(3, 2.5);
  modelgen_reset();
  EXPECT_EQ(g_model.idseg, nullptr);
  EXPECT_EQ(plan().elm, nullptr);
  EXPECT_EQ(plan().floor_pass, 0);
  EXPECT_FALSE(plan().wall_incomplete);
  EXPECT_EQ(plan().ircg_next + plan().wk_elm_next + plan().gl_elm_next, 0);
  EXPECT_TRUE(plan().mjs_keys.empty());
  EXPECT_EQ(plan().mjs_project, -1);
  EXPECT_EQ(warn_get(3), 0.0f);
  // No pass stays bound: each one run now is one not built.
  for (int i = 0; i < PASS_COUNT; ++i) {
    const plan_pass id = static_cast<plan_pass>(i);
    plan_pass_run(id);
    plan_cell_run(id, 1, 1, 0);
    EXPECT_TRUE(plan().logged[id]) << plan_pass_name(id);
  }
}

TEST_F(Driver, WithOnlyItsOwnPassesTheRunEndsWithoutBitsAndTheWallsOnDisk) {
  make(building{});
  ASSERT_EQ(plan_run(), 0);
  std::string c = records("CCPM");
  int32_t done;
  std::memcpy(&done, c.data(), 4);
  EXPECT_EQ(done, 0);
  EXPECT_NE(runlog().find(s("(1) 開口分割")), std::string::npos);
  EXPECT_NE(runlog().find("pass not built: WJ_KSET"), std::string::npos);
  char clip[7] = {};
  ASSERT_EQ(clip_text(0, 6, clip), 1);
  EXPECT_STREQ(clip, "ENDSIM");
}

int register_in_every_floor_pass() {
  err_regist(1001, 2, 1, static_cast<int16_t>(plan().floor_pass));
  return 0;
}

TEST_F(Driver, ErrorsOfFloorPassesOneAndTwoAreNotRegistered) {
  make(building{});
  put("C:\\DATA\\zd001\\JERR.DAT", "old\r\n");
  plan_pass_bind(PASS_WJ_MAIN, register_in_every_floor_pass);
  ASSERT_EQ(plan_run(), 0);
  const std::string jerr = project_file("JERR.DAT");
  // The old register is gone; one line for pass 0.
  EXPECT_EQ(jerr.find("old"), std::string::npos);
  ASSERT_NE(jerr.find("1001 "), std::string::npos) << jerr;
  EXPECT_EQ(jerr.find("1001 ", jerr.find("1001 ") + 1), std::string::npos) << jerr;
  EXPECT_EQ(wfc_env.err_suppress, 0);
}

TEST_F(Driver, AProjectWithoutHeaderEndsWithMInitErrorAndReleasesTheLauncher) {
  make(building{});
  elm_rec e{};
  ASSERT_GE(wfc_writ(WF_WL_ELM, 0, 1, &e), 0);
  gl_elm_rec g{};
  ASSERT_GE(wfc_writ(WF_GL_ELM, 0, 1, &g), 0);
  wfc_clear(WF_WKIBO);
  wfc_closeall();
  ASSERT_TRUE(exists("C:\\DATA\\zd001\\WL_ELM.DAT"));
  ASSERT_TRUE(plat_script_load_text("answer cancel\n"));
  ASSERT_EQ(plan_run(), 0);
  EXPECT_TRUE(recorded("規模データエラー"));
  EXPECT_NE(runlog().find("(1) m_init error\r\n"), std::string::npos) << runlog();
  // The element tables hold no records: at most their header is left.
  EXPECT_LE(project_file("WL_ELM.DAT").size(), 40u);
  EXPECT_LE(project_file("GL_ELM.DAT").size(), 40u);
  char clip[7] = {};
  ASSERT_EQ(clip_text(0, 6, clip), 1);
  EXPECT_STREQ(clip, "ENDSIM");
  EXPECT_EQ(plan().elm, nullptr);
}

TEST_F(Driver, AnEmptyModelFileIsUndefined) {
  make(building{});
  wfc_clear(WF_ASEG);
  wfc_closeall();
  ASSERT_TRUE(plat_script_load_text("answer cancel\n"));
  wfc_set_lognames("WJIDO.LOG", "JERR");
  EXPECT_EQ(grid_load(), -1);
  EXPECT_TRUE(recorded("A_SEG Undefined"));
  EXPECT_EQ(g_model.idseg, nullptr);
}

// The load names the current project (the store's, not one of its own) and the building in
// the progress window's title.
TEST_F(Driver, TheLoadTitlesTheProgressWindowWithTheCurrentProject) {
  make(building{});
  win_open(0, 0, 0, 616, 528, 3, sj("自動処理"));
  load();
  EXPECT_NE(plat_find_window(sj("自動処理"), sj("Lumira3物件  1: TEST")), 0);
  win_close(0);
}

TEST_F(Driver, ElmiRefusesCellsOutsideTheLatticeAndNumbersOutsideTheTable) {
  make(building{});
  load();
  ASSERT_EQ(plan().elm_count, 24);
  EXPECT_EQ(ELMI(4, 1, 1), &plan().elm[g_model.at(4, 1, 1).element]);
  EXPECT_EQ(ELMI(1, 4, 0), &plan().elm[g_model.at(1, 4, 0).element]);

  ASSERT_TRUE(plat_script_load_text("answer cancel\nanswer cancel\n"));
  EXPECT_EQ(ELMI(0, 0, 2), nullptr);
  EXPECT_TRUE(recorded("ELMI Access Error 位置(0,0,2)"));
  EXPECT_EQ(ELMI(-1, 1, 0), nullptr);
  EXPECT_TRUE(recorded("ELMI Access Error 位置(-1,1,0)"));

  // A node cell, or a damaged element number, gives no element (and no box).
  EXPECT_EQ(ELMI(1, 1, 0), nullptr);
  g_model.at(2, 1, 0).element = 24;
  EXPECT_EQ(ELMI(2, 1, 0), nullptr);
  g_model.at(2, 1, 0).element = -1;
  EXPECT_EQ(ELMI(2, 1, 0), nullptr);
  EXPECT_NE(runlog().find("ELMI Element Error (2,1,0) -1"), std::string::npos);
}

int g_draws[9];
int g_draw = 0;
int scripted_rand() { return g_draws[g_draw++ % 9]; }
void scripted_srand(unsigned) { g_draw = 0; }

TEST_F(Driver, RunStampSkipsTheFirstDrawsThenReadsFiveDigits) {
  plan().rand_fn = scripted_rand;
  plan().srand_fn = scripted_srand;
  const int draws[9] = {3, 9, 9, 9, 1, 2, 3, 4, 5};
  std::memcpy(g_draws, draws, sizeof draws);
  // r = 3: three draws are discarded, then 1 2 3 4 5.
  EXPECT_EQ(run_stamp(), 12345);
  g_draws[0] = 0;
  g_draws[1] = 0;
  // r = 0: the digits follow at once: 0 9 9 1 2 reads as 9912.
  EXPECT_EQ(run_stamp(), 9912);
}

}  // namespace

namespace {

class Program : public Plan {
 protected:
  void install() {
    const std::filesystem::path dst = root.host("C:\\KOBU") + "/kobuplan";
    std::filesystem::create_directories(dst.parent_path());
    std::filesystem::create_symlink(KOBU_TEST_KOBUPLAN, dst);
  }
  void script(const std::string& text) {
    const std::string path = root.host() + "/kobuplan.script";
    kobu_test::TempRoot::write_file(path, text);
    setenv("KOBU_SCRIPT_KOBUPLAN", path.c_str(), 1);
    setenv("KOBU_RECORD", (root.host() + "/kobuplan.record").c_str(), 1);
  }
  // The child's record of what it showed ($KOBU_RECORD).
  bool recorded_by_child(const char* utf8) {
    return kobu_test::TempRoot::read_file(root.host() + "/kobuplan.record").find(utf8) !=
           std::string::npos;
  }
  void TearDown() override {
    unsetenv("KOBU_RECORD");
    unsetenv("KOBU_SCRIPT_KOBUPLAN");
    Plan::TearDown();
  }
};

TEST_F(Program, TheInputProgramsLaunchRunsTheGenerationAndWaitsForItsEnd) {
  install();
  building b;
  outer_walls(b);
  make(b);
  wfc_closeall();
  EXPECT_EQ(exec_wait("C:\\KOBU\\kobuplan.exe"), 0);
  EXPECT_EQ(project_file("WL_ELM.DAT").size(), 40u + 24u * 7644u);
  const std::string log = runlog();
  EXPECT_EQ(log.rfind("Execute Compulate Number(1)\r\n", 0), 0u) << log;
  for (const char* step : {"イニシャライズ", "開口分割", "壁分割", "配置用データ作成", "床分割"})
    EXPECT_NE(log.find("(1) " + s(step)), std::string::npos) << step;
  EXPECT_FALSE(project_file("WL_SQAR.DAT").empty());
  EXPECT_FALSE(project_file("KICNT.DAT").empty());
}

TEST_F(Program, OkInTheLoadsFatalBoxEndsTheProgramAndStillReleasesTheLauncher) {
  install();
  make(building{});
  wfc_clear(WF_WKIBO);
  wfc_closeall();
  script("answer ok\n");
  const auto t0 = std::chrono::steady_clock::now();
  exec_wait("C:\\KOBU\\kobuplan.exe");
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 10.0);
  // The launcher's own run log names the child's end.
  const std::string launcher = file("C:\\KOBU\\WCOMP.LOG");
  EXPECT_NE(launcher.find("Exit Error(exit code 1)"), std::string::npos) << launcher;
  EXPECT_TRUE(recorded_by_child("規模データエラー"));
  EXPECT_FALSE(exists("C:\\DATA\\zd001\\WL_ELM.DAT"));
}

}  // namespace
