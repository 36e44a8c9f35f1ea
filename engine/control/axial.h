// The axial transfer of the first stage (軸力計算): the member loads of a member-load set are
// carried down the building level by level into the axial forces of the wall columns.
//
// transfer.cpp holds the element-grid helpers (walks along a grid line, element angles,
// links), the primitives that move the 17 transfer components between girder and column
// records, and the sending of walls onto beams, beam ends onto girders and onto wall
// columns. junction.cpp solves the beam-only junction networks and cantilever tips.
// axial.cpp is the driver with the walls standing on floors, the mat-region pressures and
// the foundation-list loads.
//
// Cells are lattice cells (x, y, level); an X edge has odd y, a Y edge odd x. Left and end 0
// are the smaller lattice coordinate. Routines keep the results their callers test (1/0 for
// "delivered", bit masks), as each declaration says.
#pragma once
#include <cstdint>

#include "common/recfile/records/axial.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/walldiv.h"

// The owner of the transfer's run state.
struct axial_state {
  int16_t girder_file = WF_KW_KJG, column_file = WF_KW_KJC;  // the member-load set of the run
  float spread_deg = 90.0f;                     // load-spread angle of walls on beams
  kw_kjg_rec g{};                               // shared girder buffer (the sending record)
  kw_kjc_rec c{};                               // shared column buffer
  int16_t junctions = 0;                        // junction counter, for the process
  int64_t reads = 0, writes = 0;                // member-load and junction record transfers
  // Special load of a wall standing on a floor onto edge (x, y, z) of set `mode`; the
  // member-load library's routine unless a test binds another.
  int (*special_load)(int x, int y, int z, const tlist_load_rec& rec, int mode) = nullptr;
};
axial_state& axial();
// Forgets the run state and the junction counter (tests); the special-load hook is unbound.
void axial_reset();
// Sets the set's girder and column file numbers for mode 0-3 (other modes: 0).
void axial_set_files(int mode);

// Member-load records of the current set through the shared counters. A record number
// outside the file reads zeros and writes nothing; both give -1 with a run-log line.
int kjg_read(int32_t rec, kw_kjg_rec& out);
int kjg_write(int32_t rec, const kw_kjg_rec& in);
int kjc_read(int32_t rec, kw_kjc_rec& out);
int kjc_write(int32_t rec, const kw_kjc_rec& in);
int kjc_read_file(int file, int32_t rec, kw_kjc_rec& out);

// Field access by byte offset on the two records.
inline float gf(const kw_kjg_rec& r, int off) { return rec_f(&r, sizeof r, off); }
inline void gadd(kw_kjg_rec& r, int off, float v) { rec_f_add(&r, sizeof r, off, v); }
inline void gset(kw_kjg_rec& r, int off, float v) { rec_f_set(&r, sizeof r, off, v); }
inline float cf(const kw_kjc_rec& r, int off) { return rec_f(&r, sizeof r, off); }
inline void cadd(kw_kjc_rec& r, int off, float v) { rec_f_add(&r, sizeof r, off, v); }
inline void cset(kw_kjc_rec& r, int off, float v) { rec_f_set(&r, sizeof r, off, v); }
int32_t kjg_state(const kw_kjg_rec& r);
void kjg_state_or(kw_kjg_rec& r, int32_t bits);
int16_t kjg_junction(const kw_kjg_rec& r, int end);
void kjg_junction_set(kw_kjg_rec& r, int end, int16_t number);

// ---- element-grid helpers ----------------------------------------------------------------
// Element of a shown edge cell, without registering anything: nullptr for a cell outside the
// lattice, one that is not an edge, a hidden one (when skip_hidden) or a bad element number.
elm_rec* axial_elm(int x, int y, int z, bool skip_hidden = true);
bool axial_hidden(int x, int y, int z);
int elm_members(const elm_rec& e);
inline bool is_beam(uint32_t p) { return (p & (ATM_WALL_BEAM | ATM_GIRDER | ATM_SMALL_BEAM)) != 0; }
inline bool is_column(uint32_t p) { return (p & ATM_WALL_COLUMN) != 0; }
inline bool is_girder(uint32_t p) { return (p & (ATM_WALL_BEAM | ATM_GIRDER)) != 0; }
// Absolute start of member k along its grid line, mm.
double member_start(const elm_rec& e, int k);

