// The timber check on sample 3 through the installed suite: the main job enters the house,
// generates its model and calculates it; the beam stage completes, every window of the
// ground storey gets a lintel record, and each record's bending and shear stresses are M/Z and
// 1.5Q/A of its own moments, shears and section (recomputed here from the record's B, D and n).
// The two lintels and the doorway's dimension-lumber girder carrying a pier of the upper storey
// are designed in the seismic case for the frame's lateral moment line with that pier's foot
// moment standing on it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/beam_2x4.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "tests/support/suite_install.h"
#include "tests/support/temp_root.h"

namespace {

TEST(TimberSample, HouseThreeGetsItsLintelRecords) {
  kobu_test::TempRoot root;
  const std::string inst = root.host() + "/c/KOBU";
  // Installed as every test installs the suite: under the build's lock, since a second install
  // into the build at the same time rewrites the manifest another test is reading.
  ASSERT_NO_FATAL_FAILURE(kobu_test::install_suite(root));
  const std::string cmd = std::string("env KOBU_ROOT='") + root.host() + "' KOBU_DEADLINE=200 '" + inst +
                          "/kobujob' '" + inst + "/samples/sample3.txt' > '" + root.host() + "/job.txt' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << kobu_test::TempRoot::read_file(root.host() + "/job.txt");
  ASSERT_EQ(wfc_ini_read(), 0);
  ASSERT_EQ(wfc_project_set(1), 0);
  ccpm_rec c{};
  ASSERT_GE(wfc_read(WF_CCPM, 0, 1, &c), 0);
  ASSERT_TRUE(c.done & (CCPM_STAGE1 << 6)) << "the beam stage did not complete";
  std::vector<kw_gd2x4_rec> r(static_cast<size_t>(std::max(wfc_rcnt(WF_KW_GD2X4), 0)));
  if (!r.empty()) {
    ASSERT_GE(wfc_read(WF_KW_GD2X4, 0, static_cast<int32_t>(r.size()), r.data()), 0);
  }
  // Two windows W1690 in the front wall, one in the back wall and W780 in the east wall.
  int lintels = 0;
  for (const kw_gd2x4_rec& g : r) {
    lintels += g.lintel;
    ASSERT_GT(g.n, 0.0);
    const double zx = g.n * g.b[0] * g.d[0] * g.d[0] / 6, a = g.n * g.b[0] * g.d[0];
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < GDC_OOP; ++k) {
        const double s = 1000 * std::fabs(g.M[i][k]) / zx, t = 15 * std::fabs(g.Q[i][k]) / a;
        EXPECT_NEAR(g.sigma[i][k], s, 1e-4 * (1 + s)) << g.name;
        EXPECT_NEAR(g.tau[i][k], t, 1e-4 * (1 + t)) << g.name;
      }
    // The mid-span moment of a lintel under the floor and wall above it sags.
    EXPECT_LT(g.M[1][GDC_LONG], 0.0f) << g.name;
    EXPECT_GT(g.defl_long, 0.0f) << g.name;
  }
  EXPECT_EQ(lintels, 4);

  // The members under an upper pier: at each face the straight line of the frame's end
  // moments (KW_FOG of the whole member) plus the pier's foot moment J (its own wall force
  // record) shared over the member as a simple span of length t, -J x / t left of the pier and
  // J (t - x) / t right of it; the shear ((ML + MR) - J) / t. No seismic increase on this
  // house (O_WARI factors 1).
  std::vector<wt_elm_rec> el(static_cast<size_t>(wfc_rcnt(WF_WT_ELM)));
  std::vector<wt_ctl_rec> rows(static_cast<size_t>(wfc_rcnt(WF_WT_CTL)));
  ASSERT_GE(wfc_read(WF_WT_ELM, 0, static_cast<int32_t>(el.size()), el.data()), 0);
  ASSERT_GE(wfc_read(WF_WT_CTL, 0, static_cast<int32_t>(rows.size()), rows.data()), 0);
  int carrying = 0;
  for (const wt_ctl_rec& row : rows)
    for (int i = 0; i < row.piers + row.others; ++i) {
      const wt_elm_rec& b = el[static_cast<size_t>(row.first + i)];
      if (b.kind != WT_BEAM || b.split_chain <= 0 || b.cd2x4_rec < 0) continue;
      const kw_gd2x4_rec& g = r[static_cast<size_t>(b.cd2x4_rec)];
      kw_gsepa_rec s{};
      ASSERT_GE(wfc_read(WF_KW_GSEPA, b.split_chain - 1, 1, &s), 0);
      ASSERT_EQ(s.followed, 0);
      kw_fow_rec pier{};
      kw_fog_rec whole{};
      ASSERT_GE(wfc_read(WF_KW_FOW, el[static_cast<size_t>(row.first + s.pier)].force_rec, 1, &pier), 0);
      ASSERT_GE(wfc_read(WF_KW_FOG, b.force_rec, 1, &whole), 0);
      const double J = pier.M_btm[2], t = (b.length + static_cast<double>(b.end_left) + b.end_right) / 10.0;
      const double xp = 100.0 * s.a, sum = whole.ML[2] + static_cast<double>(whole.MR[2]);
      ASSERT_GT(std::fabs(J), 10.0);
      auto at = [&](double x) { return sum * x / t - whole.ML[2] + (x < xp ? -J * x / t : J * (t - x) / t); };
      const double left = at(b.end_left / 10.0), right = at((b.end_left + b.length) / 10.0);
      EXPECT_NEAR(g.M[0][GDC_SEIS_POS], left, 1e-3) << g.name;
      EXPECT_NEAR(g.M[2][GDC_SEIS_POS], right, 1e-3) << g.name;
      EXPECT_NEAR(g.Q[0][GDC_SEIS_POS], (sum - J) / (t / 100), 1e-3) << g.name;
      EXPECT_NEAR(g.fog[2], right, 1e-3) << g.name;
      ++carrying;
    }
  EXPECT_EQ(carrying, 3);
  wfc_closeall();
}

}  // namespace
