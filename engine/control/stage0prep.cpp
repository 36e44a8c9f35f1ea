/*
 * Prepares the lists and storey figures and starts the load calculation of stage 0. One half scans
 * the model's cells to find which wall, slab and beam list entries each level uses, rewrites the
 * concrete codes of those entries from the storey tables, and sums floor areas per storey. The
 * other half measures the distances between walls along the grid lines and then runs kj_calc for
 * three load types. Both read the shared g_model, and the wall distances also need the elements
 * behind ELMS. Doubtful dimensions are reported through the warning register and do not stop the
 * stage.
 */
#include "engine/control/stage0prep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/numerics/geom.h"
#include "common/numerics/poly.h"
#include "common/progress/progress.h"
#include "common/progress/warn.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/memload.h"
#include "common/recfile/records/project.h"
#include "common/recfile/records/storey.h"
#include "engine/control/calc_start.h"
#include "engine/control/driver.h"
#include "engine/control/elms.h"
#include "engine/control/tables.h"
#include "engine/control/vload.h"
#include "platform/plat_text.h"

namespace {

// Reads a whole work file, or gives an empty list when the file has no records, its record size is
// not that of T, or the read comes up short. Callers therefore treat empty as not available.
template <class T>
std::vector<T> read_list(int n) {
  std::vector<T> v;
  const int32_t c = wfc_rcnt(n);
  if (c <= 0 || wfc_recsize(n) != static_cast<int32_t>(sizeof(T))) return v;
  v.resize(static_cast<size_t>(c));
  if (calc_read(n, 0, c, v.data()) != c) v.clear();
  return v;
}

// Null when the cell is missing, the table is not loaded or the index lies outside it, so callers
// need one test only.
const wseg_rec* wseg_of(const idseg_rec* c) {
  const model_state& m = g_model;
  return c && m.wseg && c->index >= 0 && c->index < m.rcnt.wseg_count ? &m.wseg[c->index] : nullptr;
}
// This table runs parallel to wseg, hence the same index and the same count.
const wseg2_rec* wseg2_of(const idseg_rec* c) {
  const model_state& m = g_model;
  return c && m.wseg2 && c->index >= 0 && c->index < m.rcnt.wseg_count ? &m.wseg2[c->index] : nullptr;
}
const sseg_rec* sseg_of(const idseg_rec* c) {
  const model_state& m = g_model;
  return c && m.sseg && c->index >= 0 && c->index < m.rcnt.sseg_count ? &m.sseg[c->index] : nullptr;
}

// Adds a 1-based concrete code to a code field: the first is stored, a later one only when
// no stored code equals it or shares its unit weight. Codes outside the master are refused.
void add_code(uint8_t* field, int size, int code, const std::vector<mconc_rec>& con) {
  // Codes are kept in single bytes, which sets the limit of 255.
  if (code < 1 || code > static_cast<int>(con.size()) || code > 255) return;
  int n = 0;
  // A zero byte ends the stored codes, so the field must be cleared before the first call. With
  // codes 2, 2 and 5 it ends as 2, 5, or as 2 alone when both concretes have the same unit weight.
  // Once the field is full, further codes are dropped.
  for (; n < size && field[n]; ++n)
    if (field[n] == code || con[field[n] - 1].gamma == con[static_cast<size_t>(code - 1)].gamma) return;
  if (n < size) field[n] = static_cast<uint8_t>(code);
}

// A list entry carries the concrete it was entered with (its code field) while its members
// are computed with the concrete the storey table gives their storey (code_of(s) for level s:
// the wall concrete of KI_WL, the beam or slab concrete of SO_GS), which the field is then
// filled from: the run log names each level of the entry where the two differ.
template <class R, class F>
void concrete_replaced(const char* list, const char* table, const R& e, size_t entry,
                       const std::vector<std::vector<char>>& used, int from, int top, F code_of,
                       const std::vector<mconc_rec>& con) {
  // An entry without a first code was entered without concrete, so there is nothing to compare.
  // This must run before the field is cleared and refilled.
  if (e.conc[0] == 0) return;
  const int cn = static_cast<int>(con.size());
  auto name = [&](int code) {
    return code >= 1 && code <= cn ? con[static_cast<size_t>(code - 1)].name : "";
  };
  for (int s = from; s <= top; ++s) {
    if (!used[static_cast<size_t>(s)][entry]) continue;
    const int code = code_of(s);
    if (std::find(std::begin(e.conc), std::end(e.conc), code) != std::end(e.conc)) continue;
    comp_logf(sj("%s %zu 番 %.10s の %d 階: 入力のコンクリート %d 番 %.10s ではなく%sの %d 番 %.10s で計算します\n"), sj(list),
              entry + 1, e.name, s, e.conc[0], name(e.conc[0]), sj(table), code, name(code));
  }
}

// Marks entry e (1-based) used in a per-level table.
void mark(std::vector<std::vector<char>>& used, int level, int e) {
  if (e >= 1 && e <= static_cast<int>(used[static_cast<size_t>(level)].size()))
    used[static_cast<size_t>(level)][static_cast<size_t>(e - 1)] = 1;
}

// A missing node gives (0, 0), which the callers cannot tell from a node at the origin.
pt2d node_pt(int x, int y, int z) {
  const pseg_rec* p = model_node(g_model, x, y, z);
  return p ? pt2d{static_cast<double>(p->x), static_cast<double>(p->y)} : pt2d{0, 0};
}

// Counts of wide opening rows of an edge with an opening entry.
void opening_rows(const std::vector<klist2x4_rec>& kl, const idseg_rec* c, int16_t warning) {
  const wseg_rec* w = wseg_of(c);
  if (!w) return;
  const int e = w->slot[WS_OPENING];
  if (e < 1 || e > static_cast<int>(kl.size())) return;
  const klist2x4_rec& k = kl[static_cast<size_t>(e - 1)];
  // The count comes from the file and is held to the five rows examined here.
  const int rows = std::clamp<int>(k.count, 0, 5);
  for (int r = 0; r < rows; ++r)
    if (k.opening[r].width > 4000) warn_add(warning, 1);
}

// Plan point at distance d (mm) from p in direction deg, rounded to whole millimetres.
pt2d toward(const pt2d& p, double deg, double d) {
  const double a = deg_to_rad(deg);
  return {static_cast<double>(round_int(p.x + d * std::cos(a))),
          static_cast<double>(round_int(p.y + d * std::sin(a)))};
}

}  // namespace

