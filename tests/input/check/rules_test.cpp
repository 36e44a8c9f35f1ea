// The rules of the check steps on small buildings: list references by level, floor regions
// and their polygon limit, concrete numbers, beam-check limits, special loads and setbacks.
#include <cmath>

#include "common/recfile/records/project.h"
#include "common/recfile/records/sqar.h"
#include "common/recfile/records/storey.h"
#include "tests/input/check/check_fixture.h"

namespace {

using namespace kobu_test;

TEST_F(Check, AMissingWallEntryCountsFromTheFirstStoreyUp) {
  building b;
  b.masters = true;
  b.beam(x_edge(0, 0, 0), 1).wall(x_edge(0, 0, 0), 399).wall(x_edge(0, 1, 1), 399);
  glist_rec g = named_record<glist_rec>("FG");
  g.kind = 2;
  b.list(WF_GLIST, g);
  load(b);
  data_check(0);
  // Level 0 is passed over; the wall of level 1 has no support either (light).
  EXPECT_EQ(codes(), (std::vector<int>{1, 60}));
  EXPECT_EQ(findings()[0].storey, 1);
}

TEST_F(Check, AnOpenSideGivesOneFindingPerOpenEdge) {
  building b = two_storeys();
  load(b);
  for (int i = 0; i < 3; ++i) at(x_edge(i, 2, 2)).flags &= ~EDGE_WALL;
  EXPECT_EQ(data_check(0), 3);
  EXPECT_EQ(codes(), (std::vector<int>{61, 61, 61}));
  for (const chkrsl_rec& r : findings()) EXPECT_STREQ(r.place, sj("RF階,X方向1,Y方向1"));
}

TEST_F(Check, APolygonOfMoreThan128PointsIsReportedNotOverrun) {
  // 33 + 31 panels around: 1 + 2 x 64 = 129 corner points.
  building b;
  b.masters = true;
  b.xspans.assign(33, 910);
  b.yspans.assign(31, 910);
  for (int i = 0; i < 33; ++i) b.wall(x_edge(i, 0, 1)).wall(x_edge(i, 31, 1));
  for (int j = 0; j < 31; ++j) b.wall(y_edge(0, j, 1)).wall(y_edge(33, j, 1));
  for (int i = 0; i < 33; ++i) b.beam(x_edge(i, 0, 0)).beam(x_edge(i, 31, 0));
  for (int j = 0; j < 31; ++j) b.beam(y_edge(0, j, 0)).beam(y_edge(33, j, 0));
  b.floor(panel(0, 0, 1), panel(32, 30, 1), 1);
  glist_rec g = named_record<glist_rec>("FG");
  g.kind = 2;
  b.list(WF_GLIST, g);
  load(b);
  EXPECT_EQ(data_check(0), 1);
  EXPECT_EQ(codes(), (std::vector<int>{63}));
  // One hidden boundary edge: exactly 128 points, accepted.
  at(x_edge(5, 0, 1)).flags |= CELL_HIDDEN;
  EXPECT_EQ(data_check(0), 0);
  EXPECT_EQ(codes(), (std::vector<int>{0}));
}

TEST_F(Check, ConcreteNumbersOutsideTheMasterAreMissing) {
  load(two_storeys());
  ki_wl_rec k{};
  for (int16_t m : {1, 0, -3, 999}) {
    k.wall_conc = m;
    wfc_writ(WF_KI_WL, wfc_rcnt(WF_KI_WL), 1, &k);
  }
  so_gs_rec s{};
  s.beam_conc = 1;
  s.slab_conc = 0;
  wfc_writ(WF_SO_GS, 0, 1, &s);
  EXPECT_EQ(data_check(0), 4);
  EXPECT_EQ(codes(), (std::vector<int>{31, 31, 31, 32}));
  EXPECT_EQ(findings()[2].count, 999);
  EXPECT_EQ(findings()[2].flag, CHECK_NUM_MCONC);
}

TEST_F(Check, BeamCheckLimitAndStoreyCounts) {
  load(two_storeys());
  ghan_rec g{};
  ASSERT_EQ(wfc_read(WF_GHAN, 0, 1, &g, sizeof g) >= 0, true);
  g.pw_max[0] = g.pw_max[1] = 1.2f;
  wfc_writ(WF_GHAN, 0, 1, &g);
  EXPECT_EQ(data_check(0), 0);
  EXPECT_EQ(codes(), (std::vector<int>{0}));
  g.pw_max[1] = 1.21f;
  wfc_writ(WF_GHAN, 0, 1, &g);
  webase_rec base{};
  wfc_read(WF_WEBASE, 0, 1, &base, sizeof base);
  base.storeys = 3;
  wfc_writ(WF_WEBASE, 0, 1, &base);
  EXPECT_EQ(data_check(0), 0) << "both are light";
  EXPECT_EQ(codes(), (std::vector<int>{37, 56}));
  EXPECT_EQ(warn().flag[0], 1);
}

TEST_F(Check, SpecialLoadsNeedAWallOrBeamAndTheirRunStopsAtTheLatticeEdge) {
  load(two_storeys());
  // Load 0 on an inner edge without a member: code 80, its run is not looked at.
  idseg_rec& free_edge = at(x_edge(1, 1, 2));
  free_edge.flags |= EDGE_LOAD0;
  g_model.wseg[free_edge.index].slot[WS_LOAD0] = 1 | (5 << 16);
  // Load 1 on a wall of the first line running 65535 edges: the next wall carries it, the
  // one after is gone (code 71 there), and the walk ends at the lattice's edge.
  idseg_rec& wall = at(x_edge(0, 0, 2));
  wall.flags |= EDGE_LOAD1;
  g_model.wseg[wall.index].slot[WS_LOAD0 + 1] = static_cast<int32_t>(1u | (65535u << 16));
  at(x_edge(2, 0, 2)).flags &= ~EDGE_WALL;
  tlist_rec t = named_record<tlist_rec>("T");
  wfc_writ(WF_TLIST, 0, 1, &t);
  EXPECT_EQ(data_check(0), 1);  // the open floor edge
  EXPECT_EQ(codes(), (std::vector<int>{61, 71, 80}));
  EXPECT_STREQ(findings()[1].place, sj("RF階,X方向Y1通り,3番目"));
}

// A storey that takes wind with every wind-receiving area 0 while the design wind speed is
// set is a light finding of its own, placed by the storey's name; an area in one direction,
// a storey of 500 mm or less (it takes no wind) or no design wind speed gives none.
TEST_F(Check, AStoreyWithoutAnyWindAreaIsReportedByItsName) {
  struct {
    const char* what;
    int16_t v0;
    float area_2f;      // record 0 (2F), X upper half; record 1 (1F) stays empty
    int32_t height_1f;  // mm
    std::vector<int> codes;
  } cases[] = {
      {"both storeys without area", 34, 0, 2700, {58, 58}},
      {"2F has an area in X", 34, 2.5f, 2700, {58}},
      {"1F of 500 mm takes no wind", 34, 2.5f, 500, {0}},
      {"1F of 501 mm does", 34, 2.5f, 501, {58}},
      {"no design wind speed", 0, 0, 2700, {0}},
  };
  load(two_storeys(), false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    jis_k_rec j{};
    ASSERT_GE(wfc_read(WF_JIS_K, 0, 1, &j, sizeof j), 0);
    j.v0 = c.v0;
    wfc_writ(WF_JIS_K, 0, 1, &j);
    wkai_rec k{};
    ASSERT_GE(wfc_read(WF_WKAI, 2, 1, &k, sizeof k), 0);
    k.height = c.height_1f;
    wfc_writ(WF_WKAI, 2, 1, &k);
    // Only the record of 2F exists: 1F reads as zeros.
    wfc_clear(WF_WIND);
    wind_rec w{};
    w.area_lower[0] = c.area_2f;
    wfc_writ(WF_WIND, 0, 1, &w);
    EXPECT_EQ(data_check(0), 0) << "light";
    EXPECT_EQ(codes(), c.codes);
    const auto f = findings();
    if (c.codes[0] == 58) {
      const chkrsl_rec& last = f.back();
      EXPECT_STREQ(last.place, sj("1F階"));
      EXPECT_EQ(last.count, 2);
      EXPECT_EQ(last.severity, CHECK_LIGHT);
      EXPECT_STREQ(last.category, sj("入力データ"));
    }
    if (c.codes.size() == 2) {
      EXPECT_STREQ(f[0].place, sj("2F階"));
      ASSERT_EQ(check_txt_write(), 0);
      EXPECT_NE(report().find(sj("受風面積がすべてゼロの階がある")), std::string::npos);
    }
  }
}

// Foundation-beam data on the piece of a foundation beam under a wall that also carries a
// foundation list entry: the next model generation would make the piece a girder and drop
// the entry, so the check stops the calculation with a heavy finding at the edge, numbered by
// the foundation-beam data. Either placement alone, or both on a piece that is no wall of a
// foundation beam, gives none.
TEST_F(Check, FoundationBeamDataOverAFootingOfAWallPieceIsHeavy) {
  struct {
    const char* what;
    uint8_t kind;
    int16_t kslist, kmm;
    bool found;
  } cases[] = {
      {"both on a wall piece of the foundation beam", SQAR_WALL_COLUMN | SQAR_FOUNDATION, 3, 2, true},
      {"foundation-beam data alone: a girder as meant", SQAR_WALL_COLUMN | SQAR_FOUNDATION, 0, 2, false},
      {"foundation list entry alone", SQAR_WALL_COLUMN | SQAR_FOUNDATION, 3, 0, false},
      {"a gap piece, a girder already", SQAR_OTHER | SQAR_FOUNDATION, 3, 2, false},
      {"a wall of a storey", SQAR_WALL_COLUMN, 3, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const building b = two_storeys();
    // The element of the second foundation beam along Y1: a gap piece, then the piece under
    // the wall as item 1.
    const cell e = x_edge(1, 0, 0);
    sqar_rec r{};
    r.count = 2;
    for (uint8_t m = 0; m < 2; ++m) {
      sqar_item& it = r.item[m];
      it.x = static_cast<uint8_t>(e.x), it.y = static_cast<uint8_t>(e.y), it.z = 0, it.m = m;
      it.kind = SQAR_OTHER | SQAR_FOUNDATION;
    }
    r.item[1].kind = c.kind;
    r.item[1].f78 = c.kslist;
    r.item[1].f86 = c.kmm;
    load(b);
    wfc_clear(WF_WL_SQAR);  // the placement file the model generation wrote, with these items
    ASSERT_GE(wfc_writ(WF_WL_SQAR, 0, 1, &r), 0);
    EXPECT_EQ(data_check(0), c.found ? 1 : 0);
    if (!c.found) {
      EXPECT_EQ(codes(), std::vector<int>{0});
      continue;
    }
    ASSERT_EQ(codes(), std::vector<int>{77});
    const chkrsl_rec f = findings()[0];
    EXPECT_EQ(f.severity, CHECK_HEAVY);
    EXPECT_EQ(f.count, 2);  // the foundation-beam data entry
    EXPECT_EQ(f.flag, CHECK_NUM_GROUND_BEAM);
    EXPECT_STREQ(f.category, sj("重なり"));
    EXPECT_STREQ(f.place, sj("1F階,X方向Y1通り,2番目"));
    ASSERT_EQ(check_txt_write(), 0);
    EXPECT_NE(report().find(sj("壁下の基礎梁に地中梁データを配置すると大梁になり基礎荷重集中リストが外れる")), std::string::npos);
  }
}

TEST_F(Check, SetbacksCountFromOneDegreeAndWarnAboveFifteen) {
  struct {
    int dx;
    int code;  // 0 none
  } cases[] = {{42, 0}, {48, 40}, {723, 40}, {749, 38}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    load(building{});
    const kobu_test::cell n = node(0, 0, 1);
    g_model.pseg[at(n).index].x += c.dx;
    data_check(0);
    const double angle = std::atan2(double(c.dx), 2700.0) * 57.29577951308232;
    const auto f = findings();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].code, c.code);
    if (c.code) {
      EXPECT_FLOAT_EQ(f[0].value, static_cast<float>(angle));
      EXPECT_EQ(f[0].flag, CHECK_NUM_ANGLE);
      EXPECT_EQ(f[0].storey, 0);
    }
    EXPECT_EQ(warn().flag[4], c.code == 38 ? 1 : 0);
    if (c.code == 38) {
      EXPECT_FLOAT_EQ(warn().value[4], static_cast<float>(angle));
    }
    model_free();
  }
}

}  // namespace

