// Tributary-area partition: the Part's rectangles by hand, a property test of the 45-degree
// rule on random convex floors, L-shaped floors and the run-log lines of one-way floors.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/numerics/poly.h"
#include "common/memload/partition.h"
#include "platform/plat_text.h"
#include "tests/common/recfile/fixture.h"

namespace {

slist_rec entry(int mode, int spacing = 0) {
  slist_rec e{};
  e.span_dir = static_cast<int16_t>(mode);
  e.joist_pitch = static_cast<int16_t>(spacing);
  return e;
}

struct edge_poly {
  int count;
  std::vector<pt2d> pts;
  double area;
};

// Partitions the polygon and traces every edge's polygon.
std::vector<edge_poly> partition(const std::vector<pt2d>& poly, const slist_rec& e,
                                 std::vector<uint8_t> no_load = {}) {
  no_load.resize(poly.size(), 0);
  area_partition(poly.data(), no_load.data(), static_cast<int>(poly.size()), e);
  std::vector<edge_poly> out;
  for (size_t i = 0; i < poly.size(); ++i) {
    const pt2d edge[2] = {poly[i], poly[(i + 1) % poly.size()]};
    std::vector<pt2d> pts(AP_MAX_SEGS + 2);
    const int n = edge_area_poly(edge, pts.data(), static_cast<int>(pts.size()), e);
    pts.resize(n > 0 ? n : 0);
    out.push_back({n, pts, n >= 3 ? poly_area_2d(n, pts.data()) : 0});
  }
  return out;
}

bool has_point(const std::vector<pt2d>& pts, double x, double y) {
  for (const pt2d& p : pts)
    if (std::fabs(p.x - x) < 1e-6 && std::fabs(p.y - y) < 1e-6) return true;
  return false;
}

const std::vector<pt2d> kRect = {{0, 0}, {6000, 0}, {6000, 4000}, {0, 4000}};

class Partition : public Install {
 protected:
  void SetUp() override {
    Install::SetUp();
    ap_state_reset();
  }
  // The run log with its CR LF line ends read as LF.
  std::string log_lf() {
    std::string s = runlog();
    std::erase(s, '\r');
    return s;
  }
};

}  // namespace

TEST_F(Partition, RectangleTwoWay) {
  const auto r = partition(kRect, entry(0));
  // Segments: the four 45-degree corner lines to the apexes and the ridge between them.
  const ap_state& st = ap_state_get();
  EXPECT_EQ(st.seg_count, 5);
  ASSERT_EQ(r[0].count, 4);
  EXPECT_TRUE(has_point(r[0].pts, 2000, 2000) && has_point(r[0].pts, 4000, 2000));
  EXPECT_NEAR(r[0].area, 8000000, 1e-6);
  EXPECT_NEAR(r[2].area, 8000000, 1e-6);
  ASSERT_EQ(r[1].count, 3);
  EXPECT_TRUE(has_point(r[1].pts, 4000, 2000));
  EXPECT_NEAR(r[1].area, 4000000, 1e-6);
  EXPECT_NEAR(r[3].area, 4000000, 1e-6);
}

TEST_F(Partition, SquareTwoWay) {
  const std::vector<pt2d> sq = {{0, 0}, {3000, 0}, {3000, 3000}, {0, 3000}};
  const auto r = partition(sq, entry(0));
  EXPECT_EQ(ap_state_get().seg_count, 4);  // the four half-diagonals, no repeats
  for (const auto& e : r) {
    ASSERT_EQ(e.count, 3);
    EXPECT_TRUE(has_point(e.pts, 1500, 1500));
    EXPECT_NEAR(e.area, 2250000, 1e-6);
  }
}

TEST_F(Partition, RectangleOneWayAndItsLog) {
  const auto r = partition(kRect, entry(1));
  ASSERT_EQ(r[0].count, 4);
  EXPECT_TRUE(has_point(r[0].pts, 227.5, 227.5));
  EXPECT_TRUE(has_point(r[0].pts, 5772.5, 227.5));
  EXPECT_NEAR(r[0].area, 1313243.75, 1e-6);
  EXPECT_NEAR(r[2].area, 1313243.75, 1e-6);
  ASSERT_EQ(r[1].count, 6);
  EXPECT_NEAR(r[1].area, 10686756.25, 1e-6);
  EXPECT_NEAR(r[3].area, 10686756.25, 1e-6);
  const std::string log = log_lf();
  EXPECT_NE(log.find("(1) ans[ 0].x= 5772.5 y=  227.5\n"), std::string::npos) << log;
  EXPECT_NE(log.find("(1) ans[ 1].x=  227.5 y=  227.5\n"), std::string::npos);
  size_t lines = 0;
  for (size_t p = log.find("ans["); p != std::string::npos; p = log.find("ans[", p + 1)) ++lines;
  EXPECT_EQ(lines, 8u);  // two inner points per edge
}

