// Overhangs: a flat overhanging beam against its closed-form reactions, root moment and tip
// deflection; the checks at their limits; the error flags; the records read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "common/numerics/frame/frame_common.h"
#include "common/numerics/frame/frame_state.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/overhang.h"
#include "engine/special/overhang.h"
#include "tests/engine/control/engine_test.h"

namespace {

class OverhangTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    overhang_reset();
    wk_sunpo_rec size{};
    std::strcpy(size.name, "210");
    size.b = 38;
    size.d = 235;
    Building::put1(WF_WK_SUNPO, size);
    wk_kyodo_rec grade{};
    std::strcpy(grade.name, "HF2");
    grade.species = 2;
    grade.fc = 17.4f;
    grade.ft = 12.6f;
    grade.fb = 21.6f;
    grade.fs = 1.8f;
    grade.e = 9.6f;
    Building::put1(WF_WK_KYODO, grade);
    wk_kana_rec hw{};
    std::strcpy(hw.name, "HD");
    hw.capacity[0] = 5.0f;
    hw.capacity[1] = 4.0f;
    hw.capacity[2] = 3.5f;
    hw.capacity[3] = 3.0f;
    Building::put1(116, hw);
    jis_k_rec jis{};
    jis.height = 6000;
    jis.eaves_height = 5000;
    jis.v0 = 34;
    jis.roughness = 3;
    Building::put1(WF_JIS_K, jis);
  }
  void TearDown() override {
    frame_solver_reset();
    overhang_reset();
    EngineTest::TearDown();
  }
  static ohan_inp_rec flat() {
    ohan_inp_rec o{};
    std::memcpy(o.name, "OH1", 3);
    o.pieces = 2;
    o.design = 1;
    o.sunpo = o.kyodo = o.kana = 1;
    o.back_span = 273;
    o.overhang = 91;
    o.width = 45.5f;
    o.dead = 600;
    o.live[0] = o.live[1] = 1300;
    o.live_hw[0] = o.live_hw[1] = 600;
    o.tip[0] = 0.5f;  // live load at the tip, kN
    return o;
  }
  static std::vector<ohan_res_rec> records(int file) {
    std::vector<ohan_res_rec> v(static_cast<size_t>(std::max(wfc_rcnt(file), 0)));
    if (!v.empty()) wfc_read(file, 0, static_cast<int32_t>(v.size()), v.data());
    return v;
  }
};

