// The model views and painters on the headless surfaces: fitting and zoom factors, the arrow
// keys, the drawing settings DRAW, the size caches, the painters' geometry against hand
// calculations, bad model records, and snapshots of a fixture building in every view.
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "common/model/model.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/project.h"
#include "common/window/draw.h"
#include "common/window/win_slot.h"
#include "common/window/win_surface.h"
#include "input/app/app.h"
#include "input/views/views.h"
#include "toolkit/plat_window.h"
#include "tests/input/shell/shell_fixture.h"
#include "tests/support/building.h"
#include "tests/support/snapshot.h"
#include "tests/input/views/views_fixture.h"

namespace {

using kobu_test::building;
using kobu_test::x_edge;
using views_fixture::fixture;
using views_fixture::wall_of;
using views_fixture::window_of;

lattice_pt L(int x, int y, int z) {
  return {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
}

class Views : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    gr_init();
    views_bind();
  }
  // Project 1 from the building, loaded, the windows open, the plan fitted.
  void load(const building& b) {
    ASSERT_EQ(kobu_test::make_project(b, 1), "");
    app_bind_hooks();
    ASSERT_EQ(project_load(), LOAD_OK);
    view_project_loaded();
    window_layout_open();
    view_fit();
  }
  plat_surface& surface(int slot = 0) { return *plat_window_surface(win_slots[slot].window); }
  // Pixel at drawing point (x, y upward) of slot 0.
  uint32_t px(int x, int y) {
    const plat_surface& s = surface();
    return s.px[static_cast<size_t>(s.height - 1 - y) * s.width + x] & 0xFFFFFF;
  }
  void fill(int color) {
    win_select(0);
    gr_color(color);
    gr_fill_rect(0, 0, win_slots[0].width, win_slots[0].height);
  }
  // A plain plan mapping: drawing point = model mm x scale + offset.
  void plain_plan(double scale, int16_t ox, int16_t oy, uint8_t kind = 0) {
    prj_set3d(0);
    prj_view.kind = kind;
    g_app.view.kind = kind;
    prj_view.scale = scale;
    prj_view.off_x = ox;
    prj_view.off_y = oy;
    win_select(0);
  }
  // Some pixel of row y from x0 to x1 in the palette colour.
  bool row_has(int y, int x0, int x1, int color) {
    for (int x = x0; x <= x1; ++x)
      if (px(x, y) == (gr_pixel(color) & 0xFFFFFF)) return true;
    return false;
  }
  size_t count_color(int color) {
    const uint32_t c = gr_pixel(color);
    size_t n = 0;
    for (uint32_t p : surface().px) n += (p & 0xFFFFFF) == c;
    return n;
  }
};

// ---- Fit, zoom, keys ----------------------------------------------------------------------
TEST_F(Views, ZoomDistanceFactorFromTheWindowSide) {
  const struct {
    int h;
    double f;
  } cases[] = {{400, 0.003}, {500, 0.003}, {750, 0.00225}, {1000, 0.0015}, {1200, 0.0015}};
  for (const auto& c : cases) EXPECT_NEAR(view_zoom_factor_for(c.h), c.f, 1e-12) << c.h;
}

TEST_F(Views, FitPutsThePlanInsideTheWindowAndSetsTheTopLevel) {
  load(fixture());
  EXPECT_EQ(g_app.view.level, 2);
  // The building's corners project inside the 616 x 528 window; its far corner is the
  // extreme one along the limiting direction.
  int16_t a[2], b[2];
  const int32_t p0[3] = {0, 0, 5700}, p1[3] = {4550, 3640, 5700};
  ASSERT_EQ(prj_point(p0, a), 0);
  ASSERT_EQ(prj_point(p1, b), 0);
  EXPECT_GE(a[0], 0);
  EXPECT_GE(a[1], 0);
  EXPECT_LE(b[0], 616);
  EXPECT_LE(b[1], 528);
  EXPECT_GT(b[0] - a[0], 300);
  EXPECT_EQ(g_view.box_dx, 4550);
  EXPECT_EQ(g_view.box_dy, 3640);
}

