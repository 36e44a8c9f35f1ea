/*
 * Turns an output table item into a call of the routine that draws it. The item's code gives class
 * and kind, options may change the kind, one constant table leads from kind to drawing and a
 * second from drawing to routine. draw_result_figure walks this path on each call and leaves the
 * current item and class in the shared figs() state for the drawings. The catalogue is a separate,
 * cached view of the same codes without the option changes, so it can name another drawing than
 * the one really used.
 */
#include "viewer/figures/fig_render.h"

#include <array>

#include "common/recfile/records/masters.h"
#include "common/recfile/records/engine.h"
#include "viewer/core/ctx.h"
#include "viewer/core/items.h"
#include "viewer/figures/fig_device.h"
#include "viewer/figures/fig_kinds.h"

namespace {

// The figure items of the output table.
constexpr int kFigureItems[] = {62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  72,  74,  76,
                                102, 126, 127, 128, 129, 150, 152, 153, 154, 165, 166, 167, 168,
                                169, 182, 183, 186, 192, 193, 194, 195, 196, 197, 200, 203, 204,
                                214, 217, 221, 222, 224, 245, 246, 259, 260, 261, 262, 263};

// Drawing of every kind 0-90.
constexpr std::array<fig_drawing, 91> kKindDrawing = [] {
  std::array<fig_drawing, 91> t{};
  // The fill is needed because a zeroed entry would mean FD_WALL_PLAN, whose value is 0.
  t.fill(FD_NONE);
  // The position is the kind: first[12] and first[13] both give FD_CAPACITY_STRESS.
  const fig_drawing first[37] = {
      FD_WALL_PLAN,      FD_FLOOR_PLAN,      FD_BEAM_PLAN,     FD_AXIAL_PLAN,    FD_WALL_LENGTH,
      FD_CANTILEVER,     FD_ELEVATION,       FD_LOAD_WALL,     FD_STRESS_FRAME,  FD_MOMENT,
      FD_NODE_MOMENT,    FD_NODE_MOMENT,     FD_CAPACITY_STRESS, FD_CAPACITY_STRESS, FD_SPECIAL_PLANS,
      FD_SPECIAL_PLANS,  FD_SPECIAL_PLANS,   FD_SPECIAL_PLANS, FD_BEAM_BARS,     FD_INFLECTION,
      FD_WALL_COLUMNS,   FD_BEAM_SECTIONS,   FD_HARDWARE,      FD_HARDWARE,      FD_HARDWARE,
      FD_HARDWARE,       FD_HARDWARE,        FD_HARDWARE,      FD_HARDWARE,      FD_ROOF,
      FD_REACTION,       FD_FOOTING,         FD_LOAD_CONC,     FD_LOWER_FLOOR,   FD_LOWER_FLOOR,
      FD_ROOF_AXIAL,     FD_STUDS};
  for (int k = 0; k < 37; ++k) t[static_cast<size_t>(k)] = first[k];
  t[51] = FD_LOAD_WALL;
  for (int k = 52; k <= 58; ++k) t[static_cast<size_t>(k)] = FD_MOMENT;
  t[60] = t[61] = FD_CHECK_RATIO;
  t[62] = FD_MOMENT;
  t[63] = t[64] = FD_COLLAPSE;
  t[90] = FD_MOMENT;
  return t;
}();

// The routines of the drawings that are part of this build.
constexpr std::array<fig_drawing_fn, FD_DRAWINGS> kRoutines = [] {
  // Entries start as null, so a drawing with no line below yields no routine and
  // draw_result_figure returns -1 for it.
  std::array<fig_drawing_fn, FD_DRAWINGS> r{};
  r[FD_WALL_PLAN] = wall_plan_draw;
  r[FD_FLOOR_PLAN] = floor_plan_draw;
  r[FD_BEAM_PLAN] = beam_plan_draw;
  r[FD_AXIAL_PLAN] = axial_plan_draw;
  r[FD_WALL_LENGTH] = wall_length_draw;
  r[FD_CANTILEVER] = cantilever_plan_draw;
  r[FD_ELEVATION] = elevation_draw;
  r[FD_LOAD_WALL] = load_wall_draw;
  r[FD_STRESS_FRAME] = stress_frame_draw;
  r[FD_MOMENT] = moments_draw;
  r[FD_NODE_MOMENT] = node_moments_draw;
  r[FD_CAPACITY_STRESS] = capacity_stress_draw;
  r[FD_BEAM_BARS] = member_settings_draw;
  r[FD_INFLECTION] = member_settings_draw;
  r[FD_HARDWARE] = hardware_draw;
  r[FD_STUDS] = studs_draw;
  r[FD_CHECK_RATIO] = check_ratios_draw;
  r[FD_COLLAPSE] = collapse_draw;
  r[FD_SPECIAL_PLANS] = special_plans_draw;
  r[FD_WALL_COLUMNS] = wall_columns_draw;
  r[FD_BEAM_SECTIONS] = beam_sections_draw;
  r[FD_ROOF] = roof_plan_draw;
  r[FD_REACTION] = foundation_plans_draw;
  r[FD_FOOTING] = foundation_plans_draw;
  r[FD_LOAD_CONC] = foundation_plans_draw;
  r[FD_LOWER_FLOOR] = lower_floor_draw;
  r[FD_ROOF_AXIAL] = roof_axial_draw;
  return r;
}();

// Indexed by fig_drawing, so the texts must stay in the order of the enum.
const char* const kDrawingNames[FD_DRAWINGS] = {
    "wall plan", "floor plan", "beam plan", "wall axial-force plan", "wall length plan",
    "cantilever plan", "wall, beam and opening elevation", "load wall and pile elevation",
    "stress wall and frame elevation", "moment figures", "node moment figures",
    "capacity-stage stress figure", "special load, node state and slab bar plans",
    "beam reinforcement elevation", "inflection point elevation", "wall column setting plan",
    "beam section list plan", "hardware and pull-out plans", "roof plan",
    "foundation reaction plan", "footing plan", "foundation load concentration plan",
    "lower floor placement plans", "wall axial-force plan with the roof", "stud plan",
    "section check ratio figures", "collapse moment figures"};

}  // namespace

