// The summaries of the horizontal capacity stage: the capacity of each frame line of the
// wall-type concrete storeys in both loading senses (code 154, "通り別耐力集計表(WRC)") and
// the judgement of each storey, capacity against required capacity in X and Y (155,
// "保有水平耐力判定表"). Both print the records they collect twice: first loading from the
// left (X), then from the right (Y).
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/capacity.h"
#include "common/recfile/records/project.h"
#include "viewer/lists/input_lists.h"
#include "viewer/lists/result_list.h"

namespace {

constexpr int kLines = 154, kStoreys = 155;
constexpr double kNoCapacity = 0.00001;  // a line with less capacity is not listed
constexpr int32_t kLowStorey = 500;      // mm: a storey this low is not judged

// The records of a file that rl lists, read once; rows holds two lines per record.
template <class R>
int read_all(result_list& rl, int file, std::vector<R>& out) {
  const int32_t n = std::min(rl.rows / 2, std::max(0, wfc_rcnt(file)));
  out.assign(static_cast<size_t>(n), R{});
  for (int32_t i = 0; i < n; ++i)
    if (view_read(file, i, out[static_cast<size_t>(i)]) < 0) return -1;
  return 0;
}

// ---- 154: capacity by frame line ------------------------------------------------------
int case_lines(result_list& rl) {
  std::vector<ckw_tr_rec> tr;
  if (read_all(rl, WF_CKW_TR, tr) < 0) return -1;
  const int32_t S = rl.storeys;
  // Direction, grid line, storey from the second highest down: the concrete storeys' lines
  // that have a capacity.
  std::vector<std::pair<int64_t, int32_t>> ranked;
  for (size_t i = 0; i < tr.size(); ++i) {
    const ckw_tr_rec& t = tr[i];
    const int kind = result_wkai_kind(S - t.kai);
    if (kind < 0) {
      rl.skip(WF_CKW_TR, static_cast<int32_t>(i), "its storey has no row in the storey table");
      continue;
    }
    if (kind == 0 || !(std::fabs(t.Qu[0]) >= kNoCapacity)) continue;
    if (!result_line_in(t.hou, t.tri) || t.kai < 0 || t.kai > S - 1) {
      rl.skip(WF_CKW_TR, static_cast<int32_t>(i), "its grid line or storey is not one of the building");
      continue;
    }
    const int64_t line = t.hou == 0 ? t.tri : static_cast<int64_t>(result_last_line(0)) + 1 + t.tri;
    ranked.emplace_back(line * (S + 1) + (S - 1 - t.kai), static_cast<int32_t>(i));
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (int p = 0; p < 2; ++p)
    for (const auto& [rank, i] : ranked) {
      if (!rl.room()) return 0;
      const ckw_tr_rec& t = tr[static_cast<size_t>(i)];
      rl.text(0, "%s", p == 0 ? "L TO R" : "R TO L");
      rl.int16(1, p);
      rl.text(2, "%s", result_line_name(t.hou == 0 ? 0 : 1, t.tri).c_str());
      rl.int16(3, t.tri);
      rl.text(4, "%s", result_wkai_name(S - t.kai, true).c_str());
      rl.real(5, t.Qihi[0]);
      rl.real(6, t.Qihi[1]);
      rl.real(7, t.Pi1[p]);
      rl.real(8, t.Pi2[p]);
      rl.real(9, t.MW1[p]);
      rl.real(10, t.MW2[p]);
      rl.real(11, t.alph1[p]);
      rl.real(12, t.alph2[p]);
      rl.real(13, t.Qu[p]);
      rl.next();
    }
  return 0;
}

// ---- 155: judgement by storey -----------------------------------------------------------
int case_storeys(result_list& rl) {
  std::vector<ckw_kai_rec> kai;
  if (read_all(rl, WF_CKW_KAI, kai) < 0) return -1;
  const int32_t S = rl.storeys;
  std::vector<int32_t> order;
  for (int32_t s = S - 1; s >= 0; --s)
    for (size_t i = 0; i < kai.size(); ++i)
      if (kai[i].kai == s) order.push_back(static_cast<int32_t>(i));
  for (int p = 0; p < 2; ++p)
    for (int32_t i : order) {
      const ckw_kai_rec& k = kai[static_cast<size_t>(i)];
      const int32_t row = S - k.kai;
      wkai_rec a{};
      if (row < 0 || row >= wfc_rcnt(WF_WKAI) || view_read(WF_WKAI, row, a) < 0) {
        if (p == 0) rl.skip(WF_CKW_KAI, i, "its storey has no row in the storey table");
        continue;
      }
      if (a.height <= kLowStorey) continue;
      if (!rl.room()) return 0;
      rl.text(0, "%s", result_dir_text(p));
      rl.int16(1, p);
      rl.text(2, "%s", result_name(a.storey).c_str());
      rl.text(3, "%s", a.kind == 1 ? "WRC" : floor_has_clt(k.kai + 1) == 1 ? "2x4+CLT" : "2x4");
      rl.real(4, k.tWi[p]);
      rl.real(5, k.Ai[p]);
      rl.real(6, k.Qud[p]);
      rl.fixed(7, "%5.2f", k.Ds[p]);
      rl.real(8, k.fs[p]);
      rl.real(9, k.fe[p]);
      const double qun = k.Qun[p][0];
      rl.real(10, qun);
      rl.real(11, k.Qu[p][0]);
      rl.real(12, k.Qu[p][1]);
      // The ratios as the list prints them (single precision), judged so: a ratio of 1.0
      // meets the requirement. A storey without a required capacity has no ratio (blanks).
      if (qun == 0) {
        if (p == 0) rl.skip(WF_CKW_KAI, i, "its required capacity is 0: no ratio");
        rl.real(13, std::nan(""));
        rl.real(14, std::nan(""));
        rl.next();
        continue;
      }
      const float r0 = static_cast<float>(k.Qu[p][0] / qun), r1 = static_cast<float>(k.Qu[p][1] / qun);
      rl.real(13, r0);
      rl.real(14, r1);
      rl.text(15, "%s", result_ok(r0 >= 1.0f));
      rl.text(16, "%s", result_ok(r1 >= 1.0f));
      rl.next();
    }
  return 0;
}

}  // namespace

void result_capacity_bind() {
  result_case_bind(kLines, case_lines);
  result_case_bind(kStoreys, case_storeys);
}
