// The interactive front ends of the grid and node tools: the picks, drags, prompts and
// questions in the view that lead to the edits of this library.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"
#include "common/window/draw.h"
#include "common/window/win_slot.h"
#include "common/window/win_surface.h"
#include "input/app/app.h"
#include "input/edit/edit.h"
#include "input/edit/edit_internal.h"
#include "input/place/place.h"
#include "input/shell/shell.h"
#include "input/tables/tables.h"
#include "input/views/views.h"
#include "platform/plat_text.h"

namespace edit_detail {

// Both corners of the pick are the same point. *out is written just when the pick succeeds.
int node_at_point(int x, int y, grid_pick* out) {
  const pick_points pts{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x),
                        static_cast<int16_t>(y)};
  cell_range r{};
  if (cell_pick(1, &pts, &r) != 1) return 0;
  *out = {r.lo[0], r.lo[1], r.lo[2]};
  return 1;
}

bool screen_of(const grid_pick& p, int16_t* sx, int16_t* sy) {
  const view_state_rec& v = g_app.view;
  // The plan shows x and y, view 1 shows x and z, and view 2 shows y and z.
  const int32_t ix = v.kind == 2 ? p.y : p.x, iy = v.kind == 0 ? p.y : p.z;
  return view_node_point(ix, iy, sx, sy) == 0;
}

// The row numbers come in ascending order. The edits read them as levels in plan and as line
// numbers in the axis views.
std::vector<int32_t> selected_rows() {
  std::vector<int32_t> rows;
  const int n = level_list_rows();
  for (int i = 0; i < n; ++i)
    if (level_list_selected(i)) rows.push_back(i);
  return rows;
}

void changed() {
  // With edit_kind 0 nothing is marked.
  if (menu_st().edit_kind != 0) kind_mark(menu_st().edit_kind);
}

namespace {
// strnlen stops at the field's size, so a name that fills its field without a terminating zero is
// not read past its end.
std::string trimmed(const char* text, size_t n) { return plat_trim(std::string_view(text, strnlen(text, n))); }
}  // namespace

// k counts lines from 0, so line k stands at lattice row 2 * k + 1. The tables are read anew on
// each call; a failed read or a line out of range gives an empty name.
std::string line_name(int axis, int32_t k) {
  grid_tables t;
  if (grid_tables_read(t) != 0) return "";
  const std::vector<wspn_rec>& rows = axis == GRID_X ? t.spx : t.spy;
  if (k < 0 || k >= static_cast<int32_t>(rows.size())) return "";
  return trimmed(rows[static_cast<size_t>(k)].name, sizeof rows[0].name);
}

std::string level_name(int32_t z) {
  grid_tables t;
  if (grid_tables_read(t) != 0) return "";
  // With five rows, z = 0 gives row 3 and z = 3 gives row 0; z = 4 falls below 0 and yields an
  // empty name.
  const int32_t i = static_cast<int32_t>(t.kai.size()) - 2 - z;  // the rows run top first
  if (i < 0 || i >= static_cast<int32_t>(t.kai.size())) return "";
  return trimmed(t.kai[static_cast<size_t>(i)].beam_level, sizeof t.kai[0].beam_level);
}

}  // namespace edit_detail

using namespace edit_detail;

