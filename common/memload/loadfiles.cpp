/*
 * Drives the load distribution over the model lattice and carries its results into the member
 * files. member_load_set allocates the shared record arrays of ml_state, calls the bound
 * distribution routines cell by cell, then cleans, writes and frees the arrays. KJSET and
 * kjsat_set later walk the element table and carry the stored source records into the target
 * records of the same number, with a flag in the target guarding against adding twice. That walk
 * needs a loaded model and the hook given to memload_set_model; without them it changes no record.
 */
#include "common/memload/loadfiles.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/memload/floorload.h"
#include "common/memload/kj.h"
#include "common/memload/yaned.h"

namespace {

ml_model_hooks g_model_hooks{};
// The distribution routines of this library; tests bind others through memload_set_dist.
ml_dist_hooks g_dist = memload_floor_hooks();

// Member flags of the load steps.
constexpr uint32_t kLoaded = ATM_FLOOR_FWD | ATM_FLOOR_REV | ATM_SPECIAL_LOAD | ATM_ROOF_LOAD;
// ATM_ROOF_LOAD is left out, so a member that carries nothing but roof load is not selected for
// the _SAT files.
constexpr uint32_t kGroundLoaded = ATM_FLOOR_FWD | ATM_FLOOR_REV | ATM_SPECIAL_LOAD;
constexpr uint32_t kGirder = ATM_WALL_BEAM | ATM_GIRDER | ATM_SMALL_BEAM;

// Source and target files of KJSET by type: girder source, column source, girder target,
// column target.
struct kj_files {
  int gw, cw, g, c;
};
// Any type other than 0, 1 and 2 selects the last set. A source record and its target share the
// same record number, so each pair of files must be numbered alike.
kj_files files_of(int type) {
  switch (type) {
    case 0: return {WF_KW_KJGW, WF_KW_KJCW, 122, 123};
    case 1: return {WF_KW_KJGW2, WF_KW_KJCW2, WF_KW_KJG2, WF_KW_KJC2};
    case 2: return {WF_KW_KJGWB, WF_KW_KJCWB, 99, 100};
    default: return {WF_KW_KJGWJ, WF_KW_KJCWJ, 119, 120};
  }
}

template <class T>
bool read_rec(int n, int32_t r, T& out) {
  return ml_read(n, r, out);
}

template <class T>
bool finite_rec(const T& r) {
  // Each four-byte word is tested as a float, integer and flag fields included.
  float f[sizeof(T) / 4];
  std::memcpy(f, &r, sizeof f);
  for (float v : f)
    if (!std::isfinite(v)) return false;
  return true;
}

// Writes a whole record after checking that no float of it became non-finite.
template <class T>
void write_checked(int n, int32_t r, const T& rec, const char* what) {
  // A refused record keeps its former content in the file, including a done flag that is still
  // unset.
  if (!finite_rec(rec)) {
    comp_logf("%s %d: a load is not a number, record not written\n", what, r);
    return;
  }
  if (wfc_writ(n, r, 1, &rec) < 0) comp_logf("%s %d: write error\n", what, r);
}

void add2(float* t, const float* s) {
  t[0] += s[0];
  t[1] += s[1];
}

// One KJSET run: its file set and snow setting, with a routine each for girders and columns.
// s_long is used only when snow is true.
struct kjset_run {
  kj_files f;
  bool snow;
  float s_long;

