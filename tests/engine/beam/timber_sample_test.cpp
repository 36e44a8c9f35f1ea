// The timber check on sample 3 through the installed suite: the main job enters the house,
// generates its model and calculates it; the beam stage completes, every window of the
// ground storey gets a lintel record, and each record's bending and shear stresses are M/Z and
// 1.5Q/A of its own moments, shears and section (recomputed here from the record's B, D and n).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/beam_2x4.h"
#include "common/recfile/records/model.h"
#include "tests/support/temp_root.h"

namespace {

TEST(TimberSample, HouseThreeGetsItsLintelRecords) {
  kobu_test::TempRoot root;
  const std::string inst = root.host() + "/c/KOBU";
  const std::string cmd = std::string("'") + KOBU_CMAKE + "' --install '" + KOBU_BUILD_DIR +
                          "' --prefix '" + inst + "' > '" + root.host() + "/install.txt' 2>&1 && env KOBU_ROOT='" +
                          root.host() + "' KOBU_DEADLINE=200 '" + inst + "/kobujob' '" + inst +
                          "/samples/sample3.txt' > '" + root.host() + "/job.txt' 2>&1";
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
  wfc_closeall();
}

}  // namespace
