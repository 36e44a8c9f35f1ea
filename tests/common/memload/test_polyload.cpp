// Polygon loads on members and small-beam reactions against the beam formulas worked by hand.
#include <cmath>
#include <cstring>
#include <vector>

#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/memload/polyload.h"
#include "tests/common/memload/ml_fixture.h"

namespace {

// Intensities of slab entry 1: long-term 1, seismic 2, snow 0.5 kN/m2; ground 3 (KW_BTS 1).
constexpr double LT = 1.0, SE = 2.0, SN = 0.5, GR = 3.0;

class PolyLoad : public MemLoad {
 protected:
  void SetUp() override {
    MemLoad::SetUp();
    slist_rec s{};
    s.loads[0] = 500;
    s.loads[3] = 1000;
    s.loads[4] = 2000;
    put_records(WF_SLIST, std::vector<slist_rec>{s});
    kw_bts_rec b{};
    b.ground = 3.0f;
    put_records(WF_KW_BTS, std::vector<kw_bts_rec>{b});
    // Beam-list entry 1: depth 300 mm, finish 1 kN/m2 on the two sides below the slab.
    glist_rec g{};
    g.width = 100;
    g.depth = 300;
    g.finish_shape = 3;
    g.finish_load = 1000;
    put_records(WF_GLIST, std::vector<glist_rec>{g});
  }
  // Rectangle of width w (mm) along a member of length l.
  member_poly rect(double l, double w, int slist = 1) {
    member_poly mp;
    mp.pts[0] = {0, 0};
    mp.pts[1] = {l, 0};
    mp.pts[2] = {l, w};
    mp.pts[3] = {0, w};
    mp.count = 4;
    mp.length = static_cast<int16_t>(l);
    mp.slist = static_cast<int16_t>(slist);
    mp.girder = &g;
    mp.girder_sat = &gs;
    mp.column = &c;
    mp.column_sat = &cs;
    return mp;
  }
  float at(int off) { return kj_at(g, off); }
  kjgw_rec g{};
  kjgw_sat_rec gs{};
  kjcw_rec c{};
  kjcw_sat_rec cs{};
  tip_line none{0, 0, 1000, 0};
  slab_region region{1, 2, 2, 0, 0};
};

bool all_zero(const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i)
    if (b[i]) return false;
  return true;
}

}  // namespace

TEST_F(PolyLoad, RectangleOnAGirderIsAUniformLoad) {
  // 4 m span, 1 m wide strip: w = 1 kN/m per unit intensity.
  member_poly mp = rect(4000, 1000);
  ASSERT_EQ(girder_poly_load(ML_MODULE_A, mp, none, &region), 0);
  const double L = 4, w = 1;
  const double R = w * L / 2, F = w * L * L / 12, M = w * L * L / 8, D = 5 * w * L * L * L * L / 384;
  struct t {
    int off;
    double v;
  } cases[] = {
      {8, R * LT},   {12, R * LT},   {16, R * SE},  {20, R * SE},  {24, R * SN}, {28, R * SN},
      {96, -F * LT}, {100, F * LT},  {112, -F * SN}, {116, F * SN}, {144, -R * LT},
      {148, R * LT}, {160, -R * SN}, {164, R * SN}, {188, M * LT}, {196, M * SN},
      {212, D * LT}, {220, D * SN},
  };
  std::vector<bool> seen(62, false);
  for (const t& c : cases) {
    EXPECT_NEAR(at(c.off), c.v, 1e-5) << c.off;
    seen[c.off / 4] = true;
  }
  for (int off = 0; off < 232; off += 4) {
    if (!seen[off / 4]) {
      EXPECT_EQ(at(off), 0.0f) << off;  // second set, roof, tip: nothing
    }
  }
  // Ground sums of the polygon's own terms.
  EXPECT_NEAR(gs.v[0], R * GR, 1e-5);
  EXPECT_NEAR(gs.v[1], R * GR, 1e-5);
  EXPECT_NEAR(gs.v[2], -F * GR, 1e-5);
  EXPECT_NEAR(gs.v[3], F * GR, 1e-5);
  EXPECT_NEAR(gs.v[14], -R * GR, 1e-5);
  EXPECT_NEAR(gs.v[26], M * GR, 1e-5);
  EXPECT_NEAR(gs.v[36], D * GR, 1e-5);
  // Second load set: 48/52, 104/108, 152/156, 192, 216; the snow rows in either set.
  kjgw_rec first = g;
  g = {};
  mp = rect(4000, 1000);
  mp.load_set = 2;
  girder_poly_load(ML_MODULE_A, mp, none, &region);
  EXPECT_NEAR(at(48), R * LT, 1e-5);
  EXPECT_NEAR(at(60), R * SE, 1e-5);
  EXPECT_NEAR(at(68), R * SN, 1e-5);
  EXPECT_NEAR(at(104), -F * LT, 1e-5);
  EXPECT_NEAR(at(156), R * LT, 1e-5);
  EXPECT_NEAR(at(192), M * LT, 1e-5);
  EXPECT_NEAR(at(216), D * LT, 1e-5);
  EXPECT_EQ(at(8), 0.0f);
  EXPECT_EQ(at(112), kj_at(first, 112));
}

