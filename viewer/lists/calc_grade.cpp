// The structural performance grades (727): the grades of earthquake, wind and snow with their
// factors and verdicts written into the template's page lines, and a table per direction and
// storey of demand against resistance for the earthquake grade (by the horizontal capacity or
// by allowable stress) and for the wind grade.
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/seismic.h"
#include "platform/plat_text.h"
#include "viewer/lists/calc_list.h"
#include "viewer/lists/calc_piers.h"
#include "viewer/lists/listdata.h"

namespace {

// Being NaN, it carries through products and quotients: a missing earthquake factor makes the
// required capacity NaN, then its ratio NaN, and the check ends as not judged. Equality tests
// never match it, so test with std::isnan.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();  // no factor, no ratio

// The factor of a grade; kNone (and a run-log line) for a grade the table has no factor of.
double grade_factor(const result_list& rl, const char* what, int grade, bool has_three) {
  static const double kFactor[4] = {1.0, 1.0, 1.25, 1.5};
  static const double kWind[3] = {1.0, 1.0, 1.2};
  // Grades 0 to 2 index either table directly. Grade 3 has an entry for the earthquake alone, so a
  // wind or snow grade of 3 falls through to the log line and yields kNone.
  if (grade >= 0 && grade <= 2) return has_three ? kFactor[grade] : kWind[grade];
  if (grade == 3 && has_three) return kFactor[3];
  comp_logf("list of code %d: the %s grade %d has no factor\n", rl.code, what, grade);
  return kNone;
}

// One storey and direction of the check.
struct grade_row {
  bool kept = false;
  // req already holds the grade factor, while qud stays the plain record value for its own column.
  // The defaults leave a row without data unjudged.
  double cap_factor = kNone, req = 0, qud = 0, qu = 0, cap_ratio = kNone;
  double allow_factor = kNone, qi = 0, qa = 0, allow_ratio = kNone;
  double wind_factor = kNone, wind = 0, wind_ratio = kNone;
};

// Rows are indexed by storey number. Row 0 is never kept as a storey, but it carries the common
// factors, which performance_grade reads for the page texts.
struct grade_table {
  std::vector<std::array<grade_row, 2>> row;  // storeys 0 to N
  bool failed[3] = {false, false, false};     // capacity, allowable stress, wind
};

// a / b; kNone when b is no demand (0.0001 or less), which is not judged.
double ratio(double a, double b) { return std::fabs(b) <= 0.0001 ? kNone : a / b; }

// A failure is sticky: one storey in one direction below 1 fails the check for the whole building.
// A ratio of exactly 1 passes, and an unjudged one changes nothing.
void judge(grade_table& t, int check, double r) {
  if (!std::isnan(r) && r < 1.0) t.failed[check] = true;
}

// Fills the table in three steps: capacity records first, then sums over the wall piers, then wind
// forces accumulated downwards with the ratios. The ratios come last because they need the
// finished sums. It returns -1 when a capacity record or a storey's skip state cannot be had. The
// caller must have read rl.options beforehand, since the grades come from there.
int grade_check_table(result_list& rl, grade_table& t) {
  const int32_t n = calc_storeys();
  const wkhan_rec& h = rl.options.head;
  const double cap = grade_factor(rl, "earthquake", h.grade[0], true);
  const double wind = grade_factor(rl, "wind", h.grade[1], false);
  t.row.assign(static_cast<size_t>(n + 1), {});
  for (auto& r : t.row)
    for (grade_row& g : r) g.cap_factor = cap, g.allow_factor = cap, g.wind_factor = wind;
  // Record r belongs to storey r + 1, so at most n records are taken; an extra one would index
  // past the table.
  const int32_t kai = std::min(wfc_rcnt(WF_CKW_KAI), n);
  for (int32_t r = 0; r < kai; ++r) {
    ckw_kai_rec c{};
    if (view_read(WF_CKW_KAI, r, c) < 0) return -1;
    for (size_t d = 0; d < 2; ++d) {
      grade_row& g = t.row[static_cast<size_t>(r + 1)][d];
      // The cast on the first operand makes the whole product run in double. Only this demand is
      // multiplied by its grade factor; the allowable and wind factors are just stored for
      // printing.
      g.req = static_cast<double>(c.fe[d]) * c.Ds[d] * c.fs[d] * c.Qud[d] * cap;
      g.qu = c.Qu[d][0];
      g.qud = c.Qud[d];
    }
  }
  const int32_t top = n - view().job.model.rcnt.penthouse;
  std::vector<std::array<int32_t, 2>> piers(static_cast<size_t>(n + 1));
  for (int32_t s = n; s >= 1; --s) {
    const int skip = calc_storey_skipped(s);
    if (skip < 0) return -1;
    // Storeys of the penthouse and skipped ones stay unkept, so they add no wind force, are not
    // judged and get no line.
    if (s > top || skip != 0) continue;
    auto& r = t.row[static_cast<size_t>(s)];
    r[0].kept = r[1].kept = true;
    calc_pier_walk(rl, s, [&](const calc_pier& p) {
      if (!calc_pier_faces(rl, p).ok) return;
      const size_t d = p.e.dir == 0 ? 0 : 1;
      kw_jis_rec j{};
      // KW_JIS is indexed by storey and direction, so storey 3 in direction 1 is record 7. KW_WIND
      // runs from the top, so storey n is record 0.
      view_read(WF_KW_JIS, static_cast<int32_t>(2 * s + static_cast<int32_t>(d)), j);
      kw_wind_rec w{};
      view_read(WF_KW_WIND, n - s, w);
      // The resistance adds up over the piers, but demand and wind belong to the storey and are
      // assigned, so repeating them per pier is harmless. A direction without a usable pier keeps
      // all three at 0.
      r[d].qa += p.e.qa / 1000.0;
      r[d].qi = j.qi;
      r[d].wind = w.force[d];  // the storey's own force; summed from the top below
    });
  }
  for (size_t d = 0; d < 2; ++d) {
    double sum = 0;
    for (int32_t s = n; s >= 1; --s) {
      grade_row& g = t.row[static_cast<size_t>(s)][d];
      if (!g.kept) continue;
      // Each storey carries the wind of the kept storeys above it as well: forces of 10, 12 and 15
      // from the top down become 10, 22 and 37. The loop must therefore run downwards.
      sum += g.wind;
      g.wind = sum;
      g.cap_ratio = ratio(g.qu, g.req);
      g.allow_ratio = ratio(g.qa, g.qi);
      g.wind_ratio = ratio(g.qa, g.wind);
      judge(t, 0, g.cap_ratio);
      judge(t, 1, g.allow_ratio);
      judge(t, 2, g.wind_ratio);
    }
  }
  return 0;
}

// "%6.3f" of the ratio truncated to three decimals, with "*" below 1; "―" when not judged.
std::string ratio_text(double r) {
  if (std::isnan(r)) return std::string("    ") + sj("―") + " ";
  // Truncating keeps the number in step with its mark: 0.9996 prints as 0.999 with "*", where
  // rounding would show 1.000 beside a failure.
  const double v = std::trunc(r * 1000.0) / 1000.0;
  return result_real_text("%6.3f", v) + (v < 1.0 ? "*" : " ");
}

std::string factor_text(const char* fmt, double f) { return std::isnan(f) ? "" : result_real_text(fmt, f); }

const char* grade_label(int g) {
  static const char* const kLabel[3] = {" 等級１", " 等級２", " 等級３"};
  return g >= 1 && g <= 3 ? sj(kLabel[g - 1]) : nullptr;
}

void patch(result_list& rl, int line, int col, const std::string& s) { result_patch(*rl.page, line, col, s); }

// A grade outside 1 to 3 has no label, and the template's text then stays as it is.
void patch_label(result_list& rl, int line, int grade) {
  if (const char* l = grade_label(grade)) patch(rl, line, 30, l);
}

const char* verdict(bool failed) { return failed ? sj("ＮＧ") : sj("ＯＫ"); }

int performance_grade(result_list& rl) {
  uint8_t bits = 0;
  calc_state_flags(&bits);
  if (view_read(WF_WKHAN2, 0, rl.options) < 0) return -1;
  const wkhan_rec& h = rl.options.head;
  if (h.performance == 0) return 0;
  const int32_t n = calc_storeys();
  // The sign test comes first, because a negative count cast to size_t would become a huge
  // request.
  if (n < 0 || !view_alloc_probe(static_cast<size_t>(n + 1) * 2 * sizeof(grade_row))) {
    comp_logf("list of code %d: no memory for its %d storeys\n", rl.code, n + 1);
    return -1;
  }
  grade_table t;
  if (grade_check_table(rl, t) < 0) comp_logf("list of code %d: a storey record cannot be read\n", rl.code);
  const bool capacity = (bits & CALC_CAPACITY) != 0 || view().shared.edms.route != 0;
  // The factors are the same in every row, so row 0 serves for the texts.
  const grade_row any = t.row.empty() ? grade_row{} : t.row[0][0];
  const std::string allow = sj("「稀に発生する地震力」は、許容応力度相当で等級に応じＣｏ＝0.2を") +
                            factor_text("%4.2f", any.allow_factor) + sj("倍します。");
  const double snow = grade_factor(rl, "snow", h.grade[2], false);
  patch_label(rl, 5, h.grade[0]);
  patch_label(rl, 8, h.grade[0]);
  patch_label(rl, 11, h.grade[1]);
  patch_label(rl, 14, h.grade[2]);
  if (capacity) {
    patch(rl, 5, 42, sj("「極めて稀に発生する地震力」は、保有耐力相当で等級に応じた必要保有水平耐力を"));
    if (!std::isnan(any.cap_factor))
      patch(rl, 6, 42, factor_text("%4.2f", any.cap_factor) + sj("倍します。"));
    patch(rl, 5, 130, verdict(t.failed[0]));
  } else {
    patch(rl, 5, 42, allow);
    patch(rl, 5, 130, verdict(t.failed[1]));
  }
  patch(rl, 8, 42, allow);
  patch(rl, 8, 130, verdict(t.failed[1]));
  patch(rl, 11, 42, sj("「極めて稀に発生する風圧力」は、剛性率・偏心率・層間変形の計算及び構造計算による"));
  patch(rl, 12, 42, sj("安全性を有し、令８７条で規定する風圧力を等級に応じ") + factor_text("%4.2f", any.wind_factor) + sj("倍します。"));
  patch(rl, 11, 130, verdict(t.failed[2]));
  patch(rl, 14, 42, sj("「極めて稀に発生する積雪」は、剛性率・偏心率・層間変形の計算及び構造計算による"));
  patch(rl, 15, 42, sj("安全性を有し、令８６条で規定する積雪を等級に応じ") + factor_text("%4.2f", snow) + sj("倍します。"));
  // Without the capacity check, the first table block shows earthquake force and allowable
  // resistance, so two of its headings are rewritten to match.
  if (!capacity) {
    patch(rl, 23, 31, sj("    地  震  力    "));
    patch(rl, 23, 51, sj("  せん断耐力  "));
  }
  // This option moves the capacity factor from column 4 to column 16 and adds the unfactored Qud
  // beside it.
  const bool second_column = h.col_choice == 1;
  for (int32_t d = 0; d < 2; ++d)
    for (int32_t s = n; s >= 1; --s) {
      if (!rl.room()) return 0;
      rl.text(0, "%s", d == 0 ? sj(" Ｘ") : sj(" Ｙ"));
      rl.int16(1, d);
      const grade_row& g = t.row[static_cast<size_t>(s)][static_cast<size_t>(d)];
      // Leaving before rl.next() keeps the line open, so the next storey overwrites the direction
      // cells just written and no blank line appears.
      if (!g.kept) continue;
      rl.text(2, "%s", calc_storey_name(s).c_str());
      rl.int16(3, s);
      if (capacity) {
        if (!second_column) rl.text(4, "%s", factor_text("%4.2f", g.cap_factor).c_str());
        rl.fixed(5, "%10.3f", g.req);
        rl.fixed(6, "%10.3f", g.qu);
        rl.text(7, "%s", ratio_text(g.cap_ratio).c_str());
        if (second_column) {
          rl.text(16, "%s", factor_text("%4.2f", g.cap_factor).c_str());
          rl.fixed(17, "%10.3f", g.qud);
        }
      } else {
        rl.text(4, "%s", factor_text("%4.2f", g.allow_factor).c_str());
        rl.fixed(5, "%10.3f", g.qi);
        rl.fixed(6, "%10.3f", g.qa);
        rl.text(7, "%s", ratio_text(g.allow_ratio).c_str());
      }
      rl.text(8, "%s", factor_text("%4.2f", g.allow_factor).c_str());
      rl.fixed(9, "%10.3f", g.qi);
      rl.fixed(10, "%10.3f", g.qa);
      rl.text(11, "%s", ratio_text(g.allow_ratio).c_str());
      rl.text(12, "%s", factor_text("%4.2f", g.wind_factor).c_str());
      rl.fixed(13, "%10.3f", g.wind);
      rl.fixed(14, "%10.3f", g.qa);
      rl.text(15, "%s", ratio_text(g.wind_ratio).c_str());
      rl.next();
    }
  return 0;
}

}  // namespace

void calc_grade_bind() { calc_case_bind(727, performance_grade); }
