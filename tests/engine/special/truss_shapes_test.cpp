// The seven truss layouts against the listed tables (nodes, members with their end codes and
// kinds, point-load nodes of sets A and B, member-load rows and counts), and every layout
// solved under a uniform roof load: each joint in equilibrium with the member end forces the
// solver gives, and a symmetric truss resting half its load on each support.
#include <cmath>
#include <memory>
#include <vector>

#include "tests/engine/special/truss_fixture.h"

namespace {

constexpr double L = 8.0, H = 2.0, H2 = 0.8;

struct mem {
  int i, j, code, kind;
};
struct shape_case {
  int shape, n;
  std::vector<std::pair<double, double>> nodes;  // node 1, 2, ...
  std::vector<mem> members;
  std::vector<std::pair<int, char>> points;      // node and set 'A' or 'B'
  int ms;
};

// Node x of the attic truss from the crossing of the rafters with the attic floor at H2.
const double x1 = L / 2 * H2 / H;

const shape_case kShapes[] = {
    {1, 2, {{0, 0}, {L / 2, 0}, {L / 2, H}, {L, 0}},
     {{1, 2, 10, 1}, {2, 4, 1, 1}, {1, 3, 11, 2}, {3, 4, 11, 2}, {2, 3, 11, 3}}, {{3, 'A'}}, 3},
    {2, 2, {{0, 0}, {L / 4, H / 2}, {L / 2, 0}, {L / 2, H}, {3 * L / 4, H / 2}, {L, 0}},
     {{1, 3, 10, 1}, {3, 6, 1, 1}, {1, 2, 10, 2}, {2, 4, 1, 2}, {4, 5, 10, 2}, {5, 6, 1, 2},
      {2, 3, 11, 4}, {3, 4, 11, 3}, {3, 5, 11, 4}},
     {{2, 'B'}, {4, 'A'}, {5, 'B'}}, 4},
    {3, 3, {{0, 0}, {L / 4, H / 2}, {L / 3, 0}, {L / 2, H}, {2 * L / 3, 0}, {3 * L / 4, H / 2}, {L, 0}},
     {{1, 3, 10, 1}, {3, 5, 0, 1}, {5, 7, 1, 1}, {1, 2, 10, 2}, {2, 4, 1, 2}, {4, 6, 10, 2},
      {6, 7, 1, 2}, {2, 3, 11, 4}, {3, 4, 11, 4}, {4, 5, 11, 4}, {5, 6, 11, 4}},
     {{2, 'B'}, {4, 'A'}, {6, 'B'}}, 3},
    {4, 4, {{0, 0}, {L / 4, 0}, {L / 4, H / 2}, {L / 2, 0}, {L / 2, H}, {3 * L / 4, 0}, {3 * L / 4, H / 2}, {L, 0}},
     {{1, 2, 10, 1}, {2, 4, 0, 1}, {4, 6, 0, 1}, {6, 8, 1, 1}, {1, 3, 10, 2}, {3, 5, 1, 2},
      {5, 7, 10, 2}, {7, 8, 1, 2}, {2, 3, 11, 3}, {4, 5, 11, 3}, {6, 7, 11, 3}, {3, 4, 11, 4},
      {4, 7, 11, 4}},
     {{3, 'B'}, {5, 'A'}, {7, 'B'}}, 4},
    {5, 5,
     {{0, 0}, {x1 / 2, 0}, {x1 / 2, H2 / 2}, {x1, 0}, {x1, H2}, {L / 2, H2}, {L / 2, H},
      {L - x1, 0}, {L - x1, H2}, {L - x1 / 2, 0}, {L - x1 / 2, H2 / 2}, {L, 0}},
     {{1, 2, 10, 1}, {2, 4, 0, 1}, {4, 8, 0, 1}, {8, 10, 0, 1}, {10, 12, 1, 1}, {1, 3, 10, 2},
      {3, 5, 0, 2}, {5, 7, 1, 2}, {7, 9, 10, 2}, {9, 11, 0, 2}, {11, 12, 1, 2}, {2, 3, 11, 3},
      {3, 4, 11, 4}, {4, 5, 11, 3}, {5, 6, 10, 5}, {6, 9, 1, 5}, {6, 7, 11, 3}, {8, 9, 11, 3},
      {8, 11, 11, 4}, {10, 11, 11, 3}},
     {{3, 'B'}, {5, 'B'}, {7, 'A'}, {9, 'B'}, {11, 'B'}}, 5},
    {6, 4,
     {{0, 0}, {L / 6, H / 3}, {L / 4, H2 / 2}, {L / 3, 2 * H / 3}, {L / 2, H2}, {L / 2, H},
      {2 * L / 3, 2 * H / 3}, {3 * L / 4, H2 / 2}, {5 * L / 6, H / 3}, {L, 0}},
     {{1, 3, 10, 1}, {3, 5, 1, 1}, {5, 8, 10, 1}, {8, 10, 1, 1}, {1, 2, 10, 2}, {2, 4, 0, 2},
      {4, 6, 1, 2}, {6, 7, 10, 2}, {7, 9, 0, 2}, {9, 10, 1, 2}, {2, 3, 11, 4}, {3, 4, 11, 4},
      {4, 5, 11, 4}, {5, 6, 11, 3}, {5, 7, 11, 4}, {7, 8, 11, 4}, {8, 9, 11, 4}},
     {{2, 'B'}, {4, 'B'}, {6, 'A'}, {7, 'B'}, {9, 'B'}}, 4},
    {7, 4, {{0, 0}, {L / 4, 0}, {L / 4, H}, {L / 2, 0}, {L / 2, H}, {3 * L / 4, 0}, {3 * L / 4, H}, {L, 0}},
     {{1, 2, 10, 1}, {2, 4, 0, 1}, {4, 6, 0, 1}, {6, 8, 1, 1}, {1, 3, 11, 2}, {3, 5, 10, 5},
      {5, 7, 1, 5}, {7, 8, 11, 2}, {2, 3, 11, 3}, {4, 5, 11, 3}, {6, 7, 11, 3}, {3, 4, 11, 4},
      {4, 7, 11, 4}},
     {{3, 'A'}, {5, 'B'}, {7, 'A'}}, 5},
};

truss_values values(int shape, int n) {
  truss_values v;
  v.shape = shape;
  v.n = n;
  v.L = L;
  v.H = H;
  v.H2 = H2;
  v.s = 0.91;
  v.P = 0.6;
  for (int k = 1; k <= 7; ++k) {
    v.ul[k] = 1 + k / 10.0;
    v.ur[k] = 2 + k / 10.0;
    v.uc[k] = 3 + k / 10.0;
    v.a[k] = 10 + k;
    v.b[k] = 20 + k;
  }
  return v;
}

TEST_F(TrussTest, EveryShapeLaysOutItsListedTables) {
  for (const shape_case& sc : kShapes) {
    SCOPED_TRACE(sc.shape);
    release();
    frame_com_clear();
    ASSERT_EQ(frame_model_alloc(1), 0);
    const truss_values v = values(sc.shape, sc.n);
    ASSERT_EQ(truss_shape_layout(v), 0);
    truss_counts c{};
    ASSERT_TRUE(truss_counts_of(sc.shape, sc.n, &c));
    const int nc = static_cast<int>(sc.nodes.size()), mc = static_cast<int>(sc.members.size());
    const int np = static_cast<int>(sc.points.size());
    EXPECT_EQ(head().nc, nc);
    EXPECT_EQ(c.nc, nc);
    EXPECT_EQ(head().mc, mc);
    EXPECT_EQ(c.mc, mc);
    EXPECT_EQ(c.ms, sc.ms);
    EXPECT_EQ(head().ns, 2);
    EXPECT_EQ(head().lc, 7);
    EXPECT_EQ(head().llp, 7 * np);
    for (int k = 1; k <= nc; ++k) {
      EXPECT_NEAR(ci(k).x, sc.nodes[k - 1].first, 1e-12) << "node " << k;
      EXPECT_NEAR(ci(k).y, sc.nodes[k - 1].second, 1e-12) << "node " << k;
    }
    int bottom = 0, top = 0;
    for (int m = 1; m <= mc; ++m) {
      const mem& e = sc.members[m - 1];
      EXPECT_EQ(mi(m).i, e.i) << "member " << m;
      EXPECT_EQ(mi(m).j, e.j) << "member " << m;
      EXPECT_EQ(mi(m).code, e.code) << "member " << m;
      EXPECT_EQ(mi(m).syu, e.kind) << "member " << m;
      EXPECT_EQ(mi(m).member, m);
      // Material row r holds kind r, but the Fink truss's row 3 holds its diagonals.
      EXPECT_EQ(mi(m).material, sc.shape == 3 && e.kind == 4 ? 3 : e.kind) << "member " << m;
      bottom += e.kind == 1;
      top += e.kind == 2 || (sc.shape == 7 && e.kind == 5);
    }
    // Supports: a pin at node 1, a roller at the right end.
    const frame_si_row* si = frame_rows<frame_si_row>(FT_SI);
    EXPECT_EQ(si[1].node, 1);
    EXPECT_EQ(si[1].ix, 1.0);
    EXPECT_EQ(si[1].iy, 1.0);
    EXPECT_EQ(si[2].node, c.right);
    EXPECT_NEAR(ci(c.right).x, L, 1e-12);
    EXPECT_EQ(si[2].ix, 0.0);
    EXPECT_EQ(si[2].iy, 1.0);
    // Point loads: case by case, nodes in the listed order, set A or B of the case.
    for (int k = 1; k <= 7; ++k)
      for (int p = 0; p < np; ++p) {
        const frame_pl_row& r = pl((k - 1) * np + p + 1);
        EXPECT_EQ(r.lcase, k);
        EXPECT_EQ(r.node, sc.points[p].first);
        EXPECT_EQ(r.py, sc.points[p].second == 'A' ? v.a[k] : v.b[k]);
        EXPECT_EQ(r.px, 0.0);
      }
    // Member loads: per case the bottom chord with P, then the top chord by side.
    const int per = bottom + top;
    EXPECT_EQ(head().ln, 7 * per);
    EXPECT_EQ(c.ln, 7 * per);
    for (int k = 1; k <= 7; ++k) {
      int row = (k - 1) * per + 1;
      for (int m = 1; m <= mc; ++m)
        if (sc.members[m - 1].kind == 1) {
          EXPECT_EQ(li(row).member, m);
          EXPECT_EQ(li(row).v[0], v.P);
          ++row;
        }
      for (int m = 1; m <= mc; ++m) {
        const mem& e = sc.members[m - 1];
        if (!(e.kind == 2 || (sc.shape == 7 && e.kind == 5))) continue;
        const frame_li_row& r = li(row++);
        EXPECT_EQ(r.member, m);
        EXPECT_EQ(r.lcase, k);
        EXPECT_EQ(r.kind, 5);
        EXPECT_EQ(r.way, 1);
        EXPECT_EQ(r.v[1], v.s);
        // The left slope runs up to the apex, the right slope down from it.
        const double xm = (ci(e.i).x + ci(e.j).x) / 2;
        const double w = e.kind == 5 ? v.uc[k] : xm < L / 2 ? v.ul[k] : v.ur[k];
        EXPECT_EQ(r.v[0], w) << "member " << m;
      }
    }
  }
}

TEST_F(TrussTest, TrapezoidPanelsFollowTheSlopeOrFallBackToEqualPanels) {
  truss_values v = values(7, 6);
  v.slope = 4;  // a = 10 H / slope = 5 m is at least L / 2: equal panels
  ASSERT_EQ(truss_shape_layout(v), 0);
  EXPECT_NEAR(ci(3).x, L / 6, 1e-12);
  release();
  frame_com_clear();
  ASSERT_EQ(frame_model_alloc(1), 0);
  v.slope = 10;  // a = 2 m, b = (8 - 4) / 4 = 1 m
  ASSERT_EQ(truss_shape_layout(v), 0);
  EXPECT_NEAR(ci(3).x, 2.0, 1e-12);
  EXPECT_NEAR(ci(5).x, 3.0, 1e-12);
  EXPECT_NEAR(ci(11).x, 6.0, 1e-12);
  EXPECT_NEAR(ci(12).x, 8.0, 1e-12);
}

// Each shape at two division counts (n = 2 and 4 where the shape takes them; the Fink truss
// takes odd counts, the Howe, scissors and trapezoid trusses even counts from 4).
struct solve_case {
  int shape, n;
};
const solve_case kSolved[] = {{1, 2}, {2, 2}, {3, 3}, {3, 5}, {4, 4}, {4, 6}, {5, 5},
                              {6, 4}, {6, 6}, {7, 4}, {7, 6}};

TEST_F(TrussTest, EveryShapeBalancesAtEveryJointAndRestsHalfOnEachSupport) {
  for (const solve_case& sc : kSolved) {
    SCOPED_TRACE(::testing::Message() << "shape " << sc.shape << " n " << sc.n);
    release();
    frame_com_clear();
    ASSERT_EQ(frame_model_alloc(1), 0);
    wk_truss_rec e = entry(sc.shape, sc.n, 800, 200);
    e.height2 = 80;
    e.slope = sc.shape == 7 ? 10 : 0;
    e.dead = 600;
    e.live = 300;
    e.snow = 900;
    e.creep = 200;
    e.cp_left = e.cp_right = -0.5f;  // symmetric uplift
    e.wind_height = 6;
    e.point[0] = 1.5f;
    e.point[1] = 0.5f;
    auto rec = std::make_unique<kw_truss_rec>();
    ASSERT_EQ(truss_model_build(e, *rec), 0) << take_progress();
    ASSERT_EQ(q7load(), 0) << take_progress();
    const int nc = head().nc, mc = head().mc;
    for (int c = 1; c <= 7; ++c) {
      std::vector<double> fx(nc + 1, 0.0), fy(nc + 1, 0.0), mz(nc + 1, 0.0);
      double total = 0;  // downward load of the case (kN)
      // Member end forces act on the members: the joint receives them reversed.
      for (int m = 1; m <= mc; ++m) {
        const fq7_force_rec& f = force(c, m);
        const double dx = ci(f.j).x - ci(f.i).x, dy = ci(f.j).y - ci(f.i).y;
        const double len = std::hypot(dx, dy), cs = dx / len, sn = dy / len;
        fx[f.i] -= f.ni * cs - f.qi * sn;
        fy[f.i] -= f.ni * sn + f.qi * cs;
        fx[f.j] -= f.nj * cs - f.qj * sn;
        fy[f.j] -= f.nj * sn + f.qj * cs;
        mz[f.i] -= f.mi;
        mz[f.j] -= f.mj;
      }
      // Member loads perpendicular to the member, pressing on it: their vertical share.
      for (int r = 1; r <= head().ln; ++r) {
        const frame_li_row& l = li(r);
        if (l.lcase != c) continue;
        const frame_mi_row& m = mi(l.member);
        total += l.v[0] * l.v[1] * std::fabs(ci(m.j).x - ci(m.i).x);
      }
      for (int r = 1; r <= head().llp; ++r) {
        const frame_pl_row& p = pl(r);
        if (p.lcase != c) continue;
        fy[p.node] -= p.py;  // PY acts downward
        total += p.py;
      }
      for (int s = 1; s <= 2; ++s) {
        const fq7_react_rec& rr = react(c, s);
        fx[rr.node] += rr.rx;
        fy[rr.node] += rr.ry;
      }
      for (int k = 1; k <= nc; ++k) {
        EXPECT_NEAR(fx[k], 0, 1e-8) << "case " << c << " node " << k;
        EXPECT_NEAR(fy[k], 0, 1e-8) << "case " << c << " node " << k;
        EXPECT_NEAR(mz[k], 0, 1e-5) << "case " << c << " node " << k;
      }
      EXPECT_NEAR(react(c, 1).ry, total / 2, 1e-8 * std::fmax(1, std::fabs(total))) << c;
      EXPECT_NEAR(react(c, 2).ry, total / 2, 1e-8 * std::fmax(1, std::fabs(total))) << c;
      EXPECT_NEAR(react(c, 1).rx, 0, 1e-8) << c;
    }
  }
}

}  // namespace