  void girder(int32_t r) {
    kjgw_rec s;
    kw_kjg_rec t;
    if (!read_rec(f.gw, r, s) || !read_rec(f.g, r, t)) return;
    // The walk may meet a record number again, through another member or a CGA item; the flag
    // makes sure its loads are added once.
    if (t.B & KJ_DONE) return;
    add2(t.B_D, s.B_D);
    for (int e = 0; e < 2; ++e) {
      t.S_K[e] += s.S_K[e] + s.CSK[e];
      t.S_J[e] += s.S_J[e] + s.CSJ[e];
      t.S_S[e] += s.S_S[e] + s.CSS[e];
      t.YS_K[e] += s.YS_K[e];
      t.YS_J[e] += s.YS_J[e];
      t.T_K[e] += s.T_K[e];
      float lt = s.B_D[e] + s.S_K[e] + s.YS_K[e] + s.CSK[e] + s.T_K[e];
      // Snow joins the long-term sum only for SNOWS kind 2: with a factor of 0.7 and a snow sum of
      // 12, lt grows by 8.4. N_S takes the unfactored snow in either case.
      if (snow) lt += s_long * (s.S_S[e] + s.CSS[e]);
      t.N_T[e] += lt;
      t.N_K[e] += lt;
      const float sj = s.B_D[e] + s.S_J[e] + s.YS_J[e] + s.CSJ[e] + s.T_KE[e];
      t.N_JT[e] += sj;
      t.N_JK[e] += sj;
      t.N_S[e] += s.S_S[e] + s.CSS[e];
      t.E_K[e] += s.T_KE[e];
      // Load rows: small beams, floors (both sets), special loads; their long-term total;
      // snow; the second value of special loads with the seismic floor loads.
      t.C[1][e] += s.C[0][e];
      t.C[2][e] += s.C[1][e] + s.C[2][e];
      t.C[3][e] += s.C[4][e];
      t.Q[1][e] += s.Q[0][e];
      t.Q[2][e] += s.Q[1][e] + s.Q[2][e];
      t.Q[3][e] += s.Q[4][e];
      // The sum of what went into rows 1 to 3. Source rows 0, 1, 2 and 4 holding 1, 2, 3 and 4
      // give target rows 1, 5 and 4 and a total of 10.
      t.item[0].C[e] += s.C[0][e] + s.C[1][e] + s.C[2][e] + s.C[4][e];
      t.item[0].Q[e] += s.Q[0][e] + s.Q[1][e] + s.Q[2][e] + s.Q[4][e];
      t.item[1].C[e] += s.C[3][e];
      t.item[1].Q[e] += s.Q[3][e];
      t.item[2].C[e] += s.C[5][e];
      t.item[2].Q[e] += s.Q[5][e] + s.S_J[e] + s.CSJ[e];
    }
    t.M[1] += s.M[0];
    t.M[2] += s.M[1] + s.M[2];
    t.M[3] += s.M[4];
    t.item[0].M += s.M[0] + s.M[1] + s.M[2] + s.M[4];
    t.item[1].M += s.M[3];
    t.item[2].M += s.M[5];
    // The deflections follow the same grouping with other indexes: parts in 0 to 2, their total in
    // 5, the snow row in 6 and source row 5 in 7.
    t.DFL[0] += s.DFL[0];
    t.DFL[1] += s.DFL[1] + s.DFL[2];
    t.DFL[2] += s.DFL[4];
    t.DFL[5] += s.DFL[0] + s.DFL[1] + s.DFL[2] + s.DFL[4];
    t.DFL[6] += s.DFL[3];
    t.DFL[7] += s.DFL[5];
    // The flag travels in the same write as the loads, so a record that write_checked refuses is
    // not marked as done.
    t.B |= KJ_DONE;
    write_checked(f.g, r, t, "KJSET girder");
  }