TEST_F(Views, ArrowKeysMoveTheOrigin) {
  load(fixture());
  const struct {
    int key;
    bool zoom;
    int dx, dy;
  } cases[] = {{240, false, 5, 0}, {241, false, -5, 0}, {242, false, 0, -5},
               {243, false, 0, 5}, {242, true, 0, -50}, {240, true, 50, 0}};
  for (const auto& c : cases) {
    g_app.zoom_mode = c.zoom;
    const int16_t x = prj_view.off_x, y = prj_view.off_y;
    view_rotate_key(c.key);
    EXPECT_EQ(prj_view.off_x - x, c.dx) << c.key << " " << c.zoom;
    EXPECT_EQ(prj_view.off_y - y, c.dy) << c.key << " " << c.zoom;
  }
}

TEST_F(Views, ClickZoomAfterTheFitKeepsTheScaleAndWheelZoomsInAndOut) {
  load(fixture());
  const double s0 = prj_view.scale;
  const int16_t centre[2] = {308, 264};
  view_zoom_rect(centre, centre);
  EXPECT_NEAR(prj_view.scale, s0, s0 * 0.02);
  view_zoom_at(308, 264, 0);  // away from the user: in
  const double s_in = prj_view.scale;
  EXPECT_GT(s_in, s0 * 1.2);
  view_zoom_at(308, 264, 1);  // towards: out
  EXPECT_LT(prj_view.scale, s_in / 1.2);
}

TEST_F(Views, RangeOfEachViewKindWithAndWithoutNeighbours) {
  load(fixture());  // lattice 9 x 7 x 3
  struct {
    uint8_t kind;
    int16_t level, xline, yline, neighbor;
    lattice_pt lo, hi;
  } cases[] = {
      {0, 2, 1, 1, 0, L(1, 1, 2), L(7, 5, 2)},
      {0, 1, 1, 1, 1, L(1, 1, 1), L(7, 5, 2)},
      {0, 2, 1, 1, 1, L(1, 1, 2), L(7, 5, 2)},
      {1, 0, 1, 3, 1, L(1, 2, 0), L(7, 4, 2)},
      {1, 0, 1, 1, 1, L(1, 1, 0), L(7, 2, 2)},
      {2, 0, 7, 1, 1, L(6, 1, 0), L(8, 5, 2)},
  };
  for (const auto& c : cases) {
    g_app.view.kind = c.kind;
    g_app.view.level = c.level;
    g_app.view.xline = c.xline;
    g_app.view.yline = c.yline;
    g_view.neighbor = c.neighbor;
    lattice_pt lo, hi;
    view_range_get(&lo, &hi);
    EXPECT_TRUE(lo.x == c.lo.x && lo.y == c.lo.y && lo.z == c.lo.z && hi.x == c.hi.x &&
                hi.y == c.hi.y && hi.z == c.hi.z)
        << int(c.kind) << ": " << lo.x << lo.y << lo.z << "-" << hi.x << hi.y << hi.z;
  }
}

TEST_F(Views, NeighbourRangeInThePlanAddsOnlyTheWallsOfTheLevelAbove) {
  load(fixture());
  // Level 1 without its own walls and girders: what is drawn of them comes from level 2.
  const rcnt_rec& r = g_model.rcnt;
  for (int y = 0; y < r.ny2; ++y)
    for (int x = 0; x < r.nx2; ++x) g_model.at(x, y, 1).flags &= ~(EDGE_WALL | EDGE_BEAM | EDGE_OPENING);
  g_app.view.level = 1;
  view_redraw();
  EXPECT_EQ(count_color(1), 0u);
  neighbor_toggle();
  view_redraw();
  EXPECT_GT(count_color(1), 100u);  // the walls of level 2
  EXPECT_EQ(count_color(11), 0u);   // but not its girders
}

TEST_F(Views, GridLineNamesNearTheLeftEdgeArePinned) {
  load(fixture());
  draw_rec_save(1);  // grid lines only
  view_fit();
  // Count of grid-line colour in the text box right of x0 above the line Y1 (at y 200).
  auto name_pixels = [&](int x0) {
    size_t n = 0;
    for (int y = 202; y <= 214; ++y)
      for (int x = x0 + 3; x <= x0 + 15; ++x) n += px(x, y) == (gr_pixel(21) & 0xFFFFFF);
    return n;
  };
  plain_plan(0.1, 10, 200);  // the first node 10 pixels from the left edge: name at x = 8
  view_redraw();
  EXPECT_GT(name_pixels(8), 5u);
  plain_plan(0.1, 100, 200);  // 100 pixels: name 32 pixels left of the node
  view_redraw();
  EXPECT_GT(name_pixels(68), 5u);
  EXPECT_EQ(name_pixels(8), 0u);
}

