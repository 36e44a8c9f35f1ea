// The floor-diaphragm checks of the beam-check stage: their tables, the top-plate check (each
// marked rectangle of panels a simple-beam diaphragm under the level's seismic and wind
// forces, its chord force against the short-term allowable tension of the storey's top
// plate) and the release with the NG counts as warnings 46 and 47.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/numerics/beamform.h"
#include "common/progress/progress.h"
#include "common/progress/warn.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/seismic.h"
#include "common/recfile/records/storey.h"
#include "engine/column/anchor.h"
#include "engine/column/anchor_io.h"
#include "engine/column/anchor_state.h"
#include "platform/plat_text.h"

namespace {

// Storeys of at most this height (mm) take the wind force of the next row.
constexpr int32_t kLowStorey = 500;

// The node of lattice cell (x, y) on level z, or nullptr.
const pseg_rec* node_at(int x, int y, int z) { return model_node(g_model, x, y, z); }

// Outline extents of level z: from the outermost grid lines that carry a wall edge.
void outline(int z, slbdan_level& l) {
  const grid_lattice g = model_grid(g_model);
  auto walled = [&](int x, int y) {
    const idseg_rec* c = model_cell(g_model, x, y, z);
    return c && (c->flags & EDGE_WALL) != 0;
  };
  auto x_line = [&](int x) {
    for (int y = 2; y < g.ny2 - 2; y += 2)
      if (walled(x, y)) return true;
    return false;
  };
  auto y_line = [&](int y) {
    for (int x = 2; x < g.nx2 - 2; x += 2)
      if (walled(x, y)) return true;
    return false;
  };
  int xa = 0, xb = 0, ya = 0, yb = 0;
  for (int x = 1; x < g.nx2 - 1; x += 2)
    if (x_line(x)) { xa = x + 1; break; }
  for (int x = g.nx2 - 2; x >= 1; x -= 2)
    if (x_line(x)) { xb = x - 1; break; }
  for (int y = 1; y < g.ny2 - 1; y += 2)
    if (y_line(y)) { ya = y + 1; break; }
  for (int y = g.ny2 - 2; y >= 1; y -= 2)
    if (y_line(y)) { yb = y - 1; break; }
  double p1[2] = {0, 0}, p2[2] = {0, 0};
  if (xa > 0 && ya > 0)
    if (const pseg_rec* n = node_at(xa - 1, ya - 1, 0)) p1[0] = n->x, p1[1] = n->y;
  if (xb > 0 && yb > 0)
    if (const pseg_rec* n = node_at(xb + 1, yb + 1, 0)) p2[0] = n->x, p2[1] = n->y;
  l.len[0] = (p2[0] - p1[0]) / 1000.0;
  l.len[1] = (p2[1] - p1[1]) / 1000.0;
}

double per(double v, double len) { return len != 0 ? v / len : 0.0; }

// Pass 1: the level table.
void level_pass(anchor_state& st) {
  const int nz = model_grid(g_model).nz;
  for (int z = nz - 1; z >= 0; --z) {
    slbdan_level& l = st.level[z];
    outline(z, l);
    kw_jis_rec jx{}, jy{};
    anchor_rec(WF_KW_JIS, 2 * z, jx);
    anchor_rec(WF_KW_JIS, 2 * z + 1, jy);
    kw_wind2_rec w{};
    anchor_rec(WF_KW_WIND2, nz - z - 1, w);
    wkai_rec kai{};
    anchor_rec(WF_WKAI, nz - z, kai);
    if (kai.height <= kLowStorey && kai.kind != 1) {
      char b[9] = {}, s[9] = {};
      std::memcpy(b, kai.beam_level, 8);
      std::memcpy(s, kai.storey, 8);
      progress_linef(sj("SLBDAN  WKAI[ %d ], 階高[%5d] 層名称[%s]  階名称[%s] 構造種別[ %d ] 0:2x4 1:WRC\n"),
                     nz - z, kai.height, b, s, kai.kind);
      anchor_rec(WF_KW_WIND2, nz - z, w);
    }
    for (int d = 0; d < 2; ++d) {
      l.wind[d] = std::isfinite(w.force[d]) ? w.force[d] : 0.0;
      l.force[d] = std::isfinite((d ? jy : jx).si) ? (d ? jy : jx).si : 0.0;
      l.qi[d] = std::isfinite((d ? jy : jx).qi) ? (d ? jy : jx).qi : 0.0;
    }
    // A level without walls has no outline: its forces load no diaphragm.
    l.q_seismic[0] = per(l.force[0], l.len[1]);
    l.q_seismic[1] = per(l.force[1], l.len[0]);
    l.q_wind[0] = per(l.wind[0], l.len[1]);
    l.q_wind[1] = per(l.wind[1], l.len[0]);
  }
}

void region_corners(slbdan_region& r) {
  const pseg_rec* a = node_at(r.lo[0] - 1, r.lo[1] - 1, r.lo[2]);
  const pseg_rec* b = node_at(r.hi[0] + 1, r.hi[1] + 1, r.hi[2]);
  const int32_t c[6] = {a ? a->x : 0, a ? a->y : 0, a ? a->z : 0,
                        b ? b->x : 0, b ? b->y : 0, b ? b->z : 0};
  std::memcpy(r.corner, c, sizeof c);
  r.len[0] = (static_cast<double>(c[3]) - c[0]) / 1000.0;
  r.len[1] = (static_cast<double>(c[4]) - c[1]) / 1000.0;
}

// Pass 2: the regions, from every origin panel, joined when they share a corner pair.
void region_pass(anchor_state& st) {
  const grid_lattice g = model_grid(g_model);
  st.regions = 0;
  bool full = false;
  for (int z = g.nz - 1; z >= 0; --z)
    for (int y = 1; y <= g.ny2 - 2; ++y)
      for (int x = 1; x <= g.nx2 - 2; ++x) {
        const idseg_rec* c = model_cell(g_model, x, y, z);
        if (!c || c->kind != CELL_PANEL || (c->flags & PANEL_TOP_PLATE) == 0) continue;
        const sseg_rec* s = model_panel(g_model, x, y, z);
        if (!s) continue;
        for (int k = 0; k < 2; ++k) {
          const int a = k == 0 ? s->top2_x : s->top1_x, b = k == 0 ? s->top2_y : s->top1_y;
          if (a == 0) continue;
          if (!g.inner_panel(a, b) || grid_lattice::kind_at(a, b) != CELL_PANEL) {
            comp_logf("SLBDAN: top-plate region at (%d,%d,%d) names the panel (%d,%d)\n", x, y, z,
                      a, b);
            continue;
          }
          // A rectangle marked again from its opposite corner is the region found before; a
          // region of the other direction is another one even on the same panels (a single
          // panel marked for both directions), since each record is judged in its own
          // direction only.
          slbdan_region* f = nullptr;
          for (int32_t i = 0; i < st.regions && !f; ++i) {
            slbdan_region& r = st.region[i];
            if (r.dir == k && ((r.lo[0] == a && r.lo[1] == b && r.lo[2] == z) ||
                               (r.hi[0] == x && r.hi[1] == y && r.hi[2] == z)))
              f = &r;
          }
          if (!f) {
            if (st.regions >= SLBDAN_REGIONS) {
              if (!full) comp_logf("SLBDAN: more than %d top-plate regions\n", SLBDAN_REGIONS);
              full = true;
              continue;
            }
            slbdan_region& r = st.region[st.regions++];
            r = slbdan_region{};
            r.origin[0] = static_cast<int16_t>(x), r.origin[1] = static_cast<int16_t>(y);
            r.far[0] = static_cast<int16_t>(a), r.far[1] = static_cast<int16_t>(b);
            r.origin[2] = r.far[2] = r.lo[2] = r.hi[2] = static_cast<int16_t>(z);
            r.lo[0] = static_cast<int16_t>(std::min(x, a)), r.lo[1] = static_cast<int16_t>(std::min(y, b));
            r.hi[0] = static_cast<int16_t>(std::max(x, a)), r.hi[1] = static_cast<int16_t>(std::max(y, b));
            r.dir = static_cast<uint8_t>(k);
            region_corners(r);
          } else {
            f->lo[0] = static_cast<int16_t>(std::min({static_cast<int>(f->lo[0]), x, a}));
            f->lo[1] = static_cast<int16_t>(std::min({static_cast<int>(f->lo[1]), y, b}));
            f->hi[0] = static_cast<int16_t>(std::max({static_cast<int>(f->hi[0]), x, a}));
            f->hi[1] = static_cast<int16_t>(std::max({static_cast<int>(f->hi[1]), y, b}));
            region_corners(*f);
          }
        }
      }
}

// Section and strengths of the top plate of one direction.
struct plate {
  int16_t sunpo = 0, kyodo = 0, kdkei = 0;
  double area = 0, e = 0, f[4] = {0, 0, 0, 0}, k[4] = {1, 1, 1, 1}, ta = 0, ca = 0;
};
plate plate_of(int16_t sunpo, int16_t kyodo) {
  plate p;
  p.sunpo = sunpo, p.kyodo = kyodo;
  wk_kyodo_rec ky{};
  if (kyodo > 0 && anchor_row(WF_WK_KYODO, kyodo, ky)) {
    const double f[4] = {ky.fc, ky.ft, ky.fb, ky.fs};
    for (int i = 0; i < 4; ++i) p.f[i] = std::isfinite(f[i]) ? f[i] : 0.0;
    p.e = std::isfinite(ky.e) ? ky.e * 1000.0 : 0.0;
  }
  wk_sunpo_rec su{};
  if (sunpo > 0 && anchor_row(WF_WK_SUNPO, sunpo, su)) {
    p.area = su.b * su.d / 100.0;
    p.kdkei = su.kdkei;
    wk_kdkei_rec kd{};
    if (su.kdkei > 0 && anchor_row(WF_WK_KDKEI, su.kdkei, kd)) {
      // The factors of the row in the order of its bytes 12 to 24: Fc, Ft, Fb, Fs.
      float k[4];
      std::memcpy(k, reinterpret_cast<const unsigned char*>(&kd) + 12, sizeof k);
      for (int i = 0; i < 4; ++i) p.k[i] = std::isfinite(k[i]) ? k[i] : 0.0;
    }
  }
  p.ta = plate_allowable(p.f[1], p.k[1], p.area);
  p.ca = plate_allowable(p.f[0], p.k[0], p.area);
  return p;
}

// Pass 3: the check and record of every region, written one after the other: a region of a
// wall-type concrete storey, or one without lengths, gets no record (and leaves no gap).
void check_pass(anchor_state& st) {
  const int nz = model_grid(g_model).nz;
  int32_t written = 0;
  for (int32_t i = 0; i < st.regions; ++i) {
    const slbdan_region& r = st.region[i];
    const int z = r.lo[2];
    const slbdan_level& l = st.level[z];
    wkai_rec kai{};
    anchor_rec(WF_WKAI, nz - z - 1, kai);
    if (kai.kind == 1) continue;
    if (r.len[0] == 0 || r.len[1] == 0 || l.len[0] == 0 || l.len[1] == 0) {
      comp_logf("SLBDAN: top-plate region %d on level %d has no length; no record\n", i, z);
      continue;
    }
    wspn_rec lx1{}, lx2{}, ly1{}, ly2{};
    anchor_rec(WF_WSPX, r.lo[0] / 2 - 1, lx1);
    anchor_rec(WF_WSPX, r.hi[0] / 2, lx2);
    anchor_rec(WF_WSPY, r.lo[1] / 2 - 1, ly1);
    anchor_rec(WF_WSPY, r.hi[1] / 2, ly2);
    kw_sd2x4_rec o{};
    anchor_name5(o.storey, kai.beam_level, sizeof kai.beam_level);
    anchor_name5(o.line_lo_x, lx1.name, sizeof lx1.name);
    anchor_name5(o.line_lo_y, ly1.name, sizeof ly1.name);
    anchor_name5(o.line_hi_x, lx2.name, sizeof lx2.name);
    anchor_name5(o.line_hi_y, ly2.name, sizeof ly2.name);
    o.dir = r.dir;
    // Four simple beams of width 1: the line load over the span across the force, the
    // chord force the moment over the depth of the diaphragm.
    const double span[2] = {r.len[1], r.len[0]}, depth[2] = {r.len[0], r.len[1]};
    for (int d = 0; d < 2; ++d)
      for (int c = 0; c < 2; ++c) {
        beam_case_rec in{};
        in.load_q = c == 0 ? l.q_seismic[d] : l.q_wind[d];
        in.width1 = 1.0;
        in.span_len = span[d];
        beam_end_rec out{};
        beam_udl(in, out);
        const double chord = out.m_mid / depth[d];
        (c == 0 ? o.m_seismic : o.m_wind)[d] = out.m_mid;
        (c == 0 ? o.chord_seismic : o.chord_wind)[d] = chord;
      }
    ki_wl_rec kw{};
    anchor_rec(WF_KI_WL, nz - z - 1, kw);
    const plate px = plate_of(kw.plate_size[0], kw.plate_grade[0]);
    const plate py = plate_of(kw.plate_size[1], kw.plate_grade[1]);
    o.x_sunpo = px.sunpo, o.x_kyodo = px.kyodo, o.x_kdkei = px.kdkei;
    o.y_sunpo = py.sunpo, o.y_kyodo = py.kyodo, o.y_kdkei = py.kdkei;
    std::memcpy(o.corner, r.corner, sizeof o.corner);
    o.x_area = px.area, o.x_e = px.e, o.x_ta = px.ta, o.x_ca = px.ca;
    o.y_area = anchor_f(py.area), o.y_e = anchor_f(py.e), o.y_ta = anchor_f(py.ta);
    o.y_ca = anchor_f(py.ca);
    for (int k = 0; k < 4; ++k) {
      o.x_f[k] = px.f[k], o.x_k[k] = px.k[k];
      o.y_f[k] = anchor_f(py.f[k]), o.y_k[k] = anchor_f(py.k[k]);
    }
    for (int d = 0; d < 2; ++d) {
      o.len[d] = r.len[d];
      o.qi[d] = l.qi[d];
      o.wind[d] = l.wind[d];
      o.q_seismic[d] = l.q_seismic[d];
      o.q_wind[d] = l.q_wind[d];
    }
    // The region is judged in its own direction only.
    const int d = r.dir;
    const double ta = d == 0 ? px.ta : py.ta;
    for (const double t : {o.chord_seismic[d], o.chord_wind[d]})
      if (t != 0 && ta <= t) ++st.ng[d];
    if (calc_write(WF_KW_SD2X4, written, 1, &o) == 0) ++written;
  }
}

}  // namespace

