// Opening division, the early wall-division passes, element shaping and the self weight of
// partition walls, on buildings made by the test builder and run through the real passes.
#include <cmath>
#include <cstring>
#include <random>

#include "common/recfile/records/memload.h"
#include "common/recfile/records/walldiv.h"
#include "modelgen/openings.h"
#include "modelgen/selfweight.h"
#include "modelgen/shaping.h"
#include "modelgen/walldiv.h"
#include "tests/modelgen/plan_fixture.h"

using kobu_test::building;
using kobu_test::panel;
using kobu_test::x_edge;
using kobu_test::y_edge;

namespace {

// Builds a zeroed wall-list entry that carries just a name, a kind and a concrete thickness.
// Copying two bytes takes the terminator along with the letter. Layers and finishes stay zero, so
// a test that checks finish weights has to fill them in itself.
wlist_rec wall_entry(int16_t kind, float thick) {
  wlist_rec w{};
  std::memcpy(w.name, "W", 2);
  w.kind = kind;
  w.conc_thick = thick;
  return w;
}

// One opening as the tests write it: u along the edge and v up from the floor give its lower left
// corner, w and h its size in millimetres. The tests use brace lists, so the field order matters.
// Group 0 means the opening belongs to no inclusive group.
struct item {
  int16_t u, v, w, h, group;
};

// Turns a brace list of items into one opening-list record. Slots are filled in the order given,
// and the tests rely on that order when they look for a piece by its index. The loop writes one
// slot per item without a bound, so pass no more items than the record has slots.
klist2x4_rec openings(std::initializer_list<item> items, int16_t weight = 0) {
  klist2x4_rec k{};
  std::memcpy(k.name, "K", 2);
  k.weight = weight;
  int n = 0;
  for (const item& i : items) {
    klist_opening& o = k.opening[n++];
    o.x = i.u;
    o.sill = i.v;
    o.width = i.w;
    o.height = i.h;
    o.group = i.group;
  }
  // The count follows the slots just written, so the record is consistent as returned. The test of
  // damaged lists overwrites it afterwards to claim more items than there are.
  k.count = static_cast<int16_t>(n);
  return k;
}

// Adds the wall-division passes to the plan fixture. A test describes a building, writes it with
// make(), runs load() and then either divide() or single passes, and reads the outcome from the
// elements, the work files and the two logs.
class WallDiv : public Plan {
 protected:
  // The base set-up resets the program state and binds the plan's own passes, so the wall-division
  // passes are bound after it and not before.
  void SetUp() override {
    Plan::SetUp();
    walldiv_bind();
  }
  // Gives a live reference into the model: a test may change the element through it, and it shows
  // what a pass run later has done. A cell without an element throws, which fails the test with a
  // message instead of dereferencing null.
  elm_rec& el(kobu_test::cell c) {
    elm_rec* e = ELMI(c.x, c.y, c.z);
    if (!e) throw std::runtime_error("no element");
    return *e;
  }
  // The generation up to the end of the wall division.
  void divide() {
    // The order matters: load() fills the model, WJ_KSET puts the opening pieces into the
    // elements, and wall_split forms members around those pieces. Tests that look at the pieces
    // alone stop after WJ_KSET.
    load();
    WJ_KSET();
    wall_split();
  }
  // Reads the message file in the project's folder. Its name comes from the log names set in
  // load(); before that call the fixture has another name in force.
  std::string jerr() { return project_file("JERR.DAT"); }
};

// ---- Opening division --------------------------------------------------------------------
TEST_F(WallDiv, OpeningPiecesContinueAlongTheLineAndUpTheStoreys) {
  // The opening starts at (800, 2500) in a panel of 1000 x 3000 and measures 500 x 1000, so it
  // reaches 1300 along and 3500 up. It must therefore split into four pieces: 200 x 500 in its own
  // panel, 300 x 500 in the next, 200 x 500 above and 300 x 500 diagonally above.
  building b;
  b.above = 2;
  b.xspans = {1000, 1000};
  b.heights = {3000, 3000};
  b.wall(x_edge(0, 0, 1)).wall(x_edge(1, 0, 1)).wall(x_edge(0, 0, 2)).wall(x_edge(1, 0, 2));
  b.opening(x_edge(0, 0, 1));
  b.wall(x_edge(0, 1, 1)).opening(x_edge(0, 1, 1), 2);  // wholly inside its panel
  b.list(WF_WLIST, wall_entry(1, 120));
  b.list(WF_KLIST2X4, openings({{800, 2500, 500, 1000, 0}}, 150));
  b.list(WF_KLIST2X4, openings({{100, 200, 300, 400, 0}}));
  make(b);
  load();
  WJ_KSET();
  const elm_rec& own = el(x_edge(0, 0, 1));
  const elm_rec& next = el(x_edge(1, 0, 1));
  const elm_rec& above = el(x_edge(0, 0, 2));
  ASSERT_EQ(own.FLG, 1);
  // Corners run counter-clockwise from the lower left: 0 lower left, 1 lower right, 2 upper right,
  // 3 upper left. Corners 0 and 2 are thus enough to fix a piece, in coordinates of the panel that
  // holds it.
  EXPECT_EQ(own.opn[0].ep[0].u, 800);
  EXPECT_EQ(own.opn[0].ep[0].v, 2500);
  EXPECT_EQ(own.opn[0].ep[2].u, 1000);
  EXPECT_EQ(own.opn[0].ep[2].v, 3000);
  EXPECT_EQ(own.opn[0].weight, 150);
  EXPECT_EQ(own.opn[0].klist, 1);
  EXPECT_EQ(own.opn[0].klist_item, 1);
  ASSERT_EQ(next.FLG, 1);
  EXPECT_EQ(next.opn[0].ep[0].u, 0);
  EXPECT_EQ(next.opn[0].ep[1].u, 300);
  EXPECT_EQ(next.opn[0].ep[0].v, 2500);
  ASSERT_EQ(above.FLG, 1);
  EXPECT_EQ(above.opn[0].ep[0].v, 0);
  EXPECT_EQ(above.opn[0].ep[3].v, 500);
  EXPECT_EQ(above.opn[0].ep[0].u, 800);
  const elm_rec& diagonal = el(x_edge(1, 0, 2));  // beyond the panel end and the storey top
  ASSERT_EQ(diagonal.FLG, 1);
  EXPECT_EQ(diagonal.opn[0].ep[0].u, 0);
  EXPECT_EQ(diagonal.opn[0].ep[0].v, 0);
  EXPECT_EQ(diagonal.opn[0].ep[2].u, 300);
  EXPECT_EQ(diagonal.opn[0].ep[2].v, 500);
  const elm_rec& inside = el(x_edge(0, 1, 1));
  ASSERT_EQ(inside.FLG, 1);
  EXPECT_EQ(inside.opn[0].ep[2].u, 400);
  EXPECT_EQ(inside.opn[0].ep[2].v, 600);
  EXPECT_EQ(el(x_edge(1, 1, 1)).FLG, 0);
  EXPECT_EQ(wfc_rcnt(WF_HFTBL), 0);  // no group code, no table
}

// The pieces of an opening tile it: their areas add up to the part of the opening that the
// walled panels from its own edge onward and upward cover (random buildings, fixed seed).
TEST_F(WallDiv, OpeningPiecesAddUpToTheCoveredOpening) {
  // The fixed seed makes the ten buildings the same on each run with the same library, so the run
  // number in a failure message is enough to find the case again.
  std::mt19937 rng(111);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int run = 0; run < 10; ++run) {
    building b;
    b.above = 3;
    b.xspans = {pick(600, 2000), pick(600, 2000), pick(600, 2000)};
    b.heights = {pick(2000, 3500), pick(2000, 3500), pick(2000, 3500)};
    for (int z = 1; z <= 3; ++z)
      for (int i = 0; i < 3; ++i) b.wall(x_edge(i, 0, z));
    const int i0 = pick(0, 2), z0 = pick(1, 3);
    b.opening(x_edge(i0, 0, z0));
    // The lower left corner is kept inside the opening's own panel, while width and height may
    // reach far past the building. This exercises both the splitting at panel borders and the cut
    // at the end of the walls.
    const int u = pick(0, b.xspans[i0] - 1), v = pick(0, b.heights[z0 - 1] - 1);
    const int w = pick(1, 4000), h = pick(1, 4000);
    b.list(WF_WLIST, wall_entry(1, 120));
    b.list(WF_KLIST2X4, openings({{static_cast<int16_t>(u), static_cast<int16_t>(v),
                                   static_cast<int16_t>(w), static_cast<int16_t>(h), 0}}));
    const int16_t slot = static_cast<int16_t>(10 + run);  // a fresh project each run
    // Project creation and loading are written out here because make() is tied to project 1, while
    // each round needs its own project number.
    ASSERT_EQ(kobu_test::make_project(b, slot), "");
    ASSERT_EQ(wfc_project_set(slot), 0);
    wfc_set_lognames("WJIDO.LOG", "JERR");
    ASSERT_EQ(grid_load(), 0);
    WJ_KSET();
    int64_t len = 0, height = 0;
    for (int i = i0; i < 3; ++i) len += b.xspans[i];
    for (int z = z0; z <= 3; ++z) height += b.heights[z - 1];
    // The opening is cut at the end of the walls, measured from its own panel onward and upward.
    // With 1900 mm of wall left, u = 800 and w = 2000, the covered width is min(2800, 1900) - 800
    // = 1100. The height is cut in the same way.
    const int64_t want = (std::min<int64_t>(u + w, len) - u) * (std::min<int64_t>(v + h, height) - v);
    int64_t got = 0;
    for (int z = 1; z <= 3; ++z)
      for (int i = 0; i < 3; ++i) {
        const elm_rec& e = el(x_edge(i, 0, z));
        for (int k = 0; k < e.FLG; ++k) {
          const elm_opn& o = e.opn[k];
          ASSERT_GE(o.ep[0].u, 0);
          ASSERT_GE(o.ep[0].v, 0);
          ASSERT_LE(o.ep[2].u, b.xspans[i]);
          ASSERT_LE(o.ep[2].v, b.heights[z - 1]);
          // Pieces run onward and upward from the panel that owns the opening, so one found before
          // it or below it is wrong even if the total area happened to match.
          ASSERT_TRUE(i >= i0 && z >= z0) << "run " << run;
          got += int64_t(o.ep[1].u - o.ep[0].u) * (o.ep[3].v - o.ep[0].v);
        }
      }
    EXPECT_EQ(got, want) << "run " << run;
    // State and open files of this round are dropped before the next round selects another
    // project; otherwise its results could mix with what this one left behind.
    plan_reset();
    wfc_closeall();
  }
}

