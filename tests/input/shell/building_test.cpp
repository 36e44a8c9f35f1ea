// The test-support builder: buildings described in C++ are written as project folders that
// the input program loads back. Also the small services of the shell.
#include "common/window/draw.h"
#include "tests/common/window/win_double.h"
#include "tests/input/shell/shell_fixture.h"
#include "platform/plat_text.h"
#include "tests/support/building.h"

namespace {

using namespace kobu_test;

class Builder : public Shell {
 protected:
  std::string aseg_name(int x, int y, int z) {
    const aseg_rec& a = g_model.aseg[g_model.at(x, y, z).index];
    return std::string(a.name, strnlen(a.name, 5));
  }
  int32_t aseg_pos(int x, int y, int z) { return g_model.aseg[g_model.at(x, y, z).index].pos; }
  const pseg_rec& node_at(cell c) { return g_model.pseg[g_model.at(c.x, c.y, c.z).index]; }
};

TEST_F(Builder, OneStoreyOneSpanLoadsBack) {
  ASSERT_EQ(make_project(building{}, 1), "");
  ASSERT_EQ(project_load(), LOAD_OK);
  EXPECT_EQ(g_model.rcnt.idseg_count, 50);
  EXPECT_EQ(g_model.rcnt.pseg_count, 8);
  EXPECT_EQ(g_model.rcnt.len_x, 910);
  EXPECT_EQ(g_model.rcnt.height, 2700);
  EXPECT_EQ(node_at(node(1, 1, 1)).x, 910);
  EXPECT_EQ(node_at(node(1, 1, 1)).y, 910);
  EXPECT_EQ(node_at(node(1, 1, 1)).z, 2700);
  EXPECT_EQ(aseg_name(1, 0, 0), "X1");
  EXPECT_EQ(aseg_name(0, 3, 0), "Y2");
  EXPECT_EQ(aseg_pos(0, 3, 0), 910);
  EXPECT_EQ(aseg_name(0, 0, 0), "1F");
  EXPECT_EQ(aseg_name(0, 0, 1), "RF");
  EXPECT_EQ(aseg_pos(0, 0, 1), 2700);
}

TEST_F(Builder, TwoStoreysWithWallsAnOpeningAndFloorsLoadBack) {
  building b;
  b.name = "二階建て";
  b.above = 2;
  b.xspans = {910, 1820, 910};
  b.yspans = {1820, 2730};
  b.heights = {2800, 2700};
  b.masters = true;
  for (int z = 0; z < 2; ++z) {
    b.wall(x_edge(0, 0, z)).wall(x_edge(1, 0, z)).wall(x_edge(2, 0, z));
    b.wall(y_edge(0, 0, z)).wall(y_edge(0, 1, z)).wall(y_edge(3, 0, z)).wall(y_edge(3, 1, z));
  }
  b.opening(x_edge(1, 0, 0), 1);
  b.beam(x_edge(1, 1, 1), 2);
  b.floor(panel(0, 0, 1), panel(2, 1, 1), 1);
  b.floor(panel(1, 1, 2), 1);
  klist2x4_rec k{};
  std::memcpy(k.name, "W1", 2);
  k.count = 1;
  k.opening[0].width = 1690;
  b.list(WF_KLIST2X4, k);
  glist_rec g{};
  std::memcpy(g.name, "G1", 2);
  b.list(WF_GLIST, g).list(WF_GLIST, g);
  ASSERT_EQ(make_project(b, 1), "");
  EXPECT_EQ(runlog().find("Copy Error"), std::string::npos);

  ASSERT_EQ(project_load(), LOAD_OK);
  EXPECT_EQ(g_model.rcnt.len_x, 3640);
  EXPECT_EQ(g_model.rcnt.len_y, 4550);
  EXPECT_EQ(g_model.rcnt.height, 5500);
  EXPECT_EQ(node_at(node(3, 2, 2)).x, 3640);
  EXPECT_EQ(node_at(node(3, 2, 2)).y, 4550);
  EXPECT_EQ(node_at(node(2, 1, 1)).x, 2730);
  EXPECT_EQ(node_at(node(2, 1, 1)).z, 2800);
  const cell o = x_edge(1, 0, 0);
  const idseg_rec& oc = g_model.at(o.x, o.y, o.z);
  EXPECT_EQ(oc.flags, EDGE_WALL | EDGE_OPENING);
  EXPECT_EQ(g_model.wseg[oc.index].slot[WS_WALL], 1);
  EXPECT_EQ(g_model.wseg[oc.index].slot[WS_OPENING], 1);
  const cell bm = x_edge(1, 1, 1);
  EXPECT_EQ(g_model.at(bm.x, bm.y, bm.z).flags, EDGE_BEAM);
  EXPECT_EQ(g_model.wseg[g_model.at(bm.x, bm.y, bm.z).index].slot[WS_BEAM], 2);
  const idseg_rec& origin = g_model.at(2, 2, 1);
  EXPECT_EQ(origin.flags, PANEL_FLOOR);
  EXPECT_EQ(g_model.sseg[origin.index].far_x, 6);
  EXPECT_EQ(g_model.sseg[origin.index].far_y, 4);
  EXPECT_EQ(g_model.sseg[origin.index].slist[0], 1);
  const idseg_rec& member = g_model.at(6, 4, 1);
  EXPECT_EQ(member.flags, PANEL_FLOOR_MEMBER);
  EXPECT_EQ(g_model.sseg[member.index].far_x, 2);
  EXPECT_EQ(g_model.at(4, 4, 2).flags, PANEL_FLOOR);
  model_free();
  wfc_closeall();
  // The lists: m1's entries, then those the building added.
  EXPECT_GT(wfc_rcnt(WF_WLIST), 0);
  EXPECT_EQ(wfc_rcnt(WF_GLIST), 2);
  const std::string kibo = dat("WKIBO").substr(40);
  EXPECT_EQ(kibo.substr(0, 8), sj("二階建て"));
}

TEST_F(Builder, StoreyAndSpanTablesShorterThanTheLinesReadAsZeroRows) {
  building b;
  b.above = 2;
  b.xspans = {1000, 2000, 3000};
  ASSERT_EQ(make_project(b, 1), "");
  // WSPX keeps its first two rows (lines 0 and 1), WKAI its first row (the roof row).
  for (const char* name : {"WSPX", "WKAI"}) {
    std::string bytes = dat(name);
    const int32_t keep = std::string(name) == "WSPX" ? 2 : 1;
    const size_t size = std::string(name) == "WSPX" ? 44 : 52;
    std::memcpy(bytes.data() + 24, &keep, 4);
    bytes.resize(40 + size * static_cast<size_t>(keep));
    put(std::string("C:\\DATA\\zd001\\") + name + ".DAT", bytes);
  }
  for (int i = 0; i < WFC_SLOTS; ++i) wfc_setfile(i);
  ASSERT_EQ(project_load(), LOAD_OK);
  EXPECT_EQ(span_coord_set(g_model), 0);
  EXPECT_EQ(kai_elev_set(g_model), 0);
  EXPECT_EQ(node_at(node(1, 0, 0)).x, 1000);
  EXPECT_EQ(node_at(node(3, 0, 0)).x, 1000);
  EXPECT_EQ(g_model.rcnt.len_x, 1000);
  EXPECT_EQ(aseg_name(7, 0, 0), "");
  EXPECT_EQ(g_model.rcnt.height, 0);
  EXPECT_EQ(aseg_name(0, 0, 2), "RF");
  EXPECT_EQ(aseg_name(0, 0, 0), "");
}

TEST_F(Builder, ABuildingThatDoesNotFitIsRefusedWithItsReason) {
  building b;
  b.wall(y_edge(1, 1, 0));  // node (1, 1) has no Y edge upward in a 1 x 1 building
  EXPECT_EQ(make_project(b, 1), "member 0: not an inner edge");
  building c;
  c.floor(panel(0, 0, 0), panel(1, 0, 0));
  EXPECT_EQ(make_project(c, 1), "member 0: not a region of inner panels");
}

TEST_F(Builder, PathsOfTheInstalledDataAndTheFatalPrompt) {
  std::strcpy(wfc_env.drive, "C:");
  std::strcpy(wfc_env.folder, "KOBU");
  EXPECT_STREQ(scr_path("moku.bmp"), "C:\\KOBU\\scr\\moku.bmp");
  EXPECT_STREQ(wsr_path("WKHAN"), "C:\\KOBU\\wsr\\WKHAN.ws");
  EXPECT_STREQ(wvr_path("a.wv"), "C:\\KOBU\\wvr\\a.wv");
  const char* first = scr_path("a.bmp");
  scr_path("b.bmp");
  EXPECT_STREQ(first, "C:\\KOBU\\scr\\b.bmp");  // one buffer per builder
  for (const char* bad : {"..", "..\\x.bmp", "a/b", "C:x", ""}) EXPECT_STREQ(scr_path(bad), "") << bad;
  EXPECT_STREQ(wvr_path(std::string(300, 'a').c_str()), "");
  script("answer cancel\n");
  EXPECT_EQ(error_abort("idseg malloc error"), 0);
  EXPECT_EQ(g_shell.edit_state, 0);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("idseg malloc error"), std::string::npos);
}

