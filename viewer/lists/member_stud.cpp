// The stud check summary (185): one line for every stud position the engine checked, in
// wall-group and element order: names, section values, the general part and the end the
// record names, each with its judgements of the allowable axial forces.
#include <cmath>
#include <cstring>
#include <string>

#include "common/recfile/records/stud.h"
#include "platform/plat_text.h"
#include "viewer/lists/listdata.h"
#include "viewer/lists/member_list.h"

namespace {

void judged(result_list& rl, int k, double demand, double allow, int32_t r) {
  member_judge(rl, k, demand, allow, WF_KW_CD2X4, r);
}

int stud_line(result_list& rl, const wt_elm_rec& e) {
  if ((e.kind != WT_PIER && e.kind != WT_NARROW_PIER) || e.cd2x4_rec < 0) return 0;
  kw_cd2x4_rec r{};
  if (view_read(WF_KW_CD2X4, e.cd2x4_rec, r) < 0) {
    rl.skip(WF_KW_CD2X4, e.cd2x4_rec, "the stud check cannot be read");
    return 0;
  }
  // A record of a wall end with a second hardware set is not listed, nor an element that the
  // wall list leaves out of the stud lists.
  if (r.name[0] == '\0' || r.clt != 0 || e.narrow_clist != 0) return 0;
  if (!rl.room()) return 0;
  const double n = r.plies;
  const int ni = result_trunc(n);
  const std::string size = member_token(r.size_name);
  member_lead(rl, r, e);
  rl.real(4, r.n_long);
  rl.real(5, r.L / 100.0);
  rl.real(6, r.A);
  rl.real(7, r.Z[0]);
  rl.real(8, r.r[0]);
  rl.real(9, r.k[0]);
  rl.real(10, r.F[0]);
  rl.real(11, r.Fcv);
  rl.text(12, "%6s", sj(" 一般 "));
  rl.real(13, r.studs);
  rl.int16(14, r.spacing_mm);
  rl.text(15, "%2d-%s", ni, size.c_str());
  rl.real(16, r.n_stud / 1000.0);
  judged(rl, 17, r.n_stud, r.na[0], e.cd2x4_rec);
  judged(rl, 18, r.n_stud, r.nb[0], e.cd2x4_rec);
  rl.real(19, r.lk / 100.0);
  rl.real(20, r.I[0]);
  rl.real(21, r.lambda);
  rl.real(22, r.eta);
  rl.real(23, r.fa_long[0]);
  rl.real(24, n != 0 ? r.na[0] / 1000.0 / n : 0.0);
  rl.real(25, n != 0 ? r.nb[0] / 1000.0 / n : 0.0);
  const bool right = r.right_governs != 0;
  const double ne = right ? r.side_right : r.side_left, Ne = right ? r.f_right : r.f_left;
  rl.text(26, "%6s", right ? sj(" 右端 ") : sj(" 左端 "));
  rl.text(27, "%2d-%s", result_trunc(ne - n / 2), size.c_str());
  rl.real(28, Ne / 1000.0);
  judged(rl, 29, Ne, n != 0 ? r.na[0] / n : 0.0, e.cd2x4_rec);
  judged(rl, 30, Ne, n != 0 ? r.nb[0] / n : 0.0, e.cd2x4_rec);
  rl.next();
  return 0;
}

int stud_summary(result_list& rl) {
  member_walk(rl, [&rl](const wt_elm_rec& e, int32_t) { return stud_line(rl, e); });
  return 0;
}

}  // namespace

void member_stud_bind() { result_case_bind(WF_KW_CD2X4, stud_summary); }
