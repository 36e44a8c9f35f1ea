// The monitor's scale steps, views and projection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "roof/monitor/monitor.h"

namespace {

TEST(Monitor, ScaleSteps) {
  std::vector<std::string> up, down;
  double n = 100;
  for (int i = 0; i < 8; ++i) up.push_back(moni_n_text(n = moni_plus(n)));
  EXPECT_EQ(up, (std::vector<std::string>{"75", "50", "25", "20", "15", "10", "5", "0"}));
  EXPECT_EQ(moni_scale_of(0), 1.0f);  // the box then turns "0" into "100"
  n = 20;
  for (int i = 0; i < 5; ++i) down.push_back(moni_n_text(n = moni_minus(n)));
  EXPECT_EQ(down, (std::vector<std::string>{"25", "50", "75", "100", "125"}));
  EXPECT_FLOAT_EQ(moni_scale_of(100), 0.03f);
}

TEST(Monitor, ViewsTurnTheModelAsTheirTabsSay) {
  moni_state m;
  // 伏せ図: the plan with y upward; a plane upright along x shows as a line.
  m.view = MONI_PLAN;
  moni_view_setup(m, MONI_PLAN, 15, 0, 30);
  EXPECT_EQ(m.ax, 90);
  const fh::point a = moni_project(m, {0, 1000, 0}), b = moni_project(m, {0, 1000, 3000});
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.x, 50 + 10);
  EXPECT_EQ(a.y, 800 - 30 - 40);
  // 軸図Ｙ: y to the right, the height upward.
  m.view = MONI_AXIS_Y;
  moni_view_setup(m, MONI_AXIS_Y, 15, 0, 30);
  const fh::point c = moni_project(m, {0, 1000, 2000});
  // The view's scale is single precision, as the monitor keeps it: 1000 x 0.03f is just under 30.
  EXPECT_EQ(c.x, static_cast<int>(1000.0 * static_cast<double>(0.03f) + 50) + 10);
  EXPECT_EQ(c.y, 800 - 60 - 20);
  // ３次元 keeps the boxes' angles.
  moni_view_setup(m, MONI_3D, 15, 5, 30);
  EXPECT_EQ(m.ax, 15);
  EXPECT_EQ(m.ay, 5);
  EXPECT_EQ(m.az, 30);
}

}  // namespace
