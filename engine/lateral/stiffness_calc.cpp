// The formulas of the stiffness and eccentricity stage.
#include <cmath>
#include <iterator>

#include "common/recfile/records/limits.h"
#include "engine/lateral/stiffness.h"

namespace {

// Division guard of the sums (the engine's near-zero test).
bool near_zero_sum(double x) { return !(std::fabs(x) > 0.00001); }

// Computes drifts, factors, centres of rigidity, torsion shares and shear limits from values
// passed in, without touching a work file. For one storey eccentricity_calc has to come first: it
// leaves the stiffness sums, wall areas, centre and KR in the ecc_storey, and torsion_calc reads
// them back with the same lines. Distances stay in m, but the elastic radius is in cm. Degenerate
// input mostly yields 0 or a neutral factor instead of a division by zero.
struct tau_row {
  // The figure is spelled out again inside text, so a changed limit has to be edited in both.
  double limit;
  const char* text;
};
// Rows by the number of above-ground storeys: 5, 4, any other; storeys from the lowest.
constexpr tau_row kTau5[] = {{44.4, "τが超えた 階[%s]通り[%s] (%f)>(44.4)\n"},
                             {39.1, "τが超えた 階[%s]通り[%s] (%f)>(39.1)\n"},
                             {40.6, "τが超えた 階[%s]通り[%s] (%f)>(40.6)\n"},
                             {30.5, "τが超えた 階[%s]通り[%s] (%f)>(30.5)\n"},
                             {21.9, "τが超えた 階[%s]通り[%s] (%f)>(21.9)\n"}};
constexpr tau_row kTau4[] = {{35.6, "τが超えた 階[%s]通り[%s] (%f)>(35.6)\n"},
                             {37.1, "τが超えた 階[%s]通り[%s] (%f)>(37.1)\n"},
                             {27.9, "τが超えた 階[%s]通り[%s] (%f)>(27.9)\n"},
                             {19.8, "τが超えた 階[%s]通り[%s] (%f)>(19.8)\n"}};
constexpr tau_row kTauOther[] = {{33.3, "τが超えた 階[%s]通り[%s] (%f)>(33.3)\n"},
                                 {25.1, "τが超えた 階[%s]通り[%s] (%f)>(25.1)\n"},
                                 {17.7, "τが超えた 階[%s]通り[%s] (%f)>(17.7)\n"}};

// a 5 with j 2 finds 39.1, and a 3 with j 4 finds nothing; j below 1 is turned away before the
// unsigned conversion could wrap it.
const tau_row* tau_row_of(int a, int j) {
  if (j < 1) return nullptr;
  const auto u = static_cast<size_t>(j - 1);
  if (a == 5) return u < std::size(kTau5) ? &kTau5[u] : nullptr;
  if (a == 4) return u < std::size(kTau4) ? &kTau4[u] : nullptr;
  return u < std::size(kTauOther) ? &kTauOther[u] : nullptr;
}

}  // namespace


double rc_storey_stiffness(double a, double gc, double h) {
  return h != 0.0 ? (a * gc / 1.5) / (100.0 * h) : 0.0;
}

double storey_drift(double q, double k) { return k != 0.0 ? q / k : 0.0; }

int32_t reciprocal_drift(double h, double delta, double* exact) {
  double r = 0.0;
  if (delta != 0.0 && std::isfinite(delta)) r = 100.0 * h / delta;
  // The range test has to precede the cast, since converting a double outside int32_t is
  // undefined. With h 3 and delta 0.7 the quotient is 428.57 and the result 428.
  if (!std::isfinite(r) || std::fabs(r) >= 2147483647.0) r = 0.0;
  if (exact) *exact = r;
  return static_cast<int32_t>(r);
}

// Both branches meet at 0.6; rs 0.45 gives 2 - 0.75 = 1.25.
double stiffness_ratio_factor(double rs) { return rs >= 0.6 ? 1.0 : 2.0 - rs / 0.6; }

double eccentricity_factor(double re) {
  const double r = std::fabs(re);
  if (r < 0.15) return 1.0;
  if (r > 0.3) return 1.5;
  // The slope is 0.5 / 0.15, so the line reaches 1.5 at 0.3; a ratio of 0.24 gives 1.3.
  return 1.0 + (r - 0.15) * 3.3333333333333335;
}

void line_distance(double a, double b, double c, double px, double py, double* dist, double* angle) {
  const auto root = static_cast<double>(static_cast<float>(std::sqrt(a * a + b * b)));
  *dist = root != 0.0 ? -(a * px + b * py + c) / root : 0.0;
  *angle = std::atan2(-a, b) * 180.0 / KOBU_PI;
}

bool line_equation(double x1, double y1, double x2, double y2, double* a, double* b, double* c) {
  const double len = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  // Written as a negation so that a NaN length is refused too.
  if (!(len > 0.0) || !std::isfinite(len)) {
    *a = *b = *c = 0.0;
    return false;
  }
  *a = -(y2 - y1) / len;
  *b = (x2 - x1) / len;
  *c = (x1 * y2 - x2 * y1) / len;
  return true;
}

