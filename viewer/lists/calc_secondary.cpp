// The lumber and secondary member chapters: the framing lumber strengths that the wall, floor,
// beam, opening and sill lists use (719), the secondary member checks of KW_2JIZAI (720) with
// their bending, shear and deflection judgements, and its combined studs (721).
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/nijizai.h"
#include "common/recfile/records/project.h"
#include "common/recfile/secondary_verdict.h"
#include "platform/plat_text.h"
#include "viewer/lists/calc_list.h"

namespace {

// ---- 719 ---------------------------------------------------------------------------------

const char* species_text(int16_t s) {
  // Code 5 has no text of its own: its null entry falls through to the same "other" text as a code
  // outside 0 to 9.
  static const char* const kText[10] = {"S-P-F", "WDCedar", "Hem-Fir", "Hem-Tam", "D Fir-L",
                                        nullptr, "JS Ⅰ",    "JS Ⅱ",    "JS Ⅲ",    "SYP"};
  return s >= 0 && s <= 9 && kText[s] ? sj(kText[s]) : sj("その他");
}

// The make-up picks the scale first: 2 uses the plain grades, 0 goes on to `grading` for one of
// three tables, and anything else has no grade text. With makeup 0, grading 1 and grade 2 the
// result is kKou[2], "甲種２級". Grading 0 has only three names, so grade 3 gives null there, and the
// caller must test for null before printing.
const char* grade_text(const wk_kyodo_rec& k) {
  static const char* const kLvl[4] = {"特級", "１級", "２級", "３級"};
  static const char* const kOtsu[3] = {"乙種ﾕｰﾃｨﾘﾃｨ", "乙種ｽﾀﾝﾀﾞｰﾄﾞ", "乙種ｺﾝｽﾄﾗｸｼｮﾝ"};
  static const char* const kKou[4] = {"甲種特級", "甲種１級", "甲種２級", "甲種３級"};
  static const char* const kStud[4] = {"たて枠用特級", "たて枠用１級", "たて枠用２級", "たて枠用３級"};
  const int16_t g = k.grade;
  if (k.makeup == 2) return g >= 0 && g <= 3 ? sj(kLvl[g]) : nullptr;
  if (k.makeup != 0) return nullptr;
  if (k.grading == 0 && g >= 0 && g <= 2) return sj(kOtsu[g]);
  if (k.grading == 1 && g >= 0 && g <= 3) return sj(kKou[g]);
  if (k.grading == 2 && g >= 0 && g <= 3) return sj(kStud[g]);
  return nullptr;
}

// The lumber numbers of one list: records of T in file order, the numbers of the entries
// taken by `numbers`. false when a record cannot be read.
template <class T, class Fn>
bool mark_list(int file, std::vector<int32_t>& used, Fn numbers) {
  for (int32_t r = 0; r < wfc_rcnt(file); ++r) {
    T rec{};
    if (view_read(file, r, rec) < 0) return false;
    // An entry without a name counts as empty, so lumber numbers left in it mark nothing.
    if (rec.name[0] == 0) continue;
    // The caller's `numbers` chooses which fields count, while the range check stays here in one
    // place. Lumber numbers start at 1 and flags at 0: with three flags, number 3 sets used[2],
    // and 0, negative numbers and 4 are ignored. Marking a number twice changes nothing.
    numbers(rec, [&used](int32_t n) {
      if (n > 0 && static_cast<size_t>(n) <= used.size()) used[static_cast<size_t>(n - 1)] = 1;
    });
  }
  return true;
}

// Works in two passes: the five lists first flag the lumber numbers they use, then the flags are
// walked in index order. Each lumber record therefore prints at most once and in ascending number,
// however many entries refer to it.
int lumber_strengths(result_list& rl) {
  const size_t cap = static_cast<size_t>(rl.rows);
  // The added byte keeps the request above zero when the list has no rows.
  if (!view_alloc_probe(cap * sizeof(int32_t) + 1)) {
    comp_logf("list of code %d: no memory for the used flags of its %d lumber records\n", rl.code, rl.rows);
    return -1;
  }
  std::vector<int32_t> used(cap, 0);
  // The calls are joined by &&, so the first list that cannot be read stops the rest. The flags
  // are then incomplete, and the function returns -1 before any line is made from them.
  const bool read = mark_list<wlist_rec>(WF_WLIST, used,
                                         [](const wlist_rec& w, auto mark) {
                                           if (w.conc_thick != 0.0f || w.clt == 1) return;  // concrete or CLT: no studs
                                           mark(w.stud_grade);
                                           mark(w.copy_grade);
                                         }) &&
                    mark_list<slist_rec>(WF_SLIST, used,
                                         [](const slist_rec& s, auto mark) {
                                           if (s.thick == 0) mark(s.joist_grade);
                                         }) &&
                    mark_list<glist_rec>(WF_GLIST, used,
                                         [](const glist_rec& g, auto mark) {
                                           if (g.width == 0) mark(glist_kyodo(g));
                                         }) &&
                    mark_list<klist2x4_rec>(WF_KLIST2X4, used,
                                            [](const klist2x4_rec& k, auto mark) {
                                              // Every opening slot is offered; slots holding 0 are
                                              // dropped by the range check in mark_list.
                                              for (const klist_opening& o : k.opening) mark(o.lintel_grade);
                                            }) &&
                    mark_list<wk_dodai_rec>(WF_WK_DODAI, used, [](const wk_dodai_rec& d, auto mark) { mark(d.kyodo); });
  if (!read) return -1;
  for (size_t i = 0; i < cap; ++i) {
    if (!used[i]) continue;
    wk_kyodo_rec k{};
    // A flagged number whose strength record is unreadable or unnamed just gives no line, whereas
    // an unreadable record in one of the five lists fails the whole chapter.
    if (view_read(WF_WK_KYODO, static_cast<int32_t>(i), k) < 0 || k.name[0] == 0) continue;
    // Tested only once a line is certain to follow, so skipped records never end the list. A full
    // list ends the loop and still returns 0.
    if (!rl.room()) break;
    // Turns the flag index back into the number that the other lists use for this lumber.
    rl.int16(0, static_cast<int32_t>(i) + 1);
    rl.text(1, "%s", result_name(k.name).c_str());
    rl.text(2, "%s", result_name(k.text).c_str());
    if (k.makeup == 0) rl.text(3, "%s", species_text(k.species));
    // Without a grade text the field stays unset; a null pointer must not reach %s.
    if (const char* g = grade_text(k)) rl.text(4, "%s", g);
    if (k.makeup == 0) rl.text(5, "%s", sj(" 単材"));
    if (k.makeup == 1) rl.text(5, "%s", sj("集成材"));
    if (k.makeup == 2) rl.text(5, "%s", sj("ＬＶＬ"));
    if (k.symmetric == 0) rl.text(6, "%s", sj("非対称"));
    if (k.symmetric == 1) rl.text(6, "%s", sj(" 対称"));
    const float v[7] = {k.fc, k.ft, k.fb, k.value_60, k.fs, k.e, k.fcv};
    // The order of v fixes the fields: fc goes to field 7 and fcv to field 13.
    for (int j = 0; j < 7; ++j) rl.real(7 + j, v[j]);
    rl.next();
  }
  return 0;
}

// ---- 720, 721 ----------------------------------------------------------------------------

const char* member_kind_text(uint8_t kind) {
  switch (kind) {
    case NK_RAFTER:
      return sj("たる木(一般)");
    case NK_EAVES_RAFTER:
      return sj("たる木(軒)");
    case NK_BEAM:
      return sj("梁(一般)");
    case NK_CANTILEVER:
      return sj("梁(片持)");
    case NK_JOIST:
      return sj("根太");
    case NK_WIND_BEAM:
      return sj("耐風梁");
    // Any other kind gives an empty string rather than null, because member_head passes the result
    // straight to %s.
    default:
      return "";
  }
}

std::string num(const char* fmt, double v) { return result_num(fmt, v); }

// A deflection against its limit l / n: "ＯＫ" when the value does not pass it; a wind beam's
// short-term deflection prints in its own form.
std::string deflection(const secondary_judgement& j, bool wind_beam = false) {
  // The sign and the ＯＫ or ＮＧ sit in one format chosen by j.ok, so they cannot disagree with each
  // other. All four formats take the same arguments in the same order (value, limit, divisor),
  // which a changed format must keep.
  const char* fmt = wind_beam ? (j.ok ? sj("短期 %s≦%s(l/%3d)ＯＫ") : sj("短期 %s＞%s(l/%3d)ＮＧ"))
                              : (j.ok ? sj("%s ≦%s(l/%3d) ＯＫ") : sj("%s ＞%s(l/%3d) ＮＧ"));
  const char* w1 = wind_beam ? "%5.2f" : "%7.2f";
  const char* w2 = wind_beam ? "%5.2f" : "%6.2f";
  char buf[96];
  plat_snprintf(buf, sizeof buf, fmt, num(w1, j.value).c_str(), num(w2, j.limit).c_str(), j.divisor);
  return buf;
}

void member_head(result_list& rl, const kw_2jizai_rec& r) {
  rl.text(0, "  %s   %s", result_name(r.name).c_str(), member_kind_text(r.kind));
  rl.text(1, "  %s", result_name(r.remark).c_str());
  rl.text(2, "%2d-%s  %s", r.pieces, result_name(r.size_name).c_str(), result_name(r.grade_name).c_str());
}

// Fills the fields of one line by fixed number, 0 to 31 for every member and 32 to 34 only for
// kinds other than the wind beam. The caller has to check for room before and call rl.next()
// after.
void secondary_line(result_list& rl, const kw_2jizai_rec& r) {
  const char* f71 = "        %7.1f";
  // The span is widened first so that the product is formed in double. It prints beside the span
  // in field 5: a span of 1000.0 with a slope of 1.0440 gives 1044.0.
  const double x = static_cast<double>(r.span) * r.slope;
  member_head(rl, r);
  rl.text(3, "%s", num(f71, r.b).c_str());
  rl.text(4, "%s", num(f71, r.d).c_str());
  rl.text(5, "   %s       %s", num("%7.1f", r.span).c_str(), num("%7.1f", x).c_str());
  rl.text(6, "%s", num(f71, r.width).c_str());
  rl.text(7, " %s/10          %s", num("%7.1f", r.pitch).c_str(), num("%6.4f", r.slope).c_str());
  rl.text(8, "   %s           %s", num("%7.1f", r.e_percent).c_str(), num("%3.2f", r.creep_factor).c_str());
  rl.text(9, "   %s       %s", num("%7.1f", r.dead).c_str(), num("%7.1f", r.live).c_str());
  rl.text(10, "                 %s", num("%7.1f", r.live_defl).c_str());
  rl.text(11, "   %s       %s", num("%7.1f", r.snow_l).c_str(), num("%7.1f", r.snow_s).c_str());
  rl.text(12, "   %s       %s", num("%7.2f", r.wind_height).c_str(), num("%7.3f", r.wind_c).c_str());
  rl.text(13, "%s", num("        %8.2f", r.bending_factor).c_str());
  rl.text(14, "%s", sj("   (長期)        (短期)"));
  // Long-term value first, then short-term, to match the column heading written to field 14. The
  // three pairs go to fields 15 to 17.
  const float pairs[3][2] = {{r.k_long, r.k_short}, {r.fb_l, r.fb_s}, {r.fs_l, r.fs_s}};
  for (int j = 0; j < 3; ++j)
    rl.text(15 + j, "   %s      %s", num("%8.2f", pairs[j][0]).c_str(), num("%8.2f", pairs[j][1]).c_str());
  const float section[5] = {r.e, r.alpha_e, r.a, r.z, r.i};
  for (int j = 0; j < 5; ++j) rl.text(18 + j, "       %s", num("%10.2f", section[j]).c_str());
  const char* f102 = "%10.2f";
  rl.text(23, " %s  %s", num(f102, r.w_long).c_str(), num(f102, r.w_wind).c_str());
  rl.text(24, " %s", num(f102, r.w_defl).c_str());
  rl.text(25, " %s  %s", num(f102, r.w_snow_l).c_str(), num(f102, r.w_snow_s).c_str());
  rl.text(26, " %s  %s", num(f102, r.omega_l).c_str(), num(f102, r.omega_s).c_str());
  // Moments are divided by 100 for printing only, so a stored 12345 shows as 123.45; the shears on
  // the next line print as stored.
  rl.text(27, " %s  %s", num(f102, r.m_long / 100.0).c_str(), num(f102, r.m_short / 100.0).c_str());
  rl.text(28, " %s  %s", num(f102, r.q_long).c_str(), num(f102, r.q_short).c_str());

  // Fields 29 to 34 take their values, limits and results from this one verdict; nothing is
  // compared again here.
  const secondary_verdict v = secondary_verdict_of(r);
  const secondary_judgement &bend = v.check[SC_BENDING], &shear = v.check[SC_SHEAR];
  rl.text(29, bend.ok ? sj("%s ≦%s(fb)    ＯＫ") : sj("%s ＞%s(fb)    ＮＧ"), num("%7.2f", bend.value).c_str(),
          num("%6.2f", bend.limit).c_str());
  rl.text(30, shear.ok ? sj("%s ≦%s(fs)    ＯＫ") : sj("%s ＞%s(fs)    ＮＧ"), num("%7.2f", shear.value).c_str(),
          num("%6.2f", shear.limit).c_str());

  // Deflections against their limits l / n.
  if (r.kind == NK_WIND_BEAM) {
    rl.text(31, "%s", deflection(v.check[SC_DEFL], true).c_str());
    return;
  }
  // Stands in for a long-term or short-term deflection check that was not made, so fields 32 and
  // 33 are still written. The creep deflection in field 34 is instead left unset when not made.
  const std::string blank(28, ' ');
  rl.text(31, "%s", deflection(v.check[SC_DEFL]).c_str());
  for (int c : {SC_DEFL_LONG, SC_DEFL_SHORT})
    rl.text(32 + (c - SC_DEFL_LONG), "%s", v.check[c].made ? deflection(v.check[c]).c_str() : blank.c_str());
  if (v.check[SC_DEFL_CREEP].made) rl.text(34, "%s", deflection(v.check[SC_DEFL_CREEP]).c_str());
}

// Reads the same file as combined_studs with the opposite test on NK_STUD, so a named record
// belongs to exactly one of the two lists. A change to one filter needs the matching change in the
// other.
int secondary_members(result_list& rl) {
  for (int32_t i = 0; i < wfc_rcnt(WF_KW_2JIZAI); ++i) {
    kw_2jizai_rec r{};
    if (view_read(WF_KW_2JIZAI, i, r) < 0) return -1;
    if (r.name[0] == 0 || r.kind == NK_STUD) continue;
    if (!rl.room()) break;
    secondary_line(rl, r);
    rl.next();
  }
  return 0;
}

// Studs have their own field layout, 0 to 37, so a field number here does not mean what it means
// in secondary_line; field 3 is still r.b, but field 5 is the span alone.
void stud_line(result_list& rl, const kw_2jizai_rec& r) {
  const char* f71 = "        %7.1f";
  rl.text(0, sj("  %s   合わせたて枠"), result_name(r.name).c_str());
  rl.text(1, "  %s", result_name(r.remark).c_str());
  rl.text(2, "  %s   %s", result_name(r.size_name).c_str(), result_name(r.grade_name).c_str());
  const float dims[8] = {r.b, r.d, r.span, r.width, r.axial[0], r.axial[1], r.axial[2], r.axial[3]};
  for (int j = 0; j < 8; ++j) rl.text(3 + j, "%s", num(f71, dims[j]).c_str());
  rl.text(11, "   %s      %s", num("%7.2f", r.wind_height).c_str(), num("%7.3f", r.wind_c).c_str());
  // The second figure is not stored: it is q_width times wind_c2, multiplied in double.
  rl.text(12, "   %s      %s", num("%7.1f", r.q).c_str(),
          num("%7.1f", static_cast<double>(r.q_width) * r.wind_c2).c_str());
  rl.text(13, "%s", num("        %8.2f", r.bending_factor).c_str());
  rl.text(14, "%s", num("        %8.2f", r.shape_factor).c_str());
  rl.text(15, "        %5d-%s", r.pieces, result_name(r.size_name).c_str());
  rl.text(16, "%s", sj("   (長期)        (短期)"));
  // Five long-term and short-term pairs for fields 17 to 21, in the order of the heading in field
  // 16. A pair added here would run into field 22, where the section values begin.
  const float pairs[5][2] = {
      {r.k_long, r.k_short}, {r.fc_l, r.fc_s}, {r.fb_l, r.fb_s}, {r.fs_l, r.fs_s}, {r.fk_l, r.fk_s}};
  for (int j = 0; j < 5; ++j)
    rl.text(17 + j, "   %s      %s", num("%8.2f", pairs[j][0]).c_str(), num("%8.2f", pairs[j][1]).c_str());
  const float section[7] = {r.e, r.a, r.z, r.i, r.gyration, r.lambda, r.eta};
  for (int j = 0; j < 7; ++j) rl.text(22 + j, "       %s", num("%10.2f", section[j]).c_str());
  rl.text(29, "%s", sj("   (長期)        (短期)"));
  rl.text(30, " %s  %s", num("%10.2f", r.n_long).c_str(), num("%10.2f", r.n_short).c_str());
  rl.text(31, " %s  %s", num("%10.2f", r.na_l).c_str(), num("%10.2f", r.na_s).c_str());
  // Only the short-term moment and shear are printed for a stud, with the same division of the
  // moment by 100 as in secondary_line.
  rl.text(32, "       %s", num("%10.2f", r.m_short / 100.0).c_str());
  rl.text(33, "       %s", num("%10.2f", r.q_short).c_str());

  // Verdicts (past the slenderness limit every axial line fails).
  const secondary_verdict v = secondary_verdict_of(r);
  const secondary_judgement &na = v.check[SC_AXIAL_LONG], &nas = v.check[SC_AXIAL_SHORT];
  // For a stud the SC_BENDING slot is printed as the judgement against fc･η, not against fb as in
  // secondary_line.
  const secondary_judgement &fc = v.check[SC_BENDING], &shear = v.check[SC_SHEAR];
  rl.text(34, na.ok ? sj("%s≦%s(Na)  ＯＫ") : sj("%s＞%s(Na)  ＮＧ"), num("%8.2f", na.value).c_str(),
          num("%8.2f", na.limit).c_str());
  rl.text(35, nas.ok ? sj("%s≦%s(Nas) ＯＫ") : sj("%s＞%s(Nas) ＮＧ"), num("%8.2f", nas.value).c_str(),
          num("%8.2f", nas.limit).c_str());
  rl.text(36, fc.ok ? sj("%s ≦%s(fc･η) ＯＫ") : sj("%s ＞%s(fc･η) ＮＧ"), num("%7.2f", fc.value).c_str(),
          num("%6.2f", fc.limit).c_str());
  rl.text(37, shear.ok ? sj("%s ≦%s(fs)    ＯＫ") : sj("%s ＞%s(fs)    ＮＧ"), num("%7.2f", shear.value).c_str(),
          num("%6.2f", shear.limit).c_str());
}

int combined_studs(result_list& rl) {
  for (int32_t i = 0; i < wfc_rcnt(WF_KW_2JIZAI); ++i) {
    kw_2jizai_rec r{};
    // An unreadable record ends the chapter with -1, even after earlier studs have already given
    // lines.
    if (view_read(WF_KW_2JIZAI, i, r) < 0) return -1;
    if (r.name[0] == 0 || r.kind != NK_STUD) continue;
    if (!rl.room()) break;
    stud_line(rl, r);
    rl.next();
  }
  return 0;
}

}  // namespace

// The three list functions are local to this unit, so other units reach them only through the
// codes bound here.
void calc_secondary_bind() {
  calc_case_bind(719, lumber_strengths);
  calc_case_bind(720, secondary_members);
  calc_case_bind(721, combined_studs);
}
