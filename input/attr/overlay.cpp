// The default data overlay, the overlays and cell routines of the wall-end, outer-wall and
// CAD hardware commands, the cantilever-floor numbers, the top-plate and sheathing ranges.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "input/attr/attr_internal.h"
#include "input/edit/edit.h"
#include "input/place/place.h"
#include "input/shell/shell.h"
#include "platform/plat_text.h"

using namespace attr_detail;

namespace {

// Optional receiver of each text drawn through text_at; null means none.
attr_text_fn g_sink = nullptr;


int32_t item(int k) { return place_form_field(k); }

// Current drawing state around an overlay: view window, colours, clipping, font.
struct overlay_scope {
  // The constructor reads the old window and font before changing them, and the destructor puts
  // them back, so an early return from an overlay cannot leave them altered.
  int16_t saved;
  int16_t fw = 8, fh = 16;
  bool clip;
  overlay_scope(bool clipped, int fw_, int fh_) : saved(win_current()), clip(clipped) {
    gr_font_size_get(&fw, &fh);
    win_select(0);
    gr_font_size(fw_, fh_);
    gr_color(19);
    gr_bkcolor(0);
    if (clip) gr_clip(1, 0, 0, win_slots[0].width, win_slots[0].height);
  }
  ~overlay_scope() {
    if (clip) gr_clip(0, 0, 0, 0, 0);
    gr_font_size(fw, fh);
    win_select(saved);
  }
};

// Reads the record as an array of 32-bit slots, so slot 10 is bytes 40 to 43. An index outside the
// record gives 0, which the overlay treats as nothing to show.
int32_t wseg_slot(const wseg_rec& w, int s) {
  if (s < 0 || s >= static_cast<int>(sizeof(wseg_rec) / 4)) return 0;
  int32_t v;
  std::memcpy(&v, reinterpret_cast<const char*>(&w) + 4 * s, 4);
  return v;
}

// Fails when the node has no coordinates or does not project; out must not be used then.
bool node_point(lattice_pt n, int16_t out[2]) {
  prj_point3 p{};
  return node_xyz(n.x, n.y, n.z, p) && project(p, out);
}

}  // namespace

namespace attr_detail {

// Draws the text and passes the same position and string to the sink, so overlay text should go
// through here for the sink to see it.
void text_at(int x, int y, const char* text) {
  gr_text_bk(x, y, text);
  if (g_sink) g_sink(x, y, text);
}

// Assumes the 8 x 16 font: half the byte count, rounded down, times 8 to the left, and 8 up.
// "X<->X" has 5 bytes and starts 16 to the left of x.
void text_centred(int x, int y, const char* text) {
  const int len = static_cast<int>(std::strlen(text));
  text_at(x - (len / 2) * 8, y - 8, text);
}

// Screen position of the middle of an edge. With mid set the point is also lowered halfway to the
// level below, where a wall's label belongs: heights 2900 and 0 give 1450. That needs a level
// below, so level 0 fails.
bool edge_label_point(lattice_pt e, bool mid, int16_t out[2]) {
  lattice_pt a{}, b{};
  edge_nodes(e, a, b);
  prj_point3 pa{}, pb{};
  if (!node_xyz(a.x, a.y, a.z, pa) || !node_xyz(b.x, b.y, b.z, pb)) return false;
  prj_point3 m{pa.x + (pb.x - pa.x) / 2, pa.y + (pb.y - pa.y) / 2, pa.z};
  if (mid) {
    prj_point3 below{};
    if (e.z < 1 || !node_xyz(a.x, a.y, a.z - 1, below)) return false;
    m.z = below.z + (pa.z - below.z) / 2;
  }
  return project(m, out);
}

}  // namespace attr_detail

void attr_text_sink_set(attr_text_fn fn) { g_sink = fn; }

