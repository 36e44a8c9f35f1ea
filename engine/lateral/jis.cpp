// Stage 2: seismic force per storey and direction (KW_JIST, KW_JIS) from the weights of
// KW_SUI, the building constants, the overrides of KI_QI and the arbitrary point loads, with
// the horizontal seismic coefficients and storey shears of the below-ground rows; then the
// wind loads.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/progress/progress.h"
#include "common/progress/warn.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "engine/control/tables.h"
#include "engine/control/vload.h"
#include "engine/control/wind.h"
#include "engine/lateral/lat_util.h"
#include "engine/lateral/lateral.h"
#include "engine/lateral/storey_index.h"

namespace {

constexpr int kStage = 2;
constexpr int kBelowRows = 3;  // below-ground rows with a storey shear

// Numbers handed to warn_set when an input override, a given period, an extra weight or a point
// load takes part in the result.
enum { W_WI = 11, W_AI = 12, W_CI = 13, W_QI = 14, W_PERIOD = 15, W_EXTRA = 58, W_POINT = 59 };

// The reference points into the buffer allocated by jis_force_calc and is valid only until
// lateral_reset.
kw_jis_rec& rec(int s, int d) { return lateral().jis[jis_rec_of(s, d)]; }
const ki_qi_rec& qi_of(int s) { return lateral().kiqi[s]; }
// A value of 0 counts as not given, so an override can replace a computed value but cannot force
// it to 0.
bool given(const ki_qi_rec& q, float v) { return q.given != 0 && v != 0.0f; }

// Highest floor level of storey s; -1 when no level carries it.
int top_level_of(int s) {
  const calc_tables_state& t = calc_tables();
  for (int z = model_grid(g_model).nz - 1; z >= 0; --z)
    if (t.stor[z].group == s) return z;
  return -1;
}

// The factor reaches the result by two ways: it scales Co in the set-up and enters the basement
// coefficient directly. With performance 0 the grade is ignored.
double grade_factor(const wkhan_rec& h) {
  if (h.performance == 0) return 1.0;
  return h.grade[0] == 2 ? 1.25 : h.grade[0] == 3 ? 1.5 : 1.0;
}

bool jis_k_finite(const jis_k_rec& j) {
  const float v[] = {j.cph, j.z, j.tc, j.co[0], j.co[1], j.importance, j.t_user[0], j.t_user[1]};
  return finite_all(v, sizeof v / sizeof v[0]);
}

// First natural period of direction d.
double period(int d, const jis_k_rec& j, const wkibo_rec& kibo, double h) {
  // A given period replaces the formula entirely and is marked with a warning.
  if (j.t_user[d] != 0.0f) {
    warn_set(W_PERIOD, 0.0);
    return j.t_user[d];
  }
  const int n = wkai_lowest_row(kibo.storeys, kibo.basements, kibo.penthouses);
  wkai_rec row{};
  if (n >= 0) calc_read(WF_WKAI, n, 1, &row);
  if (n > 1 && row.kind != 0) {
    // The next line divides by h, so a height of practically 0 returns a period of 0 first.
    if (std::fabs(h) < 0.00001) return 0.0;
    // a is the share of the height outside wrc_height. For h = 30 and wrc_height = 12000, a = 18 /
    // 30 = 0.6 and the period is 30 * 0.026 = 0.78, against 0.9 from the plain formula below.
    const double a = (h - j.wrc_height / 1000.0) / h;
    return h * (0.02 + 0.01 * a);
  }
  return 0.03 * h;
}

// Set-up: building values, storey rows, override copies and point loads. n, or -1.
int jis_force_calc(kw_jist_rec& jt) {
  // Both result files are emptied before any check, so a set-up that fails leaves no results of an
  // earlier run behind.
  wfc_clear(WF_KW_JIST);
  wfc_clear(WF_KW_JIS);
  const calc_tables_state& tb = calc_tables();
  const int levels = model_grid(g_model).nz;
  char t[120];
  if (!tb.stor || tb.storeys < levels || levels <= 0) {
    std::snprintf(t, sizeof t, "KW_STOR Count Error(%d<%d)", tb.storeys, levels);
    return lateral_fail(kStage, t);
  }
  // Several levels may share a storey, so the storey count comes from the group of the top level,
  // not from the number of levels.
  const int n = tb.stor[levels - 1].group + 1;
  // The group numbers index the per-storey arrays later, so each must lie in 0 to n - 1 before
  // anything is allocated.
  for (int z = 0; z < levels; ++z)
    if (tb.stor[z].group < 0 || tb.stor[z].group >= n || !std::isfinite(tb.stor[z].h) ||
        !std::isfinite(tb.stor[z].si) || !std::isfinite(tb.stor[z].csi)) {
      std::snprintf(t, sizeof t, "KW_STOR rec(%d) Error", z);
      return lateral_fail(kStage, t);
    }
  if (n <= 0) return lateral_fail(kStage, "KW_STOR: no storey");
  lateral_state& st = lateral();
  // The reset has to come before the buffers, the storey count and the grade are stored, and
  // before the point loads are summed into the state.
  lateral_reset();
  // One record for each storey and direction; rec() finds the place through jis_rec_of.
  st.jis = static_cast<kw_jis_rec*>(mem_alloc(sizeof(kw_jis_rec) * 2 * n));
  if (!st.jis) {
    err_regist(11000, -1, -1, -1);
    progress_msg("kwj malloc error\n");
    return -1;
  }
  st.kiqi = static_cast<ki_qi_rec*>(mem_alloc(sizeof(ki_qi_rec) * n));
  if (!st.kiqi) {
    err_regist(11000, -1, -1, -1);
    progress_msg("kiqi malloc error\n");
    lateral_reset();
    return -1;
  }
  st.storeys = n;

  wkibo_rec kibo{};
  wkhan_rec han{};
  jis_k_rec j{};
  calc_read(WF_WKIBO, 0, 1, &kibo);
  calc_read(WF_WKHAN, 0, 1, &han);
  calc_read(WF_JIS_K, 0, 1, &j);
  st.grade = grade_factor(han);
  if (wfc_rcnt(WF_WKAI) < levels) {
    std::snprintf(t, sizeof t, "WKAI Count Error(%d<%d)", wfc_rcnt(WF_WKAI), levels);
    return lateral_fail(kStage, t);
  }
  if (!jis_k_finite(j)) return lateral_fail(kStage, "JIS_K: a value is not a number");
  // Tc is a divisor in vibration_factor, so 0 must not get through.
  if (!(j.tc > 0.0f)) return lateral_fail(kStage, "JIS_K: the ground period Tc is not positive");

  const double h = j.period_height / 1000.0;
  jt.value[JIST_H] = static_cast<float>(h);
  jt.value[JIST_Z] = j.z;
  jt.value[JIST_TC] = j.tc;
  for (int d = 0; d < 2; ++d) {
    const double T = period(d, j, kibo, h);
    // A period of 0 is accepted; only negative or non-finite values stop the stage.
    if (!std::isfinite(T) || T < 0.0) return lateral_fail(kStage, "JIS_K: the period is not valid");
    jt.value[JIST_T + d] = static_cast<float>(T);
    jt.value[JIST_RT + d] = static_cast<float>(vibration_factor(T, j.tc));
    // The grade is already inside this stored Co, so the Ci formula must not apply it again: 0.2
    // with grade 1.25 is kept as 0.25.
    jt.value[JIST_CO + d] = static_cast<float>(j.co[d] * st.grade);
  }
  jt.value[JIST_I] = j.importance;
  jt.value[JIST_CPH] = j.cph;

  for (int s = n - 1; s >= 0; --s) {
    const int z = top_level_of(s);
    if (z < 0) continue;
    const kw_stor_rec& e = tb.stor[z];
    // Rows of kind 0 may have no height; every other kind needs a positive one.
    if (e.kind != 0 && !(e.h > 0.0f)) {
      std::snprintf(t, sizeof t, "KW_STOR: storey %d has no height", s);
      return lateral_fail(kStage, t);
    }
    for (int d = 0; d < 2; ++d) {
      kw_jis_rec& r = rec(s, d);
      // strnlen is used because the name may fill its field without a terminator.
      const size_t len = strnlen(e.name2, sizeof e.name2);
      std::memcpy(r.name, e.name2, std::min(len, sizeof r.name - 1));
      r.h = e.h;
      r.storey = static_cast<int16_t>(s);
      r.kind = e.kind;
    }
    ki_qi_rec& q = st.kiqi[s];
    // The override rows are stored from the top level down, hence the index conversion. A row that
    // cannot be read becomes all zeros, which given() treats as no override.
    if (calc_read(WF_KI_QI, level_rec_top_first(levels, z), 1, &q) != 1) q = ki_qi_rec{};
    // The two checks cover the floats on both sides of the given field, which is itself no float
    // to be tested.
    if (!floats_finite(q, 0, offsetof(ki_qi_rec, given)) ||
        !floats_finite(q, offsetof(ki_qi_rec, extra_weight), offsetof(ki_qi_rec, tau))) {
      std::snprintf(t, sizeof t, "KI_QI rec(%d): a value is not a number", level_rec_top_first(levels, z));
      return lateral_fail(kStage, t);
    }
    trace_msgf("Wi[%d](%f,%f)AWi(%f,%f)nam(%s)\n", s, q.wi[0], q.wi[1], q.extra_weight[0],
               q.extra_weight[1], rec(s, 0).name);
  }

  alod_rec a;
  while (alod_next(&a) != 0) {
    // The point loads count storeys from the top, the arrays here from the bottom. Loads that fall
    // outside the table are dropped without a message.
    const int s = storey_from_top(n, a.storey);
    if (s < 0 || s >= POINT_LOAD_STOREYS) continue;
    if (!std::isfinite(a.weight_load)) return lateral_fail(kStage, "ALOD: a load is not a number");
    st.point[s] += a.weight_load;
    warn_set(W_POINT, 0.0);
  }
  return n;
}

double point_load(int s) { return s >= 0 && s < POINT_LOAD_STOREYS ? lateral().point[s] : 0.0; }

// Continued wall length over the wall length of the highest level of storey s.
double wall_continuity_ratio(int s) {
  int top = -1;
  for (int z = model_grid(g_model).nz - 1; z > 0; --z)
    if (calc_tables().stor[z].group == s) {
      top = z;
      break;
    }
  // A storey found on no level above level 0 has nothing below to continue into, so its ratio is
  // 0.
  if (top < 0) return 0.0;
  double total = 0.0, continued = 0.0;
  wall_edges_of_level(top, [&](const wall_edge& w) {
    if (!(w.cell->flags & EDGE_WALL)) return;
    const idseg_rec* up = model_cell(g_model, w.x, w.y, top + 1);
    if (up && up->kind == CELL_EDGE)
      if (const elm_rec* e = ELMS(w.x, w.y, top + 1)) total += e->PT[1].u / 1000.0;
    const idseg_rec* below = model_cell(g_model, w.x, w.y, top - 1);
    if (below && (below->flags & EDGE_WALL) && w.elm) continued += w.elm->PT[1].u / 1000.0;
  });
  return total > 0.0 ? continued / total : 0.0;
}

// Storey weights Wi and Win from KW_SUI. 0; -1 when the KW_SUI buffer cannot be had (the
// weights stay 0); -2 when a weight is not a number (the stage stops).
int jis_wi_sum(int n) {
  const int32_t count = std::max(wfc_rcnt(WF_KW_SUI), 0);
  kw_sui_rec* sui = count > 0 ? static_cast<kw_sui_rec*>(mem_alloc(sizeof(kw_sui_rec) * count)) : nullptr;
  if (count > 0 && !sui) {
    err_regist(11000, -1, -1, -1);
    comp_log("sui malloc error\n");
    return -1;
  }
  if (sui) calc_read(WF_KW_SUI, 0, count, sui);
  // The check runs over the whole buffer before any weight is stored, so a bad record stops the
  // stage with the storey weights untouched.
  for (int32_t i = 0; i < count; ++i)
    if (!floats_finite(sui[i], offsetof(kw_sui_rec, s), sizeof(kw_sui_rec))) {
      mem_free(sui);
      char t[80];
      std::snprintf(t, sizeof t, "KW_SUI rec(%d): a weight is not a number", i);
      lateral_fail(kStage, t);
      return -2;
    }
  for (int s = 0; s < n; ++s)
    for (int d = 0; d < 2; ++d) {
      const ki_qi_rec& q = qi_of(s);
      kw_jis_rec& r = rec(s, d);
      // A given weight replaces the sum over KW_SUI, while the extra weight and the point load are
      // added on top in either case. Without overrides both directions get the same Wi.
      if (given(q, q.wi[d])) {
        r.wi = q.wi[d];
        warn_set(W_WI, 0.0);
      } else {
        float w = 0.0f;
        for (int32_t i = 0; i < count; ++i)
          if (sui[i].zid == s) w += sui[i].tl;
        r.wi = w;
      }
      if (given(q, q.extra_weight[d])) {
        r.wi += q.extra_weight[d];
        warn_set(W_EXTRA, 0.0);
      }
      r.wi = static_cast<float>(r.wi + point_load(s));
    }
  // The top storey has no storey above it to continue from, so its Win is simply Wi.
  for (int d = 0; d < 2; ++d) rec(n - 1, d).win = rec(n - 1, d).wi;
  for (int s = n - 2; s >= 0; --s) {
    const double c = wall_continuity_ratio(s);
    for (int d = 0; d < 2; ++d) {
      const ki_qi_rec& q = qi_of(s);
      kw_jis_rec& r = rec(s, d);
      if (given(q, q.wi[d])) {
        r.win = q.wi[d];
        warn_set(W_WI, 0.0);
      } else {
        // Only the first wall part is reduced by the continuity ratio; the rest counts in full.
        // With c = 0.75, a = 40 and b = 200 the result is 30 + 200 = 230 before the point load.
        double a = 0.0, b = 0.0;
        for (int32_t i = 0; i < count; ++i)
          if (sui[i].zid == s) {
            a += sui[i].wpr[0];
            b += sui[i].wpr[1] + sui[i].s + sui[i].g + sui[i].t;
          }
        r.win = static_cast<float>(c * a + b);
      }
      r.win = static_cast<float>(r.win + point_load(s));
    }
  }
  // The lowest storey takes Wi as well, overwriting what the loop above computed for it.
  for (int d = 0; d < 2; ++d) rec(0, d).win = rec(0, d).wi;
  mem_free(sui);
  return 0;
}

// Each level of a storey adds si and half of csi to the storey's area, so si = 200 and csi = 30
// give 215. The building total counts si alone. The areas are added to what the records hold, so
// this must run once per set of buffers.
void jis_floor_area(int n, kw_jist_rec& jt) {
  const calc_tables_state& tb = calc_tables();
  for (int s = 0; s < n; ++s)
    for (int z = model_grid(g_model).nz - 1; z >= 0; --z)
      if (tb.stor[z].group == s)
        for (int d = 0; d < 2; ++d) rec(s, d).area += tb.stor[z].si + tb.stor[z].csi / 2;
  float total = 0.0f;
  for (int z = model_grid(g_model).nz - 1; z >= 0; --z) total += tb.stor[z].si;
  jt.floor_area = total;
}

// ---- Below-ground rows ----------------------------------------------------------------
struct pier_sums {
  double full = 0.0;   // half the own wall weight and the other load parts
  double half = 0.0;   // half the own wall weight
};
// Sums the wall-column members of one element. A foundation member either ends the sum, with
// ran_to_end set to false, or is passed over, depending on stop_at_foundation; what was summed
// before it is kept.
pier_sums piers_of(const elm_rec& e, bool stop_at_foundation, bool* ran_to_end) {
  pier_sums p;
  if (ran_to_end) *ran_to_end = true;
  const int n = std::min<int>(e.N, ELM_MEMBERS);
  for (int k = 0; k < n; ++k) {
    const elm_atm& m = e.atm[k];
    if (m.P & ATM_FOUNDATION) {
      if (stop_at_foundation) {
        if (ran_to_end) *ran_to_end = false;
        break;
      }
      continue;
    }
    if (!(m.P & ATM_WALL_COLUMN)) continue;
    kw_kjc_rec r;
    // A member without a KW_KJC record adds nothing.
    if (!kjc_get(m.FRD, r)) continue;
    // Half of the wall's own weight belongs to its own level and half to the level below. With own
    // weight 10 and other parts of 6, full is 11 and half is 5; callers add full for the level
    // itself and half for the one above it.
    p.full += r.own_weight / 2 + r.wall_down + r.S_J + r.E_K + r.B_D + r.B_D2;
    p.half += r.own_weight / 2;
  }
  return p;
}

// Element of edge (x, y) on level z when the cell is shown and has a flag of `need` (any
// cell for 0); nullptr otherwise.
elm_rec* edge_elm(int x, int y, int z, uint32_t need) {
  // Levels outside the grid give nullptr, so callers may ask for the level above the top one.
  if (z < 0 || z >= model_grid(g_model).nz) return nullptr;
  const idseg_rec* c = model_cell(g_model, x, y, z);
  if (!c || c->kind != CELL_EDGE || (c->flags & CELL_HIDDEN)) return nullptr;
  if (need != 0 && !(c->flags & need)) return nullptr;
  return ELMS(x, y, z);
}

// Row `which` (0, 1, 2 from the top) at storey s: own weight, the weight above by classes,
// the seismic force and storey shear of the row.
void jis_below_row(int which, int s, int n) {
  const calc_tables_state& tb = calc_tables();
  const int levels = model_grid(g_model).nz;
  double wd = 0.0, cls[3] = {0.0, 0.0, 0.0};  // WU, WA, WB
  trace_msg("---------------------------\n");
  if (which == 0) trace_msg(s + 1 < n && rec(s + 1, 0).kind > 0 ? "^^^^^^^^^\n" : "vvvvvvvvv\n");
  // When no level lies above storey s this stays at levels and the loop over the levels above is
  // empty.
  int lowest_above = levels;
  for (int z = 0; z < levels; ++z)
    if (tb.stor[z].group > s) {
      lowest_above = z;
      break;
    }
  if (s < levels)
    wall_edges_of_level(s, [&](const wall_edge& w) {
      if (!(w.cell->flags & (EDGE_WALL | EDGE_BEAM)) || !w.elm) return;
      bool whole = true;
      wd += piers_of(*w.elm, true, &whole).full;
      // An edge whose element meets a foundation member adds only the members before it to the row
      // weight, and nothing from the levels above.
      if (!whole) return;
      if (const elm_rec* up = edge_elm(w.x, w.y, s + 1, EDGE_WALL)) wd += piers_of(*up, false, nullptr).half;
      for (int L = lowest_above; L < levels; ++L) {
        double add = 0.0;
        if (const elm_rec* e = edge_elm(w.x, w.y, L, 0)) add += piers_of(*e, false, nullptr).full;
        if (const elm_rec* e = edge_elm(w.x, w.y, L + 1, 0)) add += piers_of(*e, false, nullptr).half;
        // Weights above are split by the kind of their level because each class is multiplied by
        // its own coefficient later. In the first row everything falls in class 0, in the second
        // rows not above ground go to class 2, and in the third negative kinds go to class 1 and
        // kind 0 to class 2.
        const int kind = tb.stor[L].kind;
        int c = 0;
        if (which == 1) c = kind > 0 ? 0 : 2;
        if (which == 2) c = kind > 0 ? 0 : kind < 0 ? 1 : 2;
        cls[c] += add;
      }
    });
  double extra_above[2] = {0.0, 0.0};
  if (which == 0)
    for (int a = s + 1; a < n; ++a)
      for (int d = 0; d < 2; ++d)
        if (given(qi_of(a), qi_of(a).extra_weight[d])) extra_above[d] += qi_of(a).extra_weight[d];
  // The second index matches cls, so each class weight meets the coefficient of the row it comes
  // from.
  double coef[2][3] = {};
  for (int d = 0; d < 2; ++d) {
    // Rows of kind 1 and 2 carry their coefficient in ci, the below-ground rows in k. A storey
    // above the top one gives 0.
    auto ci_or_k = [&](int a) {
      if (a >= n) return 0.0;
      const kw_jis_rec& r = rec(a, d);
      return static_cast<double>(r.kind == 1 || r.kind == 2 ? r.ci : r.k);
    };
    auto ci = [&](int a) { return a < n ? static_cast<double>(rec(a, d).ci) : 0.0; };
    auto k = [&](int a) { return a < n ? static_cast<double>(rec(a, d).k) : 0.0; };
    if (which == 0) coef[d][0] = ci_or_k(s + 1);
    if (which == 1) coef[d][0] = ci(s + 2), coef[d][2] = k(s + 1);
    if (which == 2) coef[d][0] = ci(s + 3), coef[d][1] = k(s + 1), coef[d][2] = k(s + 2);
    kw_jis_rec& r = rec(s, d);
    const ki_qi_rec& q = qi_of(s);
    double wu = cls[0] + extra_above[d];
    r.wd = static_cast<float>(wd);
    r.win = static_cast<float>(wu + cls[1] + cls[2] + point_load(s + 1));
    // For a below-ground row the Ci override is taken as its k, and it must be in place before pi
    // is formed.
    if (given(q, q.ci[d])) r.k = q.ci[d];
    if (given(q, q.qi[d])) {
      r.qi = q.qi[d];
      warn_set(W_QI, 0.0);
    } else {
      const double own = which == 0 && given(q, q.extra_weight[d]) ? q.extra_weight[d] : 0.0;
      r.pi = static_cast<float>((wd + own + point_load(s)) * r.k);
      // The shear is the force passed down from each class plus the row's own force pi. With WU =
      // 1000 at 0.2 and a row weight of 100 at k = 0.1, pi is 10 and qi is 210.
      r.qi = static_cast<float>(wu * coef[d][0] + cls[1] * coef[d][1] + cls[2] * coef[d][2] + r.pi);
    }
    r.kw = r.k;
    // The row's own share is the step in shear from the storey above, so that storey's qi must
    // already be final.
    r.si = static_cast<float>(r.qi - (s + 1 < n ? rec(s + 1, d).qi : 0.0f));
  }
  if (which == 0)
    comp_logf("WD(%f)WU(%f)Ci(%f,%f)\n", wd, cls[0] + extra_above[0], coef[0][0], coef[1][0]);
  else if (which == 1)
    comp_logf("WD(%f)WU(%f)WB(%f)KR(%f,%f)Ci(%f,%f)K(%f)\n", wd, cls[0], cls[2], coef[0][2],
              coef[1][2], coef[0][0], coef[1][0], static_cast<double>(rec(s, 0).k));
  else
    comp_logf("WD(%f)WU(%f)WA(%f)WB(%f)KR(%f,%f)(%f,%f)Ci(%f,%f)K(%f)\n", wd, cls[0], cls[1],
              cls[2], coef[0][1], coef[1][1], coef[0][2], coef[1][2], coef[0][0], coef[1][0],
              static_cast<double>(rec(s, 0).k));
}

int jis_below_ground(int n) {
  int row = 0, rc = 0;
  // The walk goes from the top down because each row reads the coefficients and shear of the rows
  // above it. Storey 0 gets no row.
  for (int s = n - 1; s >= 1; --s) {
    if (rec(s, 0).kind > 0) continue;
    if (row == kBelowRows) {
      comp_log("below-ground rows: more than 3\n");
      rc = -1;
      break;
    }
    jis_below_row(row++, s, n);
  }
  // Also top down, so that the total of the storey above is complete when it is added.
  for (int s = n - 2; s >= 0; --s)
    for (int d = 0; d < 2; ++d)
      if (rec(s, d).kind <= 0) rec(s, d).twin = rec(s + 1, d).twin + rec(s, d).win;
  return rc;
}

// ---- Distribution -------------------------------------------------------------------
int jis_ai_dist(int n, kw_jist_rec& jt) {
  // Only kinds 1 and 2 enter the total. It is the denominator of alpha, so below-ground weight
  // does not dilute the ratio.
  double total = 0.0;
  for (int s = 0; s < n; ++s)
    if (rec(s, 0).kind == 1 || rec(s, 0).kind == 2) total += rec(s, 0).wi;
  jt.weight_sum = static_cast<float>(total);
  for (int s = 0; s < n; ++s)
    for (int d = 0; d < 2; ++d) rec(s, d).twi = rec(s, d).wi;
  // Running sum from the top: storey weights of 100, 120 and 150 become 100, 220 and 370.
  for (int s = n - 2; s >= 0; --s)
    for (int d = 0; d < 2; ++d) rec(s, d).twi += rec(s + 1, d).twi;

  // Basement depths, and the coefficient of the row above each basement storey.
  for (int d = 0; d < 2; ++d) {
    // c counts the basement storeys met so far. With two of height 4, the first sets the row above
    // it at depth 0 and the second sets the first at depth 8, where the coefficient is 0.1 * (1 -
    // 8 / 40) = 0.08 for z, i and grade of 1.
    int c = 0;
    for (int s = n - 1; s >= 0; --s) {
      if (rec(s, d).kind != -1) continue;
      rec(s, d).depth = (s + 1 < n ? rec(s + 1, d).depth : 0.0f) + rec(s, d).h;
      const double depth = c == 0 ? 0.0 : std::min<double>(rec(s, d).depth, 20.0);
      if (s + 1 < n)
        rec(s + 1, d).k = static_cast<float>(
            basement_coefficient(depth, jt.value[JIST_Z], jt.value[JIST_I], lateral().grade));
      ++c;
    }
  }
  for (int s = 0; s < n; ++s)
    for (int d = 0; d < 2; ++d) {
      kw_jis_rec& r = rec(s, d);
      const ki_qi_rec& q = qi_of(s);
      // Kind 2 takes no part in the Ai distribution: its ai is fixed at 1 and its ci comes from
      // the cph value unless one is given.
      if (r.kind == 2) r.ai = 1.0f;
      // A storey with practically no floor area gets 0 instead of a division by nearly 0.
      r.wi_area = std::fabs(r.area) > 0.01f ? r.wi / r.area : 0.0f;
      if (r.kind == 1) {
        r.alpha = total != 0.0 ? static_cast<float>(r.twi / total) : 0.0f;
        if (given(q, q.ai[d])) {
          r.ai = q.ai[d];
          warn_set(W_AI, 0.0);
        } else if (r.alpha <= 0.0f) {
          r.ai = 0.0f;
        } else {
          r.ai = static_cast<float>(distribution_factor(r.alpha, jt.value[JIST_T + d]));
        }
      }
      if (r.kind == 1 || r.kind == 2) {
        if (given(q, q.ci[d])) {
          r.ci = q.ci[d];
          warn_set(W_CI, 0.0);
        } else if (r.kind == 2) {
          r.ci = jt.value[JIST_CPH];
        } else {
          // Product of Z, Rt, Ai, Co and the importance factor: 1, 1, 1.2, 0.2 and 1 give 0.24.
          r.ci = static_cast<float>(static_cast<double>(jt.value[JIST_Z]) * jt.value[JIST_RT + d] *
                                    r.ai * jt.value[JIST_CO + d] * jt.value[JIST_I]);
        }
      }
    }
  // Top down, because si is the difference from the shear of the storey above: qi of 100 under a
  // qi of 60 gives 40.
  for (int s = n - 1; s >= 0; --s)
    for (int d = 0; d < 2; ++d) {
      kw_jis_rec& r = rec(s, d);
      if (r.kind != 1 && r.kind != 2) continue;
      const ki_qi_rec& q = qi_of(s);
      if (given(q, q.qi[d])) {
        r.qi = q.qi[d];
        warn_set(W_QI, 0.0);
      } else {
        r.qi = static_cast<float>(static_cast<double>(r.ci) * r.twi);
      }
      r.si = s == n - 1 ? r.qi : r.qi - rec(s + 1, d).qi;
    }
  // The below-ground rows come last since they start from the finished ci and qi of the storeys
  // above ground.
  if (g_model.rcnt.basement != 0) return jis_below_ground(n);
  return 0;
}

int jis_write(int n, kw_jist_rec& jt) {
  lateral_state& st = lateral();
  comp_logf("cph(%f)z(%f)i(%f)\n", jt.value[JIST_CPH], jt.value[JIST_Z], jt.value[JIST_I]);
  for (int d = 0; d < 2; ++d)
    for (int s = n - 1; s >= 0; --s) {
      const kw_jis_rec& r = rec(s, d);
      comp_logf("%c[%.10s]H(%.3f)WI(%.2f)Win(%.2f)TWi(%.2f)TWin(%.2f)ai(%.2f)Ai(%.2f)Ci(%.2f)Qi(%.2f)"
                "Si(%.2f)ki(%.3f)kw(%.3f)pi(%.3f)\n",
                d == 0 ? 'X' : 'Y', r.name, r.h, r.wi, r.win, r.twi, r.twin, r.alpha, r.ai, r.ci,
                r.qi, r.si, r.area, r.kw, r.pi);
    }
  // The last gate before output: the totals, the height and every field from wi onwards are
  // checked, so a bad number from any earlier step is caught even if its input passed.
  bool finite = floats_finite(jt, 0, sizeof jt);
  for (int i = 0; i < 2 * n && finite; ++i)
    finite = floats_finite(st.jis[i], offsetof(kw_jis_rec, wi), sizeof(kw_jis_rec)) &&
             std::isfinite(st.jis[i].h);
  int rc = 0;
  if (!finite)
    rc = lateral_fail(kStage, "KW_JIS: a result is not a number");
  else if (calc_write(WF_KW_JIST, 0, 1, &jt) != 0 || calc_write(WF_KW_JIS, 0, 2 * n, st.jis) != 0)
    rc = lateral_fail(kStage, "KW_JIS Write Error");
  // Both files are cleared if either write failed, so readers see a complete pair or nothing.
  if (rc != 0) {
    wfc_clear(WF_KW_JIST);
    wfc_clear(WF_KW_JIS);
  }
  // The buffers are released on success and failure alike, so rec() and qi_of() must not be used
  // after this call.
  lateral_reset();
  return rc;
}

}  // namespace

