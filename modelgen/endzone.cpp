// Beam end zones (the part of a wall beam or girder over the wall column it rests on) and the
// use marks of the reinforcing-bar masters the wall and beam reinforcement masters refer to.
#include <cmath>
#include <new>
#include <vector>

#include "common/numerics/geom.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/seismic.h"
#include "modelgen/gen3.h"
#include "modelgen/modelgen.h"
#include "modelgen/wd_cells.h"

namespace {

std::vector<gl_elm_rec>* g_gl = nullptr;  // GL_ELM records while gl_end_zones runs

constexpr uint32_t kBeam = ATM_WALL_BEAM | ATM_GIRDER;

struct neighbour {
  int x, y, z, m;
};

bool margin(int x, int y) {
  if (edge_along_x(x, y)) return x == 0 || x == plan_nx2() - 1;
  return y == 0 || y == plan_ny2() - 1;
}

// Neighbours of member m of (x, y, z) at its effective ends; result bits as documented.
int gl_beam_neighbours(uint32_t ends, int x, int y, int z, int m, neighbour out[2], double a) {
  const elm_rec* e = gen3::any_edge(x, y, z);
  out[0] = out[1] = {x, y, z, m};
  if (!e) return 0;
  const int n = wd_members(*e);
  int r = 0;
  auto within = [&](int lx, int ly) { return std::fabs(elm_plan_angle(lx, ly, z) - a) <= 1.0; };
  if (ends & ATM_BEAM_FIRST) {
    if (m > 0) {
      if (!(e->atm[m - 1].P & kBeam)) {
        out[0] = {x, y, z, m - 1};
        r |= 0x1;
      }
    } else if ((e->link_mask & 0x0004) && !(e->link_mask & 0x0F03)) {
      const elm_cell c = e->link[0];
      const elm_rec* l = gen3::any_edge(c.x, c.y, z);
      if (l && wd_members(*l) > 0 && !(l->atm[wd_members(*l) - 1].P & kBeam) && within(c.x, c.y)) {
        out[0] = {c.x, c.y, z, wd_members(*l) - 1};
        r |= 0x11;
      }
    }
  }
  if (ends & ATM_BEAM_LAST) {
    if (m < n - 1) {
      if (!(e->atm[m + 1].P & kBeam)) {
        out[1] = {x, y, z, m + 1};
        r |= 0x2;
      }
    } else if ((e->link_mask & 0x0008) && !(e->link_mask & 0xF030)) {
      const elm_cell c = e->link[7];
      const elm_rec* l = gen3::any_edge(c.x, c.y, z);
      if (l && wd_members(*l) > 0 && !(l->atm[0].P & kBeam) && within(c.x, c.y)) {
        out[1] = {c.x, c.y, z, 0};
        r |= 0x22;
      }
    }
  }
  return r;
}

int32_t half_round(double v) { return round_int(v / 2); }

}  // namespace

double elm_plan_angle(int x, int y, int z) {
  const elm_rec* e = gen3::any_edge(x, y, z);
  if (!e) return 0;
  if (margin(x, y)) return e->R / 100.0;
  const edge_node_recs n = model_edge_nodes(g_model, x, y, z);
  const pseg_rec* s = n.start;
  const pseg_rec* t = n.end;
  if (!s || !t) return 0;
  return std::atan2(double(t->y) - s->y, double(t->x) - s->x) * (180.0 / KOBU_PI);
}

int gl_end_zone(int x, int y, int z, int m, int n) {
  elm_rec* e = gen3::any_edge(x, y, z);
  if (!e || m < 0 || m >= wd_members(*e) || n <= 0) return 0;
  elm_atm& a = e->atm[m];
  if (a.P & (ATM_CANT_START | ATM_CANT_END)) return 0;
  const double ang = elm_plan_angle(x, y, z);
  neighbour nb[2];
  const int r = gl_beam_neighbours(a.P & (ATM_BEAM_FIRST | ATM_BEAM_LAST), x, y, z, m, nb, ang);
  if (!(r & 0x3)) return 0;
  const int32_t limit = (a.P & ATM_TWO_BY_FOUR) ? 0 : round_int(a.OT[1] / n);
  gl_elm_rec* g = (g_gl && a.GL_REC >= 0 && size_t(a.GL_REC) < g_gl->size())
                      ? &(*g_gl)[size_t(a.GL_REC)]
                      : nullptr;
  for (int side = 0; side < 2; ++side) {
    const int bit = side == 0 ? 0x1 : 0x2, across = side == 0 ? 0x10 : 0x20;
    if (!(r & bit) || ((r & across) && e->WSID[side] != 0)) continue;
    elm_rec* ne = gen3::any_edge(nb[side].x, nb[side].y, nb[side].z);
    if (!ne) continue;
    elm_atm& na = ne->atm[nb[side].m];
    int32_t s = half_round(na.ST[0]);
    if (s == 0) s = half_round(na.OT[0]);
    const int16_t zone = static_cast<int16_t>(std::min(s, limit));
    a.MD_L[side] = zone;
    na.MD_L[1 - side] = zone;
    if (g) g->MD_L[side] = zone;
  }
  return 0;
}

