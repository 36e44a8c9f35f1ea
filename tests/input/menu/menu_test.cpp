// The drawn command menu: label widths, the hit test with its gap rule, the master-set
// filter, the groups that end the editing run, and rows that finish or stay pressed.
#include <cstring>

#include "tests/input/menu/menu_fixture.h"

namespace {

TEST_F(Menu, LabelsAreElevenAndTwelveBytesInCp932) {
  const menu_group_rec* g = menu_groups();
  int items = 0;
  for (int i = 0; i < MENU_GROUPS; ++i) {
    EXPECT_EQ(std::strlen(sj(g[i].label)), 11u) << i;
    int n = 0;
    const menu_item_rec* it = menu_items(i, &n);
    EXPECT_LE(n, MENU_ROWS);
    for (int k = 0; k < n; ++k, ++items)
      EXPECT_EQ(std::strlen(sj(it[k].label)), 12u) << i << "/" << k << " " << it[k].label;
  }
  EXPECT_EQ(items, 16 + 16 + 16 + 13 + 2 + 16 + 15 + 15 + 2 + 14 + 11 + 3 + 3 + 15);
  // Half-width katakana are single bytes: the label is 12 bytes with 7 of them.
  int n = 0;
  EXPECT_STREQ(menu_items(8, &n)[0].label, " ｺﾝｸﾘｰﾄ材料 ");
  EXPECT_EQ(std::strlen(sj(menu_items(8, &n)[0].label)), 12u);
}

TEST_F(Menu, PressesHitTheButtonAtOrBelowTheirHeight) {
  struct {
    int x, y, index;
    bool group;
  } cases[] = {
      {12, 421, 0, true},    // above the top button
      {12, 394, 0, true},    // lower edge of button 0
      {12, 393, 1, true},    // the gap between 0 and 1 belongs to the button below
      {12, 392, 1, true},    // top of button 1 (368 + 24)
      {103, 368, 1, true},   // last column of the groups
      {104, 368, 1, false},  // first column of the rows
      {200, 30, 14, false},  // 30 lies between button 15 (4) and button 14 (30)
      {200, 29, 15, false},
      {200, 4, 15, false},
      {200, 3, -1, false},   // below the lowest button
  };
  for (const auto& c : cases) {
    bool group = !c.group;
    EXPECT_EQ(menu_hit(c.x, c.y, &group), c.index) << c.x << "," << c.y;
    EXPECT_EQ(group, c.group) << c.x << "," << c.y;
  }
}

TEST_F(Menu, MasterModeOffersOnlyTheMasterRows) {
  window_layout_open();
  auto active = [] {
    std::string s;
    for (const menu_row_rec& r : menu_st().menu.rows) s += r.active ? '1' : '.';
    return s;
  };
  group(1);
  EXPECT_EQ(active(), "1111111111111111");
  EXPECT_EQ(menu_st().cmd_code, 1);
  wfc_env.project = 981;  // standard master set 1
  group(1);  // 建物規模, 地震係数, 積雪考慮, 剛性係数, 枠 判定, 応力解析 at their rows
  EXPECT_EQ(active(), "1..11111........");
  EXPECT_EQ(menu_st().menu.rows[6].cmd_code, 80);
  group(3);  // 部材２: a blank button; its rows stay inactive and blank
  EXPECT_EQ(active(), "................");
  EXPECT_EQ(menu_st().menu.group, 3);
  group(8);  // マスター: all but 杭支持力
  EXPECT_EQ(active(), "111111.11111111.");
  wfc_env.project = 1;
  group(4);  // 断面検定 has group code 5 and 13 rows
  EXPECT_EQ(menu_st().cmd_code, 5);
  EXPECT_EQ(active(), "1111111111111...");
}

TEST_F(Menu, ProjectAndQuitEndTheEditingLoopWithoutRows) {
  window_layout_open();
  group(2);
  ASSERT_TRUE(menu_st().menu.rows[0].active);
  g_shell.edit_state = 1;
  group(0);
  EXPECT_EQ(g_shell.edit_state, 2);
  EXPECT_EQ(g_app.view.kind, 255);
  for (const menu_row_rec& r : menu_st().menu.rows) EXPECT_FALSE(r.active);
  g_shell.edit_state = 1;
  group(15);
  EXPECT_EQ(g_shell.edit_state, 0);
  for (const menu_row_rec& r : menu_st().menu.rows) EXPECT_FALSE(r.active);
}

TEST_F(Menu, EmptyRowsStayPressedBlankRowsRunTheirCodes) {
  window_layout_open();
  static int runs = 0;
  runs = 0;
  command_handler_set(62, [](int) -> int { return ++runs, CMD_GO; });
  group(6);  // 計算処理
  row(4);    // an empty row: nothing runs, the row stays pressed
  EXPECT_EQ(menu_st().menu.row, 4);
  EXPECT_EQ(menu_st().cmd_code, 0);
  row(3);  // 床分割表示 finishes
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(menu_st().menu.row, -1);
  row(3);  // the same row twice runs it twice
  EXPECT_EQ(runs, 2);
  group(7);
  row(4);  // blank row 93: finishes
  EXPECT_EQ(menu_st().cmd_code, 93);
  EXPECT_EQ(menu_st().menu.row, -1);
  row(100 / 26);  // row 3 is code 95: the check report in the viewer (recorded)
  EXPECT_EQ(menu_st().cmd_code, 95);
}

TEST_F(Menu, AGroupClickClearsThePickStateAndClosesTheListWindows) {
  window_layout_open();
  static int closed = 0;
  closed = 0;
  menu_st().routines.list_close = [] { return ++closed, 0; };
  menu_st().routines.floor_select_close = [] { return ++closed, 0; };
  group(2);
  row(0);  // 壁: stays active with entry 1
  EXPECT_EQ(g_app.entry, 1);
  EXPECT_EQ(menu_st().pick.attr_kind, 2);
  EXPECT_EQ(menu_st().menu.row, 0);
  group(1);
  EXPECT_EQ(g_app.entry, 0);
  EXPECT_EQ(menu_st().pick.attr_kind, 0);
  EXPECT_EQ(menu_st().menu.row, -1);
  EXPECT_EQ(closed, 6);  // both windows at each of the three clicks
}

// The list window closed by its close box: the list and floor windows end, the pick state is
// cleared, the group button comes up and the row that opened the list stays pressed.
TEST_F(Menu, ClosingTheListWindowByItsCloseBoxReleasesTheGroupButton) {
  window_layout_open();
  static int closed = 0;
  closed = 0;
  menu_st().routines.list_close = [] { return ++closed, win_close(4), 0; };
  menu_st().routines.floor_select_close = [] { return ++closed, 0; };
  group(2);
  row(0);  // 壁: its list window stays open
  win_open(4, 0, 0, 200, 100, 5, "list");
  ASSERT_NE(win_slots[4].state, 0);
  closed = 0;
  plat_send_message(win_slots[4].window, PLAT_WM_CLOSE, 0, 0);
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(win_slots[4].state, 0);
  EXPECT_EQ(g_app.entry, 0);
  EXPECT_EQ(menu_st().pick.attr_kind, 0);
  EXPECT_EQ(menu_st().menu.row, 0);
  plat_surface* s = plat_window_surface(win_slots[3].window);
  ASSERT_NE(s, nullptr);
  auto px = [&](int x, int y) { return s->row(s->height - 1 - y)[x]; };
  EXPECT_EQ(px(MENU_GROUP_X + 40, menu_y(2) + 23), gr_pixel(1));  // raised: top edge white
  EXPECT_EQ(px(MENU_ROW_X + 40, menu_y(0) + 23), gr_pixel(0));    // still pressed
  // Without a program callback the slot is closed all the same.
  win_set_list_close_cb(nullptr);
  win_open(4, 0, 0, 200, 100, 5, "list");
  plat_send_message(win_slots[4].window, PLAT_WM_CLOSE, 0, 0);
  EXPECT_EQ(win_slots[4].state, 0);
}

TEST_F(Menu, PaintDrawsPressedGroupAndHighlightedRows) {
  window_layout_open();
  group(1);
  menu_paint();
  plat_surface* s = plat_window_surface(win_slots[3].window);
  ASSERT_NE(s, nullptr);
  auto px = [&](int x, int y) { return s->row(s->height - 1 - y)[x]; };
  // Row 0 (建物規模) is highlighted: face colour 52 inside; row 5 (剛性係数) is not.
  EXPECT_EQ(px(MENU_ROW_X + 90, menu_y(0) + 2), gr_pixel(52));
  EXPECT_EQ(px(MENU_ROW_X + 90, menu_y(5) + 2), gr_pixel(39));
  // The pressed group has its top edge black, a raised one white.
  EXPECT_EQ(px(MENU_GROUP_X + 40, menu_y(1) + 23), gr_pixel(0));
  EXPECT_EQ(px(MENU_GROUP_X + 40, menu_y(2) + 23), gr_pixel(1));
}

}  // namespace
