// Grid structure editing of the input program: adding and deleting grid lines and storeys,
// the re-laying of the cell lattice that they share, the after-change pass and the roof data
// that follows the storeys.
//
// A grid edit is all or nothing. Every new array and table is built in memory first (a copy
// of the model, the re-laid lattice, the span tables, WKAI, WKIBO, the base records and the
// roof images); only then are the files written, all of them on a stage of the project
// folder that takes the folder's place in one step. A failure before or during the write
// keeps the old project, and a process ended at any moment leaves either the old or the new
// building on disk. The files derived from WKAI (WEKST, WKOUZSN, HAN_I and the per-storey
// records) are rebuilt from the committed tables afterwards.
#pragma once
#include <cstdint>
#include <vector>

#include "common/memload/yaned.h"
#include "common/model/model.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/sqar.h"
#include "common/recfile/records/yaned.h"
#include "input/menu/menu.h"

// Axis of a grid line: 0 an X line (a lattice column, table WSPX), 1 a Y line (a row, WSPY).
enum { GRID_X = 0, GRID_Y = 1 };

// The project tables a grid edit rewrites, read from the current project.
struct grid_tables {
  wkibo_rec kibo{};
  webase2_rec base2{};
  std::vector<wkai_rec> kai;            // one row per level plus one, top first
  std::vector<wspn_rec> spx, spy;       // one row per line
};
// Read them; 0, -1 when WKIBO cannot be read or a table has another record size.
int grid_tables_read(grid_tables& t);

// One grid edit being built: the new model and tables, and what else the commit does.
struct grid_edit {
  model_state m;                        // the new model (owns its arrays)
  grid_tables t;
  yane_images roof;                     // ten images when the roof data moves, else empty
  std::vector<sqar_rec> sqar;           // WL_SQAR when its line bytes move (write_sqar)
  bool write_sqar = false;
  bool write_webase = false;            // WEBASE from the first 364 bytes of WEBASE2
  bool drop_stor = false;               // remove KW_STOR (the engine's storey table)
  bool storeys_changed = false;         // WEKST and the per-storey files follow afterwards
  grid_edit() = default;
  grid_edit(const grid_edit&) = delete;
  grid_edit& operator=(const grid_edit&) = delete;
  ~grid_edit();
};

// Copy the arrays of src into dst, sized by src's counts (dst's own are freed first).
// nullptr, or the name of the array that could not be had.
const char* model_clone(const model_state& src, model_state& dst);

// ---- Lattice re-laying (pure: old lattice in, new lattice out) --------------------------
// Copy the cells of the old lattice (sizes from `old`) into `out` (sized by the caller for
// the new lattice), skipping: level z when `axis` is 2; for an X line (axis 0) columns x and
// x + 1 (side 0, the span after the line) or x - 1 and x (side 1, before); for a Y line rows
// y, y + 1 or y - 1, y. Returns 0; -1 when the new lattice would not be exactly filled.
int idseg_shrink(const rcnt_rec& old, const idseg_rec* src, idseg_rec* out, int axis,
                 int32_t x, int32_t y, int32_t z, int side);
// Copy the old cells into `out` with one new line after column c* (axis 0: c* = x for side
// 0, x - 1 for side 1), two new rows after row y / y - 1 (axis 1), or a new level after level
// z (axis 2). New cells have kind CELL_INSERTED and fresh indices in production order from
// the old P_SEG, W_SEG and S_SEG counts. Returns 0, -1 when the sizes do not agree.
int idseg_grow(const rcnt_rec& old, const idseg_rec* src, idseg_rec* out, int axis, int32_t x,
               int32_t y, int32_t z, int side);
// Renumber the axis indices of the margin cells, then set the axis entries and the node
// positions from the tables: new nodes (CELL_INSERTED) take their positions from the tables;
// an old node beyond the first new one of a pass moves by the offset (dx, dy, dz mm) unless
// `keep`. RCNT's extents and height follow. 0, -1 when a table is shorter than its lines.
int grid_coord_rebuild(model_state& m, const grid_tables& t, int32_t dx, int32_t dy, int32_t dz,
                       int keep);
// The after-change pass over the lattice: every cell's kind from its parity; on every inner
// edge special-load extents cut to end at the last line, and W_SEG slots 10, 11, 13 that hold
// 0 set to 1. Returns 0.
int grid_after_change(model_state& m);

// ---- The edits (built on `e`, nothing written) ---------------------------------------------
// Results: 1 built, 0 refused (the reason in *why when given, CP932), -1 no memory.
// Delete grid line `line` (0-based) of `axis`, side 0 dropping the span after it, 1 the span
// before it (the first line always drops the span after, the last the one before).
int grid_line_delete_build(grid_edit& e, int axis, int32_t line, int side, const char** why);
// Add a grid line at distance d (mm, 1 or more) from line `line`, side 0 right / upper, 1 left
// / lower.
int grid_line_add_build(grid_edit& e, int axis, int32_t line, int side, int32_t d,
                        const char** why);
