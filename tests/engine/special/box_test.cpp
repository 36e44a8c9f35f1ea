// Basement boxes: the frame model and its loads, the entry checks, the results against
// equilibrium, the group design and the simplified slab calculation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "common/numerics/frame/frame_common.h"
#include "common/numerics/frame/frame_state.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/box.h"
#include "common/recfile/records/masters.h"
#include "engine/special/box.h"
#include "tests/engine/control/engine_test.h"

namespace {

class BoxTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    box_reset();
    mconc_rec c{};
    std::strcpy(c.name, "Fc21");
    c.fc = 2100;
    c.gamma = 24;
    c.e = 2050;            // kN/cm2
    c.g = 890;
    c.fc_long = 700;
    c.fc_short = 1400;
    c.fs_long = 70;
    c.fs_short = 105;
    c.fa_long_top = 140;
    c.fa_long_other = 210;
    c.fa_short_top = 210;
    c.fa_short_other = 315;
    Building::put1(WF_MCONC, c);
    mtetsu_rec t{};
    std::strcpy(t.name, "SD295");
    t.f = 29500;
    t.ft_long = 19500;
    t.ft_short = 29500;
    Building::put1(WF_MTETSU, t);
  }
  void TearDown() override {
    frame_solver_reset();
    box_reset();
    EngineTest::TearDown();
  }
  // A sound box of n spans of 4 m, 3 m high, 20 cm walls and slabs.
  static box_inp_rec sound(int n = 1) {
    box_inp_rec b{};
    std::memcpy(b.name, "B1", 2);
    b.design = 1;
    b.spans = static_cast<int16_t>(n);
    b.cover = 50;
    b.mconc = 1;
    b.mtetsu = 1;
    for (int k = 0; k < 6; ++k) {
      b.bar_d1[k] = 13;
      b.thick[k] = k == 4 ? 0.0f : 20.0f;
    }
    for (int k = 0; k < n; ++k) b.span_len[k] = 4.0f;
    b.height = 3.0f;
    b.spring = 5000;
    b.k0 = 0.5f;
    b.gamma_s = 18;
    b.gamma_w = 10;
    b.dead_top = 3000;
    b.dead_bottom = 1000;
    b.live_top = 1800;
    b.live_bottom = 1800;
    b.depth = 6.0f;
    b.buoyancy = 2;
    b.stress_set = 1;
    b.snow_on = 2;
    return b;
  }
  // The entry prepared as the step prepares it, its model left in the solver's tables.
  int prepare(const box_inp_rec& in) {
    frame_com_clear();
    frame_model_alloc(1);
    box().inp = in;
    std::memset(&box().out, 0, sizeof box().out);
    box().list_no = 1;
    return box_input_check();
  }
  static std::vector<box_output_rec> outputs() {
    std::vector<box_output_rec> v(static_cast<size_t>(std::max(wfc_rcnt(WF_BOX_OUTPUT), 0)));
    if (!v.empty()) wfc_read(WF_BOX_OUTPUT, 0, static_cast<int32_t>(v.size()), v.data());
    return v;
  }
  static const frame_li_row* row(int lcase, int member) {
    const frame_header& h = *frame_head();
    const frame_li_row* li = frame_rows<frame_li_row>(FT_LI);
    for (int k = 1; k <= h.ln; ++k)
      if (li[k].lcase == lcase && li[k].member == member) return &li[k];
    return nullptr;
  }
};

