// The stiffness stage: the centre of rigidity and the torsion factors of a rectangle worked by
// hand, the factor curves, the mean shear stress limits, and the storey drift and stiffness
// ratio of a two-storey two-by-four building written to KW_GOU and KW_WIND.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/records/input.h"
#include "common/recfile/records/lateral.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/stiffness.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/wallframe.h"
#include "engine/lateral/stiffness.h"
#include "common/memload/kj.h"
#include "tests/engine/control/engine_test.h"

namespace {

// A line through two points, with its angle and distance from the origin.
ecc_line line_through(double x1, double y1, double x2, double y2, double D, double A, int x_line) {
  ecc_line l;
  EXPECT_TRUE(line_equation(x1, y1, x2, y2, &l.a, &l.b, &l.c));
  line_distance(l.a, l.b, l.c, 0.0, 0.0, &l.d, &l.theta);
  l.D = D, l.A = A, l.x_line = x_line;
  return l;
}

// An 8 m x 6 m rectangle: Y lines at y = 0 and 6 (D 10 each), X lines at x = 0 (D 10) and
// x = 8 (D 20); the centre of gravity in the middle.
std::vector<ecc_line> rectangle() {
  return {line_through(0, 0, 8, 0, 10, 1000, 0), line_through(0, 6, 8, 6, 10, 1000, 0),
          line_through(0, 0, 0, 6, 10, 1000, 1), line_through(8, 0, 8, 6, 20, 1000, 1)};
}

TEST(Eccentricity, RectangleByHand) {
  const auto lines = rectangle();
  EXPECT_NEAR(lines[1].theta, 0.0, 1e-12);  // a Y line: angle 0, distance its y
  EXPECT_NEAR(lines[1].d, 6.0, 1e-6);
  EXPECT_NEAR(lines[3].theta, 90.0, 1e-12);  // an X line: angle 90, distance minus its x
  EXPECT_NEAR(lines[3].d, -8.0, 1e-6);
  ecc_storey s;
  s.gx = 4.0, s.gy = 3.0;
  s.q[0] = s.q[1] = 100.0;
  eccentricity_calc(s, lines.data(), lines.size());
  // x0 = sum D x / sum D over the X lines, y0 likewise; KR = sum D (distance)^2.
  EXPECT_NEAR(s.x0, 16.0 / 3.0, 1e-9);
  EXPECT_NEAR(s.y0, 3.0, 1e-9);
  const double kr = 10 * std::pow(16.0 / 3, 2) + 20 * std::pow(8.0 / 3, 2) + 2 * 10 * 9.0;
  EXPECT_NEAR(s.kr, kr, 1e-9);
  EXPECT_NEAR(s.kr, 606.67, 0.005);
  EXPECT_NEAR(s.radius[1], std::sqrt(kr / 30.0) * 100.0, 1e-9);
  EXPECT_NEAR(s.re[1], 0.29650, 5e-6);
  EXPECT_NEAR(s.re[0], 0.0, 1e-12);
  EXPECT_NEAR(eccentricity_factor(s.re[1]), 1.48833, 5e-6);
  std::vector<ecc_line_out> out(lines.size());
  torsion_calc(s, lines.data(), out.data(), lines.size());
  EXPECT_NEAR(out[0].alpha, 1.0, 1e-12);
  EXPECT_NEAR(out[1].alpha, 1.0, 1e-12);
  EXPECT_NEAR(out[2].alpha, 1.35165, 5e-6);
  EXPECT_NEAR(out[3].alpha, 0.82418, 5e-6);
  EXPECT_NEAR(out[2].from_rigid, 16.0 / 3.0, 1e-9);
  // Share A / sum A x Q x alpha; tau = share x 1000 / A.
  EXPECT_NEAR(out[2].share, 0.5 * 100.0 * out[2].alpha, 1e-9);
  EXPECT_NEAR(out[2].tau, out[2].share, 1e-9);
  EXPECT_FALSE(s.bound_used);
  // A bound of 1 lifts the lines at or below 1; the correction switched off gives 1 everywhere.
  s.bound = 1.0;
  torsion_calc(s, lines.data(), out.data(), lines.size());
  EXPECT_DOUBLE_EQ(out[3].alpha, 1.0);
  EXPECT_TRUE(s.bound_used);
  s.torsion = false;
  torsion_calc(s, lines.data(), out.data(), lines.size());
  for (const auto& o : out) EXPECT_DOUBLE_EQ(o.alpha, 1.0);
}

TEST(Eccentricity, ADirectionWithoutWallsGivesNoNumberThatIsNotOne) {
  auto lines = rectangle();
  lines[2].D = lines[3].D = 0.0;  // walls on the Y lines only
  ecc_storey s;
  s.gx = 4.0, s.gy = 2.0;
  eccentricity_calc(s, lines.data(), lines.size());
  EXPECT_DOUBLE_EQ(s.x0, 0.0);  // singular: the centre at the origin
  EXPECT_DOUBLE_EQ(s.y0, 0.0);
  EXPECT_TRUE(s.no_walls[1]);
  EXPECT_DOUBLE_EQ(s.radius[1], 0.0);
  EXPECT_DOUBLE_EQ(s.re[1], 0.0);
  EXPECT_TRUE(std::isfinite(s.re[0]));
  std::vector<ecc_line_out> out(lines.size());
  torsion_calc(s, lines.data(), out.data(), lines.size());
  for (const auto& o : out) EXPECT_TRUE(std::isfinite(o.alpha) && std::isfinite(o.tau));
  // A degenerate grid line has no equation.
  double a, b, c;
  EXPECT_FALSE(line_equation(1, 1, 1, 1, &a, &b, &c));
  EXPECT_EQ(a, 0.0);
}

TEST(StiffnessFactors, CurvesAndLimits) {
  EXPECT_DOUBLE_EQ(stiffness_ratio_factor(0.6), 1.0);
  EXPECT_DOUBLE_EQ(stiffness_ratio_factor(0.3), 1.5);
  EXPECT_DOUBLE_EQ(stiffness_ratio_factor(0.0), 2.0);
  EXPECT_DOUBLE_EQ(eccentricity_factor(0.15), 1.0);
  EXPECT_NEAR(eccentricity_factor(0.3), 1.5, 1e-12);
  EXPECT_DOUBLE_EQ(eccentricity_factor(0.3000001), 1.5);
  EXPECT_DOUBLE_EQ(eccentricity_factor(-0.1), 1.0);
  wkhan2_rec han{};
  for (const auto& [given, limit] : {std::pair{0, 150}, {-5, 150}, {200, 200}}) {
    han.drift_limit = static_cast<int16_t>(given);
    EXPECT_EQ(wkhan2_drift_limit(han), limit) << given;
  }
  double exact = 0;
  EXPECT_EQ(reciprocal_drift(2.9, 290.0 / 241.9, &exact), 241);  // truncated
  EXPECT_NEAR(exact, 241.9, 1e-9);
  EXPECT_EQ(reciprocal_drift(2.9, 0.0, &exact), 0);
  EXPECT_EQ(exact, 0.0);
  EXPECT_EQ(reciprocal_drift(2.9, NAN, &exact), 0);
  // A wall-type concrete storey: (A Gc / 1.5) / (100 h).
  EXPECT_NEAR(rc_storey_stiffness(20000, 904, 2.9), 41563.2, 0.05);
  EXPECT_EQ(rc_storey_stiffness(20000, 904, 0.0), 0.0);
  EXPECT_EQ(storey_drift(10.0, 0.0), 0.0);
}

TEST(TauLimit, TableAndTexts) {
  struct { int a, j; double limit; } cases[] = {
      {5, 1, 44.4}, {5, 2, 39.1}, {5, 3, 40.6}, {5, 4, 30.5}, {5, 5, 21.9}, {5, 6, 0},
      {4, 1, 35.6}, {4, 2, 37.1}, {4, 3, 27.9}, {4, 4, 19.8}, {4, 5, 0},
      {3, 1, 33.3}, {3, 2, 25.1}, {3, 3, 17.7}, {6, 4, 0},  {1, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(tau_limit(c.a, c.j), c.limit) << c.a << " " << c.j;
    const char* f = tau_limit_format(c.a, c.j);
    if (c.limit == 0) {
      EXPECT_EQ(f, nullptr);
      continue;
    }
    ASSERT_NE(f, nullptr);
    char want[80];
    std::snprintf(want, sizeof want, "τが超えた 階[%%s]通り[%%s] (%%f)>(%.1f)\n", c.limit);
    EXPECT_STREQ(f, want);
  }
}

// The storey rows of b: level 0 the base row, every higher level one above-ground storey
// of 2.9 m named "<level>F".
void storeys(Building& b) {
  const int nz = b.nz;
  b.wekst.assign(static_cast<size_t>(nz + 1), wekst_rec{});
  for (int i = 0; i < nz; ++i) {
    wekst_rec& w = b.wekst[static_cast<size_t>(nz - 1 - i)];
    w.group_index = static_cast<int16_t>(i);
    w.kind = static_cast<int16_t>(i == 0 ? 0 : 1);
    const std::string name = std::to_string(i) + "F";
    std::memcpy(b.wekst[static_cast<size_t>(nz - i)].storey, name.c_str(), name.size() + 1);
    std::memcpy(w.beam_level, ("R" + name).c_str(), name.size() + 2);
    if (i > 0) b.wekst[static_cast<size_t>(nz - i)].height = 2900;
  }
  b.drops.assign(b.wekst.size(), wkouzsn_rec{});
}

// ---- Storey drift and stiffness ratio on work files ----------------------------------

class Drift : public EngineTest {
 protected:
  Building b;
  std::vector<kw_jis_rec> jis;
  wkhan2_rec han{};
  std::vector<wt_elm_rec> piers;
  // Two two-by-four storeys of 2.9 m with wall-pier stiffness 100 kN/cm in both directions;
  // shears that give r' = 241.9 at the top and 165.5 below.
  void SetUp() override {
    EngineTest::SetUp();
    b.sx = 1, b.sy = 1, b.nz = 3;
    b.lay();
    storeys(b);
    jis.assign(6, kw_jis_rec{});
    for (int16_t s = 0; s < 3; ++s) jis[static_cast<size_t>(2 * s)].storey = jis[static_cast<size_t>(2 * s + 1)].storey = s;
    jis[4].qi = jis[5].qi = static_cast<float>(290.0 * 100.0 / 241.9);
    jis[2].qi = jis[3].qi = static_cast<float>(290.0 * 100.0 / 165.5);
    piers.assign(4, wt_elm_rec{});
    for (int i = 0; i < 4; ++i) {
      piers[static_cast<size_t>(i)].dir = static_cast<uint8_t>(i % 2);
      piers[static_cast<size_t>(i)].level = static_cast<uint8_t>(1 + i / 2);
      piers[static_cast<size_t>(i)].kind = WT_PIER;
      piers[static_cast<size_t>(i)].stiffness = 10000.0f;
    }
  }
  void run(int expect = 0) {
    load(b);
    Building::put(WF_KW_JIS, jis);
    Building::put(WF_WKAI, std::vector<wkai_rec>(4, wkai_rec{}));
    std::vector<kw_2iaw_rec> iaw(2, kw_2iaw_rec{});
    iaw[0].storey = 2, iaw[1].storey = 1;
    Building::put(WF_KW_2IAW, iaw);
    ki_wl_rec kw{};
    kw.wall_conc = 1;
    Building::put(WF_KI_WL, std::vector<ki_wl_rec>(3, kw));
    mconc_rec c{};
    std::strcpy(c.name, "FC24");
    c.g = 904.0f;
    Building::put1(WF_MCONC, c);
    wt_ctl_rec ctl{};
    ctl.piers = static_cast<int16_t>(piers.size());
    Building::put1(WF_WT_CTL, ctl);
    Building::put(WF_WT_ELM, piers);
    Building::put1(WF_WKHAN2, han);
    std::vector<kw_wind_rec> wind(2, kw_wind_rec{});
    wind[0].force[0] = 10.0f, wind[1].force[0] = 5.0f;
    Building::put(WF_KW_WIND, wind);
    wfc_closeall();
    ASSERT_EQ(stor_load(0), 0) << runlog();
    ASSERT_EQ(drift_rs_calc(), expect) << runlog();
  }
};

TEST_F(Drift, StiffnessRatioOfTwoTwoByFourStoreys) {
  run();
  const auto g = read<kw_gou_rec>("KW_GOU");
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0].storey, 2);
  EXPECT_STREQ(g[0].label, "2F");
  EXPECT_FLOAT_EQ(g[0].k[0], 100.0f);
  EXPECT_FLOAT_EQ(g[0].height[1], 2.9f);
  EXPECT_EQ(g[0].r[0], 241);
  EXPECT_EQ(g[1].r[1], 165);
  // r̄ of the untruncated values; Rs of the truncated ones.
  const double mean = (241.9 + 165.5) / 2;
  EXPECT_NEAR(g[0].r_mean[0], mean, 1e-3);
  EXPECT_NEAR(g[0].rs[0], 241 / mean, 1e-5);
  EXPECT_NEAR(g[1].rs[1], 165 / mean, 1e-5);
  EXPECT_NEAR(g[0].rs[0], 1.18317, 5e-3);
  EXPECT_FLOAT_EQ(g[0].factor[0], 1.0f);
  EXPECT_FLOAT_EQ(g[1].factor[1], 1.0f);
  EXPECT_EQ(g[1].ng[0], 0);
  EXPECT_EQ(g[0].print_pos, 1);  // the lowest two-by-four storey with a stiffness
  EXPECT_FLOAT_EQ(warn_get(24), 0.0f);
  // Wind: the top storey takes 10 kN, the lower 15 kN over 100 kN/cm.
  const auto w = read<kw_wind_rec>("KW_WIND");
  ASSERT_EQ(w.size(), 2u);
  EXPECT_FLOAT_EQ(w[1].drift[0], 0.15f);
  EXPECT_EQ(w[1].r[0], static_cast<int32_t>(290.0 / 0.15));
  EXPECT_EQ(w[0].drift_ng[0], 0);
}

