// Start-up of the engine: the model load, its refusals, the initial ticks, the progress area
// and the program itself started by a launcher.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/window/draw.h"
#include "common/window/win_launch.h"
#include "common/window/win_surface.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/storey.h"
#include "engine/control/calc_main.h"
#include "tests/engine/control/engine_test.h"
#include "tests/support/job_spawn.h"

namespace {

class Startup : public EngineTest {};

TEST_F(Startup, AModelWithoutBothGenerationBitsIsRefused) {
  for (int32_t done : {int32_t{0}, int32_t{CCPM_WALLS}, int32_t{CCPM_FLOORS}}) {
    Building b;
    b.lay();
    b.ccpm.done = done;
    save(b);
    comp_log(nullptr);
    EXPECT_EQ(calc_model_load(), -1);
    EXPECT_NE(runlog().find("(1) " + s("自動処理を実行してません")), std::string::npos) << done;
    EXPECT_EQ(g_model.idseg, nullptr);
  }
}

TEST_F(Startup, LoadFailuresNameTheirReason) {
  Building b;
  b.lay();
  save(b);
  wfc_clear(WF_ASEG);
  wfc_closeall();
  EXPECT_EQ(calc_model_load(), -1);
  EXPECT_TRUE(logged("A_SEG Undefined"));
  EXPECT_FALSE(logged("IDSEG Undefined"));

  wfc_clear(WF_WKIBO);
  wfc_closeall();
  EXPECT_EQ(calc_model_load(), -1);
  EXPECT_TRUE(logged("規模データエラー"));

  // A lattice size the input program cannot make never sizes the arrays.
  b.rcnt.nx2 = 4;
  save(b);
  EXPECT_EQ(calc_model_load(), -1);
  EXPECT_TRUE(logged("RCNT: lattice 4 x "));

  // The project header and RCNT must agree on the storeys.
  Building c;
  c.lay();
  c.kibo.storeys = 3;
  save(c);
  EXPECT_EQ(calc_model_load(), -1);
  EXPECT_TRUE(logged("RCNT: storeys 1, 0, 0 disagree with WKIBO's 3, 0, 0")) << runlog();
}

TEST_F(Startup, TicksFollowTheMissingCompletionBits) {
  Building b;
  b.lay();
  b.ccpm.done = CCPM_ALL;
  load(b);
  for (int i = 0; i < CALC_STAGES; ++i) EXPECT_EQ(calc_start().stage_ticks[i], 0) << i;
  calc_start_reset();
  b.ccpm.done = CCPM_WALLS | CCPM_FLOORS | CCPM_LOADS | CCPM_AXIAL | 0x20 | 0x800;
  load(b);
  const int16_t want[CALC_STAGES] = {0, 1, 0, 1, 1, 1, 1, 1, 0, 1, 0};
  for (int i = 0; i < CALC_STAGES; ++i) EXPECT_EQ(calc_start().stage_ticks[i], want[i]) << i;
  EXPECT_EQ(model_grid(g_model).nx2, 5);
  ASSERT_NE(model_cell(g_model, 4, 1, 1), nullptr);
  EXPECT_EQ(model_cell(g_model, 4, 1, 1)->element, b.cell(4, 1, 1).element);
  EXPECT_EQ(model_cell(g_model, 5, 0, 0), nullptr);
}

// Pixels of text-cell row r (columns 1 on) in the colour of text.
int text_pixels(const plat_surface& s, int row) {
  int n = 0;
  for (int y = row * 16; y < row * 16 + 16; ++y)
    for (int x = 8; x < s.width; ++x) n += s.px[static_cast<size_t>(y * s.width + x)] == gr_pixel(1);
  return n;
}

TEST_F(Startup, TheLineAfterThe32ndClearsTheAreaAndStartsAtRowZero) {
  win_open(0, 0, 0, 616, 528, 3, "calc");
  plat_surface* s = win_slot_surface(0);
  ASSERT_NE(s, nullptr);
  for (int i = 0; i < 32; ++i) progress_line("MMMM\n");
  EXPECT_EQ(progress().line, 0);
  EXPECT_EQ(progress().clear, 1);
  EXPECT_GT(text_pixels(*s, 31), 0);
  EXPECT_GT(text_pixels(*s, 5), 0);
  progress_line("WW");
  EXPECT_GT(text_pixels(*s, 0), 0);
  for (int r = 1; r < 32; ++r) EXPECT_EQ(text_pixels(*s, r), 0) << r;
  EXPECT_EQ(progress().line, 1);
  // A final newline is not drawn: the same pixels as the text without it.
  progress_line("AB\n");
  progress_line("AB");
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < s->width; ++x)
      ASSERT_EQ(s->px[static_cast<size_t>((16 + y) * s->width + x)],
                s->px[static_cast<size_t>((32 + y) * s->width + x)]);
  // Logged as given, final newline included.
  EXPECT_NE(runlog().find("(1) MMMM\r\n(1) MMMM"), std::string::npos) << runlog();
  win_close(0);
}

