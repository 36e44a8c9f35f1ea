// The commit of a grid edit: every file written on a stage of the project folder, swapped in
// in one step; then the model in memory, the derived storey files and the floor regions.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/recfile/recfile.h"
#include "common/memload/yaned.h"
#include "input/edit/edit.h"
#include "input/shell/shell.h"
#include "input/tables/tables.h"
#include "platform/plat_file.h"
#include "toolkit/plat_msgbox.h"
#include "platform/plat_path.h"
#include "common/recfile/records/engine.h"

namespace {

// Writes a built grid edit to the project as a whole and then makes it the model in memory. The
// grid commands share one frame, run_edit: release the node merges, build, run the after-change
// pass, apply the merges again and commit. The commit fills a stage of the project folder, and
// only after the folder has been replaced does it exchange g_model and rebuild the derived data.
// Until then the old model stays in place, and run_edit gives it back its merges on failure.
template <class T>
int stage_table(const std::string& stage, int n, const std::vector<T>& rows) {
  // Rows whose size differs from the catalogue's record size would be misread later, so they fail
  // before anything is written.
  if (wfc_cat_find(n) && wfc_cat_find(n)->recsize != static_cast<int32_t>(sizeof(T))) return -1;
  return wfc_stage_write(stage, n, rows.data(), static_cast<int32_t>(rows.size()));
}

int stage_remove(const std::string& stage, int n) {
  const wfc_cat_entry* e = wfc_cat_find(n);
  if (!e) return 0;
  return wfc_stage_remove(stage, std::string(e->name) + ".DAT") ? 0 : -1;
}

// Each call returns 0 on success, so the || chains stop at the first failure and its -1 becomes
// the result of the stage.
int fill(const std::string& stage, grid_edit& e) {
  if (model_stage(e.m, stage) != 0) return -1;
  if (wfc_stage_write(stage, WF_WKIBO, &e.t.kibo, 1) || wfc_stage_write(stage, WF_WEBASE2, &e.t.base2, 1))
    return -1;
  if (e.write_webase && wfc_stage_write(stage, WF_WEBASE, &e.t.base2.head, 1)) return -1;
  if (stage_table(stage, WF_WKAI, e.t.kai) || stage_table(stage, WF_WSPX, e.t.spx) ||
      stage_table(stage, WF_WSPY, e.t.spy))
    return -1;
  if (!e.roof.empty()) {
    std::string records;
    const int32_t count = yaned_pack(e.roof.data(), records);
    if (count < 0 || wfc_stage_write(stage, WF_YANED, records.data(), count)) return -1;
  }
  if (e.write_sqar && stage_table(stage, WF_WL_SQAR, e.sqar)) return -1;
  if (e.drop_stor && stage_remove(stage, WF_KW_STOR)) return -1;
  if (e.storeys_changed && stage_remove(stage, WF_WEKST)) return -1;
  return 0;
}

}  // namespace

int grid_commit(grid_edit& e) {
  char dir[128];
  if (!e.m.idseg || !wfc_project_dir(wfc_env.project, dir, sizeof dir)) return -1;
  // No file may stay open in a folder that is about to be replaced. The slots are set again after
  // the stage whether it succeeded or not.
  if (wfc_closeall() != 0) return -1;
  for (int i = 0; i < WFC_SLOTS; ++i) wfc_setfile(i);
  const int r = wfc_folder_staged(dir, [&](const std::string& stage) { return fill(stage, e); });
  for (int i = 0; i < WFC_SLOTS; ++i) wfc_setfile(i);
  if (r != 0) {
    comp_log("grid edit: the project could not be written; it is kept as it was\n");
    return -1;
  }
  // The old arrays are released before the struct copy overwrites their pointers. Blanking e.m
  // afterwards leaves g_model the only owner when e is destroyed.
  model_release(g_model);
  g_model = e.m;
  e.m = model_state{};
  if (e.storeys_changed) {
    kai_names_sync();
    kaibetsu_reset();
    wekst_rebuild();
  }
  if (g_tables_hooks.yuka_layout_all) {
    g_tables_hooks.yuka_layout_all();
    // The layout has changed the model after the commit, so it is saved once more.
    model_save();
  }
  return 0;
}

namespace {

// Build with `build`, run the after-change pass, commit. The command results.
// The node merges are released on the model in memory first and applied again on the new
// model at the same lattice points; an edit that is not committed puts them back.
template <class F>
int run_edit(F build) {
  grid_edit e;
  const char* why = nullptr;
  std::vector<merge_pair> held;
  node_merge_hold(g_model, 0, held);
  // Applying the merges empties `held`, even on the new model, so a commit that fails later needs
  // this copy to restore the old one.
  const std::vector<merge_pair> kept = held;
  const int b = build(e, &why);
  auto keep_old = [&]() {
    held = kept;
    node_merge_hold(g_model, 1, held);
  };
  if (b == 0) {
    keep_old();
    if (why) plat_message_box(why, "", PLAT_MB_OK | PLAT_MB_ICONEXCLAMATION);
    return 0;
  }
  if (b < 0) {
    keep_old();
    comp_log("grid edit: not enough memory; the project is kept as it was\n");
    return -1;
  }
  grid_after_change(e.m);
  node_merge_hold(e.m, 1, held);
  e.m.ccpm.kind_changed[77] = 1;
  if (grid_commit(e) == 0) return 1;
  // g_model is still the old model here, with its merges released since the start.
  keep_old();
  return -1;
}

}  // namespace

// The lambda may capture the arguments and locals by reference because run_edit calls it before
// returning; the other commands below rely on the same.
int grid_line_delete(int axis, int32_t line, int side) {
  return run_edit([&](grid_edit& e, const char** why) {
    return grid_line_delete_build(e, axis, line, side, why);
  });
}
int grid_line_add(int axis, int32_t line, int side, int32_t d) {
  return run_edit([&](grid_edit& e, const char** why) {
    return grid_line_add_build(e, axis, line, side, d, why);
  });
}
int grid_storey_delete(int32_t z) {
  return run_edit([&](grid_edit& e, const char** why) { return grid_storey_delete_build(e, z, why); });
}
int grid_storey_add(int32_t z, int32_t d, int kind) {
  return run_edit([&](grid_edit& e, const char** why) {
    return grid_storey_add_build(e, z, d, kind, why);
  });
}
int span_insert(int32_t x, int32_t y, int dir, int32_t d) {
  return run_edit([&](grid_edit& e, const char** why) {
    return span_insert_build(e, x, y, dir, d, why);
  });
}
