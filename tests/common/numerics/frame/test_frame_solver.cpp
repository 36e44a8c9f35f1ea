// Member stiffness, numbering, supports and the skyline solution.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/common/numerics/frame/frame_fixture.h"

namespace {
struct Coeffs {
  double c1, c2, c3;
};
Coeffs coefficients(double eil, double phi, double si, double sj) {
  Coeffs c{};
  coff(eil, phi, si, sj, &c.c1, &c.c2, &c.c3);
  return c;
}
}  // namespace

TEST(FrameStiffness, BendingAxialAndShearTerms) {
  // L 100, E 100, A 10, I 1000: EA/L 10, EI/L 1000.
  double k[7][7];
  Coeffs c = coefficients(1000, 0, 0, 0);
  EXPECT_TRUE(near_rel(c.c1, 4) && near_rel(c.c2, 4) && near_rel(c.c3, 2));
  makes(k, 10, 1000, 100, c.c1, c.c2, c.c3);
  EXPECT_TRUE(near_rel(k[1][1], 10));
  EXPECT_TRUE(near_rel(k[1][4], -10));
  EXPECT_TRUE(near_rel(k[3][3], 4000));
  EXPECT_TRUE(near_rel(k[3][6], 2000));
  EXPECT_TRUE(near_rel(k[2][2], 1.2));
  EXPECT_TRUE(near_rel(k[2][3], 60));
  EXPECT_TRUE(near_rel(k[5][6], -60));
  EXPECT_EQ(k[6][3], k[3][6]);

  // Shear option, G 40, As 10: the Timoshenko beam with Φ = 12EI/(G As L²) = 0.3 has
  // k_ii = (4 + Φ)/(1 + Φ) and k_ij = (2 - Φ)/(1 + Φ) times EI/L.
  double Phi = 12.0 * 100 * 1000 / (40.0 * 10 * 100 * 100);
  c = coefficients(1000, 1.0 / (40.0 * 10 * 100), 0, 0);
  EXPECT_TRUE(near_rel(c.c1, (4 + Phi) / (1 + Phi)));
  EXPECT_TRUE(near_rel(c.c1, 43.0 / 13));
  EXPECT_TRUE(near_rel(c.c3, (2 - Phi) / (1 + Phi)));
  EXPECT_TRUE(near_rel(c.c3, 17.0 / 13));
  makes(k, 10, 1000, 100, c.c1, c.c2, c.c3);
  EXPECT_TRUE(near_rel(k[2][2], 12.0 / 13 * 1000 / 10000 * 10));  // 12/13 · 0.1 · 10 = 0.923
  EXPECT_TRUE(near_rel(k[2][2], 0.9230769230769231));

  // A pin at I leaves 3EI/L at J; pin-pin carries axial force only.
  c = coefficients(1000, 0, 1e-10, 0);
  EXPECT_NEAR(c.c1 * 1000, 1e-10, 1e-14);
  EXPECT_NEAR(c.c2, 3.0, 1e-9);
  c = coefficients(1000, 0, 1e-10, 1e-10);
  EXPECT_NEAR(c.c1 * 1000, 1e-10, 1e-15);
  EXPECT_NEAR(c.c3 * 1000, 0.0, 1e-22);
}

// Independent direct-stiffness assembly (dense, 3 dof per node, node order) of an
// Euler-Bernoulli frame with rigid joints and supports on the diagonal.
namespace {
struct DenseModel {
  int n = 0;
  std::vector<double> k;  // n x n
  double& at(int i, int j) { return k[static_cast<size_t>(i) * n + j]; }
};

// Dense LDLᵀ solve (no pivoting) of a symmetric positive-definite matrix.
std::vector<double> dense_solve(DenseModel m, std::vector<double> b) {
  int n = m.n;
  for (int j = 0; j < n; ++j) {
    for (int i = j + 1; i < n; ++i) {
      double f = m.at(i, j) / m.at(j, j);
      for (int k = j; k < n; ++k) m.at(i, k) -= f * m.at(j, k);
      b[i] -= f * b[j];
    }
  }
  for (int i = n - 1; i >= 0; --i) {
    double s = b[i];
    for (int k = i + 1; k < n; ++k) s -= m.at(i, k) * b[k];
    b[i] = s / m.at(i, i);
  }
  return b;
}
}  // namespace

