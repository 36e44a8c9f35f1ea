// Self weight of walls and beams standing on floors (wj_jijyu_set) and of single members
// (mj_jijyu).
#include "modelgen/selfweight.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "common/numerics/geom.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/storey.h"
#include "common/recfile/records/walldiv.h"
#include "common/memload/kj.h"
#include "modelgen/wd_cells.h"
#include "modelgen/wd_geom.h"
#include "platform/plat_text.h"

namespace {

constexpr int kMaxRegions = 8;  // carrying regions one edge can touch (two in a sound model)
constexpr int kMaxLayers = 10;

mj_check_fn g_check = nullptr;

// KW_MJS fields beyond the origin cell (region SLIST entry at 6, wall weight at 8).
constexpr size_t kMjsSlistAt = 6, kMjsWeightAt = 8;
void mjs_slist_set(kw_mjs_rec& r, int16_t v) {
  std::memcpy(reinterpret_cast<char*>(&r) + kMjsSlistAt, &v, sizeof v);
}
float mjs_weight(const kw_mjs_rec& r) {
  float v;
  std::memcpy(&v, reinterpret_cast<const char*>(&r) + kMjsWeightAt, sizeof v);
  return v;
}
void mjs_weight_set(kw_mjs_rec& r, float v) {
  std::memcpy(reinterpret_cast<char*>(&r) + kMjsWeightAt, &v, sizeof v);
}

struct region {
  int x0, y0, x1, y1, z;
  int16_t slist;
};

// Floor regions of level z by their origin panels (floor bits 0x1 | 0x2), row by row.
template <class F>
void regions_of(int z, F&& fn) {
  const int nx2 = plan_nx2(), ny2 = plan_ny2();
  for (int y = 2; y < ny2 - 2; y += 2)
    for (int x = 2; x < nx2 - 2; x += 2) {
      if (!(wd_flags(x, y, z) & (PANEL_FLOOR | PANEL_SMALL_BEAMS))) continue;
      const sseg_rec* s = wd_sseg(x, y, z);
      if (!s) continue;
      const region r{x, y, s->far_x, s->far_y, z, s->slist[0]};
      if (!fn(r)) return;
    }
}

// Where edge (x, y) lies against region r: 1 inside, 2 on the lower (left) side, 4 on the
// upper (right) side, 0 elsewhere.
int edge_on(const region& r, int x, int y) {
  if (wd_runs_x(x, y)) {
    if (x < r.x0 || x > r.x1) return 0;
    if (y > r.y0 && y < r.y1) return 1;
    if (y == r.y0 - 1) return 2;
    if (y == r.y1 + 1) return 4;
    return 0;
  }
  if (y < r.y0 || y > r.y1) return 0;
  if (x > r.x0 && x < r.x1) return 1;
  if (x == r.x0 - 1) return 2;
  if (x == r.x1 + 1) return 4;
  return 0;
}

bool region_inside(int x, int y, int z, region& out) {
  bool found = false;
  regions_of(z, [&](const region& r) {
    if (edge_on(r, x, y) != 1) return true;
    out = r;
    found = true;
    return false;
  });
  return found;
}

// Plan points of the end nodes of edge (x, y) on level z.
bool edge_ends(int x, int y, int z, int32_t a[2], int32_t b[2]) {
  const bool xd = wd_runs_x(x, y);
  const pseg_rec* p = wd_node(xd ? x - 1 : x, xd ? y : y - 1, z);
  const pseg_rec* q = wd_node(xd ? x + 1 : x, xd ? y : y + 1, z);
  if (!p || !q) return false;
  a[0] = p->x;
  a[1] = p->y;
  b[0] = q->x;
  b[1] = q->y;
  return true;
}

double conc_gamma(int file, int z) {
  const int row = plan_levels() - 1 - z;
  if (row < 0 || row >= wfc_rcnt(file)) return 0;
  int16_t code = 0;
  if (file == WF_SO_GS) {
    so_gs_rec r;
    if (wfc_get(file, row, r) != WFC_GET_OK)
      return 0;
    code = r.beam_conc;
  } else {
    ki_wl_rec r;
    if (wfc_get(file, row, r) != WFC_GET_OK)
      return 0;
    code = r.wall_conc;
  }
  mconc_rec m;
  if (wfc_get_entry(WF_MCONC, code, m) != WFC_GET_OK || !std::isfinite(m.gamma)) return 0;
  return m.gamma;
}

int append(int file, const void* rec) {
  const int32_t n = wfc_rcnt(file);
  return wfc_writ(file, n, 1, rec) < 0 ? -1 : 0;
}

// The region cells of the KW_MJS records, mirroring the file so that a wall finds its
// region's record without reading the file through. Reloaded whenever the file's count or
// the project differs from what it mirrors.

void mjs_mirror() {
  plan_state& p = plan();
  const int32_t n = wfc_rcnt(WF_KW_MJS);
  if (p.mjs_project == wfc_env.project && static_cast<int32_t>(p.mjs_keys.size()) == n) return;
  p.mjs_keys.clear();
  p.mjs_project = wfc_env.project;
  for (int32_t i = 0; i < n; ++i) {
    kw_mjs_rec m{};
    wfc_get(WF_KW_MJS, i, m);
    p.mjs_keys.push_back({m.x, m.y, m.z});
  }
}

void mjs_add(const region& r, int zb, double w) {
  mjs_mirror();
  const std::vector<plan_state::mjs_key>& keys = plan().mjs_keys;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].x != r.x0 || keys[i].y != r.y0 || keys[i].z != zb) continue;
    kw_mjs_rec m;
    if (wfc_get(WF_KW_MJS, static_cast<int32_t>(i), m) != WFC_GET_OK) return;
    mjs_weight_set(m, static_cast<float>(mjs_weight(m) + w));
    mjs_slist_set(m, r.slist);
    wfc_writ(WF_KW_MJS, static_cast<int32_t>(i), 1, &m);
    return;
  }
  kw_mjs_rec m{};
  m.x = static_cast<int16_t>(r.x0);
  m.y = static_cast<int16_t>(r.y0);
  m.z = static_cast<int16_t>(zb);
  mjs_slist_set(m, r.slist);
  mjs_weight_set(m, static_cast<float>(w));
  if (append(WF_KW_MJS, &m) == 0) plan().mjs_keys.push_back({m.x, m.y, m.z});
}

