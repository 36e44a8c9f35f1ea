// The later wall-division passes on hand-made element tables over small built projects: short
// end columns, cantilever marks and beams, walls without a wall below, foundation beams, beam
// runs and node marks, wall loads on opening beams, wall quantity, end zones and use marks.
#include <array>
#include <cmath>
#include <cstring>

#include "common/numerics/beamform.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/sqar.h"
#include "common/recfile/records/wallqty.h"
#include "modelgen/gen3.h"
#include "modelgen/openings.h"
#include "modelgen/walldiv.h"
#include "modelgen/wd_cells.h"
#include "tests/modelgen/plan_fixture.h"

using kobu_test::building;
using kobu_test::x_edge;

namespace {

// Tests lay out elements by hand with put and run one pass on them directly, so a failure points
// at that pass. Nodes of the plan sit at odd x and odd y and the edges between them have one even
// coordinate: edge (2,1) joins nodes (1,1) and (3,1), edge (3,2) runs along Y. el and put return
// references into the element table, so a test sees the changes of a pass without fetching the
// element again.
class Gen3 : public Plan {
 protected:
  // A project of the given spans and storeys, loaded, element table zero.
  void start(std::vector<int32_t> xs, std::vector<int32_t> ys = {910}, int above = 1,
             void (*more)(building&) = nullptr) {
    // The hook runs before make, so list records, walls and beams added there become part of the
    // made project. It is a plain function pointer, so a lambda passed here cannot capture; null
    // skips it.
    building b;
    b.xspans = std::move(xs);
    b.yspans = std::move(ys);
    b.above = above;
    if (more) more(b);
    make(b);
    load();
  }
  // Throws on a position without an element, which ends the test there instead of letting it go on
  // through a null pointer.
  elm_rec& el(int x, int y, int z) {
    elm_rec* e = ELMI(x, y, z);
    if (!e) throw std::runtime_error("no element");
    return *e;
  }
  // An element of length L and level top H with members (flags, start, end, depth, width).
  struct mem {
    uint32_t P;
    int32_t mp, ep;
    float d, t;
  };
  // Resets just the listed member slots, N and corners 1 to 3. Everything else in the element
  // survives a second put: links, link mask, FLG, CGB, corner 0 and slots past the new N. Tests
  // that loop over the same element rely on this or set those fields again. The list must fit in
  // ELM_MEMBERS slots.
  elm_rec& put(int x, int y, int z, int32_t L, int32_t H, std::initializer_list<mem> ms) {
    elm_rec& e = el(x, y, z);
    e.PT[1] = {L, 0};
    e.PT[2] = {L, H};
    e.PT[3] = {0, H};
    e.N = 0;
    for (const mem& m : ms) {
      elm_atm& a = e.atm[e.N++];
      a = elm_atm{};
      a.P = m.P;
      a.MP = m.mp;
      a.EP = m.ep;
      // The length is derived from the two offsets, so a member from 2000 to 2800 gets OT[0] =
      // 800; depth and width are taken as given.
      a.OT[0] = static_cast<float>(m.ep - m.mp);
      a.OT[1] = m.d;
      a.OT[2] = m.t;
    }
    return e;
  }
  static void keep_ends(int x, int y, int z, int32_t v) {
    // The lookup gives a const pointer, so the cast is what lets a test change the setting in the
    // loaded table. The assertion leaves this helper alone, not the calling test.
    wseg_rec* w = const_cast<wseg_rec*>(wd_wseg(x, y, z));
    ASSERT_NE(w, nullptr);
    w->slot[WS_END_COLUMNS] = v;
  }
  // Joins the end of a to the start of b by storing each one's cell in the other. The link mask is
  // not touched, so a test of a pass that reads it must set the bits itself.
  static void link(elm_rec& a, int ax, elm_rec& b, int bx, int y) {
    a.link[7] = {static_cast<int16_t>(bx), static_cast<int16_t>(y)};
    b.link[0] = {static_cast<int16_t>(ax), static_cast<int16_t>(y)};
  }
  template <class T>
  T rec(int file, int r) {
    // Zeroed first, so a failed read yields a record of zeros. The check is an EXPECT because a
    // fatal assertion cannot be used in a function that returns a value.
    T t{};
    EXPECT_GE(wfc_read(file, r, 1, &t, sizeof t), 0) << file << " " << r;
    return t;
  }
};

// ---- short end columns --------------------------------------------------------------------
TEST_F(Gen3, EndColumnBesideAnOpeningIsSoftenedBelowThreeTenthsOfItsHeight) {
  start({3600});
  // The setting must be 0 here: with the ends kept, the narrow columns would stay as they are and
  // the width limit would not show.
  keep_ends(2, 1, 1, 0);
  for (int w : {450, 470, 479, 480, 500}) {
    // The opening is always 1600 wide, so the right-hand column is 1500 to 1550 long, far over the
    // limit, and must stay a wall column in every round.
    elm_rec& e = put(2, 1, 1, 3600, 2400,
                     {{ATM_WALL_COLUMN, 0, w, 2400, 120},
                      {ATM_OPENING, w, w + 1600, 400, 120},
                      {ATM_WALL_COLUMN, w + 1600, 3600, 2400, 120}});
    e.FLG = 1;
    // Corners go round from the lower left. The opening is 2200 - 600 = 1600 high, which puts the
    // limit at 0.3 x 1600 = 480.
    e.opn[0].ep[0] = {static_cast<int16_t>(w), 600};
    e.opn[0].ep[1] = {static_cast<int16_t>(w + 1600), 600};
    e.opn[0].ep[2] = {static_cast<int16_t>(w + 1600), 2200};
    e.opn[0].ep[3] = {static_cast<int16_t>(w), 2200};
    end_pier_check(2, 1, 1);
    // The limit is strict: 479 is softened, 480 is kept. The softened piece takes the opening's
    // depth of 400, and the remaining 2400 - 400 = 2000 is shared equally by the walls below and
    // above it, 1000 each.
    if (w < 480) {
      EXPECT_EQ(e.atm[0].P, ATM_WALL_BEAM | ATM_WAIST_WALL | ATM_HANGING_WALL) << w;
      EXPECT_EQ(e.atm[0].OT[1], 400) << w;
      for (auto& za : e.atm[0].ZA) {
        EXPECT_EQ(za[0], w);
        EXPECT_EQ(za[1], 1000);
        EXPECT_EQ(za[2], 120);
      }
    } else {
      EXPECT_EQ(e.atm[0].P, ATM_WALL_COLUMN) << w;
    }
    EXPECT_EQ(e.atm[2].P, ATM_WALL_COLUMN);
  }
}

TEST_F(Gen3, LoneNarrowColumnBecomesAHalfHeightWallBeam) {
  start({3600});
  elm_rec& e = put(2, 1, 1, 400, 2400, {{ATM_WALL_COLUMN, 0, 400, 2400, 120}});
  end_pier_check(2, 1, 1);  // the edge's end-column setting 3 keeps both ends
  EXPECT_EQ(e.atm[0].P, ATM_WALL_COLUMN);
  // The same element is checked again with the ends released, which shows that the setting, not
  // the geometry, held it back the first time.
  keep_ends(2, 1, 1, 0);
  end_pier_check(2, 1, 1);
  EXPECT_EQ(e.atm[0].P, ATM_WALL_BEAM | ATM_WAIST_WALL | ATM_HANGING_WALL);
  // Without an opening the depth is half the height, 2400 / 2 = 1200, and each wall zone gets half
  // of the rest, (2400 - 1200) / 2 = 600.
  EXPECT_EQ(e.atm[0].OT[1], 1200);
  EXPECT_EQ(e.atm[0].ZA[0][1], 600);
  EXPECT_EQ(e.atm[0].ZA[1][1], 600);
}

// ---- cantilever marks -----------------------------------------------------------------------
TEST_F(Gen3, CantileverMarksPassAlongARunAndCancelWithoutSupport) {
  start({1000, 1000, 1000});
  for (bool supported : {true, false}) {
    // The members are laid again each round, so their flags are back to a bare girder and marks
    // from the supported round cannot pass for a result of the second.
    elm_rec& a = put(2, 1, 1, 1000, 2400, {{ATM_GIRDER, 0, 1000, 300, 105}});
    elm_rec& b = put(4, 1, 1, 1000, 2400, {{ATM_GIRDER, 0, 1000, 300, 105}});
    elm_rec& c = put(6, 1, 1, 1000, 2400, {{ATM_GIRDER, 0, 1000, 300, 105}});
    link(a, 2, b, 4, 1);
    link(b, 4, c, 6, 1);
    // Bit 0x8 goes with the link to the next element and 0x4 with the link to the previous one;
    // 0x1 on the first element is the support. It is the sole difference between the rounds, yet
    // it decides the marks of all three elements.
    a.link_mask = static_cast<uint16_t>(0x8 | (supported ? 0x1 : 0));
    b.link_mask = 0x4 | 0x8;
    c.link_mask = 0x4;
    cant_mark_line(0, 1, 1, 0);
    for (elm_rec* e : {&a, &b, &c}) {
      const uint32_t marks = e->atm[0].P & (ATM_CANT_START | ATM_CANT_END);
      EXPECT_EQ(marks, supported ? ATM_CANT_START : 0u) << supported;
    }
  }
}

// ---- cantilever beams and IRCG -------------------------------------------------------------
class Cant : public Gen3 {
 protected:
  void SetUp() override {
    Gen3::SetUp();
    start({3600, 3600}, {3600}, 1, [](building& b) {
      // The two records differ only in kind, and the cantilevers below pick them by number counted
      // from 1: number 1 comes out as a girder, number 2 as a foundation member.
      glist_rec g = kobu_test::named_record<glist_rec>("G1");
      g.kind = 1;
      g.width = 105;
      g.depth = 300;
      b.list(WF_GLIST, g);
      g.kind = 2;
      b.list(WF_GLIST, g);
    });
  }
  void node_cant(int x, int y, int z, int b, int16_t glist, int16_t len, int16_t dir,
                 int16_t sx, int16_t sy) {
    // The node carries just a flag; the beam data lies in the point segment the node's index leads
    // to, so both must be set. Direction 0 runs +x, 1 runs +y and 2 runs -x. The root offsets move
    // the starting point away from the node.
    idseg_rec& c = g_model.at(x, y, z);
    c.flags |= NODE_CANT_BEAM;
    cant_beam_blk& k = g_model.pseg[c.index].cant[b];
    k = cant_beam_blk{};
    k.glist = glist;
    k.length = len;
    k.dir = dir;
    k.root_x = sx;
    k.root_y = sy;
  }
};

TEST_F(Cant, CantileverIntoAnEmptyEdgeBecomesItsElement) {
  node_cant(1, 1, 1, 0, 1, 900, 0, 0, 0);
  node_cant(3, 1, 1, 1, 2, 700, 2, 0, 0);  // -x from the middle node into (2,1,1): occupied
  node_cant(1, 3, 1, 0, 1, 800, 2, 0, 0);  // -x at x = 1 into the margin (0,3,1)
  node_cant(5, 3, 1, 0, 2, 600, 2, 0, 0);  // -x at x = 5 into (4,3,1)
  // A beam running -x from node (5,3) is measured from the far end of its edge, so the edge needs
  // a length.
  el(4, 3, 1).PT[1].u = 3600;
  cant_beam_set(1, 1, 0);  // the first node of the walk starts the numbering
  // This call has to come before the one for node (3,1): it fills edge (2,1,1), and the later beam
  // must find that edge taken.
  cant_beam_set(1, 1, 1);
  cant_beam_set(3, 1, 1);
  cant_beam_set(1, 3, 1);
  cant_beam_set(5, 3, 1);
  const elm_rec& e = el(2, 1, 1);
  ASSERT_EQ(e.N, 1);
  EXPECT_EQ(e.atm[0].MP, 0);
  EXPECT_EQ(e.atm[0].EP, 900);
  EXPECT_EQ(e.atm[0].P, ATM_GIRDER | ATM_CANT_START);
  EXPECT_EQ(e.CGB, 1);
  EXPECT_EQ(e.atm[0].IREC, 0);
  const ircg_rec r = rec<ircg_rec>(WF_IRCG, 0);
  // Compares just the first ten 16-bit values of the record, so the layout of its beginning
  // matters here.
  const int16_t want[10] = {1, 1, 1, 0, 2, 1, 1, 0, 0, 0};
  EXPECT_EQ(std::memcmp(&r, want, sizeof want), 0);
  const elm_rec& m = el(0, 3, 1);
  // A beam running -x ends at its node and starts its own length before it. In the margin the node
  // is at 0, giving 0 - 800 = -800; on the 3600 edge below it gives 3600 - 600 = 3000.
  EXPECT_EQ(m.atm[0].MP, -800);
  EXPECT_EQ(m.atm[0].EP, 0);
  EXPECT_EQ(m.CGB, 2);
  const elm_rec& f = el(4, 3, 1);
  EXPECT_EQ(f.atm[0].MP, 3000);
  EXPECT_EQ(f.atm[0].EP, 3600);
  EXPECT_EQ(f.atm[0].P, ATM_FOUNDATION | ATM_CANT_END);
  EXPECT_EQ(wfc_rcnt(WF_IRCG), 3);  // the occupied edge gave no record
}

TEST_F(Cant, SideCantileverAttachesToTheMemberHoldingThePoint) {
  // The two members meet at 1200. A point exactly there goes to the second member at offset 0 when
  // both are wall beams, but to the first at offset 1200 when that is a wall column. From node 3,
  // at 3600, an offset of -300 gives 3300, which is 3300 - 1200 = 2100 along the second member.
  struct side_case {
    uint32_t first;
    int16_t s;
    int member, off;
    uint8_t attach;
    int node;  // node column; a negative offset is taken on the wall on its -x side
  } cases[] = {{ATM_WALL_BEAM, 1200, 1, 0, 0, 1}, {ATM_WALL_COLUMN, 1200, 0, 1200, 0, 1},
               {ATM_WALL_BEAM, -300, 1, 2100, 0x2, 3}};
  int n = 0;
  for (const side_case& c : cases) {
    elm_rec& e = put(2, 1, 1, 3600, 2400, {{c.first, 0, 1200, 300, 105},
                                           {ATM_WALL_BEAM, 1200, 3600, 300, 105}});
    node_cant(c.node, 1, 1, 0, 1, 900, 1, c.s, 0);  // +y, leaving the X wall at s
    // Just the first round restarts the record numbering, so the three cases write records 0, 1
    // and 2 and n can serve as the expected number. The attachments do not pile up, because put
    // clears the members.
    if (n == 0) cant_beam_set(1, 1, 0);
    cant_beam_set(c.node, 1, 1);
    const elm_atm& a = e.atm[c.member];
    ASSERT_EQ(a.cga_count, 1) << c.s;
    EXPECT_EQ(a.CGA[0].OFF, c.off);
    EXPECT_EQ(a.CGA[0].attach, c.attach);
    EXPECT_EQ(a.CGA[0].OT[0], 900);
    EXPECT_EQ(a.CGA[0].IREC, n);
    const ircg_rec r = rec<ircg_rec>(WF_IRCG, n);
    EXPECT_EQ(r.EN, c.member);
    EXPECT_EQ(r.F, 1);
    ++n;
  }
}

// ---- walls without a wall below --------------------------------------------------------------
TEST_F(Gen3, WallOnAFloorMakesItsBeamAGirderWithWaistAndHangingWalls) {
  start({3600}, {910}, 1, [](building& b) {
    b.list(WF_WLIST, [] {
      wlist_rec w = kobu_test::named_record<wlist_rec>("W2");
      w.kind = 2;
      return w;
    }());
    glist_rec g = kobu_test::named_record<glist_rec>("G1");
    g.kind = 1;
    g.width = 105;
    g.depth = 300;
    b.list(WF_GLIST, g);
    b.wall(x_edge(0, 0, 1)).beam(x_edge(0, 0, 1));
  });
  elm_rec& e = put(2, 1, 1, 3600, 2400, {{ATM_WALL_COLUMN | ATM_BEAM_ON_COLUMN, 0, 3600, 2400, 120}});
  // ST describes the beam carried on the column: length, depth, width. The pass makes it the
  // member itself, so 300 and 105 move to OT and list number 1 moves from STLST to LST. The walls
  // above and below get (2400 - 300) / 2 = 1050 each.
  e.atm[0].ST[0] = 3600;
  e.atm[0].ST[1] = 300;
  e.atm[0].ST[2] = 105;
  e.atm[0].STLST = 1;
  floor_wall_pass();
  const elm_atm& a = e.atm[0];
  EXPECT_EQ(a.P, ATM_GIRDER | ATM_WAIST_WALL | ATM_HANGING_WALL);
  EXPECT_EQ(a.OT[1], 300);
  EXPECT_EQ(a.OT[2], 105);
  EXPECT_EQ(a.STLST, 300);
  EXPECT_EQ(a.LST, 1);
  for (auto& za : a.ZA) {
    EXPECT_EQ(za[0], 3600);
    EXPECT_EQ(za[1], 1050);
    EXPECT_EQ(za[2], 105);
  }
}

TEST_F(Gen3, ConcreteWallOverAnOpeningIsSplitIntoColumnAndWallBeam) {
  start({3000}, {910}, 2);
  put(2, 1, 1, 3000, 2400, {{ATM_WALL_COLUMN, 0, 1000, 2400, 180}, {ATM_OPENING, 1000, 3000, 0, 180}});
  elm_rec& e = put(2, 1, 2, 3000, 2400, {{ATM_WALL_COLUMN, 0, 3000, 2400, 180}});
  // Calls the split for one element, without the building condition the pass applies. The wall is
  // cut at 1000, where the column below ends; the 2000 over the opening becomes a wall beam of
  // half the height, 2400 / 2 = 1200, with wall zones of (2400 - 1200) / 2 = 600.
  rc_wall_split_elem(2, 1, 2);
  ASSERT_EQ(e.N, 2);
  EXPECT_EQ(e.atm[0].P, ATM_WALL_COLUMN);
  EXPECT_EQ(e.atm[0].MP, 0);
  EXPECT_EQ(e.atm[0].EP, 1000);
  const elm_atm& b = e.atm[1];
  EXPECT_EQ(b.P, ATM_WALL_BEAM | ATM_WAIST_WALL | ATM_HANGING_WALL);
  EXPECT_EQ(b.MP, 1000);
  EXPECT_EQ(b.EP, 3000);
  EXPECT_EQ(b.OT[0], 2000);
  EXPECT_EQ(b.STLST, 1200);
  EXPECT_EQ(b.ZA[0][1], 600);
  EXPECT_EQ(b.ZA[1][1], 600);
  EXPECT_EQ(b.split_beam, 1);
}

TEST_F(Gen3, ConcreteSplitNeedsTheBuildingCondition) {
  start({3000}, {910}, 3);
  jis_k_rec j{};
  // In storey mode 0 the pass leaves the wall whole, even with a foundation beam two levels down
  // and a column below that covers just 1000 of its 3000.
  j.storey_mode = 0;
  ASSERT_GE(wfc_writ(WF_JIS_K, 0, 1, &j), 0);
  put(2, 1, 0, 3000, 0, {{ATM_FOUNDATION, 0, 3000, 400, 150}});
  put(2, 1, 1, 3000, 2400, {{ATM_WALL_COLUMN, 0, 1000, 2400, 180}});
  elm_rec& e = put(2, 1, 2, 3000, 2400, {{ATM_WALL_COLUMN, 0, 3000, 2400, 180}});
  rc_wall_split_pass();
  EXPECT_EQ(e.N, 1);
}

// Concrete wall storeys (storey mode 2) are split over openings only where the edge two levels
// down carries a foundation beam.
TEST_F(Gen3, ConcreteStoreysAreSplitOnlyOverAFoundationBeam) {
  for (const bool foundation : {true, false}) {
    // Starting anew gives a zero element table, so the pieces made in the first round cannot
    // affect the second.
    start({3000}, {910}, 3);
    jis_k_rec j{};
    j.storey_mode = 2;
    ASSERT_GE(wfc_writ(WF_JIS_K, 0, 1, &j), 0);
    const int nz = plan_levels();
    for (int z = 2; z < nz; ++z) {
      // Storey records count the opposite way to levels: level 2 is record nz - 2 and the topmost
      // level, nz - 1, is record 1. The record is read and written back so that its other fields
      // keep their values.
      wkai_rec k = rec<wkai_rec>(WF_WKAI, nz - z);
      k.kind = 1;
      ASSERT_GE(wfc_writ(WF_WKAI, nz - z, 1, &k), 0);
    }
    put(2, 1, 0, 3000, 0, {{foundation ? ATM_FOUNDATION : ATM_GIRDER, 0, 3000, 400, 150}});
    put(2, 1, 1, 3000, 2400, {{ATM_WALL_COLUMN, 0, 1000, 2400, 180}, {ATM_OPENING, 1000, 3000, 0, 180}});
    elm_rec& e = put(2, 1, 2, 3000, 2400, {{ATM_WALL_COLUMN, 0, 3000, 2400, 180}});
    // The condition is checked by itself first, so a wrong piece count below can be traced either
    // to the condition or to the split.
    EXPECT_EQ(found_beam_below(2, 1, 2), foundation ? 1 : 0);
    rc_wall_split_pass();
    EXPECT_EQ(e.N, foundation ? 2 : 1) << foundation;
  }
}

// A merged node points to the node it is merged into, two cells away along its merge.
TEST_F(Gen3, MergedNodesLeadToTheNodeTheyAreMergedInto) {
  start({2000, 2000}, {2000, 2000});
  const struct {
    uint32_t flag;
    int dx, dy;
  } cases[] = {{0, 0, 0},
               {NODE_MERGED_XM, -2, 0},
               {NODE_MERGED_XP, 2, 0},
               {NODE_MERGED_YM, 0, -2},
               {NODE_MERGED_YP, 0, 2}};
  for (const auto& c : cases) {
    uint32_t& f = g_model.at(3, 3, 1).flags;
    // The mask clears the top four bits before the new flag goes in, so the node has one merge
    // direction at a time while its other flags stay.
    f = (f & 0x0FFFFFFFu) | c.flag;
    // Seeded with 9, so the unmerged case passes only if the function really writes zeros.
    int off[2] = {9, 9};
    node_merge_offset(3, 3, 1, off);
    EXPECT_EQ(off[0], c.dx) << std::hex << c.flag;
    EXPECT_EQ(off[1], c.dy) << std::hex << c.flag;
  }
}

// A wall load in two trapezoidal pieces against the textbook fixed-end beam: a uniform load
// split in two gives the full-span values, a triangle peaking at mid-span its own.
TEST(WallLoadPieces, TwoPiecesAddUpToTheTextbookBeamValues) {
  // With these numbers the uniform case gives end moment 4, reaction 6, mid-span moment 6 and
  // deflection 10; the triangle gives 2.5, 3, 4 and 6.4. The end moments are those of a fixed
  // beam, while mid-span moment and deflection are those of a simply supported one.
  const double L = 4.0, w = 3.0;
  struct tcase {
    double w1, w2, w3;
    double fem, react, mid, defl;  // |M_end|, reaction, mid-span moment, EI delta
  } cases[] = {
      {1, 1, 1, w * L * L / 12, w * L / 2, w * L * L / 8, 5 * w * std::pow(L, 4) / 384},
      {0, 1, 0, 5 * w * L * L / 96, w * L / 4, w * L * L / 12, w * std::pow(L, 4) / 120},
  };
  for (const tcase& c : cases) {
    beam_case_rec in{};
    in.load_q = w;
    in.span_len = L;
    in.load_start = 0;
    // Each piece covers half the span. The three widths are the load's factors at the start, at
    // the joint and at the end, so 0, 1, 0 makes the triangle.
    in.load_len = L / 2;
    in.load_len2 = L / 2;
    in.width1 = c.w1;
    in.width2 = c.w2;
    in.width3 = c.w3;
    beam_end_rec out{};
    ASSERT_EQ(beam_two_piece_load(in, out), 0);
    // Moments and reactions at the start have the opposite sign to those at the far end, although
    // the load is symmetric.
    EXPECT_NEAR(out.m_start, -c.fem, 1e-9) << c.w1;
    EXPECT_NEAR(out.m_far, c.fem, 1e-9) << c.w1;
    EXPECT_NEAR(out.v_far, c.react, 1e-9) << c.w1;
    EXPECT_NEAR(out.v_start, -c.react, 1e-9) << c.w1;
    EXPECT_NEAR(out.m_mid, c.mid, 1e-9) << c.w1;
    EXPECT_NEAR(out.defl_num, c.defl, 1e-9) << c.w1;
  }
}

// ---- foundation beams ------------------------------------------------------------------------
TEST_F(Gen3, FoundationBeamFollowsTheStoreyAbove) {
  start({3600});
  struct fcase {
    // Pieces have flags 0x1001 under a wall column and 0x1004 under an opening. A stretch with no
    // member above counts like an opening: in the second case the gaps 1800 to 2000 and 3000 to
    // 3600 get pieces of their own, so the beam still covers its full 3600.
    std::vector<mem> above;
    std::vector<std::array<int32_t, 3>> pieces;  // flags, MP, EP
  } cases[] = {
      {{{ATM_WALL_COLUMN, 0, 2000, 2400, 120}, {ATM_OPENING, 2000, 2800, 0, 120},
        {ATM_WALL_COLUMN, 2800, 3600, 2400, 120}},
       {{0x1001, 0, 2000}, {0x1004, 2000, 2800}, {0x1001, 2800, 3600}}},
      {{{ATM_WALL_COLUMN, 0, 1800, 2400, 120}, {ATM_WALL_COLUMN, 2000, 3000, 2400, 120}},
       {{0x1001, 0, 1800}, {0x1004, 1800, 2000}, {0x1001, 2000, 3000}, {0x1004, 3000, 3600}}},
  };
  for (const fcase& c : cases) {
    elm_rec& f = put(2, 1, 0, 3600, 0, {{ATM_FOUNDATION, 0, 3600, 400, 150}});
    // An arbitrary list number, there to show that each piece inherits it along with depth and
    // width.
    f.atm[0].LST = 3;
    elm_rec& up = el(2, 1, 1);
    up = elm_rec{};
    up.PT[1].u = 3600;
    for (const mem& m : c.above) {
      elm_atm& a = up.atm[up.N++];
      a.P = m.P;
      a.MP = m.mp;
      a.EP = m.ep;
    }
    found_beam_divide(2, 1, 0);
    ASSERT_EQ(f.N, c.pieces.size());
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      EXPECT_EQ(f.atm[i].P, uint32_t(c.pieces[i][0])) << i;
      EXPECT_EQ(f.atm[i].MP, c.pieces[i][1]);
      EXPECT_EQ(f.atm[i].EP, c.pieces[i][2]);
      EXPECT_EQ(f.atm[i].OT[0], c.pieces[i][2] - c.pieces[i][1]);
      EXPECT_EQ(f.atm[i].OT[1], 400);
      EXPECT_EQ(f.atm[i].OT[2], 150);
      EXPECT_EQ(f.atm[i].LST, 3);
      for (int k = int(c.pieces.size()); k < ELM_MEMBERS; ++k) ASSERT_EQ(f.atm[k].P, 0u);
    }
    // put clears only the slots it fills, so the pieces of this case must be wiped by hand before
    // the next one checks that the unused slots are empty.
    for (int k = 0; k < ELM_MEMBERS; ++k) f.atm[k] = elm_atm{};
  }
}

