// Mat foundation ground pressure over the model lattice: the foundation columns of every
// level as point loads (KW_BTB), the mat panels (floor panel regions and edge-side panels,
// KW_BTS) with their outlines, self weights, continuous sides and columns, the rigid-plate
// solution of each level (KW_BETA), and the links of the panels into the model for the
// member loads that follow.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "common/model/model.h"
#include "common/numerics/geom.h"
#include "common/numerics/poly.h"
#include "common/recfile/memtrace.h"
#include "common/recfile/recfile.h"
#include "common/numerics/frame/frame_work.h"
#include "common/recfile/records/anchor.h"
#include "common/recfile/records/masters.h"
#include "common/recfile/records/model.h"
#include "engine/control/axial.h"
#include "engine/control/calc_io.h"
#include "engine/control/calc_start.h"
#include "engine/control/elms.h"
#include "engine/control/vload.h"
#include "engine/foundation/beta.h"
#include "engine/foundation/found.h"
#include "engine/foundation/found_walk.h"
#include "engine/foundation/zcmft.h"
#include "common/memload/cant_floor.h"
#include "common/memload/loadfiles.h"
#include "common/memload/outline.h"
#include "common/memload/roofload.h"

namespace {

constexpr int kPanelsPerCell = 5;
constexpr int kRing = 1024;  // nodes of a panel region's outline

// The tables run on through all levels, each level owning the entries added since its starting
// counts. The box is the part that starts afresh for each level.
struct mat_tables {
  kw_btb_rec* cols = nullptr;
  int32_t ncols = 0, col_cap = 0;
  kw_bts_rec* panels = nullptr;
  int32_t npanels = 0, panel_cap = 0;
  double box[4] = {};  // smallest X, largest X, smallest Y, largest Y of the level (mm)
};

float fl(double v) { return std::isfinite(v) ? static_cast<float>(v) : 0.0f; }

void box_reset(mat_tables& t) {
  // The limits start inside out, so the first point added sets both the smallest and the largest
  // value.
  t.box[0] = t.box[2] = 999999.9;
  t.box[1] = t.box[3] = -999999.9;
}

void box_grow(mat_tables& t, double x, double y) {
  t.box[0] = std::min(t.box[0], x), t.box[1] = std::max(t.box[1], x);
  t.box[2] = std::min(t.box[2], y), t.box[3] = std::max(t.box[3], y);
}

void* take(size_t count, size_t size) {
  // An empty request still takes one element, so a null result means failure and not simply that
  // there was nothing to hold.
  if (count == 0) count = 1;
  // Guards the product below, which would otherwise wrap round and give a block smaller than asked
  // for.
  if (count > SIZE_MAX / size) return nullptr;
  void* p = seam_alloc(count * size);
  if (p) std::memset(p, 0, count * size);
  return p;
}

void column_add(mat_tables& t, kw_beta_rec& lv, int x, int y, int z) {
  found_edge_points(x, y, z, WF_KW_KJC2, t.cols, t.ncols, t.col_cap, lv);
}

// The KW_BTB record of member k of edge (x, y, z) among the level's columns, or -1.
int16_t column_of(const mat_tables& t, int32_t c0, int x, int y, int z, int k) {
  // The search starts at the level's first column, so the entries of lower levels are not visited.
  // The -1 for no match needs no test by the caller, because list_column ignores it.
  for (int32_t i = c0; i < t.ncols; ++i) {
    const kw_btb_rec& c = t.cols[i];
    if (c.x == x && c.y == y && c.z == z && c.member == k) return static_cast<int16_t>(i);
  }
  return -1;
}

void list_column(kw_bts_rec& p, int16_t c) {
  // A missing column and a full list are both passed over quietly. The loop below then keeps each
  // column once, at its first position: adding 4 to a list of 4, 7 changes nothing.
  if (c < 0 || p.ncol >= KW_BTS_COLUMNS) return;
  for (int i = 0; i < p.ncol; ++i)
    if (p.col[i] == c) return;
  p.col[p.ncol++] = c;
}

// The columns on one boundary edge, its members in order or from the last one down.
void list_edge(const mat_tables& t, int32_t c0, kw_bts_rec& p, int x, int y, int z, bool down) {
  elm_rec* e = found_edge_element(x, y, z);
  if (!e) return;
  const int n = std::min<int>(e->N, ELM_MEMBERS);
  for (int i = 0; i < n; ++i) {
    // Counting down lets the far sides of a panel be walked backwards: with 3 members the order is
    // 2, 1, 0.
    const int k = down ? n - 1 - i : i;
    list_column(p, column_of(t, c0, x, y, z, k));
  }
}

void slist_fields(kw_bts_rec& p, int16_t entry) {
  slist_rec s{};
  // Entries are 1-based. An entry below 1 or a failed read leaves a zero record, so the panel
  // still exists but with no thickness, self weight or pressure limit.
  if (entry < 1 || calc_read(WF_SLIST, entry - 1, 1, &s) != 1) s = slist_rec{};
  p.slist = entry;
  p.thick = s.thick;
  p.unit_load = s.unit_load;
  p.ground2 = static_cast<float>(s.pressure_limit);
}

// Width, depth, area (to 0.01 m2) and centroid of an outline of n points (mm).
void outline_fields(mat_tables& t, kw_bts_rec& p, int n, const double* pts) {
  double x0 = 999999.9, y0 = 999999.9, x1 = -1.0, y1 = -1.0;
  std::vector<pt2d> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double x = pts[2 * i], y = pts[2 * i + 1];
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    // Every outline point also widens the level's box, which later gives the extents for the
    // overturning check.
    box_grow(t, x, y);
    v[static_cast<size_t>(i)] = {x, y};
  }
  // These are the sides of the bounding box cut to whole mm. The inertia step treats the panel as
  // a rectangle of this size, while A below comes from the polygon itself.
  p.a = static_cast<int32_t>(std::trunc(x1 - x0));
  p.b = static_cast<int32_t>(std::trunc(y1 - y0));
  const double A = poly_area_2d(n, v.data()) / 1000000.0;
  // Rounds half up to two decimals: 12.3456 becomes 1235.06, is cut to 1235 and ends as 12.35.
  p.A = fl(std::trunc(A * 100.0 + 0.5) / 100.0);
  double c[2];
  polygon_centroid(n, pts, c);
  p.cx = static_cast<int32_t>(std::trunc(c[0]));
  p.cy = static_cast<int32_t>(std::trunc(c[1]));
}

