// The solver's run state: one reset starts the next run as a new process would.
#include <gtest/gtest.h>

#include "common/recfile/recfile.h"
#include "tests/common/numerics/frame/frame_fixture.h"

namespace {
constexpr int kDispFile = WF_FQ7FOA + 12;  // displacements, per case (lc + 1) x (nc + 1) records
std::string g_seen;
int seen(const char* text) {
  g_seen += text;
  return 0;
}
}  // namespace

class FrameState : public Frame {
 protected:
  // A 1 m cantilever, fixed at node 1, 1 downward at its tip: tip deflection -PL³/(3EI).
  void cantilever() {
    ASSERT_EQ(frame_model_alloc(1), 0);
    node(1, 0, 0);
    node(2, 1, 0);
    support(1, 1, 1.0, 1.0, 1.0);
    material(1, 100, 10, 1000);
    member(1, 1, 2);
    nodal(1, 1, 2, 0, 1.0);
    head().lc = 1;
  }
};

TEST_F(FrameState, ResetForgetsWhatARunLeftAndKeepsTheProgressBinding) {
  // A run that measured the solution alone, then failed a load with no cases.
  frame_result_files(false);
  cantilever();
  ASSERT_EQ(q7load(), 0) << take_progress();
  wfc_closeall();
  EXPECT_EQ(wfc_rcnt(kDispFile), 0);
  frame_result_alloc(0);
  frame_work_alloc(0);
  head().lc = 0;
  EXPECT_EQ(q7load(), -1);
  EXPECT_EQ(frame_data_error_code(), FRAME_ERR_LOAD_ZERO);
  take_progress();

  progress_line_bind(seen);
  frame_solver_reset();
  EXPECT_EQ(frame_data_error_code(), 0);
  for (int t = 0; t < FRAME_TYPES; ++t) EXPECT_EQ(frame_tables().table[t], nullptr) << t;
  g_seen.clear();
  progress_line("after\n");
  EXPECT_EQ(g_seen, "after\n");

  // The next run writes its result files: the tip displacement on file, from the hand formula.
  cantilever();
  ASSERT_EQ(q7load(), 0);
  wfc_closeall();
  const int nc = 2, lc = 1;
  ASSERT_EQ(wfc_rcnt(kDispFile), (lc + 1) * (nc + 1));
  fq7_disp_rec tip{};  // case 1, node 2: the records start at node 1
  ASSERT_EQ(wfc_read(kDispFile, 1, 1, &tip, sizeof tip), static_cast<int32_t>(sizeof tip));
  const double L = 100, EI = 100.0 * 1000;
  EXPECT_TRUE(near_rel(tip.dy, -L * L * L / (3 * EI)));
  progress_line_bind(nullptr);
}