TEST_F(Views, NodePointOfTheShownLevelOrLine) {
  load(fixture());
  auto expect_at = [&](int ix, int iy, int x, int y, int z) {
    int16_t px_[2] = {0, 0}, s[2];
    ASSERT_EQ(view_node_point(ix, iy, &px_[0], &px_[1]), 0) << ix << " " << iy;
    const pseg_rec& p = g_model.pseg[g_model.at(x, y, z).index];
    const int32_t m[3] = {p.x, p.y, p.z};
    prj_point(m, s);
    EXPECT_EQ(px_[0], s[0]);
    EXPECT_EQ(px_[1], s[1]);
  };
  expect_at(3, 5, 3, 5, 2);  // plan of level 2
  g_app.view.kind = 1;
  g_app.view.yline = 3;
  view_fit();
  expect_at(7, 1, 7, 3, 1);  // X-direction axis view: along the line, level 1
  int16_t x, y;
  EXPECT_EQ(view_node_point(99, 1, &x, &y), -1);
  EXPECT_EQ(view_node_point(2, 1, &x, &y), -1);  // an edge, not a node
}

// ---- Drawing settings ------------------------------------------------------------------
TEST_F(Views, NewProjectDrawsEverythingInTheDefaultColours) {
  load(fixture());
  EXPECT_EQ(wfc_rcnt(WF_DRAW), 0);
  EXPECT_EQ(draw_flags_get(), -1);
  for (int i = 0; i < DRAW_COLOR_ROLES; ++i) EXPECT_EQ(draw_colors_ptr()[i], DRAW_DEFAULT_COLORS[i]);
  view_redraw();
  EXPECT_GT(count_color(1), 100u);   // walls
  EXPECT_GT(count_color(11), 50u);   // girders
  EXPECT_GT(count_color(14), 20u);   // openings
  EXPECT_GT(count_color(21), 100u);  // grid lines
  EXPECT_EQ(px(2, 2), gr_pixel(0) & 0xFFFFFF);  // background colour 0
}

TEST_F(Views, DialogsStoreTheSettingsAlsoWhenCancelled) {
  load(fixture());
  script("dlg_press 111 2\n");
  draw_setting_open();
  ASSERT_EQ(wfc_rcnt(WF_DRAW), 1);
  draw_rec d{};
  wfc_read(WF_DRAW, 0, 1, &d, sizeof d);
  EXPECT_EQ(d.flags, -1);
  EXPECT_EQ(d.color[0], 1);
  EXPECT_EQ(d.color[13], 0);
  // OK without the walls: stored, and the next fit reads them back.
  script("dlg_tick 111 1017 off\ndlg_press 111 1\n");
  draw_setting_open();
  view_fit();
  EXPECT_EQ(draw_flags_get() & 0x2, 0);
  fill(5);
  view_redraw();
  EXPECT_EQ(count_color(1), 0u);
  // Cancelled colour dialog: written again with the same values.
  script("dlg_tick 112 3013\ndlg_tick 112 2007\ndlg_key 112 esc\n");
  draw_color_open();
  wfc_read(WF_DRAW, 0, 1, &d, sizeof d);
  EXPECT_EQ(d.color[13], 0);
  EXPECT_EQ(d.flags & 0x3ff, 0x3fd);
}

TEST_F(Views, NoDrawingFlagsLeaveOnlyTheBackground) {
  load(fixture());
  draw_rec_save(0);
  view_fit();
  view_redraw();
  const uint32_t bg = gr_pixel(0) & 0xFFFFFF;
  size_t other = 0;
  for (uint32_t p : surface().px) other += (p & 0xFFFFFF) != bg;
  EXPECT_EQ(other, 0u);
}

