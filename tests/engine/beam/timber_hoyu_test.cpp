// The timber check of the capacity stage on a lintel written record by record, with one wall
// pier of the storey above whose foot (1.0 to 2.0 m along the 4 m span) stands clear of the
// lintel's ends. The pier's capacity block of wall-end forces loads the lintel as two point
// loads on a simple beam, equally in the seismic and wind columns, and neither the stress
// stage's blocks nor the pier's own frame force take part; written by the capacity wall-end
// force step from the pier's two-by-four record, the block loads the lintel the same way. A
// member failing on deflection alone keeps its record without a proposal; one failing in
// bending is re-sized, and its record holds the passing trial with that trial as the proposal.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/recfile/records/beam_2x4.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "engine/beam/timber.h"
#include "engine/column/hoyu_wall.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "tests/engine/beam/rc_frame.h"
#include "tests/engine/control/engine_test.h"

namespace {

constexpr double kSpan = 4.0;                  // m, between the lintel's top corners
constexpr double kFootLeft = 1.0, kFootRight = 2.0;  // the pier's feet, m from the left corner
constexpr double kFb = 24, kFs = 1.8;          // basic strengths, N/mm²
constexpr double kSfb = kFb * 2 / 3;           // short-term allowable bending stress

// Sizes of the size master (mm), in the order written.
struct size_row {
  const char* name;
  int16_t b, d;
};
constexpr size_row kSizes[] = {{"38x140", 38, 140}, {"38x235", 38, 235}, {"38x286", 38, 286}};

// A simple beam of span S under point loads P (kN, downward positive) at a (m): the support
// reactions and the moment of largest magnitude (sagging positive) among the load points, where
// a piecewise-linear moment line takes its extremes.
struct statics {
  double left = 0, right = 0, moment = 0;
};
statics simple_beam(const std::vector<std::pair<double, double>>& loads) {
  statics s;
  for (const auto& [a, p] : loads) {
    s.left += p * (kSpan - a) / kSpan;
    s.right += p * a / kSpan;
  }
  for (const auto& at : loads) {
    const double x = at.first;
    double m = s.left * x;
    for (const auto& [a, p] : loads)
      if (a < x) m -= p * (x - a);
    if (std::fabs(m) > std::fabs(s.moment)) s.moment = m;
  }
  return s;
}

class TimberHoyu : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    timber_reset();
  }
  void TearDown() override {
    elms_free();
    timber_reset();
    EngineTest::TearDown();
  }

  // Capacity wall-end forces of the pier (N): at its right foot e4, at its left foot e8.
  float e4 = 6000, e8 = 2000;
  int16_t size = 2;      // the lintel's size master entry: 38 x 235
  float numerator = 0;   // long-term mid-span deflection numerator, kN·m³

  // The small frame of the concrete beam tests on a two-by-four storey: X edge (2, 1) of
  // level 1, clear span 4000 mm between 500 mm support half widths, with its pier of level 2
  // from 1500 to 2500 mm; its beam list entry 1 made a dimension-lumber girder of one piece
  // of `size` in grade 1, with the size and grade masters, the deflection limit 1/300 and the
  // long-term deflection numerator of its load record.
  void write() {
    rc_frame f;
    f.storey_kind = 0;
    f.pier_above = true;
    f.write();
    glist_rec g{};
    std::memcpy(g.name, "TG1", 3);
    g.kind = 4;
    g.sunpo = size;
    const int16_t grade = 1;
    std::memcpy(g.res_42, &grade, sizeof grade);
    g.plies = 1;
    Building::put1(WF_GLIST, g);
    std::vector<wk_sunpo_rec> sizes;
    for (const size_row& r : kSizes) {
      wk_sunpo_rec s{};
      std::memcpy(s.name, r.name, std::strlen(r.name));
      s.b = r.b;
      s.d = r.d;
      sizes.push_back(s);
    }
    Building::put(WF_WK_SUNPO, sizes);
    wk_kyodo_rec k{};
    std::memcpy(k.name, "G1", 2);
    k.fc = 20, k.ft = 15, k.fb = static_cast<float>(kFb), k.fs = static_cast<float>(kFs);
    k.e = 10;  // kN/mm²
    Building::put1(WF_WK_KYODO, k);
    wkhan2_rec h = wkhan2_form_defaults();
    h.head.defl_div = 300;
    h.head.defl_mm = 0;
    h.defl_increase = 0;
    Building::put1(WF_WKHAN2, h);
    kw_kjg_rec kj{};
    std::memcpy(kj.head.label, "L1", 2);
    kj.depth = 0.235f;
    kj.DFL[5] = numerator;
    Building::put1(WF_KW_KJG, kj);
    // The pier's stress-stage blocks and its frame forces differ from the capacity block: a
    // check that read them would load the lintel otherwise.
    kw_mow_rec mow{};
    for (int slot : {0, 1}) {
      mow.slot[slot].v[MOW_T_POS] = 40000;
      mow.slot[slot].v[MOW_T_NEG] = 30000;
    }
    mow.slot[TIMBER_CAPACITY_SLOT].v[MOW_T_POS] = e4;
    mow.slot[TIMBER_CAPACITY_SLOT].v[MOW_T_NEG] = e8;
    Building::put1(WF_KW_MOW, mow);
    kw_fow_rec fow{};
    fow.N[FC_HORIZONTAL] = 25;
    Building::put1(WF_KW_FOW, fow);
    Building::put1(WF_KW_WFOW, fow);
    wfc_closeall();
    ASSERT_EQ(calc_model_load(), 0) << runlog();
    ASSERT_EQ(stor_load(0), 0) << runlog();
    ASSERT_EQ(elms_load(), 0) << runlog();
  }
  kw_gd2x4_rec run() {
    EXPECT_EQ(hari_dan_2x4_hoyu(), 0) << runlog();
    const auto hy = read<kw_gd2x4_rec>("KW_GDHY");
    EXPECT_EQ(hy.size(), 1u);
    return hy.empty() ? kw_gd2x4_rec{} : hy[0];
  }
  // The NG mark of the lintel's member in the element table.
  static int ng_mark() {
    const elm_rec* el = ELMS(2, 1, 1);
    return el ? el->atm[0].ov_f74 : -1;
  }
  static std::string name_of(const char (&n)[10]) { return std::string(n, strnlen(n, sizeof n)); }
};

