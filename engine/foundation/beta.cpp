/*
 * Solves the ground pressure of one mat level from the running sums of load, area and their
 * moments. Centroids come first, then the panel inertias about the area centroid, then column
 * pressures and last the panel pressures, each step reading what the one before stored in the
 * level record. When dropping is on, the solver takes a panel out of the sums and repeats the
 * whole chain, so the record and both tables change in place.
 */
#include "engine/foundation/beta.h"

#include <algorithm>
#include <cmath>

namespace {

double over(double a, double b) { return b != 0.0 ? a / b : 0.0; }
float fl(double v) { return std::isfinite(v) ? static_cast<float>(v) : 0.0f; }

kw_btb_rec* column(beta_level& lv, int16_t n) {
  return n >= 0 && n < lv.ncols ? &lv.cols[n] : nullptr;
}

int listed(const kw_bts_rec& p) {
  return std::clamp<int>(p.ncol, 0, KW_BTS_COLUMNS);
}

// Under tension: the pressure below the slab's pressure limit (N/m2).
bool tension(double pressure, const kw_bts_rec& p) { return pressure - p.ground2 / 1000.0 < 0.0; }

}  // namespace

void polygon_centroid(int n, const double* pts, double out[2]) {
  out[0] = out[1] = 0.0;
  if (n < 1 || !pts) return;
  const double XL = pts[2 * (n - 1)], YL = pts[2 * (n - 1) + 1];
  double Sx = 0.0, Sy = 0.0, S = 0.0;
  for (int i = 1; i < n; ++i) {
    const double x0 = pts[2 * (i - 1)], y0 = pts[2 * (i - 1) + 1];
    const double x1 = pts[2 * i], y1 = pts[2 * i + 1];
    // Twice the signed area of the triangle with the last point; the sign cancels in the division
    // by S, so either winding works. The square (0,0), (2,0), (2,2), (0,2) gives S = 8 and Sx =
    // 24, hence X = (24/8 + 0)/3 = 1.
    const double d = (x0 - XL) * (y1 - YL) - (x1 - XL) * (y0 - YL);
    Sx += (x1 + x0) * d;
    Sy += (y1 + y0) * d;
    S += d;
  }
  if (S == 0.0) {
    out[0] = XL, out[1] = YL;
    return;
  }
  out[0] = (Sx / S + XL) / 3.0;
  out[1] = (Sy / S + YL) / 3.0;
}

int beta_support_type(uint8_t cont, bool all_continuous) {
  if (all_continuous) return 4;
  const int n = ((cont & 0x01) != 0) + ((cont & 0x02) != 0) + ((cont & 0x10) != 0) +
                ((cont & 0x20) != 0);
  if (n == 2) return cont == 0x03 || cont == 0x30 ? 5 : 2;
  return n;
}

void beta_centroid(beta_level& lv, bool first_pass) {
  kw_beta_rec& b = lv.rec;
  double AX = 0.0, AY = 0.0;
  for (int32_t i = lv.p0; i < lv.p1; ++i)
    if (lv.panels[i].active) AX += lv.panels[i].Ax, AY += lv.panels[i].Ay;
  b.AX = fl(AX), b.AY = fl(AY);
  b.gx = fl(over(b.WX, b.W)), b.gy = fl(over(b.WY, b.W));
  b.cx = fl(over(AX, b.A)), b.cy = fl(over(AY, b.A));
  b.ex = b.gx - b.cx, b.ey = b.gy - b.cy;
  if (first_pass) b.sigma0 = fl(over(b.W, b.A));
}

void beta_panel_inertia(beta_level& lv, kw_bts_rec& p) {
  const double a = p.a / 1000.0, bb = p.b / 1000.0;
  const double dX = lv.rec.cx - p.cx / 1000.0, dY = lv.rec.cy - p.cy / 1000.0;
  // Parallel-axis sum: a panel 4 m by 3 m whose centre lies 2 m off in Y gives 12·4 + 4·27/12 =
  // 57.
  p.Ix = fl(a * bb * dY * dY + a * bb * bb * bb / 12.0);
  p.Iy = fl(a * bb * dX * dX + bb * a * a * a / 12.0);
  lv.rec.Ix += p.Ix;
  lv.rec.Iy += p.Iy;
}

