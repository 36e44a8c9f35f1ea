// The pass table of the model generation program, its binding, the lattice walks and the
// run state.
#include <cstring>

#include "common/recfile/recfile.h"
#include "common/progress/progress.h"
#include "common/progress/warn.h"
#include "common/memload/kj.h"
#include "modelgen/gen3.h"
#include "modelgen/modelgen.h"

namespace {

enum pass_kind : uint8_t { ONCE, CELL };
enum pass_stage : uint8_t { STAGE_NONE, STAGE_WALLS, STAGE_FLOORS };

struct pass_row {
  const char* name;
  pass_kind kind;
  pass_stage stage;
};

// One row per plan_pass, in the enum's order.
constexpr pass_row kRows[PASS_COUNT] = {
    {"gen_view_init", ONCE, STAGE_NONE},
    {"gen_plan_draw", ONCE, STAGE_NONE},
    {"WJ_KSET", ONCE, STAGE_WALLS},
    {"elm_link_pass", CELL, STAGE_WALLS},
    {"elm_joint_side", CELL, STAGE_WALLS},
    {"elm_geometry", CELL, STAGE_WALLS},
    {"WJ_ELKE", CELL, STAGE_WALLS},
    {"end_pier_check", CELL, STAGE_WALLS},
    {"incl_open_apply", ONCE, STAGE_WALLS},
    {"small_open_pass", ONCE, STAGE_WALLS},
    {"floor_wall_pass", ONCE, STAGE_WALLS},
    {"rc_wall_split_pass", ONCE, STAGE_WALLS},
    {"elm_member_merge", CELL, STAGE_WALLS},
    {"mjs_clear", ONCE, STAGE_WALLS},
    {"storey_kind_marks", CELL, STAGE_WALLS},
    {"wj_jijyu_set", CELL, STAGE_WALLS},
    {"sqar_table(1)", ONCE, STAGE_WALLS},
    {"found_beam_divide", CELL, STAGE_WALLS},
    {"sqar_table(0)", ONCE, STAGE_WALLS},
    {"cant_beam_set", CELL, STAGE_WALLS},
    {"cant_mark", ONCE, STAGE_WALLS},
    {"elm_support_mask", CELL, STAGE_WALLS},
    {"elm_wall_ends", CELL, STAGE_WALLS},
    {"line_offset_set", CELL, STAGE_WALLS},
    {"node_dir_mark", ONCE, STAGE_WALLS},
    {"beam_run_pass", ONCE, STAGE_WALLS},
    {"opening_wall_load", CELL, STAGE_WALLS},
    {"line_coord_set", ONCE, STAGE_WALLS},
    {"line_pos_set", ONCE, STAGE_WALLS},
    {"member_rebase_line", CELL, STAGE_WALLS},
    {"wall_qty_pass", ONCE, STAGE_WALLS},
    {"level_base_set", CELL, STAGE_WALLS},
    {"axial_wall_mark", CELL, STAGE_WALLS},
    {"spandrel_thickness", CELL, STAGE_WALLS},
    {"gl_end_zones", ONCE, STAGE_WALLS},
    {"use_tekkin", ONCE, STAGE_WALLS},
    {"kicnt_build", ONCE, STAGE_WALLS},
    {"placement_data", ONCE, STAGE_WALLS},
    {"WJ_MAIN", ONCE, STAGE_FLOORS},
    {"floor_load_pass", ONCE, STAGE_FLOORS},
};

plan_pass_fn g_once[PASS_COUNT] = {};
plan_cell_fn g_cell[PASS_COUNT] = {};
plan_state g_plan;

bool valid(plan_pass id) { return id >= 0 && id < PASS_COUNT; }

// Logs an unbound pass once per run and marks its stage incomplete.
void not_built(plan_pass id) {
  if (kRows[id].stage == STAGE_WALLS) g_plan.wall_incomplete = true;
  if (kRows[id].stage == STAGE_FLOORS) g_plan.floor_incomplete = true;
  if (g_plan.logged[id]) return;
  g_plan.logged[id] = true;
  comp_logf("pass not built: %s\n", kRows[id].name);
}

}  // namespace

plan_state& plan() { return g_plan; }

void plan_reset() {
  mem_free(g_plan.elm);
  model_release(g_model);
  g_model = model_state{};
  g_plan = plan_state{};
}

void modelgen_reset() {
  sqar_table(0);
  plan_reset();
  memload_reset();
  plan_passes_reset();
  warn_reset();
  progress_reset();
}

plan_pass_fn plan_pass_bind(plan_pass id, plan_pass_fn fn) {
  if (!valid(id) || kRows[id].kind != ONCE) return nullptr;
  plan_pass_fn old = g_once[id];
  g_once[id] = fn;
  return old;
}

plan_cell_fn plan_cell_bind(plan_pass id, plan_cell_fn fn) {
  if (!valid(id) || kRows[id].kind != CELL) return nullptr;
  plan_cell_fn old = g_cell[id];
  g_cell[id] = fn;
  return old;
}

void plan_passes_reset() {
  for (auto& f : g_once) f = nullptr;
  for (auto& f : g_cell) f = nullptr;
}

const char* plan_pass_name(plan_pass id) { return valid(id) ? kRows[id].name : ""; }

int plan_pass_run(plan_pass id) {
  if (!valid(id) || kRows[id].kind != ONCE) return 0;
  if (!g_once[id]) {
    not_built(id);
    return 0;
  }
  const int r = g_once[id]();
  if (r != 0) comp_logf("%s: %d\n", kRows[id].name, r);
  return r;
}

int plan_cell_run(plan_pass id, int x, int y, int z) {
  if (!valid(id) || kRows[id].kind != CELL) return 0;
  if (!g_cell[id]) {
    not_built(id);
    return 0;
  }
  return g_cell[id](x, y, z);
}

int32_t plan_nx2() { return g_model.idseg ? g_model.rcnt.nx2 : 0; }
int32_t plan_ny2() { return g_model.idseg ? g_model.rcnt.ny2 : 0; }
int32_t plan_levels() { return g_model.idseg ? g_model.rcnt.nz : 0; }

idseg_rec* plan_cell(int x, int y, int z) { return model_cell(g_model, x, y, z); }

bool plan_hidden(int x, int y, int z) {
  const idseg_rec* c = plan_cell(x, y, z);
  return c && (c->flags & CELL_HIDDEN);
}

void plan_walk_edges(plan_range range, int z0, int z1, void (*fn)(int, int, int, void*),
                     void* arg) {
  const int nx2 = plan_nx2(), ny2 = plan_ny2();
  if (z0 < 0) z0 = 0;
  if (z1 > plan_levels() - 1) z1 = plan_levels() - 1;
  const int lo = range == PLAN_FULL ? 0 : 2;
  for (int y = 1; y <= ny2 - 2; y += 2)
    for (int z = z0; z <= z1; ++z)
      for (int x = lo; x <= (range == PLAN_FULL ? nx2 - 1 : nx2 - 3); x += 2) fn(x, y, z, arg);
  for (int x = 1; x <= nx2 - 2; x += 2)
    for (int z = z0; z <= z1; ++z)
      for (int y = lo; y <= (range == PLAN_FULL ? ny2 - 1 : ny2 - 3); y += 2) fn(x, y, z, arg);
}

int pump_stub() { return 0; }
