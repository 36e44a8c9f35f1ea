// The concrete beam check as a stage routine on a small model written record by record: one
// girder on a concrete storey with its frame element, joint, load record and forces. The
// design moments and the result files are checked against hand calculation of the load
// columns; an under-reinforced beam is marked and counted; a two-by-four storey's beam gets
// an all-zero record; the failure paths leave the result files empty.
#include <cmath>
#include <cstring>
#include <vector>

#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/input.h"
#include "engine/beam/rc_beam.h"
#include "engine/control/tables.h"
#include "common/memload/kj.h"
#include "tests/engine/beam/rc_frame.h"
#include "tests/engine/control/engine_test.h"

namespace {

class RcRun : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    rc_reset();
  }
  void TearDown() override {
    rc_reset();
    EngineTest::TearDown();
  }
  rc_frame f;
  float& depth = f.depth;
  uint8_t& storey_kind = f.storey_kind;
  int16_t& joints = f.joints;
  kw_fog_rec& seismic = f.seismic;
  kw_fog_rec& wind = f.wind;
  mlgir_rec& bars = f.bars;
  bool& pier_above = f.pier_above;

  void build() {
    f.write();
    ASSERT_EQ(calc_model_load(), 0) << runlog();
    ASSERT_EQ(stor_load(0), 0) << runlog();
    ASSERT_EQ(elms_load(), 0) << runlog();
  }
  std::vector<kw_gdaw_rec> gdaw(const char* name) { return read<kw_gdaw_rec>(name); }
  int32_t check_rec() {
    const auto e = read<wt_elm_rec>("WT_ELM");
    return e.empty() ? -99 : e[0].check_rec;
  }
};

// Gravity and seismic forces of the girder: fixed-end -60 / 60 kN·m, 40 at mid-span, end
// shears -30 / 30 kN; lateral end moments 80 and a lateral shear of 32 kN.
gdlist_rec rc_gdlist(int16_t glist, int16_t mlgir, int16_t storey) {
  gdlist_rec g{};
  g.glist = glist;
  g.mlgir = mlgir;
  g.storey = storey;
  return g;
}

void forces(kw_fog_rec& f, float lateral) { rc_girder_forces(f, lateral); }

}  // namespace

TEST_F(RcRun, DesignMomentsAreTheLoadColumnsOfTheFrameForces) {
  forces(seismic, 80);
  // The wind case: smaller lateral forces; its mid-span gravity moment marks where it is
  // chosen (both cases have no lateral moment at mid-span: the tie chooses wind).
  forces(wind, 10);
  wind.MC[0] = 41;
  build();
  ASSERT_EQ(hari_dan_rc(), 0) << runlog();
  const auto r = gdaw("KW_GDAW");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(check_rec(), 0);
  EXPECT_EQ(std::memcmp(r[0].head.label, "G1\0\0\0\0\0\0\0\0", 10), 0);
  EXPECT_EQ(r[0].head.dir, 0);
  EXPECT_EQ(r[0].mlgir, 1);
  // Long-term: kL = kC = 1: ends -(-60)... top bars in tension at the ends, bottom at mid-span.
  EXPECT_FLOAT_EQ(r[0].m[0][0], 60);
  EXPECT_FLOAT_EQ(r[0].m[1][0], -41);
  EXPECT_FLOAT_EQ(r[0].m[2][0], 60);
  // The lateral line from -80 at the left support centre to 80 at the right one (500 + 4000
  // + 500 mm): -64 and 64 at the faces, 0 at mid-span.
  EXPECT_NEAR(r[0].mk[0], -64, 1e-4);
  EXPECT_NEAR(r[0].mk[2], 64, 1e-4);
  EXPECT_NEAR(r[0].m[0][1], -64 + 60, 1e-4);
  EXPECT_NEAR(r[0].m[0][2], 64 + 60, 1e-4);
  EXPECT_NEAR(r[0].m[2][1], 64 + 60, 1e-4);
  EXPECT_NEAR(r[0].m[1][1], -41, 1e-4);
  EXPECT_NEAR(r[0].mk_case[0][1], -8, 1e-4);
  EXPECT_NEAR(r[0].qk_case[0][0], 32, 1e-4);
  EXPECT_NEAR(r[0].qk_case[0][1], 4, 1e-4);
  EXPECT_NEAR(r[0].q[0][1], -30 + 32, 1e-4);
  EXPECT_NEAR(r[0].q[0][2], -30 - 32, 1e-4);
  EXPECT_FLOAT_EQ(r[0].span, 500);
  EXPECT_FLOAT_EQ(r[0].clear_span, 400);
  EXPECT_FLOAT_EQ(r[0].D[1], 60);
  EXPECT_FLOAT_EQ(r[0].d[1], 55);
  EXPECT_EQ(r[0].bars[0][0][0], 3);
  EXPECT_EQ(r[0].bars[0][0][1], 22);
  EXPECT_EQ(r[0].stirrups[0][0], 2);
  EXPECT_EQ(r[0].stirrups[0][2], 200);
  // The long-term allowable moment of the tension face only.
  EXPECT_GT(r[0].ma[0][0], 0);
  EXPECT_EQ(r[0].ma[0][1], 0);
  EXPECT_GT(r[0].ma[1][1], 0);
  EXPECT_EQ(r[0].ma[1][0], 0);
  EXPECT_EQ(r[0].head.bend_ng, 0);
  EXPECT_TRUE(read<kw_gdaw_rec>("KW_GDAWN").empty());
  EXPECT_EQ(warn_get(40), 0);
}