// The snow of the stress set takes the factor of the Order's combinations of the snow region,
// the depth and unit weight as entered: 100 cm at 30 N/m2 per cm is S = 3.0 kN/m; the
// long-term set G + P + 0.7 S takes 2.1 in a multi-snow area and none elsewhere, the
// short-term set G + P + S 3.0 where snow is considered. The entry's coefficients (0.5 and
// 0.9 here) stay in its record, and the run log names the one replaced.
TEST_F(BoxTest, SnowTakesTheFactorOfTheSnowRegion) {
  struct region {
    int16_t kind;
    double long_set, short_set;
  };
  for (const region& g : {region{2, 2.1, 3.0}, region{1, 0.0, 3.0}, region{0, 0.0, 0.0}}) {
    SCOPED_TRACE(g.kind);
    snows_rec sn{};
    sn.kind = g.kind;
    sn.f_long = 0.7f, sn.f_short = 1.0f, sn.f_seismic_beam = 0.35f, sn.f_seismic = 0.35f, sn.f_wind = 0.35f;
    Building::put1(WF_SNOWS, sn);
    for (const int8_t set : {int8_t{1}, int8_t{2}}) {
      box_inp_rec in = sound();
      in.snow_on = 1;
      in.snow_depth = 100;
      in.snow_weight = 30;
      in.snow_long = 0.5f;
      in.snow_short = 0.9f;
      in.stress_set = set;
      ASSERT_EQ(prepare(in), 0) << runlog();
      EXPECT_NEAR(box().w.s, set == 1 ? g.long_set : g.short_set, 1e-6) << int{set};  // float factors
      EXPECT_FLOAT_EQ(box().inp.snow_long, 0.5f);
      EXPECT_FLOAT_EQ(box().inp.snow_short, 0.9f);
      frame_solver_reset();  // the model tables of this entry
    }
    EXPECT_TRUE(logged("basement box B1: snow coefficient 0.900 of its short-term set taken as"));
  }
}

TEST_F(BoxTest, OneSpanModelAndItsLoads) {
  box_inp_rec in = sound();
  in.hs_left = 1.4f;          // wall nodes every 0.375 m
  in.pressure_side = 0;
  in.points = 2;
  in.point[0] = {0, 0, 0, {}, 2.0f, 10.0f, 0, {}};
  in.point[1] = {0, 0, 0, {}, 2.2f, 5.0f, 0, {}};
  ASSERT_EQ(prepare(in), 0) << runlog();
  const frame_header& h = *frame_head();
  EXPECT_EQ(h.nc, 32);
  EXPECT_EQ(h.mc, 32);
  EXPECT_EQ(h.ns, 2);
  EXPECT_EQ(h.lc, 7);
  const box_work& w = box().w;
  ASSERT_EQ(w.joints, 4);
  EXPECT_EQ(w.joint[0], 1);
  EXPECT_EQ(w.joint[1], 24);
  EXPECT_EQ(w.joint[2], 9);
  EXPECT_EQ(w.joint[3], 32);
  const frame_ci_row* ci = frame_rows<frame_ci_row>(FT_CI);
  EXPECT_DOUBLE_EQ(ci[28].x, 2.0);
  EXPECT_DOUBLE_EQ(ci[28].y, 3.0);

  // 2.0 m: at the top node, no member load.
  const frame_header& hd = *frame_head();
  ASSERT_EQ(hd.llp, 1);
  const frame_pl_row& pl = frame_rows<frame_pl_row>(FT_PL)[1];
  EXPECT_EQ(pl.lcase, 7);
  EXPECT_EQ(pl.node, 28);
  EXPECT_DOUBLE_EQ(pl.py, 10.0);
  EXPECT_EQ(box().inp.point[0].applied_v, 1);
  // 2.2 m: on the top slab member from 2.0 to 2.5 m (member 29), 0.2 m from its I end.
  const frame_li_row* p2 = row(7, 29);
  ASSERT_NE(p2, nullptr);
  EXPECT_EQ(p2->kind, 2);
  EXPECT_DOUBLE_EQ(p2->v[0], 5.0);
  EXPECT_NEAR(p2->v[1], 0.2, 1e-6);
  EXPECT_EQ(box().inp.point[1].applied_v, 1);

  // Earth pressure: the left wall is members 9-16; members 9-11 full, 12 over its lower
  // 0.275 m, none above.
  const double k = 0.5 * 18;
  for (int m = 9; m <= 11; ++m) {
    const frame_li_row* r = row(3, m);
    ASSERT_NE(r, nullptr) << m;
    EXPECT_EQ(r->kind, 10);
    EXPECT_NEAR(r->v[2], k * (1.4 - 0.375 * (m - 9)), 1e-6);
    EXPECT_NEAR(r->v[3], 0.375, 1e-6);
  }
  const frame_li_row* r12 = row(3, 12);
  ASSERT_NE(r12, nullptr);
  EXPECT_NEAR(r12->v[2], k * 0.275, 1e-6);
  EXPECT_NEAR(r12->v[3], 0.275, 1e-6);
  EXPECT_EQ(r12->v[4], 0.0);
  EXPECT_EQ(row(3, 13), nullptr);
  for (int m = 17; m <= 24; ++m) EXPECT_EQ(row(3, m), nullptr);  // right wall
  EXPECT_NEAR(box().out.wl1, k * 1.4 * 1.4 / 2, 1e-4);
  EXPECT_EQ(box().out.wr1, 0.0f);
}

