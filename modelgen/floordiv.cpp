#include "modelgen/floordiv.h"

#include <cstring>

#include "common/numerics/frame/frame_work.h"
#include "common/progress/warn.h"
#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/memload.h"
#include "common/memload/chkrsl.h"
#include "common/memload/kj.h"
#include "common/memload/loadfiles.h"
#include "common/memload/outline.h"
#include "common/memload/special.h"
#include "modelgen/modelgen.h"
#include "platform/plat_text.h"

namespace {

floordiv_steps g_steps{};

// Steps found unbound in the running pass (each logged once).
enum { STEP_CANT_NODE, STEP_CANT_FLOOR, STEP_SPECIAL, STEP_SPLIT, STEP_COUNT };
bool g_unbound_logged[STEP_COUNT];
const char* const kStepNames[STEP_COUNT] = {"cant_special_load", "cantilever_floor",
                                            "plan_special_load_dist", "floor_split"};

// The arrays of the running pass: tried once per pass; ready when they could be had.
struct pass_arrays {
  bool tried = false;
  bool ready = false;
};

bool arrays(pass_arrays& a) {
  if (!a.tried) {
    a.tried = true;
    a.ready = plan_kjcw_alloc() == 1;
  }
  return a.ready;
}

// Runs a step when it is bound; an unbound one is logged once and leaves the floors incomplete.
template <class Fn, class... A>
void step(int which, Fn fn, A... args) {
  if (fn) {
    fn(args...);
    return;
  }
  plan().floor_incomplete = true;
  if (!g_unbound_logged[which]) {
    g_unbound_logged[which] = true;
    comp_logf("%s: not built\n", kStepNames[which]);
  }
}

template <class T>
T* alloc_records(int32_t n) {
  return static_cast<T*>(seam_alloc(static_cast<size_t>(n) * sizeof(T)));
}

void write_set(int file, const void* recs, int32_t n) {
  if (recs && n > 0 && wfc_writ(file, 0, n, recs) < 0)
    comp_logf("member-load file %d: write error\n", file);
}

int wj_main_pass() { return WJ_MAIN(plan().floor_pass); }

// The element of an edge cell for the member-load module: nullptr, quietly, for any cell
// that is not an edge of the lattice.
elm_rec* element_of(int x, int y, int z) {
  const idseg_rec* c = plan_cell(x, y, z);
  if (!c || c->kind != CELL_EDGE) return nullptr;
  return ELMI(x, y, z);
}

}  // namespace

floordiv_files floordiv_pass_files(int pass) {
  switch (pass) {
    case 0: return {WF_KW_KJCW, WF_KW_KJGW};
    case 1: return {WF_KW_KJCWB, WF_KW_KJGWB};
    case 2: return {WF_KW_KJCWJ, WF_KW_KJGWJ};
    default: return {0, 0};
  }
}

double floordiv_tolerance(int32_t selector) {
  switch (selector) {
    case 1: return 0.0;
    case 2: return 0.15;
    case 3: return 0.482;
    case 4: return 0.73202;
    case 5: return 1.0;
    default: return 0.337;
  }
}

floordiv_steps floordiv_set_steps(const floordiv_steps& steps) {
  const floordiv_steps old = g_steps;
  g_steps = steps;
  return old;
}

int plan_kjcw_alloc() {
  memload_state& st = ml_state();
  if (CALINIT(ML_MODULE_B) != 0) return 0;
  int32_t nc, ng;
  if (ml_kicnt(nc, ng) != 0) return 0;
  st.kjcw_n = nc;
  st.kjgw_n = ng;
  if (nc > 0 && !(st.kjcw = alloc_records<kjcw_rec>(nc))) {
    err_regist(3000, -1, -1, -1);
    comp_log("kjcw malloc error\n");
    return 0;
  }
  if (ng == 0) return 1;
  if (!(st.kjgw = alloc_records<kjgw_rec>(ng))) {
    err_regist(3000, -1, -1, -1);
    comp_log("kjgw malloc error\n");
    return 0;
  }
  return 1;
}

void plan_kjcw_write(int pass) {
  memload_state& st = ml_state();
  const floordiv_files f = floordiv_pass_files(pass);
  if (st.kjcw) {
    write_set(f.column, st.kjcw, st.kjcw_n);
    mem_free(st.kjcw);
    st.kjcw = nullptr;
  }
  if (st.kjgw) {
    write_set(f.girder, st.kjgw, st.kjgw_n);
    mem_free(st.kjgw);
    st.kjgw = nullptr;
  }
  st.kjcw_n = st.kjgw_n = 0;
  kj_free();
}

