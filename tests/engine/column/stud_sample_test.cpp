// The stud check on sample 3 (a two-storey house of 6 x 4 spans): the suite is installed into
// a fresh root, the main job enters the sample and calculates it through the stress stage,
// and the check runs on the project's wall frame for both force sets. Every wall pier of both
// storeys gets its record at the number its element keeps, the two force sets number their
// records alike, and on the lowest storey the wall-end compression the end studs carry is at
// least half the stage-0 axial force of the wall column plus the overturning share of the
// seismic case (the foot moment over the pier length), both recomputed from the records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/stud.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "engine/column/stud.h"
#include "engine/control/calc_start.h"
#include "engine/control/tables.h"
#include "tests/support/job_spawn.h"
#include "tests/support/temp_root.h"

namespace {

constexpr int32_t kStage6 = CCPM_STAGE1 << 5;

class StudSample : public ::testing::Test {
 protected:
  void TearDown() override {
    calc_control_reset();
    stud_reset();
    wfc_closeall();
  }
  void run_sample3() {
    const std::string inst = root.host() + "/c/KOBU";
    ASSERT_EQ(kobu_test::spawn_job({KOBU_CMAKE, "--install", KOBU_BUILD_DIR, "--prefix", inst}, {}, root.host() + "/install.txt"), 0)
        << kobu_test::TempRoot::read_file(root.host() + "/install.txt");
    const std::string out = root.host() + "/job.txt";
    kobu_test::spawn_job({inst + "/kobujob", inst + "/samples/sample3.txt"}, {"KOBU_ROOT=" + root.host(), "KOBU_DEADLINE=300"}, out);
    const std::string job = kobu_test::TempRoot::read_file(out);
    ASSERT_EQ(wfc_ini_read(), 0);
    ASSERT_EQ(wfc_project_set(1), 0);
    const auto ccpm = wfc_read_all<ccpm_rec>(WF_CCPM);
    ASSERT_EQ(ccpm.size(), 1u);
    ASSERT_TRUE(ccpm[0].done & kStage6) << job;
    // The engine's state as the column stage sees it.
    ASSERT_EQ(calc_model_load(), 0);
    ASSERT_EQ(stor_load(8), 0);
    ASSERT_EQ(elms_load(), 0);
  }
  kobu_test::TempRoot root;
};

bool same_place(const kw_cd2x4_rec& r, const wt_elm_rec& e) {
  return r.storey == e.storey && r.line == e.line && r.number == e.member;
}

TEST_F(StudSample, EveryStudWallHasItsRecordAndTheEndStudsCarryAxialAndOverturning) {
  ASSERT_NO_FATAL_FAILURE(run_sample3());
  ASSERT_EQ(tatewaku_check(1, 0), 0);
  const auto elm0 = wfc_read_all<wt_elm_rec>(WF_WT_ELM);
  const auto cd = wfc_read_all<kw_cd2x4_rec>(WF_KW_CD2X4);
  const auto ng = wfc_read_all<kw_cd2x4_rec>(WF_KW_CD2X4N);
  const auto kjc = wfc_read_all<kw_kjc_rec>(WF_KW_KJC);
  const auto mow = wfc_read_all<kw_mow_rec>(WF_KW_MOW);
  const auto wkai = wfc_read_all<wkai_rec>(WF_WKAI);
  const int levels = wfc_read_all<rcnt_rec>(WF_RCNT).at(0).nz;
  ASSERT_FALSE(cd.empty());
  int piers = 0, storeys[2] = {}, lowest = 99, failing = 0;
  for (const wt_elm_rec& e : elm0)
    if (e.kind != WT_BEAM) lowest = std::min<int>(lowest, e.storey);
  for (const wt_elm_rec& e : elm0) {
    if (e.kind == WT_BEAM) continue;
    ++piers;
    ASSERT_GE(e.cd2x4_rec, 0);
    ASSERT_LT(static_cast<size_t>(e.cd2x4_rec), cd.size());
    const kw_cd2x4_rec& r = cd[static_cast<size_t>(e.cd2x4_rec)];
    EXPECT_TRUE(same_place(r, e)) << e.storey << " " << int(e.line) << " " << int(e.member);
    EXPECT_NE(r.name[0], 0) << "a stud wall of a two-by-four storey has its member name";
    // Studs of the storey's wall height less the plates (11.4 cm), 38 x 89 as the wall list has
    // them: slenderness and buckling factor as the section gives them.
    const size_t row = static_cast<size_t>(levels - e.storey);
    ASSERT_LT(row, wkai.size());
    EXPECT_NEAR(r.lk, wkai[row].wall_height / 10.0 - 11.4, 1e-4);
    EXPECT_NEAR(r.lambda, r.lk / (r.d / std::sqrt(12.0)), 1e-3);
    EXPECT_NEAR(r.eta, stud_eta(r.lambda), 1e-6);
    if (e.storey - lowest < 2) ++storeys[e.storey - lowest];
    if (std::any_of(r.ng, r.ng + 6, [](uint8_t b) { return b != 0; })) ++failing;
    if (e.storey != lowest) continue;
    // The stage-0 axial force of the wall column whose label the record carries.
    const auto c = std::find_if(kjc.begin(), kjc.end(),
                                [&](const kw_kjc_rec& k) { return std::memcmp(k.head.label, r.name, 10) == 0; });
    ASSERT_NE(c, kjc.end());
    EXPECT_GE(r.n_long, c->N_T - 1e-4) << "the pier carries at least its first column's load";
    // The overturning share of the seismic case: the foot moment over the pier length.
    ASSERT_LT(static_cast<size_t>(e.force_rec), mow.size());
    const double L = e.length / 1000.0;
    ASSERT_GT(L, 0.0);
    const double share = std::fabs(mow[static_cast<size_t>(e.force_rec)].slot[0].v[MOW_M_BASE]) / L;
    EXPECT_GT(share, 0.0);
    const double carried = std::max(r.nc[0][0], r.nc[0][1]);
    EXPECT_GE(carried, c->N_T * 1000.0 / 2.0 + share - 1e-2 * std::max(1.0, share))
        << e.storey << " " << int(e.line) << " " << int(e.member);
  }
  EXPECT_EQ(static_cast<size_t>(piers), cd.size());
  EXPECT_GT(storeys[0], 0);
  EXPECT_GT(storeys[1], 0);
  EXPECT_EQ(static_cast<size_t>(failing), ng.size());

  // The second force set numbers its records as the first: record n of both is one element.
  ASSERT_EQ(tatewaku_check(1, 1), 0);
  const auto elm1 = wfc_read_all<wt_elm_rec>(WF_WT_ELM);
  const auto cd2 = wfc_read_all<kw_cd2x4_rec>(WF_KW_CD24K);
  ASSERT_EQ(elm1.size(), elm0.size());
  ASSERT_EQ(cd2.size(), cd.size());
  for (size_t i = 0; i < elm0.size(); ++i) {
    if (elm0[i].kind == WT_BEAM) continue;
    EXPECT_EQ(elm1[i].cd2x4_rec, elm0[i].cd2x4_rec) << i;
    const size_t n = static_cast<size_t>(elm1[i].cd2x4_rec);
    ASSERT_LT(n, cd2.size());
    EXPECT_TRUE(same_place(cd2[n], elm1[i])) << i;
    EXPECT_EQ(std::memcmp(cd2[n].name, cd[n].name, 10), 0) << i;
  }
  // The first set's list is still there for the bolt-type hold-down count of the second call.
  EXPECT_EQ(wfc_read_all<kw_cd2x4_rec>(WF_KW_CD2X4).size(), cd.size());
}

}  // namespace
