// Member loads of kinds 2 to 16 into the fixed-end values (C, Q, N) and the simple-beam
// mid-span moment M0 of a member, in member axes at the nodes, with end releases and rigid
// zones applied.
#include <cmath>
#include <cstring>

#include "common/numerics/frame/frame_common.h"
#include "common/numerics/frame/frame_state.h"
#include "common/numerics/frame/frame_work.h"
#include "common/numerics/geom.h"
#include "common/recfile/memtrace.h"

namespace {

constexpr double kNoClearLength = 1.0E-8;  // m
frame_row_state& R = frame_solver().row;
frame_load_work_set& W = frame_solver().load;

enum { CI, CJ, QI, QJ, NI, NJ, M0 };
using piece = double[7];

void clear(piece p) { std::memset(p, 0, sizeof(piece)); }

void resolve_p(double p, double* pn, double* pt) {
  *pn = *pt = 0.0;
  switch (std::abs(R.WAY)) {
    case 1: *pn = p; break;
    case 2: case 3: *pn = p * R.cs; *pt = -p * R.sn; break;
    case 4: case 5: *pn = p * R.sn; *pt = p * R.cs; break;
    default: break;
  }
}

void resolve_w(double w, double* wn, double* wt) {
  *wn = *wt = 0.0;
  switch (std::abs(R.WAY)) {
    case 1: *wn = w; break;
    case 2: *wn = w * R.cs; *wt = -w * R.sn; break;
    case 3: *wn = w * R.cs * std::fabs(R.cs); *wt = -w * R.sn * std::fabs(R.cs); break;
    case 4: *wn = w * R.sn; *wt = w * R.cs; break;
    case 5: *wn = w * R.sn * std::fabs(R.sn); *wt = w * R.cs * std::fabs(R.sn); break;
    default: break;
  }
}

// A negative position is a fraction of the clear length.
double pos(double v) { return v < 0 ? -v * R.L : v; }

void accumulate(const piece p) {
  double f = R.WAY < 0 ? 2.0 : 1.0;
  for (int k = 0; k < 7; ++k) R.acc[k] += f * p[k];
}

// FUNC6660: fixed-end moments, shears and axial forces and the mid-span moment M0 of a
// concentrated load (pn across, pt along the member) at a, b = L - a; zeros outside the span.
void FUNC6660(double pn, double pt, double a, double b, piece p) {
  clear(p);
  R.L += 0.000005;
  double L = R.L, h = R.h;
  if (a < 0 || L < a + b) {
    trace_msgf("FUNC6660 RETURN LL1=%f: LL2=%f: FL=%f\n", a, b, L);
    return;
  }
  p[CI] = -pn * a * b * b / (L * L);
  p[CJ] = pn * a * a * b / (L * L);
  p[QI] = pn * b / L;
  p[QJ] = -pn * a / L;
  p[NI] = pt * b / L;
  p[NJ] = -pt * a / L;
  if (0 <= h && h <= a)
    p[M0] = p[QI] * h;
  else if (a < h && h <= L)
    p[M0] = -(L - h) * p[QJ];
}

// FUNC6550: fixed-end moments of a concentrated moment m at a, b = L - a (no shear, no M0);
// zeros outside the span.
void FUNC6550(double m, double a, double b, piece p) {
  clear(p);
  R.L += 0.000005;
  double L = R.L;
  if (a < 0 || L < a + b) {
    trace_msgf("FUNC6550 RETURN LL1=%8.2f: LL2=%8.2f: FL=%8.2f\n", a, b, L);
    return;
  }
  p[CI] = (2 * a * b - b * b) * m / (L * L);
  p[CJ] = (2 * a * b - a * a) * m / (L * L);
}

// FUNC6610: the point load that the two bays of widths l3 and l4 either side of a carry to
// that inner position, taken as a concentrated load (FUNC6660) there.
void FUNC6610(double a, double l3, double l4, piece p) {
  clear(p);
  if (l3 <= 0 || l4 <= 0) {
    trace_msgf("FUNC6610 RETURN LL3=%8.2f: LL4=%8.2f\n", l3, l4);
    return;
  }
  double w = R.V[1], c = R.V[2];
  double P = (2 * c * (l3 + l4) - (l3 * l3 + l4 * l4)) * w / 8.0;
  double pn, pt;
  resolve_p(P, &pn, &pt);
  FUNC6660(pn, pt, a, R.L - a, p);
}

// FUNC6850: fixed-end values and M0 of a symmetric triangular load over [a, a + d] peaking
// at wn·d/2 in its middle; e is the distance from its end to the J face.
void FUNC6850(double wn, double wt, double a, double d, double e, piece p) {
  clear(p);
  if (a < 0 || d <= 0) {
    trace_msgf("FUNC6850 RETURN LL1=%8.2f: LL2=%8.2f\n", a, d);
    return;
  }
  double L = R.L, h = R.h, d2 = d * d;
  p[CI] = -((2 * a - 4 * e - d) * d2 + 6 * (2 * e + d) * (2 * e + d) * (2 * a + d)) * wn * d2 /
          (192 * L * L);
  p[CJ] = ((2 * e - 4 * a - d) * d2 + 6 * (2 * e + d) * (2 * a + d) * (2 * a + d)) * wn * d2 /
          (192 * L * L);
  p[QI] = (2 * e + d) * wn * d2 / (8 * L);
  p[QJ] = -(2 * a + d) * wn * d2 / (8 * L);
  p[NI] = (2 * e + d) * wt * d2 / (8 * L);
  p[NJ] = -(2 * a + d) * wt * d2 / (8 * L);
  if (0 <= h && h <= a)
    p[M0] = p[QI] * h;
  else if (a < h && h <= a + d / 2)
    p[M0] = p[QI] * h - std::pow(h - a, 3) * wn / 6;
  else if (a + d / 2 < h && h <= a + d)
    p[M0] = -(L - h) * p[QJ] - std::pow(L - h - e, 3) * wn / 6;
  else if (a + d < h && h <= L)
    p[M0] = -(L - h) * p[QJ];
}

// FUNC6960: fixed-end values and M0 of a triangular load rising from 0 at a to wn·c at a + d.
void FUNC6960(double wn, double wt, double a, double d, double e, double c, piece p) {
  clear(p);
  if (a < 0 || d <= 0) {
    trace_msgf("FUNC6960 RETURN LL1=%8.2f: LL2=%8.2f\n", a, d);
    return;
  }
  double L = R.L, h = R.h, f = 3 * e + d, d2 = d * d, d3 = d2 * d;
  p[CI] = -(15 * d2 * L + 30 * f * f * L - 10 * f * f * f - 17 * d3 - 45 * d2 * e) * wn * c * d /
          (540 * L * L);
  p[CJ] = (90 * f * L * L + 45 * d2 * e + 17 * d3 + 10 * f * f * f - 60 * f * f * L - 30 * L * d2) *
          wn * c * d / (540 * L * L);
  p[QI] = f * wn * c * d / (6 * L);
  p[QJ] = -(2 * d + 3 * a) * wn * c * d / (6 * L);
  p[NI] = f * wt * c * d / (6 * L);
  p[NJ] = -(2 * d + 3 * a) * wt * c * d / (6 * L);
  if (0 <= h && h <= a)
    p[M0] = p[QI] * h;
  else if (a < h && h <= a + d)
    p[M0] = p[QI] * h - std::pow(h - a, 3) * wn * c / (6 * d);
  else if (a + d < h && h <= L)
    p[M0] = -(L - h) * p[QJ];
}

// FUNC7060: fixed-end values and M0 of a triangular load falling from wn·c at a to 0 at a + d.
void FUNC7060(double wn, double wt, double a, double d, double e, double c, piece p) {
  clear(p);
  if (a < 0 || d <= 0) {
    trace_msgf("FUNC7060 RETURN LL1=%8.2f: LL2=%8.2f\n", a, d);
    return;
  }
  double L = R.L, h = R.h, g = 3 * a + d, d2 = d * d, d3 = d2 * d;
  p[CI] = -(90 * g * L * L + 45 * a * d2 + 17 * d3 + 10 * g * g * g - 60 * g * g * L - 30 * L * d2) *
          wn * c * d / (540 * L * L);
  p[CJ] = (15 * d2 * L + 30 * g * g * L - 10 * g * g * g - 17 * d3 - 45 * a * d2) * wn * c * d /
          (540 * L * L);
  p[QI] = (3 * e + 2 * d) * wn * c * d / (6 * L);
  p[QJ] = -g * wn * c * d / (6 * L);
  p[NI] = (3 * e + 2 * d) * wt * c * d / (6 * L);
  p[NJ] = -g * wt * c * d / (6 * L);
  if (0 <= h && h <= a)
    p[M0] = p[QI] * h;
  else if (a < h && h <= a + d)
    p[M0] = -(L - h) * p[QJ] - std::pow(L - h - e, 3) * wn * c / (6 * d);
  else if (a + d < h && h <= L)
    p[M0] = -(L - h) * p[QJ];
}

// A segment of a linear load between (a, ca) and (b, cb): falling part and rising part.
void linear_segment(double wn, double wt, double a, double b, double ca, double cb) {
  piece p;
  FUNC7060(wn, wt, a, b - a, R.L - b, ca, p);
  accumulate(p);
  FUNC6960(wn, wt, a, b - a, R.L - b, cb, p);
  accumulate(p);
}

// End releases by KK over length len with the moment sum b; six values, M0 untouched.
void release(double* v, double b, double len) {
  double ci = v[CI], cj = v[CJ];
  switch (R.KK) {
    case 1: break;
    case 2: ci = 0; cj = v[CJ] - v[CI] / 2; break;
    case 3: ci = v[CI] - v[CJ] / 2; cj = 0; break;
    case 4: ci = cj = 0; break;
    default:
      for (int k = 0; k < 6; ++k) v[k] = 0;
      return;
  }
  double s = b + ci + cj;
  v[CI] = ci;
  v[CJ] = cj;
  v[QI] -= s / len;
  v[QJ] -= s / len;
}

bool member_in_table() {
  if (R.NO > W.mc || R.NO < 0) {
    trace_msgf("FUNC3170: <== NO ==> Over Error NO=%d:MC=%d\n", R.NO, W.mc);
    return false;
  }
  return R.NO >= 1;
}

// FUNC3170: closes a row of kinds 2 to 13: applies the end releases to its accumulated
// values, moves the end moments from the rigid-zone faces to the nodes and adds the result
// (with M0 corrected for the rigid zones) to the member's values of the case.
void FUNC3170() {
  double v[7];
  std::memcpy(v, R.acc, sizeof v);
  double L = R.L;
  release(v, R.B, L);
  double cii = v[CI] - R.L1 * v[QI];
  double cjj = v[CJ] - R.L2 * v[QJ];
  if (!member_in_table()) return;
  auto& m = W.cmq[R.NO];
  m[CI] += cii;
  m[CJ] += cjj;
  m[QI] += v[QI];
  m[QJ] += v[QJ];
  m[NI] += v[NI];
  m[NJ] += v[NJ];
  m[M0] += R.acc[M0] + (v[QI] * R.L1 - v[QJ] * R.L2) / 2;
}

// FUNC6370: adds seven given end values (doubled for a negative direction) to the member's
// values of the case, without the rigid-zone step.
void FUNC6370(double* v) {
  if (R.WAY < 0)
    for (int k = 0; k < 7; ++k) v[k] *= 2;
  if (R.NO > W.mc || R.NO < 0) {
    trace_msgf("FUNC6370: <== NO ==> Over Error NO=%d:MC=%d\n", R.NO, W.mc);
    return;
  }
  if (R.NO < 1) return;
  for (int k = 0; k < 7; ++k) W.cmq[R.NO][k] += v[k];
}

void mload_release(double* v) {
  if (std::fabs(R.FL) < FRAME_TINY) return;  // no length to spread the end moments over
  release(v, 0.0, R.FL);
  FUNC6370(v);
}

void given_member_axes(double* v) {
  switch (std::abs(R.WAY)) {
    case 1:
      if (std::fabs(R.FL) < FRAME_TINY) return;
      v[QI] += (v[CI] + v[CJ]) / R.FL;
      v[QJ] += (v[CI] + v[CJ]) / R.FL;
      mload_release(v);
      break;
    case 2: mload_release(v); break;
    case 3: FUNC6370(v); break;
    default: break;
  }
}

// FUNC5570: kinds 14 to 16, end values given directly: 14 in member axes, 15 as end forces
// in global axes (turned into member axes, then as 14), 16 as given end values that are always
// released; added to the member's values of the case.
void FUNC5570(int kind) {
  if (R.WAY == 0 || R.KK == 0) {
    trace_msgf("FUNC5570 RETURN WAY=%3d: KK=%3d\n", R.WAY, R.KK);
    return;
  }
  const double* V = R.V;
  double v[7];
  if (kind == 16) {
    double g[7] = {-V[1], V[2], V[3], -V[4], 0, 0, V[5]};
    std::memcpy(v, g, sizeof v);
    mload_release(v);
  } else if (kind == 15) {
    double c = R.cs, s = R.sn;
    double g[7] = {-V[3], -V[6], V[2] * c - V[1] * s, V[4] * s - V[5] * c,
                   -(V[1] * c + V[2] * s), V[4] * c + V[5] * s, V[7]};
    std::memcpy(v, g, sizeof v);
    given_member_axes(v);
  } else {
    double g[7] = {V[3], V[6], V[2], V[5], V[1], V[4], V[7]};
    std::memcpy(v, g, sizeof v);
    given_member_axes(v);
  }
}

bool material_in_table(const char* who) {
  if (R.MT > W.ms || R.MT < 0) {
    trace_msgf("%s: <== MT ==> Over Error MT=%d:MS=%d\n", who, R.MT, W.ms);
    return false;
  }
  return R.MT >= 1;
}

void kind_points(bool moments) {
  piece p;
  for (int k = 0; k < 3; ++k) {
    double val = R.V[1 + 2 * k], a = pos(R.V[2 + 2 * k]);
    double b = R.L - a;
    if (moments) {
      R.B += val;
      FUNC6550(val, a, b, p);
    } else {
      double pn, pt;
      resolve_p(val, &pn, &pt);
      FUNC6660(pn, pt, a, b, p);
    }
    accumulate(p);
  }
}

void kind_equal_points() {
  double pn, pt;
  resolve_p(R.V[1], &pn, &pt);
  int n = static_cast<int>(R.V[2]);
  if (n + 1 == 0) return;  // no spacing L/(n+1) to speak of
  double L = R.L;
  piece p;
  p[CI] = -n * (n + 2) * pn * L / (12.0 * (n + 1));
  p[CJ] = -p[CI];
  p[QI] = n * pn / 2;
  p[QJ] = -p[QI];
  p[NI] = n * pt / 2;
  p[NJ] = -p[NI];
  double s = 0, t = n % 2 == 0 ? 6 : 2;
  for (int k = n % 2 == 0 ? 2 : 1; k <= n; k += 2) {
    s += t;
    t += 6 * (k + 1);
  }
  double d = (2.0 * n + 2) * (n + 1);
  p[M0] = pn * L * s / d;
  accumulate(p);
}

void kind_uniform() {
  double wn, wt, c = R.V[2], L = R.L;
  resolve_w(R.V[1], &wn, &wt);
  piece p = {-wn * c * L * L / 12, wn * c * L * L / 12, wn * c * L / 2, -wn * c * L / 2,
             wt * c * L / 2, -wt * c * L / 2, wn * c * L * L / 8};
  accumulate(p);
}

void kind_slab_trapezoid() {
  double wn, wt, L = R.L;
  resolve_w(R.V[1], &wn, &wt);
  double al = R.V[2] / L;
  double ci = -(4 + 2 * al - al * al) * (2 - al) * wn * L * L * L * al / 192;
  double qi = (2 - al) * wn * L * L * al / 8;
  double ni = (2 - al) * wt * L * L * al / 8;
  piece p = {ci, -ci, qi, -qi, ni, -ni, (3 - al * al) * wn * L * L * L * al / 48};
  accumulate(p);
}

void kind_cross_beams() {
  double wn, wt, L = R.L, L2 = L * L, L3 = L2 * L;
  resolve_w(R.V[1], &wn, &wt);
  double al = R.V[2] / L;
  int n = static_cast<int>(R.V[3]);
  double ci = 0, q = 0, m0 = 0;  // q per unit of w: Q_I = q·wn, N_I = q·wt
  switch (n) {
    case 2: ci = -(48 * al + 5) * wn * L3 / 1536; q = (4 * al + 1) * L2 / 32; m0 = al * wn * L3 / 16; break;
    case 3: ci = -(192 * al + 5) * wn * L3 / 5184; q = (12 * al + 1) * L2 / 72; m0 = (36 * al + 1) * wn * L3 / 648; break;
    case 4: ci = -(480 * al + 5) * wn * L3 / 12288; q = (24 * al + 1) * L2 / 128; m0 = al * wn * L3 / 16; break;
    default: break;
  }
  piece p = {ci, -ci, q * wn, -q * wn, q * wt, -q * wt, m0};
  accumulate(p);
}

void kind_floor_bays() {
  double wn, wt, L = R.L;
  resolve_w(R.V[1], &wn, &wt);
  double x[6];
  for (int k = 1; k <= 5; ++k) x[k] = pos(R.V[2 + k]);
  piece p;
  for (int k = 1; k <= 4; ++k) {
    bool start_ok = k == 1 ? x[k] >= 0 : x[k] > 0;
    if (!(x[k + 1] > 0 && x[k + 1] - x[k] > 0 && start_ok)) break;
    FUNC6850(wn, wt, x[k], x[k + 1] - x[k], L - x[k + 1], p);
    accumulate(p);
  }
  for (int k = 1; k <= 3; ++k) {
    if (!(x[k] >= 0 && x[k + 1] > 0 && x[k + 2] > 0 && x[k] <= L && x[k + 1] <= L &&
          x[k + 2] <= L))
      break;
    FUNC6610(x[k + 1], x[k + 1] - x[k], x[k + 2] - x[k + 1], p);
    accumulate(p);
  }
}

void kind_polyline() {
  double wn, wt;
  resolve_w(R.V[1], &wn, &wt);
  double x1 = pos(R.V[2]), c1 = R.V[3], x2 = pos(R.V[4]), c2 = R.V[5], x3 = pos(R.V[6]),
         c3 = R.V[7];
  if (x2 > 0 && x2 - x1 > 0) linear_segment(wn, wt, x1, x2, c1, c2);
  if (x3 > 0 && x3 - x2 > 0) linear_segment(wn, wt, x2, x3, c2, c3);
}

void kind_linear() {
  double wn, wt;
  resolve_w(R.V[1], &wn, &wt);
  double x1 = pos(R.V[2]), c1 = R.V[3], x2 = pos(R.V[4]), c2 = R.V[5];
  if (x2 >= 0 && x2 - x1 > 0) linear_segment(wn, wt, x1, x2, c1, c2);
}

void kind_polygon() {
  double wn, wt, L = R.L;
  resolve_w(R.V[1], &wn, &wt);
  double x1 = pos(R.V[2]), c1 = R.V[3], x2 = pos(R.V[4]), c2 = R.V[5];
  piece p;
  if (x1 > 0) {
    FUNC6960(wn, wt, 0, x1, L - x1, c1, p);
    accumulate(p);
  }
  if (x2 > 0 && x2 - x1 > 0) linear_segment(wn, wt, x1, x2, c1, c2);
  if (L > 0 && L - x2 > 0) {
    FUNC7060(wn, wt, x2, L - x2, 0, c2, p);
    accumulate(p);
  }
}

// Kinds 12 and 13: temperature difference and temperature change.
bool kind_temperature(int kind) {
  if (!material_in_table(kind == 12 ? "FUNC5410" : "FUNC5490")) return false;
  double t = R.V[1] * 0.00001;
  const auto& m = W.mat[R.MT];
  piece p;
  clear(p);
  if (kind == 12) {
    if (R.V[3] == 0.0) return false;  // no depth to divide by
    p[CI] = -m[0] * m[1] * t * R.V[2] / R.V[3];
    p[CJ] = -p[CI];
  } else {
    p[NI] = p[NJ] = -m[0] * m[2] * t * R.V[2];
  }
  accumulate(p);
  return true;
}

}  // namespace