int WJ_MAIN(int pass) {
  const floordiv_files files = floordiv_pass_files(pass);
  if (files.column == 0) {
    comp_logf("WJ_MAIN: pass %d out of range\n", pass);
    return 0;
  }
  plan().floor_pass = static_cast<int16_t>(pass);
  // Counts the member-load files cannot hold (logged by ml_kicnt) stop the floor division:
  // no pass distributes, and the floors stay incomplete.
  int32_t nc, ng;
  if (ml_kicnt(nc, ng) != 0) {
    plan().floor_incomplete = true;
    return -1;
  }
  std::memset(g_unbound_logged, 0, sizeof g_unbound_logged);
  wfc_clear(WF_SLC);
  wfc_clear(files.column);
  wfc_clear(files.girder);
  memload_state& st = ml_state();
  pass_arrays arr;
  const int nx2 = plan_nx2(), ny2 = plan_ny2();
  for (int z = plan_levels() - 1; z >= 0; --z) {
    char line[32];
    plat_snprintf(line, sizeof line, "Z-->[%d]\n", z);
    progress_line(line);
    for (int y = 1; y <= ny2 - 2; ++y)
      for (int x = 1; x <= nx2 - 2; ++x) {
        const idseg_rec* c = plan_cell(x, y, z);
        const int16_t cell[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y),
                                 static_cast<int16_t>(z)};
        if (!c) continue;
        if (c->kind == CELL_NODE) {
          const pseg_rec* node = model_node(g_model, x, y, z);
          if ((c->flags & NODE_MERGED) || !node) continue;
          const pseg_rec& p = *node;
          if ((c->flags & NODE_CANT_LOAD1) && p.cant[0].glist != 0) {
            comp_logf(".......CT1(%d,%d,%d)..[0]\n", x, y, z);
            if (arrays(arr)) step(STEP_CANT_NODE, g_steps.cant_node, cell, 0);
          }
          if ((c->flags & NODE_CANT_LOAD2) && p.cant[1].glist != 0) {
            comp_logf(".......CT2(%d,%d,%d)..[1]\n", x, y, z);
            if (arrays(arr)) step(STEP_CANT_NODE, g_steps.cant_node, cell, 1);
          }
        } else if (c->kind == CELL_EDGE) {
          const wseg_rec* edge = model_edge(g_model, x, y, z);
          if ((c->flags & CELL_HIDDEN) || !edge) continue;
          const wseg_rec& w = *edge;
          if (c->flags & EDGE_CANT_FLOOR)
            for (int s = 0; s < 2; ++s) {
              if (w.cant[s].slist == 0) continue;
              comp_logf(".......CS(%d,%d,%d)..[%d]\n", x, y, z, s);
              if (!arrays(arr)) continue;
              load_area_reset();
              st.tip_tol = 0.337;
              step(STEP_CANT_FLOOR, g_steps.cant_floor, cell, s);
            }
          for (int i = 0; i < 4; ++i) {
            if (!(c->flags & (EDGE_LOAD0 << i))) continue;
            comp_logf(".......TOK(%d,%d,%d)..[%d]\n", x, y, z, i);
            if (!arrays(arr)) continue;
            load_area_reset();
            st.tip_tol = 0.337;
            step(STEP_SPECIAL, g_steps.special_load, cell, 3 + i);
          }
        } else if (c->kind == CELL_PANEL) {
          if (!(c->flags & (PANEL_FLOOR | PANEL_SMALL_BEAMS))) continue;
          const sseg_rec* panel = model_panel(g_model, x, y, z);
          if (!panel) continue;
          comp_logf(".......S(%d,%d,%d)\n", x, y, z);
          if (!arrays(arr)) continue;
          load_area_reset();
          st.tip_tol = floordiv_tolerance(panel->slot[15]);
          step(STEP_SPLIT, g_steps.floor_split, cell);
        }
      }
  }
  if (arr.tried) plan_kjcw_write(pass);
  ircg_free();
  comp_log("WJ_MAIN END\n");
  return 0;
}

int chkrsl_put(int16_t code, const int16_t* cell, uint8_t severity, int16_t count, double value,
               uint8_t flag) {
  if (wfc_env.err_suppress) return 0;
  if (code == CHK_PLACE_LOAD && plan().floor_pass != 0) return 0;
  ml_cell mc{};
  if (cell) mc = {cell[0], cell[1], cell[2]};
  chkrsl_rec r;
  if (chkrsl_make(code, cell ? &mc : nullptr, severity, count, value, flag, r) != 0) return -1;
  std::strcpy(r.category, sj("床形状"));
  int32_t pos = wfc_recsize(WF_CHKRSL) == static_cast<int32_t>(sizeof r) ? wfc_rcnt(WF_CHKRSL) : 0;
  if (pos == 1) {
    chkrsl_rec first;
    if (wfc_get(WF_CHKRSL, 0, first) == WFC_GET_OK && first.code == 0) pos = 0;
  }
  if (wfc_writ(WF_CHKRSL, pos, 1, &r) < 0) comp_log("CHKRSL write error\n");
  return severity == 2 ? 1 : 0;
}

void floordiv_bind() {
  plan_pass_bind(PASS_WJ_MAIN, wj_main_pass);
  // The floor steps and the roof pass reach the elements and the warnings record through
  // the member-load module.
  memload_set_model({element_of});
  memload_set_warn(warn_set);
}
