// Cantilever beams and floors, node states and special loads: the cell routines of their
// commands, their overlays and the drag that lays a special load over a run of edges.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/numerics/geom.h"
#include "common/recfile/memtrace.h"
#include "common/window/draw.h"
#include "common/window/win_slot.h"
#include "common/window/win_surface.h"
#include "input/app/app.h"
#include "input/edit/edit.h"
#include "input/edit/edit_internal.h"
#include "input/place/place.h"
#include "input/shell/shell.h"
#include "input/views/views.h"
#include "platform/plat_text.h"

using namespace edit_detail;

namespace {

// Edits cantilever beams and floors, node states and special loads in the lattice model, and draws
// node states and cantilever beams over the view. The cell routines read the form and pass g_model
// to the matching apply function, which finds the cell and its record and changes both. Flag bits
// on the cell tell which kinds its record holds, so flag and record have to change together.
// Special loads take another path: a mouse drag yields two nodes, these become a first edge and a
// count, and that pair is stored on every selected row that has a usable edge.
bool inner(const grid_lattice& g, int32_t x, int32_t y, int32_t z) {
  return x >= 1 && y >= 1 && x <= g.nx2 - 2 && y <= g.ny2 - 2 && z >= 0 && z < g.nz;
}

// The node's cell and record, or nullptr for a cell that is no node or an index outside P_SEG.
idseg_rec* node_cell(model_state& m, int32_t x, int32_t y, int32_t z, pseg_rec** p) {
  // The bounds are tested before the cell is indexed, and *p is written only on success, so
  // callers test the returned cell first.
  const grid_lattice g = m.grid();
  if (!m.idseg || !inner(g, x, y, z)) return nullptr;
  pseg_rec* node = model_node(m, x, y, z);
  if (!node) return nullptr;
  *p = node;
  return &m.idseg[g.cell(x, y, z)];
}

// Requires both the W_SEG and the W_SEG2 record, so a caller may index either array with id->index
// once this returns a cell.
idseg_rec* edge_cell(model_state& m, int32_t x, int32_t y, int32_t z) {
  const grid_lattice g = m.grid();
  if (!m.idseg || !inner(g, x, y, z)) return nullptr;
  if (!model_edge(m, x, y, z) || !model_edge2(m, x, y, z)) return nullptr;
  return &m.idseg[g.cell(x, y, z)];
}

void draw(after_fn_t fn, int mode, const int16_t c[3]) {
  if (fn) fn(mode, c);
}

// Form values are the designer's: sums are taken in 64 bits before they are stored.
int16_t i16(int64_t v) { return static_cast<int16_t>(v); }

// The form values a cell routine reads.
void form_fields(int32_t f[7]) {
  for (int i = 0; i < 7; ++i) f[i] = place_form_field(i);
}

// Draw calls only for the shown row.
after_fn_t shown(int level_offset) { return level_offset == 0 ? menu_st().pick.after_fn : nullptr; }

}  // namespace

// A node has two blocks, chosen by f[0], that share the one flag NODE_CANT_BEAM. Any other block
// number is refused before p->cant is indexed.
int cant_beam_apply(model_state& m, int mode, const int16_t c[3], const int32_t f[7],
                    after_fn_t painter) {
  pseg_rec* p = nullptr;
  idseg_rec* id = node_cell(m, c[0], c[1], c[2], &p);
  if (!id || (id->flags & NODE_MERGED) || f[0] < 0 || f[0] > 1) return 0;
  cant_beam_blk& b = p->cant[f[0]];
  draw(painter, 0, c);
  if (mode == 0) {
    // A glist of 0 marks a block as empty; its other values stay behind unused. The shared flag
    // goes only when both blocks are empty.
    b.glist = 0;
    if (p->cant[0].glist == 0 && p->cant[1].glist == 0) id->flags &= ~NODE_CANT_BEAM;
  } else {
    id->flags |= NODE_CANT_BEAM;
    // Stored one higher than the list entry, so that entry 0 becomes 1 and differs from an empty
    // block.
    b.glist = i16(int64_t{f[1]} + 1);
    b.angle = i16(f[2] / 10);
    b.length = i16(f[3]);
    b.dir = i16(f[6]);
    b.root_x = i16(f[4]);
    b.root_y = i16(f[5]);
    // b.angle is in hundredths of a degree. With f[6] = 1, f[2] = 1500 and f[3] = 1000 it holds
    // 150, the direction is 91.5 degrees and the tip offsets become -26 and 1000.
    const double a = deg_to_rad(f[6] * 90.0 + b.angle / 100.0);
    b.tip_dx = i16(std::lround(std::cos(a) * f[3]));
    b.tip_dy = i16(std::lround(std::sin(a) * f[3]));
  }
  draw(painter, 1, c);
  return 1;
}

