// Walls without a wall below: a wall standing on a floor or a small beam turns the beams on
// its wall columns into the members themselves; in the wall-type concrete storeys a wall
// column standing partly over an opening below is cut into supported stretches (wall
// columns) and unsupported ones (wall beams or girders with waist and hanging walls).
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/numerics/geom.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/memtrace.h"
#include "platform/plat_text.h"
#include "modelgen/gen3.h"
#include "modelgen/modelgen.h"
#include "modelgen/wd_cells.h"
#include "modelgen/walldiv.h"
#include "modelgen/wd_geom.h"

using gen3::edge;

namespace {

constexpr int16_t kAxialWall = 2;

bool sloped(const elm_rec& e) { return (e.KJ & 3) != 0; }

double top_at(const elm_rec& e, double u) {
  return lin_interp(e.PT[3].u, e.PT[3].v, e.PT[2].u, e.PT[2].v, u);
}

double slope_of(const elm_rec& e) {
  if (!sloped(e)) return 0;
  return std::atan2(std::fabs(double(e.PT[2].v) - e.PT[3].v),
                    std::fabs(double(e.PT[2].u) - e.PT[3].u));
}

// Depth of a beam of list depth d measured plumb under a top of slope th (whole mm, held in
// the int16 member field).
int16_t plumb_depth(int16_t d, double th) {
  const double v = d / std::cos(th);
  return static_cast<int16_t>(std::isfinite(v) ? std::clamp(v, -32768.0, 32767.0) : 0.0);
}

bool small_beam_kind(int16_t k) { return k == 3 || k == 5; }

// Visits every inner X edge then every inner Y edge of levels 1..nz-1.
template <class F>
void inner_edges(F fn) {
  const int nx2 = plan_nx2(), ny2 = plan_ny2();
  for (int y = 1; y <= ny2 - 2; y += 2)
    for (int x = 2; x <= nx2 - 3; x += 2) fn(x, y);
  for (int x = 1; x <= nx2 - 2; x += 2)
    for (int y = 2; y <= ny2 - 3; y += 2) fn(x, y);
}

}  // namespace

int floor_wall_elem(int x, int y, int z) {
  if (!(wd_flags(x, y, z) & EDGE_WALL)) return 0;
  int16_t kind = 0;
  float thick = 0;
  if (!wd_wall_of(x, y, z, kind, thick) || kind != kAxialWall) return 0;
  elm_rec* e = edge(x, y, z);
  if (!e) return 0;
  for (int i = 0; i < wd_members(*e); ++i) {
    elm_atm& a = e->atm[i];
    if ((a.P & (ATM_WALL_COLUMN | ATM_BEAM_ON_COLUMN)) !=
        (ATM_WALL_COLUMN | ATM_BEAM_ON_COLUMN))
      continue;
    glist_rec g{};
    wfc_get_entry(WF_GLIST, wd_slot(x, y, z, WS_BEAM), g);
    a.P &= ~(ATM_WALL_COLUMN | ATM_BEAM_ON_COLUMN);
    a.P |= small_beam_kind(g.kind) ? ATM_SMALL_BEAM : ATM_GIRDER;
    for (int k = 0; k < 3; ++k) {
      a.OT[k] = a.ST[k];
      a.ST[k] = 0;
    }
    a.LST = a.STLST;
    const int32_t h = sloped(*e) ? std::min(round_int(top_at(*e, a.MP)), round_int(top_at(*e, a.EP)))
                                 : e->PT[3].v;
    a.STLST = plumb_depth(g.depth, slope_of(*e));
    if (h != a.STLST) {
      a.P |= ATM_WAIST_WALL | ATM_HANGING_WALL;
      const int16_t half = static_cast<int16_t>((h - a.STLST) / 2);
      const int16_t za[3] = {static_cast<int16_t>(a.EP - a.MP), half, wd_trunc16(a.OT[2])};
      for (int k = 0; k < 3; ++k) a.ZA[0][k] = za[k];
      if (!sloped(*e))
        for (int k = 0; k < 3; ++k) a.ZA[1][k] = za[k];
    }
  }
  return 0;
}

