// Capacity records of the concrete beams of a frame line: the ultimate moments of the end
// sections from their tension bars, the shear at flexural yielding of both ends (an end on a
// narrow pier is taken as pinned), the node moments over the rigid zones and the mean
// ultimate shear strength of each end.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/model/model.h"
#include "common/recfile/records/beam_rc.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/storey.h"
#include "engine/design/rc_bars.h"
#include "engine/column/hoyu.h"
#include "engine/control/elms.h"
#include "engine/control/calc_io.h"

namespace {

// Area of both layers of a bar group [count, size, count, size] (cm2).
double group_area(const int16_t* g) { return bar_area_n(g[0], g[1]) + bar_area_n(g[2], g[3]); }

}  // namespace

// Returns bit 1 when a narrow pier of the beam's level meets the left end and bit 2 for the right
// end, so 3 means both and ends the search. Only x is compared, after the rigid zone is added to
// the beam end. With a start at 1000, end_left 200 and a pier end at 803, l is 800 - 803 = -3,
// which sets bit 1.
int beam_end_pin_check(const wt_elm_rec* a, int i, int n) {
  const wt_elm_rec& b = a[i];
  // The cosine carries the sign of the beam's x direction, so a beam drawn from right to left is
  // also extended outward by its rigid zones.
  const double th = std::atan2(b.cl_end[1] - b.cl_start[1], b.cl_end[0] - b.cl_start[0]);
  int f = 0;
  for (int j = 0; j < n && f != 3; ++j) {
    const wt_elm_rec& p = a[j];
    if (p.kind != WT_NARROW_PIER || p.level != b.level) continue;
    const auto l = static_cast<int>(b.cl_start[0] - std::cos(th) * b.end_left - p.cl_end[0]);
    const auto r = static_cast<int>(p.cl_end[0] - (b.cl_end[0] + std::cos(th) * b.end_right));
    if (std::abs(l) < 5) f |= 1;
    if (std::abs(r) < 5) f |= 2;
  }
  return f;
}

// Ultimate shear strength of end e under loading k. It reads q, ql and muf from the record, so
// beam_ultimate_calc calls it only after both shears are stored.
double beam_qsu(int k, int e, const kw_gdaw_rec& g, const ckw_pcg_rec& r) {
  const int p = e == 0 ? 0 : 2;
  const double swy = hoyu_record<mtetsu_rec>(WF_MTETSU, g.head.stirrup_mat).wft_short;
  // bw and pitch are in mm, which makes den cm2 and pw a plain ratio, while r.pw in the record is
  // a percentage: 1.4 cm2 at 200 mm in a 200 mm width gives 0.0035 here and 0.35 there.
  const double den = r.bw[p] * r.pitch[p] / 100.0;
  const double pw = den != 0 ? bar_area_n(r.legs[p], r.ssize) / den : 0.0;
  // Tension bars: the bottom bars at the end the loading lifts (k = e), else the top bars.
  const double at = group_area(g.bars[p][k == e ? 1 : 0]);
  const double bd = r.bw[p] * r.de[p] / 100.0;
  const double pt = bd != 0 ? at / bd * 100.0 : 0.0;
  // Loading 1 turns the flexural shear round before ql is added, so a given ql adds to it under
  // one loading and offsets it under the other.
  const double q = k == 1 ? -r.q[k] : r.q[k];
  const double den_r = std::fabs(q + r.ql[e]) * r.de[p] / 1000.0;
  // Ratio M/(Q d) with the depth in metres: a moment of 100 with a shear of 100 and a depth of 500
  // mm gives 2.0. Without shear it is undefined and 3.0 is used.
  const double ratio = den_r != 0 ? r.muf[k][e] / den_r : 3.0;
  return ultimate_shear(pt, r.fc, ratio, pw, swy, 0.0, g.b[p], g.j[p]);
}

