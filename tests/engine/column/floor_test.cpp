// The floor-diaphragm checks of the beam-check stage on a building of 10 x 8 m: the top-plate
// regions as simple beams (line load, moment and chord force by hand, Ta of a 38 x 89 plate),
// one region for a rectangle marked from opposite corners and two for the other corners, a
// level without walls giving no record and no NaN, the NG counts as warnings; the subfloor
// sheathing per line (sheathed length, given length, reduction, the roof rule with half the
// storey total on the outer lines, qa of the boards), and a missing line record stopping it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "common/progress/warn.h"
#include "common/recfile/records/anchor.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/storey.h"
#include "engine/column/anchor.h"
#include "common/memload/kj.h"
#include "tests/engine/control/engine_test.h"

namespace {

TEST(FloorFormulas, AllowableTensionAndSheathingShear) {
  EXPECT_NEAR(plate_allowable(12, 1, 38 * 89 / 100.0), 27.056, 1e-9);
  EXPECT_NEAR(sheathing_qa(910, 150, 500), 7.0 / 910 * 500 * 1000, 1e-9);  // 3846.15
  EXPECT_NEAR(sheathing_qa(910, 150, 500), 3846.15, 5e-3);
  EXPECT_NEAR(sheathing_qa(900, 150, 500), 6.0 / 900 * 500 * 1000, 1e-9);  // no remainder
  EXPECT_EQ(sheathing_qa(0, 150, 500), 0.0);
}

bool all_finite(const void* rec, size_t from, size_t to, bool doubles) {
  const auto* b = static_cast<const unsigned char*>(rec);
  for (size_t o = from; o < to; o += doubles ? 8 : 4) {
    double v;
    if (doubles) {
      std::memcpy(&v, b + o, 8);
    } else {
      float f;
      std::memcpy(&f, b + o, 4);
      v = f;
    }
    if (!std::isfinite(v)) return false;
  }
  return true;
}

class Floors : public EngineTest {
 protected:
  Building b;
  std::vector<std::pair<int32_t, wseg_rec>> wseg;
  std::vector<std::pair<int32_t, wseg2_rec>> wseg2;
  std::vector<std::pair<int32_t, sseg_rec>> sseg;
  std::vector<kw_nezi_rec> nezi;
  wkhan_rec han{};
  int32_t base_row_height = 3000;  // WKAI row 2, the row below level 0

