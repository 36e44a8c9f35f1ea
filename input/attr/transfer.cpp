// The member transfer (the values of a placed member back into the open parameter form) and
// the floor-division display of SLC / SLC2 over the view.
#include <algorithm>
#include <climits>

#include "common/recfile/records/elm.h"
#include "input/attr/attr_internal.h"
#include "input/forms/forms.h"
#include "input/place/place.h"
#include "input/shell/shell.h"
#include "platform/plat_text.h"

using namespace attr_detail;

namespace {

// Copies a placed member's values into the numbered slots of the open form, and separately draws
// floor-division polygons over the view. param_pickup fills the slots through this helper and
// redraws the form only if something was copied. For the polygons, slc_show gets the coordinate
// range of the shown plane from slc_band, then slc_draw reads the records one by one and paints
// those that slc_shown finds in that range.
void set(int k, int32_t v) { wv_value_set(k, v); }

// Shared by the upper and lower floor blocks. The stored list number counts from 1 and the form's
// from 0, so slist 3 goes in as 2.
void floor_block(const cant_floor_blk& b) {
  set(1, b.side);
  set(2, b.slist - 1);
  set(3, b.start);
  set(4, b.length);
  set(5, b.depth);
  set(6, b.value);
}

}  // namespace

// Only the low corner of the range is used. The result is 0 in each case; the prompt tells the
// user what happened.
int param_pickup(const cell_range* cells) {
  if (!cells || menu_st().pick.attr_kind == 0 || !g_model.idseg) return 0;
  const int16_t c[3] = {cells->lo[0], cells->lo[1], cells->lo[2]};
  const idseg_rec* id = cell_at(c[0], c[1], c[2]);
  if (!id) return 0;
  const uint32_t bit = static_cast<uint32_t>(menu_st().pick.set_flags);
  if (!(id->flags & bit)) {
    view_prompt(sj("部材がないです"));
    return 0;
  }
  view_prompt(sj("転送終了      "));
  const int kind = cell_kind(c[0], c[1]);
  // Form slot 0 chooses between the two blocks of a member; a value other than 1 means block 0.
  const int k = wv_value(0) == 1 ? 1 : 0;
  bool copied = false;
  if (kind == 1 && (bit & NODE_CANT_BEAM)) {
    const pseg_rec* n = node_rec(c[0], c[1], c[2]);
    // A glist of 0 marks an empty block, which leaves the form as it was.
    if (n && n->cant[k].glist != 0) {
      const cant_beam_blk& b = n->cant[k];
      set(1, b.glist - 1);
      set(2, b.angle * 10);
      set(3, b.length);
      set(4, b.root_x);
      set(5, b.root_y);
      set(6, b.dir);
      copied = true;
    }
  } else if (kind == 2 && (bit & EDGE_CANT_FLOOR)) {
    if (const wseg_rec* w = edge_rec(L(c[0], c[1], c[2]))) floor_block(w->cant[k]), copied = true;
  } else if (kind == 2 && (bit & EDGE_LOWER_CANT_FLOOR)) {
    if (const wseg2_rec* w = edge2_rec(L(c[0], c[1], c[2]))) floor_block(w->lower[k]), copied = true;
  } else if (kind == 4 && (bit & PANEL_SMALL_BEAMS)) {
    int16_t o[3];
    // The panel record is read at the origin found here, not at the picked cell.
    region_origin_find(c, o);
    if (const sseg_rec* s = panel_rec(L(o[0], o[1], o[2]))) {
      // Unsigned, so that the shift for slot 14 brings in no sign bits. Slots 1 to 3 take masked
      // bits unshifted: 0x0592 gives 0x10, 0x2 and 0x80, and slot 14 gets 5.
      const uint16_t layout = static_cast<uint16_t>(s->layout);
      set(0, s->beams);
      set(1, layout & 0x30);
      set(2, layout & 0x3);
      set(3, layout & 0xC0);
      for (int i = 0; i < SSEG_MAX_BEAMS; ++i) {
        // A beam without a list number keeps the slot's earlier value, while its pitch is still
        // copied. Slots 4 and 9 onward leave room for five beams before slot 14.
        if (s->beam_glist[i] != 0) set(4 + i, s->beam_glist[i] - 1);
        set(9 + i, s->pitch[i]);
      }
      set(14, layout >> 8);
      copied = true;
    }
  }
  if (copied) wv_form_draw();
  return 0;
}