TEST_F(Partition, ModeTwoSwapsTheRoles) {
  const auto r = partition(kRect, entry(2));
  // The y edges now get the strips; the x edges share up to y = 2000.
  EXPECT_EQ(r[1].count, 4);
  EXPECT_NEAR(r[1].area, (4000 + 4000 - 455) / 2.0 * 227.5, 1e-6);
  ASSERT_EQ(r[0].count, 6);
  EXPECT_TRUE(has_point(r[0].pts, 227.5, 2000) && has_point(r[0].pts, 5772.5, 2000));
  EXPECT_NEAR(r[0].area, 12000000 - (4000 + 3545) / 2.0 * 227.5, 1e-6);
  EXPECT_NEAR(r[0].area + r[1].area + r[2].area + r[3].area, 24000000, 1e-3);
}

TEST_F(Partition, NarrowOneWayFloorLogsBothXEdges) {
  const std::vector<pt2d> narrow = {{0, 0}, {6000, 0}, {6000, 400}, {0, 400}};
  const auto r = partition(narrow, entry(1));
  EXPECT_EQ(r[0].count, 2);
  EXPECT_EQ(r[2].count, 2);
  ASSERT_EQ(r[1].count, 4);
  EXPECT_NEAR(r[1].area, 1200000, 1e-6);
  EXPECT_NEAR(r[3].area, 1200000, 1e-6);
  const std::string expect =
      std::string("(1) ") +
      sj("自分  HSW=0 ZAI[ 0] x=    0.0 y=    0.0 ---- x= 6000.0 y=    0.0  角度=   0.00\n") +
      "(1) " + sj("＊　向かいの部材までの距離が４５５以下\n") + "(1) " +
      sj("自分  HSW=0 ZAI[ 2] x= 6000.0 y=  400.0 ---- x=    0.0 y=  400.0  角度= 180.00\n") +
      "(1) " + sj("＊　向かいの部材までの距離が４５５以下\n");
  EXPECT_NE(log_lf().find(expect), std::string::npos) << log_lf();
}

TEST_F(Partition, ClockwiseOneWayOutlineFailsEveryParallelEdge) {
  const std::vector<pt2d> cw = {{0, 0}, {0, 4000}, {6000, 4000}, {6000, 0}};
  const auto r = partition(cw, entry(1));
  EXPECT_EQ(r[1].count, 2);
  EXPECT_EQ(r[3].count, 2);
  size_t fails = 0;
  const std::string log = log_lf(), mark = sj("＊　向かいの部材");
  for (size_t p = log.find(mark); p != std::string::npos; p = log.find(mark, p + 1)) ++fails;
  EXPECT_EQ(fails, 2u);
}

TEST_F(Partition, LShapedFloorsSumToTheirArea) {
  const std::vector<std::vector<pt2d>> shapes = {
      {{0, 0}, {6000, 0}, {6000, 3000}, {3000, 3000}, {3000, 5000}, {0, 5000}},
      {{0, 0}, {9100, 0}, {9100, 3640}, {3640, 3640}, {3640, 7280}, {0, 7280}},
      // Arms of different widths: two neighbouring facing edges tie at different apexes.
      {{0, 0}, {9100, 0}, {9100, 2730}, {4550, 2730}, {4550, 7280}, {0, 7280}},
      {{0, 0}, {8000, 0}, {8000, 2000}, {2000, 2000}, {2000, 6000}, {0, 6000}},
      {{0, 0}, {5000, 0}, {5000, 5000}, {2500, 5000}, {2500, 2500}, {0, 2500}},
  };
  for (const auto& s : shapes) {
    const auto r = partition(s, entry(0));
    double sum = 0;
    for (const auto& e : r) {
      EXPECT_GE(e.count, 3);
      sum += e.area;
    }
    EXPECT_NEAR(sum, poly_area_2d(static_cast<int>(s.size()), s.data()), 1.0);
  }
}