// The first opening runs from 900 to 1200 in a 1000 mm panel, so its remaining 200 mm take slot 0
// of the second panel. The second panel's own items at 400, 800, 1200 and 1600 fill slots 1 to 4,
// and the one at 2000 finds no room.
TEST_F(WallDiv, SixthPieceInAPanelIsRefused) {
  building b;
  b.xspans = {1000, 3000};
  b.wall(x_edge(0, 0, 1)).opening(x_edge(0, 0, 1), 1);
  b.wall(x_edge(1, 0, 1)).opening(x_edge(1, 0, 1), 2);
  b.list(WF_WLIST, wall_entry(1, 120));
  // The first edge's opening runs into the second panel; the second edge has five more.
  b.list(WF_KLIST2X4, openings({{900, 500, 300, 500, 0}}));
  b.list(WF_KLIST2X4, openings({{400, 500, 200, 500, 0},
                                {800, 500, 200, 500, 0},
                                {1200, 500, 200, 500, 0},
                                {1600, 500, 200, 500, 0},
                                {2000, 500, 200, 500, 0}}));
  make(b);
  load();
  WJ_KSET();
  const elm_rec& e = el(x_edge(1, 0, 1));
  EXPECT_EQ(e.FLG, 5);
  EXPECT_EQ(e.opn[0].ep[0].u, 0);
  EXPECT_EQ(e.opn[4].ep[0].u, 1600);  // the fifth item was dropped
  EXPECT_NE(jerr().find(s("1001 開口個数が多すぎます")), std::string::npos) << jerr();
  EXPECT_NE(runlog().find("OVER K_MAX(1)"), std::string::npos);
}

// The group 7 items cover 100-300 and 900-1200 of the line. The second crosses the node at 1000
// and gives a piece in both panels, which makes three entries in the record. The ungrouped item
// between them must leave no entry.
TEST_F(WallDiv, GroupedItemsShareOneTableRecord) {
  building b;
  b.xspans = {1000, 1000};
  b.wall(x_edge(0, 0, 1)).opening(x_edge(0, 0, 1)).wall(x_edge(1, 0, 1));
  b.wall(x_edge(0, 1, 1)).opening(x_edge(0, 1, 1)).wall(x_edge(1, 1, 1));
  b.list(WF_WLIST, wall_entry(1, 120));
  b.list(WF_KLIST2X4,
         openings({{100, 500, 200, 500, 7}, {400, 500, 100, 500, 0}, {900, 500, 300, 500, 7}}));
  make(b);
  load();
  WJ_KSET();
  // Three pieces of group 7 (two in the first panel, one in the next); the same list on the
  // parallel line makes a record of its own.
  std::string want(2 * sizeof(hftbl_rec), '\0');
  // The expected record is put together byte by byte and compared as raw file content, so bytes
  // that should stay zero are checked too. memcpy stores the 16-bit values in the machine's own
  // byte order.
  auto put16 = [&](size_t at, int16_t v) { std::memcpy(&want[at], &v, 2); };
  for (int r = 0; r < 2; ++r) {
    const size_t o = r * sizeof(hftbl_rec);
    const int16_t y = r == 0 ? 1 : 3;
    want[o + 0] = 3;
    want[o + 1] = 0;
    want[o + 2] = 2;
    want[o + 3] = 0;
    // Cells are lattice positions: the X edge of span i on line j lies at (2i + 2, 2j + 1). The
    // two panels are therefore x = 2 and x = 4, and the two lines y = 1 and y = 3. The first panel
    // appears twice because it holds two pieces.
    const int16_t cells[3][3] = {{2, y, 1}, {2, y, 1}, {4, y, 1}};
    for (int k = 0; k < 3; ++k)
      for (int c = 0; c < 3; ++c) put16(o + 32 + 6 * k + 2 * c, cells[k][c]);
  }
  EXPECT_EQ(records("HFTBL"), want);
}

// Each grouped piece must know its record and its place in it. The first panel's second piece is
// entry 1 of record 0, and the remainder in the next panel is entry 2, following the order in
// which the pieces arise along the line.
TEST_F(WallDiv, GroupEntriesPointAtTheirRecord) {
  building b;
  b.xspans = {1000, 1000};
  b.wall(x_edge(0, 0, 1)).opening(x_edge(0, 0, 1)).wall(x_edge(1, 0, 1));
  b.list(WF_WLIST, wall_entry(1, 120));
  b.list(WF_KLIST2X4, openings({{100, 500, 200, 500, 7}, {900, 500, 300, 500, 7}}));
  make(b);
  load();
  WJ_KSET();
  const elm_rec& e = el(x_edge(0, 0, 1));
  EXPECT_EQ(e.opn[1].hftbl, 0);
  EXPECT_EQ(e.opn[1].hftbl_index, 1);
  EXPECT_EQ(el(x_edge(1, 0, 1)).opn[0].hftbl_index, 2);
  EXPECT_NE(runlog().find("eeeee REC(0)"), std::string::npos);
  EXPECT_NE(runlog().find("eeeee (4,1,1)_(0)"), std::string::npos);
}

// The opening runs from 10 to 3290 mm over panels of 100 mm, so it touches all 33 panels. Entries
// 0 to 30 go into the record, the panel at index 30 being the last with one; later panels get -1
// as their record number.
TEST_F(WallDiv, InclusiveOpeningOverMoreThan31PanelsKeepsItsFirst31) {
  building b;
  b.xspans.assign(33, 100);
  for (int i = 0; i < 33; ++i) b.wall(x_edge(i, 0, 1));
  b.opening(x_edge(0, 0, 1));
  b.list(WF_WLIST, wall_entry(1, 120));
  b.list(WF_KLIST2X4, openings({{10, 500, 3280, 500, 9}}));
  make(b);
  load();
  WJ_KSET();
  EXPECT_EQ(el(x_edge(32, 0, 1)).FLG, 1);  // the pieces stay openings
  EXPECT_EQ(el(x_edge(32, 0, 1)).opn[0].hftbl, -1);
  EXPECT_EQ(el(x_edge(30, 0, 1)).opn[0].hftbl_index, 30);
  EXPECT_NE(jerr().find(s("1003 包括開口数がオーバーしました")), std::string::npos);
  const std::string r = records("HFTBL");
  ASSERT_EQ(r.size(), sizeof(hftbl_rec));
  EXPECT_EQ(static_cast<uint8_t>(r[0]), 31);
}