int gl_end_zones() {
  const int32_t k = wfc_rcnt(WF_GL_ELM);
  if (k <= 0) return 0;
  std::vector<gl_elm_rec> gl;
  try {
    gl.resize(static_cast<size_t>(k));
  } catch (const std::bad_alloc&) {
    comp_log("GL MALLOC ERROR\n");
    return -1;
  }
  if (wfc_recsize(WF_GL_ELM) != int32_t(sizeof(gl_elm_rec)) ||
      wfc_read(WF_GL_ELM, 0, k, gl.data(), gl.size() * sizeof(gl_elm_rec)) < 0) {
    comp_log("GL_ELM read error\n");
    return -1;
  }
  for (gl_elm_rec& g : gl) g.MD_L[0] = g.MD_L[1] = 0;
  jis_k_rec j{};
  if (wfc_get(WF_JIS_K, 0, j) != WFC_GET_OK) return 0;
  if (j.end_zone != 0 && j.end_zone_div != 0) {
    g_gl = &gl;
    for (int z = 0; z < plan_levels(); ++z)
      for (int y = 1; y <= plan_ny2() - 2; ++y)
        for (int x = 1; x <= plan_nx2() - 2; ++x) {
          const elm_rec* e = gen3::edge(x, y, z);
          if (!e) continue;
          for (int m = 0; m < wd_members(*e); ++m) {
            const uint32_t p = e->atm[m].P;
            if ((p & kBeam) && !(p & ATM_FOUNDATION)) gl_end_zone(x, y, z, m, j.end_zone_div);
          }
        }
    g_gl = nullptr;
  }
  if (wfc_writ(WF_GL_ELM, 0, k, gl.data()) < 0) comp_log("GL_ELM write error\n");
  return 0;
}

int use_tekkin() {
  const int32_t nt = wfc_rcnt(WF_MTETSU), ng = wfc_rcnt(WF_MLGIR), nh = wfc_rcnt(WF_MHIWLL),
                nw = wfc_rcnt(WF_MLWLL);
  std::vector<mtetsu_rec> t;
  std::vector<mlgir_rec> g;
  std::vector<mhiwll_rec> h;
  std::vector<mlwll_rec> w;
  try {
    t.resize(size_t(std::max(nt, 0)));
    g.resize(size_t(std::max(ng, 0)));
    h.resize(size_t(std::max(nh, 0)));
    w.resize(size_t(std::max(nw, 0)));
  } catch (const std::bad_alloc&) {
    comp_log("use_tekkin() iimalloc error\n");
    return -1;
  }
  auto load = [](int file, auto& v) {
    using T = typename std::remove_reference_t<decltype(v)>::value_type;
    if (v.empty()) return true;
    return wfc_recsize(file) == int32_t(sizeof(T)) &&
           wfc_read(file, 0, int32_t(v.size()), v.data(), v.size() * sizeof(T)) >= 0;
  };
  if (t.empty()) return 0;
  if (!load(WF_MTETSU, t) || !load(WF_MLGIR, g) || !load(WF_MHIWLL, h) || !load(WF_MLWLL, w)) {
    comp_log("use_tekkin() read error\n");
    return -1;
  }
  for (size_t i = 0; i < t.size(); ++i) {
    const int16_t no = static_cast<int16_t>(i + 1);
    bool used = false;
    for (const mlgir_rec& r : g) used = used || r.bar_grade == no || r.stp_grade == no;
    for (const mhiwll_rec& r : h) used = used || r.grade[0] == no || r.grade[1] == no;
    for (const mlwll_rec& r : w) used = used || r.grade == no;
    t[i].used = used ? 1 : 0;
  }
  if (wfc_writ(WF_MTETSU, 0, int32_t(t.size()), t.data()) < 0) comp_log("MTETSU write error\n");
  return 0;
}
