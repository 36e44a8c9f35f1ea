/*
 * Checks plane and space geometry, rounding and segment records against values worked out by hand.
 * The helpers mostly return a status and write their result through a reference, so many cases
 * check both. Outputs are often preset to values such as 9 or 99, which shows that a refused input
 * leaves them alone. Status codes differ from helper to helper: 0 is a proper crossing for
 * line_cross but means parallel for seg_cross. The tests share no state and can run in any order.
 */
#include "common/numerics/geom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Angles are in degrees, counterclockwise from the x axis, from 0 up to but not including 360. The
// zero vector has no direction and gives -1, which no real direction can give.
TEST(VecAngle, AxesDiagonalsAndGeneral) {
  struct {
    double x, y, want;
  } cases[] = {
      {5, 5, 45},   {-5, 5, 135}, {-5, -5, 225}, {5, -5, 315}, {0, 7, 90},
      {-7, 0, 180}, {0, -7, 270}, {7, 0, 0},     {0, 0, -1},
  };
  for (const auto& c : cases) {
    // Whole-number directions are exact, not merely close.
    EXPECT_EQ(vec_angle(0, 0, c.x, c.y), c.want) << c.x << "," << c.y;
  }
  // General direction: atan2 plus 360 below the x axis (independent: 360 - atan(1/10)).
  EXPECT_NEAR(vec_angle(0, 0, 10, -1), 360 - std::atan(0.1) * 180 / M_PI, 1e-12);
  EXPECT_NEAR(vec_angle(0, 0, 10, -1), 354.289, 5e-4);
  // The direction is (1, sqrt 3) once the start point is taken off, hence 60 degrees.
  EXPECT_NEAR(vec_angle(3, 4, 3 + 1, 4 + std::sqrt(3.0)), 60, 1e-12);
  EXPECT_EQ(seg_angle({1, 1, 1, -9}), 270);
}

TEST(PlaneLines, AlongOffsetAndDistances) {
  pt2d out{99, 99};
  // The distance is measured from P1 along the unit vector (0.6, 0.8), so 10 lands on (6, 8), past
  // P2: the segment's length of 5 is no limit.
  EXPECT_EQ(pt_along({0, 0}, {3, 4}, 10, out), 0);
  EXPECT_NEAR(out.x, 6, 1e-12);
  EXPECT_NEAR(out.y, 8, 1e-12);
  EXPECT_EQ(pt_along({0, 0}, {3, 4}, -5, out), 0);  // before P1
  EXPECT_NEAR(out.x, -3, 1e-12);
  out = {99, 99};
  EXPECT_EQ(pt_along({1, 1}, {1, 1}, 5, out), 1);
  EXPECT_EQ(out.x, 99);

  pt2d o1{}, o2{};
  ASSERT_EQ(seg_offset({0, 0}, {1000, 0}, 100, o1, o2), 0);  // right of the direction
  EXPECT_NEAR(o1.y, -100, 1e-12);
  EXPECT_NEAR(o2.x, 1000, 1e-12);
  EXPECT_NEAR(o2.y, -100, 1e-12);
  EXPECT_EQ(seg_offset({2, 2}, {2, 2}, 1, o1, o2), 1);

  double d = 0;
  // Status 0 means the foot lies on the segment, 1 that P1 is nearest, 2 that P2 is. Outside, the
  // distance runs to that end: from (13, 4) to (10, 0) it is 5. A zero-length segment counts as
  // nearest to P1.
  EXPECT_EQ(pt_seg_dist({0, 0}, {10, 0}, {4, 3}, d), 0);
  EXPECT_DOUBLE_EQ(d, 3);
  EXPECT_EQ(pt_seg_dist({0, 0}, {10, 0}, {13, 4}, d), 2);  // beyond P2
  EXPECT_DOUBLE_EQ(d, 5);
  EXPECT_EQ(pt_seg_dist({0, 0}, {10, 0}, {-3, -4}, d), 1);
  EXPECT_DOUBLE_EQ(d, 5);
  EXPECT_EQ(pt_seg_dist({2, 2}, {2, 2}, {5, 6}, d), 1);  // zero length
  EXPECT_DOUBLE_EQ(d, 5);
  EXPECT_EQ(pt_seg_dist({0, 0}, {10, 0}, {10, 7}, d), 0);  // foot on an end counts inside

  EXPECT_EQ(pt_line_foot({0, 0}, {10, 0}, {13, 4}, d), 1);
  EXPECT_DOUBLE_EQ(d, 4);  // to the infinite line
  // Here 2 marks a zero-length line, unlike the 2 of pt_seg_dist; the distance is then taken to
  // the point itself, sqrt(9 + 16) = 5.
  EXPECT_EQ(pt_line_foot({2, 2}, {2, 2}, {5, 6}, d), 2);
  EXPECT_DOUBLE_EQ(d, 5);

  EXPECT_EQ(pt_dist({1, 1}, {4, 5}, d), 0);
  EXPECT_DOUBLE_EQ(d, 5);
}