// Two kinds of bad input are covered: a count larger than the record's array, where the existing
// items are still used, and an edge naming entry 9 of a one-entry list, which gets no opening.
// Both leave a line in the run log.
TEST_F(WallDiv, DamagedOpeningListsAreSkippedWithAReason) {
  building b;
  b.xspans = {3000};
  b.yspans = {910, 910};
  b.wall(x_edge(0, 0, 1)).opening(x_edge(0, 0, 1), 1);
  b.wall(x_edge(0, 1, 1)).opening(x_edge(0, 1, 1), 9);  // no such list entry
  b.list(WF_WLIST, wall_entry(1, 120));
  klist2x4_rec k = openings({{100, 500, 200, 500, 0}, {400, 500, 200, 500, 0},
                             {700, 500, 200, 500, 0}, {1000, 500, 200, 500, 0},
                             {1300, 500, 200, 500, 0}});
  k.count = 7;  // more items than the record holds
  b.list(WF_KLIST2X4, k);
  make(b);
  load();
  WJ_KSET();
  EXPECT_EQ(el(x_edge(0, 0, 1)).FLG, 5);
  EXPECT_EQ(el(x_edge(0, 1, 1)).FLG, 0);
  EXPECT_NE(jerr().find(s("1001 開口個数が多すぎます")), std::string::npos);
  EXPECT_NE(runlog().find("7 openings, the first 5 used"), std::string::npos);
  EXPECT_NE(runlog().find("KLIST2X4 entry (9) not in the list (2,3,1)"), std::string::npos);
  // A table record naming a cell outside the lattice is passed over.
  hftbl_rec h{};
  h.n = 1;
  h.cell[0][0] = 2;
  h.cell[0][1] = 99;
  h.cell[0][2] = 1;
  ASSERT_GE(wfc_writ(WF_HFTBL, 0, 1, &h), 0);
  // A bad cell is logged and passed over and the call still returns 0, unlike a group spread over
  // two storeys, which makes it return -1.
  EXPECT_EQ(incl_open_apply(), 0);
  EXPECT_NE(runlog().find("is not an opening of the model"), std::string::npos);
}

// The openings cover 500-1000 and 2000-2500 of a 3000 mm wall, both from 900 to 1900 high. That
// gives column, opening, pier, opening, column. The pier from 1000 to 2000 is member 2, and since
// both openings share group 5 it must turn from a column into a spandrel.
TEST_F(WallDiv, PierInsideAnInclusiveOpeningBecomesASpandrel) {
  building b;
  b.xspans = {3000};
  b.wall(x_edge(0, 0, 1)).opening(x_edge(0, 0, 1));
  b.list(WF_WLIST, wall_entry(1, 120));
  b.list(WF_KLIST2X4, openings({{500, 900, 500, 1000, 5}, {2000, 900, 500, 1000, 5}}));
  make(b);
  divide();
  const elm_rec& e = el(x_edge(0, 0, 1));
  ASSERT_EQ(e.N, 5);
  // These two marks are masked out so that the comparison looks at the member's kind alone.
  const uint32_t marks = ATM_TWO_BY_FOUR | ATM_LIST118;
  EXPECT_EQ(e.atm[0].P & ~marks, ATM_WALL_COLUMN);  // before the first piece's right edge
  EXPECT_EQ(e.atm[4].P & ~marks, ATM_WALL_COLUMN);  // after the last piece's left edge
  const elm_atm& m = e.atm[2];
  EXPECT_EQ(m.P & ~marks, ATM_INCL_SPANDREL | ATM_WALL_BEAM | ATM_WAIST_WALL | ATM_HANGING_WALL);
  EXPECT_EQ(m.OT[1], 800.0f);  // 2700 - head 1900
  EXPECT_EQ(m.ZA[0][0], 1000);
  EXPECT_EQ(m.ZA[0][1], 900);
  EXPECT_EQ(m.ZA[0][2], 120);
  // What is left of the 2700 mm between the 800 mm above the openings and the 900 mm below them:
  // 1000 mm, the height of the openings themselves.
  EXPECT_EQ(m.ZA[1][1], 2700 - 800 - 900);
  EXPECT_NE(runlog().find("(0)n[2]"), std::string::npos);
}

// The storey is 2700 mm high by default and the opening reaches from 2000 to 3000, so 300 mm of it
// fall into the second storey. A group whose pieces lie on different levels cannot form one
// spandrel and is refused.
TEST_F(WallDiv, InclusiveOpeningOverTwoStoreysIsRefused) {
  building b;
  b.above = 2;
  b.xspans = {3000};
  b.wall(x_edge(0, 0, 1)).opening(x_edge(0, 0, 1)).wall(x_edge(0, 0, 2));
  b.list(WF_WLIST, wall_entry(1, 120));
  b.list(WF_KLIST2X4, openings({{500, 2000, 500, 1000, 5}}));
  make(b);
  load();
  WJ_KSET();
  EXPECT_EQ(incl_open_apply(), -1);
  EXPECT_NE(runlog().find(s("包括開口が同一階にない")), std::string::npos);
}

// The beam belongs to level 1 and the wall stands on it in level 2, so the record names the wall's
// level as 2 and the carrying level as 1. One side, the beam's own edge at cell (2, 1), carries
// the wall. Its 910 mm are stored as 0.91 m.
TEST_F(WallDiv, WallOnASmallBeamGetsAOneSideRecord) {
  building b;
  b.above = 2;
  b.xspans = {910};
  b.beam(x_edge(0, 0, 1), 1).wall(x_edge(0, 0, 2), 1);
  b.list(WF_WLIST, wall_entry(2, 120));
  glist_rec g{};
  std::memcpy(g.name, "B", 2);
  g.kind = 3;
  b.list(WF_GLIST, g);
  make(b);
  load();
  wj_jijyu_set(2, 1, 2);
  const std::string r = records("KW_SJW");
  ASSERT_EQ(r.size(), sizeof(kw_sjw_rec));
  kw_sjw_rec w;
  std::memcpy(&w, r.data(), sizeof w);
  EXPECT_EQ(w.x, 2);
  EXPECT_EQ(w.y, 1);
  EXPECT_EQ(w.zu, 2);
  EXPECT_EQ(w.zf, 1);
  EXPECT_EQ(w.kind, SJW_ON_SMALL_BEAM);
  EXPECT_EQ(w.count[0], 1);
  EXPECT_EQ(w.side[0][0][0], 2);
  EXPECT_EQ(w.side[0][0][1], 1);
  EXPECT_FLOAT_EQ(w.length[0], 0.91f);
  EXPECT_EQ(w.count[1], 0);
}

// The region covers two panels, 1820 x 1820 mm, and the wall runs up its middle. Sides 0 and 1 are
// made of two X edges of 910 mm each, sides 2 and 3 of one Y edge of 1820 mm, so counts differ
// while the four lengths agree.
TEST_F(WallDiv, WallInsideARegionRecordsItsFourSides) {
  building b;
  b.xspans = {910, 910};
  b.yspans = {1820};
  b.floor(panel(0, 0, 0), panel(1, 0, 0), 1);
  b.wall(y_edge(1, 0, 1), 1);
  b.list(WF_WLIST, wall_entry(2, 120));
  slist_rec sl{};
  std::memcpy(sl.name, "S", 2);
  sl.span_dir = 2;
  b.list(WF_SLIST, sl);
  make(b);
  load();
  wj_jijyu_set(3, 2, 1);
  const std::string r = records("KW_SJW");
  ASSERT_EQ(r.size(), sizeof(kw_sjw_rec));
  kw_sjw_rec w;
  std::memcpy(&w, r.data(), sizeof w);
  EXPECT_EQ(w.x0, 2);
  EXPECT_EQ(w.y0, 2);
  EXPECT_EQ(w.zf, 0);
  EXPECT_EQ(w.slist, 1);
  EXPECT_EQ(w.kind, 2);
  const int count[4] = {2, 2, 1, 1};
  const float length[4] = {1.82f, 1.82f, 1.82f, 1.82f};
  for (int side = 0; side < 4; ++side) {
    EXPECT_EQ(w.count[side], count[side]) << side;
    EXPECT_FLOAT_EQ(w.length[side], length[side]) << side;
    EXPECT_FLOAT_EQ(w.dist[side], 0.91f) << side;  // the wall's midpoint (910, 910)
  }
  // The second edge of side 0 is cell (4, 1), the lower edge of the right-hand panel. The single
  // edge of side 3 is cell (5, 2), the region's right border.
  EXPECT_EQ(w.side[0][1][0], 4);
  EXPECT_EQ(w.side[0][1][1], 1);
  EXPECT_EQ(w.side[3][0][0], 5);
  EXPECT_EQ(w.side[3][0][1], 2);
}

