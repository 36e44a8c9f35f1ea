// The roof data check: its message table and its tests on small storeys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "platform/plat_text.h"
#include "roof/check/roof_check.h"
#include "roof/items/roof_items.h"
#include "tests/support/roof_data.h"

namespace {

std::string name_of(int f) { return f == 0 ? "" : "F" + std::to_string(f); }

class Check : public ::testing::Test {
 public:
  std::unique_ptr<yane_image[]> b = std::make_unique<yane_image[]>(ROOF_STOREYS);
  yane_image& y = b[1];
  int storeys = 4;

  // Every storey block empty again.
  void clear() {
    for (int s = 0; s < ROOF_STOREYS; ++s) std::memset(static_cast<void*>(&b[s]), 0, sizeof(yane_image));
  }
  roof_check_result run() { return roof_check(b.get(), storeys, name_of); }
  // The message rows of the lines (0 for the closing line).
  std::vector<int> rows(const roof_check_result& r) {
    std::vector<int> out;
    for (const std::string& l : r.lines) {
      int row = 0;
      for (int k = 1; k <= ROOF_CHECK_MESSAGES; ++k)
        if (l.compare(0, ROOF_CHECK_MESSAGE_BYTES, roof_check_message(k)) == 0) row = k;
      out.push_back(row);
    }
    return out;
  }
  void plane(std::vector<pt3d> v) {
    yane_plane& p = y.planes[roof_add_plane(y)];
    for (const pt3d& q : v) roof_plane_push(p, q);
  }
  int poly(std::vector<pt3d> v) {
    const int i = roof_add_poly(y);
    for (const pt3d& q : v) roof_poly_push(y.polys[i], q);
    return i;
  }
  void beam(pt3d a, pt3d e) {
    yane_beam& m = y.beams[roof_add_beam(y)];
    set_pt(m.p1, a);
    set_pt(m.p2, e);
  }
};

TEST_F(Check, FortyTwoMessagesOfFiftyOneBytes) {
  for (int k = 1; k <= ROOF_CHECK_MESSAGES; ++k) {
    EXPECT_EQ(std::strlen(roof_check_message(k)), size_t(ROOF_CHECK_MESSAGE_BYTES)) << k;
  }
  EXPECT_EQ(plat_cp932_to_utf8(roof_check_message(28)), "(屋根)    多角形チェック 辺が交わる(XY平面)  (不正)");
  EXPECT_EQ(plat_cp932_to_utf8(roof_check_message(41)), "(荷重)    屋根と荷重の面積(㎡)(XY平面)    　 (参考)");
}

TEST_F(Check, NoRoofItemsGiveTheSingleClosingLine) {
  const roof_check_result r = run();
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(plat_cp932_to_utf8(r.lines[0]), "メッセージはありません");
}

TEST_F(Check, ATenSquareMetrePlaneWithoutLoadsWritesTheTotals) {
  plane({{0, 0, 3000}, {4000, 0, 3000}, {4000, 2500, 3000}, {0, 2500, 3000}});
  const roof_check_result r = run();
  EXPECT_EQ(rows(r), (std::vector<int>{39, 40, 41, 42, 0}));
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(plat_cp932_to_utf8(r.lines[0].substr(ROOF_CHECK_MESSAGE_BYTES)), " [F1]階(1) 荷[0.00]屋[10.00]");
  EXPECT_EQ(plat_cp932_to_utf8(r.lines.back()), " 2個のメッセージがあります");
}

TEST_F(Check, MatchingAllocatedLoadsGiveOnlyTheReferenceRows) {
  const std::vector<pt3d> v = {{0, 0, 3000}, {4000, 0, 3000}, {4000, 2500, 3000}, {0, 2500, 3000}};
  plane(v);
  const int p = poly(v);
  beam({0, 1250, 3000}, {4000, 1250, 3000});
  load_ids(y.beams[0])[0] = static_cast<int16_t>(p + 1);
  // A deleted polygon is never named, counted or summed.
  const int d = poly({{9000, 9000, 0}, {9100, 9000, 0}, {9000, 9100, 0}});
  roof_delete_poly(y, d);
  EXPECT_EQ(rows(run()), (std::vector<int>{41, 42, 0}));
}

TEST_F(Check, ItemFindingsByTable) {
  struct Case {
    const char* what;
    void (*make)(Check&);
    std::vector<int> rows;
  } cases[] = {
      {"beam with ends one above the other",
       [](Check& c) { c.beam({100, 100, 0}, {100, 100, 500}); }, {20, 0}},
      {"beam with equal ends", [](Check& c) { c.beam({100, 100, 0}, {100, 100, 0}); }, {18, 20, 0}},
      {"support line with equal ends",
       [](Check& c) {
         yane_line& l = c.y.lines[roof_add_line(c.y)];
         kobu_test::roof_point(l.p1, 5, 5, 0);
         kobu_test::roof_point(l.p2, 5, 5, 100);
       },
       {24, 0}},
      {"two struts at one plan point",
       [](Check& c) {
         kobu_test::roof_point(c.y.struts[roof_add_strut(c.y)].pos, 5, 5, 0);
         kobu_test::roof_point(c.y.struts[roof_add_strut(c.y)].pos, 5, 5, 900);
       },
       {26, 0}},
      {"beams meeting end to end", [](Check& c) {
         c.beam({0, 0, 0}, {1000, 0, 0});
         c.beam({1000, 0, 0}, {2000, 0, 0});
       }, {0}},
      {"beams overlapping along a stretch", [](Check& c) {
         c.beam({0, 0, 0}, {1000, 0, 0});
         c.beam({500, 0, 0}, {2000, 0, 0});
       }, {35, 0}},
      {"crossing beams", [](Check& c) {
         c.beam({0, 0, 0}, {1000, 1000, 0});
         c.beam({0, 1000, 0}, {1000, 0, 0});
       }, {37, 0}},
  };
  for (const Case& k : cases) {
    clear();
    k.make(*this);
    EXPECT_EQ(rows(run()), k.rows) << k.what;
  }
}

TEST_F(Check, AFigureEightOutlineCrossesOnce) {
  plane({{0, 0, 0}, {1000, 1000, 0}, {1000, 0, 0}, {0, 1000, 0}});
  const std::vector<int> r = rows(run());
  EXPECT_EQ(std::count(r.begin(), r.end(), 28), 1);
}

TEST_F(Check, LoadsAgainstRoofs) {
  plane({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}});
  plane({{1000, 0, 0}, {2000, 0, 0}, {2000, 1000, 0}, {1000, 1000, 0}});
  const int half_out = poly({{500, 200, 0}, {500, 800, 0}, {-500, 800, 0}, {-500, 200, 0}});
  const int across = poly({{800, 200, 0}, {1200, 200, 0}, {1200, 800, 0}, {800, 800, 0}});
  const int inside = poly({{200, 200, 0}, {800, 200, 0}, {800, 800, 0}, {200, 800, 0}});
  for (int p : {half_out, across, inside}) load_ids(y.lines[roof_add_line(y)])[0] = static_cast<int16_t>(p + 1);
  const roof_check_result r = run();
  auto named = [&](int row, int item) {
    const std::string tail = "[" + std::to_string(item) + "]";
    for (const std::string& l : r.lines)
      if (l.compare(0, ROOF_CHECK_MESSAGE_BYTES, roof_check_message(row)) == 0 &&
          l.size() >= tail.size() && l.compare(l.size() - tail.size(), tail.size(), tail) == 0)
        return true;
    return false;
  };
  EXPECT_TRUE(named(33, half_out + 1));
  EXPECT_TRUE(named(34, across + 1));
  for (int row : {32, 33, 34}) EXPECT_FALSE(named(row, inside + 1)) << row;
}

