// Stage 1: seismic weights per frame line and floor level (KW_SUI) from the column loads of
// the wall piers, and the self-weight shares written back into those column loads.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/progress/progress.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/memload.h"
#include "engine/control/tables.h"
#include "engine/control/vload.h"
#include "engine/lateral/lat_util.h"
#include "engine/lateral/lateral.h"

namespace {

// Sums pier loads into one record per line and level, then totals them from the top down.
// horizontal_load_sum walks the lattice in both directions, pier_rule adds a pier to its record
// and to the one below, and touri_rec_index fixes where a record lies. kjc_sui_adjust changes
// own_weight in the very records the sums read, so the sums need the values from before it runs.
constexpr int kStage = 1;

// A pier of the seismic sums: wall pier only, not left out of the sums.
bool seismic_pier(uint32_t p) {
  // Equality after masking means that a member with a second kind bit is left out too.
  return (p & ATM_KIND_MASK) == ATM_WALL_COLUMN && !(p & ATM_WALL_ON_FLOOR);
}

// The column-load fields this stage reads are numbers.
bool kjc_finite(const kw_kjc_rec& k) {
  // Lists the fields that pier_rule and kjc_sui_adjust read. A newly used field must be added, or
  // a NaN in it would run on into the totals.
  const float v[] = {k.own_weight, k.B_D, k.B_D2, k.S_J, k.YS_J, k.wall_down, k.N_K,
                     k.N_T, k.N_JK, k.N_JT, k.E_K, k.above_own};
  return finite_all(v, sizeof v / sizeof v[0]);
}

// The column-load file holds every record its count names, and the storey table every level.
int check_inputs() {
  const int32_t need = calc_tables().kicnt.count[KICNT_COLUMNS];
  const int32_t have = std::max(wfc_rcnt(WF_KW_KJC), 0);
  char t[120];
  if (have < need) {
    std::snprintf(t, sizeof t, "KW_KJC Count Error(%d<%d)", have, need);
    return lateral_fail(kStage, t);
  }
  // horizontal_load_sum reads stor[z] for every lattice level, so a shorter table would be read
  // past its end.
  if (calc_tables().storeys < model_grid(g_model).nz) {
    std::snprintf(t, sizeof t, "KW_STOR Count Error(%d<%d)", calc_tables().storeys, model_grid(g_model).nz);
    return lateral_fail(kStage, t);
  }
  return 0;
}

// Column-load record of a member; false when it cannot be read (it contributes nothing) or
// is not a number (the stage stops: *bad).
bool kjc_of(const elm_atm& m, kw_kjc_rec& k, bool* bad) {
  if (!kjc_get(m.FRD, k)) return false;
  if (!kjc_finite(k)) {
    char t[80];
    std::snprintf(t, sizeof t, "KW_KJC rec(%d) is not a number", m.FRD);
    lateral_fail(kStage, t);
    *bad = true;
    return false;
  }
  return true;
}

// Own weight is split between a level and the one below: 10 on level 2 gives 5 to level 2 (w and
// wpr[0]) and 5 to level 1 (w and wpr[1]). A foundation pier leaves all 10 on its own level, in
// wpr[1].
void pier_rule(kw_sui_rec* sui, int x, int y, int z, const elm_atm& m, const kw_kjc_rec& k) {
  const int dir = edge_along_x(x, y) ? 0 : 1;
  kw_sui_rec& r = sui[touri_rec_index(dir, x, y, z)];
  r.s += k.S_J + k.YS_J;
  r.w += k.wall_down;
  r.g += k.B_D2;
  r.g += k.B_D;
  r.wpr[0] += k.wall_down;
  r.t += k.E_K;
  const float w = k.own_weight;
  if (m.P & ATM_FOUNDATION) {
    r.w += w;
    r.wpr[1] += w;
  } else if (z > 0) {
    // The test z > 0 is needed because index z - 1 on level 0 would hit the top record of the line
    // before, or lie ahead of the table.
    kw_sui_rec& below = sui[touri_rec_index(dir, x, y, z - 1)];
    r.w += w / 2;
    below.w += w / 2;
    r.wpr[0] += w / 2;
    below.wpr[1] += w / 2;
  }
}

}  // namespace

// The ny lines along x come first, and the levels of a line lie together from the bottom up. With
// nz = 4 and ny = 3, d = 1, x = 5, z = 2 gives t = 2 and record 4 x (2 + 3) + 2 = 22. The totals
// loop steps by the grid's nz, so that and rc.nz must agree.
int32_t touri_rec_index(int d, int x, int y, int z) {
  const rcnt_rec& rc = g_model.rcnt;
  const int t = ((d == 1 ? x : y) - 1) / 2;
  return rc.nz * (t + d * rc.ny) + z;
}

