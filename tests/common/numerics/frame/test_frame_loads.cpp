// The loader: counts, checks, case sort, nodal loads and the member-load conversion.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/common/numerics/frame/frame_fixture.h"

namespace {
// C_I, C_J, Q_I, Q_J, N_I, N_J, M0 of member m, case c, in the conversion's units (kN, m).
struct Cmq {
  double ci, cj, qi, qj, ni, nj, m0;
};
}  // namespace

class Loads : public Frame {
 protected:
  // One horizontal 4 m member between rigid supports (or a 45° member), one material.
  void beam(double dx = 4, double dy = 0, int code = 0) {
    node(1, 0, 0);
    node(2, dx, dy);
    support(1, 1, 1.0, 1.0, 1.0);
    support(2, 2, 1.0, 1.0, 1.0);
    material(1, 2100, 20, 5000);
    member(1, 1, 2, code);
  }
  Cmq conv(int c = 1, int m = 1) {
    const frame_mload_row& r = cmq(c, m);
    return {r.e[2] / 100, r.e[5] / 100, -r.e[1], r.e[4], r.e[0], r.e[3], r.e[6] / 100};
  }
};

TEST_F(Loads, UniformLoadAndItsVariants) {
  beam();
  mload(1, 1, 5, 1, 1, {3, 1});
  mload(2, 2, 5, -1, 1, {3, 1});
  ASSERT_EQ(q7load(), 0) << take_progress();
  Cmq a = conv(1), b = conv(2);
  EXPECT_NEAR(a.ci, -4, 1e-8);
  EXPECT_NEAR(a.cj, 4, 1e-8);
  EXPECT_NEAR(a.qi, 6, 1e-8);
  EXPECT_NEAR(a.qj, -6, 1e-8);
  EXPECT_NEAR(a.m0, 6, 1e-8);
  EXPECT_EQ(b.ci, 2 * a.ci);
  EXPECT_EQ(b.m0, 2 * a.m0);
}

TEST_F(Loads, EndCodesMapWithoutTouchingTheCallersTable) {
  // 12: pin at I (propped cantilever values 3wL/8, 5wL/8); 21: pin at J.
  node(1, 0, 0);
  node(2, 4, 0);
  node(3, 8, 0);
  support(1, 1, 1.0, 1.0, 1.0);
  support(2, 2, 1.0, 1.0, 1.0);
  support(3, 3, 1.0, 1.0, 1.0);
  material(1, 2100, 20, 5000);
  member(1, 1, 2, 12);
  member(2, 2, 3, 21);
  mload(1, 1, 5, 1, 1, {3, 1});
  mload(2, 1, 5, 1, 2, {3, 1});
  ASSERT_EQ(q7load(), 0) << take_progress();
  Cmq a = conv(1, 1), b = conv(1, 2);
  EXPECT_NEAR(a.ci, 0, 1e-12);
  EXPECT_NEAR(a.cj, 6, 1e-8);
  EXPECT_NEAR(a.qi, 4.5, 1e-8);
  EXPECT_NEAR(a.qj, -7.5, 1e-8);
  EXPECT_NEAR(b.ci, -6, 1e-8);
  EXPECT_NEAR(b.cj, 0, 1e-12);
  const frame_mem_row& echo = frame_rows<frame_mem_row>(FT_MEM)[1];
  EXPECT_EQ(echo.digit_i, 1);
  EXPECT_EQ(echo.digit_j, 2);
  EXPECT_EQ(frame_rows<frame_mi_row>(FT_MI)[1].code, 12);
  EXPECT_EQ(frame_rows<frame_mi_row>(FT_MI)[2].code, 21);
  // A second analysis of the same tables gives the same values.
  frame_result_alloc(0);
  frame_work_alloc(0);
  ASSERT_EQ(q7load(), 0);
  EXPECT_NEAR(conv(1, 1).qi, 4.5, 1e-8);
}

