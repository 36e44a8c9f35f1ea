// Early passes of the wall division: links, masks, joint sides, geometry, the small-opening
// join, the member merge, the two-by-four marks, the support mask, the wall-end extensions
// and the member marks.
#include "modelgen/walldiv.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/numerics/geom.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "modelgen/openings.h"
#include "modelgen/selfweight.h"
#include "modelgen/shaping.h"
#include "modelgen/wd_cells.h"
#include "modelgen/wd_geom.h"

namespace {

constexpr int kMargin = 5000;        // length of the phantom panels beyond the margin lines
constexpr int kRunRoom = 32;         // members a small-opening run can hold
constexpr int32_t kSmallOpening = 1000;
constexpr int32_t kMinPier = 450;

elm_rec* edge_elm(int x, int y, int z) {
  const idseg_rec* c = plan_cell(x, y, z);
  return c && c->kind == CELL_EDGE ? ELMI(x, y, z) : nullptr;
}

bool inside(int x, int y) {
  return x >= 0 && y >= 0 && x < plan_nx2() && y < plan_ny2();
}

uint32_t merge_of(int x, int y, int z) {
  if (!inside(x, y)) return 0;
  return wd_flags(x, y, z) & NODE_MERGED;
}

void slot_set(elm_rec& e, int end, int slot, int x, int y) {
  elm_cell& c = e.link[7 * end + slot];
  if (inside(x, y)) {
    c.x = static_cast<int16_t>(x);
    c.y = static_cast<int16_t>(y);
  } else {
    c.x = c.y = 0;
  }
}

bool slot_empty(const elm_cell& c) { return c.x == 0 && c.y == 0; }

}  // namespace

bool wd_wall_of(int x, int y, int z, int16_t& kind, float& thickness, uint8_t* mark118) {
  kind = 0;
  thickness = 0;
  if (mark118) *mark118 = 0;
  if (!(wd_flags(x, y, z) & EDGE_WALL)) return false;
  wlist_rec w;
  if (wfc_get_entry(WF_WLIST, wd_slot(x, y, z, WS_WALL), w) != WFC_GET_OK) return false;
  kind = w.kind;
  thickness = wd_mm(w.conc_thick);
  if (mark118) *mark118 = w.clt;
  return true;
}

