// Roof outlines and the roofs cut from them; the members placed under them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/plat_text.h"
#include "roof/input/outline.h"
#include "roof/input/place.h"
#include "roof/loadarea/split.h"

namespace {

using pts = std::vector<pt3d>;

// The size is asserted first because the loop indexes both lists by the wanted count. A failed
// ASSERT leaves only this helper, so the calling test runs on and can report its other planes too.
void expect_points(const pts& got, const pts& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-6) << what << " vertex " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-6) << what << " vertex " << i;
    EXPECT_NEAR(got[i].z, want[i].z, 1e-6) << what << " vertex " << i;
  }
}

// Corners run counter-clockwise from the origin with y upward. The default z of 2800 equals the
// eaves height that the 10000 x 6000 and 9100 x 6370 cases pass on.
pts rect(double w, double h, double z = 2800) { return {{0, 0, z}, {w, 0, z}, {w, h, z}, {0, h, z}}; }

TEST(Outline, ClockwiseOutlinesAreReversed) {
  // The heights 1 to 4 tag the corners, so the check shows that whole points change places, z
  // included, and not just x and y.
  pts cw = {{0, 0, 1}, {0, 1000, 2}, {1000, 1000, 3}, {1000, 0, 4}};
  outline_ccw(cw);
  expect_points(cw, {{1000, 0, 4}, {1000, 1000, 3}, {0, 1000, 2}, {0, 0, 1}}, "clockwise");
  pts ccw = rect(1000, 1000);
  outline_ccw(ccw);
  expect_points(ccw, rect(1000, 1000), "counter-clockwise");
  // Two points enclose no area, so they don't count as counter-clockwise and take the reversing
  // path.
  pts two = {{0, 0, 0}, {500, 0, 0}};
  outline_ccw(two);
  EXPECT_EQ(two[0].x, 500);  // a support line's two points always come out reversed
}

TEST(Outline, RidgeHeights) {
  whole_roof w;
  EXPECT_EQ(ridge_height(w, 2800, 6000), 2800);  // the dialog's defaults: a level roof
  w.ridge = "1500";
  // The ridge text is read as a rise over the eaves while difference is set: 2800 + 1500 = 4300.
  // With it cleared, the same text is the ridge height itself, 1500.
  EXPECT_EQ(ridge_height(w, 2800, 6000), 4300);
  w.difference = false;
  EXPECT_EQ(ridge_height(w, 2800, 6000), 1500);
  // The slope takes precedence over the ridge text, which still holds 1500. It is a rise per 10
  // over half the 6000 span: 2800 + 3000 x 4 / 10 = 4000.
  w.by_slope = true;
  w.slope = "4";
  EXPECT_NEAR(ridge_height(w, 2800, 6000), 4000, 1e-9);
}

TEST(Hipped, TheTenByTenThousandRectangleGivesFourPlanesInOrder) {
  whole_roof w;
  w.ridge = "1500";
  // The ridge ends lie half the shorter side, 3000, in from the short edges, so it runs from x
  // 3000 to 7000 at y 3000. Each plane lists its ridge points first, then its eaves corners,
  // counter-clockwise; the two long sides come before the two triangular ends.
  const roof_planes r = hipped_planes(rect(10000, 6000), w, 2800);
  EXPECT_TRUE(r.messages.empty());
  ASSERT_EQ(r.planes.size(), 4u);
  expect_points(r.planes[0], {{7000, 3000, 4300}, {3000, 3000, 4300}, {0, 0, 2800}, {10000, 0, 2800}}, "plane 1");
  expect_points(r.planes[1], {{3000, 3000, 4300}, {7000, 3000, 4300}, {10000, 6000, 2800}, {0, 6000, 2800}}, "plane 2");
  expect_points(r.planes[2], {{7000, 3000, 4300}, {10000, 0, 2800}, {10000, 6000, 2800}}, "plane 3");
  expect_points(r.planes[3], {{3000, 3000, 4300}, {0, 6000, 2800}, {0, 0, 2800}}, "plane 4");
  // The planes tile the outline, and each true area is the plan area over the slope's cosine.
  double plan = 0;
  // poly_true_area gives the sloped area in t and the plan area in a. In plan the long sides are
  // 21e6 each and the ends 9e6 each, 60e6 together; a gap or an overlap would shift that sum.
  for (const pts& p : r.planes) {
    double t = 0, a = 0;
    poly_true_area(static_cast<int>(p.size()), p.data(), t, a);
    plan += a;
    EXPECT_NEAR(t, a / std::cos(std::atan(1500.0 / 3000)), 1.0);
  }
  EXPECT_NEAR(plan, 60e6, 1.0);
}