class FrameRandom : public Frame {
 protected:
  // A grid frame of w x h nodes with members along the grid and one diagonal per bay; the
  // bottom row is held by rigid supports. All degrees of freedom free in the node table.
  void build(std::mt19937& rng, int w, int hgt) {
    std::uniform_real_distribution<double> jitter(-0.2, 0.2), prop(0.5, 2.0);
    int n = 0;
    for (int r = 0; r < hgt; ++r)
      for (int c = 0; c < w; ++c) node(++n, c * 3.0 + jitter(rng), r * 2.5 + jitter(rng));
    int s = 0;
    for (int c = 1; c <= w; ++c) support(++s, c, 1.0, 1.0, 1.0);
    material(1, 2100 * prop(rng), 50 * prop(rng), 4000 * prop(rng));
    material(2, 1000 * prop(rng), 20 * prop(rng), 900 * prop(rng));
    int m = 0;
    auto id = [w](int r, int c) { return r * w + c + 1; };
    for (int r = 0; r < hgt; ++r)
      for (int c = 0; c < w; ++c) {
        if (c + 1 < w) {
          ++m;
          member(m, id(r, c), id(r, c + 1), 0, 1 + (m % 2));
        }
        if (r + 1 < hgt) member(++m, id(r, c), id(r + 1, c), 0, 1);
        if (r + 1 < hgt && c + 1 < w) member(++m, id(r, c), id(r + 1, c + 1), 0, 2);
      }
    head().lc = 1;
    nodal(1, 1, id(hgt - 1, w - 1), 3.0, 1.0, 0.5);
  }

  DenseModel dense() {
    DenseModel d;
    int nc = head().nc;
    d.n = 3 * nc;
    d.k.assign(static_cast<size_t>(d.n) * d.n, 0.0);
    const frame_ci_row* ci = frame_rows<frame_ci_row>(FT_CI);
    const frame_mi_row* mi = frame_rows<frame_mi_row>(FT_MI);
    const frame_mt_row* mt = frame_rows<frame_mt_row>(FT_MT);
    for (int m = 1; m <= head().mc; ++m) {
      const frame_mi_row& r = mi[m];
      double dx = (ci[r.j].x - ci[r.i].x) * 100, dy = (ci[r.j].y - ci[r.i].y) * 100;
      double L = std::sqrt(dx * dx + dy * dy), c = dx / L, s = dy / L;
      double E = mt[r.material].e, A = mt[r.material].a, I = mt[r.material].i;
      double kl[6][6] = {};
      double a = E * A / L, b = 12 * E * I / (L * L * L), q = 6 * E * I / (L * L),
             f = 4 * E * I / L, g = 2 * E * I / L;
      double base[6][6] = {{a, 0, 0, -a, 0, 0},  {0, b, q, 0, -b, q},   {0, q, f, 0, -q, g},
                           {-a, 0, 0, a, 0, 0},  {0, -b, -q, 0, b, -q}, {0, q, g, 0, -q, f}};
      double t[6][6] = {};
      for (int o = 0; o <= 3; o += 3) {
        t[o][o] = c; t[o][o + 1] = s; t[o + 1][o] = -s; t[o + 1][o + 1] = c; t[o + 2][o + 2] = 1;
      }
      for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
          for (int p = 0; p < 6; ++p)
            for (int u = 0; u < 6; ++u) kl[i][j] += t[p][i] * base[p][u] * t[u][j];
      int dof[6] = {3 * (r.i - 1), 3 * (r.i - 1) + 1, 3 * (r.i - 1) + 2,
                    3 * (r.j - 1), 3 * (r.j - 1) + 1, 3 * (r.j - 1) + 2};
      for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) d.at(dof[i], dof[j]) += kl[i][j];
    }
    const frame_si_row* si = frame_rows<frame_si_row>(FT_SI);
    for (int s = 1; s <= head().ns; ++s)
      for (int j = 0; j < 3; ++j) d.at(3 * (si[s].node - 1) + j, 3 * (si[s].node - 1) + j) += 1e30;
    return d;
  }
};

