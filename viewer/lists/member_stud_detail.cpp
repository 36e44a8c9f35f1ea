// The detailed stud checks (189 the members chosen for listing, 195 the failing members): a
// line per record of the item's own file, the member found by its label among the stud
// positions of the wall groups. The line holds the section data, then a block per load
// combination: long-term (the general part and both ends), long-term plus seismic, plus wind,
// snow, capacity, capacity plus snow and the out-of-plane wind check. Which of the optional
// blocks a line has, and so where each later block starts, is the layout of the template
// variant the page engine chose.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "common/recfile/records/load_cases.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/stud.h"
#include "platform/plat_text.h"
#include "viewer/lists/listdata.h"
#include "viewer/lists/member_list.h"

namespace {

// The blocks that every layout has, and their sizes.
constexpr int kLongTerm = 25;   // the long-term block
constexpr int kSeismic = 55;    // the seismic block; the wind block follows it
constexpr int kCaseFields = 10; // a seismic, wind or capacity block without its extra column
constexpr int kSnowFields = 19;

bool stud_listed(const wt_elm_rec& e) { return e.kind == WT_PIER || e.kind == WT_NARROW_PIER; }

struct detail {
  result_list& rl;
  const kw_cd2x4_rec& r;
  const member_job& job;
  int32_t rec;     // the record of the item's file
  double n = 0;    // studs a stud position
  double W = 0;    // long-term axial load of the stud line, N

  void judge(int k, double demand, double allow) const { member_judge(rl, k, demand, allow, rl.code, rec); }
  double k1() const { return r.plate_ratio[0]; }
  double k2() const { return r.plate_ratio[3]; }
  // Stud count and long-term force per stud of an end.
  double ne(bool right) const { return right ? r.side_right : r.side_left; }
  double Ne(bool right) const { return right ? r.f_right : r.f_left; }
  const char* side(bool right) const { return right ? sj("( 右端 )") : sj("( 左端 )"); }

  void header(int number, const wt_elm_rec& e) const {
    member_lead(rl, r, e, 2);
    rl.int16(1, number);
    rl.text(5, "%s", result_name(r.grade_name).c_str());
    rl.fixed(6, " %6.1f", r.A);
    rl.fixed(7, " %6.2f", r.Z[0]);
    rl.fixed(8, " %6.2f", r.I[0]);
    rl.fixed(9, " %6.2f", r.r[0]);
    rl.fixed(10, " %6.2f", r.lk / 100.0);
    rl.fixed(11, " %6.2f", r.lambda);
    rl.fixed(12, " %6.3f", r.eta);
    rl.fixed(13, " %6.2f", r.fa_short[0]);
    rl.fixed(14, " %6.1f", r.F[0]);
    rl.fixed(15, " %6.1f", r.fc_plain[1] * 100.0);
    rl.fixed(16, " %6.1f", r.fa_short[2] * 100.0);
    rl.fixed(17, " %6.1f", r.fv[1] * 100.0);
    rl.fixed(18, " %6.2f", 1.0);
    rl.fixed(19, " %6.2f", r.k[0]);
    rl.fixed(20, " %6.2f", r.k[2]);
    rl.fixed(21, " %6.2f", r.size_factor);
    rl.fixed(22, "%7.0f", r.na[1]);
    rl.fixed(23, "%7.0f", r.nb[1]);
    rl.text(24, "%1d-%s@%d", result_trunc(n), member_token(r.size_name).c_str(), r.spacing_mm);
  }