TEST_F(Gen3, FoundationOverrideMakesThePieceUnderAWallAGirder) {
  start({3600});
  sqar_rec s{};
  s.count = 1;
  s.item[0].x = 2;
  s.item[0].y = 1;
  // The override names the member by element position and member number, here the single
  // foundation beam at (2,1,0). The record is written before the table is set up from it.
  s.item[0].z = 0;
  s.item[0].m = 0;
  s.item[0].f86 = 1;
  ASSERT_GE(wfc_writ(WF_WL_SQAR, 0, 1, &s), 0);
  ASSERT_EQ(sqar_table(1), 0);
  elm_rec& f = put(2, 1, 0, 3600, 0, {{ATM_FOUNDATION, 0, 3600, 400, 150}});
  put(2, 1, 1, 3600, 2400, {{ATM_WALL_COLUMN, 0, 3600, 2400, 120}});
  found_beam_divide(2, 1, 0);
  // A piece under a wall column would otherwise carry the wall column flag; the override puts the
  // girder flag in its place and sets one more bit.
  EXPECT_EQ(f.atm[0].P, ATM_FOUNDATION | ATM_GIRDER | 0x2000000u);
  sqar_table(0);
}

// The cantilever branches cannot be reached through the driver (the cantilever elements are
// made after this pass): they are run here on hand-made cantilever elements.
TEST_F(Gen3, CantileverFoundationKeepsOnlyTheCantileveredLength) {
  start({3600});
  for (int cgb : {1, 2}) {
    elm_rec& f = put(2, 1, 0, 3600, 0, {{ATM_FOUNDATION | ATM_CANT_START, 0, 900, 400, 150}});
    f.CGB = static_cast<uint8_t>(cgb);
    put(2, 1, 1, 3600, 2400, {{ATM_WALL_COLUMN, 0, 3600, 2400, 120}});
    found_beam_divide(2, 1, 0);
    ASSERT_EQ(f.N, 1) << cgb;
    EXPECT_EQ(f.atm[0].P, ATM_FOUNDATION | ATM_WALL_COLUMN);
    // CGB tells which end the 900 belongs to: 1 keeps 0 to 900, 2 keeps the last 900, from 3600 -
    // 900 = 2700 to 3600. The cantilever mark is dropped from the piece in both cases.
    EXPECT_EQ(f.atm[0].MP, cgb == 1 ? 0 : 2700);
    EXPECT_EQ(f.atm[0].EP, cgb == 1 ? 900 : 3600);
  }
  elm_rec& f = put(2, 1, 0, 3600, 0, {{ATM_FOUNDATION, 0, 3600, 400, 150}});
  // With nothing at all above, the beam stays in one piece and becomes a girder.
  el(2, 1, 1) = elm_rec{};
  found_beam_divide(2, 1, 0);
  EXPECT_EQ(f.N, 1);
  EXPECT_EQ(f.atm[0].P, ATM_FOUNDATION | ATM_GIRDER);
}

