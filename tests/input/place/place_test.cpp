// Picking, placement, floor regions and small beams on buildings of the test builder, loaded
// into the input program's model as a project is.
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "common/model/model.h"
#include "common/numerics/projection.h"
#include "common/window/draw.h"
#include "common/window/win_slot.h"
#include "common/recfile/recfile.h"
#include "input/app/app.h"
#include "input/menu/menu.h"
#include "input/place/place.h"
#include "input/views/views.h"
#include "tests/input/shell/shell_fixture.h"
#include "tests/support/building.h"

namespace {

using kobu_test::building;
using kobu_test::node;
using kobu_test::panel;
using kobu_test::x_edge;
using kobu_test::y_edge;

struct C3 {
  int16_t v[3];
};
C3 c3(kobu_test::cell c) {
  return {{static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), static_cast<int16_t>(c.z)}};
}

wlist_rec wall_kind(int16_t kind) {
  wlist_rec w = kobu_test::named_record<wlist_rec>("W");
  w.kind = kind;
  return w;
}
glist_rec beam_kind(int16_t kind) {
  glist_rec g = kobu_test::named_record<glist_rec>("G");
  g.kind = kind;
  return g;
}

// 3 x 2 spans of 1820 / 910 mm, two storeys.
building frame() {
  building b;
  b.above = 2;
  b.xspans = {1820, 910, 1820};
  b.yspans = {1820, 1820};
  b.heights = {2900, 2800};
  b.list(WF_WLIST, wall_kind(1)).list(WF_WLIST, wall_kind(3));
  b.list(WF_GLIST, beam_kind(1)).list(WF_GLIST, beam_kind(6));
  return b;
}
// Outer walls on level z of a building of nx x ny spans.
void outer_walls(building& b, int nx, int ny, int z, int entry = 1) {
  for (int i = 0; i < nx; ++i) b.wall(x_edge(i, 0, z), entry).wall(x_edge(i, ny, z), entry);
  for (int j = 0; j < ny; ++j) b.wall(y_edge(0, j, z), entry).wall(y_edge(nx, j, z), entry);
}

class Place : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    gr_init();
    views_bind();
    place_bind();
  }
  void load(const building& b, int16_t slot = 1) {
    ASSERT_EQ(kobu_test::make_project(b, slot), "");
    app_bind_hooks();
    ASSERT_EQ(project_load(), LOAD_OK);
    view_project_loaded();
    window_layout_open();
    view_fit();
    level_list_build();
  }
  // A plain plan mapping: drawing point = model mm / 10.
  void plain(uint8_t kind = 0) {
    prj_set3d(0);
    prj_view.kind = kind;
    g_app.view.kind = kind;
    prj_view.scale = 0.1;
    prj_view.off_x = 20;
    prj_view.off_y = 20;
    win_select(0);
  }
  idseg_rec& id(kobu_test::cell c) { return g_model.at(c.x, c.y, c.z); }
  wseg_rec& ws(kobu_test::cell c) { return g_model.wseg[id(c).index]; }
  sseg_rec& ss(kobu_test::cell c) { return g_model.sseg[id(c).index]; }
  // A command's pick set-up for edges or panels.
  void setup(int attr, int cursor, int32_t set, int32_t need, int slot, cell_fn_t fn = nullptr) {
    menu_st().pick = pick_setup_rec{};
    menu_st().pick.attr_kind = static_cast<int16_t>(attr);
    menu_st().pick.cursor_kind = static_cast<int16_t>(cursor);
    menu_st().pick.set_flags = set;
    menu_st().pick.need_flags = need;
    menu_st().pick.slot = static_cast<int16_t>(slot);
    menu_st().pick.cell_fn = fn;
    g_app.entry = 1;
  }
  // A click on text row r of the level list (row 2 is the top level in the plan).
  void level_row(int r) {
    win_event_rec ev{};
    ev.x = 3 * 8 + 4;
    ev.y = static_cast<int16_t>(400 - 16 * r - 8);
    level_list_event(&ev);
  }
  // Screen point of node (ix, iy) of the shown view.
  pick_points drag(int ax, int ay, int bx, int by) {
    int16_t p[2], q[2];
    EXPECT_EQ(view_node_point(ax, ay, &p[0], &p[1]), 0);
    EXPECT_EQ(view_node_point(bx, by, &q[0], &q[1]), 0);
    return {p[0], p[1], q[0], q[1]};
  }
};

