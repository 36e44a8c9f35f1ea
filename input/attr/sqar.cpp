// The member-individual overrides: the element items of WL_SQAR, loaded while an override
// command is active, drawn over the view, picked by click or rectangle and set or cleared
// field by field; written back when another command starts.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "input/attr/attr_internal.h"
#include "input/place/place.h"
#include "input/shell/shell.h"

using namespace attr_detail;

namespace {

// Holds the whole WL_SQAR file in one table in memory while an override command is active.
// wl_sqar_open loads it and installs wl_sqar_draw as the view's extra painter. wl_sqar_pick
// collects the marked items and hands each to wl_sqar_item_set, which changes memory only;
// wl_sqar_close later writes the table and empties it, while wl_sqar_shift writes at once. An edge
// cell finds its record by using its element number directly as the index into the table, so
// record order must not change.
wl_sqar_table g_table;
// Mark bit in an item's kind, looked for after elem_item_pick. The pick loop clears it again,
// since a mark left behind would count in the next pick and go into the file with the record.
constexpr uint8_t kSelected = 0x10;

// The count comes from the file, so it is clamped before it bounds a loop over item[]; a negative
// count gives no items.
int items_of(const sqar_rec& r) { return std::clamp<int>(r.count, 0, SQAR_ITEMS); }

bool is_wall(const sqar_item& it) { return (it.kind & SQAR_WALL_COLUMN) != 0; }
bool is_girder(const sqar_item& it) { return (it.kind & SQAR_OTHER) != 0; }

// The record of an edge cell, or nullptr when its element number lies outside the table.
sqar_rec* record_of(const idseg_rec* id) {
  // Numbers count from 0. With an empty table each cell gets nullptr, so callers need no test of
  // their own for that.
  if (!id || id->element < 0 || id->element >= static_cast<int32_t>(g_table.recs.size()))
    return nullptr;
  return &g_table.recs[static_cast<size_t>(id->element)];
}

// All five corners must project. On false, out may be partly filled and must not be drawn.
bool project5(const sqar_item& it, gr_pt out[5]) {
  for (int k = 0; k < 5; ++k) {
    if (!coords_ok(it.p[k][0], it.p[k][1], it.p[k][2])) return false;
    int16_t s[2];
    if (prj_point(it.p[k], s) != 0) return false;
    out[k] = {s[0], s[1]};
  }
  return true;
}

void fill_item(const sqar_item& it, int colour) {
  gr_pt p[5];
  if (!project5(it, p)) return;
  gr_color(colour);
  gr_polygon(5, p);
}

// Copies the bytes between two types that must share one layout. The assert catches a difference
// in size only, so a field moved in one type must be moved in the other too.
sqar_item_rec as_drawn(const sqar_item& it) {
  sqar_item_rec r;
  static_assert(sizeof r == sizeof it);
  std::memcpy(&r, &it, sizeof r);
  return r;
}

// c is {x, y, z}. With view kind 1 and yline 4, the cell {7, 4, 2} is in the plane and {7, 6, 2}
// is not.
bool in_shown_plane(const int16_t c[3]) {
  const view_state_rec& v = g_app.view;
  return v.kind == 0 ? c[2] == v.level : v.kind == 1 ? c[1] == v.yline : c[0] == v.xline;
}

// Returns the record count, or 0 on failure. A table already loaded is not read again, which keeps
// changes not yet written. loaded is set only after a full read, so a failed load is tried afresh
// on the next call.
int load_table() {
  if (g_table.loaded) return static_cast<int>(g_table.recs.size());
  const int32_t n = wfc_rcnt(WF_WL_SQAR);
  // Records are read straight into the structs, so a file with another record size is refused.
  if (n <= 0 || wfc_recsize(WF_WL_SQAR) != static_cast<int32_t>(sizeof(sqar_rec))) return 0;
  try {
    g_table.recs.assign(static_cast<size_t>(n), sqar_rec{});
  } catch (const std::bad_alloc&) {
    g_table.recs.clear();
    return 0;
  }
  if (wfc_read(WF_WL_SQAR, 0, n, g_table.recs.data(), g_table.recs.size() * sizeof(sqar_rec)) < 0) {
    g_table.recs.clear();
    return 0;
  }
  g_table.loaded = true;
  return n;
}

// Writes all records from 0 on; an empty table counts as success.
int write_table() {
  if (g_table.recs.empty()) return 0;
  if (wfc_writ(WF_WL_SQAR, 0, static_cast<int32_t>(g_table.recs.size()), g_table.recs.data()) >= 0)
    return 0;
  wfc_fclose(WF_WL_SQAR);  // the next write opens the file afresh
  return -1;
}

// Calls fn(cell, record) for every edge cell of every level that is not hidden and has a record.
template <class F>
void each_record(F fn) {
  const rcnt_rec& rc = g_model.rcnt;
  for (int z = 0; z < rc.nz; ++z)
    for (int y = 0; y < rc.ny2; ++y)
      for (int x = 0; x < rc.nx2; ++x) {
        if (cell_kind(x, y) != 2) continue;
        const idseg_rec* id = cell_at(x, y, z);
        // Cells with the same element number yield the same record, so fn must bear seeing a
        // record more than once.
        sqar_rec* r = record_of(id);
        if (!r || hidden(id)) continue;
        const int16_t c[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
        fn(c, *r);
      }
}

}  // namespace

const wl_sqar_table& wl_sqar_state() { return g_table; }

// Zero means no override. The answer picks the fill colour in wl_sqar_draw and, unlike
// wl_sqar_label, ignores whether the item is a wall or a girder.
bool wl_sqar_field_set(int code, const sqar_item& it) {
  switch (code) {
    case 40: return it.f96 != 0;
    case 54: return it.f84 != 0;
    case 65: return it.f68 != 0.0f;
    case 67: return it.f65 != 0;
    case 68: return it.f66 != 0;
    case 69: return it.f72 != 0;
    case 70: return it.f100 != 0.0f;
    case 78: return it.f76 != 0;
    case 79: return it.f73 != 0;
    case 84: return it.f74 != 0;
    case 85: return it.f104 != 0.0f;
    case 86: return it.f98 != 0;
    case 89: return it.f108 != 0;
    case 226: return it.f82 != 0;
    case 404: return it.f78 != 0;
    case 409: return it.f86 != 0;
    default: return false;
  }
}

// An empty result means there is nothing to write, and the overlay skips it. Code 86 with f98 =
// 300 gives "L/300"; code 65 with f68 = 0.25 gives "0.250" on a wall and nothing on a girder-only
// item.
std::string wl_sqar_label(int code, const sqar_item& it) {
  char buf[48] = "";
  const bool wall = is_wall(it), girder = is_girder(it);
  switch (code) {
    case 226: if (wall && it.f82) std::snprintf(buf, sizeof buf, "%2d", it.f82); break;
    case 404: if (wall && it.f78) std::snprintf(buf, sizeof buf, "%2d", it.f78); break;
    case 409: if (it.f86) std::snprintf(buf, sizeof buf, "%2d", it.f86); break;
    case 89: if (wall && it.f108) std::snprintf(buf, sizeof buf, "%d", it.f108); break;
    case 79: if (girder && it.f73) std::snprintf(buf, sizeof buf, "o"); break;
    case 85: if (it.f104 != 0.0f) std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(it.f104)); break;
    case 86: if (it.f98) std::snprintf(buf, sizeof buf, "L/%d", it.f98); break;
    case 78: if (girder && it.f76) std::snprintf(buf, sizeof buf, "%2d", it.f76); break;
    case 40: if (wall && it.f96) std::snprintf(buf, sizeof buf, "%2d", it.f96); break;
    case 54: if (wall && it.f84) std::snprintf(buf, sizeof buf, "%2d", it.f84); break;
    case 65: if (wall && it.f68 != 0.0f) std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(it.f68)); break;
    case 70: if (wall && it.f100 != 0.0f) std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(it.f100)); break;
    case 67: if (it.f65) std::snprintf(buf, sizeof buf, "o"); break;
    case 68: if (girder && it.f66) std::snprintf(buf, sizeof buf, "%2d", it.f66); break;
    case 69: if (girder && it.f72) std::snprintf(buf, sizeof buf, "o"); break;
    default: break;
  }
  return buf;
}

