// The design lists of CLT wall panels (747 every panel, 748 the failing ones, 749 the ones
// chosen for listing), from the wall check records of the CLT panels (byte 542 set). 747 has
// a line for the panel and one for the end column that governs; 748 and 749 a line a record
// with the section data of the panel and its end column, then a block per load case:
// long-term (the panel and both end columns), long-term plus seismic and plus wind, snow,
// capacity, capacity plus snow and the out-of-plane wind check. A case of a wall without end
// columns is the panel's, with the wall's force of the case from its wall-end force record.
// The optional blocks are those of the template variant the page engine chose.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "common/recfile/records/load_cases.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/stud.h"
#include "common/recfile/records/wallforce.h"
#include "platform/plat_text.h"
#include "viewer/lists/input_list.h"
#include "viewer/lists/listdata.h"
#include "viewer/lists/member_list.h"

namespace {

constexpr int16_t kAllPanels = 747;
constexpr int kSeismic = 55;
constexpr int kSnowFields = 19;

bool panel_listed(const wt_elm_rec& e) { return e.kind == WT_PIER; }

// "b x d" of end column s in mm.
void column_size(result_list& rl, int k, const char* fmt, const kw_cd2x4_rec& r, int s) {
  rl.text(k, fmt, result_trunc(r.clt_b[s] * 10.0), result_trunc(r.clt_d[s] * 10.0));
}

// The strength name of end column `number` (CLIST, 1-based): the name of the strength master
// record its entry names; empty when either cannot be read.
std::string column_strength(int16_t number) {
  clist_rec c{};
  wk_kyodo_rec k{};
  if (number <= 0 || view_read(WF_CLIST, number - 1, c) < 0) return "";
  if (c.value_24 <= 0 || view_read(WF_WK_KYODO, c.value_24 - 1, k) < 0) return "";
  return result_name(k.name);
}

struct panel {
  result_list& rl;
  const kw_cd2x4_rec& r;
  const member_job& job;
  int file;    // the file of the record listed
  int32_t rec;
  kw_mow_rec mow{};
  bool left = false, right = false;  // end columns present

  bool columns() const { return left || right; }
  void judge(int k, double demand, double allow) const { member_judge(rl, k, demand, allow, file, rec); }
  double N(int s) const { return s == 0 ? r.f_left : r.f_right; }
  double factor(int s) const { return s == 0 ? r.side_left : r.side_right; }
  const char* side(int s) const { return s == 0 ? sj("( 左柱 )") : sj("( 右柱 )"); }
  // The wall's force of wall-end case slot in its wall-end force record.
  double wall_force(int slot) const { return std::fabs(mow.slot[slot].v[MOW_N_FRAME]); }
  // The section values of column s about its weak axis: Z, i and I.
  bool narrow(int s) const { return r.clt_b[s] < r.clt_d[s]; }

  void header(int number, const wt_elm_rec& e) const {
    member_lead(rl, r, e, 2);
    rl.int16(1, number);
    rl.text(5, "%s", sj("壁パネル"));
    rl.fixed(6, " %6.1f", r.A);
    rl.fixed(7, " %6.2f", r.Z[1]);
    rl.fixed(8, " %6.2f", r.I[1]);
    rl.fixed(9, " %6.2f", r.r[1]);
    rl.fixed(10, " %6.2f", r.lk / 100.0);
    rl.fixed(11, " %6.2f", r.lambda);
    rl.fixed(12, " %6.3f", r.eta);
    rl.fixed(13, " %6.1f", r.F[0]);
    rl.text(14, "%s", result_name(r.grade_name).c_str());
    if (columns()) {
      const int s = left ? 0 : 1;
      const int a = narrow(s) ? 0 : 1;
      rl.fixed(15, " %6.1f", r.clt_area[s]);
      rl.fixed(16, " %6.2f", r.clt_z[a][s]);
      rl.fixed(17, " %6.2f", r.clt_i[a][s]);
      rl.fixed(18, " %6.2f", r.clt_r[a][s]);
      rl.fixed(19, " %6.2f", r.lk / 100.0);
      rl.fixed(20, " %6.2f", r.clt_lambda[s]);
      rl.fixed(21, " %6.3f", r.clt_eta[s]);
      rl.fixed(22, " %6.1f", r.clt_fc[s]);
    }
    rl.text(24, "%s", member_token(r.size_name).c_str());
  }

