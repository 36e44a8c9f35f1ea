// The roof program's run state: the ten storey blocks, the edit history, the storey table and
// the named lists of the project, the current storey, and the load and save of the project's
// roof data. One owner for the run (roof()), one reset (roof_reset, tests).
//
// The building model is read only: loaded into the model of common/model (g_model) and never
// written back. Roof coordinates are the model's own (no shift).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/memload/yaned.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "roof/items/roof_hist.h"
#include "roof/items/roof_items.h"

struct roof_state {
  yane_images blocks;                    // ten storey blocks, storey s in block s
  roof_history hist;
  std::vector<wkai_rec> kai;             // storey table, top level first
  std::vector<slist_rec> slist;          // floor lists
  std::vector<glist_rec> glist;          // beam lists
  int cur_storey = 0;                    // block shown and edited
  int16_t project_no = 0;
  bool unsaved_exit = false;             // "未保存終了": no save at the close
  bool model_held = false;               // a building model is loaded
  std::string data_fault;                // why the roof data set failed the file check ("" read whole)

  yane_image& cur() { return blocks[static_cast<size_t>(cur_storey)]; }
  int n_kai() const { return static_cast<int>(kai.size()); }
};

roof_state& roof();
// The run state back to its start: blocks empty, history cleared, lists and model released.
void roof_reset();

// ---- the chain of loads -------------------------------------------------------------------
// The model-load failure box: OK ends the program (exit code 1), Cancel goes on without a
// model. Programs (and tests) may replace it; the default is mbox_fatal.
using roof_fatal_fn = int (*)(const char* text_cp932);
void roof_set_fatal_box(roof_fatal_fn fn);
// Settings chain, project number (WBUK.DAT) and the building model. Also the reload "再".
void roof_data_load();
// The building model of the current project, read only. 0, or -1 with the reason (CP932,
// "規模データエラー", "idseg malloc error" ..., "IDSEG Undefined" ...) after the failure box;
// the model then counts as empty.
int roof_seg_load(std::string* why = nullptr);
// Storey table, floor lists, beam lists and the roof data of all storeys (the blocks cleared
// first); the current storey becomes n_kai - 2, within 0-9. A roof data set that fails the
// file check (yaned_check) is not read: the blocks stay empty, data_fault names the file,
// record and byte, and the result is the refusal for the designer (CP932; also in the run
// log), else it is empty.
std::string roof_list_load();
// Writes the ten blocks as the project's roof data set; the writer's record count, or -1 (a
// set refused at the load is never written over).
int roof_save();
// "ﾌｧｲﾙ削除": the project's roof data set removed and the ten blocks cleared (a refused set
// with them: the empty set may then be saved).
void roof_file_delete();
// The close: the roof data written unless unsaved_exit or refused at the load (a write that
// fails says so in a box and fails the run), the lists, model and history freed.
void roof_close();

// ---- storeys ----------------------------------------------------------------------------------
// The floor list: entry i shows the storey table's record i and stands for storey index
// n_kai - 2 - i. Only entries whose storey index lies in 0-9 are offered.
struct floor_entry {
  std::string name;  // CP932
  int storey = 0;
};
std::vector<floor_entry> floor_entries();
// The storey name of block f as the data check prints it: record n_kai - 2 - f of the storey
// table, "" when there is none.
std::string storey_name(int f);
// Elevation (mm) of lattice level n: the z of the first node cell of the level, rows then
// columns; 0 for a level without a node or outside the lattice.
int level_elev(int n);
// The floor list entry n (1-based) of SLIST: its span direction, 0 when there is none.
int slist_direction(int n);