TEST_F(BoxTest, EarthPressureTopAtANodeGivesAnEmptyRow) {
  box_inp_rec in = sound();
  in.hs_left = 1.5f;
  ASSERT_EQ(prepare(in), 0);
  const frame_li_row* r = row(3, 13);  // 1.5 m to 1.875 m
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->v[2], 0.0);
  EXPECT_EQ(r->v[4], 0.0);
  EXPECT_EQ(row(3, 14), nullptr);
}

// The whole step on a one-span box: records, groups, and the reactions in equilibrium with the
// slab loads, the point loads and the earth pressure.
TEST_F(BoxTest, OneSpanResultsBalanceTheLoads) {
  box_inp_rec in = sound();
  in.hs_left = 1.4f;
  in.points = 1;
  in.point[0] = {0, 0, 0, {}, 2.2f, 5.0f, 0, {}};
  Building::put1(WF_BOX_INP, in);
  EXPECT_EQ(box_design(), 0);
  const auto out = outputs();
  ASSERT_EQ(out.size(), 1u) << runlog();
  const box_output_rec& o = out[0];
  EXPECT_EQ(o.nc, 32);
  EXPECT_EQ(o.mc, 32);
  EXPECT_EQ(o.groups, 4);
  EXPECT_EQ(o.joints, 4);
  EXPECT_EQ(o.joint[1], 24);
  EXPECT_EQ(o.list_no, 1);
  for (int m = 1; m <= 32; ++m) EXPECT_EQ(o.cases[6][m - 1].member, m);
  EXPECT_EQ(o.group[0].kind, 6);
  EXPECT_EQ(o.group[1].kind, 1);
  EXPECT_EQ(o.group[2].kind, 3);
  EXPECT_EQ(o.group[3].kind, 4);
  EXPECT_EQ(o.group[0].ni, 1);
  EXPECT_EQ(o.group[0].nj, 9);
  EXPECT_EQ(o.group[3].ni, 24);
  EXPECT_EQ(o.group[3].nj, 32);
  // Weights: γc 24 on 20 cm; the top slab per m of span over the outer width.
  const double L = 4, B = 4.2, wt = 24 * 0.2 * B / L, wb = wt;
  EXPECT_NEAR(o.w_top, wt, 1e-5);
  const double wtd = wt + 3.0 + 1.8, wbd = wb + 1.0 + 1.8;
  EXPECT_NEAR(o.w_top_d, wtd, 1e-5);
  double v = 0, hsum = 0;
  for (int s = 1; s <= 2; ++s) {
    v += box_reaction(o, s).vertical;
    hsum += box_reaction(o, s).horizontal;
  }
  EXPECT_NEAR(v, (wtd + wbd) * L + 5.0, 1e-3);
  EXPECT_NEAR(std::fabs(hsum), 0.5 * 18 * 1.4 * 1.4 / 2, 1e-3);
  // The combination is the sum of the cases.
  double m_sum = 0;
  for (int c = 0; c < 7; ++c) m_sum += o.cases[c][4].m_i;
  EXPECT_NEAR(o.comb[4].m_i, m_sum, 1e-4);
  // Written back: the engine's words, γc of the master, the applied flag.
  box_inp_rec back{};
  wfc_read(WF_BOX_INP, 0, 1, &back);
  EXPECT_EQ(back.engine_one, 1);
  EXPECT_EQ(back.slab_members, 8);
  EXPECT_EQ(back.wall_members, 8);
  EXPECT_EQ(back.gamma_c, 24.0f);
  EXPECT_EQ(back.point[0].applied_v, 1);
}

