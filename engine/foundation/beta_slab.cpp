// Mat slab panels: for every mat panel of KW_BTS, the net upward load on the slab, the
// moments of the simplified slab method by the panel's support type (a cantilever for an
// edge-side panel), the shears, the required bar areas and perimeters and the bond stresses,
// for the ground pressure and for the slab's pressure limit, written back into the panel.
#include <algorithm>
#include <cmath>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "engine/control/calc_start.h"
#include "engine/foundation/found.h"
#include "engine/foundation/zcmft.h"

namespace {

double over(double a, double b) { return b != 0.0 ? a / b : 0.0; }
float fl(double v) { return std::isfinite(v) ? static_cast<float>(v) : 0.0f; }

enum : uint8_t { kBottom = 0x01, kTop = 0x02, kLeft = 0x10, kRight = 0x20 };

}  // namespace

slab_moments slab_moments_of(int support, uint8_t cont, double a, double b, double w,
                             double wx, double lx) {
  const double L = lx * lx;
  slab_moments m{};
  switch (support) {
    case 0: m = {0.0, wx * L / 8.0, 0.0, w * L / 27.0}; break;
    case 1:
      m = {-wx * L / 8.0, wx * L / 8.0, -w * L / 12.0, w * L / 27.0};
      if (cont == kBottom || cont == kTop)
        (a < b ? m.M1 : m.M3) = 0.0;
      else
        (a < b ? m.M3 : m.M1) = 0.0;
      break;
    case 2: m = {-wx * L / 8.0, wx * L / 18.0, -w * L / 12.0, w * L / 36.0}; break;
    case 3: m = {-wx * L / 9.0, wx * L / 18.0, -w * L / 14.0, w * L / 36.0}; break;
    case 4: m = {-wx * L / 12.0, wx * L / 18.0, -w * L / 24.0, w * L / 36.0}; break;
    case 5: {
      const bool bt = cont == (kBottom | kTop), lr = cont == (kLeft | kRight);
      if ((bt && a >= b) || (lr && a < b))
        m = {-wx * L / 12.0, wx * L / 18.0, 0.0, w * L / 27.0};
      else if ((bt && a < b) || (lr && a >= b))
        m = {0.0, wx * L / 8.0, -w * L / 24.0, w * L / 36.0};
      break;
    }
    default: break;
  }
  return m;
}

int beta_slab_calc(int load_case) {
  const zcmft_rec& z = zcmft();
  const ftkyopi_rec* ky = z.kyopi.at(0);
  const int32_t n = wfc_rcnt(WF_KW_BTS);
  const bool shorts = load_case == 1;
  for (int32_t i = 0; i < n; ++i) {
    kw_bts_rec p{};
    if (calc_read(WF_KW_BTS, i, 1, &p) != 1) continue;
    kw_btb_rec col{};
    if (calc_read(WF_KW_BTB, std::max<int16_t>(p.col[0], 0), 1, &col) != 1) col = kw_btb_rec{};
    // The cantilever span of an edge-side panel lies across the edge of its first column: o = 1
    // for a > b on a Y-direction edge, else for a <= b (also when the column is not read).
    const bool y_edge = y_edge_cell(col.x, col.y);
    p.cant = p.a > p.b ? (y_edge ? 1 : 0) : (y_edge ? 0 : 1);
    mconc_rec mc{};
    mtetsu_rec mt{};
    if (!ky || ky->conc <= 0 || ky->bar <= 0 || calc_read(WF_MCONC, ky->conc - 1, 1, &mc) != 1 ||
        calc_read(WF_MTETSU, ky->bar - 1, 1, &mt) != 1)
      continue;
    slist_rec sl{};
    if (p.slist < 1 || calc_read(WF_SLIST, p.slist - 1, 1, &sl) != 1) sl = slist_rec{};

    const double lx = std::min(p.a, p.b) / 1000.0, ly = std::max(p.a, p.b) / 1000.0;
    const double t = p.thick / 1000.0;
    const double net = static_cast<double>(p.ground) - static_cast<double>(mc.gamma) * t;
    const double ws = (static_cast<double>(p.unit_load) + sl.finish_weight) / 1000.0;
    const double limit = p.ground2 / 1000.0;
    const double ft = (shorts ? mt.ft_short : mt.ft_long) * 10.0;
    const double fa = static_cast<double>(shorts ? mc.fa_short_other : mc.fa_long_other) * 10.0;
    const double c = ky->mat_cover / 100.0;
    const double j = (t - c) * 7.0 / 8.0;
    if (lx == 0.0 || j <= 0.0 || ft == 0.0 || fa == 0.0)
      comp_logf("mat slab panel %d: no span, lever arm or allowable stress; its quotients are "
                "0\n", i + 1);
    for (int r = 0; r < 2; ++r) {
      if (r == 1 && limit == 0.0) continue;
      const double w = r == 0 || limit <= ws ? net - ws : limit - ws;
      const double lx4 = std::pow(lx, 4), ly4 = std::pow(ly, 4);
      const double wx = over(ly4, lx4 + ly4) * w;
      slab_moments m = slab_moments_of(p.support, p.cont, p.a, p.b, w, wx, lx);
      double Q0 = std::fabs(0.52 * w * lx), Q1 = std::fabs(0.46 * w * lx);
      if (p.side_panel) {
        m = p.cant == 0 ? slab_moments{w * lx * lx / 2.0, 0, 0, 0}
                        : slab_moments{0, 0, w * ly * ly / 2.0, 0};
        Q0 = p.cant == 0 ? w * lx : 0.0;
        Q1 = p.cant == 0 ? 0.0 : w * ly;
      }
      const double M[4] = {m.M1, m.M2, m.M3, m.M4};
      for (int k = 0; k < 4; ++k) {
        p.M[r][k] = fl(M[k]);
        p.at[r][k] = fl(std::fabs(over(M[k], ft * j)) * 10000.0);
      }
      p.Q[r][0] = fl(Q0), p.Q[r][1] = fl(Q1);
      p.phi[r][0] = fl(over(Q0, fa * j) * 100.0);
      p.phi[r][1] = fl(over(Q1, fa * j) * 100.0);
      p.tau[r][0] = fl(over(Q0, lx * j));
      p.tau[r][1] = fl(over(Q1, ly * j));
      p.w[r] = p.w_again[r] = fl(w);
      p.wx[r] = fl(wx);
    }
    p.cover = fl(c);
    p.j = fl(j);
    p.ft = fl(ft / 1000.0);
    p.fa = fl(fa / 1000.0);
    calc_write(WF_KW_BTS, i, 1, &p);
  }
  return 0;
}