// Fills the record in dependency order: section data, then muf, then q from muf, then mus and qu
// from both. The record must come in zeroed, since slab is set only when an entry is found.
void beam_ultimate_calc(ckw_pcg_rec& r, const kw_gdaw_rec& g, const wt_elm_rec* a, int i,
                        int n) {
  const wt_elm_rec& el = a[i];
  std::memcpy(r.name, g.head.label, sizeof r.name);
  r.kai = g.head.level;
  r.tri = el.line;
  r.iti = g.head.number;
  r.hoko = el.dir;
  r.fc = static_cast<int32_t>(hoyu_record<mconc_rec>(WF_MCONC, g.head.conc).fc);
  r.sy = hoyu_record<mtetsu_rec>(WF_MTETSU, g.head.main_mat).ft_short;
  r.mek_l[0] = static_cast<int16_t>(el.end_left);
  r.mek_l[1] = static_cast<int16_t>(el.end_right);
  for (int p = 0; p < 3; ++p) {
    for (int row = 0; row < 2; ++row) {
      r.bars[p][row][0] = static_cast<uint8_t>(g.bars[p][row][0]);
      r.bars[p][row][1] = static_cast<uint8_t>(g.bars[p][row][2]);
    }
    r.bw[p] = static_cast<int16_t>(g.b[p] * 10);
    r.dd[p] = static_cast<int16_t>(g.D[p] * 10);
    r.de[p] = static_cast<int16_t>(g.d[p] * 10);
    r.legs[p] = static_cast<uint8_t>(g.stirrups[p][0]);
    r.pitch[p] = g.stirrups[p][2];
  }
  r.span = static_cast<int16_t>(el.length);
  r.csize[0] = static_cast<uint8_t>(g.bars[1][0][1]);
  r.csize[1] = static_cast<uint8_t>(g.bars[1][0][3]);
  r.ssize = static_cast<uint8_t>(g.stirrups[1][1]);
  r.pw = r.pitch[1] != 0 && r.bw[1] != 0
             ? static_cast<float>(1000.0 / r.pitch[1] * bar_area_n(r.legs[1], r.ssize) /
                                  (r.bw[1] / 10.0))
             : 0.0f;
  r.ql[0] = g.q_group[0][0];
  r.ql[1] = g.q_group[2][0];
  // Slab bars counted with the top bars: the first joint whose grid edge carries a slab entry.
  for (int j = 0; j < std::min<int>(el.joints, WT_JOINTS); ++j) {
    const wtjt_rec t = hoyu_record<wtjt_rec>(WF_WTJT, el.joint_first + j);
    const wseg_rec* seg = model_edge(g_model, t.x, t.y, t.level);
    const int32_t slot = seg ? seg->slot[WS_SLKL] : 0;
    if (slot <= 0) continue;
    // Slots are one-based, with 0 for no slab entry, hence the step back by one.
    const slkl_rec k = hoyu_record<slkl_rec>(WF_SLKL, slot - 1);
    r.slab = static_cast<float>(k.area != 0 ? k.area : bar_area_n(k.bar_count, k.bar_size));
    break;
  }
  ghan_rec gh{};
  calc_read(WF_GHAN, 0, 1, &gh);
  // Left end: top bars resist loading from the right, bottom bars from the left; the right
  // end the other way round.
  for (int e = 0; e < 2; ++e)
    for (int row = 0; row < 2; ++row) {
      double at = group_area(g.bars[2 * e][row]);
      if (row == 0) at += r.slab;
      const int k = (e == 0) == (row == 0) ? 1 : 0;
      // Area in cm2, stress in N/cm2 and depth in cm come out in kNm: 5 cm2 at 30000 with a
      // bar_factor of 1.1 and d 50 give 74.25.
      r.muf[k][e] = static_cast<float>(at / 10000.0 * r.sy * gh.bar_factor * 10.0 * 0.9 *
                                       g.d[2 * e] / 100.0);
    }
  const int pin = beam_end_pin_check(a, i, n);
  const double span = r.span / 1000.0;
  for (int k = 0; k < 2; ++k) {
    // A pinned end drops out of the shear only; its muf is kept and still feeds mus. With muf 60
    // and 40 over 2 m, q is 50, or 20 when the left end is pinned.
    const double m = ((pin & 1) ? 0.0 : r.muf[k][0]) + ((pin & 2) ? 0.0 : r.muf[k][1]);
    r.q[k] = span != 0 ? static_cast<float>(m / span) : 0.0f;
    for (int e = 0; e < 2; ++e)
      r.mus[k][e] = static_cast<float>((e == 0 ? el.end_left : el.end_right) / 1000.0 * r.q[k] +
                                       r.muf[k][e]);
  }
  for (int k = 0; k < 2; ++k)
    for (int e = 0; e < 2; ++e) {
      r.qu[k][e] = static_cast<float>(beam_qsu(k, e, g, r));
      // This first verdict uses the plain flexural shear; hcap_line_calc later overwrites it with
      // the amplified one.
      r.han[k][e] = r.q[k] <= r.qu[k][e] ? 0 : 1;
    }
}

