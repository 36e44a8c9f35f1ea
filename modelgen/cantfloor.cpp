#include "modelgen/cantfloor.h"

#include "common/progress/warn.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/model.h"
#include "common/memload/cant_floor.h"
#include "common/memload/floorload.h"
#include "common/memload/kj.h"
#include "common/memload/loadfiles.h"
#include "common/memload/special.h"
#include "modelgen/floordiv.h"
#include "modelgen/modelgen.h"
#include "platform/plat_text.h"

namespace {

enum { WARN_TIP_LOAD = 20 };


// Every piece is drawn in SLC; a wall column, and a cantilever beam loaded itself, keep the
// floor-list entry of the floor on their loaded side.
void on_piece(int n, const int32_t (*pts)[3], elm_atm* m, bool column, int side, int16_t slist) {
  plan().cant_piece_loaded = true;
  if (n >= SLC2_MIN_POINTS && n <= SLC2_MAX_POINTS) slc_file_append(WF_SLC, column ? 0 : 1, static_cast<int16_t>(n), pts);
  if (!m || !(column || side == 2)) return;
  if (side != 1) m->slist_fwd = slist;
  if (side != 0) m->slist_rev = slist;
}

void on_check(int16_t x, int16_t y, int16_t z) {
  const int16_t cell[3] = {x, y, z};
  chkrsl_put(53, cell, 2, 0, 0, 0);
}

void on_log(const char* line) { comp_log(line); }

}  // namespace

int16_t plan_live_slot(int pass) {
  switch (pass) {
    case 1: return 2;
    case 2: return 4;
    default: return 3;
  }
}

int cantilever_floor(const int16_t cell[3], int a) {
  const int x = cell[0], y = cell[1], z = cell[2];
  char head[64];
  plat_snprintf(head, sizeof head, sj("片持ち用 CSSSSSSS----(%2d,%2d,%2d)\n"), x, y, z);
  comp_log(head);
  const wseg_rec* edge = model_edge(g_model, x, y, z);
  if (!edge || a < 0 || a > 1) return -1;
  const int16_t tip = static_cast<int16_t>(edge->cant[a].value & 0xFFFF);
  kj_mode_rec& md = ml_state().build[ML_MODULE_A].mode;
  md.live_slot = plan_live_slot(plan().floor_pass);
  const cant_floor_hooks old = cant_floor_set_hooks({on_piece, on_check, on_log});
  plan().cant_piece_loaded = false;
  const int r = cant_floor_load(x, y, z, a, 0);
  cant_floor_set_hooks(old);
  md.live_slot = 3;
  if (tip != 0 && plan().cant_piece_loaded) warn_set(WARN_TIP_LOAD, tip);
  return r < 0 ? -1 : 0;
}

void cantfloor_bind() {
  floordiv_steps s = floordiv_set_steps(floordiv_steps{});
  s.cant_node = cant_special_load;
  s.cant_floor = cantilever_floor;
  s.special_load = plan_special_load_dist;
  floordiv_set_steps(s);
}
