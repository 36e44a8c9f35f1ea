// The floor-region distribution end to end: outline, partition, solver and records, checked
// against hand calculations of the 45-degree rule.
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/recfile/records/memload.h"
#include "common/recfile/memtrace.h"
#include "common/memload/floorload.h"
#include "tests/common/memload/floor_fixture.h"

namespace {

// Fixed-end moment, reactions and mid-span moment of a symmetric trapezoid of peak w rising
// over a at both ends of a span L (a = L / 2 is the triangle).
struct hand {
  double react, fem, mid;
};
hand trapezoid(double w, double a, double l) {
  const double al = a / l;
  hand h;
  h.react = w * (l - a) / 2;
  h.fem = w * l * l / 12 * (1 - 2 * al * al + al * al * al);
  // Moment at mid-span: reaction times L/2 less the load on one half about mid-span.
  const double ramp = w * a / 2, flat = w * (l / 2 - a);
  h.mid = h.react * l / 2 - ramp * (l / 2 - 2 * a / 3) - flat * (l / 2 - a) / 2;
  return h;
}

class FloorLoad : public FloorLattice {
 protected:
  void panel_6000x4000() {
    grid({0, 6000}, {0, 4000});
    cell(2, 2).flags |= PANEL_FLOOR;
    write_idseg();
    sseg_rec s = panel_rec(2, 2);
    s.far_x = 2;
    s.far_y = 2;
    s.slist[0] = 1;
    s.lower_slist[0] = 1;
    put_panel(2, 2, s);
    slab(0, 1000);
    bottom = &girder(2, 1);
    right = &girder(3, 2);
    top = &girder(2, 3);
    left = &girder(1, 2);
    write_idseg();
    arrays();
  }
  elm_rec *bottom = nullptr, *right = nullptr, *top = nullptr, *left = nullptr;
};

void expect_span(const kjgw_rec& r, const hand& h) {
  EXPECT_NEAR(r.S_K[0], h.react, 1e-5);
  EXPECT_NEAR(r.S_K[1], h.react, 1e-5);
  EXPECT_NEAR(r.C[1][0], -h.fem, 1e-5);
  EXPECT_NEAR(r.C[1][1], h.fem, 1e-5);
  EXPECT_NEAR(r.Q[1][0], -h.react, 1e-5);
  EXPECT_NEAR(r.Q[1][1], h.react, 1e-5);
  EXPECT_NEAR(r.M[1], h.mid, 1e-5);
}

}  // namespace

TEST_F(FloorLoad, RectangularPanelFollowsTheFortyFiveDegreeRule) {
  panel_6000x4000();
  ASSERT_EQ(floor_region_load(2, 2, 0, 0), 0);
  // Long girders: trapezoid of peak 2 kN/m (half the 4 m span) rising over 2 m.
  const hand lg = trapezoid(2.0, 2.0, 6.0);
  EXPECT_NEAR(lg.react, 4.0, 1e-12);
  EXPECT_NEAR(lg.fem, 4.888889, 1e-6);
  EXPECT_NEAR(lg.mid, 7.666667, 1e-6);
  // Short girders: triangle of peak 2 kN/m over 4 m.
  const hand sh = trapezoid(2.0, 2.0, 4.0);
  EXPECT_NEAR(sh.react, 2.0, 1e-12);
  EXPECT_NEAR(sh.fem, 1.666667, 1e-6);
  EXPECT_NEAR(sh.mid, 2.666667, 1e-6);
  expect_span(g(*bottom), lg);
  expect_span(g(*top), lg);
  expect_span(g(*right), sh);
  expect_span(g(*left), sh);
  // Equilibrium: the four girders carry the whole floor.
  double total = 0;
  for (const elm_rec* e : {bottom, right, top, left}) total += g(*e).S_K[0] + g(*e).S_K[1];
  EXPECT_NEAR(total, 24.0, 1e-4);
  // Marks: forward sides (bottom, right), reversed (top, left); new this run.
  EXPECT_EQ(bottom->atm[0].P & (ATM_FLOOR_FWD | ATM_FLOOR_REV | ATM_FLOOR_NEW),
            ATM_FLOOR_FWD | ATM_FLOOR_NEW);
  EXPECT_EQ(top->atm[0].P & (ATM_FLOOR_FWD | ATM_FLOOR_REV), ATM_FLOOR_REV);
  EXPECT_EQ(wfc_rcnt(WF_CHKRSL), 0);
}