// ---- Picking -------------------------------------------------------------------------------

TEST_F(Place, ClickIsWithin32PixelsEachWay) {
  const struct {
    int16_t dx, dy;
    int click;
  } cases[] = {{32, 32, 1}, {-32, 32, 1}, {33, 0, 0}, {0, 33, 0}, {0, -33, 0}, {0, 0, 1}};
  for (const auto& c : cases) {
    const pick_points p{100, 100, static_cast<int16_t>(100 + c.dx), static_cast<int16_t>(100 + c.dy)};
    EXPECT_EQ(pick_is_click(&p), c.click) << c.dx << " " << c.dy;
  }
}

TEST_F(Place, NodeTiesGoToTheEarlierNodeAndMergedNodesAreNotPicked) {
  load(frame());
  pick_view v;
  v.level = 1;
  // Halfway between nodes (1, 1) and (3, 1) of the 1820 mm span: the first in order wins.
  const int32_t mid[3] = {910, 0, 0};
  int16_t c[3];
  ASSERT_EQ(pick_node(v, mid, c), 1);
  EXPECT_EQ(c[0], 1);
  EXPECT_EQ(c[1], 1);
  EXPECT_EQ(c[2], 1);
  // Node (1, 1) merged into its neighbour: the neighbour is picked even right on (1, 1).
  id(node(0, 0, 1)).flags |= NODE_MERGED_XP;
  const int32_t at[3] = {0, 0, 0};
  ASSERT_EQ(pick_node(v, at, c), 1);
  EXPECT_EQ(c[0], 3);
  int16_t screen[2];
  plain();
  g_app.view.level = 1;
  const int32_t m[3] = {100, 100, 0};
  prj_point(m, screen);
  ASSERT_EQ(pick_merged_node(screen, c), 1);
  EXPECT_EQ(c[0], 1);
  EXPECT_EQ(c[1], 1);
}

TEST_F(Place, EdgesPanelsAndAxisWallsAreFound) {
  load(frame());
  pick_view v;
  v.level = 2;
  int16_t c[3];
  const int32_t near_y_edge[3] = {1820 + 2730 / 2 - 400, 1900, 0};  // beside X line 2, Y span 1
  ASSERT_EQ(pick_edge(v, near_y_edge, c), 1);
  EXPECT_EQ(c[0], 4);  // the X-direction edge on Y line 2 from X2 to X3: its midpoint is
  EXPECT_EQ(c[1], 3);  // nearer than those of the Y-direction edges on X line 3
  const int32_t inside[3] = {1820 + 455, 1820 + 900, 0};
  ASSERT_EQ(pick_panel(v, inside, c), 1);
  EXPECT_EQ(c[0], 4);
  EXPECT_EQ(c[1], 4);
  EXPECT_EQ(c[2], 2);
  // X-direction axis view on Y line 1: a point in the lowest storey band of the first span
  // is the wall of level 1; one in the upper band the wall of level 2.
  pick_view ax;
  ax.kind = 1;
  ax.yline = 1;
  const int32_t low[3] = {900, 0, 1000}, high[3] = {900, 0, 4000};
  ASSERT_EQ(pick_wall(ax, low, c), 1);
  EXPECT_EQ(c[0], 2);
  EXPECT_EQ(c[1], 1);
  EXPECT_EQ(c[2], 1);
  ASSERT_EQ(pick_wall(ax, high, c), 1);
  EXPECT_EQ(c[2], 2);
  // Panels exist only in the plan.
  EXPECT_EQ(pick_panel(ax, inside, c), 0);
}

// A rectangle dragged in an elevation takes the walls of the storeys and spans whose nodes it
// encloses: the whole line, one storey of one span, or nothing when it holds no wall's nodes.
TEST_F(Place, AWallRangeDraggedInAnElevationTakesTheStoreysItEncloses) {
  load(frame());  // X nodes at 0, 1820, 2730, 4550; node levels at 0, 2900, 5700
  pick_view ax;
  ax.kind = 1;
  ax.yline = 1;
  struct rcase {
    int32_t a[3], b[3];
    int found;
    int16_t lo[3], hi[3];
  } cases[] = {
      {{-100, 0, -100}, {5000, 0, 6000}, 1, {1, 1, 1}, {7, 1, 2}},
      {{3000, 0, 6000}, {1000, 0, 2000}, 1, {3, 1, 2}, {5, 1, 2}},  // dragged the other way
      {{100, 0, 100}, {1700, 0, 2800}, 0, {0, 0, 0}, {0, 0, 0}},
  };
  for (const rcase& c : cases) {
    cell_range r{};
    ASSERT_EQ(pick_wall_range(ax, c.a, c.b, &r), c.found) << c.a[0] << "," << c.a[2];
    if (!c.found) continue;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(r.lo[k], c.lo[k]) << k;
      EXPECT_EQ(r.hi[k], c.hi[k]) << k;
    }
  }
}

