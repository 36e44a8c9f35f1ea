// The seismic weights of frame lines and the seismic force per storey on small hand-made
// buildings: hand sums of the column loads, the standard's shear distribution computed by
// hand for a three-storey building, the coefficients of the rows below ground, and damaged
// input that must stop the stage without a record.
#include <cmath>
#include <cstring>

#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/wallqty.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/seismic.h"
#include "engine/lateral/bind.h"
#include "engine/lateral/lateral.h"
#include "engine/lateral/stiffness.h"
#include "engine/lateral/storey_index.h"
#include "engine/lateral/wallframe.h"
#include "tests/engine/control/engine_test.h"

namespace {

class Lateral : public EngineTest {
 protected:
  void TearDown() override {
    lateral_module_reset();
    EngineTest::TearDown();
  }
  // The storey table of levels 0 ... nz - 1: level 0 the base row (storey 0, kind 0), the
  // others one storey each of the given kinds and heights (mm), from the lowest.
  static void storeys(Building& b, const std::vector<int16_t>& kinds, const std::vector<int32_t>& h) {
    const int nz = b.nz;
    b.wekst.assign(static_cast<size_t>(nz + 1), wekst_rec{});
    for (int i = 0; i < nz; ++i) {
      wekst_rec& w = b.wekst[static_cast<size_t>(nz - 1 - i)];
      w.group_index = static_cast<int16_t>(i);
      w.kind = kinds[static_cast<size_t>(i)];
      const std::string name = std::to_string(i) + "F";
      std::memcpy(b.wekst[static_cast<size_t>(nz - i)].storey, name.c_str(), name.size() + 1);
      // A basement level takes its own row's height, the others the row below theirs.
      if (w.kind == -1) w.height = h[static_cast<size_t>(i)];
      else if (w.kind > 0) b.wekst[static_cast<size_t>(nz - i)].height = h[static_cast<size_t>(i)];
    }
    b.drops.assign(b.wekst.size(), wkouzsn_rec{});
  }
  void tables() {
    ASSERT_EQ(stor_load(0), 0) << runlog();
    ASSERT_EQ(elms_load(), 0) << runlog();
  }
};

// ---- Stage 1 ---------------------------------------------------------------------------

class Sui : public Lateral {
 protected:
  Building b;
  std::vector<kw_kjc_rec> kjc;
  // A 1 x 1 building on two levels; a pier on the X edge of line Y1 at each level, the upper
  // one plain, the lower one with the foundation-beam bit.
  void SetUp() override {
    Lateral::SetUp();
    b.sx = 1, b.sy = 1, b.nz = 2;
    b.lay();
    storeys(b, {0, 1}, {0, 3000});
    kjc.assign(3, kw_kjc_rec{});
    for (int k = 0; k < 3; ++k) {
      kw_kjc_rec& r = kjc[static_cast<size_t>(k)];
      r.own_weight = 10.0f + k;
      r.B_D = 1.0f, r.B_D2 = 0.5f, r.S_J = 2.0f, r.YS_J = 0.25f, r.wall_down = 3.0f, r.E_K = 0.125f;
      r.N_K = r.N_JK = 40.0f + k, r.N_T = r.N_JT = 80.0f + k, r.above_own = 4.0f;
    }
    pier(2, 1, 1, 0, ATM_WALL_COLUMN | ATM_STRESS_WALL);
    pier(2, 1, 0, 1, ATM_WALL_COLUMN | ATM_FOUNDATION);
    // Left out of the seismic sums, but shared like every pier.
    pier(2, 3, 1, 2, ATM_WALL_COLUMN | ATM_WALL_ON_FLOOR);
    b.kicnt.count[KICNT_COLUMNS] = 3;
  }
  void pier(int x, int y, int z, int32_t frd, uint32_t p) {
    elm_rec& e = b.element(x, y, z);
    b.cell(x, y, z).flags |= EDGE_WALL;
    elm_atm& m = e.atm[e.N++];
    m.P = p;
    m.FRD = frd;
  }
  void save() {
    load(b);
    Building::put(WF_KW_KJC, kjc);
    wfc_closeall();
    tables();
  }
};

TEST_F(Sui, LineWeightsAreTheHandSumsOfThePierLoads) {
  save();
  ASSERT_EQ(horizontal_load_sum(), 0) << runlog();
  const auto sui = read<kw_sui_rec>("KW_SUI");
  const rcnt_rec& rc = g_model.rcnt;
  ASSERT_EQ(sui.size(), static_cast<size_t>((rc.nx + rc.ny) * rc.nz));
  // Every header is set, also where no pier stands.
  for (size_t i = 0; i < sui.size(); ++i) {
    const int line = static_cast<int>(i) / rc.nz;
    EXPECT_EQ(sui[i].kn, static_cast<int>(i) % rc.nz);
    EXPECT_EQ(sui[i].hk, line >= rc.ny ? 1 : 0);
    EXPECT_EQ(sui[i].tn, line >= rc.ny ? line - rc.ny : line);
    EXPECT_EQ(sui[i].zid, sui[i].kn);
  }
  // Line Y1 (t 0): level 1 has the plain pier (own weight 10), level 0 the foundation one (11).
  const kw_sui_rec& up = sui[static_cast<size_t>(touri_rec_index(0, 2, 1, 1))];
  const kw_sui_rec& lo = sui[static_cast<size_t>(touri_rec_index(0, 2, 1, 0))];
  EXPECT_FLOAT_EQ(up.s, 2.25f);
  EXPECT_FLOAT_EQ(up.g, 1.5f);
  EXPECT_FLOAT_EQ(up.t, 0.125f);
  EXPECT_FLOAT_EQ(up.w, 3.0f + 5.0f);
  EXPECT_FLOAT_EQ(up.wpr[0], 3.0f + 5.0f);
  EXPECT_FLOAT_EQ(up.wpr[1], 0.0f);
  EXPECT_FLOAT_EQ(up.tl, 2.25f + 1.5f + 0.125f + 8.0f);
  EXPECT_FLOAT_EQ(up.ntl, up.tl);
  EXPECT_FLOAT_EQ(lo.w, 3.0f + 11.0f + 5.0f);       // its own whole, half the pier above
  EXPECT_FLOAT_EQ(lo.wpr[0], 3.0f);
  EXPECT_FLOAT_EQ(lo.wpr[1], 11.0f + 5.0f);
  EXPECT_FLOAT_EQ(lo.ws, lo.w + lo.s);
  EXPECT_FLOAT_EQ(lo.ntl, lo.tl + up.tl);
  // The pier left out of the sums leaves line Y2 empty.
  const kw_sui_rec& y2 = sui[static_cast<size_t>(touri_rec_index(0, 2, 3, 1))];
  EXPECT_EQ(y2.tn, 1);
  EXPECT_FLOAT_EQ(y2.tl, 0.0f);
  EXPECT_FLOAT_EQ(y2.ntl, 0.0f);
}

TEST_F(Sui, SelfWeightSharesOfTheColumnLoads) {
  save();
  ASSERT_EQ(kjc_sui_adjust(), 0) << runlog();
  const auto k = read<kw_kjc_rec>("KW_KJC");
  ASSERT_EQ(k.size(), 3u);
  // Plain pier: share 5 plus half the carried 4; the second totals lose the share.
  EXPECT_FLOAT_EQ(k[0].own_weight, 7.0f);
  EXPECT_FLOAT_EQ(k[0].N_K, 40.0f - 10.0f + 7.0f);
  EXPECT_FLOAT_EQ(k[0].N_JK, 40.0f - 10.0f + 7.0f);
  EXPECT_FLOAT_EQ(k[0].N_T, 80.0f - 5.0f);
  EXPECT_FLOAT_EQ(k[0].N_JT, 80.0f - 5.0f);
  // Foundation-beam pier: keeps its whole weight, its second totals stay.
  EXPECT_FLOAT_EQ(k[1].own_weight, 11.0f + 2.0f);
  EXPECT_FLOAT_EQ(k[1].N_K, 41.0f - 11.0f + 13.0f);
  EXPECT_FLOAT_EQ(k[1].N_T, 81.0f);
  // A pier left out of the sums is shared all the same.
  EXPECT_FLOAT_EQ(k[2].own_weight, 6.0f + 2.0f);
}

TEST_F(Sui, DamagedColumnLoadsStopTheStageWithoutARecord) {
  struct Case {
    const char* what;
    int records;      // records of KW_KJC written
    bool nan;
  } cases[] = {{"short file", 2, false}, {"not a number", 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cerr_clear();
    std::vector<kw_kjc_rec> k(kjc.begin(), kjc.begin() + c.records);
    if (c.nan) k[0].S_J = std::nanf("");
    load(b);
    Building::put(WF_KW_KJC, k);
    wfc_closeall();
    tables();
    EXPECT_EQ(horizontal_load_sum(), -1);
    EXPECT_TRUE(read<kw_sui_rec>("KW_SUI").empty());
    EXPECT_NE(cerr().find(s("地震用荷重集計：入力データが不正です")), std::string::npos) << cerr();
    if (c.nan) {
      EXPECT_EQ(kjc_sui_adjust(), -1);
      EXPECT_TRUE(std::isnan(read<kw_kjc_rec>("KW_KJC")[0].S_J));  // left as it was
    }
    elms_free();
    calc_start_reset();
  }
}

// ---- Stage 2 ---------------------------------------------------------------------------

TEST(SeismicFormula, VibrationAndDistributionFactors) {
  EXPECT_DOUBLE_EQ(vibration_factor(0.27, 0.6), 1.0);
  EXPECT_NEAR(vibration_factor(0.6, 0.4), 0.95, 1e-12);
  EXPECT_NEAR(vibration_factor(0.8, 0.4), 0.8, 1e-12);          // third branch at 2 Tc
  EXPECT_NEAR(vibration_factor(0.8 - 1e-9, 0.4), 0.8, 1e-8);    // continuous there
  EXPECT_NEAR(vibration_factor(1.6, 0.4), 0.4, 1e-12);
  EXPECT_DOUBLE_EQ(distribution_factor(1.0, 0.5), 1.0);
  EXPECT_NEAR(basement_coefficient(0, 1, 1, 1), 0.1, 1e-12);
  EXPECT_NEAR(basement_coefficient(4, 1, 1, 1), 0.09, 1e-12);
  EXPECT_NEAR(basement_coefficient(30, 1, 1, 1.5), 0.075, 1e-12);  // counted up to 20 m
}

TEST(StoreyIndex, OneTestPerNumbering) {
  EXPECT_EQ(level_rec_top_first(4, 3), 0);    // KI_QI / KI_WL: the top level is record 0
  EXPECT_EQ(level_rec_top_first(4, 0), 3);
  EXPECT_EQ(wkai_row_of(1, 0), 2);            // WKAI: head row, then the penthouse row
  EXPECT_EQ(wkai_lowest_row(2, 1, 1), 4);     // the row before the base row
  EXPECT_EQ(storey_from_top(4, 1), 3);        // ALOD storey 1 is the top storey
  EXPECT_EQ(jis_rec_of(2, 1), 5);
}

class Jis : public Lateral {
 public:
  Building b;
  jis_k_rec jk{};
  std::vector<kw_sui_rec> sui;
  std::vector<wkai_rec> kai;
  std::vector<ki_qi_rec> kiqi;
  // Three storeys above the base row, weights 100, 120 and 130 kN from the top, H 9 m,
  // Z 1, Co 0.2, I 1, Tc 0.6.
  void SetUp() override {
    Lateral::SetUp();
    init();
  }
  void init() {
    b = Building{};
    jk = jis_k_rec{};
    sui.clear();
    b.sx = 1, b.sy = 1, b.nz = 4;
    b.lay();
    b.kibo.storeys = 3;
    storeys(b, {0, 1, 1, 1}, {0, 3000, 3000, 3000});
    jk.period_height = 9000;
    jk.z = 1.0f, jk.tc = 0.6f, jk.co[0] = jk.co[1] = 0.2f, jk.importance = 1.0f, jk.cph = 0.3f;
    jk.roughness = 2, jk.v0 = 34;
    const float w[4] = {0.0f, 130.0f, 120.0f, 100.0f};
    for (int16_t s = 1; s <= 3; ++s) {
      kw_sui_rec r{};
      r.zid = s;
      r.tl = w[s];
      r.wpr[0] = w[s];  // a continuity ratio of 0 leaves Win at 0
      sui.push_back(r);
    }
    kai.assign(5, wkai_rec{});
    kiqi.assign(4, ki_qi_rec{});
  }
  void save() {
    load(b);
    Building::put1(WF_JIS_K, jk);
    Building::put(WF_KW_SUI, sui);
    Building::put(WF_WKAI, kai);
    Building::put(WF_KI_QI, kiqi);
    wfc_closeall();
    tables();
  }
  kw_jis_rec at(const std::vector<kw_jis_rec>& v, int s, int d) { return v[static_cast<size_t>(jis_rec_of(s, d))]; }
};

TEST_F(Jis, ThreeStoreysByTheStandardsShearDistribution) {
  save();
  ASSERT_EQ(seismic_force(), 0) << runlog();
  const auto jt = read<kw_jist_rec>("KW_JIST");
  ASSERT_EQ(jt.size(), 1u);
  EXPECT_NEAR(jt[0].value[JIST_T], 0.27, 1e-6);
  EXPECT_FLOAT_EQ(jt[0].value[JIST_RT], 1.0f);
  EXPECT_FLOAT_EQ(jt[0].weight_sum, 350.0f);
  const auto v = read<kw_jis_rec>("KW_JIS");
  ASSERT_EQ(v.size(), 8u);
  const double ai[4] = {0, 1.00000, 1.18877, 1.47291}, ci[4] = {0, 0.20000, 0.23775, 0.29458},
               qi[4] = {0, 70.000, 52.306, 29.458};
  for (int d = 0; d < 2; ++d)
    for (int s = 1; s <= 3; ++s) {
      SCOPED_TRACE(s);
      const kw_jis_rec r = at(v, s, d);
      EXPECT_EQ(r.storey, s);
      EXPECT_EQ(r.kind, 1);
      EXPECT_NEAR(r.ai, ai[s], 1e-5 * ai[s]);
      EXPECT_NEAR(r.ci, ci[s], 2e-5 * ci[s]);
      EXPECT_NEAR(r.qi, qi[s], 2e-5 * qi[s]);
      EXPECT_NEAR(r.si, qi[s] - (s < 3 ? qi[s + 1] : 0.0), 1e-3);
      EXPECT_FLOAT_EQ(r.qi, r.ci * r.twi);
    }
  EXPECT_STREQ(at(v, 3, 0).name, "3F");
  EXPECT_FLOAT_EQ(at(v, 1, 0).alpha, 1.0f);
  // The base row keeps no shear; nothing below ground was computed.
  EXPECT_FLOAT_EQ(at(v, 0, 0).qi, 0.0f);
  EXPECT_FLOAT_EQ(at(v, 0, 0).k, 0.0f);
  EXPECT_FALSE(read<kw_wind_rec>("KW_WIND").empty());  // the wind loads of the same stage
}

TEST_F(Jis, OverridesAndPointLoadsRaiseTheirWarnings) {
  kiqi[level_rec_top_first(4, 3)].given = 1;
  kiqi[level_rec_top_first(4, 3)].ci[1] = 0.5f;
  kiqi[level_rec_top_first(4, 2)].given = 1;
  kiqi[level_rec_top_first(4, 2)].extra_weight[0] = 10.0f;
  jk.t_user[1] = 0.9f;
  alod_rec a{};
  std::strcpy(a.name, "P1");
  a.active = 1;
  a.storey = 1;  // the top storey
  a.weight_load = 5.0f;
  save();
  Building::put1(WF_ALOD, a);
  wfc_closeall();
  ASSERT_EQ(seismic_force(), 0) << runlog();
  const auto v = read<kw_jis_rec>("KW_JIS");
  EXPECT_FLOAT_EQ(at(v, 3, 0).wi, 105.0f);
  EXPECT_FLOAT_EQ(at(v, 2, 0).wi, 130.0f);
  EXPECT_FLOAT_EQ(at(v, 2, 1).wi, 120.0f);
  EXPECT_FLOAT_EQ(at(v, 3, 1).ci, 0.5f);
  const auto jt = read<kw_jist_rec>("KW_JIST");
  EXPECT_FLOAT_EQ(jt[0].value[JIST_T + 1], 0.9f);
  EXPECT_NEAR(jt[0].value[JIST_RT + 1], 1.0 - 0.2 * 0.25, 1e-6);
  for (int w : {13, 15, 58, 59}) EXPECT_NE(warn_record().rec.flag[w], 0) << w;
  EXPECT_EQ(warn_record().rec.flag[11], 0);
}

TEST_F(Jis, SecondBasementAtFourMetresGivesTheFirstBasementRowK) {
  // Levels from the lowest: second basement, first basement, ground-level row, two storeys.
  b.nz = 5;
  b.lay();
  b.rcnt.above = 2, b.rcnt.basement = 2;
  b.kibo.storeys = 2, b.kibo.basements = 2;
  storeys(b, {-1, -1, 0, 1, 1}, {2000, 2000, 0, 3000, 3000});
  sui.clear();
  for (int16_t s : {3, 4}) {
    kw_sui_rec r{};
    r.zid = s;
    r.tl = 100.0f;
    sui.push_back(r);
  }
  kai.assign(6, wkai_rec{});
  kiqi.assign(5, ki_qi_rec{});
  save();
  ASSERT_EQ(seismic_force(), 0) << runlog();
  const auto v = read<kw_jis_rec>("KW_JIS");
  ASSERT_EQ(v.size(), 10u);
  EXPECT_NEAR(at(v, 2, 0).k, 0.1, 1e-7);   // ground-level row: the first basement at depth 0
  EXPECT_NEAR(at(v, 1, 0).k, 0.09, 1e-7);  // first basement row: the second one at 4 m
  EXPECT_FLOAT_EQ(at(v, 1, 0).depth, 2.0f);
  EXPECT_FLOAT_EQ(at(v, 0, 0).depth, 4.0f);
  EXPECT_FLOAT_EQ(at(v, 1, 0).kw, at(v, 1, 0).k);
  EXPECT_NEAR(at(v, 3, 0).ai, 1.0, 1e-6);  // the lowest storey above ground
}

TEST_F(Jis, DamagedInputStopsTheStageWithoutARecord) {
  struct Case {
    const char* what;
    void (*spoil)(Jis&);
  } cases[] = {
      {"KW_SUI weight not a number", [](Jis& t) { t.sui[0].tl = std::nanf(""); }},
      {"storey height 0", [](Jis& t) { t.b.wekst[1].height = 0; }},
      {"Tc not a number", [](Jis& t) { t.jk.tc = std::nanf(""); }},
      {"override not a number", [](Jis& t) { t.kiqi[0].given = 1, t.kiqi[0].ai[0] = INFINITY; }},
      {"WKAI shorter than the levels", [](Jis& t) { t.kai.resize(2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    init();
    c.spoil(*this);
    save();
    cerr_clear();
    EXPECT_EQ(seismic_force(), -1);
    EXPECT_TRUE(read<kw_jis_rec>("KW_JIS").empty());
    EXPECT_TRUE(read<kw_jist_rec>("KW_JIST").empty());
    EXPECT_NE(cerr().find(s("地震力計算：入力データが不正です")), std::string::npos) << runlog();
    elms_free();
    calc_start_reset();
  }
}

}  // namespace

namespace {

// ---- Stages 3 and 5 --------------------------------------------------------------------

class WallQty : public Lateral {
 protected:
  Building b;
  std::vector<wkai_rec> kai;
  std::vector<kw_kjc_rec> kjc;
  mlwll_rec ml{};
  wk_elm_rec we{};
  // Two concrete storeys on a base row, 3 m each, Fc 24, Z 1; one 20 m pier of 18 cm
  // along X on the top storey; the top storey's floor area 100 m2 and sum of Wi 1000 kN.
  void SetUp() override {
    Lateral::SetUp();
    init();
  }
  void init() {
    b = Building{};
    ml = mlwll_rec{};
    we = wk_elm_rec{};
    b.sx = 1, b.sy = 1, b.nz = 3;
    b.lay();
    storeys(b, {0, 1, 1}, {0, 3000, 3000});
    elm_rec& e = b.element(2, 1, 2);
    b.cell(2, 1, 2).flags |= EDGE_WALL;
    elm_atm& m = e.atm[e.N++];
    m.P = ATM_WALL_COLUMN | ATM_STRESS_WALL;
    m.FRD = 0;
    m.wk_elm = 0;
    m.ov_f84 = 1;  // the wall's own reinforcement master
    m.OT[2] = 180.0f;
    b.kicnt.count[KICNT_COLUMNS] = 1;
    kjc.assign(1, kw_kjc_rec{});
    kjc[0].L = 20.0f;
    kjc[0].f112 = 0.18f;
    kai.assign(4, wkai_rec{});
    for (int r : {1, 2}) kai[static_cast<size_t>(r)].height = 3000, kai[static_cast<size_t>(r)].kind = 1;
    ml.layout = 2;
    ml.v_size[0] = 13;
    ml.h_size[0] = 10;
    ml.h_pitch = 200;
    we.t = 180;
    we.l = 1000;
  }
  void save() {
    load(b);
    webase_rec base{};
    base.storeys = 2;
    Building::put1(WF_WEBASE, base);
    Building::put(WF_WKAI, kai);
    Building::put(WF_KW_KJC, kjc);
    ki_wl_rec kw{};
    kw.wall_conc = 1;
    Building::put(WF_KI_WL, std::vector<ki_wl_rec>(3, kw));
    mconc_rec c{};
    std::strcpy(c.name, "FC24");
    c.fc = 2400.0f;
    Building::put1(WF_MCONC, c);
    kw_jist_rec jt{};
    jt.value[JIST_Z] = 1.0f;
    Building::put1(WF_KW_JIST, jt);
    std::vector<kw_jis_rec> jis(6, kw_jis_rec{});
    for (int16_t s = 0; s < 3; ++s) jis[static_cast<size_t>(2 * s)].storey = jis[static_cast<size_t>(2 * s + 1)].storey = s;
    jis[4].ai = 1.0f, jis[4].twi = 1000.0f;
    jis[2].ai = 1.0f, jis[2].twi = 1500.0f;
    Building::put(WF_KW_JIS, jis);
    Building::put1(WF_MLWLL, ml);
    Building::put1(WF_WK_ELM, we);
    wfc_closeall();
    tables();
    // Each storey's own floor, the level at its base: 90 m2 the ground storey's, 100 m2 the
    // upper storey's; the roof level's 120 m2 is no storey's floor.
    calc_tables().stor[0].si = 90.0f;
    calc_tables().stor[1].si = 100.0f;
    calc_tables().stor[2].si = 120.0f;
  }
};

TEST_F(WallQty, RequiredQuantityAndWallAreaRatioOfTheTopStorey) {
  save();
  ASSERT_EQ(WKWALK(), 0) << runlog();
  const auto q = read<kw_2iaw_rec>("KW_2IAW");
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].storey, 2);
  EXPECT_STREQ(q[0].label, "2F");
  EXPECT_FLOAT_EQ(q[0].floor_area, 100.0f);
  // T0 = max(3 / 22, 0.15) = 0.15; thickness ratio 15 / 18 and sqrt(18 / 24) on 12.
  EXPECT_NEAR(q[0].marked[0], 12.0 * 15.0 / 18.0 * std::sqrt(18.0 / 24.0), 1e-4);
  EXPECT_NEAR(q[0].marked[0], 8.660, 5e-4);
  EXPECT_EQ(q[0].mark[0], IAW_THICKNESS | IAW_CONCRETE);
  EXPECT_EQ(q[0].mark[1], IAW_CONCRETE);  // no wall along Y: no thickness ratio
  EXPECT_NEAR(q[0].required[IAW_NIAW], 34.641, 5e-4);
  EXPECT_FLOAT_EQ(q[0].wall_total[0], 2000.0f);
  EXPECT_FLOAT_EQ(q[0].quantity[0], 36000.0f);
  EXPECT_EQ(q[0].judgement, IAW_LX_OK | IAW_AX_OK);
  // The lower storey has no wall: both directions fail.
  EXPECT_FLOAT_EQ(q[1].floor_area, 90.0f);
  EXPECT_EQ(q[1].judgement, 0);
  EXPECT_FLOAT_EQ(warn_get(22), 1.0f);
  EXPECT_FLOAT_EQ(warn_get(23), 2.0f);
}

TEST_F(WallQty, ConcreteFactorAndMissingConcreteMaster) {
  EXPECT_DOUBLE_EQ(concrete_factor(17), 1.0);
  EXPECT_DOUBLE_EQ(concrete_factor(18), 1.0);
  EXPECT_NEAR(concrete_factor(24), std::sqrt(0.75), 1e-15);
  EXPECT_NEAR(concrete_factor(40), std::sqrt(0.5), 1e-15);
  // A concrete number 0 leaves the row with its wall sums only, in the set-up too.
  save();
  ki_wl_rec none{};
  Building::put(WF_KI_WL, std::vector<ki_wl_rec>(3, none));
  wfc_closeall();
  ASSERT_EQ(WKWALK(), 0);
  const auto q = read<kw_2iaw_rec>("KW_2IAW");
  ASSERT_EQ(q.size(), 2u);
  EXPECT_FLOAT_EQ(q[0].wall_total[0], 2000.0f);
  EXPECT_FLOAT_EQ(q[0].marked[0], 0.0f);
  EXPECT_FLOAT_EQ(q[0].required[IAW_NIAW], 0.0f);
}

TEST_F(WallQty, ShearReinforcementRaisedToTheLowerBoundAndTheVerticalBars) {
  save();
  ASSERT_EQ(WKWALK(), 0) << runlog();
  ASSERT_EQ(ps_yoko_calc(), 0) << runlog();
  ASSERT_EQ(ps_tate_calc(), 0) << runlog();
  const auto y = read<kw_yoko_rec>("KW_YOKO");
  ASSERT_EQ(y.size(), 2u);
  // Top row: Lwo 12 < Lw 20, so ps = 12 x 0.15 / 20 = 0.09, raised to 0.15.
  EXPECT_EQ(y[0].lwo[0], 12);
  EXPECT_FLOAT_EQ(y[0].lw[0], 20.0f);
  EXPECT_FLOAT_EQ(y[0].pso[0], 0.15f);
  EXPECT_FLOAT_EQ(y[0].ps[0], 0.15f);
  EXPECT_EQ(y[0].raised[0], 1);
  EXPECT_EQ(y[0].to, 150);
  EXPECT_EQ(y[0].kinds[0], 1);
  EXPECT_EQ(y[0].kinds[1], 0);
  EXPECT_FLOAT_EQ(y[0].t[0], 18.0f);
  // Double layer of D10: 2 x 0.71 cm2 over 0.15 % of 18 cm.
  EXPECT_NEAR(y[0].x[0], 1.42 / (0.0015 * 18.0), 1e-4);
  EXPECT_EQ(y[0].han[0], 1);
  // Lower row: no wall, Lw 0: ps = pso 0.2.
  EXPECT_FLOAT_EQ(y[1].ps[0], 0.2f);
  EXPECT_EQ(y[1].raised[0], 0);
  const auto t = read<kw_tate_rec>("KW_TATE");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].number, 1);
  EXPECT_STREQ(t[0].storey, "2F");
  EXPECT_FLOAT_EQ(t[0].l, 100.0f);
  EXPECT_NEAR(t[0].area, 18.0 * 100.0 * 0.0015, 1e-5);
  EXPECT_EQ(t[0].bars, 4);  // 2.7 / 1.27 gives 3, made even for a double layer
  EXPECT_EQ(t[0].d[0], 13);
}

TEST_F(WallQty, TwoByFourLowestStoreyLeavesTheReinforcementFilesEmpty) {
  kai[2].kind = 0;
  save();
  ASSERT_EQ(ps_yoko_calc(), 0);
  ASSERT_EQ(ps_tate_calc(), 0);
  EXPECT_TRUE(read<kw_yoko_rec>("KW_YOKO").empty());
  EXPECT_TRUE(read<kw_tate_rec>("KW_TATE").empty());
}

TEST_F(WallQty, MissingBarsAndThicknessGiveNoSpacingAndNoBarCount) {
  ml.h_size[0] = 0;
  ml.v_size[0] = 0;
  save();
  ASSERT_EQ(WKWALK(), 0);
  ASSERT_EQ(ps_yoko_calc(), 0);
  ASSERT_EQ(ps_tate_calc(), 0);
  const auto y = read<kw_yoko_rec>("KW_YOKO");
  ASSERT_EQ(y.size(), 2u);
  EXPECT_FLOAT_EQ(y[0].x[0], 0.0f);
  EXPECT_EQ(y[0].han[0], 0);
  EXPECT_TRUE(read<kw_tate_rec>("KW_TATE").empty());
}

TEST_F(WallQty, DamagedInputStopsTheStagesWithoutARecord) {
  struct Case {
    const char* what;
    bool short_table;
  } cases[] = {{"storey table with fewer rows than levels", true}, {"wall length not a number", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.short_table) kai.resize(2);
    else kjc[0].L = std::nanf("");
    save();
    cerr_clear();
    EXPECT_EQ(WKWALK(), -1);
    EXPECT_TRUE(read<kw_2iaw_rec>("KW_2IAW").empty());
    EXPECT_NE(cerr().find(s("壁量：入力データが不正です")), std::string::npos) << runlog();
    if (c.short_table) {
      EXPECT_EQ(ps_yoko_calc(), -1);
      EXPECT_EQ(ps_tate_calc(), -1);
      EXPECT_NE(cerr().find(s("Ｐｓ算定：入力データが不正です")), std::string::npos);
    }
    elms_free();
    calc_start_reset();
    init();
  }
}

// The library registers its one reset with the engine's: the control module's reset (and the
// repeat after the bending return) forgets the seismic, stiffness and wall-frame state alike.
TEST_F(Lateral, TheEnginesResetForgetsTheLibrarysWholeRunState) {
  lateral_bind();
  lateral().sui = static_cast<kw_sui_rec*>(mem_alloc(sizeof(kw_sui_rec)));
  lateral().sui_count = 1;
  lateral().storeys = 3;
  stiffness().total[1] = 2;
  wf().kjcnt = static_cast<int16_t*>(mem_alloc(4 * sizeof(int16_t)));
  wf().kjcnt_n = 4;
  wf().slab_t = 0.5f;
  wf().fow_pair[0] = 1;
  calc_control_reset();
  EXPECT_EQ(lateral().sui, nullptr);
  EXPECT_EQ(lateral().sui_count, 0);
  EXPECT_EQ(lateral().storeys, 0);
  EXPECT_EQ(stiffness().total[1], 0);
  EXPECT_EQ(wf().kjcnt, nullptr);
  EXPECT_EQ(wf().kjcnt_n, 0);
  EXPECT_EQ(wf().slab_t, -1.0f);
  EXPECT_EQ(wf().fow_pair[0], 137);
}

TEST(BarArea, TableWithItsDefault) {
  EXPECT_DOUBLE_EQ(ps_bar_area(6), 0.32);
  EXPECT_DOUBLE_EQ(ps_bar_area(13), 1.27);
  EXPECT_DOUBLE_EQ(ps_bar_area(41), 13.4);
  EXPECT_DOUBLE_EQ(ps_bar_area(51), 20.27);
  EXPECT_DOUBLE_EQ(ps_bar_area(10), 0.71);
  EXPECT_DOUBLE_EQ(ps_bar_area(0), 0.71);
}

}  // namespace
