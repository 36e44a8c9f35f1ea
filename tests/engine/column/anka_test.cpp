// Anchor bolts and nailing per frame line: the yield of one bolt against the European yield
// model worked out here from the equilibrium of each mechanism, the bolt and nail counts and
// pitches at their rounding points, and the records of a building's lines, with a concrete
// ground storey and an edge that is both a wall and a sill beam.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "common/recfile/records/anchor.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/storey.h"
#include "engine/column/anchor.h"
#include "tests/engine/control/engine_test.h"

namespace {

// The yield load of a bolt fixed at the sill face, from the equilibrium of each mechanism:
// I the bolt pressed into the whole depth (P = Fe d l); III a plastic hinge at the face and
// the bolt turning about depth c, with c^2 = l^2/2 + My/(Fe d) from the moments about the
// face, P = Fe d (2c - l); IV hinges at the face and at depth c where the shear vanishes,
// 2 My = Fe d c^2 / 2, P = Fe d c. The smallest governs.
struct eym {
  int mode;
  double p;
};
eym european_yield(double d, double l, double fe, double f) {
  const double my = f * d * d * d / 6.0;
  const double p1 = fe * d * l;
  const double c3 = std::sqrt(l * l / 2.0 + my / (fe * d));
  const double p3 = fe * d * (2.0 * c3 - l);
  const double p4 = fe * d * std::sqrt(4.0 * my / (fe * d));
  eym e{1, p1};
  if (p3 < e.p) e = {3, p3};
  if (p4 < e.p) e = {4, p4};
  return e;
}

TEST(BoltYield, GoverningModeAndCapacityAreThoseOfTheEuropeanYieldModel) {
  const struct {
    double d, l, fe, f;
    int mode;
  } cases[] = {{12, 59, 17.7, 235, 3}, {12, 20, 17.7, 235, 1}, {12, 140, 17.7, 235, 4},
               {16, 89, 21.6, 235, 4}, {12, 59, 17.7, 400, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.l);
    const bolt_yield b = bolt_yield_calc(c.d, c.l, c.fe, c.f);
    const eym e = european_yield(c.d, c.l, c.fe, c.f);
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.mode, e.mode);
    EXPECT_EQ(b.mode, c.mode);
    EXPECT_NEAR(b.py, e.p, 1e-9 * e.p);
    EXPECT_NEAR(b.c, e.p / (c.fe * c.d * c.l), 1e-12);
    EXPECT_NEAR(b.pa, 2.0 / 3.0 * e.p, 1e-9 * e.p);
  }
  // The sill of the worked example: My = 235 x 12^3 / 6, mode III with C = 0.538 (the nested
  // root would give mode IV's 0.6051 and a capacity 12 % too high).
  const bolt_yield b = bolt_yield_calc(12, 59, 17.7, 235);
  EXPECT_DOUBLE_EQ(b.my, 67680.0);
  EXPECT_NEAR(b.c, 0.53823, 5e-6);
  // No capacity without a positive input.
  EXPECT_FALSE(bolt_yield_calc(12, 0, 17.7, 235).ok);
  EXPECT_FALSE(bolt_yield_calc(12, 59, 0, 235).ok);
  EXPECT_FALSE(bolt_yield_calc(12, 59, NAN, 235).ok);
}

TEST(BoltYield, CountsAndPitchesTruncate) {
  const double pa = bolt_yield_calc(12, 59, 17.7, 235).pa;
  EXPECT_EQ(bolt_count(2 * pa, pa), 3);  // an exact multiple takes one bolt more
  EXPECT_EQ(bolt_count(1.999 * pa, pa), 2);
  EXPECT_EQ(bolt_count(0, pa), 1);
  EXPECT_EQ(bolt_count(1000, 0), 0);
  EXPECT_EQ(nail_count(6.5, 500), 7);   // 6500 / 1000 -> 6, + 1
  EXPECT_EQ(nail_count(7.0, 500), 8);
  EXPECT_EQ(nail_count(0, 500), 0);
  EXPECT_EQ(nail_count(3, 0), 0);
  EXPECT_EQ(nail_pitch(3640, 7), 500);  // 3640 / 7 = 520 -> 500
  EXPECT_EQ(nail_pitch(3640, 0), 0);
  EXPECT_EQ(nail_pitch(1000, 20), 50);
  EXPECT_EQ(nail_pitch(1000, 21), 0);
}

class Anchors : public EngineTest {
 protected:
  Building b;
  int storeys = 1;
  std::vector<kw_nezi_rec> nezi;  // storeys x 5 lines (2 along X, 3 along Y)