TEST_F(Place, DraggedRectangleWithoutANodeFindsNothing) {
  load(frame());
  pick_view v;
  v.level = 1;
  cell_range r{};
  // Wholly beyond the last grid lines, wholly before the first, and between two lines.
  const int32_t beyond[2][3] = {{5000, 4000, 0}, {6000, 5000, 0}};
  const int32_t before[2][3] = {{-900, -900, 0}, {-100, -100, 0}};
  const int32_t between[2][3] = {{100, 100, 0}, {1700, 1700, 0}};
  EXPECT_EQ(pick_node_range(v, beyond[0], beyond[1], &r), 0);
  EXPECT_EQ(pick_node_range(v, before[0], before[1], &r), 0);
  EXPECT_EQ(pick_node_range(v, between[0], between[1], &r), 0);
  // A box round the nodes of X lines 2-3 and Y lines 1-2.
  const int32_t box[2][3] = {{1000, 3000, 0}, {3000, -100, 0}};
  ASSERT_EQ(pick_node_range(v, box[0], box[1], &r), 1);
  EXPECT_EQ(r.lo[0], 3);
  EXPECT_EQ(r.lo[1], 1);
  EXPECT_EQ(r.hi[0], 5);
  EXPECT_EQ(r.hi[1], 3);
  // Through the screen: a panel drag in an axis view never finds anything.
  plain(1);
  pick_points p{0, 0, 300, 300};
  EXPECT_EQ(cell_pick(8, &p, &r), 0);
  p = {40, 40, 40, 40};
  EXPECT_EQ(cell_pick(8, &p, &r), 0);
  EXPECT_EQ(r.lo[0], 1);  // left at its initial 1s
  EXPECT_EQ(r.hi[2], 1);
}

// A drag along a grid line whose pixels round one pixel off the line still finds the line's
// nodes; two pixels off it finds nothing. Plain plan: pixel = 20 + mm / 10, the top line
// (Y3, 3640 mm) on pixel row 384, X1 to X4 from pixel 20 to 566.
TEST_F(Place, ADragAlongALineReachesOnePixelBeyondItsPixels) {
  load(frame());
  plain(0);
  g_app.view.level = 1;
  cell_range r{};
  for (const int16_t y : {384, 383, 385}) {
    SCOPED_TRACE(y);
    pick_points p{20, y, 566, y};
    ASSERT_EQ(cell_pick(2, &p, &r), 2);
    EXPECT_EQ(r.lo[0], 1);
    EXPECT_EQ(r.hi[0], 7);
    EXPECT_EQ(r.lo[1], 5);
    EXPECT_EQ(r.hi[1], 5);
  }
  pick_points p{20, 382, 566, 382};
  EXPECT_EQ(cell_pick(2, &p, &r), 0);
}

