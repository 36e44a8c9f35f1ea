/*
 * Works out the numbers behind the stud check from its arguments alone and keeps no state. The
 * section values yield a slenderness and from it eta, which the caller passes on to the allowable
 * stresses, where it lowers compression only. A second group sizes wall-end hardware: counts of
 * connectors and bolts, bolt capacities and the automatic hold-down choice. The last function
 * classes the angle at which two walls meet.
 */
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "common/recfile/records/limits.h"
#include "engine/design/timber_mat.h"
#include "engine/column/stud.h"

namespace {
constexpr double kSqrt12 = 3.4641016151377544;  // 2 sqrt 3

// Truncation plus one means an exact quotient still adds a piece: 2.0 gives 3, 1.25 gives 2. The
// cap is applied before the cast, because converting a double beyond the int16 range is undefined.
int16_t count16(double q) {
  if (!std::isfinite(q) || q < 0) return 0;
  return static_cast<int16_t>(std::min(std::trunc(q) + 1.0, 32767.0));
}
}  // namespace

// The branches join without a jump: 1.0 at slenderness 30 and 0.3 at 100.
double stud_eta(double lambda) {
  if (lambda <= 30.0) return 1.0;
  if (lambda <= 100.0) return 1.3 - 0.01 * lambda;
  return 3000.0 / (lambda * lambda);
}

stud_section stud_section_of(stud_kind kind, double b, double d, double plies, double lk) {
  stud_section s;
  // A CLT panel counts as one piece whatever plies says; for the other kinds a fractional plies is
  // truncated.
  const timber_section t = timber_section_of(b, d, kind == STUD_CLT ? 1 : static_cast<int>(plies));
  s.A = t.a;
  s.I[0] = t.ix;
  s.I[1] = t.iy;
  s.Z[0] = t.zx;
  s.Z[1] = t.zy;
  s.r[0] = d / kSqrt12;
  s.r[1] = b / kSqrt12;
  // Wall studs buckle across d, CLT panels across b, columns across the thinner side. Studs with d
  // = 8.9 and lk = 240 have r = 2.57, lambda = 93.4 and eta = 0.366.
  const double r = kind == STUD_WALL ? s.r[0] : kind == STUD_CLT ? s.r[1] : std::min(s.r[0], s.r[1]);
  // A section without size has no slenderness and no buckling capacity.
  if (r > 0.00001) {
    s.lambda = lk / r;
    s.eta = stud_eta(s.lambda);
  }
  return s;
}

stud_allow stud_allow_of(const double F[4], double fcv, const double k[4], double size_factor,
                         double eta) {
  stud_allow a;
  auto at = [&](int i, timber_duration dur) { return timber_allowable(F[i], dur, k[i] * size_factor); };
  for (int i = 0; i < 4; ++i) {
    a.lng[i] = at(i, TD_LONG);
    a.sht[i] = at(i, TD_SHORT);
  }
  // The copies must be taken before eta is multiplied in below.
  a.plain[0] = a.lng[0];
  a.plain[1] = a.sht[0];
  a.lng[0] *= eta;
  a.sht[0] *= eta;
  // Bearing takes neither a k factor nor the size factor, so fcv goes in directly.
  a.fv[0] = timber_allowable(fcv, TD_LONG);
  a.fv[1] = timber_allowable(fcv, TD_SHORT);
  for (int m = 0; m < 2; ++m) {
    const timber_duration dur = m == 0 ? TD_MEDIUM_SHORT : TD_MEDIUM_LONG;
    for (int i = 0; i < 4; ++i) a.med[m][i] = at(i, dur);
    a.med[m][0] *= eta;
    a.med[m][4] = timber_allowable(fcv, dur);
  }
  return a;
}

int16_t tie_down_count(double nt, double p, int times, bool* no_capacity) {
  if (no_capacity) *no_capacity = false;
  // The negated comparison also sends NaN to the no-tension result.
  if (!(nt < 0)) return 0;
  if (!(p > 0.0) || !std::isfinite(p)) {
    if (no_capacity) *no_capacity = true;
    return 0;
  }
  // With nt = -25000, p = 10000 and times = 2 the quotient is 1.25, so 2 connectors.
  return count16(std::fabs(nt) / (times * p));
}

double anchor_pt(double d, double fb) {
  if (fb < 0.001) fb = 235.0;
  return (d / 2.0) * (d / 2.0) * KOBU_PI * fb * 3.0 / 4.0;
}

double bolt_yield_allow(double d, double fb, double fc, double l) {
  // These tests also turn away NaN and keep the divisions below from a zero divisor.
  if (!(d > 0) || !(fb > 0) || !(fc > 0) || !(l > 0)) return 0.0;
  const double mp = d * d * d * fb / 6.0;
  // The smallest of the three yield modes governs. For d = 12, fb = 235, fc = 20, l = 100, mp is
  // 67680 and the modes are 1, 0.454 and 0.336, so the force is about 5911 N.
  const double psi = std::min({1.0, std::sqrt(2.0 + 4.0 * mp / (fc * d * l * l)) - 1.0,
                               std::sqrt(4.0 * mp / (fc * d * d * d)) * d / l});
  return psi * fc * d * l * 2.0 / 3.0 * 1.1;
}

int16_t bolts_needed(double demand, double c) {
  if (!(c > 0.0) || !std::isfinite(c)) return 0;
  return count16(demand / c);
}

double kana_case_factor(double k) { return k <= 0.0 ? 1.5 : k; }

int kana_pick(const double* capacity, const double* factor, int n,
              const double demand[STUD_CASES], uint8_t codes[STUD_CASES]) {
  std::fill(codes, codes + STUD_CASES, uint8_t{0});
  std::vector<int> order(static_cast<size_t>(std::max(n, 0)));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return capacity[a] < capacity[b]; });
  int chosen = -1;
  for (int i : order) {
    uint8_t c[STUD_CASES] = {};
    bool decided = false, short_ = false;
    for (int k = 0; k < STUD_CASES; ++k) {
      if (demand[k] < 0) continue;
      const double cap = k >= SE_CAPACITY ? capacity[i] * kana_case_factor(factor[i]) : capacity[i];
      decided = true;
      // A capacity equal to the demand is already a shortfall.
      c[k] = cap <= demand[k] ? 2 : 1;
      short_ = short_ || c[k] == 2;
    }
    if (!decided) continue;
    chosen = i;
    // Codes are overwritten by each deciding candidate, so when none suffices those of the largest
    // capacity remain.
    std::copy(c, c + STUD_CASES, codes);
    if (!short_) break;
  }
  return chosen;
}

// Edges at 80 degrees give class 2 and those at 100 give class 1, both with angle 10; the class
// carries the sign that ortho_offset needs.
int ortho_angle_class(double t1, double t2, double* angle) {
  const double a = std::fabs(t1 - t2) * 57.29577951308232;
  if (a <= 93.0) {
    if (a >= 87.0) {
      *angle = a;
      return 0;
    }
    *angle = 90.0 - a;
    return 2;
  }
  *angle = a - 90.0;
  return 1;
}