  // 2 x 2 spans: X spans of 5000 mm, Y spans of 4000 mm; one storey.
  void SetUp() override {
    EngineTest::SetUp();
    anchor_reset();
    b.sx = 2, b.sy = 2, b.nz = 2;
    b.lay();
    for (int z = 0; z < b.nz; ++z)
      for (int y = 1; y < b.ny2(); y += 2)
        for (int x = 1; x < b.nx2(); x += 2) {
          pseg_rec& p = b.pseg[static_cast<size_t>(b.cell(x, y, z).index)];
          p.x = (x - 1) / 2 * 5000, p.y = (y - 1) / 2 * 4000;
        }
    b.kibo.storeys = 1, b.kibo.xspans = 2, b.kibo.yspans = 2;
    nezi.assign(6, kw_nezi_rec{});  // 3 lines along X, then 3 along Y
  }
  void TearDown() override {
    seam_alloc_bind(nullptr);
    anchor_reset();
    EngineTest::TearDown();
  }
  // Outer walls of level z flagged; with the outer byte on the top level.
  void outer_walls(int z) {
    for (int i = 0; i < 2; ++i)
      for (int j : {0, 2}) {
        kobu_test::cell e = kobu_test::x_edge(i, j, z), f = kobu_test::y_edge(j, i, z);
        for (const auto& c : {e, f}) {
          b.cell(c.x, c.y, c.z).flags |= EDGE_WALL;
          wseg_rec w{};
          w.outer = z == b.nz - 1 ? 1 : 0;
          wseg.emplace_back(b.cell(c.x, c.y, c.z).index, w);
        }
      }
  }
  // A top-plate marking at panel (i, j) whose region of direction k ends at panel (a, c).
  void mark(int i, int j, int z, int k, int a, int c) {
    const kobu_test::cell p = kobu_test::panel(i, j, z), f = kobu_test::panel(a, c, z);
    b.cell(p.x, p.y, p.z).flags |= PANEL_TOP_PLATE;
    sseg_rec s{};
    (k == 0 ? s.top2_x : s.top1_x) = static_cast<int16_t>(f.x);
    (k == 0 ? s.top2_y : s.top1_y) = static_cast<int16_t>(f.y);
    sseg.emplace_back(b.cell(p.x, p.y, p.z).index, s);
  }
  void common_files() {
    std::vector<wkai_rec> kai(3);
    std::memcpy(kai[0].beam_level, "RFL", 4);
    std::memcpy(kai[1].beam_level, "1FL", 4);
    kai[1].height = 3000;
    kai[2].height = base_row_height;
    Building::put(WF_WKAI, kai);
    std::vector<wspn_rec> sx(3), sy(3);
    for (int i = 0; i < 3; ++i) {
      std::snprintf(sx[static_cast<size_t>(i)].name, 8, "X%d", i + 1);
      std::snprintf(sy[static_cast<size_t>(i)].name, 8, "Y%d", i + 1);
    }
    Building::put(WF_WSPX, sx);
    Building::put(WF_WSPY, sy);
    Building::put1(WF_WKHAN, han);
    Building::put(WF_KW_NEZI, nezi);
  }
  // The building of the top-plate tests: the whole building marked from its lowest and from
  // its highest panel (one X region), from the other two corners (a Y region), and a region on
  // the roof level; top plates of 38 x 89 with Ft ft_x along X and 1 along Y.
  void plate_regions(float ft_x) {
    outer_walls(0);  // level 1 (the roof) has no walls: no outline, no loads
    mark(0, 0, 0, 0, 1, 1);
    mark(1, 1, 0, 0, 0, 0);
    mark(0, 1, 0, 1, 1, 0);
    mark(0, 0, 1, 0, 1, 1);
    // Storey forces 50 (X) and 40 (Y) kN, wind forces 20 and 30 kN on level 0.
    std::vector<kw_jis_rec> jis(2);
    jis[0].si = 50, jis[0].qi = 60, jis[1].si = 40, jis[1].qi = 48;
    Building::put(WF_KW_JIS, jis);
    std::vector<kw_wind2_rec> w2(2);
    w2[1].force[0] = 20, w2[1].force[1] = 30;
    Building::put(WF_KW_WIND2, w2);
    // Top plates of level 0 (KI_WL row 1): 38 x 89, Ft 12 along X, Ft 1 along Y.
    std::vector<ki_wl_rec> kw(2);
    kw[1].plate_size[0] = kw[1].plate_size[1] = 1;
    kw[1].plate_grade[0] = 1, kw[1].plate_grade[1] = 2;
    Building::put(WF_KI_WL, kw);
    wk_sunpo_rec su{};
    su.b = 38, su.d = 89;
    Building::put(WF_WK_SUNPO, std::vector<wk_sunpo_rec>{su});
    wk_kyodo_rec k1{}, k2{};
    k1.fc = 18, k1.ft = ft_x, k1.e = 9.6f, k2.ft = 1;
    Building::put(110, std::vector<wk_kyodo_rec>{k1, k2});
  }
  // The step under test, with seam (when given) bound to the allocation seam for it alone.
  int run(void* (*seam)(size_t) = nullptr) {
    save(b);
    for (const auto& [i, w] : wseg) EXPECT_EQ(calc_write(WF_WSEG, i, 1, &w), 0);
    for (const auto& [i, w] : wseg2) EXPECT_EQ(calc_write(WF_WSEG2, i, 1, &w), 0);
    for (const auto& [i, s] : sseg) EXPECT_EQ(calc_write(WF_SSEG, i, 1, &s), 0);
    common_files();
    wfc_closeall();
    EXPECT_EQ(calc_model_load(), 0) << runlog();
    EXPECT_EQ(stor_load(0), 0) << runlog();
    EXPECT_EQ(elms_load(), 0) << runlog();
    warn_stage_clear(99);
    seam_alloc_bind(seam);
    const int r = tsunagi_yuka_check();
    seam_alloc_bind(nullptr);
    return r;
  }
};

TEST_F(Floors, TopPlateRegionsAsSimpleBeams) {
  plate_regions(12);
  ASSERT_EQ(run(), 0) << runlog();
  const auto r = read<kw_sd2x4_rec>("KW_SD2X4");
  ASSERT_EQ(r.size(), 2u);
  const kw_sd2x4_rec& x = r[0];
  EXPECT_EQ(x.dir, 0);
  EXPECT_STREQ(x.storey, "1FL");
  EXPECT_STREQ(x.line_lo_x, "X1");
  EXPECT_STREQ(x.line_hi_x, "X3");
  EXPECT_STREQ(x.line_lo_y, "Y1");
  EXPECT_STREQ(x.line_hi_y, "Y3");
  EXPECT_EQ(x.corner[3], 10000);
  EXPECT_EQ(x.corner[4], 8000);
  EXPECT_DOUBLE_EQ(x.len[0], 10.0);
  EXPECT_DOUBLE_EQ(x.len[1], 8.0);
  // Seismic X: q = 50 / 8 = 6.25 kN/m over 8 m, M = q L^2 / 8 = 50, chord = 50 / 10.
  EXPECT_DOUBLE_EQ(x.q_seismic[0], 6.25);
  EXPECT_DOUBLE_EQ(x.m_seismic[0], 50.0);
  EXPECT_DOUBLE_EQ(x.chord_seismic[0], 5.0);
  // Wind X: 20 / 8 over 8 m, M = 20, chord 2; seismic Y: 40 / 10 over 10 m, M = 50, chord
  // 50 / 8; wind Y: 3 over 10 m, M = 37.5, chord 4.6875.
  EXPECT_DOUBLE_EQ(x.chord_wind[0], 2.0);
  EXPECT_DOUBLE_EQ(x.chord_seismic[1], 6.25);
  EXPECT_DOUBLE_EQ(x.chord_wind[1], 4.6875);
  EXPECT_DOUBLE_EQ(x.qi[0], 60.0);
  EXPECT_DOUBLE_EQ(x.wind[1], 30.0);
  EXPECT_NEAR(x.x_area, 33.82, 1e-12);
  EXPECT_NEAR(x.x_ta, 27.056, 1e-9);
  EXPECT_NEAR(x.x_ca, 2.0 / 3 * 18 * 100 * 33.82 / 1000, 1e-9);
  EXPECT_DOUBLE_EQ(x.x_e, 9600.0 * 9.6f / 9.6);
  EXPECT_DOUBLE_EQ(x.x_k[1], 1.0);
  EXPECT_NEAR(x.y_ta, 2.0 / 3 * 100 * 33.82 / 1000, 1e-5);
  EXPECT_EQ(r[1].dir, 1);
  for (const auto& rec : r) {
    EXPECT_TRUE(all_finite(&rec, 120, 360, true));
    EXPECT_TRUE(all_finite(&rec, 360, 408, false));
  }
  // The X region holds (5 and 2 below 27.056); the Y region fails twice on its own plate.
  EXPECT_EQ(warn_get(46), 0.0f);
  EXPECT_EQ(warn_get(47), 2.0f);
}

// One panel marked for both directions (its far corner itself, both kinds): a region of each
// direction, each judged in its own, not one X region that drops the Y check.
TEST_F(Floors, OnePanelMarkedForBothDirectionsGivesARecordOfEach) {
  plate_regions(12);
  sseg.clear();
  for (int z = 0; z < b.nz; ++z)
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i) {
        const kobu_test::cell p = kobu_test::panel(i, j, z);
        b.cell(p.x, p.y, p.z).flags &= ~PANEL_TOP_PLATE;
      }
  const kobu_test::cell p = kobu_test::panel(0, 0, 0);
  b.cell(p.x, p.y, p.z).flags |= PANEL_TOP_PLATE;
  sseg_rec s{};
  s.top2_x = s.top1_x = static_cast<int16_t>(p.x);
  s.top2_y = s.top1_y = static_cast<int16_t>(p.y);
  sseg.emplace_back(b.cell(p.x, p.y, p.z).index, s);
  ASSERT_EQ(run(), 0) << runlog();
  const auto r = read<kw_sd2x4_rec>("KW_SD2X4");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].dir, 0);
  EXPECT_EQ(r[1].dir, 1);
  for (const auto& rec : r) {
    EXPECT_DOUBLE_EQ(rec.len[0], 5.0);
    EXPECT_DOUBLE_EQ(rec.len[1], 4.0);
  }
  // Seismic Y over the panel: q = 40 / 10 kN/m over 5 m, M = 12.5, chord 12.5 / 4.
  EXPECT_DOUBLE_EQ(r[1].chord_seismic[1], 12.5 / 4);
}