int wl_sqar_open(int code) {
  const int n = load_table();
  if (n == 0) return 0;
  // Set before drawing, because wl_sqar_draw chooses its colours by the code.
  g_table.code = static_cast<int16_t>(code);
  wl_sqar_draw();
  view_extra_painter_set(wl_sqar_draw);
  return n;
}

// For codes 65, 67 and 68 nothing is written or dropped: the table stays loaded and the painter
// stays installed.
int wl_sqar_close(int code) {
  if (!g_table.loaded || code == 65 || code == 67 || code == 68) return 0;
  // A table that could not be written stays in memory with its changes: the next command
  // start writes it again.
  if (write_table() < 0) return -1;
  g_table = wl_sqar_table{};
  view_extra_painter_set(nullptr);
  return 0;
}

int wl_sqar_draw() {
  if (!g_table.loaded || !g_model.idseg) return 0;
  const int16_t saved = win_current();
  win_select(0);
  const int code = g_table.code;
  each_view_cell([&](lattice_pt c) {
    if (cell_kind(c.x, c.y) != 2) return;
    const idseg_rec* id = cell_at(c);
    const sqar_rec* r = record_of(id);
    if (!r || hidden(id)) return;
    // Colour 10 shows a set field and 39 an unset one; wl_sqar_item_set repaints with the same
    // pair, so change both together.
    for (int i = 0; i < items_of(*r); ++i) {
      const sqar_item& it = r->item[i];
      fill_item(it, wl_sqar_field_set(code, it) ? 10 : 39);
      if ((code == 404 || code == 409) && it.kind == 5) item_foundation_draw(1, c, as_drawn(it));
    }
  });
  win_select(saved);
  return 0;
}

