// The foundation stage on the samples (houses on foundation beams; sample 3 of two storeys): the
// suite is installed into a fresh root, the main job enters the sample and calculates it
// through the stress stage, and stage 10 then runs in this process with the foundation
// library's routines bound: nothing of it is left unbuilt, the strip step's load points carry
// the lowest level's axial total, and the two foundation-beam files number their beams alike;
// the samples' strip footings carry the house and their own weight; sample 3 on a mat carries
// the whole house on the mat's level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/found.h"
#include "common/recfile/records/found_beam.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/wallframe.h"
#include "engine/control/calc_start.h"
#include "engine/control/driver.h"
#include "engine/foundation/bind.h"
#include "engine/foundation/zcmft.h"
#include "platform/plat_text.h"
#include "tests/support/sample_job.h"
#include "tests/support/temp_root.h"

namespace {

class FoundSample : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override {
    calc_control_reset();
    calc_routines_reset();
    found_reset();
    wfc_closeall();
  }
  kobu_test::TempRoot root;
};

TEST_P(FoundSample, ItsRoutinesRunAndTheLoadPointsCarryTheLowestLevel) {
  ASSERT_NO_FATAL_FAILURE(kobu_test::run_sample_job(root, GetParam()));
  foundation_bind();
  const std::string log = root.host() + "/c/KOBU/WCOMP.LOG";
  const int16_t ticks[CALC_STAGES] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  ASSERT_EQ(calc_stage_run(10, 10, ticks), 0);
  wfc_closeall();
  const std::string run = kobu_test::TempRoot::read_file(log);  // the stage starts its own log
  // The foundation's routines and all the steps of kisomain are bound, the foundation beams'
  // included, and kisomain runs to its end.
  for (const char* r : {"chkrsl_purge", "beta_kiso_calc", "nuno_kiso_calc", "kisomain"})
    EXPECT_EQ(run.find(std::string(r) + ": not built"), std::string::npos) << run;
  for (int s = 0; s < FOUND_STEPS; ++s)
    EXPECT_EQ(run.find(std::string(found_step_name(static_cast<found_step>(s))) + ": not built"),
              std::string::npos) << run;
  EXPECT_NE(run.find(sj("KISO_MAIN: --<< 計算終了 >>--")), std::string::npos) << run;
  ASSERT_EQ(wfc_project_set(1), 0);
  // Both foundation-beam runs numbered the same beams alike: each element's number is none or
  // a record of both files, and the files hold as many records as there are numbers.
  const auto stress = wfc_read_all<km_gdaw_rec>(WF_KM_GDAW);
  const auto capacity = wfc_read_all<km_gdaw_rec>(WF_KM_GDAW2);
  EXPECT_EQ(stress.size(), capacity.size());
  size_t numbered = 0;
  for (const wt_elm_rec& e : wfc_read_all<wt_elm_rec>(WF_WT_ELM)) {
    if (e.found_rec == -1) continue;
    ASSERT_GE(e.found_rec, 0);
    ASSERT_LT(static_cast<size_t>(e.found_rec), stress.size());
    EXPECT_NE(e.fogkm, 0);
    EXPECT_EQ(stress[static_cast<size_t>(e.found_rec)].head.level, capacity[static_cast<size_t>(e.found_rec)].head.level);
    ++numbered;
  }
  EXPECT_EQ(numbered, stress.size());
  // The strip step's load points carry the lowest level's axial total the stage's axial
  // transfer reports ("[X(..)+Y(..)]=[total]").
  const auto pts = wfc_read_all<kw_btb_rec>(WF_KW_BTBN);
  ASSERT_FALSE(pts.empty()) << run;
  double n = 0;
  for (const kw_btb_rec& b : pts) n += b.N;
  const size_t at = run.find(")]=[");
  ASSERT_NE(at, std::string::npos) << run;
  const double total = std::stod(run.substr(at + 4));
  EXPECT_GT(total, 0.0);
  EXPECT_NEAR(n, total, 0.006);
  // The samples stand on strip footings, one per wall and as long as the wall, with 0.5 m x
  // 20 kN/m3 of footing and soil: the level takes the load points and the footings' own
  // weight, W = N + 10 kN/m2 x A. Sample 1: four walls on 450 mm, A = 2 x 0.45 x (3.64 +
  // 2.73); sample 2: ten walls of 27.3 m on 450 mm; sample 3: 27 walls, 450 mm under the outer
  // 34.58 m but 500 mm under its four short corner pieces of 1.365 m under the eaves, 600 mm
  // under the inner 12.285 m.
  const int walls = GetParam() == 1 ? 4 : GetParam() == 2 ? 10 : 27;
  const double area = GetParam() == 1   ? 2 * 0.45 * (3.64 + 2.73)
                      : GetParam() == 2 ? 0.45 * 27.3
                                        : 0.45 * (34.58 - 4 * 1.365) + 0.5 * 4 * 1.365 + 0.6 * 12.285;
  EXPECT_EQ(wfc_rcnt(WF_KSLIST), walls);
  const auto levels = wfc_read_all<kw_betan_rec>(WF_KW_BETAN);
  const auto foot = wfc_read_all<kw_btsn_rec>(WF_KW_BTSN);
  ASSERT_EQ(levels.size(), 1u) << run;
  ASSERT_EQ(foot.size(), static_cast<size_t>(walls)) << run;
  EXPECT_NEAR(levels[0].A, area, 1e-3);
  EXPECT_NEAR(levels[0].W, total + 10.0 * area, 0.01 + 1e-5 * total);
  EXPECT_NEAR(levels[0].sigma0, (total + 10.0 * area) / area, 0.01);
  // Each footing bears its wall's column and its own weight: together the level's W.
  double borne = 0;
  for (const kw_btsn_rec& f : foot) borne += f.Nf;
  EXPECT_NEAR(borne, levels[0].W, 0.01 + 1e-5 * total);
}