TEST_F(BoxTest, TinyEccentricityCountsAsNone) {
  // A point load slightly off the middle moves the resultant by e = P dx / ΣW.
  box_inp_rec in = sound();
  in.points = 1;
  in.point[0] = {0, 0, 0, {}, 2.0f, 1.0f, 0, {}};
  ASSERT_EQ(prepare(in), 0);
  const double sum_w = box().w.sum_w;
  EXPECT_EQ(box().w.e, 0.0);
  for (double target : {9e-6, 3e-5}) {
    in.point[0].x = static_cast<float>(2.0 + target * sum_w);
    const double e = (in.point[0].x - 2.0) * 1.0 / sum_w;
    ASSERT_NEAR(e, target, 1e-6);
    frame_model_alloc(0);
    ASSERT_EQ(prepare(in), 0);
    const box_output_rec& o = box().out;
    if (target < 1e-5) {
      EXPECT_EQ(o.e, 0.0f);
      EXPECT_EQ(o.sigma_max, o.sigma_min);
    } else {
      EXPECT_NEAR(o.e, e, 1e-7);
      EXPECT_GT(o.sigma_max, o.sigma_min);
    }
  }
}

TEST_F(BoxTest, RejectedEntriesKeepNoRecord) {
  std::vector<box_inp_rec> in(5, sound());
  in[1].first_open = 1;       // one span without its top slab
  in[2].design = 0;           // not marked
  in[3].spans = 5;            // too many spans, and a span of length 0
  in[3].span_len[1] = 0;
  in[4].last_open = 1;        // a two-span box with its last span open is sound
  in[4].spans = 2;
  in[4].span_len[1] = 4.0f;
  Building::put(WF_BOX_INP, in);
  box_design();
  const auto out = outputs();
  ASSERT_EQ(out.size(), 2u) << runlog();
  EXPECT_EQ(out[0].list_no, 1);
  EXPECT_EQ(out[1].list_no, 5);
  EXPECT_TRUE(logged("地下室の設計 リスト番号[  2]　開放スパンエラー\n"));
  EXPECT_TRUE(logged("地下室の設計 リスト番号[  4]　スパン数エラー\n")) << runlog();
  EXPECT_TRUE(logged("地下室の設計 リスト番号[  4]　スパン長エラー\n"));
  // The open span: no top slab members over it, its top groups follow the walls, and the
  // top line nodes over it are held.
  const box_output_rec& o = out[1];
  EXPECT_EQ(o.mc, 8 * 2 + 8 * 3 + 8);
  EXPECT_EQ(o.groups, 2 + 3 + 1);
  EXPECT_EQ(o.group[5].kind, 4);
  EXPECT_EQ(o.group[5].ni, 15 * 2 + 9);
  // Not marked and rejected entries are not written back.
  box_inp_rec back{};
  wfc_read(WF_BOX_INP, 1, 1, &back);
  EXPECT_EQ(back.engine_one, 0);
}