  void long_term() const {
    rl.text(25, "%s", sj(kLoadCaseNames[LC_LONG]));
    rl.text(26, "%s", sj("(壁ﾊﾟﾈﾙ)"));
    rl.fixed(27, "%7.0f", r.n_stud);
    rl.fixed(30, "%7.1f", r.n_stud / r.A);
    judge(31, r.n_stud, r.na[0]);
    judge(32, r.n_stud, r.nb[0]);
    rl.fixed(33, " %6.1f", r.fa_long[0] * 100.0);
    rl.text(44, "%s", sj("端部 柱"));
    for (int t = 0; t < 2; ++t) {
      if (!(t == 0 ? left : right)) continue;
      const int k = 10 * t;
      rl.text(35 + k, "%s", side(t));
      rl.fixed(36 + k, "%7.0f", N(t) * factor(t));
      rl.fixed(39 + k, "%7.1f", N(t) / r.clt_area[t]);
      judge(40 + k, N(t), r.clt_na_long[t]);
      judge(41 + k, N(t), r.nb[0] / r.plies);
      rl.fixed(42 + k, " %6.1f", r.clt_fc_long[t] * 100.0);
    }
    if (left)
      rl.text(54, "%s%s", sj("左:"), column_strength(r.clt_clist[0]).c_str());
    else
      rl.text(54, "%s", sj("左:無し"));
  }

  // A short-term case at field p: on the governing end column (s, its end force M) or, for a
  // wall without end columns, the panel with the wall's force T of the case. The allowables
  // times `grade` (1.5 at the capacity); `extra` shows the force with the part over the
  // long-term one divided by 1.4. The capacity cases take the wall's force in whole newtons,
  // the one with snow an end-column factor of 1. The fields used.
  struct short_kind {
    double grade = 1.0;
    bool extra = false, capacity = false, unit_factor = false;
  };
  int short_case(int p, const char* title, int s, double M, double T, short_kind how) const {
    const double W2 = r.n_long * 1000.0 / 2, grade = how.grade;
    const bool extra = how.extra;
    const int n = extra ? 1 : 0;
    rl.text(p, "%s", title);
    if (columns()) {
      const double f = how.unit_factor ? 1.0 : factor(s), Mp = M - W2;
      const double V = std::min(N(s) * f + Mp, M);
      const double fa = r.clt_fc_short[s] * grade * 100.0;
      rl.text(p + 1, "%s", side(s));
      rl.fixed(p + 2, "%7.0f", V);
      if (extra) rl.fixed(p + 3, "(%7.0f)", std::min(N(s) * f + Mp / 1.4, Mp / 1.4 + W2));
      const double sigma = V / f / r.clt_area[s];
      rl.fixed(p + 5 + n, "%7.1f", sigma);
      judge(p + 6 + n, sigma, fa);
      judge(p + 7 + n, sigma, r.fv[1] * grade * 100.0);
      rl.fixed(p + 8 + n, " %6.1f", fa);
    } else {
      const double t = how.capacity ? result_trunc(T * 1000.0) : T * 1000.0;
      const double V = t + r.n_stud, fa = r.fa_short[0] * grade * 100.0;
      rl.text(p + 1, "%s", sj("(壁ﾊﾟﾈﾙ)"));
      rl.fixed(p + 2, "%7.0f", V);
      if (extra) rl.fixed(p + 3, "(%7.0f)", T * 1000.0 / 1.4 + r.n_stud);
      rl.fixed(p + 5 + n, "%7.1f", V / r.A);
      judge(p + 6 + n, V / r.A, fa);
      rl.fixed(p + 8 + n, " %6.1f", fa);
    }
    return 10 + n;
  }

  void snow(int p) const {
    const bool heavy = job.snow_kind() == 2 && r.snow_heavy != 0;
    const int c = heavy ? 1 : 0;
    const double Ns = (r.n_snow * (heavy ? job.snows.f_long : job.snows.f_short) + r.n_long) * 1000.0;
    const double fa1 = r.med_fc[c] * 100.0, fa2 = r.med_fv[c] * 100.0;
    const double L = r.L, b0 = r.clt_b[0], b1 = r.clt_b[1];
    rl.text(p, "%s", heavy ? sj("長期雪") : sj("短期雪"));
    const double Np = Ns * L / (L + b0 + b1);
    rl.text(p + 1, "%s", sj("(壁ﾊﾟﾈﾙ)"));
    rl.fixed(p + 2, "%7.0f", Np);
    rl.fixed(p + 5, "%7.1f", Np / r.A);
    judge(p + 6, Np / r.A, fa1);
    judge(p + 7, Np / r.A, fa2);
    rl.fixed(p + 8, " %6.1f", fa1);
    if (!columns()) return;
    const int s = r.right_governs != 0 ? 1 : 0;
    const double half = r.beam_len[s] / 2, bs = s == 0 ? b0 : b1;
    const double Nc = Ns * (bs + half) / (L + half + b0 + b1), A = r.clt_area[s];
    const double fc = r.clt_med_fc[s][c] * 100.0;
    rl.text(p + 10, "%s", side(s));
    rl.fixed(p + 11, "%7.0f", Nc * factor(s));
    rl.fixed(p + 14, "%7.1f", Nc / A);
    judge(p + 15, Nc / A, fc);
    judge(p + 16, Nc / A, fa2);
    rl.fixed(p + 17, " %6.1f", fc);
  }

