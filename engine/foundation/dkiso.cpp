// Direct foundation footings: for every foundation list entry of a direct foundation, the
// ground pressure under its footing (long-term and the two seismic loadings in each
// direction), the cantilever moment and shear of the footing slab per metre of width, the
// required bar area and perimeter and the shear stress, into T_DKISO.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/numerics/frame/frame_work.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "engine/control/calc_start.h"
#include "engine/foundation/found.h"
#include "engine/foundation/si_conv.h"
#include "engine/foundation/zcmft.h"
#include "platform/plat_text.h"

namespace {

// a / b, or 0 when b is 0 (a footing or section without size has no stress).
double over(double a, double b) { return b != 0.0 ? a / b : 0.0; }

float fl(double v) { return std::isfinite(v) ? static_cast<float>(v) : 0.0f; }

// Master stress in hundredths of N/mm2 to t/m2.
double tm2(double hundredths) { return grav_stress(hundredths / 100.0) * 10.0; }

struct slab_values {
  double sig, net, M, Q, bar, phi, tau;
};

// The footing slab for a load Nl (with the footing weight) and N (without): pressure, net
// pressure, the cantilever moment and shear over l per metre of width, and their section
// values with the lever arm j and the allowable stresses ft and fa (t/m2).
slab_values slab(double Nl, double N, double A, double alpha, double l, double j, double ft,
                 double fa) {
  slab_values s{};
  s.sig = over(Nl, A) * alpha;
  s.net = over(N, A);
  s.M = s.net * l * l / 2.0;
  s.Q = s.net * l;
  s.bar = over(s.M, ft * j) * 10000.0;
  s.phi = over(s.Q, fa * j) * 100.0;
  s.tau = over(s.Q, j) * 1000.0 / 10000.0;  // per metre of width
  return s;
}

void put_slab(t_dkiso_rec& t, int q, int k, const slab_values& s) {
  auto at = [q, k](dkiso_block& b) -> float& { return k < 0 ? b.long_term(q) : b.seismic(q, k); };
  at(t.sig) = fl(s.sig);
  at(t.sig_net) = fl(s.net);
  at(t.bar) = fl(s.bar);
  at(t.phi) = fl(s.phi);
  at(t.tau) = fl(s.tau);
  if (k < 0) {
    t.M_long[q] = fl(s.M);
    t.Q_long[q] = fl(s.Q);
  } else {
    t.M_seis[q][k] = fl(s.M);
    t.Q_seis[q][k] = fl(s.Q);
  }
}

struct entry_name {
  char s[sizeof(kslist_rec::name) + 1] = {};
  explicit entry_name(const kslist_rec& k) { std::memcpy(s, k.name, sizeof k.name); }
};

// The T_DKISO record of entry i (gravitational units) in the combinations of lc, or false when
// the entry has none.
bool dkiso_entry(int32_t i, const kslist_rec& ks, const load_combos& lc, t_dkiso_rec& t) {
  const entry_name name(ks);
  if (ks.ftftin == 0) {
    comp_logf(sj(" 基礎用荷重集中リスト[%3d]  名称[%s]  フーチングリストを指定していません\n"),
              i + 1, name.s);
    return false;
  }
  ftftin_rec ft{};
  mconc_rec mc{};
  mtetsu_rec mt{};
  if (ks.ftftin < 0 || calc_read(WF_FTFTIN, ks.ftftin - 1, 1, &ft) != 1 || ft.conc == 0 ||
      ft.steel == 0 || calc_read(WF_MCONC, ft.conc - 1, 1, &mc) != 1 ||
      calc_read(WF_MTETSU, ft.steel - 1, 1, &mt) != 1)
    return false;
  const float in[] = {ks.n_t, ks.snow_n, ks.force[0], ks.force[1], ks.force[2], ks.force[3], ft.surcharge,
                      ft.df, ft.gamma, ft.alpha, ft.cover, ft.size_x, ft.size_y, ft.thick,
                      ft.cantilever, mc.fa_long_other, mc.fa_short_other};
  if (!std::all_of(std::begin(in), std::end(in), [](float v) { return std::isfinite(v); })) {
    comp_logf("direct footing %d (%s): a load or footing value is not a number; no record\n",
              i + 1, name.s);
    return false;
  }
  const double Bx = ft.size_x, By = ft.size_y, A = Bx * By;
  const double N = grav_force(ks.n_t);
  const double W = A * grav_force(ft.surcharge) + A * ft.df * grav_force(ft.gamma);
  const double NL = N + W;
  const double j = (ft.thick - ft.cover / 100.0) * 7.0 / 8.0;
  const double ft_long = tm2(mt.ft_long), ft_short = tm2(mt.ft_short);
  const double fa_long = tm2(mc.fa_long_other), fa_short = tm2(mc.fa_short_other);
  if (A == 0.0 || j == 0.0 || ft_long == 0.0 || ft_short == 0.0 || fa_long == 0.0 ||
      fa_short == 0.0)
    comp_logf("direct footing %d (%s): no footing size, lever arm or allowable stress; its "
              "quotients are 0\n", i + 1, name.s);
  // The seismic cases in the Order's combination G + P (+ 0.35 S) + K: n_t is the long-term
  // total, which holds the long-term snow of a multi-snow area (0.7 S).
  const double snow_shift = lc.on_total(CB_SEISMIC) * grav_force(ks.snow_n);
  for (int q = 0; q < 2; ++q) {
    put_slab(t, q, -1, slab(NL, N, A, ft.alpha, ft.cantilever, j, ft_long, fa_long));
    t.NL[q] = fl(NL);
    // A footing wider in Y takes the forces of the other direction.
    const int m = Bx < By ? 1 - q : q;
    for (int k = 0; k < 2; ++k) {
      const double dN = grav_force(ks.force[2 * m + k]) + snow_shift;
      put_slab(t, q, k, slab(NL + dN, N + dN, A, ft.alpha, ft.cantilever, j, ft_short, fa_short));
      t.Ns[q][k] = fl(NL + dN);
    }
  }
  t.Bx = ft.size_x, t.By = ft.size_y;
  t.D[0] = t.D[1] = ft.thick;
  t.w = fl(grav_force(ft.surcharge));
  t.Df = ft.df;
  t.gamma = fl(grav_force(ft.gamma));
  t.cover[0] = t.cover[1] = t.cover[2] = ft.cover;
  if (const ftkyopi_rec* ky = zcmft().kyopi.at(0)) {
    t.kyopi[0] = fl(grav_force(ky->fe));
    t.kyopi[1] = fl(grav_force(ky->fe_short));
  }
  t.j[0] = t.j[1] = fl(j);
  t.ft308 = ft.bar_size, t.ft309 = ft.bar_code2;
  std::memcpy(t.name, ks.name, sizeof t.name);
  t.ksl = static_cast<int16_t>(std::min<int32_t>(i + 1, INT16_MAX));
  return true;
}

}  // namespace

