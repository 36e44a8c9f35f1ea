// The storey checks of wall-type concrete storeys: the wall quantity against the seismic
// requirement (code 311, "壁量の検討(2)"), the wall ratios (312, "壁率"), the storey drift
// under wind (313, "層間変形角(風圧力)"), the torsion correction of the frame lines (309,
// "ねじれ補正") and the end bars of bearing walls by storey (305, "耐力壁の端部曲げ補強").
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/lateral.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/stiffness.h"
#include "common/recfile/records/wallframe.h"
#include "viewer/lists/listdata.h"
#include "viewer/lists/result_list.h"

namespace {

constexpr int kQuantity = 311, kRatio = 312, kWindDrift = 313, kTorsion = 309, kEndBars = 305;
constexpr int32_t kLowStorey = 500;      // mm: a storey this low is not listed
constexpr double kNoArea = 0.00001;      // m2: a floor this small has no wall ratio
// A storey lower than this (m) is not listed; compared in single precision, as stored.
constexpr float kListedHeight = 0.51f;

// Row `row` of the storey table, or false when the table does not hold it (logged against
// the record that named it).
bool storey_row(result_list& rl, int file, int32_t r, int32_t row, wkai_rec& a) {
  a = wkai_rec{};
  if (row >= 0 && row < wfc_rcnt(WF_WKAI) && view_read(WF_WKAI, row, a) == 0) return true;
  rl.skip(file, r, "its storey has no row in the storey table");
  return false;
}

// ---- 311: wall quantity against the requirement ----------------------------------------
int case_quantity(result_list& rl) {
  const rcnt_rec& rc = view().job.model.rcnt;
  for (int32_t r = 0; r < rl.rows; ++r) {
    // The last record is the basement's.
    if (rc.basement != 0 && r == rl.rows - 1) continue;
    kw_2iaw_rec q{};
    if (view_read(WF_KW_2IAW, r, q) < 0) return -1;
    wkai_rec a{};
    if (!storey_row(rl, WF_KW_2IAW, r, rc.nz - q.storey, a) || a.kind == 0) continue;
    jis_k_rec j{};
    if (view_read(WF_JIS_K, 0, j) < 0) return -1;
    wrc_quantity w;
    const int got = wrc_quantity_check(q, r + rc.penthouse, j.z, w);
    if (got < 0) return -1;
    if (got == 0) continue;
    if (!rl.room()) return 0;
    rl.text(0, "%s", result_name(q.label).c_str());
    for (int d = 0; d < 2; ++d) {
      rl.real(1 + 4 * d, w.provided[d]);
      rl.real(2 + 4 * d, w.required);
      rl.real(3 + 4 * d, w.alpha);
      rl.text(4 + 4 * d, "%s", result_ok(w.provided[d] >= w.required));
    }
    rl.next();
  }
  return 0;
}

// ---- 312: wall ratios -----------------------------------------------------------------
int case_ratio(result_list& rl) {
  const rcnt_rec& rc = view().job.model.rcnt;
  for (int32_t r = 0; r < rl.rows; ++r) {
    kw_2iaw_rec q{};
    if (view_read(WF_KW_2IAW, r, q) < 0) return -1;
    wkai_rec a{};
    if (!storey_row(rl, WF_KW_2IAW, r, rc.nz - q.storey, a) || a.height <= kLowStorey || a.kind == 0) continue;
    kw_jist_rec jist{};
    view_read(WF_KW_JIST, 0, jist);
    wrc_quantity w;
    const int got = wrc_quantity_check(q, r, jist.value[JIST_Z], w);
    if (got < 0) return -1;
    if (got == 0) continue;
    if (!rl.room()) return 0;
    const bool concrete = a.kind == 1;
    const bool area = std::fabs(q.floor_area) > kNoArea;
    rl.text(0, "%s", result_name(q.label).c_str());
    rl.real(1, q.floor_area);
    rl.real(2, concrete ? w.required : 0);
    rl.real(3, concrete ? q.floor_area * 2.5 / 10 : 0);
    rl.real(4, concrete ? q.required[IAW_NIAW] : 0);
    rl.real(5, q.wall_total[0]);
    rl.real(6, concrete && area ? q.quantity[0] / q.floor_area : 0);
    rl.real(8, q.wall_total[1]);
    rl.real(9, concrete && area ? q.quantity[1] / q.floor_area : 0);
    if (concrete) {
      rl.text(7, "%s", result_ok((q.judgement & IAW_AX_OK) != 0));
      rl.text(10, "%s", result_ok((q.judgement & IAW_AY_OK) != 0));
    }
    rl.next();
  }
  return 0;
}

// ---- 313: storey drift under wind -------------------------------------------------------
int case_wind_drift(result_list& rl) {
  kw_edms_rec ed{};
  view_read(WF_KW_EDMS, 0, ed);
  if (ed.stage[5] == 0) return 0;
  const auto keys = [](const kw_gou_rec& g) { return result_key{0, 0, g.storey}; };
  if (result_select<kw_gou_rec>(rl, WF_KW_GOU, ORDER_STOREY, keys) < 0) return -1;
  const view_ctx& v = view();
  const int32_t limit = result_drift_limit(rl);
  const int32_t P = v.job.kibo.penthouses;
  std::vector<kw_wind_rec> wind(static_cast<size_t>(std::max(0, wfc_rcnt(WF_KW_WIND))));
  for (size_t w = 0; w < wind.size(); ++w)
    if (view_read(WF_KW_WIND, static_cast<int32_t>(w), wind[w]) < 0)
      rl.skip(WF_KW_WIND, static_cast<int32_t>(w), "cannot be read: its wind force counts as 0");
  for (int d = 0; d < 2; ++d)
    for (size_t k = 0; k < rl.idx.size(); ++k) {
      const int32_t i = rl.idx[k];
      kw_gou_rec g{};
      if (view_read(WF_KW_GOU, i, g) < 0) {
        rl.skip(WF_KW_GOU, i, "cannot be read");
        continue;
      }
      const int64_t row = static_cast<int64_t>(i) + P;
      if (row < 0 || row >= static_cast<int64_t>(wind.size())) {
        if (d == 0) rl.skip(WF_KW_GOU, i, "its storey has no wind record");
        continue;
      }
      if (std::fabs(g.height[d]) < kListedHeight) continue;
      if (!rl.room()) return 0;
      const kw_wind_rec& a = wind[static_cast<size_t>(row)];
      // The wind storey shear: the storey's own wind force and those of the storeys above.
      float sum = 0;
      for (int64_t j = row; j >= 0; --j) sum += wind[static_cast<size_t>(j)].force[d];
      const int32_t n = a.r[d];
      rl.text(0, "%s", result_dir_text(d));
      rl.text(1, "%s", result_name(g.label).c_str());
      rl.real(2, sum);
      rl.real(3, g.k[d]);
      rl.real(4, g.height[d] * 100.0f);
      rl.real(5, a.drift[d]);
      rl.text(6, "1/%ld", static_cast<long>(n));
      // Each storey's limit as the stiffness stage judged it (1/2000 for a concrete wall
      // storey); exactly at the limit meets it.
      const int32_t lim = result_storey_drift_limit(i, limit);
      rl.text(7, " 1/%d", lim);
      rl.text(8, "%s", result_ok(n >= lim));
      rl.next();
    }
  return 0;
}

// ---- 309: torsion correction by frame line ----------------------------------------------
int case_torsion(result_list& rl) {
  const view_ctx& v = view();
  std::vector<kw_nezi_rec> lines;
  for (int32_t r = 0; r < rl.rows; ++r) {
    kw_nezi_rec n{};
    if (view_read(WF_KW_NEZI, r, n) < 0) {
      rl.skip(WF_KW_NEZI, r, "cannot be read");
      continue;
    }
    lines.push_back(n);
  }
  for (int32_t s = rl.storeys - 1; s >= 0; --s) {
    const int32_t row = v.job.model.rcnt.nz - s - 1;
    wkai_rec a{};
    if (row < 0 || row >= wfc_rcnt(WF_WKAI) || view_read(WF_WKAI, row, a) < 0 || a.height <= kLowStorey) continue;
    for (const kw_nezi_rec& n : lines) {
      if (n.floor_level != s) continue;
      if (!rl.room()) return 0;
      rl.text(0, "%5s", result_name(n.level).c_str());
      rl.text(1, "%5s", result_name(n.line_name).c_str());
      rl.real(2, n.alpha);
      rl.real(3, n.share);
      rl.real(4, n.w_share);
      rl.next();
    }
  }
  return 0;
}

// ---- 305: end bars of bearing walls by storey -------------------------------------------
struct end_bars {
  const char* one;
  const char* two;
};
// The end bars of storey row i (top first) of a building of N storeys above ground under P
// penthouse storeys; {nullptr, nullptr} where the table gives none.
end_bars end_bars_of(int32_t N, int32_t P, int32_t i) {
  const end_bars light{"1-D13", "1-D13"}, upper{"1-D13", "2-D13"}, middle{"2-D13", "2-D13"},
      lower{"2-D13", "2-D16"}, lowest{"2-D16", "2-D19"};
  if (N == 1) return i < P + 1 ? light : lower;
  if (N == 2) return i < P + 2 ? upper : lower;
  if (N <= 0) return {nullptr, nullptr};
  if (i == P) return upper;
  if (i == P + 1) return middle;
  if (N <= 4 || i <= P + N - 2) return lower;
  return lowest;
}

int case_end_bars(result_list& rl) {
  wkibo_rec k{};
  view_read(WF_WKIBO, 0, k);
  for (int32_t i = k.penthouses; i < rl.storeys; ++i) {
    if (!rl.room()) return 0;
    const end_bars b = end_bars_of(k.storeys, k.penthouses, i);
    rl.text(0, "%s", result_wkai_name(i + 1, true).c_str());
    if (b.one) {
      rl.text(1, "%s", b.one);
      rl.text(2, "%s", b.two);
    }
    rl.next();
  }
  return 0;
}

}  // namespace

void result_wrc_checks_bind() {
  result_case_bind(kQuantity, case_quantity);
  result_case_bind(kRatio, case_ratio);
  result_case_bind(kWindDrift, case_wind_drift);
  result_case_bind(kTorsion, case_torsion);
  result_case_bind(kEndBars, case_end_bars);
}