// ---- beam runs and node marks --------------------------------------------------------------
TEST_F(Gen3, BeamRunJoinsTheBeamsOfALine) {
  start({2000, 2000, 2000});
  elm_rec& a = put(2, 1, 1, 2000, 2400, {{ATM_WALL_BEAM, 0, 2000, 600, 120}});
  elm_rec& b = put(4, 1, 1, 2000, 2400, {{ATM_WALL_BEAM, 0, 2000, 400, 150}});
  elm_rec& c = put(6, 1, 1, 2000, 2400, {{ATM_GIRDER, 0, 2000, 500, 150}});
  link(a, 2, b, 4, 1);
  link(b, 4, c, 6, 1);
  beam_run_pass();
  ASSERT_EQ(wfc_rcnt(WF_GL_ELM), 1);
  const gl_elm_rec g = rec<gl_elm_rec>(WF_GL_ELM, 0);
  // The run is 3 x 2000 long and takes the smallest depth, 400 of 600, 400 and 500, and the
  // smallest width, 120 of 120, 150 and 150.
  EXPECT_EQ(g.L[0], 6000);
  EXPECT_EQ(g.L[1], 400);
  EXPECT_EQ(g.L[2], 120);
  // The mask 0x700 picks out the first, middle and last marks; GL_MP then holds each member's
  // distance from the start of the run.
  EXPECT_EQ(a.atm[0].P & 0x700, ATM_BEAM_FIRST);
  EXPECT_EQ(b.atm[0].P & 0x700, ATM_BEAM_MIDDLE);
  EXPECT_EQ(c.atm[0].P & 0x700, ATM_BEAM_LAST);
  EXPECT_EQ(a.atm[0].GL_MP, 0);
  EXPECT_EQ(b.atm[0].GL_MP, 2000);
  EXPECT_EQ(c.atm[0].GL_MP, 4000);
  EXPECT_TRUE(a.atm[0].P & ATM_HANGING_WALL);
  // The wall beam was 600 deep and is cut to the run's 400; the 200 left over goes on as a hanging
  // wall.
  EXPECT_EQ(a.atm[0].ZA[1][1], 200);
  EXPECT_EQ(a.atm[0].OT[1], 400);
  EXPECT_FALSE(c.atm[0].P & ATM_HANGING_WALL);  // a girder keeps its depth as the run's
  EXPECT_EQ(c.atm[0].OT[1], 400);
}

