// The overlays and cell routines of the member commands, the top-plate and sheathing ranges,
// and the reinforcement numbers with their class caches.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/recfile/records/storey.h"
#include "tests/input/attr/attr_fixture.h"

namespace {

using kobu_test::node;
using kobu_test::panel;
using kobu_test::x_edge;
using kobu_test::y_edge;

TEST(AttrText, EdgeValuesWallEndsAndHardwareLabels) {
  EXPECT_EQ(attr_edge_text(0x00030002), "2:[3]");
  EXPECT_EQ(attr_edge_text(0x0000FFFF), "-1");  // a low half alone, never a bracket
  EXPECT_EQ(attr_edge_text(7), "7");
  const char* ends[] = {"X<->X", "O<->X", "X<->O", "O<->O", ""};
  for (int v = 0; v <= 4; ++v) EXPECT_STREQ(wall_end_text(v), ends[v]) << v;
  const int16_t hw[4] = {5, 0, 7, 8};
  EXPECT_EQ(node_hw_text(1, hw), "1:[5]");
  EXPECT_EQ(node_hw_text(2, hw), "2:[5,-]");
  EXPECT_EQ(node_hw_text(3, hw), "3:[5,-,7,8]");
  EXPECT_EQ(node_hw_text(4, hw), "4:[5,-,7]");
  EXPECT_EQ(node_hw_text(5, hw), "");
}

TEST_F(Attr, WallEndsAreSetFromTheFormAndShownCentredAtMidWall) {
  load(frame());
  g_app.view.level = 1;
  const int32_t form[2] = {0, 1};  // a column only at the second end
  place_form_set(form, 2);
  wall_end_set(1, v3(x_edge(0, 0, 1)), 1);
  EXPECT_EQ(ws(x_edge(0, 0, 1)).slot[WS_END_COLUMNS], 2);
  id(x_edge(1, 0, 1)).flags |= CELL_HIDDEN;  // hidden edges are left alone
  ws(x_edge(1, 0, 1)).slot[WS_END_COLUMNS] = 1;
  wall_end_set(0, v3(x_edge(1, 0, 1)), 1);
  EXPECT_EQ(ws(x_edge(1, 0, 1)).slot[WS_END_COLUMNS], 1);
  drawn().clear();
  wall_end_draw();
  // The wall from (0, 0) to (1000, 0) mm: label point (70, 20); "X<->O" starts 2 x 8 left.
  bool seen = false;
  for (const drawn_text& d : drawn())
    if (d.text == "X<->O") {
      seen = true;
      EXPECT_EQ(d.x, 70 - 16);
      EXPECT_EQ(d.y, 20 - 8);
    }
  EXPECT_TRUE(seen);
  // Every other wall of level 1 shows its columns at both ends (the placement's default),
  // the hidden one nothing.
  const std::vector<std::string> t = texts();
  EXPECT_EQ(std::count(t.begin(), t.end(), std::string("O<->O")), 4) << ::testing::PrintToString(t);
  EXPECT_EQ(t.size(), 5u);
}

TEST_F(Attr, DefaultOverlayShowsSlotsButNothingForACommandWithItsOwnCellRoutine) {
  load(frame());
  g_app.view.level = 1;
  ws(x_edge(1, 1, 1)).slot[WS_SLKL] = 0x00030002;
  views_command_set(37);
  menu_st().pick.cell_fn = nullptr;
  attr_overlay_draw(2, WS_SLKL);
  ASSERT_EQ(texts(), std::vector<std::string>{"2:[3]"});
  // Label point of the edge from (1000, 1000) to (2000, 1000) mm, 8 below: (170, 112).
  EXPECT_EQ(drawn()[0].x, 170);
  EXPECT_EQ(drawn()[0].y, 112);
  drawn().clear();
  menu_st().pick.cell_fn = menu_st().routines.wall_end_set;
  attr_overlay_draw(2, WS_SLKL);
  attr_overlay_draw(4, WS_SLKL);
  EXPECT_TRUE(drawn().empty());
}

TEST_F(Attr, OuterWallsJoistAndNodeHardwareFromTheFormItems) {
  load(frame());
  g_app.view.level = 2;
  const int32_t on[1] = {1};
  place_form_set(on, 1);
  outer_wall_set(1, v3(y_edge(0, 0, 2)), 0);
  EXPECT_EQ(ws(y_edge(0, 0, 2)).outer, 1);
  EXPECT_EQ(texts(), std::vector<std::string>{sj("○")});
  outer_wall_set(0, v3(y_edge(0, 0, 2)), 0);  // erasing blanks the mark
  EXPECT_EQ(ws(y_edge(0, 0, 2)).outer, 0);
  EXPECT_EQ(texts().back(), sj("　"));

  // Joist hardware: side 1 entry 4 switched on, side 2 entry 6 switched off.
  const int32_t joist[4] = {4, 1, 6, 0};
  place_form_set(joist, 4);
  joist_hw_set(1, v3(x_edge(0, 0, 2)), 1);
  EXPECT_EQ(ws(x_edge(0, 0, 2)).joist_hw[0], 5);
  EXPECT_EQ(ws(x_edge(0, 0, 2)).joist_hw[1], 0);
  drawn().clear();
  joist_hw_draw();
  ASSERT_EQ(drawn().size(), 1u);
  EXPECT_EQ(drawn()[0].text, "5");
  EXPECT_EQ(drawn()[0].x, 70);      // centred: one character, 0 x 8 left
  EXPECT_EQ(drawn()[0].y, 20 + 8);  // side 1 above an edge along X

  // Node hardware of type 3: all four numbers, entry + 1 where switched on.
  const int32_t hw[9] = {3, 1, 10, 0, 0, 1, 20, 1, 30};
  place_form_set(hw, 9);
  node_hw_set(1, v3(node(1, 1, 2)), 1);
  EXPECT_EQ(ps(node(1, 1, 2)).hardware_type, 3);
  EXPECT_EQ(ps(node(1, 1, 2)).hardware[0], 11);
  EXPECT_EQ(ps(node(1, 1, 2)).hardware[1], 0);
  EXPECT_EQ(ps(node(1, 1, 2)).hardware[3], 31);
  drawn().clear();
  node_hw_draw();
  EXPECT_EQ(texts(), std::vector<std::string>{"3:[11,-,21,31]"});
  id(node(1, 1, 2)).flags |= NODE_MERGED_XP;  // merged nodes are left alone
  node_hw_set(0, v3(node(1, 1, 2)), 1);
  EXPECT_EQ(ps(node(1, 1, 2)).hardware_type, 3);
}

TEST_F(Attr, CantileverFloorNumbersOfBothSides) {
  load(frame());
  g_app.view.level = 2;
  id(x_edge(0, 0, 2)).flags |= EDGE_CANT_FLOOR;
  ws(x_edge(0, 0, 2)).cant[0].slist = 3;
  ws(x_edge(0, 0, 2)).cant[1].slist = 5;
  ws(x_edge(1, 0, 2)).cant[0].slist = 4;  // no cantilever floor flag: nothing
  cant_floor_overlay();
  ASSERT_EQ(texts(), (std::vector<std::string>{"Z1:3", "Z2:5"}));
  EXPECT_EQ(drawn()[0].x, 70 - 12);
  EXPECT_EQ(drawn()[0].y, 20);
  EXPECT_EQ(drawn()[1].y, 20 - 16);
}

TEST_F(Attr, TopPlateAndSheathingRangesStoreTheFarPanel) {
  load(frame());
  g_app.view.level = 2;
  const int16_t a[2] = {5, 3}, b[2] = {1, 1};  // corners given far first: ordered
  ASSERT_EQ(plate_range_set(82, a, b, 2, 3), 0);
  const sseg_rec& o = ss(panel(0, 0, 2));
  EXPECT_TRUE(id(panel(0, 0, 2)).flags & PANEL_TOP_PLATE);
  EXPECT_EQ(o.top1_x, 4);
  EXPECT_EQ(o.top1_y, 2);
  EXPECT_EQ(o.top2_x, 4);
  EXPECT_EQ(o.top2_y, 2);
  ASSERT_EQ(plate_range_set(83, a, b, 1, 0), 0);
  EXPECT_TRUE(id(panel(0, 0, 1)).flags & PANEL_SHEATHING);
  EXPECT_EQ(ss(panel(0, 0, 1)).sheath_x, 4);
  EXPECT_TRUE(id(panel(1, 0, 1)).flags & PANEL_SHEATHING_MEMBER);
  EXPECT_EQ(ss(panel(1, 0, 1)).sheath_x, 2);
  EXPECT_EQ(ss(panel(1, 0, 1)).sheath_y, 2);
  // Two corners on one grid line make no range.
  const int16_t c[2] = {1, 3};
  EXPECT_EQ(plate_range_set(82, b, c, 1, 1), -1);
  EXPECT_FALSE(id(panel(0, 0, 1)).flags & PANEL_TOP_PLATE);
}

struct mlwll_bytes {
  char b[64];
};
struct mlgir_bytes {
  char b[72];
};

TEST_F(Attr, ReinforcementNumbersFollowTheStoreyRowsFromTheTop) {
  kobu_test::building b = frame();
  // Rows from the top level down: level 2, 1, 0. Bounds 90, 150, 200 mm in both directions.
  auto row = [](int16_t first, int16_t last) {
    ki_mc_rec r{};
    for (int d = 0; d < 2; ++d) {
      r.bound[d][0] = 90, r.bound[d][1] = 150, r.bound[d][2] = 200;
      r.number[d][0] = first, r.number[d][1] = 2, r.number[d][2] = 3, r.number[d][3] = last;
    }
    return r;
  };
  b.list(WF_KI_MC, row(4, 1)).list(WF_KI_MC, row(9, 1)).list(WF_KI_MC, row(4, 1));
  b.list(WF_KI_MG, row(1, 2)).list(WF_KI_MG, row(1, 2)).list(WF_KI_MG, row(1, 2));
  for (int i = 0; i < 4; ++i) b.list(104, mlwll_bytes{});
  for (int i = 0; i < 3; ++i) b.list(WF_MLGIR, mlgir_bytes{});
  load(b);
  ASSERT_EQ(wfc_rcnt(WF_KI_MC), 3);
  ASSERT_EQ(haikin_assign(), 0);
  // A wall of class 90 takes the first number: 4 on level 2, 9 (more than the 4 MLWLL
  // records) stored as 1 on level 1; level 0 always 0.
  EXPECT_EQ(ws(x_edge(0, 0, 2)).slot[WS_MLWLL], 4);
  EXPECT_EQ(ws(x_edge(0, 0, 1)).slot[WS_MLWLL], 1);
  EXPECT_EQ(ws(x_edge(0, 0, 0)).slot[WS_MLWLL], 0);
  // An edge without wall has class 0: also the first number.
  EXPECT_EQ(ws(y_edge(1, 0, 2)).slot[WS_MLWLL], 4);
  // The girder of 120 mm lies between 90 and 150: the second number; level 0 edges too.
  EXPECT_EQ(ws(x_edge(0, 0, 1)).slot[WS_MLGIR], 2);
  EXPECT_EQ(ws(x_edge(1, 0, 1)).slot[WS_MLGIR], 1);
  EXPECT_EQ(ws(x_edge(0, 0, 0)).slot[WS_MLGIR], 1);
  // Ten walls and one girder, one list read each through the caches.
  EXPECT_EQ(class_reads(), 2);
}

}  // namespace

