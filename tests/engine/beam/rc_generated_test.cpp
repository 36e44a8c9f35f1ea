// The concrete beam check on a generated building: a house of two storeys whose lower storey
// is of reinforced-concrete wall construction, with a girder, made by the test-support
// builder, its model generated and its stages 0 to 6 run by the engine program; then the
// beam check runs on the project. Every beam element gets one KW_GDAW record at its result
// number, its mid-span long-term design moment is the stress stage's centre moment of the
// element's force record, and a beam whose master leaves out the bottom bars of mid-span is
// marked NG in its record, in KW_GDAWN and in the warnings.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/progress/warn.h"
#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "common/recfile/records/beam_2x4.h"
#include "engine/beam/rc_beam.h"
#include "engine/beam/timber.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "tests/engine/beam/rc_frame.h"
#include "tests/engine/beam/rc_generated.h"

namespace {

class RcGenerated : public RcGeneratedRun {};

// Two storeys on 3 x 2 spans, walls all round but for the middle span of the front line of
// the lower storey, where a girder spans between the piers; the upper storey's wall stands on it.
kobu_test::building house() {
  kobu_test::building b;
  b.above = 2;
  b.masters = true;
  b.xspans = {910, 1820, 910};
  b.yspans = {1820, 1820};
  for (int z = 1; z <= 2; ++z) {
    for (int i = 0; i < 3; ++i) {
      if (z == 1 && i == 1)
        b.beam(kobu_test::x_edge(i, 0, z), 1);
      else
        b.wall(kobu_test::x_edge(i, 0, z));
      b.wall(kobu_test::x_edge(i, 2, z));
    }
    for (int j = 0; j < 2; ++j) b.wall(kobu_test::y_edge(0, j, z)).wall(kobu_test::y_edge(3, j, z));
  }
  b.list(WF_GLIST, kobu_test::beam_entry("G1", 1, 300, 600));
  return b;
}

}  // namespace

// 3-D19 top and bottom at every position, 2-D10 stirrups at 200 mm, bars of the master's
// record 4 (SD345); with `no_bottom_mid` the bottom bars of mid-span are left out.
mlgir_rec girder_bars(bool no_bottom_mid) {
  mlgir_rec g = rc_girder_bars(19, 4, 3);
  std::memcpy(g.name, "G3-D19", 6);
  if (no_bottom_mid) g.counts[4 + 2] = 0;
  return g;
}

TEST_F(RcGenerated, EveryBeamElementGetsItsRecordWithTheStressStagesMoments) {
  for (bool weak : {false, true}) {
    SCOPED_TRACE(weak ? "no bottom bars at mid-span" : "3-D19 top and bottom");
    kobu_test::building b = house();
    run_to_stage6(b, 1);
    // The project's reinforcement master 1 is the girder's own.
    const mlgir_rec g = girder_bars(weak);
    ASSERT_GE(wfc_writ(WF_MLGIR, 0, 1, &g), 0);
    wfc_closeall();
    check();
    const rc_project_forces pf = project_forces();
    const auto& [elm, gdaw, fog, wfog, owari, jk, sn, levels] = pf;
    std::vector<int32_t> seen;
    int beams = 0, ng = 0;
    for (const wt_elm_rec& e : elm) {
      if (e.kind != WT_BEAM) continue;
      ++beams;
      ASSERT_GE(e.check_rec, 0);
      ASSERT_LT(static_cast<size_t>(e.check_rec), gdaw.size());
      EXPECT_EQ(std::count(seen.begin(), seen.end(), e.check_rec), 0);
      seen.push_back(e.check_rec);
      const kw_gdaw_rec& r = gdaw[static_cast<size_t>(e.check_rec)];
      EXPECT_EQ(r.head.level, e.level);
      EXPECT_EQ(r.head.line, e.line);
      ASSERT_LT(static_cast<size_t>(e.force_rec), fog.size());
      // Both lateral cases carry the same long-term forces; mid-span long-term moment:
      // -(sL w5 + w4 + (w8 - w0)/2 - kC (w8 - w0)/2), the long-term moments scaled by the
      // storey's stress increase factor.
      const kw_fog_rec& f = fog[static_cast<size_t>(e.force_rec)];
      EXPECT_FLOAT_EQ(wfog[static_cast<size_t>(e.force_rec)].MC[0], f.MC[0]);
      const size_t row = static_cast<size_t>(levels - e.level - 1);
      const double k = row < owari.size() ? owari[row].beam[r.head.dir] : 1.0;
      const double sl = sn.kind == 2 ? sn.f_long : 0.0;
      const double half = (f.MR[0] - f.ML[0]) * k / 2;
      const double want = -(sl * f.MC[1] + f.MC[0] * k + half - jk.k_centre * half);
      EXPECT_NEAR(r.m[1][0], want, 1e-5 * std::fmax(1.0, std::fabs(want)));
      EXPECT_NE(want, 0.0);
      EXPECT_GT(r.b[1], 0);
      if (r.head.bend_ng || r.head.shear_ng) ++ng;
      // Mid-span, long-term, bottom bars in tension: the bars left out fail there.
      EXPECT_EQ((r.bend_ng_col[0] & gdaw_bend_bit(1, 1)) != 0, weak && r.m[1][0] < 0);
    }
    EXPECT_GT(beams, 0);
    EXPECT_EQ(gdaw.size(), static_cast<size_t>(beams));
    EXPECT_EQ(ng > 0, weak);
    EXPECT_EQ(all<kw_gdaw_rec>(WF_KW_GDAWN).size(), static_cast<size_t>(ng));
    EXPECT_EQ(warn_get(40) + warn_get(41), static_cast<float>(ng));
    rc_reset();
    calc_control_reset();
    warn_reset();
    wfc_closeall();
  }
}

