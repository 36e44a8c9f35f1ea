// The building model in memory: the lattice of cells over the storey levels and grid lines,
// the count record RCNT, the six record arrays and the progress record CCPM, with the checked
// read and the write of the model files of the current project.
//
// The model generation program and the engine read the same files as the input program
// writes, so the lattice rules, the checks a reader makes before trusting the files and the
// writer live here, below every program.
#pragma once
#include <cstdint>
#include <string>

#include "common/recfile/records/input.h"
#include "common/recfile/records/limits.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/model.h"

// ---- Lattice ----------------------------------------------------------------------------
// nx x ny grid lines and nz floor levels; cells nx2 x ny2 x nz with nx2 = 2 nx + 1.
// Cell kind by parity: x and y odd a node, one of them odd an edge, both even a panel.
struct grid_lattice {
  int32_t nx = 0, ny = 0, nz = 0;
  int32_t nx2 = 0, ny2 = 0;

  int32_t cell(int32_t x, int32_t y, int32_t z) const { return nx2 * (y + ny2 * z) + x; }
  int32_t cells() const { return nx2 * ny2 * nz; }
  int32_t nodes() const { return nx * ny * nz; }
  int32_t edges() const { return ((nx - 1) * ny + nx * (ny - 1)) * nz; }
  int32_t panels() const { return (nx - 1) * (ny - 1) * nz; }
  int32_t axes() const { return nx + ny + nz; }
  static uint8_t kind_at(int32_t x, int32_t y) {
    const bool ox = x & 1, oy = y & 1;
    return ox && oy ? CELL_NODE : (ox || oy ? CELL_EDGE : CELL_PANEL);
  }
  // Edges and panels that carry a record (not on the outer ring).
  bool inner_edge(int32_t x, int32_t y) const {
    return (y & 1) ? x > 0 && x < nx2 - 1 : y > 0 && y < ny2 - 1;
  }
  bool inner_panel(int32_t x, int32_t y) const {
    return x >= 2 && x <= nx2 - 3 && y >= 2 && y <= ny2 - 3;
  }
  // Margin cells that carry an axis index: (x odd, 0, 0) and (0, y odd, 0) for the grid
  // lines, (0, 0, z) for the levels.
  static bool axis_cell(int32_t x, int32_t y, int32_t z) {
    return (z == 0 && ((y == 0 && (x & 1)) || (x == 0 && (y & 1)))) || (x == 0 && y == 0);
  }
};

// Naming of an edge cell. The words swap between an edge's direction and the line it lies
// on: an X-direction edge (y odd, x even) runs along X on a grid line that is counted along Y
// (named "Y1", "Y2" ...), so its label letter is 'Y' and its line number comes from y; a
// Y-direction edge (x odd, y even) lies on an X line, letter 'X'. Every place that names or
// orders edges takes the words from here.
struct edge_naming {
  bool x_direction = false;  // runs along X
  uint8_t elm_dir = 0;       // element direction byte: 1 X element, 2 Y element
  char letter = 0;           // letter of the line it lies on: 'Y' or 'X'
  int32_t line = 0;          // 1-based number of that line: (y - 1) / 2 + 1 or (x - 1) / 2 + 1
  int32_t span = 0;          // span along the line: x / 2 or y / 2 (1 for the first inner one)
  int32_t run = 0;           // lattice index along the line: x or y
  int32_t across = 0;        // lattice index of the line: y or x
};
// The names by the parity of y (odd: as an X-direction edge); false when (x, y) is not an
// edge by parity or a coordinate is negative.
bool edge_name(int32_t x, int32_t y, edge_naming& out);

// Lattice of the storey and span counts; false (out untouched) when the counts are outside
// 1-20 storeys in all (at least one above ground, none negative) or 1-100 spans each way.
bool lattice_make(int above, int basement, int penthouse, int xspans, int yspans,
                  grid_lattice& out);
// Lattice named by an RCNT record (not checked: see model_check_counts).
grid_lattice lattice_of(const rcnt_rec& r);
// Counts and sizes of RCNT (bytes 0-43) by the lattice rules; the rest is left as it is.
void rcnt_layout(rcnt_rec& r, const grid_lattice& g, int above, int basement, int penthouse);

// ---- The model ----------------------------------------------------------------------------
struct model_state {
  rcnt_rec rcnt{};
  ccpm_rec ccpm{};
  idseg_rec* idseg = nullptr;
  pseg_rec* pseg = nullptr;
  wseg_rec* wseg = nullptr;
  wseg2_rec* wseg2 = nullptr;
  sseg_rec* sseg = nullptr;
  aseg_rec* aseg = nullptr;

