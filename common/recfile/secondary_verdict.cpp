/*
 * Turns one member record into pass/fail judgements, each holding a value, its limit and the
 * result. Bending and shear take their result from marks stored in the record, while axial force
 * and deflection are compared here. Studs and wind beams return early with their own checks; other
 * kinds go on to deflection limits chosen by kind, E ratio and live load. A check that does not
 * apply stays unmade, and the overall result skips it.
 */
#include "common/recfile/secondary_verdict.h"

#include <cmath>
#include <initializer_list>

namespace {

// A value equal to its limit passes; a NaN on either side fails, because the comparison is then
// false.
void judge(secondary_judgement& j, double value, double limit, int32_t divisor = 0) {
  j.made = true;
  j.value = value;
  j.limit = limit;
  j.divisor = divisor;
  j.ok = value <= limit;
}

// Whether the E ratio of a joist or rafter counts as small: below 50 %, or within 0.01 of it.
bool small_ratio(double t) { return t < 50.0 || std::fabs(t - 50.0) <= 0.01; }

}  // namespace

bool secondary_verdict::ok() const {
  for (const secondary_judgement& j : check)
    if (j.made && !j.ok) return false;
  return true;
}

secondary_verdict secondary_verdict_of(const kw_2jizai_rec& r) {
  secondary_verdict v;
  if (r.kind == NK_STUD) {
    // The slenderness limit is 150 for a stud of one ply, else 200; past it every axial line fails.
    v.lambda_max = r.pieces == 1 ? 150.0 : 200.0;
    v.slender = r.lambda > v.lambda_max;
    judge(v.check[SC_AXIAL_LONG], r.n_long, r.na_l);
    judge(v.check[SC_AXIAL_SHORT], r.n_short, r.na_s);
    judge(v.check[SC_BENDING], r.sigma, static_cast<double>(r.eta) * r.fc_s);
    // The record's mark replaces the comparison just made, while value and limit stay as set.
    v.check[SC_BENDING].ok = r.bending_mark == 1;
    // Must come after the mark is applied, which would otherwise overwrite a slenderness failure.
    // Shear is left out, so a slender stud can still pass it.
    for (int c : {SC_AXIAL_LONG, SC_AXIAL_SHORT, SC_BENDING}) v.check[c].ok = v.check[c].ok && !v.slender;
    judge(v.check[SC_SHEAR], r.tau, r.shear_case == 1 ? r.fs_l : r.fs_s);
    v.check[SC_SHEAR].ok = r.shear_mark == 1;
    return v;
  }
  judge(v.check[SC_BENDING], r.sigma, r.bending_case == 1 ? r.fb_l : r.fb_s);
  v.check[SC_BENDING].ok = r.bending_mark == 1;
  judge(v.check[SC_SHEAR], r.tau, r.shear_case == 1 ? r.fs_l : r.fs_s);
  v.check[SC_SHEAR].ok = r.shear_mark == 1;

  // Deflection limits l/n, l the span times the slope factor.
  const double x = static_cast<double>(r.span) * r.slope;
  v.length = x;
  // The entered limit l/n of the creep (a wind beam's short-term) deflection; n 0 reads as 1.
  const int32_t m = r.input_40 != 0 ? r.input_40 : 1;
  if (r.kind == NK_WIND_BEAM) {
    judge(v.check[SC_DEFL], r.delta, x / m, r.input_40);
    return v;
  }
  const bool small = small_ratio(r.e_percent);
  // The 200 stands for kinds that are neither joist, rafter nor beam; d2 and d3 are read only for
  // rafters and beams.
  int32_t d1 = 200, d2 = 200, d3 = 150;
  const bool rafter_or_beam = r.kind == NK_RAFTER || r.kind == NK_EAVES_RAFTER || r.kind == NK_BEAM;
  if (r.kind == NK_JOIST) {
    // With x = 360 the limit is 360 / 300 = 1.2 for a small ratio, else 360 / 600 = 0.6.
    d1 = small ? 300 : 600;
  } else if (rafter_or_beam) {
    if (std::fabs(r.live) < 0.0001f) {
      d1 = small ? 200 : 400, d2 = 200, d3 = 150;
    } else {
      d1 = small ? 300 : 600, d2 = 300, d3 = 225;
    }
  }
  if (rafter_or_beam) {
    judge(v.check[SC_DEFL], r.defl_alpha, x / d1, d1);
    // A snow load near zero leaves its check unmade, so it cannot fail the member.
    if (std::fabs(r.snow_l) >= 0.001f) judge(v.check[SC_DEFL_LONG], r.defl_long, x / d2, d2);
    if (std::fabs(r.snow_s) >= 0.001f) judge(v.check[SC_DEFL_SHORT], r.defl_short, x / d3, d3);
  } else {
    judge(v.check[SC_DEFL], r.delta, x / d1, d1);
  }
  // Joists, rafters and beams all reach this; studs and wind beams have already returned.
  if (std::fabs(r.live_defl) >= 0.01f) judge(v.check[SC_DEFL_CREEP], r.defl_creep, x / m, r.input_40);
  return v;
}

const char* secondary_check_name(int check, uint8_t kind) {
  switch (check) {
    case SC_BENDING:
      return kind == NK_STUD ? "compression and bending" : "bending";
    case SC_SHEAR:
      return "shear";
    case SC_DEFL:
      return "deflection";
    case SC_DEFL_LONG:
      return "long-term deflection with snow";
    case SC_DEFL_SHORT:
      return "short-term deflection with snow";
    case SC_DEFL_CREEP:
      return "creep deflection";
    case SC_AXIAL_LONG:
      return "long-term axial force";
    case SC_AXIAL_SHORT:
      return "short-term axial force";
    default:
      return "";
  }
}