// The low 16 bits are the main number and the high 16 bits, when the value exceeds 0xFFFF, follow
// in brackets: 0x00030002 gives "2:[3]" and 5 gives "5". A negative value shows its low half
// alone.
std::string attr_edge_text(int32_t value) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%d", static_cast<int16_t>(value & 0xFFFF));
  std::string s = buf;
  if (value > 0xFFFF) {
    std::snprintf(buf, sizeof buf, ":[%d]", static_cast<int16_t>((value >> 16) & 0xFFFF));
    s += buf;
  }
  return s;
}

// Bit 0 is the left sign and bit 1 the right one, O meaning set, as wall_end_set packs them. Other
// values give an empty string, which the drawing skips.
const char* wall_end_text(int32_t value) {
  static const char* const kText[4] = {"X<->X", "O<->X", "X<->O", "O<->O"};
  return value >= 0 && value <= 3 ? kText[value] : "";
}

std::string node_hw_text(int type, const int16_t numbers[4]) {
  // How many numbers each type shows. The order is not rising: type 3 shows four and type 4 three.
  // Type 2 with numbers 5 and 0 reads "2:[5,-]".
  static const int kShown[5] = {0, 1, 2, 4, 3};
  if (type < 1 || type > 4) return "";
  std::string s = std::to_string(type) + ":[";
  for (int i = 0; i < kShown[type]; ++i) {
    if (i) s += ",";
    s += numbers[i] ? std::to_string(numbers[i]) : "-";
  }
  return s + "]";
}

// ---- Default overlay ---------------------------------------------------------------------------
int attr_overlay_draw(int cursor_kind, int slot) {
  // Turns the cursor kind into the cell kind to visit: 1 for nodes, 2 for edges (cursor kinds 2
  // and 4), 4 for panels (cursor kind 8). Any other cursor draws nothing.
  const int want = cursor_kind == 1 ? 1 : (cursor_kind == 2 || cursor_kind == 4) ? 2
                                                                                  : cursor_kind == 8 ? 4 : 0;
  if (!want || !g_model.idseg) return 0;
  overlay_scope scope(true, 8, 16);
  // When the current command has its own cell routine, node and edge values are left out here; the
  // panel branch does not look at this.
  const bool own = menu_st().pick.cell_fn != nullptr;
  const int16_t code = views_command();
  each_view_cell([&](lattice_pt c) {
    if (cell_kind(c.x, c.y) != want) return;
    const idseg_rec* id = cell_at(c);
    if (!id) return;
    int16_t p[2];
    if (want == 1) {
      if (own || (id->flags & NODE_MERGED)) return;
      const pseg_rec* n = node_rec(c.x, c.y, c.z);
      // For nodes the slot counts 16-bit fields, unlike the 32-bit slots of edges, so the bound is
      // half the record size.
      if (!n || slot < 0 || slot >= static_cast<int>(sizeof(pseg_rec) / 2)) return;
      int16_t v = 0;
      if (slot == 2) v = n->corner;
      else std::memcpy(&v, reinterpret_cast<const char*>(n) + 2 * slot, 2);
      if (v && node_point(c, p)) text_at(p[0], p[1] - 8, std::to_string(v).c_str());
    } else if (want == 2) {
      // Cursor kind 4 labels at mid-height between two levels, which level 0 does not have.
      if (own || hidden(id) || (cursor_kind == 4 && c.z == 0)) return;
      const wseg_rec* w = edge_rec(c);
      const int32_t v = w ? wseg_slot(*w, slot) : 0;
      if (v && edge_label_point(c, cursor_kind == 4, p))
        text_at(p[0], p[1] - 8, attr_edge_text(v).c_str());
    } else if (code == 82 || code == 83) {
      plate_range_draw(1, c);
    } else if (id->flags & 0x1B) {
      const int16_t origin[3] = {c.x, c.y, c.z};
      int32_t centre[3];
      region_label_draw(origin, centre);
    }
  });
  return 0;
}

