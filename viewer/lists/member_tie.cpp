// The tie rods at the ends of two-by-four stud walls (742 with the short-term end forces,
// 743 with the capacity-stage end forces): a line for every wall end in tension that has a
// tie rod entry, with the hardware's allowable force and the studs at the rod.
#include <cmath>
#include <string>

#include "common/recfile/records/masters.h"
#include "common/recfile/records/stud.h"
#include "platform/plat_text.h"
#include "viewer/lists/listdata.h"
#include "viewer/lists/member_list.h"

namespace {

constexpr int16_t kCapacityCode = 743;

const char* ok_text(double demand, double allow) { return allow > 0 && demand / allow < 1.0 ? sj("ＯＫ") : sj("ＮＧ"); }

// The hardware's capacity-case factor; a factor stored as (near) 0 is read as 1.5, as the
// hardware check reads it.
double hardware_factor(const wk_kana_rec& k) { return std::fabs(k.k) < 1e-6 ? 1.5 : k.k; }

void tie_end(result_list& rl, const kw_cd2x4_rec& r, const wt_elm_rec& e, int end, bool& first) {
  const bool cap = rl.code == kCapacityCode;
  const int32_t kana = r.hold_down[end];
  if (kana < 1) return;
  wk_kana_rec k{};
  if (view_read(WF_WK_KANA, kana - 1, k) < 0) {
    rl.skip(WF_WK_KANA, kana - 1, "the tie rod entry cannot be read");
    return;
  }
  if (k.tie_rod == 0) return;
  double t = cap ? r.nt[SE_CAPACITY][end] : std::min(r.nt[SE_SEISMIC][end], r.nt[SE_WIND][end]);
  t /= 1000.0;
  if (!(t <= 0)) return;  // compression (or no number): no tie rod force
  t = std::fabs(t);
  if (!rl.room()) return;
  if (first) {
    member_lead(rl, r, e);
    first = false;
  } else {
    for (int f = 0; f < 4; ++f) rl.text(f, "%s", "");
  }
  rl.real(4, t);
  rl.text(5, "%s", end == 0 ? sj("左端") : sj("右端"));
  rl.text(6, "%.8s", result_name(k.name).c_str());
  rl.int16(7, k.value_86);
  const double ta = r.hd_cap[end] / 1000.0 * (cap ? hardware_factor(k) : 1.0);
  rl.real(8, ta);
  rl.text(9, "%s", ok_text(t, ta));
  if (r.clt != 0) return rl.next();
  const std::string size = result_name(r.size_name);
  char studs[32];
  snprintf(studs, sizeof studs, "%d-%s", k.rod_studs, size.c_str());
  rl.text(10, "%.5s", studs);
  const double n = r.plies;
  const double area = n != 0 ? r.A * 100.0 / n * k.rod_studs : 0.0;
  const double f = cap ? 1.5 : 1.0;
  const double fa = r.fa_short[0] * f, fb = r.fv[1] * f;
  const double p1 = area * fa / 1000.0, p2 = area * fb / 1000.0;
  rl.real(11, fa);
  rl.real(12, p1);
  rl.text(13, "%s", ok_text(t, p1));
  rl.real(14, p2);
  rl.text(15, "%s", ok_text(t, p2));
  // X, the end force over the divisor the record keeps, and X per count c.
  int32_t x = 0;
  if (r.Fcv > 0)
    x = result_trunc(t / r.Fcv * 1000.0);
  else
    comp_logf("list of code %d: %s has a divisor of 0, field X left 0\n", rl.code, result_name(r.name).c_str());
  rl.int32(16, x);
  const int32_t c = result_trunc(r.d * 10.0 + 0.001);
  rl.int16(17, c);
  if (c > 0)
    rl.int16(18, x / c);
  else
    comp_logf("list of code %d: %s has a count c of %d, X / c left 0\n", rl.code, result_name(r.name).c_str(), c);
  rl.next();
}

int tie_list(result_list& rl) {
  member_walk(rl, [&rl](const wt_elm_rec& e, int32_t) {
    if (e.kind != WT_PIER || e.cd2x4_rec < 0) return 0;
    kw_cd2x4_rec r{};
    if (view_read(WF_KW_CD2X4, e.cd2x4_rec, r) < 0) {
      rl.skip(WF_KW_CD2X4, e.cd2x4_rec, "the stud check cannot be read");
      return 0;
    }
    if (r.name[0] == '\0') return 0;
    bool first = true;
    for (int end = 0; end < 2; ++end) tie_end(rl, r, e, end, first);
    return 0;
  });
  return 0;
}

}  // namespace

void member_tie_bind() {
  result_case_bind(742, tie_list);
  result_case_bind(kCapacityCode, tie_list);
}
