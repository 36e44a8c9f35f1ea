// Overturning of the building on strip foundations: the weight of the building and its
// foundation balanced by a soil pressure that reaches the short-term allowable value along
// one edge strip and spreads as a triangle over the crossing strips, against the overturning
// moments of the seismic and the wind forces in X and in Y. The wind case resists with the
// weight without the snow that the seismic weights of a multi-snow area hold: uplift governs
// with the lighter building (G + P + W).
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/seismic.h"
#include "engine/column/anchor.h"
#include "engine/column/anchor_io.h"

namespace {

double finite_or_0(double v) { return std::isfinite(v) ? v : 0.0; }

// The snow S on the building as stage 0 loads it: the floors' and the roofs' snow handed to
// every wall column and girder (the floor-pass records of the plain load set).
double building_snow() {
  double s = 0.0;
  std::vector<kjcw_rec> c(static_cast<size_t>(std::max(wfc_rcnt(WF_KW_KJCW), 0)));
  if (!c.empty() && calc_read(WF_KW_KJCW, 0, static_cast<int32_t>(c.size()), c.data()) != static_cast<int32_t>(c.size()))
    c.clear();
  for (const kjcw_rec& r : c) s += finite_or_0(r.S_S) + finite_or_0(r.CSS);
  std::vector<kjgw_rec> g(static_cast<size_t>(std::max(wfc_rcnt(WF_KW_KJGW), 0)));
  if (!g.empty() && calc_read(WF_KW_KJGW, 0, static_cast<int32_t>(g.size()), g.data()) != static_cast<int32_t>(g.size()))
    g.clear();
  for (const kjgw_rec& r : g)
    for (int e = 0; e < 2; ++e) s += finite_or_0(r.S_S[e]) + finite_or_0(r.CSS[e]);
  return s;
}

}  // namespace

double tento_resist(double w, double ss, double b, double n, double l, double lc, double eps,
                    double* x) {
  const double strip = ss * b * lc;  // what the edge strip carries at full pressure
  const double den = n * ss * b;
  double bal = std::fabs(den) >= eps ? 2.0 * (w - strip) / den : 0.0;
  if (!(bal > 0)) bal = 0.0;
  *x = bal;
  // A building lighter than the edge strip can carry puts its whole weight on that strip:
  // its reactions cannot resist more than W L / 2 about the centre.
  if (w < strip) return w * l / 2.0;
  return (l / 2.0 - bal / 3.0 - b / 2.0) * ss * bal * b * n / 2.0 + strip * l / 2.0;
}

int tento_check() {
  wfc_clear(WF_KW_TENTO);
  wkhan2_rec h{};
  calc_wkhan2_read(h);
  const double lx = finite_or_0(h.head.lx), ly = finite_or_0(h.head.ly);
  const double ss = 2.0 * finite_or_0(h.head.soil);
  const double bx = finite_or_0(h.head.strip_width), by = finite_or_0(h.strip_width_y);
  const double w0 = finite_or_0(h.head.found_weight);
  const double nx = h.head.strips[0], ny = h.head.strips[1];

  // KW_JIS holds the ground-level row first and then the storeys from the lowest: every row
  // weighs in, and row k's force acts at the height above the base of the level on top of
  // storey k (the base heights of JIS_K, then the storey heights from the lowest); the
  // ground-level row's own force acts at height 0. The wind records run from the top storey.
  jis_k_rec jk{};
  calc_read(WF_JIS_K, 0, 1, &jk);
  const int nz = model_grid(g_model).nz;
  const int rows = std::clamp(std::min(nz, wfc_rcnt(WF_KW_JIS) / 2), 0, MAX_LEVELS);
  double lever = (jk.base_offset + jk.base2_height) / 1000.0;
  double w = w0, mo[2] = {0, 0}, mw[2] = {0, 0};
  const int winds = wfc_rcnt(WF_KW_WIND);
  for (int k = 0; k < rows; ++k) {
    double z = 0.0;  // the lever arm of row k
    if (k > 0) {
      wkai_rec kai{};
      anchor_rec(WF_WKAI, nz - k, kai);
      lever += kai.height / 1000.0;
      z = lever;
    }
    kw_jis_rec jx{}, jy{};
    calc_read(WF_KW_JIS, 2 * k, 1, &jx);
    calc_read(WF_KW_JIS, 2 * k + 1, 1, &jy);
    kw_wind_rec wr{};
    if (nz - k - 1 < winds) calc_read(WF_KW_WIND, nz - k - 1, 1, &wr);
    w += finite_or_0(jx.wi);
    mo[0] += finite_or_0(jx.si) * z;
    mo[1] += finite_or_0(jy.si) * z;
    mw[0] += finite_or_0(wr.force[0]) * z;
    mw[1] += finite_or_0(wr.force[1]) * z;
  }
  // The seismic weights of a multi-snow area hold their share of the snow; the wind case
  // takes the weight without it.
  snows_rec sn{};
  if (calc_read(WF_SNOWS, 0, 1, &sn) != 1) sn = snows_rec{};
  const double snow_out = sn.kind == SNOW_MULTI ? std::max(finite_or_0(sn.f_seismic), 0.0) * building_snow() : 0.0;
  const double w_wind = std::max(w - snow_out, 0.0);
  double xb[2] = {0, 0}, xw[2] = {0, 0};
  const double mr[2] = {tento_resist(w, ss, bx, nx, lx, ly, 1e-10, &xb[0]),
                        tento_resist(w, ss, by, ny, ly, lx, 1e-9, &xb[1])};
  const double mr_w[2] = {tento_resist(w_wind, ss, bx, nx, lx, ly, 1e-10, &xw[0]),
                          tento_resist(w_wind, ss, by, ny, ly, lx, 1e-9, &xw[1])};
  kw_tento_rec r{};
  for (int d = 0; d < 2; ++d) {
    r.judge[d] = mo[d] <= mr[d] ? 1 : 2;
    r.judge[2 + d] = mw[d] <= mr_w[d] ? 1 : 2;
    r.x_bal[d] = anchor_f(xb[d]);
    r.mo[d] = anchor_f(mo[d]);
    r.mw[d] = anchor_f(mw[d]);
    r.mr[d] = anchor_f(mr[d]);
    r.x_bal_wind[d] = anchor_f(xw[d]);
    r.mr_wind[d] = anchor_f(mr_w[d]);
  }
  r.wind_own = 1;
  r.w = anchor_f(w);
  r.w_wind = anchor_f(w_wind);
  r.snow_out = anchor_f(snow_out);
  r.strips[0] = h.head.strips[0];
  r.strips[1] = h.head.strips[1];
  r.sigma_s = anchor_f(ss);
  r.bx = anchor_f(bx);
  r.by = anchor_f(by);
  r.w0 = anchor_f(w0);
  r.lx = anchor_f(lx);
  r.ly = anchor_f(ly);
  calc_write(WF_KW_TENTO, wfc_rcnt(WF_KW_TENTO), 1, &r);
  return 0;
}