TEST_F(RcRun, PierStandingOnTheBeamAddsItsFootLoadsInASecondPass) {
  forces(seismic, 0);
  forces(wind, 0);
  pier_above = true;
  build();
  ASSERT_EQ(hari_dan_rc(), 0) << runlog();
  const auto h = gdaw("KW_GDAWH");
  const auto r = gdaw("KW_GDAW");
  ASSERT_EQ(h.size(), 1u);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(std::memcmp(&h[0], &r[0], sizeof r[0]), 0);
  // Point loads P1 = 20/2 - 1 = 9 kN at 1.5 m and P2 = 10 + 3 = 13 kN at 2.5 m of the 5 m
  // span between support centres: fixed-end moments -P a b²/l² (left) and P a² b/l² (right),
  // reactions -P b/l and P a/l.
  const double l = 5, P[2] = {9, 13}, a[2] = {1.5, 2.5};
  double w2 = 0, w10 = 0, w14 = 0, w18 = 0;
  for (int i = 0; i < 2; ++i) {
    const double bb = l - a[i];
    w2 += -P[i] * a[i] * bb * bb / (l * l);
    w10 += P[i] * a[i] * a[i] * bb / (l * l);
    w14 += -P[i] * bb / l;
    w18 += P[i] * a[i] / l;
  }
  // The lateral moment line from -w2 at the left support centre to w10 at the right one.
  const double FL = (w2 + w10) * 50 / 500 - w2, FR = (w2 + w10) * 450 / 500 - w2;
  EXPECT_NEAR(r[0].mk_case[0][0], FL, 1e-4);
  EXPECT_NEAR(r[0].mk_case[2][0], FR, 1e-4);
  EXPECT_NEAR(r[0].qk_case[0][0], w14, 1e-4);
  EXPECT_NEAR(r[0].qk_case[2][0], w18, 1e-4);
  EXPECT_NEAR(r[0].m[0][1], FL + 60, 1e-4);
}

TEST_F(RcRun, UnderReinforcedBeamIsMarkedAndCounted) {
  forces(seismic, 400);
  forces(wind, 0);
  build();
  ASSERT_EQ(hari_dan_rc(), 0) << runlog();
  const auto r = gdaw("KW_GDAW");
  ASSERT_EQ(r.size(), 1u);
  // 3-D22 at d 55 carry about 3 x 3.87 x 29500 x 0.875 x 55 = 165 kN·m short term: the
  // ends fail with their top bars in tension under one loading and the bottom bars under
  // the other.
  EXPECT_EQ(r[0].head.bend_ng & 0x33, 0x33);
  EXPECT_EQ(r[0].bend_ng_col[0], 0);
  const auto n = gdaw("KW_GDAWN");
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(std::memcmp(&n[0], &r[0], sizeof r[0]), 0);
  EXPECT_EQ(warn_get(40), 1);
  EXPECT_EQ(warn_get(41), 0);
  EXPECT_EQ(ELMS(2, 1, 1)->atm[0].ov_f74, 1);
}