class Program : public EngineTest {
 protected:
  void install() {
    std::filesystem::path dst = root.host("C:\\KOBU") + "/kobuwork";
    std::filesystem::create_directories(dst.parent_path());
    std::filesystem::create_symlink(KOBU_TEST_KOBUWORK, dst);
  }
  // A building whose bits claim every stage up to 8, with the storey material rows the load
  // calculation needs (no concrete named), the storey table and the building constants of the
  // seismic force: a run of the capacity stage alone gets past the tables.
  static void up_to_stage8() {
    Building b;
    b.lay();
    b.ccpm.done = CCPM_ALL;
    engine_save(b);
    Building::put(WF_SO_GS, std::vector<so_gs_rec>(static_cast<size_t>(b.nz + 1)));
    Building::put(WF_KI_WL, std::vector<ki_wl_rec>(static_cast<size_t>(b.nz + 1)));
    std::vector<wkai_rec> kai(static_cast<size_t>(b.nz + 1));
    for (size_t r = 1; r + 1 < kai.size(); ++r) kai[r].height = 3000, kai[r].wall_height = 2700;
    Building::put(WF_WKAI, kai);
    Building::put(WF_HAN_I, std::vector<han_i_rec>(static_cast<size_t>(b.nz + 1)));
    jis_k_rec j{};
    j.z = 1.0f, j.tc = 0.6f, j.co[0] = j.co[1] = 0.2f, j.importance = 1.0f;
    j.roughness = 2, j.v0 = 34;
    Building::put1(WF_JIS_K, j);
    wfc_closeall();
  }
};

TEST_F(Program, ARefusedModelShowsNoDialogAndEndsTheLaunchersWait) {
  install();
  Building b;
  b.lay();
  b.ccpm.done = 1;
  save(b);
  unsetenv("KOBU_SCRIPT_KOBUWORK");
  // It ends through its own end, non-zero: the launcher is told, and it is no crash.
  EXPECT_EQ(exec_wait("C:\\KOBU\\kobuwork.exe"), -1) << runlog();
  EXPECT_TRUE(exec_failure_own_end()) << exec_failure();
  EXPECT_NE(runlog().find("(1) " + s("自動処理を実行してません")), std::string::npos) << runlog();
  EXPECT_EQ(runlog().find("Exit Error"), std::string::npos);
}