TEST_F(Drift, ALimitOf200FailsTheLowerStorey) {
  han.drift_limit = 200;
  run();
  EXPECT_FLOAT_EQ(warn_get(24), 1.0f);
  EXPECT_FLOAT_EQ(warn_get(25), 1.0f);
  EXPECT_FLOAT_EQ(warn_get(35), 0.0f);
}

TEST_F(Drift, AStoreyWithoutPiersFailsItsDriftAndItsStiffnessRatio) {
  // Only the lower storey's X pier: the upper storey has K 0 and r 0, and Rs 0 with Fs 2.
  piers.resize(1);
  run();
  const auto g = read<kw_gou_rec>("KW_GOU");
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0].r[0], 0);
  EXPECT_EQ(g[0].ng[0], 1);
  EXPECT_FLOAT_EQ(g[0].factor[0], 2.0f);
  EXPECT_FLOAT_EQ(g[1].drift[1], 0.0f);  // no pier along Y below either
  EXPECT_FLOAT_EQ(warn_get(24), 1.0f);
  EXPECT_FLOAT_EQ(warn_get(25), 2.0f);
  EXPECT_FLOAT_EQ(warn_get(35), 1.0f);
  EXPECT_FLOAT_EQ(warn_get(36), 2.0f);
}

TEST_F(Drift, EachTableThatCannotBeHadStopsTheStepWith15000AndLeavesItsFilesAsTheyWere) {
  run();
  const std::string gou = records("KW_GOU"), wind = records("KW_WIND");
  ASSERT_FALSE(gou.empty());
  // Other shears: a run that went through would write other drifts.
  for (kw_jis_rec& j : jis) j.qi *= 2.0f;
  Building::put(WF_KW_JIS, jis);
  const char* texts[] = {"kk iimalloc rororo", "kk iimalloc rororo", "iaw iimallpc roror",
                         "js iimalloc eorr", "wl iimalloc erro", "kw_wind iimalloc error"};
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    cerr_clear();
    comp_log(nullptr);
    seam_alloc_bind(failing_alloc);
    g_fail_at = k;
    const int r = drift_rs_calc();
    seam_alloc_bind(nullptr);
    EXPECT_EQ(g_fail_at, -1);  // the k-th block was asked for
    EXPECT_EQ(r, -1);
    EXPECT_EQ(("\n" + cerr()).find("\n15000 ") != std::string::npos, true) << cerr();
    EXPECT_NE(runlog().find(std::string(texts[k]) + "\r\n"), std::string::npos) << runlog();
    EXPECT_EQ(records("KW_GOU"), gou);
    EXPECT_EQ(records("KW_WIND"), wind);
  }
  seam_alloc_bind(failing_alloc);
  g_fail_at = 6;
  EXPECT_EQ(drift_rs_calc(), 0) << runlog();
  seam_alloc_bind(nullptr);
  EXPECT_EQ(g_fail_at, 0);  // no seventh block
  EXPECT_NE(records("KW_GOU"), gou);
}

