// The foundation-beam design on a generated building: a house of two storeys whose lower
// storey is of reinforced-concrete wall construction, with girders in its front and back
// lines, made by the test-support builder, its model generated and its stages 0 to 6 run by
// the engine program; then the beam stage's concrete check and, standing in for the ground
// reaction, one KW_FOGKM record per girder; then the foundation-beam design. Each girder's
// KM_GDAW record holds the long-term and seismic left-loading design moments worked from its
// force records, its ground reaction and the beam stage's choice of case, and a girder whose
// ground reaction its bars cannot carry is NG.
#include <cmath>
#include <cstring>
#include <vector>

#include "common/progress/warn.h"
#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/found_beam.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "engine/beam/rc_beam.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "engine/foundation/hari_dan_kiso.h"
#include "tests/engine/beam/rc_frame.h"
#include "tests/engine/beam/rc_generated.h"

namespace {

// Two storeys on 3 x 2 spans of 1820 mm, walls all round but for the middle spans of the
// front and back lines of the lower storey, where girders span between the piers.
kobu_test::building house() {
  kobu_test::building b;
  b.above = 2;
  b.masters = true;
  b.xspans = {1820, 1820, 1820};
  b.yspans = {1820, 1820};
  for (int z = 1; z <= 2; ++z) {
    for (int j : {0, 2})
      for (int i = 0; i < 3; ++i) {
        if (z == 1 && i == 1)
          b.beam(kobu_test::x_edge(i, j, z), 1);
        else
          b.wall(kobu_test::x_edge(i, j, z));
      }
    for (int j = 0; j < 2; ++j) b.wall(kobu_test::y_edge(0, j, z)).wall(kobu_test::y_edge(3, j, z));
  }
  glist_rec g = kobu_test::named_record<glist_rec>("G1");
  g.kind = 1;
  g.width = 300;
  g.depth = 700;
  for (uint8_t& c : g.conc) c = 1;
  b.list(WF_GLIST, g);
  return b;
}

class KisoGenerated : public RcGeneratedRun {
 protected:
  void TearDown() override {
    kiso_beam_reset();
    RcGeneratedRun::TearDown();
  }
};

}  // namespace

