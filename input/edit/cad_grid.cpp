// The new grid of an import and the placing along runs of edges.
#include <algorithm>
#include <cstdarg>

#include "common/recfile/records/limits.h"
#include "input/app/app.h"
#include "input/edit/cad_internal.h"
#include "input/place/place.h"
#include "platform/plat_text.h"

// Carries an import into the project as a new grid, then lays members between two of its nodes
// edge by edge. The project's tables are read into a grid_edit, the span tables in it set the
// lattice, and the commit replaces g_model. Placing works through global state: a cad_placing
// object holds the member's set-up in menu_st() and the entry in g_app while runs are placed, and
// restores the former values when it ends.
std::string cad_fmt(const char* utf8, ...) {
  std::string out;
  va_list ap;
  va_start(ap, utf8);
  plat_vformat(out, sj(utf8), ap);
  va_end(ap);
  return out;
}

void cad_say(const import_log_fn& log, const std::string& text) {
  if (log) log(import_log_line(text.c_str(), "", "", ""));
}

int cad_tables_read(grid_edit& e, const import_log_fn& log) {
  if (grid_tables_read(e.t) == 0) return 0;
  cad_say(log, cad_fmt("物件の基本データが読めないため取り込めません"));
  return -1;
}

int cad_grid_commit(grid_edit& e, const import_log_fn& log) {
  const int xspans = static_cast<int>(e.t.spx.size()) - 1;
  const int yspans = static_cast<int>(e.t.spy.size()) - 1;
  grid_lattice g;
  // Spans are one fewer than the rows of a table. lattice_make fills g, so it has to succeed
  // before any line below reads g.
  if (xspans > MAX_SPANS || yspans > MAX_SPANS ||
      !lattice_make(e.t.kibo.storeys, e.t.kibo.basements, e.t.kibo.penthouses, xspans, yspans, g)) {
    cad_say(log, cad_fmt("通りが多すぎるため取り込めません（X %d スパン、Y %d スパン、上限 %d）",
                         xspans, yspans, MAX_SPANS));
    return 1;
  }
  // One row per level plus one: 4 levels need 5 rows. Up to here e is only read, so a refusal
  // leaves it unchanged.
  if (static_cast<int32_t>(e.t.kai.size()) < g.nz + 1) {
    cad_say(log, cad_fmt("階の表が階数に足りないため取り込めません"));
    return 1;
  }
  // The span counts stand in both WKIBO and the base record. Setting write_webase has the commit
  // write WEBASE from that same head, so the files agree.
  e.t.kibo.xspans = e.t.base2.head.xspans = static_cast<int16_t>(xspans);
  e.t.kibo.yspans = e.t.base2.head.yspans = static_cast<int16_t>(yspans);
  e.write_webase = true;
  rcnt_layout(e.m.rcnt, g, e.t.kibo.storeys, e.t.kibo.basements, e.t.kibo.penthouses);
  e.m.rcnt.version = g_model.rcnt.version;
  if (const char* what = model_alloc(e.m)) {
    cad_say(log, cad_fmt("%s malloc error", what));
    return -1;
  }
  e.m.ccpm = g_model.ccpm;
  idseg_renumber(e.m);
  // Every node new, so that the tables place all of them.
  for (int32_t z = 0; z < g.nz; ++z)
    for (int32_t y = 1; y < g.ny2; y += 2)
      for (int32_t x = 1; x < g.nx2; x += 2) e.m.idseg[g.cell(x, y, z)].kind = CELL_INSERTED;
  // Positions come from the tables only for nodes still marked CELL_INSERTED, so this runs before
  // grid_after_change, which resets each kind from the cell's parity.
  if (grid_coord_rebuild(e.m, e.t, 0, 0, 0, 1) != 0) return -1;
  grid_after_change(e.m);
  for (int32_t z = 0; z < g.nz; ++z)
    for (int32_t y = 0; y < g.ny2; ++y)
      for (int32_t x = 0; x < g.nx2; ++x)
        if (wseg_rec* w = model_edge(e.m, x, y, z)) w->slot[WS_END_COLUMNS] = 3;
  if (grid_commit(e) != 0) {
    cad_say(log, cad_fmt("物件に書き込めないため取り込めません"));
    return -1;
  }
  if (g_app.hooks.view_fit) g_app.hooks.view_fit();
  if (g_app.hooks.view_redraw) g_app.hooks.view_redraw();
  return 0;
}

// The initialisers save the old state before the body overwrites it. The entry is saved here too,
// although only entry() changes it.
cad_placing::cad_placing(int edit_kind, int attr_kind, int cursor_kind, uint32_t flags, int slot)
    : pick_(menu_st().pick), kind_(menu_st().edit_kind), entry_(g_app.entry) {
  menu_st().edit_kind = static_cast<int16_t>(edit_kind);
  menu_st().pick = pick_setup_rec{};
  menu_st().pick.attr_kind = static_cast<int16_t>(attr_kind);
  menu_st().pick.cursor_kind = static_cast<int16_t>(cursor_kind);
  menu_st().pick.set_flags = static_cast<int32_t>(flags);
  menu_st().pick.slot = static_cast<int16_t>(slot);
}

cad_placing::~cad_placing() {
  menu_st().pick = pick_;
  menu_st().edit_kind = kind_;
  g_app.entry = entry_;
}

void cad_placing::entry(int n) { g_app.entry = static_cast<int16_t>(n); }

int cad_run_place(int level, const int16_t a[2], const int16_t b[2]) {
  const int x1 = a[0] - 1, y1 = a[1] - 1, x2 = b[0] - 1, y2 = b[1] - 1;
  if (x1 == x2 && y1 == y2) return 1;
  if (x1 != x2 && y1 != y2) return 2;
  const int16_t z = static_cast<int16_t>(level);
  // Line i lies at lattice 2i + 1 and the edge after it at 2i + 2. From node (2,1) to (4,1), i
  // runs over 1 and 2 and gives the edges x = 4 and 6 at y = 1; swapping the ends gives the same
  // edges.
  if (x1 == x2)
    for (int j = std::min(y1, y2); j < std::max(y1, y2); ++j) {
      const int16_t c[3] = {static_cast<int16_t>(2 * x1 + 1), static_cast<int16_t>(2 * j + 2), z};
      cell_attr_set(1, c, 0);
    }
  else
    for (int i = std::min(x1, x2); i < std::max(x1, x2); ++i) {
      const int16_t c[3] = {static_cast<int16_t>(2 * i + 2), static_cast<int16_t>(2 * y1 + 1), z};
      cell_attr_set(1, c, 0);
    }
  return 0;
}