TEST_F(Gen3, ASlopeChangeOverOneDegreeSplitsTheRun) {
  start({2000, 2000});
  for (int rise : {30, 40}) {  // 0.86 and 1.15 degrees
    elm_rec& a = put(2, 1, 1, 2000, 2400, {{ATM_WALL_BEAM, 0, 2000, 400, 120}});
    elm_rec& b = put(4, 1, 1, 2000, 2400, {{ATM_WALL_BEAM, 0, 2000, 400, 120}});
    // Raises the upper right corner, so the top of this element slopes while its neighbour's is
    // level. put sets the corner again each round, so the rises do not add up.
    b.PT[2].v += rise;
    link(a, 2, b, 4, 1);
    beam_run_pass();
    // The second round expects exactly 2 records, not 3, so the pass must start the file afresh on
    // each run. A beam alone in its run carries both the first and the last mark.
    EXPECT_EQ(wfc_rcnt(WF_GL_ELM), rise == 30 ? 1 : 2) << rise;
    EXPECT_EQ(b.atm[0].GL_REC, rise == 30 ? 0 : 1);
    EXPECT_EQ(a.atm[0].P & 0x300, rise == 30 ? ATM_BEAM_FIRST : ATM_BEAM_FIRST | ATM_BEAM_LAST);
  }
}

