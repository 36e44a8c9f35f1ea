// The foundation-beam design on a small frame written record by record: a girder on a
// concrete storey with its frame forces and a ground-reaction record. The design moments and
// shears of its KM_GDAW record are checked against the load columns worked by hand from the
// two records (the ground reaction's signs, the corrected shear differences, the case the beam
// stage's values choose), the access opening's ratios against the section of its entry, the
// numbering of KM_GDAW and KM_GDAW2 against each other, and the runs without a foundation beam
// or without their tables.
#include <cmath>
#include <cstring>
#include <vector>

#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/found_beam.h"
#include "common/recfile/records/project.h"
#include "engine/beam/rc_beam.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "engine/foundation/hari_dan_kiso.h"
#include "common/memload/kj.h"
#include "tests/engine/beam/rc_frame.h"
#include "tests/engine/control/engine_test.h"

namespace {

// Frame forces: fixed-end -60 / 60 kN·m, 41 at mid-span, end shears -30 / 30 kN; lateral end
// moments `lateral` and a lateral shear of 0.4 times it.
void forces(kw_fog_rec& f, float lateral) { rc_girder_forces(f, lateral, 41); }

// A ground reaction with a distinct value in every part read by the design.
kw_fogkm_rec reaction() {
  kw_fogkm_rec g{};
  const float part[3][5] = {{5, 3, 4, -6, 7}, {0.5f, 0.25f, 0.75f, -0.1f, 0.2f}, {2, 1, -3, 1.5f, 1.5f}};
  for (int k = 0; k < 3; ++k) {
    g.endI[k] = part[k][0];
    g.centre[k] = part[k][1];
    g.endJ[k] = part[k][2];
    g.q1[k] = part[k][3];
    g.q2[k] = part[k][4];
  }
  g.seismic2 = {-2, -1, 3, -1.5f, -1.5f};
  g.head1 = {0.3f, 0.2f, 0.1f, 0.4f, 0.6f};
  g.head2 = {0.7f, 0.8f, 0.9f, -0.4f, -0.6f};
  g.kmm = 2;
  return g;
}

class KisoBeam : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    rc_reset();
    kiso_beam_reset();
    forces(f.seismic, 80);
    forces(f.wind, 10);
  }
  void TearDown() override {
    kiso_beam_reset();
    rc_reset();
    EngineTest::TearDown();
  }
  rc_frame f;
  std::vector<int16_t> with_reaction{1};  // per beam element: its KW_FOGKM number, 0 none
  std::vector<kw_fogkm_rec> fogkm{reaction()};
  int16_t access = 0;                     // JINTSU entry on the girder's edge, 0 none
  jintsu_rec opening{};
  int16_t snow_kind = 0;                  // the SNOWS region

  void build() {
    f.beams = static_cast<int>(with_reaction.size());
    f.write();
    snows_rec sn{};
    sn.kind = snow_kind;
    sn.f_long = 0.7f, sn.f_short = 1.0f, sn.f_seismic_beam = 0.35f, sn.f_seismic = 0.35f, sn.f_wind = 0.35f;
    Building::put1(WF_SNOWS, sn);
    std::vector<wt_elm_rec> e = read<wt_elm_rec>("WT_ELM");
    for (size_t i = 0; i < e.size() && i < with_reaction.size(); ++i) {
      e[i].fogkm = with_reaction[i];
      e[i].found_rec = 5;  // left by an earlier run
    }
    Building::put(WF_WT_ELM, e);
    Building::put(WF_KW_FOGKM, fogkm);
    if (access) {
      idseg_rec& c = f.b.cell(2, 1, 1);
      c.flags |= EDGE_ACCESS;
      Building::put(WF_IDSEG, f.b.idseg);
      std::vector<wseg_rec> seg = wfc_read_all<wseg_rec>(WF_WSEG);
    ASSERT_GT(seg.size(), static_cast<size_t>(f.b.cell(2, 1, 1).index));
      seg[static_cast<size_t>(c.index)].slot[WS_ACCESS] = access;
      Building::put(WF_WSEG, seg);
      Building::put(WF_JINTSU, std::vector<jintsu_rec>(static_cast<size_t>(access), opening));
    }
    wfc_closeall();
    ASSERT_EQ(calc_model_load(), 0) << runlog();
    ASSERT_EQ(stor_load(0), 0) << runlog();
    ASSERT_EQ(elms_load(), 0) << runlog();
  }
  std::vector<km_gdaw_rec> km(const char* name) { return read<km_gdaw_rec>(name); }
  std::vector<int16_t> numbers() {
    std::vector<int16_t> n;
    for (const wt_elm_rec& e : read<wt_elm_rec>("WT_ELM")) n.push_back(e.found_rec);
    return n;
  }
};