TEST_F(Drift, NoWallQuantityRecordStopsTheStep) {
  load(b);
  wfc_closeall();
  ASSERT_EQ(stor_load(0), 0) << runlog();
  EXPECT_EQ(drift_rs_calc(), -1);
  EXPECT_TRUE(read<kw_gou_rec>("KW_GOU").empty());
}

}  // namespace

namespace {

// ---- Line geometry and centre of gravity on work files ---------------------------------

class Geometry : public EngineTest {
 protected:
  Building b;
  std::vector<kw_kjc_rec> kjc;
  // 2 x 1 spans of 3 m on two levels: one storey, walls on level 1. A wall column on Y line 0
  // from x 0 to 3 m carrying 100 kN, one on Y line 1 from x 3 to 6 m carrying 300 kN.
  void SetUp() override {
    EngineTest::SetUp();
    b.sx = 2, b.sy = 1, b.nz = 2;
    b.lay();
    storeys(b);
    column(2, 1, 0, 100.0f);
    column(4, 3, 1, 300.0f);
    b.kicnt.count[KICNT_COLUMNS] = 2;
  }
  void column(int x, int y, int32_t frd, float n) {
    elm_rec& e = b.element(x, y, 1);
    b.cell(x, y, 1).flags |= EDGE_WALL;
    elm_atm& m = e.atm[e.N++];
    m.P = ATM_WALL_COLUMN | ATM_STRESS_WALL;
    m.FRD = frd;
    m.OT[0] = 3000.0f;
    kjc.resize(static_cast<size_t>(frd + 1));
    kjc[static_cast<size_t>(frd)].N_T = n;
  }
  // The KW_GOU record of storey 1: Fs 1.5 of X, 1.0 of Y.
  static kw_gou_rec storey_fs() {
    kw_gou_rec g{};
    g.storey = 1;
    g.factor[0] = 1.5f, g.factor[1] = 1.0f;
    return g;
  }
  void run() {
    load(b);
    Building::put(WF_KW_KJC, kjc);
    wspn_rec w{};
    std::strcpy(w.name, "Y1");
    Building::put(WF_WSPY, std::vector<wspn_rec>(2, w));
    std::strcpy(w.name, "X1");
    Building::put(WF_WSPX, std::vector<wspn_rec>(3, w));
    wfc_closeall();
    ASSERT_EQ(stor_load(0), 0) << runlog();
    ASSERT_EQ(elms_load(), 0) << runlog();
    ASSERT_EQ(henshin_calc(), 0) << runlog();
  }
};

TEST_F(Geometry, LinesExtentsAndTheCentreOfGravity) {
  run();
  const auto h = read<kw_hen_rec>("KW_HEN");
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0].storey, 0);
  // (100 x 1.5 + 300 x 4.5) / 400 and (100 x 0 + 300 x 3) / 400.
  EXPECT_NEAR(h[0].g[0], 3.75, 1e-6);
  EXPECT_NEAR(h[0].g[1], 2.25, 1e-6);
  const auto n = read<kw_nezi_rec>("KW_NEZI");
  ASSERT_EQ(n.size(), 5u);  // 2 Y lines, then 3 X lines
  EXPECT_STREQ(n[0].line_name, "Y1");
  EXPECT_EQ(n[1].x_line, 0);
  EXPECT_NEAR(n[1].theta, 0.0, 1e-6);  // a Y line: angle 0, d its y
  EXPECT_NEAR(n[1].from_origin, 3.0, 1e-6);
  EXPECT_NEAR(n[1].from_gravity, 3.0 - 2.25, 1e-6);
  EXPECT_NEAR(n[1].a * n[1].a + n[1].b * n[1].b, 1.0, 1e-6);
  EXPECT_EQ(n[3].x_line, 1);
  EXPECT_EQ(n[3].line, 1);
  EXPECT_NEAR(n[3].theta, 90.0, 1e-6);  // an X line: angle 90, d minus its x
  EXPECT_NEAR(n[3].from_origin, -3.0, 1e-6);
  // Wall extents: Y line 1 from (3, 3) to (6, 3); X lines have no wall.
  EXPECT_FLOAT_EQ(n[1].start[0], 3.0f);
  EXPECT_FLOAT_EQ(n[1].end[0], 6.0f);
  EXPECT_FLOAT_EQ(n[1].end[1], 3.0f);
  EXPECT_FLOAT_EQ(n[3].start[0], 0.0f);
  EXPECT_FLOAT_EQ(n[3].end[1], 0.0f);
  EXPECT_FLOAT_EQ(n[0].alpha, 0.0f);  // the eccentricity step's fields stay 0
}