// Works in three steps: mark the list entries used on each level, rebuild each entry's concrete
// codes from the levels that use it, then count the wide openings. If a storey table or the
// concrete master is missing or too short, it returns -1 before any list is written.
int list_storey_codes() {
  const rcnt_rec& rc = g_model.rcnt;
  const int n = rc.above + rc.basement + rc.penthouse;
  const auto kgs = read_list<so_gs_rec>(WF_SO_GS);
  // Levels run from 0 to n, so the table needs n + 1 records.
  if (kgs.empty() || static_cast<int>(kgs.size()) < n + 1) {
    progress_line(sj("SO_GS 無し\n"));
    return -1;
  }
  const auto kwl = read_list<ki_wl_rec>(WF_KI_WL);
  if (kwl.empty() || static_cast<int>(kwl.size()) < n + 1) {
    progress_line(sj("KI_WL 無し\n"));
    return -1;
  }
  const auto con = read_list<mconc_rec>(WF_MCONC);
  if (con.empty()) {
    progress_line(sj("MCONC 無し\n"));
    return -1;
  }
  auto wl = read_list<wlist_rec>(WF_WLIST);
  auto sl = read_list<slist_rec>(WF_SLIST);
  auto gl = read_list<glist_rec>(WF_GLIST);
  const int nx2 = model_grid(g_model).nx2, ny2 = model_grid(g_model).ny2, nz = model_grid(g_model).nz;
  // The marks have one row per grid level, so a storey count above the grid's height is cut to
  // fit.
  const int top = std::min(n, nz - 1);
  std::vector<std::vector<char>> wu(static_cast<size_t>(nz), std::vector<char>(wl.size())),
      su(static_cast<size_t>(nz), std::vector<char>(sl.size())),
      gu(static_cast<size_t>(nz), std::vector<char>(gl.size()));
  for (int z = 0; z <= top; ++z)
    for (int y = 0; y < ny2; ++y)
      for (int x = 0; x < nx2; ++x) {
        const idseg_rec* c = model_cell(g_model, x, y, z);
        if (!c) continue;
        if (c->kind == CELL_EDGE) {
          const wseg_rec* w = wseg_of(c);
          if (!w) continue;
          if (c->flags & EDGE_WALL) mark(wu, z, w->slot[WS_WALL]);
          if (c->flags & EDGE_CANT_FLOOR)
            for (const cant_floor_blk& b : w->cant) mark(su, z, b.slist);
          if (c->flags & EDGE_LOWER_CANT_FLOOR)
            if (const wseg2_rec* w2 = wseg2_of(c))
              for (const cant_floor_blk& b : w2->lower) mark(su, z, b.slist);
          if (c->flags & EDGE_BEAM) mark(gu, z, w->slot[WS_BEAM]);
        } else if (c->kind == CELL_PANEL) {
          const sseg_rec* s = sseg_of(c);
          if (!s) continue;
          // Held to the size of the arrays that the loops below index.
          const int beams = std::clamp<int>(s->beams, 0, SSEG_MAX_BEAMS);
          if (c->flags & (PANEL_FLOOR | PANEL_SMALL_BEAMS))
            for (int j = 0; j <= beams; ++j) mark(su, z, s->slist[j]);
          if (c->flags & PANEL_LOWER_FLOOR) mark(su, z, s->lower_slist[0]);
          if (c->flags & PANEL_SMALL_BEAMS)
            for (int j = 0; j < beams; ++j) mark(gu, z, s->beam_glist[j]);
        } else if (c->kind == CELL_NODE && (c->flags & NODE_CANT_BEAM)) {
          if (const pseg_rec* p = model_node(g_model, x, y, z))
            for (const cant_beam_blk& b : p->cant) mark(gu, z, b.glist);
        }
      }
  const int kn = static_cast<int>(kwl.size()), gn = static_cast<int>(kgs.size());
  // The storey tables are stored with the highest level first: in a table of 4 records level 0 is
  // record 3 and level 3 is record 0. The size checks above keep the index from going below 0.
  auto wall_code = [&](int s) { return int{kwl[static_cast<size_t>(kn - 1 - s)].wall_conc}; };
  auto slab_code = [&](int s) { return int{kgs[static_cast<size_t>(gn - 1 - s)].slab_conc}; };
  auto beam_code = [&](int s) { return int{kgs[static_cast<size_t>(gn - 1 - s)].beam_conc}; };
  comp_log(sj("----- 壁リスト -----\n"));
  for (size_t w = 0; w < wl.size(); ++w) {
    if (wl[w].conc_thick != 0.0f) concrete_replaced("壁リスト", "階別耐力壁", wl[w], w, wu, 1, top, wall_code, con);
    // The old codes must go first, since add_code only appends. An entry that no level uses ends
    // with an empty field.
    std::memset(wl[w].conc, 0, sizeof wl[w].conc);
    for (int s = 1; s <= top; ++s)
      if (wu[static_cast<size_t>(s)][w])
        add_code(wl[w].conc, sizeof wl[w].conc, wall_code(s), con);
    calc_write(WF_WLIST, static_cast<int32_t>(w), 1, &wl[w]);
  }
  comp_log(sj("----- 床リスト -----\n"));
  for (size_t f = 0; f < sl.size(); ++f) {
    concrete_replaced("床リスト", "階別梁床", sl[f], f, su, 0, top, slab_code, con);
    std::memset(sl[f].conc, 0, sizeof sl[f].conc);
    for (int s = 0; s <= top; ++s)
      if (su[static_cast<size_t>(s)][f])
        add_code(sl[f].conc, sizeof sl[f].conc, slab_code(s), con);
    calc_write(WF_SLIST, static_cast<int32_t>(f), 1, &sl[f]);
  }
  comp_log(sj("----- 梁リスト -----\n"));
  for (size_t g = 0; g < gl.size(); ++g) {
    // Timber beams are left out of the concrete message, but their code field is refilled like the
    // others.
    if (!glist_lumber(gl[g])) concrete_replaced("梁リスト", "階別梁床", gl[g], g, gu, 0, top, beam_code, con);
    std::memset(gl[g].conc, 0, sizeof gl[g].conc);
    for (int s = 0; s <= top; ++s)
      if (gu[static_cast<size_t>(s)][g])
        add_code(gl[g].conc, sizeof gl[g].conc, beam_code(s), con);
    calc_write(WF_GLIST, static_cast<int32_t>(g), 1, &gl[g]);
  }

  const auto kl = read_list<klist2x4_rec>(WF_KLIST2X4);
  for (int z = 1; z <= top; ++z) {
    // Openings are counted apart by direction: warning 70 for edges along x, 71 for edges along y.
    // The outermost edges are not visited.
    for (int y = 1; y < ny2 - 1; y += 2)
      for (int x = 2; x < nx2 - 2; x += 2) {
        const idseg_rec* c = model_cell(g_model, x, y, z);
        if (!c || !(c->flags & EDGE_OPENING)) continue;
        const pseg_rec *a = model_node(g_model, x - 1, y, z), *b = model_node(g_model, x + 1, y, z);
        // An edge whose two nodes share one plan point has no length and cannot hold an opening.
        if (!a || !b || (a->x == b->x && a->y == b->y)) continue;
        opening_rows(kl, c, 70);
      }
    for (int x = 1; x < nx2 - 1; x += 2)
      for (int y = 2; y < ny2 - 2; y += 2) {
        const idseg_rec* c = model_cell(g_model, x, y, z);
        if (c && (c->flags & EDGE_OPENING)) opening_rows(kl, c, 71);
      }
  }
  // Saved once here, after both directions have added their counts.
  warn_save();
  return 0;
}

