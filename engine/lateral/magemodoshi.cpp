#include "engine/lateral/magemodoshi.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/wallforce.h"
#include "engine/control/calc_io.h"
#include "engine/control/elms.h"
#include "common/memload/kj.h"

namespace {

constexpr int16_t kNoMemory = 24000;
constexpr int32_t kJoinTolerance = 5;    // mm between a pier and a beam end that meet
constexpr int32_t kAboveTolerance = 450; // mm between a pier and the pier above it

bool near_zero(double v) { return std::fabs(v) <= 0.00001; }

// A side beam of the pier and the end of it that meets the pier.
struct side_beam {
  bool found = false;
  kw_gdaw_rec design{};
  kw_fog_rec forces{};
  int pos = 0;               // position of the meeting end in the design record
};

void side_read(side_beam& s, const wt_elm_rec& b, int pos) {
  s.found = true;
  s.pos = pos;
  calc_read(WF_KW_GDAW, b.check_rec, 1, &s.design);
  calc_read(WF_KW_FOG, b.force_rec, 1, &s.forces);
}

// Return ratio of a beam end that fails in bending under a seismic column only; false when
// the end does not qualify.
bool return_ratio(const side_beam& s, double factor, double* out) {
  if (!s.found) return false;
  const uint8_t up = gdaw_bend_bit(s.pos, 0), down = gdaw_bend_bit(s.pos, 1);
  const uint8_t* col = s.design.bend_ng_col;
  const uint8_t both = up | down;
  if (!((col[1] | col[2]) & both) || (col[0] & both)) return false;
  // The record is packed: its members are read by name, never through a float pointer.
  const double ma2 = s.design.ma[s.pos][2], ma3 = s.design.ma[s.pos][3];
  const double ml = std::fabs(s.design.m_group[s.pos][0]);
  const double mk = s.design.m_group[s.pos][1];
  const bool top = !((col[1] | col[2]) & down) || ((col[1] | col[2]) & up);
  const double v = top ? std::fabs(ma2) - ml : std::fabs(ma3) + ml;
  *out = near_zero(mk) ? 0.0 : v / std::fabs(mk) * factor;
  return true;
}

// The ratios of the piers of one frame line into the element table.
void han_writeback(const wt_ctl_rec& row) {
  const int n = row.piers + row.others;
  if (n <= 0) return;
  auto* a = static_cast<wt_elm_rec*>(seam_alloc(sizeof(wt_elm_rec) * static_cast<size_t>(n)));
  if (!a) {
    err_regist(kNoMemory, -1, -1, -1);
    comp_logf("wte malloc error n(%d)\n", n);
    return;
  }
  if (calc_read(WF_WT_ELM, row.first, n, a) == n)
    for (int p = 0; p < n; ++p) {
      double ratio = 0;
      if (a[p].kind != WT_PIER || han_from_beams(a, n, p, &ratio) != 0) continue;
      if (a[p].joints <= 0) continue;
      std::vector<wtjt_rec> jt(static_cast<size_t>(a[p].joints));
      if (calc_read(WF_WTJT, a[p].joint_first, a[p].joints, jt.data()) != a[p].joints) continue;
      for (const wtjt_rec& j : jt) {
        elm_rec* el = ELMS(j.x, j.y, j.level);
        if (el && j.sub >= 0 && j.sub < ELM_MEMBERS)
          el->atm[j.sub].ov_f68 = static_cast<float>(ratio);
      }
    }
  mem_free(a);
}

}  // namespace

int han_from_beams(const wt_elm_rec* a, int n, int p, double* ratio) {
  const wt_elm_rec& P = a[p];
  kw_fow_rec fp{}, fa{};
  calc_read(WF_KW_FOW, P.force_rec, 1, &fp);
  ghan_rec gh{};
  calc_read(WF_GHAN, 0, 1, &gh);
  const int32_t at = P.cl_start[0];
  side_beam start, end;
  bool above = false;
  for (int i = 0; i < n; ++i) {
    const wt_elm_rec& b = a[i];
    if (i == p) continue;
    if (b.level == P.level && b.kind == WT_BEAM) {
      if (!start.found && b.index == P.index - 1 &&
          std::abs(at - (b.cl_end[0] + b.end_right)) <= kJoinTolerance)
        side_read(start, b, 2);
      else if (!end.found && b.index == P.index + 1 &&
               std::abs(at + b.end_left - b.cl_start[0]) <= kJoinTolerance)
        side_read(end, b, 0);
    } else if (b.level == P.level + 1 && b.kind == WT_PIER &&
               std::abs(at - b.cl_end[0]) < kAboveTolerance) {
      calc_read(WF_KW_FOW, b.force_rec, 1, &fa);
      above = true;
    }
  }
  if (!start.found && !end.found) return -1;
  double rs = 0, re = 0;
  const bool qs = return_ratio(start, gh.return_factor, &rs);
  const bool qe = return_ratio(end, gh.return_factor, &re);
  if (!qs && !qe) return -1;
  const double r = qs && qe ? std::fmin(rs, re) : (qs ? rs : re);
  double s = static_cast<double>(fp.M_btm[FC_HORIZONTAL]) + fp.M_top[FC_HORIZONTAL];
  if (start.found) s += r * std::fabs(start.forces.MR[FC_HORIZONTAL]);
  if (end.found) s += r * std::fabs(end.forces.ML[FC_HORIZONTAL]);
  if (above) s += fa.M_btm[FC_HORIZONTAL];
  const double h = (P.h_left + P.h_right) / 2.0 / 1000.0;
  const double shear = fp.Q_top[FC_HORIZONTAL];
  if (near_zero(shear) || near_zero(h)) return -1;
  *ratio = -(s / shear) / h;
  return 0;
}

int magemodoshi() {
  const int32_t rows = wfc_rcnt(WF_WT_CTL);
  auto* c = rows > 0 ? static_cast<wt_ctl_rec*>(seam_alloc(sizeof(wt_ctl_rec) * static_cast<size_t>(rows)))
                     : nullptr;
  if (rows > 0 && !c) {
    err_regist(kNoMemory, -1, -1, -1);
    comp_log("WCT malloc error\n");
    return -1;
  }
  if (rows > 0 && calc_read(WF_WT_CTL, 0, rows, c) == rows)
    for (int32_t r = 0; r < rows; ++r) han_writeback(c[r]);
  mem_free(c);
  return 0;
}