  void long_term() const {
    const int b = kLongTerm;
    rl.text(b, "%s", sj(kLoadCaseNames[LC_LONG]));
    rl.text(b + 1, "%s", sj("( 一般 )"));
    rl.fixed(b + 2, "%7.0f", W);
    rl.fixed(b + 3, "  %5.2f", r.studs);
    rl.fixed(b + 4, "%7.0f", r.n_stud);
    rl.fixed(b + 5, "%7.1f", r.n_stud / r.A);
    judge(b + 6, r.n_stud, r.na[0]);
    judge(b + 7, r.n_stud, r.nb[0]);
    rl.fixed(b + 8, " %6.1f", r.fa_long[0] * 100.0);
    rl.fixed(b + 9, " %6.1f", r.fv[0] * 100.0);
    rl.text(b + 19, "%s", sj("端部本数"));
    for (bool right : {false, true}) {
      const int e = b + 10 + (right ? 10 : 0);
      const double ne_ = ne(right), Ne_ = Ne(right);
      rl.text(e, "%s", side(right));
      rl.fixed(e + 1, "%7.0f", Ne_ * ne_);
      rl.fixed(e + 2, "  %5.2f", ne_);
      rl.fixed(e + 3, "%7.0f", Ne_);
      rl.fixed(e + 4, "%7.1f", Ne_ / r.a1);
      judge(e + 5, Ne_, member_blend(r.na[0] / n, k1(), n, ne_));
      judge(e + 6, Ne_, r.nb[0] / n);
    }
    rl.text(b + 29, "%d <--> %d", result_trunc(ne(false) - n / 2), result_trunc(ne(true) - n / 2));
  }

  // A seismic, wind or capacity block at field b on the end `right` with the end force T; the
  // allowables times `grade` (1.5 for the capacity). With the extra column the end force
  // divided by 1.4 is shown beside it. The fields used.
  int end_case(int b, const char* title, bool right, double T, double grade, bool extra) const {
    const double ne_ = ne(right), Ne_ = Ne(right), fa = r.fa_short[0], fb = r.fv[1];
    const double P = std::min(Ne_ * ne_ + T - W / 2, T);
    rl.text(b, "%s", title);
    rl.text(b + 1, "%s", side(right));
    rl.fixed(b + 2, "%7.0f", P);
    const int x = extra ? 1 : 0;
    if (extra) {
      const double t = (T - W / 2) / 1.4;
      rl.fixed(b + 3, "(%7.0f)", std::min(Ne_ * ne_ + t, t + W / 2));
    }
    rl.fixed(b + 3 + x, "  %5.2f", ne_);
    rl.fixed(b + 4 + x, "%7.0f", P / ne_);
    const double sigma = P / ne_ / r.a1;
    rl.fixed(b + 5 + x, "%7.1f", sigma);
    judge(b + 6 + x, sigma, member_blend(fa, k1(), n, ne_) * grade * 100.0);
    judge(b + 7 + x, sigma, fb * grade * 100.0);
    rl.fixed(b + 8 + x, " %6.1f", fa * grade * 100.0);
    rl.fixed(b + 9 + x, " %6.1f", fb * grade * 100.0);
    return kCaseFields + x;
  }

  void snow(int s) const {
    const bool kind2 = job.snow_kind() == 2, heavy = kind2 && r.snow_heavy != 0;
    // The allowables of the long-term snow when it governs, of the short-term snow otherwise.
    const int v = heavy ? 1 : 0;
    const double S = (r.n_snow * (heavy ? job.snows.f_long : job.snows.f_short) + r.n_long) * 1000.0;
    const double fs1 = r.med_fc[v] * 100.0, fs2 = r.med_fv[v] * 100.0;
    rl.text(s, "%s", heavy ? sj("長期雪") : sj("短期雪"));
    rl.text(s + 1, "%s", sj("( 一般 )"));
    rl.fixed(s + 2, "%7.0f", S);
    rl.fixed(s + 3, "  %5.2f", r.studs);
    const double Ns = S / r.studs;
    rl.fixed(s + 4, "%7.0f", Ns);
    rl.fixed(s + 5, "%7.1f", Ns / r.A);
    judge(s + 6, Ns / r.A, fs1);
    judge(s + 7, Ns / r.A, fs2);
    rl.fixed(s + 8, " %6.1f", fs1);
    rl.fixed(s + 9, " %6.1f", fs2);
    const bool right = r.right_governs != 0;
    const double ne_ = ne(right), Nse = Ns * (right ? r.m_right : r.m_left) / ne_;
    rl.text(s + 10, "%s", side(right));
    rl.fixed(s + 11, "%7.0f", Nse * ne_);
    rl.fixed(s + 12, "  %5.2f", ne_);
    rl.fixed(s + 13, "%7.0f", Nse);
    rl.fixed(s + 14, "%7.1f", Nse / r.a1);
    judge(s + 15, Nse / r.a1, member_blend(fs1, k1(), n, ne_));
    judge(s + 16, Nse / r.a1, fs2);
  }

