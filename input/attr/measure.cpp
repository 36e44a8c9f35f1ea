// Face alignment of the walls or beams of a grid line, and the distance and area measures.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/numerics/poly.h"
#include "common/recfile/recfile.h"
#include "input/attr/attr_internal.h"
#include "input/place/place.h"
#include "input/shell/shell.h"
#include "platform/plat_text.h"

using namespace attr_detail;

namespace {

// The flags and slot that belong to one subkind, so the alignment code can run unchanged for both.
// The member flag tells that the edge carries the wall or beam, the face flag that an offset is
// stored for it, and slot where in the W_SEG record that offset is kept.
struct face_kind {
  uint32_t member, face;
  int slot;
};
// Indexed by subkind: 0 for walls, 1 for beams.
constexpr face_kind kFace[2] = {{EDGE_WALL, EDGE_WALL_OFFSET, WS_WALL_OFFSET},
                                {EDGE_BEAM, EDGE_BEAM_OFFSET, WS_BEAM_OFFSET}};

// Picks with both corners of the pick box on the same point. It succeeds only when cell_pick
// returns exactly 1; otherwise out stays unwritten, so callers must not read it.
bool pick_one(int kind, int x, int y, int16_t out[3]) {
  const pick_points pts{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x),
                        static_cast<int16_t>(y)};
  cell_range r{};
  if (cell_pick(kind, &pts, &r) != 1) return false;
  std::memcpy(out, r.lo, sizeof r.lo);
  return true;
}

void redraw_and_mark() {
  if (g_app.hooks.view_redraw) g_app.hooks.view_redraw();
  if (menu_st().edit_kind) kind_mark(menu_st().edit_kind);
}

// The name of a grid line (at most 5 bytes) from its axis record.
std::string line_name(const int16_t edge[3]) {
  // An edge along y lies on a line of constant x, so its x index finds the axis record; an edge
  // along x uses its y index.
  const bool along_y = !edge_along_x(edge[0], edge[1]);
  const aseg_rec* a = along_y ? axis_rec(edge[0], 0, 0) : axis_rec(0, edge[1], 0);
  if (!a) return "";
  // The name may fill its field without a terminator, so the length is bounded by the field size.
  return std::string(a->name, strnlen(a->name, sizeof a->name));
}

// Subkind 0 asks for the wall's half width, anything else for the beam's. The beam's depth and
// kind are fetched only because the call returns them together.
int32_t half_width(int subkind, lattice_pt e) {
  if (subkind == 0) return wall_half_width(e, nullptr);
  int16_t half = 0, depth = 0, kind = 0;
  beam_size_get(e, &half, &depth, &kind);
  return half;
}

}  // namespace

// ---- Face alignment ---------------------------------------------------------------------------
int face_align_apply(int mode, int subkind, const int16_t edge[3], int distance, int sign) {
  // Works on the whole grid line through the edge, on each selected level; the level in edge[2] is
  // not used. Mode 0 clears the alignment, any other mode stores it.
  if (!edge || subkind < 0 || subkind > 1 || !g_model.idseg) return 0;
  const face_kind& k = kFace[subkind];
  const rcnt_rec& rc = g_model.rcnt;
  const bool along_y = !edge_along_x(edge[0], edge[1]);
  // The line is walked along its own direction, leaving out the outermost indices: with ny2 = 10 a
  // line along y visits y = 1 to 8.
  const int n = along_y ? rc.ny2 - 2 : rc.nx2 - 2;
  for (int z = 0; z < rc.nz; ++z) {
    if (!level_list_selected(z)) continue;
    for (int i = 1; i <= n; ++i) {
      const lattice_pt c = along_y ? L(edge[0], i, z) : L(i, edge[1], z);
      if (cell_kind(c.x, c.y) != 2) continue;
      idseg_rec* id = cell_at(c);
      wseg_rec* w = edge_rec(c);
      if (!id || !w || hidden(id)) continue;
      // Clearing does not ask for the member flag, so an offset is also removed from an edge that
      // no longer has its wall or beam.
      if (mode == 0) {
        id->flags &= ~k.face;
        w->slot[k.slot] = 0;
      } else if (id->flags & k.member) {
        const int32_t half = half_width(subkind, c);
        id->flags |= k.face;
        // Half the member's width is taken off the distance, on whichever side of the line it
        // lies. With a half width of 60, a distance of 500 stores 440, and -500 with sign set
        // stores -440.
        w->slot[k.slot] = sign ? distance + half : distance - half;
      }
    }
  }
  if (menu_st().edit_kind) kind_mark(menu_st().edit_kind);
  return 0;
}

