// Section design of the box groups by allowable stresses (1 m strips): required bars and
// spacing for the end and centre moments, limited by bond under the shear, suggested count and
// pitch, the check of the given bars, the deflection limit, the bars across the slabs; then the
// simplified slab calculation of every slab span as a slab fixed on four edges.
#include <cmath>
#include <cstdint>

#include "common/numerics/frame/frame_common.h"
#include "common/numerics/frame/frame_work.h"
#include "common/numerics/rebar.h"
#include "common/recfile/recfile.h"
#include "engine/control/calc_io.h"
#include "engine/special/box.h"
#include "platform/plat_text.h"

namespace {

// Works on the groups already condensed into the shared output buffer, taking bar data and cover
// from the input buffer and thickness from the frame's material rows. BOX_dan loads the masters,
// then runs design_group over the groups, across_group over the slab groups and finally
// box_slab_calc. The passes share section_of, stresses_of, limit and quot, so lengths stay in m
// and forces in kN until the results are stored, many of them in cm or cm2. A later pass
// overwrites some totals of an earlier one, so the order of the passes decides what the record
// finally holds.
constexpr double kTinyMoment = 1e-10;

bool is_wall(int kind) { return kind >= 1 && kind <= 3; }

// Section and bars of member kind k.
struct section {
  double b = 0, D = 0, dt = 0, d = 0, j = 0;
  int d1 = 0, d2 = 0;
  double a1 = 0;    // m2 per bar
  double phi = 0;   // cm per bar
  double smax = 0;  // m, 0 no limit
};

// Takes the strip width from the row's h and the thickness from its b, both in cm. It also writes
// to the input buffer, because a first bar size under 10 is replaced there too.
section section_of(int k) {
  box_state& st = box();
  box_inp_rec& in = st.inp;
  const frame_ml_row& ml = frame_rows<frame_ml_row>(FT_ML)[k];
  section s;
  s.b = ml.h / 100;
  s.D = ml.b / 100;
  s.dt = in.cover / 1000.0;
  s.d = s.D - s.dt;
  s.j = 7 * s.d / 8;
  if (in.bar_d1[k - 1] < 10) in.bar_d1[k - 1] = 10;
  s.d1 = in.bar_d1[k - 1];
  s.d2 = in.bar_d2[k - 1];
  // With two sizes the bars count as alternating, so one bar has the mean area; the division by
  // 10000 turns cm2 into m2.
  s.a1 = (s.d2 != 0 ? (rebar_area(1, s.d1) + rebar_area(1, s.d2)) / 2 : rebar_area(1, s.d1)) /
         10000;
  const double p1 = rebar_perim(1, s.d1), p2 = rebar_perim(1, s.d2);
  s.phi = p2 != 0 ? (p1 + p2) / 2 : p1;
  s.smax = in.bar_spacing_max[k - 1] / 1000.0;
  return s;
}

// Perimeter of n bars (cm), the mean of the two sizes when the second has one.
double perim_n(int n, const section& s) {
  const double p1 = rebar_perim(n, s.d1), p2 = rebar_perim(n, s.d2);
  return p2 != 0 ? (p1 + p2) / 2 : p1;
}

// a / b, or 0 when b is 0 (zero masters or sections give zero values, never NaN).
double quot(double a, double b) { return b != 0 ? a / b : 0.0; }

// A spacing of 0 means none was required and passes through unchanged; smax 0 switches the cap
// off.
double limit(double x, double smax) { return smax > 0 && x > smax ? smax : x; }

// A saturating int16 of a truncated count or pitch (never from NaN or out of range).
int16_t to_i16(double v) {
  // The negated comparison is also true for NaN, which then returns 0. Casting NaN or an
  // out-of-range double to int16_t would be undefined behaviour, so both ends are caught before
  // the cast.
  if (!(v > -32768.0)) return v != v ? 0 : -32768;
  if (v > 32767.0) return 32767;
  return static_cast<int16_t>(v);
}

struct stresses {
  double ft = 0, fa = 0, f3 = 0;  // kN/m2
};
// Set 2 selects the short-term stresses and any other value the long-term ones. The factor 10
// brings the master values to kN/m2.
stresses stresses_of(int set) {
  const box_state& st = box();
  stresses s;
  s.ft = (set == 2 ? st.steel.ft_short : st.steel.ft_long) * 10.0;
  s.fa = (set == 2 ? st.conc.fa_short_other : st.conc.fa_long_other) * 10.0;
  s.f3 = (set == 2 ? st.conc.fs_short : st.conc.fs_long) * 10.0;
  return s;
}

// Master numbers count from 1 and records from 0. Both buffers are cleared first, so a number out
// of range leaves zeros instead of the previous entry's values, and quot turns those into zero
// results.
void read_masters() {
  box_state& st = box();
  st.conc = {};
  st.steel = {};
  const box_inp_rec& in = st.inp;
  if (in.mconc >= 1 && in.mconc <= wfc_rcnt(WF_MCONC))
    calc_read(WF_MCONC, in.mconc - 1, 1, &st.conc);
  if (in.mtetsu >= 1 && in.mtetsu <= wfc_rcnt(WF_MTETSU))
    calc_read(WF_MTETSU, in.mtetsu - 1, 1, &st.steel);
}


// Needs the groups and node coordinates in the output buffer. A group with an unknown kind or zero
// thickness is skipped and its design record left as it was.
void design_group(int g) {
  box_state& st = box();
  box_inp_rec& in = st.inp;
  box_output_rec& o = st.out;
  const box_member_rec& gr = o.group[g - 1];
  const int k = gr.kind;
  if (k < 1 || k > 6 || in.thick[k - 1] == 0) return;
  box_design_rec& r = o.design[g - 1];
  const float* pi = o.node[gr.ni - 1];
  const float* pj = o.node[gr.nj - 1];
  // Walls are measured along y and slabs along x, so the length is positive only when node j lies
  // above or to the right of node i.
  const double len = is_wall(k) ? pj[1] - pi[1] : pj[0] - pi[0];
  const section s = section_of(k);
  const stresses f = stresses_of(in.stress_set);
  // The end with the larger magnitude governs, with its sign kept; on a tie the j end is taken.
  const double mend = std::fabs(gr.m_j) < std::fabs(gr.m_i) ? gr.m_i : gr.m_j;
  const double mom[2] = {std::fabs(mend), std::fabs(gr.m_mid)};
  const double shear[2] = {std::fabs(gr.q_max), std::fabs(gr.q_mid)};
  double x[2] = {0, 0};
  for (int p = 0; p < 2; ++p) {
    // Without a moment x stays 0 instead of growing without bound. That later gives a count of 1
    // and a pitch of 0, though the perimeter check below can still raise the count.
    if (mom[p] > kTinyMoment) {
      // Spacing is the area of one bar over the steel area needed per m, M / (ft j). With a1 =
      // 0.000127 m2, ft = 200000 kN/m2, j = 0.2 m and M = 20 kNm it is 5.08 / 20 = 0.254 m. Bond
      // gives a second spacing from the bar perimeter and the shear, and the smaller one holds.
      const double bend = s.a1 * f.ft * s.j / mom[p];
      x[p] = shear[p] > 0 ? std::fmin(bend, (s.phi / 100) * f.fa * s.j / shear[p]) : bend;
    }
    x[p] = limit(x[p], s.smax);
  }
  r.comb = 1;
  r.group = r.group2 = static_cast<int16_t>(g);
  r.ni = gr.ni;
  r.nj = gr.nj;
  r.kind = static_cast<int16_t>(k);
  r.xi = pi[0];
  r.yi = pi[1];
  r.xj = pj[0];
  r.yj = pj[1];
  r.len = static_cast<float>(len);
  r.b = static_cast<float>(s.b);
  r.d_total = static_cast<float>(s.D);
  r.dt = static_cast<float>(s.dt);
  r.d = static_cast<float>(s.d);
  r.j = static_cast<float>(s.j);
  r.ft = static_cast<float>(f.ft / 1000);
  r.f3 = static_cast<float>(f.f3 / 1000);
  r.fa = static_cast<float>(f.fa / 1000);
  r.d1 = static_cast<float>(s.d1 / 10.0);
  r.d2 = static_cast<float>(s.d2 / 10.0);
  r.a1 = static_cast<float>(s.a1 * 10000);
  r.n_i = gr.n_i;
  r.n_j = gr.n_j;
  r.q_i = gr.q_i;
  r.q_mid = gr.q_mid;
  r.q_j = gr.q_j;
  r.m_i = gr.m_i;
  r.m_mid = gr.m_mid;
  r.m_j = gr.m_j;
  r.n_max = gr.n_max;
  r.m_max = gr.m_max;
  r.q_max = gr.q_max;
  r.delta = gr.d_max;
  r.dx_i = gr.dx_i;
  r.dy_i = gr.dy_i;
  r.dx_j = gr.dx_j;
  r.dy_j = gr.dy_j;
  r.tau = static_cast<float>(quot(shear[0], s.b * s.j));
  for (int p = 0; p < 2; ++p) {
    const double at = quot(mom[p], f.ft * s.j);
    r.phi_req[p] = static_cast<float>(quot(shear[p], f.fa * s.j) * 100);
    r.at_req[p] = static_cast<float>(at * 10000);
    r.pt_req[p] = static_cast<float>(quot(at, s.b * s.d));
    r.x_req[p] = static_cast<float>(x[p] * 100);
    int16_t n = box_bar_count(r.x_req[p]);
    r.pitch_sug[p] = box_suggested_pitch(r.x_req[p], true);
    // Bond can need more bars than the spacing gives: the required perimeter is divided by that of
    // one bar and rounded up by trunc + 1. The count is only ever raised, and the suggested pitch
    // is not changed with it.
    if (r.phi_req[p] > perim_n(n, s)) {
      const int16_t n2 = to_i16(std::trunc(quot(r.phi_req[p], s.phi)) + 1);
      if (n2 > n) n = n2;
    }
    r.n_req[p] = n;
  }
  // The deflection limit L/200 holds for either direction of the displacement.
  r.defl_judge = std::fabs(r.delta) > len / 200 * 100 ? 2 : 1;
  int pitch[2] = {in.bar_pitch_end[k - 1], in.bar_pitch_mid[k - 1]};
  // A centre pitch of 0 means the end pitch runs through.
  if (pitch[1] == 0) pitch[1] = pitch[0];
  for (int p = 0; p < 2; ++p) {
    if (pitch[p] <= 0) continue;
    // Bars at a pitch give 1000 / pitch bars in a metre of strip: their area and perimeter
    // count that many; the stored count is the whole bars of it.
    const double per_m = 1000.0 / pitch[p];
    // A pitch of 150 mm gives 6.67 bars per m for area and perimeter, but 6 as the stored count.
    const int16_t n = to_i16(std::trunc(per_m));
    const double at = per_m * s.a1, ma = at * f.ft * s.j, sphi = s.phi * per_m;
    // Both positions are checked for bond under the largest shear of the group, not under the
    // shear at the position.
    const double tau = quot(std::fabs(gr.q_max), sphi / 100 * s.j);
    r.phi_given[p] = static_cast<float>(sphi);
    r.tau_a[p] = static_cast<float>(tau);
    r.pitch_given[p] = static_cast<int16_t>(pitch[p]);
    r.n_given[p] = n;
    r.at_given[p] = static_cast<float>(at * 10000);
    r.pt_given[p] = static_cast<float>(quot(at, s.b * s.d));
    r.ma[p] = static_cast<float>(ma);
    const double ratio = std::fabs(quot(p == 0 ? mend : gr.m_mid, ma));
    r.m_ma[p] = static_cast<float>(ratio);
    r.mma_judge[p] = ratio > 1.0 ? 2 : 1;
    r.bond_judge[p] = f.fa / 1000 < tau / 1000 ? 2 : 1;
  }
}

// Adds the moments and bars along the box depth to the record design_group has filled; walls and
// kind 5 are skipped.
void across_group(int g) {
  box_state& st = box();
  box_inp_rec& in = st.inp;
  box_output_rec& o = st.out;
  const box_member_rec& gr = o.group[g - 1];
  const int k = gr.kind;
  if ((k != 4 && k != 6) || in.thick[k - 1] == 0) return;
  box_design_rec& r = o.design[g - 1];
  const double len = o.node[gr.nj - 1][0] - o.node[gr.ni - 1][0];
  const double ly_in = in.depth;
  const double lx = std::fmin(len, ly_in), ly = std::fmax(len, ly_in);
  double w = o.w_top_d;
  if (k == 6) {
    // The average ground pressure and the largest buoyancy push up against the slab's own load, so
    // the net value may be negative and then reverses the moment signs. With 30 down, 50 and 10
    // up, w is -30.
    w = o.w_bottom_d - o.sigma_avg - o.envelope[3].max;
    o.slab_net = static_cast<float>(w);
  }
  const double den = lx * lx * lx * lx + ly * ly * ly * ly;
  // Share of the load carried by the short direction: with lx = 3 and ly = 6 it is 1296 / 1377 =
  // 0.94 of w, and for a square slab one half.
  const double wx = den > 0 ? ly * ly * ly * ly / den * w : 0.0;
  (k == 4 ? o.wx_top : o.wx_bottom) = static_cast<float>(wx);
  double edge, mid;
  // The depth is the long direction here, so the long-direction moments apply; otherwise it is the
  // short one and wx is used. For a square slab wx = w / 2 and both branches give the same values.
  if (ly_in > len) {
    edge = -(w * lx * lx / 24);
    mid = w * lx * lx / 36;
  } else {
    edge = -(wx * lx * lx / 12);
    mid = wx * lx * lx / 18;
  }
  r.m_across_edge = r.m_across_edge2 = static_cast<float>(edge);
  r.m_across_mid = static_cast<float>(mid);
  r.m_across_max = static_cast<float>(std::fabs(mid) > std::fabs(edge) ? mid : edge);
  const section s = section_of(k);
  // Long-term stresses are used here whatever stress_set says.
  const stresses f = stresses_of(1);
  const double mom[2] = {std::fabs(edge), std::fabs(mid)};
  for (int p = 0; p < 2; ++p) {
    const double at = quot(mom[p], f.ft * s.j);
    double x = mom[p] > kTinyMoment ? s.a1 * f.ft * s.j / mom[p] : 0.0;
    x = limit(x, s.smax);
    r.at_across[p] = static_cast<float>(at * 10000);
    r.pt_across[p] = static_cast<float>(quot(at, s.b * s.d));
    r.x_across[p] = static_cast<float>(x * 100);
    const int16_t n = box_bar_count(r.x_across[p]);
    r.n_across[p] = n;
    // This is the perimeter the counted bars provide, not one required by shear.
    r.phi_across[p] = static_cast<float>(perim_n(n, s));
    // Without the fallback a spacing under 25 mm gives a pitch of 0.
    r.pitch_across[p] = box_suggested_pitch(r.x_across[p], false);
  }
}

}  // namespace

