// Vertical-load forces of wall-frame beams against the plane-frame solver on the same beam: a
// 4 m beam under 3 kN/m with both ends held by piers (fixed), one end released, both released,
// and the same load given in two load records (the equivalent uniform load).
#include <gtest/gtest.h>

#include <new>

#include "common/recfile/records/memload.h"
#include "engine/control/calc_start.h"
#include "engine/lateral/lateral.h"
#include "engine/lateral/wallframe.h"
#include "tests/common/numerics/frame/frame_fixture.h"

namespace {

constexpr double kW = 3, kL = 4;

struct end_forces {
  double ML, MR, QL, QR, MC;
};

class BeamVertical : public Frame {
 protected:
  void SetUp() override {
    Frame::SetUp();
    calc_start_reset();
    lateral_module_reset();
  }
  void TearDown() override {
    lateral_module_reset();
    calc_start_reset();
    Frame::TearDown();
  }
  // The solver: fixed ends (rotation held) where a pier meets the beam, pins elsewhere.
  end_forces solve(bool left, bool right) {
    frame_solver_reset();
    EXPECT_EQ(frame_model_alloc(1), 0);
    node(1, 0, 0);
    node(2, kL, 0);
    support(1, 1, 1.0, 1.0, left ? 1.0 : 0.0);
    support(2, 2, 0.0, 1.0, right ? 1.0 : 0.0);
    material(1, 2100, 20, 5000);
    member(1, 1, 2);
    mload(1, 1, 5, 1, 1, {kW, 1});
    EXPECT_EQ(q7load(), 0) << take_progress();
    const fq7_force_rec& f = force(1, 1);
    // The solver's end moments (x 100) turn the other way round; its reactions point up.
    const double ml = -f.mi / 100, mr = -f.mj / 100;
    return {ml, mr, -react(1, 1).ry, react(1, 2).ry, kW * kL * kL / 8 + (ml - mr) / 2};
  }
  // The wall frame: one beam atom with its load split over `records` girder load records.
  end_forces frame(bool left, bool right, int records = 1, float* deflection = nullptr) {
    wf_reset();
    wf().levels = 1;
    wf_atom a{};
    a.flags = ATM_WALL_BEAM;
    a.e.length = static_cast<int32_t>(kL * 1000);
    a.link[LK_LEFT_DOWN] = left ? 1 : 0;
    a.link[LK_BTM_DOWN] = right ? 1 : 0;
    for (int r = 0; r < records; ++r) {
      kw_kjg_rec g{};
      const double part = 1.0 / records;
      g.end_moment = 1;
      g.head.level = 1;
      g.C[1][0] = static_cast<float>(-kW * kL * kL / 12 * part);
      g.C[1][1] = static_cast<float>(kW * kL * kL / 12 * part);
      g.Q[1][0] = static_cast<float>(-kW * kL / 2 * part);
      g.Q[1][1] = static_cast<float>(kW * kL / 2 * part);
      g.M[1] = static_cast<float>(kW * kL * kL / 8 * part);
      EXPECT_EQ(calc_write(WF_KW_KJG, r, 1, &g), 0);
      if (r > 0) a.extra_loads[a.extra_n++] = r;
    }
    EXPECT_EQ(beam_vertical_forces(0, a, 0), 0);
    if (deflection) {
      kw_kjg_rec g{};
      calc_read(WF_KW_KJG, 0, 1, &g);
      *deflection = g.DFL[5];
    }
    const kw_fog_rec& f = a.fog;
    return {f.ML[0], f.MR[0], f.QL[0], f.QR[0], f.MC[0]};
  }
};

void expect_same(const end_forces& a, const end_forces& b) {
  EXPECT_NEAR(a.ML, b.ML, 1e-5);
  EXPECT_NEAR(a.MR, b.MR, 1e-5);
  EXPECT_NEAR(a.QL, b.QL, 1e-5);
  EXPECT_NEAR(a.QR, b.QR, 1e-5);
  EXPECT_NEAR(a.MC, b.MC, 1e-5);
}

TEST_F(BeamVertical, EndReleasesMatchThePlaneFrameSolver) {
  const double wl2 = kW * kL * kL;
  struct row {
    bool left, right;
    end_forces hand;
  };
  const row rows[] = {
      {true, true, {-wl2 / 12, wl2 / 12, -kW * kL / 2, kW * kL / 2, wl2 / 24}},
      {true, false, {-wl2 / 8, 0, -5 * kW * kL / 8, 3 * kW * kL / 8, wl2 / 16}},
      {false, true, {0, wl2 / 8, -3 * kW * kL / 8, 5 * kW * kL / 8, wl2 / 16}},
      {false, false, {0, 0, -kW * kL / 2, kW * kL / 2, wl2 / 8}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << "piers left " << r.left << " right " << r.right);
    const end_forces solver = solve(r.left, r.right);
    expect_same(solver, r.hand);
    expect_same(frame(r.left, r.right), solver);
    // The same load in two records: the equivalent uniform load gives the same forces.
    expect_same(frame(r.left, r.right, 2), solver);
  }
}

TEST_F(BeamVertical, TheDeflectionTermGoesToTheMainLoadRecord) {
  float d = 0;
  frame(true, true, 1, &d);
  EXPECT_NEAR(d, 5 * kW * kL * kL * kL * kL / 384, 1e-4);
  // A record without end moments leaves a simple beam whatever stands at its ends.
  wf_reset();
  wf().levels = 1;
  wf_atom a{};
  a.flags = ATM_WALL_BEAM;
  a.e.length = 4000;
  a.link[LK_LEFT_DOWN] = a.link[LK_BTM_DOWN] = 1;
  kw_kjg_rec g{};
  g.C[0][0] = -4, g.C[0][1] = 4, g.Q[0][0] = -6, g.Q[0][1] = 6, g.M[0] = 6;
  ASSERT_EQ(calc_write(WF_KW_KJG, 0, 1, &g), 0);
  ASSERT_EQ(beam_vertical_forces(0, a, 0), 0);
  EXPECT_EQ(a.fog.ML[0], 0.0f);
  EXPECT_EQ(a.fog.MR[0], 0.0f);
  EXPECT_FLOAT_EQ(a.fog.QL[0], -6.0f);
  EXPECT_FLOAT_EQ(a.fog.MC[0], 6.0f);
  // A missing load record: error 20001, the component is left as it was.
  a.load_rec = 5;
  a.fog.ML[1] = 7.0f;
  EXPECT_EQ(beam_vertical_forces(0, a, 1), -1);
  EXPECT_EQ(a.fog.ML[1], 7.0f);
}

}  // namespace