// KW_SJW record of the member at (x, y) of level zu carried by region r of level zf.
void sjw_region(int x, int y, int zu, int zf, int zm, const region& r) {
  static kw_sjw_rec s;
  s = kw_sjw_rec{};
  s.x = static_cast<int16_t>(x);
  s.y = static_cast<int16_t>(y);
  s.zu = static_cast<int16_t>(zu);
  s.x0 = static_cast<int16_t>(r.x0);
  s.y0 = static_cast<int16_t>(r.y0);
  s.zf = static_cast<int16_t>(zf);
  s.slist = r.slist;
  slist_rec sl;
  wfc_get_entry(WF_SLIST, r.slist, sl);
  s.kind = sl.span_dir;
  int32_t a[2], b[2];
  if (!edge_ends(x, y, zm, a, b)) return;
  const int32_t mx = (a[0] + b[0]) / 2, my = (a[1] + b[1]) / 2;
  for (int side = 0; side < SJW_SIDES; ++side) {
    const bool along_x = side < 2;
    const int from = along_x ? r.x0 : r.y0, to = along_x ? r.x1 : r.y1;
    const int fixed = side == 0 ? r.y0 - 1 : side == 1 ? r.y1 + 1 : side == 2 ? r.x0 - 1 : r.x1 + 1;
    int32_t S[2] = {0, 0};
    double len = 0;
    int n = 0;
    for (int p = from; p <= to; p += 2) {
      const int cx = along_x ? p : fixed, cy = along_x ? fixed : p;
      if (plan_hidden(cx, cy, zf) || !plan_cell(cx, cy, zf)) continue;
      int32_t A[2], B[2];
      if (!edge_ends(cx, cy, zf, A, B)) continue;
      if (n >= SJW_SIDE_CELLS) {
        comp_logf("KW_SJW (%d,%d,%d): more than %d cells on side %d\n", x, y, zu, SJW_SIDE_CELLS,
                  side);
        break;
      }
      s.side[side][n][0] = static_cast<int16_t>(cx);
      s.side[side][n][1] = static_cast<int16_t>(cy);
      if (n == 0) {
        S[0] = A[0];
        S[1] = A[1];
      }
      ++n;
      double d;
      ipt_dist(A[0], A[1], B[0], B[1], d);
      len += d / 1000;
      if (p + 2 > to) {
        double dist;
        ipt_line_dist(S[0], S[1], B[0], B[1], mx, my, dist);
        s.dist[side] = static_cast<float>(dist / 1000);
      }
    }
    s.count[side] = n;
    s.length[side] = static_cast<float>(len);
  }
  append(WF_KW_SJW, &s);
}

