/*
 * Turns lumber master records into working values and works out allowable stresses, section
 * properties and reduction factors from them. The readers fetch a record by number through one
 * shared template and pass it to the matching conversion, which is where units change and fields
 * are rearranged. The results are plain values that the caller combines; no state is kept between
 * calls.
 */
#include "engine/design/timber_mat.h"

#include <cmath>
#include <cstring>

#include "common/recfile/recfile.h"
#include "engine/control/calc_io.h"

namespace {

// Record `number` (1-based) of master file n, when the file holds it and it reads whole.
template <class T>
bool master_read(int n, int16_t number, T& out) {
  // The upper bound is inclusive because numbers start at 1: with 5 records, number 5 reads index
  // 4 and number 6 is refused.
  if (number <= 0 || number > wfc_rcnt(n)) return false;
  T r{};
  if (calc_read(n, number - 1, 1, &r) != 1) return false;
  out = r;
  return true;
}

}  // namespace

timber_grade timber_grade_of(const wk_kyodo_rec& r) {
  timber_grade g;
  std::memcpy(g.name, r.name, sizeof g.name);
  g.glulam = r.makeup == 1;
  g.fc = r.fc;
  g.ft = r.ft;
  g.fb = r.fb;
  g.fs = r.fs;
  g.e = static_cast<double>(r.e) * 1000.0;
  return g;
}

timber_size timber_size_of(const wk_sunpo_rec& r) {
  timber_size s;
  std::memcpy(s.name, r.name, sizeof s.name);
  s.b = r.b / 10.0;
  s.d = r.d / 10.0;
  s.kdkei = r.kdkei;
  s.kdkei_stud = r.kdkei_stud;
  return s;
}

timber_size_factors timber_size_factors_of(const wk_kdkei_rec& r) {
  // The second and third factors of the record (bytes 16 and 20) are those of Ft and Fb.
  timber_size_factors f;
  f.fc = r.fc;
  f.ft = r.fb;
  f.fb = r.ft;
  f.fs = r.fs;
  return f;
}

bool timber_grade_read(int16_t number, timber_grade& out) {
  wk_kyodo_rec r{};
  if (!master_read(WF_WK_KYODO, number, r)) return false;
  out = timber_grade_of(r);
  return true;
}

bool timber_size_read(int16_t number, timber_size& out) {
  wk_sunpo_rec r{};
  if (!master_read(WF_WK_SUNPO, number, r)) return false;
  out = timber_size_of(r);
  return true;
}

bool timber_size_factors_read(int16_t number, timber_size_factors& out) {
  wk_kdkei_rec r{};
  if (!master_read(WF_WK_KDKEI, number, r)) return false;
  out = timber_size_factors_of(r);
  return true;
}

double glulam_size_factor(bool glulam, double depth_cm) {
  // At a depth of 45 cm the factor is (30/45)^(1/9), about 0.956.
  return glulam && depth_cm > 30.0 ? std::pow(30.0 / depth_cm, 1.0 / 9.0) : 1.0;
}

double timber_count_factor(int n) { return n >= 3 ? 1.15 : 1.0; }

double timber_duration_factor(timber_duration d) {
  constexpr double k[TD_COUNT] = {1.1, 2.0, 1.6, 1.43};
  // A duration outside the table gives 0, which makes the allowable stress 0 instead of reading
  // past the array.
  return d >= 0 && d < TD_COUNT ? k[d] : 0.0;
}

double timber_allowable(double f, timber_duration d, double factor) {
  // A strength of 24 gives 24 · 1.1 / 3 = 8.8 for long-term load and 16 for short-term.
  return f * timber_duration_factor(d) / 3.0 * factor;
}

timber_allowables timber_allowables_of(const timber_grade& g, const timber_size_factors& s,
                                       double c, double gl) {
  const double f[TS_COUNT] = {g.fc, g.ft, g.fb, g.fs};
  const double k[TS_COUNT] = {s.fc, s.ft, s.fb, s.fs};
  timber_allowables a;
  for (int i = 0; i < TS_COUNT; ++i)
    for (int d = 0; d < TD_COUNT; ++d)
      a.f[i][d] = timber_allowable(f[i], static_cast<timber_duration>(d), k[i] * c * gl);
  return a;
}

timber_section timber_section_of(double b, double d, int n) {
  timber_section s;
  s.a = b * d * n;
  s.ix = b * d * d * d / 12.0 * n;
  // The pieces bend separately, so the width is cubed per piece and then multiplied by n, not
  // cubed as n·b.
  s.iy = d * b * b * b / 12.0 * n;
  s.zx = b * d * d / 6.0 * n;
  s.zy = d * b * b / 6.0 * n;
  return s;
}

double buckling_eta(double lambda) {
  if (lambda <= 30) return 1.0;
  // The branches meet at their limits: 1.0 at 30 and 0.3 at 100.
  if (lambda <= 100) return 1.3 - 0.01 * lambda;
  return 3000 / (lambda * lambda);
}
