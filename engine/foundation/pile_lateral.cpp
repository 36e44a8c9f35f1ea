/*
 * Solves a laterally loaded pile in closed form: four constants fix a deflection line, from which
 * displacement, slope, moment and shear follow at a given depth. pile_beta has to fill beta and bl
 * first, since the solution divides by beta and bl = 3 separates the long pile from the short one.
 * pile_spring then gives the constants, and pile_deflection_at evaluates them for the zero-shear
 * search, the capacity search and the node table. The constants do not depend on Q, so one line
 * can be evaluated for another force.
 */
#include "engine/foundation/pile_lateral.h"

#include <cmath>

namespace {

bool long_pile(const lat_pile& p) { return p.bl >= 3.0; }

double shear_at(const lat_pile& p, const lat_line& c, double x, double Q) {
  return pile_deflection_at(p, c, x, Q).S;
}

}  // namespace

int pile_beta(lat_pile& p) {
  if (std::fabs(p.D) < 0.00001 || std::fabs(p.E) < 0.00001 || std::fabs(p.I) < 0.00001) return -1;
  // A refused pile keeps the beta it came with; the default 0 makes pile_head_coeffs and
  // pile_head_results return -1 too.
  if (p.kh == 0.0) return -1;
  p.beta = std::pow(p.kh * p.D / (4.0 * p.E * p.I), 0.25);
  p.bl = p.beta * p.L;
  return 0;
}

int pile_head_coeffs(const lat_pile& p, int t, lat_line& out) {
  if (p.beta == 0.0) return -1;
  const double l = p.bl;
  const bool lng = l >= 3.0;
  if (!lng && (t < 0 || t > 2)) return -1;
  // Written with decaying exponentials, the tip terms fade with length instead of overflowing: for
  // large l and t = 1, delta tends to -1, C[2] to 2 - ar and C[3] to ar.
  const double e2 = std::exp(-2 * l), e4 = std::exp(-4 * l), c2 = std::cos(2 * l),
               s2 = std::sin(2 * l);
  const double ch = std::cosh(l), sh = std::sinh(l), c1 = std::cos(l), s1 = std::sin(l);
  double phi = 1.0;
  if (!lng)
    phi = t == 1 ? (c1 * s1 + ch * sh) / (c1 * c1 + sh * sh)
                 : (s1 * s1 + sh * sh) / (c1 * s1 + ch * sh);
  const double delta = t == 0   ? 1 - 2 * (2 - c2) * e2 + e4
                       : t == 1 ? -(1 - 2 * e2 * s2 - e4)
                                : 2 * (c2 + 2) * e2 + 1 + e4;
  double a[4], b[4];
  switch (t) {
    case 0:
      a[0] = (1 - s2) * e2 - e4, b[0] = (c2 + s2) * e2 - e4;
      a[1] = -(1 - c2) * e2, b[1] = (2 - c2 + s2) * e2 - e4;
      a[2] = 1 - (s2 + 1) * e2, b[2] = (c2 - s2) * e2 - 1;
      a[3] = -(1 - c2) * e2, b[3] = 1 - (2 - c2 - s2) * e2;
      break;
    case 1:
      a[0] = c2 * e2 - e4, b[0] = -(c2 - s2) * e2 - e4;
      a[1] = s2 * e2, b[1] = -(c2 + s2) * e2 - e4;
      a[2] = c2 * e2 - 1, b[2] = (c2 + s2) * e2 + 1;
      a[3] = s2 * e2, b[3] = (s2 - c2) * e2 - 1;
      break;
    default:
      a[0] = -(s2 + 1) * e2 - e4, b[0] = (c2 + s2) * e2 - e4;
      a[1] = (c2 + 1) * e2, b[1] = -(c2 + 2 - s2) * e2 - e4;
      a[2] = (1 - s2) * e2 + 1, b[2] = (c2 - s2) * e2 - 1;
      a[3] = (c2 + 1) * e2, b[3] = (c2 + 2 + s2) * e2 + 1;
      break;
  }
  for (int j = 0; j < 4; ++j) out.C[j] = delta != 0.0 ? (2 * a[j] + p.ar * phi * b[j]) / delta : 0.0;
  // Left at 1 for a long pile, the factors give coef = 2 - ar, the value pile_head_results uses
  // directly.
  double F6 = 1, F8 = 1, F2 = 1;
  if (!lng) {
    const double P = c1 * s1 + ch * sh, M = ch * sh - c1 * s1, S = s1 * s1 + sh * sh;
    if (t == 0) F6 = M / (sh * sh - s1 * s1), F8 = S / (sh * sh - s1 * s1), F2 = S / P;
    if (t == 1) F6 = S / M, F8 = P / M, F2 = P / (c1 * c1 + sh * sh);
    if (t == 2) F6 = M / (c1 * c1 + ch * ch), F8 = S / (c1 * c1 + ch * ch), F2 = S / P;
  }
  const double coef = 2 * F6 - F8 * p.ar * F2;
  const double yo = coef * p.Q / (4 * p.E * p.I * p.beta * p.beta * p.beta);
  // yo is proportional to Q, so the force cancels in k; the test only avoids 0 / 0.
  out.k = p.Q != 0.0 && yo != 0.0 ? p.Q / yo : 0.0;
  if (!lng) {
    out.yo_coef = static_cast<float>(coef);
    out.mo_coef = static_cast<float>(p.ar * F2);
  }
  return 0;
}