// FUNC2800: the member geometry of the current row (end nodes, release code, material,
// rigid zones, length, direction cosines and clear length); returns 0.
int32_t FUNC2800() {
  R.CASE = static_cast<int32_t>(R.V[0]);
  R.geometry = false;
  R.XL = R.YL = R.FL = R.cs = R.sn = R.FLL = 0.0;
  R.II = R.JJ = R.KK = R.MT = 0;
  R.L1 = R.L2 = 0.0;
  if (R.NO > W.mc || R.NO < 0) {
    // A load on a member that does not exist is a data error the designer must see.
    progress_linef("FUNC2800: <== NO ==> Over Error NO=%d:MC=%d\n", R.NO, W.mc);
    return 0;
  }
  if (R.NO < 1) {
    trace_msgf("<<< FUNC2800 : Number Error >>> NO=%3d\n", R.NO);
    return 0;
  }
  R.II = W.iim[R.NO];
  R.JJ = W.jjm[R.NO];
  R.KK = W.kk[R.NO];
  R.MT = W.mt[R.NO];
  R.L1 = W.rigid_i[R.NO];
  R.L2 = W.rigid_j[R.NO];
  if (R.KK == 0 || R.MT == 0) {
    trace_msgf("<<< FUNC2800 : Number Error >>> KK=%3d: KT=%3d\n", R.KK, R.MT);
    return 0;
  }
  if (R.II == 0 || R.JJ == 0) {
    trace_msgf("<<< FUNC2800 : Number Error >>> II=%3d: JJ=%3d\n", R.II, R.JJ);
    return 0;
  }
  if (R.II < 0 || R.II > W.nc || R.JJ < 0 || R.JJ > W.nc) {
    progress_linef("FUNC2800: <== JJ ==> Over Error JJ=%d:NC=%d\n", R.JJ, W.nc);
    progress_linef("FUNC2800: <== II ==> Over Error II=%d:NC=%d\n", R.II, W.nc);
    return 0;
  }
  R.geometry = true;
  R.XL = W.x[R.JJ] - W.x[R.II];
  R.YL = W.y[R.JJ] - W.y[R.II];
  R.FL = round_dec(std::sqrt(R.XL * R.XL + R.YL * R.YL), 9, 0);
  if (R.TYPE < 0 || W.tens == 1) R.L1 = R.L2 = 0.0;
  if (std::fabs(R.FL) >= FRAME_TINY) {
    R.cs = R.XL / R.FL;
    R.sn = R.YL / R.FL;
  } else {
    progress_linef("<<< FUNC2800 : fabs Error >>> FLN=%8.2f\n", R.FL);
    progress_linef("XL=X[%3d]-X[%3d]=%8.2f-%8.2f=%8.2f\n", R.JJ, R.II, W.x[R.JJ], W.x[R.II], R.XL);
    progress_linef("YL=Y[%3d]-Y[%3d]=%8.2f-%8.2f=%8.2f\n", R.JJ, R.II, W.y[R.JJ], W.y[R.II], R.YL);
    progress_linef("FL = sqrt(XL*XL + YL*YL) = sqrt(%8.2f+ %8.2f) = %8.2f\n", R.XL * R.XL,
                   R.YL * R.YL, std::sqrt(R.XL * R.XL + R.YL * R.YL));
    R.cs = R.sn = 0.0;
  }
  R.FLL = R.FL - R.L1 - R.L2;
  return 0;
}