// Must follow slist_fields and outline_fields, whose unit load, area and centroid it uses. A unit
// load of 7200 over 12 m2 weighs 86.4, and with its centroid at X = 3000 mm it adds 259.2 to the
// level's WX.
void weight_fields(kw_beta_rec& lv, kw_bts_rec& p) {
  p.Ax = fl(p.A * static_cast<double>(p.cx) / 1000.0);
  p.Ay = fl(p.A * static_cast<double>(p.cy) / 1000.0);
  p.W = fl(static_cast<double>(p.unit_load) * p.A / 1000.0);
  p.Wx = fl(p.W * static_cast<double>(p.cx) / 1000.0);
  p.Wy = fl(p.W * static_cast<double>(p.cy) / 1000.0);
  lv.W += p.W, lv.A += p.A, lv.WX += p.Wx, lv.WY += p.Wy;
  p.active = 1;
}

bool node_xy(int x, int y, int z, double out[2]) {
  const pseg_rec* n = model_node(g_model, x, y, z);
  // Without a node the output stays unset, so callers must test the result before using it.
  if (!n) return false;
  out[0] = n->x, out[1] = n->y;
  return true;
}

void panel_add(mat_tables& t, kw_beta_rec& lv, int32_t c0, int x, int y, int z) {
  const idseg_rec* cell = model_cell(g_model, x, y, z);
  if (!cell || !(cell->flags & (PANEL_LOWER_FLOOR | PANEL_LOWER_DIVIDED))) return;
  const sseg_rec* s = model_panel(g_model, x, y, z);
  if (!s || t.npanels >= t.panel_cap) return;
  int16_t entry = s->lower_slist[0];
  if (cell->flags & PANEL_LOWER_DIVIDED) {
    // A divided panel takes the first nonzero slab entry of its parts for the whole region: with
    // two beams and entries 0, 4, 6 it takes 4. If all parts are empty no panel is made.
    entry = 0;
    const int n = std::clamp<int>(s->beams, 0, 5);
    for (int i = 0; i <= n && !entry; ++i) entry = s->lower_slist[i];
    if (!entry) return;
  }
  kw_bts_rec& p = t.panels[t.npanels];
  p = kw_bts_rec{};
  slist_fields(p, entry);
  p.x0 = static_cast<int16_t>(x), p.y0 = static_cast<int16_t>(y), p.level = static_cast<int16_t>(z);
  // A far corner below the start cell is raised to it, so the region always covers at least its
  // own cell.
  const int x1 = std::max<int>(s->far_x, x), y1 = std::max<int>(s->far_y, y);
  p.x1 = static_cast<int16_t>(x1), p.y1 = static_cast<int16_t>(y1);
  // Outline: the first two nodes of the bottom side, then the ring back to the first.
  std::vector<lattice_pos> ring(kRing);
  const lattice_pos lo{static_cast<int16_t>(x), static_cast<int16_t>(y)};
  const lattice_pos hi{static_cast<int16_t>(x1), static_cast<int16_t>(y1)};
  // Cells lie on even lattice positions and nodes on odd ones, so cell (4, 6) has its first two
  // nodes at (3, 5) and (5, 5).
  const lattice_pos a{static_cast<int16_t>(x - 1), static_cast<int16_t>(y - 1)};
  const lattice_pos b{static_cast<int16_t>(x + 1), static_cast<int16_t>(y - 1)};
  const int16_t n = grid_ring_path(lo, hi, b, a, std::span<lattice_pos>(ring));
  std::vector<double> pts;
  double q[2];
  for (const lattice_pos& r : {a, b})
    if (node_xy(r.x, r.y, z, q)) pts.push_back(q[0]), pts.push_back(q[1]);
  for (int i = 0; i < n; ++i)
    if (node_xy(ring[static_cast<size_t>(i)].x, ring[static_cast<size_t>(i)].y, z, q))
      pts.push_back(q[0]), pts.push_back(q[1]);
  outline_fields(t, p, static_cast<int>(pts.size() / 2), pts.data());
  weight_fields(lv, p);
  // Bottom and right sides run forwards, top and left sides backwards with their members reversed,
  // so the columns are listed in order round the panel. If the list fills up, the sides walked
  // last lose theirs.
  for (int ex = x; ex <= x1; ex += 2) list_edge(t, c0, p, ex, y - 1, z, false);
  for (int ey = y; ey <= y1; ey += 2) list_edge(t, c0, p, x1 + 1, ey, z, false);
  for (int ex = x1; ex >= x; ex -= 2) list_edge(t, c0, p, ex, y1 + 1, z, true);
  for (int ey = y1; ey >= y; ey -= 2) list_edge(t, c0, p, x - 1, ey, z, true);
  ++t.npanels;
}

