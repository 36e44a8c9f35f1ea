// The floor split and the load of its pieces: through kobuplan's own passes on buildings of
// the test builder, and the load of one piece against the beam formulas by hand.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/model.h"
#include "common/memload/kj.h"
#include "common/memload/loadfiles.h"
#include "common/memload/outline.h"
#include "common/memload/polyload.h"
#include "modelgen/areaload.h"
#include "modelgen/floordiv.h"
#include "modelgen/floorsplit.h"
#include "platform/plat_file.h"
#include "tests/modelgen/plan_fixture.h"
#include "tests/support/folder_files.h"

void plan_bind_all();

namespace {

using kobu_test::building;
using kobu_test::panel;
using kobu_test::x_edge;
using kobu_test::y_edge;

// A timber floor (no slab) with live loads 1, 2 and 3 kN/m2 at bytes 56, 52 and 60 (passes
// 0, 1 and 2) and a snow load of 0.5 kN/m2.
slist_rec live_floor() {
  slist_rec e{};
  e.loads[0] = 500;
  e.loads[2] = 2000;
  e.loads[3] = 1000;
  e.loads[4] = 3000;
  return e;
}

template <class T>
std::vector<T> recs(const std::string& bytes) {
  std::vector<T> v(bytes.size() / sizeof(T));
  if (!v.empty()) std::memcpy(v.data(), bytes.data(), v.size() * sizeof(T));
  return v;
}
float word(const kjcw_rec& r, int off) { return reinterpret_cast<const float*>(&r)[off / 4]; }
float word(const kjgw_rec& r, int off) { return reinterpret_cast<const float*>(&r)[off / 4]; }

// Plan area (m2) of the points of an SLC record, by the shoelace formula.
double slc_area(const slc_rec& r) {
  double a = 0;
  for (int k = 0; k < r.n; ++k) {
    const int32_t* p = r.pt[k];
    const int32_t* q = r.pt[(k + 1) % r.n];
    a += static_cast<double>(p[0]) * q[1] - static_cast<double>(q[0]) * p[1];
  }
  return std::fabs(a) / 2 / 1e6;
}

class FloorSplit : public Plan {
 protected:
  void SetUp() override {
    Plan::SetUp();
    memload_reset();
    plan_bind_all();
  }
  void TearDown() override {
    floordiv_set_steps({});
    memload_set_model({});
    memload_reset();
    Plan::TearDown();
  }
  // Two storeys over the spans with walls on every outer edge and a floor over the whole of
  // level 1 (entry 1 of the floor list replaced by live_floor()).
  building walled(const std::vector<int32_t>& xs, const std::vector<int32_t>& ys) {
    building b;
    b.above = 2;
    b.masters = true;
    b.xspans = xs;
    b.yspans = ys;
    outer_walls(b);
    b.floor(panel(0, 0, 1), panel(static_cast<int>(xs.size()) - 1, static_cast<int>(ys.size()) - 1, 1), 1);
    return b;
  }
  void make_with_floor(const building& b, const slist_rec& e = live_floor()) {
    make(b);
    ASSERT_GE(wfc_writ(WF_SLIST, 0, 1, &e), 0);
  }
  // Loads the model for changes to its cells before the run; save_cells writes them back.
  void save_cells() {
    ASSERT_EQ(grid_save(), 0);
    ASSERT_GE(wfc_writ(WF_SSEG, 0, g_model.rcnt.sseg_count, g_model.sseg), 0);
    plan_reset();
    wfc_closeall();
  }
  void generate() { ASSERT_EQ(plan_run(), 0) << runlog(); }
  // One dividing line (mm from the origin at the floor's height 2700) on the loaded model's
  // panel (2, 2, 1); the second strip's floor entry `entry`.
  static void dividing_line(const bay_line& line, int16_t entry) {
    idseg_rec& c = g_model.at(2, 2, 1);
    c.flags |= PANEL_SMALL_BEAMS;
    sseg_rec& ss = g_model.sseg[c.index];
    ss.beams = 1;
    ss.slist[1] = entry;
    ss.ref_x = ss.ref_y = 0;
    ss.ref_z = 2700;
    ss.bay[1] = line;
  }
  std::vector<slc_rec> slc() { return recs<slc_rec>(records("SLC")); }
  std::vector<kjgw_rec> girders(const char* n) { return recs<kjgw_rec>(records(n)); }
  std::vector<kjcw_rec> columns(const char* n) { return recs<kjcw_rec>(records(n)); }
  std::vector<chkrsl_rec> checks() { return recs<chkrsl_rec>(records("CHKRSL")); }
  // Long-term floor load that reached the members of a pass: column words at 4, girder end
  // values at 8 and 12.
  double delivered(const char* cols, const char* gird) {
    double t = 0;
    for (const kjcw_rec& r : columns(cols)) t += word(r, 4);
    for (const kjgw_rec& r : girders(gird)) t += word(r, 8) + word(r, 12);
    return t;
  }
  int count_code(int16_t code) {
    int n = 0;
    for (const chkrsl_rec& r : checks()) n += r.code == code;
    return n;
  }
};

// 3640 x 2730: the corner bisectors meet in a ridge at y = 1365 from x = 1365 to 2275.
TEST_F(FloorSplit, ARectangularPanelGivesTwoTrapezoidsAndTwoTrianglesOntoItsWallColumns) {
  make_with_floor(walled({3640}, {2730}));
  generate();
  const std::vector<slc_rec> s = slc();
  ASSERT_EQ(s.size(), 4u);
  const int32_t want[4][4][2] = {{{0, 0}, {3640, 0}, {2275, 1365}, {1365, 1365}},
                                 {{3640, 0}, {3640, 2730}, {2275, 1365}},
                                 {{3640, 2730}, {0, 2730}, {1365, 1365}, {2275, 1365}},
                                 {{0, 2730}, {0, 0}, {1365, 1365}}};
  const int n[4] = {4, 3, 4, 3};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s[i].kind, 0) << i;
    ASSERT_EQ(s[i].n, n[i]) << i;
    for (int k = 0; k < n[i]; ++k) {
      EXPECT_EQ(s[i].pt[k][0], want[i][k][0]) << i << "," << k;
      EXPECT_EQ(s[i].pt[k][1], want[i][k][1]) << i << "," << k;
      EXPECT_EQ(s[i].pt[k][2], 2700) << i << "," << k;
    }
  }
  // Each wall column: A x out[0], A x out[2], A x out[1] of its piece (trapezoids
  // (3640 + 910) / 2 x 1365, triangles 2730 x 1365 / 2), in each pass with its own live load.
  const char* files[3] = {"KW_KJCW", "KW_KJCWB", "KW_KJCWJ"};
  for (int pass = 0; pass < 3; ++pass) {
    std::vector<double> got[3];
    for (const kjcw_rec& r : columns(files[pass]))
      if (word(r, 4) != 0)
        for (int w = 0; w < 3; ++w) got[w].push_back(word(r, 4 + 4 * w));
    ASSERT_EQ(got[0].size(), 4u) << pass;
    for (auto& g : got) std::sort(g.begin(), g.end());
    const double areas[4] = {1.863225, 1.863225, 3.105375, 3.105375};
    const double out[3] = {1.0 + pass, 3.0, 0.5};
    for (int k = 0; k < 4; ++k)
      for (int w = 0; w < 3; ++w) EXPECT_NEAR(got[w][k], areas[k] * out[w], 2e-6) << pass << "," << w;
  }
  // The loaded members are marked with the side they are loaded from and the floor entry.
  int marked = 0;
  for (const elm_rec& e : recs<elm_rec>(records("WL_ELM")))
    for (int m = 0; m < e.N && m < ELM_MEMBERS; ++m) {
      const elm_atm& a = e.atm[m];
      if (a.P & ATM_FLOOR_FWD) marked += a.slist_fwd == 1;
      if (a.P & ATM_FLOOR_REV) marked += a.slist_rev == 1;
    }
  EXPECT_EQ(marked, 4);
  EXPECT_EQ(count_code(53), 0);
}