TEST(Hipped, ASquareGivesFourTrianglesAndTallOutlinesTurn) {
  whole_roof w;
  w.ridge = "1000";
  // With equal sides the ridge shrinks to the single point (3000, 3000), so the long sides lose a
  // vertex and become triangles as well.
  roof_planes r = hipped_planes(rect(6000, 6000), w, 0);
  ASSERT_EQ(r.planes.size(), 4u);
  for (const pts& p : r.planes) {
    EXPECT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[0].x, 3000, 1e-6);
    EXPECT_NEAR(p[0].z, 1000, 1e-6);
  }
  r = hipped_planes(rect(6000, 10000), w, 0);  // taller than wide: the ridge along Y
  ASSERT_EQ(r.planes.size(), 4u);
  EXPECT_NEAR(r.planes[0][0].x, 3000, 1e-6);
  // The lower of the two ridge ends is taken, so the check doesn't depend on which one the plane
  // lists first.
  EXPECT_NEAR(std::fmin(r.planes[0][0].y, r.planes[0][1].y), 3000, 1e-6);
}

TEST(Hipped, AnLShapedOutlineSaysItCannotCutWell) {
  whole_roof w;
  // The inner corner at (3000, 3000) makes this outline concave. Only the start of the first
  // message is checked, after conversion from CP932; the planes returned with it are left open.
  const pts l = {{0, 0, 0}, {9000, 0, 0}, {9000, 3000, 0}, {3000, 3000, 0}, {3000, 9000, 0}, {0, 9000, 0}};
  const roof_planes r = hipped_planes(l, w, 0);
  ASSERT_FALSE(r.messages.empty());
  EXPECT_EQ(plat_cp932_to_utf8(r.messages[0]).rfind("pat-->", 0), 0u);
}

TEST(Gable, NinetyOneHundredBySixtyThreeSeventyAlongXAndY) {
  whole_roof w;
  w.shape = 1;
  w.ridge = "1000";
  roof_planes r = gable_planes(rect(9100, 6370), w, 2800);
  EXPECT_TRUE(r.messages.empty());
  ASSERT_EQ(r.planes.size(), 2u);
  expect_points(r.planes[0], {{9100, 3185, 3800}, {0, 3185, 3800}, {0, 0, 2800}, {9100, 0, 2800}}, "toward ymin");
  expect_points(r.planes[1], {{0, 3185, 3800}, {9100, 3185, 3800}, {9100, 6370, 2800}, {0, 6370, 2800}}, "toward ymax");
  // Direction 1 turns the ridge to run along y at x = 9100 / 2 = 4550; before, it ran along x at y
  // = 6370 / 2 = 3185.
  w.gable_dir = 1;
  r = gable_planes(rect(9100, 6370), w, 2800);
  ASSERT_EQ(r.planes.size(), 2u);
  for (const pts& p : r.planes) {
    // Stops the test before vertices 0 to 2 are read from a plane that is too short.
    ASSERT_EQ(p.size(), 4u);
    EXPECT_NEAR(p[0].x, 4550, 1e-6);  // the ridge across the middle of the x extent
    EXPECT_NEAR(p[1].x, 4550, 1e-6);
    EXPECT_NEAR(p[0].z, 3800, 1e-6);
    EXPECT_NEAR(p[2].z, 2800, 1e-6);
  }
}

TEST(Gable, AUShapeMeetsMoreThanTwoEdges) {
  whole_roof w;
  w.shape = 1;
  // The middle line y = 3000 passes above the notch floor at y 2000, so it crosses the edges at x
  // 0, 3000, 6000 and 9000: four crossings where a ridge needs two. The message comes in addition
  // to the two planes, not instead of them.
  const pts u = {{0, 0, 0}, {9000, 0, 0}, {9000, 6000, 0}, {6000, 6000, 0}, {6000, 2000, 0},
                 {3000, 2000, 0}, {3000, 6000, 0}, {0, 6000, 0}};
  const roof_planes r = gable_planes(u, w, 0);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0], "kpn!=2");
  EXPECT_EQ(r.planes.size(), 2u);
}