// A building with a bit of everything goes through the whole wall division; every element
// keeps sound members.
TEST_F(WallDiv, MixedBuildingKeepsSoundMembers) {
  building b;
  b.above = 2;
  b.xspans = {910, 1820, 2730};
  b.yspans = {1820, 2730};
  for (int z = 1; z <= 2; ++z) {
    // The list number is derived from the position, so neighbouring edges take different entries
    // and walls of all three kinds meet at the nodes.
    for (int j = 0; j <= 2; ++j)
      for (int i = 0; i < 3; ++i) b.wall(x_edge(i, j, z), 1 + (i + j + z) % 3);
    for (int i = 0; i <= 3; ++i)
      for (int j = 0; j < 2; ++j) b.wall(y_edge(i, j, z), 1 + (i * j) % 3);
  }
  b.opening(x_edge(0, 0, 1), 1).opening(x_edge(2, 1, 1), 2).opening(y_edge(3, 1, 1), 3);
  b.opening(x_edge(1, 2, 2), 2).beam(x_edge(1, 0, 1), 1).beam(y_edge(1, 1, 2), 2);
  b.floor(panel(0, 0, 0), panel(2, 1, 0), 1).floor(panel(0, 0, 1), panel(1, 1, 1), 1);
  b.list(WF_WLIST, wall_entry(1, 120)).list(WF_WLIST, wall_entry(3, 90));
  b.list(WF_WLIST, wall_entry(2, 100));
  b.list(WF_KLIST2X4, openings({{300, 0, 800, 2000, 0}, {1200, 900, 2000, 1200, 4}}));
  b.list(WF_KLIST2X4, openings({{100, 800, 600, 600, 0}, {900, 800, 600, 600, 0},
                                {1700, 800, 600, 600, 3}, {2000, 1000, 500, 2500, 3}}));
  b.list(WF_KLIST2X4, openings({{0, 0, 2730, 2700, 0}}));
  glist_rec g1{}, g2{};
  std::memcpy(g1.name, "G", 2);
  g1.kind = 1;
  g1.width = 120;
  g1.depth = 300;
  g2 = g1;
  g2.kind = 3;
  b.list(WF_GLIST, g1).list(WF_GLIST, g2);
  make(b);
  divide();
  int members = 0;
  for (int z = 1; z < plan_levels(); ++z)
    for (int y = 0; y < plan_ny2(); ++y)
      for (int x = (y & 1) ? 2 : 1; x < plan_nx2() - 1; x += 2) {
        // On even rows the first and the last row lie in the margin outside the building and are
        // left out.
        if (!(y & 1) && (y == 0 || y == plan_ny2() - 1)) continue;
        const elm_rec& e = el({x, y, z});
        ASSERT_LE(e.N, ELM_MEMBERS);
        ASSERT_LE(e.FLG, ELM_OPENINGS);
        for (int k = 0; k < e.N; ++k) {
          const elm_atm& m = e.atm[k];
          EXPECT_NE(m.P, 0u) << x << "," << y << "," << z << " member " << k;
          EXPECT_LE(m.MP, m.EP) << x << "," << y << "," << z << " member " << k;
          // Partition walls standing on a floor are exempt, so the demand for a positive length
          // covers the other wall columns.
          if ((m.P & ATM_WALL_COLUMN) && !(m.P & ATM_WALL_ON_FLOOR)) {
            EXPECT_GT(m.OT[0], 0.0f) << x << "," << y << "," << z << " member " << k;
          }
          ++members;
        }
      }
  // The checks above pass trivially on an empty model. This bound, and the one on the opening
  // table, show that members and grouped openings were really made.
  EXPECT_GT(members, 40);
  EXPECT_GT(wfc_rcnt(WF_HFTBL), 0);
}

// ---- Wall division passes --------------------------------------------------------------------
struct small_case {
  // One row of the limit table: a wall length, the width of an opening in it, and the flags its
  // middle member must end up with.
  int32_t span, width;
  uint32_t want;  // flag word of the opening member after the wall division
};

class SmallOpening : public WallDiv, public ::testing::WithParamInterface<small_case> {};

TEST_P(SmallOpening, JoinedIntoTheWallOnlyWithinTheLimits) {
  const small_case c = GetParam();
  building b;
  b.xspans = {c.span};
  b.heights = {3000};
  b.wall(x_edge(0, 0, 1)).opening(x_edge(0, 0, 1));
  b.list(WF_WLIST, wall_entry(1, 120));
  // The opening starts at 450 mm, so what remains on the far side is span - 450 - width. Its
  // height of 1000 is exactly a third of the 3000 mm wall and stays fixed, so width and side
  // length decide the three cases.
  b.list(WF_KLIST2X4, openings({{450, 1000, static_cast<int16_t>(c.width), 1000, 0}}));
  make(b);
  divide();
  const elm_rec& e = el(x_edge(0, 0, 1));
  ASSERT_EQ(e.N, 3);
  EXPECT_EQ(e.atm[1].P & ~(ATM_TWO_BY_FOUR | ATM_LIST118), c.want);
  if (c.want == 0x80001) {
    // An opening joined into the wall becomes a column as long as the opening is wide and as high
    // as the whole wall.
    EXPECT_EQ(e.atm[1].OT[0], static_cast<float>(c.width));
    EXPECT_EQ(e.atm[1].OT[1], 3000.0f);
  }
}

// Span 1900 with width 1000 leaves 450 mm on both sides and is still joined. 1901 with 1001 keeps
// the 450 mm but is a millimetre too wide. 1899 with 1000 leaves 449 mm on the far side and is
// refused for that.
INSTANTIATE_TEST_SUITE_P(
    Table, SmallOpening,
    ::testing::Values(small_case{1900, 1000, ATM_OPENING | ATM_WALL_COLUMN},
                      small_case{1901, 1001, ATM_OPENING | ATM_WALL_BEAM | ATM_WAIST_WALL},
                      small_case{1899, 1000, ATM_OPENING | ATM_WALL_BEAM | ATM_WAIST_WALL}),
    [](const ::testing::TestParamInfo<small_case>& i) {
      // Test names may hold only letters and digits here, and must differ within the suite, so the
      // case is spelled out as in span1900width1000.
      return "span" + std::to_string(i.param.span) + "width" + std::to_string(i.param.width);
    });

TEST_F(WallDiv, OpeningHigherThanAThirdOfTheWallStaysAnOpening) {
  building b;
  b.xspans = {2000};
  b.heights = {3000};
  b.wall(x_edge(0, 0, 1)).opening(x_edge(0, 0, 1));
  b.list(WF_WLIST, wall_entry(1, 120));
  // The width of 900 and the side lengths of 500 and 600 mm lie within the limits of the table
  // above, so it is the height alone that keeps this opening from being joined.
  b.list(WF_KLIST2X4, openings({{500, 1000, 900, 1001, 0}}));  // q = 1001 > 3000 / 3
  make(b);
  divide();
  EXPECT_EQ(el(x_edge(0, 0, 1)).atm[1].P & ATM_WALL_COLUMN, 0u);
}

TEST_F(WallDiv, WaistWallMergesIntoABeamStartingWithinFiveMillimetres) {
  building b;
  b.wall(x_edge(0, 0, 1));
  b.list(WF_WLIST, wall_entry(1, 120));
  make(b);
  load();
  // The waist wall starts at 104 and then at 105 beside a girder starting at 100. A difference of
  // 4 merges, 5 does not. The members are written afresh in both rounds because a merge moves and
  // clears them.
  for (int gap : {4, 5}) {
    elm_rec& e = el(x_edge(0, 0, 1));
    std::memset(e.atm, 0, sizeof e.atm);
    e.N = 3;
    e.atm[0] = elm_atm{};
    e.atm[0].P = ATM_GIRDER;
    e.atm[0].MP = 100;
    e.atm[1].P = ATM_WAIST_WALL | ATM_OPENING;
    e.atm[1].MP = 100 + gap;
    e.atm[1].ZA[0][0] = 700;
    e.atm[1].ZA[0][1] = 900;
    e.atm[1].ZA[0][2] = 120;
    e.atm[2].P = ATM_WALL_COLUMN;
    e.atm[2].MP = 800;
    elm_member_merge(2, 1, 1);
    if (gap == 4) {
      ASSERT_EQ(e.N, 2);
      // The girder takes over the waist-wall flag and its dimensions but not the opening flag. The
      // column behind moves up one place, and the slot it leaves is cleared.
      EXPECT_EQ(e.atm[0].P, ATM_GIRDER | ATM_WAIST_WALL);
      EXPECT_EQ(e.atm[0].ZA[0][1], 900);
      EXPECT_EQ(e.atm[1].MP, 800);
      EXPECT_EQ(e.atm[2].P, 0u);
    } else {
      EXPECT_EQ(e.N, 3) << "gap " << gap;
    }
  }
}