// The X region's seismic chord force of 5 kN against the plate's 2/3 Ft x 100 x 33.82 / 1000
// kN: a plate of that force or less fails (once), one just stronger holds.
class FloorsPlate : public Floors, public ::testing::WithParamInterface<double> {};

TEST_P(FloorsPlate, TopPlateChordAtItsAllowable) {
  const double f = GetParam(), ft = 5.0 / (2.0 / 3 * 100 * 33.82 / 1000);
  plate_regions(static_cast<float>(ft * f));
  ASSERT_EQ(run(), 0) << runlog();
  EXPECT_NEAR(read<kw_sd2x4_rec>("KW_SD2X4")[0].x_ta, 5.0 * f, 1e-5);
  EXPECT_EQ(warn_get(46), f < 1 ? 1.0f : 0.0f) << f;
}
INSTANTIATE_TEST_SUITE_P(JustUnderAndOver, FloorsPlate, ::testing::Values(0.999, 1.001));

TEST_F(Floors, LowStoreyTakesTheNextWindRowAndIsAnnounced) {
  outer_walls(0);
  mark(0, 0, 0, 0, 1, 1);
  base_row_height = 400;
  std::vector<kw_wind2_rec> w2(3);
  w2[1].force[0] = 20, w2[2].force[0] = 44;
  Building::put(WF_KW_WIND2, w2);
  ASSERT_EQ(run(), 0);
  const auto r = read<kw_sd2x4_rec>("KW_SD2X4");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_DOUBLE_EQ(r[0].wind[0], 44.0);
  EXPECT_DOUBLE_EQ(r[0].chord_wind[0], 44.0 / 8 * 8 * 8 / 8 / 10);
  EXPECT_TRUE(logged("SLBDAN  WKAI[ 2 ], 階高[  400]"));
}

