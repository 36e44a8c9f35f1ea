// Mat ground pressure of a level against the rigid-plate formula σ = ΣW/ΣA + ΣW·ey/Ix·dY +
// ΣW·ex/Iy·dX worked by hand, the pressure methods, the dropping of a panel under tension,
// the polygon centroid against the shoelace formula, and the support types.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/records/anchor.h"
#include "common/recfile/records/masters.h"
#include "engine/foundation/beta.h"
#include "tests/engine/foundation/found_test.h"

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

// The lattice walk of the mat step over a 6 x 3 m building of two 3 x 3 m mat panels with
// foundation columns at the middles of their edges.
class MatWalk : public FoundTest {
 protected:
  Building b;
  void SetUp() override {
    FoundTest::SetUp();
    b.sx = 2, b.sy = 1, b.nz = 2;
    b.lay();
    b.kicnt.count[KICNT_COLUMNS] = 5;
  }
  void column(int x, int y, int32_t frd) {
    elm_rec& e = b.element(x, y, 0);
    e.N = 1;
    e.atm[0].P = ATM_FOUNDATION | ATM_WALL_COLUMN;
    e.atm[0].OT[0] = 3000.0f;
    e.atm[0].FRD = frd;
  }
};

TEST_F(MatWalk, ColumnsPanelsAndTheLevelByHand) {
  column(2, 1, 0), column(4, 1, 1), column(3, 2, 2), column(2, 3, 3), column(4, 3, 4);
  b.cell(2, 2, 0).flags |= PANEL_LOWER_FLOOR;
  b.cell(4, 2, 0).flags |= PANEL_LOWER_FLOOR;
  std::vector<kw_kjc_rec> kjc(5);
  const float N[5] = {100, 100, 200, 300, 300};
  for (int i = 0; i < 5; ++i) kjc[i].N_T = N[i];
  slist_rec sl{};
  sl.unit_load = 5000;  // 5 kN/m2
  sl.thick = 150;
  put(WF_SLIST, std::vector<slist_rec>{sl});
  load(b);
  ASSERT_EQ(stor_load(0), 0);
  ASSERT_EQ(elms_load(), 0);
  put(WF_KW_KJC2, kjc);
  for (int x : {2, 4}) {
    sseg_rec* s = model_panel(g_model, x, 2, 0);
    ASSERT_NE(s, nullptr);
    s->lower_slist[0] = 1;
    s->far_x = static_cast<int16_t>(x), s->far_y = 2;
  }
  ASSERT_EQ(beta_mat_levels(), 0);
  const auto lv = get<kw_beta_rec>(WF_KW_BETA);
  const auto cs = get<kw_btb_rec>(WF_KW_BTB);
  const auto ps = get<kw_bts_rec>(WF_KW_BTS);
  ASSERT_EQ(lv.size(), 1u);
  ASSERT_EQ(cs.size(), 5u);
  ASSERT_EQ(ps.size(), 2u);
  // Columns: X edges first, then Y edges.
  const int32_t at[5][2] = {{1500, 0}, {4500, 0}, {1500, 3000}, {4500, 3000}, {3000, 1500}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(cs[i].X, at[i][0]) << i;
    EXPECT_EQ(cs[i].Y, at[i][1]) << i;
  }
  const double W = 1000 + 2 * 45.0, A = 18.0;
  double WY = 2 * 45.0 * 1.5;
  for (int i = 0; i < 5; ++i) WY += cs[i].N * at[i][1] / 1000.0;
  const double ey = WY / W - 1.5, Ix = 6.0 * 27 / 12, Iy = 3.0 * 216 / 12;
  EXPECT_NEAR(lv[0].W, W, 1e-3);
  EXPECT_NEAR(lv[0].A, A, 1e-5);
  EXPECT_NEAR(lv[0].cx, 3.0, 1e-5);
  EXPECT_NEAR(lv[0].cy, 1.5, 1e-5);
  EXPECT_NEAR(lv[0].ex, 0.0, 1e-5);
  EXPECT_NEAR(lv[0].ey, ey, 1e-5);
  EXPECT_NEAR(lv[0].Ix, Ix, 1e-4);
  EXPECT_NEAR(lv[0].Iy, Iy, 1e-4);
  EXPECT_FLOAT_EQ(lv[0].xmin, 0.0f);
  EXPECT_FLOAT_EQ(lv[0].xmax, 6.0f);
  EXPECT_FLOAT_EQ(lv[0].ymax, 3.0f);
  EXPECT_EQ(lv[0].npanels, 2);
  double s[5];
  for (int i = 0; i < 5; ++i) {
    s[i] = W / A + W * ey / Ix * (at[i][1] / 1000.0 - 1.5);
    EXPECT_NEAR(cs[i].pressure, s[i], 1e-3) << i;
  }
  // Panel 1: 3 x 3 m from (0, 0), its bottom, right and top columns; right side continuous.
  EXPECT_EQ(ps[0].a, 3000);
  EXPECT_EQ(ps[0].b, 3000);
  EXPECT_FLOAT_EQ(ps[0].A, 9.0f);
  EXPECT_EQ(ps[0].cx, 1500);
  EXPECT_EQ(ps[0].cy, 1500);
  EXPECT_NEAR(ps[0].W, 45.0, 1e-4);
  ASSERT_EQ(ps[0].ncol, 3);
  EXPECT_EQ(ps[0].col[0], 0);
  EXPECT_EQ(ps[0].col[1], 4);
  EXPECT_EQ(ps[0].col[2], 2);
  EXPECT_EQ(ps[0].cont, 0x20);
  EXPECT_EQ(ps[1].cont, 0x10);
  EXPECT_EQ(ps[0].support, 1);
  EXPECT_NEAR(ps[0].ground, (s[0] + s[4] + s[2]) / 3, 1e-3);
  // The shared column on the continuous side counts half in each panel.
  EXPECT_NEAR(ps[0].total_load, 45 + 100 + 0.5 * 200 + 300, 1e-3);
  EXPECT_NEAR(ps[1].total_load, 45 + 100 + 0.5 * 200 + 300, 1e-3);
  // Links into the model and its file.
  EXPECT_EQ(model_panel(g_model, 2, 2, 0)->mat_bts, 1);
  EXPECT_EQ(model_panel(g_model, 4, 2, 0)->mat_bts, 2);
  sseg_rec f{};
  ASSERT_EQ(wfc_read(WF_SSEG, model_cell(g_model, 4, 2, 0)->index, 1, &f), int(sizeof f));
  EXPECT_EQ(f.mat_bts, 2);

  // The overturning record: the beam stage's strip values give way to the mat's extents,
  // distances and resisting moments; its σs and overturning moments stay.
  EXPECT_EQ(beta_tento_store(), -1);
  EXPECT_NE(runlog().find("KW_TENTO: no overturning record"), std::string::npos);
  EXPECT_EQ(wfc_rcnt(WF_KW_TENTO), 0);
  kw_tento_rec t{};
  t.strips[0] = 2, t.strips[1] = 3;
  t.sigma_s = 100, t.bx = 0.45f, t.by = 0.45f, t.w0 = 80, t.lx = 9, t.ly = 9;
  t.mo[0] = 500, t.mo[1] = 950, t.mw[0] = 100, t.mw[1] = 850;
  put(WF_KW_TENTO, std::vector<kw_tento_rec>{t});
  ASSERT_EQ(beta_tento_store(), 0);
  const auto to = get<kw_tento_rec>(WF_KW_TENTO);
  ASSERT_EQ(to.size(), 1u);
  EXPECT_EQ(to[0].mat, 1);
  EXPECT_EQ(to[0].strips[0], 0);
  EXPECT_EQ(to[0].w0, 0.0f);
  EXPECT_EQ(to[0].bx, 0.0f);
  EXPECT_FLOAT_EQ(to[0].lx, 6.0f);
  EXPECT_FLOAT_EQ(to[0].ly, 3.0f);
  EXPECT_NEAR(to[0].x_bal[0], 3.0, 1e-5);
  EXPECT_NEAR(to[0].x_bal[1], 1.5, 1e-5);
  // Mr = Iy / 3 · 100 = 1800 and Ix / 1.5 · 100 = 900.
  EXPECT_NEAR(to[0].mr[0], Iy / 3.0 * 100, 1e-2);
  EXPECT_NEAR(to[0].mr[1], Ix / 1.5 * 100, 1e-2);
  EXPECT_EQ(to[0].mo[0], 500.0f);
  EXPECT_EQ(to[0].judge[0], 1);  // 500 <= 1800
  EXPECT_EQ(to[0].judge[1], 2);  // 950 > 900
  EXPECT_EQ(to[0].judge[2], 1);  // 100 <= 1800
  EXPECT_EQ(to[0].judge[3], 1);  // 850 <= 900
  // The wind case takes the same resisting side, which needs no weight.
  EXPECT_EQ(to[0].wind_own, 1);
  EXPECT_EQ(to[0].mr_wind[0], to[0].mr[0]);
  EXPECT_EQ(to[0].mr_wind[1], to[0].mr[1]);
  EXPECT_EQ(to[0].x_bal_wind[1], to[0].x_bal[1]);
  EXPECT_EQ(to[0].w_wind, 0.0f);
}