void beta_inertia_sum(beta_level& lv) {
  kw_beta_rec& b = lv.rec;
  b.Ixy = b.Ix + b.Iy;
  b.r = fl(b.A > 0.0f && b.Ixy > 0.0f ? std::sqrt(b.Ixy / b.A) : 0.0);
  const double k = b.r > 0.0f ? std::sqrt(12.0 / b.r) : 0.0;
  b.ex_r = fl(over(b.ex, k));
  b.ey_r = fl(over(b.ey, k));
  b.Mx = b.W * b.ex;
  b.My = b.W * b.ey;
}

void beta_column_sigma(beta_level& lv, kw_btb_rec& c, int method) {
  const kw_beta_rec& b = lv.rec;
  if (method == BM_UNIFORM) {
    c.pressure = b.sigma0;
    return;
  }
  c.dX = fl(c.X / 1000.0 - b.cx);
  c.dY = fl(c.Y / 1000.0 - b.cy);
  const double W = b.W;
  c.pressure = fl(over(W * b.ey, b.Ix) * c.dY + over(W * b.ex, b.Iy) * c.dX + b.sigma0);
}

void beta_panel_sigma(beta_level& lv, kw_bts_rec& p, int method) {
  if (method == BM_TRIBUTARY) {
    // Needs total_load filled in before the solve, since nothing here computes it.
    p.ground = fl(over(p.total_load, p.A));
    return;
  }
  double sum = 0.0;
  int n = 0;
  for (int k = 0; k < listed(p); ++k)
    if (const kw_btb_rec* c = column(lv, p.col[k]); c && c->active) sum += c->pressure, ++n;
  p.ground = fl(n > 0 ? sum / n : 0.0);
}

int beta_level_solve(beta_level& lv, int method, bool drop) {
  kw_beta_rec& b = lv.rec;
  int dropped = 0;
  for (bool first = true;; first = false) {
    beta_centroid(lv, first);
    // The panel step adds to these, so they must restart at zero on each pass.
    b.Ix = b.Iy = 0.0f;
    for (int32_t i = lv.p0; i < lv.p1; ++i)
      if (lv.panels[i].active) beta_panel_inertia(lv, lv.panels[i]);
    beta_inertia_sum(lv);
    for (int32_t i = lv.c0; i < lv.c1; ++i)
      if (lv.cols[i].active) beta_column_sigma(lv, lv.cols[i], method);
    kw_bts_rec* worst = nullptr;
    double lowest = 999999.875;
    for (int32_t i = lv.p0; i < lv.p1; ++i) {
      kw_bts_rec& p = lv.panels[i];
      if (!p.active) continue;
      beta_panel_sigma(lv, p, method);
      // The limit is divided by 1000 before the comparison: with a limit of 500, a panel at 0.4
      // qualifies and one at 0.5 does not.
      if (tension(p.ground, p) && p.ground < lowest) lowest = p.ground, worst = &p;
    }
    if (!drop || !worst) break;
    kw_bts_rec& p = *worst;
    for (int k = 0; k < listed(p); ++k) {
      kw_btb_rec* c = column(lv, p.col[k]);
      // Clearing the active flag below keeps a column shared by two dropped panels from being
      // subtracted twice.
      if (!c || !c->active || !tension(c->pressure, p)) continue;
      b.W -= c->N, b.WX -= c->NX, b.WY -= c->NY;
      c->active = 0;
      c->pressure = 0.0f;
    }
    // The area must leave the level sum before p.A is zeroed. Each repeat retires one panel, so
    // the loop ends.
    b.W -= p.W, b.A -= p.A, b.WX -= p.Wx, b.WY -= p.Wy;
    p.active = 0;
    p.ground = 0.0f;
    p.A = 0.0f;
    ++dropped;
  }
  return dropped;
}
