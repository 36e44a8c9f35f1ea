// The lists of the stiffness and eccentricity stage: storey drift angle and stiffness ratio
// (code 134, "層間変形角および剛性率の算定") and eccentricity ratio (133, "偏心率"), per
// storey and direction, X first.
#include <cmath>
#include <cstring>

#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/stiffness.h"
#include "viewer/lists/listdata.h"
#include "viewer/lists/result_list.h"

namespace {

constexpr int kCodeDrift = 134, kCodeEccentricity = 133;
constexpr double kStiffnessLimit = 0.6;
constexpr double kEccentricityLimit = 0.3;
// A storey lower than this (m) is not listed; compared in single precision, as the height is
// stored, so that a stored 0.51 is listed.
constexpr float kListedHeight = 0.51f;

// The calculation summary says whether the stage left its results; the required checks.
struct drift_setup {
  uint8_t flags = 0;
  siyo_rec siyo{};
  bool results = false;
};
drift_setup setup() {
  drift_setup s;
  calc_state_flags(&s.flags);
  view_read(WF_SIYO, 0, s.siyo);
  kw_edms_rec e{};
  view_read(WF_KW_EDMS, 0, e);
  s.results = e.stage[5] != 0;
  return s;
}

// ---- 134: storey drift and stiffness ratio -----------------------------------------------
int case_drift(result_list& rl) {
  const drift_setup st = setup();
  if (!st.results) return 0;
  const auto keys = [](const kw_gou_rec& g) { return result_key{0, 0, g.storey}; };
  if (result_select<kw_gou_rec>(rl, WF_KW_GOU, ORDER_STOREY, keys) < 0) return -1;
  const int32_t limit = result_drift_limit(rl);
  const bool stiffness = (st.flags & CALC_STIFFNESS) != 0 || st.siyo.answer[10] != 0;
  const int width = rl.page->fld.size() > 9 ? rl.page->fld[9].width : 0;
  for (int d = 0; d < 2; ++d) {
    int32_t b = 0;  // the line that carries the mean drift ratio, from 1
    for (size_t p = 0; p < rl.idx.size(); ++p) {
      kw_gou_rec g{};
      if (view_read(WF_KW_GOU, rl.idx[p], g) < 0) {
        rl.skip(WF_KW_GOU, rl.idx[p], "cannot be read");
        continue;
      }
      if (p == 0) b = g.print_pos;
      if (std::fabs(g.height[d]) < kListedHeight) continue;
      if (!rl.room()) return 0;
      const int32_t n = g.r[d];
      // Each storey's limit as the stiffness stage judged it (1/2000 for a concrete wall
      // storey, which shows no stiffness ratio); exactly at the limit meets it.
      const int32_t lim = result_storey_drift_limit(rl.idx[p], limit);
      const bool concrete = lim == kConcreteDriftLimit;
      rl.text(0, "%s", result_dir_text(d));
      rl.text(1, "%s", result_name(g.label).c_str());
      rl.real(2, g.qi[d]);
      rl.real(3, g.k[d]);
      rl.real(4, g.height[d] * 100.0f);
      rl.real(5, g.drift[d]);
      rl.text(6, "1/%ld", static_cast<long>(n));
      rl.text(7, " 1/%d", lim);
      rl.text(8, "%s", result_ok(n >= lim));
      if (stiffness) {
        if (static_cast<int32_t>(p) + 1 == b) rl.text(9, "%*ld", width, static_cast<long>(result_trunc(g.r_mean[d])));
        if (!concrete) {
          rl.fixed(10, g.mark != 0 ? "%5.3f*" : "%5.3f ", g.rs[d]);
          rl.text(11, "  0.6");
          // The stored float compared in double: 0.6 held as 0.6000000238 meets the rule.
          rl.text(12, "%s", result_ok(static_cast<double>(g.rs[d]) > kStiffnessLimit));
        }
      }
      rl.real(13, g.factor[d]);
      rl.next();
    }
  }
  return 0;
}

// ---- 133: eccentricity ratio ------------------------------------------------------------
int case_eccentricity(result_list& rl) {
  const drift_setup st = setup();
  if (!st.results) return 0;
  const auto keys = [](const kw_hen_rec& h) { return result_key{0, 0, h.storey}; };
  if (result_select<kw_hen_rec>(rl, WF_KW_HEN, ORDER_STOREY, keys) < 0) return -1;
  // The limit of the heading: 0.15 when the eccentricity must be checked, else 0.3.
  const bool strict = (st.flags & CALC_ECCENTRIC) != 0 || st.siyo.answer[14] == 0;
  result_patch(*rl.page, 4, 113, strict ? "< 0.15" : "< 0.3 ");
  const wkibo_rec& k = view().job.kibo;
  // The storeys above ground and the penthouses come first; the basement storeys are not
  // listed.
  const size_t listed = static_cast<size_t>(std::max(0, k.storeys + k.penthouses));
  const int32_t gou = wfc_rcnt(WF_KW_GOU);
  for (int d = 0; d < 2; ++d)
    for (size_t p = 0; p < rl.idx.size() && p < listed; ++p) {
      const int32_t r = rl.idx[p];
      kw_hen_rec h{};
      if (view_read(WF_KW_HEN, r, h) < 0) {
        rl.skip(WF_KW_HEN, r, "cannot be read");
        continue;
      }
      if (h.label[0] == 0) continue;
      // The storey's drift record, counted from the top.
      const int32_t q = k.storeys + k.basements - (r + 1);
      kw_gou_rec g{};
      if (q < 0 || q >= gou || view_read(WF_KW_GOU, q, g) < 0) {
        if (d == 0) rl.skip(WF_KW_HEN, r, "its storey has no drift record");
        continue;
      }
      if (std::fabs(g.height[d]) < kListedHeight) continue;
      if (!rl.room()) return 0;
      result_lead(rl, d, result_name(h.label));
      rl.real(3, h.g[d]);
      rl.real(4, h.rigid[d]);
      rl.real(5, h.e[d]);
      rl.real(6, h.sum_d[d]);
      rl.text(7, "%s", result_exp_text(h.kr[d], 0, 6).c_str());
      rl.real(8, h.radius[d]);
      rl.fixed(9, h.mark != 0 ? "%5.3f*" : "%5.3f ", h.re[d]);
      // Under 0.15 the engine's judgement holds; under 0.3 the ratio itself, 0.3 failing.
      const bool ng = strict ? h.ng[d] != 0 : static_cast<double>(h.re[d]) >= kEccentricityLimit;
      rl.text(10, "%s", result_ok(!ng));
      rl.real(11, h.factor[d]);
      rl.next();
    }
  return 0;
}

}  // namespace

void result_drift_bind() {
  result_case_bind(kCodeDrift, case_drift);
  result_case_bind(kCodeEccentricity, case_eccentricity);
}