// A floor without a floor-list entry loads nothing and draws nothing, but its members are
// still marked as carrying a floor (entry 0).
TEST_F(FloorSplit, WallColumnsBeyondTheMemberLoadFilesStopTheFloorDivision) {
  // 20 x 20 spans, 4 storeys, a wall on every edge: more wall columns than the 3200 records
  // of the column member-load files.
  building b;
  b.above = 4;
  b.masters = true;
  b.xspans.assign(20, 910);
  b.yspans.assign(20, 910);
  for (int z = 1; z <= 4; ++z)
    for (int j = 0; j <= 20; ++j)
      for (int i = 0; i < 20; ++i) b.wall(kobu_test::x_edge(i, j, z)).wall(kobu_test::y_edge(j, i, z));
  b.floor(kobu_test::panel(0, 0, 1), kobu_test::panel(1, 1, 1), 1);
  plat_file_set_sync(false);  // what reaches the disk plays no part here
  make(b);
  const int run = plan_run();
  plat_file_set_sync(true);
  ASSERT_EQ(run, 0);
  wfc_project_set(1);
  const auto kicnt = wfc_read_all<kicnt_rec>(WF_KICNT);
  ASSERT_EQ(kicnt.size(), 1u);
  const int32_t columns = kicnt[0].count[KICNT_COLUMNS];
  EXPECT_GT(columns, 3200);
  const std::string line = "KICNT counts " + std::to_string(columns) + " / " +
                           std::to_string(kicnt[0].count[KICNT_GIRDERS]) + " beyond 3200 / 32000";
  EXPECT_NE(runlog().find(line), std::string::npos) << runlog();
  // The walls are divided; the floors are not, and nothing was distributed.
  const auto ccpm = wfc_read_all<ccpm_rec>(WF_CCPM);
  ASSERT_EQ(ccpm.size(), 1u);
  EXPECT_EQ(ccpm[0].done & (CCPM_WALLS | CCPM_FLOORS), CCPM_WALLS);
  for (int pass = 0; pass < 3; ++pass) {
    EXPECT_EQ(wfc_rcnt(floordiv_pass_files(pass).column), 0) << pass;
    EXPECT_EQ(wfc_rcnt(floordiv_pass_files(pass).girder), 0) << pass;
  }
}