// Two columns with the same kind and the same end of 910 mm describe the same piece of wall. Left
// in place, they would count it twice.
TEST_F(WallDiv, TwinWallColumnsAreMerged) {
  building b;
  b.wall(x_edge(0, 0, 1));
  make(b);
  load();
  elm_rec& e = el(x_edge(0, 0, 1));
  e.N = 2;
  e.atm[0].P = e.atm[1].P = ATM_WALL_COLUMN;
  e.atm[0].EP = e.atm[1].EP = 910;
  elm_member_merge(2, 1, 1);
  EXPECT_EQ(e.N, 1);
}

TEST_F(WallDiv, LinksReachAcrossAMergedNode) {
  building b;
  b.xspans = {910, 910};
  b.yspans = {910, 910};
  make(b);
  load();
  // The flag is set by hand on the node at (3, 3) before the link pass, since the pass reads it to
  // decide where the links of that end lead.
  g_model.at(3, 3, 1).flags |= NODE_MERGED_YP;  // the end node of X edge (2, 3) merged up
  elm_link_pass(2, 3, 1);
  elm_joint_side(2, 3, 1);
  const elm_rec& e = el(x_edge(0, 1, 1));
  EXPECT_EQ(e.P, 1);
  // Node (3, 3) counts as one with (3, 5) above it. The upward link skips the edge (3, 4) between
  // them and takes (3, 6), and the sideways links of slots 3 and 5 start from the upper node at
  // (4, 5) and (2, 5). Ahead and below, (4, 3) and (3, 2) stay as they were.
  const int want[7][2] = {{4, 3}, {3, 6}, {3, 2}, {4, 5}, {0, 0}, {2, 5}, {0, 0}};
  for (int j = 0; j < 7; ++j) {
    EXPECT_EQ(e.link[7 + j].x, want[j][0]) << "slot " << j;
    EXPECT_EQ(e.link[7 + j].y, want[j][1]) << "slot " << j;
  }
  // End 0 (node (1, 3), not merged): the defaults.
  EXPECT_EQ(e.link[0].x, 0);  // slot 0 would be the margin edge x = 0
  EXPECT_EQ(e.link[0].y, 3);
  EXPECT_EQ(e.link[1].x, 1);
  EXPECT_EQ(e.link[1].y, 4);
  // Joint sides: slot 0 of end 0 always, slot 2 of both ends for an X element, slot 5 of
  // end 1 when the linked edge runs in X.
  EXPECT_TRUE(e.joint_mask & ELM_LINK_BIT[0][0]);
  EXPECT_FALSE(e.joint_mask & ELM_LINK_BIT[1][0]);
  EXPECT_TRUE(e.joint_mask & ELM_LINK_BIT[1][2]);
  EXPECT_FALSE(e.joint_mask & ELM_LINK_BIT[1][1]);
  EXPECT_TRUE(e.joint_mask & ELM_LINK_BIT[1][5]);
}

TEST_F(WallDiv, WallEndsExtendByHalfTheCrossingWall) {
  building b;
  b.xspans = {1820};
  b.yspans = {1820};
  b.wall(x_edge(0, 0, 1), 1).wall(y_edge(0, 0, 1), 2).wall(y_edge(1, 0, 1), 3);
  b.list(WF_WLIST, wall_entry(1, 100));
  b.list(WF_WLIST, wall_entry(1, 90));
  b.list(WF_WLIST, wall_entry(1, 121));
  make(b);
  divide();
  const elm_rec& e = el(x_edge(0, 0, 1));
  // Half of the 90 mm wall crossing at the start, while the far end meets one of 121 mm and gets
  // 60. The wall's own thickness of 100 plays no part.
  EXPECT_EQ(e.WSID[0], 45);
  EXPECT_EQ(e.WSID[1], 60);  // integer half
  // The links of the X edge's end node: slot 1 the Y edge above it.
  EXPECT_EQ(e.link[7 + 1].x, 3);
  EXPECT_EQ(e.link[7 + 1].y, 2);
  EXPECT_TRUE(e.support_mask & ELM_LINK_BIT[1][1]);
  EXPECT_FALSE(e.support_mask & ELM_LINK_BIT[1][0]);
  EXPECT_TRUE(e.link_mask & ELM_LINK_BIT[1][1]);   // a bearing wall on the linked edge
  EXPECT_FALSE(e.link_mask & ELM_LINK_BIT[1][2]);  // the margin edge below carries nothing
}

TEST_F(WallDiv, MarginElementsArePhantomPanels) {
  building b;
  b.xspans = {1820};
  b.heights = {2700};
  b.wall(x_edge(0, 0, 1));
  make(b);
  divide();
  const elm_rec& e = el(x_edge(0, 0, 1));
  EXPECT_EQ(e.PT[1].u, 1820);
  EXPECT_EQ(e.PT[3].v, 2700);
  EXPECT_EQ(e.KJ, 0);
  EXPECT_EQ(e.P, 1);
  // The cells before and after the building get a panel 5000 mm wide and as high as the storey but
  // without members. The one before runs from -5000 to 0 and ends at the first node; the one after
  // begins where the 1820 mm wall stops.
  const elm_rec& before = el({0, 1, 1});
  EXPECT_EQ(before.PT[0].u, -5000);
  EXPECT_EQ(before.PT[0].v, 0);
  EXPECT_EQ(before.PT[1].u, 0);
  EXPECT_EQ(before.PT[3].u, -5000);
  EXPECT_EQ(before.PT[3].v, 2700);
  EXPECT_EQ(before.N, 0);
  const elm_rec& after = el({4, 1, 1});
  EXPECT_EQ(after.PT[1].u, 5000);
  EXPECT_EQ(after.PT[2].u, 5000);
  EXPECT_EQ(after.PT[2].v, 2700);
  EXPECT_EQ(after.O_PT[0], e.O_PT[0] + 1820);
}

// The walls crossing at the inner nodes are 140 mm thick and would extend an end there by 70 mm.
// Because the middle wall runs on into its neighbours at both nodes, that length already belongs
// to them and the extension must be 0.
TEST_F(WallDiv, WallContinuingAtBothEndsGetsNoExtension) {
  building b;
  b.xspans = {910, 910, 910};
  for (int i = 0; i < 3; ++i) b.wall(x_edge(i, 0, 1), 1);
  b.wall(y_edge(1, 0, 1), 2).wall(y_edge(2, 0, 1), 2);  // crossing walls at both inner nodes
  b.list(WF_WLIST, wall_entry(1, 100)).list(WF_WLIST, wall_entry(1, 140));
  make(b);
  divide();
  const elm_rec& mid = el(x_edge(1, 0, 1));
  EXPECT_TRUE(mid.support_mask & ELM_LINK_BIT[0][0]);
  EXPECT_TRUE(mid.support_mask & ELM_LINK_BIT[1][0]);
  EXPECT_EQ(mid.WSID[0], 0);
  EXPECT_EQ(mid.WSID[1], 0);
  EXPECT_EQ(el(x_edge(0, 0, 1)).WSID[1], 0);  // continues into the middle one
}

TEST_F(WallDiv, ConcreteStoreyGetsNoTwoByFourMark) {
  building b;
  b.wall(x_edge(0, 0, 1));
  b.list(WF_WLIST, wall_entry(1, 150));
  make(b);
  wkai_rec k{};
  const int row = 2 - 1;  // record nz - z of level 1 (nz = 2)
  // The storey record is read, changed in its kind and written back, so its other fields keep what
  // the builder gave them. This happens before divide(), whose load() takes the storeys from the
  // project.
  ASSERT_GE(wfc_read(WF_WKAI, row, 1, &k, sizeof k), 0);
  k.kind = 1;
  ASSERT_GE(wfc_writ(WF_WKAI, row, 1, &k), 0);
  divide();
  const elm_rec& e = el(x_edge(0, 0, 1));
  ASSERT_EQ(e.N, 1);
  EXPECT_EQ(e.atm[0].P, ATM_WALL_COLUMN);
}

TEST_F(WallDiv, TwoByFourStoreyMarksEveryMember) {
  building b;
  b.wall(x_edge(0, 0, 1));
  b.list(WF_WLIST, wall_entry(1, 100));
  make(b);
  divide();
  const elm_rec& e = el(x_edge(0, 0, 1));
  ASSERT_EQ(e.N, 1);
  // Compared without masking: on a storey as the builder makes it, the two-by-four mark is the one
  // addition to the column flag.
  EXPECT_EQ(e.atm[0].P, ATM_WALL_COLUMN | ATM_TWO_BY_FOUR);
}

