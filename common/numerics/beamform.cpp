/*
 * Evaluates closed formulas for the end moments, reactions and mid-span values of a loaded span,
 * and for the root moment and shear of a cantilever. The span functions fill a whole beam_end_rec;
 * beam_trap_load builds its result from the uniform and triangular cases by superposition, and the
 * falling triangle is solved as the mirrored rising one. The cantilever functions multiply a
 * resultant load by its distance from the root. No state is kept between calls.
 */
#include "common/numerics/beamform.h"

#include <cmath>

namespace {

// Superposition: each field is linear in the load, so two results may be added if they belong to
// the same span.
void add_into(beam_end_rec& acc, const beam_end_rec& r) {
  acc.m_far += r.m_far;
  acc.m_start += r.m_start;
  acc.v_far += r.v_far;
  acc.v_start += r.v_start;
  acc.m_mid += r.m_mid;
  acc.defl_num += r.defl_num;
}

}  // namespace

// m_mid is taken under the load, not at mid-span: P 10 at 1 on a span of 4 gives 7.5, while
// mid-span has 5. The deflection is at mid-span and uses the distance to the nearer support.
int beam_point_load(const beam_case_rec& in, beam_end_rec& out) {
  const double p = in.load_p, l = in.span_len, a = in.load_start, b = l - a;
  out.m_far = p * a * a * b / (l * l);
  out.m_start = -p * a * b * b / (l * l);
  out.v_far = p * a / l;
  out.v_start = -p * b / l;
  out.m_mid = p * a * b / l;
  const double m = a < l / 2 ? a : b;
  out.defl_num = p * m * (3 * l * l - 4 * m * m) / 48;
  return 0;
}

int beam_udl(const beam_case_rec& in, beam_end_rec& out) {
  const double l = in.span_len, w = in.load_q * in.width1 * l;
  out.m_far = w * l / 12;
  out.m_start = -w * l / 12;
  out.v_far = w / 2;
  out.v_start = -w / 2;
  out.m_mid = w * l / 8;
  out.defl_num = 5 * w * l * l * l / 384;
  return 0;
}

// g, al and be are the loaded, leading and trailing fractions of the span and add up to 1; h / 2
// and f / 2 are the distances of the load's centre from the start and the far end, as fractions of
// the span.
int beam_part_udl(const beam_case_rec& in, beam_end_rec& out) {
  const double r = in.load_q * in.width1;
  const double l = in.span_len, a = in.load_start, c = in.load_len, bp = l - a - c;
  const double g = c / l, al = a / l, be = bp / l;
  const double f = g + 2 * be, h = g + 2 * al;
  const double bb = g * l * l * r / 8;
  out.m_far = bb * (f * h * h + g * g * (2 - 6 * al - 3 * g) / 3);
  out.m_start = -bb * (f * f * h + g * g * (2 - 6 * be - 3 * g) / 3);
  out.v_far = r * c * h / 2;
  out.v_start = -r * c * f / 2;
  const double ka = 1.5 - g * g - 2 * al * (g + al);
  const double kb = 1.5 - g * g - 2 * be * (g + be);
  const double l3 = l * l * l;
  // With the load wholly in one half, the mid-span moment is the reaction of the unloaded side
  // times l / 2.
  if (a >= l / 2) {
    out.m_mid = -l * out.v_start / 2;
    out.defl_num = -l3 * kb * out.v_start / 24;
  } else if (a + c <= l / 2) {
    out.m_mid = l * out.v_far / 2;
    out.defl_num = l3 * ka * out.v_far / 24;
  } else {
    // The load straddles mid-span, so the part u before it is taken off: span 4, load 3 per length
    // from 1 to 3 gives (4 * 3 - 3 * 1) / 2 = 4.5.
    const double u = l / 2 - a;
    out.m_mid = (-l * out.v_start - r * u * u) / 2;
    out.defl_num = l3 * (r * l * std::pow(0.5 - al, 4) - kb * out.v_start) / 24;
  }
  return 0;
}

// width1 is the peak width, reached at the far end of the load, so a caller with the peak in
// width2 must move it. The resultant o * c / 2 lies two thirds along the load.
int beam_tri_load(const beam_case_rec& in, beam_end_rec& out) {
  const double o = in.load_q * in.width1;
  const double l = in.span_len, a = in.load_start, c = in.load_len, bp = l - a - c;
  const double g = c / l, al = a / l, be = bp / l;
  const double lam = g + 3 * be;
  const double eta = 45 * be + 17 * g;
  const double rr = g * l * l * o / 540;
  out.m_far = rr * (g * g * (eta - 30) + 10 * lam * (lam - 3) * (lam - 3));
  out.m_start = -rr * (10 * lam * lam * (3 - lam) - g * g * (eta - 15));
  out.v_far = o * c * (2 * g + 3 * al) / 6;
  out.v_start = -o * c * lam / 6;
  const double aa = c + 3 * bp;
  const double gg = c * c * (45 * bp + 17 * c);
  const double kk = o * c * (gg + 10 * aa * aa * aa) / 6480;
  const double l3 = l * l * l;
  if (a >= l / 2) {
    out.m_mid = -l * out.v_start / 2;
    out.defl_num = -l3 * out.v_start / 16 - kk;
  } else if (a + c <= l / 2) {
    out.m_mid = l * out.v_far / 2;
    out.defl_num = -l3 * out.v_far / 48 + kk - l * o * c * (c * c + 2 * aa * (aa - 2 * l)) / 144;
  } else {
    const double u = l / 2 - a;
    out.m_mid = -l * out.v_start / 2 - o * u * u * u / (6 * c);
    out.defl_num = o * std::pow(u, 5) / (120 * c) - l3 * out.v_start / 16 - kk;
  }
  return 0;
}