namespace {

// The floor region of origin panel (x, y, z): panel rectangle lo..hi and its plan points.
struct region {
  // lo and hi are panel cells, so the nodes of the boundary lie one cell outside them, from lo - 1
  // to hi + 1.
  int z;
  lattice_pos lo, hi;

  // Gives the boundary cells on the way from one position to the other, or an empty list when
  // grid_ring_path finds no path.
  std::vector<lattice_pos> walk(lattice_pos from, lattice_pos to) const {
    std::array<lattice_pos, 1024> ring{};
    const int16_t n = grid_ring_path(lo, hi, from, to, ring);
    return n > 0 ? std::vector<lattice_pos>(ring.begin(), ring.begin() + n) : std::vector<lattice_pos>{};
  }
  void add_walk(std::vector<pt2d>& poly, lattice_pos from, lattice_pos to) const {
    for (const lattice_pos& p : walk(from, to)) poly.push_back(node_pt(p.x, p.y, z));
  }
  // Boundary position of plan point q: a boundary node at exactly q, else a boundary edge
  // whose ends lie within 2 mm of passing through q. Rows first, then columns.
  bool locate(const pt2d& q, lattice_pos& out) const {
    const int xl = lo.x - 1, xr = hi.x + 1, yb = lo.y - 1, yt = hi.y + 1;
    struct line {
      bool row;
      int at;
    };
    const line lines[4] = {{true, yb}, {true, yt}, {false, xl}, {false, xr}};
    // All nodes are tried before any edge. A point at a corner also satisfies the edge test, and
    // would otherwise be placed on an edge instead of on its node.
    for (const line& l : lines)
      for (int t = l.row ? xl : yb; t <= (l.row ? xr : yt); t += 2) {
        const int nx = l.row ? t : l.at, ny = l.row ? l.at : t;
        const pt2d p = node_pt(nx, ny, z);
        if (p.x == q.x && p.y == q.y) {
          out = {static_cast<int16_t>(nx), static_cast<int16_t>(ny)};
          return true;
        }
      }
    for (const line& l : lines)
      for (int t = l.row ? xl : yb; t + 2 <= (l.row ? xr : yt); t += 2) {
        const int ax = l.row ? t : l.at, ay = l.row ? l.at : t;
        const int bx = l.row ? t + 2 : l.at, by = l.row ? l.at : t + 2;
        const pt2d a = node_pt(ax, ay, z), b = node_pt(bx, by, z);
        const double ab = std::hypot(b.x - a.x, b.y - a.y);
        const double pa = std::hypot(q.x - a.x, q.y - a.y), pb = std::hypot(q.x - b.x, q.y - b.y);
        // The limit applies to the detour through q, not to its distance from the edge. On an edge
        // of 6000 a point 50 beside the middle makes a detour of about 0.8 and is accepted; at 100
        // the detour is about 3.3 and it is refused.
        if (std::fabs(pa + pb - ab) < 2.0) {
          // The midpoint of two nodes is the edge cell between them: nodes at x = 3 and 5 give 4.
          out = {static_cast<int16_t>((ax + bx) / 2), static_cast<int16_t>((ay + by) / 2)};
          return true;
        }
      }
    return false;
  }
};

}  // namespace