TEST_F(MatWalk, NoPanelNoLevelRecordAndAllocationFailureWritesNothing) {
  column(2, 1, 0);
  load(b);
  ASSERT_EQ(stor_load(0), 0);
  ASSERT_EQ(elms_load(), 0);
  put(WF_KW_KJC2, std::vector<kw_kjc_rec>(5));
  ASSERT_EQ(beta_mat_levels(), 0);
  EXPECT_EQ(wfc_rcnt(WF_KW_BETA), 0);
  EXPECT_EQ(wfc_rcnt(WF_KW_BTB), 1);
  seam_alloc_bind(failing_alloc);
  g_fail_at = 1;
  EXPECT_EQ(beta_mat_levels(), -1);
  seam_alloc_bind(nullptr);
  EXPECT_EQ(g_fail_at, -1);
  EXPECT_NE(runlog().find("seta malloc error"), std::string::npos);
  EXPECT_EQ(wfc_rcnt(WF_KW_BTB), 0);
}

// The overturning of a mat: the 10 x 8 m panel (Ix 426.667, Iy 666.667 about its centre) and
// σs 100: Mr = Iy / 5 · 100 and Ix / 4 · 100; with the area centroid off the middle the
// larger distance counts.
TEST(BetaTento, ResistingMomentsAndJudgements) {
  kw_beta_rec lv{};
  lv.xmin = 0, lv.xmax = 10, lv.ymin = 0, lv.ymax = 8;
  lv.cx = 5, lv.cy = 4;
  lv.Ix = 10.0f * 8 * 8 * 8 / 12, lv.Iy = 8.0f * 10 * 10 * 10 / 12;
  const float mo[2] = {13000, 11000}, mw[2] = {14000, 10000};
  beta_tento_result r = beta_tento_eval(lv, 100.0f, mo, mw);
  EXPECT_FLOAT_EQ(r.lx, 10.0f);
  EXPECT_FLOAT_EQ(r.ly, 8.0f);
  EXPECT_FLOAT_EQ(r.dx, 5.0f);
  EXPECT_FLOAT_EQ(r.dy, 4.0f);
  EXPECT_NEAR(r.mr[0], 666.6667 / 5 * 100, 1e-2);
  EXPECT_NEAR(r.mr[1], 426.6667 / 4 * 100, 1e-2);
  EXPECT_EQ(r.judge[0], 1);  // 13000 <= 13333
  EXPECT_EQ(r.judge[1], 2);  // 11000 > 10667
  EXPECT_EQ(r.judge[2], 2);  // 14000 > 13333
  EXPECT_EQ(r.judge[3], 1);  // 10000 <= 10667
  lv.cx = 3, lv.cy = 5.5f;
  r = beta_tento_eval(lv, 100.0f, mo, mw);
  EXPECT_FLOAT_EQ(r.dx, 7.0f);
  EXPECT_FLOAT_EQ(r.dy, 5.5f);
  EXPECT_NEAR(r.mr[0], 666.6667 / 7 * 100, 1e-2);
  // A mat of no extent resists nothing.
  const kw_beta_rec none{};
  r = beta_tento_eval(none, 100.0f, mo, mw);
  EXPECT_EQ(r.mr[0], 0.0f);
  EXPECT_EQ(r.judge[0], 2);
}
