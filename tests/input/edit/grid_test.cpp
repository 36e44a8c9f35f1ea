// Adding and deleting grid lines and storeys, the after-change pass, and the all-or-nothing
// commit against failures and a killed process.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>

#include "tests/input/edit/edit_fixture.h"

namespace {

using kobu_test::node;
using kobu_test::x_edge;
using kobu_test::y_edge;

class Grid : public Edit {};

TEST_F(Grid, DeletingAnInteriorLineMergesItsSpansAndKeepsTheChosenSide) {
  for (int side : {0, 1}) {
    SCOPED_TRACE(side);
    kobu_test::building b = grid({910, 1820, 910}, {910});
    b.wall(y_edge(1, 0, 0), 1).wall(x_edge(0, 0, 0), 2).wall(x_edge(1, 0, 0), 3);
    load(b);
    const int32_t pseg = g_model.rcnt.pseg_count, wseg = g_model.rcnt.wseg_count;
    ASSERT_EQ(grid_line_delete(GRID_X, 1, side), 1);
    EXPECT_EQ(g_model.rcnt.nx, 3);
    EXPECT_EQ(g_model.rcnt.nx2, 7);
    EXPECT_EQ(g_model.rcnt.idseg_count, 7 * 5 * 2);
    // Orphans stay until the data optimisation.
    EXPECT_EQ(g_model.rcnt.pseg_count, pseg);
    EXPECT_EQ(g_model.rcnt.wseg_count, wseg);
    EXPECT_EQ(spans(WF_WSPX), (std::vector<int32_t>{0, 2730, 910}));
    EXPECT_EQ(names(WF_WSPX), (std::vector<std::string>{"X1", "X3", "X4"}));
    EXPECT_EQ(records<wkibo_rec>(WF_WKIBO)[0].xspans, 2);
    EXPECT_EQ(records<webase_rec>(WF_WEBASE)[0].xspans, 2);
    reload();
    // Nodes keep their positions: line X3 still lies at 2730.
    EXPECT_EQ(node_xy(3, 1, 0).x, 2730);
    EXPECT_EQ(g_model.rcnt.len_x, 3640);
    // The merged span holds the X edge of the span kept: side 0 drops the span after the
    // line and keeps the one before.
    const idseg_rec& e = g_model.at(2, 1, 0);
    ASSERT_TRUE(e.flags & EDGE_WALL);
    EXPECT_EQ(g_model.wseg[e.index].slot[WS_WALL], side == 0 ? 2 : 3);
    // The wall on the deleted line is gone with it.
    for (int32_t y = 2; y < 5; y += 2) EXPECT_FALSE(g_model.at(3, y, 0).flags & EDGE_WALL);
    model_free();
  }
}

TEST_F(Grid, DeletingTheFirstOrLastLine) {
  load(grid({910, 1820, 910}, {910}));
  ASSERT_EQ(grid_line_delete(GRID_X, 0, 1), 1);  // the first line always drops the span after
  EXPECT_EQ(spans(WF_WSPX), (std::vector<int32_t>{910, 1820, 910}));
  EXPECT_EQ(names(WF_WSPX), (std::vector<std::string>{"X2", "X3", "X4"}));
  reload();
  EXPECT_EQ(node_xy(1, 1, 0).x, 910);  // entry 0 held span 0: coordinates kept
  EXPECT_EQ(g_model.rcnt.len_x, 3640);
  // The last line drops the span before it; the extent shrinks by it.
  ASSERT_EQ(grid_line_delete(GRID_X, 2, 0), 1);
  EXPECT_EQ(spans(WF_WSPX), (std::vector<int32_t>{910, 1820}));
  EXPECT_EQ(g_model.rcnt.len_x, 2730);
  EXPECT_EQ(g_model.rcnt.nx2, 5);
  // One span left: nothing is done.
  EXPECT_EQ(grid_line_delete(GRID_X, 0, 0), 0);
  EXPECT_EQ(grid_line_delete(GRID_Y, 0, 0), 0);
  reload();
  EXPECT_EQ(g_model.rcnt.nx, 2);
}

TEST_F(Grid, AddingALineMovesTheNodesBeyondItAndNamesTheNewLine) {
  kobu_test::building b = grid({910, 910}, {910});
  b.wall(x_edge(1, 0, 0), 5);
  load(b);
  const rcnt_rec old = g_model.rcnt;
  ASSERT_EQ(grid_line_add(GRID_X, 0, 0, 300), 1);
  EXPECT_EQ(names(WF_WSPX), (std::vector<std::string>{"X1", "addit", "X2", "X3"}));
  EXPECT_EQ(spans(WF_WSPX), (std::vector<int32_t>{0, 300, 910, 910}));
  reload();
  const rcnt_rec& r = g_model.rcnt;
  EXPECT_EQ(r.nx, 4);
  EXPECT_EQ(r.pseg_count, old.pseg_count + 2 * 2);
  EXPECT_EQ(r.wseg_count, old.wseg_count + 3 * 2);
  EXPECT_EQ(r.sseg_count, old.sseg_count + 1 * 2);
  EXPECT_EQ(r.aseg_count, old.aseg_count + 1);
  EXPECT_EQ(r.len_x, 2120);
  for (int z = 0; z < 2; ++z) {
    EXPECT_EQ(node_xy(1, 1, z).x, 0);
    EXPECT_EQ(node_xy(3, 3, z).x, 300);   // the new line from the table
    EXPECT_EQ(node_xy(5, 1, z).x, 1210);  // moved by d
    EXPECT_EQ(node_xy(7, 3, z).x, 2120);
    EXPECT_EQ(node_xy(3, 3, z).y, 910);
  }
  EXPECT_EQ(text(g_model.aseg[g_model.at(3, 0, 0).index].name, 5), "addit");
  EXPECT_EQ(g_model.aseg[g_model.at(5, 0, 0).index].pos, 1210);
  // The wall of the old second span moved with it; every cell has its parity kind.
  EXPECT_TRUE(g_model.at(6, 1, 0).flags & EDGE_WALL);
  for (int32_t y = 0; y < r.ny2; ++y)
    for (int32_t x = 0; x < r.nx2; ++x) EXPECT_EQ(g_model.at(x, y, 1).kind, grid_lattice::kind_at(x, y));
  EXPECT_EQ(g_model.ccpm.kind_changed[77], 1);
}

TEST_F(Grid, AddingOnTheLeftOrBelowTheFirstLine) {
  load(grid({910}, {910}));
  script("answer ok\n");
  EXPECT_EQ(grid_line_add(GRID_X, 0, 1, 500), 0);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("処理出来ません"), std::string::npos);
  EXPECT_EQ(records<wspn_rec>(WF_WSPX).size(), 2u);
  // Below the first Y line: the first line gets the name "addit", the new one its old name.
  ASSERT_EQ(grid_line_add(GRID_Y, 0, 1, 500), 1);
  EXPECT_EQ(names(WF_WSPY), (std::vector<std::string>{"addit", "Y1", "Y2"}));
  EXPECT_EQ(spans(WF_WSPY), (std::vector<int32_t>{0, 500, 910}));
  reload();
  EXPECT_EQ(node_xy(1, 1, 0).y, 0);
  EXPECT_EQ(node_xy(1, 3, 0).y, 500);
  EXPECT_EQ(node_xy(3, 5, 1).y, 1410);
}