// Bit 1: a wall column on the left of member k, bit 2: on the right (0-3). ends (two groups
// x, y, level, member) gets the column found or the last beam member passed on each side.
int beam_span_ends(int x, int y, int z, int k, int16_t ends[8]);
// Plan angle of the element of (x, y, z), degrees in (-180, 180].
double elm_angle(int x, int y, int z);
// Member of the neighbour (nx, ny) that link slot k of (x, y, z) meets: its last member when
// the link-at-end mask has the slot's bit, else 0 (0 for a slot outside 0-13).
int16_t link_member(int k, int x, int y, int z, int nx, int ny);
// Bit 1: end 0 of member m rests on a support; bit 2: end 1.
int beam_end_supports(int x, int y, int z, int m);
// 1 when a wall beam or girder continues beyond the wall column that ends the beam on side.
int beam_beyond_support(int x, int y, int z, int a, int side);

// ---- transfer primitives (the sending record is axial().g) -------------------------------
// End values of side (0, 1, 2 both) as unit point loads at c mm on a span of L mm onto R.
int girder_point_add(int side, int32_t L, int32_t c, kw_kjg_rec& R);
// End values of side onto column record Q, divided by n (1 when n is 0); n = 0 also copies
// the side's cut length into the column's extension.
int column_end_add(int side, int n, kw_kjc_rec& Q, const kw_kjg_rec& G);
// As column_end_add, each value times len / total; nothing when len or total is not positive.
int column_end_share(int side, int n, kw_kjc_rec& Q, const kw_kjg_rec& G, double len,
                     double total);

// ---- load sending ------------------------------------------------------------------------
int wall_on_beam(int x, int y, int z, int k);      // 1 placed, 0 not
int column_from_above(int x, int y, int z, int k); // 0
int member_items_sum(int x, int y, int z, int k);  // 0
int beam_end_to_girder(int round, int x, int y, int z, int k);  // 0
int beam_end_to_link(int side, int x, int y, int z, int k);     // 1 sent, 0 not
int beam_send_to_walls(int x, int y, int z, int k);             // 0
int send_left(int x, int y, int z, int k, const kw_kjg_rec& G);   // 1 delivered, 0 not
int send_right(int x, int y, int z, int k, const kw_kjg_rec& G);  // 1 delivered, 0 not
int send_via_links(int side, int x, int y, int z, int k, const kw_kjg_rec& G);  // 1 / 0
// The run of wall columns from member m toward side (both: both ways) takes G's end values
// of side, by length, divided by n. 0, or -1 when member m is no wall column or the run has
// no length (nothing sent).
int column_run_share(int x, int y, int z, int m, const kw_kjg_rec& G, int side, int n, bool both);

// ---- junctions, cantilever tips and the support solver ----------------------------------
struct zbs_span {
  int16_t from, to;  // node slots
  int32_t length;    // beam length, mm
  int32_t rec;       // girder load-record number
};
enum { MTD_NODES = 64, ZBS_SPANS = 64, TIP_NODES = 10 };
// The network buffers and the solver's matrices come from the allocation seam (seam_alloc);
// when one cannot be had, error 9000 is registered with its run-log line and the routine
// returns -1 with no load moved.
int cantilever_pass(int z, int mode);
int cantilever_tip_solve(int x, int y, int z, int m);  // 0, -1 when memory is short
int junction_pass(int z, int mode);                    // 0, -1 when memory is short
int junction_node_init(int x, int y, int z);
int node_edges(int x, int y, int z, int16_t table[6][3]);
int junction_group_solve(int x, int y, int z);
// Transfers between a node record and the end values of a girder record: kind 0 adds the
// girder's end values into the node, 1 sets them from the node, 2 adds the node into them.
int mtd_girder_xfer(int kind, int end, kw_mtd_rec& node, kw_kjg_rec& g);
// Solves the network: 0, 1 after an inversion or product error, -1 when memory is short.
int junction_solve(kw_mtd_rec* nodes, const zbs_span* spans, int n, int m, int components);
// Gauss-Jordan inverse in place of the n x n row-major matrix a: 0, 1 for n outside 2-63,
// -1 for a singular matrix or when its work memory cannot be had.
int nk_inv(double* a, int n, int m);
// out = a x v for the n x n matrix a: 0, -1 for n not positive.
int nk_mul(const double* a, const double* v, double* out, int n);

// ---- the driver ----------------------------------------------------------------------------
// Shares and loads per length of a wall standing on a floor from its loads Y0, Y1 (F: a side
// of zero length is left out, both distances 0 split equally; each registers error 9001).
// Returns the bit mask of the sides (lists) to load.
int sjw_spread(kw_sjw_rec& r);
int axial_transfer(int mode);
// Stage entry: modes 0 and 2.
struct calc_run;
int stage0_axial(const calc_run& run);