  void column(int32_t r) {
    kjcw_rec s;
    kw_kjc_rec t;
    if (!read_rec(f.cw, r, s) || !read_rec(f.c, r, t)) return;
    if (t.B & KJ_DONE) return;
    t.B_D += s.B_D;
    t.S_K += s.S_K + s.CSK;
    t.S_J += s.S_J + s.CSJ;
    t.S_S += s.S_S + s.CSS;
    t.YS_K += s.YS_K;
    t.YS_J += s.YS_J;
    t.T_K += s.T_K;
    float lt = s.B_D + s.S_K + s.YS_K + s.CSK + s.T_K;
    if (snow) lt += s_long * (s.S_S + s.CSS);
    t.N_K += lt;
    t.N_T += lt;
    const float sj = s.B_D + s.S_J + s.YS_J + s.CSJ + s.T_KE;
    t.N_JK += sj;
    t.N_JT += sj;
    t.N_S += s.S_S + s.CSS;
    t.E_K += s.T_KE;
    t.B |= KJ_DONE;
    write_checked(f.c, r, t, "KJSET column");
  }
};

void sat_girder(int32_t r) {
  kjgw_sat_rec s;
  kw_kjg_sat_rec t;
  if (!read_rec(WF_KW_KJGW_SAT, r, s) || !read_rec(WF_KW_KJG_SAT, r, t)) return;
  if (t.flag & KJ_DONE) return;
  // Girder values are subtracted while sat_column adds. As kjsat_set starts from zeroed targets, a
  // source moment of 3 ends as -3.
  t.C[0] -= s.v[KJGW_SAT_MOMENT];
  t.C[1] -= s.v[KJGW_SAT_MOMENT + 1];
  t.Q[0] -= s.v[KJGW_SAT_SHEAR];
  t.Q[1] -= s.v[KJGW_SAT_SHEAR + 1];
  t.M -= s.v[KJGW_SAT_MID];
  t.DFL -= s.v[KJGW_SAT_DEFL];
  t.flag |= KJ_SAT_DONE;
  write_checked(WF_KW_KJG_SAT, r, t, "KJ_SAT girder");
}

void sat_column(int32_t r) {
  kjcw_sat_rec s;
  kw_kjc_sat_rec t;
  if (!read_rec(WF_KW_KJCW_SAT, r, s) || !read_rec(WF_KW_KJC_SAT, r, t)) return;
  if (t.flag & KJ_DONE) return;
  t.total += s.v[0];
  t.flag |= KJ_SAT_DONE;
  write_checked(WF_KW_KJC_SAT, r, t, "KJ_SAT column");
}

// Walks the visible edge cells of every level and hands each selected member's record
// numbers to the girder or column routine; flagged items go to the girder routine.
template <class G, class C>
void walk_members(uint32_t select, G&& girder, C&& column) {
  const grid_lattice g = ml_lattice();
  if (g.cells() == 0) return;
  if (!g_model_hooks.elms) {
    comp_log("member loads: no element table bound\n");
    return;
  }
  for (int z = 0; z < g.nz; ++z)
    for (int y = 0; y < g.ny2; ++y)
      for (int x = 0; x < g.nx2; ++x) {
        const idseg_rec* c = model_cell(g_model, x, y, z);
        if (!c || c->kind != CELL_EDGE || (c->flags & CELL_HIDDEN)) continue;
        elm_rec* e = g_model_hooks.elms(x, y, z);
        if (!e) continue;
        // N is capped at the size of the atm array, so a larger count in the element record cannot
        // lead past its end.
        const int n = std::min<int>(e->N, ELM_MEMBERS);
        for (int k = 0; k < n; ++k) {
          const elm_atm& m = e->atm[k];
          if (m.P & select) {
            // The girder test comes first: a member with both a girder flag and ATM_WALL_COLUMN is
            // handled as a girder, and one with neither is passed over.
            if (m.P & kGirder)
              girder(m.FRD);
            else if (m.P & ATM_WALL_COLUMN)
              column(m.FRD);
          }
          const int items = std::clamp<int>(m.cga_count, 0, ATM_CGA_ITEMS);
          // The items are handed over whether or not the member itself matched select; their own P
          // decides.
          for (int j = 0; j < items; ++j)
            if (m.CGA[j].P) girder(m.CGA[j].FRD);
        }
      }
}

// Writes a zeroed file of count records of file n's size (the _SAT rebuild).
int zero_file(int n, int32_t count, const char* what) {
  const wfc_cat_entry* e = wfc_cat_find(n);
  void* buf = seam_alloc(static_cast<size_t>(count) * e->recsize);
  if (!buf) {
    err_regist(7000, -1, -1, -1);
    comp_logf("%s malloc error\n", what);
    return -1;
  }
  // The block is not filled here, so the zeros in the file depend on seam_alloc returning cleared
  // memory.
  const int r = ml_result_replace(n, buf, count);
  mem_free(buf);
  return r;
}

// Clears every float of a member-load array that is not a number (a fault of the routine
// that computed it), so that no such value reaches a file; logs how many there were.
void scrub(void* p, int32_t records, size_t recsize, const char* what) {
  auto* f = static_cast<float*>(p);
  const size_t n = records * recsize / 4;
  int bad = 0;
  for (size_t i = 0; i < n; ++i)
    if (!std::isfinite(f[i])) {
      f[i] = 0;
      ++bad;
    }
  if (bad) comp_logf("%s: %d values not a number, written as 0\n", what, bad);
}

template <class T>
bool alloc_array(T*& p, int32_t n, const char* name) {
  // A count of 0 succeeds with a null pointer, so users must test the pointer. An array that
  // already exists is kept, which lets kjcw_alloc be repeated after a partial failure.
  if (n == 0 || p) return true;
  p = static_cast<T*>(seam_alloc(sizeof(T) * static_cast<size_t>(n)));
  if (p) return true;
  err_regist(3000, -1, -1, -1);
  comp_logf("%s malloc error\n", name);
  return false;
}

}  // namespace

