// Fixture of the engine tests on generated buildings: an installation whose programs are the
// model generation program and the engine of this build, a project made by the test-support
// builder, its model generated, and the engine run with the stage boxes a test ticks.
// The test target defines KOBU_TEST_KOBUPLAN and KOBU_TEST_KOBUWORK.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/model.h"
#include "common/window/win_launch.h"
#include "input/tables/tables.h"
#include "platform/plat_script.h"
#include "tests/support/building.h"
#include "tests/support/temp_root.h"

class GeneratedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    plat_set_fail_handler([](const std::string& m) { throw std::runtime_error(m); });
    ASSERT_EQ(kobu_test::install_layout(), "");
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
  // Project 1 from b with the storey list and per-storey records a new model gets, the walls'
  // list entry 1 (a bearing wall of dimension lumber with 0.5 kN/m2 of finishes), and its
  // model generated.
  void generate(const kobu_test::building& b) {
    ASSERT_EQ(kobu_test::make_project(b, 1), "");
    ASSERT_EQ(wfc_project_set(1), 0);
    ASSERT_EQ(wekst_rebuild(), 0);
    ASSERT_EQ(kai_names_sync(), 0);
    ASSERT_EQ(kaibetsu_reset(), 0);
    wlist_rec w = kobu_test::named_record<wlist_rec>("W1");
    w.kind = 1;
    w.position = 1;
    w.layers = 1;
    w.layer_weight = 500;
    ASSERT_GE(wfc_writ(WF_WLIST, 0, 1, &w), 0);
    wfc_closeall();
    ASSERT_EQ(exec_wait("C:\\KOBU\\kobuplan.exe"), 0);
    // Where this build's generation lacks a floor pass, its floor bit stays clear and the
    // floor-load files stay empty; the walls are generated, which is what the stages need.
    ASSERT_EQ(wfc_project_set(1), 0);
    ccpm_rec c{};
    ASSERT_GE(wfc_read(WF_CCPM, 0, 1, &c), 0);
    ASSERT_TRUE(c.done & CCPM_WALLS);
    c.done |= CCPM_FLOORS;
    ASSERT_GE(wfc_writ(WF_CCPM, 0, 1, &c), 0);
    wfc_closeall();
  }
  // Runs the engine with only the stage boxes given ticked (1001 stage 0, 1002 stage 1 ...).
  void engine(const std::vector<int>& boxes) {
    engine_script(boxes);
    ASSERT_EQ(exec_wait("C:\\KOBU\\kobuwork.exe"), 0);
    ASSERT_EQ(wfc_project_set(1), 0);
  }
  // The run script of the engine's next start: only the stage boxes given ticked, then Start.
  void engine_script(const std::vector<int>& boxes) {
    std::string s;
    for (int b = 1001; b <= 1011; ++b) {
      const bool on = std::find(boxes.begin(), boxes.end(), b) != boxes.end();
      s += "dlg_tick COMPUTATION " + std::to_string(b) + (on ? " on\n" : " off\n");
    }
    s += "dlg_press COMPUTATION 1\n";
    const std::string sc = root.host() + "/calc.txt";
    kobu_test::TempRoot::write_file(sc, s);
    setenv("KOBU_SCRIPT_KOBUWORK", sc.c_str(), 1);
  }
  template <class T>
  std::vector<T> all(int n) {
    std::vector<T> v(static_cast<size_t>(std::max(wfc_rcnt(n), 0)));
    if (!v.empty()) {
      EXPECT_GE(wfc_read(n, 0, static_cast<int32_t>(v.size()), v.data()), 0);
    }
    return v;
  }
  std::string runlog() { return kobu_test::TempRoot::read_file(root.host("C:\\KOBU\\WCOMP.LOG")); }
  kobu_test::TempRoot root;
};

// Walls of list entry 1 on every outer edge of every storey.
inline kobu_test::building walls_all_round(int above, std::vector<int32_t> xs, std::vector<int32_t> ys) {
  kobu_test::building b;
  b.above = above;
  b.masters = true;
  b.xspans = std::move(xs);
  b.yspans = std::move(ys);
  const int nx = static_cast<int>(b.xspans.size()), ny = static_cast<int>(b.yspans.size());
  for (int z = 1; z <= above; ++z) {
    for (int i = 0; i < nx; ++i) b.wall(kobu_test::x_edge(i, 0, z)).wall(kobu_test::x_edge(i, ny, z));
    for (int j = 0; j < ny; ++j) b.wall(kobu_test::y_edge(0, j, z)).wall(kobu_test::y_edge(nx, j, z));
  }
  return b;
}
