// Mechanisms are refused, stable frames balance their loads.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/common/numerics/frame/frame_fixture.h"

namespace {
constexpr int kFrames = 30;
constexpr double kRigid = 1.0;  // support value read as fully rigid
}  // namespace

class FrameGen : public Frame {
 protected:
  struct Load {
    int node;
    double px, py;
  };
  std::vector<Load> loads_;

  void fresh() {
    frame_solver_reset();
    ASSERT_EQ(frame_model_alloc(1), 0);
    loads_.clear();
  }

  // A rigid-jointed grid frame of 1 to 4 bays and 1 to 3 storeys with random spans, heights,
  // sections and braces, its bottom nodes on rollers (vertical restraint only) unless
  // `pinned` holds the first one in both directions. Horizontal and vertical loads at the
  // upper nodes.
  void build(std::mt19937& rng, bool pinned) {
    fresh();
    std::uniform_int_distribution<int> bays(1, 4), storeys(1, 3), coin(0, 1);
    std::uniform_real_distribution<double> span(3.0, 7.0), height(2.5, 4.0), prop(0.5, 2.0),
        load(0.5, 5.0);
    int w = bays(rng) + 1, h = storeys(rng) + 1;
    std::vector<double> xs(w), ys(h);
    for (int c = 1; c < w; ++c) xs[c] = xs[c - 1] + span(rng);
    for (int r = 1; r < h; ++r) ys[r] = ys[r - 1] + height(rng);
    auto id = [w](int r, int c) { return r * w + c + 1; };
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) node(id(r, c), xs[c], ys[r]);
    for (int c = 0; c < w; ++c)
      support(c + 1, id(0, c), pinned && c == 0 ? kRigid : 0.0, kRigid, 0.0);
    material(1, 2100 * prop(rng), 60 * prop(rng), 9000 * prop(rng));
    material(2, 1000 * prop(rng), 30 * prop(rng), 4000 * prop(rng));
    int m = 0;
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) {
        if (r > 0 && c + 1 < w) member(++m, id(r, c), id(r, c + 1), 0, 2);
        if (r + 1 < h) member(++m, id(r, c), id(r + 1, c), 0, 1);
        if (r + 1 < h && c + 1 < w && coin(rng)) member(++m, id(r, c), id(r + 1, c + 1), 11, 2);
      }
    int k = 0;
    for (int r = 1; r < h; ++r) {
      Load side{id(r, 0), load(rng), 0.0};
      Load top{id(r, w - 1), 0.0, load(rng)};
      for (const Load& l : {side, top}) {
        nodal(++k, 1, l.node, l.px, l.py);
        loads_.push_back(l);
      }
    }
  }
};

TEST_F(FrameGen, FramesOnRollersOnlyAreReportedAsMechanisms) {
  std::mt19937 rng(20261217);
  for (int f = 0; f < kFrames; ++f) {
    build(rng, false);
    SCOPED_TRACE("frame " + std::to_string(f));
    EXPECT_EQ(q7load(), -1);
    std::string p = take_progress();
    EXPECT_NE(p.find("STOP - STIFFNESS MATRIX NOT POSITIVE DEFINITE\n"), std::string::npos) << p;
    EXPECT_NE(p.find("       NONPOSITIVE PIVOT FOR EQUATION  N="), std::string::npos) << p;
    EXPECT_EQ(wfc_rcnt(WF_FQ7FOA + 12), 0);  // no reactions written
    EXPECT_NE(take_trace().find(sj(" <<<  応 力 計 算 エ ラ ー  >>> \n")), std::string::npos);
  }
}