// ---- Links -----------------------------------------------------------------------------------
int elm_links(int x, int y, int z) {
  elm_rec* e = edge_elm(x, y, z);
  if (!e) return 0;
  const bool xd = wd_runs_x(x, y);
  e->P = xd ? 1 : 2;
  std::memset(e->link, 0, sizeof e->link);
  const int nx2 = plan_nx2(), ny2 = plan_ny2();
  constexpr uint32_t XM = NODE_MERGED_XM, XP = NODE_MERGED_XP, YM = NODE_MERGED_YM,
                     YP = NODE_MERGED_YP;
  for (int end = 0; end < 2; ++end) {
    const int g = end == 0 ? -1 : 1;
    if (xd) {
      if ((end == 0 && x == 0) || (end == 1 && x == nx2 - 1)) continue;
      const uint32_t away = end == 0 ? XM : XP, toward = end == 0 ? XP : XM;
      const auto up = [&] {
        slot_set(*e, end, 1, x + g, y + 3);
        slot_set(*e, end, 3, x + 2 * g, y + 2);
        slot_set(*e, end, 5, x, y + 2);
      };
      const auto down = [&] {
        slot_set(*e, end, 2, x + g, y - 3);
        slot_set(*e, end, 4, x + 2 * g, y - 2);
        slot_set(*e, end, 6, x, y - 2);
      };
      const auto along = [&] {
        slot_set(*e, end, 0, x + 4 * g, y);
        slot_set(*e, end, 3, x + 3 * g, y + 1);
        slot_set(*e, end, 4, x + 3 * g, y - 1);
      };
      slot_set(*e, end, 0, x + 2 * g, y);
      slot_set(*e, end, 1, x + g, y + 1);
      slot_set(*e, end, 2, x + g, y - 1);
      const uint32_t m = merge_of(x + g, y, z);
      if (m == YP) {
        up();
      } else if (m == YM) {
        down();
      } else if (m == away) {
        along();
      } else if (m == toward) {
      } else {
        const int bx = x + 3 * g;
        if (bx > 0 && bx < nx2 - 1 && (merge_of(bx, y, z) & toward))
          along();
        else if (y > 2 && (merge_of(x + g, y - 2, z) & YP))
          down();
        else if (y < ny2 - 2 && (merge_of(x + g, y + 2, z) & YM))
          up();
      }
    } else {
      if ((end == 0 && y == 0) || (end == 1 && y == ny2 - 1)) continue;
      const uint32_t away = end == 0 ? YM : YP, toward = end == 0 ? YP : YM;
      const auto left = [&] {
        slot_set(*e, end, 1, x - 3, y + g);
        slot_set(*e, end, 3, x - 2, y + 2 * g);
        slot_set(*e, end, 5, x - 2, y);
      };
      const auto right = [&] {
        slot_set(*e, end, 2, x + 3, y + g);
        slot_set(*e, end, 4, x + 2, y + 2 * g);
        slot_set(*e, end, 6, x + 2, y);
      };
      const auto along = [&] {
        slot_set(*e, end, 0, x, y + 4 * g);
        slot_set(*e, end, 3, x - 1, y + 3 * g);
        slot_set(*e, end, 4, x + 1, y + 3 * g);
      };
      slot_set(*e, end, 0, x, y + 2 * g);
      slot_set(*e, end, 1, x - 1, y + g);
      slot_set(*e, end, 2, x + 1, y + g);
      const uint32_t m = merge_of(x, y + g, z);
      if (m == XM) {
        left();
      } else if (m == XP) {
        right();
      } else if (m == away) {
        along();
      } else if (m == toward) {
      } else {
        const int by = y + 3 * g;
        if (by > 0 && by < ny2 - 1 && (merge_of(x, by, z) & toward))
          along();
        else if (x < nx2 - 2 && (merge_of(x + 2, y + g, z) & XM))
          right();
        else if (x > 2 && (merge_of(x - 2, y + g, z) & XP))
          left();
      }
    }
  }
  return 0;
}

int elm_link_mask(int x, int y, int z) {
  elm_rec* e = edge_elm(x, y, z);
  if (!e) return 0;
  for (int end = 0; end < 2; ++end)
    for (int j = 0; j < 7; ++j) {
      const elm_cell& c = e->link[7 * end + j];
      if (slot_empty(c)) continue;
      const uint32_t f = wd_flags(c.x, c.y, z);
      int16_t kind;
      float t;
      const bool partition = wd_wall_of(c.x, c.y, z, kind, t) && kind == 3;
      if ((f & EDGE_BEAM) || ((f & EDGE_WALL) && !partition))
        e->link_mask |= ELM_LINK_BIT[end][j];
    }
  return 0;
}

int elm_link_pass(int x, int y, int z) {
  if (plan_hidden(x, y, z)) return 0;
  elm_links(x, y, z);
  elm_link_mask(x, y, z);
  return 0;
}

int elm_joint_side(int x, int y, int z) {
  elm_rec* e = edge_elm(x, y, z);
  if (!e) return 0;
  const bool ty = !wd_runs_x(x, y), tx = !ty;
  for (int end = 0; end < 2; ++end)
    for (int j = 0; j < 7; ++j) {
      const elm_cell& c = e->link[7 * end + j];
      if (slot_empty(c)) continue;
      const bool flag = wd_runs_x(c.x, c.y);
      bool set = false;
      switch (j) {
        case 0: set = end == 0; break;
        case 1: set = ty; break;
        case 2: set = tx; break;
        case 3: set = end == 0 ? (ty || flag) : (ty && flag); break;
        case 4: set = end == 0 ? (tx || !flag) : (tx && !flag); break;
        case 5: set = end == 0 ? (ty && flag) : (ty || flag); break;
        case 6: set = end == 0 ? (tx && !flag) : (tx || !flag); break;
      }
      if (set) e->joint_mask |= ELM_LINK_BIT[end][j];
    }
  return 0;
}

