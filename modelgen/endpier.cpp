// Short end wall columns (softened into beams with waist and hanging walls) and the
// cantilever marks of beams with a free end; the helpers the later wall-division passes share.
#include <cmath>

#include "common/numerics/geom.h"
#include "common/recfile/records/project.h"
#include "modelgen/gen3.h"
#include "modelgen/modelgen.h"
#include "modelgen/wd_cells.h"
#include "modelgen/wd_geom.h"

namespace gen3 {

elm_rec* any_edge(int x, int y, int z) {
  const idseg_rec* c = plan_cell(x, y, z);
  return c && c->kind == CELL_EDGE ? ELMI(x, y, z) : nullptr;
}

elm_rec* edge(int x, int y, int z) {
  return plan_hidden(x, y, z) ? nullptr : any_edge(x, y, z);
}

int line_last(int dir) { return ((dir == 0 ? plan_nx2() : plan_ny2()) - 1) / 2; }

void line_cell(int dir, int x, int y, int h, int& cx, int& cy) {
  cx = dir == 0 ? 2 * h : x;
  cy = dir == 0 ? y : 2 * h;
}

elm_rec* linked(const elm_rec& e, int p, int z) {
  const elm_cell& c = e.link[p];
  if (c.x == 0 && c.y == 0) return nullptr;
  return any_edge(c.x, c.y, z);
}

bool is_beam(uint32_t p) { return (p & (ATM_WALL_BEAM | ATM_GIRDER | ATM_SMALL_BEAM)) != 0; }

}  // namespace gen3

using gen3::edge;

namespace {

constexpr float kMinPierWidth = 450.0f;
constexpr double kPierToOpening = 0.3;

}  // namespace

int end_pier_soften(int x, int y, int z, int f, int k) {
  elm_rec* e = edge(x, y, z);
  if (!e || f < 0 || f >= wd_members(*e) || (k != 99 && (k < 0 || k >= wd_members(*e))))
    return 0;
  elm_atm& a = e->atm[f];
  const int16_t tw = wd_trunc16(a.OT[2]);
  if ((e->KJ & 3) == 0) {
    if (a.P & ATM_BEAM_ON_COLUMN) {
      a.P = ATM_GIRDER | ATM_WAIST_WALL | ATM_HANGING_WALL;
      a.OT[1] = a.ST[1];
      a.OT[2] = a.ST[2];
    } else {
      a.P = ATM_WALL_BEAM | ATM_WAIST_WALL | ATM_HANGING_WALL;
      a.OT[1] = k == 99 ? a.OT[1] / 2 : e->atm[k].OT[1];
    }
    const int16_t h = static_cast<int16_t>((e->PT[2].v - wd_trunc16(a.OT[1])) / 2);
    for (auto& za : a.ZA) {
      za[0] = wd_trunc16(a.OT[0]);
      za[1] = h;
      za[2] = tw;
    }
    return 0;
  }
  const int32_t ts = wd_top_at(*e, a.MP), te = wd_top_at(*e, a.EP);
  double w = (e->KJ & 1) ? ts : te;
  if (a.P & ATM_BEAM_ON_COLUMN) {
    a.P = ATM_GIRDER | ATM_WAIST_WALL | ATM_HANGING_WALL;
    for (int i = 0; i < 3; ++i) a.OT[i] = a.ST[i];
    glist_rec g{};
    wfc_get_entry(WF_GLIST, wd_slot(x, y, z, WS_BEAM), g);
    w -= g.depth;
  } else {
    a.P = ATM_WALL_BEAM | ATM_WAIST_WALL | ATM_HANGING_WALL;
    double d = 0;
    ipt_dist(a.MP, ts, a.EP, te, d);
    a.OT[0] = static_cast<float>(round_int(d));
    a.STLST = k == 99 ? static_cast<int16_t>(w / 2) : e->atm[k].STLST;
    ipt_line_dist(e->PT[3].u, e->PT[3].v, e->PT[2].u, e->PT[2].v, a.MP, ts - a.STLST, d);
    a.OT[1] = static_cast<float>(round_int(d));
    w -= a.STLST;
  }
  for (auto& za : a.ZA) {
    za[0] = static_cast<int16_t>(a.EP - a.MP);
    za[1] = static_cast<int16_t>(round_int(w) / 2);
    za[2] = tw;
  }
  return 0;
}

