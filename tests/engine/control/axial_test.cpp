// The axial transfer: transfer primitives against hand calculations, walls on beams, beam
// ends, the junction solver, walls standing on floors, mat pressures, foundation-list loads,
// and the equilibrium of whole buildings.
#include <cmath>
#include <random>
#include <tuple>

#include "engine/control/axial.h"
#include "common/memload/kj.h"
#include "common/recfile/memtrace.h"
#include "tests/engine/control/axial_building.h"
#include "tests/engine/control/engine_test.h"

namespace {

class Axial : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    axial_reset();
    axial_set_files(0);
  }
  void TearDown() override {
    axial_reset();
    EngineTest::TearDown();
  }
  AxialBuilding a;
  void go() {
    a.save();
    load(a.b);
    ASSERT_EQ(stor_load(0), 0) << runlog();
    ASSERT_EQ(elms_load(), 0) << runlog();
  }
  kw_kjc_rec column(int32_t rec) {
    kw_kjc_rec r{};
    EXPECT_EQ(kjc_read(rec, r), 0);
    return r;
  }
  kw_kjg_rec girder(int32_t rec) {
    kw_kjg_rec r{};
    EXPECT_EQ(kjg_read(rec, r), 0);
    return r;
  }
  // Whether error code was registered (CERR.DAT holds one line per error).
  bool has_error(int code) {
    return ("\n" + cerr()).find("\n" + std::to_string(code) + " ") != std::string::npos;
  }
};

TEST(AxialPrimitives, GirderPointAddSplitsByLeverAndSendsAPointAtTheFarEndWhole) {
  axial_reset();
  kw_kjg_rec& G = axial().g;
  gset(G, 88, 10.0f);   // component 0 at end 0
  gset(G, 92, 4.0f);    // and at end 1
  gset(G, 416, 2.0f);   // own weight at end 0
  // At a = L every value goes to end 1.
  kw_kjg_rec R{};
  girder_point_add(0, 3000, 3000, R);
  EXPECT_NEAR(gf(R, 88), 0.0, 1e-6);
  EXPECT_NEAR(gf(R, 92), 10.0, 1e-5);
  EXPECT_NEAR(gf(R, 420), 2.0, 1e-6);
  // At a = L/4 three quarters stay at end 0; side 2 sends both ends of the sender.
  kw_kjg_rec S{};
  girder_point_add(2, 4000, 1000, S);
  EXPECT_NEAR(gf(S, 88), 0.75 * (10 + 4), 1e-5);
  EXPECT_NEAR(gf(S, 92), 0.25 * (10 + 4), 1e-5);
  // A span without length receives nothing.
  kw_kjg_rec Z{};
  girder_point_add(2, 0, 0, Z);
  EXPECT_EQ(gf(Z, 88), 0.0f);
}

TEST(AxialPrimitives, ColumnEndAddDividesAndCopiesTheCutLengthOnlyWithoutDivisor) {
  kw_kjg_rec G{};
  gset(G, 88, 9.0f);     // long-term
  gset(G, 104, 6.0f);    // seismic
  gset(G, 348, 3.0f);    // component 11: into five fields
  gset(G, 356, 0.25f);   // cut length at end 0
  kw_kjc_rec Q{};
  column_end_add(0, 3, Q, G);
  EXPECT_FLOAT_EQ(cf(Q, 64), 3.0f + 1.0f);
  EXPECT_FLOAT_EQ(cf(Q, 72), 2.0f + 1.0f);
  EXPECT_FLOAT_EQ(cf(Q, 60), 1.0f);
  EXPECT_FLOAT_EQ(cf(Q, 56), 1.0f);
  EXPECT_EQ(cf(Q, KJC_EXT_RIGHT), 0.0f);
  kw_kjc_rec P{};
  column_end_add(0, 0, P, G);
  EXPECT_FLOAT_EQ(cf(P, 64), 12.0f);
  EXPECT_FLOAT_EQ(cf(P, KJC_EXT_RIGHT), 0.25f);
  // A column of no length takes no share (no division by zero).
  kw_kjc_rec N{};
  column_end_share(0, 0, N, G, 0.0, 1000.0);
  EXPECT_EQ(cf(N, 64), 0.0f);
}

