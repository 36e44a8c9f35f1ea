// The model generation program kobuplan: its run state (the element table the passes fill),
// the element accessor, the table of generation passes with their binding, and the lattice
// walks of the passes.
//
// The run is one fixed sequence of passes (plan_run). Each pass is an entry of the pass
// table, bound by the module that builds it (plan_pass_bind for a pass run once,
// plan_cell_bind for a pass run on every cell of a walk). An entry that is not bound is
// logged once per run in the run log (WJIDO.LOG) as not built, and the completion bit of
// its stage (walls 1, floors 2) is not set at the end of the run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/masters.h"

// ---- The passes, in the order of the run -----------------------------------------------
enum plan_pass : int {
  // イニシャライズ
  PASS_GEN_VIEW_INIT,       // gen_view_init: projection of the progress window on the building
  PASS_GEN_PLAN_DRAW,       // gen_plan_draw: the grid of the top level in plan
  // 開口分割
  PASS_WJ_KSET,             // WJ_KSET: opening division (once)
  // 壁分割: the steps of wall_split; "cell" entries run on every cell of their walk
  PASS_ELM_LINK_PASS,       // step 1  cell  all edges, full range: links and link mask
  PASS_ELM_JOINT_SIDE,      // step 1  cell  (same walk, after the links of that cell)
  PASS_ELM_GEOMETRY,        // step 2  cell  all edges, inner range
  PASS_WJ_ELKE,             // step 2  cell  element shaping, after elm_geometry of the cell
  PASS_END_PIER_CHECK,      // step 2  cell  short end wall columns, after WJ_ELKE of the cell
  PASS_INCL_OPEN_APPLY,     // step 3  once  inclusive openings
  PASS_SMALL_OPEN_PASS,     // step 4  once  small-opening join (walks itself)
  PASS_FLOOR_WALL_PASS,     // step 5  once  walls without a wall below: walls on floors
  PASS_RC_WALL_SPLIT_PASS,  // step 5  once  concrete storeys
  PASS_ELM_MEMBER_MERGE,    // step 6  cell  all edges, full range, levels 1..nz-1
  PASS_MJS_CLEAR,           // step 7  once  delete KW_MJS and KW_SJW (bound by the driver)
  PASS_STOREY_KIND_MARKS,   // step 8  cell  full range, levels 1..nz-1, two-by-four levels only
  PASS_WJ_JIJYU_SET,        // step 8  cell  self weight of walls and beams on floors
  PASS_SQAR_TABLE_LOAD,     // step 9  once  sqar_table(1)
  PASS_FOUND_BEAM_DIVIDE,   // step 10 cell  inner range, levels 0..nz-2
  PASS_SQAR_TABLE_FREE,     // step 11 once  sqar_table(0)
  PASS_CANT_BEAM_SET,       // step 12 cell  every node cell (x, y odd), levels 0..nz-1
  PASS_CANT_MARK,           // step 13 once
  PASS_ELM_SUPPORT_MASK,    // step 14 cell  all edges, full range
  PASS_ELM_WALL_ENDS,       // step 14 cell  same walk, running index 2..last-2 only
  PASS_LINE_OFFSET_SET,     // step 15 line  every X line and level, then every Y line
  PASS_NODE_DIR_MARK,       // step 16 once
  PASS_BEAM_RUN_PASS,       // step 16 once
  PASS_OPENING_WALL_LOAD,   // step 17 cell  inner range, levels 1..nz-1, cells with a wall
  PASS_LINE_COORD_SET,      // step 18 once
  PASS_LINE_POS_SET,        // step 18 once
  PASS_MEMBER_REBASE_LINE,  // step 19 line  levels 1..nz-1
  PASS_WALL_QTY_PASS,       // step 20 once  WK_ELM, WK_TTL
  PASS_LEVEL_BASE_SET,      // step 21 position  once per edge position (z given as 0)
  PASS_AXIAL_WALL_MARK,     // step 22 cell  all edges, full range, levels 1..nz-1
  PASS_SPANDREL_THICKNESS,  // step 22 cell  same walk, after axial_wall_mark of the cell
  PASS_GL_END_ZONES,        // step 23 once
  PASS_USE_TEKKIN,          // step 24 once
  PASS_KICNT_BUILD,         // element counts and load-record numbers (bound by the driver)
  // 配置用データ作成
  PASS_PLACEMENT_DATA,      // WL_SQAR (bound by the driver)
  // 床分割: run for floor passes 0, 1, 2 (plan().floor_pass); errors muted in passes 1, 2
  PASS_WJ_MAIN,             // once per floor pass
  PASS_FLOOR_LOAD_PASS,     // once per floor pass
  PASS_COUNT
};

// A pass run once: returns 0 (its result is logged when not 0 and does not stop the run).
using plan_pass_fn = int (*)();
// A pass run on one cell (x, y, z) of a walk; for "line" entries the cell is (0, y, z) for
// an X line (y odd) and (x, 0, z) for a Y line (x odd); for "position" entries (x, y, 0).
using plan_cell_fn = int (*)(int x, int y, int z);

