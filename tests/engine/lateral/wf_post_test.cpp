// The post step of a stress run on hand-written element tables and force files: a beam
// carrying two piers is split twice into chained pieces whose end moments share each pier's
// foot moment by the lever arms, and a pier standing on a lower pier with an offset hands its
// axial force over as M1 = -N e (nothing for e = 0); a run of another load set takes the
// split beam whole.
#include <gtest/gtest.h>

#include <vector>

#include "common/recfile/records/wallforce.h"
#include "engine/lateral/lateral.h"
#include "engine/lateral/wallframe.h"
#include "engine/lateral/wf_stress.h"
#include "tests/engine/control/engine_test.h"

namespace {


class WallPost : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    lateral_module_reset();
  }
  void TearDown() override {
    lateral_module_reset();
    EngineTest::TearDown();
  }
  static wt_elm_rec pier(int storey, int index, int x0, int x1, int rec) {
    wt_elm_rec e{};
    e.level = static_cast<uint8_t>(storey);
    e.index = static_cast<uint8_t>(index);
    e.kind = WT_PIER;
    const int y0 = (storey - 1) * 2400, y1 = storey * 2400;
    const int32_t w[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    std::memcpy(e.wza, w, sizeof w);
    e.cl_start[0] = e.cl_end[0] = (x0 + x1) / 2;
    e.length = x1 - x0;
    e.force_rec = rec;
    return e;
  }
  static wt_elm_rec beam(int storey, int index, int x0, int x1, int ext, int rec) {
    wt_elm_rec e{};
    e.level = static_cast<uint8_t>(storey);
    e.index = static_cast<uint8_t>(index);
    e.kind = WT_BEAM;
    e.cl_start[0] = x0;
    e.cl_end[0] = x1;
    e.end_left = e.end_right = ext;
    e.length = x1 - x0;
    e.force_rec = rec;
    return e;
  }
  void tables(const std::vector<wt_elm_rec>& e, const std::vector<kw_fow_rec>& w, int girders) {
    wt_ctl_rec c{};
    c.levels = 3;
    for (const wt_elm_rec& x : e) (x.kind == WT_BEAM ? c.others : c.piers)++;
    ASSERT_EQ(calc_write(WF_WT_CTL, 0, 1, &c), 0);
    ASSERT_EQ(calc_write(WF_WT_ELM, 0, static_cast<int32_t>(e.size()), e.data()), 0);
    ASSERT_EQ(calc_write(WF_KW_FOW, 0, static_cast<int32_t>(w.size()), w.data()), 0);
    std::vector<kw_fog_rec> g(static_cast<size_t>(girders));
    if (girders) {
      ASSERT_EQ(calc_write(WF_KW_FOG, 0, girders, g.data()), 0);
    }
  }
};

TEST_F(WallPost, ABeamCarryingTwoPiersIsSplitTwiceByTheLeverArms) {
  std::vector<wt_elm_rec> e = {pier(1, 0, 0, 900, 0), beam(1, 1, 900, 5400, 450, 0), pier(1, 2, 5400, 6300, 1),
                               pier(2, 0, 1550, 2450, 2), pier(2, 1, 3550, 4450, 3)};
  e[3].path_mark = e[4].path_mark = 1;
  std::vector<kw_fow_rec> w(4);
  w[2].M_btm[2] = -6.0f;  // foot moments of the two piers on the beam; their heads are free
  w[3].M_btm[2] = -9.0f;
  tables(e, w, 1);
  EXPECT_EQ(wallframe_post(0, 0, 0), 2);
  const auto split = read<kw_gsepa_rec>("KW_GSEPA");
  const auto fog = read<kw_fog_rec>("KW_FOG");
  const auto elm = read<wt_elm_rec>("WT_ELM");
  ASSERT_EQ(split.size(), 2u);
  ASSERT_EQ(fog.size(), 5u);  // the beam and two pieces per split
  EXPECT_EQ(elm[1].split_chain, 1);
  // First split: a from the extended start, c the distance to the next pier.
  const double a1 = 1.55, b1 = 3.85, c1 = 2.0;
  EXPECT_FLOAT_EQ(split[0].a, a1);
  EXPECT_FLOAT_EQ(split[0].b, b1);
  EXPECT_EQ(split[0].followed, 1);
  EXPECT_EQ(split[0].after, 2);  // the next split's record + 1
  EXPECT_EQ(split[0].before, 2);
  EXPECT_EQ(split[0].pier, 3);
  EXPECT_NEAR(fog[1].MR[2], 6.0 * c1 / (a1 + c1), 1e-5);
  EXPECT_NEAR(fog[2].ML[2], 6.0 * a1 / (a1 + c1), 1e-5);
  // Second split: on the piece after the first, a measured from the first pier.
  const double a2 = 2.0, b2 = 1.85;
  EXPECT_FLOAT_EQ(split[1].a, a2);
  EXPECT_FLOAT_EQ(split[1].b, b2);
  EXPECT_EQ(split[1].followed, 0);
  EXPECT_EQ(split[1].before, 4);
  EXPECT_EQ(split[1].after, 5);
  EXPECT_NEAR(fog[3].MR[2], 9.0 * b2 / (a2 + b2), 1e-5);
  EXPECT_NEAR(fog[3].ML[2], fog[2].ML[2], 1e-6);  // a copy of the piece it splits
  EXPECT_NEAR(fog[4].ML[2], 9.0 * a2 / (a2 + b2), 1e-5);
  // Every piece: MC = (MR - ML) / 2, QL = QR = (ML + MR) / its length.
  EXPECT_NEAR(fog[1].QL[2], (fog[1].ML[2] + fog[1].MR[2]) / a1, 1e-5);
  EXPECT_NEAR(fog[4].MC[2], (fog[4].MR[2] - fog[4].ML[2]) / 2, 1e-6);
  // A wind run of the same tables rebuilds the chain from an emptied file.
  EXPECT_EQ(wallframe_post(1, 0, 0), 2);
  EXPECT_EQ(read<kw_gsepa_rec>("KW_GSEPA").size(), 2u);
  // The marks of the wind run moved to the capacity byte.
  EXPECT_EQ(read<wt_elm_rec>("WT_ELM")[3].path_mark, 0);
  EXPECT_EQ(read<wt_elm_rec>("WT_ELM")[3].support2, 1);
}