TEST_F(Place, ElementItemsAreMarkedOnePerSelectedLevelByAClickAndWhollyInsideByADrag) {
  load(frame());
  level_row(3);  // levels 1 and 2
  const rcnt_rec& r = g_model.rcnt;
  for (int32_t i = 0; i < r.idseg_count; ++i) g_model.idseg[i].element = -1;
  id(x_edge(0, 0, 1)).element = 0;
  id(x_edge(0, 0, 2)).element = 1;
  id(x_edge(2, 0, 2)).element = 2;
  std::vector<sqar_rec> table(3);
  auto item = [&](int rec, int32_t x0, int32_t x1, int32_t z) {
    sqar_rec& t = table[static_cast<size_t>(rec)];
    std::memset(&t, 0, sizeof t);
    t.count = 1;
    const int32_t p[5][3] = {{x0, 0, z}, {x1, 0, z}, {x1, 0, z + 2000}, {x0, 0, z + 2000}, {x0, 0, z}};
    std::memcpy(t.item[0].p, p, sizeof p);
    t.item[0].kind = SQAR_WALL_COLUMN;
  };
  item(0, 0, 1820, 2900);
  item(1, 0, 1820, 5700);
  item(2, 2730, 4550, 5700);
  plain();
  g_app.view.level = 2;
  const int32_t near[3] = {800, 100, 0};
  int16_t s[2];
  prj_point(near, s);
  pick_points p{s[0], s[1], s[0], s[1]};
  ASSERT_EQ(elem_item_pick(&p, table.data(), 3), 1);
  EXPECT_EQ(table[0].item[0].kind, SQAR_WALL_COLUMN | 0x10);
  EXPECT_EQ(table[1].item[0].kind, SQAR_WALL_COLUMN | 0x10);
  EXPECT_EQ(table[2].item[0].kind, SQAR_WALL_COLUMN);
  // A drag round the third item only: the first two lose their mark.
  const int32_t a[3] = {2700, -100, 0}, b[3] = {4600, 100, 0};
  int16_t sa[2], sb[2];
  prj_point(a, sa);
  prj_point(b, sb);
  p = {sa[0], sa[1], sb[0], sb[1]};
  ASSERT_EQ(elem_item_pick(&p, table.data(), 3), 1);
  EXPECT_EQ(table[0].item[0].kind, SQAR_WALL_COLUMN);
  EXPECT_EQ(table[1].item[0].kind, SQAR_WALL_COLUMN);
  EXPECT_EQ(table[2].item[0].kind, SQAR_WALL_COLUMN | 0x10);
}

// ---- Placement -------------------------------------------------------------------------------

TEST_F(Place, WallsOpeningsBeamsAndTheEndColumnRule) {
  load(frame());
  setup(2, 4, EDGE_WALL, 0, WS_WALL);
  const C3 low = c3(x_edge(0, 0, 0)), up = c3(x_edge(0, 0, 1)), up2 = c3(x_edge(1, 0, 1));
  cell_attr_set(1, low.v, 0);
  EXPECT_EQ(id(x_edge(0, 0, 0)).flags, 0u);  // no wall on level 0
  cell_attr_set(1, up.v, 0);
  EXPECT_EQ(id(x_edge(0, 0, 1)).flags, EDGE_WALL);
  EXPECT_EQ(ws(x_edge(0, 0, 1)).slot[WS_WALL], 1);
  EXPECT_EQ(ws(x_edge(0, 0, 1)).slot[WS_END_COLUMNS], 3);  // was empty
  ws(x_edge(0, 0, 1)).slot[WS_END_COLUMNS] = 7;
  // An opening needs a wall; on a wall (flags exactly 1) the end-column setting stays.
  setup(2, 4, EDGE_OPENING, EDGE_WALL, WS_OPENING);
  g_app.entry = 2;
  cell_attr_set(1, up2.v, 0);
  EXPECT_EQ(id(x_edge(1, 0, 1)).flags, 0u);
  cell_attr_set(1, up.v, 0);
  EXPECT_EQ(id(x_edge(0, 0, 1)).flags, EDGE_WALL | EDGE_OPENING);
  EXPECT_EQ(ws(x_edge(0, 0, 1)).slot[WS_OPENING], 2);
  EXPECT_EQ(ws(x_edge(0, 0, 1)).slot[WS_END_COLUMNS], 7);
  // A beam on level 0 is placed; on a wall with an opening the setting becomes 3.
  setup(2, 2, EDGE_BEAM, 0, WS_BEAM);
  cell_attr_set(1, low.v, 0);
  EXPECT_EQ(id(x_edge(0, 0, 0)).flags, EDGE_BEAM);
  cell_attr_set(1, up.v, 0);
  EXPECT_EQ(ws(x_edge(0, 0, 1)).slot[WS_END_COLUMNS], 3);
  // Erasing writes 0 and clears the command's bits only.
  setup(2, 4, EDGE_OPENING, EDGE_WALL, WS_OPENING);
  cell_attr_set(0, up.v, 0);
  EXPECT_EQ(id(x_edge(0, 0, 1)).flags, EDGE_WALL | EDGE_BEAM);
  EXPECT_EQ(ws(x_edge(0, 0, 1)).slot[WS_OPENING], 0);
}