TEST_F(Builder, ThePromptLineSitsInTheTextRowNearTheLowerLeftCorner) {
  win_double::reset();
  gr_term();
  gr_init();
  plat_surface& s = win_double::open(0, 616, 528);
  gr_color(5);
  EXPECT_EQ(view_prompt("PICK"), 0);
  // The text cell of the drawing point (16, 32): column 2, row (528 - 32) / 16 = 31.
  const int top = 31 * 16;
  int inside = 0, outside = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const bool black = (s.px[static_cast<size_t>(y * s.width + x)] & 0xFFFFFF) == 0;
      const bool in = y >= top && y < top + 16 && x >= 16 && x < 16 + 4 * 8;
      (in ? inside : outside) += black;
    }
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
  win_double::reset();
}

}  // namespace

// A new project made with the master set keeps the set's beam reinforcement as it was copied
// in: the new project's version steps leave bar counts of the current form alone (m1's
// FG3-D19, record 5, holds 3 bars in the first rows top and bottom at all three positions).
TEST_F(Builder, ANewProjectKeepsItsMasterSetsBeamBars) {
  building b;
  b.masters = true;
  ASSERT_EQ(make_project(b, 1), "");
  const std::string copied = dat("MLGIR");
  const std::string set = file("C:\\KOBU\\zmast\\m1\\MLGIR.DAT");
  ASSERT_EQ(set.size(), 40u + 5 * 72);
  EXPECT_TRUE(copied == set);
  ASSERT_EQ(copied.size(), set.size());
  const std::string fg = copied.substr(40 + 4 * 72, 72);
  EXPECT_EQ(fg.substr(0, 7), "FG3-D19");
  for (int pos = 0; pos < 3; ++pos) {
    EXPECT_EQ(i16(fg, 36 + 8 * static_cast<size_t>(pos)), 3) << pos;      // top, first row
    EXPECT_EQ(i16(fg, 36 + 8 * static_cast<size_t>(pos) + 4), 3) << pos;  // bottom, first row
  }
}