int cant_floor_apply(model_state& m, int lower, int mode, const int16_t c[3], const int32_t f[7],
                     after_fn_t painter) {
  idseg_rec* id = edge_cell(m, c[0], c[1], c[2]);
  if (!id || (id->flags & CELL_HIDDEN) || f[0] < 0 || f[0] > 1) return 0;
  // W_SEG and W_SEG2 share the index of the edge, so one cell leads to either pair of blocks. Each
  // pair has its own flag, and erasing one leaves the other alone.
  cant_floor_blk* blocks = lower ? m.wseg2[id->index].lower : m.wseg[id->index].cant;
  const uint32_t flag = lower ? EDGE_LOWER_CANT_FLOOR : EDGE_CANT_FLOOR;
  cant_floor_blk& b = blocks[f[0]];
  if (mode == 0) {
    draw(painter, 0, c);
    b.slist = 0;
    if (blocks[0].slist == 0 && blocks[1].slist == 0) id->flags &= ~flag;
    draw(painter, 1, c);
    return 1;
  }
  // Only setting needs a wall or beam; erasing has returned above, so a block can still be removed
  // from an edge that has lost both.
  if (!(id->flags & (EDGE_WALL | EDGE_BEAM))) return 0;
  draw(painter, 0, c);
  if (f[5] <= 0) return 0;
  // A length of 0 means the rest of the edge: 6000 long with a start of 500 gives 5500. A start at
  // or past the end gives no positive length and is refused below.
  const int64_t len = f[4] != 0 ? int64_t{f[4]} : int64_t{edge_length(m, c[0], c[1], c[2])} - f[3];
  if (len <= 0) return 0;
  id->flags |= flag;
  b.side = i16(f[1]);
  b.slist = i16(int64_t{f[2]} + 1);
  b.start = i16(f[3]);
  b.length = i16(len);
  b.depth = i16(f[5]);
  b.value = f[6];
  draw(painter, 1, c);
  return 1;
}

int node_state_apply(model_state& m, int mode, const int16_t c[3], int32_t f0) {
  pseg_rec* p = nullptr;
  idseg_rec* id = node_cell(m, c[0], c[1], c[2], &p);
  if (!id || (id->flags & NODE_MERGED)) return 0;
  // Both bits are cleared first, so at most one is ever set. Mode 0, or an f0 other than 1 and 2,
  // leaves neither, which the overlay shows as "XY".
  id->flags &= ~(NODE_X_ONLY | NODE_Y_ONLY);
  if (mode && f0 == 1) id->flags |= NODE_X_ONLY;
  if (mode && f0 == 2) id->flags |= NODE_Y_ONLY;
  return 1;
}

