// Node positions, line positions and level elevations from the storey and span tables.
#include <cmath>
#include <cstring>
#include <vector>

#include "common/model/model.h"
#include "common/recfile/recfile.h"
#include "common/recfile/records/project.h"

namespace {

// Rows 0 .. count-1 of a table file; rows the file does not hold read as zeros.
template <class T>
std::vector<T> table_rows(int file, int32_t count) {
  // Value-initialised, so each row starts as zeros; a negative count gives an empty table.
  std::vector<T> rows(static_cast<size_t>(count > 0 ? count : 0));
  const int32_t have = wfc_rcnt(file);
  const int32_t n = have < count ? have : count;
  // A file whose record size differs from T is not read at all, which leaves the zeros. A failed
  // read may have filled part of the buffer, hence the second zeroing.
  if (n > 0 && wfc_recsize(file) == static_cast<int32_t>(sizeof(T)) &&
      wfc_read(file, 0, n, rows.data(), sizeof(T) * rows.size()) < 0)
    std::fill(rows.begin(), rows.end(), T{});
  return rows;
}

// Copies the whole width of the field whatever it holds, so name must point to at least that many
// bytes; a shorter C string would be read past its end.
void axis_name(aseg_rec& a, const char* name) {
  std::memcpy(a.name, name, sizeof a.name);
  a.name_end = 0;
}

}  // namespace

// Sets absolute elevations by summing storey heights upwards from 0, overwriting whatever z the
// nodes had; kai_elev_shift instead moves them by differences. Returns -1 before any change when
// the model arrays are not there.
int kai_elev_set(model_state& m) {
  if (!m.idseg || !m.pseg || !m.aseg) return -1;
  const grid_lattice g = m.grid();
  const int32_t n = g.nz + 1;  // WKAI rows: one per level and the foundation row
  const std::vector<wkai_rec> rows = table_rows<wkai_rec>(WF_WKAI, n);
  int32_t h = 0;
  for (int32_t z = 0; z < g.nz; ++z) {
    // The table runs from the top down and the levels from the bottom up: with nz = 3, n is 4 and
    // levels 0, 1, 2 take rows 2, 1, 0. Row 3, the foundation row, is not used.
    const wkai_rec& row = rows[static_cast<size_t>(n - 2 - z)];
    const int32_t ai = m.idseg[g.cell(0, 0, z)].index;
    if (ai >= 0 && ai < m.rcnt.aseg_count) {
      axis_name(m.aseg[ai], row.beam_level);
      m.aseg[ai].pos = h;
    }
    for (int32_t y = 1; y < g.ny2; y += 2)
      for (int32_t x = 1; x < g.nx2; x += 2) {
        const int32_t i = m.idseg[g.cell(x, y, z)].index;
        if (i >= 0 && i < m.rcnt.pseg_count) m.pseg[i].z = h;
      }
    // Added only after the level is placed, as a row's height is the rise to the next level:
    // heights 4000 and 3500 from the bottom put levels 0, 1, 2 at 0, 4000, 7500.
    h += row.height;
  }
  m.rcnt.height = h;
  return 0;
}

// Lays out the x lines, then the y lines, from 0. Grid line i sits at the odd lattice coordinate
// 2i + 1; its axis record is found on the lattice border and its nodes on every level.
int span_coord_set(model_state& m) {
  if (!m.idseg || !m.pseg || !m.aseg) return -1;
  const grid_lattice g = m.grid();
  for (int dir = 0; dir < 2; ++dir) {
    const int32_t lines = dir == 0 ? g.nx : g.ny;
    const std::vector<wspn_rec> rows = table_rows<wspn_rec>(dir == 0 ? WF_WSPX : WF_WSPY, lines);
    int32_t p = 0;
    for (int32_t i = 0; i < lines; ++i) {
      const int32_t lx = 2 * i + 1;
      const int32_t ai = m.idseg[dir == 0 ? g.cell(lx, 0, 0) : g.cell(0, lx, 0)].index;
      if (ai >= 0 && ai < m.rcnt.aseg_count) {
        axis_name(m.aseg[ai], rows[static_cast<size_t>(i)].name);
        m.aseg[ai].pos = p;
      }
      for (int32_t z = 0; z < g.nz; ++z)
        for (int32_t k = 1; k < (dir == 0 ? g.ny2 : g.nx2); k += 2) {
          const int32_t i2 = m.idseg[dir == 0 ? g.cell(lx, k, z) : g.cell(k, lx, z)].index;
          if (i2 < 0 || i2 >= m.rcnt.pseg_count) continue;
          (dir == 0 ? m.pseg[i2].x : m.pseg[i2].y) = p;
        }
      // Row i + 1 holds the span between lines i and i + 1, so the span of row 0 is never used:
      // spans 0, 6000, 5000 give positions 0, 6000, 11000.
      if (i + 1 < lines) p += rows[static_cast<size_t>(i + 1)].span;
    }
    (dir == 0 ? m.rcnt.len_x : m.rcnt.len_y) = p;
  }
  return 0;
}