TEST_F(Views, LabelFontFollowsTheScale) {
  const struct {
    double scale;
    int w;
  } cases[] = {{0.0001, 1}, {0.004, 1}, {0.012, 3}, {0.02, 5}, {0.5, 7}};
  for (const auto& c : cases) {
    prj_view.scale = c.scale;
    label_font_set();
    int16_t w, h;
    gr_font_size_get(&w, &h);
    EXPECT_EQ(w, c.w) << c.scale;
    EXPECT_EQ(h, 2 * c.w) << c.scale;
  }
}

// ---- Size caches -------------------------------------------------------------------------
TEST_F(Views, WallHalfThicknessFromTheWallList) {
  building b = fixture();
  b.list(WF_WLIST, wall_of("W151", 151.0f)).list(WF_WLIST, wall_of("W150", 150.0f));
  wlist_rec clt = kobu_test::named_record<wlist_rec>("CLT");
  clt.clt = 1;
  clt.stud_grade = 1;  // CLT record 1: none in this project
  b.list(WF_WLIST, clt);
  b.list(WF_WLIST, wlist_rec{});  // entry 6: not in use
  const struct {
    int entry;
    int32_t half;
  } cases[] = {{3, 76}, {4, 75}, {5, 1}, {6, 1}, {0, 1}, {999, 1}};
  b.wall(x_edge(1, 2, 1), 3);
  load(b);
  for (const auto& c : cases) {
    draw_cache_clear();
    g_model.wseg[g_model.at(4, 5, 1).index].slot[WS_WALL] = c.entry;
    EXPECT_EQ(wall_half_width(L(4, 5, 1), nullptr), c.half) << c.entry;
  }
}

TEST_F(Views, BeamSizesAndTheirPlaceholder) {
  building b = fixture();
  b.list(WF_GLIST, glist_rec{});  // entry 2: not in use
  load(b);
  const lattice_pt e = L(2, 3, 1);  // girder x_edge(0, 1, 1)
  int16_t a, d, k;
  EXPECT_EQ(beam_size_get(e, &a, &d, &k), 0);
  EXPECT_EQ(a, 60);
  EXPECT_EQ(d, 300);
  EXPECT_EQ(beam_size_get(e, &a, &d, &k), 1);  // the second time from the cache
  for (int32_t entry : {2, 0, -3, 30000}) {
    draw_cache_clear();
    g_model.wseg[g_model.at(2, 3, 1).index].slot[WS_BEAM] = entry;
    beam_size_get(e, &a, &d, &k);
    EXPECT_EQ(a, 1) << entry;
    EXPECT_EQ(d, 1) << entry;
  }
}

TEST_F(Views, OpeningCacheGivesTheRightRecordWhenFull) {
  building b = fixture();
  for (int i = 2; i <= 40; ++i) b.list(WF_KLIST2X4, window_of(0, 0, static_cast<int16_t>(100 + i), 500));
  load(b);
  const lattice_pt e = L(2, 1, 1);
  int32_t& entry = g_model.wseg[g_model.at(2, 1, 1).index].slot[WS_OPENING];
  for (int round = 0; round < 3; ++round)
    for (int i = 2; i <= 40; ++i) {
      entry = (i * 7 + round) % 39 + 2;
      klist2x4_rec r;
      opening_rec_get(e, &r);
      EXPECT_EQ(r.opening[0].width, 100 + entry) << entry;
    }
  entry = 41;  // past the list: no openings
  klist2x4_rec r;
  opening_rec_get(e, &r);
  EXPECT_EQ(r.name[0], 0);
}

TEST_F(Views, WallTiltWithinOneDegreeCountsAsUpright) {
  load(fixture());
  // x_edge(0, 0, 2): S = (0, 0) at level 1, U = its node at level 2, E = (1820, 0) at level 1.
  pseg_rec& u = g_model.pseg[g_model.at(1, 1, 2).index];
  pseg_rec& e = g_model.pseg[g_model.at(3, 1, 1).index];
  const struct {
    int32_t uy, ey;
    double lean, askew;
  } cases[] = {
      {48, 0, 0, 0},  // 0.98 degrees
      {50, 0, std::atan2(50.0, 2800.0) * 57.29577951308232, 0},
      {0, 31, 0, 0},  // 0.98 degrees askew
      {0, 40, 0, std::atan2(1820.0, 40.0) * 57.29577951308232 - 90},
  };
  for (const auto& c : cases) {
    u.y = c.uy;
    e.y = c.ey;
    double a[3];
    wall_tilt_angles(L(2, 1, 2), 1, a);
    EXPECT_NEAR(a[0], c.lean, 1e-9) << c.uy << " " << c.ey;
    EXPECT_EQ(a[1], 0);
    EXPECT_NEAR(a[2], c.askew, 1e-9) << c.uy << " " << c.ey;
  }
}

