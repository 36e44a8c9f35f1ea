// The wall section check on a generated building: a wall-type concrete ground storey with an
// opening under two two-by-four storeys, run through the stress stage by the engine program,
// then checked here. Every concrete pier gets a record whose design axial force (recovered
// from its ultimate moment and its own bars) is the stage-0 axial force of its wall-force
// record plus the overturning share of the seismic case; the two-by-four piers get zero
// records; the element table names each pier's record.
#include <cmath>
#include <cstring>
#include <vector>

#include "common/recfile/records/memload.h"
#include "common/recfile/records/rcwall.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "common/progress/warn.h"
#include "engine/column/wcd.h"
#include "engine/control/elms.h"
#include "common/memload/kj.h"
#include "tests/engine/control/engine_test.h"
#include "engine/control/calc_start.h"
#include "engine/control/tables.h"
#include "tests/engine/control/generated_run.h"

namespace {

constexpr int32_t kStage6 = CCPM_STAGE1 << 5;
constexpr int kConcreteWall = 8;  // WLIST entry of master set 1: WRC180

class WallCheckRun : public GeneratedRun {
 protected:
  void TearDown() override {
    calc_control_reset();
    wcd_reset();
    GeneratedRun::TearDown();
  }
  // Runs the engine to the stress stage, then the wall section check in this process.
  void run(const kobu_test::building& b, float y_lateral_moment = 1.0f) {
    generate(b);
    // Force increase factors of the ground storey (level 1: record nz - 1 - 1 = 2, top first).
    std::vector<o_wari_rec> ow(static_cast<size_t>(std::max(wfc_rcnt(WF_O_WARI), 3)));
    wfc_read(WF_O_WARI, 0, wfc_rcnt(WF_O_WARI), ow.data());
    for (o_wari_rec& o : ow)
      for (float& v : o.pier) v = 1.0f;
    ow[2].pier[5] = y_lateral_moment;
    ASSERT_GE(wfc_writ(WF_O_WARI, 0, static_cast<int32_t>(ow.size()), ow.data()), 0);
    const int32_t nki = wfc_rcnt(WF_KI_WL);
    ASSERT_GT(nki, 0);
    ki_wl_rec k{};
    ASSERT_GE(wfc_read(WF_KI_WL, nki - 1, 1, &k), 0);
    k.wall_conc = 2;  // Fc21 for the ground storey (records top first)
    ASSERT_GE(wfc_writ(WF_KI_WL, nki - 1, 1, &k), 0);
    wfc_closeall();
    engine({1001, 1002, 1003, 1004, 1005, 1006, 1007});
    ccpm_rec cc{};
    ASSERT_GE(wfc_read(WF_CCPM, 0, 1, &cc), 0);
    ASSERT_TRUE(cc.done & kStage6) << runlog();
    ASSERT_EQ(calc_model_load(), 0);
    ASSERT_EQ(stor_load(8), 0);
    ASSERT_EQ(elms_load(), 0);
    warn_reset();
    before = all<wt_elm_rec>(WF_WT_ELM);
    ASSERT_EQ(WCD_CALL(), 0) << runlog();
  }
  std::vector<wt_elm_rec> before;  // the element table as the stress stage left it
};

kobu_test::building concrete_ground_storey() {
  kobu_test::building b;
  b.above = 3;
  b.masters = true;
  b.kinds = {1, 0, 0};
  b.xspans = {1820, 910, 1820};
  b.yspans = {1820, 1820};
  const int nx = 3, ny = 2;
  for (int z = 1; z <= 3; ++z) {
    const int e = z == 1 ? kConcreteWall : 1;
    for (int i = 0; i < nx; ++i) b.wall(kobu_test::x_edge(i, 0, z), e).wall(kobu_test::x_edge(i, ny, z), e);
    for (int j = 0; j < ny; ++j) b.wall(kobu_test::y_edge(0, j, z), e).wall(kobu_test::y_edge(nx, j, z), e);
  }
  b.opening(kobu_test::x_edge(1, 0, 1), 1);
  return b;
}

double ft_short(const std::vector<mtetsu_rec>& t, int g) {
  return g >= 1 && g <= static_cast<int>(t.size()) ? t[static_cast<size_t>(g - 1)].ft_short : 0.0;
}

TEST_F(WallCheckRun, ConcretePiersCarryTheStageZeroAxialForcePlusTheOverturningShare) {
  run(concrete_ground_storey());
  const auto elm = all<wt_elm_rec>(WF_WT_ELM);
  const auto cdaw = all<kw_cdaw_rec>(WF_KW_CDAW);
  const auto fow = all<kw_fow_rec>(WF_KW_FOW);
  const auto steel = all<mtetsu_rec>(WF_MTETSU);
  ASSERT_FALSE(elm.empty());
  int concrete = 0, timber = 0, shared = 0;
  for (const wt_elm_rec& e : elm) {
    if (e.kind != WT_PIER) continue;
    ASSERT_GE(e.check_rec, 0);
    ASSERT_LT(static_cast<size_t>(e.check_rec), cdaw.size());
    const kw_cdaw_rec& r = cdaw[static_cast<size_t>(e.check_rec)];
    if (e.level != 1) {
      // A two-by-four pier: an all-zero record.
      const kw_cdaw_rec zero{};
      EXPECT_EQ(std::memcmp(&r, &zero, sizeof r), 0) << "level " << int(e.level);
      ++timber;
      continue;
    }
    ++concrete;
    SCOPED_TRACE(testing::Message() << "line " << int(e.line) << " dir " << int(e.dir) << " pier " << int(e.member));
    EXPECT_EQ(r.level, e.level);
    EXPECT_EQ(r.line, e.line);
    EXPECT_NE(r.label[0], 0);
    EXPECT_FLOAT_EQ(r.d[0][0], e.length / 10.0f);
    EXPECT_FLOAT_EQ(r.t[2][0], e.thick / 10.0f);
    ASSERT_LT(static_cast<size_t>(e.force_rec), fow.size());
    const kw_fow_rec& f = fow[static_cast<size_t>(e.force_rec)];
    EXPECT_FLOAT_EQ(r.n_long, static_cast<float>(f.N[0] + 1e-9));
    // U = F lw + W lw / 2 + N 1000 lw / 2 with F = 1.1 Σ a ft of end 0, W = 1.1 Σ a σy of the
    // wall bars, lw = 0.9 D (no orthogonal walls in master set 1).
    static const double kArea[] = {0, 0.71, 1.27, 1.99, 2.87};
    auto area = [&](int size) {
      const int i = size == 10 ? 1 : size == 13 ? 2 : size == 16 ? 3 : size == 19 ? 4 : 0;
      return kArea[i];
    };
    double F = 0;
    for (int row = 0; row < 2; ++row) F += r.bar_count[0][row] * area(r.bar_size[0][row]) * ft_short(steel, r.end_grade[row]);
    F *= 1.1;
    const double W = 1.1 * r.wall_bar_area * ft_short(steel, r.wall_grade);
    const double lw = 0.9 * r.d[0][0];
    ASSERT_GT(F, 0.0);
    const double n1 = (r.mu[0][0] - F * lw - 0.5 * W * lw) / (500.0 * lw);
    const double expect = static_cast<double>(f.N[0]) + f.N[2];
    EXPECT_NEAR(n1, expect, 1e-6 * r.mu[0][0] / (500.0 * lw) + 1e-4);
    if (std::fabs(f.N[2]) > 0.01) ++shared;
  }
  // Beams and narrow piers keep their own record numbers.
  ASSERT_EQ(before.size(), elm.size());
  int others = 0;
  for (size_t i = 0; i < elm.size(); ++i)
    if (elm[i].kind != WT_PIER) {
      EXPECT_EQ(elm[i].check_rec, before[i].check_rec);
      ++others;
    }
  EXPECT_GT(others, 0);
  EXPECT_GT(concrete, 0);
  EXPECT_GT(timber, 0);
  // The opening's spandrel hands an overturning share to the piers beside it.
  EXPECT_GT(shared, 0);
}

TEST_F(WallCheckRun, APierWithoutJointsAndTablesThatCannotBeHad) {
  run(concrete_ground_storey());
  const int32_t records = wcd().records;
  auto elm = all<wt_elm_rec>(WF_WT_ELM);
  // The first pier loses its joints: no record, error 22002 with its place, the walk goes on.
  size_t first = 0;
  while (elm[first].kind != WT_PIER) ++first;
  wt_elm_rec e = elm[first];
  e.joints = 0;
  e.check_rec = -1;
  ASSERT_GE(wfc_writ(WF_WT_ELM, static_cast<int32_t>(first), 1, &e), 0);
  ASSERT_EQ(WCD_CALL(), 0);
  EXPECT_EQ(wcd().records, records - 1);
  EXPECT_EQ(wfc_rcnt(WF_KW_CDAW), records - 1);
  elm = all<wt_elm_rec>(WF_WT_ELM);
  EXPECT_EQ(elm[first].check_rec, -1);
  EXPECT_NE(runlog().find("HASIRA NASI\r\n"), std::string::npos);
  // Allocation failures (the run log ends its lines with CR LF): a master table stops the
  // check, a group's elements skip the group.
  seam_alloc_bind(failing_alloc);
  g_fail_at = 1;
  EXPECT_EQ(WCD_CALL(), -1);
  EXPECT_EQ(g_fail_at, -1);
  EXPECT_NE(runlog().find("tet malloc error\r\n"), std::string::npos);
  g_fail_at = 4;  // MCONC, MTETSU, MLWLL, WT_CTL, then the first group
  EXPECT_EQ(WCD_CALL(), 0);
  EXPECT_EQ(g_fail_at, -1);
  seam_alloc_bind(nullptr);
  EXPECT_LT(wcd().records, records - 1);
  const auto ctl = all<wt_ctl_rec>(WF_WT_CTL);
  char text[40];
  std::snprintf(text, sizeof text, "wte n=(%d) malloc error\r\n", ctl[0].piers + ctl[0].others);
  EXPECT_NE(runlog().find(text), std::string::npos);
  wfc_closeall();
  const std::string cerr = kobu_test::TempRoot::read_file(root.host("C:\\DATA\\zd001\\CERR.DAT"));
  EXPECT_NE(cerr.find("22002"), std::string::npos);
  EXPECT_NE(cerr.find("22000"), std::string::npos);
}

TEST_F(WallCheckRun, FailingYPiersRaiseTheirWarningAndMarkTheirMembers) {
  // The lateral moments of the Y piers scaled by 200 in the ground storey.
  run(concrete_ground_storey(), 200.0f);
  const auto elm = all<wt_elm_rec>(WF_WT_ELM);
  const auto cdaw = all<kw_cdaw_rec>(WF_KW_CDAW);
  const auto ng = all<kw_cdaw_rec>(WF_KW_CDAWN);
  ASSERT_FALSE(ng.empty());
  EXPECT_EQ(static_cast<int>(ng.size()), wcd().ng[1]);
  EXPECT_EQ(wcd().ng[0], 0);
  EXPECT_EQ(warn_get(43), static_cast<float>(ng.size()));
  EXPECT_EQ(warn_get(42), 0.0f);
  EXPECT_TRUE(all<kw_cdaw_rec>(WF_KW_CDAWB).empty());
  size_t failing = 0;
  for (const wt_elm_rec& e : elm) {
    if (e.kind != WT_PIER) continue;
    const kw_cdaw_rec& r = cdaw[static_cast<size_t>(e.check_rec)];
    if (!r.ng) continue;
    EXPECT_EQ(r.dir, 1);
    EXPECT_NE(r.bend_ng[1] | r.bend_ng[2], 0);
    // A copy in KW_CDAWN, in the order of the walk.
    ASSERT_LT(failing, ng.size());
    EXPECT_EQ(std::memcmp(&ng[failing], &r, sizeof r), 0);
    ++failing;
    // The failing pier's members carry the NG mark in the element table.
    std::vector<wtjt_rec> jt(static_cast<size_t>(e.joints));
    ASSERT_GE(wfc_read(WF_WTJT, e.joint_first, e.joints, jt.data()), 0);
    for (const wtjt_rec& j : jt) {
      const elm_rec* el = ELMS(j.x, j.y, j.level);
      ASSERT_NE(el, nullptr);
      EXPECT_EQ(el->atm[j.sub].ov_f74, 1);
    }
  }
  EXPECT_EQ(failing, ng.size());
  // Without per-storey wall data the check stops before writing anything.
  wfc_clear(WF_KI_WL);
  EXPECT_EQ(WCD_CALL(), -1);
  EXPECT_EQ(wfc_rcnt(WF_KW_CDAW), 0);
  wfc_closeall();
  EXPECT_NE(kobu_test::TempRoot::read_file(root.host("C:\\DATA\\zd001\\CERR.DAT")).find("22001"), std::string::npos);
}

}  // namespace
