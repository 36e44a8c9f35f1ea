// The load-area solver: member axes, reversal, slab thickness and the small beams' supports.
#include <array>
#include <cmath>
#include <vector>
#include <cstring>

#include "common/recfile/records/memload.h"
#include "common/memload/outline.h"
#include "common/memload/polyload.h"
#include "common/memload/solver.h"
#include "tests/common/memload/floor_fixture.h"

namespace {

class Solver : public FloorLattice {
 protected:
  // A 4000 x 3000 panel: bottom edge two girders of 2 m (each its own girder), the others
  // one girder each; a wall column element on the right edge.
  void SetUp() override {
    FloorLattice::SetUp();
    grid({0, 4000}, {0, 3000});
    slist_rec s{};
    s.loads[3] = 1000;
    s.thick = 150;
    ASSERT_GE(wfc_writ(WF_SLIST, 0, 1, &s), 0);
    const uint32_t G = ATM_GIRDER | ATM_BEAM_FIRST | ATM_BEAM_LAST;
    bottom = &members(2, 1, {{G, 2000}, {G, 2000}});
    top = &girder(2, 3);
    right = &members(3, 2, {{ATM_WALL_COLUMN, 100}, {ATM_WALL_COLUMN, 100}});
    write_idseg();
    arrays();
    load_area_rec& la = load_area();
    la.region_n = 1;
    skn& r = la.region[0];
    r.mpn = 4;
    r.c[0] = r.c[1] = 2;
    r.lst = 1;
    piece(0, 0, 2, 1, 0, bottom->atm[0].P);
    piece(0, 1, 2, 1, 1, bottom->atm[1].P);
    r.side[0].el_an = 2;
    piece(1, 0, 3, 2, 0, ATM_WALL_COLUMN);
    piece(1, 1, 3, 2, 1, ATM_WALL_COLUMN);
    r.side[1].el_an = 2;
    piece(2, 0, 2, 3, 0, top->atm[0].P);
    r.side[2].el_an = 1;
    r.side[2].p = 1;
    // Side 3: the small beam (beam-list entry 0), line-end record 0.
    r.side[3].el_an = 1;
    r.side[3].piece[0].flags = LA_VIRTUAL;
    la.rs_cnt = 1;
    // Nodes: the bottom joint at x = 2000, the top girder from (4000, 3000) to (0, 3000).
    const int32_t nodes[5][3] = {{0, 0, 0}, {2000, 0, 0}, {4000, 0, 0}, {4000, 3000, 0}, {0, 3000, 0}};
    std::memcpy(la.zp, nodes, sizeof nodes);
    la.zp_n = 5;
    const int16_t lps[3][2][2] = {{{0, 1}, {1, 2}}, {{2, 3}, {2, 3}}, {{3, 4}, {3, 4}}};
    for (int s = 0; s < 3; ++s)
      for (int k = 0; k < 2; ++k) {
        r.side[s].piece[k].lp[0] = lps[s][k][0];
        r.side[s].piece[k].lp[1] = lps[s][k][1];
      }
  }
  void piece(int s, int k, int x, int y, int m, uint32_t flags) {
    el_a& p = load_area().region[0].side[s].piece[k];
    p = {};
    p.elp[0] = static_cast<int16_t>(x);
    p.elp[1] = static_cast<int16_t>(y);
    p.elp[3] = static_cast<int16_t>(m);
    p.flags = flags & ATM_KIND_MASK;
  }
  area_load_req req(const std::vector<std::array<int32_t, 2>>& pts, std::array<int32_t, 2> i,
                    std::array<int32_t, 2> j, int side = 0, int piece = 0) {
    area_load_req r;
    r.slist = 1;
    r.side = static_cast<int16_t>(side);
    r.piece = static_cast<int16_t>(piece);
    r.i[0] = i[0];
    r.i[1] = i[1];
    r.j[0] = j[0];
    r.j[1] = j[1];
    r.n = static_cast<int16_t>(pts.size());
    for (size_t k = 0; k < pts.size(); ++k) {
      r.pts[k][0] = pts[k][0];
      r.pts[k][1] = pts[k][1];
    }
    return r;
  }
  ml_member_recs recs_of(const elm_rec& e, int k) {
    ml_member_recs m;
    m.girder = &ml_state().kjgw[e.atm[k].FRD];
    m.girder_sat = &ml_state().kjgw_sat[e.atm[k].FRD];
    m.column = &ml_state().kjcw[e.atm[k].FRD];
    m.column_sat = &ml_state().kjcw_sat[e.atm[k].FRD];
    return m;
  }
  void clear() {
    std::memset(ml_state().kjgw, 0, sizeof(kjgw_rec) * ml_state().kjgw_n);
    std::memset(ml_state().kjcw, 0, sizeof(kjcw_rec) * ml_state().kjcw_n);
  }
  resid_rec& rs() { return load_area().rs[0]; }
  elm_rec *bottom = nullptr, *top = nullptr, *right = nullptr;
};

}  // namespace