TEST_F(WallDiv, TwoPartitionWallsOnOneRegionSumInOneRecord) {
  building b;
  b.xspans = {1000};
  b.yspans = {1000};
  b.heights = {2500};
  b.floor(panel(0, 0, 0), panel(0, 0, 0), 3);
  b.wall(x_edge(0, 0, 1), 1).wall(x_edge(0, 1, 1), 1);  // the region's outer sides
  wlist_rec w = wall_entry(3, 100);
  w.layers = 1;
  w.layer_weight = 500;  // 0.5 kN/m2, no concrete weight without KI_WL
  b.list(WF_WLIST, w);
  make(b);
  load();
  // The weights of a region are summed in its record, so the file has to start empty; anything
  // left from loading would be added to the expected sum.
  wfc_clear(WF_KW_MJS);
  for (int y : {1, 3}) {
    // Each wall goes through the steps in order: geometry sets its outline, shaping makes the
    // member from it, and the last call weighs the member and adds it to the region. One wall
    // gives 1.0 x 2.5 x 0.5 = 1.25 kN, so the second brings the record to 2.5.
    elm_geometry(2, y, 1);
    WJ_ELKE(2, y, 1);
    wj_jijyu_set(2, y, 1);
  }
  const std::string r = records("KW_MJS");
  ASSERT_EQ(r.size(), sizeof(kw_mjs_rec));
  float wt;
  std::memcpy(&wt, r.data() + 8, sizeof wt);
  EXPECT_NEAR(wt, 2 * 1.0 * 2.5 * 0.5, 1e-5);  // the whole of each wall: one outer side each
  int16_t slist;
  std::memcpy(&slist, r.data() + 6, sizeof slist);
  EXPECT_EQ(slist, 3);
}

TEST_F(WallDiv, MemberSelfWeightsByTheirClosedForms) {
  building b;
  b.wall(x_edge(0, 0, 1), 1).beam(x_edge(0, 0, 1), 1);
  wlist_rec w = wall_entry(1, 120);
  w.layers = 2;
  w.layer_weight = 400;  // 0.8 kN/m2
  b.list(WF_WLIST, w);
  glist_rec g{};
  std::memcpy(g.name, "G", 2);
  g.kind = 1;
  g.finish_shape = 1;
  g.finish_load = 500;
  g.slab_thick = 150;
  b.list(WF_GLIST, g);
  ki_wl_rec kw{};
  kw.wall_conc = 1;
  b.list(31, kw);
  so_gs_rec sg{};
  // Walls and beams name different entries of the same concrete list, 24 for walls and 23 for
  // beams, so a mix-up between the two shows in the girder's weight.
  sg.beam_conc = 2;
  b.list(32, sg);
  mconc_rec c1{}, c2{};
  std::memcpy(c1.name, "A", 2);
  c1.gamma = 24;
  c2 = c1;
  c2.gamma = 23;
  b.list(101, c1).list(101, c2);
  make(b);
  load();
  // The members are written by hand instead of coming from the division, so that each weight
  // formula meets dimensions that can be worked out on paper.
  elm_rec& e = el(x_edge(0, 0, 1));
  e.N = 3;
  elm_atm& wb = e.atm[0];
  wb.P = ATM_WALL_BEAM | ATM_WAIST_WALL | ATM_HANGING_WALL;
  wb.OT[0] = 1000;
  wb.OT[1] = 600;
  wb.OT[2] = 120;
  const int16_t waist[3] = {1000, 900, 120}, hanging[3] = {1000, 300, 100};
  std::memcpy(wb.ZA[0], waist, sizeof waist);
  std::memcpy(wb.ZA[1], hanging, sizeof hanging);
  elm_atm& gi = e.atm[1];
  gi.P = ATM_GIRDER;
  gi.OT[0] = 2000;
  gi.OT[1] = 300;
  gi.OT[2] = 120;
  gi.LST = 1;
  elm_atm& thin = e.atm[2];
  thin.P = ATM_WALL_BEAM;
  thin.OT[0] = 500;
  thin.OT[1] = 300;
  double wt = 0;
  EXPECT_EQ(mj_jijyu(2, 1, 1, 0, wt, 0), 0);
  // 1 x 0.6 x 0.12 x 24 + 1 x 0.6 x 0.8, and the same for the waist and the hanging wall.
  EXPECT_NEAR(wt, 1.728 + 0.48 + 2.592 + 0.72 + 0.72 + 0.24, 1e-9);
  wt = 0;
  EXPECT_EQ(mj_jijyu(2, 1, 1, 1, wt, 0), 0);
  // Finish 0.5 kN/m2 over the girth 2 (0.3 - 0.15) + 0.12 per depth 0.3; concrete 23.
  EXPECT_NEAR(wt, 2 * 0.3 * 0.12 * 23 + 2 * 0.3 * (0.5 * 0.42 / 0.3), 1e-9);
  wt = 0;
  // The third member was given no thickness. The call returns -1, leaves the weight at 0 and logs
  // the dimensions in metres, which is why 500 and 300 mm appear as 0.5 and 0.3.
  EXPECT_EQ(mj_jijyu(2, 1, 1, 2, wt, 0), -1);  // no thickness
  EXPECT_EQ(wt, 0);
  EXPECT_NE(runlog().find("mj_jijyu() PT(2,1,1) BZ(0.500000)(0.300000)(0.000000)"),
            std::string::npos);
  const double dims[3] = {2, 0.3, 0.12};
  // Here the entry is counted from 0, while a member's list number counts from 1. A girth of 0.42
  // m at 0.5 kN/m2, divided by the depth of 0.3 m, gives 0.7.
  EXPECT_NEAR(beam_finish_weight(0, dims), 0.7, 1e-12);
  // The changed entry goes in as a second record at index 1, so the first one with its valid shape
  // stays as it was.
  g.finish_shape = 7;  // a finish shape outside 1-6 carries no finish weight
  ASSERT_GE(wfc_writ(WF_GLIST, 1, 1, &g), 0);
  EXPECT_EQ(beam_finish_weight(1, dims), 0);
}

// A lumber girder of a two-by-four storey standing on a floor is weighed by its lumber (three
// 38 x 286 pieces at the cited 5 kN/m3 when its entry gives no unit weight), never as concrete.
TEST_F(WallDiv, ALumberGirderIsWeighedByItsLumber) {
  building b;
  b.wall(x_edge(0, 0, 1), 1).beam(x_edge(0, 0, 1), 1);
  b.list(WF_WLIST, wall_entry(1, 120));
  glist_rec g{};
  std::memcpy(g.name, "G1", 3);
  // Three plies of 38 mm make up the width of 114, and the depth of 286 equals that of the lumber
  // size the entry points to.
  g.kind = 4, g.width = 114, g.depth = 286, g.sunpo = 1, g.plies = 3;
  b.list(WF_GLIST, g);
  wk_sunpo_rec su{};
  su.b = 38, su.d = 286;
  b.list(WF_WK_SUNPO, su);
  ki_wl_rec kw{};
  kw.wall_conc = 1;
  b.list(31, kw);
  so_gs_rec sg{};
  sg.beam_conc = 1;
  b.list(32, sg);
  mconc_rec c{};
  std::memcpy(c.name, "A", 2);
  c.gamma = 24;
  b.list(101, c);
  make(b);
  load();
  elm_rec& e = el(x_edge(0, 0, 1));
  e.N = 1;
  elm_atm& gi = e.atm[0];
  gi.P = ATM_GIRDER | ATM_TWO_BY_FOUR;
  gi.OT[0] = 2000, gi.OT[1] = 286, gi.OT[2] = 114;
  gi.LST = 1;
  double wt = 0;
  EXPECT_EQ(mj_jijyu(2, 1, 1, 0, wt, 0), 0);
  // 2 m of three 38 x 286 pieces at 5 kN/m3 come to about 0.326 kN. Taken as concrete at 24 kN/m3,
  // the same section would weigh about 1.565, so the two cannot be confused.
  EXPECT_NEAR(wt, 2 * 3 * 0.038 * 0.286 * 5.0, 1e-9);
  // Over a wall column of 0.92 m the girder's part weighs as its lumber too: the column's
  // finishes over 2.7 - 0.286 m of its height and 0.92 x 3 x 0.038 x 0.286 x 5 kN/m3, not the
  // beam concrete's 24 kN/m3.
  e.N = 2;
  elm_atm& col = e.atm[1];
  col.P = ATM_WALL_COLUMN | ATM_TWO_BY_FOUR;
  col.OT[0] = 920, col.OT[1] = 2700, col.OT[2] = 114;
  col.LST = 1;
  // The column is weighed alone first, and its weight per square metre is taken from that result.
  // The second expectation then depends on how the girder's part is treated and not on an assumed
  // finish weight.
  double bare = 0;
  EXPECT_EQ(mj_jijyu(2, 1, 1, 1, bare, 0), 0);
  const double finish = bare / (2.7 * 0.92);
  col.P |= ATM_BEAM_ON_COLUMN;
  col.ST[0] = 920, col.ST[1] = 286, col.ST[2] = 114;
  col.STLST = 1;
  wt = 0;
  EXPECT_EQ(mj_jijyu(2, 1, 1, 1, wt, 0), 0);
  EXPECT_NEAR(wt, (2.7 - 0.286) * 0.92 * finish + 0.92 * 3 * 0.038 * 0.286 * 5.0, 1e-9);
}

