// Face alignment, the distance and area measures, and the floor-division display.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/recfile/records/elm.h"
#include "input/forms/forms.h"
#include "platform/plat_path.h"
#include "tests/input/attr/attr_fixture.h"

namespace {

using kobu_test::node;
using kobu_test::x_edge;
using kobu_test::y_edge;

class Measure : public Attr {
 protected:
  // Screen point of node (i, j) of the shown level.
  std::string at(int i, int j) { return std::to_string(20 + 100 * i) + " " + std::to_string(20 + 100 * j); }
};

TEST_F(Measure, FaceDistanceStoresTheCentreLineOfTheWalls) {
  load(frame());
  g_app.view.level = 2;
  subkind_set(0);
  // The bottom line (Y line 1) on level 2: the 90 mm walls have a half width of 45.
  struct tcase {
    const char* typed;
    int32_t stored;
  } cases[] = {{"120", 75}, {"-120", -75}, {"+120", 75}};
  for (const tcase& t : cases) {
    script(std::string("type ") + t.typed + "\nkey Enter\n");
    face_align_press(1, 70, 20);
    EXPECT_EQ(ws(x_edge(0, 0, 2)).slot[WS_WALL_OFFSET], t.stored) << t.typed;
    EXPECT_EQ(ws(x_edge(1, 0, 2)).slot[WS_WALL_OFFSET], t.stored) << t.typed;
    EXPECT_TRUE(id(x_edge(1, 0, 2)).flags & EDGE_WALL_OFFSET);
  }
  // Only the selected level changed; Esc cancels.
  EXPECT_EQ(ws(x_edge(0, 0, 1)).slot[WS_WALL_OFFSET], 0);
  script("type 300\nkey Esc\n");
  face_align_press(1, 70, 20);
  EXPECT_EQ(ws(x_edge(0, 0, 2)).slot[WS_WALL_OFFSET], 75);
  drawn().clear();
  face_align_overlay();
  EXPECT_EQ(texts(), (std::vector<std::string>{sj("面合わせデータ(mm)"), "75", "75"}));
  // The right button and Yes clear the whole line, also an edge whose wall was taken away.
  id(x_edge(1, 0, 2)).flags &= ~EDGE_WALL;
  script("answer yes\n");
  face_align_press(0, 70, 20);
  EXPECT_EQ(ws(x_edge(1, 0, 2)).slot[WS_WALL_OFFSET], 0);
  EXPECT_FALSE(id(x_edge(1, 0, 2)).flags & EDGE_WALL_OFFSET);
  EXPECT_EQ(ws(x_edge(0, 0, 2)).slot[WS_WALL_OFFSET], 0);
}

TEST_F(Measure, BeamFacesUseTheHalfBeamWidth) {
  load(frame());
  g_app.view.level = 1;
  level_list_build();
  ASSERT_TRUE(level_list_selected(1));
  const int16_t e[3] = {2, 1, 1};
  face_align_apply(1, 1, e, 200, 0);
  EXPECT_EQ(ws(x_edge(0, 0, 1)).slot[WS_BEAM_OFFSET], 140);  // 200 - 120 / 2
  EXPECT_EQ(ws(x_edge(1, 0, 1)).slot[WS_BEAM_OFFSET], 0);    // no beam there
}

TEST_F(Measure, DistanceMessageAndAngleOfTwoNodes) {
  load(frame());
  const int32_t a[3] = {0, 0, 0}, b[3] = {3000, 4000, 0};
  EXPECT_EQ(distance_text(a, b),
            "\x82\x51\x93\x5F\x8A\xD4\x82\xCC\x8B\x97\x97\xA3\x82\xCD\x35\x30\x30\x30\x2E\x30\x6D\x6D"
            "\x82\xC5\x82\xB7\x0A\x8A\x70\x93\x78\x82\xCD\x35\x33\x2E\x31\x33\x93\x78");
  // Free mode (right button) in the plan: two screen points 100 pixels apart, 1000 mm.
  g_app.view.level = 2;
  script("move 0 120 20\nrelease right 0 120 20\nanswer ok\n");
  distance_measure(0, 20, 20);
  ASSERT_FALSE(boxes().empty());
  EXPECT_NE(boxes().back().find("２点間の距離は1000.0mmです\n角度は0.00度"), std::string::npos)
      << boxes().back();
  // Two nodes one above the other in the X-direction axis view: 2700 mm at 90 degrees.
  g_app.view.yline = 1;
  plain(1);
  // Node (1000, 0, 0) mm at (120, 20), the node above it at 2700 mm at (120, 290).
  script("move 0 120 290\nrelease left 0 120 290\nanswer ok\n");
  distance_measure(1, 120, 20);
  ASSERT_FALSE(boxes().empty());
  EXPECT_NE(boxes().back().find("２点間の距離は2700.0mmです\n角度は90.00度"), std::string::npos)
      << boxes().back();
}

TEST_F(Measure, TheAreaOfAOneMetreSquareAndTheTwelfthPointClosesIt) {
  load(frame());
  const double xs[4] = {0, 1, 1, 0}, ys[4] = {0, 0, 1, 1};
  EXPECT_EQ(area_text(4, xs, ys), "\x96\xCA\x90\xCF\x82\xCD\x31\x2E\x30\x30\x30\x6D\x32\x82\xC5\x82\xB7");
  // Four nodes picked, a double click on the fourth (its press is the fourth point): 1 m2;
  // a double click with two points does nothing; a press in the menu ends the loop.
  script("click left 0 " + at(0, 0) + "\nclick left 0 " + at(1, 0) + "\nclick left 0 " + at(1, 1) +
         "\ndblclick left 0 " + at(0, 1) + "\nanswer ok\n" + "click left 0 " + at(0, 0) +
         "\ndblclick left 0 " + at(1, 0) + "\npress left 3 10 10\n");
  area_measure();
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes().back().find("面積は1.000m2です"), std::string::npos) << boxes().back();
  EXPECT_TRUE(g_app.replay);
  EXPECT_EQ(g_app.loop_event.slot, 3);
  // Twelve presses close the polygon without a double click (here back and forth along one
  // side: area 0).
  std::string s;
  for (int i = 0; i < 12; ++i) s += "click left 0 " + at(i % 2, 0) + "\n";
  script(s + "answer ok\nclick right 3 10 10\n");
  area_measure();
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_NE(boxes().back().find("面積は0.000m2です"), std::string::npos);
}

