// The first stage on a generated building: the model generation program and the engine run
// as programs on a project made by the test-support builder; the loads of the member-load
// records then add up to the own weights by hand and the floor loads handed over.
#include <filesystem>
#include <vector>

#include "common/recfile/records/engine.h"
#include "common/recfile/records/memload.h"
#include "tests/engine/control/generated_run.h"

namespace {

using Stage0Run = GeneratedRun;

TEST_F(Stage0Run, LoadsOfTheRecordsAddUpToTheOwnWeightsAndTheFloorLoads) {
  struct Case {
    int above;
    std::vector<int32_t> xs, ys;
    double perimeter;  // m of walls per storey
  };
  // Walls of dimension lumber weigh their finishes only: storeys x perimeter x 2.7 x 0.5.
  for (const Case& c : {Case{1, {910}, {910}, 3.64}, Case{2, {910, 1820, 910}, {1820, 1820}, 14.56}}) {
    SCOPED_TRACE(c.above);
    generate(walls_all_round(c.above, c.xs, c.ys));
    engine({1001});
    const auto col = all<kw_kjc_rec>(WF_KW_KJC);
    const auto gir = all<kw_kjg_rec>(WF_KW_KJG);
    double load = 0, own = 0;
    for (const kw_kjc_rec& r : col) load += r.N_K, own += r.own_weight;
    for (const kw_kjg_rec& g : gir) load += g.N_K[0] + g.N_K[1], own += g.own[0] + g.own[1];
    double floors = 0;
    for (const kjcw_rec& r : all<kjcw_rec>(WF_KW_KJCW)) floors += r.B_D + r.S_K + r.YS_K + r.CSK + r.T_K;
    for (const kjgw_rec& g : all<kjgw_rec>(WF_KW_KJGW))
      for (int e = 0; e < 2; ++e) floors += g.B_D[e] + g.S_K[e] + g.YS_K[e] + g.CSK[e] + g.T_K[e];
    const double hand = c.above * c.perimeter * 2.7 * 0.5;
    EXPECT_NEAR(own, hand, 1e-4 * hand) << runlog();
    EXPECT_NEAR(load, hand + floors, 1e-4 * (hand + floors));
    wfc_closeall();
    std::filesystem::remove_all(root.host("C:\\DATA\\zd001"));
  }
}

}  // namespace
