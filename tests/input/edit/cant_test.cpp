// Cantilever beams and floors, node states and special-load runs on a loaded model.
#include <cmath>
#include <vector>

#include "tests/input/edit/edit_fixture.h"

namespace {

using kobu_test::x_edge;
using kobu_test::y_edge;

class Cant : public Edit {
 protected:
  static std::vector<int> draws;
  static int painter(int mode, const int16_t*) {
    draws.push_back(mode);
    return 0;
  }
  void SetUp() override {
    Edit::SetUp();
    draws.clear();
  }
  static void cell(const kobu_test::cell& k, int16_t c[3]) {
    c[0] = static_cast<int16_t>(k.x), c[1] = static_cast<int16_t>(k.y), c[2] = static_cast<int16_t>(k.z);
  }
};
std::vector<int> Cant::draws;

TEST_F(Cant, BeamTipOffsetsFollowTheDirectionAndFineAngle) {
  load(grid({910, 910}, {910}, 1));
  const int16_t c[3] = {3, 1, 1};
  // Towards +y, no fine angle, 910 mm: the tip lies 910 mm up.
  const int32_t up[7] = {0, 4, 0, 910, 11, 12, 1};
  ASSERT_EQ(cant_beam_apply(g_model, 1, c, up, painter), 1);
  const cant_beam_blk& b0 = node_xy(3, 1, 1).cant[0];
  EXPECT_EQ(b0.glist, 5);
  EXPECT_EQ(b0.length, 910);
  EXPECT_EQ(b0.tip_dx, 0);
  EXPECT_EQ(b0.tip_dy, 910);
  EXPECT_EQ(b0.root_x, 11);
  EXPECT_EQ(b0.root_y, 12);
  EXPECT_EQ(draws, (std::vector<int>{0, 1}));
  // Block 1 towards -x turned 4.5 degrees on: 184.5 degrees, cos -0.996917, sin -0.078459.
  const int32_t back[7] = {1, 0, 4500, 1000, 0, 0, 2};
  ASSERT_EQ(cant_beam_apply(g_model, 1, c, back, nullptr), 1);
  const cant_beam_blk& b1 = node_xy(3, 1, 1).cant[1];
  EXPECT_EQ(b1.angle, 450);
  EXPECT_EQ(b1.dir, 2);
  EXPECT_EQ(b1.tip_dx, -997);
  EXPECT_EQ(b1.tip_dy, -78);
  // Erasing block 1 keeps the flag while block 0 is used; erasing block 0 too clears it.
  ASSERT_EQ(cant_beam_apply(g_model, 0, c, back, nullptr), 1);
  EXPECT_EQ(b1.glist, 0);
  EXPECT_TRUE(g_model.at(3, 1, 1).flags & NODE_CANT_BEAM);
  ASSERT_EQ(cant_beam_apply(g_model, 0, c, up, nullptr), 1);
  EXPECT_FALSE(g_model.at(3, 1, 1).flags & NODE_CANT_BEAM);
  // A merged node and a block number other than 0 or 1 are left alone.
  const char* why = nullptr;
  ASSERT_EQ(node_merge_apply(g_model, 3, 1, 5, 1, &why), 1);
  EXPECT_EQ(cant_beam_apply(g_model, 1, c, up, nullptr), 0);
  const int16_t other[3] = {1, 1, 1};
  const int32_t bad[7] = {2, 0, 0, 910, 0, 0, 0};
  EXPECT_EQ(cant_beam_apply(g_model, 1, other, bad, nullptr), 0);
  EXPECT_FALSE(g_model.at(1, 1, 1).flags & NODE_CANT_BEAM);
}

TEST_F(Cant, FloorLengthIsTheEdgeLessTheOffsetAndNeedsAWallOrBeam) {
  kobu_test::building b = grid({1820, 910}, {910}, 1);
  b.list(WF_WLIST, kobu_test::named_record<wlist_rec>("W1"));
  b.list(WF_GLIST, kobu_test::named_record<glist_rec>("G1"));
  b.wall(x_edge(0, 0, 1), 1).beam(x_edge(1, 0, 1), 1);
  load(b);
  int16_t wall[3], beam[3], bare[3];
  cell(x_edge(0, 0, 1), wall);
  cell(x_edge(1, 0, 1), beam);
  cell(y_edge(0, 0, 1), bare);
  const wseg_rec& w = g_model.wseg[g_model.at(wall[0], wall[1], wall[2]).index];
  // Field 4 = 0 on the 1820 mm edge with field 3 = 300: 1520.
  const int32_t f[7] = {1, 1, 2, 300, 0, 455, 77};
  ASSERT_EQ(cant_floor_apply(g_model, 0, 1, wall, f, painter), 1);
  EXPECT_TRUE(g_model.at(wall[0], wall[1], wall[2]).flags & EDGE_CANT_FLOOR);
  EXPECT_EQ(w.cant[1].side, 1);
  EXPECT_EQ(w.cant[1].slist, 3);
  EXPECT_EQ(w.cant[1].start, 300);
  EXPECT_EQ(w.cant[1].length, 1520);
  EXPECT_EQ(w.cant[1].depth, 455);
  EXPECT_EQ(w.cant[1].value, 77);
  EXPECT_EQ(draws, (std::vector<int>{0, 1}));
  // The whole edge as the offset: refused, the picture taken away and not drawn again.
  draws.clear();
  const int32_t whole[7] = {0, 0, 0, 1820, 0, 455, 0};
  EXPECT_EQ(cant_floor_apply(g_model, 0, 1, wall, whole, painter), 0);
  EXPECT_EQ(w.cant[0].slist, 0);
  EXPECT_EQ(draws, (std::vector<int>{0}));
  // No depth, and an edge without wall or beam: refused.
  const int32_t flat[7] = {0, 0, 0, 0, 600, 0, 0};
  EXPECT_EQ(cant_floor_apply(g_model, 0, 1, wall, flat, nullptr), 0);
  const int32_t given[7] = {0, 0, 0, 100, 600, 300, 0};
  EXPECT_EQ(cant_floor_apply(g_model, 0, 1, bare, given, nullptr), 0);
  EXPECT_FALSE(g_model.at(bare[0], bare[1], bare[2]).flags & EDGE_CANT_FLOOR);
  // A given length on the beam, in the lower record of W_SEG2 with its own flag.
  ASSERT_EQ(cant_floor_apply(g_model, 1, 1, beam, given, nullptr), 1);
  const idseg_rec& bid = g_model.at(beam[0], beam[1], beam[2]);
  EXPECT_EQ(bid.flags & (EDGE_LOWER_CANT_FLOOR | EDGE_CANT_FLOOR), EDGE_LOWER_CANT_FLOOR);
  EXPECT_EQ(g_model.wseg2[bid.index].lower[0].length, 600);
  EXPECT_EQ(g_model.wseg2[bid.index].lower[0].slist, 1);
  // Erasing the only block clears the flag.
  ASSERT_EQ(cant_floor_apply(g_model, 0, 0, wall, f, nullptr), 1);
  EXPECT_FALSE(g_model.at(wall[0], wall[1], wall[2]).flags & EDGE_CANT_FLOOR);
}

TEST_F(Cant, NodeStateSetsOneDirectionOrBoth) {
  load(grid({910}, {910}, 1));
  const int16_t c[3] = {1, 1, 1};
  const struct {
    int mode;
    int32_t f0;
    uint32_t flags;
  } cases[] = {{1, 1, NODE_X_ONLY}, {1, 2, NODE_Y_ONLY}, {1, 0, 0}, {1, 1, NODE_X_ONLY}, {0, 2, 0}};
  for (const auto& k : cases) {
    ASSERT_EQ(node_state_apply(g_model, k.mode, c, k.f0), 1);
    EXPECT_EQ(g_model.at(1, 1, 1).flags & (NODE_X_ONLY | NODE_Y_ONLY), k.flags) << k.f0;
  }
}

TEST_F(Cant, ASpecialLoadRunIsStoredOnItsFirstEdge) {
  load(grid({910, 910, 910, 910}, {910, 910}, 2));
  special_run run{};
  const char* why = nullptr;
  // Dragged from node x = 3 to x = 9 on the Y line y = 1: first edge x = 4, two more.
  ASSERT_EQ(special_run_find(g_model, {9, 1, 1}, {3, 1, 1}, nullptr, &run, &why), 1);
  EXPECT_EQ(run.x, 4);
  EXPECT_EQ(run.y, 1);
  EXPECT_EQ(run.further, 2);
  ASSERT_EQ(special_load_store(g_model, 0, run, 4, 7, {1, 2}, -1), 2);
  for (int z = 1; z <= 2; ++z) {
    EXPECT_EQ(g_model.at(4, 1, z).flags & 0xf0, EDGE_LOAD1);
    EXPECT_EQ(g_model.wseg[g_model.at(4, 1, z).index].slot[4], 2 * 65536 + 7);
    for (int x : {6, 8}) {
      EXPECT_EQ(g_model.at(x, 1, z).flags & 0xf0, 0u);
      EXPECT_EQ(g_model.wseg[g_model.at(x, 1, z).index].slot[4], 0);
    }
  }
  EXPECT_EQ(g_model.at(4, 1, 0).flags & 0xf0, 0u);  // a level not selected
  // Along X line x = 5 from y = 5 down to 1; one node twice: the pressed edge alone.
  ASSERT_EQ(special_run_find(g_model, {5, 5, 1}, {5, 1, 1}, nullptr, &run, &why), 1);
  EXPECT_EQ(run.y, 2);
  EXPECT_EQ(run.further, 1);
  const int16_t edge[3] = {6, 3, 1};
  ASSERT_EQ(special_run_find(g_model, {5, 3, 1}, {5, 3, 1}, edge, &run, &why), 1);
  EXPECT_EQ(run.x, 6);
  EXPECT_EQ(run.further, 0);
  // An X axis view stores on the first edge of every selected Y line.
  ASSERT_EQ(special_load_store(g_model, 1, {4, 1, 1, 0}, 6, 3, {0, 2}, -1), 2);
  EXPECT_EQ(g_model.wseg[g_model.at(4, 5, 1).index].slot[6], 3);
  EXPECT_TRUE(g_model.at(4, 5, 1).flags & EDGE_LOAD3);
  EXPECT_FALSE(g_model.at(4, 3, 1).flags & EDGE_LOAD3);
  // Off the line, or on another level: nothing.
  why = nullptr;
  EXPECT_EQ(special_run_find(g_model, {3, 1, 1}, {5, 3, 1}, nullptr, &run, &why), 0);
  EXPECT_STREQ(why, "通りが違います");
  why = nullptr;
  EXPECT_EQ(special_run_find(g_model, {3, 1, 1}, {5, 1, 2}, nullptr, &run, &why), 0);
  EXPECT_STREQ(why, "通りが違います");
}

}  // namespace
