// The capacity stage on a generated two-storey two-by-four house: the stages up to the column
// checks run as the engine program, then stage 9 runs in this process. Route 2 refuses it;
// otherwise it runs whole, sets its bit, gives every storey and direction its level-table
// row, and each storey's capacity is the sum of its piers' capacities, each its element's
// design shear; the beam checks at capacity are numbered as the beam stage's.
#include <cmath>
#include <string>
#include <vector>

#include "common/recfile/records/beam_2x4.h"
#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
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
    EXPECT_EQ(r.level, e.storey);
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
  // The capacity checks of the beams are numbered as the beam stage's.
  EXPECT_GT(wfc_rcnt(WF_KW_GD2X4), 0);
  EXPECT_EQ(wfc_rcnt(WF_KW_GDHY), wfc_rcnt(WF_KW_GD2X4));
  EXPECT_EQ(wfc_rcnt(WF_KW_GDAWY), wfc_rcnt(WF_KW_GDAW));
}

}  // namespace
