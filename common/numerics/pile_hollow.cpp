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

// A solve of kind 1 looks for the state of a target axial force (its moment is the result),
// one of kind 2 for the state of a target moment (its axial force is the result).
double solved(int kind, double N, double M) { return kind == 1 ? N : M; }

bool tension_solve(const hollow_section& s, hollow_state& h, int kind, double target) {
  double lo = 0, hi = 1;
  const double sg = s.fst;
  for (int i = 0; i < 30; ++i) {
    const double k = (lo + hi) / 2;
    const double N = -h.As * sg * (k * h.rm + h.rco) / (h.rm + h.rco);
    const double M = h.rm * h.rm * h.As * sg * (1 - k) / (2 * (h.rco + h.rm));
    const double v = solved(kind, N, M);
    if (std::fabs(target - v) <= 0.1) {
      h.N = N, h.M = M, h.zone = 1;
      return true;
    }
    (target < v ? lo : hi) = k;
  }
  return false;
}

bool compression_solve(const hollow_section& s, hollow_state& h, int kind, double target) {
  double lo = 0, hi = 1;
  const bool concrete = h.a2 <= h.a3;
  for (int i = 0; i < 30; ++i) {
    const double k = (lo + hi) / 2;
    const double sg = concrete ? s.fc : 2 * h.rco * s.Ec * h.esc / ((1 - k) * h.rm + (1 + k) * h.rco);
    const double N = KOBU_PI * (h.rco * h.rco - h.rci * h.rci) * (1 + k) * sg / 2 + (1 + k) * h.As * h.n * sg / 2;
    const double r4 = h.rco != 0 ? std::pow(h.rci / h.rco, 4) : 0;
    const double M = KOBU_PI * std::pow(h.rco, 3) * (1 - r4) * (1 - k) * sg / 8 +
                     h.rm * h.rm * (1 - k) * h.As * h.n * sg / (4 * h.rco);
    const double v = solved(kind, N, M);
    if (std::fabs(target - v) <= 0.1) {
      if (k > 0) {
        h.N = N, h.M = M, h.zone = concrete ? 4 : 6;
        return true;
      }
      return false;
    }
    (v <= target ? lo : hi) = k;
  }
  return false;
}

// N and M of the state at half-angle φ: 0, -1 (φ too small) or -2 (φ too large).
int section_state(const hollow_section& s, hollow_state& h, double phi, int kind, double target) {
  if (tension_solve(s, h, kind, target) || compression_solve(s, h, kind, target)) return 0;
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

// Kind 1: the moment of the state whose axial force is Nt; kind 2: the axial force of the
// state without moment (Nt not used). false when none was found.
bool angle_solve(const hollow_section& s, int kind, double Nt, double& result) {
  result = 0;
  if (s.Ec == 0 || s.Es == 0 || s.fc == 0 || s.fst == 0 || s.fsc == 0) return false;
  hollow_state h = derive(s);
  const double target = kind == 1 ? Nt : 0.0;
  double lo = 0, hi = KOBU_PI;
  for (int i = 0; i < 30; ++i) {
    const double phi = (lo + hi) / 2;
    const int r = section_state(s, h, phi, kind, target);
    if (r == -1) { lo = phi; continue; }
    if (r == -2) { hi = phi; continue; }
    const double d = target - solved(kind, h.N, h.M);
    if (std::fabs(d) <= 0.1 || h.zone == 1 || h.zone == 4 || h.zone == 6) {
      result = kind == 1 ? h.M : h.N;
      return true;
    }
    if (d > 0.1) lo = phi;
    else hi = phi;
  }
  return false;
}

bool moment_at(const hollow_section& s, double N, double& M) { return angle_solve(s, 1, N, M); }

}  // namespace