int32_t frame_member_load() {
  int kind = std::abs(R.TYPE);
  for (double& a : R.acc) a = 0.0;
  R.B = 0.0;
  R.L = R.FLL;
  R.h = R.L / 2;
  if (kind >= 14 && kind <= 16) {
    FUNC5570(kind);
    return 0;
  }
  if (kind < 2 || kind > 13) return 0;
  // The rounded member length may exceed the true one by one step of 1e-9: rigid zones that
  // fill the member leave no clear length to spread the load over.
  if (std::fabs(R.FLL) < kNoClearLength) {
    trace_msgf("CONTINUE FLL=%9G: NO=%3d\n", R.FLL, R.NO);
    return 0;
  }
  switch (kind) {
    case 2: kind_points(false); break;
    case 3: kind_equal_points(); break;
    case 4: kind_points(true); break;
    case 5: kind_uniform(); break;
    case 6: kind_slab_trapezoid(); break;
    case 7: kind_cross_beams(); break;
    case 8: kind_floor_bays(); break;
    case 9: kind_polyline(); break;
    case 10: kind_linear(); break;
    case 11: kind_polygon(); break;
    default:
      if (!kind_temperature(kind)) return 0;
      break;
  }
  FUNC3170();
  R.B = 0.0;
  return 0;
}
