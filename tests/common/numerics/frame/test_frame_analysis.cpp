// Whole analyses against closed forms and equilibrium, and the result files.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/common/numerics/frame/frame_fixture.h"

TEST_F(Frame, CantileverTipDeflection) {
  node(1, 0, 0);
  node(2, 1, 0);  // L = 100 cm
  support(1, 1, 1.0, 1.0, 1.0);
  material(1, 100, 10, 1000);
  member(1, 1, 2);
  nodal(1, 1, 2, 0, 1.0);  // 1 downward
  ASSERT_EQ(q7load(), 0) << take_progress();
  double L = 100, EI = 100.0 * 1000;
  EXPECT_TRUE(near_rel(disp(1, 2).dy, -L * L * L / (3 * EI)));
  EXPECT_TRUE(near_rel(disp(1, 2).dy, -3.3333333333333335));
  EXPECT_TRUE(near_rel(disp(1, 2).rot, -L * L / (2 * EI)));
  EXPECT_TRUE(near_rel(react(1, 1).ry, 1.0));
  EXPECT_TRUE(near_rel(react(1, 2).sum_ry, 1.0));
  EXPECT_TRUE(near_rel(react(1, 1).r3, -L));  // fixed-end moment P·L, clockwise on the support
}

TEST_F(Frame, BeamsUnderUniformLoad) {
  // w = 3 over 4 m members (kind 5, per member length).
  const double w = 3, L = 4;
  // Fixed-fixed: end moments ∓wL²/12, shears wL/2.
  node(1, 0, 0);
  node(2, L, 0);
  support(1, 1, 1.0, 1.0, 1.0);
  support(2, 2, 1.0, 1.0, 1.0);
  material(1, 2100, 20, 5000);
  member(1, 1, 2);
  mload(1, 1, 5, 2, 1, {w, 1});
  // Case 2: the same beam propped (J end on a roller): 5wL/8 and 3wL/8, fixed-end wL²/8.
  // Only the load differs per case, so the propped beam is a second model below.
  ASSERT_EQ(q7load(), 0) << take_progress();
  EXPECT_TRUE(near_rel(force(1, 1).mi, 100 * w * L * L / 12));
  EXPECT_TRUE(near_rel(force(1, 1).mj, -100 * w * L * L / 12));
  EXPECT_TRUE(near_rel(force(1, 1).qi, w * L / 2));
  EXPECT_TRUE(near_rel(react(1, 1).ry, w * L / 2));
  EXPECT_TRUE(near_rel(react(1, 2).ry, w * L / 2));
}

TEST_F(Frame, ProppedCantileverAndTwoSpanBeam) {
  const double w = 3, L = 4;
  // Nodes 1-2 propped cantilever; nodes 3-4-5 two-span beam on pins and rollers.
  node(1, 0, 0);
  node(2, L, 0);
  node(3, 0, 10);
  node(4, L, 10);
  node(5, 2 * L, 10);
  support(1, 1, 1.0, 1.0, 1.0);
  support(2, 2, 0, 1.0, 0);
  support(3, 3, 1.0, 1.0, 0);
  support(4, 4, 0, 1.0, 0);
  support(5, 5, 0, 1.0, 0);
  material(1, 2100, 20, 5000);
  member(1, 1, 2);
  member(2, 3, 4);
  member(3, 4, 5);
  for (int m = 1; m <= 3; ++m) mload(m, 1, 5, 1, m, {w, 1});
  ASSERT_EQ(q7load(), 0) << take_progress();
  EXPECT_TRUE(near_rel(react(1, 1).ry, 5 * w * L / 8));
  EXPECT_TRUE(near_rel(react(1, 2).ry, 3 * w * L / 8));
  EXPECT_TRUE(near_rel(force(1, 1).mi, 100 * w * L * L / 8));
  EXPECT_TRUE(near_rel(react(1, 3).ry, 0.375 * w * L));
  EXPECT_TRUE(near_rel(react(1, 4).ry, 1.25 * w * L));
  EXPECT_TRUE(near_rel(react(1, 5).ry, 0.375 * w * L));
}

TEST_F(Frame, PortalFrameUnderSway) {
  // Fixed-base portal, h = L, equal EI, inextensible members (tops held vertically, beam ends
  // sharing one X equation). With k = (Ib/L)/(Ic/h) = 1 a horizontal load P gives base
  // moments Ph(3k+1)/(2(6k+1)) = 2Ph/7 and knee moments 3kPh/(2(6k+1)) = 3Ph/14.
  const double h = 3, P = 1;
  node(1, 0, 0, -1, -1, -1);
  node(2, 0, h, 0, -1, 0);
  node(3, h, h, 2, -1, 0);
  node(4, h, 0, -1, -1, -1);
  support(1, 1, 1.0, 1.0, 1.0);
  support(2, 4, 1.0, 1.0, 1.0);
  material(1, 2100, 100, 8000);
  member(1, 1, 2);
  member(2, 2, 3);
  member(3, 4, 3);
  nodal(1, 1, 2, P, 0);
  ASSERT_EQ(q7load(), 0) << take_progress();
  double Ph = P * h * 100;
  EXPECT_TRUE(near_rel(std::fabs(force(1, 1).mi), 2 * Ph / 7));
  EXPECT_TRUE(near_rel(std::fabs(force(1, 1).mj), 3 * Ph / 14));
  EXPECT_TRUE(near_rel(std::fabs(force(1, 2).mi), 3 * Ph / 14));
  EXPECT_TRUE(near_rel(std::fabs(force(1, 3).mi), 2 * Ph / 7));
  EXPECT_TRUE(near_rel(std::fabs(force(1, 1).qi), P / 2));
}