// ---- Cantilever floor numbers ---------------------------------------------------------------
int cant_floor_overlay() {
  if (!g_model.idseg) return 0;
  overlay_scope scope(false, 8, 16);
  each_level_cell([](lattice_pt c) {
    const idseg_rec* id = cell_at(c);
    const wseg_rec* w = edge_rec(c);
    int16_t p[2];
    if (!id || !w || hidden(id) || !(id->flags & EDGE_CANT_FLOOR) || !edge_label_point(c, false, p))
      return;
    // An edge can carry two cantilever floors. Each one with a list number gets its own line, the
    // second 16 higher so the two do not overlap.
    for (int e = 0; e < 2; ++e) {
      if (!w->cant[e].slist) continue;
      char buf[32];
      std::snprintf(buf, sizeof buf, "Z%1d:%d", e + 1, w->cant[e].slist);
      text_at(p[0] - 12, p[1] - 16 * e, buf);
    }
  });
  return 0;
}

// ---- Wall-end columns (38) -------------------------------------------------------------------
int wall_end_set(int mode, const int16_t cell[3], int delta) {
  if (!cell) return 0;
  const lattice_pt c = L(cell[0], cell[1], cell[2]);
  const idseg_rec* id = cell_at(c);
  wseg_rec* w = edge_rec(c);
  if (!id || !w || hidden(id)) return 0;
  // Packs the two form switches into 0 to 3: item 0 on and item 1 off gives 1, shown as "O<->X".
  // Mode 0 clears both.
  w->slot[WS_END_COLUMNS] = mode ? 2 * (item(1) != 0) + (item(0) != 0) : 0;
  // Screen feedback is given only for delta 0; the data is stored either way. The other cell
  // routines below follow the same rule.
  if (delta == 0) wall_flash(1, c);
  return 0;
}

namespace {
// The wall overlays: levels 1 and up, edges not hidden, interruptible, font 8 x 16, clipped.
template <class F>
void each_wall_edge(F fn) {
  // The scope lives for the whole walk, so fn can draw at once without setting the window or font.
  overlay_scope scope(true, 8, 16);
  each_view_cell([&](lattice_pt c) {
    if (c.z < 1 || cell_kind(c.x, c.y) != 2) return;
    const idseg_rec* id = cell_at(c);
    wseg_rec* w = edge_rec(c);
    if (id && w && !hidden(id)) fn(c, *id, *w);
  });
}
}  // namespace

int wall_end_draw() {
  if (!g_model.idseg) return 0;
  each_wall_edge([](lattice_pt c, const idseg_rec& id, const wseg_rec& w) {
    int16_t p[2];
    // A value of 0 still has a text, "X<->X", so a wall without end columns is labelled too; the
    // wall flag is what keeps other edges blank.
    const char* t = wall_end_text(w.slot[WS_END_COLUMNS]);
    if ((id.flags & EDGE_WALL) && *t && edge_label_point(c, true, p)) text_centred(p[0], p[1], t);
  });
  return 0;
}

// ---- Outer walls (41) --------------------------------------------------------------------------
int outer_wall_set(int mode, const int16_t cell[3], int delta) {
  if (!cell) return 0;
  const lattice_pt c = L(cell[0], cell[1], cell[2]);
  const idseg_rec* id = cell_at(c);
  wseg_rec* w = edge_rec(c);
  if (!id || !w || hidden(id)) return 0;
  w->outer = mode && item(0) != 0 ? 1 : 0;
  // Must follow the store, because the mark is drawn from the outer field.
  if (delta == 0) outer_wall_mark_draw(cell);
  return 0;
}

int outer_wall_mark_draw(const int16_t cell[3]) {
  if (!cell) return -1;
  const lattice_pt c = L(cell[0], cell[1], cell[2]);
  const idseg_rec* id = cell_at(c);
  const wseg_rec* w = edge_rec(c);
  if (!id || !w || hidden(id)) return -1;
  overlay_scope scope(true, 8, 16);
  int16_t p[2];
  // The blank overwrites a circle left from before, since the text is drawn with its background;
  // simply skipping it would leave the old mark on screen.
  if (edge_label_point(c, true, p)) text_centred(p[0], p[1], w->outer == 1 ? sj("○") : sj("　"));
  return 0;
}