namespace {

// Null when the cell's index lies outside the axis records, so callers must test it.
aseg_rec* axis_at(const model_state& m, const grid_lattice& g, int32_t x, int32_t y, int32_t z) {
  const int32_t i = m.idseg[g.cell(x, y, z)].index;
  return i >= 0 && i < m.rcnt.aseg_count ? &m.aseg[i] : nullptr;
}

}  // namespace

// Moves the levels by the difference between the new table and the one still in the file, so a
// node set off its level keeps that offset. It must run before the new table is stored: afterwards
// both sums agree and nothing moves.
int kai_elev_shift(model_state& m, const wkai_rec* table, int32_t n) {
  if (!m.idseg || !m.pseg || !m.aseg || !table) return -1;
  const grid_lattice g = m.grid();
  if (n != g.nz + 1) return -1;
  const std::vector<wkai_rec> stored = table_rows<wkai_rec>(WF_WKAI, n);
  if (aseg_rec* a = axis_at(m, g, 0, 0, 0)) axis_name(*a, table[n - 2].beam_level);
  int32_t old_sum = 0, new_sum = 0, d = 0;
  for (int32_t z = 1; z <= n - 2; ++z) {
    const int32_t j = n - 1 - z;
    aseg_rec* a = axis_at(m, g, 0, 0, z);
    // The name comes from the level's own row, but its elevation rests on the row below, j: with n
    // = 4, level 1 is named by row 1 and raised by row 2.
    if (a) axis_name(*a, table[n - 2 - z].beam_level);
    old_sum += stored[static_cast<size_t>(j)].height;
    new_sum += table[j].height;
    d = new_sum - old_sum;
    if (d == 0) continue;
    if (a) a->pos += d;
    for (int32_t y = 1; y < g.ny2; y += 2)
      for (int32_t x = 1; x < g.nx2; x += 2)
        if (pseg_rec* p = model_node(m, x, y, z)) p->z += d;
  }
  m.rcnt.height += d;
  return 0;
}

// As kai_elev_shift, for the grid lines: tx and ty need a row for each x and y line, and the file
// must still hold the old spans.
int span_coord_shift(model_state& m, const wspn_rec* tx, const wspn_rec* ty) {
  if (!m.idseg || !m.pseg || !m.aseg || !tx || !ty) return -1;
  const grid_lattice g = m.grid();
  for (int dir = 0; dir < 2; ++dir) {
    const int32_t lines = dir == 0 ? g.nx : g.ny;
    const wspn_rec* t = dir == 0 ? tx : ty;
    const std::vector<wspn_rec> stored = table_rows<wspn_rec>(dir == 0 ? WF_WSPX : WF_WSPY, lines);
    int32_t old_sum = 0, new_sum = 0;
    for (int32_t i = 0; i < lines; ++i) {
      const int32_t lx = 2 * i + 1;
      aseg_rec* a = dir == 0 ? axis_at(m, g, lx, 0, 0) : axis_at(m, g, 0, lx, 0);
      if (a) axis_name(*a, t[i].name);
      if (i == 0) continue;
      old_sum += stored[static_cast<size_t>(i)].span;
      new_sum += t[i].span;
      const int32_t d = new_sum - old_sum;
      if (d == 0) continue;
      if (a) a->pos += d;
      for (int32_t z = 0; z < g.nz; ++z)
        for (int32_t k = 1; k < (dir == 0 ? g.ny2 : g.nx2); k += 2) {
          pseg_rec* p = dir == 0 ? model_node(m, lx, k, z) : model_node(m, k, lx, z);
          if (p) (dir == 0 ? p->x : p->y) += d;
        }
    }
  }
  return 0;
}

// Measures between the edge's end nodes as they now stand, so it follows any shift. 0 means no
// edge at this cell, a missing end node or coincident ends.
int32_t edge_length(const model_state& m, int32_t x, int32_t y, int32_t z) {
  if (!m.idseg || !m.pseg || grid_lattice::kind_at(x, y) != CELL_EDGE) return 0;
  const edge_node_recs n = model_edge_nodes(m, x, y, z);
  const pseg_rec *a = n.start, *b = n.end;
  if (!a || !b) return 0;
  const double dx = static_cast<double>(b->x) - a->x, dy = static_cast<double>(b->y) - a->y,
               dz = static_cast<double>(b->z) - a->z;
  const double plan = std::sqrt(dx * dx + dy * dy);
  const double l = std::sqrt(plan * plan + dz * dz);
  // Rounds to the nearest unit: differences of 3000, 4000 and 100 give 5000.9999, returned as 5001
  // where plain truncation would give 5000.
  return l <= 0 ? 0 : static_cast<int32_t>(l + 0.5);
}