class Gable : public Frame {
 protected:
  void build() {
    node(1, 0, 0);
    node(2, 0, 3);
    node(3, 4, 5);
    node(4, 8, 3);
    node(5, 8, 0);
    support(1, 1, 1.0, 1.0, 1.0);
    support(2, 5, 1.0, 1.0, 0);
    material(1, 2100, 60, 9000);
    material(2, 1000, 30, 4000);
    member(1, 1, 2);
    member(2, 2, 3, 0, 2);
    member(3, 3, 4, 0, 2);
    member(4, 4, 5);
    nodal(1, 1, 2, 2.0, 0);
    nodal(2, 1, 3, 0, 5.0);
    nodal(3, 1, 4, 0, 0, 1.5);
    mload(1, 2, 5, 2, 2, {1.5, 2.0});   // gravity per member length
    mload(2, 2, 5, 3, 3, {1.0, 2.0});   // gravity per horizontal projection
    mload(3, 2, 3, 1, 1, {0.8, 1});     // one load perpendicular to the column, at mid-height
    mload(4, 3, 10, 4, 2, {0.5, 0.5, 1.0, 3.5, 2.0});  // horizontal, linear 1 -> 2 over 0.5..3.5
  }
  double length(int i, int j) {
    const frame_ci_row* c = frame_rows<frame_ci_row>(FT_CI);
    return std::hypot(c[j].x - c[i].x, c[j].y - c[i].y);
  }
};

TEST_F(Gable, ReactionsBalanceTheLoadsAndMembersBalanceThemselves) {
  build();
  ASSERT_EQ(q7load(), 0) << take_progress();
  double lr = length(2, 3);
  // Applied resultants, from the load definitions (kN; +Y up).
  struct Total {
    double fx, fy;
  };
  const Total applied[4] = {{0, 0},
                            {2.0, -5.0},
                            {0.8, -(1.5 * 2.0 * lr + 1.0 * 2.0 * 4.0)},  // column load acts in +X
                            {0.5 * (1.0 + 2.0) / 2 * 3.0, 0}};
  for (int c = 1; c <= 3; ++c) {
    const fq7_react_rec& s = react(c, 3);
    EXPECT_TRUE(near_rel(s.sum_rx, -applied[c].fx)) << c;
    EXPECT_TRUE(near_rel(s.sum_ry, -applied[c].fy)) << c;
  }
  // Moment about the origin for the nodal loads (kN·cm).
  double m = 0;
  for (int s = 1; s <= 2; ++s) {
    const fq7_react_rec& r = react(1, s);
    const frame_ci_row& n = frame_rows<frame_ci_row>(FT_CI)[r.node];
    m += n.x * 100 * r.ry - n.y * 100 * r.rx - r.r3;
  }
  m += -3 * 100 * 2.0 + 4 * 100 * -5.0 - 150.0;
  EXPECT_TRUE(near_rel(m / 1000, 0.0));
  // Member equilibrium in member axes: end forces plus the member's own load.
  const frame_ci_row* ci = frame_rows<frame_ci_row>(FT_CI);
  for (int c = 1; c <= 3; ++c)
    for (int k = 1; k <= 4; ++k) {
      const fq7_force_rec& f = force(c, k);
      double dx = (ci[f.j].x - ci[f.i].x) * 100, dy = (ci[f.j].y - ci[f.i].y) * 100;
      double L = std::hypot(dx, dy), cs = dx / L, sn = dy / L;
      double lx = 0, ly = 0, mo = 0;  // load resultant in member axes and its moment about I
      if (c == 2 && k == 2) {         // 3 kN/m downward along the rafter, per member length
        double t = 1.5 * 2.0 * L / 100;
        lx = -t * sn; ly = -t * cs; mo = ly * L / 2;
      } else if (c == 2 && k == 3) {  // 2 kN/m downward per horizontal projection
        double t = 1.0 * 2.0 * std::fabs(dx) / 100;
        lx = -t * sn; ly = -t * cs; mo = ly * L / 2;
      } else if (c == 2 && k == 1) {  // 0.8 toward -y of the column axis, at mid-height
        ly = -0.8; mo = ly * L / 2;
      } else if (c == 3 && k == 2) {  // horizontal linear load, 1.5 kN/m·... centroid
        double p1 = 0.5, p2 = 1.0, a = 50, b = 350;
        double t = 0.5 * (1.0 + 2.0) / 2 * 3.0;
        double xc = a + (b - a) * (p1 + 2 * p2) / (3 * (p1 + p2));  // centroid along the member
        lx = t * cs; ly = -t * sn; mo = ly * xc;
      }
      double scale = std::fmax(1.0, std::fabs(f.mi) + std::fabs(f.mj)) * 1e-9;
      EXPECT_NEAR(f.ni + f.nj + lx, 0, 1e-9 * std::fmax(1, std::fabs(f.ni))) << c << " " << k;
      EXPECT_NEAR(f.qi + f.qj + ly, 0, 1e-9 * std::fmax(1, std::fabs(f.qi))) << c << " " << k;
      EXPECT_NEAR(f.mi + f.mj + f.qj * L + mo, 0, scale * 10) << c << " " << k;
    }
}