TEST_F(FloorSplit, AFloorWithoutEntryOnlyMarksItsMembers) {
  building b = walled({3640}, {2730});
  b.members.back().entry = 0;
  make_with_floor(b);
  generate();
  EXPECT_TRUE(slc().empty());
  EXPECT_EQ(delivered("KW_KJCW", "KW_KJGW"), 0);
  int marked = 0;
  for (const elm_rec& e : recs<elm_rec>(records("WL_ELM")))
    for (int m = 0; m < e.N && m < ELM_MEMBERS; ++m) {
      const elm_atm& a = e.atm[m];
      if (a.P & (ATM_FLOOR_FWD | ATM_FLOOR_REV)) marked += a.slist_fwd == 0 && a.slist_rev == 0;
    }
  EXPECT_EQ(marked, 4);
  EXPECT_EQ(count_code(53), 0);
}

// Beams on the long sides (one-way floor spanning Y), walls on the short ones, and a 2 x 2
// walled floor: every load that reaches a member sums to the unit load times the loaded
// pieces' area, and that to the floor's area but for the whole-mm corners.
TEST_F(FloorSplit, TheLoadsOverAFloorAddUpToTheUnitLoadTimesItsArea) {
  struct row {
    bool beams;
    std::vector<int32_t> xs, ys;
  };
  for (const row& r : {row{true, {3640}, {2730}}, row{false, {1820, 2730}, {910, 2275}}}) {
    SCOPED_TRACE(r.beams ? "beams" : "walls");
    TearDown();
    SetUp();
    building b;
    slist_rec e = live_floor();
    if (r.beams) {
      b.above = 2;
      b.masters = true;
      b.xspans = r.xs;
      b.yspans = r.ys;
      for (int z = 1; z <= 2; ++z)
        b.beam(x_edge(0, 0, z)).beam(x_edge(0, 1, z)).wall(y_edge(0, 0, z)).wall(y_edge(1, 0, z));
      b.floor(panel(0, 0, 1), 1);
      glist_rec g{};
      g.kind = 1;
      g.width = 105;
      g.depth = 240;
      b.list(WF_GLIST, g);
      e.span_dir = 2;
    } else {
      b = walled(r.xs, r.ys);
    }
    make_with_floor(b, e);
    generate();
    double pieces = 0;
    for (const slc_rec& s : slc()) pieces += slc_area(s);
    double floor = 0;
    for (int32_t x : r.xs)
      for (int32_t y : r.ys) floor += x * 1e-3 * y * 1e-3;
    EXPECT_NEAR(pieces, floor, floor * 2e-4);
    const double got[3] = {delivered("KW_KJCW", "KW_KJGW"), delivered("KW_KJCWB", "KW_KJGWB"),
                           delivered("KW_KJCWJ", "KW_KJGWJ")};
    for (int pass = 0; pass < 3; ++pass)
      EXPECT_NEAR(got[pass], (1.0 + pass) * pieces, pieces * 1e-5) << pass;
    if (r.beams) {
      EXPECT_GT(word(girders("KW_KJGW").at(0), 8), 0);
    }
  }
}

