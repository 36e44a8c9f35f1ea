// Roof loads of a floor-division pass: strut loads shared by the wall members under the strut,
// a strut without support reported, the roof data written back in pass 0 only, and a building
// without roof data left alone.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/recfile/records/engine.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/yaned.h"
#include "common/memload/kj.h"
#include "common/memload/yaned.h"
#include "modelgen/floordiv.h"
#include "modelgen/roofload.h"
#include "tests/modelgen/plan_fixture.h"

namespace {

using kobu_test::building;
using kobu_test::x_edge;
using kobu_test::y_edge;

// One storey of 2 x 2 spans of 910 mm with a wall cross at node (1, 1): each of its four
// edges holds one wall column of the edge's length, load records 0-3.
class RoofLoads : public Plan {
 protected:
  const kobu_test::cell edges[4] = {x_edge(0, 1, 0), x_edge(1, 1, 0), y_edge(1, 0, 0), y_edge(1, 1, 0)};
  std::unique_ptr<yane_image[]> roof = std::make_unique<yane_image[]>(YANE_FLOORS);
  double cx = 0, cy = 0;  // the crossing

  void SetUp() override {
    Plan::SetUp();
    memload_reset();
    yaned_set_pause(0);
    slist_rec s{};
    s.loads[3] = 1000;  // 1 kN/m2 long-term in pass 0
    building b;
    b.xspans = {910, 910};
    b.yspans = {910, 910};
    for (const auto& e : edges) b.wall(e, 1);
    b.list(WF_SLIST, s);
    make(b);
    load();
    for (int k = 0; k < 4; ++k) {
      elm_rec* e = ELMI(edges[k].x, edges[k].y, 0);
      ASSERT_NE(e, nullptr);
      std::memset(e, 0, sizeof *e);
      e->N = 1;
      e->atm[0].P = ATM_WALL_COLUMN;
      e->atm[0].EP = 910;
      e->atm[0].FRD = k;
    }
    const pseg_rec& p = g_model.pseg[g_model.at(3, 3, 0).index];
    cx = p.x;
    cy = p.y;
    const int32_t k[7] = {0, 0, 4, 0, 0, 0, 0};
    ASSERT_GE(wfc_writ(WF_KICNT, 0, 1, k), 0);
  }
  void TearDown() override {
    memload_reset();
    Plan::TearDown();
  }
  // A strut of level 0 at (x, y) carrying a flat 1 m2 polygon.
  void strut(double x, double y) {
    yane_image& r = roof[0];
    yane_poly& q = r.polys[r.poly_count];
    const double v[4][2] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    for (int i = 0; i < 4; ++i) {
      q.v[i][0] = x + v[i][0];
      q.v[i][1] = y + v[i][1];
      q.v[i][2] = 2700;
    }
    q.n = 4;
    q.slist = 1;
    yane_strut& t = r.struts[r.strut_count++];
    t.pos[0] = x;
    t.pos[1] = y;
    t.alloc[1] = static_cast<int16_t>(++r.poly_count);
  }
  std::vector<kjcw_rec> columns(int file) {
    std::vector<kjcw_rec> v(static_cast<size_t>(wfc_rcnt(file)));
    for (size_t i = 0; i < v.size(); ++i) wfc_read(file, static_cast<int32_t>(i), 1, &v[i], sizeof v[i]);
    return v;
  }
  std::vector<chkrsl_rec> checks() {
    std::vector<chkrsl_rec> v(static_cast<size_t>(wfc_rcnt(WF_CHKRSL)));
    for (size_t i = 0; i < v.size(); ++i) wfc_read(WF_CHKRSL, static_cast<int32_t>(i), 1, &v[i], sizeof v[i]);
    return v;
  }
  std::string storey_name() {
    const aseg_rec& a = g_model.aseg[g_model.at(0, 0, 0).index];
    std::string s(a.name, strnlen(a.name, sizeof a.name));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  std::string yaned_bytes() { return project_file("YANED.DAT"); }
};

TEST_F(RoofLoads, StrutOverTwoMembersGivesEachHalfAndALostLoadIsReported) {
  strut(cx + 20, cy + 20);      // over the +X and +Y walls of the cross
  strut(cx + 455, cy - 455);    // over no wall
  ASSERT_GT(yaned_write(roof.get()), 0);
  plan().floor_pass = 0;
  ASSERT_EQ(floor_load_pass(0), 0);
  wfc_closeall();
  const auto c = columns(WF_KW_KJCW);
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0].YS_K, 0.0f);
  EXPECT_NEAR(c[1].YS_K, 0.5, 1e-6);
  EXPECT_EQ(c[2].YS_K, 0.0f);
  EXPECT_NEAR(c[3].YS_K, 0.5, 1e-6);
  EXPECT_TRUE(ELMI(edges[1].x, edges[1].y, 0)->atm[0].P & ATM_ROOF_LOAD);
  EXPECT_FALSE(ELMI(edges[0].x, edges[0].y, 0)->atm[0].P & ATM_ROOF_LOAD);
  auto back = std::make_unique<yane_image>();
  ASSERT_GT(yaned_read(0, back.get()), 0);
  EXPECT_NEAR(back->struts[0].total[0], 1.0, 1e-6);
  EXPECT_EQ(back->struts[1].total[0], 0.0f);
  const auto v = checks();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].code, 57);
  EXPECT_EQ(v[0].severity, 1);
  char place[64];
  std::snprintf(place, sizeof place, "[X=%d,Y=%d]", static_cast<int>(cx + 455), static_cast<int>(cy - 455));
  EXPECT_EQ(std::string(v[0].place), storey_name() + s("階,") + place);

  // Pass 1 adds to its own files, leaves the roof data as it is and reports nothing.
  const std::string before = yaned_bytes();
  wfc_env.err_suppress = 1;
  plan().floor_pass = 1;
  floor_load_pass(1);
  wfc_env.err_suppress = 0;
  wfc_closeall();
  EXPECT_EQ(yaned_bytes(), before);
  EXPECT_EQ(checks().size(), 1u);
  const auto b = columns(WF_KW_KJCWB);
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[1].YS_K, 0.0f);  // the list's B-set live load is 0
}