void side_panel_add(mat_tables& t, kw_beta_rec& lv, int32_t c0, int x, int y, int z) {
  const idseg_rec* cell = model_cell(g_model, x, y, z);
  if (!cell || !(cell->flags & EDGE_LOWER_CANT_FLOOR)) return;
  const wseg2_rec* w = model_edge2(g_model, x, y, z);
  if (!w) return;
  for (int s = 0; s < 2; ++s) {
    // The two sides of an edge are independent: one without a slab entry is skipped and the other
    // can still give a panel.
    if (!w->lower[s].slist || t.npanels >= t.panel_cap) continue;
    int32_t corner[4][3] = {};
    static skn region;
    // The region is static and keeps its contents between calls, so it is cleared before each use.
    // It also makes the function unfit for concurrent calls.
    region = skn{};
    wall_side_areas(x, y, z, s, corner, &region);
    kw_bts_rec& p = t.panels[t.npanels];
    p = kw_bts_rec{};
    slist_fields(p, w->lower[s].slist);
    p.x0 = static_cast<int16_t>(x), p.y0 = static_cast<int16_t>(y), p.level = static_cast<int16_t>(z);
    p.side = static_cast<uint8_t>(s);
    p.side_panel = 1;
    double pts[8];
    for (int i = 0; i < 4; ++i) pts[2 * i] = corner[i][0], pts[2 * i + 1] = corner[i][1];
    outline_fields(t, p, 4, pts);
    weight_fields(lv, p);
    const int sides = std::clamp<int>(region.mpn, 0, LA_SIDES);
    for (int i = 0; i < sides; ++i) {
      const elsm& sd = region.side[i];
      const int pieces = std::clamp<int>(sd.el_an, 0, LA_PIECES);
      for (int k = 0; k < pieces; ++k) {
        const el_a& pc = sd.piece[k];
        // Virtual pieces are left out of the column search; the others name their lattice edge and
        // member in elp.
        if (pc.flags & LA_VIRTUAL) continue;
        list_column(p, column_of(t, c0, pc.elp[0], pc.elp[1], pc.elp[2], pc.elp[3]));
      }
    }
    ++t.npanels;
  }
}

