// Member placement by picking: the active command applied to the picked cells on every row
// selected in the level list.
#include <cstring>

#include "common/window/draw.h"
#include "common/window/win_slot.h"
#include "input/app/app.h"
#include "input/forms/forms.h"
#include "input/views/views.h"
#include "input/place/place.h"
#include "input/place/place_internal.h"

using namespace place_detail;

namespace {

int16_t g_subkind = 0;
int32_t g_form[32] = {};
bool g_form_set = false;  // values given by place_form_set instead of the open form

void after(int draw, const int16_t c[3], int offset) {
  if (menu_st().pick.after_fn && offset == 0) menu_st().pick.after_fn(draw, c);
}

void one_cell(int mode, const int16_t c[3], int offset, int range, const pick_points* pts) {
  if (menu_st().pick.cell_fn) menu_st().pick.cell_fn(mode, c, offset, range, pts);
  else cell_attr_set(mode, c, offset);
}

// The region erase of the top-plate (24) and sheathing (27) commands.
void region_erase(const int16_t c[3]) {
  const int kind = menu_st().edit_kind;
  const int32_t f0 = place_form_field(0);
  for (int x = c[0]; x >= 2; x -= 2)
    for (int y = c[1]; y >= 2; y -= 2) {
      idseg_rec* id = cell_at(x, y, c[2]);
      sseg_rec* s = panel_rec(x, y, c[2]);
      if (!id || !s || !(id->flags & static_cast<uint32_t>(menu_st().pick.set_flags))) continue;
      int fx = 0, fy = 0;
      if (kind == 24) {
        if (f0 & 2) fx = s->top2_x, fy = s->top2_y;
        if (f0 & 4) fx = s->top1_x, fy = s->top1_y;
        if (!(f0 & 6)) continue;
      } else {
        fx = s->sheath_x, fy = s->sheath_y;
      }
      if (fx < c[0] || fy < c[1]) continue;
      const int16_t o[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y), c[2]};
      after(0, o, 0);
      if (menu_st().pick.slot >= 0 && menu_st().pick.slot < 16) s->slot[menu_st().pick.slot] = 0;
      if (kind == 24) {
        if (f0 & 2) {
          s->top2_x = s->top2_y = 0;
          if (s->top1_x == 0) id->flags &= ~static_cast<uint32_t>(menu_st().pick.set_flags);
        }
        if (f0 & 4) {
          s->top1_x = s->top1_y = 0;
          if (s->top2_x == 0) id->flags &= ~static_cast<uint32_t>(menu_st().pick.set_flags);
        }
      } else {
        const int16_t far[2] = {static_cast<int16_t>(fx), static_cast<int16_t>(fy)};
        sheath_mark(0, o, far);
        id->flags &= ~static_cast<uint32_t>(menu_st().pick.set_flags);
        s->sheath_x = s->sheath_y = 0;
      }
      return;
    }
}

}  // namespace

int subkind_set(int n) {
  g_subkind = static_cast<int16_t>(n);
  return n;
}
int subkind_get() { return g_subkind; }

void place_form_set(const int32_t* values, int n) {
  std::memset(g_form, 0, sizeof g_form);
  g_form_set = values != nullptr;
  for (int i = 0; values && i < n && i < 32; ++i) g_form[i] = values[i];
}
int32_t place_form_field(int n) {
  if (!g_form_set) return wv_value(n);
  return n >= 0 && n < 32 ? g_form[n] : 0;
}

