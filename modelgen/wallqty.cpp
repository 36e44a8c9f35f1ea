// Element positions along the grid lines (start offsets, line coordinate, base elevation,
// position from the line start, member re-basing) and the wall-quantity records: wall runs
// along a line (WK_ELM) and the wall areas of each level (WK_TTL).
#include <vector>

#include "common/recfile/recfile.h"
#include "common/recfile/records/wallqty.h"
#include "modelgen/gen3.h"
#include "modelgen/modelgen.h"
#include "modelgen/wd_cells.h"

using gen3::edge;

namespace {

int line_dir(int x, int y) { return edge_along_x(x, y) ? 0 : 1; }

bool is_wall(uint32_t p) { return (p & ATM_WALL_COLUMN) && !(p & ATM_FOUNDATION); }

const elm_atm* last_member(const elm_rec* e) {
  return e && wd_members(*e) > 0 ? &e->atm[wd_members(*e) - 1] : nullptr;
}

bool has_wall(const elm_cell& c, int z) {
  return !(c.x == 0 && c.y == 0) && (wd_flags(c.x, c.y, z) & EDGE_WALL);
}

bool founded(int x, int y, int z) {
  const elm_rec* u = gen3::any_edge(x, y, z);
  return u && wd_members(*u) > 0 && (u->atm[0].P & ATM_FOUNDATION);
}

struct qty_member {
  int x, y, i;
};

struct qty_run {
  int z;
  uint16_t l = 0;
  int16_t t = 0;
  std::vector<qty_member> m;

  void close() {
    const qty_member f = m.front(), g = m.back();
    const elm_rec* F = ELMI(f.x, f.y, z);
    const elm_rec* G = ELMI(g.x, g.y, z);
    uint8_t sp = 0;
    if (F && founded(f.x, f.y, z - 1) &&
        (f.i != 0 || F->atm[f.i].MP != 0 || !has_wall(F->link[0], z - 1)))
      sp |= WK_START_FREE;
    if (G && founded(g.x, g.y, z - 1) &&
        !(g.i == wd_members(*G) - 1 && G->atm[g.i].EP == G->PT[1].u &&
          has_wall(G->link[7], z - 1)))
      sp |= WK_END_FREE;
    wk_elm_rec r{};
    r.t = t;
    r.sp = sp;
    r.l = l;
    r.wa = (static_cast<uint16_t>(t) / 10.0f) * (l / 10.0f);
    if (wfc_writ(WF_WK_ELM, plan().wk_elm_next, 1, &r) < 0) comp_logf("WK_ELM write error %d\n", plan().wk_elm_next);
    for (const qty_member& q : m)
      if (elm_rec* e = ELMI(q.x, q.y, z)) e->atm[q.i].wk_elm = plan().wk_elm_next;
    ++plan().wk_elm_next;
    m.clear();
  }
};

}  // namespace

int line_offset_set(int x, int y, int z) {
  const int dir = line_dir(x, y);
  int32_t s = 0;
  for (int h = 0; h <= gen3::line_last(dir); ++h) {
    int cx, cy;
    gen3::line_cell(dir, x, y, h, cx, cy);
    elm_rec* e = edge(cx, cy, z);
    if (!e) continue;
    e->MP = s;
    s += e->PT[1].u;
  }
  return 0;
}

int line_coord_set() {
  const elm_rec* ex = gen3::any_edge(2, 1, 0);
  const elm_rec* ey = gen3::any_edge(1, 2, 0);
  comp_logf("xo[%ld] yo[%ld]\n", static_cast<long>(ex ? ex->O_PT[0] : 0),
            static_cast<long>(ey ? ey->O_PT[1] : 0));
  const int nz = plan_levels();
  for (int y = 1; y <= plan_ny2() - 2; y += 2)
    for (int z = 0; z < nz; ++z)
      for (int x = 2; x <= plan_nx2() - 1; x += 2) {
        elm_rec* e = gen3::any_edge(x, y, z);
        if (!e) continue;
        e->PT[4].v = e->O_PT[0];
        if (x == 2)
          if (elm_rec* m = gen3::any_edge(0, y, z)) m->PT[4].v = e->O_PT[0];
      }
  for (int x = 1; x <= plan_nx2() - 2; x += 2)
    for (int z = 0; z < nz; ++z)
      for (int y = 2; y <= plan_ny2() - 1; y += 2) {
        elm_rec* e = gen3::any_edge(x, y, z);
        if (!e) continue;
        e->PT[4].v = e->O_PT[1];
        if (y == 2)
          if (elm_rec* m = gen3::any_edge(x, 0, z)) m->PT[4].v = e->O_PT[1];
      }
  return 0;
}

int line_pos_set() {
  const int nz = plan_levels();
  for (int dir = 0; dir < 2; ++dir) {
    const int lines = dir == 0 ? plan_ny2() : plan_nx2();
    const int along = dir == 0 ? plan_nx2() : plan_ny2();
    for (int l = 1; l <= lines - 2; l += 2) {
      auto at = [&](int p, int z) {
        return dir == 0 ? gen3::any_edge(p, l, z) : gen3::any_edge(l, p, z);
      };
      const elm_rec* s0 = at(2, 0);
      if (!s0) continue;
      const int32_t a = s0->O_PT[dir];
      for (int z = 0; z < nz; ++z) {
        const elm_rec* sz = at(2, z);
        if (!sz) continue;
        const int32_t b = sz->O_PT[dir];
        for (int p = 2; p <= along - 3; p += 2)
          if (elm_rec* e = at(p, z)) e->KX = p == 2 ? b - a : e->MP + b - a;
      }
    }
  }
  return 0;
}

