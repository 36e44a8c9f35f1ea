// Opening a project: load of the building model or its creation from the initial data,
// with the migration of older projects; saving and freeing the model.
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/recfile/catalogue.h"
#include "common/recfile/recfile.h"
#include "common/recfile/version.h"
#include "common/window/dlg_project.h"
#include "input/shell/shell.h"
#include "platform/plat_path.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"

namespace {

// Refuse the project: say why, log it, hold no array. Nothing has been written.
int16_t refuse(const std::string& why) {
  model_release(g_model);
  comp_logf("project %d: %s\n", wfc_env.project, why.c_str());
  mbox_warn(why.c_str());
  return LOAD_REFUSED;
}

// Allocate the arrays; on failure the fatal box names the array.
bool alloc_arrays() {
  if (const char* name = model_alloc(g_model)) {
    error_abort((std::string(name) + " malloc error").c_str());
    return false;
  }
  return true;
}

void stamp_version() { g_model.rcnt.version = static_cast<float>(installed_version()); }

int16_t load_existing() {
  wkibo_rec kibo{};
  const char* no_memory = nullptr;
  const std::string fault = model_load(g_model, kibo, &no_memory);
  if (no_memory) {
    error_abort(fault.c_str());
    return LOAD_NO_MEMORY;
  }
  if (!fault.empty()) return refuse(fault);
  // Everything read and sound: only now may the migration write.
  data_migrate(static_cast<double>(g_model.rcnt.version));
  stamp_version();
  input_title_set(std::string(kibo.name, strnlen(kibo.name, sizeof kibo.name)).c_str());
  return LOAD_OK;
}

int16_t load_new(const char* proposed = "UnName") {
  char name[33] = {}, above[3] = "0", below[3] = "0", pent[3] = "0", xs[4] = "0",
       ys[4] = "0";
  std::memcpy(name, proposed, plat_cp932_cut(proposed, strnlen(proposed, 32), 32));
  char* const bufs[INIT_DATA_FIELDS] = {name, above, below, pent, xs, ys};
  init_data_dlg(0, bufs);
  if (!name[0]) return LOAD_CANCELLED;
  return project_create(name, std::atoi(above), std::atoi(below), std::atoi(pent),
                        std::atoi(xs), std::atoi(ys));
}

int16_t create_model(const char* name, int above, int basement, int penthouse, int xspans,
                     int yspans, const wkibo_rec* keep);

// True when no file of the lattice holds records (each missing, or empty): a header with
// such files names a building yet to be made, such as a master set's working copy.
bool lattice_files_absent() {
  char dir[160];
  if (!wfc_project_dir(wfc_env.project, dir, sizeof dir)) return false;
  for (int n : {WF_RCNT, WF_IDSEG, WF_PSEG, WF_WSEG, WF_WSEG2, WF_SSEG, WF_ASEG}) {
    const wfc_cat_entry* e = wfc_cat_find(n);
    if (!e || !plat_exists(std::string(dir) + "\\" + e->name + ".DAT")) continue;
    if (wfc_open(n) != 0 || wfc_rcnt(n) != 0) return false;
  }
  return true;
}

// The model made anew from the header's counts, as a new project is; counts that name no
// building (a master set's header holds zeros) are asked for with the initial data, the
// header's name proposed.
int16_t load_from_header() {
  wkibo_rec kibo{};
  if (wfc_get(WF_WKIBO, 0, kibo) != WFC_GET_OK)
    return refuse("WKIBO: the project header cannot be read");
  const std::string name(kibo.name, strnlen(kibo.name, sizeof kibo.name));
  grid_lattice g;
  if (!lattice_make(kibo.storeys, kibo.basements, kibo.penthouses, kibo.xspans, kibo.yspans, g))
    return load_new(name.c_str());
  return create_model(name.c_str(), kibo.storeys, kibo.basements, kibo.penthouses, kibo.xspans,
                      kibo.yspans, &kibo);
}

}  // namespace

int16_t project_create(const char* name, int above, int basement, int penthouse, int xspans,
                       int yspans) {
  return create_model(name, above, basement, penthouse, xspans, yspans, nullptr);
}