TEST_F(Gen3, NodeMarks) {
  start({2000, 2000}, {2000, 2000});
  g_model.at(3, 3, 1).flags |= NODE_X_ONLY;
  g_model.at(1, 3, 1).flags |= NODE_Y_ONLY;
  // Node (3, 1): beams in from -x (element (2,1)) and +x (element (4,1)) only.
  elm_rec& a = put(2, 1, 1, 2000, 2400, {{ATM_GIRDER, 0, 2000, 300, 105}});
  put(4, 1, 1, 2000, 2400, {{ATM_GIRDER, 0, 2000, 300, 105}});
  a.link[9] = {4, 1};
  a.link_mask = 0x10;
  node_dir_mark();
  // A node restricted to X gets mark 1, one restricted to Y gets 2, and a node with no crossing
  // beams gets 0.
  EXPECT_EQ(g_model.pseg[g_model.at(3, 3, 1).index].dir_mark, 1);
  EXPECT_EQ(g_model.pseg[g_model.at(1, 3, 1).index].dir_mark, 2);
  EXPECT_EQ(g_model.pseg[g_model.at(3, 1, 1).index].dir_mark, 0);
  // Four girders into node (3, 3): the table gives 0; small beams across make X the main one.
  elm_rec& ex = put(2, 3, 1, 2000, 2400, {{ATM_GIRDER, 0, 2000, 300, 105}});
  elm_rec& ey = put(3, 2, 1, 2000, 2400, {{ATM_GIRDER, 0, 2000, 300, 105}});
  put(4, 3, 1, 2000, 2400, {{ATM_GIRDER, 0, 2000, 300, 105}});
  put(3, 4, 1, 2000, 2400, {{ATM_SMALL_BEAM, 0, 2000, 300, 105}});
  put(2, 5, 1, 2000, 2400, {{ATM_SMALL_BEAM, 0, 2000, 300, 105}});
  // The restriction has to go first, since it alone gave the node mark 1 above and the table would
  // not be consulted.
  g_model.at(3, 3, 1).flags &= ~NODE_X_ONLY;
  // Link 9 leads straight on and link 8 across. Each t holds the codes of those two neighbours, 1
  // for a girder and 4 for a small beam, so the X edge sees (1, 4) and the Y edge (4, 1).
  ex.link[9] = {4, 3};
  ex.link[8] = {3, 4};
  ex.link_mask = 0x30;
  ey.link[9] = {3, 4};
  ey.link[8] = {4, 3};
  ey.link_mask = 0x30;
  node_dir_mark();
  // t = (1, 4) from the X edge, (4, 1) from the Y edge: row 1,4 column 4,1 gives 0.
  EXPECT_EQ(g_model.pseg[g_model.at(3, 3, 1).index].dir_mark, 0);
  ex.link[8] = {4, 3};  // t = (1, 1), (4, 1): 2
  node_dir_mark();
  EXPECT_EQ(g_model.pseg[g_model.at(3, 3, 1).index].dir_mark, 2);
}