int pile_spring(const lat_pile& p, lat_line& out) {
  return pile_head_coeffs(p, long_pile(p) ? 1 : p.tip, out);
}

lat_point pile_deflection_at(const lat_pile& p, const lat_line& c, double x, double Q) {
  const double bx = p.beta * x;
  const double e = std::exp(bx), m = std::exp(-bx), cs = std::cos(bx), sn = std::sin(bx);
  const double* C = c.C;
  const double EI = 4 * p.E * p.I;
  lat_point r{};
  r.y = (e * (C[0] * cs + C[1] * sn) + m * (C[2] * cs + C[3] * sn)) * Q / (EI * p.beta * p.beta * p.beta);
  r.theta = (e * ((C[0] + C[1]) * cs + (C[1] - C[0]) * sn) - m * ((C[2] - C[3]) * cs + (C[2] + C[3]) * sn)) *
            Q / (EI * p.beta * p.beta);
  r.M = (e * (C[1] * cs - C[0] * sn) - m * (C[3] * cs - C[2] * sn)) * Q / (2 * p.beta);
  r.S = (e * ((C[1] - C[0]) * cs - (C[0] + C[1]) * sn) + m * ((C[2] + C[3]) * cs - (C[2] - C[3]) * sn)) * Q / 2;
  return r;
}

double zero_shear_depth(const lat_pile& p, const lat_line& c, double a, double b, double Qt,
                        bool& found) {
  // The first zero of the shear from the head: the first step whose ends differ in sign, then
  // halvings inside it. Halving the whole length instead could land
  // on a deeper zero where the decayed shear is small, far below the largest moment.
  found = false;
  constexpr int kSteps = 1000;
  // The midpoint is the answer only if no shear compares as smaller, as with NaN values.
  double best = (a + b) / 2, best_s = INFINITY;
  double x0 = a, s0 = shear_at(p, c, a, Qt);
  for (int i = 1; i <= kSteps; ++i) {
    const double x1 = a + (b - a) * i / kSteps, s1 = shear_at(p, c, x1, Qt);
    if (std::fabs(s0) < best_s) best_s = std::fabs(s0), best = x0;
    if (s0 == 0.0 && x0 > a) {
      found = true;
      return x0;
    }
    if ((s0 > 0) != (s1 > 0)) {
      double lo = x0, hi = x1;
      const bool rising = s0 <= 0;
      // A 2000 cm pile has steps of 2 cm, which 31 halvings bring under 1e-9; the limit of 60 is a
      // backstop.
      for (int k = 0; k < 60 && hi - lo > 1e-9; ++k) {
        const double mid = (lo + hi) / 2, sm = shear_at(p, c, mid, Qt);
        ((sm > 0) != rising ? lo : hi) = mid;
      }
      found = true;
      return (lo + hi) / 2;
    }
    x0 = x1, s0 = s1;
  }
  return best;
}

