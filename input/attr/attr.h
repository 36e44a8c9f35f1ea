// Attribute commands of the input program: the member commands' own cell routines and
// overlays, the default data overlay, the top-plate and sheathing ranges, the automatic
// reinforcement numbers; the member-individual overrides of the element items (WL_SQAR);
// face alignment and measuring; the member transfer back into the open form and the
// floor-division display; the element record dumps.
//
// Every cell, record number and count read from the model or from a work file is checked
// against the lattice, the array or file counts and the record capacities first: a cell
// outside the lattice or a record beyond its file is skipped, counts are clamped.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/recfile/records/sqar.h"
#include "input/menu/menu.h"

// ---- Texts of the overlays ---------------------------------------------------------------
// Every text an overlay or a dump window writes also goes to this sink when one is set
// (x, y drawing point, CP932 text); the tests read the overlays through it.
using attr_text_fn = void (*)(int x, int y, const char* text);
void attr_text_sink_set(attr_text_fn fn);

// The text of an edge attribute: "%d" of the low half, ":[%d]" of the high half appended
// when the value exceeds 0xFFFF.
std::string attr_edge_text(int32_t value);
// "X<->X", "O<->X", "X<->O", "O<->O" for the wall-end setting 0-3; "" otherwise.
const char* wall_end_text(int32_t value);
// The CAD hardware label of a node: type and its numbers ("-" for 0); "" for types 0, > 4.
std::string node_hw_text(int type, const int16_t numbers[4]);

// ---- Overlays and cell routines of the member commands -------------------------------------
int attr_overlay_draw(int cursor_kind, int slot);
int cant_floor_overlay();
int wall_end_draw();
int outer_wall_draw();
int outer_wall_mark_draw(const int16_t cell[3]);
int joist_hw_draw();
int node_hw_draw();
// Cell routines: mode 1 place / 0 erase, cell (x, y, z), delta = shown plane minus the cell's.
int wall_end_set(int mode, const int16_t cell[3], int delta);
int outer_wall_set(int mode, const int16_t cell[3], int delta);
int joist_hw_set(int mode, const int16_t cell[3], int delta);
int node_hw_set(int mode, const int16_t cell[3], int delta);
// Pick handler of commands 82 and 83 (button 1 left, 0 right; point of slot 0).
int plate_range_pick(int button, int x, int y);
// The range of two corner nodes (lattice x, y) on level z for the active command 82 / 83:
// flag, far panel and the sheathing marks; 0, -1 for an empty range.
int plate_range_set(int code, const int16_t a[2], const int16_t b[2], int z, int32_t item0);

// Reinforcement numbers of every edge (W_SEG slots 10 and 11) from KI_MC / KI_MG and the
// wall and girder classes; 0, -1 when a table cannot be read.
int haikin_assign();
// Class values through the 16-row caches; first = 1 empties the cache. 0 without an entry.
int32_t wall_class_get(int first, const int16_t cell[3]);
int32_t girder_class_get(int first, const int16_t cell[3]);
// List records read by the class caches since the last first call (tests).
int class_reads();

// ---- Member-individual overrides (WL_SQAR) --------------------------------------------------
struct wl_sqar_table {
  std::vector<sqar_rec> recs;  // the whole file
  int16_t code = 0;            // the command that opened it
  bool loaded = false;
};
const wl_sqar_table& wl_sqar_state();
// Load (when not loaded) for the command; the record count, 0 when the file is empty.
int wl_sqar_open(int code);
// Write back and free unless the new command is 65, 67 or 68; 0, -1 when the write failed
// (the table then stays loaded).
int wl_sqar_close(int code);
int wl_sqar_draw();
int wl_sqar_overlay();
int wl_sqar_pick(int button, int x, int y);
// Sets (button 1) or clears (0) the active command's field of one item; 1 changed, 0 not.
int wl_sqar_item_set(int button, int32_t record, int item, const int16_t cell[3]);
// Adds delta to the line byte of the records beyond grid line b; 1, 0 without a table.
int wl_sqar_shift(int delta, int direction, int first_line);
// The label text of an item under a command ("" when none is shown).
std::string wl_sqar_label(int code, const sqar_item& it);
// True when the command's field of the item is set (colour 10).
bool wl_sqar_field_set(int code, const sqar_item& it);

// ---- Face alignment and measuring ----------------------------------------------------------
int face_align_press(int button, int x, int y);
// mode 1 set / 0 erase, sub-kind 0 walls / 1 beams, edge cell, distance mm, sign flag.
int face_align_apply(int mode, int subkind, const int16_t edge[3], int distance, int sign);
int face_align_overlay();
int distance_measure(int button, int x, int y);
// The message of two model points in the current view.
std::string distance_text(const int32_t a[3], const int32_t b[3]);
int area_measure();
// "面積は%.3fm2です" of a polygon in metres (CP932).
std::string area_text(int n, const double* xs, const double* ys);

// ---- Member transfer and floor division ----------------------------------------------------
int param_pickup(const cell_range* cells);
int slc_show(int lower);
// The band of the shown plane (mm) and whether a record of points is shown in it.
bool slc_band(int32_t* lo, int32_t* hi);
bool slc_shown(int n, const int32_t (*pts)[3], int32_t lo, int32_t hi);

// ---- Element record dumps ----------------------------------------------------------------
struct dump_line {
  int16_t column;
  int16_t line;
  std::string text;  // CP932, at most 255 bytes
};
const std::vector<dump_line>& dump_lines();
int dump_line_add(int column, int line, const char* text);
int elm_dump_select(int kind);
int dump_pick(int mode, const pick_points* pts);
// The dumps of an element code (x low 16 bits, y high 16 bits) at level z; 0.
int elm_load_dump(int32_t code, int z);
int elm_geometry_dump(int32_t code, int z);
int elm_floor_load_dump(int32_t code, int z);
int dump_show(int32_t code, int z);

// Binds the routines into the dispatcher's slots and handlers.
void attr_bind();
// Everything as at program start (tests).
void attr_reset();