// ---- wall loads on opening beams -----------------------------------------------------------
class WallLoad : public Gen3 {
 protected:
  // A girder of depth d over [mp, ep) in a run of span L starting gl_mp before it.
  elm_atm& girder(float d, int32_t mp, int32_t ep, int32_t L, int32_t gl_mp) {
    elm_rec& e = put(2, 1, 1, 3600, 2400, {{ATM_GIRDER, mp, ep, d, 105}});
    // Only the span is filled in, since the loads are worked out over the run and not over the
    // member. The record number and offset must be set after put, which clears them.
    gl_elm_rec g{};
    g.L[0] = L;
    EXPECT_GE(wfc_writ(WF_GL_ELM, 0, 1, &g), 0);
    e.atm[0].GL_REC = 0;
    e.atm[0].GL_MP = gl_mp;
    return e.atm[0];
  }
};

TEST_F(WallLoad, UpperAndLowerHeightsOfALevelWall) {
  start({3600});
  // The wall is 2.4 m high and is halved at 1.2 m. A girder 0.4 deep leaves 1.2 - 0.4 = 0.8 above
  // that line and the full 1.2 below; one 1.5 deep reaches past the line, leaving nothing above
  // and 2.4 - 1.5 = 0.9 below.
  struct lcase {
    float d;
    double up, dn;  // tributary heights, m
  } cases[] = {{400, 0.8, 1.2}, {1500, 0, 0.9}};
  for (const lcase& c : cases) {
    const elm_atm& a = girder(c.d, 0, 900, 900, 0);
    opening_wall_load(2, 1, 1);
    // Uniform load w over the whole span of 0.9 m: reactions wL/2, end moments wL^2/12.
    EXPECT_NEAR(a.UP_Q[1], c.up * 0.45, 1e-6) << c.d;
    EXPECT_NEAR(a.UP_Q[0], -c.up * 0.45, 1e-6);
    EXPECT_NEAR(a.UP_M[1], c.up * 0.81 / 12, 1e-6);
    EXPECT_NEAR(a.UP_M0, c.up * 0.81 / 8, 1e-6);
    EXPECT_NEAR(a.DN_Q[1], c.dn * 0.45, 1e-6);
    EXPECT_NEAR(a.DN_M[0], -c.dn * 0.81 / 12, 1e-6);
    EXPECT_NEAR(a.DN_M0, c.dn * 0.81 / 8, 1e-6);
  }
}

