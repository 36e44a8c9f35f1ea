// Load paths of a frame line: for every wall pier the pier above and below it and the beams at
// its corners, for every beam the piers under and over its ends and the beams continuing it,
// and the mark of piers whose stress has no way down to the foundation.
//
// A foundation beam is cut into pieces under the members above it; a piece under a wall
// column carries that wall and never becomes an atom. A pier standing on such a piece stands
// on its foundation beam although no atom lies below it.
//
// Candidates are matched by geometry, but only in the level the link's slot names: a link
// holds a number within that level, so a match found in another level would name the wrong
// atom there.
#include "common/recfile/recfile.h"
#include "common/recfile/records/elm.h"
#include "common/recfile/records/model.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "engine/lateral/wallframe.h"
#include "platform/plat_text.h"

namespace {

constexpr int32_t kPierGap = 450;    // pier top to pier bottom: linked below this
constexpr int32_t kCornerGap = 50;   // pier corner to beam corner: linked below this
constexpr int32_t kBeamGap = 450;    // beam end to beam end: linked at or below this
constexpr int32_t kNoDistance = 99999;

bool upright(const wf_atom& a) { return !(a.flags & (ATM_WALL_BEAM | ATM_GIRDER)); }
bool beam_atom(const wf_atom& a) { return !(a.flags & ATM_WALL_COLUMN); }
bool foundation(const wf_atom& a) { return (a.flags & ATM_FOUNDATION) != 0; }

struct pt {
  int32_t v[2];
};
pt corner(const wf_atom& a, int c) { return {{a.e.wza[c][0], a.e.wza[c][1]}}; }
pt middle(const wf_atom& a, int c1, int c2) {
  return {{(a.e.wza[c1][0] + a.e.wza[c2][0]) / 2, (a.e.wza[c1][1] + a.e.wza[c2][1]) / 2}};
}
int32_t dist(const pt& a, const pt& b) { return pt_dist_round(a.v, b.v); }

wf_level* level(int z) {
  wf_state& s = wf();
  return z >= 0 && z < s.levels ? &s.fl[z] : nullptr;
}
// Atom number n (1-based) of level z.
wf_atom* atom(int z, int n) {
  wf_level* l = level(z);
  return l && n >= 1 && n <= l->count ? &l->atoms[n - 1] : nullptr;
}
int16_t no(const wf_atom& a) { return a.link[LK_NO]; }

void set_if_zero(int16_t& slot, int16_t v) {
  if (slot == 0) slot = v;
}

// Runs f(B) for every live atom B of level z other than a.
template <class F>
void each_other(int z, const wf_atom& a, F f) {
  wf_level* l = level(z);
  if (!l) return;
  for (int k = 0; k < l->count; ++k)
    if (&l->atoms[k] != &a && !l->atoms[k].deleted) f(l->atoms[k]);
}

void piers_on_piers(int z, wf_atom& a) {
  // Candidates in level order: those below first.
  each_other(z - 1, a, [&](wf_atom& b) {
    if (!upright(b)) return;
    if ((a.link[LK_BTM_DOWN] == 0 || b.link[LK_TOP_UP] == 0) &&
        dist(middle(a, WZ_LD, WZ_RD), middle(b, WZ_LU, WZ_RU)) < kPierGap) {
      a.link[LK_BTM_DOWN] = no(b);
      b.link[LK_TOP_UP] = no(a);
    }
  });
  each_other(z + 1, a, [&](wf_atom& b) {
    if (!upright(b)) return;
    if ((a.link[LK_TOP_UP] == 0 || b.link[LK_BTM_DOWN] == 0) &&
        dist(middle(a, WZ_LU, WZ_RU), middle(b, WZ_LD, WZ_RD)) < kPierGap) {
      a.link[LK_TOP_UP] = no(b);
      b.link[LK_BTM_DOWN] = no(a);
    }
  });
}

void beams_at_pier_head(int z, wf_atom& a) {
  int32_t best[2] = {kNoDistance, kNoDistance};
  each_other(z, a, [&](wf_atom& b) {
    if ((b.flags & ATM_WALL_COLUMN) || foundation(b)) return;
    int32_t d = dist(corner(a, WZ_LU), corner(b, WZ_RU));
    if ((a.link[LK_TOP_LEFT] == 0 || b.link[LK_BTM_DOWN] == 0) && d < kCornerGap && d < best[0]) {
      a.link[LK_TOP_LEFT] = no(b);
      b.link[LK_BTM_DOWN] = no(a);
      if (wf_atom* k = atom(z, a.link[LK_TOP_RIGHT])) {
        b.link[LK_BTM_RIGHT] = no(*k);
        k->link[LK_TOP_LEFT] = no(b);
      }
      if (wf_atom* p = atom(z + 1, a.link[LK_TOP_UP])) {
        b.link[LK_RIGHT_UP] = no(*p);
        p->link[LK_BTM_LEFT] = no(b);
      }
      set_if_zero(a.link[LK_FIRST_LEFT], no(b));
      set_if_zero(b.link[LK_FIRST_RIGHT], no(a));
      best[0] = d;
    }
    d = dist(corner(a, WZ_RU), corner(b, WZ_LU));
    if ((a.link[LK_TOP_RIGHT] == 0 || b.link[LK_LEFT_DOWN] == 0) && d < kCornerGap && d < best[1]) {
      a.link[LK_TOP_RIGHT] = no(b);
      b.link[LK_LEFT_DOWN] = no(a);
      if (wf_atom* k = atom(z, a.link[LK_TOP_LEFT])) {
        b.link[LK_TOP_LEFT] = no(*k);
        k->link[LK_BTM_RIGHT] = no(b);
      }
      if (wf_atom* p = atom(z + 1, a.link[LK_TOP_UP])) {
        b.link[LK_TOP_UP] = no(*p);
        p->link[LK_BTM_RIGHT] = no(b);
      }
      set_if_zero(a.link[LK_FIRST_RIGHT], no(b));
      set_if_zero(b.link[LK_FIRST_LEFT], no(a));
      best[1] = d;
    }
    wf_atom* k = atom(z, a.link[LK_TOP_LEFT]);
    wf_atom* m = atom(z, a.link[LK_TOP_RIGHT]);
    if (k && m) {
      k->link[LK_BTM_RIGHT] = no(*m);
      m->link[LK_TOP_LEFT] = no(*k);
    }
  });
}

void foundation_under_pier(int z, wf_atom& a) {
  int32_t best[2] = {kNoDistance, kNoDistance};
  each_other(z - 1, a, [&](wf_atom& b) {
    if (!beam_atom(b) || !foundation(b)) return;
    int32_t d = dist(corner(a, WZ_LD), corner(b, WZ_RU));
    if ((a.link[LK_BTM_LEFT] == 0 || b.link[LK_RIGHT_UP] == 0) && d < kCornerGap && d < best[0]) {
      a.link[LK_BTM_LEFT] = no(b);
      b.link[LK_RIGHT_UP] = no(a);
      set_if_zero(b.link[LK_FIRST_RIGHT], static_cast<int16_t>(-no(a)));
      best[0] = d;
      if (wf_atom* k = atom(z - 1, a.link[LK_BTM_RIGHT])) {
        b.link[LK_BTM_RIGHT] = no(*k);
        k->link[LK_TOP_LEFT] = no(b);
      }
    }
    d = dist(corner(a, WZ_RD), corner(b, WZ_LU));
    if ((a.link[LK_BTM_RIGHT] == 0 || b.link[LK_TOP_UP] == 0) && d < kCornerGap && d < best[1]) {
      a.link[LK_BTM_RIGHT] = no(b);
      b.link[LK_TOP_UP] = no(a);
      set_if_zero(b.link[LK_FIRST_LEFT], static_cast<int16_t>(-no(a)));
      best[1] = d;
      if (wf_atom* k = atom(z - 1, a.link[LK_BTM_LEFT])) {
        b.link[LK_TOP_LEFT] = no(*k);
        k->link[LK_BTM_RIGHT] = no(b);
      }
    }
  });
}

void beams_end_to_end(int z, wf_atom& a) {
  each_other(z, a, [&](wf_atom& b) {
    if (!beam_atom(b)) return;
    if ((a.link[LK_TOP_LEFT] == 0 || b.link[LK_BTM_RIGHT] == 0) &&
        dist(corner(a, WZ_LU), corner(b, WZ_RU)) <= kBeamGap) {
      a.link[LK_TOP_LEFT] = no(b);
      b.link[LK_BTM_RIGHT] = no(a);
    }
    if ((a.link[LK_BTM_RIGHT] == 0 || b.link[LK_TOP_LEFT] == 0) &&
        dist(corner(a, WZ_RU), corner(b, WZ_LU)) <= kBeamGap) {
      a.link[LK_BTM_RIGHT] = no(b);
      b.link[LK_TOP_LEFT] = no(a);
    }
    const wf_atom* p = atom(z, a.link[LK_BTM_DOWN]);
    if (a.link[LK_BTM_RIGHT] == 0 && p && p->link[LK_TOP_RIGHT] != 0)
      a.link[LK_BTM_RIGHT] = p->link[LK_TOP_RIGHT];
    p = atom(z, a.link[LK_LEFT_DOWN]);
    if (a.link[LK_TOP_LEFT] == 0 && p && p->link[LK_TOP_LEFT] != 0)
      a.link[LK_TOP_LEFT] = p->link[LK_TOP_LEFT];
  });
}

int members(const elm_rec& e) { return e.N < ELM_MEMBERS ? e.N : int{ELM_MEMBERS}; }

// The element of edge cell (x, y, z), nullptr for a cell that is no edge of the lattice.
const elm_rec* edge_element(int x, int y, int z) {
  const idseg_rec* c = model_cell(g_model, x, y, z);
  return c && c->kind == CELL_EDGE ? ELMS(x, y, z) : nullptr;
}

// One of the pier's members has, in its cell one lattice storey lower, a foundation-beam
// piece that carries a wall (0x1000 with 0x1) along part of the member's length.
bool on_wall_foundation(const wf_atom& a) {
  constexpr uint32_t kCarrying = ATM_FOUNDATION | ATM_WALL_COLUMN;
  for (int k = 0; k < a.jt_n && k < LINE_JOINTS; ++k) {
    const wtjt_rec& j = a.jt[k];
    if (j.level <= 0) continue;
    const elm_rec* e = edge_element(j.x, j.y, j.level);
    const elm_rec* below = edge_element(j.x, j.y, j.level - 1);
    if (!e || !below || j.sub < 0 || j.sub >= members(*e)) continue;
    const elm_atm& m = e->atm[j.sub];
    for (int i = 0; i < members(*below); ++i) {
      const elm_atm& f = below->atm[i];
      if ((f.P & kCarrying) == kCarrying && f.MP < m.EP && m.MP < f.EP) return true;
    }
  }
  return false;
}

bool supported(int z, const wf_atom& a) {
  if (a.sp) return true;
  if (z <= 0) return false;
  const wf_atom* l = atom(z - 1, a.link[LK_BTM_LEFT]);
  const wf_atom* r = atom(z - 1, a.link[LK_BTM_RIGHT]);
  return (l && foundation(*l)) || (r && foundation(*r)) || (l && l->link[LK_BTM_DOWN] != 0) ||
         (r && r->link[LK_LEFT_DOWN] != 0) || on_wall_foundation(a);
}

template <class F>
void each_atom(F f) {
  wf_state& s = wf();
  for (int z = 0; z < s.levels; ++z)
    for (int k = 0; k < s.fl[z].count; ++k)
      if (!s.fl[z].atoms[k].deleted) f(z, k, s.fl[z].atoms[k]);
}

}  // namespace