int floor_wall_pass() {
  inner_edges([](int x, int y) {
    for (int z = 1; z < plan_levels(); ++z) floor_wall_elem(x, y, z);
  });
  return 0;
}

int found_beam_below(int x, int y, int z) {
  const elm_rec* e = gen3::any_edge(x, y, z - 2);
  return e && wd_members(*e) > 0 && (e->atm[0].P & ATM_FOUNDATION) ? 1 : 0;
}

int wall_member_at(int x, int y, int z, int32_t pos) {
  const elm_rec* e = gen3::any_edge(x, y, z);
  if (!e) return -1;
  for (int i = 0; i < wd_members(*e); ++i)
    if ((e->atm[i].P & ATM_WALL_COLUMN) && e->atm[i].MP == pos) return i;
  return -1;
}

int rc_wall_split_member(int x, int y, int z, int n, const rc_segment* seg) {
  elm_rec* e = gen3::any_edge(x, y, z);
  if (!e || n <= 0) return 0;
  const int i0 = wall_member_at(x, y, z, seg[0].start);
  if (i0 < 0) return 0;
  const int N = wd_members(*e);
  if (N + n - 1 > ELM_MEMBERS) {
    comp_logf("wall split (%d,%d,%d): %d members do not fit\n", x, y, z, N + n - 1);
    return -1;
  }
  for (int k = N - 1; k > i0; --k) e->atm[k + n - 1] = e->atm[k];
  e->N = static_cast<uint8_t>(N + n - 1);
  const elm_atm src = e->atm[i0];
  const int32_t H0 = int32_t(src.OT[1]);
  const int16_t T0 = static_cast<int16_t>(int32_t(src.OT[2]));
  const bool beam_edge = (wd_flags(x, y, z) & EDGE_BEAM) != 0;
  const bool slope = sloped(*e);
  const double th = slope_of(*e);
  for (int k = 0; k < n; ++k) {
    elm_atm& a = e->atm[i0 + k];
    a = src;
    const int32_t u0 = seg[k].start, u1 = seg[k].start + seg[k].length;
    double g = seg[k].length;
    int32_t y0 = 0, y1 = 0, h = H0;
    if (slope) {
      y0 = round_int(top_at(*e, u0));
      y1 = round_int(top_at(*e, u1));
      ipt_dist(u0, y0, u1, y1, g);
      h = std::min(y0, y1);
    }
    if (seg[k].kind == 2) {
      a.OT[0] = static_cast<float>(round_int(g));
      if (beam_edge) {
        a.P = ATM_GIRDER;
        glist_rec gl{};
        wfc_get_entry(WF_GLIST, src.STLST, gl);
        a.OT[1] = src.ST[1];
        a.STLST = plumb_depth(gl.depth, th);
        a.OT[2] = gl.width;
      } else {
        a.P = ATM_WALL_BEAM;
        a.STLST = static_cast<int16_t>(round_int(h / 2.0));
        if (slope) {
          double d = 0;
          ipt_line_dist(e->PT[3].u, e->PT[3].v, e->PT[2].u, e->PT[2].v, u0, y0 - a.STLST, d);
          a.OT[1] = static_cast<float>(round_int(d));
        } else {
          a.OT[1] = a.STLST;
        }
        a.OT[2] = T0;
      }
      for (auto& s : a.ST) s = 0;
      for (auto& za : a.ZA)
        for (auto& v : za) v = 0;
      const int32_t rh = round_int(h);
      if (rh != a.STLST) {
        a.P |= ATM_WAIST_WALL | ATM_HANGING_WALL;
        a.ZA[0][0] = static_cast<int16_t>(seg[k].length);
        a.ZA[0][1] = static_cast<int16_t>((rh - a.STLST) / 2);
        a.ZA[0][2] = T0;
        if (!slope) {
          a.ZA[1][0] = static_cast<int16_t>(seg[k].length);
          a.ZA[1][1] = static_cast<int16_t>(rh - a.STLST - a.ZA[0][1]);
          a.ZA[1][2] = T0;
        }
      }
      a.LST = static_cast<int16_t>(wd_slot(x, y, z, WS_WALL));
      a.split_beam = 1;
    } else {
      a.P = ATM_WALL_COLUMN;
      a.OT[0] = static_cast<float>(seg[k].length);
      a.ST[0] = static_cast<int16_t>(round_int(g));
      a.OT[1] = static_cast<float>(slope ? round_int((y0 + y1) / 2.0) : H0);
      a.OT[2] = T0;
      if (beam_edge) {
        a.P |= ATM_BEAM_ON_COLUMN;
      } else {
        a.ST[1] = a.ST[2] = 0;
      }
      for (auto& za : a.ZA)
        for (auto& v : za) v = 0;
    }
    a.MP = u0;
    a.EP = u1;
  }
  return 0;
}