TEST_F(BoxTest, PointLoadsBeyondTheRecordAndValuesThatAreNoNumbersAreRefused) {
  box_inp_rec in = sound();
  in.points = 12;
  EXPECT_EQ(prepare(in), -1);
  EXPECT_TRUE(logged("地下室の設計 リスト番号[  1]　集中荷重エラー\n"));
  in = sound();
  in.points = 1;
  in.point[0].on_bottom = 2;  // neither slab
  frame_model_alloc(0);
  EXPECT_EQ(prepare(in), -1);
  in = sound();
  in.k0 = std::nanf("");
  frame_model_alloc(0);
  EXPECT_EQ(prepare(in), -1);
  EXPECT_TRUE(logged("地下室の設計 リスト番号[  1]　入力値エラー\n"));
}

TEST_F(BoxTest, FourSpansFillTheRecord) {
  Building::put1(WF_BOX_INP, sound(4));
  box_design();
  const auto out = outputs();
  ASSERT_EQ(out.size(), 1u) << runlog();
  const box_output_rec& o = out[0];
  EXPECT_EQ(o.nc, 101);
  EXPECT_EQ(o.mc, 104);
  EXPECT_EQ(o.groups, 13);
  EXPECT_EQ(o.slabs, 8);
  EXPECT_FLOAT_EQ(o.node[100][0], 16.0f);
  EXPECT_FLOAT_EQ(o.node[100][1], 3.0f);
  for (int r = 0; r < 8; ++r) EXPECT_TRUE(o.slab[r].kind == 4 || o.slab[r].kind == 6);
  double v = 0;
  for (int s = 1; s <= 5; ++s) v += box_reaction(o, s).vertical;
  EXPECT_NEAR(v, (o.w_top_d + o.w_bottom_d) * 16.0, 1e-2);
  // The region between the combination and the groups stays empty.
  for (uint8_t b : o.res_94644) ASSERT_EQ(b, 0);
}

// A box of four spans has five supports: read where the lists read them (56 bytes apart from
// byte 165380, the number at +0 and the value at +28), each holds its own reaction, and the
// slab records after them keep theirs.
TEST_F(BoxTest, FiveSupportsLieApartFromTheSlabs) {
  Building::put1(WF_BOX_INP, sound(4));
  box_design();
  const auto out = outputs();
  ASSERT_EQ(out.size(), 1u) << runlog();
  const box_output_rec& o = out[0];
  ASSERT_EQ(o.ns, 5);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&o);
  for (int w = 0; w < 5; ++w) {
    int32_t number = 0;
    float value = 0;
    std::memcpy(&number, bytes + 165380 + 56 * w, sizeof number);
    std::memcpy(&value, bytes + 165380 + 56 * w + 28, sizeof value);
    EXPECT_EQ(number, w + 1);
    EXPECT_EQ(value, box_reaction(o, w + 1).vertical) << w;
    EXPECT_GT(value, 0.0f) << w;
  }
  // Nothing of the fifth support reaches the first slab record.
  for (size_t b = 165380 + 4 * 56 + 32; b < 165644; ++b) EXPECT_EQ(bytes[b], 0) << b;
  EXPECT_EQ(o.slab[0].kind, 6);  // the bottom slab's first span (group 1)
  EXPECT_EQ(o.slab[0].group, 1);
  EXPECT_EQ(o.slab[0].d1, 13);
}

TEST_F(BoxTest, PitchAndCountRules) {
  EXPECT_EQ(box_suggested_pitch(static_cast<float>(0.16 * 100), true), 150);
  EXPECT_EQ(box_bar_count(static_cast<float>(0.16 * 100)), 7);
  // 13.7 in single precision lies below 13.7.
  EXPECT_EQ(box_suggested_pitch(static_cast<float>(0.137 * 100), true), 125);
  EXPECT_EQ(box_suggested_pitch(static_cast<float>(0.022 * 100), true), 20);
  EXPECT_EQ(box_suggested_pitch(static_cast<float>(0.022 * 100), false), 0);
  EXPECT_EQ(box_suggested_pitch(500.0f, true), 999);
  EXPECT_EQ(box_bar_count(0.0f), 1);
}