// Area in square millimetres of the floor whose origin panel is (x, y, z); 0 for a panel without a
// floor or small beams. Without small beams the outline is the region's whole boundary, otherwise
// each part between the beams is measured on its own.
double floor_region_area(int x, int y, int z) {
  const idseg_rec* c = model_cell(g_model, x, y, z);
  const sseg_rec* s = sseg_of(c);
  if (!c || !s || !(c->flags & (PANEL_FLOOR | PANEL_SMALL_BEAMS))) return 0.0;
  region rg{z, {static_cast<int16_t>(x), static_cast<int16_t>(y)}, {s->far_x, s->far_y}};
  // A far corner that lies before the origin or outside the grid reduces the region to the origin
  // panel.
  if (rg.hi.x < rg.lo.x || rg.hi.y < rg.lo.y || !model_cell(g_model, rg.hi.x, rg.hi.y, z)) rg.hi = rg.lo;
  const int n = (c->flags & PANEL_SMALL_BEAMS) ? std::clamp<int>(s->beams, 0, SSEG_MAX_BEAMS) : 0;
  if (n == 0) {
    if ((c->flags & PANEL_SMALL_BEAMS) && s->slist[0] == 0) return 0.0;
    // The first side is laid down by hand and the walk goes on from b round to a; its far end lies
    // beyond the panel if the region is wider.
    const lattice_pos a{static_cast<int16_t>(x - 1), static_cast<int16_t>(y - 1)};
    const lattice_pos b{static_cast<int16_t>(x + 1), static_cast<int16_t>(y - 1)};
    std::vector<pt2d> poly{node_pt(a.x, a.y, z), node_pt(b.x, b.y, z)};
    rg.add_walk(poly, b, a);
    return poly_area_pts(poly.data(), static_cast<int>(poly.size()));
  }
  // Small beams divide the region into parts 0 ... n; each part with a floor counts.
  pt2d A[SSEG_MAX_BEAMS + 1], B[SSEG_MAX_BEAMS + 1];
  lattice_pos pa[SSEG_MAX_BEAMS + 1], pb[SSEG_MAX_BEAMS + 1];
  for (int i = 1; i <= n; ++i) {
    const bay_line& l = s->bay[i];
    A[i] = {static_cast<double>(s->ref_x) + l.x1, static_cast<double>(s->ref_y) + l.y1};
    B[i] = {static_cast<double>(s->ref_x) + l.x2, static_cast<double>(s->ref_y) + l.y2};
    // One beam end that cannot be placed on the boundary gives up the whole region, as the parts
    // are cut along all the beams.
    if (!rg.locate(A[i], pa[i]) || !rg.locate(B[i], pb[i])) {
      comp_logf("floor area: small beam %d off the region (%d,%d,%d)\n", i, x, y, z);
      return 0.0;
    }
  }
  double area = 0.0;
  for (int j = 0; j <= n; ++j) {
    // A part without a slab entry is a gap in the floor and adds nothing.
    if (s->slist[j] == 0) continue;
    std::vector<pt2d> poly;
    if (j == 0) {
      poly = {A[1], B[1]};
      rg.add_walk(poly, pb[1], pa[1]);
    } else if (j == n) {
      poly = {B[n], A[n]};
      rg.add_walk(poly, pa[n], pb[n]);
    } else {
      // A middle part runs along beam j + 1, back along the boundary on the B side to beam j,
      // along that beam from B to A, and along the boundary on the A side to the start. Keeping
      // this order matters, because a reversed piece would make the outline cross itself.
      poly = {A[j + 1], B[j + 1]};
      rg.add_walk(poly, pb[j + 1], pb[j]);
      poly.push_back(B[j]);
      poly.push_back(A[j]);
      rg.add_walk(poly, pa[j], pa[j + 1]);
    }
    area += poly_area_pts(poly.data(), static_cast<int>(poly.size()));
  }
  return area;
}