TEST(AxialPrimitives, InverseEqualsAnIndependentInverseAndSizeLimitsRegister9103) {
  // A diagonally dominant random matrix: nk_inv times the matrix is the identity, and its
  // columns solve A x = e_i by plain elimination.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  const int n = 7;
  std::vector<double> A(n * n), inv;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) A[r * n + c] = d(rng) + (r == c ? 8.0 : 0.0);
  inv = A;
  ASSERT_EQ(nk_inv(inv.data(), n, n), 0);
  for (int col = 0; col < n; ++col) {
    // Independent: Gaussian elimination with partial pivoting on [A | e_col].
    std::vector<double> M(A), b(n, 0.0);
    b[col] = 1.0;
    for (int k = 0; k < n; ++k) {
      int p = k;
      for (int i = k + 1; i < n; ++i)
        if (std::fabs(M[i * n + k]) > std::fabs(M[p * n + k])) p = i;
      for (int c = 0; c < n; ++c) std::swap(M[k * n + c], M[p * n + c]);
      std::swap(b[k], b[p]);
      for (int i = k + 1; i < n; ++i) {
        const double f = M[i * n + k] / M[k * n + k];
        for (int c = k; c < n; ++c) M[i * n + c] -= f * M[k * n + c];
        b[i] -= f * b[k];
      }
    }
    std::vector<double> x(n);
    for (int i = n - 1; i >= 0; --i) {
      double s = b[i];
      for (int c = i + 1; c < n; ++c) s -= M[i * n + c] * x[c];
      x[i] = s / M[i * n + i];
    }
    for (int r = 0; r < n; ++r) EXPECT_NEAR(inv[r * n + col], x[r], 1e-12) << r << "," << col;
  }
  std::vector<double> sing = {1, 2, 2, 4};
  EXPECT_EQ(nk_inv(sing.data(), 2, 2), -1);
}

TEST_F(Axial, ASingleNodeNetworkFailsTheInversionWithBothErrors) {
  kw_mtd_rec node[1]{};
  node[0].v[0] = 5.0f;
  EXPECT_EQ(junction_solve(node, nullptr, 1, 0, 17), 1);
  EXPECT_TRUE(has_error(9103));
  EXPECT_TRUE(has_error(9101));
  EXPECT_NE(runlog().find("ZBS OVER\r\n"), std::string::npos);
  EXPECT_NE(runlog().find("nk_inv error\r\n"), std::string::npos);
}

TEST_F(Axial, SpansOfTwoAndSixMetresShareAJunctionLoadThreeToOne) {
  kw_mtd_rec node[3]{};
  for (int c = 0; c < 17; ++c) node[0].v[c] = 8.0f + c;
  node[1].supported = node[2].supported = 1;
  const zbs_span span[2] = {{0, 1, 2000, 0}, {0, 2, 6000, 1}};
  ASSERT_EQ(junction_solve(node, span, 3, 2, 17), 0);
  for (int c = 0; c < 17; ++c) {
    const double p = 8.0 + c;
    EXPECT_NEAR(node[1].v[c] / p, 0.75, 0.00075);
    EXPECT_NEAR(node[2].v[c] / p, 0.25, 0.00025);
    EXPECT_NEAR(node[1].v[c] + node[2].v[c], p, 1e-4 * p);  // reactions add up to the load
    EXPECT_EQ(node[0].v[c], 0.0f);
  }
}

TEST_F(Axial, ColumnRunShareGivesARunOf910910And455ByLength) {
  a.b.sx = 1, a.b.sy = 1, a.b.nz = 2;
  a.b.lay();
  elm_rec& e = a.edge(2, 1, 0);
  const int c0 = a.column(e, 0, 910, 0), c1 = a.column(e, 910, 910, 0), c2 = a.column(e, 1820, 455, 0);
  const int c3 = a.column(e, 2275, 0, 0);  // a wall part without length takes nothing
  go();
  kw_kjg_rec G{};
  gset(G, 92, 10.0f);   // end 1 values (long-term)
  gset(G, 124, 5.0f);   // snow
  // From the 455 mm column both ways, with the values of end 1.
  ASSERT_EQ(column_run_share(2, 1, 0, 2, G, 1, 0, true), 0);
  EXPECT_NEAR(cf(column(c0), 64), 4.0, 1e-5);
  EXPECT_NEAR(cf(column(c1), 64), 4.0, 1e-5);
  EXPECT_NEAR(cf(column(c2), 64), 2.0, 1e-5);
  EXPECT_NEAR(cf(column(c2), 76), 1.0, 1e-5);
  EXPECT_EQ(cf(column(c3), 64), 0.0f);
}