double seg_len(int xa, int ya, int xb, int yb, int z) {
  double a[2], b[2], d = 0.0;
  // A segment with a missing end node counts as length 0, so it adds to neither the total nor the
  // shared length of a side.
  if (!node_xy(xa, ya, z, a) || !node_xy(xb, yb, z, b)) return 0.0;
  pt_dist({a[0], a[1]}, {b[0], b[1]}, d);
  return d;
}

// Side s of floor panel p (0 bottom, 1 top, 2 left, 3 right) is continuous when the floor
// panels beyond it cover at least half of its length.
bool side_continuous(const mat_tables& t, int32_t p0, const kw_bts_rec& p, int s, int z) {
  double total = 0.0, shared = 0.0;
  const bool along_x = s < 2;
  // This is the odd node line just outside the region. For a panel over rows 2 to 4 the top line
  // is 5, and a neighbour starting at row 6 touches it because 6 - 1 = 5.
  const int line = s == 0 ? p.y0 - 1 : s == 1 ? p.y1 + 1 : s == 2 ? p.x0 - 1 : p.x1 + 1;
  const int from = along_x ? p.x0 : p.y0, to = along_x ? p.x1 : p.y1;
  for (int u = from; u <= to; u += 2) {
    const double L = along_x ? seg_len(u - 1, line, u + 1, line, z) : seg_len(line, u - 1, line, u + 1, z);
    total += L;
    for (int32_t i = p0; i < t.npanels; ++i) {
      const kw_bts_rec& q = t.panels[i];
      if (&q == &p || q.side_panel) continue;
      const bool touches = s == 0 ? q.y1 + 1 == line : s == 1 ? q.y0 - 1 == line
                         : s == 2 ? q.x1 + 1 == line : q.x0 - 1 == line;
      const bool covers = along_x ? q.x0 <= u && u <= q.x1 : q.y0 <= u && u <= q.y1;
      if (touches && covers) {
        shared += L;
        // One covering panel is enough; stopping here keeps a segment from being counted twice.
        break;
      }
    }
  }
  // On a side of three 910 mm segments, two covered give 1820 against a half of 1365 and the side
  // is continuous; one covered is not enough. The first test keeps a side without length from
  // passing as 0 >= 0.
  return total > 1.0 && shared >= total / 2.0;
}