void eccentricity_calc(ecc_storey& s, const ecc_line* lines, size_t n) {
  s.kxx = s.kxy = s.kyy = s.sx = s.sy = s.kdd = 0;
  s.sum_d[0] = s.sum_d[1] = s.sum_a[0] = s.sum_a[1] = 0;
  for (size_t i = 0; i < n; ++i) {
    const ecc_line& l = lines[i];
    const double t = l.theta * KOBU_PI / 180.0, c = std::cos(t), sn = std::sin(t);
    s.kxx += c * c * l.D;
    s.kxy += c * sn * l.D;
    s.kyy += sn * sn * l.D;
    s.sx -= l.D * l.d * c;
    s.sy -= l.D * l.d * sn;
    s.kdd += l.D * l.d * l.d;
    s.sum_d[l.x_line ? 1 : 0] += l.D;
    s.sum_a[l.x_line ? 1 : 0] += l.A;
  }
  const double det = s.kxx * s.kyy - s.kxy * s.kxy;
  // Lines that are all parallel give a zero determinant and fix no single centre, so the origin
  // stands in.
  if (near_zero_sum(det)) {
    s.x0 = s.y0 = 0;
  } else {
    // With equal D, a line at theta 0, d 3 and one at theta 90, d -2 give x0 = 2 and y0 = 3, the
    // point where they cross.
    s.x0 = (s.kxx * s.sy - s.kxy * s.sx) / det;
    s.y0 = (s.kxy * s.sy - s.kyy * s.sx) / det;
  }
  s.ex = s.gx - s.x0;
  s.ey = s.gy - s.y0;
  // Expanded sum of D times the squared distance of each line from the centre, which saves a
  // second pass over the lines.
  s.kr = s.kyy * s.x0 * s.x0 + s.kxx * s.y0 * s.y0 + s.kdd - 2 * s.kxy * s.x0 * s.y0 +
         2 * s.sx * s.y0 - 2 * s.sy * s.x0;
  // A direction without walls has no elastic radius: re and Re 0 (it fails its own checks).
  const double k[2] = {s.kxx, s.kyy}, e[2] = {s.ey, s.ex};
  for (int d = 0; d < 2; ++d) {
    s.no_walls[d] = near_zero_sum(k[d]);
    s.radius[d] = s.no_walls[d] ? 0.0 : std::sqrt(std::fabs(s.kr / k[d])) * 100.0;
    // The factor 100 brings e from m to cm: 0.8 m against a radius of 400 cm is 0.2.
    s.re[d] = s.radius[d] != 0.0 ? std::fabs(e[d] / s.radius[d] * 100.0) : 0.0;
  }
}

void torsion_calc(ecc_storey& s, const ecc_line* lines, ecc_line_out* out, size_t n) {
  const double e = std::sqrt(s.ex * s.ex + s.ey * s.ey);
  const double phi = (s.ex == 0.0 && s.ey == 0.0) ? 0.0 : std::atan2(s.ey, s.ex);
  s.bound_used = false;
  for (size_t i = 0; i < n; ++i) {
    const ecc_line& l = lines[i];
    ecc_line_out& o = out[i];
    const double root = std::sqrt(l.a * l.a + l.b * l.b);
    o.from_rigid = root != 0.0 ? -(l.a * s.x0 + l.b * s.y0 + l.c) / root : 0.0;
    const double t = l.theta * KOBU_PI / 180.0;
    const double kt = std::cos(t) * std::cos(t) * s.kxx + std::sin(t) * std::sin(t) * s.kyy;
    // e sin(phi - t) is the eccentricity measured across the line. With kt 100, that offset 0.5,
    // from_rigid 4 and KR 1000, alpha is 1.2.
    o.alpha = s.kr == 0.0 ? 1.0 : 1.0 + kt * e * std::sin(phi - t) * o.from_rigid / s.kr;
    // Switching torsion off also bypasses the lower bound, so bound_used stays false.
    if (!s.torsion) {
      o.alpha = 1.0;
    } else if (o.alpha <= s.bound) {
      o.alpha = s.bound;
      s.bound_used = true;
    }
    const int d = l.x_line ? 1 : 0;  // Y lines carry the X shear
    if (kt == 0.0 || std::fabs(s.sum_a[d]) < 0.00001) {
      o.share = o.w_share = 0.0;
    } else {
      // The shear is split by wall area, not by D: 6000 of 30000 cm2 under 200 kN with alpha 1.2
      // takes 48 kN, a tau of 8 N/cm2.
      o.share = l.A / s.sum_a[d] * s.q[d] * o.alpha;
      o.w_share = l.A / s.sum_a[d] * s.w[d] * o.alpha;
    }
    o.tau = l.A != 0.0 ? o.share * 1000.0 / l.A : 0.0;
    o.w_tau = l.A != 0.0 ? o.w_share * 1000.0 / l.A : 0.0;
  }
}

double tau_limit(int a, int j) {
  const tau_row* r = tau_row_of(a, j);
  return r ? r->limit : 0.0;
}

const char* tau_limit_format(int a, int j) {
  const tau_row* r = tau_row_of(a, j);
  return r ? r->text : nullptr;
}