TEST_F(KisoBeam, DesignColumnsAreTheFrameForcesWithTheSignedGroundReaction) {
  build();
  ASSERT_EQ(hari_dan_kiso(), 0) << runlog();
  const auto r = km("KM_GDAW");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(numbers(), std::vector<int16_t>{0});
  const km_gdaw_rec& k = r[0];
  EXPECT_EQ(std::memcmp(k.head.label, "G1\0\0\0\0\0\0\0\0", 10), 0);
  EXPECT_EQ(k.head.level, 1);
  EXPECT_EQ(k.head.number, 1);
  EXPECT_EQ(k.fogkm.kmm, 2);
  // No beam-stage record (its number 7 is beyond KW_GDAW): the copies are 0 and the wind case
  // (lateral end moments 10) governs everywhere. Its lateral line runs from -10 at the left
  // support centre to 10 at the right one over 500 cm: -8 and 8 at the faces, 0 at mid-span.
  for (int pos = 0; pos < 3; ++pos)
    for (float v : k.stage_mk[pos]) EXPECT_EQ(v, 0.0f);
  // Signed ground reaction: the left-end moments of all six parts and the long-term and snow
  // centre moments change sign. Long-term G: -5, -3, +4.
  EXPECT_FLOAT_EQ(k.fogkm.endI[0], -5);
  EXPECT_FLOAT_EQ(k.fogkm.centre[0], -3);
  EXPECT_FLOAT_EQ(k.fogkm.endJ[0], 4);
  EXPECT_FLOAT_EQ(k.fogkm.seismic2.endI, 2);
  EXPECT_FLOAT_EQ(k.fogkm.centre[2], 1);
  // Design moments per position: col 0, left lateral, col 3, col 1, right lateral, col 2. The
  // frame alone: col 0 60, -41, 60; col 1 52, -41, 68; col 2 68, -41, 52; snow code 0: no snow
  // column (col 3 0, the snow part left out). Ground reaction: col 0 + long-term, col 1 + left
  // lateral + long-term + second left part, col 2 the same with the right-loading parts.
  const float expect[3][6] = {{55, -10, 0, 44.7f, 10, 64.3f},
                              {-44, 1, 0, -42.8f, -1, -44.2f},
                              {64, 5, 0, 69.1f, -5, 59.9f}};
  for (int pos = 0; pos < 3; ++pos)
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(k.m[pos][i], expect[pos][i], 1e-4) << pos << " " << i;
  EXPECT_NEAR(k.mk_left[0], -10, 1e-4);
  EXPECT_NEAR(k.mk_right[2], -5, 1e-4);
  // Shears: ends of the frame col 0 -30 / 30, col 1 -26 / 34, col 2 -34 / 26, plus G; the
  // centre is the mean of the ends. Differences col 1 - col 0 and col 2 - col 0 at the ends
  // lose the ground reaction's share of that column (second parts 0.4 and 0.6 are not 0); the
  // centre takes the left end's.
  const float q[3][8] = {{-36, 10, 0, -30.1f, 0, 0, 2, -41.9f},
                         {0.5f, 10, 0, 6.5f, 0, 0, 2, -5.5f},
                         {37, -3, 0, 43.1f, 0, 0, -11, 30.9f}};
  for (int pos = 0; pos < 3; ++pos)
    for (int i : {0, 1, 2, 3, 6, 7}) EXPECT_NEAR(k.q[pos][i], q[pos][i], 1e-4) << pos << " " << i;
  for (int pos = 0; pos < 3; ++pos) EXPECT_GT(k.q[pos][4], 0);
  // Largest lateral end shear of the wind case: |0.4 + 1.5 + 4| and |0.6 + 1.5 + 4|.
  EXPECT_NEAR(k.qk_max, 6.1, 1e-5);
  EXPECT_FLOAT_EQ(k.span, 500);
  EXPECT_FLOAT_EQ(k.D[1], 60);
  EXPECT_FLOAT_EQ(k.d[1], 55);
  EXPECT_EQ(k.bars[0][0][0], 3);
  EXPECT_EQ(k.bars[0][0][1], 22);
  // Allowable moments of the tension face only: the top bars at the ends (col 0 positive),
  // the bottom bars at mid-span.
  EXPECT_GT(k.ma[0][0], 0);
  EXPECT_EQ(k.ma[0][1], 0);
  EXPECT_EQ(k.ma[1][0], 0);
  EXPECT_GT(k.ma[1][1], 0);
  EXPECT_EQ(k.head.bend_ng, 0);
  EXPECT_EQ(k.jintsu, 0);
  for (int pos = 0; pos < 3; ++pos)
    for (int i = 0; i < 2; ++i) EXPECT_EQ(k.o_bend[pos][i] + k.o_shear[pos][i] + k.o_qa[pos][i], 0.0f);
}

