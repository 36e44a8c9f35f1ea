/*
 * Turns mouse gestures and option boxes into changes of the current storey's roof block, and keeps
 * plan, hints and history in step with them. A press and its release become a gesture, mouse_cmd
 * derives a command code from tool, drag and button, and the row found in commands() decides which
 * method runs. Points of an unfinished entry gather in pending, while chain_active tells that a
 * line follows the cursor. Temporary shapes are drawn in XOR mode and must be erased with the same
 * coordinates before those change. Results reach the form through ui_->sync.
 */
#include "roof/input/editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/plat_number.h"
#include "platform/plat_text.h"
#include "roof/check/roof_check.h"
#include "common/memload/roofload.h"
#include "roof/input/edit_ops.h"
#include "roof/input/place.h"
#include "roof/items/roof_store.h"
#include "roof/loadarea/split.h"

namespace {

#include "roof/input/hints.inc"

// The format must take exactly one double. Text beyond 63 characters is cut by snprintf.
std::string fmt(const char* f, double v) {
  char b[64];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

// Per tool: the page of options it shows (OP_NONE: left as it is), whether it takes its press
// point unsnapped, the display filter it switches on (-1 none) and its hint.
struct tool_row {
  int option;
  bool raw;
  int filter;
  const char* hint;
};
// refresh indexes the rows with tool[0], as tool_base does with kPlaceBase, so both tables must
// keep the same tool order.
constexpr tool_row kPlace[P_COUNT] = {
    {OP_INPUT, false, F_ROOF, H_PLANE},       {OP_INPUT, false, F_ROOF, H_RIDGE},
    {OP_INPUT, true, F_ROOF_BEAM, H_BEAM},    {OP_INPUT, true, F_STRUT, H_STRUT},
    {OP_INPUT, true, F_SUPPORT, H_SUPPORT},   {OP_INPUT, true, F_LOAD, H_ALLOC}};
constexpr tool_row kSelect[E_COUNT] = {
    {OP_NONE, true, F_ROOF, H_PLANE_DEL}, {OP_FLOOR, true, F_ROOF, H_FLOOR},
    {OP_NONE, true, F_LOAD, H_LOAD_DEL},  {OP_NONE, true, F_LOAD, H_REALLOC},
    {OP_FLOOR, true, F_LOAD, H_LOAD_FLOOR}};
// Height and move work on whatever kinds are shown, so they force no filter on; the two point
// tools need the registered points visible.
constexpr tool_row kCoord[C_COUNT] = {
    {OP_HEIGHT, true, -1, H_HEIGHT}, {OP_XY, true, -1, H_MOVE}, {OP_NONE, false, -1, H_DIST},
    {OP_MID, true, F_POINT, H_MID},  {OP_CROSS, true, F_POINT, H_CROSS}};
// Offsets of the tools in the command code, in the order of place_tool.
constexpr int kPlaceBase[P_COUNT] = {0, 200, 600, 800, 400, 1000};

// What a gesture's command does: one of the placement, selection and coordinate commands,
// the tools' own, named by the row.
void run_row(roof_editor& e, const roof_editor::command_row& r, const gesture& g) {
  // Logged before the command runs, so a command that then refuses or is cancelled is in the log
  // too.
  e.log.push_back(r.name);
  using k = roof_editor::command_kind;
  switch (r.kind) {
    case k::place_point: e.place_point(g); break;
    case k::place_close: e.place_close(g); break;
    case k::place_rect: e.place_rect(g); break;
    case k::ridge_point: e.ridge_click(g); break;
    case k::ridge_withdraw: e.ridge_withdraw(); break;
    case k::member_point: e.member_point(r.member, g); break;
    case k::member_cancel: e.member_cancel(r.member, g); break;
    case k::member_select: e.member_select(r.member, g); break;
    case k::tool: e.tool_cmd(r.code, g); break;
  }
}

}  // namespace

// The boxes for which set_box runs box_changed, as if the text had been typed. Scale and grid
// boxes are not among them, so a program change there needs its own redraw.
bool box_fires(box_id b) { return b == B_RATE || b == B_REF_X || b == B_REF_Y || b == B_STEP || b == B_TEXT; }

const std::vector<roof_editor::command_row>& roof_editor::commands() {
  // The command code of a gesture (the tool's base, 100 for a drag, the button), its name and
  // what it does.
  using k = command_kind;
  // Code 1100, for example, is the allocation tool's base 1000 plus 100 for a drag with button 0.
  // A gesture whose code has no row, such as 2500 for a drag with the distance tool, changes
  // nothing.
  static const std::vector<command_row> rows = {
      {0, "plane_point", k::place_point},
      {1, "plane_close", k::place_close},
      {100, "plane_rect", k::place_rect},
      {200, "ridge_point", k::ridge_point},
      {201, "ridge_withdraw", k::ridge_withdraw},
      {400, "support_point", k::member_point, XFER_LINE},
      {401, "support_cancel", k::member_cancel, XFER_LINE},
      {500, "support_select", k::member_select, XFER_LINE},
      {600, "beam_point", k::member_point, XFER_BEAM},
      {601, "beam_cancel", k::member_cancel, XFER_BEAM},
      {700, "beam_select", k::member_select, XFER_BEAM},
      {800, "strut_place", k::member_point, XFER_STRUT},
      {801, "strut_delete", k::member_cancel, XFER_STRUT},
      {900, "strut_select", k::member_select, XFER_STRUT},
      {1000, "alloc_left", k::tool},
      {1001, "alloc_right", k::tool},
      {1100, "alloc_drag", k::tool},
      {1101, "alloc_right_drag", k::tool},
      {2100, "height_set", k::tool},
      {2101, "height_set_minus", k::tool},
      {2300, "coord_move", k::tool},
      {2301, "coord_move_minus", k::tool},
      {2400, "dist_point", k::tool},
      {2401, "dist_cancel", k::tool},
      {2600, "mid_point", k::tool},
      {2601, "mid_delete", k::tool},
      {2700, "mid_select", k::tool},
      {2800, "cross_point", k::tool},
      {2801, "cross_delete", k::tool},
      {2900, "cross_select", k::tool},
      {4000, "plane_del_pick", k::tool},
      {4001, "plane_del_run", k::tool},
      {4100, "plane_del_select", k::tool},
      {4200, "floor_pick", k::tool},
      {4201, "floor_run", k::tool},
      {4300, "floor_select", k::tool},
      {4400, "load_del_pick", k::tool},
      {4401, "load_del_run", k::tool},
      {4500, "load_del_select", k::tool},
      {4600, "realloc_pick", k::tool},
      {4601, "realloc_run", k::tool},
      {4700, "realloc_select", k::tool},
      {4800, "load_floor_pick", k::tool},
      {4801, "load_floor_run", k::tool},
      {4900, "load_floor_select", k::tool},
  };
  return rows;
}

roof_editor::roof_editor() {
  // Boxes hold text as typed; numbers are read out of them at the moment of use, so these defaults
  // must be readable as numbers.
  box[B_SCALE] = "0.05";
  box[B_RATE] = "75";
  box[B_REF_X] = box[B_REF_Y] = "0";
  box[B_STEP] = "5";
  box[B_GRID_DX] = box[B_GRID_DY] = "910";
  box[B_GRID_SX] = box[B_GRID_SY] = "0";
  box[B_GRID_ANGLE] = "0";
  box[B_GRID_PLUS] = "40";
  box[B_GRID_MINUS] = "5";
  box[B_HEIGHT] = "0";
  box[B_TEXT] = "10";
  box_list[B_GRID_DX] = box_list[B_GRID_DY] = {"910", "900", "1000", "455", "450", "500", "303.33", "300", "333.33"};
  box_list[B_GRID_SX] = box_list[B_GRID_SY] = {"0"};
  box_list[B_GRID_ANGLE] = {"0", "5", "10", "15", "20", "25", "30", "35", "40", "45"};
  box_list[B_GRID_PLUS] = box_list[B_GRID_MINUS] = {"100", "60", "40", "30", "20", "10", "5"};
  hint = sj("左ボタン   ドラッグ:長方形配置   クリック:単線多角形配置 右ボタン クリック:単線終了");
}

int roof_editor::storey() const { return roof().cur_storey; }

// The scroll position belongs to the editor and the view holds a copy. Run this before converting
// pixels or drawing, or the view works with the old position.
void roof_editor::sync_view() {
  view.scroll_h = scroll_h;
  view.scroll_v = scroll_v;
}

void roof_editor::grid_from_boxes() {
  grid_settings& g = view.grid;
  g.dx = plat_box_real(box[B_GRID_DX]);
  g.dy = plat_box_real(box[B_GRID_DY]);
  g.sx = plat_box_real(box[B_GRID_SX]);
  g.sy = plat_box_real(box[B_GRID_SY]);
  g.angle = plat_box_real(box[B_GRID_ANGLE]);
  // Limits the number of grid lines to 1000 either way, whatever is typed.
  g.plus = std::clamp(plat_box_int(box[B_GRID_PLUS]), -1000, 1000);
  g.minus = std::clamp(plat_box_int(box[B_GRID_MINUS]), -1000, 1000);
}

snap_result roof_editor::snap(int px, int py) const {
  // Snapping has to see the boxes and scroll position of this moment, so the view is refreshed
  // even from this const method. The editor object itself must therefore not be declared const.
  roof_editor& self = const_cast<roof_editor&>(*this);
  self.grid_from_boxes();
  self.sync_view();
  return snap_point(view, roof().cur(), storey(), px, py);
}

// ---- start, storeys, files ------------------------------------------------------------------

void roof_editor::start() {
  roof_state& s = roof();
  floor_index = 0;
  // The height box first shows the stored height of the storey the start begins with, so the
  // first storey switch keeps it rather than storing the form's empty box.
  box[B_HEIGHT] = fmt("%g", static_cast<float>(input_height(s.cur())));
  if (!floor_entries().empty()) choose_storey(0);
  // Set after choose_storey, whose redraw turns a scroll position of 0 into 1800.
  scroll_v = 1400;
  // Fetched after choose_storey, since that call may change which storey is current.
  yane_image& y = s.cur();
  // choose_storey has already replaced a missing height by the storey's level, so this acts where
  // the level itself is below 1: level 0 gives height 1.
  if (input_height(y) < 1) set_input_height(y, level_elev(s.cur_storey) + 1);
  box[B_HEIGHT] = fmt("%g", static_cast<float>(input_height(y)));
  ui_->sync();
}

void roof_editor::choose_storey(int entry) {
  roof_state& s = roof();
  const std::vector<floor_entry> floors = floor_entries();
  if (entry < 0 || entry >= static_cast<int>(floors.size())) return;
  pending.clear();
  // Done while the old storey is still current, so that its cleared marks are repainted on the
  // plan being left.
  refresh();
  // The box still shows the height of the storey being left; it has to be stored there before
  // cur_storey changes, or it would overwrite the new storey's height.
  set_input_height(s.cur(), plat_box_real(box[B_HEIGHT]));
  floor_index = entry;
  s.cur_storey = floors[static_cast<size_t>(entry)].storey;
  yane_image& y = s.cur();
  // A storey without a stored height starts at its own level.
  if (input_height(y) < 1) set_input_height(y, level_elev(s.cur_storey));
  box[B_HEIGHT] = fmt("%g", static_cast<float>(input_height(y)));
  redraw();
  ui_->sync();
}

void roof_editor::reload() {
  roof_data_load();
  redraw();
}

void roof_editor::unsaved_exit() {
  if (!ui_->select(sj("データを保存せずに終了します。よろしいですか？"))) return;
  // Set before the window closes, so that code running during the close can already see it.
  roof().unsaved_exit = true;
  ui_->close_main();
}

void roof_editor::delete_file() {
  if (!ui_->select(sj("屋根のデータファイルを削除します。よろしいですか？"))) return;
  roof_file_delete();
  plan_redraw(storey());
}

void roof_editor::close() { roof_close(); }

// ---- redraw -----------------------------------------------------------------------------------

void roof_editor::redraw() {
  const std::vector<floor_entry> floors = floor_entries();
  // Draws the storey chosen in the list, and falls back to the current one when the index lies
  // outside the list.
  const int s = floor_index >= 0 && floor_index < static_cast<int>(floors.size())
                    ? floors[static_cast<size_t>(floor_index)].storey
                    : storey();
  plan_redraw(s);
  // A vertical scroll of 0 is taken as not yet positioned and replaced by the starting position.
  if (!view.redraw_hold && scroll_v == 0) {
    scroll_v = 1800;
    scroll_h = 50;
  }
  ui_->sync();
}

void roof_editor::scale_box_sync() {
  box[B_SCALE] = fmt("%.3f", view.plan_scale);
  add_to_list(B_SCALE, box[B_SCALE]);
}

void roof_editor::plan_redraw(int s) {
  // While redraw_hold is set, several settings can change without a repaint in between; whoever
  // sets it must clear it and redraw afterwards.
  if (view.redraw_hold || !plan_) return;
  if (s < 0 || s >= ROOF_STOREYS) return;
  grid_from_boxes();
  sync_view();
  bool rewrite = false;
  view.text_size = text_size_of(box[B_TEXT], &rewrite);
  // A text size that cannot be used is replaced in the box too, so box and drawing agree.
  if (rewrite) box[B_TEXT] = "10";
  plan_scene scene;
  scene.block = &roof().blocks[static_cast<size_t>(s)];
  scene.storey = s;
  scene.pending = &pending;
  scene.slist_dir = slist_direction;
  scene.after_layer = moni_redraw;
  // The repaint wipes the temporary XOR shapes. Their flags must fall with them, because erasing a
  // shape that is no longer there would draw it again.
  scene.before_redraw = [this] {
    scale_box_sync();
    rubber_drawn_ = false;
    rect_drawn_ = false;
    band_drawn_ = false;
  };
  plan_painter(*plan_, view, scene).redraw();
  ui_->plan_changed();
}

// ---- view controls ------------------------------------------------------------------------------

void roof_editor::add_to_list(box_id b, const std::string& text) {
  // Compares the text, not the value: "910" and "910.0" become two entries.
  for (const std::string& e : box_list[b])
    if (e == text) return;
  box_list[b].push_back(text);
}

void roof_editor::box_changed(box_id b, const std::string& text) {
  box[b] = text;
  switch (b) {
    case B_SCALE: {
      // A scale of 0 or below would fold the plan onto one pixel and divide by zero when
      // pixels are turned back into millimetres: refused, the scale kept and shown again.
      double v = 0;
      if (!plat_decimal(text, v) || !(v > 0)) {
        box[b] = fmt("%.3f", view.plan_scale);
        ui_->sync();
        return;
      }
      view.plan_scale = v;
      redraw();
      return;
    }
    case B_REF_X:
      // The box is in metres with the opposite sign of the origin in mm: "2.5" gives -2500.
      view.origin_x = -1000 * plat_box_real(text);
      redraw();
      return;
    case B_REF_Y:
      view.origin_y = -1000 * plat_box_real(text);
      redraw();
      return;
    case B_GRID_DX: case B_GRID_DY: case B_GRID_SX: case B_GRID_SY: case B_GRID_ANGLE:
    case B_GRID_PLUS: case B_GRID_MINUS:
      redraw();
      return;
    // The remaining boxes are read when they are needed, so storing the text is enough.
    default:
      return;
  }
}

void roof_editor::box_left(box_id b) {
  if (b == B_SCALE) {
    scale_box_sync();
  } else if ((b >= B_GRID_DX && b <= B_GRID_MINUS) || b == B_HEIGHT) {
    add_to_list(b, box[b]);
    if (b == B_HEIGHT) height_left();
  }
  ui_->sync();
}

void roof_editor::set_box(box_id b, const std::string& text) {
  // Unchanged text fires nothing, which also means no redraw. Callers that need one regardless
  // must ask for it themselves.
  if (box[b] == text) return;
  box[b] = text;
  if (box_fires(b)) box_changed(b, text);
}

// The box holds a percentage: "75" gives 0.75. Anything below 0.1 percent, negative values
// included, is reset to 75, which keeps the divisions by the rate away from zero.
double roof_editor::zoom_rate() {
  double r = plat_box_real(box[B_RATE]) * 0.01;
  if (r < 0.001) {
    r = 0.75;
    set_box(B_RATE, "75");
  }
  return r;
}

void roof_editor::zoom_lower_left(bool up) {
  const double r = zoom_rate();
  // With a rate of 0.75, a scale of 0.05 becomes about 0.067 going up and 0.0375 going down. The
  // origin is left alone, so the middle of the view moves.
  view.plan_scale = up ? view.plan_scale / r : view.plan_scale * r;
  box[B_SCALE] = fmt("%.3f", view.plan_scale);
  redraw();
}

void roof_editor::zoom_centre(bool up) {
  const double r = zoom_rate();
  const double old_scale = view.plan_scale;
  const double new_scale = up ? old_scale / r : old_scale * r;
  box[B_SCALE] = fmt("%.3f", new_scale);
  // plan_scale is not set here: the fit needs the old scale to find the visible area, and
  // zoom_window then sets the new one.
  zoom_centre_fit(old_scale, new_scale);
  ui_->sync();
}

void roof_editor::whole_view() {
  // Holds back the redraws that the two set_box calls fire, so the plan is painted once, with all
  // values in place.
  view.redraw_hold = true;
  set_box(B_REF_X, "0.0");
  set_box(B_REF_Y, "0.0");
  // Needed besides set_box, which does nothing when the boxes already read "0.0".
  view.origin_x = view.origin_y = 0;
  view.plan_scale = 0.03;
  view.redraw_hold = false;
  redraw();
  scroll_v = 1800;
  scroll_h = 50;
  ui_->sync();
}

void roof_editor::pan(bool horizontal, bool up) {
  double s = plat_box_real(box[B_STEP]) * 1000;
  // A step of practically zero would leave the plan where it is, so it becomes 5 m, in the box as
  // well.
  if (std::fabs(s) < 0.0001) {
    s = 5000;
    set_box(B_STEP, "5");
  }
  double& off = horizontal ? view.origin_x : view.origin_y;
  off += up ? -s : s;
  // A changed text makes box_changed set the origin from it and redraw. From 0 with a step of 5
  // and up false, off becomes 5000, the box shows "-5", and the origin is read back as 5000.
  set_box(horizontal ? B_REF_X : B_REF_Y, fmt("%.0f", -off / 1000 + 0.0));  // never "-0"
  ui_->sync();
}

void roof_editor::filter_clicked(int f, bool checked) {
  if (f < 0 || f >= F_COUNT) return;
  view.filter[f] = checked;
  // During all_filters the repaint is left to the end, so the plan is drawn once rather than once
  // per filter.
  if (!filter_bulk) plan_redraw(storey());
  ui_->sync();
}

void roof_editor::all_filters(bool on) {
  filter_bulk = true;
  for (int f = 0; f < F_COUNT; ++f) filter_clicked(f, on);
  filter_bulk = false;
  plan_redraw(storey());
  ui_->sync();
}

void roof_editor::toggle_clicked(int t) {
  if (t < 0 || t >= T_COUNT) return;
  view.toggle[t] = !view.toggle[t];
  redraw();
}

void roof_editor::snap_clicked(int s, bool checked) {
  if (s >= 0 && s < S_COUNT) view.snap[s] = checked;
}

void roof_editor::status_dbl_click() {
  // The beam tool's state decides for all three buttons, so they come out alike even if they
  // differed before.
  const bool show = !tool_beam_visible;
  tool_beam_visible = tool_strut_visible = button_b5_visible = show;
  ui_->sync();
}

// Fits the rectangle p1-p2, in plan mm, into the visible box. Scrolling is enough when the new
// view lies within the canvas; otherwise the origin is moved in that direction.
int roof_editor::zoom_window(const pt2d& p1, const pt2d& p2) {
  const double cx = (p1.x + p2.x) / 2, cy = (p1.y + p2.y) / 2;
  const double w = std::fabs(p1.x - p2.x), h = std::fabs(p1.y - p2.y);
  // Refused when both sides are under 400 mm, with scale and position unchanged; a narrow window
  // with one longer side still passes.
  if (w < 400 && h < 400) return -1;
  view.redraw_hold = true;
  const double W = view.box_w, H = view.box_h;
  // A side of 1 mm or less is not divided by; it counts as 20 pixels per mm, so the longer side
  // normally decides.
  const double rx = w > 1 ? W / w : 20.0, ry = h > 1 ? H / h : 20.0;
  // The smaller ratio shows the whole window: 800 x 600 pixels for 8000 x 4000 mm give 0.1 and
  // 0.15, so 0.1 is taken.
  view.plan_scale = static_cast<float>(rx < ry ? rx : ry);
  const double scale = view.plan_scale;
  const double vw = W / scale, vh = H / scale;
  const int left = px_x(view, cx - vw / 2), right = px_x(view, cx + vw / 2);
  if (left >= 0 && right <= PLAN_SIZE) {
    scroll_h = left;
  } else {
    // Moves the origin so that the window's centre falls on the middle of the canvas. set_box
    // passes the value on to the origin through box_changed, and redraw_hold keeps that from
    // painting.
    set_box(B_REF_X, fmt("%.2f", (std::trunc(cx * scale + PLAN_X0) - PLAN_SIZE / 2) / scale / 1000));
    // Puts canvas pixel 1000 in the middle of the visible box.
    scroll_h = 1000 - view.box_w / 2;
  }
  // Pixel rows count downwards, so the top edge comes from the larger y.
  const int top = px_y(view, cy + vh / 2), bottom = px_y(view, cy - vh / 2);
  if (top >= 0 && bottom <= PLAN_SIZE) {
    scroll_v = top;
  } else {
    set_box(B_REF_Y, fmt("%.2f", (PLAN_SIZE / 2 - std::trunc(PLAN_Y0 - cy * scale)) / scale / 1000));
    scroll_v = 1000 - view.box_h / 2;
  }
  view.redraw_hold = false;
  redraw();
  return 0;
}

int roof_editor::zoom_centre_fit(double old_scale, double new_scale) {
  // Written as negated comparisons so that a NaN is refused along with scales that are too small.
  if (!(old_scale >= 0.00001) || !(new_scale >= 0.00001)) return -1;
  // to_plan below has to convert with the scale now on the screen.
  view.plan_scale = old_scale;
  sync_view();
  const int cx = scroll_h + view.box_w / 2, cy = scroll_v + view.box_h / 2;
  const int hw = std::abs(view.box_w / 2), hh = std::abs(view.box_h / 2);
  // Half the visible size at the new scale, in old pixels: from 0.05 to 0.1 with a half width of
  // 400 gives 200. zoom_window then stretches that smaller area over the whole box.
  const int nw = static_cast<int>(old_scale * hw / new_scale), nh = static_cast<int>(old_scale * hh / new_scale);
  return zoom_window(to_plan(view, cx - nw, cy - nh), to_plan(view, cx + nw, cy + nh));
}

// ---- tools ---------------------------------------------------------------------------------------

void roof_editor::group_clicked(int g) {
  // Noted before pending is emptied; clear_marks, called through refresh, uses the flag to repaint
  // the plan without the dropped points.
  points_dropped = !pending.empty();
  pending.clear();
  alloc_stage = realloc_stage = 0;
  group = g;
  option_visible = false;
  refresh();
}

void roof_editor::place_clicked(int t) {
  pending.clear();
  raw_input = false;
  alloc_stage = realloc_stage = 0;
  tool[0] = t;
  refresh();
}

void roof_editor::select_clicked(int t) {
  pending.clear();
  option_visible = false;
  tool[1] = t;
  refresh();
}

void roof_editor::coord_clicked(int t) {
  points_dropped = !pending.empty();
  pending.clear();
  tool[2] = t;
  option_visible = false;
  refresh();
}

int roof_editor::tool_base() const {
  switch (group) {
    case G_INPUT: return kPlaceBase[tool[0]];
    // The bases are 200 apart, which leaves room for the 100 of a drag and the button number: tool
    // 3 gives 4600, its drag 4700.
    case G_EDIT: return 4000 + 200 * tool[1];
    case G_COORD: return 2000 + 200 * tool[2];
    // commands() has no rows from 3000 on, so clicks on the plan run no command in this group.
    case G_FUNC: return 3000;
    default: return 0;
  }
}

// Puts the editor in the starting state of the selected tool: marks, points and stages are dropped
// before the tool's row sets page, options, snapping and hint. Any entry under way is lost, so
// call it just on a change of tool or storey.
void roof_editor::refresh() {
  clear_marks();
  // Must come before the anchor changes. If clear_marks has repainted the whole plan, the flag is
  // already down and nothing is drawn here.
  rubber_line_hide();
  chain_active = false;
  pending.clear();
  alloc_stage = realloc_stage = 0;
  beam_options = false;
  const tool_row* row = nullptr;
  switch (group) {
    case G_INPUT: page = TP_PLACE; row = &kPlace[tool[0]]; break;
    case G_EDIT:
      page = TP_SELECT;
      hint = sj(H_PLANE_DEL);
      row = &kSelect[tool[1]];
      break;
    case G_COORD: page = TP_COORD; row = &kCoord[tool[2]]; break;
    default: page = TP_FUNC; break;
  }
  if (row) {
    raw_input = row->raw;
    if (row->option != OP_NONE) {
      option = row->option;
      option_visible = true;
    }
    if (group == G_INPUT && tool[0] == P_BEAM) beam_options = true;
    // Goes through filter_clicked, so the kind the tool works on appears on the plan at once.
    if (row->filter >= 0 && !view.filter[row->filter]) filter_clicked(row->filter, true);
    hint = sj(row->hint);
  } else {
    raw_input = true;
    hint = sj(H_FUNC);
  }
  ui_->sync();
}

void roof_editor::clear_marks() {
  roof_state& s = roof();
  // Notes which kinds lost a mark on the current storey: planes, beams, support lines, struts,
  // load polygons, points. Marks are cleared on all storeys, but just the current one is on the
  // plan and needs painting.
  bool kinds[6] = {};
  for (int f = 0; f < ROOF_STOREYS; ++f) {
    yane_image& y = s.blocks[static_cast<size_t>(f)];
    const bool here = f == s.cur_storey;
    auto clear = [&](int16_t& m, int kind) {
      if (m == 0) return;
      m = 0;
      if (here) kinds[kind] = true;
    };
    for (int i = 0; i < n_planes(y); ++i) clear(sel_of(y.planes[i]), 0);
    for (int i = 0; i < n_beams(y); ++i) clear(sel_of(y.beams[i]), 1);
    for (int i = 0; i < n_lines(y); ++i) clear(sel_of(y.lines[i]), 2);
    for (int i = 0; i < n_struts(y); ++i) clear(sel_of(y.struts[i]), 3);
    for (int i = 0; i < n_polys(y); ++i) clear(sel_of(y.polys[i]), 4);
    for (int i = 0; i < n_points(y); ++i)
      if (point_mark(y.points[i]) != 0) {
        mark_of(y.points[i]) = 0;
        if (here) kinds[5] = true;
      }
  }
  // The items whose marks were cleared are painted again in their normal look.
  if (plan_ && (kinds[0] || kinds[1] || kinds[2] || kinds[3] || kinds[4] || kinds[5])) {
    grid_from_boxes();
    plan_scene scene;
    scene.block = &s.cur();
    scene.storey = s.cur_storey;
    scene.slist_dir = slist_direction;
    plan_painter p(*plan_, view, scene);
    if (kinds[0]) p.roof_planes();
    if (kinds[1]) p.roof_beams();
    if (kinds[2]) p.support_lines();
    if (kinds[3]) p.struts();
    if (kinds[4]) p.load_polygons();
    if (kinds[5] && view.filter[F_POINT]) p.reg_points();
    ui_->plan_changed();
  }
  // Lines of dropped points cannot be painted over by a layer, so here the whole plan is redrawn.
  if (points_dropped) {
    points_dropped = false;
    pending.clear();
    plan_redraw(s.cur_storey);
  }
}

void roof_editor::height_left() {
  // A height below 1 is taken as no entry and replaced by the storey's level, rounded to whole mm.
  if (plat_box_real(box[B_HEIGHT]) < 1) box[B_HEIGHT] = fmt("%.0f", level_elev(storey()));
}

// ---- mouse -----------------------------------------------------------------------------------------

void roof_editor::xor_line(const fh::point& a, const fh::point& b) {
  if (!plan_) return;
  // In XOR mode a second drawing of the same line restores the pixels below it, which is why the
  // hide and move code calls this again with unchanged points.
  plan_->pen = {plan_colour(1), 2, fh::pen_style::solid, fh::pen_mode::xor_pen};
  plan_->polyline({a, b});
  ui_->plan_changed();
}

void roof_editor::xor_rect(const fh::point& a, const fh::point& b) {
  if (!plan_) return;
  plan_->pen = {plan_colour(1), 2, fh::pen_style::solid, fh::pen_mode::xor_pen};
  plan_->polyline({a, {b.x, a.y}, b, {a.x, b.y}, a});
  ui_->plan_changed();
}

// Erases with the stored end points, so call it before anchor_px_ is given a new value.
void roof_editor::rubber_line_hide() {
  if (rubber_drawn_) xor_line(anchor_px_, rubber_px_);
  rubber_drawn_ = false;
}

void roof_editor::mouse_down(int button, bool shift, int px, int py) {
  button_down_ = true;
  // Button 2 acts on release alone; the press is just remembered in button_down_.
  if (button == 2) return;
  sync_view();
  if (shift) {
    band_active_ = true;
    zoom1_ = to_plan(view, px, py);
    // A second button pressed during a drag cancels the gesture: the shape is erased and
    // chord_cancel_ makes the next release run no command.
    if (drag_armed_) {
      chord_cancel_ = true;
      if (band_drawn_) xor_rect(band_anchor_, band_px_);
      band_drawn_ = false;
    }
    band_anchor_ = {px, py};
    return;
  }
  if (drag_armed_) {
    chord_cancel_ = true;
    if (rect_drawn_) xor_rect(anchor_px_, rect_px_);
    rect_drawn_ = false;
  }
  // While points are being entered the rubber line follows the cursor instead, so no drag
  // rectangle is started.
  if (!chain_active) drag_armed_ = true;
  // Selecting tools need the exact spot under the cursor, while placing tools start from the
  // snapped point; anchor_ and anchor_px_ have to describe the same place.
  if (raw_input) {
    anchor_ = to_plan(view, px, py);
    anchor_px_ = {px, py};
  } else {
    anchor_ = snap(px, py).p;
    anchor_px_ = to_px(view, anchor_);
  }
}

void roof_editor::mouse_move(bool, int px, int py) {
  const snap_result s = snap(px, py);
  const fh::point sp = to_px(view, s.p);
  if (band_active_) {
    // Each temporary shape is erased at its old position before the new one is stored and drawn;
    // swapping these steps would leave traces on the plan.
    if (band_drawn_) xor_rect(band_anchor_, band_px_);
    band_px_ = {px, py};
    xor_rect(band_anchor_, band_px_);
    band_drawn_ = true;
  } else if (drag_armed_ && !chain_active) {
    if (rect_drawn_) xor_rect(anchor_px_, rect_px_);
    rect_px_ = raw_input ? fh::point{px, py} : sp;
    xor_rect(anchor_px_, rect_px_);
    rect_drawn_ = true;
  }
  if (chain_active) {
    if (rubber_drawn_) xor_line(anchor_px_, rubber_px_);
    rubber_px_ = sp;
    xor_line(anchor_px_, rubber_px_);
    rubber_drawn_ = true;
  }
  std::string xn, yn;
  node_names_at(view, storey(), px, py, xn, yn);
  char text[128];
  std::snprintf(text, sizeof text, "%s,%s  (%8.1f,%8.1f )", xn.c_str(), yn.c_str(), s.p.x, s.p.y);
  status = text;
  ui_->sync();
}

void roof_editor::mouse_up(int button, bool shift, int px, int py) {
  // A release without a press is ignored. After a cancelled gesture this also swallows the release
  // of the second button.
  if (!button_down_) return;
  button_down_ = false;
  sync_view();
  if (button == 2) {
    const pt2d p = snap(px, py).p;
    view.redraw_hold = true;
    // The snapped point becomes the grid's start. These boxes do not fire on set_box, so
    // plan_redraw below is what reads them into the view.
    set_box(B_GRID_SX, fmt("%.2f", p.x));
    set_box(B_GRID_SY, fmt("%.2f", p.y));
    view.redraw_hold = false;
    plan_redraw(storey());
    ui_->sync();
    return;
  }
  drag_armed_ = false;
  // The zoom needs shift held at the release as well; without it the band is given up.
  if (shift && band_active_) {
    band_active_ = false;
    zoom2_ = to_plan(view, px, py);
    if (band_drawn_) xor_rect(band_anchor_, band_px_);
    band_drawn_ = false;
    zoom_window(zoom1_, zoom2_);
    ui_->sync();
    return;
  }
  band_active_ = false;
  if (rect_drawn_) xor_rect(anchor_px_, rect_px_);
  rect_drawn_ = false;
  // The flag is dropped without erasing: the line stays on the plan as the chain's new edge, and
  // the next move starts a fresh one.
  rubber_drawn_ = false;
  if (chord_cancel_) {
    chord_cancel_ = false;
    return;
  }
  mouse_cmd(anchor_px_.x, anchor_px_.y, px, py, button);
}

int roof_editor::place_code(const gesture& g) const {
  int code = tool_base() + g.button;
  // A drag is more than 10 pixels of movement, across and down added: 5 + 5 is still a click, 6 +
  // 5 a drag. While a chain is being entered every release counts as a click, so a shaky hand does
  // not break it.
  if (!chain_active && std::abs(g.bx - g.ax) + std::abs(g.by - g.ay) > 10) code += 100;
  return code;
}

void roof_editor::mouse_cmd(int ax, int ay, int bx, int by, int button) {
  roof_state& s = roof();
  // After stepping back, the position is not at the end of the history; the state on the plan is
  // then recorded before the command changes it.
  if (s.hist.pos() != s.hist.count()) s.hist.record(s.blocks.data());
  one_back_visible = false;
  gesture g{ax, ay, bx, by, button, anchor_};
  const int code = place_code(g);
  for (const command_row& r : commands())
    if (r.code == code) {
      run_row(*this, r, g);
      break;
    }
  // Recorded after every gesture that gets here, whether or not a row matched or the command
  // changed anything.
  s.hist.record(s.blocks.data());
  // A single recorded state leaves nothing to step back to.
  if (s.hist.count() > 1) back_visible = true;
  forward_visible = false;
  ui_->sync();
}

// ---- history ------------------------------------------------------------------------------------

void roof_editor::back() {
  roof_state& s = roof();
  const roof_history::buttons b = s.hist.back(s.blocks.data());
  // A negative value means that the button keeps its present state.
  if (b.back >= 0) back_visible = b.back != 0;
  if (b.forward >= 0) {
    forward_visible = b.forward != 0;
    plan_redraw(storey());
  }
  ui_->sync();
}

void roof_editor::forward() {
  roof_state& s = roof();
  const roof_history::buttons b = s.hist.forward(s.blocks.data());
  if (b.forward >= 0) forward_visible = b.forward != 0;
  if (b.back >= 0) back_visible = b.back != 0;
  plan_redraw(storey());
  ui_->sync();
}

void roof_editor::one_point_back() {
  // Moves the anchor to the last point but one before dropping the last: from A, B, C the entry
  // goes on from B. The redraw then takes the dropped edge off the plan.
  if (pending.size() >= 2) {
    const pt3d& p = pending[pending.size() - 2];
    anchor_ = {p.x, p.y};
    anchor_px_ = to_px(view, anchor_);
    pending.pop_back();
  } else if (pending.size() == 1) {
    pending.clear();
    chain_active = false;
  }
  plan_redraw(storey());
  ui_->sync();
}

// ---- functions -----------------------------------------------------------------------------------

void roof_editor::data_check() {
  const roof_state& s = roof();
  const roof_check_result r = roof_check(s.blocks.data(), s.n_kai(), storey_name);
  check_lines = r.lines;
  ui_->show_check(check_lines);
}

// ---- placement -----------------------------------------------------------------------------------

double roof_editor::input_z() const { return plat_box_real(box[B_HEIGHT]); }

// Shows the message itself, so callers just return on false, before they touch anchor or chain.
bool roof_editor::add_pending(const pt3d& p) {
  // The input list has 128 places: a further point is refused and the input kept.
  if (pending.size() >= 128) {
    ui_->confirm(sj("入力点は128点までです"));
    return false;
  }
  pending.push_back(p);
  return true;
}

void roof_editor::place_point(const gesture& g) {
  const pt3d p{g.anchor.x, g.anchor.y, input_z()};
  if (!add_pending(p)) return;
  chain_active = true;
  anchor_ = g.anchor;
  anchor_px_ = to_px(view, anchor_);
  one_back_visible = true;
}

void roof_editor::place_close(const gesture&) {
  rubber_line_hide();
  chain_active = false;
  if (pending.size() >= 3) {
    // Draws the closing edge first, so the outline is seen closed while the roof dialog is open.
    xor_line(to_px(view, {pending.back().x, pending.back().y}), to_px(view, {pending.front().x, pending.front().y}));
    place_cmd(1);
  }
  // Points are dropped whether the roof was placed, refused or cancelled, so the next click starts
  // a new outline.
  pending.clear();
  plan_redraw(storey());
}

void roof_editor::place_rect(const gesture& g) {
  // A rectangle is an entry of its own and never mixes with points already set.
  if (!pending.empty()) return;
  // Pixel rows grow downwards, so the smaller x with the larger pixel y is the lower left corner
  // in plan. Both corners are snapped, and a rectangle that snaps to zero width or height is
  // dropped.
  const snap_result lo = snap(std::min(g.ax, g.bx), std::max(g.ay, g.by));
  const snap_result hi = snap(std::max(g.ax, g.bx), std::min(g.ay, g.by));
  if (lo.p.x == hi.p.x || lo.p.y == hi.p.y) return;
  const double z = input_z();
  pending = {{lo.p.x, lo.p.y, z}, {hi.p.x, lo.p.y, z}, {hi.p.x, hi.p.y, z}, {lo.p.x, hi.p.y, z}};
  xor_rect(to_px(view, lo.p), to_px(view, hi.p));
  place_cmd(100);
  pending.clear();
  plan_redraw(storey());
}

// Collects the points of a support line, beam or strut and places it when there are enough: one
// for a strut, two for the others. These tools take the press unsnapped, so the snapping is done
// here from its pixels.
void roof_editor::member_point(int kind, const gesture& g) {
  sync_view();
  // Support lines snap to nodes, through snap_node; beams and struts use the general snapping.
  const pt2d at = kind == XFER_LINE ? snap_node(view, storey(), g.ax, g.ay).p : snap(g.ax, g.ay).p;
  if (!add_pending({at.x, at.y, input_z()})) return;
  if (kind == XFER_STRUT) {
    rubber_line_hide();
    chain_active = false;
    place_cmd(800);
    pending.clear();
    plan_redraw(storey());
    return;
  }
  chain_active = true;
  anchor_ = at;
  anchor_px_ = to_px(view, at);
  if (pending.size() < 2) return;
  rubber_line_hide();
  chain_active = false;
  xor_line(to_px(view, {pending[0].x, pending[0].y}), to_px(view, {pending[1].x, pending[1].y}));
  place_cmd(kind == XFER_LINE ? 400 : 600);
  pending.clear();
  plan_redraw(storey());
}

void roof_editor::member_cancel(int kind, const gesture&) {
  // With a first point already set, the right button just withdraws it; the question about
  // deleting comes when no entry is open.
  if (kind != XFER_STRUT && !pending.empty()) {
    pending.clear();
    chain_active = false;
    plan_redraw(storey());
    return;
  }
  const char* q = kind == XFER_LINE ? "選択中の支持線を削除しますか？"
                  : kind == XFER_BEAM ? "選択中の屋根梁を削除しますか？"
                                      : "選択中の小屋束を削除しますか？";
  if (ui_->select(sj(q))) {
    delete_marked_members(roof().cur(), kind);
    plan_redraw(storey());
  } else if (kind != XFER_STRUT) {
    plan_redraw(storey());
  }
}

void roof_editor::member_select(int kind, const gesture& g) {
  sync_view();
  select_members(roof().cur(), kind, to_plan(view, g.ax, g.ay), to_plan(view, g.bx, g.by));
  plan_redraw(storey());
}

// Carries out a finished entry from pending. It leaves clearing the points and redrawing to its
// callers, so it can return early at any refusal.
void roof_editor::place_cmd(int code) {
  yane_image& y = roof().cur();
  if (code < 600) outline_ccw(pending);
  if (code == 1 || code == 100) {
    whole_roof w;
    if (!ui_->whole_roof_dialog(w)) return;
    const double z0 = input_z();
    // A non-empty text is the reason why this outline cannot take the chosen roof; it is shown and
    // nothing is placed.
    if (const std::string why = whole_roof_refusal(pending, w, z0); !why.empty()) {
      ui_->confirm(why);
      return;
    }
    roof_planes made;
    // Shape 0 builds hipped planes, 1 gable planes, and 2 uses the outline itself as a single
    // plane.
    if (w.shape == 0) made = hipped_planes(pending, w, z0);
    else if (w.shape == 1) made = gable_planes(pending, w, z0);
    else if (w.shape == 2) made.planes = {pending};
    // These messages inform but do not stop the placement.
    for (const std::string& m : made.messages) ui_->confirm(m);
    if (!add_roof_planes(y, made.planes, w.slist))
      ui_->confirm(sj("屋根面が多すぎる（300面、1面64頂点まで）ため、配置できません"));
    return;
  }
  if (code == 400 && pending.size() == 2) {
    if (add_support_line(y, pending[0], pending[1]) < 0) ui_->confirm(sj("屋根支持線は500本までです"));
    return;
  }
  if (code == 600 && pending.size() == 2) {
    const pt3d a = pending[0], b = pending[1];
    // Beams of 3 mm or less are dropped without a message; the negated form refuses a NaN length
    // too.
    if (!(std::hypot(a.x - b.x, a.y - b.y) > 3.0)) return;
    std::vector<pt3d> chain;
    const int k = line_split_points(0, y, storey(), a, b, chain);
    // k counts the split points found. If the user declines the split, the chain shrinks to its
    // two ends and one beam is placed.
    if (k > 0 && !ui_->select(sj("屋根梁を支持線・小屋束で分割配置しますか?"))) chain = {a, b};
    // The list choice counts from 0, the stored floor list number from 1.
    if (add_roof_beams(y, chain, plat_box_int(beam_priority), beam_list + 1) < 0)
      ui_->confirm(sj("屋根梁は500本までです"));
    return;
  }
  if (code == 800 && pending.size() == 1) {
    if (add_strut(y, pending[0]) < 0) ui_->confirm(sj("小屋束は500本までです"));
  }
}

// Asks for the options, then has auto_load_areas do the work through three callbacks: one looks up
// a floor list, one draws an area's outline as it comes, and one keeps the form alive during the
// run.
void roof_editor::auto_areas() {
  auto_options o;
  if (!ui_->auto_area_dialog(o)) return;
  ui_->progress(true);
  roof_state& s = roof();
  sync_view();
  plan_scene scene;
  scene.block = &s.cur();
  scene.storey = storey();
  plan_painter painter(*plan_, view, scene);
  last_auto = auto_load_areas(
      s.blocks.data(), s.n_kai(), storey(), o,
      [](int n) {
        const roof_state& r = roof();
        slist_info info;
        // Floor list numbers start at 1; a number outside the table gives the default slist_info.
        if (n >= 1 && n <= static_cast<int>(r.slist.size())) {
          info.dir = r.slist[static_cast<size_t>(n - 1)].span_dir;
          info.pitch = r.slist[static_cast<size_t>(n - 1)].joist_pitch;
        }
        return info;
      },
      [&](const std::vector<pt3d>& pts) {
        if (plan_) painter.polygon(2, 1, fh::pen_mode::copy, static_cast<int>(pts.size()), pts.data());
      },
      [&] { ui_->busy(); });
  ui_->progress(false);
  // Switched on directly, not through the click methods, so the new areas show up with the single
  // redraw below.
  view.toggle[T_FILL] = true;
  view.filter[F_LOAD] = true;
  plan_redraw(storey());
  ui_->sync();
}

// ---- the tools of load allocation, editing and coordinates ----------------------------------------

void roof_editor::tool_cmd(int code, const gesture& g) {
  yane_image& y = roof().cur();
  sync_view();
  // The corners of the gesture as they are under the cursor, unsnapped, for picking and windows;
  // cases that place points snap on their own.
  const pt2d pa = to_plan(view, g.ax, g.ay), pb = to_plan(view, g.bx, g.by);
  auto redraw_all = [&] { plan_redraw(storey()); };
  // Picking a member changes just marks, so painting the three member layers again is enough.
  auto member_layers = [&] {
    plan_scene scene;
    scene.block = &y;
    scene.storey = storey();
    plan_painter p(*plan_, view, scene);
    p.support_lines();
    p.roof_beams();
    p.struts();
    ui_->plan_changed();
  };
  // A polygon entered for the transfer member (codes 1001 and 1100).
  auto polygon_cmd = [&] {
    std::vector<pt2d> pts;
    for (const pt3d& q : pending) pts.push_back({q.x, q.y});
    const int plane = plane_most_inside(y, pts.data(), static_cast<int>(pts.size()));
    // The dialog counts floor lists from 0, the plane stores them from 1: a stored 3 is offered as
    // 2 and saved as 3 again. Without a plane below, -1 stands for no choice.
    int slist = plane >= 0 ? y.planes[plane].slist - 1 : -1;
    if (!ui_->load_polygon_dialog(slist)) return;
    bool full = false;
    // A negative result means that nothing was stored; with full set the polygon exists but
    // belongs to no member.
    if (add_manual_polygon(y, pending, plane, slist + 1, &full) < 0) {
      ui_->confirm(sj("荷重割付多角形は500個までです"));
    } else if (full) {
      char text[96];
      std::snprintf(text, sizeof text, sj("伝達部材の荷重割当て数は %d個までです"), ROOF_LOAD_IDS);
      ui_->confirm(text);
    }
  };
  // Returns to choosing the member. Snapping goes off again, because a member is picked at the
  // exact cursor position.
  auto end_alloc_stage = [&] {
    pending.clear();
    alloc_stage = 0;
    hint = sj("左ボタン  : 割当て部材選択/解除     右ボタン  クリック:決定（荷重の入力へ）");
    raw_input = true;
    redraw_all();
  };
  auto pick_plane = [&](int16_t mark, bool polygons) {
    const int i = polygons ? pick_load_polygon(y, pa) : pick_roof_plane(y, pa);
    if (i < 0) return;
    int16_t& m = polygons ? sel_of(y.polys[i]) : y.planes[i].sel;
    // A second click on a marked item takes the mark off, whichever mark it carries.
    m = m == 0 ? mark : 0;
    redraw_all();
  };
  switch (code) {
    case 1000:
      // The tool has two stages: in stage 0 the left button chooses the transfer member, in stage
      // 1 it enters the load polygon for it.
      if (alloc_stage == 0) {
        int kind = 0;
        if (pick_member(y, pa, pb, kind) >= 0) member_layers();
      } else {
        if (!add_pending({g.anchor.x, g.anchor.y, input_z()})) return;
        chain_active = true;
        anchor_ = g.anchor;
        anchor_px_ = to_px(view, anchor_);
        one_back_visible = true;
      }
      return;
    case 1100:
      if (alloc_stage == 0) {
        int kind = 0;
        if (pick_member(y, pa, pb, kind) >= 0) member_layers();
      } else if (pending.empty()) {
        const snap_result lo = snap(std::min(g.ax, g.bx), std::max(g.ay, g.by));
        const snap_result hi = snap(std::max(g.ax, g.bx), std::min(g.ay, g.by));
        if (lo.p.x == hi.p.x || lo.p.y == hi.p.y) return;
        const double z = input_z();
        pending = {{lo.p.x, lo.p.y, z}, {hi.p.x, lo.p.y, z}, {hi.p.x, hi.p.y, z}, {lo.p.x, hi.p.y, z}};
        xor_rect(to_px(view, lo.p), to_px(view, hi.p));
        polygon_cmd();
        end_alloc_stage();
      }
      return;
    case 1001:
    case 1101:
      if (alloc_stage == 0) {
        if (code == 1101) return;
        int kind = 0;
        // Stage 1 opens just when a member is marked, as the polygon would otherwise have nowhere
        // to go.
        if (find_transfer_member(y, kind) < 0) return;
        alloc_stage = 1;
        // From here on points are placed, so the press is snapped.
        raw_input = false;
        pending.clear();
        hint = sj("左ボタン   クリック: 単線多角形配置        左ボタン  ドラッグ: 長方形配置      右ボタン クリック: 単線終了");
        return;
      }
      rubber_line_hide();
      chain_active = false;
      if (pending.size() >= 3) {
        xor_line(to_px(view, {pending.back().x, pending.back().y}), to_px(view, {pending.front().x, pending.front().y}));
        polygon_cmd();
      }
      end_alloc_stage();
      return;
    case 4000: pick_plane(MARK_SEL, false); return;
    case 4200: pick_plane(MARK_FLOOR, false); return;
    case 4400: pick_plane(MARK_SEL, true); return;
    case 4800: pick_plane(MARK_FLOOR, true); return;
    case 4100: mark_planes_inside(y, pa, pb, MARK_SEL); redraw_all(); return;
    case 4300: mark_planes_inside(y, pa, pb, MARK_FLOOR); redraw_all(); return;
    case 4500: mark_polys_inside(y, pa, pb, MARK_SEL); redraw_all(); return;
    case 4900: mark_polys_inside(y, pa, pb, MARK_FLOOR); redraw_all(); return;
    case 4001:
    case 4201:
    case 4401:
    case 4801: {
      // Each operation on the marked items asks first and redraws after it.
      const char* q = code == 4001   ? "選択中の屋根を削除しますか？"
                      : code == 4201 ? "選択中の屋根に床リストを設定しますか？"
                      : code == 4401 ? "選択中の荷重割を削除しますか？"
                                     : "選択中の荷重に床リストを設定しますか？";
      if (!ui_->select(sj(q))) return;
      if (code == 4001) delete_marked_planes(y);
      // floor_choice counts from 0, the stored number from 1.
      if (code == 4201) set_plane_slist(y, floor_choice + 1);
      if (code == 4401) delete_marked_polygons(y);
      if (code == 4801) set_polygon_slist(y, floor_choice + 1);
      redraw_all();
      return;
    }
    case 4600:
    case 4700:
      if (realloc_stage == 0) {
        int kind = 0;
        if (pick_member(y, pa, pb, kind) >= 0) member_layers();
      } else if (code == 4600) {
        pick_plane(MARK_SEL, true);
      }
      return;
    case 4601:
      if (realloc_stage == 0) {
        int kind = 0;
        if (find_transfer_member(y, kind) < 0) return;
        realloc_stage = 1;
        pending.clear();
        hint = sj("左ボタン   クリック: 荷重割選択/解除        右ボタン   クリック: 荷重再割り当て実行");
        return;
      }
      if (ui_->select(sj("選択中の荷重割を再割り当てしますか？"))) {
        std::string message;
        if (reassign_marked_polygons(y, &message) != 0) ui_->confirm(message);
        redraw_all();
      }
      // Whatever the answer, the tool goes back to choosing a member.
      pending.clear();
      realloc_stage = 0;
      hint = sj("左ボタン  : 割当て部材選択/解除     右ボタン  クリック:決定（荷重割選択へ）");
      raw_input = true;
      redraw_all();
      return;
    case 2100:
    case 2101:
    case 2300:
    case 2301: {
      // Takes the display filters, so items hidden on the plan are not changed. The order must
      // follow the fields of shown_kinds.
      const shown_kinds k{view.filter[F_ROOF], view.filter[F_LOAD], view.filter[F_ROOF_BEAM],
                          view.filter[F_STRUT], view.filter[F_SUPPORT], view.filter[F_POINT]};
      // The right button gives odd codes and subtracts: 2301 moves by -dx and -dy. This matters
      // just in difference mode.
      const int sign = code % 2 == 0 ? 1 : -1;
      if (code < 2300)
        set_heights(y, k, pa, pb, plat_box_real(coord.height), coord.height_diff, sign);
      else
        move_points(y, k, pa, pb, plat_box_real(coord.dx), plat_box_real(coord.dy), coord.move_diff, sign);
      redraw_all();
      return;
    }
    case 2400:
    case 2600:
    case 2800: {
      const pt2d at = snap(g.ax, g.ay).p;
      if (!add_pending({at.x, at.y, input_z()})) return;
      chain_active = true;
      anchor_ = at;
      anchor_px_ = to_px(view, at);
      // The first point only starts the rubber line; the work below needs both ends.
      if (pending.size() < 2) return;
      chain_active = false;
      rubber_line_hide();
      const pt3d a = pending[0], b = pending[1];
      if (code == 2400) {
        double d = 0;
        pt_dist({a.x, a.y}, {b.x, b.y}, d);
        char text[128];
        std::snprintf(text, sizeof text, sj("距離(XY面)=%.2f(mm) 角度=%.3f(度)です"), d, vec_angle(a.x, a.y, b.x, b.y));
        ui_->confirm(text);
        pending.clear();
        return;
      }
      int r = 0;
      if (code == 2600) {
        r = divide_points(y, a, b, mid);
      } else {
        split_choice c;
        c.grid_lines = cross.grid_lines;
        c.displayed = cross.displayed;
        c.grid_point_lines = cross.grid_point_lines;
        c.walls = view.filter[F_WALL];
        c.beams = view.filter[F_BEAM];
        c.roofs = view.filter[F_ROOF];
        c.roof_beams = view.filter[F_ROOF_BEAM];
        c.supports = view.filter[F_SUPPORT];
        c.loads = view.filter[F_LOAD];
        // Reads the boxes again before the grid is copied, so crossings are searched on the grid
        // as it is now entered.
        grid_from_boxes();
        c.grid = view.grid;
        r = cross_points(y, storey(), a, b, c, cross.ends);
      }
      // Result 1 can come from divide_points alone; a negative result means the storey is full.
      // Points registered up to then stay, hence the redraw either way.
      if (r == 1) ui_->confirm(sj("分割ピッチが小さすぎます"));
      if (r < 0) ui_->confirm(sj("入力補助点のデータ数が最大数に達しました"));
      pending.clear();
      redraw_all();
      return;
    }
    case 2401:
      if (!pending.empty()) {
        pending.clear();
        chain_active = false;
        rubber_line_hide();
      }
      return;
    case 2601:
    case 2801:
      if (!pending.empty()) {
        pending.clear();
        chain_active = false;
        // Without a redraw in this case, the XOR line has to be erased here.
        rubber_line_hide();
      } else if (ui_->select(sj("選択中の入力補助点を削除しますか？"))) {
        delete_marked_points(y);
      }
      redraw_all();
      return;
    case 2700:
    case 2900:
      toggle_points_inside(y, pa, pb);
      redraw_all();
      return;
    default:
      return;
  }
}

// ---- ridge lines ------------------------------------------------------------------------------------

void roof_editor::xor_colour_line(int colour, const pt2d& a, const pt2d& b) {
  // Works in plan coordinates, unlike xor_line, and converts them on each call; erasing therefore
  // needs the same scale and origin as drawing.
  if (!plan_) return;
  plan_->pen = {plan_colour(colour), 1, fh::pen_style::solid, fh::pen_mode::xor_pen};
  plan_->polyline({to_px(view, a), to_px(view, b)});
  ui_->plan_changed();
}

// Each click sets a ridge point and lets the user hand it corners of the roof plane picked by the
// first click. ridge_assign_ has one entry per corner: 0 is free, 1 to 99 chosen in the open
// dialog, and k x 100 given to ridge point k. When the entry is finished, ridge_planes builds the
// planes that replace the picked one.
void roof_editor::ridge_click(const gesture& g) {
  yane_image& y = roof().cur();
  const pt2d p = g.anchor;
  chain_active = true;
  if (pending.empty()) {
    ridge_plane_ = pick_roof_plane(y, p);
    if (ridge_plane_ < 0) {
      pending.clear();
      chain_active = false;
      ui_->confirm(sj("対象とする多角形が見つかりません"));
      return;
    }
    plan_scene scene;
    scene.block = &y;
    plan_painter(*plan_, view, scene)
        .polygon(5, 2, fh::pen_mode::copy, plane_vertices(y.planes[ridge_plane_]), vertices(y.planes[ridge_plane_]));
    // Starts each ridge entry with all corners free, so values left by an abandoned entry do no
    // harm.
    ridge_assign_.assign(static_cast<size_t>(plane_vertices(y.planes[ridge_plane_])), 0);
  }
  const yane_plane& plane = y.planes[ridge_plane_];
  const pt3d* v = vertices(plane);
  const int n = static_cast<int>(ridge_assign_.size());
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  // The nearest corner is offered first; the stable sort keeps corners at equal distance in
  // outline order.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return std::hypot(v[a].x - p.x, v[a].y - p.y) < std::hypot(v[b].x - p.x, v[b].y - p.y);
  });
  if (!add_pending({p.x, p.y, input_z()})) return;
  anchor_ = p;
  anchor_px_ = to_px(view, p);
  const int k = static_cast<int>(pending.size());
  auto free_at = [&](int c) { return ridge_assign_[static_cast<size_t>(order[static_cast<size_t>(c)])] < 100; };
  // Walks round the sorted corners, past those given to earlier ridge points: with 4 corners, a
  // step of -1 from 0 reaches 3. After n steps without a free one it returns -1, and no corner is
  // offered.
  auto next = [&](int from, int step) {
    for (int t = 1; t <= n; ++t) {
      const int c = ((from + step * t) % n + n) % n;
      if (free_at(c)) return c;
    }
    return -1;
  };
  int cur = next(-1, 1);
  auto vtx2 = [&](int i) { return pt2d{v[i].x, v[i].y}; };
  auto give = [&] {
    for (int i = 0; i < n; ++i) {
      int& a = ridge_assign_[static_cast<size_t>(i)];
      if (a >= 1 && a <= 99) {
        // The first call erases the line in the choice colour, the second draws it in the colour
        // of a given corner. For the second ridge point the entry becomes 200.
        xor_colour_line(12, p, vtx2(i));
        a = k * 100;
        xor_colour_line(8, p, vtx2(i));
      }
    }
  };
  // One pass per dialog answer: 4 and 5 step through the corners, 6 toggles the offered one, 7
  // takes all still free, 3 keeps this point and waits for the next click, and 1 builds the
  // planes. Other answers cancel.
  for (;;) {
    const int cand = cur >= 0 ? order[static_cast<size_t>(cur)] : -1;
    if (cand >= 0) xor_colour_line(11, p, vtx2(cand));
    bool cancel_all = false;
    const int r = ui_->ridge_dialog(&cancel_all);
    // Erases the offer line before the answer is handled, as cur may change below.
    if (cand >= 0) xor_colour_line(11, p, vtx2(cand));
    if (r == 4 || r == 5) {
      cur = next(cur, r == 4 ? 1 : -1);
    } else if (r == 6) {
      if (cand >= 0) {
        int& a = ridge_assign_[static_cast<size_t>(cand)];
        a = a == 0 ? 1 : 0;
        // XOR makes this single call draw the line when the corner is chosen and erase it when the
        // choice is undone.
        xor_colour_line(12, p, vtx2(cand));
      }
      cur = next(cur, 1);
    } else if (r == 7) {
      for (int i = 0; i < n; ++i)
        if (ridge_assign_[static_cast<size_t>(i)] == 0) {
          ridge_assign_[static_cast<size_t>(i)] = 1;
          xor_colour_line(12, p, vtx2(i));
        }
    } else if (r == 3) {
      give();
      return;
    } else if (r == 1) {
      give();
      // Computed while the picked plane still exists: plane refers into the block, so its corners
      // and floor list must be read before the removal.
      const std::vector<std::vector<pt3d>> made = ridge_planes(plane, pending, ridge_assign_);
      const int16_t slist = plane.slist;
      const int picked = ridge_plane_;
      // The picked plane goes, so it is not counted. With a limit of 300, 298 planes and 4 new
      // ones make 301 and are refused before anything is removed.
      if (n_planes(y) - 1 + static_cast<int>(made.size()) > YANE_MAX_PLANES) {
        ui_->confirm(sj("屋根面が多すぎる（300面、1面64頂点まで）ため、配置できません"));
      } else {
        roof_remove_plane(y, picked);
        add_roof_planes(y, made, slist);
      }
      pending.clear();
      chain_active = false;
      ridge_plane_ = -1;
      plan_redraw(storey());
      return;
    } else if (!cancel_all && k > 1) {
      // Cancels this ridge point alone: its undecided corners become free, while corners given to
      // earlier points keep their hundreds.
      for (int& a : ridge_assign_)
        if (a >= 1 && a <= 99) a = 0;
      pending.pop_back();
      anchor_ = {pending.back().x, pending.back().y};
      anchor_px_ = to_px(view, anchor_);
      plan_redraw(storey());
      return;
    } else {
      pending.clear();
      chain_active = false;
      ridge_plane_ = -1;
      plan_redraw(storey());
      return;
    }
  }
}