TEST_F(Solver, RotationsPutTheMemberOnXAndThePolygonOnPlusY) {
  pt3d p[2] = {{1, 0, 0}, {0, 1, 0}};
  pts_rotate(2, p, 90, 3);
  EXPECT_NEAR(p[0].y, 1, 1e-12);
  EXPECT_NEAR(p[1].x, -1, 1e-12);
  pts_rotate(2, p, 90, 7);  // no such axis
  EXPECT_NEAR(p[0].y, 1, 1e-12);
  const pt3d a[2] = {{0, 0, 0}, {10, 0, 0}}, b[2] = {{9, 0, 0}, {12, 0, 0}};
  EXPECT_EQ(seg_nearer_end(a, b), 1);
  EXPECT_EQ(seg_nearer_end(b, a), 0);
  // A member along +x needs no rotation: a 2 m x 1 m rectangle, 1 kN/m over 2 m.
  const auto r = req({{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}}, {0, 0}, {2000, 0});
  EXPECT_EQ(area_load_solve(r, recs_of(*bottom, 0), 0, 0), 0);
  const kjgw_rec plain = g(*bottom, 0);
  EXPECT_NEAR(plain.S_K[0], 1.0, 1e-6);
  EXPECT_NEAR(plain.C[1][1], 4.0 / 12, 1e-6);
  EXPECT_EQ(bottom->atm[0].SLB_REC[0], 150);  // the slab thickness of the forward side
  // The same load on a member running along +y, its polygon on the -x side: same terms.
  clear();
  const auto ry = req({{0, 0}, {0, 2000}, {-1000, 2000}, {-1000, 0}}, {0, 0}, {0, 2000});
  area_load_solve(ry, recs_of(*bottom, 0), 0, 0);
  EXPECT_NEAR(g(*bottom, 0).S_K[0], plain.S_K[0], 1e-6);
  EXPECT_NEAR(g(*bottom, 0).C[1][1], plain.C[1][1], 1e-6);
  EXPECT_NEAR(g(*bottom, 0).M[1], plain.M[1], 1e-6);
  // Slab entry 0 on an ordinary member: nothing, and the thickness word stays.
  clear();
  bottom->atm[0].SLB_REC[0] = 7;
  auto r0 = r;
  r0.slist = 0;
  EXPECT_EQ(area_load_solve(r0, recs_of(*bottom, 0), 0, 0), 0);
  EXPECT_EQ(g(*bottom, 0).S_K[0], 0.0f);
  EXPECT_EQ(bottom->atm[0].SLB_REC[0], 7);
}