int special_run_find(const model_state& m, grid_pick a, grid_pick b, const int16_t* press_edge,
                     special_run* out, const char** why) {
  // Called for its effect on a and b, which it may replace by their merge aliases; the comparisons
  // below decide about line and level. Both are copies, so the caller's picks stay as they were.
  same_line_check(m, a, b);
  if (a.x == b.x && a.y == b.y && a.z == b.z) {
    // No reason is set here, so the caller ends without a warning when no edge lay under the
    // press.
    if (!press_edge) return 0;
    *out = {press_edge[0], press_edge[1], press_edge[2], 0};
    return 1;
  }
  // Neighbouring nodes are 2 apart with their edge between them. Picks at x = 3 and 9 give the
  // first edge 4 and 6 / 2 - 1 = 2 further ones, the edges 4, 6 and 8.
  if (a.z == b.z && a.y == b.y) {
    *out = {std::min(a.x, b.x) + 1, a.y, a.z, std::abs(a.x - b.x) / 2 - 1};
    return 1;
  }
  if (a.z == b.z && a.x == b.x) {
    *out = {a.x, std::min(a.y, b.y) + 1, a.z, std::abs(a.y - b.y) / 2 - 1};
    return 1;
  }
  if (why) *why = "通りが違います";
  return 0;
}

int special_load_store(model_state& m, int view, const special_run& run, int s, int32_t entry,
                       const std::vector<int32_t>& rows, int32_t shown) {
  // The upper limit keeps the count within the high half of a signed 32-bit value.
  if (s < 3 || s > 6 || run.further < 0 || run.further > 0x7fff) return 0;
  const uint32_t bit = EDGE_LOAD0 << (s - 3);
  // Two further edges with entry 5 give 2 * 65536 + 5 = 131077. The mask stops a negative entry
  // from altering the count.
  const int32_t v = run.further * 65536 + (entry & 0xffff);
  int n = 0;
  for (int32_t r : rows) {
    int16_t c[3] = {i16(run.x), i16(run.y), i16(run.z)};
    // The row replaces the coordinate across the view and the run supplies the other two. In view
    // 1, row 2 is the Y line at y = 5.
    if (view == 0) c[2] = i16(r);
    else if (view == 1) c[1] = i16(2 * r + 1);
    else c[0] = i16(2 * r + 1);
    idseg_rec* id = edge_cell(m, c[0], c[1], c[2]);
    // Rows without a usable edge are passed over and not counted, so the result can be smaller
    // than the number of rows.
    if (!id || (id->flags & CELL_HIDDEN)) continue;
    const bool on_screen = r == shown && &m == &g_model;
    const lattice_pt lp{c[0], c[1], c[2]};
    // Drawn once before the slot changes and once after, because the first call needs the old load
    // still in the record.
    if (on_screen) special_load_draw(0, lp, s - 3);
    id->flags |= bit;
    m.wseg[id->index].slot[s] = v;
    if (on_screen) special_load_draw(1, lp, s - 3);
    ++n;
  }
  return n;
}

// ---- Cell routines of the dispatcher ---------------------------------------------------------

int cant_beam_cell(int mode, const int16_t* cell, int level_offset, int, const pick_points*) {
  int32_t f[7];
  form_fields(f);
  cant_beam_apply(g_model, mode, cell, f, shown(level_offset));
  return 0;
}

int cant_floor_cell(int mode, const int16_t* cell, int level_offset, int, const pick_points*) {
  int32_t f[7];
  form_fields(f);
  cant_floor_apply(g_model, 0, mode, cell, f, shown(level_offset));
  return 0;
}

int cant_floor_low_cell(int mode, const int16_t* cell, int level_offset, int,
                        const pick_points*) {
  int32_t f[7];
  form_fields(f);
  cant_floor_apply(g_model, 1, mode, cell, f, shown(level_offset));
  return 0;
}

int node_state_cell(int mode, const int16_t* cell, int, int, const pick_points*) {
  node_state_apply(g_model, mode, cell, place_form_field(0));
  return 0;
}

// ---- Overlays ---------------------------------------------------------------------------------