// The snow column G + P + S takes the long-term ground reaction with the snow part (the rest
// of the snow over the long-term reaction), the seismic columns the long-term one with their
// own increments and no snow part. The frame's snow column with no snow moments is its G + P:
// 60, -41, 60; with the signed reaction -5 - 0.5, -3 - 0.25, 4 + 0.75 it is 54.5, -44.25 and
// 64.75 in a multi-snow and in a general area; without snow there is no snow column. The
// seismic columns stay 44.7, -42.8, 69.1 in every region.
TEST_F(KisoBeam, TheSnowColumnTakesTheLongTermAndSnowReactions) {
  for (const int16_t kind : {int16_t{2}, int16_t{1}, int16_t{0}}) {
    SCOPED_TRACE(kind);
    snow_kind = kind;
    build();
    ASSERT_EQ(hari_dan_kiso(), 0) << runlog();
    const km_gdaw_rec k = km("KM_GDAW").at(0);
    const float snow[3] = {54.5f, -44.25f, 64.75f}, seismic[3] = {44.7f, -42.8f, 69.1f};
    for (int pos = 0; pos < 3; ++pos) {
      EXPECT_NEAR(k.m[pos][2], kind == 0 ? 0.0f : snow[pos], 1e-4) << pos;
      EXPECT_NEAR(k.m[pos][3], seismic[pos], 1e-4) << pos;
    }
    // Shears: the frame's -30 / 30 with -6 - 0.1 and 7 + 0.2.
    EXPECT_NEAR(k.q[0][2], kind == 0 ? 0.0f : -36.1f, 1e-4);
    EXPECT_NEAR(k.q[2][2], kind == 0 ? 0.0f : 37.2f, 1e-4);
    kiso_beam_reset();
    rc_reset();
  }
}

TEST_F(KisoBeam, TheBeamStageRecordChoosesTheCaseOfEachPosition) {
  // The beam stage found the seismic lateral moment larger at the left end only.
  build();
  std::vector<kw_gdaw_rec> stage(8, kw_gdaw_rec{});
  stage[7].mk_case[0][0] = -64;
  stage[7].mk_case[0][1] = -8;
  stage[7].qk_case[2][0] = 32;
  stage[7].qk_case[2][1] = 4;
  stage[7].m_group[1][2] = 9;
  Building::put(WF_KW_GDAW, stage);
  wfc_closeall();
  ASSERT_EQ(hari_dan_kiso(), 0) << runlog();
  const auto r = km("KM_GDAW");
  ASSERT_EQ(r.size(), 1u);
  const km_gdaw_rec& k = r[0];
  EXPECT_FLOAT_EQ(k.stage_mk[0][0], -64);
  EXPECT_FLOAT_EQ(k.stage_qk[2][1], 4);
  EXPECT_FLOAT_EQ(k.stage_m[1][2], 9);
  // Seismic at the left end: face moment -64 (lateral 80), col 1 -64 + 60 - 7.3, left lateral
  // -64 - 2, col 2 64 + 60 - 3.7; the centre stays with the wind case.
  EXPECT_NEAR(k.m[0][3], -11.3, 1e-4);
  EXPECT_NEAR(k.m[0][1], -66, 1e-4);
  EXPECT_NEAR(k.m[0][5], 64 + 60 - 3.7, 1e-4);
  EXPECT_NEAR(k.m[1][3], -42.8, 1e-4);
  // Shears of the seismic case at the right end: col 1 30 + 32 + 9.1; its largest lateral end
  // shear |0.6 + 1.5 + 32|.
  EXPECT_NEAR(k.q[2][3], 71.1, 1e-4);
  EXPECT_NEAR(k.q[0][3], -30.1, 1e-4);
  EXPECT_NEAR(k.qk_max, 34.1, 1e-4);
}

