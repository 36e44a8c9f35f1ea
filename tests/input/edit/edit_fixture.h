// A loaded project for the grid edits, with readers of the model and of the work files.
#pragma once
#include <string>
#include <vector>

#include "common/memload/yaned.h"
#include "input/edit/edit.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"
#include "tests/input/tables/tables_fixture.h"

class Edit : public Tables {
 protected:
  void SetUp() override {
    Tables::SetUp();
    yaned_set_pause(0);
  }
  // Spans in mm; storey heights from the lowest.
  static kobu_test::building grid(std::vector<int32_t> xs, std::vector<int32_t> ys, int above = 1,
                                  std::vector<int32_t> heights = {}) {
    kobu_test::building b;
    b.xspans = std::move(xs);
    b.yspans = std::move(ys);
    b.above = above;
    b.heights = std::move(heights);
    return b;
  }
  pseg_rec& node_xy(int32_t x, int32_t y, int32_t z) { return g_model.pseg[g_model.at(x, y, z).index]; }
  idseg_rec& cell_at(kobu_test::cell c) { return g_model.at(c.x, c.y, c.z); }
  // The model as the project's files hold it now, loaded afresh.
  void reload() {
    model_free();
    ASSERT_EQ(project_load(), LOAD_OK);
  }
  std::vector<std::string> names(int file) {
    std::vector<std::string> out;
    for (const wspn_rec& r : records<wspn_rec>(file)) out.push_back(text(r.name, 8));
    return out;
  }
  std::vector<int32_t> spans(int file) {
    std::vector<int32_t> out;
    for (const wspn_rec& r : records<wspn_rec>(file)) out.push_back(r.span);
    return out;
  }
};
