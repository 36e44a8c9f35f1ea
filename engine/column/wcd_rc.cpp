// Allowable moment of a symmetric doubly reinforced rectangle under an axial force, by the
// allowable-stress method with plane sections (n = 15): the region formulas, their choice by
// the axial stress and the bar ratio, and the search of the required bar ratio.
#include <cmath>

#include "engine/column/wcd.h"

namespace {

double k_of(double n, double pt, double dc1) { return (2 * dc1 * dc1 - 2 * dc1 + 0.5) * n * pt; }

// Balanced neutral-axis ratio.
double xn_balanced(double fc, double ft, double dc1) {
  return (1 - dc1) * RC_N * fc / (RC_N * fc + ft);
}
// Bar ratio at which concrete and bars reach their allowables together under σ0.
double p_balanced(double s0, double fc, double xnb) {
  return (s0 * xnb / fc - xnb * xnb / 2) / ((2 * xnb - 1) * RC_N);
}

double tension_form(double s0, double ft, double dc1, double pt) {
  return (0.5 - dc1) * s0 + (1 - 2 * dc1) * ft * pt;
}

}  // namespace

rc_region rc_ma_full(double n, double pt, double s0, double fc, double dc1) {
  rc_region r;
  const double a = 2 * n * pt + 1 - s0 / fc;
  if (a == 0) {
    r.status = 1;
    return r;
  }
  r.xn1 = (n * pt + 0.5) / a;
  r.cm = (k_of(n, pt, dc1) + 1.0 / 12) * fc / r.xn1;
  return r;
}

rc_region rc_ma_conc(double n, double pt, double s0, double fc, double dc1) {
  rc_region r;
  if (fc == 0) {
    r.status = 2;
    return r;
  }
  const double b = 2 * n * pt - s0 / fc;
  const double disc = b * b + 2 * n * pt;
  if (disc < 0) {
    r.status = 2;
    return r;
  }
  r.xn1 = std::sqrt(disc) - b;
  r.cm = (k_of(n, pt, dc1) + (3 - 2 * r.xn1) * r.xn1 * r.xn1 / 12) * fc / r.xn1;
  return r;
}

rc_region rc_ma_steel(double n, double pt, double s0, double ft, double dc1) {
  rc_region r;
  if (ft == 0) {
    r.status = 2;
    return r;
  }
  const double b = n * s0 / ft + 2 * n * pt;
  const double disc = b * b + 2 * ((1 - dc1) * n * s0 / ft + n * pt);
  if (disc < 0) {
    r.status = 2;
    return r;
  }
  r.xn1 = std::sqrt(disc) - b;
  if (1 - dc1 == 0) {
    r.status = 1;
    return r;
  }
  r.cm = (k_of(n, pt, dc1) + (3 - 2 * r.xn1) * r.xn1 * r.xn1 / 12) * ft / (n * (1 - dc1 - r.xn1));
  return r;
}

double rc_ma_coef(double fc, double ft, double b, double D, double N, double dc1, double pt) {
  if (pt > RC_PT_MAX || fc == 0 || ft == 0) return 0;
  const double bd = b * D;
  if (!(std::fabs(bd) > 0)) return 0;
  const double s0 = N / bd, n = RC_N;
  const double xnb = xn_balanced(fc, ft, dc1);
  if (xnb == 0) return 0;
  const double sb = ((2 * xnb - 1) * n * RC_PT_MAX + xnb * xnb / 2) * fc / xnb;
  const double st = 1 - dc1 != 0 ? -RC_PT_MAX * ft / (1 - dc1) : 0;
  auto tension = [&]() {
    if (s0 < st || pt <= -(1 - dc1) * s0 / ft) return rc_region{tension_form(s0, ft, dc1, pt), 0, 0};
    return rc_ma_steel(n, pt, s0, ft, dc1);
  };
  rc_region r;
  if (s0 >= fc / 2) {
    r = rc_ma_full(n, pt, s0, fc, dc1);
    if (r.status == 1) return 0;
    if (!(s0 >= 1.1 * fc || pt <= (s0 / fc - 0.5) / n)) r = rc_ma_conc(n, pt, s0, fc, dc1);
  } else if (s0 >= xnb * fc / 2) {
    r = rc_ma_conc(n, pt, s0, fc, dc1);
  } else {
    const double p2 = (2 * xnb - 1) != 0 ? p_balanced(s0, fc, xnb) : 0;
    if (s0 >= 0 && s0 >= sb) r = pt <= p2 ? rc_ma_steel(n, pt, s0, ft, dc1) : rc_ma_conc(n, pt, s0, fc, dc1);
    else if (s0 < sb) r = tension();
    else r = pt > p2 ? rc_ma_conc(n, pt, s0, fc, dc1) : tension();
  }
  if (r.status == 2 || !std::isfinite(r.cm) || r.cm < 0) return 0;
  return r.cm;
}