double plate_allowable(double f, double k, double a) { return 2.0 * k * f * 100.0 / 3.0 * a / 1000.0; }

double sheathing_qa(int b, int s, double q1) {
  if (b <= 0 || s <= 0) return 0.0;
  const int n = b / s + (b % s ? 1 : 0);
  return static_cast<double>(n) / b * q1 * 1000.0;
}

int tsunagi_yuka_init() {
  anchor_reset();
  anchor_state& st = anchor_state_of();
  wkibo_rec k{};
  calc_read(WF_WKIBO, 0, 1, &k);
  anchor_rec(WF_WKHAN, 0, st.han);
  st.storeys = std::clamp<int>(k.storeys, 0, MAX_STOREYS);
  st.basements = std::clamp<int>(k.basements, 0, MAX_STOREYS);
  st.xspans = std::clamp<int>(k.xspans, 0, MAX_SPANS);
  st.yspans = std::clamp<int>(k.yspans, 0, MAX_SPANS);
  const int nz = std::max(model_grid(g_model).nz, 1);
  st.level = static_cast<slbdan_level*>(
      calc_alloc(static_cast<size_t>(nz) * sizeof(slbdan_level), 7000, "slbdan level malloc error\n"));
  st.region = static_cast<slbdan_region*>(calc_alloc(
      static_cast<size_t>(SLBDAN_REGIONS) * sizeof(slbdan_region), 7000, "slbdan region malloc error\n"));
  st.yuka_levels = std::min(st.storeys + st.basements + 1, MAX_LEVELS);
  st.yuka = static_cast<yuka_level*>(calc_alloc(
      static_cast<size_t>(st.yuka_levels) * sizeof(yuka_level), 7000, "yuka level malloc error\n"));
  bool ok = st.level && st.region && st.yuka;
  if (st.yuka)
    for (int i = 0; i < st.yuka_levels && ok; ++i) {
      st.yuka[i].lines = static_cast<yuka_line*>(
          calc_alloc(static_cast<size_t>(st.xspans + st.yspans + 2) * sizeof(yuka_line), 7000,
                     "yuka line malloc error\n"));
      ok = st.yuka[i].lines != nullptr;
    }
  if (!ok) {
    anchor_reset();
    return -1;
  }
  st.ng[0] = st.ng[1] = 0;
  return 0;
}

int SLBDAN() {
  anchor_state& st = anchor_state_of();
  wfc_clear(WF_KW_SD2X4);
  if (!st.level || !st.region) return 0;
  level_pass(st);
  region_pass(st);
  check_pass(st);
  return 0;
}

int tsunagi_yuka_free() {
  const int16_t ng[2] = {anchor_state_of().ng[0], anchor_state_of().ng[1]};
  anchor_reset();
  if (ng[0] != 0) warn_set(46, ng[0]);
  if (ng[1] != 0) warn_set(47, ng[1]);
  return 0;
}

int tsunagi_yuka_check() {
  if (tsunagi_yuka_init() != 0) return -1;
  SLBDAN();
  const int rc = yukashita_check();
  tsunagi_yuka_free();
  return rc;
}