TEST_F(KisoBeam, AGroundReactionTheBarsCannotCarryMakesTheBeamNg) {
  // A long-term ground-reaction moment of -300 at the left end raises col 0 there to 360: 3-D22
  // at d 55 carry about 3 x 3.87 x 19500 x 48.1 = 109 kN·m long term.
  fogkm[0].endI[0] = -300;
  build();
  ASSERT_EQ(hari_dan_kiso(), 0) << runlog();
  const auto r = km("KM_GDAW");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_NEAR(r[0].m[0][0], 360, 1e-4);
  EXPECT_TRUE(r[0].head.bend_ng & gdaw_bend_bit(0, 0));
  EXPECT_TRUE(r[0].bend_ng_col[0] & gdaw_bend_bit(0, 0));
  EXPECT_EQ(r[0].head.bend_ng & gdaw_bend_bit(2, 0), 0);
  // The frame forces alone pass.
  reset();
  rc_reset();
  kiso_beam_reset();
  fogkm[0] = kw_fogkm_rec{};
  build();
  ASSERT_EQ(hari_dan_kiso(), 0);
  EXPECT_EQ(km("KM_GDAW").at(0).head.bend_ng, 0);
}

TEST_F(KisoBeam, AccessOpeningGetsItsRatiosAtAllThreePositionsFromOneEntry) {
  // Entry 2: 100 mm of opening and 50 mm more taken off the depth; top bars 2-D19 and 1-D16,
  // bottom bars 2-D19 (its second group has no material and adds nothing), all of grade 1;
  // width 0: the beam's 30 cm.
  access = 2;
  opening.height = 100;
  opening.deduct2 = 50;
  opening.bar_size[0][0] = 19, opening.bar_count[0][0] = 2, opening.bar_mat[0][0] = 1;
  opening.bar_size[0][1] = 16, opening.bar_count[0][1] = 1, opening.bar_mat[0][1] = 1;
  opening.bar_size[1][0] = 19, opening.bar_count[1][0] = 2, opening.bar_mat[1][0] = 1;
  opening.bar_size[1][1] = 25, opening.bar_count[1][1] = 4, opening.bar_mat[1][1] = 0;
  build();
  ASSERT_EQ(hari_dan_kiso(), 0) << runlog();
  const auto r = km("KM_GDAW");
  ASSERT_EQ(r.size(), 1u);
  const km_gdaw_rec& k = r[0];
  EXPECT_EQ(k.jintsu, 2);
  const double jo = (60 - 10 - 5) * 7.0 / 8;          // 39.375 cm
  const double top = 2 * 2.87 + 1.99, bot = 2 * 2.87;  // cm2
  const double ft[2] = {19500, 29500}, fs[2] = {73, 109.5};
  for (int pos = 0; pos < 3; ++pos) {
    SCOPED_TRACE(pos);
    for (int kk = 0; kk < 2; ++kk) {
      EXPECT_NEAR(k.o_ma[pos][kk][0], top * ft[kk] * jo / 100000, 1e-4);
      EXPECT_NEAR(k.o_ma[pos][kk][1], bot * ft[kk] * jo / 100000, 1e-4);
      EXPECT_NEAR(k.o_qa[pos][kk], 30 * jo * fs[kk] / 1000, 1e-3);
    }
    const float* m = k.m[pos];
    const double mal = m[0] >= 0 ? top * ft[0] * jo / 1e5 : bot * ft[0] * jo / 1e5;
    EXPECT_NEAR(k.o_bend[pos][0], std::fabs(m[0] / mal), 1e-5);
    EXPECT_NEAR(k.o_ma_used[pos][0], mal, 1e-4);
    double best = 0;
    for (float ms : {m[3], m[5]}) best = std::fmax(best, std::fabs(ms / ((ms >= 0 ? top : bot) * ft[1] * jo / 1e5)));
    EXPECT_NEAR(k.o_bend[pos][1], best, 1e-5);
    EXPECT_NEAR(k.o_shear[pos][0], std::fabs(k.q[pos][0]) / (30 * jo * fs[0] / 1000), 1e-5);
    EXPECT_NEAR(k.o_shear[pos][1], std::fmax(std::fabs(k.q[pos][4]), std::fabs(k.q[pos][5])) / (30 * jo * fs[1] / 1000), 1e-5);
  }
  // Mid-span: col 0 is -44 (bottom bars), the ends +55 and +64 (top bars).
  EXPECT_NEAR(k.o_ma_used[1][0], bot * ft[0] * jo / 1e5, 1e-4);
  EXPECT_NEAR(k.o_ma_used[0][0], top * ft[0] * jo / 1e5, 1e-4);
}