TEST_F(FrameGen, TheSameFramesHeldByOnePinSolveAndBalance) {
  std::mt19937 rng(20261217);
  for (int f = 0; f < kFrames; ++f) {
    build(rng, true);
    SCOPED_TRACE("frame " + std::to_string(f));
    ASSERT_EQ(q7load(), 0) << take_progress();
    const frame_header& hd = head();
    const frame_ci_row* ci = frame_rows<frame_ci_row>(FT_CI);
    // Forces in t, moments about the origin in t·cm (+Y up; a positive PY acts downward).
    double fx = 0, fy = 0, mz = 0, rx = 0, ry = 0, rm = 0, scale = 0;
    for (const Load& l : loads_) {
      fx += l.px;
      fy -= l.py;
      mz += 100 * (ci[l.node].x * -l.py - ci[l.node].y * l.px);
      scale = std::fmax(scale, std::fmax(l.px, l.py));
    }
    for (int s = 1; s <= hd.ns; ++s) {
      const fq7_react_rec& r = react(1, s);
      rx += r.rx;
      ry += r.ry;
      rm += 100 * (ci[r.node].x * r.ry - ci[r.node].y * r.rx) + r.r3;
      EXPECT_LT(std::fabs(disp(1, r.node).dx), 1e3);  // no rigid-body drift
    }
    EXPECT_NEAR(rx, -fx, 1e-9 * scale);
    EXPECT_NEAR(ry, -fy, 1e-9 * scale);
    EXPECT_NEAR(rm, -mz, 1e-9 * scale * 100 * 30);
    EXPECT_NEAR(react(1, hd.ns + 1).sum_rx, -fx, 1e-9 * scale);
    EXPECT_NEAR(react(1, hd.ns + 1).sum_ry, -fy, 1e-9 * scale);
  }
}

TEST_F(Frame, PinnedPortalReactionsByHand) {
  // Pin at 1, pin at 4, h = 3 m, L = 5 m; H = 2 to the right at node 2, P = 4 down at node 3.
  // Statics about node 1: L·RY4 - h·H - L·P = 0, so RY4 = P + hH/L = 5.2, RY1 = -hH/L = -1.2;
  // the two horizontal reactions together carry -H.
  const double h = 3, L = 5, H = 2, P = 4;
  node(1, 0, 0);
  node(2, 0, h);
  node(3, L, h);
  node(4, L, 0);
  support(1, 1, kRigid, kRigid, 0);
  support(2, 4, kRigid, kRigid, 0);
  material(1, 2100, 60, 9000);
  member(1, 1, 2);
  member(2, 2, 3);
  member(3, 4, 3);
  nodal(1, 1, 2, H, 0);
  nodal(2, 1, 3, 0, P);
  ASSERT_EQ(q7load(), 0) << take_progress();
  EXPECT_TRUE(near_rel(react(1, 1).ry, -1.2, 1e-9));
  EXPECT_TRUE(near_rel(react(1, 2).ry, 5.2, 1e-9));
  EXPECT_TRUE(near_rel(react(1, 1).rx + react(1, 2).rx, -H, 1e-9));
  EXPECT_TRUE(near_rel(react(1, 3).sum_rx, -H, 1e-9));
  EXPECT_TRUE(near_rel(react(1, 3).sum_ry, P, 1e-9));
  // Put on rollers, the same portal has no horizontal restraint.
  frame_result_alloc(0);
  frame_work_alloc(0);
  support(1, 1, 0, kRigid, 0);
  support(2, 4, 0, kRigid, 0);
  EXPECT_EQ(q7load(), -1);
  EXPECT_NE(take_progress().find("STOP - STIFFNESS MATRIX NOT POSITIVE DEFINITE\n"),
            std::string::npos);
}

TEST(FrameColsol, PivotsAreJudgedAgainstTheirOwnDiagonal) {
  // [[d, d], [d, d + e]]: the second pivot is e whatever the scale d; it stands when e is
  // above FRAME_PIVOT_REL of d + e and is refused as a mechanism below it.
  struct Case {
    double d, e;
    int32_t rc;
  };
  const Case cases[] = {{1.0, 1e-3, 0},     {9380.0, 1e-3, 0},  {1e-10, 1e-13, 0},
                        {1.0, 1e-14, -1},   {363.0, 1e-12, -1}, {9380.0, 1e-12, -1},
                        {1e-10, 1e-24, -1}, {5.0, -1e-3, -1}};
  progress_line_bind([](const char*) { return 0; });
  for (const Case& c : cases) {
    // Skyline of two equations: diag addresses 1, 2, 4; column 2 holds its diagonal, then d.
    double sss[4] = {0, c.d, c.d + c.e, c.d};
    const double diag[4] = {0, 1, 2, 4};
    double v[3] = {0, 1, 1};
    EXPECT_EQ(colsol(sss, v, diag, 2, 1), c.rc) << c.d << " " << c.e;
  }
  progress_line_bind(nullptr);
}
