// Node moving, merging and restoring, and a grid line put back on the grid.
#include "tests/input/edit/edit_fixture.h"

namespace {

class Nodes : public Edit {};

TEST_F(Nodes, MergeRestoreAndTheirRefusals) {
  load(grid({910, 910, 910}, {910, 910}, 2));
  model_state& m = g_model;
  const int32_t own = m.at(3, 3, 1).index, target = m.at(5, 3, 1).index;
  const char* why = nullptr;
  EXPECT_EQ(node_merge_apply(m, 3, 3, 3, 3, &why), 0);
  EXPECT_STREQ(why, "同じポイントです");
  EXPECT_EQ(node_merge_apply(m, 3, 3, 5, 5, &why), 0);
  EXPECT_STREQ(why, "同じ通りではありません");
  EXPECT_EQ(node_merge_apply(m, 3, 3, 7, 3, &why), 0);
  EXPECT_STREQ(why, "通りを飛び越えて設定出来ません");
  ASSERT_EQ(node_merge_apply(m, 3, 3, 5, 3, &why), 1);
  for (int z = 0; z < 3; ++z) {  // every level
    EXPECT_EQ(m.at(3, 3, z).index, m.at(5, 3, z).index);
    EXPECT_TRUE(m.at(3, 3, z).flags & NODE_MERGED_XP);
    EXPECT_TRUE(m.at(4, 3, z).flags & CELL_HIDDEN);
  }
  EXPECT_EQ(m.at(3, 3, 1).index, target);
  // Moving the target moves both; neither can be merged again.
  ASSERT_EQ(node_move(m, 0, 5, 3, 0, {1}, 100, -20), 1);
  EXPECT_EQ(m.pseg[m.at(3, 3, 1).index].x, 1920);
  EXPECT_EQ(m.pseg[m.at(5, 3, 1).index].y, 890);
  EXPECT_EQ(node_merge_apply(m, 3, 3, 3, 5, &why), 0);
  EXPECT_STREQ(why, "すでに同一節点されてます");
  EXPECT_EQ(node_merge_apply(m, 5, 3, 7, 3, &why), 0);
  EXPECT_STREQ(why, "すでに同一節点されてます");
  ASSERT_EQ(node_restore(m, 3, 3), 1);
  EXPECT_EQ(m.at(3, 3, 1).index, own);
  EXPECT_FALSE(m.at(3, 3, 1).flags & 0xf0000000u);
  EXPECT_FALSE(m.at(4, 3, 2).flags & CELL_HIDDEN);
  EXPECT_EQ(node_restore(m, 3, 3), 0);
}

TEST_F(Nodes, ALineRestoredTakesItsAxisPositionsOnTheSelectedLevels) {
  load(grid({910, 910}, {910, 910}, 2));
  model_state& m = g_model;
  ASSERT_EQ(node_move(m, 0, 3, 3, 0, {0, 1}, 55, 66), 1);
  idseg_rec& e = m.at(3, 2, 1);
  e.flags |= EDGE_START_SHIFT;
  m.wseg[e.index].shift[0] = 12;
  ASSERT_EQ(line_restore_plan(m, 3, 2, {1}), 1);  // the X line of x = 3, level 1
  EXPECT_EQ(m.pseg[m.at(3, 3, 1).index].x, 910);
  EXPECT_EQ(m.pseg[m.at(3, 3, 1).index].y, 910);
  EXPECT_EQ(m.pseg[m.at(3, 3, 0).index].x, 965);  // a level not selected stays
  EXPECT_FALSE(e.flags & EDGE_START_SHIFT);
  EXPECT_EQ(m.wseg[e.index].shift[0], 0);
}

}  // namespace