  grid_lattice grid() const { return lattice_of(rcnt); }
  idseg_rec& at(int32_t x, int32_t y, int32_t z) { return idseg[grid().cell(x, y, z)]; }
};

// The process-wide model of a program, from its load until model_release.
extern model_state g_model;

// ---- Checked access ------------------------------------------------------------------
// Every walk of a loaded model goes through these: each returns nullptr rather than a record
// outside its array, so a damaged index or a position off the lattice never reads wild.

// The lattice of the loaded model; all sizes zero while no IDSEG is held, so that a walk over
// a model not loaded (or released) visits nothing.
inline grid_lattice model_grid(const model_state& m) {
  return m.idseg ? lattice_of(m.rcnt) : grid_lattice{};
}

// Cell (x, y, z) of the lattice of m, checked: nullptr when the arrays are missing, the
// position lies outside the lattice or its index is not below the IDSEG count.
inline idseg_rec* model_cell(const model_state& m, int32_t x, int32_t y, int32_t z) {
  const rcnt_rec& r = m.rcnt;
  if (!m.idseg || x < 0 || y < 0 || z < 0 || x >= r.nx2 || y >= r.ny2 || z >= r.nz) return nullptr;
  const int64_t i = (static_cast<int64_t>(z) * r.ny2 + y) * r.nx2 + x;
  return i < r.idseg_count ? &m.idseg[i] : nullptr;
}

// The record of a node, edge or panel cell through its IDSEG index. nullptr when the cell is
// missing (as model_cell), is not of that kind by the parity of (x, y), its index is negative
// or not below the array's RCNT count, or the array is not held. Edges and panels of the
// outer ring carry no record (inner_edge, inner_panel): nullptr too.
pseg_rec* model_node(const model_state& m, int32_t x, int32_t y, int32_t z);
wseg_rec* model_edge(const model_state& m, int32_t x, int32_t y, int32_t z);
wseg2_rec* model_edge2(const model_state& m, int32_t x, int32_t y, int32_t z);
sseg_rec* model_panel(const model_state& m, int32_t x, int32_t y, int32_t z);
// The A_SEG record of a margin cell: (x, 0, 0) with x odd names grid line x, (0, y, 0) with
// y odd line y, (0, 0, z) level z. nullptr for any other cell, as model_node otherwise.
aseg_rec* model_axis(const model_state& m, int32_t x, int32_t y, int32_t z);

// The parity rule of an edge: an edge cell with y odd (x even) runs along X, one with x odd
// (y even) along Y. Meaningful for edge cells only (kind_at(x, y) == CELL_EDGE).
inline bool edge_along_x(int32_t x, int32_t y) {
  (void)x;
  return (y & 1) != 0;
}
// Edge cells by parity and direction: x even and y odd along X, x odd and y even along Y.
inline bool x_edge_cell(int32_t x, int32_t y) { return (x & 1) == 0 && (y & 1) != 0; }
inline bool y_edge_cell(int32_t x, int32_t y) { return (x & 1) != 0 && (y & 1) == 0; }
// The lattice position of a node cell.
struct lattice_xy {
  int32_t x = 0, y = 0;
};
// The two end nodes of edge cell (x, y): start the lower-indexed one ((x - 1, y) along X,
// (x, y - 1) along Y), end the other. false (both zero) when (x, y) is not an edge by parity;
// the nodes are not checked against a lattice (model_node does that).
bool edge_nodes(int32_t x, int32_t y, lattice_xy& start, lattice_xy& end);
// The P_SEG records of the two end nodes of edge cell (x, y, z), each checked as model_node;
// both nullptr when the cell is not an edge.
struct edge_node_recs {
  pseg_rec* start = nullptr;
  pseg_rec* end = nullptr;
};
edge_node_recs model_edge_nodes(const model_state& m, int32_t x, int32_t y, int32_t z);

// Allocate the six arrays zero-filled by the counts of m.rcnt (freeing any held before).
// The arrays come from the allocation seam (seam_alloc). nullptr when done, else the name of
// the array that could not be had ("idseg", "p_seg",
// "w_seg", "w_seg2", "s_seg", "a_seg"); the arrays allocated before it stay.
const char* model_alloc(model_state& m);
// Free the arrays and clear the pointers.
void model_release(model_state& m);