TEST_F(Place, ADragPlacesOnEverySelectedLevelAndTheFilesEqualTheBuilders) {
  load(frame());
  // The plan shows level 2; level 1 is selected as well.
  ASSERT_EQ(g_app.view.level, 2);
  level_row(3);
  ASSERT_TRUE(level_list_selected(1) && level_list_selected(2) && !level_list_selected(0));
  setup(2, 4, EDGE_WALL, 0, WS_WALL);
  // The bottom row of walls: a drag from node (1, 1) to node (7, 1).
  pick_points p = drag(1, 1, 7, 1);
  ASSERT_EQ(elem_pick_apply(1, &p), 0);
  // An opening in the first span by a drag over its two nodes (walls only: the range holds
  // nothing else to place it on).
  setup(2, 4, EDGE_OPENING, EDGE_WALL, WS_OPENING);
  p = drag(1, 1, 3, 3);
  ASSERT_EQ(elem_pick_apply(1, &p), 0);
  ASSERT_EQ(model_save(), 0);
  wfc_closeall();
  const std::string idseg = dat("IDSEG"), wseg = dat("W_SEG");
  model_free();
  building ref = frame();
  for (int z = 1; z <= 2; ++z) {
    for (int i = 0; i < 3; ++i) ref.wall(x_edge(i, 0, z), 1);
    ref.opening(x_edge(0, 0, z), 1);
  }
  ASSERT_EQ(kobu_test::make_project(ref, 2), "");
  wfc_closeall();
  auto dat2 = [&](const char* f) { return file(std::string("C:\\DATA\\zd002\\") + f + ".DAT"); };
  ASSERT_FALSE(idseg.empty());
  EXPECT_TRUE(idseg == dat2("IDSEG"));
  // The placement sets the end-column setting of a wall placed on an empty edge to 3; the
  // builder writes the members only.
  std::string expect = dat2("W_SEG");
  ASSERT_EQ(expect.size(), wseg.size());
  ASSERT_EQ(project_load(), LOAD_OK);
  for (int z = 1; z <= 2; ++z)
    for (int i = 0; i < 3; ++i) {
      const int32_t three = 3;
      const size_t at = 40 + sizeof(wseg_rec) * static_cast<size_t>(id(x_edge(i, 0, z)).index) +
                        4 * WS_END_COLUMNS;
      std::memcpy(expect.data() + at, &three, 4);
    }
  EXPECT_TRUE(wseg == expect);
}

TEST_F(Place, AClickInTheAxisViewIsCopiedToEverySelectedLine) {
  load(frame());
  g_app.view.kind = 1;
  g_app.view.yline = 1;
  view_fit();
  level_list_build();
  level_row(4);  // Y line 3 (lattice y 5) beside line 1
  setup(2, 4, EDGE_WALL, 0, WS_WALL);
  int16_t a[2], b[2];
  ASSERT_EQ(view_node_point(1, 1, &a[0], &a[1]), 0);
  ASSERT_EQ(view_node_point(3, 2, &b[0], &b[1]), 0);
  pick_points p{static_cast<int16_t>((a[0] + b[0]) / 2), static_cast<int16_t>((a[1] + b[1]) / 2), 0, 0};
  p.x2 = p.x1, p.y2 = p.y1;
  ASSERT_EQ(elem_pick_apply(1, &p), 0);
  EXPECT_EQ(id(x_edge(0, 0, 2)).flags, EDGE_WALL);
  EXPECT_EQ(id(x_edge(0, 2, 2)).flags, EDGE_WALL);
  EXPECT_EQ(id(x_edge(0, 1, 2)).flags, 0u);
  EXPECT_EQ(id(x_edge(0, 0, 1)).flags, 0u);
}

// ---- Floor regions ------------------------------------------------------------------------