// A run of the B load set after the seismic run has split the beam: its girder file holds
// only the whole beam's record, which the piers beside it take their axial forces from; the
// pieces of the seismic file are neither read nor written.
TEST_F(WallPost, AVariantRunTakesTheWholeBeamNotTheSplitPiecesOfAnotherFile) {
  std::vector<wt_elm_rec> e = {pier(1, 0, 0, 900, 0), beam(1, 1, 900, 5400, 450, 0), pier(1, 2, 5400, 6300, 1),
                               pier(2, 0, 1550, 2450, 2), pier(2, 1, 3550, 4450, 3)};
  e[3].path_mark = e[4].path_mark = 1;
  std::vector<kw_fow_rec> w(4);
  w[2].M_btm[2] = -6.0f;
  w[3].M_btm[2] = -9.0f;
  tables(e, w, 1);
  ASSERT_EQ(wallframe_post(0, 0, 0), 2);
  ASSERT_EQ(read<kw_fog_rec>("KW_FOG").size(), 5u);
  ASSERT_EQ(read<wt_elm_rec>("WT_ELM")[1].split_chain, 1);
  kw_fog_rec g{};
  g.ML[2] = -4.5f, g.MR[2] = -4.5f, g.QL[2] = g.QR[2] = -2.0f;  // (ML + MR) / 4.5 m
  ASSERT_EQ(calc_write(WF_KW_FOWB, 0, static_cast<int32_t>(w.size()), w.data()), 0);
  ASSERT_EQ(calc_write(WF_KW_FOGB, 0, 1, &g), 0);
  EXPECT_EQ(wallframe_post(0, 1, 0), 0);
  EXPECT_EQ(read<kw_fog_rec>("KW_FOGB").size(), 1u);
  EXPECT_FALSE(logged("Record Count Error")) << runlog();
  // Left pier: the beam at its end, -|QL|; right pier: the beam at its start, +|QL|.
  const auto fow = read<kw_fow_rec>("KW_FOWB");
  ASSERT_EQ(fow.size(), 4u);
  EXPECT_FLOAT_EQ(fow[0].N[2], -2.0f);
  EXPECT_FLOAT_EQ(fow[1].N[2], 2.0f);
  // The seismic run's chain stays for the runs that read it.
  EXPECT_EQ(read<wt_elm_rec>("WT_ELM")[1].split_chain, 1);
}

