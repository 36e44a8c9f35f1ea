// The run of the model generation program: settings, the progress window, the model load,
// the five stages in their fixed order, the completion bits in CCPM and the save.
#include <string>
#include <vector>

#include "common/progress/progress.h"
#include "common/progress/warn.h"
#include "common/recfile/reccheck.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/walldiv.h"
#include "common/window/win_slot.h"
#include "modelgen/counts.h"
#include "modelgen/modelgen.h"
#include "platform/plat_script.h"
#include "platform/plat_text.h"

namespace {

// Completion bits of CCPM word 0 set by this program.
constexpr int32_t kWallsDone = 0x1, kFloorsDone = 0x2;

// The self-weight files, emptied before the self-weight pass writes them.
int mjs_clear() {
  wfc_clear(WF_KW_MJS);
  wfc_clear(WF_KW_SJW);
  return 0;
}

// The cells of a step's walk, handed to each of its cell passes in turn.
struct cell_step {
  const plan_pass* passes;
  int count;
};

void run_cell_step(int x, int y, int z, void* arg) {
  const cell_step& s = *static_cast<const cell_step*>(arg);
  for (int i = 0; i < s.count; ++i) plan_cell_run(s.passes[i], x, y, z);
}

void walk(plan_range range, int z0, int z1, std::initializer_list<plan_pass> passes) {
  const cell_step s{passes.begin(), static_cast<int>(passes.size())};
  plan_walk_edges(range, z0, z1, run_cell_step, const_cast<cell_step*>(&s));
}

// Step 8: the structure kind of each level (WKAI record nz - z) decides the 2x4 marks.
void storey_marks_step() {
  const int nx2 = plan_nx2(), ny2 = plan_ny2(), nz = plan_levels();
  auto cell = [](int x, int y, int z, bool tbf) {
    if (tbf) plan_cell_run(PASS_STOREY_KIND_MARKS, x, y, z);
    plan_cell_run(PASS_WJ_JIJYU_SET, x, y, z);
  };
  auto two_by_four = [&](int z) {
    wkai_rec k{};
    wfc_get(WF_WKAI, nz - z, k);
    return k.kind == 0;
  };
  for (int y = 1; y <= ny2 - 2; y += 2)
    for (int z = 1; z < nz; ++z) {
      const bool tbf = two_by_four(z);
      for (int x = 0; x <= nx2 - 1; x += 2) cell(x, y, z, tbf);
    }
  for (int x = 1; x <= nx2 - 2; x += 2)
    for (int z = 1; z < nz; ++z) {
      const bool tbf = two_by_four(z);
      for (int y = 0; y <= ny2 - 1; y += 2) cell(x, y, z, tbf);
    }
}

// Step 14: support mask on every edge, wall ends on those of the inner running range.
void support_step(int x, int y, int z, void*) {
  plan_cell_run(PASS_ELM_SUPPORT_MASK, x, y, z);
  edge_naming n;
  edge_name(x, y, n);
  const int last = n.x_direction ? plan_nx2() : plan_ny2();
  if (n.run >= 2 && n.run <= last - 3) plan_cell_run(PASS_ELM_WALL_ENDS, x, y, z);
}

// Step 17: inner edges of levels 1.. with a wall placed.
void wall_load_step(int x, int y, int z, void*) {
  const idseg_rec* c = plan_cell(x, y, z);
  if (c && (c->flags & EDGE_WALL)) plan_cell_run(PASS_OPENING_WALL_LOAD, x, y, z);
}

// Every X line (y odd) and level, then every Y line (x odd) and level.
void line_walk(plan_pass id, int z0) {
  const int nz = plan_levels();
  for (int y = 1; y <= plan_ny2() - 2; y += 2)
    for (int z = z0; z < nz; ++z) plan_cell_run(id, 0, y, z);
  for (int x = 1; x <= plan_nx2() - 2; x += 2)
    for (int z = z0; z < nz; ++z) plan_cell_run(id, x, 0, z);
}

void node_walk(plan_pass id) {
  for (int z = 0; z < plan_levels(); ++z)
    for (int y = 1; y <= plan_ny2() - 2; y += 2)
      for (int x = 1; x <= plan_nx2() - 2; x += 2) plan_cell_run(id, x, y, z);
}

// Step 21: every X edge position (y odd, x even 2..nx2-1), then every Y edge position.
void position_walk(plan_pass id) {
  for (int y = 1; y <= plan_ny2() - 2; y += 2)
    for (int x = 2; x <= plan_nx2() - 1; x += 2) plan_cell_run(id, x, y, 0);
  for (int x = 1; x <= plan_nx2() - 2; x += 2)
    for (int y = 2; y <= plan_ny2() - 1; y += 2) plan_cell_run(id, x, y, 0);
}

// The files the generation reads that other programs own: the model, the storey and span
// tables, the designer's lists and masters, the settings, the member settings and the roof
// data. Each is checked whole before the generation changes anything.
const std::vector<const char*> kInputs = {
    "WKIBO",  "RCNT",  "IDSEG", "P_SEG", "W_SEG",  "W_SEG2", "S_SEG",  "A_SEG",  "WKAI",
    "WSPX",   "WSPY",  "JIS_K", "SNOWS", "KI_WL",  "SO_GS",  "WKHAN",  "WLIST",  "SLIST",
    "GLIST",  "TLIST", "CTLST", "KLIST2X4", "MCONC", "MTETSU", "MLOAD", "MLWLL", "MLGIR",
    "MHIWLL", "MSLBDL", "WL_SQAR", "YANED"};
// The register's code of a damaged input of the generation.
constexpr int16_t kDamagedInput = 1900;

// The end of a stopped run: the completion bits stay clear (CCPM's pending write is dropped)
// and the program ends with 1.
int stopped() {
  wfc_fclose(WF_CCPM);
  plan_reset();
  wfc_closeall();
  reccheck_gate_on(false);
  win_close(0);
  return 1;
}

// A file that failed the file check stops the run: the register's entry, the run log, the
// progress area and the last line name the file, record and byte.
int damaged_stop() {
  const std::string where = reccheck_gate_fault_take().text();
  err_regist_at(kDamagedInput, where.c_str());
  comp_logf("%s; the model generation stops\n", where.c_str());
  progress_line((std::string(err_message(kDamagedInput)) + " " + where + "\n").c_str());
  plat_run_failed(where + "; the model generation stops");
  return stopped();
}

// A write that failed stops the run: the message names the file and the cause.
int write_stop() {
  const std::string why = wfc_fault()[0] ? wfc_fault() : "CCPM.DAT: cannot be written";
  comp_logf("write error: %s; the model generation stops\n", why.c_str());
  plat_run_failed("write error: " + why + "; the model generation stops");
  progress_line((sj("書き込みエラー: ") + why + "\n").c_str());
  return stopped();
}

}  // namespace