TEST_F(Axial, ElementAnglesFromTheNodesAndTheStoredAngleAtTheLatticeEdge) {
  for (double deg : {0.0, 30.0, -90.0}) {
    axial_reset();
    a = AxialBuilding{};
    a.b.sx = 1, a.b.sy = 1, a.b.nz = 2, a.b.angle_deg = deg;
    a.b.lay();
    a.b.element(0, 1, 0).R = 4500;
    go();
    EXPECT_NEAR(elm_angle(2, 1, 0), deg, 1e-3) << deg;
    EXPECT_NEAR(elm_angle(1, 2, 0), deg + 90.0, 1e-3) << deg;
    EXPECT_DOUBLE_EQ(elm_angle(0, 1, 0), 45.0);
    calc_start_reset();
    elms_free();
  }
}

TEST_F(Axial, SpanEndsWalkOverBeamsHiddenCellsAndIntoTheNeighbours) {
  // X line y = 1 of four spans: (2) column | beam, (4) hidden, (6) beam | waist wall | beam,
  // (8) beam.
  a.b.sx = 4, a.b.sy = 1, a.b.nz = 2;
  a.b.lay();
  elm_rec& e2 = a.edge(2, 1, 0);
  a.column(e2, 0, 1000, 0);
  a.girder(e2, 1000, 2000, 0, 0);
  a.b.cell(4, 1, 0).flags |= CELL_HIDDEN;
  elm_rec& e6 = a.edge(6, 1, 0);
  a.girder(e6, 0, 1000, 0, 0);
  e6.atm[e6.N++].P = ATM_WAIST_WALL;
  a.girder(e6, 2000, 1000, 0, 0);
  a.girder(a.edge(8, 1, 0), 0, 3000, 0, 0);
  go();
  int16_t ends[8];
  // From the last beam of (6): the waist wall ends the search inside, the walk goes on left
  // past the hidden cell to the column of (2); on the right only beams.
  EXPECT_EQ(beam_span_ends(6, 1, 0, 2, ends), 1);
  EXPECT_EQ(std::vector<int16_t>(ends, ends + 4), (std::vector<int16_t>{2, 1, 0, 0}));
  EXPECT_EQ(std::vector<int16_t>(ends + 4, ends + 8), (std::vector<int16_t>{8, 1, 0, 0}));
  // From the beam of (8): the waist wall of (6) ends the left walk; no column either side.
  EXPECT_EQ(beam_span_ends(8, 1, 0, 0, ends), 0);
  EXPECT_EQ(std::vector<int16_t>(ends, ends + 4), (std::vector<int16_t>{6, 1, 0, 2}));
  EXPECT_EQ(std::vector<int16_t>(ends + 4, ends + 8), (std::vector<int16_t>{8, 1, 0, 0}));
}

// An X line of two spans on level 0: col | girder | col on the first edge, columns on the
// second; level 1 carries columns over the girder at the given offsets.
class WallOnBeam : public Axial {
 protected:
  int g = 0;
  std::vector<int> upper;
  void build(const std::vector<std::pair<int32_t, float>>& cols) {
    a.b.sx = 2, a.b.sy = 1, a.b.nz = 2;
    a.b.lay();
    elm_rec& e = a.edge(2, 1, 0);
    a.column(e, 0, 500, 0);
    g = a.girder(e, 500, 2000, 0, 0);
    gset(a.kjg[static_cast<size_t>(g)], KJG_DEPTH, 0.3f);
    a.column(e, 2500, 500, 0);
    elm_rec& u = a.edge(2, 1, 1);
    for (auto [at, len] : cols) upper.push_back(a.column(u, at, len, 10.0f));
    go();
  }
};

TEST_F(WallOnBeam, RatiosOfTheColumnsAboveFollowTheirOverlapWithTheLoadedPart) {
  // Loaded part 500-2500. Columns: 0-700 (ratio 200/700 at 600), 700-1200 (whole, at 950),
  // 2300-3000 (200/700 at 2400).
  build({{0, 700}, {700, 500}, {2300, 700}});
  ASSERT_EQ(wall_on_beam(2, 1, 0, 1), 1);
  const kw_kjg_rec G = girder(g);
  const double loads[3][2] = {{10.0 * 200 / 700, 0.1}, {10.0, 0.45}, {10.0 * 200 / 700, 1.9}};
  double end0 = 0, end1 = 0;
  for (auto& l : loads) end0 += l[0] * (2.0 - l[1]) / 2.0, end1 += l[0] * l[1] / 2.0;
  EXPECT_NEAR(gf(G, 88), end0, 1e-4);
  EXPECT_NEAR(gf(G, 92), end1, 1e-4);
  EXPECT_EQ(kjg_state(G) & 6, 6);
  // Already placed: the second call places nothing.
  EXPECT_EQ(wall_on_beam(2, 1, 0, 1), 0);
  EXPECT_NEAR(gf(girder(g), 88), end0, 1e-4);
}