uint32_t beam_bits(int16_t kind) {
  if (kind == 1 || kind == 4) return ATM_GIRDER;
  if (kind == 2) return ATM_FOUNDATION;
  if (kind == 3 || kind == 5) return ATM_SMALL_BEAM;
  return 0;
}

void partition_wall(int x, int y, int z, int32_t wall_entry) {
  elm_rec* e = ELMI(x, y, z);
  if (!e) return;
  const int zb = z - 1;
  region found[kMaxRegions];
  int nf = 0, bits = 0;
  regions_of(zb, [&](const region& r) {
    const int b = edge_on(r, x, y);
    if (b == 0) return true;
    bits |= b;
    if (nf < kMaxRegions) found[nf++] = r;
    return bits != 1 && bits != 6;
  });
  double W = 0;
  for (int k = 0; k < wd_members(*e); ++k) {
    double w = 0;
    mj_jijyu(x, y, z, k, w, wall_entry - 1);
    W += w;
    e->atm[k].P = ATM_WALL_ON_FLOOR | (e->atm[k].P & ATM_TWO_BY_FOUR);
  }
  for (int i = 0; i < wd_openings(*e); ++i) {
    const elm_opn& o = e->opn[i];
    klist2x4_rec kl;
    wfc_get_entry(WF_KLIST2X4, o.klist, kl);
    W += (o.ep[1].u - o.ep[0].u) / 1000.0 * ((o.ep[3].v - o.ep[0].v) / 1000.0) * kl.weight / 1000.0;
  }
  if (wd_flags(x, y, z) & EDGE_BEAM) {
    const int32_t entry = wd_slot(x, y, z, WS_BEAM);
    glist_rec g;
    wfc_get_entry(WF_GLIST, entry, g);
    e->N = 1;
    elm_atm& m = e->atm[0];
    m.P |= beam_bits(g.kind);
    m.MP = e->PT[3].u;
    m.EP = e->PT[2].u;
    if ((e->KJ & 0x3) == 0) {
      m.OT[0] = static_cast<int16_t>(e->PT[2].u - e->PT[3].u);
      m.OT[1] = g.depth;
    } else {
      double d, h;
      ipt_dist(e->PT[3].u, e->PT[3].v, e->PT[2].u, e->PT[2].v, d);
      ipt_line_dist(e->PT[3].u, e->PT[3].v, e->PT[2].u, e->PT[2].v, e->PT[3].u,
                    e->PT[3].v - g.depth, h);
      m.OT[0] = static_cast<float>(round_int(d));
      m.OT[1] = static_cast<float>(round_int(h));
    }
    m.STLST = g.depth;
    m.OT[2] = g.width;
    m.LST = static_cast<int16_t>(entry);
  }
  if (nf == 0) {
    const int16_t cell[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y),
                             static_cast<int16_t>(zb)};
    if (g_check)
      g_check(64, cell, 1, wall_entry, 0.0, 1);
    else
      comp_logf("CHKRSL 64 (%d,%d,%d) WLIST(%d)\n", x, y, zb, wall_entry);
    return;
  }
  // A wall on the common side of regions shares its weight between them.
  if (nf > 1) W /= nf;
  for (int i = 0; i < nf; ++i) mjs_add(found[i], zb, W);
}

}  // namespace

