// Fixture of the model generation tests: a headless installation with a project made by the
// test-support builder, the program's state reset and only its own passes bound.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "common/progress/progress.h"
#include "common/progress/warn.h"
#include "common/recfile/recfile.h"
#include "common/window/win_slot.h"
#include "modelgen/modelgen.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "tests/support/building.h"
#include "tests/support/temp_root.h"

class Plan : public ::testing::Test {
 protected:
  void SetUp() override {
    plat_set_fail_handler([](const std::string& m) { throw std::runtime_error(m); });
    ASSERT_EQ(kobu_test::install_layout(), "");
    reset();
  }
  void TearDown() override {
    reset();
    wfc_closeall();
    win_reset();
    wfc_env.err_suppress = 0;
    progress_line_bind(nullptr);
    plat_set_fail_handler(nullptr);
  }
  static void reset() {
    wfc_set_lognames("WCOMP.LOG", "CERR");
    modelgen_reset();
    plan_bind_own();
  }
  // Makes project 1 from b and makes it current.
  void make(const kobu_test::building& b) {
    ASSERT_EQ(kobu_test::make_project(b, 1), "");
    ASSERT_EQ(wfc_project_set(1), 0);
  }
  // Loads the current project as the run does (settings, log names, model load).
  void load() {
    wfc_set_lognames("WJIDO.LOG", "JERR");
    plan().project = 1;
    ASSERT_EQ(grid_load(), 0) << runlog();
  }
  std::string file(const std::string& win) {
    return kobu_test::TempRoot::read_file(root.host(win));
  }
  void put(const std::string& win, const std::string& bytes) {
    kobu_test::TempRoot::write_file(root.host(win), bytes);
  }
  std::string project_file(const std::string& name) { return file("C:\\DATA\\zd001\\" + name); }
  std::string runlog() { return file("C:\\KOBU\\WJIDO.LOG"); }
  bool exists(const std::string& win) { return file(win).size() > 0; }
  // Record bytes of work file name (without ".DAT") after its 40-byte header.
  std::string records(const std::string& name) {
    wfc_closeall();
    const std::string f = project_file(name + ".DAT");
    return f.size() >= 40 ? f.substr(40) : std::string();
  }
  static std::string s(const char* utf8) { return sj(utf8); }
  bool recorded(const char* utf8) {
    for (const std::string& r : plat_recorded())
      if (r.find(utf8) != std::string::npos) return true;
    return false;
  }
  // A wall on every outer edge of every storey.
  static void outer_walls(kobu_test::building& b) {
    const int nx = static_cast<int>(b.xspans.size()), ny = static_cast<int>(b.yspans.size());
    for (int z = 1; z <= b.above; ++z) {
      for (int i = 0; i < nx; ++i) b.wall(kobu_test::x_edge(i, 0, z)).wall(kobu_test::x_edge(i, ny, z));
      for (int j = 0; j < ny; ++j) b.wall(kobu_test::y_edge(0, j, z)).wall(kobu_test::y_edge(nx, j, z));
    }
  }

  kobu_test::TempRoot root;
};