TEST_F(WallOnBeam, AColumnCoveringExactlyTheLoadedPartStandsAtItsMiddle) {
  build({{500, 2000}});
  ASSERT_EQ(wall_on_beam(2, 1, 0, 1), 1);
  const kw_kjg_rec G = girder(g);
  EXPECT_NEAR(gf(G, 88), 5.0, 1e-5);
  EXPECT_NEAR(gf(G, 92), 5.0, 1e-5);
  EXPECT_NEAR(gf(G, 252), 10.0 * 2.0 / 4, 1e-4);  // P L / 4 at mid-span
}

TEST_F(Axial, ABeamEndWithoutLinkRegisters9001AndNamesTheCell) {
  a.b.sx = 1, a.b.sy = 1, a.b.nz = 2;
  a.b.lay();
  elm_rec& e = a.edge(2, 1, 0);
  const int g = a.girder(e, 0, 3000, 4.0f, 0.0f);
  go();
  EXPECT_EQ(beam_end_to_link(0, 2, 1, 0, 0), 0);
  EXPECT_TRUE(has_error(9001));
  EXPECT_NE(runlog().find("LEFT DAME (2,1,0)\r\n"), std::string::npos);
  beam_end_to_girder(1, 2, 1, 0, 0);
  EXPECT_EQ(kjg_state(girder(g)) & KJG_SENT_BEAM0, 0);  // the end keeps its values
}

// A girder on X edge (4, 3) whose end 0 meets, at node (3, 3), the Y walls (3, 4) and
// (3, 2) (perpendicular) and, when collinear, the X wall (2, 3); all support links.
class BeamEnd : public Axial {
 protected:
  int g = 0;
  std::vector<int> perp, line;
  void build(bool collinear) {
    a.b.sx = 3, a.b.sy = 3, a.b.nz = 2;
    a.b.lay();
    elm_rec& e = a.edge(4, 3, 0);
    g = a.girder(e, 0, 3000, 6.0f, 0.0f);
    e.link[0] = {3, 4}, e.link[1] = {3, 2};
    e.link_mask = e.support_mask = 0x0004 | 0x0002;
    e.joint_mask = 0x0002;  // (3, 2) meets the node with its last member
    if (collinear) {
      e.link[2] = {2, 3};
      e.link_mask |= 0x0001, e.support_mask |= 0x0001, e.joint_mask |= 0x0001;
      line.push_back(a.column(a.edge(2, 3, 0), 0, 3000, 0));
    }
    perp.push_back(a.column(a.edge(3, 4, 0), 0, 3000, 0));
    perp.push_back(a.column(a.edge(3, 2, 0), 0, 3000, 0));
    go();
  }
  double on(const std::vector<int>& cols) {
    double s = 0;
    for (int c : cols) s += cf(column(c), 64);
    return s;
  }
};

TEST_F(BeamEnd, TwoPerpendicularSupportWallsShareTheEndAndACollinearOneTakesAll) {
  build(false);
  ASSERT_EQ(beam_send_to_walls(4, 3, 0, 0), 0);
  EXPECT_NEAR(on(perp), 6.0, 1e-5);
  EXPECT_NEAR(cf(column(perp[0]), 64), cf(column(perp[1]), 64), 1e-5);
  EXPECT_EQ(kjg_state(girder(g)) & KJG_SENT_WALL0, KJG_SENT_WALL0);
}

TEST_F(BeamEnd, ACollinearSupportWallTakesTheWholeEnd) {
  build(true);
  ASSERT_EQ(beam_send_to_walls(4, 3, 0, 0), 0);
  EXPECT_NEAR(on(line), 6.0, 1e-5);
  EXPECT_EQ(on(perp), 0.0);
}

