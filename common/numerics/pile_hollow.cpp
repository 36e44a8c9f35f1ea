#include "common/numerics/pile_hollow.h"

#include <algorithm>
#include <cmath>

#include "common/recfile/records/limits.h"

namespace {

struct hollow_state {
  double Dp, tsp, twp, rco, rci, rm, n, As, ec, est, esc, a2, a3;
  double N = 0, M = 0;
  int zone = 0;
};

hollow_state derive(const hollow_section& s) {
  hollow_state h{};
  const double c = s.c_mm / 10.0;
  h.Dp = s.D - 2 * c, h.tsp = s.ts - c, h.twp = s.tw - c;
  h.rco = h.Dp / 2 - h.tsp;
  h.rci = h.Dp / 2 - h.twp;
  h.rm = h.Dp / 2 - h.tsp / 2;
  h.n = s.Ec != 0 ? s.Es / s.Ec : 0;
  h.As = KOBU_PI * ((h.Dp / 2) * (h.Dp / 2) - h.rco * h.rco);
  h.ec = s.Ec != 0 ? s.fc / s.Ec : 0;
  h.est = s.Es != 0 ? s.fst / s.Es : 0;
  h.esc = s.Es != 0 ? s.fsc / s.Es : 0;
  h.a2 = std::acos(std::clamp((h.est - (h.rm / h.rco) * h.ec) / (h.est + h.ec), -1.0, 1.0));
  h.a3 = std::acos(std::clamp((h.est - h.esc) / (h.est + h.esc), -1.0, 1.0));
  // A bare pipe has no concrete whose limit could govern.
  if (h.rci >= h.rco) h.a2 = KOBU_PI;
  return h;
}

bool tension_solve(const hollow_section& s, hollow_state& h, double Nt) {
  double lo = 0, hi = 1;
  const double sg = s.fst;
  for (int i = 0; i < 30; ++i) {
    const double k = (lo + hi) / 2;
    const double N = -h.As * sg * (k * h.rm + h.rco) / (h.rm + h.rco);
    const double M = h.rm * h.rm * h.As * sg * (1 - k) / (2 * (h.rco + h.rm));
    if (std::fabs(Nt - N) <= 0.1) {
      h.N = N, h.M = M, h.zone = 1;
      return true;
    }
    (Nt < N ? lo : hi) = k;
  }
  return false;
}

bool compression_solve(const hollow_section& s, hollow_state& h, double Nt) {
  double lo = 0, hi = 1;
  const bool concrete = h.a2 <= h.a3;
  for (int i = 0; i < 30; ++i) {
    const double k = (lo + hi) / 2;
    const double sg = concrete ? s.fc : 2 * h.rco * s.Ec * h.esc / ((1 - k) * h.rm + (1 + k) * h.rco);
    const double N = KOBU_PI * (h.rco * h.rco - h.rci * h.rci) * (1 + k) * sg / 2 + (1 + k) * h.As * h.n * sg / 2;
    const double r4 = h.rco != 0 ? std::pow(h.rci / h.rco, 4) : 0;
    const double M = KOBU_PI * std::pow(h.rco, 3) * (1 - r4) * (1 - k) * sg / 8 +
                     h.rm * h.rm * (1 - k) * h.As * h.n * sg / (4 * h.rco);
    if (std::fabs(Nt - N) <= 0.1) {
      if (k > 0) {
        h.N = N, h.M = M, h.zone = concrete ? 4 : 6;
        return true;
      }
      return false;
    }
    (N <= Nt ? lo : hi) = k;
  }
  return false;
}

// N and M of the state at half-angle φ: 0, -1 (φ too small) or -2 (φ too large).
int section_state(const hollow_section& s, hollow_state& h, double phi, double Nt) {
  if (tension_solve(s, h, Nt) || compression_solve(s, h, Nt)) return 0;
  const double x = h.rco * std::cos(phi);
  if (x > 0 && x > h.rci) return -1;
  if (x < 0 && -x > h.rci) return -2;
  const double psi = h.rci > 0 ? std::acos(std::clamp(x / h.rci, -1.0, 1.0)) : 0;
  const double rho = h.rco != 0 ? h.rci / h.rco : 0;
  const double sf = std::sin(phi), cf = std::cos(phi), sp = std::sin(psi), cp = std::cos(psi);
  const double A1 = sf * sf * sf / 3 - (phi - sf * cf) * cf / 2 -
                    rho * rho * (rho * sp * sp * sp / 3 - (psi - sp * cp) * cf / 2);
  const double A2 = phi / 8 - std::sin(4 * phi) / 32 - sf * sf * sf * cf / 3 -
                    rho * rho * rho * ((psi / 8 - std::sin(4 * psi) / 32) * rho - sp * sp * sp * cf / 3);
  const double alim = std::min(h.a2, h.a3);
  const double rco = h.rco, rm = h.rm;
  if (phi > 0 && phi <= alim) {
    h.zone = 2;
    const double sg = s.fst, q = cf + rm / rco;
    h.N = (sg / h.n) * 2 * rco * rco * A1 / q - h.As * sg * cf / q;
    h.M = (sg / h.n) * 2 * rco * rco * rco * A2 / q + rm * rm * h.As * sg / (2 * (rco * cf + rm));
  } else if (phi > alim && phi <= KOBU_PI) {
    const bool concrete = h.a2 <= h.a3;
    h.zone = concrete ? 3 : 5;
    const double sg = concrete ? s.fc : ((rco - rco * cf) / (rm - rco * cf)) * s.Ec * h.esc;
    const double p = 1 - cf;
    h.N = 2 * rco * rco * sg * A1 / p - h.As * h.n * sg * cf / p;
    h.M = 2 * rco * rco * rco * sg * A2 / p + rm * rm * h.As * h.n * sg / (2 * rco * p);
  } else {
    h.zone = 0, h.N = h.M = 0;
  }
  return 0;
}

bool angle_solve(const hollow_section& s, double Nt, double& M) {
  M = 0;
  if (s.Ec == 0 || s.Es == 0 || s.fc == 0 || s.fst == 0 || s.fsc == 0) return false;
  hollow_state h = derive(s);
  double lo = 0, hi = KOBU_PI;
  for (int i = 0; i < 30; ++i) {
    const double phi = (lo + hi) / 2;
    const int r = section_state(s, h, phi, Nt);
    if (r == -1) { lo = phi; continue; }
    if (r == -2) { hi = phi; continue; }
    const double d = Nt - h.N;
    if (std::fabs(d) <= 0.1 || h.zone == 1 || h.zone == 4 || h.zone == 6) {
      M = h.M;
      return true;
    }
    if (d > 0.1) lo = phi;
    else hi = phi;
  }
  return false;
}

}  // namespace

int pile_hollow_mcap(const hollow_section& s, double N, double& M) {
  double m = 0;
  if (angle_solve(s, N, m)) {
    M = m;
    return 0;
  }
  for (int i = 1; i <= 2; ++i) {
    double Ma = 0, Mb = 0;
    if (!angle_solve(s, N - 20000.0 * i, Ma)) continue;
    M = Ma;
    if (angle_solve(s, N + 20000.0 * i, Mb)) {
      M = (Ma + Mb) / 2;
      return 0;
    }
  }
  return -1;
}

int pile_hollow_mcap_tm(const hollow_section& s, double N, double& M) {
  double m = 0;
  M = pile_hollow_mcap(s, N, m) == 0 ? m / 100000.0 : 0.0;
  return 1;
}
