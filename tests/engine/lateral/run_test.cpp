// The seismic stages on generated buildings: the model generation program and the engine run
// as programs on projects made by the test-support builder. The seismic weights of each level
// add up to the axial forces of stage 0 carried into it, the lowest storey's shear is its
// coefficient times the weight above it, and a run that starts again at stage 1 gives the
// same files.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/recfile/records/engine.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/seismic.h"
#include "tests/engine/control/generated_run.h"

namespace {

class SeismicRun : public GeneratedRun {
 protected:
  std::string bytes(const char* name) {
    wfc_closeall();
    return kobu_test::TempRoot::read_file(root.host(std::string("C:\\DATA\\zd001\\") + name + ".DAT"));
  }
};

TEST_F(SeismicRun, LevelWeightsAreTheAxialForcesCarriedIntoThemAndTheLowestShearIsCiTimesSumWi) {
  struct Case {
    int above;
    std::vector<int32_t> xs, ys;
  };
  for (const Case& c : {Case{1, {910}, {910}}, Case{2, {910, 1820, 910}, {1820, 1820}}}) {
    SCOPED_TRACE(c.above);
    generate(walls_all_round(c.above, c.xs, c.ys));
    engine({1001, 1003});
    ccpm_rec cc{};
    ASSERT_GE(wfc_read(WF_CCPM, 0, 1, &cc), 0);
    ASSERT_TRUE(cc.done & (CCPM_STAGE1 << 1)) << runlog();
    // The seismic axial forces of the piers of each storey, as stage 1 leaves them.
    std::map<int, double> axial, weight;
    for (const kw_kjc_rec& r : all<kw_kjc_rec>(WF_KW_KJC)) axial[r.head.level] += r.N_JT;
    for (const kw_sui_rec& r : all<kw_sui_rec>(WF_KW_SUI)) weight[r.zid] += r.ntl;
    ASSERT_GE(axial.size(), static_cast<size_t>(c.above));
    for (const auto& [level, n] : axial) {
      SCOPED_TRACE(level);
      EXPECT_GT(n, 0.0);
      EXPECT_NEAR(weight[level], n, 1e-4 * n) << runlog();
    }
    const auto jis = all<kw_jis_rec>(WF_KW_JIS);
    ASSERT_EQ(jis.size(), static_cast<size_t>(2 * (c.above + 1)));
    for (int d = 0; d < 2; ++d) {
      const kw_jis_rec& low = jis[static_cast<size_t>(2 + d)];  // storey 1, above the base row
      EXPECT_EQ(low.kind, 1);
      EXPECT_FLOAT_EQ(low.alpha, 1.0f);
      EXPECT_GT(low.qi, 0.0f);
      EXPECT_FLOAT_EQ(low.qi, low.ci * low.twi);
      EXPECT_NEAR(low.twi, weight[1], 1e-4 * weight[1]);
    }
    wfc_closeall();
    std::filesystem::remove_all(root.host("C:\\DATA\\zd001"));
  }
}

TEST_F(SeismicRun, ARunThatStartsAgainAtStageOneGivesTheSameFiles) {
  generate(walls_all_round(2, {910, 1820}, {1820}));
  engine({1001, 1003});
  const std::string kjc = bytes("KW_KJC"), sui = bytes("KW_SUI");
  ASSERT_GT(sui.size(), 40u);
  engine({1002});
  EXPECT_EQ(bytes("KW_KJC"), kjc);
  EXPECT_EQ(bytes("KW_SUI"), sui);
}

}  // namespace