int wf_link_level(int z, int k, const wf_atom& a) {
  if (upright(a)) {
    if (k == LK_TOP_UP) return z + 1;
    if (k == LK_BTM_DOWN || k == LK_BTM_LEFT || k == LK_BTM_RIGHT) return z - 1;
    return z;
  }
  if (k == LK_TOP_UP || k == LK_RIGHT_UP) return z + 1;
  if ((k == LK_FIRST_LEFT || k == LK_FIRST_RIGHT) && a.link[k] < 0) return z + 1;
  return z;
}

wf_atom* wf_linked(int z, const wf_atom& a, int k) {
  const int n = a.link[k];
  return atom(wf_link_level(z, k, a), n < 0 ? -n : n);
}

int load_paths_link(int, int) {
  each_atom([](int, int k, wf_atom& a) {
    for (int16_t& l : a.link) l = 0;
    a.link[LK_NO] = static_cast<int16_t>(k + 1);
    a.e.path_mark = 0;
  });
  each_atom([](int z, int, wf_atom& a) {
    if (upright(a)) piers_on_piers(z, a);
  });
  each_atom([](int z, int, wf_atom& a) {
    if (upright(a)) beams_at_pier_head(z, a);
  });
  each_atom([](int z, int, wf_atom& a) {
    if (upright(a)) foundation_under_pier(z, a);
  });
  each_atom([](int z, int, wf_atom& a) {
    if (beam_atom(a)) beams_end_to_end(z, a);
  });
  each_atom([](int z, int k, wf_atom& a) {
    if (!(a.flags & ATM_WALL_COLUMN) || a.link[LK_BTM_DOWN] != 0 || supported(z, a)) return;
    a.e.path_mark = 1;
    comp_logf(sj("壁の応力が伝達できない： 階[%d] 位置[%d]\n"), z, k);
  });
  return 0;
}