TEST_F(Frame, AxialEndValueOfAMemberBetweenFixedNodesKeepsItsSignRule) {
  // Both ends fully fixed: K·u is exactly 0, so N_I and N_J take the opposite sign of the
  // fixed-end values (the axial term is subtracted when the product is exactly zero).
  node(1, 0, 0, -1, -1, -1);
  node(2, 3, 4, -1, -1, -1);
  node(3, 10, 0);
  support(1, 1, 1.0, 1.0, 1.0);
  material(1, 2100, 20, 5000);
  member(1, 1, 2);
  member(2, 1, 3);
  mload(1, 1, 5, 2, 1, {2.0, 1.0});
  ASSERT_EQ(q7load(), 0) << take_progress();
  const frame_mload_row& e = cmq(1, 1);
  ASSERT_NE(e.e[0], 0.0);
  EXPECT_EQ(force(1, 1).ni, e.e[0]);
  EXPECT_EQ(force(1, 1).nj, -e.e[3]);
}

TEST_F(Gable, ResultFilesHoldTheTablesRecordForRecord) {
  build();
  ASSERT_EQ(q7load(), 0);
  wfc_closeall();
  const int nc = 5, lc = 3;
  EXPECT_EQ(wfc_rcnt(199), 1);
  EXPECT_EQ(wfc_rcnt(200), nc + 1);
  EXPECT_EQ(wfc_rcnt(211), (lc + 1) * (nc + 1));
  EXPECT_EQ(wfc_rcnt(213), (lc + 1) * (2 + 1));
  std::vector<fq7_disp_rec> recs((lc + 1) * (nc + 1));
  ASSERT_EQ(wfc_read(211, 0, (lc + 1) * (nc + 1), recs.data(), recs.size() * sizeof recs[0]),
            static_cast<int32_t>(recs.size() * sizeof recs[0]));
  for (int c = 1; c <= lc + 1; ++c)
    for (int k = 1; k <= nc + 1; ++k)
      EXPECT_EQ(std::memcmp(&recs[(c - 1) * (nc + 1) + (k - 1)], &disp(c, k), 48), 0) << c << k;
  fq7_disp_rec zero{};
  for (int k = 0; k <= nc; ++k) EXPECT_EQ(std::memcmp(&recs[lc * (nc + 1) + k], &zero, 48), 0);
  fq7_counts_rec a{};
  ASSERT_EQ(wfc_read(199, 0, 1, &a, sizeof a), 40);
  EXPECT_EQ(a.nodes, 5);
  EXPECT_EQ(a.members, 4);
  EXPECT_EQ(a.cases, 3);
}

TEST_F(Frame, CaseNumberMismatchAndInclinedNodalLoad) {
  node(1, 0, 0);
  node(2, 1, 0);
  support(1, 1, 1.0, 1.0, 1.0);
  material(1, 100, 10, 1000);
  member(1, 1, 2);
  nodal(1, 1, 2, 1.0, 0, 0, 90);
  nodal(2, 2, 2, 0, 1.0);
  ASSERT_EQ(q7load(), 0);
  const fq7_nload_rec& l = frame_cases<fq7_nload_rec>(FT_RES_I)[1][2];
  EXPECT_NEAR(l.fx, 0.0, 1e-15);
  EXPECT_EQ(l.fy, 1.0);
  frame_result_alloc(0);
  frame_rows<frame_case_row>(FT_CASE)[2].no = 7;
  take_trace();
  take_progress();
  ASSERT_EQ(frame_solve(), 0);
  EXPECT_EQ(take_progress(), "");
  EXPECT_NE(take_trace().find(sj("エラー：荷重ケースが正しくないLL=  7:L=  2\n")), std::string::npos);
  EXPECT_EQ(disp(2, 2).dy, 0.0);
  EXPECT_EQ(react(2, 1).ry, 0.0);
  EXPECT_NE(disp(1, 2).dy, 0.0);
}