TEST_F(Place, RegionsAreBoundedByWallsAndBeamsButNotByPartitionsOrExemptBeams) {
  building b = frame();
  outer_walls(b, 3, 2, 1);
  b.wall(y_edge(1, 0, 1), 2).wall(y_edge(1, 1, 1), 2);  // type 3 partition on X line 2
  b.beam(x_edge(0, 1, 1), 2).beam(x_edge(1, 1, 1), 2).beam(x_edge(2, 1, 1), 2);  // type 6
  b.wall(y_edge(2, 0, 1), 1).wall(y_edge(2, 1, 1), 1);  // a bearing wall on X line 3
  load(b);
  setup(4, 8, PANEL_FLOOR, 0, 0, yuka_set);
  g_app.entry = 1;
  const C3 p = c3(panel(1, 1, 1));
  yuka_set(1, p.v, 1, 0, nullptr);  // a member panel: the origin is found by scanning
  EXPECT_EQ(id(panel(0, 0, 1)).flags, PANEL_FLOOR);
  EXPECT_EQ(ss(panel(0, 0, 1)).far_x, panel(1, 1, 1).x);
  EXPECT_EQ(ss(panel(0, 0, 1)).far_y, panel(1, 1, 1).y);
  EXPECT_EQ(id(panel(1, 1, 1)).flags, PANEL_FLOOR_MEMBER);
  EXPECT_EQ(ss(panel(1, 1, 1)).far_x, 2);
  EXPECT_EQ(id(panel(2, 0, 1)).flags, 0u);  // beyond the bearing wall
  // The partition with a girder on it divides.
  id(y_edge(1, 0, 1)).flags |= EDGE_BEAM;
  ws(y_edge(1, 0, 1)).slot[WS_BEAM] = 1;
  int16_t far[2];
  const C3 o = c3(panel(0, 0, 1));
  ASSERT_EQ(region_extent(o.v, far), 1);
  EXPECT_EQ(far[0], 2);
  // An edge collapsed by a node merge bounds like a wall.
  id(x_edge(0, 1, 1)).flags = CELL_HIDDEN;
  ws(x_edge(0, 1, 1)).slot[WS_BEAM] = 0;
  ASSERT_EQ(region_extent(o.v, far), 1);
  EXPECT_EQ(far[1], 2);
  // No wall, beam or collapse on the left: no region.
  id(y_edge(0, 0, 1)).flags = 0;
  EXPECT_EQ(region_extent(o.v, far), 0);
}

TEST_F(Place, FloorAndLowerFloorKeepEachOthersEntries) {
  building b = frame();
  outer_walls(b, 3, 2, 1);
  load(b);
  const C3 o = c3(panel(0, 0, 1));
  setup(4, 8, PANEL_LOWER_FLOOR, 0, 0, lower_floor_set);
  g_app.entry = 4;
  lower_floor_set(1, o.v, 1, 0, nullptr);
  setup(4, 8, PANEL_FLOOR, 0, 0, yuka_set);
  g_app.entry = 2;
  yuka_set(1, o.v, 1, 0, nullptr);
  const sseg_rec& s = ss(panel(0, 0, 1));
  EXPECT_EQ(id(panel(0, 0, 1)).flags, PANEL_FLOOR | PANEL_LOWER_FLOOR);
  EXPECT_EQ(s.slist[0], 2);
  EXPECT_EQ(s.lower_slist[0], 4);
  EXPECT_EQ(s.far_x, panel(2, 1, 1).x);
  // Erasing a given origin clears its six entries.
  yuka_set(0, o.v, 1, 1, nullptr);
  EXPECT_EQ(id(panel(0, 0, 1)).flags, PANEL_LOWER_FLOOR);
  EXPECT_EQ(s.slist[0], 0);
  EXPECT_EQ(s.lower_slist[0], 4);
}

TEST_F(Place, LayoutFollowsTheWallsAndReportsAnOpenBoundary) {
  building b = frame();
  outer_walls(b, 3, 2, 1);
  b.wall(y_edge(1, 0, 1), 1).wall(y_edge(1, 1, 1), 1);
  b.floor(panel(0, 0, 1), panel(0, 1, 1), 1).floor(panel(1, 0, 1), panel(2, 1, 1), 3);
  load(b);
  // The dividing wall goes: the left region grows over the whole floor, the right origin
  // is a member now and loses its floor.
  id(y_edge(1, 0, 1)).flags = 0;
  id(y_edge(1, 1, 1)).flags = 0;
  floor_findings().clear();
  yuka_layout_all();
  EXPECT_EQ(id(panel(0, 0, 1)).flags, PANEL_FLOOR);
  EXPECT_EQ(ss(panel(0, 0, 1)).far_x, panel(2, 1, 1).x);
  EXPECT_EQ(id(panel(1, 0, 1)).flags, PANEL_FLOOR_MEMBER);
  EXPECT_EQ(ss(panel(1, 0, 1)).slist[0], 0);
  EXPECT_EQ(ss(panel(1, 0, 1)).far_x, panel(0, 0, 1).x);
  EXPECT_TRUE(floor_findings().empty());
  // An outer wall goes: the region is open on the right and its floor is cleared, with a
  // finding for each open edge, appended to those before.
  floor_findings().push_back({9, 0, 0, 0});
  id(y_edge(3, 0, 1)).flags = 0;
  yuka_layout_all();
  EXPECT_EQ(id(panel(0, 0, 1)).flags & PANEL_FLOOR, 0u);
  ASSERT_GE(floor_findings().size(), 2u);
  EXPECT_EQ(floor_findings()[0].code, 9);
  EXPECT_EQ(floor_findings()[1].code, 1);
}