// A concrete ground storey under a two-by-four storey, an opening of list entry 1 (whose
// entry names two lintels) in the front wall of each: the concrete over the lower opening is
// designed by the concrete check alone, the lintel over the upper one is checked as timber
// alone; the concrete check gives the timber storey's beam its all-zero record.
TEST_F(RcGenerated, EachBeamOfAMixedBuildingGetsTheCheckOfItsMaterial) {
  kobu_test::building b;
  b.above = 2;
  b.masters = true;
  b.kinds = {1, 0};
  b.xspans = {910, 1820, 910};
  b.yspans = {1820, 1820};
  for (int z = 1; z <= 2; ++z) {
    const int w = z == 1 ? 8 : 1;  // wall list entries of master set 1: WRC180, a timber wall
    for (int i = 0; i < 3; ++i) b.wall(kobu_test::x_edge(i, 0, z), w).wall(kobu_test::x_edge(i, 2, z), w);
    for (int j = 0; j < 2; ++j) b.wall(kobu_test::y_edge(0, j, z), w).wall(kobu_test::y_edge(3, j, z), w);
    b.opening(kobu_test::x_edge(1, 0, z), 1);
  }
  run_to_stage6(b, 1);
  const mlgir_rec g = girder_bars(false);
  ASSERT_GE(wfc_writ(WF_MLGIR, 0, 1, &g), 0);
  wfc_closeall();
  ASSERT_EQ(calc_model_load(), 0) << runlog();
  ASSERT_EQ(stor_load(7), 0) << runlog();
  ASSERT_EQ(elms_load(), 0) << runlog();
  ASSERT_EQ(hari_dan_2x4(0), 0) << runlog();
  ASSERT_EQ(hari_dan_rc(), 0) << runlog();
  const auto elm = all<wt_elm_rec>(WF_WT_ELM);
  const auto gdaw = all<kw_gdaw_rec>(WF_KW_GDAW);
  const auto timber = all<kw_gd2x4_rec>(WF_KW_GD2X4);
  const kw_gdaw_rec zero{};
  int concrete = 0, lintels = 0;
  for (const wt_elm_rec& e : elm) {
    if (e.kind != WT_BEAM || (e.level != 1 && e.level != 2)) continue;
    SCOPED_TRACE(testing::Message() << "level " << int(e.level) << " line " << int(e.line));
    ASSERT_GE(e.check_rec, 0);
    ASSERT_LT(static_cast<size_t>(e.check_rec), gdaw.size());
    const kw_gdaw_rec& r = gdaw[static_cast<size_t>(e.check_rec)];
    if (e.level == 1) {
      // Concrete: no timber record, a designed concrete record.
      EXPECT_EQ(e.cd2x4_rec, -1);
      EXPECT_EQ(r.head.level, 1);
      EXPECT_EQ(r.head.line, e.line);
      EXPECT_GT(r.b[1], 0);
      ++concrete;
    } else {
      // Timber: the lintel's record, and an all-zero concrete record that is never NG.
      ASSERT_GE(e.cd2x4_rec, 0);
      ASSERT_LT(static_cast<size_t>(e.cd2x4_rec), timber.size());
      const kw_gd2x4_rec& t = timber[static_cast<size_t>(e.cd2x4_rec)];
      EXPECT_EQ(t.storey, 2);
      EXPECT_EQ(t.lintel, 1);
      EXPECT_GE(t.d[0], 1.0f);
      EXPECT_EQ(std::memcmp(&r, &zero, sizeof r), 0);
      ++lintels;
    }
  }
  EXPECT_EQ(concrete, 1);
  EXPECT_EQ(lintels, 1);
  // No timber record of the concrete storey.
  for (const kw_gd2x4_rec& t : timber) EXPECT_NE(t.storey, 1);
}