TEST_F(Floors, LevelWithoutWallsWritesNoRecord) {
  mark(0, 0, 0, 0, 1, 1);
  std::vector<kw_jis_rec> jis(2);
  jis[0].si = 50;
  Building::put(WF_KW_JIS, jis);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(wfc_rcnt(WF_KW_SD2X4), 0);
  EXPECT_EQ(warn_get(46), 0.0f);
}

TEST_F(Floors, TablesThatCannotBeHadStopTheStepWithoutRecords) {
  outer_walls(0);
  mark(0, 0, 0, 0, 1, 1);
  for (int k : {0, 1, 2, 3}) {
    SCOPED_TRACE(k);
    g_fail_at = k;
    anchor_reset();
    EXPECT_EQ(run(failing_alloc), -1);
    EXPECT_EQ(g_fail_at, -1);
    EXPECT_EQ(wfc_rcnt(WF_KW_SD2X4), 0);
    EXPECT_NE(runlog().find("malloc error"), std::string::npos);
  }
}

class Subfloor : public Floors {
 protected:
  // Line shares of the storey: X lines Y1 10 kN (wind 25) and Y2 8 kN; boards 910 x 1820
  // nailed at 150 with 500 N per nail on both levels.
  void SetUp() override {
    Floors::SetUp();
    nezi[0].share = 10, nezi[0].w_share = 25;
    nezi[1].share = 8;
    std::vector<so_gs_rec> gs(2);
    for (auto& g : gs) g.floor_nail = 1, g.nail_pitch = 0, g.board[0] = 910, g.board[1] = 1820;
    Building::put(WF_SO_GS, gs);
    wk_kgtai_rec n = kobu_test::named_record<wk_kgtai_rec>("CN50");
    n.shear = 500;
    Building::put(WF_WK_KGTAI, std::vector<wk_kgtai_rec>{n});
    glist_rec g{};
    g.sill = 1;
    Building::put(WF_GLIST, std::vector<glist_rec>{g});
    // Line Y1 on level 0: two foundation-beam elements of 5 m, one beside a sheathed panel.
    for (int i = 0; i < 2; ++i) {
      const kobu_test::cell c = kobu_test::x_edge(i, 0, 0);
      elm_rec& e = b.element(c.x, c.y, c.z);
      e.N = 1;
      e.atm[0].P = ATM_WALL_COLUMN | ATM_FOUNDATION;
      e.PT[1].u = 5000;
      wseg_rec w{};
      w.slot[WS_BEAM] = 1;
      wseg.emplace_back(b.cell(c.x, c.y, c.z).index, w);
    }
    b.cell(2, 2, 0).flags |= PANEL_SHEATHING;
    // Line Y2 on level 0: its length given (4 m) with a reduction of 50 %; the roof's X
    // lines are given 6 m.
    given(kobu_test::x_edge(0, 1, 0), 4000, 50);
    given(kobu_test::x_edge(0, 0, 1), 6000, 0.01f);  // 0.01 % counts as none
    given(kobu_test::x_edge(0, 1, 1), 6000, 0);
    // Outer walls on the roof level along Y1 and Y2.
    for (int j : {0, 1}) {
      const kobu_test::cell c = kobu_test::x_edge(1, j, 1);
      wseg_rec w{};
      w.outer = 1;
      wseg.emplace_back(b.cell(c.x, c.y, c.z).index, w);
    }
  }
  void given(kobu_test::cell c, int32_t len, float rate) {
    wseg2_rec w{};
    w.line_length = len;
    w.reduction = rate;
    wseg2.emplace_back(b.cell(c.x, c.y, c.z).index, w);
  }
};

