// Cantilever floors along grid edges: outline, members at the corners, the run of sides and
// the pieces cut at the member junctions, checked by equilibrium and hand values.
#include <array>
#include <cstring>
#include <vector>
#include <string>

#include "common/recfile/records/memload.h"
#include "common/memload/cant_floor.h"
#include "common/memload/polyload.h"
#include "tests/common/memload/floor_fixture.h"

namespace {

class CantFloorDist : public FloorLattice {
 protected:
  // A 6 m edge along X at (2, 1) with two 3 m members of one girder and a 1 m deep floor on
  // the given side; slab entry 1 of 1 kN/m2.
  void strip(int16_t side, int32_t tip = 0, int source = 0) {
    grid({0, 6000}, {0, 4000});
    slab(0, 1000);
    elm_rec& e = members(2, 1, {{ATM_GIRDER | ATM_BEAM_FIRST, 3000}, {ATM_GIRDER | ATM_BEAM_LAST, 3000}});
    gl_elm_rec gl{};
    gl.L[0] = 6000;
    for (int k = 0; k < 2; ++k) {
      e.atm[k].GL_MP = 3000 * k;
      ASSERT_GE(wfc_writ(WF_GL_ELM, e.atm[k].GL_REC, 1, &gl), 0);
    }
    edge = &e;
    cant_floor_blk a{};
    a.side = side;
    a.slist = 1;
    a.start = 0;
    a.length = 6000;
    a.depth = 1000;
    a.value = tip;
    if (source == 0) {
      wseg_rec w{};
      w.cant[0] = a;
      put_cell(WF_WSEG, 2, 1, w);
      cell(2, 1).flags |= EDGE_CANT_FLOOR;
    } else {
      wseg2_rec w{};
      w.lower[0] = a;
      put_records(WF_WSEG2, std::vector<wseg2_rec>(static_cast<size_t>(wfc_rcnt(WF_WSEG)), w));
      cell(2, 1).flags |= EDGE_LOWER_CANT_FLOOR;
    }
    write_idseg();
    arrays();
    ml_state().tip_tol = 0.337;
  }
  double total(int k, int row_off) {
    const kjgw_rec& r = g(*edge, k);
    return kj_at(const_cast<kjgw_rec&>(r), row_off) + kj_at(const_cast<kjgw_rec&>(r), row_off + 4);
  }
  elm_rec* edge = nullptr;
};

}  // namespace

TEST_F(CantFloorDist, WithoutCantileverBeamsTheWholeStripGoesToTheRun) {
  for (int16_t side : {0, 1}) {
    SCOPED_TRACE(side);
    memload_reset();
    load_area_reset();
    strip(side);
    ASSERT_EQ(cant_floor_load(2, 1, 0, 0, 0), 0);
    // 6 m x 1 m x 1 kN/m2 in the second load set, cut at the joint: 3 kN to each member.
    EXPECT_NEAR(total(0, 48), 3.0, 1e-4);
    EXPECT_NEAR(total(1, 48), 3.0, 1e-4);
    EXPECT_EQ(total(0, 8), 0.0);
    EXPECT_TRUE(edge->atm[0].P & (side == 0 ? ATM_FLOOR_FWD : ATM_FLOOR_REV));
    EXPECT_EQ(wfc_rcnt(WF_CHKRSL), 0);
    EXPECT_EQ(wfc_rcnt(WF_SLC2), 0);  // an upper floor records nothing
  }
}

TEST_F(CantFloorDist, CornerOrderAndPerpendicularCuts) {
  strip(1);
  int32_t p[4][3];
  cant_beam_blk beams[2] = {};
  cant_floor_blk a{};
  a.side = 1;
  a.length = 6000;
  a.depth = 1000;
  cant_floor_outline(0, 2, 1, 0, a, beams, p);
  EXPECT_EQ(p[0][0], 0);
  EXPECT_EQ(p[1][0], 6000);
  EXPECT_EQ(p[2][1], -1000);
  EXPECT_EQ(p[3][1], -1000);
  EXPECT_EQ(p[3][0], 0);
  // The lower pass records the two pieces: the right side's corner list starts at p1, the
  // cut runs square to the edge at the joint x = 3000.
  wfc_clear(WF_SLC2);
  memload_reset();
  load_area_reset();
  strip(1, 0, 1);
  ASSERT_EQ(cant_floor_load(2, 1, 0, 0, 1), 0);
  ASSERT_EQ(wfc_rcnt(WF_SLC2), 2);
  const slc2_rec r0 = get_record<slc2_rec>(WF_SLC2, 0), r1 = get_record<slc2_rec>(WF_SLC2, 1);
  const int32_t want0[4][2] = {{6000, 0}, {3000, 0}, {3000, -1000}, {6000, -1000}};
  const int32_t want1[4][2] = {{3000, 0}, {0, 0}, {0, -1000}, {3000, -1000}};
  ASSERT_EQ(r0.n, 4);
  ASSERT_EQ(r1.n, 4);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(r0.pt[k][0], want0[k][0]) << k;
    EXPECT_EQ(r0.pt[k][1], want0[k][1]) << k;
    EXPECT_EQ(r1.pt[k][0], want1[k][0]) << k;
    EXPECT_EQ(r1.pt[k][1], want1[k][1]) << k;
  }
}