int outer_wall_draw() {
  if (!g_model.idseg) return 0;
  each_wall_edge([](lattice_pt c, const idseg_rec&, const wseg_rec& w) {
    int16_t p[2];
    if (w.outer == 1 && edge_label_point(c, true, p)) text_centred(p[0], p[1], sj("○"));
  });
  return 0;
}

// ---- CAD joist hardware (96) -------------------------------------------------------------------
int joist_hw_set(int mode, const int16_t cell[3], int delta) {
  if (!cell) return 0;
  const lattice_pt c = L(cell[0], cell[1], cell[2]);
  const idseg_rec* id = cell_at(c);
  wseg_rec* w = edge_rec(c);
  if (!id || !w || hidden(id)) return 0;
  // The first mark call runs while the old numbers are still in the record, the second after the
  // new ones are stored. Keep the change between them.
  if (delta == 0) hardware_mark_draw(0, c);
  // Form items come in pairs, the choice first and its switch second. The choice counts from 0 and
  // is stored plus 1, so 0 can mean none: item 0 = 4 with item 1 on stores 5.
  for (int i = 0; i < 2; ++i)
    w->joist_hw[i] = static_cast<int16_t>(mode && item(2 * i + 1) != 0 ? item(2 * i) + 1 : 0);
  if (delta == 0) hardware_mark_draw(1, c);
  return 0;
}

int joist_hw_draw() {
  if (!g_model.idseg) return 0;
  each_wall_edge([](lattice_pt c, const idseg_rec&, const wseg_rec& w) {
    int16_t p[2];
    if ((!w.joist_hw[0] && !w.joist_hw[1]) || !edge_label_point(c, true, p)) return;
    const bool along_x = edge_along_x(c);
    for (int i = 0; i < 2; ++i) {
      if (!w.joist_hw[i]) continue;
      const std::string t = std::to_string(w.joist_hw[i]);
      const int len = static_cast<int>(t.size());
      // Number 0 goes below an edge along x and left of one along y, number 1 on the opposite
      // side. The offsets keep 8 pixels clear of the edge: at y - 24 a 16-high text ends at y - 8.
      if (along_x) text_at(p[0] - (len / 2) * 8, i == 0 ? p[1] + 8 : p[1] - 24, t.c_str());
      else text_at(i == 0 ? p[0] - len * 8 - 8 : p[0] + 8, p[1] - 8, t.c_str());
    }
  });
  return 0;
}

// ---- CAD hardware at nodes (97) ------------------------------------------------------------------
int node_hw_set(int mode, const int16_t cell[3], int delta) {
  if (!cell) return 0;
  const lattice_pt c = L(cell[0], cell[1], cell[2]);
  const idseg_rec* id = cell_at(c);
  pseg_rec* n = node_rec(c.x, c.y, c.z);
  if (!id || !n || (id->flags & NODE_MERGED)) return 0;
  if (delta == 0) hardware_mark_draw(0, c);
  n->hardware_type = mode ? static_cast<uint8_t>(item(0) & 0xFF) : 0;
  // Here the switch comes before its choice, the reverse of the joist form, because item 0 holds
  // the type. Item 3 on with item 4 = 6 stores 7 in hardware[1]. All four numbers are stored
  // whatever the type shows.
  for (int i = 0; i < 4; ++i)
    n->hardware[i] = static_cast<int16_t>(mode && item(2 * i + 1) != 0 ? item(2 * i + 2) + 1 : 0);
  if (delta == 0) hardware_mark_draw(1, c);
  return 0;
}