TEST_F(Solver, ReversedSideMapsTheRecordToTheMembersOwnEnds) {
  // Walked from x = 4000 to 0 with the floor on -y: 1 kN/m from x = 1 to 4 m, rising from
  // 0 at x = 0 to 1 at x = 1 m. Total 3.5 kN; about x = 0: 0.5 (2/3) + 3 (2.5) = 7.8333.
  const auto r = req({{4000, 0}, {0, 0}, {1000, -1000}, {4000, -1000}}, {4000, 0}, {0, 0}, 2);
  area_load_solve(r, recs_of(*top, 0), 0, 0);
  const double end = (0.5 * 2.0 / 3 + 3 * 2.5) / 4, start = 3.5 - end;
  EXPECT_NEAR(g(*top).S_K[0], start, 1e-5);  // the member's own start is x = 0
  EXPECT_NEAR(g(*top).S_K[1], end, 1e-5);
  EXPECT_EQ(top->atm[0].SLB_REC[1], 150);  // the reversed side's word
  // The same request on a forward side reads the ends the other way round.
  clear();
  load_area().region[0].side[2].p = 0;
  area_load_solve(r, recs_of(*top, 0), 0, 0);
  EXPECT_NEAR(g(*top).S_K[0], end, 1e-5);
}

TEST_F(Solver, SmallBeamReactionsToTheirSupports) {
  // A small beam from (2000, 0) to (2000, 3000) carrying a 1 m strip: 1.5 kN at each end.
  const auto r = req({{2000, 0}, {2000, 3000}, {1000, 3000}, {1000, 0}}, {2000, 0}, {2000, 3000}, 3);
  auto refs = [&](int e, std::vector<std::array<int16_t, 2>> ps) {
    rs().n[e] = static_cast<uint8_t>(ps.size());
    for (size_t s = 0; s < ps.size(); ++s) {
      rs().ps[e][s][0] = 0;
      rs().ps[e][s][1] = ps[s][0];
      rs().ps[e][s][2] = ps[s][1];
    }
  };
  // Start end on the joint of the two bottom girders: half each, at their meeting ends;
  // far end inside the top girder: a point load at its middle.
  refs(0, {{0, 0}, {0, 1}});
  refs(1, {{2, 0}});
  ml_member_recs none;
  EXPECT_EQ(area_load_solve(r, none, 0, 0), 1);
  EXPECT_NEAR(g(*bottom, 0).S_K[1], 0.75, 1e-6);
  EXPECT_NEAR(g(*bottom, 1).S_K[0], 0.75, 1e-6);
  EXPECT_EQ(g(*bottom, 0).S_K[0], 0.0f);
  EXPECT_NEAR(g(*top).S_K[0], 0.75, 1e-6);
  EXPECT_NEAR(g(*top).S_K[1], 0.75, 1e-6);
  EXPECT_NEAR(g(*top).C[1][1], 1.5 * 2 * 2 * 2 / 16, 1e-6);  // P a^2 b / L^2
  // Two entries naming the same girder count once.
  clear();
  refs(0, {{0, 0}, {0, 0}});
  area_load_solve(r, none, 0, 0);
  EXPECT_NEAR(g(*bottom, 0).S_K[1], 1.5, 1e-6);
  // One column at an end: 500 of 1000, the whole reaction directly; a column and a girder:
  // the column takes it all.
  clear();
  refs(0, {{1, 0}});
  area_load_solve(r, none, 0, 0);
  EXPECT_NEAR(ml_state().kjcw[right->atm[0].FRD].S_K, 1.5, 1e-6);
  clear();
  refs(0, {{0, 1}, {1, 1}});
  area_load_solve(r, none, 0, 0);
  EXPECT_NEAR(ml_state().kjcw[right->atm[1].FRD].S_K, 1.5, 1e-6);
  EXPECT_EQ(g(*bottom, 1).S_K[0] + g(*bottom, 1).S_K[1], 0.0f);
  // Two columns: half each.
  clear();
  refs(0, {{1, 0}, {1, 1}});
  area_load_solve(r, none, 0, 0);
  EXPECT_NEAR(ml_state().kjcw[right->atm[0].FRD].S_K, 0.75, 1e-6);
  EXPECT_NEAR(ml_state().kjcw[right->atm[1].FRD].S_K, 0.75, 1e-6);
}