namespace {

int16_t i16(int v) { return static_cast<int16_t>(v); }

// A question with one CP932 name in a UTF-8 format.
int ask(const char* fmt_utf8, const std::string& a, const std::string& b = "") {
  char t[256];
  // Only the format goes through sj, because the names are already CP932. A format with one %s
  // leaves b unused, and a longer text is cut at 255 bytes.
  std::snprintf(t, sizeof t, sj(fmt_utf8), a.c_str(), b.c_str());
  return mbox_yesno(t);
}

void warn(const char* utf8) { mbox_warn(sj(utf8)); }

void redraw() {
  if (g_app.hooks.view_redraw) g_app.hooks.view_redraw();
}

// The view's current position within the lattice again, the level list rebuilt and the view
// drawn after a grid change.
void after_grid_change() {
  const grid_lattice g = g_model.grid();
  view_state_rec& v = g_app.view;
  // After a deletion the old position may lie beyond the lattice. std::max keeps the upper bound
  // from falling below the lower one, which std::clamp requires.
  v.xline = i16(std::clamp<int>(v.xline, 1, std::max(1, g.nx2 - 2)));
  v.yline = i16(std::clamp<int>(v.yline, 1, std::max(1, g.ny2 - 2)));
  v.level = i16(std::clamp<int>(v.level, 0, std::max(0, g.nz - 1)));
  level_list_build();
  win_repaint(1);
  redraw();
}

// A number typed at text cell (col, row) of the view after a prompt at (pcol, row); true with
// the value when the field was ended with Return.
bool distance_input(int pcol, int row, const char* prompt, const char* initial, int32_t* d) {
  win_select(0);
  gr_color(1);
  gr_bkcolor(21);
  cell_text_bk(pcol, row, prompt);
  char text[16] = {};
  std::snprintf(text, sizeof text, "%s", initial);
  win_event_rec ev{};
  const int end = field_input(40, row, text, 7, 1, 21, &ev, 108);
  gr_color(0);
  gr_bkcolor(0);
  // The row is wiped before the end key is looked at, so a cancelled input leaves no prompt
  // behind.
  cell_fill(0, row, 80, 1);
  win_surface_changed(0);
  if (end != WIN_KEY_ENTER) return false;
  *d = std::atoi(text);
  return true;
}

// A rubber line in XOR from node a's screen point to the pointer until the left button is
// released; the line is erased. The release event in *ev.
void rubber_line(const grid_pick& a, win_event_rec* ev) {
  int16_t ax = 0, ay = 0;
  const bool shown = screen_of(a, &ax, &ay);
  // Drawing a line a second time in XOR mode removes it, so each move first repeats the last line
  // and then draws the new one.
  gr_xor(1);
  gr_color(1);
  bool drawn = false;
  int16_t last[2] = {};
  for (;;) {
    ev->code = 0;
    win_get_event(ev);
    if (ev->code == WIN_EV_LUP) break;
    // When the node has no screen point nothing is drawn, but the loop still waits for the
    // release, which the caller needs.
    if (ev->code != WIN_EV_MOVE || ev->slot != 0 || !shown) continue;
    if (drawn) gr_line(ax, ay, last[0], last[1]);
    last[0] = ev->x, last[1] = ev->y;
    gr_line(ax, ay, last[0], last[1]);
    drawn = true;
  }
  if (drawn) gr_line(ax, ay, last[0], last[1]);
  gr_xor(0);
  win_surface_changed(0);
}

// The two nodes of a drag from a press at (x, y): 1 with a and b different nodes of the view.
int drag_two_nodes(int x, int y, grid_pick* a, grid_pick* b) {
  if (!g_model.idseg || node_at_point(x, y, a) != 1) return 0;
  win_event_rec ev{};
  rubber_line(*a, &ev);
  // A release in another window or away from a node ends the drag without a result.
  if (ev.slot != 0 || node_at_point(ev.x, ev.y, b) != 1) return 0;
  // z matters in the axis views, where two nodes of one column differ by level alone.
  return a->x != b->x || a->y != b->y || a->z != b->z;
}

void prompt_utf8(const char* utf8) { view_prompt(sj(utf8)); }

}  // namespace

// ---- Command 901 ---------------------------------------------------------------------------