TEST_F(CantFloorDist, TipLoadAlongTheOuterEdge) {
  strip(1, 2000);  // 2 kN/m along the 6 m outer edge
  ASSERT_EQ(cant_floor_load(2, 1, 0, 0, 0), 0);
  EXPECT_NEAR(total(0, 72) + total(1, 72), 12.0, 1e-3);
  EXPECT_NEAR(total(0, 80) + total(1, 80), 12.0, 1e-3);
  EXPECT_NEAR(total(0, 48) + total(1, 48), 6.0, 1e-3);
  EXPECT_EQ(ml_state().build[0].mode.load_set, 1);  // restored after the call
  EXPECT_EQ(ml_state().build[0].mode.tip_load, 0);
}

TEST_F(CantFloorDist, FailuresGiveCheck53AndTheNodeMessageOnlyForTheNodeLimit) {
  strip(-1);  // no beam decides the side
  EXPECT_EQ(cant_floor_load(2, 1, 0, 0, 0), -1);
  ASSERT_EQ(wfc_rcnt(WF_CHKRSL), 1);
  EXPECT_EQ(get_record<chkrsl_rec>(WF_CHKRSL, 0).code, 53);
  EXPECT_NE(runlog().find("ERROR....(3101)"), std::string::npos);
  EXPECT_EQ(runlog().find("ERROR....(3006)"), std::string::npos);
  // No member under the far corner: 3103; under the start: 3102.
  cant_floor_blk a{};
  a.side = 0;
  a.slist = 1;
  a.length = 7000;
  a.depth = 1000;
  wseg_rec w{};
  w.cant[0] = a;
  put_cell(WF_WSEG, 2, 1, w);
  EXPECT_EQ(cant_floor_load(2, 1, 0, 0, 0), -1);
  EXPECT_NE(runlog().find("ERROR....(3103)"), std::string::npos);
  w.cant[0].start = -500;
  put_cell(WF_WSEG, 2, 1, w);
  EXPECT_EQ(cant_floor_load(2, 1, 0, 0, 0), -1);
  EXPECT_NE(runlog().find("ERROR....(3102)"), std::string::npos);
  EXPECT_EQ(runlog().find("ERROR....(3006)"), std::string::npos);
  EXPECT_EQ(wfc_rcnt(WF_CHKRSL), 1);  // the same edge: one check result
}

TEST_F(CantFloorDist, MergedEndNodeAndOrientationByBeams) {
  strip(0);
  cell(1, 1).flags |= 0x20000000u;  // merged into x + 2
  write_idseg();
  int out[3];
  EXPECT_EQ(merge_next(1, 1, 0, out), 1);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(merge_next(3, 1, 0, out), 0);
  EXPECT_EQ(out[0], 3);
  // A beam towards +Y at one end of an X edge puts the floor on the left, -Y on the right.
  cant_beam_blk b[2] = {};
  cant_floor_blk a{};
  a.side = -1;
  b[0].dir = 1;
  EXPECT_EQ(strip_orient(1, 2, 1, 0, a, b), 0);
  b[0].dir = 3;
  EXPECT_EQ(strip_orient(1, 2, 1, 0, a, b), 1);
  b[0].dir = 0;
  EXPECT_EQ(strip_orient(1, 2, 1, 0, a, b), -1);
  b[0].dir = 1;
  b[1].dir = 1;
  EXPECT_EQ(strip_orient(3, 2, 1, 0, a, b), 0);
}

