// Test fixture of the roof program: an installation with project 1 made by the building
// builder (a two-storey house of 2 x 2 spans of 1820 mm with walls round the edge), roof data
// of the test support on storey 2 (the roof level), and the roof program's run state made
// afresh for each test.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/memload/yaned.h"
#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "toolkit/forms/form.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "toolkit/plat_window.h"
#include "roof/items/roof_store.h"
#include "tests/support/building.h"
#include "tests/support/roof_data.h"
#include "tests/support/temp_root.h"

namespace roof_test {

inline std::string u8(std::string_view cp932) { return plat_cp932_to_utf8(cp932); }

// A stopped run (plat_fail).
struct stopped {
  std::string why;
};

// The roof program's run state, the forms and the platform's windows and script made afresh.
inline void reset_run() {
  roof_reset();
  fh::app_reset();
  plat_window_reset();
  plat_headless_reset();
  plat_script_reset();
  plat_set_fail_handler(nullptr);
}

class RoofProject : public ::testing::Test {
 protected:
  void SetUp() override {
    plat_set_fail_handler([](const std::string& m) { throw stopped{m}; });
    yaned_set_pause(0);
    roof_reset();
    ASSERT_EQ(kobu_test::install_layout(), "");
    kobu_test::building b;
    b.above = 2;
    b.xspans = {1820, 1820};
    b.yspans = {1820, 1820};
    for (int z = 1; z <= 2; ++z)
      for (int i = 0; i < 2; ++i) {
        b.wall(kobu_test::x_edge(i, 0, z)).wall(kobu_test::x_edge(i, 2, z));
        b.wall(kobu_test::y_edge(0, i, z)).wall(kobu_test::y_edge(2, i, z));
      }
    b.beam(kobu_test::x_edge(0, 1, 2));
    ASSERT_EQ(kobu_test::make_project(b, 1), "");
    wfc_project_set(1);
    blocks_.assign(YANE_FLOORS, yane_image{});
    kobu_test::gable_roof(blocks_[2], 0, 0, 3640, 3640, 5400, 7000);
    set_input_height(blocks_[1], 2700);  // as a visit of storey 1 leaves it
    ASSERT_EQ(kobu_test::write_roof(blocks_.data()), "");
    wfc_closeall();
  }
  void TearDown() override { reset_run(); }
  // The bytes of the project's roof data file.
  std::string yaned_bytes() const {
    char dir[160];
    wfc_project_dir(1, dir, sizeof dir);
    return kobu_test::TempRoot::read_file(root_.host(std::string(dir) + "\\YANED.DAT"));
  }

  // "" when the two files are the same bytes, else where they part.
  static std::string same_bytes(const std::string& a, const std::string& b) {
    if (a == b) return "";
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at byte " +
           std::to_string(i);
  }

  kobu_test::TempRoot root_;
  std::vector<yane_image> blocks_;
};

}  // namespace roof_test
