// The timber check on a generated two-storey building: the stages up to the stress stage run
// as the engine program, then the check runs in this process on the project. The lintel over
// the opening and the timber girder get records whose stresses are M/Z and 1.5Q/A of the
// record's own forces and section, the element numbers address them, a second pass writes the
// same records, and a member cured by no size keeps its own section as the proposal.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/progress/warn.h"
#include "common/recfile/records/beam_2x4.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "engine/beam/bind.h"
#include "engine/beam/timber.h"
#include "engine/control/driver.h"
#include "engine/control/elms.h"
#include "engine/lateral/bind.h"
#include "engine/control/calc_start.h"
#include "engine/control/tables.h"
#include "tests/engine/control/generated_run.h"

namespace {

constexpr int32_t kStage6 = CCPM_STAGE1 << 5;

class TimberRun : public GeneratedRun {
 protected:
  // Size and count of the girder; a test may make it fail.
  virtual int16_t girder_size() const { return 7; }  // 210
  virtual int16_t girder_plies() const { return 2; }
  // Two storeys walled all round, an opening of list entry 1 in the front wall of storey 1
  // and a timber girder (beam list entry 1: 2 x 38 x 235 mm of grade 3) in an inner wall line,
  // under a wall of storey 2.
  void SetUp() override {
    GeneratedRun::SetUp();
    kobu_test::building b = walls_all_round(2, {910, 1820, 910}, {1820, 1820});
    b.opening(kobu_test::x_edge(1, 0, 1), 1);
    b.beam(kobu_test::y_edge(2, 0, 1), 1);
    // The girder's line carries walls beside it and above it.
    b.wall(kobu_test::y_edge(2, 1, 1)).wall(kobu_test::y_edge(2, 0, 2)).wall(kobu_test::y_edge(2, 1, 2));
    ASSERT_EQ(kobu_test::make_project(b, 1), "");
    ASSERT_EQ(wfc_project_set(1), 0);
    glist_rec g = kobu_test::named_record<glist_rec>("TG1");
    g.kind = 4;
    g.width = 38, g.depth = 235;
    g.sunpo = girder_size();
    const int16_t grade = 3;
    std::memcpy(g.res_42, &grade, sizeof grade);
    g.plies = girder_plies();
    ASSERT_GE(wfc_writ(WF_GLIST, 0, 1, &g), 0);
    wfc_closeall();
    generate_on_project();
    engine({1001, 1002, 1003, 1004, 1005, 1006, 1007});
    ccpm_rec cc{};
    ASSERT_GE(wfc_read(WF_CCPM, 0, 1, &cc), 0);
    ASSERT_TRUE(cc.done & kStage6) << runlog();
    ASSERT_EQ(calc_model_load(), 0);
    ASSERT_EQ(stor_load(7), 0);
    ASSERT_EQ(elms_load(), 0);
  }
  void TearDown() override {
    elms_free();
    calc_control_reset();
    GeneratedRun::TearDown();
  }
  // The generation of generate() on the project made in SetUp.
  void generate_on_project() {
    ASSERT_EQ(wekst_rebuild(), 0);
    ASSERT_EQ(kai_names_sync(), 0);
    ASSERT_EQ(kaibetsu_reset(), 0);
    wlist_rec w = kobu_test::named_record<wlist_rec>("W1");
    w.kind = 1, w.position = 1, w.layers = 1, w.layer_weight = 500;
    ASSERT_GE(wfc_writ(WF_WLIST, 0, 1, &w), 0);
    wfc_closeall();
    ASSERT_EQ(exec_wait("C:\\KOBU\\kobuplan.exe"), 0);
    ASSERT_EQ(wfc_project_set(1), 0);
    ccpm_rec c{};
    ASSERT_GE(wfc_read(WF_CCPM, 0, 1, &c), 0);
    c.done |= CCPM_FLOORS;
    ASSERT_GE(wfc_writ(WF_CCPM, 0, 1, &c), 0);
    wfc_closeall();
  }
};

TEST_F(TimberRun, LintelAndGirderRecordsCarryStressesOfTheirOwnForces) {
  ASSERT_EQ(hari_dan_2x4(0), 0);
  const std::vector<kw_gd2x4_rec> r = all<kw_gd2x4_rec>(WF_KW_GD2X4);
  ASSERT_GE(r.size(), 2u) << runlog();
  bool lintel = false, girder = false;
  for (const kw_gd2x4_rec& g : r) {
    lintel = lintel || g.lintel == 1;
    if (g.lintel == 0) {
      girder = true;
      EXPECT_EQ(g.n, 2.0);
      EXPECT_FLOAT_EQ(g.b[0], 3.8f);
      EXPECT_FLOAT_EQ(g.d[0], 23.5f);
    }
    // Section of the group and the stresses of every position and case from the record.
    const double zx = g.n * g.b[0] * g.d[0] * g.d[0] / 6, a = g.n * g.b[0] * g.d[0];
    EXPECT_NEAR(g.zx, zx, 1e-4 * zx);
    EXPECT_NEAR(g.a, a, 1e-4 * a);
    for (int i = 0; i < 3; ++i)
      for (int c = 0; c < GDC_OOP; ++c) {
        const double m = std::fabs(g.M[i][c]), q = std::fabs(g.Q[i][c]);
        EXPECT_NEAR(g.sigma[i][c], 1000 * m / zx, 1e-4 * (1 + 1000 * m / zx)) << i << c;
        EXPECT_NEAR(g.tau[i][c], 15 * q / a, 1e-4 * (1 + 15 * q / a)) << i << c;
      }
    // The long-term mid-span moment sags under the member's own loads (negative in the
    // record's sense).
    EXPECT_LT(g.M[1][GDC_LONG], 0.0f);
    EXPECT_GT(g.f_long[2], 0.0);
  }
  EXPECT_TRUE(lintel);
  EXPECT_TRUE(girder);
  // Every beam element names its record, or -1.
  int named = 0;
  for (const wt_elm_rec& e : all<wt_elm_rec>(WF_WT_ELM)) {
    if (e.kind != WT_BEAM) continue;
    if (e.cd2x4_rec < 0) {
      EXPECT_EQ(e.check_rec, -1);
      continue;
    }
    ASSERT_LT(static_cast<size_t>(e.cd2x4_rec), r.size());
    ++named;
  }
  EXPECT_EQ(static_cast<size_t>(named), r.size());
}

TEST_F(TimberRun, SecondPassWritesTheSameRecords) {
  ASSERT_EQ(hari_dan_2x4(0), 0);
  ASSERT_EQ(hari_dan_2x4(1), 0);
  const std::vector<kw_gd2x4_rec> a = all<kw_gd2x4_rec>(WF_KW_GD2X4);
  const std::vector<kw_gd2x4_rec> b = all<kw_gd2x4_rec>(WF_KW_GD242);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(kw_gd2x4_rec)), 0);
}