// ---- Geometry --------------------------------------------------------------------------------
int edge_end_offsets(int x, int y, int z, int32_t out[4]) {
  out[0] = out[1] = out[2] = out[3] = 0;
  if (x == 0 || y == 0 || z == 0 || !plan_cell(x, y, z)) return -1;
  const uint32_t f = wd_flags(x, y, z);
  const wseg_rec* w = wd_wseg(x, y, z);
  if (!w) return 0;
  if (f & EDGE_START_SHIFT) {
    out[0] = w->shift[0];
    out[1] = w->shift[1];
  }
  if (f & EDGE_END_SHIFT) {
    out[2] = w->shift[2];
    out[3] = w->shift[3];
  }
  return 0;
}

int elm_geometry(int x, int y, int z) {
  if (plan_hidden(x, y, z)) return 0;
  elm_rec* e = edge_elm(x, y, z);
  if (!e) return 0;
  const bool xd = wd_runs_x(x, y);
  const int sx = xd ? x - 1 : x, sy = xd ? y : y - 1, ex = xd ? x + 1 : x, ey = xd ? y : y + 1;
  const int zl = z > 0 ? z - 1 : z;
  const pseg_rec* n[4] = {wd_node(sx, sy, zl), wd_node(ex, ey, zl), wd_node(ex, ey, z),
                          wd_node(sx, sy, z)};
  for (const pseg_rec* p : n)
    if (!p) return 0;
  int32_t lo[4], up[4];
  edge_end_offsets(x, y, zl, lo);
  edge_end_offsets(x, y, z, up);
  // Corners LS, LE, UE, US: plan position with the edge's end offsets, elevation.
  double cx[4], cy[4], cz[4];
  const int32_t* off[4] = {lo, lo + 2, up + 2, up};
  for (int k = 0; k < 4; ++k) {
    cx[k] = double(n[k]->x) + off[k][0];
    cy[k] = double(n[k]->y) + off[k][1];
    cz[k] = n[k]->z;
  }
  const double a = deg_to_rad(-line_angle(cx[0], cy[0], cx[1], cy[1]));
  int32_t u[4] = {0, 0, 0, 0}, v[4] = {0, 0, 0, 0};
  for (int k = 1; k < 4; ++k) {
    const double dx = cx[k] - cx[0], dy = cy[k] - cy[0];
    u[k] = round_int(dx * std::cos(a) - dy * std::sin(a));
    v[k] = round_int(dx * std::sin(a) + dy * std::cos(a));
  }
  const double b = deg_to_rad(-line_angle(0, cz[0], v[3], cz[3]));
  for (int k = 1; k < 4; ++k)
    v[k] = round_int(v[k] * std::cos(b) - (cz[k] - cz[0]) * std::sin(b));
  e->PT[0] = {0, 0};
  e->PT[1] = {u[1], v[1]};
  e->PT[2] = {u[2], v[2]};
  e->PT[3] = {u[3], v[3]};
  e->PT[4] = {0, 0};
  e->O_PT[0] = static_cast<int32_t>(cx[0]);
  e->O_PT[1] = static_cast<int32_t>(cy[0]);
  e->O_PT[2] = static_cast<int32_t>(cz[0]);
  const int run = xd ? x : y, last = xd ? plan_nx2() - 3 : plan_ny2() - 3;
  if (run == 2) {
    if (elm_rec* m = edge_elm(xd ? 0 : x, xd ? y : 0, z)) {
      m->PT[0] = {-kMargin, 0};
      m->PT[1] = {0, 0};
      m->PT[2] = e->PT[3];
      m->PT[3] = {m->PT[2].u - kMargin, m->PT[2].v};
      std::memcpy(m->O_PT, e->O_PT, sizeof m->O_PT);
    }
  }
  if (run == last) {
    if (elm_rec* m = edge_elm(xd ? plan_nx2() - 1 : x, xd ? y : plan_ny2() - 1, z)) {
      m->PT[0] = {0, 0};
      m->PT[1] = {kMargin, 0};
      m->PT[3] = {e->PT[2].u - e->PT[1].u, e->PT[2].v};
      m->PT[2] = {m->PT[3].u + kMargin, m->PT[3].v};
      m->O_PT[0] = static_cast<int32_t>(cx[1]);
      m->O_PT[1] = static_cast<int32_t>(cy[1]);
      m->O_PT[2] = static_cast<int32_t>(cz[1]);
    }
  }
  uint8_t kj = 0;
  if (e->PT[3].v < e->PT[2].v) kj |= 0x1;
  if (e->PT[2].v < e->PT[3].v) kj |= 0x2;
  if (z != 0 && (e->PT[1].v == e->PT[2].v || e->PT[0].v == e->PT[3].v)) kj |= 0x4;
  e->KJ = kj;
  return 0;
}