TEST_F(WallLoad, MemberWithinItsRunAndAnOpeningAboveHalfHeight) {
  start({3600});
  const elm_atm& a = girder(400, 1000, 1900, 3000, 1000);
  opening_wall_load(2, 1, 1);
  // 0.8 m over 1.0-1.9 m of a 3 m span: far reaction 0.72 x 1.45 / 3 by statics.
  EXPECT_NEAR(a.UP_Q[1], 0.72 * 1.45 / 3, 1e-6);
  // The two reactions differ in sign, so their difference is the whole load on the member, 0.8 x
  // 0.9 = 0.72.
  EXPECT_NEAR(a.UP_Q[1] - a.UP_Q[0], 0.72, 1e-6);
  elm_rec& e = el(2, 1, 1);
  e.FLG = 1;
  // The opening is 0.3 m wide and 0.7 m high and begins at 1300, above the 1200 half height. It is
  // therefore taken wholly from the upper load, 0.72 - 0.21 = 0.51, and the lower load stays at
  // 1.08.
  e.opn[0].ep[0] = {1100, 1300};
  e.opn[0].ep[1] = {1400, 1300};
  e.opn[0].ep[3] = {1100, 2000};
  opening_wall_load(2, 1, 1);
  EXPECT_NEAR(a.UP_Q[1] - a.UP_Q[0], 0.72 - 0.7 * 0.3, 1e-6);
  EXPECT_NEAR(a.DN_Q[1] - a.DN_Q[0], 1.2 * 0.9, 1e-6);
}

// ---- wall quantity ----------------------------------------------------------------------------
TEST_F(Gen3, WallRunsAndLevelTotals) {
  start({2000, 1600}, {2000, 2000});
  elm_rec& a = put(2, 1, 1, 2000, 2400, {{ATM_WALL_COLUMN, 0, 2000, 2400, 120}});
  elm_rec& b = put(4, 1, 1, 1600, 2400, {{ATM_WALL_COLUMN, 0, 1600, 2400, 120}});
  link(a, 2, b, 4, 1);
  // Extra lengths at the outer ends of the run, 50 at its start and 60 at its end, which are added
  // to the wall length.
  a.WSID[0] = 50;
  b.WSID[1] = 60;
  put(2, 1, 0, 2000, 0, {{ATM_FOUNDATION, 0, 2000, 400, 150}});
  put(2, 3, 1, 2000, 2400, {{ATM_WALL_COLUMN, 0, 2000, 2400, 120}});
  wall_qty_pass();
  ASSERT_EQ(wfc_rcnt(WF_WK_ELM), 2);
  const wk_elm_rec r0 = rec<wk_elm_rec>(WF_WK_ELM, 0);
  EXPECT_EQ(r0.l, 50 + 2000 + 1600 + 60);
  EXPECT_EQ(r0.t, 120);
  EXPECT_EQ(r0.sp, WK_START_FREE);  // over a foundation beam, nothing under its start
  // Areas are in square centimetres from lengths in millimetres: 120 thick and 3710 long give 12 x
  // 371 = 4452. The second run gives 12 x 200 = 2400, and both are X runs, so the Y total stays
  // zero.
  EXPECT_FLOAT_EQ(r0.wa, 12.0f * 371.0f);
  const wk_elm_rec r1 = rec<wk_elm_rec>(WF_WK_ELM, 1);
  EXPECT_EQ(r1.l, 2000);
  EXPECT_FLOAT_EQ(r1.wa, 2400.0f);
  EXPECT_EQ(r1.sp, 0);
  EXPECT_EQ(a.atm[0].wk_elm, 0);
  EXPECT_EQ(b.atm[0].wk_elm, 0);
  ASSERT_EQ(wfc_rcnt(WF_WK_TTL), 1);
  const wk_ttl_rec t = rec<wk_ttl_rec>(WF_WK_TTL, 0);
  EXPECT_FLOAT_EQ(t.wa[0], 12.0f * 371.0f + 2400.0f);
  EXPECT_FLOAT_EQ(t.wa[1], 0.0f);
}