// ---- Painters against hand calculations ------------------------------------------------
TEST_F(Views, SlopedBeamHangsDeeperInTheAxisView) {
  load(fixture());
  // Girder x_edge(0, 1, 1) from (0, 1820) to (1820, 1820); its end node raised by 1820 mm.
  g_model.pseg[g_model.at(3, 3, 1).index].z += 1820;
  plain_plan(1.0, 0, 0, 1);
  beam_draw(1, L(2, 3, 1));
  const int16_t* p = prj_seg_points();
  // Vertical extent of the band at the start x (x = 0): depth / cos 45 degrees, truncated.
  int lo = 1 << 20, hi = -(1 << 20);
  for (int i = 0; i < prj_seg_count(); ++i)
    if (p[2 * i] == 0) lo = std::min<int>(lo, p[2 * i + 1]), hi = std::max<int>(hi, p[2 * i + 1]);
  EXPECT_EQ(hi - lo, static_cast<int>(300 / std::cos(std::atan(1.0))));
  EXPECT_EQ(hi - lo, 424);
  // Level in the same view: the plain depth.
  g_model.pseg[g_model.at(3, 3, 1).index].z -= 1820;
  beam_draw(1, L(2, 3, 1));
  lo = 1 << 20, hi = -(1 << 20);
  for (int i = 0; i < prj_seg_count(); ++i)
    if (p[2 * i] == 0) lo = std::min<int>(lo, p[2 * i + 1]), hi = std::max<int>(hi, p[2 * i + 1]);
  EXPECT_EQ(hi - lo, 300);
}

TEST_F(Views, CantileverFloorIsThreeLinesOrOneBetweenBeamTips) {
  load(fixture());
  // Edge x_edge(0, 0, 1): (0, 0)-(1820, 0) at level 1; cantilever floor on side 0 (+Y), 910 deep.
  const lattice_pt e = L(2, 1, 1);
  g_model.at(2, 1, 1).flags |= EDGE_CANT_FLOOR;
  cant_floor_blk& f = g_model.wseg[g_model.at(2, 1, 1).index].cant[0];
  f.side = 0;
  f.slist = 1;
  f.start = 0;
  f.length = 1820;
  f.depth = 910;
  const int c = DRAW_DEFAULT_COLORS[7];
  auto drawn = [&](int x, int y) { return px(x, y) == (gr_pixel(c) & 0xFFFFFF); };
  fill(0);
  plain_plan(0.1, 50, 50);
  cant_floor_draw(1, e);
  EXPECT_TRUE(drawn(50, 95));    // start side
  EXPECT_TRUE(drawn(232, 95));   // end side
  EXPECT_TRUE(drawn(140, 141));  // outer line at y = 91 pixels
  EXPECT_FALSE(drawn(140, 50));  // the edge itself is not drawn
  // Cantilever beams 0 at both nodes reaching (0, 910): one outer line between their tips.
  for (int x : {1, 3}) {
    g_model.at(x, 1, 1).flags |= NODE_CANT_BEAM;
    cant_beam_blk& cb = g_model.pseg[g_model.at(x, 1, 1).index].cant[0];
    cb.glist = 1;
    cb.tip_dx = 0;
    cb.tip_dy = 910;
  }
  fill(0);
  cant_floor_draw(1, e);
  EXPECT_FALSE(drawn(50, 95));
  EXPECT_FALSE(drawn(232, 95));
  EXPECT_TRUE(drawn(140, 141));
}