int rc_wall_split_elem(int x, int y, int z) {
  elm_rec* e = gen3::any_edge(x, y, z);
  const elm_rec* below = gen3::any_edge(x, y, z - 1);
  if (!e || !below) return 0;
  const int32_t L = e->PT[1].u;
  if (L <= 0) return 0;
  std::vector<uint8_t> map;
  try {
    map.assign(static_cast<size_t>(L), 0);
  } catch (...) {
    mbox_fatal(sj("壁自動(4) Malloc Error!"));
    return -1;
  }
  auto cover = [&](const elm_rec& r, uint8_t bit) {
    for (int i = 0; i < wd_members(r); ++i) {
      const elm_atm& a = r.atm[i];
      if (!(a.P & ATM_WALL_COLUMN)) continue;
      for (int32_t k = std::max(a.MP, 0); k < a.MP + a.OT[0] && k < L; ++k) map[k] |= bit;
    }
  };
  cover(*below, 0x1);
  cover(*e, 0x2);
  struct col {
    int32_t s, n;
  };
  std::vector<col> cols;
  for (int i = 0; i < wd_members(*e); ++i)
    if (e->atm[i].P & ATM_WALL_COLUMN) cols.push_back({e->atm[i].MP, int32_t(e->atm[i].OT[0])});
  for (const col& c : cols) {
    std::vector<rc_segment> segs;
    int32_t sup = 0, uns = 0;
    bool last_sup = false;
    for (int32_t k = c.s; k < c.s + c.n; ++k) {
      const bool on = k >= 0 && k < L && map[k] == 3;
      if (on) {
        if (uns > 0) segs.push_back({2, uns, k - uns});
        uns = 0;
        ++sup;
      } else {
        if (sup > 0) segs.push_back({1, sup, k - sup});
        sup = 0;
        ++uns;
      }
      last_sup = on;
      if (k == c.s + c.n - 1) {
        if (last_sup) segs.push_back({1, sup, k - sup + 1});
        else segs.push_back({2, uns, k - uns + 1});
      }
    }
    if (!segs.empty()) rc_wall_split_member(x, y, z, static_cast<int>(segs.size()), segs.data());
  }
  return 0;
}

int rc_wall_split_pass() {
  jis_k_rec j{};
  if (wfc_get(WF_JIS_K, 0, j) != WFC_GET_OK || j.storey_mode != 2)
    return 0;
  const int nz = plan_levels();
  inner_edges([nz](int x, int y) {
    int f = 0;
    for (int z = 2; z < nz; ++z) {
      wkai_rec k{};
      if (wfc_get(WF_WKAI, nz - z, k) != WFC_GET_OK || k.kind == 0) return;
      if (f == 0) f = found_beam_below(x, y, z);
      if (f == 1) rc_wall_split_elem(x, y, z);
    }
  });
  return 0;
}