// The status adds 1 when the crossing is outside Q1Q2 and 2 when it is outside P1P2, so 3 means
// both. For 0 to 3 the crossing of the infinite lines is written; 4 means parallel or collinear,
// and x keeps its old value.
TEST(PlaneLines, LineCrossStatuses) {
  struct {
    pt2d p1, p2, q1, q2;
    int want;
    pt2d x;
  } cases[] = {
      {{0, 0}, {10, 0}, {5, -5}, {5, 5}, 0, {5, 0}},
      {{0, 0}, {10, 0}, {10, 0}, {20, 10}, 0, {10, 0}},   // meeting exactly at ends
      {{0, 0}, {10, 0}, {15, -5}, {15, 5}, 2, {15, 0}},   // outside P1P2
      {{0, 0}, {10, 0}, {5, 1}, {5, 5}, 1, {5, 0}},       // outside Q1Q2
      {{0, 0}, {10, 0}, {15, 1}, {15, 5}, 3, {15, 0}},    // outside both
  };
  for (const auto& c : cases) {
    pt2d x{};
    EXPECT_EQ(line_cross(c.p1, c.p2, c.q1, c.q2, x), c.want);
    EXPECT_NEAR(x.x, c.x.x, 1e-12);
    EXPECT_NEAR(x.y, c.x.y, 1e-12);
  }
  pt2d x{7, 7};
  EXPECT_EQ(line_cross({0, 0}, {10, 0}, {20, 0}, {30, 0}, x), 4);  // collinear
  EXPECT_EQ(line_cross({0, 0}, {10, 10}, {0, 5}, {10, 15}, x), 4);
  EXPECT_EQ(x.x, 7);

  EXPECT_EQ(line_angle_cross({0, 0}, {10, 0}, {4, -3}, 90, x), 0);
  EXPECT_NEAR(x.x, 4, 1e-12);
  EXPECT_NEAR(x.y, 0, 1e-12);
  // From (0, -3) at 135 degrees the line climbs along (-1, 1) and reaches y = 0 at x = -3, before
  // P1, so the status is 2 as in line_cross.
  EXPECT_EQ(line_angle_cross({0, 0}, {10, 0}, {0, -3}, 135, x), 2);  // meets at x = -3
  EXPECT_NEAR(x.x, -3, 1e-9);
  EXPECT_EQ(line_angle_cross({0, 0}, {10, 0}, {0, 5}, 180, x), 4);
}

