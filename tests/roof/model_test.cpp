// The roof program's loads: the building model read only with its messages, the storey
// table and floor list, the roof data; split points along a line and polygon areas.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/plat_file.h"
#include "roof/items/roof_model.h"
#include "roof/loadarea/split.h"
#include "tests/roof/roof_fixture.h"

namespace {

using roof_test::RoofProject;
using roof_test::u8;

std::string g_box;
int record_box(const char* text) {
  g_box = text;
  return 0;  // Cancel: the start goes on without a model
}

class RoofLoad : public RoofProject {
 protected:
  void SetUp() override {
    RoofProject::SetUp();
    g_box.clear();
    roof_set_fatal_box(record_box);
  }
};

TEST_F(RoofLoad, ModelStoreysAndRoofDataOfTheProject) {
  roof_data_load();
  EXPECT_TRUE(roof().model_held) << u8(g_box);
  roof_list_load();
  const roof_state& s = roof();
  EXPECT_EQ(s.n_kai(), 4);
  EXPECT_EQ(s.cur_storey, 2);
  const std::vector<floor_entry> f = floor_entries();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].storey, 2);
  EXPECT_EQ(f[1].storey, 1);
  EXPECT_EQ(storey_name(2), f[0].name);
  EXPECT_EQ(storey_name(3), "");  // the storey the floor list never reaches
  EXPECT_EQ(std::memcmp(&s.blocks[2], &blocks_[2], sizeof(yane_image)), 0);
  EXPECT_EQ(level_elev(0), 0);
  EXPECT_EQ(level_elev(2), 5400);
  EXPECT_EQ(level_elev(7), 0);
  // The grid node nearest to (1900, 10) on level 2, with its line names.
  const node_hit h = node_nearest(2, {1900, 10});
  ASSERT_TRUE(h.found);
  EXPECT_EQ(h.node.x, 1820);
  EXPECT_EQ(h.node.y, 0);
  std::string xn, yn;
  node_names(h.lx, h.ly, xn, yn);
  EXPECT_FALSE(xn.empty());
  EXPECT_FALSE(yn.empty());
  EXPECT_EQ(level_edges(2, EDGE_WALL).size(), 8u);
  EXPECT_EQ(level_edges(2, EDGE_BEAM).size(), 1u);
  EXPECT_EQ(level_grid_lines(2).size(), 6u);
}

TEST_F(RoofLoad, ModelFailuresNameTheSet) {
  // IDSEG cut short of RCNT's count: never read past its end.
  const int32_t n = wfc_rcnt(WF_IDSEG);
  std::vector<idseg_rec> cells = wfc_read_all<idseg_rec>(WF_IDSEG);
  wfc_clear(WF_IDSEG);
  wfc_writ(WF_IDSEG, 0, n - 5, cells.data());
  wfc_closeall();
  std::string why;
  EXPECT_EQ(roof_seg_load(&why), -1);
  EXPECT_EQ(why, "IDSEG Undefined");
  EXPECT_EQ(g_box, why);
  EXPECT_FALSE(roof().model_held);
  EXPECT_EQ(level_elev(2), 0);
  EXPECT_TRUE(level_grid_lines(2).empty());
  // No project header at all: the file is named.
  wfc_clear(WF_WKIBO);
  EXPECT_EQ(roof_seg_load(&why), -1);
  EXPECT_EQ(u8(why), "規模データエラー: WKIBO.DAT: no record");
}

TEST_F(RoofLoad, NoRoofDataGivesEmptyStoreysAndTheCloseCreatesTheSet) {
  roof_data_load();
  roof_list_load();
  roof_file_delete();
  for (const yane_image& y : roof().blocks) EXPECT_EQ(y.plane_count, 0);
  roof_list_load();
  EXPECT_EQ(roof().blocks[2].plane_count, 0);
  roof_close();
  EXPECT_EQ(wfc_rcnt(WF_YANED), 1);
}