// ---- Small-opening join ----------------------------------------------------------------------
namespace {

struct run_member {
  int x, y;
  int k;
};

// The opening item of the opening entry of e whose ep[0] u equals position mp.
bool opening_item_at(const elm_rec& e, int32_t mp, klist_opening& item) {
  for (int i = 0; i < wd_openings(e); ++i) {
    const elm_opn& o = e.opn[i];
    if (o.ep[0].u != mp) continue;
    klist2x4_rec rec;
    if (wfc_get_entry(WF_KLIST2X4, o.klist, rec) != WFC_GET_OK || o.klist_item < 1 || o.klist_item > 5) return false;
    item = rec.opening[o.klist_item - 1];
    return true;
  }
  return false;
}

bool wall_type1(int x, int y, int z) {
  int16_t kind;
  float t;
  return wd_wall_of(x, y, z, kind, t) && kind == 1;
}

bool pier_sound(int32_t w, int32_t q, double H) {
  return w >= kMinPier && 0.3 * q <= w && q <= H / 3;
}

// Element cells along the line of (x, y) on level z, forward (+2) or backward (-2).
bool line_next(bool xd, int& x, int& y, int step) {
  if (xd) {
    x += step;
    return step > 0 ? x < plan_nx2() - 2 : x > 1;
  }
  y += step;
  return step > 0 ? y < plan_ny2() - 2 : y > 1;
}

void join_run(int x, int y, int z, elm_rec& e0, int l) {
  elm_atm& first = e0.atm[l];
  first.join_done = 1;
  klist_opening it;
  if (!opening_item_at(e0, first.MP, it)) return;
  if (it.res_18 != 0 || it.width > kSmallOpening || it.height > kSmallOpening) return;
  run_member run[kRunRoom];
  int n = 0;
  run[n++] = {x, y, l};
  int32_t r = it.width, q = it.height, f = first.EP - first.MP, d = it.width, ew = it.width;
  int32_t w = 0;
  double H = 0;
  bool met = false, c = false, ended = false;
  const bool xd = wd_runs_x(x, y);
  // Forward: the members after l, then those of the next elements along the line.
  int cx = x, cy = y;
  int from = l + 1;
  for (;;) {
    elm_rec* e = edge_elm(cx, cy, z);
    if (!e) break;
    if (cx != x || cy != y) {
      if (e->N == 0) break;
    }
    for (int k = from; k < wd_members(*e) && !ended; ++k) {
      elm_atm& m = e->atm[k];
      if (m.P & ATM_WALL_COLUMN) {
        if (!wall_type1(cx, cy, z)) {
          ended = true;
          break;
        }
        w += wd_trunc16(m.OT[0]);
        if (!met) H = m.OT[1];
        met = true;
        continue;
      }
      if (met) {
        ended = true;
        break;
      }
      // A run longer than its list is not joined.
      if (m.P & ATM_INCL_SPANDREL) {
        if (n >= kRunRoom) return;
        run[n++] = {cx, cy, k};
        c = true;
        d += m.EP - m.MP;
        continue;
      }
      if (!(m.P & ATM_OPENING)) {
        ended = true;
        break;
      }
      if (f >= r) c = true;
      if (c) {
        klist_opening o;
        if (!opening_item_at(*e, m.MP, o)) return;
        m.join_done = 1;
        if (o.res_18 != 0) return;
        r = std::max<int32_t>(r, o.width);
        q = std::max<int32_t>(q, o.height);
        if (r > kSmallOpening || q > kSmallOpening) return;
        d += o.width;
        ew += o.width;
      } else {
        m.join_done = 1;
        f += m.EP - m.MP;
      }
      if (n >= kRunRoom) return;
      run[n++] = {cx, cy, k};
    }
    if (ended || !line_next(xd, cx, cy, 2)) break;
    from = 0;
  }
  if (!pier_sound(w, q, H)) return;
  d += w;
  w = 0;
  H = 0;
  bool opened = false, any = false;
  // Backward: the members before l, then those of the elements before it, last first.
  cx = x;
  cy = y;
  int upto = l - 1;
  ended = false;
  for (;;) {
    elm_rec* e = edge_elm(cx, cy, z);
    if (!e) break;
    if ((cx != x || cy != y) && e->N == 0) break;
    for (int k = upto; k >= 0; --k) {
      const elm_atm& m = e->atm[k];
      if (!(m.P & ATM_WALL_COLUMN) || !wall_type1(cx, cy, z)) {
        ended = true;
        break;
      }
      const int32_t len = wd_trunc16(m.OT[0]);
      if (!any) H = m.OT[1];
      any = true;
      if (m.P & ATM_OPENING) {
        ew += len;
        c = true;
        opened = true;
      } else if (!opened) {
        w += len;
      }
      d += len;
    }
    if (ended || !line_next(xd, cx, cy, -2)) break;
    if (elm_rec* p = edge_elm(cx, cy, z))
      upto = wd_members(*p) - 1;
    else
      break;
  }
  if (!pier_sound(w, q, H)) return;
  if (c && d / 3.0 < ew) return;
  for (int i = 0; i < n; ++i) {
    elm_rec* e = edge_elm(run[i].x, run[i].y, z);
    if (!e) continue;
    elm_atm& m = e->atm[run[i].k];
    m.P = ATM_OPENING | ATM_WALL_COLUMN;
    if (wd_flags(run[i].x, run[i].y, z) & EDGE_BEAM) {
      m.P |= ATM_BEAM_ON_COLUMN;
      m.STLST = m.LST;
      m.LST = 0;
      m.ST[1] = wd_trunc16(m.OT[1]);
      m.ST[2] = wd_trunc16(m.OT[2]);
    } else {
      m.LST = 0;
      m.STLST = 0;
    }
    m.ST[0] = wd_trunc16(m.OT[0]);
    m.OT[0] = static_cast<float>(m.EP - m.MP);
    if (e->KJ & 0x3)
      m.OT[1] = static_cast<float>(
          round_int((wd_top_at(*e, m.MP) + wd_top_at(*e, m.EP)) / 2.0));
    else
      m.OT[1] = static_cast<float>(e->PT[3].v);
  }
}

}  // namespace