TEST(Space, VectorsAndPlanes) {
  pt3d u{};
  EXPECT_EQ(vec3_unit({0, 3, 4}, u), 0);
  EXPECT_DOUBLE_EQ(u.z, 0.8);
  u = {9, 9, 9};
  // A length of 0.000001 already counts as zero: status 1, and u is left as it was.
  EXPECT_EQ(vec3_unit({0, 0, 0.000001}, u), 1);
  EXPECT_EQ(u.x, 9);
  pt3d b{};
  EXPECT_EQ(pt3_beyond(5, {0, 0, 0}, {0, 0, 10}, b), 0);
  EXPECT_DOUBLE_EQ(b.z, 15);
  EXPECT_EQ(pt3_beyond(5, {1, 1, 1}, {1, 1, 1}, b), -1);

  // Plane z = 2 x + 3 (through three points); normal (-2, 0, 1) / sqrt 5.
  const double xs[3] = {0, 1, 0}, ys[3] = {0, 0, 1}, zs[3] = {3, 5, 3};
  double a, bb, c, d;
  // The equation has the form a x + b y + c z = d, with d on the right: at (0, 0, 3) the left side
  // is 3 / sqrt 5, which is d. line_eq2 differs, as its c stands on the left.
  plane_eq3(xs, ys, zs, a, bb, c, d);
  const double s5 = std::sqrt(5.0);
  EXPECT_NEAR(a, -2 / s5, 1e-15);
  EXPECT_NEAR(bb, 0, 1e-15);
  EXPECT_NEAR(c, 1 / s5, 1e-15);
  EXPECT_NEAR(d, 3 / s5, 1e-15);
  // Collinear points: a zero normal, no failure.
  const double cx[3] = {0, 1, 2}, cy[3] = {0, 1, 2}, cz[3] = {0, 1, 2};
  pt3d n{};
  EXPECT_EQ(plane_normal3(cx, cy, cz, n), 0);
  EXPECT_EQ(n.x, 0);
  EXPECT_EQ(n.z, 0);

  double h;
  plane_dist({1, 0, 0}, {0, 0, 3}, {-2 / s5, 0, 1 / s5}, h);
  EXPECT_NEAR(h, 5 / s5, 1e-15);  // |z - 2x - 3| / sqrt 5 at (1, 0, 0)

  const pt3d tri[3] = {{0, 0, 3}, {1, 0, 5}, {0, 1, 3}};
  pt3d foot{};
  // Going from (1, 7, 0) along (-2, 0, 1) gives the foot (-1, 7, 1), and 1 + 2 - 3 = 0 puts it on
  // the plane.
  plane3_foot(tri, {1, 7, 0}, foot);
  EXPECT_NEAR(foot.z - 2 * foot.x - 3, 0, 1e-12);  // on the plane
  EXPECT_NEAR(foot.y, 7, 1e-12);
  EXPECT_NEAR((foot.x - 1) * 1 + (foot.z - 0) * 2, 0, 1e-12);  // along the normal (-2, 0, 1)
  plane3_foot(tri, {0, 2, 3}, foot);
  EXPECT_EQ(foot.z, 3);  // a point on the plane is its own foot

  double t = -5;
  pt3d x{};
  // Unlike most helpers here, 1 is the hit and 0 the miss. t is the fraction of the segment, 4 /
  // 10 = 0.4 here.
  EXPECT_EQ(seg_plane_hit({0, 0, 0}, {0, 0, 10}, {0, 0, 4}, {0, 0, 1}, t, x), 1);
  EXPECT_DOUBLE_EQ(t, 0.4);
  EXPECT_DOUBLE_EQ(x.z, 4);
  EXPECT_EQ(seg_plane_hit({0, 0, 0}, {0, 0, 1}, {0, 0, 4}, {0, 0, 1}, t, x), 0);
  EXPECT_DOUBLE_EQ(t, 4);  // t is written even outside the segment
}