int pile_ng_depth(const lat_pile& p, const lat_line& c, double a, double b, double Ma,
                  double Ma2, bool has2, double& depth) {
  int ng = 0;
  double lo = a, hi = b;
  // The search takes the moment to exceed the capacity down to one depth and not below it. Ten
  // halvings resolve 1/1024 of the range, about 2 cm in 2000 cm.
  for (int i = 0; i < 10 && hi - lo > 0.000001; ++i) {
    const double mid = (lo + hi) / 2;
    const double M = pile_deflection_at(p, c, mid, p.Q).M / 100000.0;
    if (std::fabs(Ma) < std::fabs(M) || (has2 && std::fabs(Ma2) < std::fabs(M))) {
      ng = 1;
      depth = mid;
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return ng;
}

int pile_head_results(const lat_pile& p, double Ma, double Ma2, bool has2, lat_head& out) {
  if (p.beta == 0.0) return -1;
  out = lat_head{};
  const bool lng = long_pile(p);
  if (lng) {
    out.yo_coef = 2 - p.ar;
    out.mo_coef = p.ar;
    // ar = 1 would divide by zero below; its limits are exp(-π/2) = 0.2079 and π/2. For ar = 0.5
    // the other branch gives u = atan(2) = 1.107 and a moment coefficient of 0.370.
    if (p.ar == 1.0) {
      out.mmax_coef = 0.2079;
      out.lm_coef = 1.5707964f;
    } else {
      const double u = std::atan(1 / (1 - p.ar));
      out.mmax_coef = std::sqrt((1 - p.ar) * (1 - p.ar) + 1) * std::exp(-u);
      out.lm_coef = u;
    }
  }
  out.cls = lng ? 1 : 2;
  lat_line c;
  if (pile_spring(p, c) != 0) return -1;
  if (!lng) out.yo_coef = c.yo_coef, out.mo_coef = c.mo_coef;
  // Q / 1000 only scales the shear, so its zero lies where it does for Q.
  const double lm = zero_shear_depth(p, c, 0, p.L, p.Q / 1000.0, out.lm_found);
  out.lm = lm / 100;
  const lat_point head = pile_deflection_at(p, c, 0, p.Q);
  out.yo = head.y;
  out.Mo = head.M / 100000.0;
  const lat_point at = pile_deflection_at(p, c, lm, p.Q);
  out.Mmax = at.M / 100000.0;
  if (!lng && std::fabs(p.Q) > 0.00001) {
    out.mmax_coef = 2 * at.M * p.beta / p.Q;
    out.lm_coef = lm * p.beta;
  }
  // Stays 0 when pile_ng_depth finds no depth over the capacity.
  double ng = 0;
  pile_ng_depth(p, c, 0, p.L, Ma, Ma2, has2, ng);
  out.ng = ng / 100;
  out.Mtip = pile_deflection_at(p, c, p.L, p.Q).M / 100000.0;
  return 0;
}

void pile_node_table(const lat_pile& p, lat_node out[LAT_NODES]) {
  lat_line c;
  pile_spring(p, c);
  const double dx = p.L / LAT_NODES;
  for (int i = 0; i < LAT_NODES; ++i) {
    // The last node jumps to the tip, so the final gap is two spacings: for 2600 cm the nodes go
    // 20 cm apart to 2560, then to 2600.
    const double x = i == LAT_NODES - 1 ? p.L : i * dx;
    const lat_point r = pile_deflection_at(p, c, x, p.Q);
    out[i] = {static_cast<float>(x / 100), static_cast<float>(r.y), static_cast<float>(r.theta),
              static_cast<float>(r.M / 100000.0), static_cast<float>(r.S / 1000.0)};
  }
}