// Three pieces that join without a jump. With tc = 0.6, t = 0.9 gives r = 0.5 and 0.95, and at t =
// 1.2 the second and third pieces both give 0.8. tc must be positive.
double vibration_factor(double t, double tc) {
  if (t < tc) return 1.0;
  if (t < 2 * tc) {
    const double r = t / tc - 1.0;
    return 1.0 - 0.2 * r * r;
  }
  return 1.6 * tc / t;
}

// alpha must be above 0. At alpha = 1 the bracket vanishes and the factor is 1 for any period;
// alpha = 0.25 with t = 0.5 gives 1 + 1.75 * 1 / 2.5 = 1.7.
double distribution_factor(double alpha, double t) {
  return 1.0 + (1.0 / std::sqrt(alpha) - alpha) * 2.0 * t / (1.0 + 3.0 * t);
}

double basement_coefficient(double d, double z, double i, double grade) {
  return 0.1 * (1.0 - std::min(d, 20.0) / 40.0) * z * i * grade;
}

int seismic_force() {
  kj_set_select(0);
  kw_jist_rec jt{};
  const int n = jis_force_calc(jt);
  // jis_force_calc can fail after it has allocated, so the reset here releases whatever it left.
  if (n <= 0) {
    lateral_reset();
    return -1;
  }
  if (jis_wi_sum(n) == -2) {
    lateral_reset();
    return -1;
  }
  jis_floor_area(n, jt);
  jis_ai_dist(n, jt);
  // jis_write has already released the buffers, so no reset is needed on this path. The wind step
  // runs only once both result files are written.
  if (jis_write(n, jt) != 0) return -1;
  wind_load();
  return 0;
}