bool on_continuous_side(const kw_bts_rec& p, const kw_btb_rec& c) {
  // Compares just the row or column line, which is enough because the caller passes columns the
  // panel already lists.
  return ((p.cont & 0x01) && c.y == p.y0 - 1) || ((p.cont & 0x02) && c.y == p.y1 + 1) ||
         ((p.cont & 0x10) && c.x == p.x0 - 1) || ((p.cont & 0x20) && c.x == p.x1 + 1);
}

bool lists(const kw_bts_rec& p, int16_t c) {
  for (int i = 0; i < std::clamp<int>(p.ncol, 0, KW_BTS_COLUMNS); ++i)
    if (p.col[i] == c) return true;
  return false;
}

// Sets the panel's continuity and support type, then its tributary load: self weight plus its
// columns, each at half when shared. It looks at the other panels of the level, so all of them
// must have been added first.
void panel_support(const mat_tables& t, int32_t p0, kw_bts_rec& p, int z, bool all_continuous) {
  p.cont = 0;
  if (!p.side_panel) {
    const uint8_t flag[4] = {0x01, 0x02, 0x10, 0x20};
    for (int s = 0; s < 4; ++s)
      if (side_continuous(t, p0, p, s, z)) p.cont |= flag[s];
  }
  // Edge-side panels keep no continuous sides, so their type is 0, or 4 when all panels count as
  // continuous.
  p.support = static_cast<uint8_t>(beta_support_type(p.cont, all_continuous));
  double total = p.W;
  for (int k = 0; k < std::clamp<int>(p.ncol, 0, KW_BTS_COLUMNS); ++k) {
    const int16_t ci = p.col[k];
    if (ci < 0 || ci >= t.ncols) continue;
    const kw_btb_rec& c = t.cols[ci];
    bool half = false;
    for (int32_t i = p0; i < t.npanels && !half; ++i) {
      const kw_bts_rec& q = t.panels[i];
      if (&q == &p) continue;
      if (!p.side_panel)
        half = q.side_panel && q.x0 == c.x && q.y0 == c.y;
      else
        half = (!q.side_panel && lists(q, ci)) || (q.side_panel && q.x0 == c.x && q.y0 == c.y);
    }
    // A column of 40 on a continuous side therefore adds 20, whether or not the search above found
    // a sharing panel.
    if (!p.side_panel && on_continuous_side(p, c)) half = true;
    total += c.N * (half ? 0.5 : 1.0);
  }
  p.total_load = fl(total);
}

// The panel links the member loads read: S_SEG of a floor panel's cell, W_SEG2 of an
// edge-side panel's edge, in the model and in its work file.
void panel_links(const mat_tables& t) {
  for (int32_t i = 0; i < t.npanels; ++i) {
    const kw_bts_rec& p = t.panels[i];
    const idseg_rec* cell = model_cell(g_model, p.x0, p.y0, p.level);
    if (!cell) continue;
    // Links count from 1, so table index 0 is stored as 1.
    const int16_t link = static_cast<int16_t>(i + 1);
    if (!p.side_panel) {
      if (sseg_rec* s = model_panel(g_model, p.x0, p.y0, p.level)) {
        s->mat_bts = link;
        // The model and its work file are updated together, so later steps see the same link from
        // either one. The cell's index is the record number here and for W_SEG2 below.
        calc_write(WF_SSEG, cell->index, 1, s);
      }
    } else if (wseg2_rec* w = model_edge2(g_model, p.x0, p.y0, p.level)) {
      w->lower_bts[p.side & 1] = link;
      calc_write(WF_WSEG2, cell->index, 1, w);
    }
  }
}

}  // namespace

