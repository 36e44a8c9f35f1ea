// The road of one calculation in this process, shared by the benchmarks: the buildings they
// calculate (sample 3 made with the test builder, the 20 x 20-span 3-storey building) and the
// steps up to the generated model, each run through the caller's step(program, pass, fn)
// (which may time it). The including target links the input, model generation and engine
// libraries and binds their entries (plan_bind_all, calc_entries_bind).
#pragma once
#include <string>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "engine/control/calc_start.h"
#include "input/check/check.h"
#include "input/shell/shell.h"
#include "input/tables/tables.h"
#include "modelgen/modelgen.h"
#include "platform/plat_file.h"
#include "tests/support/building.h"

namespace road_steps {

using namespace kobu_test;

inline building with_lists(building b) {
  b.masters = true;  // wall, floor and opening lists of master set m1
  glist_rec fb = named_record<glist_rec>("FB");
  fb.kind = 2, fb.width = 120, fb.depth = 450;
  glist_rec g1 = named_record<glist_rec>("G1");
  g1.kind = 1, g1.width = 120, g1.depth = 300;
  b.list(WF_GLIST, fb).list(WF_GLIST, g1);
  return b;
}

// Sample 3 as its run script enters it.
inline building sample3() {
  building b;
  b.name = "SAMPLE3";
  b.above = 2;
  b.xspans = {1820, 1820, 1365, 1820, 1820, 1365};
  b.yspans = {1820, 1820, 1820, 1820};
  b.heights = {2700, 2700};
  auto walls = [&](int z, bool beams) {
    auto put = [&](cell c) { beams ? b.beam(c, 1) : b.wall(c, 1); };
    for (int i = 0; i < 6; ++i) put(x_edge(i, 0, z)), put(x_edge(i, 4, z));
    for (int j = 0; j < 4; ++j) put(y_edge(0, j, z)), put(y_edge(6, j, z)), put(y_edge(3, j, z));
    for (int i = 0; i < 3; ++i) put(x_edge(i, 2, z));
  };
  walls(1, false);
  walls(2, false);
  walls(0, true);
  b.opening(x_edge(0, 0, 1), 2).opening(x_edge(4, 0, 1), 2).opening(x_edge(1, 4, 1), 2);
  b.opening(y_edge(6, 1, 1), 1).opening(y_edge(3, 0, 1), 4);
  b.beam(y_edge(3, 0, 1), 2);
  for (int z = 1; z <= 2; ++z)
    b.floor(panel(0, 0, z), panel(2, 1, z), 1).floor(panel(0, 2, z), panel(2, 3, z), 1)
        .floor(panel(3, 0, z), panel(5, 3, z), 1);
  return with_lists(b);
}

// spans x spans spans of 910 (20 unless given; a multiple of `every`), 3 storeys, walls on
// every edge of every `every`-th grid line and a floor on every walled bay of the upper
// levels, foundation beams under the ground storey.
inline building big(int every, int spans = 20) {
  building b;
  b.name = every == 1 ? "FULL" : "BIG";
  b.above = 3;
  b.xspans.assign(static_cast<size_t>(spans), 910);
  b.yspans.assign(static_cast<size_t>(spans), 910);
  for (int z = 0; z <= 3; ++z)
    for (int j = 0; j <= spans; j += every)
      for (int i = 0; i < spans; ++i) {
        if (z == 0) b.beam(x_edge(i, j, z), 1).beam(y_edge(j, i, z), 1);
        else b.wall(x_edge(i, j, z), 1).wall(y_edge(j, i, z), 1);
      }
  for (int z = 1; z <= 3; ++z)
    for (int j = 0; j < spans; j += every)
      for (int i = 0; i < spans; i += every)
        b.floor(panel(i, j, z), panel(i + every - 1, j + every - 1, z), 1);
  return with_lists(b);
}

// Makes b in project slot with the storey list and the per-storey records that the input
// program makes for a new model (the engine's first stage reads them); "" or the reason.
inline std::string make_building(const building& b, int16_t slot) {
  if (std::string e = make_project(b, slot); !e.empty()) return e;
  wfc_project_set(slot);
  const bool made = wekst_rebuild() == 0 && kai_names_sync() == 0 && kaibetsu_reset() == 0;
  wfc_closeall();
  return made ? "" : "the storey records cannot be made";
}

// What the steps up to the generated model gave.
struct generated_model {
  std::string error;     // why a step could not be made ("" when they all ran)
  int load = LOAD_OK;    // the input program's load
  int found = 0;         // findings of its data check
  int32_t elements = 0;  // WL_ELM records of the generated model
  bool generated = false;  // the generation completed (CCPM_FLOORS)
};

// Makes b in project slot, loads it in the input program, checks and saves it, and runs
// the model generation's passes as its driver does; project slot is current afterwards.
template <class Step>
generated_model generate(const building& b, int16_t slot, Step&& step) {
  generated_model g;
  if (std::string e = make_building(b, slot); !e.empty()) return g.error = e, g;
  wfc_project_set(slot);
  plat_fault_clear();
  step("KOBU", "input load", [&] { g.load = project_load(); });
  if (g.load != LOAD_OK) return g.error = "the project does not load", g;
  step("KOBU", "data check", [&] { g.found = data_check(0); });
  step("KOBU", "model save", [] { model_save(); });
  model_free();
  wfc_closeall();
  plan_state* p = nullptr;
  step("kobuplan", "load", [&] { grid_load(); p = &plan(); });
  step("kobuplan", "opening division", [] { plan_pass_run(PASS_WJ_KSET); grid_save(false); });
  // The completion bits as the generation driver sets them: walls after a whole wall
  // division, floors after whole floor passes on whole walls.
  step("kobuplan", "wall division", [&] {
    wall_split();
    plan_pass_run(PASS_KICNT_BUILD);
    if (!p->wall_incomplete) g_model.ccpm.done |= CCPM_WALLS;
    grid_save();
  });
  step("kobuplan", "placement data", [] { plan_pass_run(PASS_PLACEMENT_DATA); });
  step("kobuplan", "floor division x3", [&] {
    for (int16_t i = 0; i < 3; ++i) {
      p->floor_pass = i;
      wfc_env.err_suppress = i > 0 ? 1 : 0;
      plan_pass_run(PASS_WJ_MAIN);
      plan_pass_run(PASS_FLOOR_LOAD_PASS);
    }
    wfc_env.err_suppress = 0;
    if (!p->floor_incomplete && !p->wall_incomplete) g_model.ccpm.done |= CCPM_FLOORS;
    grid_save();
  });
  g.elements = wfc_rcnt(WF_WL_ELM);
  plan_reset();
  wfc_closeall();
  wfc_project_set(slot);
  const auto ccpm = wfc_read_all<ccpm_rec>(WF_CCPM);
  g.generated = !ccpm.empty() && (ccpm[0].done & CCPM_FLOORS);
  wfc_closeall();
  return g;
}

}  // namespace road_steps