int member_rebase_line(int x, int y, int z) {
  const int dir = line_dir(x, y);
  for (int h = 0; h <= gen3::line_last(dir); ++h) {
    int cx, cy;
    gen3::line_cell(dir, x, y, h, cx, cy);
    elm_rec* e = edge(cx, cy, z);
    if (!e || wd_members(*e) == 0 || e->PT[0].u == e->PT[3].u) continue;
    const int32_t d = e->atm[0].MP;
    for (int i = 0; i < wd_members(*e); ++i) {
      e->atm[i].MP -= d;
      e->atm[i].EP -= d;
    }
    e->MP += d;
  }
  return 0;
}

int level_base_set(int x, int y, int) {
  const int dir = line_dir(x, y) == 0 ? 0 : 1;
  int32_t s = 0;
  for (int z = 0; z < plan_levels(); ++z) {
    elm_rec* e = gen3::any_edge(x, y, z);
    if (!e) continue;
    e->PT[4].u = s;
    if (dir == 0 && x == 2)
      if (elm_rec* m = gen3::any_edge(0, y, z)) m->PT[4].u = s;
    if (dir == 1 && y == 2)
      if (elm_rec* m = gen3::any_edge(x, 0, z)) m->PT[4].u = s;
    s += e->PT[3].v;
  }
  return 0;
}

int wall_qty_line(int x, int y, int z, int dir) {
  qty_run r;
  r.z = z;
  const int K = gen3::line_last(dir);
  for (int h = 1; h <= K - 1; ++h) {
    int cx, cy;
    gen3::line_cell(dir, x, y, h, cx, cy);
    elm_rec* e = edge(cx, cy, z);
    if (!e) continue;
    const int n = wd_members(*e);
    const int32_t L = e->PT[1].u;
    for (int i = 0; i < n; ++i) {
      const elm_atm& a = e->atm[i];
      const bool last = i == n - 1;
      if (!r.m.empty()) {
        bool brk = !is_wall(a.P);
        if (!brk && i == 0) {
          if (e->atm[0].MP != 0) {
            brk = true;
          } else if (e->link[0].x != 0 && e->link[0].y != 0) {
            const elm_rec* p = gen3::any_edge(e->link[0].x, e->link[0].y, z);
            const elm_atm* pl = last_member(p);
            brk = !pl || pl->EP != p->PT[1].u;
          }
        }
        if (!brk && i > 0) brk = e->atm[i - 1].EP != a.MP;
        if (!brk) {
          r.l = static_cast<uint16_t>(int32_t(r.l + a.OT[0]));
          if (last && a.EP == L) r.l = static_cast<uint16_t>(r.l + e->WSID[1]);
          r.m.push_back({cx, cy, i});
          continue;
        }
        r.close();
      }
      if (!is_wall(a.P)) continue;
      r.t = static_cast<int16_t>(int32_t(a.OT[2]));
      r.l = static_cast<uint16_t>(int32_t(a.OT[0]));
      if (i == 0 && e->atm[0].MP == 0) r.l = static_cast<uint16_t>(r.l + e->WSID[0]);
      if (last && a.EP == L) r.l = static_cast<uint16_t>(r.l + e->WSID[1]);
      r.m.assign(1, {cx, cy, i});
    }
    if (!r.m.empty() && (n == 0 || h == K - 1)) r.close();
  }
  return 0;
}

int wall_qty_total(int z) {
  float sum[2] = {0, 0};
  int32_t last = -1;
  for (int dir = 0; dir < 2; ++dir) {
    const int lines = dir == 0 ? plan_ny2() : plan_nx2();
    const int along = dir == 0 ? plan_nx2() : plan_ny2();
    for (int l = 1; l <= lines - 2; l += 2)
      for (int p = 2; p <= along - 3; p += 2) {
        const elm_rec* e = dir == 0 ? edge(p, l, z) : edge(l, p, z);
        if (!e) continue;
        for (int i = 0; i < wd_members(*e); ++i) {
          if (!is_wall(e->atm[i].P)) continue;
          const int32_t r = e->atm[i].wk_elm;
          if (r == last) continue;
          wk_elm_rec w{};
          if (r >= 0 && r < plan().wk_elm_next && wfc_get(WF_WK_ELM, r, w) == WFC_GET_OK)
            sum[dir] += w.wa;
          last = r;
        }
      }
  }
  wk_ttl_rec t{};
  t.wa[0] = sum[0];
  t.wa[1] = sum[1];
  if (wfc_writ(WF_WK_TTL, plan().wk_ttl_next, 1, &t) < 0) comp_logf("WK_TTL write error %d\n", plan().wk_ttl_next);
  ++plan().wk_ttl_next;
  return 0;
}

int wall_qty_pass() {
  wfc_clear(WF_WK_ELM);
  plan().wk_elm_next = 0;
  const int nz = plan_levels();
  for (int y = 1; y <= plan_ny2() - 2; y += 2)
    for (int z = 1; z < nz; ++z) wall_qty_line(0, y, z, 0);
  for (int x = 1; x <= plan_nx2() - 2; x += 2)
    for (int z = 1; z < nz; ++z) wall_qty_line(x, 0, z, 1);
  wfc_clear(WF_WK_TTL);
  plan().wk_ttl_next = 0;
  for (int z = 1; z < nz; ++z) wall_qty_total(z);
  return 0;
}
