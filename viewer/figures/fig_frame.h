// What the figures of a frame line share: the direction of the line being drawn, the lattice
// cells along it, the element records of the analysis model in elevation coordinates, the
// crossing of a vertical line with an element edge, filled quadrilaterals, and the wall-frame
// model of a line (its line record, base point and elements).
//
// Elevation coordinates are model millimetres: x runs along the frame line (a node's x for a
// line along X, its y for a line along Y), y is the height (a node's z), both as the start-up
// moved the nodes.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/recfile/records/elm.h"
#include "common/recfile/records/found.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/model.h"
#include "common/recfile/records/wallframe.h"
#include "common/recfile/recfile.h"
#include "viewer/figures/fig_render.h"

// A model length cut toward zero to whole mm, kept well inside 32 bits (0 for no number).
int32_t fig_mm(double v);
// One number formatted by fmt ("%.2f" and the like).
std::string fig_num(const char* fmt, double v);

// The frame direction of a call: the item's on the screen, the print driver's on paper; 0 the
// lines along X (lattice rows), 1 along Y (lattice columns).
int fig_frame_dir(const fig_call& c);
// Lattice cell (x, y) of position r along frame line f.
inline void fig_frame_xy(int dir, int32_t f, int32_t r, int32_t& x, int32_t& y) {
  x = dir == 0 ? r : f;
  y = dir == 0 ? f : r;
}
// The elevation point of a grid node: (x or y by the direction, z).
fig_mpt fig_node_elevation(const pseg_rec& n, int dir);

// The outline corners of an element record in elevation coordinates (0 lower start, 1 lower
// end, 2 upper end, 3 upper start): the stored corner plus the element's origins, less the
// start-up's shift of the line's axis and of the heights. The top edge runs from corner 3 to
// corner 2, the bottom edge from corner 0 to corner 1.
struct fig_elm_box {
  fig_mpt c[4];
};
fig_elm_box fig_elm_elevation(const elm_rec& e, int dir);
// The point of the line through a and b at horizontal position x (the crossing with the
// vertical line there), cut toward zero to whole mm; a's height for a vertical a-b.
fig_mpt fig_at_x(double x, const fig_mpt& a, const fig_mpt& b);

// The quadrilateral of a wall column of an element: hanging from the top-left corner by its
// depth (`hanging`: on level 0 or for a foundation beam), otherwise between the element's
// bottom and top edges, from its start along the top-left corner over its length.
void fig_wall_column(const fig_elm_box& b, const elm_atm& m, bool hanging, fig_mpt q[4]);
// The vertical depth of a beam of depth `depth` under a top edge of angle a (degrees) by the
// element's slope kind (0 flat, 1 rising, 2 falling); another kind is drawn flat (logged).
double fig_beam_depth(const elm_rec& e, double depth, double a, const char* what);
// Opening list entry `entry` (1-based) with its opening count within the record's room;
// false (logged) when it is none or cannot be read.
bool fig_opening_list(int32_t entry, klist2x4_rec& k, int& count, const char* what);

// A filled quadrilateral in model points: on the screen filled with `colour` and a one-pixel
// outline in the window-text colour (left out when it misses the client area and clip is
// set), on paper in fill `pattern` with outline style 1. Recorded as "fig quad".
void fig_quad(fig_call& c, const fig_mpt q[4], fig_colorref colour, int pattern, bool clip = true);

// A label centred over the middle of the quadrilateral's points 0 and 2: on the screen 6
// pixels above it, 10 high (paint pass only); on paper 1 mm above it, size 0.
void fig_quad_label(fig_call& c, const fig_mpt q[4], const std::string& text);

// The wall-frame model of one frame line as the stress stage wrote it: the line's WT_CTL
// record (lines along X first, then those along Y), its elements, and the base point all
// element coordinates are relative to (the line's first grid node on level 0).
struct fig_wall_frame {
  int32_t record = -1;           // WT_CTL record
  fig_mpt base;                  // elevation point of the base node
  std::vector<wt_elm_rec> elm;   // the line's elements in record order
  // A point of an element (position along the line, height) moved to the base point.
  fig_mpt at(const int32_t p[2]) const { return {base.x + p[0], base.y + p[1], 0}; }
  fig_mpt at(int32_t h, int32_t v) const { return {base.x + h, base.y + v, 0}; }
};
// Reads the model of the call's line. false (logged, naming file and record) when the line
// record or an element of it cannot be read or lies outside its file, or when the base node
// is missing: nothing of the line is drawn then. A line without elements gives true with none.
bool fig_wall_frame_of(const fig_call& c, fig_wall_frame& w, const char* what);
// Joint k (0-based) of an element; false (logged) when it cannot be read or names a cell
// outside the lattice.
bool fig_joint(const wt_elm_rec& e, int k, wtjt_rec& out, const char* what);
// The joint count of an element within what a reader takes (a count beyond it logged).
int fig_joint_count(const wt_elm_rec& e, const char* what);