int grid_edit_click(int mode, const pick_points* pts) {
  // Mode 0 deletes, any other mode adds: a grid line in plan, a storey in the axis views. The
  // user's answers decide whether the edit runs, and each path returns 0, so the caller cannot
  // tell whether something was changed.
  if (!pts || !g_model.idseg) return 0;
  // Just the first point is used, so the pick is a click even if the pointer was dragged.
  const pick_points at{pts->x1, pts->y1, pts->x1, pts->y1};
  cell_range r{};
  if (cell_pick(mode == 0 ? 4 : 2, &at, &r) != 1) return 0;
  const int32_t x = r.lo[0], y = r.lo[1], z = r.lo[2];
  const grid_lattice g = g_model.grid();
  const int view = g_app.view.kind;
  // This save comes before the questions and therefore also takes place when the user then
  // declines.
  model_save();
  int done = 0;
  if (view == 0) {
    if (grid_lattice::kind_at(x, y) != CELL_EDGE) return 0;
    const int axis = edge_along_x(x, y) ? GRID_Y : GRID_X;  // an edge along Y lies on an X line
    const int32_t c = axis == GRID_X ? x : y, n2 = axis == GRID_X ? g.nx2 : g.ny2;
    const int32_t k = (c - 1) / 2;
    const std::string name = line_name(axis, k);
    if (mode == 0) {
      // With n2 = 5 just the lines at 1 and 3 exist, and two lines have to remain; the first size
      // that allows a deletion is 7, with lines at 1, 3 and 5.
      if (n2 <= 5) return 0;
      // Side 0 is the span to the right or above, side 1 the one to the left or below. The first
      // line has a span on side 0 alone and the last on side 1 alone, so the user is asked just
      // for lines in between.
      int side = c == n2 - 2 ? 1 : 0;
      if (c != 1 && c != n2 - 2)
        side = ask("削除するスパンは%s通りから%s側？", name, sj(axis == GRID_X ? "右" : "上")) ? 0 : 1;
      if (!ask("%s 通りを削除しますか？", name)) return 0;
      done = grid_line_delete(axis, k, side);
    } else {
      char prompt[128];
      std::snprintf(prompt, sizeof prompt, sj("%s 通りからの水平,垂直距離？(mm)"), name.c_str());
      int32_t d = 0;
      if (!distance_input(5, 31, prompt, "1000", &d)) return 0;
      const char* first = sj(axis == GRID_X ? "右" : "上");
      const char* other = sj(axis == GRID_X ? "左" : "下");
      // Declining the first side means the other one, and the next question names the result
      // before anything is added.
      const int side = ask("%s 通りの%s側に追加しますか？", name, first) ? 0 : 1;
      if (!ask("%s側に追加します.", side == 0 ? first : other)) return 0;
      done = grid_line_add(axis, k, side, d);
    }
  } else if (mode == 0) {
    if (g.nz <= 2 || z <= 0) return 0;
    // The picked storey z lies between levels z - 1 and z, and the question shows the name of its
    // lower level: for z = 2 that of level 1. The addition below asks with the name of level z
    // itself.
    if (!ask("%s 階を削除しますか？", level_name(z - 1))) return 0;
    done = grid_storey_delete(z);
  } else {
    if (z <= 0) return 0;
    char prompt[128];
    std::snprintf(prompt, sizeof prompt, sj("%s 階からの垂直距離？(mm)"), level_name(z).c_str());
    int32_t d = 0;
    if (!distance_input(5, 31, prompt, "1000", &d)) return 0;
    if (!ask("%s 階に追加しますか？", level_name(z))) return 0;
    // 0 stands for a storey above ground, 1 for a basement, and 2 for both questions declined.
    const int kind = mbox_yesno(sj("地上階として追加しますか？"))   ? 0
                     : mbox_yesno(sj("地下階として追加しますか？")) ? 1
                                                                     : 2;
    done = grid_storey_add(z, d, kind);
  }
  if (done == 1) after_grid_change();
  return 0;
}

// ---- Command 902 ---------------------------------------------------------------------------

