// Cantilever floors and special loads of the floor division, on walls divided by the real wall
// division: the strip cut at the member joints, the loads of each pass against hand values,
// the marks and SLC records, the muted check result of a strip that cannot be divided, and a
// special load over three edges.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/records/elm.h"
#include "common/recfile/records/memload.h"
#include "common/memload/kj.h"
#include "common/memload/polyload.h"
#include "modelgen/cantfloor.h"
#include "modelgen/floordiv.h"
#include "modelgen/gen3.h"
#include "modelgen/openings.h"
#include "modelgen/walldiv.h"
#include "tests/modelgen/plan_fixture.h"

namespace {

using kobu_test::building;

class CantFloor : public Plan {
 protected:
  void SetUp() override {
    Plan::SetUp();
    memload_reset();
  }
  void TearDown() override {
    floordiv_set_steps({});
    memload_reset();
    Plan::TearDown();
  }
  // One storey of `xspans` x 2730 with walls round it, divided by the wall division; floor
  // list entry F1 (the last): 1 kN/m2 dead load, 2, 3 and 4 kN/m2 at 52, 56 and 60.
  void divided(std::vector<int32_t> xspans, void (*before_split)() = nullptr) {
    building b;
    b.masters = true;
    b.xspans = std::move(xspans);
    b.yspans = {2730};
    outer_walls(b);
    slist_rec s = kobu_test::named_record<slist_rec>("F1");
    s.finish_weight = 1000;
    s.loads[2] = 2000;
    s.loads[3] = 3000;
    s.loads[4] = 4000;
    b.list(WF_SLIST, s);
    // Special load T1: a strip 0.5 m wide under 2 kN/m2 (second value 3), reactions wanted.
    // The list records are laid over by the member routines' views of them.
    static_assert(sizeof(tlist_load_rec) == sizeof(tlist_rec) && sizeof(ctlst_load_rec) == sizeof(ctlst_rec));
    tlist_load_rec t = kobu_test::named_record<tlist_load_rec>("T1");
    t.shape = 1;
    t.groups = 1;
    t.value1 = 2;
    t.value2 = 3;
    t.widths[0] = 500;
    b.list(WF_TLIST, t);
    // Cantilever special load C1: 5 kN at 800 mm from the root (second value 7).
    ctlst_load_rec c = kobu_test::named_record<ctlst_load_rec>("C1");
    c.kind = 1;
    c.groups = 1;
    c.point1 = 5;
    c.point2 = 7;
    c.distance = 800;
    b.list(WF_CTLST, c);
    glist_rec g = kobu_test::named_record<glist_rec>("G1");
    g.kind = 1;
    g.width = 105;
    g.depth = 300;
    b.list(WF_GLIST, g);
    make(b);
    walldiv_bind();
    gen3_bind();
    floordiv_bind();
    cantfloor_bind();
    load();
    WJ_KSET();
    if (before_split) before_split();
    wall_split();
    plan_pass_run(PASS_KICNT_BUILD);
    ASSERT_EQ(grid_save(), 0);
  }
  static idseg_rec& at(kobu_test::cell c) { return g_model.at(c.x, c.y, c.z); }
  // A cantilever floor of depth d outside the wall on X edge e (side 1: right of +X).
  void cantilever(kobu_test::cell e, int16_t side, int16_t depth, int16_t length) {
    at(e).flags |= EDGE_CANT_FLOOR;
    wseg_rec& w = g_model.wseg[at(e).index];
    w.cant[0] = cant_floor_blk{};
    w.cant[0].side = side;
    w.cant[0].slist = static_cast<int16_t>(wfc_rcnt(WF_SLIST));  // F1, after the master's
    w.cant[0].length = length;
    w.cant[0].depth = depth;
    ASSERT_GE(wfc_writ(WF_WSEG, at(e).index, 1, &w), 0);
    ASSERT_EQ(grid_save(), 0);
  }
  template <class T>
  std::vector<T> all(int file) {
    std::vector<T> v(static_cast<size_t>(std::max(0, wfc_rcnt(file))));
    for (size_t i = 0; i < v.size(); ++i)
      EXPECT_GE(wfc_read(file, static_cast<int32_t>(i), 1, &v[i], sizeof v[i]), 0);
    return v;
  }
  // Second-set long-term load of a member in the pass files: a column's CSK, a beam's end
  // reactions.
  double member_load(const elm_atm& m, int pass) {
    const floordiv_files f = floordiv_pass_files(pass);
    if (m.P & ATM_WALL_COLUMN) {
      kjcw_rec c{};
      EXPECT_GE(wfc_read(f.column, m.FRD, 1, &c, sizeof c), 0);
      return c.CSK;
    }
    kjgw_rec g{};
    EXPECT_GE(wfc_read(f.girder, m.FRD, 1, &g, sizeof g), 0);
    return g.CSK[0] + g.CSK[1];
  }
};

TEST_F(CantFloor, AStraightWallStripIsCutAtEveryMemberJointAndEachPassTakesItsLiveLoad) {
  using namespace kobu_test;
  divided({910, 910, 910});
  cantilever(x_edge(0, 0, 1), 1, 910, 2730);  // over the three edges of the wall line
  // The members of the run with their plan positions, in the order the strip is walked: the
  // floor lies right of the edge direction, so the run is walked backwards from x = 2730.
  struct piece {
    const elm_atm* m;
    int32_t x0, x1;
  };
  std::vector<piece> run;
  for (int i = 2; i >= 0; --i) {
    const elm_rec& e = *ELMI(2 + 2 * i, 1, 1);
    for (int k = e.N - 1; k >= 0; --k)
      if (e.atm[k].EP - e.atm[k].MP > 3)
        run.push_back({&e.atm[k], 910 * i + e.atm[k].MP, 910 * i + e.atm[k].EP});
  }
  ASSERT_GE(run.size(), 2u);
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    WJ_MAIN(pass);
    wfc_closeall();
    // Dead load 1 kN/m2 plus the pass's live load: 3 (at 56), 2 (at 52), 4 (at 60).
    const double q = pass == 0 ? 4.0 : pass == 1 ? 3.0 : 5.0;
    const auto slc = all<slc2_rec>(WF_SLC);
    // One piece per member, each the rectangle between the member's joints and the tip.
    ASSERT_EQ(slc.size(), run.size());
    double total = 0;
    for (size_t i = 0; i < slc.size(); ++i) {
      const elm_atm& m = *run[i].m;
      int32_t lo = slc[i].pt[0][0], hi = lo, ylo = 0;
      for (int p = 0; p < slc[i].n; ++p) {
        lo = std::min(lo, slc[i].pt[p][0]);
        hi = std::max(hi, slc[i].pt[p][0]);
        ylo = std::min(ylo, slc[i].pt[p][1]);
      }
      EXPECT_EQ(lo, run[i].x0) << i;
      EXPECT_EQ(hi, run[i].x1) << i;
      EXPECT_EQ(ylo, -910) << i;
      EXPECT_EQ(slc[i].not_column, (m.P & ATM_WALL_COLUMN) ? 0 : 1) << i;
      const double want = q * (run[i].x1 - run[i].x0) * 910 * 1e-6;
      EXPECT_NEAR(member_load(m, pass), want, 1e-4) << i;
      total += member_load(m, pass);
      EXPECT_TRUE(m.P & ATM_FLOOR_REV);
      if (m.P & ATM_WALL_COLUMN) {
        EXPECT_EQ(m.slist_rev, wfc_rcnt(WF_SLIST));
      }
    }
    // The whole strip: q x 2.73 m x 0.91 m.
    EXPECT_NEAR(total, q * 2.73 * 0.91, 1e-4);
    EXPECT_EQ(wfc_rcnt(WF_CHKRSL), 0);
  }
  EXPECT_NE(runlog().find("CJ " + s("床のみ")), std::string::npos);
}

