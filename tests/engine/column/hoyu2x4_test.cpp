// The two-by-four part of the capacity stage by hand: a pier's capacity from its two faces,
// the level table's ratios, moments and factors, and the split of an upper pier's end force
// between the lower pier's ends and its side beams; the step without room for its lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/recfile/records/capacity.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/wallframe.h"
#include "engine/column/hoyu2x4.h"
#include "engine/lateral/wallframe.h"
#include "tests/engine/control/engine_test.h"

namespace {

wt_elm_rec pier(int32_t x0, int32_t x1, int32_t h) {
  wt_elm_rec e{};
  e.kind = WT_PIER;
  e.level = 1;
  e.dir = 1;
  e.line = 3;
  e.wza[WZ_LD][0] = e.wza[WZ_LU][0] = x0;
  e.wza[WZ_RD][0] = e.wza[WZ_RU][0] = x1;
  e.length = x1 - x0;
  e.cl_start[0] = e.cl_end[0] = (x0 + x1) / 2;
  e.cl_end[1] = h;
  e.dir_factor = 1.0f;
  return e;
}

struct two_faces {
  wk_seino_rec s[2]{};
  hstw_inputs in;
  two_faces() {
    // Face A: a board (kind 0) of 5000 over a 910 mm test length, the HOKE board factor 1.2.
    s[0].material = 0;
    s[0].width = 910;
    s[0].derived[5] = 5000;
    // Face B: gypsum (kind 1) of 3000 over 1820 mm with its own factor 0.8.
    s[1].material = 1;
    s[1].width = 1820;
    s[1].derived[5] = 3000;
    s[1].direct = 1;
    s[1].ultimate = 0.8f;
    in.seino = s;
    in.nseino = 2;
    in.hoke.h_board = 1.2f;
    in.hoke.h_gypsum = 0.5f;
    in.wall.face[0] = 1;
    in.wall.face[1] = 2;
  }
};

TEST(Hoyu2x4Pier, TwoFacesByHand) {
  two_faces f;
  const wt_elm_rec e = pier(0, 1820, 2450);
  const kw_hstw_rec r = hstw_pier(e, f.in);
  EXPECT_EQ(r.level, 1);
  EXPECT_EQ(r.dir, 1);
  EXPECT_EQ(r.line, 3);
  EXPECT_EQ(r.face[0], 1);
  EXPECT_EQ(r.face[1], 2);
  EXPECT_FLOAT_EQ(r.pa, 1.82f);
  EXPECT_FLOAT_EQ(r.h, 2.45f);
  EXPECT_FLOAT_EQ(r.Qa[0], 5000.0f);              // 5000 x 910 / 910
  EXPECT_FLOAT_EQ(r.Qa[1], 1500.0f);              // 3000 x 910 / 1820
  EXPECT_NEAR(r.Qy0, 5000 * 1.82 / 0.91 * 1.2, 1e-2);  // 12000
  EXPECT_NEAR(r.Qy1, 3000 * 1.82 / 1.82 * 0.8, 1e-2);  // 2400
  EXPECT_NEAR(r.Qu, 14.4, 1e-5);
  EXPECT_NEAR(r.M, 14.4 * 2.45, 1e-4);
  EXPECT_NEAR(r.NL, -14.4 * 2.45 / 1.82 * 1000, 0.02);
  EXPECT_NEAR(r.NR, 14.4 * 2.45 / 1.82 * 1000, 0.02);
}

TEST(Hoyu2x4Pier, FaceRulesShortWallsAndTheStoredShear) {
  two_faces f;
  wt_elm_rec e = pier(0, 1820, 2450);
  e.dir_factor = 0.5f;  // the length factor scales pa and with it the shares
  EXPECT_NEAR(hstw_pier(e, f.in).Qu, 7.2, 1e-5);
  e.dir_factor = 1.0f;
  f.in.wall.face_unused[1] = 1;  // an unused face counts nothing but keeps its code
  kw_hstw_rec r = hstw_pier(e, f.in);
  EXPECT_EQ(r.face[1], 2);
  EXPECT_EQ(r.Qa[1], 0.0f);
  EXPECT_NEAR(r.Qu, 12.0, 1e-5);
  f.in.wall.face_unused[1] = 0;
  f.in.wall.face[1] = 3;  // beyond the sheathing records
  EXPECT_NEAR(hstw_pier(e, f.in).Qu, 12.0, 1e-5);
  f.in.wall.face[1] = 2;
  f.s[1].direct = 0;  // gypsum without its own factor takes the HOKE gypsum factor
  EXPECT_NEAR(hstw_pier(e, f.in).Qy1, 3000 * 0.5, 1e-3);
  f.s[0].width = 0;  // no test length: the face gives nothing (no division by zero)
  EXPECT_EQ(hstw_pier(e, f.in).Qy0, 0.0f);
  // A pier of no length has no end couple.
  const wt_elm_rec z = pier(100, 100, 2450);
  r = hstw_pier(z, f.in);
  EXPECT_EQ(r.NL, 0.0f);
  EXPECT_EQ(r.NR, 0.0f);
}

// The design shear on the element (N x 1000) is the capacity when it is not taken from the
// faces; the faces' capacities are still the pier's, as the two-by-four wall list prints them.
TEST(Hoyu2x4Pier, TheStoredShearKeepsTheFacesCapacities) {
  two_faces f;
  f.in.from_sheathing = false;
  wt_elm_rec e = pier(0, 1820, 2450);
  e.q_ult = 9000.0f;
  const kw_hstw_rec r = hstw_pier(e, f.in);
  EXPECT_FLOAT_EQ(r.Qu, 9.0f);
  EXPECT_NEAR(r.M, 9.0 * 2.45, 1e-4);
  EXPECT_EQ(r.face[0], 1);
  EXPECT_EQ(r.face[1], 2);
  EXPECT_FLOAT_EQ(r.Qa[0], 5000.0f);
  EXPECT_FLOAT_EQ(r.Qa[1], 1500.0f);
  EXPECT_NEAR(r.Qy0, 12000.0, 1e-2);
  EXPECT_NEAR(r.Qy1, 2400.0, 1e-2);
}

TEST(Hoyu2x4Levels, RatioMomentAndFactorFromQiAndFs) {
  std::vector<senai_level_rec> t(3);
  t[1].Qi[0] = 100, t[1].Qi[1] = 90, t[1].Q[0] = 150, t[1].Q[1] = 120, t[1].Fs[0] = t[1].Fs[1] = 1;
  t[2].Qi[0] = 60, t[2].Qi[1] = 45, t[2].Q[0] = 80, t[2].Q[1] = 100, t[2].Fs[0] = 1, t[2].Fs[1] = 1.2f;
  senai_compute(t, 0, 2, true);
  // Level 1: ratio 60 / 100 and 45 / 90; moment 150 x 0.6 x 1 = 90 (factor 90 / 80 capped at
  // 1) and 120 x 0.5 x 1.2 = 72 (factor 72 / 100).
  EXPECT_FLOAT_EQ(t[1].ratio[1][0], 1.0f);
  EXPECT_FLOAT_EQ(t[1].moment[1][1], 120.0f);
  EXPECT_FLOAT_EQ(t[1].ratio[2][0], 0.6f);
  EXPECT_FLOAT_EQ(t[1].ratio[2][1], 0.5f);
  EXPECT_FLOAT_EQ(t[1].moment[2][0], 90.0f);
  EXPECT_FLOAT_EQ(t[1].moment[2][1], 72.0f);
  EXPECT_FLOAT_EQ(t[1].factor[2][0], 1.0f);
  EXPECT_FLOAT_EQ(t[1].factor[2][1], 0.72f);
  // The top level: its own factor 1 and nothing above.
  EXPECT_FLOAT_EQ(t[2].factor[2][1], 1.0f);
  EXPECT_FLOAT_EQ(t[2].moment[2][0], 80.0f);
  EXPECT_EQ(t[2].ratio[3][0], 0.0f);
  // The base level keeps factors 1 and no ratios.
  EXPECT_FLOAT_EQ(t[0].factor[2][1], 1.0f);
  EXPECT_EQ(t[0].ratio[1][0], 0.0f);
  // Unlimited: every factor 1.
  senai_compute(t, 0, 2, false);
  EXPECT_FLOAT_EQ(t[1].factor[2][1], 1.0f);
  EXPECT_FLOAT_EQ(t[1].moment[2][1], 72.0f);
}

TEST(Hoyu2x4Ends, UpperEndForcesSplitByPositionOrGoToTheSideBeams) {
  const wt_elm_rec p = pier(0, 1820, 2450);
  wt_elm_rec bl = pier(-910, 0, 2450), br = pier(1820, 2730, 2450);
  for (wt_elm_rec* b : {&bl, &br}) {
    b->kind = WT_BEAM;
    b->cl_start[0] = b->wza[WZ_LU][0];
    b->cl_end[0] = b->wza[WZ_RU][0];
  }
  struct row {
    int32_t x;
    double sl, sr;
  };
  const row rows[] = {
      {455, 750, 250},                      // within the pier: (1820 - 455) / 1820 and 455 / 1820
      {0, 1000, 0},                         // on the left corner
      {1820, 0, 1000},                      // on the right corner
      {2300, 0, (2730 - 2300) / 910.0 * 1000},  // over the right beam
      {-455, (-455 + 910) / 910.0 * 1000, 0},   // over the left beam
      {5000, 0, 0},                         // beyond both beams
  };
  for (const row& r : rows) {
    double sl = 0, sr = 0;
    hstw_end_share(p, &bl, &br, r.x, 1000, sl, sr);
    EXPECT_NEAR(sl, r.sl, 1e-9) << r.x;
    EXPECT_NEAR(sr, r.sr, 1e-9) << r.x;
  }
  double sl = 0, sr = 0;
  hstw_end_share(p, nullptr, nullptr, 2300, 1000, sl, sr);  // no side beams
  EXPECT_EQ(sl + sr, 0.0);
}

}  // namespace