int beta_mat_levels() {
  // Cleared before anything can fail, so an early return leaves no results of a previous run
  // behind.
  wfc_clear(WF_KW_BTB);
  wfc_clear(WF_KW_BTS);
  wfc_clear(WF_KW_BETA);
  const grid_lattice g = model_grid(g_model);
  mat_tables t;
  t.col_cap = std::max(wfc_rcnt(WF_KW_KJC2), 0);
  t.cols = static_cast<kw_btb_rec*>(take(static_cast<size_t>(t.col_cap), sizeof(kw_btb_rec)));
  if (!t.cols) {
    comp_log("beta malloc error\n");
    return -1;
  }
  const int64_t cap = static_cast<int64_t>(std::max(g.nx, 0)) * std::max(g.ny, 0) * kPanelsPerCell;
  // Panel numbers are stored as int16_t, in the level record and as index + 1 in the links, so the
  // table may not grow beyond that range.
  t.panel_cap = static_cast<int32_t>(std::min<int64_t>(cap, INT16_MAX));
  t.panels = static_cast<kw_bts_rec*>(take(static_cast<size_t>(t.panel_cap), sizeof(kw_bts_rec)));
  if (!t.panels) {
    comp_log("seta malloc error\n");
    mem_free(t.cols);
    return -1;
  }
  ftkyopi_rec ky{};
  // A missing record acts as all zeros: rigid-plate method, no dropping of panels, and continuity
  // judged side by side.
  if (calc_read(WF_FTKYOPI, 0, 1, &ky) != 1) ky = ftkyopi_rec{};
  const int method = ky.mat_method == 1 ? BM_TRIBUTARY : ky.mat_method == 2 ? BM_UNIFORM : BM_RIGID;

  int32_t beta_no = 0;
  for (int z = 0; z < g.nz; ++z) {
    box_reset(t);
    const int32_t c0 = t.ncols, p0 = t.npanels;
    kw_beta_rec lv{};
    // Columns of both edge directions go in before any panel, because the panels look their
    // columns up in the range from c0.
    for (int y = 1; y < g.ny2 - 1; y += 2)
      for (int x = 2; x < g.nx2 - 1; x += 2) column_add(t, lv, x, y, z);
    for (int x = 1; x < g.nx2 - 1; x += 2)
      for (int y = 2; y < g.ny2 - 1; y += 2) column_add(t, lv, x, y, z);
    for (int y = 2; y < g.ny2 - 2; y += 2)
      for (int x = 2; x < g.nx2 - 2; x += 2) panel_add(t, lv, c0, x, y, z);
    for (int y = 1; y < g.ny2 - 1; y += 2)
      for (int x = 2; x < g.nx2 - 1; x += 2) side_panel_add(t, lv, c0, x, y, z);
    for (int x = 1; x < g.nx2 - 1; x += 2)
      for (int y = 2; y < g.ny2 - 1; y += 2) side_panel_add(t, lv, c0, x, y, z);
    // A level without panels gets no level record, so record numbers can differ from z. Its
    // columns stay in the table and are still written.
    if (t.npanels == p0) continue;
    // The level record lists no more than KW_BETA_PANELS panels, but the support and solve steps
    // below cover the whole range.
    const int32_t np = std::min(t.npanels - p0, KW_BETA_PANELS);
    lv.npanels = static_cast<int16_t>(np);
    for (int32_t i = 0; i < np; ++i) lv.panel[i] = static_cast<int16_t>(p0 + i);
    // Has to come before the solve, since the tributary method divides the total_load set here by
    // the panel area.
    for (int32_t i = p0; i < t.npanels; ++i)
      panel_support(t, p0, t.panels[i], z, ky.slab_support != 0);
    // The solver's level refers to lv itself, so the centroids and inertias it finds are in the
    // record written below.
    beta_level lvl{lv, t.cols, c0, t.ncols, t.ncols, t.panels, p0, t.npanels};
    beta_level_solve(lvl, method, ky.drop_tension != 0);
    // The box was built when the panels were added, so it still includes any that the solve
    // dropped.
    lv.xmin = fl(t.box[0] / 1000.0), lv.xmax = fl(t.box[1] / 1000.0);
    lv.ymin = fl(t.box[2] / 1000.0), lv.ymax = fl(t.box[3] / 1000.0);
    lv.level = static_cast<int16_t>(z);
    calc_write(WF_KW_BETA, beta_no++, 1, &lv);
  }
  // Written after the last level, when the solve has finished changing pressures and active flags
  // in both tables.
  if (t.ncols > 0) calc_write(WF_KW_BTB, 0, t.ncols, t.cols);
  if (t.npanels > 0) calc_write(WF_KW_BTS, 0, t.npanels, t.panels);
  panel_links(t);
  mem_free(t.cols);
  mem_free(t.panels);
  return 0;
}

