// The renderer of every result plan, frame elevation and stress figure: one figure item drawn
// for one floor level or one frame line, on the screen (the view state of the front end) or
// on the current print page (the page state of the print driver), through the drawing of its
// figure kind.
//
// The figure items are rows of the output table, named by their index (three rows share one
// code). An item's class is code / -100 and its kind -(code % 100), both truncating toward
// zero; classes 3 and 4 are frame figures (drawn one frame line at a time), 1, 2 and 5 plans
// (one floor level at a time). Two options turn a kind into another: the capacity settings
// (HOKE byte 18) draw kind 12 as kind 90, and the calculation conditions (WKHAN2 byte 46)
// draw items 128 and 129 as kind 12 from the stress-stage wall-end forces of the seismic or
// the wind case. A kind is drawn by one of 28 drawings; kinds 37-50, 59 and 65-89 (and any
// other) by none.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "viewer/figures/fig_ctx.h"

// The drawings of the figure kinds.
enum fig_drawing : int {
  FD_WALL_PLAN,        // 0 壁略伏図
  FD_FLOOR_PLAN,       // 1
  FD_BEAM_PLAN,        // 2
  FD_AXIAL_PLAN,       // 3
  FD_WALL_LENGTH,      // 4
  FD_CANTILEVER,       // 5
  FD_ELEVATION,        // 6
  FD_LOAD_WALL,        // 7, 51
  FD_STRESS_FRAME,     // 8
  FD_MOMENT,           // 9, 52-58, 62, 90
  FD_NODE_MOMENT,      // 10, 11
  FD_CAPACITY_STRESS,  // 12, 13
  FD_SPECIAL_PLANS,    // 14-17
  FD_BEAM_BARS,        // 18
  FD_INFLECTION,       // 19
  FD_WALL_COLUMNS,     // 20
  FD_BEAM_SECTIONS,    // 21
  FD_HARDWARE,         // 22-28
  FD_ROOF,             // 29
  FD_REACTION,         // 30
  FD_FOOTING,          // 31
  FD_LOAD_CONC,        // 32
  FD_LOWER_FLOOR,      // 33, 34
  FD_ROOF_AXIAL,       // 35
  FD_STUDS,            // 36
  FD_CHECK_RATIO,      // 60, 61
  FD_COLLAPSE,         // 63, 64
  FD_DRAWINGS,         // the 28 drawings above
  FD_NONE = FD_DRAWINGS // kinds without a drawing: nothing drawn, -1
};

// One call of the renderer as a drawing sees it.
struct fig_call {
  int target = FIG_SCREEN;  // FIG_SCREEN, FIG_PAPER
  int pass = FIG_CHECK;     // screen: FIG_CHECK, FIG_MEASURE, FIG_PAINT; paper: always 1
  const ras_dc* dc = nullptr;  // screen paint pass: the window's device context, clipped
  int item = -1;            // output table index
  int level = 0;            // plans: floor level z; frames: the odd lattice index of the line
  int cls = 0;              // figure class
  int kind = 0;             // figure kind after the remaps
  bool seismic = false, wind = false;  // kind 12 of items 128 and 129 (stress-stage forces)
  bool check() const { return target == FIG_SCREEN && pass == FIG_CHECK; }
  bool paint() const { return target == FIG_SCREEN && pass == FIG_PAINT; }
};
// A drawing: 1 when something was found or drawn, -1 when there is nothing to draw or a
// record the figure needs could not be read. In the check pass it returns 1 at the first
// element it would draw, without drawing.
using fig_drawing_fn = int (*)(fig_call& c);

// A row of the catalogue of figure items.
struct fig_item_row {
  int item;             // output table index
  int16_t code;         // output code
  int cls, kind;        // class and kind by the code
  fig_drawing drawing;  // the drawing of the kind (before the option remaps)
};
// The 51 figure items of the output table, in item order.
const std::vector<fig_item_row>& fig_catalogue();
// The catalogue row of an item, nullptr for an item that is not a figure of the renderer.
const fig_item_row* fig_catalogue_row(int item);

// Class and kind of a figure code (code / -100 and -(code % 100)).
int fig_code_class(int16_t code);
int fig_code_kind(int16_t code);
// The drawing of a kind (FD_NONE for kinds without one, below 0 or above 90).
fig_drawing fig_kind_drawing(int kind);
// The kind an item is drawn as, with the two option remaps (HOKE and WKHAN2, read now);
// *seismic / *wind set for kind 12 of items 128 and 129.
int fig_item_kind(int item, bool* seismic = nullptr, bool* wind = nullptr);
// The bound routine of a drawing; nullptr while it is not part of this build.
fig_drawing_fn fig_drawing_routine(fig_drawing d);
// What an item lacks to be drawn ("figure drawing <name>"); empty when it can be drawn.
std::string fig_item_missing(int item);
const char* fig_drawing_name(fig_drawing d);

// Frame figures: classes 3 and 4.
inline bool fig_frame_class(int cls) { return cls == 3 || cls == 4; }

// The renderer: item for level (see fig_call); target FIG_SCREEN with pass and dc (the dc
// only in the paint pass), or FIG_PAPER (pass 1, no dc). The current item of figs() is set to
// item. 1 or -1 as the drawing returns.
int draw_result_figure(int target, int pass, const ras_dc* dc, int item, int level);
