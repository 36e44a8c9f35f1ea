/*
 * Looks up the handler bound to a foundation list code and runs it through result_list_run, and
 * supplies the helpers that such handlers share. found_lists_bind has to run before a code can be
 * served, since out_found_list finds handlers only in the view's found_case table. The
 * representative record is also kept in the view, loaded on first use and then reused. The bar
 * spacing routines at the end build on each other: stored moments and shears become limits in
 * centimetres, and the smaller limit is cut and capped to a pitch in millimetres.
 */
#include "viewer/lists/found_list.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/numerics/rebar.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/project.h"
#include "platform/plat_text.h"
#include "viewer/lists/dispatch.h"
#include "viewer/lists/pile_nm.h"
#include "viewer/lists/rawrec.h"

namespace {

// The codes of the foundation list builder; any other code fails at once.
bool found_code(int16_t code) {
  return (code >= 63 && code <= 69) || code == 77 || code == 108 || code == 165 || code == 168 || code == 169 ||
         code == 216 || (code >= 172 && code <= 175) || code == 177 || code == 178 ||
         (code >= 601 && code <= 608);
}

constexpr size_t kGradesMax = 200;  // MTETSU records the grade table holds

}  // namespace

int out_found_list(int16_t code, int16_t item) {
  // out_text_code is tested first because the code then indexes found_case; a code that fails
  // either test, or has no handler bound, ends in the same logged -1.
  const result_case_fn fn =
      out_text_code(code) && found_code(code) ? view().lists.found_case[static_cast<size_t>(code)] : nullptr;
  if (!fn) {
    comp_logf("foundation list of code %d is not part of this build\n", code);
    return -1;
  }
  return result_list_run(code, item, fn);
}

// Binding a code again replaces its handler, and a code outside the table is dropped silently.
// found_code is not consulted here, so a new code must be added there too or its handler is not
// reached through out_found_list.
void found_case_bind(int16_t code, result_case_fn fn) {
  if (out_text_code(code)) view().lists.found_case[static_cast<size_t>(code)] = fn;
}

bool found_case_has(int16_t code) {
  return out_text_code(code) && found_code(code) && view().lists.found_case[static_cast<size_t>(code)] != nullptr;
}

void found_lists_bind() {
  list_family_bind(LIST_FOUND, out_found_list, found_case_has);
  found_inputs_bind();
  found_piles_bind();
  found_pressure_bind();
  found_slabs_bind();
  found_beams_bind();
  found_sheets_bind();
  view().hooks.pile_bearing_check = [] { return out_pile_bearing(0); };
  view().hooks.pile_bearing_print = [] { return out_pile_bearing(1); };
  view().hooks.pile_nm_check = [](int16_t item) { return draw_pile_nm(false, item, 0); };
  view().hooks.pile_nm_print = [](int16_t item, int printed) { return draw_pile_nm(true, item, printed); };
}

// ---- Shared blocks -------------------------------------------------------------------------

int found_rep_load() {
  view_shared& s = view().shared;
  // Set before the read, so a failed read counts as loaded: found_rep then returns the zeroed
  // record without trying the file again unless reload is passed.
  s.ftkyopi_loaded = true;
  if (view_read(WF_FTKYOPI, 0, s.ftkyopi) < 0) {
    s.ftkyopi = ftkyopi_rec{};
    return -1;
  }
  return 0;
}

const ftkyopi_rec& found_rep(bool reload) {
  view_shared& s = view().shared;
  if (!s.ftkyopi_loaded || reload) found_rep_load();
  return s.ftkyopi;
}

// Formats a value above 0.00001; zero, negative and non-finite values become a dash aligned to the
// same width. The width is measured by formatting 0.0, less the two bytes the dash takes: a
// 9-character result gives 7 blanks and the dash.
std::string found_given(const char* fmt, double v) {
  constexpr double kGiven = 0.00001;
  if (std::isfinite(v) && v > kGiven) return result_num(fmt, v);
  const size_t w = result_num(fmt, 0.0).size();
  return std::string(w > 2 ? w - 2 : 0, ' ') + sj("－");
}

std::string found_name8(const char* p) { return std::string(p, strnlen(p, 8)); }

std::string found_storey(int32_t level) { return result_beam_storey(level); }

// n counts from 1 as the records store it, so n = 3 reads record 2 and zero means no master. The
// name is taken from the first width bytes of the raw record, and out is left empty on failure.
bool found_master_name(int file, int32_t n, size_t width, std::string& out) {
  out.clear();
  if (n <= 0) return false;
  std::vector<char> b;
  if (!list_rec::read_raw(file, n - 1, b)) return false;
  out = list_rec::raw_text(b, 0, width);
  return true;
}

