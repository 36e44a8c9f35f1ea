// Lattice rules, allocation and canonical numbering of the building model.
#include <cstring>

#include "common/model/model.h"
#include "common/recfile/memtrace.h"
#include "common/recfile/records/project.h"

// Starts with null array pointers and zero counts, so model_grid and model_cell treat it as an
// empty lattice until a load or an allocation has filled it.
model_state g_model;

bool lattice_make(int above, int basement, int penthouse, int xspans, int yspans,
                  grid_lattice& out) {
  if (above < 1 || basement < 0 || penthouse < 0 || above + basement + penthouse > MAX_STOREYS)
    return false;
  if (xspans < 1 || xspans > MAX_SPANS || yspans < 1 || yspans > MAX_SPANS) return false;
  // Lines are spans plus one, and so are levels over storeys; the cell sizes add the outer ring.
  // With 3 storeys above, 1 basement, no penthouse and 4 x 2 spans: nx 5, ny 3, nz 5, nx2 11, ny2
  // 7.
  out.nx = xspans + 1;
  out.ny = yspans + 1;
  out.nz = above + basement + penthouse + 1;
  out.nx2 = 2 * xspans + 3;
  out.ny2 = 2 * yspans + 3;
  return true;
}

bool edge_name(int32_t x, int32_t y, edge_naming& out) {
  // All fields are filled before the edge test, so out is overwritten even when the result is
  // false. Cell (2, 3) has y odd: X direction, letter 'Y', run 2, across 3, line (3 - 1) / 2 + 1 =
  // 2, span 1.
  out = edge_naming{};
  out.x_direction = edge_along_x(x, y);
  out.elm_dir = out.x_direction ? 1 : 2;
  out.letter = out.x_direction ? 'Y' : 'X';
  out.run = out.x_direction ? x : y;
  out.across = out.x_direction ? y : x;
  out.line = (out.across - 1) / 2 + 1;
  out.span = out.run / 2;
  return x >= 0 && y >= 0 && grid_lattice::kind_at(x, y) == CELL_EDGE;
}

bool edge_nodes(int32_t x, int32_t y, lattice_xy& start, lattice_xy& end) {
  start = end = lattice_xy{};
  if (grid_lattice::kind_at(x, y) != CELL_EDGE) return false;
  // The ends are one cell away on either side, where both coordinates are odd. For a ring edge one
  // of them is off the lattice: (0, 1) gives start (-1, 1), for which model_node returns nullptr.
  if (edge_along_x(x, y)) {
    start = {x - 1, y};
    end = {x + 1, y};
  } else {
    start = {x, y - 1};
    end = {x, y + 1};
  }
  return true;
}

namespace {

// The record of cell (x, y, z) in array a when the cell is of kind by parity, not on the
// outer ring for edges and panels, and its index lies below count; else nullptr.
template <class T>
T* record_at(const model_state& m, T* a, int32_t x, int32_t y, int32_t z, uint8_t kind,
             int32_t count) {
  const idseg_rec* c = model_cell(m, x, y, z);
  if (!a || !c || grid_lattice::kind_at(x, y) != kind) return nullptr;
  const grid_lattice g = lattice_of(m.rcnt);
  // A ring cell's index is not a W_SEG or S_SEG number: it may be zero or an axis index. Without
  // these two tests it would pass the range check below and yield an unrelated record.
  if (kind == CELL_EDGE && !g.inner_edge(x, y)) return nullptr;
  if (kind == CELL_PANEL && !g.inner_panel(x, y)) return nullptr;
  return c->index >= 0 && c->index < count ? &a[c->index] : nullptr;
}

}  // namespace

pseg_rec* model_node(const model_state& m, int32_t x, int32_t y, int32_t z) {
  return record_at(m, m.pseg, x, y, z, CELL_NODE, m.rcnt.pseg_count);
}
wseg_rec* model_edge(const model_state& m, int32_t x, int32_t y, int32_t z) {
  return record_at(m, m.wseg, x, y, z, CELL_EDGE, m.rcnt.wseg_count);
}
wseg2_rec* model_edge2(const model_state& m, int32_t x, int32_t y, int32_t z) {
  // W_SEG2 runs parallel to W_SEG: the same cell index and the same count serve both arrays.
  return record_at(m, m.wseg2, x, y, z, CELL_EDGE, m.rcnt.wseg_count);
}
sseg_rec* model_panel(const model_state& m, int32_t x, int32_t y, int32_t z) {
  return record_at(m, m.sseg, x, y, z, CELL_PANEL, m.rcnt.sseg_count);
}

aseg_rec* model_axis(const model_state& m, int32_t x, int32_t y, int32_t z) {
  const idseg_rec* c = model_cell(m, x, y, z);
  // record_at cannot serve here, because the margin cells are edges and panels of the outer ring
  // by parity, which it refuses.
  if (!m.aseg || !c || !grid_lattice::axis_cell(x, y, z)) return nullptr;
  return c->index >= 0 && c->index < m.rcnt.aseg_count ? &m.aseg[c->index] : nullptr;
}

edge_node_recs model_edge_nodes(const model_state& m, int32_t x, int32_t y, int32_t z) {
  lattice_xy a, b;
  if (!edge_nodes(x, y, a, b)) return {};
  // Each end is looked up by itself, so a ring edge can give one record and one nullptr; callers
  // test both.
  return {model_node(m, a.x, a.y, z), model_node(m, b.x, b.y, z)};
}