int storey_copy_press(int button, int x, int y) {
  // Lets the user drag the outline of a storey onto another one in an axis view and copies it
  // after a question. The press has to hit a storey above level 0.
  if (button != 1 || !g_model.idseg || g_app.view.kind == 0) return 0;
  const pick_points at{i16(x), i16(y), i16(x), i16(y)};
  cell_range r{};
  if (cell_pick(4, &at, &r) != 1 || r.lo[2] <= 0) return 0;
  const int32_t z = r.lo[2];
  const grid_lattice g = g_model.grid();
  const view_state_rec& v = g_app.view;
  // The storey band's outline: the ends of the shown line on levels z and z - 1.
  const int32_t far = v.kind == 1 ? g.nx2 - 2 : g.ny2 - 2;
  // Each corner holds the position along the shown line and the level, in the order of the
  // outline, so that gr_polygon closes the band.
  const int32_t corner[4][2] = {{1, z}, {far, z}, {far, z - 1}, {1, z - 1}};
  gr_pt outline[4];
  for (int i = 0; i < 4; ++i) {
    int16_t sx = 0, sy = 0;
    if (view_node_point(corner[i][0], corner[i][1], &sx, &sy) != 0) sx = sy = 0;
    outline[i] = {sx, sy};
  }
  win_select(0);
  gr_xor(1);
  // The outline of the source stays on the screen during the drag and is removed by the second XOR
  // drawing after the loop.
  gr_color(10);
  gr_polygon(4, outline);
  gr_pt moved[4];
  bool drawn = false;
  int to = -1;
  win_event_rec ev{};
  for (;;) {
    ev.code = 0;
    win_get_event(&ev);
    // The right button leaves to at -1, which cancels the copy below.
    if (ev.code == WIN_EV_RDOWN || ev.code == WIN_EV_RUP) break;
    if (ev.code == WIN_EV_MOVE && ev.slot == 0) {
      if (drawn) gr_polygon(4, moved);
      // The band follows the pointer vertically only: a pointer 40 pixels below the press shifts
      // the corners by 40, while their x stays.
      for (int i = 0; i < 4; ++i) moved[i] = {outline[i].x, i16(outline[i].y + ev.y - y)};
      gr_polygon(4, moved);
      drawn = true;
    } else if (ev.code == WIN_EV_LUP) {
      const pick_points rel{ev.x, ev.y, ev.x, ev.y};
      cell_range t{};
      // Level 0, the source itself and a release outside slot 0 are no targets, and to then
      // remains -1.
      if (ev.slot == 0 && cell_pick(4, &rel, &t) == 1 && t.lo[2] != 0 && t.lo[2] != z) to = t.lo[2];
      break;
    }
  }
  if (drawn) gr_polygon(4, moved);
  gr_polygon(4, outline);
  gr_xor(0);
  win_surface_changed(0);
  if (to < 0 || !ask("%s→%sへコピーしますか？", level_name(z), level_name(to))) return 0;
  // The mark is set before the copy because storey_copy ends with its own model_save.
  changed();
  storey_copy(z, to);
  redraw();
  return 0;
}

// ---- Command 903 ---------------------------------------------------------------------------

int span_divide(int mode, const pick_points* pts) {
  // Works in plan alone and takes two points, which must hit the two neighbouring nodes of the
  // span to be divided.
  if (!pts || !g_model.idseg || g_app.view.kind != 0) return 0;
  grid_pick a{}, b{};
  if (node_at_point(pts->x1, pts->y1, &a) != 1 || node_at_point(pts->x2, pts->y2, &b) != 1)
    return 0;
  int32_t x = 0, y = 0;
  int dir = 0;
  const char* why = nullptr;
  if (span_node_check(a.x, a.y, b.x, b.y, &x, &y, &dir, &why) != 0) {
    // The text has already gone through sj in span_node_check, so it is shown directly and not
    // through prompt_utf8, which would convert it again.
    view_prompt(why);
    return 0;
  }
  // The reference line: the Y line through the node for a new Y line, else its X line.
  const std::string name = dir == 0 ? line_name(GRID_Y, (y - 1) / 2) : line_name(GRID_X, (x - 1) / 2);
  char prompt[128];
  std::snprintf(prompt, sizeof prompt, sj("%s 通りからの水平,垂直距離？(mm)"), name.c_str());
  int32_t d = 0;
  if (!distance_input(2, 31, prompt, "455", &d)) return 0;
  model_save();
  if (span_insert(x, y, dir, d) == 1) after_grid_change();
  return 0;
}

