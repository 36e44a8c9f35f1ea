// The roof load pass: support-line polygons onto the wall-top members, strut loads shared by
// the members under the strut, roof-beam end reactions onto the members under the ends, and
// the files of both modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/recfile/memtrace.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/yaned.h"
#include "common/memload/partition.h"
#include "common/memload/roofgeom.h"
#include "common/memload/roofload.h"
#include "common/memload/yaned.h"
#include "tests/common/memload/floor_fixture.h"

namespace {

const double kPi = std::acos(-1.0);

class RoofPass : public FloorLattice {
 protected:
  std::unique_ptr<yane_image[]> roof = std::make_unique<yane_image[]>(YANE_FLOORS);
  yane_image& y = roof[0];

  void SetUp() override {
    FloorLattice::SetUp();
    yaned_set_pause(0);
  }
  // Slab-list entry 1: long-term 1.0, seismic 0.5, snow 0.2 kN/m2 (the B-set live load 0.7),
  // on a slope of `slope` in 10.
  void roof_slab(float slope = 0) {
    slist_rec s{};
    s.slope = slope;
    s.loads[0] = 200;
    s.loads[2] = 700;
    s.loads[3] = 1000;
    s.loads[4] = 500;
    ASSERT_GE(wfc_writ(WF_SLIST, 0, 1, &s), 0);
  }
  int poly(const std::vector<pt3d>& v, int16_t slist = 1) {
    yane_poly& p = y.polys[y.poly_count];
    for (size_t i = 0; i < v.size(); ++i) {
      p.v[i][0] = v[i].x;
      p.v[i][1] = v[i].y;
      p.v[i][2] = v[i].z;
    }
    p.n = static_cast<int16_t>(v.size());
    p.slist = slist;
    return ++y.poly_count;
  }
  // A flat rectangle at height 3000.
  int rect(double x0, double y0, double x1, double y1) {
    return poly({{x0, y0, 3000}, {x1, y0, 3000}, {x1, y1, 3000}, {x0, y1, 3000}});
  }
  int strut(double x, double yy, int p) {
    yane_strut& s = y.struts[y.strut_count];
    s.pos[0] = x;
    s.pos[1] = yy;
    s.pos[2] = 3000;
    s.alloc[1] = static_cast<int16_t>(p);
    return y.strut_count++;
  }
  // A support line or roof beam from a to b carrying polygon p.
  template <class T>
  static void span(T& item, pt3d a, pt3d b, int p) {
    item.p1[0] = a.x, item.p1[1] = a.y, item.p1[2] = a.z;
    item.p2[0] = b.x, item.p2[1] = b.y, item.p2[2] = b.z;
    item.alloc[1] = static_cast<int16_t>(p);
  }
  int line(pt3d a, pt3d b, int p) { return span(y.lines[y.line_count], a, b, p), y.line_count++; }
  int beam(pt3d a, pt3d b, int p) { return span(y.beams[y.beam_count], a, b, p), y.beam_count++; }
  // KICNT naming every load record as both a column and a girder record; the roof data set.
  void save() {
    const int32_t k[7] = {0, 0, records_, records_, 0, 0, 0};
    ASSERT_GE(wfc_writ(WF_KICNT, 0, 1, k), 0);
    ASSERT_GT(yaned_write(roof.get()), 0);
  }
  template <class T>
  std::vector<T> records(int file) {
    std::vector<T> v(static_cast<size_t>(wfc_rcnt(file)));
    if (!v.empty()) {
      EXPECT_GE(wfc_read(file, 0, static_cast<int32_t>(v.size()), v.data(), v.size() * sizeof(T)), 0);
    }
    return v;
  }
  std::vector<uint8_t> bytes(int file) {
    std::vector<uint8_t> v(static_cast<size_t>(wfc_rcnt(file)) * static_cast<size_t>(wfc_recsize(file)));
    if (!v.empty()) {
      EXPECT_GE(wfc_read(file, 0, wfc_rcnt(file), v.data(), v.size()), 0);
    }
    return v;
  }
  static double roof_total(const kjgw_rec& g) { return double(g.YS_K[0]) + g.YS_K[1]; }
  yane_strut strut_back(int t) {
    auto back = std::make_unique<yane_image>();
    EXPECT_GT(yaned_read(0, back.get()), 0);
    return back->struts[t];
  }
};

// Two spans each way of 4000 mm; a wall crossing at (4000, 4000) with a girder on each of its
// four edges.
class Crossing : public RoofPass {
 protected:
  void SetUp() override {
    RoofPass::SetUp();
    grid({0, 4000, 8000}, {0, 4000, 8000});
    for (auto [x, yy] : {std::pair{2, 3}, {4, 3}, {3, 2}, {3, 4}}) girder(x, yy);
    write_idseg();
    roof_slab();
  }
  const kjgw_rec& at(const std::vector<kjgw_rec>& v, int x, int yy) {
    return v[elms_[idx(x, yy)].atm[0].FRD];
  }
};

size_t g_largest = 0;  // the largest block asked of the allocation seam
void* noting_alloc(size_t n) {
  g_largest = std::max(g_largest, n);
  return mem_alloc(n);
}

TEST_F(Crossing, RoofImagesOnlyForTheFloorsTheSetHoldsKeptAcrossPasses) {
  seam_alloc_bind(noting_alloc);
  // Without roof data no image is made.
  ASSERT_EQ(yane_load_pass(0), 0);
  EXPECT_EQ(ml_state().roof.images, nullptr);
  EXPECT_LT(g_largest, sizeof(yane_image));
  // A roof on floor level 0: one image, kept by the next pass.
  const int p = rect(3000, 3000, 5000, 6000);
  strut(4020, 4020, p);
  save();
  ASSERT_EQ(yane_load_pass(0), 0);
  const yane_image* kept = ml_state().roof.images;
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(ml_state().roof.floors, 1);
  EXPECT_EQ(g_largest, sizeof(yane_image));
  EXPECT_NEAR(roof_total(at(records<kjgw_rec>(WF_KW_KJGW2), 4, 3)), 3.0, 1e-5);
  g_largest = 0;
  ASSERT_EQ(yane_load_pass(0), 0);
  EXPECT_EQ(ml_state().roof.images, kept);
  EXPECT_LT(g_largest, sizeof(yane_image));
  // Floor level 2 as well: three images; then level 0 alone again: the images stay and the
  // upper ones are cleared.
  roof[2].strut_count = 1;
  roof[2].struts[0].pos[0] = 77;
  save();
  roof_model_cache& c = ml_state().roof;
  c.count = -2;
  ASSERT_GT(roof_model_load(c), 0);
  EXPECT_EQ(c.floors, 3);
  EXPECT_EQ(c.held, 3);
  EXPECT_EQ(c.images[2].struts[0].pos[0], 77);
  roof[2].strut_count = 0;
  roof[2].struts[0] = yane_strut{};
  save();
  ASSERT_GT(roof_model_load(c), 0);
  EXPECT_EQ(c.floors, 3);
  EXPECT_EQ(c.held, 1);
  EXPECT_EQ(c.images[2].strut_count, 0);
  EXPECT_EQ(c.images[2].struts[0].pos[0], 0);
  // What the model writes back is the set it read.
  ASSERT_GT(roof_model_store(c), 0);
  auto back = std::make_unique<yane_image[]>(YANE_FLOORS);
  ASSERT_GT(yaned_read(-1, back.get()), 0);
  EXPECT_EQ(back[0].strut_count, 1);
  EXPECT_EQ(back[0].struts[0].pos[0], 4020);
  EXPECT_EQ(back[2].strut_count, 0);
  seam_alloc_bind(nullptr);
}

TEST_F(Crossing, StrutOffTheCrossingSharesEquallyAndTotalsTheLoad) {
  // 20 mm off the crossing in x and y: the perpendicular foot lies on the +X and +Y girders.
  const int p = rect(3000, 3000, 5000, 6000);  // 6 m2
  strut(4020, 4020, p);
  save();
  ASSERT_EQ(yane_load_pass(0), 0);
  const auto g = records<kjgw_rec>(WF_KW_KJGW2);
  ASSERT_EQ(g.size(), static_cast<size_t>(records_));
  EXPECT_NEAR(roof_total(at(g, 4, 3)), 3.0, 1e-5);
  EXPECT_NEAR(roof_total(at(g, 3, 4)), 3.0, 1e-5);
  EXPECT_EQ(roof_total(at(g, 2, 3)), 0.0);
  EXPECT_EQ(roof_total(at(g, 3, 2)), 0.0);
  EXPECT_NEAR(double(at(g, 4, 3).YS_J[0]) + at(g, 4, 3).YS_J[1], 1.5, 1e-5);  // seismic
  EXPECT_NEAR(double(at(g, 4, 3).S_S[0]) + at(g, 4, 3).S_S[1], 0.6, 1e-5);    // snow
  const yane_strut s = strut_back(0);
  EXPECT_NEAR(s.total[0], 6.0, 1e-5);
  EXPECT_NEAR(s.total[1], 3.0, 1e-5);
  EXPECT_NEAR(s.total[2], 1.2, 1e-5);
  EXPECT_TRUE(elms_[idx(4, 3)].atm[0].P & ATM_ROOF_LOAD);
  EXPECT_FALSE(elms_[idx(2, 3)].atm[0].P & ATM_ROOF_LOAD);
}

TEST_F(Crossing, PointPositionIsTheRoundedDistanceLessOne) {
  // A girder from node (0, 0) to (4000, 0): 1000.4 mm gives 999, 0.3 mm gives 0.
  girder(2, 1);
  write_idseg();
  struct Case {
    double dx;
    int pos;
  } cases[] = {{1000.4, 999}, {0.3, 0}, {2999.5, 2999}};
  for (const Case& c : cases) {
    std::memset(&y, 0, sizeof y);
    wfc_clear(WF_KW_KJGW2);
    strut(c.dx, 0, rect(-500, -500, 500, 500));  // 1 m2: 1 kN
    save();
    yane_load_pass(0);
    const auto recs = records<kjgw_rec>(WF_KW_KJGW2);
    const kjgw_rec& g = at(recs, 2, 1);
    EXPECT_NEAR(g.YS_K[0], (4000.0 - c.pos) / 4000, 1e-6) << c.dx;
    EXPECT_NEAR(g.YS_K[1], c.pos / 4000.0, 1e-6) << c.dx;
    // The fixed-end moment of the long-term kind (row 2) at the start: P a b^2 / L^2.
    const double a = c.pos * 0.001, b = 4 - a;
    EXPECT_NEAR(-g.C[2][0], a * b * b / 16, 1e-5) << c.dx;
  }
}

TEST_F(Crossing, NegligiblePolygonSearchesNothing) {
  // A strut over no member with a polygon of no slab load: no search, so no report either.
  strut(2000, 2000, rect(1500, 1500, 2500, 2500));
  y.polys[0].slist = 2;  // an entry with no loads
  save();
  yane_load_pass(0);
  EXPECT_EQ(log_lf().find("stands on no member"), std::string::npos) << log_lf();
  EXPECT_EQ(strut_back(0).total[0], 0.0f);
  // The same strut with a loaded polygon is reported, and its load goes nowhere.
  y.polys[0].slist = 1;
  save();
  yane_load_pass(0);
  EXPECT_NE(log_lf().find("roof strut 1 at (2000, 2000) stands on no member"), std::string::npos)
      << log_lf();
  for (const kjgw_rec& g : records<kjgw_rec>(WF_KW_KJGW2)) EXPECT_EQ(roof_total(g), 0.0);
}

TEST_F(Crossing, BeamEndOverAWallWithoutLineOrStrutGivesItNothing) {
  // A beam along y = 4000 over the X girders, both ends over walls but on no strut or line.
  beam({1000, 4000, 3000}, {3000, 4000, 3000}, rect(1000, 3000, 3000, 5000));
  save();
  yane_load_pass(0);
  for (const kjgw_rec& g : records<kjgw_rec>(WF_KW_KJGW2)) EXPECT_EQ(roof_total(g), 0.0);
  const std::string log = log_lf();
  EXPECT_NE(log.find("roof beam 1 end at (1000, 4000) stands on no member"), std::string::npos) << log;
  EXPECT_NE(log.find("roof beam 1 end at (3000, 4000) stands on no member"), std::string::npos) << log;
}

TEST_F(Crossing, BeamOnStrutsReachesTheMembersUnderThem) {
  // A beam from the crossing strut to a strut over the +X girder; its 2 m2 polygon ends as
  // point loads on the members under both struts, and the struts total what they pass on.
  strut(4020, 4020, 0);
  strut(7000, 4000, 0);
  beam({4020, 4020, 3000}, {7000, 4000, 3000}, rect(4020, 3000, 7000, 5000));
  save();
  yane_load_pass(0);
  const auto g = records<kjgw_rec>(WF_KW_KJGW2);
  double sum = 0;
  for (const kjgw_rec& r : g) sum += roof_total(r);
  const double area = (7000 - 4020) * 2000 * 1e-6;
  EXPECT_NEAR(sum, area, 1e-4);
  // The ends of the -X and -Y girders lie 28 mm from the start strut but its perpendicular
  // foot is off them: they take nothing, the two others half of the start reaction each.
  EXPECT_EQ(roof_total(at(g, 2, 3)), 0.0);
  EXPECT_EQ(roof_total(at(g, 3, 2)), 0.0);
  EXPECT_NEAR(roof_total(at(g, 3, 4)), kjgw_value(0, 0, 0, 0) / 2, 1e-5);
  const yane_strut s0 = strut_back(0), s1 = strut_back(1);
  EXPECT_NEAR(double(s0.total[0]) + s1.total[0], area, 1e-4);
}

TEST_F(Crossing, ModeOneKeepsTheRoofDataAndWritesTheBSet) {
  strut(4020, 4020, rect(3000, 3000, 5000, 6000));
  save();
  const std::vector<uint8_t> before = bytes(WF_YANED);
  ASSERT_EQ(yane_load_pass(1), 0);
  EXPECT_EQ(bytes(WF_YANED), before);
  const auto b = records<kjgw_rec>(WF_KW_KJGWB);
  ASSERT_EQ(b.size(), static_cast<size_t>(records_));
  // The B set takes the live load of its own column (0.7 kN/m2): 6 m2 x 0.7 / 2.
  EXPECT_NEAR(roof_total(at(b, 4, 3)), 2.1, 1e-5);
  EXPECT_EQ(wfc_rcnt(WF_KW_KJGW2), 0);
}

// One span of 8000 x 6000: the two eave walls (X edges) carry a gable roof of 30 degrees
// whose planes overhang the walls by 500 mm on every side. The load areas' planes are their
// true shapes, so a floor-list entry with a slope of its own (the installed 屋根's 4.0 in 10)
// weighs the same: the slope is not counted again (it would raise the load by
// 1 / cos(atan 0.4) = 1.077).
class GableRoof : public RoofPass, public ::testing::WithParamInterface<float> {};
TEST_P(GableRoof, DeliversItsLoadTimesItsTrueArea) {
  grid({0, 8000}, {0, 6000});
  girder(2, 1);
  girder(2, 3);
  write_idseg();
  roof_slab(GetParam());
  const double t = std::tan(kPi / 6);
  // Eaves 500 mm outside the walls, the wall tops (y = 0 and 6000) at 3000 on the planes.
  const double eave = 3000 - 500 * t, ridge = 3000 + 3000 * t;
  const int south = poly({{-500, -500, eave}, {8500, -500, eave}, {8500, 3000, ridge}, {-500, 3000, ridge}});
  const int north = poly({{-500, 3000, ridge}, {8500, 3000, ridge}, {8500, 6500, eave}, {-500, 6500, eave}});
  line({0, 0, 3000}, {8000, 0, 3000}, south);
  line({0, 6000, 3000}, {8000, 6000, 3000}, north);
  save();
  yane_load_pass(0);
  const auto g = records<kjgw_rec>(WF_KW_KJGW2);
  double delivered = 0, seismic = 0;
  for (const kjgw_rec& r : g) {
    delivered += roof_total(r);
    seismic += double(r.YS_J[0]) + r.YS_J[1];
  }
  // Each plane: 9000 x 3500 in plan, true area plan / cos 30.
  const double true_area = 2 * 9000.0 * 3500.0 / std::cos(kPi / 6) * 1e-6;
  EXPECT_NEAR(delivered, 1.0 * true_area, 1e-5 * true_area);
  EXPECT_NEAR(seismic, 0.5 * true_area, 1e-5 * true_area);
  // Symmetric: each wall one half, and each wall's ends alike.
  const kjgw_rec& s = g[elms_[idx(2, 1)].atm[0].FRD];
  EXPECT_NEAR(roof_total(s), true_area / 2, 1e-5 * true_area);
  EXPECT_NEAR(s.YS_K[0], s.YS_K[1], 1e-5);
  EXPECT_TRUE(elms_[idx(2, 3)].atm[0].P & ATM_ROOF_LOAD);
}
INSTANTIATE_TEST_SUITE_P(Slopes, GableRoof, ::testing::Values(0.0f, 4.0f));

TEST(RoofPieces, PolyBeamOfASlopedPieceCarriesItsTrueArea) {
  memload_reset();
  // A 4000 x 2000 plan piece rising 30 degrees across a level member along its low edge.
  const double t = std::tan(kPi / 6);
  const pt3d piece[4] = {{0, 0, 0}, {4000, 0, 0}, {4000, 2000, 2000 * t}, {0, 2000, 2000 * t}};
  const pt3d seg[2] = {{0, 0, 0}, {4000, 0, 0}};
  kjgw_rec g{};
  ml_state().roof_area = 0;
  ASSERT_EQ(wj_poly_beam(0, seg, piece, 4, 0, 0, &g), 0);
  EXPECT_NEAR(ml_state().roof_area, 8e6 / std::cos(kPi / 6), 1);
  // A member beside a vertical piece does not project onto it.
  const pt3d wall[4] = {{0, 0, 0}, {4000, 0, 0}, {4000, 0, 2000}, {0, 0, 2000}};
  EXPECT_EQ(wj_poly_beam(0, seg, wall, 4, 0, 0, &g), -1);
}

}  // namespace

