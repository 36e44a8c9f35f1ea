// Second step of the stiffness stage: the centre of gravity of every storey from the axial
// forces of its wall columns and the arbitrary point loads, and per storey and frame line the
// line's equation, its wall extent and its distances from the origin and from the centre of
// gravity. Creates KW_NEZI (one record per storey and line) and KW_HEN (one per storey); the
// eccentricity step fills in the rest of their fields.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/progress/warn.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/limits.h"
#include "common/recfile/records/engine.h"
#include "common/recfile/records/input.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/wallframe.h"
#include "engine/control/axial.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "engine/control/vload.h"
#include "engine/lateral/lat_util.h"
#include "engine/lateral/stiffness.h"

namespace {

constexpr int kStage = 4;
constexpr int16_t W_POINT_LOAD = 59;

// Lowest floor level whose storey number is k; -1 when there is none.
int lowest_level_of(int k) {
  const calc_tables_state& tb = calc_tables();
  for (int z = 0; z < tb.storeys && z < model_grid(g_model).nz; ++z)
    if (tb.stor[z].group == k) return z;
  return -1;
}

// Node coordinates in m; false when the node is outside the lattice.
bool node_m(int x, int y, int z, double* px, double* py) {
  const pseg_rec* p = model_node(g_model, x, y, z);
  if (!p) return false;
  *px = p->x / 1000.0, *py = p->y / 1000.0;
  return true;
}

// Centre of gravity of the storey whose lowest floor level is L; (0, 0) without weight.
void gravity_centre(int L, double* gx, double* gy) {
  double w = 0, wx = 0, wy = 0;
  wall_edges_of_level(L + 1, [&](const wall_edge& e) {
    if (!e.elm) return;
    const double t = elm_angle(e.x, e.y, e.z) * KOBU_PI / 180.0;
    double x0 = 0, y0 = 0;
    lattice_xy s, end;
    edge_nodes(e.x, e.y, s, end);
    if (!node_m(s.x, s.y, e.z, &x0, &y0)) return;
    const int n = std::min<int>(e.elm->N, ELM_MEMBERS);
    for (int k = 0; k < n; ++k) {
      const elm_atm& m = e.elm->atm[k];
      if (!(m.P & ATM_WALL_COLUMN) || (m.P & ATM_FOUNDATION)) continue;
      kw_kjc_rec r;
      if (!kjc_get(m.FRD, r) || !std::isfinite(r.N_T) || !std::isfinite(m.OT[0])) continue;
      const double s = (m.MP + m.OT[0] / 2.0) / 1000.0;
      w += r.N_T;
      wx += r.N_T * (x0 + s * std::cos(t));
      wy += r.N_T * (y0 + s * std::sin(t));
    }
  });
  bool loaded = false;
  alod_rec a{};
  while (alod_next(&a) != 0) {
    if (L + 1 != model_grid(g_model).nz - a.storey || !std::isfinite(a.gravity_load)) continue;
    w += a.gravity_load;
    wx += a.gravity_load * a.x / 1000.0;
    wy += a.gravity_load * a.y / 1000.0;
    loaded = true;
  }
  if (loaded) warn_set(W_POINT_LOAD, 0);
  if (std::fabs(w) > 0.00001) *gx = wx / w, *gy = wy / w;
  else *gx = *gy = 0;
}

// Equation and wall extent of frame line i (ny Y lines first) on the storey of level L.
void frame_line(int ny, int i, int L, kw_nezi_rec& r) {
  const int nx2 = model_grid(g_model).nx2, ny2 = model_grid(g_model).ny2;
  const bool yl = i < ny;
  const int fixed = yl ? 2 * i + 1 : 2 * (i - ny) + 1;
  auto cell = [&](int u, int* x, int* y) { *x = yl ? u : fixed, *y = yl ? fixed : u; };
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, a = 0, b = 0, c = 0;
  int ax, ay, bx, by;
  cell(1, &ax, &ay);
  cell((yl ? nx2 : ny2) - 2, &bx, &by);
  if (!node_m(ax, ay, L, &x1, &y1) || !node_m(bx, by, L, &x2, &y2) ||
      !line_equation(x1, y1, x2, y2, &a, &b, &c))
    comp_logf("frame line %d of level %d: its end nodes coincide\n", i, L);
  r.a = static_cast<float>(a), r.b = static_cast<float>(b), r.c = static_cast<float>(c);
  bool first = true;
  for (int u = 2; u < (yl ? nx2 : ny2) - 2; u += 2) {
    int x, y;
    cell(u, &x, &y);
    const elm_rec* e = ELMS(x, y, L + 1);
    if (!e || e->N == 0) continue;
    int sx, sy, ex, ey;
    cell(u - 1, &sx, &sy);
    cell(u + 1, &ex, &ey);
    double px = 0, py = 0;
    if (first && node_m(sx, sy, L, &px, &py)) r.start[0] = static_cast<float>(px), r.start[1] = static_cast<float>(py);
    first = false;
    if (node_m(ex, ey, L, &px, &py)) r.end[0] = static_cast<float>(px), r.end[1] = static_cast<float>(py);
  }
}

}  // namespace