int dkiso_calc() {
  wfc_clear(WF_T_DKISO);
  const load_combos lc = found_combos();
  const int32_t n = wfc_rcnt(WF_KSLIST);
  int32_t written = 0;
  for (int32_t i = 0; i < n; ++i) {
    kslist_rec ks{};
    if (calc_read(WF_KSLIST, i, 1, &ks) != 1) continue;
    if (ks.found_kind == 0) continue;
    t_dkiso_rec t{};
    const bool made = dkiso_entry(i, ks, lc, t);
    if (made) {
      dkiso_conv(&t, 1, 0);
      if (calc_write(WF_T_DKISO, written, 1, &t) != 0) continue;
      ++written;
    }
    kslist_rec again{};
    if (calc_read(WF_KSLIST, i, 1, &again) != 1) continue;
    // An entry without a footing record links none (not one of an earlier run).
    again.dkiso = made ? static_cast<int16_t>(std::min<int32_t>(written, INT16_MAX)) : 0;
    calc_write(WF_KSLIST, i, 1, &again);
  }
  const zcmft_rec& z = zcmft();
  const int32_t footings = std::min(z.outp_cnt, z.outp.count);
  if (footings > 0) calc_write(WF_FTOUTP, 0, footings, z.outp.data);
  return 0;
}