void roof_editor::ridge_withdraw() {
  if (pending.empty()) return;
  rubber_line_hide();
  const int k = static_cast<int>(pending.size());
  for (int& a : ridge_assign_)
    if (a == k * 100 || (a >= 1 && a <= 99)) a = 0;
  pending.pop_back();
  if (pending.empty()) {
    chain_active = false;
    ridge_plane_ = -1;
  } else {
    anchor_ = {pending.back().x, pending.back().y};
    anchor_px_ = to_px(view, anchor_);
  }
  plan_redraw(storey());
}

void roof_editor::test_numbers() {
  // Does nothing while the number toggle is on.
  if (view.toggle[T_NUMBER] || !plan_) return;
  plan_scene scene;
  scene.block = &roof().cur();
  scene.storey = storey();
  plan_painter p(*plan_, view, scene);
  if (view.filter[F_ROOF_BEAM]) p.beam_numbers();
  if (view.filter[F_STRUT]) p.strut_numbers();
  if (view.filter[F_SUPPORT]) p.support_numbers();
  ui_->plan_changed();
}

void roof_editor::test_beam_results() {
  if (!plan_) return;
  const int s = storey();
  // Run for the storey before painting, since the painter then asks roof_beam_result for the
  // values beam by beam.
  wj_yanehari(s, roof().cur());
  plan_scene scene;
  scene.block = &roof().cur();
  scene.storey = s;
  plan_painter(*plan_, view, scene).beam_results([s](int b, int e, int k) { return roof_beam_result(s, b, e, k); });
  ui_->plan_changed();
}
