// Overturning of a box-shaped building on strip foundations, worked by hand: the storey and
// wind forces at the heights of their levels, the balance distances with the force balance
// of the soil pressure, the resisting moments, and the edge cases of the balance distance
// (no crossing strips, a light building) and of equal moments.
#include <gtest/gtest.h>

#include <vector>

#include "common/recfile/records/anchor.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/seismic.h"
#include "engine/column/anchor.h"
#include "tests/engine/control/engine_test.h"

namespace {

class Overturning : public EngineTest {
 protected:
  Building b;
  wkhan2_rec h = wkhan2_form_defaults();
  std::vector<kw_jis_rec> jis;
  std::vector<kw_wind_rec> wind;
  std::vector<int32_t> heights;  // storey heights from the lowest, mm
  jis_k_rec jk{};

  // The seismic rows as the seismic stage writes them: the ground-level row (X, Y), then the
  // storeys from the lowest; the wind records from the top storey. Two storeys (3000 and
  // 2800 mm) over a base of 400 + 100 mm: levers 3.5 and 6.3 m; the ground row's weight counts,
  // its force acts at height 0.
  void SetUp() override {
    EngineTest::SetUp();
    h.head.lx = 10, h.head.ly = 8, h.head.soil = 50;  // sigma_s 100
    h.head.strip_width = 0.6f, h.strip_width_y = 0.5f, h.head.found_weight = 50;
    h.head.strips[0] = 3, h.head.strips[1] = 4;
    jk.base_offset = 400, jk.base2_height = 100;
    heights = {3000, 2800};
    jis.assign(6, kw_jis_rec{});
    jis[0].wi = 150, jis[0].si = 1000, jis[1].si = 1000;
    jis[2].wi = 300, jis[2].si = 60, jis[3].si = 60;
    jis[4].wi = 200, jis[4].si = 40, jis[5].si = 40;
    wind.assign(2, kw_wind_rec{});
    wind[0].force[0] = 10, wind[0].force[1] = 15;  // the top storey
    wind[1].force[0] = 12, wind[1].force[1] = 18;
  }
  kw_tento_rec run() {
    b.sx = 1, b.sy = 1, b.nz = static_cast<int>(heights.size()) + 1;
    b.lay();
    save(b);
    std::vector<wkai_rec> kai(static_cast<size_t>(b.nz + 1));
    for (size_t k = 0; k < heights.size(); ++k)
      kai[static_cast<size_t>(b.nz) - 1 - k].height = heights[k];
    Building::put(WF_WKAI, kai);
    Building::put1(WF_WKHAN2, h);
    Building::put1(WF_JIS_K, jk);
    Building::put(WF_KW_JIS, jis);
    Building::put(WF_KW_WIND, wind);
    wfc_closeall();
    EXPECT_EQ(calc_model_load(), 0) << runlog();
    EXPECT_EQ(tento_check(), 0);
    const auto r = read<kw_tento_rec>("KW_TENTO");
    EXPECT_EQ(r.size(), 1u);
    return r.empty() ? kw_tento_rec{} : r[0];
  }
};

TEST_F(Overturning, BoxBuildingByHand) {
  const kw_tento_rec r = run();
  // Mo = 60 x 3.5 + 40 x 6.3; Mw X = 12 x 3.5 + 10 x 6.3, Y = 18 x 3.5 + 15 x 6.3.
  EXPECT_NEAR(r.mo[0], 462.0, 1e-3);
  EXPECT_NEAR(r.mo[1], 462.0, 1e-3);
  EXPECT_NEAR(r.mw[0], 105.0, 1e-3);
  EXPECT_NEAR(r.mw[1], 157.5, 1e-3);
  // W = 50 + 150 + 300 + 200 = 700; the edge strip carries 100 x 0.6 x 8 = 480 (X) and
  // 100 x 0.5 x 10 = 500 (Y); the triangles on the crossing strips carry the rest.
  EXPECT_NEAR(r.x_bal[0], 440.0 / 180.0, 1e-5);
  EXPECT_NEAR(r.x_bal[1], 2.0, 1e-5);
  EXPECT_NEAR(480 + 3 * 100 * 0.6 * r.x_bal[0] / 2, 700.0, 1e-3);
  EXPECT_NEAR(500 + 4 * 100 * 0.5 * r.x_bal[1] / 2, 700.0, 1e-3);
  // MrX = (5 - 2.4444/3 - 0.3) x 220 + 480 x 5; MrY = (4 - 2/3 - 0.25) x 200 + 500 x 4.
  EXPECT_NEAR(r.mr[0], 854.7407 + 2400.0, 1e-2);
  EXPECT_NEAR(r.mr[1], 616.6667 + 2000.0, 1e-2);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.judge[i], 1) << i;
  EXPECT_EQ(r.mat, 0);
  EXPECT_EQ(r.strips[0], 3);
  EXPECT_EQ(r.strips[1], 4);
  EXPECT_FLOAT_EQ(r.sigma_s, 100.0f);
  EXPECT_FLOAT_EQ(r.bx, 0.6f);
  EXPECT_FLOAT_EQ(r.by, 0.5f);
  EXPECT_FLOAT_EQ(r.w0, 50.0f);
  EXPECT_FLOAT_EQ(r.lx, 10.0f);
  EXPECT_FLOAT_EQ(r.ly, 8.0f);
}

