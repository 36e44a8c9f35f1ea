// The capacity stage on a generated two-storey two-by-four house: the stages up to the column
// checks run as the engine program, then stage 9 runs in this process. Route 2 refuses it;
// otherwise it runs whole, sets its bit, gives every storey and direction its level-table
// row, and each storey's capacity is the sum of its piers' capacities, each its element's
// design shear; the hold-down forces of a pier under an upper pier add that pier's, scaled by
// the level factor; the capacity wall-end blocks carry the piers' own records; and the beam
// checks at capacity are numbered as the beam stage's.
#include <cmath>
#include <string>
#include <vector>

#include "common/recfile/records/beam_2x4.h"
#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "engine/beam/bind.h"
#include "engine/column/bind.h"
#include "engine/control/calc_io.h"
#include "engine/control/calc_start.h"
#include "engine/control/driver.h"
#include "engine/lateral/bind.h"
#include "platform/plat_script.h"
#include "tests/engine/control/generated_run.h"

namespace {

class Hoyu2x4Run : public GeneratedRun {
 protected:
  void SetUp() override {
    GeneratedRun::SetUp();
    kobu_test::building b = walls_all_round(2, {1820, 1820}, {1820, 2730});
    b.opening(kobu_test::x_edge(1, 0, 1), 1);  // a lintel for the timber check
    b.wall(kobu_test::y_edge(1, 0, 1)).wall(kobu_test::y_edge(1, 1, 1));
    generate(b);
    ASSERT_EQ(wfc_project_set(1), 0);
    wlist_rec w{};
    ASSERT_GE(wfc_read(WF_WLIST, 0, 1, &w), 0);
    w.face[0] = w.face[1] = 1;  // the first sheathing on both faces
    ASSERT_GE(wfc_writ(WF_WLIST, 0, 1, &w), 0);
    wfc_closeall();
    engine({1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009});
    ccpm_rec c{};
    ASSERT_GE(wfc_read(WF_CCPM, 0, 1, &c), 0);
    ASSERT_TRUE(c.done & 0x800) << runlog();
    ASSERT_FALSE(c.done & CCPM_STAGE9);
    ASSERT_EQ(calc_model_load(), 0);
    lateral_bind();
    column_bind();
    beam_bind();
  }
  void TearDown() override {
    calc_control_reset();
    calc_routines_reset();
    GeneratedRun::TearDown();
  }
  int32_t stage9() {
    const int16_t ticks[CALC_STAGES] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    EXPECT_TRUE(plat_script_load_text("answer ok\n"));
    EXPECT_EQ(calc_stage_run(9, 9, ticks), 0);
    wfc_closeall();
    EXPECT_EQ(wfc_project_set(1), 0);
    ccpm_rec c{};
    EXPECT_GE(wfc_read(WF_CCPM, 0, 1, &c), 0);
    return c.done;
  }
};

TEST_F(Hoyu2x4Run, RouteTwoRefusesThenTheStageRunsWhole) {
  wkhan2_rec h2{};
  calc_wkhan2_read(h2);  // the defaults of the form: the project has no record yet
  h2.route2 = 1;
  ASSERT_GE(wfc_writ(WF_WKHAN2, 0, 1, &h2), 0);
  EXPECT_FALSE(stage9() & CCPM_STAGE9);
  bool box = false;
  for (const auto& r : plat_recorded()) box = box || r.find("ルート２です(保有×)") != std::string::npos;
  EXPECT_TRUE(box);
  EXPECT_EQ(wfc_rcnt(WF_KW_HSTW), 0);

  h2.route2 = 0;
  ASSERT_GE(wfc_writ(WF_WKHAN2, 0, 1, &h2), 0);
  // The level factors limited to 1 (HOKE byte 17), the capacity frames not storey by storey.
  hoke_rec ho{};
  ASSERT_GE(wfc_read(WF_HOKE, 0, 1, &ho), 0);
  ho.level_factors = 1;
  ho.capacity_forces = 0;
  ASSERT_GE(wfc_writ(WF_HOKE, 0, 1, &ho), 0);
  const int32_t done = stage9();
  const std::string log = runlog();
  EXPECT_TRUE(done & CCPM_STAGE9) << log;
  EXPECT_EQ(log.find("not built"), std::string::npos) << log;

  // The project takes the capacity from the design shear on the element (wall multipliers):
  // each pier's record is its element's, addressed by the number the element keeps.
  ASSERT_EQ(h2.head.method, 0);
  const auto hstw = all<kw_hstw_rec>(WF_KW_HSTW);
  ASSERT_GE(hstw.size(), 8u) << log;
  size_t seen = 0;
  for (const wt_elm_rec& e : all<wt_elm_rec>(WF_WT_ELM)) {
    if (e.hstw_rec <= 0) continue;
    ASSERT_LE(static_cast<size_t>(e.hstw_rec), hstw.size());
    const kw_hstw_rec& r = hstw[static_cast<size_t>(e.hstw_rec - 1)];
    ++seen;
    EXPECT_EQ(r.level, e.level);
    EXPECT_GT(r.Qu, 0.0f);
    EXPECT_NEAR(r.Qu, e.q_ult / 1000.0, 1e-5 * r.Qu);
    EXPECT_NEAR(r.pa, e.length / 1000.0 * e.dir_factor, 1e-6);
    EXPECT_NEAR(r.M, r.Qu * r.h, 1e-5 * r.M);
  }
  EXPECT_EQ(seen, hstw.size());
  // Storey capacity of each direction: the sum of its piers'.
  const auto kai = all<ckw_kai_rec>(WF_CKW_KAI);
  ASSERT_EQ(kai.size(), 2u);
  const auto senai = all<senai_level_rec>(WF_KW_SENAI);
  ASSERT_EQ(senai.size(), 3u);  // the base and two storeys
  for (int st = 0; st < 2; ++st)
    for (int d = 0; d < 2; ++d) {
      double sum = 0;
      int n = 0;
      for (const kw_hstw_rec& r : hstw)
        if (r.level == st + 1 && r.dir == d) sum += r.Qu, ++n;
      EXPECT_GT(n, 0) << st << d;
      EXPECT_NEAR(kai[static_cast<size_t>(st)].Qu[d][0], sum, 1e-4 * sum) << st << d;
      EXPECT_NEAR(kai[static_cast<size_t>(st)].Qu[d][1], sum, 1e-4 * sum) << st << d;
      const senai_level_rec& l = senai[static_cast<size_t>(st + 1)];
      EXPECT_NEAR(l.Q[d], sum, 1e-4 * sum) << st << d;
      EXPECT_FLOAT_EQ(l.Fs[d], kai[static_cast<size_t>(st)].fs[d]);
      EXPECT_FLOAT_EQ(l.factor[st + 1][d], 1.0f);
    }
  // Hold-down forces: an upper-storey pier receives nothing, so its ends carry its own couple
  // -M/pa and M/pa; a pier under one of the same extents adds that pier's end forces scaled by
  // the factor of the upper level at its own storey.
  const auto elm = all<wt_elm_rec>(WF_WT_ELM);
  int stacked = 0;
  for (const wt_elm_rec& u : elm) {
    if (u.hstw_rec <= 0 || u.level != 2) continue;
    const kw_hstw_rec& ru = hstw[static_cast<size_t>(u.hstw_rec - 1)];
    EXPECT_NEAR(ru.NL, -ru.M / ru.pa * 1000, 1e-4 * std::fabs(ru.NL) + 1e-3);
    EXPECT_NEAR(ru.NR, ru.M / ru.pa * 1000, 1e-4 * std::fabs(ru.NR) + 1e-3);
    for (const wt_elm_rec& l : elm) {
      if (l.hstw_rec <= 0 || l.level != 1 || l.dir != u.dir || l.line != u.line) continue;
      if (l.wza[WZ_LU][0] != u.wza[WZ_LD][0] || l.wza[WZ_RU][0] != u.wza[WZ_RD][0]) continue;
      const kw_hstw_rec& rl = hstw[static_cast<size_t>(l.hstw_rec - 1)];
      const double f = senai[1].factor[2][u.dir != 0 ? 1 : 0];
      EXPECT_GT(f, 0.0);
      EXPECT_LE(f, 1.0);
      EXPECT_NEAR(rl.NL, -rl.M / rl.pa * 1000 + f * ru.NL, 1e-4 * std::fabs(rl.NL) + 1e-2);
      EXPECT_NEAR(rl.NR, rl.M / rl.pa * 1000 + f * ru.NR, 1e-4 * std::fabs(rl.NR) + 1e-2);
      ++stacked;
    }
  }
  EXPECT_GT(stacked, 0);
  // Without the capacity frame forces the piers' capacity wall-end blocks carry their own
  // records: M x 1000, NR and -NL, no capacity axial force.
  const auto mow = all<kw_mow_rec>(WF_KW_MOW);
  for (const wt_elm_rec& e : elm) {
    if (e.hstw_rec <= 0) continue;
    ASSERT_LT(static_cast<size_t>(e.force_rec), mow.size());
    const kw_hstw_rec& r = hstw[static_cast<size_t>(e.hstw_rec - 1)];
    for (int b = 4; b <= 5; ++b) {
      const float* w = mow[static_cast<size_t>(e.force_rec)].slot[b].v;
      EXPECT_NEAR(w[0], r.M * 1000, 1e-4 * std::fabs(w[0]) + 1e-2);
      EXPECT_FLOAT_EQ(w[1], r.NR);
      EXPECT_FLOAT_EQ(w[2], -r.NL);
      EXPECT_EQ(w[24], 0.0f);
    }
  }
  // The capacity checks of the beams are numbered as the beam stage's.
  EXPECT_GT(wfc_rcnt(WF_KW_GD2X4), 0);
  EXPECT_EQ(wfc_rcnt(WF_KW_GDHY), wfc_rcnt(WF_KW_GD2X4));
  // Every beam element gets a concrete record (all zero in a two-by-four storey) in both.
  EXPECT_GT(wfc_rcnt(WF_KW_GDAW), 0);
  EXPECT_EQ(wfc_rcnt(WF_KW_GDAWY), wfc_rcnt(WF_KW_GDAW));
  for (const wt_elm_rec& e : elm)
    if (e.kind == WT_BEAM) {
      EXPECT_GE(e.check_rec, 0);
      EXPECT_LT(e.check_rec, wfc_rcnt(WF_KW_GDAWY));
    }
}

}  // namespace