int wl_sqar_overlay() {
  if (!g_table.loaded || !g_model.idseg) return 0;
  const int16_t saved = win_current();
  int16_t fw = 8, fh = 16;
  // The current size is fetched so that it can be put back after the small label font.
  gr_font_size_get(&fw, &fh);
  win_select(0);
  gr_font_size(5, 10);
  gr_color(19);
  gr_bkcolor(0);
  const int code = g_table.code;
  each_view_cell([&](lattice_pt c) {
    if (cell_kind(c.x, c.y) != 2) return;
    const idseg_rec* id = cell_at(c);
    const sqar_rec* r = record_of(id);
    if (!r || hidden(id) || !(id->flags & (EDGE_WALL | EDGE_BEAM))) return;
    for (int i = 0; i < items_of(*r); ++i) {
      const sqar_item& it = r->item[i];
      const std::string t = wl_sqar_label(code, it);
      if (t.empty()) continue;
      // Midway between corners 2 and 3, at the height of corner 3. Halving the difference rather
      // than the sum keeps large coordinates of one sign from overflowing: 1000 and 4000 give 1000
      // + 3000 / 2 = 2500.
      const int32_t m[3] = {it.p[2][0] + (it.p[3][0] - it.p[2][0]) / 2,
                            it.p[2][1] + (it.p[3][1] - it.p[2][1]) / 2, it.p[3][2]};
      int16_t s[2];
      if (coords_ok(m[0], m[1], m[2]) && prj_point(m, s) == 0) text_at(s[0], s[1] - 10, t.c_str());
    }
  });
  gr_font_size(fw, fh);
  win_select(saved);
  return 0;
}

// Button 1 sets the field and button 0 clears it. The call runs its own event loop until a button
// is released, and returns 0 in each case.
int wl_sqar_pick(int button, int x, int y) {
  if (!g_table.loaded || (button != 0 && button != 1)) return 0;
  const int16_t saved = win_current();
  win_select(0);
  // In XOR mode a second drawing of the same frame removes it, so each frame must be drawn exactly
  // twice.
  gr_xor(1);
  gr_color(1);
  auto frame = [](int x0, int y0, int x1, int y1) {
    // Works for a drag in either direction: (50, 40) to (20, 60) gives origin (20, 40), width 31
    // and height 21.
    gr_rect(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1);
  };
  int ex = x, ey = y;
  frame(x, y, ex, ey);
  win_event_rec ev{};
  for (;;) {
    const intptr_t e = win_wait_event(&ev);
    if (e == WIN_EV_MOVE && ev.slot == 0) {
      frame(x, y, ex, ey);
      ex = ev.x, ey = ev.y;
      frame(x, y, ex, ey);
    } else if (e == WIN_EV_LUP || e == WIN_EV_RUP) {
      break;
    }
  }
  // Uses the last corner drawn, not the release point, which may differ and would leave a frame
  // behind.
  frame(x, y, ex, ey);
  gr_xor(0);
  // A release outside slot 0 cancels the pick.
  if (ev.slot != 0) {
    win_select(saved);
    return 0;
  }
  const pick_points pts{static_cast<int16_t>(x), static_cast<int16_t>(y), ev.x, ev.y};
  if (!elem_item_pick(&pts, g_table.recs.data(), static_cast<int32_t>(g_table.recs.size()))) {
    win_select(saved);
    return 0;
  }
  each_record([&](const int16_t c[3], sqar_rec& r) {
    for (int i = 0; i < items_of(r); ++i) {
      if (!(r.item[i].kind & kSelected)) continue;
      // Cleared before the call, so a record met again through another cell is not changed twice
      // and the item is drawn without the mark.
      r.item[i].kind &= static_cast<uint8_t>(~kSelected);
      wl_sqar_item_set(button, static_cast<int32_t>(&r - g_table.recs.data()), i, c);
    }
  });
  win_select(saved);
  return 0;
}