TEST_F(Overturning, BalanceDistanceEdgeCasesAndEqualMoments) {
  // One storey of 3000 mm over a base of 1000 mm: lever 4 m.
  heights = {3000};
  jk.base_offset = 1000, jk.base2_height = 0;
  jis.assign(4, kw_jis_rec{});
  wind.assign(1, kw_wind_rec{});
  h.head.found_weight = 200;
  // Heavier than the edge strip (W = 200 + 600 > 480) with no crossing strips in X:
  // xX = 0 and MrX = 480 x 10 / 2 = 2400; Mo X = 600 x 4 = 2400 is judged OK.
  h.head.strips[0] = 0;
  jis[2].wi = 600, jis[2].si = 600;
  // Y: 100 x 0.5 x 10 = 500 < 800, 4 strips: xY = 2 x 300 / 200 = 3.
  jis[3].si = 1000;  // Mo Y = 4000 against MrY = (4 - 1 - 0.25) x 300 + 2000 = 2825: NG
  wind[0].force[0] = 601;  // 2404 > 2400: NG
  kw_tento_rec r = run();
  EXPECT_EQ(r.x_bal[0], 0.0f);
  EXPECT_NEAR(r.mr[0], 2400.0, 1e-3);
  EXPECT_EQ(r.judge[0], 1);
  EXPECT_EQ(r.judge[2], 2);
  EXPECT_NEAR(r.x_bal[1], 3.0, 1e-5);
  EXPECT_NEAR(r.mr[1], 2825.0, 1e-3);
  EXPECT_EQ(r.judge[1], 2);
  EXPECT_EQ(r.judge[3], 1);

  // A light building: W = 200 + 100 = 300 below what either edge strip carries. The negative
  // balance distance is stored as 0, and the resisting moment is that of the whole weight on
  // the edge strip, W L / 2, not the full strip's 2400.
  h.head.strips[0] = 3;
  jis[2].wi = 100;
  r = run();
  EXPECT_EQ(r.x_bal[0], 0.0f);
  EXPECT_EQ(r.x_bal[1], 0.0f);
  EXPECT_NEAR(r.mr[0], 300.0 * 10 / 2, 1e-3);
  EXPECT_NEAR(r.mr[1], 300.0 * 8 / 2, 1e-3);
  EXPECT_EQ(r.judge[0], 2);  // 2400 > 1500
}

// A multi-snow area: the seismic weights hold 0.35 S of the snow S that stage 0 handed to the
// wall columns and girders (here 120 + 80 + 30 = 230 kN, so 80.5 kN); the wind case resists
// with the weight without it, W = 700 - 80.5 = 619.5 kN, and its wind moment is judged just
// within and just past that case's resisting moment (both far within the seismic case's).
// A general area's seismic weights hold no snow: the wind case takes the whole weight.
TEST_F(Overturning, TheWindCaseResistsWithoutTheSnowOfAMultiSnowArea) {
  std::vector<kjcw_rec> c(2);
  c[0].S_S = 100, c[0].CSS = 20, c[1].S_S = 50, c[1].CSS = 30;
  std::vector<kjgw_rec> g(1);
  g[0].S_S[0] = 10, g[0].S_S[1] = 20;
  Building::put(WF_KW_KJCW, c);
  Building::put(WF_KW_KJGW, g);
  snows_rec sn{};
  sn.kind = 2;
  sn.f_long = 0.7f, sn.f_short = 1, sn.f_seismic_beam = 0.35f, sn.f_seismic = 0.35f, sn.f_wind = 0.35f;
  Building::put1(WF_SNOWS, sn);
  const double S = 230, W = 700, Ww = W - 0.35 * S;
  // X: the edge strip carries 480, the crossing strips' triangles the rest of Ww.
  const double xw = 2 * (Ww - 480) / (3 * 100 * 0.6), mrw = (5 - xw / 3 - 0.3) * 100 * xw * 0.6 * 3 / 2 + 2400;
  for (double past : {-0.5, 0.5}) {
    // Mw X = 12 x 3.5 + F x 6.3 with the top storey's force F.
    wind[0].force[0] = static_cast<float>((mrw + past - 42) / 6.3);
    const kw_tento_rec r = run();
    EXPECT_EQ(r.wind_own, 1);
    EXPECT_NEAR(r.w, W, 1e-3);
    EXPECT_NEAR(r.snow_out, 0.35 * S, 1e-4);
    EXPECT_NEAR(r.w_wind, Ww, 1e-3);
    EXPECT_NEAR(r.x_bal_wind[0], xw, 1e-5);
    EXPECT_NEAR(r.mr_wind[0], mrw, 1e-2);
    EXPECT_NEAR(r.x_bal_wind[1], 2 * (Ww - 500) / (4 * 100 * 0.5), 1e-5);
    // The seismic case keeps the seismic weights, snow and all.
    EXPECT_NEAR(r.x_bal[0], 440.0 / 180.0, 1e-5);
    EXPECT_NEAR(r.mr[0], 854.7407 + 2400.0, 1e-2);
    EXPECT_NEAR(r.mw[0], mrw + past, 1e-2);
    EXPECT_LT(r.mw[0], r.mr[0]);
    EXPECT_EQ(r.judge[2], past < 0 ? 1 : 2) << past;
    EXPECT_EQ(r.judge[0], 1);
  }
  sn.kind = 1;
  Building::put1(WF_SNOWS, sn);
  const kw_tento_rec r = run();
  EXPECT_EQ(r.snow_out, 0.0f);
  EXPECT_FLOAT_EQ(r.w_wind, r.w);
  EXPECT_FLOAT_EQ(r.mr_wind[0], r.mr[0]);
  EXPECT_EQ(r.judge[2], 1);
}

}  // namespace