namespace {

TEST_F(Attr, ATopPlateRangeIsDraggedFromNodeToNode) {
  load(frame());
  g_app.view.level = 2;
  views_command_set(82);
  const int32_t both[1] = {1};
  place_form_set(both, 1);
  // From node (0, 0) at (20, 20) over node (1, 0) to node (2, 1) at (220, 120).
  script("move 0 120 20\nmove 0 220 120\nrelease left 0 220 120\n");
  plate_range_pick(1, 20, 20);
  EXPECT_TRUE(id(panel(0, 0, 2)).flags & PANEL_TOP_PLATE);
  EXPECT_EQ(ss(panel(0, 0, 2)).top2_x, 4);
  EXPECT_EQ(ss(panel(0, 0, 2)).top2_y, 2);
  EXPECT_EQ(ss(panel(0, 0, 2)).top1_x, 0);
  // A drag along one grid line makes no range; a release in another window neither.
  id(panel(0, 0, 2)).flags &= ~PANEL_TOP_PLATE;
  script("move 0 220 20\nrelease left 0 220 20\n");
  plate_range_pick(1, 20, 20);
  script("move 0 220 120\nrelease left 3 10 10\n");
  plate_range_pick(1, 20, 20);
  EXPECT_FALSE(id(panel(0, 0, 2)).flags & PANEL_TOP_PLATE);
}

}  // namespace