namespace {

// The model of a new project; with `keep` (the header of a project that has one) the header
// and the base records already there stay as they are.
int16_t create_model(const char* name, int above, int basement, int penthouse, int xspans,
                     int yspans, const wkibo_rec* keep) {
  grid_lattice g;
  // The initial data allow 1-7 storeys, 0-1 basement and penthouse; a header kept may hold
  // what grid edits made of them.
  const bool initial = above >= 1 && above <= NEW_PROJECT_MAX_ABOVE && basement >= 0 &&
                       basement <= NEW_PROJECT_MAX_BASEMENTS && penthouse >= 0 &&
                       penthouse <= NEW_PROJECT_MAX_PENTHOUSES;
  if ((!keep && !initial) || !lattice_make(above, basement, penthouse, xspans, yspans, g))
    return refuse("WKIBO: initial counts " + std::to_string(above) + ", " +
                  std::to_string(basement) + ", " + std::to_string(penthouse) + ", " +
                  std::to_string(xspans) + ", " + std::to_string(yspans) +
                  " are outside 1-7, 0-1, 0-1, 1-100, 1-100");
  g_model.rcnt = rcnt_rec{};
  g_model.ccpm = ccpm_rec{};
  rcnt_layout(g_model.rcnt, g, above, basement, penthouse);
  // The arrays first, so that a failed allocation leaves the project without a header.
  if (!alloc_arrays()) return LOAD_NO_MEMORY;

  wkibo_rec kibo{};
  const size_t len = plat_cp932_cut(name, strnlen(name, 64), 30);
  std::memcpy(kibo.name, name, len);
  kibo.storeys = static_cast<int16_t>(above);
  kibo.basements = static_cast<int16_t>(basement);
  kibo.penthouses = static_cast<int16_t>(penthouse);
  kibo.xspans = static_cast<int16_t>(xspans);
  kibo.yspans = static_cast<int16_t>(yspans);
  kibo.si_units = 1;
  webase2_rec base{};
  std::memcpy(base.head.name, kibo.name, sizeof kibo.name);
  base.head.storeys = kibo.storeys;
  base.head.basements = kibo.basements;
  base.head.penthouses = kibo.penthouses;
  base.head.xspans = kibo.xspans;
  base.head.yspans = kibo.yspans;
  if (keep) kibo = *keep;
  const bool write_base = !keep || wfc_rcnt(WF_WEBASE) <= 0;
  const bool write_base2 = !keep || wfc_rcnt(WF_WEBASE2) <= 0;
  if (wfc_writ(WF_WKIBO, 0, 1, &kibo) < 0 ||
      (write_base && wfc_writ(WF_WEBASE, 0, 1, &base.head) < 0) ||
      (write_base2 && wfc_writ(WF_WEBASE2, 0, 1, &base) < 0))
    return refuse("WKIBO: the project header cannot be written");

  stamp_version();
  input_title_set(kibo.name);
  idseg_renumber(g_model);
  if (g_shell.new_model_tables) g_shell.new_model_tables();
  for (int32_t z = 0; z < g.nz; ++z)
    for (int32_t y = 0; y < g.ny2; ++y)
      for (int32_t x = 0; x < g.nx2; ++x) {
        wseg_rec* edge = model_edge(g_model, x, y, z);
        if (!edge) continue;
        wseg_rec& w = *edge;
        w.slot[WS_MLWLL] = w.slot[WS_MLGIR] = w.slot[WS_SLOT13] = 1;
        w.slot[WS_END_COLUMNS] = 3;
      }
  data_migrate(0);
  return LOAD_OK;
}

}  // namespace

int16_t project_load() {
  g_model.ccpm = ccpm_rec{};
  // Opened by this program, the project has no other writer: what a killed run left goes.
  wfc_project_sweep();
  // A header that cannot be opened is not a new project: model_load refuses it.
  int16_t r;
  if (wfc_open(WF_WKIBO) == 0 && wfc_rcnt(WF_WKIBO) == 0)
    r = load_new();
  else if (wfc_open(WF_WKIBO) == 0 && lattice_files_absent())
    r = load_from_header();
  else
    r = load_existing();
  if (r == LOAD_OK && g_shell.model_loaded) g_shell.model_loaded();
  return r;
}

int model_save() {
  const int r = model_save_whole(g_model);
  if (r < 0) plat_run_failed("project " + std::to_string(wfc_env.project) + " could not be saved");
  if (r != 0) return r < 0 ? -1 : 0;
  wfc_bukno(wfc_env.project);
  return 0;
}

int model_free() {
  if (g_shell.model_freeing) g_shell.model_freeing();
  model_release(g_model);
  return 0;
}