// ---- Commands 1001 to 1004 -----------------------------------------------------------------

int node_move_input(const int16_t cell[3]) {
  const int view = g_app.view.kind;
  win_select(0);
  gr_color(19);
  gr_bkcolor(0);
  cell_text_bk(5, 28, sj("移動距離(mm)"));
  // The labels follow the order in which node_move applies d1 and d2: X and Y in plan, X and Z in
  // view 1, Y and Z in view 2.
  const char labels[2] = {view == 2 ? 'Y' : 'X', view == 0 ? 'Y' : 'Z'};
  char text[2][16] = {"0", "0"};
  gr_color(0);
  gr_bkcolor(1);
  for (int i = 0; i < 2; ++i) {
    const char lab[3] = {labels[i], ' ', 0};
    cell_text_bk(6, 29 + i, lab);
    cell_text_bk(8, 29 + i, "0      ");
  }
  bool ok = false;
  // i is the active field. Return or Down goes from the first field to the second and accepts
  // there; Up goes back and accepts in the first. End code 10 opens the same field again.
  for (int i = 0;;) {
    win_event_rec ev{};
    const int end = field_input(8, 29 + i, text[i], 7, 0, 1, &ev, 0);
    if (end == WIN_KEY_ENTER || end == WIN_KEY_DOWN) {
      if (i == 1) {
        ok = true;
        break;
      }
      i = 1;
    } else if (end == WIN_KEY_UP) {
      if (i == 0) {
        ok = true;
        break;
      }
      i = 0;
    } else if (end != 10) {
      break;  // a click or ESC
    }
  }
  gr_color(0);
  gr_bkcolor(0);
  // Covers the title and both fields, after a cancelled input as well.
  cell_fill(4, 28, 16, 3);
  win_surface_changed(0);
  if (!ok) return 0;
  node_move(g_model, view, cell[0], cell[1], cell[2], selected_rows(), std::atoi(text[0]),
            std::atoi(text[1]));
  changed();
  return 1;
}

int node_move_click(int mode, const pick_points* pts) {
  if (mode != 1 || !pts || !g_model.idseg) return 0;
  cell_range r{};
  if (cell_pick(1, pts, &r) != 1) return 0;
  int16_t sx = 0, sy = 0;
  win_select(0);
  if (screen_of({r.lo[0], r.lo[1], r.lo[2]}, &sx, &sy)) {
    gr_color(10);
    // The disc of 10 pixels is centred on the node's screen point.
    gr_fill_ellipse(sx - 5, sy - 5, 10, 10);
  }
  // The result is not looked at: the redraw below is needed after a cancelled input too, to take
  // the mark off.
  node_move_input(r.lo);
  regions_relayout();
  redraw();
  return 0;
}

int node_merge_marks() {
  if (!g_model.idseg || g_app.view.kind != 0) return 0;
  const grid_lattice g = g_model.grid();
  const int32_t z = g_app.view.level;
  if (z < 0 || z >= g.nz) return 0;
  win_select(0);
  gr_color(19);
  gr_bkcolor(0);
  for (int32_t y = 1; y <= g.ny2 - 2; y += 2)
    for (int32_t x = 1; x <= g.nx2 - 2; x += 2) {
      const uint32_t f = g_model.idseg[g.cell(x, y, z)].flags;
      // One arrow is drawn per node, the first matching bit winning. Up stands for a growing y, as
      // the plan has its larger y at the top.
      const char* arrow = (f & NODE_MERGED_XM)   ? "←"
                          : (f & NODE_MERGED_XP) ? "→"
                          : (f & NODE_MERGED_YM) ? "↓"
                          : (f & NODE_MERGED_YP) ? "↑"
                                                 : nullptr;
      int16_t sx = 0, sy = 0;
      if (arrow && view_node_point(x, y, &sx, &sy) == 0) gr_text_bk(sx - 8, sy - 8, sj(arrow));
    }
  win_surface_changed(0);
  return 0;
}