// Stands in for the program's check report. It counts the calls and keeps the values of the latest
// one in globals, packing count, code, severity and flag into one number: count 1, code 64,
// severity 1 and flag 1 give 1000 + 6400 + 10 + 1 = 7411.
int16_t g_check_cell[4];
int g_checks = 0;
int record_check(int16_t code, const int16_t cell[3], int severity, int count, double, int flag) {
  ++g_checks;
  g_check_cell[0] = cell[0];
  g_check_cell[1] = cell[1];
  g_check_cell[2] = cell[2];
  g_check_cell[3] = static_cast<int16_t>(code * 100 + severity * 10 + flag + 1000 * count);
  return 0;
}

TEST_F(WallDiv, PartitionWallWithoutFloorIsReportedAndOneWithABeamKeepsTheBeam) {
  building b;
  b.xspans = {910, 910};
  b.floor(panel(1, 0, 0), panel(1, 0, 0), 1);
  b.wall(x_edge(0, 0, 1), 1);               // no floor on either side
  b.wall(x_edge(1, 0, 1), 1).beam(x_edge(1, 0, 1), 1);  // on the lower side of the region
  b.list(WF_WLIST, wall_entry(3, 120));
  glist_rec g{};
  std::memcpy(g.name, "G", 2);
  g.kind = 1;
  g.width = 105;
  g.depth = 240;
  b.list(WF_GLIST, g);
  make(b);
  load();
  for (int x : {2, 4}) {
    elm_geometry(x, 1, 1);
    WJ_ELKE(x, 1, 1);
  }
  wfc_clear(WF_KW_MJS);
  // The counter is a global and outlives a test, so it is cleared before the recorder is bound.
  g_checks = 0;
  mj_check_bind(record_check);
  wj_jijyu_set(2, 1, 1);
  wj_jijyu_set(4, 1, 1);
  // The recorder is unbound before the first check, so a failing assertion cannot leave it bound
  // for the tests that follow.
  mj_check_bind(nullptr);
  EXPECT_EQ(g_checks, 1);
  EXPECT_EQ(g_check_cell[0], 2);
  EXPECT_EQ(g_check_cell[1], 1);
  EXPECT_EQ(g_check_cell[2], 0);
  EXPECT_EQ(g_check_cell[3], 1000 * 1 + 6400 + 10 + 1);  // entry 1, code 64, severity 1, flag 1
  // Without a floor region the wall still becomes a partition wall, but it is reported at the
  // level below, 0, and adds no weight record. The one record counted at the end belongs to the
  // wall beside the region.
  EXPECT_EQ(el(x_edge(0, 0, 1)).atm[0].P, ATM_WALL_ON_FLOOR);
  const elm_rec& e = el(x_edge(1, 0, 1));
  ASSERT_EQ(e.N, 1);
  EXPECT_EQ(e.atm[0].P, ATM_WALL_ON_FLOOR | ATM_GIRDER);
  EXPECT_EQ(e.atm[0].OT[0], 910.0f);
  EXPECT_EQ(e.atm[0].OT[1], 240.0f);
  EXPECT_EQ(e.atm[0].OT[2], 105.0f);
  EXPECT_EQ(e.atm[0].STLST, 240);
  EXPECT_EQ(e.atm[0].LST, 1);
  EXPECT_EQ(wfc_rcnt(WF_KW_MJS), 1);
}

// ---- Shaping -----------------------------------------------------------------------------------
class Shaping : public WallDiv {
 protected:
  elm_rec& wall(std::initializer_list<item> holes) {
    building b;
    b.xspans = {3000};
    b.wall(x_edge(0, 0, 1));
    b.list(WF_WLIST, wall_entry(1, 120));
    make(b);
    load();
    elm_rec& e = el(x_edge(0, 0, 1));
    // Sets three corners of a 3000 x 2700 outline, counter-clockwise from the lower right; the
    // lower left stays at the origin. Tests with a sloped top overwrite them afterwards through
    // the returned reference.
    e.PT[1] = {3000, 0};
    e.PT[2] = {3000, 2700};
    e.PT[3] = {0, 2700};
    int n = 0;
    for (const item& h : holes) {
      elm_opn& o = e.opn[n++];
      o.ep[0] = {h.u, h.v};
      o.ep[1] = {static_cast<int16_t>(h.u + h.w), h.v};
      o.ep[2] = {static_cast<int16_t>(h.u + h.w), static_cast<int16_t>(h.v + h.h)};
      o.ep[3] = {h.u, static_cast<int16_t>(h.v + h.h)};
    }
    // The element has to state how many openings it holds, since the shaping takes its count from
    // here.
    e.FLG = static_cast<uint8_t>(n);
    return e;
  }
};

TEST_F(Shaping, PlainWallGivesOneColumnOfMeanLengthAndHeight) {
  elm_rec& e = wall({});
  e.PT[1] = {1800, 0};
  e.PT[2] = {1900, 2800};
  e.PT[3] = {100, 2600};
  e.KJ = 0x1;
  WJ_ELKE(2, 1, 1);
  ASSERT_EQ(e.N, 1);
  const elm_atm& m = e.atm[0];
  EXPECT_EQ(m.P, ATM_WALL_COLUMN);
  // Each end is the mean of its lower and upper corner: (0 + 100) / 2 = 50 and (1800 + 1900) / 2 =
  // 1850. The height is the mean of 2600 and 2800.
  EXPECT_EQ(m.MP, 50);
  EXPECT_EQ(m.EP, 1850);
  EXPECT_EQ(m.OT[0], 1800.0f);
  EXPECT_EQ(m.OT[1], 2700.0f);
  EXPECT_EQ(m.OT[2], 120.0f);
  EXPECT_EQ(m.ST[0], 1811);  // sqrt(1800^2 + 200^2) along the sloped top
}

// The openings cover 500-1300 and 1000-1700, so they join into one group from 500 to 1700. It is
// described by its extremes: the lower sill of 600 and the higher head of 2100.
TEST_F(Shaping, OverlappingOpeningsFormOneGroup) {
  elm_rec& e = wall({{500, 900, 800, 1000, 0}, {1000, 600, 700, 1500, 0}});
  WJ_ELKE(2, 1, 1);
  ASSERT_EQ(e.N, 3);
  EXPECT_EQ(e.atm[0].P, ATM_WALL_COLUMN);
  EXPECT_EQ(e.atm[0].EP, 500);
  const elm_atm& g = e.atm[1];
  EXPECT_EQ(g.P, ATM_OPENING | ATM_WALL_BEAM | ATM_WAIST_WALL);
  EXPECT_EQ(g.MP, 500);
  EXPECT_EQ(g.EP, 1700);
  EXPECT_EQ(g.OT[0], 1200.0f);
  EXPECT_EQ(g.OT[1], 600.0f);  // 2700 - the higher head 2100
  EXPECT_EQ(g.STLST, 600);
  EXPECT_EQ(g.ZA[0][0], 1200);
  EXPECT_EQ(g.ZA[0][1], 600);  // the lower sill
  EXPECT_EQ(g.ZA[0][2], 120);
  EXPECT_EQ(e.atm[2].MP, 1700);
  EXPECT_EQ(e.atm[2].OT[0], 1300.0f);
}

// The openings meet at 1000 without overlapping, so they stay apart, and the column between them
// would have no length and is left out. They are given in reverse order to show that the shaping
// sorts them.
TEST_F(Shaping, TouchingOpeningsAreTwoGroupsWithoutAColumnBetween) {
  elm_rec& e = wall({{1000, 600, 500, 1500, 0}, {500, 900, 500, 1000, 0}});
  WJ_ELKE(2, 1, 1);
  ASSERT_EQ(e.N, 4);
  EXPECT_EQ(e.atm[0].EP, 500);
  EXPECT_EQ(e.atm[1].MP, 500);   // sorted by u
  EXPECT_EQ(e.atm[1].EP, 1000);
  EXPECT_EQ(e.atm[2].MP, 1000);
  EXPECT_EQ(e.atm[2].EP, 1500);
  EXPECT_EQ(e.atm[3].P, ATM_WALL_COLUMN);
  EXPECT_EQ(e.atm[3].MP, 1500);
}

