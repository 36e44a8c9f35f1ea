// Roofs laid out with the roof program's tools (the whole-roof cut, support lines over the wall
// tops, a ridge beam on struts, the automatic load areas) and handed to the engine's roof-load
// pass: the members receive the unit load times the roof's true area, none lost and none
// counted twice.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/memload/kj.h"
#include "common/memload/roofload.h"
#include "common/memload/yaned.h"
#include "common/numerics/poly.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/yaned.h"
#include "roof/input/outline.h"
#include "roof/input/place.h"
#include "roof/loadarea/autoarea.h"
#include "roof/loadarea/split.h"
#include "tests/common/memload/floor_fixture.h"

namespace {

// A box of walls 8000 x 6000 with a girder on each wall top (height 3000), the roof's eaves
// 500 mm beyond them on a slope of 4/10, floor list entry 1 of 1.0 kN/m2 long-term.
class RoofToMembers : public FloorLattice {
 protected:
  std::unique_ptr<yane_image[]> roof = std::make_unique<yane_image[]>(YANE_FLOORS);
  yane_image& y = roof[0];
  const double eave = 3000 - 500 * 0.4;

  void SetUp() override {
    FloorLattice::SetUp();
    yaned_set_pause(0);
    // A wall across the middle (y = 3000) as well, to stand struts on.
    grid({0, 8000}, {0, 3000, 6000});
    for (auto [x, yy] : {std::pair{2, 1}, {2, 3}, {2, 5}, {1, 2}, {1, 4}, {3, 2}, {3, 4}}) girder(x, yy);
    write_idseg();
    slist_rec s{};
    s.loads[3] = 1000;
    ASSERT_GE(wfc_writ(WF_SLIST, 0, 1, &s), 0);
  }
  void cut(int shape) {
    whole_roof w;
    w.shape = shape;
    w.by_slope = true;
    w.slope = "4";
    const std::vector<pt3d> outline = {{-500, -500, eave}, {8500, -500, eave}, {8500, 6500, eave}, {-500, 6500, eave}};
    ASSERT_EQ(whole_roof_refusal(outline, w, eave), "");
    const roof_planes r = shape == 0 ? hipped_planes(outline, w, eave) : gable_planes(outline, w, eave);
    ASSERT_TRUE(r.messages.empty());
    ASSERT_TRUE(add_roof_planes(y, r.planes, 1));
  }
  void support(pt3d a, pt3d b) {
    roof_z_at(y, a);
    roof_z_at(y, b);
    ASSERT_EQ(add_support_line(y, a, b), 1);
  }
  // Support lines along the wall tops: the eaves' walls (y = 0 and 6000), with all four also
  // the gable walls' (x = 0 and 8000).
  void wall_tops(bool all_four) {
    support({0, 0, 0}, {8000, 0, 0});
    if (all_four) support({8000, 0, 0}, {8000, 6000, 0});
    support({8000, 6000, 0}, {0, 6000, 0});
    if (all_four) support({0, 6000, 0}, {0, 0, 0});
  }
  // A ridge beam from a to b on struts at its ends, both lifted onto the roof.
  void beam_on_struts(pt3d a, pt3d b) {
    roof_z_at(y, a);
    roof_z_at(y, b);
    ASSERT_EQ(add_strut(y, a), 1);
    ASSERT_EQ(add_strut(y, b), 1);
    ASSERT_EQ(add_roof_beams(y, {a, b}, 1, 1), 1);
  }
  double true_area() const {
    double sum = 0;
    for (int i = 0; i < y.plane_count; ++i) {
      double t = 0, a = 0;
      poly_true_area(y.planes[i].n, reinterpret_cast<const pt3d*>(y.planes[i].v), t, a);
      sum += t;
    }
    return sum * 1e-6;
  }
  // The load areas made, the roof data saved and the engine's pass run: the long-term load the
  // girders received (kN).
  double delivered() {
    const auto_report r = auto_load_areas_storey(y, 0, auto_options{}, [](int) { return slist_info{}; });
    EXPECT_EQ(r.unclosed, 0);
    EXPECT_GT(r.polygons, 0);
    for (int i = 0; i < y.poly_count; ++i) {
      double t = 0, a = 0;
      poly_true_area(y.polys[i].n, reinterpret_cast<const pt3d*>(y.polys[i].v), t, a);
      const load_owner o = load_owner_find(y, i + 1);
      printf("poly %d n %d true %.1f plan %.1f owner %d/%d\n", i, y.polys[i].n, t * 1e-6, a * 1e-6, o.kind, o.index);
      for (int k = 0; k < y.polys[i].n; ++k) printf("   %.1f %.1f %.1f\n", y.polys[i].v[k][0], y.polys[i].v[k][1], y.polys[i].v[k][2]);
    }
    const int32_t k[7] = {0, 0, records_, records_, 0, 0, 0};
    EXPECT_GE(wfc_writ(WF_KICNT, 0, 1, k), 0);
    EXPECT_GT(yaned_write(roof.get()), 0);
    yane_load_pass(0);
    std::vector<kjgw_rec> g(static_cast<size_t>(wfc_rcnt(WF_KW_KJGW2)));
    EXPECT_GE(wfc_read(WF_KW_KJGW2, 0, static_cast<int32_t>(g.size()), g.data(), g.size() * sizeof(kjgw_rec)), 0);
    double sum = 0;
    for (const kjgw_rec& m : g) { sum += double(m.YS_K[0]) + m.YS_K[1]; printf("g %g %g\n", m.YS_K[0], m.YS_K[1]); }
    return sum;
  }
};

// Four planes, each holding the support line of its wall top.
TEST_F(RoofToMembers, AHippedRoofOnItsFourWallTops) {
  cut(0);
  ASSERT_EQ(y.plane_count, 4);
  wall_tops(true);
  const double area = true_area();
  EXPECT_NEAR(area, 9.0 * 7.0 * std::sqrt(1.16), 1e-6);  // plan over cos(atan 0.4)
  EXPECT_NEAR(delivered(), area, 1e-4 * area);
}

// The hipped roof's ridge carried by a roof beam on two struts over the middle wall: the
// long planes shared between their eaves and the beam.
TEST_F(RoofToMembers, AHippedRoofWithARidgeBeamOnStruts) {
  cut(0);
  wall_tops(true);
  beam_on_struts({3000, 3000, 0}, {5000, 3000, 0});
  const double area = true_area();
  EXPECT_NEAR(delivered(), area, 1e-4 * area);
  // The beam received a share of both long planes.
  EXPECT_GE(load_ids(y.beams[0])[1], 1);
}

// Two planes on their eaves' wall tops and on a ridge beam that rests on struts over the gable
// walls: the beam's share reaches the gable walls through the struts.
TEST_F(RoofToMembers, AGableRoofWithARidgeBeamOnStruts) {
  cut(1);
  ASSERT_EQ(y.plane_count, 2);
  wall_tops(false);
  beam_on_struts({0, 3000, 0}, {8000, 3000, 0});
  const double area = true_area();
  EXPECT_NEAR(area, 9.0 * 7.0 * std::sqrt(1.16), 1e-6);
  EXPECT_NEAR(delivered(), area, 1e-4 * area);
}

}  // namespace