void plan_bind_own() {
  plan_pass_bind(PASS_MJS_CLEAR, mjs_clear);
  plan_pass_bind(PASS_KICNT_BUILD, kicnt_build);
  plan_pass_bind(PASS_PLACEMENT_DATA, placement_data);
}

int wall_split() {
  const int top = plan_levels() - 1;
  walk(PLAN_FULL, 0, top, {PASS_ELM_LINK_PASS, PASS_ELM_JOINT_SIDE});                 // 1
  walk(PLAN_INNER, 0, top, {PASS_ELM_GEOMETRY, PASS_WJ_ELKE, PASS_END_PIER_CHECK});   // 2
  plan_pass_run(PASS_INCL_OPEN_APPLY);                                                // 3
  plan_pass_run(PASS_SMALL_OPEN_PASS);                                                // 4
  plan_pass_run(PASS_FLOOR_WALL_PASS);                                                // 5
  plan_pass_run(PASS_RC_WALL_SPLIT_PASS);
  walk(PLAN_FULL, 1, top, {PASS_ELM_MEMBER_MERGE});                                   // 6
  plan_pass_run(PASS_MJS_CLEAR);                                                      // 7
  storey_marks_step();                                                                // 8
  plan_pass_run(PASS_SQAR_TABLE_LOAD);                                                // 9
  walk(PLAN_INNER, 0, top - 1, {PASS_FOUND_BEAM_DIVIDE});                             // 10
  plan_pass_run(PASS_SQAR_TABLE_FREE);                                                // 11
  node_walk(PASS_CANT_BEAM_SET);                                                      // 12
  plan_pass_run(PASS_CANT_MARK);                                                      // 13
  plan_walk_edges(PLAN_FULL, 0, top, support_step, nullptr);                          // 14
  line_walk(PASS_LINE_OFFSET_SET, 0);                                                 // 15
  plan_pass_run(PASS_NODE_DIR_MARK);                                                  // 16
  plan_pass_run(PASS_BEAM_RUN_PASS);
  plan_walk_edges(PLAN_INNER, 1, top, wall_load_step, nullptr);                       // 17
  plan_pass_run(PASS_LINE_COORD_SET);                                                 // 18
  plan_pass_run(PASS_LINE_POS_SET);
  line_walk(PASS_MEMBER_REBASE_LINE, 1);                                              // 19
  plan_pass_run(PASS_WALL_QTY_PASS);                                                  // 20
  position_walk(PASS_LEVEL_BASE_SET);                                                 // 21
  walk(PLAN_FULL, 1, top, {PASS_AXIAL_WALL_MARK, PASS_SPANDREL_THICKNESS});           // 22
  plan_pass_run(PASS_GL_END_ZONES);                                                   // 23
  plan_pass_run(PASS_USE_TEKKIN);                                                     // 24
  return 0;
}