// Returns 1 when the item was changed, 0 when an argument is out of range or the field does not
// apply to this kind of item.
int wl_sqar_item_set(int button, int32_t record, int item, const int16_t cell[3]) {
  if (!g_table.loaded || record < 0 || record >= static_cast<int32_t>(g_table.recs.size()) || !cell)
    return 0;
  sqar_rec& r = g_table.recs[static_cast<size_t>(record)];
  if (item < 0 || item >= items_of(r)) return 0;
  sqar_item& it = r.item[item];
  const bool put = button == 1;
  // Clearing stores 0, the value wl_sqar_field_set reads as unset.
  const int16_t entry = put ? g_app.entry : 0;
  const int32_t form = put ? place_form_field(0) : 0;
  // The form holds thousandths: 250 becomes 0.25.
  const float form_k = static_cast<float>(form) / 1000.0f;
  const int code = g_table.code;
  const bool wall = is_wall(it), girder = is_girder(it);
  // Stays -1 when the change calls for no ccpm_invalidate.
  int stale = -1;
  // Wall fields refuse girders and girder fields refuse walls; an item with neither bit passes
  // both tests.
  switch (code) {
    case 40: if (girder) return 0; it.f96 = entry; stale = 1; break;
    case 54: if (girder) return 0; it.f84 = entry; stale = 30; break;
    case 65: if (girder) return 0; it.f68 = form_k; stale = 7; break;
    case 67: it.f65 = put ? 1 : 0; stale = wall ? 50 : 30; break;
    case 68: if (wall) return 0; it.f66 = entry; stale = 30; break;
    case 69: if (wall) return 0; it.f72 = put ? 1 : 0; stale = 30; break;
    case 70: if (girder) return 0; it.f100 = form_k; stale = 10; break;
    case 78: if (wall) return 0; it.f76 = entry; stale = 30; break;
    case 79: if (wall) return 0; it.f73 = put ? 1 : 0; stale = 30; break;
    case 85: it.f104 = form_k; stale = 1; break;
    case 86: it.f98 = static_cast<int16_t>(form); stale = 1; break;
    case 89: if (girder) return 0; it.f108 = form; stale = 7; break;
    case 226: if (girder) return 0; it.f82 = entry; stale = 30; break;
    case 404: {
      if ((it.kind & (SQAR_WALL_COLUMN | SQAR_FOUNDATION)) != (SQAR_WALL_COLUMN | SQAR_FOUNDATION))
        return 0;
      const lattice_pt c = L(cell[0], cell[1], cell[2]);
      // Runs while f78 still has its old value; the drawing for a put comes after the new value is
      // stored.
      if (!put) item_foundation_draw(0, c, as_drawn(it));
      it.f78 = entry;
      if (put) item_foundation_draw(1, c, as_drawn(it));
      break;
    }
    case 409: it.f86 = entry; if (wall || it.f75) stale = 1; break;
    default: return 0;  // 84 shows the NG marks only
  }
  if (stale >= 0) ccpm_invalidate(static_cast<int16_t>(stale));
  // Items in other planes change in memory only, as they are not on screen.
  if (in_shown_plane(cell)) {
    const int16_t saved = win_current();
    win_select(0);
    fill_item(it, put ? 10 : 39);
    win_select(saved);
  }
  return 1;
}

// Loads the table itself when no command has done so.
int wl_sqar_shift(int delta, int direction, int b) {
  if (!g_table.loaded && load_table() == 0) return 0;
  const rcnt_rec& rc = g_model.rcnt;
  auto shift = [&](int x, int y, int z) {
    sqar_rec* r = record_of(cell_at(x, y, z));
    // The sum is stored in an int8_t, so it must stay within -128 to 127.
    if (r) r->shift = static_cast<int8_t>(r->shift + delta);
  };
  for (int z = 0; z < rc.nz; ++z) {
    if (direction == 1) {
      // Steps over even lines from 2 * b and odd positions along them, short of the last line: b =
      // 2 and ny2 = 12 give y = 4, 6, 8.
      for (int y = 2 * b; y < rc.ny2 - 2; y += 2)
        for (int x = 1; x < rc.nx2 - 1; x += 2) shift(x, y, z);
    } else {
      for (int x = 2 * b; x < rc.nx2 - 2; x += 2)
        for (int y = 1; y < rc.ny2 - 1; y += 2) shift(x, y, z);
    }
  }
  // Writes the whole table, including field changes still pending from an open command.
  write_table();
  return 1;
}

// Drops the table without writing, so pending changes are lost. A painter still installed then
// draws nothing, as loaded is false.
void attr_sqar_reset() { g_table = wl_sqar_table{}; }
