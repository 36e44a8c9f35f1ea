// The column checks (750 all columns, 751 the failing ones, 752 the ones chosen for listing):
// the stud check records flagged as columns, a line each, with the axial stress against the
// long-term allowable and, in the two subset lists, the snow case with its stored ratio.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/recfile/records/stud.h"
#include "platform/plat_text.h"
#include "viewer/lists/listdata.h"
#include "viewer/lists/member_list.h"

namespace {

constexpr int16_t kAllColumns = 750;

void judged(result_list& rl, int k, double ratio) {
  if (!std::isfinite(ratio)) {
    rl.text(k, "%2s", "NG");
    return;
  }
  rl.text(k, "%2s(%5.2f)", ratio < 1.0 ? "OK" : "NG", ratio);
}

// The wall element of a column: of each wall group only the elements counted as piers, and
// of those the narrow piers, whose stud check has the column's label. False when none has.
bool column_element(const std::string& label, wt_elm_rec& found) {
  for (int32_t g = 0; g < wfc_rcnt(WF_WT_CTL); ++g) {
    wt_ctl_rec ctl{};
    if (view_read(WF_WT_CTL, g, ctl) < 0) continue;
    for (int32_t i = 0; i < ctl.piers; ++i) {
      wt_elm_rec e{};
      if (ctl.first + i < 0 || view_read(WF_WT_ELM, ctl.first + i, e) < 0) continue;
      if (e.kind != WT_NARROW_PIER || e.cd2x4_rec < 0) continue;
      kw_cd2x4_rec c{};
      if (view_read(WF_KW_CD2X4, e.cd2x4_rec, c) < 0) continue;
      if (result_name(c.name) == label) {
        found = e;
        return true;
      }
    }
  }
  return false;
}

int column_list(result_list& rl) {
  const member_job job = member_job_read();
  const int file = rl.code == kAllColumns ? WF_KW_CD2X4 : rl.code == 751 ? WF_KW_CD2X4N : WF_KW_CD2X4B;
  const int32_t n = wfc_rcnt(file);
  for (int32_t i = 0; i < n; ++i) {
    kw_cd2x4_rec r{};
    if (view_read(file, i, r) < 0) {
      rl.skip(file, i, "the column check cannot be read");
      continue;
    }
    if (r.column == 0) continue;
    wt_elm_rec e{};
    if (!column_element(result_name(r.name), e)) continue;
    if (!rl.room()) break;
    member_lead(rl, r, e);
    rl.real(4, r.n_long);
    rl.int16(5, result_trunc(r.b) * 10);
    rl.int16(6, result_trunc(r.d) * 10);
    rl.real(7, r.lk / 100.0);
    rl.real(8, std::min(r.I[0], r.I[1]));
    rl.real(9, r.A);
    rl.real(10, r.F[0]);
    rl.real(11, r.lambda);
    rl.real(12, r.eta);
    // A section area of 0 gives no stress (and no judgement by one).
    const double sigma = r.A != 0 ? r.n_long * 1000.0 / (r.A * 100.0) : NAN;
    if (std::isfinite(sigma)) rl.real(13, sigma);
    rl.real(14, r.fa_long[0]);
    judged(rl, 15, r.fa_long[0] > 0 ? sigma / r.fa_long[0] : NAN);
    if (rl.code != kAllColumns) {
      const bool heavy = r.snow_heavy != 0;
      rl.text(16, "%5s", heavy ? sj("長期雪") : sj("短期雪"));
      const double s = r.n_snow * (heavy ? job.snows.f_long : job.snows.f_short) + r.n_long;
      rl.real(17, s);
      if (r.A != 0) rl.real(18, s * 1000.0 / (r.A * 100.0));
      rl.real(19, heavy ? r.med_fc[1] : r.med_fc[0]);
      judged(rl, 20, r.ratio_snow[0]);
    }
    rl.next();
  }
  return 0;
}

}  // namespace

void member_column_bind() {
  for (int16_t code : {kAllColumns, int16_t{751}, int16_t{752}}) result_case_bind(code, column_list);
}