int small_open_join(int x, int y, int z) {
  if (plan_hidden(x, y, z)) return 0;
  elm_rec* e = edge_elm(x, y, z);
  if (!e) return 0;
  for (int l = 0; l < wd_members(*e); ++l) {
    const elm_atm& m = e->atm[l];
    if ((m.P & ATM_OPENING) && m.join_done == 0) join_run(x, y, z, *e, l);
  }
  return 0;
}

int small_open_pass() {
  const int nx2 = plan_nx2(), ny2 = plan_ny2(), nz = plan_levels();
  for (int y = 1; y <= ny2 - 2; y += 2)
    for (int z = 1; z < nz; ++z)
      for (int x = 2; x <= nx2 - 3; x += 2) small_open_join(x, y, z);
  for (int x = 1; x <= nx2 - 2; x += 2)
    for (int z = 1; z < nz; ++z)
      for (int y = 2; y <= ny2 - 3; y += 2) small_open_join(x, y, z);
  return 0;
}

// ---- Member merge ----------------------------------------------------------------------------
int beam_at_start(const elm_rec& e, int k) {
  for (int i = 0; i < wd_members(e); ++i) {
    if (i == k) continue;
    const elm_atm& m = e.atm[i];
    if ((m.P & (ATM_WALL_BEAM | ATM_GIRDER)) && std::abs(int64_t(m.MP) - e.atm[k].MP) < 5)
      return i;
  }
  return -1;
}