void mj_check_bind(mj_check_fn fn) { g_check = fn; }

double wall_finish_weight(int i) {
  wlist_rec w;
  if (wfc_get_entry(WF_WLIST, i + 1, w) != WFC_GET_OK) return 0;
  double f = double(w.layers) * w.layer_weight / 1000.0;
  const int n = w.finish_count < 0 ? 0 : w.finish_count > kMaxLayers ? kMaxLayers : w.finish_count;
  for (int k = 0; k < n; ++k) {
    mslbdl_rec m;
    if (wfc_get_entry(WF_MSLBDL, w.finish[k], m) != WFC_GET_OK) continue;
    f += m.per_area ? m.value * 0.001 : m.value * 0.001 * w.finish_qty[k] * 0.001;
  }
  return f;
}

double beam_finish_weight(int i, const double dims[3]) {
  glist_rec g;
  if (wfc_get_entry(WF_GLIST, i + 1, g) != WFC_GET_OK) return 0;
  const double L = dims[0], D = dims[1], B = dims[2];
  const double w = g.finish_load / 1000.0, t = g.slab_thick / 1000.0;
  const double F = glist_finish_girth(g.finish_shape, D, B, t);
  const double face = L * D;
  if (face == 0) return 0;
  const double v = w * L * F / face;
  return std::isfinite(v) ? v : 0;
}

int mj_jijyu(int x, int y, int z, int k, double& weight, int wall_index) {
  const elm_rec* e = ELMI(x, y, z);
  if (!e || k < 0 || k >= wd_members(*e)) return 0;
  const elm_atm& m = e->atm[k];
  const double gw = conc_gamma(WF_KI_WL, z), gb = conc_gamma(WF_SO_GS, z);
  const double L = m.OT[0] / 1000.0, H = m.OT[1] / 1000.0;
  double t = m.OT[2] / 1000.0;
  if (m.P & ATM_WALL_COLUMN) {
    double extra = 0, hb = 0;
    if (m.P & ATM_BEAM_ON_COLUMN) {
      const double a = m.ST[0] / 1000.0, b = m.ST[1] / 1000.0;
      double c = (m.ST[2] - m.OT[2]) / 1000.0;
      if (c < 0) c = 0;
      const double dims[3] = {a, b, c};
      const double fb = beam_finish_weight(m.STLST - 1, dims);
      glist_rec g;
      wfc_get_entry(WF_GLIST, m.STLST, g);
      hb = g.depth / 1000.0;
      extra = (c * gb + fb) * a * b;
      // A lumber beam over the column weighs as its lumber, as the engine's own-weight step
      // weighs it, not as the storey's beam concrete.
      wk_sunpo_rec su{};
      if (glist_lumber(g) && wfc_get_entry(WF_WK_SUNPO, g.sunpo, su) == WFC_GET_OK)
        extra = glist_lumber_line_weight(g, su) * a + fb * a * b;
    }
    if (m.P & ATM_TWO_BY_FOUR) t = 0;
    double g, f, s = 0;
    if (m.P & ATM_FOUNDATION) {
      g = gb;
      const double dims[3] = {L, H, t};
      f = beam_finish_weight(m.LST - 1, dims);
      glist_rec gl;
      wfc_get_entry(WF_GLIST, m.LST, gl);
      s = gl.slab_thick / 1000.0;
    } else {
      g = gw;
      f = wall_finish_weight(wall_index);
    }
    weight += (H - s) * L * t * g;
    weight += (H - hb - s) * L * f;
    if (m.P & ATM_OPENING)
      for (int i = 0; i < wd_openings(*e); ++i) {
        const elm_opn& o = e->opn[i];
        if (o.ep[0].u != m.MP) continue;
        klist2x4_rec kl;
        if (wfc_get_entry(WF_KLIST2X4, o.klist, kl) != WFC_GET_OK || o.klist_item < 1 || o.klist_item > 5) continue;
        const klist_opening& it = kl.opening[o.klist_item - 1];
        weight -= it.width / 1000.0 * (it.height / 1000.0) * f;
      }
    weight += extra;
    return 0;
  }
  if (m.P & (ATM_WALL_BEAM | ATM_GIRDER)) {
    if (!(m.P & ATM_TWO_BY_FOUR) && (L == 0 || H == 0 || t == 0)) {
      comp_logf("mj_jijyu() PT(%d,%d,%d) BZ(%f)(%f)(%f)\n", x, y, z, L, H, t);
      return -1;
    }
    double f, g;
    if (m.P & ATM_WALL_BEAM) {
      f = wall_finish_weight(wall_index);
      g = gw;
    } else if (m.P & ATM_TWO_BY_FOUR) {
      // A lumber girder is weighed by its lumber, as the engine's own-weight step weighs it:
      // its pieces' section (size master, piece count) by the lumber's unit weight.
      glist_rec gl{};
      wk_sunpo_rec su{};
      wfc_get_entry(WF_GLIST, m.LST, gl);
      wfc_get_entry(WF_WK_SUNPO, gl.sunpo, su);
      weight += L * glist_lumber_line_weight(gl, su);
      f = g = 0;
    } else {
      const double dims[3] = {L, H, t};
      f = beam_finish_weight(m.LST - 1, dims);
      g = gb;
    }
    weight += L * H * t * g;
    weight += L * H * f;
    if (m.P & (ATM_WAIST_WALL | ATM_HANGING_WALL)) {
      const double fw = wall_finish_weight(wall_index);
      for (int part = 0; part < 2; ++part) {
        if (!(m.P & (part == 0 ? ATM_WAIST_WALL : ATM_HANGING_WALL))) continue;
        const double l = m.ZA[part][0] / 1000.0, h = m.ZA[part][1] / 1000.0,
                     th = m.ZA[part][2] / 1000.0;
        weight += l * h * th * gw;
        weight += l * h * fw;
      }
    }
  }
  return 0;
}