TEST_F(RoofLoads, BeamMembersOfOneBeamElementFormOneItemAndUndistributedPolygonsAreReported) {
  // The -X wall of the cross holds two wall-beam members of one beam element (records 0, 1).
  elm_rec* e = ELMI(edges[0].x, edges[0].y, 0);
  std::memset(e, 0, sizeof *e);
  e->N = 2;
  for (int k = 0; k < 2; ++k) {
    e->atm[k].P = ATM_WALL_BEAM;
    e->atm[k].MP = 455 * k;
    e->atm[k].EP = 455 * (k + 1);
    e->atm[k].FRD = k;
  }
  const int32_t kc[7] = {0, 0, 4, 2, 0, 0, 0};
  ASSERT_GE(wfc_writ(WF_KICNT, 0, 1, kc), 0);
  yane_image& r = roof[0];
  auto poly = [&](double x0, double y0, double x1, double y1) {
    yane_poly& q = r.polys[r.poly_count];
    const double v[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i) q.v[i][0] = v[i][0], q.v[i][1] = v[i][1], q.v[i][2] = 2700;
    q.n = 4;
    q.slist = 1;
    return static_cast<int16_t>(++r.poly_count);
  };
  // Line 1 over the wall with a 910 x 1000 polygon across it; line 2 beside a polygon that
  // does not reach it.
  yane_line& l1 = r.lines[r.line_count++];
  l1.p1[0] = cx - 910, l1.p1[1] = cy, l1.p2[0] = cx, l1.p2[1] = cy;
  l1.alloc[1] = poly(cx - 910, cy - 500, cx, cy + 500);
  yane_line& l2 = r.lines[r.line_count++];
  l2.p1[0] = cx - 910, l2.p1[1] = cy, l2.p2[0] = cx, l2.p2[1] = cy;
  l2.alloc[1] = poly(cx - 910, cy + 100, cx, cy + 600);
  ASSERT_GT(yaned_write(roof.get()), 0);
  plan().floor_pass = 0;
  floor_load_pass(0);
  wfc_closeall();
  std::vector<kjgw_rec> g(2);
  ASSERT_GE(wfc_read(WF_KW_KJGW, 0, 2, g.data(), sizeof(kjgw_rec) * 2), 0);
  EXPECT_EQ(g[0].YS_K[0] + g[0].YS_K[1], 0.0f);
  EXPECT_NEAR(double(g[1].YS_K[0]) + g[1].YS_K[1], 0.91, 1e-5);
  EXPECT_TRUE(e->atm[0].P & ATM_ROOF_LOAD);
  const auto v = checks();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].code, 57);
  EXPECT_EQ(std::string(v[0].place), storey_name() + s("階,荷重 No.[2]"));
}

TEST_F(RoofLoads, ABuildingWithoutRoofDataPassesCleanly) {
  std::vector<kjcw_rec> c(4);
  for (int k = 0; k < 4; ++k) c[k].S_K = static_cast<float>(k + 1);
  ASSERT_GE(wfc_writ(WF_KW_KJCW, 0, 4, c.data()), 0);
  wfc_closeall();
  const std::string before = project_file("KW_KJCW.DAT");
  plan().floor_pass = 0;
  ASSERT_EQ(floor_load_pass(0), 0);
  wfc_closeall();
  EXPECT_EQ(project_file("KW_KJCW.DAT"), before);
  EXPECT_EQ(wfc_rcnt(WF_YANED), 0);
  EXPECT_EQ(checks().size(), 0u);
  const std::string log = runlog();
  EXPECT_EQ(log.find("YANED"), std::string::npos) << log;
  EXPECT_EQ(log.find("error"), std::string::npos) << log;
}

}  // namespace