namespace {

using namespace kobu_test;

TEST_F(Check, ABearingWallWithoutMultiplierIsLightAndPlacedOneLevelLower) {
  building b = two_storeys();
  wlist_rec w = named_record<wlist_rec>("W0");
  w.kind = 1;
  w.multiplier = 0;
  b.list(WF_WLIST, w);
  load(b);
  const int32_t entry = wfc_rcnt(WF_WLIST);  // the record just added, 1-based
  g_model.wseg[at(y_edge(0, 0, 2)).index].slot[WS_WALL] = entry;
  EXPECT_EQ(data_check(0), 0);
  ASSERT_EQ(codes(), (std::vector<int>{2}));
  EXPECT_EQ(findings()[0].storey, 1);
  EXPECT_EQ(findings()[0].severity, CHECK_LIGHT);
  EXPECT_EQ(findings()[0].count, entry);
  // Walls checked by member selection: no multiplier needed.
  wkhan_rec h{};
  ASSERT_GE(wfc_read(WF_WKHAN, 0, 1, &h, sizeof h), 0);
  h.method = 1;
  wfc_writ(WF_WKHAN, 0, 1, &h);
  data_check(0);
  EXPECT_EQ(codes(), (std::vector<int>{0}));
}

TEST_F(Check, OnlyTimberBearingWallsNeedAMultiplier) {
  // The limit is 0.01; a concrete wall (a concrete thickness given) has no multiplier at all.
  const struct {
    float multiplier, conc_thick;
    bool finding;
  } cases[] = {{0.0f, 0.0f, true}, {0.0099f, 0.0f, true}, {0.01f, 0.0f, false}, {0.0f, 180.0f, false}};
  for (const auto& c : cases) {
    building b = two_storeys();
    wlist_rec w = named_record<wlist_rec>("W0");
    w.kind = 1;
    w.multiplier = c.multiplier;
    w.conc_thick = c.conc_thick;
    b.list(WF_WLIST, w);
    load(b);
    g_model.wseg[at(y_edge(0, 0, 2)).index].slot[WS_WALL] = wfc_rcnt(WF_WLIST);
    EXPECT_EQ(data_check(0), 0);
    EXPECT_EQ(codes(), c.finding ? std::vector<int>{2} : std::vector<int>{0})
        << c.multiplier << " " << c.conc_thick;
    model_free();
  }
}

}  // namespace