found_grades found_grades_read() {
  found_grades g;
  const int32_t n = wfc_rcnt(WF_MTETSU);
  if (n > static_cast<int32_t>(kGradesMax))
    comp_logf("bar grades: MTETSU holds %d records, the first %zu are named\n", n, kGradesMax);
  for (int32_t r = 0; r < n && g.name.size() < kGradesMax; ++r) {
    mtetsu_rec m{};
    // An unreadable record still adds an empty name; skipping it would shift the later grades, as
    // of() finds grade n at index n - 1.
    if (view_read(WF_MTETSU, r, m) < 0) m = mtetsu_rec{};
    size_t len = 0;
    while (len < 8 && m.name[len] != 0 && m.name[len] != ' ') ++len;
    g.name.emplace_back(m.name, len);
  }
  return g;
}

std::string found_grades::of(result_list& rl, int32_t n) {
  if (n >= 1 && static_cast<size_t>(n) <= name.size()) return name[static_cast<size_t>(n - 1)];
  // One message per table, however many lines name a bad grade.
  if (!bad_logged) {
    bad_logged = true;
    comp_logf("list of code %d: bar grade %d is not a record of MTETSU (%zu records): no grade name\n", rl.code, n,
              name.size());
  }
  return "";
}

std::string found_exp3(double v, int width, int decimals) {
  if (!std::isfinite(v)) return "";
  const int d = std::clamp(decimals, 0, 9);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*E", d, v);
  // The exponent gets three digits: E+03 becomes E+003.
  char* e = std::strchr(buf, 'E');
  char out[80];
  // A length of 4 is the letter, sign and two digits: 1234.5 with 2 decimals goes from 1.23E+03 to
  // 1.23E+003. An exponent that already has three digits is left alone.
  if (e && std::strlen(e) == 4) {
    *e = 0;
    std::snprintf(out, sizeof out, "%sE%c0%s", buf, e[1], e + 2);
  } else {
    std::snprintf(out, sizeof out, "%s", buf);
  }
  const int w = std::clamp(width, 0, FIELD_TEXT_BYTES - 1);
  char padded[128];
  std::snprintf(padded, sizeof padded, "%*s", w, out);
  return padded;
}

// ---- Bar spacings ------------------------------------------------------------------------
// The spacing is worked in single precision, as the records hold their values, so that the
// cut to whole centimetres falls where the stored values put it.

namespace {
constexpr float kNoLimit = 999999.875f;  // a spacing no moment or shear limits
}

double bar_pitch_by_moment(double a, double ft, double j, double M) {
  const float m = static_cast<float>(M);
  // Written as a negated comparison so that a NaN moment also takes the no-limit branch, along
  // with zero and tiny ones.
  if (!(m >= 0.0001f)) return kNoLimit;
  return static_cast<float>(a) * 100.0f * static_cast<float>(ft) * static_cast<float>(j) / m;
}

double bar_pitch_by_shear(double p, double fs, double j, double Q) {
  const float q = static_cast<float>(Q);
  if (!(q >= 0.0001f)) return kNoLimit;
  return static_cast<float>(p) * 100.0f * static_cast<float>(fs) * static_cast<float>(j) / q;
}

// Drops the part centimetre before converting, then applies the cap: with smax 200, 18.7 gives 180
// and 23.4 gives 200. The no-limit value also ends at smax, and the 64-bit step keeps the product
// from overflowing before the clamp.
int16_t bar_pitch_mm(double s_cm, int32_t smax) {
  const int64_t s = static_cast<int64_t>(result_trunc(s_cm)) * 10;
  return static_cast<int16_t>(std::clamp<int64_t>(s > smax ? smax : s, INT16_MIN, INT16_MAX));
}

namespace {

// Area and perimeter of the bar of the spacings: the first size (D10 for 0), averaged with the
// second when it is given.
struct bar_pick {
  int d1 = 10, d2 = 0;
  float a = 0, p = 0;
  int32_t smax = 200;
};
// limit_cm is in centimetres and smax in millimetres, so 15 gives 150 and 0 gives the default 200.
// A second size for which rebar_area returns no area stays out of both averages.
bar_pick bar_pick_of(int8_t size1, int8_t size2, int8_t limit_cm) {
  bar_pick b;
  b.d1 = size1 != 0 ? size1 : 10;
  b.d2 = size2 > 0 ? size2 : 0;
  b.smax = limit_cm != 0 ? limit_cm * 10 : 200;
  const float a1 = static_cast<float>(rebar_area(1, b.d1)), p1 = static_cast<float>(rebar_perim(1, b.d1));
  const float a2 = b.d2 > 0 ? static_cast<float>(rebar_area(1, b.d2)) : 0.0f;
  const float p2 = b.d2 > 0 ? static_cast<float>(rebar_perim(1, b.d2)) : 0.0f;
  b.a = a2 > 0 ? (a1 + a2) / 2 : a1;
  b.p = a2 > 0 ? (p1 + p2) / 2 : p1;
  return b;
}

}  // namespace

