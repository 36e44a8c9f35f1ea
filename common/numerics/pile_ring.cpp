/*
 * Works out bar ratios and allowable moments of a solid circular section whose bars are smeared
 * into a ring, using eta, the axial force over r squared, and mu, the moment over r cubed. setup
 * derives both, together with the balanced state in which concrete and outer bar reach their
 * limits at once. The design entry places eta and mu among the stress states and finds the ratio
 * for the state that applies, by search or closed form. The allowable-moment entry picks the state
 * from a given ratio instead and evaluates the same moment functions.
 */
#include "common/numerics/pile_ring.h"

#include <algorithm>
#include <cmath>

#include "common/numerics/geom.h"
#include "common/numerics/rebar.h"
#include "common/recfile/records/limits.h"

namespace {

constexpr double kRightAngle = 1.570796327;  // the balanced angle of a zero cosine, as defined
constexpr int kMaxSteps = 200;  // the searches stop here where rounding keeps them open

// The angle th puts the neutral axis r cos th from the centre, so the compressed depth is r (1 -
// cos th): zero at th = 0, the whole diameter at th = pi.
struct ring_sec {
  double n, fc, ft, r, r2, r3, delta, eta, mu;
  double cb, sb, tb;                      // balanced angle
  double eb0, mb0, eb4, mb4, etat, mut, muA;
};

double eta_c(const ring_sec& s, double th, double p) {
  const double c = std::cos(th), sn = std::sin(th);
  return s.fc / (1 - c) * ((sn / 3) * (c * c + 2) - th * c - s.n * p * KOBU_PI * c);
}
double mu_c(const ring_sec& s, double th, double p) {
  const double c = std::cos(th), sn = std::sin(th);
  return s.fc / (1 - c) *
             ((c * c + 0.25) * th - sn * c * (c * c / 6 + 13.0 / 12) + s.n * p * KOBU_PI * (s.delta * s.delta / 2 + c * c)) +
         s.eta * c;
}
// The same with the outer bar at ft.
double tens_factor(const ring_sec& s, double th) { return s.ft / (s.n * (s.delta + std::cos(th))); }
double eta_t(const ring_sec& s, double th, double p) {
  return eta_c(s, th, p) / (s.fc / (1 - std::cos(th))) * tens_factor(s, th);
}
// The eta cos th term is taken off before the stress factor is swapped and put back afterwards,
// because it comes from the load and does not scale with the stress.
double mu_t(const ring_sec& s, double th, double p) {
  const double c = std::cos(th);
  return (mu_c(s, th, p) - s.eta * c) / (s.fc / (1 - c)) * tens_factor(s, th) + s.eta * c;
}
// Whole section compressed: e r is the distance from the most compressed edge to the neutral axis.
// For eta = pi fc (1 + n p) / 2 it gives e = 2, the axis just on the far edge.
double mu_f(const ring_sec& s, double p) {
  const double e = (1 + s.n * p) / (1 + s.n * p - s.eta / (KOBU_PI * s.fc));
  return (s.fc / e) * ((1 + 2 * s.n * p * s.delta * s.delta) * KOBU_PI / 4 + (1 + s.n * p) * KOBU_PI * (e - 1) * (e - 1)) -
         (e - 1) * s.eta;
}
double mu_z(const ring_sec& s, double p) { return s.delta * (KOBU_PI * s.ft * p + s.eta) / 2; }

// The angle in [lo, hi] whose resultant (concrete or bars governing) meets η.
double theta_search(const ring_sec& s, bool tens, double lo, double hi, double p) {
  double m = (lo + hi) / 2;
  // Bisection, relying on the resultant rising with the angle. Midpoints are evaluated rather than
  // the ends, since th = 0 would divide by zero in eta_c.
  for (int i = 0; i < kMaxSteps; ++i) {
    m = (lo + hi) / 2;
    const double e = tens ? eta_t(s, m, p) : eta_c(s, m, p);
    // eta is force over r squared, so the search stops within 10 units of axial force.
    if (std::fabs(s.eta - e) <= 10 / s.r2) break;
    (e <= s.eta ? lo : hi) = m;
  }
  return m;
}

double mu_comp(const ring_sec& s, double p) { return mu_c(s, theta_search(s, false, s.tb, KOBU_PI, p), p); }
double mu_tens(const ring_sec& s, double p) { return mu_t(s, theta_search(s, true, 0, s.tb, p), p); }

// eta_c at the balanced angle, set equal to eta and solved for p: the ratio dividing the
// concrete-governed state from the bar-governed one.
double p_balanced(const ring_sec& s) {
  return (((s.sb / 3) * (s.cb * s.cb + 2) - s.tb * s.cb) - (1 - s.cb) * s.eta / s.fc) / (s.n * KOBU_PI * s.cb);
}

ring_sec setup(double D, double dt, double n, double fc, double ft, double N, double M) {
  ring_sec s{};
  s.n = n, s.fc = fc, s.ft = ft;
  s.r = D / 2, s.r2 = s.r * s.r, s.r3 = s.r2 * s.r;
  s.delta = (s.r - dt) / s.r;
  s.eta = N / s.r2, s.mu = M / s.r3;
  // Strain runs linearly from fc at the edge to ft / n at the outer bar. With delta 0.8, fc 80, ft
  // 2000 and n 15 the depth is 1.8 * 80 / 213.3 = 0.675 r, so cb is 0.325.
  s.cb = 1 - (1 + s.delta) * fc / (ft / n + fc);
  const double q = 1 - s.cb * s.cb;
  s.sb = q < 1e-7 ? 0 : std::sqrt(q);
  s.tb = s.cb == 0 ? kRightAngle : s.cb > 0 ? std::atan(s.sb / s.cb) : KOBU_PI - std::atan(std::fabs(s.sb / s.cb));
  // mu_c reads s.eta, so these must follow its assignment.
  s.eb0 = eta_c(s, s.tb, 0), s.mb0 = mu_c(s, s.tb, 0);
  s.eb4 = eta_c(s, s.tb, RING_P_MAX), s.mb4 = mu_c(s, s.tb, RING_P_MAX);
  s.muA = (KOBU_PI * fc / 8) * (1 + 0.08 * n * s.delta * s.delta);
  // The state with the axis on the compressed edge (th = 0) and the largest ratio; muA is its
  // counterpart at th = pi.
  s.etat = -RING_P_MAX * KOBU_PI * ft / (1 + s.delta);
  s.mut = 0.02 * KOBU_PI * ft * s.delta * s.delta / (1 + s.delta);
  return s;
}

// Ratio for μ between lo and hi by regula falsi on f (μ rising with the ratio); 2 beyond hi.
int ratio_search(const ring_sec& s, double lo, double hi, double (*f)(const ring_sec&, double), double& p) {
  double mlo = f(s, lo), mhi = f(s, hi);
  if (s.mu > mhi) return 2;
  double pn = lo;
  for (int i = 0; i < kMaxSteps; ++i) {
    // Between mu 10 at ratio 0 and mu 30 at 0.04, a target of 15 gives 0.01. Equal end values
    // would divide by zero, so the midpoint is taken then.
    pn = mhi != mlo ? lo + (s.mu - mlo) * (hi - lo) / (mhi - mlo) : (lo + hi) / 2;
    const double m = f(s, pn);
    if (std::fabs(m - s.mu) < 1000 / s.r3) break;
    if (s.mu <= m) hi = pn, mhi = m;
    else lo = pn, mlo = m;
  }
  p = std::max(pn, 0.0);
  return 0;
}

int pg_full_comp(const ring_sec& s, double& p) {
  const double top = KOBU_PI * s.fc * (1 + RING_P_MAX * s.n) / 2;
  // With more bars than this the axis would enter the section and mu_f would no longer hold.
  double lo = 0, hi = s.eta <= top ? (2 * s.eta / (KOBU_PI * s.fc) - 1) / s.n : RING_P_MAX;
  if (s.mu > mu_f(s, hi)) return 2;
  double pm = lo;
  for (int i = 0; i < kMaxSteps; ++i) {
    pm = (lo + hi) / 2;
    const double m = mu_f(s, pm);
    if (std::fabs(m - s.mu) < 1000 / s.r3) break;
    (s.mu <= m ? hi : lo) = pm;
  }
  p = std::max(pm, 0.0);
  return 0;
}

int pg_comp_ctl(const ring_sec& s, double& p) {
  double lo = 0;
  if (s.eta >= KOBU_PI * s.fc / 2) lo = (2 * s.eta / (KOBU_PI * s.fc) - 1) / s.n;
  // Below the balanced ratio the bars govern, so the search starts there; pg_tens_ctl uses the
  // same ratio as its upper end.
  if (s.eta <= s.eb0) lo = p_balanced(s);
  return ratio_search(s, lo, RING_P_MAX, mu_comp, p);
}

int pg_tens_ctl(const ring_sec& s, double& p) {
  double hi = RING_P_MAX, lo = 0;
  if (s.eta >= s.eb4) hi = p_balanced(s);
  if (s.eta < 0) lo = -s.eta * (1 + s.delta) / (KOBU_PI * s.ft);
  return ratio_search(s, lo, hi, mu_tens, p);
}

int pg_full_tens(const ring_sec& s, double& p) {
  if (s.eta <= s.etat && s.mu > mu_z(s, RING_P_MAX)) return 2;
  p = std::max((2 * s.mu / s.delta - s.eta) / (KOBU_PI * s.ft), 0.0);
  return 0;
}

}  // namespace