TEST_F(OverhangTest, FlatOverhangAgainstTheOverhangingBeam) {
  Building::put1(WF_OHAN_INP, flat());
  EXPECT_EQ(overhang_design(), 0);
  const auto bsan = records(WF_OHAN_BSAN);
  ASSERT_EQ(bsan.size(), 1u) << runlog();
  const ohan_res_rec& r = bsan[0];
  for (uint8_t e : r.err) EXPECT_EQ(e, 0);

  // Combination 1 (dead + live): w over both spans, P at the tip; supports at the root (a from
  // the tip) and at the far end (a + b).
  const double w = (600 + 1300) / 1000.0 * 0.455, P = 0.5, a = 0.91, b = 2.73;
  const double r9 = (w * b * b / 2 - w * a * a / 2 - P * a) / b;
  const double r5 = w * (a + b) + P - r9;
  const double m_root = w * a * a / 2 + P * a;
  // Tip deflection, cm: cantilever terms plus the root rotation of the back span times a.
  const double EI = 9.6 * 100 * (2 * 3.8 * std::pow(23.5, 3) / 12);
  const double wc = w / 100, ac = a * 100, bc = b * 100, Mc = m_root * 100;
  const double theta = Mc * bc / (3 * EI) - wc * bc * bc * bc / (24 * EI);
  const double tip = wc * std::pow(ac, 4) / (8 * EI) + P * ac * ac * ac / (3 * EI) + theta * ac;

  EXPECT_EQ(r.support[0][0].support, 1);
  EXPECT_EQ(r.support[0][0].node, 5);
  EXPECT_EQ(r.support[0][1].node, 9);
  EXPECT_NEAR(r.support[0][0].vertical, r5, 1e-5);
  EXPECT_NEAR(r.support[0][1].vertical, r9, 1e-5);
  EXPECT_NEAR(std::fabs(r.span_sum[0][0].m_j), m_root, 1e-5);
  EXPECT_NEAR(std::fabs(r.comb_m[0][3].m_j), m_root, 1e-5);
  EXPECT_LT(r.comb_m[0][0].dy_i, 0);
  EXPECT_NEAR(std::fabs(r.comb_m[0][0].dy_i), tip, 1e-5 * tip);
  // Span checks of the overhang: σb = M / Z, δ against L/250.
  const double Z = 2 * 3.8 * 23.5 * 23.5 / 6;
  EXPECT_NEAR(r.check[0][0].sigma_b, m_root * 1e5 / Z / 100, 1e-4);
  EXPECT_FLOAT_EQ(r.check[0][0].len, 0.91f);
  EXPECT_NEAR(r.check[0][0].fb, 21.6 * 1.1 / 3, 1e-5);
  EXPECT_NEAR(r.check[4][0].fb, 21.6 * 1.6 / 3, 1e-5);
  EXPECT_EQ(r.check[0][0].bend, 1);
  // Strength factors and hardware capacities of the seven combinations (4 kN of Hem-Fir): the
  // short-term snow combination (5) takes the snow's 1.6, not the seismic force's 2.0.
  const double k[7] = {1.1, 2.0, 2.0, 1.43, 1.6, 2.0, 2.0}, hw[7] = {1, 2, 2, 1, 2, 2, 2};
  for (int c = 0; c < 7; ++c) {
    EXPECT_NEAR(r.check[c][1].k, k[c], 1e-6) << c;
    EXPECT_NEAR(r.check[c][1].p, 4000 * hw[c], 1e-3) << c;
  }
  // No uplift at either support under dead and live load.
  EXPECT_EQ(r.support[0][0].uplift, 0);
  EXPECT_EQ(r.support[0][1].uplift, 0);

  // The record read back through the same definition: the node table and the support blocks
  // keep their own values.
  EXPECT_FLOAT_EQ(r.node[0][0], 0.0f);
  EXPECT_NEAR(r.node[4][0], 0.91, 1e-6);
  EXPECT_NEAR(r.node[8][0], 3.64, 1e-6);
  EXPECT_EQ(r.end_nodes, 3);
  EXPECT_EQ(r.end_node[1], 5);
  EXPECT_NEAR(r.span_sum[0][1].r_i, r5, 1e-5);  // the root is found as the back span's support
  EXPECT_EQ(r.nodes, 9);
  EXPECT_EQ(r.members, 8);
  EXPECT_EQ(r.comb_rows, 17);  // no snow region: the snow cases are in no combination
  // The hardware design differs in its live load only.
  const auto ksan = records(WF_OHAN_KSAN);
  ASSERT_EQ(ksan.size(), 1u);
  const double wh = (600 + 600) / 1000.0 * 0.455;
  const double r9h = (wh * b * b / 2 - wh * a * a / 2 - P * a) / b;
  EXPECT_NEAR(ksan[0].support[0][1].vertical, r9h, 1e-5);
  EXPECT_NEAR(ksan[0].node[4][0], 0.91, 1e-6);
}

