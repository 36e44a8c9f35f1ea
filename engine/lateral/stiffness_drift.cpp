// First step of the stiffness stage: storey stiffness, storey drift under the seismic and the
// wind storey shears, the reciprocal drift angles with their limits, the stiffness ratio and
// its factor Fs of every above-ground storey (KW_GOU, the wind drift into KW_WIND), and the
// counts of the failing storeys (warnings 24, 25, 35, 36 and the wind-drift pair).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/progress/warn.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/lateral.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/wallframe.h"
#include "engine/control/tables.h"
#include "engine/lateral/lat_util.h"
#include "engine/lateral/stiffness.h"
#include "engine/lateral/storey_index.h"

namespace {

// Builds one result row per above-ground storey, from the top down. The storeys are picked from
// the lattice levels, the rows then gather wall areas, shears, heights and wind forces, and one
// loop turns these into stiffness and drift. The stiffness ratio needs a second loop because it
// divides by a mean over the storeys. Index q counts above-ground storeys, while p + q addresses
// tables whose first p rows belong to the penthouse. Results are written and the warnings set only
// after the stored floats prove finite.
constexpr int kStage = 4;
constexpr double kLowStorey = 0.5;  // m: lower two-by-four storeys neither fail nor enter r̄
enum { W_DRIFT_X = 24, W_DRIFT_Y = 25, W_RS_X = 35, W_RS_Y = 36 };

// Error code of an array of the step that cannot be had.
constexpr int kNoMem = 15000;

// Working values of one storey, index 0 for X and 1 for Y. They stay in double precision; the
// records receive copies narrowed to float.
struct drift_row {
  int zid = 0;
  int low = -1;          // lowest floor level of the storey
  bool rc = false;       // wall-type concrete
  // Holds the bare area after KW_2IAW is read and becomes area times Gc only in the KI_WL loop, so
  // the drift loop has to come after both.
  double wg[2] = {0, 0}; // wall area times Gc
  double k[2] = {0, 0};
  double h[2] = {0, 0};
  double q[2] = {0, 0};
  double w[2] = {0, 0};  // wind storey shear
  double r_exact[2] = {0, 0};
};

// Sum of the lateral stiffnesses / 100 of the wall piers on lattice level z, per direction.
void timber_stiffness(int z, double k[2]) {
  const int32_t ctl = std::max(wfc_rcnt(WF_WT_CTL), 0);
  const int32_t elms = std::max(wfc_rcnt(WF_WT_ELM), 0);
  for (int32_t i = 0; i < ctl; ++i) {
    wt_ctl_rec c{};
    if (calc_read(WF_WT_CTL, i, 1, &c) != 1) break;
    const int32_t n = static_cast<int32_t>(c.piers) + c.others;
    for (int32_t e = 0; e < n; ++e) {
      const int32_t rec = c.first + e;
      // Leaves only this control record's range; the outer loop goes on with the next one.
      if (rec < 0 || rec >= elms) break;
      wt_elm_rec m{};
      if (calc_read(WF_WT_ELM, rec, 1, &m) != 1) break;
      // A stiffness that is not finite is skipped, as one such pier would spoil the whole storey
      // sum.
      if (m.kind != WT_PIER || static_cast<int8_t>(m.level) != z || !std::isfinite(m.stiffness)) continue;
      k[m.dir == 0 ? 0 : 1] += m.stiffness / 100.0;
    }
  }
}

}  // namespace

// Shear modulus of MCONC record `number` (1-based), kN/cm2; 0 when the number names no record.
double concrete_shear_modulus(int number) {
  if (number <= 0 || number > wfc_rcnt(WF_MCONC)) return 0.0;
  mconc_rec m{};
  if (calc_read(WF_MCONC, number - 1, 1, &m) != 1 || !std::isfinite(m.g)) return 0.0;
  return m.g;
}