INSTANTIATE_TEST_SUITE_P(Samples, FoundSample, ::testing::Values(1, 2, 3));

// Sample 3 on a mat: the lower floor of level 0 over the whole plan, floor list entry 4
// (RC床150: 150 mm of concrete at 24 kN/m3, 30 mm of mortar at 20 kN/m3, the frame live load
// 1.3 kN/m2, no unit load of its own). The mat's level carries the whole house as the ground
// sees it: the lowest level's axial total of the stage's axial transfer and the lower floor's
// 5.5 kN/m2 over the plan of 10.01 x 7.28 m.
TEST_F(FoundSample, TheMatOfSample3CarriesTheWholeHouse) {
  ASSERT_NO_FATAL_FAILURE(kobu_test::install_suite(root));
  std::string script = kobu_test::TempRoot::read_file(root.host() + "/c/KOBU/samples/sample3.txt");
  const size_t end = script.find("# Saved at the end of the run.");
  ASSERT_NE(end, std::string::npos);
  script.insert(end, "menu 14 6\nclick left 4 28 84\nnode 1 1 press\nnode 13 9 release\n");
  const std::string path = root.host() + "/mat3.txt";
  kobu_test::TempRoot::write_file(path, script);
  ASSERT_NO_FATAL_FAILURE(kobu_test::run_script_job(root, path));
  foundation_bind();
  const int16_t ticks[CALC_STAGES] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  ASSERT_EQ(calc_stage_run(10, 10, ticks), 0);
  wfc_closeall();
  const std::string run = kobu_test::TempRoot::read_file(root.host() + "/c/KOBU/WCOMP.LOG");
  ASSERT_EQ(wfc_project_set(1), 0);
  const auto levels = wfc_read_all<kw_beta_rec>(WF_KW_BETA);
  ASSERT_EQ(levels.size(), 1u) << run;
  EXPECT_EQ(levels[0].level, 0);
  const size_t at = run.find(")]=[");
  ASSERT_NE(at, std::string::npos) << run;
  const double total = std::stod(run.substr(at + 4));
  EXPECT_GT(total, 0.0);
  const double mat = (0.15 * 24.0 + 0.03 * 20.0 + 1.3) * 10.01 * 7.28;
  EXPECT_NEAR(levels[0].W, total + mat, 0.1);
  double n = 0, w = 0;
  for (const kw_btb_rec& b : wfc_read_all<kw_btb_rec>(WF_KW_BTB)) n += b.N;
  for (const kw_bts_rec& p : wfc_read_all<kw_bts_rec>(WF_KW_BTS)) w += p.W;
  EXPECT_NEAR(n + w, levels[0].W, 1e-3 * levels[0].W);
}

}  // namespace