// The combinations of the Order's table by snow region, the snow loads as entered: long-term
// snow SL 300 and short-term snow SS 500 N/m2 on both parts. The root moment of the overhang
// (a = 0.91 m, width 0.455 m, the live load's 0.5 kN at the tip) is w a² / 2 + P a of each
// combination's loads: a multi-snow area G+P, G+P+K+0.35 SS, G+P+W, G+P+SL, G+P+SS,
// G+P+W+0.35 SS (no wind, no seismic load here), G+C (the dead load alone); a general area
// takes neither SL nor 0.35 SS, a region without snow no SS either.
TEST_F(OverhangTest, CombinationsTakeTheOrdersTable) {
  const double a = 0.91, B = 0.455, P = 0.5;
  const double gp = (600 + 1300) / 1000.0 * B, sl = 0.3 * B, ss = 0.5 * B;
  auto m = [&](double w, double p) { return w * a * a / 2 + p * a; };
  struct region {
    int16_t kind;
    double snow[7];  // the snow load of each combination on top of its others, kN/m
    int rows;
  };
  for (const region& g : {region{2, {0, 0.35 * ss, 0, sl, ss, 0.35 * ss, 0}, 21},
                          region{1, {0, 0, 0, 0, ss, 0, 0}, 18}, region{0, {}, 17}}) {
    SCOPED_TRACE(g.kind);
    snows_rec sn{};
    sn.kind = g.kind;
    sn.f_long = 0.7f, sn.f_short = 1.0f, sn.f_seismic_beam = 0.35f, sn.f_seismic = 0.35f, sn.f_wind = 0.35f;
    Building::put1(WF_SNOWS, sn);
    ohan_inp_rec in = flat();
    in.snow[0] = in.snow[1] = 300;
    in.snow_short[0] = in.snow_short[1] = 500;
    Building::put1(WF_OHAN_INP, in);
    EXPECT_EQ(overhang_design(), 0);
    const auto bsan = records(WF_OHAN_BSAN);
    ASSERT_EQ(bsan.size(), 1u) << runlog();
    const ohan_res_rec& r = bsan[0];
    for (int c = 0; c < 7; ++c) {
      const double want = c == 6 ? m(0.6 * B, 0) : m(gp + g.snow[c], P);
      EXPECT_NEAR(std::fabs(r.comb_m[c][3].m_j), want, 1e-5) << c + 1;
    }
    EXPECT_EQ(r.comb_rows, g.rows);
    frame_solver_reset();
    overhang_reset();
  }
}

TEST_F(OverhangTest, MissingHardwareSetsItsFlags) {
  std::vector<ohan_inp_rec> in(3, flat());
  in[0].design = 0;          // not designed: no record
  in[1].kana = 0;            // no hardware
  Building::put(WF_OHAN_INP, in);
  overhang_design();
  const auto bsan = records(WF_OHAN_BSAN), ksan = records(WF_OHAN_KSAN);
  ASSERT_EQ(bsan.size(), 2u);
  ASSERT_EQ(ksan.size(), 2u);
  for (const auto* r : {&bsan[0], &ksan[0]}) {
    EXPECT_EQ(r->list_no, 2);
    EXPECT_EQ(r->err[OHAN_ERR_MASTER], 1);
    EXPECT_EQ(r->err[OHAN_ERR_HARDWARE], 1);
    EXPECT_EQ(r->err[OHAN_ERR_SIZE] + r->err[OHAN_ERR_STRENGTH] + r->err[OHAN_ERR_LENGTH], 0);
    EXPECT_FLOAT_EQ(r->b, 3.8f);   // the section step's values stay
  }
  EXPECT_EQ(bsan[1].list_no, 3);
  EXPECT_TRUE(logged("リストＮｏ.02  オーバーハング計算エラー（部材算定）\n"));
  EXPECT_TRUE(logged("[0] マスターエラー\n"));
  EXPECT_TRUE(logged("[3] 金物強度エラー\n"));
  EXPECT_FALSE(logged("[1] 部材寸法エラー\n"));
  EXPECT_TRUE(logged("リストＮｏ.02  オーバーハング計算エラー（金物算定）\n"));
}