// Bind fn to a pass (nullptr unbinds); returns the previous binding. A pass is either a once
// or a cell entry (the comments above); binding it with the other kind is refused (nullptr
// returned, nothing bound).
plan_pass_fn plan_pass_bind(plan_pass id, plan_pass_fn fn);
plan_cell_fn plan_cell_bind(plan_pass id, plan_cell_fn fn);
// Forget every binding (tests); the driver's own passes are bound again by plan_bind_own.
void plan_passes_reset();
void plan_bind_own();
// Name of a pass as it appears in the run log ("elm_geometry" ...).
const char* plan_pass_name(plan_pass id);

// Run one entry: a bound once pass is called; an unbound one is logged as not built (once per
// run) and marks its stage incomplete. Returns the pass's result, 0 for an unbound one.
int plan_pass_run(plan_pass id);
// The same for a cell pass on one cell.
int plan_cell_run(plan_pass id, int x, int y, int z);

// ---- Run state ------------------------------------------------------------------------
// The model arrays are those of g_model (common/model); this is what the generation adds.
struct plan_state {
  elm_rec* elm = nullptr;       // the element table, elm_count records, zero at the load
  int32_t elm_count = 0;
  wkibo_rec kibo{};             // project header (name for the title)
  int16_t project = 0;          // current project number
  int16_t floor_pass = 0;       // floor-division pass 0 plain, 1 B, 2 J
  bool wall_incomplete = false; // a wall-division pass was not built: CCPM bit 1 stays clear
  bool floor_incomplete = false;// a floor-division pass was not built: CCPM bit 2 stays clear
  bool logged[PASS_COUNT] = {}; // "not built" already logged this run
  // Random source of run_stamp (std::rand by default; tests bind their own).
  int (*rand_fn)() = nullptr;
  void (*srand_fn)(unsigned) = nullptr;
  // Running record numbers of the passes that append to a file (each pass starts them at 0).
  int32_t gl_elm_next = 0;      // GL_ELM, beam elements
  int32_t ircg_next = 0;        // IRCG, cantilever beams
  int32_t wk_elm_next = 0;      // WK_ELM, wall quantities
  int32_t wk_ttl_next = 0;      // WK_TTL, wall quantity totals
  int32_t hftbl_next = 0;       // HFTBL, opening groups
  bool cant_piece_loaded = false;  // a piece of the running cantilever floor went to the solver
  // The KW_MJS keys (x, y, z of each record) mirrored for project mjs_project (-1: none).
  struct mjs_key {
    int16_t x, y, z;
  };
  std::vector<mjs_key> mjs_keys;
  int16_t mjs_project = -1;
};
plan_state& plan();
// Frees the element table and the model arrays and forgets the run state (tests, run end).
void plan_reset();
// The model generation's whole run state as at program start, in one step: the model and the
// plan state (plan_reset), the member-load library's state (memload_reset), the passes
// bound to the plan (plan_passes_reset; bind them again with plan_bind_own), the
// foundation-beam table, and the run's progress area and warnings record. Tests call it before and after each case.
void modelgen_reset();

// ---- The model: load, save, element accessor -------------------------------------------
// Loads the model of the current project, numbers the wall edges, allocates the element table
// and stamps CCPM; 0, or -1 after showing the reason in the fatal error box.
int grid_load();
// Writes IDSEG, P_SEG, the element table (WL_ELM) and CCPM; 0, or -1 with a run-log line.
// Without elements the table (7.6 KB an element) is left as it stands: the run's first save,
// after the opening division, whose table no completion bit claims and nothing reads back
// before the wall division's save writes it.
int grid_save(bool elements = true);
// Element of edge cell (x, y, z). Coordinates outside the lattice show "ELMI Access Error
// 位置(x,y,z)" in the fatal error box; a cell that is not an edge or whose element number
// is not below the element count logs "ELMI Element Error" with the cell; both give nullptr.
elm_rec* ELMI(int x, int y, int z);
// Five-digit run stamp from the random source (0 to 99999).
int32_t run_stamp();

// Lattice sizes of the loaded model (0 before the load).
int32_t plan_nx2();
int32_t plan_ny2();
int32_t plan_levels();
// IDSEG cell (x, y, z); nullptr outside the lattice.
idseg_rec* plan_cell(int x, int y, int z);
// The cell's IDSEG flags carry CELL_HIDDEN (false outside the lattice).
bool plan_hidden(int x, int y, int z);

// ---- Walks ----------------------------------------------------------------------------
// Every X edge (y odd: 1..ny2-2, then levels z0..z1, then x even over the range), followed by
// every Y edge (x odd, levels, y even). The full range runs the even index from 0 to the last,
// the inner range from 2 to the last - 2. fn's results are not checked.
enum plan_range { PLAN_FULL, PLAN_INNER };
void plan_walk_edges(plan_range range, int z0, int z1, void (*fn)(int x, int y, int z, void* arg),
                     void* arg);

// ---- Driver ---------------------------------------------------------------------------
// The program body: the whole run (the window layer's entry calls it through auto_main).
int plan_run();
// The wall division: the steps of the wall-division table in their order; returns 0.
int wall_split();
// The message hook of the passes: this program drains no messages; returns 0.
int pump_stub();