namespace {

enum search_form { FORM_TENSION, FORM_STEEL, FORM_CONC, FORM_FULL };

// The coefficient of the search at pt: the moment about the neutral axis shifted by the axial
// force to the section's centre.
double search_cm(search_form f, double pt, double s0, double fc, double ft, double dc1) {
  const double n = RC_N;
  auto l_of = [&](double x) { return (2 * dc1 * dc1 + 2 * x * x - 2 * x - 2 * dc1 + 1) * n * pt; };
  switch (f) {
    case FORM_TENSION: return tension_form(s0, ft, dc1, pt);
    case FORM_FULL: {
      double a = 2 * n * pt + 1 - s0 / fc;
      if (a > 0 && a < 0.000001) a = 0.000001;
      if (a == 0) return 0;
      const double x = (n * pt + 0.5) / a;
      return (0.5 - x) * s0 + (l_of(x) + x * x - x + 1.0 / 3) * fc / x;
    }
    case FORM_CONC: {
      const double b = 2 * n * pt - s0 / fc, disc = b * b + 2 * n * pt;
      if (disc <= 0) return 0;
      const double x = std::sqrt(disc) - b;
      return (0.5 - x) * s0 + (l_of(x) + x * x * x / 3) * fc / x;
    }
    case FORM_STEEL: {
      const double b = n * s0 / ft + 2 * n * pt;
      const double disc = b * b + 2 * ((1 - dc1) * n * s0 / ft + n * pt);
      if (disc < 0 || 1 - dc1 == 0) return 0;
      const double x = std::sqrt(disc) - b;
      return (0.5 - x) * s0 + (l_of(x) + x * x * x / 3) * (ft / n) / (1 - dc1 - x);
    }
  }
  return 0;
}

}  // namespace

double rc_pt_req(double fc, double ft, double b, double D, double M, double N, double dc1) {
  if (!(fc > 0) || !(ft > 0) || !(b > 0) || !(D > 0)) return 0;
  const double m = std::fabs(M) / (b * D * D), s0 = N / (b * D), n = RC_N;
  const double xnb = xn_balanced(fc, ft, dc1);
  const double p2 = (2 * xnb - 1) != 0 ? p_balanced(s0, fc, xnb) : 0;
  double pt = s0 < 0 ? -s0 / (2 * ft) : 0;
  bool fine = false;
  // Each trial moves pt by at least one fine step over a range of 0.04: the bound only
  // guards against a value that is not a number.
  for (int guard = 0; guard < 100000; ++guard) {
    search_form f = FORM_CONC;
    if (s0 >= fc / 2) f = pt < (s0 / fc - 0.5) / n ? FORM_FULL : FORM_CONC;
    else if (s0 >= xnb * fc / 2) f = FORM_CONC;
    else if (s0 >= 0) f = pt < p2 ? FORM_STEEL : FORM_CONC;
    else f = pt < -(1 - dc1) * s0 / ft ? FORM_TENSION : (pt < p2 ? FORM_STEEL : FORM_CONC);
    const double cm = search_cm(f, pt, s0, fc, ft, dc1);
    if (m > cm) {
      if (!fine) {
        pt += 0.001;
        if (pt > RC_PT_MAX + 0.001) break;
      } else {
        pt += 0.00005;
        if (pt > RC_PT_MAX) break;
      }
    } else if (m < cm) {
      if (fine) break;
      if (pt - 0.001 < 0) break;  // pt already meets the demand
      pt -= 0.001;
      fine = true;
    } else {
      break;
    }
  }
  return pt;
}
