// Element shaping WJ_ELKE.
//
// Member numbering before compaction: member 0 is the first wall column, member 2k + 1
// belongs to opening row k, member 2k + 2 is the wall column after a group ending at row k,
// member 2n the last wall column.
#include "modelgen/shaping.h"

#include <cmath>
#include <cstring>

#include "common/numerics/geom.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "modelgen/walldiv.h"
#include "modelgen/wd_cells.h"
#include "modelgen/wd_geom.h"
#include "platform/plat_text.h"

namespace {

// What the members of one element are made from.
struct elke_ctx {
  elm_rec* e;
  float tw;          // wall thickness
  int mode;          // beam mode: 1 girder kinds, 3 small-beam kinds, 0 none
  int16_t kind;      // beam list type
  int16_t B, D;      // beam width and depth
  int16_t wall_lst;  // WLIST entry
  int16_t beam_lst;  // GLIST entry
  double cos_a;      // cosine of the top edge's slope
  bool sloped;
};

int16_t i16(int64_t v) { return static_cast<int16_t>(v); }

int32_t round_dist(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  double d;
  ipt_dist(x1, y1, x2, y2, d);
  return round_int(d);
}

int32_t top_at(const elke_ctx& c, int32_t u) { return wd_top_at(*c.e, u); }

void beam_on_column(const elke_ctx& c, elm_atm& m) {
  if (c.mode == 0) return;
  m.P |= ATM_BEAM_ON_COLUMN;
  m.ST[1] = c.D;
  m.ST[2] = c.B;
  m.STLST = c.beam_lst;
}

uint32_t beam_bits(int16_t kind) {
  if (kind == 1 || kind == 4) return ATM_GIRDER;
  if (kind == 2) return ATM_FOUNDATION;
  if (kind == 3 || kind == 5) return ATM_SMALL_BEAM;
  return 0;
}

// Thickness, height and top length of the wall column between the top corner `corner` of the
// element and the opening edge at u.
void end_column(const elke_ctx& c, elm_atm& m, const elm_pt& corner, int32_t u) {
  m.OT[2] = c.tw;
  if (!c.sloped) {
    m.OT[1] = static_cast<float>(corner.v);
    m.ST[0] = wd_trunc16(m.OT[0]);
  } else {
    const int32_t tu = top_at(c, u);
    m.OT[1] = static_cast<float>(round_int((corner.v + tu) / 2.0));
    m.ST[0] = i16(round_dist(corner.u, corner.v, u, tu));
  }
  beam_on_column(c, m);
}

void elke_pier(const elke_ctx& c, elke_row* t, int first, int last) {
  elm_rec& e = *c.e;
  int r = first;
  for (int k = first + 1; k <= last; ++k)
    if (t[k].right() > t[r].right()) r = k;
  elm_atm& m = e.atm[2 * last + 2];
  const int32_t R = t[r].right(), next = t[last + 1].u;
  m.P |= ATM_WALL_COLUMN;
  m.MP = R < e.PT[3].u ? e.PT[3].u : R;
  m.EP = e.PT[2].u < next ? e.PT[2].u : next;
  if (m.EP < m.MP) m.EP = m.MP;  // a pier outside the top edge has no length
  m.OT[0] = i16(m.EP - m.MP);
  m.OT[2] = c.tw;
  if (!c.sloped) {
    m.OT[1] = static_cast<float>(e.PT[3].v);
    m.ST[0] = wd_trunc16(m.OT[0]);
  } else {
    const int32_t ta = top_at(c, m.MP), tb = top_at(c, m.EP);
    m.OT[1] = static_cast<float>(round_int((ta + tb) / 2.0));
    m.ST[0] = i16(round_dist(m.MP, ta, m.EP, tb));
  }
  beam_on_column(c, m);
}

void elke_group(const elke_ctx& c, elke_row* t, int first, int last) {
  elm_rec& e = *c.e;
  int l = first, r = first, tp = first, b = first;
  for (int k = first + 1; k <= last; ++k) {
    if (t[k].u < t[l].u) l = k;
    if (t[k].right() > t[r].right()) r = k;
    if (t[k].top() > t[tp].top()) tp = k;
    if (t[k].v < t[b].v) b = k;
  }
  if (!(e.PT[0].u <= t[l].u && t[r].right() <= e.PT[1].u && e.PT[3].u <= t[r].right() &&
        t[l].u <= e.PT[2].u))
    return;
  if (t[l].u < e.PT[3].u) {
    t[l].width -= e.PT[3].u - t[l].u;
    t[l].u = e.PT[3].u;
  }
  if (t[r].right() > e.PT[2].u) t[r].width -= t[r].right() - e.PT[2].u;
  const int32_t ul = t[l].u, rr = t[r].right(), G = rr - ul;
  elm_atm& U = e.atm[2 * tp + 1];
  if (c.mode == 0) {
    if (!c.sloped) {
      if (t[tp].top() < e.PT[3].v) {
        U.P |= ATM_WALL_BEAM;
        U.MP = ul;
        U.OT[0] = i16(G);
        U.OT[1] = i16(e.PT[3].v - t[tp].top());
        U.OT[2] = c.tw;
        U.STLST = wd_trunc16(U.OT[1]);
      }
    } else {
      double best = 99999.0;
      int32_t h = 0;
      for (int k = first; k <= last; ++k) {
        const int32_t corner = (e.KJ & 0x1) ? t[k].u : t[k].right();
        double d;
        ipt_line_dist(e.PT[3].u, e.PT[3].v, e.PT[2].u, e.PT[2].v, corner, t[k].top(), d);
        if (d < best) {
          best = d;
          h = top_at(c, corner) - t[k].top();
        }
      }
      if (best != 0) {
        U.P |= ATM_WALL_BEAM;
        U.MP = ul;
        U.OT[0] = static_cast<float>(round_dist(ul, top_at(c, ul), rr, top_at(c, rr)));
        U.OT[1] = static_cast<float>(round_int(best));
        U.OT[2] = c.tw;
      }
      U.STLST = i16(h);
      U.P |= ATM_HANGING_WALL;
    }
    U.LST = c.wall_lst;
  } else {
    U.P |= c.mode == 1 ? ATM_GIRDER : ATM_SMALL_BEAM;
    U.MP = ul;
    U.OT[0] = c.sloped ? static_cast<float>(round_dist(ul, top_at(c, ul), rr, top_at(c, rr)))
                       : static_cast<float>(i16(G));
    U.OT[1] = c.D;
    U.OT[2] = c.B;
    U.LST = c.beam_lst;
    U.STLST = wd_trunc16(static_cast<float>(c.D * 1.0 / c.cos_a));
    if (!c.sloped) {
      if (t[tp].top() < e.PT[3].v - c.D) {
        U.P |= ATM_HANGING_WALL;
        U.ZA[1][0] = i16(G);
        U.ZA[1][1] = i16(e.PT[3].v - c.D - t[tp].top());
        U.ZA[1][2] = wd_trunc16(c.tw);
      }
    } else {
      U.P |= ATM_HANGING_WALL;
    }
  }
  U.EP = rr;
  U.P |= ATM_OPENING;
  if (t[b].v > 0) {
    elm_atm& L = e.atm[2 * b + 1];
    L.P |= ATM_WAIST_WALL;
    L.MP = ul;
    L.EP = rr;
    L.ZA[0][0] = i16(G);
    L.ZA[0][1] = i16(t[b].v);
    L.ZA[0][2] = wd_trunc16(c.tw);
    L.P |= ATM_OPENING;
  }
}

void plain_wall(const elke_ctx& c, elm_atm& m) {
  const elm_rec& e = *c.e;
  m.OT[0] = i16(((e.PT[2].u - e.PT[3].u) + (e.PT[1].u - e.PT[0].u)) / 2);
  m.OT[1] = i16((e.PT[2].v + e.PT[3].v) / 2);
  m.OT[2] = c.tw;
}

void divide(const elke_ctx& c, int x, int y, int z) {
  elm_rec& e = *c.e;
  elke_row t[ELM_OPENINGS];
  const int n = wd_openings(e);
  for (int k = 0; k < n; ++k) {
    const elm_opn& o = e.opn[k];
    t[k] = {o.ep[0].u, o.ep[1].u - o.ep[0].u, o.ep[0].v, o.ep[3].v - o.ep[0].v, o.group,
            o.weight, static_cast<int16_t>(round_int(o.item_value)), 0};
  }
  opening_sort(t, n);
  if (e.PT[3].u < t[0].u) {
    elm_atm& m = e.atm[0];
    m.P |= ATM_WALL_COLUMN;
    m.MP = (e.PT[3].u + e.PT[0].u) / 2;
    const int32_t mid = (e.PT[2].u + e.PT[1].u) / 2;
    m.EP = mid < t[0].u ? mid : t[0].u;
    if (m.EP < m.MP) m.EP = m.MP;
    m.OT[0] = i16(m.EP - m.MP);
    end_column(c, m, e.PT[3], t[0].u);
  }
  int32_t R = 0;
  int last_first = 0, last_end = 0;
  for (int k = 0; k < n;) {
    const int first = k;
    if (t[k].right() > R) R = t[k].right();
    while (k < n - 1 && R > t[k + 1].u) {
      ++k;
      if (t[k].right() > R) R = t[k].right();
    }
    if (k < n - 1) elke_pier(c, t, first, k);
    elke_group(c, t, first, k);
    last_first = first;
    last_end = k;
    ++k;
  }
  int g = last_first;
  for (int k = last_first + 1; k <= last_end; ++k)
    if (t[k].right() > t[g].right()) g = k;
  if (t[g].right() < e.PT[2].u) {
    elm_atm& m = e.atm[2 * n];
    const int32_t start = (e.PT[3].u + e.PT[0].u) / 2;
    m.P |= ATM_WALL_COLUMN;
    m.MP = start > t[g].right() ? start : t[g].right();
    const int32_t end = (e.PT[2].u + e.PT[1].u) / 2;
    m.OT[0] = i16(end > m.MP ? end - m.MP : 0);
    m.EP = m.MP + wd_trunc16(m.OT[0]);
    end_column(c, m, e.PT[2], t[g].right());
  }
  e.N = static_cast<uint8_t>(2 * n + 1);
  elke_compact(x, y, z);
}

}  // namespace

