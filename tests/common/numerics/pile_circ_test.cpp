// Circular pile sections against an independent fibre integration of the same strain planes:
// the concrete annulus on a polar grid (compression only) and the bar ring as discrete bars.
#include <gtest/gtest.h>

#include <cmath>

#include "common/numerics/pile_circ.h"

namespace {

struct section {
  double D, T, Ec, fc, As, rs, Es, ft;
};

// N and M of the strain plane that is 0 at y = x and e1 at y = y1.
void fibres(const section& s, double x, double y1, double e1, double& N, double& M) {
  const double r = s.D / 2, ri = r - s.T;
  const int nr = 100, nt = 720;
  N = M = 0;
  auto eps = [&](double y) { return e1 * (y - x) / (y1 - x); };
  for (int i = 0; i < nr; ++i) {
    const double rho = ri + (r - ri) * (i + 0.5) / nr, dr = (r - ri) / nr;
    for (int j = 0; j < nt; ++j) {
      const double th = 2 * M_PI * (j + 0.5) / nt, y = rho * std::sin(th);
      if (y <= x) continue;
      const double sg = s.Ec * eps(y), dA = rho * dr * 2 * M_PI / nt;
      N += sg * dA, M += sg * y * dA;
    }
  }
  const int nb = 3600;
  for (int j = 0; j < nb; ++j) {
    const double y = s.rs * std::sin(2 * M_PI * (j + 0.5) / nb);
    const double sg = s.Es * eps(y), dA = s.As / nb;
    N += sg * dA, M += sg * y * dA;
  }
}

// The moment of the limit mode by the fibres with N = target (neutral axis by bisection).
double fibre_moment(const section& s, int mode, double target) {
  const double r = s.D / 2, ey = -s.ft / s.Es, ec1 = s.fc / s.Ec;
  double lo = mode == 1 ? -s.rs + 1e-6 : -10 * r, hi = mode == 1 ? 10 * r : r - 1e-6;
  double N = 0, M = 0;
  for (int i = 0; i < 45; ++i) {
    const double x = (lo + hi) / 2;
    if (mode == 1) fibres(s, x, -s.rs, ey, N, M);
    else fibres(s, x, r, ec1, N, M);
    (N > target ? lo : hi) = x;
  }
  return M;
}

pile_sec_rec record(const section& s, double N) {
  pile_sec_rec p;
  p[PS_D] = s.D, p[PS_T] = s.T, p[PS_EC] = p[PS_EC_T] = s.Ec, p[PS_FC] = s.fc;
  p[PS_AS] = s.As, p[PS_RS] = s.rs, p[PS_ES] = s.Es, p[PS_FT] = s.ft, p[PS_N] = N;
  return p;
}

TEST(PileCirc, HollowAndSolidSectionsAgreeWithFibres) {
  const section cases[] = {{60, 12, 300000, 100, 30, 25, 2.1e6, 3000},
                           {60, 30, 250000, 80, 40, 24, 2.1e6, 2000}};
  for (const section& s : cases)
    for (double N : {50000.0, 150000.0}) {
      pile_sec_rec p = record(s, N);
      ASSERT_EQ(pile_circ_mcap(p), 0) << s.T << " " << N;
      const double M1 = fibre_moment(s, 1, N), M2 = fibre_moment(s, 2, N);
      EXPECT_NEAR(p[PS_M1], M1, 2e-3 * std::fabs(M1)) << s.T << " " << N;
      EXPECT_NEAR(p[PS_M2], M2, 2e-3 * std::fabs(M2)) << s.T << " " << N;
      EXPECT_DOUBLE_EQ(p[PS_M], std::min(p[PS_M1], p[PS_M2]));
      EXPECT_NEAR(p[PS_N1], N, 0.001);
      EXPECT_LT(p[PS_FT], 0.0);  // made negative in the record
      EXPECT_DOUBLE_EQ(p[PS_CREEP], 2.0);
    }
}

TEST(PileCirc, TensionBeyondTheBarsFailsWithNoMoment) {
  pile_sec_rec p = record({60, 12, 300000, 100, 30, 25, 2.1e6, 3000}, -1e7);
  EXPECT_EQ(pile_circ_mcap(p), -1);
  EXPECT_EQ(p[PS_M], 0.0);
}

}  // namespace
