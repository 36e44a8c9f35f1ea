// The common block's tables and the work-array family.
#include <gtest/gtest.h>

#include "tests/common/numerics/frame/frame_fixture.h"

// The last argument of Q7_COMSET picks the action: 2 allocates, 0 releases. The status is 0 even
// where nothing gets allocated, so the checks look at the table pointer.
TEST(FrameTables, AllocationRules) {
  frame_com_clear();
  EXPECT_EQ(Q7_COMSET(0, 0, 0, FT_CI, 2), 0);
  EXPECT_EQ(frame_tables().table[FT_CI], nullptr);
  ASSERT_EQ(Q7_COMSET(0, 0, 500, FT_CI, 2), 0);
  void* first = frame_tables().table[FT_CI];
  // A table that is already there is kept: asking for 600 leaves the same block with its 500 rows,
  // so a larger request does not grow it.
  EXPECT_EQ(Q7_COMSET(0, 0, 600, FT_CI, 2), 0);
  EXPECT_EQ(frame_tables().table[FT_CI], first);
  EXPECT_EQ(frame_rows_of(FT_CI), 500);
  // Per-case table: rows + 2 row pointers of count + 2 zeroed entries.
  ASSERT_EQ(Q7_COMSET(0, 7, 10, FT_RES_M, 2), 0);
  EXPECT_EQ(frame_tables().rows[FT_RES_M], 9);
  EXPECT_EQ(frame_tables().width[FT_RES_M], 12);
  fq7_disp_rec** t = frame_cases<fq7_disp_rec>(FT_RES_M);
  EXPECT_EQ(t[8][11].rot, 0.0);
  // Release takes the rows it allocated, whatever rows it is told.
  EXPECT_EQ(Q7_COMSET(0, 0, 0, FT_RES_M, 0), 0);
  EXPECT_EQ(frame_tables().table[FT_RES_M], nullptr);
  EXPECT_EQ(Q7_COMSET(0, 0, 0, FT_CI, 0), 0);
  // Reserved type 12 is never allocated; unaccepted types only trace on release.
  take_trace();
  EXPECT_EQ(Q7_COMSET(0, 3, 3, 12, 2), 0);
  EXPECT_EQ(frame_tables().table[12], nullptr);
  EXPECT_EQ(Q7_COMSET(0, 0, 0, 17, 0), 0);
  EXPECT_EQ(take_trace(), "===<<<<(1) PARA ERROR in Q7_COMSET[17]\n");
  EXPECT_EQ(Q7_COMSET(0, 0, 5, 17, 2), 0);
  // FT_CI was released above, so a pointer here could only come from this call: action 7 allocates
  // nothing and still returns 0.
  EXPECT_EQ(Q7_COMSET(0, 0, 5, FT_CI, 7), 0);
  EXPECT_EQ(frame_tables().table[FT_CI], nullptr);
}

// The counts go into the header before the work and result groups are allocated, because those
// groups take their table sizes from it.
TEST(FrameTables, GroupsFollowTheHeaderAndReleaseWhatTheyAllocated) {
  frame_com_clear();
  ASSERT_EQ(frame_model_alloc(1), 0);
  frame_header& h = *frame_head();
  h.nc = 4; h.ns = 2; h.ms = 1; h.mc = 3; h.lc = 2; h.llh = 0;
  ASSERT_EQ(frame_work_alloc(1), 0);
  ASSERT_EQ(frame_result_alloc(1), 0);
  EXPECT_EQ(frame_rows_of(FT_NODE), 5);
  EXPECT_EQ(frame_rows_of(FT_PD), 500);  // already there from the model group
  EXPECT_EQ(frame_tables().rows[FT_MLOAD], 5);
  EXPECT_EQ(frame_tables().width[FT_MLOAD], 6);
  EXPECT_EQ(frame_tables().width[FT_RES_O], 5);
  // A caller that changes the counts before releasing neither leaks nor double-frees.
  h.lc = 40;
  h.nc = 0;
  frame_result_alloc(0);
  frame_work_alloc(0);
  // FT_PD came with the model group but is gone after these two releases, so the model release
  // that follows meets a table that is already null.
  EXPECT_EQ(frame_tables().table[FT_PD], nullptr);
  frame_model_alloc(0);
  for (int t = 0; t < FRAME_TYPES; ++t) EXPECT_EQ(frame_tables().table[t], nullptr) << t;
}

TEST(FrameWork, ArraysAndProducts) {
  take_trace();
  EXPECT_EQ(KK_MALLOC1(0, 8), nullptr);
  EXPECT_EQ(take_trace(), "<<<<< KK_MALLOC1  ERROR  NO SIZE>>>>>\n");
  double* one = static_cast<double*>(KK_MALLOC1(1, 8));
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(*one, 0.0);
  EXPECT_EQ(KK_FREE1(one), 0);
  EXPECT_EQ(KK_FREE1(nullptr), -1);

  EXPECT_EQ(KK_MALLOC2(0, 7, 8), nullptr);
  EXPECT_EQ(KK_MALLOC2(7, 0, 8), nullptr);
  EXPECT_EQ(take_trace(), std::string("<<<<< KK_MALLOC2  ERROR  NO SIZE>>>>>\n") +
                              "<<<<< KK_MALLOC2  ERROR  NO SIZE>>>>>\n");
  EXPECT_EQ(KK_FREE2(7, 7, nullptr), -1);

  double** a = kk_matrix<double>(3, 3);
  double** b = kk_matrix<double>(3, 3);
  double** r = kk_matrix<double>(3, 3);
  ASSERT_TRUE(a && b && r);
  a[1][1] = 2; a[1][2] = 1; a[2][1] = 0; a[2][2] = 0;  // row 2 all zero
  b[1][1] = 1; b[1][2] = 2; b[2][1] = 3; b[2][2] = 4;
  // Old values in row 2 show that the product overwrites r even where the row of a is all zero.
  // Row 1 gives 2 x 1 + 1 x 3 = 5 and 2 x 2 + 1 x 4 = 8.
  r[2][1] = r[2][2] = 99;
  mat_mul(a, b, r, 2, 2, 2);
  EXPECT_EQ(r[1][1], 5);
  EXPECT_EQ(r[1][2], 8);
  EXPECT_EQ(r[2][1], 0);
  EXPECT_EQ(r[2][2], 0);
  KK_ZERO2(3, 3, 8, reinterpret_cast<void**>(r));
  EXPECT_EQ(r[1][1], 0);
  kk_free(3, a);
  kk_free(3, b);
  kk_free(3, r);

  const double x[4] = {1, 2, 3, 4}, y[4] = {5, 6, 7, 8};
  double z[4] = {};
  // A last argument of 0 is refused with 999 before z is written. The valid call gives z[0] = 1 x
  // 5 + 2 x 7 = 19 and z[3] = 3 x 6 + 4 x 8 = 50.
  EXPECT_EQ(mat_mul_stride(x, y, z, 2, 2, 2, 2, 2, 0), 999);
  EXPECT_EQ(z[0], 0);
  EXPECT_EQ(mat_mul_stride(x, y, z, 2, 2, 2, 2, 2, 2), 0);
  EXPECT_EQ(z[0], 19);
  EXPECT_EQ(z[3], 50);
}

TEST_F(Install, ProgressStandInAppendsToTheRunLog) {
  // With no function bound, the line goes to the run log, with (1) in front and \r\n for its \n.
  progress_line_bind(nullptr);
  EXPECT_EQ(progress_line("Error ! : NEQ = 0 \n"), 0);
  EXPECT_NE(runlog().find("(1) Error ! : NEQ = 0 \r\n"), std::string::npos);
}