// Divide the span after the node (x, y) (odd lattice coordinates; the node with the smaller
// coordinate of the span's two) by a new line at distance d (1 .. span - 1): dir 0 a new Y
// line across the span from y to y + 2, dir 1 a new X line. No existing node moves; the
// after-change pass runs, and the walls and beams across the span continue over both halves
// while an opening moves to the half next to the reference line.
int span_insert_build(grid_edit& e, int32_t x, int32_t y, int dir, int32_t d, const char** why);
// Delete the storey below level z (1 .. nz - 1): the level z is removed.
int grid_storey_delete_build(grid_edit& e, int32_t z, const char** why);
// Add a storey of height d (mm) directly above level z (1 .. nz - 1): kind 0 above ground,
// 1 basement, 2 penthouse.
int grid_storey_add_build(grid_edit& e, int32_t z, int32_t d, int kind, const char** why);

// Write every file of a built edit on a stage of the project folder and swap it in; then the
// model in memory becomes the new one (g_model) and the derived storey files are rebuilt.
// 0 when committed; -1 when the project is left as it was (the model in memory too).
int grid_commit(grid_edit& e);

// The whole commands on the current model (g_model) and project: build, after-change pass,
// commit. 1 done, 0 nothing done (refused: the reason shown as a warning), -1 failure (the
// project as it was).
int grid_line_delete(int axis, int32_t line, int side);
int grid_line_add(int axis, int32_t line, int side, int32_t d);
int grid_storey_delete(int32_t z);
int grid_storey_add(int32_t z, int32_t d, int kind);
// Command 903 after its two nodes are picked: the span division (see span_insert_build).
int span_insert(int32_t x, int32_t y, int dir, int32_t d);
// The span division's pick: the two nodes (x1, y1), (x2, y2) of one level. 0 with the
// reference node in (*x, *y) and the direction in *dir; -1 with the prompt text (CP932) in
// *why: the same node, more than one span apart, or not on one line.
int span_node_check(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t* x, int32_t* y,
                    int* dir, const char** why);

// ---- Storey copy and data optimisation --------------------------------------------------
// Copy the members of cell src onto cell dst of g_model (the flag word, and by the kind: node
// bytes 0-3 and 16-79 of P_SEG, edge W_SEG slots 0-15 and bytes 64-119, panel S_SEG bytes
// 0-215, the small beams laid out again through the bound hook). 0, -1 for a cell outside.
int cell_attr_copy(int32_t sx, int32_t sy, int32_t sz, int32_t tx, int32_t ty, int32_t tz);
// Command 902 after its two storeys are picked: every inner cell of level z copied onto
// level to (1 .. nz - 1, not z), the floor regions derived again, the model saved. 1 done, 0
// refused.
int storey_copy(int32_t z, int32_t to);
// Command 504: the orphan records of P_SEG, W_SEG / W_SEG2 and S_SEG removed (holes filled
// from the records beyond the kept range, one forward pass), the counts those of the lattice
// again; committed all or nothing, then "最適化終了しました。". The storey table and its
// structure kinds are left alone. 1 compacted, 0 nothing to do, -1 failure (project kept).
int data_optimize();
// The compaction of data_optimize on a model (no file touched); 1 when any array changed.
int data_optimize_model(model_state& m);

// ---- Roof data --------------------------------------------------------------------------
// Keep ten roof images in step with the storeys: operation -2 inserts an empty image at
// `index` (image 9 is lost), -1 deletes image `index` (images from `value`, the new level
// count, on are emptied), 0..9 copies image `operation` into `index` raising every height by
// `value` mm. 0; -1 index outside 0..9; -3 operation 10 or more; -4 index equal to operation.
int roof_images_shift(yane_image* images, int index, int operation, int32_t value);
// The same on the project's YANED (unpacked, shifted, written back); -2 without memory or
// when it could not be written, -5 (the set left as it is) when it fails the file check.
int roof_storey_shift(int index, int operation, int32_t value);

// ---- Straightening and angle correction (on a model; the caller saves) ------------------
// A picked node: lattice x, y (odd) and level z.
struct grid_pick {
  int32_t x, y, z;
};
// Whether two picks lie on one grid line: 1 or 0. Diagonal picks (or one node twice) are
// first replaced by their merge aliases (x and y taken where above 0), changing a and b.
int same_line_check(const model_state& m, grid_pick& a, grid_pick& b);
// The nodes strictly between a and b on their grid line, on every level of `levels`, moved
// onto the straight segment joining the two picked nodes of that level (in the plan). 1 done;
// 2 done but a node stayed ("交点が見つかりませんでした" in *why); 0 not on one line
// ("同じ通りではありません"). The texts are UTF-8 (the caller converts them).
int straighten_plan_nodes(model_state& m, grid_pick a, grid_pick b,
                          const std::vector<int32_t>& levels, const char** why);
