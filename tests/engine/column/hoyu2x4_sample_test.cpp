// The capacity stage on sample 3 (a two-storey house): the main job calculates it through the
// column checks, then stage 9 runs in this process with the engine's routines bound. It runs
// whole and sets its bit, and every storey's capacity in each direction is the sum of the
// capacities of its piers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/wallframe.h"
#include "engine/beam/bind.h"
#include "engine/column/bind.h"
#include "engine/control/calc_start.h"
#include "engine/control/driver.h"
#include "engine/lateral/bind.h"
#include "tests/support/sample_job.h"
#include "tests/support/temp_root.h"

namespace {

class HoyuSample : public ::testing::Test {
 protected:
  void TearDown() override {
    calc_control_reset();
    calc_routines_reset();
    wfc_closeall();
  }
  kobu_test::TempRoot root;
};

TEST_F(HoyuSample, SampleThreeRunsTheStageWhole) {
  ASSERT_NO_FATAL_FAILURE(kobu_test::run_sample_job(root, 3));
  lateral_bind();
  column_bind();
  beam_bind();
  const int16_t ticks[CALC_STAGES] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  ASSERT_EQ(calc_stage_run(9, 9, ticks), 0);
  wfc_closeall();
  const std::string run = kobu_test::TempRoot::read_file(root.host() + "/c/KOBU/WCOMP.LOG");
  EXPECT_EQ(run.find("not built"), std::string::npos) << run;
  ASSERT_EQ(wfc_project_set(1), 0);
  const auto ccpm = wfc_read_all<ccpm_rec>(WF_CCPM);
  ASSERT_EQ(ccpm.size(), 1u);
  EXPECT_TRUE(ccpm[0].done & CCPM_STAGE9) << run;
  const auto hstw = wfc_read_all<kw_hstw_rec>(WF_KW_HSTW);
  const auto kai = wfc_read_all<ckw_kai_rec>(WF_CKW_KAI);
  ASSERT_FALSE(hstw.empty()) << run;
  ASSERT_EQ(kai.size(), 2u);
  for (size_t s = 0; s < kai.size(); ++s)
    for (int d = 0; d < 2; ++d) {
      double sum = 0;
      for (const kw_hstw_rec& r : hstw)
        if (r.level == static_cast<int>(s) + 1 && r.dir == d) sum += r.Qu;
      EXPECT_GT(sum, 0.0) << s << d;
      EXPECT_NEAR(kai[s].Qu[d][0], sum, 1e-4 * sum) << s << d;
    }
  EXPECT_EQ(wfc_read_all<senai_level_rec>(WF_KW_SENAI).size(), 3u);
}

}  // namespace