namespace {

TEST_F(RoofPass, RoofModelIsParsedOnceUnlessTheSetIsReplaced) {
  strut(100, 200, 0);
  save();
  roof_model_cache cache;
  ASSERT_GT(roof_model_load(cache), 0);
  EXPECT_EQ(cache.images[0].struts[0].pos[1], 200);
  // A mark the file does not hold survives while the set stays as it was parsed or written.
  cache.images[0].strut_extra = 7;
  ASSERT_GT(roof_model_load(cache), 0);
  EXPECT_EQ(cache.images[0].strut_extra, 7);
  cache.images[0].struts[0].total[0] = 2.5f;
  ASSERT_GT(roof_model_store(cache), 0);
  ASSERT_GT(roof_model_load(cache), 0);
  EXPECT_EQ(cache.images[0].strut_extra, 7);
  // Another set written meanwhile is parsed again.
  y.struts[0].pos[1] = 300;
  strut(400, 500, 0);
  save();
  ASSERT_GT(roof_model_load(cache), 0);
  EXPECT_EQ(cache.images[0].strut_extra, 0);
  EXPECT_EQ(cache.images[0].strut_count, 2);
  EXPECT_EQ(cache.images[0].struts[0].pos[1], 300);
  roof_model_free(cache);
  EXPECT_EQ(cache.images, nullptr);
}

}  // namespace