TEST_F(Place, SheathingRegionsBeforeTheirOriginAreDropped) {
  building b = frame();
  load(b);
  sseg_rec& good = ss(panel(0, 0, 1));
  id(panel(0, 0, 1)).flags = PANEL_SHEATHING;
  good.sheath_x = 4, good.sheath_y = 2, good.slot[0] = 5;
  sseg_rec& bad = ss(panel(2, 1, 1));
  id(panel(2, 1, 1)).flags = PANEL_SHEATHING;
  bad.sheath_x = 4, bad.sheath_y = 4, bad.slot[0] = 5;
  sheath_relay();
  EXPECT_EQ(id(panel(1, 0, 1)).flags, PANEL_SHEATHING_MEMBER);
  EXPECT_EQ(ss(panel(1, 0, 1)).sheath_x, 2);
  EXPECT_EQ(id(panel(2, 1, 1)).flags, 0u);
  EXPECT_EQ(bad.slot[0], 0);
  EXPECT_EQ(good.slot[0], 5);
}

TEST_F(Place, RegionLabelCentresOnTheRegionsCornerNodes) {
  building b = frame();
  outer_walls(b, 3, 2, 1);
  b.floor(panel(0, 0, 1), panel(2, 1, 1), 1);
  load(b);
  plain();
  const C3 o = c3(panel(0, 0, 1));
  int32_t c[3] = {0, 0, 0};
  region_label_draw(o.v, c);
  const int32_t z = g_model.pseg[id(node(0, 0, 1)).index].z;
  EXPECT_EQ(c[0], 4550 / 2);
  EXPECT_EQ(c[1], 3640 / 2);
  EXPECT_EQ(c[2], z);
  // A stored far corner beyond the lattice: no label.
  ss(panel(0, 0, 1)).far_x = 99;
  c[0] = -1;
  region_label_draw(o.v, c);
  EXPECT_EQ(c[0], -1);
}

// ---- Small beams ----------------------------------------------------------------------------

class Beams : public Place {
 protected:
  // A region over the whole floor of level 1 of an nx x ny span building of 910 mm spans.
  void region(int nx, int ny) {
    building b;
    b.xspans.assign(static_cast<size_t>(nx), 910);
    b.yspans.assign(static_cast<size_t>(ny), 910);
    outer_walls(b, nx, ny, 1);
    load(b);
    setup(4, 8, PANEL_SMALL_BEAMS, 0, 0, small_beam_set);
  }
  // Form fields: count, direction, division side, equal division, beam entries, pitches, side.
  void form(int n, int dir, int flags, int side, std::initializer_list<int> pitches = {}) {
    int32_t f[15] = {n, dir, flags & 0x10, flags & 0x40, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, side};
    int i = 9;
    for (int p : pitches) f[i++] = p;
    place_form_set(f, 15);
  }
};

TEST_F(Beams, EqualDivisionOfATwoByOneRegionGivesTwoBays) {
  region(2, 1);
  form(1, 2, 0x10 | 0x40, 1);
  const C3 o = c3(panel(0, 0, 1));
  small_beam_set(1, o.v, 1, 0, nullptr);
  const idseg_rec& i = id(panel(0, 0, 1));
  const sseg_rec& s = ss(panel(0, 0, 1));
  EXPECT_EQ(i.flags, PANEL_SMALL_BEAMS);
  // Bytes 64-215: flags (side 1 in the high byte), one beam of entry 2 (field 4 + 1), its
  // pitch the step 910, far corner, reference point the lower-left node; line 0 the left
  // side, line 1 the beam through the middle of the bottom side, line 2 the right side, all
  // pointing up (90 degrees).
  sseg_rec e{};
  e.layout = 0x0152;
  e.beams = 1;
  e.beam_glist[0] = 2;
  for (int k = 1; k < 5; ++k) e.beam_glist[k] = 2;
  e.pitch[0] = 910;
  e.far_x = 4;
  e.far_y = 2;
  e.bay[0] = {0, 0, 0, 0, 910, 0};
  e.bay[1] = {910, 0, 0, 910, 910, 0};
  e.bay[2] = {1820, 0, 0, 1820, 910, 0};
  const int32_t z = g_model.pseg[id(node(0, 0, 1)).index].z;
  e.ref_z = z;
  e.bay[0].z1 = e.bay[0].z2 = e.bay[1].z1 = e.bay[1].z2 = e.bay[2].z1 = e.bay[2].z2 = 0;
  EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(&s) + 64, reinterpret_cast<const char*>(&e) + 64,
                        216 - 64),
            0)
      << s.layout << " " << s.pitch[0] << " " << s.bay[1].x1 << "," << s.bay[1].y1 << " "
      << s.bay[1].x2 << "," << s.bay[1].y2 << " line0 " << s.bay[0].x1 << "," << s.bay[0].y1
      << "-" << s.bay[0].x2 << "," << s.bay[0].y2 << " line2 " << s.bay[2].x1 << ","
      << s.bay[2].y1 << "-" << s.bay[2].x2 << "," << s.bay[2].y2;
}

