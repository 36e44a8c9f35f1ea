// Cell picking, member placement by picking, floor regions and the automatic small-beam
// layout of the input program.
//
// A gesture in the view (press and release points of slot 0) becomes one lattice cell or a
// range of cells (cell_pick); the active command's pick set-up (menu_st().pick of input/menu) then
// writes its list entry and flag bits into every picked cell on each row selected in the
// level list (elem_pick_apply, cell_attr_set). Floors are stored once per region of panels
// bounded by walls and beams, on the region's lower-left panel; the region routines find,
// mark and re-derive them, and lay out up to five small beams inside a region.
//
// Every cell and record index read from the model is checked against the lattice and the
// array counts first: a cell outside the lattice or an index beyond its array is skipped.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/numerics/geom.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/sqar.h"
#include "input/menu/menu.h"

// ---- Picking ------------------------------------------------------------------------------
// The view a pick searches: kind 0 plan (level z), 1 X-direction axis view (lattice y), 2
// Y-direction axis view (lattice x). Taken from g_app.view by cell_pick.
struct pick_view {
  int kind = 0;
  int level = 0, yline = 1, xline = 1;
};
pick_view pick_view_current();

// 1 when the two points lie within 32 pixels of each other in x and y.
int pick_is_click(const pick_points* pts);
// 0 nothing, 1 one cell (both corners equal), 2 a range. The range is filled with 1 first.
int cell_pick(int cursor_kind, const pick_points* pts, cell_range* out);
// The finders on model points (mm); 1 found, 0 not. cell is (x, y, z).
int pick_node(const pick_view& v, const int32_t p[3], int16_t cell[3]);
int pick_edge(const pick_view& v, const int32_t p[3], int16_t cell[3]);
int pick_wall(const pick_view& v, const int32_t p[3], int16_t cell[3]);
int pick_panel(const pick_view& v, const int32_t p[3], int16_t cell[3]);
// A dragged box: 1 with the range, 0 when the box holds no node of the scope.
int pick_node_range(const pick_view& v, const int32_t a[3], const int32_t b[3], cell_range* out);
int pick_wall_range(const pick_view& v, const int32_t a[3], const int32_t b[3], cell_range* out);
// The nearest merged node of the view scope to a screen point; 1, or 0 when none.
int pick_merged_node(const int16_t screen[2], int16_t cell[3]);
// Marks (kind bit 0x10) the element items under a click or inside a dragged rectangle in the
// caller's WL_SQAR table (record n for element n of the edge cells; count records), after
// clearing the mark on every item; 1 when an item was marked.
int elem_item_pick(const pick_points* pts, sqar_rec* table, int32_t count);

// ---- Placement -----------------------------------------------------------------------------
// Mode 1 place, 0 erase; 0, or -1 when nothing was picked.
int elem_pick_apply(int mode, const pick_points* pts);
// The default placer of one cell; 0.
int cell_attr_set(int mode, const int16_t cell[3], int level_offset);
// The sub-kind of the active command (wall or beam faces, special loads); returns n.
int subkind_set(int n);
int subkind_get();
// The parameter form's field values that the cell routines read (field n): those of the open
// form, or the n values given here (nullptr: the open form again).
void place_form_set(const int32_t* values, int n);
int32_t place_form_field(int n);

// ---- Floor regions -----------------------------------------------------------------------
// 1 when the edge (x, y, z) bounds a floor region (wall or beam or collapsed, and not a wall
// of WLIST type 3 alone or a beam of GLIST type 6).
int edge_bounds(int x, int y, int z);
int region_origin_find(const int16_t cell[3], int16_t origin[3]);
int region_extent(const int16_t origin[3], int16_t far[2]);
int region_mark(int mode, const int16_t origin[3], const int16_t far[2]);
int sheath_mark(int mode, const int16_t origin[3], const int16_t far[2]);
int yuka_set(int mode, const int16_t* cell, int quiet, int region_mode, const pick_points* pts);
int floor_force_set(int mode, const int16_t* cell, int quiet, int region_mode,
                    const pick_points* pts);
int lower_floor_set(int mode, const int16_t* cell, int quiet, int region_mode,
                    const pick_points* pts);
int yuka_layout_all();
int region_prune();
int sheath_relay();
int region_label_draw(const int16_t origin[3], int32_t centre[3]);
// The findings the floor-shape tests of yuka_layout_all added (appended, never cleared by it).
struct floor_finding {
  int16_t code;     // 1 an open region boundary, 2 a wall or girder inside a region
  int16_t x, y, z;  // the edge cell
};
std::vector<floor_finding>& floor_findings();

// ---- Small beams ---------------------------------------------------------------------------
int small_beam_set(int mode, const int16_t* cell, int quiet, int region_mode,
                   const pick_points* pts);
// 0 laid out, 1 region too large, -1 nothing placed or no equal division.
int yuka_place(const int16_t origin[3], const int16_t far[2]);
int bay_lines_set(int dir, const int16_t origin[3], const int16_t far[2], const int32_t ref[3]);
// Boundary of the region counter-clockwise from the lower-left node, closed; count, or 0 when
// more than 50 points.
int region_outline(const int16_t origin[3], const int16_t far[2], pt2d* pts, int32_t* z);
void region_side_vec(int side, const int16_t origin[3], const int16_t far[2], int32_t v[2]);
void z_on_line(const double seg[6], double pt[3]);
int seg_orient(int16_t seg[6]);
int pt_snap_end(const seg_rec& s, pt2d& p);
int bay_list_set(int mode, const int16_t origin[3], int region_mode, const pick_points* pts,
                 int target);

// Binds the routines into the dispatcher's slots and the table screens' hooks.
void place_bind();
// Everything as at program start (tests).
void place_reset();