// The axis views' straightening: a and b on one level (else 0, "同じ線上ではありません"); on
// every selected line (row i: line 2 i + 1; view 1 the Y lines with the picks' x, view 2 the X
// lines with their y) the nodes strictly between the picks' columns move in z onto the segment
// joining the two picks' nodes of that line (in the along-line coordinate and z). Results as
// straighten_plan_nodes.
int straighten_axis_nodes(model_state& m, int view, grid_pick a, grid_pick b,
                          const std::vector<int32_t>& lines, const char** why);
// The nodes of the line from a to b, both included, on every level of `levels`, turned by
// `angle` degrees (counter-clockwise, a negative angle + 360) about a's node on a's level,
// positions rounded half up. 1 done, 0 not on one line ("同一線上の点ではありません").
int line_rotate_nodes(model_state& m, grid_pick a, grid_pick b, double angle,
                      const std::vector<int32_t>& levels, const char** why);

// ---- Node editing (on a model; the caller lays the regions out again and saves) -----------
// 1 when node A or B (odd lattice x, y) is merged itself or touches a hidden edge (level 0).
int node_merge_blocked(model_state& m, int32_t ax, int32_t ay, int32_t bx, int32_t by);
// Merge node A into its neighbour B on one grid line, on every level: 1 done; 0 refused with
// the warning (UTF-8) in *why: "同じポイントです", "同じ通りではありません",
// "すでに同一節点されてます", "通りを飛び越えて設定出来ません".
int node_merge_apply(model_state& m, int32_t ax, int32_t ay, int32_t bx, int32_t by,
                     const char** why);
// Undo the merge of node A on every level (the side edges the merge cleared stay clear).
// 1 done, 0 when A is not merged.
int node_restore(model_state& m, int32_t ax, int32_t ay);
// Move the node picked at (x, y, z) by (d1, d2) mm: view 0 (plan) x, y on every level of
// `rows`; view 1 (X axis view) x, z of the node on Y line 2 r + 1 for every r of `rows`;
// view 2 y, z on X line 2 r + 1. 1 when a node moved.
int node_move(model_state& m, int view, int32_t x, int32_t y, int32_t z,
              const std::vector<int32_t>& rows, int32_t d1, int32_t d2);
// Command 1004 in the plan: the grid line of edge (ex, ey) on every level of `levels` back on
// the grid (node positions from the axis entries, edge offsets cleared). 1 done, 0 no edge.
int line_restore_plan(model_state& m, int32_t ex, int32_t ey, const std::vector<int32_t>& levels);
// Command 1004 in an axis view (view 1 X, 2 Y): level z of the selected lines back on the grid,
// every row (view 1) or column (view 2) following line r / 2 of its index r. 1, 0 bad view.
int line_restore_axis(model_state& m, int view, int32_t z, const std::vector<int32_t>& lines);
// The node merges kept across a grid change: a merged node of level 0 and its target.
struct merge_pair {
  int32_t x, y, tx, ty;
};
// Phase 0: every merge of the model remembered in `held` (rows, then columns of level 0) and
// released; phase 1: the remembered merges applied again at the same lattice points where
// both lie in the lattice, `held` emptied. The number of merges released or applied.
int node_merge_hold(model_state& m, int phase, std::vector<merge_pair>& held);
// The WL_SQAR line byte of the wall edges of `m` inside span b and beyond, on every level,
// moved by delta: for a Y line (axis GRID_Y) the rows y = 2 b, 2 b + 2 ... below ny2 - 2, for
// an X line the columns. Records are found through the wall edges' element numbers (those
// outside the table skipped). The number of records moved.
int sqar_line_shift(const model_state& m, std::vector<sqar_rec>& table, int delta, int axis,
                    int32_t b);

// ---- Cantilevers, node states and special loads -------------------------------------------
// The cell routines of commands 27, 25 / 408 and 28 on a model, with the parameter form's
// fields f[0..6] (f[0] the block, 0 or 1) and the member's painter (nullptr: no drawing;
// called with 0 before and 1 after a change). 1 changed, 0 left alone.
// A cantilever beam block of a node that is not merged: entry f1 + 1, fine angle f2 / 10,
// length f3, values f4, f5, direction f6; the tip offsets from the angle f6 * 90 + fine / 100
// degrees, rounded half away from zero. Erasing keeps flag 1 while the other block is used.
int cant_beam_apply(model_state& m, int mode, const int16_t c[3], const int32_t f[7],
                    after_fn_t painter);
