// The input program's own run-script actions: a menu click by group and row, a press at a
// lattice node of the view, a click on a row of the level list, and the clock.
#include <charconv>
#include <string>

#include "common/model/model.h"
#include "input/app/app.h"
#include "platform/plat_script.h"
#include "toolkit/plat_window.h"

namespace {

[[noreturn]] void bad(const plat_action& a, const std::string& why) {
  plat_fail("run script line " + std::to_string(a.line) + ": \"" + a.verb + "\" " + why);
}

int arg(const plat_action& a, size_t i, const char* usage) {
  if (i >= a.args.size()) bad(a, std::string("takes ") + usage);
  const std::string& s = a.args[i];
  int v = 0;
  auto [p, ec] = std::from_chars(s.data() + (s[0] == '+' ? 1 : 0), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) bad(a, "expects a number, not \"" + s + "\"");
  return v;
}

// Press and release the left (or right) button at a drawing point of a slot.
void click(const plat_action& a, int slot, int x, int y, bool release = true, bool right = false) {
  plat_hwnd w = plat_slot_window(slot);
  if (!plat_is_window(w)) bad(a, "needs window slot " + std::to_string(slot) + ", which is not open");
  int cw = 0, ch = 0;
  plat_client_rect(w, nullptr, nullptr, &cw, &ch);
  const intptr_t lp = plat_make_lparam(x, ch - y - 1);
  plat_set_focus(w);
  plat_post_message(w, right ? PLAT_WM_RBUTTONDOWN : PLAT_WM_LBUTTONDOWN, 0, lp);
  if (release) plat_post_message(w, right ? PLAT_WM_RBUTTONUP : PLAT_WM_LBUTTONUP, 0, lp);
}
// Release the left button at a drawing point (the end of a drag).
void release_at(const plat_action& a, int slot, int x, int y) {
  plat_hwnd w = plat_slot_window(slot);
  if (!plat_is_window(w)) bad(a, "needs window slot " + std::to_string(slot) + ", which is not open");
  int cw = 0, ch = 0;
  plat_client_rect(w, nullptr, nullptr, &cw, &ch);
  plat_post_message(w, PLAT_WM_LBUTTONUP, 0, plat_make_lparam(x, ch - y - 1));
}

// menu GROUP [ROW]: group button GROUP, then item row ROW (0-15) of the menu window.
void menu(const plat_action& a) {
  const char* usage = "GROUP [ROW] (0 to 15)";
  if (a.args.empty() || a.args.size() > 2) bad(a, std::string("takes ") + usage);
  const int g = arg(a, 0, usage);
  if (g < 0 || g > 15) bad(a, std::string("takes ") + usage);
  click(a, 3, 8 + 4, 394 - 26 * g + 12);
  if (a.args.size() == 2) {
    const int r = arg(a, 1, usage);
    if (r < 0 || r > 15) bad(a, std::string("takes ") + usage);
    click(a, 3, 104 + 4, 394 - 26 * r + 12);
  }
}

// node IX IY [press|release|right]: a click (or only the press, or only the release, which
// ends a drag begun by a press elsewhere, or a right click) at lattice node (IX, IY) of the
// view; a cell with one even coordinate (in an axis view an even IX) names the middle of the
// edge between its two nodes.
void node(const plat_action& a) {
  const char* usage = "IX IY [press|release|right]";
  if (a.args.size() < 2 || a.args.size() > 3) bad(a, std::string("takes ") + usage);
  const std::string mode = a.args.size() == 3 ? a.args[2] : "";
  if (!mode.empty() && mode != "press" && mode != "release" && mode != "right")
    bad(a, std::string("takes ") + usage);
  const int ix = arg(a, 0, usage), iy = arg(a, 1, usage);
  int16_t x = 0, y = 0;
  if (!g_app.hooks.node_point) bad(a, "needs a view of the model, which this build does not draw");
  const std::string where = "(" + std::to_string(ix) + ", " + std::to_string(iy) + ")";
  // In an axis view IY is a level: only IX names an edge there, as along a lattice row of
  // X-direction edges (an odd y).
  const bool axis = g_app.view.kind == 1 || g_app.view.kind == 2;
  const int row = axis ? 1 : iy;
  if (grid_lattice::kind_at(ix, row) == CELL_EDGE) {
    const int dx = edge_along_x(ix, row) ? 1 : 0, dy = 1 - dx;
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (g_app.hooks.node_point(ix - dx, iy - dy, &x1, &y1) != 0 ||
        g_app.hooks.node_point(ix + dx, iy + dy, &x2, &y2) != 0)
      bad(a, "names edge " + where + ", whose nodes the view does not show");
    x = static_cast<int16_t>((x1 + x2) / 2);
    y = static_cast<int16_t>((y1 + y2) / 2);
  } else if (g_app.hooks.node_point(ix, iy, &x, &y) != 0) {
    bad(a, "names node " + where + ", which the view does not show");
  }
  if (mode == "release") release_at(a, 0, x, y);
  else if (mode == "right") click(a, 0, x, y, true, true);
  else click(a, 0, x, y, mode.empty());
}

// level ROW: a click on text row ROW of the level list (1 is its header).
void level(const plat_action& a) {
  const int r = arg(a, 0, "ROW");
  if (a.args.size() != 1 || r < 1 || r > 24) bad(a, "takes one text row 1 to 24");
  click(a, 1, 3 * 8 + 4, 400 - 16 * r - 8);
}

// clock SECONDS: the program's clock moves on by that many seconds.
void clock(const plat_action& a) {
  if (a.args.size() != 1) bad(a, "takes SECONDS");
  const int s = arg(a, 0, "SECONDS");
  if (s < 0) bad(a, "takes a time of at least 0 s");
  app_clock_advance(s);
}

}  // namespace

void app_script_verbs() {
  win_script_verb("menu", menu);
  win_script_verb("node", node);
  win_script_verb("level", level);
  win_script_verb("clock", clock);
}