grid_lattice lattice_of(const rcnt_rec& r) {
  grid_lattice g;
  g.nx = r.nx;
  g.ny = r.ny;
  g.nz = r.nz;
  g.nx2 = r.nx2;
  g.ny2 = r.ny2;
  return g;
}

void rcnt_layout(rcnt_rec& r, const grid_lattice& g, int above, int basement, int penthouse) {
  // A lattice from lattice_make has at most 101 lines each way and 21 levels, so the 16-bit fields
  // hold the values.
  r.nx = static_cast<int16_t>(g.nx);
  r.ny = static_cast<int16_t>(g.ny);
  r.nz = static_cast<int16_t>(g.nz);
  r.above = static_cast<int16_t>(above);
  r.basement = static_cast<int16_t>(basement);
  r.penthouse = static_cast<int16_t>(penthouse);
  r.nx2 = g.nx2;
  r.ny2 = g.ny2;
  r.nz2 = g.nz;
  r.idseg_count = g.cells();
  r.pseg_count = g.nodes();
  r.wseg_count = g.edges();
  r.sseg_count = g.panels();
  r.aseg_count = g.axes();
}

namespace {

template <class T>
bool take(T*& p, int32_t count) {
  // The old array goes first and its contents are not carried over. The pointer is cleared before
  // the new request, so a failure cannot leave it pointing at freed memory.
  mem_free(p);
  p = nullptr;
  // At least one record, so that an allocated array is never a null pointer.
  const size_t bytes = sizeof(T) * static_cast<size_t>(count > 0 ? count : 1);
  p = static_cast<T*>(seam_alloc(bytes));
  return p != nullptr;
}

}  // namespace

const char* model_alloc(model_state& m) {
  const rcnt_rec& r = m.rcnt;
  // The counts must already be in m.rcnt. On a failure the arrays later in this order are not
  // touched, so the caller releases the whole set, as load_counted does.
  if (!take(m.idseg, r.idseg_count)) return "idseg";
  if (!take(m.pseg, r.pseg_count)) return "p_seg";
  if (!take(m.wseg, r.wseg_count)) return "w_seg";
  if (!take(m.wseg2, r.wseg_count)) return "w_seg2";
  if (!take(m.sseg, r.sseg_count)) return "s_seg";
  if (!take(m.aseg, r.aseg_count)) return "a_seg";
  return nullptr;
}

void model_release(model_state& m) {
  mem_free(m.idseg);
  mem_free(m.pseg);
  mem_free(m.wseg);
  mem_free(m.wseg2);
  mem_free(m.sseg);
  mem_free(m.aseg);
  // Clearing idseg is what marks the model as not loaded. RCNT and CCPM keep their values, so a
  // walk takes its sizes from model_grid and not from grid().
  m.idseg = nullptr;
  m.pseg = nullptr;
  m.wseg = nullptr;
  m.wseg2 = nullptr;
  m.sseg = nullptr;
  m.aseg = nullptr;
}

int idseg_renumber(model_state& m) {
  if (!m.idseg) return 0;
  const grid_lattice g = m.grid();
  // The counters run on across the levels. With 1 x 1 span a level has nodes 0-3, X edges 0-1, Y
  // edges 2-3 and panel 0; the next level starts at node 4, edge 4 and panel 1.
  int32_t node = 0, edge = 0, panel = 0;
  for (int32_t z = 0; z < g.nz; ++z) {
    for (int32_t y = 1; y < g.ny2; y += 2)
      for (int32_t x = 1; x < g.nx2; x += 2) {
        idseg_rec& c = m.idseg[g.cell(x, y, z)];
        c.kind = CELL_NODE;
        c.index = node++;
      }
    for (int32_t y = 1; y < g.ny2; y += 2)  // X edges, row by row
      for (int32_t x = 0; x < g.nx2; x += 2) {
        idseg_rec& c = m.idseg[g.cell(x, y, z)];
        c.kind = CELL_EDGE;
        if (g.inner_edge(x, y)) c.index = edge++;
      }
    // X is the outer loop here, so the spans of one Y-direction line get consecutive numbers, as
    // those of one X-direction line do above.
    for (int32_t x = 1; x < g.nx2; x += 2)  // Y edges, column by column
      for (int32_t y = 0; y < g.ny2; y += 2) {
        idseg_rec& c = m.idseg[g.cell(x, y, z)];
        c.kind = CELL_EDGE;
        if (g.inner_edge(x, y)) c.index = edge++;
      }
    for (int32_t y = 0; y < g.ny2; y += 2)
      for (int32_t x = 0; x < g.nx2; x += 2) {
        idseg_rec& c = m.idseg[g.cell(x, y, z)];
        c.kind = CELL_PANEL;
        if (g.inner_panel(x, y)) c.index = panel++;
      }
  }
  int32_t axis = 0;
  for (int32_t x = 1; x < g.nx2; x += 2) m.idseg[g.cell(x, 0, 0)].index = axis++;
  for (int32_t y = 1; y < g.ny2; y += 2) m.idseg[g.cell(0, y, 0)].index = axis++;
  for (int32_t z = 0; z < g.nz; ++z) m.idseg[g.cell(0, 0, z)].index = axis++;
  return 0;
}
