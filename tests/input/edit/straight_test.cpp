// Straightening and angle correction of a stretch of one grid line.
#include <cmath>

#include "tests/input/edit/edit_fixture.h"

namespace {

class Straight : public Edit {};

TEST_F(Straight, RotationFollowsTheRotationMatrixAndMinus90Is270) {
  load(grid({910, 910, 910}, {910}));
  node_xy(3, 1, 0).y = 40;
  model_state m270, m90;
  ASSERT_EQ(model_clone(g_model, m270), nullptr);
  ASSERT_EQ(model_clone(g_model, m90), nullptr);
  const char* why = nullptr;
  ASSERT_EQ(line_rotate_nodes(g_model, {1, 1, 0}, {7, 1, 0}, 30, {0}, &why), 1);
  const double c = std::sqrt(3.0) / 2, s = 0.5;  // cos 30, sin 30
  const int32_t xs[4] = {0, 910, 1820, 2730}, ys[4] = {0, 40, 0, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(node_xy(2 * i + 1, 1, 0).x, static_cast<int32_t>(std::floor(xs[i] * c - ys[i] * s + 0.5))) << i;
    EXPECT_EQ(node_xy(2 * i + 1, 1, 0).y, static_cast<int32_t>(std::floor(xs[i] * s + ys[i] * c + 0.5))) << i;
  }
  EXPECT_EQ(node_xy(1, 3, 0).x, 0);  // another line stays
  EXPECT_EQ(node_xy(3, 1, 1).x, 910);  // another level stays
  ASSERT_EQ(line_rotate_nodes(m270, {1, 1, 0}, {7, 1, 0}, 270, {0}, &why), 1);
  ASSERT_EQ(line_rotate_nodes(m90, {1, 1, 0}, {7, 1, 0}, -90, {0}, &why), 1);
  for (int i = 0; i < m270.rcnt.pseg_count; ++i) {
    EXPECT_EQ(m270.pseg[i].x, m90.pseg[i].x);
    EXPECT_EQ(m270.pseg[i].y, m90.pseg[i].y);
  }
  EXPECT_EQ(m270.pseg[m270.idseg[m270.grid().cell(7, 1, 0)].index].y, -2730);
  EXPECT_EQ(line_rotate_nodes(g_model, {1, 1, 0}, {3, 3, 0}, 10, {0}, &why), 0);
  model_release(m270);
  model_release(m90);
}

TEST_F(Straight, StraighteningPutsTheNodesBetweenOnTheSegment) {
  load(grid({910, 910, 910}, {910}, 2));
  for (int z : {0, 1}) {
    node_xy(7, 1, z).y = 273;
    node_xy(3, 1, z).y = -50;
  }
  const char* why = nullptr;
  ASSERT_EQ(straighten_plan_nodes(g_model, {1, 1, 0}, {7, 1, 0}, {0, 1}, &why), 1);
  for (int z : {0, 1}) {
    EXPECT_EQ(node_xy(3, 1, z).y, 91);
    EXPECT_EQ(node_xy(5, 1, z).y, 182);
    EXPECT_EQ(node_xy(5, 1, z).x, 1820);
  }
  EXPECT_EQ(straighten_plan_nodes(g_model, {1, 1, 0}, {3, 3, 0}, {0}, &why), 0);
  EXPECT_STREQ(why, "同じ通りではありません");
}

}  // namespace

namespace {

class StraightAxis : public Edit {};

TEST_F(StraightAxis, TheNodesBetweenTakeTheHeightOfTheSegment) {
  load(grid({910, 910, 910}, {910, 910}, 1, {2800}));
  model_state& m = g_model;
  const int32_t z1 = node_xy(1, 1, 1).z;
  node_xy(7, 1, 1).z += 300;
  node_xy(3, 1, 1).z -= 50;
  node_xy(7, 5, 1).z += 600;
  const char* why = nullptr;
  // X axis view, Y lines 0 and 2: the heights on each line's own segment.
  ASSERT_EQ(straighten_axis_nodes(m, 1, {1, 1, 1}, {7, 1, 1}, {0, 2}, &why), 1);
  EXPECT_EQ(node_xy(3, 1, 1).z, z1 + 100);  // 910 * 300 / 2730
  EXPECT_EQ(node_xy(5, 1, 1).z, z1 + 200);
  EXPECT_EQ(node_xy(3, 5, 1).z, z1 + 200);  // 910 * 600 / 2730
  EXPECT_EQ(node_xy(3, 3, 1).z, z1);        // line 1 not selected
  EXPECT_EQ(node_xy(3, 1, 1).x, 910);
  // Picks on two levels are refused.
  EXPECT_EQ(straighten_axis_nodes(m, 1, {1, 1, 1}, {7, 1, 0}, {0}, &why), 0);
  EXPECT_STREQ(why, "同じ線上ではありません");
}

}  // namespace