TEST_F(RoofLoad, ACloseWithoutChangesWritesTheSameBytes) {
  const std::string before = yaned_bytes();
  roof_data_load();
  roof_list_load();
  roof_close();
  EXPECT_EQ(same_bytes(yaned_bytes(), before), "");
  // The engine's reader takes it.
  std::vector<yane_image> back(YANE_FLOORS);
  EXPECT_GT(yaned_read_floors(YANE_FLOORS, back.data()), 1);
  EXPECT_EQ(std::memcmp(&back[2], &blocks_[2], sizeof(yane_image)), 0);
}

// The roof data cannot be written at the close (a full disk): the box names the file and the
// cause, the run ends in failure with them (so the program exits non-zero) and the previous
// roof data stays whole.
TEST_F(RoofLoad, ACloseThatCannotWriteTheRoofDataFailsTheRunAndKeepsTheOldData) {
  const std::string before = yaned_bytes();
  roof_data_load();
  roof_list_load();
  roof_add_strut(roof().blocks[2]);  // a change the close would write
  ASSERT_TRUE(plat_script_load_text("answer ok\n"));
  plat_fault f;
  f.kind = PLAT_FAULT_NOSPACE;
  f.at = 0;
  plat_fault_set(f);
  roof_close();
  plat_fault_clear();
  char dir[160];
  wfc_project_dir(1, dir, sizeof dir);
  const std::string file = std::string(dir) + "\\YANED.DAT";
  const std::vector<std::string>& shown = plat_recorded();
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[shown.size() - 2], "mbox ！！！ | " + file +
                                         " に屋根のデータを書き込めません（No space left on device）。\n前の屋根のデータはそのままです。");
  const std::string why = file + " cannot be written (No space left on device); the previous roof data is kept";
  EXPECT_EQ(shown.back(), "failed kobu: " + why);
  EXPECT_EQ(u8(plat_run_failure()), why);
  EXPECT_EQ(same_bytes(yaned_bytes(), before), "");
  plat_script_reset();
}

// ---- split points and areas -------------------------------------------------------------------

class Split : public ::testing::Test {
 protected:
  std::unique_ptr<yane_image> y = std::make_unique<yane_image>();
  std::vector<pt3d> chain;
  void line(double x1, double y1, double x2, double y2) {
    yane_line& l = y->lines[roof_add_line(*y)];
    kobu_test::roof_point(l.p1, x1, y1, 0);
    kobu_test::roof_point(l.p2, x2, y2, 0);
  }
  void beam(double x1, double y1, double x2, double y2) {
    yane_beam& b = y->beams[roof_add_beam(*y)];
    kobu_test::roof_point(b.p1, x1, y1, 0);
    kobu_test::roof_point(b.p2, x2, y2, 0);
  }
  void strut(double x, double yy) { kobu_test::roof_point(y->struts[roof_add_strut(*y)].pos, x, yy, 0); }
};

TEST_F(Split, NothingCrossingGivesTheEnds) {
  EXPECT_EQ(line_split_points(0, *y, 0, {0, 0, 100}, {1000, 0, 200}, chain), 0);
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[1].z, 200);
}

TEST_F(Split, SupportLinesAndStrutsSplitInOrderWithHeights) {
  line(600, -100, 600, 100);
  line(200, -100, 200, 100);
  line(200.5, -100, 200.5, 100);   // within 1 mm of the last kept: merged
  line(1.0, -100, 1.0, 100);       // 1 mm from A: ignored
  strut(800, 2.9);                 // beside the line: splits at the strut itself
  strut(900, 3.0);                 // 3 mm away: not
  strut(1100, 0);                  // its foot beyond B: not
  EXPECT_EQ(line_split_points(0, *y, 0, {0, 0, 0}, {1000, 0, 1000}, chain), 3);
  ASSERT_EQ(chain.size(), 5u);
  EXPECT_EQ(chain[1].x, 200);
  EXPECT_EQ(chain[1].z, 200);
  EXPECT_EQ(chain[2].x, 600);
  EXPECT_EQ(chain[3].x, 800);
  EXPECT_EQ(chain[3].y, 2.9);
  EXPECT_NEAR(chain[3].z, std::hypot(800, 2.9), 1e-9);
}