int plan_run() {
  plan_state& p = plan();
  wfc_ini_read();
  wfc_install_sweep();
  wfc_set_lognames("WJIDO.LOG", "JERR");
  wfc_log_hold(true);  // it starts no other program: its run-log lines are written in pieces
  wfc_sync_at_bits(true);  // its work files are results: one sync before the completion bits
  progress_line_bind(progress_area_line);
  p.project = wfc_bukno(0);
  // A number that names no project folder is refused before any path is built from it.
  if (wfc_project_set(p.project) != 0) {
    comp_logf("Project Number Error(%d)\n", p.project);
    plat_run_failed("Project Number Error(" + std::to_string(p.project) + ")");
    return 0;
  }
  comp_log(nullptr);
  cerr_clear();
  wfc_project_sweep();

  progress_window_open(2, sj("計算中"));
  // The bits claim the files this run rewrites: they are cleared on disk before any of them
  // is touched, and set again only once every file of their step is in place.
  wfc_fault_clear();
  if (wfc_done_clear(CCPM_ALL) != 0) return write_stop();
  // Every file the run reads is checked before its first read: a damaged input stops the
  // run before it writes anything.
  reccheck_gate_on(true);
  if (!reccheck_gate_check_files(kInputs)) return damaged_stop();
  wfc_clear(WF_WL_ELM);
  wfc_clear(WF_GL_ELM);

  if (grid_load() != 0) {
    comp_log("m_init error\n");
    plat_run_failed("project " + std::to_string(p.project) + ": the model cannot be loaded (m_init error)");
    wfc_closeall();
    reccheck_gate_on(false);
    win_close(0);
    return 0;
  }
  progress_line(sj("イニシャライズ\n"));
  plan_pass_run(PASS_GEN_VIEW_INIT);
  plan_pass_run(PASS_GEN_PLAN_DRAW);
  warn_stage_clear(0);
  g_model.ccpm.done = 0;

  progress_line(sj("開口分割\n"));
  plan_pass_run(PASS_WJ_KSET);
  // The element table goes to disk first with the wall division's save, which the walls bit
  // claims: written here too it would be written, compared and synced once more for nothing.
  grid_save(false);
  if (wfc_write_failed()) return write_stop();

  progress_line(sj("壁分割\n"));
  wall_split();
  plan_pass_run(PASS_KICNT_BUILD);
  if (wfc_write_failed()) return write_stop();
  if (reccheck_gate_fault_pending()) return damaged_stop();
  if (!p.wall_incomplete) g_model.ccpm.done |= kWallsDone;
  grid_save();
  if (wfc_write_failed()) return write_stop();

  progress_line(sj("配置用データ作成\n"));
  plan_pass_run(PASS_PLACEMENT_DATA);

  progress_line(sj("床分割\n"));
  for (int16_t i = 0; i < 3; ++i) {
    p.floor_pass = i;
    if (i > 0) wfc_env.err_suppress = 1;
    plan_pass_run(PASS_WJ_MAIN);
    plan_pass_run(PASS_FLOOR_LOAD_PASS);
  }
  wfc_env.err_suppress = 0;
  if (wfc_write_failed()) return write_stop();
  if (reccheck_gate_fault_pending()) return damaged_stop();

  // Floors rest on the walls: without a complete wall division they are not complete either.
  if (!p.floor_incomplete && !p.wall_incomplete) g_model.ccpm.done |= kFloorsDone;
  warn_save();
  grid_save();
  plan_reset();
  // CCPM is put in place after every other file; a file that fails keeps the bits clear.
  if (wfc_closeall() != 0 || wfc_write_failed()) return write_stop();
  reccheck_gate_on(false);
  win_close(0);
  return 0;
}