// X line of two girders meeting at node (3, 1) without a wall column; both far ends stand on
// Y walls whose member 0 / last member is a wall column at the node.
class Junction : public Axial {
 protected:
  int ga = 0, gb = 0;
  void build(int32_t la, int32_t lb) {
    a.b.sx = 2, a.b.sy = 1, a.b.nz = 2;
    a.b.lay();
    ga = a.girder(a.edge(2, 1, 0), 0, static_cast<float>(la), 0.0f, 6.0f);
    gb = a.girder(a.edge(4, 1, 0), 0, static_cast<float>(lb), 2.0f, 0.0f);
    a.b.gl[static_cast<size_t>(ga)].L[0] = la;
    a.b.gl[static_cast<size_t>(gb)].L[0] = lb;
    ca = a.column(a.edge(1, 2, 0), 0, 3000, 0);
    cb = a.column(a.edge(5, 2, 0), 0, 3000, 0);
    // The far ends rest on those walls through support links.
    elm_rec& ea = a.b.element(2, 1, 0);
    ea.link[0] = {1, 2};
    ea.link_mask = ea.support_mask = 0x0004;
    elm_rec& eb = a.b.element(4, 1, 0);
    eb.link[7] = {5, 2};
    eb.link_mask = eb.support_mask = 0x0008;
    go();
  }
  int ca = 0, cb = 0;
};

TEST_F(Junction, ABeamOnlyNodeSendsItsLoadToTheSupportedEndsByStiffness) {
  build(2000, 6000);
  ASSERT_EQ(junction_pass(0, 0), 0);
  const kw_kjg_rec A = girder(ga), B = girder(gb);
  const double p = 6.0 + 2.0;
  EXPECT_NEAR(gf(A, 88) / p, 0.75, 0.00075);
  EXPECT_NEAR(gf(B, 92) / p, 0.25, 0.00025);
  EXPECT_EQ(gf(A, 92), 0.0f);
  EXPECT_EQ(gf(B, 88), 0.0f);
  EXPECT_EQ(kjg_junction(A, 1), 1);
  EXPECT_EQ(kjg_junction(B, 0), 1);
  EXPECT_EQ(axial().junctions, 3);  // the junction and its two end nodes
}

// The blocks a junction network and a cantilever tip take from the seam, in order, and the
// run-log line of each when it cannot be had.
const char* const kSolverBlocks[] = {"mtd iimalloc error", "zbs iimalloc error", "ff malloc rorore",
                                     "fa malloc eroror", "fb malloc roror", "a malloc reoror"};

TEST_F(Junction, EachBlockThatCannotBeHadRegisters9000AndMovesNoLoad) {
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(kSolverBlocks[k]);
    reset();  // frees the model and tables the previous build loaded
    axial_reset();
    cerr_clear();
    comp_log(nullptr);
    build(2000, 6000);
    seam_alloc_bind(failing_alloc);
    g_fail_at = k;
    const int r = junction_pass(0, 0);
    seam_alloc_bind(nullptr);
    EXPECT_EQ(g_fail_at, -1);  // the k-th block was asked for
    EXPECT_EQ(r, k < 2 ? -1 : 0);  // the network's own buffers end the pass
    EXPECT_TRUE(has_error(9000));
    EXPECT_NE(runlog().find(std::string(kSolverBlocks[k]) + "\r\n"), std::string::npos) << runlog();
    EXPECT_EQ(gf(girder(ga), 88), 0.0f);
    EXPECT_EQ(gf(girder(gb), 92), 0.0f);
  }
  // With memory the same building is solved.
  reset();  // frees the model and tables the previous build loaded
  axial_reset();
  build(2000, 6000);
  ASSERT_EQ(junction_pass(0, 0), 0);
  EXPECT_NEAR(gf(girder(ga), 88), 6.0, 0.006);
}

TEST_F(Junction, TheWholeTransferBringsTheJunctionLoadToTheWallsAtTheFarEnds) {
  build(2000, 6000);
  axial_transfer(0);
  EXPECT_NEAR(cf(column(ca), 64), 6.0, 0.006);
  EXPECT_NEAR(cf(column(cb), 64), 2.0, 0.002);
  EXPECT_NEAR(cf(column(ca), 64) + cf(column(cb), 64), 8.0, 1e-4);
  EXPECT_FALSE(has_error(9001)) << runlog();
}