namespace {

class NodeHold : public Edit {};

TEST_F(NodeHold, AMergeIsKeptAcrossAGridEditAtItsLatticePoints) {
  load(grid({910, 910, 910}, {910, 910}, 2));
  const char* why = nullptr;
  ASSERT_EQ(node_merge_apply(g_model, 5, 3, 7, 3, &why), 1);
  ASSERT_EQ(grid_line_add(GRID_Y, 0, 0, 455), 1);  // two rows more; columns stay
  reload();
  model_state& m = g_model;
  ASSERT_EQ(m.rcnt.ny, 4);
  for (int z = 0; z < 3; ++z) {
    EXPECT_TRUE(m.at(5, 3, z).flags & NODE_MERGED_XP) << z;
    EXPECT_EQ(m.at(5, 3, z).index, m.at(7, 3, z).index) << z;
    EXPECT_TRUE(m.at(6, 3, z).flags & CELL_HIDDEN) << z;
  }
  // Restored, the node is back on a record of its own.
  ASSERT_EQ(node_restore(m, 5, 3), 1);
  EXPECT_NE(m.at(5, 3, 1).index, m.at(7, 3, 1).index);
  // A refused edit puts the released merges back in memory.
  ASSERT_EQ(node_merge_apply(m, 5, 3, 7, 3, &why), 1);
  script("answer ok\n");
  EXPECT_EQ(grid_line_add(GRID_X, 0, 1, 455), 0);  // left of the first X line
  EXPECT_TRUE(m.at(5, 3, 1).flags & NODE_MERGED_XP);
  EXPECT_EQ(m.at(5, 3, 1).index, m.at(7, 3, 1).index);
}

TEST_F(NodeHold, DeletingALineMovesTheWallOverridesBeyondItBySpan) {
  kobu_test::building b = grid({910, 910, 910}, {910}, 1);
  b.list(WF_WLIST, kobu_test::named_record<wlist_rec>("W1"));
  for (int i = 0; i < 3; ++i) b.wall(kobu_test::x_edge(i, 0, 1), 1);
  load(b);
  // Elements 0, 1, 2 on the walls of spans 1, 2, 3 (columns 2, 4, 6); an element number on
  // an edge without a wall is no wall's.
  std::vector<sqar_rec> t(4);
  for (int i = 0; i < 3; ++i) g_model.at(2 + 2 * i, 1, 1).element = i;
  g_model.at(4, 3, 1).element = 3;
  ASSERT_EQ(model_save(), 0);
  ASSERT_GE(wfc_writ(WF_WL_SQAR, 0, 4, t.data()), 0);
  wfc_closeall();
  ASSERT_EQ(grid_line_delete(GRID_X, 1, 0), 1);  // the span after line 1: span 2
  const std::vector<sqar_rec> after = records<sqar_rec>(WF_WL_SQAR);
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[0].shift, 0);
  EXPECT_EQ(after[1].shift, -1);
  EXPECT_EQ(after[2].shift, -1);
  EXPECT_EQ(after[3].shift, 0);
}

TEST_F(NodeHold, AnAxisViewRestoresItsLevelOnTheSelectedLines) {
  load(grid({910, 910}, {910}, 1));
  model_state& m = g_model;
  ASSERT_EQ(node_move(m, 0, 3, 1, 1, {1}, 30, 40), 1);
  ASSERT_EQ(node_move(m, 0, 3, 3, 1, {1}, 30, 40), 1);
  for (int32_t y : {1, 2}) {  // edge rows of line 0 and of line 1
    idseg_rec& e = m.at(y == 1 ? 2 : 3, y, 1);
    e.flags |= EDGE_END_SHIFT;
    m.wseg[e.index].shift[2] = 9;
  }
  ASSERT_EQ(line_restore_axis(m, 1, 1, {0}), 1);
  EXPECT_EQ(node_xy(3, 1, 1).x, 910);
  EXPECT_EQ(node_xy(3, 1, 1).y, 0);
  EXPECT_EQ(node_xy(3, 3, 1).x, 940);  // line 1 was not selected
  EXPECT_FALSE(m.at(2, 1, 1).flags & EDGE_END_SHIFT);
  EXPECT_EQ(m.wseg[m.at(2, 1, 1).index].shift[2], 0);
  EXPECT_TRUE(m.at(3, 2, 1).flags & EDGE_END_SHIFT);  // row 2 follows line 1
}

}  // namespace
