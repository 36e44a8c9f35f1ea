// Closed-form results for one straight member under one load: fixed-end moments, simple-span
// reactions, mid-span moment and deflection numerator of a span, root moment and shear of a
// cantilever. No unit conversion: results are in the units of the inputs.
#pragma once
#include <cstddef>

// Input of every span and cantilever formula; each formula reads only the fields it names.
struct beam_case_rec {
  double load_q;      // distributed intensity (span: times width1/width2; cant_udl: line load)
  double load_p;      // span: point load; cantilever: intensity of the triangle and strip loads
  double cant_p;      // point load on a cantilever
  double cant_len;    // cantilever length, root to tip
  double cant_dist;   // root to the point load, or to the near end of a strip
  double span_len;    // span length; strip length of the strip formulas
  double load_start;  // span start to the start of the load (position of a point load)
  double load_len;    // loaded length from load_start towards the far end
  double load_len2;   // second loaded length of two-piece loads (callers' use only)
  double strip_w1;    // strip width at its near end; width of cant_udl_width
  double strip_w2;    // strip width at its far end
  double width1;      // tributary width at x = load_start
  double width2;      // tributary width at x = load_start + load_len
  double width3;      // width at the end of the second piece of two-piece loads (callers' use)
};
static_assert(sizeof(beam_case_rec) == 112);
static_assert(offsetof(beam_case_rec, load_q) == 0 && offsetof(beam_case_rec, span_len) == 40);
static_assert(offsetof(beam_case_rec, load_start) == 48 && offsetof(beam_case_rec, load_len) == 56);
static_assert(offsetof(beam_case_rec, load_len2) == 64 && offsetof(beam_case_rec, strip_w1) == 72);
static_assert(offsetof(beam_case_rec, width1) == 88 && offsetof(beam_case_rec, width2) == 96);
static_assert(offsetof(beam_case_rec, width3) == 104);

// Result of the span formulas (x from the span start, w(x) positive downward).
struct beam_end_rec {
  double m_far;     // fixed-end moment at the far end (positive for a downward load)
  double m_start;   // fixed-end moment at the start (negative for a downward load)
  double v_far;     // reaction of the far support of the simple span
  double v_start;   // minus the reaction of the start support
  double m_mid;     // simple-span moment at mid-span (under the load for a point load)
  double defl_num;  // E I times the simple-span deflection at mid-span
};
static_assert(sizeof(beam_end_rec) == 48);

// Result of the cantilever formulas (both positive for a downward load).
struct cant_end_rec {
  double m_root;
  double v_root;
};
static_assert(sizeof(cant_end_rec) == 16);

// Span formulas; each returns 0. L = span_len must be positive.
int beam_point_load(const beam_case_rec& in, beam_end_rec& out);
int beam_udl(const beam_case_rec& in, beam_end_rec& out);
int beam_part_udl(const beam_case_rec& in, beam_end_rec& out);
int beam_tri_load(const beam_case_rec& in, beam_end_rec& out);      // rising to the far end
int beam_tri_load_rev(const beam_case_rec& in, beam_end_rec& out);  // falling to the far end
// Load q times a width running from width1 to width2; both widths 0 leave out untouched.
int beam_trap_load(const beam_case_rec& in, beam_end_rec& out);

// Cantilever formulas; each returns 0.
int cant_point_load(const beam_case_rec& in, cant_end_rec& out);
int cant_point_load2(const beam_case_rec& in, cant_end_rec& out);
int cant_udl(const beam_case_rec& in, cant_end_rec& out);
int cant_tri_load(const beam_case_rec& in, cant_end_rec& out);
int cant_udl_width(const beam_case_rec& in, cant_end_rec& out);
int cant_strip_first(const beam_case_rec& in, cant_end_rec& out);
int cant_strip_mid(const beam_case_rec& in, cant_end_rec& out);
int cant_strip_last(const beam_case_rec& in, cant_end_rec& out);

// Moment a section (area A, modulus Z) carries beside the axial force N within the allowable
// stresses s1 (axial) and s2 (bending), or one stress s; k is the caller's unit divisor.
void moment_under_axial2(double s1, double s2, double A, double Z, double k, double N,
                         double* result);
void moment_under_axial1(double s, double A, double Z, double k, double N, double* result);