TEST_F(CantFloor, AStripThatCannotBeDividedGivesCheck53InPassZeroOnly) {
  using namespace kobu_test;
  divided({1820});
  cantilever(x_edge(0, 0, 1), -1, 910, 1820);  // no side and no beam to decide it
  WJ_MAIN(0);
  wfc_env.err_suppress = 1;
  WJ_MAIN(1);
  wfc_env.err_suppress = 0;
  wfc_closeall();
  const auto chk = all<chkrsl_rec>(WF_CHKRSL);
  ASSERT_EQ(chk.size(), 1u);
  EXPECT_EQ(chk[0].code, 53);
  EXPECT_EQ(std::string(chk[0].category), s("床形状"));
  EXPECT_EQ(wfc_rcnt(WF_SLC), 0);
  const std::string log = runlog();
  const size_t first = log.find("MS...NOOOOO");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(log.find("MS...NOOOOO", first + 1), std::string::npos);  // logged in both passes
}

TEST_F(CantFloor, ASpecialLoadRunsOverItsEdgeAndTheFollowingOnes) {
  using namespace kobu_test;
  for (int k : {0, 2}) {
    SCOPED_TRACE(k);
    reset();
    memload_reset();
    divided({910, 910, 910});
    const int32_t entry = wfc_rcnt(WF_TLIST);  // T1, after the master's
    at(x_edge(0, 0, 1)).flags |= EDGE_LOAD0;
    wseg_rec& w = g_model.wseg[at(x_edge(0, 0, 1)).index];
    w.slot[WS_LOAD0] = entry | (k << 16);
    ASSERT_GE(wfc_writ(WF_WSEG, at(x_edge(0, 0, 1)).index, 1, &w), 0);
    ASSERT_EQ(grid_save(), 0);
    WJ_MAIN(0);
    wfc_closeall();
    // 2 kN/m2 x 0.5 m on every member under the load line, once: 0.91 kN per 910 mm edge.
    double total = 0;
    for (int i = 0; i < 3; ++i) {
      const elm_rec& e = *ELMI(2 + 2 * i, 1, 1);
      double edge = 0;
      for (int m = 0; m < e.N; ++m) {
        const elm_atm& a = e.atm[m];
        double v;
        if (a.P & ATM_WALL_COLUMN) {
          kjcw_rec c{};
          ASSERT_GE(wfc_read(WF_KW_KJCW, a.FRD, 1, &c, sizeof c), 0);
          v = c.T_K;
          EXPECT_NEAR(c.T_KE, 1.5 * v, 1e-5);
        } else {
          kjgw_rec g{};
          ASSERT_GE(wfc_read(WF_KW_KJGW, a.FRD, 1, &g, sizeof g), 0);
          v = g.T_K[0] + g.T_K[1];
        }
        edge += v;
        EXPECT_EQ((a.P & ATM_SPECIAL_LOAD) != 0, i <= k) << i << "," << m;
      }
      EXPECT_NEAR(edge, i <= k ? 0.91 : 0.0, 1e-5) << i;
      total += edge;
    }
    EXPECT_NEAR(total, 0.91 * (k + 1), 1e-5);
    EXPECT_NE(runlog().find("TOKUSYU-----(2,1,1___3)"), std::string::npos);
    EXPECT_NE(runlog().find("CCCLST(" + std::to_string(entry) + ") LP(0,0)--(910,0)"), std::string::npos);
  }
}