TEST_F(Beams, ABeamRunningBackwardsIsReversedAndFlagged) {
  region(2, 1);
  // The lower-left node moved 600 mm to the right: a beam parallel to Y 300 mm left of it
  // meets the top side first and the slanted left side below it, so it runs downwards
  // (270 degrees) and is stored turned, from (-300, 455) up to (-300, 910).
  g_model.pseg[id(node(0, 0, 1)).index].x = 600;
  form(1, 2, 0, 1, {-300});
  const C3 o = c3(panel(0, 0, 1));
  small_beam_set(1, o.v, 1, 0, nullptr);
  const sseg_rec& s = ss(panel(0, 0, 1));
  ASSERT_EQ(s.beams, 1);
  EXPECT_EQ(s.layout & 0x04, 0x04);
  EXPECT_EQ(s.ref_x, 600);
  const bay_line want{-300, 455, 0, -300, 910, 0};
  EXPECT_EQ(std::memcmp(&s.bay[1], &want, sizeof want), 0)
      << s.bay[1].x1 << "," << s.bay[1].y1 << " " << s.bay[1].x2 << "," << s.bay[1].y2;
  EXPECT_EQ(s.pitch[0], 300);
}

TEST_F(Beams, AnOutlineOfMoreThanFiftyPointsIsRefused) {
  for (const auto& [nx, ny, result] : {std::tuple{13, 12, 1}, std::tuple{12, 12, 0}}) {
    SCOPED_TRACE(nx);
    model_free();
    region(nx, ny);
    form(1, 2, 0x40, 1);
    ss(panel(0, 0, 1)).beams = 1;
    ss(panel(0, 0, 1)).layout = 0x0142;
    const C3 o = c3(panel(0, 0, 1));
    const int16_t far[2] = {static_cast<int16_t>(2 * nx), static_cast<int16_t>(2 * ny)};
    EXPECT_EQ(yuka_place(o.v, far), result);
  }
}

TEST_F(Beams, DamagedCountsAndCornersAreBounded) {
  region(2, 1);
  const C3 o = c3(panel(0, 0, 1));
  id(panel(0, 0, 1)).flags = PANEL_SMALL_BEAMS;
  sseg_rec& s = ss(panel(0, 0, 1));
  s.beams = 40;
  s.layout = 0x0142;
  int16_t far[2] = {4, 2};
  EXPECT_EQ(yuka_place(o.v, far), 0);
  EXPECT_EQ(s.beams, 5);
  // A far corner outside the lattice drops the layout.
  far[0] = 40;
  EXPECT_EQ(yuka_place(o.v, far), -1);
  EXPECT_EQ(id(panel(0, 0, 1)).flags, 0u);
  EXPECT_EQ(s.beams, 0);
}

TEST_F(Beams, WhenEveryBeamFailsTheRegionLosesItsLayout) {
  region(2, 1);
  // Pitches that carry the beams beyond the region.
  form(2, 1, 0, 1, {5000, 5000});
  const C3 o = c3(panel(0, 0, 1));
  small_beam_set(1, o.v, 1, 0, nullptr);
  EXPECT_EQ(id(panel(0, 0, 1)).flags, 0u);
  EXPECT_EQ(ss(panel(0, 0, 1)).beams, 0);
  EXPECT_EQ(id(panel(1, 0, 1)).flags, 0u);
}

}  // namespace