// The capacity stage is built: asked for alone, it starts, and on this building, whose bits
// claim stages whose files it does not have, its input check stops it before it writes: the
// file is named, the program ends in failure and its bit and the later ones are cleared.
TEST_F(Program, AScriptedRunOfTheCapacityStageAloneStopsWhereItFails) {
  install();
  up_to_stage8();
  const std::string sc = root.host() + "/calc.txt";
  // Every stage up to 8 is done: the horizontal capacity (stage 9) alone is asked for.
  kobu_test::TempRoot::write_file(sc, "dlg_tick COMPUTATION 1010 on\ndlg_press COMPUTATION 1\n");
  setenv("KOBU_SCRIPT_KOBUWORK", sc.c_str(), 1);
  EXPECT_EQ(exec_wait_exit("C:\\KOBU\\kobuwork.exe"), -1) << runlog();
  unsetenv("KOBU_SCRIPT_KOBUWORK");
  EXPECT_TRUE(logged("保有水平耐力\n")) << runlog();
  EXPECT_FALSE(logged("計算処理が組み込まれていません")) << runlog();
  EXPECT_TRUE(logged("保有水平耐力: KW_JIS: holds 0 records of the 4 records of the levels in "
                     "both directions; the calculation stops")) << runlog();
  EXPECT_NE(cerr().find("7039 " + s("保有水平耐力：入力データが不正です\tKW_JIS: ")),
            std::string::npos)
      << cerr();
  // The bits up to stage 8 stay; stage 9's and the later ones are cleared.
  EXPECT_EQ(ccpm_file().done, CCPM_ALL & ((CCPM_STAGE1 << 8) - 1)) << runlog();
}

// A stage it was asked for that stops on the data (here the route that asks for no capacity)
// ends the program with 1 and the stage and its reason as the last line; the same run on a
// route that asks for the capacity gets past that refusal.
TEST_F(Program, AStageThatStopsEndsTheProgramNonZeroWithTheStageLast) {
  up_to_stage8();
  const std::string sc = root.host() + "/calc.txt";
  kobu_test::TempRoot::write_file(sc, "dlg_tick COMPUTATION 1010 on\ndlg_press COMPUTATION 1\nanswer ok\n");
  const std::string out = root.host() + "/out.txt";
  const auto last_line = [&] {
    std::string t = kobu_test::TempRoot::read_file(out);
    while (!t.empty() && t.back() == '\n') t.pop_back();
    return t.substr(t.rfind('\n') + 1);
  };
  wkhan2_rec w{};
  w.route2 = 1;
  Building::put1(WF_WKHAN2, w);
  wfc_closeall();
  EXPECT_EQ(kobu_test::spawn_job({KOBU_TEST_KOBUWORK}, {"KOBU_ROOT=" + root.host(), "KOBU_SCRIPT=" + sc}, out), 1) << last_line();
  EXPECT_EQ(last_line(), "kobuwork: project 1: stage 9 保有水平耐力 stopped: ルート２です(保有×)");
  w.route2 = 0;
  Building::put1(WF_WKHAN2, w);
  wfc_closeall();
  kobu_test::spawn_job({KOBU_TEST_KOBUWORK}, {"KOBU_ROOT=" + root.host(), "KOBU_SCRIPT=" + sc}, out);
  EXPECT_EQ(last_line().find("ルート２"), std::string::npos) << last_line();
}

TEST_F(Program, CancellingTheDialogRunsNothingAndReleasesTheModel) {
  Building b;
  b.lay();
  save(b);
  script("dlg_press COMPUTATION 2\n");
  calc_main("");
  EXPECT_EQ(g_model.idseg, nullptr);
  EXPECT_EQ(win_slots[0].state, 0);
  EXPECT_EQ(runlog().find("ENDSIM"), std::string::npos);
  EXPECT_FALSE(logged("ファイル初期化"));
  EXPECT_EQ(ccpm_file().done, CCPM_WALLS | CCPM_FLOORS) << runlog();
}

TEST_F(Startup, TheWindowTitleNamesTheProject) {
  win_open(0, 0, 0, 616, 528, 3, sj("計算"));
  const int16_t current = wfc_env.project;
  wfc_env.project = 7;
  progress_title_set("ABC");
  EXPECT_NE(plat_find_window(sj("計算"), sj("Lumira3物件  7: ABC")), 0);
  win_close(0);
  wfc_env.project = current;
}

}  // namespace