TEST_F(PolyLoad, SlabEntryZeroAddsNothingAndColumnStripsSubtract) {
  member_poly mp = rect(4000, 1000, 0);
  girder_poly_load(ML_MODULE_A, mp, none, &region);
  column_poly_load(ML_MODULE_A, mp, none, &region);
  EXPECT_TRUE(all_zero(&g, sizeof g));
  EXPECT_TRUE(all_zero(&c, sizeof c));
  // A column's area 2 x 1 m; the strip with its sign set takes 2 x 0.5 m away again.
  mp = rect(2000, 1000);
  column_poly_load(ML_MODULE_A, mp, none, &region);
  member_poly strip = rect(2000, 500);
  strip.flag2 = 1;
  column_poly_load(ML_MODULE_A, strip, none, &region);
  EXPECT_NEAR(c.S_K, 1.0 * LT, 1e-6);
  EXPECT_NEAR(c.S_J, 1.0 * SE, 1e-6);
  EXPECT_NEAR(c.S_S, 1.0 * SN, 1e-6);
  EXPECT_NEAR(cs.v[0], 1.0 * GR, 1e-6);
}

TEST_F(PolyLoad, TipLines) {
  // A triangle with a tip edge: a span member and a column ignore it, a cantilever takes it.
  member_poly tri;
  tri.pts[0] = {0, 0};
  tri.pts[1] = {2000, 0};
  tri.pts[2] = {2000, 1000};
  tri.count = 3;
  tri.length = 2000;
  tri.slist = 1;
  tri.tip_load = 3000;  // 3 kN/m along the edge
  tri.girder = &g;
  tri.column = &c;
  tri.flag2 = 2;
  tip_line tl{2000, 0, 2000, 1000};
  girder_poly_load(ML_MODULE_A, tri, tl, &region);
  EXPECT_EQ(g.T_K[0] + g.T_K[1], 0.0f);
  tri.flag1 = 2;
  tl = {2000, 0, 2000, 1000};
  column_poly_load(ML_MODULE_A, tri, tl, &region);
  EXPECT_EQ(c.T_K, 0.0f);
  // Cantilever rooted at the start: P = 1 m x 3 kN/m at 2 m from the root.
  g = {};
  tri.flag1 = 1;
  tri.flag2 = 2;
  tl = {2000, 0, 2000, 1000};
  girder_poly_load(ML_MODULE_A, tri, tl, &region);
  EXPECT_NEAR(g.T_K[0], 3.0, 1e-6);
  EXPECT_NEAR(g.T_KE[0], 3.0, 1e-6);
  EXPECT_NEAR(g.Q[4][0], 3.0, 1e-6);
  EXPECT_NEAR(g.M[4], 6.0, 1e-6);
  EXPECT_NEAR(g.M[5], 6.0, 1e-6);
  // Root values of the triangle itself (area 1 m2, centroid at 4/3 m).
  EXPECT_NEAR(g.S_K[0], 1.0 * LT, 1e-6);
  EXPECT_NEAR(g.M[1], 4.0 / 3 * LT, 1e-6);
}

TEST_F(PolyLoad, SpanTipEdgeAtAnAngleAndAcrossTheMember) {
  // Edge from (3000, 1000) to (1000, 2000) of a 4 m span: length sqrt(5) m, whole load on
  // the member, spread over x 1..3 m (symmetric: half to each end).
  member_poly mp = rect(4000, 1000);
  mp.slist = 0;
  mp.tip_load = 2000;
  mp.flag2 = 3;
  tip_line tl{3000, 1000, 1000, 2000};
  girder_poly_load(ML_MODULE_A, mp, tl, &region);
  const double P = std::sqrt(5.0) * 2.0;
  EXPECT_NEAR(g.T_K[0] + g.T_K[1], P, 1e-5);
  EXPECT_NEAR(g.T_K[0], P / 2, 1e-5);
  EXPECT_NEAR(g.T_K[0], g.T_KE[0], 0);
  // An edge across the member at x = 1 m: a point load P = 1 m x 2 kN/m there.
  g = {};
  tl = {1000, 2000, 1000, 1000};
  girder_poly_load(ML_MODULE_A, mp, tl, &region);
  EXPECT_TRUE(std::isfinite(g.T_K[0]));
  EXPECT_NEAR(g.T_K[0], 2.0 * 3 / 4, 1e-6);
  EXPECT_NEAR(g.T_K[1], 2.0 * 1 / 4, 1e-6);
  EXPECT_NEAR(g.M[4], 2.0 * 1 * 3 / 4, 1e-6);
}