TEST(Space, SegmentPlaneCross) {
  const pt3d floor4[4] = {{0, 0, 100}, {1000, 0, 100}, {1000, 1000, 100}, {0, 1000, 100}};
  struct {
    pt3d p, q;
    int want;
  } cases[] = {
      {{5, 5, 0}, {5, 5, 200}, 0},
      {{5, 5, 0}, {5, 5, 50}, 1},     // beyond Q
      {{5, 5, 300}, {5, 5, 200}, 1},
      {{5, 5, 50}, {5, 5, 0}, 2},     // beyond P
      {{0, 0, 0}, {10, 0, 0}, -1},    // parallel
      {{1, 1, 1}, {1, 1, 1}, 97},     // zero length
  };
  for (const auto& c : cases) {
    pt3d x{};
    EXPECT_EQ(seg_plane_cross(floor4, c.p, c.q, 4, x), c.want);
    // The line meets the plane at z = 100 for statuses 0 to 2 even when the segment stops short.
    // The parallel and zero-length cases have no such point to check.
    if (c.want >= 0 && c.want <= 2) {
      EXPECT_NEAR(x.z, 100, 1e-6);
    }
  }
  pt3d x{};
  EXPECT_EQ(seg_plane_cross(floor4, {0, 0, 0}, {0, 0, 1}, 2, x), 99);

  pt3d off{};
  // The right-hand normal of this vertex order is +z, so z goes from 3 to 3 + 10 = 13. A count of
  // 2 cannot span a plane and gives 99.
  EXPECT_EQ(poly_normal_offset(floor4, {1, 2, 3}, 10, 4, off), 0);
  EXPECT_NEAR(off.z, 13, 1e-12);
  EXPECT_EQ(poly_normal_offset(floor4, {1, 2, 3}, 10, 2, off), 99);
}

TEST(Space, PolygonAgainstPlaneWithLimit) {
  // Plane z = 100; polygon A is a vertical quad whose top edge stops 30 below the plane.
  const pt3d plane[3] = {{0, 0, 100}, {1, 0, 100}, {0, 1, 100}};
  const pt3d quad[4] = {{0, 0, 0}, {0, 0, 70}, {500, 0, 70}, {500, 0, 0}};
  pt3d out[4];
  // Edges 0 and 2 reach the plane 30 beyond their ends; edges 1 and 3 are parallel.
  EXPECT_EQ(poly_plane_cross(quad, 4, plane, 3, 29, out), 0);
  // The return value is the number of points written, in edge order. The limit is how far beyond
  // an edge's end the plane may lie: the gap is 30, so 29 finds nothing and 31 finds two.
  ASSERT_EQ(poly_plane_cross(quad, 4, plane, 3, 31, out), 2);
  EXPECT_NEAR(out[0].z, 100, 1e-6);
  EXPECT_NEAR(out[0].x, 0, 1e-6);
  EXPECT_NEAR(out[1].x, 500, 1e-6);  // edge 2 runs downwards: beyond its start
  EXPECT_EQ(quad_plane_cross(quad, 4, plane, 3, 31, out), 2);
  // A quad crossing the plane on two sides.
  const pt3d tall[4] = {{0, 0, 0}, {0, 0, 200}, {500, 0, 200}, {500, 0, 0}};
  EXPECT_EQ(poly_plane_cross(tall, 4, plane, 3, 0, out), 2);
  const pt3d skew[4] = {{0, 0, 0}, {0, 0, 200}, {500, 0, 150}, {500, 0, 120}};
  // Edge 0 rises from 0 to 200 and edge 3 falls from 120 to 0, so both pass 100. Edge 2 stays
  // between 150 and 120, which is why quad_plane_cross, looking at edges 0 and 2 only, finds one
  // point.
  EXPECT_EQ(poly_plane_cross(skew, 4, plane, 3, 0, out), 2);  // edges 0 and 3
  EXPECT_EQ(quad_plane_cross(skew, 4, plane, 3, 0, out), 1);  // only edge 0 of 0 and 2
}