  void SetUp() override {
    EngineTest::SetUp();
    anchor_reset();
  }
  void TearDown() override {
    anchor_reset();
    EngineTest::TearDown();
  }
  // A building of 2 x 1 spans of 3000 mm and `storeys` storeys.
  void lay(int s) {
    storeys = s;
    b.sx = 2, b.sy = 1, b.nz = s + 1;
    b.lay();
    b.kibo.storeys = static_cast<int16_t>(s);
    b.kibo.xspans = 2, b.kibo.yspans = 1;
    nezi.assign(static_cast<size_t>(5 * s), kw_nezi_rec{});
    edges.clear();
  }
  kw_nezi_rec& line(int storey, int dir, int l) {
    return nezi[static_cast<size_t>(5 * storey + (dir == 0 ? l : 2 + l))];
  }
  // The masters of the sill: bolt d 12, l 59 (0: the sill depth 89 less 30), Fe 17.7, F 235.
  void masters(float bolt_length) {
    glist_rec g{};
    g.kind = 1;
    g.sill = 1;
    g.dodai = 1;
    glist_rec sill = g;
    sill.kind = 6;
    Building::put(WF_GLIST, std::vector<glist_rec>{g, sill});
    wk_dodai_rec d{};
    d.bolt_dia = 12, d.bolt_steel = 1, d.kyodo = 1, d.sunpo = 1, d.bolt_length = bolt_length;
    Building::put(WF_WK_DODAI, std::vector<wk_dodai_rec>{d});
    mtetsu_rec m{};
    m.f = 23500, m.ft_short = 23500, m.wft_short = 29500;
    Building::put(WF_MTETSU, std::vector<mtetsu_rec>{m});
    wk_kyodo_rec k{};
    k.fc = 17.7f;
    Building::put(110, std::vector<wk_kyodo_rec>{k});
    wk_sunpo_rec s{};
    s.b = 38, s.d = 89, s.kdkei = 3;
    Building::put(WF_WK_SUNPO, std::vector<wk_sunpo_rec>{s});
    wk_kgtai_rec n = kobu_test::named_record<wk_kgtai_rec>("CN50");
    n.capacity = 500;
    Building::put(WF_WK_KGTAI, std::vector<wk_kgtai_rec>{n});
  }
  // A wall column on edge c, its W_SEG naming GLIST entry `glist` in slot 2.
  std::vector<std::pair<int32_t, wseg_rec>> edges;
  void wall(kobu_test::cell c, int glist, uint32_t flags = EDGE_WALL) {
    elm_rec& e = b.element(c.x, c.y, c.z);
    e.N = 1;
    e.atm[0].P = ATM_WALL_COLUMN;
    b.cell(c.x, c.y, c.z).flags = flags;
    wseg_rec w{};
    w.slot[WS_BEAM] = glist;
    edges.emplace_back(b.cell(c.x, c.y, c.z).index, w);
  }
  void run(std::vector<uint8_t> kinds = {}) {
    save(b);
    for (const auto& [i, w] : edges) ASSERT_EQ(calc_write(WF_WSEG, i, 1, &w), 0);
    // WKAI: one row per level and one more, top first; kinds from the lowest level.
    std::vector<wkai_rec> kai(static_cast<size_t>(b.nz + 1));
    for (size_t z = 0; z < kinds.size(); ++z) kai[static_cast<size_t>(b.nz) - 1 - z].kind = kinds[z];
    Building::put(WF_WKAI, kai);
    std::vector<ki_wl_rec> kw(static_cast<size_t>(storeys));
    for (auto& r : kw) r.corner = 1;
    Building::put(WF_KI_WL, kw);
    Building::put(WF_KW_NEZI, nezi);
    wfc_closeall();
    ASSERT_EQ(calc_model_load(), 0) << runlog();
    ASSERT_EQ(stor_load(0), 0) << runlog();
    ASSERT_EQ(elms_load(), 0) << runlog();
    ASSERT_EQ(anka_2x4_calc(), 0);
  }
};

TEST_F(Anchors, OneRecordPerLineFromItsFirstSillAndTwoForAWallOnASillBeam) {
  lay(1);
  masters(0);  // l from the sill depth: 89 - 30 = 59
  const double pa = bolt_yield_calc(12, 59, 17.7, 235).pa;
  line(0, 0, 0).share = static_cast<float>(2.5 * pa / 1000);  // T1 = 2.5 Pa: 3 bolts
  line(0, 0, 0).w_share = 0;                                  // 1 bolt
  line(0, 0, 1).share = static_cast<float>(0.5 * pa / 1000);
  // Line 0: two sills on level 0; the scan stops at the first. Line 1: a wall column on a
  // sill beam (GLIST kind 6) appends two records.
  wall(kobu_test::x_edge(0, 0, 0), 1);
  wall(kobu_test::x_edge(1, 0, 0), 1);
  wall(kobu_test::x_edge(1, 1, 0), 2, EDGE_WALL | EDGE_BEAM);
  run();
  const auto a = read<kw_anka2x4_rec>("KW_ANKA2X4");
  ASSERT_EQ(a.size(), 3u);
  const kw_anka2x4_rec& r = a[0];
  EXPECT_EQ(r.dir, 0);
  EXPECT_EQ(r.storey, 1);
  EXPECT_EQ(r.line, 0);
  EXPECT_EQ(r.glist, 1);
  EXPECT_EQ(r.sunpo, 1);
  EXPECT_EQ(r.kyodo, 1);
  EXPECT_EQ(r.kdkei, 3);
  EXPECT_EQ(r.dodai, 1);
  EXPECT_EQ(r.mtetsu, 1);
  EXPECT_EQ(r.n_seismic, 3);
  EXPECT_EQ(r.n_wind, 1);
  EXPECT_FLOAT_EQ(r.l, 59.0f);
  EXPECT_FLOAT_EQ(r.fe, 17.7f);
  EXPECT_FLOAT_EQ(r.d, 12.0f);
  EXPECT_FLOAT_EQ(r.steel[0], 235.0f);
  EXPECT_FLOAT_EQ(r.steel[1], 235.0f);
  EXPECT_FLOAT_EQ(r.steel[2], 295.0f);
  EXPECT_FLOAT_EQ(r.my, 67680.0f);
  const eym e = european_yield(12, 59, 17.7f, 235);
  EXPECT_NEAR(r.py, e.p, 1e-5 * e.p);
  EXPECT_NEAR(r.pa, 2 * e.p / 3, 1e-5 * e.p);
  EXPECT_NEAR(r.t_seismic, 2.5 * pa, 1e-3);
  EXPECT_EQ(std::memcmp(&a[1], &a[2], sizeof a[1]), 0);
  EXPECT_EQ(a[1].line, 1);
  EXPECT_EQ(a[1].glist, 2);
  EXPECT_EQ(a[1].n_seismic, 1);
}