// The opening starts at the wall's edge and fills its height, so nothing remains before, above or
// below it. Just the column from 900 to 3000 is left.
TEST_F(Shaping, OpeningFromTheFloorToTheTopLeavesNoMember) {
  elm_rec& e = wall({{0, 0, 900, 2700, 0}});
  WJ_ELKE(2, 1, 1);
  ASSERT_EQ(e.N, 1);  // no first column, no wall beam, no waist wall: only the last column
  EXPECT_EQ(e.atm[0].MP, 900);
}

TEST_F(Shaping, SlopedTopFollowsTheTopEdge) {
  elm_rec& e = wall({{1000, 500, 1000, 1000, 0}});
  e.PT[2] = {3000, 3000};
  e.PT[3] = {0, 2000};
  e.KJ = 0x1;
  WJ_ELKE(2, 1, 1);
  ASSERT_EQ(e.N, 3);
  // Top edge height at u: 2000 + u / 3, rounded: 2333 at 1000, 2667 at 2000.
  const elm_atm& a = e.atm[0];
  EXPECT_EQ(a.EP, 1000);
  EXPECT_EQ(a.OT[1], 2167.0f);  // (2000 + 2333) / 2, halves away from zero
  EXPECT_EQ(a.ST[0], 1054);     // |(0, 2000) - (1000, 2333)|
  const elm_atm& g = e.atm[1];
  // With a sloped top the part above the opening also carries the hanging-wall flag, which the
  // group under a level top in the overlapping case does not have.
  EXPECT_EQ(g.P, ATM_OPENING | ATM_WALL_BEAM | ATM_HANGING_WALL | ATM_WAIST_WALL);
  EXPECT_EQ(g.OT[1], 791.0f);   // distance of (1000, 1500) from the top line: 2.5e6 / sqrt(1e7)
  EXPECT_EQ(g.STLST, 833);      // 2333 - 1500
  EXPECT_EQ(g.OT[0], 1054.0f);  // |(1000, 2333) - (2000, 2667)|
  const elm_atm& b = e.atm[2];
  EXPECT_EQ(b.MP, 2000);
  EXPECT_EQ(b.OT[1], 2834.0f);  // (3000 + 2667) / 2
}

// Outlines and openings drawn at random (fixed seed): the shaping keeps within its members
// and makes no member that is empty or runs backwards.
TEST_F(Shaping, RandomOutlinesAndOpeningsGiveOrderedMembers) {
  // The project is built once, and the 2000 rounds rewrite the outline and openings of the same
  // element, so members left over from one round could show up in the next.
  elm_rec& e = wall({});
  std::mt19937 rng(29);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int run = 0; run < 2000; ++run) {
    const int len = pick(500, 6000);
    e.PT[0] = {0, 0};
    e.PT[1] = {len, 0};
    e.PT[3] = {pick(0, 1) ? 0 : pick(0, 300), pick(1500, 3500)};
    e.PT[2] = {len - (pick(0, 1) ? 0 : pick(0, 300)), pick(0, 2) ? e.PT[3].v : pick(1500, 3500)};
    // The shape code must agree with the drawn corners: 0x1 when the top rises to the right, 0x2
    // when it falls, 0 when it is level.
    e.KJ = e.PT[3].v < e.PT[2].v ? 0x1 : e.PT[2].v < e.PT[3].v ? 0x2 : 0;
    const int n = pick(0, 5);
    for (int k = 0; k < n; ++k) {
      // Openings may begin up to 200 mm before the wall and end beyond it, so the shaping also
      // meets openings that lie partly outside the outline.
      const int u = pick(-200, len), w = pick(1, 1500), v = pick(0, 2000), h = pick(1, 2000);
      elm_opn& o = e.opn[k];
      o = elm_opn{};
      o.ep[0] = {static_cast<int16_t>(u), static_cast<int16_t>(v)};
      o.ep[1] = {static_cast<int16_t>(u + w), static_cast<int16_t>(v)};
      o.ep[2] = {static_cast<int16_t>(u + w), static_cast<int16_t>(v + h)};
      o.ep[3] = {static_cast<int16_t>(u), static_cast<int16_t>(v + h)};
    }
    e.FLG = static_cast<uint8_t>(n);
    WJ_ELKE(2, 1, 1);
    // With n openings there are at most n groups and n + 1 columns around them, so five openings
    // give no more than 11 members.
    ASSERT_LE(e.N, 2 * n + 1) << "run " << run;
    for (int k = 0; k < e.N; ++k) {
      const elm_atm& m = e.atm[k];
      ASSERT_NE(m.P, 0u) << "run " << run << " member " << k;
      // The opening flag alone would mean a member with no wall above or below it, which should
      // have been left out.
      ASSERT_NE(m.P, ATM_OPENING) << "run " << run << " member " << k;
      ASSERT_LE(m.MP, m.EP) << "run " << run << " member " << k;
      if (m.P & ATM_WALL_COLUMN) {
        ASSERT_GT(m.OT[0], 0.0f) << "run " << run << " member " << k;
      }
    }
    // Slots past the count must be empty, including those filled in an earlier round that had more
    // members.
    for (int k = e.N; k < ELM_MEMBERS; ++k) ASSERT_EQ(e.atm[k].P, 0u) << "run " << run;
  }
}

// An outline marked as a triangle or a line cannot be divided. The element ends without members,
// and the error goes both to the message file and, with the cell, to the run log.
TEST_F(Shaping, TriangleOutlineIsError2001) {
  elm_rec& e = wall({});
  e.KJ = 0x4;
  WJ_ELKE(2, 1, 1);
  EXPECT_EQ(e.N, 0);
  EXPECT_NE(jerr().find(s("2001 形状が３角形か直線です")), std::string::npos) << jerr();
  EXPECT_NE(runlog().find(s("WJ_ELKE() 形状が３角形か直線です(2,1,1)")), std::string::npos);
}

// ---- Self weight -------------------------------------------------------------------------------
TEST_F(WallDiv, PartitionWallOnASharedBoundaryHalvesIntoEachRegion) {
  building b;
  b.xspans = {910, 910};
  b.yspans = {1820};
  b.heights = {2700};
  b.floor(panel(0, 0, 0), panel(0, 0, 0), 1).floor(panel(1, 0, 0), panel(1, 0, 0), 2);
  b.wall(y_edge(1, 0, 1), 1);
  wlist_rec w = wall_entry(3, 120);
  w.layers = 2;
  w.layer_weight = 300;  // 2 x 300 / 1000 = 0.6 kN/m2
  w.finish_count = 1;
  w.finish[0] = 1;
  b.list(WF_WLIST, w);
  mslbdl_rec f{};
  f.per_area = 1;
  f.value = 200;  // 0.2 kN/m2
  b.list(109, f);
  ki_wl_rec k{};
  k.wall_conc = 1;
  b.list(31, k);
  mconc_rec c{};
  std::memcpy(c.name, "FC", 3);
  c.gamma = 24;
  b.list(101, c);
  make(b);
  load();
  // The wall is the Y edge at cell (3, 2), between the panels at x = 2 and x = 4. Both floors end
  // there, so the wall lies on the border of two regions and its weight has to be shared.
  elm_geometry(3, 2, 1);
  WJ_ELKE(3, 2, 1);
  wfc_clear(WF_KW_MJS);
  wj_jijyu_set(3, 2, 1);
  // 1.82 m x 2.7 m x 0.12 m x 24 kN/m3 + 1.82 x 2.7 x 0.8 kN/m2, half to each region.
  const double half = (1.82 * 2.7 * 0.12 * 24 + 1.82 * 2.7 * 0.8) / 2;
  EXPECT_EQ(el(y_edge(1, 0, 1)).atm[0].P, ATM_WALL_ON_FLOOR);
  const std::string r = records("KW_MJS");
  ASSERT_EQ(r.size(), 2 * sizeof(kw_mjs_rec));
  for (int i = 0; i < 2; ++i) {
    const char* p = r.data() + i * sizeof(kw_mjs_rec);
    int16_t cell[4];
    float wt;
    std::memcpy(cell, p, sizeof cell);
    std::memcpy(&wt, p + 8, sizeof wt);
    // The records come in the order left region, right region, each with its panel's cell on level
    // 0, the floor beneath the wall.
    EXPECT_EQ(cell[0], i == 0 ? 2 : 4);
    EXPECT_EQ(cell[1], 2);
    EXPECT_EQ(cell[2], 0);
    EXPECT_EQ(cell[3], i + 1);  // SLIST entry of the region
    EXPECT_NEAR(wt, half, 1e-4);
  }
}

}  // namespace
