// The model views of the input program (window slot 0): plan, the two axis views and the
// perspective, their fit, redraw, zooms and panning; the drawing settings DRAW; the painters
// that draw each member of a lattice cell; the monitor window and the node texts.
//
// Every painter takes a mode (1 draws in the member's colours, 0 draws the same shapes in
// palette colour 0 so that a member command can take a member's picture away) and a lattice
// cell. Indexes and list entries read from the model are checked before they are used: a cell
// outside the lattice, or a record index beyond its array, draws nothing.
#pragma once
#include <cstdint>

#include "common/numerics/projection.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"

// ---- View state --------------------------------------------------------------------------
// What the views keep beside the kind, level and lines of g_app.view and the origin and scale
// of the projection (prj_view).
using view_painter_fn = int (*)();
struct view_extra_rec {
  int16_t neighbor = 0;          // 0 or 1: the drawn range widened by one cell step
  int16_t perspective = 0;       // 0 plane, 1 perspective
  int32_t box_dx = 0, box_dy = 0, box_dz = 0;  // mm, the box last shown
  double zoom_factor = 0.003;    // eye distance per mm of model extent
  int32_t flags = -1;            // drawing flags (DRAW)
  int16_t background = 0;        // palette colour of the view background (colour role 13)
  view_painter_fn extra = nullptr;
  prj_eye_rec block{};           // the 15 perspective values
};
extern view_extra_rec g_view;

// Everything as at program start; the views also set the kind, lines and level for a newly
// loaded project (plan, lines 1, top level).
void views_reset();
void view_project_loaded();

struct lattice_pt {
  int16_t x, y, z;
};
int view_range_get(lattice_pt* lo, lattice_pt* hi);
int view_fit();
int view_redraw();
int view_3d_draw();
// Rectangle zoom: press and release points (drawing coordinates of slot 0); a press equal to
// the release is a click, which re-centres the last box on the point. The caller redraws.
int view_zoom_rect(const int16_t press[2], const int16_t release[2]);
int view_zoom_at(int x, int y, int out);
int view_rotate_key(int key);
int view_extra_painter_set(view_painter_fn fn);
int neighbor_toggle();
int neighbor_get();
int perspective_toggle();
// Drawing point of a lattice node of the view: in the plan node (ix, iy) of the shown level,
// in an axis view ix along the shown line and iy the level. 0 when it is shown, else -1.
int view_node_point(int ix, int iy, int16_t* x, int16_t* y);
// The smaller side h of the view window in pixels gives the zoom distance factor.
double view_zoom_factor_for(int h);
// Command 508: dialog 111 on the drawing flags, stored whether it ended with OK or Cancel.
int draw_setting_open();
// Command 509: dialog 112 on the colour table.
int draw_color_open();
int32_t draw_flags_get();
// End offsets (dx, dy mm) of end 0 or 1 of the member on an edge cell.
const int16_t* edge_end_offset(int end, lattice_pt edge);
const int16_t* edge_end_offset_at(int end, int x, int y, int z);

// Registers the view hooks of the input program (g_app.hooks, the record layer's drawing
// settings hooks).
void views_bind();

// ---- Drawing settings and shared drawing -----------------------------------------------
int16_t* draw_colors_ptr();
int draw_rec_load(int32_t* flags);
int draw_rec_save(int32_t flags);
int draw_cache_clear();
int label_font_set();

using solid_rec = prj_shape;
int solid_init(solid_rec& s);
// Box of half width a hanging b below the segment p1-p2 (corners in the solid's numbering).
int edge_band_points(const prj_point3 seg[2], int32_t a, int32_t b, prj_point3 out[8]);
// Point beside a node along its X (offs[0]) or Y (offs[1]) grid line.
int grid_offset_xyz(lattice_pt node, const int16_t offs[2], prj_point3* out);
int nudge_half3(double v[3]);
// Half width and depth (mm) and beam kind of the edge's beam entry; 1 on a cache hit.
int beam_size_get(lattice_pt edge, int16_t* half, int16_t* depth, int16_t* kind);
int beam_size_by_entry(int32_t record, int16_t* half, int16_t* depth, int16_t* kind);
// Half thickness (mm) and wall kind of the edge's wall entry.
int32_t wall_half_width(lattice_pt edge, int16_t* kind);
int opening_rec_get(lattice_pt edge, klist2x4_rec* out);
// Palette colour of a colour role in the given mode.
int draw_role_color(int mode, int role);

// ---- Painters ------------------------------------------------------------------------------
int wall_draw(int mode, lattice_pt c);
int opening_draw(int mode, lattice_pt c);
int wall_flash(int mode, lattice_pt c);
int beam_draw(int mode, lattice_pt c);
int access_opening_draw(int mode, lattice_pt c);
int small_beam_draw(int mode, lattice_pt c);
int cant_beam_draw(int mode, lattice_pt c);
int floor_label_draw(int mode, lattice_pt c);
int lower_floor_label_draw(int mode, lattice_pt c);
int cant_floor_draw(int mode, lattice_pt c);
int cant_floor_low_draw(int mode, lattice_pt c);
int special_load_draw(int mode, lattice_pt c, int kind);
int hardware_mark_draw(int mode, lattice_pt c);
int plate_range_draw(int mode, lattice_pt c);

int item_foundation_draw(int mode, lattice_pt edge, const sqar_item_rec& item);
int footing_draw(int mode, lattice_pt edge, const prj_point3 line[2], const kslist_rec& ks,
                 int32_t depth);

// Wall geometry used by the opening painter.
prj_point3 edge_base_point(lattice_pt edge);
int opening_box(lattice_pt edge, int32_t a, int32_t b, int32_t w, int32_t h, int32_t t,
                solid_rec* out);
int wall_tilt_angles(lattice_pt edge, int k, double out[3]);
int rotate_xy(double deg, const prj_point3& base, int n, prj_point3* pts);
int rotate_xz(double deg, const prj_point3& base, int n, prj_point3* pts);
int rotate_yz(double deg, const prj_point3& base, int n, prj_point3* pts);

// ---- Monitor and node texts ------------------------------------------------------------
int monitor_draw();
int coord_show();
int node_offset_show();

// The current command code, for the painters that act only under some commands (hardware
// marks under 96 and 97, ranges under 82 and 83); the command dispatcher sets it.
void views_command_set(int16_t code);
int16_t views_command();