// Runs its own event loop until the user leaves it. Mode 0 undoes the merge clicked on; any other
// mode picks a node and then the neighbour to merge it into.
int node_merge(int mode) {
  if (!g_model.idseg) return 0;
  win_select(0);
  if (mode == 0) prompt_utf8("どの同一節点を戻しますか？");
  // n is the state: 1 waits for the first node, 2 for its target, and 0 ends the loop. In mode 0
  // it stays at 1 until the exit.
  int n = 1;
  grid_pick first{};
  int16_t fx = 0, fy = 0;
  // Drawing the circle again in colour 0 wipes it.
  auto first_mark = [&](int color) {
    gr_color(color);
    gr_ellipse(fx - 5, fy - 5, 10, 10);
    win_surface_changed(0);
  };
  while (n > 0) {
    win_event_rec ev{};
    win_get_event(&ev);
    const bool press = ev.code == WIN_EV_LDOWN || ev.code == WIN_EV_DBLCLK;
    if (ev.code == WIN_EV_PAINT) {
      win_repaint(ev.slot);
    } else if (ev.code == WIN_EV_KEY && ev.key == 0) {
      // While zoom mode is on, presses in the view go to main_event further down and select no
      // node.
      g_app.zoom_mode = !g_app.zoom_mode;
    } else if (ev.code == WIN_EV_KEY && ev.key == ' ') {
      if (g_app.hooks.view_fit) g_app.hooks.view_fit();
      redraw();
    } else if (press && ev.slot != 0) {
      g_app.loop_event = ev;  // the main loop takes this press next
      g_app.replay = true;
      break;
    } else if (press && g_app.zoom_mode) {
      main_event(&ev);
    } else if (press && mode == 0) {
      const int16_t p[2] = {ev.x, ev.y};
      int16_t c[3];
      // The picked level is not passed on, because node_restore undoes the merge on all levels.
      if (pick_merged_node(p, c) == 1 && node_restore(g_model, c[0], c[1]) == 1) {
        changed();
        regions_relayout();
        redraw();
      }
    } else if (press) {
      grid_pick b{};
      // A press beside the nodes keeps the state, so a first node already chosen stays chosen.
      if (node_at_point(ev.x, ev.y, &b) != 1) continue;
      if (n == 1) {
        first = b;
        win_select(0);
        // A node without a screen point gets no circle but is still taken as the first one.
        if (screen_of(first, &fx, &fy)) first_mark(19);
        prompt_utf8("どのポイントに移動しますか？");
        n = 2;
      } else if (b.x == first.x && b.y == first.y) {
        // Here and for a node on another line n stays 2, so the user can choose a different target
        // straight away.
        warn("同じポイントです");
      } else if (b.x == first.x || b.y == first.y) {
        const char* why = nullptr;
        // node_merge_apply makes the remaining checks, for the distance and for merges already
        // present. why may still be null after a refusal, hence the test.
        if (node_merge_apply(g_model, first.x, first.y, b.x, b.y, &why) == 1) changed();
        else if (why) warn(why);
        regions_relayout();
        redraw();
        // After success or refusal alike the loop waits for a new first node, and the redraw has
        // removed the old mark.
        n = 1;
      } else {
        warn("同じ通りではありません");
      }
    } else if (ev.code == WIN_EV_RDOWN || (ev.code == WIN_EV_KEY && ev.key == WIN_KEY_ESC)) {
      // Steps back by one state: from 2 the mark is wiped and another first node can be picked,
      // from 1 the loop ends. In mode 0 one press is therefore enough to leave.
      if (--n == 0) redraw();
      else first_mark(0);
    }
  }
  return 0;
}