// A cantilever on X edge (4, 3) whose tip, node (3, 3), rests on the Y girders (3, 4) and
// (3, 2): two girders, or one girder running through the tip.
class Tip : public Axial {
 protected:
  int cant = 0, up = 0, down = 0;
  void build(bool through) {
    a.b.sx = 3, a.b.sy = 3, a.b.nz = 2;
    a.b.lay();
    elm_rec& e = a.edge(4, 3, 0);
    cant = a.girder(e, 0, 3000, 8.0f, 0.0f, ATM_GIRDER | ATM_CANT_START | ATM_BEAM_FIRST);
    e.link[1] = {3, 2};
    e.link_mask = 0x0002;
    e.joint_mask = 0x0002;
    up = a.girder(a.edge(3, 4, 0), 0, 3000, 0, 0);
    elm_rec& d = a.edge(3, 2, 0);
    if (through) {
      d.atm[d.N++] = a.b.element(3, 4, 0).atm[0];
      d.atm[0].GL_MP = 0;
      down = up;
    } else {
      down = a.girder(d, 0, 3000, 0, 0);
    }
    go();
  }
  double ends(int g) { return gf(girder(g), 88) + gf(girder(g), 92); }
};

TEST_F(Tip, ATipOnTwoGirdersIsSolvedAndEachTakesItsShare) {
  build(false);
  ASSERT_EQ(cantilever_pass(0, 0), 0);
  EXPECT_NEAR(ends(up), 4.0, 1e-4);
  EXPECT_NEAR(ends(down), 4.0, 1e-4);
  EXPECT_NEAR(gf(girder(up), 92), 4.0, 1e-4);    // reached at its member 0: end code 1
  EXPECT_NEAR(gf(girder(down), 88), 4.0, 1e-4);  // reached at its last member
  EXPECT_EQ(kjg_state(girder(cant)) & KJG_CANT_DONE, KJG_CANT_DONE);
}

TEST_F(Tip, ATipWhoseSolverCannotHaveItsMemoryRegisters9000AndMovesNoLoad) {
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(kSolverBlocks[k]);
    reset();  // frees the model and tables the previous build loaded
    axial_reset();
    cerr_clear();
    comp_log(nullptr);
    build(false);
    seam_alloc_bind(failing_alloc);
    g_fail_at = k;
    const int r = cantilever_tip_solve(4, 3, 0, 0);
    seam_alloc_bind(nullptr);
    EXPECT_EQ(g_fail_at, -1);
    EXPECT_EQ(r, -1);
    EXPECT_TRUE(has_error(9000));
    EXPECT_NE(runlog().find(std::string(kSolverBlocks[k]) + "\r\n"), std::string::npos) << runlog();
    EXPECT_EQ(ends(up), 0.0);
    EXPECT_EQ(ends(down), 0.0);
  }
}

TEST_F(Tip, ATipOnOneGirderRunningThroughGoesToItsLinkAndIsMarkedDone) {
  build(true);
  ASSERT_EQ(cantilever_pass(0, 0), 0);
  EXPECT_NEAR(ends(up), 8.0, 1e-4);
  EXPECT_EQ(kjg_state(girder(cant)) & KJG_CANT_DONE, KJG_CANT_DONE);
  // A later send finds the end already finished.
  beam_send_to_walls(4, 3, 0, 0);
  EXPECT_NEAR(ends(up), 8.0, 1e-4);
}

TEST_F(Axial, AGirderRunningStraightThroughANodeMakesNoJunction) {
  a.b.sx = 2, a.b.sy = 1, a.b.nz = 2;
  a.b.lay();
  const int g = a.girder(a.edge(2, 1, 0), 0, 3000, 0, 1.0f);
  elm_rec& e = a.edge(4, 1, 0);
  elm_atm& m = e.atm[e.N++];
  m = a.b.element(2, 1, 0).atm[0];  // the same load record continues
  go();
  EXPECT_EQ(junction_node_init(3, 1, 0), 0);
  (void)g;
}

TEST_F(Axial, The64thNodeOfANetworkRegisters9103AndStopsIt) {
  // 70 girders in a row, no wall columns: every node is a beam-only junction.
  a.b.sx = 70, a.b.sy = 1, a.b.nz = 2;
  a.b.lay();
  for (int i = 0; i < 70; ++i) a.girder(a.edge(2 + 2 * i, 1, 0), 0, 3000, 1.0f, 1.0f);
  go();
  EXPECT_EQ(junction_pass(0, 0), 0);
  EXPECT_TRUE(has_error(9103));
}