void memload_set_model(const ml_model_hooks& hooks) { g_model_hooks = hooks; }
elm_rec* ml_elms(int x, int y, int z) { return g_model_hooks.elms ? g_model_hooks.elms(x, y, z) : nullptr; }
elm_atm* ml_member(int x, int y, int z, int m) {
  elm_rec* e = ml_elms(x, y, z);
  // Both limits are needed: N says how many members are in use, ELM_MEMBERS how many the record
  // can hold.
  if (!e || m < 0 || m >= e->N || m >= ELM_MEMBERS) return nullptr;
  return &e->atm[m];
}
void memload_set_dist(const ml_dist_hooks& hooks) { g_dist = hooks; }

grid_lattice ml_lattice() {
  if (!g_model.idseg) {
    comp_log("member loads: no model loaded\n");
    return {};
  }
  return model_grid(g_model);
}

int ml_kicnt(int32_t& columns, int32_t& girders) {
  columns = girders = 0;
  int32_t k[7];
  static_assert(sizeof k == 28);
  std::memset(k, 0, sizeof k);
  if (wfc_rcnt(WF_KICNT) < 1 || wfc_read(WF_KICNT, 0, 1, k, sizeof k) < 0) {
    comp_log("KICNT not readable\n");
    return -1;
  }
  const int32_t cap_c = wfc_cat_find(WF_KW_KJC2)->capacity, cap_g = wfc_cat_find(WF_KW_KJG2)->capacity;
  // The counts size the allocations that follow, so they are checked against the file capacities
  // first; on failure both outputs stay 0.
  if (k[2] < 0 || k[2] > cap_c || k[3] < 0 || k[3] > cap_g) {
    comp_logf("KICNT counts %d / %d beyond %d / %d\n", k[2], k[3], cap_c, cap_g);
    return -1;
  }
  columns = k[2];
  girders = k[3];
  return 0;
}

// Returns 1 when everything is ready and 0 on failure, unlike the neighbouring functions, where 0
// means success.
int kjcw_alloc() {
  memload_state& st = ml_state();
  if (CALINIT(ML_MODULE_A) != 0) return 0;
  int32_t nc, ng;
  if (ml_kicnt(nc, ng) != 0) return 0;
  st.kjcw_n = nc;
  st.kjgw_n = ng;
  if (!alloc_array(st.kjcw, nc, "kjcw") || !alloc_array(st.kjcw_sat, nc, "kjcw_sat") ||
      !alloc_array(st.kjgw, ng, "kjgw") || !alloc_array(st.kjgw_sat, ng, "kjgw_sat"))
    return 0;
  return 1;
}