TEST_F(TimberHoyu, WallAboveLoadsTheLintelThroughItsCapacityEndForces) {
  write();
  const kw_gd2x4_rec r = run();
  // Positive sense: E4 down at the right foot, E8 up at the left; negative: the reverse.
  const statics pos = simple_beam({{kFootRight, e4 / 1000.0}, {kFootLeft, -e8 / 1000.0}});
  const statics neg = simple_beam({{kFootLeft, e8 / 1000.0}, {kFootRight, -e4 / 1000.0}});
  ASSERT_NEAR(pos.moment, 5.0, 1e-12);  // R_L = 1.5 kN; M(2 m) = 3 + 2
  EXPECT_NEAR(pos.left + pos.right, (e4 - e8) / 1000.0, 1e-12);
  const double zx = 3.8 * 23.5 * 23.5 / 6, area = 3.8 * 23.5;  // cm³, cm²
  for (int c : {GDC_SEIS_POS, GDC_WIND_POS}) {
    // The record shows a sagging moment negative and the left reaction as a negative shear.
    EXPECT_NEAR(r.M[1][c], -pos.moment, 1e-5) << c;
    EXPECT_NEAR(r.Q[0][c], -pos.left, 1e-5) << c;
    EXPECT_NEAR(r.Q[2][c], pos.right, 1e-5) << c;
    EXPECT_NEAR(r.sigma[1][c], 1000 * pos.moment / zx, 1e-4) << c;
    EXPECT_NEAR(r.tau[2][c], 15 * pos.right / area, 1e-5) << c;
  }
  for (int c : {GDC_SEIS_NEG, GDC_WIND_NEG}) {
    EXPECT_NEAR(r.M[1][c], -neg.moment, 1e-5) << c;
    EXPECT_NEAR(r.Q[0][c], -neg.left, 1e-5) << c;
    EXPECT_NEAR(r.Q[2][c], neg.right, 1e-5) << c;
  }
  EXPECT_NEAR(neg.moment, -pos.moment, 1e-12);
  // Within the allowable stresses: no NG and no proposal.
  EXPECT_LT(1000 * pos.moment / zx, kSfb);
  EXPECT_EQ(r.ng_bend, 0);
  EXPECT_EQ(r.ng_shear, 0);
  EXPECT_EQ(r.ng_defl, 0);
  EXPECT_EQ(r.proposed_n, 0.0f);
  EXPECT_EQ(ng_mark(), 0);
}