int node_hw_draw() {
  if (!g_model.idseg) return 0;
  overlay_scope scope(false, 8, 16);
  each_level_cell([](lattice_pt c) {
    if (cell_kind(c.x, c.y) != 1) return;
    const idseg_rec* id = cell_at(c);
    const pseg_rec* n = node_rec(c.x, c.y, c.z);
    int16_t p[2];
    if (!id || !n || (id->flags & NODE_MERGED) || !n->hardware_type) return;
    const std::string t = node_hw_text(n->hardware_type, n->hardware);
    if (!t.empty() && node_point(c, p)) text_centred(p[0], p[1], t.c_str());
  });
  return 0;
}

// ---- Top-plate and subfloor-sheathing ranges (82, 83) ------------------------------------------
int plate_range_set(int code, const int16_t a[2], const int16_t b[2], int z, int32_t item0) {
  // Takes two opposite corner nodes in any order and stores the range on the panel at its low
  // corner. Corners sharing an x or y enclose no area and are refused with -1.
  if (a[0] == b[0] || a[1] == b[1]) return -1;
  const int16_t x0 = std::min(a[0], b[0]), x1 = std::max(a[0], b[0]);
  const int16_t y0 = std::min(a[1], b[1]), y1 = std::max(a[1], b[1]);
  // Panels lie one step inside the corner nodes: nodes (1,1) and (5,7) give the first panel (2,2)
  // and the far panel (4,6).
  const int16_t o[3] = {static_cast<int16_t>(x0 + 1), static_cast<int16_t>(y0 + 1),
                        static_cast<int16_t>(z)};
  idseg_rec* id = cell_at(o[0], o[1], o[2]);
  sseg_rec* s = panel_rec(L(o[0], o[1], o[2]));
  const int16_t far[2] = {static_cast<int16_t>(x1 - 1), static_cast<int16_t>(y1 - 1)};
  // Both end panels must exist before anything is written, so a refused range leaves no half-set
  // record.
  if (!id || !s || !panel_rec(L(far[0], far[1], z))) return -1;
  if (code == 82) {
    id->flags |= PANEL_TOP_PLATE;
    // Bit 0 of the form item fills the top2 pair and bit 1 the top1 pair; 3 sets both to the same
    // far panel, and a pair not chosen keeps its earlier range.
    if (item0 & 1) s->top2_x = far[0], s->top2_y = far[1];
    if (item0 & 2) s->top1_x = far[0], s->top1_y = far[1];
  } else {
    id->flags |= PANEL_SHEATHING;
    s->sheath_x = far[0];
    s->sheath_y = far[1];
    sheath_mark(1, o, far);
  }
  plate_range_draw(1, L(o[0], o[1], o[2]));
  return 0;
}

namespace {

// Accepts the corners in any order. The 1 added makes both end pixels count: x from 10 to 14 is 5
// wide.
void xor_rect(int x0, int y0, int x1, int y1) {
  gr_rect(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1);
}
void xor_dot(const int16_t p[2]) { gr_fill_rect(p[0] - 8, p[1] - 8, 16, 16); }

// Besides the pick, the node must project to the screen. On failure node may already be written,
// so callers should pass scratch arrays.
bool node_at(int x, int y, int16_t node[3], int16_t screen[2]) {
  const pick_points pts{static_cast<int16_t>(x), static_cast<int16_t>(y),
                        static_cast<int16_t>(x), static_cast<int16_t>(y)};
  cell_range r{};
  if (cell_pick(1, &pts, &r) != 1) return false;
  std::memcpy(node, r.lo, sizeof r.lo);
  return node_point(L(node[0], node[1], node[2]), screen);
}

// The corner marks of a range in XOR: first corner's dot, then the three dots and the frame.
void corner_marks(const int16_t a[2], const int16_t b[2], bool two) {
  // Calling this again with the same arguments removes the marks. Each change of a corner must
  // therefore be wrapped in a call with the old state and one with the new.
  xor_dot(a);
  if (!two) return;
  const int16_t c1[2] = {b[0], a[1]}, c2[2] = {a[0], b[1]};
  xor_dot(b);
  xor_dot(c1);
  xor_dot(c2);
  xor_rect(a[0], a[1], b[0], b[1]);
}

}  // namespace