double ring_p_round(double p) {
  const double q = round_dec(p, 5, 5);
  return p <= q ? q : q + 0.00001;
}

int ring_pg_design(double D, double dt, double n, double fc, double ft, double N, double M,
                   int bar_kind, int32_t bar_size, double pg_min, ring_design& out) {
  if (D < 0.0001) return -1;
  const ring_sec s = setup(D, dt, n, fc, ft, N, M);
  const double top = KOBU_PI * fc * (1 + RING_P_MAX * n) / 2, half = KOBU_PI * fc / 2;
  int status = 0;
  double p = 0;
  // Beyond these limits even uniform stress with the largest ratio cannot carry the axial force.
  if (s.eta > 2 * top || s.eta < -RING_P_MAX * KOBU_PI * ft) {
    status = 2;
  } else {
    // Moment carried without bars; under tension or no axial force it is zero.
    double mu0 = 0;
    if (s.eta <= 0) mu0 = 0;
    else if (s.eta >= half) mu0 = KOBU_PI * fc / 4 - s.eta / 4;
    else if (s.eta >= s.eb0) mu0 = mu_comp(s, 0);
    else mu0 = mu_tens(s, 0);
    if (s.mu < mu0) status = 1;
  }
  if (status == 0) {
    if (s.eta >= top)
      status = pg_full_comp(s, p);
    else if (s.eta >= half)
      status = s.mu <= KOBU_PI * fc / 8 + (s.eta - half) * (s.muA - KOBU_PI * fc / 8) / (top - half) ? pg_full_comp(s, p)
                                                                                              : pg_comp_ctl(s, p);
    else if (s.eta > s.eb0)
      status = pg_comp_ctl(s, p);
    else if (s.eta >= s.eb4 && s.mu >= s.mb0 + (s.eta - s.eb0) * (s.mb4 - s.mb0) / (s.eb4 - s.eb0))
      status = pg_comp_ctl(s, p);
    else if (s.eta < 0 && s.mu <= s.eta * s.mut / s.etat)
      status = pg_full_tens(s, p);
    else if (s.eta > s.etat)
      status = pg_tens_ctl(s, p);
    else
      status = 2;
  }
  if (status == 1) p = 0;
  if (status == 2) p = 0.041;
  p = ring_p_round(p);
  const double area = KOBU_PI * s.r2;
  out.status = status;
  out.ag = p * area;
  // The minimum is applied after ag is stored, so ag keeps the required area while p and the count
  // include the minimum.
  p = std::max(p, std::max(pg_min, 0.004));
  int32_t count = bar_kind == 3 ? round_bar_count(p * area, bar_size) : rebar_count(p * area, bar_size);
  out.p = p;
  out.count = std::max(count, 6);
  return status == 2 ? -1 : 0;
}