namespace {

// Three beams along a 9 m support line with gaps at 2-3 m and 6-7 m under an 11 x 2 m
// polygon that overhangs both ends by 1 m: the strips meet at the gaps' midpoints and the
// outer members take the overhangs, whichever way the members were collected.
TEST_F(RoofPass, SupportLineStripsMeetAtTheGapMidpoints) {
  roof_slab();
  arrays();
  line({0, 0, 3000}, {9000, 0, 3000}, rect(-1000, -1000, 10000, 1000));
  y.polys[0].v[0][2] = y.polys[0].v[1][2] = y.polys[0].v[2][2] = y.polys[0].v[3][2] = 3000;
  const double spans[3][2] = {{0, 2000}, {3000, 6000}, {7000, 9000}};
  const double want[3] = {3.5 * 2, 4.0 * 2, 3.5 * 2};  // m2, and kN at 1 kN/m2
  for (const bool reversed : {false, true}) {
    memload_state& st = ml_state();
    std::memset(st.kjgw, 0, sizeof(kjgw_rec) * st.kjgw_n);
    yane_line_member list[3];
    for (int i = 0; i < 3; ++i) {
      const int k = reversed ? 2 - i : i;
      const double a = spans[k][reversed ? 1 : 0], b = spans[k][reversed ? 0 : 1];
      list[i] = {{a, 0, 3000}, {b, 0, 3000}, 0, k + 1};
    }
    double area[YANE_ALLOC], true_area[YANE_ALLOC];
    ASSERT_EQ(yane_line_load(0, y, 1, list, 3, area, true_area), 0);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(roof_total(st.kjgw[k]), want[k], 1e-4) << reversed << k;
    EXPECT_NEAR(area[1], 22e6, 1) << reversed;
    EXPECT_NEAR(true_area[1], 22e6, 1) << reversed;
  }
  // Line number 0 and a member list of no load records hand nothing.
  const yane_line_member none = {{0, 0, 3000}, {9000, 0, 3000}, 0, 0};
  std::memset(ml_state().kjgw, 0, sizeof(kjgw_rec) * ml_state().kjgw_n);
  EXPECT_EQ(yane_line_load(0, y, 0, &none, 1), 0);
  EXPECT_EQ(yane_line_load(0, y, 1, &none, 1), 0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(roof_total(ml_state().kjgw[k]), 0.0);
}

// A roof plane of 4000 x 2000 in plan rising 30 degrees from a 4000 mm support line carries
// 1 kN/m2 times its true area whatever its first vertices are; a polygon spanning no plane
// carries nothing and is named in the log.
TEST_F(RoofPass, PolygonPlaneDoesNotHangOnItsFirstThreeVertices) {
  roof_slab();
  arrays();
  const double z0 = 3000, z1 = 3000 + 2000 * std::tan(kPi / 6);
  const double sloped = 4000.0 * 2000.0 / std::cos(kPi / 6) * 1e-6;  // m2, and kN
  const pt3d a{0, 0, z0}, b{4000, 0, z0}, c{4000, 2000, z1}, d{0, 2000, z1};
  const struct {
    const char* what;
    std::vector<pt3d> v;
    double want;  // kN; 0: no load, logged
  } cases[] = {
      {"ordinary sloped plane", {a, b, c, d}, sloped},
      {"first three in a line", {a, {2000, 0, z0}, b, c, d}, sloped},
      // The middle point 4e-6 mm (1e-9 of the side) above the eave line.
      {"first three nearly in a line", {a, {2000, 0, z0 + 4e-6}, b, c, d}, sloped},
      {"first points coincide", {a, a, b, c, d}, sloped},
      {"all in a line", {a, {2000, 0, z0}, b, {1000, 0, z0}}, 0},
      {"two distinct points", {a, a, b, b}, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    yane_image_clear(y);
    comp_log(nullptr);
    memload_state& st = ml_state();
    std::memset(st.kjgw, 0, sizeof(kjgw_rec) * st.kjgw_n);
    line({0, 0, z0}, {4000, 0, z0}, poly(k.v));
    const yane_line_member list[1] = {{{0, 0, z0}, {4000, 0, z0}, 0, 1}};
    ASSERT_EQ(yane_line_load(0, y, 1, list, 1), 0);
    const double got = roof_total(st.kjgw[0]);
    EXPECT_TRUE(std::isfinite(got));
    EXPECT_NEAR(got, k.want, 1e-4 * sloped);
    const bool logged = log_lf().find("load polygon 1 has no plane") != std::string::npos;
    EXPECT_EQ(logged, k.want == 0);
  }
}

}  // namespace

namespace {

TEST_F(Crossing, UntrustedRoofDataAddsNothingAndIsKept) {
  strut(4020, 4020, rect(3000, 3000, 5000, 6000));
  save();
  yaned_rec0 h{};
  ASSERT_GE(wfc_read(WF_YANED, 0, 1, &h, sizeof h), 0);
  h.floor[0].struts = YANE_MAX_STRUTS + 1;  // beyond the array
  ASSERT_GE(wfc_writ(WF_YANED, 0, 1, &h), 0);
  const std::vector<uint8_t> before = bytes(WF_YANED);
  yane_load_pass(0);
  EXPECT_EQ(bytes(WF_YANED), before);
  EXPECT_EQ(wfc_rcnt(WF_KW_KJGW2), 0);  // the set's records are not rewritten
  EXPECT_NE(log_lf().find("roof data YANED cannot be used"), std::string::npos) << log_lf();
}

}  // namespace

namespace {

// The library's one reset leaves nothing of a run: the work record's arrays, the partition
// state and the roof-beam table of every level.
TEST(MemloadReset, ClearsThePartitionStateAndTheRoofBeamTable) {
  memload_reset();
  const ap_state fresh = ap_state_get();
  ap_state_get().spacing = 303;
  ap_state_get().edge_count = 4;
  yane_beam_loads(0)[0].YS_K[0] = 5.0f;
  yane_beam_loads(YANE_FLOORS - 1)[YANE_MAX_BEAMS - 1].S_S[1] = 7.0f;
  memload_reset();
  EXPECT_EQ(ap_state_get().spacing, fresh.spacing);
  EXPECT_EQ(ap_state_get().edge_count, 0);
  EXPECT_EQ(kjgw_value(0, 0, 0, 0), 0.0f);
  EXPECT_EQ(kjgw_value(YANE_FLOORS - 1, YANE_MAX_BEAMS - 1, 1, 2), 0.0f);
}

}  // namespace