int horizontal_load_sum() {
  // Cleared before the checks, so a stop leaves no weights of an earlier run behind.
  wfc_clear(WF_KW_SUI);
  if (check_inputs() != 0) return -1;
  kj_set_select(0);
  const rcnt_rec& rc = g_model.rcnt;
  const int nl = model_grid(g_model).nz, nx2 = model_grid(g_model).nx2, ny2 = model_grid(g_model).ny2;
  const int32_t count = (rc.nx + rc.ny) * nl;
  lateral_state& st = lateral();
  lateral_reset();
  st.sui = count > 0 ? static_cast<kw_sui_rec*>(mem_alloc(sizeof(kw_sui_rec) * count)) : nullptr;
  if (!st.sui) {
    err_regist(10000, -1, -1, -1);
    progress_msg("sui malloc error\n");
    return -1;
  }
  st.sui_count = count;
  const kw_stor_rec* stor = calc_tables().stor;
  bool bad = false;
  for (int d = 0; d < 2 && !bad; ++d) {
    const int lines = d == 0 ? ny2 : nx2, along = d == 0 ? nx2 : ny2;
    for (int l = 1; l <= lines - 2 && !bad; l += 2)
      for (int z = 0; z < nl && !bad; ++z) {
        const int lx = d == 0 ? 0 : l, ly = d == 0 ? l : 0;
        // The index uses the coordinate across the line, so the other one can be passed as 0.
        kw_sui_rec& h = st.sui[touri_rec_index(d, lx, ly, z)];
        h.tn = static_cast<int16_t>((l - 1) / 2);
        h.hk = static_cast<int16_t>(d);
        h.kn = static_cast<int16_t>(z);
        h.zid = stor[z].group;
        for (int u = 0; u < along && !bad; ++u) {
          const int x = d == 0 ? u : l, y = d == 0 ? l : u;
          const idseg_rec* c = model_cell(g_model, x, y, z);
          if (!c || c->kind != CELL_EDGE || (c->flags & CELL_HIDDEN)) continue;
          const elm_rec* e = ELMS(x, y, z);
          if (!e) continue;
          const int n = std::min<int>(e->N, ELM_MEMBERS);
          for (int k = 0; k < n && !bad; ++k) {
            const elm_atm& m = e->atm[k];
            if (!seismic_pier(m.P)) continue;
            kw_kjc_rec kj;
            if (kjc_of(m, kj, &bad)) pier_rule(st.sui, x, y, z, m, kj);
          }
        }
      }
  }
  if (bad) {
    lateral_reset();
    return -1;
  }
  // Totals from the top level down, per line.
  for (int32_t base = 0; base + nl <= count; base += nl) {
    // ntl is the running sum from the top: level totals of 5, 7 and 9 from the top down give 5, 12
    // and 21.
    float run = 0.0f;
    for (int z = nl - 1; z >= 0; --z) {
      kw_sui_rec& r = st.sui[base + z];
      r.ws = r.w + r.s;
      r.tl = r.s + r.g + r.t + r.w;
      run += r.tl;
      r.ntl = run;
    }
  }
  bool finite = true;
  for (int32_t i = 0; i < count; ++i) {
    const kw_sui_rec& r = st.sui[i];
    trace_msgf("TN(%d)HK(%d)KN(%d)ZID(%d)\n", r.tn, r.hk, r.kn, r.zid);
    trace_msgf("---S(%f)G(%f)T(%f)W(%f)WPR(%f,%f)WS(%f)TL(%f)NTL(%f)\n", r.s, r.g, r.t, r.w,
               r.wpr[0], r.wpr[1], r.ws, r.tl, r.ntl);
    finite = finite && floats_finite(r, offsetof(kw_sui_rec, s), sizeof r);
  }
  int rc2 = 0;
  if (!finite)
    rc2 = lateral_fail(kStage, "KW_SUI: a weight is not a number");
  else if (calc_write(WF_KW_SUI, 0, count, st.sui) != 0)
    rc2 = lateral_fail(kStage, "KW_SUI Write Error");
  lateral_reset();
  return rc2;
}

// Replaces own_weight by the pier's share plus half of above_own and corrects the sums that
// contain it. With own 10 and above 6, a normal pier gets 5 + 3 = 8, so N_K falls by 2 and N_T by
// 5; a foundation pier gets 13, so N_K rises by 3 and N_T stays. A second run would start from the
// 8 and shift the loads again.
int kjc_sui_adjust() {
  kj_set_select(0);
  const int nl = model_grid(g_model).nz;
  int rc = 0;
  for (int z = 0; z < nl && rc == 0; ++z)
    wall_edges_of_level(z, [&](const wall_edge& w) {
      if (!w.elm || rc != 0) return;
      const int n = std::min<int>(w.elm->N, ELM_MEMBERS);
      for (int k = 0; k < n && rc == 0; ++k) {
        const elm_atm& m = w.elm->atm[k];
        // Wider than seismic_pier: the pier bit is enough here, whatever other bits are set.
        if (!(m.P & ATM_WALL_COLUMN)) continue;
        kw_kjc_rec r;
        if (!kjc_get(m.FRD, r)) continue;  // contributes nothing, not rewritten
        if (!kjc_finite(r)) {
          char t[80];
          std::snprintf(t, sizeof t, "KW_KJC rec(%d) is not a number", m.FRD);
          rc = lateral_fail(kStage, t);
          // This return leaves just the current edge; the tests of rc skip the remaining ones.
          // Records rewritten before the stop stay rewritten.
          return;
        }
        const float w0 = r.own_weight;
        r.N_K -= w0;
        r.N_JK -= w0;
        float share = w0;
        if (!(m.P & ATM_FOUNDATION)) {
          share = w0 / 2;
          r.N_T -= share;
          r.N_JT -= share;
        }
        r.own_weight = share + r.above_own / 2;
        r.N_K += r.own_weight;
        r.N_JK += r.own_weight;
        if (!kjc_put(m.FRD, r)) {
          char t[80];
          std::snprintf(t, sizeof t, "KW_KJC rec(%d) Write Error", m.FRD);
          rc = lateral_fail(kStage, t);
        }
      }
    });
  return rc;
}
