/*
 * Checks the reinforcing-bar tables and the small helpers around them against nominal values
 * worked out separately. The tests share no state, so they can run in any order. Deformed bars,
 * round bars and a second table are covered first, then rounding to steps of 2.5, then the mapping
 * of material codes to dense indexes. Many cases pin the result for sizes or codes outside a
 * table, so a changed fallback shows up here.
 */
#include "common/numerics/rebar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(DeformedBars, TableMatchesNominalValues) {
  // Nominal sectional areas (cm2) and perimeters (cm) of deformed bars D10 .. D41.
  struct {
    int size;
    double area, perim;
  } nominal[] = {
      {10, 0.7133, 3.0}, {13, 1.267, 4.0}, {16, 1.986, 5.0}, {19, 2.865, 6.0},
      {22, 3.871, 7.0},  {25, 5.067, 8.0}, {29, 6.424, 9.0}, {32, 7.942, 10.0},
      {35, 9.566, 11.0}, {38, 11.40, 12.0}, {41, 13.40, 13.0},
  };
  for (const auto& b : nominal) {
    EXPECT_NEAR(rebar_area(1, b.size), b.area, 0.005) << "D" << b.size;  // two decimals
    EXPECT_DOUBLE_EQ(rebar_perim(1, b.size), b.perim) << "D" << b.size;
    EXPECT_DOUBLE_EQ(rebar_area(3, b.size), 3 * rebar_area(1, b.size));
  }
}

TEST(DeformedBars, CountsAndUnknownSizes) {
  // 5.0 / 1.27 is 3.94, which truncates to 3 and gains one. The result is never below 2 here: an
  // area of 1.0 would give 1 and is raised.
  EXPECT_EQ(rebar_count(5.0, 13), 4);
  EXPECT_EQ(rebar_count(2.54, 13), 3);  // exact multiple: still one more
  EXPECT_EQ(rebar_count(0, 13), 2);
  EXPECT_EQ(rebar_count(1.0, 13), 2);
  EXPECT_EQ(rebar_count(13.4 * 5 + 0.01, 41), 6);
  // Unknown size: counted with 1.27 but an area of 0.71 and no perimeter.
  EXPECT_EQ(rebar_count(5.0, 14), 4);
  EXPECT_DOUBLE_EQ(rebar_area(2, 14), 1.42);
  EXPECT_EQ(rebar_perim(2, 14), 0);
  EXPECT_EQ(rebar_perim_for_area(5, 14), 0);
  // The perimeter scales with the unrounded bar number: 2.54 / 1.27 is 2, times 4.0 cm gives 8.
  EXPECT_DOUBLE_EQ(rebar_perim_for_area(2.54, 13), 8);
  // The smallest size has nothing below it and goes up to 13; an unlisted size such as 99 falls
  // back to 10.
  EXPECT_EQ(rebar_size_down(10), 13);
  EXPECT_EQ(rebar_size_down(13), 10);
  EXPECT_EQ(rebar_size_down(41), 38);
  EXPECT_EQ(rebar_size_down(99), 10);
}

TEST(RoundBars, TableAndCounts) {
  // Round bar areas are pi d^2 / 4 to two decimals; perimeters pi d (from 9 mm).
  for (int d : {6, 7, 8, 9, 12, 13, 16, 19, 22, 25, 28, 32}) {
    // Dividing by 400 covers both the 4 of the formula and mm2 to cm2. Rounding to two decimals
    // costs up to 0.005, hence the 0.006.
    EXPECT_NEAR(round_bar_area(1, d), M_PI * d * d / 400, 0.006) << d;
    if (d >= 9) {
      EXPECT_NEAR(round_bar_perim(1, d), M_PI * d / 10, 0.006) << d;
    }
  }
  EXPECT_EQ(round_bar_perim(1, 8), 0);
  EXPECT_EQ(round_bar_count(5.0, 16), 3);  // 5 / 2.01 = 2.49
  EXPECT_EQ(round_bar_count(0.64, 9), 2);
  // No area to count with: no count (instead of a division by zero).
  EXPECT_EQ(round_bar_count(5.0, 6), 0);
  EXPECT_EQ(round_bar_count(5.0, 8), 0);
  EXPECT_EQ(round_bar_count(5.0, 10), 0);
  EXPECT_EQ(round_bar_perim_for_area(5, 6), 0);
  EXPECT_EQ(round_bar_perim_for_area(5, 11), 0);
  EXPECT_NEAR(round_bar_perim_for_area(2.26, 12), 2 * 3.77, 1e-12);
  EXPECT_EQ(round_bar_swap(9), 13);
  EXPECT_EQ(round_bar_swap(13), 9);
}