void elm_member_remove(elm_rec& e, int k) {
  const int n = wd_members(e);
  if (k < 0 || k >= n) return;
  for (int i = k; i + 1 < n; ++i) e.atm[i] = e.atm[i + 1];
  e.atm[n - 1] = elm_atm{};
  e.N = static_cast<uint8_t>(n - 1);
}

int elm_member_merge(int x, int y, int z) {
  elm_rec* e = edge_elm(x, y, z);
  if (!e) return 0;
  for (int i = 0; i < wd_members(*e); ++i) {
    const elm_atm& m = e->atm[i];
    if (!(m.P & ATM_WAIST_WALL) || (m.P & (ATM_WALL_COLUMN | ATM_WALL_BEAM | ATM_GIRDER)))
      continue;
    const int b = beam_at_start(*e, i);
    if (b < 0) continue;
    e->atm[b].P |= ATM_WAIST_WALL;
    std::memcpy(e->atm[b].ZA[0], m.ZA[0], sizeof m.ZA[0]);
    elm_member_remove(*e, i);
  }
  for (int i = 0; i < wd_members(*e) - 1; ++i) {
    const elm_atm& a = e->atm[i];
    const elm_atm& b = e->atm[i + 1];
    if ((a.P & ATM_WALL_COLUMN) && (b.P & ATM_WALL_COLUMN) && a.MP == b.MP && a.EP == b.EP)
      elm_member_remove(*e, i);
  }
  return 0;
}

// ---- Marks -----------------------------------------------------------------------------------
int storey_kind_marks(int x, int y, int z) {
  elm_rec* e = edge_elm(x, y, z);
  if (!e) return 0;
  int16_t kind;
  float t;
  uint8_t mark = 0;
  const bool wall = wd_wall_of(x, y, z, kind, t, &mark);
  for (int k = 0; k < wd_members(*e); ++k) {
    e->atm[k].P |= ATM_TWO_BY_FOUR;
    if (wall && mark != 0) e->atm[k].P |= ATM_LIST118;
  }
  return 0;
}

int elm_support_mask(int x, int y, int z) {
  elm_rec* e = edge_elm(x, y, z);
  if (!e) return 0;
  for (int end = 0; end < 2; ++end)
    for (int j = 0; j < 7; ++j) {
      const elm_cell& c = e->link[7 * end + j];
      if (slot_empty(c)) continue;
      const elm_rec* o = edge_elm(c.x, c.y, z);
      if (!o || wd_members(*o) == 0) continue;
      int16_t kind;
      float t;
      if (wd_wall_of(c.x, c.y, z, kind, t) && kind == 3) continue;
      const uint16_t bit = ELM_LINK_BIT[end][j];
      if (e->joint_mask & bit) {
        const elm_atm& m = o->atm[wd_members(*o) - 1];
        if ((m.P & ATM_WALL_COLUMN) && m.EP == o->PT[1].u) e->support_mask |= bit;
      } else {
        const elm_atm& m = o->atm[0];
        if ((m.P & ATM_WALL_COLUMN) && m.MP == 0) e->support_mask |= bit;
      }
    }
  return 0;
}