// Area in square millimetres of the cantilever floors on one edge, with up to two blocks. Each
// outline goes from the root at the start node out to the tip, across to the other tip and back to
// the root. Where a node has a cantilever beam in the same block, that beam gives the corners in
// place of the block's own distances.
double cant_floor_area(int x, int y, int z) {
  const idseg_rec* c = model_cell(g_model, x, y, z);
  const wseg_rec* w = wseg_of(c);
  if (!c || !w || c->kind != CELL_EDGE || !(c->flags & EDGE_CANT_FLOOR)) return 0.0;
  lattice_xy s, e;
  edge_nodes(x, y, s, e);
  const int x0 = s.x, y0 = s.y, x1 = e.x, y1 = e.y;
  const pt2d n0 = node_pt(x0, y0, z), n1 = node_pt(x1, y1, z);
  const double th = std::atan2(n1.y - n0.y, n1.x - n0.x) * 180.0 / KOBU_PI;
  const pseg_rec *p0 = model_node(g_model, x0, y0, z), *p1 = model_node(g_model, x1, y1, z);
  double total = 0.0;
  for (int k = 0; k < 2; ++k) {
    const cant_floor_blk& f = w->cant[k];
    if (f.slist == 0) continue;
    // For an edge pointing along x, th is 0: side 0 then lies towards positive y and any other
    // side towards negative y.
    const double out = f.side == 0 ? th + 90.0 : th - 90.0;
    std::vector<pt2d> pts;
    auto node_cant = [&](const pseg_rec* p, int nx, int ny, pt2d& g, pt2d& tip, int& cc) {
      const cant_beam_blk& b = p->cant[k];
      const int16_t off[2] = {b.root_x, b.root_y};
      int32_t q[3] = {0, 0, 0};
      grid_offset_point(nx, ny, z, off, q);
      g = {static_cast<double>(q[0]), static_cast<double>(q[1])};
      tip = {g.x + b.tip_dx, g.y + b.tip_dy};
      cc = (b.dir == 1 || b.dir == 3) ? b.root_x : b.root_y;
    };
    const bool start_node = p0 && p0->cant[k].glist != 0;
    if (!start_node) {
      const pt2d A = toward(n0, th, f.start);
      pts.push_back(A);
      pts.push_back(toward(A, out, f.depth));
    } else {
      pt2d g, tip;
      int cc;
      node_cant(p0, x0, y0, g, tip, cc);
      // A negative offset puts the beam's root before the start node, so the node itself is added
      // as a corner; the end node is treated likewise for a positive offset.
      if (cc < 0) pts.push_back(n0);
      pts.push_back(g);
      pts.push_back(tip);
    }
    if (!(p1 && p1->cant[k].glist != 0)) {
      // The length counts from the floor's own start: 500 and 3000 end at 3500. With a beam at the
      // start node the floor begins there and ends at 3000.
      const double e = (start_node ? 0 : f.start) + f.length;
      const pt2d B = toward(n0, th, e);
      pts.push_back(toward(B, out, f.depth));
      pts.push_back(B);
    } else {
      pt2d g, tip;
      int cc;
      node_cant(p1, x1, y1, g, tip, cc);
      pts.push_back(tip);
      pts.push_back(g);
      if (cc > 0) pts.push_back(n1);
    }
    total += poly_area_pts(pts.data(), static_cast<int>(pts.size()));
  }
  return total;
}