TEST_F(Anchors, ConcreteGroundStoreyTakesTheFirstTimberStoreysForce) {
  lay(3);
  masters(59);
  line(0, 0, 0).share = 99;  // the concrete storey's own force is not the sill's
  line(1, 0, 0).share = 5;
  wall(kobu_test::x_edge(0, 0, 0), 1);
  run({1, 0, 0});
  const auto a = read<kw_anka2x4_rec>("KW_ANKA2X4");
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].storey, 2);
  EXPECT_FLOAT_EQ(a[0].t_seismic, 5000.0f);
  // No nail record for the concrete storey: 2 lines along X and 3 along Y for each of the
  // two timber storeys.
  EXPECT_EQ(read<kw_waud2x4_rec>("KW_WAUD2X4").size(), 2u * 5u);
}

TEST_F(Anchors, AnyMissingLinkOfTheSillDataGivesNoRecord) {
  // Each case breaks one link: the GLIST sill byte, the WK_DODAI number, its grade, its size,
  // the bolt diameter (no capacity).
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    TearDown();
    SetUp();
    lay(1);
    masters(59);
    glist_rec g{};
    g.kind = 1;
    g.sill = k == 0 ? 0 : 1;
    g.dodai = k == 1 ? 0 : 1;
    Building::put(WF_GLIST, std::vector<glist_rec>{g});
    wk_dodai_rec d{};
    d.bolt_dia = k == 4 ? 0.0f : 12.0f, d.bolt_steel = 1, d.bolt_length = 59;
    d.kyodo = k == 2 ? 0 : 1;
    d.sunpo = k == 3 ? 7 : 1;  // record 7 is not in WK_SUNPO
    Building::put(WF_WK_DODAI, std::vector<wk_dodai_rec>{d});
    wall(kobu_test::x_edge(0, 0, 0), 1);
    run();
    EXPECT_EQ(wfc_rcnt(WF_KW_ANKA2X4), 0);
  }
  EXPECT_TRUE(logged("has no bolt capacity"));
}

TEST_F(Anchors, NailCountsAndPitchesPerLine) {
  lay(1);
  masters(59);
  kw_nezi_rec& f = line(0, 0, 0);
  std::memcpy(f.level, "1FL", 4);
  std::memcpy(f.line_name, "Y1", 3);
  f.share = -6.5f;  // |T1| needs 7 nails at 2q = 1000 N
  f.w_share = 0;
  f.end[0] = 3.64f;
  f.x_line = 0, f.floor_level = 0, f.line = 0;
  run();
  const auto w = read<kw_waud2x4_rec>("KW_WAUD2X4");
  ASSERT_EQ(w.size(), 5u);
  EXPECT_STREQ(w[0].storey_name, "1FL");
  EXPECT_STREQ(w[0].line_name, "Y1");
  EXPECT_STREQ(w[0].nail_name, "CN50");
  EXPECT_EQ(w[0].kgtai, 1);
  EXPECT_EQ(w[0].n_seismic, 7);
  EXPECT_EQ(w[0].p_seismic, 500);
  EXPECT_EQ(w[0].n_wind, 0);
  EXPECT_EQ(w[0].p_wind, 0);
  EXPECT_FLOAT_EQ(w[0].length, 3.64f);
  EXPECT_FLOAT_EQ(w[0].q, 500.0f);
  EXPECT_FLOAT_EQ(w[0].q2, 1000.0f);
  // Without a wall on a sill no anchor record.
  EXPECT_TRUE(read<kw_anka2x4_rec>("KW_ANKA2X4").empty());
}

}  // namespace