// Button 0 erases the line's alignment after a yes; any other button asks for a distance and
// stores it. Both act on the current subkind, and the caller's window is selected again at the
// end.
int face_align_press(int button, int x, int y) {
  int16_t e[3];
  const int16_t saved = win_current();
  win_select(0);
  if (pick_one(2, x, y, e)) {
    if (button == 0) {
      if (mbox_yesno(sj("この通りの面合わせデータを消しますか？")) == 1)
        face_align_apply(0, subkind_get(), e, 0, 0);
    } else {
      char prompt[96];
      std::snprintf(prompt, sizeof prompt, "%-.5s%s", line_name(e).c_str(), sj("通り線から何ミリ？(mm)"));
      gr_color(19);
      gr_bkcolor(0);
      cell_text_bk(5, 28, prompt);
      char text[16] = "0";
      win_event_rec ev{};
      // Any way out of the field other than Enter leaves the data as it was.
      if (field_input(16, 29, text, 7, 1, 0, &ev, 'c') == WIN_KEY_ENTER) {
        const char* p = text;
        while (*p == ' ') ++p;
        // The sign is read from the text because atoi turns "-0" into 0. With a distance of 0 it
        // still decides the side: a half width of 60 gives 60 for "-0" and -60 for "0".
        const int sign = *p == '-' ? 1 : 0;
        face_align_apply(1, subkind_get(), e, std::atoi(text), sign);
      }
    }
  }
  win_select(saved);
  redraw_and_mark();
  return 0;
}

// Writes the stored offsets beside the edges of the level in view. The numbers are the slot
// values, with the half width already worked in, and so differ from the distance typed.
int face_align_overlay() {
  if (!g_model.idseg) return 0;
  const face_kind& k = kFace[subkind_get() == 1 ? 1 : 0];
  const int16_t saved = win_current();
  win_select(0);
  gr_color(0);
  gr_bkcolor(1);
  text_at(32, 16, sj("面合わせデータ(mm)"));
  const rcnt_rec& rc = g_model.rcnt;
  const int z = g_app.view.level;
  for (int y = 1; y < rc.ny2 - 1; ++y)
    for (int x = 1; x < rc.nx2 - 1; ++x) {
      if (cell_kind(x, y) != 2) continue;
      const lattice_pt c = L(x, y, z);
      const idseg_rec* id = cell_at(c);
      const wseg_rec* w = edge_rec(c);
      int16_t p[2];
      if (!id || !w || hidden(id) || !(id->flags & k.face) || !edge_label_point(c, false, p))
        continue;
      text_at(p[0], p[1], std::to_string(w->slot[k.slot]).c_str());
    }
  win_select(saved);
  return 0;
}

// ---- Distance --------------------------------------------------------------------------------
std::string distance_text(const int32_t a[3], const int32_t b[3]) {
  // The coordinates become doubles before the subtraction, so a large difference cannot overflow.
  const double dx = static_cast<double>(b[0]) - a[0], dy = static_cast<double>(b[1]) - a[1],
               dz = static_cast<double>(b[2]) - a[2];
  const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
  // The distance is spatial, but the angle is taken in the plane of the view: x-y for kind 0, x-z
  // for kind 1, else y-z. In kind 0, dx = 3000 and dy = 4000 give 5000.0 mm and 53.13 degrees.
  const int kind = g_app.view.kind;
  const double angle = (kind == 0 ? std::atan2(dy, dx) : kind == 1 ? std::atan2(dz, dx)
                                                                   : std::atan2(dz, dy)) *
                       (180.0 / KOBU_PI);
  char buf[128];
  std::snprintf(buf, sizeof buf, sj("２点間の距離は%.1fmmです\n角度は%.2f度"), d, angle);
  return buf;
}