TEST_F(Grid, DistancesOfZeroOrLessAndMoreThanAHundredSpansAreRefused) {
  std::vector<int32_t> hundred(100, 100);
  load(grid({910, 910}, hundred));
  const auto before = folder();
  script("answer ok\nanswer ok\nanswer ok\n");
  EXPECT_EQ(grid_line_add(GRID_X, 0, 0, 0), 0);
  EXPECT_EQ(grid_line_add(GRID_X, 0, 0, -5), 0);
  EXPECT_EQ(grid_line_add(GRID_Y, 3, 0, 50), 0);
  EXPECT_EQ(boxes().size(), 3u);
  EXPECT_EQ(folder(), before);
}

TEST_F(Grid, StoreysAreAddedUpToTwentyAndRaiseTheNodesAbove) {
  load(grid({910}, {910}, 2, {2800, 2700}));
  ASSERT_EQ(grid_storey_add(1, 1000, 0), 1);
  const auto kai = records<wkai_rec>(WF_WKAI);
  ASSERT_EQ(kai.size(), 5u);
  // Top first: the new storey directly above level 1 is the entry of level 1.
  EXPECT_EQ(text(kai[2].beam_level, 8), "addit");
  EXPECT_EQ(kai[2].height, 1000);
  EXPECT_EQ(kai[2].wall_height, 1000);
  EXPECT_EQ(records<wkibo_rec>(WF_WKIBO)[0].storeys, 3);
  reload();
  EXPECT_EQ(g_model.rcnt.nz, 4);
  EXPECT_EQ(node_xy(1, 1, 0).z, 0);
  EXPECT_EQ(node_xy(1, 1, 1).z, 2800);
  EXPECT_EQ(node_xy(1, 1, 2).z, 3800);   // the new level
  EXPECT_EQ(node_xy(3, 3, 3).z, 6500);   // raised by 1000
  EXPECT_EQ(g_model.rcnt.height, 6500);
  EXPECT_EQ(records<wekst_rec>(WF_WEKST).size(), 5u);
  // Up to 20 storeys, then "最大２０階までです".
  for (int i = 3; i < 20; ++i) ASSERT_EQ(grid_storey_add(1, 100, 0), 1) << i;
  EXPECT_EQ(g_model.rcnt.nz, 21);
  script("answer ok\n");
  EXPECT_EQ(grid_storey_add(1, 100, 0), 0);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("最大２０階までです"), std::string::npos);
  reload();
  EXPECT_EQ(g_model.rcnt.nz, 21);
}

