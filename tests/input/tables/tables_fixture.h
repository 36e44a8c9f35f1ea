// A headless installation with a project made by the test building and loaded, the window
// layer ready for the table screens, and readers of the records of work files.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/window/draw.h"
#include "input/app/app.h"
#include "input/tables/tables.h"
#include "tests/common/window/win_double.h"
#include "tests/input/shell/shell_fixture.h"
#include "tests/support/building.h"

class Tables : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    gr_init();
  }
  // Make project 1 of the building and load it; the plan window (slot 0) open.
  void load(const kobu_test::building& b) {
    ASSERT_EQ(kobu_test::make_project(b, 1), "");
    wfc_project_set(1);
    ASSERT_EQ(project_load(), LOAD_OK);
    win_double::open(0, 616, 528);
  }
  template <class T>
  static std::vector<T> records(int file) {
    std::vector<T> out(static_cast<size_t>(wfc_rcnt(file)));
    EXPECT_EQ(wfc_recsize(file), static_cast<int32_t>(sizeof(T))) << file;
    if (!out.empty()) wfc_read(file, 0, static_cast<int32_t>(out.size()), out.data());
    return out;
  }
  template <class T>
  static void write(int file, const std::vector<T>& rows) {
    wfc_clear(file);
    ASSERT_GE(wfc_writ(file, 0, static_cast<int32_t>(rows.size()), rows.data()), 0);
  }
  static std::string text(const char* f, size_t n) { return std::string(f, strnlen(f, n)); }
  pseg_rec& node_at(int i, int j, int z) {
    const kobu_test::cell c = kobu_test::node(i, j, z);
    return g_model.pseg[g_model.at(c.x, c.y, c.z).index];
  }
};
