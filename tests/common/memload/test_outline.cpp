// The floor-region outline model: sides, pieces and nodes from the element records, the
// height on a sloped outline, girder lines and the member choice at a corner.
#include <cmath>
#include <cstring>

#include "common/memload/outline.h"
#include "tests/common/memload/floor_fixture.h"

namespace {

class Outline : public FloorLattice {
 protected:
  void one_panel(int32_t lx = 4000, int32_t ly = 3000) {
    grid({0, lx}, {0, ly});
    sseg_rec s = panel_rec(2, 2);
    s.far_x = 2;
    s.far_y = 2;
    put_panel(2, 2, s);
  }
  const int32_t* node(int i) { return load_area().zp[i]; }
};

}  // namespace

TEST_F(Outline, FourWallsGiveFourSidesWithSharedNodes) {
  one_panel();
  const uint32_t C = ATM_WALL_COLUMN, B = ATM_WALL_BEAM;
  members(2, 1, {{C, 100}, {B, 3800}, {C, 100}});
  members(3, 2, {{C, 100}, {B, 2900}});
  girder(2, 3);
  members(1, 2, {{B, 1000}, {B, 2000}});
  write_idseg();
  ASSERT_EQ(region_outline(2, 2, 0), 0);
  const load_area_rec& la = load_area();
  EXPECT_EQ(la.region_n, 1);
  const skn& r = la.region[0];
  ASSERT_EQ(r.mpn, 4);
  const int pieces[4] = {3, 2, 1, 2};
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(r.side[s].el_an, pieces[s]) << s;
    EXPECT_EQ(r.side[s].p, s >= 2 ? 1 : 0) << s;
    EXPECT_EQ(r.side[(s + 1) % 4].lp[0], r.side[s].lp[1]) << s;  // shared nodes, closed ring
    EXPECT_EQ(r.side[s].wn[1], (s + 1) % 4);
    EXPECT_EQ(r.side[s].piece[0].lp[0], r.side[s].lp[0]);
    EXPECT_EQ(r.side[s].piece[pieces[s] - 1].lp[1], r.side[s].lp[1]);
  }
  EXPECT_EQ(r.side[0].wn[0], 3);
  // Joints: bottom at x = 100 and 3900; left side walked down from (0, 3000): member 1
  // (2000) first, so the joint is at y = 1000.
  const elsm& b = r.side[0];
  EXPECT_EQ(node(b.piece[1].lp[0])[0], 100);
  EXPECT_EQ(node(b.piece[2].lp[0])[0], 3900);
  EXPECT_EQ(b.piece[1].elp[3], 1);
  EXPECT_EQ(b.piece[0].flags, ATM_WALL_COLUMN);
  const elsm& l = r.side[3];
  EXPECT_EQ(l.piece[0].elp[3], 1);
  EXPECT_EQ(node(l.piece[0].lp[1])[1], 1000);
  EXPECT_EQ(la.zp_n, 1 + 3 + 2 + 1 + 2);  // start, joints and end nodes of each side
}

TEST_F(Outline, HiddenEdgeSlopeAndEndZones) {
  one_panel();
  girder(2, 1);
  girder(3, 2);
  girder(2, 3);
  girder(1, 2);
  cell(3, 2).flags |= CELL_HIDDEN;
  write_idseg();
  ASSERT_EQ(region_outline(2, 2, 0), 0);
  const skn& r = load_area().region[0];
  ASSERT_EQ(r.mpn, 3);
  EXPECT_EQ(r.side[1].elp[0], 2);  // the top follows the bottom directly
  EXPECT_EQ(r.side[1].lp[0], r.side[0].lp[1]);
  // A sloped bottom edge rising 3000 over 4000: a beam's length along the slope (5000 in
  // all, 2500 each) is reduced to plan; the joint rises with the slope.
  cell(3, 2).flags &= ~CELL_HIDDEN;
  write_idseg();
  pseg_rec p = get_record<pseg_rec>(WF_PSEG, cell(3, 1).index);
  p.z = 3000;
  put_cell(WF_PSEG, 3, 1, p);
  elm_rec& e = members(2, 1, {{ATM_GIRDER, 2500}, {ATM_GIRDER, 2500}});
  e.atm[0].MD_L[0] = 3;    // 1 to 3 mm count as none
  e.atm[0].MD_L[1] = 100;  // at the joint: the beam's end offset along the slope
  load_area_reset();
  ASSERT_EQ(region_outline(2, 2, 0), 0);
  const elsm& b = load_area().region[0].side[0];
  const int32_t* j = node(b.piece[0].lp[1]);
  EXPECT_EQ(j[0], 2000);
  EXPECT_EQ(j[2], 1500);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b.piece[0].md_l[0][i], 0.0);
  EXPECT_NEAR(b.piece[0].md_l[1][0], 80, 1e-9);
  EXPECT_NEAR(b.piece[0].md_l[1][2], 60, 1e-9);
}

TEST_F(Outline, OutlineHeights) {
  // Flat: the first start node's height everywhere.
  const pt3d flat[4] = {{0, 0, 500}, {4000, 0, 500}, {4000, 3000, 500}, {0, 3000, 500}};
  EXPECT_EQ(outline_z(2000, 1500, 4, flat), 500.0);
  // Sloped along y from 0 to 3000 high: half way up is 1500; a point near the first node 0.
  const pt3d slope[4] = {{0, 0, 0}, {4000, 0, 0}, {4000, 3000, 3000}, {0, 3000, 3000}};
  EXPECT_EQ(static_cast<int>(outline_z(2000, 1500, 4, slope)), 1500);
  EXPECT_EQ(static_cast<int>(outline_z(1, 1, 4, slope)), 0);
  EXPECT_EQ(static_cast<int>(outline_z(1000, 3000, 4, slope)), 3000);
  double v[3] = {1.5, -1.5, 0.2};
  vec3_round(v);
  EXPECT_EQ(static_cast<int>(v[0]), 2);
  EXPECT_EQ(static_cast<int>(v[1]), -2);
  EXPECT_EQ(static_cast<int>(v[2]), 0);
}