TEST_F(Views, SpecialLoadCircleAtTheStartAndLineOverItsSpans) {
  load(fixture());
  // Edge x_edge(0, 1, 1) from (0, 1820); load 0 with n further spans.
  g_model.at(2, 3, 1).flags |= EDGE_LOAD0;
  int32_t& slot = g_model.wseg[g_model.at(2, 3, 1).index].slot[WS_LOAD0];
  const int c = DRAW_DEFAULT_COLORS[9];
  auto drawn = [&](int x, int y) { return px(x, y) == (gr_pixel(c) & 0xFFFFFF); };
  plain_plan(0.1, 50, 50);
  const int y = 50 + 182;
  for (int n : {0, 2}) {
    slot = (n << 16) | 1;
    fill(0);
    special_load_draw(1, L(2, 3, 1), 0);
    EXPECT_TRUE(drawn(50 + 25, y)) << n;   // circle of 500 mm: 50 pixels wide
    EXPECT_TRUE(drawn(50 + 150, y)) << n;  // over the edge
    EXPECT_EQ(drawn(50 + 350, y), n == 2) << n;  // two spans further (to x = 4550)
  }
}

TEST_F(Views, WallFlashLeavesThePictureAsItWas) {
  load(fixture());
  view_redraw();
  const auto before = surface().px;
  wall_flash(1, L(2, 1, 1));
  EXPECT_EQ(surface().px, before);
}

TEST_F(Views, EraseModeTakesAMemberAway) {
  load(fixture());
  fill(0);
  plain_plan(0.1, 50, 50);
  const auto blank = surface().px;
  wall_draw(1, L(2, 1, 1));
  EXPECT_NE(surface().px, blank);
  wall_draw(0, L(2, 1, 1));
  EXPECT_EQ(surface().px, blank);
}

TEST_F(Views, PileMarkAndFootingOfAnElementItemAtTheMiddle) {
  building b = fixture();
  kslist_rec ks = kobu_test::named_record<kslist_rec>("P1");
  ks.pile_pos = KSLIST_MIDDLE;
  ks.ftftin = 1;
  b.list(WF_KSLIST, ks);
  ftftin_rec f = kobu_test::named_record<ftftin_rec>("F1");
  f.size_x = 0.9f;
  f.size_y = 0.6f;
  f.thick = 0.5f;  // thicker than the 300 mm grade beam
  b.list(WF_FTFTIN, f);
  load(b);
  // Item of the girder x_edge(0, 1, 1): its line from corner 3 (0, 1820) to corner 2 (1820, 1820).
  sqar_item_rec it{};
  const int32_t corners[4][3] = {{0, 1820, 0}, {1820, 1820, 0}, {1820, 1820, 2900}, {0, 1820, 2900}};
  std::memcpy(it.corner, corners, sizeof corners);
  it.kslist = 1;
  it.item = 0;
  fill(0);
  plain_plan(0.1, 50, 50);
  EXPECT_EQ(item_foundation_draw(1, L(2, 3, 1), it), 0);
  // Plan (0.1 px/mm from (50, 50)): the pile circle of 300 mm (30 px) around the middle
  // (141, 232); the footing 900 x 600 mm around it, its top side at y 232 + 30.
  EXPECT_TRUE(row_has(232, 154, 158, 1));
  EXPECT_TRUE(row_has(262, 100, 180, 1));
  EXPECT_FALSE(row_has(268, 100, 180, 1));
  // Elevation: the grade beam from z 2900 down 300 mm; the footing, 500 mm thick, has its
  // bottom at the beam's bottom (y 310) and its top 200 mm above the beam's top (y 360).
  fill(0);
  plain_plan(0.1, 50, 50, 1);
  item_foundation_draw(1, L(2, 3, 1), it);
  EXPECT_TRUE(row_has(360, 100, 180, 1));
  EXPECT_TRUE(row_has(310, 100, 180, 1));
  EXPECT_FALSE(row_has(366, 100, 180, 1));
}

