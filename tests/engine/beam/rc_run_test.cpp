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
#include "engine/memload/kj.h"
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
  Building b;
  float depth = 0.6f;          // girder depth, m
  uint8_t storey_kind = 1;     // WKAI kind of the girder's storey
  int16_t joints = 1;
  kw_fog_rec seismic{}, wind{};
  mlgir_rec bars{};
  bool pier_above = false;     // a wall pier of level 2 standing on the girder

  // X edge (2, 1) on level 1: a girder of 300 x depth on a 4 m clear span with 500 mm
  // support half widths, reinforcement master 1: 3-D22 top and bottom, 2-D10 at 200.
  void build() {
    b.sx = 1;
    b.sy = 1;
    b.nz = 2;
    b.lay();
    b.cell(2, 1, 1).flags |= EDGE_BEAM;
    elm_rec& e = b.element(2, 1, 1);
    e.P = 1;
    e.N = 1;
    e.PT[1] = {5000, 0};
    e.atm[0].P = ATM_GIRDER;
    e.atm[0].FRD = 0;
    e.atm[0].GL_REC = -1;
    engine_save(b);
    std::vector<wseg_rec> seg(static_cast<size_t>(b.rcnt.wseg_count));
    seg[static_cast<size_t>(b.cell(2, 1, 1).index)].slot[WS_MLGIR] = 1;
    Building::put(WF_WSEG, seg);
    std::vector<wkai_rec> kai(4);
    kai[1].kind = storey_kind;
    kai[2].kind = 1;
    Building::put(WF_WKAI, kai);
    so_gs_rec gs{};
    gs.beam_conc = 1;
    so_gp_rec gp{};
    gp.dt[0] = gp.dt[1] = 5;
    Building::put(WF_SO_GS, std::vector<so_gs_rec>(4, gs));
    Building::put(WF_SO_GP, std::vector<so_gp_rec>(4, gp));
    mconc_rec c{};
    std::memcpy(c.name, "FC24", 4);
    c.kind = 1;
    c.fc = 2400;
    c.fc_long = 800;
    c.fc_short = 1600;
    c.fs_long = 73;
    c.fs_short = 109.5f;
    c.fa_long_top = 80;
    c.fa_long_other = 120;
    c.fa_short_top = 120;
    c.fa_short_other = 180;
    Building::put1(WF_MCONC, c);
    mtetsu_rec t{};
    t.ft_long = 19500;
    t.ft_short = 29500;
    t.wft_long = 19500;
    t.wft_short = 29500;
    Building::put1(WF_MTETSU, t);
    if (bars.bar_size == 0) {
      bars.bar_size = 22;
      bars.bar_grade = 1;
      bars.stp_size = 10;
      bars.stp_legs = 2;
      bars.stp_pitch = 200;
      bars.stp_grade = 1;
      for (int pos = 0; pos < 3; ++pos) bars.counts[4 * pos] = bars.counts[4 * pos + 2] = 3;
    }
    Building::put1(WF_MLGIR, bars);
    ghan_rec g{};
    g.pw_min[0] = g.pw_min[1] = 0.2f;
    g.pw_max[0] = g.pw_max[1] = 1.2f;
    g.bond_check = 1;
    Building::put1(WF_GHAN, g);
    gdxy_rec gx{};
    gx.alpha[0] = gx.alpha[1] = 1.5f;
    Building::put1(39, gx);
    jis_k_rec jk{};
    jk.k_long = 1;
    jk.k_centre = 1;
    Building::put1(WF_JIS_K, jk);
    Building::put1(WF_SNOWS, snows_rec{});
    kw_kjg_rec k{};
    std::memcpy(k.head.label, "G1", 2);
    k.depth = depth;
    k.width = 0.3f;
    k.item[0].Q[0] = -30;
    k.item[0].Q[1] = 30;
    Building::put1(WF_KW_KJG, k);
    wt_ctl_rec ctl{};
    ctl.others = 1;
    ctl.piers = pier_above ? 1 : 0;
    Building::put1(WF_WT_CTL, ctl);
    wt_elm_rec w{};
    w.wza[WZ_LU][0] = 500;
    w.wza[WZ_RU][0] = 4500;
    w.kind = WT_BEAM;
    w.storey = 1;
    w.member = 1;
    w.joints = joints;
    w.length = 4000;
    w.end_left = w.end_right = 500;
    w.check_rec = 7;
    std::vector<wt_elm_rec> elems{w};
    if (pier_above) {
      // Its foot from 1500 to 2500 mm, axial force 20 kN in the seismic case, wall-end
      // values 3000 and 1000 N.
      wt_elm_rec pier{};
      pier.kind = WT_PIER;
      pier.storey = 2;
      pier.wza[WZ_LD][0] = 1500;
      pier.wza[WZ_RD][0] = 2500;
      elems.push_back(pier);
      kw_fow_rec fow{};
      fow.N[FC_HORIZONTAL] = 20;
      Building::put1(WF_KW_FOW, fow);
      Building::put1(WF_KW_WFOW, kw_fow_rec{});
      kw_mow_rec mow{};
      mow.slot[0].v[1] = 3000;
      mow.slot[0].v[2] = 1000;
      Building::put1(WF_KW_MOW, mow);
    }
    Building::put(WF_WT_ELM, elems);
    wtjt_rec jt{};
    jt.x = 2;
    jt.y = 1;
    jt.level = 1;
    Building::put1(WF_WTJT, jt);
    Building::put1(WF_KW_FOG, seismic);
    Building::put1(WF_KW_WFOG, wind);
    wfc_closeall();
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
void forces(kw_fog_rec& f, float lateral) {
  f.ML[0] = -60;
  f.MC[0] = 40;
  f.MR[0] = 60;
  f.QL[0] = -30;
  f.QR[0] = 30;
  f.ML[2] = lateral;
  f.MR[2] = lateral;
  f.QL[2] = lateral * 0.4f;
  f.QR[2] = lateral * 0.4f;
}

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
  EXPECT_EQ(std::memcmp(r[0].label, "G1\0\0\0\0\0\0\0\0", 10), 0);
  EXPECT_EQ(r[0].dir, 0);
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
  EXPECT_EQ(r[0].bend_ng, 0);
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
  EXPECT_EQ(r[0].bend_ng & 0x33, 0x33);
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
  const char* fails[] = {"row malloc error", "con malloc error", "tet malloc error", "mgr malloc error"};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(fails[k]);
    reset();
    rc_reset();
    build();
    memload_set_alloc(failing_alloc);
    g_fail_at = k;
    const int r = hari_dan_rc();
    memload_set_alloc(nullptr);
    EXPECT_EQ(g_fail_at, -1);
    EXPECT_EQ(r, -1);
    EXPECT_TRUE(logged(fails[k]));
    EXPECT_TRUE(gdaw("KW_GDAW").empty());
  }
}