TEST_F(Subfloor, TransfersPerLineAndTheRoofRule) {
  ASSERT_EQ(run(), 0) << runlog();
  const auto r = read<kw_spn2x4_rec>("KW_SPN2X4");
  ASSERT_EQ(r.size(), 4u);
  const double qa = 3846.1538461538;  // ceil(910 / 150) = 7 nails over 0.91 m x 500 N
  // The roof first: below = half of the storey's total 18 kN on each outer line, over 6 m.
  for (int k : {0, 1}) {
    SCOPED_TRACE(k);
    EXPECT_STREQ(r[k].storey, "RFL");
    EXPECT_FLOAT_EQ(r[k].seismic[0], 0.0f);
    EXPECT_FLOAT_EQ(r[k].seismic[1], 9000.0f);
    EXPECT_FLOAT_EQ(r[k].seismic[2], 9000.0f);
    EXPECT_FLOAT_EQ(r[k].seismic[3], 1500.0f);
    EXPECT_FLOAT_EQ(r[k].wind[3], 12500.0f / 6);
    EXPECT_FLOAT_EQ(r[k].length, 6.0f);
    EXPECT_EQ(r[k].length_given, 1);
    EXPECT_EQ(r[k].reduction_given, 0);
    EXPECT_EQ(r[k].ng_seismic, 0);
  }
  EXPECT_STREQ(r[0].line, "Y1");
  EXPECT_STREQ(r[1].line, "Y2");
  EXPECT_EQ(r[0].max_seismic, 1);  // equal transfers: the first line stands
  EXPECT_EQ(r[1].max_seismic, 0);
  // Level 0: Y1 sheathed over one 5 m element: 10 kN / 5 m; wind 25 kN / 5 m is NG.
  const kw_spn2x4_rec& y1 = r[2];
  EXPECT_STREQ(y1.storey, "1FL");
  EXPECT_STREQ(y1.nail, "CN50");
  EXPECT_FLOAT_EQ(y1.length, 5.0f);
  EXPECT_FLOAT_EQ(y1.seismic[0], 10000.0f);
  EXPECT_FLOAT_EQ(y1.seismic[1], 0.0f);
  EXPECT_FLOAT_EQ(y1.seismic[3], 2000.0f);
  EXPECT_FLOAT_EQ(y1.wind[3], 5000.0f);
  EXPECT_EQ(y1.ng_seismic, 0);
  EXPECT_EQ(y1.ng_wind, 1);
  EXPECT_EQ(y1.pitch, 150);
  EXPECT_EQ(y1.board, 910);
  EXPECT_EQ(y1.nails, 7);
  EXPECT_EQ(y1.kgtai, 1);
  EXPECT_NEAR(y1.qa, qa, 1e-3);
  EXPECT_FLOAT_EQ(y1.q1, 500.0f);
  EXPECT_EQ(y1.max_seismic, 1);
  EXPECT_EQ(y1.max_wind, 1);
  // Y2: 8 kN halved by the reduction over the given 4 m.
  const kw_spn2x4_rec& y2 = r[3];
  EXPECT_FLOAT_EQ(y2.seismic[2], 4000.0f);
  EXPECT_FLOAT_EQ(y2.seismic[3], 1000.0f);
  EXPECT_FLOAT_EQ(y2.r, 0.5f);
  EXPECT_EQ(y2.length_given, 1);
  EXPECT_EQ(y2.reduction_given, 1);
  EXPECT_EQ(y2.max_seismic, 0);
  EXPECT_EQ(warn_get(46), 1.0f);
  EXPECT_EQ(warn_get(47), 0.0f);
}