TEST(AxialSjw, SpreadingByKindAndTheZeroLengthAndZeroDistanceCases) {
  struct row {
    int16_t kind;
    float len[4], dist[4];
    int lists;
    float share0[4];  // shares of load 0 (load 0 = 12)
  };
  const row rows[] = {
      {SJW_ON_SMALL_BEAM, {3, 3, 3, 3}, {1, 2, 1, 1}, 0x1, {12, 0, 0, 0}},
      {1, {3, 3, 4, 2}, {1, 1, 1, 3}, 0xC, {0, 0, 9, 3}},
      {2, {3, 1.5f, 4, 2}, {2, 1, 1, 3}, 0x3, {4, 8, 0, 0}},
      {0, {3, 3, 4, 2}, {1, 2, 1, 3}, 0xF, {4, 2, 4.5f, 1.5f}},
      {0, {3, 3, 4, 2}, {0, 0, 1, 3}, 0xF, {3, 3, 4.5f, 1.5f}},  // both distances 0: halves
      {1, {3, 3, 0, 2}, {1, 1, 1, 3}, 0x8, {0, 0, 9, 3}},        // side 2 without length
      {5, {3, 3, 3, 3}, {1, 1, 1, 1}, 0xF, {0, 0, 0, 0}},
  };
  for (const row& r : rows) {
    kw_sjw_rec s{};
    s.kind = r.kind;
    s.load[0] = 12.0f;
    s.load[1] = 6.0f;
    for (int i = 0; i < 4; ++i) s.length[i] = r.len[i], s.dist[i] = r.dist[i];
    s.share_m[0][1] = 99.0f;  // recomputed from zero
    EXPECT_EQ(sjw_spread(s), r.lists) << r.kind;
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(s.share[0][i], r.share0[i], 1e-5) << r.kind << " side " << i;
      EXPECT_NEAR(s.share[1][i], r.share0[i] / 2, 1e-5);
      const float per = (r.lists & (1 << i)) ? r.share0[i] / r.len[i] : 0.0f;
      EXPECT_NEAR(s.share_m[0][i], per, 1e-5) << r.kind << " side " << i;
      EXPECT_TRUE(std::isfinite(s.share_m[0][i]));
    }
  }
}

struct special_load_call {
  int x, y, z;
  float v1, v2;
};
std::vector<special_load_call> g_special_loads;
int special_load_capture(int x, int y, int z, const tlist_load_rec& r, int mode) {
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(r.shape, 14);
  EXPECT_EQ(r.groups, 3);
  g_special_loads.push_back({x, y, z, r.value1, r.value2});
  return 0;
}

TEST_F(Axial, AWallOnAFloorLoadsTheListedSidesWithItsColumnsForces) {
  a.b.sx = 2, a.b.sy = 2, a.b.nz = 2;
  a.b.lay();
  // The wall on the floor: edge (4, 3) of level 1, two floor-borne columns.
  elm_rec& w = a.edge(4, 3, 1);
  a.column(w, 0, 1000, 3.0f, 1.0f);
  a.column(w, 1000, 2000, 5.0f, 1.0f);
  for (int i = 0; i < 2; ++i) w.atm[i].P |= ATM_WALL_ON_FLOOR;
  kw_sjw_rec s{};
  s.x = 4, s.y = 3, s.zu = 1, s.zf = 0, s.kind = 1;
  s.count[2] = 2;
  s.side[2][0][0] = 1, s.side[2][0][1] = 2, s.side[2][1][0] = 1, s.side[2][1][1] = 4;
  s.count[3] = 1;
  s.side[3][0][0] = 5, s.side[3][0][1] = 2;
  s.count[0] = 1;  // listed but not loaded by kind 1
  s.length[2] = 6.0f, s.length[3] = 3.0f, s.dist[2] = 1.0f, s.dist[3] = 3.0f;
  Building::put(WF_KW_SJW, std::vector<kw_sjw_rec>{s});
  go();
  axial().special_load = special_load_capture;
  g_special_loads.clear();
  axial_transfer(0);
  kw_sjw_rec r{};
  ASSERT_EQ(wfc_read(WF_KW_SJW, 0, 1, &r), static_cast<int>(sizeof r));
  EXPECT_FLOAT_EQ(r.load[0], 8.0f);
  EXPECT_FLOAT_EQ(r.load[1], 4.0f);
  EXPECT_FLOAT_EQ(r.case_load[0][0], 8.0f - 1.0f);
  EXPECT_FLOAT_EQ(r.case_load[0][1], 4.0f - 1.0f);
  // Kind 1: d3 : d2 = 3 : 1 to side 2, per metre of each side.
  ASSERT_EQ(g_special_loads.size(), 3u);
  EXPECT_EQ(std::tie(g_special_loads[0].x, g_special_loads[0].y, g_special_loads[0].z), std::make_tuple(1, 2, 0));
  EXPECT_NEAR(g_special_loads[0].v1, 8.0 * 0.75 / 6.0, 1e-6);
  EXPECT_NEAR(g_special_loads[1].v2, 4.0 * 0.75 / 6.0, 1e-6);
  EXPECT_NEAR(g_special_loads[2].v1, 8.0 * 0.25 / 3.0, 1e-6);
  // A second run gives the same record.
  g_special_loads.clear();
  axial_transfer(0);
  kw_sjw_rec again{};
  wfc_read(WF_KW_SJW, 0, 1, &again);
  EXPECT_EQ(std::memcmp(&r, &again, sizeof r), 0);
}