// Design of hand-made group results: the deflection limit, the given bars and the slab.
TEST_F(BoxTest, GroupDesignAndSlab) {
  frame_com_clear();
  frame_model_alloc(1);
  box_state& st = box();
  st.inp = sound();
  st.inp.bar_d1[0] = 0;               // designed as D10
  st.inp.bar_pitch_end[0] = 200;      // the centre takes the end pitch
  frame_ml_row* ml = frame_rows<frame_ml_row>(FT_ML);
  for (int k = 1; k <= 6; ++k) {
    ml[k].h = 100;
    ml[k].b = st.inp.thick[k - 1];
  }
  box_output_rec& o = st.out;
  o.node[0][0] = 0;
  o.node[0][1] = 0;
  o.node[1][0] = 0;
  o.node[1][1] = 3.0f;
  o.node[2][0] = 6.0f;
  o.node[2][1] = 3.0f;
  o.groups = 3;
  o.spans = 1;
  o.group[0] = {};
  o.group[0].kind = 1;  // a wall of 3.0 m: L/200 = 1.5 cm
  o.group[0].ni = 1;
  o.group[0].nj = 2;
  o.group[0].d_max = 1.6f;
  o.group[0].m_i = -20;
  o.group[0].m_j = 12;
  o.group[0].m_mid = 8;
  o.group[0].q_max = 15;
  o.group[1] = o.group[0];
  o.group[1].d_max = -1.5f;
  o.group[2] = {};
  o.group[2].kind = 4;  // a top slab of 6 m across a depth of 4 m
  o.group[2].ni = 2;
  o.group[2].nj = 3;
  st.inp.depth = 4.0f;
  o.w_top_d = 10.0f;
  o.snow = 0;
  BOX_dan();
  EXPECT_EQ(st.inp.bar_d1[0], 10);
  const box_design_rec& d = o.design[0];
  EXPECT_EQ(d.defl_judge, 2);
  EXPECT_EQ(o.design[1].defl_judge, 1);  // exactly L/200, downward
  EXPECT_FLOAT_EQ(d.len, 3.0f);
  // Bars at 200 mm are 1000 / 200 = 5 a metre, not 1 / 0.2 + 1 = 6.
  EXPECT_EQ(d.n_given[0], 5);
  EXPECT_EQ(d.n_given[1], 5);
  EXPECT_EQ(d.pitch_given[1], 200);
  // Given bars: 5 D10 per m, d = 0.15 m, j = 7d/8; Ma = at ft j with ft 195 N/mm2.
  const double j = 7 * 0.15 / 8, at = 5 * 0.71e-4, ma = at * 195000 * j;
  EXPECT_NEAR(d.at_given[0], 5 * 0.71, 1e-5);
  EXPECT_NEAR(d.phi_given[0], 5 * 3.0, 1e-5);
  EXPECT_NEAR(d.ma[0], ma, 1e-4);
  EXPECT_NEAR(d.m_ma[0], 20 / ma, 1e-5);
  EXPECT_EQ(d.mma_judge[0], 20 / ma > 1 ? 2 : 1);
  // Slab fixed on four edges: lx 4, ly 6.
  const double share = 1296.0 / (256.0 + 1296.0);
  EXPECT_NEAR(share, 0.8351, 1e-4);
  ASSERT_EQ(o.slabs, 1);
  const box_slab_rec& s = o.slab[0];
  EXPECT_FLOAT_EQ(s.lx, 4.0f);
  EXPECT_FLOAT_EQ(s.lyl, 6.0f);
  EXPECT_NEAR(s.wx, share * 10, 1e-5);
  EXPECT_NEAR(o.wx_top, share * 10, 1e-5);
  EXPECT_NEAR(s.m[0][0], -share * 10 * 16 / 12, 1e-4);
  EXPECT_NEAR(s.m[0][1], share * 10 * 16 / 18, 1e-4);
  EXPECT_NEAR(s.m[1][0], -10.0 * 16 / 24, 1e-4);
  EXPECT_NEAR(s.q[0], 0.52 * 10 * 4, 1e-4);
}