TEST(Outline, BadOutlinesAndValuesAreRefused) {
  // Each row is judged against eaves at 2800. Shape 2 ignores the ridge, so "-5" passes there,
  // while shape 1 refuses an absolute 2000 because it lies under the eaves. A difference of 0 is
  // accepted as a level roof, but a slope of 0 is refused.
  struct Case {
    const char* what;
    pts outline;
    int shape;
    const char* ridge;
    bool difference, by_slope;
    const char* slope;
    bool refused;
  } cases[] = {
      {"two points", {{0, 0, 0}, {1000, 0, 0}}, 2, "0", true, false, "0", true},
      {"a figure eight", {{0, 0, 0}, {1000, 1000, 0}, {1000, 0, 0}, {0, 1000, 0}}, 2, "0", true, false, "0", true},
      {"no area", {{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}}, 2, "0", true, false, "0", true},
      {"a flat roof", rect(1000, 1000), 2, "-5", false, false, "0", false},
      {"the dialog's defaults", rect(1000, 1000), 0, "0", true, false, "0", false},
      {"a ridge below the eaves", rect(1000, 1000), 1, "-1", true, false, "0", true},
      {"an absolute ridge of 0", rect(1000, 1000), 1, "0", false, false, "0", true},
      {"an absolute ridge under the eaves", rect(1000, 1000), 1, "2000", false, false, "0", true},
      {"a slope of 0", rect(1000, 1000), 0, "0", true, true, "0", true},
      {"a slope that is no number", rect(1000, 1000), 0, "0", true, true, "inf", true},
      {"a slope of 4", rect(1000, 1000), 0, "0", true, true, "4", false},
      {"a ridge out of range", rect(1000, 1000), 0, "1e9", true, false, "0", true},
  };
  for (const Case& c : cases) {
    whole_roof w;
    w.shape = c.shape;
    w.ridge = c.ridge;
    w.difference = c.difference;
    w.by_slope = c.by_slope;
    w.slope = c.slope;
    // An empty refusal text means the input is accepted, hence the negation.
    EXPECT_EQ(!whole_roof_refusal(c.outline, w, 2800).empty(), c.refused) << c.what;
  }
}

class Members : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so every test starts with its own empty image and
  // the counts below begin at zero.
  std::unique_ptr<yane_image> y = std::make_unique<yane_image>();
};

TEST_F(Members, BeamsSplitAtSupportLinesAndStrutsAndLiftOntoTheRoof) {
  // A roof plane rising from y = 0 (z 3000) to y = 4000 (z 5000) over x 0-9000.
  ASSERT_TRUE(add_roof_planes(*y, {{{0, 0, 3000}, {9000, 0, 3000}, {9000, 4000, 5000}, {0, 4000, 5000}}}, 1));
  // Both lines cross the beam's path at y 2000, at x 3000 and 6000, and the strut stands on it at
  // x 4500. That makes three split points, a chain of five points and so four beams.
  ASSERT_EQ(add_support_line(*y, {3000, -100, 0}, {3000, 5000, 0}), 1);
  ASSERT_EQ(add_support_line(*y, {6000, -100, 0}, {6000, 5000, 0}), 1);
  ASSERT_EQ(add_strut(*y, {4500, 2000, 0}), 1);
  std::vector<pt3d> chain;
  EXPECT_EQ(line_split_points(0, *y, 0, {500, 2000, 100}, {8500, 2000, 100}, chain), 3);
  EXPECT_EQ(add_roof_beams(*y, chain, 3, 2), 4);
  ASSERT_EQ(y->beam_count, 4);
  for (int i = 0; i < 4; ++i) {
    // The input height of 100 is replaced by the plane's height at y 2000: 3000 + 2000 x 2000 /
    // 4000 = 4000.
    EXPECT_NEAR(y->beams[i].p1[2], 4000, 1e-6) << i;  // on the plane at y = 2000
    EXPECT_EQ(y->beams[i].support_level, 3);
    EXPECT_EQ(y->beams[i].glist, 2);
  }
  EXPECT_EQ(y->beams[1].p1[0], 3000);
  EXPECT_EQ(y->beams[2].p1[0], 4500);
  // One piece when the split is declined; ends under no plane keep their heights.
  EXPECT_EQ(add_roof_beams(*y, {{500, 9000, 100}, {8500, 9000, 150}}, 0, 1), 1);
  EXPECT_EQ(y->beams[4].p1[2], 100);
  EXPECT_EQ(y->beams[4].p2[2], 150);
}

