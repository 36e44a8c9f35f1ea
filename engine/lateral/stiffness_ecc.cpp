// Closing step of the stiffness stage: the wall area and lateral stiffness of every frame
// line, the centre of rigidity, eccentricity ratio, Fe and Fes of every storey and the torsion
// factor, shear shares and mean shear stresses of its lines; the storey shears of KW_JIS
// scaled by Fes when asked; the mean shear stresses of wall-type concrete storeys against
// their limits; KW_NEZI and KW_HEN written back and the failure counts published.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/progress/progress.h"
#include "common/progress/warn.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/limits.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/wallframe.h"
#include "engine/control/tables.h"
#include "engine/control/wind.h"
#include "engine/lateral/lat_util.h"
#include "engine/lateral/stiffness.h"
#include "platform/plat_text.h"

namespace {

// Completes the KW_NEZI and KW_HEN records that henshin_calc started with line equations and
// centres of gravity. wk_gohen sizes the tables, line_stiffness gives the lines their wall area
// and stiffness, and nezi_calc turns these into eccentricity, factors and stresses for
// jis_fes_scale and tau_check. The steps share one gohen_tables and later ones read what earlier
// ones left there, so their order is fixed. Warnings are set after the writes have succeeded, so a
// stop before that sets none of them.
constexpr int kStage = 4;
// Warning numbers for warn_set; W_RS_X and W_RS_Y are also read at the start of wk_gohen, which
// adds its own failures to them.
enum { W_TAU = 34, W_RS_X = 35, W_RS_Y = 36, W_NO_TORSION = 30, W_BOUND = 31, W_USER_TAU = 55 };

// The tables of the step, all in memory from the seam: the files are written only once every
// result is in place, so a stop leaves them as the last run wrote them.
struct gohen_tables {
  seam_table<kw_nezi_rec> nezi;
  seam_table<kw_hen_rec> hen;
  seam_table<kw_jis_rec> jis;
  seam_table<kw_wind_rec> wind;
  seam_table<kw_gou_rec> gou;
  seam_table<ecc_line> ln;        // the lines of one storey
  seam_table<ecc_line_out> out;
  // n is the storey count, taken from the storey number of the top level, and nz the number of
  // lattice levels. Several levels may share one storey, so one cannot be derived from the other.
  int n = 0, lines = 0, nx = 0, ny = 0, b = 0, p = 0, nz = 0;
  // Indexed by k, the storey row of KW_HEN; wk_gohen refuses n above MAX_STOREYS + 1, which keeps
  // k inside the array.
  bool fes_done[MAX_STOREYS + 2] = {};
  // jis_scaled decides both whether KW_JIS is checked and whether it is written back; the other
  // flags become warnings at the end.
  bool jis_scaled = false, user_tau = false, bound_used = false, no_torsion = false, tau_failed = false;
  float alpha_min = 0;
};

// Every table of the step allocated and read; -1 when one cannot be had.
int gohen_load(gohen_tables& t) {
  const size_t lines = static_cast<size_t>(t.lines);
  const int32_t jis_n = std::max(wfc_rcnt(WF_KW_JIS), 0), wind_n = std::max(wfc_rcnt(WF_KW_WIND), 0);
  const int32_t gou_n = std::max(wfc_rcnt(WF_KW_GOU), 0);
  if (!t.nezi.take(static_cast<size_t>(t.n) * lines, "===== (NEZI) Malloc Error! =====\n") ||
      !t.hen.take(static_cast<size_t>(t.n), "===== (HEN) Malloc Error! =====\n") ||
      !t.jis.take(static_cast<size_t>(jis_n), "===== (JIS) Malloc Error! =====\n") ||
      !t.wind.take(static_cast<size_t>(wind_n), "===== (WIND) Malloc Error! =====\n") ||
      !t.gou.take(static_cast<size_t>(gou_n), "===== (GOU) Malloc Error! =====\n") ||
      !t.ln.take(lines, "===== (LINE) Malloc Error! =====\n") ||
      !t.out.take(lines, "===== (LINE) Malloc Error! =====\n"))
    return -1;
  if (t.nezi.count()) calc_read(WF_KW_NEZI, 0, t.nezi.count(), t.nezi.data());
  if (t.hen.count()) calc_read(WF_KW_HEN, 0, t.hen.count(), t.hen.data());
  if (jis_n) calc_read(WF_KW_JIS, 0, jis_n, t.jis.data());
  if (wind_n) calc_read(WF_KW_WIND, 0, wind_n, t.wind.data());
  if (gou_n) calc_read(WF_KW_GOU, 0, gou_n, t.gou.data());
  return 0;
}

void line_stiffness(gohen_tables& t) {
  const calc_tables_state& tb = calc_tables();
  const int nx2 = model_grid(g_model).nx2, ny2 = model_grid(g_model).ny2;
  const int32_t ctl_n = std::max(wfc_rcnt(WF_WT_CTL), 0), elm_n = std::max(wfc_rcnt(WF_WT_ELM), 0);
  int k = 0;
  for (int v = 1; v < t.nz && k < t.n; ++v, ++k) {
    wkai_rec kai{};
    calc_read(WF_WKAI, t.nz - v, 1, &kai);
    ki_wl_rec wl{};
    calc_read(WF_KI_WL, t.n - v, 1, &wl);
    const double gc = concrete_shear_modulus(wl.wall_conc);
    // r keeps the lowest level of the storey, where the wall cells are read, while v moves on to
    // its highest, used for the height and the level test of the pier entries. With levels 2 and 3
    // in one storey, r is 2 and v becomes 3.
    const int r = v;
    while (v < t.nz - 1 && tb.stor[v + 1].group == tb.stor[v].group) ++v;
    const double h = 100.0 * (v <= t.b && v > 0 ? tb.stor[v - 1].h : tb.stor[v].h);
    for (int i = 0; i < t.lines; ++i) {
      kw_nezi_rec& rec = t.nezi[static_cast<size_t>(k * t.lines + i)];
      const bool yl = i < t.ny;
      double area = 0.0;
      for (int u = 2; u < (yl ? nx2 : ny2) - 2; u += 2) {
        // The first ny lines run along x at a fixed odd y; for the rest x is fixed. Line i = ny +
        // 2 lies on x = 5.
        const int x = yl ? u : 2 * (i - t.ny) + 1, y = yl ? 2 * i + 1 : u;
        const idseg_rec* c = model_cell(g_model, x, y, r);
        const elm_rec* e = ELMS(x, y, r);
        if (!c || c->kind != CELL_EDGE || (c->flags & CELL_HIDDEN) || !e) continue;
        // The angle is measured against the line's own direction, so a wall at 30 degrees to the
        // line counts with cos² = 0.75 of its area.
        const double th = (grid_seg_angle(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(r)) -
                           (yl ? 0.0 : 90.0)) * KOBU_PI / 180.0;
        const int n = std::min<int>(e->N, ELM_MEMBERS);
        for (int m = 0; m < n; ++m) {
          const elm_atm& a = e->atm[m];
          if (!(a.P & ATM_STRESS_WALL) || !std::isfinite(a.OT[0]) || !std::isfinite(a.OT[2])) continue;
          // Lengths go from mm to cm, and the end additions belong to the first and last member,
          // so a lone member gets both. For 1000 mm with 50 mm at either end and 180 mm thickness,
          // l is 110 and the area 110 x 18 = 1980.
          double l = a.OT[0] / 10.0;
          if (m == 0) l += e->WSID[0] / 10.0;
          if (m == n - 1) l += e->WSID[1] / 10.0;
          area += l * (a.OT[2] / 10.0) * std::cos(th) * std::cos(th);
        }
      }
      rec.area = static_cast<float>(area);
      double d = 0.0;
      if (kai.kind != 0) {
        // Here the stiffness follows from the wall area: 1980 cm² over a height of 300 cm gives
        // 1980 x gc / 450 = 4.4 gc. A zero height gives 0 instead of a division by zero.
        d = h != 0.0 ? area * gc / 1.5 / h : 0.0;
      } else if (i < ctl_n) {
        wt_ctl_rec c{};
        calc_read(WF_WT_CTL, i, 1, &c);
        // With kind 0 the stiffness is summed from the line's pier entries, which lie one after
        // another from c.first. An index outside the table or a failed read ends the list, while
        // an entry of another level is passed over.
        for (int32_t j = 0; j < static_cast<int32_t>(c.piers) + c.others; ++j) {
          wt_elm_rec w{};
          if (c.first + j < 0 || c.first + j >= elm_n || calc_read(WF_WT_ELM, c.first + j, 1, &w) != 1) break;
          if (static_cast<int8_t>(w.level) != v || !std::isfinite(w.stiffness)) continue;
          wtjt_rec jt{};
          if (calc_read(WF_WTJT, w.joint_first, 1, &jt) != 1) continue;
          const elm_rec* e = ELMS(jt.x, jt.y, jt.level);
          if (!e || jt.sub < 0 || jt.sub >= std::min<int>(e->N, ELM_MEMBERS)) continue;
          const elm_atm& a = e->atm[jt.sub];
          if (!(a.P & ATM_STRESS_WALL)) continue;
          const double th = (grid_seg_angle(jt.x, jt.y, jt.level) - (w.dir == 1 ? 90.0 : 0.0)) * KOBU_PI / 180.0;
          // A gotei that is not a number or is nearly zero counts as 1, so the entry keeps its
          // stiffness.
          const double mult = std::isfinite(a.gotei) && std::fabs(a.gotei) >= 0.000001 ? a.gotei : 1.0;
          d += std::cos(th) * std::cos(th) * (w.stiffness / 100.0) * mult;
        }
      }
      rec.d = static_cast<float>(d);
    }
  }
}

// For each storey the lines are gathered into t.ln, eccentricity_calc and then torsion_calc work
// on the same s, and the results are copied into KW_HEN and KW_NEZI. t.ln and t.out are reused for
// the next storey, so nothing can be kept in them.
void nezi_calc(gohen_tables& t) {
  const calc_tables_state& tb = calc_tables();
  const seam_table<kw_jis_rec>& jis = t.jis;
  const seam_table<kw_wind_rec>& wind = t.wind;
  const int32_t wind_n = wind.count();
  our_k_rec ok{};
  calc_read(WF_OUR_K, 0, 1, &ok);
  seam_table<ecc_line>& ln = t.ln;
  for (int k = 0; k < t.n; ++k) {
    kw_hen_rec& h = t.hen[static_cast<size_t>(k)];
    for (int i = 0; i < t.lines; ++i) {
      const kw_nezi_rec& r = t.nezi[static_cast<size_t>(k * t.lines + i)];
      ecc_line& l = ln[static_cast<size_t>(i)];
      l.a = r.a, l.b = r.b, l.c = r.c, l.theta = r.theta, l.d = r.from_origin, l.D = r.d, l.A = r.area;
      l.x_line = r.x_line;
    }
    ecc_storey s;
    s.gx = h.g[0], s.gy = h.g[1];
    for (int d = 0; d < 2; ++d) {
      // KW_JIS and KW_GOU use a storey number one higher than k, so k = 0 reads records 2 and 3. A
      // shear beyond the table or not finite counts as 0.
      const size_t j = static_cast<size_t>(2 * k + 2 + d);
      s.q[d] = j < jis.size() && std::isfinite(jis[j].qi) ? jis[j].qi : 0.0;
      // Wind storey shear: the storey's force and those of the storeys above (top first).
      const int top = t.n - 1 - k;  // record of this storey in KW_WIND
      // With n = 3 the lowest storey (k = 0) sums records 0, 1 and 2, and the top one takes record
      // 0 alone.
      for (int w = 0; w <= top && w < wind_n; ++w)
        if (std::isfinite(wind[static_cast<size_t>(w)].force[d])) s.w[d] += wind[static_cast<size_t>(w)].force[d];
    }
    s.torsion = ok.torsion != 0;
    s.bound = std::isfinite(ok.alpha_min) ? ok.alpha_min : 0.0;
    eccentricity_calc(s, ln.data(), static_cast<size_t>(t.lines));
    for (int d = 0; d < 2; ++d)
      if (s.no_walls[d]) comp_logf("storey %d: no wall along %c, its elastic radius is taken as 0\n", k, d ? 'Y' : 'X');
    ki_gh_rec gh{};
    calc_read(WF_KI_GH, t.n - 1 - k, 1, &gh);
    h.mark = 0;
    // Values given in KI_GH replace the computed ones. This must stay ahead of h.re, the Fe factor
    // and the limit test below, since they read s.re.
    if (gh.re_given != 0 && std::isfinite(gh.re[0]) && std::isfinite(gh.re[1]))
      s.re[0] = gh.re[0], s.re[1] = gh.re[1], h.mark = 1;
    h.rigid[0] = static_cast<float>(s.x0), h.rigid[1] = static_cast<float>(s.y0);
    h.sum_d[0] = static_cast<float>(s.sum_d[0]), h.sum_d[1] = static_cast<float>(s.sum_d[1]);
    h.kr[0] = h.kr[1] = static_cast<float>(s.kr * 10000.0);
    for (int d = 0; d < 2; ++d) {
      h.radius[d] = static_cast<float>(s.radius[d]);
      h.re[d] = static_cast<float>(s.re[d]);
      h.factor[HEN_FE + d] = static_cast<float>(eccentricity_factor(s.re[d]));
    }
    // Storeys without a KW_GOU record (basement, penthouse) keep the neutral Fes.
    h.factor[HEN_FES] = h.factor[HEN_FES + 1] = 1.0f;
    for (kw_gou_rec& g : t.gou)
      if (g.storey == k + 1) {
        for (int d = 0; d < 2; ++d) {
          // A KW_GOU factor of 1.2 and an Fe of 1.1 give Fes = 1.32. fes_done then lets
          // jis_fes_scale multiply the shears of this storey.
          h.factor[HEN_FES + d] = g.factor[d] * h.factor[HEN_FE + d];
          g.k[d] = static_cast<float>(s.sum_d[d]);
        }
        t.fes_done[k] = true;
        break;
      }
    const kw_stor_rec& lv = tb.stor[std::min(k < t.b ? k : k + 1, tb.storeys - 1)];
    const double hh[2] = {lv.h_drop1, lv.h_drop2};
    for (int d = 0; d < 2; ++d) {
      // Both conditions are needed: re above RE_LIMIT and a drop of at least 0.51. Basements and
      // penthouses can carry the mark too, but the counters leave them out.
      h.ng[d] = (s.re[d] > RE_LIMIT && std::fabs(hh[d]) >= 0.51) ? 1 : 0;
      if (h.ng[d] && k >= t.b && k < t.n - t.p) ++stiffness().ng[d], ++stiffness().total[d];
    }
    seam_table<ecc_line_out>& out = t.out;
    torsion_calc(s, ln.data(), out.data(), static_cast<size_t>(t.lines));
    t.bound_used = t.bound_used || s.bound_used;
    ki_qi_rec qi{};
    calc_read(WF_KI_QI, t.n - 1 - k, 1, &qi);
    for (int i = 0; i < t.lines; ++i) {
      kw_nezi_rec& r = t.nezi[static_cast<size_t>(k * t.lines + i)];
      const ecc_line_out& o = out[static_cast<size_t>(i)];
      r.from_rigid = static_cast<float>(o.from_rigid);
      r.alpha = static_cast<float>(o.alpha);
      r.share = static_cast<float>(o.share);
      r.w_share = static_cast<float>(o.w_share);
      const int d = r.x_line ? 1 : 0;
      // A stress given in KI_QI takes the place of the computed tau; zero or a non-finite value
      // means that none was given.
      if (qi.given != 0 && qi.tau[d] != 0.0f && std::isfinite(qi.tau[d])) {
        r.tau = qi.tau[d];
        t.user_tau = true;
      } else {
        r.tau = static_cast<float>(o.tau);
        r.w_tau = static_cast<float>(o.w_tau);
      }
    }
    h.e[0] = static_cast<float>(s.ex * 100.0), h.e[1] = static_cast<float>(s.ey * 100.0);
  }
  t.no_torsion = ok.torsion == 0;
  t.alpha_min = ok.alpha_min;
}

// Storey shears scaled by Fes, only for the storeys whose Fes this stage computed.
void jis_fes_scale(gohen_tables& t) {
  wkai_rec kai{};
  calc_read(WF_WKAI, t.nz - t.b - 1, 1, &kai);
  const wkhan2_rec han = lateral_wkhan2();
  seam_table<kw_jis_rec>& jis = t.jis;
  if (kai.kind == 0 || han.fes_shear == 0 || jis.size() == 0) return;
  t.jis_scaled = true;
  for (int k = 0; k < t.n - t.p; ++k) {
    if (!t.fes_done[k]) continue;
    for (int d = 0; d < 2; ++d) {
      const size_t j = static_cast<size_t>(2 * k + 2 + d);
      // The factor goes into the table that is written back, so shears that already contain it
      // would be multiplied again. nezi_calc has run before this, so the mean stresses come from
      // the unscaled shears.
      if (j < jis.size()) jis[j].qi *= t.hen[static_cast<size_t>(k)].factor[HEN_FES + d];
    }
  }
}

// Covers the storeys between basements and penthouses. With n = 6, one basement and one penthouse,
// a is 4 and both k and j run from 1 to 4. A stress above its limit is logged and becomes a
// warning; it does not stop the stage.
void tau_check(gohen_tables& t) {
  const int a = t.n - t.b - t.p;
  for (int k = t.b; k < t.b + a; ++k) {
    wkai_rec kai{};
    calc_read(WF_WKAI, t.nz - k - 1, 1, &kai);
    if (kai.height <= 500 || kai.kind != 1) continue;
    const int j = k - t.b + 1;
    const double lim = tau_limit(a, j);
    const char* f = tau_limit_format(a, j);
    if (!f) continue;
    for (int i = 0; i < t.lines; ++i) {
      const kw_nezi_rec& r = t.nezi[static_cast<size_t>(k * t.lines + i)];
      if (!(r.tau > lim)) continue;
      comp_logf(sj(f), r.level, r.line_name, static_cast<double>(r.tau));
      t.tau_failed = true;
    }
  }
}

// Fields are tested by offset range, so a field added outside these ranges is not covered. KW_JIS
// matters here just when it was scaled, as it is not written otherwise.
bool tables_finite(const gohen_tables& t) {
  for (const kw_nezi_rec& r : t.nezi)
    if (!floats_finite(r, offsetof(kw_nezi_rec, alpha), offsetof(kw_nezi_rec, x_line))) return false;
  for (const kw_hen_rec& h : t.hen)
    if (!floats_finite(h, offsetof(kw_hen_rec, g), sizeof h)) return false;
  for (const kw_gou_rec& g : t.gou)
    if (!floats_finite(g, offsetof(kw_gou_rec, k), offsetof(kw_gou_rec, drift)) ||
        !floats_finite(g, offsetof(kw_gou_rec, factor), sizeof g))
      return false;
  for (const kw_jis_rec& j : t.jis)
    if (t.jis_scaled && !std::isfinite(j.qi)) return false;
  return true;
}

}  // namespace