// The given bars of a wall group judged just below and just above their limits: M/Ma at 1.0
// (end and centre) and the bond stress at fa. Bars D13 at 150 mm are 1000 / 150 = 6.67 a
// metre: at = 6.67 x 1.27 cm2, Σφ = 6.67 x 4 cm; d = 0.15 m, j = 7d/8; ft 195, fa 2.1 N/mm2.
TEST_F(BoxTest, GivenBarsJudgedAtTheirLimits) {
  const double j = 7 * 0.15 / 8, per_m = 1000.0 / 150;
  const double ma = per_m * 1.27e-4 * 195000 * j;     // kN·m
  const double q_bond = 2100 * (per_m * 4 / 100) * j;  // kN: τa = fa
  struct row {
    double m_end, m_mid, q;
    int end, mid, bond;
  } rows[] = {
      {0.999 * ma, 0.5 * ma, 0.5 * q_bond, 1, 1, 1},
      {1.001 * ma, 0.5 * ma, 0.5 * q_bond, 2, 1, 1},
      {0.5 * ma, 0.999 * ma, 0.5 * q_bond, 1, 1, 1},
      {0.5 * ma, 1.001 * ma, 0.5 * q_bond, 1, 2, 1},
      {0.5 * ma, 0.5 * ma, 0.999 * q_bond, 1, 1, 1},
      {0.5 * ma, 0.5 * ma, 1.001 * q_bond, 1, 1, 2},
  };
  for (const row& t : rows) {
    frame_com_clear();
    frame_model_alloc(1);
    box_state& st = box();
    st.inp = sound();
    st.inp.bar_pitch_end[0] = 150;
    frame_ml_row* ml = frame_rows<frame_ml_row>(FT_ML);
    ml[1].h = 100;
    ml[1].b = st.inp.thick[0];
    box_output_rec& o = st.out;
    o = box_output_rec{};
    o.node[1][1] = 3.0f;
    o.groups = 1;
    o.group[0].kind = 1;
    o.group[0].ni = 1;
    o.group[0].nj = 2;
    o.group[0].m_i = static_cast<float>(-t.m_end);
    o.group[0].m_j = static_cast<float>(0.2 * t.m_end);
    o.group[0].m_mid = static_cast<float>(t.m_mid);
    o.group[0].q_max = static_cast<float>(t.q);
    o.group[0].q_mid = static_cast<float>(t.q);
    BOX_dan();
    const box_design_rec& d = o.design[0];
    EXPECT_NEAR(d.ma[0], ma, 1e-4 * ma);
    EXPECT_EQ(d.mma_judge[0], t.end) << t.m_end / ma;
    EXPECT_EQ(d.mma_judge[1], t.mid) << t.m_mid / ma;
    EXPECT_EQ(d.bond_judge[0], t.bond) << t.q / q_bond;
    EXPECT_EQ(d.bond_judge[1], t.bond) << t.q / q_bond;
    frame_model_alloc(0);
  }
}