  void out_of_plane(int o) const {
    wk_kgtai_rec g{};
    if (r.corner_connector > 0) view_read(WF_WK_KGTAI, r.corner_connector - 1, g);
    rl.text(o, "%8s-%2d", result_name(g.name).c_str(), r.oop_nails);
    rl.text(o + 1, "%s", sj(" 面外風圧"));
    if (r.exterior == 0) {
      for (int k = o + 2; k <= o + 10; ++k) rl.text(k, "%s", sj("  －"));
      return;
    }
    rl.fixed(o + 2, "  %5.1f", r.wind_q);
    rl.fixed(o + 3, "  %5.2f", r.oop[1]);
    rl.fixed(o + 4, "  %5.0f", r.oop[2]);
    rl.fixed(o + 5, "%7.0f", r.oop_gov[0]);
    rl.fixed(o + 6, " %6.0f", r.oop_gov[1]);
    rl.fixed(o + 7, " %6.0f", r.oop_gov[3]);
    rl.fixed(o + 8, " %6.2f", r.oop_gov[2]);
    // The allowables of the general part, or of the end the governing width is taken at.
    double A = r.fa_short[0], B = r.fa_short[3];
    if (r.oop_width != 0) {
      const double ne_ = ne(r.oop_width != 1);
      A = member_blend(A, k1(), n, ne_);
      B = member_blend(B, k2(), n, ne_);
    }
    judge(o + 9, r.oop_gov[3], A * 100.0);
    judge(o + 10, r.oop_gov[2], B * 100.0);
  }
};

int stud_details(result_list& rl) {
  const member_job job = member_job_read();
  const check_layout lay = check_layout_for(rl, job);
  const std::map<std::string, wt_elm_rec> labels = member_labels(rl, stud_listed);
  const int32_t count = wfc_rcnt(rl.code);
  int number = 0;
  for (int32_t i = 0; i < count; ++i) {
    kw_cd2x4_rec r{};
    if (view_read(rl.code, i, r) < 0) {
      rl.skip(rl.code, i, "the stud check cannot be read");
      continue;
    }
    const std::string label = result_name(r.name);
    const auto found = labels.find(label);
    if (label.empty() || found == labels.end()) continue;
    if (r.clt != 0 || found->second.narrow_clist != 0) continue;
    if (!rl.room()) break;
    detail d{rl, r, job, i};
    d.n = r.plies;
    d.W = r.n_long * 1000.0;
    d.header(number, found->second);
    d.long_term();
    int b = kSeismic;
    const bool s1 = r.side_set1 != 0, s2 = r.side_set2 != 0;
    b += d.end_case(b, sj("長期＋地震"), s1, r.nc[SE_SNOW_SEISMIC][s1 ? 0 : 1], 1.0, lay.extra);
    b += d.end_case(b, sj("長期＋風圧"), s2, r.nc[SE_SNOW_WIND][s2 ? 0 : 1], 1.0, lay.extra);
    if (lay.snow) {
      d.snow(b);
      b += kSnowFields;
    }
    const bool cap_right = r.side_cap != 0;
    if (lay.capacity)
      b += d.end_case(b, sj("保有耐力時"), cap_right, r.nc[SE_CAPACITY][cap_right ? 0 : 1], 1.5, false);
    if (lay.capacity_snow)
      b += d.end_case(b, sj("保有＋雪"), cap_right, r.nc[SE_SNOW_CAPACITY][cap_right ? 0 : 1], 1.5, false);
    d.out_of_plane(b);
    ++number;
    rl.next();
  }
  return 0;
}

}  // namespace

void member_stud_detail_bind() {
  result_case_bind(WF_KW_CD2X4B, stud_details);
  result_case_bind(WF_KW_CD2X4N, stud_details);
}