// No room for the frame lines: the step logs it, returns -1 and leaves the files it cleared
// empty; no room for a line's elements: that line is skipped with its count in the log.
namespace {

class Hoyu2x4Memory : public EngineTest {
 protected:
  void TearDown() override {
    seam_alloc_bind(nullptr);
    EngineTest::TearDown();
  }
};

TEST_F(Hoyu2x4Memory, FrameLinesAndTheirElements) {
  wt_ctl_rec ctl{};
  ctl.piers = 1;
  Building::put1(WF_WT_CTL, ctl);
  wt_elm_rec e = pier(0, 1820, 2450);
  Building::put1(WF_WT_ELM, e);
  Building::put1(WF_KW_HSTW, kw_hstw_rec{});
  wfc_closeall();
  seam_alloc_bind(failing_alloc);
  g_fail_at = 0;
  EXPECT_EQ(hoyu_2x4_calc(), -1);
  EXPECT_EQ(g_fail_at, -1);
  EXPECT_NE(runlog().find("WCT malloc error\r\n"), std::string::npos) << runlog();
  EXPECT_TRUE(read<kw_hstw_rec>("KW_HSTW").empty());
  g_fail_at = 1;
  EXPECT_EQ(hoyu_2x4_calc(), 0);
  EXPECT_EQ(g_fail_at, -1);
  EXPECT_NE(runlog().find("(2X4) wte malloc error n(1)\r\n"), std::string::npos) << runlog();
  EXPECT_TRUE(read<kw_hstw_rec>("KW_HSTW").empty());
}

}  // namespace