TEST_F(TimberHoyu, DeflectionAloneGetsNoProposalWhileBendingIsResized) {
  // δL = 10⁷·N/(E·I) with I = 3.8·23.5³/12 cm⁴: 2.43 cm over the limit of 400/300 cm, the
  // stresses of the walls above within the allowable ones.
  numerator = 10;
  write();
  const double ix = 3.8 * std::pow(23.5, 3) / 12;
  kw_gd2x4_rec r = run();
  EXPECT_NEAR(r.defl_long, 1e7 * numerator / (10000 * ix), 1e-4);
  EXPECT_GT(r.defl_long, 400.0 / 300);
  EXPECT_NE(r.ng_defl, 0);
  EXPECT_EQ(r.ng_bend, 0);
  EXPECT_EQ(r.ng_shear, 0);
  EXPECT_EQ(r.proposed_n, 0.0f);
  EXPECT_EQ(name_of(r.proposed_size), "");
  EXPECT_EQ(name_of(r.size_name), "38x235");  // the member's own section, not a trial
  EXPECT_EQ(r.n, 1.0);
  EXPECT_EQ(ng_mark(), 0);

  // Twice the end forces: M = 10 kN·m, σ = 28.6 N/mm² over sfb = 16 on one 38 x 235. One
  // 38 x 286 still gives 19.3; two 38 x 140 give 40.3; two 38 x 235 give 14.3 and pass.
  elms_free();
  timber_reset();
  e4 = 12000, e8 = 4000;
  numerator = 0;
  write();
  r = run();
  const statics pos = simple_beam({{kFootRight, e4 / 1000.0}, {kFootLeft, -e8 / 1000.0}});
  ASSERT_NEAR(pos.moment, 10.0, 1e-12);
  EXPECT_GT(1000 * pos.moment / (3.8 * 23.5 * 23.5 / 6), kSfb);
  EXPECT_EQ(r.ng_bend, 0);
  EXPECT_EQ(r.ng_shear, 0);
  EXPECT_EQ(r.ng_defl, 0);
  EXPECT_EQ(r.n, 2.0);
  EXPECT_EQ(name_of(r.size_name), "38x235");
  EXPECT_NEAR(r.sigma[1][GDC_SEIS_POS], 1000 * pos.moment / (2 * 3.8 * 23.5 * 23.5 / 6), 1e-4);
  EXPECT_EQ(r.proposed_n, 2.0f);
  EXPECT_EQ(name_of(r.proposed_size), "38x235");
  EXPECT_EQ(ng_mark(), 1);
}

TEST_F(TimberHoyu, TheLintelCarriesTheBlockTheWallForceStepWrites) {
  // The pier's two-by-four capacity record gives its end forces: 6000 N down at the right
  // end, 2000 N of uplift at the left (NL = -2000). The capacity block starts empty.
  e4 = e8 = 0;
  write();
  std::vector<wt_elm_rec> el = read<wt_elm_rec>("WT_ELM");
  ASSERT_EQ(el.size(), 2u);
  el[1].hstw_rec = 1;
  Building::put(WF_WT_ELM, el);
  kw_hstw_rec hs{};
  hs.NR = 6000;
  hs.NL = -2000;
  hs.M = 9;
  Building::put1(WF_KW_HSTW, hs);
  Building::put1(WF_HOKE, hoke_rec{});  // no capacity frame forces: the two-by-four record
  Building::put1(WF_KW_HFOW, kw_fow_rec{});
  wfc_closeall();
  ASSERT_EQ(hoyu_wall_force(), 0) << runlog();
  const kw_gd2x4_rec r = run();
  const statics pos = simple_beam({{kFootRight, 6.0}, {kFootLeft, -2.0}});
  const statics neg = simple_beam({{kFootLeft, 2.0}, {kFootRight, -6.0}});
  for (int c : {GDC_SEIS_POS, GDC_WIND_POS}) {
    EXPECT_NEAR(r.M[1][c], -pos.moment, 1e-5) << c;
    EXPECT_NEAR(r.Q[2][c], pos.right, 1e-5) << c;
  }
  for (int c : {GDC_SEIS_NEG, GDC_WIND_NEG}) EXPECT_NEAR(r.M[1][c], -neg.moment, 1e-5) << c;
}

}  // namespace