TEST_F(KisoBeam, AnEntryWidthAndAMissingEntry) {
  access = 1;
  opening.width_o = 200;
  build();
  ASSERT_EQ(hari_dan_kiso(), 0);
  const auto r = km("KM_GDAW");
  ASSERT_EQ(r.size(), 1u);
  // No bars at the opening: no allowable moment and no bending ratio; the shear of 20 cm.
  EXPECT_EQ(r[0].o_bend[0][0], 0.0f);
  EXPECT_EQ(r[0].o_ma[0][0][0], 0.0f);
  EXPECT_NEAR(r[0].o_qa[1][0], 20 * 60 * 7.0 / 8 * 73 / 1000, 1e-3);
  // An entry beyond the list: none, with a log line.
  reset();
  kiso_beam_reset();
  build();
  std::vector<wseg_rec> seg = wfc_read_all<wseg_rec>(WF_WSEG);
    ASSERT_GT(seg.size(), static_cast<size_t>(f.b.cell(2, 1, 1).index));
  seg[static_cast<size_t>(f.b.cell(2, 1, 1).index)].slot[WS_ACCESS] = 9;
  Building::put(WF_WSEG, seg);
  wfc_closeall();
  ASSERT_EQ(calc_model_load(), 0) << runlog();
  ASSERT_EQ(hari_dan_kiso(), 0);
  EXPECT_EQ(km("KM_GDAW").at(0).jintsu, 0);
  EXPECT_TRUE(logged("JINTSU entry 9 undefined"));
}