TEST_F(Loads, InclinedMemberAndPointLoads) {
  beam(3, 3);  // 45°
  mload(1, 1, 5, 2, 1, {3, 1});
  mload(2, 2, 2, 1, 1, {2.0, -0.5, 0, 1, 0, 2});   // 2 kN at the middle (fraction), zeros
  mload(3, 3, 3, 1, 1, {2.0, 1});                  // one equal load: at mid-span
  mload(4, 4, 3, 1, 1, {2.0, -1});                 // n = -1: nothing
  mload(5, 5, 7, 1, 1, {2.0, 1, 5});               // 5 bays: not defined, nothing
  ASSERT_EQ(q7load(), 0) << take_progress();
  double L = std::sqrt(18.0), c = std::sqrt(0.5);
  Cmq a = conv(1);
  EXPECT_NEAR(a.qi, 3 * c * L / 2, 1e-8);
  EXPECT_NEAR(a.ni, -3 * c * L / 2, 1e-8);
  EXPECT_NEAR(a.nj, 3 * c * L / 2, 1e-8);
  Cmq p = conv(2), q = conv(3);
  EXPECT_NEAR(p.ci, -2 * L / 8, 1e-5);  // the point load routine lengthens L slightly
  EXPECT_NEAR(p.m0, 2 * L / 4, 1e-5);
  EXPECT_NEAR(q.ci, -2 * L / 8, 1e-8);
  EXPECT_NEAR(q.m0, 2 * L / 4, 1e-8);
  for (int k = 4; k <= 5; ++k) {
    Cmq z = conv(k);
    EXPECT_EQ(z.ci, 0);
    EXPECT_EQ(z.qi, 0);
    EXPECT_EQ(z.m0, 0);
  }
}

TEST_F(Loads, NodalLoadsSortAndValueFilter) {
  node(1, 0, 0);
  node(2, 1, 0);
  node(3, 2, 0);
  support(1, 1, 1.0, 1.0, 1.0);
  material(1, 2100, 20, 5000);
  member(1, 1, 2);
  member(2, 2, 3);
  nodal(1, 2, 3, 0, 4.0);       // case 2 listed first
  nodal(2, 1, 3, 0, 2.0, 1.5, 30);
  nodal(3, 1, 3, 0.00005, 150000, 0.0002);
  nodal(4, 1, 3, 99999, 0, 0, 60);
  ASSERT_EQ(q7load(), 0) << take_progress();
  const frame_nload_row& n1 = frame_cases<frame_nload_row>(FT_NLOAD)[1][3];
  EXPECT_EQ(n1.px, 99999);
  EXPECT_EQ(n1.py, -2.0);
  EXPECT_DOUBLE_EQ(n1.m, -(150 + 0.02));
  EXPECT_EQ(n1.angle, 60);  // the later row's angle stays
  EXPECT_EQ(frame_cases<frame_nload_row>(FT_NLOAD)[2][3].py, -4.0);
  const frame_case_row& c1 = frame_rows<frame_case_row>(FT_CASE)[1];
  EXPECT_EQ(c1.np, 3);
  EXPECT_EQ(c1.nm, 0);
  EXPECT_EQ(c1.nd, 3);
}

TEST_F(Loads, RigidZonesAndKinds) {
  beam();
  frame_rows<frame_mi_row>(FT_MI)[1].rigid_i = 30;
  frame_rows<frame_mi_row>(FT_MI)[1].rigid_j = 30;
  mload(1, 1, 5, 1, 1, {3, 1});
  mload(2, 2, -5, 1, 1, {3, 1});               // negative kind: whole length
  mload(3, 3, 8, 1, 1, {3, 1, 0, 2, 0, 0, 0});  // first bay only
  ASSERT_EQ(q7load(), 0) << take_progress();
  double L = 3.4;
  Cmq a = conv(1);
  EXPECT_NEAR(a.qi, 3 * L / 2, 1e-8);
  EXPECT_NEAR(a.ci, -3 * L * L / 12 - 0.3 * 3 * L / 2, 1e-8);
  EXPECT_NEAR(a.m0, 3 * L * L / 8 + (0.3 * a.qi - 0.3 * a.qj) / 2, 1e-8);
  EXPECT_NEAR(conv(2).qi, 3 * 4.0 / 2, 1e-8);
  Cmq b = conv(3);  // symmetric triangle over [0, 2], peak 3·2/2: total 3
  EXPECT_NEAR(b.qi - b.qj, 3.0, 1e-8);
  EXPECT_GT(b.qi, -b.qj);
}