int drift_rs_calc() {
  const calc_tables_state& tb = calc_tables();
  const int levels = model_grid(g_model).nz;
  // Levels of the lattice are used directly as indices into tb.stor below, so a shorter table has
  // to stop the step here.
  if (!tb.stor || tb.storeys < levels) return lateral_fail(kStage, "KW_STOR: fewer levels than the lattice");
  const int p = g_model.rcnt.penthouse;

  // Storeys from the top: each above-ground level with a new storey number.
  std::vector<int> tops;
  {
    // Start value meant to match no storey number. Levels numbered 1, 1, 2, 3, 3 from the bottom,
    // all of kind 1, give tops 4, 2, 1.
    int prev = -1000000;
    for (int z = levels - 1; z >= 0; --z) {
      if (tb.stor[z].kind != 1 || tb.stor[z].group == prev) continue;
      prev = tb.stor[z].group;
      tops.push_back(z);
    }
  }
  const auto n = static_cast<int32_t>(tops.size());
  if (n == 0) return -1;
  seam_table<kw_gou_rec> gou;
  seam_table<drift_row> rows;
  if (!gou.take(static_cast<size_t>(n), "kk iimalloc rororo\n", kNoMem) ||
      !rows.take(static_cast<size_t>(n), "kk iimalloc rororo\n", kNoMem))
    return -1;
  for (int32_t q = 0; q < n; ++q) {
    const kw_stor_rec& s = tb.stor[tops[static_cast<size_t>(q)]];
    kw_gou_rec& g = gou[static_cast<size_t>(q)];
    drift_row& r = rows[static_cast<size_t>(q)];
    // Sets low back to -1, which the level search below relies on to start and to stop at its
    // first match.
    r = drift_row{};
    std::memcpy(g.label, s.name2, strnlen(s.name2, sizeof s.name2));
    r.zid = s.group;
    g.storey = static_cast<int16_t>(s.group);
    for (int z = 0; z < levels && r.low < 0; ++z)
      if (tb.stor[z].group == r.zid) r.low = z;
    wkai_rec kai{};
    calc_read(WF_WKAI, wkai_row_of(p, q), 1, &kai);
    r.rc = kai.kind == 1;
  }

  // Wall areas, storey shears, heights and concrete.
  const int32_t iaw_n = std::max(wfc_rcnt(WF_KW_2IAW), 0);
  if (iaw_n == 0) return lateral_fail(kStage, "KW_2IAW: no records");
  {
    seam_table<kw_2iaw_rec> iaw;
    if (!iaw.take(static_cast<size_t>(iaw_n), "iaw iimallpc roror\n", kNoMem)) return -1;
    calc_read(WF_KW_2IAW, 0, iaw_n, iaw.data());
    for (drift_row& r : rows)
      for (const kw_2iaw_rec& a : iaw)
        if (a.storey == r.zid) {
          r.wg[0] = a.quantity[0], r.wg[1] = a.quantity[1];
          break;
        }
  }
  {
    const int32_t jn = std::max(wfc_rcnt(WF_KW_JIS), 0);
    seam_table<kw_jis_rec> jis;
    if (!jis.take(static_cast<size_t>(jn), "js iimalloc eorr\n", kNoMem)) return -1;
    if (jn > 0) calc_read(WF_KW_JIS, 0, jn, jis.data());
    // Records come in pairs, X then Y, and only the X record's storey is compared. An unpaired
    // last record is ignored, and a storey without a match keeps zero shear.
    for (drift_row& r : rows)
      for (int32_t i = 0; i + 1 < jn; i += 2)
        if (jis[static_cast<size_t>(i)].storey == r.zid) {
          r.q[0] = jis[static_cast<size_t>(i)].qi, r.q[1] = jis[static_cast<size_t>(i + 1)].qi;
          break;
        }
  }
  const int32_t wl_n = std::max(wfc_rcnt(WF_KI_WL), 0);
  if (wl_n == 0) return lateral_fail(kStage, "KI_WL: no records");
  {
    seam_table<ki_wl_rec> wl;
    if (!wl.take(static_cast<size_t>(wl_n), "wl iimalloc erro\n", kNoMem)) return -1;
    calc_read(WF_KI_WL, 0, wl_n, wl.data());
    for (int32_t q = 0; q < n; ++q) {
      drift_row& r = rows[static_cast<size_t>(q)];
      if (r.low >= 0) r.h[0] = tb.stor[r.low].h_drop1, r.h[1] = tb.stor[r.low].h_drop2;
      const int32_t row = p + q;
      // A storey past the end of KI_WL gets Gc 0, which makes its concrete wall stiffness 0.
      const double gc = row < wl_n ? concrete_shear_modulus(wl[static_cast<size_t>(row)].wall_conc) : 0.0;
      r.wg[0] *= gc, r.wg[1] *= gc;
    }
  }

  // Wind storey shears: the storey's wind force and those of every storey above it.
  const int32_t wind_n = std::min(std::max(wfc_rcnt(WF_KW_WIND), 0), p + n);
  seam_table<kw_wind_rec> wind;
  // Sized for every storey, not for the records read, because row p + q is written below even when
  // KW_WIND is shorter.
  if (!wind.take(static_cast<size_t>(p + n), "kw_wind iimalloc error\n", kNoMem)) return -1;
  if (wind_n > 0) calc_read(WF_KW_WIND, 0, wind_n, wind.data());
  for (int32_t q = 0; q < n; ++q) {
    drift_row& r = rows[static_cast<size_t>(q)];
    // Penthouse rows count as well: with p 1 and q 1, forces 5, 10 and 12 in rows 0 to 2 add up to
    // 27.
    for (int32_t i = 0; i <= p + q && i < wind_n; ++i)
      for (int d = 0; d < 2; ++d) r.w[d] += wind[static_cast<size_t>(i)].force[d];
    kw_wind_rec& w = wind[static_cast<size_t>(p + q)];
    // Clears only the result fields; the forces have to survive because the whole record is
    // written back.
    for (int d = 0; d < 2; ++d) w.drift_ng[d] = 0, w.drift[d] = 0, w.r[d] = 0;
  }

  const wkhan2_rec han = lateral_wkhan2();
  const int32_t limit = wkhan2_drift_limit(han);
  int16_t drift_ng[2] = {0, 0}, wind_ng[2] = {0, 0}, rs_ng[2] = {0, 0};
  double sum[2] = {0, 0};
  int cnt[2] = {0, 0};

  for (int32_t q = 0; q < n; ++q) {
    drift_row& r = rows[static_cast<size_t>(q)];
    kw_gou_rec& g = gou[static_cast<size_t>(q)];
    kw_wind_rec& w = wind[static_cast<size_t>(p + q)];
    // Lattice levels count from the bottom and q from the top: 5 levels, p 1 and q 0 give level 3.
    if (!r.rc) timber_stiffness(levels - 1 - (p + q), r.k);
    for (int d = 0; d < 2; ++d) {
      double delta = 0, dw = 0;
      if (r.rc) {
        const double wall = r.wg[d] / 1.5;
        // A direction without wall keeps drift 0, so its reciprocal angle is 0 and falls below any
        // positive limit.
        if (r.wg[d] != 0.0) {
          delta = r.q[d] * 100.0 * r.h[d] / wall;
          dw = r.w[d] * 100.0 * r.h[d] / wall;
        }
        // Gc is already contained in wg, hence the modulus of 1.
        r.k[d] = rc_storey_stiffness(r.wg[d], 1.0, r.h[d]);
      } else {
        delta = storey_drift(r.q[d], r.k[d]);
        dw = storey_drift(r.w[d], r.k[d]);
      }
      double rw_exact = 0;
      const int32_t rr = reciprocal_drift(r.h[d], delta, &r.r_exact[d]);
      const int32_t rw = delta != 0.0 ? reciprocal_drift(r.h[d], dw, &rw_exact) : 0;
      if (r.rc) {
        if (rr < kConcreteDriftLimit) ++drift_ng[d];
        if (rw < kConcreteDriftLimit) ++wind_ng[d], w.drift_ng[d] = 1;
        // Concrete storeys are always checked against their limit but enter the mean only when
        // this switch is set.
        if (han.wrc_drift != 0) sum[d] += r.r_exact[d], ++cnt[d];
      } else if (std::fabs(r.h[d]) >= kLowStorey) {
        sum[d] += r.r_exact[d], ++cnt[d];
        // The truncated value is compared, so 199.9 counts as 199 and fails a limit of 200.
        if (rr < limit) ++drift_ng[d];
        if (rw < limit) ++wind_ng[d], w.drift_ng[d] = 1;
      }
      g.qi[d] = static_cast<float>(r.q[d]);
      g.height[d] = static_cast<float>(r.h[d]);
      g.k[d] = static_cast<float>(r.k[d]);
      g.drift[d] = static_cast<float>(delta);
      g.r[d] = rr;
      w.drift[d] = static_cast<float>(dw);
      w.r[d] = rw;
    }
  }

  double mean[2];
  for (int d = 0; d < 2; ++d) mean[d] = cnt[d] ? sum[d] / cnt[d] : 0.0;
  for (int32_t q = 0; q < n; ++q) {
    drift_row& r = rows[static_cast<size_t>(q)];
    kw_gou_rec& g = gou[static_cast<size_t>(q)];
    // Kept in the first row only; as q runs downwards, the lowest non-concrete storey with X
    // stiffness is the one that remains.
    if (!r.rc && g.k[0] != 0.0f) gou[0].print_pos = static_cast<uint8_t>(q);
    ki_gh_rec gh{};
    calc_read(WF_KI_GH, p + q, 1, &gh);
    g.mark = 0;
    for (int d = 0; d < 2; ++d) {
      g.r_mean[d] = static_cast<float>(mean[d]);
      // Divides the truncated reciprocal by the mean of the exact ones: 200.4 and 599.6 average
      // 400, so the first storey gets 200 / 400 = 0.5 and Fs 1.167.
      double rs = mean[d] != 0.0 ? g.r[d] / mean[d] : 0.0;
      // A given ratio replaces the computed one before Fs and the failure test, separately for X
      // and Y; mark is set if either was taken.
      if (gh.rs_given != 0 && std::isfinite(gh.rs[d])) rs = gh.rs[d], g.mark = 1;
      g.rs[d] = static_cast<float>(rs);
      g.factor[d] = static_cast<float>(stiffness_ratio_factor(rs));
      // Concrete and very low storeys are not counted as failures, though their Fs still rises
      // above 1 when rs is below 0.6.
      g.ng[d] = (rs < 0.6 && !r.rc && std::fabs(r.h[d]) >= kLowStorey) ? 1 : 0;
      rs_ng[d] = static_cast<int16_t>(rs_ng[d] + g.ng[d]);
    }
  }

  bool finite = true;
  for (int32_t q = 0; q < n; ++q) {
    const kw_gou_rec& g = gou[static_cast<size_t>(q)];
    const drift_row& r = rows[static_cast<size_t>(q)];
    comp_logf("NAME[%.10s]ZID(%d)HW(%f)\n", g.label, g.storey, r.h[0]);
    comp_logf("qw(%.3f,%.3f)di(%f,%f)k(%.3f,%.3f)\n", r.q[0], r.q[1], static_cast<double>(g.drift[0]),
              static_cast<double>(g.drift[1]), r.k[0], r.k[1]);
    comp_logf("r(%ld,%ld)rs(%f,%f)r_i(%.3f,%.3f)\n", static_cast<long>(g.r[0]), static_cast<long>(g.r[1]),
              static_cast<double>(g.rs[0]), static_cast<double>(g.rs[1]), mean[0], mean[1]);
    comp_logf("wg(%f,%f)\n", r.wg[0], r.wg[1]);
    // The offsets pick out the float fields and step over the integer r between them. After a
    // first bad value the checks stop, but logging continues for the remaining storeys.
    finite = finite && floats_finite(g, offsetof(kw_gou_rec, qi), offsetof(kw_gou_rec, r)) &&
             floats_finite(g, offsetof(kw_gou_rec, r_mean), sizeof g) &&
             floats_finite(wind[static_cast<size_t>(p + q)], offsetof(kw_wind_rec, drift),
                           offsetof(kw_wind_rec, r));
  }
  if (!finite) return lateral_fail(kStage, "KW_GOU: a result is not a number");
  wfc_clear(WF_KW_GOU);
  if (calc_write(WF_KW_GOU, 0, n, gou.data()) != 0) return lateral_fail(kStage, "KW_GOU Write Error");
  // Rewrites only above-ground rows that were read from the file, so penthouse rows stay untouched
  // and the file does not grow.
  if (wind_n > p && calc_write(WF_KW_WIND, p, wind_n - p, wind.data() + p) != 0)
    return lateral_fail(kStage, "KW_WIND Write Error");
  // Set last, so a failed write returns before these counts are reported.
  warn_pair_set(0, wind_ng);
  if (drift_ng[0]) warn_set(W_DRIFT_X, drift_ng[0]);
  if (drift_ng[1]) warn_set(W_DRIFT_Y, drift_ng[1]);
  if (rs_ng[0]) warn_set(W_RS_X, rs_ng[0]);
  if (rs_ng[1]) warn_set(W_RS_Y, rs_ng[1]);
  return 0;
}
