// Opening division (WJ_KSET) and the read-back of the inclusive openings (incl_open_apply).
//
// An opening item is a rectangle in the plane of the wall edge that carries it (u along the
// wall from its start node, v up from the lower floor). It is walked over the panels along
// the wall line toward its end and over the storeys upward; each panel it overlaps gets the
// common rectangle as an opening entry of its element.
#include "modelgen/openings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/numerics/geom.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/walldiv.h"
#include "modelgen/wd_cells.h"
#include "modelgen/wd_geom.h"
#include "platform/plat_text.h"

namespace {

constexpr int kCacheSlots = 16;
constexpr int kMaxItems = 5;

// Cache of opening list records: the edges of a building share few lists.
struct klist_slot {
  int32_t entry = 0;  // 0 free
  klist2x4_rec rec{};
  int16_t use = 0;
};
klist_slot g_klist[kCacheSlots];

// The item being divided and what every entry made from it carries.
struct kset_item {
  int32_t u0, v0, u1, v1;  // rectangle in the walk's coordinates
  int16_t group;           // group code, 0 none
  int group_index;         // position in the edge's group table, -1 none
  int16_t rec_value;       // list record value at 12
  float item_value;        // item value at 20
  int16_t entry;           // list entry number
  int8_t item;             // item number 1-5
};

// Groups of the edge being divided.
struct kset_edge {
  int16_t code[HFTBL_PANELS];
  int groups = 0;
  hftbl_rec rec[HFTBL_PANELS];
};

bool klist_cache_get(int32_t entry, klist2x4_rec& out) {
  for (klist_slot& s : g_klist)
    if (s.entry == entry) {
      out = s.rec;
      if (s.use < INT16_MAX) ++s.use;
      return true;
    }
  if (wfc_get_entry(WF_KLIST2X4, entry, out) != WFC_GET_OK) return false;
  klist_slot* slot = nullptr;
  for (klist_slot& s : g_klist)
    if (s.entry == 0) {
      slot = &s;
      break;
    }
  if (!slot) {
    slot = &g_klist[0];
    for (klist_slot& s : g_klist)
      if (s.use < slot->use) slot = &s;
    slot->use = 0;
  }
  slot->entry = entry;
  slot->rec = out;
  return true;
}

// Size check of entry e: a piece without width or height is not kept.
bool kset_size_check(const elm_opn& o) {
  bool ok = true;
  if (o.ep[0].u == o.ep[1].u) {
    comp_logf("ep[0].x(%d)..ep[1].x(%d)\n", o.ep[0].u, o.ep[1].u);
    ok = false;
  }
  if (o.ep[0].v == o.ep[3].v) {
    comp_logf("ep[0].y(%d)..ep[3].y(%d)\n", o.ep[0].v, o.ep[3].v);
    ok = false;
  }
  return ok;
}

int16_t clamp16(int64_t v) {
  return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

// Enter the piece (u0, v0)-(u1, v1), relative to the panel, as the next opening entry of the
// element of (x, y, z). clip_case 1 opening inside, 2 panel inside, 3 partial. true when kept.
bool kset_piece(int x, int y, int z, int clip_case, int64_t u0, int64_t v0, int64_t u1,
                int64_t v1, const kset_item& it, kset_edge& edge) {
  elm_rec* e = ELMI(x, y, z);
  if (!e) return false;
  const int n = e->FLG;
  if (n >= ELM_OPENINGS) {
    err_regist(1001, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
    comp_logf("OVER K_MAX(%d)\n", clip_case);
    return false;
  }
  elm_opn& o = e->opn[n];
  o.ep[0] = {clamp16(u0), clamp16(v0)};
  o.ep[1] = {clamp16(u1), clamp16(v0)};
  o.ep[2] = {clamp16(u1), clamp16(v1)};
  o.ep[3] = {clamp16(u0), clamp16(v1)};
  if (!kset_size_check(o)) {
    comp_logf("SMALL! (%d)\n", clip_case);
    return false;
  }
  o.group = it.group;
  o.weight = it.rec_value;
  o.item_value = it.item_value;
  o.klist = it.entry;
  o.klist_item = it.item;
  e->FLG = static_cast<uint8_t>(n + 1);
  if (it.group_index >= 0) {
    hftbl_rec& g = edge.rec[it.group_index];
    if (g.n >= HFTBL_PANELS) {
      // The piece stays an opening but belongs to no table record.
      err_regist(1003, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
      comp_log(sj("包括開口数オーバー\n"));
      o.hftbl = -1;
      o.hftbl_index = -1;
    } else {
      o.hftbl = plan().hftbl_next + it.group_index;
      o.hftbl_index = static_cast<int8_t>(g.n);
      comp_logf("eee%d....(%ld)_(%d)[%d,%d,%d]\n", clip_case, static_cast<long>(o.hftbl), g.n, x,
                y, z);
      g.entry[g.n] = static_cast<int8_t>(n);
      g.cell[g.n][0] = static_cast<int16_t>(x);
      g.cell[g.n][1] = static_cast<int16_t>(y);
      g.cell[g.n][2] = static_cast<int16_t>(z);
      ++g.n;
    }
  }
  return true;
}

// Clip the item against the panel (pu, pv) of size L x H. true when the opening lies wholly
// inside this panel and was entered (the walk ends).
bool kset_clip(int x, int y, int z, int64_t pu, int64_t pv, int64_t L, int64_t H,
               const kset_item& it, kset_edge& edge) {
  const int64_t pu1 = pu + L, pv1 = pv + H;
  if (it.u0 >= pu && it.u1 <= pu1 && it.v0 >= pv && it.v1 <= pv1)
    return kset_piece(x, y, z, 1, it.u0 - pu, it.v0 - pv, it.u1 - pu, it.v1 - pv, it, edge);
  if (pu >= it.u0 && pu1 <= it.u1 && pv >= it.v0 && pv1 <= it.v1) {
    kset_piece(x, y, z, 2, 0, 0, L, H, it, edge);
    return false;
  }
  // The common rectangle; sides that only touch give a piece without width or height.
  const int64_t u0 = std::max<int64_t>(it.u0, pu), u1 = std::min<int64_t>(it.u1, pu1);
  const int64_t v0 = std::max<int64_t>(it.v0, pv), v1 = std::min<int64_t>(it.v1, pv1);
  if (u0 > u1 || v0 > v1) return false;
  kset_piece(x, y, z, 3, u0 - pu, v0 - pv, u1 - pu, v1 - pv, it, edge);
  return false;
}

// Walk the panels from the item's own edge toward the end of the line and up the storeys.
void kset_walk(int x0, int y0, int z0, const kset_item& it, kset_edge& edge) {
  const grid_lattice g = g_model.grid();
  const bool xdir = wd_runs_x(x0, y0);
  int64_t passed_len[MAX_LEVELS] = {};  // by storey offset from z0
  const int last = xdir ? g.nx2 - 3 : g.ny2 - 3;
  for (int a = xdir ? x0 : y0; a <= last; a += 2) {
    int64_t passed_h = 0;
    for (int z = z0; z < g.nz && z - z0 < MAX_LEVELS; ++z) {
      const int x = xdir ? a : x0, y = xdir ? y0 : a;
      const idseg_rec* c = plan_cell(x, y, z);
      if (!c || c->kind != CELL_EDGE || (c->flags & CELL_HIDDEN)) continue;
      int32_t L = 0, H = 0;
      kset_panel_size(x, y, z, L, H);
      const int i = z - z0;
      if ((c->flags & EDGE_WALL) && kset_clip(x, y, z, passed_len[i], passed_h, L, H, it, edge))
        return;
      passed_h += H;
      passed_len[i] += L;
    }
  }
}

void kset_wall(int x, int y, int z) {
  const int32_t entry = wd_slot(x, y, z, WS_OPENING);
  klist2x4_rec rec;
  if (!klist_cache_get(entry, rec)) {
    comp_logf("KLIST2X4 entry (%d) not in the list (%d,%d,%d)\n", entry, x, y, z);
    return;
  }
  int count = rec.count < 0 ? 0 : rec.count;
  if (count > kMaxItems) {
    err_regist(1001, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
    comp_logf("KLIST2X4 entry (%d): %d openings, the first %d used\n", entry, count, kMaxItems);
    count = kMaxItems;
  }
  static kset_edge edge;
  edge.groups = 0;
  std::memset(edge.rec, 0, sizeof edge.rec);
  bool grouped = false;
  for (int k = 0; k < count; ++k) {
    const klist_opening& o = rec.opening[k];
    if (o.width + o.height == 0) continue;
    kset_item it{};
    it.group_index = -1;
    if (o.group != 0) {
      for (int i = 0; i < edge.groups; ++i)
        if (edge.code[i] == o.group) it.group_index = i;
      if (it.group_index < 0) {
        if (edge.groups >= HFTBL_PANELS) {
          err_regist(1003, static_cast<int16_t>(x), static_cast<int16_t>(y),
                     static_cast<int16_t>(z));
          comp_log(sj("包括開口数オーバー\n"));
          continue;
        }
        edge.code[edge.groups] = o.group;
        it.group_index = edge.groups++;
      }
      grouped = true;
    }
    it.u0 = o.x;
    it.v0 = o.sill;
    it.u1 = o.x + o.width;
    it.v1 = o.sill + o.height;
    if (it.u1 < it.u0) std::swap(it.u0, it.u1);
    if (it.v1 < it.v0) std::swap(it.v0, it.v1);
    it.group = o.group;
    it.rec_value = rec.weight;
    it.item_value = std::isfinite(o.sum_n) ? o.sum_n : 0.0f;
    it.entry = static_cast<int16_t>(entry);
    it.item = static_cast<int8_t>(k + 1);
    kset_walk(x, y, z, it, edge);
  }
  if (!grouped) return;
  comp_logf("eeeee REC(%ld)\n", static_cast<long>(plan().hftbl_next));
  for (int i = 0; i < edge.groups; ++i) {
    const hftbl_rec& r = edge.rec[i];
    comp_logf("eeeee n(%d)\n", r.n);
    for (int k = 0; k < r.n; ++k)
      comp_logf("eeeee (%d,%d,%d)_(%d)\n", r.cell[k][0], r.cell[k][1], r.cell[k][2], r.entry[k]);
  }
  if (wfc_writ(WF_HFTBL, plan().hftbl_next, edge.groups, edge.rec) < 0)
    comp_log("HFTBL write error\n");
  plan().hftbl_next += edge.groups;
}

}  // namespace

bool kset_panel_size(int x, int y, int z, int32_t& length, int32_t& height) {
  length = height = 0;
  const bool xdir = wd_runs_x(x, y);
  const int sx = xdir ? x - 1 : x, sy = xdir ? y : y - 1;
  const int ex = xdir ? x + 1 : x, ey = xdir ? y : y + 1;
  const int zl = z > 0 ? z - 1 : z;
  const pseg_rec* a = wd_node(sx, sy, zl);
  const pseg_rec* b = wd_node(ex, ey, zl);
  const pseg_rec* t = wd_node(sx, sy, z);
  if (!a || !b || !t) return false;
  length = round_int(std::hypot(double(b->x) - a->x, double(b->y) - a->y));
  const double dx = double(t->x) - a->x, dy = double(t->y) - a->y, dz = double(t->z) - a->z;
  height = round_int(std::sqrt(dx * dx + dy * dy + dz * dz));
  return true;
}

int WJ_KSET() {
  comp_log("!!!WJ_KSET\n");
  wfc_clear(WF_HFTBL);
  for (klist_slot& s : g_klist) s = klist_slot{};
  plan().hftbl_next = 0;
  const grid_lattice g = g_model.grid();
  for (int z = 1; z < g.nz; ++z)
    for (int y = 1; y <= g.ny2 - 2; ++y)
      for (int x = 1; x <= g.nx2 - 2; ++x) {
        const idseg_rec* c = plan_cell(x, y, z);
        if (!c || c->kind != CELL_EDGE || (c->flags & CELL_HIDDEN)) continue;
        if ((c->flags & (EDGE_WALL | EDGE_OPENING)) == (EDGE_WALL | EDGE_OPENING))
          kset_wall(x, y, z);
      }
  comp_log("WJKSET END\n");
  return 0;
}

// ---- Read-back -------------------------------------------------------------------------------
namespace {

// Beam kind bits of the beam list type of edge (x, y, z).
uint32_t incl_beam_kind(int x, int y, int z) {
  glist_rec gl;
  if (wfc_get_entry(WF_GLIST, wd_slot(x, y, z, WS_BEAM), gl) != WFC_GET_OK) return 0;
  if (gl.kind == 1 || gl.kind == 2 || gl.kind == 4) return ATM_GIRDER;
  if (gl.kind == 3 || gl.kind == 5) return ATM_SMALL_BEAM;
  return 0;
}

void incl_open_member(int x, int y, int z, elm_rec& e, elm_atm& m, int32_t sill, int32_t head) {
  if ((e.KJ & 0x3) == 0) {
    if (m.P & ATM_BEAM_ON_COLUMN) {
      m.P = ATM_WAIST_WALL | ATM_HANGING_WALL | incl_beam_kind(x, y, z);
      m.OT[1] = m.ST[1];
      m.OT[2] = m.ST[2];
      m.ST[0] = m.ST[1] = m.ST[2] = 0;
    } else {
      m.P = ATM_WALL_BEAM | ATM_WAIST_WALL | ATM_HANGING_WALL;
      m.OT[1] -= static_cast<float>(head);
    }
    m.ZA[0][0] = wd_trunc16(m.OT[0]);
    m.ZA[0][1] = static_cast<int16_t>(sill);
    m.ZA[0][2] = wd_trunc16(m.OT[2]);
    m.ZA[1][0] = wd_trunc16(m.OT[0]);
    m.ZA[1][1] = static_cast<int16_t>(e.PT[2].v - wd_trunc16(m.OT[1]) - sill);
    m.ZA[1][2] = wd_trunc16(m.OT[2]);
    m.P |= ATM_INCL_SPANDREL;
    return;
  }
  const int32_t ts = wd_top_at(e, m.MP), te = wd_top_at(e, m.EP);
  const int32_t lower = (e.KJ & 0x1) ? ts : te;
  if (m.P & ATM_BEAM_ON_COLUMN) {
    m.P = ATM_WAIST_WALL | ATM_HANGING_WALL | incl_beam_kind(x, y, z);
    for (int i = 0; i < 3; ++i) m.OT[i] = m.ST[i];
    m.ST[0] = m.ST[1] = m.ST[2] = 0;
  } else {
    m.P = ATM_WAIST_WALL | ATM_HANGING_WALL;
    if (head < lower) {
      m.P |= ATM_WALL_BEAM;
      double len, dist;
      ipt_dist(m.MP, ts, m.EP, te, len);
      m.OT[0] = static_cast<float>(round_int(len));
      m.STLST = static_cast<int16_t>(lower - head);
      ipt_line_dist(e.PT[3].u, e.PT[3].v, e.PT[2].u, e.PT[2].v, m.MP, ts - m.STLST, dist);
      m.OT[1] = static_cast<float>(round_int(dist));
    } else {
      m.OT[0] = m.OT[1] = m.OT[2] = 0;
    }
  }
  m.ZA[0][0] = static_cast<int16_t>(m.EP - m.MP);
  m.ZA[0][1] = static_cast<int16_t>(sill);
  m.ZA[0][2] = wd_trunc16(m.OT[2]);
}

}  // namespace

int incl_open_apply() {
  const int32_t count = wfc_rcnt(WF_HFTBL);
  for (int32_t r = 0; r < count; ++r) {
    hftbl_rec h;
    if (wfc_get(WF_HFTBL, r, h) != WFC_GET_OK) break;
    comp_logf("(%d)n[%d]\n", r, h.n);
    if (h.n > HFTBL_PANELS) {
      err_regist(1003, -1, -1, -1);
      comp_logf("HFTBL(%d): %d panels, not used\n", r, h.n);
      continue;
    }
    bool sound = h.n > 0;
    const elm_opn* piece[HFTBL_PANELS] = {};
    for (int k = 0; k < h.n; ++k) {
      comp_logf("\t(%d)(%d,%d,%d--%d)\n", k, h.cell[k][0], h.cell[k][1], h.cell[k][2], h.entry[k]);
      const int x = h.cell[k][0], y = h.cell[k][1], z = h.cell[k][2];
      const idseg_rec* c = plan_cell(x, y, z);
      elm_rec* e = c && c->kind == CELL_EDGE ? ELMI(x, y, z) : nullptr;
      if (!e || h.entry[k] < 0 || h.entry[k] >= wd_openings(*e)) {
        comp_logf("HFTBL(%d): panel %d (%d,%d,%d--%d) is not an opening of the model\n", r, k, x,
                  y, z, h.entry[k]);
        sound = false;
        break;
      }
      piece[k] = &e->opn[h.entry[k]];
    }
    if (!sound) continue;
    const bool ydir = !wd_runs_x(h.cell[0][0], h.cell[0][1]);
    const auto along = [&](int k) { return ydir ? h.cell[k][1] : h.cell[k][0]; };
    int first = 0, lastp = 0, low = 0, high = 0;
    for (int k = 0; k < h.n; ++k) {
      if (h.cell[k][2] != h.cell[0][2]) {
        comp_log(sj("包括開口が同一階にない\n"));
        return -1;
      }
      if (along(k) < along(first) ||
          (along(k) == along(first) && piece[k]->ep[0].u < piece[first]->ep[0].u))
        first = k;
      if (along(k) > along(lastp) ||
          (along(k) == along(lastp) && piece[k]->ep[1].u > piece[lastp]->ep[1].u))
        lastp = k;
      if (piece[k]->ep[0].v < piece[low]->ep[0].v) low = k;
      if (piece[k]->ep[2].v > piece[high]->ep[2].v) high = k;
    }
    const int32_t sill = piece[low]->ep[1].v, head = piece[high]->ep[2].v;
    const int other = ydir ? h.cell[first][0] : h.cell[first][1];
    const int z = h.cell[first][2];
    const int a0 = along(first), a1 = along(lastp);
    for (int a = a0; a <= a1; a += 2) {
      const int x = ydir ? other : a, y = ydir ? a : other;
      const idseg_rec* c = plan_cell(x, y, z);
      if (!c || c->kind != CELL_EDGE) continue;
      elm_rec* e = ELMI(x, y, z);
      if (!e) continue;
      for (int m = 0; m < wd_members(*e); ++m) {
        elm_atm& atm = e->atm[m];
        if (!(atm.P & ATM_WALL_COLUMN)) continue;
        const bool after_first = atm.MP >= piece[first]->ep[1].u;
        const bool before_last = atm.EP <= piece[lastp]->ep[0].u;
        bool inside = true;
        if (a == a0 && a == a1)
          inside = after_first && before_last;
        else if (a == a0)
          inside = after_first;
        else if (a == a1)
          inside = before_last;
        if (inside) incl_open_member(x, y, z, *e, atm, sill, head);
      }
    }
  }
  return 0;
}