TEST_F(Loads, ZeroClearLengthContributesNothing) {
  beam();
  frame_rows<frame_mi_row>(FT_MI)[1].rigid_i = 200;
  frame_rows<frame_mi_row>(FT_MI)[1].rigid_j = 200;
  mload(1, 1, 5, 1, 1, {3, 1});
  ASSERT_EQ(q7load(), 0) << take_progress();
  Cmq a = conv(1);
  EXPECT_EQ(a.ci, 0);
  EXPECT_EQ(a.qi, 0);
  EXPECT_TRUE(std::isfinite(force(1, 1).mi));
}

TEST_F(Loads, CountsAndOutOfRangeNumbers) {
  beam();
  head().lc = 0;
  EXPECT_EQ(q7load(), -1);
  EXPECT_NE(take_trace().find(sj("    ＊ 荷重データにゼロが有る ＊    \n")), std::string::npos);
  EXPECT_EQ(take_progress(), "");
  EXPECT_EQ(frame_rows<frame_node_row>(FT_NODE)[1].no, 0);  // tables left unfilled
  frame_work_alloc(0);

  head().lc = 1;
  head().ms = 0;
  EXPECT_EQ(q7load(), -1);
  EXPECT_EQ(take_progress(), std::string(sj("接点数    [NC] =  2\n")) + sj("支点数    [NS] =  2\n") +
                                 sj("材料数    [MS] =  0\n") + sj("部材数    [MC] =  1\n"));
  frame_work_alloc(0);
  head().ms = 1;

  head().nc = 500;
  EXPECT_EQ(q7load(), -1);
  EXPECT_EQ(take_progress(), "q7load: <== NC ==> Over Error NC=500:MAX=499\n");
  EXPECT_EQ(frame_tables().table[FT_NODE], nullptr);
  // A node table the caller made larger still holds 499 nodes at most, and the text says so.
  frame_ci_row kept[3];
  std::memcpy(kept, frame_rows<frame_ci_row>(FT_CI), sizeof kept);
  Q7_COMSET(0, 0, 0, FT_CI, 0);
  ASSERT_EQ(Q7_COMSET(0, 0, 521, FT_CI, 2), 0);
  std::memcpy(frame_rows<frame_ci_row>(FT_CI), kept, sizeof kept);
  head().nc = 520;
  EXPECT_EQ(q7load(), -1);
  EXPECT_EQ(take_progress(), "q7load: <== NC ==> Over Error NC=520:MAX=499\n");
  head().nc = 2;

  // A support on node 9, a member ending at node 7, a load on member 4 and a nodal load on
  // node 8: each reported and skipped.
  support(3, 9, 1.0, 1.0, 1.0);
  member(2, 1, 7);
  mload(1, 1, 5, 1, 4, {3, 1});
  nodal(1, 1, 8, 0, 1.0);
  nodal(2, 1, 2, 0, 1.0);
  EXPECT_EQ(q7load(), 0);
  std::string p = take_progress();
  EXPECT_NE(p.find("q7load: <== N ==> Over Error N=27:NM=6\n"), std::string::npos) << p;
  EXPECT_NE(p.find("<<< q7load : Number Error >>> IIM[  2]=  1: JJM[  2]=  7\n"),
            std::string::npos);
  // Loads on a member and a node that do not exist are shown with the other data errors.
  EXPECT_NE(p.find("FUNC2800: <== NO ==> Over Error NO=4:MC=2\n"), std::string::npos) << p;
  EXPECT_NE(p.find("FUNC2630: <== NO ==> Over Error NO=8:NM=6\n"), std::string::npos) << p;
  EXPECT_EQ(force(1, 2).mi, 0.0);
  EXPECT_TRUE(near_rel(react(1, 4).sum_ry, 1.0));
}