  void out_of_plane(int p) const {
    rl.text(p + 1, "%s", sj(" 面外風圧"));
    if (r.exterior == 0) {
      for (int k = p + 2; k <= p + 10; ++k) rl.text(k, "%s", sj("  －"));
      return;
    }
    rl.fixed(p + 3, "  %5.2f", r.oop[1]);
    rl.fixed(p + 4, "  %5.0f", r.oop[2]);
    rl.fixed(p + 5, "%7.0f", r.oop_gov[0]);
    rl.fixed(p + 6, " %6.0f", r.oop_gov[1]);
    rl.fixed(p + 7, " %6.0f", r.oop_gov[3]);
    rl.fixed(p + 8, " %6.2f", r.oop_gov[2]);
    // The panel's allowables, or those of the end column the governing width is taken at.
    double a1 = r.fa_short[0], a2 = r.fa_short[3];
    if (r.oop_width == 0) {
      rl.text(p + 2, "%s%s", sj("壁"), result_num("%5.1f", r.wind_q).c_str());
    } else {
      const int s = r.oop_width == 1 ? 0 : 1;
      a1 = r.clt_fc_short[s];
      a2 = r.clt_fs_short[s];
      rl.text(p + 2, "%s%s", sj("柱"), result_num("%5.1f", r.wind_q).c_str());
    }
    judge(p + 9, r.oop_gov[3], a1 * 100.0);
    judge(p + 10, r.oop_gov[2], a2 * 100.0);
  }