// ---- Bad model records -------------------------------------------------------------------
TEST_F(Views, BadIndexesAndCountsDrawNothingOrThePlaceholder) {
  load(fixture());
  // An edge whose record index lies beyond W_SEG, a panel whose far corner lies outside the
  // lattice, an opening entry with a count of 100, a small-beam count of 99, cells outside.
  g_model.at(4, 1, 1).index = g_model.rcnt.wseg_count + 5;
  sseg_rec& s = g_model.sseg[g_model.at(2, 2, 1).index];
  s.far_x = 30000;
  s.far_y = -4;
  g_model.at(2, 2, 1).flags |= PANEL_SMALL_BEAMS | PANEL_LOWER_DIVIDED;
  s.beams = 99;
  s.lower_slist[0] = 2;
  klist2x4_rec k = window_of(0, 0, 100, 100);
  k.count = 100;
  wfc_writ(WF_KLIST2X4, 0, 1, &k);
  draw_cache_clear();
  g_view.neighbor = 1;
  view_redraw();
  view_3d_draw();
  for (lattice_pt c : {L(-1, 0, 0), L(200, 1, 1), L(2, 1, 50), L(4, 1, 1)}) {
    EXPECT_EQ(wall_draw(1, c), 0);
    EXPECT_EQ(opening_draw(1, c), 0);
    EXPECT_EQ(beam_draw(1, c), 0);
    EXPECT_EQ(cant_floor_draw(1, c), 0);
    EXPECT_EQ(floor_label_draw(1, c), 0);
    EXPECT_EQ(small_beam_draw(1, c), 0);
    EXPECT_EQ(cant_beam_draw(1, c), 0);
  }
  EXPECT_EQ(access_opening_draw(1, L(4, 1, 1)), 0);
  // Scales and origins that put the picture far outside the window draw nothing outside it.
  const auto size = surface().px.size();
  for (double scale : {40.0, 1e-7})
    for (int16_t o : {int16_t{-30000}, int16_t{30000}}) {
      plain_plan(scale, o, o);
      view_redraw();
      view_3d_draw();
    }
  EXPECT_EQ(surface().px.size(), size);
}

// Every model record filled with noise (indexes, flags, coordinates, entries, counts): every
// view, the whole building and the node texts draw without reading or writing out of bounds
// (run under the sanitizers).
TEST_F(Views, NoiseInEveryModelRecordIsDrawnSafely) {
  load(fixture());
  const rcnt_rec& r = g_model.rcnt;
  uint64_t seed = 12345;
  auto noise = [&](void* p, size_t n) {
    auto* b = static_cast<uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      b[i] = static_cast<uint8_t>(seed >> 56);
    }
  };
  size_t painted = 0;
  for (int round = 0; round < 6; ++round) {
    noise(g_model.pseg, sizeof(pseg_rec) * r.pseg_count);
    noise(g_model.wseg, sizeof(wseg_rec) * r.wseg_count);
    noise(g_model.wseg2, sizeof(wseg2_rec) * r.wseg_count);
    noise(g_model.sseg, sizeof(sseg_rec) * r.sseg_count);
    noise(g_model.aseg, sizeof(aseg_rec) * r.aseg_count);
    // Every other round with coordinates of a plausible size, so that the painters draw.
    if (round % 2 == 0) {
      for (int32_t i = 0; i < r.pseg_count; ++i) {
        pseg_rec& p = g_model.pseg[i];
        p.x %= 20000, p.y %= 20000, p.z %= 20000;
      }
      for (int32_t i = 0; i < r.sseg_count; ++i) {
        sseg_rec& p = g_model.sseg[i];
        p.ref_x %= 20000, p.ref_y %= 20000, p.ref_z %= 20000;
      }
    }
    for (int32_t i = 0; i < r.idseg_count; ++i) {
      noise(&g_model.idseg[i].flags, 4);
      if (round >= 4) noise(&g_model.idseg[i].index, 4);
    }
    for (int16_t cmd : {0, 82, 83, 96, 97}) {
      views_command_set(cmd);
      for (uint8_t kind : {0, 1, 2}) {
        g_app.view.kind = kind;
        g_app.view.xline = g_app.view.yline = 3;
        g_app.view.level = 1;
        g_view.neighbor = kind == 1;
        view_fit();
        draw_rec_save(-1);
        view_redraw();
        for (uint32_t p : surface().px) painted += (p & 0xFFFFFF) != 0;
        coord_show();
        node_offset_show();
      }
      perspective_toggle();
      view_fit();
      view_3d_draw();
      view_zoom_at(300, 200, 0);
      perspective_toggle();
    }
  }
  views_command_set(0);
  EXPECT_GT(painted, 10000u);  // the noise was drawn, not only refused
}

TEST_F(Views, AccessOpeningWithoutItsEntryFails) {
  load(fixture());
  g_model.at(2, 3, 1).flags |= EDGE_ACCESS;
  EXPECT_EQ(access_opening_draw(1, L(2, 3, 1)), -1);
  g_model.wseg[g_model.at(2, 3, 1).index].slot[WS_ACCESS] = 7;  // no JINTSU records
  EXPECT_EQ(access_opening_draw(1, L(2, 3, 1)), -1);
}