TEST_F(Measure, FloorAreasWithinTenMillimetresOfTheShownLevelAreDrawn) {
  load(frame());
  g_app.view.level = 1;
  int32_t lo = 0, hi = 0;
  ASSERT_TRUE(slc_band(&lo, &hi));
  EXPECT_EQ(lo, 2700);
  EXPECT_EQ(hi, 2700);
  auto area = [](int32_t z) {
    slc_rec r{};
    r.kind = 1;
    r.n = 4;
    const int32_t c[4][2] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    for (int k = 0; k < 4; ++k) r.pt[k][0] = c[k][0], r.pt[k][1] = c[k][1], r.pt[k][2] = z;
    return r;
  };
  const slc_rec near = area(hi + 10), far = area(hi + 11), below = area(lo - 10);
  EXPECT_TRUE(slc_shown(near.n, near.pt, lo, hi));
  EXPECT_FALSE(slc_shown(far.n, far.pt, lo, hi));
  EXPECT_TRUE(slc_shown(below.n, below.pt, lo, hi));
  // Drawn: the 10 mm record is filled in colour 2, the 11 mm one is not drawn at all.
  slc_rec other = far;
  for (auto& p : other.pt) p[0] += 1000;
  ASSERT_GE(wfc_writ(WF_SLC, 0, 1, &near), 0);
  ASSERT_GE(wfc_writ(WF_SLC, 1, 1, &other), 0);
  const uint32_t filled = colour(2);
  win_select(0);
  gr_color(0);
  gr_fill_rect(0, 0, win_slots[0].width, win_slots[0].height);
  const uint32_t blank = px(5, 5);
  slc_show(0);
  EXPECT_EQ(px(70, 70), filled);
  EXPECT_EQ(px(170, 70), blank);
}

}  // namespace

// ---- Member transfer ---------------------------------------------------------------------------
namespace {

class Transfer : public Attr {
 protected:
  // The installed small-beam form, as the installation holds it (CP932).
  void form_open() {
    std::ifstream in(KOBU_INSTALLED_FORMS "/wvr/bml.wv", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    ASSERT_FALSE(s.str().empty());
    plat_mkdir("C:\\KOBU\\wvr");
    put("C:\\KOBU\\wvr\\bml.wv", plat_utf8_to_cp932(s.str()));
    ASSERT_EQ(wv_form("bml.wv"), 0);
  }
};

TEST_F(Transfer, SmallBeamsAreReadFromTheRegionsOriginPanel) {
  kobu_test::building b = frame();
  b.floor(kobu_test::panel(0, 0, 2), kobu_test::panel(1, 0, 2));
  load(b);
  g_app.view.level = 2;
  form_open();
  sseg_rec& o = ss(kobu_test::panel(0, 0, 2));
  o.beams = 2;
  o.layout = 0x0251;
  const int16_t glist[5] = {3, 0, 4, 0, 0}, pitch[5] = {455, 910, 0, 0, 0};
  std::memcpy(o.beam_glist, glist, sizeof glist);
  std::memcpy(o.pitch, pitch, sizeof pitch);
  id(kobu_test::panel(1, 0, 2)).flags |= PANEL_SMALL_BEAMS;
  menu_st().pick = pick_setup_rec{};
  menu_st().pick.attr_kind = 4;
  menu_st().pick.cursor_kind = 8;
  menu_st().pick.set_flags = PANEL_SMALL_BEAMS;
  ASSERT_EQ(wv_value_set(5, 7), 0);
  // A panel without small beams transfers nothing.
  const int32_t before = wv_value(0);
  cell_range none{{2, 2, 1}, {2, 2, 1}};
  param_pickup(&none);
  EXPECT_EQ(wv_value(0), before);
  cell_range c{{4, 2, 2}, {4, 2, 2}};
  param_pickup(&c);
  const int32_t want[15] = {2, 0x10, 1, 0x40, 2, 7, 3, 0, 0, 455, 910, 0, 0, 0, 2};
  for (int k = 0; k < 15; ++k) EXPECT_EQ(wv_value(k), want[k]) << "item " << k;
}

}  // namespace