// One piece of 38 x 64 mm over 1820 mm under a wall fails; the search proposes a size and a
// count that pass, the record keeps its own section and the member gets the NG mark.
class TimberRunWeak : public TimberRun {
 protected:
  int16_t girder_size() const override { return 3; }  // 203
  int16_t girder_plies() const override { return 1; }
};

TEST_F(TimberRunWeak, FailingGirderGetsTheFirstPassingProposal) {
  // The NG count adds to the values the floor checks of the stage set; the second pass
  // leaves them.
  warn_set(46, 2);
  warn_set(47, 3);
  ASSERT_EQ(hari_dan_2x4(0), 0);
  EXPECT_EQ(warn_get(46) + warn_get(47), 6.0f);
  ASSERT_EQ(hari_dan_2x4(1), 0);
  EXPECT_EQ(warn_get(46) + warn_get(47), 6.0f);
  const std::vector<kw_gd2x4_rec> r = all<kw_gd2x4_rec>(WF_KW_GD2X4);
  const kw_gd2x4_rec* g = nullptr;
  for (const kw_gd2x4_rec& x : r)
    if (x.lintel == 0) g = &x;
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->ng_bend || g->ng_shear || g->ng_defl);
  EXPECT_EQ(g->n, 1.0);
  EXPECT_STREQ(std::string(g->size_name, 8).c_str(), "203");
  // One piece of the deepest sizes carries the girder, so the search stays at the own count.
  EXPECT_EQ(g->proposed_n, 1.0f);
  ASSERT_NE(g->proposed_size[0], 0);
  EXPECT_STRNE(g->proposed_size, "203");
  const std::vector<kw_gd2x4_rec> n = all<kw_gd2x4_rec>(WF_KW_GD2X4N);
  ASSERT_FALSE(n.empty());
  EXPECT_EQ(std::memcmp(&n.back(), g, sizeof *g), 0);
  // The proposal, checked afresh with its size and count imposed, passes; a narrower or
  // (same width) less stiff size of the same count would not be proposed before it.
  const std::vector<wk_sunpo_rec> sizes = all<wk_sunpo_rec>(WF_WK_SUNPO);
  const wk_sunpo_rec* p = nullptr;
  for (const wk_sunpo_rec& s : sizes)
    if (s.name[0] && std::strncmp(s.name, g->proposed_size, 8) == 0) p = &s;
  ASSERT_NE(p, nullptr);
  EXPECT_GE(p->b * static_cast<double>(p->d) * p->d * p->d * g->proposed_n,
            38.0 * 64 * 64 * 64);
  // The NG mark of the member.
  for (const wt_elm_rec& e : all<wt_elm_rec>(WF_WT_ELM)) {
    if (e.kind != WT_BEAM || e.cd2x4_rec < 0 || r[static_cast<size_t>(e.cd2x4_rec)].lintel) continue;
    wtjt_rec j{};
    ASSERT_GE(wfc_read(WF_WTJT, e.joint_first, 1, &j), 0);
    elm_rec* el = ELMS(j.x, j.y, j.level);
    ASSERT_NE(el, nullptr);
    EXPECT_EQ(el->atm[j.sub].ov_f74, 1);
  }
}

