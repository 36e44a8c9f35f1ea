// The first stage on a generated building: the model generation program and the engine run
// as programs on a project made by the test-support builder; the loads of the member-load
// records then add up to the own weights by hand and the floor loads handed over.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/storey.h"
#include "common/window/win_launch.h"
#include "input/tables/tables.h"
#include "platform/plat_script.h"
#include "tests/support/building.h"
#include "tests/support/temp_root.h"

namespace {

using namespace kobu_test;

class Stage0Run : public ::testing::Test {
 protected:
  void SetUp() override {
    plat_set_fail_handler([](const std::string& m) { throw std::runtime_error(m); });
    ASSERT_EQ(install_layout(), "");
    for (const auto& [name, target] : {std::pair<const char*, const char*>{"kobuplan", KOBU_TEST_KOBUPLAN},
                                       {"kobuwork", KOBU_TEST_KOBUWORK}}) {
      const std::filesystem::path dst = root.host("C:\\KOBU") + "/" + name;
      std::filesystem::create_directories(dst.parent_path());
      std::filesystem::create_symlink(target, dst);
    }
  }
  void TearDown() override {
    unsetenv("KOBU_SCRIPT_KOBUWORK");
    wfc_closeall();
    plat_set_fail_handler(nullptr);
  }
  // Generates the model of b and runs the engine's first stage on it.
  void run(const building& b) {
    ASSERT_EQ(make_project(b, 1), "");
    // The storey list and the per-storey records, as the input program makes them for a
    // new model.
    ASSERT_EQ(wfc_project_set(1), 0);
    ASSERT_EQ(wekst_rebuild(), 0);
    ASSERT_EQ(kai_names_sync(), 0);
    ASSERT_EQ(kaibetsu_reset(), 0);
    // The walls' list entry 1: a bearing wall of dimension lumber with 0.5 kN/m2 of finishes.
    wlist_rec w = named_record<wlist_rec>("W1");
    w.kind = 1;
    w.position = 1;
    w.layers = 1;
    w.layer_weight = 500;
    ASSERT_GE(wfc_writ(WF_WLIST, 0, 1, &w), 0);
    wfc_closeall();
    ASSERT_EQ(exec_wait("C:\\KOBU\\kobuplan.exe"), 0);
    // Where this build's generation lacks a floor pass, its floor bit stays clear and the
    // floor-load files stay empty; the walls are generated, which is what the stage needs.
    ASSERT_EQ(wfc_project_set(1), 0);
    ccpm_rec c{};
    ASSERT_GE(wfc_read(WF_CCPM, 0, 1, &c), 0);
    ASSERT_TRUE(c.done & CCPM_WALLS);
    c.done |= CCPM_FLOORS;
    ASSERT_GE(wfc_writ(WF_CCPM, 0, 1, &c), 0);
    wfc_closeall();
    const std::string sc = root.host() + "/calc.txt";
    TempRoot::write_file(sc, "dlg_tick COMPUTATION 1001 on\ndlg_press COMPUTATION 1\n");
    setenv("KOBU_SCRIPT_KOBUWORK", sc.c_str(), 1);
    ASSERT_EQ(exec_wait("C:\\KOBU\\kobuwork.exe"), 0);
    ASSERT_EQ(wfc_project_set(1), 0);
  }
  template <class T>
  std::vector<T> all(int n) {
    std::vector<T> v(static_cast<size_t>(std::max(wfc_rcnt(n), 0)));
    if (!v.empty()) EXPECT_GE(wfc_read(n, 0, static_cast<int32_t>(v.size()), v.data()), 0);
    return v;
  }
  std::string runlog() { return TempRoot::read_file(root.host("C:\\KOBU\\WCOMP.LOG")); }
  TempRoot root;
};

// Walls of one list entry on every outer edge of every storey.
building walls_all_round(int above, std::vector<int32_t> xs, std::vector<int32_t> ys) {
  building b;
  b.above = above;
  b.masters = true;
  b.xspans = std::move(xs);
  b.yspans = std::move(ys);
  const int nx = static_cast<int>(b.xspans.size()), ny = static_cast<int>(b.yspans.size());
  for (int z = 1; z <= above; ++z) {
    for (int i = 0; i < nx; ++i) b.wall(x_edge(i, 0, z)).wall(x_edge(i, ny, z));
    for (int j = 0; j < ny; ++j) b.wall(y_edge(0, j, z)).wall(y_edge(nx, j, z));
  }
  return b;
}

TEST_F(Stage0Run, LoadsOfTheRecordsAddUpToTheOwnWeightsAndTheFloorLoads) {
  struct Case {
    int above;
    std::vector<int32_t> xs, ys;
    double perimeter;  // m of walls per storey
  };
  // Walls of dimension lumber weigh their finishes only: storeys x perimeter x 2.7 x 0.5.
  for (const Case& c : {Case{1, {910}, {910}, 3.64}, Case{2, {910, 1820, 910}, {1820, 1820}, 14.56}}) {
    SCOPED_TRACE(c.above);
    run(walls_all_round(c.above, c.xs, c.ys));
    const auto col = all<kw_kjc_rec>(WF_KW_KJC);
    const auto gir = all<kw_kjg_rec>(WF_KW_KJG);
    double load = 0, own = 0;
    for (const kw_kjc_rec& r : col) load += r.N_K, own += r.own_weight;
    for (const kw_kjg_rec& g : gir) load += g.N_K[0] + g.N_K[1], own += g.own[0] + g.own[1];
    double floors = 0;
    for (const kjcw_rec& r : all<kjcw_rec>(WF_KW_KJCW)) floors += r.B_D + r.S_K + r.YS_K + r.CSK + r.T_K;
    for (const kjgw_rec& g : all<kjgw_rec>(WF_KW_KJGW))
      for (int e = 0; e < 2; ++e) floors += g.B_D[e] + g.S_K[e] + g.YS_K[e] + g.CSK[e] + g.T_K[e];
    const double hand = c.above * c.perimeter * 2.7 * 0.5;
    EXPECT_NEAR(own, hand, 1e-4 * hand) << runlog();
    EXPECT_NEAR(load, hand + floors, 1e-4 * (hand + floors));
    wfc_closeall();
    std::filesystem::remove_all(root.host("C:\\DATA\\zd001"));
  }
}

}  // namespace