int plate_range_pick(int button, int x, int y) {
  const int code = views_command();
  const int16_t saved = win_current();
  win_select(0);
  gr_xor(1);
  gr_color(1);
  win_event_rec ev{};
  // Button 0 drags a frame and applies the element pick to the box between press and release; the
  // other button picks the two corner nodes of a new range.
  if (button == 0) {
    int ex = x, ey = y;
    xor_rect(x, y, ex, ey);
    for (;;) {
      const intptr_t e = win_wait_event(&ev);
      if (e == WIN_EV_MOVE) {
        xor_rect(x, y, ex, ey);
        ex = ev.x, ey = ev.y;
        xor_rect(x, y, ex, ey);
      } else if (e == WIN_EV_RUP) {
        break;
      }
    }
    // The frame has to be taken off while XOR is still on; afterwards the same call would draw it
    // for good.
    xor_rect(x, y, ex, ey);
    gr_xor(0);
    const pick_points pts{static_cast<int16_t>(x), static_cast<int16_t>(y), ev.x, ev.y};
    elem_pick_apply(0, &pts);
    if (g_app.hooks.view_redraw) g_app.hooks.view_redraw();
    if (menu_st().edit_kind) kind_mark(menu_st().edit_kind);
    win_select(saved);
    return 0;
  }
  int16_t first[3] = {}, second[3] = {}, sa[2] = {}, sb[2] = {};
  bool have = false, two = false;
  auto track = [&](int px, int py) {
    int16_t n[3], s[2];
    // With no node under the pointer the last corner found stays in force.
    if (!node_at(px, py, n, s)) return;
    // The first node found becomes both corners, with a single dot. If the press missed, this is
    // the first node the pointer crosses.
    if (!have) {
      std::memcpy(first, n, sizeof first);
      std::memcpy(second, n, sizeof second);
      sa[0] = sb[0] = s[0], sa[1] = sb[1] = s[1];
      have = true;
      corner_marks(sa, sb, false);
      return;
    }
    // Erases with the old corner and the old value of two; changing either beforehand would leave
    // stray marks.
    corner_marks(sa, sb, two);
    std::memcpy(second, n, sizeof second);
    sb[0] = s[0], sb[1] = s[1];
    two = true;
    corner_marks(sa, sb, two);
  };
  track(x, y);
  for (;;) {
    const intptr_t e = win_wait_event(&ev);
    if (e == WIN_EV_MOVE && ev.slot == 0) track(ev.x, ev.y);
    else if (e == WIN_EV_LUP) break;
  }
  // The button comes up where the pointer is: a release without a move before it still
  // names the second corner.
  if (ev.slot == 0) track(ev.x, ev.y);
  if (have) corner_marks(sa, sb, two);
  gr_xor(0);
  win_select(saved);
  // A release outside window 0, or a drag that met no node, stores nothing. If the second corner
  // never left the first, plate_range_set refuses the range.
  if (ev.slot != 0 || !have) return 0;
  // Merged corners stand for their merge partners.
  grid_pick pa{first[0], first[1], first[2]}, pb{second[0], second[1], second[2]};
  same_line_check(g_model, pa, pb);
  const int16_t a[2] = {static_cast<int16_t>(pa.x), static_cast<int16_t>(pa.y)},
                b[2] = {static_cast<int16_t>(pb.x), static_cast<int16_t>(pb.y)};
  // The range goes on the level of the first corner, and the kind mark is renewed only when it was
  // stored.
  if (plate_range_set(code, a, b, first[2], place_form_field(0)) == 0 && menu_st().edit_kind)
    kind_mark(menu_st().edit_kind);
  return 0;
}