// ---- Floor-division display ------------------------------------------------------------------
bool slc_band(int32_t* lo, int32_t* hi) {
  const rcnt_rec& rc = g_model.rcnt;
  const view_state_rec& v = g_app.view;
  // Starts inverted, so a still above b after the loops means that no node was found.
  int32_t a = INT32_MAX, b = INT32_MIN;
  auto take = [&](int x, int y, int z) {
    prj_point3 p{};
    if (!node_xyz(x, y, z, p)) return;
    const int32_t q = v.kind == 0 ? p.z : v.kind == 1 ? p.y : p.x;
    a = std::min(a, q);
    b = std::max(b, q);
  };
  for (int z = 0; z < rc.nz; ++z) {
    if (v.kind == 0 && z != v.level) continue;
    for (int y = 1; y < rc.ny2; y += 2) {
      if (v.kind == 1 && y != v.yline) continue;
      for (int x = 1; x < rc.nx2; x += 2)
        if (v.kind != 2 || x == v.xline) take(x, y, z);
    }
  }
  if (a > b) return false;
  *lo = a;
  *hi = b;
  return true;
}

// One point within 10 units of the band is enough. The sums are 64-bit so that limits near the
// int32_t range cannot overflow; a band of 3000 to 3000 accepts 2990 to 3010.
bool slc_shown(int n, const int32_t (*pts)[3], int32_t lo, int32_t hi) {
  const int axis = g_app.view.kind == 0 ? 2 : g_app.view.kind == 1 ? 1 : 0;
  for (int i = 0; i < n; ++i) {
    const int64_t q = pts[i][axis];
    if (q >= static_cast<int64_t>(lo) - 10 && q <= static_cast<int64_t>(hi) + 10) return true;
  }
  return false;
}

namespace {

// The overloads give slc_draw one name for a field that differs between the two record types.
int16_t rec_kind(const slc_rec& r) { return r.kind; }
int16_t rec_kind(const slc2_rec& r) { return static_cast<int16_t>(r.not_column); }

template <class T, int Max>
void slc_draw(int file, int32_t lo, int32_t hi) {
  const int32_t n = wfc_rcnt(file);
  for (int32_t r = 0; r < n; ++r) {
    T rec;
    if (wfc_get(file, r, rec) != WFC_GET_OK) continue;
    // Keeps a count from the file within p[Max].
    const int count = std::clamp<int>(rec.n, 0, Max);
    if (count < 1 || !slc_shown(count, rec.pt, lo, hi)) continue;
    gr_pt p[Max];
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
      int16_t s[2];
      ok = coords_ok(rec.pt[i][0], rec.pt[i][1], rec.pt[i][2]) && prj_point(rec.pt[i], s) == 0;
      p[i] = {s[0], s[1]};
    }
    // One point that fails to project drops the whole polygon.
    if (!ok) continue;
    gr_color(rec_kind(rec) != 0 ? 2 : 3);
    gr_polygon(count, p);
    // The outline follows the fill, which would otherwise cover it.
    gr_color(30);
    gr_polyline(count, p);
  }
}

}  // namespace

int slc_show(int lower) {
  if (!g_model.idseg) return 0;
  const int file = lower == 1 ? WF_SLC2 : WF_SLC;
  if (wfc_rcnt(file) <= 0) return 0;
  int32_t lo = 0, hi = 0;
  if (!slc_band(&lo, &hi)) return 0;
  const int16_t saved = win_current();
  win_select(0);
  // The record type must match the file chosen above.
  if (lower == 1) slc_draw<slc2_rec, SLC2_MAX_POINTS>(file, lo, hi);
  else slc_draw<slc_rec, SLC_MAX_POINTS>(file, lo, hi);
  win_select(saved);
  return 0;
}