int dkiso_bar_pitch(result_list& rl, const t_dkiso_rec& d, int16_t pitch[4]) {
  // Cleared first so that a failed lookup leaves zeros; the return value is 0 either way. The
  // fourth entry is never worked out and stays 0.
  for (int i = 0; i < 4; ++i) pitch[i] = 0;
  kslist_rec ks{};
  ftftin_rec ft{};
  mconc_rec mc{};
  mtetsu_rec mt{};
  // Each read supplies the record number for the next, from list to footing type to its two
  // masters, so the order of the conditions matters.
  const bool ok = d.ksl > 0 && view_read(WF_KSLIST, d.ksl - 1, ks) == 0 && ks.ftftin > 0 &&
                  view_read(WF_FTFTIN, ks.ftftin - 1, ft) == 0 && ft.conc > 0 &&
                  view_read(WF_MCONC, ft.conc - 1, mc) == 0 && ft.steel > 0 &&
                  view_read(WF_MTETSU, ft.steel - 1, mt) == 0;
  if (!ok) {
    rl.skip(WF_T_DKISO, d.ksl, "the footing's list, footing type or masters cannot be read: no bar spacing");
    return 0;
  }
  const ftkyopi_rec& rep = found_rep();
  const bar_pick b = bar_pick_of(rep.slab_dia, rep.slab_dia2, rep.slab_pitch);
  const float j = d.j[0] * 100.0f;
  const float M[3] = {d.M_long[0], d.M_seis[0][0], d.M_seis[0][1]};
  const float Q[3] = {d.Q_long[0], d.Q_seis[0][0], d.Q_seis[0][1]};
  for (int c = 0; c < 3; ++c) {
    // Case 0 pairs the long-term forces with the long-term strengths; cases 1 and 2 pair the two
    // seismic sets with the short-term ones.
    const float ftc = static_cast<float>(c == 0 ? mt.ft_long : mt.ft_short) / 1000.0f;
    const float fsc = (c == 0 ? mc.fa_long_other : mc.fa_short_other) / 1000.0f;
    const double sM = bar_pitch_by_moment(b.a, ftc, j, std::fabs(M[c]) * 100.0f);
    const double sQ = bar_pitch_by_shear(b.p, fsc, j, std::fabs(Q[c]));
    pitch[c] = bar_pitch_mm(sM < sQ ? sM : sQ, b.smax);
  }
  return 0;
}

namespace {
// The slab design's bar fields the spacing writes: sizes at 604 and 605, pitches at 606 + 2i.
constexpr size_t kSlabBar = 604, kSlabBar2 = 605, kSlabPitch = 606;
void slab_put_pitch(kw_bts_rec& s, int i, int16_t v) {
  // Copied bytewise to a raw offset: i = 5 lands at byte 616.
  std::memcpy(reinterpret_cast<char*>(&s) + kSlabPitch + 2 * static_cast<size_t>(i), &v, sizeof v);
}
}  // namespace

int slab_bar_pitch(kw_bts_rec& s, const ftkyopi_rec& rep) {
  const bar_pick b = bar_pick_of(rep.slab_dia, rep.slab_dia2, rep.slab_pitch);
  char* raw = reinterpret_cast<char*>(&s);
  raw[kSlabBar] = static_cast<char>(b.d1);
  // Without a second size the record's own is cleared, so the bar text shows the one size the
  // pitches were worked for.
  raw[kSlabBar2] = static_cast<char>(b.d2);
  const float j = s.j * 100.0f, ft = s.ft / 10.0f, fa = s.fa / 10.0f;
  for (int q = 0; q < 2; ++q) {
    double sM[4], sQ[2];
    for (int r = 0; r < 4; ++r) sM[r] = bar_pitch_by_moment(b.a, ft, j, std::fabs(s.M[q][r]) * 100.0f);
    for (int e = 0; e < 2; ++e) sQ[e] = bar_pitch_by_shear(b.p, fa, j, std::fabs(s.Q[q][e]));
    // Positions 0 and 2 take the smaller of their moment and shear limits, using shears 0 and 1;
    // positions 1 and 3 follow the moment alone.
    const double pick[4] = {sM[0] < sQ[0] ? sM[0] : sQ[0], sM[1], sM[2] < sQ[1] ? sM[2] : sQ[1], sM[3]};
    // The pitches run in two blocks of four, so q = 1, r = 2 is pitch 6.
    for (int r = 0; r < 4; ++r) slab_put_pitch(s, 4 * q + r, bar_pitch_mm(pick[r], b.smax));
  }
  return 0;
}