TEST_F(CantFloor, ACantileverBeamTakesItsSpecialLoadAndANodeWithoutOneAddsNothing) {
  using namespace kobu_test;
  // Node (0, 0) carries a beam of 800 mm towards -X, into the margin edge; node (1, 0) names
  // a cantilever special load but has no beam.
  divided({1820}, [] {
    const int16_t glist = static_cast<int16_t>(wfc_rcnt(WF_GLIST)), ctlst = static_cast<int16_t>(wfc_rcnt(WF_CTLST));
    for (int x : {1, 3}) {
      idseg_rec& c = g_model.at(x, 1, 1);
      c.flags |= NODE_CANT_LOAD1 | (x == 1 ? static_cast<uint32_t>(NODE_CANT_BEAM) : 0u);
      pseg_rec& p = g_model.pseg[c.index];
      p.cant[0] = cant_beam_blk{};
      p.cant[0].glist = glist;
      p.cant[0].length = 800;
      p.cant[0].dir = 2;
      p.cant_load[0] = ctlst;
    }
  });
  ASSERT_EQ(wfc_rcnt(WF_IRCG), 1);
  WJ_MAIN(0);
  wfc_closeall();
  const elm_rec& e = *ELMI(0, 1, 1);
  ASSERT_EQ(e.N, 1);
  const elm_atm& m = e.atm[0];
  EXPECT_TRUE(m.P & ATM_SPECIAL_LOAD);
  kjgw_rec g{};
  ASSERT_GE(wfc_read(WF_KW_KJGW, m.FRD, 1, &g, sizeof g), 0);
  // The point load's root shear, both values, and nothing more in the whole file.
  EXPECT_NEAR(g.T_K[0] + g.T_K[1], 5.0, 1e-5);
  EXPECT_NEAR(g.T_KE[0] + g.T_KE[1], 7.0, 1e-5);
  double all_t = 0;
  for (const kjgw_rec& r : all<kjgw_rec>(WF_KW_KJGW)) all_t += r.T_K[0] + r.T_K[1];
  EXPECT_NEAR(all_t, 5.0, 1e-5);
  EXPECT_NE(runlog().find(s("梁が無い")), std::string::npos);
}