TEST_F(FloorSplit, AnOutlineEdgeWithoutMembersStopsTheFloorWith3002And61) {
  building b;
  b.above = 2;
  b.masters = true;
  b.xspans = {1820};
  b.yspans = {1820};
  for (int z = 1; z <= 2; ++z) b.wall(x_edge(0, 0, z)).wall(y_edge(0, 0, z)).wall(y_edge(1, 0, z));
  b.floor(panel(0, 0, 1), 1);
  make_with_floor(b);
  generate();
  EXPECT_TRUE(slc().empty());
  EXPECT_EQ(delivered("KW_KJCW", "KW_KJGW"), 0);
  const std::vector<chkrsl_rec> c = checks();
  ASSERT_EQ(c.size(), 1u);  // pass 0 only
  EXPECT_EQ(c[0].code, 61);
  EXPECT_EQ(c[0].severity, 2);
  EXPECT_EQ(c[0].x, 1);
  EXPECT_EQ(c[0].y, 1);
  EXPECT_NE(project_file("JERR.DAT").find("3002"), std::string::npos) << project_file("JERR.DAT");
  EXPECT_NE(runlog().find(s("床分割エラー！部材の無い辺がある")), std::string::npos);
}

TEST_F(FloorSplit, ASlopedFloorHasItsPointsOnThePlaneThroughItsCorners) {
  make_with_floor(walled({3640}, {2730}));
  load();
  // The far side of level 1 raised by 910: the floor rises along X.
  for (int y : {1, 3}) g_model.pseg[g_model.at(3, y, 1).index].z += 910;
  save_cells();
  generate();
  const std::vector<slc_rec> s = slc();
  ASSERT_EQ(s.size(), 4u);
  for (const slc_rec& r : s)
    for (int k = 0; k < r.n; ++k) {
      const double z = 2700 + 910.0 * r.pt[k][0] / 3640;
      EXPECT_EQ(r.pt[k][2], static_cast<int32_t>(std::lround(z))) << r.pt[k][0] << "," << r.pt[k][1];
    }
}

// A dividing line across the middle (n = 1): a first and a last strip of 1820 x 2730, the
// line's beam resting on the long walls; the loads still add up to the whole floor.
TEST_F(FloorSplit, OneDividingLineGivesTheFirstAndLastStripOnly) {
  make_with_floor(walled({3640}, {2730}));
  load();
  dividing_line({1820, 0, 0, 1820, 2730, 0}, 1);
  save_cells();
  generate();
  const std::vector<slc_rec> s = slc();
  double pieces = 0;
  int virtual_side = 0;
  for (const slc_rec& r : s) {
    pieces += slc_area(r);
    bool left = true, right = true;  // each piece lies in one strip
    for (int k = 0; k < r.n; ++k) {
      left = left && r.pt[k][0] <= 1820;
      right = right && r.pt[k][0] >= 1820;
    }
    EXPECT_TRUE(left || right);
    virtual_side += r.kind && r.pt[0][0] == 1820 && r.pt[1][0] == 1820;
  }
  EXPECT_NEAR(pieces, 3.64 * 2.73, 1e-3);
  EXPECT_EQ(virtual_side, 2);  // the line is a side of both strips
  EXPECT_EQ(count_code(53), 0);
  EXPECT_NEAR(delivered("KW_KJCW", "KW_KJGW"), pieces, pieces * 1e-5);
  EXPECT_NE(runlog().find("WL_FSSB(2,2,1) START"), std::string::npos);
}