// Lay the kind byte of every cell by parity and number every index canonically: per level
// the nodes row by row, the X edges row by row then the Y edges column by column, the inner
// panels row by row; then the axis indices on the margin cells (X lines, Y lines, levels).
// Outer-ring edges and panels get their kind but keep their index; flags are not touched.
int idseg_renumber(model_state& m);

// ---- Checked reading and writing of the current project's model files -------------------
// RCNT against the project header and the lattice rules: the storey and line counts agree
// with WKIBO, the sizes and the IDSEG count follow from them, the other counts are not
// negative and not above those of the largest lattice (100 x 100 spans, 21 levels).
// Empty when sound, else the reason.
std::string model_check_counts(const wkibo_rec& kibo, const rcnt_rec& r);
// Every index a cell carries lies below its array's count: node, inner edge and inner panel
// indices, a merged node's own record, the axis indices of the margin cells.
std::string model_check_indices(const model_state& m);
// Read IDSEG, P_SEG, W_SEG, W_SEG2, S_SEG, A_SEG whole into the allocated arrays. A file
// without records leaves its array zero; a file whose header is damaged, whose record size
// is not the layout's or whose count is not RCNT's is refused. Empty when read and sound
// (model_check_indices included), else "NAME: reason"; the files are never written.
std::string model_read_files(model_state& m);
// Load the model of the current project: the header WKIBO (into kibo), RCNT checked against
// it, CCPM (zero when it has no record) and the six files. "" when loaded. Otherwise the
// reason and no array is held; when an array could not be allocated *no_memory names it.
// Nothing is written.
std::string model_load(model_state& m, wkibo_rec& kibo, const char** no_memory);
// RCNT by itself against the bounds of the largest lattice: odd sizes of 5 to
// MAX_LATTICE_SIDE cells, 1 to MAX_LEVELS levels, an IDSEG count of at least the cells, the
// other counts not negative and not above the largest lattice's cells. Empty when sound.
std::string model_check_lattice(const rcnt_rec& r);
// Load the model as model_load does but without the project header: RCNT checked by
// model_check_lattice instead of against WKIBO, then CCPM and the six files (their sizes,
// counts and indices checked). For a reader that needs the lattice and not the header's
// storey and span counts. Returns as model_load.
std::string model_load_lattice(model_state& m, const char** no_memory);
// Write the six arrays whole from record 0 (in the order above), then RCNT and CCPM; stops
// at the first array that is not allocated (returning 1). A file that held more records
// than its array now has is cut to the array's count. 0 when written, -1 on a write failure.
int model_write(const model_state& m);
// The same files, whole, into folder (a stage of the project folder, wfc_folder_staged),
// CCPM last. 0 when written, 1 when an array is not allocated, -1 on a write failure.
int model_stage(const model_state& m, const std::string& folder);
// A save of the model all at once: every file the store holds open is put in place, then
// the model files are written on a stage of the current project's folder that takes its
// place in one step, so that a failure or a killed process leaves the old model or the new
// one. Returns as model_write.
int model_save_whole(const model_state& m);

// ---- Positions from the storey and span tables ------------------------------------------
// Level names and elevations from WKAI (the row of level z is row count - 2 - z), every
// node's z and the total height. A table shorter than the levels reads as zero rows.
int kai_elev_set(model_state& m);
// Line names and positions from WSPX and WSPY (row i the span from line i - 1), every node's
// x and y and the total lengths. Tables shorter than the lines read as zero rows.
int span_coord_set(model_state& m);
// After an edit of the storey table (table: the new rows, as many as the stored WKAI):
// level names from the new table, elevations and node z moved by the height differences
// against the stored table, so that moved nodes keep their offsets; the total height grows
// by the last difference. -1 when the arrays are missing or n is not the levels + 1.
int kai_elev_shift(model_state& m, const wkai_rec* table, int32_t n);
// After an edit of the span tables (one row per line): line names from the new tables,
// line positions and node x / y moved by the differences against the stored tables. The
// RCNT totals are left to the caller. -1 when the arrays are missing.
int span_coord_shift(model_state& m, const wspn_rec* tx, const wspn_rec* ty);
// 3-D length (mm, rounded half up) between the end nodes of edge cell (x, y, z); 0 when the
// nodes coincide or the cell is not an edge of the lattice.
int32_t edge_length(const model_state& m, int32_t x, int32_t y, int32_t z);