TEST_F(KisoBeam, BothRunsNumberTheSameBeamsAlike) {
  // Four beam elements: the second one without a ground reaction, the third without joints
  // (skipped, leaving no gap).
  with_reaction = {1, 0, 1, 2};
  fogkm = {reaction(), reaction()};
  fogkm[1].endI[0] = 50;
  build();
  std::vector<wt_elm_rec> elems = read<wt_elm_rec>("WT_ELM");
  elems.at(2).joints = 0;
  Building::put(WF_WT_ELM, elems);
  // The beam stage's record 7 of every element: its moment groups mark which file was read
  // (the capacity run reads the capacity stage's KW_GDAWY), and the wind case is the larger
  // there, which the capacity run does not heed.
  std::vector<kw_gdaw_rec> stage(8, kw_gdaw_rec{}), capacity(8, kw_gdaw_rec{});
  stage[7].m_group[0][0] = 1;
  capacity[7].m_group[0][0] = 2;
  capacity[7].mk_case[0][1] = 100;
  Building::put(WF_KW_GDAW, stage);
  Building::put(WF_KW_GDAWY, capacity);
  wfc_closeall();
  ASSERT_EQ(hari_dan_kiso(), 0) << runlog();
  EXPECT_EQ(numbers(), (std::vector<int16_t>{0, -1, -1, 1}));
  const auto r = km("KM_GDAW");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_NEAR(r[1].m[0][0], 60 - 50, 1e-4);
  ASSERT_EQ(hari_dan_kiso_hoyu(), 0) << runlog();
  EXPECT_EQ(numbers(), (std::vector<int16_t>{0, -1, -1, 1}));
  const auto h = km("KM_GDAW2");
  ASSERT_EQ(h.size(), 2u);
  // No capacity forces: the beams are designed for the ground reaction alone, in the seismic
  // case whatever the beam stage found.
  EXPECT_NEAR(h[0].m[0][0], -5, 1e-4);
  EXPECT_NEAR(h[1].m[0][0], -50, 1e-4);
  EXPECT_NEAR(h[0].m[1][0], -3, 1e-4);
  EXPECT_NEAR(h[0].m[0][3], -7.3, 1e-4);
  EXPECT_NEAR(h[0].qk_max, 2.1, 1e-5);  // |0.6 + 1.5|
  EXPECT_EQ(std::memcmp(h[0].head.label, r[0].head.label, sizeof r[0].head.label), 0);
  EXPECT_FLOAT_EQ(r[0].stage_m[0][0], 1);
  EXPECT_FLOAT_EQ(h[0].stage_m[0][0], 2);
  EXPECT_FLOAT_EQ(h[0].stage_mk[0][1], 100);
  // The capacity forces, when there are, take the place of the seismic forces.
  kw_fog_rec cap{};
  forces(cap, 20);
  Building::put(WF_KW_HFOG, std::vector<kw_fog_rec>(4, cap));
  wfc_closeall();
  ASSERT_EQ(hari_dan_kiso_hoyu(), 0);
  // Face moment -16 of the lateral line -20 .. 20: col 1 at the left end -16 + 60 - 7.3.
  EXPECT_NEAR(km("KM_GDAW2").at(0).m[0][3], 36.7, 1e-4);
}

TEST_F(KisoBeam, WithoutAGroundReactionTheFileStaysEmptyAndEveryNumberIsNone) {
  with_reaction = {0, 0};
  build();
  Building::put(WF_KM_GDAW, std::vector<km_gdaw_rec>(3, km_gdaw_rec{}));  // an earlier run
  wfc_closeall();
  EXPECT_EQ(hari_dan_kiso(), 0);
  EXPECT_TRUE(km("KM_GDAW").empty());
  EXPECT_EQ(numbers(), (std::vector<int16_t>{-1, -1}));
}

TEST_F(KisoBeam, BeamOfATwoByFourStoreyGetsAnAllZeroRecord) {
  f.storey_kind = 0;
  build();
  ASSERT_EQ(hari_dan_kiso(), 0);
  const auto r = km("KM_GDAW");
  ASSERT_EQ(r.size(), 1u);
  const km_gdaw_rec zero{};
  EXPECT_EQ(std::memcmp(&r[0], &zero, sizeof zero), 0);
  EXPECT_EQ(numbers(), std::vector<int16_t>{0});
}

TEST_F(KisoBeam, TablesThatCannotBeHadEndTheRun) {
  const char* fails[] = {"row malloc error", "con malloc error", "tet malloc error", "mgr malloc error",
                         "wct malloc error"};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(fails[k]);
    reset();
    kiso_beam_reset();
    build();
    seam_alloc_bind(failing_alloc);
    g_fail_at = k;
    const int r = k % 2 ? hari_dan_kiso_hoyu() : hari_dan_kiso();
    seam_alloc_bind(nullptr);
    EXPECT_EQ(g_fail_at, -1);
    EXPECT_EQ(r, -1);
    EXPECT_TRUE(logged(fails[k]));
    EXPECT_TRUE(km(k % 2 ? "KM_GDAW2" : "KM_GDAW").empty());
  }
  reset();
  kiso_beam_reset();
  build();
  Building::put(WF_SO_GS, std::vector<so_gs_rec>{});
  wfc_closeall();
  EXPECT_EQ(hari_dan_kiso(), -1);
  EXPECT_TRUE(logged("SO_GS 無し"));
}

}  // namespace