TEST_F(PolyLoad, SmallBeamOnItsSupports) {
  // A small beam 2 m long carrying a 1 m wide strip: 1 kN per unit intensity at each end;
  // self weight (B gamma + w0)(H - t) L / 4 = (0 + 1)(0.3)(2) / 4 = 0.15 kN.
  member_poly sb = rect(2000, 1000);
  sb.glist = 1;
  sb.length = 4000;
  sb.offset = 0;
  kjgw_rec img{};
  kjgw_sat_rec isat{};
  EXPECT_EQ(girder_support_react(ML_MODULE_A, sb, img, &isat, &region), 1);
  EXPECT_NEAR(img.S_K[0], 1.0 * LT, 1e-6);
  EXPECT_NEAR(img.S_J[0], 1.0 * SE, 1e-6);
  EXPECT_NEAR(img.B_D[0], 0.15, 1e-6);
  EXPECT_NEAR(isat.v[0], 1.0 * GR, 1e-6);
  EXPECT_EQ(img.S_K[1], 0.0f);
  EXPECT_TRUE(all_zero(&g, sizeof g));
  // Landing at 1 m of the 4 m support: a point load of 1 kN with its fixed-end terms.
  sb.offset = 1000;
  EXPECT_EQ(girder_support_react(ML_MODULE_A, sb, img, &isat, &region), 0);
  EXPECT_NEAR(g.S_K[0], 0.75 * LT, 1e-6);
  EXPECT_NEAR(g.S_K[1], 0.25 * LT, 1e-6);
  EXPECT_NEAR(g.C[1][0], -1.0 * 1 * 9 / 16 * LT, 1e-6);  // P a b^2 / L^2
  EXPECT_NEAR(g.B_D[0], 0.15 * 0.75, 1e-6);
  EXPECT_NEAR(g.C[0][1], 0.15 * 1 * 1 * 3 / 16, 1e-6);  // P a^2 b / L^2
  // Slab entry 0: the self weight still reaches the support.
  g = {};
  sb.slist = 0;
  girder_support_react(ML_MODULE_A, sb, img, &isat, &region);
  EXPECT_EQ(g.S_K[0], 0.0f);
  EXPECT_NEAR(g.B_D[0] + g.B_D[1], 0.15, 1e-6);
  // A column at 500 of 1000 takes it directly; at its end into the image.
  sb.slist = 1;
  sb.length = 1000;
  sb.offset = 500;
  EXPECT_EQ(column_support_react(ML_MODULE_A, sb, *new (&img) kjcw_rec{}, nullptr, &region), 0);
  EXPECT_NEAR(c.S_K, 1.0 * LT, 1e-6);
  EXPECT_NEAR(c.B_D, 0.15, 1e-6);
  EXPECT_NEAR(cs.v[0], 1.0 * GR, 1e-6);
  kjcw_rec cimg{};
  kjcw_sat_rec csat{};
  sb.offset = 0;
  EXPECT_EQ(column_support_react(ML_MODULE_A, sb, cimg, &csat, &region), 1);
  EXPECT_NEAR(cimg.S_K, 1.0 * LT, 1e-6);
  EXPECT_NEAR(cimg.B_D, 0.15, 1e-6);
  EXPECT_NEAR(csat.v[0], 1.0 * GR, 1e-6);
}

TEST_F(PolyLoad, ModuleBWritesTheRoofFieldsAndNoSums) {
  member_poly mp = rect(4000, 1000);
  ml_state().roof_area = 0;
  girder_poly_load(ML_MODULE_B, mp, none, nullptr);
  EXPECT_NEAR(g.YS_K[0], 2.0 * LT, 1e-6);
  EXPECT_NEAR(g.YS_J[1], 2.0 * SE, 1e-6);
  EXPECT_EQ(g.S_K[0], 0.0f);
  EXPECT_NEAR(g.S_S[0], 2.0 * SN, 1e-6);
  EXPECT_TRUE(all_zero(&gs, sizeof gs));
  EXPECT_NEAR(ml_state().roof_area, 4.0e6, 1);  // the distributed area, mm2
  // Columns: 16 and 20; slab entry 0 does nothing at all.
  column_poly_load(ML_MODULE_B, mp, none, nullptr);
  EXPECT_NEAR(c.YS_K, 4.0 * LT, 1e-6);
  EXPECT_NEAR(c.YS_J, 4.0 * SE, 1e-6);
  EXPECT_EQ(c.S_K, 0.0f);
  const double area = ml_state().roof_area;
  member_poly none_slab = rect(4000, 1000, 0);
  column_poly_load(ML_MODULE_B, none_slab, none, nullptr);
  EXPECT_EQ(ml_state().roof_area, area);
}