  void cases(const check_layout& lay) const {
    const bool extra = lay.extra;
    int p = kSeismic;
    const int s1 = r.side_set1 != 0 ? 1 : 0, s2 = r.side_set2 != 0 ? 1 : 0, sc = r.side_cap != 0 ? 1 : 0;
    const short_kind seismic{1.0, extra, false, false}, capacity{1.5, false, true, false},
        capacity_snow{1.5, false, true, true};
    p += short_case(p, sj("長期＋地震"), s1, r.nc[SE_SNOW_SEISMIC][s1 ? 0 : 1],
                    wall_force(SE_SEISMIC), seismic);
    if (left) column_size(rl, p - 1, "%3dx%3d", r, 0);
    p += short_case(p, sj("長期＋風圧"), s2, r.nc[SE_SNOW_WIND][s2 ? 0 : 1],
                    wall_force(SE_WIND), seismic);
    // The right column's strength and size; its size takes the spare last field of the block
    // that follows (the out-of-plane block writes its ratio there when it follows at once).
    if (right)
      rl.text(p - 1, "%s%s", sj("右:"), column_strength(r.clt_clist[1]).c_str());
    else
      rl.text(p - 1, "%s", sj("右:無し"));
    if (right) column_size(rl, p + 9, "%3dx%3d", r, 1);
    if (lay.snow) {
      snow(p);
      p += kSnowFields;
    }
    if (lay.capacity)
      p += short_case(p, sj("保有耐力時"), sc, r.nc[SE_CAPACITY][sc ? 0 : 1],
                      wall_force(SE_CAPACITY), capacity);
    if (lay.capacity_snow)
      p += short_case(p, sj("保有＋雪"), sc, r.nc[SE_SNOW_CAPACITY][sc ? 0 : 1],
                      wall_force(SE_SNOW_CAPACITY), capacity_snow);
    out_of_plane(p);
  }
};

// The panel and end-column lines of one element of every panel list (747).
int panel_lines(result_list& rl, const wt_elm_rec& e, int32_t) {
  if (!panel_listed(e) || e.cd2x4_rec < 0) return 0;
  kw_cd2x4_rec r{};
  if (view_read(WF_KW_CD2X4, e.cd2x4_rec, r) < 0) {
    rl.skip(WF_KW_CD2X4, e.cd2x4_rec, "the wall check cannot be read");
    return 0;
  }
  if (r.name[0] == '\0' || r.clt == 0 || !rl.room()) return 0;
  const auto ratio = [&](int k, double demand, double allow) {
    member_judge(rl, k, demand, allow, WF_KW_CD2X4, e.cd2x4_rec);
  };
  member_lead(rl, r, e);
  rl.text(4, "%6s", sj("壁ﾊﾟﾈﾙ"));
  rl.fixed(5, "%8.3f", r.n_long);
  rl.fixed(6, "%8.3f", r.L / 100.0);
  rl.fixed(7, "%8.2f", r.A);
  rl.fixed(8, "%8.2f", r.Z[1]);
  rl.fixed(9, "%5.2f", r.r[1]);
  rl.fixed(10, "%6.2f", r.lk / 100.0);
  rl.fixed(11, "%7.2f", r.I[1]);
  rl.fixed(12, "%6.2f", r.lambda);
  rl.fixed(13, "%5.2f", r.eta);
  rl.fixed(14, "%5.2f", r.F[0]);
  rl.fixed(15, "%5.2f", r.fa_long[0]);
  rl.fixed(16, "%6.2f", r.na[0] / 1000.0);
  ratio(17, r.n_long, r.na[0] / 1000.0);
  rl.next();
  if ((r.clt_clist[0] == 0 && r.clt_clist[1] == 0) || !rl.room()) return 0;
  const int s = r.right_governs != 0 ? 1 : 0, a = r.clt_b[s] < r.clt_d[s] ? 0 : 1;
  const double N = s == 0 ? r.f_left : r.f_right;
  rl.text(4, "%6s", s == 0 ? sj(" 左柱 ") : sj(" 右柱 "));
  rl.fixed(5, "%8.3f", N / 1000.0);
  column_size(rl, 6, " %3dx%3d", r, s);
  rl.fixed(7, "%7.2f", r.clt_area[s]);
  rl.fixed(8, "%8.2f", r.clt_z[a][s]);
  rl.fixed(9, "%5.2f", r.clt_r[a][s]);
  rl.fixed(11, "%7.2f", r.clt_i[a][s]);
  rl.fixed(10, "%6.2f", r.lk / 100.0);
  rl.fixed(12, "%6.2f", r.clt_lambda[s]);
  rl.fixed(13, "%5.2f", r.clt_eta[s]);
  rl.fixed(14, "%5.2f", r.clt_fc[s]);
  rl.fixed(15, "%5.2f", r.clt_fc_long[s]);
  rl.fixed(16, "%6.2f", r.clt_na_long[s] / 1000.0);
  ratio(17, N, r.clt_na_long[s]);
  rl.next();
  return 0;
}

int all_panels(result_list& rl) {
  member_walk(rl, [&rl](const wt_elm_rec& e, int32_t n) { return panel_lines(rl, e, n); });
  return 0;
}

int panel_details(result_list& rl) {
  const member_job job = member_job_read();
  const check_layout lay = check_layout_for(rl, job);
  const std::map<std::string, wt_elm_rec> labels = member_labels(rl, panel_listed);
  const int file = rl.code == 748 ? WF_KW_CD2X4N : WF_KW_CD2X4B;
  const int32_t count = wfc_rcnt(file);
  int number = 0;
  for (int32_t i = 0; i < count; ++i) {
    kw_cd2x4_rec r{};
    if (view_read(file, i, r) < 0) {
      rl.skip(file, i, "the wall check cannot be read");
      continue;
    }
    const std::string label = result_name(r.name);
    const auto found = labels.find(label);
    if (label.empty() || found == labels.end() || r.clt == 0) continue;
    if (!rl.room()) break;
    panel d{rl, r, job, file, i};
    d.left = r.clt_clist[0] > 0;
    d.right = r.clt_clist[1] > 0;
    if (r.force_rec >= 0) view_read(WF_KW_MOW, r.force_rec, d.mow);
    d.header(number, found->second);
    d.long_term();
    d.cases(lay);
    ++number;
    rl.next();
  }
  return 0;
}

}  // namespace

void member_clt_bind() {
  input_case_bind(kAllPanels, all_panels);
  input_case_bind(748, panel_details);
  input_case_bind(749, panel_details);
}