// The storey totals name a load area that differs from the roof area by more than 0.01 m2
// (10000 mm2), in plan (row 39) and in true area (row 40): a flat load polygon differs in
// both, a tilted one of the roof's plan area in its true area only.
TEST_F(Check, LoadAreaAgainstRoofAreaAtItsLimit) {
  struct Case {
    const char* what;
    double short_by;  // plan area the polygon lacks (mm2)
    double more_true;  // true area the polygon has beyond its plan area (mm2)
    bool plan_differs, true_differs;
  } cases[] = {
      {"flat, just below the limit", 9990, 0, false, false},
      {"flat, just above the limit", 10010, 0, true, true},
      {"tilted, just below the limit", 0, 9990, false, false},
      {"tilted, just above the limit", 0, 10010, false, true},
  };
  for (const Case& k : cases) {
    clear();
    plane({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}});
    // A polygon of width 1000 whose depth lacks short_by / 1000, rising along x so that its
    // true area is its plan area times (1000 + more_true / 1000) / 1000.
    const double depth = 1000 - k.short_by / 1000, slope = 1000 + k.more_true / 1000;
    const double rise = std::sqrt(slope * slope - 1000.0 * 1000.0);
    poly({{0, 0, 0}, {1000, 0, rise}, {1000, depth, rise}, {0, depth, 0}});
    const std::vector<int> r = rows(run());
    EXPECT_EQ(std::count(r.begin(), r.end(), 39), k.plan_differs ? 1 : 0) << k.what;
    EXPECT_EQ(std::count(r.begin(), r.end(), 40), k.true_differs ? 1 : 0) << k.what;
  }
}