TEST_F(Grid, DeletingTheTopStoreyRelaysTheLowerLevels) {
  kobu_test::building b = grid({910}, {910}, 2, {2800, 2700});
  b.wall(x_edge(0, 0, 1), 4);
  load(b);
  EXPECT_EQ(grid_storey_delete(0), 0);
  ASSERT_EQ(grid_storey_delete(2), 1);
  EXPECT_EQ(records<wkibo_rec>(WF_WKIBO)[0].storeys, 1);
  EXPECT_EQ(records<wkai_rec>(WF_WKAI).size(), 3u);
  reload();
  EXPECT_EQ(g_model.rcnt.nz, 2);
  EXPECT_EQ(g_model.rcnt.idseg_count, 5 * 5 * 2);
  EXPECT_TRUE(g_model.at(2, 1, 1).flags & EDGE_WALL);
  EXPECT_EQ(node_xy(1, 1, 1).z, 2800);
  // One storey left: nothing is done.
  EXPECT_EQ(grid_storey_delete(1), 0);
}

TEST_F(Grid, TheAfterChangePassCutsSpecialLoadsAtTheLastLine) {
  load(grid({910, 910, 910}, {910}));
  const kobu_test::cell c = x_edge(0, 0, 0);  // x = 2, along X
  idseg_rec& e = cell_at(c);
  e.flags |= EDGE_LOAD1;
  g_model.wseg[e.index].slot[WS_LOAD0 + 1] = 2 * 65536 + 7;
  ASSERT_EQ(model_save(), 0);
  // Two spans left (nx2 7): x + 2n = 6 reaches nx2 - 2, the extent becomes (7 - 3 - 2) / 2.
  ASSERT_EQ(grid_line_delete(GRID_X, 3, 0), 1);
  reload();
  const wseg_rec& w = g_model.wseg[g_model.at(2, 1, 0).index];
  EXPECT_EQ(w.slot[WS_LOAD0 + 1] >> 16, 1);
  EXPECT_EQ(w.slot[WS_LOAD0 + 1] & 0xffff, 7);
  EXPECT_EQ(w.slot[WS_MLWLL], 1);
}

// ---- All or nothing ------------------------------------------------------------------------

// The project's model and table files, as bytes.
std::map<std::string, std::string> model_files(Edit& t, std::map<std::string, std::string> all) {
  (void)t;
  std::map<std::string, std::string> out;
  for (const char* n : {"RCNT.DAT", "IDSEG.DAT", "P_SEG.DAT", "W_SEG.DAT", "S_SEG.DAT",
                        "A_SEG.DAT", "WKIBO.DAT", "WSPX.DAT", "WSPY.DAT", "WKAI.DAT",
                        "WEBASE.DAT", "WEBASE2.DAT"})
    out[n] = all[n];
  return out;
}