// L-shaped floors on the 455 mm grid, every arm width and notch position: all edges get a
// polygon and the polygons sum to the floor.
TEST_F(Partition, RandomLShapedFloorsSumToTheirArea) {
  std::mt19937 rng(455);
  std::uniform_int_distribution<int> size(2, 20);
  for (int trial = 0; trial < 300; ++trial) {
    const int w = size(rng) * 455, h = size(rng) * 455;
    std::uniform_int_distribution<int> nx(1, w / 455 - 1), ny(1, h / 455 - 1);
    const double x = nx(rng) * 455.0, y = ny(rng) * 455.0;
    const std::vector<pt2d> s = {{0, 0}, {double(w), 0}, {double(w), y}, {x, y}, {x, double(h)},
                                 {0, double(h)}};
    const auto r = partition(s, entry(0));
    double sum = 0;
    for (const auto& e : r) {
      EXPECT_GE(e.count, 3) << w << " x " << h << " notch " << x << ", " << y;
      sum += e.area;
    }
    EXPECT_NEAR(sum, poly_area_2d(6, s.data()), 1.0) << w << " x " << h << " notch " << x << ", " << y;
  }
}

// On a convex floor the two-way partition gives every point to the edge line nearest to it
// (the 45-degree rule). Sample points and compare each edge's share with its polygon's area.
TEST_F(Partition, RandomConvexFloorsFollowTheNearestEdgeRule) {
  std::mt19937 rng(20261217);
  for (int trial = 0; trial < 25; ++trial) {
    // A convex polygon: points on an ellipse at sorted random angles, whole millimetres.
    std::uniform_int_distribution<int> cnt(3, 8);
    const int n = cnt(rng);
    std::uniform_real_distribution<double> ang(0, 2 * M_PI), rad(3000, 8000);
    std::vector<double> a(n);
    for (double& v : a) v = ang(rng);
    std::sort(a.begin(), a.end());
    const double rx = rad(rng), ry = rad(rng);
    std::vector<pt2d> poly;
    for (double v : a) poly.push_back({std::round(rx * std::cos(v)), std::round(ry * std::sin(v))});
    // Skip near-degenerate draws (very short edges or nearly straight corners).
    bool ok = true;
    for (int i = 0; i < n && ok; ++i) {
      const pt2d& p = poly[i];
      const pt2d& q = poly[(i + 1) % n];
      const pt2d& r = poly[(i + 2) % n];
      ok = std::hypot(q.x - p.x, q.y - p.y) > 500 &&
           vertex_angle(p, q, r) < 170 && vertex_angle(p, q, r) > 10;
    }
    if (!ok) continue;
    const double total = poly_area_2d(n, poly.data());
    const auto r = partition(poly, entry(0));
    double sum = 0;
    for (const auto& e : r) sum += e.area;
    EXPECT_NEAR(sum, total, total * 1e-9) << "trial " << trial;
    // Sample on a grid and assign each inside point to its nearest edge line.
    std::vector<double> share(n, 0);
    double lox = 1e9, hix = -1e9, loy = 1e9, hiy = -1e9;
    for (const pt2d& p : poly) {
      lox = std::min(lox, p.x), hix = std::max(hix, p.x);
      loy = std::min(loy, p.y), hiy = std::max(hiy, p.y);
    }
    const int g = 300;
    const double cell = (hix - lox) / g * (hiy - loy) / g;
    for (int ix = 0; ix < g; ++ix)
      for (int iy = 0; iy < g; ++iy) {
        const pt2d q{lox + (ix + 0.5) * (hix - lox) / g, loy + (iy + 0.5) * (hiy - loy) / g};
        if (pt_in_poly(n, poly.data(), q) != 1) continue;
        int best = 0;
        double bd = 1e18;
        for (int i = 0; i < n; ++i) {
          double d;
          pt_line_foot(poly[i], poly[(i + 1) % n], q, d);
          if (d < bd) bd = d, best = i;
        }
        share[best] += cell;
      }
    for (int i = 0; i < n; ++i)
      EXPECT_NEAR(r[i].area, share[i], total * 0.01) << "trial " << trial << " edge " << i;
  }
}

TEST_F(Partition, PolygonBeyondTheTableIsRefused) {
  std::vector<pt2d> big;
  for (int i = 0; i < AP_MAX_EDGES + 1; ++i) {
    const double a = 2 * M_PI * i / (AP_MAX_EDGES + 1);
    big.push_back({10000 * std::cos(a), 10000 * std::sin(a)});
  }
  const auto r = partition(big, entry(0));
  EXPECT_EQ(r[0].count, -1);
  EXPECT_NE(log_lf().find("area_partition: 1025 points, more than 1024"), std::string::npos);
}

TEST_F(Partition, EmptyPolygonChangesNothingButTheMode) {
  partition(kRect, entry(0));
  const int segs = ap_state_get().seg_count;
  const slist_rec one = entry(1);
  EXPECT_EQ(area_partition(nullptr, nullptr, 0, one), 0);
  EXPECT_EQ(ap_state_get().mode, 1);
  EXPECT_EQ(ap_state_get().seg_count, segs);
}