TEST_F(RcRun, FifteenCentimetresIsTheShallowestBeamDesigned) {
  for (float d : {0.15f, 0.149f}) {
    SCOPED_TRACE(d);
    reset();
    rc_reset();
    depth = d;
    build();
    ASSERT_EQ(hari_dan_rc(), 0);
    EXPECT_EQ(gdaw("KW_GDAW").size(), d == 0.15f ? 1u : 0u);
    EXPECT_EQ(check_rec(), d == 0.15f ? 0 : -1);
  }
}

TEST_F(RcRun, BeamOfATwoByFourStoreyGetsAnAllZeroRecord) {
  storey_kind = 0;
  forces(seismic, 400);
  build();
  ASSERT_EQ(hari_dan_rc(), 0);
  const auto r = gdaw("KW_GDAW");
  ASSERT_EQ(r.size(), 1u);
  const kw_gdaw_rec zero{};
  EXPECT_EQ(std::memcmp(&r[0], &zero, sizeof zero), 0);
  EXPECT_EQ(check_rec(), 0);
  EXPECT_TRUE(gdaw("KW_GDAWN").empty());
}

TEST_F(RcRun, ElementWithoutJointsIsSkipped) {
  joints = 0;
  build();
  ASSERT_EQ(hari_dan_rc(), 0);
  EXPECT_TRUE(gdaw("KW_GDAW").empty());
  EXPECT_EQ(check_rec(), -1);
}

TEST_F(RcRun, MissingReinforcementMasterAndEmptyStoreyTablesStopCleanly) {
  bars.bar_size = 22;  // kept, but the master's record is replaced below
  build();
  Building::put(WF_MLGIR, std::vector<mlgir_rec>{});
  wfc_closeall();
  ASSERT_EQ(hari_dan_rc(), 0);
  EXPECT_TRUE(gdaw("KW_GDAW").empty());
  EXPECT_EQ(check_rec(), -1);
  EXPECT_TRUE(logged("梁配筋マスターが無い(2,1,1)"));
  Building::put(WF_SO_GP, std::vector<so_gp_rec>{});
  wfc_closeall();
  EXPECT_EQ(hari_dan_rc(), -1);
  EXPECT_TRUE(logged("SO_GP 無し"));
}

TEST_F(RcRun, EachTableThatCannotBeHadEndsTheRun) {
  const char* fails[] = {"row malloc error", "con malloc error", "tet malloc error", "mgr malloc error",
                         "wct malloc error"};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(fails[k]);
    reset();
    rc_reset();
    build();
    seam_alloc_bind(failing_alloc);
    g_fail_at = k;
    const int r = hari_dan_rc();
    seam_alloc_bind(nullptr);
    EXPECT_EQ(g_fail_at, -1);
    EXPECT_EQ(r, -1);
    EXPECT_TRUE(logged(fails[k]));
    EXPECT_TRUE(gdaw("KW_GDAW").empty());
  }
}

TEST_F(RcRun, LineWhoseElementsCannotBeHadGetsNoSecondPass) {
  forces(seismic, 0);
  pier_above = true;
  build();
  seam_alloc_bind(failing_alloc);
  g_fail_at = 5;  // rows, concrete, bars, masters, lines, then the line's elements
  const int r = hari_dan_rc();
  seam_alloc_bind(nullptr);
  EXPECT_EQ(g_fail_at, -1);
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(logged("wtea malloc error n(2)"));
  EXPECT_NE(cerr().find("25000"), std::string::npos);
  EXPECT_EQ(gdaw("KW_GDAW").size(), 1u);
  EXPECT_TRUE(gdaw("KW_GDAWH").empty());
}