int16_t box_suggested_pitch(float x_cm, bool fallback) {
  // 18 cm becomes 180 mm and then 175; 2 cm becomes 20 mm, which truncates to 0 and gives 20 only
  // with the fallback.
  const double x = std::trunc(static_cast<double>(x_cm) * 10);
  double p = std::trunc(x / 25) * 25;
  if (p == 0 && fallback) p = std::trunc(x / 10) * 10;
  return to_i16(std::fmin(p, 999));
}

// 18 cm gives 5.55, so 6 bars; an exact 20 cm also gives 6, since one is always added.
int16_t box_bar_count(float x_cm) { return x_cm != 0 ? to_i16(std::trunc(100 / x_cm) + 1) : 1; }

// across_group must come before box_slab_calc, whose slab_net, wx_top and wx_bottom, with snow
// included, are the values that remain.
int BOX_dan() {
  progress_line(sj("###################  BOX_dan  #########################\n"));
  read_masters();
  const box_output_rec& o = box().out;
  for (int g = 1; g <= o.groups && g <= BOX_GROUPS; ++g) design_group(g);
  for (int g = 1; g <= o.groups && g <= BOX_GROUPS; ++g) across_group(g);
  box_slab_calc();
  return 0;
}

// Reads the masters itself, so it does not depend on BOX_dan having done so. Records are filled
// without gaps, since r advances only for accepted slabs, and each keeps its group number.
int box_slab_calc() {
  read_masters();
  box_state& st = box();
  box_inp_rec& in = st.inp;
  box_output_rec& o = st.out;
  const stresses f = stresses_of(in.stress_set);
  int r = 0;
  for (int g = 1; g <= o.groups && g <= BOX_GROUPS && r < BOX_SLABS; ++g) {
    const box_member_rec& gr = o.group[g - 1];
    const int k = gr.kind;
    if ((k != 4 && k != 6) || in.thick[k - 1] == 0) continue;
    box_slab_rec& sl = o.slab[r++];
    const section s = section_of(k);
    const double len = o.node[gr.nj - 1][0] - o.node[gr.ni - 1][0];
    const double lyd = in.depth;
    const double lx = std::fmin(len, lyd), ly = std::fmax(len, lyd);
    double w;
    if (k == 4) {
      w = o.w_top_d + o.snow;
    } else {
      w = o.w_bottom_d;
      // Snow reaches a bottom slab only in an open end span; with a single span open at both ends
      // it is still added once.
      if ((g == 1 && in.first_open) || (g == o.spans && in.last_open)) w += o.snow;
      w = w - o.sigma_avg - o.envelope[3].max;
      o.slab_net = static_cast<float>(w);
    }
    const double den = lx * lx * lx * lx + ly * ly * ly * ly;
    const double wx = den > 0 ? ly * ly * ly * ly / den * w : 0.0;
    (k == 4 ? o.wx_top : o.wx_bottom) = static_cast<float>(wx);
    // First index: 0 short direction, 1 long direction; second index: 0 edge, 1 centre. Both
    // directions use the short span lx.
    const double m[2][2] = {{-(wx * lx * lx / 12), wx * lx * lx / 18},
                            {-(w * lx * lx / 24), w * lx * lx / 36}};
    const double q[2] = {std::fabs(0.52 * w * lx), std::fabs(0.42 * w * lx)};
    sl.kind = static_cast<int16_t>(k);
    sl.group = static_cast<int16_t>(g);
    sl.d1 = static_cast<int16_t>(s.d1);
    sl.d2 = static_cast<int16_t>(s.d2);
    sl.len = static_cast<float>(len);
    sl.ly = static_cast<float>(lyd);
    sl.lx = static_cast<float>(lx);
    sl.lyl = static_cast<float>(ly);
    sl.w = static_cast<float>(std::fabs(w));
    sl.wx = static_cast<float>(std::fabs(wx));
    sl.d = sl.d_print = static_cast<float>(s.d);
    sl.dt = static_cast<float>(s.dt);
    sl.j = static_cast<float>(s.j);
    sl.ft = static_cast<float>(f.ft / 1000);
    sl.fa = static_cast<float>(f.fa / 1000);
    sl.sigma_avg = o.sigma_avg;
    sl.buoyancy = o.envelope[3].max;
    for (int p = 0; p < 2; ++p) {
      for (int qq = 0; qq < 2; ++qq) {
        const double am = std::fabs(m[p][qq]);
        double x = am > kTinyMoment ? s.a1 * f.ft * s.j / am : 0.0;
        x = limit(x, s.smax);
        sl.m[p][qq] = static_cast<float>(m[p][qq]);
        // Area and spacing stay in m2 and m here, unlike the cm2 and cm of the design records.
        sl.at[p][qq] = static_cast<float>(quot(am, f.ft * s.j));
        sl.spacing[p][qq] = static_cast<float>(x);
        sl.pitch[p][qq] = to_i16(std::fmin(std::trunc(x * 1000 / 25) * 25, 999));
      }
      sl.q[p] = static_cast<float>(q[p]);
      sl.phi[p] = static_cast<float>(quot(q[p], f.fa * s.j));
    }
    sl.tau[0] = lx != 0 ? static_cast<float>(quot(q[0], lx * s.j)) : 0.0f;
    sl.tau[1] = ly != 0 ? static_cast<float>(quot(q[1], ly * s.j)) : 0.0f;
  }
  o.slabs = static_cast<int16_t>(r);
  return 0;
}