TEST_F(Geometry, TheClosingStepGivesNeutralValuesWithoutStiffnessAndFesOfTheStorey) {
  run();
  kw_gou_rec g = storey_fs();
  Building::put1(WF_KW_GOU, g);
  Building::put(WF_WKAI, std::vector<wkai_rec>(3, wkai_rec{}));
  wfc_closeall();
  ASSERT_EQ(wk_gohen(), 0) << runlog();
  const auto h = read<kw_hen_rec>("KW_HEN");
  ASSERT_EQ(h.size(), 1u);
  // No wall stiffness: no elastic radius, Re 0, Fe 1 and Fes = Fs.
  EXPECT_FLOAT_EQ(h[0].re[0], 0.0f);
  EXPECT_FLOAT_EQ(h[0].factor[HEN_FE], 1.0f);
  EXPECT_FLOAT_EQ(h[0].factor[HEN_FES], 1.5f);
  EXPECT_FLOAT_EQ(h[0].factor[HEN_FES + 1], 1.0f);
  const auto n = read<kw_nezi_rec>("KW_NEZI");
  ASSERT_EQ(n.size(), 5u);
  for (const auto& r : n) EXPECT_FLOAT_EQ(r.alpha, 1.0f);
  EXPECT_FLOAT_EQ(warn_get(30), 0.0f);
  EXPECT_NE(runlog().find("no wall along X"), std::string::npos);
}