TEST_F(RcRun, BeamSectionListEntryMustFitThePlacedBeam) {
  struct Case {
    const char* name;
    uint8_t in_use;
    int16_t storey, glist;
    const char* message;  // nullptr: designed with the entry's master
  } cases[] = {
      {"fits", 1, 1, 1, nullptr},
      {"wrong storey", 1, 2, 1, "梁断面リストの指定階が間違っています\n 階() 通り() ｽﾊﾟﾝ(1)"},
      {"other beam list", 1, 1, 2, "梁断面リストで指定した梁リストと配置されている梁が異なっている\n 階() 通り() ｽﾊﾟﾝ(1)"},
      {"list not in use", 0, 2, 2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    rc_reset();
    f.bar_source = c.in_use;
    f.section_list = 1;
    f.list = rc_gdlist(c.glist, 1, c.storey);
    build();
    if (c.message) script("answer ok\n");
    ASSERT_EQ(hari_dan_rc(), 0) << runlog();
    const auto r = gdaw("KW_GDAW");
    if (c.message) {
      EXPECT_TRUE(r.empty());
      EXPECT_EQ(check_rec(), -1);
      std::string m = c.message;
      m.replace(m.find(" 階"), 0, "方向(X)");
      EXPECT_TRUE(logged(m.c_str())) << runlog();
    } else {
      ASSERT_EQ(r.size(), 1u);
      EXPECT_EQ(r[0].head.section_list, c.in_use);
      EXPECT_EQ(r[0].head.own_bars, c.in_use);
      EXPECT_EQ(r[0].mlgir, 1);
    }
  }
}

TEST_F(RcRun, SecondRowOfBottomBarsLowersTheirDepthAtEveryPosition) {
  struct Case {
    int16_t size;
    float gap;       // given clear distance, mm (0 computed)
    double clear;    // expected, mm
  } cases[] = {{13, 0, 25}, {22, 0, 33}, {22, 40, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    reset();
    rc_reset();
    bars = rc_girder_bars(c.size, 1, 1);
    bars.row_gap = c.gap;
    bars.counts[4 + 3] = 2;  // a second row of bottom bars at mid-span only
    build();
    ASSERT_EQ(hari_dan_rc(), 0) << runlog();
    const auto r = gdaw("KW_GDAW");
    ASSERT_EQ(r.size(), 1u);
    const double outer = c.size == 13 ? 14 : 25;  // outer diameters of D13 and D22
    const double pitch = (outer + c.clear) / 10, d0 = 60 - 5;
    EXPECT_NEAR(r[0].row_clear, c.clear, 1e-5);
    EXPECT_NEAR(r[0].row_pitch, pitch, 1e-5);
    for (int pos = 0; pos < 3; ++pos) {
      EXPECT_NEAR(r[0].d[pos], d0 - pitch / 2, 1e-4) << pos;
      EXPECT_NEAR(r[0].d_bot2[pos], d0 - pitch, 1e-4) << pos;
      EXPECT_NEAR(r[0].d_top[pos], d0, 1e-4) << pos;
      EXPECT_EQ(r[0].second_row[pos][1], pos == 1 ? 1 : 0) << pos;
    }
  }
}

TEST_F(RcRun, TBeamWidthTakesSixSlabThicknessesUpToOneMetrePerSide) {
  // b 30, D 150: a 200 mm slab counts 100 x 20 cm2 (not 6 x 20 x 20); b' at most 1.5 b.
  struct Case {
    int32_t t0, t1;
    double bt;
  } cases[] = {{0, 0, 30}, {200, 0, (30 * 150 + 100 * 20) / 150.0}, {200, 200, 45},
               {100, 0, (30 * 150 + 60 * 10) / 150.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.t0 << " " << c.t1);
    reset();
    rc_reset();
    depth = 1.5f;
    f.slab[0] = c.t0;
    f.slab[1] = c.t1;
    build();
    ASSERT_EQ(hari_dan_rc(), 0) << runlog();
    EXPECT_NEAR(rc_module().pass.w.bt, c.bt, 1e-4);
  }
}