// Stages 6 and 7 with the bending return asked for, in this process: the stage table runs the
// return and repeats both stages. The repeat's files equal those of the stress stage run
// afresh by the engine program followed by a fresh timber check, and the return is asked for
// once per run.
TEST_F(TimberRun, RepeatAfterTheBendingReturnEqualsAFreshProcess) {
  calc_routines_reset();
  lateral_bind();
  beam_bind();
  static int returns = 0;
  returns = 0;
  auto ok = [](const calc_run&, const calc_args&) { return 0; };
  for (calc_routine r : {CR_ANKA_2X4_CALC, CR_TENTO_CHECK, CR_TSUNAGI_YUKA_CHECK, CR_HARI_DAN_RC})
    calc_routine_bind(r, ok);
  calc_routine_bind(CR_WL_SQAR_STORE, [](const calc_run&, const calc_args&) { return ++returns, 0; });
  ghan_rec gh{};
  wfc_read(WF_GHAN, 0, 1, &gh);
  gh.bend_return = 1;
  ASSERT_GE(wfc_writ(WF_GHAN, 0, 1, &gh), 0);
  elms_free();
  int16_t ticks[CALC_STAGES] = {};
  ticks[6] = ticks[7] = ticks[8] = 1;
  ASSERT_EQ(calc_stage_run(6, 8, ticks), 0);
  EXPECT_EQ(returns, 1);
  ccpm_rec cc{};
  ASSERT_GE(wfc_read(WF_CCPM, 0, 1, &cc), 0);
  EXPECT_TRUE(cc.done & (CCPM_STAGE1 << 6));        // stage 7 completed after the repeat
  EXPECT_FALSE(cc.done & (CCPM_STAGE1 << 7));       // stage 8 is not built here
  const std::vector<int> files = {WF_KW_FOW, WF_KW_FOG, WF_KW_WFOW, WF_KW_MOWA, WF_KW_GD2X4, WF_KW_GD242};
  std::vector<std::vector<uint8_t>> repeat;
  auto bytes = [&](int f) {
    std::vector<uint8_t> v(static_cast<size_t>(std::max(wfc_rcnt(f), 0)) * static_cast<size_t>(wfc_recsize(f)));
    if (!v.empty()) {
      EXPECT_GE(wfc_read(f, 0, wfc_rcnt(f), v.data()), 0);
    }
    return v;
  };
  for (int f : files) repeat.push_back(bytes(f));
  ASSERT_FALSE(repeat[4].empty());

  gh.bend_return = 0;
  ASSERT_GE(wfc_writ(WF_GHAN, 0, 1, &gh), 0);
  calc_control_reset();
  wfc_closeall();
  engine({1007});
  ASSERT_EQ(calc_model_load(), 0);
  ASSERT_EQ(stor_load(7), 0);
  ASSERT_EQ(elms_load(), 0);
  ASSERT_EQ(hari_dan_2x4(0), 0);
  ASSERT_EQ(hari_dan_2x4(1), 0);
  for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(bytes(files[i]), repeat[i]) << files[i];
}

}  // namespace