// A cantilever floor block (lower 0: W_SEG, flag 8; 1: W_SEG2, flag 0x400) of an edge that is
// not hidden and holds a wall or a beam: side f1, entry f2 + 1, start f3, length f4 (0: the
// edge's length - f3), depth f5, value f6. Refused when the depth or the length is not
// positive (the painter has then taken the member's picture away).
int cant_floor_apply(model_state& m, int lower, int mode, const int16_t c[3], const int32_t f[7],
                     after_fn_t painter);
// Node state of a node that is not merged: f0 1 "X only", 2 "Y only", else both.
int node_state_apply(model_state& m, int mode, const int16_t c[3], int32_t f0);

// A special load's run of edges: its first edge and the number of edges after it.
struct special_run {
  int32_t x, y, z;
  int32_t further;
};
// The run between the two picked nodes of a drag (merge aliases taken as by same_line_check);
// the same node twice gives the edge picked at the press (press_edge, nullptr none). 1 found,
// 0 none ("通りが違います" in *why, UTF-8, when the picks are not on one line and level).
int special_run_find(const model_state& m, grid_pick a, grid_pick b, const int16_t* press_edge,
                     special_run* out, const char** why);
// Store the run's special load in slot s (3 to 6, flag 0x10 << (s - 3)) as further x 65536 +
// entry on its first edge, for every row of `rows`: levels in the plan (view 0), Y lines
// (row r is y = 2 r + 1) in the X axis view (1), X lines in the Y axis view (2). The row
// `shown` of g_model is drawn again. Returns the number of edges stored.
int special_load_store(model_state& m, int view, const special_run& run, int s, int32_t entry,
                       const std::vector<int32_t>& rows, int32_t shown);

// The dispatcher's routines of these commands (on g_model, form fields from the open form).
int cant_beam_cell(int mode, const int16_t* cell, int level_offset, int range,
                   const pick_points* pts);
int cant_floor_cell(int mode, const int16_t* cell, int level_offset, int range,
                    const pick_points* pts);
int cant_floor_low_cell(int mode, const int16_t* cell, int level_offset, int range,
                        const pick_points* pts);
int node_state_cell(int mode, const int16_t* cell, int level_offset, int range,
                    const pick_points* pts);
// Overlays: the node states of the shown plan level ("X ", "Y ", "XY"), and the cantilever
// beams of the view range ("Z1:entry→").
int node_state_draw(int cursor_kind, int slot);
int cant_beam_overlay(int cursor_kind, int slot);
// Commands 31 to 34 on a press of the view: the left button drags from node to node and lays
// the load of the active sub-kind with the active entry; the right button drags a rectangle
// and erases. 0.
int special_load_press(int button, int x, int y);

// ---- Interactive front ends (the view's picks, drags and questions; on g_model) ----------
// Command 901 on a release (pick_fn): mode 1 adds, 0 deletes the grid line (plan) or storey
// (axis view) of the cell under the press, after its questions and distance field. 0.
int grid_edit_click(int mode, const pick_points* pts);
// Command 902 on a left press in an axis view: the storey band under the press dragged onto
// another storey and copied there after "%s→%sへコピーしますか？". 0.
int storey_copy_press(int button, int x, int y);
// Command 903 on a release in the plan: the nodes under the press and the release, the
// distance field, then span_insert. 0.
int span_divide(int mode, const pick_points* pts);
// Command 1001 on a left release over one node: its distance fields, then node_move on the
// selected rows. 0.
int node_move_click(int mode, const pick_points* pts);
// The two distance fields of command 1001 for the node cell; 1 moved, 0 cancelled.
int node_move_input(const int16_t cell[3]);
// The merge arrows of the merged nodes of the shown plan level. 0.
int node_merge_marks();
// Commands 1002 (mode 1: pick a node, then the node to merge it into) and 1003 (mode 0: pick
// a merged node to restore): a modal loop ended by the right button or ESC. 0.
int node_merge(int mode);
// Command 1004 on a release over an edge: its line (plan) or level (axis view) restored. 0.
int line_restore_click(int mode, const pick_points* pts);
// Commands 1006 and 1007 on a left press: a rubber line to the second node, then the
// straightening (plan or axis view, after "ここを直線に補間しますか？") or the rotation by the
// angle typed (plan). 0.
int straighten_press(int button, int x, int y);
int rotate_press(int button, int x, int y);

// Binds the routines of this library into the dispatcher's slots (menu_st().routines) and
// handlers (command_handler_set).
void edit_bind();