TEST(SecondTable, AreasAndNextSizes) {
  struct {
    int d;
    double v;
    int up;
  } cases[] = {{6, 0.3, 7}, {7, 0.4, 9}, {10, 0.9, 13}, {11, 0.9, 13},
               {12, 1.25, 11}, {13, 1.25, 11}, {9, 0.64, 11}, {25, 0.64, 11}};
  // The next size is not always larger: 12 and 13 both lead to 11. Size 25 gets the same answers
  // as 9.
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(bar_area_b(2, c.d), 2 * c.v) << c.d;
    EXPECT_EQ(bar_size_up_b(c.d), c.up) << c.d;
  }
}

TEST(FloorTo25, Steps) {
  struct {
    double v, want;
  } cases[] = {{12.4, 10}, {17.5, 17.5}, {9.99, 7.5}, {0, 0},     {2.5, 2.5},
               {4.99, 2.5}, {5, 5},      {10, 10},   {123.7, 122.5}, {-1, 7.5}};
  // For example, 123.7 / 2.5 is 49.48, and 49 whole steps make 122.5. A negative value is not
  // floored: -1 is expected to give 7.5.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(floor_to_2_5(c.v), c.want) << c.v;
  EXPECT_DOUBLE_EQ(floor_to_2_5(1e300), 1e300);  // no step-by-step walk down
}

TEST(MaterialCodes, Indexes) {
  struct {
    int code, want_status, want_index;
  } cases[] = {{1001, 0, 0},   {1040, 0, 39},  {2001, 0, 40},  {7200, 0, 569},
               {17200, 0, 989}, {11001, 0, 570}, {6050, 0, 369}, {1041, -1, 0},
               {1000, -1, 0},  {8001, -1, 0},  {17201, -1, 0}, {-1001, -1, 0}};
  for (const auto& c : cases) {
    // 77 is never a right answer here, so a refused code must be seen to write 0 over it.
    int32_t idx = 77;
    EXPECT_EQ(matcode_index(c.code, idx), c.want_status) << c.code;
    EXPECT_EQ(idx, c.want_index) << c.code;
  }
  // Every index 0 .. 989 is reached exactly once.
  int hits[990] = {};
  for (int code = 0; code < 20000; ++code) {
    int32_t idx;
    if (matcode_index(code, idx) == 0) {
      // The range must be asserted before idx is used as a subscript into hits.
      ASSERT_GE(idx, 0);
      ASSERT_LT(idx, 990);
      ++hits[idx];
    }
  }
  for (int i = 0; i < 990; ++i) EXPECT_EQ(hits[i], 1) << i;

  // This variant has five groups of 100 codes, so 5100 maps to 4 * 100 + 99 = 499.
  int32_t idx = 77;
  EXPECT_EQ(matcode_index5(5100, idx), 0);
  EXPECT_EQ(idx, 499);
  EXPECT_EQ(matcode_index5(1001, idx), 0);
  EXPECT_EQ(idx, 0);
  EXPECT_EQ(matcode_index5(6001, idx), -1);
  EXPECT_EQ(idx, 0);
  EXPECT_EQ(matcode_index5(3101, idx), -1);
}

}  // namespace