TEST_F(FloorLoad, LowerFloorPassWritesSlc2ByteExact) {
  panel_6000x4000();
  wfc_clear(WF_SLC2);
  ASSERT_EQ(floor_region_load(2, 2, 0, 1), 0);
  ASSERT_EQ(wfc_rcnt(WF_SLC2), 4);
  // Bottom, right, top, left: the pieces' ends and the far corners of the hipped roof.
  const std::vector<std::vector<std::array<int32_t, 3>>> want = {
      {{0, 0, 0}, {6000, 0, 0}, {4000, 2000, 0}, {2000, 2000, 0}},
      {{6000, 0, 0}, {6000, 4000, 0}, {4000, 2000, 0}},
      {{6000, 4000, 0}, {0, 4000, 0}, {2000, 2000, 0}, {4000, 2000, 0}},
      {{0, 4000, 0}, {0, 0, 0}, {2000, 2000, 0}},
  };
  for (int r = 0; r < 4; ++r) {
    slc2_rec e{};
    e.not_column = 1;
    e.n = static_cast<int16_t>(want[r].size());
    for (size_t k = 0; k < want[r].size(); ++k) std::memcpy(e.pt[k], want[r][k].data(), 12);
    const slc2_rec got = get_record<slc2_rec>(WF_SLC2, r);
    EXPECT_EQ(std::memcmp(&got, &e, sizeof e), 0) << r;
  }
  // The upper pass records nothing.
  wfc_clear(WF_SLC2);
  load_area_reset();
  floor_region_load(2, 2, 0, 0);
  EXPECT_EQ(wfc_rcnt(WF_SLC2), 0);
}

TEST_F(FloorLoad, GapsAndUnbuildableOutlinesAreReported) {
  panel_6000x4000();
  // A girder without its place in its girder: the piece fails, its area is missing.
  right->atm[0].P = ATM_GIRDER;
  ASSERT_EQ(floor_region_load(2, 2, 0, 0), 0);
  ASSERT_EQ(wfc_rcnt(WF_CHKRSL), 1);
  const auto c = get_record<chkrsl_rec>(WF_CHKRSL, 0);
  EXPECT_EQ(c.code, 53);
  EXPECT_EQ(c.severity, 2);
  EXPECT_EQ(c.x, 1);
  EXPECT_EQ(c.y, 1);
  EXPECT_EQ(g(*right).S_K[0], 0.0f);
  EXPECT_NEAR(g(*bottom).S_K[0], 4.0, 1e-5);  // the others keep their loads
  // An outline edge without members: error 3002 and check 61, nothing distributed.
  elms_.erase(idx(1, 2));
  load_area_reset();
  std::memset(ml_state().kjgw, 0, sizeof(kjgw_rec) * ml_state().kjgw_n);
  EXPECT_EQ(floor_region_load(2, 2, 0, 0), -1);
  EXPECT_EQ(get_record<chkrsl_rec>(WF_CHKRSL, 1).code, 61);
  EXPECT_EQ(g(*bottom).S_K[0], 0.0f);
}

TEST_F(FloorLoad, RegionWithoutListEntryIsMarkedButNotLoaded) {
  panel_6000x4000();
  sseg_rec s = panel_rec(2, 2);
  s.slist[0] = 0;
  put_panel(2, 2, s);
  ASSERT_EQ(floor_region_load(2, 2, 0, 0), 0);
  EXPECT_EQ(g(*bottom).S_K[0], 0.0f);
  EXPECT_TRUE(left->atm[0].P & ATM_FLOOR_REV);
  EXPECT_TRUE(bottom->atm[0].P & ATM_FLOOR_FWD);
  EXPECT_EQ(wfc_rcnt(WF_CHKRSL), 0);
}