TEST_F(CantFloorDist, AJunctionFoldingBackGetsNoCut) {
  strip(0);
  ASSERT_EQ(cant_floor_load(2, 1, 0, 0, 0), 0);  // the floor's state: its list entry
  std::memset(ml_state().kjgw, 0, sizeof(kjgw_rec) * ml_state().kjgw_n);
  // A run of two pieces, the second folding back over the first: (0,0)-(4000,0)-(2000,0).
  load_area_rec& la = load_area();
  la.region_n = 0;
  skn& r = la.region[0];
  r.mpn = 1;
  r.lst = 1;
  r.c[0] = 2;
  r.c[1] = 1;
  elsm& s = r.side[0];
  s = elsm{};
  s.el_an = 2;
  const int32_t nodes[3][3] = {{0, 0, 0}, {4000, 0, 0}, {2000, 0, 0}};
  std::memcpy(la.zp, nodes, sizeof nodes);
  la.zp_n = 3;
  for (int k = 0; k < 2; ++k) {
    el_a& p = s.piece[k];
    p = el_a{};
    p.elp[0] = 2;
    p.elp[1] = 1;
    p.elp[3] = static_cast<int16_t>(k);
    p.flags = ATM_GIRDER;
    p.lp[0] = static_cast<int16_t>(k);
    p.lp[1] = static_cast<int16_t>(k + 1);
  }
  const int32_t poly[4][3] = {{0, 0, 0}, {6000, 0, 0}, {6000, 1000, 0}, {0, 1000, 0}};
  wfc_clear(WF_SLC2);
  ASSERT_EQ(run_poly_split(4, poly, 1), 0);
  // No cut at the fold: the last piece takes the whole polygon, the first nothing.
  EXPECT_EQ(total(0, 48), 0.0);
  EXPECT_GT(total(1, 48), 0.0);
  ASSERT_EQ(wfc_rcnt(WF_SLC2), 1);
  const slc2_rec rec = get_record<slc2_rec>(WF_SLC2, 0);
  ASSERT_EQ(rec.n, 4);
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(std::memcmp(rec.pt[k], poly[k], 12), 0) << k << ": " << rec.pt[k][0] << " " << rec.pt[k][1] << " " << rec.pt[k][2];
  // A polygon beyond the limit is refused with error 3006 and distributes nothing.
  std::vector<std::array<int32_t, 3>> big(259, {0, 0, 0});
  EXPECT_EQ(run_poly_split(259, reinterpret_cast<const int32_t(*)[3]>(big.data()), 0), -1);
  EXPECT_NE(runlog().find("ERROR....(3006)"), std::string::npos);
}

TEST_F(CantFloorDist, ACantileverBeamAtOneEndCarriesItsShare) {
  strip(1);
  // A cantilever beam of attribute 0 at the start node (1, 1), 1 m towards -Y, represented by
  // member 0 of the margin edge (1, 0).
  pseg_rec p = get_record<pseg_rec>(WF_PSEG, cell(1, 1).index);
  p.cant[0].glist = 1;
  p.cant[0].length = 1000;
  p.cant[0].dir = 3;
  p.cant[0].tip_dy = -1000;
  put_cell(WF_PSEG, 1, 1, p);
  elm_rec& beam = elms_[idx(1, 0)];
  std::memset(&beam, 0, sizeof beam);
  beam.N = 1;
  beam.atm[0].P = ATM_GIRDER;
  beam.atm[0].FRD = records_;  // a record of its own
  ircg_rec ir{};
  ir.P[0] = 1;
  ir.P[1] = 1;
  ir.EP[0] = 1;
  ir.EP[1] = 0;
  put_records(WF_IRCG, std::vector<ircg_rec>{ir});
  ASSERT_EQ(cant_floor_load(2, 1, 0, 0, 0), 0);
  // The outer edge carries nothing: the beam's share is the 45-degree triangle from its
  // root across to the outer edge, 1 m x 1 m / 2 = 0.5 kN, as a cantilever rooted at its
  // end; the run carries the rest: 6 kN in all.
  const kjgw_rec& b = ml_state().kjgw[records_];
  const double run = total(0, 48) + total(1, 48);
  EXPECT_NEAR(b.CSK[1], 0.5, 1e-4);
  EXPECT_EQ(b.CSK[0], 0.0f);
  EXPECT_NEAR(run + b.CSK[1], 6.0, 1e-3);
  EXPECT_NEAR(total(0, 48), 2.5, 1e-3);  // the member beside the beam gives up the triangle
  EXPECT_EQ(beam.atm[0].P & (ATM_FLOOR_FWD | ATM_FLOOR_REV), ATM_FLOOR_FWD | ATM_FLOOR_REV);
  EXPECT_EQ(wfc_rcnt(WF_CHKRSL), 0);
}

TEST_F(CantFloorDist, WallSideAreasHandsTheLowerFloorsOutlineAndRun) {
  strip(1, 0, 1);
  int32_t outline[4][3];
  skn region;
  EXPECT_EQ(wall_side_areas(2, 1, 0, 0, outline, &region), 0);
  EXPECT_EQ(outline[1][0], 6000);
  EXPECT_EQ(outline[2][1], -1000);
  ASSERT_EQ(region.mpn, 1);
  EXPECT_EQ(region.side[0].el_an, 2);
  EXPECT_EQ(region.side[0].p, 1);  // the right side walks the edge backwards
  EXPECT_EQ(region.lst, 1);
  EXPECT_EQ(total(0, 48) + total(1, 48), 0.0);  // nothing distributed
  EXPECT_EQ(wfc_rcnt(WF_SLC2), 0);
}

TEST(CantFloorArea, TributaryAreasWithinHalfAPercentOfTheStrip) {
  struct row {
    double sum;
    bool ok;
  };
  // Strip of 1 m2 (in mm2): 99.6 % and 100.4 % pass, 99.4 % and 100.6 % do not.
  for (row r : {row{996000, true}, row{994000, false}, row{1004000, true}, row{1006000, false},
                row{1000000, true}, row{0, false}})
    EXPECT_EQ(cant_area_matches(1e6, r.sum), r.ok) << r.sum;
}
