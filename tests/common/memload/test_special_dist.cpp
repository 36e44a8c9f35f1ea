// Special loads of grid edges: the run over further edges, the members that take the load, the
// load-file mode and the cantilever beam without its IRCG record.
#include <cstring>
#include <vector>

#include "common/recfile/records/engine.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/memload/special_dist.h"
#include "tests/common/memload/floor_fixture.h"

namespace {

class SpecialDist : public FloorLattice {
 protected:
  // Special-load entry 1: a strip of 0.5 m under 2 kN/m2 (second value 3), reactions wanted.
  void lists() {
    tlist_load_rec t{};
    t.shape = 1;
    t.groups = 1;
    t.value1 = 2;
    t.value2 = 3;
    t.widths[0] = 500;
    tlist_rec r;
    std::memcpy(&r, &t, sizeof r);
    put_records(WF_TLIST, std::vector<tlist_rec>{r});
    ASSERT_EQ(CALINIT(ML_MODULE_A), 0);
  }
  // Slot 3 of edge (x, 1): entry 1 over this edge and n more.
  void special(int x, int n) {
    wseg_rec w{};
    w.slot[WS_LOAD0] = 1 | (n << 16);
    put_cell(WF_WSEG, x, 1, w);
    cell(x, 1).flags |= EDGE_LOAD0;
  }
  double react(const elm_rec& e, int k = 0) { return g(e, k).T_K[0] + g(e, k).T_K[1]; }
};

}  // namespace

TEST_F(SpecialDist, RunOverAGapEdge) {
  grid({0, 3000, 6000, 9000}, {0, 4000});
  lists();
  elm_rec& a = girder(2, 1);
  elm_rec& c = girder(6, 1);
  special(2, 2);
  write_idseg();
  arrays();
  ASSERT_EQ(special_load_dist(2, 1, 0, WS_LOAD0, 0, nullptr, 0, 0), 0);
  // 2 kN/m2 x 0.5 m x 3 m on each loaded member; the 3 m over the gap reach no member.
  EXPECT_NEAR(react(a), 3.0, 1e-5);
  EXPECT_NEAR(react(c), 3.0, 1e-5);
  EXPECT_NEAR(g(a).T_K[0], 1.5, 1e-5);
  EXPECT_NEAR(g(a).T_KE[1], 2.25, 1e-5);
  EXPECT_TRUE(a.atm[0].P & ATM_SPECIAL_LOAD);
  EXPECT_TRUE(c.atm[0].P & ATM_SPECIAL_LOAD);
}

TEST_F(SpecialDist, WallBeamRunTakesFlaggedMembersAndTheFirstPiece) {
  grid({0, 6000}, {0, 4000});
  lists();
  elm_rec& e = members(2, 1, {{ATM_WALL_BEAM | ATM_BEAM_MIDDLE, 2000}, {ATM_WALL_BEAM | ATM_BEAM_MIDDLE, 2000},
                              {ATM_WALL_BEAM | ATM_BEAM_FIRST, 2000}});
  gl_elm_rec gl{};
  gl.L[0] = 6000;
  for (int k = 0; k < 3; ++k) {
    e.atm[k].GL_MP = 2000 * k;
    ASSERT_GE(wfc_writ(WF_GL_ELM, e.atm[k].GL_REC, 1, &gl), 0);
  }
  special(2, 0);
  write_idseg();
  arrays();
  ASSERT_EQ(special_load_dist(2, 1, 0, WS_LOAD0, 0, nullptr, 0, 0), 0);
  EXPECT_GT(react(e, 0), 0);
  EXPECT_EQ(react(e, 1), 0);
  EXPECT_GT(react(e, 2), 0);
  EXPECT_FALSE(e.atm[1].P & ATM_SPECIAL_LOAD);
}

TEST_F(SpecialDist, LoadFileModeUsesTheGivenEdgeOnly) {
  grid({0, 3000, 6000}, {0, 4000});
  lists();
  elm_rec& a = girder(2, 1);
  elm_rec& b = girder(4, 1);
  special(2, 1);  // the span count is not read in this mode
  write_idseg();
  arrays();
  put_records(WF_KW_KJG2, std::vector<kw_kjg_rec>(3));
  tlist_load_rec t{};
  t.shape = 1;
  t.groups = 1;
  t.value1 = 1;
  t.widths[0] = 1000;
  ASSERT_EQ(special_load_dist(2, 1, 0, 0, 1, &t, 2, 1), 0);
  EXPECT_NEAR(react(a), 3.0, 1e-5);
  EXPECT_EQ(react(b), 0);
  const kw_kjg_rec f = get_record<kw_kjg_rec>(WF_KW_KJG2, 2);
  EXPECT_NEAR(f.T_K[0] + f.T_K[1], 3.0, 1e-5);
}

TEST_F(SpecialDist, CantileverBeamWithoutIrcgAddsNothing) {
  grid({0, 3000}, {0, 4000});
  lists();
  girder(2, 1);
  write_idseg();
  arrays();
  EXPECT_EQ(cant_beam_special_load(0, 1, 1, 0), -1);
  for (int32_t i = 0; i < ml_state().kjgw_n; ++i) EXPECT_EQ(ml_state().kjgw[i].T_K[0], 0);
}

// A load line over the first 2 m of a 4 m member: walked backwards, the member's axes run from
// its end, so the reactions come out exchanged.
TEST_F(SpecialDist, BackwardsSideMirrors) {
  lists();
  kjgw_rec fw{}, bw{};
  load_area_rec& la = load_area();
  area_load_req q;
  q.slist = 1;
  q.j[0] = 4000;
  q.pts[1][0] = 2000;
  q.n = 2;
  for (int16_t p : {0, 1}) {
    la.region[0].side[0].p = p;
    la.region[0].side[0].piece[0].flags = 0;
    EXPECT_EQ(special_member_entry(q, p ? &bw : &fw), 0);
  }
  EXPECT_NEAR(fw.T_K[0], 2 * 0.5 * 2 * 0.75, 1e-5);
  EXPECT_NEAR(fw.T_K[1], 2 * 0.5 * 2 * 0.25, 1e-5);
  EXPECT_NEAR(bw.T_K[0], fw.T_K[1], 1e-5);
  EXPECT_NEAR(bw.T_K[1], fw.T_K[0], 1e-5);
  la.region[0].side[0].piece[0].flags = LA_VIRTUAL;
  EXPECT_EQ(special_member_entry(q, &fw), 1);
}
