#include "common/numerics/pile_circ.h"

#include <cmath>

#include "common/recfile/records/limits.h"

namespace {

// Section constants and strains of the record, recomputed at every solve.
struct prc_consts {
  double r, ri, Ac, Acn, Is, Ip, ey, ec1, epre;
};

prc_consts prc_prestress(pile_sec_rec& s) {
  prc_consts k{};
  k.r = s[PS_D] / 2;
  k.ri = k.r - s[PS_T];
  if (k.ri < 0) k.ri = 0;
  k.Ac = KOBU_PI * k.r * k.r - KOBU_PI * k.ri * k.ri;
  k.Acn = k.Ac - s[PS_AP];
  const double Ec = s[PS_EC], Ect = s[PS_EC_T];
  const double n = Ec != 0 ? s[PS_EP] / Ec : 0, nt = Ect != 0 ? s[PS_EP] / Ect : 0;
  const double nst = Ect != 0 ? s[PS_ES] / Ect : 0;
  if (s[PS_FT] > 0) s[PS_FT] = -s[PS_FT];
  k.ey = s[PS_ES] != 0 ? s[PS_FT] / s[PS_ES] : 0;
  k.ec1 = Ec != 0 ? s[PS_FC] / Ec : 0;
  s[PS_CREEP] = 2.0, s[PS_SHRINK] = 0.00015, s[PS_RELAX] = 0.08;
  k.Is = s[PS_AS] * s[PS_RS] * s[PS_RS] / 2;
  k.Ip = s[PS_AP] * s[PS_RP] * s[PS_RP] / 2;
  const double Ap = s[PS_AP], phi = s[PS_CREEP];
  auto q = [](double a, double b) { return b != 0 ? a / b : 0.0; };
  const double spt = q(s[PS_SPI], 1 + nt * q(Ap, k.Acn + (nst - 1) * s[PS_AE]));
  const double scpt = q(spt * Ap, k.Acn + (nst - 1) * s[PS_AS]);
  const double dphi = q(n * phi * scpt + s[PS_EP] * s[PS_SHRINK], 1 + n * q(scpt, spt) * (1 + phi / 2));
  const double dr = s[PS_RELAX] * (spt - 2 * dphi);
  const double spe = Ap != 0 ? spt - dphi - dr : 0;
  const double sce = q(spe * Ap, k.Acn + (nst - 1) * s[PS_AS]);
  k.epre = q(spe, s[PS_EP]) + q(sce, Ec);
  return k;
}

double section_nm(int kind, int mode, pile_sec_rec& s, const prc_consts& k, double x) {
  const double r = k.r, ri = k.ri, rs = s[PS_RS], rp = s[PS_RP];
  double to = 0, ti = 0;
  if (x >= r) to = ti = 0;
  else if (x <= -r) to = ti = KOBU_PI;
  else {
    to = std::acos(x / r);
    ti = x >= ri ? 0 : x <= -ri ? KOBU_PI : std::acos(x / ri);
  }
  const double Acc = r * r * (to - std::sin(to) * std::cos(to)) - ri * ri * (ti - std::sin(ti) * std::cos(ti));
  const double S1 = 2.0 / 3 * std::pow(std::sin(to), 3) * r * r * r - 2.0 / 3 * std::pow(std::sin(ti), 3) * ri * ri * ri;
  const double I1 = std::pow(r, 4) * (to - std::sin(4 * to) / 4) / 4 - std::pow(ri, 4) * (ti - std::sin(4 * ti) / 4) / 4;
  double kap, e0, ep0, kp;
  if (mode == 1) {
    const double ec = rs + x == 0 ? 0.0025 : (x - r) * k.ey / (rs + x);
    kap = (ec - k.ey) / (r + rs);
    e0 = (ec * rs + k.ey * r) / (r + rs);
    ep0 = (ec * rs + k.ey * r) / (r + rp);
    kp = (ec - k.ey) / (r + rp);
  } else {
    const double d = x - r == 0 ? 1e-6 : x - r;
    const double eb = (rs + x) * k.ec1 / d;
    kap = (k.ec1 - eb) / (r + rs);
    e0 = (k.ec1 * rs + eb * r) / (r + rs);
    ep0 = (k.ec1 * rp + eb * r) / (r + rs);
    kp = (k.ec1 - eb) / (r + rp);
  }
  const double Ec = s[PS_EC], Es = s[PS_ES], Ep = s[PS_EP], As = s[PS_AS], Ap = s[PS_AP];
  const double N = Ec * kap * S1 + Ec * e0 * Acc + Es * e0 * As + Ep * ep0 * Ap - Ep * k.epre * Ap;
  const double M = Ec * kap * I1 + Ec * e0 * S1 + Es * kap * k.Is + Ep * kp * k.Ip;
  if (mode == 1) s[PS_N1] = N, s[PS_M1] = M;
  else s[PS_N2] = N, s[PS_M2] = M;
  s[PS_M] = M;
  return kind == 1 ? N : M;
}

}  // namespace

double prc_section_nm(int kind, int mode, pile_sec_rec& s, double x) {
  const prc_consts k = prc_prestress(s);
  return section_nm(kind, mode, s, k, x);
}

int prc_na_solve(int kind, int mode, pile_sec_rec& s) {
  const prc_consts k = prc_prestress(s);
  const double Nt = s[PS_N], r = k.r;
  bool have = false;
  double prev = 0;
  for (double x = -100 * r; x <= 100 * r; x += 2) {
    const double N = section_nm(kind, mode, s, k, x);
    const bool cross = have && ((prev < Nt && Nt < N) || (N < Nt && Nt < prev));
    have = true;
    prev = N;
    if (!cross) continue;
    double lo = x - 2, hi = x;
    // The strain plane has a pole where the neutral axis meets its pivot (mode 1: the bar
    // ring at y = -rs, mode 2: the compression edge at y = r); the force changes sign across
    // it without a root, and in mode 1 a neutral axis below the bars puts the compressed
    // zone in tension.
    if (mode == 1 && lo <= -s[PS_RS]) continue;
    if (mode == 2 && lo < r && r <= hi) continue;
    // The side of the bracket whose value lies below the target.
    const double nlo = section_nm(kind, mode, s, k, lo);
    const bool rising = nlo < Nt;
    for (int i = 0; i < 40; ++i) {
      const double mid = (lo + hi) / 2, Nm = section_nm(kind, mode, s, k, mid);
      if (std::fabs(Nt - Nm) < 0.001) {
        if (mode == 2 && s[PS_M2] < 0) return -1;
        return 0;
      }
      ((Nt - Nm > 0) == rising ? lo : hi) = mid;
    }
    section_nm(kind, mode, s, k, x);
  }
  return -1;
}

int pile_circ_mcap(pile_sec_rec& s) {
  const double N = s[PS_N];
  const int r1 = prc_na_solve(1, 1, s);
  const double M1 = s[PS_M1];
  if (N < 0 && r1 != 0) {
    s[PS_M] = 0;
    return -1;
  }
  const int r2 = prc_na_solve(1, 2, s);
  const double M2 = s[PS_M2];
  if (N > 0 && r2 != 0) {
    s[PS_M] = M2 > 0 ? M2 : 0;
    return -1;
  }
  if (r1 == 0 && r2 == 0) s[PS_M] = M1 < M2 ? M1 : M2;
  else if (r1 == 0) s[PS_M] = M1;
  else if (r2 == 0) s[PS_M] = M2;
  else {
    s[PS_M] = 0;
    return -1;
  }
  return 0;
}

int pile_circ_mcap_fwd(pile_sec_rec& s) { return pile_circ_mcap(s); }