// The region of a wall-frame element: its four corners with the end adjustments (lower
// corners by drop_bottom, upper ones by drop_top) in the order c0, c3, c2, c1.
void fig_frame_region(const fig_wall_frame& w, const wt_elm_rec& e, fig_mpt q[4]);
// The regions an element's joints give: for each joint (in a cell that is not hidden) the
// outline of its element record, cut to the joint's member when that is a wall column;
// joints of other members give the whole outline when `whole`, none otherwise.
void fig_joint_regions(fig_call& c, const wt_elm_rec& e, bool whole, const char* what);
// The node of a beam end in the line's points: the axis end of the element its link names
// (n > 0 the element of index n - 1 on the beam's level, its upper end; n < 0 that of index
// -n - 1 on the level above, its lower end), or the beam's own end for 0 or a link to no
// element of the line (logged).
fig_mpt fig_beam_end(const fig_wall_frame& w, const wt_elm_rec& b, int16_t n, bool left, const char* what);
// The regions of the wall piers (kind 0) of a line from their corners, in light grey; on the
// screen in the paint pass only, so that they do not widen the figure.
void fig_pier_regions(fig_call& c, const fig_wall_frame& w);
// The axis of an element (end A to end B) and, for piers (kinds 0 and 2), its four rigid-zone
// lines A-c1, B-c2, A-c0, B-c3 without the end adjustments: screen red solid lines of `width`
// pixels in the current pass, paper line style `style`.
void fig_frame_axes(fig_call& c, const fig_wall_frame& w, const wt_elm_rec& e, int width, int style);

// The segment of a pier of the wall-frame model on floor level z in plan points: from the
// start of its first joint's member to the end of its last joint's, each along the joint's
// grid edge from the edge's first node. false (logged) when a joint, its element or its
// nodes cannot be had. With check_only, true as soon as the first joint is read.
bool fig_pier_segment(const wt_elm_rec& e, int32_t z, fig_mpt seg[2], bool check_only, const char* what);
// The two text lines beside a pier's segment in the plans of piers (with the segment as a
// thick line when `line`): along X level texts centred screen_dx pixels right of its start
// (1 and 10 pixels below it) or paper_dx mm right of it (0.5 and 3 mm below, label size
// `size`); along Y turned by 90 degrees (screen centred screen_dx pixels above the start, 1
// and 10 pixels right of it; paper left-aligned 0.5 mm above it, 0.5 and 3 mm right of it).
// Screen texts in the paint pass only; an empty text is not drawn.
void fig_pier_texts(fig_call& c, const fig_mpt seg[2], bool along_x, const std::string& t1, const std::string& t2,
                    bool line, int screen_dx, double paper_dx, int size);

// Record r of a results file of the wall-frame model's elements into out; false (out zeroed,
// logged) when the file does not hold it or it cannot be read.
template <class T>
bool fig_record_of(int file, int32_t r, T& out, const char* what) {
  out = T{};
  if (r < 0 || r >= wfc_rcnt(file)) {
    fig_note("figure %s: a wall-frame element names record %d of work file %d, which the file does not hold; its values "
             "left out",
             what, r, file);
    return false;
  }
  return fig_read(file, r, out, what) == 0;
}
// A line of the stress figures: on the screen solid, one pixel, red, in the current pass; on
// paper in line style `style`.
void fig_red_line(fig_call& c, const fig_mpt& a, const fig_mpt& b, int style);
// A hinge of the collapse mechanism: a red dot of 2 pixels on the screen (paint pass), a black
// dot of 0.5 mm on paper.
void fig_hinge(fig_call& c, const fig_mpt& at);
// The short vertical tick at the middle of a beam: 3 pixels up and down on the screen, 0.7 mm
// on paper.
void fig_mid_tick(fig_call& c, const fig_mpt& at);
// A value label at a model point: on the screen left-aligned, 10 pixels high, moved by (dx,
// dy) pixels less `shift` times the text's width (a character half a character cell wide;
// paint pass only); on paper left-aligned, size 1, moved by (px, py) mm.
void fig_frame_text(fig_call& c, const fig_mpt& at, const std::string& t, int dx, int dy, double shift, double px,
                    double py);

// The members the joints of an element name, in joint order (a joint whose cell, element or
// member cannot be had is passed over, logged).
std::vector<elm_atm> fig_joint_members(const wt_elm_rec& e, const char* what);

// The pile of a foundation member: its foundation list entry (1-based), the footing record the
// entry names and the pile results record that footing names, with the pile's position along
// the member (the list's middle mark read as the middle, as the footing figures read it).
// false when a link is missing (a footing without pile results passes silently unless
// `log_none`) or a record cannot be read, each logged.
struct fig_pile {
  int16_t entry = 0;  // the KSLIST entry, from 1
  kslist_rec list{};
  fts_sui_rec pile{};
  double pos = 0;  // mm from the member's start
};
bool fig_pile_of(const elm_atm& m, fig_pile& out, bool log_none, const char* what);
// The piles a figure of a frame line has drawn: the members on both sides of a footing name
// its entry, and its pile is drawn once. seen() is true for a pile of an entry already drawn
// within its diameter of x (model mm); else it notes the pile.
struct fig_piles_drawn {
  std::vector<std::pair<int16_t, double>> at;
  bool seen(const fig_pile& p, double x);
};
// The pile kind names of the pile figures (CP932); empty for another kind.
const char* fig_pile_kind_name(int kind);

// The screen colours of the frame figures (0x00BBGGRR).
constexpr fig_colorref FIG_WALL_COLOUR = 0x00AAC280, FIG_BEAM_COLOUR = 0x00800080,
                       FIG_OPENING_COLOUR = 0x00FFFFC1, FIG_REGION_COLOUR = 0x0084C1C1,
                       FIG_AXIS_COLOUR = 0x000000FF;