// Measures the load from the other end, then swaps the ends and their signs; mid-span values are
// unchanged. On a span of 6, a load from 1 of length 2 starts at 3 in the mirror.
int beam_tri_load_rev(const beam_case_rec& in, beam_end_rec& out) {
  beam_case_rec m = in;
  m.load_start = in.span_len - in.load_start - in.load_len;
  beam_end_rec r;
  beam_tri_load(m, r);
  out = {-r.m_start, -r.m_far, -r.v_start, -r.v_far, r.m_mid, r.defl_num};
  return 0;
}

int beam_trap_load(const beam_case_rec& in, beam_end_rec& out) {
  const double w1 = in.width1, w2 = in.width2;
  beam_case_rec c = in;
  if (w1 == 0 && w2 > 0) {
    c.width1 = w2;
    return beam_tri_load(c, out);
  }
  if (w1 > 0 && w2 == 0) return beam_tri_load_rev(c, out);
  if (w1 == 0 && w2 == 0) return 0;
  // Widths 2 and 5 become a uniform 2 plus a rising triangle of 3; 5 and 2 take the falling
  // triangle instead.
  c.width1 = std::fmin(w1, w2);
  beam_part_udl(c, out);
  if (w1 == w2) return 0;
  c.width1 = std::fabs(w2 - w1);
  beam_end_rec tri;
  if (w1 < w2)
    beam_tri_load(c, tri);
  else
    beam_tri_load_rev(c, tri);
  add_into(out, tri);
  return 0;
}

int cant_point_load(const beam_case_rec& in, cant_end_rec& out) {
  out = {in.cant_p * in.cant_dist, in.cant_p};
  return 0;
}

int cant_point_load2(const beam_case_rec& in, cant_end_rec& out) {
  out = {in.cant_p * in.cant_len, in.cant_p};
  return 0;
}

int cant_udl(const beam_case_rec& in, cant_end_rec& out) {
  const double l = in.cant_len;
  out = {in.load_q * l * l / 2, in.load_q * l};
  return 0;
}

// The resultant p * l * l / 4 acts at half length: p 2 and l 4 give shear 8 and moment 16.
int cant_tri_load(const beam_case_rec& in, cant_end_rec& out) {
  const double l = in.cant_len;
  out = {in.load_p * l * l * l / 8, in.load_p * l * l / 4};
  return 0;
}

int cant_udl_width(const beam_case_rec& in, cant_end_rec& out) {
  const double s = in.load_p * in.strip_w1, l = in.cant_len;
  out = {s * l * l / 2, s * l};
  return 0;
}

// A triangle widening away from the root: its resultant acts at d + 2 * l / 3, against d + l / 3
// in cant_strip_last.
int cant_strip_first(const beam_case_rec& in, cant_end_rec& out) {
  const double s = std::fabs(in.load_p * in.strip_w1), l = in.span_len, d = in.cant_dist;
  out = {l * (2 * l + 3 * d) * s / 6, s * l / 2};
  return 0;
}

int cant_strip_last(const beam_case_rec& in, cant_end_rec& out) {
  const double s = std::fabs(in.load_p * in.strip_w1), l = in.span_len, d = in.cant_dist;
  out = {l * (l + 3 * d) * s / 6, s * l / 2};
  return 0;
}

int cant_strip_mid(const beam_case_rec& in, cant_end_rec& out) {
  const double x1 = std::fabs(in.strip_w1), x2 = std::fabs(in.strip_w2);
  const double l = in.span_len, d = in.cant_dist, p = in.load_p;
  // The strip splits into a rectangle of the smaller width and a triangle of the difference, whose
  // lever depends on which end is wider. Only the widths lose their sign; a negative load_p gives
  // negative results.
  const double lo = std::fmin(x1, x2), hi = std::fmax(x1, x2);
  const double vr = lo * l * p;
  const double vt = (hi - lo) * l * p / 2;
  const double lever_t = x1 > x2 ? d + l / 3 : d + 2 * l / 3;
  out = {vr * (d + l / 2) + vt * lever_t, vr + vt};
  return 0;
}

// From N = 0 up, N uses up the share N / (A * s1) of the bending stress; below 0, its stress is
// taken directly off s2 and s1 plays no part. The result is not clamped and turns negative once
// the axial force alone exceeds the limit.
void moment_under_axial2(double s1, double s2, double A, double Z, double k, double N,
                         double* result) {
  if (N >= 0)
    *result = (A == 0 || s1 == 0) ? 0 : (Z / k) * (s2 - N * s2 / (A * s1));
  else
    *result = A == 0 ? 0 : (Z / k) * (s2 + N / A);
}

// The sign of N does not matter here, and the result may be negative.
void moment_under_axial1(double s, double A, double Z, double k, double N, double* result) {
  *result = A == 0 ? 0 : (Z / k) * (s - std::fabs(N) / A);
}