TEST_F(Outline, GirderLineOfAReversedThreeEdgeGirder) {
  grid({0, 2000, 4000, 6000}, {0, 3000});
  sseg_rec s = panel_rec(2, 2);
  s.far_x = 6;
  s.far_y = 2;
  put_panel(2, 2, s);
  for (int x : {2, 4, 6}) girder(x, 1);
  girder(7, 2);
  girder(1, 2);
  const uint32_t place[3] = {ATM_BEAM_FIRST, ATM_BEAM_MIDDLE, ATM_BEAM_LAST};
  gl_elm_rec gl{};
  gl.L[0] = 6000;
  gl.MD_L[0] = 100;
  gl.MD_L[1] = 200;
  for (int k = 0; k < 3; ++k) {
    elm_rec& e = members(2 + 2 * k, 3, {{ATM_GIRDER | place[k], 2000}});
    e.atm[0].GL_MP = 2000 * k;
    ASSERT_GE(wfc_writ(WF_GL_ELM, e.atm[0].GL_REC, 1, &gl), 0);
  }
  write_idseg();
  ASSERT_EQ(region_outline(2, 2, 0), 0);
  const skn& r = load_area().region[0];
  ASSERT_EQ(r.mpn, 8);
  // Sides 4, 5, 6: the top edges walked from x = 6000 down to 0.
  for (int sd = 4; sd <= 6; ++sd) {
    SCOPED_TRACE(sd);
    const el_a& p = r.side[sd].piece[0];
    ASSERT_EQ(r.side[sd].p, 1);
    int32_t out[6];
    ASSERT_EQ(girder_line(0, sd, 0, p.elp[0], p.elp[1], p.elp[2], p.elp[3], out), 1);
    // From the girder's far end plus its end length 200 to its start less 100.
    EXPECT_EQ(out[0], 6200);
    EXPECT_EQ(out[3], -100);
    EXPECT_EQ(out[1], 3000);
    EXPECT_EQ(out[4], 3000);
  }
  // A single-member girder reports 0; no place bits: error 3004 and -1.
  const el_a& b = r.side[7].piece[0];
  int32_t out[6];
  EXPECT_EQ(girder_line(0, 7, 0, b.elp[0], b.elp[1], b.elp[2], b.elp[3], out), 0);
  elms_[idx(1, 2)].atm[0].P = ATM_GIRDER;
  EXPECT_EQ(girder_line(0, 7, 0, b.elp[0], b.elp[1], b.elp[2], b.elp[3], out), -1);
}

TEST_F(Outline, CornerCandidates) {
  // pt_seg_end: at either end within 5 mm, along the segment by the nearer half, else off.
  const pt2d a{0, 0}, b{1000, 0};
  EXPECT_EQ(pt_seg_end(a, b, {4, 4}), 0);
  EXPECT_EQ(pt_seg_end(a, b, {996, 0}), 1);
  EXPECT_EQ(pt_seg_end(a, b, {400, 0}), 0);
  EXPECT_EQ(pt_seg_end(a, b, {600, 0}), 1);
  EXPECT_EQ(pt_seg_end(a, b, {1200, 0}), -1);
  EXPECT_EQ(pt_seg_end(a, b, {-300, 0}), -1);
  // Two crossing edges at a corner: the end byte first, then the floor's own grid line,
  // then the wall column.
  const member_cand c[3] = {{2, 1, 0, 1, 0, 0}, {3, 2, 0, 1, 1, 0}, {3, 4, 1, 0, 0, 0}};
  member_ref out{};
  EXPECT_EQ(cand_pick(0, 2, 1, 3, c, out), 1);  // only one has end 0
  EXPECT_EQ(out.y, 4);
  EXPECT_EQ(cand_pick(1, 2, 1, 2, c, out), 1);  // both end 1: the one on y = 1 wins
  EXPECT_EQ(out.x, 2);
  const member_cand d[2] = {{3, 1, 0, 1, 0, 0}, {5, 1, 0, 1, 1, 0}};
  EXPECT_EQ(cand_pick(1, 4, 1, 2, d, out), 1);  // both on the line: the wall column
  EXPECT_EQ(out.x, 5);
  const member_cand e[2] = {{3, 1, 0, 1, 0, 0}, {5, 1, 0, 1, 0, 0}};
  EXPECT_EQ(cand_pick(1, 4, 1, 2, e, out), 0);
}

TEST_F(Outline, JunctionCornersTakeTheMemberThatBeginsOrEnds) {
  one_panel(4000, 3000);
  members(2, 1, {{ATM_GIRDER, 1500}, {ATM_GIRDER, 2500}});
  write_idseg();
  member_ref ref{};
  pt2d pt;
  EXPECT_EQ(end_member_find(0, 2, 1, 0, {1500, 0}, ref, pt), 1);
  EXPECT_EQ(ref.m, 1);
  EXPECT_EQ(end_member_find(1, 2, 1, 0, {1500, 0}, ref, pt), 1);
  EXPECT_EQ(ref.m, 0);
  EXPECT_EQ(end_member_find(0, 2, 1, 0, {2000, 500}, ref, pt), 0);  // off every edge
}
