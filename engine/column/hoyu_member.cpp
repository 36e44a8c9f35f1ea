// Ultimate strengths of concrete wall piers and beams at the collapse mechanism: the flexural
// strength from the tension bars, the web bars and the axial force, and the mean ultimate
// shear strength from the tension-bar ratio, the shear span ratio and the shear
// reinforcement (and, for walls, the axial stress).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/column/hoyu.h"

double clip(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

int web_bar_count(double l, double s, double f, double c) {
  if (s <= 0) return 0;
  const double x = (l - 2.0 * (s * f + c)) / s;
  if (x < 0) return 0;
  // A spacing that divides the length exactly ends on a bar; any remainder takes one more.
  const auto t = static_cast<int64_t>(x * 10000.0);
  if (t % 10000 == 0) return static_cast<int>(t / 10000) + 1;
  return static_cast<int>(x) + 2;
}

double wall_mu_value(double at, double sig_e, double aw, double sig_w, double n, double l,
                     double m_added) {
  const double mu = (at * sig_e + 0.5 * aw * sig_w + 0.5 * n) * 0.9 * l + m_added / 100.0;
  return mu > 0 ? mu : 0.0;
}

double ultimate_shear(double pt, double fc, double r, double pw, double sig_w, double sig0,
                      double b, double j) {
  const double rr = clip(r, 1.0, 3.0);
  const double pww = clip(pw, 0.002, 0.012);
  const double pt23 = pt > 0 ? std::pow(pt, 0.23) : 0.0;
  const double q = (0.053 * pt23 * (fc + 1800.0) / (rr + 0.12) + 8.5 * std::sqrt(pww * sig_w) +
                    sig0) * b * j / 1000.0;
  return q > 0 ? q : 0.0;
}