int member_load_set() {
  memload_state& st = ml_state();
  const int cleared[] = {WF_KW_KJCW2, WF_KW_KJGW2, WF_KW_KJCW_SAT, WF_KW_KJGW_SAT, WF_SLC2};
  // The files are emptied before anything can fail, so an aborted run leaves no results of an
  // earlier one. SLC2 is filled by appending and must start empty.
  for (int n : cleared) wfc_clear(n);
  int ready = kjcw_alloc();
  const grid_lattice g = ml_lattice();
  if (g.cells() > 0) {
    auto call = [&](auto fn, auto... args) {
      // If the first allocation failed, each distribution call tries again before it is skipped;
      // ready at the end shows whether the last attempt succeeded.
      if (!ready) ready = kjcw_alloc();
      if (ready && fn) fn(args...);  // without the arrays nothing is distributed
    };
    // The floor-region model is shared by the distribution routines, so it is cleared before each
    // floor or edge load; otherwise pieces of the previous region could remain. The cantilever
    // beam loads are called without it.
    auto reset = [] {
      if (g_dist.model_reset) g_dist.model_reset();
    };
    // Levels run from the highest index down. The outermost ring of cells is left out: with ny2 =
    // 9, y goes from 1 to 7.
    for (int z = g.nz - 1; z >= 0; --z)
      for (int y = 1; y <= g.ny2 - 2; ++y)
        for (int x = 1; x <= g.nx2 - 2; ++x) {
          const idseg_rec* cp = model_cell(g_model, x, y, z);
          if (!cp) continue;
          const idseg_rec& c = *cp;
          if (c.kind == CELL_NODE && (c.flags & NODE_MERGED) == 0) {
            const pseg_rec* p = model_node(g_model, x, y, z);
            if (!p) continue;
            if ((c.flags & NODE_CANT_LOAD1) && p->cant[0].glist) call(g_dist.cant_beam_special_load, 0, x, y, z);
            if ((c.flags & NODE_CANT_LOAD2) && p->cant[1].glist) call(g_dist.cant_beam_special_load, 1, x, y, z);
          } else if (c.kind == CELL_EDGE && !(c.flags & CELL_HIDDEN)) {
            // The edge records are fetched only for cantilever floors; a missing one stays zeroed,
            // and its slist of 0 then skips the call.
            wseg_rec w{};
            wseg2_rec w2{};
            if (c.flags & (EDGE_CANT_FLOOR | EDGE_LOWER_CANT_FLOOR)) {
              if (const wseg_rec* r = model_edge(g_model, x, y, z)) w = *r;
              if (const wseg2_rec* r = model_edge2(g_model, x, y, z)) w2 = *r;
            }
            for (int a = 0; a < 2; ++a)
              if ((c.flags & EDGE_CANT_FLOOR) && w.cant[a].slist) {
                reset();
                st.tip_tol = 0.337;
                call(g_dist.cant_floor_load, x, y, z, a, 0);
              }
            for (int a = 0; a < 2; ++a)
              if ((c.flags & EDGE_LOWER_CANT_FLOOR) && w2.lower[a].slist) {
                reset();
                st.tip_tol = 0.337;
                call(g_dist.cant_floor_load, x, y, z, a, 1);
              }
            const uint32_t special[4] = {EDGE_LOAD0, EDGE_LOAD1, EDGE_LOAD2, EDGE_LOAD3};
            // Flags EDGE_LOAD0 to EDGE_LOAD3 become the arguments 3 to 6; an edge with several
            // flags gets one call for each.
            for (int i = 0; i < 4; ++i)
              if (c.flags & special[i]) {
                reset();
                st.tip_tol = 0.337;
                call(g_dist.special_load_dist, x, y, z, 3 + i, 0);
              }
          } else if (c.kind == CELL_PANEL) {
            if (c.flags & (PANEL_FLOOR | PANEL_SMALL_BEAMS)) {
              reset();
              call(g_dist.floor_region_load, x, y, z, 0);
            }
            // Not an alternative to the test above: a panel with both kinds of floor is
            // distributed twice, each time from a cleared model.
            if (c.flags & (PANEL_LOWER_FLOOR | PANEL_LOWER_DIVIDED)) {
              reset();
              call(g_dist.floor_region_load, x, y, z, 1);
            }
          }
        }
  }
  int result = ready ? 0 : -1;
  if (ready) {
    // Cleaning must come before the writes below. The null tests cover a member count of 0, for
    // which no array exists and the file stays empty.
    if (st.kjcw) scrub(st.kjcw, st.kjcw_n, sizeof(kjcw_rec), "KW_KJCW2");
    if (st.kjcw_sat) scrub(st.kjcw_sat, st.kjcw_n, sizeof(kjcw_sat_rec), "KW_KJCW_SAT");
    if (st.kjgw) scrub(st.kjgw, st.kjgw_n, sizeof(kjgw_rec), "KW_KJGW2");
    if (st.kjgw_sat) scrub(st.kjgw_sat, st.kjgw_n, sizeof(kjgw_sat_rec), "KW_KJGW_SAT");
    if (st.kjcw && (ml_result_replace(WF_KW_KJCW2, st.kjcw, st.kjcw_n) != 0 ||
                    ml_result_replace(WF_KW_KJCW_SAT, st.kjcw_sat, st.kjcw_n) != 0))
      result = -1;
    if (st.kjgw && (ml_result_replace(WF_KW_KJGW2, st.kjgw, st.kjgw_n) != 0 ||
                    ml_result_replace(WF_KW_KJGW_SAT, st.kjgw_sat, st.kjgw_n) != 0))
      result = -1;
  }
  // Freed on success and failure alike. The counts kjcw_n and kjgw_n are not reset here, so only
  // the pointers tell whether arrays exist.
  mem_free(st.kjcw);
  mem_free(st.kjcw_sat);
  mem_free(st.kjgw);
  mem_free(st.kjgw_sat);
  st.kjcw = nullptr;
  st.kjcw_sat = nullptr;
  st.kjgw = nullptr;
  st.kjgw_sat = nullptr;
  kj_free();
  mem_free(st.ircg);
  st.ircg = nullptr;
  st.ircg_n = 0;
  return result;
}