TEST_F(Members, StrutsWithinThreeMillimetresMove) {
  ASSERT_EQ(add_strut(*y, {1000, 1000, 0}), 1);
  // The tolerance holds per axis: 2.9 mm in x and in y is about 4.1 mm on the diagonal, yet the
  // strut still counts as the same one. It takes the new position, height included, and 0 says
  // that none was added.
  EXPECT_EQ(add_strut(*y, {1002.9, 1002.9, 50}), 0);
  EXPECT_EQ(y->struts[0].pos[0], 1002.9);
  EXPECT_EQ(y->struts[0].pos[2], 50);
  // Measured from the moved strut at x 1002.9, this one is 3 mm off, which is no longer within the
  // tolerance, so a second strut is added.
  EXPECT_EQ(add_strut(*y, {1005.9, 1002.9, 0}), 1);
  EXPECT_EQ(y->strut_count, 2);
  EXPECT_EQ(add_support_line(*y, {0, 0, 0}, {3, 0, 0}), 0);  // 3 mm or less: nothing
}

TEST_F(Members, DragSelectionAndDeletionDetachTheLoads) {
  ASSERT_EQ(add_roof_beams(*y, {{0, 0, 0}, {4000, 0, 0}}, 0, 1), 1);
  // A different mark is set beforehand to show that the selection overwrites it.
  sel_of(y->beams[0]) = MARK_XFER;
  // A rectangle holding no beam whose centre is 400 mm from it: the beam is marked 1.
  select_members(*y, MK_BEAM, {1000, 300}, {1200, 500});
  EXPECT_EQ(sel_value(y->beams[0]), MARK_SEL);
  select_members(*y, MK_BEAM, {1000, 400}, {1200, 600});  // 500 mm: nothing
  EXPECT_EQ(sel_value(y->beams[0]), MARK_SEL);
  add_strut(*y, {100, 100, 0});
  const int p2 = roof_add_poly(*y), p5 = roof_add_poly(*y);
  y->polys[p2].target = XFER_STRUT;
  y->polys[p5].target = XFER_STRUT;
  // A member stores its load polygons by number, the index plus one. Deleting the strut follows
  // these numbers to clear each polygon's target, so they must be set before the deletion.
  load_ids(y->struts[0])[0] = static_cast<int16_t>(p2 + 1);
  load_ids(y->struts[0])[1] = static_cast<int16_t>(p5 + 1);
  select_members(*y, MK_STRUT, {0, 0}, {200, 200});
  delete_marked_members(*y, MK_STRUT);
  EXPECT_EQ(y->strut_count, 0);
  EXPECT_EQ(y->polys[p2].target, 0);
  EXPECT_EQ(y->polys[p5].target, 0);
  // The polygons keep their slots, so the numbers held by other members don't shift.
  EXPECT_EQ(y->poly_count, 2);
  // The beam still carries the mark from the first rectangle, so no new selection is needed.
  delete_marked_members(*y, MK_BEAM);
  EXPECT_EQ(y->beam_count, 0);
}

TEST_F(Members, FullArraysRefuseAndKeepTheData) {
  // One slot is left but the three points need two beams. The call returns -1 and stores neither,
  // rather than half a chain.
  y->beam_count = YANE_MAX_BEAMS - 1;
  EXPECT_EQ(add_roof_beams(*y, {{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}}, 0, 1), -1);
  EXPECT_EQ(y->beam_count, YANE_MAX_BEAMS - 1);
  pts big(65, pt3d{0, 0, 0});
  EXPECT_FALSE(add_roof_planes(*y, {big}, 1));
  EXPECT_EQ(y->plane_count, 0);
}

}  // namespace
