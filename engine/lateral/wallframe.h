// The wall-frame model of a building for one analysis case: every frame line (a grid line
// seen in elevation) is cut into wall atoms (wall piers, wall beams, girders, foundation
// beams), merged into continuous members, numbered and written to the element tables
// WT_CTL, WTJT and WT_ELM, with the two-by-four pier properties and the section records.
// The tables it writes are read back through engine/wallframe/frame_lines.h.
#pragma once
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/recfile/recfile.h"
#include "engine/control/calc_io.h"

#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/wallforce.h"
#include "common/recfile/records/wallframe.h"
#include "engine/wallframe/frame_lines.h"

// Limits of one frame line.
enum { LINE_LEVELS = 121, LINE_JOINTS = 100, LINE_EXTRA_LOADS = 100, LINE_NEZI_READS = 32000 };

// The opening beside one end of a wall pier: lower-right and upper-right corner (x, height).
struct wf_opening_side {
  uint8_t present = 0;
  int32_t rd[2] = {}, ru[2] = {};
};

// Load-path links of an atom (see load_paths_link): the atom number (index + 1 within its
// level) of the linked atom, 0 none. The slot fixes the level the number is looked up in.
enum wf_link : uint8_t {
  LK_NO, LK_FIRST_LEFT, LK_FIRST_RIGHT, LK_TOP_UP, LK_LEFT_DOWN, LK_TOP_LEFT, LK_TOP_RIGHT,
  LK_RIGHT_UP, LK_BTM_DOWN, LK_BTM_LEFT, LK_BTM_RIGHT, LK_SLOTS
};

// One wall atom of a frame line. e is its WT_ELM record; the rest is kept in memory only.
struct wf_atom {
  wt_elm_rec e{};
  kw_gost_rec gost{};
  float len = 0, height = 0, thick = 0;   // member length, height (or depth), thickness, mm
  int32_t load_rec = 0;                   // column load record of a pier, girder one of a beam
  int32_t gl_rec = 0;                     // GL_ELM record of a beam
  int16_t walk = 0;                       // cell index along the line
  double top_angle = 0;                   // degrees
  uint32_t flags = 0;                     // ELM_ATM flag word
  uint8_t sp = 0;                         // support mark (1: foundation beam above level 0)
  int32_t end_add = 0;                    // extra length at the element's ends
  uint8_t deleted = 0, narrow = 0;
  int32_t rec_no = 0;                     // WT_ELM record number
  float hirg = 0;                         // member-specific inflection ratio
  wtjt_rec jt[LINE_JOINTS]{};
  int16_t jt_n = 0;
  int32_t extra_loads[LINE_EXTRA_LOADS]{};
  int16_t extra_n = 0;
  wf_opening_side side[2];                // left, right end
  int16_t kh = 0;                         // opening height beside a pier
  int16_t link[LK_SLOTS]{};               // load-path links
  kw_fow_rec fow{};                       // forces of a pier
  kw_fog_rec fog{};                       // forces of a wall beam or girder
};

// One output level of the line being built.
struct wf_level {
  wf_atom* atoms = nullptr;               // count atoms (kjcnt of the level allocated)
  float tau = 0, han = 0;
  int16_t count = 0;
  int32_t alpha = 0;                      // KW_NEZI byte 20 of the level and line
};

// The case of a wall-frame call (its load_case argument): the seismic and the wind loading,
// the capacity forces, then the seismic and the wind loading of the second force set (the
// KW_FOW2 family). The first three are the blocks of KW_OVH.
enum wall_frame_case : int16_t {
  FRAME_SEISMIC = OVH_SEISMIC, FRAME_WIND = OVH_WIND, FRAME_CAPACITY = OVH_CAPACITY, FRAME_SEISMIC_2,
  FRAME_WIND_2, FRAME_CASES
};

using wf_post_fn = int (*)(int16_t load_case, int16_t variant, int16_t storey);