// A wall standing on a floor split by a line: its weight per m2 is taken over the whole
// floor, not over the last strip, and every strip carries it.
TEST_F(FloorSplit, TheWallsOnADividedFloorWeighOnItsWholeArea) {
  building b = walled({1820, 1820}, {2730});
  b.wall(y_edge(1, 0, 2));  // on the floor of level 1, no wall below
  make_with_floor(b);
  // The wall a partition wall: the first wall entry of the masters as kind 3, appended.
  wlist_rec w{};
  ASSERT_GE(wfc_read(WF_WLIST, 0, 1, &w, sizeof w), 0);
  w.kind = 3;
  w.layers = 2;
  w.layer_weight = 150;  // 0.3 kN/m2 of wall
  w.finish_count = 0;
  const int32_t entry = wfc_rcnt(WF_WLIST) + 1;
  ASSERT_GE(wfc_writ(WF_WLIST, entry - 1, 1, &w), 0);
  load();
  g_model.wseg[g_model.at(y_edge(1, 0, 2).x, y_edge(1, 0, 2).y, 2).index].slot[WS_WALL] = entry;
  ASSERT_GE(wfc_writ(WF_WSEG, 0, g_model.rcnt.wseg_count, g_model.wseg), 0);
  dividing_line({0, 1365, 0, 3640, 1365, 0}, 1);
  save_cells();
  generate();
  const std::vector<kw_mjs_rec> m = recs<kw_mjs_rec>(records("KW_MJS"));
  ASSERT_EQ(m.size(), 1u);
  ASSERT_GT(m[0].total, 0);
  EXPECT_NEAR(m[0].area, 3.64 * 2.73, 1e-5);
  EXPECT_NEAR(m[0].weight, m[0].total / (3.64 * 2.73), 1e-5);
  double pieces = 0;
  for (const slc_rec& r : slc()) pieces += slc_area(r);
  EXPECT_NEAR(pieces, 3.64 * 2.73, 3.64 * 2.73 * 5e-4);  // corners of half mm made whole
  EXPECT_NEAR(delivered("KW_KJCW", "KW_KJGW"), pieces * (1 + m[0].weight), pieces * 1e-5);
}

// A line that ends inside the floor finds no member: both strips are left unloaded, which is
// reported instead of losing their load silently.
TEST_F(FloorSplit, AStripWithoutEndMembersIsReported) {
  make_with_floor(walled({3640}, {2730}));
  load();
  dividing_line({1820, 0, 0, 1820, 1000, 0}, 0);
  save_cells();
  generate();
  EXPECT_TRUE(slc().empty());
  EXPECT_EQ(count_code(53), 1);
  EXPECT_NE(runlog().find("2 strip(s) without end members"), std::string::npos);
}

// ---- one piece by hand -----------------------------------------------------------------

class PieceLoad : public FloorSplit {
 protected:
  // A one-storey model with the floor list; the module work arrays set up.
  void prepare() {
    make_with_floor(walled({3640}, {2730}));
    load();
    ASSERT_EQ(CALINIT(ML_MODULE_B), 0);
    load_area_clear();
    load_area().region_n = 1;
    skn& r = load_area().region[0];
    r.c[0] = r.c[1] = 2;
    r.c[2] = 1;
    r.lst = 1;
  }
};

// A girder of 3.64 m under a strip 1.365 m wide of 1 kN/m2 (pass 0): w = 1.365 kN/m,
// reactions w L / 2, fixed-end moments w L^2 / 12, simple-span moment w L^2 / 8, deflection
// term 5 w L^4 / 384; the snow (0.5) and seismic (3) values in their own fields.
TEST_F(PieceLoad, AGirderUnderAUniformStripMatchesTheFixedEndFormulas) {
  prepare();
  load_area().region[0].side[0].piece[0].flags = ATM_GIRDER;
  floor_piece p;
  p.slist = 1;
  p.j[0] = 3640;
  p.n = 4;
  const int32_t poly[4][3] = {{0, 0, 0}, {3640, 0, 0}, {3640, 1365, 0}, {0, 1365, 0}};
  std::memcpy(p.pts, poly, sizeof poly);
  plan().floor_pass = 0;
  kjgw_rec g{};
  EXPECT_EQ(girder_area_load(p, &g, nullptr), 0);
  const double w = 1.365, L = 3.64;
  const double R = w * L / 2, M = w * L * L / 12, M0 = w * L * L / 8, D = 5 * w * L * L * L * L / 384;
  const double tol = 1e-5;
  EXPECT_NEAR(word(g, 8), R, tol);
  EXPECT_NEAR(word(g, 12), R, tol);
  EXPECT_NEAR(word(g, 16), 3 * R, tol);
  EXPECT_NEAR(word(g, 20), 3 * R, tol);
  EXPECT_NEAR(word(g, 24), 0.5 * R, tol);
  EXPECT_NEAR(word(g, 28), 0.5 * R, tol);
  EXPECT_NEAR(word(g, 96), -M, tol);
  EXPECT_NEAR(word(g, 100), M, tol);
  EXPECT_NEAR(word(g, 144), -R, tol);
  EXPECT_NEAR(word(g, 148), R, tol);
  EXPECT_NEAR(word(g, 188), M0, tol);
  EXPECT_NEAR(word(g, 212), D, tol);
  EXPECT_NEAR(word(g, 112), -0.5 * M, tol);
  EXPECT_NEAR(word(g, 160), -0.5 * R, tol);
  EXPECT_NEAR(word(g, 196), 0.5 * M0, tol);
  EXPECT_EQ(word(g, 32), 0);  // floors never reach the roof fields
  EXPECT_EQ(word(g, 48), 0);  // nor the cantilever ones
  // The same strip in pass 1 and 2: the live load at 52 and at 60.
  for (int pass : {1, 2}) {
    plan().floor_pass = static_cast<int16_t>(pass);
    kjgw_rec h{};
    girder_area_load(p, &h, nullptr);
    EXPECT_NEAR(word(h, 8), (1 + pass) * R, tol) << pass;
    EXPECT_NEAR(word(h, 16), 3 * R, tol) << pass;
  }
  // Without a floor entry nothing is added.
  p.slist = 0;
  kjgw_rec none{};
  girder_area_load(p, &none, nullptr);
  for (int off = 0; off < 248; off += 4) EXPECT_EQ(word(none, off), 0) << off;
}