int pile_hollow_mcap(const hollow_section& s, double N, double& M) {
  double m = 0;
  if (moment_at(s, N, m)) {
    M = m;
    return 0;
  }
  for (int i = 1; i <= 2; ++i) {
    double Ma = 0, Mb = 0;
    if (!moment_at(s, N - 20000.0 * i, Ma)) continue;
    M = Ma;
    if (moment_at(s, N + 20000.0 * i, Mb)) {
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

namespace {

// The axial-force step and the upper force (t) of the curve's scan by the diameter (cm).
void nm_band(double D, int& step, int& upper) {
  struct band {
    double upto;
    int step, upper;
  };
  static constexpr band kBands[] = {{37, 25, 400}, {45, 20, 600}, {55, 100, 900}, {65, 100, 1100},
                                    {75, 100, 1500}, {85, 100, 2000}};
  step = 20, upper = 500;  // above 85 cm
  for (const band& b : kBands)
    if (D <= b.upto) {
      step = b.step, upper = b.upper;
      return;
    }
}

}  // namespace

int pile_nm_curve(const hollow_section& in, double N, pile_nm_rec& rec) {
  hollow_section s = in;
  s.c_mm = 1.0;
  rec = pile_nm_rec{};
  rec.D = in.D;
  rec.ts = in.ts;
  int step = 0, upper = 0;
  nm_band(s.D, step, upper);
  double N0 = 0;
  if (!angle_solve(s, 2, 0, N0)) N0 = N;
  const int t0 = static_cast<int>(N0 / 1000);
  const int start = static_cast<int>(1.5 * ((t0 / step) * step - step));
  const int end = 2 * upper;
  int last = -1, failures = 0;
  double M = 0;
  // The points in t and t m; a solve takes kgf.
  auto solve = [&](double t, double& m) {
    const bool ok = moment_at(s, t * 1000.0, m);
    last = ok ? 0 : -1;
    return ok;
  };
  for (int n = start; n <= end && rec.count < PILE_NM_POINTS; n += step) {
    if (!solve(n, M)) {
      if (++failures >= 10) break;
      continue;
    }
    failures = 0;
    rec.pt[rec.count][0] = n;
    rec.pt[rec.count][1] = M / 100000.0;
    ++rec.count;
  }
  const int c = rec.count;
  if (c == 0) return last;
  // The peak: the first point whose moment exceeds the next one's, refined between its
  // neighbours; a failed solve counts as no moment.
  for (int i = 1; i < c - 1; ++i) {
    if (!(rec.pt[i][1] > rec.pt[i + 1][1])) continue;
    double best[2] = {rec.pt[i - 1][0], rec.pt[i - 1][1]};
    double a = rec.pt[i - 1][0], b = rec.pt[i + 1][0];
    for (int r = 0; r < 5; ++r) {
      const double m = (a + b) / 2;
      const double mm = solve(m, M) ? M / 100000.0 : 0.0;
      if (last == 0 && mm > best[1]) best[0] = m, best[1] = mm;
      const bool high = mm >= rec.pt[i][1];
      if (m > rec.pt[i][0]) (high ? a : b) = m;
      else (high ? b : a) = m;
    }
    rec.pt[i][0] = best[0];
    rec.pt[i][1] = best[1];
    break;
  }
  // The tension end within one step below the first point, the compression end within one
  // step above the last.
  double lo = rec.pt[0][0] - step, hi = rec.pt[0][0];
  for (int r = 0; r < 5; ++r) {
    const double m = (lo + hi) / 2;
    if (solve(m, M)) {
      rec.pt[0][0] = m, rec.pt[0][1] = M / 100000.0;
      hi = m;
    } else {
      lo = m;
    }
  }
  lo = rec.pt[c - 1][0], hi = rec.pt[c - 1][0] + step;
  for (int r = 0; r < 5; ++r) {
    const double m = (lo + hi) / 2;
    if (solve(m, M)) {
      rec.pt[c - 1][0] = m, rec.pt[c - 1][1] = M / 100000.0;
      lo = m;
    } else {
      hi = m;
    }
  }
  return last;
}
