/*
 * Pins how two line segments are classified against each other, in space and in plan: coincident,
 * one inside the other, on one line, parallel, unrelated or too short. The first three tests go
 * through the whole classification with coordinates close to its tolerances. The last one checks
 * the angle, slope and containment helpers on their own, so a shifted tolerance can be traced to
 * its step.
 */
#include "common/numerics/segrel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SegRelation, CasesTable) {
  const seg3d_rec ax{0, 0, 0, 1000, 0, 0};
  const seg3d_rec diag{0, 0, 0, 1000, 1000, 0};
  struct {
    const char* what;
    seg3d_rec a, b;
    int want;
  } cases[] = {
      {"drawn backwards", ax, {1000, 0, 0, 0, 0, 0}, kSegRelCoincident},
      {"B within A", ax, {200, 1, 0, 500, 1, 0}, kSegRelBInA},
      {"A within B", {200, 1, 0, 500, 1, 0}, ax, kSegRelAInB},
      {"3 apart", ax, {200, 3, 0, 500, 3, 0}, kSegRelParallel},
      {"equal lengths, shifted", ax, {500, 0, 0, 1500, 0, 0}, kSegRelSameLine},
      {"on the line, outside", ax, {2000, 0, 0, 2500, 0, 0}, kSegRelSameLine},
      {"3 mm rise", ax, {0, 0, 0, 1000, 0, 3}, kSegRelNone},
      {"across the axis", ax, {0, 0, 0, 1000, 80, 0}, kSegRelNone},
      {"45 against 50.2 degrees", diag, {0, 0, 0, 1000, 1200, 0}, kSegRelNone},
      {"47.7 degrees, longer", diag, {0, 0, 0, 1000, 1100, 0}, kSegRelAInB},
      {"parallel, shifted 10", diag, {10, 0, 0, 1010, 1000, 0}, kSegRelParallel},
      {"A short", {0, 0, 0, 1, 1, 1}, ax, kSegRelShortA},
      {"B short", ax, {5, 5, 5, 6, 6, 6}, kSegRelShortB},
      {"both short", {0, 0, 0, 1, 1, 1}, {5, 5, 5, 6, 6, 6}, kSegRelShortA},
      {"opposite diagonal", diag, {1001, 1001, 0, 1, 1, 0}, kSegRelCoincident},
      {"space member", {0, 0, 0, 1000, 2000, 3000}, {100, 200, 300, 500, 1000, 1500}, kSegRelBInA},
  };
  for (const auto& c : cases) EXPECT_EQ(seg3d_relation(c.a, c.b), c.want) << c.what;
}

// The same pair is coincident in plan and unrelated in space, since only the second call sees B
// climb from 500 to 900.
TEST(SegRelation, PlanIgnoresHeights) {
  const seg3d_rec a{0, 0, 0, 1000, 0, 0}, b{0, 0, 500, 1000, 0, 900};
  EXPECT_EQ(seg2d_relation(a, b), kSegRelCoincident);
  EXPECT_EQ(seg3d_relation(a, b), kSegRelNone);
  // Short only in plan: a post.
  EXPECT_EQ(seg2d_relation({0, 0, 0, 1, 1, 3000}, a), kSegRelShortA);
}

TEST(SegRelation, DirectionsEitherSideOfZero) {
  // Directions of about 0.09 and 359.91 degrees are nearly equal, not opposite.
  const seg3d_rec up{0, 0, 0, 1000, 1.5, 0}, down{0, 0, 0, 1000, -1.5, 0};
  // Subtracting the raw directions gives nearly 360, so the comparison has to wrap round zero.
  EXPECT_EQ(seg2d_relation(up, down), kSegRelCoincident);
  EXPECT_EQ(seg2d_relation(up, {200, 0.3, 0, 600, -0.3, 0}), kSegRelBInA);
  // 2.86 and 357.14 degrees: 5.7 apart, not parallel.
  EXPECT_EQ(seg2d_relation({0, 0, 0, 1000, 50, 0}, {0, 0, 0, 1000, -50, 0}), kSegRelNone);
}

TEST(SegRelation, Helpers) {
  // An angle snaps to an axis only when it is strictly less than 3 degrees away. 358 stays as it
  // is, although it is 2 degrees from a full turn.
  EXPECT_EQ(angle_snap(3), 3);
  EXPECT_EQ(angle_snap(2.999), 0);
  EXPECT_EQ(angle_snap(-2.5), 0);
  EXPECT_EQ(angle_snap(358), 358);
  EXPECT_EQ(angle_snap(92.9), 90);
  EXPECT_EQ(angle_snap(183), 183);
  EXPECT_EQ(angle_snap(267.5), 270);

  // A segment is short only if both projections are under 2; exactly 2 along one axis is long
  // enough.
  EXPECT_EQ(proj_short(0, 0, 1.9, -1.9), -1);
  EXPECT_EQ(proj_short(0, 0, 2, 0), 0);

  EXPECT_NEAR(slope_of_angle(45), 1, 1e-15);
  EXPECT_NEAR(slope_of_angle(90), 10000, 1e-6);     // cosine held at +0.0001
  EXPECT_NEAR(slope_of_angle(270), 10000, 1e-6);    // -1 over -0.0001
  // The cosine of 89.9 degrees is about 0.0017, above the 0.0001 floor, so the true tangent comes
  // back.
  EXPECT_NEAR(slope_of_angle(89.9), std::tan(89.9 * M_PI / 180), 1e-9);
  EXPECT_NEAR(slope_of_angle(120), -std::sqrt(3.0), 1e-12);

  const seg_rec u{0, 0, 1000, 0};
  // Only the coordinate along the direction counts, with a margin of 2 at each end; the offset of
  // 5 across it is ignored.
  EXPECT_EQ(seg_contains(0, u, {-1.9, 5, 1001.9, 5}), 1);
  EXPECT_EQ(seg_contains(0, u, {-2, 5, 500, 5}), 0);  // exactly at lo - 2: strict bound
  EXPECT_EQ(seg_contains(0, u, {500, 5, 1002, 5}), 0);
  // A direction of -1 is passed straight back as the result, before containment matters.
  EXPECT_EQ(seg_contains(-1, u, {5000, 0, 6000, 0}), -1);
  const seg_rec back{1000, 0, 0, 0};
  EXPECT_EQ(seg_contains(180, back, {100, 0, 900, 0}), 1);
  const seg_rec vert{0, 0, 0, 1000}, vdown{0, 1000, 0, 0};
  EXPECT_EQ(seg_contains(90, vert, {50, 100, 50, 900}), 1);
  EXPECT_EQ(seg_contains(270, vdown, {50, 100, 50, 900}), 1);
  EXPECT_EQ(seg_contains(270, vdown, {50, 100, 50, 1100}), 0);
  // Directions of 90..270 other than those: the first axis with the ends swapped.
  const seg_rec left_up{1000, 0, 0, 500};
  EXPECT_EQ(seg_contains(153.4, left_up, {100, 0, 900, 0}), 1);
}

}  // namespace