// Each block of the geometry and the closing steps in turn cannot be had: the step stops with
// error 7000 and the block's text, and its files are those of the run before; then the step
// goes through and writes other values (the inputs were changed in between).
TEST_F(Geometry, EachTableThatCannotBeHadStopsTheStepWith7000AndLeavesItsFilesAsTheyWere) {
  run();
  kw_gou_rec g = storey_fs();
  Building::put1(WF_KW_GOU, g);
  std::vector<wkai_rec> kai(3, wkai_rec{});
  kai[1].kind = 1;  // the lowest storey of wall-type concrete: its shears are scaled by Fes
  Building::put(WF_WKAI, kai);
  wkhan2_rec han = wkhan2_form_defaults();
  han.fes_shear = 1;
  Building::put1(WF_WKHAN2, han);
  std::vector<kw_jis_rec> jis(4, kw_jis_rec{});
  for (kw_jis_rec& j : jis) j.qi = 100.0f;
  Building::put(WF_KW_JIS, jis);
  Building::put(WF_KW_WIND, std::vector<kw_wind_rec>(1, kw_wind_rec{}));
  wfc_closeall();
  ASSERT_EQ(wk_gohen(), 0) << runlog();
  const char* names[] = {"KW_NEZI", "KW_HEN", "KW_GOU", "KW_JIS"};
  auto files = [&] {
    std::vector<std::string> v;
    for (const char* n : names) v.push_back(records(n));
    return v;
  };
  // Each step in turn: its blocks' texts in the order they are asked for.
  struct Step {
    int (*fn)();
    std::vector<const char*> texts;
  };
  const Step steps[] = {
      {henshin_calc, {"(NEZI)", "(HEN)"}},
      {wk_gohen, {"(NEZI)", "(HEN)", "(JIS)", "(WIND)", "(GOU)", "(LINE)", "(LINE)"}}};
  for (const Step& st : steps) {
    // Another Fs and another weight: a step that went through would write other values.
    g.factor[0] += 0.1f;
    Building::put1(WF_KW_GOU, g);
    kjc[1].N_T += 100.0f;
    Building::put(WF_KW_KJC, kjc);
    wfc_closeall();
    const std::vector<std::string> before = files();
    for (size_t k = 0; k < st.texts.size(); ++k) {
      SCOPED_TRACE(st.texts[k]);
      cerr_clear();
      comp_log(nullptr);
      seam_alloc_bind(failing_alloc);
      g_fail_at = static_cast<int>(k);
      warn_reset();
      const int r = st.fn();
      seam_alloc_bind(nullptr);
      EXPECT_EQ(g_fail_at, -1);  // the k-th block was asked for
      EXPECT_EQ(r, -1);
      EXPECT_NE(("\n" + cerr()).find("\n7000 "), std::string::npos) << cerr();
      EXPECT_NE(runlog().find(std::string("===== ") + st.texts[k] + " Malloc Error! =====\r\n"), std::string::npos)
          << runlog();
      EXPECT_EQ(files(), before);
      EXPECT_FLOAT_EQ(warn_get(30), 0.0f);  // no warning published
    }
    seam_alloc_bind(failing_alloc);
    g_fail_at = static_cast<int>(st.texts.size());
    EXPECT_EQ(st.fn(), 0) << runlog();
    seam_alloc_bind(nullptr);
    EXPECT_EQ(g_fail_at, 0);  // no further block
    EXPECT_NE(files(), before);
  }
}

}  // namespace