int cell_attr_set(int mode, const int16_t c[3], int offset) {
  idseg_rec* id = cell_at(c[0], c[1], c[2]);
  if (!id) return 0;
  const uint32_t set = static_cast<uint32_t>(menu_st().pick.set_flags);
  const uint32_t need = static_cast<uint32_t>(menu_st().pick.need_flags);
  const int slot = menu_st().pick.slot;
  const int32_t entry = mode ? g_app.entry : 0;
  switch (menu_st().pick.attr_kind) {
    case 1: {
      if (!node_rec(c[0], c[1], c[2])) return 0;
      pseg_rec& p = g_model.pseg[id->index];
      if (slot == 2) p.corner = static_cast<uint8_t>(entry & 0xFF);
      else if (slot >= 0 && 2 * slot + 2 <= 80) {
        const int16_t v = static_cast<int16_t>(entry);
        std::memcpy(reinterpret_cast<char*>(&p) + 2 * slot, &v, 2);
      }
      if (mode) id->flags |= set;
      else id->flags &= ~set;
      return 0;
    }
    case 2: {
      wseg_rec* w = edge_rec(c[0], c[1], c[2]);
      if (!w || grid_lattice::kind_at(c[0], c[1]) != CELL_EDGE || slot < 0 || slot >= 16) return 0;
      if (mode) {
        if (set == EDGE_WALL && c[2] == 0) return 0;
        if (need != 0 && !(id->flags & need)) return 0;
        after(0, c, offset);
        w->slot[slot] = entry;
        if (id->flags != EDGE_WALL) w->slot[WS_END_COLUMNS] = 3;
        id->flags |= set;
        after(1, c, offset);
      } else {
        after(0, c, offset);
        w->slot[slot] = 0;
        id->flags &= ~set;
      }
      return 0;
    }
    case 4: {
      sseg_rec* s = panel_rec(c[0], c[1], c[2]);
      if (!s || grid_lattice::kind_at(c[0], c[1]) != CELL_PANEL || slot < 0 || slot >= 16) return 0;
      if (mode) {
        if (need != 0 && !(id->flags & need)) return 0;
        after(0, c, offset);
        s->slot[slot] = entry;
        id->flags |= set;
        after(1, c, offset);
      } else if (menu_st().edit_kind == 24 || menu_st().edit_kind == 27) {
        region_erase(c);
      } else {
        after(0, c, offset);
        s->slot[slot] = 0;
        id->flags &= ~set;
      }
      return 0;
    }
    default: return 0;
  }
}

int elem_pick_apply(int mode, const pick_points* pts) {
  if (!pts || !g_model.idseg) return -1;
  const int16_t saved = win_current();
  win_select(0);
  cell_range r{};
  const int found = cell_pick(menu_st().pick.cursor_kind, pts, &r);
  if (found == 0) {
    win_select(saved);
    return -1;
  }
  const pick_view v = pick_view_current();
  const rcnt_rec& rc = g_model.rcnt;
  label_font_set();
  gr_clip(1, 0, 0, win_slots[0].width, win_slots[0].height);
  int16_t c[3] = {r.lo[0], r.lo[1], r.lo[2]};
  if (v.kind == 0) c[2] = 0;
  else if (v.kind == 1) c[1] = 1;
  else c[0] = 1;
  const int rows = level_list_rows();
  for (int i = 0; i < rows; ++i, v.kind == 0 ? ++c[2] : v.kind == 1 ? c[1] += 2 : c[0] += 2) {
    if (!level_list_selected(i)) continue;
    const int offset = v.kind == 0 ? v.level - c[2] : v.kind == 1 ? v.yline - c[1] : v.xline - c[0];
    if (found == 1) {
      const idseg_rec* id = cell_at(c[0], c[1], c[2]);
      if (!id) continue;
      if (id->flags & CELL_HIDDEN) break;
      one_cell(mode, c, offset, 0, pts);
      continue;
    }
    // A range on this row's floor or line.
    int lo0, hi0, lo1, hi1;  // outer (1) and inner (0) loops
    if (v.kind == 0) lo1 = r.lo[1], hi1 = r.hi[1], lo0 = r.lo[0], hi0 = r.hi[0];
    else if (v.kind == 1) lo1 = r.lo[2], hi1 = r.hi[2], lo0 = r.lo[0], hi0 = r.hi[0];
    else lo1 = r.lo[2], hi1 = r.hi[2], lo0 = r.lo[1], hi0 = r.hi[1];
    for (int b = lo1; b <= hi1; ++b)
      for (int a = lo0; a <= hi0; ++a) {
        int16_t q[3];
        if (v.kind == 0) q[0] = a, q[1] = b, q[2] = c[2];
        else if (v.kind == 1) q[0] = a, q[1] = c[1], q[2] = b;
        else q[0] = c[0], q[1] = a, q[2] = b;
        const idseg_rec* id = cell_at(q[0], q[1], q[2]);
        if (!id || (id->flags & CELL_HIDDEN)) continue;
        if (grid_lattice::kind_at(q[0], q[1]) != menu_st().pick.attr_kind) continue;
        if (q[0] >= rc.nx2 || q[1] >= rc.ny2) continue;
        one_cell(mode, q, offset, 1, pts);
      }
  }
  gr_clip(0, 0, 0, 0, 0);
  gr_font_size(8, 16);
  win_select(saved);
  return 0;
}

void place_reset() {
  g_subkind = 0;
  std::memset(g_form, 0, sizeof g_form);
  g_form_set = false;
  floor_findings().clear();
}
