// Mat ground pressure of a level against the rigid-plate formula σ = ΣW/ΣA + ΣW·ey/Ix·dY +
// ΣW·ex/Iy·dX worked by hand, the pressure methods, the dropping of a panel under tension,
// the polygon centroid against the shoelace formula, and the support types.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/foundation/beta.h"

namespace {

// Area and centroid of a closed polygon by the shoelace formula.
void shoelace(const std::vector<double>& p, double& A, double& cx, double& cy) {
  const size_t n = p.size() / 2;
  A = cx = cy = 0;
  for (size_t i = 0; i < n; ++i) {
    const size_t k = (i + 1) % n;
    const double c = p[2 * i] * p[2 * k + 1] - p[2 * k] * p[2 * i + 1];
    A += c / 2;
    cx += (p[2 * i] + p[2 * k]) * c;
    cy += (p[2 * i + 1] + p[2 * k + 1]) * c;
  }
  cx /= 6 * A;
  cy /= 6 * A;
}

TEST(PolygonCentroid, LShapeAgainstTheShoelaceFormula) {
  std::vector<double> L = {0, 0, 6, 0, 6, 2, 2, 2, 2, 5, 0, 5};
  double A, cx, cy, out[2];
  shoelace(L, A, cx, cy);
  EXPECT_DOUBLE_EQ(A, 18.0);  // 6 x 2 + 2 x 3
  EXPECT_NEAR(cx, 42.0 / 18, 1e-12);
  EXPECT_NEAR(cy, 33.0 / 18, 1e-12);
  polygon_centroid(6, L.data(), out);
  EXPECT_NEAR(out[0], cx, 1e-12);
  EXPECT_NEAR(out[1], cy, 1e-12);
  // Closed (first point repeated) and clockwise give the same.
  std::vector<double> closed = L;
  closed.push_back(0), closed.push_back(0);
  polygon_centroid(7, closed.data(), out);
  EXPECT_NEAR(out[0], cx, 1e-12);
  std::vector<double> cw;
  for (size_t i = L.size(); i >= 2; i -= 2) cw.push_back(L[i - 2]), cw.push_back(L[i - 1]);
  polygon_centroid(6, cw.data(), out);
  EXPECT_NEAR(out[1], cy, 1e-12);
  // No area: the last point.
  const double line[] = {0, 0, 1, 1, 2, 2};
  polygon_centroid(3, line, out);
  EXPECT_EQ(out[0], 2.0);
}

TEST(BetaSupportType, ContinuousSides) {
  const struct { uint8_t cont; int type; } rows[] = {
      {0x00, 0}, {0x01, 1}, {0x20, 1}, {0x03, 5}, {0x30, 5}, {0x11, 2},
      {0x22, 2}, {0x12, 2}, {0x13, 3}, {0x31, 3}, {0x33, 4}};
  for (const auto& r : rows) EXPECT_EQ(beta_support_type(r.cont, false), r.type) << int(r.cont);
  EXPECT_EQ(beta_support_type(0x00, true), 4);
}

kw_btb_rec col(double x, double y, double N) {
  kw_btb_rec c{};
  c.X = static_cast<int32_t>(x * 1000), c.Y = static_cast<int32_t>(y * 1000);
  c.N = static_cast<float>(N);
  c.NX = static_cast<float>(N * x), c.NY = static_cast<float>(N * y);
  c.active = 1;
  return c;
}

// A rectangular panel from (x0, y0) of a x b m under w kN/m2 listing the given columns.
kw_bts_rec panel(double x0, double y0, double a, double b, double w, std::vector<int16_t> cols) {
  kw_bts_rec p{};
  p.a = static_cast<int32_t>(a * 1000), p.b = static_cast<int32_t>(b * 1000);
  p.A = static_cast<float>(a * b);
  const double cx = x0 + a / 2, cy = y0 + b / 2;
  p.cx = static_cast<int32_t>(cx * 1000), p.cy = static_cast<int32_t>(cy * 1000);
  p.Ax = static_cast<float>(a * b * cx), p.Ay = static_cast<float>(a * b * cy);
  p.W = static_cast<float>(w * a * b);
  p.Wx = static_cast<float>(p.W * cx), p.Wy = static_cast<float>(p.W * cy);
  p.ncol = static_cast<int16_t>(cols.size());
  for (size_t k = 0; k < cols.size(); ++k) p.col[k] = cols[k];
  p.active = 1;
  return p;
}

// The level's running sums from its columns and panels.
void sums(kw_beta_rec& b, const std::vector<kw_btb_rec>& cs, const std::vector<kw_bts_rec>& ps) {
  for (const auto& c : cs) b.W += c.N, b.WX += c.NX, b.WY += c.NY;
  for (const auto& p : ps) b.W += p.W, b.WX += p.Wx, b.WY += p.Wy, b.A += p.A;
}

TEST(BetaLevel, RigidPlateByHand) {
  // One 10 x 8 m panel of 5 kN/m2, corner columns 100 and 100 (y = 0), 300 and 300 (y = 8).
  std::vector<kw_btb_rec> cs = {col(0, 0, 100), col(10, 0, 100), col(10, 8, 300), col(0, 8, 300)};
  std::vector<kw_bts_rec> ps = {panel(0, 0, 10, 8, 5, {0, 1, 2, 3})};
  kw_beta_rec b{};
  sums(b, cs, ps);
  beta_level lv{b, cs.data(), 0, 4, 4, ps.data(), 0, 1};
  EXPECT_EQ(beta_level_solve(lv, BM_RIGID, true), 0);
  EXPECT_FLOAT_EQ(b.W, 1200.0f);
  EXPECT_FLOAT_EQ(b.sigma0, 15.0f);
  EXPECT_NEAR(b.Ix, 10.0 * 512 / 12, 1e-3);
  EXPECT_NEAR(b.Iy, 8.0 * 1000 / 12, 1e-3);
  EXPECT_NEAR(b.ey, 6400.0 / 1200 - 4, 1e-5);
  EXPECT_NEAR(b.ex, 0.0, 1e-6);
  EXPECT_NEAR(b.Mx, 0.0, 1e-3);
  EXPECT_NEAR(b.My, 1600.0, 1e-2);
  EXPECT_NEAR(b.r, std::sqrt((426.6667 + 666.6667) / 80), 1e-4);
  for (const kw_btb_rec& c : cs) {
    const double dY = c.Y / 1000.0 - 4;
    EXPECT_NEAR(c.pressure, 1200.0 / 80 + 1200.0 * (4.0 / 3) / (10.0 * 512 / 12) * dY, 1e-3);
  }
  EXPECT_NEAR(cs[2].pressure, 30.0, 1e-3);
  EXPECT_NEAR(cs[0].pressure, 0.0, 1e-3);
  EXPECT_NEAR(ps[0].ground, 15.0, 1e-3);
  // Uniform: every column σ0; tributary: the panel's total load over its area.
  beta_level_solve(lv, BM_UNIFORM, false);
  EXPECT_FLOAT_EQ(cs[0].pressure, 15.0f);
  ps[0].total_load = 1000.0f;
  beta_level_solve(lv, BM_TRIBUTARY, false);
  EXPECT_FLOAT_EQ(ps[0].ground, 12.5f);
}

TEST(BetaLevel, APanelUnderTensionIsDropped) {
  // Two 10 x 8 m panels side by side without weight, 500 kN at each column of x = 0.
  std::vector<kw_btb_rec> cs = {col(0, 0, 500), col(0, 8, 500), col(10, 0, 0),
                                col(10, 8, 0),  col(20, 0, 0),  col(20, 8, 0)};
  std::vector<kw_bts_rec> ps = {panel(0, 0, 10, 8, 0, {0, 2, 3, 1}),
                                panel(10, 0, 10, 8, 0, {2, 4, 5, 3})};
  kw_beta_rec b{};
  sums(b, cs, ps);
  beta_level lv{b, cs.data(), 0, 6, 6, ps.data(), 0, 2};
  // Without dropping: σ0 = 1000 / 160, ex = -10, Iy = 2 (80 x 25 + 8000 / 12).
  beta_level_solve(lv, BM_RIGID, false);
  const double Iy = 2 * (80 * 25 + 8000.0 / 12);
  EXPECT_NEAR(b.Iy, Iy, 1e-2);
  EXPECT_NEAR(cs[4].pressure, 6.25 - 1000 * 10 / Iy * 10, 1e-3);
  EXPECT_NEAR(ps[1].ground, 6.25 - 1000 * 10 / Iy * 10 / 2, 1e-3);
  EXPECT_EQ(ps[1].active, 1);
  // Dropping: the second panel goes with its columns under tension; then one panel of
  // Iy = 8000 / 12 about x = 5 carries it, σ0 staying at the first pass's.
  std::vector<kw_btb_rec> cs2 = {col(0, 0, 500), col(0, 8, 500), col(10, 0, 0),
                                 col(10, 8, 0),  col(20, 0, 0),  col(20, 8, 0)};
  std::vector<kw_bts_rec> ps2 = {ps[0], ps[1]};
  ps2[0].active = ps2[1].active = 1;
  ps2[1].A = 80;
  kw_beta_rec b2{};
  sums(b2, cs2, ps2);
  beta_level lv2{b2, cs2.data(), 0, 6, 6, ps2.data(), 0, 2};
  EXPECT_EQ(beta_level_solve(lv2, BM_RIGID, true), 1);
  EXPECT_EQ(ps2[1].active, 0);
  EXPECT_EQ(ps2[1].A, 0.0f);
  EXPECT_EQ(cs2[4].active, 0);
  EXPECT_EQ(cs2[2].active, 1);  // the shared columns were not under tension
  EXPECT_FLOAT_EQ(b2.A, 80.0f);
  EXPECT_FLOAT_EQ(b2.sigma0, 6.25f);
  EXPECT_NEAR(b2.Iy, 8000.0 / 12, 1e-3);
  EXPECT_NEAR(cs2[0].pressure, 6.25 + 1000 * 5 / (8000.0 / 12) * 5, 1e-3);
  EXPECT_NEAR(cs2[2].pressure, 6.25 - 1000 * 5 / (8000.0 / 12) * 5, 1e-3);
}

}  // namespace
