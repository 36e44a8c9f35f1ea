// The editing tools' operations: picking, marking, removal and relisting, re-allocation,
// manual load polygons, registered points, heights and positions in a window, ridge lines.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/memload/yaned.h"
#include "platform/plat_text.h"
#include "roof/input/edit_ops.h"
#include "roof/input/place.h"

namespace {

// Each test gets its own image, since the framework builds the fixture anew. The helpers return
// zero-based indices, while the members' load lists hold index + 1, with 0 for an empty entry.
class Ops : public ::testing::Test {
 protected:
  std::unique_ptr<yane_image> y = std::make_unique<yane_image>();
  int plane(std::vector<pt3d> v) {
    const int i = roof_add_plane(*y);
    for (const pt3d& p : v) roof_plane_push(y->planes[i], p);
    return i;
  }
  // Sets the target kind only and enters the polygon in no member's list; a test that needs the
  // link writes load_ids itself.
  int poly(std::vector<pt3d> v, int16_t target = 0) {
    const int i = roof_add_poly(*y);
    for (const pt3d& p : v) roof_poly_push(y->polys[i], p);
    y->polys[i].target = target;
    return i;
  }
  std::vector<pt3d> square(double x, double s, double z = 0) {
    return {{x, 0, z}, {x + s, 0, z}, {x + s, s, z}, {x, s, z}};
  }
};

TEST_F(Ops, PickingPrefersTheNearestVertex) {
  plane(square(0, 10000));
  plane(square(4000, 2000));  // inside the first
  // The point lies in both planes; the corner (4000, 0) of plane 1 is about 141 mm away, the
  // nearest corner of plane 0 over 4 m.
  EXPECT_EQ(pick_roof_plane(*y, {4100, 100}), 1);
  EXPECT_EQ(pick_roof_plane(*y, {100, 9000}), 0);
  EXPECT_EQ(pick_roof_plane(*y, {-100, -100}), -1);
  const int d = poly(square(0, 1000));
  roof_delete_poly(*y, d);
  // A deleted polygon keeps its outline in its slot, so the picking has to skip it although the
  // point is inside.
  EXPECT_EQ(pick_load_polygon(*y, {500, 500}), -1);
}

TEST_F(Ops, PickMemberMarksOneTransferMember) {
  yane_beam& b = y->beams[roof_add_beam(*y)];
  set_pt(b.p1, {0, 0, 0});
  set_pt(b.p2, {4000, 0, 0});
  set_pt(y->struts[roof_add_strut(*y)].pos, {2000, 3000, 0});
  int kind = 0;
  // A click with nothing inside it: the nearest member anywhere.
  EXPECT_EQ(pick_member(*y, {2000, 2500}, {2000, 2500}, kind), 0);
  EXPECT_EQ(kind, XFER_STRUT);
  EXPECT_EQ(sel_value(y->struts[0]), MARK_XFER);
  // The beam is 100 mm away and the strut about 3 m. Marking the beam takes the mark off the
  // strut, so that one transfer member at most is marked.
  EXPECT_EQ(pick_member(*y, {1000, 100}, {1000, 100}, kind), 0);
  EXPECT_EQ(kind, XFER_BEAM);
  EXPECT_EQ(sel_value(y->struts[0]), 0);
  EXPECT_EQ(find_transfer_member(*y, kind), 0);
  EXPECT_EQ(kind, XFER_BEAM);
  pick_member(*y, {1000, 100}, {1000, 100}, kind);  // again: unmarked
  EXPECT_EQ(sel_value(y->beams[0]), 0);
  EXPECT_EQ(find_transfer_member(*y, kind), -1);
}

TEST_F(Ops, DeletedPolygonsKeepTheirSlotsAndLeaveTheLists) {
  yane_beam& b = y->beams[roof_add_beam(*y)];
  for (int i = 0; i < 4; ++i) {
    poly(square(i * 2000, 1000), XFER_BEAM);
    load_ids(b)[i] = static_cast<int16_t>(i + 1);
  }
  sel_of(y->polys[0]) = MARK_SEL;
  sel_of(y->polys[2]) = MARK_SEL;
  delete_marked_polygons(*y);
  EXPECT_EQ(y->poly_count, 4);
  EXPECT_TRUE(poly_deleted(y->polys[0]));
  EXPECT_TRUE(poly_deleted(y->polys[2]));
  // Entries are zeroed in place and the list is not closed up: id 2 stays in entry 1. As the slots
  // stay too, the ids of the remaining polygons still name the right ones.
  EXPECT_EQ(load_ids(b)[0], 0);
  EXPECT_EQ(load_ids(b)[1], 2);
  EXPECT_EQ(load_ids(b)[2], 0);
}

TEST_F(Ops, ReallocationStopsAtTheTwentiethPolygon) {
  yane_beam& b = y->beams[roof_add_beam(*y)];
  sel_of(b) = MARK_XFER;
  // The value 99 only occupies the entries; entry 19 is the last one free, so just one of the
  // three marked polygons fits.
  for (int i = 0; i < 19; ++i) load_ids(b)[i] = 99;
  for (int i = 0; i < 3; ++i) sel_of(y->polys[poly(square(i * 2000, 1000))]) = MARK_SEL;
  std::string msg;
  // The full list is reported after the first polygon has been allocated, and that allocation
  // stands: a result of 3 does not mean that nothing changed.
  EXPECT_EQ(reassign_marked_polygons(*y, &msg), 3);
  EXPECT_EQ(plat_cp932_to_utf8(msg), "伝達部材の荷重割当て数は２０個までです");
  EXPECT_EQ(load_ids(b)[19], 1);
  EXPECT_EQ(y->polys[0].target, XFER_BEAM);
  EXPECT_EQ(y->polys[1].target, 0);
  sel_of(b) = 0;
  EXPECT_EQ(reassign_marked_polygons(*y, &msg), 1);
  EXPECT_EQ(plat_cp932_to_utf8(msg), "伝達部材が正しく選択されていません");
}

TEST_F(Ops, MarksByWindowAndFloorLists) {
  plane(square(0, 1000));
  plane(square(5000, 1000));
  // All vertices inside, one of them 3 mm outside the window's edge (the 5 mm border).
  mark_planes_inside(*y, {-10, -10}, {997, 1010}, MARK_SEL);
  EXPECT_EQ(y->planes[0].sel, MARK_SEL);
  EXPECT_EQ(y->planes[1].sel, 0);
  // The window ends at x = 5500 and plane 1 reaches to 6000, so two of its corners are outside.
  mark_planes_inside(*y, {4000, -10}, {5500, 2000}, MARK_SEL);  // part of a plane only
  EXPECT_EQ(y->planes[1].sel, 0);
  // Works on the marked planes and takes their marks off; the deletion below therefore finds only
  // plane 1 marked.
  set_plane_slist(*y, 0);
  EXPECT_EQ(y->planes[0].slist, 0);
  EXPECT_EQ(y->planes[0].sel, 0);
  y->planes[1].sel = MARK_SEL;
  delete_marked_planes(*y);
  EXPECT_EQ(y->plane_count, 1);
  // Result 2 stands for points on one line, 1 for fewer than three points.
  EXPECT_EQ(check_polygon(3, std::vector<pt3d>{{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}.data()), 2);
  EXPECT_EQ(check_polygon(2, std::vector<pt3d>{{0, 0, 0}, {1, 1, 0}}.data()), 1);
}

TEST_F(Ops, ManualPolygonsTakeTheirPlaneHeightAndMember) {
  plane({{0, 0, 3000}, {4000, 0, 3000}, {4000, 4000, 5000}, {0, 4000, 5000}});
  yane_line& l = y->lines[roof_add_line(*y)];
  sel_of(l) = MARK_XFER;
  for (int i = 0; i < 20; ++i) ASSERT_EQ(add_manual_polygon(*y, square(100, 500), 0, 1, nullptr), i);
  // The plane rises 2000 over 4000 mm along y, so the corner at y = 500 is at 3000 + 500 x 0.5 =
  // 3250, whatever z was passed in.
  EXPECT_NEAR(y->polys[0].v[2][2], 3250, 1e-6);
  EXPECT_EQ(y->polys[0].target, XFER_LINE);
  bool full = false;
  // The member's 20 entries are used up: the polygon is still stored, but without a member, and
  // the flag tells the caller so.
  EXPECT_EQ(add_manual_polygon(*y, square(100, 500), 0, 1, &full), 20);
  EXPECT_TRUE(full);
  EXPECT_EQ(y->polys[20].target, 0);
  roof_delete_poly(*y, 2);
  EXPECT_EQ(add_manual_polygon(*y, square(100, 500, 7), -1, 1, nullptr), 2);  // slot 3 reused
  EXPECT_EQ(y->poly_count, 21);
  // Clicked along an edge first: the polygon starts at a corner, so that its first three points
  // span its plane (the member-load pass takes the plane from them).
  const int k = add_manual_polygon(*y, {{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}}, 0, 1, nullptr);
  ASSERT_GE(k, 0);
  const yane_poly& p = y->polys[k];
  ASSERT_EQ(p.n, 5);
  const double(*v)[3] = p.v;
  // Twice the plan area of the triangle of the first three points: 0 for the points in clicked
  // order, 1000 x 1000 = 1e6 from the corner (1000, 0) on. The absolute value leaves the direction
  // of travel open.
  EXPECT_GT(std::fabs((v[1][0] - v[0][0]) * (v[2][1] - v[0][1]) - (v[1][1] - v[0][1]) * (v[2][0] - v[0][0])), 1e5);
  EXPECT_EQ(v[0][0], 1000);
  EXPECT_EQ(v[0][1], 0);
  EXPECT_NEAR(v[0][2], 3000, 1e-6);  // on the eaves of the plane
}

TEST_F(Ops, RegisteredPointsByDivision) {
  // Even division cuts the length into equal parts: 3640 / 4 = 910 gives three inner points.
  // Otherwise the pitch is stepped off from the first end as many times as there are parts: 455
  // and 910 of 1000. A pitch of 9 is refused with 1 and registers nothing.
  struct Case {
    bool even;
    const char* parts;
    const char* pitch;
    double len;
    std::vector<double> at;
    int rc;
  } cases[] = {
      {true, "4", "455", 3640, {910, 1820, 2730}, 0},
      {false, "2", "455", 1000, {455, 910}, 0},
      {false, "2", "9", 1000, {}, 1},
      {true, "x", "455", 1000, {}, 0},  // no number: one part, no division point
  };
  for (const Case& c : cases) {
    yane_image_clear(*y);
    division d;
    d.even = c.even;
    d.parts = c.parts;
    d.pitch = c.pitch;
    EXPECT_EQ(divide_points(*y, {0, 0, 500}, {c.len, 0, 500}, d), c.rc);
    ASSERT_EQ(y->point_count, static_cast<int>(c.at.size())) << c.parts << " " << c.pitch;
    for (size_t i = 0; i < c.at.size(); ++i) {
      EXPECT_NEAR(y->points[i].pos[0], c.at[i], 1e-9);
      // Registered points are plan positions: the height 500 of both ends is dropped.
      EXPECT_EQ(y->points[i].pos[2], 0);
    }
  }
  yane_image_clear(*y);
  division d;
  d.ends = true;
  divide_points(*y, {0, 0, 0}, {1000, 0, 0}, d);
  const int n = y->point_count;
  divide_points(*y, {0, 0, 0}, {1000, 0, 0}, d);
  EXPECT_EQ(y->point_count, n);  // all within 0.05 mm of points there
  // Only the count is raised to the capacity; a further point must be refused, as it would land
  // past the end of the array.
  y->point_count = YANE_MAX_POINTS;
  EXPECT_EQ(register_point(*y, {77, 77, 0}), -1);
}

TEST_F(Ops, HeightsAndPositionsInAWindow) {
  plane({{0, 0, 1000}, {4000, 0, 1000}, {4000, 4000, 1000}, {0, 4000, 1000}});
  yane_beam& b = y->beams[roof_add_beam(*y)];
  set_pt(b.p1, {100, 100, 1000});
  set_pt(b.p2, {9000, 100, 1000});
  const int d = poly(square(0, 100, 1000));
  roof_delete_poly(*y, d);
  shown_kinds k;
  k.beams = false;
  // Of the plane's corners only (0, 0) is in the window. The value is added here, and the last
  // argument gives its sign.
  set_heights(*y, k, {-3, -3}, {2000, 2000}, 100, true, 1);  // the corner 3 mm outside counts
  EXPECT_EQ(y->planes[0].v[0][2], 1100);
  EXPECT_EQ(y->planes[0].v[1][2], 1000);  // outside the window
  EXPECT_EQ(b.p1[2], 1000);                 // its display off
  EXPECT_EQ(y->polys[d].v[0][2], 1000);     // deleted
  set_heights(*y, k, {-3, -3}, {2000, 2000}, 100, true, -1);
  EXPECT_EQ(y->planes[0].v[0][2], 1000);
  // Not relative: the height becomes 100 itself and the sign of -1 has no effect.
  set_heights(*y, k, {-3, -3}, {2000, 2000}, 100, false, -1);
  EXPECT_EQ(y->planes[0].v[0][2], 100);
  // The window holds only corner 2, at (4000, 4000), which is placed at (50, 60) rather than
  // shifted by it.
  move_points(*y, k, {3000, 3000}, {5000, 5000}, 50, 60, false, 1);
  EXPECT_EQ(y->planes[0].v[2][0], 50);
  EXPECT_EQ(y->planes[0].v[2][1], 60);
}

TEST_F(Ops, RidgeLinesSplitARectangleIntoFour) {
  plane({{0, 0, 0}, {10000, 0, 0}, {10000, 6000, 0}, {0, 6000, 0}});
  const std::vector<pt3d> ridge = {{3000, 3000, 1500}, {7000, 3000, 1500}};
  // One value for each corner of the outline: 100 times the number of the ridge point it is joined
  // to.
  const std::vector<int> assign = {100, 200, 200, 100};  // C0, C3 to R1; C1, C2 to R2
  const std::vector<std::vector<pt3d>> p = ridge_planes(y->planes[0], ridge, assign);
  ASSERT_EQ(p.size(), 4u);
  // Packs a plan point into one number, x + y / 100000, so that (3000, 3000) reads 3000.03 and (0,
  // 6000) reads 0.06. Heights are not compared.
  auto xs = [](const std::vector<pt3d>& v) {
    std::vector<double> out;
    for (const pt3d& q : v) out.push_back(q.x + q.y / 100000);
    return out;
  };
  // Each outline edge yields one plane: a quadrilateral where its corners go to different ridge
  // points, a triangle where they share one. The point order is compared too, not only the set of
  // corners.
  EXPECT_EQ(xs(p[0]), (std::vector<double>{3000.03, 0, 10000, 7000.03}));  // R1-C0-C1-R2
  EXPECT_EQ(xs(p[1]), (std::vector<double>{3000.03, 0.06, 0}));           // R1-C3-C0
  EXPECT_EQ(xs(p[2]), (std::vector<double>{7000.03, 10000, 10000.06}));   // R2-C1-C2
  EXPECT_EQ(xs(p[3]), (std::vector<double>{7000.03, 10000.06, 0.06, 3000.03}));  // R2-C2-C3-R1
}

}  // namespace