int opening_sort(elke_row* table, int count) {
  if (count <= 0) {
    table[0] = elke_row{};
    return -1;
  }
  for (int i = 0; i < count - 1; ++i) {
    int s = i;
    for (int k = i + 1; k < count; ++k)
      if (table[k].u < table[s].u || (table[k].u == table[s].u && table[k].v < table[s].v)) s = k;
    if (s != i) {
      const elke_row tmp = table[i];
      table[i] = table[s];
      table[s] = tmp;
    }
  }
  return 0;
}

int elke_compact(int x, int y, int z) {
  elm_rec* e = ELMI(x, y, z);
  if (!e) return 0;
  const int steps = wd_members(*e);
  int i = 0;
  for (int s = 0; s < steps && i < wd_members(*e); ++s) {
    const elm_atm& m = e->atm[i];
    if (m.P == 0 || ((m.P & ATM_WALL_COLUMN) && m.OT[0] == 0) || m.P == ATM_OPENING)
      elm_member_remove(*e, i);
    else
      ++i;
  }
  return 0;
}

int WJ_ELKE(int x, int y, int z) {
  if (plan_hidden(x, y, z)) return 0;
  const idseg_rec* cell = plan_cell(x, y, z);
  if (!cell || cell->kind != CELL_EDGE) return 0;
  elm_rec* e = ELMI(x, y, z);
  if (!e) return 0;
  if (e->KJ & 0x4) {
    err_regist(2001, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
    comp_logf(sj("WJ_ELKE() 形状が３角形か直線です(%d,%d,%d)\n"), x, y, z);
    return 0;
  }
  const bool wall = cell->flags & EDGE_WALL, beam = cell->flags & EDGE_BEAM;
  elke_ctx c{};
  c.e = e;
  c.wall_lst = static_cast<int16_t>(wd_slot(x, y, z, WS_WALL));
  c.beam_lst = static_cast<int16_t>(wd_slot(x, y, z, WS_BEAM));
  if (wall) {
    wlist_rec w;
    if (wfc_get_entry(WF_WLIST, c.wall_lst, w) == WFC_GET_OK) c.tw = wd_mm(w.conc_thick);
  }
  if (beam) {
    glist_rec g;
    if (wfc_get_entry(WF_GLIST, c.beam_lst, g) == WFC_GET_OK) {
      c.kind = g.kind;
      c.B = g.width;
      c.D = g.depth;
    }
    if (c.kind == 1 || c.kind == 2 || c.kind == 4) c.mode = 1;
    if (c.kind == 3 || c.kind == 5) c.mode = 3;
  }
  c.sloped = (e->KJ & 0x3) != 0;
  const double a = c.sloped ? std::atan2(std::fabs(double(e->PT[2].v) - e->PT[3].v),
                                         std::fabs(double(e->PT[2].u) - e->PT[3].u))
                            : 0;
  c.cos_a = std::cos(a);
  const int n = wd_openings(*e);
  std::memset(e->atm, 0, sizeof e->atm);
  e->N = 0;
  const int32_t top_len = c.sloped ? round_dist(e->PT[3].u, e->PT[3].v, e->PT[2].u, e->PT[2].v)
                                   : i16(e->PT[2].u - e->PT[3].u);
  if (n == 0 && wall && !beam) {
    elm_atm& m = e->atm[0];
    e->N = 1;
    m.P |= ATM_WALL_COLUMN;
    m.MP = (e->PT[3].u + e->PT[0].u) / 2;
    m.EP = (e->PT[2].u + e->PT[1].u) / 2;
    plain_wall(c, m);
    m.ST[0] = c.sloped ? i16(top_len) : wd_trunc16(m.OT[0]);
  } else if (n == 0 && beam && !wall) {
    elm_atm& m = e->atm[0];
    e->N = 1;
    m.P |= beam_bits(c.kind);
    m.MP = e->PT[3].u;
    m.EP = e->PT[2].u;
    m.OT[0] = static_cast<float>(top_len);
    m.OT[1] = c.D;
    m.STLST = wd_trunc16(static_cast<float>(c.D * 1.0 / c.cos_a));
    m.OT[2] = c.B;
    m.LST = c.beam_lst;
  } else if (n == 0 && beam && wall) {
    elm_atm& m = e->atm[0];
    e->N = 1;
    m.P |= ATM_WALL_COLUMN | ATM_BEAM_ON_COLUMN;
    m.MP = e->PT[3].u;
    m.EP = e->PT[2].u;
    plain_wall(c, m);
    m.ST[0] = i16(top_len);
    m.ST[1] = c.D;
    m.ST[2] = c.B;
    m.STLST = c.beam_lst;
  } else if (n > 0 && wall) {
    divide(c, x, y, z);
  }
  return 0;
}