TEST_F(WallPost, AnOffsetPierHandsItsAxialForceOverEccentrically) {
  for (const auto& [start, e] : {std::pair{700, 0.25}, std::pair{450, 0.0}}) {
    SCOPED_TRACE(start);
    std::vector<wt_elm_rec> el = {pier(1, 0, 0, 900, 0), pier(2, 0, start - 450, start + 450, 1)};
    el[1].path_mark = 1;
    std::vector<kw_fow_rec> w(2);
    w[1].N[2] = 8.0f;
    w[1].M_btm[2] = -3.0f;
    w[0].M_top[2] = -1.0f;
    w[0].M_btm[2] = -2.0f;
    tables(el, w, 0);
    EXPECT_EQ(wallframe_post(0, 0, 0), 1);
    const auto ovh = read<kw_ovh_rec>("KW_OVH");
    ASSERT_EQ(ovh.size(), 1u);
    const double M0 = 3.0, M1 = -8.0 * e;
    EXPECT_FLOAT_EQ(ovh[0].e, static_cast<float>(e));
    EXPECT_EQ(ovh[0].beyond, 1);
    EXPECT_FLOAT_EQ(ovh[0].block[0][0], M0);
    EXPECT_FLOAT_EQ(ovh[0].block[0][1], M1);
    EXPECT_FLOAT_EQ(ovh[0].block[0][2], M1 - M0);
    EXPECT_FLOAT_EQ(ovh[0].m1_e[0], e > 0 ? -8.0f : 0.0f);
    EXPECT_EQ(read<wt_elm_rec>("WT_ELM")[0].ovh_first, 1);
    // Without beams beside it the lower pier takes the transfer T = M1 - M0 (head -T, foot
    // MB + MT + T); then the two piers, meeting without beams, form a stack whose free top
    // carries its foot moment down: head -MB(U), foot head + MB(U) + foot.
    const auto fow = read<kw_fow_rec>("KW_FOW");
    const double T = M1 - M0, head = -T, foot = -2.0 - 1.0 + T;
    EXPECT_NEAR(fow[0].M_top[2], 3.0, 1e-6);
    EXPECT_NEAR(fow[0].M_btm[2], head - 3.0 + foot, 1e-6);
    EXPECT_NEAR(fow[0].M_mid[2], (fow[0].M_btm[2] - fow[0].M_top[2]) / 2, 1e-6);
    EXPECT_EQ(read<wt_elm_rec>("WT_ELM")[0].post_mark, 1);
    for (int f : {int{WF_KW_OVH}, int{WF_KW_FOW}, int{WF_WT_ELM}, int{WF_WT_CTL}}) wfc_clear(f);
  }
}

// A pier standing between two foundation beams, the first of which is the line's element 0:
// the pier's foot moment M is a joint moment that the two beams share by their stiffness.
// With equal sections and like far ends the distribution factors are (1/L1) : (1/L2), the
// spans measured between the linked pier midpoints: M L2 / (L1 + L2) on the left beam's right
// end and M L1 / (L1 + L2) on the right beam's left end (5.40 and 5.62 of 11.02 kN·m), never
// the whole of it on one beam.
TEST_F(WallPost, AFootMomentIsSharedByTheBeamsBelowAlsoWhenOneIsElementZero) {
  wt_elm_rec b0 = beam(0, 0, 1820, 3510, 0, 0), b1 = beam(0, 1, 6825, 8515, 0, 1);
  b0.end_left = 910, b0.end_right = 1657;  // to the midpoints of the piers beside the beams
  b1.end_left = 1658, b1.end_right = 747;
  std::vector<wt_elm_rec> e = {b0, b1, pier(1, 0, 3510, 6825, 0)};
  std::vector<kw_fow_rec> w(1);
  w[0].M_btm[2] = -11.0214f;
  tables(e, w, 2);
  wallframe_post(0, 0, 0);
  const auto fog = read<kw_fog_rec>("KW_FOG");
  ASSERT_EQ(fog.size(), 2u);
  const double M = 11.0214, L1 = (1690 + 910 + 1657) / 1000.0, L2 = (1690 + 1658 + 747) / 1000.0;
  EXPECT_NEAR(fog[0].MR[2], M * L2 / (L1 + L2), 1e-4);
  EXPECT_NEAR(fog[1].ML[2], M * L1 / (L1 + L2), 1e-4);
  EXPECT_NEAR(fog[0].MR[2] + fog[1].ML[2], M, 1e-4);  // the joint is in equilibrium
  EXPECT_NEAR(fog[0].QL[2], fog[0].MR[2] / L1, 1e-5);

  // The same reading of the side-beam search: a pier whose left beam is element 0 takes that
  // beam's end shear into its axial force.
  for (int f : {int{WF_KW_FOW}, int{WF_KW_FOG}, int{WF_WT_ELM}, int{WF_WT_CTL}}) wfc_clear(f);
  std::vector<wt_elm_rec> e2 = {beam(1, 0, 0, 900, 0, 0), pier(1, 1, 900, 1800, 0)};
  e2[0].cl_end[0] = 1350;  // its end reaches the pier's midpoint
  std::vector<kw_fow_rec> w2(1);
  tables(e2, w2, 1);
  kw_fog_rec g{};
  g.ML[2] = g.MR[2] = 1.8f;
  g.QL[2] = g.QR[2] = 3.0f;
  ASSERT_EQ(calc_write(WF_KW_FOG, 0, 1, &g), 0);
  wallframe_post(0, 0, 0);
  EXPECT_FLOAT_EQ(read<kw_fow_rec>("KW_FOW")[0].N[2], 3.0f);
}

}  // namespace
