#include "common/numerics/poly.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

TEST(PolyArea, ShoelaceAgainstKnownShapes) {
  const pt2d rect[4] = {{0, 0}, {30, 0}, {30, 20}, {0, 20}};
  EXPECT_DOUBLE_EQ(poly_area_pts(rect, 4), 600);
  const pt2d cw[4] = {{0, 0}, {0, 20}, {30, 20}, {30, 0}};  // clockwise: never negative
  EXPECT_DOUBLE_EQ(poly_area_2d(4, cw), 600);
  // Triangle 3-4-5 scaled: Heron's formula gives 6 * 100.
  const double xs[3] = {0, 30, 0}, ys[3] = {0, 0, 40};
  EXPECT_DOUBLE_EQ(poly_area_xs_ys(3, xs, ys), 600);
  // L shape: 10x10 square minus a 5x5 corner.
  const pt2d ell[6] = {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};
  EXPECT_DOUBLE_EQ(poly_area_pts(ell, 6), 75);
  // Regular 12-gon of radius 100: n/2 R^2 sin(2 pi / n).
  std::vector<pt3d> ring;
  for (int i = 0; i < 12; ++i)
    ring.push_back({100 * std::cos(i * M_PI / 6), 100 * std::sin(i * M_PI / 6), double(i)});
  EXPECT_NEAR(poly_area_xy(12, ring.data()), 6 * 10000 * std::sin(M_PI / 6), 1e-9);
  EXPECT_EQ(poly_area_pts(rect, 2), 0);
  EXPECT_EQ(poly_area_pts(nullptr, 0), 0);
}

const pt2d kSquare[4] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};