TEST_F(FloorLoad, TwoDividingLinesGiveThreeFloorsAndKeepEquilibrium) {
  panel_6000x4000();
  // Bottom and top edges of three members each (2 m), joints where the lines end.
  const uint32_t G = ATM_GIRDER;
  bottom = &members(2, 1, {{G | ATM_BEAM_FIRST, 2000}, {G | ATM_BEAM_MIDDLE, 2000}, {G | ATM_BEAM_LAST, 2000}});
  top = &members(2, 3, {{G | ATM_BEAM_FIRST, 2000}, {G | ATM_BEAM_MIDDLE, 2000}, {G | ATM_BEAM_LAST, 2000}});
  for (elm_rec* e : {bottom, top})
    for (int k = 0; k < 3; ++k) {
      e->atm[k].GL_MP = 2000 * k;
      gl_elm_rec gl{};
      gl.L[0] = 6000;
      wfc_writ(WF_GL_ELM, e->atm[k].GL_REC, 1, &gl);
    }
  cell(2, 2).flags |= PANEL_SMALL_BEAMS;
  write_idseg();
  sseg_rec s = panel_rec(2, 2);
  s.beams = 2;
  s.beam_glist[0] = s.beam_glist[1] = 0;
  for (int k = 0; k <= 2; ++k) s.slist[k] = 1;
  s.bay[1] = {2000, 0, 0, 2000, 4000, 0};
  s.bay[2] = {4000, 0, 0, 4000, 4000, 0};
  put_panel(2, 2, s);
  ml_state().kjgw_n = 0;
  mem_free(ml_state().kjgw);
  mem_free(ml_state().kjgw_sat);
  ml_state().kjgw = nullptr;
  ml_state().kjgw_sat = nullptr;
  mem_free(ml_state().kjcw);
  mem_free(ml_state().kjcw_sat);
  ml_state().kjcw = nullptr;
  ml_state().kjcw_sat = nullptr;
  arrays();
  ASSERT_EQ(floor_region_load(2, 2, 0, 0), 0);
  const load_area_rec& la = load_area();
  ASSERT_EQ(la.region_n, 4);
  EXPECT_EQ(la.region[0].mpn, 0);
  EXPECT_EQ(la.rs_cnt, 4);  // each line is a virtual side of the two floors it bounds
  // Every line ends on a member joint of the bottom and the top: two references per end,
  // the pieces on either side of the joint.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(la.rs[i].n[0], 2) << i;
    EXPECT_EQ(la.rs[i].n[1], 2) << i;
  }
  const auto& ends = la.rs[0].ps[0];  // line 1 at x = 2000 on the bottom (side 0)
  EXPECT_EQ(ends[0][1], 0);
  EXPECT_EQ(ends[1][1], 0);
  EXPECT_EQ(std::abs(ends[0][2] - ends[1][2]), 1);
  for (int r = 1; r <= 3; ++r) {
    int virt = 0;
    for (int i = 0; i < la.region[r].mpn; ++i)
      virt += (la.region[r].side[i].piece[0].flags & LA_VIRTUAL) ? 1 : 0;
    EXPECT_EQ(virt, r == 2 ? 2 : 1) << r;
  }
  // The whole 24 kN reaches the girders: the small beams hand theirs to the long girders.
  double total = 0;
  for (int32_t i = 0; i < ml_state().kjgw_n; ++i) total += ml_state().kjgw[i].S_K[0] + ml_state().kjgw[i].S_K[1];
  EXPECT_NEAR(total, 24.0, 1e-3);
  EXPECT_EQ(wfc_rcnt(WF_CHKRSL), 0);
}

TEST_F(FloorLoad, AFloorWhoseDividingLineEndsOnNoMemberIsReported) {
  panel_6000x4000();
  cell(2, 2).flags |= PANEL_SMALL_BEAMS;
  write_idseg();
  sseg_rec s = panel_rec(2, 2);
  s.beams = 1;
  s.slist[0] = s.slist[1] = 1;
  s.bay[1] = {3000, -800, 0, 3000, 4000, 0};  // the start lies outside the outline
  put_panel(2, 2, s);
  ASSERT_EQ(floor_region_load(2, 2, 0, 0), 0);
  EXPECT_EQ(g(*bottom).S_K[0], 0.0f);  // both floors skipped, nothing distributed
  ASSERT_EQ(wfc_rcnt(WF_CHKRSL), 1);
  EXPECT_EQ(get_record<chkrsl_rec>(WF_CHKRSL, 0).code, 53);
}

// The engine's driver over the model with no routines bound by its caller: the floor goes
// through this library's own distribution into set 2, and its girders carry the whole floor
// (6 x 4 m at 1 kN/m2).
TEST_F(FloorLoad, TheDriverDistributesTheModelsFloorsIntoSetTwo) {
  panel_6000x4000();
  memload_state& st = ml_state();
  mem_free(st.kjgw), mem_free(st.kjgw_sat), mem_free(st.kjcw), mem_free(st.kjcw_sat);
  st.kjgw = nullptr, st.kjgw_sat = nullptr, st.kjcw = nullptr, st.kjcw_sat = nullptr;
  const int32_t kicnt[7] = {0, 0, 0, records_, 0, 0, 0};  // no columns, the four girders
  wfc_clear(121);
  ASSERT_GE(wfc_writ(121, 0, 1, kicnt), 0);
  ASSERT_EQ(member_load_set(), 0);
  ASSERT_EQ(wfc_rcnt(WF_KW_KJGW2), records_);
  double total = 0;
  for (int32_t r = 0; r < records_; ++r) {
    const kjgw_rec w = get_record<kjgw_rec>(WF_KW_KJGW2, r);
    total += w.S_K[0] + w.S_K[1];
  }
  EXPECT_NEAR(total, 24.0, 1e-4);
}