// Compares the bond stress a bar layer needs, tau, with what it can develop, k * fb, and keeps the
// terms in the record. True as soon as one checked layer falls short.
bool bond_check(ckw_pcg_rec& r, const kw_gdaw_rec& g, const wt_elm_rec& e) {
  const double fcn = r.fc / 100.0;
  const mlgir_rec m = hoyu_record<mlgir_rec>(WF_MLGIR, g.mlgir - 1);
  const double sy = hoyu_record<mtetsu_rec>(WF_MTETSU, m.bar_grade - 1).ft_short;
  const double lmax = g.row_clear;
  // Cover to the bar centre: the member's own value where one of its joints' members has one,
  // else that of the beam's floor level and direction.
  const wtjt_rec jt = hoyu_record<wtjt_rec>(WF_WTJT, e.joint_first);
  double dt = 0;
  bool own = false;
  for (int j = 0; j < std::min<int>(e.joints, WT_JOINTS) && !own; ++j) {
    const wtjt_rec t = hoyu_record<wtjt_rec>(WF_WTJT, e.joint_first + j);
    const elm_rec* el = ELMS(t.x, t.y, t.level);
    if (!el || t.sub < 0 || t.sub >= std::min<int>(el->N, ELM_MEMBERS)) continue;
    const float v = el->atm[t.sub].ov_f104;
    if (std::fabs(v) > 0.001f) dt = v, own = true;
  }
  if (!own)
    dt = hoyu_record<so_gp_rec>(WF_SO_GP, wfc_rcnt(WF_SO_GP) - jt.level - 1).dt[g.head.dir != 0 ? 1 : 0];
  const double ast = bar_area_n(m.stp_legs, m.stp_size);
  bool ng = false;
  for (int p = 0; p < 3; ++p) {
    const double ld = g.ld[p];
    const uint8_t flag = g.crack[p];
    for (int layer = 0; layer < 2; ++layer)
      for (int row = 0; row < 2; ++row) {
        if (layer == 1 && g.second_row[p][row] == 0) break;
        const int16_t count = g.bars[p][row][2 * layer];
        const int16_t db = g.bars[p][row][2 * layer + 1];
        if (count <= 0 || db <= 0) continue;
        // For an fcn of 24 the base value is 1.5; a top bar in concrete of kind 1 gets 1.2, and
        // 0.72 in the second layer.
        double fb = fcn / 40.0 + 0.9;
        if (row == 0) fb *= 0.8;
        if (g.conc_kind != 1) fb *= 0.8;
        if (layer == 1) fb *= 0.6;
        double cb = 3.0 * (dt * 10.0 - (bar_outer_dia(m.bar_size) / 2.0 + bar_outer_dia(m.stp_size)));
        if (g.second_row[p][row] != 0 && cb > lmax) cb = lmax;
        if (5.0 * db < cb) cb = 5.0 * db;
        const double sn = static_cast<double>(m.stp_pitch) * count;
        const double w = std::min(sn != 0 ? 80.0 * ast * 100.0 / sn : 0.0, 2.5 * db);
        // With db 16, cb 48 and w 20 this is 68 / 16 * 0.3 + 0.4 = 1.675, below the cap of 2.5.
        const double k = std::min((cb + w) / db * 0.3 + 0.4, 2.5);
        const float* l0s = row == 0 ? (layer == 0 ? g.d_top1 : g.d_top2)
                                    : (layer == 0 ? g.d_bot1 : g.d_bot2);
        const double l0 = flag != 0 ? l0s[p] : 0.0;
        const double den = (ld - l0) * 4.0 * 10.0;
        // The yield force of the bar spread over its surface, lengths turned from cm to mm: 300
        // N/mm2, db 16 and ld - l0 of 60 cm give 300 * 16 / 2400 = 2.0.
        const double tau = den != 0 ? sy / 100.0 * db / den : 0.0;
        r.bld[p][row][layer] = static_cast<float>(ld);
        r.bl0[p][row][layer] = static_cast<float>(l0);
        r.bc[p][row][layer] = static_cast<float>(cb);
        r.bwt[p][row][layer] = static_cast<float>(w);
        r.bk[p][row][layer] = static_cast<float>(k);
        r.bfb[p][row][layer] = static_cast<float>(fb);
        r.bsy[p][row][layer] = static_cast<float>(sy);
        r.btau[p][row][layer] = static_cast<float>(tau);
        r.bng[p][row][layer] = k * fb < tau ? 1 : 0;
        ng = ng || r.bng[p][row][layer] != 0;
      }
    r.bflag[p] = flag;
  }
  return ng;
}