TEST(PtInPoly, SquareCases) {
  struct {
    pt2d q;
    int want;
  } cases[] = {
      {{500, 500}, 1}, {{500, 3}, 2},    {{3, 3}, 2},      {{-3, -3}, 3},   {{0, 0}, 3},
      {{1500, 500}, 0}, {{500, 1004.9}, 2}, {{500, 1005}, 0}, {{1000, 1000}, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(pt_in_poly(4, kSquare, c.q), c.want) << c.q.x << "," << c.q.y;
  EXPECT_EQ(pt_in_poly(0, nullptr, {0, 0}), 0);
}

TEST(PtInPoly, RayThroughVertices) {
  // Both rays pass exactly through a side vertex of the diamond: counted once.
  const pt2d diamond[4] = {{500, 0}, {1000, 500}, {500, 1000}, {0, 500}};
  EXPECT_EQ(pt_in_poly(4, diamond, {200, 500}), 1);
  EXPECT_EQ(pt_in_poly(4, diamond, {-200, 500}), 0);
  // The right ray touches the tip of a notch: counted twice.
  const pt2d notch[7] = {{0, 0}, {1000, 0}, {1000, 1000}, {700, 1000}, {600, 500}, {500, 1000}, {0, 1000}};
  EXPECT_EQ(pt_in_poly(7, notch, {200, 500}), 1);
  EXPECT_EQ(pt_in_poly(7, notch, {600, 700}), 0);  // inside the notch
  // A horizontal boundary run on the ray: a step shape with the ray along y = 500.
  const pt2d step[6] = {{0, 0}, {1000, 0}, {1000, 500}, {600, 500}, {600, 1000}, {0, 1000}};
  EXPECT_EQ(pt_in_poly(6, step, {200, 500}), 1);
  EXPECT_EQ(pt_in_poly(6, step, {800, 700}), 0);
  // Points on the ray line of the same vertex from outside.
  const pt2d bump[5] = {{0, 0}, {1000, 0}, {1000, 1000}, {500, 500}, {0, 1000}};
  EXPECT_EQ(pt_in_poly(5, bump, {-300, 500}), 0);
  EXPECT_EQ(pt_in_poly(5, bump, {200, 500}), 1);
}

// Reference crossing-number test (half-open edge rule) for points well away from the boundary.
bool ref_inside(const std::vector<pt2d>& v, pt2d q) {
  bool in = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    if ((v[i].y > q.y) != (v[j].y > q.y) &&
        q.x < (v[j].x - v[i].x) * (q.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      in = !in;
  }
  return in;
}

TEST(PtInPoly, AgreesWithReferenceOnStarPolygons) {
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> rad(300, 1000), coord(-1200, 1200);
  for (int poly = 0; poly < 20; ++poly) {
    std::vector<pt2d> v;
    for (int i = 0; i < 20; ++i) {
      const double a = i * 2 * M_PI / 20, r = rad(rng);
      v.push_back({std::round(r * std::cos(a)), std::round(r * std::sin(a))});
    }
    for (int k = 0; k < 500; ++k) {
      const pt2d q{coord(rng), coord(rng)};
      bool near = false;
      for (size_t i = 0; i < v.size(); ++i) {
        double d;
        pt_seg_dist(v[i], v[(i + 1) % v.size()], q, d);
        near = near || d < 6;
      }
      if (near) continue;
      ASSERT_EQ(pt_in_poly(20, v.data(), q), ref_inside(v, q) ? 1 : 0)
          << "polygon " << poly << " point " << q.x << "," << q.y;
    }
  }
}

TEST(PtInPoly, SpaceVerticesUseTightTolerance) {
  const pt3d sq[4] = {{0, 0, 5}, {1000, 0, 6}, {1000, 1000, 7}, {0, 1000, 8}};
  EXPECT_EQ(pt_in_poly3(4, sq, {500, 3, 0}), 1);  // 3 mm off an edge is inside here
  EXPECT_EQ(pt_in_poly3(4, sq, {500, 0.005, 0}), 2);
  EXPECT_EQ(pt_in_poly3(4, sq, {-0.005, -0.005, 0}), 3);
  EXPECT_EQ(pt_in_poly3(4, sq, {1000, 1000, 99}), 3);
  EXPECT_EQ(pt_in_poly3(4, sq, {1003, 500, 0}), 0);
}

TEST(LineHitsPoly3d, SnapAndProjection) {
  // A sloping roof plane z = 1000 + x / 2 over the square 0..1000.
  const pt3d roof[4] = {{0, 0, 1000}, {1000, 0, 1500}, {1000, 1000, 1500}, {0, 1000, 1000}};
  pt3d x{};
  // Vertical line through (400, 600): crosses at z = 1200.
  EXPECT_EQ(line_hits_poly3d(roof, {400, 600, 0}, {400, 600, 3000}, 4, x), 1);
  EXPECT_NEAR(x.z, 1200, 1e-6);
  // The crossing lies 0.5 from P: P itself is returned.
  const pt3d p{400, 600, 1200.5};
  EXPECT_EQ(line_hits_poly3d(roof, p, {400, 600, 3000}, 4, x), 1);
  EXPECT_EQ(x.z, p.z);
  // Outside the roof in plan, and on its edge.
  EXPECT_EQ(line_hits_poly3d(roof, {1500, 600, 0}, {1500, 600, 10}, 4, x), 0);
  EXPECT_EQ(line_hits_poly3d(roof, {1000, 600, 0}, {1000, 600, 10}, 4, x), 2);
  // Parallel to the plane, and too few vertices.
  EXPECT_EQ(line_hits_poly3d(roof, {0, 0, 0}, {0, 1000, 0}, 4, x), -10);
  EXPECT_EQ(line_hits_poly3d(roof, {400, 600, 0}, {400, 600, 3000}, 2, x), -10);
  // A wall in the xz plane (largest projection xz): horizontal line through it.
  const pt3d wall[4] = {{0, 0, 0}, {1000, 0, 0}, {1000, 0, 2000}, {0, 0, 2000}};
  EXPECT_EQ(line_hits_poly3d(wall, {300, -500, 800}, {300, 500, 800}, 4, x), 1);
  EXPECT_NEAR(x.y, 0, 1e-9);
  EXPECT_EQ(line_hits_poly3d(wall, {1300, -500, 800}, {1300, 500, 800}, 4, x), 0);
  // The same roof with a point on its first edge: its plane is still found.
  const pt3d roof5[5] = {{0, 0, 1000}, {500, 0, 1250}, {1000, 0, 1500}, {1000, 1000, 1500}, {0, 1000, 1000}};
  EXPECT_EQ(line_hits_poly3d(roof5, {400, 600, 0}, {400, 600, 3000}, 5, x), 1);
  EXPECT_NEAR(x.z, 1200, 1e-6);
  // Vertices all in a line span no plane.
  const pt3d line4[4] = {{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}, {200, 0, 0}};
  EXPECT_EQ(seg_plane_cross(line4, {0, 0, -10}, {0, 0, 10}, 4, x), 98);
  EXPECT_EQ(line_hits_poly3d(line4, {0, 0, -10}, {0, 0, 10}, 4, x), -10);
}

TEST(PtInPolyArea, ConvexExactTest) {
  const pt2d sq[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_EQ(pt_in_poly_area({5, 5}, 4, sq), 1);
  EXPECT_EQ(pt_in_poly_area({10, 5}, 4, sq), 1);
  EXPECT_EQ(pt_in_poly_area({11, 5}, 4, sq), 0);
  EXPECT_EQ(pt_in_poly_area({0.5, 9.5}, 4, sq), 1);
  const pt2d dup[5] = {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}};  // repeated vertex
  EXPECT_EQ(pt_in_poly_area({5, 5}, 5, dup), 1);
  EXPECT_EQ(pt_in_poly_area({5, 5}, 0, sq), 0);
}

// ---- Ring of grid nodes --------------------------------------------------------------------

struct ring_case {
  lattice_pos start, end;
  std::vector<lattice_pos> want;
};

TEST(GridRingPath, WalksCounterClockwise) {
  const lattice_pos lo{2, 2}, hi{6, 4};  // boundary lines x = 1, 7 and y = 1, 5
  const ring_case cases[] = {
      {{3, 1}, {1, 1}, {{5, 1}, {7, 1}, {7, 3}, {7, 5}, {5, 5}, {3, 5}, {1, 5}, {1, 3}}},
      {{7, 2}, {7, 5}, {{7, 3}}},
      {{4, 5}, {1, 2}, {{3, 5}, {1, 5}, {1, 3}}},
      {{1, 3}, {7, 4}, {{1, 1}, {3, 1}, {5, 1}, {7, 1}, {7, 3}}},
      {{1, 5}, {5, 5}, {{1, 3}, {1, 1}, {3, 1}, {5, 1}, {7, 1}, {7, 3}, {7, 5}}},
      {{5, 3}, {1, 1}, {}},  // start inside
      {{3, 1}, {3, 1}, {}},  // start equal to end
      {{5, 1}, {3, 1}, {{7, 1}, {7, 3}, {7, 5}, {5, 5}, {3, 5}, {1, 5}, {1, 3}, {1, 1}}},
      {{7, 99}, {1, 1}, {}},  // on the right line but beyond the rectangle
  };
  for (const auto& c : cases) {
    lattice_pos out[32] = {};
    const int16_t n = grid_ring_path(lo, hi, c.start, c.end, out);
    ASSERT_EQ(n, int16_t(c.want.size())) << "start " << c.start.x << "," << c.start.y;
    for (size_t i = 0; i < c.want.size(); ++i) {
      EXPECT_EQ(out[i].x, c.want[i].x) << i;
      EXPECT_EQ(out[i].y, c.want[i].y) << i;
    }
  }
}

TEST(GridRingPath, CallersOutlineIsTheClosedRectangle) {
  // Start at the lower-right node of the lower-left panel, end at its lower-left node; these
  // two nodes first, then the walk, make the whole outline counter-clockwise.
  const lattice_pos lo{2, 2}, hi{6, 4};
  lattice_pos out[32];
  const int16_t n = grid_ring_path(lo, hi, {3, 1}, {1, 1}, out);
  std::vector<pt2d> poly = {{1, 1}, {3, 1}};
  for (int i = 0; i < n; ++i) poly.push_back({double(out[i].x), double(out[i].y)});
  ASSERT_EQ(poly.size(), 10u);  // every node of the 6 x 4 boundary once
  EXPECT_DOUBLE_EQ(poly_area_pts(poly.data(), int(poly.size())), 6 * 4);
}

TEST(GridRingPath, FullRingAndRoom) {
  const lattice_pos lo{2, 2}, hi{6, 4};
  lattice_pos out[32];
  // An end off the boundary: once round, stopping before the start.
  EXPECT_EQ(grid_ring_path(lo, hi, {3, 1}, {4, 3}, out), 9);
  EXPECT_EQ(out[8].x, 1);
  EXPECT_EQ(out[8].y, 1);
  lattice_pos small[3] = {};
  EXPECT_EQ(grid_ring_path(lo, hi, {3, 1}, {1, 1}, std::span<lattice_pos>(small)), -1);
  EXPECT_EQ(grid_ring_path(hi, lo, {3, 1}, {1, 1}, out), 0);  // corners swapped
}

}  // namespace