TEST_F(CantFloor, AStripBetweenTwoCantileverBeamsIsSharedByTheWallAndTheBeams) {
  using namespace kobu_test;
  // Beams of 910 mm towards -Y at both nodes of the wall on X edge (0, 0); the floor between
  // them, outside the wall. IRCG still holds five records of an earlier, larger model.
  divided({1820}, [] {
    ircg_rec stale{};
    stale.P[0] = 5;
    stale.P[1] = 1;
    stale.P[2] = 1;
    stale.EP[0] = 2;
    stale.EP[1] = 1;
    stale.EP[2] = 1;
    for (int32_t i = 0; i < 5; ++i) ASSERT_GE(wfc_writ(WF_IRCG, i, 1, &stale), 0);
    for (int x : {1, 3}) {
      idseg_rec& c = g_model.at(x, 1, 1);
      c.flags |= NODE_CANT_BEAM;
      cant_beam_blk& k = g_model.pseg[c.index].cant[0];
      k = cant_beam_blk{};
      k.glist = static_cast<int16_t>(wfc_rcnt(WF_GLIST));
      k.length = 910;
      k.dir = 3;
      k.tip_dy = -910;
    }
  });
  ASSERT_EQ(wfc_rcnt(WF_IRCG), 2);  // the pass wrote its own records only
  cantilever(x_edge(0, 0, 1), 0, 910, 1820);  // the beams decide the side
  WJ_MAIN(0);
  wfc_closeall();
  const double q = 4.0, A = 1.82 * 0.91;
  double wall = 0, beams = 0;
  const elm_rec& e = *ELMI(2, 1, 1);
  for (int k = 0; k < e.N; ++k) wall += member_load(e.atm[k], 0);
  for (int x : {1, 3}) {
    const elm_rec& b = *ELMI(x, 0, 1);
    ASSERT_EQ(b.N, 1) << x;
    const elm_atm& m = b.atm[0];
    beams += member_load(m, 0);
    EXPECT_EQ(m.P & (ATM_FLOOR_FWD | ATM_FLOOR_REV), ATM_FLOOR_FWD | ATM_FLOOR_REV) << x;
    EXPECT_EQ(m.slist_fwd, wfc_rcnt(WF_SLIST)) << x;
    EXPECT_EQ(m.slist_rev, wfc_rcnt(WF_SLIST)) << x;
  }
  // The tip takes no area: each beam takes the 45-degree triangle between the wall corner and
  // the tip corner of its side (0.91 x 0.91 / 2), the wall the trapezoid between them.
  EXPECT_NEAR(beams, 2 * q * 0.5 * 0.91 * 0.91, 1e-3);
  EXPECT_NEAR(wall + beams, q * A, 1e-3);
  EXPECT_EQ(wfc_rcnt(WF_CHKRSL), 0);
  EXPECT_EQ(wfc_rcnt(WF_SLC), e.N + 2);
  // The run log follows the strip: its end members, each side's polygon, the beam sides with
  // their lookups and the wall columns' totals.
  const std::string log = runlog();
  EXPECT_NE(log.find("[0]("), std::string::npos) << log;
  EXPECT_NE(log.find(")---[1]("), std::string::npos);
  EXPECT_NE(log.find("ggsln("), std::string::npos);
  EXPECT_NE(log.find("CGGGGNNNNNN("), std::string::npos);
  EXPECT_NE(log.find("stan("), std::string::npos);
  EXPECT_EQ(log.find("EROROR"), std::string::npos);

  // Without the IRCG record of the beam at x = 1820 that side takes no area of its own: the
  // wall takes it, the other beam keeps its triangle.
  auto ircg = all<ircg_rec>(WF_IRCG);
  ircg.erase(std::remove_if(ircg.begin(), ircg.end(), [](const ircg_rec& r) { return r.P[0] == 3; }),
             ircg.end());
  ASSERT_EQ(ircg.size(), 1u);
  wfc_clear(WF_IRCG);
  ASSERT_GE(wfc_writ(WF_IRCG, 0, 1, ircg.data()), 0);
  WJ_MAIN(0);
  wfc_closeall();
  double rest = 0;
  for (int k = 0; k < e.N; ++k) rest += member_load(e.atm[k], 0);
  EXPECT_NEAR(member_load(ELMI(1, 0, 1)->atm[0], 0), q * 0.5 * 0.91 * 0.91, 1e-3);
  EXPECT_EQ(member_load(ELMI(3, 0, 1)->atm[0], 0), 0.0);
  EXPECT_NEAR(rest + q * 0.5 * 0.91 * 0.91, q * A, 1e-3);
  // The strip is taken reversed (P0 at x = 1820): the missing one is its first end.
  EXPECT_NE(runlog().find("Left DAME"), std::string::npos);
  EXPECT_EQ(runlog().find("Right DAME"), std::string::npos);
  EXPECT_EQ(wfc_rcnt(WF_CHKRSL), 0);
}

}  // namespace