TEST_F(FrameRandom, SkylineAssemblyAndColsolMatchADenseSolve) {
  std::mt19937 rng(12345);
  for (int trial = 0; trial < 4; ++trial) {
    frame_solver_reset();
    ASSERT_EQ(frame_model_alloc(1), 0);
    build(rng, 3 + trial, 2 + trial);
    ASSERT_EQ(q7load(), 0) << take_progress();
    frame_skyline sky;
    ASSERT_EQ(frame_assemble(sky), 0);
    DenseModel d = dense();
    ASSERT_EQ(sky.neq, d.n);
    // Every stored term equals the dense matrix; terms outside the profile are zero there.
    for (int i = 1; i <= sky.neq; ++i) {
      int top = i - (static_cast<int>(sky.diag[i + 1]) - static_cast<int>(sky.diag[i])) + 1;
      for (int j = 1; j <= i; ++j) {
        double dv = d.at(j - 1, i - 1);
        if (j < top) {
          EXPECT_EQ(dv, 0.0);
          continue;
        }
        double sv = sky.sss[static_cast<size_t>(sky.diag[i]) + i - j];
        EXPECT_TRUE(near_rel(sv, dv, 1e-12)) << i << "," << j;
      }
    }
    // The supports dominate their diagonals; solve a load on the free part and compare.
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<double> b(d.n);
    for (auto& x : b) x = u(rng);
    std::vector<double> ref = dense_solve(d, b);
    std::vector<double> sss = sky.sss, v(d.n + 1);
    for (int i = 0; i < d.n; ++i) v[i + 1] = b[i];
    ASSERT_EQ(colsol(sss.data(), v.data(), sky.diag.data(), sky.neq, 1), 0);
    colsol(sss.data(), v.data(), sky.diag.data(), sky.neq, 2);
    double vmax = 0;
    for (double x : ref) vmax = std::fmax(vmax, std::fabs(x));
    for (int i = 0; i < d.n; ++i) EXPECT_NEAR(v[i + 1], ref[i], 1e-9 * vmax) << i;
  }
}

TEST_F(Frame, NumberingLinksAndProfile) {
  // Node 1 fixed; node 5's Y shares node 2's Y; node 4's Y shares node 1's fixed Y.
  node(1, 0, 0, -1, -1, -1);
  node(2, 1, 0);
  node(3, 2, 0);
  node(4, 3, 0, 0, 1, 0);
  node(5, 4, 0, 0, 2, 0);
  support(1, 1, 1.0, 1.0, 1.0);
  material(1, 100, 10, 1000);
  for (int m = 1; m <= 4; ++m) member(m, m, m + 1);
  head().lc = 1;
  nodal(1, 1, 5, 0, 1);
  ASSERT_EQ(q7load(), 0) << take_progress();
  const fq7_eq_rec* id = frame_rows<fq7_eq_rec>(FT_RES_C);
  EXPECT_EQ(id[1].id[0], 0);
  EXPECT_EQ(id[2].id[0], 1);
  EXPECT_EQ(id[2].id[1], 2);
  EXPECT_EQ(id[4].id[1], 0);   // linked to a fixed degree of freedom
  EXPECT_EQ(id[5].id[1], -2);  // shares equation 2
  EXPECT_EQ(id[5].id[2], 10);
  const fq7_profile_rec& g = *frame_rows<fq7_profile_rec>(FT_RES_G);
  EXPECT_EQ(g.neq, 10);
  frame_skyline sky;
  ASSERT_EQ(frame_assemble(sky), 0);
  EXPECT_EQ(g.nterm, sky.nterm);
  EXPECT_EQ(g.hmax, 9);  // equation 10 (node 5 rotation) reaches up to equation 2
  // Node 5 moves vertically with node 2 (same equation).
  EXPECT_EQ(disp(1, 5).dy, disp(1, 2).dy);
}

TEST_F(Frame, SupportValuesAndInclinedSupports) {
  node(1, 0, 0);
  node(2, 1, 0);
  node(3, 2, 0);
  support(1, 1, 1.0, 1.0, 1.0);
  support(2, 2, 0.999, 0, 0);
  support(3, 3, 5, 0, 0, 90);
  material(1, 100, 10, 1000);
  member(1, 1, 2);
  member(2, 2, 3);
  nodal(1, 1, 3, 0, 1);
  ASSERT_EQ(q7load(), 0);
  const fq7_sup_rec* s = frame_rows<fq7_sup_rec>(FT_RES_F);
  EXPECT_EQ(s[1].k1, 1.0E30);
  EXPECT_EQ(s[1].kx, 1.0E30);
  EXPECT_EQ(s[2].k1, 0.999);
  EXPECT_EQ(frame_rows<frame_sup_row>(FT_SUP)[1].k1, 1.0);  // the echo keeps 1.0
  // 90°: the support's X stiffness goes to global Y; cos 90° leaves a rounding remainder in X.
  EXPECT_NEAR(s[3].kx, 0.0, 1e-15);
  EXPECT_NE(s[3].kx, 0.0);
  EXPECT_EQ(s[3].ky, 5.0);
}