// Line Y1's seismic transfer over its 5 m against the board's qa = 3846.15 N/m: just under it
// the line holds, just over it the line is NG and the storey's warning counts it; the wind
// share is kept small so that it passes.
class SubfloorAt : public Subfloor, public ::testing::WithParamInterface<double> {};

TEST_P(SubfloorAt, SeismicTransferAtTheBoardsAllowable) {
  const double f = GetParam(), qa = 7 / 0.91 * 500;
  nezi[0].share = static_cast<float>(qa * 5 / 1000 * f), nezi[0].w_share = 1;
  ASSERT_EQ(run(), 0) << runlog();
  const kw_spn2x4_rec y1 = read<kw_spn2x4_rec>("KW_SPN2X4")[2];
  EXPECT_NEAR(y1.seismic[3], qa * f, 1e-2);
  EXPECT_EQ(y1.ng_seismic, f > 1 ? 1 : 0) << f;
  EXPECT_EQ(y1.ng_wind, 0);
  EXPECT_EQ(warn_get(46), f > 1 ? 1.0f : 0.0f) << f;
}
INSTANTIATE_TEST_SUITE_P(JustUnderAndOver, SubfloorAt, ::testing::Values(0.999, 1.001));

TEST_F(Subfloor, OptionTwoTakesTheTopStoreysSharesAsTheyAre) {
  han.dims = 2;
  ASSERT_EQ(run(), 0) << runlog();
  const auto r = read<kw_spn2x4_rec>("KW_SPN2X4");
  ASSERT_EQ(r.size(), 4u);
  EXPECT_FLOAT_EQ(r[0].seismic[1], 10000.0f);
  EXPECT_FLOAT_EQ(r[1].seismic[1], 8000.0f);
}

TEST_F(Subfloor, BoardsWithoutLengthGiveQaZeroAndCountOnlyPositiveShears) {
  std::vector<so_gs_rec> gs(2);
  for (auto& g : gs) g.floor_nail = 1, g.board[0] = 910, g.board[1] = 1820;
  gs[1].board[0] = 0;  // level 0 (row 1): no board length along X
  Building::put(WF_SO_GS, gs);
  ASSERT_EQ(run(), 0) << runlog();
  const auto r = read<kw_spn2x4_rec>("KW_SPN2X4");
  ASSERT_EQ(r.size(), 4u);
  for (int k : {2, 3}) {
    EXPECT_EQ(r[k].qa, 0.0f);
    EXPECT_EQ(r[k].nails, 0);
    EXPECT_EQ(r[k].ng_seismic, 1);
    EXPECT_EQ(r[k].ng_wind, 1);  // Y2: wind 0 against qa 0 is marked, not counted
  }
  EXPECT_EQ(r[3].wind[3], 0.0f);
  EXPECT_EQ(warn_get(46), 3.0f);  // Y1 twice, Y2 once
  EXPECT_NE(runlog().find("no board length"), std::string::npos);
}

TEST_F(Subfloor, MissingLineRecordStopsTheCheck) {
  nezi.resize(3);
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(wfc_rcnt(WF_KW_SPN2X4), 0);
  EXPECT_NE(runlog().find("<<< Error >>> WFC_READ( F_KW_NEZI, REC[  3] )"), std::string::npos);
}

}  // namespace