int henshin_calc() {
  const calc_tables_state& tb = calc_tables();
  const int levels = model_grid(g_model).nz;
  if (!tb.stor || tb.storeys < levels || levels <= 0)
    return lateral_fail(kStage, "KW_STOR: fewer levels than the lattice");
  const rcnt_rec& rc = g_model.rcnt;
  const int n = tb.stor[levels - 1].group, p = rc.penthouse, ny = rc.ny, nx = rc.nx;
  if (n < 0 || n > MAX_STOREYS + 1 || nx < 0 || ny < 0)
    return lateral_fail(kStage, "KW_STOR: storey count out of range");
  // Both tables are made whole in memory first: a stop leaves the files of the last run.
  const int lines = nx + ny;
  const auto count = static_cast<size_t>(n) * static_cast<size_t>(lines);
  seam_table<kw_nezi_rec> nezi;
  seam_table<kw_hen_rec> hen;
  if (!nezi.take(count, "===== (NEZI) Malloc Error! =====\n") ||
      !hen.take(static_cast<size_t>(n), "===== (HEN) Malloc Error! =====\n"))
    return -1;
  for (int k = 0; k < n; ++k) {
    const int L = lowest_level_of(k);
    double gx = 0, gy = 0;
    if (L >= 0) gravity_centre(L, &gx, &gy);
    for (int i = 0; i < lines; ++i) {
      kw_nezi_rec& r = nezi[static_cast<size_t>(k) * static_cast<size_t>(lines) + static_cast<size_t>(i)];
      const bool yl = i < ny;
      r.x_line = yl ? 0 : 1;
      r.line = static_cast<int16_t>(yl ? i : i - ny);
      r.floor_level = static_cast<int16_t>(L);
      wspn_rec sp{};
      calc_read(yl ? WF_WSPY : WF_WSPX, r.line, 1, &sp);
      std::memcpy(r.line_name, sp.name, strnlen(sp.name, sizeof sp.name));
      if (L < 0) continue;
      std::memcpy(r.level, tb.stor[L].name, strnlen(tb.stor[L].name, sizeof r.level));
      frame_line(ny, i, L, r);
      double d = 0, th = 0, dg = 0, th2 = 0;
      line_distance(r.a, r.b, r.c, 0.0, 0.0, &d, &th);
      line_distance(r.a, r.b, r.c, gx, gy, &dg, &th2);
      r.from_origin = static_cast<float>(d);
      r.from_gravity = static_cast<float>(dg);
      r.theta = r.theta2 = static_cast<float>(th);
      if (!floats_finite(r, offsetof(kw_nezi_rec, alpha), offsetof(kw_nezi_rec, x_line)))
        return lateral_fail(kStage, "KW_NEZI: not a number");
    }
    kw_hen_rec& h = hen[static_cast<size_t>(k)];
    if (L >= 0 && k < n - p) std::memcpy(h.label, tb.stor[L].name, strnlen(tb.stor[L].name, sizeof h.label));
    h.storey = static_cast<int16_t>(k);
    h.g[0] = static_cast<float>(gx), h.g[1] = static_cast<float>(gy);
    if (!floats_finite(h, offsetof(kw_hen_rec, g), sizeof h)) return lateral_fail(kStage, "KW_HEN: not a number");
  }
  wfc_clear(WF_KW_NEZI);
  wfc_clear(WF_KW_HEN);
  if (count > 0 && calc_write(WF_KW_NEZI, 0, nezi.count(), nezi.data()) != 0)
    return lateral_fail(kStage, "KW_NEZI Write Error");
  if (n > 0 && calc_write(WF_KW_HEN, 0, hen.count(), hen.data()) != 0) return lateral_fail(kStage, "KW_HEN Write Error");
  return 0;
}