// The planarity rows of a roof plane (2-4) and of a load polygon (6-8): points all within
// 1 mm of the first are point-like, points on one line line-like, a point more than 50 mm
// off the plane of the first three warped; each just inside and just past its limit.
TEST_F(Check, PlanarityRowsAtTheirLimits) {
  struct Case {
    const char* what;
    std::vector<pt3d> v;
    int row;  // planarity row of a plane (the polygon's is 4 more); 0: none
  } cases[] = {
      {"points within 1 mm", {{0, 0, 0}, {0.9, 0, 0}, {0, 0.9, 0}, {0.6, 0.6, 0}}, 2},
      {"a point 1.1 mm away", {{0, 0, 0}, {1.1, 0, 0}, {0, 0.9, 0}, {0.6, 0.6, 0}}, 3},
      {"points on one line", {{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}, {3000, 0, 0}}, 3},
      {"points on one sloping line", {{0, 0, 0}, {1000, 1000, 400}, {2000, 2000, 800}}, 3},
      {"a corner 49 mm off the plane", {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 49}}, 0},
      {"a corner 51 mm off the plane", {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 51}}, 4},
  };
  auto planarity = [](const std::vector<int>& r, int base) {
    std::vector<int> found;
    for (int row : r)
      if (row >= base && row < base + 4) found.push_back(row - base + 1);
    return found;
  };
  for (const Case& k : cases) {
    const std::vector<int> want = k.row ? std::vector<int>{k.row} : std::vector<int>{};
    clear();
    plane(k.v);
    EXPECT_EQ(planarity(rows(run()), 1), want) << "plane: " << k.what;
    clear();
    poly(k.v);
    EXPECT_EQ(planarity(rows(run()), 5), want) << "polygon: " << k.what;
  }
}

TEST_F(Check, TheLastVisitedStoreyHasAnEmptyName) {
  storeys = 3;  // blocks 0-2; block 2 has no storey-table record for its name
  b[2].planes[0].n = 0;
  yane_image& top = b[2];
  yane_plane& p = top.planes[roof_add_plane(top)];
  for (const pt3d& q : std::vector<pt3d>{{0, 0, 0}, {5000, 0, 0}, {5000, 5000, 0}, {0, 5000, 0}}) roof_plane_push(p, q);
  roof_check_result r = roof_check(b.get(), storeys, [](int f) { return f >= 2 ? std::string() : name_of(f); });
  ASSERT_GE(r.lines.size(), 2u);
  EXPECT_EQ(plat_cp932_to_utf8(r.lines[0].substr(ROOF_CHECK_MESSAGE_BYTES)), " []階(2) 荷[0.00]屋[25.00]");
  // One storey only: blocks 1-9 are not visited.
  r = roof_check(b.get(), 1, name_of);
  EXPECT_EQ(r.lines.size(), 1u);
}

}  // namespace