TEST(Space, Rotation) {
  pt3d r{};
  // The last argument picks the plane of rotation: 1 for xy, 2 for xz, 3 for yz. The coordinate
  // outside that plane is unchanged.
  pt_rotate3d({2, 1, 7}, 1, 1, r, 90, 1);  // about z through (1, 1): x turns towards y
  EXPECT_NEAR(r.x, 1, 1e-12);
  EXPECT_NEAR(r.y, 2, 1e-12);
  EXPECT_EQ(r.z, 7);
  pt_rotate3d({2, 5, 0}, 0, 0, r, 90, 2);  // x towards z
  EXPECT_NEAR(r.x, 0, 1e-12);
  EXPECT_NEAR(r.z, 2, 1e-12);
  EXPECT_EQ(r.y, 5);
  pt_rotate3d({5, 3, 0}, 0, 0, r, 90, 3);  // y towards z
  EXPECT_NEAR(r.y, 0, 1e-12);
  EXPECT_NEAR(r.z, 3, 1e-12);
  EXPECT_EQ(r.x, 5);
}

// n is the number of decimals kept, and m the smallest next digit that rounds the magnitude up.
// With m = 4, 1.245 goes to 1.3 but 1.235 to 1.2; m = 10 truncates, and m = 0 lifts even 3.0 to
// 3.01. Zero stays zero, and the sign does not change the magnitude.
TEST(Rounding, RoundDecTable) {
  struct {
    double x;
    int n, m;
    double want;
  } cases[] = {
      {2.375, 2, 5, 2.38}, {-2.375, 2, 5, -2.38}, {7.99, 0, 10, 7}, {3.0, 2, 0, 3.01},
      {1.25, 1, 5, 1.3},   {0, 3, 5, 0},          {0, 0, 0, 0},     {1.24, 1, 5, 1.2},
      {1.245, 1, 4, 1.3}, {1.235, 1, 4, 1.2},   {-7.99, 0, 10, -7},    {8.0, 0, 10, 8},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(round_dec(c.x, c.n, c.m), c.want) << c.x << " " << c.n << " " << c.m;
}

TEST(Rounding, RoundIntHalvesAwayFromZero) {
  struct {
    double x;
    int32_t want;
  } cases[] = {{2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-0.5, -1}, {0.49, 0}, {-0.49, 0}, {7, 7}};
  for (const auto& c : cases) EXPECT_EQ(round_int(c.x), c.want) << c.x;
  EXPECT_EQ(add_half(-1.2), -1.7);
  // Values beyond int32_t stop at its ends and NaN gives 0; a bare cast of such values would be
  // undefined behaviour.
  EXPECT_EQ(round_int(1e12), INT32_MAX);
  EXPECT_EQ(round_int(-1e12), INT32_MIN);
  EXPECT_EQ(round_int(NAN), 0);
}

// A crossing sets 1, then 2 is added when it lies outside b and 4 when it lies outside a, so 7 is
// outside both. Parallel segments give 0.
TEST(SegRecords, SegCross) {
  struct {
    seg_rec a, b;
    int want;
  } cases[] = {
      {{0, 0, 10, 0}, {5, -5, 5, 5}, 1},    {{0, 0, 10, 0}, {15, -5, 15, 5}, 5},
      {{0, 0, 10, 0}, {10, 0, 20, 10}, 1},  {{0, 0, 10, 0}, {5, 1, 5, 5}, 3},
      {{0, 0, 10, 0}, {15, 1, 15, 5}, 7},   {{0, 0, 10, 0}, {0, 5, 10, 5}, 0},
  };
  for (const auto& c : cases) {
    pt2d x{};
    EXPECT_EQ(seg_cross(c.a, c.b, x), c.want);
  }
  pt2d x{};
  seg_cross({0, 0, 10, 0}, {5, -5, 5, 5}, x);
  EXPECT_EQ(x.x, 5);
  EXPECT_EQ(x.y, 0);
}

TEST(SegRecords, OffsetAndExtend) {
  iseg_rec out{};
  // A positive distance moves the segment to the left of its direction, the opposite side from
  // seg_offset. k1 and k2 are carried over unchanged.
  iseg_offset({0, 0, 7, 1000, 0, 8}, 100, out);
  EXPECT_EQ(out.x1, 0);
  EXPECT_EQ(out.y1, 100);
  EXPECT_EQ(out.k1, 7);
  EXPECT_EQ(out.x2, 1000);
  EXPECT_EQ(out.y2, 100);
  EXPECT_EQ(out.k2, 8);
  iseg_offset({0, 0, 7, 1000, 0, 8}, -100, out);
  EXPECT_EQ(out.y1, -100);
  EXPECT_EQ(out.y2, -100);
  iseg_offset({0, 0, 0, 0, 1000, 0}, 100, out);  // going up: left is -x
  EXPECT_EQ(out.x1, -100);
  EXPECT_EQ(out.y2, 1000);
  iseg_offset({0, 0, 0, 300, 400, 0}, 50, out);  // unit normal (-0.8, 0.6)
  EXPECT_EQ(out.x1, -40);
  EXPECT_EQ(out.y1, 30);
  iseg_offset({5, 5, 0, 5, 5, 0}, 10, out);  // zero length moves by (-d, 0)
  EXPECT_EQ(out.x1, -5);
  EXPECT_EQ(out.y1, 5);

  seg_rec e{};
  ASSERT_EQ(seg_extend({0, 0, 10, 0}, 5, e), 0);
  EXPECT_DOUBLE_EQ(e.x1, -5);
  EXPECT_DOUBLE_EQ(e.x2, 15);
  EXPECT_NEAR(e.y1, 0, 1e-15);
  ASSERT_EQ(seg_extend({0, 0, 3, 4}, -1, e), 0);  // shortens
  EXPECT_NEAR(e.x1, 0.6, 1e-12);
  EXPECT_NEAR(e.y2, 3.2, 1e-12);
  e = {9, 9, 9, 9};
  EXPECT_EQ(seg_extend({1, 1, 1, 1}, 5, e), -1);
  EXPECT_EQ(e.x1, 9);
}

TEST(SegRecords, PointOnSegment) {
  const seg_rec diag{0, 0, 100, 100};
  struct {
    pt2d q;
    int want;
  } cases[] = {{{0, 0}, 1},   {{100, 100}, 1}, {{50, 50}, 1},
               {{150, 150}, 0}, {{50, 0}, 0},   {{50, 50.4}, 1}, {{50, 51}, 0}};
  // The tolerance applies to the fractions along x and y, not to a length: (50, 50.4) differs by
  // 0.504 - 0.5 = 0.004 and passes, while (50, 51) does not.
  for (const auto& c : cases) EXPECT_EQ(pt_on_seg(c.q, diag, 0.01), c.want) << c.q.x << "," << c.q.y;
  EXPECT_EQ(pt_on_seg({0, 50}, {0, 0, 0, 100}, 0.01), 1);  // vertical: ratios of 0
  EXPECT_EQ(pt_on_seg({0, 100.00005}, {0, 0, 0, 100}, 0.01), 1);  // box widened by 0.0001
  EXPECT_EQ(pt_on_seg({0, 100.001}, {0, 0, 0, 100}, 0.01), 0);
}

TEST(SegRecords, LineEquationAndDistance) {
  double a, b, c;
  // Success is 1 here and coincident points give 0. (a, b) has unit length, so a x + b y + c is
  // itself a distance.
  ASSERT_EQ(line_eq2({0, 5}, {10, 5}, a, b, c), 1);
  EXPECT_NEAR(a * 3 + b * 5 + c, 0, 1e-12);
  EXPECT_NEAR(a * a + b * b, 1, 1e-12);
  double d = -1;
  EXPECT_EQ(pt_line_dist({0, 0}, {3, 4}, {4, -3}, d), 0);
  EXPECT_NEAR(d, 5, 1e-12);
  d = -1;
  // The squared length is 0.01 x 0.01 x 2 = 0.0002, so points that are distinct but this close are
  // refused too.
  EXPECT_EQ(pt_line_dist({1, 1}, {1.01, 1.01}, {4, -3}, d), 1);  // |d|^2 below 0.001
  EXPECT_EQ(d, -1);
  EXPECT_EQ(line_eq2({1, 1}, {1, 1}, a, b, c), 0);
}

}  // namespace