TEST_F(Gen3, LineOffsetsAndRebase) {
  start({2000, 1600});
  elm_rec& a = put(2, 1, 1, 2000, 2400, {});
  elm_rec& b = put(4, 1, 1, 1600, 2400, {{ATM_WALL_COLUMN, 300, 1600, 2400, 120}});
  b.PT[0].u = 300;  // the lower-left corner stands right of the upper-left one
  // Must run before the rebase, which adjusts the offsets set here. Each element's offset is the
  // previous one's plus its length.
  line_offset_set(0, 1, 1);
  EXPECT_EQ(a.MP, el(0, 1, 1).PT[1].u);
  EXPECT_EQ(b.MP, a.MP + 2000);
  member_rebase_line(0, 1, 1);
  // Members are shifted by the corner's 300, so 300 to 1600 becomes 0 to 1300. The element's
  // offset grows by the same 300, which leaves the member at the same place along the line.
  EXPECT_EQ(b.atm[0].MP, 0);
  EXPECT_EQ(b.atm[0].EP, 1300);
  EXPECT_EQ(b.MP, a.MP + 2300);
}

// ---- end zones and use marks ------------------------------------------------------------------
TEST_F(Gen3, EndZonesOfABeamOnWallColumns) {
  start({3600});
  struct zcase {
    uint8_t on;
    uint32_t extra;
    int16_t zone, gl_zone;
  } cases[] = {{1, 0, 75, 75}, {1, ATM_TWO_BY_FOUR, 0, 0}, {0, 0, 9, 0}};
  // The zone is the column width divided by end_zone_div, 150 / 2 = 75. Two-by-four beams get
  // zero. With end zones off the members keep their seeded 9, while the run record is still reset
  // from 5 to 0.
  for (const zcase& c : cases) {
    jis_k_rec j{};
    j.end_zone = c.on;
    j.end_zone_div = 2;
    ASSERT_GE(wfc_writ(WF_JIS_K, 0, 1, &j), 0);
    gl_elm_rec g{};
    g.L[0] = 3300;
    g.MD_L[0] = g.MD_L[1] = 5;
    ASSERT_GE(wfc_writ(WF_GL_ELM, 0, 1, &g), 0);
    elm_rec& e = put(2, 1, 1, 3600, 2400,
                     {{ATM_WALL_COLUMN, 0, 150, 2400, 120},
                      {ATM_WALL_BEAM | ATM_BEAM_FIRST | ATM_BEAM_LAST | c.extra, 150, 3450, 300, 120},
                      {ATM_WALL_COLUMN, 3450, 3600, 2400, 120}});
    for (int k = 0; k < 3; ++k) e.atm[k].MD_L[0] = e.atm[k].MD_L[1] = 9;
    ASSERT_EQ(gl_end_zones(), 0);
    EXPECT_EQ(e.atm[1].MD_L[0], c.zone);
    EXPECT_EQ(e.atm[1].MD_L[1], c.zone);
    // The columns get the zone only checked on the side facing the beam: the end of the left one
    // and the start of the right one.
    EXPECT_EQ(e.atm[0].MD_L[1], c.zone);
    EXPECT_EQ(e.atm[2].MD_L[0], c.zone);
    const gl_elm_rec r = rec<gl_elm_rec>(WF_GL_ELM, 0);
    EXPECT_EQ(r.MD_L[0], c.gl_zone);
    EXPECT_EQ(r.MD_L[1], c.gl_zone);
  }
}

TEST_F(Gen3, UseMarksFollowTheReinforcementMasters) {
  start({3600});
  mtetsu_rec t[3] = {};
  // This record is marked although no master below refers to it, so the pass must clear old marks
  // as well as set new ones. Grades count from 1: grade 1 marks record 0 and grade 3 marks record
  // 2.
  t[1].used = 1;
  ASSERT_GE(wfc_writ(WF_MTETSU, 0, 3, t), 0);
  mlgir_rec g{};
  g.stp_grade = 1;
  ASSERT_GE(wfc_writ(WF_MLGIR, 0, 1, &g), 0);
  mlwll_rec w{};
  w.grade = 3;
  ASSERT_GE(wfc_writ(WF_MLWLL, 0, 1, &w), 0);
  ASSERT_EQ(use_tekkin(), 0);
  EXPECT_EQ(rec<mtetsu_rec>(WF_MTETSU, 0).used, 1);
  EXPECT_EQ(rec<mtetsu_rec>(WF_MTETSU, 1).used, 0);
  EXPECT_EQ(rec<mtetsu_rec>(WF_MTETSU, 2).used, 1);
}

}  // namespace

namespace {

// The whole wall division with every pass bound, on a two-span box with an opening.
TEST_F(Gen3, WallDivisionRunsEveryLaterPass) {
  building b;
  b.xspans = {1820, 1820};
  b.yspans = {2730};
  b.list(WF_WLIST, [] {
    wlist_rec w = kobu_test::named_record<wlist_rec>("W1");
    w.kind = 1;
    w.conc_thick = 120;
    return w;
  }());
  outer_walls(b);
  make(b);
  // Both binds come before wall_split, which logs a pass as not built when nothing is bound to it;
  // the loop below looks for that text under each pass name.
  walldiv_bind();
  gen3_bind();
  load();
  WJ_KSET();
  wall_split();
  for (int p = PASS_END_PIER_CHECK; p <= PASS_USE_TEKKIN; ++p)
    EXPECT_EQ(runlog().find(std::string("pass not built: ") + plan_pass_name(plan_pass(p))),
              std::string::npos)
        << plan_pass_name(plan_pass(p));
  // Two X lines of one run each (both spans meet end to start), two Y lines of one run.
  ASSERT_EQ(wfc_rcnt(WF_WK_ELM), 4);
  ASSERT_EQ(wfc_rcnt(WF_WK_TTL), 1);
  const wk_elm_rec x0 = rec<wk_elm_rec>(WF_WK_ELM, 0);
  // The two spans alone give 2 x 1820 = 3640; extra lengths at the ends may add to that, so just a
  // lower bound is checked.
  EXPECT_GE(x0.l, 3640);
  const wk_ttl_rec t = rec<wk_ttl_rec>(WF_WK_TTL, 0);
  float sx = 0, sy = 0;
  // Records 0 and 1 are the X runs and 2 and 3 the Y runs, so their sums must match the two
  // directions of the level total.
  for (int r = 0; r < 4; ++r) (r < 2 ? sx : sy) += rec<wk_elm_rec>(WF_WK_ELM, r).wa;
  EXPECT_FLOAT_EQ(t.wa[0], sx);
  EXPECT_FLOAT_EQ(t.wa[1], sy);
  EXPECT_EQ(el(4, 1, 1).atm[0].wk_elm, el(2, 1, 1).atm[0].wk_elm);
}

}  // namespace