int distance_measure(int button, int x, int y) {
  const int16_t saved = win_current();
  win_select(0);
  // Button 1 measures between two nodes, other buttons between the bare pointer positions.
  const bool node_mode = button == 1;
  int16_t start[2] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
  int16_t n0[3] = {}, n1[3] = {};
  if (node_mode) {
    prj_point3 p{};
    if (!pick_one(1, x, y, n0) || !node_xyz(n0[0], n0[1], n0[2], p) || !project(p, start)) {
      win_select(saved);
      return 0;
    }
  }
  gr_xor(1);
  gr_color(1);
  int16_t end[2] = {start[0], start[1]};
  // In XOR mode a second identical line removes the first. This zero-length line gives the first
  // move something to take off, and each later move erases the old end before drawing the new one.
  gr_line(start[0], start[1], end[0], end[1]);
  win_event_rec ev{};
  for (;;) {
    const intptr_t e = win_wait_event(&ev);
    if (e == WIN_EV_MOVE && ev.slot == 0) {
      gr_line(start[0], start[1], end[0], end[1]);
      end[0] = ev.x, end[1] = ev.y;
      gr_line(start[0], start[1], end[0], end[1]);
    } else if (e == WIN_EV_LUP || e == WIN_EV_RUP) {
      break;
    }
  }
  gr_line(start[0], start[1], end[0], end[1]);  // the rubber line off
  gr_xor(0);
  // Letting go outside window 0 cancels the measurement.
  if (ev.slot != 0) {
    win_select(saved);
    return 0;
  }
  int32_t a[3] = {}, b[3] = {};
  if (node_mode) {
    prj_point3 pa{}, pb{};
    int16_t s[2];
    if (!pick_one(1, ev.x, ev.y, n1) || !node_xyz(n0[0], n0[1], n0[2], pa) ||
        !node_xyz(n1[0], n1[1], n1[2], pb) || !project(pb, s)) {
      win_select(saved);
      return 0;
    }
    gr_color(1);
    gr_line(start[0], start[1], s[0], s[1]);
    a[0] = pa.x, a[1] = pa.y, a[2] = pa.z;
    b[0] = pb.x, b[1] = pb.y, b[2] = pb.z;
  } else {
    const int16_t release[2] = {ev.x, ev.y};
    prj_unpoint(start, a);
    prj_unpoint(release, b);
  }
  // Identical end points, as after a click without a drag, give no message.
  if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) {
    mbox_warn(distance_text(a, b).c_str());
    if (g_app.hooks.view_redraw) g_app.hooks.view_redraw();
  }
  win_select(saved);
  return 0;
}

// ---- Area ------------------------------------------------------------------------------------
std::string area_text(int n, const double* xs, const double* ys) {
  char buf[64];
  std::snprintf(buf, sizeof buf, sj("面積は%.3fm2です"), poly_area_xs_ys(n, xs, ys));
  return buf;
}

int area_measure() {
  // The twelfth point closes the polygon at once and resets count, which keeps the index inside
  // the arrays.
  constexpr int kMax = 12;
  double xs[kMax], ys[kMax];
  gr_pt marks[kMax];
  int count = 0;
  const int16_t saved = win_current();
  auto close_polygon = [&]() {
    win_select(0);
    gr_color(10);
    gr_polygon(count, marks);
    mbox_warn(area_text(count, xs, ys).c_str());
    count = 0;
  };
  win_event_rec ev{};
  for (;;) {
    const intptr_t e = win_wait_event(&ev);
    // This loop takes the events itself, so it must also serve repaints, for whichever window
    // asks.
    if (e == WIN_EV_PAINT) {
      win_repaint(ev.slot);
      continue;
    }
    const bool view = ev.slot == 0;
    if (e == WIN_EV_KEY && view && ev.key == ' ') {
      win_repaint(0);
    } else if (e == WIN_EV_LDOWN && view) {
      int16_t n[3];
      prj_point3 p{};
      int16_t s[2];
      win_select(0);
      if (pick_one(1, ev.x, ev.y, n) && node_xyz(n[0], n[1], n[2], p) && project(p, s)) {
        // Millimetres become metres so the area comes out in square metres: a 4000 by 3000
        // rectangle gives 12.000. Height is ignored, so the area is that of the plan.
        xs[count] = p.x / 1000.0;
        ys[count] = p.y / 1000.0;
        marks[count] = {s[0], s[1]};
        gr_color(19);
        gr_fill_ellipse(s[0] - 6, s[1] - 6, 12, 12);
        if (++count == kMax) close_polygon();
      }
    } else if (e == WIN_EV_DBLCLK && view) {
      // With fewer than three points the double click is ignored and the points are kept.
      if (count > 2) close_polygon();
    } else if (e == WIN_EV_RDOWN && view) {
      if (count > 0) {
        // The last point is dropped and its dot painted over in colour 0. Its mark is still
        // readable at index count after the decrement.
        --count;
        win_select(0);
        gr_color(0);
        gr_fill_ellipse(marks[count].x - 6, marks[count].y - 6, 12, 12);
      }
    } else if (e == WIN_EV_LDOWN) {
      // A left press in another window ends the command and is handed on for replay, so that press
      // is not lost. A double click or right press there just ends it.
      g_app.loop_event = ev;
      g_app.replay = true;
      break;
    } else if (e == WIN_EV_DBLCLK || e == WIN_EV_RDOWN) {
      break;
    }
  }
  win_select(saved);
  return 0;
}