// A code of -312 gives class 3 here and kind 12 below; a positive code gives values of zero or
// less for both.
int fig_code_class(int16_t code) { return code / -100; }
int fig_code_kind(int16_t code) { return -(code % 100); }

fig_drawing fig_kind_drawing(int kind) {
  return kind >= 0 && kind <= 90 ? kKindDrawing[static_cast<size_t>(kind)] : FD_NONE;
}

// Built at the first call and kept, so codes are read from the output table once; fig_item_kind
// reads them anew each time.
const std::vector<fig_item_row>& fig_catalogue() {
  static const std::vector<fig_item_row> rows = [] {
    std::vector<fig_item_row> v;
    for (int item : kFigureItems) {
      const int16_t code = outlst(item).code;
      v.push_back({item, code, fig_code_class(code), fig_code_kind(code), fig_kind_drawing(fig_code_kind(code))});
    }
    return v;
  }();
  return rows;
}

// The pointer stays valid because the rows are never changed after they are built.
const fig_item_row* fig_catalogue_row(int item) {
  for (const fig_item_row& r : fig_catalogue())
    if (r.item == item) return &r;
  return nullptr;
}

int fig_item_kind(int item, bool* seismic, bool* wind) {
  if (seismic) *seismic = false;
  if (wind) *wind = false;
  int kind = fig_code_kind(outlst(item).code);
  if (kind == 12) {
    hoke_rec h{};
    // When the settings cannot be read, the kind stays 12.
    if (fig_read(WF_HOKE, 0, h, "capacity settings") == 0 && h.capacity_forces != 0) kind = 90;
  }
  // After the capacity option: these two items are kind 12 under this option whatever it says.
  if ((item == 128 || item == 129) && view().job.fig_variant == 1) {
    // With capacity forces set, item 128 of kind 12 goes from 12 to 90 and back to 12 here, now
    // with the seismic flag.
    kind = 12;
    if (item == 128 && seismic) *seismic = true;
    if (item == 129 && wind) *wind = true;
  }
  return kind;
}

fig_drawing_fn fig_drawing_routine(fig_drawing d) {
  // FD_NONE equals FD_DRAWINGS, so the upper bound rejects it before the table is indexed.
  return d >= 0 && d < FD_DRAWINGS ? kRoutines[static_cast<size_t>(d)] : nullptr;
}

const char* fig_drawing_name(fig_drawing d) {
  return d >= 0 && d < FD_DRAWINGS ? kDrawingNames[static_cast<size_t>(d)] : "none";
}

// Works on the kind after the option changes. The result is also empty for an item outside the
// catalogue and for a kind without a drawing; only a drawing with a null routine gives a text.
std::string fig_item_missing(int item) {
  if (!fig_catalogue_row(item)) return {};
  const fig_drawing d = fig_kind_drawing(fig_item_kind(item));
  if (d == FD_NONE || fig_drawing_routine(d)) return {};
  return std::string("figure drawing: ") + fig_drawing_name(d);
}

int draw_result_figure(int target, int pass, const ras_dc* dc, int item, int level) {
  fig_ctx& f = figs();
  f.item = item;
  const int16_t code = outlst(item).code;
  fig_call c;
  c.target = target;
  // Paper ignores the caller's pass, so check() and paint() are both false there and drawings
  // branch on the target.
  c.pass = target == FIG_PAPER ? FIG_MEASURE : pass;
  c.dc = target == FIG_SCREEN && c.pass == FIG_PAINT ? dc : nullptr;
  c.item = item;
  c.level = level;
  c.cls = fig_code_class(code);
  f.cls = c.cls;
  c.kind = fig_item_kind(item, &c.seismic, &c.wind);
  // Labels left from an earlier paper call are dropped unless labels_held is set; screen calls
  // leave them alone.
  if (target == FIG_PAPER && !f.labels_held) f.labels.clear();
  fig_rec_call("fig draw_result_figure %d %d item %d level %d kind %d", c.target, c.pass, item, level, c.kind);
  const fig_drawing_fn fn = fig_drawing_routine(fig_kind_drawing(c.kind));
  // -1 does not prove that nothing was drawn: roof_plan_draw returns it after drawing too.
  return fn ? fn(c) : -1;
}
