// The roof program's loads: the building model read only with its messages, the storey
// table and floor list, the roof data; split points along a line and polygon areas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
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

// Damaged roof data sets: each refused whole with the file and the place named, nothing of
// it loaded, and the file left byte for byte as it was by the close that would have saved it.
TEST_F(RoofLoad, ADamagedRoofDataSetIsRefusedAndLeftAsItIs) {
  char dir[160];
  ASSERT_TRUE(wfc_project_dir(1, dir, sizeof dir));
  const std::string path = root_.host(std::string(dir) + "\\YANED.DAT");
  const std::string sound = yaned_bytes();
  ASSERT_GT(sound.size(), 40u + 3u * YANED_RECSIZE);
  auto put32 = [](std::string& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, sizeof v); };
  auto put64 = [](std::string& b, size_t at, double v) { std::memcpy(b.data() + at, &v, sizeof v); };
  const size_t rec1 = 40 + YANED_RECSIZE;
  const size_t floor2 = 40 + offsetof(yaned_rec0, floor) + 2 * sizeof(yaned_floor_hdr);
  struct damage {
    const char* what;
    std::function<void(std::string&)> apply;
    const char* fault;
  };
  const std::vector<damage> cases = {
      {"the last records lost, the header still counting them",
       [&](std::string& b) {
         b.resize(b.size() - 3 * YANED_RECSIZE);
         uint32_t n;
         std::memcpy(&n, b.data() + 24, sizeof n);
         put32(b, 24, static_cast<int32_t>(n - 3));
       },
       "YANED: holds "},
      {"half the file", [](std::string& b) { b.resize(b.size() / 2); }, "YANED: cannot be read"},
      {"a huge record count", [&](std::string& b) { put32(b, 24, 0x7FFFFFF0); }, "YANED: cannot be read"},
      {"a negative record size", [&](std::string& b) { put32(b, 20, -4232); }, "YANED: cannot be read"},
      {"a floor header beyond its capacity", [&](std::string& b) { put32(b, floor2, 100000); },
       "YANED record 0 byte 392: floor 3 counts 100000 roof planes, outside 0-300"},
      {"a coordinate that is no number", [&](std::string& b) { put64(b, rec1 + 8, std::nan("")); },
       "YANED record 1 byte 8: is not a finite number"},
      {"an item of no kind", [&](std::string& b) { put32(b, rec1 + 4, 9); },
       "YANED record 1 byte 4: item kind 9 is outside 1-6"},
  };
  for (const damage& d : cases) {
    SCOPED_TRACE(d.what);
    roof_reset();
    roof_set_fatal_box(record_box);
    std::string bytes = sound;
    d.apply(bytes);
    wfc_closeall();
    kobu_test::TempRoot::write_file(path, bytes);
    roof_data_load();
    const std::string why = u8(roof_list_load());
    EXPECT_NE(why.find("YANED.DAT が壊れている"), std::string::npos) << why;
    EXPECT_NE(why.find(d.fault), std::string::npos) << why;
    EXPECT_NE(roof().data_fault.find(d.fault), std::string::npos) << roof().data_fault;
    for (const yane_image& y : roof().blocks) EXPECT_EQ(y.plane_count + y.beam_count + y.poly_count, 0);
    EXPECT_EQ(roof_save(), -1);
    roof_close();
    EXPECT_EQ(same_bytes(yaned_bytes(), bytes), "");
  }
  // The sound set again: read whole and saved as it was.
  roof_reset();
  roof_set_fatal_box(record_box);
  wfc_closeall();
  kobu_test::TempRoot::write_file(path, sound);
  roof_data_load();
  EXPECT_EQ(roof_list_load(), "");
  EXPECT_EQ(roof().data_fault, "");
  EXPECT_EQ(roof().blocks[2].plane_count, blocks_[2].plane_count);
}

}  // namespace