// The walls and slabs deform in shear as well as in bending. A one-span box under its slab
// loads alone (case 1) is symmetric: the left corners turn by θt (top) and θb (bottom) and
// move sideways by ut and ub, the right ones the opposite way. Slope-deflection with the
// shear-flexible wall (φ = 12EI / (G As H²), As = A, ψ = (ut − ub) / H):
//   Mt = b/(1+φ) ((4+φ) θt + (2−φ) θb − 6ψ),  Mb = b/(1+φ) ((4+φ) θb + (2−φ) θt − 6ψ),
//   2a θt − wt L²/12 + Mt = 0,  2a θb − wb L²/12 + Mb = 0,
//   −(Mt + Mb) / H = −2 EAt/L ut = (2 EAb/L + k) ub,
// a = EIs/L, b = EIw/H (the slabs turn symmetrically, so their shear does not enter, and
// their stretch is what lets the stiff walls sway). The top corner moment is 2a θt − wt L²/12.
TEST_F(BoxTest, ThickWallsDeformInShear) {
  box_inp_rec in = sound();
  in.height = 1.5f;
  in.thick[0] = in.thick[2] = 50.0f;  // outer walls, short and thick: φ = 0.26
  in.thick[3] = in.thick[5] = 70.0f;  // slabs as stiff as the walls, so the corners turn
  in.hs_left = in.hs_right = 0;        // no earth or water beside it
  in.spring = 1e9f;                    // kN/cm: the feet held sideways
  Building::put1(WF_BOX_INP, in);
  ASSERT_EQ(box_design(), 0);
  const auto out = outputs();
  ASSERT_EQ(out.size(), 1u) << runlog();
  const box_output_rec& o = out[0];
  const double E = 2050, G = 890, L = 400, H = 150, k = 1e9;  // kN/cm2, cm, kN/cm
  const double Is = 100 * 70.0 * 70 * 70 / 12, Iw = 100 * 50.0 * 50 * 50 / 12, As = 100 * 70.0;
  const double a = E * Is / L, b = E * Iw / H, ea = 2 * E * As / L;
  const double ft = o.w_top_d / 100.0 * L * L / 12, fb = o.w_bottom_d / 100.0 * L * L / 12;
  auto corner = [&](double phi) {
    const double c1 = b * (4 + phi) / (1 + phi), c2 = b * (2 - phi) / (1 + phi);
    const double c3 = 6 * b / (1 + phi) / H;  // times (ut − ub)
    // Unknowns θt, θb, ut, ub.
    double m[4][5] = {{2 * a + c1, c2, -c3, c3, ft},
                      {c2, 2 * a + c1, -c3, c3, fb},
                      {(c1 + c2) / H, (c1 + c2) / H, -2 * c3 / H - ea, 2 * c3 / H, 0},
                      {(c1 + c2) / H, (c1 + c2) / H, -2 * c3 / H, 2 * c3 / H + ea + k, 0}};
    for (int c = 0; c < 4; ++c)
      for (int r = c + 1; r < 4; ++r) {
        const double f = m[r][c] / m[c][c];
        for (int q = c; q < 5; ++q) m[r][q] -= f * m[c][q];
      }
    double x[4];
    for (int r = 3; r >= 0; --r) {
      double v = m[r][4];
      for (int q = r + 1; q < 4; ++q) v -= m[r][q] * x[q];
      x[r] = v / m[r][r];
    }
    return (2 * a * x[0] - ft) / 100;  // kN·m
  };
  const double phi = 12 * E * Iw / (G * 100 * 50 * H * H);
  ASSERT_NEAR(phi, 2050.0 * 2500 / (890.0 * 22500), 1e-12);
  const double with_shear = corner(phi), bending_only = corner(0);
  ASSERT_GT(std::fabs(with_shear - bending_only), 0.02 * std::fabs(with_shear));
  // Member 25 is the first top slab member, from the top left corner.
  EXPECT_NEAR(std::fabs(o.cases[0][24].m_i), std::fabs(with_shear), 2e-3 * std::fabs(with_shear))
      << "bending alone would give " << bending_only;
}

}  // namespace

namespace {

// Supports that hardly hold the box sideways leave a mechanism: the frame cannot be solved, the
// entry keeps no record, and the run names it.
TEST_F(BoxTest, UnsolvableFrameKeepsNoRecord) {
  std::vector<box_inp_rec> in(2, sound());
  in[0].spring = 1e-9f;
  Building::put(WF_BOX_INP, in);
  box_design();
  const auto out = outputs();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].list_no, 2);
  EXPECT_TRUE(logged("地下室の設計 リスト番号[  1]　応力解析エラー\n"));
  EXPECT_NE(cerr().find(s("21001 架構の応力解析ができません\tリスト番号[1]")), std::string::npos)
      << cerr();
  box_inp_rec back{};
  wfc_read(WF_BOX_INP, 0, 1, &back);
  EXPECT_EQ(back.engine_one, 0);  // not written back
}

}  // namespace