// Run state of the wall-frame builder: one owner, reset by wf_reset (tests; a new process).
struct wf_state {
  // The case of the current call and the files it chose (kept until the next call).
  int16_t kind = 0, load_case = 0, variant = 0, storey = 0;
  int out_w = 137, out_g = 136, load_g = WF_KW_KJG, load_c = WF_KW_KJC;
  // The wall-force pair (seismic-type, wind-type) of the last wall-end case; the wall file of
  // the output pair follows its seismic-type file, the girder file is left alone.
  int fow_pair[2] = {137, 148};
  // Arrays of one call.
  int levels = 0, lattice = 0, xspans = 0, yspans = 0;
  int16_t* kjcnt = nullptr;               // atoms per level
  int kjcnt_n = 0;
  std::vector<std::vector<kw_nezi_rec>> spn_nezi;
  std::vector<wkouzsn_rec> kouzou;
  std::vector<han_i_rec> han_i;
  std::vector<kw_senai_rec> senai;
  wkhan2_rec han2{};
  // The five counters of a call.
  int32_t line_counter = 0, elm_next = 0, wtjt_next = 0, pier_no = 0, beam_no = 0;
  // The line in progress.
  int dir = 0, line_pos = 0;
  wf_level fl[LINE_LEVELS];
  int16_t han_count = 0;                  // atoms of the line with their own ratio
  int16_t narrow_warn = 0;                // narrow-pier warnings of the call
  bool pass_failed = false;
  // Section set-up: slab factors (-1 until the first section of the process).
  float slab_t = -1.0f, slab_l = -1.0f;
  bool seino_done = false;                // WK_SEINO refreshed in this call
  wf_post_fn post = nullptr;
};
wf_state& wf();
void wf_reset();
// The post step that follows the two passes of a stress run (nullptr: none).
void wf_post_bind(wf_post_fn fn);

// Builds the wall frame of the case; 0, or -1 on a failure (also of a direction pass).
int wall_frame_build(int16_t kind, int16_t load_case, int16_t variant, int16_t storey);
// The output pair (wall forces, girder forces) and load pair (girder, column) of a case.
struct wf_files {
  int wall, girder, load_g, load_c;
};
wf_files wf_case_files(int16_t load_case, int16_t variant, int16_t storey, wf_files previous);
// The files the call of a case deletes.
std::vector<int> wf_case_clears(int16_t load_case, int16_t variant, int16_t storey);

// One direction pass (0 X, 1 Y) over every frame line; 0 or -1.
int wall_atoms_build(int dir);
int node_angles(int x, int y, int z, double* plan, double* lean);
double pt_angle_deg(double x1, double y1, double x2, double y2);
int32_t pt_dist_round(const int32_t a[2], const int32_t b[2]);
// key 0 position, 1 height of L_D; order 0 ascending, 1 descending.
void atom_sort(int first, int last, wf_atom* atoms, int order, int key);
void point_sort(int first, int last, int32_t (*pts)[2], int order, int key);
int opening_group_merge(int x, int y, int z, int n, const elm_opn* in, elm_opn* out);

// Merging steps on the line in progress.
int pier_stack_test(int level, int a, int b);
int pier_stack_merge();
int atom_line_join();
int opening_height_set();
int narrow_wall_check();
int set_wtjt(int level, int a, int b);

// Load paths of the line in progress: links of every atom, the path mark of unsupported piers.
int load_paths_link(int dir, int cell);
// The atom linked from a in slot k (level z of a): nullptr when there is none.
wf_atom* wf_linked(int z, const wf_atom& a, int k);
// The level a slot's link lies in, for an atom of level z.
int wf_link_level(int z, int k, const wf_atom& a);
// WT_ELM neighbours, beam links and a beam's end distances of atom a (level z) from its links.
void wf_link_fields(int z, wf_atom& a);
// Member forces of the line in progress into the case's force files; 0 or -1.
int member_forces_write(int dir);
int beam_vertical_forces(int level, wf_atom& a, int t);

// The element-table writer of the line in progress; 0 or -1.
int wt_table_write(int dir, int pos);
int pier_end_openings(int z, int y, int x, const wf_atom& a, int16_t entry[2], int8_t sub[2]);

// Whether an atom is a wall pier.
inline bool wf_is_pier(const wf_atom& a) { return (a.flags & ATM_WALL_COLUMN) != 0; }

// Two-by-four pier properties of a pier; thickness out.
int pier_2x4_props(wf_atom& a, double* thickness);
void seino_derive(wk_seino_rec& s, const wkhan2_rec& han2, const hoke_rec& hoke);

// Section routines.
int gost_init();
int gost_beam_section(int x, int y, int z, int sub, kw_gost_rec* out);
int gost_wall_section(const char* name, double length, double thick, kw_gost_rec* out);
double round5(double x);
