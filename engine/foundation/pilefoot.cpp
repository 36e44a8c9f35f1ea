// Torsion and shear of the pile footings: the torsion moment that the pile heads put into a
// footing in each direction, the torsion bar quantities and the shear and axial stress terms
// of the footing section. Gravitational units (kgf, cm) while the pile steps run.
#include <cmath>
#include <string>

#include "common/numerics/rebar.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "engine/control/calc_io.h"
#include "engine/foundation/found.h"
#include "engine/foundation/si_conv.h"
#include "engine/foundation/zcmft.h"
#include "platform/plat_text.h"

namespace {

constexpr double kCm = 100.0;        // m -> cm
constexpr double kKgf = 1000.0;      // t -> kgf
constexpr double kKgfCm = 100000.0;  // t m -> kgf cm
constexpr double kStressScale = 100.0;  // master stresses are N/mm2 x 100

// One direction of one footing. B the width across the direction, other the other width, N
// the footing's axial force (t).
void direction_check(ftoutp_rec& o, int d, double B, double other, double H, double c, double a,
                     int n, double a1, double ft, double fs, const fts_sui_rec& s, double N) {
  ftoutp_check& k = o.chk;
  const double Mo = std::fabs(static_cast<double>(s.head_moment[d][0]));
  const double Q = static_cast<double>(s.shear[d][0]) * kKgf;
  const int np = s.resisting[d][0];
  const double T = (Mo * kKgfCm + (H / 2.0 - a) * Q) * np;
  if (np == 0 || T == 0.0) return;
  const double j = (H - c) * 7.0 / 8.0;
  const double sp = (H - 2.0 * c) / n;
  const double u = (B - 2.0 * c + sp) / 2.0;
  const double Ac = (B - 2.0 * c) * (H - 2.0 * c);
  const double Qt = Q * np;
  const double Nd = N * kKgf / np;
  auto put = [d](float(&f)[2], double v) { f[d] = std::isfinite(v) ? static_cast<float>(v) : 0.0f; };
  put(k.B, B);
  put(k.other, other);
  put(k.j, j);
  put(k.s, sp);
  put(k.u, u);
  put(k.Ac, Ac);
  put(k.a1, a1);
  put(k.ft, ft);
  put(k.fs, fs);
  if (ft * Ac != 0.0) {
    put(k.bar_s, T * sp / (2.0 * ft * Ac));
    put(k.bar_u, T * u / (2.0 * ft * Ac));
    put(k.pitch, 2.0 * ft * Ac * a1 / T);
  }
  if (B > 0.0 && H > 0.0) put(k.tau_t, (2.6 / (H / B + 0.45) + 3.0) * T / (B * B * H));
  const double shear_area = H * (B - c) * 7.0 / 8.0;
  if (shear_area != 0.0) put(k.tau, Qt / shear_area);
  if (B * j != 0.0) put(k.sig_n, Nd / (B * j));
  put(k.T, T / kKgfCm);
  put(k.Mo, Mo);
  put(k.Q, Q / kKgf);
  put(k.Qt, Qt / kKgf);
  put(k.Nd, Nd / kKgf);
}

void footing_check(int32_t i, ftoutp_rec& o) {
  kslist_rec k{};
  if (o.ksl <= 0 || calc_read(WF_KSLIST, o.ksl - 1, 1, &k) != 1 || k.found_kind == 1) return;
  if (k.ftftin == 0) {
    const std::string name(k.name, strnlen(k.name, sizeof k.name));
    comp_logf(sj(" 基礎用荷重集中リスト[%3d]  名称[%s]  フーチングリストを指定していません\n"),
              i + 1, name.c_str());
    return;
  }
  ftftin_rec ft{};
  if (k.ftftin < 0 || calc_read(WF_FTFTIN, k.ftftin - 1, 1, &ft) != 1) return;
  o.cover[0] = o.cover[1] = ft.cover;
  o.width[0] = ft.size_x;
  o.width[1] = ft.size_y;
  o.depth[0] = o.depth[1] = ft.thick;
  o.bar_size = ft.bar_size;
  o.bar_code2 = ft.bar_code2;
  o.conc = ft.conc;
  o.steel = ft.steel;
  mconc_rec mc{};
  mtetsu_rec mt{};
  if (ft.conc == 0 || ft.steel == 0 || calc_read(WF_MCONC, ft.conc - 1, 1, &mc) != 1 ||
      calc_read(WF_MTETSU, ft.steel - 1, 1, &mt) != 1)
    return;
  // The depth needs at least one division.
  if (ft.divisions < 1) {
    comp_logf("FTFTIN[%3d] division count %d: footing %d not checked\n", k.ftftin, ft.divisions,
              i + 1);
    return;
  }
  const int16_t link = o.ssui;
  fts_sui_rec s{};
  if (link <= 0 || calc_read(WF_FTS_SUI, link - 1, 1, &s) != 1) return;
  const double H = static_cast<double>(ft.thick) * kCm, c = ft.cover;
  const double a = static_cast<double>(ft.arm) * kCm;
  const double a1 = rebar_area(1, ft.bar_size);
  const double ftv = grav_stress(mt.ft_short / kStressScale);
  const double fsv = grav_stress(static_cast<double>(mc.fs_short) / kStressScale);
  const double X = static_cast<double>(ft.size_x) * kCm, Y = static_cast<double>(ft.size_y) * kCm;
  // The axial force of the seismic case that turns the pile heads: G + P (+ 0.35 S).
  const double N = static_cast<double>(o.NL) + pile_seismic_snow(found_combos(), o);
  direction_check(o, 0, X, Y, H, c, a, ft.divisions, a1, ftv, fsv, s, N);
  direction_check(o, 1, Y, X, H, c, a, ft.divisions, a1, ftv, fsv, s, N);
}

}  // namespace

int pile_footing_check() {
  zcmft_rec& z = zcmft();
  const int32_t n = std::min(z.outp_cnt, z.outp.count);
  for (int32_t i = 0; i < n; ++i) footing_check(i, z.outp.data[i]);
  const int32_t stored = std::min(wfc_rcnt(WF_FTOUTP), z.outp.count);
  if (stored > 0) calc_write(WF_FTOUTP, 0, stored, z.outp.data);
  return 0;
}