beta_tento_result beta_tento_eval(const kw_beta_rec& lv, float sigma_s, const float mo[2],
                                  const float mw[2]) {
  beta_tento_result r;
  r.lx = lv.xmax - lv.xmin, r.ly = lv.ymax - lv.ymin;
  // The farther edge governs: with X from 0 to 10 and the centroid at 4 the distance is 6, and Iy
  // = 480 with a stress of 50 resists 480/6·50 = 4000.
  r.dx = std::max(lv.xmax - lv.cx, lv.cx - lv.xmin);
  r.dy = std::max(lv.ymax - lv.cy, lv.cy - lv.ymin);
  r.mr[0] = r.dx != 0.0f ? lv.Iy / r.dx * sigma_s : 0.0f;
  r.mr[1] = r.dy != 0.0f ? lv.Ix / r.dy * sigma_s : 0.0f;
  for (int d = 0; d < 2; ++d) {
    // A moment equal to the resistance still holds. With a zero distance the resistance is 0, so
    // any positive moment is judged 2.
    r.judge[d] = mo[d] <= r.mr[d] ? 1 : 2;
    r.judge[2 + d] = mw[d] <= r.mr[d] ? 1 : 2;
  }
  return r;
}

int beta_tento_store() {
  kw_beta_rec lv{};
  // Having no mat level is a normal case and returns 0, unlike the absent overturning record
  // below.
  if (calc_read(WF_KW_BETA, 0, 1, &lv) != 1) return 0;
  kw_tento_rec r{};
  if (calc_read(WF_KW_TENTO, 0, 1, &r) != 1) {
    comp_log("KW_TENTO: no overturning record, the mat's is not written\n");
    return -1;
  }
  const beta_tento_result m = beta_tento_eval(lv, r.sigma_s, r.mo, r.mw);
  // The record was read whole, so the fields not set from here on go back as the beam stage left
  // them.
  for (int i = 0; i < 4; ++i) r.judge[i] = m.judge[i];
  r.mat = 1;
  r.strips[0] = r.strips[1] = 0;
  r.bx = r.by = r.w0 = 0.0f;
  r.lx = m.lx, r.ly = m.ly;
  r.x_bal[0] = m.dx, r.x_bal[1] = m.dy;
  r.mr[0] = m.mr[0], r.mr[1] = m.mr[1];
  // The mat's resisting moments do not depend on the weight: the wind case takes the same.
  r.wind_own = 1;
  r.w = r.w_wind = r.snow_out = 0.0f;
  r.x_bal_wind[0] = m.dx, r.x_bal_wind[1] = m.dy;
  r.mr_wind[0] = m.mr[0], r.mr_wind[1] = m.mr[1];
  return calc_write(WF_KW_TENTO, 0, 1, &r);
}

int beta_kiso_calc() {
  memload_set_model({ELMS});
  member_load_set();
  yane_load_pass(0);
  kj_calc(1);
  axial_transfer(1);
  // Stops before the second load pass, which would otherwise run without the panel links.
  if (beta_mat_levels() != 0) return -1;
  // The result is not checked: a missing overturning record is logged and the stage carries on.
  if (wfc_rcnt(WF_KW_BETA) > 0) beta_tento_store();
  // The member loads are set a second time because the mat panels are now linked into the model,
  // which they were not in the first pass.
  member_load_set();
  kjsat_set();
  return 0;
}