int end_pier_check(int x, int y, int z) {
  elm_rec* e = edge(x, y, z);
  if (!e) return 0;
  const int n = wd_members(*e);
  if (n == 0) return 0;
  const int32_t keep = wd_slot(x, y, z, WS_END_COLUMNS);
  for (int side = 0; side < 2; ++side) {
    if (keep & (side == 0 ? 0x1 : 0x2)) continue;
    const int c = side == 0 ? 0 : n - 1;
    const elm_atm& a = e->atm[c];
    if (!(a.P & ATM_WALL_COLUMN)) continue;
    const float w = a.OT[0];
    bool too_short = w < kMinPierWidth;
    if (!too_short) {
      if (n == 1) return 0;
      for (int o = 0; o < wd_openings(*e); ++o) {
        const elm_opn& op = e->opn[o];
        if (side == 0 ? op.ep[0].u == a.EP : op.ep[1].u == a.MP) {
          too_short = w < kPierToOpening * (op.ep[2].v - op.ep[1].v);
          break;
        }
      }
    }
    if (too_short) end_pier_soften(x, y, z, c, n == 1 ? 99 : (side == 0 ? 1 : n - 2));
  }
  return 0;
}

int cant_mark_line(int x, int y, int z, int dir) {
  const int M = 2 * gen3::line_last(dir);
  auto at = [&](int p) {
    int cx, cy;
    gen3::line_cell(dir, x, y, p / 2, cx, cy);
    elm_rec* e = edge(cx, cy, z);
    return e && wd_members(*e) > 0 ? e : nullptr;
  };
  for (int p = 2; p <= M; p += 2) {
    elm_rec* e = at(p);
    if (!e || !gen3::is_beam(e->atm[0].P) || (e->link_mask & 0xF03)) continue;
    const elm_rec* prev = gen3::linked(*e, 0, z);
    const bool prev_free =
        prev && wd_members(*prev) > 0 && (prev->atm[wd_members(*prev) - 1].P & ATM_CANT_END);
    if (!(e->link_mask & 0x4) || prev_free) e->atm[0].P |= ATM_CANT_END;
  }
  for (int p = M - 2; p >= 0; p -= 2) {
    elm_rec* e = at(p);
    if (!e) continue;
    elm_atm& last = e->atm[wd_members(*e) - 1];
    if (!gen3::is_beam(last.P) || (e->link_mask & 0xF030)) continue;
    if (e->link_mask & 0x8) {
      const elm_rec* next = gen3::linked(*e, 7, z);
      if (!next || wd_members(*next) == 0 || !(next->atm[0].P & ATM_CANT_START)) continue;
    }
    last.P |= ATM_CANT_START;
  }
  constexpr uint32_t both = ATM_CANT_START | ATM_CANT_END;
  for (int p = 0; p <= M; p += 2) {
    elm_rec* e = at(p);
    if (!e) continue;
    for (elm_atm* a : {&e->atm[0], &e->atm[wd_members(*e) - 1]})
      if ((a->P & both) == both) a->P &= ~both;
  }
  return 0;
}

int cant_mark() {
  const int nz = plan_levels();
  for (int y = 1; y < plan_ny2() - 1; y += 2)
    for (int z = 0; z < nz; ++z) cant_mark_line(0, y, z, 0);
  for (int x = 1; x < plan_nx2() - 1; x += 2)
    for (int z = 0; z < nz; ++z) cant_mark_line(x, 0, z, 1);
  return 0;
}
