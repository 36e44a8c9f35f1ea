// Wind loads per storey, checked against the building standard's wind pressure rule computed
// here from its formula, and the plan angle of grid members.
#include <cmath>
#include <cstring>

#include "common/recfile/records/input.h"
#include "common/recfile/records/storey.h"
#include "engine/control/wind.h"
#include "tests/engine/control/engine_test.h"

namespace {

class Wind : public EngineTest {
 protected:
  jis_k_rec jis{};
  wkhan_rec han{};
  std::vector<wkai_rec> kai;
  std::vector<wind_rec> wind;

  // A two-storey building: 2F 2700 mm over 1F 2900 mm on a 500 mm base, roughness 2, V0 34.
  void SetUp() override {
    EngineTest::SetUp();
    jis.height = 8000;
    jis.eaves_height = 6000;
    jis.base_offset = 500;
    jis.roughness = 2;
    jis.v0 = 34;
    jis.roof_pitch[0] = 4.0f;  // 4/10 in X, flat in Y
    kai.assign(3, wkai_rec{});
    std::strcpy(kai[1].storey, "2F");
    kai[1].height = 2700;
    std::strcpy(kai[2].storey, "1F");
    kai[2].height = 2900;
    wind.assign(2, wind_rec{});
    wind[0].area_lower[0] = 10, wind[0].area_lower[1] = 12;
    wind[0].area_upper[0] = 5, wind[0].area_upper[1] = 6;
    wind[1].area_lower[0] = 8, wind[1].area_lower[1] = 9;
    wind[1].area_upper[0] = 7, wind[1].area_upper[1] = 7.5f;
  }
  void save(int storeys) {
    wkibo_rec k{};
    k.storeys = static_cast<int16_t>(storeys);
    Building::put1(WF_WKIBO, k);
    Building::put1(WF_JIS_K, jis);
    Building::put1(WF_WKHAN, han);
    Building::put(WF_WKAI, kai);
    Building::put(WF_WIND, wind);
    wfc_closeall();
  }
};

TEST(WindTerrain, GustFactorsAndConstantsByCategory) {
  wind_terrain t{};
  ASSERT_TRUE(wind_terrain_of(2, 10, &t));
  EXPECT_DOUBLE_EQ(t.gf, 2.2);
  ASSERT_TRUE(wind_terrain_of(2, 25, &t));
  EXPECT_DOUBLE_EQ(t.gf, 2.1);  // (340 - 25) / 150
  ASSERT_TRUE(wind_terrain_of(4, 40, &t));
  EXPECT_DOUBLE_EQ(t.gf, 2.3);
  EXPECT_DOUBLE_EQ(t.zb, 10);
  EXPECT_DOUBLE_EQ(t.zg, 550);
  EXPECT_DOUBLE_EQ(t.alpha, 0.27);
  ASSERT_TRUE(wind_terrain_of(3, 20, &t));
  EXPECT_NEAR(t.gf, (395 - 40) / 150.0, 1e-12);
  EXPECT_FALSE(wind_terrain_of(0, 10, &t));
  EXPECT_FALSE(wind_terrain_of(5, 10, &t));
}

TEST(WindTerrain, RoofCoefficientFromThePitch) {
  double cf = 0;
  wind_roof_cf(std::atan2(4.0, 10.0) * 180 / M_PI, &cf);  // 21.80 degrees
  EXPECT_NEAR(cf, 0.618, 0.0005);
  wind_roof_cf(10.0, &cf);
  EXPECT_DOUBLE_EQ(cf, 0.5);
  wind_roof_cf(30.0, &cf);
  EXPECT_NEAR(cf, 0.7, 1e-12);
  wind_roof_cf(45.0, &cf);
  EXPECT_NEAR(cf, 0.9, 1e-12);
  wind_roof_cf(90.0, &cf);
  EXPECT_NEAR(cf, 1.3, 1e-12);
}

TEST_F(Wind, TwoStoreysAgainstTheWindPressureRule) {
  save(2);
  ASSERT_EQ(wind_load(), 0) << runlog();
  // The rule, by hand: H = (8 + 6) / 2 = 7 m; category 2: Zb 5, ZG 350, alpha 0.15, Gf 2.2.
  const double h = 7.0, alpha = 0.15;
  const double er = 1.7 * std::pow(h / 350.0, alpha), e = er * er * 2.2;
  const double q = 0.6 * e * 34.0 * 34.0;
  // Levels: roof at H; 2F floor at the mid-height of 2F (6.1 + 3.4) / 2 = 4.75 m and the
  // 1F floor at (3.4 + 0.5) / 2 = 1.95 m, both below Zb.
  const double kz_low = std::pow(5.0 / h, 2 * alpha);
  const double cf_low = 0.8 * kz_low + 0.4;
  const double cf_roof[2] = {0.5 + 0.2 * (std::atan2(4.0, 10.0) * 180 / M_PI - 10) / 20, 1.2};
  const double up_area[2][2] = {{5, 6}, {7, 7.5}}, low_area[2][2] = {{10, 12}, {8, 9}};
  const auto w = read<kw_wind_rec>("KW_WIND");
  const auto w2 = read<kw_wind2_rec>("KW_WIND2");
  ASSERT_EQ(w.size(), 2u);
  ASSERT_EQ(w2.size(), 2u);
  EXPECT_STREQ(std::string(w[0].name, 10).c_str(), "2F");
  EXPECT_STREQ(std::string(w2[1].name, 10).c_str(), "1F");
  double shear[2] = {0, 0};
  for (int pos = 0; pos < 2; ++pos) {
    for (int d = 0; d < 2; ++d) {
      const double cf_up = pos == 0 ? cf_roof[d] : cf_low;
      const double upper = q * cf_up * up_area[pos][d] / 1000;
      const double lower = q * cf_low * low_area[pos][d] / 1000;
      shear[d] += upper + lower;
      SCOPED_TRACE(testing::Message() << "storey " << pos << " direction " << d);
      EXPECT_NEAR(w[pos].q[d], q, q * 1e-6);
      EXPECT_NEAR(w[pos].cf[d], cf_low, 1e-6);
      EXPECT_NEAR(w[pos].kz[d], kz_low, 1e-6);
      EXPECT_NEAR(w[pos].force[d], upper + lower, 1e-4);
      EXPECT_NEAR(w2[pos].upper_force[d], upper, 1e-4);
      EXPECT_NEAR(w2[pos].lower_force[d], lower, 1e-4);
      EXPECT_NEAR(w2[pos].shear[d], shear[d], 1e-4);
      EXPECT_NEAR(w2[pos].cf_up[d], std::floor(cf_up * 1000 + 0.5) / 1000, 1e-7);
    }
    EXPECT_EQ(w2[pos].computed, 1);
    EXPECT_EQ(w2[pos].number, 2 - pos);
    EXPECT_EQ(w2[pos].roughness, 2);
    EXPECT_NEAR(w2[pos].e, e, 1e-6);
    EXPECT_NEAR(w2[pos].er, er, 1e-6);
    EXPECT_FLOAT_EQ(w2[pos].v0, 34.0f);
    EXPECT_FLOAT_EQ(w2[pos].v0_factor, 1.0f);
  }
  EXPECT_EQ(w2[0].top, 1);
  EXPECT_FLOAT_EQ(w2[0].z_up, 7.0f);
  EXPECT_FLOAT_EQ(w2[0].z_low, 4.75f);
  EXPECT_FLOAT_EQ(w2[1].z_low, 1.95f);
  EXPECT_FLOAT_EQ(w2[0].kz_up[0], 0.0f);  // the pitched roof records no kz
  EXPECT_FLOAT_EQ(w2[0].kz_up[1], 1.0f);  // the flat one has Z = H
  EXPECT_EQ(w2[1].bottom_added, 0);
}

TEST_F(Wind, TheBottomAdditionTheRaisedSpeedAndGivenValues) {
  jis.wind_lower = 1;
  reinterpret_cast<uint8_t*>(&han)[12] = 1;
  reinterpret_cast<uint8_t*>(&han)[14] = 2;
  wind[1].q[1] = 1500.0f;   // given q of level 2 in Y
  wind[1].cf[0] = 0.95f;    // given force coefficient of level 2 in X
  wind[0].roof_cf[1] = 0.7f;
  save(2);
  ASSERT_EQ(wind_load(), 0) << runlog();
  const auto w = read<kw_wind_rec>("KW_WIND");
  const auto w2 = read<kw_wind2_rec>("KW_WIND2");
  ASSERT_EQ(w2.size(), 2u);
  const double v = 34.0 * std::sqrt(1.2);
  const double er = 1.7 * std::pow(7.0 / 350.0, 0.15);
  EXPECT_NEAR(w2[1].q_up[0], 0.6 * er * er * 2.2 * v * v, 1e-2);
  EXPECT_FLOAT_EQ(w2[1].q_low[1], 1500.0f);
  EXPECT_FLOAT_EQ(w2[1].cf_low[0], 0.95f);
  EXPECT_FLOAT_EQ(w2[0].cf_up[1], 0.7f);
  EXPECT_FLOAT_EQ(w2[0].v0, 34.0f);
  EXPECT_FLOAT_EQ(w2[0].v0_factor, 1.2f);
  // The bottom storey's lower force counts once more.
  EXPECT_EQ(w2[1].bottom_added, 1);
  for (int d = 0; d < 2; ++d) {
    const float lower = w2[1].lower_force[d];
    EXPECT_FLOAT_EQ(w[1].force[d], w2[1].force[d] + lower);
    EXPECT_FLOAT_EQ(w2[1].force_added[d], w2[1].force[d] + lower);
    EXPECT_FLOAT_EQ(w2[1].shear[d], w2[0].force[d] + w2[1].force[d] + lower);
  }
}

TEST_F(Wind, ALowTopStoreyIsSkippedAndALowBuildingHasUniformCoefficients) {
  // A 400 mm top storey over two storeys; the building is 4.5 m high on average (H <= Zb).
  kai.assign(4, wkai_rec{});
  std::strcpy(kai[1].storey, "PH");
  kai[1].height = 400;
  std::strcpy(kai[2].storey, "2F");
  kai[2].height = 2500;
  std::strcpy(kai[3].storey, "1F");
  kai[3].height = 2500;
  jis.height = 5000;
  jis.eaves_height = 4000;
  jis.roof_pitch[0] = 0;
  wind.assign(3, wind_rec{});
  for (int r = 0; r < 3; ++r)
    for (int d = 0; d < 2; ++d) {
      wind[static_cast<size_t>(r)].area_lower[d] = static_cast<float>(3 + 2 * r);
      wind[static_cast<size_t>(r)].area_upper[d] = static_cast<float>(2 + 2 * r);
    }
  save(3);
  ASSERT_EQ(wind_load(), 0) << runlog();
  const auto w2 = read<kw_wind2_rec>("KW_WIND2");
  ASSERT_EQ(w2.size(), 3u);
  EXPECT_EQ(w2[0].computed, 0);
  EXPECT_EQ(w2[0].name[0], '\0');
  EXPECT_EQ(w2[1].computed, 1);
  EXPECT_EQ(w2[1].number, 3 - 1 - 1);
  for (const auto& r : w2) {
    if (!r.computed) continue;
    for (int d = 0; d < 2; ++d) {
      EXPECT_FLOAT_EQ(r.kz_low[d], 1.0f);
      EXPECT_FLOAT_EQ(r.cf_low[d], 1.2f);
    }
  }
  // The storey under the low one takes the roof level's upper values: its upper area is the
  // roof part (record 0), its lower area 5 + 3 - 2 (levels 2 and 1 less the roof part).
  EXPECT_FLOAT_EQ(w2[1].q_up[0], w2[0].q_up[0]);
  EXPECT_FLOAT_EQ(w2[1].area_upper[0], 2.0f);
  EXPECT_FLOAT_EQ(w2[1].area_lower[0], 6.0f);
  EXPECT_FLOAT_EQ(w2[2].area_upper[0], 6.0f);
  EXPECT_FLOAT_EQ(w2[2].area_lower[0], 7.0f);
  // The storey shear counts the computed storeys only.
  EXPECT_FLOAT_EQ(w2[2].shear[0], w2[1].force[0] + w2[2].force[0]);
}

// A storey whose wind-receiving areas are all 0 is named in the run log; one with an area in
// a single direction, or a building without a design wind speed, is not.
TEST_F(Wind, AStoreyWithoutAnyWindAreaIsNamedInTheRunLog) {
  wind[1] = wind_rec{};
  wind[0].area_lower[0] = wind[0].area_upper[0] = wind[0].area_upper[1] = 0;
  save(2);
  ASSERT_EQ(wind_load(), 0) << runlog();
  EXPECT_TRUE(logged("風圧力：1F階の受風面積がすべてゼロです")) << runlog();
  EXPECT_FALSE(logged("風圧力：2F階")) << runlog();
  EXPECT_EQ(read<kw_wind_rec>("KW_WIND")[1].force[0], 0.f);
  const std::string before = runlog();
  jis.v0 = 0;
  save(2);
  ASSERT_EQ(wind_load(), 0);
  EXPECT_EQ(runlog().size(), before.size()) << runlog();
}

TEST_F(Wind, AnUnknownRoughnessCategoryIsRefused) {
  jis.roughness = 5;
  save(2);
  EXPECT_EQ(wind_load(), -1);
  EXPECT_TRUE(logged("風圧力：地表面粗度区分(5)が１～４ではありません")) << runlog();
  EXPECT_TRUE(read<kw_wind_rec>("KW_WIND").empty());
}

TEST_F(Wind, GridMembersTakeThePlanAngleOfTheirNodes) {
  Building b;
  b.sx = b.sy = 2;
  b.span = 1000;
  b.angle_deg = 30.0;
  b.lay();
  load(b);
  EXPECT_NEAR(grid_seg_angle(2, 3, 1), 30.0, 1e-3);    // X-direction edge (odd y)
  EXPECT_NEAR(grid_seg_angle(3, 2, 1), 120.0, 1e-3);   // Y-direction edge (even y)
  EXPECT_DOUBLE_EQ(grid_seg_angle(0, 3, 1), 0.0);      // no node before the first line
  g_model.pseg[b.cell(5, 3, 1).index] = g_model.pseg[b.cell(3, 3, 1).index];
  EXPECT_DOUBLE_EQ(grid_seg_angle(4, 3, 1), 0.0);      // coincident end nodes
}

TEST_F(Wind, AnXEdgeRunningTowardsSmallerXIs180Degrees) {
  Building b;
  b.sx = b.sy = 1;
  b.angle_deg = 180.0;
  b.lay();
  load(b);
  EXPECT_NEAR(std::fabs(grid_seg_angle(2, 1, 0)), 180.0, 1e-9);
  EXPECT_NEAR(grid_seg_angle(1, 2, 0), -90.0, 1e-9);
}

}  // namespace
