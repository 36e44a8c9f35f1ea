// The timber check of the capacity stage on a generated two-storey house with a lintel under
// a wall of the upper storey: the stages through the column checks run as the engine program,
// stage 9 in this process. Its records are numbered as the beam stage's, which it leaves as
// they were; a lintel made to fail in bending is re-sized and its record proposes its own
// (last tried) section.
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/records/beam_2x4.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "engine/beam/bind.h"
#include "engine/beam/timber.h"
#include "engine/column/bind.h"
#include "engine/control/calc_start.h"
#include "engine/control/driver.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "engine/lateral/bind.h"
#include "platform/plat_script.h"
#include "tests/engine/control/generated_run.h"

namespace {

class TimberHoyuRun : public GeneratedRun {
 protected:
  void TearDown() override {
    elms_free();
    calc_control_reset();
    calc_routines_reset();
    GeneratedRun::TearDown();
  }
};

TEST_F(TimberHoyuRun, RecordsInTheBeamStagesNumberingAndTheProposalOfAFailingLintel) {
  kobu_test::building b = walls_all_round(2, {910, 910, 910}, {1820, 1820});
  b.opening(kobu_test::x_edge(1, 0, 1), 1).opening(kobu_test::x_edge(2, 0, 1), 1);
  b.opening(kobu_test::x_edge(2, 0, 2), 1);
  generate(b);
  engine({1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009});
  const auto gd = all<kw_gd2x4_rec>(WF_KW_GD2X4);
  ASSERT_FALSE(gd.empty()) << runlog();
  ASSERT_EQ(calc_model_load(), 0);
  lateral_bind();
  column_bind();
  beam_bind();
  const int16_t ticks[CALC_STAGES] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  ASSERT_EQ(calc_stage_run(9, 9, ticks), 0);
  wfc_closeall();
  ASSERT_EQ(wfc_project_set(1), 0);
  const auto after = all<kw_gd2x4_rec>(WF_KW_GD2X4);
  ASSERT_EQ(after.size(), gd.size());
  EXPECT_EQ(std::memcmp(after.data(), gd.data(), gd.size() * sizeof(kw_gd2x4_rec)), 0);
  auto check_numbering = [&] {
    const auto hy = all<kw_gd2x4_rec>(WF_KW_GDHY);
    ASSERT_EQ(hy.size(), gd.size());
    for (size_t i = 0; i < gd.size(); ++i) {
      EXPECT_EQ(std::memcmp(hy[i].name, gd[i].name, sizeof gd[i].name), 0) << i;
      EXPECT_EQ(hy[i].storey, gd[i].storey) << i;
      EXPECT_EQ(hy[i].position, gd[i].position) << i;
      EXPECT_EQ(hy[i].line, gd[i].line) << i;
    }
    for (const wt_elm_rec& e : all<wt_elm_rec>(WF_WT_ELM))
      if (e.kind == WT_BEAM && e.cd2x4_rec >= 0) {
        EXPECT_LT(static_cast<size_t>(e.cd2x4_rec), hy.size());
      }
  };
  check_numbering();

  // A long-term moment of 30 kN·m on every beam: the lintels fail in bending.
  auto fog = all<kw_fog_rec>(WF_KW_FOG);
  ASSERT_FALSE(fog.empty());
  for (kw_fog_rec& f : fog) f.ML[0] = -30, f.MC[0] = 30, f.MR[0] = 30;
  ASSERT_GE(wfc_writ(WF_KW_FOG, 0, static_cast<int32_t>(fog.size()), fog.data()), 0);
  wfc_closeall();
  ASSERT_EQ(stor_load(7), 0);
  ASSERT_EQ(elms_load(), 0);
  ASSERT_EQ(hari_dan_2x4_hoyu(), 0) << runlog();
  wfc_closeall();
  ASSERT_EQ(wfc_project_set(1), 0);
  check_numbering();
  // Re-sized, a failing lintel keeps its last trial and proposes that trial's count and size.
  int resized = 0;
  for (const kw_gd2x4_rec& r : all<kw_gd2x4_rec>(WF_KW_GDHY)) {
    if (r.lintel != 1 || r.proposed_n == 0) continue;
    ++resized;
    EXPECT_EQ(r.proposed_n, static_cast<float>(static_cast<int>(r.n)));
    EXPECT_EQ(std::memcmp(r.proposed_size, r.size_name, sizeof r.size_name), 0);
  }
  EXPECT_GT(resized, 0);
  // The beam stage's records are still those of the beam stage.
  const auto again = all<kw_gd2x4_rec>(WF_KW_GD2X4);
  EXPECT_EQ(std::memcmp(again.data(), gd.data(), gd.size() * sizeof(kw_gd2x4_rec)), 0);
}

}  // namespace