int wj_jijyu_set(int x, int y, int z) {
  if (z < 1) return 0;
  const uint32_t f = wd_flags(x, y, z);
  if (f & EDGE_WALL) {
    const int32_t entry = wd_slot(x, y, z, WS_WALL);
    wlist_rec w;
    wfc_get_entry(WF_WLIST, entry, w);
    if (w.kind == 3) {
      partition_wall(x, y, z, entry);
    } else if (w.kind == 2) {
      const uint32_t below = wd_flags(x, y, z - 1);
      if (below & EDGE_BEAM) {
        glist_rec g;
        wfc_get_entry(WF_GLIST, wd_slot(x, y, z - 1, WS_BEAM), g);
        if (g.kind != 3 && g.kind != 5) return 0;
        static kw_sjw_rec s;
        s = kw_sjw_rec{};
        s.x = static_cast<int16_t>(x);
        s.y = static_cast<int16_t>(y);
        s.zu = static_cast<int16_t>(z);
        s.zf = static_cast<int16_t>(z - 1);
        s.kind = SJW_ON_SMALL_BEAM;
        s.count[0] = 1;
        s.side[0][0][0] = static_cast<int16_t>(x);
        s.side[0][0][1] = static_cast<int16_t>(y);
        int32_t a[2], b[2];
        if (edge_ends(x, y, z, a, b))
          s.length[0] = static_cast<float>((wd_runs_x(x, y) ? b[0] - a[0] : b[1] - a[1]) / 1000.0);
        append(WF_KW_SJW, &s);
        return 0;
      }
      if (below & EDGE_WALL) {
        wlist_rec wb;
        wfc_get_entry(WF_WLIST, wd_slot(x, y, z - 1, WS_WALL), wb);
        if (wb.kind != 3) return 0;
      }
      region r;
      if (region_inside(x, y, z - 1, r)) sjw_region(x, y, z, z - 1, z, r);
    }
  }
  if (f & EDGE_BEAM) {
    glist_rec g;
    wfc_get_entry(WF_GLIST, wd_slot(x, y, z, WS_BEAM), g);
    region r;
    if (g.kind == 6 && region_inside(x, y, z, r)) sjw_region(x, y, z + 1, z, z, r);
  }
  return 0;
}