int pile_ring_ma(double D, double dt, double n, double fc, double ft, double N, double Ag,
                 double& M) {
  if (D < 0.0001) return -1;
  ring_sec s = setup(D, dt, n, fc, ft, N, 0);
  const double p = Ag / (KOBU_PI * s.r2);
  const double top = KOBU_PI * fc * (1 + RING_P_MAX * n) / 2, half = KOBU_PI * fc / 2;
  auto comp = [&] { return mu_c(s, theta_search(s, false, s.tb, KOBU_PI, p), p); };
  auto tens = [&] { return mu_t(s, theta_search(s, true, 0, s.tb, p), p); };
  double m = 0;
  if (s.eta >= top) m = mu_f(s, p);
  else if (s.eta >= half) m = p <= (2 * s.eta / (KOBU_PI * fc) - 1) / n ? mu_f(s, p) : comp();
  else if (s.eta > s.eb0) m = comp();
  else if (s.eta >= s.eb4 && p >= p_balanced(s)) m = comp();
  else if (s.eta < 0 && p <= -s.eta * (1 + s.delta) / (KOBU_PI * ft)) m = mu_z(s, p);
  else if (s.eta > s.etat) m = tens();
  // An axial force above the uniform capacity makes mu_f negative, which ends here as zero moment
  // with a return of 0.
  M = std::max(m, 0.0) * s.r3;
  return 0;
}