TEST_F(KisoGenerated, EachGirderHoldsItsForcesWithTheGroundReaction) {
  run_to_stage6(house(), 1);
  const mlgir_rec bars = rc_girder_bars(19, 4, 3);  // 3-D19 top and bottom, SD345
  ASSERT_GE(wfc_writ(WF_MLGIR, 0, 1, &bars), 0);
  wfc_closeall();
  check();

  // The ground reaction of girder n (from 1): moments of n kN·m in every part, and for the
  // first girder a long-term left-end moment of -400 that its 3-D19 cannot carry.
  std::vector<wt_elm_rec> elm = all<wt_elm_rec>(WF_WT_ELM);
  std::vector<kw_fogkm_rec> fogkm;
  for (wt_elm_rec& e : elm) {
    if (e.kind != WT_BEAM) continue;
    kw_fogkm_rec g{};
    const float n = static_cast<float>(fogkm.size() + 1);
    for (int k = 0; k < 3; ++k) {
      g.endI[k] = n;
      g.centre[k] = n / 2;
      g.endJ[k] = -n;
      g.q1[k] = -n;
      g.q2[k] = n;
    }
    g.seismic2 = g.head1 = g.head2 = {n / 4, n / 8, n / 4, 0.5f, 0.5f};
    if (fogkm.empty()) g.endI[0] = -400;
    fogkm.push_back(g);
    e.fogkm = static_cast<int16_t>(fogkm.size());
  }
  ASSERT_GE(fogkm.size(), 2u);
  ASSERT_GE(wfc_writ(WF_WT_ELM, 0, static_cast<int32_t>(elm.size()), elm.data()), 0);
  ASSERT_GE(wfc_writ(WF_KW_FOGKM, 0, static_cast<int32_t>(fogkm.size()), fogkm.data()), 0);
  wfc_closeall();
  ASSERT_EQ(hari_dan_kiso(), 0) << runlog();

  const auto km = all<km_gdaw_rec>(WF_KM_GDAW);
  const rc_project_forces pf = project_forces();
  const auto& [elm_after, gdaw, fog, wfog, owari, jk, sn, levels] = pf;
  ASSERT_EQ(km.size(), fogkm.size());
  int32_t next = 0;
  for (const wt_elm_rec& e : elm_after) {
    if (e.kind != WT_BEAM) {
      EXPECT_EQ(e.found_rec, -1);
      continue;
    }
    SCOPED_TRACE(e.fogkm);
    EXPECT_EQ(e.found_rec, next++);  // in element order, from 0
    ASSERT_GE(e.found_rec, 0);
    ASSERT_LT(static_cast<size_t>(e.found_rec), km.size());
    const km_gdaw_rec& r = km[static_cast<size_t>(e.found_rec)];
    const kw_fogkm_rec& g = fogkm[static_cast<size_t>(e.fogkm - 1)];
    ASSERT_LT(static_cast<size_t>(e.check_rec), gdaw.size());
    const kw_gdaw_rec& stage = gdaw[static_cast<size_t>(e.check_rec)];
    EXPECT_EQ(r.head.level, e.level);
    EXPECT_EQ(r.head.line, e.line);
    // The storey's stress increase factors on the frame forces only.
    const size_t row = static_cast<size_t>(levels - e.level - 1);
    const int d = r.head.dir;
    const double kl = row < owari.size() ? owari[row].beam[d] : 1.0;
    const double kh = row < owari.size() ? owari[row].beam[4 + d] : 1.0;
    const double sL = sn.kind == 2 ? sn.f_long : 0.0, sE = sn.kind == 2 ? sn.f_seismic_beam : 0.0;
    const double a1 = e.end_left / 10.0, L = e.length / 10.0, l = a1 + L + e.end_right / 10.0;
    // Signed ground reaction: left-end and long-term centre moments change sign.
    const double G0[3] = {-g.endI[0], -g.centre[0], g.endJ[0]};
    const double Gl[3] = {-g.endI[2], g.centre[2], g.endJ[2]};
    const double G2[3] = {-g.head1.endI, g.head1.centre, g.head1.endJ};
    for (int pos = 0; pos < 3; ++pos) {
      SCOPED_TRACE(pos);
      // The beam stage's lateral moments choose the case: wind unless seismic is larger.
      const bool wind = std::fabs(stage.mk_case[pos][0]) <= std::fabs(stage.mk_case[pos][1]);
      const kw_fog_rec& w = (wind ? wfog : fog)[static_cast<size_t>(e.force_rec)];
      const double w0 = w.ML[0] * kl, w4 = w.MC[0] * kl, w8 = w.MR[0] * kl;
      const double half = (w8 - w0) / 2;
      const double col0[3] = {-(sL * w.ML[1] + jk.k_long * w0),
                              -(sL * w.MC[1] + w4 + half - jk.k_centre * half),
                              sL * w.MR[1] + jk.k_long * w8};
      // The lateral moment line from -w2 at the left support centre to w10 at the right one.
      const double w2 = w.ML[2] * kh, w10 = w.MR[2] * kh;
      const double FL = (w2 + w10) * a1 / l - w2, FR = (w2 + w10) * (a1 + L) / l - w2;
      const double face[3] = {FL, (FL + FR) / 2, FR};
      const double col1[3] = {FL - w0 - sE * w.ML[1], face[1] - w4 - sE * w.MC[1], FR + w8 + sE * w.MR[1]};
      const double want0 = col0[pos] + G0[pos];
      // The seismic column: the long-term reaction with the seismic increments (no snow part).
      const double want1 = col1[pos] + Gl[pos] + G0[pos] + G2[pos];
      const double tol = 1e-5 * std::fmax(1.0, std::fabs(want0) + std::fabs(want1));
      EXPECT_NEAR(r.m[pos][0], want0, tol);
      EXPECT_NEAR(r.m[pos][3], want1, tol);
      EXPECT_NEAR(r.m[pos][1], face[pos] + Gl[pos], tol);
      EXPECT_FLOAT_EQ(r.stage_mk[pos][0], stage.mk_case[pos][0]);
    }
    // The first girder's left end: about 400 kN·m against 3 x 2.87 x 19500 x 7/8 d.
    EXPECT_EQ((r.head.bend_ng & gdaw_bend_bit(0, 0)) != 0, e.fogkm == 1);
  }
  EXPECT_EQ(next, static_cast<int32_t>(km.size()));
}