int kjcw_read(int16_t pass) {
  memload_state& st = ml_state();
  const int cw = pass == 0 ? WF_KW_KJCW : pass == 1 ? WF_KW_KJCW2 : WF_KW_KJCWB;
  const int gw = pass == 0 ? WF_KW_KJGW : pass == 1 ? WF_KW_KJGW2 : WF_KW_KJGWB;
  // Releases the arrays of an earlier read, which the assignments below would otherwise lose.
  kjcw_free();
  bool fc = false, fg = false;
  st.kjcw = static_cast<kjcw_rec*>(
      ml_load_records(cw, sizeof(kjcw_rec), wfc_cat_find(WF_KW_KJC2)->capacity, 0, st.kjcw_n, &fc));
  st.kjgw = static_cast<kjgw_rec*>(
      ml_load_records(gw, sizeof(kjgw_rec), wfc_cat_find(WF_KW_KJG2)->capacity, 0, st.kjgw_n, &fg));
  // Only a failed allocation counts as an error; an empty file or one of another record size gives
  // a null array with count 0 and still returns 0.
  if (fc || fg) {
    err_regist(3000, -1, -1, -1);
    comp_log(fc ? "kjcw malloc error\n" : "kjgw malloc error\n");
    kjcw_free();
    return -1;
  }
  return 0;
}

// Leaves the two _SAT arrays alone, since kjcw_read does not load them.
int kjcw_free() {
  memload_state& st = ml_state();
  mem_free(st.kjcw);
  mem_free(st.kjgw);
  st.kjcw = nullptr;
  st.kjgw = nullptr;
  st.kjcw_n = st.kjgw_n = 0;
  return 0;
}

int KJSET(int16_t type) {
  kjset_run run{files_of(type), false, 0};
  snows_rec s;
  // Snow stays out of the long-term sums unless a SNOWS record of kind 2 can be read.
  if (wfc_rcnt(WF_SNOWS) > 0 && read_rec(WF_SNOWS, 0, s) && s.kind == 2) {
    run.snow = true;
    run.s_long = s.f_long;
  }
  walk_members(kLoaded, [&](int32_t r) { run.girder(r); }, [&](int32_t r) { run.column(r); });
  return 0;
}

int kjsat_init() {
  wfc_clear(WF_KW_KJG_SAT);
  wfc_clear(WF_KW_KJC_SAT);
  int32_t nc, ng;
  if (ml_kicnt(nc, ng) != 0) return -1;
  // With a count of 0 the file just stays cleared. A failure on the girder file returns before the
  // column file is rebuilt.
  if (ng != 0 && zero_file(WF_KW_KJG_SAT, ng, "ge") != 0) return -1;
  if (nc == 0) return 0;
  return zero_file(WF_KW_KJC_SAT, nc, "ce");
}

int kjsat_set() {
  // Rebuilding first clears old values and done flags, so a repeated run starts from zero instead
  // of adding to the last one.
  kjsat_init();
  walk_members(kGroundLoaded, sat_girder, sat_column);
  return 0;
}