TEST_F(Axial, MatPressureAndFoundationListLoads) {
  // Walls on the lowest level only: the level above carries nothing down.
  a.b.sx = 1, a.b.sy = 1, a.b.nz = 2;
  a.walls(1);
  go();
  // Panel (2, 2) is a mat region to itself; S_SEG value 1.5 per m2.
  idseg_rec* p = const_cast<idseg_rec*>(model_cell(g_model, 2, 2, 0));
  p->flags |= PANEL_MAT;
  g_model.sseg[p->index].far_x = 2;
  g_model.sseg[p->index].far_y = 2;
  g_model.sseg[p->index].mat = 1.5f;
  // A member with a foundation list entry: 50 % of column 0, 100 % of column 1, refs 0 and -1
  // skipped; a second member whose entry has no positive reference.
  kslist_rec k{};
  k.count = 4;
  k.column[0] = 1, k.percent[0] = 50;
  k.column[1] = 2, k.percent[1] = 100;
  k.column[2] = 0, k.percent[2] = 100;
  k.column[3] = -1, k.percent[3] = 100;
  kslist_rec none{};
  none.count = 1;
  Building::put(WF_KSLIST, std::vector<kslist_rec>{k, none});
  elm_rec* e = ELMS(2, 1, 0);
  e->atm[0].ov_f78 = 1;
  e->atm[1].ov_f78 = 2;
  e->atm[1].found_axial = 7.0f;
  double perimeter = 0;
  for (const kw_kjc_rec& c : a.kjc) perimeter += cf(c, 64);
  axial_transfer(0);
  ASSERT_EQ(wfc_rcnt(WF_KW_CHIHAN), 1);
  kw_chihan_rec r{};
  wfc_read(WF_KW_CHIHAN, 0, 1, &r);
  EXPECT_EQ(r.x, 1);
  EXPECT_EQ(r.xe, 1);
  EXPECT_NEAR(r.area, 9.0, 1e-5);
  EXPECT_NEAR(r.perimeter, perimeter, 1e-4);
  EXPECT_FLOAT_EQ(r.mat, 1.5f);
  EXPECT_NEAR(r.pressure, (perimeter + 1.5 * 9.0) / 9.0, 1e-5);
  EXPECT_NEAR(e->atm[0].found_axial, 0.5 * cf(a.kjc[0], 64) + cf(a.kjc[1], 64), 1e-5);
  EXPECT_EQ(e->atm[1].found_axial, 0.0f);
  // Without a mat panel the file is left empty.
  p->flags &= ~PANEL_MAT;
  axial_transfer(0);
  EXPECT_EQ(wfc_rcnt(WF_KW_CHIHAN), 0);
}

// Whole buildings: the lowest level's long-term axial forces add up to every load put in.
class Equilibrium : public Axial, public ::testing::WithParamInterface<std::tuple<int, int, int>> {};

TEST_P(Equilibrium, TheLowestLevelCarriesEveryLoad) {
  std::tie(a.b.sx, a.b.sy, a.b.nz) = GetParam();
  a.walls();
  go();
  axial_transfer(0);
  double sum = 0;
  for (int y = 0; y < a.b.ny2(); ++y)
    for (int x = 0; x < a.b.nx2(); ++x) {
      const elm_rec* e = axial_elm(x, y, 0);
      if (!e) continue;
      for (int k = 0; k < elm_members(*e); ++k)
        if (is_column(e->atm[k].P)) sum += cf(column(e->atm[k].FRD), 64);
    }
  EXPECT_GT(a.put_in, 0.0);
  EXPECT_NEAR(sum, a.put_in, 2e-6 * a.put_in) << runlog();
  EXPECT_FALSE(has_error(9001)) << runlog();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Equilibrium,
                         ::testing::Values(std::make_tuple(1, 1, 4), std::make_tuple(1, 1, 2),
                                           std::make_tuple(3, 2, 2), std::make_tuple(10, 10, 2),
                                           std::make_tuple(3, 2, 3)));

}  // namespace