TEST_F(Split, ModeFourCountsMembersEndingOnTheLineButNotItself) {
  beam(0, 0, 1000, 0);       // the member being split
  beam(500, 0, 500, 800);    // ends exactly on it
  line(0, 0, 1000, 0);       // on it, parallel: no crossing
  EXPECT_EQ(line_split_points(4, *y, 0, {0, 0, 0}, {1000, 0, 0}, chain, XFER_BEAM, 0), 1);
  EXPECT_EQ(chain[1].x, 500);
  EXPECT_EQ(line_split_points(0, *y, 0, {0, 0, 0}, {1000, 0, 0}, chain), 0);
}

TEST_F(Split, AShortLineGivesEverySplitPointTheStartHeight) {
  EXPECT_EQ(line_split_points(0, *y, 0, {0, 0, 50}, {0.4, 0, 90}, chain), 0);
  line(0.2, -5, 0.2, 5);  // within 1 mm of both ends: no split either
  EXPECT_EQ(line_split_points(0, *y, 0, {0, 0, 50}, {0.4, 0, 90}, chain), 0);
}

TEST_F(Split, DamagedCoordinatesGiveNoSplitPoint) {
  line(500, -100, 500, 100);
  y->lines[0].p1[0] = std::nan("");
  strut(600, 0);
  y->struts[0].pos[1] = std::numeric_limits<double>::infinity();
  EXPECT_EQ(line_split_points(0, *y, 0, {0, 0, 0}, {1000, 0, 0}, chain), 0);
}

TEST_F(Split, CandidatesBeyondTheChainAreDropped) {
  for (int i = 0; i < 300; ++i) line(10 + 10 * i, -5, 10 + 10 * i, 5);
  bool cut = false;
  EXPECT_EQ(line_split_points(0, *y, 0, {0, 0, 0}, {4000, 0, 0}, chain, 0, -1, nullptr, &cut), SPLIT_MAX);
  EXPECT_TRUE(cut);
  EXPECT_EQ(chain.size(), size_t(SPLIT_CHAIN));
}

TEST(PolyArea, FlatAndSlopedRectangles) {
  const double s = std::sqrt(0.5) * 2000;
  struct Case {
    const char* what;
    std::vector<pt3d> v;
    double plan, true_area;
  } cases[] = {
      {"flat", {{0, 0, 3000}, {4000, 0, 3000}, {4000, 2000, 3000}, {0, 2000, 3000}}, 8e6, 8e6},
      {"45 degrees about a long side", {{0, 0, 0}, {4000, 0, 0}, {4000, s, s}, {0, s, s}}, 4000 * s, 8e6},
      {"within 20 mm of the first vertex", {{0, 0, 0}, {10, 0, 0}, {10, 10, 2}, {0, 10, 2}}, 100, 100},
  };
  for (const Case& c : cases) {
    double t = 0, p = 0;
    poly_true_area(static_cast<int>(c.v.size()), c.v.data(), t, p);
    EXPECT_NEAR(p, c.plan, 1e-6) << c.what;
    EXPECT_NEAR(t, c.true_area, 1e-3) << c.what;
  }
  // 4 m by 1.414 m in plan.
  EXPECT_NEAR(4000 * s * 1e-6, 4 * 1.414, 0.01);
}

}  // namespace

namespace {

// A roof data set whose last records were lost: what is there is loaded, the rest named.
TEST_F(RoofLoad, ADamagedRoofDataSetLoadsAsFarAsItIsSound) {
  const int32_t n = wfc_rcnt(WF_YANED);
  std::string recs(static_cast<size_t>(n) * YANED_RECSIZE, '\0');
  ASSERT_GE(wfc_read(WF_YANED, 0, n, recs.data(), recs.size()), 0);
  ASSERT_EQ(ml_file_replace(WF_YANED, recs.data(), n - 3), 0);  // the header still counts them
  wfc_closeall();
  roof_data_load();
  const std::string why = roof_list_load();
  EXPECT_NE(u8(why).find("階 2 は 13 個中 7 個"), std::string::npos) << u8(why);
  EXPECT_EQ(roof().blocks[2].plane_count, 2);
  EXPECT_EQ(roof().blocks[2].poly_count, 0);  // the polygons and points were among those lost
  EXPECT_EQ(roof().blocks[2].point_count, 0);
}

}  // namespace