// ---- Node texts and the monitor ---------------------------------------------------------
TEST_F(Views, NodeOffsetsOnlyForMovedNodes) {
  load(fixture());
  view_redraw();
  auto near_node = [&](int x, int y, int z) {
    const pseg_rec& p = g_model.pseg[g_model.at(x, y, z).index];
    int16_t s[2];
    const int32_t m[3] = {p.x, p.y, p.z};
    prj_point(m, s);
    size_t n = 0;
    const uint32_t c = gr_pixel(19) & 0xFFFFFF;
    for (int dy = -12; dy < 24; ++dy)
      for (int dx = 0; dx < 30; ++dx)
        if (s[0] + dx < 616 && s[1] + dy >= 0 && s[1] + dy < 528) n += px(s[0] + dx, s[1] + dy) == c;
    return n;
  };
  g_model.pseg[g_model.at(5, 3, 2).index].z += 30;  // moved only in z
  node_offset_show();
  EXPECT_EQ(near_node(3, 3, 2), 0u);
  EXPECT_GT(near_node(5, 3, 2), 10u);
  coord_show();
  EXPECT_GT(near_node(3, 3, 2), 10u);
}

TEST_F(Views, ANodeMovedOnlyInZShowsItsThreeOffsetsTwoOfThemZero) {
  load(fixture());
  g_app.view.level = 2;
  plain_plan(0.1, 20, 20);
  pseg_rec& n = g_model.pseg[g_model.at(5, 3, 2).index];
  n.z += 30;
  fill(0);
  node_offset_show();
  const std::vector<uint32_t> shown = surface().px;
  // The same three texts written by hand at the node's point (2730, 1820) mm: (293, 202).
  fill(0);
  gr_font_size(5, 10);
  gr_color(19);
  gr_bkcolor(0);
  gr_text_bk(293, 212, "0");
  gr_text_bk(293, 202, "0");
  gr_text_bk(293, 192, "30");
  gr_font_size(8, 16);
  EXPECT_TRUE(surface().px == shown);  // and nothing at the nodes on their grid lines
  EXPECT_EQ(n.x, 2730);
  EXPECT_EQ(n.y, 1820);
}

TEST_F(Views, MonitorMarksTheShownLineAndClosesOnRelease) {
  load(fixture());
  g_app.view.kind = 1;
  g_app.view.yline = 3;
  static plat_surface seen;
  seen = {};
  win_set_event_cb([](win_event_rec*) {
    if (plat_surface* s = win_slot_surface(6)) seen = *s;
  });
  script("release left 2 40 40\n");
  monitor_draw();
  win_set_event_cb(nullptr);
  EXPECT_EQ(win_slots[6].state, 0);
  ASSERT_EQ(seen.width, 256);
  EXPECT_TRUE(kobu_test::snapshot_check(seen, "tests/input/views/snapshots/monitor_x.png"));
}

// ---- Snapshots of the fixture building --------------------------------------------------
TEST_F(Views, SnapshotsOfTheFixtureInEveryView) {
  load(fixture());
  g_app.view.level = 2;
  view_fit();
  view_redraw();
  EXPECT_TRUE(kobu_test::snapshot_check(surface(), "tests/input/views/snapshots/plan.png"));
  g_app.view.kind = 1;
  g_app.view.yline = 1;
  view_fit();
  view_redraw();
  EXPECT_TRUE(kobu_test::snapshot_check(surface(), "tests/input/views/snapshots/axis_x.png"));
  g_app.view.kind = 2;
  g_app.view.xline = 7;
  view_fit();
  view_redraw();
  EXPECT_TRUE(kobu_test::snapshot_check(surface(), "tests/input/views/snapshots/axis_y.png"));
  // Perspective of the whole building from the plan's fit: seen from above its top level.
  g_app.view.kind = 0;
  perspective_toggle();
  view_fit();
  fill(0);
  view_3d_draw();
  EXPECT_TRUE(kobu_test::snapshot_check(surface(), "tests/input/views/snapshots/perspective.png"));
}

}  // namespace