int node_state_draw(int, int) {
  if (!g_model.idseg || g_app.view.kind != 0) return 0;
  const int16_t saved = win_current();
  win_select(0);
  gr_color(19);
  gr_bkcolor(0);
  const grid_lattice g = g_model.grid();
  const int32_t z = g_app.view.level;
  // The level is tested in the loop condition, so a level outside the lattice draws nothing and
  // the window selection is still restored below.
  for (int32_t y = 1; z >= 0 && z < g.nz && y <= g.ny2 - 2; y += 2)
    for (int32_t x = 1; x <= g.nx2 - 2; x += 2) {
      const uint32_t fl = g_model.idseg[g.cell(x, y, z)].flags;
      int16_t sx = 0, sy = 0;
      if ((fl & NODE_MERGED) || view_node_point(x, y, &sx, &sy) != 0) continue;
      const char* t = (fl & NODE_X_ONLY) ? "X " : (fl & NODE_Y_ONLY) ? "Y " : "XY";
      gr_text_bk(sx - 4, sy - 8, t);
    }
  win_surface_changed(0);
  win_select(saved);
  return 0;
}

int cant_beam_overlay(int, int) {
  if (!g_model.idseg || g_app.view.kind == 255) return 0;
  const int16_t saved = win_current();
  win_select(0);
  gr_color(19);
  gr_bkcolor(0);
  lattice_pt lo{}, hi{};
  view_range_get(&lo, &hi);
  // Indexed by quarter turns from the right, in step with the f[6] * 90 of cant_beam_apply. A
  // direction outside 0 to 3 is shown without an arrow.
  static const char* const kArrow[4] = {"→", "↑", "←", "↓"};
  const view_state_rec& v = g_app.view;
  for (int32_t z = lo.z; z <= hi.z; ++z)
    for (int32_t y = lo.y; y <= hi.y; ++y)
      for (int32_t x = lo.x; x <= hi.x; ++x) {
        pseg_rec* p = nullptr;
        const idseg_rec* id = node_cell(g_model, x, y, z, &p);
        if (!id || !(id->flags & NODE_CANT_BEAM) || (id->flags & NODE_MERGED)) continue;
        // The run script's node point: the plan shows level v.level, an axis view one line.
        const int32_t ix = v.kind == 2 ? y : x, iy = v.kind == 0 ? y : z;
        if (v.kind == 0 && z != v.level) continue;
        int16_t sx = 0, sy = 0;
        if (view_node_point(ix, iy, &sx, &sy) != 0) continue;
        // The second block's text stands 16 pixels above the first, so both stay readable at one
        // node. The number shown is the stored glist, counted from 1.
        for (int k = 0; k < 2; ++k) {
          const cant_beam_blk& b = p->cant[k];
          if (b.glist == 0) continue;
          const char* arrow = b.dir >= 0 && b.dir < 4 ? kArrow[b.dir] : "";
          char t[48];
          std::snprintf(t, sizeof t, "Z%1d:%d%s", k + 1, b.glist, arrow[0] ? sj(arrow) : "");
          gr_text_bk(sx - 12, sy - 16 * k, t);
        }
      }
  win_surface_changed(0);
  win_select(saved);
  return 0;
}

// ---- The special-load drag -------------------------------------------------------------------