TEST_F(Frame, InclinedSupportDiagonalTermsAsFrozen) {
  // At 30° a support with k1 = 0, k2 = 100 puts kX = -k2 sin α = -50 and kY = k2 cos α on
  // the diagonal: no coupling term, and kX is negative.
  node(1, 0, 0, -1, -1, -1);
  node(2, 1, 0);
  support(1, 1, 1.0, 1.0, 1.0);
  support(2, 2, 0, 100, 0, 30);
  material(1, 100, 10, 1000);
  member(1, 1, 2);
  nodal(1, 1, 2, 0, 1);
  ASSERT_EQ(q7load(), 0);
  const fq7_sup_rec& s = frame_rows<fq7_sup_rec>(FT_RES_F)[2];
  EXPECT_TRUE(near_rel(s.kx, -50.0, 1e-12));
  EXPECT_TRUE(near_rel(s.ky, 100.0 * std::cos(std::atan(1.0) / 45 * 30), 1e-15));
  frame_skyline sky;
  ASSERT_EQ(frame_assemble(sky), 0);
  // Member: EA/L = 10 in X, 12EI/L³ = 1.2 in Y. X: 10 - 50 < 0 becomes the unit diagonal.
  EXPECT_EQ(sky.sss[static_cast<size_t>(sky.diag[1])], 1.0);
  EXPECT_TRUE(near_rel(sky.sss[static_cast<size_t>(sky.diag[2])], 1.2 + s.ky, 1e-12));
  EXPECT_EQ(sky.sss[static_cast<size_t>(sky.diag[2]) + 1], 0.0);  // nothing couples X and Y
}

TEST_F(Frame, NoEquationsAndMechanisms) {
  node(1, 0, 0, -1, -1, -1);
  node(2, 1, 0, -1, -1, -1);
  support(1, 1, 1.0, 1.0, 1.0);
  material(1, 100, 10, 1000);
  member(1, 1, 2);
  nodal(1, 1, 2, 0, 1);
  EXPECT_EQ(q7load(), -1);
  EXPECT_EQ(take_progress(), "Error ! : NEQ = 0 \n");
  EXPECT_EQ(wfc_rcnt(WF_FQ7FOA + 12), 0);  // result files stay empty
}

TEST_F(Frame, NegativePivotStopsTheSolution) {
  // A negative spring in Y leaves the diagonal positive (1.2 - 0.9) but the rotation's
  // pivot 4000 - 60²/0.3 negative.
  node(1, 0, 0, -1, -1, -1);
  node(2, 1, 0);
  support(1, 1, 1.0, 1.0, 1.0);
  support(2, 2, 0, -0.9, 0);
  material(1, 100, 10, 1000);
  member(1, 1, 2);
  nodal(1, 1, 2, 0, 1);
  EXPECT_EQ(q7load(), -1);
  std::string p = take_progress();
  EXPECT_NE(p.find("STOP - STIFFNESS MATRIX NOT POSITIVE DEFINITE\n"), std::string::npos) << p;
  EXPECT_NE(p.find("       NONPOSITIVE PIVOT FOR EQUATION  N=       3:SSS["),
            std::string::npos)
      << p;
  EXPECT_EQ(wfc_rcnt(WF_FQ7FOA + 12), 0);
}

TEST_F(Frame, UnstiffenedFreedomGetsAUnitDiagonal) {
  // A node that nothing touches takes its load as its displacement.
  node(1, 0, 0, -1, -1, -1);
  node(2, 1, 0);
  node(3, 5, 5);
  support(1, 1, 1.0, 1.0, 1.0);
  material(1, 100, 10, 1000);
  member(1, 1, 2);
  nodal(1, 1, 3, 0.25, 0, 0);
  ASSERT_EQ(q7load(), 0) << take_progress();
  EXPECT_DOUBLE_EQ(disp(1, 3).dx, 0.25);
}