TEST_F(Grid, AFailedWriteKeepsTheOldProject) {
  load(grid({910, 910, 910}, {910}));
  const auto before = folder();
  // Each write of the edit fails in turn, until the first run that no failure reaches: that
  // edit went through, after the files that change (those of the same bytes stay unwritten).
  int64_t through = 0;
  for (int64_t at = 1; at <= 64 && !through; ++at) {
    plat_fault_set({PLAT_FAULT_SHORT, at});
    const int r = grid_line_delete(GRID_X, 1, 0);
    const bool fired = plat_fault_counters().fired;
    plat_fault_clear();
    if (!fired) {
      EXPECT_EQ(r, 1) << at;
      through = at;
      continue;
    }
    EXPECT_EQ(r, -1) << at;
    EXPECT_EQ(folder(), before) << at;
    EXPECT_EQ(g_model.rcnt.nx, 4);  // the model in memory is the old one too
  }
  EXPECT_GT(through, 6) << "the header, the counts, the lattice and the span tables are written";
}

TEST_F(Grid, AKilledEditLeavesTheOldOrTheNewBuilding) {
  kobu_test::building b = grid({910, 1820, 910}, {910, 910});
  b.wall(x_edge(1, 0, 0), 1).beam(y_edge(2, 1, 1), 1);
  load(b);
  model_free();
  const auto pristine = folder();
  auto restore = [&]() {
    for (const std::string& leaf : plat_list_dir("C:\\DATA\\zd001"))
      plat_remove("C:\\DATA\\zd001\\" + leaf);
    for (const auto& [leaf, bytes] : pristine)
      ASSERT_TRUE(plat_file_replace("C:\\DATA\\zd001\\" + leaf, bytes));
  };
  auto child = [&](const plat_fault* fault) -> pid_t {
    wfc_closeall();
    for (int i = 0; i < WFC_SLOTS; ++i) wfc_setfile(i);
    const pid_t pid = fork();
    if (pid == 0) {
      if (project_load() != LOAD_OK) _exit(3);
      if (fault) plat_fault_set(*fault);
      _exit(grid_line_delete(GRID_X, 1, 0) == 1 ? 0 : 1);
    }
    return pid;
  };
  const auto old_files = model_files(*this, pristine);
  // The new building, from an undisturbed run.
  const auto t0 = std::chrono::steady_clock::now();
  int status = 0;
  waitpid(child(nullptr), &status, 0);
  const long took = static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::steady_clock::now() - t0).count());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto new_files = model_files(*this, folder());
  ASSERT_NE(old_files, new_files);
  int olds = 0, news = 0;
  auto judge = [&](const std::string& what) {
    wfc_project_set(1);  // as the next start does: an unfinished edit is finished or dropped
    wfc_closeall();
    for (int i = 0; i < WFC_SLOTS; ++i) wfc_setfile(i);
    const auto now = model_files(*this, folder());
    const bool is_old = now == old_files, is_new = now == new_files;
    EXPECT_TRUE(is_old || is_new) << what;
    olds += is_old;
    news += is_new;
    model_free();
    EXPECT_EQ(project_load(), LOAD_OK) << what;
    model_free();
  };
  // Ended at every write of the edit, then killed at random moments.
  for (int64_t at = 1;; ++at) {
    restore();
    const plat_fault f{PLAT_FAULT_EXIT, at, 86};
    waitpid(child(&f), &status, 0);
    judge("write " + std::to_string(at));
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) break;  // past the last write
    ASSERT_LT(at, 200);
  }
  std::mt19937 rng(24);
  std::uniform_int_distribution<long> wait_us(0, took + took / 4);
  for (int i = 0; i < 40; ++i) {
    restore();
    const pid_t pid = child(nullptr);
    usleep(static_cast<useconds_t>(wait_us(rng)));
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    judge("kill " + std::to_string(i));
  }
  EXPECT_GT(olds, 0);
  EXPECT_GT(news, 0);
}

}  // namespace