int elm_wall_ends(int x, int y, int z) {
  elm_rec* e = edge_elm(x, y, z);
  if (!e) return 0;
  const int n = wd_members(*e);
  if (n == 0) return 0;
  for (int end = 0; end < 2; ++end) {
    const elm_atm& m = e->atm[end == 0 ? 0 : n - 1];
    if (!(m.P & ATM_WALL_COLUMN)) continue;
    if (end == 0 ? m.MP != 0 : m.EP != e->PT[1].u) continue;
    if (e->support_mask & ELM_LINK_BIT[end][0]) continue;
    int32_t found[2];
    int nf = 0;
    for (int j = 1; j <= 2; ++j) {
      if (!(e->support_mask & ELM_LINK_BIT[end][j])) continue;
      const elm_cell& c = e->link[7 * end + j];
      const elm_rec* o = edge_elm(c.x, c.y, z);
      if (!o || wd_members(*o) == 0 || (o->atm[0].P & ATM_FOUNDATION)) continue;
      int16_t kind;
      float t;
      if (!wd_wall_of(c.x, c.y, z, kind, t)) continue;
      found[nf++] = wd_trunc16(t);
    }
    if (nf == 1)
      e->WSID[end] = static_cast<int16_t>(found[0] / 2);
    else if (nf == 2)
      e->WSID[end] = static_cast<int16_t>(std::min(found[0], found[1]) / 2);
  }
  return 0;
}

int axial_wall_mark(int x, int y, int z) {
  elm_rec* e = edge_elm(x, y, z);
  if (!e) return 0;
  int16_t kind;
  float t;
  if (!wd_wall_of(x, y, z, kind, t) || kind != 2) return 0;
  for (int k = 0; k < wd_members(*e); ++k)
    if (!(e->atm[k].P & (ATM_OPENING | ATM_GIRDER))) e->atm[k].P |= ATM_AXIAL_WALL;
  return 0;
}

int spandrel_thickness(int x, int y, int z) {
  elm_rec* e = edge_elm(x, y, z);
  if (!e) return 0;
  int16_t kind;
  float t;
  if (!wd_wall_of(x, y, z, kind, t)) return 0;
  for (int k = 0; k < wd_members(*e); ++k) {
    elm_atm& m = e->atm[k];
    if ((m.P & ATM_HANGING_WALL) && m.ZA[1][2] == 0)
      m.ZA[1][2] = wd_trunc16(t);
  }
  return 0;
}

// ---- Binding ---------------------------------------------------------------------------------

void walldiv_bind() {
  plan_pass_bind(PASS_WJ_KSET, WJ_KSET);
  plan_cell_bind(PASS_ELM_LINK_PASS, elm_link_pass);
  plan_cell_bind(PASS_ELM_JOINT_SIDE, elm_joint_side);
  plan_cell_bind(PASS_ELM_GEOMETRY, elm_geometry);
  plan_cell_bind(PASS_WJ_ELKE, WJ_ELKE);
  plan_pass_bind(PASS_INCL_OPEN_APPLY, incl_open_apply);
  plan_pass_bind(PASS_SMALL_OPEN_PASS, small_open_pass);
  plan_cell_bind(PASS_ELM_MEMBER_MERGE, elm_member_merge);
  plan_cell_bind(PASS_STOREY_KIND_MARKS, storey_kind_marks);
  plan_cell_bind(PASS_WJ_JIJYU_SET, wj_jijyu_set);
  plan_cell_bind(PASS_ELM_SUPPORT_MASK, elm_support_mask);
  plan_cell_bind(PASS_ELM_WALL_ENDS, elm_wall_ends);
  plan_cell_bind(PASS_AXIAL_WALL_MARK, axial_wall_mark);
  plan_cell_bind(PASS_SPANDREL_THICKNESS, spandrel_thickness);
}