namespace {

void mark(const grid_pick& p) {
  int16_t sx = 0, sy = 0;
  if (screen_of(p, &sx, &sy)) gr_fill_ellipse(sx - 8, sy - 8, 16, 16);
}

// Used in XOR mode, where a second call with the same two nodes removes the line and the end mark.
// The mark at a is not part of it and is drawn and removed separately.
void band(const grid_pick& a, const grid_pick& b) {
  int16_t ax = 0, ay = 0, bx = 0, by = 0;
  if (screen_of(a, &ax, &ay) && screen_of(b, &bx, &by)) gr_line(ax, ay, bx, by);
  mark(b);
}

// The right-button erase: a rubber rectangle to the release, then the default erase.
int special_erase(int x, int y) {
  gr_xor(1);
  gr_color(1);
  int16_t last[4] = {};
  bool drawn = false;
  win_event_rec ev{};
  for (;;) {
    ev.code = 0;
    win_get_event(&ev);
    if (ev.code == WIN_EV_MOVE && ev.slot == 0) {
      // In XOR mode, drawing the old rectangle again removes it; `drawn` skips this on the first
      // move.
      if (drawn) gr_rect(last[0], last[1], last[2], last[3]);
      last[0] = i16(std::min<int>(x, ev.x));
      last[1] = i16(std::min<int>(y, ev.y));
      last[2] = i16(std::abs(ev.x - x));
      last[3] = i16(std::abs(ev.y - y));
      gr_rect(last[0], last[1], last[2], last[3]);
      drawn = true;
    } else if (ev.code == WIN_EV_RUP) {
      break;
    }
  }
  if (drawn) gr_rect(last[0], last[1], last[2], last[3]);
  gr_xor(0);
  // A release in another window has coordinates that do not belong to this view, so the press
  // point then serves as both corners.
  const pick_points pts{i16(x), i16(y), ev.slot == 0 ? ev.x : i16(x), ev.slot == 0 ? ev.y : i16(y)};
  elem_pick_apply(0, &pts);
  if (g_app.hooks.view_redraw) g_app.hooks.view_redraw();
  changed();
  return 0;
}

}  // namespace

int special_load_press(int button, int x, int y) {
  if (!g_model.idseg) return 0;
  const int16_t saved = win_current();
  win_select(0);
  if (button == 0) {
    special_erase(x, y);
    win_select(saved);
    return 0;
  }
  const int s = subkind_get();
  gr_xor(1);
  gr_color(1);
  grid_pick a{}, b{};
  // The press need not hit a node. While there is no anchor, the first node met during the drag
  // becomes the start.
  bool anchored = node_at_point(x, y, &a) == 1;
  if (anchored) mark(a);
  b = a;
  bool banded = false;
  win_event_rec ev{};
  for (;;) {
    ev.code = 0;
    win_get_event(&ev);
    if (ev.code != WIN_EV_MOVE && ev.code != WIN_EV_LUP) continue;
    if (ev.code == WIN_EV_LUP && ev.slot != 0) break;
    grid_pick c{};
    const bool hit = ev.slot == 0 && node_at_point(ev.x, ev.y, &c) == 1;
    if (!anchored) {
      if (hit) {
        a = b = c;
        anchored = true;
        mark(a);
      }
    } else {
      if (banded) band(a, b);  // the previous band drawn over
      // Away from a node the end falls back to the anchor. Releasing there therefore counts as the
      // same node twice and loads the single edge under the press.
      b = hit ? c : a;
      band(a, b);
      banded = true;
    }
    if (ev.code == WIN_EV_LUP) break;
  }
  // The last band and the anchor's mark are removed while XOR is still on; after gr_xor(0) they
  // would be painted rather than cancelled.
  if (banded) band(a, b);
  if (anchored) mark(a);
  gr_xor(0);
  win_surface_changed(0);
  if (!anchored || ev.slot != 0) {
    win_select(saved);
    return 0;
  }
  cell_range press{};
  const pick_points pp{i16(x), i16(y), i16(x), i16(y)};
  // The pointer refers into `press`, which has to live until special_run_find has copied the edge.
  const int16_t* edge = cell_pick(2, &pp, &press) == 1 ? press.lo : nullptr;
  special_run run{};
  const char* why = nullptr;
  if (special_run_find(g_model, a, b, edge, &run, &why) != 1) {
    if (why) mbox_warn(sj(why));
    win_select(saved);
    return 0;
  }
  changed();
  const view_state_rec& v = g_app.view;
  const int32_t shown_row = v.kind == 0 ? v.level : v.kind == 1 ? (v.yline - 1) / 2 : (v.xline - 1) / 2;
  special_load_store(g_model, v.kind, run, s, g_app.entry, selected_rows(), shown_row);
  win_surface_changed(0);
  win_select(saved);
  return 0;
}