// A point load at a = L / 2 takes the far-end branch of the mid-span moment.
TEST(PlanPointFormula, TheMidSpanMomentOfAPointLoad) {
  beam_case_rec in{};
  in.load_p = 10;
  in.span_len = 4;
  beam_end_rec r{};
  for (double a : {1.0, 2.0, 3.0}) {
    in.load_start = a;
    beam_pt_formula(in, r);
    const double b = 4 - a, m = a < 2 ? a : b;
    EXPECT_DOUBLE_EQ(r.m_mid, a < 2 ? 10 * a / 2 : 10 * b / 2) << a;
    EXPECT_DOUBLE_EQ(r.m_far, 10 * a * a * b / 16) << a;
    EXPECT_DOUBLE_EQ(r.m_start, -10 * a * b * b / 16) << a;
    EXPECT_DOUBLE_EQ(r.defl_num, 10 * m * (3 * 16 - 4 * m * m) / 48) << a;
  }
}

using kobu_test::done_bits;
using kobu_test::folder_files;
using kobu_test::folder_put;

// The generation ended at each of its writes in turn (half of the write's bytes written):
// a completion bit on disk means every file its step writes is whole; and a run that meets
// a full disk stops, names the file and the cause and leaves the bits clear.
TEST_F(FloorSplit, EndedAtAnyWriteTheBitsOnDiskClaimOnlyWholeFiles) {
  make_with_floor(walled({3640, 2730}, {2730}));
  wfc_closeall();
  plat_file_set_sync(false);
  const std::string host = root.host("C:\\DATA\\zd001");
  const auto before = folder_files(host);
  plat_fault_clear();
  generate();
  const int64_t writes = plat_fault_counters().writes, bytes = plat_fault_counters().bytes_written;
  wfc_closeall();
  const auto after = folder_files(host);
  ASSERT_EQ(done_bits(after) & (CCPM_WALLS | CCPM_FLOORS), CCPM_WALLS | CCPM_FLOORS) << runlog();
  ASSERT_GT(writes, 10);
  // Every write up to 60 of them, else 60 spread over the run with the last few.
  const int64_t stride = std::max<int64_t>(1, writes / 60);
  int cut = 0, with_bits = 0;
  for (int64_t at = 1; at <= writes; at = (at + stride > writes - 3 && at < writes - 3) ? writes - 3 : at + stride) {
    folder_put(host, before);
    wfc_project_set(1);
    pid_t pid = fork();
    if (pid == 0) {
      plat_fault f;
      f.kind = PLAT_FAULT_EXIT;
      f.at = at;
      plat_fault_set(f);
      plan_reset();
      plan_run();
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    cut += WIFEXITED(status) && WEXITSTATUS(status) == 86;
    const auto now = folder_files(host);
    const int32_t bits = done_bits(now);
    SCOPED_TRACE("ended at write " + std::to_string(at));
    if (bits & CCPM_FLOORS) {
      ++with_bits;
      // The claim holds CCPM's bytes, which may differ as CCPM may: its other lines must not.
      const auto without_bits = [](const std::string& t) {
        std::string out;
        for (size_t at = 0; at < t.size();) {
          const size_t end = std::min(t.find('\n', at), t.size());
          const std::string line = t.substr(at, end - at);
          if (line.find(" CCPM.DAT ") == std::string::npos) out += line + "\n";
          at = end + 1;
        }
        return out;
      };
      for (const auto& [n, c] : after) {
        if (n == "CCPM.DAT" || plat_file_is_temp(n)) continue;
        if (n == "CLAIM.TXT") {
          EXPECT_TRUE(now.count(n) && without_bits(now.at(n)) == without_bits(c)) << n;
          continue;
        }
        EXPECT_TRUE(now.count(n) && now.at(n) == c) << n;
      }
    }
    // The walls bit claims the wall division's files: its counts and the whole element table.
    if (bits & CCPM_WALLS) {
      EXPECT_TRUE(now.count("KICNT.DAT") && now.at("KICNT.DAT") == after.at("KICNT.DAT"));
      EXPECT_TRUE(now.count("WL_ELM.DAT") && now.at("WL_ELM.DAT").size() == after.at("WL_ELM.DAT").size());
    }
  }
  EXPECT_GT(cut, 0);
  RecordProperty("ended_with_bits", with_bits);

  // A full disk early in the run (in the wall division), in its middle and late (in the floor
  // division): the run stops with 1 and names the file and the cause; the bits of the step it
  // stopped in stay clear, and the walls bit stands only with the wall division's files whole.
  int walls_kept = 0;
  for (const int64_t at : {bytes / 4, bytes / 2, bytes * 3 / 4}) {
    SCOPED_TRACE("full disk at byte " + std::to_string(at) + " of " + std::to_string(bytes));
    folder_put(host, before);
    wfc_project_set(1);
    plan_reset();
    plat_fault f;
    f.kind = PLAT_FAULT_NOSPACE;
    f.at = at;
    plat_fault_set(f);
    EXPECT_EQ(plan_run(), 1);
    plat_fault_clear();
    // The run log lies on the full disk too: the fault the run stopped at says why.
    EXPECT_NE(std::string(wfc_fault()).find(".DAT: No space left on device"), std::string::npos) << wfc_fault();
    const auto now = folder_files(host);
    const int32_t bits = done_bits(now);
    EXPECT_EQ(bits & CCPM_FLOORS, 0);
    if (bits & CCPM_WALLS) {
      ++walls_kept;
      EXPECT_TRUE(now.count("KICNT.DAT") && now.at("KICNT.DAT") == after.at("KICNT.DAT"));
      EXPECT_TRUE(now.count("WL_ELM.DAT") && now.at("WL_ELM.DAT").size() == after.at("WL_ELM.DAT").size());
    }
    if (at == bytes / 4) {
      EXPECT_EQ(bits, 0);
    }
  }
  EXPECT_GT(walls_kept, 0);
  plat_file_set_sync(true);
}

TEST_F(PieceLoad, ASeventeenthFloorEntryEvictsTheLeastUsedCacheSlot) {
  prepare();
  std::vector<slist_rec> list(17);
  for (int i = 0; i < 17; ++i) list[i].thick = static_cast<int16_t>(100 + i);
  ASSERT_GE(wfc_writ(WF_SLIST, 0, 17, list.data()), 0);
  memload_reset();
  slist_rec out{};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(plan_slist_get(i, out), 0) << i;
    EXPECT_EQ(out.thick, 100 + i);
  }
  // Every entry used twice but 5 and 9 (once each): 5 is the least used, first of equals.
  for (int i = 0; i < 16; ++i)
    if (i != 5 && i != 9) {
      EXPECT_EQ(plan_slist_get(i, out), 1) << i;
    }
  EXPECT_EQ(plan_slist_get(16, out), 0);
  EXPECT_EQ(out.thick, 116);
  EXPECT_EQ(plan_slist_get(9, out), 1);   // still cached
  EXPECT_EQ(plan_slist_get(16, out), 1);  // now cached
  EXPECT_EQ(plan_slist_get(5, out), 0);   // evicted, read again
  EXPECT_EQ(out.thick, 105);
  // All used twice now: 5 took slot 0, the first of equals; a negative entry reads entry 0.
  EXPECT_EQ(plan_slist_get(-3, out), 0);
  EXPECT_EQ(out.thick, 100);
}

}  // namespace