// The totals start from the warning values already set, so failures counted earlier stay in them,
// while ng counts this stage alone.
int wk_gohen() {
  stiffness_state& st = stiffness();
  st.total[0] = static_cast<int>(warn_get(W_RS_X));
  st.total[1] = static_cast<int>(warn_get(W_RS_Y));
  st.ng[0] = st.ng[1] = 0;
  comp_log(sj("剛性率・偏心率(wk_gohen)\n"));
  gohen_tables t;
  const calc_tables_state& tb = calc_tables();
  const rcnt_rec& rc = g_model.rcnt;
  t.nz = model_grid(g_model).nz;
  if (!tb.stor || tb.storeys < t.nz || t.nz <= 0) return lateral_fail(kStage, "KW_STOR: fewer levels than the lattice");
  t.n = tb.stor[t.nz - 1].group, t.nx = rc.nx, t.ny = rc.ny, t.b = rc.basement, t.p = rc.penthouse;
  t.lines = t.nx + t.ny;
  if (t.n < 0 || t.n > MAX_STOREYS + 1 || t.nx < 0 || t.ny < 0)
    return lateral_fail(kStage, "KW_STOR: storey count out of range");
  if (static_cast<int64_t>(t.n) * t.lines > wfc_rcnt(WF_KW_NEZI) || t.n > wfc_rcnt(WF_KW_HEN))
    return lateral_fail(kStage, "KW_NEZI / KW_HEN: fewer records than storeys and lines");
  if (gohen_load(t) != 0) return -1;
  line_stiffness(t);
  nezi_calc(t);
  jis_fes_scale(t);
  tau_check(t);
  if (!tables_finite(t)) return lateral_fail(kStage, "KW_NEZI / KW_HEN: a result is not a number");
  // KW_GOU goes back as well because nezi_calc stored the storey stiffnesses in it.
  if ((t.nezi.count() && calc_write(WF_KW_NEZI, 0, t.nezi.count(), t.nezi.data()) != 0) ||
      (t.hen.count() && calc_write(WF_KW_HEN, 0, t.hen.count(), t.hen.data()) != 0) ||
      (t.gou.count() && calc_write(WF_KW_GOU, 0, t.gou.count(), t.gou.data()) != 0) ||
      (t.jis_scaled && calc_write(WF_KW_JIS, 0, t.jis.count(), t.jis.data()) != 0))
    return lateral_fail(kStage, "KW_NEZI / KW_HEN / KW_GOU / KW_JIS Write Error");
  if (t.user_tau) warn_set(W_USER_TAU, 0);
  if (t.no_torsion) warn_set(W_NO_TORSION, 0);
  if (t.bound_used) warn_set(W_BOUND, t.alpha_min);
  if (t.tau_failed) warn_set(W_TAU, 0);
  if (st.total[0]) warn_set(W_RS_X, st.total[0]);
  if (st.total[1]) warn_set(W_RS_Y, st.total[1]);
  // The pair is published even when both counts are 0, unlike the warnings above.
  const int16_t pair[2] = {static_cast<int16_t>(st.ng[0]), static_cast<int16_t>(st.ng[1])};
  warn_pair_set(1, pair);
  return 0;
}