// Fills the floor and cantilever areas of the storey table in square metres and checks the
// building's total. A storey whose sif is 0 keeps the area it already has, and that area still
// counts in the total.
int storey_area_calc() {
  calc_tables_state& t = calc_tables();
  const int nx2 = model_grid(g_model).nx2, ny2 = model_grid(g_model).ny2;
  const int nz = std::min<int>(model_grid(g_model).nz, t.storeys);
  double total = 0.0;
  for (int z = 0; z < nz && t.stor; ++z) {
    kw_stor_rec& st = t.stor[z];
    if (st.sif != 0) {
      double area = 0.0, cant = 0.0;
      // Panels have even x and y. The two loops that follow take the edges along x, with odd y,
      // and those along y, with odd x.
      for (int y = 2; y < ny2 - 2; y += 2)
        for (int x = 2; x < nx2 - 2; x += 2) area += floor_region_area(x, y, z);
      for (int y = 1; y < ny2; y += 2)
        for (int x = 2; x < nx2; x += 2) cant += cant_floor_area(x, y, z);
      for (int x = 1; x < nx2; x += 2)
        for (int y = 2; y < ny2; y += 2) cant += cant_floor_area(x, y, z);
      st.si = static_cast<float>(area / 1e6);
      st.csi = static_cast<float>(cant / 1e6);
    }
    // Level 0 gets its areas but is left out of the total.
    if (z > 0) total += st.si;
  }
  // The two checks are independent: a total of 320 raises warning 65 alone, and one above 10000
  // raises both.
  if (total < 5.0 || total > 10000.0) warn_set(9, total);
  if (total > 300.0) warn_set(65, total);
  return 0;
}