int line_restore_click(int mode, const pick_points* pts) {
  if (!pts || !g_model.idseg) return 0;
  // The pick uses the second point, where the pointer was released, and not the first as in
  // grid_edit_click.
  const pick_points at{pts->x2, pts->y2, pts->x2, pts->y2};
  cell_range r{};
  if (cell_pick(2, &at, &r) != 1) return 0;
  const int view = g_app.view.kind;
  // In plan the selected rows are the levels on which the clicked line is restored. In the axis
  // views they are the lines, and the level comes from the pick.
  const int done = view == 0 ? line_restore_plan(g_model, r.lo[0], r.lo[1], selected_rows())
                             : line_restore_axis(g_model, view, r.lo[2], selected_rows());
  if (done != 1) return 0;
  regions_relayout();
  redraw();
  changed();
  return 0;
}

// ---- Commands 1006 and 1007 ----------------------------------------------------------------

int straighten_press(int button, int x, int y) {
  grid_pick a{}, b{};
  if (button != 1 || !drag_two_nodes(x, y, &a, &b)) return 0;
  const int view = g_app.view.kind;
  // same_line_check may replace coordinates with those of another node sharing the record, so it
  // gets copies. The straightening functions resolve a and b again themselves.
  grid_pick pa = a, pb = b;
  same_line_check(g_model, pa, pb);
  if (view == 0 && pa.y != pb.y && pa.x != pb.x) {
    prompt_utf8("同じ通りではありません");
    return 0;
  }
  // In an axis view the two nodes must be on the same level, since the nodes between them are set
  // to heights along that line.
  if (view != 0 && a.z != b.z) {
    prompt_utf8("同じ線上ではありません");
    return 0;
  }
  if (!mbox_yesno(sj("ここを直線に補間しますか？"))) return 0;
  const char* why = nullptr;
  const int done = view == 0 ? straighten_plan_nodes(g_model, a, b, selected_rows(), &why)
                             : straighten_axis_nodes(g_model, view, a, b, selected_rows(), &why);
  // 0 means that nothing was changed. 2 means that some nodes had no intersection while others may
  // have moved, so it is treated as an edit and the reason is shown at the end.
  if (done == 0) {
    if (why) prompt_utf8(why);
    return 0;
  }
  changed();
  regions_relayout();
  redraw();
  if (done == 2 && why) prompt_utf8(why);
  return 0;
}

// The node pressed first is the centre, and the nodes from it to the one at the release turn about
// it on the selected levels.
int rotate_press(int button, int x, int y) {
  grid_pick a{}, b{};
  if (button != 1 || g_app.view.kind != 0 || !drag_two_nodes(x, y, &a, &b)) return 0;
  grid_pick pa = a, pb = b;
  same_line_check(g_model, pa, pb);
  if (pa.y != pb.y && pa.x != pb.x) {
    prompt_utf8("同一線上の点ではありません");
    return 0;
  }
  win_select(0);
  gr_color(19);
  gr_bkcolor(0);
  cell_text_bk(5, 28, sj("回転角度(度)"));
  char text[16] = "0";
  win_event_rec ev{};
  const int end = field_input(6, 29, text, 7, 0, 1, &ev, 0);
  gr_color(0);
  gr_bkcolor(0);
  // Wipes the title and the field before the end key is tested; any key but Return then cancels.
  cell_fill(4, 28, 16, 2);
  win_surface_changed(0);
  if (end != WIN_KEY_ENTER) return 0;
  const char* why = nullptr;
  // The angle is in degrees and may have decimals. 90 takes a node 1000 to the right of the centre
  // to 1000 above it; -30 is turned into 330 first.
  if (line_rotate_nodes(g_model, a, b, std::atof(text), selected_rows(), &why) != 1) {
    if (why) prompt_utf8(why);
    return 0;
  }
  changed();
  regions_relayout();
  redraw();
  return 0;
}