TEST_F(OverhangTest, ChecksAtTheirLimits) {
  ohan_res_rec r{};
  r.spans = 2;
  r.z = 100;
  r.a = 50;
  r.shape = 1.5f;
  r.creep_f = 2.0f;
  for (int c = 0; c < OHAN_COMBS; ++c)
    for (int p = 0; p < 2; ++p) {
      r.check[c][p].len = 2.5f;  // L/250 = 1.0 cm
      r.check[c][p].fb = 10;
      r.check[c][p].fs = 1;
      r.check[c][p].p = 3000;    // N
    }
  r.span_sum[0][0].dy_max = -1.0f;     // exactly L/250
  r.span_sum[0][1].dy_max = -1.001f;
  r.span_sum[6][0].dy_max = 0.5f;      // creep: 2 x 0.5 = L/250
  r.span_sum[6][1].dy_max = 0.51f;
  r.span_sum[1][0].m_max = 1.0f;       // σb = 1e5 / 100 / 100 = 10 = fb
  r.span_sum[1][1].m_max = 1.01f;
  r.span_sum[2][0].q_max = 3.333f;     // τ = 3.333 x 1000 / 50 x 1.5 / 100 = 0.9999 < fs
  r.span_sum[2][1].q_max = 3.334f;     // 1.0002 > fs
  r.support[0][0].node = 5;
  r.support[0][0].vertical = 0.0f;     // no uplift
  r.support[0][1].node = 9;
  r.support[0][1].vertical = -3.0f;    // uplift within 3 kN
  r.support[1][1].node = 9;
  r.support[1][1].vertical = -3.01f;
  overhang_checks(r);
  EXPECT_EQ(r.check[0][0].defl, 1);
  EXPECT_EQ(r.check[0][1].defl, 2);
  EXPECT_EQ(r.check[6][0].defl, 1);
  EXPECT_EQ(r.check[6][1].defl, 2);
  EXPECT_FLOAT_EQ(r.check[6][0].delta, 1.0f);
  EXPECT_EQ(r.check[1][0].bend, 1);
  EXPECT_EQ(r.check[1][1].bend, 2);
  EXPECT_EQ(r.check[2][0].shear, 1);
  EXPECT_EQ(r.check[2][1].shear, 2);
  EXPECT_EQ(r.support[0][0].uplift, 0);
  EXPECT_EQ(r.support[0][1].uplift, 1);
  EXPECT_EQ(r.support[1][1].uplift, 2);
}

TEST_F(OverhangTest, GlulamSizeFactor) {
  wk_sunpo_rec size{};
  size.b = 105;
  size.d = 330;
  size.kdkei = 1;
  Building::put1(WF_WK_SUNPO, size);
  wk_kyodo_rec grade{};
  grade.species = 2;
  grade.makeup = 1;
  grade.fc = 25.9f;
  grade.ft = 22.5f;
  grade.fb = 30.0f;
  grade.fs = 3.6f;
  grade.e = 10.5f;
  Building::put1(WF_WK_KYODO, grade);
  wk_kdkei_rec f{};
  f.fc = f.fb = f.ft = f.fs = 0.9f;
  Building::put1(WF_WK_KDKEI, f);
  ohan_res_rec r{};
  overhang().list_no = 1;
  ASSERT_EQ(overhang_section(flat(), r), 0);
  const double phi = std::pow(30.0 / 33.0, 1.0 / 9.0);
  EXPECT_NEAR(r.phi, phi, 1e-6);
  EXPECT_NEAR(r.fb, 30.0 * phi, 1e-4);
  EXPECT_FLOAT_EQ(r.adj_b, 1.0f);  // the size factor replaces the adjustment factors
  EXPECT_TRUE(logged("集成材  B[ 10.5]cm D[ 33.0]cm 集成材調整係数=0.989\n"));
}

}  // namespace

namespace {

// A pitched overhang: nodes on the slope, long-term snow reduced by cos θ on the back span and
// taken as entered on the overhang; without pitch both spans take it unreduced.
TEST_F(OverhangTest, SnowOnAPitchedOverhang) {
  for (float pitch : {0.0f, 5.0f}) {
    ohan_inp_rec in = flat();
    in.pitch = pitch;
    in.snow[0] = in.snow[1] = 1000;
    ohan_res_rec r{};
    overhang().list_no = 1;
    frame_com_clear();
    frame_model_alloc(1);
    ASSERT_EQ(overhang_section(in, r), 0);
    overhang_model(in, r);
    const double c = pitch > 0 ? std::cos(std::atan2(5.0, 10.0)) : 1.0;
    EXPECT_NEAR(r.cos_t, c, 1e-6);
    const frame_ci_row* ci = frame_rows<frame_ci_row>(FT_CI);
    EXPECT_NEAR(ci[9].y, pitch * 3.64 / 10, 1e-6);
    const frame_li_row* li = frame_rows<frame_li_row>(FT_LI);
    int seen = 0;
    for (int k = 1; k <= frame_head()->ln; ++k) {
      if (li[k].lcase != 3) continue;
      ++seen;
      EXPECT_NEAR(li[k].v[0], li[k].member <= 4 ? 1.0 : c, 1e-6) << li[k].member;
      EXPECT_NEAR(li[k].v[1], 0.455, 1e-9);
    }
    EXPECT_EQ(seen, 8);
    frame_model_alloc(0);
  }
}

}  // namespace