// Finds, on each grid line, the distances from a wall whose list kind is 1 to the next wall of any
// kind, and warns of the largest above 12000 in each direction. It reads the elements through
// ELMS, so they must exist by then; edges without one are passed over.
int wall_spacing_check() {
  const int nx2 = model_grid(g_model).nx2, ny2 = model_grid(g_model).ny2, nz = model_grid(g_model).nz;
  const auto wl = read_list<wlist_rec>(WF_WLIST);
  auto wall_at = [&](int z, const elm_cell& l, bool bearing) {
    // Cell (0, 0) stands for an unused link.
    if (l.x == 0 && l.y == 0) return false;
    const idseg_rec* c = model_cell(g_model, l.x, l.y, z);
    if (!c || !(c->flags & EDGE_WALL)) return false;
    if (!bearing) return true;
    const wseg_rec* w = wseg_of(c);
    const int e = w ? w->slot[WS_WALL] : 0;
    return e >= 1 && e <= static_cast<int>(wl.size()) && wl[static_cast<size_t>(e - 1)].kind == 1;
  };
  for (int dir = 0; dir < 2; ++dir) {
    double largest = 0.0;
    const int16_t warning = dir == 0 ? 68 : 69;
    const int lines = dir == 0 ? ny2 : nx2, along = dir == 0 ? nx2 : ny2;
    for (int z = 1; z < nz; ++z)
      for (int l = 1; l < lines; l += 2) {
        int64_t run = 0;
        bool started = false;
        for (int u = 2; u < along - 2; u += 2) {
          const int x = dir == 0 ? u : l, y = dir == 0 ? l : u;
          const idseg_rec* c = model_cell(g_model, x, y, z);
          // An edge left out here does not end a distance already begun; the run simply goes on at
          // the next edge.
          if (!c || c->kind != CELL_EDGE || (c->flags & CELL_HIDDEN)) continue;
          const elm_rec* e = ELMS(x, y, z);
          if (!e) continue;
          // Links 1 to 6 are searched for the wall that opens the distance and links 8 to 13 for
          // the one that closes it. Once begun, the opening side is not looked at again until a
          // wall has closed the run.
          for (int k = 1; k <= 6 && !started; ++k) started = wall_at(z, e->link[k], true);
          if (!started) continue;
          run += e->PT[1].u;
          bool ended = false;
          for (int k = 8; k <= 13 && !ended; ++k) ended = wall_at(z, e->link[k], false);
          if (!ended) continue;
          started = false;
          // Edges of 5000, 4000 and 4500 without a wall between them add up to 13500 and are
          // reported as 13.5. A run still open at the end of the line is dropped.
          if (run > 12000) {
            const double L = run / 1000.0;
            if (L >= largest) {
              largest = L;
              warn_max(warning, L);
            }
          }
          run = 0;
        }
      }
  }
  return 0;
}

// The result is that of the area step alone; missing storey tables are reported on the progress
// line and do not stop the stage.
int stage0_prep(const calc_run&) {
  list_storey_codes();
  return storey_area_calc();
}

int stage0_loads(const calc_run&) {
  wall_spacing_check();
  // The types run in this order, and the first that fails ends the stage before the next one
  // starts.
  for (int16_t type : {0, 2, 3})
    if (kj_calc(type) != 0) return -1;
  return 0;
}
